#pragma once

#include <coroutine>
#include <cstdint>
#include <string>
#include <vector>

namespace deeper {

class Behaviour;

// What a running sequence waits for. Sequences resume in the phase of the frame
// their wait belongs to (see FrameLoop).
enum class WaitKind { None, NextFrame, EndOfFrame, PhysicsStep, Seconds };

// One started sequence: the chain of coroutine frames (a sequence may await a
// nested one) and its current wait.
struct SequenceEntry {
    uint64_t id = 0;
    Behaviour* owner = nullptr;
    std::string name;
    std::coroutine_handle<> outermost;
    std::coroutine_handle<> current; // the innermost frame, the one that waits
    WaitKind wait = WaitKind::None;
    double until = 0.0;    // for Seconds: the time at which it may resume
    int64_t frameMark = 0; // the frame in which it suspended
    int64_t stepMark = 0;  // the physics step count when it suspended
    bool running = false;
    bool finished = false;
    bool failed = false;
};

struct SequenceHandle {
    uint64_t id = 0;
    bool operator==(const SequenceHandle&) const = default;
};

// A timed sequence: a member function returning Sequence that uses co_await on the
// waits below. Awaiting another Sequence runs it to its end first.
class Sequence {
public:
    struct promise_type {
        SequenceEntry* entry = nullptr;
        std::coroutine_handle<> continuation;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Sequence() = default;
    Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    // Awaiting a nested sequence.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}

    // Hands the frame over to the runner.
    std::coroutine_handle<promise_type> release();

private:
    explicit Sequence(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    std::coroutine_handle<promise_type> handle_;
};

// The waits a sequence can use.
struct WaitFor {
    WaitKind kind;
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> self) const;
    void await_resume() const noexcept {}
};

namespace wait {
inline WaitFor nextFrame() { return {WaitKind::NextFrame}; }
inline WaitFor endOfFrame() { return {WaitKind::EndOfFrame}; }
inline WaitFor physicsStep() { return {WaitKind::PhysicsStep}; }
inline WaitFor seconds(float s) { return {WaitKind::Seconds, s}; }
} // namespace wait

} // namespace deeper
