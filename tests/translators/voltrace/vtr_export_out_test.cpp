// The Voltrace export's fields, pieces and item records: the basic unit and its clamp, the piece
// limit that leaves no piece of one point, the width clamp, arcs in tenths of degrees, polygons
// over the limit (their voids open with them, those of other polygons not), and a failed write
// that ends the export once reported.
#include <cstdio>

#include "model/vertex.h"
#include "translators/cadcore/cadx_geom.h"
#include "translators/voltrace/vtr_export_support.h"

namespace {

class VtrOut : public VtrExportTest {
protected:
    void SetUp() override
    {
        VtrExportTest::SetUp();
        e_.w = w();
        e_.f = std::tmpfile();
    }
    void TearDown() override
    {
        if (e_.f)
            std::fclose(e_.f);
        for (Item* i : made_)
            Item_Free(i);
        VtrExportTest::TearDown();
    }
    std::string written()
    {
        std::fflush(e_.f);
        std::rewind(e_.f);
        std::string text;
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, e_.f)) > 0)
            text.append(buffer, n);
        std::fclose(e_.f);
        e_.f = std::tmpfile();
        return text;
    }
    Item* openLine(int points)
    {
        SList* v = Node_NewList();
        for (int i = 0; i < points; ++i)
            Vtx_Append(v, i * 10, 0, 0);
        DrawAttr attr {nullptr, -1, 0, 100};
        made_.push_back(Item_NewLine(v, &attr));
        return made_.back();
    }
    // A square of the side at the corner, closed, with a square void of n corners' worth of points.
    Item* polygon(int32_t side, int voidPoints)
    {
        SList* outline = Cadx_RectOutline(0, side, side, 0);
        DrawAttr attr {nullptr, -1, 0, 0};
        Item* p = Item_NewPolygon(outline, &attr, 0, kPolyPlain);
        if (voidPoints) {
            SList* v = Node_NewList();
            for (int i = 0; i < voidPoints; ++i) // a zigzag far apart, so that thinning keeps it all
                Vtx_Append(v, 1000000 + (i % 2) * 100000, 1000000 + i * 100000, 0);
            Vtx_Append(v, 1000000, 1000000, 0);
            Item_AddPolygon(p->poly.voids, v, &attr, 0, kPolyPlain);
        }
        made_.push_back(p);
        return p;
    }
    VtrExport e_;
    std::vector<Item*> made_;
};

TEST_F(VtrOut, BasicUnitIsThreeInternalUnitsClampedAtSevenHundredMillion)
{
    struct Row {
        int32_t value, basic;
    } rows[] = {{1, 3},           {0, 0},          {-1, -3},
                {700000000, 2100000000},           {700000001, 2100000000},
                {-700000000, -2100000000},         {-700000001, -2100000000}};
    for (const Row& r : rows)
        EXPECT_EQ(Vtr_ToBasic(r.value), r.basic) << r.value;
}

TEST_F(VtrOut, PieceLimitLeavesNoPieceOfOnePoint)
{
    e_.pieceLimit = 99;
    struct Row {
        int32_t n, limit, pieces;
    } rows[] = {{98, 99, 1}, {99, 99, 1}, {100, 98, 2}, {101, 99, 2}, {198, 99, 2}, {199, 98, 3}};
    for (const Row& r : rows) {
        EXPECT_EQ(Vtr_PiecePointLimit(&e_, r.n), r.limit) << r.n;
        EXPECT_EQ(Vtr_PieceCount(&e_, r.n), r.pieces) << r.n;
    }
}

TEST_F(VtrOut, LineOfHundredPointsIsPiecesOfNinetyEightAndTwo)
{
    e_.pieceLimit = 99;
    ASSERT_EQ(Vtr_WriteItem(&e_, openLine(100), "LINES", "CAM", 1, 3, -1, false, nullptr), 0);
    const std::string text = written();
    EXPECT_EQ(Vtr_LinesWith(text, "CAM1"), std::vector<std::string> {"CAM1 LINES 0 0  2 "});
    EXPECT_EQ(Vtr_LinesWith(text, "OPEN"), (std::vector<std::string> {"OPEN 98  300  3 ", "OPEN 2  300  3 "}));
    ASSERT_EQ(Vtr_WriteItem(&e_, openLine(99), "LINES", "CAM", 2, 3, -1, true, nullptr), 0);
    EXPECT_EQ(Vtr_LinesWith(written(), "COPOPN"), std::vector<std::string> {"COPOPN 99  300  3 "});
    e_.pieceLimit = 5000000;
    ASSERT_EQ(Vtr_WriteItem(&e_, openLine(150), "LINES", "CAM", 3, 3, -1, false, nullptr), 0);
    EXPECT_EQ(Vtr_LinesWith(written(), "OPEN"), std::vector<std::string> {"OPEN 150  300  3 "});
}

