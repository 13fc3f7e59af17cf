// Recording and playing back input: whatever a backend wrote in a frame, the
// replay writes again, through the file, so the game reads the same every frame.
#include "platform/core/Errors.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/RecordingInput.h"
#include "platform/input/ReplayFile.h"
#include "platform/input/ReplayInput.h"
#include "platform/input/ReplayWriter.h"
#include "platform/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace deeper {
namespace {

namespace fs = std::filesystem;

// The scripted input and, on some frames, what only a controller or a lost focus
// writes: the sticks, and every key let go at once.
class PadAndScript final : public InputBackend {
public:
    explicit PadAndScript(std::shared_ptr<ScriptedInput> script) : script_(std::move(script)) {}
    void poll(InputState& state) override {
        // Read before the script's poll, which plays this frame and moves the script on to the
        // next.
        const int64_t frame = script_->frame();
        script_->poll(state);
        if (frame == 3) state.setStick(InputState::Stick::Left, Vec2(0.5f, -1.0f));
        if (frame == 5) state.setStick(InputState::Stick::Right, Vec2(-0.25f, 0.75f));
        // Comes after the script has written its events, so mouse0, pressed on this very frame,
        // goes down and up within it. W and leftshift, held since earlier frames, are let go too.
        if (frame == 9) state.releaseAllKeys();
    }

private:
    std::shared_ptr<ScriptedInput> script_;
};

// Packs in the awkward cases: a key let go and pressed again on frame 7, a touch that begins and
// ends on 8, two fingers at once and a screen that changes size on 12.
const char* kScript = R"(0 screen 1280 720
0 down w
1 mouse 12 -3
2 tap e
2 down leftshift
9 down mouse0
3 scroll -1
4 touch 0 100 200
5 move 0 140 200
5 touch 1 900 300
6 lift 0
7 up w
7 down w
8 touch 2 10 10
8 lift 2
10 down a
12 up a
12 screen 800 600
)";

// What the game reads of one frame.
struct Seen {
    // A copy of the state, as Input overwrites its own on the next update. The axes are kept
    // beside it because they depend on the frame time as well, so a wrong time shows in them.
    InputState state;
    float horizontal = 0.0f;
    float vertical = 0.0f;
};

// Compares without tolerance, floats included, since a replay has to repeat the recording exactly
// and a small drift would grow over a long run.
void expectSame(const Seen& a, const Seen& b, int frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    for (int code = 1; code < kKeyCodeLimit; ++code) {
        const auto key = static_cast<KeyCode>(code);
        EXPECT_EQ(a.state.held(key), b.state.held(key)) << code;
        EXPECT_EQ(a.state.pressed(key), b.state.pressed(key)) << code;
        EXPECT_EQ(a.state.released(key), b.state.released(key)) << code;
    }
    EXPECT_EQ(a.state.mouseDelta(), b.state.mouseDelta());
    EXPECT_EQ(a.state.mousePosition(), b.state.mousePosition());
    EXPECT_EQ(a.state.scrollDelta(), b.state.scrollDelta());
    EXPECT_EQ(a.state.stick(InputState::Stick::Left), b.state.stick(InputState::Stick::Left));
    EXPECT_EQ(a.state.stick(InputState::Stick::Right), b.state.stick(InputState::Stick::Right));
    EXPECT_EQ(a.state.screenSize(), b.state.screenSize());
    // Stops this helper on a mismatch, because the loop below indexes both lists by the length of
    // the first.
    ASSERT_EQ(a.state.pointers().size(), b.state.pointers().size());
    for (size_t i = 0; i < a.state.pointers().size(); ++i) {
        EXPECT_TRUE(samePointer(a.state.pointers()[i], b.state.pointers()[i])) << "pointer " << i;
    }
    EXPECT_EQ(a.horizontal, b.horizontal);
    EXPECT_EQ(a.vertical, b.vertical);
}

// Makes the folder if needed but not the file, since some tests depend on the file being absent.
fs::path outputFile(const std::string& name) {
    const fs::path folder = fs::path(DEEPER_TEST_OUTPUT_DIR) / "replay";
    fs::create_directories(folder);
    return folder / name;
}

