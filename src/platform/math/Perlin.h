#pragma once

namespace deeper {

// Improved noise (2002) at (x, y, 0), mapped from -1..1 to 0..1, in float.
float perlinNoise(float x, float y);

} // namespace deeper
