#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/data/Assets.h"
#include "platform/math/MathTypes.h"

#include <vector>

namespace deeper {

class AudioSource;

// Walks a monster's limbs: every limb is a transform that swings about one of its
// own axes, by swing × sin of the stride's phase plus its own phase shift, on top
// of an offset and its rest pose. The stride advances with the distance the
// character body covered, so the legs keep pace with the walk and stop with it;
// at each footfall (twice a stride) a step sound plays.
class MonsterGait final : public Behaviour {
public:
    const char* typeName() const override { return "MonsterGait"; }
    void visitFields(FieldVisitor& v) override;
    void start() override;
    void update() override;

    // Scene data, one entry per limb in each list.
    std::vector<Ref<Transform>> limbs;
    std::vector<Vec3> limbAxis;    // local axis each limb swings about
    std::vector<float> limbSwing;  // degrees either way at full stride
    std::vector<float> limbOffset; // degrees added while walking (knees bend)
    std::vector<float> limbPhase;  // share of a stride the limb runs ahead, 0..1
    float strideLength = 1.2f;     // units covered by one full stride
    float fullStrideSpeed = 1.5f;  // speed at which the limbs swing fully
    Ref<Transform> body;           // bobs with each footfall
    float bobHeight = 0.03f;
    std::vector<AssetRef<AudioClip>> stepSounds;
    Ref<AudioSource> stepSource;

    float phase = 0.0f; // of the stride, 0..1

private:
    void playStep();

    std::vector<Quat> rest_;
    Vec3 bodyRest_{0.0f};
    Vec3 lastPos_{0.0f};
    int lastClip_ = -1;
};

} // namespace deeper
