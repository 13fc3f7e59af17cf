#include "platform/core/ComponentBlocks.h"

#include <new>

#include <sanitizer/asan_interface.h>

namespace deeper {
namespace {

// A block on a free list stays poisoned, so the address sanitizer still reports a
// component used after it was destroyed (without the sanitizer these do nothing).
void poison(void* block, size_t bytes) { ASAN_POISON_MEMORY_REGION(block, bytes); }

void unpoison(void* block, size_t bytes) { ASAN_UNPOISON_MEMORY_REGION(block, bytes); }

// Asks for the next block of a size ahead of the object made in it: a level makes
// about 130,000 objects and components in memory the last level left long ago,
// and each would otherwise wait for every line of its block as it is filled.
void prefetchBlock(const void* block, size_t bytes) {
    constexpr size_t kLine = 64;
    const auto* bytesAt = static_cast<const char*>(block);
    for (size_t at = 0; at < bytes; at += kLine) __builtin_prefetch(bytesAt + at, 1);
}

} // namespace

ComponentBlocks::~ComponentBlocks() {
    for (void* region : regions_) {
        unpoison(region, kChunkBytes * kChunksPerRegion);
        ::operator delete (region, std::align_val_t{kChunkBytes});
    }
}

ComponentBlocks::Chunk* ComponentBlocks::chunkOf(void* block) {
    return reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(block) & ~uintptr_t{kChunkBytes - 1});
}

void* ComponentBlocks::allocate(size_t size) {
    if (size == 0 || size > kLargestBlock) return ::operator new(size);
    const size_t sizeClass = (size - 1) / kGranule;
    Chunk* c = current_[sizeClass];
    if (!c || full(*c)) c = &chunkWithRoom(sizeClass);
    const size_t bytes = blockBytes(sizeClass);
    void* block;
    if (c->freed) {
        block = c->freed;
        unpoison(block, bytes);
        c->freed = c->freed->next;
        if (c->freed) prefetchBlock(c->freed, bytes);
    } else {
        block = c->fresh;
        c->fresh += bytes;
        unpoison(block, bytes);
        if (c->fresh + bytes <= c->end) prefetchBlock(c->fresh, bytes);
    }
    ++c->used;
    ++inUse_;
    return block;
}

void ComponentBlocks::release(void* block, size_t size) {
    if (!block) return;
    if (size == 0 || size > kLargestBlock) {
        ::operator delete(block);
        return;
    }
    Chunk& c = *chunkOf(block);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = c.freed;
    c.freed = freed;
    poison(block, blockBytes(c.sizeClass));
    --c.used;
    --inUse_;
    const bool isCurrent = current_[c.sizeClass] == &c;
    if (c.used == 0) {
        // Nothing left in it: its next blocks come in address order again.
        if (c.in != Chunk::List::none) unlink(c);
        const size_t sizeClass = c.sizeClass;
        start(c, sizeClass);
        if (!isCurrent) link(c, Chunk::List::empty);
    } else if (c.in == Chunk::List::none && !isCurrent) {
        link(c, Chunk::List::withRoom);
    }
}

void ComponentBlocks::releaseEmptyRegions(size_t keepBytes) {
    size_t kept = 0;
    size_t keptEmpty = 0;
    for (void* region : regions_) {
        auto* bytes = static_cast<unsigned char*>(region);
        bool empty = true;
        for (size_t i = 0; i < kChunksPerRegion && empty; ++i) {
            empty = reinterpret_cast<Chunk*>(bytes + i * kChunkBytes)->used == 0;
        }
        if (!empty || (keptEmpty + 1) * kChunkBytes * kChunksPerRegion <= keepBytes) {
            if (empty) ++keptEmpty;
            regions_[kept++] = region;
            continue;
        }
        for (size_t i = 0; i < kChunksPerRegion; ++i) {
            Chunk& c = *reinterpret_cast<Chunk*>(bytes + i * kChunkBytes);
            if (c.in != Chunk::List::none) unlink(c);
            if (current_[c.sizeClass] == &c) current_[c.sizeClass] = nullptr;
        }
        unpoison(region, kChunkBytes * kChunksPerRegion);
        ::operator delete (region, std::align_val_t{kChunkBytes});
        chunkCount_ -= kChunksPerRegion;
    }
    regions_.resize(kept);
}

void ComponentBlocks::start(Chunk& c, size_t sizeClass) {
    static_assert(sizeof(Chunk) <= kHeaderBytes);
    c.sizeClass = static_cast<uint32_t>(sizeClass);
    c.freed = nullptr;
    c.used = 0;
    c.fresh = reinterpret_cast<unsigned char*>(&c) + kHeaderBytes;
    c.end = reinterpret_cast<unsigned char*>(&c) + kChunkBytes;
    poison(c.fresh, static_cast<size_t>(c.end - c.fresh));
}

ComponentBlocks::Chunk& ComponentBlocks::chunkWithRoom(size_t sizeClass) {
    Chunk* c = withRoom_[sizeClass];
    if (c) {
        unlink(*c);
    } else {
        if (!empty_) addRegion();
        c = empty_;
        unlink(*c);
        start(*c, sizeClass);
    }
    // The chunk it replaces is full, so it is in no list until a block comes back.
    current_[sizeClass] = c;
    return *c;
}

ComponentBlocks::Chunk*& ComponentBlocks::head(const Chunk& c) {
    return c.in == Chunk::List::empty ? empty_ : withRoom_[c.sizeClass];
}

void ComponentBlocks::link(Chunk& c, Chunk::List list) {
    c.in = list;
    Chunk*& first = head(c);
    c.prev = nullptr;
    c.next = first;
    if (first) first->prev = &c;
    first = &c;
}

void ComponentBlocks::unlink(Chunk& c) {
    Chunk*& first = head(c);
    if (c.prev) {
        c.prev->next = c.next;
    } else {
        first = c.next;
    }
    if (c.next) c.next->prev = c.prev;
    c.prev = nullptr;
    c.next = nullptr;
    c.in = Chunk::List::none;
}

void ComponentBlocks::addRegion() {
    void* region = ::operator new (kChunkBytes* kChunksPerRegion, std::align_val_t{kChunkBytes});
    regions_.push_back(region);
    auto* bytes = static_cast<unsigned char*>(region);
    // Linked last chunk first, so the region is used from its start.
    for (size_t i = kChunksPerRegion; i-- > 0;) {
        auto* c = new (bytes + i * kChunkBytes) Chunk;
        start(*c, 0);
        link(*c, Chunk::List::empty);
    }
    chunkCount_ += kChunksPerRegion;
}

} // namespace deeper
