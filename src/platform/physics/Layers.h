#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace deeper {

// The 32 physics layers: names, and which pairs of layers collide. A scene
// object's `layer` picks one; queries take a mask with one bit per layer.
// Built in: "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5.
class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr uint32_t kAll = 0xFFFFFFFFu;
    static constexpr uint32_t kNone = 0u;

    // -1 when no layer has that name.
    static int nameToLayer(std::string_view name);
    // Empty for an unnamed layer or one outside 0..31.
    static std::string layerToName(int layer);
    // Names a layer (data files then accept the name); an empty name clears it.
    static void setName(int layer, std::string name);

    // The bit of one layer; layers outside 0..31 have none and match no mask.
    static uint32_t bit(int layer) { return layer >= 0 && layer < kCount ? (1u << static_cast<unsigned>(layer)) : 0u; }
    // The mask of the named layers; unknown names add nothing.
    static uint32_t mask(std::initializer_list<std::string_view> names);

    // The collision matrix, symmetric; every pair collides until told otherwise.
    static void setCollision(int a, int b, bool collide);
    static bool collide(int a, int b);
    static uint32_t collisionMask(int layer);

    // Built-in names and a full matrix again (tests, a new session).
    static void reset();
    // Lets data files name layers through this table.
    static void useForDataFiles();
};

} // namespace deeper
