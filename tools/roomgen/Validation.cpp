/*
 * Gathers the problems of one room template, or of a whole catalogue, as lines of text. A failed
 * check adds its line and the checks go on, so one run can show several faults of the same room.
 * An empty list means that no check failed. Nothing is printed or changed here; the caller decides
 * what a problem leads to.
 */
#include "Validation.h"

#include <algorithm>

namespace roomgen {

std::vector<std::string> checkRoom(const RoomModel& room) {
    std::vector<std::string> out;
    auto fail = [&](const std::string& what) { out.push_back(room.name + ": " + what); };
    if (room.type < 0 || room.type > 4) fail("type " + std::to_string(room.type) + " is not 0..4");
    if (room.biome < 0 || room.biome > 4) fail("biome " + std::to_string(room.biome) + " is not 0..4");
    // Written as a negation so that NaN, which compares false with everything, is reported as well
    // as zero and negative values.
    if (!(room.chance > 0.0f)) fail("chance must be above 0");
    if (room.exits != exitsOfType(room.type)) fail("its exits do not match type " + std::to_string(room.type));

    // Door points: one per exit, none elsewhere.
    std::vector<int> seen;
    // Each door is put through all three tests, and its direction is noted in `seen` even when one
    // fails. The next loop then reports only the exits that no door point faces. With exits {0, 1}
    // and doors facing 0 and 0, the result is one duplicate and one missing door for exit 1.
    for (const auto& [point, dir] : room.graph.doors()) {
        if (point < 0 || static_cast<size_t>(point) >= room.graph.size())
            fail("door point " + std::to_string(point) + " is not a point of the graph");
        if (std::find(room.exits.begin(), room.exits.end(), dir) == room.exits.end())
            fail("a door point faces direction " + std::to_string(dir) + ", which is not an exit");
        if (std::find(seen.begin(), seen.end(), dir) != seen.end())
            fail("two door points face direction " + std::to_string(dir));
        seen.push_back(dir);
    }
    for (int exit : room.exits) {
        if (std::find(seen.begin(), seen.end(), exit) == seen.end())
            fail("the exit towards " + std::to_string(exit) + " has no door point");
    }
    for (size_t i = 0; i < room.graph.size(); ++i) {
        if (room.graph.links(static_cast<int>(i)).empty()) fail("point " + std::to_string(i) + " has no link");
    }
    for (int p : room.graph.pointsMissingADoor()) fail("point " + std::to_string(p) + " cannot reach every door point");

    // Storages.
    if (room.kind != RoomKind::Gate && room.storages.empty()) fail("has no storage");
    for (const StorageRecord& s : room.storages) {
        // Ids and spawn points are counted separately in the record, so the two numbers have to be
        // compared here.
        if (s.ids.size() != s.points)
            fail(s.path + " has " + std::to_string(s.points) + " spawn points but " + std::to_string(s.ids.size()) +
                 " ids");
        if (s.points == 0) fail(s.path + " has no spawn point");
        if (s.items == 0) fail(s.path + " has spawn points but no item to put there");
    }
    if (room.spawnPositions == 0) fail("has no spawn position");
    if (room.lamps == 0) fail("has no lamp");
    if (room.kind == RoomKind::Elevator && !room.hasElevator) fail("is an elevator room without an elevator");

    if (room.kind == RoomKind::Gate) {
        if (room.type != 3 && room.type != 4) fail("gate rooms are of type 3 or 4");
        for (int k = 0; k < 4; ++k) {
            // The index k is both the place in gateSides and the direction looked up in exits, so
            // the array must follow the numbering of the sides, 0 to 3.
            const GateSide& side = room.gateSides[static_cast<size_t>(k)];
            const std::string name = "side " + std::to_string(k);
            const bool exit = std::find(room.exits.begin(), room.exits.end(), k) != room.exits.end();
            if (side.itemIds.size() != side.items)
                fail(name + " has " + std::to_string(side.items) + " items but " + std::to_string(side.itemIds.size()) +
                     " ids");
            // Spare fuse boxes pass: 2 items with 3 controllers are accepted, 3 items with 2 are
            // not.
            if (side.controllers < side.items) fail(name + " has fewer fuse boxes than fuses");
            if (exit && side.items == 0) fail(name + " is an exit without fuses to open it");
            if (exit && side.gates == 0) fail(name + " is an exit without a gate");
            if (!exit && (side.items != 0 || side.controllers != 0))
                fail(name + " has no exit but fuses or fuse boxes");
        }
        // A player spawned here must stand where a doorway is open to them.
        for (int d : room.spawnSides) {
            // Compares directions only; the count below also requires spawnSides to hold one entry
            // for each spawn position.
            if (std::find(room.exits.begin(), room.exits.end(), d) == room.exits.end())
                fail("a spawn position stands behind side " + std::to_string(d) + ", which has no exit");
        }
        if (room.spawnSides.size() != room.spawnPositions) fail("a spawn position stands behind a gate");
    }
    return out;
}

std::vector<std::string> checkCatalogue(const std::string& name, const std::vector<RoomModel>& rooms,
                                        const std::vector<int>& types, int biomes) {
    std::vector<std::string> out;
    for (int t : types) {
        for (int b = 0; b < biomes; ++b) {
            // Chances are summed for each pair of type and biome, so a template with chance 0
            // passes here if another of its pair has 0.5. A pair without templates stays at 0 and
            // is reported.
            float total = 0.0f;
            for (const RoomModel& r : rooms)
                if (r.type == t && r.biome == b) total += r.chance;
            if (!(total > 0.0f))
                out.push_back(name + ": no template of type " + std::to_string(t) + " for biome " + std::to_string(b));
        }
    }
    return out;
}

} // namespace roomgen
