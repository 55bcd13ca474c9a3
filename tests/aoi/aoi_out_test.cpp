// The layer's files for the station: names, folder and clean-up, the DRILL, SKIP, MASK, STEP,
// INF and size files against goldens, and the frame images against the batch picture.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "aoi/aoi_etch.h"
#include "aoi/aoi_img.h"
#include "aoi/aoi_log.h"
#include "aoi/aoi_out.h"
#include "aoi_out_scene.h"
#include "display/disp_render.h"
#include "model/steprpt.h"
#include "support/text_file.h"

namespace {

namespace fs = std::filesystem;

void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string golden(const std::string& name) { return Test_ReadFile(Test_DataPath("/aoi/out/" + name)); }

// Rewrites a golden from what was written when TRAZEL_UPDATE_GOLDENS is set.
void expectGolden(const std::string& folder, const std::string& name)
{
    const std::string actual = Test_ReadFile(folder + "/" + name);
    if (getenv("TRAZEL_UPDATE_GOLDENS"))
        std::ofstream(Test_DataPath("/aoi/out/" + name), std::ios::binary) << actual;
    EXPECT_EQ(actual, golden(name)) << name;
}

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class AoiOut : public AoiOutScene {
protected:
    bool write(std::string* relative = nullptr, const std::string& base = "board", const std::string& set = "2v50")
    {
        std::string r;
        return AoiOut_WriteLayer(&ctx, w, setup, base, 1, set, relative ? relative : &r);
    }
    // The batch picture of the frame's window, as the station's lines: each line from the table
    // of scan orders (mirror, rotation), pixels true where the design images.
    std::vector<std::vector<bool>> expectedLines(const AoiFrame& f)
    {
        const bool turned = setup->rotation != kAoiRotNone;
        const int32_t width = turned ? 240 : 200, height = turned ? 200 : 240;
        RenderOptions o;
        o.fit = false;
        o.dpi = 1000;
        o.layers = {0};
        o.window = Box {f.box.xmin, f.box.ymin + height * kBoardMil, f.box.xmin + width * kBoardMil, f.box.ymin};
        const std::string png = out.file("frame.png");
        EXPECT_EQ(Disp_RenderToPng(w, o, png.c_str()), 1);
        GdiBitmap* b = Gdi_ReadPng(png.c_str());
        EXPECT_NE(b, nullptr);
        GdiSurfaceInfo s {};
        Gdi_GetBitmapInfo(b, &s);
        EXPECT_EQ(s.width, width);
        EXPECT_EQ(s.height, height);
        // dark(c, r): column c from the left, row r from the bottom.
        const auto dark = [&](int32_t c, int32_t r) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.bits) + (height - 1 - r) * s.stride);
            return (Gdi_PixelToColor(row[c]) == 0x000000u) != (setup->polarity != 0);
        };
        // {lines are columns, lines from the last, pixels from the last}
        static const bool order[3][3][3] = {
            {{false, false, false}, {true, true, false}, {true, false, true}},
            {{false, true, false}, {true, false, false}, {true, true, true}},
            {{false, false, true}, {true, true, true}, {true, false, false}},
        };
        const bool* o3 = order[setup->mirror][setup->rotation];
        std::vector<std::vector<bool>> lines;
        const int32_t count = o3[0] ? width : height, length = o3[0] ? height : width;
        for (int32_t n = 0; n < count; n++) {
            const int32_t ln = o3[1] ? count - 1 - n : n;
            std::vector<bool> line;
            for (int32_t i = 0; i < length; i++) {
                const int32_t p = o3[2] ? length - 1 - i : i;
                line.push_back(o3[0] ? dark(ln, p) : dark(p, ln));
            }
            lines.push_back(line);
        }
        Gdi_DeleteBitmap(b);
        return lines;
    }
    // Every frame's image decodes to the batch picture; frames without copper have none.
    void expectImagesAsPictured()
    {
        const AoiShape& shape = *setup->shapes.head->data;
        for (const AoiNode<AoiFrame>* n = shape.frames.head; n; n = n->next) {
            const AoiFrame& f = *n->data;
            char name[32];
            snprintf(name, sizeof name, "01%03d%03d.BMR", f.column, f.row);
            const std::string path = layerFolder() + "/" + name;
            const auto expected = expectedLines(f);
            bool copper = false;
            for (const auto& l : expected)
                copper = copper || std::find(l.begin(), l.end(), true) != l.end();
            ASSERT_EQ(fs::exists(path), copper) << name;
            if (!copper)
                continue;
            std::vector<std::vector<bool>> lines;
            ASSERT_TRUE(AoiImg_Decode(Test_ReadFile(path), 200, &lines)) << name;
            ASSERT_EQ(lines.size(), 240u) << name;
            EXPECT_TRUE(lines == expected) << name << " mirror " << setup->mirror << " rotation " << setup->rotation;
        }
    }
};

