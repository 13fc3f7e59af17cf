#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/MathTypes.h"

#include <vector>

namespace deeper {

class Light;
class testPlayer;
namespace ui {
class Label;
}

// The level's lighting computation: how brightly the registered lamps fall on the
// player (and on any point), which is what makes the player visible to the
// monsters. The game's own model, not a sample of the picture: every light is a
// cone along its local +z, its strength falling linearly along the axis from
// intensity/10 at the light to nothing at the end of its range.
//
// It publishes the raw lighting of the player's position and the perceived one,
// which the lit lighter raises sharply in the dark. With `optimize` it also
// switches off every registered light that lies behind the player.
class LightDrawOptimizer final : public Behaviour {
public:
    const char* typeName() const override { return "LightDrawOptimizer"; }
    void visitFields(FieldVisitor& v) override;
    void start() override;
    void update() override;

    void CalculatePlayerLighting();
    // Lighting of a transform's position, scaled as for the player; -1 when a
    // registered light cannot be read.
    static float CalculateObjectLightning(const Transform& transfrm);
    // One light's contribution at a point, unscaled.
    static float checkPointLighteness(const Light& l, Vec3 pos);
    // How strongly the player's lighter shines on a point.
    static float calculatePlayerLighterPower(Vec3 pos);
    // Switches off the registered lights behind the player and on the others.
    static void OptimizeBeta();

    bool optimize = false; // run the culling pass every frame
    Ref<ui::Label> text;   // debug label that shows the perceived lighting

    static inline float PlayerLighting = 0.0f;    // perceived lighting of the player
    static inline float PlayerRawLighting = 0.0f; // lighting of the player's position by the lamps
    static inline Ref<testPlayer> player;         // set by the player when it is created
    static inline Ref<LightDrawOptimizer> scr;    // this level's computation, set on its first frame
    // Lights of the lamps that are active now, in order of registration.
    static inline std::vector<Ref<Light>> WorkingLights;
};

} // namespace deeper
