/*
 * Turns the share of travel time still left into a speed factor and a position.
 */
#include "level/EasedMotion.h"

#include <algorithm>
#include <cmath>

namespace deeper {

float EasedMotion::rate(float r) { return std::fabs(1.0f - (r * r + (1.0f - r) * (1.0f - r)) + 0.01f); }

float EasedMotion::progress(float r) { return std::clamp(1.0f - r, 0.0f, 1.0f); }

} // namespace deeper
