// The clearance pour on a layer of its own: foreign flashes, lines and polygons cut out grown by
// the gap, the pour's own net left alone, fill to border, the question of a border inside a
// foreign polygon, the smallest piece kept, islands, and the innermost polygon at a point.
#include <gtest/gtest.h>

#include <cmath>

#include "apertures/ap_module.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/sel_item.h"
#include "model/vertex.h"
#include "model/design_test_fixture.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "polyengine/poly_build.h"
#include "polyengine/poly_items.h"
#include "polygons/poly_cfg.h"
#include "polygons/poly_cut.h"
#include "library/library.h"
#include "model/text_style.h"
#include "support/simple_font.h"

namespace {

constexpr int32_t kMil = 12700;

int countOf(const SList* list)
{
    int n = 0;
    for (const Item* it = Item_First(list); it; it = it->next)
        ++n;
    return n;
}

class PolyCutTest : public DesignTest {
protected:
    void SetUp() override
    {
        Ap_RegisterModule();
        PolyEng_RegisterApertureServices();
        DesignTest::SetUp();
        Dcode_RegisterUndoKinds();
        Ui_SetMessageBoxBackend([](UiWindow*, const char*, const char*, uint32_t type) {
            ++g_asked;
            return g_answer ? g_answer : Ui_MessageBoxDefaultAnswer(type);
        });
        g_asked = 0;
        g_answer = 0;
        layer_ = Layer_AppendNew(Layer_CurrentList(w_));
        Layer_SetType(layer_, 1);
        round20_ = Dcode_Define(Dcode_TableOf(w_), 1, 20 * kMil, 0, 0, nullptr, nullptr);
        square20_ = Dcode_Define(Dcode_TableOf(w_), 2, 20 * kMil, 20 * kMil, 0, nullptr, nullptr);
        ASSERT_GE(round20_, 0);
        ASSERT_GE(square20_, 0);
        border_ = Node_NewList();
        out_ = Node_NewList();
        PolyCut_SetGap(w_, 10 * kMil);
    }
    void TearDown() override
    {
        Item_FreeList(border_);
        Item_FreeList(out_);
        Ui_SetMessageBoxBackend(nullptr);
        DesignTest::TearDown();
    }
    static SList* ring(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        SList* r = Node_NewList();
        for (GeomPoint p : {GeomPoint{x0, y0}, GeomPoint{x0, y1}, GeomPoint{x1, y1}, GeomPoint{x1, y0}, GeomPoint{x0, y0}})
            Vtx_Append(r, p.x, p.y, 0);
        return r;
    }
    // The border: a square of the side (mils) with its lower left corner at the origin.
    Item* border(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        const DrawAttr a{layer_, -1, kFillFilled, 0};
        return Item_AddPolygon(border_, ring(x0, y0, x1, y1), &a, 1, kPolyPlain);
    }
    NetNode* flash(int32_t x, int32_t y, int32_t ap, Net* net = nullptr)
    {
        SList* list = net ? net->nodes : Dsn_Of(w_)->freeNodes;
        return Node_Create(w_, list, x, y, layer_, ap, net, 1);
    }
    Item* foreignPolygon(SList* outline, SList* hole = nullptr)
    {
        const DrawAttr a{layer_, -1, kFillFilled, 0};
        Item* p = Item_CreatePolygon(w_, Dsn_Of(w_)->items, outline, &a, 0, kPolyPlain, nullptr, 1);
        if (p && hole)
            Item_AddPolygon(p->poly.voids, hole, &a, 2, kPolyPlain);
        return p;
    }
    double pouredArea() const
    {
        double sum = 0;
        for (const Item* it = Item_First(out_); it; it = it->next)
            sum += PolyEng_NetArea(it);
        return sum; // millions of square units
    }
    int pieces() const { return countOf(out_); }
    int voids() const
    {
        int n = 0;
        for (const Item* it = Item_First(out_); it; it = it->next)
            n += countOf(it->poly.voids);
        return n;
    }
    static double mils2(double a) { return a * 1e6 / (double(kMil) * kMil); }

