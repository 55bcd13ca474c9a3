// What the export asks and tells: used D-codes without an aperture stop the command when refused,
// an existing file is asked about before anything is written (Overwrite all holds for the rest of
// the command, Cancel Operation writes nothing), an aperture file gets its extension, areas of an
// RS-274-D file are told in EXPORTGB.ERR (or in a composite's own log), and the warnings about
// very large areas and macro outlines show unless the settings silence them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/ui/ui_window.h"
#include "apertures/ap_services.h"
#include "core/pref_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_registry.h"
#include "gbr_export_env.h"
#include "gbr_op_log.h"
#include "gbr_test_env.h"
#include "gerber/gbr_services.h"
#include "gerber/gbr_export.h"
#include "gerber/gbr_export_checks.h"
#include "gerber/gbr_export_dialog.h"
#include "gerber/gbr_export_driver.h"
#include "gerber/gbr_format_dialog.h"
#include "gerber/gbr_write_services.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/model_ops.h"
#include "model/model_services.h"
#include "platform/os/os_path.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "support/text_file.h"

namespace export_checks_test {

constexpr int kSetAll = 1003, kExport = 2800, kFileEdit = 5000, kApertureEdit = 2626, kOk = 1998;
constexpr int kOverwriteThis = 1002, kOverwriteStop = 1003;

bool Test_WriteFile(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && written;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& l : lines)
        all += l + "\n";
    return all;
}

bool shown(const char* words)
{
    const std::vector<std::string> boxes = UiResponder_Boxes();
    return std::any_of(boxes.begin(), boxes.end(), [&](const std::string& b) { return b.find(words) != std::string::npos; });
}

// A region of n points about (20, 20) inch, at 10 and 9 inch from it in turn, in 2.6 inch format.
std::string regionOfPoints(int n)
{
    std::string text = "%FSLAX26Y26*%%MOIN*%G36*";
    // A star of two radii: no three vertices in a row lie on one line, so the import keeps them all.
    for (int k = 0; k <= n; ++k) {
        const double a = 2.0 * M_PI * (k % n) / n, r = (k % n) % 2 ? 9e6 : 10e6;
        text += "X" + std::to_string(std::lround(20e6 + r * std::cos(a))) + "Y" +
                std::to_string(std::lround(20e6 + r * std::sin(a))) + (k ? "D01*" : "D02*");
    }
    return text + "G37*M02*";
}

// An outline primitive of n vertices on a circle of 0.05 inch, for a macro definition.
std::string outlinePrimitive(int n)
{
    std::string outline = "4,1," + std::to_string(n);
    for (int k = 0; k <= n; ++k) {
        const double a = 2.0 * M_PI * (k % n) / n;
        char point[48];
        std::snprintf(point, sizeof point, ",%.4f,%.4f", 0.05 * std::cos(a), 0.05 * std::sin(a));
        outline += point;
    }
    return outline + ",0*";
}

class GbrExportChecksTest : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        ASSERT_TRUE(useOwnSettings()); // the warnings' switches and EXPORTGB.ERR live there
        saved_ = Model_Services().save();
        apSaved_ = Ap_Services().save();
        Ap_Services().askYesNo = Ui_AskYesNo;
        Gbr_RegisterApertureWriters();
        Model_RegisterOps();
        Gbr_RegisterExportOps();
        UiResponder_Clear();
        Path_Delete(Gbr_CommandLogPath().c_str());
    }
    void TearDown() override
    {
        for (const char* key : {"Export_Polygon_Vertex_Warning", "Export_AM_Polygon_Vertex_Warning"})
            Pref_WriteString("Show Messages", key, nullptr);
        Path_Delete(Gbr_CommandLogPath().c_str());
        UiResponder_Clear();
        Cmd_ResetHandlers();
        Ap_Services().restore(apSaved_);
        Model_Services().restore(saved_);
        GbrDesignTest::TearDown();
    }
    // The export dialog answered with the rows of the given indexes chosen for the files.
    void chooseRows(const std::vector<std::pair<int, std::string>>& rows, const char* apertureFile = nullptr)
    {
        const int a = UiResponder_AnswerDialog("EXPGBR_DLG");
        UiResponder_Press(a, kSetAll);
        for (const auto& [index, file] : rows) {
            UiResponder_SetCheck(a, kExport + index, 1);
            UiResponder_SetText(a, kFileEdit + index, file.c_str());
        }
        if (apertureFile)
            UiResponder_SetText(a, kApertureEdit, apertureFile);
        UiResponder_Press(a, kOk);
    }
    int rowOf(const Layer* l) const { return GbrTest_ExportRowOf(w, l); }
    // The own warning box answered with its show-again switch as given.
    static void answerWarning(int showAgain)
    {
        const int a = UiResponder_AnswerDialog("OwnMessageBox");
        UiResponder_SetCheck(a, kOwnBoxShowAgain, showAgain);
        UiResponder_Press(a, kBoxButton1);
    }
    static std::string showMessages(const char* key)
    {
        char value[16] = "";
        Pref_ReadString("Show Messages", key, "", value, static_cast<int>(sizeof value));
        return value;
    }
    static void answerOverwrite(int choice)
    {
        const int a = UiResponder_AnswerDialog("FILE_OVERWRITE_DLG");
        if (choice)
            UiResponder_Send(a, choice, kBmClick, 0, 0);
        UiResponder_Press(a, kOk);
    }

    TempDir dir_;
    SvcTable::Saved saved_, apSaved_;
    GbrOpLog log_;
};

