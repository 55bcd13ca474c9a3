// The NC export option dialogs answered headless: OK records exactly the options that changed as
// their operations, which replay to the same settings; the design-defaults question follows.
#include <string>
#include <vector>

#include "core/ws_blocks.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_journal.h"
#include "nc/files/nc_export_dialogs.h"
#include "nc/files/nc_import_ops.h"
#include "nc_files_fixture.h"
#include "platform/ui/ui_msgbox.h"

namespace nc_export_dialogs_test {

std::vector<std::string> g_ops;

void recordOp(Workspace*, int32_t op, int32_t a1, int32_t, int32_t, int32_t, int32_t, const char* text)
{
    g_ops.push_back(std::to_string(op) + " " + std::to_string(a1) + (text ? std::string(" \"") + text + "\"" : ""));
}

class NcExportDialogsTest : public NcFilesTest {
protected:
    void SetUp() override
    {
        NcFilesTest::SetUp();
        NcImport_RegisterOps();
        g_ops.clear();
        MacJournal journal{};
        journal.recordOp = recordOp;
        Mac_SetJournal(&journal);
        s_ = w_->settings;
    }
    void TearDown() override
    {
        Mac_SetJournal(nullptr);
        Cmd_ResetHandlers();
        NcFilesTest::TearDown();
    }
    static int answer(const char* name)
    {
        UiResponder_AnswerBox("*", kIdNo); // the design-defaults question
        return UiResponder_AnswerDialog(name);
    }
    WsSettings* s_ = nullptr;
};

// Include with a header file and DETECT,ON off: the name, the generate flag and the switch.
TEST_F(NcExportDialogsTest, HeaderOptionsRecordWhatChanged)
{
    s_->generateHeader[0] = 1;
    s_->exportTools[1].drillTool = 1;
    s_->excellonVersion[0] = 1;
    const int a = answer("DRLHDR_DLG");
    UiResponder_SetCheck(a, 2304, 1);
    UiResponder_SetText(a, 2309, "head.txt");
    UiResponder_SetCheck(a, 3100, 0);
    UiResponder_Press(a, kIdOk);
    EXPECT_EQ(NcExport_HeaderOptionsDialog(w_, 0, 5), 1);
    EXPECT_EQ(g_ops, (std::vector<std::string>{"10210 0 \"head.txt\"", "10460 0", "10779 0"}));
    EXPECT_STREQ(s_->drillHeader, "head.txt");
    EXPECT_EQ(s_->generateHeader[0], 0);
    EXPECT_EQ(s_->exportTools[1].drillTool, 0);
}

// The stored name typed in other letter case records nothing; Generate clears a stored name.
TEST_F(NcExportDialogsTest, HeaderFileNameIsComparedWithoutCaseAndClearedByGenerate)
{
    Str_CopyN(s_->millHeader, "Head.TXT", kWsPathSize);
    s_->generateHeader[1] = 0;
    int a = answer("DRLHDR_DLG");
    UiResponder_SetText(a, 2309, "HEAD.txt");
    UiResponder_Press(a, kIdOk);
    EXPECT_EQ(NcExport_HeaderOptionsDialog(w_, 1, 6), 1);
    EXPECT_TRUE(g_ops.empty()) << g_ops.front();
    a = answer("DRLHDR_DLG");
    UiResponder_SetCheck(a, 2305, 1);
    UiResponder_Press(a, kIdOk);
    EXPECT_EQ(NcExport_HeaderOptionsDialog(w_, 1, 6), 1);
    EXPECT_EQ(g_ops, (std::vector<std::string>{"10211 0", "10461 1"}));
    EXPECT_STREQ(s_->millHeader, "");
}

TEST_F(NcExportDialogsTest, ToolsOptionsRecordTheFieldsAndStoreThePassThroughMode)
{
    s_->generateTools[0] = 1;
    for (int f = 3; f <= 6; ++f)
        s_->exportTools[f].drillTool = 1;
    s_->parseTools[0] = 1;
    int a = answer("DRLTOOLS_DLG");
    UiResponder_SetCheck(a, 3201, 0);
    UiResponder_SetCheck(a, 3203, 0);
    UiResponder_SetCheck(a, 3002, 1);
    UiResponder_Press(a, kIdOk);
    EXPECT_EQ(NcExport_ToolsOptionsDialog(w_, 0, 5), 1);
    EXPECT_EQ(g_ops, (std::vector<std::string>{"10785 0", "10793 0"}));
    EXPECT_EQ(s_->parseTools[0], 2);
    g_ops.clear();
    a = answer("DRLTOOLS_DLG");
    UiResponder_SetCheck(a, 2306, 1);
    UiResponder_SetText(a, 2310, "tools.txt");
    UiResponder_Press(a, kIdCancel);
    EXPECT_EQ(NcExport_ToolsOptionsDialog(w_, 0, 5), 0);
    EXPECT_TRUE(g_ops.empty());
    EXPECT_EQ(s_->generateTools[0], 1);
}

// Yes to the question saves the design defaults through their operation.
TEST_F(NcExportDialogsTest, YesSavesTheDesignDefaults)
{
    const int a = UiResponder_AnswerDialog("DRLTOOLS_DLG");
    UiResponder_Press(a, kIdOk);
    UiResponder_AnswerBox("*", kIdYes);
    EXPECT_EQ(NcExport_ToolsOptionsDialog(w_, 1, 5), 1);
    ASSERT_FALSE(g_ops.empty());
    EXPECT_EQ(g_ops.back().substr(0, 5), "10191");
}

} // namespace nc_export_dialogs_test
