/*
 * Exercises the bitmap code from drawing to verdict: layers are drawn and written as BMP files,
 * those files are read back, and pairs of them are compared. The tests share a fixture that builds
 * a design with its workspace and a temporary directory for the images, reports and logs. Its
 * helpers draw a sample layer, write small bitmaps, run a compare and fetch the report. Two tests
 * hold their output against golden files, so the version text is fixed and the temporary path is
 * masked in reports.
 */
#include "raster/ras_bmp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "raster/ras_draw.h"
#include "raster/ras_mask.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/vertex.h"
#include "polygons/log_files.h"
#include "support/design_fixture.h"
#include "support/disc_apertures.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

// A file that cannot be opened gives an empty string, the same as an empty file, and tests below
// rely on this to show that no image content was written. Binary mode keeps the bytes as stored,
// which the size and golden checks need.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& bytes)
{
    // The temporary stream is closed at the end of the statement, so the bytes are on file before
    // the caller reads them. Opening truncates, so a shorter file leaves no tail of a longer one
    // written earlier under the same name.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string dataFile(const char* name) { return Test_DataPath("") + "/bitmap/" + name; }

// Takes the points as given and does not close a ring; drawnLayer repeats its first point at the
// end for that reason.
SList* vertices(std::initializer_list<GeomPoint> points)
{
    SList* list = Node_NewList();
    for (const GeomPoint& p : points)
        Vtx_Append(list, p.x, p.y, 0);
    return list;
}

// GoogleTest constructs a new fixture for each test, so the directory and the bitmap pointers
// start fresh. State held outside the fixture, such as the message catalog and the log services,
// has to be undone in TearDown.
class RasBmpTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision);
        Fixture_Build(&f_);
        w_ = f_.w;
        // A fixed stamp keeps build-dependent text out of anything the tests compare with a golden
        // file. The hook is shared state, so TearDown resets it.
        Log_Services().versionStamp = [](Workspace*) { return std::string("Trazel test build"); };
        // An empty path would also keep the replacement loop in report() from ending, since an
        // empty string is found at every position.
        ASSERT_FALSE(dir_.path().empty());
    }
    void TearDown() override
    {
        // Tests hand a bitmap to the fixture by storing it in the member, so it is released even
        // when an ASSERT leaves the test early. In a test that stores none, the pointer is still
        // null here.
        Ras_FreeBitmap(&a_);
        Ras_FreeBitmap(&b_);
        Fixture_Destroy(&f_);
        Msg_CloseCatalog();
        Log_Services().versionStamp = nullptr;
    }
    // A layer of its own: a solid rectangle and a round-ended line 20,000 units wide.
    Layer* drawnLayer()
    {
        Layer* layer = Layer_GetOrCreate(w_->layers, 9);
        DrawAttr solid{layer, 0, 0, 0};
        Item_CreatePolygon(w_, Dsn_Items(w_),
                           vertices({{50000, 50000}, {50000, 250000}, {300000, 250000}, {300000, 50000}, {50000, 50000}}),
                           &solid, 0, kPolyPlain, nullptr, 1);
        DrawAttr wide{layer, 0, kFillRoundEnds, 20000};
        Item_CreateLine(w_, Dsn_Items(w_), vertices({{100000, 400000}, {600000, 450000}}), &wide, nullptr, 1);
        return layer;
    }
    // Bitmaps of the given size with a few filled boxes written to the named file.
    std::string bitmapFile(const char* name, int32_t pixels, std::initializer_list<Box> boxes)
    {
        // Callers pass an odd pixel count, so one pixel is centred on world 0. For 13 the size is
        // 12999 units at 1000 a pixel, and the pixel centres run from -6000 to 6000.
        RasterBitmap* b = nullptr;
        EXPECT_EQ(Ras_NewBitmap(&b, 1000, pixels * 1000 - 1, pixels * 1000 - 1), kRasOk);
        Ras_CentreAt(b, 0, 0);
        for (const Box& box : boxes) {
            // Box corners are world coordinates, ordered xmin, ymax, xmax, ymin in the
            // initializers, and both corner pixels are filled. Equal corners therefore set a
            // single pixel.
            RasPoint lo = Ras_WorldToPixel(b, box.xmin, box.ymin), hi = Ras_WorldToPixel(b, box.xmax, box.ymax);
            Ras_FillBox(b, lo.x, lo.y, hi.x, hi.y, 1);
        }
        std::string path = dir_.file(name);
        EXPECT_EQ(Ras_WriteBmp(b, path.c_str(), 0), 1);
        Ras_FreeBitmap(&b);
        return path;
    }
    std::string report(const char* name)
    {
        std::string text = readFile(dir_.file(std::string(name) + ".rpt"));
        // Masks the temporary directory, which differs between runs, so that the text can equal a
        // golden file. Each pass searches from the start again and ends once the path no longer
        // occurs.
        for (size_t at; (at = text.find(dir_.path())) != std::string::npos;)
            text.replace(at, dir_.path().size(), "<dir>");
        return text;
    }
    // Returns 1 when the compare ran, whether the images matched or not; the verdict stands only
    // in the report. The operation empties both paths when it is done, so they are set again
    // before each run.
    int compare(const std::string& p1, const std::string& p2, int32_t minimum, const char* name)
    {
        Ras_SetCompareBitmap1Op(w_, p1.c_str());
        Ras_SetCompareBitmap2Op(w_, p2.c_str());
        return Ras_CompareBitmapsOp(w_, minimum, 1, 1, dir_.file(name).c_str());
    }

    FixtureDesign f_;
    Workspace* w_ = nullptr;
    TempDir dir_;
    RasterBitmap* a_ = nullptr;
    RasterBitmap* b_ = nullptr;
};

