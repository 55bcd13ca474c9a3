// The batch picture's own rasteriser: pixels whose centres lie inside the objects, agreement with
// the display's drawing of the same design, and flashes with clear parts.
#include <algorithm>
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "display/disp_render.h"
#include "disp_scene.h"
#include "model/cmpst.h"
#include "model/steprpt.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"
#include "platform/gdi/gdi_png.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

constexpr int32_t kPictureInch = kUnitsPerInch;

struct PixelPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> dark;
    bool at(int32_t x, int32_t y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && dark[static_cast<size_t>(y) * width + x];
    }
    int64_t count() const
    {
        int64_t n = 0;
        for (uint8_t d : dark)
            n += d;
        return n;
    }
};

class PictureRaster : public DispScene {
protected:
    void SetUp() override
    {
        DispScene::SetUp();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
    }
    void TearDown() override
    {
        Msg_CloseCatalog();
        DispScene::TearDown();
    }

    PixelPicture picture(RenderOptions o)
    {
        std::string path = dir_.file("picture.png");
        PixelPicture p;
        if (!Disp_RenderToPng(w, o, path.c_str()))
            return p;
        GdiBitmap* b = Gdi_ReadPng(path.c_str());
        if (!b)
            return p;
        GdiSurfaceInfo s {};
        Gdi_GetBitmapInfo(b, &s);
        p.width = s.width;
        p.height = s.height;
        for (int32_t y = 0; y < s.height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.bits) + y * s.stride);
            for (int32_t x = 0; x < s.width; ++x)
                p.dark.push_back(Gdi_PixelToColor(row[x]) == 0x000000u ? 1 : 0);
        }
        Gdi_DeleteBitmap(b);
        return p;
    }

    static RenderOptions window(int32_t dpi, Box box)
    {
        RenderOptions o;
        o.dpi = dpi;
        o.fit = false;
        o.window = box;
        return o;
    }

    Item* polygon(std::initializer_list<GeomPoint> outline, std::initializer_list<GeomPoint> hole = {})
    {
        SList* v = Node_NewList();
        for (const GeomPoint& p : outline)
            Vtx_Append(v, p.x, p.y, 0);
        DrawAttr a {layer, 0, kFillFilled, 0};
        Item* item = Item_CreatePolygon(w, Dsn_Items(w), v, &a, 0, kPolyPlain, nullptr, 1);
        if (item && hole.size() > 0) {
            SList* h = Node_NewList();
            for (const GeomPoint& p : hole)
                Vtx_Append(h, p.x, p.y, 0);
            if (!item->poly.voids)
                item->poly.voids = Node_NewList();
            Item_AddPolygon(item->poly.voids, h, &a, 0, kPolyPlain);
        }
        return item;
    }

    Item* arc(GeomPoint c, int32_t r, GeomPoint s, GeomPoint e, int32_t width)
    {
        DrawAttr a {layer, 0, kFillRoundEnds, width};
        return Item_CreateArc(w, Dsn_Items(w), c.x, c.y, r, s.x, s.y, e.x, e.y, &a, nullptr, 1);
    }

    TempDir dir_;
};

