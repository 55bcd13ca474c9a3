// The Import CAM Data command driven headless through the responder: files typed into the rows of
// "IMPGBR_DLG" are read onto the chosen layers by journaled statements, layers that hold data are
// asked about with "LYRMERGE_DLG", plot files are probed first, and multi-selection buffers.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "apertures/aplist_read.h"
#include "core/pref_settings.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_journal.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "gbr_test_env.h"
#include "gerber/gbr_import.h"
#include "gerber/hpgl_read.h"
#include "gerber/imp_cam.h"
#include "gerber/imp_cam_cmd.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "support/test_paths.h"

namespace {

struct Op {
    int32_t op, layer;
    std::string text;
};
std::vector<Op> g_ops;

void recordOp(Workspace*, int32_t op, int32_t a1, int32_t, int32_t, int32_t, int32_t, const char* text)
{
    g_ops.push_back({op, a1, text ? text : ""});
}

std::string dataPath(const char* folder, const char* name)
{
    return Test_DataPath("/") + folder + "/" + name;
}

constexpr int kFileEdit = 2601, kNameEdit = 2720, kOk = 1998, kRowButton = 2630;

} // namespace

class ImpCamCommandTest : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        Gbr_RegisterImportOps();
        g_ops.clear();
        UiResponder_Clear();
        MacJournal journal{};
        journal.recordOp = recordOp;
        Cmd_MacSetJournal(&journal);
        w->command->done = 1;
        w->command->commandId = 0;
        // The design's unit is that of the data: no unit question.
        w->settings->unit = w->settings->machineUnit[kMachinePhotoplotter] == 1 ? 1 : 0;
    }
    void TearDown() override
    {
        Cmd_MacSetJournal(nullptr);
        UiResponder_Clear();
        GbrDesignTest::TearDown();
    }
    // The dialog row of the test's empty layer (rows list the layers in order from the top).
    int rowOfLayer() const
    {
        int row = 0;
        for (Layer* l = w->layers->head; l && l != layer; l = l->next)
            ++row;
        return row;
    }
    std::vector<Op> imports() const
    {
        std::vector<Op> out;
        for (const Op& o : g_ops)
            if (o.op == 10017 || o.op == 10036)
                out.push_back(o);
        return out;
    }
    void answerRows(const std::string& first, const std::string& second)
    {
        const int answer = UiResponder_AnswerDialog("IMPGBR_DLG");
        UiResponder_SetText(answer, kFileEdit + rowOfLayer(), first.c_str());
        UiResponder_SetText(answer, kFileEdit + rowOfLayer() + 1, second.c_str());
        UiResponder_Press(answer, kOk);
    }
};

TEST_F(ImpCamCommandTest, HpglCommandImportsTwoFilesOntoTheChosenLayers)
{
    ASSERT_LT(rowOfLayer(), 15);
    const std::string a = dataPath("hpgl", "pen_moves.plt"), b = dataPath("hpgl", "scaled.plt");
    answerRows(a, b);
    // Both files are plain HP-GL, which the HPGL command takes without a question.
    Cmd_Start(w, 120);
    EXPECT_EQ(w->command->done, 1);
    const std::vector<Op> got = imports();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].op, 10036);
    EXPECT_EQ(got[0].layer, layer->number);
    EXPECT_EQ(got[0].text, a);
    EXPECT_EQ(got[1].layer, layer->number + 1);
    EXPECT_EQ(got[1].text, b);
    EXPECT_EQ(objectsOn(layer).size(), 3u);
    Layer* second = Layer_Find(w->layers, layer->number + 1);
    ASSERT_NE(second, nullptr) << "the row past the last layer makes a new layer";
    EXPECT_EQ(objectsOn(second).size(), 1u);
    EXPECT_STREQ(second->name, "scaled.plt");
    EXPECT_EQ(w->settings->machineType[kMachinePhotoplotter], kPlotRs274X) << "the format type is restored";
}

TEST_F(ImpCamCommandTest, GerberCommandImportsTwoFilesThroughTheGerberStatement)
{
    const std::string a = dataPath("gerber", "rs274x_features.gbr"), b = dataPath("gerber", "cad_kicad_copper.gbr");
    answerRows(a, b);
    Cmd_Start(w, 112);
    const std::vector<Op> got = imports();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].op, 10017);
    EXPECT_EQ(got[0].layer, layer->number);
    EXPECT_EQ(got[1].op, 10017);
    EXPECT_EQ(got[1].layer, layer->number + 1);
    EXPECT_FALSE(objectsOn(layer).empty());
}

