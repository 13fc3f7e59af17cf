/*
 * Resolves an operation by name at the moment of the call and runs it. The target's components are
 * visited in order, each with a fresh finder that keeps the first matching operation as a call
 * without arguments. The first component that yields one ends the search; otherwise the log tells
 * a missing component from a missing operation.
 */
#include "platform/ui/OperationCall.h"

#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <functional>

namespace deeper::ui {

namespace {

// Finds the first operation of that name and makes a call of it with the right argument.
class OperationFinder final : public OperationVisitor {
public:
    OperationFinder(const OperationCall& call, const EventValue& value) : call_(call), value_(value) {}

    std::function<void()> found;

    void operation(const char* name, const std::function<void()>& fn) override {
        if (matches(name)) found = fn;
    }
    void operationInt(const char* name, const std::function<void(int)>& fn) override {
        // The argument is copied into the closure when the match is found. With passValue the
        // event's int form is used, so a float event of 2.7 passes 2.
        if (matches(name)) found = [fn, v = call_.passValue ? value_.intValue : call_.intArgument] { fn(v); };
    }
    void operationFloat(const char* name, const std::function<void(float)>& fn) override {
        if (matches(name)) found = [fn, v = call_.passValue ? value_.floatValue : call_.floatArgument] { fn(v); };
    }
    void operationBool(const char* name, const std::function<void(bool)>& fn) override {
        if (matches(name)) found = [fn, v = call_.passValue ? value_.boolValue : call_.boolArgument] { fn(v); };
    }

private:
    // Testing found first makes the earliest declaration win when a component declares a name
    // twice.
    bool matches(const char* name) const { return !found && call_.operation == name; }
    const OperationCall& call_;
    const EventValue& value_;
};

} // namespace

void OperationCall::visitFields(FieldVisitor& v) {
    field(v, "target", target);
    field(v, "component", component);
    field(v, "operation", operation);
    field(v, "intArgument", intArgument);
    field(v, "floatArgument", floatArgument);
    field(v, "boolArgument", boolArgument);
    field(v, "passValue", passValue);
}

void OperationCall::invoke(const EventValue& value, std::string_view source) const {
    const std::string where = std::string(source) + " -> " + (component.empty() ? "" : component + ".") + operation;
    SceneObject* object = target.get();
    if (!object) {
        Log::error(where + ": the target object is " + (target.isSet() ? "destroyed" : "not set"));
        return;
    }
    // An empty type accepts every component, so a failed search is then reported as a missing
    // operation, even on an object without components.
    bool typeFound = component.empty();
    for (const auto& c : object->components()) {
        // A matching type does not end the search: a later component of the same type may still
        // declare the operation.
        if (!component.empty() && component != c->typeName()) continue;
        typeFound = true;
        OperationFinder finder(*this, value);
        c->visitOperations(finder);
        if (finder.found) {
            // Runs after the visit has finished, and the return means the component loop is not
            // resumed after whatever the operation did.
            guarded(where, finder.found);
            return;
        }
    }
    if (!typeFound) {
        Log::error(where + ": \"" + object->name + "\" has no " + component + " component");
    } else {
        Log::error(where + ": no operation \"" + operation + "\" on \"" + object->name + "\"");
    }
}

} // namespace deeper::ui
