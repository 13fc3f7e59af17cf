#include "monsters/Monster.h"

#include "level/mapGenerator.h"
#include "navigation/WayPoints.h"
#include "platform/core/Errors.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/Layers.h"
#include "player/testPlayer.h"
#include "settings/LanguageData.h"

#include <algorithm>

namespace deeper {

void Monster::visitFields(FieldVisitor& v) {
    field(v, "monsterName", monsterName);
    field(v, "monsterNameTextId", monsterNameTextId);
    field(v, "navRaycaster", navRaycaster);
    field(v, "heigth", heigth);
    field(v, "moveSpeed", moveSpeed);
    field(v, "changeDestination", changeDestination);
    field(v, "head", head);
    field(v, "player", player);
    field(v, "playerHeight", playerHeight);
    field(v, "playerRadius", playerRadius);
    field(v, "detected", detected);
    field(v, "playerDetectionVis", playerDetectionVis);
    field(v, "playerAudioDetection", playerAudioDetection);
}

void Monster::onEnable() { live_.push_back(Ref<Monster>(this)); }

void Monster::onDisable() {
    auto it = std::find(live_.begin(), live_.end(), this);
    if (it != live_.end()) live_.erase(it);
}

void Monster::start() {
    visualCastRayMask = Layers::bit(Layers::kDefault);
    idleStart();
}

void Monster::idleStart() {
    behaviourFunc = &Monster::Wandering;
    searchingProtocol = &Monster::lastDetectedPosInspect;
    way.clear();
    moveVector = Vec3{0.0f};
    charC = getComponent<CharacterBody>();
    playerScr = Ref<testPlayer>(player ? player->getComponent<testPlayer>() : nullptr);
    const SceneObject* map = scene().find("Map");
    mapGen = map ? map->getComponent<mapGenerator>() : nullptr;
}

bool Monster::inALevel() const { return player && mapGen; }

void Monster::update() {
    // A monster standing in a scene without a level or a player (a picture) only stands.
    if (!inALevel()) return;
    playerKiller();
    senseAndBehave();
}

void Monster::playerKiller() {
    if (!detected || !player) return;
    const Vec3 offset = player->transform().position() - transform().position();
    // Only the horizontal distance counts: a monster under a player on a ledge reaches up.
    if (glm::length(Vec2{offset.x, offset.z}) >= kKillDistance) return;
    if (testPlayer* victim = playerScr.get()) victim->Die(killMessage());
}

void Monster::senseAndBehave() {
    VisualSearch();
    AudioSearch();
    runBehaviour();
}

void Monster::runBehaviour() {
    if (behaviourFunc) (this->*behaviourFunc)();
}

void Monster::changeMode(int32_t mode) {
    behaviour = mode;
    if (mode == 1) {
        behaviourFunc = &Monster::playerSearch;
        // A new search starts from the last direction: the inspection of an earlier
        // search holds waypoint ids of a room the monster may since have left (a
        // spider that found the player and fled never chased, which resets it).
        searchingProtocol = &Monster::lastDetectedPosInspect;
    } else if (mode == 0) {
        takeRoomGraphHere();
        changeDestination = true;
        ableToChange = true;
        behaviourFunc = &Monster::Wandering;
    }
}

void Monster::takeRoomGraphHere() {
    // A monster pushed into a square of the grid with no room (or past its edge)
    // keeps the last room's graph: its points lead it back in, where a missing
    // graph would stop it for good.
    WayPoints* here = nullptr;
    try {
        here = level().getRoomWaypoints(transform().position());
    } catch (const IndexError&) {
    }
    if (here) poisd = Ref<WayPoints>(here);
}

mapGenerator& Monster::level() const {
    if (!mapGen) throw MissingReferenceError(object().name + ": no level generator (no object named \"Map\")");
    return *mapGen;
}

namespace {

// The general text of the current language; a scene without texts (a test
// room) says it in English.
std::string translated(int32_t id, const std::string& english) {
    if (id < 0) return english;
    try {
        return LanguageData::GetTranslationById(id, 0);
    } catch (const std::exception&) {
        return english;
    }
}

} // namespace

std::string Monster::killMessage() const {
    return translated(kKilledByText, "Killed by ") + translated(monsterNameTextId, monsterName);
}

} // namespace deeper
