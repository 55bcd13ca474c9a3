// The script queries the shell answers, played by macros over a small design built here: the
// current aperture's flashes and draws, the mouse position, the current padstack's pad; the
// errors of queries used wrongly; and the script's message box through the responder.
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "apertures/ap_module.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_services.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_number.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "shell/app_dcode_queries.h"
#include "shell/app_shell_ui.h"
#include "dfm/dfm_cmd.h"
#include "dialogs/dlg_msgbox.h"
#include "drc/lyr_compare.h"
#include "app_test_support.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/steprpt.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "script/bas_run.h"
#include "support/test_paths.h"

namespace {

constexpr int32_t kMil = 12700;

// Plays macros on a workspace and reads what they wrote to "out.txt" (one PRINT #1 line each).
class MacroQueryTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Ap_RegisterModule(); // before the workspace, so that it gets its D-code table
        w_ = Ws_Create(nullptr, nullptr, nullptr, 0, 0xFFFFFF);
        ASSERT_NE(w_, nullptr);
        Ws_CreateDesignData(w_);
        w_->settings->unit = 0; // mil
        App_RegisterDcodeQueries();
        App_RegisterStateQueries();
        App_RegisterDcodeUsageQueries();
        Bas_OptionsOf(w_)->errorFolder = root_.path();
    }

    void TearDown() override
    {
        App_FreeShellState(w_);
        Ws_Destroy(w_);
        Ap_Services().resetAll();
        AppTest::TearDown();
    }

    // Runs the statements with file #1 open on out.txt; the file's text with its lines joined
    // by '|'. error_ is the run's last script error (-1 none).
    std::string play(const std::string& statements)
    {
        std::string out = root_.path() + "/out.txt";
        std::string macro = root_.path() + "/query.mac";
        std::ofstream(macro) << "OPEN \"" << out << "\" FOR OUTPUT AS #1\n" << statements << "CLOSE #1\n";
        int aborted = 0;
        BasRun run;
        run.w = w_;
        run.options = *Bas_OptionsOf(w_);
        EXPECT_EQ(Bas_RunFile(&run, macro.c_str(), 0, 0, 0, &aborted, 0), 0);
        aborted_ = aborted;
        error_ = run.lastError;
        std::ifstream in(out);
        std::string line, joined;
        while (std::getline(in, line))
            joined += line + "|";
        return joined;
    }

    int32_t addAperture(int type, int32_t sizeX, int32_t sizeY = 0)
    {
        Aperture* ap = Ap_NewOfType(type);
        EXPECT_TRUE(ap->SetSizeX(sizeX));
        if (sizeY)
            ap->SetSizeY(sizeY);
        int32_t index = Dcode_Add(Dcode_TableOf(w_), ap);
        Ap_Delete(ap);
        return index;
    }

    Workspace* w_ = nullptr;
    int error_ = -1;
    int aborted_ = 0;
};

// Layer 0: D10 flashes at two places and at one place repeated by a step-and-repeat index of two
// offsets, a D11 flash, a D10 line of three vertices, a D11 circle and a D12 polygon (a square:
// four outline draws). Layer 1: a D10 flash and a D10 arc.
class DcodeUsageTest : public MacroQueryTest {
protected:
    void SetUp() override
    {
        MacroQueryTest::SetUp();
        d10_ = addAperture(kApTypeRound, 10 * kMil);
        d11_ = addAperture(kApTypeRound, 20 * kMil);
        d12_ = addAperture(kApTypeSquare, 20 * kMil);
        ASSERT_EQ(ApBase_DcodeIndexToNumber(d12_), 12);
        LayerList* list = Layer_CurrentList(w_);
        top_ = Layer_GetOrCreate(list, 0);
        inner_ = Layer_GetOrCreate(list, 1);
        SList* nodes = Node_DesignList(w_);
        Node_Create(w_, nodes, 0, 0, top_, d10_, nullptr, 1);
        Node_Create(w_, nodes, 100 * kMil, 0, top_, d10_, nullptr, 1);
        NetNode* repeated = Node_Create(w_, nodes, 200 * kMil, 0, top_, d10_, nullptr, 1);
        int index = StepRpt_FindFree(w_);
        ASSERT_GT(index, 0);
        StepRpt_AddOffset(w_, index, 1000 * kMil, 0);
        StepRpt_AddOffset(w_, index, 2000 * kMil, 0);
        repeated->image = static_cast<uint8_t>(index);
        Node_Create(w_, nodes, 300 * kMil, 0, top_, d11_, nullptr, 1);
        Node_Create(w_, nodes, 0, 0, inner_, d10_, nullptr, 1);
        SList* items = Dsn_Items(w_);
        DrawAttr attr {top_, d10_, 0, -1};
        SList* path = Node_NewList();
        Vtx_Append(path, 0, 0, 0);
        Vtx_Append(path, 50 * kMil, 0, 0);
        Vtx_Append(path, 50 * kMil, 50 * kMil, 0);
        ASSERT_NE(Item_CreateLine(w_, items, path, &attr, nullptr, 1), nullptr);
        attr.aperture = d11_;
        ASSERT_NE(Item_CreateCircle(w_, items, 0, 0, 30 * kMil, &attr, nullptr, 1), nullptr);
        attr.aperture = d12_;
        SList* square = Vtx_ListFromBox(Box {0, 40 * kMil, 40 * kMil, 0});
        ASSERT_NE(Item_CreatePolygon(w_, items, square, &attr, 0, kPolyPlain, nullptr, 1), nullptr);
        attr = DrawAttr {inner_, d10_, 0, -1};
        ASSERT_NE(Item_CreateArc(w_, items, 0, 0, 10 * kMil, 10 * kMil, 0, 0, 10 * kMil, &attr, nullptr, 1), nullptr);
    }

