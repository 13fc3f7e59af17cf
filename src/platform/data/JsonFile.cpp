/*
 * Turns text into JSON in steps that build on each other: parse checks the nesting and the syntax,
 * parseObject also demands an object, and readObject loads the text from disk first.
 */
#include "platform/data/JsonFile.h"

#include "platform/core/Errors.h"
#include "platform/data/ObjectBuilder.h"
#include "platform/data/TextAsset.h"

#include <nlohmann/json.hpp>

namespace deeper {

nlohmann::json JsonFile::parse(const std::string& text, const std::string& file) {
    ObjectBuilder::checkJsonDepth(text, file);
    // The last argument turns the parser's exceptions off; bad text comes back as a discarded
    // value.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) throw DataError(file + ": not valid JSON");
    return json;
}

nlohmann::json JsonFile::parseObject(const std::string& text, const std::string& file) {
    nlohmann::json json = parse(text, file);
    if (!json.is_object()) throw DataError(file + ": not a JSON object");
    return json;
}

nlohmann::json JsonFile::readObject(const std::filesystem::path& file) {
    return parseObject(TextAsset::loadAsset(file)->text(), file.string());
}

} // namespace deeper
