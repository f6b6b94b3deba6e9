#include "platform/os/LargeBlocks.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

// How many bytes of [block, block + bytes) are resident, a small page at a
// time as the system counts them (a large page counts all its small ones).
size_t Resident(const void* block, size_t bytes)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> pages((bytes + page - 1) / page);
    if (mincore(const_cast<void*>(block), bytes, pages.data()) != 0)
        return SIZE_MAX;
    size_t resident = 0;
    for (const unsigned char state : pages)
        resident += (state & 1) * page;
    return resident;
}

constexpr size_t MiB = size_t(1) << 20;

// A block of 2 MiB and a little, written whole, takes its bytes: the part
// beyond the large page it fills is not laid on a second one. A block on
// small pages of which the first bytes are written takes those only. On a
// system that gives large pages on request, both took a large page more.
TEST(LargeBlocks, ABlockTakesNoMoreRoomThanItsBytesAndWhatIsWritten)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const struct {
        size_t Bytes, Written;
        TBlockPages Pages;
    } cases[] = {
        {2 * MiB + 16, 2 * MiB + 16, TBlockPages::Large},
        {6 * MiB + 4096, 6 * MiB + 4096, TBlockPages::Large},
        {8 * MiB, 100000, TBlockPages::Small},
        {3 * MiB, 1, TBlockPages::Small},
    };
    for (const auto& c : cases) {
        void* block = AllocateLargeBlock(c.Bytes, c.Pages);
        ASSERT_NE(block, nullptr);
        std::memset(block, 0x5A, c.Written);
        const size_t resident = Resident(block, c.Bytes);
        EXPECT_GE(resident, c.Written) << c.Bytes << " bytes";
        EXPECT_LE(resident, (c.Written + page - 1) / page * page) << c.Bytes << " bytes";
        ReleaseLargeBlock(block, c.Bytes);
    }
}

// Blocks asked for zero read zero, small ones (from the heap, which may hand
// back bytes used before) and mapped ones alike; a mapped one is not faulted
// in to be cleared.
TEST(LargeBlocks, ZeroedBlocksReadZeroAndTakeNoRoomBeforeTheyAreUsed)
{
    for (const size_t bytes : {size_t(4096), MiB + 3, 6 * MiB + 4096}) {
        for (int round = 0; round < 2; ++round) {
            auto* block = static_cast<unsigned char*>(
                AllocateLargeBlock(bytes, TBlockPages::Large, TBlockStart::Zeroed));
            ASSERT_NE(block, nullptr);
            if (bytes >= 2 * MiB)
                EXPECT_EQ(Resident(block, bytes), 0u) << bytes;
            for (size_t i = 0; i < bytes; i += 61)
                ASSERT_EQ(block[i], 0) << bytes << " bytes, at " << i;
            std::memset(block, 0xA5, bytes);
            ReleaseLargeBlock(block, bytes);
        }
    }
}

// Made ready for writing, the pages that lie whole in the range are there at
// once, those it only touches are not, and what any of them held stays: a
// stream made ready ahead of what it writes loses nothing already written.
TEST(LargeBlocks, PagesMadeReadyForWritingAreThereAndKeepWhatTheyHold)
{
    const size_t page = size_t(sysconf(_SC_PAGESIZE)), bytes = 8 * MiB;
    auto* block = static_cast<unsigned char*>(AllocateLargeBlock(bytes, TBlockPages::Small));
    ASSERT_NE(block, nullptr);
    const size_t written = 3 * page + 10;
    std::memset(block, 0x5A, written);
    ASSERT_EQ(Resident(block, bytes), 4 * page);
    // Pages 2 to 21 lie whole in the range, page 22 only in part; then page
    // 31 alone from a range that begins within page 30.
    PrepareForWriting(block + 2 * page, 20 * page + 100);
    EXPECT_EQ(Resident(block, bytes), 22 * page);
    PrepareForWriting(block + 30 * page + 1, 2 * page);
    EXPECT_EQ(Resident(block, bytes), 23 * page);
    EXPECT_EQ(Resident(block + 31 * page, page), page);
    for (size_t i = 0; i < written; ++i)
        ASSERT_EQ(block[i], 0x5A) << i;
    for (size_t i = written; i < 32 * page; ++i)
        ASSERT_EQ(block[i], 0) << i;
    PrepareForWriting(nullptr, 0);
    ReleaseLargeBlock(block, bytes);
}

} // namespace