TEST_F(GbrExportChecksTest, RefusedUndefinedDcodeQuestionEndsTheCommandBeforeTheDialog)
{
    const int32_t index = table->FirstFreeIndex();
    ASSERT_GE(index, 0);
    table->MarkUsed(index);
    UiResponder_AnswerBox("*", kIdNo);
    UiResponder_AnswerDialog("EXPGBR_DLG");
    Gbr_ExportCommand(w, kGbrCmdExport);
    EXPECT_TRUE(shown("no aperture"));
    EXPECT_EQ(UiResponder_Pending(), 1) << "the export dialog was shown after the refusal";
    EXPECT_TRUE(log_.ops().empty());
}

TEST_F(GbrExportChecksTest, CancelOperationOnAnExistingFileWritesNothing)
{
    ASSERT_EQ(readFixture("export/every_kind.gbr"), 0);
    const std::string file = dir_.file("every_kind.gbr");
    ASSERT_TRUE(Test_WriteFile(file, "old"));
    chooseRows({{rowOf(layer), file}});
    answerOverwrite(kOverwriteStop);
    Gbr_ExportCommand(w, kGbrCmdExport);
    EXPECT_EQ(Test_ReadFile(file), "old");
    EXPECT_FALSE(std::any_of(log_.ops().begin(), log_.ops().end(),
                             [](const std::string& op) { return op.rfind("11072", 0) == 0; }));
}

// "Overwrite this file" asks again at the next existing file; Cancel there stops the command before
// either file is written.
TEST_F(GbrExportChecksTest, OverwriteThisFileAsksAgainAndALaterCancelWritesNeither)
{
    Layer* second = Layer_AppendNew(w->layers);
    const std::string a = dir_.file("a.gbr"), b = dir_.file("b.gbr");
    ASSERT_TRUE(Test_WriteFile(a, "old a") && Test_WriteFile(b, "old b"));
    chooseRows({{rowOf(layer), a}, {rowOf(second), b}});
    answerOverwrite(kOverwriteThis);
    answerOverwrite(kOverwriteStop);
    Gbr_ExportCommand(w, kGbrCmdExport);
    EXPECT_EQ(UiResponder_Pending(), 0);
    EXPECT_EQ(Test_ReadFile(a), "old a");
    EXPECT_EQ(Test_ReadFile(b), "old b");
}

// OK with no row ticked wrote nothing and said nothing.
TEST_F(GbrExportChecksTest, OkWithNothingTickedSaysNothingWasExported)
{
    UiResponder_Clear();
    chooseRows({});
    Gbr_ExportCommand(w, kGbrCmdExport);
    const std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(Msg_GetText(386, 46)), std::string::npos) << boxes[0];
}

