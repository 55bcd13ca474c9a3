// Real data on a panel: KiCad's demo board "pic_programmer", its top copper written at test time by
// KiCad's own Python module (tools/kicad-job.py) and imported, panelised 2 x 3 and exported as
// RS-274-X from the panel editor, image by image and repeated by the plotter (%SR). gerbv's
// picture of each image's window of either panel file equals gerbv's picture of the board's own
// file (99.9 % of the dark pixels, gerbv_compare.h). Skipped without gerbv, KiCad or its demos;
// runs as the CTest gerber_export_gerbv.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "dispatch/cmd_command.h"
#include "gbr_test_env.h"
#include "gerber/gbr_export_driver.h"
#include "gerber/gbr_import.h"
#include "gerber/gbr_write_services.h"
#include "model/model_services.h"
#include "core/ws_settings.h"
#include "paneldata/pnl_data.h"
#include "support/text_file.h"
#include "support/gerbv_compare.h"

namespace panel_gerbv_test {

namespace fs = std::filesystem;

constexpr int32_t kOpImportGerber = 10017;
constexpr int32_t kBoardLayer = 70;
// A hundredth of an inch: a whole number of pixels at every resolution of the pictures.
constexpr int64_t kPitch = 127000;

std::string topCopper(const TempDir& dir)
{
    const char* board = "/usr/share/kicad/demos/pic_programmer/pic_programmer.kicad_pcb";
    std::error_code ec;
    if (!fs::is_regular_file(board, ec) || !fs::is_regular_file("/usr/bin/python3", ec))
        return {};
    if (gerbv::run({"/usr/bin/python3", Test_SourcePath("/tools/kicad-job.py"), board, dir.file("board")}, dir) != 0)
        return {};
    for (const auto& entry : fs::directory_iterator(dir.file("board"), ec))
        for (const char* name : {"-top_layer.", "-top_copper.", "-F_Cu."})
            if (entry.path().filename().string().find(name) != std::string::npos)
                return entry.path().string();
    return {};
}

// The board's top copper imported onto kBoardLayer and its box (flashes reach beyond their
// positions: a margin of a tenth of an inch); the number of objects read.
int importBoard(Workspace* w, const std::string& copper, int64_t box[4])
{
    Gbr_RegisterImportOps();
    Layer* board = Layer_GetOrCreate(w->layers, kBoardLayer);
    Cmd_RunOp(w, kOpImportGerber, kBoardLayer, 0, 0, 0, 0, copper.c_str());
    box[0] = box[1] = INT64_MAX;
    box[2] = box[3] = INT64_MIN;
    int objects = 0;
    for (const Item* it = Item_First(Dsn_Items(w)); it; it = it->next)
        if (it->layer == board) {
            box[0] = std::min<int64_t>(box[0], it->box.xmin);
            box[1] = std::min<int64_t>(box[1], it->box.ymin);
            box[2] = std::max<int64_t>(box[2], it->box.xmax);
            box[3] = std::max<int64_t>(box[3], it->box.ymax);
            ++objects;
        }
    for (int k = 0; k < 4; ++k)
        box[k] += k < 2 ? -10 * kPitch : 10 * kPitch;
    return objects;
}

class GerberPanelGerbv : public GbrDesignTest {};

TEST_F(GerberPanelGerbv, EveryImageOfATwoByThreePanelPicturesAsTheBoardsOwnFile)
{
    if (gerbv::program().empty())
        GTEST_SKIP() << "[suite] skipped: gerbv is not installed; tools/install-deps.sh installs it";
    TempDir dir;
    const std::string copper = topCopper(dir);
    if (copper.empty())
        GTEST_SKIP() << "KiCad's pcbnew module or its demo boards are not installed";
    ASSERT_TRUE(useOwnSettings());
    int64_t box[4];
    ASSERT_GT(importBoard(w, copper, box), 200) << copper << " read too little";
    // Images a board and a quarter inch apart, on the pictures' pixel grid.
    const int64_t stepX = ((box[2] - box[0]) / kPitch + 25) * kPitch;
    const int64_t stepY = ((box[3] - box[1]) / kPitch + 25) * kPitch;
    PanelContext* panel = Pnl_Create(w);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 2; ++i)
            Pnl_AddImage(panel, static_cast<int32_t>(i * stepX), static_cast<int32_t>(j * stepY), 0.0);

    const SvcTable::Saved saved = Model_Services().save();
    PnlData_AddModelServices();
    Gbr_RegisterApertureWriters();
    Fmt_SetDigits(w, kMachinePhotoplotter, 2, 6);
    const std::string exported = dir.file("panel.gbr"), repeated = dir.file("panel_sr.gbr");
    const int written = Gbr_ExportLayerOp(w, kBoardLayer, -1, exported.c_str(), 1);
    // The same panel repeated by the plotter: the board once under %SR.
    w->settings->plotStepRepeatInEffect = 1;
    const int writtenRepeated = Gbr_ExportLayerOp(w, kBoardLayer, -1, repeated.c_str(), 1);
    w->settings->plotStepRepeatInEffect = 0;
    Model_Services().restore(saved);
    Pnl_Destroy(w);
    ASSERT_EQ(written, 0);
    ASSERT_EQ(writtenRepeated, 0);
    ASSERT_NE(Test_ReadFile(repeated).find("%SRX2Y3I"), std::string::npos);

    const gerbv::Window window = gerbv::windowOf(box);
    const int64_t perPixel = 12700000 / window.dpi;
    gerbv::Picture own;
    ASSERT_TRUE(gerbv::renderGerbv(copper, window, dir, dir.file("own.png")));
    ASSERT_TRUE(gerbv::readPicture(dir.file("own.png"), &own));
    for (const std::string& file : {exported, repeated})
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 2; ++i) {
            gerbv::Window shifted = window;
            shifted.left += i * stepX / perPixel;
            shifted.bottom += j * stepY / perPixel;
            gerbv::Picture image;
            ASSERT_TRUE(gerbv::renderGerbv(file, shifted, dir, dir.file("image.png")));
            ASSERT_TRUE(gerbv::readPicture(dir.file("image.png"), &image));
            const gerbv::Agreement a = gerbv::compare(own, image);
            char figure[160];
            std::snprintf(figure, sizeof figure, "%s image %d,%d: %.3f %% of %lld dark pixels agree at %d dpi",
                          file == repeated ? "repeated panel" : "panel", i, j, a.share(),
                          static_cast<long long>(a.dark), window.dpi);
            printf("[suite] %s\n", figure);
            EXPECT_GT(a.dark, 10000) << figure;
            EXPECT_GE(a.share(), gerbv::kRequiredShare) << figure;
        }
}

} // namespace panel_gerbv_test
