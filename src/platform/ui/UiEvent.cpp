/*
 * Runs an event's stored operation calls first, then its plain listeners, then those typed for the
 * value's kind.
 */
#include "platform/ui/UiEvent.h"

#include "platform/core/Guard.h"

#include <string>

namespace deeper::ui {

// Leaves calls, the operations held as data, in place.
void UiEvent::removeAllListeners() {
    plain_.clear();
    ints_.clear();
    floats_.clear();
}

void UiEvent::invoke(const EventValue& value, std::string_view source) const {
    // Copies, so a listener may add or remove listeners while the event runs.
    const auto calls = this->calls;
    const auto plain = plain_;
    const auto ints = ints_;
    const auto floats = floats_;
    for (const OperationCall& call : calls) call.invoke(value, source);
    const std::string where(source);
    for (const auto& f : plain) guarded(where, f);
    // Nothing is converted between kinds: a Float of 3.0 does not reach the int listeners.
    if (value.kind == EventValue::Kind::Int) {
        for (const auto& f : ints) guarded(where, [&] { f(value.intValue); });
    }
    if (value.kind == EventValue::Kind::Float) {
        for (const auto& f : floats) guarded(where, [&] { f(value.floatValue); });
    }
}

} // namespace deeper::ui
