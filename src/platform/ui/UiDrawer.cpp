/*
 * Paints a scene's collected graphics through one painter in the order UiTree gives them, then the
 * open option list, each under its own guard.
 */
#include "platform/ui/UiDrawer.h"

#include "platform/core/Guard.h"
#include "platform/core/SceneObject.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/OptionList.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiTree.h"

namespace deeper::ui {

void UiDrawer::draw(const Scene& scene, UiDrawList& list) {
    UiPainter painter(list);
    for (const UiTree::Entry& entry : UiTree::collect(scene)) {
        painter.setClip(entry.clip);
        painter.setScale(entry.scale);
        guarded("drawing \"" + entry.graphic->object().name + "\"",
                [&] { entry.graphic->populate(painter, entry.screenRect); });
    }
    // Clears what the last graphic left set, so its mask does not cut the popup.
    painter.setClip(std::nullopt);
    painter.setScale(1.0f);
    OptionList* open = OptionList::openList();
    // The open list is shared across scenes, so one from another scene is skipped.
    if (open && &open->object().scene() == &scene && UiTree::isShown(open->object())) {
        guarded("drawing the options of \"" + open->object().name + "\"", [&] { open->paintPopup(painter); });
    }
}

} // namespace deeper::ui