// Binary mode keeps the platform from translating line ends, which would change the bytes under
// test. A file that cannot be opened gives an empty list.
std::vector<uint8_t> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Input and Time are both global and both feed the ramped axes, so each is reset around every
// test.
class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::reset();
        Time::reset();
    }
    void TearDown() override {
        Input::install(nullptr);
        Input::reset();
        Time::reset();
    }

    // Runs frames of the installed backend with a varying frame time, as a window gives.
    std::vector<Seen> run(int frames) {
        std::vector<Seen> seen;
        for (int i = 0; i < frames; ++i) {
            // Frame times run from 0.010 to 0.016 and repeat every seven frames.
            const float dt = 0.01f + 0.001f * static_cast<float>(i % 7);
            // During playback the time comes from the replay and is asked for before Input::update
            // plays that frame.
            Time::beginFrame(replay ? replay->nextDeltaTime() : dt);
            // Input gets the clock's own value, so the axes and the clock work from the same
            // number.
            Input::update(Time::deltaTime());
            seen.push_back({Input::state(), Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")});
        }
        return seen;
    }

    // Records the script into a file and returns what the game read meanwhile.
    std::vector<Seen> record(const fs::path& file, int frames) {
        // The caller's file appears only at finish, so the writer has to live through all the
        // frames below.
        ReplayWriter writer(file);
        // The 300 characters go past 255, the most that a one-byte length could hold.
        writer.start({{"seed", "7"}, {"note", std::string(300, 'x')}});
        auto script = ScriptedInput::fromText(kScript, "script");
        // RecordingInput wraps the real backend and passes each frame to the writer. The lambda
        // holds the writer by reference, so this backend must be uninstalled before the function
        // returns.
        Input::install(std::make_shared<RecordingInput>(
            std::make_shared<PadAndScript>(script), [&](const InputFrame& f) { writer.write(f); },
            [] { return IVec2(1280, 720); }));
        // A checkpoint is stored with the number of frames written so far, which is 0 here and 8
        // for the next one when 16 frames are recorded.
        writer.checkpoint(0x1111);
        std::vector<Seen> seen = run(frames / 2);
        writer.checkpoint(0x2222);
        writer.checkpoint(0x3333); // a second one after the same frame is dropped
        // Subtracting the first half keeps the total right for odd counts: 5 frames run as 2 and
        // 3.
        const std::vector<Seen> rest = run(frames - frames / 2);
        seen.insert(seen.end(), rest.begin(), rest.end());
        // Has to come after the last frame, as it completes the file.
        writer.finish(0x1234abcd5678ef90ull);
        // Leaves no backend, key state or clock behind, so that a replay starts from the same
        // blank state as the recording did.
        Input::install(nullptr);
        Input::reset();
        Time::reset();
        return seen;
    }

    // Null while recording, when run makes up its own frame times. Once a test sets it, run takes
    // the times from the replay.
    std::shared_ptr<ReplayInput> replay;
};

TEST_F(ReplayTest, EveryFrameReadsTheSameAfterTheFileRoundTrip) {
    const fs::path file = outputFile("round_trip.replay");
    const std::vector<Seen> recorded = record(file, 16);

    const ReplayFile loaded = ReplayFile::load(file);
    EXPECT_EQ(loaded.setting("seed"), "7");
    EXPECT_EQ(loaded.setting("note"), std::string(300, 'x'));
    // The second argument is the answer for a setting that the file lacks.
    EXPECT_EQ(loaded.setting("missing", "none"), "none");
    EXPECT_EQ(loaded.stateHash, 0x1234abcd5678ef90ull);
    // The checkpoint 0x3333 is missing because it followed 0x2222 with no frame in between.
    const std::vector<ReplayFile::Checkpoint> checkpoints{{0, 0x1111}, {8, 0x2222}};
    EXPECT_EQ(loaded.checkpoints, checkpoints);
    ASSERT_EQ(loaded.frames.size(), 16u);
    // The first frame carries the view size, since there is no earlier one for it to match.
    ASSERT_TRUE(loaded.frames[0].viewSize);
    EXPECT_EQ(*loaded.frames[0].viewSize, IVec2(1280, 720));
    EXPECT_FALSE(loaded.frames[1].viewSize) << "an unchanged view is not written again";

    std::vector<IVec2> views;
    // The callback gets the view sizes stored in the file, separately from the input state.
    replay = std::make_shared<ReplayInput>(loaded.frames, [&](IVec2 v) { views.push_back(v); });
    Input::install(replay);
    const std::vector<Seen> replayed = run(16);
    ASSERT_EQ(replayed.size(), recorded.size());
    for (size_t i = 0; i < recorded.size(); ++i) expectSame(recorded[i], replayed[i], static_cast<int>(i));
    // Called once, as the recorder was told 1280 x 720 throughout. The script's change to 800 x
    // 600 on frame 12 is part of the input state and is compared by expectSame.
    EXPECT_EQ(views, std::vector<IVec2>{IVec2(1280, 720)});
    EXPECT_TRUE(replay->finished());
}

TEST_F(ReplayTest, ATruncatedOrChangedFileIsRefusedAsAWholeNamingIt) {
    const fs::path file = outputFile("whole.replay");
    record(file, 16);
    const std::vector<uint8_t> bytes = bytesOf(file);
    // The undamaged bytes must parse first, or the refusals below would prove nothing.
    ASSERT_NO_THROW(ReplayFile::parse(bytes, "whole.replay"));

    auto expectRefused = [](const std::vector<uint8_t>& damaged, const std::string& what) {
        try {
            ReplayFile::parse(damaged, "my.replay");
            ADD_FAILURE() << what << " was accepted";
        } catch (const DataError& e) {
            // Finding the text at position 0 makes this a prefix test. The name given to parse
            // differs from the one on disk, which shows that the message uses the argument.
            EXPECT_EQ(std::string(e.what()).rfind("my.replay: ", 0), 0u) << e.what();
        }
    };
    // Tries every shorter length, from the empty file up to one byte missing.
    for (size_t size = 0; size < bytes.size(); ++size) {
        expectRefused({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)},
                      "the first " + std::to_string(size) + " bytes");
    }
    // Every byte is covered by the structure or the checksum, so no change of one
    // byte slips through.
    for (size_t at = 0; at < bytes.size(); ++at) {
        // The masks flip the lowest bit, the highest bit and all eight. None is zero, so the XOR
        // does change the byte.
        for (uint8_t flip : {uint8_t(0x01), uint8_t(0x80), uint8_t(0xff)}) {
            std::vector<uint8_t> damaged = bytes;
            damaged[at] ^= flip;
            expectRefused(damaged, "byte " + std::to_string(at) + " changed");
        }
    }
    // Extra data counts as damage too, so the parser has to end exactly at the last byte.
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    expectRefused(longer, "a byte after the end");
}

