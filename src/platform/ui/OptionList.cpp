/*
 * Keeps a chosen index, its caption and a popup of options in step. A click opens the popup, and a
 * shared reference to the open list ensures that opening one closes another. From then on the
 * popup methods take screen points: a press remembers an item, and a release on the same item
 * closes the list and sets the value. Hit testing and painting both work from the same popup
 * rectangle and item height, so what is seen is what is hit.
 */
#include "platform/ui/OptionList.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Utf8.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPainter.h"

#include <algorithm>

namespace deeper::ui {

void OptionList::visitFields(FieldVisitor& v) {
    Selectable::visitFields(v);
    field(v, "options", options);
    field(v, "value", value_);
    field(v, "captionText", captionText);
    field(v, "onValueChanged", onValueChanged.calls);
    field(v, "itemHeight", itemHeight);
    field(v, "itemFontSize", itemFontSize);
    field(v, "listColor", listColor);
    field(v, "itemColor", itemColor);
    field(v, "chosenItemColor", chosenItemColor);
    field(v, "itemTextColor", itemTextColor);
}

void OptionList::visitOperations(OperationVisitor& v) {
    Selectable::visitOperations(v);
    v.operationInt("SetValue", [this](int index) { setValue(index); });
}

int OptionList::clampIndex(int index) const {
    // Handled apart because the upper bound would be -1, below the lower one, which std::clamp
    // does not allow.
    if (options.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void OptionList::setValueWithoutNotify(int index) {
    value_ = clampIndex(index);
    refreshCaption();
}

void OptionList::setValue(int index) {
    // Compares with the clamped value, not the raw field. If 7 is stored with three options, the
    // value already reads 2, so setting 2 stores it without running the event.
    const int before = value();
    setValueWithoutNotify(index);
    if (value_ == before) return;
    const std::string source = attached() ? "option list \"" + object().name + "\" onValueChanged" : "option list";
    onValueChanged.invoke(EventValue::ofInt(value_), source);
}

void OptionList::refreshCaption() {
    Label* caption = captionText.get();
    if (!caption) return;
    caption->text = options.empty() ? std::string() : options[static_cast<size_t>(value())];
}

// Brings a loaded index into range and fills the caption without running onValueChanged.
void OptionList::awake() { setValueWithoutNotify(value_); }

void OptionList::onDisable() {
    // A disabled list must not stay the open one, or it would go on being offered pointers.
    close();
    Selectable::onDisable();
}

OptionList* OptionList::openList() { return open_.get(); }

bool OptionList::isOpen() const { return open_.get() == this; }

void OptionList::open() {
    if (options.empty() || !isInteractable()) return;
    if (OptionList* other = openList(); other && other != this) other->close();
    open_ = Ref<OptionList>(this);
    pressedItem_ = hoveredItem_ = -1;
}

void OptionList::close() {
    // The reference is shared by all lists, so a list that is not open must leave it alone.
    if (isOpen()) open_ = Ref<OptionList>();
    pressedItem_ = hoveredItem_ = -1;
}

void OptionList::onPointerClick(PointerEventData&) {
    if (isActiveAndEnabled()) open();
}

float OptionList::itemPixels() const { return itemHeight * RectTransform::scaleOf(object()); }

Rect OptionList::popupRect() const {
    const Rect own = RectTransform::screenRectOf(object());
    const float height = itemPixels() * static_cast<float>(options.size());
    // Screen y grows upwards, so below means smaller y: five items of 64 pixels under a control
    // whose lower edge is at 500 span 180 to 500.
    Rect below{{own.min.x, own.min.y - height}, {own.max.x, own.min.y}};
    if (below.min.y >= 0.0f) return below;
    Rect above{{own.min.x, own.max.y}, {own.max.x, own.max.y + height}};
    if (above.max.y <= Canvas::screenSize().y) return above;
    // Taller than the room either side: keep it on screen, from the top down.
    const float top = std::min(Canvas::screenSize().y, own.min.y + height);
    // On a screen 720 high, with the control's lower edge at 300 and a list 600 high, top is 720
    // and the list spans 120 to 720, covering the control. A list taller than the screen loses its
    // last items off the bottom.
    return Rect{{own.min.x, top - height}, {own.max.x, top}};
}

int OptionList::itemAt(Vec2 p) const {
    const Rect r = popupRect();
    if (!r.contains(p) || options.empty()) return -1;
    // Counts down from the top edge: 100 pixels below it with 64 pixel items gives 1, the second
    // option. A point exactly on the bottom edge would give one past the last, hence the clamp.
    const int index = static_cast<int>((r.max.y - p.y) / itemPixels());
    return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void OptionList::popupPointerDown(Vec2 p) {
    pressedItem_ = itemAt(p);
    if (pressedItem_ < 0) close();
}

void OptionList::popupPointerMove(Vec2 p) { hoveredItem_ = itemAt(p); }

void OptionList::popupPointerUp(Vec2 p) {
    const int pressed = pressedItem_;
    pressedItem_ = -1;
    // Sliding off the pressed item before lifting cancels the choice and leaves the list open.
    if (pressed < 0 || itemAt(p) != pressed) return;
    // Closed before the value is set, so handlers of onValueChanged find the list closed and may
    // open another.
    close();
    setValue(pressed);
}

void OptionList::paintPopup(UiPainter& painter) {
    const Rect area = popupRect();
    const float scale = RectTransform::scaleOf(object());
    painter.setScale(scale);
    const float step = itemPixels();
    Font& font = captionText ? captionText->resolvedFont() : *Font::defaultFont();
    const float size = itemFontSize > 0.0f ? itemFontSize : (captionText ? captionText->fontSize : 32.0f);
    const float inset = 2.0f * scale;
    painter.fill(area, listColor);
    for (size_t i = 0; i < options.size(); ++i) {
        const float top = area.max.y - step * static_cast<float>(i);
        // The inset on every side lets the list colour show as thin lines between items.
        Rect item{{area.min.x + inset, top - step + inset}, {area.max.x - inset, top - inset}};
        Color back = static_cast<int>(i) == value() ? chosenItemColor : itemColor;
        if (static_cast<int>(i) == hoveredItem_ || static_cast<int>(i) == pressedItem_)
            back *= Color(1.35f, 1.35f, 1.35f, 1.0f);
        painter.fill(item, back);
        Rect textArea{{item.min.x + 16.0f * scale, item.min.y}, {item.max.x - 16.0f * scale, item.max.y}};
        const TextLayout layout = TextLayout::build(font, decodeUtf8(options[i]), size);
        Label::paintText(painter, font, layout, size, scale, textArea, TextAnchor::MiddleLeft, itemTextColor);
    }
}

} // namespace deeper::ui
