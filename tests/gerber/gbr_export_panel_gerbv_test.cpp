// Real data on a panel: KiCad's demo board "pic_programmer", its copper written at test time by
// KiCad's own Python module (tools/kicad-job.py) and imported, panelised 2 x 3 and exported as
// RS-274-X from the panel editor, image by image and repeated by the plotter (%SR). gerbv's
// picture of each image's window of the panel file equals gerbv's picture of the board's own
// file (99.9 % of the dark pixels, gerbv_compare.h). A whole panel with borders, a hatch vent on
// both copper layers and a coupon pictures the same in gerbv and in our own reading of its files.
// Skipped without gerbv, KiCad or its demos; runs as the CTest gerber_export_gerbv.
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
#include "designfile/dsn_file.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/part_def.h"
#include "model/vertex.h"
#include "panel/pnl_vents.h"
#include "platform/os/os_path.h"
#include "paneldata/pnl_data.h"
#include "paneldata/pnl_settings.h"
#include "polygons/poly_fill.h"
#include "support/text_file.h"
#include "support/gerbv_compare.h"

namespace panel_gerbv_test {

namespace fs = std::filesystem;

constexpr int32_t kOpImportGerber = 10017;
constexpr int32_t kBoardLayer = 70;
// A hundredth of an inch: a whole number of pixels at every resolution of the pictures.
constexpr int64_t kPitch = 127000;

// The board's top and bottom copper as KiCad writes them; empty names when KiCad cannot.
std::pair<std::string, std::string> copperFiles(const TempDir& dir)
{
    const char* board = "/usr/share/kicad/demos/pic_programmer/pic_programmer.kicad_pcb";
    std::error_code ec;
    if (!fs::is_regular_file(board, ec) || !fs::is_regular_file("/usr/bin/python3", ec))
        return {};
    if (gerbv::run({"/usr/bin/python3", Test_SourcePath("/tools/kicad-job.py"), board, dir.file("board")}, dir) != 0)
        return {};
    std::pair<std::string, std::string> found;
    for (const auto& entry : fs::directory_iterator(dir.file("board"), ec)) {
        const std::string name = entry.path().filename().string();
        for (const char* top : {"-top_layer.", "-top_copper.", "-F_Cu."})
            if (name.find(top) != std::string::npos)
                found.first = entry.path().string();
        for (const char* bottom : {"-bottom_layer.", "-bottom_copper.", "-B_Cu."})
            if (name.find(bottom) != std::string::npos)
                found.second = entry.path().string();
    }
    return found;
}

std::string topCopper(const TempDir& dir) { return copperFiles(dir).first; }

// The board's top copper imported onto kBoardLayer and its box (flashes reach beyond their
// positions: a margin of a tenth of an inch); the number of objects read.
int importBoard(Workspace* w, const std::string& copper, int64_t box[4], int32_t layerNumber = kBoardLayer)
{
    Gbr_RegisterImportOps();
    Layer* board = Layer_GetOrCreate(w->layers, layerNumber);
    Cmd_RunOp(w, kOpImportGerber, layerNumber, 0, 0, 0, 0, copper.c_str());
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

// The share of the world box's pixels that are dark in a picture over the window.
double darkShare(const gerbv::Picture& p, const gerbv::Window& window, const Box& world)
{
    const int64_t perPixel = 12700000 / window.dpi;
    int64_t dark = 0, all = 0;
    for (int64_t y = world.ymin / perPixel; y < world.ymax / perPixel; ++y)
        for (int64_t x = world.xmin / perPixel; x < world.xmax / perPixel; ++x) {
            ++all;
            dark += p.at(x - window.left, window.bottom + window.height - 1 - y);
        }
    return all == 0 ? 0.0 : 100.0 * static_cast<double>(dark) / static_cast<double>(all);
}

// Every image's window of the layer's panel file against gerbv's picture of the board's own file.
void expectImagesAsTheBoard(const std::string& own, const std::string& file, const gerbv::Window& window,
                            int64_t x0, int64_t y0, int64_t stepX, int64_t stepY, const TempDir& dir)
{
    const int64_t perPixel = 12700000 / window.dpi;
    gerbv::Picture board;
    ASSERT_TRUE(gerbv::renderGerbv(own, window, dir, dir.file("own.png")));
    ASSERT_TRUE(gerbv::readPicture(dir.file("own.png"), &board));
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 2; ++i) {
            gerbv::Window shifted = window;
            shifted.left += (x0 + i * stepX) / perPixel;
            shifted.bottom += (y0 + j * stepY) / perPixel;
            gerbv::Picture image;
            ASSERT_TRUE(gerbv::renderGerbv(file, shifted, dir, dir.file("image.png")));
            ASSERT_TRUE(gerbv::readPicture(dir.file("image.png"), &image));
            const gerbv::Agreement a = gerbv::compare(board, image);
            printf("[suite] %s image %d,%d: %.3f %% of %lld dark pixels agree at %d dpi\n",
                   fs::path(file).filename().c_str(), i, j, a.share(), static_cast<long long>(a.dark), window.dpi);
            EXPECT_GT(a.dark, 10000) << file << " image " << i << "," << j;
            EXPECT_GE(a.share(), gerbv::kRequiredShare) << file << " image " << i << "," << j;
        }
}

// The check's whole panel: the board's two copper layers in 2 x 3 images inside borders of three
// quarters of an inch, a hatch vent (two line families) on both layers around the images and a
// coupon in the bottom border; each layer exported on its own.
TEST_F(GerberPanelGerbv, APanelWithBordersAHatchVentAndACouponPicturesAsOursAndAsTheBoard)
{
    if (gerbv::program().empty())
        GTEST_SKIP() << "[suite] skipped: gerbv is not installed; tools/install-deps.sh installs it";
    TempDir dir;
    const auto [top, bottom] = copperFiles(dir);
    if (top.empty() || bottom.empty())
        GTEST_SKIP() << "KiCad's pcbnew module or its demo boards are not installed";
    ASSERT_TRUE(useOwnSettings());
    int64_t box[4], bottomBox[4];
    ASSERT_GT(importBoard(w, top, box, kBoardLayer), 200) << top << " read too little";
    ASSERT_GT(importBoard(w, bottom, bottomBox, kBoardLayer + 1), 100) << bottom << " read too little";
    for (int k = 0; k < 4; ++k)
        box[k] = k < 2 ? std::min(box[k], bottomBox[k]) : std::max(box[k], bottomBox[k]);
    const Box boardBox{static_cast<int32_t>(box[0]), static_cast<int32_t>(box[3]), static_cast<int32_t>(box[2]),
                       static_cast<int32_t>(box[1])};
    DesignData* d = Dsn_Of(w);
    d->originX = d->originY = 0;
    d->anchorPresent = 1;

    // The images' shifts on the pictures' pixel grid, the board's lower left at the borders.
    const int64_t border = 75 * kPitch;
    const int64_t stepX = ((box[2] - box[0]) / kPitch + 25) * kPitch;
    const int64_t stepY = ((box[3] - box[1]) / kPitch + 25) * kPitch;
    const int64_t x0 = (border - box[0]) / kPitch * kPitch, y0 = (border - box[1]) / kPitch * kPitch;
    PanelContext* panel = Pnl_Create(w);
    PanelSettings* s = panel->settings;
    s->width = static_cast<int32_t>(2 * stepX + 2 * border);
    s->height = static_cast<int32_t>(3 * stepY + 2 * border);
    s->border = s->left = s->top = s->right = s->bottom = static_cast<int32_t>(border);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 2; ++i)
            Pnl_ImageSetBBox(w, Pnl_AddImage(panel, static_cast<int32_t>(x0 + i * stepX), static_cast<int32_t>(y0 + j * stepY), 0.0),
                             boardBox);

