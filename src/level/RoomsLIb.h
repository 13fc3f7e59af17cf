#pragma once

#include "platform/core/Behaviour.h"
#include "platform/data/Assets.h"
#include "platform/data/Prefab.h"

#include <cstdint>
#include <vector>

namespace deeper {

class OneBlockRoom;

// A room catalogue: the templates sorted by type (exit layout) and biome, picked
// at random by their weights. Built once when the behaviour is created; templates
// that fail the room check are left out with a log line naming them.
class RoomsLIb : public Behaviour {
public:
    RoomsLIb() = default;

    const char* typeName() const override { return "RoomsLIb"; }
    void visitFields(FieldVisitor& v) override;
    void awake() override;

    void Initialize();
    // One draw; the template of that type and biome (0-based) that the draw falls
    // on, none for an empty slot. A type or biome outside the catalogue raises
    // IndexError.
    const SceneObject* GetRandomRoom(int32_t type, int32_t biom);
    // The walk of GetRandomRoom for a given draw r in [0, sum of the slot's weights].
    const SceneObject* roomAtDraw(int32_t type, int32_t biom, float r) const;

    // Scene data.
    int32_t typesCount = 5;
    int32_t biomsCount = 0;
    std::vector<AssetRef<Prefab>> rooms;

    // Built.
    std::vector<std::vector<std::vector<const OneBlockRoom*>>> roomsSorted; // [type][biome], in rooms order
    std::vector<std::vector<float>> roomsMaxChances;                        // [type][biome]
    int refusedCount = 0;                                                   // templates the check left out

private:
    void checkSlot(int32_t type, int32_t biom) const;
    static void prepareCopyPlans(const OneBlockRoom& room);
};

} // namespace deeper
