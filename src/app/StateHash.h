#pragma once

#include "platform/math/MathTypes.h"

#include <cstdint>

namespace deeper {

class Scene;

// One number for where a run ended: the shared random source's state, the level and
// its layout, the player (place, facing, score, stamina, inventory), every monster,
// door, gate, fuse box, the elevator and every item, in the scene's own order. Two runs from the same seed
// and input end with the same hash; replays and whole-run regression tests compare
// it. Floats go in by their bits: a replay must match exactly, not nearly.
class StateHash {
public:
    static uint64_t of(const Scene& scene);
    // The same state in parts, each hashed alone, so that two runs that end apart
    // (another machine, a replay gone astray) show where they part.
    struct Parts {
        uint64_t level;
        uint64_t players;
        uint64_t monsters;
        uint64_t doors;
        uint64_t items;
    };
    static Parts parts(const Scene& scene);

    void add(uint64_t value);
    void add(int32_t value) { add(static_cast<uint64_t>(static_cast<uint32_t>(value))); }
    void add(bool value) { add(static_cast<uint64_t>(value ? 1 : 0)); }
    void add(float value);
    void add(Vec3 value);
    void add(Quat value);
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull; // FNV-1a offset basis
};

} // namespace deeper
