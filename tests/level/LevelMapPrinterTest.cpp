/*
 * Checks the output of printLevelMap against a layout that the fixture computes itself from the
 * same seed and level. The text test cuts the grid out of the printed map and counts its marks,
 * while the JSON test compares the fields cell by cell and group by group. The last test covers
 * failing input, where the result must be 1, the output empty and the message on the error stream.
 */
#include "LevelTestSupport.h"

#include "level/LevelMapPrinter.h"
#include "platform/data/Assets.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <regex>
#include <sstream>

namespace deeper {
namespace {

using cell = LevelLayout::cell;

constexpr uint32_t kSeed = 42;
constexpr int kLevel = 3;

class LevelMap : public ::testing::Test {
protected:
    // Runs before each test, so a data root changed by one test does not carry over to the next.
    // The random state is taken straight after the layout, to be compared with the one in the
    // JSON.
    void SetUp() override {
        Assets::setDataRoot(DEEPER_SOURCE_DIR "/data");
        RandomSource random(kSeed);
        layout = layOutLevel(levelLayoutSettings(kLevel), random);
        stateAfter = random.state();
    }

    std::string print(bool json, bool colour = false) {
        std::ostringstream out, err;
        // EXPECT is used because ASSERT returns without a value, which does not compile in a
        // function that returns a string.
        EXPECT_EQ(printLevelMap(kSeed, kLevel, json, colour, out, err), 0) << err.str();
        EXPECT_EQ(err.str(), "");
        return out.str();
    }

