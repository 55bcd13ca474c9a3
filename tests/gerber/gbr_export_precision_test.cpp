// An RS-274-X file is written with at least the decimals of the design's precision: a file read in a
// coarse format (0.1 inch, %FSLAX11Y11) no longer puts the chords of its arcs on that grid.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/ws_blocks.h"
#include "gbr_test_env.h"
#include "gerber/gbr_export.h"
#include "gerber/gbr_write_services.h"
#include "model/machine_format.h"
#include "support/text_file.h"

namespace {

class GbrExportPrecisionTest : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        Gbr_RegisterApertureWriters();
    }
};

TEST_F(GbrExportPrecisionTest, DecimalsHoldTheDesignsResolutionInTheFileUnit)
{
    struct Row {
        int32_t unit, precision, fileUnit, decimals;
    };
    // 0.1 mil in inches and millimetres, 0.01 mm, 0.001 mm, 0.0001 inch, internal units (held at 6),
    // and a unit of no meaning taken as internal units.
    for (const Row& r : {Row {0, 10, 0, 4}, Row {0, 10, 1, 3}, Row {1, 100, 0, 4}, Row {1, 100, 1, 2},
                         Row {1, 1000, 1, 3}, Row {2, 10000, 0, 4}, Row {0, 100, 0, 5}, Row {3, 1, 0, 6}, Row {7, 1, 0, 6}}) {
        w->settings->unit = r.unit;
        w->settings->precision = r.precision;
        w->settings->machineUnit[kMachinePhotoplotter] = r.fileUnit;
        EXPECT_EQ(Gbr_DecimalsForPrecision(w), r.decimals) << r.unit << " " << r.precision << " " << r.fileUnit;
    }
}

// The region of the conformance file region-with-arcs.gbr: four arcs of 0.05 inch radius on a 0.1
// inch grid. Before, its chords went out on that grid, every corner 0.05 inch off.
TEST_F(GbrExportPrecisionTest, RegionOfArcsInACoarseFormatIsWrittenFineEnough)
{
    w->drawAttr->layer = layer;
    w->settings->unit = 0;
    w->settings->precision = 10;
    ASSERT_EQ(readText("%FSLAX11Y11*%%MOIN*%%ADD10R,1.0X0.5*%D10*G74*G36*X05Y0D02*G01X10D01*G03X15Y05J05D01*"
                       "G01Y10D01*G03X10Y15I05D01*G01X05D01*G03X0Y10J05D01*G01Y05D01*G03X05Y0I05D01*G37*M02*"),
              0);
    WsSettings* s = w->settings;
    s->machineType[kMachinePhotoplotter] = 1;
    s->machineUnit[kMachinePhotoplotter] = 0;
    s->machineIntDigits[kMachinePhotoplotter] = 1;
    s->machineDecDigits[kMachinePhotoplotter] = 1;
    TempDir dir;
    const std::string path = dir.file("region.gbr");
    ASSERT_EQ(Gbr_ExportFile(w, path.c_str(), layer->number, -1), 0);
    const std::string text = Test_ReadFile(path);
    EXPECT_NE(text.find("%FSLAX14Y14*%"), std::string::npos) << text;
    EXPECT_EQ(s->machineDecDigits[kMachinePhotoplotter], 1) << "the setting is put back";
    // Every point of the outline within 0.0001 inch of the region's edges: its four straight
    // sides and its four arcs of 0.5 inch about the inner corners.
    const double centres[4][2] = {{1.0, 0.5}, {1.0, 1.0}, {0.5, 1.0}, {0.5, 0.5}};
    auto offEdge = [&](double x, double y) {
        double d = 1e9;
        for (const auto& c : centres)
            d = std::min(d, std::fabs(std::hypot(x - c[0], y - c[1]) - 0.5));
        if (x >= 0.5 && x <= 1.0)
            d = std::min({d, std::fabs(y), std::fabs(y - 1.5)});
        if (y >= 0.5 && y <= 1.0)
            d = std::min({d, std::fabs(x), std::fabs(x - 1.5)});
        return d;
    };
    const size_t from = text.find("G36"), to = text.find("G37");
    ASSERT_LT(from, to) << text;
    double x = 0, y = 0, worst = 0;
    size_t points = 0;
    for (size_t at = from; at < to; at = text.find('\n', at + 1)) {
        const size_t end = text.find('\n', at + 1), xs = text.find('X', at), ys = text.find('Y', at);
        if (xs < end)
            x = std::atof(text.c_str() + xs + 1) / 1e4;
        if (ys < end)
            y = std::atof(text.c_str() + ys + 1) / 1e4;
        if (xs < end || ys < end)
            ++points, worst = std::max(worst, offEdge(x, y));
    }
    EXPECT_GT(points, 20u) << text;
    EXPECT_LE(worst, 1e-4) << "a point off the region's edges by " << worst << " inch\n" << text;
    // Slot 0's own decimals stay when they are finer already.
    s->machineDecDigits[kMachinePhotoplotter] = 6;
    s->machineIntDigits[kMachinePhotoplotter] = 2;
    ASSERT_EQ(Gbr_ExportFile(w, path.c_str(), layer->number, -1), 0);
    EXPECT_NE(Test_ReadFile(path).find("%FSLAX26Y26*%"), std::string::npos);
}

} // namespace
