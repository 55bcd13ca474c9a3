// The Find searches over the fixture design, the view around what they found, the Find Part
// command with its chooser, and the highlight-current-D-code switch.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "picking/snap_obj.h"
#include "model/model_services.h"
#include "model/padstack.h"
#include "model/pstk_edit.h"
#include "model/pin.h"
#include "model/part_def.h"
#include "model/vertex.h"
#include "model/net_node.h"
#include "model/item.h"
#include "paneldata/pnl_data.h"
#include "model/design_data.h"
#include "shell/app_find.h"
#include "shell/app_view.h"
#include "core/str_text.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_journal.h"
#include "app_test_support.h"
#include "display/disp_view.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "platform/ui/ui_messages.h"
#include "script/bas_run.h"
#include "script/mac_play.h"
#include "shell/app_road.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"

namespace {

constexpr int kNames = 1995;
constexpr int kPadstacks = 1997;
constexpr int kOk = 1998;
constexpr int kClose = 1999;

std::vector<std::string> g_journal;
void recordOp(Workspace*, int32_t op, int32_t a1, int32_t, int32_t, int32_t, int32_t, const char* text)
{
    g_journal.push_back(std::to_string(op) + " " + std::to_string(a1) + " " + (text ? text : ""));
}

std::vector<std::string> g_boxes;
int captureBox(UiWindow*, const char* text, const char* caption, uint32_t)
{
    g_boxes.push_back(std::string(caption) + ": " + text);
    return kIdOk;
}

// The fixture design in a workspace of the shell's main window, with the Find commands registered.
class FindTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        App_RegisterFindAndEntry(); // the selections slot before the workspace is built
        Model_Services().itemExtents = Sel_ItemExtentsOf; // the zoom to a selection reads extents
        App_ShellServices().destroyModeless = Ui_DestroyModeless; // the main loop closes modeless dialogs
        main_ = App_TestFixtureWindow(&d_);
        ASSERT_NE(main_, nullptr);
        w_ = d_.w;
        ASSERT_NE(Sel_CurrentList(w_), nullptr);
        w_->view->screenSize[0] = WsXY{800, 600};
        setView(0, 0, 400000, 300000);
        g_journal.clear();
        g_boxes.clear();
        MacJournal journal{};
        journal.recordOp = recordOp;
        Cmd_MacSetJournal(&journal);
        Ui_SetMessageBoxBackend(captureBox);
        Comp_SetDevname(d_.r1, "RES");
        Comp_SetDevname(d_.r2, "res");
    }
    void TearDown() override
    {
        Cmd_MacSetJournal(nullptr);
        Model_Services().itemExtents = nullptr;
        Ui_DestroyWindow(main_);
        App_FreeShellState(w_);
        Fixture_Destroy(&d_);
        SelList_ReleasePool();
        AppTest::TearDown();
    }
    void setView(int32_t cx, int32_t cy, int32_t width, int32_t height)
    {
        w_->view->centre[0] = WsXY{cx, cy};
        w_->view->worldSize[0] = WsXY{width, height};
    }
    // The selection as names of the fixture's records.
    std::vector<std::string> selection() const
    {
        const std::pair<const void*, const char*> names[] = {
            {d_.r1, "R1"},        {d_.r2, "R2"},          {d_.u1, "U1"},      {d_.u2, "U2"},
            {d_.gnd, "GND"},      {d_.freeVia, "freeVia"}, {d_.gndVia, "gndVia"}, {d_.line, "line"},
            {d_.gndLine, "gndLine"}, {d_.freeNode, "freeNode"}, {d_.gndNode, "gndNode"}, {d_.silkLine, "silkLine"},
            {d_.text, "text"}};
        std::vector<std::string> out;
        for (const SelItem* i = Sel_CurrentList(w_)->first; i; i = i->next) {
            const void* o = i->kind == kSelComponent || i->kind == kSelNet || i->kind == kSelNode ? i->data[0] : i->data[1];
            std::string name = std::to_string(i->kind) + ":?";
            for (auto& [p, n] : names)
                if (p == o)
                    name = std::to_string(i->kind) + ":" + n;
            out.push_back(name);
        }
        return out;
    }
    bool has(const char* name) const
    {
        auto s = selection();
        return std::find(s.begin(), s.end(), name) != s.end();
    }

    FixtureDesign d_;
    Workspace* w_ = nullptr;
    UiWindow* main_ = nullptr;
    TempDir dir_;
};

