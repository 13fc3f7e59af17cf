#pragma once

#include "platform/data/Asset.h"
#include "platform/math/MathTypes.h"

#include <filesystem>
#include <memory>
#include <vector>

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

    // Raises DataError naming the file and the box for anything malformed.
    static std::shared_ptr<BoxSet> loadAsset(const std::filesystem::path& file);
    static std::shared_ptr<BoxSet> fromJsonText(const std::string& text, const std::string& where);

private:
    std::vector<Box> boxes_;
};

} // namespace deeper
