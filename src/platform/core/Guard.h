#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace deeper {

// Writes the one log line for a failure that ended a hook or sequence step.
void logFailure(std::string_view where, const std::exception_ptr& failure);

// Runs one hook step; a failure ends that step only and is logged.
template <class F>
bool guarded(std::string_view where, F&& step) {
    try {
        step();
        return true;
    } catch (...) {
        logFailure(where, std::current_exception());
        return false;
    }
}

} // namespace deeper
