/*
 * Runs the checks on an authored graph in stages and gathers the problems as text instead of
 * stopping at the first. Markers, connection strings and door declarations are read first; the
 * later stages run only on what was read successfully, because they use the parsed ids as indices.
 * Doors are then matched with the exits, and a backward search from each distinct door point finds
 * the points that cannot get there.
 */
#include "navigation/WayPointsValidation.h"

#include "navigation/WayPointStrings.h"
#include "navigation/WayPoints.h"

#include <algorithm>
#include <array>
#include <exception>
#include <set>

namespace deeper {
namespace {

std::string joinNumbers(const std::vector<size_t>& numbers) {
    std::string text;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) text += ", ";
        text += std::to_string(numbers[i]);
    }
    return text;
}

// For each point, whether it reaches target along the links (walked backwards
// from the target).
std::vector<bool> pointsReaching(const std::vector<std::vector<int32_t>>& links, size_t target) {
    // Turning the links round lets a single walk from the target answer for every point at once.
    // The ids index this list unchecked, so the links must have been read without a problem.
    std::vector<std::vector<size_t>> incoming(links.size());
    for (size_t i = 0; i < links.size(); ++i) {
        for (int32_t j : links[i]) incoming[static_cast<size_t>(j)].push_back(i);
    }
    std::vector<bool> reaches(links.size(), false);
    std::vector<size_t> pending{target};
    reaches[target] = true;
    while (!pending.empty()) {
        const size_t p = pending.back();
        pending.pop_back();
        for (size_t from : incoming[p]) {
            // Points are marked when they are queued, so each enters pending at most once and
            // loops in the graph end. With links 0 to 1 and 1 to 2, target 2 marks 1 and then 0,
            // while an unlinked point 3 stays false.
            if (!reaches[from]) {
                reaches[from] = true;
                pending.push_back(from);
            }
        }
    }
    return reaches;
}

// Serves one run: the stages pass their results on through links_ and doors_, and run() moves the
// collected problems out at the end. The graph and the exits are held by reference and must
// outlive it.
class Checker {
public:
    Checker(const WayPoints& graph, const std::vector<int32_t>& exits, std::string_view templateName)
        : graph_(graph), exits_(exits), owner_("room template \"" + std::string(templateName) + "\"") {}

    std::vector<std::string> run() {
        const size_t n = graph_.pointCount();
        for (size_t i = 0; i < graph_.pointsPos.size(); ++i) {
            if (!graph_.pointsPos[i]) report("pointsPos[" + std::to_string(i) + "] is not set");
        }
        // Both reads finish before either result is tested, so a bad connection string does not
        // hide a bad door declaration.
        const bool linksRead = readLinks(n);
        const bool doorsRead = readDoors(n);
        if (doorsRead) checkExits();
        if (linksRead && doorsRead) checkReachability();
        return std::move(problems_);
    }

private:
    void report(const std::string& problem) { problems_.push_back(owner_ + ": " + problem); }

    bool readLinks(size_t n) {
        if (graph_.pointsConnections.size() != n) {
            report("pointsConnections has " + std::to_string(graph_.pointsConnections.size()) + " entries for " +
                   std::to_string(n) + " markers in pointsPos and places in pointPositions");
        }
        // Surplus strings are reported but do not stop the reachability check, since the first n
        // still cover every point. For 5 points, 4 strings give false, while 6 can give true with
        // the sixth left unparsed.
        bool ok = graph_.pointsConnections.size() >= n;
        links_.assign(n, {});
        for (size_t i = 0; i < std::min(n, graph_.pointsConnections.size()); ++i) {
            // The try block sits inside the loop so that each malformed string gets its own line
            // and the remaining ones are still read.
            try {
                WayPointStrings::parseConnections(graph_.pointsConnections[i], n,
                                                  {owner_, "pointsConnections", static_cast<int64_t>(i)}, links_[i]);
            } catch (const std::exception& e) {
                problems_.push_back(e.what()); // names the template already
                ok = false;
            }
        }
        return ok;
    }

