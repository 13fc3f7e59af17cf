#pragma once

#include "platform/math/MathTypes.h"

namespace deeper {

// What the last frame drew, for tests, benchmarks and the frame-rate overlay.
struct RenderStats {
    int drawCalls = 0;
    int renderersDrawn = 0;
    int renderersCulled = 0;
    int lightsConsidered = 0;
    int lightsUsed = 0;
    int lightsPerDraw = 0; // lights summed over the lit draws: the shaders' loops over lights
    int fullScreenPasses = 0;
    int uiDrawCalls = 0;
    int debugLines = 0;
    IVec2 sceneSize{0}; // the 3D view's pixels (render scale applied)
    IVec2 screenSize{0};
    int samples = 0;
};

} // namespace deeper
