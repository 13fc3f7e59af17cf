/*
 * Turns JSON text into a checked list of boxes and keeps a weak cache of the physics shapes built
 * from them. Loading reads the whole file, then parses it, and the first bad entry stops
 * everything with a DataError, so no partial set is returned. For shapes, a null from sharedShape
 * means the caller has to build one and hand it to keepShape.
 */
#include "platform/physics/BoxSet.h"

#include "platform/core/Errors.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <iterator>

namespace deeper {
namespace {

using nlohmann::json;

Vec3 readVec3(const json& box, const char* key, const std::string& where) {
    auto it = box.find(key);
    if (it == box.end() || !it->is_array() || it->size() != 3)
        throw DataError(where + "." + key + ": expected three numbers");
    Vec3 v;
    for (int i = 0; i < 3; ++i) {
        const json& part = (*it)[static_cast<size_t>(i)];
        // Tested after conversion to float, so a number that fits a double but overflows a float
        // is refused too.
        if (!part.is_number() || !std::isfinite(part.get<float>()))
            throw DataError(where + "." + key + ": expected three numbers");
        v[i] = part.get<float>();
    }
    return v;
}

} // namespace

std::shared_ptr<BoxSet> BoxSet::fromJsonText(const std::string& text, const std::string& where) {
    // With exceptions turned off, a syntax error comes back as a discarded value and is reported
    // below as a DataError.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) throw DataError(where + ": not a JSON object");
    auto list = root.find("boxes");
    if (list == root.end() || !list->is_array()) throw DataError(where + ": boxes: expected a list");
    std::vector<Box> boxes;
    boxes.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        // Indices count from 0, so a bad size in the third box is reported under boxes[2].size.
        const std::string at = where + ": boxes[" + std::to_string(i) + "]";
        const json& item = (*list)[i];
        if (!item.is_object()) throw DataError(at + ": expected an object");
        Box box{readVec3(item, "center", at), readVec3(item, "size", at)};
        if (!(box.size.x > 0.0f && box.size.y > 0.0f && box.size.z > 0.0f))
            throw DataError(at + ".size: every part must be above 0");
        boxes.push_back(box);
    }
    return std::make_shared<BoxSet>(std::move(boxes));
}

std::shared_ptr<btCollisionShape> BoxSet::sharedShape(Vec3 scale) const {
    for (const Shape& s : shapes_)
        if (s.scale == scale) return s.shape.lock();
    return nullptr;
}

void BoxSet::keepShape(Vec3 scale, const std::shared_ptr<btCollisionShape>& shape) {
    for (Shape& s : shapes_) {
        if (s.scale == scale) {
            // Reusing the entry, expired or not, keeps one per scale, which the first-match lookup
            // in sharedShape relies on.
            s.shape = shape;
            return;
        }
    }
    shapes_.push_back({scale, shape});
}

std::shared_ptr<BoxSet> BoxSet::loadAsset(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw DataError(file.string() + ": cannot be read");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return fromJsonText(text, file.string());
}

} // namespace deeper
