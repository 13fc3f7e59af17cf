#pragma once

namespace deeper {

// Makes the monsters' behaviour types and their physics layer "Monster" known to
// data files; monsters on that layer do not collide with each other.
void registerMonsterComponents();

} // namespace deeper
