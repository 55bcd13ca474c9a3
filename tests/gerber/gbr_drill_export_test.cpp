// File > Export > Drill Data and Mill Data, headless: the dialog offers the NC layers of the
// kind, proposes each layer's file with the kind's extension, and OK runs the format statements
// for what changed and one export statement per chosen layer, which writes the file; without NC
// data of the kind the command says so and opens nothing.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ui/ui_window.h"
#include "dialogs/dlg_msgbox.h"
#include "gbr_export_env.h"
#include "gbr_op_log.h"
#include "dialogs/dlg_template.h"
#include "gerber/gbr_services.h"
#include "gerber/gbr_drill_export.h"
#include "gerber/gbr_export_names.h"
#include "gerber/gbr_import.h"
#include "ncdata/nc_data.h"
#include "nc/files/nc_import_ops.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "support/text_file.h"
#include "model/units.h"
#include "walk/ext_design.h"

namespace drill_export_test {

std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

constexpr int kPathEdit = 1001, kApply = 1002, kFormatList = 1007, kRowButton = 2101;
constexpr int kSetAll = 1003, kIncludeDrills = 1006, kIntDigits = 1015, kMetric = 1024, kOk = 1026, kCancel = 1027;
constexpr int kRowCheck = 2001, kRowEdit = 2201;
constexpr int32_t kDrillLayer = 40;

class DrillExportTest : public GbrExportCommandTest {
protected:
    void SetUp() override
    {
        saved = Model_Services().save();
        NcData_RegisterServices();
        NcData_AddModelServices();
        GbrExportCommandTest::SetUp();
        NcImport_RegisterOps();
        Gbr_RegisterFormatOps();
        const std::string drill = dir_.file("board.txt");
        std::ofstream(drill) << "M48\nINCH,TZ\nT1C0.02\n%\nT1\nX010000Y010000\nX050000Y050000\nM30\n";
        ASSERT_EQ(NcDrillImport_IntoLayer(w, kDrillLayer, 0, 1, drill.c_str()), 0);
        // The rows propose their files in the export folder: the test's own, not the working folder.
        Gbr_NoteExportFolder(w, dir_.file("export.drl").c_str());
        UiResponder_Clear();
    }
    void TearDown() override
    {
        GbrExportCommandTest::TearDown();
        Model_Services().restore(saved);
    }
    // The dialog row of the drill layer (the rows follow the layer list).
    int row() const
    {
        int k = 0;
        for (const Layer* l = w->layers->head; l && l->number != kDrillLayer; l = l->next)
            ++k;
        return k;
    }
    int answer()
    {
        const int a = UiResponder_AnswerDialog("EXPDRL_DLG");
        EXPECT_LT(row(), kDrlExpRows) << "the drill layer's row is shown without scrolling";
        return a;
    }

