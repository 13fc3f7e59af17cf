/*
 * Builds the map from scene number to file path out of JSON text. load resolves and reads the
 * asset, then passes the unresolved path to parse, so errors name the path the caller gave. One
 * bad entry throws, and no partial table is returned.
 */
#include "platform/scenes/SceneTable.h"

#include "platform/core/Errors.h"
#include "platform/data/Assets.h"
#include "platform/data/JsonFile.h"
#include "platform/data/TextAsset.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace deeper {

SceneTable SceneTable::load(const std::string& assetPath) {
    auto text = TextAsset::loadAsset(Assets::resolve(assetPath));
    return parse(text->text(), assetPath);
}

SceneTable SceneTable::parse(const std::string& text, const std::string& file) {
    const nlohmann::json json = JsonFile::parse(text, file);
    if (!json.is_object() || !json.contains("scenes") || !json["scenes"].is_object()) {
        throw DataError(file + ": a scene table is {\"scenes\": {\"<number>\": \"<scene file>\", ...}}");
    }
    SceneTable table;
    for (const auto& [key, value] : json["scenes"].items()) {
        int32_t number = 0;
        const char* end = key.data() + key.size();
        const auto [stop, error] = std::from_chars(key.data(), end, number);
        // The whole key must be consumed: "12a" stops early and "2147483648" is out of range, so
        // both are rejected, while "-1" passes.
        if (key.empty() || error != std::errc() || stop != end) {
            throw DataError(file + ": scenes.\"" + key + "\": a scene number is a decimal 32-bit integer");
        }
        if (!value.is_string() || value.get<std::string>().empty()) {
            throw DataError(file + ": scenes.\"" + key + "\": the scene file is a path string");
        }
        table.set(number, value.get<std::string>());
    }
    return table;
}

// The pointer refers into files_, so it must not outlive the table.
const std::string* SceneTable::fileFor(int32_t number) const {
    auto it = files_.find(number);
    return it == files_.end() ? nullptr : &it->second;
}

} // namespace deeper
