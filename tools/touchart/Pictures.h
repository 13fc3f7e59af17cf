#pragma once

#include "Icon.h"

#include <string>
#include <vector>

namespace touchart {

// One picture of the touch controls: its file name (without .png), size and painter.
struct Picture {
    std::string name;
    int size = 256;
    void (*paint)(Icon&) = nullptr;
};

std::vector<Picture> allPictures();

} // namespace touchart
