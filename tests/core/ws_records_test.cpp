// The workspace's table of the modules' records: made on first use, one record a slot, deleted
// newest first, and the records an owner frees itself left to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_records.h"

namespace {

constexpr WsSlot kSlotA{"a"};
constexpr WsSlot kSlotB{"b"};
constexpr WsSlot kSlotC{"c"};

// What the deleters saw, in order.
std::vector<std::string>* g_deleted = nullptr;

// Reports its name at destruction, not at creation, so a test can rename a record after making it
// and still find the new name in the log. With no log set, it goes silently.
struct Tracked {
    std::string name = "made";
    ~Tracked()
    {
        if (g_deleted)
            g_deleted->push_back(name);
    }
};

class WsRecordsTest : public testing::Test {
protected:
    void SetUp() override { g_deleted = &deleted_; }
    void TearDown() override
    {
        // Freed while the log pointer is still set, because the deleters write to it; it is
        // cleared next so that it can't outlive the fixture's vector. This also runs after tests
        // that freed everything themselves, so a second free must do no harm.
        Core_FreeRecords(&w_);
        g_deleted = nullptr;
        EXPECT_EQ(w_.records, nullptr) << "the table goes with its last record";
    }
    Workspace w_{};
    std::vector<std::string> deleted_;
};

// The table holds plain void pointers; the cast back gives delete the type whose destructor must
// run.
void deleteTracked(void* p) { delete static_cast<Tracked*>(p); }

TEST_F(WsRecordsTest, ARecordIsMadeOnceOnFirstUseAndEachSlotHasItsOwn)
{
    EXPECT_EQ(WsRecordIfMade<Tracked>(&w_, kSlotA), nullptr) << "nothing is made by looking";
    Tracked* a = WsRecord<Tracked>(&w_, kSlotA);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(WsRecord<Tracked>(&w_, kSlotA), a);
    EXPECT_EQ(WsRecordIfMade<Tracked>(&w_, kSlotA), a);
    Tracked* b = WsRecord<Tracked>(&w_, kSlotB);
    EXPECT_NE(b, a);
    EXPECT_EQ(WsRecordIfMade<Tracked>(&w_, kSlotC), nullptr);
    EXPECT_TRUE(deleted_.empty());
}

TEST_F(WsRecordsTest, WithoutAWorkspaceNothingIsMadeOrKept)
{
    EXPECT_EQ(WsRecord<Tracked>(nullptr, kSlotA), nullptr);
    EXPECT_EQ(Core_RecordOf(nullptr, kSlotA), nullptr);
    EXPECT_EQ(Core_TakeRecord(nullptr, kSlotA), nullptr);
    // The setter and the free return nothing to check; with a null workspace they just have to
    // come back.
    Core_SetRecord(nullptr, kSlotA, nullptr, nullptr);
    Core_FreeRecords(nullptr);
    EXPECT_TRUE(deleted_.empty());
}

TEST_F(WsRecordsTest, TheRecordsAreDeletedNewestFirst)
{
    WsRecord<Tracked>(&w_, kSlotA)->name = "a";
    WsRecord<Tracked>(&w_, kSlotB)->name = "b";
    WsRecord<Tracked>(&w_, kSlotC)->name = "c";
    Core_FreeRecords(&w_);
    EXPECT_EQ(deleted_, (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(w_.records, nullptr);
    // Looking after the free finds an empty slot and doesn't bring the table back.
    EXPECT_EQ(WsRecordIfMade<Tracked>(&w_, kSlotA), nullptr);
}

TEST_F(WsRecordsTest, PuttingAnotherRecordDeletesTheOldOneButNotTheSameOne)
{
    auto* first = new Tracked{"first"};
    Core_SetRecord(&w_, kSlotA, first, deleteTracked);
    // A setter that deleted the old record without comparing pointers would leave the slot holding
    // freed memory here.
    Core_SetRecord(&w_, kSlotA, first, deleteTracked);
    EXPECT_TRUE(deleted_.empty()) << "the record put again is kept";
    Core_SetRecord(&w_, kSlotA, new Tracked{"second"}, deleteTracked);
    EXPECT_EQ(deleted_, (std::vector<std::string>{"first"}));
    EXPECT_EQ(WsRecordIfMade<Tracked>(&w_, kSlotA)->name, "second");
    // No deleter comes with the null, so "second" is deleted by the one stored when it was put in.
    Core_SetRecord(&w_, kSlotA, nullptr, nullptr);
    EXPECT_EQ(deleted_, (std::vector<std::string>{"first", "second"})) << "null empties the slot";
    EXPECT_EQ(w_.records, nullptr);
}

TEST_F(WsRecordsTest, ATakenRecordIsTheCallersAndTheOthersStay)
{
    WsRecord<Tracked>(&w_, kSlotA)->name = "a";
    WsRecord<Tracked>(&w_, kSlotB)->name = "b";
    auto* a = static_cast<Tracked*>(Core_TakeRecord(&w_, kSlotA));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, "a");
    EXPECT_TRUE(deleted_.empty());
    EXPECT_EQ(Core_TakeRecord(&w_, kSlotA), nullptr) << "taken once";
    EXPECT_EQ(WsRecordIfMade<Tracked>(&w_, kSlotB)->name, "b");
    // Taking ran no deleter, so the delete falls to the test; it comes after the check that the
    // log is empty, since it adds "a" to it.
    delete a;
}

TEST_F(WsRecordsTest, ARecordItsOwnerFreesStaysUntilTaken)
{
    Tracked owned{"owned"};
    WsRecord<Tracked>(&w_, kSlotA)->name = "a";
    // A null deleter marks a record the table must not delete; this one is on the stack. Freeing
    // then goes c, skips b, and goes on to a, and the table itself has to stay for b.
    Core_SetRecord(&w_, kSlotB, &owned, nullptr);
    WsRecord<Tracked>(&w_, kSlotC)->name = "c";
    Core_FreeRecords(&w_);
    EXPECT_EQ(deleted_, (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(Core_RecordOf(&w_, kSlotB), &owned);
    EXPECT_NE(w_.records, nullptr);
    // Must happen before the test ends: TearDown frees only records with a deleter and expects the
    // table to be gone.
    EXPECT_EQ(Core_TakeRecord(&w_, kSlotB), &owned);
    EXPECT_EQ(w_.records, nullptr);
}

// A deleter that reaches the table (frees a record it points to, or makes one) finds it whole.
TEST_F(WsRecordsTest, ADeleterMayFreeOrMakeAnotherRecord)
{
    // Static so that the lambda below can use it without a capture. It is assigned separately
    // because a static's initialiser runs only once, even if the test is repeated with a new
    // fixture.
    static Workspace* s_w = nullptr;
    s_w = &w_;
    WsRecord<Tracked>(&w_, kSlotA)->name = "a";
    // B is newest, so its deleter runs first: it logs "b", takes and deletes a, then makes c.
    // Freeing must look at the table afresh after each deleter: a remembered neighbour could be
    // the freed a, and the new c would be missed.
    Core_SetRecord(&w_, kSlotB, new Tracked{"b"}, [](void* p) {
        delete static_cast<Tracked*>(p);
        delete static_cast<Tracked*>(Core_TakeRecord(s_w, kSlotA));
        WsRecord<Tracked>(s_w, kSlotC)->name = "c, made while freeing";
    });
    Core_FreeRecords(&w_);
    EXPECT_EQ(deleted_, (std::vector<std::string>{"b", "a", "c, made while freeing"}));
    EXPECT_EQ(w_.records, nullptr);
}

} // namespace
