// Mode 0: the monster walks from room to room towards randomly chosen rooms, along
// each room's waypoint graph to the door of the next room in its chain.
#include "monsters/Monster.h"

#include "level/mapGenerator.h"
#include "navigation/WayPoints.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/physics/Physics.h"

#include <algorithm>

namespace deeper {

void Monster::Wandering() {
    if (changeDestination) {
        mapGenerator& map = level();
        const auto& rooms = map.roomsField;
        mapGenerator::cell& here = *rooms.at(static_cast<size_t>(poisd->mapID));
        // After a blocked way, a few more draws for a destination that does not lead
        // through a room it could not reach from here.
        for (int draw = 0; draw < (avoidRooms.empty() ? 1 : kAvoidDraws); ++draw) {
            mapGenerator::cell& there =
                *rooms.at(static_cast<size_t>(Random::Range(0, static_cast<int>(rooms.size()))));
            path = map.CalculateWay(here, there).value_or(mapGenerator::RoomChain{});
            if (path.size() < 2 || !path[1] || !avoids(path[1]->mapID)) break;
        }
        pathCounter = 1;
        changeDestination = false;
    }
    betweenRoomMove();
}

bool Monster::blocked(Vec3 target) {
    const Vec3 at = transform().position();
    const float distance = glm::length(Vec2{target.x - at.x, target.z - at.z});
    if (target != progressTarget || distance < closestToTarget - kHeadway) {
        progressTarget = target;
        closestToTarget = distance;
        noProgressTime = 0.0f;
        return false;
    }
    noProgressTime += Time::deltaTime();
    return noProgressTime > kGiveUpAfter;
}

bool Monster::avoids(int32_t room) const {
    return std::find(avoidRooms.begin(), avoidRooms.end(), room) != avoidRooms.end();
}

void Monster::turnBack() {
    // The room behind the door it was making for (poisd names it on the way there).
    const int32_t blockedRoom = poisd ? poisd->mapID : -1;
    // Pressed against a shut gate, the point behind it can look open from where the
    // monster stands: no new way starts from it.
    blockedPoint = progressTarget;
    hasBlockedPoint = true;
    noProgressTime = 0.0f;
    changeMode(0);
    // Blocked inside the room it stands in, there is no room to avoid.
    if (blockedRoom >= 0 && (!poisd || blockedRoom != poisd->mapID) && !avoids(blockedRoom))
        avoidRooms.push_back(blockedRoom);
}

int32_t Monster::nearestOpenPoint(const WayPoints& graph) const {
    const Vec3 at = transform().position();
    const Vec3 from = navRaycaster ? navRaycaster->position() : at;
    int32_t best = -1;
    float bestDistance = 0.0f;
    for (const auto& p : graph.points) {
        const Vec3 target = p->pos + Vec3{0.0f, heigth, 0.0f};
        const float distance = glm::length(target - at);
        if (best >= 0 && distance >= bestDistance) continue;
        if (hasBlockedPoint && glm::length(target - blockedPoint) < 0.01f) continue;
        RaycastHit hit;
        const Vec3 way = target - from;
        const bool clear = !Physics::raycast(from, way, hit, glm::length(way)) || hit.object()->tag == "entity";
        if (!clear) continue;
        best = p->id;
        bestDistance = distance;
    }
    return best >= 0 ? best : graph.getClosestPoint(at);
}

void Monster::betweenRoomMove() {
    if (pathCounter >= 0 && static_cast<size_t>(pathCounter) < path.size()) {
        if (ableToChange) {
            WayPoints& graph = *poisd;
            const int32_t nextRoom = path[static_cast<size_t>(pathCounter)]->mapID;
            size_t door = 0;
            for (size_t i = 0; i < graph.ConnectedPointsSystems.size(); ++i) {
                const Ref<WayPoints>& behind = graph.ConnectedPointsSystems[i];
                if (behind && behind->mapID == nextRoom) {
                    door = i;
                    break;
                }
            }
            const int32_t doorPoint = graph.connectingPoints.at(door)->id;
            way = graph.gotWay(nearestOpenPoint(graph), doorPoint).value_or(std::vector<Vec3>{});
            counter = 0;
            poisd = graph.ConnectedPointsSystems.at(door);
            ableToChange = false;
            ++pathCounter;
        }
        wayMoving(false);
    } else if (ableToChange) {
        // The chain is used up; the next wandering step picks a new destination.
        changeDestination = true;
        pathCounter = -1;
    } else {
        wayMoving(false);
    }
}

void Monster::wayMoving(bool randomized) {
    if (randomized && ableToChange) {
        WayPoints& graph = *poisd;
        const int32_t to = Random::Range(0, static_cast<int>(graph.points.size()));
        way = graph.gotWay(graph.getClosestPoint(transform().position()), to).value_or(std::vector<Vec3>{});
        counter = 0;
        ableToChange = false;
    }
    if (counter < 0 || static_cast<size_t>(counter) >= way.size()) {
        // At the door of the next room: what was out of reach from the last one may not be now.
        if (!way.empty()) avoidRooms.clear();
        ableToChange = true;
        return;
    }
    const Vec3 target = way[static_cast<size_t>(counter)] + Vec3{0.0f, heigth, 0.0f};
    const Vec3 d = target - transform().position();
    const float distance = glm::length(d);
    Move(d);
    if (distance < kArrival) {
        ++counter;
        hasBlockedPoint = false;
    } else if (blocked(target)) {
        turnBack();
    }
}

void Monster::DirectWalking() {
    if (changeDestination) {
        path = level()
                   .calculateWayToPoint(transform().position(), lastDetectedPos, destinationPointID)
                   .value_or(mapGenerator::RoomChain{});
        if (path.size() > 1) {
            pathCounter = 1;
            changeDestination = false;
        }
    }
    betweenRoomMove();
}

} // namespace deeper