// "Overwrite all" is asked once for the command: both existing files are written.
TEST_F(GbrExportChecksTest, OverwriteAllIsAskedOnceForTheCommand)
{
    Layer* second = Layer_AppendNew(w->layers);
    const std::string a = dir_.file("a.gbr"), b = dir_.file("b.gbr");
    ASSERT_TRUE(Test_WriteFile(a, "old a") && Test_WriteFile(b, "old b"));
    chooseRows({{rowOf(layer), a}, {rowOf(second), b}});
    answerOverwrite(0);
    static std::string status;
    status.clear();
    const SvcTable::Saved keptServices = Gbr_Services().save();
    Gbr_Services().showStatusText = [](Workspace*, const char* text) { status = text ? text : ""; };
    const int defaultsBefore = UiResponder_DefaultCount();
    Gbr_ExportCommand(w, kGbrCmdExport);
    EXPECT_EQ(UiResponder_DefaultCount(), defaultsBefore) << "the files question came again";
    EXPECT_NE(Test_ReadFile(a).find("M02*"), std::string::npos);
    EXPECT_NE(Test_ReadFile(b).find("M02*"), std::string::npos);
    // The export ends with its note of what it wrote, and where.
    EXPECT_EQ(status, "2 of 2 file(s) written to " + dir_.path() + ".");
    Gbr_Services().restore(keptServices);
}

// An aperture file named without an extension is written with ".gap"; RS-274-D areas are told
// in EXPORTGB.ERR after the command.
TEST_F(GbrExportChecksTest, Rs274dAreasAreToldInTheCommandLogAndTheApertureFileGetsItsExtension)
{
    ASSERT_EQ(readFixture("export/every_kind.gbr"), 0);
    Fmt_SetType(w, kMachinePhotoplotter, kPlotRs274D);
    const std::string file = dir_.file("every_kind.gbr"), apertures = dir_.file("apertures");
    chooseRows({{rowOf(layer), file}}, apertures.c_str());
    Gbr_ExportCommand(w, kGbrCmdExport);
    EXPECT_TRUE(log_.issued("10054 0 0 \"" + apertures + ".gap\"")) << ::testing::PrintToString(log_.ops());
    const std::string log = Test_ReadFile(Gbr_CommandLogPath());
    EXPECT_NE(log.find("G36/G37 areas"), std::string::npos) << log;
    EXPECT_NE(log.find(std::string(56, '-')), std::string::npos);
    EXPECT_EQ(Gbr_ReportFlags(w), 0);
}

// A composite's RS-274-D files keep their own log: the areas are told there, not in EXPORTGB.ERR.
TEST_F(GbrExportChecksTest, CompositeLogTellsTheAreasInsteadOfTheCommandLog)
{
    ASSERT_TRUE(setConsolidation(false));
    ASSERT_EQ(readFixture("export/every_kind.gbr"), 0);
    Fmt_SetType(w, kMachinePhotoplotter, kPlotRs274D);
    const Composite* c = Dsn_Of(w)->composites ? Dsn_Of(w)->composites->first : nullptr;
    ASSERT_TRUE(c && c->first && c->first->layer);
    const std::string file = dir_.file("comp.gbr");
    ASSERT_EQ(Gbr_ExportLayerOp(w, c->first->layer->number, c->number, file.c_str(), 0), 0);
    EXPECT_NE(Test_ReadFile(dir_.file("comp.err")).find("G36/G37 areas"), std::string::npos);
    EXPECT_EQ(Gbr_ReportFlags(w), 0);
    EXPECT_EQ(Gbr_WriteCommandLog(w), 0);
    EXPECT_FALSE(Path_Exists(Gbr_CommandLogPath().c_str()));
}

// The warning box: the user switches "Show this message again" off, the key says "No", and the
// next export shows no box.
TEST_F(GbrExportChecksTest, AreaOfMoreThan16000VerticesWarnsUntilSwitchedOff)
{
    w->drawAttr->layer = layer;
    ASSERT_EQ(readText(regionOfPoints(16002)), 0);
    const std::string file = dir_.file("big.gbr");
    answerWarning(0);
    ASSERT_EQ(Gbr_ExportFile(w, file.c_str(), layer->number, -1), 0);
    EXPECT_EQ(UiResponder_Pending(), 0) << "no warning was shown";
    EXPECT_EQ(showMessages("Export_Polygon_Vertex_Warning"), "No");
    answerWarning(1);
    ASSERT_EQ(Gbr_ExportFile(w, file.c_str(), layer->number, -1), 0);
    EXPECT_EQ(UiResponder_Pending(), 1) << "a warning switched off was shown";
}

