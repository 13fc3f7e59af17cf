#pragma once

#include <string>
#include <vector>

namespace deeper {

class mapGenerator;

// Proves that a generated level can be finished: starting in the start cell, the
// player collects every fuse lying in the rooms it can reach, fits fuses into the
// boxes of the gate sides it reaches (cheapest side first), passes every gate room
// whose gates opened, and must reach the elevator's cell. A gate room opens for a
// side once every controller of that side is activated (fitted, or counted as
// fitted at generation); the game's gate rooms list every gate of the room under
// each side, so the player then passes to all its sides. A player spawned in a
// gate room stands in the vestibule of the side its spawn point lies towards, and
// walks out of it into the room behind that side. The fuses are spent greedily, so a
// level this finds unsolvable might still be finished by a cleverer order; a
// solvable verdict is a proof. Reads the level and changes nothing.
class LevelSolver {
public:
    struct Result {
        bool solvable = false;
        int roomsReached = 0;
        int gatesOpened = 0;
        int fusesFound = 0;
        int fusesUsed = 0;
        std::string stuck; // why the elevator was not reached
    };

    static Result solve(const mapGenerator& gen);
};

} // namespace deeper
