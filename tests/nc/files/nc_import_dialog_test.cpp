// The Import DRILL Data dialog, headless: OK runs the format statements for what changed and one
// import statement per row with a file; Cancel runs nothing.
#include "nc_files_fixture.h"

#include <fstream>

#include "dispatch/cmd_registry.h"
#include "dispatch/mac_journal.h"
#include "nc/files/nc_import_dialog.h"
#include "nc/files/nc_import_ops.h"
#include "support/temp_dir.h"

namespace {

// The journal hook appends one line here for each statement a dialog run issues, so the tests can
// check which statements ran and in what order. Each test first queues its button presses and
// texts with UiResponder, then opens the dialog, which consumes them, and last compares these
// lines and the layer that was filled.
std::vector<std::string> g_ops;

void recordOp(Workspace*, int32_t op, int32_t a1, int32_t a2, int32_t a3, int32_t, int32_t, const char* text)
{
    // Gives "op a1 a2 a3", then the text in quotes if there is one; the last two numbers are
    // dropped. Example: 10188 with 1, 3, 3 and no text becomes "10188 1 3 3".
    g_ops.push_back(std::to_string(op) + " " + std::to_string(a1) + " " + std::to_string(a2) + " " +
                    std::to_string(a3) + (text ? std::string(" \"") + text + "\"" : std::string()));
}

class NcImportDialogTest : public NcFilesTest {
protected:
    void SetUp() override
    {
        NcFilesTest::SetUp();
        NcImport_RegisterOps();
        // The list is global, so lines from an earlier test would otherwise be counted here.
        g_ops.clear();
        MacJournal journal {};
        journal.recordOp = recordOp;
        Cmd_MacSetJournal(&journal);
    }
    void TearDown() override
    {
        Cmd_MacSetJournal(nullptr);
        NcFilesTest::TearDown();
    }
    TempDir dir_;
};

TEST_F(NcImportDialogTest, OkImportsTheRowsFileWithTheChangedFormatFirst)
{
    const std::string path = dir_.file("top.drl");
    std::ofstream(path) << "M48\nMETRIC,TZ\nT1C0.3\n%\nT1\nX10000Y5000\nM30\n";
    const int answer = UiResponder_AnswerDialog("IMPDRL_DLG");
    ASSERT_GT(answer, 0);
    UiResponder_Press(answer, 1013); // Metric: 3.3 digits
    UiResponder_SetText(answer, 2106, path.c_str());
    UiResponder_Press(answer, 1016);
    ASSERT_EQ(NcImport_Dialog(w_, kNcTypeDrill, nullptr), 1);
    ASSERT_GE(g_ops.size(), 3u);
    EXPECT_EQ(g_ops[0], "10184 1 1 0");
    EXPECT_EQ(g_ops[1], "10188 1 3 3");
    // The field 2106 belongs to layer 5, as 2102 below does to layer 1. Only the first ten
    // characters are compared, which leaves out the third number and the path.
    EXPECT_EQ(g_ops.back().substr(0, 10), "10775 5 1 ") << g_ops.back();
    Layer* layer = Layer_Find(w_->layers, 5);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->type, 21);
    ASSERT_NE(Nc_FirstElement(layer->ncElements), nullptr);
    // With 3.3 digits and all zeros written, X10000 reads as 010.000, so 10 mm.
    EXPECT_EQ(Nc_GetElementFirstPoint(Nc_FirstElement(layer->ncElements))->x, Mm(10));
}

TEST_F(NcImportDialogTest, UnplatedRowUsesTheUnplatedStatementAndCancelRunsNothing)
{
    const std::string path = dir_.file("npth.drl");
    std::ofstream(path) << "M48\nINCH,TZ\nT1C0.12\n%\nT1\nX10000Y5000\nM30\n";
    int answer = UiResponder_AnswerDialog("IMPDRL_DLG");
    UiResponder_SetText(answer, 2102, path.c_str());
    // Switches the row of field 2102 to unplated: its import is recorded as 10776 instead of
    // 10775.
    UiResponder_Press(answer, 2202);
    UiResponder_Press(answer, 1016);
    ASSERT_EQ(NcImport_Dialog(w_, kNcTypeDrill, nullptr), 1);
    ASSERT_FALSE(g_ops.empty());
    EXPECT_EQ(g_ops.back().substr(0, 8), "10776 1 ") << g_ops.back();

    g_ops.clear();
    answer = UiResponder_AnswerDialog("IMPDRL_DLG");
    // The row is filled before Cancel, so an empty list shows that a ready import was dropped.
    UiResponder_SetText(answer, 2103, path.c_str());
    UiResponder_Press(answer, 1017);
    EXPECT_EQ(NcImport_Dialog(w_, kNcTypeDrill, nullptr), 0);
    EXPECT_TRUE(g_ops.empty());
}

// A row's number button fills the row from the file chooser.
TEST_F(NcImportDialogTest, TheRowButtonTakesTheChosenFile)
{
    const std::string path = dir_.file("chosen.drl");
    std::ofstream(path) << "M48\nMETRIC,TZ\nT1C0.3\n%\nT1\nX10000Y5000\nM30\n";
    const int answer = UiResponder_AnswerDialog("IMPDRL_DLG");
    UiResponder_Press(answer, 2006);
    UiResponder_Press(answer, 1016);
    const int chooser = UiResponder_AnswerDialog("FILE_DLG");
    UiResponder_SetText(chooser, 1152, path.c_str());
    ASSERT_EQ(NcImport_Dialog(w_, kNcTypeDrill, nullptr), 1);
    // Nothing pending means the chooser's answer was used too, so the row button did open it.
    EXPECT_EQ(UiResponder_Pending(), 0);
    ASSERT_FALSE(g_ops.empty());
    EXPECT_EQ(g_ops.back(), "10775 5 1 0 \"" + path + "\"");
}

} // namespace
