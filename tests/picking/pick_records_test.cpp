// Picking the records outside the design's layers: markers, test points, fixture probes and tool
// pins, pins and pads of placed parts, NC elements and points, step images, symbol instances and
// the edited symbol's drills, and the item and pad lists of the part, aperture, panel and symbol
// editors.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dispatch/cmd_services.h"
#include "picking/pick.h"
#include "picking/pick_test_util.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/fixture_rec.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/marker_point.h"
#include "model/pin.h"
#include "model/test_point.h"
#include "model/vertex.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"
#include "support/panel_fixture.h"
#include "support/test_paths.h"

namespace {

using V = std::vector<std::string>;

SList* path(std::initializer_list<GeomPoint> points)
{
    SList* list = Node_NewList();
    for (const GeomPoint& p : points)
        Vtx_Append(list, p.x, p.y, 0);
    return list;
}

class PickRecordsTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision);
        PanelFixture_Build(&p_);
        w_ = p_.w;
        d_ = &p_.d;
        f_ = Filt_New(w_);
        ASSERT_NE(f_, nullptr);
        Filt_SetAllLayers(w_, f_, 0);
        for (Layer* l : {d_->top, d_->inner, d_->bottom, d_->nc}) {
            Filt_SetDrawLayer(f_, l, 1);
            Filt_SetFlashLayer(f_, l, 1);
        }
        // No segment or vertex kinds: a pick on a line takes the line.
        for (int k : {15, 16, 18, 19, 20, 21})
            Filt_SetKind(w_, f_, k, 0);
        Svc_ForgetReports();
    }
    void TearDown() override
    {
        w_->editorMode = kEditorCam;
        w_->markers[kEditorCam] = WsMarkerList{};
        if (savedTop_ || savedBottom_) {
            w_->design->topFixture = savedTop_;
            w_->design->bottomFixture = savedBottom_;
        }
        Filt_Free(w_, f_);
        PanelFixture_Destroy(&p_);
        SelList_ReleasePool();
        Msg_CloseCatalog();
    }
    void only(std::initializer_list<int> kinds)
    {
        PickTest_Only(w_, f_, kinds);
        Filt_ResetIterator(w_, f_);
    }
    void addMarker(MarkerPoint* m)
    {
        WsMarkerList& list = w_->markers[kEditorCam];
        if (list.tail)
            static_cast<MarkerPoint*>(list.tail)->next = m;
        else
            list.head = m;
        list.tail = m;
    }
    void name(const void* p, const char* n) { names_.emplace_back(p, n); }
    // "selection kind:record"; the record is the word that names the thing picked.
    std::string nameOf(const SelItem* i) const
    {
        if (!i)
            return "none";
        int w = 1;
        switch (i->kind) {
        case kSelPin:
        case kSelNet:
        case kSelRefdes:
        case kSelDevname:
        case kSelCompGraphic:
        case kSelCompNode:
        case kSelNode:
        case kSelComponent:
        case kSelMarker:
        case kSelTestPoint:
        case kSelProbe:
        case kSelToolPin:
        case kSelGridPoint:
            w = 0;
            break;
        case kSelNcPoint:
            w = 2;
            break;
        default:
            break;
        }
        std::string s = std::to_string(i->kind) + ":";
        for (auto& [p, n] : names_)
            if (p == i->data[w])
                return s + n;
        return s + "?";
    }
    PickNameFn namer() const
    {
        return [this](const SelItem* i) { return nameOf(i); };
    }
    V finds(int32_t x, int32_t y, int32_t range, int count) { return PickTest_Finds(w_, f_, x, y, range, count, namer()); }
    V rowFinds(PickFindFn find, int32_t x, int32_t y, int32_t range, int count)
    {
        return PickTest_RowFinds(w_, f_, find, x, y, range, count, namer());
    }
    V window(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int crossing, int outside = 0)
    {
        SelList* list = Pick_CollectInWindowEx(w_, x1, y1, x2, y2, crossing, outside, f_);
        V out = PickTest_Names(list, namer());
        SelList_FreeList(list);
        return out;
    }
    // Both fixtures shown with their probes and tool pins.
    void showFixtures()
    {
        for (TfView* v : {&topView_, &bottomView_})
            v->showTf = v->showPins = v->showToolPins = 1;
        top_.view = &topView_;
        bottom_.view = &bottomView_;
        if (!savedTop_ && !savedBottom_) {
            savedTop_ = w_->design->topFixture;
            savedBottom_ = w_->design->bottomFixture;
        }
        w_->design->topFixture = &top_;
        w_->design->bottomFixture = &bottom_;
    }

    PanelFixture p_;
    FixtureDesign* d_ = nullptr;
    Workspace* w_ = nullptr;
    PickFilter* f_ = nullptr;
    std::vector<std::pair<const void*, const char*>> names_;
    TestFixture top_{}, bottom_{};
    TfView topView_{}, bottomView_{};
    TestFixture* savedTop_ = nullptr; // the design's own fixtures while the test's are in
    TestFixture* savedBottom_ = nullptr;
};