TEST_F(AoiOut, LayerFolderHoldsTheStationsFilesAndTheirGoldens)
{
    std::string relative;
    ASSERT_TRUE(write(&relative));
    EXPECT_EQ(relative, "board\\1\\2v50");
    const AoiShape& shape = *setup->shapes.head->data;
    ASSERT_EQ(shape.xFrames, 3);
    ASSERT_EQ(shape.yFrames, 2);
    const std::vector<std::string> files = filesIn(layerFolder());
    for (const char* name : {"DRILL01.DAT", "SKIP01.DAT", "INF.DAT"}) {
        ASSERT_NE(std::find(files.begin(), files.end(), name), files.end()) << name;
        expectGolden(layerFolder(), name);
    }
    const auto siz = std::find_if(files.begin(), files.end(), [](const std::string& f) { return f.find(".SIZ") != std::string::npos; });
    ASSERT_NE(siz, files.end());
    int64_t bytes = 0;
    for (const std::string& f : files)
        if (f.find(".BMR") != std::string::npos)
            bytes += static_cast<int64_t>(fs::file_size(layerFolder() + "/" + f)) - 1;
    EXPECT_EQ(*siz, std::to_string(bytes / 1024) + ".SIZ");
    EXPECT_EQ(Test_ReadFile(layerFolder() + "/" + *siz), " ");
    EXPECT_EQ(std::count_if(files.begin(), files.end(), [](const std::string& f) { return f.find(".BMR") != std::string::npos; }), 5)
        << "the frame in column 1, row 2 lies over bare board";
    EXPECT_EQ(Test_ReadFile(layerFolder() + "/SKIP01.DAT"), std::string("\x01\x00\x01\x00\x02\x00", 6));
    EXPECT_EQ(std::find(files.begin(), files.end(), "MASK01.DAT"), files.end()) << "no zones, no mask";
    EXPECT_EQ(std::find(files.begin(), files.end(), "STEP01.DAT"), files.end()) << "no step-and-repeat";
    for (const AoiNode<AoiFrame>* n = shape.frames.head; n; n = n->next)
        EXPECT_EQ(n->data->skipped, 0) << "writing the SKIP file clears the flags";
}

TEST_F(AoiOut, ImagesDecodeToTheBatchPictureInEveryOrientation)
{
    for (int32_t mirror = 0; mirror < 3; mirror++)
        for (int32_t rotation = 0; rotation < 3; rotation++) {
            orient(mirror, rotation);
            ASSERT_TRUE(write()) << mirror << "," << rotation;
            expectImagesAsPictured();
        }
}

