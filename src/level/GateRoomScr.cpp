/*
 * Holds the items, storage ids, controllers and gates of a room's four sides and ties them
 * together by side number. The accessors pick one of four lists and throw IndexError for a side
 * outside 0..3. Init() hands each controller its room and side, GenMechanics() activates
 * controllers for items that could not be placed, and activationSignal() opens a side's gates when
 * its last controller is active.
 */
#include "level/GateRoomScr.h"

#include "level/GateScr.h"
#include "level/controllerScr.h"
#include "platform/core/Errors.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"

#include <string>

namespace deeper {

void GateRoomScr::visitFields(FieldVisitor& v) {
    field(v, "zeroDirItems", zeroDirItems);
    field(v, "zeroDirIds", zeroDirIds);
    field(v, "ZeroDirControllers", ZeroDirControllers);
    field(v, "zeroGates", zeroGates);
    field(v, "oneDirItems", oneDirItems);
    field(v, "oneDirIds", oneDirIds);
    field(v, "oneDirControllers", oneDirControllers);
    field(v, "oneGates", oneGates);
    field(v, "twoDirItems", twoDirItems);
    field(v, "twoDirIds", twoDirIds);
    field(v, "twoDirControllers", twoDirControllers);
    field(v, "twoGates", twoGates);
    field(v, "threeDirItems", threeDirItems);
    field(v, "threeDirIds", threeDirIds);
    field(v, "threeDirControllers", threeDirControllers);
    field(v, "threeGates", threeGates);
}

size_t GateRoomScr::sideIndex(int32_t side) {
    if (side < 0 || side > 3) throw IndexError("a gate room has no side " + std::to_string(side));
    return static_cast<size_t>(side);
}

const GateRoomScr::Items& GateRoomScr::itemsOf(int32_t side) const {
    // The array order is the side number, so it must stay zero, one, two, three here and in the
    // three accessors below.
    const std::array<const Items*, 4> all{&zeroDirItems, &oneDirItems, &twoDirItems, &threeDirItems};
    return *all[sideIndex(side)];
}

const GateRoomScr::Ids& GateRoomScr::idsOf(int32_t side) const {
    const std::array<const Ids*, 4> all{&zeroDirIds, &oneDirIds, &twoDirIds, &threeDirIds};
    return *all[sideIndex(side)];
}

const GateRoomScr::Controllers& GateRoomScr::controllersOf(int32_t side) const {
    const std::array<const Controllers*, 4> all{&ZeroDirControllers, &oneDirControllers, &twoDirControllers,
                                                &threeDirControllers};
    return *all[sideIndex(side)];
}

const GateRoomScr::Gates& GateRoomScr::gatesOf(int32_t side) const {
    const std::array<const Gates*, 4> all{&zeroGates, &oneGates, &twoGates, &threeGates};
    return *all[sideIndex(side)];
}

void GateRoomScr::Init() {
    for (int32_t side = 0; side < 4; ++side) {
        for (const auto& controller : controllersOf(side)) {
            controller->gateRoom = this;
            controller->doorId = side;
        }
    }
}

std::optional<GateRoomScr::SideItems> GateRoomScr::getItemsActivatorsByDirection(int32_t dir, int32_t rotation) {
    // Undoes the room's rotation: world direction 0 in a room turned once gives -1, wrapped to
    // side 3, while direction 3 turned once gives side 2.
    int32_t realDir = dir - rotation;
    if (realDir < 0) realDir += 4;
    if (realDir < 0 || realDir > 3) {
        Log::error("GateRoomScr items dir error");
        return std::nullopt;
    }
    return SideItems{&itemsOf(realDir), &idsOf(realDir), realDir};
}

void GateRoomScr::GenMechanics(const Items& problemItems, const Ids& /*ids*/, int32_t dir) {
    try {
        const Controllers& controllers = controllersOf(dir);
        for (size_t j = 0; j < problemItems.size(); ++j) {
            // Controllers are activated from the front of the list, one per item. With three items
            // and two controllers, both are activated before the third item raises the error.
            if (j >= controllers.size()) throw IndexError("more activator items than controllers");
            controllers[j]->Activate();
        }
    } catch (const std::exception&) {
        Log::error("error with GenMechanics() function");
    }
}

void GateRoomScr::activationSignal(int32_t doorID) {
    if (doorID < 0 || doorID > 3) return;
    const Gates& gates = gatesOf(doorID);
    const Controllers& controllers = controllersOf(doorID);
    size_t activated = 0;
    for (const auto& controller : controllers) {
        if (controller->activated) ++activated;
    }
    // Counting afresh on each signal makes repeated signals harmless to the count. A side without
    // controllers compares 0 with 0 and opens its gates.
    if (activated != controllers.size()) return;
    for (const auto& gate : gates) gate->Open();
}

} // namespace deeper
