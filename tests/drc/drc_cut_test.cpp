// A violation against a large polygon (a pour, a plane) keeps the piece of it round the finding,
// not the whole polygon: ten thousand findings against one plane of a four-layer board checked
// without nets made ten thousand copies of it and overflowed the memory total. Small polygons and
// other objects are still copied whole.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "analysis/ana_ap_geom.h"
#include "apertures/ap_module.h"
#include "core/app_workspace.h"
#include "drc/drc_check.h"
#include "drc/drc_cut.h"
#include "model/design_data.h"
#include "model/drc_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/vertex.h"
#include "polyengine/poly_build.h"
#include "support/design_fixture.h"

namespace {

constexpr int32_t kMm = 500000;

// A closed square outline from (x0, y0) of the side, each side cut into `perSide` edges.
SList* square(int32_t x0, int32_t y0, int32_t side, int perSide)
{
    SList* v = Node_NewList();
    const int32_t step = side / perSide;
    for (int i = 0; i < perSide; ++i)
        Vtx_Append(v, x0 + i * step, y0, 0);
    for (int i = 0; i < perSide; ++i)
        Vtx_Append(v, x0 + side, y0 + i * step, 0);
    for (int i = 0; i < perSide; ++i)
        Vtx_Append(v, x0 + side - i * step, y0 + side, 0);
    for (int i = 0; i < perSide; ++i)
        Vtx_Append(v, x0, y0 + side - i * step, 0);
    Vtx_Append(v, x0, y0, 0);
    return v;
}

class DrcCutTest : public testing::Test {
protected:
    void SetUp() override
    {
        Ap_RegisterModule();
        Ana_RegisterApertureGeometry();
        Fixture_Build(&f_);
        w_ = f_.w;
        s_ = DrcData_Settings(w_);
        items_ = Node_NewList();
    }
    void TearDown() override
    {
        DrcData_ClearViolations(w_);
        Item_FreeList(items_);
        Fixture_Destroy(&f_);
        Model_Services().resetAll();
    }
    // A 100 mm plane on the plane layer, its outline of 4 x perSide edges, with a 2 mm square void
    // at (50, 50) mm.
    Item* plane(int perSide)
    {
        DrawAttr attr{f_.plane, 3, 1, 0};
        Item* p = Item_AddPolygon(items_, square(0, 0, 100 * kMm, perSide), &attr, 0, kPolyPlain);
        DrawAttr clear{f_.plane, 3, 0, 0};
        Item_AddPolygon(p->poly.voids, square(49 * kMm, 49 * kMm, 2 * kMm, 1), &clear, 0, kPolyPlain);
        return p;
    }
    Box extents(const Item* item) const
    {
        Box b{};
        Item_Extents(&b, w_, item);
        return b;
    }
    FixtureDesign f_;
    Workspace* w_ = nullptr;
    DrcSettings* s_ = nullptr;
    SList* items_ = nullptr;
};

TEST_F(DrcCutTest, OnlyPolygonsOfMoreThanTheBoundAreCut)
{
    // A plane's outline has 4 x perSide + 1 vertices and its void five.
    const struct {
        int perSide;
        bool large;
    } rows[] = {{62, false}, {63, true}, {1, false}, {500, true}};
    for (const auto& r : rows) {
        const Item* p = plane(r.perSide);
        EXPECT_EQ(DrcCut_IsLarge(p), r.large) << 4 * r.perSide + 1 + 5 << " vertices";
    }
    // At the bound exactly: a ring of that many vertices is copied whole, one more is cut.
    for (const int count : {kDrcCutVertices, kDrcCutVertices + 1}) {
        SList* ring = Node_NewList();
        for (int i = 0; i < count; ++i) {
            const double a = 2 * M_PI * i / count;
            Vtx_Append(ring, static_cast<int32_t>(std::lround(10 * kMm * std::cos(a))),
                       static_cast<int32_t>(std::lround(10 * kMm * std::sin(a))), 0);
        }
        DrawAttr attr{f_.plane, 3, 1, 0};
        const Item* p = Item_AddPolygon(items_, ring, &attr, 0, kPolyPlain);
        ASSERT_EQ(Vtx_ListCount(p->poly.outline), count);
        EXPECT_EQ(DrcCut_IsLarge(p), count > kDrcCutVertices) << count;
    }
    EXPECT_FALSE(DrcCut_IsLarge(nullptr));
    EXPECT_FALSE(DrcCut_IsLarge(f_.line));
}

TEST_F(DrcCutTest, ThePieceIsThePlaneWithinTheWindowWithItsVoidAndAttributes)
{
    const Item* p = plane(100);
    SList* to = Node_NewList();
    DrawAttr attr{f_.plane, 3, 1, 0};
    const double mm2 = PolyEng_NetArea(Item_AddPolygon(items_, square(0, 0, kMm, 1), &attr, 0, kPolyPlain));
    const struct {
        Box window;
        double area; // mm^2
        Box want;
    } rows[] = {
        // Round the void: 6 x 6 mm less the 2 x 2 mm void.
        {Box{47 * kMm, 53 * kMm, 53 * kMm, 47 * kMm}, 32.0, Box{47 * kMm, 53 * kMm, 53 * kMm, 47 * kMm}},
        // Over the plane's corner: what lies on the plane, 3 x 3 mm.
        {Box{-3 * kMm, 3 * kMm, 3 * kMm, -3 * kMm}, 9.0, Box{0, 3 * kMm, 3 * kMm, 0}},
    };
    for (const auto& r : rows) {
        Item* piece = DrcCut_PieceNear(w_, p, r.window, GeomPoint{r.window.xmin, r.window.ymin}, to);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->layer, f_.plane);
        EXPECT_EQ(piece->aperture, p->aperture);
        EXPECT_NEAR(PolyEng_NetArea(piece) / mm2, r.area, 1e-6);
        const Box b = extents(piece);
        EXPECT_EQ(b.xmin, r.want.xmin);
        EXPECT_EQ(b.xmax, r.want.xmax);
        EXPECT_EQ(b.ymin, r.want.ymin);
        EXPECT_EQ(b.ymax, r.want.ymax);
    }
    // A slot through the window leaves two pieces: the one the finding lies on is kept.
    {
        DrawAttr dark{f_.plane, 3, 1, 0}, clear{f_.plane, 3, 0, 0};
        Item* slotted = Item_AddPolygon(items_, square(0, 0, 100 * kMm, 100), &dark, 0, kPolyPlain);
        SList* slot = Node_NewList();
        for (const GeomPoint q : {GeomPoint{99 * kMm / 2, kMm}, GeomPoint{101 * kMm / 2, kMm},
                                  GeomPoint{101 * kMm / 2, 99 * kMm}, GeomPoint{99 * kMm / 2, 99 * kMm},
                                  GeomPoint{99 * kMm / 2, kMm}})
            Vtx_Append(slot, q.x, q.y, 0);
        Item_AddPolygon(slotted->poly.voids, slot, &clear, 0, kPolyPlain);
        const Box window{47 * kMm, 53 * kMm, 53 * kMm, 47 * kMm};
        for (const int32_t x : {52 * kMm, 48 * kMm}) {
            Item* piece = DrcCut_PieceNear(w_, slotted, window, GeomPoint{x, 50 * kMm}, to);
            ASSERT_NE(piece, nullptr);
            const Box b = extents(piece);
            EXPECT_EQ(b.xmin, x > 50 * kMm ? 101 * kMm / 2 : 47 * kMm) << x;
            EXPECT_EQ(b.xmax, x > 50 * kMm ? 53 * kMm : 99 * kMm / 2) << x;
        }
    }
    // A window beside the plane keeps nothing.
    EXPECT_EQ(DrcCut_PieceNear(w_, p, Box{110 * kMm, 120 * kMm, 120 * kMm, 110 * kMm}, GeomPoint{}, to), nullptr);
    Item_FreeList(to);
}

