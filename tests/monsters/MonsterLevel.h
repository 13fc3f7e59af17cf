#pragma once

#include "scenes/PlayedLevel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace deeper {
class Monster;
} // namespace deeper

namespace deeper::monstertest {

// The level scene as the game plays it, headless (the scene tests' PlayedLevel),
// with the monsters it spawned. Shared by the monsters' scene tests and their
// benchmarks.
class MonsterLevel : public PlayedLevel {
public:
    // `level` is the generator's difficulty: 0 builds 10 x 10 rooms, 10 builds 30 x 30.
    // Programs that run levels in several processes give each its own preferences file.
    explicit MonsterLevel(uint32_t seed, int level = 0, const std::string& prefsName = "monster_level_prefs.txt");

    std::vector<Monster*> monsters;
};

// The first monster of the kind in the level (the stalker, or the spider), once it
// has planned its way to a door; null when the level has none.
Monster* monsterOnItsWay(MonsterLevel& level, bool spider = false);
// The first level from `seed` on that has a monster of the kind.
std::unique_ptr<MonsterLevel> levelWith(bool spider, uint32_t seed = 5, int level = 0,
                                        const std::string& prefsName = "monster_level_prefs.txt");

// A careless player: standing on the monster's route, half-way between the last
// two points before the door it is making for, lighter lit.
void standInItsWay(MonsterLevel& level, const Monster& m);
// A careful player: the next room of the monster's chain and the rooms around it
// dark (their lamps put out), the player in its corner farthest from every way
// through it (its waypoints and their links), lighter off. Returns that corner's
// distance from the nearest way (0 when no spot is dark).
float hideInADarkCorner(MonsterLevel& level, const Monster& m);

// Watches the wandering monsters of a level for getting stuck: a monster that
// wanders (mode 0) and stays within a small circle for more than ten seconds
// stands still, which a wandering monster never should. Searching monsters are
// not judged (they may stand where they last saw the player), nor a spider while
// the player watches it from behind a wall (it freezes then).
class StuckWatch {
public:
    static constexpr float kStuckSeconds = 10.0f;
    static constexpr float kStillRadius = 2.0f; // horizontal units: a walking monster leaves it within seconds

    explicit StuckWatch(const std::vector<Monster*>& monsters);
    // Called after every frame of dt seconds.
    void frame(float dt);

    struct Watched {
        Monster* monster = nullptr;
        Vec3 anchor{0.0f};     // where it stood when it last moved away
        float stillFor = 0.0f; // wandering seconds spent within kStillRadius of anchor
        bool stuck = false;    // it once stood still for more than kStuckSeconds
        Vec3 stuckAt{0.0f};    // where it stood then
        float longestStill = 0.0f;
        float wanderedSeconds = 0.0f;
    };
    const std::vector<Watched>& watched() const { return watched_; }
    int stuckCount() const;

private:
    std::vector<Watched> watched_;
};

} // namespace deeper::monstertest
