// Writes every clip of the game into a folder (Ogg Vorbis, loops as WAV):
//   deeper_soundgen <folder> [--only name...] [--expect name...]
// --expect names the clips the build expects; a mismatch with the catalogue fails
// the build, so the two lists cannot drift apart.
#include "ClipCatalogue.h"
#include "FileWriter.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

int run(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: deeper_soundgen <folder> [--only name...] [--expect name...]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::set<std::string> only;
    std::set<std::string> expected;
    bool checkExpected = false;
    std::set<std::string>* list = nullptr;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--only") {
            list = &only;
        } else if (arg == "--expect") {
            list = &expected;
            checkExpected = true;
        } else if (list) {
            list->insert(arg);
        } else {
            std::fprintf(stderr, "deeper_soundgen: unexpected argument %s\n", arg.c_str());
            return 2;
        }
    }
    if (checkExpected) {
        std::set<std::string> known;
        for (const auto& clip : soundgen::clipCatalogue()) known.insert(clip.name);
        bool same = true;
        for (const auto& name : expected) {
            if (!known.count(name)) {
                std::fprintf(stderr, "deeper_soundgen: the build expects %s, which the generator does not make\n",
                             name.c_str());
                same = false;
            }
        }
        for (const auto& name : known) {
            if (!expected.count(name)) {
                std::fprintf(stderr, "deeper_soundgen: %s is not in the build's clip list\n", name.c_str());
                same = false;
            }
        }
        if (!same) return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "deeper_soundgen: cannot create %s\n", folder.string().c_str());
        return 1;
    }
    for (const auto& clip : soundgen::clipCatalogue()) {
        if (!only.empty() && !only.count(clip.name)) continue;
        std::string error;
        const std::filesystem::path file = folder / soundgen::clipFileName(clip);
        // A clip that changed form leaves no stale copy of the other for the game to ship.
        for (const char* form : {".wav", ".ogg"}) {
            const std::filesystem::path other = folder / (clip.name + form);
            if (other != file) std::filesystem::remove(other, ec);
        }
        if (!soundgen::writeFile(file.string(), soundgen::renderClipBytes(clip), error)) {
            std::fprintf(stderr, "deeper_soundgen: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) { return run(argc, argv); }
