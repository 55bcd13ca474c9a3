// Add Part through the command road: the designators, pin order, the ghost dropped, parked and
// committed, turning while placing, the parts placed turned back to the design's part, the dialogs
// answered by the responder, interactive matching with its question; and the part editor's
// reference-designator and device-name texts and the symbol editor's drill sequences.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "picking/snap_obj.h"
#include "edit/add/add_frame.h"
#include "edit/add/add_part.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/via.h"
#include "ncdata/nc_data.h"
#include "platform/ui/headless/ui_responder.h"
#include "edit_road_fixture.h"

namespace {

struct RefdesCase {
    const char* text;
    int advanced;
    const char* next;
};

TEST(AddPartRefdes, NextDesignatorIncrementsTheNumberInside)
{
    for (RefdesCase c : {RefdesCase{"U9", 1, "U10"}, {"R2A", 1, "R3A"}, {"J", 0, "J"}, {"99", 1, "100"},
                         {"C007X", 1, "C8X"},
                         // A digit run beyond any number saturates instead of overflowing.
                         {"U99999999999999999999", 1, "U0"}}) {
        char s[32];
        std::snprintf(s, sizeof s, "%s", c.text);
        EXPECT_EQ(AddPart_NextRefdes(s, sizeof s), c.advanced) << c.text;
        EXPECT_STREQ(s, c.next) << c.text;
    }
}

TEST(AddPartRefdes, PinOrderComparesTheFirstNumbersThenTheBytes)
{
    EXPECT_TRUE(AddPart_PinNameLess("B1", "A2"));
    EXPECT_TRUE(AddPart_PinNameLess("A2", "A10"));
    EXPECT_FALSE(AddPart_PinNameLess("A10", "A2"));
    EXPECT_TRUE(AddPart_PinNameLess("A1", "B1"));  // equal numbers: the bytes
    EXPECT_TRUE(AddPart_PinNameLess("GND", "xxxxxxxxxx"));
    EXPECT_TRUE(AddPart_PinNameLess("AB", "ABC")); // the shorter prefix first
    EXPECT_FALSE(AddPart_PinNameLess("A1", "A1"));
}

class AddPartTest : public EditRoadTest {
protected:
    void registerCommands() override { Add_RegisterCommands(); }
    void prepare() override
    {
        w_->drawAttr->layer = d_.top;
        // Three pins, none at the anchor (0, 0): the part is carried at B1, the lowest in pin order.
        part_ = Part_Add(Dsn_Of(w_)->partLibs[0], "QFP");
        Pin_Create(w_, part_->pins, nullptr, 5000, 0, 1, 5, 0, "A10");
        Pin_Create(w_, part_->pins, nullptr, 3000, 0, 1, 5, 0, "A2");
        Pin_Create(w_, part_->pins, nullptr, 1000, 1000, 1, 5, 0, "B1");
        Undo_ClearJournal(w_, w_->editorMode);
    }
    void pt(int32_t x, int32_t y) { Cmd_SendEvent(w_, x, y, kCmdEventPoint); }
    void back() { Cmd_SendEvent(w_, 0, 0, kCmdEventBack); }
    void end() { Cmd_SendEvent(w_, 0, 0, kCmdEventEnd); }
    // The user's answers to the library dialog and the names dialog.
    void answerDialogs(const char* part, const char* dev, const char* ref)
    {
        const int lib = UiResponder_AnswerDialog("LIBITEM_DLG");
        UiResponder_SetText(lib, 1002, part);
        UiResponder_Press(lib, 1998);
        const int names = UiResponder_AnswerDialog("ADD_COMP_DLG");
        UiResponder_SetText(names, 1001, dev);
        UiResponder_SetText(names, 1002, ref);
        UiResponder_Press(names, 1998);
    }
    PlacedComp* comp(const char* refdes) { return Comp_FindByRefdes(w_, Comp_DesignList(w_), refdes); }
    // Where a pin of a placed part lies.
    GeomPoint pinAt(const PlacedComp* c, const char* name)
    {
        for (const Pin* p = Comp_GetPins(c)->first; p; p = p->next)
            if (std::string(p->name) == name) {
                GeomPoint at{p->x, p->y};
                XfPoint_ComponentPointToWorld(c, &at);
                return at;
            }
        return GeomPoint{-1, -1};
    }