    static inline int g_asked = 0;
    static inline int g_answer = 0;
    Layer* layer_ = nullptr;
    int32_t round20_ = 0;
    int32_t square20_ = 0;
    SList* border_ = nullptr;
    SList* out_ = nullptr;
};

// A round flash without a net in the middle of a 200 mil square: one piece with one round void
// of radius 10 + 10 mils.
TEST_F(PolyCutTest, FlashWithoutNetGetsTheGap)
{
    Item* b = border(0, 0, 200 * kMil, 200 * kMil);
    flash(100 * kMil, 100 * kMil, round20_);
    PolyCut_PourSimple(w_, b, layer_, nullptr, out_);
    ASSERT_EQ(PolyCut_GetState(w_), kPolyCutDone);
    ASSERT_EQ(pieces(), 1);
    EXPECT_EQ(voids(), 1);
    EXPECT_NEAR(mils2(pouredArea()), 200.0 * 200 - M_PI * 20 * 20, 4.0); // the void in chords
    EXPECT_EQ(Item_GetLayer(Item_First(out_)), layer_);
}

// A text of no net is foreign copper: its strokes, drawn with its pen, are cut out grown by the
// gap; the same text of the pour's net is poured over.
TEST_F(PolyCutTest, TextStrokesGetTheGap)
{
    Library_RegisterServices();
    FontRec* font = Test_LoadSimpleFont(w_);
    ASSERT_NE(font, nullptr);
    TextStyle style = TextStyle_Default();
    style.font = font;
    style.height = 60 * kMil;
    style.justification = kTextJustLeft | kTextJustBaseline;
    const DrawAttr pen{layer_, -1, kFillRoundEnds, 5 * kMil};
    Net* gnd = Net_FindOrCreate(w_, "GND");
    Item* text = Item_CreateText(w_, gnd->objects, "H", 70 * kMil, 70 * kMil, 70 * kMil, 70 * kMil, &style, &pen, gnd, 1);
    ASSERT_NE(text, nullptr);
    Item* b = border(0, 0, 200 * kMil, 200 * kMil);
    PolyCut_PourSimple(w_, b, layer_, gnd, out_);
    ASSERT_EQ(PolyCut_GetState(w_), kPolyCutDone);
    EXPECT_EQ(voids(), 0) << "the pour's own text";
    EXPECT_NEAR(mils2(pouredArea()), 200.0 * 200, 1.0);
    Item_FreeAll(out_);
    PolyCut_PourSimple(w_, b, layer_, nullptr, out_);
    ASSERT_EQ(PolyCut_GetState(w_), kPolyCutDone);
    EXPECT_GE(voids(), 1);
    // The H's strokes are at least 2 x 60 mils long: grown by 10 mils each side of a 5 mil pen,
    // the cut-out takes far more than 2 x 60 x 25 square mils.
    EXPECT_LT(mils2(pouredArea()), 200.0 * 200 - 2 * 60 * 25);
}

// The pour's own net gets no clearance; another net does.
TEST_F(PolyCutTest, OwnNetIsLeftAlone)
{
    Net* own = Net_Create(w_, &Dsn_Of(w_)->nets, "GND");
    Net* other = Net_Create(w_, &Dsn_Of(w_)->nets, "VCC");
    Item* b = border(0, 0, 200 * kMil, 200 * kMil);
    flash(50 * kMil, 100 * kMil, round20_, own);
    PolyCut_PourSimple(w_, b, layer_, own, out_);
    EXPECT_EQ(voids(), 0);
    EXPECT_NEAR(mils2(pouredArea()), 40000.0, 0.01);
    Item_FreeAll(out_);
    flash(150 * kMil, 100 * kMil, round20_, other);
    PolyCut_PourSimple(w_, b, layer_, own, out_);
    EXPECT_EQ(voids(), 1);
}

// A square pad keeps its corners: the void is the pad grown with mitred corners, 40 mils a side.
TEST_F(PolyCutTest, SquarePadGrowsWithSharpCorners)
{
    Item* b = border(0, 0, 200 * kMil, 200 * kMil);
    flash(100 * kMil, 100 * kMil, square20_);
    PolyCut_PourSimple(w_, b, layer_, nullptr, out_);
    EXPECT_NEAR(mils2(pouredArea()), 40000.0 - 40.0 * 40, 0.5);
}

// With fill to border, a flash whose centre lies outside the border is ignored even though its
// copper reaches inside; without it the flash takes its bite.
TEST_F(PolyCutTest, FillToBorderIgnoresFlashesCentredOutside)
{
    Item* b = border(0, 0, 200 * kMil, 200 * kMil);
    flash(-5 * kMil, 100 * kMil, round20_);
    PolyCut_PourSimple(w_, b, layer_, nullptr, out_);
    const double bitten = mils2(pouredArea());
    EXPECT_LT(bitten, 40000.0 - 100);
    Item_FreeAll(out_);
    PolyCfg_SetFillToBorder(w_, "Yes");
    PolyCut_PourSimple(w_, b, layer_, nullptr, out_);
    EXPECT_NEAR(mils2(pouredArea()), 40000.0, 0.01);
}

// With fill to border, a line inside the border still gets its clearance; one wholly outside
// that never crosses the border is left out.
TEST_F(PolyCutTest, FillToBorderKeepsLinesInside)
{
    PolyCfg_SetFillToBorder(w_, "Yes");
    Item* b = border(0, 0, 200 * kMil, 200 * kMil);
    const DrawAttr pen{layer_, -1, kFillRoundEnds, 10 * kMil};
    SList* v = Node_NewList();
    Vtx_Append(v, 50 * kMil, 100 * kMil, 0);
    Vtx_Append(v, 150 * kMil, 100 * kMil, 0);
    Item_CreateLine(w_, Dsn_Of(w_)->items, v, &pen, nullptr, 1);
    SList* far = Node_NewList();
    Vtx_Append(far, 300 * kMil, 100 * kMil, 0);
    Vtx_Append(far, 400 * kMil, 100 * kMil, 0);
    Item_CreateLine(w_, Dsn_Of(w_)->items, far, &pen, nullptr, 1);
    PolyCut_PourSimple(w_, b, layer_, nullptr, out_);
    EXPECT_EQ(voids(), 1) << "the line inside takes its clearance";
}

// A border inside a foreign polygon asks; yes cancels (state 9, nothing made), no pours without
// that polygon. Inside one of its voids nothing is asked.
TEST_F(PolyCutTest, BorderInsideForeignPolygonAsks)
{
    foreignPolygon(ring(-500 * kMil, -500 * kMil, 500 * kMil, 500 * kMil),
                   ring(-300 * kMil, -300 * kMil, 300 * kMil, 300 * kMil));
    Item* inVoid = border(0, 0, 200 * kMil, 200 * kMil);
    PolyCut_PourSimple(w_, inVoid, layer_, nullptr, out_);
    EXPECT_EQ(g_asked, 0);
    EXPECT_NEAR(mils2(pouredArea()), 40000.0, 0.01);
    Item_FreeAll(out_);
    Item* solid = border(350 * kMil, 350 * kMil, 450 * kMil, 450 * kMil);
    g_answer = kIdYes;
    PolyCut_PourSimple(w_, solid, layer_, nullptr, out_);
    EXPECT_EQ(g_asked, 1);
    EXPECT_EQ(PolyCut_GetState(w_), kPolyCutFailed);
    EXPECT_EQ(pieces(), 0);
    g_answer = kIdNo;
    PolyCut_PourSimple(w_, solid, layer_, nullptr, out_);
    EXPECT_EQ(PolyCut_GetState(w_), kPolyCutDone);
    EXPECT_NEAR(mils2(pouredArea()), 10000.0, 0.01);
}

// A foreign polygon with a hole is cleared by its outline: nothing is poured in its hole.
TEST_F(PolyCutTest, ForeignPolygonClearedByItsOutline)
{
    foreignPolygon(ring(50 * kMil, 50 * kMil, 150 * kMil, 150 * kMil),
                   ring(80 * kMil, 80 * kMil, 120 * kMil, 120 * kMil));
    Item* b = border(0, 0, 200 * kMil, 200 * kMil);
    PolyCut_PourSimple(w_, b, layer_, nullptr, out_);
    ASSERT_EQ(pieces(), 1);
    const double grown = 120.0 * 120 - (4 - M_PI) * 10 * 10; // 100 mils grown by 10, round corners
    EXPECT_NEAR(mils2(pouredArea()), 40000.0 - grown, 1.0);
}

// Pieces under a square of 2 mils go: a 3 by 3 mil border is poured, a 1 by 1 mil one is not.
TEST_F(PolyCutTest, SmallestPiece)
{
    PolyCut_PourSimple(w_, border(0, 0, 3 * kMil, 3 * kMil), layer_, nullptr, out_);
    EXPECT_EQ(pieces(), 1);
    Item_FreeAll(out_);
    PolyCut_PourSimple(w_, border(0, 0, kMil, kMil), layer_, nullptr, out_);
    EXPECT_EQ(PolyCut_GetState(w_), kPolyCutDone);
    EXPECT_EQ(pieces(), 0);
}

// A ring of copper around the middle leaves an island inside it; delete islands drops it.
TEST_F(PolyCutTest, IslandsGoOnRequest)
{
    const DrawAttr pen{layer_, -1, kFillRoundEnds, 4 * kMil};
    Item_CreateCircle(w_, Dsn_Of(w_)->items, 100 * kMil, 100 * kMil, 60 * kMil, &pen, nullptr, 1);
    Item* b = border(0, 0, 200 * kMil, 200 * kMil);
    PolyCut_PourSimple(w_, b, layer_, nullptr, out_);
    EXPECT_EQ(pieces(), 2);
    Item_FreeAll(out_);
    PolyCfg_SetDeleteIslands(w_, "Yes");
    PolyCut_PourSimple(w_, b, layer_, nullptr, out_);
    ASSERT_EQ(pieces(), 1);
    EXPECT_EQ(voids(), 1);
}

// Objects named by the exclusion list get no clearance.
TEST_F(PolyCutTest, ExcludedObjectsAreKept)
{
    Item* b = border(0, 0, 200 * kMil, 200 * kMil);
    NetNode* n = flash(100 * kMil, 100 * kMil, round20_);
    SelList* keep = SelList_NewList();
    SelList_Append(keep, SelList_NewItem(kSelNode, n, nullptr, layer_, nullptr));
    PolyCut_Pour(w_, b, layer_, nullptr, out_, keep);
    EXPECT_EQ(voids(), 0);
    SelList_FreeList(keep);
    SelList_ReleasePool();
}

// Many touching flashes in a row and a few apart: the clusters give the same area as one merge.
TEST_F(PolyCutTest, ClustersOfTouchingFlashes)
{
    Item* b = border(0, 0, 1000 * kMil, 200 * kMil);
    for (int i = 0; i < 20; ++i)
        flash((100 + 25 * i) * kMil, 100 * kMil, round20_);
    flash(900 * kMil, 50 * kMil, round20_);
    PolyCut_PourSimple(w_, b, layer_, nullptr, out_);
    ASSERT_EQ(pieces(), 1);
    EXPECT_EQ(voids(), 2) << "the row is one void, the single flash another";
}

// Border from selected objects: a ring of four tracks encloses one area, the frame around them
// is dropped; an empty selection answers 1.
TEST_F(PolyCutTest, BorderFromSelectedTracks)
{
    SelList* picked = SelList_NewList();
    const DrawAttr pen{layer_, -1, kFillRoundEnds, 10 * kMil};
    const GeomPoint c[5] = {{0, 0}, {0, 200 * kMil}, {200 * kMil, 200 * kMil}, {200 * kMil, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        SList* v = Node_NewList();
        Vtx_Append(v, c[i].x, c[i].y, 0);
        Vtx_Append(v, c[i + 1].x, c[i + 1].y, 0);
        Item* track = Item_CreateLine(w_, Dsn_Of(w_)->items, v, &pen, nullptr, 1);
        SelList_Append(picked, SelList_NewItem(1, Dsn_Of(w_)->items, track, nullptr, nullptr));
    }
    EXPECT_EQ(PolyCut_BorderFromSelection(w_, picked, layer_, out_, 0), 0);
    ASSERT_EQ(pieces(), 1);
    EXPECT_NEAR(mils2(pouredArea()), 190.0 * 190, 2.0) << "inside the tracks' inner edges";
    Item_FreeAll(out_);
    EXPECT_EQ(PolyCut_BorderFromSelection(w_, picked, layer_, out_, 10 * kMil), 0);
    EXPECT_NEAR(mils2(pouredArea()), 170.0 * 170, 2.0) << "and the grow distance";
    SelList* none = SelList_NewList();
    EXPECT_EQ(PolyCut_BorderFromSelection(w_, none, layer_, out_, 0), 1);
    SelList_FreeList(none);
    SelList_FreeList(picked);
    SelList_ReleasePool();
}

TEST_F(PolyCutTest, InnermostPolygonAtPoint)
{
    SList items{};
    const DrawAttr a{layer_, -1, kFillFilled, 0};
    Item_AddPolygon(&items, ring(0, 0, 100, 100), &a, 1, kPolyPlain);
    Item_AddPolygon(&items, ring(20, 20, 80, 80), &a, 1, kPolyPlain);
    Item_AddPolygon(&items, ring(200, 200, 300, 300), &a, 1, kPolyPlain);
    SList* outline = nullptr;
    ASSERT_EQ(PolyCut_InnermostPolygonAt(50, 50, &items, &outline), 0);
    EXPECT_EQ(Vtx_First(outline)->x, 20);
    Vtx_FreeList(outline, 1);
    outline = nullptr;
    ASSERT_EQ(PolyCut_InnermostPolygonAt(10, 10, &items, &outline), 0);
    EXPECT_EQ(Vtx_First(outline)->x, 0);
    Vtx_FreeList(outline, 1);
    EXPECT_EQ(PolyCut_InnermostPolygonAt(150, 150, &items, nullptr), 1);
    Item_FreeAll(&items);
}

} // namespace
