#include "platform/core/Sequence.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Guard.h"
#include "platform/core/Time.h"

#include <exception>

namespace deeper {

std::coroutine_handle<>
Sequence::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> self) noexcept {
    promise_type& promise = self.promise();
    // A nested sequence hands control back to the one that awaited it, unless a
    // failure ended the whole chain.
    if (promise.continuation && !(promise.entry && promise.entry->failed)) return promise.continuation;
    if (promise.entry && !promise.continuation) promise.entry->finished = true;
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
    std::string where = "sequence";
    if (entry) {
        entry->failed = true;
        entry->finished = true;
        if (entry->owner) {
            where = entry->owner->name() + "/" + entry->owner->typeName() + "." + entry->name;
        }
    }
    logFailure(where, std::current_exception());
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Sequence::await_suspend(std::coroutine_handle<promise_type> parent) {
    // The nested frame stays owned by this temporary in the parent's frame, so
    // destroying the parent destroys the child too.
    handle_.promise().entry = parent.promise().entry;
    handle_.promise().continuation = parent;
    return handle_;
}

std::coroutine_handle<Sequence::promise_type> Sequence::release() {
    auto h = handle_;
    handle_ = {};
    return h;
}

void WaitFor::await_suspend(std::coroutine_handle<Sequence::promise_type> self) const {
    SequenceEntry* entry = self.promise().entry;
    if (!entry) return;
    entry->current = self;
    entry->wait = kind;
    entry->frameMark = Time::frameCount();
    entry->stepMark = Time::physicsStepCount();
    entry->until = Time::timeExact() + static_cast<double>(seconds);
}

} // namespace deeper
