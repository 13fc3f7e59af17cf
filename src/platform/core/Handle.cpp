#include "platform/core/Handle.h"

#include <vector>

namespace deeper {
namespace {

struct Slot {
    Handled* object = nullptr;
    uint32_t generation = 1;
};

struct HandleTable {
    std::vector<Slot> slots{Slot{}}; // slot 0 is never used: index 0 means none
    std::vector<uint32_t> freeSlots;
    uint32_t live = 0;
};

// Never freed: statics elsewhere (asset caches holding prefabs) may destroy
// objects after this file's statics would have gone.
HandleTable& table() {
    static HandleTable* instance = new HandleTable;
    return *instance;
}

void acquire(Handled* object, uint32_t& index, uint32_t& generation) {
    HandleTable& t = table();
    if (t.freeSlots.empty()) {
        t.slots.push_back(Slot{});
        index = static_cast<uint32_t>(t.slots.size() - 1);
    } else {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    }
    t.slots[index].object = object;
    generation = t.slots[index].generation;
    ++t.live;
}

} // namespace

Handled::Handled() { acquire(this, index_, generation_); }

Handled::Handled(const Handled&) { acquire(this, index_, generation_); }

Handled::~Handled() {
    HandleTable& t = table();
    Slot& slot = t.slots[index_];
    slot.object = nullptr;
    ++slot.generation;
    t.freeSlots.push_back(index_);
    --t.live;
}

Handled* resolveHandle(uint32_t index, uint32_t generation) {
    const HandleTable& t = table();
    if (index == 0 || index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[index];
    return slot.generation == generation ? slot.object : nullptr;
}

uint32_t liveHandleCount() { return table().live; }

} // namespace deeper
