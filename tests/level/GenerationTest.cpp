/*
 * Tests level generation as a whole: the request flag that the frame hook consumes, restarts that
 * rebuild the same level, retries and final failure, replacement of bad settings, and clean-up of
 * the previous level. Layouts are compared through layoutHash, which works because a layout
 * follows from the random state and the settings. That state, like difficulty, sameLevel and
 * prevSeed, is shared by all generators, so a case has to set the seed right before the generation
 * it wants to reproduce. The last part dumps declared fields as text to show what a copy takes
 * along.
 */
#include "LevelTestSupport.h"
#include "RoomKit.h"

#include "level/AutomaticDoorScr.h"
#include "level/RoomsLIb.h"
#include "platform/core/Errors.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/data/Asset.h"
#include "platform/data/FieldCopy.h"

#include <gtest/gtest.h>

#include <sstream>

namespace deeper {
namespace {

using leveltest::LevelScene;

// One frame by hand: starts run before updates, and queued destructions are carried out last, so
// an object count taken afterwards is already settled.
void runFrame(Scene& scene) {
    scene.runStarts();
    scene.runUpdates();
    scene.flushDestroys();
}

// Generates a reference level in a scene of its own. The random state is set after the scene is
// built, so draws made while building it cannot shift the layout. The static difficulty and the
// random state stay changed for the caller.
uint64_t layoutFrom(const RandomState& state, int difficulty) {
    LevelScene level;
    mapGenerator::difficulty = difficulty;
    Random::setState(state);
    level.gen->GenLayout();
    return level.gen->layoutHash();
}

// Gives each case level 2 and no pending restart, and clears both afterwards, since these statics
// would otherwise leak into other tests.
class Generation : public ::testing::Test {
protected:
    void SetUp() override {
        mapGenerator::difficulty = 2;
        mapGenerator::sameLevel = false;
    }
    void TearDown() override {
        mapGenerator::difficulty = 0;
        mapGenerator::sameLevel = false;
    }
};

TEST_F(Generation, TheHookGeneratesOnceFromTheFrameState) {
    LevelScene level;
    level.gen->GenNewMap = true;
    Random::initState(77);
    // Taken before the frame because generating draws numbers; this is the state that prevSeed
    // must hold.
    const RandomState before = Random::state();
    runFrame(level.scene);

    EXPECT_EQ(mapGenerator::generator.get(), level.gen);
    EXPECT_EQ(mapGenerator::prevSeed, before);
    EXPECT_FALSE(level.gen->GenNewMap);
    const uint64_t hash = level.gen->layoutHash();
    EXPECT_EQ(hash, layoutFrom(before, 2));

    const RandomState after = Random::state();
    Random::value(); // the level's own draws while it is played
    const RandomState played = Random::state();
    runFrame(level.scene);
    EXPECT_EQ(mapGenerator::prevSeed, before) << "the state the level was made from is kept";
    // Makes sure the extra draw really moved the state; without that, the next check could not
    // tell an idle frame from one that restored the old state.
    EXPECT_NE(played, after);
    EXPECT_EQ(Random::state(), played) << "no generation without the flag";
    EXPECT_EQ(level.gen->layoutHash(), hash);
}

// The level being left runs on while the next one loads: it must neither use the
// request up nor let its own draws change the level that comes back.
TEST_F(Generation, ARestartBuildsTheSameLevelAgain) {
    uint64_t firstLayout = 0;
    {
        // The block ends this level before the second is built, so only the statics carry over.
        LevelScene first;
        first.gen->GenNewMap = true;
        Random::initState(8);
        runFrame(first.scene);
        firstLayout = first.gen->layoutHash();
        for (int i = 0; i < 50; ++i) Random::value(); // the level's own draws while it is played
        // GenNewMap is already false here, so the hook has nothing to generate and must not
        // consume the restart.
        mapGenerator::sameLevel = true;
        runFrame(first.scene);
        EXPECT_TRUE(mapGenerator::sameLevel) << "the level being left leaves the request alone";
        Random::value();
    }
    LevelScene second;
    second.gen->GenNewMap = true;
    runFrame(second.scene);
    EXPECT_FALSE(mapGenerator::sameLevel);
    // The random state has moved on by more than 50 draws, so equal hashes mean the second level
    // began from prevSeed and not from the current state.
    EXPECT_EQ(second.gen->layoutHash(), firstLayout);
}

TEST_F(Generation, NoGroundIsReportedAndRetriedAFewTimesOnly) {
    LevelScene level;
    // Far above the heights the noise yields, so no cell becomes ground.
    level.gen->border = 100.0f;
    level.gen->GenNewMap = true;
    Random::initState(1);
    LogCapture log;
    runFrame(level.scene);
    EXPECT_TRUE(level.gen->GenNewMap) << "the next frame tries again";
    EXPECT_EQ(log.count("no ground cell"), 1);
    EXPECT_EQ(log.count("border 100"), 1);

    // Starts at 1 because the frame above was already the first failure.
    for (int frame = 1; frame < mapGenerator::kMaxFailedGenerations; ++frame) runFrame(level.scene);
    EXPECT_FALSE(level.gen->GenNewMap);
    EXPECT_EQ(log.count("no ground cell"), mapGenerator::kMaxFailedGenerations);
    EXPECT_EQ(log.count("stops retrying"), 1);
    log.clear();
    runFrame(level.scene);
    EXPECT_EQ(log.errorCount(), 0);

    // A later request starts afresh, and generates once the data allows it.
    level.gen->border = 0.55f;
    level.gen->GenNewMap = true;
    runFrame(level.scene);
    EXPECT_FALSE(level.gen->GenNewMap);
    EXPECT_FALSE(level.gen->mainRegion.empty());
}

// A catalogue without rooms fails on every try alike: one line, no retries, and
// the generator says it gave up (the executable then ends with an error).
TEST_F(Generation, BrokenLevelDataStopsAtOnceWithOneMessage) {
    LevelScene level;
    level.gen->roomLib = &leveltest::addCatalogue(level.scene, "Empty rooms", {});
    level.gen->GenNewMap = true;
    Random::initState(1);
    LogCapture log;
    for (int frame = 0; frame < 5; ++frame) runFrame(level.scene);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(
        log.count("the level cannot be built: room catalogue \"Empty rooms\" (mapGenerator.roomLib) holds no rooms"),
        1);
    EXPECT_FALSE(level.gen->GenNewMap);
    EXPECT_TRUE(level.gen->generationFailed());
}

TEST_F(Generation, BadSceneDataIsReportedAndReplacedByDefaults) {
    const struct {
        const char* what;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*spoil)(mapGenerator&);
        const char* message;
    } cases[] = {
        {"minL 0", [](mapGenerator& g) { g.minL = 0; }, "minL must be at least 1"},
        {"negative minL", [](mapGenerator& g) { g.minL = -3; }, "minL must be at least 1"},
        {"maxL below 0", [](mapGenerator& g) { g.maxL = -4; }, "maxL = -4"},
        {"transitionMinFreeSpace 0", [](mapGenerator& g) { g.transitionMinFreeSpace = 0; },
         "transitionMinFreeSpace = 0"},
        {"biomes 0", [](mapGenerator& g) { g.biomes = 0; }, "biomes = 0"},
    };
    LevelScene reference;
    Random::initState(4);
    reference.gen->GenLayout();
    // The reference has to be valid itself, or matching its hash would prove little.
    ASSERT_EQ(leveltest::layoutProblems(*reference.gen, 2), "");
    const uint64_t sound = reference.gen->layoutHash();
    for (const auto& c : cases) {
        LevelScene level;
        c.spoil(*level.gen);
        Random::initState(4);
        LogCapture log;
        level.gen->GenLayout();
        EXPECT_EQ(log.count(c.message), 1) << c.what;
        // Holds only while LevelScene leaves these fields at the values that GenLayout falls back
        // to. The seed is the same, so a different hash can only come from the settings.
        EXPECT_EQ(level.gen->layoutHash(), sound) << c.what << ": the defaults are used";
    }
}

TEST_F(Generation, MissingTemplatesAndNegativeLevelsFailClearly) {
    {
        LevelScene level(false);
        level.gen->monster.clear();
        // Caught by hand instead of with EXPECT_THROW, because the text of the error is checked
        // too.
        try {
            level.gen->GenLayout();
            ADD_FAILURE() << "generation without monster templates succeeded";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find("monster template"), std::string::npos);
        }
    }
    LevelScene level(false);
    mapGenerator::difficulty = -3;
    LogCapture log;
    level.gen->GenLayout();
    EXPECT_EQ(log.count("difficulty -3"), 1);
    // A negative level gets the map size of level 0.
    EXPECT_EQ(level.gen->mapSize, 10);
}

