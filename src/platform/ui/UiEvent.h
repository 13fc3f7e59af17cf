#pragma once

#include "platform/ui/OperationCall.h"

#include <functional>
#include <string_view>
#include <vector>

namespace deeper::ui {

// An event of a control (a click, a value change): the calls bound by data,
// then the listeners added in code. Copies keep the data's calls only.
class UiEvent {
public:
    UiEvent() = default;
    UiEvent(const UiEvent& other) : calls(other.calls) {}
    UiEvent& operator=(const UiEvent& other) {
        calls = other.calls;
        return *this;
    }

    std::vector<OperationCall> calls;

    void addListener(std::function<void()> listener) { plain_.push_back(std::move(listener)); }
    void addIntListener(std::function<void(int)> listener) { ints_.push_back(std::move(listener)); }
    void addFloatListener(std::function<void(float)> listener) { floats_.push_back(std::move(listener)); }
    void removeAllListeners();

    // source names the object and event in messages.
    void invoke(const EventValue& value, std::string_view source) const;

private:
    std::vector<std::function<void()>> plain_;
    std::vector<std::function<void(int)>> ints_;
    std::vector<std::function<void(float)>> floats_;
};

} // namespace deeper::ui