using V = std::vector<std::string>;

// Parts by reference designator or device name, ignoring case; a blank name matches its
// catalogue stand-in text, so the chooser's entry for blank names finds those parts.
TEST_F(FindTest, PartsByReferenceDesignatorOrDeviceName)
{
    const struct {
        int byRefdes;
        const char* name;
        int result;
        V expected;
    } rows[] = {
        {1, "R1",                   1, {"4:R1"}},
        {1, "r2",                   1, {"4:R2"}},
        {1, "R9",                   0, {}},
        {1, "[No Ref. Designator]", 1, {"4:U1", "4:U2"}}, // shared parts carry no designator
        {0, "RES",                  1, {"4:R1", "4:R2"}}, // every part of the device
        {0, "[No Device Name]",     1, {"4:U1", "4:U2"}},
        {0, "R1",                   0, {}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Find_Parts(w_, row.byRefdes, row.name), row.result) << row.name;
        EXPECT_EQ(selection(), row.expected) << row.name;
    }
    EXPECT_TRUE(g_boxes.empty()) << "a part search that finds nothing says nothing";
}

// A new search empties the old selection and takes its highlight away.
TEST_F(FindTest, ASearchReplacesTheSelectionAndItsHighlight)
{
    ASSERT_EQ(Find_Net(w_, "gnd"), 1);
    EXPECT_EQ(selection(), V{"5:GND"});
    EXPECT_TRUE(d_.gnd->flags & 0x80);
    EXPECT_EQ(Find_Net(w_, "NOPE"), 0);
    EXPECT_TRUE(selection().empty());
    EXPECT_FALSE(d_.gnd->flags & 0x80);
    ASSERT_EQ(Find_Parts(w_, 1, "R1"), 1);
    EXPECT_TRUE(d_.r1->mark & 0x80);
}

// Vias of every net and the free ones, and the pins of placed parts, with the chosen padstack;
// none found: the warning box.
TEST_F(FindTest, PadstackFindsViasAndPins)
{
    w_->view->currentPadstack = d_.viaPad;
    EXPECT_EQ(Find_Padstack(w_), 1);
    EXPECT_EQ(selection().size(), 4u) << "the free via and the vias of GND, SIG and VIAONLY";
    EXPECT_TRUE(has("7:freeVia"));
    EXPECT_TRUE(has("7:gndVia"));
    w_->view->currentPadstack = d_.pinPad;
    EXPECT_EQ(Find_Padstack(w_), 1);
    EXPECT_EQ(selection(), (V{"3:?", "3:?", "3:?", "3:?"})) << "two pins of each BLOCK";
    w_->view->currentPadstack = nullptr;
    EXPECT_EQ(Find_Padstack(w_), 0);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_NE(g_boxes[0].find("Find Padstack"), std::string::npos) << g_boxes[0];
}

// Every object, pad, via and pin of the current D-code on layers that are not hidden; each once,
// although net objects are reached both through their net and through their layer.
TEST_F(FindTest, DcodeFindsObjectsOnShownLayersOnce)
{
    w_->drawAttr->aperture = 1;
    EXPECT_EQ(Find_Dcode(w_), 1);
    EXPECT_TRUE(has("1:line"));
    EXPECT_TRUE(has("1:gndLine"));
    EXPECT_TRUE(has("1:silkLine"));
    V s = selection();
    EXPECT_EQ(std::count(s.begin(), s.end(), "1:gndLine"), 1);
    d_.silk->state = kLayerHidden;
    EXPECT_EQ(Find_Dcode(w_), 1);
    EXPECT_FALSE(has("1:silkLine")) << "hidden layers do not match";
    EXPECT_FALSE(has("1:text"));
    w_->drawAttr->aperture = 8;
    EXPECT_EQ(Find_Dcode(w_), 1);
    EXPECT_TRUE(has("6:freeNode"));
    EXPECT_TRUE(has("6:gndNode"));
    w_->drawAttr->aperture = 77;
    EXPECT_EQ(Find_Dcode(w_), 0);
    EXPECT_TRUE(selection().empty());
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_NE(g_boxes[0].find("Find D-code"), std::string::npos) << g_boxes[0];
}