TEST_F(ReplayTest, RefusalsSayWhatIsWrong) {
    const fs::path file = outputFile("reasons.replay");
    record(file, 4);
    const std::vector<uint8_t> bytes = bytesOf(file);
    std::vector<uint8_t> newer = bytes;
    // Writing 2 here makes the file claim format version 2. The checksum no longer fits either,
    // yet the message must speak of the version, so that is tested first.
    newer[8] = 2;
    std::vector<uint8_t> flipped = bytes;
    flipped[bytes.size() - 30] ^= 0x04; // inside the last frame or the end
    // A text file that starts differently must be called a foreign file and not a damaged replay.
    const std::string text = "deeper-prefs 1\n";
    struct Case {
        std::vector<uint8_t> bytes;
        const char* says;
    };
    const Case cases[] = {
        {newer, "format version 2; this game plays version 1"},
        {std::vector<uint8_t>(text.begin(), text.end()), "not a replay file"},
        {{bytes.begin(), bytes.end() - 3}, "cut short"},
        {flipped, "damaged replay"},
    };
    for (const Case& c : cases) {
        try {
            ReplayFile::parse(c.bytes, "r.replay");
            ADD_FAILURE() << c.says;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // A missing file gives the same error type as a bad one, so callers need a single handler.
    EXPECT_THROW(ReplayFile::load(outputFile("no_such.replay")), DataError);
}

TEST_F(ReplayTest, TheFileAppearsOnlyWhenTheRecordingIsWhole) {
    const fs::path file = outputFile("kept.replay");
    fs::path part = file;
    // Appends to the name without a separator, giving kept.replay.part beside the final file.
    part += ".part";
    // The temporary stream closes at the end of the statement, so its 17 bytes are on disk before
    // the writer starts.
    std::ofstream(file) << "an earlier replay";
    {
        ReplayWriter writer(file);
        // The scope ends without finish, so the writer's destructor has to remove the partial
        // file.
        writer.write(InputFrame{});
        EXPECT_TRUE(fs::exists(part));
        EXPECT_EQ(bytesOf(file).size(), 17u) << "the earlier file stays until the new one is whole";
    }
    EXPECT_FALSE(fs::exists(part)) << "an unfinished recording leaves nothing behind";
    EXPECT_EQ(bytesOf(file).size(), 17u);
    {
        ReplayWriter writer(file);
        writer.write(InputFrame{});
        // Only now does the recording take the place of the earlier file.
        writer.finish(5);
    }
    EXPECT_FALSE(fs::exists(part));
    // Loading it shows that the old 17 bytes were replaced by a complete replay and not added to.
    EXPECT_EQ(ReplayFile::load(file).frames.size(), 1u);
    // The writer does not create folders, and it fails on construction, before any frame could be
    // lost.
    EXPECT_THROW(ReplayWriter(outputFile("no_folder") / "x" / "y.replay"), GameError);
}

} // namespace
} // namespace deeper
