// Draws to flash on regions: pads written as filled outlines (as KiCad writes rounded rectangles
// in regions, the corners cut into many chords) come back as flashes whose picture is the
// original flash's, rounded corners included; a shape is taken only when it lies within the
// tolerance of the region, and at tolerance 0 only an exact one.
#include <gtest/gtest.h>

#include <cmath>

#include "apertures/ap_rect.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "gerber/gbr_test_env.h"
#include "model/aperture_base.h"
#include "model/item_ref.h"
#include "model/node_ref.h"
#include "optimize/d2f.h"
#include "optimize/d2f_internal.h"
#include "platform/kyvexpe/poly_wrap.h"
#include "polyengine/poly_items.h"
#include "raster/ras_bitmap.h"
#include "raster/ras_mask.h"

namespace d2f_true_shape_test {

constexpr int32_t kMm = 500000;
constexpr int32_t kChordDeviation = 50; // 0.1 um: many chords per corner

class RegionsToFlash : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        D2f_RegisterCommands();
        for (Layer* l = w->layers->head; l; l = l->next)
            Layer_SetState(l, l == layer ? kLayerShown : kLayerHidden);
    }

    // The aperture's outline at (x, y) as a filled region of chords.
    Item* region(const Aperture* ap, int32_t x, int32_t y)
    {
        PEGeom g = ap->NewGeometryAt(x, y);
        SList* outline = g ? PolyEng_OutlineVertices(g, kChordDeviation) : nullptr;
        Poly_DeleteGeom(g);
        const DrawAttr attr{layer, -1, kFillFilled, 0};
        return outline ? Item_CreatePolygon(w, Dsn_Of(w)->items, outline, &attr, 0, kPolyPlain, nullptr, 1) : nullptr;
    }
    Item* box(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        SList* v = Node_NewList();
        for (GeomPoint p : {GeomPoint{x0, y0}, GeomPoint{x0, y1}, GeomPoint{x1, y1}, GeomPoint{x1, y0}, GeomPoint{x0, y0}})
            Vtx_Append(v, p.x, p.y, 0);
        const DrawAttr attr{layer, -1, kFillFilled, 0};
        return Item_CreatePolygon(w, Dsn_Of(w)->items, v, &attr, 0, kPolyPlain, nullptr, 1);
    }
    int runAutomatic(int32_t tolerance)
    {
        Cmd_RunOp(w, 10500, 0, 1, 0, 0, 0, nullptr);
        Cmd_RunOp(w, 10501, 4 * kMm, 4 * kMm, kMm / 10, tolerance, 0, "");
        Cmd_RunOp(w, 10624, 0, 0, 0, 0, 0, nullptr);
        return Cmd_RunOp(w, 10634, 0, 0, 0, 0, 0, nullptr);
    }
    std::vector<const NetNode*> flashes() const
    {
        std::vector<const NetNode*> out;
        for (NodeRef* r = layer->nodeRefs ? layer->nodeRefs->head : nullptr; r; r = r->next)
            if (r->node && !Node_IsDeleted(r->node))
                out.push_back(r->node);
        return out;
    }
    int itemCount() const
    {
        int n = 0;
        for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next)
            ++n;
        return n;
    }
    // A picture of the box at the pixel size: the given flashes, or the layer's flashes.
    d2f::Bitmap picture(Box area, int32_t pixel, const std::vector<std::pair<const Aperture*, GeomPoint>>& of)
    {
        d2f::Bitmap b = d2f::newRect(pixel, d2f::widthOf(area), d2f::heightOf(area));
        EXPECT_TRUE(b);
        Ras_CentreAt(b.get(), d2f::centreX(area), d2f::centreY(area));
        d2f::Masks masks;
        for (const auto& [ap, at] : of)
            Ras_FlashAperture(w, b.get(), masks.list(), at.x, at.y, ap, 1);
        return b;
    }
    std::vector<std::pair<const Aperture*, GeomPoint>> layerFlashes() const
    {
        std::vector<std::pair<const Aperture*, GeomPoint>> out;
        for (const NetNode* n : flashes())
            out.push_back({Dcode_GetAperture(table, n->aperture), GeomPoint{n->x, n->y}});
        return out;
    }
    d2f::OwnedAperture rounded(int32_t sx, int32_t sy, int32_t r) { return d2f::OwnedAperture(Ap_Make<ApRectRounded>(sx, sy, r, 0)); }
    d2f::OwnedAperture plain(int type, int32_t a, int32_t b = 0)
    {
        return d2f::OwnedAperture(Dcode_NewAperture(type, a, b, 0, nullptr, nullptr));
    }
};