// In the Part and Symbol editors Find D-code searches the definition being edited: the part's
// items and its pins with a pad of the D-code on a shown layer, the symbol's items and live pads.
TEST_F(FindTest, DcodeInTheLibraryEditorsSearchesTheDefinitionBeingEdited)
{
    struct Editor {
        int mode;
        SelList* made;
    } editors[] = {{kEditorPart, nullptr}, {kEditorSymbol, nullptr}};
    for (Editor& e : editors)
        if (!w_->view->selections[e.mode])
            w_->view->selections[e.mode] = e.made = SelList_NewList();
    PartDef* ownPart = w_->design->editPart;
    SymbolDef* ownSymbol = w_->design->editSymbol;
    auto kinds = [&] {
        std::vector<std::pair<int, const void*>> out;
        for (const SelItem* i = Sel_CurrentList(w_)->first; i; i = i->next)
            out.emplace_back(i->kind, i->kind == kSelNode ? i->data[0] : i->data[1]);
        return out;
    };
    using K = std::vector<std::pair<int, const void*>>;

    w_->editorMode = kEditorPart;
    w_->design->editPart = d_.resistor;
    w_->drawAttr->aperture = 5;
    EXPECT_EQ(Find_Dcode(w_), 1);
    EXPECT_EQ(kinds(), (K{{kSelPartPin, d_.resistor->pins->first}, {kSelPartPin, d_.resistor->pins->last}}));
    w_->drawAttr->aperture = 1;
    EXPECT_EQ(Find_Dcode(w_), 1);
    EXPECT_EQ(kinds(), (K{{kSelObject, Item_First(d_.resistor->graphics)},
                          {kSelObject, Item_First(d_.resistor->refdesTexts)}}));
    d_.top->state = kLayerHidden;
    w_->drawAttr->aperture = 5;
    EXPECT_EQ(Find_Dcode(w_), 0) << "a pin on a hidden layer does not match";
    d_.top->state = kLayerShown;

    SymbolDef* symbol = Sym_NewNamed("FID", 0, 0);
    DrawAttr attr {d_.top, 3, 0, 100};
    SList* vertices = Node_NewList();
    Vtx_Append(vertices, 0, 0, 0);
    Vtx_Append(vertices, 1000, 0, 0);
    Item* line = Item_CreateLine(w_, symbol->graphics, vertices, &attr, nullptr, 0);
    NetNode* pad = Node_CreateBare(w_, symbol->pads, 0, 0, d_.top, 3);
    Node_SetDeleted(Node_CreateBare(w_, symbol->pads, 500, 0, d_.top, 3), 1);
    Node_CreateBare(w_, symbol->pads, 900, 0, d_.top, 4);
    w_->editorMode = kEditorSymbol;
    w_->design->editSymbol = symbol;
    LayerSpan span {};
    LayerSpan* ownSpan = w_->symbolDrawAttr;
    w_->symbolDrawAttr = &span; // the Symbol editor's own D-code
    span.aperture = 3;
    w_->drawAttr->aperture = 4;
    EXPECT_EQ(Find_Dcode(w_), 1);
    EXPECT_EQ(kinds(), (K{{kSelObject, line}, {kSelNode, pad}})) << "the deleted pad is not found";
    w_->design->editSymbol = nullptr;
    EXPECT_EQ(Find_Dcode(w_), 0) << "no symbol being edited finds nothing";
    w_->symbolDrawAttr = ownSpan;

    Find_ClearSelection(w_);
    Sym_Destroy(w_, symbol);
    w_->design->editPart = ownPart;
    w_->design->editSymbol = ownSymbol;
    w_->editorMode = kEditorCam;
    for (Editor& e : editors)
        if (e.made) {
            SelList_FreeList(e.made);
            w_->view->selections[e.mode] = nullptr;
        }
}

