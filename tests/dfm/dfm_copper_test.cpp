// Copper area: planted copper measured through the copper@ operation, the report it fills, the
// area rules and the value texts, and copperarea!.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "analysis/ana_board.h"
#include "dfm/dfm_fixture.h"
#include "dfm/dfm_copper.h"
#include "dfm/dfm_module.h"
#include "dispatch/cmd_registry.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "reports/rpt_copper.h"
#include "model/item.h"
#include "model/draw_attr.h"
#include "script/bas_value.h"
#include "script/mac_query.h"

namespace {

constexpr int32_t kOpCopper = 10159;
constexpr int32_t kOpCopperSave = 10160;

class DfmCopperTest : public DfmBoardTest {
protected:
    void SetUp() override
    {
        DfmBoardTest::SetUp();
        showOnly({top});
    }
    // The report saved by report_copper_save@, as text.
    std::string saved(int32_t resolution)
    {
        const std::string path = ::testing::TempDir() + "/dfm_copper_report.txt";
        std::remove(path.c_str());
        EXPECT_EQ(Cmd_DispatchOp(w, kOpCopperSave, resolution, 1000 * M, 0, 62 * M, 0, path.c_str()), 1);
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// A 100 x 100 mil square at 1 mil: 10,000 pixels, 0.01 square inches.
TEST_F(DfmCopperTest, APlantedSquareMeasuresItsArea)
{
    polygon("sq", top, Box{0, 100 * M, 100 * M, 0}, Box{0, 0, 0, 0});
    rect("far", top, 900 * M, 900 * M, 901 * M, 901 * M, 0, true); // widens the extents past one tile
    const std::string text = saved(M);
    // 10,000 pixels of the square and one of the far corner.
    EXPECT_NE(text.find("L1:" + std::string(top->name)), std::string::npos) << text;
    EXPECT_NE(text.find("0.0100"), std::string::npos) << text;
    EXPECT_NEAR(CopArea_LastTotal(w), 0.0100, 0.00005);
    BasValue v{};
    const int row = Mac_FindQuery("copperarea!");
    ASSERT_GT(row, 0);
    Mac_CallQuery(w, row, &v);
    EXPECT_DOUBLE_EQ(v.d, CopArea_LastTotal(w)) << "copperarea! is the last total";
}

TEST_F(DfmCopperTest, AClearEntryOfADarkCompositeIsTakenOutOfItsTiles)
{
    polygon("sq", top, Box{0, 100 * M, 100 * M, 0}, Box{0, 0, 0, 0});
    Composite* c = Cmpst_GetOrCreate(Cmpst_DesignList(w), w->settings->compositeId);
    ASSERT_NE(c, nullptr);
    c->background = 1;
    CompositeEntry* e = Cmpst_GetOrCreateEntry(c, 0);
    e->layer = top;
    e->polarity = -1;
    w->settings->compositeView = 1;
    saved(2 * M);
    // One tile of 501 pixels of 2 mil a side, less the square.
    const double tile = std::pow(501 * 2 / 1000.0, 2);
    EXPECT_NEAR(CopArea_LastTotal(w), tile - 0.01, 0.0005);
}

TEST_F(DfmCopperTest, AreaRulesAndTexts)
{
    EXPECT_DOUBLE_EQ(CopArea_Copper(10000, 12700, true), 0.01);
    EXPECT_DOUBLE_EQ(CopArea_Copper(4, 250000, false), 1.0) << "half-millimetre pixels";
    EXPECT_DOUBLE_EQ(CopArea_Barrel(0, 787400, true), 0);
    // 100 holes of 40 mil through 62 mil: pi x 4 in x 0.062 in.
    EXPECT_NEAR(CopArea_Barrel(100 * 508, 787400, true), 3.141592653589793 * 4.0 * 0.062, 1e-9);
    EXPECT_EQ(CopArea_Format(0.01), " 0.0100");
    // A value whose text is longer than 20 characters keeps every digit.
    const std::string big = CopArea_Format(1.5e18);
    EXPECT_GT(big.size(), 20u);
    EXPECT_EQ(big, "1500000000000000000.0000");
}

TEST_F(DfmCopperTest, AnEmptyDesignReportsNothing)
{
    RptCopper_Begin(w, 0, 0, "before");
    ASSERT_EQ(Cmd_DispatchOp(w, kOpCopper, M, 1000 * M, 0, 62 * M, 0, nullptr), 1);
    EXPECT_EQ(RptCopper_Store(w, false)->units, "before") << "no tiles, no report";
}

} // namespace
namespace {

// A polygon's pixels, counted by their centres, add up to its area: here a 32-gon off the grid.
TEST_F(DfmCopperTest, APolygonsPixelsAddUpToItsArea)
{
    std::vector<GeomPoint> pts;
    for (int i = 0; i < 32; ++i)
        pts.push_back({int32_t(std::lround(30.3 * M * std::cos(i * 3.14159265 / 16))) + 7 * M / 3, int32_t(std::lround(30.3 * M * std::sin(i * 3.14159265 / 16)))});
    double tw = 0;
    for (size_t i = 0; i < pts.size(); ++i) tw += double(pts[i].x) * pts[(i + 1) % 32].y - double(pts[(i + 1) % 32].x) * pts[i].y;
    pts.push_back(pts.front());
    DrawAttr attr{top, -1, 1, 0};
    Item_CreatePolygon(w, Dsn_Items(w), Ana_TestPath(pts), &attr, 0, kPolyPlain, nullptr, 1);
    saved(M);
    EXPECT_NEAR(CopArea_LastTotal(w), tw / 2 / 12700.0 / 12700.0 * 1e-6, 1e-5);
}
}
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "platform/ui/headless/ui_responder.h"

namespace {

// Scan box 1,000 mil: 0.5 mil gives exactly 2,000 pixels and is taken, 0.4 mil is refused with the
// smallest resolution allowed.
TEST_F(DfmCopperTest, TheDialogRefusesAResolutionFinerThanTheScanBoxAllows)
{
    polygon("sq", top, Box{0, 100 * M, 100 * M, 0}, Box{0, 0, 0, 0});
    int a = UiResponder_AnswerDialog("COPPER_DLG");
    UiResponder_SetText(a, 1000, "0.4");
    UiResponder_Press(a, 1998);
    UiResponder_Press(a, 1999);
    Cmd_Start(w, 1023);
    std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("0.5"), std::string::npos) << boxes[0];
    UiResponder_Clear();
    a = UiResponder_AnswerDialog("COPPER_DLG");
    UiResponder_SetText(a, 1000, "0.5");
    UiResponder_Press(a, 1998);
    UiResponder_AnswerDialog("REPORT_COPAREA_DLG");
    Cmd_Start(w, 1023);
    EXPECT_NEAR(CopArea_LastTotal(w), 0.01, 0.0002) << "the run at 0.5 mil";
}

} // namespace
namespace dfm_copper_drawn {

enum class Shape { SlantedTrack, PenTrack, RectPenTrack, Arc, RoundFlash, TurnedCustomFlash };

// One object alone on the top layer and the area it covers as drawn, in square mils.
struct DrawnCase {
    const char* what;
    Shape shape;
    double area;
    double share; // of the area: the boundary's pixels
};

constexpr double kPi = 3.141592653589793;
constexpr int32_t kTrack = 100000; // 0.2 mm: 7.874 mil
constexpr double kW = 7.874015748031496;
constexpr int32_t kX = 1037 * M / 10, kY = 2071 * M / 10; // off the grid of whole mils
const double kLength = std::hypot(350.0, 357.0);

// The width across the track's direction of the 40 x 20 mil rectangle turned 30 degrees.
double turnedRectAcross()
{
    const double a = 30 * kPi / 180, nx = -357 / kLength, ny = 350 / kLength;
    double lo = 1e9, hi = -1e9;
    for (const auto& [x, y] : {std::pair{20.0, 10.0}, {-20.0, 10.0}, {-20.0, -10.0}, {20.0, -10.0}}) {
        const double across = (x * std::cos(a) - y * std::sin(a)) * nx + (x * std::sin(a) + y * std::cos(a)) * ny;
        lo = std::min(lo, across);
        hi = std::max(hi, across);
    }
    return hi - lo;
}

class DfmCopperDrawn : public DfmBoardTest, public ::testing::WithParamInterface<DrawnCase> {
protected:
    void plant(Shape shape)
    {
        switch (shape) {
        case Shape::SlantedTrack:
            line("T", top, {{kX, kY}, {kX + 350 * M, kY + 357 * M}}, kTrack); // a slope of no small ratio
            break;
        case Shape::PenTrack: // the 10 mil D-code
            line("T", top, {{kX, kY}, {kX + 350 * M, kY + 357 * M}}, -10 * M);
            break;
        case Shape::RectPenTrack: { // the 40 x 20 mil custom D-code turned 30 degrees as the pen
            const DrawAttr attr{top, custom, 0, -40 * M};
            Item_CreateLine(w, Dsn_Items(w), Ana_TestPath({{kX, kY}, {kX + 350 * M, kY + 357 * M}}), &attr, nullptr, 1);
            break;
        }
        case Shape::Arc:
            arc("A", top, {kX, kY}, 200 * M, {kX + 200 * M, kY}, {kX, kY + 200 * M}, kTrack);
            break;
        case Shape::RoundFlash:
            flash("F", top, kX, kY, pad);
            break;
        case Shape::TurnedCustomFlash:
            flash("F", top, kX, kY, custom);
            break;
        }
    }
};

// Tracks, arcs and flashes count the pixels whose centres they cover: a 0.2 mm track is 7.874
// mil wide, not a pen rounded to 8 pixels (1.6 % more).
TEST_P(DfmCopperDrawn, AnObjectMeasuresItsDrawnArea)
{
    showOnly({top});
    plant(GetParam().shape);
    const std::string path = ::testing::TempDir() + "/dfm_copper_drawn.txt";
    ASSERT_EQ(Cmd_DispatchOp(w, 10160, M, 1000 * M, 0, 62 * M, 0, path.c_str()), 1);
    std::remove(path.c_str());
    const double area = GetParam().area * 1e-6; // square inches
    EXPECT_NEAR(CopArea_LastTotal(w), area, area * GetParam().share) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, DfmCopperDrawn,
    ::testing::Values(DrawnCase{"slanted 0.2 mm track", Shape::SlantedTrack, kLength * kW + kPi * kW * kW / 4, 0.004},
                      DrawnCase{"track of a 10 mil D-code", Shape::PenTrack, kLength * 10 + kPi * 25, 0.004},
                      DrawnCase{"track of the turned 40 x 20 mil D-code", Shape::RectPenTrack,
                                800 + kLength * turnedRectAcross(), 0.004},
                      DrawnCase{"quarter arc of 200 mil", Shape::Arc, kPi / 2 * 200 * kW + kPi * kW * kW / 4, 0.004},
                      DrawnCase{"60 mil round flash", Shape::RoundFlash, kPi * 900, 0.008},
                      DrawnCase{"40 x 20 mil custom turned 30 degrees", Shape::TurnedCustomFlash, 800, 0.01}));

} // namespace dfm_copper_drawn
