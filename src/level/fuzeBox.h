#pragma once

#include "level/controllerScr.h"
#include "platform/math/MathTypes.h"

#include <memory>

namespace deeper {

class Material;

// A fuse box: the controller the player fits a fuse into. Tagged "controller" in
// the room data; glows while the player aims at it.
class fuzeBox : public controllerScr {
public:
    fuzeBox() = default;

    const char* typeName() const override { return "fuzeBox"; }
    void visitFields(FieldVisitor& v) override;
    void start() override;

    // The highlight while targeted.
    void emission(bool sw);
    // Fits the fuse: the box activates and holds the fuse at placedFuzePos.
    void PlaceFuze(SceneObject& fuze);

    Ref<Transform> placedFuzePos; // where a fitted fuse sits
    Color emissionColor{0.0f};
    std::shared_ptr<Material> objMaterial; // this box's own material
};

} // namespace deeper
