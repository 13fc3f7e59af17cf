/*
 * Checks a room template and returns one line of text for each problem, or an empty list when none
 * was found. checkRoomTemplate drives it: the room's own fields come first, then its waypoints,
 * storages, gate sides, elevators and swinging doors. The helpers append to one shared Problems
 * object and do not stop at the first fault, so a single run reports as much as it can. Only a
 * missing OneBlockRoom ends the run early, because the exits and storages are read from it.
 */
#include "level/RoomTemplateCheck.h"

#include "level/GateRoomScr.h"
#include "level/GateScr.h"
#include "level/OneBlockRoom.h"
#include "level/SwingingDoor.h"
#include "level/button.h"
#include "level/controllerScr.h"
#include "level/elevator.h"
#include "level/storageItemsGenerator.h"
#include "navigation/WayPoints.h"
#include "navigation/WayPointsValidation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

#include <algorithm>

namespace deeper {
namespace {

class Problems {
public:
    explicit Problems(const SceneObject& root) : prefix_("room template \"" + root.name + "\": ") {}
    void add(const std::string& text) { lines_.push_back(prefix_ + text); }
    // Takes lines as they are, without the prefix: the waypoint validation is handed the room's
    // name itself.
    void addAll(std::vector<std::string> more) {
        for (auto& line : more) lines_.push_back(std::move(line));
    }
    // Moves the lines out, so it belongs at the very end, once nothing more will be added.
    std::vector<std::string> take() { return std::move(lines_); }

private:
    std::string prefix_;
    std::vector<std::string> lines_;
};

template <class T>
bool allSet(const std::vector<Ref<T>>& refs) {
    // An empty list passes, so a room or gate side without such entries is not reported here.
    return std::all_of(refs.begin(), refs.end(), [](const Ref<T>& r) { return r.get() != nullptr; });
}

bool allSet(const std::vector<AssetRef<Prefab>>& assets) {
    return std::all_of(assets.begin(), assets.end(), [](const AssetRef<Prefab>& a) { return a.get() != nullptr; });
}

void checkStorage(const storageItemsGenerator& storage, Problems& out) {
    const std::string name = "storage \"" + storage.object().name + "\"";
    // The counts must match exactly, so surplus ids are reported as well as missing ones: 4 points
    // with 3 or 5 spawnIds both give a line.
    if (storage.spotCount() != storage.spawnIds.size()) {
        out.add(name + " has " + std::to_string(storage.spotCount()) + " spawn points but " +
                std::to_string(storage.spawnIds.size()) + " spawnIds");
    }
    if (!allSet(storage.spawnPoints)) out.add(name + " has a spawn point that is not set");
    if (storage.spotCount() != 0 && storage.items.empty()) out.add(name + " has spawn points but no items");
    if (!allSet(storage.items)) out.add(name + " has an item that names no template");
}

void checkGateSides(const GateRoomScr& gate, const std::vector<int32_t>& exits, Problems& out) {
    for (int32_t side = 0; side < 4; ++side) {
        const std::string name = "gate side " + std::to_string(side);
        const size_t items = gate.itemsOf(side).size();
        const size_t ids = gate.idsOf(side).size();
        const size_t controllers = gate.controllersOf(side).size();
        // Unlike a storage, a gate side may have spare ids: 2 items with 3 ids pass, 3 items with
        // 2 ids do not.
        if (ids < items) {
            out.add(name + " has " + std::to_string(items) + " items but " + std::to_string(ids) + " ids");
        }
        if (!allSet(gate.itemsOf(side))) out.add(name + " has an item that names no template");
        if (!allSet(gate.controllersOf(side))) out.add(name + " has a controller that is not set");
        if (!allSet(gate.gatesOf(side))) out.add(name + " has a gate that is not set");
        if (controllers < items) {
            out.add(name + " has more items than controllers (" + std::to_string(items) + " for " +
                    std::to_string(controllers) + ")");
        }
        const bool isExit = std::find(exits.begin(), exits.end(), side) != exits.end();
        // The checks below matter only where a gate bars a way out. For a corner room with exits 0
        // and 1, sides 2 and 3 stop here even if they list gates.
        if (!isExit || gate.gatesOf(side).empty()) continue;
        // Only a controller's activation opens gates, and only items can activate them.
        if (controllers == 0) out.add(name + " has gates but no controller, so they can never open");
        // Together with the opposite check above, this makes a gated exit need as many items as
        // controllers: 2 items for 3 controllers fail here, 3 items for 2 controllers fail above.
        if (items < controllers) {
            out.add(name + " has " + std::to_string(controllers) + " controllers but only " + std::to_string(items) +
                    " items, so its own fuses cannot open it");
        }
    }
}

void checkElevator(const SceneObject& root, Problems& out) {
    for (const elevator* lift : root.getComponentsInChildren<elevator>(true)) {
        if (!lift->shaftDoor || !lift->elevatorObj || !lift->elevatorDoor) {
            out.add("elevator \"" + lift->object().name + "\" misses its shaft door, car or car door");
        }
    }
    for (const button* call : root.getComponentsInChildren<button>(true)) {
        if (!call->el) out.add("button \"" + call->object().name + "\" has no elevator");
        if (call->state < 0 || call->state > 3) {
            out.add("button \"" + call->object().name + "\" asks for state " + std::to_string(call->state) +
                    "; states are 0..3");
        }
    }
}

// A cupboard door swings its leaf, which must lie below it (the swing turns the
// leaf's own pose). The player walks into and the use button aims at a solid part
// of the leaf tagged "door", and both find the door above that part; the door
// creaks and bangs through its own sound source.
void checkSwingingDoors(const SceneObject& root, Problems& out) {
    for (const SwingingDoor* door : root.getComponentsInChildren<SwingingDoor>(true)) {
        // The door is cast to Component to reach the scene object that names it in messages; one
        // that is no Component is skipped.
        const auto* behaviour = dynamic_cast<const Component*>(door);
        if (!behaviour) continue;
        const SceneObject& hinge = behaviour->object();
        const Transform* parent = hinge.transform().parent();
        const std::string name =
            "hinged door \"" + (parent ? parent->object().name + "/" : std::string()) + hinge.name + "\"";
        const SceneObject* leaf = door->swungLeaf();
        // The hinge object does not count as its own leaf. Without a proper leaf the door is left
        // at this one line, since the checks that follow search the leaf's parts.
        if (!leaf || leaf == &hinge || !leaf->transform().isChildOf(hinge.transform())) {
            out.add(name + " has no leaf below it to swing");
            continue;
        }
        const auto parts = leaf->getComponentsInChildren<Collider>(true);
        // The last condition ties the part to this very door: a tagged collider that finds another
        // SwingingDoor above it first does not count.
        const bool handled = std::any_of(parts.begin(), parts.end(), [door](const Collider* c) {
            return !c->isTrigger() && c->object().compareTag("door") && c->getComponentInParent<SwingingDoor>() == door;
        });
        if (!handled) out.add(name + " has no solid part of its leaf tagged \"door\" to push or pull");
        if (!hinge.getComponent<AudioSource>()) out.add(name + " has no AudioSource to creak and bang with");
        // Written as a negated comparison so that a NaN angle is reported along with zero and
        // negative ones.
        if (!(door->openingAngle() > 0.0f))
            out.add(name + " cannot open: MaxAngle " + std::to_string(door->openingAngle()));
    }
}

} // namespace

std::vector<std::string> checkRoomTemplate(const SceneObject& root, int32_t typesCount, int32_t biomsCount) {
    Problems out(root);
    const OneBlockRoom* room = root.getComponent<OneBlockRoom>();
    const WayPoints* graph = root.getComponent<WayPoints>();
    if (!room) out.add("has no OneBlockRoom on its root");
    if (!graph) out.add("has no WayPoints on its root");
    // Both root components are tested before this return, so a template lacking both gets two
    // lines.
    if (!room) return out.take();

    const std::vector<int32_t> exits = OneBlockRoom::exitsOfType(room->type);
    // Unknown types, negative ones included, have no exits. A known type can still lie beyond the
    // catalogue: type 4 fails when typesCount is 4.
    if (exits.empty() || room->type >= typesCount) {
        out.add("type " + std::to_string(room->type) + " is not a room type of the catalogue");
    }
    if (room->biomID < 0 || room->biomID >= biomsCount) {
        out.add("biomID " + std::to_string(room->biomID) + " is outside the catalogue's " + std::to_string(biomsCount) +
                " biomes");
    }
    // Zero passes; the negation makes NaN fail like a negative number.
    if (!(room->chance >= 0.0f)) out.add("chance must not be negative");
    // The graph is judged against the exits, so it is skipped for an unknown type, which is
    // already reported.
    if (graph && !exits.empty()) out.addAll(validateWayPoints(*graph, exits, root.name));
    if (!allSet(room->storages)) out.add("a storage of the room is not set");
    for (const auto& storage : room->storages) {
        // Unset entries were reported by the line above and must not be dereferenced here.
        if (storage) checkStorage(*storage, out);
    }
    if (!allSet(room->spawnPositions)) out.add("a spawn position is not set");
    if (const GateRoomScr* gate = root.getComponent<GateRoomScr>()) checkGateSides(*gate, exits, out);
    checkElevator(root, out);
    checkSwingingDoors(root, out);
    return out.take();
}

} // namespace deeper
