#include "app/StateHash.h"

#include "level/AutomaticDoorScr.h"
#include "level/GateScr.h"
#include "level/controllerScr.h"
#include "level/elevator.h"
#include "level/mapGenerator.h"
#include "monsters/Monster.h"
#include "objects/throwable.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Random.h"
#include "player/testPlayer.h"

#include <bit>
#include <vector>

namespace deeper {
namespace {

// Every component of the type in the scene, hidden rooms included, in scene order;
// objects already on their way out are left out.
template <class T>
std::vector<const T*> allOf(const Scene& scene) {
    std::vector<const T*> out;
    for (SceneObject* root : scene.roots()) {
        for (const T* found : root->getComponentsInChildren<T>(true)) {
            if (!found->object().destroyPending()) out.push_back(found);
        }
    }
    return out;
}

void addRandom(StateHash& h, const RandomState& state) {
    for (uint32_t word : {state.x, state.y, state.z, state.w}) h.add(static_cast<uint64_t>(word));
}

// The shared random source has taken every draw of the run so far (each level's
// generation, every monster's choice), so its state tells runs apart even on a
// screen with nothing of a level on it, such as the loading screen after the last ride.
void addLevel(StateHash& h, const Scene& scene) {
    h.add(static_cast<int32_t>(mapGenerator::difficulty));
    addRandom(h, Random::state());
    addRandom(h, mapGenerator::prevSeed);
    for (const mapGenerator* gen : allOf<mapGenerator>(scene)) {
        if (!gen->space.empty()) h.add(gen->layoutHash());
    }
}

void addPlayers(StateHash& h, const Scene& scene) {
    h.add(testPlayer::score);
    h.add(testPlayer::scoreAdd);
    for (const testPlayer* p : allOf<testPlayer>(scene)) {
        const Transform& t = p->object().transform();
        h.add(t.position());
        h.add(t.rotation());
        h.add(p->Yrot);
        h.add(p->stamina);
        h.add(p->fatigue);
        h.add(p->documents);
        h.add(static_cast<int32_t>(p->inventory.size()));
        h.add(p->activeItemID);
    }
}

void addMonsters(StateHash& h, const Scene& scene) {
    for (const Monster* m : allOf<Monster>(scene)) {
        h.add(m->object().transform().position());
        h.add(m->behaviour);
        h.add(m->detected);
    }
}

void addDoors(StateHash& h, const Scene& scene) {
    for (const AutomaticDoorScr* d : allOf<AutomaticDoorScr>(scene)) {
        h.add(d->open);
        h.add(d->blocked);
        h.add(d->entities);
    }
    for (const GateScr* g : allOf<GateScr>(scene)) h.add(g->opened);
    for (const controllerScr* c : allOf<controllerScr>(scene)) h.add(c->activated);
    for (const elevator* e : allOf<elevator>(scene)) h.add(static_cast<uint64_t>(e->state));
}

void addItems(StateHash& h, const Scene& scene) {
    for (const throwable* item : allOf<throwable>(scene)) {
        h.add(item->object().transform().position());
        h.add(item->object().activeInHierarchy());
    }
}

} // namespace

void StateHash::add(uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        hash_ ^= (value >> (8 * i)) & 0xffu;
        hash_ *= 0x100000001b3ull; // FNV-1a prime
    }
}

void StateHash::add(float value) { add(static_cast<uint64_t>(std::bit_cast<uint32_t>(value))); }

void StateHash::add(Vec3 value) {
    add(value.x);
    add(value.y);
    add(value.z);
}

void StateHash::add(Quat value) {
    add(value.x);
    add(value.y);
    add(value.z);
    add(value.w);
}

StateHash::Parts StateHash::parts(const Scene& scene) {
    const auto one = [&](void (*add)(StateHash&, const Scene&)) {
        StateHash h;
        add(h, scene);
        return h.value();
    };
    return {one(addLevel), one(addPlayers), one(addMonsters), one(addDoors), one(addItems)};
}

uint64_t StateHash::of(const Scene& scene) {
    StateHash h;
    addLevel(h, scene);
    addPlayers(h, scene);
    addMonsters(h, scene);
    addDoors(h, scene);
    addItems(h, scene);
    return h.value();
}

} // namespace deeper
