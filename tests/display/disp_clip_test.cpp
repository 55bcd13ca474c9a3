// Paths that reach beyond the view are clamped to it before they are drawn: the pixels inside the
// view are those of the whole, unclipped figure.
#include <random>

#include "display/disp_draw.h"
#include "display/disp_scene.h"

namespace {

constexpr GdiColor kDrawGreen = 0x00FF00; // palette entry 2: draws

// A polygon's points in pixels right and up of the view centre.
using Outline = std::vector<GeomPoint>;

// Five random corners round the centre, within 250 pixels of it or (every other one on average)
// up to 100,000 pixels away, where the view clamps them; joined by a diagonal and a straight edge
// each: a one-pixel pen draws the same pixels along such an edge wherever it is cut, so the clamped
// figure must match the unclipped one pixel for pixel.
Outline randomOutline(std::mt19937& random, GeomPoint centre)
{
    GeomPoint corners[5];
    for (GeomPoint& c : corners) {
        int32_t far = random() % 2 ? 400 : 1;
        c = GeomPoint {centre.x + far * (static_cast<int32_t>(random() % 501) - 250),
                       centre.y + far * (static_cast<int32_t>(random() % 501) - 250)};
    }
    Outline outline;
    for (int i = 0; i < 5; ++i) {
        GeomPoint a = corners[i], b = corners[(i + 1) % 5];
        int32_t d = std::min(std::abs(b.x - a.x), std::abs(b.y - a.y));
        outline.push_back(a);
        outline.push_back(GeomPoint {a.x + (b.x > a.x ? d : -d), a.y + (b.y > a.y ? d : -d)});
    }
    return outline;
}

class DispClip : public DispScene {
protected:
    // Hides the layer drawn on so far and draws on a fresh one from now on.
    void showNextLayerOnly()
    {
        layer->state = 1;
        layer = Layer_GetOrCreate(w->layers, layer->number + 1);
        Layer_SetColor(layer, 0);
        Layer_SetAltColor(layer, 2);
    }

    void polygon(const Outline& outline)
    {
        SList* v = Node_NewList();
        for (const GeomPoint& p : outline)
            Vtx_Append(v, px(p.x), px(p.y), 0);
        Vtx_Append(v, px(outline.front().x), px(outline.front().y), 0);
        DrawAttr a {layer, 0, kFillFilled, 0};
        Item_CreatePolygon(w, Dsn_Items(w), v, &a, 0, kPolyPlain, nullptr, 1);
    }

    // The picture of the outline drawn straight through the graphics layer in screen coordinates, as
    // the view draws a filled polygon (a one-pixel pen and a brush of the draw colour): nothing clips.
    static std::vector<uint32_t> unclippedPicture(const Outline& outline)
    {
        std::vector<GdiPoint> screen;
        for (const GeomPoint& p : outline)
            screen.push_back(GdiPoint {kSceneWidth / 2 + p.x, kSceneHeight / 2 - p.y});
        GdiBitmap* bitmap = Gdi_CreateBitmap(kSceneWidth, kSceneHeight, 32);
        GdiDC* dc = Gdi_CreateMemoryDC(nullptr);
        GdiBitmap* held = Gdi_SelectBitmap(dc, bitmap);
        GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, 1, kDrawGreen);
        GdiBrush* brush = Gdi_CreateSolidBrush(kDrawGreen);
        GdiPen* oldPen = Gdi_SelectPen(dc, pen);
        GdiBrush* oldBrush = Gdi_SelectBrush(dc, brush);
        Gdi_Polygon(dc, screen.data(), static_cast<int32_t>(screen.size()));
        std::vector<uint32_t> out = pixelsOf(dc);
        Gdi_SelectPen(dc, oldPen);
        Gdi_SelectBrush(dc, oldBrush);
        Gdi_SelectBitmap(dc, held);
        Gdi_DeletePen(pen);
        Gdi_DeleteBrush(brush);
        Gdi_DeleteDC(dc);
        Gdi_DeleteBitmap(bitmap);
        return out;
    }

    // The pixels where the view's picture and the unclipped one differ in being drawn.
    int64_t differing(const Outline& outline)
    {
        std::vector<uint32_t> drawn = pixels(), whole = unclippedPicture(outline);
        int64_t n = 0;
        for (size_t i = 0; i < drawn.size(); ++i)
            n += (Gdi_PixelToColor(drawn[i]) == kDrawGreen) != (Gdi_PixelToColor(whole[i]) == kDrawGreen);
        return n;
    }
};

// Polygons running past a corner of the view were cut along a slanted line from where they left
// the view to where they came back (the run outside was given the wrong corner), and a polygon
// past an edge could be filled along the edge.
TEST_F(DispClip, PolygonsPastEachCornerAndEdgeFillAsTheWholePolygonWould)
{
    const struct {
        const char* where;
        GeomPoint centre;
    } rows[] = {
        {"upper right corner", {100, 75}}, {"upper left corner", {-100, 75}}, {"lower left corner", {-100, -75}},
        {"lower right corner", {100, -75}}, {"top edge", {0, 75}},           {"bottom edge", {0, -75}},
        {"left edge", {-100, 0}},           {"right edge", {100, 0}},
    };
    std::mt19937 random(7);
    for (const auto& row : rows) {
        for (int i = 0; i < 20; ++i) {
            Outline outline = randomOutline(random, row.centre);
            showNextLayerOnly();
            polygon(outline);
            render();
            EXPECT_EQ(differing(outline), 0) << row.where << ", polygon " << i;
        }
    }
}

// A flash centred on each corner of the view covers its own part of the view and nothing more. The
// view draws a box with its last row and column, so the whole flash is 121 x 81 pixels.
TEST_F(DispClip, FlashCutByTheViewsEdgeFillsOnlyItsOwnPart)
{
    int32_t square = addAperture(kApTypeSquare, px(120), px(80));
    const struct {
        GeomPoint corner;
        int64_t pixels;
    } rows[] = {{{100, 75}, 60 * 41}, {{-100, 75}, 61 * 41}, {{-100, -75}, 61 * 40}, {{100, -75}, 60 * 40}};
    for (const auto& row : rows) {
        showNextLayerOnly();
        flash(square, px(row.corner.x), px(row.corner.y));
        render();
        EXPECT_EQ(countColor(0x0000FF), row.pixels) << row.corner.x << "," << row.corner.y;
    }
}

TEST(DispClampPath, PathsOutsideGiveNothingAndRingsRoundTheBoxItsOutline)
{
    const Box box {0, 100, 200, 0};
    auto list = [](std::initializer_list<GeomPoint> points) {
        SList* v = Node_NewList();
        for (const GeomPoint& p : points)
            Vtx_Append(v, p.x, p.y, 0);
        return v;
    };
    std::vector<GeomPoint> out;
    SList* around = list({{-50, -50}, {300, -50}, {300, 300}, {-50, 300}});
    EXPECT_TRUE(Disp_ClampPathToBox(around, 0, 0, box, true, &out)) << "a ring round the box";
    EXPECT_EQ(out.size(), 5u);
    SList* aside = list({{300, -50}, {400, 50}, {300, 300}});
    EXPECT_FALSE(Disp_ClampPathToBox(aside, 0, 0, box, true, &out)) << "a ring beside the box";
    EXPECT_FALSE(Disp_ClampPathToBox(around, 0, 0, box, false, &out)) << "an open path round the box";
    EXPECT_TRUE(Disp_ClampPathToBox(aside, -200, 0, box, false, &out)) << "moved into the box";
    Vtx_FreeList(around, 1);
    Vtx_FreeList(aside, 1);
}

} // namespace
