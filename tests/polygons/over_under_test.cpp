// Over/Under Size over a layer of its own: draws and flashes copied to the target layer with
// grown or shrunk apertures, thermals on draws replaced by round apertures, plain polygons offset
// by half the amount, percent mode scaling apertures and leaving polygons alone, objects outside
// the window untouched, and the warning of a reduction below a mil shown once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "apertures/ap_module.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/design_test_fixture.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/sel_item.h"
#include "model/pin.h"
#include "model/comp.h"
#include "model/padstack.h"
#include "model/via.h"
#include "model/workspace.h"
#include "apertures/ap_services.h"
#include "dialogs/dlg_meter.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "model/vertex.h"
#include "platform/ui/ui_msgbox.h"
#include "polyengine/poly_build.h"
#include "polyengine/poly_items.h"
#include "polygons/log_files.h"
#include "polygons/over_under.h"
#include "model/item_ops.h"
#include "model/poly_params.h"
#include "polygons/poly_fill.h"
#include "core/ws_blocks.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_command.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int32_t kOvMil = 12700;

class OverUnderTest : public DesignTest {
protected:
    void SetUp() override
    {
        Ap_RegisterModule();
        PolyEng_RegisterApertureServices();
        DesignTest::SetUp();
        Dcode_RegisterUndoKinds();
        Ui_SetMessageBoxBackend([](UiWindow*, const char*, const char*, uint32_t type) {
            ++g_boxes;
            return Ui_MessageBoxDefaultAnswer(type);
        });
        g_boxes = 0;
        from_ = Layer_AppendNew(Layer_CurrentList(w_));
        to_ = Layer_AppendNew(Layer_CurrentList(w_));
        pen_ = Dcode_Define(Dcode_TableOf(w_), 1, 10 * kOvMil, 0, 0, nullptr, nullptr);
        rect_ = Dcode_Define(Dcode_TableOf(w_), 3, 10 * kOvMil, 30 * kOvMil, 0, nullptr, nullptr);
        ASSERT_GE(pen_, 0);
        ASSERT_GE(rect_, 0);
    }
    void TearDown() override
    {
        Ui_SetMessageBoxBackend(nullptr);
        SelList_ReleasePool(); // the picks' items kept for reuse
        DesignTest::TearDown();
    }
    Item* line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t ap)
    {
        SList* v = Node_NewList();
        Vtx_Append(v, x0, y0, 0);
        Vtx_Append(v, x1, y1, 0);
        const DrawAttr a{from_, ap, 0, -1};
        return Item_CreateLine(w_, Dsn_Items(w_), v, &a, nullptr, 1);
    }
    Item* square(int32_t x0, int32_t y0, int32_t side)
    {
        SList* r = Node_NewList();
        for (GeomPoint p : {GeomPoint{x0, y0}, GeomPoint{x0, y0 + side}, GeomPoint{x0 + side, y0 + side},
                            GeomPoint{x0 + side, y0}, GeomPoint{x0, y0}})
            Vtx_Append(r, p.x, p.y, 0);
        const DrawAttr a{from_, -1, kFillFilled, 0};
        return Item_CreatePolygon(w_, Dsn_Items(w_), r, &a, 0, kPolyPlain, nullptr, 1);
    }
    std::vector<const Item*> on(const Layer* l) const
    {
        std::vector<const Item*> out;
        for (const Item* it = Item_First(Dsn_Items(w_)); it; it = it->next)
            if (Item_GetLayer(it) == l)
                out.push_back(it);
        return out;
    }
    std::vector<const NetNode*> flashesOn(const Layer* l) const
    {
        std::vector<const NetNode*> out;
        for (const NetNode* n = Node_First(Dsn_Of(w_)->freeNodes); n; n = Node_Next(n))
            if (n->layer == l)
                out.push_back(n);
        return out;
    }
    const Aperture* ap(int32_t index) const { return Dcode_GetAperture(Dcode_TableOf(w_), index); }
    Box everything() const { return Box{-1000 * kOvMil, 1000 * kOvMil, 1000 * kOvMil, -1000 * kOvMil}; }

    static inline int g_boxes = 0;
    Layer* from_ = nullptr;
    Layer* to_ = nullptr;
    int32_t pen_ = -1;
    int32_t rect_ = -1;
};