// At the fixture's ground test point (5000, -10000) a marker of type 1 and one of type 4, the
// test point, a probe and a tool pin of the top fixture, the ground line and the ground net
// overlap: repeated picks take them in the table's order and come round to the first again.
TEST_F(PickRecordsTest, RepeatedPicksOverOnePointFollowTheTableAndWrap)
{
    MarkerPoint m1{1, 0, 0, 5000, -10000, nullptr}, m4{4, 0, 0, 5000, -10000, nullptr};
    addMarker(&m1);
    addMarker(&m4);
    w_->settings->viewTestPoints[kEditorCam][kTpSideNone - 1] = 1;
    TfPin probe{5000, -10000, 0, 0, Box{4900, -9900, 5100, -10100}, nullptr, &top_, nullptr, 0, 0, 0, nullptr, {}, 0};
    TfPin tool{5000, -10000, 0, 0, Box{4950, -9950, 5050, -10050}, nullptr, &top_, nullptr, 0, 0, 0, nullptr, {}, 0};
    top_.probes = &probe;
    top_.toolPins = &tool;
    showFixtures();
    TestPoint* tp = Tp_First(d_->gnd->testPoints);
    for (auto [p, n] : std::initializer_list<std::pair<const void*, const char*>>{
             {&m1, "m1"}, {&m4, "m4"}, {tp, "tp"}, {&probe, "probe"}, {&tool, "tool"}, {d_->gndLine, "gndLine"},
             {d_->gnd, "gnd"}})
        name(p, n);
    EXPECT_EQ(finds(5000, -10000, 10, 8),
              (V{"36:m1", "36:m4", "37:tp", "39:probe", "41:tool", "1:gndLine", "5:gnd", "36:m1"}));
}

TEST_F(PickRecordsTest, MarkersNeedTheirViewAndTheirType)
{
    MarkerPoint m2{2, 0, 0, 0, 200000, nullptr};
    addMarker(&m2);
    name(&m2, "m2");
    d_->nc->state = kLayerHidden;
    EXPECT_EQ(rowFinds(Pick_FindMarkerType2, 0, 200000, 10, 1), (V{"none"})) << "no NC layer shown";
    d_->nc->state = kLayerShown;
    EXPECT_EQ(rowFinds(Pick_FindMarkerType2, 0, 200000, 10, 2), (V{"36:m2", "none"}));
    EXPECT_EQ(rowFinds(Pick_FindMarkerType3, 0, 200000, 10, 1), (V{"none"})) << "another type";
    // Not eligible: kind 38 keeps its search, kind 36 (no test-point option) clears it.
    d_->nc->state = kLayerHidden;
    f_->iteration = PickFindState{&m2, nullptr, nullptr, nullptr, nullptr, kPickMarker2};
    EXPECT_EQ(rowFinds(Pick_FindMarkerType2, 0, 200000, 10, 1), (V{"none"}));
    EXPECT_EQ(f_->iteration.kind, kPickMarker2);
    f_->iteration = PickFindState{&m2, nullptr, nullptr, nullptr, nullptr, kPickMarker4};
    EXPECT_EQ(rowFinds(Pick_FindMarkerType4, 0, 200000, 10, 1), (V{"none"}));
    EXPECT_EQ(f_->iteration.kind, 0);
}

TEST_F(PickRecordsTest, TestPointsOfShownSidesOnly)
{
    TestPoint* tp = Tp_First(d_->gnd->testPoints);
    name(tp, "tp");
    tp->side = kTpSideBottom;
    w_->settings->viewTestPoints[kEditorCam][kTpSideTop - 1] = 1;
    EXPECT_EQ(rowFinds(Pick_FindTestPoint, 5000, -10000, 10, 1), (V{"none"}));
    w_->settings->viewTestPoints[kEditorCam][kTpSideBottom - 1] = 1;
    EXPECT_EQ(rowFinds(Pick_FindTestPoint, 5000, -10000, 10, 2), (V{"37:tp", "none"}));
}