    SvcTable::Saved saved;
    TempDir dir_;
    GbrOpLog log_;
};

TEST_F(DrillExportTest, OkExportsTheChosenLayerThroughItsStatement)
{
    const std::string out = dir_.file("out.drl");
    const int a = answer();
    UiResponder_SetText(a, kRowEdit + row(), out.c_str());
    UiResponder_SetCheck(a, kRowCheck + row(), 1);
    UiResponder_Press(a, kOk);
    EXPECT_EQ(DrlExp_Command(w, kGbrCmdExportDrill), 1);
    ASSERT_FALSE(log_.ops().empty());
    EXPECT_EQ(log_.ops().back(), "11077 " + std::to_string(kDrillLayer) + " 0 \"" + out + "\"");
    const std::string written = Test_ReadFile(out);
    EXPECT_NE(written.find("T01"), std::string::npos) << written;
    EXPECT_NE(written.find("M30"), std::string::npos) << written;
    EXPECT_EQ(std::string(Layer_Find(w->layers, kDrillLayer)->fileName), out) << "the chosen file names the layer";
}

// The Bed of Nails editor's Plate Drills is the drill export recorded as plate_drill_out@.
TEST_F(DrillExportTest, PlateDrillsExportRecordsThePlateDrillStatement)
{
    const std::string out = dir_.file("plate.drl");
    const int a = answer();
    UiResponder_SetText(a, kRowEdit + row(), out.c_str());
    UiResponder_SetCheck(a, kRowCheck + row(), 1);
    UiResponder_Press(a, kOk);
    EXPECT_EQ(DrlExp_Command(w, kGbrCmdExportPlateDrills), 1);
    ASSERT_FALSE(log_.ops().empty());
    EXPECT_EQ(log_.ops().back(), "10600 " + std::to_string(kDrillLayer) + " 0 \"" + out + "\"");
    EXPECT_NE(Test_ReadFile(out).find("M30"), std::string::npos);
}

// The NC layers of a large job lie below the sixteen rows: the wheel over the rows scrolls them
// (three a notch) as over the scroll bar.
TEST_F(DrillExportTest, TheWheelOverTheRowsScrollsThemToTheLowerLayers)
{
    const int drillRow = row();
    // Layers before the drill layer push it below the rows.
    // (the rows scroll no further than the last layer: three rows below the page at least)
    for (int32_t n = 0; n < kDrillLayer && row() < kDrlExpRows + 2; ++n)
        Layer_GetOrCreate(w->layers, n);
    Layer_GetOrCreate(w->layers, kDrillLayer + 1);
    ASSERT_GE(row(), kDrlExpRows) << drillRow;
    const int shownAt = row() - 3; // after one notch down
    ASSERT_LT(shownAt, kDrlExpRows);
    const std::string out = dir_.file("wheeled.drl");
    const int a = UiResponder_AnswerDialog("EXPDRL_DLG");
    UiResponder_Send(a, kRowEdit + 1, kWmMouseWheel, Ui_MakeParam(0, static_cast<uint16_t>(-120)), 0);
    UiResponder_SetText(a, kRowEdit + shownAt, out.c_str());
    UiResponder_SetCheck(a, kRowCheck + shownAt, 1);
    UiResponder_Press(a, kOk);
    EXPECT_EQ(DrlExp_Command(w, kGbrCmdExportDrill), 1);
    ASSERT_FALSE(log_.ops().empty());
    EXPECT_EQ(log_.ops().back(), "11077 " + std::to_string(kDrillLayer) + " 0 \"" + out + "\"");
}

// OK with no layer ticked wrote nothing and said nothing; an export that ran says how many files
// went where.
TEST_F(DrillExportTest, OkSaysWhatWasWrittenOrThatNothingWasTicked)
{
    UiResponder_Clear();
    UiResponder_Press(answer(), kOk);
    EXPECT_EQ(DrlExp_Command(w, kGbrCmdExportDrill), 1);
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find(Msg_GetText(384, 15)), std::string::npos) << UiResponder_Boxes()[0];
    EXPECT_TRUE(log_.ops().empty() || log_.ops().back().rfind("11077", 0) != 0) << "nothing exported";

    UiResponder_Clear();
    const std::string out = dir_.file("out.drl");
    const int a = answer();
    UiResponder_SetText(a, kRowEdit + row(), out.c_str());
    UiResponder_SetCheck(a, kRowCheck + row(), 1);
    UiResponder_Press(a, kOk);
    static std::string status;
    status.clear();
    const SvcTable::Saved keptServices = Gbr_Services().save();
    Gbr_Services().showStatusText = [](Workspace*, const char* text) { status = text ? text : ""; };
    EXPECT_EQ(DrlExp_Command(w, kGbrCmdExportDrill), 1);
    EXPECT_TRUE(UiResponder_Boxes().empty()) << joined(UiResponder_Boxes());
    EXPECT_EQ(status, "1 file(s) written to " + dir_.path() + ".") << "the status line after the export";
    Gbr_Services().restore(keptServices);
}

TEST_F(DrillExportTest, TheLayersFileIsProposedWithTheDrillExtension)
{
    const int a = answer();
    UiResponder_SetCheck(a, kRowCheck + row(), 1);
    UiResponder_Press(a, kOk);
    EXPECT_EQ(DrlExp_Command(w, kGbrCmdExportDrill), 1);
    ASSERT_FALSE(log_.ops().empty());
    const std::string& op = log_.ops().back();
    EXPECT_NE(op.find("board."), std::string::npos) << op;
    EXPECT_EQ(op.find("board.txt"), std::string::npos) << "the extension is the drill file's: " << op;
}

