#pragma once

#include "menus/StoryNotesFile.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/data/Assets.h"
#include "platform/data/TextAsset.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace deeper {

namespace ui {
class Image;
class InputReceiver;
class Label;
class RectTransform;
} // namespace ui

// The story notes. Documents give score, and every 100 points of it unlock the next
// note of the facility's story; the number unlocked is kept in the preferences
// ("hintNum") across runs. An unlock blinks an alert and shows a quick-access
// button for a while; the notes panel shows one note a page, built from the note's
// text and picture blocks, and fades in from the group it was opened from (a menu,
// or the in-game interface) and back.
//
// A scene carries two instances: one with `initializer` set only reads the notes
// file for the current language into `hintsTranslated`; the other is the menu and
// registers itself as `hintsMenu`, which AddScore talks to.
class StoryHintsMenu : public Behaviour {
public:
    // A fade group: the pictures and labels under an input receiver, faded by their
    // alpha alone. `a` is the opacity the group was last given; it starts at 0
    // whatever the graphics show.
    class graphicMenu {
    public:
        // Collects the pictures and labels active under the receiver's object.
        explicit graphicMenu(ui::InputReceiver* caster);

        bool force = false; // switched on and off at once instead of fading
        Ref<ui::InputReceiver> Caster;
        std::vector<Ref<ui::Image>> Images;
        std::vector<Ref<ui::Label>> Texts;
        float a = 0.0f;

        void changeTransparency(float alpha);
        // Moves `a` by speed, clamped to 0..1; true once a call has had to clamp.
        bool changeA(float speed);
    };

    const char* typeName() const override { return "StoryHintsMenu"; }
    void visitFields(FieldVisitor& v) override;
    void visitOperations(OperationVisitor& v) override;

    void start() override;
    void update() override;
    void onApplicationQuit() override;

    // A document was picked up with this score.
    static void AddScore(int32_t score);
    // Reads the notes file for the current language into hintsTranslated. A file
    // with a fault anywhere is refused whole (logged with its line) and the notes
    // read before stay.
    void Init();
    void nextHint();
    void newHint();
    // Opens the panel on the current note, from the menu group or the in-game interface.
    void GoToStoryHints(bool mainMenu);
    void Return();
    void anotherHint(bool moveLeft);
    // Rebuilds the page for one note: its number, then its text and picture blocks.
    void buildHint(const storyHint& note);

    static void setColor(ui::Image& image, float alpha);
    static void setColor(ui::Label& label, float alpha);

    // Scene data.
    bool enable = false;                   // document score may unlock notes through this menu
    Ref<SceneObject> menuBut;              // the menu's notes button; hidden while nothing is unlocked
    bool initializer = false;              // this instance only reads the notes file
    Ref<ui::RectTransform> contentSize;    // the scrolling content that holds the page
    Ref<SceneObject> readableMask;         // the page's window; blocks are laid out in it
    Ref<ui::Label> textTemplate;           // copied for every text block
    std::vector<AssetRef<Texture>> images; // the pictures notes name by number
    AssetRef<TextAsset> storHintsTextData;
    float alertFlickerTime = 0.0f; // seconds from transparent to opaque
    Ref<ui::Image> hintAlertImg;
    float newHintAlertTime = 7.0f; // seconds an unlock alert lasts
    // The quick-access button. It belongs on the touch canvas (its storyNotesOpenBut);
    // until the level has that canvas the scene names it here.
    Ref<ui::Image> storyNotesOpenBut;
    float transitionSpeed = 0.0f; // seconds of a whole fade, out and in
    Ref<ui::InputReceiver> mainMenuCaster;
    Ref<ui::InputReceiver> gameInterfaceCaster;

    // Runtime state.
    uint8_t flickDir = 0; // 0 rising, 1 falling
    bool NewHintFound = false;
    float nhAlTimer = 0.0f;
    bool hintAlert = false; // blinking, or fading out once the notes were opened
    bool pause = false;     // the panel is open; the alert stands still
    std::shared_ptr<graphicMenu> storyHints;
    std::shared_ptr<graphicMenu> mainMn;
    std::shared_ptr<graphicMenu> gamrInt;
    std::shared_ptr<graphicMenu> from;
    std::vector<Ref<SceneObject>> items; // the blocks of the page on show

    // Shared by every scene for the whole run.
    static inline int32_t obtainScore = 0;
    static inline int32_t lastHint = 0;
    static inline int32_t currentHint = 0;
    static inline std::vector<storyHint> hintsTranslated;
    static inline Ref<StoryHintsMenu> hintsMenu;

private:
    void blinkAlert();
    // The notes that may be shown: unlocked, and present in the file.
    int32_t shownCount() const;
    // Takes a block of the old page out of the panel's fade group.
    void forgetBlock(SceneObject& block);
    float addTextDiv(std::string_view text, float dist, float h);
    float addImageDiv(const AssetRef<Texture>& picture, float dist, float h);
    Sequence transition(float time, std::shared_ptr<graphicMenu> fromGroup, std::shared_ptr<graphicMenu> toGroup);
};

} // namespace deeper
