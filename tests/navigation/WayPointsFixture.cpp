/*
 * Builds the rooms the navigation tests work on, parenting the markers to the room so that they
 * follow when it moves or turns.
 */
#include "WayPointsFixture.h"

namespace deeper::testing {

WayPoints& makeRoom(Scene& scene, const std::string& name, const std::vector<Vec3>& markers,
                    const std::vector<std::string>& connections, std::optional<std::string> doors) {
    SceneObject& room = scene.create(name);
    auto& graph = room.addComponent<WayPoints>();
    for (size_t i = 0; i < markers.size(); ++i) {
        SceneObject& marker = scene.create("Point " + std::to_string(i), &room);
        marker.transform().setLocalPosition(markers[i]);
        graph.pointsPos.emplace_back(&marker.transform());
    }
    // The text is stored unchecked, so tests can pass malformed strings or too few of them and see
    // how initializeConnections reacts.
    graph.pointsConnections = connections;
    graph.connectingPointsInfo = std::move(doors);
    return graph;
}

std::vector<Vec3> markersInRow(size_t count) {
    std::vector<Vec3> markers;
    for (size_t i = 0; i < count; ++i) markers.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
    return markers;
}

} // namespace deeper::testing