// The row proposes the layer's file in the export folder (the one the last export wrote to), not
// in the folder the drill file was read from.
TEST_F(DrillExportTest, TheLayersFileIsProposedInTheExportFolderNotTheInputFolder)
{
    const std::string folder = dir_.file("exports");
    ASSERT_EQ(Path_MakeDirectory(folder.c_str()), 1);
    Gbr_NoteExportFolder(w, (folder + "/earlier.gbr").c_str());
    const int a = answer();
    UiResponder_SetCheck(a, kRowCheck + row(), 1);
    UiResponder_Press(a, kOk);
    EXPECT_EQ(DrlExp_Command(w, kGbrCmdExportDrill), 1);
    ASSERT_EQ(log_.ops().size(), 1u) << joined(log_.ops());
    EXPECT_NE(log_.ops()[0].find("\"" + folder + "/board."), std::string::npos) << log_.ops()[0];
}

// A layer that names no file proposes one after the layer's name.
TEST_F(DrillExportTest, ALayerWithoutAFileProposesOneAfterItsName)
{
    Layer* drill = Layer_Find(w->layers, kDrillLayer);
    Layer_SetFileName(drill, "");
    Layer_SetName(drill, "Plated");
    const int a = answer();
    UiResponder_SetCheck(a, kRowCheck + row(), 1);
    UiResponder_Press(a, kOk);
    EXPECT_EQ(DrlExp_Command(w, kGbrCmdExportDrill), 1);
    ASSERT_EQ(log_.ops().size(), 1u) << joined(log_.ops());
    EXPECT_NE(log_.ops()[0].find("\"" + dir_.file("Plated.")), std::string::npos) << log_.ops()[0];
}

// Metric: 3.3 digits; both changes are statements of the drill slot, before the export.
TEST_F(DrillExportTest, ChangedFormatRunsItsStatementsFirst)
{
    w->settings->machineUnit[1] = 0;
    w->settings->machineIntDigits[1] = 2;
    w->settings->machineDecDigits[1] = 4;
    const std::string out = dir_.file("metric.drl");
    const int a = answer();
    UiResponder_Press(a, kMetric);
    UiResponder_SetText(a, kRowEdit + row(), out.c_str());
    UiResponder_SetCheck(a, kRowCheck + row(), 1);
    UiResponder_Press(a, kOk);
    EXPECT_EQ(DrlExp_Command(w, kGbrCmdExportDrill), 1);
    ASSERT_EQ(log_.ops().size(), 3u) << joined(log_.ops());
    EXPECT_EQ(log_.ops()[0], "10184 1 1");
    EXPECT_EQ(log_.ops()[1], "10188 1 3");
    EXPECT_EQ(log_.ops()[2].substr(0, 6), "11077 ");
    EXPECT_EQ(w->settings->machineUnit[1], 1);
    EXPECT_NE(Test_ReadFile(out).find("METRIC"), std::string::npos) << Test_ReadFile(out);
}

TEST_F(DrillExportTest, CancelExportsNothingAndChangesNothing)
{
    const int a = answer();
    UiResponder_Press(a, kMetric);
    UiResponder_SetCheck(a, kRowCheck + row(), 1);
    UiResponder_Press(a, kCancel);
    const int32_t units = w->settings->machineUnit[1];
    EXPECT_EQ(DrlExp_Command(w, kGbrCmdExportDrill), 1);
    EXPECT_TRUE(log_.ops().empty()) << joined(log_.ops());
    EXPECT_EQ(w->settings->machineUnit[1], units);
    EXPECT_EQ(Layer_Find(w->layers, kDrillLayer)->selected, 0);
}

// Only drill data: the mill export has nothing to write and opens no dialog.
TEST_F(DrillExportTest, MillExportWithoutMillDataSaysSo)
{
    UiResponder_AnswerDialog("EXPDRL_DLG");
    EXPECT_EQ(DrlExp_Command(w, kGbrCmdExportMill), 0);
    EXPECT_EQ(UiResponder_Pending(), 1) << "no dialog was opened";
    const std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("mill data"), std::string::npos) << boxes[0];
    EXPECT_TRUE(log_.ops().empty());
}

