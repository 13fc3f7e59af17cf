#pragma once

#include "platform/input/InputFrame.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace deeper {

// A recorded run: the settings the game needs to start it again (named strings:
// the host knows nothing of what they mean), the input of every frame, and the
// state hash the run ended with.
//
// The file, little-endian:
//   "DPREPLAY" u32 version
//   u32 setting count, each: u16 name bytes, name, u32 value bytes, value
//   per frame: 'F', then the frame (ReplayFile.cpp: encodeFrame)
//   now and then: 'C' u64 frames so far, u64 state hash after them
//   'E' u64 frame count, u64 state hash, u64 FNV-1a of every byte before it
// A file of another version, a truncated or a damaged one is refused as a whole,
// naming the file and, where it can, the byte and the frame.
struct ReplayFile {
    using Setting = std::pair<std::string, std::string>;
    // The state hash after the first `frame` frames, so a replay that goes another
    // way is caught near where it parted, not only at the end.
    struct Checkpoint {
        uint64_t frame = 0;
        uint64_t stateHash = 0;
        bool operator==(const Checkpoint&) const = default;
    };

    static constexpr uint32_t kVersion = 1;
    static constexpr char kMagic[8] = {'D', 'P', 'R', 'E', 'P', 'L', 'A', 'Y'};
    // Bounds on what a reader accepts: every size in the file is checked against
    // them before anything is allocated.
    static constexpr size_t kMaxFileBytes = size_t(64) << 20;
    static constexpr size_t kMaxFrames = size_t(1) << 21; // over nine hours at 60 frames a second
    static constexpr uint32_t kMaxSettings = 64;
    static constexpr size_t kMaxNameBytes = 64;
    static constexpr size_t kMaxValueBytes = size_t(1) << 20;
    static constexpr size_t kMaxKeySteps = 255;
    static constexpr size_t kMaxPointers = 32;
    static constexpr int32_t kMaxScreenSide = 1 << 16;

    std::vector<Setting> settings;
    std::vector<InputFrame> frames;
    std::vector<Checkpoint> checkpoints; // in frame order, at most one after each frame
    uint64_t stateHash = 0;

    // The value of a setting, or `otherwise` when the file has none.
    std::string setting(const std::string& name, const std::string& otherwise = {}) const;

    // Raise DataError beginning with `name` (the file's name) for anything refused.
    static ReplayFile parse(std::span<const uint8_t> bytes, const std::string& name);
    static ReplayFile load(const std::filesystem::path& file);

    // The bytes of the parts, shared with the writer.
    static void encodeHeader(const std::vector<Setting>& settings, std::vector<uint8_t>& out);
    static void encodeFrame(const InputFrame& frame, std::vector<uint8_t>& out);
    static void encodeCheckpoint(const Checkpoint& checkpoint, std::vector<uint8_t>& out);
    static void encodeEnd(uint64_t frameCount, uint64_t stateHash, uint64_t checksum, std::vector<uint8_t>& out);
    // FNV-1a over bytes, continuing from `hash`.
    static uint64_t checksum(std::span<const uint8_t> bytes, uint64_t hash = kChecksumStart);
    static constexpr uint64_t kChecksumStart = 0xcbf29ce484222325ull;
};

} // namespace deeper