// A selection wider than the view zooms out to it; a smaller one only pans; a selection already
// centred in a large enough view changes nothing. The view is never zoomed in.
// Every instance of the named symbol on the panel, ignoring case; another symbol's instance is not
// taken, and a name no instance carries finds nothing and leaves the selection empty.
TEST_F(FindTest, SymbolFindsEveryInstanceOfThatSymbolOnly)
{
    PanelContext* panel = Pnl_Create(w_);
    ASSERT_NE(panel, nullptr);
    SymbolDef* fiducial = Sym_NewNamed("FID", 0, 0);
    SymbolDef* target = Sym_NewNamed("TARGET", 0, 0);
    Sym_SetBox(fiducial, -10000, 10000, 10000, -10000);
    Sym_SetBox(target, -10000, 10000, 10000, -10000);
    SymbolInst* a = Pnl_AddSymbolInst(panel, fiducial, 100000, 50000, 0.0);
    SymbolInst* other = Pnl_AddSymbolInst(panel, target, 150000, 50000, 0.0);
    SymbolInst* b = Pnl_AddSymbolInst(panel, fiducial, 200000, 50000, 0.0);
    EXPECT_EQ(Find_Symbol(w_, "fid"), 1);
    std::vector<const void*> found;
    for (const SelItem* i = Sel_CurrentList(w_)->first; i; i = i->next) {
        EXPECT_EQ(i->kind, kSelSymbolInst);
        found.push_back(i->data[1]);
    }
    EXPECT_EQ(found, (std::vector<const void*>{a, b}));
    EXPECT_EQ(std::count(found.begin(), found.end(), other), 0);
    EXPECT_EQ(Find_Symbol(w_, "FIDUCIAL"), 0);
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w_)));
    Find_ClearSelection(w_);
    Pnl_FreeSymbolInsts(w_, panel);
    Sym_Destroy(w_, fiducial);
    Sym_Destroy(w_, target);
    Pnl_Destroy(w_);
}

