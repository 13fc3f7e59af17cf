#pragma once

#include "Sound.h"

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

// 16-bit mono PCM WAV bytes. Samples are clamped to full scale and rounded, so
// the same sound always gives the same bytes.
std::vector<uint8_t> wavBytes(const Sound& sound);
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

} // namespace soundgen
