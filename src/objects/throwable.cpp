#include "objects/throwable.h"

#include "level/mapGenerator.h"
#include "platform/core/Fields.h"

namespace deeper {

throwable::throwable(const throwable& other)
    : Behaviour(other),
      buffedPhysics(other.buffedPhysics),
      fallSounds(other.fallSounds),
      document(other.document),
      score(other.score),
      height(other.height) {}

void throwable::visitFields(FieldVisitor& v) {
    field(v, "buffedPhysics", buffedPhysics);
    field(v, "fallSounds", fallSounds);
    field(v, "document", document);
    field(v, "score", score);
    field(v, "height", height);
}

void throwable::awake() {
    if (document) ++mapGenerator::collectiblesOnLevel;
}

} // namespace deeper