// Find Symbol: without a symbol instance on the panel a box says so and the command ends. Otherwise
// the dialog lists each symbol once (a name that begins another keeps its own entry); choosing an
// entry runs "findsymbol@" and selects that symbol's instances; typing and Find take the entry of
// that name, else the first that begins with it; Close ends the command and closes the dialog.
TEST_F(FindTest, FindSymbolDialogListsThePanelsSymbolsAndFindsTheChosenOne)
{
    Cmd_Start(w_, 572);
    EXPECT_EQ(Find_ChooserWindow(w_), nullptr);
    EXPECT_EQ(g_boxes, V{"Find Symbol: The panel has no symbol instance."});
    EXPECT_EQ(w_->command->commandId, 0) << "the command ends at once";

    PanelContext* panel = Pnl_Create(w_);
    ASSERT_NE(panel, nullptr);
    SymbolDef* fiducial = Sym_NewNamed("FIDUCIAL", 0, 0);
    SymbolDef* target = Sym_NewNamed("TARGET", 0, 0);
    SymbolDef* fid = Sym_NewNamed("FID", 0, 0);
    for (SymbolDef* s : {fiducial, target, fid})
        Sym_SetBox(s, -10000, 10000, 10000, -10000);
    SymbolInst* f1 = Pnl_AddSymbolInst(panel, fiducial, 100000, 50000, 0.0);
    SymbolInst* t = Pnl_AddSymbolInst(panel, target, 150000, 50000, 0.0);
    SymbolInst* small = Pnl_AddSymbolInst(panel, fid, 200000, 50000, 0.0);
    SymbolInst* f2 = Pnl_AddSymbolInst(panel, fiducial, 250000, 50000, 0.0);
    auto found = [this] {
        std::vector<const void*> out;
        for (const SelItem* i = Sel_CurrentList(w_)->first; i; i = i->next)
            out.push_back(i->data[1]);
        return out;
    };
    using P = std::vector<const void*>;

    Cmd_Start(w_, 572);
    UiWindow* dialog = Find_ChooserWindow(w_);
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(Ui_ModelessName(dialog), "FINDSYMBOL_DLG");
    EXPECT_EQ(Ui_SendDlgItem(dialog, kNames, kCbGetCount, 0, 0), 3) << "FIDUCIAL, TARGET and FID, each once";
    EXPECT_EQ(Ui_SendDlgItem(dialog, kNames, kCbGetCurSel, 0, 0), 0);
    Ui_SendMessage(dialog, kWmCommand, Ui_MakeParam(kOk, 0), 0);
    EXPECT_EQ(found(), (P{f1, f2})) << "Find takes the first entry, selected at opening";

    Ui_SendDlgItem(dialog, kNames, kCbSetCurSel, 2, 0);
    Ui_SendMessage(dialog, kWmCommand, Ui_MakeParam(kNames, kCbnSelChange), 0);
    EXPECT_EQ(found(), P{small}) << "FID is its own symbol";

    for (const char* typed : {"fid", "targ"}) {
        Ui_SetDlgItemText(dialog, kNames, typed);
        Ui_SendMessage(dialog, kWmCommand, Ui_MakeParam(kNames, kCbnEditChange), 0);
        Ui_SendMessage(dialog, kWmCommand, Ui_MakeParam(kOk, 0), 0);
    }
    EXPECT_EQ(found(), P{t});
    EXPECT_EQ(g_journal, (V{"11169 0 FIDUCIAL", "11169 0 FID", "11169 0 FID", "11169 0 TARGET"}));

    Ui_SendDlgItem(dialog, kNames, kCbSetCurSel, static_cast<UiWParam>(-1), 0);
    Ui_SendMessage(dialog, kWmCommand, Ui_MakeParam(kNames, kCbnSelChange), 0);
    EXPECT_TRUE(found().empty()) << "no entry chosen: the selection is emptied";

    Ui_SendMessage(dialog, kWmCommand, Ui_MakeParam(kClose, 0), 0);
    EXPECT_EQ(w_->command->commandId, 0) << "the command ended";
    EXPECT_EQ(Find_ChooserWindow(w_), nullptr);
    App_PumpMessages(w_);
    EXPECT_FALSE(Ui_IsWindow(dialog)) << "the main loop destroyed the dialog";
    Pnl_FreeSymbolInsts(w_, panel);
    for (SymbolDef* s : {fiducial, target, fid})
        Sym_Destroy(w_, s);
    Pnl_Destroy(w_);
}

TEST_F(FindTest, ZoomToSelectionPansAndZoomsOutOnly)
{
    ASSERT_EQ(Find_Parts(w_, 0, "RES"), 1); // R1 at 100,000 and R2 at 120,000
    Box b{};
    ASSERT_TRUE(Find_SelectionBox(w_, &b));
    WsXY centre = w_->view->centre[0];
    EXPECT_EQ(centre.x, int32_t((int64_t(b.xmin) + b.xmax) / 2));
    EXPECT_EQ(centre.y, int32_t((int64_t(b.ymin) + b.ymax) / 2));
    EXPECT_EQ(w_->view->worldSize[0].x, 400000) << "small enough: only panned";
    EXPECT_EQ(Find_ZoomToSelection(w_), 0) << "already centred";

    setView(0, 0, 1000, 750);
    EXPECT_EQ(Find_ZoomToSelection(w_), 1);
    EXPECT_GE(w_->view->worldSize[0].x, b.xmax - b.xmin);
    EXPECT_GE(w_->view->worldSize[0].y, b.ymax - b.ymin);
}

