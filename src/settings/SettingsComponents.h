#pragma once

namespace deeper {

// Makes the settings and localisation behaviour types known to data files.
void registerSettingsComponents();

} // namespace deeper
