// Rings at drill hits: on an internal layer the automatic draws-to-flash run, guided by the drill
// hits, turns a painted donut around a hole into a flash of a Donut D-code.
//
// Rings are painted as old photoplot output painted them: one circle stroked with a round pen
// (the ring's width), or several concentric circles of a thinner pen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "apertures/ap_donut.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "dispatch/cmd_command.h"
#include "gerber/gbr_test_env.h"
#include "model/aperture_base.h"
#include "model/capdef.h"
#include "model/item_ref.h"
#include "model/node_ref.h"
#include "model/vertex.h"
#include "ncdata/nc_data.h"
#include "optimize/d2f.h"
#include "optimize/d2f_shape.h"
#include "optimize/d2f_progress.h"
#include "optimize/opt_services.h"
#include "platform/ui/headless/ui_responder.h"
#include "raster/ras_bitmap.h"

namespace d2f_ring_test {

constexpr int32_t kMil = 12700;

struct Flash {
    int32_t x, y;
    int type;
    int32_t a, b;
};

class DrillRings : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        D2f_RegisterCommands();
        NcData_RegisterUndoKinds();
        layer->type = 1; // an internal layer
        drills = Layer_AppendNew(w->layers);
        Layer_SetType(drills, kLayerTypeNc);
        drills->ncTable = Nc_NewToolTable(w, drills->number);
        drills->ncTable->type = kNcTypeEither;
        Nc_AddTool(drills->ncTable, 1, 20 * kMil)->type = kNcTypeDrill;
        path = Nc_AppendElement(drills, Nc_NewElement(kNcPlatedDrill, 1, 0));
        for (Layer* l = w->layers->head; l; l = l->next)
            Layer_SetState(l, l == layer ? kLayerShown : kLayerHidden);
    }

    void TearDown() override
    {
        Nc_FreeElementList(w, drills, &drills->ncElements);
        Nc_FreeToolTables(w);
        GbrDesignTest::TearDown();
    }

    void hit(int32_t x, int32_t y) { Nc_AddPoint(path, kNcHit, x, y); }

    int32_t define(int type, int32_t a, int32_t b = 0) { return Dcode_Define(table, type, a, b, 0, nullptr, nullptr); }

    void circle(int32_t pen, int32_t x, int32_t y, int32_t radius)
    {
        const DrawAttr attr{layer, define(kApTypeRound, pen), 0, -1};
        Item_CreateCircle(w, Dsn_Of(w)->items, x, y, radius, &attr, nullptr, 1);
    }

    void line(int32_t pen, GeomPoint a, GeomPoint b)
    {
        SList* v = Node_NewList();
        Vtx_Append(v, a.x, a.y, 0);
        Vtx_Append(v, b.x, b.y, 0);
        const DrawAttr attr{layer, define(kApTypeRound, pen), 0, -1};
        Item_CreateLine(w, Dsn_Of(w)->items, v, &attr, nullptr, 1);
    }

    // A thermal relief: arcs of the pen on the radius between gaps centred at the angles given
    // (degrees), each gap `gap` degrees wide (one width per gap when `gaps` is given).
    void thermal(int32_t x, int32_t y, int32_t radius, int32_t pen, std::vector<double> at, double gap, std::vector<double> gaps = {})
    {
        const DrawAttr attr{layer, define(kApTypeRound, pen), 0, -1};
        if (gaps.empty())
            gaps.assign(at.size(), gap);
        auto point = [&](double deg) {
            const double a = deg * M_PI / 180.0;
            return GeomPoint{static_cast<int32_t>(std::lround(x + radius * std::cos(a))), static_cast<int32_t>(std::lround(y + radius * std::sin(a)))};
        };
        for (size_t i = 0; i < at.size(); ++i) {
            const double from = at[i] + gaps[i] / 2, to = (i + 1 < at.size() ? at[i + 1] : at[0] + 360) - gaps[(i + 1) % at.size()] / 2;
            const GeomPoint s = point(from), e = point(to);
            Item_CreateArc(w, Dsn_Of(w)->items, x, y, radius, s.x, s.y, e.x, e.y, &attr, nullptr, 1);
        }
    }

    // A ring of one circle: outer and inner diameter.
    void ring(int32_t outer, int32_t inner, int32_t x, int32_t y) { circle((outer - inner) / 2, x, y, (outer + inner) / 4); }

    std::vector<Flash> flashes() const
    {
        std::vector<Flash> out;
        for (NodeRef* r = layer->nodeRefs ? layer->nodeRefs->head : nullptr; r; r = r->next) {
            const NetNode* n = r->node;
            if (!n || Node_IsDeleted(n))
                continue;
            const Aperture* ap = Dcode_GetAperture(table, n->aperture);
            out.push_back({n->x, n->y, ApBase_GetType(ap), ApBase_GetSizeX(ap), ApBase_GetType(ap) == kApTypeDonut ? ap->GetMinSize2() : ApBase_GetSizeY(ap)});
        }
        return out;
    }

    // The union of the layer's objects' extents.
    Box itemExtents()
    {
        Box u{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX};
        for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next) {
            D2fObj o;
            o.item = r->item;
            if (D2f_Extents(w, &o)) {
                u.xmin = std::min(u.xmin, o.ext.xmin), u.xmax = std::max(u.xmax, o.ext.xmax);
                u.ymin = std::min(u.ymin, o.ext.ymin), u.ymax = std::max(u.ymax, o.ext.ymax);
            }
        }
        return u;
    }

    const NetNode* lastFlash() const
    {
        const NetNode* last = nullptr;
        for (NodeRef* r = layer->nodeRefs ? layer->nodeRefs->head : nullptr; r; r = r->next)
            if (r->node && !Node_IsDeleted(r->node))
                last = r->node;
        return last;
    }

    int itemCount() const
    {
        int n = 0;
        for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next)
            ++n;
        return n;
    }

    // The automatic run over the whole layer guided by the drill data.
    int run(int32_t tolerance = 2 * kMil)
    {
        Cmd_RunOp(w, 10500, 0, 1, 0, 0, 0, nullptr);
        Cmd_RunOp(w, 10501, 200 * kMil, 200 * kMil, 20 * kMil, tolerance, 0, "");
        Cmd_RunOp(w, 10624, 0, 0, 1, 0, 0, nullptr);
        return Cmd_RunOp(w, 10634, 0, 0, 0, 0, 0, nullptr);
    }

    Layer* drills = nullptr;
    NcElement* path = nullptr;
};

