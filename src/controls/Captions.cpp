/*
 * Turns changes in doors, monsters and elevators into one line of text on a label. Each update
 * first fades the line on show, then compares every watched thing with the state remembered from
 * the update before, and calls show when a change worth telling happened in range. Doors and
 * elevators are remembered in lists renewed by rescan, monsters in a map rebuilt at every pass.
 * There is only one line, so a newer one replaces the older at once.
 */
#include "controls/Captions.h"

#include "level/AutomaticDoorScr.h"
#include "level/elevator.h"
#include "lighting/LightDrawOptimizer.h"
#include "monsters/Monster.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Label.h"
#include "player/testPlayer.h"
#include "settings/GlobalSettings.h"
#include "settings/LanguageData.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace deeper {

namespace {

// Texts of the general table (data/text/README.md).
constexpr int32_t kDoorOpens = 54;
constexpr int32_t kDoorLocks = 55;
constexpr int32_t kBreathing = 56;
constexpr int32_t kFootsteps = 57;
constexpr int32_t kElevatorArrived = 58;
// The texts for the four sides follow one another from here in the order of Captions::Side,
// because line() adds the enum value; reordering either breaks the match.
constexpr int32_t kAhead = 59;

constexpr float kFadeTime = 0.4f;
constexpr float kRescanTime = 1.0f;
constexpr float kWalking = 0.3f; // units a second: slower is standing and breathing

std::string translated(int32_t id, const char* english) {
    try {
        return LanguageData::GetTranslationById(id, 0);
    } catch (const std::exception&) {
        return english; // a scene without texts says it in English
    }
}

// Stands in when the table has no answer, so it must be kept in step with the ids above; an id it
// does not know gives an empty string.
const char* englishOf(int32_t id) {
    switch (id) {
    case kDoorOpens:
        return "A door opens";
    case kDoorLocks:
        return "A door locks shut";
    case kBreathing:
        return "Breathing";
    case kFootsteps:
        return "Footsteps";
    case kElevatorArrived:
        return "The elevator has arrived";
    case kAhead:
        return "ahead";
    case kAhead + 1:
        return "behind you";
    case kAhead + 2:
        return "on the left";
    case kAhead + 3:
        return "on the right";
    default:
        return "";
    }
}

float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

} // namespace

void Captions::visitFields(FieldVisitor& v) {
    field(v, "text", text);
    field(v, "doorRange", doorRange);
    field(v, "monsterRange", monsterRange);
    field(v, "elevatorRange", elevatorRange);
    field(v, "showTime", showTime);
    field(v, "repeatTime", repeatTime);
}

void Captions::awake() {
    if (ui::Label* label = text.get()) {
        // Keeps the label's own colour, since fading overwrites its alpha and show() has to bring
        // it back.
        colour_ = label->color;
        label->text.clear();
        label->setAlpha(0.0f);
    }
}

// Measures the angle from the body's facing, positive to the right, and not from the camera's. A
// point 1 ahead and 2 to the right lies at about 63 degrees, so Right; exactly 45 is still Ahead
// and exactly 135 already Behind.
Captions::Side Captions::sideOf(const testPlayer& player, Vec3 point) {
    const Transform& body = player.transform();
    const Vec3 way = point - body.position();
    const float ahead = glm::dot(way, body.forward());
    const float right = glm::dot(way, body.right());
    const float angle = glm::degrees(std::atan2(right, ahead));
    if (std::abs(angle) <= 45.0f) return Side::Ahead;
    if (std::abs(angle) >= 135.0f) return Side::Behind;
    return angle > 0.0f ? Side::Right : Side::Left;
}

// For kFootsteps and Side::Left the side text is 59 + 2 = 61, which in English reads "Footsteps,
// on the left".
std::string Captions::line(int32_t soundText, Side side) {
    const int32_t sideText = kAhead + static_cast<int32_t>(side);
    return translated(soundText, englishOf(soundText)) + ", " + translated(sideText, englishOf(sideText));
}

void Captions::update() {
    const float dt = Time::deltaTime();
    // Comes before the check below, so a line on show still fades out when the setting is turned
    // off or the player goes.
    fade(dt);
    const testPlayer* player = LightDrawOptimizer::player.get();
    if (!GlobalSettings::captions || !player || !player->isActiveAndEnabled()) return;
    const Vec3 ear = player->cam ? player->cam->transform().position() : player->transform().position();
    rescan_ -= dt;
    // rescan_ starts at 0, so the first pass lists everything; after that the scene is searched
    // only once a second.
    if (rescan_ <= 0.0f) {
        rescan_ = kRescanTime;
        rescan();
    }
    // When several things happen in one update the last to call show wins: elevators over
    // monsters, monsters over doors.
    listenToDoors(*player, ear);
    listenToMonsters(*player, ear, dt);
    listenToElevators(*player, ear);
}

