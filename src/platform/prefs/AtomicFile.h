#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace deeper {

// Replaces a file so that a reader (or the next run after a crash) sees either the
// old contents or the new ones, never a mix: the bytes go to a temporary file in
// the same folder, are flushed to the disk, and the temporary file is renamed over
// the target. Raises std::system_error when any step fails; the target is then
// untouched.
//
// Several processes may write the same target (two games started at once): each
// write has a temporary file of its own, and writers take turns on an advisory
// lock ("<target>.lock"), so one never renames another's half-written file.
class AtomicFile {
public:
    static void write(const std::filesystem::path& target, std::string_view bytes);

    // Temporary files of writes that died before their rename ("<target>.tmp.*");
    // the next write removes them.
    static std::vector<std::filesystem::path> leftoverTemporaries(const std::filesystem::path& target);

    // Runs after the temporary file is on the disk and before the rename, so tests
    // can stop the process exactly there.
    static void setBeforeRenameHookForTesting(std::function<void()> hook);
};

} // namespace deeper
