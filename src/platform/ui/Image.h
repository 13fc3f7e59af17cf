#pragma once

#include "platform/data/Assets.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace deeper::ui {

// A picture (or a plain colour when it has none) filling its rectangle.
// Sliced pictures keep their borders at a fixed size and stretch the middle,
// so one small frame picture serves buttons and panels of any size.
class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1 };

    const char* typeName() const override { return "Image"; }
    void visitFields(FieldVisitor& v) override;

    AssetRef<Texture> picture;
    Type type = Type::Simple;
    Vec4 border{0.0f};           // sliced borders in picture pixels: left, bottom, right, top
    float borderScale = 1.0f;    // canvas units per picture pixel of border
    bool preserveAspect = false; // simple pictures fit inside the rectangle, centred

    void setPicture(std::shared_ptr<Texture> texture) { picture = AssetRef<Texture>(std::move(texture)); }
    // Sizes the rectangle to the picture's own size.
    void setNativeSize();

    void populate(UiPainter& painter, const Rect& screenRect) override;
    float preferredWidth() const override;
    float preferredHeight() const override;

private:
    void populateSliced(UiPainter& painter, const Rect& area, float scale);
};

} // namespace deeper::ui