// "Set All" selects, and its next press (also in a later opening) clears.
TEST_F(DrillExportTest, SetAllSelectsAndItsNextPressClearsInTheNextOpening)
{
    int a = answer();
    UiResponder_Press(a, kSetAll);
    UiResponder_Press(a, kCancel);
    EXPECT_EQ(DrlExp_Command(w, kGbrCmdExportDrill), 1);
    a = answer();
    UiResponder_Press(a, kSetAll); // clears: nothing is chosen
    UiResponder_Press(a, kOk);
    EXPECT_EQ(DrlExp_Command(w, kGbrCmdExportDrill), 1);
    EXPECT_TRUE(log_.ops().empty()) << joined(log_.ops());
    a = answer();
    UiResponder_Press(a, kSetAll); // selects again
    UiResponder_SetText(a, kRowEdit + row(), dir_.file("all.drl").c_str());
    UiResponder_Press(a, kOk);
    EXPECT_EQ(DrlExp_Command(w, kGbrCmdExportDrill), 1);
    ASSERT_EQ(log_.ops().size(), 1u) << joined(log_.ops());
    EXPECT_EQ(log_.ops()[0].substr(0, 9), "11077 " + std::to_string(kDrillLayer) + " ");
}

// Metric with two integer digits holds no board reaching past 99 mm: OK asks first, and Cancel
// keeps the dialog open (its Cancel then ends it); three digits ask nothing.
TEST_F(DrillExportTest, MetricWithTwoIntegerDigitsAsksAboutAFarBoard)
{
    Box extents {};
    ASSERT_TRUE(Ext_OfDesign(w, &extents));
    ASSERT_GT(extents.xmax, Units_FromUser(99.0, kUnitsMm)) << "the board reaches past 99 mm";
    w->settings->machineUnit[1] = 0;
    const int a = answer();
    UiResponder_Press(a, kMetric);
    UiResponder_Send(a, kIntDigits, kCbSetCurSel, 1, 0); // 2 digits
    UiResponder_SetCheck(a, kRowCheck + row(), 1);
    UiResponder_Press(a, kOk);
    UiResponder_Press(a, kCancel);
    UiResponder_AnswerBox("Coordinates out of range", kIdCancel);
    EXPECT_EQ(DrlExp_Command(w, kGbrCmdExportDrill), 1);
    EXPECT_TRUE(log_.ops().empty()) << joined(log_.ops());
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("99.99 mm"), std::string::npos) << UiResponder_Boxes()[0];
}

// Three integer digits hold the far board: no question.
TEST_F(DrillExportTest, MetricWithThreeIntegerDigitsAsksNothing)
{
    w->settings->machineUnit[1] = 0;
    const int a = answer();
    UiResponder_Press(a, kMetric); // 3.3 digits
    UiResponder_SetCheck(a, kRowCheck + row(), 1);
    UiResponder_SetText(a, kRowEdit + row(), dir_.file("three.drl").c_str());
    UiResponder_Press(a, kOk);
    EXPECT_EQ(DrlExp_Command(w, kGbrCmdExportDrill), 1);
    EXPECT_TRUE(UiResponder_Boxes().empty()) << joined(UiResponder_Boxes());
    ASSERT_FALSE(log_.ops().empty());
    EXPECT_EQ(log_.ops().back().substr(0, 9), "11077 " + std::to_string(kDrillLayer) + " ");
}

// A mill layer: the mill export offers it, a changed "Include Drill Hits" is a statement, and the
// mill statement writes the rout and names the layer's file after it.
TEST_F(DrillExportTest, MillExportWritesTheRoutThroughItsStatement)
{
    constexpr int32_t kMillLayer = 41;
    ASSERT_EQ(NcMillImport_IntoLayer(w, kMillLayer, 0, Test_DataPath("/nc/rout_path.drl").c_str()), 0);
    int millRow = 0;
    for (const Layer* l = w->layers->head; l && l->number != kMillLayer; l = l->next)
        ++millRow;
    ASSERT_LT(millRow, kDrlExpRows);
    w->settings->includeDrills = 1;
    const std::string out = dir_.file("rout.rou");
    const int a = UiResponder_AnswerDialog("EXPDRL_DLG");
    UiResponder_SetCheck(a, kIncludeDrills, 0);
    UiResponder_SetCheck(a, kRowCheck + millRow, 1);
    UiResponder_SetText(a, kRowEdit + millRow, out.c_str());
    UiResponder_Press(a, kOk);
    EXPECT_EQ(DrlExp_Command(w, kGbrCmdExportMill), 1);
    ASSERT_EQ(log_.ops().size(), 2u) << joined(log_.ops());
    EXPECT_EQ(log_.ops()[0], "10792 0 0");
    EXPECT_EQ(log_.ops()[1], "11078 " + std::to_string(kMillLayer) + " 0 \"" + out + "\"");
    EXPECT_EQ(w->settings->includeDrills, 0);
    const std::string written = Test_ReadFile(out);
    EXPECT_NE(written.find("M15"), std::string::npos) << written;
    EXPECT_EQ(std::string(Layer_Find(w->layers, kMillLayer)->fileName), out);
}

