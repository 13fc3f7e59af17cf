#pragma once

#include <cstdint>

namespace deeper {

// Everything that a Ref<T> can point at. An object takes a slot in one table the
// first time something asks for its handle (a Ref made to it, its index read):
// a level makes about 130,000 objects and components, and most of them (spawn
// points, the parts of loose items) are never pointed at. Destroying an object
// bumps its slot's generation, so every handle to it reads as none from then on,
// even if the slot is reused.
class Handled {
public:
    Handled() { ++live_; }
    // A copy is a new object with an identity of its own.
    Handled(const Handled&) { ++live_; }
    Handled& operator=(const Handled&) { return *this; }
    virtual ~Handled();

    uint32_t handleIndex() const {
        if (index_ == 0) takeSlot();
        return index_;
    }
    uint32_t handleGeneration() const {
        if (index_ == 0) takeSlot();
        return generation_;
    }
    // Whether a slot was taken; tests watch it.
    bool hasHandle() const { return index_ != 0; }

private:
    friend uint32_t liveHandleCount();
    void takeSlot() const;

    mutable uint32_t index_ = 0; // 0 until a handle is asked for
    mutable uint32_t generation_ = 0;
    static inline uint32_t live_ = 0;
};

// The live object behind (index, generation), or nullptr.
Handled* resolveHandle(uint32_t index, uint32_t generation);

// How many objects are alive, with a handle or not; tests use it to find leaks.
uint32_t liveHandleCount();
// How many slots of the table are held; tests use it to find leaked slots.
uint32_t heldHandleSlots();

} // namespace deeper