TEST_F(Generation, ANewGenerationRemovesTheOldDoorsAndRooms) {
    LevelScene level;
    Random::initState(21);
    level.gen->GenLayout();
    level.scene.flushDestroys();
    // A Ref turns null when its object is destroyed, which is how the last check sees that the
    // room is gone.
    const Ref<SceneObject> room = &level.scene.create("Room");
    level.gen->startCell->connectedRoom = room;
    const size_t withOneLevel = level.scene.objectCount();

    level.gen->GenLayout();
    // Destroyed objects stay counted until this flush.
    level.scene.flushDestroys();
    size_t links = 0;
    // A link is recorded in both of its cells, so the sum is twice the number of doors. That
    // equals the objects they add, a door and a leaf: 12 doors give 24 connections and 24 objects.
    // Gate cells are added separately because mainRegion no longer holds them.
    for (const auto* c : level.gen->mainRegion) links += c->connections.size();
    for (const auto* c : level.gen->gateList) links += c->connections.size();
    // The templates, the map and the three room catalogues, then a door and its
    // leaf per link.
    EXPECT_EQ(level.scene.objectCount(), 10 + links);
    // Ten fixed objects and the room make 11; more than that proves the first level had doors to
    // remove.
    EXPECT_GT(withOneLevel, 10u + 1u);
    EXPECT_FALSE(room) << "the old room is gone";
}

