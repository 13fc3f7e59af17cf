#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace deeper {

// Replaces a file so that a reader (or the next run after a crash) sees either the
// old contents or the new ones, never a mix: the bytes go to a temporary file in
// the same folder, are flushed to the disk, and the temporary file is renamed over
// the target. Raises std::system_error when any step fails; the target is then
// untouched.
class AtomicFile {
public:
    static void write(const std::filesystem::path& target, std::string_view bytes);

    // The temporary file a write goes through (a leftover of a crash is overwritten
    // by the next write).
    static std::filesystem::path tempPathFor(const std::filesystem::path& target);

    // Runs after the temporary file is on the disk and before the rename, so tests
    // can stop the process exactly there.
    static void setBeforeRenameHookForTesting(std::function<void()> hook);
};

} // namespace deeper
