#pragma once

#include "controls/AutopilotMap.h"
#include "controls/AutopilotRoute.h"

#include <set>
#include <string>

namespace deeper {

class SceneObject;
class fuzeBox;
class throwable;

// Decides what to do next on a level, the way the level solver proves a level:
// with the elevator within reach, ride it; otherwise bring fuses, one at a time
// since the hand holds one, to the reachable gate side that needs the fewest,
// and keep to that side until it opens. Fuses and boxes that could not be used
// are left out of later plans.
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
    Goal fitFuse(const AutopilotMap& map, const AutopilotRoute& route, const Walks& walks);
    Goal takeFuse(const AutopilotMap& map, const AutopilotRoute& route, const Walks& walks, const SceneObject* holder);
    // The boxes of a side that can still be reached and used.
    std::vector<fuzeBox*> usableBoxes(const AutopilotMap::GateSide& side, const AutopilotRoute& route,
                                      const Walks& walks) const;

    const AutopilotMap::cell* side_ = nullptr; // the gate room being opened
    int sideDirection_ = -1;
    std::set<const SceneObject*> givenUp_;
};

} // namespace deeper