// A painted ring centred on a drill hit becomes one flash of a Donut D-code of its diameters
// rounded to whole mils; the strokes go.
TEST_F(DrillRings, APaintedRingOnAHitBecomesADonutFlash)
{
    struct Case {
        const char* what;
        int32_t outer, inner; // painted
        int32_t wantOuter, wantInner;
        bool concentric; // three thin circles instead of one fat one
    };
    const Case cases[] = {
        {"one fat circle", 60 * kMil, 30 * kMil, 60 * kMil, 30 * kMil, false},
        {"three thin circles", 70 * kMil, 30 * kMil, 70 * kMil, 30 * kMil, true},
        {"sizes between whole mils", 60 * kMil + 4000, 30 * kMil - 4000, 60 * kMil, 30 * kMil, false},
    };
    int32_t x = 1000 * kMil;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        x += 500 * kMil;
        const size_t before = flashes().size();
        if (c.concentric) {
            const int32_t pen = 8 * kMil, ri = c.inner / 2 + pen / 2, ro = c.outer / 2 - pen / 2;
            circle(pen, x, 0, ri);
            circle(pen, x, 0, (ri + ro) / 2);
            circle(pen, x, 0, ro);
        } else {
            ring(c.outer, c.inner, x, 0);
        }
        hit(x, 0);
        run();
        const std::vector<Flash> got = flashes();
        ASSERT_EQ(got.size(), before + 1);
        const Flash& f = got.back();
        EXPECT_EQ(f.x, x);
        EXPECT_EQ(f.y, 0);
        EXPECT_EQ(f.type, kApTypeDonut);
        EXPECT_EQ(f.a, c.wantOuter);
        EXPECT_EQ(f.b, c.wantInner);
        EXPECT_EQ(itemCount(), 0);
    }
}

