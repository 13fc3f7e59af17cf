// Reading sounds from files: the WAV variants tools write, Ogg Vorbis, and
// clear failures for everything else.
#include "platform/audio/AudioClip.h"
#include "platform/audio/OggDecoder.h"
#include "platform/audio/WavDecoder.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/data/Assets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace deeper {
namespace {

using Bytes = std::vector<uint8_t>;

// WAV numbers are little-endian, so the low byte goes first: 0x03E8 (1000) becomes E8 03.
void put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// Copies exactly four characters, which is why the format tag is written with a trailing space.
void putTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}
// The declared size is separate from the body so that a test can write a false one. Padding
// follows the real size, as RIFF chunks start on even offsets: a body of 3 bytes takes 8 + 3 + 1 =
// 12.
void putChunk(Bytes& b, const char* tag, const Bytes& body, uint32_t declared) {
    putTag(b, tag);
    put32(b, declared);
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() % 2 == 1) b.push_back(0);
}

// The defaults describe a valid 16-bit mono PCM file, and each test changes only what it is about.
// Designated initialisers must follow the order of declaration, so moving a field can break the
// tables below.
struct WavLayout {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    int blockAlign = -1; // -1: the right one
    bool extensible = false;
    bool oddChunkFirst = false;
    // Can only shorten the chunk, since it is capped at the bytes actually built, and it is
    // ignored for the extensible layout.
    uint32_t fmtSize = 16;
    int dataDeclared = -1; // -1: the real size
    bool withFmt = true;
    bool withData = true;
};

