#include "controls/AutopilotPlanner.h"

#include "level/elevator.h"
#include "level/fuzeBox.h"
#include "objects/throwable.h"
#include "objects/useButton.h"
#include "platform/core/SceneObject.h"

#include <limits>

namespace deeper {

namespace {

bool isFuse(const SceneObject* o) { return o && o->name == useButton::kFuseName; }

} // namespace

AutopilotPlanner::Goal AutopilotPlanner::next(const AutopilotMap& map, const AutopilotRoute& route, Vec3 from,
                                              const SceneObject* holding) {
    const Walks walks = route.from(from);
    if (const elevator* lift = map.exitElevator()) {
        const Vec3 at = lift->transform().position();
        if (route.reaches(walks, at)) return Goal{Goal::Kind::Elevator, nullptr, at, {}};
    }
    if (isFuse(holding)) return fitFuse(map, route, walks);
    return takeFuse(map, route, walks, holding ? holding->parent() : nullptr);
}

std::vector<fuzeBox*> AutopilotPlanner::usableBoxes(const AutopilotMap::GateSide& side, const AutopilotRoute& route,
                                                     const Walks& walks) const {
    std::vector<fuzeBox*> out;
    for (fuzeBox* b : side.empty) {
        if (!givenUp_.count(&b->object()) && route.reaches(walks, b->transform().position())) out.push_back(b);
    }
    return out;
}

AutopilotPlanner::Goal AutopilotPlanner::fitFuse(const AutopilotMap& map, const AutopilotRoute& route,
                                                 const Walks& walks) {
    const auto sides = map.gateSides();
    const AutopilotMap::GateSide* best = nullptr;
    std::vector<fuzeBox*> bestBoxes;
    for (const auto& s : sides) {
        auto boxes = usableBoxes(s, route, walks);
        if (boxes.empty()) continue;
        const bool committed = s.gate == side_ && s.side == sideDirection_;
        if (committed || !best || s.empty.size() < best->empty.size()) {
            best = &s;
            bestBoxes = std::move(boxes);
        }
        if (committed) break;
    }
    if (!best) return Goal{Goal::Kind::None, nullptr, {}, "a fuse in the hand and no empty fuse box within reach"};
    side_ = best->gate;
    sideDirection_ = best->side;
    fuzeBox* box = bestBoxes.front();
    return Goal{Goal::Kind::FitFuse, &box->object(), box->transform().position(), {}};
}

AutopilotPlanner::Goal AutopilotPlanner::takeFuse(const AutopilotMap& map, const AutopilotRoute& route,
                                                  const Walks& walks, const SceneObject* holder) {
    std::vector<throwable*> fuses;
    for (throwable* f : map.looseFuses(holder)) {
        if (!givenUp_.count(&f->object()) && route.reaches(walks, f->transform().position())) fuses.push_back(f);
    }
    // The side to open: the one in progress, else the reachable one that needs the fewest fuses.
    const auto sides = map.gateSides();
    const AutopilotMap::GateSide* chosen = nullptr;
    for (const auto& s : sides) {
        const size_t usable = usableBoxes(s, route, walks).size();
        if (usable == 0 || s.empty.size() > fuses.size()) continue;
        const bool committed = s.gate == side_ && s.side == sideDirection_;
        if (committed || !chosen || s.empty.size() < chosen->empty.size()) chosen = &s;
        if (committed) break;
    }
    if (!chosen) {
        return Goal{Goal::Kind::None, nullptr, {},
                    std::to_string(fuses.size()) + " fuses within reach and no gate side that they can open"};
    }
    side_ = chosen->gate;
    sideDirection_ = chosen->side;
    throwable* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (throwable* f : fuses) {
        const float length = route.length(walks, f->transform().position());
        if (length < best) {
            best = length;
            nearest = f;
        }
    }
    return Goal{Goal::Kind::TakeFuse, &nearest->object(), nearest->transform().position(), {}};
}

} // namespace deeper
