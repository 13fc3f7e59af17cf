/*
 * Colours a lamp by the distance to the nearest monster in the generator's list. Init fetches the
 * material and switches its emission on; updtFunc then writes the colour that alarm works out, and
 * leaves the lamp alone while there is no material.
 */
#include "objects/TimeWarpDegreeDetector.h"

#include "level/mapGenerator.h"
#include "platform/core/Fields.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>

namespace deeper {

void TimeWarpDegreeDetector::visitFields(FieldVisitor& v) {
    throwable::visitFields(v);
    field(v, "maxDetectDistance", maxDetectDistance);
    field(v, "rend", rend);
}

void TimeWarpDegreeDetector::Init() {
    mat = rend->material();
    if (mat) mat->enableKeyword("_EMISSION");
}

float TimeWarpDegreeDetector::alarm() const {
    float a = 0.0f;
    // Without a generator there is no list to search, and a range of zero would divide by zero
    // below.
    if (!mapGen || maxDetectDistance <= 0.0f) return a;
    const Vec3 here = transform().position();
    // After generation the generator's monster list holds the spawned monsters.
    for (const Ref<SceneObject>& monster : mapGen->monster) {
        if (!monster) continue;
        const float d = glm::distance(here, monster->transform().position());
        // With a range of 10, monsters at 4 and 8 give 0.6 and 0.2, and the larger wins.
        if (d < maxDetectDistance) a = std::max(a, 1.0f - d / maxDetectDistance);
    }
    return a;
}

bool TimeWarpDegreeDetector::updtFunc() {
    const float a = alarm();
    if (mat) mat->setColor("_EmissionColor", Colors::white + (Colors::red - Colors::white) * a);
    return false;
}

} // namespace deeper
