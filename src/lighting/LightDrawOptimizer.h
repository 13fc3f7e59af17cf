#pragma once

#include "platform/core/Ref.h"

#include <vector>

namespace deeper {

class Light;

// The level's lighting computation. For now it holds the lamps' registry and the
// published values; the per-frame computation comes with the monsters' sight.
class LightDrawOptimizer {
public:
    // Lights of the lamps that are active now, in order of registration.
    static inline std::vector<Ref<Light>> WorkingLights;
    static inline float PlayerLighting = 0.0f;
    static inline float PlayerRawLighting = 0.0f;
};

} // namespace deeper
