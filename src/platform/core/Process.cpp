/*
 * Finds the executable's folder through Linux's /proc, and colour support through isatty.
 */
#include "platform/core/Process.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include <unistd.h>

namespace deeper {

std::filesystem::path executableFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || self.empty()) return std::filesystem::current_path(error);
    return self.parent_path();
}

// NO_COLOR counts by its presence, so even an empty value turns colour off.
bool outputIsColourTerminal() { return isatty(fileno(stdout)) != 0 && std::getenv("NO_COLOR") == nullptr; }

} // namespace deeper