    // The coupon: a bar on each copper layer, in the middle of the bottom border.
    Layer* layers[2] = {Layer_Find(w->layers, kBoardLayer), Layer_Find(w->layers, kBoardLayer + 1)};
    SymbolDef* coupon = Sym_Add(d->symbolLibs[0], "COUPON");
    ASSERT_NE(coupon, nullptr);
    const Box bar{-30 * kPitch, 10 * kPitch, 30 * kPitch, -10 * kPitch};
    Sym_SetBox(coupon, bar.xmin, bar.ymax, bar.xmax, bar.ymin);
    for (Layer* layer : layers) {
        const DrawAttr filled{layer, -1, kFillFilled, 0};
        ASSERT_NE(Item_AddPolygon(coupon->graphics, Vtx_ListFromBox(bar), &filled, 0, kPolyPlain), nullptr);
    }
    const int32_t couponX = s->width / 2, couponY = static_cast<int32_t>(border / 2);
    ASSERT_NE(Pnl_AddSymbolInst(panel, coupon, couponX, couponY, 0.0), nullptr);

    // Lines a fiftieth of an inch wide a tenth apart at 45 and 135 degrees, a tenth of an inch
    // from the edge and the images.
    VentPattern* vent = Pnl_AddVentPattern(panel);
    ASSERT_NE(vent, nullptr);
    Vent_SetName(vent, "Hatch");
    Vent_SetKind(vent, kVentHatch);
    Vent_SetRowDefaults(vent);
    vent->noPartials = 0;
    for (int k = 0; k < kVentHatchLines; ++k)
        vent->hatch[k] = VentHatchLine{static_cast<uint8_t>(k < 2), static_cast<int32_t>(2 * kPitch),
                                       static_cast<int32_t>(10 * kPitch), 45.0 + 90.0 * k, -1};
    vent->panelOffset = vent->imageOffset = static_cast<int32_t>(10 * kPitch);
    vent->symbolOffset = static_cast<int32_t>(5 * kPitch);
    for (Layer* layer : layers)
        Vent_AddLayer(vent, layer);