// A format chosen in the list that is not the slot's starts from its usual numbers: SM3000 metric
// 3.3 with decimals, Excellon inch 2.4 trailing without; each is absolute. OK issues what changed.
struct FormatRow {
    const char* name;
    int steps;           // arrow keys in the format list: down (positive) or up
    int32_t storedType;  // the slot's type before
    std::vector<std::string> ops;
};

class DrillExportFormat : public DrillExportTest, public testing::WithParamInterface<FormatRow> {};

TEST_P(DrillExportFormat, AChosenFormatStartsFromItsUsualNumbers)
{
    const FormatRow& r = GetParam();
    WsSettings* s = w->settings;
    s->machineType[1] = r.storedType;
    s->machineMode[1] = 1; // incremental: every new choice is absolute
    s->machineUnit[1] = r.storedType == 5 ? 0 : 1;
    s->machineZeros[1] = 2;
    s->machineIntDigits[1] = 4;
    s->machineDecDigits[1] = 1;
    s->exportTools[0].drillTool = r.storedType == 5 ? 0 : 1;
    const int a = answer();
    for (int k = 0; k < std::abs(r.steps); ++k)
        UiResponder_Send(a, kFormatList, kWmKeyDown, r.steps > 0 ? kVkDown : kVkUp, 0);
    UiResponder_Press(a, kOk);
    EXPECT_EQ(DrlExp_Command(w, kGbrCmdExportDrill), 1);
    EXPECT_EQ(log_.ops(), r.ops) << joined(log_.ops());
}

INSTANTIATE_TEST_SUITE_P(
    Formats, DrillExportFormat,
    testing::Values(FormatRow {"sm3000", 2, 5, {"10187 1 7", "10184 1 1", "10188 1 3", "10186 1 0", "10185 1 0", "10789 1 0"}},
                    FormatRow {"excellon", -2, 7, {"10187 1 5", "10184 1 0", "10188 1 2", "10186 1 0", "10185 1 1", "10789 0 0"}},
                    FormatRow {"sm1000", 1, 5, {"10187 1 6", "10184 1 1", "10188 1 3", "10186 1 0", "10185 1 0"}}),
    [](const testing::TestParamInfo<FormatRow>& info) { return std::string(info.param.name); });

// Choosing the slot's own format again shows the slot as it is stored: OK changes nothing.
TEST_F(DrillExportTest, ChoosingTheStoredFormatAgainShowsTheSlot)
{
    WsSettings* s = w->settings;
    s->machineType[1] = 5;
    s->machineMode[1] = 1;
    s->machineZeros[1] = 2;
    const int a = answer();
    UiResponder_Send(a, kFormatList, kWmKeyDown, kVkDown, 0);
    UiResponder_Send(a, kFormatList, kWmKeyDown, kVkUp, 0);
    UiResponder_Press(a, kOk);
    EXPECT_EQ(DrlExp_Command(w, kGbrCmdExportDrill), 1);
    EXPECT_TRUE(log_.ops().empty()) << joined(log_.ops());
}

// An existing file asks first: Cancel Operation exports nothing and ends the command as stopped;
// overwriting writes it.
TEST_F(DrillExportTest, AnExistingFileAsksBeforeItIsReplaced)
{
    const std::string out = dir_.file("kept.drl");
    std::ofstream(out) << "old";
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancel" : "overwrite");
        log_.clear();
        const int a = answer();
        UiResponder_SetCheck(a, kRowCheck + row(), 1);
        UiResponder_SetText(a, kRowEdit + row(), out.c_str());
        UiResponder_Press(a, kOk);
        const int ask = UiResponder_AnswerDialog("FILE_OVERWRITE_DLG");
        if (cancel)
            UiResponder_Send(ask, 1003, kBmClick, 0, 0);
        UiResponder_Press(ask, 1998);
        EXPECT_EQ(DrlExp_Command(w, kGbrCmdExportDrill), cancel ? 0 : 1);
        EXPECT_EQ(UiResponder_Pending(), 0);
        if (cancel) {
            EXPECT_TRUE(log_.ops().empty()) << joined(log_.ops());
            EXPECT_EQ(Test_ReadFile(out), "old");
        } else {
            EXPECT_NE(Test_ReadFile(out).find("M30"), std::string::npos) << Test_ReadFile(out);
        }
    }
}