// Probes of both fixtures in the box: the finds alternate between the fixtures and never run out.
TEST_F(PickRecordsTest, ProbesOfTwoFixturesAlternate)
{
    TfPin a{0, 0, 0, 0, Box{-100, 100, 100, -100}, nullptr, &top_, nullptr, 0, 0, 0, nullptr, {}, 0};
    TfPin b{0, 0, 0, 0, Box{-50, 50, 50, -50}, nullptr, &bottom_, nullptr, 0, 0, 0, nullptr, {}, 0};
    top_.probes = &a;
    bottom_.probes = &b;
    name(&a, "top");
    name(&b, "bottom");
    EXPECT_EQ(rowFinds(Pick_FindProbe, 0, 0, 10, 1), (V{"none"})) << "no fixture shown";
    showFixtures();
    EXPECT_EQ(rowFinds(Pick_FindProbe, 0, 0, 10, 5), (V{"39:top", "39:bottom", "39:top", "39:bottom", "39:top"}));
}

// A window takes type-1 markers, test points, probes and tool pins; tool pins come as tool pins.
TEST_F(PickRecordsTest, WindowCollectsMarkersTestPointsAndFixtureRecords)
{
    MarkerPoint m1{1, 0, 0, 300000, 300000, nullptr}, m2{2, 0, 0, 300100, 300000, nullptr};
    addMarker(&m1);
    addMarker(&m2);
    TfPin probe{0, 0, 0, 0, Box{299000, 301000, 299500, 299000}, nullptr, &top_, nullptr, 0, 0, 0, nullptr, {}, 0};
    TfPin tool{0, 0, 0, 0, Box{300500, 301000, 301000, 299000}, nullptr, &bottom_, nullptr, 0, 0, 0, nullptr, {}, 0};
    top_.probes = &probe;
    bottom_.toolPins = &tool;
    showFixtures();
    w_->settings->viewTestPoints[kEditorCam][kTpSideNone - 1] = 1;
    Tp_Add(w_, d_->gnd->testPoints, 300200, 300200);
    name(&m1, "m1");
    name(&probe, "probe");
    name(&tool, "tool");
    name(Tp_First(d_->gnd->testPoints)->next, "tp");
    only({36, 37, 38, 39, 40, 41, 44});
    EXPECT_EQ(window(298000, 298000, 302000, 302000, 0), (V{"36:m1", "37:tp", "39:probe", "41:tool"}));
}

// Grid points of the top fixture within the pick are found in build order, the next find going on
// after the one found last; points of the bottom fixture and outside the pick are not; past the
// last the search starts again.
TEST_F(PickRecordsTest, GridPointsInThePickAreFoundInTurn)
{
    only({42});
    w_->editorMode = kEditorBedOfNails;
    TfGridPoint far{0, 5000, 0, nullptr}, second{0, 8, 0, &far}, first{0, 0, 0, &second};
    TfGridPoint other{0, 0, 0, nullptr};
    TfGrid grid{0, 0, 10000, 10000, 1000, 1000, 3, 0, nullptr, 1, &first};
    TfGrid bottomGrid{0, 0, 10000, 10000, 1000, 1000, 1, 0, nullptr, 1, &other};
    top_.grids = &grid;
    bottom_.grids = &bottomGrid;
    showFixtures();
    name(&first, "first");
    name(&second, "second");
    name(&other, "bottom");
    EXPECT_EQ(finds(0, 0, 10, 3), (V{"40:first", "40:second", "40:first"})) << "after the last, the first again";
    w_->editorMode = kEditorCam;
    EXPECT_EQ(finds(0, 0, 10, 1), (V{"none"})) << "only in the Bed of Nails editor";
    top_.grids = nullptr;
    bottom_.grids = nullptr;
}

