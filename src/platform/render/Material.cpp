/*
 * Builds materials from JSON and answers property lookups with defaults. Loading starts from a
 * default material and overwrites just the fields present, so an absent field keeps its default
 * and an unknown one is ignored. A field of the wrong kind raises a DataError that begins with the
 * file's path. Colours, numbers and keywords go through the setters, which raise the version; the
 * plain public fields are assigned directly and leave it unchanged.
 */
#include "platform/render/Material.h"

#include "platform/core/Errors.h"
#include "platform/data/Assets.h"
#include "platform/data/JsonFile.h"
#include "platform/render/Texture.h"

#include <nlohmann/json.hpp>

namespace deeper {
namespace {

using nlohmann::json;

// Three parts leave alpha at the value c starts with. Parts are not clamped, so values above 1
// pass through.
Color readColor(const json& value, const std::string& where) {
    if (!value.is_array() || value.size() < 3 || value.size() > 4) {
        throw DataError(where + ": a colour is [r, g, b] or [r, g, b, a]");
    }
    Color c{1.0f};
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) throw DataError(where + ": colour parts are numbers");
        c[static_cast<int>(i)] = value[i].get<float>();
    }
    return c;
}

Vec2 readVec2(const json& value, const std::string& where) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        throw DataError(where + ": needs [x, y]");
    return {value[0].get<float>(), value[1].get<float>()};
}

// Tells absent from wrong: a missing key gives null, so callers can test and read in one
// condition, while a present key of another type, JSON null included, raises. The pointer leads
// into the object and must not outlive it.
const json* member(const json& object, const char* key, json::value_t type, const std::string& file) {
    auto it = object.find(key);
    if (it == object.end()) return nullptr;
    const bool ok = it->type() == type || (type == json::value_t::number_float && it->is_number());
    if (!ok) throw DataError(file + ": field \"" + key + "\" has the wrong type");
    return &*it;
}

} // namespace

Material::Material(std::string materialName, std::string shaderName)
    : name(std::move(materialName)), shader(std::move(shaderName)) {}

Color Material::getColor(const std::string& property) const {
    auto it = colors_.find(property);
    if (it != colors_.end()) return it->second;
    // Emission is added to the surface, so black leaves it unchanged, while the other colours
    // multiply, where white is neutral.
    return property == "_EmissionColor" ? Colors::black : Colors::white;
}

float Material::getFloat(const std::string& property, float fallback) const {
    auto it = floats_.find(property);
    return it != floats_.end() ? it->second : fallback;
}

// Properties, keywords and the version number are copied, but the texture is shared through its
// pointer, so a change to the Texture object shows in both materials.
std::shared_ptr<Material> Material::makeInstance() const {
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (Instance)";
    return copy;
}

std::shared_ptr<Material> Material::loadAsset(const std::filesystem::path& file) {
    const std::string where = file.string();
    const json root = JsonFile::readObject(file);

    // Without a "name" field, a file called floor.json gives a material named "floor".
    auto material = std::make_shared<Material>(file.stem().string());
    if (auto* v = member(root, "name", json::value_t::string, where)) material->name = v->get<std::string>();
    if (auto* v = member(root, "shader", json::value_t::string, where)) material->shader = v->get<std::string>();
    if (auto* v = member(root, "color", json::value_t::array, where))
        material->setColor(readColor(*v, where + " color"));
    if (auto* v = member(root, "transparent", json::value_t::boolean, where)) material->transparent = v->get<bool>();
    if (auto* v = member(root, "doubleSided", json::value_t::boolean, where)) material->doubleSided = v->get<bool>();
    if (auto* v = member(root, "mainTexture", json::value_t::string, where)) {
        // Rethrown so the message names the material as well as the texture that failed.
        try {
            material->mainTexture = Assets::load<Texture>(v->get<std::string>());
        } catch (const DataError& e) {
            throw DataError(where + ": mainTexture: " + e.what());
        }
    }
    if (auto* v = member(root, "mainTextureScale", json::value_t::array, where))
        material->mainTextureScale = readVec2(*v, where + " mainTextureScale");
    if (auto* v = member(root, "mainTextureOffset", json::value_t::array, where))
        material->mainTextureOffset = readVec2(*v, where + " mainTextureOffset");
    // Tiling surfaces (floors, walls) wrap their texture; pictures keep clamped edges.
    if (auto* v = member(root, "mainTextureRepeat", json::value_t::boolean, where)) {
        // Has to follow the mainTexture step. The flag is stored on the Texture, not the material,
        // so it applies for whoever holds that same object.
        if (!material->mainTexture) throw DataError(where + ": mainTextureRepeat needs a mainTexture");
        material->mainTexture->repeat = v->get<bool>();
    }
    if (auto* v = member(root, "keywords", json::value_t::array, where)) {
        for (const json& k : *v) {
            if (!k.is_string()) throw DataError(where + ": keywords are strings");
            material->enableKeyword(k.get<std::string>());
        }
    }
    // Read after "color", so a "_Color" entry here replaces the one set above.
    if (auto* v = member(root, "colors", json::value_t::object, where)) {
        for (auto it = v->begin(); it != v->end(); ++it) {
            material->setColor(it.key(), readColor(it.value(), where + " colors." + it.key()));
        }
    }
    if (auto* v = member(root, "floats", json::value_t::object, where)) {
        for (auto it = v->begin(); it != v->end(); ++it) {
            if (!it.value().is_number()) throw DataError(where + ": floats." + it.key() + " is not a number");
            material->setFloat(it.key(), it.value().get<float>());
        }
    }
    return material;
}

} // namespace deeper