TEST_F(OverUnderTest, DrawsAndFlashesGetGrownApertures)
{
    line(0, 0, 100 * kOvMil, 0, pen_);
    Node_Create(w_, Dsn_Of(w_)->freeNodes, 50 * kOvMil, 50 * kOvMil, from_, rect_, nullptr, 1);
    OvUn_SetAmount(w_, from_->number, to_->number, 5 * kOvMil, 0);
    EXPECT_EQ(OvUn_Execute(w_, everything()), 2);
    ASSERT_EQ(on(to_).size(), 1u);
    EXPECT_EQ(ApBase_GetSizeX(ap(on(to_)[0]->aperture)), 15 * kOvMil);
    ASSERT_EQ(flashesOn(to_).size(), 1u);
    EXPECT_EQ(ApBase_GetSizeX(ap(flashesOn(to_)[0]->aperture)), 15 * kOvMil);
    EXPECT_EQ(ApBase_GetSizeY(ap(flashesOn(to_)[0]->aperture)), 35 * kOvMil);
    EXPECT_EQ(on(from_).size(), 1u) << "the source stays";
}

// Reducing a 10 by 30 mil rectangle by 10 mils leaves it under a mil: warned once, not per object.
TEST_F(OverUnderTest, ReductionBelowAMilWarnsOnce)
{
    for (int i = 0; i < 3; ++i)
        Node_Create(w_, Dsn_Of(w_)->freeNodes, i * 100 * kOvMil, 0, from_, rect_, nullptr, 1);
    OvUn_SetAmount(w_, from_->number, to_->number, 10 * kOvMil, 1);
    OvUn_Execute(w_, everything());
    EXPECT_EQ(g_boxes, 1);
}

// A plain polygon is offset by half the amount; percent mode leaves it out.
TEST_F(OverUnderTest, PlainPolygonOffsetByHalfTheAmount)
{
    square(0, 0, 100 * kOvMil);
    OvUn_SetAmount(w_, from_->number, to_->number, 10 * kOvMil, 0);
    EXPECT_EQ(OvUn_Execute(w_, everything()), 1);
    ASSERT_EQ(on(to_).size(), 1u);
    const double grown = 110.0 * 110 - (4 - M_PI) * 5 * 5; // 5 mils out with round corners
    EXPECT_NEAR(PolyEng_NetArea(on(to_)[0]) * 1e6 / (double(kOvMil) * kOvMil), grown, 2.0);
    OvUn_SetPercent(w_, from_->number, to_->number, 150);
    EXPECT_EQ(OvUn_Execute(w_, everything()), 0);
}

// Percent mode scales the aperture's sizes.
TEST_F(OverUnderTest, PercentScalesApertures)
{
    line(0, 0, 100 * kOvMil, 0, pen_);
    OvUn_SetPercent(w_, from_->number, to_->number, 150);
    EXPECT_EQ(OvUn_Execute(w_, everything()), 1);
    ASSERT_EQ(on(to_).size(), 1u);
    EXPECT_EQ(ApBase_GetSizeX(ap(on(to_)[0]->aperture)), 15 * kOvMil);
}

// Only what lies wholly inside the window is sized.
TEST_F(OverUnderTest, OnlyTheWindow)
{
    line(0, 0, 100 * kOvMil, 0, pen_);
    line(0, 500 * kOvMil, 100 * kOvMil, 500 * kOvMil, pen_);
    OvUn_SetAmount(w_, from_->number, to_->number, 5 * kOvMil, 0);
    EXPECT_EQ(OvUn_Execute(w_, Box{-50 * kOvMil, 50 * kOvMil, 150 * kOvMil, -50 * kOvMil}), 1);
}