    const SvcTable::Saved saved = Model_Services().save();
    PnlData_AddModelServices();
    PolyFill_RegisterServices();
    Gbr_RegisterApertureWriters();
    Fmt_SetDigits(w, kMachinePhotoplotter, 2, 6);
    PnlOps_RenderVents(w, panel);
    ASSERT_NE(vent->ventItems, nullptr);
    ASSERT_GT(vent->ventItems->count, 0) << "the vent left nothing";
    const std::string files[2] = {dir.file("panel_top.gbr"), dir.file("panel_bottom.gbr")};
    int written[2];
    for (int k = 0; k < 2; ++k)
        written[k] = Gbr_ExportLayerOp(w, kBoardLayer + k, -1, files[k].c_str(), 1);
    Model_Services().restore(saved);
    Pnl_FreeSymbolInsts(w, panel);
    const int64_t panelBox[4] = {0, 0, s->width, s->height};
    const int64_t middle = s->height / 2;
    Pnl_Destroy(w);
    ASSERT_EQ(written[0], 0);
    ASSERT_EQ(written[1], 0);

    // Our own picture of each file: read back onto a layer of its own and rendered by the program.
    for (int k = 0; k < 2; ++k) {
        int64_t readBox[4];
        ASSERT_GT(importBoard(w, files[k], readBox, kBoardLayer + 10 + k), 1000) << files[k];
    }
    const std::string design = dir.file("panel.cam");
    ASSERT_EQ(Dsn_SaveFile(w, design.c_str()), 1);
    const gerbv::Window whole = gerbv::windowOf(panelBox);
    const int64_t perPixel = 12700000 / whole.dpi;
    for (int k = 0; k < 2; ++k) {
        gerbv::Picture ours, theirs;
        std::string why;
        ASSERT_TRUE(gerbv::renderLayerBoth(design, kBoardLayer + 10 + k, files[k], whole, dir, &ours, &theirs, &why))
            << why;
        const gerbv::Agreement a = gerbv::compare(ours, theirs);
        printf("[suite] %s whole panel: %.3f %% of %lld dark pixels agree at %d dpi\n", fs::path(files[k]).filename().c_str(),
               a.share(), static_cast<long long>(a.dark), whole.dpi);
        EXPECT_GE(a.share(), gerbv::kRequiredShare) << files[k];
        // The coupon's bar is solid, the vent in the left border a hatch, in both pictures.
        const Box barOnPanel{couponX + bar.xmin + 2 * static_cast<int32_t>(perPixel), couponY + bar.ymax - 2 * static_cast<int32_t>(perPixel),
                             couponX + bar.xmax - 2 * static_cast<int32_t>(perPixel), couponY + bar.ymin + 2 * static_cast<int32_t>(perPixel)};
        const Box leftBorder{static_cast<int32_t>(20 * kPitch), static_cast<int32_t>(middle + 50 * kPitch),
                             static_cast<int32_t>(55 * kPitch), static_cast<int32_t>(middle - 50 * kPitch)};
        for (const gerbv::Picture* p : {&ours, &theirs}) {
            EXPECT_GT(darkShare(*p, whole, barOnPanel), 99.0) << files[k] << ": the coupon is missing";
            const double hatch = darkShare(*p, whole, leftBorder);
            EXPECT_GT(hatch, 15.0) << files[k] << ": the vent is missing";
            EXPECT_LT(hatch, 70.0) << files[k] << ": the vent is not a hatch";
        }
    }
    const gerbv::Window window = gerbv::windowOf(box);
    expectImagesAsTheBoard(top, files[0], window, x0, y0, stepX, stepY, dir);
    expectImagesAsTheBoard(bottom, files[1], window, x0, y0, stepX, stepY, dir);
}