// A row's name field: a file fills it with the file's name cut to the 15 characters a layer name
// holds, which the layer then takes; a name typed there before OK names the layer instead, as a
// layer holds it (no blanks).
TEST_F(ImpCamCommandTest, RowNameFieldShowsTheShortenedFileNameAndNamesTheLayer)
{
    const std::string a = dataPath("gerber", "rs274x_features.gbr"), b = dataPath("gerber", "cad_kicad_copper.gbr");
    const int row = rowOfLayer();
    ASSERT_LT(row, 15);
    const int answer = UiResponder_AnswerDialog("IMPGBR_DLG");
    UiResponder_SetText(answer, kFileEdit + row, a.c_str());
    UiResponder_Send(answer, kFileEdit + row, kWmKillFocus, 0, 0);
    UiResponder_SetText(answer, kFileEdit + row + 1, b.c_str());
    UiResponder_Send(answer, kFileEdit + row + 1, kWmKillFocus, 0, 0);
    UiResponder_SetText(answer, kNameEdit + row + 1, "top copper");
    UiResponder_Send(answer, kNameEdit + row + 1, kWmKillFocus, 0, 0);
    UiResponder_Press(answer, kOk);
    Cmd_Start(w, 112);
    ASSERT_EQ(imports().size(), 2u);
    EXPECT_STREQ(Layer_GetName(layer), "rs274x_features");
    Layer* second = Layer_Find(w->layers, layer->number + 1);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(Layer_GetName(second), "topcopper");
}

// A row button's chooser takes several files at once: they land on that row and the rows after it,
// in the chooser's order, and each file is imported onto its own layer.
TEST_F(ImpCamCommandTest, RowButtonChoosingThreeFilesFillsThreeConsecutiveRows)
{
    const char* names[] = {"rs274x_features.gbr", "cad_kicad_copper.gbr", "ab_one_region.gbr"};
    const int row = rowOfLayer();
    ASSERT_LT(row, 14);
    const int dialog = UiResponder_AnswerDialog("IMPGBR_DLG");
    UiResponder_Press(dialog, kRowButton + row);
    UiResponder_Press(dialog, kOk);
    const int chooser = UiResponder_AnswerDialog("FILE_DLG");
    std::string typed;
    for (const char* name : names)
        typed += "\"" + dataPath("gerber", name) + "\" ";
    UiResponder_SetText(chooser, 1152, typed.c_str());
    UiResponder_Press(chooser, kIdOk);
    Cmd_Start(w, 112);
    EXPECT_EQ(UiResponder_Pending(), 0);
    const std::vector<Op> got = imports();
    ASSERT_EQ(got.size(), 3u);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].layer, layer->number + static_cast<int32_t>(i)) << names[i];
        EXPECT_EQ(got[i].text, dataPath("gerber", names[i]));
    }
    Layer* third = Layer_Find(w->layers, layer->number + 2);
    ASSERT_NE(third, nullptr);
    EXPECT_STREQ(Layer_GetName(third), "ab_one_region.g") << "named after its file, cut to a layer name";
    EXPECT_FALSE(objectsOn(third).empty());
}

TEST_F(ImpCamCommandTest, PlainHpglUnderTheHpgl2CommandIsAskedAndNoSkipsIt)
{
    answerRows(dataPath("hpgl", "pen_moves.plt"), dataPath("hpgl", "scaled.plt"));
    UiResponder_AnswerBox(dataPath("hpgl", "pen_moves.plt").c_str(), kIdNo);
    UiResponder_AnswerBox(dataPath("hpgl", "scaled.plt").c_str(), kIdYes);
    Cmd_Start(w, 121);
    const std::vector<Op> got = imports();
    ASSERT_EQ(got.size(), 1u) << "the first file was skipped";
    EXPECT_EQ(got[0].layer, layer->number + 1);
    EXPECT_TRUE(objectsOn(layer).empty());
}