// A hatched polygon: the copy's own aperture, fill lines, border and row D-codes are sized and its
// fill targets the target layer; the source keeps its fill.
TEST_F(OverUnderTest, FilledPolygonKeepsItsFillWithSizedApertures)
{
    SList temp{};
    SList* r = Node_NewList();
    for (GeomPoint p : {GeomPoint{0, 0}, GeomPoint{0, 100 * kOvMil}, GeomPoint{100 * kOvMil, 100 * kOvMil},
                        GeomPoint{100 * kOvMil, 0}, GeomPoint{0, 0}})
        Vtx_Append(r, p.x, p.y, 0);
    const DrawAttr a{from_, pen_, kFillFilled, -1};
    ASSERT_NE(Item_AddPolygon(&temp, r, &a, 1, kPolyPlain), nullptr);
    PolyFillParams b{};
    PolyParams_InitFillParams(&b, kPolyMethodVector, 1);
    b.word[kPwPattern] = kPolyPatternHatched;
    b.word[kPwLayer] = from_->number;
    b.word[kPwBorderDcode] = ApBase_DcodeIndexToNumber(pen_);
    for (int row = 0; row < 3; ++row)
        b.word[kPwRowDcode + row] = row == 0 ? ApBase_DcodeIndexToNumber(pen_) : 0;
    b.word[kPwRowStep] = 20 * kOvMil;
    ASSERT_EQ(PolyFill_ApplyToList(w_, &temp, b), 0);
    Item_SpliceListAuto(w_, &temp, Dsn_Items(w_), Dsn_Items(w_));
    OvUn_SetAmount(w_, from_->number, to_->number, 5 * kOvMil, 0);
    EXPECT_EQ(OvUn_Execute(w_, everything()), 1);
    ASSERT_EQ(on(to_).size(), 1u);
    const Item* copy = on(to_)[0];
    EXPECT_EQ(ApBase_GetSizeX(ap(copy->aperture)), 15 * kOvMil);
    ASSERT_NE(copy->poly.params, nullptr);
    const int32_t sized = ApBase_DcodeIndexToNumber(copy->aperture);
    EXPECT_EQ(copy->poly.params->word[kPwBorderDcode], sized);
    EXPECT_EQ(copy->poly.params->word[kPwRowDcode], sized);
    EXPECT_EQ(copy->poly.params->word[kPwRowDcode + 1], 0) << "an unset row stays unset";
    EXPECT_EQ(copy->poly.params->word[kPwLayer], to_->number);
    int lines = 0;
    for (const Item* l = Item_First(copy->poly.fills); l; l = l->next, ++lines)
        EXPECT_EQ(ApBase_GetSizeX(ap(l->aperture)), 15 * kOvMil);
    EXPECT_GT(lines, 0);
    for (const Item* l = Item_First(on(from_)[0]->poly.fills); l; l = l->next)
        EXPECT_EQ(l->aperture, pen_) << "the source keeps its fill";
}

// SMT Only: rectangle-like flashes only, no draws; with draws picked again, only the draws of a
// rectangle-like aperture.
TEST_F(OverUnderTest, SmtOnlyTakesRectangleLikeFlashesAndNoDraws)
{
    line(0, 0, 100 * kOvMil, 0, pen_);
    line(0, 50 * kOvMil, 100 * kOvMil, 50 * kOvMil, rect_);
    Node_Create(w_, Dsn_Of(w_)->freeNodes, 50 * kOvMil, 100 * kOvMil, from_, rect_, nullptr, 1);
    Node_Create(w_, Dsn_Of(w_)->freeNodes, 50 * kOvMil, 200 * kOvMil, from_, pen_, nullptr, 1);
    OvUn_SetAmount(w_, from_->number, to_->number, 5 * kOvMil, 0);
    OvUn_Params(w_)->smtOnly = 1;
    ASSERT_NE(w_->view, nullptr);
    w_->view->optionMasks[0] &= ~0x004; // as set_SMTOnly@ leaves it
    EXPECT_EQ(OvUn_Execute(w_, everything()), 1);
    EXPECT_EQ(flashesOn(to_).size(), 1u);
    EXPECT_TRUE(on(to_).empty());
    w_->view->optionMasks[0] |= 0x004; // "Drw" on again
    w_->view->optionMasks[0] &= ~0x008; // "Flsh" off
    EXPECT_EQ(OvUn_Execute(w_, everything()), 1);
    ASSERT_EQ(on(to_).size(), 1u);
    EXPECT_EQ(ApBase_GetSizeY(ap(on(to_)[0]->aperture)), 35 * kOvMil);
    EXPECT_EQ(flashesOn(to_).size(), 1u);
}