TEST_F(RasBmpTest, WriteBitmapStatementWritesTheGoldenFile)
{
    Layer* saved = w_->drawAttr->layer;
    w_->drawAttr->layer = drawnLayer();
    std::string base = dir_.file("layer");
    // The window is 700000 by 500000 units at 10000 a pixel, giving 70 by 50 pixels, made odd as
    // 71 by 51. The corners may be given high end first, as here.
    EXPECT_EQ(Ras_WriteLayerBitmapOp(w_, 700000, 500000, 0, 0, 10000, base.c_str()), 1);
    w_->drawAttr->layer = saved;
    std::string written = readFile(base + ".bmp");
    // The pixel rows start after 118 bytes. A row of 71 one-bit pixels needs 9 bytes and is padded
    // to a multiple of four, so 12.
    EXPECT_EQ(written.size(), 118u + 51u * 12u);
    EXPECT_EQ(written, readFile(dataFile("layer_polygon_line.bmp"))) << "the layer bitmap differs from its golden file";
    // Runs after the comparison, and a failed EXPECT does not stop the test. A run that renews an
    // outdated golden file therefore still fails, and the next one passes.
    if (std::getenv("TRAZEL_WRITE_GOLDEN"))
        writeFile(dataFile("layer_polygon_line.bmp"), written);
}

// Layer drawing: a line of width 0 has no pen and draws neither body nor end stamps; a clear
// outline item erases what lies under it.
TEST_F(RasBmpTest, ZeroWidthLinesDrawNothingAndClearOutlineItemsErase)
{
    Layer* layer = Layer_GetOrCreate(w_->layers, 10);
    DrawAttr none{layer, 0, kFillRoundEnds, 0};
    Item_CreateLine(w_, Dsn_Items(w_), vertices({{0, 0}, {50000, 0}}), &none, nullptr, 1);
    ASSERT_EQ(Ras_NewBitmap(&a_, 1000, 100000, 100000), kRasOk);
    Ras_CentreAt(a_, 0, 0);
    ApertureMask* masks = nullptr;
    // The call still reports success: a line without a pen is nothing to draw, not an error.
    EXPECT_EQ(Ras_DrawLayer(w_, a_, &masks, nullptr, layer), 1);
    EXPECT_EQ(Ras_CountSet(a_), 0);
    SList outline{};
    DrawAttr filled{nullptr, 0, kFillFilled, 0};
    Item_Append(&outline, Item_NewRect(nullptr, -20000, 20000, 20000, -20000, &filled));
    DrawAttr clear{nullptr, 0, kFillClear, 4000};
    // Items are drawn in list order, so the clear line must follow the rectangle it erases. It is
    // 4000 wide and covers y from -2000 to 2000: pixel (50, 50) lies at world (0, 0) and is
    // erased, while (50, 60) lies at y 10000 and stays.
    Item_AddLine(&outline, vertices({{-30000, 0}, {30000, 0}}), &clear);
    Ras_DrawOutline(w_, a_, &masks, 0, 0, &outline, 1);
    EXPECT_EQ(Ras_GetPixel(a_, 50, 50), 0) << "the clear line erased the middle row";
    EXPECT_EQ(Ras_GetPixel(a_, 50, 60), 1);
    Item_FreeAll(&outline);
    Ras_FreeApertureMaskList(&masks);
}

