// The peer check of the layer compare: KiCad writes the top copper of its demo board "video" in
// two styles (Gerber X2 with attributes, and X1), both are read into the design, and a macro
// compares them at 1 mil: nothing differs. With one pad of the second layer moved by 5 mil the
// same macro finds that pad and nothing else. The silkscreen commands run on the same board.
// Skipped without KiCad and its demos.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "drc/lyr_compare.h"
#include "gerber/gbr_export.h"
#include "e2e/e2e_macro_session.h"
#include "model/err_store.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/layer.h"
#include "model/machine_format.h"
#include "model/net.h"
#include "model/net_node.h"
#include "support/gerbv_compare.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kOpImportGerberCompare = 10017;
constexpr int32_t kCompareMil = 12700;
constexpr const char* kVideoBoard = "/usr/share/kicad/demos/video/video.kicad_pcb";

class LayerComparePeer : public E2eMacroSession {
protected:
    // The results of the compare macro, on the first layer.
    int compare(Workspace* w)
    {
        const std::string macro = dir_.file("compare.mac");
        FILE* f = std::fopen(macro.c_str(), "wb");
        if (!f)
            return -1;
        std::fputs("set_layercompareparms1@ 70,71,1.0,1,0\nlayer_compare_layer@\n", f);
        std::fclose(f);
        Err_SetPanelKind(w, kErrKindLayerCompare); // as the command does before its operations
        Bas_RunMacro(w, macro.c_str(), 0, 0, 0, 0);
        EXPECT_EQ(Bas_LastError(w), -1);
        return Err_CountLiveOn(w, kErrKindLayerCompare, Err_OnLayer(Layer_Find(w->layers, 70)));
    }
    // A new design with KiCad's top silkscreen of the folder on layer 70 and its top mask on 71.
    Workspace* silkAndMask(const std::string& folder)
    {
        Workspace* w = newDesign().w;
        Net_ExplodeAll(w);
        Fmt_SetType(w, kMachinePhotoplotter, kPlotRs274X);
        const struct {
            int32_t number;
            int32_t type;
            const char* file;
        } layers[] = {{70, 7, "/video-F_Silkscreen.gbr"}, {71, 11, "/video-F_Mask.gbr"}};
        for (const auto& l : layers) {
            Layer* layer = Layer_GetOrCreate(w->layers, l.number);
            Layer_SetType(layer, l.type);
            Cmd_RunOp(w, kOpImportGerberCompare, l.number, 0, 0, 0, 0, (folder + l.file).c_str());
        }
        return w;
    }
};

TEST_F(LayerComparePeer, KiCadsTwoStylesOfOneLayerAreTheSameUntilAPadMoves)
{
    std::error_code ec;
    if (!fs::is_regular_file(kVideoBoard, ec) || !fs::is_regular_file("/usr/bin/python3", ec))
        GTEST_SKIP() << "KiCad's demo boards are not installed";
    for (const char* style : {"x2", "x1"}) {
        std::vector<std::string> args{"/usr/bin/python3", Test_SourcePath("/tools/kicad-job.py"), kVideoBoard,
                                      dir_.file(style)};
        if (std::string(style) == "x1")
            args.push_back("--x1");
        if (gerbv::run(args, dir_) != 0)
            GTEST_SKIP() << "KiCad's pcbnew module is not installed";
    }
    FixtureDesign& d = newDesign();
    Workspace* w = d.w;
    Net_ExplodeAll(w);
    Fmt_SetType(w, kMachinePhotoplotter, kPlotRs274X);
    int32_t number = 70;
    for (const char* style : {"x2", "x1"}) {
        Layer* l = Layer_GetOrCreate(w->layers, number++);
        Layer_SetType(l, 0);
        Cmd_RunOp(w, kOpImportGerberCompare, l->number, 0, 0, 0, 0,
                  (dir_.file(style) + "/video-top_copper.gbr").c_str());
    }
    Layer* second = Layer_Find(w->layers, 71);
    NetNode* moved = Node_FirstOnLayer(Node_DesignList(w), second);
    ASSERT_NE(moved, nullptr) << "the copper has pads";

    EXPECT_EQ(compare(w), 0);
    EXPECT_EQ(LyrCmp_LayersSame(w), 1);

    const GeomPoint at{moved->x, moved->y};
    moved->x += 5 * kCompareMil;
    const int found = compare(w);
    EXPECT_GE(found, 1);
    EXPECT_EQ(LyrCmp_LayersSame(w), 0);
    int near = 0;
    const ErrPlace place = Err_OnLayer(Layer_Find(w->layers, 70));
    for (const AnalysisResult& r : Err_List(w, kErrKindLayerCompare)->records) {
        if (r.deleted || !(r.place == place))
            continue;
        const bool here = std::abs(Err_BoxCentreX(r.box) - at.x) < 100 * kCompareMil &&
                          std::abs(Err_BoxCentreY(r.box) - at.y) < 100 * kCompareMil;
        near += here ? 1 : 0;
        EXPECT_TRUE(here) << "a difference away from the moved pad at " << r.box.xmin << "," << r.box.ymin;
    }
    EXPECT_EQ(near, found);
}

