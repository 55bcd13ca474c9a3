// The drill hit change (10773) looks under each hit whose plating changes: a padstack pin of a
// placed component or a via takes a plated padstack for a plated hit; an unplated hit on a pin or
// a via asks, and on a via deletes it; a plated hit on nothing asks. Everything it changes undoes.
#include "nc_tools_fixture.h"

#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "dispatch/cmd_command.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "journal/undo_journal.h"
#include "journal/undo_registry.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/model_undo.h"
#include "model/net.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/via.h"
#include "ncdata/nc_points.h"
#include "support/undo_round_trip.h"

namespace {

// The padstack pin lies at x 10e6, the unplated free via at 20e6, the plated via (of the net GND
// when the design has nets, else free) at 30e6; nothing is at 40e6.
constexpr int32_t kPinX = 10000000, kFreeViaX = 20000000, kPlatedViaX = 30000000, kNothingX = 40000000;
constexpr int32_t kNewTool = 4;

class DrillHitChangeTest : public NcToolsTest {
protected:
    void SetUp() override
    {
        NcToolsTest::SetUp();
        addTool(table_, 1, kNcTypeDrill, 100000);
        addTool(table_, kNewTool, kNcTypeEither, 400000);
        // The pins, vias and padstack records journal by the model's kinds.
        Undo_ClearKinds();
        NcData_RegisterServices();
        Model_RegisterUndoKinds();
        Undo_ResetJournals(w_);
        Undo_SetTag(w_, 1);
        Undo_StoreEnabledSetting(w_, 1);
        w_->interactive = 0;
        for (SelList*& list : w_->view->selections)
            if (!list)
                list = SelList_NewList();
        PadstackList* table = Pstk_Table(w_);
        // The mounting hole of the pin has no plated twin in the table; the free via's has one.
        pinStack_ = Pstk_GetByIndex(table, 1);
        Pstk_SetName(pinStack_, "MOUNT");
        pinStack_->tool1 = 3;
        Pstk_SetNonPlated(pinStack_);
        npth_ = Pstk_GetByIndex(table, 2);
        Pstk_SetName(npth_, "NPTH");
        npth_->tool1 = 1;
        Pstk_SetNonPlated(npth_);
        pth_ = Pstk_GetByIndex(table, 3);
        Pstk_SetName(pth_, "PTH");
        pth_->tool1 = 1;
        Pstk_SetUsed(pth_, 1);
    }
    void TearDown() override
    {
        Undo_ResetJournals(w_);
        freeSelections();
        NcToolsTest::TearDown();
        Undo_ClearKinds();
    }
    void buildDesign(bool nets)
    {
        DesignData* d = Dsn_Of(w_);
        PartDef* part = Part_Add(d->partLibs[0], "HOLE");
        Pin_Create(w_, Part_Pins(part), pinStack_, 0, 0, kPinPadstack, -1, 0, "1");
        comp_ = Comp_Create(w_, Comp_DesignList(w_), part, kPinX, 0, 0.0, 0, Part_Pins(part), Part_Graphic(part));
        Pstk_AddVia(w_, Via_DesignList(w_), kFreeViaX, 0, npth_, nullptr);
        Net* gnd = nets ? Net_Create(w_, &d->nets, "GND") : nullptr;
        Pstk_AddVia(w_, gnd ? gnd->vias : Via_DesignList(w_), kPlatedViaX, 0, pth_, gnd);
        Undo_ResetJournals(w_);
    }
    // A hit of tool 1 on a drill path of its own, selected.
    void selectHit(int32_t type, int32_t x)
    {
        NcElement* e = Nc_NewElement(type, 1, 0);
        Nc_AddPoint(e, kNcHit, x, 0);
        Nc_AppendElement(layer_, e);
        SelList_Append(Sel_CurrentList(w_), SelList_NewItem(kSelNcPoint, layer_, e, Nc_GetElementFirstPoint(e), nullptr));
    }
    // The hits that reached the new tool's drill path of the type, by x.
    std::string movedHits(int32_t type) const
    {
        std::string s;
        for (const NcElement* e = Nc_FirstElement(layer_->ncElements); e; e = e->next)
            if (e->type == type && e->tool == kNewTool)
                for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
                    s += std::to_string(p->x) + " ";
        return s;
    }
    const Pin* pin() const { return Comp_GetPins(comp_)->first; }
    // "x:padstack" per via, free ones first.
    std::string vias() const
    {
        std::string s;
        const DesignData* d = Dsn_Of(w_);
        for (const Via* v = Via_First(d->freeVias); v; v = v->next)
            s += std::to_string(v->x) + ":" + Pstk_GetName(v->padstack) + " ";
        for (const Net* n = d->nets.head; n; n = n->next)
            for (const Via* v = Via_First(n->vias); v; v = v->next)
                s += std::to_string(v->x) + ":" + Pstk_GetName(v->padstack) + " ";
        return s;
    }
    // The hits, the pin's padstack, the vias and the table's first records.
    std::string dump() const
    {
        std::string s = "plated[" + movedHits(kNcPlatedDrill) + "] unplated[" + movedHits(kNcUnplatedDrill) +
                        "] pin " + std::to_string(pin()->padstack->index) + " vias " + vias() + "table";
        for (int32_t i = 0; i < 5; ++i) {
            const Padstack* p = Pstk_GetByIndex(Pstk_Table(w_), i);
            s += std::string(" ") + Pstk_GetName(p) + "/" + std::to_string(p->used) + "/" +
                 std::to_string(Pstk_IsPlated(p));
        }
        return s;
    }