TEST_F(RasBmpTest, WriteBitmapRefusesNamesWithADotAndSizesAMillimetreWindow)
{
    // The name is refused before any image is left behind, which the empty read on the next line
    // confirms. A pixel size of 0 is refused as well.
    EXPECT_EQ(Ras_WriteLayerBitmapOp(w_, 0, 0, 500000, 500000, 5000, dir_.file("a.b").c_str()), 0);
    EXPECT_EQ(readFile(dir_.file("a.b.bmp")), "");
    EXPECT_EQ(Ras_WriteLayerBitmapOp(w_, 0, 0, 500000, 500000, 0, dir_.file("zero").c_str()), 0);
    // 1 mm at 0.01 mm: 100 pixels, made odd.
    EXPECT_EQ(Ras_WriteLayerBitmapOp(w_, 0, 0, 500000, 500000, 5000, dir_.file("mm").c_str()), 1);
    std::string bytes = readFile(dir_.file("mm.bmp"));
    // 101 pixels need 13 bytes, padded to 16 a row.
    EXPECT_EQ(bytes.size(), 118u + 101u * 16u);
    a_ = Ras_ReadBmp(dir_.file("mm.bmp").c_str());
    ASSERT_NE(a_, nullptr);
    EXPECT_EQ(a_->width, 101);
    EXPECT_EQ(Ras_BmpStride(a_->width), 16);
}

TEST_F(RasBmpTest, FilesRoundTripWithTheirRecord)
{
    std::string path = bitmapFile("round.bmp", 13, {{-3000, 2000, 4000, -1000}});
    a_ = Ras_ReadBmp(path.c_str());
    ASSERT_NE(a_, nullptr);
    EXPECT_EQ(a_->xmin, -6000);
    EXPECT_EQ(a_->ymax, 6000);
    EXPECT_EQ(a_->pixelSize, 1000);
    // Column 3 is (-3000 + 6000) / 1000 and row 5 is (-1000 + 6000) / 1000, the box's lower left
    // corner. The pixel to its left must be clear.
    EXPECT_EQ(Ras_GetPixel(a_, 3, 5), 1);
    EXPECT_EQ(Ras_GetPixel(a_, 2, 5), 0);
    std::string again = dir_.file("again.bmp");
    ASSERT_EQ(Ras_WriteBmp(a_, again.c_str(), 0), 1);
    // Equal bytes show that the reader restored everything the writer puts into the file, position
    // and pixel size included.
    EXPECT_EQ(readFile(again), readFile(path));
}

// Every header field is checked against the others and the file's length before anything is
// allocated: a file that lies about its size is refused, never read past its end.
TEST_F(RasBmpTest, ReaderRefusesInconsistentOrTruncatedFiles)
{
    std::string good = readFile(bitmapFile("good.bmp", 11, {}));
    // Overwrites four bytes of a good file, lowest byte first, as BMP stores its numbers. The
    // value 5000, or 0x1388, becomes 88 13 00 00. One field is changed at a time, so a refusal can
    // be traced to it.
    auto patched = [&](size_t offset, uint32_t value) {
        std::string s = good;
        for (int i = 0; i < 4; ++i)
            s[offset + i] = char(value >> (8 * i));
        return s;
    };
    struct Row {
        const char* fault;
        std::string bytes;
    };
    const Row rows[] = {
        {"truncated rows", good.substr(0, good.size() - 1)},
        {"header only", good.substr(0, 118)},
        {"short header", good.substr(0, 60)},
        {"no magic", patched(62, 0x12345678)},
        {"height beyond the file", patched(86, 5000)},
        {"huge width", patched(82, 0x7FFFFFFF)},
        {"negative height", patched(86, 0xFFFFFFFF)},
        {"bytes per row wrong", patched(90, 9)},
        {"zero pixel size", patched(110, 0)},
        {"world width disagrees", patched(94, 12)},
        {"file size field lies", patched(2, 999)},
        {"info header width differs", patched(18, 13)},
    };
    for (const Row& r : rows) {
        std::string path = dir_.file("bad.bmp");
        writeFile(path, r.bytes);
        RasterBitmap* b = Ras_ReadBmp(path.c_str());
        EXPECT_EQ(b, nullptr) << r.fault;
        Ras_FreeBitmap(&b);
        // The same bytes go through the in-memory reader, so both ways in must refuse each row.
        b = Ras_ReadBmpBytes(reinterpret_cast<const uint8_t*>(r.bytes.data()), r.bytes.size());
        EXPECT_EQ(b, nullptr) << r.fault << " (bytes)";
        Ras_FreeBitmap(&b);
    }
    EXPECT_EQ(Ras_ReadBmp(dir_.file("missing.bmp").c_str()), nullptr);
}

