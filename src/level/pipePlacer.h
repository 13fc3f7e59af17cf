#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/data/Assets.h"
#include "platform/data/Prefab.h"

#include <cstdint>
#include <vector>

namespace deeper {

// An authoring aid that lays a straight run of `length` pipe pieces up its own y
// axis, rebuilding the run whenever the wanted length changes.
class pipePlacer : public Behaviour {
public:
    struct Settings {
        AssetRef<Prefab> straitPipe; // one piece
        float pipeLength = 0.0f;     // the length of one piece, world units
        void visitFields(FieldVisitor& v);
    };

    pipePlacer() = default;

    const char* typeName() const override { return "pipePlacer"; }
    void visitFields(FieldVisitor& v) override;
    void update() override;

    int32_t length = 0;     // wanted pieces
    int32_t realLength = 0; // pieces built
    Settings settings;
    std::vector<Ref<SceneObject>> pipes;
};

} // namespace deeper
