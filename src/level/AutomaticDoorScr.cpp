/*
 * Runs the door as a small state machine. update() compares the entity count kept by the trigger
 * hooks with the open and blocked flags and hands each change to startMotion(), which swaps the
 * running Open or Close sequence for a new one. Both sequences move the leaf from where it stands,
 * one physics step at a time, so a door can turn round half-way. BlockDoor() runs a separate
 * countdown, closeLock(), during which update() does not open the door.
 */
#include "level/AutomaticDoorScr.h"

#include "level/mapGenerator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <exception>

namespace deeper {

void AutomaticDoorScr::visitFields(FieldVisitor& v) {
    field(v, "sounds", sounds);
    field(v, "firstX", firstX);
    field(v, "firstY", firstY);
    field(v, "secondX", secondX);
    field(v, "secondY", secondY);
    field(v, "firstMovingOut", firstMovingOut);
    field(v, "door", door);
    field(v, "manageTime", manageTime);
    field(v, "doorRend", doorRend);
}

void AutomaticDoorScr::start() {
    if (MeshRenderer* renderer = doorRend.get()) mat = renderer->material();
    audioS = getComponent<AudioSource>();
    // A door outside a level (the main menu's) has no generator and shows no rooms.
    if (SceneObject* map = scene().find("Map")) mapGen = map->getComponent<mapGenerator>();
}

void AutomaticDoorScr::update() {
    if (entities != 0) {
        if (open || blocked) return;
        try {
            drawRooms();
        } catch (const std::exception&) {
            // The door opens even where no rooms can be shown.
        }
        // Set when the motion starts, not when it ends, so that the next frames return early
        // instead of restarting Open.
        open = true;
        startMotion(true);
        return;
    }
    if (!open) return;
    // The marks must go before Close runs, because disableRoomDraw() keeps a cell shown while its
    // playerHere is set.
    if (playerHere) {
        if (mapGenerator* gen = mapGen.get()) {
            if (auto* a = gen->cellAt(firstX, firstY)) a->playerHere = false;
            if (auto* b = gen->cellAt(secondX, secondY)) b->playerHere = false;
        }
    }
    playerHere = false;
    open = false;
    startMotion(false);
}

void AutomaticDoorScr::startMotion(bool opening) {
    // Two motions at once would both write the leaf's position, so the old one stops first.
    stopSequence(routine);
    routine = opening ? startSequence("Open", Open()) : startSequence("Close", Close());
}

void AutomaticDoorScr::drawRooms() { mapGen->drawRooms(firstX, firstY, secondX, secondY, playerHere); }

void AutomaticDoorScr::disableRoomDraw() {
    mapGenerator* gen = mapGen.get();
    if (!gen) return;
    for (mapGenerator::cell* c : {gen->cellAt(firstX, firstY), gen->cellAt(secondX, secondY)}) {
        if (!c) continue;
        const bool playersCell = c->X == gen->posX && c->Y == gen->posY;
        if (!playersCell && !c->playerHere) c->enabl(false);
    }
}

float AutomaticDoorScr::stepShare() const {
    // A door without a travel time snaps open or shut in one step.
    return manageTime > 0.0f ? Time::fixedDeltaTime() / manageTime : 1.0f;
}

void AutomaticDoorScr::playMotionSound() {
    AudioSource* audio = audioS.get();
    if (!audio || audio->isPlaying() || sounds.size() < 2) return;
    audio->setClip(sounds[1]);
    audio->setLoop(true);
    audio->play();
}

void AutomaticDoorScr::stopMotionSound() {
    if (AudioSource* audio = audioS.get()) {
        audio->setLoop(false);
        audio->stop();
    }
}

Sequence AutomaticDoorScr::Open() {
    Transform& leaf = door->transform();
    // Reads the progress back from the leaf: stopped at z 0.7, it goes on from 0.5 rather than
    // from 0.
    float c = leaf.localPosition().z / kOpenTravel;
    while (true) {
        playMotionSound();
        c += stepShare();
        leaf.setLocalPosition(Vec3{0.0f, 0.0f, c * kOpenTravel});
        co_await wait::physicsStep();
        if (c >= 1.0f) break;
    }
    // The last step can carry c past 1, so the leaf is set to its exact end.
    leaf.setLocalPosition(Vec3{0.0f, 0.0f, kOpenTravel});
    stopMotionSound();
}

Sequence AutomaticDoorScr::Close() {
    Transform& leaf = door->transform();
    float c = leaf.localPosition().z / kOpenTravel;
    while (true) {
        playMotionSound();
        c -= stepShare();
        leaf.setLocalPosition(Vec3{0.0f, 0.0f, c * kOpenTravel});
        co_await wait::physicsStep();
        if (c <= 0.0f) break;
    }
    leaf.setLocalPosition(Vec3{0.0f, 0.0f, 0.0f});
    // Reached only with the leaf fully shut; a Close stopped by a reopening leaves the rooms
    // drawn.
    disableRoomDraw();
    stopMotionSound();
}

void AutomaticDoorScr::setLightColor(Color color) {
    if (mat) mat->setColor("_EmissionColor", color);
}

void AutomaticDoorScr::emission(bool enable) { setLightColor(enable ? Colors::green : Colors::white); }

void AutomaticDoorScr::BlockDoor(float time) {
    setLightColor(Colors::red);
    blockDoorTimer = time;
    blocked = true;
    stopSequence("closeLock"); // a new block replaces the running one
    startSequence("closeLock", closeLock());
}

Sequence AutomaticDoorScr::closeLock() {
    if (open) {
        startMotion(false);
        open = false;
    }
    // The wait comes before the test, so even a time of 0 blocks for one frame.
    do {
        blockDoorTimer -= Time::deltaTime();
        co_await wait::endOfFrame();
    } while (blockDoorTimer > 0.0f);
    blocked = false;
    setLightColor(Colors::white);
}

} // namespace deeper
