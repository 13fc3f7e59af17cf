/*
 * Forks one child per job, each with its own pipe for a fixed-size result. The parent starts them
 * all before reading any, then drains, reaps and collects them one by one. A failed child's bytes
 * are dropped, but the others still count.
 */
#include "ParallelRuns.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

namespace deeper::bench {

long processCount(int argc, char** argv, int index) {
    const long hardware = static_cast<long>(std::max(1u, std::thread::hardware_concurrency()));
    // Text that is not a number parses as 0 and becomes 1; 200 becomes 64.
    return std::clamp(argc > index ? std::atol(argv[index]) : hardware, 1L, 64L);
}

namespace {

bool readWhole(int fd, char* to, std::size_t size) {
    while (size > 0) {
        // A pipe may hand over fewer bytes than asked, hence the loop; 0 means the writer closed
        // early.
        const ssize_t got = read(fd, to, size);
        if (got <= 0) return false;
        to += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool writeWhole(int fd, const char* from, std::size_t size) {
    while (size > 0) {
        const ssize_t put = write(fd, from, size);
        if (put <= 0) return false;
        from += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

} // namespace

bool runInProcesses(long jobs, std::size_t size, const std::function<void(long job, void* out)>& work,
                    const std::function<void(const void* in)>& collect, const char* what) {
    std::vector<std::pair<pid_t, int>> children;
    bool ok = true;
    for (long j = 0; j < jobs; ++j) {
        int fds[2];
        if (pipe(fds) != 0) {
            ok = false;
            break;
        }
        const pid_t pid = fork();
        if (pid < 0) {
            close(fds[0]);
            close(fds[1]);
            ok = false;
            break;
        }
        if (pid == 0) {
            close(fds[0]);
            std::vector<char> out(size);
            work(j, out.data());
            // _exit skips the exit handlers and stdio buffers copied from the parent, which would
            // otherwise run or flush twice.
            _exit(writeWhole(fds[1], out.data(), size) ? 0 : 1);
        }
        // While the parent held this end open, a dead child would never show as end of file.
        close(fds[1]);
        children.emplace_back(pid, fds[0]);
    }
    std::vector<char> in(size);
    for (auto [pid, fd] : children) {
        // Read before waiting: a child whose result overfills the pipe cannot exit until it is
        // drained.
        const bool got = readWhole(fd, in.data(), size);
        close(fd);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "a %s process failed (status %d)\n", what, status);
            ok = false;
            continue;
        }
        collect(in.data());
    }
    if (!ok) std::fprintf(stderr, "the %s did not run in every process\n", what);
    return ok;
}

} // namespace deeper::bench