// Every kind of object the rasteriser draws, at odd places and angles, pictured by both ways at
// several resolutions: a pixel they differ on lies on an object's edge (the other picture has a
// pixel of its colour next to it), and they differ on few pixels. The display's drawing is the
// fatter of the two: it rounds widths up to its own pixels.
TEST_F(PictureRaster, AgreesWithTheDisplayDrawingExceptOnEdges)
{
    int32_t round = addAperture(kApTypeRound, kPictureInch / 7, kPictureInch / 7);
    int32_t square = addAperture(kApTypeSquare, kPictureInch / 9, kPictureInch / 9);
    int32_t ring = addAperture(kApTypeRound, kPictureInch / 4, kPictureInch / 4, kPictureInch / 8);
    for (int i = 0; i < 6; ++i) {
        flash(i % 3 == 0 ? round : i % 3 == 1 ? square : ring, kPictureInch / 5 + i * kPictureInch / 3 + 1234, kPictureInch / 4 + i * 777);
        line({{i * kPictureInch / 3, kPictureInch / 2}, {i * kPictureInch / 3 + kPictureInch / 4, kPictureInch + i * kPictureInch / 17}, {i * kPictureInch / 2, kPictureInch * 3 / 2}},
             kPictureInch / 40 + i * 3001, i % 2 ? kFillRoundEnds : 0);
    }
    line({{0, kPictureInch / 3}, {2 * kPictureInch, kPictureInch / 3 + kPictureInch / 11}}, 0);
    polygon({{kPictureInch / 10, kPictureInch * 8 / 5}, {kPictureInch * 19 / 10, kPictureInch * 17 / 10}, {kPictureInch, kPictureInch * 21 / 10}, {kPictureInch / 10, kPictureInch * 8 / 5}},
            {{kPictureInch / 2, kPictureInch * 17 / 10}, {kPictureInch, kPictureInch * 18 / 10}, {kPictureInch * 8 / 10, kPictureInch * 19 / 10}, {kPictureInch / 2, kPictureInch * 17 / 10}});
    arc({kPictureInch * 3 / 2, kPictureInch}, kPictureInch / 3, {kPictureInch * 3 / 2 + kPictureInch / 3, kPictureInch}, {kPictureInch * 3 / 2, kPictureInch + kPictureInch / 3}, kPictureInch / 30);
    arc({kPictureInch / 2, kPictureInch}, kPictureInch / 5, {kPictureInch / 2 + kPictureInch / 5, kPictureInch}, {kPictureInch / 2 + kPictureInch / 5, kPictureInch}, kPictureInch / 50);
    for (int32_t dpi : {100, 150, 300}) {
        SCOPED_TRACE(dpi);
        RenderOptions o = window(dpi, Box {-kPictureInch / 10, kPictureInch * 23 / 10, kPictureInch * 21 / 10, -kPictureInch / 10});
        PixelPicture own = picture(o);
        o.displayDrawing = true;
        PixelPicture display = picture(o);
        ASSERT_GT(own.count(), 0);
        ASSERT_EQ(own.width, display.width);
        ASSERT_EQ(own.height, display.height);
        int64_t differing = 0;
        for (int32_t y = 0; y < own.height; ++y) {
            for (int32_t x = 0; x < own.width; ++x) {
                if (own.at(x, y) == display.at(x, y))
                    continue;
                ++differing;
                const PixelPicture& other = own.at(x, y) ? display : own;
                bool edge = false;
                for (int32_t dy = -1; dy <= 1; ++dy)
                    for (int32_t dx = -1; dx <= 1; ++dx)
                        edge = edge || other.at(x + dx, y + dy);
                EXPECT_TRUE(edge) << "pixel " << x << "," << y << " dark only in the "
                                  << (own.at(x, y) ? "own" : "display's") << " picture";
            }
        }
        EXPECT_LT(differing * 10, own.count()) << "more than one dark pixel in ten differs";
    }
}

// A pixel whose centre lies on an object's edge belongs to one side only: two square pads that
// share an edge running through a column of centres take 40 and 40 columns, not 41 and 41, and
// their upper and lower edges through rows of centres leave 40 rows.
TEST_F(PictureRaster, CentresOnSharedEdgesAreCountedOnce)
{
    int32_t square = addAperture(kApTypeSquare, kPictureInch / 5, kPictureInch / 5);
    const int32_t half = kPictureInch / 400; // half a pixel at 200 dpi
    flash(square, kPictureInch / 2 + half, kPictureInch / 2 + half);
    flash(square, kPictureInch * 7 / 10 + half, kPictureInch / 2 + half);
    PixelPicture p = picture(window(200, Box {0, kPictureInch, kPictureInch, 0}));
    ASSERT_EQ(p.width, 200);
    int dark = 0;
    for (int32_t x = 0; x < p.width; ++x)
        dark += p.at(x, 100);
    EXPECT_EQ(dark, 80);
    int rows = 0;
    for (int32_t y = 0; y < p.height; ++y)
        rows += p.at(100, y);
    EXPECT_EQ(rows, 40);
}

// The clear hole of a ring flash takes away from the ring only: a track under the hole stays dark.
TEST_F(PictureRaster, FlashHoleLeavesWhatLiesUnderItDark)
{
    int32_t ring = addAperture(kApTypeRound, kPictureInch / 2, kPictureInch / 2, kPictureInch / 4);
    line({{0, kPictureInch / 2}, {kPictureInch, kPictureInch / 2}}, kPictureInch / 20);
    flash(ring, kPictureInch / 2, kPictureInch / 2);
    PixelPicture p = picture(window(100, Box {0, kPictureInch, kPictureInch, 0}));
    ASSERT_EQ(p.width, 100);
    EXPECT_TRUE(p.at(50, 50)) << "the track in the hole";
    EXPECT_FALSE(p.at(50, 44)) << "the hole above the track";
    EXPECT_TRUE(p.at(50, 30)) << "the ring";
}

