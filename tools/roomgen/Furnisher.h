#pragma once

#include "Biome.h"
#include "MeshFiles.h"
#include "Rng.h"
#include "Shell.h"

#include <string>
#include <vector>

namespace roomgen {

// One storage of a room as the checks see it.
struct StorageRecord {
    std::string path;     // from the room's root
    std::vector<int> ids; // one per spawn point
    size_t points = 0;
    size_t items = 0;
};

// Spawn-point ids the storages use.
constexpr int kLooseItemId = 0;
constexpr int kFuseId = 1;

// Puts the biome's furniture into a room: the bodies go into the room's shell,
// the places where items may lie become storages under `storages`; the leaves of
// cupboard doors go into `meshes` (one kit mesh per size).
class Furnisher {
public:
    Furnisher(const Biome& biome, Shell& shell, Node& storages, std::string storagesPath, Rng& rng, bool fuses,
              MeshFiles& meshes);

    // A piece standing with its back at depth `back` of side frame `side`,
    // spanning lateral lat0..lat1, facing towards the room centre.
    void place(Piece piece, const Side& side, float lat0, float lat1, float back);
    // Thin decor that blocks nothing: papers on the floor, a notice board.
    void scatterPapers(int count, float extent);
    void ceilingPipes(const Side& side, bool doorway);

    const std::vector<StorageRecord>& records() const { return records_; }

private:
    struct Slot {
        const Side& side;
        float lat0;
        float lat1;
        float back;
        float length() const { return lat1 - lat0; }
        float mid() const { return (lat0 + lat1) * 0.5f; }
    };
    struct Storage {
        Node* node;
        size_t record;
        V3 origin;
        float yaw;
    };

    Storage storage(const std::string& kind, const Slot& s, float depthCenter, bool randomRotation);
    void point(Storage& st, V3 world, int id);
    int fuseOr(int i) const; // every other point takes a fuse when this room may hold fuses

    void shelf(const Slot& s, bool books);
    void desk(const Slot& s);
    void filingCabinet(const Slot& s);
    void labBench(const Slot& s);
    void fumeHood(const Slot& s);
    void chestFreezer(const Slot& s);
    void uprightFreezer(const Slot& s);
    void meatRack(const Slot& s);
    void crates(const Slot& s);
    void barrels(const Slot& s);
    void machinery(const Slot& s);
    void lockers(const Slot& s);
    void pallet(const Slot& s);
    void waterCooler(const Slot& s);
    void pipeStack(const Slot& s);
    void valveWheel(const Side& side, float lat, float pipeFront);
    // Hinged doors across the front of a shelf unit (depth d0) from lat0 to lat1.
    void hingedDoors(const Storage& st, const Slot& s, float lat0, float lat1, float d0, float height);
    // The kit mesh of a cupboard door's leaf of this width and height in
    // millimetres, running from the hinge: the panel (submesh 0) and its handle
    // (submesh 1); written once, the path returned.
    std::string leafMesh(int widthMm, int heightMm);
    // A world point in the storage's own frame.
    static V3 local(const Storage& st, V3 world);

    const std::string& m(const std::string& role) const { return material(biome_, role); }

    const Biome& biome_;
    Shell& shell_;
    Node& storages_;
    std::string storagesPath_;
    Rng& rng_;
    bool fuses_;
    MeshFiles& meshes_;
    std::vector<StorageRecord> records_;
    int counter_ = 0;
};

} // namespace roomgen
