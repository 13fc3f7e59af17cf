#pragma once

#include "platform/core/Ref.h"
#include "platform/math/MathTypes.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace deeper {

class Handled;
class AssetRefBase;

// Which targets a reference field accepts, so loaders can check what they bind.
struct RefType {
    const char* name;                 // "SceneObject" or the component's type
    bool (*accepts)(Handled* target); // the dynamic type test
    bool isObject;                    // true for Ref<SceneObject>

    template <class T>
    static RefType of();
};

class ArrayField;
class RecordField;

// Each behaviour names its fields once, through this visitor; the one declaration
// serves loading, Instantiate, the inspector and the room tools.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    // True for the visitor that clones components: state a behaviour builds at run
    // time but still lists (for the inspector) is skipped when this is true.
    virtual bool copying() const { return false; }
    virtual void visit(const char* name, bool& value) = 0;
    virtual void visit(const char* name, int32_t& value) = 0;
    virtual void visit(const char* name, float& value) = 0;
    virtual void visit(const char* name, std::string& value) = 0;
    virtual void visit(const char* name, Vec2& value) = 0;
    virtual void visit(const char* name, Vec3& value) = 0;
    virtual void visit(const char* name, Vec4& value) = 0;
    virtual void visit(const char* name, Quat& value) = 0;
    virtual void visitRef(const char* name, RefBase& ref, const RefType& type) = 0;
    virtual void visitAsset(const char* name, AssetRefBase& asset) = 0;
    virtual void visitArray(const char* name, ArrayField& array) = 0;
    virtual void visitRecord(const char* name, RecordField& record) = 0;
};

// A visitor that looks only at references: plain values and assets pass it by.
class ReferenceVisitor : public FieldVisitor {
public:
    void visit(const char*, bool&) override {}
    void visit(const char*, int32_t&) override {}
    void visit(const char*, float&) override {}
    void visit(const char*, std::string&) override {}
    void visit(const char*, Vec2&) override {}
    void visit(const char*, Vec3&) override {}
    void visit(const char*, Vec4&) override {}
    void visit(const char*, Quat&) override {}
    void visitAsset(const char*, AssetRefBase&) override {}
};

// A list field seen without its element type.
class ArrayField {
public:
    virtual ~ArrayField() = default;
    virtual size_t size() const = 0;
    virtual void resize(size_t count) = 0;
    virtual void visitElement(size_t index, FieldVisitor& visitor) = 0;
};

// A nested plain record (a storage entry, a waypoint) seen without its type.
class RecordField {
public:
    virtual ~RecordField() = default;
    virtual void visitFields(FieldVisitor& visitor) = 0;
};

template <class T>
concept FieldRecord = requires(T& record, FieldVisitor& visitor) {
    record.visitFields(visitor);
};

inline void field(FieldVisitor& v, const char* name, bool& x) { v.visit(name, x); }
inline void field(FieldVisitor& v, const char* name, int32_t& x) { v.visit(name, x); }
inline void field(FieldVisitor& v, const char* name, float& x) { v.visit(name, x); }
inline void field(FieldVisitor& v, const char* name, std::string& x) { v.visit(name, x); }
inline void field(FieldVisitor& v, const char* name, Vec2& x) { v.visit(name, x); }
inline void field(FieldVisitor& v, const char* name, Vec3& x) { v.visit(name, x); }
inline void field(FieldVisitor& v, const char* name, Vec4& x) { v.visit(name, x); }
inline void field(FieldVisitor& v, const char* name, Quat& x) { v.visit(name, x); }

template <class T>
void field(FieldVisitor& v, const char* name, Ref<T>& ref) {
    v.visitRef(name, ref, RefType::of<T>());
}

template <class T>
requires std::derived_from<T, AssetRefBase>
void field(FieldVisitor& v, const char* name, T& asset) { v.visitAsset(name, asset); }

template <FieldRecord T>
void field(FieldVisitor& v, const char* name, T& record) {
    struct Adaptor final : RecordField {
        T& target;
        explicit Adaptor(T& t) : target(t) {}
        void visitFields(FieldVisitor& visitor) override { target.visitFields(visitor); }
    } adaptor(record);
    v.visitRecord(name, adaptor);
}

// Records held by pointer (nested records that are reference objects in the game).
template <FieldRecord T>
void field(FieldVisitor& v, const char* name, std::shared_ptr<T>& record) {
    if (!record) record = std::make_shared<T>();
    field(v, name, *record);
}

template <class T>
void field(FieldVisitor& v, const char* name, std::vector<T>& list) {
    struct Adaptor final : ArrayField {
        std::vector<T>& target;
        explicit Adaptor(std::vector<T>& t) : target(t) {}
        size_t size() const override { return target.size(); }
        void resize(size_t count) override { target.resize(count); }
        void visitElement(size_t index, FieldVisitor& visitor) override { field(visitor, "", target[index]); }
    } adaptor(list);
    v.visitArray(name, adaptor);
}

// Enumerations are stored as their integer value.
template <class E>
requires std::is_enum_v<E>
void field(FieldVisitor& v, const char* name, E& value) {
    int32_t raw = static_cast<int32_t>(value);
    v.visit(name, raw);
    value = static_cast<E>(raw);
}

// Operations that buttons and other data can bind to, named once like fields.
class OperationVisitor {
public:
    virtual ~OperationVisitor() = default;
    virtual void operation(const char* name, const std::function<void()>& call) = 0;
    virtual void operationInt(const char* name, const std::function<void(int)>& call) = 0;
    virtual void operationFloat(const char* name, const std::function<void(float)>& call) = 0;
    virtual void operationBool(const char* name, const std::function<void(bool)>& call) = 0;
};

class SceneObject;

template <class T>
RefType RefType::of() {
    constexpr bool object = std::is_same_v<T, SceneObject>;
    return RefType{object ? "SceneObject" : "component",
                   [](Handled* target) { return dynamic_cast<T*>(target) != nullptr; }, object};
}

} // namespace deeper