// Find Part: the chooser lists the designators; choosing an entry runs "findpart@" with it, so a
// macro records the search; Close ends the command, empties the selection and closes the chooser.
TEST_F(FindTest, FindPartCommandRunsTheSearchFromItsChooser)
{
    Cmd_Start(w_, 510);
    UiWindow* dialog = Find_ChooserWindow(w_);
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(Ui_ModelessName(dialog), "FINDPART_DLG");
    EXPECT_EQ(Ui_SendDlgItem(dialog, kNames, kCbGetCount, 0, 0), 3) << "R1, R2 and one entry for the blank ones";
    Ui_SendDlgItem(dialog, kNames, kCbSetCurSel, 1, 0);
    Ui_SendMessage(dialog, kWmCommand, Ui_MakeParam(kNames, kCbnSelChange), 0);
    EXPECT_EQ(selection(), V{"4:R2"});
    EXPECT_EQ(g_journal, V{"10106 1 R2"});

    Ui_SetDlgItemText(dialog, kNames, "nobody");
    Ui_SendMessage(dialog, kWmCommand, Ui_MakeParam(kOk, 0), 0);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], "Find Parts: Reference designator nobody does not exist.");
    EXPECT_EQ(selection(), V{"4:R2"}) << "a name that is no entry finds nothing";

    Ui_SendMessage(dialog, kWmCommand, Ui_MakeParam(kClose, 0), 0);
    EXPECT_EQ(w_->command->commandId, 0) << "the command ended";
    EXPECT_TRUE(selection().empty());
    EXPECT_FALSE(d_.r2->mark & 0x80);
    EXPECT_EQ(Find_ChooserWindow(w_), nullptr);
    App_PumpMessages(w_);
    EXPECT_FALSE(Ui_IsWindow(dialog)) << "the main loop destroyed the chooser";
}

// Find Pin in the part editor lists the pins of the part being edited; choosing one runs
// "findfpin@" with its name and selects that pin; choosing again the chosen entry finds nothing
// new; Close ends the command. Without a part, or with a part without pins, a box says so.
TEST_F(FindTest, FindPinListsThePartsPinsAndFindsTheChosenOne)
{
    w_->editorMode = kEditorPart;
    SelList*& list = w_->view->selections[kEditorPart];
    const bool madeList = !list;
    if (!list)
        list = SelList_NewList();
    PartDef* own = w_->design->editPart; // the design's, given back at the end
    w_->design->editPart = d_.block;
    Cmd_Start(w_, 513);
    UiWindow* dialog = Find_ChooserWindow(w_);
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(Ui_ModelessName(dialog), "FPINSELECT_DLG");
    ASSERT_EQ(Ui_SendDlgItem(dialog, kPadstacks, kLbGetCount, 0, 0), 2);
    char name[16] = "";
    Ui_SendDlgItem(dialog, kPadstacks, kLbGetText, 1, reinterpret_cast<UiLParam>(name));
    EXPECT_STREQ(name, "A2");
    EXPECT_EQ(Ui_SendDlgItem(dialog, kPadstacks, kLbGetCurSel, 0, 0), 0) << "the first pin is selected";
    EXPECT_TRUE(g_journal.empty()) << "opening finds nothing";
    Ui_SendDlgItem(dialog, kPadstacks, kLbSetCurSel, 1, 0);
    Ui_SendMessage(dialog, kWmCommand, Ui_MakeParam(kPadstacks, kLbnSelChange), 0);
    EXPECT_EQ(g_journal, V{"10298 0 A2"});
    ASSERT_NE(list->first, nullptr);
    EXPECT_EQ(list->first->kind, kSelPartPin);
    EXPECT_EQ(list->first->data[1], d_.block->pins->last);
    EXPECT_EQ(list->first->next, nullptr);
    EXPECT_EQ(Find_PartPin(w_, "a1"), 1) << "names compare ignoring case";
    EXPECT_EQ(list->first->data[1], d_.block->pins->first);
    EXPECT_EQ(Find_PartPin(w_, "B7"), 0);
    Ui_SendMessage(dialog, kWmCommand, Ui_MakeParam(kClose, 0), 0);
    EXPECT_EQ(w_->command->commandId, 0) << "the command ended";
    App_PumpMessages(w_);
    EXPECT_FALSE(Ui_IsWindow(dialog));

    PinList* pins = d_.block->pins;
    d_.block->pins = Pin_NewList();
    Cmd_Start(w_, 513);
    EXPECT_EQ(Find_ChooserWindow(w_), nullptr);
    EXPECT_EQ(w_->command->commandId, 0);
    Pin_FreeListHeader(d_.block->pins);
    d_.block->pins = pins;
    w_->design->editPart = nullptr;
    Cmd_Start(w_, 513);
    EXPECT_EQ(Find_ChooserWindow(w_), nullptr);
    EXPECT_EQ(g_boxes, (V{"Pin List: The part has no pins.", "Pin List: No part is being edited."}));
    w_->design->editPart = own;
    w_->editorMode = kEditorCam;
    if (madeList) {
        SelList_FreeList(list);
        list = nullptr;
    }
}

