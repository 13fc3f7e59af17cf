/*
 * Builds a waypoint graph whose points are named by the index add returns, then turns it into the
 * strings stored in the room data. points_ and links_ grow together, so entry i of both describes
 * the same point, and link and door need indices that add has already returned.
 */
#include "NavGraph.h"

#include <algorithm>
#include <deque>

namespace roomgen {

int NavGraph::add(V3 position) {
    points_.push_back(position);
    links_.emplace_back();
    return static_cast<int>(points_.size() - 1);
}

void NavGraph::link(int a, int b) {
    if (a == b) return;
    auto& la = links_[static_cast<size_t>(a)];
    auto& lb = links_[static_cast<size_t>(b)];
    if (std::find(la.begin(), la.end(), b) == la.end()) la.push_back(b);
    if (std::find(lb.begin(), lb.end(), a) == lb.end()) lb.push_back(a);
}

std::vector<std::string> NavGraph::connectionStrings() const {
    std::vector<std::string> out;
    // A point without links still yields an empty string, so string i keeps belonging to point i.
    for (const auto& list : links_) {
        std::string s;
        for (int id : list) s += (s.empty() ? "" : " ") + std::to_string(id);
        out.push_back(s);
    }
    return out;
}

std::string NavGraph::doorString() const {
    std::string s;
    for (const auto& [point, dir] : doors_)
        s += (s.empty() ? "" : " ") + std::to_string(point) + ":" + std::to_string(dir);
    return s;
}

// Walks breadth-first from every point and reports a start once, at the first door its walk did
// not reach; without doors the result is empty.
std::vector<int> NavGraph::pointsMissingADoor() const {
    std::vector<int> missing;
    for (size_t start = 0; start < points_.size(); ++start) {
        std::vector<bool> seen(points_.size(), false);
        std::deque<int> queue{static_cast<int>(start)};
        seen[start] = true;
        while (!queue.empty()) {
            const int p = queue.front();
            queue.pop_front();
            for (int n : links_[static_cast<size_t>(p)]) {
                if (!seen[static_cast<size_t>(n)]) {
                    seen[static_cast<size_t>(n)] = true;
                    queue.push_back(n);
                }
            }
        }
        for (const auto& door : doors_) {
            if (!seen[static_cast<size_t>(door.first)]) {
                missing.push_back(static_cast<int>(start));
                break;
            }
        }
    }
    return missing;
}

} // namespace roomgen
