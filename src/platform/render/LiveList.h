#pragma once

#include <cstddef>
#include <vector>

namespace deeper {

// The live (enabled and active) components of one type, kept by their own
// onEnable / onDisable so the renderer never walks the scene tree. Removal swaps
// with the last entry, so each component remembers its slot.
template <class T>
class LiveList {
public:
    void add(T* item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(items_.size());
        items_.push_back(item);
    }
    void remove(int& slot) {
        if (slot < 0) return;
        T* last = items_.back();
        items_[static_cast<size_t>(slot)] = last;
        last->liveSlot_ = slot;
        items_.pop_back();
        slot = -1;
    }
    const std::vector<T*>& items() const { return items_; }

private:
    // Never freed: components of scenes held in statics may leave the list
    // during static destruction, after the list itself would have gone.
    std::vector<T*>& items_ = *new std::vector<T*>();
};

} // namespace deeper