// Find Net lists the nets; the first letters and OK find the first net with that prefix, an
// unknown prefix is refused with a box and clears the selection; Close ends the command.
TEST_F(FindTest, FindNetChooserFindsByPrefix)
{
    Cmd_Start(w_, 511);
    UiWindow* dialog = Find_ChooserWindow(w_);
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(Ui_ModelessName(dialog), "NETSELECT_DLG");
    EXPECT_GT(Ui_SendDlgItem(dialog, kNames, kCbGetCount, 0, 0), 0);
    Ui_SetDlgItemText(dialog, kNames, "gn");
    Ui_SendMessage(dialog, kWmCommand, Ui_MakeParam(kOk, 0), 0);
    EXPECT_EQ(selection(), V{"5:GND"});
    EXPECT_EQ(g_journal, V{"10107 0 GND"});

    Ui_SetDlgItemText(dialog, kNames, "zz");
    Ui_SendMessage(dialog, kWmCommand, Ui_MakeParam(kOk, 0), 0);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], "Find Net: No net name begins with \"zz\".");
    EXPECT_TRUE(selection().empty());

    Ui_SendMessage(dialog, kWmCommand, Ui_MakeParam(kClose, 0), 0);
    EXPECT_EQ(w_->command->commandId, 0) << "the command ended";
    App_PumpMessages(w_);
    EXPECT_FALSE(Ui_IsWindow(dialog));
}

