#pragma once

#include "app/AppOptions.h"

namespace deeper {

// Puts the host together (data, random source, scenes, and the window, sound and
// physics when they exist) and runs the frame loop.
class App {
public:
    explicit App(AppOptions options);
    int run();

private:
    void prepare();
    int runHeadless();

    AppOptions options_;
    uint32_t seed_ = 0;
};

} // namespace deeper