// The view's D-code filter text: only the draws and flashes of the D-codes it names are sized;
// an empty text takes every D-code.
TEST_F(OverUnderTest, OnlyTheDcodesOfTheFilterTextAreSized)
{
    line(0, 0, 100 * kOvMil, 0, pen_);
    line(0, 50 * kOvMil, 100 * kOvMil, 50 * kOvMil, rect_);
    Node_Create(w_, Dsn_Of(w_)->freeNodes, 50 * kOvMil, 100 * kOvMil, from_, rect_, nullptr, 1);
    Node_Create(w_, Dsn_Of(w_)->freeNodes, 50 * kOvMil, 200 * kOvMil, from_, pen_, nullptr, 1);
    static std::string text;
    text = std::to_string(ApBase_DcodeIndexToNumber(rect_));
    Log_Services().dcodeFilterText = [](Workspace*) { return text.c_str(); };
    OvUn_SetAmount(w_, from_->number, to_->number, 5 * kOvMil, 0);
    EXPECT_EQ(OvUn_Execute(w_, everything()), 2);
    ASSERT_EQ(on(to_).size(), 1u);
    EXPECT_EQ(ApBase_GetSizeY(ap(on(to_)[0]->aperture)), 35 * kOvMil) << "the rectangle's draw";
    ASSERT_EQ(flashesOn(to_).size(), 1u);
    EXPECT_EQ(ApBase_GetSizeY(ap(flashesOn(to_)[0]->aperture)), 35 * kOvMil) << "and its flash";
    text.clear();
    EXPECT_EQ(OvUn_Execute(w_, everything()), 4);
    Log_Services().dcodeFilterText = nullptr;
}

// The command as the shell sees it: its tool bar after the indent with the pick switches as the
// view holds them, the rubber band from the first corner, Back dropping the corner, the prompts,
// and at the end the editor's bar again.
struct BarCalls {
    double indent = -1;
    std::vector<int32_t> ids;
    std::vector<std::pair<int32_t, int>> checks;
    std::vector<std::string> rubber;
    std::vector<std::string> prompts;
    int restored = 0;
    int cleared = 0;
};
BarCalls g_bar;