TEST_F(GbrExportChecksTest, AreaOf16000VerticesShowsNoWarning)
{
    w->drawAttr->layer = layer;
    ASSERT_EQ(readText(regionOfPoints(15999)), 0);
    answerWarning(1);
    ASSERT_EQ(Gbr_ExportFile(w, dir_.file("small.gbr").c_str(), layer->number, -1), 0);
    EXPECT_EQ(UiResponder_Pending(), 1);
}

// The vertex counts of the outline primitives ("4,<exposure>,<count>,...") of a file.
std::vector<int> outlineCounts(const std::string& text)
{
    std::vector<int> out;
    for (size_t at = text.find("\n4,"); at != std::string::npos; at = text.find("\n4,", at + 1))
        out.push_back(std::atoi(text.c_str() + text.find(',', at + 3) + 1));
    return out;
}

// A macro outline of more vertices than readers keep (gerbv 48) was written whole, with a warning:
// it goes as pieces of at most 48 vertices that tile it, and warns no more. Only an outline that
// crosses itself, which no diagonal cuts, is written whole and warns, once a macro.
TEST_F(GbrExportChecksTest, MacroOutlineOfManyVerticesGoesInPiecesAndOnlyACrossingOneWarns)
{
    w->drawAttr->layer = layer;
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%AMBIG*" + outlinePrimitive(60) + "%%ADD10BIG*%D10*X0Y0D03*X5000Y0D03*M02*"), 0);
    const std::string file = dir_.file("macro.gbr");
    answerWarning(1);
    ASSERT_EQ(Gbr_ExportFile(w, file.c_str(), layer->number, -1), 0);
    EXPECT_EQ(UiResponder_Pending(), 1) << "a warning for an outline written in pieces";
    const std::vector<int> counts = outlineCounts(Test_ReadFile(file));
    ASSERT_EQ(counts.size(), 2u) << Test_ReadFile(file);
    EXPECT_EQ(counts[0] + counts[1], 60 + 2) << "two pieces along one diagonal";
    EXPECT_LE(*std::max_element(counts.begin(), counts.end()), 48);
    UiResponder_Clear();

    // A star of 60 points, every seventh of a circle's: its edges cross.
    std::string star = "4,1,60";
    for (int k = 0; k <= 60; ++k) {
        const double a = 2.0 * M_PI * (7 * k % 60) / 60;
        char point[48];
        std::snprintf(point, sizeof point, ",%.4f,%.4f", 0.05 * std::cos(a), 0.05 * std::sin(a));
        star += point;
    }
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%AMSTAR*" + star + ",0*%%ADD11STAR*%D11*X0Y0D03*X5000Y0D03*M02*"), 0);
    answerWarning(1);
    answerWarning(1);
    ASSERT_EQ(Gbr_ExportFile(w, file.c_str(), layer->number, -1), 0);
    EXPECT_EQ(UiResponder_Pending(), 1) << "not exactly one warning";
    EXPECT_EQ(showMessages("Export_AM_Polygon_Vertex_Warning"), "Yes");
    const std::vector<int> whole = outlineCounts(Test_ReadFile(file));
    EXPECT_NE(std::find(whole.begin(), whole.end(), 60), whole.end()) << Test_ReadFile(file);
}

// Two macros longer than 4,096 characters: the warning once its show-again switch is turned off
// holds its peace for the rest of that export, and speaks again in the next.
TEST_F(GbrExportChecksTest, LongMacroWarnsUntilSwitchedOffForTheExport)
{
    Pref_WriteString("Show Messages", "Export_AM_Polygon_Vertex_Warning", "No");
    w->drawAttr->layer = layer;
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%AMBIGA*" + outlinePrimitive(300) + "%%AMBIGB*" + outlinePrimitive(301) +
                       "%%ADD10BIGA*%%ADD11BIGB*%D10*X0Y0D03*D11*X5000Y0D03*M02*"),
              0);
    const std::string file = dir_.file("long.gbr");
    answerWarning(0);
    answerWarning(1);
    ASSERT_EQ(Gbr_ExportFile(w, file.c_str(), layer->number, -1), 0);
    EXPECT_EQ(UiResponder_Pending(), 1) << "the warning switched off came again in the same export";
    ASSERT_EQ(Gbr_ExportFile(w, file.c_str(), layer->number, -1), 0);
    EXPECT_EQ(UiResponder_Pending(), 0) << "the next export gave no warning";
}

