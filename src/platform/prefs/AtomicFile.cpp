#include "platform/prefs/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include <fcntl.h>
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

} // namespace

std::filesystem::path AtomicFile::tempPathFor(const std::filesystem::path& target) {
    std::filesystem::path temp = target;
    temp += ".tmp";
    return temp;
}

void AtomicFile::write(const std::filesystem::path& target, std::string_view bytes) {
    const std::filesystem::path folder = target.parent_path();
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) fail("cannot create the folder", folder, error.value());
    }
    const std::filesystem::path temp = tempPathFor(target);
    {
        FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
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
