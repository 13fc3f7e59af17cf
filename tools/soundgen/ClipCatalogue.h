#pragma once

#include "Rng.h"
#include "Sound.h"

#include <functional>
#include <string>
#include <vector>

namespace soundgen {

// Every clip is mono 16-bit at this rate.
inline constexpr int kRate = 22050;

struct ClipRecipe {
    std::string name; // file name without ".wav"
    bool loops;       // made to repeat without a seam
    std::function<Sound(Rng&)> render;
};

// Every clip the game's data names, in a fixed order.
const std::vector<ClipRecipe>& clipCatalogue();
const ClipRecipe* findClip(const std::string& name);
// Renders one clip from its own seed and turns it into WAV bytes.
std::vector<uint8_t> renderClipBytes(const ClipRecipe& clip);

// The families, one file each.
void addPlayerClips(std::vector<ClipRecipe>& out);
void addItemClips(std::vector<ClipRecipe>& out);
void addDoorClips(std::vector<ClipRecipe>& out);
void addCreatureClips(std::vector<ClipRecipe>& out);
void addAmbienceClips(std::vector<ClipRecipe>& out);

} // namespace soundgen
