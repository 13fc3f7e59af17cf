#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/data/Assets.h"
#include "platform/render/Texture.h"
#include "platform/ui/PointerHandlers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace deeper {

class AudioSource;
class SceneLoadOperation;
namespace ui {
class Image;
class Label;
} // namespace ui

// The game's scene changes and the loading screen between them.
//
// Most changes go through the loading scene (1): the caller records the scene it
// wants in CurrentSceneId, the loading scene shows a random picture with the hint
// that goes with it, loads the wanted scene in the background and switches only
// after the player taps (or clicks, or presses a key) once the scene is ready. A
// few changes load their scene directly (force).
//
// Loading screen: loading (progress shown) -> ready (green prompt, waits for the
// tap) -> activating (final text) -> replaced by the loaded scene. A tap made
// while loading is remembered.
class SceneLoader : public Behaviour, public ui::PointerClickHandler {
public:
    static constexpr int32_t kMainMenuScene = 0;
    static constexpr int32_t kLoadingScene = 1;
    static constexpr int32_t kLevelScene = 2;
    static constexpr int32_t kFirstRunScene = 4;

    const char* typeName() const override { return "SceneLoader"; }
    void visitFields(FieldVisitor& v) override;

    void start() override;
    void update() override;
    void onPointerClick(ui::PointerEventData& e) override;

    // Records num and shows the loading screen, which loads num.
    static void LoadScene(int32_t num);
    // force: loads num directly, without the loading screen, leaving CurrentSceneId
    // as it is.
    static void LoadScene(int32_t num, bool force);

    Ref<ui::Image> img;                          // shows the loading picture
    std::vector<AssetRef<Texture>> infoPictures; // loading picture k goes with hint 3 + k
    Ref<ui::Label> infoText;                     // heading and hint
    Ref<AudioSource> src;                        // the audio source on the same object
    std::vector<AssetRef<AudioClip>> loadingSounds;
    Ref<ui::Label> loadingText; // progress, the ready prompt, the final text
    int32_t loadingTextId = 0;  // general text shown before the progress
    bool clicked = false;       // the player has tapped the loading screen

    static inline int32_t CurrentSceneId = 0; // what the loading scene loads next
    static inline std::shared_ptr<SceneLoadOperation> sceneLoadingOper;
    static inline std::string loadingWithTranslation;

    // Colour of the ready prompt.
    static constexpr Color kReadyColor{0.0f, 1.0f, 0.0f, 1.0f};

private:
    Sequence LoadScn();
    void showProgress();
    // A load that cannot finish: says so and lets a tap go back to the main menu.
    void showFailure();
};

} // namespace deeper
