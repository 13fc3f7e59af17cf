#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/data/Assets.h"
#include "platform/math/MathTypes.h"

namespace deeper {

class AudioSource;

// A sliding gate of a gate room. Once opened it never closes. A gate whose room is
// switched off mid-travel resumes from where it stopped when the room is shown
// again, in the share of operationTime that the distance left calls for.
class GateScr : public Behaviour {
public:
    GateScr() = default;

    const char* typeName() const override { return "GateScr"; }
    void visitFields(FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;

    void Open();

    AssetRef<AudioClip> openingSound;
    float operationTime = 1.0f; // seconds for a full travel
    Vec3 closedPos{0.0f};       // local positions
    Vec3 openedPos{0.0f};

    Ref<AudioSource> src;
    bool opened = false;
    Vec3 needPos{0.0f}; // where the gate should be
    Vec3 prevPos{0.0f}; // where it moves from

private:
    Sequence move(Vec3 currentPos, Vec3 nextPos, float time);
    void playOpening();
};

} // namespace deeper
