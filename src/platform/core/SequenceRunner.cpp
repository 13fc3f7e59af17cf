/*
 * Drives started sequences from wait to wait. start() takes over the coroutine frame, wraps it in
 * an entry and runs it to its first wait; later, each resume call picks the entries whose wait is
 * over and passes them to run(). During a step the awaited WaitFor records the next wait in the
 * entry, while completion, failure or a stop sets finished. end() then destroys the frames, and
 * the entry stays listed until collect() erases it after a phase.
 */
#include "platform/core/SequenceRunner.h"

#include "platform/core/Time.h"

#include <algorithm>

namespace deeper {

SequenceRunner::~SequenceRunner() {
    for (auto& entry : entries_) {
        if (entry->outermost) entry->outermost.destroy();
    }
}

SequenceHandle SequenceRunner::start(Behaviour& owner, std::string name, Sequence sequence) {
    auto handle = sequence.release();
    // An empty Sequence gives a handle with id 0, which matches no entry because ids count from 1.
    if (!handle) return {};
    auto entry = std::make_unique<SequenceEntry>();
    entry->id = nextId_++;
    entry->owner = &owner;
    entry->name = std::move(name);
    entry->outermost = handle;
    entry->current = handle;
    handle.promise().entry = entry.get();
    // Stays valid when the vector grows, since the entry itself sits on the heap.
    SequenceEntry& started = *entry;
    entries_.push_back(std::move(entry));
    // The first step runs at once, up to the first wait.
    run(started);
    return {started.id};
}

void SequenceRunner::run(SequenceEntry& entry) {
    entry.running = true;
    entry.wait = WaitKind::None;
    ++resumeDepth_;
    // The innermost frame is the one that waits; its parents wait on it.
    entry.current.resume();
    --resumeDepth_;
    entry.running = false;
    if (entry.finished) end(entry);
}

void SequenceRunner::end(SequenceEntry& entry) {
    entry.finished = true;
    if (entry.running) return; // destroyed when its step returns
    if (entry.outermost) {
        auto h = entry.outermost;
        // Cleared before destroy() so that a second end(), such as the one in collect(), finds
        // nothing left to destroy.
        entry.outermost = {};
        h.destroy();
    }
}

void SequenceRunner::stop(SequenceHandle handle) {
    for (auto& entry : entries_) {
        if (entry->id == handle.id && !entry->finished) end(*entry);
    }
}

void SequenceRunner::stop(const Behaviour& owner, std::string_view name) {
    for (auto& entry : entries_) {
        if (entry->owner == &owner && entry->name == name && !entry->finished) end(*entry);
    }
}

void SequenceRunner::stopAll(const Behaviour& owner) {
    for (auto& entry : entries_) {
        if (entry->owner == &owner && !entry->finished) end(*entry);
    }
}

bool SequenceRunner::isRunning(const Behaviour& owner, std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& entry) {
        return entry->owner == &owner && entry->name == name && !entry->finished;
    });
}

bool SequenceRunner::isRunning(SequenceHandle handle) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& entry) { return entry->id == handle.id && !entry->finished; });
}

void SequenceRunner::resumeWhere(bool (*ready)(const SequenceEntry&)) {
    // Sequences started during this phase already ran their first step.
    const size_t count = entries_.size();
    // Indexed rather than iterated, because a step may call start() and reallocate entries_.
    for (size_t i = 0; i < count; ++i) {
        SequenceEntry& entry = *entries_[i];
        if (!entry.finished && !entry.running && ready(entry)) run(entry);
    }
    collect();
}

void SequenceRunner::resumeFrame() {
    resumeWhere([](const SequenceEntry& e) {
        // A wait begun in frame 5 is not ready before frame 6, even for zero seconds.
        if (e.frameMark >= Time::frameCount()) return false;
        if (e.wait == WaitKind::NextFrame) return true;
        return e.wait == WaitKind::Seconds && Time::timeExact() >= e.until;
    });
}

void SequenceRunner::resumeEndOfFrame() {
    // Without a frame check, a wait begun earlier in this frame ends in this frame.
    resumeWhere([](const SequenceEntry& e) { return e.wait == WaitKind::EndOfFrame; });
}

void SequenceRunner::resumePhysicsStep() {
    resumeWhere([](const SequenceEntry& e) {
        return e.wait == WaitKind::PhysicsStep && e.stepMark < Time::physicsStepCount();
    });
}

void SequenceRunner::collect() {
    // Within a step, run() and perhaps an outer resumeWhere() still use their entries, so nothing
    // may be erased yet.
    if (resumeDepth_ > 0) return;
    for (auto& entry : entries_) {
        if (entry->finished && !entry->running) end(*entry);
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const auto& entry) { return entry->finished && !entry->outermost; }),
                   entries_.end());
}

size_t SequenceRunner::runningCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& entry) { return !entry->finished; }));
}

} // namespace deeper
