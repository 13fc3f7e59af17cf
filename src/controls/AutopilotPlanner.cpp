/*
 * Picks one goal per call of next, from a single search of the route started at the player's
 * position. The elevator comes first; otherwise chooseSide settles on a gate side, and the goal is
 * to fit the fuse in hand there or to fetch the nearest one. The chosen side and the objects given
 * up are kept between calls, so the same planner must serve the whole level for a side once begun
 * to be carried on with.
 */
#include "controls/AutopilotPlanner.h"

#include "level/elevator.h"
#include "level/fuzeBox.h"
#include "objects/throwable.h"
#include "objects/useButton.h"
#include "platform/core/SceneObject.h"

#include <limits>

namespace deeper {

namespace {

// An empty hand arrives as null and counts as no fuse.
bool isFuse(const SceneObject* o) { return o && o->name == useButton::kFuseName; }

} // namespace

// Comparing the size of the result with side.empty tells whether every box of the side can be
// filled.
std::vector<fuzeBox*> AutopilotPlanner::usableBoxes(const AutopilotMap::GateSide& side, const AutopilotRoute& route,
                                                    const Walks& walks) const {
    std::vector<fuzeBox*> out;
    for (fuzeBox* b : side.empty) {
        if (!givenUp_.count(&b->object()) && route.reaches(walks, b->transform().position())) out.push_back(b);
    }
    return out;
}

std::vector<throwable*> AutopilotPlanner::usableFuses(const AutopilotMap& map, const AutopilotRoute& route,
                                                      const Walks& walks) const {
    std::vector<throwable*> out;
    for (throwable* f : map.looseFuses(nullptr)) {
        if (!givenUp_.count(&f->object()) && route.reaches(walks, f->transform().position())) out.push_back(f);
    }
    return out;
}

// The count in fuses includes the one in the hand. Three rules are tried in order, and side_ and
// sideDirection_ stay as they were when all of them fail.
bool AutopilotPlanner::chooseSide(const AutopilotMap& map, const AutopilotRoute& route, const Walks& walks, Vec3 from,
                                  size_t fuses) {
    const auto sides = map.gateSides();
    // The side begun, while it still has a box to fill.
    for (const auto& s : sides) {
        // The fuse count is not checked here, so a side already begun is kept even when no fuse is
        // left within reach.
        if (s.gate == side_ && s.side == sideDirection_ && !usableBoxes(s, route, walks).empty()) return true;
    }
    // The next gate on the way to the elevator, when every box of its side can be filled.
    const AutopilotMap::GateSide next = map.nextGateOnTheWay(from);
    // With three empty boxes of which one was given up, two are usable and the test fails; it
    // fails as well with three boxes and two fuses.
    if (next.gate && !next.empty.empty() && usableBoxes(next, route, walks).size() == next.empty.size() &&
        next.empty.size() <= fuses) {
        side_ = next.gate;
        sideDirection_ = next.side;
        return true;
    }
    // The solver's rule: the reachable side that needs the fewest fuses.
    const AutopilotMap::GateSide* chosen = nullptr;
    for (const auto& s : sides) {
        const size_t usable = usableBoxes(s, route, walks).size();
        if (usable == 0 || s.empty.size() > fuses) continue;
        // Only a strictly smaller need replaces the choice, so ties go to the side listed first.
        // With one fuse and sides needing 2, 1 and 1, the first is skipped and the second is
        // taken.
        if (!chosen || s.empty.size() < chosen->empty.size()) chosen = &s;
    }
    if (!chosen) return false;
    side_ = chosen->gate;
    sideDirection_ = chosen->side;
    return true;
}

AutopilotPlanner::Goal AutopilotPlanner::next(const AutopilotMap& map, const AutopilotRoute& route, Vec3 from,
                                              const SceneObject* holding) {
    const Walks walks = route.from(from);
    if (const elevator* lift = map.exitElevator()) {
        const Vec3 at = lift->transform().position();
        if (route.reaches(walks, at)) return Goal{Goal::Kind::Elevator, nullptr, at, {}};
    }
    const bool carrying = isFuse(holding);
    const auto fuses = usableFuses(map, route, walks);
    // Two fuses within reach and one in the hand make three, enough for a side with three empty
    // boxes.
    if (!chooseSide(map, route, walks, from, fuses.size() + (carrying ? 1 : 0))) {
        return Goal{Goal::Kind::None,
                    nullptr,
                    {},
                    std::to_string(fuses.size() + (carrying ? 1 : 0)) +
                        " fuses within reach and no gate side that they can open"};
    }
    if (carrying) {
        // chooseSide keeps only the gate and the direction, so the side's boxes are looked up
        // again.
        for (const auto& s : map.gateSides()) {
            if (s.gate != side_ || s.side != sideDirection_) continue;
            // The nearest empty box of the side.
            fuzeBox* best = nullptr;
            float bestLength = std::numeric_limits<float>::infinity();
            for (fuzeBox* b : usableBoxes(s, route, walks)) {
                const float length = route.length(walks, b->transform().position());
                if (length < bestLength) {
                    bestLength = length;
                    best = b;
                }
            }
            if (best) return Goal{Goal::Kind::FitFuse, &best->object(), best->transform().position(), {}};
        }
        return Goal{Goal::Kind::None, nullptr, {}, "a fuse in the hand and no empty fuse box within reach"};
    }
    throwable* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (throwable* f : fuses) {
        const float length = route.length(walks, f->transform().position());
        if (length < best) {
            best = length;
            nearest = f;
        }
    }
    // This happens when a side already begun still has a usable box but neither the hand nor the
    // reachable rooms hold a fuse.
    if (!nearest) return Goal{Goal::Kind::None, nullptr, {}, "no fuse within reach"};
    return Goal{Goal::Kind::TakeFuse, &nearest->object(), nearest->transform().position(), {}};
}

} // namespace deeper
