// Paints the pictures of the story notes into a folder: notesart <output folder>.
// The same bytes on every run.
#include "Pictures.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: notesart <output folder>\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error) {
        std::fprintf(stderr, "notesart: cannot make %s: %s\n", out.string().c_str(), error.message().c_str());
        return 1;
    }
    for (const notesart::NotePicture& picture : notesart::allPictures()) {
        notesart::Picture canvas(notesart::kWidth, notesart::kHeight, picture.ground);
        picture.paint(canvas);
        const std::filesystem::path file = out / (picture.name + ".jpg");
        // A picture that changed form leaves no stale copy of the old one to ship.
        std::filesystem::remove(out / (picture.name + ".png"), error);
        if (!canvas.writeJpeg(file.string())) {
            std::fprintf(stderr, "notesart: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    for (const notesart::NotePicture& icon : notesart::allIcons()) {
        notesart::Picture canvas(notesart::kIconSize, notesart::kIconSize, icon.ground);
        icon.paint(canvas);
        const std::filesystem::path file = out / (icon.name + ".png");
        if (!canvas.writeCutOutPng(file.string())) {
            std::fprintf(stderr, "notesart: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    std::printf("notesart: %zu pictures, %zu icons\n", notesart::allPictures().size(), notesart::allIcons().size());
    return 0;
}
