/*
 * Takes pages from the arena and gives them back, checks how records find their page, and checks
 * the registries that stand ids in for pointers. Pages are named by 32-bit addresses, which
 * Db_ToPtr and Db_To turn into pointers. The arena, its page limit and its failure countdown are
 * shared by the whole process, so a test measures against the count at its start, gives back what
 * it took and leaves no limit set.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "geodra/sdb/sdb_arena.h"
#include "geodra/sdb/sdb_pages.h"
#include "geodra_test_support.h"

namespace {

TEST(SdbArena, HandsOutThirtyThousandAlignedPagesBelowBit31)
{
    // Other code may already hold pages, so the counts below are relative to this one.
    const uint32_t before = Db_PagesInUse();
    std::vector<DbAddr> pages;
    pages.reserve(30'000);
    for (int i = 0; i < 30'000; ++i) {
        DbAddr page = Db_TakePages(kDbPageSize);
        ASSERT_NE(page, 0u) << "page " << i;
        pages.push_back(page);
    }
    std::set<DbAddr> distinct(pages.begin(), pages.end());
    EXPECT_EQ(distinct.size(), pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
        DbAddr page = pages[i];
        ASSERT_EQ(page % kDbPageSize, 0u);
        ASSERT_EQ(page & kDbMark, 0u) << "an address never carries the free mark";
        ASSERT_GE(page, kDbPageSize) << "page 0 is never handed out";
        // Numbering from 1 keeps the first page's owner apart from the zero that an unwritten page
        // may hold.
        Db_To<DBM_Page>(page)->owner = static_cast<uint32_t>(i + 1);
    }
    // A stride of 997 samples 31 pages spread over the whole run, from 0 to 29,910.
    for (size_t i = 0; i < pages.size(); i += 997) {
        DbAddr record = pages[i] + 16 + 24 * 100; // a record well inside the page
        EXPECT_EQ(DBM_Page::Of(Db_ToPtr(record))->owner, i + 1) << "owner found by masking";
    }
    EXPECT_EQ(Db_PagesInUse(), before + 30'000);
    for (DbAddr page : pages)
        Db_GivePages(page, kDbPageSize);
    EXPECT_EQ(Db_PagesInUse(), before);
}

TEST(SdbArena, LargeRunIsContiguousAndGivenBackPagesReadZero)
{
    // A request is rounded up to whole pages, so asking for 100 bytes less than three pages still
    // gives three, and the memset below may fill them completely.
    DbAddr run = Db_TakePages(3 * kDbPageSize - 100);
    ASSERT_NE(run, 0u);
    auto* bytes = static_cast<unsigned char*>(Db_ToPtr(run));
    std::memset(bytes, 0x5A, 3 * kDbPageSize);
    EXPECT_EQ(Db_PageOf(run + 40), run) << "a record at the start of a large block masks to its header";
    // The size given back is the one requested; it rounds to the same three pages, so the whole
    // run becomes free.
    Db_GivePages(run, 3 * kDbPageSize - 100);
    DbAddr again = Db_TakePages(3 * kDbPageSize);
    ASSERT_EQ(again, run) << "first fit reuses the lowest free run";
    // This byte lies in the second page and held 0x5A before, so the zero shows that the pages
    // after the first are cleared too.
    EXPECT_EQ(static_cast<unsigned char*>(Db_ToPtr(again))[kDbPageSize + 7], 0);
    Db_GivePages(again, 3 * kDbPageSize);
}

// An address read from a file may be looked at only inside a page that is handed out: a page given
// back, page 0 and addresses past the arena are not taken.
TEST(SdbArena, PagesTakenAreToldFromPagesGivenBack)
{
    const DbAddr run = Db_TakePages(3 * kDbPageSize);
    ASSERT_NE(run, 0u);
    EXPECT_EQ(Db_IsPageTaken(run), 1);
    // An address in the middle of the third page counts as taken, so the test is made per page and
    // not just for the start of a run.
    EXPECT_EQ(Db_IsPageTaken(run + 2 * kDbPageSize + 0x1234), 1);
    EXPECT_EQ(Db_IsPageTaken(0x1234), 0);
    EXPECT_EQ(Db_IsPageTaken(kDbArenaBytes + 5), 0);
    Db_GivePages(run, 3 * kDbPageSize);
    EXPECT_EQ(Db_IsPageTaken(run), 0);
    EXPECT_EQ(Db_IsPageTaken(run + 2 * kDbPageSize), 0);
}

TEST(SdbArena, ExhaustionReportsOutOfMemoryAndThrows)
{
    AssertRecorder recorder(1); // even a "go on" answer gets no null page
    // Leaves room for exactly one more page: the first request succeeds and the second meets the
    // limit.
    Db_SetArenaPageLimit(Db_PagesInUse() + 1);
    void* one = DBM_AllocatePages(kDbPageSize);
    ASSERT_NE(one, nullptr);
    EXPECT_THROW(DBM_AllocatePages(kDbPageSize), SYS_Exception);
    // Zero lifts the limit again, which later tests in the same process depend on.
    Db_SetArenaPageLimit(0);
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].message, "Out of memory");
    EXPECT_EQ(recorder.reports[0].source, "sdb/SDB_Memory_Inline");
    EXPECT_EQ(recorder.reports[0].line, 570);
    EXPECT_EQ(recorder.reports[0].kind, 2);
    DBM_ReleasePages(one, kDbPageSize);
}

// Db_TakePages answers a failure with address 0, where DBM_AllocatePages reports and throws. With
// a countdown of 2 the first request passes, the second fails and the third passes again.
TEST(SdbArena, FailureCountdownFailsExactlyTheNthRequest)
{
    Db_SetPageFailureCountdown(2);
    DbAddr first = Db_TakePages(kDbPageSize);
    DbAddr second = Db_TakePages(kDbPageSize);
    DbAddr third = Db_TakePages(kDbPageSize);
    EXPECT_NE(first, 0u);
    EXPECT_EQ(second, 0u);
    EXPECT_NE(third, 0u) << "the countdown is spent by its failure";
    Db_GivePages(first, kDbPageSize);
    Db_GivePages(third, kDbPageSize);
}

// An id is looked up together with the kind expected of it, so an id of the wrong kind, a released
// id and id 0 all give null and never a pointer of another type. Extern ids live in a registry of
// their own, without kinds.
TEST(SdbArena, RegistriesAnswerOnlyLiveIdsOfTheAskedKind)
{
    int controller = 0, undo = 0, node = 0;
    uint32_t a = Db_OwnerRegister(&controller, DbOwnerKind::Controller);
    uint32_t b = Db_OwnerRegister(&undo, DbOwnerKind::UndoController);
    EXPECT_NE(a, 0u);
    EXPECT_EQ(Db_OwnerLookup(a, DbOwnerKind::Controller), &controller);
    EXPECT_EQ(Db_OwnerLookup(b, DbOwnerKind::Controller), nullptr) << "an undo controller is no controller";
    EXPECT_EQ(Db_OwnerLookup(b, DbOwnerKind::UndoController), &undo);
    EXPECT_EQ(Db_OwnerLookup(0, DbOwnerKind::Controller), nullptr);
    Db_OwnerRelease(a);
    EXPECT_EQ(Db_OwnerLookup(a, DbOwnerKind::Controller), nullptr);
    Db_OwnerRelease(b);
    uint32_t e = Db_ExternRegister(&node);
    EXPECT_EQ(Db_ExternLookup(e), &node);
    Db_ExternRelease(e);
    EXPECT_EQ(Db_ExternLookup(e), nullptr);
}

} // namespace
