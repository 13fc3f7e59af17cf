/*
 * Turns the author's picked markers into edits of the graph's connection strings, and draws those
 * strings as debug lines. Each update handles a link request first, then an unlink request, then
 * the drawing, and a refused request ends that update early. Both requests translate the two
 * markers into point indices with checkPointInData and then change one string for each direction.
 * Only the authored fields are written, so points that are already built keep their links until
 * the graph is built again.
 */
#include "navigation/WayPointsEditor.h"

#include "navigation/WayPoints.h"
#include "platform/core/Errors.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/DebugLines.h"

#include <algorithm>
#include <charconv>

namespace deeper {
namespace {

// The ids of a connection string, in order, repeats kept. Every piece between
// single spaces must be an integer, as the graph build demands.
std::vector<int32_t> readIds(const std::string& text) {
    std::vector<int32_t> ids;
    size_t start = 0;
    while (true) {
        // The last piece has no space after it, so find gives npos and min turns that into
        // text.size(), which is also the signal to stop. "3 12" is read as the ranges 0..1 and
        // 2..4.
        const size_t end = std::min(text.find(' ', start), text.size());
        int32_t id = 0;
        const char* first = text.data() + start;
        const char* last = text.data() + end;
        const auto [stop, error] = std::from_chars(first, last, id);
        // from_chars stops quietly at the first character that is not part of a number, so "4x"
        // yields 4 and only the comparison with last rejects it. Empty pieces are refused too, so
        // a doubled or trailing space raises DataError, as does an empty string; callers test for
        // that before calling.
        if (error != std::errc{} || stop != last || first == last) {
            throw DataError("connection string \"" + text + "\": \"" + std::string(first, last) +
                            "\" is not a point id");
        }
        ids.push_back(id);
        if (end == text.size()) return ids;
        start = end + 1;
    }
}

std::string writeIds(const std::vector<int32_t>& ids) {
    std::string text;
    for (int32_t id : ids) text += (text.empty() ? "" : " ") + std::to_string(id);
    return text;
}

// The zero vector for any other number makes DrawConnections end that door's line at the room's
// centre.
Vec3 sideDirection(int32_t d) {
    switch (d) {
    case 0:
        return kForward;
    case 1:
        return kRight;
    case 2:
        return -kForward;
    case 3:
        return -kRight;
    default:
        return Vec3{0.0f};
    }
}

} // namespace

void WayPointsEditor::visitFields(FieldVisitor& v) {
    field(v, "drawConnections", drawConnections);
    field(v, "point1", point1);
    field(v, "point2", point2);
    field(v, "connect", connect);
    field(v, "disconnect", disconnect);
}

void WayPointsEditor::awake() {
    points = Ref<WayPoints>(getComponent<WayPoints>());
    if (!points) Log::error("there is no WayPoints component on the object");
}

void WayPointsEditor::update() {
    // Linking clears point2, so when both flags are set the unlink that follows finds no valid
    // pair and is refused.
    if (connect && !linkRequest()) return;
    if (disconnect && !unlinkRequest()) return;
    if (drawConnections || drawEveryGraph) DrawConnections();
}

int32_t WayPointsEditor::checkPointInData(Transform& p, bool dontAdd) {
    WayPoints& graph = *points;
    // Markers are numbered after the graph's plain places.
    const size_t first = graph.pointPositions.size();
    for (size_t i = 0; i < graph.pointsPos.size(); ++i) {
        if (graph.pointsPos[i].get() == &p) return static_cast<int32_t>(first + i);
    }
    if (dontAdd) return -1;
    // The marker and its string are appended together to keep string i belonging to point i. With
    // 5 places and 2 markers, a new marker gets index 7.
    graph.pointsPos.emplace_back(&p);
    graph.pointsConnections.emplace_back();
    return static_cast<int32_t>(graph.pointCount() - 1);
}

// The request is the caller's own flag, connect or disconnect; clearing it keeps the error from
// being logged again on every update.
bool WayPointsEditor::chosenPairIsValid(bool& request) {
    if (point1 && point2 && point1.get() != point2.get()) return true;
    Log::error("points choose error");
    request = false;
    return false;
}

bool WayPointsEditor::linkRequest() {
    if (!chosenPairIsValid(connect)) return false;
    Transform& first = *point1;
    Transform& second = *point2;
    // Both markers are registered before any link is written, because registering may grow
    // pointsConnections and addLink holds a reference into it.
    const int32_t i1 = checkPointInData(first, false);
    const int32_t i2 = checkPointInData(second, false);
    addLink(i1, i2, first);
    addLink(i2, i1, second);
    // The first marker stays chosen, so more links from it need only a new second one.
    point2 = Ref<Transform>();
    connect = false;
    return true;
}

void WayPointsEditor::addLink(int32_t from, int32_t to, Transform& marker) {
    std::string& text = points->pointsConnections.at(static_cast<size_t>(from));
    if (!text.empty()) {
        const std::vector<int32_t> ids = readIds(text);
        // Whole ids are compared, not text, so an existing 12 is not mistaken for 1. A link
        // already present leaves both the string and the marker's name alone.
        if (std::find(ids.begin(), ids.end(), to) != ids.end()) return;
    }
    marker.object().name = "Point " + std::to_string(from);
    text += (text.empty() ? "" : " ") + std::to_string(to);
}

bool WayPointsEditor::unlinkRequest() {
    if (!chosenPairIsValid(disconnect)) return false;
    // Passing true keeps an unlink from registering a marker that is not yet a point.
    const int32_t i1 = checkPointInData(*point1, true);
    const int32_t i2 = checkPointInData(*point2, true);
    if (i1 == -1 || i2 == -1) {
        // The request stays set until the author picks two points of the graph.
        Log::error("points choose error - fake one or two points");
        return true;
    }
    removeLink(i1, i2);
    removeLink(i2, i1);
    point1 = Ref<Transform>();
    point2 = Ref<Transform>();
    disconnect = false;
    return true;
}

void WayPointsEditor::removeLink(int32_t from, int32_t to) {
    std::string& text = points->pointsConnections.at(static_cast<size_t>(from));
    if (text.empty()) return;
    std::vector<int32_t> ids = readIds(text);
    auto last = std::find(ids.rbegin(), ids.rend(), to);
    if (last == ids.rend()) return;
    // A reverse iterator's base() lies one element past the one it refers to, so stepping on once
    // first gives the element itself. Removing 4 from "4 7 4 9" erases the last match and leaves
    // "4 7 9"; removing the only id leaves the empty string.
    ids.erase(std::next(last).base());
    text = writeIds(ids);
}

void WayPointsEditor::DrawConnections() const {
    const WayPoints* graph = points.get();
    if (!graph) return;
    for (size_t i = 0; i < graph->pointCount() && i < graph->pointsConnections.size(); ++i) {
        const std::string& text = graph->pointsConnections[i];
        if (text.empty() || !graph->pointIsSet(i)) continue;
        for (int32_t j : readIds(text)) {
            DebugLines::drawLine(graph->pointWorldPosition(i), graph->pointWorldPosition(static_cast<size_t>(j)),
                                 Colors::green);
        }
    }
    // Unset door declarations are treated like the empty string here: no door lines.
    const std::string& doors = graph->connectingPointsInfo.value_or("");
    if (doors.empty()) return;
    // A door declaration that cannot be read ends the drawing of doors quietly.
    try {
        const Vec3 centre = transform().position();
        size_t start = 0;
        // After the last entry start becomes size + 1, which ends the loop. "2:1 5:3" draws point
        // 2 to a spot 5 units to the right of the centre and point 5 to one 5 units to the left.
        while (start <= doors.size()) {
            const size_t end = std::min(doors.find(' ', start), doors.size());
            const std::string entry = doors.substr(start, end - start);
            const size_t colon = entry.find(':');
            if (colon == std::string::npos) return;
            const int32_t p = std::stoi(entry.substr(0, colon));
            const int32_t d = std::stoi(entry.substr(colon + 1));
            DebugLines::drawLine(graph->pointWorldPosition(static_cast<size_t>(p)), centre + sideDirection(d) * 5.0f,
                                 Colors::red);
            start = end + 1;
        }
    } catch (const std::exception&) {
    }
}

} // namespace deeper
