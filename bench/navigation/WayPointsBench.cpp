/*
 * Times three operations of a room's way-point graph on a synthetic square lattice: building the
 * connections, routing between two points and finding the point nearest a position. makeLattice
 * fills in only the marker transforms and the link strings, so the routing and nearest-point
 * benchmarks call initializeConnections once, untimed, before their loops.
 */
#include "navigation/WayPoints.h"
#include "platform/core/Scene.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace deeper {
namespace {

// A room graph as the templates draw it: a side x side lattice of points, each
// linked both ways to its lattice neighbours, with four door points on the edges.
WayPoints& makeLattice(Scene& scene, int side) {
    SceneObject& room = scene.create("Room");
    auto& graph = room.addComponent<WayPoints>();
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            SceneObject& marker = scene.create("Point", &room);
            marker.transform().setLocalPosition({static_cast<float>(x), 0.0f, static_cast<float>(y)});
            // Row by row filling gives point (x, y) the index y * side + x, which the links and
            // door entries below rely on.
            graph.pointsPos.emplace_back(&marker.transform());
            std::string links;
            const auto add = [&](int nx, int ny) {
                // Without this check a link would wrap into another row: at side 4, (4, 0) would
                // give index 4, which is point (0, 1).
                if (nx < 0 || ny < 0 || nx >= side || ny >= side) return;
                if (!links.empty()) links += ' ';
                links += std::to_string(ny * side + nx);
            };
            add(x, y + 1);
            add(x + 1, y);
            add(x, y - 1);
            add(x - 1, y);
            graph.pointsConnections.push_back(links);
        }
    }
    const int mid = side / 2;
    // Each entry is a point index, a colon and a door number from 0 to 3, in the link order +y,
    // +x, -y, -x. Side 4 gives "14:0 11:1 2:2 8:3".
    graph.connectingPointsInfo = std::to_string((side - 1) * side + mid) + ":0 " +
                                 std::to_string(mid * side + side - 1) + ":1 " + std::to_string(mid) + ":2 " +
                                 std::to_string(mid * side) + ":3";
    return graph;
}

void BM_initializeConnections(benchmark::State& state) {
    Scene scene;
    WayPoints& graph = makeLattice(scene, static_cast<int>(state.range(0)));
    // Passes after the first run on a graph that is already initialized.
    for (auto _ : state) {
        graph.initializeConnections();
        benchmark::DoNotOptimize(graph.points.data());
    }
    state.SetLabel(std::to_string(graph.points.size()) + " points");
}
BENCHMARK(BM_initializeConnections)->Arg(4)->Arg(6);

// Corner to corner: the longest route in the lattice.
void BM_gotWay(benchmark::State& state) {
    Scene scene;
    const int side = static_cast<int>(state.range(0));
    WayPoints& graph = makeLattice(scene, side);
    graph.initializeConnections();
    for (auto _ : state) {
        // At side 4 this goes from 0 to 15, at least six links.
        auto route = graph.gotWay(0, side * side - 1);
        benchmark::DoNotOptimize(route);
    }
}
BENCHMARK(BM_gotWay)->Arg(4)->Arg(6);

void BM_getClosestPoint(benchmark::State& state) {
    Scene scene;
    WayPoints& graph = makeLattice(scene, static_cast<int>(state.range(0)));
    graph.initializeConnections();
    // The position lies off the lattice points; the nearest is (2, 4), index 26 at side 6.
    for (auto _ : state) benchmark::DoNotOptimize(graph.getClosestPoint({2.3f, 0.0f, 3.7f}));
}
BENCHMARK(BM_getClosestPoint)->Arg(6);

} // namespace
} // namespace deeper

BENCHMARK_MAIN();
