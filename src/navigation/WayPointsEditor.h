#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace deeper {

class WayPoints;

// The tool that draws a room's waypoint graph, on every object that carries a
// WayPoints. The author picks two point markers (point1, point2) and sets
// `connect` or `disconnect`; the next update links or unlinks the two points in
// both directions, registering a new marker as a point (named "Point <index>")
// and writing the connection strings in the graph's own format. `drawConnections`
// draws every link (green) and every door point with the side it faces (red) as
// debug lines; `drawEveryGraph` (the game's --draw-waypoints) does so for every
// room that is shown. The door declarations are written by hand.
class WayPointsEditor final : public Behaviour {
public:
    const char* typeName() const override { return "WayPointsEditor"; }
    void visitFields(FieldVisitor& v) override;
    void awake() override;
    void update() override;

    // The index of marker p among the graph's markers. A marker that is not there
    // is -1 with dontAdd, else appended (with an empty connection string).
    int32_t checkPointInData(Transform& p, bool dontAdd);
    void DrawConnections() const;

    // Author's fields.
    bool drawConnections = false;
    Ref<Transform> point1;
    Ref<Transform> point2;
    bool connect = false;
    bool disconnect = false;

    Ref<WayPoints> points; // the graph on the same object

    // Draw the graph of every shown room (./play --draw-waypoints).
    static inline bool drawEveryGraph = false;

private:
    // False when the request was refused and the rest of the update must not run.
    bool linkRequest();
    bool unlinkRequest();
    bool chosenPairIsValid(bool& request);
    void addLink(int32_t from, int32_t to, Transform& marker);
    void removeLink(int32_t from, int32_t to);
};

} // namespace deeper