Bytes makeWav(const WavLayout& layout, const Bytes& samples) {
    Bytes fmt;
    put16(fmt, layout.extensible ? 0xFFFE : layout.format);
    put16(fmt, layout.channels);
    put32(fmt, layout.rate);
    // Bytes per frame over all channels: 16-bit stereo gives 2 * 16 / 8 = 4. The division drops
    // fractions, so 4-bit mono gives 0.
    const uint16_t align = layout.blockAlign >= 0 ? static_cast<uint16_t>(layout.blockAlign)
                                                  : static_cast<uint16_t>(layout.channels * layout.bits / 8);
    put32(fmt, layout.rate * align);
    put16(fmt, align);
    put16(fmt, layout.bits);
    if (layout.extensible) {
        // Counts the extension bytes that follow: 2 for the valid bits, 4 for the channel mask, 2
        // for the format code and 14 for the rest of the GUID. The whole chunk comes to 40 bytes.
        put16(fmt, 22);
        put16(fmt, layout.bits);
        put32(fmt, 0);
        put16(fmt, layout.format); // the sub-format GUID starts with the real code
        for (int i = 0; i < 14; ++i) fmt.push_back(0);
    }
    fmt.resize(std::min<size_t>(fmt.size(), layout.extensible ? fmt.size() : layout.fmtSize));
    Bytes body;
    putTag(body, "WAVE");
    if (layout.oddChunkFirst) putChunk(body, "LIST", Bytes{'a', 'b', 'c'}, 3);
    if (layout.withFmt) putChunk(body, "fmt ", fmt, static_cast<uint32_t>(fmt.size()));
    if (layout.withData) {
        putChunk(body, "data", samples,
                 layout.dataDeclared >= 0 ? static_cast<uint32_t>(layout.dataDeclared)
                                          : static_cast<uint32_t>(samples.size()));
    }
    Bytes file;
    putTag(file, "RIFF");
    put32(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

Bytes floats(std::initializer_list<float> values) {
    Bytes b;
    for (float v : values) {
        uint32_t raw = 0;
        std::memcpy(&raw, &v, sizeof raw);
        put32(b, raw);
    }
    return b;
}

TEST(WavDecoding, EveryCommonSampleFormatBecomesSixteenBits) {
    struct Case {
        const char* what;
        WavLayout layout;
        Bytes data;
        std::vector<int16_t> expected;
    };
    // Eight-bit samples are centred on 128 and scaled by 256: (255 - 128) * 256 = 32512. Wider
    // integers keep their top 16 bits, so 0xEDCBAA becomes 0xEDCB, which is -0x1235; cutting
    // towards zero would give -0x1234. Floats are scaled by 32767 and rounded, so 0.5 gives 16384,
    // and 2.0 is clamped. In the last case 6 bytes hold one stereo frame of 4, and the 2 left over
    // are dropped.
    const Case cases[] = {
        {"16-bit", {}, {0x00, 0x00, 0xE8, 0x03, 0x18, 0xFC, 0xFF, 0x7F, 0x00, 0x80}, {0, 1000, -1000, 32767, -32768}},
        {"8-bit unsigned", {.bits = 8}, {128, 255, 0}, {0, 32512, -32768}},
        {"24-bit", {.bits = 24}, {0x56, 0x34, 0x12, 0xAA, 0xCB, 0xED}, {0x1234, -0x1235}},
        {"32-bit integer", {.bits = 32}, {0x78, 0x56, 0x34, 0x12}, {0x1234}},
        {"32-bit float, clamped", {.format = 3, .bits = 32}, floats({0.5f, -1.0f, 2.0f}), {16384, -32767, 32767}},
        {"extensible PCM", {.extensible = true}, {0xE8, 0x03}, {1000}},
        {"an odd-sized chunk before the format", {.oddChunkFirst = true}, {0xE8, 0x03}, {1000}},
        {"stereo", {.channels = 2}, {0xE8, 0x03, 0x18, 0xFC}, {1000, -1000}},
        {"a data size past the end keeps the whole frames there",
         {.channels = 2, .dataDeclared = 1000},
         {0xE8, 0x03, 0x18, 0xFC, 0x01, 0x02},
         {1000, -1000}},
    };
    for (const Case& c : cases) {
        const PcmData pcm = decodeWav(makeWav(c.layout, c.data), "case.wav");
        EXPECT_EQ(pcm.samples, c.expected) << c.what;
        EXPECT_EQ(pcm.channels, c.layout.channels) << c.what;
        EXPECT_EQ(pcm.sampleRate, 22050) << c.what;
    }
}

TEST(WavDecoding, ASoundCutShortPlaysWhatIsThereAndSaysSo) {
    LogCapture log;
    // The header promises 4000 bytes but 4 follow, which is two samples. This is logged as an
    // error yet still returns the sound, unlike the failures in the next test.
    const Bytes cut = makeWav({.dataDeclared = 4000}, {0xE8, 0x03, 0x18, 0xFC});
    const PcmData pcm = decodeWav(cut, "sounds/cut.wav");
    EXPECT_EQ(pcm.samples, (std::vector<int16_t>{1000, -1000}));
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.contains("sounds/cut.wav: the sound is cut short")) << "the line names the file";

    log.clear();
    decodeWav(makeWav({}, {0xE8, 0x03}), "sounds/whole.wav");
    EXPECT_EQ(log.errorCount(), 0) << "a whole file plays without a word";
}

TEST(WavDecoding, WhatCannotBePlayedFailsNamingTheFile) {
    const Bytes tone = {0xE8, 0x03};
    struct Case {
        const char* what;
        Bytes file;
        const char* message;
    };
    Bytes notWave = makeWav({}, tone);
    // Bytes 0 to 7 hold the RIFF tag and the size, so offset 8 is where the form type stands.
    std::memcpy(notWave.data() + 8, "AVI ", 4);
    // Each entry breaks one rule and must draw the message for that rule. The compressed case also
    // has a block size of 0, so the format has to be judged before the block size. Three channels
    // get 6 bytes and 64-bit floats get 8, one whole frame each, so a short frame is not what
    // fails.
    const Case cases[] = {
        {"empty", {}, "not a WAV or Ogg Vorbis sound"},
        {"another RIFF type", notWave, "not a WAV file"},
        {"no format", makeWav({.withFmt = false}, tone), "no format chunk"},
        {"no data", makeWav({.withData = false}, tone), "no data chunk"},
        {"compressed", makeWav({.format = 2, .bits = 4}, tone), "compressed WAV data is not supported"},
        {"three channels", makeWav({.channels = 3}, Bytes(6, 0)), "only mono and stereo"},
        {"12-bit", makeWav({.bits = 12}, tone), "12-bit samples are not supported"},
        {"64-bit float", makeWav({.format = 3, .bits = 64}, Bytes(8, 0)), "64-bit samples are not supported"},
        {"wrong block size", makeWav({.blockAlign = 3}, tone), "block size does not match"},
        {"no sample rate", makeWav({.rate = 0}, tone), "sample rate is not valid"},
        {"short format", makeWav({.fmtSize = 10}, tone), "format chunk is too short"},
    };
    for (const Case& c : cases) {
        try {
            AudioClip::fromBytes(c.file, "sounds/case.wav");
            ADD_FAILURE() << c.what << ": expected a failure";
        } catch (const DataError& e) {
            const std::string message = e.what();
            // Searching backwards from position 0 can match only at the very start, so this tests
            // for a prefix.
            EXPECT_EQ(message.rfind("sounds/case.wav: ", 0), 0u) << c.what << ": " << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
        }
    }
}

// The asset cache and its root are global, so they are cleared on both sides of a test; no clip
// loaded elsewhere can satisfy a load here.
class ClipFiles : public ::testing::Test {
protected:
    void SetUp() override {
        Assets::clear();
        Assets::setDataRoot(DEEPER_SOURCE_DIR "/tests/platform/audio/files");
    }
    void TearDown() override { Assets::clear(); }
};

TEST_F(ClipFiles, OggVorbisLoadsByPathAndIsSharedByEveryone) {
    AssetRef<AudioClip> first;
    first.load("sounds/tone.ogg");
    AssetRef<AudioClip> second;
    second.load("sounds/tone.ogg");
    EXPECT_EQ(first.get(), second.get());

    const AudioClip& clip = *first;
    EXPECT_EQ(clip.channels(), 1);
    EXPECT_EQ(clip.frequency(), 22050);
    EXPECT_NEAR(clip.length(), 0.5, 0.01);
    // Kept compressed until the samples are read; then they are what the file decodes to.
    EXPECT_FALSE(clip.samplesDecoded());
    std::ifstream in(DEEPER_SOURCE_DIR "/tests/platform/audio/files/sounds/tone.ogg", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto& s = clip.samples();
    EXPECT_TRUE(clip.samplesDecoded());
    const std::vector<int16_t> decoded = decodeOgg(file, "tone.ogg").samples;
    EXPECT_EQ(s, decoded);
    // Frames equal samples here only because the clip is mono.
    EXPECT_EQ(clip.frames(), s.size());
    // A 440 Hz tone crosses zero 880 times a second.
    int crossings = 0;
    // Counts sign changes, with zero taken as positive. Half a second of the tone gives about 440,
    // and dividing by the length brings that to 880; the tolerance of 20 allows about 10 crossings
    // either way.
    for (size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
    EXPECT_NEAR(crossings / clip.length(), 880.0, 20.0);

    // Let go (as a device does once it has them) and read again: the same samples.
    clip.releaseSamples();
    EXPECT_FALSE(clip.samplesDecoded());
    // Compared with the separately decoded copy, so nothing read before the release is relied on.
    EXPECT_EQ(clip.samples(), decoded);
    // A clip made in code has nothing to decode them from, and keeps them.
    const AudioClip made(PcmData{1, 22050, {1, 2, 3}});
    made.releaseSamples();
    EXPECT_EQ(made.samples(), (std::vector<int16_t>{1, 2, 3}));
}

TEST(OggDecoding, AFileOverTheSizeCapIsRefusedBeforeDecoding) {
    // One byte over the cap, with the Ogg signature so that it is taken for an Ogg file. The rest
    // is zeros, which could not be decoded, so getting the size message shows that the cap is
    // checked first.
    Bytes huge(OggLimits::kMaxFileBytes + 1, 0);
    std::memcpy(huge.data(), "OggS", 4);
    try {
        AudioClip::fromBytes(huge, "sounds/huge.ogg");
        ADD_FAILURE() << "a sound over the cap was decoded";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("sounds/huge.ogg: the file is larger than"), std::string::npos)
            << e.what();
    }
}

TEST_F(ClipFiles, BrokenOrMissingSoundsFailClearly) {
    // Has the right signature but no usable stream behind it, so the failure has to come from the
    // decoder. The cases after it cover an unknown signature, a missing file and a path that
    // climbs out of the data root.
    const Bytes brokenOgg = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_THROW(AudioClip::fromBytes(brokenOgg, "sounds/bad.ogg"), DataError);
    EXPECT_THROW(AudioClip::fromBytes(Bytes{'I', 'D', '3', 4}, "sounds/song.mp3"), DataError);
    EXPECT_THROW(Assets::load<AudioClip>("sounds/none.wav"), DataError);
    EXPECT_THROW(Assets::load<AudioClip>("../sounds/tone.ogg"), DataError);
}

} // namespace
} // namespace deeper
