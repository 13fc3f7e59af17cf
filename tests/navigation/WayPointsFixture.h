#pragma once

#include "navigation/WayPoints.h"
#include "platform/core/Scene.h"

#include <optional>
#include <string>
#include <vector>

namespace deeper::testing {

// A room object with a graph: one child marker per position, the given connection
// strings and door declarations. Built only when asked.
WayPoints& makeRoom(Scene& scene, const std::string& name, const std::vector<Vec3>& markers,
                    const std::vector<std::string>& connections, std::optional<std::string> doors = "");

// Marker positions along +x, one unit apart.
std::vector<Vec3> markersInRow(size_t count);

} // namespace deeper::testing
