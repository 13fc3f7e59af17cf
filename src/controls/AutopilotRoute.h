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
    explicit AutopilotRoute(const AutopilotMap& map);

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

private:
    struct Node {
        Vec3 pos{0.0f};
        const AutopilotMap::cell* room = nullptr;
        int side = -1; // for a door point: the world direction it leads to
        std::vector<int> links;
    };

    int nearest(const AutopilotMap::Place& place, Vec3 position) const;
    void addRoom(const AutopilotMap::cell& c);
    void linkDoors(const AutopilotMap::cell& c);
    void link(int a, int b);

    const AutopilotMap& map_;
    std::vector<Node> nodes_;
    std::vector<int> firstNode_; // per room in roomsField order: its first node, -1 without a graph
    std::vector<std::vector<int>> doorNodes_; // per room: node of door point k
};

} // namespace deeper
