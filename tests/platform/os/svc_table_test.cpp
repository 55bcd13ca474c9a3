// Services tables: an entry always holds a function, reports its default once, and the wiring
// check names the required entries nobody filled.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/os/svc_table.h"

namespace {

// The base is built before the members, so each entry can attach itself to it through *this.
// Members are built in the order they are declared, whatever the initialiser list says, so moving
// a field changes the order that entries() gives.
struct DemoServices : SvcTable {
    DemoServices()
        : SvcTable("demo"),
          count(*this, "count", kSvcRequired, [](int) { return -1; }),
          layout(*this, "layout", kSvcStandIn, [](int n) { return n; }, "demo layout is not built"),
          format(*this, "format", kSvcOwn, [](int n) { return n * 10; })
    {
    }
    Service<int(int)> count;
    Service<int(int)> layout;
    Service<int(int)> format;
};

DemoServices g_demo;

// Names are matched whole, in the form table.entry, so "count" alone would not be found.
bool listed(const char* name)
{
    std::vector<std::string> missing = Svc_Unregistered();
    return std::find(missing.begin(), missing.end(), name) != missing.end();
}

class SvcTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // g_demo and the record of what was reported outlive a test. Without both resets, a
        // provider or an earlier report would make the results depend on test order.
        g_demo.resetAll();
        Svc_ForgetReports();
    }
};

TEST_F(SvcTableTest, UnfilledRequiredEntryRunsItsDefaultAndIsListed)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(g_demo.count(3), -1);
    EXPECT_EQ(g_demo.count(4), -1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "[unregistered] demo.count\n") << "reported once";
    EXPECT_TRUE(listed("demo.count"));
    EXPECT_FALSE(listed("demo.layout")) << "a stand-in is not a wiring fault";
    EXPECT_FALSE(listed("demo.format"));
}

TEST_F(SvcTableTest, FilledEntryCallsItsProviderSilentlyAndNullPutsTheDefaultBack)
{
    g_demo.count = [](int n) { return n + 1; };
    testing::internal::CaptureStderr();
    EXPECT_EQ(g_demo.count(3), 4);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(g_demo.count.provided());
    EXPECT_FALSE(listed("demo.count"));
    g_demo.count = nullptr;
    EXPECT_FALSE(g_demo.count.provided());
    // This capture only keeps the default's report out of the test output; its text is not
    // checked.
    testing::internal::CaptureStderr();
    EXPECT_EQ(g_demo.count(3), -1);
    testing::internal::GetCapturedStderr();
}

TEST_F(SvcTableTest, StandInSaysWhatIsMissingOnceAndOwnDefaultSaysNothing)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(g_demo.layout(7), 7);
    // The second layout call and the format call share one capture, so the exact match below also
    // proves that both are silent.
    EXPECT_EQ(g_demo.layout(8), 8);
    EXPECT_EQ(g_demo.format(2), 20);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[stand-in] demo layout is not built\n");
    EXPECT_TRUE(Svc_StandInReported("demo layout is not built"));
}

TEST_F(SvcTableTest, TableListsItsEntriesInDeclarationOrder)
{
    std::vector<std::string> names;
    for (const SvcEntry* e : g_demo.entries())
        names.push_back(e->name());
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(names, (std::vector<std::string>{"count", "layout", "format"}));
}

} // namespace
