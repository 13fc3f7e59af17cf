#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/data/Assets.h"

#include <memory>
#include <vector>

namespace deeper {

class AudioSource;
class Material;
class MeshRenderer;
class mapGenerator;

// The automatic sliding door between two rooms. It opens while any entity (a
// collider tagged "entity": the player or a monster) stands in its trigger volume
// and closes when the volume is empty; opening next to the player's cell shows the
// two rooms, finishing to close hides the one the player is not in. The door
// activator can block it shut for a while.
//
// States: closed, opening (Open running), open, closing (Close running); blocked
// lies over closed and closing. The leaf slides along its local z from 0 (closed)
// to 1.4 (open).
class AutomaticDoorScr : public Behaviour {
public:
    AutomaticDoorScr() = default;

    const char* typeName() const override { return "AutomaticDoorScr"; }
    void visitFields(FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void drawRooms();
    void disableRoomDraw();
    // The highlight while the door activator aims at the door.
    void emission(bool enable);
    // Keeps the door shut for time seconds, closing it at once if open.
    void BlockDoor(float time);

    static constexpr float kOpenTravel = 1.4f; // the leaf's local z when open

    bool playerHere = false;                 // the player entered the doorway since the door last started to close
    std::vector<AssetRef<AudioClip>> sounds; // entry 1 is the looping motion sound
    Ref<AudioSource> audioS;
    Ref<mapGenerator> mapGen;
    int firstX = 0; // the cell the connection was made from
    int firstY = 0;
    int secondX = 0; // the cell it was made towards
    int secondY = 0;
    bool firstMovingOut = false;
    Ref<SceneObject> door;   // the moving leaf
    float manageTime = 0.0f; // seconds for a full opening or closing
    int entities = 0;        // entities inside the doorway
    bool open = false;
    float blockDoorTimer = 0.0f; // seconds of blocking left
    bool blocked = false;
    Ref<MeshRenderer> doorRend; // shows the door's light
    std::shared_ptr<Material> mat;
    SequenceHandle routine; // the running Open or Close

private:
    Sequence Open();
    Sequence Close();
    Sequence closeLock();
    void startMotion(bool opening);
    float stepShare() const;
    void playMotionSound();
    void stopMotionSound();
    void setLightColor(Color color);
};

} // namespace deeper
