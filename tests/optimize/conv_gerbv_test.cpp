// A painted area through both conversions keeps its picture: a 400-mil square with a 120-mil hole
// painted as a photoplotter paints a raster polygon (border strokes round the outside and the hole,
// horizontal fill strokes of a 10-mil round pen at an 8-mil pitch between them) becomes one
// polygon with a void (Draw To Raster Poly), then a vector polygon of the pen (Raster Poly To
// Vector Poly). gerbv's pictures of the layer exported before and after agree as the suite
// requires. Skips without gerbv.
#include <gtest/gtest.h>

#include <cstdio>

#include "apertures/ap_services.h"
#include "apertures/dcode_ops.h"
#include "conv_fixture.h"
#include "gerber/gbr_export.h"
#include "gerber/gbr_write_services.h"
#include "model/machine_format.h"
#include "model/model_services.h"
#include "optimize/draw_raster.h"
#include "optimize/raster_vector.h"
#include "support/gerbv_compare.h"
#include "support/temp_dir.h"

namespace {

using namespace conv_test;

class ConversionsPicture : public ConvTest {
protected:
    void SetUp() override
    {
        ConvTest::SetUp();
        D2r_RegisterCommands();
        R2V_RegisterCommands();
        pen = Dcode_DefineAt(table, ApBase_DcodeNumberToIndex(10), kApTypeRound, 10 * kMil, 0, 0, nullptr, nullptr);
    }
    void stroke(std::initializer_list<GeomPoint> points)
    {
        SList* v = Node_NewList();
        for (const GeomPoint& p : points)
            Vtx_Append(v, p.x * kMil, p.y * kMil, 0);
        const DrawAttr attr{layer, pen, 0, -1};
        Item_CreateLine(w, Dsn_Of(w)->items, v, &attr, nullptr, 1);
    }
    int32_t pen = -1;
};

TEST_F(ConversionsPicture, APaintedAreaKeepsItsPictureThroughBothConversions)
{
    if (gerbv::program().empty())
        GTEST_SKIP() << "[suite] skipped: gerbv is not installed; tools/install-deps.sh installs it";
    ASSERT_GE(pen, 0);
    // The outside's border stroke runs 5 mils inside the square, the hole's 5 mils outside the hole.
    stroke({{5, 5}, {395, 5}, {395, 395}, {5, 395}, {5, 5}});
    stroke({{135, 135}, {265, 135}, {265, 265}, {135, 265}, {135, 135}});
    for (int y = 13; y < 395; y += 8) {
        if (y > 135 && y < 265) {
            stroke({{5, y}, {135, y}});
            stroke({{265, y}, {395, y}});
        } else {
            stroke({{5, y}, {395, y}});
        }
    }
    const SvcTable::Saved saved = Model_Services().save();
    Gbr_RegisterApertureWriters();
    Fmt_SetType(w, kMachinePhotoplotter, kPlotRs274X);
    Fmt_SetDigits(w, kMachinePhotoplotter, 2, 6);
    TempDir dir;
    const std::string before = dir.file("before.gbr"), after = dir.file("after.gbr");
    ASSERT_EQ(Gbr_ExportFile(w, before.c_str(), layer->number, -1), 0);

    w->interactive = 0;
    Cmd_Start(w, 663);
    Cmd_SendEvent(w, 200 * kMil, 5 * kMil, kCmdEventPoint);
    ASSERT_EQ(D2r_GroupCount(w), 1);
    Cmd_RunOp(w, 10613, 0, 0, 0, 0, 0, nullptr);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
    Cmd_Start(w, 664);
    Cmd_SendEvent(w, 200 * kMil, 50 * kMil, kCmdEventPoint);
    Cmd_RunOp(w, 10611, 10, 0, 0, 0, 0, nullptr);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
    int polygons = 0, others = 0;
    for (const Item* it = Item_First(Dsn_Of(w)->items); it; it = it->next)
        if (Item_GetLayer(it) == layer)
            (Item_GetKind(it) == kItemPolygon ? polygons : others)++;
    EXPECT_EQ(polygons, 1);
    EXPECT_EQ(others, 0);
    ASSERT_EQ(Gbr_ExportFile(w, after.c_str(), layer->number, -1), 0);
    Model_Services().restore(saved);

    const int64_t box[4] = {-50 * int64_t{kMil}, -50 * int64_t{kMil}, 450 * int64_t{kMil}, 450 * int64_t{kMil}};
    const gerbv::Window window = gerbv::windowOf(box);
    gerbv::Agreement agreement{};
    ASSERT_TRUE(gerbv::compareGerbvPictures(before, after, window, dir, &agreement));
    std::printf("[suite] painted area: %.3f %% of %lld dark pixels agree at %d dpi\n", agreement.share(),
                static_cast<long long>(agreement.dark), window.dpi);
    EXPECT_GT(agreement.dark, 10000);
    EXPECT_GE(agreement.share(), gerbv::kRequiredShare);
}

} // namespace