TEST_F(AoiOut, DrillHolesAreClearedUnlessNoDrillLayerIsChosen)
{
    NcElement* onCopper = Nc_NewElement(kNcPlatedDrill, 1, 0); // a 20 mil hole in the 10 mil line at y 40
    Nc_AddPoint(onCopper, kNcHit, 300 * kBoardMil, 40 * kBoardMil);
    Nc_AppendElement(drill, onCopper);
    ASSERT_TRUE(write());
    const AoiShape& shape = *setup->shapes.head->data;
    const AoiFrame* f = AoiShape_FrameAt(&shape, 1, 1); // x 200 to 400, y 1 to 241 mils
    ASSERT_NE(f, nullptr);
    std::vector<std::vector<bool>> lines;
    ASSERT_TRUE(AoiImg_Decode(Test_ReadFile(layerFolder() + "/01001001.BMR"), 200, &lines));
    const auto expected = expectedLines(*f);
    // Unturned: line n is the row n pixels above the frame's bottom, pixel i the column from its left.
    const int32_t hx = 300 - f->box.xmin / kBoardMil, hy = 40 - f->box.ymin / kBoardMil;
    EXPECT_TRUE(expected[hy][hx]) << "the batch picture has the line there";
    EXPECT_FALSE(lines[hy][hx]) << "the hole is cleared";
    int differ = 0;
    for (size_t r = 0; r < lines.size(); r++)
        for (size_t c = 0; c < lines[r].size(); c++)
            if (lines[r][c] != expected[r][c]) {
                differ++;
                EXPECT_LE(std::hypot(static_cast<double>(c) + 0.5 - hx, static_cast<double>(r) + 0.5 - hy), 10.5) << r << "," << c;
            }
    EXPECT_GT(differ, 20);
    snprintf(setup->drill, sizeof setup->drill, "%s", "Not selected");
    ASSERT_TRUE(write());
    expectImagesAsPictured();
}

// A hole's edge through pixel centres: a 20 mil hole centred on a pixel corner at 1 mil a pixel
// has centres at distance 10 exactly (6 and 8 pixels off); those stay, as the batch picture keeps a
// centre on a disc's edge outside it.
TEST_F(AoiOut, HoleEdgeThroughPixelCentresKeepsThem)
{
    line({{220 * kBoardMil, 200 * kBoardMil}, {380 * kBoardMil, 200 * kBoardMil}}, 30 * kBoardMil, kFillRoundEnds);
    NcElement* hole = Nc_NewElement(kNcPlatedDrill, 1, 0);
    Nc_AddPoint(hole, kNcHit, 250 * kBoardMil + kBoardMil / 2, 200 * kBoardMil + kBoardMil / 2); // clear of the hole at (300, 200)
    Nc_AppendElement(drill, hole);
    ASSERT_TRUE(write());
    const AoiFrame* f = AoiShape_FrameAt(setup->shapes.head->data, 1, 2); // x 200 to 400, y 61 to 301
    ASSERT_NE(f, nullptr);
    std::vector<std::vector<bool>> lines;
    ASSERT_TRUE(AoiImg_Decode(Test_ReadFile(layerFolder() + "/01001002.BMR"), 200, &lines));
    // Pixel (column, row) has its centre at (column + 0.5, row + 0.5) from the frame's corner.
    const int32_t cx = 250 - f->box.xmin / kBoardMil, cy = 200 - f->box.ymin / kBoardMil;
    EXPECT_FALSE(lines[cy][cx]) << "the hole's middle";
    EXPECT_TRUE(lines[cy + 6][cx + 8]) << "a centre at distance 10";
    EXPECT_TRUE(lines[cy - 8][cx - 6]) << "another";
    EXPECT_FALSE(lines[cy + 5][cx + 8]) << "a centre at distance 9.4";
}

// The 10 mil line at y 40 mils, in the column 100 mils left of the frame's right edge, at 1 mil a pixel.
TEST_F(AoiOut, EtchGrowsAndShrinksTheLineByItsMils)
{
    snprintf(setup->drill, sizeof setup->drill, "%s", "None");
    struct Row {
        float etch;
        int copper;
    } rows[] = {{0.0f, 10}, {2.0f, 14}, {-2.0f, 6}, {0.4f, 10}};
    for (const Row& r : rows) {
        setup->etch = r.etch;
        ASSERT_TRUE(write()) << r.etch;
        const AoiFrame* f = AoiShape_FrameAt(setup->shapes.head->data, 1, 1);
        std::vector<std::vector<bool>> lines;
        ASSERT_TRUE(AoiImg_Decode(Test_ReadFile(layerFolder() + "/01001001.BMR"), 200, &lines));
        const size_t column = static_cast<size_t>(300 - f->box.xmin / kBoardMil);
        int copper = 0;
        for (size_t row = 0; row < 100; row++)
            copper += lines[row][column] ? 1 : 0;
        EXPECT_EQ(copper, r.copper) << "etch " << r.etch;
    }
}

