#pragma once

#include <cstdint>

namespace deeper {

// Everything that a Ref<T> can point at. Each live object holds a slot in one
// table; destroying the object bumps the slot's generation, so every handle to it
// reads as none from then on, even if the slot is reused.
class Handled {
public:
    Handled();
    // A copy is a new object with an identity of its own.
    Handled(const Handled&);
    Handled& operator=(const Handled&) { return *this; }
    virtual ~Handled();

    uint32_t handleIndex() const { return index_; }
    uint32_t handleGeneration() const { return generation_; }

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

// The live object behind (index, generation), or nullptr.
Handled* resolveHandle(uint32_t index, uint32_t generation);

// How many objects are alive; tests use it to find leaks.
uint32_t liveHandleCount();

} // namespace deeper