// The block U2 stands unrotated at (160000, 0); its pin A1 at (157000, 0) has pads on the top and
// the bottom layer, and so has the part's pad there.
TEST_F(PickRecordsTest, PinsWholeOrPerPadLayerAndComponentPads)
{
    Pin* a1 = Comp_GetPins(d_->u2)->first;
    name(d_->u2, "u2");
    only({24});
    Box box{};
    Geom_BoxAroundPoint(&box, 157000, 0, 10);
    std::vector<const void*> layers;
    while (SelItem* i = Pick_FindPin(w_, box, f_)) {
        EXPECT_EQ(i->data[1], a1);
        layers.push_back(i->data[2]);
        SelList_ReleaseItem(i);
    }
    EXPECT_EQ(layers, (std::vector<const void*>{d_->top, d_->bottom}));
    only({23});
    EXPECT_EQ(rowFinds(Pick_FindPin, 157000, 0, 10, 2), (V{"3:u2", "none"}));
    EXPECT_EQ(window(156000, -500, 158000, 500, 0), (V{"3:u2"}));
    only({30});
    EXPECT_EQ(rowFinds(Pick_FindComponentPad, 157000, 0, 10, 2), (V{"35:u2", "none"}));
}

TEST_F(PickRecordsTest, ComponentTextsOnDrawLayersOnly)
{
    name(d_->u2, "u2");
    only({27, 5});
    EXPECT_EQ(window(155000, -5000, 165000, 5000, 1), (V{})) << "the silk layer is not drawn";
    Filt_SetDrawLayer(f_, d_->silk, 1);
    EXPECT_EQ(window(155000, -5000, 165000, 5000, 1), (V{"15:u2"}));
    // A point of the text's placed box within the part's extents.
    Item* text = Item_First(Comp_GetRefdesTexts(d_->u2));
    Box placed{};
    ASSERT_TRUE(Comp_RotatedBox(w_, d_->u2, text, &placed));
    GeomPoint mid{(placed.xmin + placed.xmax) / 2, placed.ymin + 100};
    EXPECT_EQ(rowFinds(Pick_FindRefdesText, mid.x, mid.y, 10, 2), (V{"15:u2", "none"}));
    Item_TextSetString(text, "  ");
    EXPECT_EQ(rowFinds(Pick_FindRefdesText, mid.x, mid.y, 10, 1), (V{"none"})) << "a blank text";
    EXPECT_EQ(window(155000, -5000, 165000, 5000, 1), (V{}));
}

// In the part editor the part's pin comes before its line; the design's objects are not there.
TEST_F(PickRecordsTest, PartEditorSearchesThePartBeingEdited)
{
    PartDef* part = w_->design->editPart;
    DrawAttr pen{d_->top, 1, 0, 100};
    Item* line = Item_AddLine(Part_Graphic(part), path({{0, 0}, {1000, 0}}), &pen);
    Pin* pin = Pin_Create(w_, Part_Pins(part), nullptr, 500, 0, kPinSinglePad, 5, 0, "1");
    name(line, "line");
    name(pin, "pin");
    w_->editorMode = kEditorPart;
    EXPECT_EQ(finds(500, 0, 10, 3), (V{"2:pin", "1:line", "2:pin"}));
    EXPECT_EQ(finds(5000, 0, 100, 1), (V{"none"})) << "the design's line";
    only({kPickObject, kPickPartPin});
    EXPECT_EQ(window(-100, -100, 1100, 100, 0), (V{"2:pin", "1:line"}));
}

// The custom-aperture editor takes its items whatever their layer and D-code.
TEST_F(PickRecordsTest, ApertureEditorIgnoresLayersAndDcodes)
{
    DrawAttr pen{d_->silk, 1, 0, 100};
    Item* line = Item_AddLine(w_->design->editCap->items, path({{0, 0}, {1000, 0}}), &pen);
    name(line, "line");
    Filt_SetAllDcodes(w_, f_, 0);
    w_->editorMode = kEditorCustomAperture;
    only({kPickObject});
    EXPECT_EQ(rowFinds(Pick_FindObject, 500, 0, 10, 2), (V{"1:line", "none"}));
}

