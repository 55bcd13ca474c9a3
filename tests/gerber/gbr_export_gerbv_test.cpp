// The second opinion on the export: the fixture of every object kind is read here and exported as
// RS-274-X; the workstation reads the same fixture, saves and pictures the design (-render), and
// gerbv pictures the exported file over the same window and resolution. At least 99.9 % of the
// dark pixels must agree (gerbv_compare.h). Without gerbv (tools/install-deps.sh installs it) the
// test is skipped with a message, never passed. It runs as the CTest gerber_export_gerbv.
#include <gtest/gtest.h>

#include <fstream>

#include "gbr_test_env.h"
#include "gerber/gbr_export.h"
#include "gerber/gbr_write_services.h"
#include "model/model_services.h"
#include "support/gerbv_compare.h"

namespace {

class GerberExportGerbv : public GbrDesignTest {};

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

} // namespace