void Captions::show(const std::string& line) {
    shownLine = line;
    shownFor_ = 0.0f;
    if (ui::Label* label = text.get()) {
        label->text = line;
        label->color = colour_;
    }
}

void Captions::fade(float dt) {
    if (shownLine.empty()) return;
    shownFor_ += dt;
    ui::Label* label = text.get();
    // Time left including the fade. With showTime 2.5 the line is at full strength until 2.5 s, at
    // half alpha at 2.7 s and gone at 2.9 s.
    const float left = showTime + kFadeTime - shownFor_;
    if (left <= 0.0f) {
        shownLine.clear();
        if (label) {
            label->text.clear();
            label->setAlpha(0.0f);
        }
        return;
    }
    if (label) label->setAlpha(colour_.a * std::clamp(left / kFadeTime, 0.0f, 1.0f));
}

void Captions::rescan() {
    // Doors and elevators are made with the level and go with their rooms; a fresh
    // list keeps what was known of each that is still there.
    std::vector<HeardDoor> doors;
    for (AutomaticDoorScr* d : scene().findComponents<AutomaticDoorScr>()) {
        auto known = std::find_if(doors_.begin(), doors_.end(), [d](const HeardDoor& h) { return h.door.get() == d; });
        // A newly found door starts with its present flags, so one that already stands open is not
        // told as opening.
        doors.push_back(known != doors_.end() ? *known
                                              : HeardDoor{Ref<AutomaticDoorScr>(d), DoorState{d->open, d->blocked}});
    }
    doors_ = std::move(doors);
    std::vector<HeardElevator> lifts;
    for (elevator* e : scene().findComponents<elevator>()) {
        auto known = std::find_if(elevators_.begin(), elevators_.end(),
                                  [e](const HeardElevator& h) { return h.lift.get() == e; });
        lifts.push_back(known != elevators_.end() ? *known : HeardElevator{Ref<elevator>(e), e->state});
    }
    elevators_ = std::move(lifts);
}

void Captions::listenToDoors(const testPlayer& player, Vec3 ear) {
    for (HeardDoor& heard : doors_) {
        const AutomaticDoorScr* d = heard.door.get();
        if (!d) continue;
        const DoorState now{d->open, d->blocked};
        const bool opened = now.open && !heard.state.open;
        const bool locked = now.blocked && !heard.state.blocked;
        // Stored before the range test, so a door that opened far away is not announced later when
        // the player walks up to it.
        heard.state = now;
        if (!opened && !locked) continue;
        const Vec3 at = d->transform().position();
        if (glm::length(at - ear) > doorRange) continue;
        // A door that opens and locks between two updates is told as locking.
        show(line(locked ? kDoorLocks : kDoorOpens, sideOf(player, at)));
    }
}

void Captions::listenToMonsters(const testPlayer& player, Vec3 ear, float dt) {
    // Filling a new map drops the monsters that are no longer live.
    std::map<const Monster*, MonsterState> heard;
    for (const Ref<Monster>& ref : Monster::liveMonsters()) {
        const Monster* m = ref.get();
        if (!m) continue;
        const Vec3 at = m->transform().position();
        auto known = monsters_.find(m);
        // A monster not seen before starts at its present place, so its speed is 0, and with a
        // huge sinceTold, so in range it is told at once, as breathing.
        MonsterState state = known != monsters_.end() ? known->second : MonsterState{at, 1e9f, -1};
        // Height is left out. A move of 0.01 in 0.02 s gives 0.5, above kWalking, so footsteps.
        const float speed = dt > 0.0f ? flatDistance(at, state.position) / dt : 0.0f;
        state.position = at;
        state.sinceTold += dt;
        if (glm::length(at - ear) <= monsterRange) {
            const int32_t sound = speed > kWalking ? kFootsteps : kBreathing;
            // A change between breathing and footsteps is told without waiting for repeatTime.
            if (state.sinceTold >= repeatTime || sound != state.lastText) {
                show(line(sound, sideOf(player, at)));
                state.sinceTold = 0.0f;
                state.lastText = sound;
            }
        } else {
            state.lastText = -1; // told afresh when it comes near again
        }
        // Kept for monsters out of range too, so the speed is right when one comes into range.
        heard[m] = state;
    }
    monsters_ = std::move(heard);
}

void Captions::listenToElevators(const testPlayer& player, Vec3 ear) {
    for (HeardElevator& heard : elevators_) {
        const elevator* e = heard.lift.get();
        if (!e) continue;
        const uint8_t before = heard.state;
        // Taken over before the tests, so each arrival is judged once; going from 1 to 3 is not
        // another one.
        heard.state = e->state;
        // States 1 and 3 have the car at this floor; 0 and 2 below and above it.
        const bool arrived = (e->state == 1 || e->state == 3) && (before == 0 || before == 2);
        if (!arrived) continue;
        const Vec3 at = e->transform().position();
        if (glm::length(at - ear) > elevatorRange) continue;
        show(line(kElevatorArrived, sideOf(player, at)));
    }
}

} // namespace deeper