TEST(AoiEtch, DiscOfTheDistanceAroundEachPixelCentre)
{
    const auto picture = [](int32_t size, int32_t from, int32_t to) {
        RenderBits p;
        p.width = p.height = size;
        p.stride = (size + 7) / 8;
        p.bits.assign(static_cast<size_t>(p.stride) * size, 0);
        for (int32_t y = from; y <= to; y++)
            for (int32_t x = from; x <= to; x++)
                p.bits[static_cast<size_t>(y) * p.stride + x / 8] |= static_cast<uint8_t>(0x80u >> (x % 8));
        return p;
    };
    const auto count = [](const RenderBits& p) {
        int n = 0;
        for (int32_t y = 0; y < p.height; y++)
            for (int32_t x = 0; x < p.width; x++)
                n += p.imaged(x, y) ? 1 : 0;
        return n;
    };
    struct Row {
        int32_t from, to;
        double distance;
        int imaged;
    } rows[] = {{4, 4, 1.0, 5}, {4, 4, 1.5, 9}, {4, 4, 0.9, 1}, {2, 6, -1.0, 9}, {2, 6, -2.0, 1}, {2, 6, 1.0, 25 + 20}};
    for (const Row& r : rows) {
        RenderBits p = picture(9, r.from, r.to);
        AoiImg_Etch(&p, r.distance);
        EXPECT_EQ(count(p), r.imaged) << r.from << ".." << r.to << " by " << r.distance;
    }
    RenderBits p = picture(9, 4, 4);
    AoiImg_Crop(&p, 3);
    EXPECT_EQ(p.width, 3);
    EXPECT_TRUE(p.imaged(1, 1));
    EXPECT_EQ(count(p), 1);
}

TEST_F(AoiOut, NegativeLayerTakesTheBareBoardForCopper)
{
    setup->polarity = 1;
    ASSERT_TRUE(write());
    expectImagesAsPictured();
}

TEST_F(AoiOut, SecondRunDeletesStaleFilesAndAFailedRunRemovesTheFolder)
{
    ASSERT_TRUE(write());
    writeText(layerFolder() + "/01009009.BMR", "stale");
    ASSERT_TRUE(write());
    EXPECT_FALSE(fs::exists(layerFolder() + "/01009009.BMR"));
    mkdir(out.file("board/1/2v20").c_str(), 0777);
    setup->designLayer = 7; // no such layer: the images cannot be made
    EXPECT_FALSE(write());
    EXPECT_FALSE(fs::exists(layerFolder()));
    EXPECT_TRUE(fs::exists(out.file("board/1"))) << "kept for the other AOI set in it";
    EXPECT_NE(Test_ReadFile(AoiLog_Path()).find("Failed to output:board Layer:1 AOI_set:2v50"), std::string::npos);
}

TEST_F(AoiOut, UnsafeNamesAndLinkedFoldersAreRefusedAndNothingOutsideIsDeleted)
{
    TempDir outside;
    writeText(outside.file("keep.txt"), "keep");
    for (const auto& [base, set] : std::vector<std::pair<std::string, std::string>> {
             {"..", "2v50"}, {"a/b", "2v50"}, {"board", ".."}, {"board", "../../x"}, {"", "2v50"}, {"board", "a\\b"}})
        EXPECT_FALSE(write(nullptr, base, set)) << base << " " << set;
    // A link in the output folder leads out of it: the layer is refused and the file stays.
    fs::create_directories(out.file("linked/1"));
    fs::create_directory_symlink(outside.path(), out.file("linked/1/2v50"));
    EXPECT_FALSE(write(nullptr, "linked", "2v50"));
    EXPECT_EQ(Test_ReadFile(outside.file("keep.txt")), "keep");
    EXPECT_EQ(filesIn(root.path()), std::vector<std::string> {"aoi"}) << "nothing beside the output folder";
}