// The Panel editor's own picture of a stepped panel (trazel32 -render in the editor, the board
// drawn through every image, the hatch vent around them) against gerbv's picture of the panel
// exported from the editor: a real KiCad board laid out 2 x 3 by the panel's statements.
TEST_F(GerberPanelGerbv, ThePanelEditorsPictureOfASteppedPanelIsGerbvsPictureOfItsExport)
{
    if (gerbv::program().empty())
        GTEST_SKIP() << "[suite] skipped: gerbv is not installed; tools/install-deps.sh installs it";
    TempDir dir;
    const std::string exported = dir.file("panel.gbr"), ours = dir.file("ours.png"), theirs = dir.file("theirs.png");
    const std::string macro = "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" + Test_DataPath("/gerber/cad_kicad_copper.gbr") +
                              "\"\nsetunit@ 1\nutil_paneled@\nview_panel@ 1\nset_panel_dimensions@ 100,80\n"
                              "set_panel_border_spacing@ 5,5,5,5\n"
                              "set_minimum_image_spacing@ 2,2\nset_panel_compute_copies@ 0\n"
                              "set_panel_image_copies@ 2,3\ndo_panel_autocalc@\nadd_panel_vent@ \"Hatch\"\n"
                              "set_panel_vent_pattern@ 2\nadd_panel_vent_layer@ 0\n"
                              "set_panel_hatchpatternline@ 0,1,0.2,1,4500\nset_panel_hatchpatternline@ 1,0,0.2,1,13500\n"
                              "set_panel_hatchpatternline@ 2,0,0.2,1,0\nset_panel_vent_offsetfromedge@ 1\n"
                              "do_panel_rendervents@\nexportgbrfile@ 0,-1,0,\"" + exported + "\"\n";
    const std::string path = dir.file("panel.mac");
    ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), macro.data(), macro.size()));
    // 100 x 80 mm, a margin of a millimetre.
    const int64_t box[4] = {-500000, -500000, 50500000, 40500000};
    const gerbv::Window window = gerbv::windowOf(box);
    ASSERT_EQ(gerbv::run({Test_BinPath("/trazel32"), "-headless", "-M", path, "-render", ours, "-dpi",
                          std::to_string(window.dpi), "-window", window.area(), "-layers", "0"},
                         dir),
              0);
    ASSERT_TRUE(gerbv::renderGerbv(exported, window, dir, theirs)) << Test_ReadFile(dir.file("output.txt"));
    gerbv::Picture a, b;
    ASSERT_TRUE(gerbv::readPicture(ours, &a));
    ASSERT_TRUE(gerbv::readPicture(theirs, &b));
    const gerbv::Agreement agreement = gerbv::compare(a, b);
    printf("[suite] stepped panel: %.3f %% of %lld dark pixels agree at %d dpi\n", agreement.share(),
           static_cast<long long>(agreement.dark), window.dpi);
    EXPECT_GT(agreement.dark, 400000) << "the hatch vent is missing";
    EXPECT_GE(agreement.share(), gerbv::kRequiredShare);
}

