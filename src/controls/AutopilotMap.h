#pragma once

#include "level/mapGenerator.h"
#include "platform/math/MathTypes.h"

#include <string>
#include <vector>

namespace deeper {

class GateRoomScr;
class SceneObject;
class elevator;
class fuzeBox;
class throwable;

// What the autopilot knows of a level, read from the generator's grid the way
// the level solver reads it: which rooms join which, which gate rooms are still
// shut and which side of them is the nearest to open, where the loose fuses lie,
// which fuse boxes are empty, where the elevator stands. It only reads.
class AutopilotMap {
public:
    using cell = mapGenerator::cell;

    // A place in the level the autopilot can stand in: a room, or the vestibule
    // of one side of a shut gate room (world direction `side`), which only the
    // door of that side leads to.
    struct Place {
        const cell* room = nullptr;
        int side = -1; // -1: the whole room
        bool operator==(const Place&) const = default;
    };

    // One side of a shut gate room seen from the room in front of it.
    struct GateSide {
        const cell* gate = nullptr;
        int side = -1;               // world direction from the gate room to the room in front
        std::vector<fuzeBox*> empty; // boxes of the side still waiting for a fuse
    };

    explicit AutopilotMap(const mapGenerator& gen);

    const mapGenerator& generator() const { return gen_; }
    // The cell under a world position, or null outside the rooms.
    const cell* cellUnder(Vec3 position) const;
    // Where a position lies: a room, or a shut gate room's vestibule.
    Place placeOf(Vec3 position) const;
    // A gate room is open once any of its sides has opened its gates.
    bool isOpen(const cell& gate) const;
    static bool isGate(const cell& c) { return c.freeNum == -2; }
    // The template side of a gate room that faces world direction `side`.
    static int templateSide(const cell& gate, int side);
    // The world direction from a to b, two adjacent cells.
    static int directionTo(const cell& a, const cell& b) { return a.checkDirection(b); }

    // The rooms from one to another along the connections, both included, gates or
    // not (the rooms form a tree, so this is the one way there); empty when none.
    std::vector<const cell*> roomsBetween(const cell& from, const cell& to) const;
    // The first shut gate room on the way from a place to the elevator and the side
    // the way reaches it from; no gate when the way is open.
    GateSide nextGateOnTheWay(Vec3 from) const;

    // Fuses lying in the level, not fitted and not in the player's hand.
    std::vector<throwable*> looseFuses(const SceneObject* holder) const;
    // The sides of shut gate rooms that still have empty boxes.
    std::vector<GateSide> gateSides() const;
    // The elevator of the level, or null.
    elevator* exitElevator() const;

    // "room (3, 4)" for messages.
    static std::string describe(const cell* c);

private:
    const mapGenerator& gen_;
};

} // namespace deeper