TEST_F(AoiOut, ZonesMaskFramesAndStepOffsetsAreWritten)
{
    AoiShape* shape = setup->shapes.head->data;
    AoiExclZone* z = new AoiExclZone;
    z->box = Box {0, 400 * kBoardMil, 400 * kBoardMil, 0}; // every frame lies inside, the sides touching
    ASSERT_TRUE(AoiList_Push(&shape->zones, z));
    StepRpt_AddOffset(w, 1, 1000 * kBoardMil, 0);
    StepRpt_AddOffset(w, 1, 0, 2000 * kBoardMil + kBoardMil / 2);
    ASSERT_TRUE(write());
    EXPECT_EQ(Test_ReadFile(layerFolder() + "/MASK01.DAT"), "1\n  400.00     1.00     0.00   399.00\n");
    EXPECT_EQ(Test_ReadFile(layerFolder() + "/STEP01.DAT"), "   1000.00       0.00   0\n      0.00    2000.50   0\n");
    const std::string skip = Test_ReadFile(layerFolder() + "/SKIP01.DAT");
    ASSERT_EQ(skip.size(), 2u + 6 * 4);
    EXPECT_EQ(skip[0], 6);
    StepRpt_FreeAll(w);
}

TEST_F(AoiOut, ConventionOneNamesAndInformation)
{
    AoiMachine m;
    std::string text = kAoiSceneMachine;
    text.replace(text.find("FILE_CONVENTION = 2"), 19, "FILE_CONVENTION = 1");
    ASSERT_TRUE(AoiIni_LoadText(text, "camtek.ini", &m));
    ctx.machine = m;
    ASSERT_TRUE(write());
    const std::vector<std::string> files = filesIn(layerFolder());
    EXPECT_NE(std::find(files.begin(), files.end(), "INF.1"), files.end());
    EXPECT_NE(std::find(files.begin(), files.end(), "SKIP.DAT"), files.end());
    EXPECT_NE(std::find(files.begin(), files.end(), "R1.1"), files.end());
    expectGolden(layerFolder(), "INF.1");
    text.replace(text.find("FILE_CONVENTION = 1"), 19, "");
    ASSERT_TRUE(AoiIni_LoadText(text, "camtek.ini", &m));
    ctx.machine = m;
    ASSERT_TRUE(write());
    EXPECT_TRUE(fs::exists(layerFolder() + "/INF.DAT")) << "no convention named: the second";
    text += "FILE_CONVENTION = 3\n";
    ASSERT_TRUE(AoiIni_LoadText(text, "camtek.ini", &m));
    ctx.machine = m;
    EXPECT_FALSE(write()) << "no names for another convention";
}

TEST_F(AoiOut, FileNamesTakeShapesTo99AndFramesTo999)
{
    AoiOutRun run;
    run.number = 3;
    AoiShape s;
    s.number = 7;
    AoiFrame f;
    f.column = 12;
    f.row = 3;
    f.sequence = 17;
    EXPECT_EQ(AoiOut_FileName(run, kAoiOutImage, &s, &f), "07012003.BMR");
    EXPECT_EQ(AoiOut_FileName(run, kAoiOutDrill, &s), "DRILL07.DAT");
    EXPECT_EQ(AoiOut_FileName(run, kAoiOutSkip, &s), "SKIP07.DAT");
    EXPECT_EQ(AoiOut_FileName(run, kAoiOutMask, &s), "MASK07.DAT");
    EXPECT_EQ(AoiOut_FileName(run, kAoiOutStep, &s), "STEP07.DAT");
    EXPECT_EQ(AoiOut_FileName(run, kAoiOutInfo), "INF.DAT");
    struct Row {
        int32_t shape, column, row;
        bool named;
    } rows[] = {{99, 999, 999, true}, {100, 1, 1, false}, {0, 1, 1, false}, {1, 1000, 1, false}, {1, 1, 1000, false}};
    for (const Row& r : rows) {
        s.number = r.shape;
        f.column = r.column;
        f.row = r.row;
        EXPECT_EQ(AoiOut_FileName(run, kAoiOutImage, &s, &f).empty(), !r.named) << r.shape << " " << r.column << " " << r.row;
    }
    run.convention = 1;
    s.number = 7;
    EXPECT_EQ(AoiOut_FileName(run, kAoiOutImage, &s, &f), "R3.17");
    EXPECT_EQ(AoiOut_FileName(run, kAoiOutSkip, &s), "SKIP.DAT");
    EXPECT_EQ(AoiOut_FileName(run, kAoiOutInfo), "INF.3");
}

