#pragma once

#include "platform/ui/Rect.h"

#include <optional>
#include <vector>

namespace deeper {
class Scene;
class SceneObject;
} // namespace deeper

namespace deeper::ui {

class Graphic;

// The visible interface of a scene in drawing order, back to front: root
// canvases by sorting order, then each tree depth first, parents before
// children. Inactive objects, disabled canvases and panels, and disabled
// graphics are left out; rectangles are laid out, and masks and input
// receivers applied, on the way down, so each object is laid out once.
class UiTree {
public:
    struct Entry {
        Graphic* graphic = nullptr;
        Rect screenRect;          // the graphic's rectangle, screen pixels
        float scale = 1.0f;       // canvas units to pixels
        std::optional<Rect> clip; // screen pixels
        bool takesInput = true;   // the nearest input receiver above is enabled
    };
    struct Hit {
        Graphic* graphic = nullptr;
        SceneObject* object = nullptr;
    };

    static std::vector<Entry> collect(const Scene& scene);
    // Raycast-target graphics under a screen point, top first.
    static std::vector<Hit> raycast(const Scene& scene, Vec2 point);
    // The objects of the hits, top first, then the objects that contain them
    // (each once).
    static std::vector<SceneObject*> hoveredObjects(const std::vector<Hit>& hits);
    // Whether the object is drawn: active, under an enabled root canvas, with no
    // disabled canvas or panel above it.
    static bool isShown(const SceneObject& object);
    // Whether pointers may reach the object (the nearest input receiver above it).
    static bool takesInput(const SceneObject& object);
};

} // namespace deeper::ui