// Records every field a behaviour declares, with its value, as text.
class FieldDump final : public FieldVisitor {
public:
    std::ostringstream text;
    void visit(const char* name, bool& v) override { text << name << '=' << v << ';'; }
    void visit(const char* name, int32_t& v) override { text << name << '=' << v << ';'; }
    void visit(const char* name, float& v) override { text << name << '=' << v << ';'; }
    void visit(const char* name, std::string& v) override { text << name << '=' << v << ';'; }
    // Vectors and quaternions are written by name only, so equal dumps say nothing about their
    // values.
    void visit(const char* name, Vec2&) override { text << name << ';'; }
    void visit(const char* name, Vec3&) override { text << name << ';'; }
    void visit(const char* name, Vec4&) override { text << name << ';'; }
    void visit(const char* name, Quat&) override { text << name << ';'; }
    // Written as an index without following the reference, so an empty one can be dumped as well.
    void visitRef(const char* name, RefBase& ref, const RefType&) override {
        text << name << "=#" << ref.index() << ';';
    }
    void visitAsset(const char* name, AssetRefBase& a) override { text << name << '=' << a.path() << ';'; }
    void visitArray(const char* name, ArrayField& array) override {
        text << name << "=[";
        // Elements come back through this same visitor, so nested arrays and records are written
        // in full.
        for (size_t i = 0; i < array.size(); ++i) array.visitElement(i, *this);
        text << "];";
    }
    void visitRecord(const char* name, RecordField& record) override {
        text << name << "={";
        record.visitFields(*this);
        text << "};";
    }
};

// Takes the behaviour by mutable reference because the visitor receives its fields that way.
template <class T>
std::string dump(T& behaviour) {
    FieldDump d;
    behaviour.visitFields(d);
    return d.text.str();
}

TEST_F(Generation, CopiesTakeTheConfigurationButNoLevel) {
    LevelScene level;
    mapGenerator& gen = *level.gen;
    // Distinct settings, so a field that is not copied shows up as a difference in the dump.
    gen.transitionMinFreeSpace = 3;
    gen.cellSize = 12.0f;
    gen.perlinCoef = 2.5f;
    gen.biomes = 4;
    gen.border = 0.6f;
    gen.otstup = 0.1f;
    gen.dobavka = 0.4f;
    gen.minL = 2;
    gen.maxL = 5;
    gen.GenNewMap = true;
    gen.player = level.monsterTemplates[0];
    Random::initState(3);
    // Gives the source a grid, a main region and a start cell, which the copy must come out
    // without.
    gen.GenLayout();

    mapGenerator copy;
    copyFields(gen, copy);
    EXPECT_EQ(dump(copy), dump(gen));
    EXPECT_TRUE(copy.space.empty());
    EXPECT_TRUE(copy.mainRegion.empty());
    EXPECT_EQ(copy.startCell, nullptr);
    EXPECT_EQ(copy.posX, -1);

    AutomaticDoorScr& door = *gen.startCell->doors.at(0);
    door.entities = 2;
    door.open = true;
    door.firstMovingOut = true;
    AutomaticDoorScr doorCopy;
    copyFields(door, doorCopy);
    // The dumps agree although entities is 2 in one and 0 in the other, so this run-time state is
    // not among the visited fields.
    EXPECT_EQ(dump(doorCopy), dump(door));
    EXPECT_EQ(doorCopy.entities, 0);
    EXPECT_FALSE(doorCopy.open);
}

} // namespace
} // namespace deeper