// The Aperture File button's choice is the list the import reads (the fault: the Aperture dialog
// kept it to itself): a GAP file through "read_gapfile@", a file of a list format through
// "merge_aperfile@"; the edits show the file and the format.
TEST_F(ImpCamCommandTest, ApertureDialogChoiceIsTheListTheImportReads)
{
    namespace fs = std::filesystem;
    ASSERT_TRUE(useOwnSettings()); // the program folder holds the template catalogue
    const fs::path arl = fs::path(Pref_ProgramDir()) / "t_mylist.arl";
    fs::copy_file(dataPath("apertures", "t_mylist.arl"), arl, fs::copy_options::overwrite_existing);
    ApList_RegisterOperations();
    constexpr int kApertureButton = 2625, kApertureEdit = 2626, kListFormat = 2627, kOthers = 2699;
    // A list read through a template logs beside itself: the list is a copy in the program folder.
    const std::string gap = (fs::path(Pref_ProgramDir()) / "gap_v1_sizes.gap").string();
    fs::copy_file(dataPath("apertures", "gap_v1_sizes.gap"), gap, fs::copy_options::overwrite_existing);
    for (const bool gapList : {true, false}) {
        g_ops.clear();
        w->settings->machineType[kMachinePhotoplotter] = kPlotRs274D;
        const int answer = UiResponder_AnswerDialog("IMPGBR_DLG");
        const int row = rowOfLayer() + (gapList ? 0 : 1); // the first pass fills the test's layer
        UiResponder_SetText(answer, kFileEdit + row, dataPath("gerber", "rs274d_tool_list.gbr").c_str());
        UiResponder_Press(answer, kApertureButton);
        std::string file, format;
        UiResponder_Look(answer, [&] {
            UiWindow* d = Ui_NextDialogWindow(nullptr);
            char text[300] = "";
            Ui_GetDlgItemText(d, kApertureEdit, text, sizeof text);
            file = text;
            Ui_GetDlgItemText(d, kListFormat, text, sizeof text);
            format = text;
        });
        UiResponder_Press(answer, kOk);
        const int chooser = UiResponder_AnswerDialog("APFILE_DLG");
        if (!gapList)
            UiResponder_Press(chooser, kOthers);
        UiResponder_SetText(chooser, kApertureEdit, gap.c_str());
        UiResponder_Press(chooser, kOk);
        Cmd_Start(w, 112);
        EXPECT_EQ(file, gap);
        EXPECT_EQ(format, gapList ? "GAP" : "MYLIST");
        const int32_t wanted = gapList ? 10028 : 10362;
        const auto read = std::find_if(g_ops.begin(), g_ops.end(), [&](const Op& o) { return o.op == wanted; });
        ASSERT_NE(read, g_ops.end()) << "list " << (gapList ? "GAP" : "MYLIST");
        EXPECT_EQ(read->text, gap);
        EXPECT_LT(read - g_ops.begin(), std::find_if(g_ops.begin(), g_ops.end(), [](const Op& o) {
                                             return o.op == 10017;
                                         }) - g_ops.begin())
            << "the list is read before the files";
    }
    fs::remove(arl);
    fs::remove(gap);
    fs::remove(fs::path(gap).replace_extension(".err"));
}

TEST_F(ImpCamCommandTest, CancelInTheDialogImportsNothing)
{
    UiResponder_Press(UiResponder_AnswerDialog("IMPGBR_DLG"), 1999);
    Cmd_Start(w, 120);
    EXPECT_TRUE(imports().empty());
    EXPECT_EQ(w->command->done, 1);
}

TEST_F(ImpCamCommandTest, LayerQuestionAnswersOfTheMergeDialog)
{
    ASSERT_EQ(Hpgl_ReadFile(w, dataPath("hpgl", "pen_moves.plt").c_str(), 0, 0), kHpglReadOk);
    const std::vector<ImpCamRow> rows = {{layer->number, "x.plt", -1, ""}};
    struct Case {
        int button, kind;
    };
    for (const Case c : {Case{1000, kImpMerge}, Case{1001, kImpEmpty}, Case{1002, kImpCancel}}) {
        UiResponder_Press(UiResponder_AnswerDialog("LYRMERGE_DLG"), c.button);
        EXPECT_EQ(Imp_AskLayerMerge(w, rows), c.kind) << c.button;
    }
    const std::vector<ImpCamRow> fresh = {{layer->number + 5, "x.plt", -1, ""}};
    EXPECT_EQ(Imp_AskLayerMerge(w, fresh), kImpFresh);
}

TEST_F(ImpCamCommandTest, LayerThatHoldsDataTakesNoFile)
{
    ASSERT_EQ(Hpgl_ReadFile(w, dataPath("hpgl", "scaled.plt").c_str(), 0, 0), kHpglReadOk);
    const size_t before = objectsOn(layer).size();
    // The row of the layer with data is disabled and shows the layer's name; the typed text is
    // not taken, the next row's file is.
    answerRows(dataPath("hpgl", "pen_moves.plt"), dataPath("hpgl", "pen_moves.plt"));
    Cmd_Start(w, 120);
    EXPECT_EQ(objectsOn(layer).size(), before);
    const std::vector<Op> got = imports();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].layer, layer->number + 1);
}

