#include "platform/ui/ColumnLayout.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace deeper::ui {

namespace {

std::vector<RectTransform*> rowsOf(const Transform& column) {
    std::vector<RectTransform*> rows;
    for (Transform* child : column.children()) {
        if (auto* rect = child->object().getComponent<RectTransform>()) rows.push_back(rect);
    }
    return rows;
}

} // namespace

void ColumnLayout::awake() {
    places_.clear();
    for (const RectTransform* row : rowsOf(transform())) places_.push_back(Place{row->offsetMin.y, row->offsetMax.y});
}

void ColumnLayout::update() {
    // Every frame, so it only compares: the rows are laid out again when one changed.
    size_t row = 0;
    for (Transform* child : transform().children()) {
        const SceneObject& o = child->object();
        if (!o.getComponent<RectTransform>()) continue;
        if (row >= shown_.size() || shown_[row] != o.activeSelf()) {
            arrange();
            return;
        }
        ++row;
    }
    if (row != shown_.size()) arrange();
}

void ColumnLayout::arrange() {
    const std::vector<RectTransform*> rows = rowsOf(transform());
    shown_.clear();
    size_t next = 0;
    for (RectTransform* row : rows) {
        const bool shown = row->object().activeSelf();
        shown_.push_back(shown);
        // A row added after the column woke has no place of its own and keeps where it is.
        if (!shown || next >= places_.size()) continue;
        row->offsetMin.y = places_[next].bottom;
        row->offsetMax.y = places_[next].top;
        ++next;
    }
}

} // namespace deeper::ui
