#include "platform/core/Handle.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <vector>

namespace deeper {
namespace {

struct Slot {
    Handled* object = nullptr;
    uint32_t generation = 1;
};

// Slots live in pages of a fixed size, added as the table fills: one list grown
// by doubling kept up to twice what a level needs (and both lists at once while
// it moved). A slot never moves once made.
constexpr uint32_t kPageBits = 12;
constexpr uint32_t kPageSlots = 1u << kPageBits;
constexpr uint32_t kSlotsAhead = 8; // two lines of the cache

// Free slots are handed out lowest first, from a bitmap: a level hands out tens
// of thousands in one frame, and filling the table in order keeps those writes
// in the cache, where slots freed in the order the last level was torn down
// would scatter them across it.
struct HandleTable {
    std::vector<std::unique_ptr<Slot[]>> pages;
    uint32_t slotCount = 1;            // slot 0 is never used: index 0 means none
    std::vector<uint64_t> freeBits{0}; // bit i of word w: slot 64w + i is free
    size_t lowestFreeWord = 0;         // no free slot lies in an earlier word
    uint32_t freeCount = 0;
    uint32_t held = 0; // slots in use

    HandleTable() { pages.push_back(std::make_unique<Slot[]>(kPageSlots)); }
    Slot& slot(uint32_t index) const { return pages[index >> kPageBits][index & (kPageSlots - 1)]; }
};

[[gnu::noinline]] HandleTable* makeTable() { return new HandleTable; }

// Never freed: statics elsewhere (asset caches holding prefabs) may destroy
// objects after this file's statics would have gone. Made out of line, so that
// every handle taken or read pays only the check that it exists.
HandleTable& table() {
    static HandleTable* instance = makeTable();
    return *instance;
}

// A slot past the end of the table, on a new page if the last is full.
[[gnu::noinline]] uint32_t appendSlot(HandleTable& t) {
    const uint32_t index = t.slotCount++;
    if ((index >> kPageBits) == t.pages.size()) t.pages.push_back(std::make_unique<Slot[]>(kPageSlots));
    if (t.freeBits.size() * 64 < t.slotCount) t.freeBits.push_back(0);
    return index;
}

uint32_t takeFreeSlot(HandleTable& t) {
    size_t w = t.lowestFreeWord;
    while (t.freeBits[w] == 0) ++w;
    const int bit = std::countr_zero(t.freeBits[w]);
    t.freeBits[w] &= t.freeBits[w] - 1;
    t.lowestFreeWord = w;
    --t.freeCount;
    return static_cast<uint32_t>(w * 64 + static_cast<size_t>(bit));
}

} // namespace

// Out of line: only the few objects something points at come here.
[[gnu::noinline]] void Handled::takeSlot() const {
    HandleTable& t = table();
    index_ = t.freeCount == 0 ? appendSlot(t) : takeFreeSlot(t);
    Slot& slot = t.slot(index_);
    slot.object = const_cast<Handled*>(this);
    generation_ = slot.generation;
    ++t.held;
    // The next slots go out in order, to the next objects pointed at: their line
    // is fetched now, where each would otherwise wait for the table's memory.
    const uint32_t ahead = index_ + kSlotsAhead;
    if ((ahead >> kPageBits) < t.pages.size()) __builtin_prefetch(&t.slot(ahead), 1);
}

Handled::~Handled() {
    --live_;
    if (index_ == 0) return;
    HandleTable& t = table();
    Slot& slot = t.slot(index_);
    slot.object = nullptr;
    ++slot.generation;
    const size_t word = index_ / 64;
    t.freeBits[word] |= uint64_t{1} << (index_ % 64);
    t.lowestFreeWord = std::min(t.lowestFreeWord, word);
    ++t.freeCount;
    --t.held;
}

Handled* resolveHandle(uint32_t index, uint32_t generation) {
    const HandleTable& t = table();
    if (index == 0 || index >= t.slotCount) return nullptr;
    const Slot& slot = t.slot(index);
    return slot.generation == generation ? slot.object : nullptr;
}

uint32_t liveHandleCount() { return Handled::live_; }

uint32_t heldHandleSlots() { return table().held; }

} // namespace deeper
