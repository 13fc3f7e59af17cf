#pragma once

#include "platform/math/MathTypes.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RaycastHit.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace deeper {

class Collider;

// Queries against the current physics world. They see the world as the game
// left it: transforms moved since the last step are taken up first. Without a
// world nothing is hit.
//
// A ray starting inside a collider does not hit that collider, and triangle
// meshes are hit only on their front faces. A zero or non-finite direction hits
// nothing. Triggers are reported only when asked for.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Every layer but "Ignore Raycast".
    static uint32_t defaultLayers() { return ~Layers::bit(Layers::kIgnoreRaycast); }

    // The first collider along the ray, within maxDistance.
    static bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = defaultLayers(), QueryTriggers triggers = QueryTriggers::Ignore);
    static bool raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                        uint32_t layerMask = defaultLayers(), QueryTriggers triggers = QueryTriggers::Ignore);
    // Every collider along the ray, once each, nearest first.
    static std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                              uint32_t layerMask = defaultLayers(),
                                              QueryTriggers triggers = QueryTriggers::Ignore);
    // The colliders touching or inside the sphere, once each, of any layer by default.
    static std::vector<Collider*> overlapSphere(Vec3 center, float radius, uint32_t layerMask = Layers::kAll,
                                                QueryTriggers triggers = QueryTriggers::Ignore);

    static void syncTransforms();
    static Vec3 gravity();
    static void setGravity(Vec3 gravity);

    // Rays longer than this (an unlimited one, say) are cut to it.
    static constexpr float kLongestRay = 5000.0f;
};

} // namespace deeper