    Padstack* pinStack_ = nullptr;
    Padstack* npth_ = nullptr;
    Padstack* pth_ = nullptr;
    PlacedComp* comp_ = nullptr;
};

struct HitRow {
    const char* fault;
    int32_t x;
    int32_t fromType;
    int32_t plated; // the operation's argument
    bool nets;
    int answer; // queued for the question; 0 none
    bool moved;
    const char* asked; // a piece of the one question's text; "" none asked
    bool pinPlated;
    const char* viasAfter;
};

const HitRow kRows[] = {
    {"an unplated hit on a pin made plated plates the pin's padstack", kPinX, kNcUnplatedDrill, 1, true, 0, true, "",
     true, "20000000:NPTH 30000000:PTH "},
    {"a plated hit on a pin made unplated asks; OK moves it", kPinX, kNcPlatedDrill, 0, true, kIdOk, true,
     "pin of a component", false, "20000000:NPTH 30000000:PTH "},
    {"Cancel leaves the hit on the pin", kPinX, kNcPlatedDrill, 0, true, kIdCancel, false, "pin of a component", false,
     "20000000:NPTH 30000000:PTH "},
    {"the pin's question is asked without nets too", kPinX, kNcPlatedDrill, 0, false, kIdCancel, false,
     "pin of a component", false, "20000000:NPTH 30000000:PTH "},
    {"an unplated hit on a via made plated gives the via the plated twin", kFreeViaX, kNcUnplatedDrill, 1, true, 0,
     true, "", false, "20000000:PTH 30000000:PTH "},
    {"a plated hit on a via made unplated asks; OK deletes the via", kPlatedViaX, kNcPlatedDrill, 0, true, kIdOk,
     true, "deletes the via", false, "20000000:NPTH "},
    {"Cancel keeps the via and the hit", kPlatedViaX, kNcPlatedDrill, 0, true, kIdCancel, false, "deletes the via",
     false, "20000000:NPTH 30000000:PTH "},
    {"without nets the via goes without a question", kPlatedViaX, kNcPlatedDrill, 0, false, 0, true, "", false,
     "20000000:NPTH "},
    {"a via 2 mils off the hit is under it", kPlatedViaX + 25400, kNcPlatedDrill, 0, false, 0, true, "", false,
     "20000000:NPTH "},
    {"a via farther off is not", kPlatedViaX + 25401, kNcPlatedDrill, 0, false, 0, true, "", false,
     "20000000:NPTH 30000000:PTH "},
    {"a plated hit on nothing asks when the design has nets", kNothingX, kNcUnplatedDrill, 1, true, kIdCancel, false,
     "No pin or via", false, "20000000:NPTH 30000000:PTH "},
    {"OK to that moves it", kNothingX, kNcUnplatedDrill, 1, true, kIdOk, true, "No pin or via", false,
     "20000000:NPTH 30000000:PTH "},
    {"without nets it moves without a question", kNothingX, kNcUnplatedDrill, 1, false, 0, true, "", false,
     "20000000:NPTH 30000000:PTH "},
    {"an unplated hit on nothing moves without a question", kNothingX, kNcPlatedDrill, 0, true, 0, true, "", false,
     "20000000:NPTH 30000000:PTH "},
    {"a hit that keeps its plating is not examined", kPinX, kNcUnplatedDrill, 0, true, 0, true, "", false,
     "20000000:NPTH 30000000:PTH "},
    // The pin's extents are the 30-mil square round it; the search box reaches 2 mils beyond.
    {"a pin 32 mils off the hit is under it", kPinX + 381000 + 25400, kNcUnplatedDrill, 1, false, 0, true, "", true,
     "20000000:NPTH 30000000:PTH "},
    {"a pin farther off is not", kPinX + 381000 + 25401, kNcUnplatedDrill, 1, false, 0, true, "", false,
     "20000000:NPTH 30000000:PTH "},
};

class DrillHitRows : public DrillHitChangeTest, public testing::WithParamInterface<HitRow> {};

TEST_P(DrillHitRows, WhatLiesUnderTheHitDecides)
{
    const HitRow& r = GetParam();
    buildDesign(r.nets);
    selectHit(r.fromType, r.x);
    if (r.answer)
        UiResponder_AnswerBox("Change Drill Hit", r.answer);
    EXPECT_EQ(Cmd_RunOp(w_, 10773, kNewTool, r.plated, 0, 0, 0, nullptr), 1);
    const int32_t type = r.plated ? kNcPlatedDrill : kNcUnplatedDrill;
    EXPECT_EQ(movedHits(type), r.moved ? std::to_string(r.x) + " " : std::string()) << r.fault;
    const auto& boxes = UiResponder_Boxes();
    if (*r.asked) {
        ASSERT_EQ(boxes.size(), 1u) << r.fault;
        EXPECT_NE(boxes[0].find(r.asked), std::string::npos) << r.fault << ": " << boxes[0];
    } else {
        EXPECT_TRUE(boxes.empty()) << r.fault << ": " << (boxes.empty() ? "" : boxes[0]);
    }
    EXPECT_EQ(Pstk_IsPlated(pin()->padstack) == 1, r.pinPlated) << r.fault;
    EXPECT_EQ(vias(), r.viasAfter) << r.fault;
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w_))) << r.fault;
}

