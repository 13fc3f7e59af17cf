/*
 * Fills declared fields from a JSON object while the component or record drives the reading
 * through its visitFields. A visit looks its name up, leaves the field alone when the key is
 * absent, and raises a DataError naming the place when the value has the wrong type. Records and
 * array elements get readers of their own, which add to the same list of pending references.
 * Calling finish after the visit catches keys that no field asked for.
 */
#include "platform/data/JsonFieldReader.h"

#include "platform/core/Errors.h"
#include "platform/data/Asset.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace deeper {

using nlohmann::json;

// The JSON is kept by pointer and the reference list by reference, so both must outlive the
// reader.
JsonFieldReader::JsonFieldReader(const json& object, std::string where, std::vector<PendingRef>& refs)
    : json_(&object), where_(std::move(where)), refs_(refs) {
    if (!object.is_object()) throw DataError(where_ + ": expected an object of fields");
}

JsonFieldReader::JsonFieldReader(const json* value, std::string where, std::vector<PendingRef>& refs, bool element)
    : json_(value), where_(std::move(where)), refs_(refs), element_(element) {}

void JsonFieldReader::finish() const {
    // An element has no keys of its own to account for; if it is a record, visitRecord's inner
    // reader checks them.
    if (element_) return;
    for (const auto& [key, value] : json_->items()) {
        if (!used_.count(key)) throw DataError(where_ + ": unknown field \"" + key + "\"");
    }
}

const json* JsonFieldReader::lookup(const char* name) {
    if (element_) return json_;
    auto it = json_->find(name);
    if (it == json_->end()) return nullptr;
    // finish accepts only names noted here, so a field that is read without going through lookup
    // would be reported as unknown.
    used_.insert(name);
    return &*it;
}

// With where_ "a.fields", the field "speed" gives "a.fields.speed"; an element's where_ already
// ends in its index, such as "a.fields.list[2]".
std::string JsonFieldReader::at(const char* name) const { return element_ ? where_ : where_ + "." + name; }

void JsonFieldReader::fail(const char* name, const std::string& message) const {
    throw DataError(at(name) + ": " + message);
}

void JsonFieldReader::visit(const char* name, bool& value) {
    const json* j = lookup(name);
    if (!j) return;
    if (!j->is_boolean()) fail(name, "expected true or false");
    value = j->get<bool>();
}

void JsonFieldReader::visit(const char* name, int32_t& value) {
    const json* j = lookup(name);
    if (!j) return;
    if (!j->is_number_integer()) fail(name, "expected an integer");
    // Read as 64 bits first, so 3000000000, above the int32_t maximum of 2147483647, is reported
    // and not wrapped to a negative number.
    const int64_t v = j->get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        fail(name, "integer out of range");
    }
    value = static_cast<int32_t>(v);
}

void JsonFieldReader::visit(const char* name, float& value) {
    const json* j = lookup(name);
    if (!j) return;
    // Whole numbers pass too, so 2 is as good as 2.0.
    if (!j->is_number()) fail(name, "expected a number");
    value = j->get<float>();
}

void JsonFieldReader::visit(const char* name, std::string& value) {
    const json* j = lookup(name);
    if (!j) return;
    if (!j->is_string()) fail(name, "expected a string");
    value = j->get<std::string>();
}

// False means the key is absent and out is untouched; a wrong length or element type throws.
template <int N>
bool JsonFieldReader::readFloats(const char* name, float* out) {
    const json* j = lookup(name);
    if (!j) return false;
    if (!j->is_array() || j->size() != N) fail(name, "expected an array of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i) {
        const json& e = (*j)[static_cast<size_t>(i)];
        if (!e.is_number()) fail(name, "expected an array of " + std::to_string(N) + " numbers");
        out[i] = e.get<float>();
    }
    return true;
}

// These three write through a pointer to x, so the vector's components must be consecutive floats
// in x, y, z, w order.
void JsonFieldReader::visit(const char* name, Vec2& value) { readFloats<2>(name, &value.x); }
void JsonFieldReader::visit(const char* name, Vec3& value) { readFloats<3>(name, &value.x); }
void JsonFieldReader::visit(const char* name, Vec4& value) { readFloats<4>(name, &value.x); }

// Data gives a rotation as three angles in degrees, hence the temporary; an absent key leaves the
// old rotation.
void JsonFieldReader::visit(const char* name, Quat& value) {
    Vec3 euler{0.0f};
    if (readFloats<3>(name, &euler.x)) value = eulerDegrees(euler);
}

void JsonFieldReader::visitRef(const char* name, RefBase& ref, const RefType& type) {
    const json* j = lookup(name);
    if (!j) return;
    if (j->is_null()) {
        // An explicit null clears the reference, whereas an absent key keeps what it was.
        ref.setHandled(nullptr);
        return;
    }
    if (!j->is_object() || !j->contains("ref") || !(*j)["ref"].is_string()) {
        fail(name, "expected a reference {\"ref\": \"path/to/object\"}");
    }
    // The address of the field is stored, so the field must not move until the reference is bound.
    refs_.push_back(PendingRef{&ref, type, (*j)["ref"].get<std::string>(), at(name)});
}

void JsonFieldReader::visitAsset(const char* name, AssetRefBase& asset) {
    const json* j = lookup(name);
    if (!j) return;
    if (j->is_null()) {
        asset.reset();
        return;
    }
    if (!j->is_string()) fail(name, "expected an asset path");
    try {
        asset.load(j->get<std::string>());
    } catch (const std::exception& e) {
        fail(name, e.what());
    }
}

void JsonFieldReader::visitArray(const char* name, ArrayField& array) {
    const json* j = lookup(name);
    if (!j) return;
    if (!j->is_array()) fail(name, "expected an array");
    // Sized once before any element is read, because elements may leave their addresses in refs_
    // and growing the array later could move them.
    array.resize(j->size());
    for (size_t i = 0; i < j->size(); ++i) {
        JsonFieldReader element(&(*j)[i], at(name) + "[" + std::to_string(i) + "]", refs_, true);
        array.visitElement(i, element);
    }
}

void JsonFieldReader::visitRecord(const char* name, RecordField& record) {
    const json* j = lookup(name);
    if (!j) return;
    if (!j->is_object()) fail(name, "expected an object");
    JsonFieldReader inner(*j, at(name), refs_);
    record.visitFields(inner);
    inner.finish();
}

} // namespace deeper
