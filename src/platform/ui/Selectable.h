#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/ColorBlock.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandlers.h"

#include <vector>

namespace deeper::ui {

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

// A control that tints its target graphic by state: pressed while a pointer
// holds it, selected after a press until a press lands elsewhere, highlighted
// while the mouse is over it, disabled while not interactable. The target is
// the graphic on the control's own object when none is set.
class Selectable : public Behaviour,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public SelectHandler {
public:
    Selectable() = default;

    void visitFields(FieldVisitor& v) override;
    void visitOperations(OperationVisitor& v) override;

    bool interactable = true;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    bool isInteractable() const { return interactable; }
    SelectionState currentState() const;
    Graphic* graphic() const;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    void onPointerEnter(PointerEventData& e) override;
    void onPointerExit(PointerEventData& e) override;
    void onPointerDown(PointerEventData& e) override;
    void onPointerUp(PointerEventData& e) override;
    void onSelect() override { selected_ = true; }
    void onDeselect() override { selected_ = false; }

protected:
    bool pressedBy(int pointerId) const;

private:
    Color targetTint() const;
    void applyInstantly();

    std::vector<int> pressing_; // pointer ids holding the control
    int hovering_ = 0;          // mouse pointers over it
    bool selected_ = false;
    Color fadeFrom_{1.0f};
    Color fadeTo_{1.0f};
    float fadeTime_ = 0.0f;
};

} // namespace deeper::ui