// A 1 x 2 panel of the KiCad board with a clear vent: its area dark, its pattern cleared out of it.
// The panel exported as RS-274-X from the editor, and again after the panel was flattened, reads
// in gerbv and in our own reader as the Panel editor pictures the panel; where the vent lies the
// copper is patterned, not solid.
struct ClearVentCase {
    const char* name;
    const char* pattern; // the vent's statements after add_panel_vent@
    double darkAtMost;   // share of the vent's strip below the images that the pattern leaves dark
    double darkAtLeast;
};

const ClearVentCase kClearVents[] = {
    // Round dots of a millimetre, 2.5 mm apart: an eighth of the area cleared.
    {"dots",
     "set_panel_vent_pattern@ 1\nset_panel_vent_nopartials@ 0\nset_panel_dotpatternline@ 0,1,1,2.5,0\n"
     "set_panel_dotpatternlineenable@ 1,0\nset_panel_dotpatternystep@ 2.5\n",
     95.0, 75.0},
    // Two families of half-millimetre lines: about half of the area cleared.
    {"hatch",
     "set_panel_vent_pattern@ 2\nset_panel_vent_outline@ 0\nset_panel_hatchpatternline@ 0,1,0.5,2,4500\n"
     "set_panel_hatchpatternline@ 1,1,0.5,2,13500\nset_panel_hatchpatternline@ 2,0,0.2,1,0\n",
     80.0, 30.0},
};

// Runs the macro with the workstation; with a picture file, its picture of layer 0 over the window.
int runMacro(const TempDir& dir, const std::string& name, const std::string& macro, const gerbv::Window& window,
             const std::string& picture)
{
    const std::string path = dir.file(name + ".mac");
    if (!Os_WriteFileAtomic(path.c_str(), macro.data(), macro.size()))
        return -1;
    return gerbv::run({Test_BinPath("/trazel32"), "-headless", "-M", path, "-render", picture, "-dpi",
                       std::to_string(window.dpi), "-window", window.area(), "-layers", "0"},
                      dir);
}

gerbv::Agreement agreementOf(const gerbv::Picture& a, const gerbv::Picture& b, const std::string& what)
{
    const gerbv::Agreement agreement = gerbv::compare(a, b);
    printf("[suite] %s: %.3f %% of %lld dark pixels agree\n", what.c_str(), agreement.share(),
           static_cast<long long>(agreement.dark));
    return agreement;
}

