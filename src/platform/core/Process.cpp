#include "platform/core/Process.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace deeper {

std::filesystem::path executableFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || self.empty()) return std::filesystem::current_path(error);
    return self.parent_path();
}

// NO_COLOR counts by its presence, so even an empty value turns colour off.
bool outputIsColourTerminal() { return isatty(fileno(stdout)) != 0 && std::getenv("NO_COLOR") == nullptr; }

void tuneHeapForBulkObjects() {
#ifdef __GLIBC__
    // No "fast bins": glibc keeps freed small blocks in them unmerged until a large
    // request sweeps them all together.
    mallopt(M_MXFAST, 0);
#endif
}

} // namespace deeper