// Find Padstack opens the padstack list: a line for each padstack in use or with pads, the
// view's current one selected; choosing a line makes it current (10002) and finds it (10108);
// Close ends the command, which closes the list.
TEST_F(FindTest, PadstackListChoosesAndFinds)
{
    Pstk_RegisterOps(); // 10002, which the list runs to make the chosen padstack current
    w_->view->currentPadstack = d_.pinPad;
    Cmd_Start(w_, 512);
    UiWindow* dialog = Find_ChooserWindow(w_);
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(Ui_ModelessName(dialog), "PINSELECT_DLG");
    std::vector<std::string> lines;
    const int count = static_cast<int>(Ui_SendDlgItem(dialog, kPadstacks, kLbGetCount, 0, 0));
    for (int i = 0; i < count; ++i) {
        char line[64] = "";
        Ui_SendDlgItem(dialog, kPadstacks, kLbGetText, static_cast<UiWParam>(i), reinterpret_cast<UiLParam>(line));
        lines.push_back(line);
    }
    char viaLine[64];
    std::snprintf(viaLine, sizeof viaLine, "%d: %s", d_.viaPad->index + 1, Pstk_GetName(d_.viaPad));
    const auto via = std::find(lines.begin(), lines.end(), viaLine);
    ASSERT_NE(via, lines.end()) << "the used via padstack is listed";
    char pinLine[64];
    std::snprintf(pinLine, sizeof pinLine, "%d: %s", d_.pinPad->index + 1, Pstk_GetName(d_.pinPad));
    const auto pin = std::find(lines.begin(), lines.end(), pinLine);
    ASSERT_NE(pin, lines.end());
    EXPECT_EQ(Ui_SendDlgItem(dialog, kPadstacks, kLbGetCurSel, 0, 0), pin - lines.begin()) << "the current one";

    g_journal.clear();
    Ui_SendDlgItem(dialog, kPadstacks, kLbSetCurSel, static_cast<UiWParam>(via - lines.begin()), 0);
    Ui_SendMessage(dialog, kWmCommand, Ui_MakeParam(kPadstacks, kLbnSelChange), 0);
    EXPECT_EQ(w_->view->currentPadstack, d_.viaPad);
    EXPECT_EQ(g_journal, (V{"10002 " + std::to_string(d_.viaPad->index) + " ", "10108 0 "}));
    EXPECT_TRUE(has("7:freeVia")) << "the vias of the chosen padstack are selected";

    Ui_SendMessage(dialog, kWmCommand, Ui_MakeParam(kClose, 0), 0);
    EXPECT_EQ(w_->command->commandId, 0) << "the command ended";
    App_PumpMessages(w_);
    EXPECT_FALSE(Ui_IsWindow(dialog));
}

// The highlight switch: on and off as operations, the toggle flips it, and ending a Find command
// switches it off.
TEST_F(FindTest, HighlightSwitchFollowsItsOperationsAndEndsWithFind)
{
    EXPECT_EQ(Cmd_RunOp(w_, kOpHiliteDcodeOn, 0, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(Find_HiliteDcodeIsOn(w_), 1);
    Cmd_RunOp(w_, kOpHiliteDcode, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(Find_HiliteDcodeIsOn(w_), 0);
    Cmd_RunOp(w_, kOpHiliteDcode, 0, 0, 0, 0, 0, nullptr);
    w_->drawAttr->aperture = 1;
    Cmd_Start(w_, 514);
    EXPECT_FALSE(selection().empty());
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(Find_HiliteDcodeIsOn(w_), 0);
    EXPECT_TRUE(selection().empty());
}

// A macro drives the same searches: the recorded "findpart@" and "findnet@" lines search;
// "find_part@" starts the command without its chooser while the macro plays, and its end (or the
// macro's end) empties the selection again.
TEST_F(FindTest, MacroRunsTheSearchesWithoutTheChooser)
{
    Cmd_MacSetJournal(nullptr);
    App_InstallRoad();
    Mac_RegisterCommands();
    w_->command->macroSwitch808 = 0;
    Cmd_ResetNotImplementedCount();
    auto play = [this](const char* name, const std::string& statements) {
        std::string path = dir_.file(name);
        std::string text = "' Tolvane Technologies Macro Revision: 1.0\r\n" + statements;
        ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), text.data(), text.size()));
        Bas_RunMacro(w_, path.c_str(), 0, 0, 0, 0);
        EXPECT_EQ(Bas_LastError(w_), -1) << name;
    };
    play("find.mac", "findpart@ 0,\"res\"\r\n");
    EXPECT_EQ(selection(), (V{"4:R1", "4:R2"}));
    play("net.mac", "findnet@ \"GND\"\r\n");
    EXPECT_EQ(selection(), V{"5:GND"});
    play("command.mac", "find_part@\r\nfindpart@ 1,\"R1\"\r\nend@\r\n");
    EXPECT_EQ(Find_ChooserWindow(w_), nullptr) << "no chooser while a macro plays";
    EXPECT_EQ(w_->command->commandId, 0);
    EXPECT_TRUE(selection().empty());
    EXPECT_FALSE(d_.r1->mark & 0x80);
    EXPECT_EQ(Cmd_NotImplementedCount(), 0);
    Cmd_ResetHandlers();
    Cmd_ResetRoad();
}

} // namespace
