// Mode 0: the monster walks from room to room towards randomly chosen rooms, along
// each room's waypoint graph to the door of the next room in its chain.
#include "monsters/Monster.h"

#include "level/mapGenerator.h"
#include "navigation/WayPoints.h"
#include "platform/math/Random.h"

namespace deeper {

void Monster::Wandering() {
    if (changeDestination) {
        mapGenerator& map = level();
        const auto& rooms = map.roomsField;
        mapGenerator::cell& here = *rooms.at(static_cast<size_t>(poisd->mapID));
        mapGenerator::cell& there = *rooms.at(static_cast<size_t>(Random::Range(0, static_cast<int>(rooms.size()))));
        path = map.CalculateWay(here, there).value_or(mapGenerator::RoomChain{});
        pathCounter = 1;
        changeDestination = false;
    }
    betweenRoomMove();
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
            way = graph.gotWay(graph.getClosestPoint(transform().position()), doorPoint).value_or(std::vector<Vec3>{});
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
        ableToChange = true;
        return;
    }
    const Vec3 target = way[static_cast<size_t>(counter)] + Vec3{0.0f, heigth, 0.0f};
    const Vec3 d = target - transform().position();
    const float distance = glm::length(d);
    Move(d);
    if (distance < kArrival) ++counter;
}

void Monster::DirectWalking() {
    if (changeDestination) {
        path = level().calculateWayToPoint(transform().position(), lastDetectedPos, destinationPointID)
                   .value_or(mapGenerator::RoomChain{});
        if (path.size() > 1) {
            pathCounter = 1;
            changeDestination = false;
        }
    }
    betweenRoomMove();
}

} // namespace deeper