    int32_t d10_ = -1, d11_ = -1, d12_ = -1;
    Layer* top_ = nullptr;
    Layer* inner_ = nullptr;
};

TEST_F(DcodeUsageTest, CountsOfTheCurrentApertureAndItsType)
{
    struct Case {
        int32_t* aperture;
        Layer** layer;
        int32_t editor;
        const char* expected; // flashes, draws, type flashes, type draws, flashed, drawn
        const char* fault;
    } cases[] = {
        {&d10_, &top_, kEditorCam, "6 3 6 3 1 1|", "step images count; a line counts its segments"},
        {&d11_, &top_, kEditorCam, "1 1 6 3 1 1|", "D10 and D11 are both round"},
        {&d12_, &top_, kEditorCam, "0 1 0 4 0 1|", "a polygon is one draw, four outline draws of its type"},
        {&d10_, &inner_, kEditorCam, "6 3 1 1 1 1|", "the type counts read the current layer only"},
        {&d10_, &top_, kEditorSymbol, "0 3 0 3 0 0|", "the symbol editor answers 0 for its marked queries"},
    };
    for (const Case& c : cases) {
        Dcode_SetCurrent(w_, *c.aperture);
        w_->drawAttr->layer = *c.layer;
        w_->editorMode = c.editor;
        std::string out = play("PRINT #1, numflashes!; \" \"; numdraws!; \" \"; numdcodetypef!; \" \"; numdcodetyped!; "
                               "\" \"; active_dcode_flashed!; \" \"; active_dcode_drawn!\n");
        EXPECT_EQ(error_, -1);
        EXPECT_EQ(out, c.expected) << c.fault;
    }
    w_->editorMode = kEditorCam;
}

// An undefined current aperture is used by nothing.
TEST_F(DcodeUsageTest, UndefinedCurrentApertureCountsNothing)
{
    Dcode_SetCurrent(w_, 40);
    w_->drawAttr->layer = top_;
    EXPECT_EQ(play("PRINT #1, numflashes!; numdraws!; numdcodetypef!; numdcodetyped!; active_dcode_flashed!\n"),
              "00000|");
}

// The mouse position through the view, the current padstack's pad on the current layer and its
// drill tool.
TEST_F(MacroQueryTest, MouseAndPadstackQueries)
{
    WsView& v = *w_->view;
    for (int editor : {kEditorCam, kEditorSymbol}) {
        v.centre[editor] = WsXY {0, 0};
        v.worldSize[editor] = WsXY {1000 * kMil, 800 * kMil};
        v.screenSize[editor] = WsXY {1000, 800};
        v.screenCentre[editor] = WsXY {500, 400};
    }
    w_->mouse->x = 750;
    w_->mouse->y = 600;
    int32_t pad = addAperture(kApTypeRectangle, 30 * kMil, 60 * kMil);
    Layer* top = Layer_GetOrCreate(Layer_CurrentList(w_), 0);
    Layer* other = Layer_GetOrCreate(Layer_CurrentList(w_), 1);
    Padstack* p = Pstk_GetByIndex(w_->padstacksA, 4);
    ASSERT_NE(p, nullptr);
    Pstk_SetPad(p, top, pad);
    Pstk_SetToolNumber(p, 42);
    const char* macro = "PRINT #1, mouseposx!; \" \"; mouseposy!; \" \"; activepadstack!; \" \"; padstacksizex!; "
                        "\" \"; padstacksizey!; \" \"; drilltool!\n";
    struct Case {
        Padstack* current;
        Layer* layer;
        int32_t editor;
        const char* expected;
    } cases[] = {
        {p, top, kEditorCam, "250.000000 -200.000000 5 30.000000 60.000000 42|"},
        {p, other, kEditorCam, "250.000000 -200.000000 5 0.000000 0.000000 42|"},    // no pad there
        {p, top, kEditorSymbol, "250.000000 -200.000000 5 0.000000 0.000000 42|"},   // symbol editor
        {nullptr, top, kEditorCam, "250.000000 -200.000000 0 0.000000 0.000000 0|"}, // none current
    };
    for (const Case& c : cases) {
        v.currentPadstack = c.current;
        w_->drawAttr->layer = c.layer;
        w_->editorMode = c.editor;
        EXPECT_EQ(play(macro), c.expected);
        EXPECT_EQ(error_, -1);
    }
    w_->editorMode = kEditorCam;
    v.screenSize[kEditorCam] = WsXY {0, 0};
    EXPECT_EQ(play("PRINT #1, mouseposx!; mouseposy!\n"), "0.0000000.000000|") << "a view without a size";
}

