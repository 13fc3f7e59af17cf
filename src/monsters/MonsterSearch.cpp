// Mode 1: the monster has found the player. It runs to the last known position
// while it keeps track of them, then follows the way the player went, then
// inspects the waypoints nearby, preferring that way, and gives up when none is left.
#include "monsters/Monster.h"

#include "level/mapGenerator.h"
#include "navigation/WayPoints.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Random.h"

#include <algorithm>

namespace deeper {

void Monster::playerSearch() {
    if (!detected) {
        if (searchingProtocol) (this->*searchingProtocol)();
        return;
    }
    if (stuck) {
        if (++stuckCounter >= 5) Log::info("OhShitStuck!");
    } else {
        stuckCounter = 0;
    }
    playerChasing();
    searchingProtocol = &Monster::lastDetectedPosInspect;
}

void Monster::playerChasing() {
    const Vec3 d = lastDetectedPos - transform().position();
    const float distance = glm::length(d);
    if (distance <= kArrival) {
        detected = false;
        return;
    }
    Move(d);
    // From two units on the head looks where the monster walks; closer, it turns
    // towards where the player was last seen going.
    if (!head) return;
    const Vec3 a = normalizedOrZero(lastMoveDirDetected);
    const Vec3 f = transform().forward();
    const float k = std::clamp(distance * 0.5f, 0.0f, 1.0f);
    const Vec3 look = a + (f - a) * k;
    if (glm::length(look) > 0.00001f) head->setRotation(lookRotation(look));
}

float Monster::directionScore(Vec3 position) const {
    return glm::length(normalizedOrZero(position - lastDetectedPos) - normalizedOrZero(lastMoveDirDetected));
}

int32_t Monster::randomNeighbourOf(const WayPoints& graph, int32_t pointId) const {
    const auto& links = graph.points.at(static_cast<size_t>(pointId))->connections;
    if (links.empty()) return pointId;
    return links[static_cast<size_t>(Random::Range(0, static_cast<int>(links.size())))]->id;
}

namespace {

// The last door of the graph at that point, or -1.
int32_t doorIndexOf(const WayPoints& graph, int32_t pointId) {
    for (size_t k = graph.connectingPoints.size(); k-- > 0;) {
        if (graph.connectingPoints[k]->id == pointId) return static_cast<int32_t>(k);
    }
    return -1;
}

} // namespace

void Monster::lastDetectedPosInspect() {
    const float r = Move(lastMoveDirDetected);
    if (r >= 1.0f) return;

    // Blocked close ahead, or nothing to follow for the whole feeler length: look
    // around the nearest waypoint instead.
    inspectedPIds.clear();
    searchingProtocol = &Monster::InspectExpectedDirection;
    takeRoomGraphHere();
    if (!poisd) {
        changeMode(0);
        return;
    }
    WayPoints& graph = *poisd;
    const int32_t a = graph.getClosestPoint(transform().position());
    const int32_t k = doorIndexOf(graph, a);

    // The first neighbour with the lowest score wins: only a strictly lower score
    // replaces the best so far.
    const auto& links = graph.points.at(static_cast<size_t>(a))->connections;
    float best = 3.0f;
    int32_t bestId = links.empty() ? a : links.front()->id;
    for (const WayPoints::point* c : links) {
        const float s = directionScore(c->pos);
        if (s < best) {
            best = s;
            bestId = c->id;
        }
    }

    if (k != -1) {
        const Ref<WayPoints>& behind = graph.ConnectedPointsSystems.at(static_cast<size_t>(k));
        if (behind && directionScore(behind->transform().position()) < best) {
            poisd = behind;
            currentPId = behind->getClosestPoint(transform().position());
            nextPID = randomNeighbourOf(*behind, currentPId);
            return;
        }
    }
    currentPId = a;
    nextPID = bestId;
}

void Monster::InspectExpectedDirection() {
    WayPoints& graph = *poisd;
    const Vec3 target = graph.points.at(static_cast<size_t>(currentPId))->pos + Vec3{0.0f, heigth, 0.0f};
    const Vec3 d = target - transform().position();
    const float distance = glm::length(d);
    Move(normalizedOrZero(d));
    if (distance >= kArrival) {
        if (blocked(target)) turnBack(); // a shut gate between it and the point: the search is over
        return;
    }

    inspectedPIds.push_back(currentPId);
    const int32_t k = doorIndexOf(graph, currentPId);
    if (k != -1 && inspectedPIds.size() >= 2) {
        // Through the door: start over in the room behind it.
        poisd = graph.ConnectedPointsSystems.at(static_cast<size_t>(k));
        WayPoints& next = *poisd;
        currentPId = next.getClosestPoint(transform().position());
        nextPID = randomNeighbourOf(next, currentPId);
        inspectedPIds.clear();
        return;
    }
    currentPId = nextPID;
    std::vector<int32_t> candidates;
    for (const WayPoints::point* c : graph.points.at(static_cast<size_t>(nextPID))->connections) {
        if (std::find(inspectedPIds.begin(), inspectedPIds.end(), c->id) == inspectedPIds.end())
            candidates.push_back(c->id);
    }
    if (candidates.empty()) {
        changeMode(0);
        return;
    }
    nextPID = candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
}

} // namespace deeper