TEST_F(RasBmpTest, CompareReportEqualsItsGolden)
{
    std::string one = bitmapFile("one.bmp", 21, {{-9000, 9000, -9000, 9000}});
    // The files share one pixel at column 1, row 19. The second adds a 3 by 3 block at columns and
    // rows 12 to 14, which reaches the minimum of 3, and a lone pixel at (5, 5), which does not.
    std::string two = bitmapFile("two.bmp", 21, {{-9000, 9000, -9000, 9000}, {2000, 4000, 4000, 2000}, {-5000, -5000, -5000, -5000}});
    EXPECT_EQ(compare(one, two, 3, "diff"), 1);
    EXPECT_EQ(report("diff"), readFile(dataFile("compare_3x3.rpt")));
    if (std::getenv("TRAZEL_WRITE_GOLDEN"))
        writeFile(dataFile("compare_3x3.rpt"), report("diff"));
    a_ = Ras_ReadBmp(dir_.file("diff.bmp").c_str());
    ASSERT_NE(a_, nullptr) << "a failed compare writes the difference image";
    // Of 21 rows, row r is found at 20 - r in the difference image: the block's row 12 comes out
    // at 8 and the lone pixel's row 5 at 15.
    EXPECT_EQ(Ras_GetPixel(a_, 12, 8), 1) << "rows reversed: the region's top row comes first";
    EXPECT_EQ(Ras_GetPixel(a_, 5, 15), 0) << "the single-pixel difference is not drawn";
    EXPECT_EQ(Ras_ComparePath(w_, 1), "");
    EXPECT_EQ(Ras_CompareBitmapsOp(w_, 3, 1, 0, dir_.file("again").c_str()), 0) << "the paths were emptied";
}

// The compare's files belong to the workspace that chose them; an operation without a workspace
// does nothing.
TEST_F(RasBmpTest, CompareFilesAreTheWorkspaces)
{
    std::string one = bitmapFile("one.bmp", 21, {{-2000, 2000, 2000, -2000}});
    ASSERT_EQ(Ras_SetCompareBitmap1Op(w_, one.c_str()), 1);
    EXPECT_EQ(Ras_ComparePath(w_, 1), one);
    EXPECT_EQ(Ras_ComparePath(w_, 2), "");
    EXPECT_EQ(Ras_ComparePath(nullptr, 1), "");
    EXPECT_EQ(Ras_SetCompareBitmap1Op(nullptr, one.c_str()), 0);
    EXPECT_EQ(Ras_CompareBitmapsOp(nullptr, 3, 0, 0, nullptr), 0);
}

TEST_F(RasBmpTest, SelfCompareAndDifferentSizes)
{
    std::string one = bitmapFile("one.bmp", 21, {{-2000, 2000, 2000, -2000}});
    std::string small = bitmapFile("small.bmp", 11, {});
    EXPECT_EQ(compare(one, one, 1, "same"), 1);
    EXPECT_NE(report("same").find("' Compare PASSED"), std::string::npos);
    EXPECT_EQ(readFile(dir_.file("same.bmp")), "") << "a passed compare leaves the image empty";
    // Images of unequal size fail as a whole, so the report carries the verdict but no failure
    // positions.
    EXPECT_EQ(compare(one, small, 1, "sizes"), 1);
    std::string text = report("sizes");
    EXPECT_NE(text.find("' Compare FAILED"), std::string::npos);
    EXPECT_EQ(text.find("Compare failed at"), std::string::npos);
}

// With the summary log on, each compare adds its two time-stamped lines to it.
TEST_F(RasBmpTest, CompareLinesGoToTheSummaryLog)
{
    std::string one = bitmapFile("one.bmp", 21, {{-2000, 2000, 2000, -2000}});
    std::string small = bitmapFile("small.bmp", 11, {});
    const std::string log = dir_.file("summary.log");
    ASSERT_EQ(Log_SummaryOn(w_, log.c_str()), 1);
    EXPECT_EQ(compare(one, one, 1, "same"), 1);
    EXPECT_EQ(compare(one, small, 1, "sizes"), 1);
    // Switching the log off adds the closing line expected below, so it has to come before the
    // file is read.
    Log_SummaryOff(w_);
    std::vector<std::string> lines;
    std::string text = readFile(log);
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        if (text.compare(at, 1, "'") != 0) // the header
            lines.push_back(text.substr(at + 20, end - at - 20)); // past "yyyy/mm/dd hh:mm:ss "
    const std::vector<std::string> expected = {"Comparing " + one + " with " + one, "Compare PASSED",
                                               "Comparing " + one + " with " + small, "Compare FAILED",
                                               "Summary logging stopped"};
    EXPECT_EQ(lines, expected);
}