TEST_F(DrcCutTest, TheWindowIsTheFindingGrownByTwiceTheRuleAtLeastAMillimetre)
{
    const Item* p = plane(100);
    DrcShape a;
    a.selKind = 1;
    a.item = p;
    a.layer = f_.plane;
    const GeomPoint p1{20 * kMm, 20 * kMm}, p2{20 * kMm, 20 * kMm + kMm / 10};
    // Rule, then the margin it gives.
    for (const auto& [rule, margin] : {std::pair{kMm / 5, kMm}, std::pair{kMm / 2, kMm}, std::pair{kMm, 2 * kMm}}) {
        DrcData_ClearViolations(w_);
        Drc_RecordViolation(w_, 4, 1, f_.plane->number, f_.plane->number, rule, 0, p1, p2, &a, &a);
        ASSERT_EQ(s_->violations.size(), 1u);
        const Box got = extents(s_->violations[0].objects[0].item);
        EXPECT_EQ(got.xmin, 20 * kMm - margin) << rule;
        EXPECT_EQ(got.ymax, 20 * kMm + kMm / 10 + margin) << rule;
    }
}

TEST_F(DrcCutTest, AViolationKeepsThePieceOfALargePlaneAndAWholeCopyOfASmallOne)
{
    for (const int perSide : {100, 10}) {
        DrcData_ClearViolations(w_);
        const Item* p = plane(perSide);
        DrcShape a;
        a.selKind = 1;
        a.item = p;
        a.layer = f_.plane;
        DrcShape b = a;
        const GeomPoint p1{20 * kMm, 20 * kMm}, p2{20 * kMm + kMm / 10, 20 * kMm};
        Drc_RecordViolation(w_, 4, 1, f_.plane->number, f_.plane->number, kMm / 5, kMm / 10, p1, p2, &a, &b);
        ASSERT_EQ(s_->violations.size(), 1u) << perSide;
        for (const DrcErrObject& o : s_->violations[0].objects) {
            ASSERT_NE(o.item, nullptr);
            const Box got = extents(o.item);
            if (perSide == 100) {
                // Grown by a millimetre (twice the rule is less) round the two points.
                EXPECT_EQ(got.xmin, 19 * kMm);
                EXPECT_EQ(got.xmax, 21 * kMm + kMm / 10);
                EXPECT_EQ(got.ymin, 19 * kMm);
                EXPECT_EQ(got.ymax, 21 * kMm);
            } else {
                const Box whole = extents(p);
                EXPECT_EQ(got.xmin, whole.xmin);
                EXPECT_EQ(got.xmax, whole.xmax);
                EXPECT_EQ(Item_First(o.item->poly.voids) != nullptr, true) << "the void is copied";
            }
        }
    }
}

} // namespace