INSTANTIATE_TEST_SUITE_P(Rows, DrillHitRows, testing::ValuesIn(kRows));

// The pin's plated padstack is a copy registered in a free record, named and marked used; the pin
// and the record come back on undo.
TEST_F(DrillHitChangeTest, APlatedPinTakesARegisteredCopyThatUndoes)
{
    buildDesign(true);
    selectHit(kNcUnplatedDrill, kPinX);
    Undo_ExpectRoundTrip(w_, [&] { return dump(); }, [&] {
        EXPECT_EQ(Cmd_RunOp(w_, 10773, kNewTool, 1, 0, 0, 0, nullptr), 1);
    });
    selectHit(kNcUnplatedDrill, kPinX);
    Cmd_RunOp(w_, 10773, kNewTool, 1, 0, 0, 0, nullptr);
    const Padstack* copy = pin()->padstack;
    ASSERT_NE(copy, pinStack_);
    EXPECT_EQ(copy->index, 0) << "the first free record";
    EXPECT_TRUE(Pstk_IsPlated(copy));
    EXPECT_TRUE(Pstk_IsUsed(copy));
    EXPECT_EQ(copy->tool1, 3) << "otherwise equal";
    EXPECT_STRNE(Pstk_GetName(copy), "MOUNT") << "named afresh";
    EXPECT_TRUE(Pstk_IsNonPlated(pinStack_)) << "the table's record itself stays unplated";
}

