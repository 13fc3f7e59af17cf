#include "platform/prefs/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace deeper {
namespace {

std::function<void()>& beforeRenameHook() {
    static std::function<void()> hook;
    return hook;
}

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& file, int error) {
    throw std::system_error(error, std::generic_category(), what + " " + file.string());
}

// Closes the descriptor on every path out, so a failed write leaks nothing.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closing can report a delayed write error, so it is checked like a write.
    int release() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

void writeAll(int fd, std::string_view bytes, const std::filesystem::path& file) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("cannot write", file, errno);
        }
        done += static_cast<size_t>(n);
    }
}

// Makes the rename itself durable; some file systems refuse to sync a folder,
// which is harmless.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string tempPrefix(const std::filesystem::path& target) { return target.filename().string() + ".tmp."; }

// Holds the advisory lock of one target for the length of a write. The lock is a
// file of its own beside the target, because the rename replaces the target's
// inode and a lock on it would not be seen by the next writer.
class WriteLock {
public:
    explicit WriteLock(const std::filesystem::path& target) {
        std::filesystem::path lockFile = target;
        lockFile += ".lock";
        fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) fail("cannot create", lockFile, errno);
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                const int error = errno;
                ::close(fd_);
                fail("cannot lock", lockFile, error);
            }
        }
    }
    ~WriteLock() { ::close(fd_); } // closing releases the lock
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    int fd_ = -1;
};

} // namespace

std::vector<std::filesystem::path> AtomicFile::leftoverTemporaries(const std::filesystem::path& target) {
    std::vector<std::filesystem::path> found;
    const std::string prefix = tempPrefix(target);
    std::error_code error;
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    }
    return found;
}

void AtomicFile::write(const std::filesystem::path& target, std::string_view bytes) {
    const std::filesystem::path folder = target.parent_path();
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) fail("cannot create the folder", folder, error.value());
    }
    // Writers take turns, so two games on one file never interleave, and the last
    // whole write wins. A temporary file seen while holding the lock belongs to a
    // writer that died before its rename: nobody else can be using it.
    const WriteLock lock(target);
    for (const auto& leftover : leftoverTemporaries(target)) {
        std::error_code ignored;
        std::filesystem::remove(leftover, ignored);
    }
    std::string pattern = (folder / (tempPrefix(target) + "XXXXXX")).string();
    const int tempFd = ::mkostemp(pattern.data(), O_CLOEXEC);
    const std::filesystem::path temp = pattern;
    {
        FileDescriptor fd(tempFd);
        if (fd.get() < 0) fail("cannot create", temp, errno);
        writeAll(fd.get(), bytes, temp);
        if (::fsync(fd.get()) != 0) fail("cannot flush", temp, errno);
        if (fd.release() != 0) fail("cannot close", temp, errno);
    }
    if (beforeRenameHook()) beforeRenameHook()();
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        std::remove(temp.c_str());
        fail("cannot replace", target, error);
    }
    syncFolder(folder);
}

void AtomicFile::setBeforeRenameHookForTesting(std::function<void()> hook) { beforeRenameHook() = std::move(hook); }

} // namespace deeper