// Rings that are no donut at a hit are left as they are: a hole off the ring's centre, a hit
// away from the ring's centre, a ring without a hit.
TEST_F(DrillRings, RingsThatAreNoDonutAtAHitStay)
{
    // The hole's left edge filled 4 mil in: the inner centre lies 2 mil off the outer one.
    ring(60 * kMil, 30 * kMil, 0, 0);
    line(8 * kMil, {-15 * kMil, -2 * kMil}, {-15 * kMil, 2 * kMil});
    hit(0, 0);
    // A centred ring whose hit lies 5 mil off its centre (tolerance 2 mil).
    ring(60 * kMil, 30 * kMil, 1000 * kMil, 0);
    hit(1005 * kMil, 0);
    // A ring of other sizes with no hit at all.
    ring(80 * kMil, 40 * kMil, 2000 * kMil, 0);
    const int before = itemCount();
    run();
    EXPECT_TRUE(flashes().empty());
    EXPECT_EQ(itemCount(), before);
}

// Every occurrence of a recognised ring is converted with the first, and all share one D-code.
TEST_F(DrillRings, EveryCopyOfTheRingTakesTheSameDcode)
{
    for (int i = 0; i < 4; ++i)
        ring(60 * kMil, 30 * kMil, i * 300 * kMil, 0);
    hit(0, 0);
    run();
    const std::vector<Flash> got = flashes();
    ASSERT_EQ(got.size(), 4u);
    for (const Flash& f : got) {
        EXPECT_EQ(f.type, kApTypeDonut);
        EXPECT_EQ(f.a, 60 * kMil);
        EXPECT_EQ(f.b, 30 * kMil);
    }
    EXPECT_EQ(itemCount(), 0);
}

// A pad covering its hit goes through the pad shape recognition as without guide.
TEST_F(DrillRings, APadCoveringItsHitIsRecognisedByItsShape)
{
    const int32_t pen = 54 * kMil;
    circle(pen, 0, 0, 3 * kMil);
    hit(0, 0);
    run();
    const std::vector<Flash> got = flashes();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, kApTypeRound);
    EXPECT_NEAR(got[0].a, 60 * kMil, 1);
    EXPECT_EQ(itemCount(), 0);
}

// A thermal relief around a hit (its ring cut by two, three or four spoke gaps) becomes one
// flash of a custom aperture of its own drawing, covering what was drawn; the arcs go.
TEST_F(DrillRings, AThermalAtAHitBecomesAFlashOfACustomAperture)
{
    const struct {
        const char* what;
        std::vector<double> gaps;
    } cases[] = {
        {"four gaps", {0, 90, 180, 270}},
        {"four gaps turned", {45, 135, 225, 315}},
        {"two gaps", {90, 270}},
        {"three gaps", {0, 90, 180}},
    };
    int32_t x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        x += 1000 * kMil;
        const size_t before = flashes().size();
        thermal(x, 0, 25 * kMil, 10 * kMil, c.gaps, 30);
        const Box drawn = itemExtents();
        hit(x, 0);
        run();
        const std::vector<Flash> got = flashes();
        ASSERT_EQ(got.size(), before + 1);
        EXPECT_EQ(got.back().type, kApTypeCustom);
        EXPECT_EQ(itemCount(), 0);
        // The flash's picture lies where the arcs lay (their chords within the aperture
        // deviation of 635 units).
        const NetNode* n = lastFlash();
        const Box e = ApBase_GetExtents(Dcode_GetAperture(table, n->aperture));
        EXPECT_NEAR(n->x + e.xmin, drawn.xmin, 636);
        EXPECT_NEAR(n->x + e.xmax, drawn.xmax, 636);
        EXPECT_NEAR(n->y + e.ymin, drawn.ymin, 636);
        EXPECT_NEAR(n->y + e.ymax, drawn.ymax, 636);
    }
}

