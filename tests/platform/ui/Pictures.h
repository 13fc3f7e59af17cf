#pragma once

#include "platform/render/Texture.h"

#include <memory>

namespace deeper::testing {

// Interface pictures drawn in code, grey so that each image's colour tints them.
// A frame for sliced panels and buttons: a bevelled rim of `border` pixels.
std::shared_ptr<Texture> framePicture(int size, int border);
// A disc (filled) or a ring (thickness in pixels) with soft edges.
std::shared_ptr<Texture> discPicture(int size, float ringThickness = 0.0f);
// A dark backdrop standing in for the 3D view: vignette, grain, a cold light.
std::shared_ptr<Texture> backdropPicture(int width, int height);
// A document: a sheet with ruled lines and a stain.
std::shared_ptr<Texture> documentPicture(int width, int height);

} // namespace deeper::testing