TEST_F(OverUnderTest, CommandShowsItsToolBarRubberBandAndPrompts)
{
    g_bar = BarCalls{};
    LogServices& s = Log_Services();
    s.commandToolBar = [](Workspace*, double indent, const int32_t* ids, int count) {
        if (count <= 0) {
            ++g_bar.restored;
            return;
        }
        g_bar.indent = indent;
        g_bar.ids.assign(ids, ids + count);
    };
    s.checkToolBarBox = [](Workspace*, int32_t id, int on) { g_bar.checks.emplace_back(id, on); };
    s.rubberBox = [](Workspace*, const GeomPoint* a) {
        g_bar.rubber.push_back(a ? std::to_string(a->x) + "," + std::to_string(a->y) : "off");
    };
    s.showStatus = [](Workspace*, const char* text) { g_bar.prompts.push_back(text ? text : ""); };
    s.clearDcodeFilterText = [](Workspace*) { ++g_bar.cleared; };
    OvUn_Register();
    line(0, 0, 100 * kOvMil, 0, pen_);
    OvUn_SetAmount(w_, from_->number, to_->number, 5 * kOvMil, 0);
    w_->view->optionMasks[0] &= ~0xC;
    w_->interactive = 0;
    ASSERT_NE(Cmd_Start(w_, 618), 0);
    EXPECT_EQ(g_bar.cleared, 1) << "every D-code at the start";
    EXPECT_DOUBLE_EQ(g_bar.indent, 0.5833);
    EXPECT_EQ(g_bar.ids, (std::vector<int32_t>{1125, 1129, 1126, 1128, 1153}));
    EXPECT_EQ(w_->view->optionMasks[0] & 0xC, 0xC) << "draws and flashes are picked";
    const std::vector<std::pair<int32_t, int>> shown(g_bar.checks.end() - 3, g_bar.checks.end());
    EXPECT_EQ(shown, (std::vector<std::pair<int32_t, int>>{{1125, 1}, {1126, 1}, {1129, 0}}));
    ASSERT_FALSE(g_bar.prompts.empty());
    EXPECT_EQ(g_bar.prompts.back(), Msg_GetText(484, 3));

    Cmd_DeliverEvent(w_, -10 * kOvMil, -10 * kOvMil, kCmdEventPoint);
    EXPECT_EQ(g_bar.rubber.back(), std::to_string(-10 * kOvMil) + "," + std::to_string(-10 * kOvMil));
    EXPECT_EQ(g_bar.prompts.back(), Msg_GetText(484, 4));
    Cmd_DeliverEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(g_bar.rubber.back(), "off");
    EXPECT_EQ(g_bar.prompts.back(), Msg_GetText(484, 3)) << "the corner dropped, the command goes on";
    EXPECT_EQ(g_bar.restored, 0);

    Cmd_DeliverEvent(w_, -10 * kOvMil, -10 * kOvMil, kCmdEventPoint);
    Cmd_DeliverEvent(w_, 110 * kOvMil, 10 * kOvMil, kCmdEventPoint);
    EXPECT_EQ(on(to_).size(), 1u);
    EXPECT_EQ(g_bar.rubber.back(), "off");
    EXPECT_EQ(g_bar.restored, 1) << "the editor's bar again";
    EXPECT_EQ(w_->command->done, 1);

    ASSERT_NE(Cmd_Start(w_, 618), 0);
    Cmd_DeliverEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(g_bar.restored, 2) << "Back without a corner ends the command";
    EXPECT_EQ(w_->command->done, 1);

    g_bar.checks.clear();
    OvUn_SetSmtOnly(w_, 1);
    EXPECT_EQ(g_bar.checks, (std::vector<std::pair<int32_t, int>>{{1129, 1}, {1125, 0}}));
    EXPECT_EQ(w_->view->optionMasks[0] & 0x4, 0);
    s.resetAll();
}

// A missing layer number sizes nothing.
TEST_F(OverUnderTest, MissingLayer)
{
    OvUn_SetAmount(w_, -1, to_->number, 5 * kOvMil, 0);
    EXPECT_EQ(OvUn_Execute(w_, everything()), -1);
}

// The pick filter by the view's switches and SMT Only: the layer objects follow "Drw", the pads
// "Flsh"; polygon kind 5, reference designators, device names and component pads are always on;
// SMT Only leaves out vias, net vias and net pads.
struct OvUnFilterRow {
    int32_t pickBits; // draws 0x004, flashes 0x008
    int32_t smtOnly;
    int kind;
    int on;
};