// Thermals whose gaps differ, or whose spokes do not cross at the hit, are left as drawn.
TEST_F(DrillRings, ThermalsWithUnlikeGapsStay)
{
    // Two gaps of 30 and 45 degrees on a 25 mil radius: their widths differ by far more than a
    // fiftieth of the ring's size.
    thermal(0, 0, 25 * kMil, 10 * kMil, {90, 270}, 0, {30, 45});
    hit(0, 0);
    // Four gaps with one pair off the right angle.
    thermal(1000 * kMil, 0, 25 * kMil, 10 * kMil, {0, 70, 180, 250}, 30);
    hit(1000 * kMil, 0);
    const int before = itemCount();
    run();
    EXPECT_TRUE(flashes().empty());
    EXPECT_EQ(itemCount(), before);
}

// A thermal whose gaps are alike but whose ring is not the same all round (a stub on one of its
// quarters) does not match its own turned picture and is left as drawn.
TEST_F(DrillRings, AThermalThatIsNotAlikeAllRoundStays)
{
    thermal(0, 0, 25 * kMil, 10 * kMil, {0, 90, 180, 270}, 30);
    const double a = M_PI / 4;
    auto at = [&](double r) { return GeomPoint{static_cast<int32_t>(std::lround(r * std::cos(a))), static_cast<int32_t>(std::lround(r * std::sin(a)))}; };
    line(16 * kMil, at(25 * kMil), at(33 * kMil));
    line(2 * kMil, at(25 * kMil), at(26 * kMil)); // a fine pen: the picture's pixel is 2 mil
    hit(0, 0);
    const int before = itemCount();
    run();
    EXPECT_TRUE(flashes().empty());
    EXPECT_EQ(itemCount(), before);
}

// Two thermals drawn alike share one custom definition and one D-code.
TEST_F(DrillRings, ThermalsDrawnAlikeShareOneDcode)
{
    thermal(0, 0, 25 * kMil, 10 * kMil, {0, 90, 180, 270}, 30);
    hit(0, 0);
    thermal(0, 1000 * kMil, 25 * kMil, 10 * kMil, {0, 90, 180, 270}, 30);
    hit(0, 1000 * kMil);
    run();
    ASSERT_EQ(flashes().size(), 2u);
    std::vector<int32_t> apertures;
    for (NodeRef* r = layer->nodeRefs->head; r; r = r->next)
        if (r->node && !Node_IsDeleted(r->node))
            apertures.push_back(r->node->aperture);
    ASSERT_EQ(apertures.size(), 2u);
    EXPECT_EQ(apertures[0], apertures[1]);
    int definitions = 0;
    for (CapDef* d = Obj_DesignCapDefs(w, 0)->first; d; d = d->next)
        ++definitions;
    EXPECT_EQ(definitions, 1);
}

