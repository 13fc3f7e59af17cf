#pragma once

#include "platform/data/Asset.h"
#include "platform/math/MathTypes.h"

#include <filesystem>
#include <memory>
#include <vector>

class btCollisionShape;

namespace deeper {

// Axis-aligned boxes in one object's local frame, loaded once from a file and
// shared by every collider that names it: the solid parts of a room shell.
// File: {"boxes": [{"center": [x, y, z], "size": [x, y, z]}, ...]}.
class BoxSet : public Asset {
public:
    struct Box {
        Vec3 center{0.0f};
        Vec3 size{1.0f}; // full size, every part above zero
    };

    BoxSet() = default;
    explicit BoxSet(std::vector<Box> boxes) : boxes_(std::move(boxes)) {}

    const std::vector<Box>& boxes() const { return boxes_; }

    // The physics shape built from the boxes at a scale, while a collider still
    // stands with it (none otherwise), so that the colliders naming the set share
    // one; kept weakly, so a shape goes with the last collider using it.
    std::shared_ptr<btCollisionShape> sharedShape(Vec3 scale) const;
    void keepShape(Vec3 scale, const std::shared_ptr<btCollisionShape>& shape);

    // Raises DataError naming the file and the box for anything malformed.
    static std::shared_ptr<BoxSet> loadAsset(const std::filesystem::path& file);
    static std::shared_ptr<BoxSet> fromJsonText(const std::string& text, const std::string& where);

private:
    struct Shape {
        Vec3 scale;
        std::weak_ptr<btCollisionShape> shape;
    };
    std::vector<Box> boxes_;
    std::vector<Shape> shapes_; // one per scale asked for: a level has one or two
};

} // namespace deeper