TEST_F(OverUnderTest, PickFilterKindsFollowTheSwitches)
{
    static const OvUnFilterRow rows[] = {
        {0x00c, 0, 1, 1},  {0x00c, 0, 11, 1}, {0x00c, 0, 12, 1}, {0x00c, 0, 13, 1}, {0x00c, 0, 14, 1},
        {0x00c, 0, 33, 1}, {0x00c, 0, 34, 1}, {0x00c, 0, 5, 1},  {0x00c, 0, 27, 1}, {0x00c, 0, 28, 1},
        {0x00c, 0, 30, 1}, {0x00c, 0, 22, 0}, {0x00c, 0, 45, 0},
        // no draws: the layer objects off, 5, 27 and 28 with them, the pads and 30 on
        {0x008, 0, 1, 0},  {0x008, 0, 5, 0},  {0x008, 0, 27, 0}, {0x008, 0, 12, 1}, {0x008, 0, 30, 1},
        // no flashes: the pads off, the component pads still on
        {0x004, 0, 12, 0}, {0x004, 0, 23, 0}, {0x004, 0, 1, 1},  {0x004, 0, 30, 1},
        // SMT Only
        {0x00c, 1, 13, 0}, {0x00c, 1, 14, 0}, {0x00c, 1, 33, 0}, {0x00c, 1, 34, 0}, {0x00c, 1, 12, 1},
        {0x00c, 1, 30, 1}, {0x00c, 1, 1, 1},
    };
    WsView* view = w_->view;
    ASSERT_NE(view, nullptr);
    for (const OvUnFilterRow& r : rows) {
        view->optionMasks[0] = r.pickBits;
        OvUn_Params(w_)->smtOnly = r.smtOnly;
        PickFilter* f = Filt_New(w_);
        ASSERT_EQ(OvUn_SetupFilter(w_, f, from_->number), 1);
        EXPECT_EQ(Filt_GetKind(w_, f, r.kind), r.on)
            << "bits " << r.pickBits << " smt " << r.smtOnly << " kind " << r.kind;
        EXPECT_EQ(Filt_FirstDrawLayer(f), from_);
        EXPECT_EQ(Filt_NextDrawLayer(f, from_), nullptr) << "the template layer alone";
        Filt_Free(w_, f);
    }
}

// SMT Only: D-codes that are not rectangle-like are switched off; through-hole pins (a padstack
// of their own) are refused by the acceptance test, single-pad pins and other objects pass.
TEST_F(OverUnderTest, SmtOnlyKeepsRectangleLikeDcodesAndSinglePadPins)
{
    const int32_t round = pen_;
    const int32_t rect = rect_;
    Pin single{};
    single.kind = 1;
    Pin drilled{};
    drilled.kind = 2;
    struct Row {
        int32_t smtOnly;
        int32_t roundOn, rectOn, singleOn, drilledOn;
    } rows[] = {{0, 1, 1, 1, 1}, {1, 0, 1, 1, 0}};
    for (const Row& r : rows) {
        OvUn_Params(w_)->smtOnly = r.smtOnly;
        PickFilter* f = Filt_New(w_);
        ASSERT_EQ(OvUn_SetupFilter(w_, f, from_->number), 1);
        EXPECT_EQ(f->dcodes[round], r.roundOn) << "smt " << r.smtOnly;
        EXPECT_EQ(f->dcodes[rect], r.rectOn) << "smt " << r.smtOnly;
        SelItem a{kSelPin, {nullptr, &single, nullptr, nullptr}, nullptr, 0};
        SelItem b{kSelPin, {nullptr, &drilled, nullptr, nullptr}, nullptr, 0};
        SelItem node{kSelNode, {nullptr, nullptr, nullptr, nullptr}, nullptr, 0};
        EXPECT_EQ(Filt_RunCallback(w_, f, &a), r.singleOn);
        EXPECT_EQ(Filt_RunCallback(w_, f, &b), r.drilledOn);
        EXPECT_EQ(Filt_RunCallback(w_, f, &node), 1);
        Filt_Free(w_, f);
    }
}

