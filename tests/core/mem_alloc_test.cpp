/*
 * Checks the accounting and failure paths of the memory layer through its public calls. Most tests
 * compare running totals with a baseline the fixture reads just before the test, because the
 * totals belong to the process and not to a test. Failures are produced by two countdown hooks,
 * which the fixture disarms afterwards. The paths that end the process run in a child, where stub
 * services and a stub message box write to standard error, and the parent matches that text and
 * the exit code.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "core/core_services.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "platform/ui/ui_msgbox.h"
#include "support/test_paths.h"

namespace {

class MemAlloc : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        // Read after Mem_Init, so whatever that call does to the total is already part of the
        // baseline.
        dataBefore_ = Mem_DataTotal();
    }
    void TearDown() override
    {
        // A countdown left armed by a test that stopped early would fail an allocation in some
        // later test.
        Mem_FailAllocationAfter(0);
        Mem_FailTryAllocationAfter(0);
    }
    int dataBefore_ = 0;
};

TEST_F(MemAlloc, ZeroBytesGiveABlockAndNeverTheHandler)
{
    void* block = Mem_Alloc(0);
    EXPECT_NE(block, nullptr);
    EXPECT_EQ(Mem_DataTotal(), dataBefore_);
    Mem_Free(block, 0);
}

TEST_F(MemAlloc, TotalsCountWhatIsAskedAndGivenBack)
{
    void* a = Mem_Alloc(100);
    void* s = Mem_AllocSystem(40);
    void* f = Mem_AllocFont(24);
    // Both totals are read with the blocks still held, so the frees below must lower them by
    // exactly 40 and 24. The data total rises by 100 only: the three kinds are counted apart.
    int system = Mem_SystemTotal(), font = Mem_FontTotal();
    EXPECT_EQ(Mem_DataTotal(), dataBefore_ + 100);
    EXPECT_EQ(Mem_Free(a, 100), dataBefore_);
    Mem_FreeSystem(s, 40);
    EXPECT_EQ(Mem_SystemTotal(), system - 40);
    EXPECT_EQ(Mem_FreeFont(f, 24), font - 24);
}

TEST_F(MemAlloc, FailedTryAllocLeavesTotalUnchanged)
{
    Mem_FailAllocationAfter(1);
    EXPECT_EQ(Mem_TryAlloc(64), nullptr);
    EXPECT_EQ(Mem_DataTotal(), dataBefore_);
    void* next = Mem_TryAlloc(64);
    EXPECT_NE(next, nullptr) << "the hook fails one allocation only";
    Mem_Free(next, 64);
}

// The second hook counts only the allocations whose callers are told of a failure, so that a test
// can walk an operation's handled failures without the out-of-memory end of Mem_Alloc.
TEST_F(MemAlloc, HandledFailureHookSkipsTheAllocationsThatCannotFail)
{
    // Mem_Free and Mem_FreeFont return the new total, so they don't fit a pointer to a void
    // function and are wrapped in lambdas.
    struct Row {
        const char* what;
        void* (*alloc)(int);
        void (*free)(void*, int);
    };
    const Row rows[] = {
        {"Mem_TryAlloc", Mem_TryAlloc, [](void* b, int n) { Mem_Free(b, n); }},
        {"Mem_TryAllocZeroed", Mem_TryAllocZeroed, [](void* b, int n) { Mem_Free(b, n); }},
        {"Mem_ObjAlloc", Mem_ObjAlloc, [](void* b, int n) { Mem_ObjFree(b, n); }},
        {"Mem_AllocSystem", Mem_AllocSystem, Mem_FreeSystem},
        {"Mem_AllocFont", Mem_AllocFont, [](void* b, int n) { Mem_FreeFont(b, n); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A zero length must use up the countdown just as 16 does. From 2, the plain block leaves
        // it at 2, the first call takes it to 1, the second fails at 0 and the third passes.
        for (int length : {0, 16}) {
            Mem_FailTryAllocationAfter(2);
            const int64_t failures = Mem_HandledFailures();
            void* plain = Mem_Alloc(8); // not counted
            void* first = row.alloc(length);
            EXPECT_NE(first, nullptr) << "the first passes";
            EXPECT_EQ(Mem_TryAllocationsLeft(), 1);
            EXPECT_EQ(Mem_HandledFailures(), failures) << "no failure yet";
            EXPECT_EQ(row.alloc(length), nullptr) << "the second fails";
            EXPECT_EQ(Mem_TryAllocationsLeft(), 0) << "it came";
            EXPECT_EQ(Mem_HandledFailures(), failures + 1) << "the failure is counted";
            void* after = row.alloc(length);
            EXPECT_NE(after, nullptr) << "one failure only";
            EXPECT_EQ(Mem_HandledFailures(), failures + 1);
            row.free(first, length);
            row.free(after, length);
            Mem_Free(plain, 8);
        }
    }
    Mem_FailTryAllocationAfter(1);
    EXPECT_EQ(Mem_TryAlloc(1), nullptr) << "1 is the next one";
    // Read after the forced failure above, so the comparison covers the two negative lengths
    // alone.
    const int64_t failures = Mem_HandledFailures();
    EXPECT_EQ(Mem_TryAlloc(-1), nullptr) << "a negative length is refused";
    EXPECT_EQ(Mem_TryAllocZeroed(-1), nullptr);
    EXPECT_EQ(Mem_HandledFailures(), failures) << "a refused length is no failure of memory";
    Mem_FailTryAllocationAfter(0);
    EXPECT_EQ(Mem_TryAllocationsLeft(), 0);
}

// The total follows the length passed in, not the block: null with 64 takes off 64, and allocating
// 64 then freeing it with 0 adds 64 back.
TEST_F(MemAlloc, FreeOfNullStillSubtractsItsLength)
{
    EXPECT_EQ(Mem_Free(nullptr, 64), dataBefore_ - 64);
    Mem_Free(Mem_Alloc(64), 0); // restore the balance through a real block
}

TEST_F(MemAlloc, NodesCountTheirSizeEach)
{
    void* a = Mem_AllocNode();
    void* b = Mem_AllocNode();
    EXPECT_NE(a, b);
    Mem_FreeNode(a);
    EXPECT_EQ(Mem_DataTotal(), dataBefore_ + kMemNodeSize);
    void* c = Mem_AllocNode();
    // Compared with b alone, since b is still held while the slot of a may be handed out again.
    EXPECT_NE(c, b);
    Mem_FreeNode(b);
    Mem_FreeNode(c);
    EXPECT_EQ(Mem_DataTotal(), dataBefore_);
}

// Nodes left to the exit are counted off the data total, one node's size each; a sanitizer build,
// whose nodes come from the heap, never leaves them.
TEST_F(MemAlloc, NodesLeftToTheExitComeOffTheTotal)
{
    for (int count : {1, 3, 0, -2}) {
        const int before = Mem_DataTotal();
        Mem_ForgetNodes(count);
        EXPECT_EQ(before - Mem_DataTotal(), count > 0 ? count * kMemNodeSize : 0) << count << " nodes";
        // Freeing null with a negative length adds to the total: for 3 nodes, subtracting minus
        // three node sizes restores them.
        Mem_Free(nullptr, -(before - Mem_DataTotal())); // the balance back
    }
    Mem_LeaveNodesToExit(true);
    // Kept in a local so that the process-wide switch is off again before anything is expected of
    // it.
    const bool left = Mem_NodesLeftToExit();
    Mem_LeaveNodesToExit(false);
    EXPECT_FALSE(Mem_NodesLeftToExit());
#if defined(TRAZEL_ADDRESS_SANITIZER)
    EXPECT_FALSE(left);
#else
    EXPECT_TRUE(left);
#endif
}

TEST_F(MemAlloc, ReserveZeroesTheDataTotal)
{
    void* kept = Mem_Alloc(500);
    Mem_ReserveEmergency(nullptr);
    EXPECT_EQ(Mem_DataTotal(), 0);
    EXPECT_TRUE(Mem_HoldsReserve());
    // The total was zeroed with this block outstanding, so it goes to -500 here; later tests
    // measure from their own baseline.
    Mem_Free(kept, 500);
    Mem_Term();
    EXPECT_FALSE(Mem_HoldsReserve());
}

// The out-of-memory path ends the process; each scenario runs in a child process. It ends with a
// line on standard error and a failure code: it exited 0, so a batch run cut short looked done.
int answerYes(UiWindow*, const char* text, const char*, uint32_t type)
{
    std::fprintf(stderr, "box: %s\n", text);
    return (type & 0xF) == kMbYesNo ? kIdYes : kIdOk;
}

// Prints nothing, unlike answerYes, so the anchored pattern in the test that answers no sees only
// the closing line.
int answerNo(UiWindow*, const char*, const char*, uint32_t type)
{
    return (type & 0xF) == kMbYesNo ? kIdNo : kIdOk;
}

// Printed by the save hook to prove the journals were cleared before the save. Each child counts
// in its own copy, so it starts from 0.
int g_cleared = 0;

void runOutOfMemory(UiMessageBoxFn answer, bool withSaveHook)
{
    Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision);
    Ui_SetMessageBoxBackend(answer);
    CoreServices& services = Core_Services(); // the process ends here: nothing to put back
    services.clearUndoJournals = [](Workspace*) { ++g_cleared; };
    services.destroyMainWindow = [](Workspace*) {};
    if (withSaveHook)
        services.saveEmergency = [](Workspace*, const char* name) {
            std::fprintf(stderr, "emergency save to %s after %d journal clear\n", name, g_cleared);
            return 1;
        };
    Mem_ReserveEmergency(nullptr);
    // Armed last, so the setup above uses up none of the count and blocks[2] is the one that
    // fails.
    Mem_FailAllocationAfter(3);
    static void* blocks[10]; // kept reachable: the process ends with them
    for (void*& block : blocks)
        block = Mem_Alloc(32); // the third one fails and never returns
    // Reached only if all ten allocations succeed; the parent then sees this text in place of the
    // expected one.
    std::fprintf(stderr, "allocation did not fail\n");
    std::_Exit(3);
}

using MemOutOfMemoryDeathTest = MemAlloc;

TEST_F(MemOutOfMemoryDeathTest, NthAllocationFailureReachesEmergencySave)
{
    EXPECT_EXIT(runOutOfMemory(answerYes, true), testing::ExitedWithCode(kMemOutOfMemoryExit),
                "emergency save to savetrazel.cam after 1 journal clear");
}

TEST_F(MemOutOfMemoryDeathTest, AnsweringNoEndsWithoutSaving)
{
    EXPECT_EXIT(runOutOfMemory(answerNo, true), testing::ExitedWithCode(kMemOutOfMemoryExit),
                "^trazel32: Out of memory: the program ends here, its work unfinished.\n$");
}

TEST_F(MemOutOfMemoryDeathTest, NoSaveHookTellsTheUserNothingWasSaved)
{
    EXPECT_EXIT(runOutOfMemory(answerYes, false), testing::ExitedWithCode(kMemOutOfMemoryExit), "box: .*savetrazel.cam");
}

} // namespace
