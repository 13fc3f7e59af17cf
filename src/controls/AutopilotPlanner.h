#pragma once

#include "controls/AutopilotMap.h"
#include "controls/AutopilotRoute.h"

#include <set>
#include <string>
#include <vector>

namespace deeper {

class SceneObject;
class fuzeBox;
class throwable;

// Decides what to do next on a level. With the elevator within reach, ride it.
// Otherwise open the first shut gate room on the way to the elevator (the rooms
// form a tree, so only those gates must open, and each side's fuses lie on that
// side), bringing fuses one at a time since the hand holds one. When that side
// cannot be filled from what is within reach, fall back to the level solver's
// greedy rule: the reachable side with the fewest empty boxes that the fuses at
// hand can fill. A side once begun is kept until it opens. Fuses and boxes that
// could not be used are left out of later plans.
class AutopilotPlanner {
public:
    struct Goal {
        enum class Kind { TakeFuse, FitFuse, Elevator, None };
        Kind kind = Kind::None;
        SceneObject* object = nullptr; // the fuse or the box
        Vec3 at{0.0f};
        std::string why; // for None: why nothing can be done
    };

    Goal next(const AutopilotMap& map, const AutopilotRoute& route, Vec3 from, const SceneObject* holding);
    void giveUp(const SceneObject* object) { givenUp_.insert(object); }

private:
    using Walks = AutopilotRoute::Walks;
    // Picks the side to open (side_, sideDirection_); false when none can be.
    bool chooseSide(const AutopilotMap& map, const AutopilotRoute& route, const Walks& walks, Vec3 from, size_t fuses);
    std::vector<fuzeBox*> usableBoxes(const AutopilotMap::GateSide& side, const AutopilotRoute& route,
                                      const Walks& walks) const;
    std::vector<throwable*> usableFuses(const AutopilotMap& map, const AutopilotRoute& route, const Walks& walks) const;

    const AutopilotMap::cell* side_ = nullptr; // the gate room being opened
    int sideDirection_ = -1;
    std::set<const SceneObject*> givenUp_;
};

} // namespace deeper