// The tool bar's D-code list is refilled after every run, with copies made or none; the picks are
// no longer selected nor highlighted afterwards, so a second run picks the same objects again.
TEST_F(OverUnderTest, DcodeListRefreshedAndPicksLetGo)
{
    static int refreshed;
    refreshed = 0;
    Ap_Services().refreshDcodeList = [](Workspace*) { ++refreshed; };
    line(0, 0, 100 * kOvMil, 0, pen_);
    OvUn_SetAmount(w_, from_->number, to_->number, 5 * kOvMil, 0);
    EXPECT_EQ(OvUn_Execute(w_, Box{500 * kOvMil, 600 * kOvMil, 600 * kOvMil, 500 * kOvMil}), 0);
    EXPECT_EQ(refreshed, 1) << "nothing picked";
    EXPECT_EQ(OvUn_Execute(w_, everything()), 1);
    EXPECT_EQ(refreshed, 2);
    EXPECT_EQ(OvUn_Execute(w_, everything()), 1) << "the source picked again";
    EXPECT_FALSE(Meter_IsOpen());
    Ap_Services().refreshDcodeList = nullptr;
}

// Vias and component pins: each sized once at its place from the pad its padstack has on the
// template layer; a pin of its own padstack is left out under SMT Only, a via always is.
TEST_F(OverUnderTest, ViasAndPinsSizedFromTheirTemplatePads)
{
    Padstack* p = Pstk_FindFreeSlot(w_->padstacksA);
    ASSERT_NE(p, nullptr);
    Pstk_SetPad(p, from_, rect_);
    Pstk_SetUsed(p, 1);
    ASSERT_NE(Pstk_AddVia(w_, Dsn_Of(w_)->freeVias, 100 * kOvMil, 0, p, nullptr), nullptr);
    PlacedComp* c = Comp_Create(w_, Comp_DesignList(w_), nullptr, 0, 0, 0.0, 0, nullptr, nullptr);
    ASSERT_NE(Pin_Create(w_, c->pins, p, 200 * kOvMil, 0, kPinPadstack, -1, 0, "1"), nullptr);
    OvUn_SetAmount(w_, from_->number, to_->number, 5 * kOvMil, 0);
    struct Row {
        int32_t smtOnly;
        std::vector<int32_t> xs; // where copies were made, in mils
    } rows[] = {{0, {100, 200}}, {1, {}}};
    for (const Row& r : rows) {
        OvUn_Params(w_)->smtOnly = r.smtOnly;
        const size_t before = flashesOn(to_).size();
        OvUn_Execute(w_, everything());
        std::vector<int32_t> xs;
        for (size_t i = before; i < flashesOn(to_).size(); ++i) {
            const NetNode* n = flashesOn(to_)[i];
            xs.push_back(n->x / kOvMil);
            EXPECT_EQ(ApBase_GetSizeY(ap(n->aperture)), 35 * kOvMil);
        }
        std::sort(xs.begin(), xs.end());
        EXPECT_EQ(xs, r.xs) << "smt " << r.smtOnly;
    }
}

// A mirrored component's pin: the pad of the layer whose other side is the template layer,
// sized once however the pin was picked.
TEST_F(OverUnderTest, MirroredPinSizedOnceFromThePairedLayersPad)
{
    Layer* back = Layer_AppendNew(Layer_CurrentList(w_));
    Layer_SetPairedLayer(from_, back);
    Layer_SetPairedLayer(back, from_);
    Padstack* p = Pstk_FindFreeSlot(w_->padstacksA);
    ASSERT_NE(p, nullptr);
    Pstk_SetPad(p, back, rect_);
    Pstk_SetUsed(p, 1);
    PlacedComp* c = Comp_Create(w_, Comp_DesignList(w_), nullptr, 0, 0, 0.0, 2, nullptr, nullptr);
    ASSERT_NE(Pin_Create(w_, c->pins, p, 30 * kOvMil, 40 * kOvMil, kPinPadstack, -1, 0, "1"), nullptr);
    OvUn_SetAmount(w_, from_->number, to_->number, 5 * kOvMil, 0);
    OvUn_Execute(w_, everything());
    ASSERT_EQ(flashesOn(to_).size(), 1u);
    EXPECT_EQ(ApBase_GetSizeY(ap(flashesOn(to_)[0]->aperture)), 35 * kOvMil);
}

} // namespace
