// Paints the touch controls' pictures into a folder: touchart <output folder>.
// The same bytes on every run.
#include "Pictures.h"

#include <cstdio>
#include <filesystem>

// Exits with 2 on a wrong argument count, 1 when the folder or a picture fails, 0 once all are
// written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: touchart <output folder>\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code error;
    // With an error_code a failure is reported here instead of thrown; a folder that already
    // exists is no error.
    std::filesystem::create_directories(out, error);
    if (error) {
        std::fprintf(stderr, "touchart: cannot make %s: %s\n", out.string().c_str(), error.message().c_str());
        return 1;
    }
    for (const touchart::Picture& picture : touchart::allPictures()) {
        touchart::Icon icon(picture.size);
        picture.paint(icon);
        const std::filesystem::path file = out / (picture.name + ".png");
        // The first failure ends the run, and pictures written before it stay in the folder.
        if (!icon.writePng(file.string())) {
            std::fprintf(stderr, "touchart: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    std::printf("touchart: %zu pictures\n", touchart::allPictures().size());
    return 0;
}
