#pragma once

#include "Node.h"
#include "Side.h"

#include <string>
#include <vector>

namespace roomgen {

// The static geometry of one object gathered into one compound mesh: every
// part names its material, each material becomes one submesh, and the solid
// parts get a box collider each. A whole room shell is one renderer this way.
class Shell {
public:
    // Axis-aligned box by centre and size.
    void box(V3 center, V3 size, const std::string& material, bool solid = true);
    // A box by the ranges of a side frame.
    void sideBox(const Side& side, float lat0, float lat1, float dep0, float dep1, float y0, float y1,
                 const std::string& material, bool solid = true);
    // A box turned by Euler degrees (never solid: colliders stay axis-aligned).
    void turnedBox(V3 center, V3 size, V3 rotation, const std::string& material);
    // A cylinder along y, or turned by Euler degrees; `solid` adds its bounding box
    // as collider when it stands upright.
    void cylinder(V3 center, float radius, float height, const std::string& material, V3 rotation = {},
                  bool solid = false, int segments = 12);
    // A collider without geometry (a blocker around a group of thin parts).
    void collider(V3 center, V3 size);

    bool empty() const { return parts_.empty(); }
    Json meshJson() const;
    // MeshRenderer and BoxCollider components for an object drawing this shell.
    void addComponents(Node& node, const std::string& meshPath) const;
    // For a shell that stands still: the MeshRenderer and one CompoundCollider
    // naming the solid boxes at `boxesPath`, so that every copy of the room
    // shares them instead of carrying a collider per box.
    void addMergedComponents(Node& node, const std::string& meshPath, const std::string& boxesPath) const;
    // The solid boxes as the file a CompoundCollider names.
    Json boxesJson() const;
    const std::vector<std::string>& materials() const { return materials_; }
    size_t colliderCount() const { return colliders_.size(); }

private:
    int submesh(const std::string& material);
    std::vector<Json> parts_;
    std::vector<std::string> materials_;
    struct Box {
        V3 center;
        V3 size;
    };
    std::vector<Box> colliders_;
};

} // namespace roomgen