// A flash lower or narrower than a pixel shows as one row or column of pixels wherever it lies
// between two rows of centres, as the display shows it; rows of such flashes (a logo) keep no
// gaps. A flash smaller than a pixel both ways is one pixel. The display's drawing showed such a
// flash as one of its own pixels, which its samples missed at three places in four. Along its
// length the display's drawing may take a pixel more, on the flash's edge.
TEST_F(PictureRaster, FlashLowerOrNarrowerThanAPixelShowsAsOneRun)
{
    const int32_t pixel = kPictureInch / 100;
    const int32_t thin = kPictureInch / 250; // 0.4 pixel at 100 dpi
    struct Row {
        const char* what;
        int32_t width, height;
        int columns, rows; // the dark columns and rows of the picture
    } rows[] = {{"lower", kPictureInch / 2, thin, 50, 1}, {"narrower", thin, kPictureInch / 2, 1, 50}, {"smaller", thin, thin, 1, 1}};
    int32_t base = 0; // each flash in an inch of its own
    for (const Row& r : rows) {
        const int32_t aperture = addAperture(kApTypeRectangle, r.width, r.height);
        // The flash's middle an eighth of a pixel further right and up each time, so that it lies
        // on and between rows and columns of centres.
        for (int32_t eighth = 0; eighth < 8; ++eighth, base += kPictureInch) {
            SCOPED_TRACE(std::string(r.what) + " moved by eighths: " + std::to_string(eighth));
            const int32_t middle = kPictureInch / 2 + eighth * pixel / 8;
            flash(aperture, base + middle, middle);
            for (bool engine : {false, true}) {
                SCOPED_TRACE(engine ? "the display's drawing" : "the rasteriser");
                RenderOptions o = window(100, Box {base, kPictureInch, base + kPictureInch, 0});
                o.displayDrawing = engine;
                PixelPicture p = picture(o);
                ASSERT_EQ(p.width, 100);
                int32_t left = p.width, right = -1, top = p.height, bottom = -1;
                for (int32_t y = 0; y < p.height; ++y)
                    for (int32_t x = 0; x < p.width; ++x)
                        if (p.at(x, y))
                            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                            bottom = std::max(bottom, y);
                const int columns = right - left + 1, rowsDark = bottom - top + 1;
                const int longer = engine ? 1 : 0;
                EXPECT_GE(columns, r.columns);
                EXPECT_LE(columns, r.columns + (r.columns > 1 ? longer : 0));
                EXPECT_GE(rowsDark, r.rows);
                EXPECT_LE(rowsDark, r.rows + (r.rows > 1 ? longer : 0));
                EXPECT_EQ(p.count(), int64_t {columns} * rowsDark) << "one unbroken run";
                // The run about the flash's middle: a pixel's edge at most away.
                const double across = static_cast<double>(middle) / pixel, down = p.height - across;
                EXPECT_LE(left, across);
                EXPECT_GE(right + 1, across);
                EXPECT_LE(top, down);
                EXPECT_GE(bottom + 1, down);
            }
        }
    }
}

