#pragma once

#include "platform/input/InputFrame.h"
#include "platform/input/ReplayFile.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace deeper {

// Writes a replay file while the run goes on. The frames go to "<file>.part" as
// they come; finish writes the end and renames the part over the file, so an
// earlier replay of that name is replaced only by a whole one, and a run that
// dies leaves no half file under the name.
class ReplayWriter {
public:
    // Opens the part file, so a file that cannot be written is known before the run
    // starts. Raises GameError when it cannot be.
    explicit ReplayWriter(std::filesystem::path file);
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    // The settings the run starts with, once, before the first frame.
    void start(const std::vector<ReplayFile::Setting>& settings);
    void write(const InputFrame& frame);
    // The state after the frames written so far; a second one after the same frame is dropped.
    void checkpoint(uint64_t stateHash);
    // Raises GameError when the file cannot be completed.
    void finish(uint64_t stateHash);

    int64_t frames() const { return frames_; }
    bool full() const { return static_cast<size_t>(frames_) >= ReplayFile::kMaxFrames; }
    bool finished() const { return finished_; }
    const std::filesystem::path& file() const { return file_; }

private:
    void flush();
    [[noreturn]] void failed(const std::string& what) const;

    std::filesystem::path file_;
    std::filesystem::path part_;
    std::ofstream out_;
    std::vector<uint8_t> buffer_;
    uint64_t checksum_ = ReplayFile::kChecksumStart;
    int64_t frames_ = 0;
    int64_t lastCheckpoint_ = -1;
    bool started_ = false;
    bool finished_ = false;
};

} // namespace deeper
