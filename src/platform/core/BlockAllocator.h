#pragma once

#include "platform/core/ComponentBlocks.h"

#include <cstddef>

namespace deeper {

// Lets a scene object's lists (its components, its children) live in the same
// blocks as the object: a level makes tens of thousands of objects in one frame,
// and two lists each from the general heap cost more than the object itself.
template <class T>
class BlockAllocator {
public:
    using value_type = T;

    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) {}

    T* allocate(size_t count) { return static_cast<T*>(ComponentBlocks::shared().allocate(count * sizeof(T))); }
    void deallocate(T* items, size_t count) { ComponentBlocks::shared().release(items, count * sizeof(T)); }

    template <class U>
    bool operator==(const BlockAllocator<U>&) const {
        return true;
    }
};

} // namespace deeper
