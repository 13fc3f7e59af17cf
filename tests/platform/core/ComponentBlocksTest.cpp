/*
 * Checks the allocator behind components through the addresses it hands out and its counts of
 * blocks and chunks. Blocks of one size are carved from chunks, and chunks come in regions, which
 * return to the system once none of their blocks is in use. The caller passes the size again on
 * release, so each test gives a block back with the size it was taken with.
 */
#include "platform/core/ComponentBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace deeper {
namespace {

std::vector<void*> take(ComponentBlocks& blocks, size_t size, size_t count) {
    std::vector<void*> out;
    for (size_t i = 0; i < count; ++i) out.push_back(blocks.allocate(size));
    return out;
}

// Sizes from the smallest to the largest kept in blocks, and one above.
TEST(ComponentBlocksTest, BlocksAreAlignedDistinctAndWholeForEverySize) {
    ComponentBlocks blocks;
    for (size_t size : {size_t{1}, size_t{16}, size_t{17}, size_t{200}, ComponentBlocks::kLargestBlock,
                        ComponentBlocks::kLargestBlock + 1}) {
        SCOPED_TRACE(size);
        std::vector<void*> got = take(blocks, size, 300);
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(got[i]) % 16, 0u);
            std::memset(got[i], static_cast<int>(i & 0xff), size);
        }
        // Checked in a second pass, once every block is filled, so that a later block writing into
        // an earlier one shows up.
        for (size_t i = 0; i < got.size(); ++i) {
            const auto* bytes = static_cast<const unsigned char*>(got[i]);
            EXPECT_TRUE(std::all_of(bytes, bytes + size, [&](unsigned char b) { return b == (i & 0xff); }))
                << "block " << i << " overlaps another";
        }
        for (void* block : got) blocks.release(block, size);
    }
    EXPECT_EQ(blocks.blocksInUse(), 0u);
}

TEST(ComponentBlocksTest, AnEmptiedChunkHandsOutItsBlocksInAddressOrderAgain) {
    ComponentBlocks blocks;
    const std::vector<void*> first = take(blocks, 48, 500);
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end())) << "a fresh chunk is carved in order";
    // Given back in a scrambled order, as a level is torn down.
    std::vector<void*> back = first;
    std::reverse(back.begin(), back.end());
    // The order of release becomes 376 down to 0, then 499 down to 377, so neither a plain stack
    // nor a queue of freed blocks would give the first order back.
    std::rotate(back.begin(), back.begin() + 123, back.end());
    for (void* block : back) blocks.release(block, 48);
    const size_t chunks = blocks.chunkCount();
    EXPECT_EQ(take(blocks, 48, 500), first);
    EXPECT_EQ(blocks.chunkCount(), chunks) << "the same memory serves the next level";
}

TEST(ComponentBlocksTest, RegionsWithNoBlockInUseGoBackToTheSystem) {
    ComponentBlocks blocks;
    // More than one region's worth, so that one stays while a block lives in it.
    std::vector<void*> got = take(blocks, 1024, 1500);
    const size_t chunks = blocks.chunkCount();
    // 1500 blocks of 1024 bytes are 1,536,000 bytes, more than a 1 MB region holds. Keeping the
    // last one pins its region while another empties.
    void* kept = got.back();
    got.pop_back();
    for (void* block : got) blocks.release(block, 1024);
    blocks.releaseEmptyRegions();
    EXPECT_LT(blocks.chunkCount(), chunks);
    EXPECT_GT(blocks.chunkCount(), 0u) << "the region of the block still in use stays";
    std::vector<void*> again = take(blocks, 1024, 100);
    for (void* block : again) std::memset(block, 1, 1024);
    for (void* block : again) blocks.release(block, 1024);
    blocks.release(kept, 1024);
    blocks.releaseEmptyRegions(1024 * 1024);
    EXPECT_EQ(blocks.chunkCount(), 16u) << "one region of 16 chunks (1 MB) is kept as asked";
    blocks.releaseEmptyRegions();
    EXPECT_EQ(blocks.chunkCount(), 0u);
    EXPECT_EQ(blocks.blocksInUse(), 0u);
}

TEST(ComponentBlocksTest, ABlockGivenBackServesTheNextOfItsSize) {
    ComponentBlocks blocks;
    std::vector<void*> got = take(blocks, 64, 10);
    void* middle = got[4];
    blocks.release(middle, 64);
    EXPECT_EQ(blocks.blocksInUse(), 9u);
    EXPECT_EQ(blocks.allocate(64), middle);
    // The list still names the middle block, rightly so: it was handed out again above, so all ten
    // are in use and each is released once.
    for (void* block : got) blocks.release(block, 64);
}

} // namespace
} // namespace deeper
