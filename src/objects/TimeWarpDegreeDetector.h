#pragma once

#include "objects/throwable.h"

namespace deeper {

class MeshRenderer;

// The monster detector: its lamp glows from white to red as the nearest monster
// comes within maxDetectDistance.
class TimeWarpDegreeDetector : public throwable {
public:
    const char* typeName() const override { return "TimeWarpDegreeDetector"; }
    void visitFields(FieldVisitor& v) override;

    // When the item is taken: the lamp gets its own material and starts glowing.
    void Init();
    // Colours the lamp; never has anything to activate.
    bool updtFunc();
    // 0 with nothing in range, 1 for a monster standing on the detector.
    float alarm() const;

    // Scene data.
    float maxDetectDistance = 0.0f;
    Ref<MeshRenderer> rend; // the part that glows

    std::shared_ptr<Material> mat;
};

} // namespace deeper