    bool readDoors(size_t n) {
        if (!graph_.connectingPointsInfo) {
            report("connectingPointsInfo is not set (a room without doors needs the empty string)");
            return false;
        }
        try {
            doors_ = WayPointStrings::parseDoors(*graph_.connectingPointsInfo, n, {owner_, "connectingPointsInfo", -1});
        } catch (const std::exception& e) {
            problems_.push_back(e.what());
            return false;
        }
        return true;
    }

    void checkExits() {
        // The set drops repeated exits, so each direction is judged once, in ascending order.
        const std::set<int32_t> exits(exits_.begin(), exits_.end());
        std::array<std::vector<size_t>, 4> doorsFacing;
        for (size_t k = 0; k < doors_.size(); ++k) {
            const int32_t d = doors_[k].direction;
            // The range test has to come first: a door that reaches the last branch is then known
            // to fit the four slots of doorsFacing, even if exits itself holds a number outside
            // 0..3.
            if (d < 0 || d > 3) {
                report("door point " + std::to_string(k) + " (point " + std::to_string(doors_[k].point) +
                       ") faces direction " + std::to_string(d) + "; directions are 0..3");
            } else if (!exits.contains(d)) {
                report("door point " + std::to_string(k) + " (point " + std::to_string(doors_[k].point) +
                       ") faces direction " + std::to_string(d) + ", where the room has no exit");
            } else {
                doorsFacing[static_cast<size_t>(d)].push_back(k);
            }
        }
        for (int32_t exit : exits) {
            if (exit < 0 || exit > 3) {
                report("exit direction " + std::to_string(exit) + " is not one of 0..3");
                continue;
            }
            // These are entry numbers in the door declarations, not point ids. With exits 0 and 2
            // and two doors both facing 0, exit 0 is reported with entries 0, 1 and exit 2 as
            // having no door point.
            const auto& facing = doorsFacing[static_cast<size_t>(exit)];
            if (facing.empty()) {
                report("the exit toward direction " + std::to_string(exit) + " has no door point");
            } else if (facing.size() > 1) {
                report("the exit toward direction " + std::to_string(exit) + " has " + std::to_string(facing.size()) +
                       " door points (entries " + joinNumbers(facing) + ")");
            }
        }
    }

    void checkReachability() {
        std::set<int32_t> checked;
        for (size_t k = 0; k < doors_.size(); ++k) {
            const int32_t target = doors_[k].point;
            // Door entries that share a point would give the same search result, so only the first
            // of them is searched and named in the report.
            if (!checked.insert(target).second) continue;
            const std::vector<bool> reaches = pointsReaching(links_, static_cast<size_t>(target));
            std::vector<size_t> stranded;
            for (size_t i = 0; i < reaches.size(); ++i) {
                // The target counts as reaching itself, so a room whose single point is its door
                // point has nobody stranded.
                if (!reaches[i]) stranded.push_back(i);
            }
            if (stranded.empty()) continue;
            report(std::string(stranded.size() == 1 ? "point " : "points ") + joinNumbers(stranded) +
                   (stranded.size() == 1 ? " does" : " do") + " not reach door point " + std::to_string(k) +
                   " (point " + std::to_string(target) + ", direction " + std::to_string(doors_[k].direction) +
                   ") along the written links");
        }
    }

    const WayPoints& graph_;
    const std::vector<int32_t>& exits_;
    std::string owner_;
    std::vector<std::string> problems_;
    std::vector<std::vector<int32_t>> links_;
    std::vector<WayPointStrings::DoorDeclaration> doors_;
};

} // namespace

std::vector<std::string> validateWayPoints(const WayPoints& graph, const std::vector<int32_t>& exits,
                                           std::string_view templateName) {
    return Checker(graph, exits, templateName).run();
}

} // namespace deeper
