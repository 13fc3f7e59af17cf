#pragma once

#include "controls/AutopilotMap.h"
#include "platform/math/MathTypes.h"

#include <optional>
#include <vector>

namespace deeper {

// The waypoint graphs of every room joined into one graph of the level, as far
// as the player can walk it now: the links inside each room, and each door
// point to the door point facing it in the room behind. A shut gate room keeps
// only its door points, so the vestibule in front of each gate is reached
// through its own door and leads nowhere else. Routes are the shortest walks
// over it; ties go to the lower point, so a level always gives the same route.
class AutopilotRoute {
public:
    // With preferDark a stretch under a lamp counts as longer than it is, so the
    // walks keep to the dark where they have the choice (with monsters about).
    AutopilotRoute(const AutopilotMap& map, bool preferDark);

    static constexpr float kLampReach = 3.0f; // metres round a lamp that count as lit
    static constexpr float kLitWeight = 1.5f; // extra length per metre walked right under a lamp

    // Every shortest walk from one position: the cost of each point and the
    // point it is reached from.
    struct Walks {
        std::vector<float> cost;
        std::vector<int> prev;
    };
    Walks from(Vec3 position) const;
    // Whether the walks reach the place `to` lies in.
    bool reaches(const Walks& walks, Vec3 to) const;
    // The length of the walk to the point nearest `to` in its place; infinite when unreached.
    float length(const Walks& walks, Vec3 to) const;
    // The waypoints of the walk to the point nearest `to` in its place, start
    // included; none when unreached.
    std::optional<std::vector<Vec3>> path(const Walks& walks, Vec3 to) const;
    // A walk of at most `longest` metres that ends as far from `danger` as it can
    // and never passes within a few metres of it (nearer than the start, when the
    // start is that near); none when every way leads closer.
    std::optional<std::vector<Vec3>> escape(const Walks& walks, Vec3 from, Vec3 danger, float longest) const;

private:
    struct Node {
        Vec3 pos{0.0f};
        const AutopilotMap::cell* room = nullptr;
        int side = -1;    // for a door point: the world direction it leads to
        float lit = 0.0f; // 1 right under a working lamp, 0 beyond its reach
        std::vector<int> links;
    };

    int nearest(const AutopilotMap::Place& place, Vec3 position) const;
    std::vector<Vec3> pathTo(const Walks& walks, int node) const;
    void addRoom(const AutopilotMap::cell& c);
    void linkDoors(const AutopilotMap::cell& c);
    void link(int a, int b);
    float stepCost(const Node& a, const Node& b) const;

    const AutopilotMap& map_;
    bool preferDark_ = false;
    std::vector<Node> nodes_;
    std::vector<int> firstNode_;              // per room in roomsField order: its first node, -1 without a graph
    std::vector<std::vector<int>> doorNodes_; // per room: node of door point k
};

} // namespace deeper
