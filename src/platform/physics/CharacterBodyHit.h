#pragma once

#include "platform/math/MathTypes.h"

namespace deeper {

class CharacterBody;
class Collider;

// One collider a character body ran into during a move; valid for the hook.
struct CharacterBodyHit {
    CharacterBody* body = nullptr;
    Collider* collider = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};        // out of the surface that was hit
    Vec3 moveDirection{0.0f}; // unit direction of the motion that hit
    float moveLength = 0.0f;  // how far that motion went before the hit
};

} // namespace deeper
