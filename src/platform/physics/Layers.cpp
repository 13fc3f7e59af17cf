/*
 * Keeps one table for the whole program: a name for each layer and a row of bits saying which
 * layers it collides with. Calls with a layer out of range change nothing and find nothing.
 */
#include "platform/physics/Layers.h"

#include "platform/data/ObjectBuilder.h"

#include <array>

namespace deeper {
namespace {

struct LayerTable {
    std::array<std::string, Layers::kCount> names;
    std::array<uint32_t, Layers::kCount> collides;

    LayerTable() { reset(); }
    void reset() {
        names = {};
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[4] = "Water";
        names[5] = "UI";
        collides.fill(Layers::kAll);
    }
};

// Built on first use, so it is ready even for code that runs during static initialisation.
LayerTable& table() {
    static LayerTable instance;
    return instance;
}

bool valid(int layer) { return layer >= 0 && layer < Layers::kCount; }

} // namespace

int Layers::nameToLayer(std::string_view name) {
    // Unnamed layers hold an empty name, so an empty query would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    const auto& names = table().names;
    for (int i = 0; i < kCount; ++i) {
        if (names[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

std::string Layers::layerToName(int layer) { return valid(layer) ? table().names[static_cast<size_t>(layer)] : ""; }

void Layers::setName(int layer, std::string name) {
    if (valid(layer)) table().names[static_cast<size_t>(layer)] = std::move(name);
}

uint32_t Layers::mask(std::initializer_list<std::string_view> names) {
    uint32_t result = 0;
    // An unknown name gives -1, whose bit is 0.
    for (std::string_view name : names) result |= bit(nameToLayer(name));
    return result;
}

void Layers::setCollision(int a, int b, bool collide) {
    if (!valid(a) || !valid(b)) return;
    auto& rows = table().collides;
    // Both rows change together to keep the matrix symmetric: parting 1 and 4 clears bit 4 in row
    // 1 and bit 1 in row 4.
    if (collide) {
        rows[static_cast<size_t>(a)] |= bit(b);
        rows[static_cast<size_t>(b)] |= bit(a);
    } else {
        rows[static_cast<size_t>(a)] &= ~bit(b);
        rows[static_cast<size_t>(b)] &= ~bit(a);
    }
}

// Needs no check on b, whose bit is 0 when out of range.
bool Layers::collide(int a, int b) { return valid(a) && (table().collides[static_cast<size_t>(a)] & bit(b)) != 0; }

uint32_t Layers::collisionMask(int layer) { return valid(layer) ? table().collides[static_cast<size_t>(layer)] : 0u; }

void Layers::reset() { table().reset(); }

void Layers::useForDataFiles() {
    ObjectBuilder::setLayerLookup([](std::string_view name) { return nameToLayer(name); });
}

} // namespace deeper