// Several hits on vias made unplated ask once; OK deletes every via, and undo brings them back.
TEST_F(DrillHitChangeTest, HitsOnViasAskOnceAndTheDeletedViasUndo)
{
    buildDesign(true);
    Net* gnd = Dsn_Of(w_)->nets.head;
    Pstk_AddVia(w_, gnd->vias, kNothingX, 0, pth_, gnd);
    Undo_ResetJournals(w_);
    selectHit(kNcPlatedDrill, kPlatedViaX);
    selectHit(kNcPlatedDrill, kNothingX);
    UiResponder_AnswerBox("Change Drill Hit", kIdOk);
    Undo_ExpectRoundTrip(w_, [&] { return dump(); }, [&] {
        EXPECT_EQ(Cmd_RunOp(w_, 10773, kNewTool, 0, 0, 0, 0, nullptr), 1);
    });
    EXPECT_EQ(UiResponder_Boxes().size(), 1u) << "the answer serves both hits";
}

// A pad 2 mm wide (1,000,000 either way of its centre).
class WidePad : public Aperture {
public:
    int GetType() const override { return kApTypeCustom; }
    int GetBaseShape() const override { return 1; }
    int32_t GetSizeX() const override { return 2000000; }
    int32_t GetSizeY() const override { return 2000000; }
    Box GetExtents() const override { return Box{-1000000, 1000000, 1000000, -1000000}; }
};

// A pin covers the hit with its padstack's pads, also with their copper layer hidden (the NC
// editor shows the NC layers): a hit beyond the 30-mil square but on the pad is on the pin.
TEST_F(DrillHitChangeTest, APinsPadOnAHiddenLayerCoversTheHit)
{
    static WidePad pad;
    Model_Services().getAperture = [](Workspace*, int32_t index) -> Aperture* { return index == 7 ? &pad : nullptr; };
    Layer* copper = Layer_GetOrCreate(w_->layers, 1);
    copper->state = kLayerHidden;
    Pstk_SetPad(pinStack_, copper, 7);
    buildDesign(false);
    selectHit(kNcUnplatedDrill, kPinX + 900000);
    EXPECT_EQ(Cmd_RunOp(w_, 10773, kNewTool, 1, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(Pstk_IsPlated(pin()->padstack), 1);
}

// The Drill Hit command: a click selects the hit, and OK in its dialog issues the operation a
// macro writes as "nc_change_drill_hit@ 1,1" (tools listed: 1, then 4 of either type).
TEST_F(DrillHitChangeTest, DialogOkIssuesTheOperationTheMacroWrites)
{
    layer_->state = kLayerShown;
    NcElement* e = Nc_NewElement(kNcUnplatedDrill, kNewTool, 0);
    Nc_AddPoint(e, kNcHit, 0, 0);
    Nc_AppendElement(layer_, e);
    const int answer = UiResponder_AnswerDialog("NC_DRILL_PATH_PROP_DLG");
    UiResponder_Send(answer, 1001, kCbSetCurSel, 0, 0);
    UiResponder_SetCheck(answer, 1025, 0);
    UiResponder_SetCheck(answer, 1024, 1);
    UiResponder_Press(answer, 1021);
    w_->interactive = 1;
    Cmd_Start(w_, 1204);
    Cmd_SendEvent(w_, 0, 0, kCmdEventPoint);
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    EXPECT_EQ(opsNumbered(10773), std::vector<std::string>{"10773 1 1 0 0 0"});
    const NcElement* plated = Nc_FirstElement(layer_->ncElements)->next;
    ASSERT_NE(plated, nullptr);
    EXPECT_EQ(plated->type, kNcPlatedDrill);
    EXPECT_EQ(plated->tool, 1);
    EXPECT_EQ(Nc_CountPoints(plated), 1);
    EXPECT_EQ(Nc_CountPoints(e), 0) << "the hit left its path";
}

} // namespace
