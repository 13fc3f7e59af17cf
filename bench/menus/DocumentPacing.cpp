// How much document score the generated levels offer, level by level, and so how
// many story notes a player unlocks by the end of each level. Not a timing: it
// generates the facility's own levels for many seeds and prints a table that the
// notes file and the document scores are tuned against.
//
//   document_pacing [seeds]      (default 40 seeds per level, levels 0..10)
//
// Three players are counted: one who takes every document of the level, one who
// takes only the documents lying in the rooms on the way from the start to the
// elevator, and one who also looks into the rooms next to that way. Notes unlock
// as the game unlocks them: every time the collected score reaches 100 the next
// note opens and the collected score goes back to 0, excess dropped.

#include "app/Registration.h"
#include "level/mapGenerator.h"
#include "objects/throwable.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneFile.h"
#include "platform/math/Random.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

namespace deeper {
namespace {

constexpr int kLevels = 11;

// The scores of the documents lying in one room, in the order the room holds them.
std::vector<int> documentScores(const mapGenerator::cell& c) {
    std::vector<int> scores;
    if (!c.connectedRoom) return scores;
    for (const throwable* t : c.connectedRoom->getComponentsInChildren<throwable>(true)) {
        if (t->document) scores.push_back(t->score);
    }
    return scores;
}

// The cells of the room tree from the elevator back to the start.
std::vector<const mapGenerator::cell*> routeToElevator(const mapGenerator& gen) {
    std::vector<const mapGenerator::cell*> route;
    const mapGenerator::cell* c = gen.elevatorCell;
    while (c) {
        route.push_back(c);
        if (c == gen.startCell) break;
        const mapGenerator::cell* back = nullptr;
        for (const mapGenerator::cell* n : c->connections) {
            if (n->dist == c->dist - 1) back = n;
        }
        c = back;
    }
    return route;
}

struct Collector {
    int score = 0;       // collected towards the next note
    int notes = 0;       // unlocked so far
    long long total = 0; // every point taken
    void take(int s) {
        total += s;
        score += s;
        if (score >= 100) {
            ++notes;
            score = 0;
        }
    }
};

struct LevelSums {
    double documents = 0, all = 0, route = 0, near = 0, rooms = 0;
};

} // namespace
} // namespace deeper

int main(int argc, char** argv) {
    using namespace deeper;
    const int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    Log::setConsole(false);
    registerAllTypes();
    Assets::setDataRoot(DEEPER_SOURCE_DIR "/data");
    Assets::setGeneratedRoot(DEEPER_ASSET_DIR);
    PhysicsWorld world;
    std::unique_ptr<Scene> scene = loadSceneFile("scenes/level.json");
    Scene::setActive(scene.get());
    auto* gen = scene->find("Map")->getComponent<mapGenerator>();
    gen->GenNewMap = false;
    scene->runStarts();
    const std::vector<Ref<SceneObject>> monsters = gen->monster;

    LevelSums sums[kLevels];
    // Notes unlocked by the end of each level, summed over seeds (one run of eleven levels per seed).
    double notesAll[kLevels] = {}, notesRoute[kLevels] = {}, notesNear[kLevels] = {};
    for (int seed = 1; seed <= seeds; ++seed) {
        Collector all, route, near;
        for (int level = 0; level < kLevels; ++level) {
            mapGenerator::difficulty = level;
            gen->monster = monsters;
            Random::initState(static_cast<uint32_t>(seed * 7919 + level));
            gen->GenMap();
            const std::vector<const mapGenerator::cell*> way = routeToElevator(*gen);
            std::set<const mapGenerator::cell*> onWay(way.begin(), way.end());
            std::set<const mapGenerator::cell*> nearWay = onWay;
            for (const mapGenerator::cell* c : way) nearWay.insert(c->connections.begin(), c->connections.end());
            LevelSums& s = sums[level];
            s.rooms += static_cast<double>(gen->roomsField.size());
            for (const mapGenerator::cell* c : gen->roomsField) {
                for (int score : documentScores(*c)) {
                    s.documents += 1;
                    s.all += score;
                    all.take(score);
                    if (onWay.count(c)) {
                        s.route += score;
                        route.take(score);
                    }
                    if (nearWay.count(c)) {
                        s.near += score;
                        near.take(score);
                    }
                }
            }
            notesAll[level] += all.notes;
            notesRoute[level] += route.notes;
            notesNear[level] += near.notes;
            gen->deleteOldLevel();
            scene->flushDestroys();
        }
    }
    mapGenerator::difficulty = 0;
    std::printf("%d seeds per level; means per level, notes unlocked by the end of the level (cumulative)\n", seeds);
    std::printf("level  rooms  documents  score:all  route  near   notes:all  route   near\n");
    for (int level = 0; level < kLevels; ++level) {
        const LevelSums& s = sums[level];
        std::printf("%5d %6.0f %10.1f %10.0f %6.0f %5.0f %11.1f %6.1f %6.1f\n", level, s.rooms / seeds,
                    s.documents / seeds, s.all / seeds, s.route / seeds, s.near / seeds, notesAll[level] / seeds,
                    notesRoute[level] / seeds, notesNear[level] / seeds);
    }
    Scene::setActive(nullptr);
    return 0;
}
