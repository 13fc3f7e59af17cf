#pragma once

#include "Node.h"

#include <string>
#include <utility>
#include <vector>

namespace roomgen {

// A room's waypoint graph while it is being laid out: points, links written both
// ways, and the door points with the side each faces.
class NavGraph {
public:
    int add(V3 position);
    // Links a and b both ways (once).
    void link(int a, int b);
    void door(int point, int direction) { doors_.push_back({point, direction}); }

    size_t size() const { return points_.size(); }
    V3 position(int i) const { return points_[static_cast<size_t>(i)]; }
    const std::vector<int>& links(int i) const { return links_[static_cast<size_t>(i)]; }
    const std::vector<std::pair<int, int>>& doors() const { return doors_; }

    // The data strings: "1 4" per point, and "0:2 5:0" for the doors.
    std::vector<std::string> connectionStrings() const;
    std::string doorString() const;
    // Points from which some door point cannot be reached along the links.
    std::vector<int> pointsMissingADoor() const;

private:
    std::vector<V3> points_;
    std::vector<std::vector<int>> links_;
    std::vector<std::pair<int, int>> doors_;
};

} // namespace roomgen
