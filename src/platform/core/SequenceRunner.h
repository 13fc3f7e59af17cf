#pragma once

#include "platform/core/Sequence.h"

#include <memory>
#include <string_view>
#include <vector>

namespace deeper {

// Owns every running sequence of a scene and resumes them phase by phase.
class SequenceRunner {
public:
    SequenceRunner() = default;
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;
    ~SequenceRunner();

    SequenceHandle start(Behaviour& owner, std::string name, Sequence sequence);
    void stop(SequenceHandle handle);
    void stop(const Behaviour& owner, std::string_view name);
    void stopAll(const Behaviour& owner);
    bool isRunning(const Behaviour& owner, std::string_view name) const;
    bool isRunning(SequenceHandle handle) const;

    // Sequences waiting for the next frame or whose seconds are over.
    void resumeFrame();
    void resumeEndOfFrame();
    void resumePhysicsStep();

    size_t runningCount() const;

private:
    void resumeWhere(bool (*ready)(const SequenceEntry&));
    void run(SequenceEntry& entry);
    void end(SequenceEntry& entry);
    void collect();

    std::vector<std::unique_ptr<SequenceEntry>> entries_;
    uint64_t nextId_ = 1;
    int resumeDepth_ = 0;
};

} // namespace deeper
