#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace deeper {

// Memory for scene objects and components: blocks of a few fixed sizes, carved in
// address order from chunks that each hold blocks of one size. A level makes about
// a hundred thousand of them in one frame; a block costs a few instructions where
// the general heap, fragmented by the level torn down before, costs a hundred, and
// a new level's objects sit side by side instead of wherever the last one's were
// freed. A chunk whose blocks are all given back starts afresh and may serve any
// size. Chunks are never returned to the system. Like the scene, main thread only.
class ComponentBlocks {
public:
    ComponentBlocks() = default;
    ~ComponentBlocks();
    ComponentBlocks(const ComponentBlocks&) = delete;
    ComponentBlocks& operator=(const ComponentBlocks&) = delete;

    // Blocks above this size come from the general heap.
    static constexpr size_t kLargestBlock = 1024;

    void* allocate(size_t size);
    // size is the one given to allocate.
    void release(void* block, size_t size);

    // Gives the system back the regions none of whose blocks is in use, but for
    // keepBytes of them. A level's blocks are kept for the next level built in the
    // same scene; a scene that goes hands back all but kKeptForTheNextScene.
    void releaseEmptyRegions(size_t keepBytes = 0);
    // What a scene that goes leaves for the next: the next scene's first copies
    // would pay a page fault for every fresh page otherwise.
    static constexpr size_t kKeptForTheNextScene = 16 * 1024 * 1024;

    // Blocks handed out and not given back, and chunks taken from the system;
    // tests watch them.
    size_t blocksInUse() const { return inUse_; }
    size_t chunkCount() const { return chunkCount_; }

    // The one the scene's classes allocate from, asked by every object and
    // component made. Never freed: objects owned by statics (asset caches holding
    // prefabs) may be destroyed after the statics of the scene's files have gone.
    static ComponentBlocks& shared() {
        static ComponentBlocks* instance = new ComponentBlocks;
        return *instance;
    }

private:
    static constexpr size_t kGranule = 16;
    static constexpr size_t kClasses = kLargestBlock / kGranule;
    static constexpr size_t kChunkBytes = 64 * 1024;
    static constexpr size_t kChunksPerRegion = 16;
    static constexpr size_t kHeaderBytes = 64; // the chunk's header, before its first block

    struct FreeBlock {
        FreeBlock* next;
    };
    // At the start of its chunk, which is aligned to its size, so that a block
    // finds its chunk by its address.
    struct Chunk {
        enum class List : uint8_t { none, withRoom, empty };
        Chunk* prev = nullptr; // in the list named by in
        Chunk* next = nullptr;
        FreeBlock* freed = nullptr;     // blocks given back while others are still in use
        unsigned char* fresh = nullptr; // the first block never handed out
        unsigned char* end = nullptr;
        uint32_t used = 0;
        uint32_t sizeClass = 0;
        List in = List::none; // the current chunk of a size, or a full one, is in none
    };

    static Chunk* chunkOf(void* block);
    static size_t blockBytes(size_t sizeClass) { return (sizeClass + 1) * kGranule; }
    static bool full(const Chunk& c) { return !c.freed && c.fresh + blockBytes(c.sizeClass) > c.end; }
    void start(Chunk& c, size_t sizeClass);
    Chunk& chunkWithRoom(size_t sizeClass);
    Chunk*& head(const Chunk& c);
    void link(Chunk& c, Chunk::List list);
    void unlink(Chunk& c);
    void addRegion();

    std::array<Chunk*, kClasses> current_{};  // where each size allocates now
    std::array<Chunk*, kClasses> withRoom_{}; // other chunks of each size with free blocks
    Chunk* empty_ = nullptr;
    std::vector<void*> regions_; // what was taken from the system, kChunksPerRegion chunks each
    size_t inUse_ = 0;
    size_t chunkCount_ = 0;
};

} // namespace deeper
