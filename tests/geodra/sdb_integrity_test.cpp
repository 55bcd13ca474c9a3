/*
 * Runs the database integrity checker on a small test database and compares the reports it gives.
 * The fixture makes its database the default and creates one object, whose page supplies real
 * addresses for the slot checks. Some tests call single checks of DBT_IntegrityTest and read the
 * reports from a collecting sink; the last two fill or damage the database and compare the list of
 * texts from Test_RunIntegrity.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "geodra_test_support.h"

namespace {

struct Collected : DBT_Reports {
    struct Entry {
        int32_t id;
        int32_t severity;
        std::string user;
        std::string developer;
    };
    void Report(DBT_Problem& problem) override
    {
        // The texts are copied into std::string, so an entry can still be read when the problem
        // object is gone.
        entries.push_back({problem.GetId(), problem.severity, problem.userMessage.GetText(), problem.developerMessage.GetText()});
    }
    std::vector<Entry> entries;
};

class SdbIntegrity : public ::testing::Test {
protected:
    void SetUp() override
    {
        SDB::SetDefaultDB(&db);
        object = objects.CreateObject(1);
    }
    // Runs before the fixture's members are destroyed, so the default isn't left pointing at a
    // dead database.
    void TearDown() override { SDB::SetDefaultDB(nullptr); }
    unsigned char* objectPage() { return static_cast<unsigned char*>(Db_PageOfPtr(object)); }

    TestDatabase db{3, 2, 1};
    TestObjCtl objects{&db, 1};
    TestObject* object = nullptr;
    Collected collected;
};

TEST_F(SdbIntegrity, LeakCountIsExpectedSlotsLessFound)
{
    DBT_IntegrityTest test(&collected);
    test.SetCtlUnderTest(&objects);
    EXPECT_EQ(test.CheckFixSlotLeaks(2, 44, 2 * 1'489, 0), 1);
    // 2 * 1489 is 2978, three more than 2975: the first call reports three slots and returns 1,
    // this one returns 0 and adds nothing to the shared collector.
    EXPECT_EQ(test.CheckFixSlotLeaks(2, 44, 2'975, 0), 0);
    ASSERT_EQ(collected.entries.size(), 1u);
    const Collected::Entry& leak = collected.entries[0];
    EXPECT_EQ(leak.id, 11);
    EXPECT_EQ(leak.severity, 0);
    EXPECT_EQ(leak.user, " (Test Objects(0), 3)") << "a severity-0 report has no user text of its own";
    EXPECT_EQ(leak.developer, "Note (id 11)Test Objects(Fix Header): Memory leak of 3 slots delected");
}

TEST_F(SdbIntegrity, MisplacedSlotIsReportedAsNotAlignedBeforeAnythingElse)
{
    DBT_IntegrityTest test(&collected);
    test.SetCtlUnderTest(&objects);
    // Steps of 44 from offset 16 reach 148 at index 3; the extra 4 gives 152, which lies on no
    // step.
    unsigned char* slot = objectPage() + 16 + 44 * 3 + 4;
    EXPECT_EQ(test.TestHeader(slot, 1, 44, 0), 0);
    ASSERT_EQ(collected.entries.size(), 1u);
    EXPECT_EQ(collected.entries[0].id, 10);
    char expected[160];
    std::snprintf(expected, sizeof expected, "Fatal error (id 10)Test Objects(Fix Header): Slot %#08x isn't properly aligned in DB page",
                  Db_ToAddr(slot));
    EXPECT_EQ(collected.entries[0].developer, expected);
    EXPECT_EQ(test.TestHeader(object, 2, 24, 0), 0) << "a page of another controller";
    EXPECT_EQ(collected.entries.back().id, 9);
}

TEST_F(SdbIntegrity, ContextTextsAndControllers)
{
    DBT_IntegrityTest test(&collected);
    EXPECT_STREQ(DBT_IntegrityTest::GetContextString(10), "DBD_StringParent");
    EXPECT_STREQ(DBT_IntegrityTest::GetContextString(11), "???");
    EXPECT_EQ(test.GetController(10002), &db.GetStringCtl());
    EXPECT_EQ(test.GetController(1), &objects);
    EXPECT_TRUE(test.GetPageMap().IsDBPage(object));
    EXPECT_FALSE(test.GetPageMap().IsDBPage(&collected));
}

TEST_F(SdbIntegrity, SoundDatabaseReportsNothing)
{
    // Eight characters and the terminator fill the 9 bytes exactly.
    DBD_StringHdr* string = db.CreateString(9);
    std::strcpy(string->data->GetText(), "eight ch");
    // Without this reference the string would have no parent and be reported as a leak, as in the
    // next test.
    object->string = Db_ToAddr(string);
    db.DeleteString(db.CreateString(30));
    EXPECT_EQ(Test_RunIntegrity(), std::vector<std::string>{});
}

TEST_F(SdbIntegrity, UnownedStringAndBrokenFreeBlockAreFound)
{
    db.CreateString(5);
    DBD_StringHdr* freed = db.CreateString(40);
    // Taken before the deletion, because the freed block is altered through this pointer
    // afterwards.
    DBD_StringData* block = freed->data.get();
    db.DeleteString(freed);
    block->used = 7; // still on the free list, no longer marked free
    std::vector<std::string> problems = Test_RunIntegrity();
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0], "Note (id 11)Strings(Flex Header): Memory leak of 1 slots delected") << "no parent counts it";
    EXPECT_NE(problems[1].find("Strings(Flex Data): Slot"), std::string::npos);
    EXPECT_NE(problems[1].find("from free list not marked as free in page"), std::string::npos);
    EXPECT_EQ(problems[2], "Note (id 11)Strings(Flex Data): Memory leak of 2 slots delected")
        << "the unowned block and the broken one";
}

} // namespace