// The decision between the donut and the thermal test: the hit inside the group's extents and
// nearer than the tolerance to their centre (min + max + 1) / 2.
TEST(DrillRingRules, TheDonutTestRunsForAHitNearTheCentre)
{
    const Box u{.xmin = -100, .ymax = 101, .xmax = 101, .ymin = -100}; // centre (1, 1)
    const struct {
        GeomPoint hit;
        int32_t tolerance;
        bool donut;
    } rows[] = {
        {{1, 1}, 1, true},   {{1, 11}, 10, false}, {{1, 10}, 11, true},
        {{8, 8}, 10, true},  {{9, 9}, 10, false},  {{-101, 1}, 500, false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(d2f::ringCentred(u, r.hit, r.tolerance), r.donut) << r.hit.x << "," << r.hit.y << " tol " << r.tolerance;
}

// The numeric rules of the ring measure: the outer and inner edges' centres and sums within
// 3,175 units, the D-code sizes rounded to whole mils ((v + 6,350) / 12,700 x 12,700).
TEST(DrillRingRules, EdgesAndRounding)
{
    const struct {
        int32_t e[4];
        bool centred;
    } edges[] = {
        {{-1000, -500, 500, 1000}, true},
        {{-10000, -5000, 5000 + 3174, 10000}, true},  // sums 0 and 3,174
        {{-10000, -5000, 5000 + 3175, 10000}, false}, // sums 0 and 3,175
        {{-10000, -5000 - 3175, 5000, 10000}, false},
    };
    for (const auto& r : edges)
        EXPECT_EQ(d2f::ringEdgesCentred(r.e), r.centred) << r.e[1] << " " << r.e[2];
    const struct {
        int32_t v, rounded;
    } sizes[] = {{6349, 0}, {6350, 12700}, {12700, 12700}, {19049, 12700}, {19050, 25400}, {762000 + 6349, 762000}};
    for (const auto& r : sizes)
        EXPECT_EQ(d2f::toWholeMils(r.v), r.rounded) << r.v;
}

} // namespace d2f_ring_test

namespace d2f_ring_test {

// Pictures for the edge rules: row r spans the columns given (empty when first > last).
struct Span {
    int32_t first, last;
};

RasterBitmap* picture(const std::vector<Span>& rows, int32_t width = 60)
{
    RasterBitmap* b = nullptr;
    if (Ras_NewBitmap(&b, 1, width, static_cast<int32_t>(rows.size())) != kRasOk)
        return nullptr;
    Ras_ClearBitmap(b);
    for (size_t r = 0; r < rows.size(); ++r)
        for (int32_t x = rows[r].first; x <= rows[r].last; ++x)
            Ras_SetPixel(b, x, static_cast<int32_t>(r), 1);
    return b;
}

std::vector<Span> spans(const RasterBitmap* b)
{
    std::vector<Span> out;
    for (int32_t r = 0; r < b->height; ++r) {
        Span s{1, 0};
        for (int32_t x = 0; x < b->width; ++x)
            if (Ras_GetPixel(b, x, r)) {
                if (s.first > s.last)
                    s.first = x;
                s.last = x;
            }
        out.push_back(s);
    }
    return out;
}

std::vector<Span> repeat(int n, Span s) { return std::vector<Span>(static_cast<size_t>(n), s); }
std::vector<Span> operator+(std::vector<Span> a, const std::vector<Span>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The edge cleaning: a stub more than 10 pixels narrower than the rows above goes with the rows
// after it; narrow rows above a row more than 10 pixels wider go; a taper of small steps stays.
TEST(DrawsToFlashEdges, CleaningClearsStubsAndKeepsTapers)
{
    const std::vector<Span> pad = repeat(20, {10, 39});
    const struct {
        const char* what;
        std::vector<Span> in, out;
    } cases[] = {
        {"a stub below", pad + repeat(8, {22, 26}), pad + repeat(8, {1, 0})},
        {"a stub 11 narrower", pad + repeat(4, {15, 33}), pad + repeat(4, {1, 0})},
        {"a step of 10 stays", pad + repeat(4, {15, 34}), pad + repeat(4, {15, 34})},
        {"a stub above", repeat(6, {22, 26}) + pad, repeat(6, {1, 0}) + pad},
        {"a taper", std::vector<Span>{{20, 29}, {18, 31}, {16, 33}, {14, 35}, {12, 37}, {10, 39}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RasterBitmap* b = picture(c.in);
        ASSERT_NE(b, nullptr);
        d2f::cleanEdges(b);
        const std::vector<Span> got = spans(b);
        const std::vector<Span>& want = c.out.empty() ? c.in : c.out;
        ASSERT_GE(got.size(), want.size());
        for (size_t r = 0; r < want.size(); ++r) {
            EXPECT_EQ(got[r].first, want[r].first) << "row " << r;
            EXPECT_EQ(got[r].last, want[r].last) << "row " << r;
        }
        Ras_FreeBitmap(&b);
    }
}

// The edge-symmetric cut: an edge moving in takes the other in by the larger step; both moving
// out go out by the smaller step; pixels are only cleared.
TEST(DrawsToFlashEdges, TheEdgeSymmetricCutMovesBothEdgesAlike)
{
    RasterBitmap* b = picture({{10, 30}, {12, 30}, {8, 34}, {8, 34}});
    ASSERT_NE(b, nullptr);
    d2f::edgeSymmetric(b, true);
    const std::vector<Span> got = spans(b);
    const Span want[] = {{10, 30}, {12, 28}, {8, 32}, {8, 32}};
    for (size_t r = 0; r < 4; ++r) {
        EXPECT_EQ(got[r].first, want[r].first) << "row " << r;
        EXPECT_EQ(got[r].last, want[r].last) << "row " << r;
    }
    Ras_FreeBitmap(&b);
    // From the last row upwards the same rules run the other way.
    b = picture({{8, 34}, {12, 30}, {10, 30}});
    d2f::edgeSymmetric(b, false);
    const std::vector<Span> up = spans(b);
    EXPECT_EQ(up[1].first, 12);
    EXPECT_EQ(up[1].last, 28);
    EXPECT_EQ(up[0].first, 8);
    EXPECT_EQ(up[0].last, 32);
    Ras_FreeBitmap(&b);
}

// The drill-guided walk honours an abort request after each hit: the rings converted before it
// stay donut flashes, the others stay painted; the later the abort, the more is converted.
TEST_F(DrillRings, TheDrillGuidedWalkStopsAtAnAbort)
{
    static int asks, after;
    static std::vector<std::string> seen; // what the window showed at each ask
    Opt_Services().d2fAbortPoll = [](Workspace* ws) {
        seen.push_back(D2f_ProgressCaption(ws) + " | " + D2f_ProgressText(ws));
        return ++asks > after ? 1 : 0;
    };
    const int32_t step = 500 * kMil;
    for (int i = 0; i < 3; ++i)
        hit(i * step, 0);
    int total = -1, previous = -1;
    for (int row = 0; row <= 12; ++row) {
        after = row == 0 ? 1 << 30 : total * (row - 1) / 10;
        asks = 0;
        SCOPED_TRACE(after);
        std::vector<Item*> old;
        for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next)
            old.push_back(r->item);
        for (Item* it : old)
            Item_Delete(w, Dsn_Of(w)->items, it, 1);
        std::vector<NetNode*> nodes;
        for (NodeRef* r = layer->nodeRefs ? layer->nodeRefs->head : nullptr; r; r = r->next)
            if (r->node && !Node_IsDeleted(r->node))
                nodes.push_back(r->node);
        for (NetNode* n : nodes)
            Node_Delete(w, Dsn_Of(w)->freeNodes, n, 1);
        // Rings of three sizes: each is recognised and converted on its own.
        for (int i = 0; i < 3; ++i)
            ring((60 + 10 * i) * kMil, 30 * kMil, i * step, 0);
        run();
        if (row == 0)
            total = asks;
        const std::vector<Flash> got = flashes();
        for (const Flash& f : got)
            EXPECT_EQ(f.type, kApTypeDonut);
        EXPECT_EQ(static_cast<int>(got.size()) + itemCount(), 3) << "a ring is either a flash or as it was";
        const int converted = static_cast<int>(got.size());
        if (row == 1) {
            EXPECT_EQ(converted, 0);
        }
        if (row > 1) {
            EXPECT_GE(converted, previous);
        }
        EXPECT_EQ(converted == 3, asks <= after);
        if (row == 0) {
            // Between the hits the walk's texts, inside a conversion the engine's.
            const std::string walk = "Automatic Draws to Flash: layer " + std::to_string(drills->number + 1) + " | Drill layer " +
                                     std::to_string(drills->number + 1) + " guides layer " + std::to_string(layer->number + 1);
            const std::string engine = "Draws->Flash: layer " + std::to_string(layer->number + 1) + " | Searching for the pattern";
            EXPECT_NE(std::find(seen.begin(), seen.end(), walk), seen.end());
            EXPECT_NE(std::find(seen.begin(), seen.end(), engine), seen.end());
            EXPECT_EQ(seen.back(), walk) << "after the last hit";
        }
        seen.clear();
        previous = converted;
    }
    Opt_Services().d2fAbortPoll.reset();
}

// An internal layer without drill layer (no drill path holds a hit) is walked without guide after
// a warning naming it; its painted pad is converted all the same.
TEST_F(DrillRings, WithoutADrillLayerTheInternalLayerIsWalkedAfterAWarning)
{
    const int32_t pen = 20 * kMil;
    line(pen, {0, 0}, {40 * kMil, 0});
    UiResponder_Clear();
    run();
    const std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    char label[96];
    Layer_FormatLabel(layer, label, sizeof label);
    EXPECT_NE(boxes[0].find(std::string("Layer ") + label + " has no drill layer"), std::string::npos) << boxes[0];
    EXPECT_EQ(flashes().size(), 1u);
    EXPECT_EQ(itemCount(), 0);
    UiResponder_Clear();
}

} // namespace d2f_ring_test
