// Paints every texture of the game into a folder: texgen <output folder>.
// The same bytes on every run, so builds and screenshots stay comparable.
#include "Canvas.h"
#include "Patterns.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: texgen <output folder>\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error) {
        std::fprintf(stderr, "texgen: cannot make %s: %s\n", out.string().c_str(), error.message().c_str());
        return 1;
    }
    int written = 0;
    for (const texgen::Pattern& pattern : texgen::allPatterns()) {
        texgen::Canvas canvas(texgen::kTextureSize);
        pattern.paint(canvas);
        const std::filesystem::path file = out / (pattern.name + ".png");
        if (!canvas.writePng(file.string())) {
            std::fprintf(stderr, "texgen: cannot write %s\n", file.string().c_str());
            return 1;
        }
        ++written;
    }
    std::printf("texgen: %d textures\n", written);
    return 0;
}
