/*
 * Writes the player's raw lighting value to a text display as a short decimal string, refreshed by
 * each updtFunc call.
 */
#include "objects/lightingCalculator.h"

#include "lighting/LightDrawOptimizer.h"
#include "platform/core/Fields.h"
#include "platform/render/TextMesh.h"

#include <cmath>
#include <sstream>

namespace deeper {

void lightingCalculator::visitFields(FieldVisitor& v) {
    throwable::visitFields(v);
    field(v, "disp", disp);
}

std::string lightingCalculator::reading(float rawLighting) {
    // In float, as the value is published: 0.29 × 100 is exactly 29 there.
    const float hundredths = std::trunc(rawLighting * 100.0f);
    std::ostringstream out;
    // Default stream formatting drops trailing zeros: 0.5 prints as "0.5" and 1.0 as "1". It keeps
    // at most six significant digits.
    out << hundredths / 100.0f;
    return out.str();
}

bool lightingCalculator::updtFunc() {
    disp->text = reading(LightDrawOptimizer::PlayerRawLighting);
    return false;
}

} // namespace deeper
