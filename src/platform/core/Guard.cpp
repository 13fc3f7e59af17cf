/*
 * Rethrows a stored failure to read its message, since an exception_ptr gives no direct access,
 * then logs it after its location.
 */
#include "platform/core/Guard.h"

#include "platform/core/Log.h"

#include <stdexcept>

namespace deeper {

void logFailure(std::string_view where, const std::exception_ptr& failure) {
    std::string message;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown failure";
    }
    Log::error(std::string(where) + ": " + message);
}

} // namespace deeper
