#pragma once

#include "Sound.h"

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

// Ogg Vorbis bytes of a mono clip, from the same rounded 16-bit samples the WAV
// form holds. The stream's serial number comes from the clip's name and the
// encoder has no randomness of its own, so the same sound always gives the same
// bytes. `quality` is libvorbis's VBR quality, -0.1 (smallest) to 1.
std::vector<uint8_t> oggVorbisBytes(const Sound& sound, const std::string& name, float quality);

} // namespace soundgen