// A closed ring of 256 points on a circle about (cx, cy), clockwise when cw.
SList* circleRing(int32_t cx, int32_t cy, int32_t r, bool cw)
{
    SList* list = Node_NewList();
    // Taking k modulo 256 makes the last point repeat the first exactly, which closes the ring. At
    // radius 50000 the chords lie at most about 4 units inside the circle, far less than a pixel
    // of 1000.
    for (int k = 0; k <= 256; ++k) {
        double a = 2 * M_PI * (cw ? 256 - k % 256 : k % 256) / 256;
        Vtx_Append(list, cx + int32_t(std::lround(r * std::cos(a))), cy + int32_t(std::lround(r * std::sin(a))), 0);
    }
    return list;
}

// A layer's polygon with a void, drawn through the layer's edge tables into a bitmap with a size
// adjustment, compares equal to the donut flash it stands for under the same adjustment, and
// fails against it when the tables ignore the adjustment.
TEST_F(RasBmpTest, AdjustedLayerPolygonComparesEqualToTheAdjustedFlash)
{
    constexpr int32_t kPixel = 1000, kDelta = 10000;
    Layer* layer = Layer_GetOrCreate(w_->layers, 11);
    DrawAttr solid{layer, 0, 0, 0};
    Item* ring = Item_CreatePolygon(w_, Dsn_Items(w_), circleRing(0, 0, 50000, false), &solid, 0, kPolyPlain,
                                    nullptr, 1);
    ASSERT_NE(ring, nullptr);
    // The void runs clockwise, against the outer ring. Radii 50000 and 20000 match the donut's
    // diameters of 100000 and 40000.
    Item_AddPolygonIfValid(w_, ring->poly.voids, circleRing(0, 0, 20000, true), &solid, 0);
    TestDiscAperture donut(100000, 40000);
    // The layer or the flash into a bitmap with the adjustment on or off; tables built as given.
    auto draw = [&](const char* name, bool polygon, bool on, RasSizeAdjust tablesFor) {
        RasterBitmap* b = nullptr;
        EXPECT_EQ(Ras_NewBitmap(&b, kPixel, 140000, 140000), kRasOk);
        Ras_CentreAt(b, 0, 0);
        if (on)
            Ras_SizeAdjustOn(b, kDelta);
        ApertureMask* masks = nullptr;
        EdgeTable* tables = nullptr;
        if (polygon) {
            EXPECT_EQ(Ras_BuildEdgeTables(w_, layer, kPixel, tablesFor, &tables, nullptr), kRasOk);
            // Drawing must fail exactly when the tables do not fit the bitmap's adjustment. The
            // bitmap is written all the same, so the stale case can be compared.
            EXPECT_EQ(Ras_DrawLayer(w_, b, &masks, tables, layer), Ras_EdgeTableFits(tables, b) ? 1 : 0);
        } else {
            EXPECT_EQ(Ras_FlashAperture(w_, b, &masks, 0, 0, &donut, 1), kRasOk);
        }
        std::string path = dir_.file(name);
        EXPECT_EQ(Ras_WriteBmp(b, path.c_str(), 0), 1);
        Ras_FreeEdgeTableList(&tables);
        Ras_FreeApertureMaskList(&masks);
        Ras_FreeBitmap(&b);
        return path;
    };
    const RasSizeAdjust adjusted{1, kDelta};
    const std::string flashed = draw("flash.bmp", false, true, adjusted);
    EXPECT_EQ(compare(draw("polygon.bmp", true, true, adjusted), flashed, 3, "same"), 1);
    EXPECT_NE(report("same").find("' Compare PASSED"), std::string::npos) << report("same");
    // The polygon at its drawn size differs from the adjusted flash by a band of half the delta.
    EXPECT_EQ(compare(draw("plain.bmp", true, false, kRasAdjustOff), flashed, 3, "plain"), 1);
    EXPECT_NE(report("plain").find("' Compare FAILED"), std::string::npos) << report("plain");
    // Tables built for plain bitmaps draw nothing into an adjusted one: the layer drawing fails.
    EXPECT_EQ(compare(draw("stale.bmp", true, true, kRasAdjustOff), flashed, 3, "stale"), 1);
    EXPECT_NE(report("stale").find("' Compare FAILED"), std::string::npos) << report("stale");
}

} // namespace