TEST_F(VtrOut, WidthAboveTheLimitIsClampedAndFlagged)
{
    struct Row {
        int32_t width;
        const char* header;
        bool flagged;
    } rows[] = {{3175000, "OPEN 2  9525000  1 ", false}, {3175001, "OPEN 2  9525000  1 ", true}};
    for (const Row& r : rows) {
        e_.widthClamped = false;
        ASSERT_EQ(Vtr_PutPieceHeader(&e_, 1, 2, 99, r.width, 1, -1), 0);
        EXPECT_EQ(written(), std::string(r.header) + "\n") << r.width;
        EXPECT_EQ(e_.widthClamped, r.flagged) << r.width;
    }
    ASSERT_EQ(Vtr_PutPiece(&e_, "COPOPN", 2, 10, 4, 3), 0);
    EXPECT_EQ(written(), "COPOPN 2  30  4  2 \n") << "a style is written less one";
}

TEST_F(VtrOut, QuarterArcCounterClockwiseIsStartZeroSweepNineHundred)
{
    DrawAttr attr {nullptr, -1, 0, 10};
    made_.push_back(Item_NewArc(0, 0, 1000, 1000, 0, 0, 1000, &attr));
    ASSERT_EQ(Vtr_WriteArcPiece(&e_, made_.back(), 2, -1, true, 0, 0), 0);
    EXPECT_EQ(written(), "COPOPN 3  30  2 \n 3000  0 \n 3000  0  0  900  -3000  -3000  3000  3000 \n 0  3000 \n");
    made_.push_back(Item_NewArc(0, 0, 1000, 0, 1000, 1000, 0, &attr)); // 90 on round to 0
    ASSERT_EQ(Vtr_WriteArcPiece(&e_, made_.back(), 2, -1, false, 0, 0), 0);
    EXPECT_EQ(Vtr_LinesWith(written(), " 0  3000  900"), std::vector<std::string> {" 0  3000  900  2700  -3000  -3000  3000  3000 "});
    EXPECT_EQ(Vtr_AngleTenths(0.5 * M_PI), 900);
    EXPECT_EQ(Vtr_AngleTenths(0.0087), 0) << "half a degree less a little rounds down";
}

TEST_F(VtrOut, OnlyThePolygonOverTheLimitGoesOutOpenWithItsVoids)
{
    e_.pieceLimit = 99;
    // First a polygon whose void is over the limit, then one whose void is not: the second keeps
    // its closed outline and its cut.
    ASSERT_EQ(Vtr_WriteItem(&e_, polygon(5000000, 120), "COPPER", "GR", 1, 1, -1, true, nullptr), 0);
    const std::string over = written();
    EXPECT_TRUE(e_.overLimit);
    EXPECT_EQ(Vtr_LinesWith(over, "OPEN 5 "), std::vector<std::string> {"OPEN 5  76200  1 "});
    EXPECT_EQ(Vtr_LinesWith(over, "COPCUT"), std::vector<std::string> {});
    EXPECT_EQ(Vtr_LinesWith(over, "OPEN").size(), 3u) << "the void in two pieces, all its points\n" << over;
    ASSERT_EQ(Vtr_WriteItem(&e_, polygon(5000000, 8), "COPPER", "GR", 2, 1, -1, true, nullptr), 0);
    const std::string under = written();
    EXPECT_EQ(Vtr_LinesWith(under, "COPCLS"), std::vector<std::string> {"COPCLS 5  76200  1 "});
    EXPECT_EQ(Vtr_LinesWith(under, "COPCUT"), std::vector<std::string> {"COPCUT 9  0  1 "});
    EXPECT_EQ(Vtr_LinesWith(under, "GR2"), std::vector<std::string> {"GR2 COPPER 0 0  2 "});
}

TEST_F(VtrOut, FailedWriteIsReportedOnceAndEndsEveryField)
{
    std::fclose(e_.f);
    e_.f = std::fopen("/dev/full", "w");
    ASSERT_NE(e_.f, nullptr);
    std::setvbuf(e_.f, nullptr, _IONBF, 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Vtr_PutLine(&e_, "*PCB*"), 1);
    EXPECT_EQ(Vtr_PutCoord(&e_, 5), 1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(e_.failed);
    size_t reports = 0;
    for (size_t at = log.find("could not be written"); at != std::string::npos;
         at = log.find("could not be written", at + 1))
        ++reports;
    EXPECT_EQ(reports, 2u) << "the box and its line on standard error, once\n" << log;
}

} // namespace
