// The Gerber export dialog, headless: the choices of the rows go back into the layers and
// composites, the switches as journaled operations; two rows with one file keep the dialog open
// and write nothing; the export command writes the chosen layer's file through its operation.
#include <algorithm>
#include <string>
#include <vector>

#include "dispatch/cmd_registry.h"
#include "gbr_export_env.h"
#include "gbr_op_log.h"
#include "gbr_test_env.h"
#include "gerber/gbr_export_dialog.h"
#include "gerber/gbr_export_driver.h"
#include "gerber/gbr_format_dialog.h"
#include "gerber/gbr_write_services.h"
#include "model/cmpst.h"
#include "model/model_ops.h"
#include "model/model_services.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "support/text_file.h"

namespace export_dialog_test {

constexpr int kMirror = 1004, kNegative = 1021, kSetAll = 1003, kExport = 2800, kFileEdit = 5000;
constexpr int kStepRepeat = 2959, kOk = 1998, kCancel = 1999;

class GbrExportDialogTest : public GbrExportCommandTest {
protected:
    void SetUp() override
    {
        GbrExportCommandTest::SetUp();
        records_ = Gbr_ExportRecords(w, kGbrCmdExport);
        ASSERT_GE(records_.size(), 2u);
    }
    // Answers the dialog: every row cleared (Set All flipped), then the first row chosen for the
    // file; more() adds to the answer before OK.
    template <class More>
    int answerFirstRow(const std::string& file, More more, int32_t command = kGbrCmdExport)
    {
        const int a = UiResponder_AnswerDialog("EXPGBR_DLG");
        UiResponder_Press(a, kSetAll);
        UiResponder_SetCheck(a, kExport, 1);
        UiResponder_SetText(a, kFileEdit, file.c_str());
        more(a);
        UiResponder_Press(a, kOk);
        return command;
    }
    Layer* firstLayer() const { return Layer_Find(w->layers, records_[0].number); }

    TempDir dir_;
    std::vector<GbrExportRecord> records_;
    GbrOpLog log_;
};

// The chosen file is the row's: the layer keeps the file it was imported from (an export that
// took it over made the next proposal the input file itself).
TEST_F(GbrExportDialogTest, OkWritesTheChosenRowsFileAndSelectionBackIntoTheLayers)
{
    const std::string imported = firstLayer()->fileName;
    const std::string file = dir_.file("top.gbr");
    answerFirstRow(file, [](int) {});
    std::string aperture;
    ASSERT_EQ(Gbr_ExportDialog(w, kGbrCmdExport, &records_, &aperture), 1);
    EXPECT_EQ(records_[0].fileName, file);
    EXPECT_EQ(std::string(firstLayer()->fileName), imported);
    EXPECT_EQ(firstLayer()->selected, 1);
    for (size_t k = 1; k < records_.size(); ++k)
        EXPECT_EQ(Layer_Find(w->layers, records_[k].number)->selected, 0) << k;
    EXPECT_EQ(aperture, "") << "RS-274-X names no aperture file";
}

// The mirror and negative switches and step and repeat are journaled, so a macro replays them.
TEST_F(GbrExportDialogTest, MirrorNegativeAndStepRepeatAreIssuedAsOperations)
{
    ASSERT_EQ(Gbr_SetStepRepeatOp(w, 1), 1);
    answerFirstRow(dir_.file("top.gbr"), [](int a) {
        UiResponder_SetCheck(a, kMirror, 1);
        UiResponder_SetCheck(a, kNegative, 1);
        UiResponder_SetCheck(a, kStepRepeat, 0);
    });
    ASSERT_EQ(Gbr_ExportDialog(w, kGbrCmdExport, &records_, nullptr), 1);
    const std::string layer = std::to_string(records_[0].number);
    EXPECT_TRUE(log_.issued("10488 " + layer + " 1")) << ::testing::PrintToString(log_.ops());
    EXPECT_TRUE(log_.issued("10513 " + layer + " 1")) << ::testing::PrintToString(log_.ops());
    EXPECT_TRUE(log_.issued("10307 0 0")) << ::testing::PrintToString(log_.ops());
    EXPECT_EQ(Layer_GetMirrored(firstLayer()), 1);
    EXPECT_EQ(Layer_GetNegative(firstLayer()), 1);
    EXPECT_EQ(w->settings->useStepRepeat, 0);
}

// Two rows with file names that differ only in case: the box says so, the dialog stays open and
// Cancel leaves the layers as they were.
TEST_F(GbrExportDialogTest, TwoRowsWithOneFileAreRefusedAndNothingIsWritten)
{
    const std::string before = firstLayer()->fileName;
    UiResponder_AnswerBox("*", kIdOk);
    const int a = UiResponder_AnswerDialog("EXPGBR_DLG");
    UiResponder_SetCheck(a, kExport, 1);
    UiResponder_SetCheck(a, kExport + 1, 1);
    UiResponder_SetText(a, kFileEdit, dir_.file("same.gbr").c_str());
    UiResponder_SetText(a, kFileEdit + 1, dir_.file("SAME.gbr").c_str());
    UiResponder_Press(a, kOk);
    UiResponder_Press(a, kCancel);
    EXPECT_EQ(Gbr_ExportDialog(w, kGbrCmdExport, &records_, nullptr), 0);
    bool refused = false;
    for (const std::string& box : UiResponder_Boxes())
        refused = refused || box.find("chosen more than once") != std::string::npos;
    EXPECT_TRUE(refused);
    EXPECT_EQ(std::string(firstLayer()->fileName), before);
    EXPECT_TRUE(log_.ops().empty()) << ::testing::PrintToString(log_.ops());
}

TEST_F(GbrExportDialogTest, ExportCommandWritesTheChosenLayerThroughItsOperation)
{
    ASSERT_EQ(readFixture("export/every_kind.gbr"), 0);
    records_ = Gbr_ExportRecords(w, kGbrCmdExport);
    const auto row = std::find_if(records_.begin(), records_.end(),
                                  [&](const GbrExportRecord& r) { return r.number == layer->number; });
    ASSERT_NE(row, records_.end());
    const int index = static_cast<int>(row - records_.begin());
    ASSERT_LT(index, 16);
    const std::string file = dir_.file("every_kind.gbr");
    const int a = UiResponder_AnswerDialog("EXPGBR_DLG");
    UiResponder_Press(a, kSetAll);
    UiResponder_SetCheck(a, kExport + index, 1);
    UiResponder_SetText(a, kFileEdit + index, file.c_str());
    UiResponder_Press(a, kOk);
    Gbr_ExportCommand(w, kGbrCmdExport);
    EXPECT_TRUE(log_.issued("11072 " + std::to_string(layer->number) + " -1 \"" + file + "\""))
        << ::testing::PrintToString(log_.ops());
    EXPECT_NE(Test_ReadFile(file).find("M02*"), std::string::npos);
}

} // namespace export_dialog_test
