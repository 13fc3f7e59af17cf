#pragma once

#include "platform/data/Asset.h"
#include "platform/math/MathTypes.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace deeper {

class Texture;

// How a surface is drawn: a built-in shader, colour, main texture, named colour
// and number properties and shader keywords. A renderer's own copy of a shared
// material is named "<name> (Instance)".
//
// Shaders: "Lit" (forward lights, fog; "_Color" × main texture, plus
// "_EmissionColor" while the keyword "_EMISSION" is on), "Unlit" (colour × texture),
// and the full-screen ones "Copy" and "FilmGrain" ("_GrainStrength",
// "_VignetteStrength").
class Material final : public Asset {
public:
    explicit Material(std::string name = "Default", std::string shader = "Lit");
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    std::string name;
    std::string shader;
    std::shared_ptr<Texture> mainTexture;
    Vec2 mainTextureScale{1.0f};
    Vec2 mainTextureOffset{0.0f};
    // Blended after the opaque geometry, back to front (texts, fades).
    bool transparent = false;
    // Drawn on both faces (planes seen from behind, text).
    bool doubleSided = false;

    Color color() const { return getColor("_Color"); }
    void setColor(Color c) { setColor("_Color", c); }
    void setColor(const std::string& property, Color c) {
        colors_[property] = c;
        ++version_;
    }
    // Unset colours read as white, except "_EmissionColor", which reads as black.
    Color getColor(const std::string& property) const;
    bool hasColor(const std::string& property) const { return colors_.count(property) != 0; }
    void setFloat(const std::string& property, float value) {
        floats_[property] = value;
        ++version_;
    }
    float getFloat(const std::string& property, float fallback = 0.0f) const;

    void enableKeyword(const std::string& keyword) {
        keywords_.insert(keyword);
        ++version_;
    }
    void disableKeyword(const std::string& keyword) {
        keywords_.erase(keyword);
        ++version_;
    }
    bool isKeywordEnabled(const std::string& keyword) const { return keywords_.count(keyword) != 0; }
    const std::set<std::string>& keywords() const { return keywords_; }

    // Changes with every property write (lets the renderer skip unchanged state).
    uint64_t version() const { return version_; }

    // The copy a renderer makes of a shared material for itself.
    std::shared_ptr<Material> makeInstance() const;

    // {"name": "white light", "shader": "Lit", "color": [r,g,b,a],
    //  "mainTexture": "textures/x.png", "mainTextureScale": [1, 1], "mainTextureRepeat": true,
    //  "keywords": ["_EMISSION"],
    //  "colors": {"_EmissionColor": [r,g,b,a]}, "floats": {"_GrainStrength": 0.05},
    //  "transparent": false, "doubleSided": false}
    static std::shared_ptr<Material> loadAsset(const std::filesystem::path& file);

private:
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
    std::set<std::string> keywords_;
    uint64_t version_ = 0;
};

} // namespace deeper
