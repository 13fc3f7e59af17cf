#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace deeper {

class SceneObject;

// Checks a room template before a catalogue takes it: its room behaviour (type,
// biome, weight), its waypoint graph against the exits of its type, its storages
// (spots, ids, items), its spawn positions, its cupboard doors, and, where present,
// the sides of a gate room and the parts of an elevator. Returns one line per problem, each naming the
// template; empty when the template is sound.
std::vector<std::string> checkRoomTemplate(const SceneObject& root, int32_t typesCount, int32_t biomsCount);

} // namespace deeper
