/*
 * Flattens the scene's canvases into a back-to-front list of graphics and answers pointer
 * questions from it. collect gathers the outermost canvases, sorts them and walks each one;
 * raycast reads that list backwards, and hoveredObjects widens raycast's hits to their ancestors.
 * isShown and takesInput need no list: they climb from one object through its parents. Nothing is
 * kept between calls, so every raycast lays the whole interface out again.
 */
#include "platform/ui/UiTree.h"

#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputReceiver.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace deeper::ui {

namespace {

// The search stops at the first canvas on a branch, enabled or not. A nested canvas is therefore
// walked as part of its outer one, and nothing below a disabled canvas is collected.
void findRootCanvases(SceneObject& object, std::vector<Canvas*>& out) {
    if (!object.activeInHierarchy()) return;
    if (Canvas* canvas = object.getComponent<Canvas>()) {
        if (canvas->enabled()) out.push_back(canvas);
        return;
    }
    for (Transform* child : object.transform().children()) findRootCanvases(child->object(), out);
}

bool hidden(const SceneObject& object) {
    const Panel* panel = object.getComponent<Panel>();
    const Canvas* canvas = object.getComponent<Canvas>();
    return (panel && !panel->enabled()) || (canvas && !canvas->enabled());
}

struct Walk {
    float scale = 1.0f;
    std::vector<UiTree::Entry>& out;

    // parent: the parent's rectangle in canvas units. A root canvas covers the
    // screen whatever its own rect transform says.
    void visit(SceneObject& object, const Rect& parent, std::optional<Rect> clip, bool takesInput, bool root) {
        // clip and takesInput are passed by value, so what this object changes in them reaches its
        // own subtree and not its siblings.
        if (!object.activeInHierarchy() || hidden(object)) return;
        const RectTransform* rt = root ? nullptr : object.getComponent<RectTransform>();
        const Rect own = rt ? rt->layoutIn(parent) : parent;
        const Rect screen = own.scaled(scale);
        // The object's own receiver replaces the inherited state rather than combining with it: an
        // enabled receiver below a disabled one takes input again.
        if (const InputReceiver* receiver = object.getComponent<InputReceiver>()) takesInput = receiver->enabled();
        for (const auto& component : object.components()) {
            auto* graphic = dynamic_cast<Graphic*>(component.get());
            if (graphic && graphic->enabled()) out.push_back(UiTree::Entry{graphic, screen, scale, clip, takesInput});
        }
        // The mask is applied after the object's own graphics were added, so it cuts only the
        // children. Nested masks intersect and can only narrow the clip.
        if (const RectMask* mask = object.getComponent<RectMask>(); mask && mask->enabled()) {
            clip = clip ? clip->intersect(screen) : screen;
        }
        for (Transform* child : object.transform().children()) visit(child->object(), own, clip, takesInput, false);
    }
};

} // namespace

std::vector<UiTree::Entry> UiTree::collect(const Scene& scene) {
    std::vector<Canvas*> canvases;
    for (SceneObject* root : scene.roots()) findRootCanvases(*root, canvases);
    // The sort must be stable: canvases with equal sortingOrder stay in scene order, the later one
    // on top.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<Entry> out;
    for (Canvas* canvas : canvases) {
        Walk walk{canvas->scaleFactor(), out};
        walk.visit(canvas->object(), Rect{Vec2(0.0f), canvas->canvasSize()}, std::nullopt, true, true);
    }
    return out;
}

std::vector<UiTree::Hit> UiTree::raycast(const Scene& scene, Vec2 point) {
    const std::vector<Entry> entries = collect(scene);
    std::vector<Hit> hits;
    // The list is in drawing order, so walking it from the end meets the topmost graphic first.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!it->takesInput || !it->graphic->raycastTarget) continue;
        if (it->clip && !it->clip->contains(point)) continue;
        if (!it->screenRect.contains(point)) continue;
        hits.push_back(Hit{it->graphic, &it->graphic->object()});
    }
    return hits;
}

std::vector<SceneObject*> UiTree::hoveredObjects(const std::vector<Hit>& hits) {
    std::vector<SceneObject*> out;
    auto add = [&out](SceneObject* o) {
        if (std::find(out.begin(), out.end(), o) == out.end()) out.push_back(o);
    };
    for (const Hit& hit : hits) add(hit.object);
    // Ancestors come in a second pass so that no container precedes a hit. If a label and its
    // parent button are both hit, the result is label, button, then the button's parents.
    for (const Hit& hit : hits) {
        for (SceneObject* o = hit.object->parent(); o; o = o->parent()) add(o);
    }
    return out;
}

bool UiTree::isShown(const SceneObject& object) {
    if (!object.activeInHierarchy()) return false;
    bool underCanvas = false;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        if (hidden(*o)) return false;
        if (o->getComponent<Canvas>()) underCanvas = true;
    }
    return underCanvas;
}

bool UiTree::takesInput(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        // The nearest receiver, the object's own included, settles the answer; those further up
        // are not asked. With none on the path, input is taken.
        if (const InputReceiver* receiver = o->getComponent<InputReceiver>()) return receiver->enabled();
    }
    return true;
}

} // namespace deeper::ui
