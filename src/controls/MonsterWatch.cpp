/*
 * Goes through the live monsters once and keeps the closest one the player could notice, by sight
 * or by hearing. Distance is measured flat, ignoring height, while sight is a ray from the eye to
 * the head, with hits traced up the object tree to tell the monster and the player's own body from
 * obstacles.
 */
#include "controls/MonsterWatch.h"

#include "monsters/Monster.h"
#include "monsters/darknessSpider.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "player/testPlayer.h"

namespace deeper {

namespace {

bool partOf(const SceneObject* o, const SceneObject& whole) {
    for (; o; o = o->parent()) {
        if (o == &whole) return true;
    }
    return false;
}

// Whether the eye sees the monster's head: the first thing on the way is the monster.
bool inSight(const PilotView& me, const Monster& m) {
    const Vec3 head = m.head ? m.head->position() : m.transform().position();
    const Vec3 way = head - me.eye;
    for (const RaycastHit& hit : Physics::raycastAll(me.eye, way, glm::length(way) + 0.2f)) {
        const SceneObject* o = hit.object();
        if (!o || (me.player && partOf(o, me.player->object()))) continue;
        return partOf(o, m.object());
    }
    return true; // nothing in between
}

} // namespace

std::optional<MonsterWatch::Threat> MonsterWatch::nearest(const PilotView& me) const {
    std::optional<Threat> best;
    for (const Ref<Monster>& ref : Monster::liveMonsters()) {
        const Monster* m = ref.get();
        if (!m || !m->inALevel()) continue;
        const Vec3 at = m->transform().position();
        const float distance = glm::length(Vec2{at.x - me.position.x, at.z - me.position.z});
        // The cheap distance tests come before the ray cast. An unseen monster at 6 m is dropped
        // further down, so it cannot displace a seen one at 10 m.
        if (distance > kSightRange || (best && distance >= best->distance)) continue;
        const bool seen = inSight(me, *m);
        if (!seen && distance > kHearing) continue;
        Threat t;
        t.monster = ref;
        t.at = at;
        t.distance = distance;
        t.seen = seen;
        t.spider = dynamic_cast<const darknessSpider*>(m) != nullptr;
        t.hunting = m->behaviour == 1 && m->detected;
        best = t;
    }
    return best;
}

} // namespace deeper
