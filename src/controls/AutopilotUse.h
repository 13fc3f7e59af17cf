#pragma once

#include "controls/AutopilotWalker.h"
#include "controls/PilotControls.h"
#include "controls/PilotView.h"
#include "platform/core/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace deeper {

class SceneObject;
class useButton;

// Uses one thing in the level as a person does: walks to a spot from which it
// can be seen and reached, looks at it, and taps E once the use button offers
// it (the caption shows and the thing glows). A cupboard door in the way is
// pulled open by holding E on it first. Spots are tried in turn; when none
// works the use has failed, and the caller looks for something else to do.
class AutopilotUse {
public:
    enum class Status { Busy, Done, Failed };
    using Check = std::function<bool()>;

    // `done` says when the use has had its effect (the fuse is in the hand, the
    // box is filled, the elevator answers).
    void start(SceneObject& target, Vec3 aimPoint, std::vector<Vec3> spots, Check done);
    Status step(const PilotView& me, const useButton* button, float dt, PilotControls& out);
    const std::string& failure() const { return failure_; }

    // Spots around a thing at reaching distance, the preferred direction first,
    // that a body fits on and from where the eye sees it. Reads the physics
    // world, so the room must be shown.
    static std::vector<Vec3> spotsAround(const SceneObject& target, Vec3 aimPoint, Vec3 preferred, float bodyY,
                                         float eyeHeight, const SceneObject* self);

    static constexpr float kAimTolerance = 1.5f; // degrees
    static constexpr float kWaitForOffer = 1.0f; // seconds aimed before the spot is given up
    static constexpr float kWaitForEffect = 1.0f;
    static constexpr float kPullTime = 1.2f;    // seconds E is held on a cupboard door
    static constexpr float kLongestUse = 90.0f; // seconds for the whole use, every spot included

private:
    enum class Phase { Walk, Aim, Pull, Effect };

    bool aim(const PilotView& me, Vec3 at, float dt, PilotControls& out) const;
    void nextSpot(const std::string& why);

    Ref<SceneObject> target_;
    Vec3 aimPoint_{0.0f};
    std::vector<Vec3> spots_;
    size_t spot_ = 0;
    Check done_;
    Phase phase_ = Phase::Walk;
    float since_ = 0.0f; // seconds in the phase
    float total_ = 0.0f; // seconds since the start
    int pulls_ = 0;
    AutopilotWalker walker_;
    std::string failure_;
};

} // namespace deeper