// A playing macro has nobody to answer the long macro's box: the macro is written without it.
TEST_F(GbrExportChecksTest, LongMacroShowsNoWarningWhileAMacroPlays)
{
    Pref_WriteString("Show Messages", "Export_AM_Polygon_Vertex_Warning", "No");
    w->drawAttr->layer = layer;
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%AMBIGA*" + outlinePrimitive(300) + "%%ADD10BIGA*%D10*X0Y0D03*M02*"), 0);
    ASSERT_NE(w->command, nullptr);
    w->command->busy = 1;
    answerWarning(1);
    const std::string file = dir_.file("long.gbr");
    const int result = Gbr_ExportFile(w, file.c_str(), layer->number, -1);
    w->command->busy = 0;
    ASSERT_EQ(result, 0);
    EXPECT_EQ(UiResponder_Pending(), 1) << "the long macro's box was shown while a macro played";
    EXPECT_NE(Test_ReadFile(file).find("%AMBIGA*"), std::string::npos) << "the long macro was not written";
}

TEST_F(GbrExportChecksTest, ShortMacroGivesNoSizeWarning)
{
    Pref_WriteString("Show Messages", "Export_AM_Polygon_Vertex_Warning", "No");
    w->drawAttr->layer = layer;
    ASSERT_EQ(readText("%FSLAX24Y24*%%MOIN*%%AMSMALL*" + outlinePrimitive(60) + "%%ADD10SMALL*%D10*X0Y0D03*M02*"), 0);
    answerWarning(1);
    ASSERT_EQ(Gbr_ExportFile(w, dir_.file("short.gbr").c_str(), layer->number, -1), 0);
    EXPECT_EQ(UiResponder_Pending(), 1);
}

size_t occurrences(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// In an RS-274-X composite the layers after the first have their polygons with voids written as
// trapezoids (dark areas only, no clear void) unless the settings say No; the first layer is
// always written whole, its void clear.
TEST_F(GbrExportChecksTest, LaterCompositeLayersWriteVoidedPolygonsAsTrapezoidsUnlessSwitchedOff)
{
    ASSERT_TRUE(setConsolidation(true));
    const std::string square = "%FSLAX24Y24*%%MOIN*%%LPD*%G36*X0Y0D02*G01X10000D01*Y10000D01*X0D01*Y0D01*G37*"
                               "%LPC*%G36*X2000Y2000D02*G01X8000D01*Y8000D01*X2000D01*Y2000D01*G37*M02*";
    Layer* second = Layer_AppendNew(w->layers);
    for (Layer* l : {layer, second}) {
        w->drawAttr->layer = l;
        ASSERT_EQ(readText(square), 0);
    }
    Composite* c = Cmpst_GetOrCreate(Dsn_Of(w)->composites, 5);
    ASSERT_NE(c, nullptr);
    Cmpst_AppendEntry(c, layer, kCmpstDark, 0);
    Cmpst_AppendEntry(c, second, kCmpstDark, 0);
    const std::string file = dir_.file("composite.gbr");
    ASSERT_EQ(Gbr_ExportFile(w, file.c_str(), layer->number, 5), 0);
    std::string text = Test_ReadFile(file);
    EXPECT_EQ(occurrences(text, "%LPC"), 1u) << text;
    EXPECT_EQ(occurrences(text, "G36"), 2u + 4u) << "the second layer's square ring as four trapezoids\n" << text;

    Pref_WriteString("Photoplotter", "Allow_Export_Of_Polygons_As_Trapazoids", "No");
    ASSERT_EQ(Gbr_ExportFile(w, file.c_str(), layer->number, 5), 0);
    Pref_WriteString("Photoplotter", "Allow_Export_Of_Polygons_As_Trapazoids", nullptr);
    text = Test_ReadFile(file);
    EXPECT_EQ(occurrences(text, "%LPC"), 2u) << text;
    EXPECT_EQ(occurrences(text, "G36"), 4u) << text;
}

} // namespace export_checks_test