// KiCad's pads as regions (a rounded rectangle of a quarter corner ratio, upright too, a
// rectangle, a circle, an oval) come back as flashes: the picture of the flashes made, at 1 um
// pixels, differs from the picture of the original flashes by no solid block of 3 x 3 pixels,
// with the 0.0127 mm tolerance of the user's run. The rounded rectangles keep their corners.
TEST_F(RegionsToFlash, RoundedRectangleRegionsComeBackPixelTrueAsRoundedFlashes)
{
    std::vector<d2f::OwnedAperture> originals;
    originals.push_back(rounded(kMm * 13 / 10, kMm * 8 / 10, kMm / 5));
    originals.push_back(rounded(kMm * 6 / 10, kMm * 15 / 10, kMm * 15 / 100));
    originals.push_back(plain(kApTypeRectangle, kMm, kMm * 6 / 10));
    originals.push_back(plain(kApTypeRound, kMm * 8 / 10));
    originals.push_back(plain(kApTypeOblong, kMm * 16 / 10, kMm * 8 / 10));
    std::vector<std::pair<const Aperture*, GeomPoint>> placed;
    for (size_t i = 0; i < originals.size(); ++i) {
        const GeomPoint at{static_cast<int32_t>(i) * 3 * kMm, kMm};
        ASSERT_NE(region(originals[i].get(), at.x, at.y), nullptr);
        placed.push_back({originals[i].get(), at});
    }
    runAutomatic(6350);
    EXPECT_EQ(itemCount(), 0);
    ASSERT_EQ(flashes().size(), originals.size());
    int roundedMade = 0;
    for (const NetNode* n : flashes()) {
        const Aperture* ap = Dcode_GetAperture(table, n->aperture);
        roundedMade += ApBase_GetType(ap) == kApTypeRectRounded ? 1 : 0;
    }
    EXPECT_EQ(roundedMade, 2);
    const Box area{-kMm, 3 * kMm, 14 * kMm, -kMm};
    const int32_t pixel = 500; // 1 um
    d2f::Bitmap before = picture(area, pixel, placed);
    d2f::Bitmap after = picture(area, pixel, layerFlashes());
    ASSERT_TRUE(before && after);
    const int64_t dark = Ras_CountSet(before.get());
    Ras_Xor(after.get(), before.get());
    printf("[suite] regions to flash: %lld of %lld dark pixels differ at 1 um\n", static_cast<long long>(Ras_CountSet(after.get())),
           static_cast<long long>(dark));
    EXPECT_GT(dark, 1000000);
    EXPECT_FALSE(d2f::holdsBlock(after.get(), 3));
}

