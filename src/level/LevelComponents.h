#pragma once

namespace deeper {

// Makes the level's behaviour types known to data files and to Instantiate.
void registerLevelComponents();

} // namespace deeper
