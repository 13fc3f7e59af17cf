#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/MathTypes.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace deeper {

class AutomaticDoorScr;
class Monster;
class elevator;
class testPlayer;
namespace ui {
class Label;
}

// A short line, under the message line of the HUD, for the sounds a player
// must know about and may not hear on a phone: an automatic door opening or
// locking shut nearby, a monster breathing or walking close by (and on which
// side), the elevator arriving. Shown only with the captions setting on, in the
// current language, each line for showTime seconds.
//
// It watches the things that make those sounds rather than the sounds, so no
// sound code knows about it: doors' open and blocked flags, the live monsters'
// places, the elevators' states. What lies beyond a sound's range says nothing.
class Captions final : public Behaviour {
public:
    const char* typeName() const override { return "Captions"; }
    void visitFields(FieldVisitor& v) override;
    void awake() override;
    void update() override;

    enum class Side { Ahead, Behind, Left, Right };
    // Where a point lies for the player, by the way it faces.
    static Side sideOf(const testPlayer& player, Vec3 point);
    // The line for a sound heard from a side, in the current language.
    static std::string line(int32_t soundText, Side side);

    // Scene data.
    Ref<ui::Label> text;
    float doorRange = 6.0f; // units from the player's eye
    float monsterRange = 8.0f;
    float elevatorRange = 14.0f;
    float showTime = 2.5f;   // seconds a line stays before it fades
    float repeatTime = 4.0f; // a monster's breath is told again after this

    // The line on show, as shown; empty when none.
    std::string shownLine;

private:
    struct DoorState {
        bool open = false;
        bool blocked = false;
    };
    struct MonsterState {
        Vec3 position{0.0f};
        float sinceTold = 1e9f;
        int32_t lastText = -1;
    };

    void show(const std::string& line);
    void rescan();
    void listenToDoors(const testPlayer& player, Vec3 ear);
    void listenToMonsters(const testPlayer& player, Vec3 ear, float dt);
    void listenToElevators(const testPlayer& player, Vec3 ear);
    void fade(float dt);

    struct HeardDoor {
        Ref<AutomaticDoorScr> door;
        DoorState state;
    };
    struct HeardElevator {
        Ref<elevator> lift;
        uint8_t state = 0;
    };

    std::vector<HeardDoor> doors_;
    std::vector<HeardElevator> elevators_;
    // By the live list's order; the key is never read through.
    std::map<const Monster*, MonsterState> monsters_;
    float shownFor_ = 0.0f;
    float rescan_ = 0.0f; // seconds until the doors and elevators are listed again
    Color colour_{1.0f};
};

} // namespace deeper
