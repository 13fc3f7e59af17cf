#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

#include <string>
#include <vector>

namespace deeper::ui {

class UiPainter;

// A choice of one option among several. A tap opens the list of options below
// the control (above it when there is no room); a tap on an option chooses it,
// a tap anywhere else closes the list. While the list is open it takes every
// pointer. The caption label shows the chosen option; choosing another runs
// onValueChanged with its index.
class OptionList : public Selectable, public PointerClickHandler {
public:
    OptionList() = default;

    const char* typeName() const override { return "OptionList"; }
    void visitFields(FieldVisitor& v) override;
    void visitOperations(OperationVisitor& v) override;

    std::vector<std::string> options;
    Ref<Label> captionText;
    UiEvent onValueChanged;
    float itemHeight = 64.0f;  // canvas units
    float itemFontSize = 0.0f; // 0: the caption's size
    Color listColor{0.05f, 0.05f, 0.06f, 0.96f};
    Color itemColor{0.12f, 0.12f, 0.13f, 1.0f};
    Color chosenItemColor{0.32f, 0.08f, 0.07f, 1.0f};
    Color itemTextColor{0.85f, 0.83f, 0.78f, 1.0f};

    int value() const { return clampIndex(value_); }
    // Clamped to the options; runs onValueChanged when it changes.
    void setValue(int index);
    void setValueWithoutNotify(int index);
    // Shows the chosen option in the caption.
    void refreshCaption();

    bool isOpen() const;
    void open();
    void close();
    // The list that is open now, if any (at most one is).
    static OptionList* openList();

    void awake() override;
    void onDisable() override;
    void onPointerClick(PointerEventData& e) override;

    // While open: what the event system hands over instead of normal dispatch.
    void popupPointerDown(Vec2 screenPoint);
    void popupPointerMove(Vec2 screenPoint);
    void popupPointerUp(Vec2 screenPoint);
    void paintPopup(UiPainter& painter);
    Rect popupRect() const;
    // The option under a screen point, or -1.
    int itemAt(Vec2 screenPoint) const;

private:
    int clampIndex(int index) const;
    float itemPixels() const;

    int value_ = 0;
    int pressedItem_ = -1;
    int hoveredItem_ = -1;
    static inline Ref<OptionList> open_;
};

} // namespace deeper::ui