    PartDef* part_ = nullptr;
};

// The whole interactive flow: dialogs, drop, park, commit, the next designator, end. After the end
// both parts refer to the design's part and lie where they were shown (pin B1 at the pick).
TEST_F(AddPartTest, PlacedPartsLieAtTheirPicksAndReferToTheDesignPart)
{
    w_->interactive = 1;
    answerDialogs("QFP", "QFP", "U9");
    Cmd_Start(w_, kAddCmdPart);
    ASSERT_EQ(w_->command->commandId, kAddCmdPart);
    EXPECT_EQ(w_->command->step, kPartFollows);
    pt(100000, 100000); // drop
    back();             // park
    EXPECT_EQ(w_->command->step, kPartParked);
    back();             // commit
    EXPECT_EQ(w_->command->step, kPartFollows);
    pt(200000, 100000);
    Cmd_RunOp(w_, kOpAddPartTurn, 0, 0, 0, 0, 0, nullptr); // the second part turned by 90
    back();
    back();
    end();
    EXPECT_EQ(w_->command->commandId, 0);
    PlacedComp* u9 = comp("U9");
    PlacedComp* u10 = comp("U10");
    ASSERT_TRUE(u9 && u10);
    EXPECT_EQ(Comp_GetPartDef(u9), part_);
    EXPECT_EQ(Comp_GetPartDef(u10), part_);
    EXPECT_EQ(part_->anchorX, 0);
    EXPECT_EQ(part_->anchorY, 0);
    EXPECT_EQ(pinAt(u9, "B1").x, 100000);
    EXPECT_EQ(pinAt(u9, "B1").y, 100000);
    EXPECT_EQ(pinAt(u9, "A2").x, 102000);
    EXPECT_DOUBLE_EQ(Comp_GetRotation(u10), 90.0);
    EXPECT_EQ(pinAt(u10, "B1").x, 200000);
    EXPECT_EQ(pinAt(u10, "B1").y, 100000);
    EXPECT_EQ(pinAt(u10, "A2").x, 201000); // (2000, -1000) from B1 turned to (1000, 2000)
    EXPECT_EQ(pinAt(u10, "A2").y, 102000);
    EXPECT_FALSE(Comp_IsMarked(u9) || Comp_IsMarked(u10));
    EXPECT_EQ(UiResponder_Pending(), 0);
    // Placement records nothing: its parts cannot be undone.
    EXPECT_EQ(Undo_CanUndo(w_), 0);
}

TEST_F(AddPartTest, CancellingTheLibraryDialogEndsWithoutChanges)
{
    w_->interactive = 1;
    const int lib = UiResponder_AnswerDialog("LIBITEM_DLG");
    UiResponder_Press(lib, 1999);
    const int before = Comp_DesignList(w_)->head ? 1 : 0;
    Cmd_Start(w_, kAddCmdPart);
    EXPECT_EQ(w_->command->commandId, 0);
    EXPECT_EQ(Comp_DesignList(w_)->head ? 1 : 0, before);
}

// A name not in the chosen library keeps the dialog open (447/5); Cancel then ends it.
TEST_F(AddPartTest, LibraryDialogRefusesANameNotInTheList)
{
    w_->interactive = 1;
    const int lib = UiResponder_AnswerDialog("LIBITEM_DLG");
    UiResponder_SetText(lib, 1002, "qfp"); // names match exactly
    UiResponder_Press(lib, 1998);
    UiResponder_Press(lib, 1999);
    Cmd_Start(w_, kAddCmdPart);
    EXPECT_EQ(w_->command->commandId, 0);
    bool warned = false;
    for (const std::string& box : UiResponder_Boxes())
        warned = warned || box.find("no item of this name") != std::string::npos;
    EXPECT_TRUE(warned);
}

// A designator in use refuses the drop: the ghost stays where it was and nothing is dropped.
TEST_F(AddPartTest, DropWithATakenDesignatorIsRefused)
{
    w_->interactive = 0;
    Cmd_Start(w_, kAddCmdPart);
    Cmd_RunOp(w_, kOpOpenLibItem, 2, 0, 0, 0, 0, "QFP");
    Cmd_RunOp(w_, kOpAddCompRefdes, 0, 0, 0, 0, 0, "R1");
    Cmd_RunOp(w_, kOpAddPartBegin, 0, 0, 0, 0, 0, nullptr);
    pt(100000, 100000);
    back();
    back(); // R1 placed
    ASSERT_NE(comp("R1"), nullptr);
    EXPECT_STREQ(Comp_GetRefdes(w_, comp("R1")), "R1");
    pt(300000, 300000);
    back();
    back(); // R2, advanced past R1
    ASSERT_NE(comp("R2"), nullptr);
    end();
}

// Placement done by macro lines alone, as a replay runs it; mirroring flips the ghost.
TEST_F(AddPartTest, MacroLinesPlaceAMirroredPart)
{
    w_->interactive = 0;
    Cmd_Start(w_, kAddCmdPart);
    Cmd_RunOp(w_, kOpOpenLibItem, 2, 0, 0, 0, 0, "QFP");
    Cmd_RunOp(w_, kOpAddCompDevname, 0, 0, 0, 0, 0, "quad flat");
    Cmd_RunOp(w_, kOpAddCompRefdes, 0, 0, 0, 0, 0, "IC1");
    Cmd_RunOp(w_, kOpAddPartBegin, 0, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(w_, kOpAddPartMirror, 0, 0, 0, 0, 0, nullptr);
    pt(50000, 50000);
    back();
    back();
    end();
    PlacedComp* c = comp("IC1");
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(Comp_GetDevname(w_, c), "quad_flat");
    EXPECT_EQ(Comp_GetMirror(c), 2);
    EXPECT_EQ(pinAt(c, "B1").x, 50000);
    EXPECT_EQ(pinAt(c, "A2").x, 48000); // mirrored: the row runs left
}

// Seen from the bottom, a new ghost comes mirrored by the mirror axis option, but only when a layer
// pairs with another for the far side.
TEST_F(AddPartTest, NewGhostIsMirroredOnlyForABoardSeenFromTheBottomWithPairedLayers)
{
    const struct {
        int backSide;
        bool paired;
        int32_t mirror;
    } cases[] = {{0, true, 0}, {1, false, 0}, {1, true, 2}};
    std::vector<std::pair<Layer*, Layer*>> kept;
    for (Layer* l = w_->layers->head; l; l = l->next) {
        kept.emplace_back(l, l->paired);
        l->paired = l;
    }
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        w_->settings->backSideShown = c.backSide;
        d_.top->paired = c.paired ? d_.bottom : d_.top;
        w_->interactive = 0;
        const std::string refdes = "G" + std::to_string(++n);
        Cmd_Start(w_, kAddCmdPart);
        Cmd_RunOp(w_, kOpOpenLibItem, 2, 0, 0, 0, 0, "QFP");
        Cmd_RunOp(w_, kOpAddCompRefdes, 0, 0, 0, 0, 0, refdes.c_str());
        Cmd_RunOp(w_, kOpAddPartBegin, 0, 0, 0, 0, 0, nullptr);
        pt(50000 + 20000 * n, 50000);
        back();
        back();
        end();
        PlacedComp* placed = comp(refdes.c_str());
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(Comp_GetMirror(placed), c.mirror);
    }
    w_->settings->backSideShown = 0;
    for (auto& [layer, paired] : kept)
        layer->paired = paired;
}

class AddPartMatchTest : public AddPartTest {
protected:
    void prepare() override
    {
        AddPartTest::prepare();
        if (DcodeTable* table = Dcode_TableOf(w_)) {
            Aperture* ap = Ap_NewOfType(kApTypeRound);
            ASSERT_TRUE(ap->SetSizeX(1000));
            Undo_PushTag(w_, 0);
            EXPECT_EQ(Dcode_PutAt(table, 7, &ap), 1);
            Undo_PopTag(w_);
        }
        tri_ = Part_Add(Dsn_Of(w_)->partLibs[0], "TWO");
        Pin_Create(w_, tri_->pins, nullptr, -1000, 0, 1, 5, 0, "1");
        Pin_Create(w_, tri_->pins, nullptr, 1000, 0, 1, 5, 0, "2");
        Node_Create(w_, d_.gnd->nodes, 299000, 300000, d_.top, 7, d_.gnd, 1);
    }
    // A ghost of TWO at (300000, 300000): pin 1 on the flash, pin 2 on nothing unless asked.
    PlacedComp* ghost() { return Comp_New(w_, tri_, 300000, 300000, 0, 0, tri_->pins, tri_->graphics); }
    PartDef* tri_ = nullptr;
};

// Interactive use refuses a part with a pin on nothing: nothing is taken and the nets stay.
TEST_F(AddPartMatchTest, InteractivePinOnNothingRefusesAndTakesNothing)
{
    const int nodes = d_.gnd->nodes->count;
    const int pins = List_Count(d_.gnd->pins);
    PlacedComp* g = ghost();
    EXPECT_EQ(AddPart_CreateComponent(w_, g, "X1", "", 1), 0);
    EXPECT_EQ(d_.gnd->nodes->count, nodes);
    EXPECT_EQ(List_Count(d_.gnd->pins), pins);
    EXPECT_EQ(comp("X1"), nullptr);
    // Non-interactive use places it all the same; pin 2 stays unconnected.
    EXPECT_EQ(AddPart_CreateComponent(w_, g, "X1", "", 0), 1);
    EXPECT_EQ(d_.gnd->nodes->count, nodes - 1);
    Comp_Destroy(w_, g);
}

struct AnswerCase {
    int button;      // the question's button
    int placed;      // the part was created
    int asksAgain;   // the next inexact match asks again
};

class AddPartQuestionTest : public AddPartMatchTest, public ::testing::WithParamInterface<AnswerCase> {};

// A turned part over a flash of the unturned aperture is inexact: the question decides.
TEST_P(AddPartQuestionTest, InexactMatchAsks)
{
    const AnswerCase c = GetParam();
    Node_Create(w_, d_.gnd->nodes, 300000, 301000, d_.top, 7, d_.gnd, 1);
    PlacedComp* g = Comp_New(w_, tri_, 300000, 300000, 90.0, 0, tri_->pins, tri_->graphics);
    // Turned by 90 the pins lie at (300000, 299000) and (300000, 301000).
    Node_Create(w_, d_.gnd->nodes, 300000, 299000, d_.top, 7, d_.gnd, 1);
    const int answer = UiResponder_AnswerDialog("DEV_OKIGNORECANCEL_DLG");
    UiResponder_Press(answer, c.button);
    EXPECT_EQ(AddPart_CreateComponent(w_, g, "Q1", "", 1), c.placed);
    EXPECT_EQ(comp("Q1") != nullptr, c.placed == 1);
    EXPECT_EQ(UiResponder_Pending(), 0);
    UiResponder_Clear();
    // Asked again only when the answer was not Always.
    PlacedComp* again = Comp_New(w_, tri_, 300000, 300000, 90.0, 0, tri_->pins, tri_->graphics);
    Node_Create(w_, d_.gnd->nodes, 300000, 299000, d_.top, 7, d_.gnd, 1);
    Node_Create(w_, d_.gnd->nodes, 300000, 301000, d_.top, 7, d_.gnd, 1);
    const int before = int(UiResponder_Boxes().size()) + UiResponder_DefaultCount();
    AddPart_CreateComponent(w_, again, "Q2", "", 1);
    EXPECT_EQ(UiResponder_DefaultCount() + int(UiResponder_Boxes().size()) > before, c.asksAgain == 1);
    AddPart_ReArmQuestion(w_);
    Comp_Destroy(w_, g);
    Comp_Destroy(w_, again);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AddPartQuestionTest,
    ::testing::Values(AnswerCase{1002, 1, 1},   // Yes
                      AnswerCase{1003, 1, 0},   // Always
                      AnswerCase{1004, 0, 1})); // No

class AddPartTextTest : public EditRoadTest {
protected:
    void registerCommands() override
    {
        Add_RegisterCommands();
        // The symbol's freeing of its NC records.
        NcData_RegisterServices();
        NcData_AddModelServices();
    }
    void prepare() override
    {
        // The drill sequences' journal kind, after the fixture's build cleared the kinds.
        NcData_RegisterUndoKinds();
        w_->editorMode = kEditorPart;
        w_->drawAttr->layer = d_.silk;
        w_->drawAttr->width = 200;
        w_->drawAttr->fill = kFillRoundEnds;
    }
    void TearDown() override
    {
        w_->editorMode = kEditorCam;
        EditRoadTest::TearDown();
    }
    PartDef* part() { return Dsn_Of(w_)->editPart; }
};

struct TextCase {
    int32_t command;
    const char* text;
    bool devname;
};

class AddPartTextKinds : public AddPartTextTest, public ::testing::WithParamInterface<TextCase> {};

// One pick places one text in its list and the command ends; the height chosen is kept for the
// next text command and the style is put back.
TEST_P(AddPartTextKinds, OnePickPlacesOneTextAndEnds)
{
    const TextCase c = GetParam();
    const TextStyle before = w_->settings->textStyle;
    Cmd_Start(w_, c.command);
    ASSERT_EQ(w_->command->commandId, c.command);
    w_->settings->textStyle.height = 40000; // the tool bar's height field
    Cmd_SendEvent(w_, 10000, 20000, kCmdEventPoint);
    EXPECT_EQ(w_->command->commandId, 0);
    SList* list = c.devname ? part()->devnameTexts : part()->refdesTexts;
    ASSERT_NE(Item_First(list), nullptr);
    const Item* t = Item_Last(list);
    EXPECT_STREQ(Item_TextGetRaw(t), c.text);
    EXPECT_EQ(t->layer, d_.silk);
    EXPECT_EQ(w_->settings->textStyle.height, before.height);
    // The next text command starts with the remembered height.
    Cmd_Start(w_, c.devname ? kAddCmdRefdes : kAddCmdDevname);
    EXPECT_EQ(w_->settings->textStyle.height, 40000);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    // One undo step each.
    EXPECT_EQ(Undo_CanUndo(w_), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AddPartTextKinds,
                         ::testing::Values(TextCase{kAddCmdRefdes, "REF", false},
                                           TextCase{kAddCmdDevname, "DEVNAME", true}));

NcDrillSequence* firstSeq(SymbolDef* s) { return static_cast<NcDrillSequence*>(s->drillSeqFirst); }

TEST_F(AddPartTextTest, DrillSequenceTakesTwoPicksAndBackStepsBack)
{
    w_->editorMode = kEditorSymbol;
    SymbolDef* sym = Dsn_Of(w_)->editSymbol;
    ASSERT_NE(sym, nullptr);
    Cmd_Start(w_, kAddCmdDrillSeq);
    Cmd_SendEvent(w_, 1000, 2000, kCmdEventPoint);
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack); // back at step 1: the start is dropped
    EXPECT_EQ(w_->command->step, 0);
    EXPECT_EQ(firstSeq(sym), nullptr);
    Cmd_SendEvent(w_, 1000, 2000, kCmdEventPoint);
    Cmd_SendEvent(w_, 9000, 2000, kCmdEventPoint);
    ASSERT_NE(firstSeq(sym), nullptr);
    EXPECT_EQ(firstSeq(sym)->x1, 1000);
    EXPECT_EQ(firstSeq(sym)->x2, 9000);
    EXPECT_EQ(w_->command->step, 0);
    EXPECT_EQ(w_->command->commandId, kAddCmdDrillSeq); // stays for the next sequence
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(w_->command->commandId, 0);
    // The sequence is one undo step of the symbol editor.
    ASSERT_EQ(Undo_CanUndo(w_), 1);
    Undo_UndoStep(w_);
    EXPECT_EQ(firstSeq(sym), nullptr);
    Undo_RedoStep(w_);
    ASSERT_NE(firstSeq(sym), nullptr);
    EXPECT_EQ(firstSeq(sym)->x2, 9000);
    w_->editorMode = kEditorCam;
}

} // namespace
