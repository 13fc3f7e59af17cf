#include "lighting/LightScr.h"

#include "level/OneBlockRoom.h"
#include "level/mapGenerator.h"
#include "lighting/LightDrawOptimizer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/math/Random.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>

namespace deeper {

void LightScr::visitFields(FieldVisitor& v) {
    field(v, "breakSounds", breakSounds);
    field(v, "unbreakable", unbreakable);
    field(v, "lighter", lighter);
    field(v, "lightBulb", lightBulb);
}

// The audio source is looked up before the early return, so only the material search is skipped
// for unbreakable lamps.
void LightScr::start() {
    src = getComponent<AudioSource>();
    if (unbreakable) return;
    for (const auto& bulb : lightBulb) {
        auto* renderer = bulb ? bulb->getComponent<MeshRenderer>() : nullptr;
        if (!renderer) continue;
        for (const auto& material : renderer->materials()) {
            // The renderer's own copy of the shared "white light" material.
            if (material && material->name == "white light (Instance)") lightMater.push_back(material);
        }
    }
}

void LightScr::onEnable() {
    // A lamp without a light would make every lighting value read as a failure.
    if (!lighter) return;
    LightDrawOptimizer::WorkingLights.push_back(lighter);
    keepToRoom();
}

void LightScr::keepToRoom() {
    // The picture has no shadows: a lamp near a wall would light the floor and the
    // furniture of the next room through it whenever both rooms are shown. A room
    // fills its cell and its neighbours stand in cells of their own, so the lamp
    // lights what stands in its room's cell, and the doors between.
    const OneBlockRoom* room = getComponentInParent<OneBlockRoom>();
    const mapGenerator* map = mapGenerator::generator.get();
    if (!room || !map) return;
    const float half = map->cellSize * 0.5f;
    lighter->reach = Aabb{room->transform().position(), Vec3(half, map->cellSize, half)};
}

// Removes one entry, the counterpart of the one onEnable added; a light that is not listed is
// passed over.
void LightScr::onDisable() {
    auto& lights = LightDrawOptimizer::WorkingLights;
    auto it = std::find(lights.begin(), lights.end(), lighter);
    if (it != lights.end()) lights.erase(it);
}

bool LightScr::isSwitchedOff(const Light& light) {
    return std::find(switchedOff_.begin(), switchedOff_.end(), &light) != switchedOff_.end();
}

void LightScr::destroy() {
    if (unbreakable) return;
    SwitchOff();
    if (breakSounds.empty()) return;
    const auto& clip = breakSounds[static_cast<size_t>(Random::Range(0, static_cast<int>(breakSounds.size())))];
    src->setClip(clip);
    src->play();
}

void LightScr::SwitchOff() {
    lighter->setEnabled(false);
    // Drops entries whose light no longer exists; the search below keeps a repeated call from
    // listing this light twice.
    std::erase_if(switchedOff_, [](const Ref<Light>& l) { return !l; });
    if (std::find(switchedOff_.begin(), switchedOff_.end(), lighter) == switchedOff_.end())
        switchedOff_.push_back(lighter);
    for (const auto& material : lightMater) material->disableKeyword("_EMISSION");
}

} // namespace deeper
