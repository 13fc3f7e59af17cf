#pragma once

#include "app/AppOptions.h"
#include "platform/input/ReplayFile.h"

#include <cstdint>
#include <vector>

namespace deeper {

// What a recording keeps of the command line and the stored settings, so that a
// replay starts the very same run: the seed, the scene and level, the camera
// mode, the touch controls and every stored preference (sensitivity, language,
// quality, ...). Called once the host is up, when the touch controls are settled.
std::vector<ReplayFile::Setting> recordedSettings(const AppOptions& options, uint32_t seed);

// Puts a replay's settings into the options and the preferences store (in memory
// only: a replay never changes the player's settings). Raises DataError naming
// the file for a setting it cannot use.
void applyRecordedSettings(const ReplayFile& replay, const std::string& file, AppOptions& options);

} // namespace deeper