// "Overwrite all" asks once for every existing file of the export; "Overwrite this file" asks
// again at the next one.
TEST_F(DrillExportTest, OverwriteAllAsksOnceAndOverwriteThisAsksAgain)
{
    constexpr int32_t kSecondLayer = kDrillLayer + 1;
    const std::string drill = dir_.file("second.txt");
    std::ofstream(drill) << "M48\nINCH,TZ\nT1C0.03\n%\nT1\nX020000Y020000\nM30\n";
    ASSERT_EQ(NcDrillImport_IntoLayer(w, kSecondLayer, 0, 1, drill.c_str()), 0);
    int second = 0;
    for (const Layer* l = w->layers->head; l && l->number != kSecondLayer; l = l->next)
        ++second;
    ASSERT_LT(second, kDrlExpRows);
    const std::string first = dir_.file("first.drl"), other = dir_.file("other.drl");
    for (const bool all : {true, false}) {
        SCOPED_TRACE(all ? "overwrite all" : "overwrite this file");
        std::ofstream(first) << "old";
        std::ofstream(other) << "old";
        UiResponder_Clear();
        const int a = answer();
        UiResponder_SetCheck(a, kRowCheck + row(), 1);
        UiResponder_SetText(a, kRowEdit + row(), first.c_str());
        UiResponder_SetCheck(a, kRowCheck + second, 1);
        UiResponder_SetText(a, kRowEdit + second, other.c_str());
        UiResponder_Press(a, kOk);
        const int ask = UiResponder_AnswerDialog("FILE_OVERWRITE_DLG");
        if (!all)
            UiResponder_Send(ask, 1002, kBmClick, 0, 0);
        UiResponder_Press(ask, 1998);
        EXPECT_EQ(DrlExp_Command(w, kGbrCmdExportDrill), 1);
        // The second question, when there is one, takes its default.
        EXPECT_EQ(UiResponder_DefaultCount(), all ? 0 : 1);
        EXPECT_NE(Test_ReadFile(first).find("M30"), std::string::npos);
        EXPECT_NE(Test_ReadFile(other).find("M30"), std::string::npos);
    }
}

// Apply puts every offered layer's file into the folder of the path field (a separator added);
// a row's layer button takes the chosen file and chooses the layer.
TEST_F(DrillExportTest, ApplyMovesTheFilesIntoTheFolderAndTheLayerButtonChoosesAFile)
{
    const std::string folder = dir_.file("out");
    ASSERT_EQ(Path_MakeDirectory(folder.c_str()), 1);
    int a = answer();
    UiResponder_SetText(a, kPathEdit, folder.c_str());
    UiResponder_Press(a, kApply);
    UiResponder_SetCheck(a, kRowCheck + row(), 1);
    UiResponder_Press(a, kOk);
    EXPECT_EQ(DrlExp_Command(w, kGbrCmdExportDrill), 1);
    ASSERT_EQ(log_.ops().size(), 1u);
    EXPECT_NE(log_.ops()[0].find("\"" + folder + "/board."), std::string::npos) << log_.ops()[0];

    log_.clear();
    const std::string chosen = dir_.file("chosen.drl");
    a = answer();
    UiResponder_Press(a, kRowButton + row());
    UiResponder_Press(a, kOk);
    const int chooser = UiResponder_AnswerDialog("FILE_DLG");
    UiResponder_SetText(chooser, 1152, chosen.c_str());
    EXPECT_EQ(DrlExp_Command(w, kGbrCmdExportDrill), 1);
    ASSERT_EQ(log_.ops().size(), 1u) << joined(log_.ops());
    EXPECT_EQ(log_.ops()[0], "11077 " + std::to_string(kDrillLayer) + " 0 \"" + chosen + "\"");
}

} // namespace drill_export_test
