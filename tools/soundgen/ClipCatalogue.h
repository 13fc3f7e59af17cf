#pragma once

#include "Rng.h"
#include "Sound.h"

#include <functional>
#include <string>
#include <vector>

namespace soundgen {

// Every clip is mono 16-bit at this rate.
inline constexpr int kRate = 22050;
// Vorbis quality of the shipped clips: transparent for these effects on a
// phone's speaker and headphones at about a tenth of the WAV's size.
inline constexpr float kOggQuality = 0.3f;

struct ClipRecipe {
    std::string name; // file name without its extension
    bool loops;       // made to repeat without a seam
    std::function<Sound(Rng&)> render;
};

// Every clip the game's data names, in a fixed order.
const std::vector<ClipRecipe>& clipCatalogue();
const ClipRecipe* findClip(const std::string& name);
// The shipped file of a clip ("pain.ogg"). Loops are Vorbis too: the decoded
// stream has exactly the samples written, and the coder's error at the seam is
// no larger than anywhere else in the clip, so the seam stays closed.
std::string clipFileName(const ClipRecipe& clip);
// Renders one clip from its own seed and encodes it as its file holds it.
std::vector<uint8_t> renderClipBytes(const ClipRecipe& clip);

// The families, one file each.
void addPlayerClips(std::vector<ClipRecipe>& out);
void addItemClips(std::vector<ClipRecipe>& out);
void addDoorClips(std::vector<ClipRecipe>& out);
void addCreatureClips(std::vector<ClipRecipe>& out);
void addAmbienceClips(std::vector<ClipRecipe>& out);

} // namespace soundgen
