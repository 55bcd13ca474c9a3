// Macro play requests: the request slot, the deferred play, and the recent macros.
#include "script/mac_play.h"
#include "script_fixture.h"

namespace {

class PlayTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        Mac_ClearRecentMacros();
    }
    void TearDown() override
    {
        Mac_FreeRequestSlot(&ws_.w);
        Mac_ClearRecentMacros();
        ScriptTest::TearDown();
    }

    // A macro that appends its tag to "played.txt".
    std::string taggedMacro(const std::string& name, const std::string& tag)
    {
        return write(name, "OPEN \"" + folder_ + "/played.txt\" FOR APPEND AS #1\nPRINT #1, \"" + tag +
                               "\"\nCLOSE #1\n");
    }

    TestWorkspace ws_;
};

// A request is only stored: the macro runs when the main window's handler runs the slot, and a
// second request before that replaces the first.
TEST_F(PlayTest, LaterRequestReplacesTheWaitingOne)
{
    ASSERT_EQ(Mac_NewRequestSlot(&ws_.w), 1);
    std::string a = taggedMacro("a.mac", "a");
    std::string b = taggedMacro("b.mac", "b");
    Mac_RequestPlay(&ws_.w, a.c_str(), 0, 0, 0);
    Mac_RequestPlay(&ws_.w, b.c_str(), 0, 0, 0);
    EXPECT_EQ(Mac_RequestCommand(&ws_.w), kMacCmdPlay);
    EXPECT_EQ(read("played.txt"), "") << "nothing plays inside the request";
    Mac_RunRequest(&ws_.w);
    EXPECT_EQ(read("played.txt"), "b\n");
    EXPECT_EQ(Mac_RequestCommand(&ws_.w), 0);
    EXPECT_EQ(Core_RecordOf(&ws_.w, kWsSlotMacroRequest) ? 1 : 0, 1);
    Mac_RunRequest(&ws_.w); // idle: nothing more plays
    EXPECT_EQ(read("played.txt"), "b\n");
}

TEST_F(PlayTest, RequestsWithoutPathOrSlotAreDropped)
{
    std::string a = taggedMacro("a.mac", "a");
    EXPECT_EQ(Mac_RequestPlay(&ws_.w, a.c_str(), 0, 0, 0), 0) << "no slot";
    ASSERT_EQ(Mac_NewRequestSlot(&ws_.w), 1);
    EXPECT_EQ(Mac_RequestPlay(&ws_.w, "", 0, 0, 0), 0);
    EXPECT_EQ(Mac_RequestPlay(&ws_.w, nullptr, 0, 0, 0), 0);
    EXPECT_EQ(Mac_RequestPlay(nullptr, a.c_str(), 0, 0, 0), 0);
    EXPECT_EQ(Mac_RequestCommand(&ws_.w), 0);
    EXPECT_STREQ(Mac_RecentMacro(0), "") << "a refused request is no recent macro";
}

// Any command other than play frees the data and leaves the slot idle.
TEST_F(PlayTest, UnknownRequestCommandIsDropped)
{
    ASSERT_EQ(Mac_NewRequestSlot(&ws_.w), 1);
    ASSERT_NE(Mac_AllocRequestData(&ws_.w, 16), nullptr);
    Mac_SetRequestCommand(&ws_.w, 5);
    Mac_SetRequestCommand(&ws_.w, -1);
    EXPECT_EQ(Mac_RequestCommand(&ws_.w), 5) << "negative commands are ignored";
    Mac_RunRequest(&ws_.w);
    EXPECT_EQ(Mac_RequestCommand(&ws_.w), 0);
    EXPECT_EQ(Mac_AllocRequestData(&ws_.w, 0), nullptr);
}

TEST_F(PlayTest, RecentMacrosAreNewestFirstWithoutRepeats)
{
    for (const char* path : {"1", "2", "3", "2", "4", "5", "6"})
        Mac_AddRecentMacro(path);
    const char* expected[] = {"6", "5", "4", "2", "3"};
    for (int i = 0; i < kMacRecentCount; ++i)
        EXPECT_STREQ(Mac_RecentMacro(i), expected[i]) << i;
    EXPECT_STREQ(Mac_RecentMacro(kMacRecentCount), "");
}

} // namespace