// The panel's own pads and items, its step images and its symbol instance.
TEST_F(PickRecordsTest, PanelFindsItsOwnRecords)
{
    w_->editorMode = kEditorPanel;
    name(p_.panelNode, "node");
    name(p_.panelLine, "line");
    name(p_.images[0], "image");
    name(p_.inst, "inst");
    p_.images[0]->box = Box{900000, 200000, 1100000, 0};
    EXPECT_EQ(finds(10000, -100000, 10, 3), (V{"6:node", "1:line", "6:node"}));
    Filt_ResetIterator(w_, f_);
    EXPECT_EQ(finds(1000000, 100000, 10, 2), (V{"58:image", "58:image"}));
    Filt_ResetIterator(w_, f_);
    EXPECT_EQ(finds(2500000, 500000, 10, 1), (V{"50:inst"}));
    only({67});
    EXPECT_EQ(window(800000, -50000, 1200000, 300000, 0), (V{"58:image"}));
    EXPECT_EQ(window(1000000, 50000, 1200000, 300000, 0), (V{})) << "half covered, crossing 0";
    EXPECT_EQ(window(1000000, 50000, 1200000, 300000, 1), (V{"58:image"}));
}

// A step image is found anywhere on the board it places, not only at its location (the board's
// origin placed, which for a board away from the origin lies off the image, outside the panel):
// the board's extents x 100,000-500,000, y 100,000-300,000 placed unturned at (1,000,000, 0),
// turned 90 degrees at (3,000,000, 0) and 180 degrees at (1,000,000, 2,000,000); the fixture's
// board has no border, so the images' borders are points.
TEST_F(PickRecordsTest, StepImageIsFoundAnywhereOnTheBoardItPlaces)
{
    w_->editorMode = kEditorPanel;
    for (int k = 0; k < 3; ++k) {
        Pnl_ImageSetBBox(w_, p_.images[k], Box{100000, 300000, 500000, 100000});
        name(p_.images[k], k == 0 ? "unturned" : k == 1 ? "quarter" : "half");
    }
    only({67});
    struct Row {
        int32_t x, y, range;
        const char* found;
    } rows[] = {
        {1300000, 200000, 0, "58:unturned"}, // inside
        {1100000, 100000, 0, "58:unturned"}, // on its corner
        {1099999, 200000, 0, "none"},        // a unit off its edge
        {1099990, 200000, 9, "none"},        // the pick distance short of it
        {1099990, 200000, 10, "58:unturned"}, // at the pick distance
        {1000000, 0, 5, "none"},             // its location, off the board
        {2800000, 400000, 0, "58:quarter"},  // x 2,700,000-2,900,000, y 100,000-500,000
        {3100000, 400000, 0, "none"},
        {700000, 1800000, 0, "58:half"},     // x 500,000-900,000, y 1,700,000-1,900,000
        {700000, 2100000, 0, "none"},
    };
    for (const Row& r : rows) {
        Filt_ResetIterator(w_, f_);
        EXPECT_EQ(finds(r.x, r.y, r.range, 1), (V{r.found})) << r.x << "," << r.y << " range " << r.range;
    }
    EXPECT_EQ(window(1050000, 50000, 1550000, 350000, 0), (V{"58:unturned"})) << "the board placed lies inside";
    EXPECT_EQ(window(1050000, 50000, 1300000, 350000, 0), (V{})) << "half covered, crossing 0";
    EXPECT_EQ(window(1050000, 50000, 1300000, 350000, 1), (V{"58:unturned"}));
}

// The fixture's board drill has hits at x = 10000, 20000, 30000 (y = 10000); its mill path runs
// from (0, 50000) to (40000, 50000); the panel drill stands at (-50000, -50000).
TEST_F(PickRecordsTest, NcElementsByTheirShape)
{
    name(p_.boardDrill, "drill");
    name(p_.boardMill, "mill");
    name(p_.panelDrill, "panel");
    only({kPickNcElement});
    EXPECT_EQ(rowFinds(Pick_FindNcElement, 15000, 10000, 100, 1), (V{"none"})) << "between two hits";
    EXPECT_EQ(rowFinds(Pick_FindNcElement, 20000, 10000, 100, 2), (V{"45:drill", "none"}));
    EXPECT_EQ(rowFinds(Pick_FindNcElement, 20000, 50000, 100, 1), (V{"45:mill"}));
    PickHit h = Pick_LastHit(w_);
    EXPECT_EQ((std::vector<int32_t>{h.x1, h.y1, h.x2, h.y2}), (std::vector<int32_t>{0, 50000, 40000, 50000}));
    Filt_ResetIterator(w_, f_);
    EXPECT_EQ(rowFinds(Pick_FindNcElement, -50000, -50000, 100, 1), (V{"none"})) << "a panel element";
    w_->editorMode = kEditorPanel;
    EXPECT_EQ(rowFinds(Pick_FindNcElement, -50000, -50000, 100, 1), (V{"45:panel"}));
    // The NC editor works on the panel's elements when it was entered from the panel editor.
    w_->editorMode = kEditorNc;
    Filt_ResetIterator(w_, f_);
    EXPECT_EQ(rowFinds(Pick_FindNcElement, 20000, 10000, 100, 1), (V{"45:drill"}));
    Nc_State(w_)->enteredFromPanel = 1;
    EXPECT_EQ(Pick_IsLayerEditor(w_), 0);
    EXPECT_EQ(rowFinds(Pick_FindNcElement, 20000, 10000, 100, 1), (V{"none"}));
    EXPECT_EQ(rowFinds(Pick_FindNcElement, -50000, -50000, 100, 1), (V{"45:panel"}));
    Nc_State(w_)->enteredFromPanel = 0;
    w_->editorMode = kEditorCam;
    // Crossing 0: the mill path still counts where its path touches the window.
    EXPECT_EQ(window(10000, 40000, 20000, 80000, 0), (V{"45:mill"}));
    EXPECT_EQ(window(14000, 0, 16000, 20000, 1), (V{})) << "the window lies between two hits";
}

