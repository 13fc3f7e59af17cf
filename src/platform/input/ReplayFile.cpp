/*
 * Encodes and decodes the replay format. The encode functions append bytes to a caller's vector,
 * while parse walks the same layout with a Cursor and throws DataError at the first value it
 * refuses; load reads a file into memory and passes it to parse. The parts of a frame carry no
 * length or label of their own, so readFrame and encodeFrame have to agree on order and width. A
 * change to one needs the same change in the other, and a new kVersion, or older files would be
 * misread.
 */
#include "platform/input/ReplayFile.h"

#include "platform/core/Errors.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>

namespace deeper {
namespace {

// Which optional parts a frame carries.
enum Part : uint16_t {
    kKeys = 1 << 0,
    kMouseDelta = 1 << 1,
    kMousePosition = 1 << 2,
    kScroll = 1 << 3,
    kLeftStick = 1 << 4,
    kRightStick = 1 << 5,
    kScreenSize = 1 << 6,
    kPointers = 1 << 7,
    kViewSize = 1 << 8,
    // Bits 0 to 8, 0x1ff. readFrame refuses a mask with any higher bit, so a new part has to widen
    // this.
    kAllParts = (1 << 9) - 1,
};
constexpr uint8_t kFrameTag = 'F';
constexpr uint8_t kEndTag = 'E';
constexpr uint8_t kCheckpointTag = 'C';
// The top bit of a key step's 16 bits says down, the other 15 hold the code: 0x8061 is code 97
// going down, 0x0061 the same key going up.
constexpr uint16_t kKeyDownBit = 0x8000;

void putU8(std::vector<uint8_t>& out, uint8_t v) { out.push_back(v); }
void putU16(std::vector<uint8_t>& out, uint16_t v) {
    // Low byte first, whatever the machine's own byte order: 0x1234 is written as 34 12.
    for (int i = 0; i < 2; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void putU64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Keeps the float's exact bits, so a value read back equals the recorded one without rounding.
void putF32(std::vector<uint8_t>& out, float v) { putU32(out, std::bit_cast<uint32_t>(v)); }
void putVec2(std::vector<uint8_t>& out, Vec2 v) {
    putF32(out, v.x);
    putF32(out, v.y);
}
void putIVec2(std::vector<uint8_t>& out, IVec2 v) {
    // Negative values keep their bits through the unsigned cast; Cursor::i32 casts them back.
    putU32(out, static_cast<uint32_t>(v.x));
    putU32(out, static_cast<uint32_t>(v.y));
}
void putBytes(std::vector<uint8_t>& out, const std::string& s) { out.insert(out.end(), s.begin(), s.end()); }

// Reads the file front to back. Every read is checked against the end, every
// value against what the game can have written, and a refusal names the file,
// the byte and the frame.
class Cursor {
public:
    // start must not lie past the end, or left() would wrap around to a huge number. parse has
    // matched the magic by then, so its start is within the bytes.
    Cursor(std::span<const uint8_t> bytes, const std::string& name, size_t start)
        : bytes_(bytes), name_(name), at_(start) {}

    size_t offset() const { return at_; }
    size_t left() const { return bytes_.size() - at_; }
    void setFrame(int64_t frame) { frame_ = frame; }

    uint8_t u8() { return static_cast<uint8_t>(take(1)); }
    uint16_t u16() { return static_cast<uint16_t>(take(2)); }
    uint32_t u32() { return static_cast<uint32_t>(take(4)); }
    uint64_t u64() { return take(8); }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    float f32() {
        const float v = std::bit_cast<float>(u32());
        // NaN has to stop here: it would slip through range tests such as the one on deltaTime,
        // where both comparisons would be false.
        if (!std::isfinite(v)) fail("a number that is not finite");
        return v;
    }
    Vec2 vec2() {
        // x is read in its own statement because C++ does not fix the order in which arguments are
        // evaluated.
        const float x = f32();
        return Vec2(x, f32());
    }
    IVec2 screen() {
        const int32_t x = i32();
        const int32_t y = i32();
        if (x < 0 || y < 0 || x > ReplayFile::kMaxScreenSide || y > ReplayFile::kMaxScreenSide) {
            fail("a screen size of " + std::to_string(x) + " x " + std::to_string(y));
        }
        return IVec2(x, y);
    }
    std::string text(size_t size) {
        // Checked before the string is built, so a damaged length can neither reach past the
        // buffer nor cause a large allocation.
        need(size);
        std::string s(reinterpret_cast<const char*>(bytes_.data() + at_), size);
        at_ += size;
        return s;
    }

    // at_ has already moved past the value just read, so the byte named is the one after it.
    [[noreturn]] void fail(const std::string& reason) const {
        throw DataError(name_ + ": damaged replay at byte " + std::to_string(at_) + where() + ": " + reason);
    }

private:
    std::string where() const { return frame_ < 0 ? std::string() : " (frame " + std::to_string(frame_) + ")"; }
    void need(size_t size) const {
        // Compared with what is left, not as at_ + size, which could overflow. The message names
        // the end of the file, where the data ran out, instead of at_.
        if (size > left()) {
            throw DataError(name_ + ": the replay is cut short at byte " + std::to_string(bytes_.size()) + where() +
                            ": the recording did not finish, or the file was truncated");
        }
    }
    uint64_t take(size_t size) {
        need(size);
        uint64_t v = 0;
        // The first byte is the lowest: 34 12 becomes 0x1234. Each byte is widened to 64 bits
        // before the shift, which goes up to 56.
        for (size_t i = 0; i < size; ++i) v |= static_cast<uint64_t>(bytes_[at_ + i]) << (8 * i);
        at_ += size;
        return v;
    }

    std::span<const uint8_t> bytes_;
    // A reference, so the name passed in must outlive the cursor, as parse's own parameter does.
    const std::string& name_;
    size_t at_ = 0;
    // Negative outside the frames, which makes where() leave the frame out of a message.
    int64_t frame_ = -1;
};

void readSettings(Cursor& in, std::vector<ReplayFile::Setting>& out) {
    const uint32_t count = in.u32();
    if (count > ReplayFile::kMaxSettings) in.fail(std::to_string(count) + " settings");
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t nameBytes = in.u16();
        // An empty name is refused, an empty value is not. Names may repeat; setting() then
        // returns the first.
        if (nameBytes == 0 || nameBytes > ReplayFile::kMaxNameBytes) {
            in.fail("a setting name of " + std::to_string(nameBytes) + " bytes");
        }
        std::string name = in.text(nameBytes);
        const uint32_t valueBytes = in.u32();
        if (valueBytes > ReplayFile::kMaxValueBytes) in.fail("a setting of " + std::to_string(valueBytes) + " bytes");
        out.emplace_back(std::move(name), in.text(valueBytes));
    }
}

void readKeys(Cursor& in, InputFrame& frame) {
    const uint8_t count = in.u8();
    // encodeFrame sets kKeys only for a list with steps in it, so a zero count cannot come from an
    // intact file.
    if (count == 0) in.fail("an empty key list");
    for (uint8_t i = 0; i < count; ++i) {
        const uint16_t step = in.u16();
        const int code = step & ~kKeyDownBit;
        if (code <= 0 || code >= kKeyCodeLimit) in.fail("key code " + std::to_string(code));
        // Steps stay in file order: down then up is a tap, up then down a fresh press of a held
        // key.
        frame.keys.push_back({static_cast<KeyCode>(code), (step & kKeyDownBit) != 0});
    }
}

void readPointers(Cursor& in, InputFrame& frame) {
    const uint8_t count = in.u8();
    // Zero is accepted here, unlike for keys, because an empty list records that the pointers went
    // away.
    if (count > ReplayFile::kMaxPointers) in.fail(std::to_string(count) + " pointers");
    std::vector<Pointer> pointers;
    for (uint8_t i = 0; i < count; ++i) {
        Pointer p;
        p.id = in.i32();
        // Ids run from kMouseId to 31, one below kMaxPointers.
        if (p.id < Pointer::kMouseId || p.id >= static_cast<int32_t>(ReplayFile::kMaxPointers)) {
            in.fail("pointer id " + std::to_string(p.id));
        }
        p.position = in.vec2();
        p.delta = in.vec2();
        const uint8_t phase = in.u8();
        // Tested before the cast. The test relies on Canceled being the last phase, so a phase
        // added after it would be refused.
        if (phase > static_cast<uint8_t>(Pointer::Phase::Canceled)) in.fail("pointer phase " + std::to_string(phase));
        p.phase = static_cast<Pointer::Phase>(phase);
        const uint8_t pressed = in.u8();
        if (pressed > 1) in.fail("a pressed flag of " + std::to_string(pressed));
        p.pressedThisFrame = pressed == 1;
        pointers.push_back(p);
    }
    frame.pointers = std::move(pointers);
}

InputFrame readFrame(Cursor& in) {
    InputFrame frame;
    frame.deltaTime = in.f32();
    // f32 has already ruled out NaN and infinity; exactly 0 and exactly 1 second are both allowed.
    if (frame.deltaTime < 0.0f || frame.deltaTime > 1.0f)
        in.fail("a frame of " + std::to_string(frame.deltaTime) + " s");
    const uint16_t parts = in.u16();
    if ((parts & ~kAllParts) != 0) in.fail("unknown parts in a frame");
    // The parts follow in bit order with nothing to mark where one begins, so reading one out of
    // turn would misread the bytes after it.
    if (parts & kKeys) readKeys(in, frame);
    if (parts & kMouseDelta) frame.mouseDelta = in.vec2();
    if (parts & kMousePosition) frame.mousePosition = in.vec2();
    if (parts & kScroll) frame.scroll = in.f32();
    if (parts & kLeftStick) frame.leftStick = in.vec2();
    if (parts & kRightStick) frame.rightStick = in.vec2();
    if (parts & kScreenSize) frame.screenSize = in.screen();
    if (parts & kPointers) readPointers(in, frame);
    if (parts & kViewSize) frame.viewSize = in.screen();
    return frame;
}

// A checkpoint stands right after the frames it counts, one at most after each.
void readCheckpoint(Cursor& in, ReplayFile& file) {
    ReplayFile::Checkpoint c;
    c.frame = in.u64();
    c.stateHash = in.u64();
    // The count has to match the frames read so far: after 300 frames it must say 300. Zero is
    // valid before the first frame.
    if (c.frame != file.frames.size()) {
        in.fail("a checkpoint for frame " + std::to_string(c.frame) + " after " + std::to_string(file.frames.size()) +
                " frames");
    }
    // The same count as the last one means no frame came between, so the checkpoint frames
    // strictly increase.
    if (!file.checkpoints.empty() && file.checkpoints.back().frame == c.frame) in.fail("two checkpoints in a row");
    file.checkpoints.push_back(c);
}

} // namespace

std::string ReplayFile::setting(const std::string& name, const std::string& otherwise) const {
    for (const Setting& s : settings) {
        if (s.first == name) return s.second;
    }
    return otherwise;
}

// Mixes in each byte by xor, then multiplies modulo 2^64. Passing one result as the next `hash`
// chains pieces: checksum(b, checksum(a)) equals the sum over a followed by b, which
// ReplayWriter::flush relies on.
uint64_t ReplayFile::checksum(std::span<const uint8_t> bytes, uint64_t hash) {
    for (uint8_t b : bytes) {
        hash ^= b;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// Each length stands before its text, so names and values need no terminator and may hold zero
// bytes.
void ReplayFile::encodeHeader(const std::vector<Setting>& settings, std::vector<uint8_t>& out) {
    out.insert(out.end(), std::begin(kMagic), std::end(kMagic));
    putU32(out, kVersion);
    putU32(out, static_cast<uint32_t>(settings.size()));
    for (const Setting& s : settings) {
        putU16(out, static_cast<uint16_t>(s.first.size()));
        putBytes(out, s.first);
        putU32(out, static_cast<uint32_t>(s.second.size()));
        putBytes(out, s.second);
    }
}

void ReplayFile::encodeFrame(const InputFrame& frame, std::vector<uint8_t>& out) {
    putU8(out, kFrameTag);
    putF32(out, frame.deltaTime);
    uint16_t parts = 0;
    if (!frame.keys.empty()) parts |= kKeys;
    if (frame.mouseDelta) parts |= kMouseDelta;
    if (frame.mousePosition) parts |= kMousePosition;
    if (frame.scroll) parts |= kScroll;
    if (frame.leftStick) parts |= kLeftStick;
    if (frame.rightStick) parts |= kRightStick;
    if (frame.screenSize) parts |= kScreenSize;
    if (frame.pointers) parts |= kPointers;
    if (frame.viewSize) parts |= kViewSize;
    // The mask goes out before the parts, as readFrame needs it to know which ones follow.
    putU16(out, parts);
    if (parts & kKeys) {
        putU8(out, static_cast<uint8_t>(frame.keys.size()));
        for (const InputFrame::KeyStep& step : frame.keys) {
            putU16(out, static_cast<uint16_t>(static_cast<uint16_t>(step.key) | (step.down ? kKeyDownBit : 0)));
        }
    }
    if (frame.mouseDelta) putVec2(out, *frame.mouseDelta);
    if (frame.mousePosition) putVec2(out, *frame.mousePosition);
    if (frame.scroll) putF32(out, *frame.scroll);
    if (frame.leftStick) putVec2(out, *frame.leftStick);
    if (frame.rightStick) putVec2(out, *frame.rightStick);
    if (frame.screenSize) putIVec2(out, *frame.screenSize);
    // Tests the optional, not the list: a set but empty list is written as a count of 0.
    if (frame.pointers) {
        putU8(out, static_cast<uint8_t>(frame.pointers->size()));
        for (const Pointer& p : *frame.pointers) {
            putU32(out, static_cast<uint32_t>(p.id));
            putVec2(out, p.position);
            putVec2(out, p.delta);
            putU8(out, static_cast<uint8_t>(p.phase));
            putU8(out, p.pressedThisFrame ? 1 : 0);
        }
    }
    if (frame.viewSize) putIVec2(out, *frame.viewSize);
}

void ReplayFile::encodeCheckpoint(const Checkpoint& checkpoint, std::vector<uint8_t>& out) {
    putU8(out, kCheckpointTag);
    putU64(out, checkpoint.frame);
    putU64(out, checkpoint.stateHash);
}

// The caller supplies the checksum, as it covers bytes that may have been written long before
// these. ReplayWriter passes 0 and cuts those eight bytes off again.
void ReplayFile::encodeEnd(uint64_t frameCount, uint64_t stateHash, uint64_t checksum, std::vector<uint8_t>& out) {
    putU8(out, kEndTag);
    putU64(out, frameCount);
    putU64(out, stateHash);
    putU64(out, checksum);
}

ReplayFile ReplayFile::parse(std::span<const uint8_t> bytes, const std::string& name) {
    // The length test comes first so that memcmp does not read past the end of a short file.
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        throw DataError(name + ": not a replay file");
    }
    Cursor in(bytes, name, sizeof kMagic);
    const uint32_t version = in.u32();
    // Judged before the rest, because the layout that follows depends on it: a file of another
    // version is reported as such and not as damaged.
    if (version != kVersion) {
        throw DataError(name + ": a replay of format version " + std::to_string(version) +
                        "; this game plays version " + std::to_string(kVersion) + " only");
    }
    ReplayFile file;
    readSettings(in, file.settings);
    for (;;) {
        // The index of the frame about to be read, for use in messages.
        in.setFrame(static_cast<int64_t>(file.frames.size()));
        const uint8_t tag = in.u8();
        if (tag == kEndTag) break;
        if (tag == kCheckpointTag) {
            readCheckpoint(in, file);
            continue;
        }
        if (tag != kFrameTag) in.fail("no frame starts here");
        if (file.frames.size() >= kMaxFrames) in.fail("more than " + std::to_string(kMaxFrames) + " frames");
        file.frames.push_back(readFrame(in));
    }
    in.setFrame(-1);
    // offset() stands just after the 'E'; the frame count and state hash add 8 bytes each. With no
    // settings, frames or checkpoints that is 8 + 4 + 4 + 1 + 16 = 33 checked bytes in a file of
    // 41.
    const size_t checked = in.offset() + 16; // everything before the checksum
    const uint64_t frameCount = in.u64();
    file.stateHash = in.u64();
    const uint64_t sum = in.u64();
    // The frame count and trailing bytes are tested before the checksum, so such damage gets a
    // message that says what is wrong.
    if (frameCount != file.frames.size()) {
        in.fail("the end says " + std::to_string(frameCount) + " frames, the file holds " +
                std::to_string(file.frames.size()));
    }
    if (in.left() != 0) in.fail(std::to_string(in.left()) + " bytes after the end");
    if (sum != checksum(bytes.first(checked))) throw DataError(name + ": damaged replay (its checksum does not match)");
    return file;
}

ReplayFile ReplayFile::load(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::error_code error;
    // With an error code this call does not throw; a path that cannot be examined counts as no
    // regular file.
    if (!std::filesystem::is_regular_file(file, error)) throw DataError(name + ": no such replay file");
    const uintmax_t size = std::filesystem::file_size(file, error);
    if (error) throw DataError(name + ": the replay cannot be read (" + error.message() + ")");
    if (size > kMaxFileBytes) {
        throw DataError(name + ": " + std::to_string(size) + " bytes is too large for a replay (at most " +
                        std::to_string(kMaxFileBytes) + ")");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DataError(name + ": the replay cannot be read");
    // One byte past the size seen: a file that grew meanwhile still ends where it was measured.
    std::vector<uint8_t> bytes(static_cast<size_t>(size) + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Asking for one byte too many normally hits the end and sets the fail bit, so gcount tells
    // what arrived and the stream state is not tested.
    bytes.resize(static_cast<size_t>(in.gcount()));
    if (bytes.size() > size) throw DataError(name + ": the replay changed while it was read");
    return parse(bytes, name);
}

} // namespace deeper