// The silkscreen commands on KiCad's top silkscreen and mask of "video", through a macro: the
// check finds silkscreen within 10 mil of openings, Clear Silkscreen cuts the strokes back by 11 mil
// on "silk.gbr", and
// the same check of the cut copy finds none (the board's silkscreen is all strokes).
TEST_F(LayerComparePeer, ClearedSilkscreenComesCloseToNoOpening)
{
    std::error_code ec;
    if (!fs::is_regular_file(kVideoBoard, ec) || !fs::is_regular_file("/usr/bin/python3", ec))
        GTEST_SKIP() << "KiCad's demo boards are not installed";
    if (gerbv::run({"/usr/bin/python3", Test_SourcePath("/tools/kicad-job.py"), kVideoBoard, dir_.file("x2")}, dir_) !=
        0)
        GTEST_SKIP() << "KiCad's pcbnew module is not installed";
    Workspace* w = silkAndMask(dir_.file("x2"));
    const std::string macro = dir_.file("silk.mac");
    FILE* f = std::fopen(macro.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("checksilk@ 70,71,10.0,1,0,\"\"\nclearsilk@ 70,71,11.0,0\n", f);
    std::fclose(f);
    Bas_RunMacro(w, macro.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(Bas_LastError(w), -1);
    const ErrPlace mask = Err_OnLayer(Layer_Find(w->layers, 71));
    const int before = Err_CountLiveOn(w, kErrKindSilkToSolder, mask);
    EXPECT_GT(before, 0) << "KiCad's silkscreen meets some openings before it is cleared";
    Layer* cleared = Layer_FindByName(w->layers, "silk.gbr");
    ASSERT_NE(cleared, nullptr);
    char again[96];
    std::snprintf(again, sizeof again, "checksilk@ %d,71,10.0,1,0,\"\"\n", cleared->number);
    f = std::fopen(macro.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(again, f);
    std::fclose(f);
    Bas_RunMacro(w, macro.c_str(), 0, 0, 0, 0);
    const int after = Err_CountLiveOn(w, kErrKindSilkToSolder, mask);
    RecordProperty("before", before);
    RecordProperty("after", after);
    EXPECT_EQ(after, 0) << "every stroke cut back by 11 mil clears the 10 mil check";
}

// The peer of Clear Silkscreen: KiCad plots the silkscreen of "video" with the mask openings
// subtracted. Our Clear Silkscreen of KiCad's plain silkscreen against its mask at no clearance,
// exported as Gerber, and KiCad's subtracted plot are both pictured by gerbv over one window;
// the shares of dark pixels that agree are recorded. Two differences are by design: Clear
// Silkscreen cuts strokes only, so the silkscreen's own flashes inside openings stay (KiCad's
// board has some 1,700), and a stroke ends with its round end touching the opening where KiCad
// cuts it square along the opening's edge. At 2 mil a pixel these keep the share near 93.5 %;
// the floor below catches a cut that goes wrong (strokes left across openings, or lost).
TEST_F(LayerComparePeer, ClearSilkscreenAtNoClearanceIsPicturedAsKiCadsSubtractedSilkscreen)
{
    std::error_code ec;
    if (!fs::is_regular_file(kVideoBoard, ec) || !fs::is_regular_file("/usr/bin/python3", ec))
        GTEST_SKIP() << "KiCad's demo boards are not installed";
    if (gerbv::program().empty())
        GTEST_SKIP() << "gerbv is not installed";
    const std::string job = Test_SourcePath("/tools/kicad-job.py");
    if (gerbv::run({"/usr/bin/python3", job, kVideoBoard, dir_.file("plain")}, dir_) != 0 ||
        gerbv::run({"/usr/bin/python3", job, kVideoBoard, dir_.file("sub"), "--subtract-mask"}, dir_) != 0)
        GTEST_SKIP() << "KiCad's pcbnew module is not installed";
    Workspace* w = silkAndMask(dir_.file("plain"));
    Fmt_SetDigits(w, kMachinePhotoplotter, 2, 6);
    const std::string macro = dir_.file("clear.mac"), design = dir_.file("cleared.cam");
    std::ofstream(macro, std::ios::binary) << "clearsilk@ 70,71,0.0,0\nsetsaveasfile@ \"" << design << "\"\n";
    Bas_RunMacro(w, macro.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(Bas_LastError(w), -1);
    Layer* cleared = Layer_FindByName(w->layers, "silk.gbr");
    ASSERT_NE(cleared, nullptr);
    const std::string ours = dir_.file("ours.gbr");
    ASSERT_EQ(Gbr_ExportFile(w, ours.c_str(), cleared->number, -1), 0);
    // The window over the silkscreen alone, so that a pixel is small against a stroke.
    Box extent = kGeomEmptyBox;
    for (const Item* i = Item_First(Dsn_Items(w)); i; i = i->next)
        if (i->layer == Layer_Find(w->layers, 70)) {
            Box b{};
            Geom_BoxUnion(&extent, Item_Extents(&b, w, i));
        }
    ASSERT_LE(extent.xmin, extent.xmax);
    const int64_t box[4] = {extent.xmin, extent.ymin, extent.xmax, extent.ymax};
    // The whole silkscreen at the resolution the window allows, and its middle four inches at
    // 500 dpi, where a pixel is 2 mil.
    const gerbv::Window whole = gerbv::windowOf(box);
    const int64_t perPixel = int64_t{1000} * kCompareMil / 500; // 2 mil
    const int64_t cx = (box[0] + box[2]) / 2 / perPixel, cy = (box[1] + box[3]) / 2 / perPixel;
    const gerbv::Window middle{500, cx - 1000, cy - 1000, 2000, 2000};
    const std::string kicad = dir_.file("sub") + "/video-F_Silkscreen.gbr";
    gerbv::Agreement found[2];
    int k = 0;
    for (const gerbv::Window& window : {whole, middle}) {
        TempDir pictures;
        gerbv::Picture mine, theirs;
        ASSERT_TRUE(gerbv::renderGerbv(ours, window, pictures, pictures.file("ours.png")));
        ASSERT_TRUE(gerbv::renderGerbv(kicad, window, pictures, pictures.file("kicad.png")));
        ASSERT_TRUE(gerbv::readPicture(pictures.file("ours.png"), &mine));
        ASSERT_TRUE(gerbv::readPicture(pictures.file("kicad.png"), &theirs));
        const gerbv::Agreement a = found[k++] = gerbv::compare(mine, theirs);
        std::printf("Clear Silkscreen against KiCad's subtracted silkscreen: %.3f %% of %lld dark pixels at %d dpi\n",
                    a.share(), static_cast<long long>(a.dark), window.dpi);
    }
    RecordProperty("agreement_whole", std::to_string(found[0].share()));
    RecordProperty("agreement_middle_500dpi", std::to_string(found[1].share()));
    const gerbv::Agreement& a = found[1];
    EXPECT_GT(a.dark, 0);
    EXPECT_GE(a.share(), 90.0);
}

} // namespace
