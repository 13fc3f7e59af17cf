#pragma once

namespace deeper {

// Makes the monsters' behaviour types known to data files.
void registerMonsterComponents();

} // namespace deeper
