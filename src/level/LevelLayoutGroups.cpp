// Gate cells and the isolated groups between them: junctions of the room tree
// become gates at random, kept apart by transitionMinFreeSpace steps, and the
// rest of the tree falls into groups that only gates join.

#include "level/LevelLayout.h"

#include <algorithm>

namespace deeper {

bool LevelLayout::selectGates(const CheckedSettings& settings, RandomSource& random) {
    std::vector<cell*> candidates;
    for (cell* c : mainRegion) {
        if (c->connections.size() >= 3) {
            c->freeNum = -1;
            candidates.push_back(c);
        }
    }
    if (candidates.empty()) return false;

    // Tree distance from the newest gate, by a breadth-first walk that stops at
    // the spacing; stamps say which gate's walk reached a cell.
    const size_t cellCount = space.size() * space.size();
    std::vector<int> stamp(cellCount, -1);
    std::vector<std::pair<cell*, int>> walk;
    int gateIndex = 0;
    while (!candidates.empty()) {
        cell* gate = candidates[static_cast<size_t>(random.range(0, static_cast<int>(candidates.size())))];
        gate->freeNum = -2;
        gateList.push_back(gate);
        mainRegion.erase(std::find(mainRegion.begin(), mainRegion.end(), gate));
        candidates.erase(std::find(candidates.begin(), candidates.end(), gate));

        walk.clear();
        walk.emplace_back(gate, 0);
        stamp[indexOf(*gate)] = gateIndex;
        for (size_t head = 0; head < walk.size(); ++head) {
            const auto [c, depth] = walk[head];
            if (depth == settings.gateSpacing) continue;
            for (cell* n : c->connections) {
                if (stamp[indexOf(*n)] == gateIndex) continue;
                stamp[indexOf(*n)] = gateIndex;
                walk.emplace_back(n, depth + 1);
            }
        }
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                        [&](cell* c) { return stamp[indexOf(*c)] == gateIndex; }),
                         candidates.end());
        ++gateIndex;
    }
    return true;
}

void LevelLayout::buildGroups() {
    // rest is only ever read at its front, so taking a cell out of it is a mark;
    // a cell that is queued or a member is marked as seen.
    const std::vector<cell*> rest = mainRegion;
    const size_t cellCount = space.size() * space.size();
    std::vector<char> taken(cellCount, 0);
    std::vector<char> seen(cellCount, 0);
    std::vector<cell*> border;
    std::vector<cell*> members;
    std::vector<cell*> queue;
    size_t front = 0;
    while (true) {
        while (front < rest.size() && taken[indexOf(*rest[front])]) ++front;
        if (front == rest.size()) break;

        groupList.push_back(std::make_unique<isolatedGroup>());
        isolatedGroup* group = groupList.back().get();
        border.clear();
        members.clear();
        queue.clear();
        size_t head = 0;
        cell* cur = rest[front];
        taken[indexOf(*cur)] = 1;
        seen[indexOf(*cur)] = 1;
        while (true) {
            for (cell* n : cur->connections) {
                if (n->freeNum == -2) {
                    if (std::find(border.begin(), border.end(), n) == border.end()) {
                        border.push_back(n);
                        n->connectGroup(group);
                    }
                } else if (!seen[indexOf(*n)]) {
                    seen[indexOf(*n)] = 1;
                    taken[indexOf(*n)] = 1;
                    queue.push_back(n);
                }
            }
            cur->spaceGroup = group;
            members.push_back(cur);
            if (head == queue.size()) break;
            cur = queue[head++];
        }
        group->cellsContains = members;
        group->InitGates(static_cast<int>(border.size()));
    }
}

} // namespace deeper
