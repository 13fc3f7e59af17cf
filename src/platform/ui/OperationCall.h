#pragma once

#include "platform/core/Fields.h"
#include "platform/core/Ref.h"

#include <optional>
#include <string>
#include <string_view>

namespace deeper {
class SceneObject;
}

namespace deeper::ui {

// The value an event hands to its calls: a slider's value, an option's index.
struct EventValue {
    enum class Kind { None, Int, Float, Bool };
    Kind kind = Kind::None;
    int intValue = 0;
    float floatValue = 0.0f;
    bool boolValue = false;

    static EventValue none() { return {}; }
    static EventValue ofInt(int v) { return {Kind::Int, v, static_cast<float>(v), v != 0}; }
    static EventValue ofFloat(float v) { return {Kind::Float, static_cast<int>(v), v, v != 0.0f}; }
    static EventValue ofBool(bool v) { return {Kind::Bool, v ? 1 : 0, v ? 1.0f : 0.0f, v}; }
};

// One operation bound by data to an event: the operation `operation` declared
// by `visitOperations` of the component of type `component` on `target` (any
// component of the target when the type is empty). An operation with an
// argument gets the stored argument of its type, or the event's own value when
// passValue is set.
struct OperationCall {
    Ref<SceneObject> target;
    std::string component;
    std::string operation;
    int32_t intArgument = 0;
    float floatArgument = 0.0f;
    bool boolArgument = false;
    bool passValue = false;

    void visitFields(FieldVisitor& v);

    // Calls the operation. A missing target, component or operation is logged
    // with `source` (which event of which object) and nothing is called; a
    // failure inside the operation is logged and ends only this call.
    void invoke(const EventValue& value, std::string_view source) const;
};

} // namespace deeper::ui
