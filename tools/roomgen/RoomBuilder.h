#pragma once

#include "Biome.h"
#include "Furnisher.h"
#include "MeshFiles.h"
#include "RoomModel.h"
#include "Shell.h"

#include <memory>
#include <string>
#include <vector>

namespace roomgen {

// Composes one room template from the kit: shell (floor, ceiling, walls with
// doorways on the exits), lamps, furniture with storages, spawn positions and the
// waypoint graph; gate rooms add partitions, gates and fuse boxes, elevator rooms
// the shaft, car, doors and buttons.
class RoomBuilder {
public:
    RoomBuilder(const Biome& biome, RoomKind kind, int type, int variant, MeshFiles& meshes);

    Node build();
    const RoomModel& model() const { return model_; }

private:
    bool isExit(int d) const;
    void walls();
    void lamp(V3 at, float yaw, bool flickers, bool warning = false);
    void lamps();
    void furnish();
    void ordinaryGraph(int elevatorSide, bool centre);
    void spawnsAt(const std::vector<V3>& places);
    void gateRoom();
    void gateGraph();
    void elevatorRoom();
    void roomComponents();
    void flattenGroups();

    const Biome& biome_;
    RoomKind kind_;
    int type_;
    int variant_;
    MeshFiles& meshes_;
    Rng rng_;
    RoomModel model_;
    Node root_;
    Shell shell_;
    std::unique_ptr<Furnisher> furnisher_;
    bool island_ = false;
    int elevatorSide_ = -1; // 4 for the middle of the room
    Json spawnPlaces_ = Json::array();
    std::vector<std::string> controllerPaths_;
    int lampCount_ = 0;
};

} // namespace roomgen
