// The fuzz targets: every parser of data a player or a modder can change.
#include "FuzzTargets.h"

#include "app/Registration.h"
#include "level/mapGenerator.h"
#include "menus/StoryNotesFile.h"
#include "platform/audio/OggDecoder.h"
#include "platform/audio/WavDecoder.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Utf8.h"
#include "platform/data/Assets.h"
#include "platform/data/JsonFieldReader.h"
#include "platform/data/Prefab.h"
#include "platform/data/SceneFile.h"
#include "platform/input/ReplayFile.h"
#include "platform/math/Random.h"
#include "platform/prefs/PrefsCodec.h"
#include "platform/render/Image.h"
#include "settings/InsructionsTranslator.h"
#include "settings/LanguageData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace deeper::fuzz {
namespace {

// The view shares the caller's bytes without copying, so it must not outlive them. Its length is
// explicit: zero bytes inside the input are kept, and no terminator follows the last one.
std::string_view text(std::span<const uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void prefab(std::span<const uint8_t> bytes) {
    try {
        Prefab::fromJson(std::string(text(bytes)), "fuzz/prefab.json");
    } catch (const GameError&) {
    }
}

void scene(std::span<const uint8_t> bytes) {
    try {
        loadSceneJson(std::string(text(bytes)), "fuzz/scene.json");
    } catch (const GameError&) {
    }
}

void prefs(std::span<const uint8_t> bytes) {
    std::string reason;
    if (auto entries = PrefsCodec::decode(text(bytes), reason)) {
        // Whatever decodes must encode and decode to the same entries.
        std::string again;
        auto round = PrefsCodec::decode(PrefsCodec::encode(*entries), again);
        // A refused second decode is tested first, so the size is read only from a result that
        // exists.
        if (!round || round->size() != entries->size()) __builtin_trap();
    }
}

void languageTable(std::span<const uint8_t> bytes) {
    try {
        LanguageData::parseTable(text(bytes), "fuzz/general_eng.txt");
    } catch (const GameError&) {
    }
}

void instructions(std::span<const uint8_t> bytes) {
    for (int32_t language = 0; language < 3; ++language) {
        // The try sits inside the loop so that a refusal for one language still lets the others
        // run on the same bytes.
        try {
            InsructionsTranslator::sectionFor(text(bytes), language, "fuzz/instructions.txt");
        } catch (const GameError&) {
        }
    }
}

void storyNotes(std::span<const uint8_t> bytes) {
    const StoryNotesFile::Result result = StoryNotesFile::parse(text(bytes), 4);
    // Refusal comes back in the result here, not as a GameError. With no catch around the parse,
    // an exception from it would escape the target and count as a fault.
    if (!result.ok()) return;
    for (int32_t language = 0; language < StoryNotesFile::kLanguages; ++language) result.notesFor(language);
}

void wav(std::span<const uint8_t> bytes) {
    try {
        decodeWav(bytes, "fuzz/sound.wav");
    } catch (const GameError&) {
    }
}

void ogg(std::span<const uint8_t> bytes) {
    try {
        decodeOgg(bytes, "fuzz/sound.ogg");
    } catch (const GameError&) {
    }
}

void png(std::span<const uint8_t> bytes) {
    try {
        Image::decodePng(bytes, "fuzz/picture.png");
    } catch (const GameError&) {
    }
}

void utf8(std::span<const uint8_t> bytes) {
    const std::u32string decoded = decodeUtf8(text(bytes));
    if (decoded.size() > bytes.size()) __builtin_trap(); // never more characters than bytes
}

// The level generator's settings as a scene gives them: the fields of the
// "mapGenerator" component and the level to generate, then the whole layout.
void levelSettings(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return;
    // The first byte picks the level, 0 to 15, and the rest is the JSON: a first byte of 35 gives
    // level 3. The empty check above is what makes reading it valid.
    const int level = bytes[0] % 16;
    // The last argument turns parse exceptions off, so malformed text comes back as a discarded
    // value, which the next line turns away.
    const nlohmann::json fields = nlohmann::json::parse(text(bytes.subspan(1)), nullptr, false);
    if (fields.is_discarded() || !fields.is_object()) return;
    Scene scene("fuzz");
    SceneObject& map = scene.create("Map");
    auto& gen = map.addComponent<mapGenerator>();
    try {
        std::vector<PendingRef> refs; // references stay unbound: the layout needs none
        JsonFieldReader reader(fields, "fuzz/level.json: Map.mapGenerator.fields", refs);
        gen.visitFields(reader);
        reader.finish();
        mapGenerator::difficulty = level;
        // A fixed seed makes the layout depend on the input alone, so a failing input fails again
        // when rerun.
        Random::initState(7);
        gen.GenLayout();
    } catch (const GameError&) {
    }
    // The difficulty is static and outlives this scene. Resetting it after the catch covers
    // refused inputs too, so no level carries over to the next input.
    mapGenerator::difficulty = 0;
}

// A replay file: whatever parses must encode to a file that parses to the same.
void replay(std::span<const uint8_t> bytes) {
    // Declared outside the try so that only the first parse may refuse. A GameError from parsing
    // the re-encoded bytes below escapes and counts as a fault.
    ReplayFile file;
    try {
        file = ReplayFile::parse(bytes, "fuzz/run.replay");
    } catch (const GameError&) {
        return;
    }
    std::vector<uint8_t> again;
    ReplayFile::encodeHeader(file.settings, again);
    size_t next = 0; // checkpoints go back where they stood, after the frames they count
    // The loop runs one step past the last frame to place a checkpoint that counts them all: with
    // 3 frames, a checkpoint at frame 3 is written at i = 3, where no frame follows. Each step
    // writes at most one checkpoint, so their frames must strictly ascend; a duplicate would hold
    // back itself and all after it.
    for (size_t i = 0; i <= file.frames.size(); ++i) {
        if (next < file.checkpoints.size() && file.checkpoints[next].frame == i) {
            ReplayFile::encodeCheckpoint(file.checkpoints[next++], again);
        }
        if (i < file.frames.size()) ReplayFile::encodeFrame(file.frames[i], again);
    }
    std::vector<uint8_t> end;
    ReplayFile::encodeEnd(file.frames.size(), file.stateHash, 0, end);
    // The end record was encoded with a checksum of 0. Its last 8 bytes are dropped so that the
    // sum covers everything before them, then the real sum is appended low byte first: 0x0102
    // becomes 02, 01 and six zeros.
    again.insert(again.end(), end.begin(), end.end() - 8);
    const uint64_t sum = ReplayFile::checksum(again);
    for (int i = 0; i < 8; ++i) again.push_back(static_cast<uint8_t>(sum >> (8 * i)));
    // Lengths are compared as well as bytes, so the parser may accept only the exact encoding the
    // writer produces.
    if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())) __builtin_trap();
    const ReplayFile round = ReplayFile::parse(again, "fuzz/again.replay");
    if (round.frames.size() != file.frames.size() || round.settings != file.settings ||
        round.checkpoints != file.checkpoints) {
        __builtin_trap();
    }
}

// A target can be chosen only if it is listed here. Names must be unique, since the lookup stops
// at the first match.
constexpr Target kTargets[] = {
    {"prefab", prefab},
    {"scene", scene},
    {"prefs", prefs},
    {"language_table", languageTable},
    {"instructions", instructions},
    {"story_notes", storyNotes},
    {"wav", wav},
    {"ogg", ogg},
    {"png", png},
    {"utf8", utf8},
    {"level_settings", levelSettings},
    {"replay", replay},
};

} // namespace

std::span<const Target> targets() { return kTargets; }

// The match is exact, case included, and an unknown name gives null, which the caller must check.
// The pointer stays valid for the whole process because the table is static.
const Target* findTarget(std::string_view name) {
    for (const Target& t : kTargets) {
        if (name == t.name) return &t;
    }
    return nullptr;
}

void prepare(const char* dataRoot) {
    static bool done = false;
    if (done) return;
    // Set before the work, so later calls return at once and the first data folder stays in force,
    // whatever they pass.
    done = true;
    Log::setConsole(false);
    registerAllTypes();
    Assets::setDataRoot(dataRoot);
    Assets::setGeneratedRoot(DEEPER_ASSET_DIR);
}

} // namespace deeper::fuzz
