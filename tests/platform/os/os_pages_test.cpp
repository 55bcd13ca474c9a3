/*
 * Reserves address space, commits and returns single parts of it, and maps blocks with and without
 * huge pages, checking alignment, zero filling and refused sizes. The last test sets and advances
 * the test clock, then goes back to the system clock.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/os/os_clock.h"
#include "platform/os/os_pages.h"

namespace {

TEST(OsPages, RegionIsAlignedAndCommittedPageByPage)
{
    const size_t size = 40 * kOsPageGranularity;
    auto* region = static_cast<unsigned char*>(Os_ReserveRegion(size));
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(region) % kOsPageGranularity, 0u);

    // One part in the middle is committed alone; its neighbours stay reserved and are not touched.
    unsigned char* page = region + 7 * kOsPageGranularity;
    ASSERT_TRUE(Os_CommitPages(page, kOsPageGranularity));
    EXPECT_EQ(page[0], 0);
    std::memset(page, 0xAB, kOsPageGranularity);
    EXPECT_EQ(page[kOsPageGranularity - 1], 0xAB);

    // The bytes were all 0xAB before this, so old contents surviving the round trip would show at
    // page[100].
    ASSERT_TRUE(Os_DecommitPages(page, kOsPageGranularity));
    ASSERT_TRUE(Os_CommitPages(page, kOsPageGranularity));
    EXPECT_EQ(page[100], 0) << "a page committed again reads as zero";
    EXPECT_TRUE(Os_ReleaseRegion(region, size));
}

TEST(OsPages, UnalignedRequestsAreRefused)
{
    auto* region = static_cast<unsigned char*>(Os_ReserveRegion(kOsPageGranularity * 2));
    ASSERT_NE(region, nullptr);
    // Both the address and the size must be multiples of kOsPageGranularity; each of the two calls
    // breaks one of these rules.
    EXPECT_FALSE(Os_CommitPages(region + 4096, kOsPageGranularity));
    EXPECT_FALSE(Os_CommitPages(region, 4096));
    EXPECT_EQ(Os_ReserveRegion(0), nullptr);
    Os_ReleaseRegion(region, kOsPageGranularity * 2);
}

// Blocks with huge pages and without: 2 MB aligned, rounded up to whole 2 MB, usable at once and
// zero-filled.
TEST(OsPages, BlocksAreAlignedWritableAndZero)
{
    for (auto map : {Os_MapHugeBlock, Os_MapSmallPageBlock}) {
        // One byte more than a huge page takes two: 2 MB + 1 becomes 4 MB, whose last byte is read
        // and written below.
        auto* block = static_cast<unsigned char*>(map(kOsHugePageSize + 1));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % kOsHugePageSize, 0u);
        EXPECT_EQ(block[0], 0);
        EXPECT_EQ(block[2 * kOsHugePageSize - 1], 0) << "the size is rounded up to whole huge pages";
        block[2 * kOsHugePageSize - 1] = 0x5A;
        // The release is given the rounded size, not the size that was asked for.
        EXPECT_TRUE(Os_ReleaseRegion(block, 2 * kOsHugePageSize));
        EXPECT_EQ(map(0), nullptr);
    }
}

TEST(OsClock, TestClockMovesOnlyWhenAdvanced)
{
    Clock_SetTest(1'000'000, 5'000);
    EXPECT_EQ(Clock_Now(), 1'000'000);
    EXPECT_EQ(Clock_TickMs(), 5'000);
    // 1,500 ms move the seconds by one whole second, to 1'000'001, while the tick count takes the
    // full amount, 5'000 + 1'500 = 6'500.
    Clock_AdvanceMs(1'500);
    EXPECT_EQ(Clock_Now(), 1'000'001);
    EXPECT_EQ(Clock_TickMs(), 6'500);
    // The clock is shared by the process, so it is set back here; otherwise later tests would run
    // on a clock that stands still.
    Clock_UseSystem();
    EXPECT_FALSE(Clock_IsTest());
    EXPECT_GT(Clock_Now(), 1'600'000'000);
}

} // namespace
