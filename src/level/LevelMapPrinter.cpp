/*
 * Draws a laid-out level as a text map or as JSON, without building any rooms. The seed and level
 * go in at printLevelMap, which reads the layout numbers out of the level scene's generator, runs
 * layOutLevel on a random source of its own and hands the result to one of two writers. Both
 * writers take the finished layout together with a LevelMapInfo holding what the layout does not
 * keep, such as the seed and the captured log lines. The helpers in the unnamed namespace turn
 * cells, doors, groups and JSON values into characters on the given stream.
 */
#include "level/LevelMapPrinter.h"

#include "level/LevelComponents.h"
#include "level/mapGenerator.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/Process.h"
#include "platform/data/Assets.h"
#include "platform/data/JsonFieldReader.h"
#include "platform/data/JsonFile.h"
#include "platform/data/TextAsset.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace deeper {
namespace {

using cell = LevelLayout::cell;
using isolatedGroup = LevelLayout::isolatedGroup;

// Column limit for wrapping the group entries of the text map; no other line is wrapped to it.
constexpr size_t kTextWidth = 100;
constexpr const char* kReset = "\x1b[0m";
constexpr const char* kEmptyColour = "\x1b[90m";
constexpr const char* kDoorColour = "\x1b[37m";
constexpr const char* kGateColour = "\x1b[1;97;41m";
constexpr const char* kStartColour = "\x1b[1;30;103m";
// Indexed by (biome - 1) modulo the array size, so with seven entries biome 8 gets the colour of
// biome 1 again.
constexpr const char* kBiomeColours[] = {"\x1b[1;36m", "\x1b[1;32m", "\x1b[1;33m", "\x1b[1;35m",
                                         "\x1b[1;34m", "\x1b[1;31m", "\x1b[1;37m"};

// The zero-padded width makes the text 18 characters for every value, and the cast matches the
// %llx format on platforms where uint64_t is a different type.
std::string hex64(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof(text), "0x%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Formatted with snprintf: GCC 12 warns falsely about chains of string + at -O3.
std::string coords(const cell* c, const char* separator = ", ") {
    char text[48];
    std::snprintf(text, sizeof(text), "(%d%s%d)", c->X, separator, c->Y);
    return text;
}

// A gate that is also the start shows as the start; the summary says it is a gate.
char glyphOf(const cell& c, const LevelLayout& gen) {
    if (&c == gen.startCell) return '@';
    if (c.freeNum == -2) return 'G';
    if (c.biomID <= 0) return '.';
    // Each biome takes a single column: 1 to 9 print as digits, 10 as 'a', 35 as 'z', and 36
    // starts over at 'a'.
    if (c.biomID <= 9) return static_cast<char>('0' + c.biomID);
    return static_cast<char>('a' + (c.biomID - 10) % 26);
}

// Tests in the same order as glyphOf, so a cell's colour and glyph agree. The biomID test must
// come before the palette lookup: an id of 0 would give -1, which turns into a huge size_t.
const char* colourOf(const cell& c, const LevelLayout& gen) {
    if (&c == gen.startCell) return kStartColour;
    if (c.freeNum == -2) return kGateColour;
    if (c.biomID <= 0) return kEmptyColour;
    return kBiomeColours[static_cast<size_t>(c.biomID - 1) % std::size(kBiomeColours)];
}

void writeCell(const cell& c, const LevelLayout& gen, bool colour, std::ostream& out) {
    const char glyph = glyphOf(c, gen);
    if (colour) out << colourOf(c, gen);
    // The middle dot takes more than one byte in UTF-8 and does not fit the char that glyphOf
    // returns, so '.' stands in for it until here.
    if (glyph == '.') {
        out << "\u00b7";
    } else {
        out << glyph;
    }
    // Resetting after each cell keeps its colour from running into the door column or the next
    // row.
    if (colour) out << kReset;
}

void writeDoor(bool connected, const char* glyph, bool colour, std::ostream& out) {
    if (!connected) {
        // A missing door still takes up its column, otherwise the cells after it would shift left.
        out << ' ';
        return;
    }
    if (colour) out << kDoorColour;
    out << glyph;
    if (colour) out << kReset;
}

// The gates a group borders, in the order the group met them.
std::vector<const cell*> borderOf(const isolatedGroup& group) {
    // buildGroups keeps its border list local, so it is worked out again here. Scanning the
    // members in discovery order, and each one's connections in stored order, repeats that walk
    // and gives the same sequence; the find keeps a gate that touches several members from being
    // listed twice.
    std::vector<const cell*> border;
    for (const cell* member : group.cellsContains) {
        for (const cell* n : member->connections) {
            if (n->freeNum == -2 && std::find(border.begin(), border.end(), n) == border.end()) border.push_back(n);
        }
    }
    return border;
}

std::string pad(int value, size_t width) {
    std::string text = std::to_string(value);
    // The comparison guards the unsigned subtraction: a value wider than width is printed whole.
    // For example, 7 in width 3 gets two spaces, and 1234 gets none.
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

void writeGrid(const LevelLayout& gen, bool colour, std::ostream& out) {
    const int n = static_cast<int>(gen.space.size());
    // As wide as the row label, which is three padded digits and a space, so the X labels and the
    // vertical doors line up with the cells.
    const std::string margin(4, ' ');
    // X labels every five cells, at the cells' columns.
    std::string labels;
    for (int x = 0; x < n; x += 5) {
        const std::string text = std::to_string(x);
        // A cell and the door column after it take two characters, so cell x starts at column 2 *
        // x: the label 5 goes to column 10. Labels are ten columns apart, so the resize pads and
        // does not cut the previous label.
        labels.resize(2 * static_cast<size_t>(x), ' ');
        labels += text;
    }
    out << margin << labels << "  X\n";
    for (int y = 0; y < n; ++y) {
        out << pad(y, 3) << ' ';
        for (int x = 0; x < n; ++x) {
            const cell& c = *gen.cellAt(x, y);
            writeCell(c, gen, colour, out);
            if (x + 1 < n) writeDoor(c.CheckConnection(gen.cellAt(x + 1, y)), "\u2500", colour, out);
        }
        out << '\n';
        // The last row has no row below it, and the loop after this asks for cells at y + 1.
        if (y + 1 == n) break;
        out << margin;
        for (int x = 0; x < n; ++x) {
            writeDoor(gen.cellAt(x, y)->CheckConnection(gen.cellAt(x, y + 1)), "\u2502", colour, out);
            // Fills the column that lies under a horizontal door, so the next vertical door falls
            // under its own cell.
            if (x + 1 < n) out << ' ';
        }
        out << '\n';
    }
    out << "  Y\n";
}

// Until the rooms are placed, the gate cells are kept apart from the main region.
size_t roomCount(const LevelLayout& gen, const LevelMapInfo& info) {
    // selectGates erases each gate from mainRegion as it adds it to gateList, so the sum counts no
    // room twice.
    return info.placedRooms == 0 ? gen.mainRegion.size() + gen.gateList.size() : info.placedRooms;
}

nlohmann::json readJsonFile(const std::string& path) {
    return JsonFile::parseObject(TextAsset::loadAsset(Assets::resolve(path))->text(), path);
}

// The object at a path of names ("Map", "Map/Generator") among a scene file's objects.
const nlohmann::json& objectAt(const nlohmann::json& scene, const std::string& path, const std::string& file) {
    // The first name is looked up in the scene's "objects", later ones in the "children" of the
    // object just found. The result points into scene, which must outlive it.
    const nlohmann::json* list = scene.is_object() && scene.contains("objects") ? &scene["objects"] : nullptr;
    const nlohmann::json* found = nullptr;
    size_t begin = 0;
    // With <= the loop runs at least once even for an empty path, so found is set before it is
    // dereferenced at the end. For "Map/Generator" begin goes 0, 4, 14 and stops, as 14 is past
    // the size of 13.
    while (begin <= path.size()) {
        // On the last name find returns npos; the min turns that into the end of the path.
        const size_t slash = std::min(path.find('/', begin), path.size());
        const std::string name = path.substr(begin, slash - begin);
        found = nullptr;
        if (list && list->is_array()) {
            for (const auto& object : *list) {
                if (object.is_object() && object.value("name", std::string()) == name) {
                    found = &object;
                    // Among siblings of the same name the first one wins.
                    break;
                }
            }
        }
        if (!found) throw DataError(file + ": no object \"" + path + "\"");
        // An object without children leaves list null, so a further name in the path ends in the
        // DataError above.
        list = found->contains("children") ? &(*found)["children"] : nullptr;
        begin = slash + 1;
    }
    return *found;
}

void writeJsonCell(const cell* c, std::ostream& out) {
    if (!c) {
        out << "null";
        return;
    }
    out << '[' << c->X << ',' << c->Y << ']';
}

void writeJsonFloat(float value, std::ostream& out) {
    // JSON has no notation for infinity or NaN.
    if (!std::isfinite(value)) {
        out << "null";
        return;
    }
    char text[32];
    // Gives the shortest text that reads back as the same float, whatever the locale: 0.2f comes
    // out as 0.2. That fits easily in 32 characters, so the error code is ignored.
    auto [end, ec] = std::to_chars(text, text + sizeof(text), value);
    (void)ec;
    out.write(text, end - text);
}

void writeJsonString(const std::string& text, std::ostream& out) {
    out << '"';
    for (const char ch : text) {
        // Where char is signed, bytes of 0x80 and above are negative and would pass for control
        // characters; as unsigned they go through unchanged, which keeps UTF-8 text intact.
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out << '\\' << ch;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", byte);
            out << escaped;
        } else {
            out << ch;
        }
    }
    out << '"';
}

// Puts the commas between items and leaves the form of an item to write, which must send it to the
// same stream. An empty list gives [].
template <class List, class Write>
void writeJsonList(const List& list, std::ostream& out, Write write) {
    out << '[';
    bool first = true;
    for (const auto& item : list) {
        if (!first) out << ',';
        first = false;
        write(item);
    }
    out << ']';
}

} // namespace

// Follows level/map.json to the scene file and the generator object inside it, so the printed map
// uses the numbers set in the scene. Throws DataError when the names, the object or its
// mapGenerator fields are not found.
LayoutSettings levelLayoutSettings(int level) {
    const std::string path = "level/map.json";
    const nlohmann::json map = readJsonFile(path);
    std::vector<PendingRef> unbound;
    std::string scenePath;
    std::string objectPath;
    JsonFieldReader where(map, path, unbound);
    where.visit("levelScene", scenePath);
    where.visit("generator", objectPath);
    where.finish();
    if (scenePath.empty() || objectPath.empty()) {
        throw DataError(path + ": names the level scene (\"levelScene\") and its generator object (\"generator\")");
    }

    // The generator's fields read as the scene reads them, into a generator that
    // belongs to no scene: its references stay unbound, only their count matters.
    const nlohmann::json scene = readJsonFile(scenePath);
    const nlohmann::json& object = objectAt(scene, objectPath, scenePath);
    const nlohmann::json* fields = nullptr;
    if (object.contains("components") && object["components"].is_array()) {
        for (const auto& c : object["components"]) {
            if (c.is_object() && c.value("type", std::string()) == "mapGenerator" && c.contains("fields")) {
                // There is no break, so with several mapGenerator components the last one that has
                // fields is used. The pointer refers into scene, which stays alive until the
                // reader is done.
                fields = &c["fields"];
            }
        }
    }
    if (!fields) throw DataError(scenePath + ": \"" + objectPath + "\" has no mapGenerator with fields");
    mapGenerator gen;
    JsonFieldReader reader(*fields, scenePath + ": " + objectPath + " (mapGenerator).fields", unbound);
    gen.visitFields(reader);
    reader.finish();
    LayoutSettings settings = gen.layoutSettings();
    // Set last, so the caller's level replaces the one layoutSettings returned.
    settings.level = level;
    return settings;
}

void writeLevelMapText(const LevelLayout& gen, const LevelMapInfo& info, bool colour, std::ostream& out) {
    const size_t n = gen.space.size();
    out << "Level " << info.level << " from seed " << info.seed << ": " << n << " x " << n << " grid, "
        << roomCount(gen, info) << " rooms, " << gen.gateList.size() << " gates, " << gen.groupList.size()
        << " groups, " << gen.monsterPicks.size() << " monsters\n\n";
    writeGrid(gen, colour, out);

    // The max keeps the range from reading 1-0 when no biome count is given.
    out << "\nLegend: 1-" << std::max(info.biomes, 1) << " room of that biome   G gate room   @ start room   "
        << "\u2500 \u2502 door   \u00b7 no room\n"
        << "        X grows to the right and Y downwards, as on the minimap\n\n";
    if (gen.startCell) {
        out << "Start " << coords(gen.startCell) << (gen.startCell->freeNum == -2 ? ", a gate room" : "")
            << "; the deepest room is " << gen.greatestDistance << " doors from it\n";
    }
    if (!gen.gateList.empty()) {
        out << "Gates in the order chosen:";
        for (const cell* g : gen.gateList) out << ' ' << coords(g);
        out << '\n';
    }
    if (!gen.groupList.empty()) {
        out << "Groups in the order built, as #index rooms/bordering gates:\n";
        size_t column = 0;
        for (size_t i = 0; i < gen.groupList.size(); ++i) {
            const isolatedGroup& group = *gen.groupList[i];
            char head[48];
            // Two size_t values of up to 20 digits each, with the punctuation and the terminator,
            // fit in 48 characters.
            std::snprintf(head, sizeof(head), "#%zu %zu/", i, group.cellsContains.size());
            std::string entry = head;
            for (const cell* g : borderOf(group)) entry += coords(g, ",");
            // Each entry is preceded by two spaces: at column 90 an entry of 9 characters would
            // end at 101 and moves to a new line. Requiring column > 0 lets an entry longer than
            // the limit stand on its own line without a blank one before it.
            if (column > 0 && column + entry.size() + 2 > kTextWidth) {
                out << '\n';
                column = 0;
            }
            out << "  " << entry;
            column += entry.size() + 2;
        }
        out << '\n';
    }
    out << "Monster templates:";
    for (int pick : gen.monsterPicks) out << ' ' << pick;
    out << "\nLayout hash " << hex64(gen.layoutHash()) << "; random state after layout " << info.stateAfter.x << ' '
        << info.stateAfter.y << ' ' << info.stateAfter.z << ' ' << info.stateAfter.w << '\n';
    for (const std::string& line : info.log) out << "Logged: " << line << '\n';
}

void writeLevelMapJson(const LevelLayout& gen, const LevelMapInfo& info, std::ostream& out) {
    // Lets a cell name its group by the group's position in the "groups" array written further
    // down.
    std::map<const isolatedGroup*, size_t> groupIndex;
    for (size_t i = 0; i < gen.groupList.size(); ++i) groupIndex[gen.groupList[i].get()] = i;
    const size_t n = gen.space.size();

    out << "{\"seed\":" << info.seed << ",\"level\":" << info.level << ",\"mapSize\":" << n << ",\"cells\":[";
    // Rows form the outer loop although the grid is indexed [x][y], so cell (x, y) is element y *
    // n + x of "cells".
    for (size_t y = 0; y < n; ++y) {
        for (size_t x = 0; x < n; ++x) {
            const cell& c = *gen.space[x][y];
            // The sum is 0 only for the first cell, the one that takes no comma before it.
            if (x + y > 0) out << ',';
            out << "\n{\"x\":" << c.X << ",\"y\":" << c.Y << ",\"biome\":" << c.biomID << ",\"dist\":" << c.dist
                << ",\"freeNum\":" << c.freeNum << ",\"heigth\":";
            writeJsonFloat(c.heigth, out);
            out << ",\"group\":";
            if (c.spaceGroup) {
                // at throws if the group is not in gen.groupList, so a cell's spaceGroup must
                // belong to this same layout. buildGroups sets it on group members and not on
                // gates.
                out << groupIndex.at(c.spaceGroup);
            } else {
                out << "null";
            }
            out << ",\"connections\":";
            writeJsonList(c.connections, out, [&](const cell* to) { writeJsonCell(to, out); });
            out << '}';
        }
    }
    out << "],\n\"gates\":";
    writeJsonList(gen.gateList, out, [&](const cell* g) { writeJsonCell(g, out); });
    out << ",\n\"groups\":[";
    for (size_t i = 0; i < gen.groupList.size(); ++i) {
        if (i > 0) out << ',';
        out << "\n{\"members\":";
        writeJsonList(gen.groupList[i]->cellsContains, out, [&](const cell* c) { writeJsonCell(c, out); });
        out << ",\"gates\":";
        writeJsonList(borderOf(*gen.groupList[i]), out, [&](const cell* g) { writeJsonCell(g, out); });
        out << '}';
    }
    out << "],\n\"start\":";
    writeJsonCell(gen.startCell, out);
    out << ",\"greatestDistance\":" << gen.greatestDistance << ",\"monsters\":";
    writeJsonList(gen.monsterPicks, out, [&](int pick) { out << pick; });
    // The hash is written as a string because many JSON readers hold numbers as doubles, which
    // cannot represent every 64-bit value.
    out << ",\"random\":[" << info.stateAfter.x << ',' << info.stateAfter.y << ',' << info.stateAfter.z << ','
        << info.stateAfter.w << "],\"hash\":\"" << hex64(gen.layoutHash()) << "\",\"log\":";
    writeJsonList(info.log, out, [&](const std::string& line) { writeJsonString(line, out); });
    out << "}\n";
}

int printLevelMap(uint32_t seed, int level, bool json, std::ostream& out, std::ostream& err) {
    // Compares the stream's address, so only std::cout itself can get colour, and only for text on
    // a colour terminal; a file or string stream gets plain output.
    const bool colour = !json && &out == &std::cout && outputIsColourTerminal();
    return printLevelMap(seed, level, json, colour, out, err);
}

int printLevelMap(uint32_t seed, int level, bool json, bool colour, std::ostream& out, std::ostream& err) {
    if (level < 0) {
        err << "--level must be 0 or more (0 is the first level), not " << level << '\n';
        return 1;
    }
    // Created before the settings are read, so that lines logged from then on can be copied into
    // info.log.
    LogCapture capture;
    try {
        const LayoutSettings settings = levelLayoutSettings(level);
        // A source of its own, passed in place of layOutLevel's default shared one, so the same
        // seed and settings give the same layout whatever was drawn elsewhere.
        RandomSource random(seed);
        const LevelLayout gen = layOutLevel(settings, random);

        LevelMapInfo info;
        info.seed = seed;
        info.level = level;
        info.biomes = settings.biomes;
        info.stateAfter = gen.stateAfterLayout;
        // Copied once the layout is finished, so the lines it logged are included.
        for (const LogLine& line : capture.lines()) info.log.push_back(line.text);
        if (json) {
            writeLevelMapJson(gen, info, out);
        } else {
            writeLevelMapText(gen, info, colour, out);
        }
    } catch (const std::exception& e) {
        // Settings and layout are complete before either writer starts, so an exception from those
        // steps comes before any map output; one thrown while writing can leave a partial map in
        // out.
        err << "could not lay out level " << level << " from seed " << seed << ": " << e.what() << '\n';
        return 1;
    }
    return 0;
}

} // namespace deeper
