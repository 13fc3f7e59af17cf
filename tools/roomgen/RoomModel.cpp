#include "RoomModel.h"

namespace roomgen {

std::vector<int> exitsOfType(int type) {
    switch (type) {
    case 0: return {0};
    case 1: return {0, 1};
    case 2: return {0, 2};
    case 3: return {0, 1, 2};
    case 4: return {0, 1, 2, 3};
    default: return {};
    }
}

} // namespace roomgen
