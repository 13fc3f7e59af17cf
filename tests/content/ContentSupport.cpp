/*
 * Sets up the asset loader for the content tests and turns a prefab's colliders into axis-aligned
 * world boxes. Tests call prepareContent before they load anything, then take paths from a
 * catalogue, load each prefab and compare the boxes that solidBoxes collects from it. Plain and
 * compound colliders go through the same corner transform, so their boxes can be compared
 * directly.
 */
#include "ContentSupport.h"

#include "app/Registration.h"
#include "level/RoomsLIb.h"
#include "platform/data/Assets.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CompoundCollider.h"
#include "platform/physics/Layers.h"

#include <algorithm>

namespace deeper::content {

void prepareContent() {
    static bool done = false;
    if (done) return;
    done = true;
    Assets::setDataRoot(std::string(DEEPER_SOURCE_DIR) + "/data");
    Assets::setGeneratedRoot(DEEPER_ASSET_DIR);
    Layers::useForDataFiles();
    registerAllTypes();
}

std::shared_ptr<Prefab> prefab(const std::string& path) { return Assets::load<Prefab>(path); }

// A prefab without a RoomsLIb at its root gives an empty list, not an error, so a loop over the
// result simply does nothing.
std::vector<std::string> cataloguePaths(const std::string& cataloguePath) {
    const auto lib = prefab(cataloguePath);
    const auto* rooms = lib->root().getComponent<RoomsLIb>();
    std::vector<std::string> out;
    if (!rooms) return out;
    for (const auto& r : rooms->rooms) out.push_back(r.path());
    return out;
}

// Strict comparisons: boxes that only share a face, one ending at y = 1 and the other starting
// there, do not overlap.
bool WorldBox::overlaps(const WorldBox& o) const {
    return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y && lo.z < o.hi.z && o.lo.z < hi.z;
}

bool WorldBox::contains(Vec3 p) const {
    return p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y && p.z > lo.z && p.z < hi.z;
}

namespace {

WorldBox worldBox(const Transform& t, Vec3 center, Vec3 size) {
    // Starts inside out, so the first corner sets both ends. A turned box gets the larger box that
    // encloses it: a unit square turned 45 degrees comes out about 1.41 wide.
    WorldBox box{Vec3(1e9f), Vec3(-1e9f)};
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
        const Vec3 p = t.transformPoint(center + corner * size);
        box.lo = glm::min(box.lo, p);
        box.hi = glm::max(box.hi, p);
    }
    return box;
}

} // namespace

std::vector<WorldBox> solidBoxes(const SceneObject& root, const std::vector<const SceneObject*>& skip) {
    // Compares only the collider's own object, so colliders on children of a skipped object still
    // count.
    auto skipped = [&](const Component& c) { return std::find(skip.begin(), skip.end(), &c.object()) != skip.end(); };
    std::vector<WorldBox> out;
    for (const BoxCollider* c : root.getComponentsInChildren<BoxCollider>(true))
        if (!c->isTrigger() && !skipped(*c)) out.push_back(worldBox(*c));
    for (const CompoundCollider* c : root.getComponentsInChildren<CompoundCollider>(true)) {
        if (c->isTrigger() || skipped(*c) || !c->boxes) continue;
        for (const BoxSet::Box& b : c->boxes->boxes())
            out.push_back(worldBox(c->transform(), c->center() + b.center, b.size));
    }
    return out;
}

WorldBox worldBox(const BoxCollider& c) { return worldBox(c.transform(), c.center(), c.size()); }

} // namespace deeper::content
