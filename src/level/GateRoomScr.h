#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/data/Assets.h"
#include "platform/data/Prefab.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace deeper {

class controllerScr;
class GateScr;

// The root behaviour of a gate room. Each of its four sides (template directions)
// has activator items (fuses) that the generator scatters over the group on that
// side, the storage spot id each item needs, the controllers (fuse boxes) and the
// gates that open once every controller of the side is activated.
class GateRoomScr : public Behaviour {
public:
    using Items = std::vector<AssetRef<Prefab>>;
    using Ids = std::vector<int32_t>;
    using Controllers = std::vector<Ref<controllerScr>>;
    using Gates = std::vector<Ref<GateScr>>;

    // One side's activators, as the generator scatters them.
    struct SideItems {
        const Items* items = nullptr;
        const Ids* ids = nullptr;
        int32_t realDir = 0; // the template side that faces the asked world direction
    };

    GateRoomScr() = default;

    const char* typeName() const override { return "GateRoomScr"; }
    void visitFields(FieldVisitor& v) override;

    // Tells every controller its side and its room.
    void Init();
    // The items of the side facing world direction dir in a room turned by
    // rotation quarter turns; none (with a log line) for a direction outside 0..3.
    std::optional<SideItems> getItemsActivatorsByDirection(int32_t dir, int32_t rotation);
    // Items that found no storage count as fitted: activates that many controllers
    // of side dir.
    void GenMechanics(const Items& problemItems, const Ids& ids, int32_t dir);
    // Opens the side's gates once all its controllers are activated.
    void activationSignal(int32_t doorID);

    const Items& itemsOf(int32_t side) const;
    const Ids& idsOf(int32_t side) const;
    const Controllers& controllersOf(int32_t side) const;
    const Gates& gatesOf(int32_t side) const;

    // Scene data, by template side.
    Items zeroDirItems, oneDirItems, twoDirItems, threeDirItems;
    Ids zeroDirIds, oneDirIds, twoDirIds, threeDirIds;
    Controllers ZeroDirControllers, oneDirControllers, twoDirControllers, threeDirControllers;
    Gates zeroGates, oneGates, twoGates, threeGates;

private:
    static size_t sideIndex(int32_t side);
};

} // namespace deeper
