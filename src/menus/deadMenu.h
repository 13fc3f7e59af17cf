#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/data/Assets.h"
#include "platform/math/MathTypes.h"
#include "platform/render/Material.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace deeper {

namespace ui {
class Label;
class Panel;
} // namespace ui

// The death screen of a level. It stays hidden until the player dies, then
// replaces the in-game interface: the score, the documents found out of the
// level's total, the play time and the cause of death, revealed text after text
// (a tap shows them all at once). Its buttons ask for an interstitial
// advertisement and go back to the main menu or into a new level at the same
// depth.
//
// Hidden (from the level's first frame) -> shown and revealing -> revealed -> left.
class deadMenu : public Behaviour {
public:
    const char* typeName() const override { return "deadMenu"; }
    void visitFields(FieldVisitor& v) override;
    void visitOperations(OperationVisitor& v) override;

    void start() override;
    void onDestroy() override;

    // Shows the death screen of the registered menu with the run's figures.
    static void InitiateDeath(int32_t score, int32_t documents, float playTime, const std::string& causeOfDeath);
    void activate();
    void EmergencyFinishDraw() { draw = true; }
    void LoadMainMenu();
    void reloadGame();

    // The units of the play time, each written straight after its number.
    using TimeUnits = std::array<std::string, 4>; // hours, minutes, seconds, milliseconds
    static inline const TimeUnits kEnglishUnits{"h", "min", "s", "ms"};

    // "1h 2min 5s 500ms": hours and minutes only when there are any, seconds and
    // milliseconds always; each part taken off t in single precision.
    static std::string formatPlayTime(float playTime, const TimeUnits& units = kEnglishUnits);

    Ref<SceneObject> storyHintsMenu;
    Ref<SceneObject> gameInterface;
    std::vector<Ref<ui::Panel>> overlays; // hidden with the interface: the HUD, the new-note alert
    Ref<SceneObject> InGameSettings;
    Ref<ui::Label> ScoreDisp;
    Ref<ui::Label> DocumentsDisp;
    Ref<ui::Label> playTimeDisp;
    Ref<ui::Label> CauseOfDeathDisp;
    std::vector<AssetRef<Material>> TextMaterials; // revealed in this order
    std::vector<Color> colors;                     // the working colour of each material
    std::vector<Ref<SceneObject>> children;        // switched on and off together, the root included
    float appearSpeed = 1.0f;                      // alpha per second
    bool draw = false;                             // finish the reveal at once

    static inline deadMenu* menu = nullptr;
    static inline std::array<std::string, 3> texts; // before the score, the documents, the time
    TimeUnits timeUnits = kEnglishUnits;            // in the player's language

private:
    Sequence drawMenu();
};

} // namespace deeper
