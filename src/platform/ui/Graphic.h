#pragma once

#include "platform/core/Behaviour.h"
#include "platform/data/Assets.h"
#include "platform/render/Material.h"
#include "platform/ui/Rect.h"

namespace deeper::ui {

class UiPainter;
class RectTransform;

// Something drawn in an interface rectangle: a picture or a text. Its colour is
// multiplied by a tint that buttons and other controls set for their state, so
// fading the colour's alpha and the control's state colours work together, and
// by the colour of its material when it has one: graphics sharing a material
// fade together when the material's colour changes.
class Graphic : public Behaviour {
public:
    Graphic() = default;

    void visitFields(FieldVisitor& v) override;
    void visitOperations(OperationVisitor& v) override;

    Color color{1.0f};
    bool raycastTarget = true;   // whether pointers can hit it
    AssetRef<Material> material; // its "_Color" multiplies the colour

    void setAlpha(float alpha) { color.a = alpha; }
    Color tint() const { return tint_; }
    void setTint(Color tint) { tint_ = tint; }
    // What is drawn: colour times tint times the material's colour.
    Color drawColor() const { return material ? color * tint_ * material->color() : color * tint_; }

    // Draws into screen pixels given the element's screen rectangle.
    virtual void populate(UiPainter& painter, const Rect& screenRect) = 0;
    // Natural size in canvas units; 0 when the element has none.
    virtual float preferredWidth() const { return 0.0f; }
    virtual float preferredHeight() const { return 0.0f; }

    RectTransform* rectTransform() const;
    Rect rect() const;
    Rect screenRect() const;

private:
    Color tint_{1.0f};
};

} // namespace deeper::ui