// The rectangle of a rounded region lies off it by its corner's distance e to the region (the
// bounds' corner to the chord nearest it): a tolerance just below e gives a rounded rectangle of
// the region's radius, at e and above the rectangle; the flash's picture lies within the
// tolerance of the region's either way.
TEST_F(RegionsToFlash, ARoundedRegionIsARectangleOnlyWhenItsCornerErrorIsWithinTheTolerance)
{
    const int32_t sx = kMm, sy = kMm * 6 / 10, r = 48284; // corner error about 20,000 units
    const d2f::OwnedAperture original = rounded(sx, sy, r);
    // The error as the region has it: the nearest chord to the corner (x0 + sx/2, y0 + sy/2).
    Item* probe = region(original.get(), 0, 0);
    ASSERT_NE(probe, nullptr);
    double e = HUGE_VAL;
    const Vertex* v = Vtx_First(probe->poly.outline);
    for (int32_t i = 0; v && i + 1 < probe->poly.outline->count; ++i, v = v->next) {
        const double ax = v->x, ay = v->y, bx = v->next->x, by = v->next->y;
        const double px = sx / 2, py = sy / 2, dx = bx - ax, dy = by - ay;
        const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        e = std::min(e, std::hypot(px - ax - t * dx, py - ay - t * dy));
    }
    Item_Delete(w, Dsn_Of(w)->items, probe, 1);
    ASSERT_NEAR(e, r * (std::sqrt(2.0) - 1), 2);
    struct Row {
        const char* what;
        int32_t tolerance;
        int type;
    };
    const Row rows[] = {
        {"just below", static_cast<int32_t>(std::floor(e)) - 1, kApTypeRectRounded},
        {"at", static_cast<int32_t>(std::ceil(e)), kApTypeRectangle},
        {"above", static_cast<int32_t>(std::ceil(e)) + 5000, kApTypeRectangle},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (const NetNode* n : flashes())
            Node_Delete(w, Dsn_Of(w)->freeNodes, const_cast<NetNode*>(n), 1);
        ASSERT_NE(region(original.get(), 0, 0), nullptr);
        runAutomatic(row.tolerance);
        ASSERT_EQ(flashes().size(), 1u);
        EXPECT_EQ(itemCount(), 0);
        const Aperture* ap = Dcode_GetAperture(table, flashes()[0]->aperture);
        EXPECT_EQ(ApBase_GetType(ap), row.type);
        EXPECT_NEAR(ApBase_GetSizeX(ap), sx, 1);
        EXPECT_NEAR(ApBase_GetSizeY(ap), sy, 1);
        if (row.type == kApTypeRectRounded) {
            EXPECT_NEAR(static_cast<const ApRectRounded*>(ap)->GetCornerSize(), r, 100);
        }
        // Within the tolerance: a square of the difference has its middle within the tolerance of
        // the other outline, so none is wider than twice the tolerance (8 pixels), plus a pixel
        // of rasterising.
        const int32_t pixel = row.tolerance / 4;
        const Box area{-kMm, kMm, kMm, -kMm};
        d2f::Bitmap before = picture(area, pixel, {{original.get(), GeomPoint{0, 0}}});
        d2f::Bitmap after = picture(area, pixel, layerFlashes());
        Ras_Xor(after.get(), before.get());
        EXPECT_TRUE(d2f::holdsBlock(after.get(), 1) == (row.type == kApTypeRectangle));
        EXPECT_FALSE(d2f::holdsBlock(after.get(), 9));
    }
}

// At tolerance 0 a region that is exactly a rectangle, and a disc painted by a fat round pen,
// become their flashes; a rounded rectangle of chords matches no shape exactly and stays.
TEST_F(RegionsToFlash, ToleranceZeroConvertsExactShapesOnly)
{
    box(0, 0, kMm, kMm * 6 / 10);
    const int32_t pen = Dcode_Define(table, kApTypeRound, kMm * 7 / 10, 0, 0, nullptr, nullptr);
    const DrawAttr attr{layer, pen, 0, -1};
    Item_CreateCircle(w, Dsn_Of(w)->items, 5 * kMm, 0, kMm / 20, &attr, nullptr, 1);
    const d2f::OwnedAperture chords = rounded(kMm, kMm * 6 / 10, kMm / 10);
    ASSERT_NE(region(chords.get(), 10 * kMm, 0), nullptr);
    runAutomatic(0);
    const std::vector<const NetNode*> got = flashes();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(itemCount(), 1); // the rounded region
    for (const NetNode* n : got) {
        const Aperture* ap = Dcode_GetAperture(table, n->aperture);
        if (n->x < 2 * kMm) {
            EXPECT_EQ(ApBase_GetType(ap), kApTypeRectangle);
            EXPECT_EQ(ApBase_GetSizeX(ap), kMm);
            EXPECT_EQ(ApBase_GetSizeY(ap), kMm * 6 / 10);
            EXPECT_EQ(n->x, kMm / 2);
            EXPECT_EQ(n->y, kMm * 3 / 10);
        } else {
            EXPECT_EQ(ApBase_GetType(ap), kApTypeRound);
            EXPECT_EQ(ApBase_GetSizeX(ap), kMm * 8 / 10);
            EXPECT_EQ(n->x, 5 * kMm);
            EXPECT_EQ(n->y, 0);
        }
    }
}

} // namespace d2f_true_shape_test
