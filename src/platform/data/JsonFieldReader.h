#pragma once

#include "platform/core/Fields.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace deeper {

// A reference read from data, bound once the whole object tree exists.
struct PendingRef {
    RefBase* ref;
    RefType type;
    std::string path;  // object path from the file's root
    std::string where; // file and field, for messages
};

// Reads the fields of one component (or record) from a JSON object. Every key
// must name a field; values must have the field's type.
class JsonFieldReader final : public FieldVisitor {
public:
    // where: the file and JSON path, used in every message.
    JsonFieldReader(const nlohmann::json& object, std::string where, std::vector<PendingRef>& refs);

    // Raises DataError for keys that named no field.
    void finish() const;

    void visit(const char* name, bool& value) override;
    void visit(const char* name, int32_t& value) override;
    void visit(const char* name, float& value) override;
    void visit(const char* name, std::string& value) override;
    void visit(const char* name, Vec2& value) override;
    void visit(const char* name, Vec3& value) override;
    void visit(const char* name, Vec4& value) override;
    void visit(const char* name, Quat& value) override;
    void visitRef(const char* name, RefBase& ref, const RefType& type) override;
    void visitAsset(const char* name, AssetRefBase& asset) override;
    void visitArray(const char* name, ArrayField& array) override;
    void visitRecord(const char* name, RecordField& record) override;

private:
    // An element reader reads one value (an array element) whatever the name.
    JsonFieldReader(const nlohmann::json* value, std::string where, std::vector<PendingRef>& refs, bool element);
    const nlohmann::json* lookup(const char* name);
    std::string at(const char* name) const;
    [[noreturn]] void fail(const char* name, const std::string& message) const;
    template <int N>
    bool readFloats(const char* name, float* out);

    const nlohmann::json* json_;
    std::string where_;
    std::vector<PendingRef>& refs_;
    bool element_ = false;
    std::set<std::string> used_;
};

} // namespace deeper