// A name the table lacks is error 17; a query whose subsystem is not built is its own error,
// never a made-up answer; a box's variable of the wrong type is error 15.
TEST_F(MacroQueryTest, QueriesUsedWronglyRaiseTheirErrors)
{
    struct Case {
        const char* statement;
        int error;
    } cases[] = {
        {"x = numflash!\n", 17},                     // no such query
        {"x = markerX!\n", -1},                      // the current macro marker (none: 0)
        {"x = number_negplanethermconflicts!\n", -1}, // the last thermal check's count (none yet: 0)
        {"x = copperarea!\n", -1},                   // the last copper area total (none yet: 0)
        {"x = comparelayersame!\n", -1},             // the last layer compare found nothing (none yet: 1)
        {"OK_CANCEL \"Go?\", b$\n", 15},             // the answer needs a number variable
        {"x = numflashes! + activedcode!\n", -1},
    };
    // The copper area and the layer compare register their queries with their modules, as the
    // program does; the test must not lean on an earlier test having done it.
    Dfm_RegisterCopperArea();
    LyrCmp_Register();
    for (const Case& c : cases) {
        play(c.statement);
        EXPECT_EQ(error_, c.error) << c.statement;
    }
}

// The script's boxes are the dialog framework's script message box: answered by the responder
// under its template name or its caption; Escape stores the escape answer and asks
// whether to stop the macro.
TEST_F(MacroQueryTest, ScriptBoxesAnswerThroughTheResponder)
{
    App_RegisterShellUi();
    int answer = UiResponder_AnswerDialog("SBMessageBox");
    UiResponder_Press(answer, kBoxButton2);
    answer = UiResponder_AnswerDialog(Msg_GetText(557, 2));
    UiResponder_Press(answer, kBoxButton1);
    answer = UiResponder_AnswerDialog(Msg_GetText(557, 1));
    UiResponder_Press(answer, kBoxButton1);
    EXPECT_EQ(play("MESSAGEBOX \"Keep?\", \"Ask\", YESNOCANCEL, a\nOK_CANCEL \"Go?\", b\nPRINT \"done\"\n"
                   "PRINT #1, a; b\n"),
              "71|");
    EXPECT_EQ(UiResponder_Pending(), 0);
    EXPECT_EQ(aborted_, 0);

    // "Stop the running macro?" is the own box captioned 533/2: OK stops, Cancel goes on.
    answer = UiResponder_AnswerDialog("SBMessageBox");
    UiResponder_Press(answer, kIdCancel);
    answer = UiResponder_AnswerDialog(Msg_GetText(533, 2));
    UiResponder_Press(answer, kBoxButton2);
    EXPECT_EQ(play("MESSAGEBOX \"Keep?\", \"Ask\", YESNO, a\nPRINT #1, a\n"), "7|") << "Escape stores No";
    EXPECT_EQ(aborted_, 0);
    answer = UiResponder_AnswerDialog("SBMessageBox");
    UiResponder_Press(answer, kIdCancel);
    answer = UiResponder_AnswerDialog(Msg_GetText(533, 2));
    UiResponder_Press(answer, kBoxButton1);
    EXPECT_EQ(play("OK_CANCEL \"Go?\", b\nPRINT #1, b\n"), "") << "the macro stopped before its PRINT";
    EXPECT_EQ(aborted_, 1);
    EXPECT_EQ(UiResponder_Pending(), 0);
}

} // namespace
