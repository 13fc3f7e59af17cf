#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/MathTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace deeper {

class CharacterBody;
class testPlayer;
class WayPoints;
class mapGenerator;

// A monster: the behaviour on every monster's scene object. Every frame it checks
// whether it touches a player it has found, runs its two senses (sight and
// hearing, MonsterPerception.cpp), then the step of its behaviour mode:
//   mode 0, wandering (MonsterWandering.cpp): room to room along the waypoint
//     graphs towards randomly chosen rooms;
//   mode 1, searching (MonsterSearch.cpp): chase the player's last known position
//     while it knows where the player is, then follow the player's last direction,
//     then inspect the nearby waypoints, preferring the way the player went, and
//     go back to wandering when none is left.
// All walking goes through Move (MonsterMovement.cpp), which steers between two
// feeler rays and moves the character body. The monster has no gravity: it rises
// or sinks towards the height of its targets.
//
// The generator sets `player` and `poisd` right after it spawns the monster.
class Monster : public Behaviour {
public:
    using zeroFunc = void (Monster::*)();

    const char* typeName() const override { return "Monster"; }
    void visitFields(FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;

    // Every live monster of the scene, in the order they came alive: what the
    // player's monster detector reads.
    static const std::vector<Ref<Monster>>& liveMonsters() { return live_; }

    // Behaviour modes.
    void changeMode(int32_t mode);
    void takeRoomGraphHere();
    void Wandering();
    void playerSearch();
    void DirectWalking(); // kept for tools; no transition installs it
    // Search steps.
    void lastDetectedPosInspect();
    void InspectExpectedDirection();

    void playerKiller();
    void playerChasing();
    void betweenRoomMove();
    void wayMoving(bool randomized);
    void idleStart();
    // Walks one frame along direction, steering between two feelers; returns the
    // free distance straight ahead (-1 when nothing lies within the feeler length).
    float Move(Vec3 direction);
    // Distance to the first collider along the ray within the feeler length, -1 for none.
    float castObstacleRay(Vec3 from, Vec3 direction) const;

    // Senses.
    void VisualSearch();
    void AudioSearch();
    bool CastVisualRay(Vec3 direction);
    void playerFounded();
    void noDetection();
    // How strongly the player's lighter shines on the monster; 0 without one.
    float lighterOnMe() const;

    // The player's centre as the senses assume it.
    Vec3 playerCentre() const;
    // The monster's cause of death for the player, in the current language.
    std::string killMessage() const;
    // Spawned into a level with a player; a figure in any other scene stands still.
    bool inALevel() const;

    // Scene data.
    std::string monsterName;        // English; the cause of death when no text table is loaded
    int32_t monsterNameTextId = -1; // the general text with the name in the current language
    Ref<Transform> navRaycaster;    // where the feelers start
    float heigth = 0.0f;            // height of the monster's origin above a waypoint
    float moveSpeed = 0.0f;         // walking speed, units per second
    bool changeDestination = false;
    Ref<Transform> head; // the eye: its +z is the centre of view, +x is right
    Ref<SceneObject> player;
    float playerHeight = 1.0f;         // assumed height of the player above its base point
    float playerRadius = 0.2f;         // assumed half-width of the player
    bool detected = false;             // the monster knows where the player is
    float playerDetectionVis = 0.0f;   // visual suspicion
    float playerAudioDetection = 0.0f; // hearing suspicion

    // Runtime state.
    uint32_t visualCastRayMask = 0;
    Vec3 lastDetectedPos{0.0f};
    Vec3 lastMoveDirDetected{0.0f};
    float loockCoef1 = 0.0f; // phase of the vertical sweep, 0..1
    float loockCoef2 = 0.0f; // phase of the horizontal sweep, 0..1
    int32_t behaviour = 0;   // 0 wandering, 1 searching
    bool ableToChange = false;
    CharacterBody* charC = nullptr;
    Ref<testPlayer> playerScr; // the player's behaviour, taken from player on the first frame
    mapGenerator* mapGen = nullptr;
    std::vector<Ref<WayPoints>> path;
    int32_t pathCounter = 0;
    Ref<WayPoints> poisd; // the graph the monster navigates in
    std::vector<Vec3> way;
    int32_t counter = 0;
    Vec3 moveVector{0.0f};
    zeroFunc behaviourFunc = nullptr;
    zeroFunc searchingProtocol = nullptr;
    int32_t currentPId = 0;
    int32_t nextPID = 0;
    std::vector<int32_t> inspectedPIds;
    float prevSpeed = 0.0f;
    Vec3 prevPos{0.0f};
    bool stuck = false;
    int32_t stuckCounter = 0;
    int32_t destinationPointID = 0;
    float stuckTime = 0.0f;          // seconds of moves in a row that were stuck
    float sidestepTime = 0.0f;       // seconds left of stepping aside to get unstuck
    Vec3 progressTarget{0.0f};       // the point the monster is walking to
    float closestToTarget = 0.0f;    // the nearest it has come to it
    float noProgressTime = 0.0f;     // seconds since it last came nearer
    std::vector<int32_t> avoidRooms; // rooms blocked ways led into; plans avoid them until the next door
    Vec3 blockedPoint{0.0f};         // the point it could not reach; no way starts from it
    bool hasBlockedPoint = false;    // until the monster next reaches a waypoint

    // Constants of the senses and of walking.
    static constexpr float kSightRange = 15.0f;
    static constexpr float kLighterThreshold = 0.01f;
    static constexpr float kLighterGain = 100.0f;
    static constexpr float kViewCone = 0.8f;
    static constexpr float kFoundThreshold = 5.0f;
    static constexpr float kSightCap = 10.0f;
    static constexpr float kHearingRadius = 2.0f;
    static constexpr float kFeelerLength = 15.0f;
    static constexpr float kFeelerAngle = 15.0f;
    static constexpr float kArrival = 0.1f;
    static constexpr float kKillDistance = 0.5f;
    // Two monsters meeting head-on in a corridor, or one pressed into a corner,
    // would push for ever: after this long stuck a monster steps aside, to its
    // right so that two meeting monsters pass each other, for kSidestepTime.
    static constexpr float kUnstickAfter = 0.5f;
    static constexpr float kSidestepTime = 0.6f;
    static constexpr float kSidestepAngle = 75.0f;
    // A wandering or inspecting monster that has come no nearer (by kHeadway) to
    // the point it walks to in this long is blocked (a gate that is shut) and
    // turns to another way.
    static constexpr float kGiveUpAfter = 3.0f;
    static constexpr float kHeadway = 0.1f;
    static constexpr int kAvoidDraws = 8;
    static constexpr int kMonsterLayer = 8;      // "Monster": collides with all but other monsters
    static constexpr int32_t kKilledByText = 63; // "Killed by ", the name follows directly

protected:
    // The monster's senses and its behaviour step, as a normal frame runs them.
    void senseAndBehave();
    void runBehaviour();
    void updateKnownPosition(Vec3 centre);

private:
    // Score of a candidate position against the player's last direction of movement:
    // 0 straight along it, 2 straight against it.
    float directionScore(Vec3 position) const;
    int32_t randomNeighbourOf(const WayPoints& graph, int32_t pointId) const;
    // The nearest point of the graph that the monster can walk to straight, with
    // nothing in between (another room's wall or a shut gate); the nearest
    // point of all when none is open.
    int32_t nearestOpenPoint(const WayPoints& graph) const;
    // Counts the seconds without coming nearer to target; true once they pass kGiveUpAfter.
    bool blocked(Vec3 target);
    // Gives up the way ahead and plans another from the room the monster stands in,
    // avoiding the room that way led into.
    void turnBack();
    bool avoids(int32_t room) const;
    // The level generator; a monster outside a level scene has none and fails its step.
    mapGenerator& level() const;

    static inline std::vector<Ref<Monster>> live_;
};

} // namespace deeper
