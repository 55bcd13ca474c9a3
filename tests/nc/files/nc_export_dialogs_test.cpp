// The NC export option dialogs answered headless: OK records exactly the options that changed as
// their operations, which replay to the same settings; the design-defaults question follows.
#include <string>
#include <vector>

#include "core/ws_blocks.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_journal.h"
#include "model/marker_point.h"
#include "nc/files/nc_export_dialogs.h"
#include "nc/files/nc_import_ops.h"
#include "nc_files_fixture.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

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
        Cmd_MacSetJournal(&journal);
        s_ = w_->settings;
    }
    void TearDown() override
    {
        Cmd_MacSetJournal(nullptr);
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

// The Excellon version list offers versions 1 to 8, the stored one chosen.
TEST_F(NcExportDialogsTest, HeaderOptionsOfferTheEightVersionsWithTheStoredOneChosen)
{
    constexpr int kVersionList = 2316;
    s_->excellonVersion[0] = 3;
    const int a = answer("DRLHDR_DLG");
    std::vector<std::string> versions;
    int chosen = -1;
    UiResponder_Look(a, [&] {
        UiWindow* d = Ui_GetActiveWindow();
        const int n = static_cast<int>(Ui_SendDlgItem(d, kVersionList, kCbGetCount, 0, 0));
        for (int i = 0; i < n; ++i) {
            char entry[16] = {};
            Ui_SendDlgItem(d, kVersionList, kCbGetLbText, static_cast<UiWParam>(i), reinterpret_cast<UiLParam>(entry));
            versions.push_back(entry);
        }
        chosen = static_cast<int>(Ui_SendDlgItem(d, kVersionList, kCbGetCurSel, 0, 0));
    });
    UiResponder_Press(a, kIdCancel);
    NcExport_HeaderOptionsDialog(w_, 0, 5);
    EXPECT_EQ(versions, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(chosen, 2);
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

namespace nc_export_dialogs_test {

// The origin offset typed in inches for Excellon drill output, Non-Modal and T00: each as its
// operation, which stores it.
TEST_F(NcExportDialogsTest, DataOptionsRecordTheOffsetTheModeAndT00)
{
    // The data mode's operation is the photoplotter set-up's; here as the program registers it.
    Cmd_RegisterOp(10319, [](Workspace* w, const CmdOpCall& c) -> uint8_t {
        w->settings->exportModal[c.a[0]] = c.a[1];
        return 1;
    });
    s_->machineUnit[1] = 0;
    s_->exportModal[1] = 1;
    s_->excellonT00[0] = 0;
    const int a = answer("DRLDATA_DLG");
    UiResponder_SetCheck(a, 2406, 1);
    UiResponder_SetText(a, 2407, "1.5");
    UiResponder_SetText(a, 2408, "-0.25");
    UiResponder_SetCheck(a, 2303, 0);
    UiResponder_SetCheck(a, 2302, 1);
    UiResponder_SetCheck(a, 2414, 1);
    UiResponder_Press(a, kIdOk);
    EXPECT_EQ(NcExport_DataOptionsDialog(w_, 0, 5), 1);
    EXPECT_EQ(g_ops, (std::vector<std::string>{"10475 19050000", "10319 1", "10916 1"}));
    EXPECT_EQ(s_->machineOffsets[1].number, 1);
    EXPECT_EQ(s_->machineOffsets[1].x, 19050000);
    EXPECT_EQ(s_->machineOffsets[1].y, -3175000);
    EXPECT_EQ(s_->excellonT00[0], 1);
    EXPECT_EQ(s_->exportModal[1], 0);

    // Unchecked again: the stored offset is switched off, its point kept.
    g_ops.clear();
    const int b = answer("DRLDATA_DLG");
    UiResponder_SetCheck(b, 2406, 0);
    UiResponder_Press(b, kIdOk);
    EXPECT_EQ(NcExport_DataOptionsDialog(w_, 0, 5), 1);
    EXPECT_EQ(g_ops, (std::vector<std::string>{"10476 0"}));
    EXPECT_EQ(s_->machineOffsets[1].number, 0);
    EXPECT_EQ(s_->machineOffsets[1].x, 19050000);
}

// A value that is no number, or beyond the coordinate range, keeps the dialog open with a message;
// mill output in millimetres.
TEST_F(NcExportDialogsTest, DataOptionsRefuseAnUnreadableOffset)
{
    s_->machineUnit[2] = 1;
    const int a = answer("DRLDATA_DLG");
    // The two refusals come before the design-defaults question.
    UiResponder_AnswerBox("*", kIdOk);
    UiResponder_AnswerBox("*", kIdNo);
    UiResponder_SetCheck(a, 2406, 1);
    UiResponder_SetText(a, 2407, "abc");
    UiResponder_SetText(a, 2408, "0");
    UiResponder_Press(a, kIdOk);
    UiResponder_SetText(a, 2407, "99999");
    UiResponder_Press(a, kIdOk);
    UiResponder_SetText(a, 2407, "2");
    UiResponder_Press(a, kIdOk);
    EXPECT_EQ(NcExport_DataOptionsDialog(w_, 1, 5), 1);
    EXPECT_EQ(g_ops, (std::vector<std::string>{"10473 1000000"}));
    size_t refusals = 0;
    for (const std::string& box : UiResponder_Boxes())
        refusals += box.find("origin offset") != std::string::npos;
    EXPECT_EQ(refusals, 2u);
}

// A tooling-origin marker of the output decides: the check box is not the user's, and OK records
// no offset operation even when one is stored.
TEST_F(NcExportDialogsTest, DataOptionsLeaveTheOffsetToAToolingMarker)
{
    s_->machineOffsets[1] = WsMachineOffset{1, 5, 6};
    Mark_Add(&w_->markers[kEditorCam], 3, -1, 0, 100, 200);
    const int a = answer("DRLDATA_DLG");
    UiResponder_SetCheck(a, 2406, 0);
    UiResponder_Press(a, kIdOk);
    EXPECT_EQ(NcExport_DataOptionsDialog(w_, 0, 5), 1);
    EXPECT_TRUE(g_ops.empty()) << g_ops.front();
    EXPECT_EQ(s_->machineOffsets[1].number, 1);
    Mark_FreeList(&w_->markers[kEditorCam]);
}

TEST_F(NcExportDialogsTest, TrailerFileNamesAreStoredAndCleared)
{
    EXPECT_EQ(Cmd_RunOp(w_, 10454, 0, 0, 0, 0, 0, "end.txt"), 1);
    EXPECT_EQ(Cmd_RunOp(w_, 10455, 0, 0, 0, 0, 0, "mill_end.txt"), 1);
    EXPECT_STREQ(s_->drillTrailerFile, "end.txt");
    EXPECT_STREQ(s_->millTrailerFile, "mill_end.txt");
    EXPECT_EQ(Cmd_RunOp(w_, 10454, 0, 0, 0, 0, 0, nullptr), 1);
    EXPECT_STREQ(s_->drillTrailerFile, "");
}

} // namespace nc_export_dialogs_test

namespace nc_export_dialogs_test {

// The mill command values and the added line; characters other than the four are refused.
TEST_F(NcExportDialogsTest, MillCommandOperationsStoreTheirValues)
{
    struct Row {
        int32_t op, value;
        const char* text;
        uint8_t result;
    };
    const Row rows[] = {
        {10470, 0, nullptr, 1}, {10479, 7, nullptr, 1}, {10471, 35, nullptr, 1}, {10471, 300, nullptr, 0},
        {10472, '!', nullptr, 1}, {10472, '.', nullptr, 1}, {10472, 'x', nullptr, 0}, {10477, 0, "G40", 1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Cmd_RunOp(w_, r.op, r.value, 0, 0, 0, 0, r.text), r.result) << r.op << " " << r.value;
    EXPECT_EQ(s_->millCommandsFlag, 2);
    EXPECT_EQ(s_->millCommandsOn, 7);
    EXPECT_EQ(s_->millCommandChars[0], '!');
    EXPECT_EQ(s_->millCommandChars[1], '.');
    EXPECT_EQ(s_->millCommandChars[2], '#');
    EXPECT_EQ(s_->millAddLine, 1);
    EXPECT_STREQ(s_->millAddLineText, "G40");
    EXPECT_EQ(Cmd_RunOp(w_, 10478, 0, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(Cmd_RunOp(w_, 10469, 0, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(s_->millAddLine, 0);
    EXPECT_EQ(s_->millCommandsFlag, 1);
}

// The step-and-repeat feed rate is stored as given; the export writer does not read it.
TEST_F(NcExportDialogsTest, StepAndRepeatFeedRateIsStored)
{
    for (const int32_t rate : {6250000, 1, 0}) {
        EXPECT_EQ(Cmd_RunOp(w_, 10791, rate, 0, 0, 0, 0, nullptr), 1);
        EXPECT_EQ(s_->solderMaskFeedRate, rate);
    }
    EXPECT_EQ(s_->includeDrills, 1) << "the neighbouring option stays";
}

} // namespace nc_export_dialogs_test