struct MultiCase {
    std::string buffer;
    std::vector<std::string> paths;
};

class ImpMultiFileTest : public ::testing::TestWithParam<MultiCase> {};

TEST_P(ImpMultiFileTest, SplitsTheSelection)
{
    const MultiCase& c = GetParam();
    ASSERT_EQ(Imp_MultiFileCount(c.buffer.c_str()), static_cast<int>(c.paths.size()));
    for (size_t i = 0; i < c.paths.size(); ++i) {
        char out[64];
        ASSERT_EQ(Imp_MultiFilePath(c.buffer.c_str(), static_cast<int>(i), out, sizeof out), 1);
        EXPECT_EQ(out, c.paths[i]);
    }
    char out[64];
    EXPECT_EQ(Imp_MultiFilePath(c.buffer.c_str(), static_cast<int>(c.paths.size()), out, sizeof out), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Buffers, ImpMultiFileTest,
    ::testing::Values(MultiCase{std::string("/d/a.gbr\0\0", 10), {"/d/a.gbr"}},
                      MultiCase{std::string("/d\0a.gbr\0b.gbr\0c.gbr\0\0", 22), {"/d/a.gbr", "/d/b.gbr", "/d/c.gbr"}},
                      MultiCase{std::string("/d/\0a\0\0", 7), {"/d/a"}},
                      MultiCase{std::string("\0\0", 2), {}}));

TEST(ImpMultiFile, PathThatDoesNotFitIsRefused)
{
    const std::string buffer("/folder\0name.gbr\0\0", 18);
    char out[8];
    EXPECT_EQ(Imp_MultiFilePath(buffer.c_str(), 0, out, sizeof out), 0);
}

TEST_F(ImpCamCommandTest, UnitQuestionSwitchesTheDesignToTheDataUnits)
{
    w->settings->machineUnit[kMachinePhotoplotter] = 1; // metric data
    w->settings->unit = 0;                              // a design in mil
    UiResponder_AnswerBox(Msg_GetText(431, 11), kIdYes);
    Imp_AskUnitChange(w, kMachinePhotoplotter);
    ASSERT_EQ(g_ops.size(), 2u);
    EXPECT_EQ(g_ops[0].op, 10003);
    EXPECT_EQ(g_ops[0].layer, 1);
    EXPECT_EQ(g_ops[1].op, 10004);
    EXPECT_EQ(g_ops[1].layer, 100);
    g_ops.clear();
    UiResponder_AnswerBox(Msg_GetText(431, 11), kIdNo);
    Imp_AskUnitChange(w, kMachinePhotoplotter);
    EXPECT_TRUE(g_ops.empty()) << "No changes nothing";
}

TEST_F(ImpCamCommandTest, SheetSizeDialogAnswers)
{
    struct Case {
        int button, listIndex, result;
    };
    for (const Case c : {Case{1998, 2, 2}, Case{1999, 3, -1}, Case{1992, 1, -2}}) {
        const int answer = UiResponder_AnswerDialog("HpglSizeDlg");
        UiResponder_Send(answer, 8001, kLbSetCurSel, static_cast<UiWParam>(c.listIndex), 0);
        UiResponder_Press(answer, c.button);
        EXPECT_EQ(Hpgl_SheetSizeDialog(nullptr), c.result) << c.button;
    }
}

TEST_F(ImpCamCommandTest, FileThatScalesWithoutPlotSizeAsksForTheSheet)
{
    // Sheet C (P2 22098, 17018): SC 0,10,0,10 maps user 10 onto P2.
    const std::string path = ::testing::TempDir() + "hpgl_no_ip.plt";
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("IN;SC0,10,0,10;SP1;PU0,0;PD10,10;\n", f);
    std::fclose(f);
    const int answer = UiResponder_AnswerDialog("HpglSizeDlg");
    UiResponder_Send(answer, 8001, kLbSetCurSel, 2, 0);
    UiResponder_Press(answer, 1998);
    Fmt_SetType(w, kMachinePhotoplotter, 8);
    EXPECT_EQ(Imp_CamImportHpgl(w, 8, layer->number, path.c_str(), 0, 0), 1);
    const std::vector<std::string> got = objectsOn(layer);
    ASSERT_EQ(got.size(), 1u);
    // P1 (254, 254) is 25000 file units; P2 (22098, 17018) 2,175,000 and 1,675,000.
    EXPECT_NE(got[0].find(" 3175000,3175000 276225000,212725000"), std::string::npos) << got[0];
    std::remove(path.c_str());
}