TEST_F(PickRecordsTest, NcPointsStepThroughOneElement)
{
    NcPoint* second = Nc_GetElementFirstPoint(p_.boardDrill)->next;
    name(second, "p2");
    name(second->next, "p3");
    only({kPickNcPoint, 66});
    EXPECT_EQ(rowFinds(Pick_FindNcPoint, 25000, 10000, 5000, 3), (V{"46:p2", "46:p3", "none"}));
    // A point counts by the box its tool draws: the first hit's reaches out of the window.
    EXPECT_EQ(window(5000, -5000, 45000, 25000, 0), (V{"46:p2", "46:p3"}));
}

// A window pick highlights NC elements, and a second one does not take them again.
TEST_F(PickRecordsTest, CollectedNcElementsAreHighlightedOnce)
{
    only({kPickNcElement});
    SelList* list = SelList_NewList();
    EXPECT_EQ(Pick_AddInWindow(w_, -1000, 0, 50000, 60000, 0, f_, list), 1);
    EXPECT_EQ(SelList_Count(list), 3) << "the drill, the mill path and the stop at the origin";
    EXPECT_EQ(p_.boardDrill->highlight, 1);
    EXPECT_EQ(p_.boardMill->highlight, 1);
    EXPECT_EQ(Pick_AddInWindow(w_, -1000, 0, 50000, 60000, 0, f_, list), 0);
    EXPECT_EQ(Sel_UnhighlightAll(list), 1);
    EXPECT_EQ(p_.boardMill->highlight, 0);
    SelList_Clear(list);
    SelList_FreeList(list);
}

// The symbol editor: its pads, its drills and its drill sequences.
TEST_F(PickRecordsTest, SymbolEditorFindsPadsDrillsAndSequences)
{
    SymbolDef* sym = w_->design->editSymbol;
    NetNode* pad = Node_AddBare(sym->pads, 7000, 0, d_->top, 3);
    NcSymbolDrill* drill = Nc_AddSymbolDrill(&sym->drillFirst, &sym->drillLast, 0, 0);
    NcDrillSequence* seq = Nc_AddDrillSequence(&sym->drillSeqFirst, &sym->drillSeqLast, 1000, 0, 5000, 0);
    name(pad, "pad");
    name(drill, "drill");
    name(seq, "seq");
    w_->editorMode = kEditorSymbol;
    EXPECT_EQ(finds(7000, 0, 10, 2), (V{"6:pad", "6:pad"}));
    Filt_ResetIterator(w_, f_);
    EXPECT_EQ(finds(0, 0, 10, 1), (V{"52:drill"}));
    Filt_ResetIterator(w_, f_);
    EXPECT_EQ(finds(3000, 0, 10, 1), (V{"51:seq"}));
    only({69});
    EXPECT_EQ(window(2000, -100, 4000, 100, 0), (V{})) << "crossing 0";
    EXPECT_EQ(window(2000, -100, 4000, 100, 1), (V{"51:seq"}));
    only({70});
    EXPECT_EQ(window(-100, -100, 100, 100, 0), (V{"52:drill"}));
}

} // namespace
