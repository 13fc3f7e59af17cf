#pragma once
// The hand-run sweeps split their cases over processes, not threads: the game's
// scene, random source and physics world are one per process. Each process plays
// every jobs-th case from its own first one and sends back its tally, a plain
// struct of counters, which the parent adds up in the order the processes started.
#include <cstddef>
#include <functional>
#include <type_traits>

namespace deeper::bench {

// How many processes to start: the command line's value at `index` if given,
// else one per core, never more than 64.
long processCount(int argc, char** argv, int index);

// Forks `jobs` processes; process j runs work(j, out) and sends the `size` bytes at
// out back. collect(in) runs in the parent once per process, in job order. False
// (with a line on stderr naming `what`) when a process could not be started, died,
// or sent back too little.
bool runInProcesses(long jobs, std::size_t size, const std::function<void(long job, void* out)>& work,
                    const std::function<void(const void* in)>& collect, const char* what);

template <class Tally>
bool runInProcesses(long jobs, const std::function<Tally(long job)>& work, const std::function<void(const Tally&)>& add,
                    const char* what) {
    static_assert(std::is_trivially_copyable_v<Tally>, "a tally crosses a pipe as bytes");
    return runInProcesses(
        jobs, sizeof(Tally), [&](long job, void* out) { *static_cast<Tally*>(out) = work(job); },
        [&](const void* in) { add(*static_cast<const Tally*>(in)); }, what);
}

} // namespace deeper::bench
