#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/data/Assets.h"
#include "platform/render/RenderPipelineSettings.h"

#include <cstdint>
#include <memory>

namespace deeper {

// The player's control and graphics settings, shared by every scene for the whole
// run. A scene's GlobalSettings object reloads them from the preferences store when
// it is created and applies the graphics ones to the render pipeline; the menus
// change the statics, and Save() (or quitting) stores them.
class GlobalSettings : public Behaviour {
public:
    const char* typeName() const override { return "GlobalSettings"; }
    void visitFields(FieldVisitor& v) override;

    void awake() override;
    void onApplicationQuit() override;

    // Sets the anti-aliasing choice (0 off, 1 two samples, 2 four samples), gives it
    // to the pipeline and stores it at once. Other values are kept and stored but
    // leave the pipeline as it is.
    static void changeSmoothingParameters(int32_t smooth);
    // Stores the sensitivities and the render scale (the anti-aliasing choice is
    // stored whenever it changes).
    static void Save();
    // The pipeline's sample count for an anti-aliasing choice, or -1 for none.
    static int sampleCountFor(int32_t choice);
    // Sets the picture's brightness (kept within minBrightness..maxBrightness),
    // gives it to the final pass and stores it at once.
    static void changeBrightness(float value);
    // Switches the captions of sounds on or off and stores the choice at once.
    static void changeCaptions(bool on);

    AssetRef<RenderPipelineSettings> pipelineCc; // the pipeline settings the game controls

    static inline std::shared_ptr<RenderPipelineSettings> pipeline; // in use; from pipelineCc at creation
    static inline float XSense = 120.0f;                            // horizontal look sensitivity
    static inline float maxXSense = 250.0f;                         // at the right end of a sensitivity slider
    static inline float YSense = 100.0f;                            // vertical look sensitivity
    static inline float maxYSense = 250.0f;
    static inline int32_t MSAA = 0;           // anti-aliasing choice
    static inline float renderQuality = 0.0f; // fraction of the screen resolution the 3D view is drawn at
    // The player's brightness on top of the look's own: 1 as designed, more for a
    // bright room or a dim phone screen.
    static inline float brightness = 1.0f;
    static constexpr float minBrightness = 0.6f;
    static constexpr float maxBrightness = 1.8f;
    // A short line for the sounds a player must know about (off unless chosen).
    static inline bool captions = false;
};

} // namespace deeper
