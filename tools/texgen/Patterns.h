#pragma once

#include "Canvas.h"

#include <functional>
#include <string>
#include <vector>

namespace texgen {

// One texture of the game: its file name (without .png) and how to paint it.
// Every texture is 128 pixels square and covers one metre of surface.
struct Pattern {
    std::string name;
    std::function<void(Canvas&)> paint;
};

constexpr int kTextureSize = 128;

// Every texture the rooms, doors and items use, in a fixed order.
std::vector<Pattern> allPatterns();

} // namespace texgen