TEST_F(AoiOut, ShapeNumberPast99IsRefusedNotOverwritten)
{
    setup->shapes.head->data->number = 100;
    EXPECT_FALSE(write());
    EXPECT_FALSE(fs::exists(layerFolder()));
}

TEST_F(AoiOut, FrameColumnsAndRowsTo999AreWrittenAndPastItRefused)
{
    AoiShape* shape = setup->shapes.head->data;
    struct Row {
        int32_t columns, rows;
        bool written;
    } rows[] = {{999, 2, true}, {3, 999, true}, {1000, 2, false}, {3, 1000, false}};
    for (const Row& r : rows) {
        shape->xFrames = r.columns;
        shape->yFrames = r.rows;
        EXPECT_EQ(write(), r.written) << r.columns << " x " << r.rows;
    }
}

TEST_F(AoiOut, DrillLayerNoneWritesNoDrillFile)
{
    snprintf(setup->drill, sizeof setup->drill, "%s", "None");
    ASSERT_TRUE(write());
    EXPECT_FALSE(fs::exists(layerFolder() + "/DRILL01.DAT"));
}

TEST(AoiSkip, FlaggedFramesInColumns1And300)
{
    AoiShape s;
    for (int32_t column : {1, 2, 300}) {
        AoiFrame* f = new AoiFrame;
        f->column = column;
        f->row = 2;
        f->skipped = column != 2;
        ASSERT_TRUE(AoiList_Push(&s.frames, f));
    }
    EXPECT_EQ(AoiOut_SkipBytes(&s), std::string("\x02\x00\x01\x00\x02\x00\x2c\x01\x02\x00", 10));
    EXPECT_EQ(AoiOut_SkipBytes(&s), "") << "the flags were cleared";
}

TEST(AoiImgRuns, RunBytesSplitAt127AndCarryTheCopperBit)
{
    struct Row {
        std::vector<std::pair<int, bool>> runs;
        std::string bytes;
    } rows[] = {
        {{{300, true}, {1, false}}, "\xff\xff\xae\x01"},
        {{{10, false}, {20, true}, {4, false}}, "\x0a\x94\x04"},
        {{{10, true}, {20, false}, {4, true}}, "\x8a\x14\x84"}, // the same line of a negative layer
        {{{127, true}}, "\xff"},
        {{{128, false}}, std::string("\x7f\x01")},
    };
    for (const Row& r : rows) {
        std::vector<bool> line;
        int64_t expectCopper = 0;
        for (const auto& [n, c] : r.runs) {
            line.insert(line.end(), n, c);
            expectCopper += c ? n : 0;
        }
        std::string out;
        int64_t copper = 0;
        AoiImg_PutLine(line, &out, &copper);
        EXPECT_EQ(out, r.bytes);
        EXPECT_EQ(copper, expectCopper);
    }
}

TEST(AoiImgSamples, NearestHalfIsFirstSampleAndNextIsSecond)
{
    AoiFrame f[4];
    const float coverage[] = {10, 49, 52, 80};
    AoiFrame *a = nullptr, *b = nullptr;
    for (int i = 0; i < 4; i++) {
        f[i].coverage = coverage[i];
        AoiImg_RateFrame(&f[i], &a, &b);
    }
    EXPECT_EQ(a, &f[1]);
    EXPECT_EQ(b, &f[2]);
}

TEST(AoiImgDecode, MalformedFilesAreRefused)
{
    std::vector<std::vector<bool>> lines;
    EXPECT_TRUE(AoiImg_Decode(std::string("\x82\x02\0", 3), 4, &lines));
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_FALSE(AoiImg_Decode(std::string("\x82\x03\0", 3), 4, &lines)) << "a run past the line's end";
    EXPECT_FALSE(AoiImg_Decode(std::string("\x82\0", 2), 4, &lines)) << "a short line";
    EXPECT_FALSE(AoiImg_Decode(std::string("\x82\x02", 2), 4, &lines)) << "no end byte";
    EXPECT_FALSE(AoiImg_Decode(std::string("\x80\x04\0", 3), 4, &lines)) << "a zero run";
}

} // namespace
