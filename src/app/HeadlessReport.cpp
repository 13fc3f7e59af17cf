/*
 * Prints the closing summary of a run as text, read from the clock, the active scene and the
 * generator's static state. Lines whose source is absent are left out: an empty layout skips the
 * map and a missing memory reading skips the memory line, while a missing scene ends the report
 * early. The hashes come last, first part by part and then for the whole scene, through one
 * formatter.
 */
#include "app/HeadlessReport.h"

#include "app/StateHash.h"
#include "level/LevelMapPrinter.h"
#include "level/mapGenerator.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/scenes/SceneManager.h"

#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>

namespace deeper {
namespace {

// The process's resident memory and its peak, in kB, from /proc where the system
// has it; 0 elsewhere.
struct Memory {
    long residentKb = 0;
    long peakKb = 0;
};

// Where the file cannot be opened the loop never runs and both fields stay 0.
Memory processMemory() {
    Memory m;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // Both labels are six characters long, so substr(6) starts just after the colon. std::stol
        // skips the blanks and stops at the unit: "VmRSS:   20480 kB" gives 20480.
        if (line.rfind("VmRSS:", 0) == 0) m.residentKb = std::stol(line.substr(6));
        if (line.rfind("VmHWM:", 0) == 0) m.peakKb = std::stol(line.substr(6));
    }
    return m;
}

} // namespace

// The difficulty is static, so it can be set before any generator exists.
void startLevelFlags(int level) { mapGenerator::difficulty = level; }

void writeHeadlessReport(std::ostream& out, uint32_t seed, int frames) {
    out << "DEEPER headless run: " << frames << " frames, " << Time::time() << " s of game time, "
        << Time::physicsStepCount() << " physics steps, seed " << seed << ".\n";
    Scene* scene = SceneManager::activeScene();
    if (!scene) {
        out << "No scene is loaded.\n";
        return;
    }
    out << "Scene " << SceneManager::activeSceneNumber() << " (" << scene->name() << "): " << scene->objectCount()
        << " objects.\n";
    mapGenerator* gen = mapGenerator::generator.get();
    if (gen && !gen->space.empty()) {
        LevelMapInfo info;
        info.seed = seed;
        info.level = mapGenerator::difficulty;
        info.stateAfter = gen->stateAfterLayout;
        info.biomes = gen->biomes;
        info.placedRooms = gen->roomsField.size();
        writeLevelMapText(*gen, info, false, out);
    }
    if (const Memory m = processMemory(); m.residentKb > 0) {
        // Whole division rounds down: 2047 kB prints as 1 MB.
        out << "Memory: " << m.residentKb / 1024 << " MB resident, at most " << m.peakKb / 1024 << " MB.\n";
    }
    if (gen && gen->player) {
        // Bit-exact (hexadecimal floats): runs on two machines compare as text.
        const Vec3 at = gen->player->transform().position();
        // A double takes at most 24 characters as %a, so three of them and the words around them
        // fit.
        char place[96];
        std::snprintf(place, sizeof place, "Player at %a %a %a.\n", static_cast<double>(at.x),
                      static_cast<double>(at.y), static_cast<double>(at.z));
        out << place;
    }
    const StateHash::Parts parts = StateHash::parts(*scene);
    out << "State parts: level " << formatStateHash(parts.level) << ", player " << formatStateHash(parts.players)
        << ", monsters " << formatStateHash(parts.monsters) << ", doors " << formatStateHash(parts.doors) << ", items "
        << formatStateHash(parts.items) << ".\n";
    out << "State hash " << formatStateHash(StateHash::of(*scene)) << '\n';
}

std::string formatStateHash(uint64_t hash) {
    // Two characters of prefix, sixteen digits and the closing null make 19. Zero padding keeps
    // the width fixed: 255 becomes 0x00000000000000ff.
    char text[19];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(hash));
    return text;
}

} // namespace deeper
