#pragma once

#include "platform/render/GlRenderer.h"
#include "platform/render/Window.h"

#include <filesystem>
#include <memory>
#include <string>

namespace deeper::test {

// A hidden window with a GL ES context (the offscreen video driver in tests)
// and a renderer on it.
struct RenderTestWindow {
    explicit RenderTestWindow(int width = 160, int height = 120)
        : window(WindowSettings{.title = "test",
                                .width = width,
                                .height = height,
                                .resizable = false,
                                .highDpi = false,
                                .vsync = false,
                                .fullscreen = false,
                                .hidden = true}),
          renderer(window) {}

    Window window;
    GlRenderer renderer;
};

inline std::filesystem::path testOutput(const std::string& name) {
    const auto folder = std::filesystem::path(DEEPER_TEST_OUTPUT_DIR) / "render";
    std::filesystem::create_directories(folder);
    return folder / name;
}

} // namespace deeper::test
