#include "level/pipePlacer.h"

#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/data/Instantiate.h"

#include <string>

namespace deeper {

void pipePlacer::Settings::visitFields(FieldVisitor& v) {
    field(v, "straitPipe", straitPipe);
    field(v, "pipeLength", pipeLength);
}

void pipePlacer::visitFields(FieldVisitor& v) {
    field(v, "length", length);
    field(v, "settings", settings);
}

void pipePlacer::update() {
    if (length == realLength) return;
    // The old pieces leave the run at once (their objects go at the end of the
    // frame), so the new run never overlaps them.
    for (const auto& piece : pipes) {
        if (SceneObject* old = piece.get()) {
            old->transform().setParent(nullptr);
            old->setActive(false);
            scene().destroy(*old);
        }
    }
    pipes.clear();
    realLength = length;
    if (!settings.straitPipe) return;
    for (int32_t i = 0; i < length; ++i) {
        SceneObject& piece = Instantiate(settings.straitPipe->root(), scene(), &transform());
        piece.name = "Pipe" + std::to_string(i);
        piece.transform().setLocalPosition(Vec3{0.0f, settings.pipeLength * (static_cast<float>(i) + 0.5f), 0.0f});
        pipes.emplace_back(piece);
    }
}

} // namespace deeper
