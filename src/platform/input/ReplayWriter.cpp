/*
 * Gathers encoded frames and checkpoints in a buffer and writes it to the part file in pieces,
 * keeping a running checksum of what went out. The header goes first, finish adds the end and
 * renames the file, and the destructor removes a part that was never finished. A failed write
 * throws GameError.
 */
#include "platform/input/ReplayWriter.h"

#include "platform/core/Errors.h"

#include <cerrno>
#include <cstring>

namespace deeper {
namespace {

// Written in pieces of about this size, so a long run holds little in memory.
constexpr size_t kFlushBytes = size_t(64) << 10;

} // namespace

ReplayWriter::ReplayWriter(std::filesystem::path file) : file_(std::move(file)) {
    part_ = file_;
    part_ += ".part";
    // Stream calls need not set errno; clearing it keeps failed() from reporting an older,
    // unrelated error.
    errno = 0;
    out_.open(part_, std::ios::binary | std::ios::trunc);
    if (!out_) failed("cannot be written");
}

void ReplayWriter::start(const std::vector<ReplayFile::Setting>& settings) {
    if (started_) return;
    started_ = true;
    ReplayFile::encodeHeader(settings, buffer_);
    flush();
}

ReplayWriter::~ReplayWriter() {
    if (finished_) return;
    out_.close();
    std::error_code error;
    std::filesystem::remove(part_, error);
}

void ReplayWriter::write(const InputFrame& frame) {
    // Without an earlier start this writes a header with no settings, and a later start then does
    // nothing.
    start({});
    // Frames past kMaxFrames are dropped, since parse would refuse a longer file.
    if (finished_ || full()) return;
    ReplayFile::encodeFrame(frame, buffer_);
    ++frames_;
    if (buffer_.size() >= kFlushBytes) flush();
}

void ReplayWriter::checkpoint(uint64_t stateHash) {
    start({});
    // lastCheckpoint_ starts at -1, so a checkpoint before the first frame is kept.
    if (finished_ || lastCheckpoint_ == frames_) return;
    lastCheckpoint_ = frames_;
    ReplayFile::encodeCheckpoint({static_cast<uint64_t>(frames_), stateHash}, buffer_);
    if (buffer_.size() >= kFlushBytes) flush();
}

void ReplayWriter::finish(uint64_t stateHash) {
    start({});
    if (finished_) return;
    std::vector<uint8_t> end;
    ReplayFile::encodeEnd(static_cast<uint64_t>(frames_), stateHash, 0, end);
    end.resize(end.size() - 8); // the checksum covers the end up to itself
    buffer_.insert(buffer_.end(), end.begin(), end.end());
    // Brings checksum_ up to and including the state hash. The second flush also hashes the
    // checksum's own bytes, which does no harm as sum is copied before it.
    flush();
    uint64_t sum = checksum_;
    for (int i = 0; i < 8; ++i) buffer_.push_back(static_cast<uint8_t>(sum >> (8 * i)));
    flush();
    out_.close();
    if (!out_) failed("could not be completed");
    std::error_code error;
    std::filesystem::rename(part_, file_, error);
    if (error) failed("could not be put in place (" + error.message() + ")");
    // Set last: if a step above throws, the destructor still removes the part file.
    finished_ = true;
}

void ReplayWriter::flush() {
    errno = 0;
    checksum_ = ReplayFile::checksum(buffer_, checksum_);
    out_.write(reinterpret_cast<const char*>(buffer_.data()), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
    if (!out_) failed("could not be written");
}

void ReplayWriter::failed(const std::string& what) const {
    const int err = errno;
    throw GameError(file_.string() + ": the replay " + what +
                    (err ? std::string(" (") + std::strerror(err) + ")" : ""));
}

} // namespace deeper