void expectPatternClearedOutOfTheArea(const ClearVentCase& c)
{
    TempDir dir;
    const std::string panelFile = dir.file("panel.gbr"), flatFile = dir.file("flat.gbr");
    const std::string panel = "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" + Test_DataPath("/gerber/cad_kicad_copper.gbr") +
                              "\"\nsetunit@ 1\nutil_paneled@\nview_panel@ 1\nset_panel_dimensions@ 100,60\n"
                              "set_panel_border_spacing@ 5,5,5,5\nset_minimum_image_spacing@ 2,2\n"
                              "set_panel_compute_copies@ 0\nset_panel_image_copies@ 2,1\ndo_panel_autocalc@\n"
                              "add_panel_vent@ \"Clear\"\nset_panel_vent_polarity@ 1\nadd_panel_vent_layer@ 0\n" +
                              std::string(c.pattern) + "set_panel_vent_offsetfromedge@ 1\ndo_panel_rendervents@\n";
    // 100 x 60 mm, a margin of a millimetre; the strip of vent below the images.
    const int64_t box[4] = {-500000, -500000, 50500000, 30500000};
    const gerbv::Window window = gerbv::windowOf(box);
    const Box strip{1000000, 9000000, 49000000, 1000000};
    const std::string editor = dir.file("editor.png");
    ASSERT_EQ(runMacro(dir, "panel", panel + "exportgbrfile@ 0,-1,0,\"" + panelFile + "\"\n", window, editor), 0);
    ASSERT_EQ(runMacro(dir, "flat", panel + "explode_flattenpanel@\nexportgbrfile@ 0,-1,0,\"" + flatFile + "\"\n", window,
                       dir.file("flat_editor.png")),
              0);
    gerbv::Picture ours;
    ASSERT_TRUE(gerbv::readPicture(editor, &ours));
    EXPECT_LE(darkShare(ours, window, strip), c.darkAtMost) << "the editor shows no pattern";
    for (const std::string& file : {panelFile, flatFile}) {
        const std::string what = std::string(c.name) + (file == panelFile ? " panel" : " flattened panel");
        EXPECT_NE(Test_ReadFile(file).find("%LPC*%"), std::string::npos) << what;
        gerbv::Picture theirs, readBack;
        ASSERT_TRUE(gerbv::renderGerbv(file, window, dir, dir.file("gerbv.png"))) << what;
        ASSERT_TRUE(gerbv::readPicture(dir.file("gerbv.png"), &theirs)) << what;
        const std::string read = "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" + file + "\"\n";
        ASSERT_EQ(runMacro(dir, "read", read, window, dir.file("read.png")), 0) << what;
        ASSERT_TRUE(gerbv::readPicture(dir.file("read.png"), &readBack)) << what;
        for (const gerbv::Picture* p : {&theirs, &readBack}) {
            const double dark = darkShare(*p, window, strip);
            EXPECT_LE(dark, c.darkAtMost) << what << ": the vent is solid copper";
            EXPECT_GE(dark, c.darkAtLeast) << what << ": the vent's area is missing";
        }
        EXPECT_GE(agreementOf(ours, theirs, what + ", gerbv against the editor").share(), gerbv::kRequiredShare);
        EXPECT_GE(agreementOf(readBack, theirs, what + ", our reader against gerbv").share(), gerbv::kRequiredShare);
    }
}

TEST_F(GerberPanelGerbv, AClearDotVentIsWrittenAsItsAreaWithTheDotsClearedOutOfIt)
{
    if (gerbv::program().empty())
        GTEST_SKIP() << "[suite] skipped: gerbv is not installed; tools/install-deps.sh installs it";
    expectPatternClearedOutOfTheArea(kClearVents[0]);
}

TEST_F(GerberPanelGerbv, AClearHatchVentIsWrittenAsItsAreaWithTheLinesClearedOutOfIt)
{
    if (gerbv::program().empty())
        GTEST_SKIP() << "[suite] skipped: gerbv is not installed; tools/install-deps.sh installs it";
    expectPatternClearedOutOfTheArea(kClearVents[1]);
}

} // namespace panel_gerbv_test
