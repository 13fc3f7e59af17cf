#pragma once

#include "Rng.h"
#include "Sound.h"

#include <functional>
#include <string>
#include <vector>

namespace soundgen {

// Every clip is mono 16-bit at this rate.
inline constexpr int kRate = 22050;

struct ClipSpec {
    std::string name; // file name without ".wav"
    bool loops;       // made to repeat without a seam
    std::function<Sound(Rng&)> render;
};

// Every clip the game's data names, in a fixed order.
const std::vector<ClipSpec>& clipCatalogue();
const ClipSpec* findClip(const std::string& name);
// Renders one clip from its own seed and turns it into WAV bytes.
std::vector<uint8_t> renderClipBytes(const ClipSpec& clip);

// The families, one file each.
void addPlayerClips(std::vector<ClipSpec>& out);
void addItemClips(std::vector<ClipSpec>& out);
void addDoorClips(std::vector<ClipSpec>& out);
void addCreatureClips(std::vector<ClipSpec>& out);
void addAmbienceClips(std::vector<ClipSpec>& out);

} // namespace soundgen