// A drill layer's holes were drawn by the display, a pixel too wide here and there: they are discs
// of their tool's size, a pixel dark exactly when its centre lies inside, drilled slots strokes of
// the tool's width with round ends, and a hole smaller than a pixel one pixel.
TEST_F(PictureRaster, DrillHolesAndSlotsCoverThePixelsWhoseCentresTheyHold)
{
    Layer_SetType(layer, kLayerTypeNc);
    NcToolTable* table = Nc_NewToolTable(w, 1);
    const int32_t sizes[] = {425450, 474980, 650240, kPictureInch / 10, kPictureInch / 500}; // 0.0335 ... 0.002 in
    for (int32_t k = 0; k < 5; ++k)
        Nc_AddTool(table, k + 1, sizes[k]);
    Layer_SetNcTableQuiet(layer, table);
    SceneNcCleanup freeNc {w, layer};
    // Rows of holes of the first three tools, at odd places between the pixels of 500 dpi.
    struct Hole {
        double x, y, r; // inches
    };
    std::vector<Hole> holes;
    for (int32_t k = 0; k < 3; ++k) {
        NcElement* e = Nc_NewElement(kNcPlatedDrill, k + 1, 0);
        for (int32_t i = 0; i < 8; ++i) {
            const int32_t x = kPictureInch / 10 + i * kPictureInch / 10 + i * 3119, y = kPictureInch / 10 + k * kPictureInch / 10 + i * 1733;
            Nc_AddPoint(e, kNcHit, x, y);
            holes.push_back({double(x) / kPictureInch, double(y) / kPictureInch, sizes[k] / 2.0 / kPictureInch});
        }
        Nc_AppendElement(layer, e);
    }
    NcElement* slot = Nc_NewElement(kNcDrillSlot, 4, 0);
    const int32_t slotFrom[2] {kPictureInch / 10 + 1234, kPictureInch * 4 / 10 + 567}, slotTo[2] {kPictureInch * 6 / 10 + 2345, slotFrom[1]};
    slot->values.body[0] = slotFrom[0];
    slot->values.body[1] = slotFrom[1];
    slot->values.body[2] = slotTo[0];
    slot->values.body[3] = slotTo[1];
    Nc_AppendElement(layer, slot);
    NcElement* small = Nc_NewElement(kNcUnplatedDrill, 5, 0);
    Nc_AddPoint(small, kNcHit, kPictureInch * 8 / 10 + kPictureInch / 1000, kPictureInch * 4 / 10 + kPictureInch / 1000);
    Nc_AppendElement(layer, small);
    constexpr int32_t kDpi = 500;
    PixelPicture p = picture(window(kDpi, Box {0, kPictureInch / 2, kPictureInch, 0}));
    ASSERT_EQ(p.width, 500);
    int wrong = 0;
    for (int32_t y = 0; y < p.height; ++y) {
        for (int32_t x = 0; x < p.width; ++x) {
            const double cx = (x + 0.5) / kDpi, cy = 0.5 - (y + 0.5) / kDpi;
            bool inside = false;
            for (const Hole& h : holes)
                inside = inside || (cx - h.x) * (cx - h.x) + (cy - h.y) * (cy - h.y) < h.r * h.r;
            // The slot: within half the tool of its axis.
            const double ax = double(slotFrom[0]) / kPictureInch, bx = double(slotTo[0]) / kPictureInch;
            const double ay = double(slotFrom[1]) / kPictureInch, half = 0.05;
            const double nx = std::clamp(cx, ax, bx);
            inside = inside || (cx - nx) * (cx - nx) + (cy - ay) * (cy - ay) < half * half;
            // The small hole at (0.801, 0.401) inch: the pixel holding that point.
            inside = inside || (x == 400 && y == 49);
            wrong += p.at(x, y) != inside;
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels other than the holes' and the slot's";
}

// A tool shown as a target is drawn by the display, as on the screen, not as a hole.
TEST_F(PictureRaster, DrillHitOfATargetToolIsDrawnAsTheDisplayDrawsIt)
{
    Layer_SetType(layer, kLayerTypeNc);
    NcToolTable* table = Nc_NewToolTable(w, 1);
    Nc_AddTool(table, 1, kPictureInch / 5)->shape = kNcShapeTarget;
    Layer_SetNcTableQuiet(layer, table);
    SceneNcCleanup freeNc {w, layer};
    NcElement* hits = Nc_NewElement(kNcPlatedDrill, 1, 0);
    Nc_AddPoint(hits, kNcHit, kPictureInch / 2, kPictureInch / 2);
    Nc_AppendElement(layer, hits);
    RenderOptions o = window(200, Box {0, kPictureInch, kPictureInch, 0});
    const PixelPicture rasterised = picture(o);
    o.displayDrawing = true;
    const PixelPicture drawn = picture(o);
    ASSERT_EQ(rasterised.width, 200);
    EXPECT_GT(drawn.count(), 100);
    EXPECT_EQ(rasterised.dark, drawn.dark) << "the display's drawing either way";
}

// A stroke narrower than a pixel showed only where it covered pixel centres: lying between two
// rows of centres it vanished. Own-width lines, lines of a round and of a rectangular aperture and
// arcs all show as an unbroken run one pixel across, as the screen draws them.
TEST_F(PictureRaster, StrokeNarrowerThanAPixelShowsAsOnePixelAcross)
{
    const int32_t thin = kPictureInch / 250; // 0.4 pixel at 100 dpi
    struct Row {
        const char* what;
        int kind; // 0 own width, 1 round aperture, 2 rectangular aperture, 3 arc
    } rows[] = {{"own width", 0}, {"round aperture", 1}, {"rectangular aperture", 2}, {"arc", 3}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Each stroke in an inch of its own, between two rows of centres.
        const int32_t base = r.kind * kPictureInch;
        const int32_t between = base + kPictureInch / 2 + kPictureInch / 400;
        Item* item = nullptr;
        if (r.kind == 3) {
            // The top of a large circle runs between the rows across the window.
            const GeomPoint c {kPictureInch / 2, between - 4 * kPictureInch};
            item = arc(c, 4 * kPictureInch, {c.x + 4 * kPictureInch, c.y}, {c.x - 4 * kPictureInch, c.y}, thin);
        } else {
            item = line({{kPictureInch / 10, between}, {kPictureInch * 9 / 10, between}}, thin,
                        r.kind == 0 ? kFillRoundEnds : 0);
            if (item && r.kind != 0) {
                item->aperture = addAperture(r.kind == 1 ? kApTypeRound : kApTypeRectangle, thin, thin);
                item->width = -1;
            }
        }
        ASSERT_NE(item, nullptr);
        for (bool engine : {false, true}) { // the rasteriser and the display's drawing alike
            RenderOptions o = window(100, Box {0, base + kPictureInch, kPictureInch, base});
            o.displayDrawing = engine;
            PixelPicture p = picture(o);
            ASSERT_EQ(p.width, 100);
            for (int32_t x = 20; x < 80; x += 7) {
                int dark = 0;
                for (int32_t y = 0; y < p.height; ++y)
                    dark += p.at(x, y);
                if (engine)
                    EXPECT_GE(dark, 1) << "column " << x << " of the display's drawing";
                else
                    EXPECT_EQ(dark, 1) << "column " << x;
            }
        }
    }
}

// Step-and-repeat copies of items and flashes are drawn at every place of their image.
TEST_F(PictureRaster, StepAndRepeatCopiesAreDrawn)
{
    int32_t round = addAperture(kApTypeRound, kPictureInch / 10, kPictureInch / 10);
    int image = StepRpt_FindFree(w);
    ASSERT_GE(image, 0);
    ASSERT_NE(StepRpt_AddOffset(w, image, kPictureInch / 2, 0), nullptr);
    flash(round, kPictureInch / 4, kPictureInch / 4)->image = image;
    line({{kPictureInch / 8, kPictureInch * 3 / 4}, {kPictureInch * 3 / 8, kPictureInch * 3 / 4}}, kPictureInch / 20)->tag = image;
    PixelPicture p = picture(window(100, Box {0, kPictureInch, kPictureInch, 0}));
    ASSERT_EQ(p.width, 100);
    EXPECT_TRUE(p.at(25, 75)) << "the flash";
    EXPECT_TRUE(p.at(75, 75)) << "its copy";
    EXPECT_TRUE(p.at(25, 25)) << "the track";
    EXPECT_TRUE(p.at(75, 25)) << "its copy";
}

// The composite view's members are drawn in their order: a clear member takes away what the dark
// members before it set, and a dark member after it sets again.
TEST_F(PictureRaster, ClearCompositeMemberClearsOnlyWhatCameBefore)
{
    int32_t big = addAperture(kApTypeSquare, kPictureInch / 2, kPictureInch / 2);
    int32_t small = addAperture(kApTypeRound, kPictureInch / 20, kPictureInch / 20);
    Layer* cut = Layer_GetOrCreate(w->layers, 1);
    Layer* top = Layer_GetOrCreate(w->layers, 2);
    flash(big, kPictureInch / 2, kPictureInch / 2);
    line({{0, kPictureInch / 2}, {kPictureInch, kPictureInch / 2}}, kPictureInch / 10, kFillRoundEnds, cut);
    Node_Create(w, Dsn_Of(w)->freeNodes, kPictureInch / 2, kPictureInch / 2, top, small, nullptr, 1);
    Composite* c = Cmpst_GetOrCreate(w->design->composites, 0);
    ASSERT_NE(c, nullptr);
    Cmpst_AppendEntry(c, layer, kCmpstDark, 0);
    Cmpst_AppendEntry(c, cut, kCmpstClear, 0);
    Cmpst_AppendEntry(c, top, kCmpstDark, 0);
    w->settings->compositeView = 1;
    w->settings->compositeId = 0;
    PixelPicture p = picture(window(100, Box {0, kPictureInch, kPictureInch, 0}));
    ASSERT_EQ(p.width, 100);
    EXPECT_TRUE(p.at(50, 35)) << "the square above the cut";
    EXPECT_FALSE(p.at(35, 50)) << "the cut through the square";
    EXPECT_FALSE(p.at(5, 50)) << "the cut beside the square leaves the ground";
    EXPECT_TRUE(p.at(50, 50)) << "the dark flash after the cut";
}

} // namespace