    LevelLayout layout;
    const LevelLayout* gen = &layout;
    RandomState stateAfter;
};

// Counts matches that do not overlap, so "aa" is found once in "aaa". The searched text must not
// be empty: the position would then never advance and the loop would not end.
size_t countOf(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
    return count;
}

TEST_F(LevelMap, TextShowsCellsDoorsGatesAndTheStart) {
    const std::string text = print(false);
    EXPECT_EQ(print(false), text) << "the same seed prints the same map";
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << "no colour unless asked";
    EXPECT_NE(text.find("Legend:"), std::string::npos);

    // The grid: a row of cells per Y with doors between, and door rows between them.
    std::istringstream lines(text);
    std::string line, grid;
    int cellRows = 0;
    const size_t n = gen->space.size();
    bool inGrid = false;
    // The grid starts after the line ending in "  X" and stops at the line "  Y". The flag is set
    // at the end of the pass, which keeps the header line itself out of the grid.
    while (std::getline(lines, line)) {
        if (line == "  Y") break;
        if (inGrid) {
            // A digit in the third column marks a row of cells; door rows have none there. Cutting
            // the first four characters keeps row numbers out of the digit count below. Grid lines
            // must have at least four characters, or substr throws.
            if (std::isdigit(static_cast<unsigned char>(line.at(2)))) ++cellRows;
            grid += line.substr(4) + "\n";
        }
        if (line.size() > 3 && line.compare(line.size() - 3, 3, "  X") == 0) inGrid = true;
    }
    EXPECT_EQ(cellRows, static_cast<int>(n));
    // Both ends of a link store it, hence the halving below: three cells in a chain hold 1 + 2 + 1
    // = 4 entries for 2 door marks.
    size_t links = 0;
    for (const cell* c : gen->mainRegion) links += c->connections.size();
    for (const cell* c : gen->gateList) links += c->connections.size();
    EXPECT_EQ(countOf(grid, "\u2500") + countOf(grid, "\u2502"), links / 2) << "one door mark per link";
    EXPECT_EQ(countOf(grid, "@"), 1u);
    // The start is drawn as @ even when it is a gate, so one G fewer is expected in that case.
    const bool startIsGate = gen->startCell->freeNum == -2;
    EXPECT_EQ(countOf(grid, "G"), gen->gateList.size() - (startIsGate ? 1 : 0));
    size_t rooms = 0;
    // Other rooms appear as a digit from 1 to 9. With 20 region cells, 4 gates and an ordinary
    // start, the grid holds 19 digits, 4 G and 1 @, which makes 24.
    for (char digit = '1'; digit <= '9'; ++digit) rooms += countOf(grid, std::string(1, digit));
    EXPECT_EQ(rooms + countOf(grid, "G") + 1, gen->mainRegion.size() + gen->gateList.size());

    const std::string coloured = print(false, true);
    EXPECT_NE(coloured.find("\x1b["), std::string::npos);
    // Strips escape sequences such as ESC[31m; what remains must equal the plain print byte for
    // byte.
    EXPECT_EQ(std::regex_replace(coloured, std::regex("\x1b\\[[0-9;]*m"), ""), text)
        << "colour changes nothing but the colour";
}

std::vector<int> xy(const cell* c) { return {c->X, c->Y}; }

TEST_F(LevelMap, JsonHoldsTheWholeLayout) {
    const nlohmann::json j = nlohmann::json::parse(print(true));
    const size_t n = gen->space.size();
    EXPECT_EQ(j["seed"], kSeed);
    EXPECT_EQ(j["level"], kLevel);
    // Sizes are asserted, not just expected, because the loop below indexes by them.
    ASSERT_EQ(j["mapSize"], n);
    ASSERT_EQ(j["cells"].size(), n * n);

    // The JSON names a group by its position in groupList, so the pointers are kept in that order
    // to look the index up.
    std::vector<const mapGenerator::isolatedGroup*> groups;
    for (const auto& g : gen->groupList) groups.push_back(g.get());
    for (size_t i = 0; i < n * n; ++i) {
        const auto& jc = j["cells"][i];
        // With a side of 16, entry 35 is x 35 % 16 = 3 and y 35 / 16 = 2.
        const cell& c = *gen->cellAt(static_cast<int>(i % n), static_cast<int>(i / n));
        ASSERT_EQ(jc["x"], c.X) << "row order: Y outer, X inner";
        ASSERT_EQ(jc["y"], c.Y);
        EXPECT_EQ(jc["biome"], c.biomID);
        EXPECT_EQ(jc["dist"], c.dist);
        EXPECT_EQ(jc["freeNum"], c.freeNum);
        EXPECT_EQ(jc["heigth"].get<float>(), c.heigth) << "heights survive the round trip exactly";
        if (c.spaceGroup) {
            EXPECT_EQ(jc["group"], std::find(groups.begin(), groups.end(), c.spaceGroup) - groups.begin());
        } else {
            EXPECT_TRUE(jc["group"].is_null());
        }
        // Compared as a list, so the order of the connections counts too.
        std::vector<std::vector<int>> connections;
        for (const cell* to : c.connections) connections.push_back(xy(to));
        EXPECT_EQ(jc["connections"], connections);
    }

    std::vector<std::vector<int>> gates;
    for (const cell* g : gen->gateList) gates.push_back(xy(g));
    EXPECT_EQ(j["gates"], gates);
    ASSERT_EQ(j["groups"].size(), gen->groupList.size());
    for (size_t i = 0; i < groups.size(); ++i) {
        std::vector<std::vector<int>> members;
        for (const cell* c : groups[i]->cellsContains) members.push_back(xy(c));
        EXPECT_EQ(j["groups"][i]["members"], members);
        EXPECT_EQ(j["groups"][i]["gates"].size(), groups[i]->gates.size());
        // Gates and groups refer to each other: a gate printed for a group must list that group
        // exactly once.
        for (const auto& g : j["groups"][i]["gates"]) {
            const cell& gate = *gen->cellAt(g[0], g[1]);
            EXPECT_EQ(std::count(gate.connectedGroups.begin(), gate.connectedGroups.end(), groups[i]), 1);
        }
    }
    EXPECT_EQ(j["start"], xy(gen->startCell));
    EXPECT_EQ(j["greatestDistance"], gen->greatestDistance);
    EXPECT_EQ(j["monsters"], gen->monsterPicks);
    // Compares all four state words, so a printer that drew more or fewer random numbers than the
    // layout would show up here.
    EXPECT_EQ(j["random"], (std::vector<uint32_t>{stateAfter.x, stateAfter.y, stateAfter.z, stateAfter.w}));
    char hash[24];
    // The hash is compared as text with leading zeros: "0x", 16 digits and the terminator take 19
    // of the 24 bytes.
    std::snprintf(hash, sizeof(hash), "0x%016llx", static_cast<unsigned long long>(gen->layoutHash()));
    EXPECT_EQ(j["hash"], hash);
    EXPECT_TRUE(j["log"].empty());
}

TEST_F(LevelMap, FailuresGoToTheErrorStream) {
    const struct {
        int level;
        const char* dataRoot;
        const char* message;
    } cases[] = {
        {-1, DEEPER_SOURCE_DIR "/data", "--level must be 0 or more"},
        {2, DEEPER_SOURCE_DIR "/no-such-folder", "level/map.json"},
    };
    for (const auto& c : cases) {
        Assets::setDataRoot(c.dataRoot);
        // Both formats must fail alike, so neither may write before the layout has succeeded.
        for (bool json : {false, true}) {
            std::ostringstream out, err;
            EXPECT_EQ(printLevelMap(kSeed, c.level, json, false, out, err), 1);
            EXPECT_EQ(out.str(), "") << "nothing half-printed";
            EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        }
    }
}

} // namespace
} // namespace deeper
