#include "ContentSupport.h"

#include "level/LevelComponents.h"
#include "level/RoomsLIb.h"
#include "navigation/NavigationTypes.h"
#include "objects/ObjectComponents.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/data/Assets.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/Light.h"
#include "platform/render/RenderComponents.h"

#include <algorithm>

namespace deeper::content {
namespace {

// The lamp behaviour's fields as the lamps' data writes them, standing in while
// the game has not registered its own lamp behaviour.
class LampStandIn final : public Behaviour {
public:
    const char* typeName() const override { return "LightScr"; }
    void visitFields(FieldVisitor& v) override {
        field(v, "breakSounds", breakSounds);
        field(v, "unbreakable", unbreakable);
        field(v, "lighter", lighter);
        field(v, "lightBulb", lightBulb);
    }
    std::vector<AssetRef<AudioClip>> breakSounds;
    bool unbreakable = false;
    Ref<Light> lighter;
    std::vector<Ref<SceneObject>> lightBulb;
};

} // namespace

void prepareContent() {
    static bool done = false;
    if (done) return;
    done = true;
    Assets::setDataRoot(std::string(DEEPER_SOURCE_DIR) + "/data");
    Assets::setGeneratedRoot(DEEPER_ASSET_DIR);
    Layers::useForDataFiles();
    registerRenderComponents();
    registerPhysicsComponents();
    registerAudioComponents();
    registerNavigationTypes();
    registerLevelComponents();
    registerObjectComponents();
    if (!ComponentRegistry::find("LightScr")) ComponentRegistry::registerType<LampStandIn>("LightScr");
}

std::shared_ptr<Prefab> prefab(const std::string& path) { return Assets::load<Prefab>(path); }

std::vector<std::string> cataloguePaths(const std::string& cataloguePath) {
    const auto lib = prefab(cataloguePath);
    const auto* rooms = lib->root().getComponent<RoomsLIb>();
    std::vector<std::string> out;
    if (!rooms) return out;
    for (const auto& r : rooms->rooms) out.push_back(r.path());
    return out;
}

bool WorldBox::overlaps(const WorldBox& o) const {
    return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y && lo.z < o.hi.z && o.lo.z < hi.z;
}

bool WorldBox::contains(Vec3 p) const {
    return p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y && p.z > lo.z && p.z < hi.z;
}

WorldBox worldBox(const BoxCollider& c) {
    const Transform& t = c.transform();
    WorldBox box{Vec3(1e9f), Vec3(-1e9f)};
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
        const Vec3 p = t.transformPoint(c.center() + corner * c.size());
        box.lo = glm::min(box.lo, p);
        box.hi = glm::max(box.hi, p);
    }
    return box;
}

std::vector<WorldBox> solidBoxes(const SceneObject& root) {
    std::vector<WorldBox> out;
    for (const BoxCollider* c : root.getComponentsInChildren<BoxCollider>(true))
        if (!c->isTrigger()) out.push_back(worldBox(*c));
    return out;
}

} // namespace deeper::content
