// The second opinion on the export: the fixture of every object kind is read here and exported as
// RS-274-X; the workstation reads the same fixture, saves and pictures the design (-render), and
// gerbv pictures the exported file over the same window and resolution. At least 99.9 % of the
// dark pixels must agree (gerbv_compare.h). Without gerbv (tools/install-deps.sh installs it) the
// test is skipped with a message, never passed. It runs as the CTest gerber_export_gerbv.
//
// The same for polygon fills on real data: a KiCad demo board's outline drilled with about a
// thousand round voids, hatched or filled with vector lines, saved with its fill and exported;
// our picture of the saved design's layer against gerbv's of the export.
#include <gtest/gtest.h>

#include <fstream>

#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "designfile/dsn_file.h"
#include "gbr_test_env.h"
#include "gerber/gbr_export.h"
#include "gerber/gbr_write_services.h"
#include "model/item_ops.h"
#include "model/model_services.h"
#include "model/poly_params.h"
#include "polygons/kicad/kicad_plane.h"
#include "polygons/poly_fill.h"
#include "support/gerbv_compare.h"

namespace {

constexpr int32_t kPlaneMil = 12700;

class GerberExportGerbv : public GbrDesignTest {
protected:
    // The filled plane on the test's layer, exported and saved; both pictures agree.
    void checkFilledPlane(int32_t pattern)
    {
        if (gerbv::program().empty())
            GTEST_SKIP() << "[suite] skipped: gerbv is not installed; tools/install-deps.sh installs it";
        ASSERT_TRUE(useOwnSettings());
        SList* items = Node_NewList();
        const DrawAttr attr{layer, -1, 1, 0};
        std::string skip;
        int voids = 0;
        Item* plane = KicadPlane_Make("pic_programmer/pic_programmer", items, attr, &voids, &skip);
        if (!skip.empty()) {
            Item_FreeList(items);
            GTEST_SKIP() << skip;
        }
        ASSERT_NE(plane, nullptr);
        EXPECT_GT(voids, 500);
        const Box box = plane->box;
        PolyFillParams block{};
        PolyParams_InitFillParams(&block, kPolyMethodVector, 1);
        block.word[kPwPattern] = pattern;
        block.word[1] = layer->number;
        const int32_t pen = ApBase_DcodeIndexToNumber(Dcode_Define(table, 1, 8 * kPlaneMil, 0, 0, nullptr, nullptr));
        if (pattern == kPolyPatternHatched) {
            block.word[kPwBorderDcode] = pen;
            for (int row = 0; row < 3; ++row) {
                block.word[kPwRowDcode + row] = pen;
                block.word[kPwRowStep + row] = 40 * kPlaneMil;
                block.word[kPwRowAngle + row] = 45 * row;
            }
        } else {
            block.word[kPwBorderDcode] = ApBase_DcodeIndexToNumber(Dcode_Define(table, 1, 25 * kPlaneMil, 0, 0, nullptr, nullptr));
        }
        ASSERT_EQ(PolyFill_ApplyForImport(w, items, block), kPolyFillDone);
        ASSERT_GT(plane->poly.fills->count, 100);
        Item_SpliceListWithRefs(w, items, Dsn_Of(w)->items);
        Item_FreeList(items);

        const SvcTable::Saved saved = Model_Services().save();
        Gbr_RegisterApertureWriters();
        Fmt_SetDigits(w, kMachinePhotoplotter, 2, 6);
        TempDir dir;
        const std::string exported = dir.file("plane.gbr");
        const int written = Gbr_ExportFile(w, exported.c_str(), layer->number, -1);
        Model_Services().restore(saved);
        ASSERT_EQ(written, 0);
        const std::string design = dir.file("plane.cam");
        ASSERT_EQ(Dsn_SaveFile(w, design.c_str()), 1);

        // The strokes reach half the widest pen beyond the outline.
        const int64_t grown[4] = {int64_t{box.xmin} - 13 * kPlaneMil, int64_t{box.ymin} - 13 * kPlaneMil,
                                  int64_t{box.xmax} + 13 * kPlaneMil, int64_t{box.ymax} + 13 * kPlaneMil};
        const gerbv::Window window = gerbv::windowOf(grown);
        gerbv::Picture ours, theirs;
        std::string why;
        ASSERT_TRUE(gerbv::renderLayerBoth(design, layer->number, exported, window, dir, &ours, &theirs, &why)) << why;
        const gerbv::Agreement a = gerbv::compare(ours, theirs);
        char figure[160];
        std::snprintf(figure, sizeof figure, "%s plane: %.3f %% of %lld dark pixels agree at %d dpi (%dx%d)",
                      pattern == kPolyPatternHatched ? "hatched" : "vector", a.share(),
                      static_cast<long long>(a.dark), window.dpi, ours.width, ours.height);
        printf("[suite] %s\n", figure);
        EXPECT_GT(a.dark, 10000) << figure;
        EXPECT_GE(a.share(), gerbv::kRequiredShare) << figure;
    }
};

TEST_F(GerberExportGerbv, ExportedPictureAgreesWithTheDesignPicture)
{
    if (gerbv::program().empty())
        GTEST_SKIP() << "[suite] skipped: gerbv is not installed; tools/install-deps.sh installs it";
    ASSERT_TRUE(useOwnSettings()); // the workstation started here keeps its settings apart
    const SvcTable::Saved saved = Model_Services().save();
    Gbr_RegisterApertureWriters();
    Fmt_SetDigits(w, kMachinePhotoplotter, 2, 6);
    const std::string fixture = Test_DataPath("/gerber/export/every_kind.gbr");
    ASSERT_EQ(readFixture("export/every_kind.gbr"), 0);
    TempDir dir;
    const std::string exported = dir.file("exported.gbr");
    const int written = Gbr_ExportFile(w, exported.c_str(), layer->number, -1);
    Model_Services().restore(saved);
    ASSERT_EQ(written, 0);

    const std::string design = dir.file("board.cam");
    {
        std::ofstream macro(dir.file("import.mac"));
        macro << "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" << fixture << "\"\nsetsaveasfile@ \"" << design
              << "\"\n";
    }
    ASSERT_EQ(gerbv::run({Test_BinPath("/trazel32"), "-headless", "-M", dir.file("import.mac")}, dir), 0)
        << "import and save";
    gerbv::Picture ours, theirs;
    gerbv::Window window;
    std::string why;
    ASSERT_TRUE(gerbv::renderBoth(design, exported, dir, &ours, &theirs, &window, &why)) << why;
    const gerbv::Agreement a = gerbv::compare(ours, theirs);
    char figure[160];
    std::snprintf(figure, sizeof figure, "export: %.3f %% of %lld dark pixels agree at %d dpi (%dx%d)", a.share(),
                  static_cast<long long>(a.dark), window.dpi, ours.width, ours.height);
    printf("[suite] %s\n", figure);
    EXPECT_GE(a.share(), gerbv::kRequiredShare) << figure;
}

TEST_F(GerberExportGerbv, AHatchedBoardPlaneAgreesWithItsPicture) { checkFilledPlane(kPolyPatternHatched); }

TEST_F(GerberExportGerbv, AVectorFilledBoardPlaneAgreesWithItsPicture) { checkFilledPlane(kPolyPatternSolid); }

} // namespace
