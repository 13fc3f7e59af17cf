#pragma once

namespace deeper {

// Makes the player's behaviour types known to data files.
void registerPlayerComponents();

} // namespace deeper
