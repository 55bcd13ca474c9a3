// A new AOI job made from a real design: a KiCad demo board's fabrication job (Gerber X2 layers and
// both Excellon files, written at test time by KiCad's own Python module, tools/kicad-job.py) read
// by AutoImport into an empty design. Skipped without KiCad or its demos.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "aoi/aoi_frames.h"
#include "aoi/aoi_jobfile.h"
#include "aoi/aoi_setup.h"
#include "aoi_env.h"
#include "apertures/ap_module.h"
#include "apertures/dcode_table.h"
#include "autoimp/autoimp_job.h"
#include "core/app_workspace.h"
#include "journal/undo_journal.h"
#include "journal/undo_registry.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/model_undo.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/os/os_process.h"
#include "polyengine/poly_items.h"
#include "support/temp_dir.h"
#include "support/text_file.h"
#include "walk/ext_design.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kBoard = "/usr/share/kicad/demos/video/video.kicad_pcb";

// GoogleTest builds this fixture anew for each test, so each one runs the exporter and the import
// again and starts from an untouched design. Tests may therefore retype, rename or composite
// layers without putting anything back.
class AoiKicadJob : public AoiTest {
protected:
    void SetUp() override
    {
        AoiTest::SetUp();
        // The argument list ends with a null pointer. Importing the module is the whole program,
        // so a non-zero exit status means that the module could not be loaded.
        const char* probe[] = {"/usr/bin/python3", "-c", "import pcbnew", nullptr};
        // The board is looked for first, so Python is not started when the demos are absent. A
        // skip ends SetUp here and the test body does not run, but TearDown still does, with w
        // still null.
        if (!fs::exists(kBoard) || Os_RunProgram(probe, nullptr, log_.file("probe.txt").c_str()) != 0)
            GTEST_SKIP() << "KiCad's pcbnew module or its demos are not installed";
        const std::string tool = Test_DataPath("/../../tools/kicad-job.py");
        const std::string out = dir_.file("job");
        const char* argv[] = {"/usr/bin/python3", tool.c_str(), kBoard, out.c_str(), nullptr};
        // The exporter's output goes to a log that is printed on failure; without it, only the
        // exit status would be known.
        ASSERT_EQ(Os_RunProgram(argv, nullptr, log_.file("job.txt").c_str()), 0) << Test_ReadFile(log_.file("job.txt"));
        PolyEng_RegisterApertureServices();
        Ap_RegisterModule();
        NcData_AddModelServices();
        NcData_RegisterServices();
        // SetUp runs once per test in the same process, so the undo kinds are cleared before they
        // are registered again. The clearing has to stay ahead of the two registrations, or it
        // would drop them.
        Undo_ClearKinds();
        Model_RegisterUndoKinds();
        Dcode_RegisterUndoKinds();
        w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        Ws_CreateDesignData(w);
        Undo_ResetJournals(w);
        // The import choices are set to their defaults so that the result of AutoImp_RunOp does
        // not hang on choices made earlier in the process.
        AutoImp_RememberedChoices(w) = AutoImpChoices{};
        ASSERT_EQ(AutoImp_RunOp(w, out.c_str(), 0), 1);
        // AutoImport leaves the drill files' layers untyped; the engineer types them NC data, as
        // the job macros of the other suites do.
        for (Layer* l = w->layers->head; l; l = l->next)
            if (fs::path(l->fileName).extension() == ".drl")
                Layer_SetType(l, kLayerTypeNc);
        // This only gives the design a file name for the current editor mode; SetUp does not
        // create video.cam.
        snprintf(w->fileNames[w->editorMode], sizeof w->fileNames[0], "%s", dir_.file("video.cam").c_str());
        // The expected layer counts of the tests come from the files the exporter really wrote,
        // not from fixed numbers, so another layer set in the demo board does not break them.
        for (const auto& e : fs::directory_iterator(out))
            if (e.path().extension() == ".gbr" || e.path().extension() == ".drl")
                (e.path().extension() == ".gbr" ? gerbers : drills).push_back(e.path().filename().string());
        ASSERT_TRUE(AoiIni_Load(Test_DataPath("/aoi/camtek.ini"), &machine_));
        ASSERT_TRUE(AoiCtx_Begin(&ctx, machine_));
    }
    // This also runs after a skip or a failed assertion in SetUp, when later stages were not
    // reached; hence the check of w. The context is ended before the workspace is destroyed.
    void TearDown() override
    {
        AoiCtx_End(&ctx);
        if (w)
            Ws_Destroy(w);
        Model_Services().resetAll();
        Ws_ClearRegistry();
        Gdi_Shutdown();
        AoiTest::TearDown();
    }

    TempDir dir_, log_;
    AoiMachine machine_;
    AoiCtx ctx;
    // Stays null until SetUp has exported the board, which is how TearDown knows whether there is
    // a workspace to destroy.
    Workspace* w = nullptr;
    std::vector<std::string> gerbers, drills;
};

TEST_F(AoiKicadJob, EveryPhotoplotLayerGetsASetUpAndTheDrillLayersNone)
{
    ASSERT_EQ(drills.size(), 2u);
    ASSERT_TRUE(AoiJob_NewFromDesign(&ctx, w, "video.job"));
    const AoiJob& job = *ctx.job;
    EXPECT_STREQ(job.pcbName, "video.pcb");
    EXPECT_STREQ(job.description, "New Job");
    EXPECT_EQ(job.layerCount, static_cast<int32_t>(gerbers.size()));
    ASSERT_EQ(job.layers.count, static_cast<int32_t>(gerbers.size()));
    EXPECT_EQ(job.learn.count, 2);
    Box extents{};
    ASSERT_EQ(Ext_OfDesign(w, &extents), 1);
    int32_t number = 1;
    // The set-ups and the design's layers are walked in step. The design pointer moves on by
    // itself over NC layers, so the two lists stay matched although the design's list is longer.
    const Layer* design = w->layers->head;
    for (const AoiNode<AoiLayerSetup>* n = job.layers.head; n; n = n->next, number++) {
        while (design && design->type == kLayerTypeNc)
            design = design->next; // the drill files' layers belong to no composite
        // Fails here if there are more set-ups than photoplot layers, before the pointer is used
        // below.
        ASSERT_NE(design, nullptr);
        const AoiLayerSetup& l = *n->data;
        EXPECT_EQ(l.number, number);
        EXPECT_STREQ(l.name, design->name);
        EXPECT_EQ(l.designLayer, design->number);
        EXPECT_EQ(l.totalLayers, job.layerCount);
        // The outer layers pair with each other and the inner ones by twos. With 6 layers the
        // pairs are 1-6, 2-3 and 4-5. With 5 layers they are 1-5 and 2-3, and layer 4 is left over
        // with pair 0.
        EXPECT_EQ(l.pair, number == 1 ? job.layerCount : number == job.layerCount ? 1 : number % 2 ? number - 1 : number + 1 == job.layerCount ? 0 : number + 1) << l.name;
        // The design has NC layers but none is chosen yet. A design without them gives "None"
        // instead, as NoNcLayerGivesDrillNone checks.
        EXPECT_STREQ(l.drill, "Not selected");
        EXPECT_EQ(l.machine, 1);
        EXPECT_EQ(l.mag, 10);
        EXPECT_STREQ(l.calib, "C0");
        EXPECT_EQ(l.learn.count, 2);
        ASSERT_EQ(l.shapes.count, 1);
        const AoiShape& s = *l.shapes.head->data;
        EXPECT_EQ(s.alignColumn, 1);
        // One scan area over the whole board, at 1,000 dpi from the machine's table: frames cover it.
        EXPECT_EQ(s.origin.x, extents.xmax);
        // The origin is the corner with the largest x and the smallest y. The frames may reach
        // past the board on the two opposite sides, which is why those are checked as
        // inequalities.
        EXPECT_EQ(s.origin.y, extents.ymin);
        EXPECT_LE(s.box.xmin, extents.xmin);
        EXPECT_GE(s.box.ymax, extents.ymax);
        EXPECT_EQ(s.frames.count, s.xFrames * s.yFrames);
        // At 1,000 dpi one pixel is one mil, so the width in mils is also the width in pixels.
        const double widthPx = (static_cast<double>(extents.xmax) - extents.xmin) / kAoiUnitsPerMil;
        // Frames are 1024 pixels wide and overlap by 80, so n columns cover n * 944 + 80 pixels.
        // Two columns cover 1968, and the check then reads 1888 >= 1968 - 80.
        EXPECT_GE(s.xFrames * (1024 - 80.0), widthPx - 80.0) << "columns enough for the width";
        design = design->next;
    }
}

TEST_F(AoiKicadJob, CompositeCountsOnceUnderItsFirstLayer)
{
    Layer* first = w->layers->head;
    Layer* second = first->next;
    Composite* c = Cmpst_GetOrCreate(Dsn_Of(w)->composites, 4);
    ASSERT_NE(c, nullptr);
    // The design's second layer is entered first on purpose: the set-up must take its name from
    // the first entry of the composite, not from the layer that comes first in the design.
    ASSERT_GE(Cmpst_AppendEntry(c, second, kCmpstDark, 0), 0);
    ASSERT_GE(Cmpst_AppendEntry(c, first, kCmpstClear, 0), 0);
    ASSERT_TRUE(AoiJob_NewFromDesign(&ctx, w, "video.job"));
    // Two layers share one set-up, so there is one set-up fewer than there are Gerber files.
    ASSERT_EQ(ctx.job->layers.count, static_cast<int32_t>(gerbers.size()) - 1);
    const AoiLayerSetup& l = *ctx.job->layers.head->data;
    EXPECT_STREQ(l.name, second->name);
    EXPECT_EQ(l.isComposite, 1);
    EXPECT_EQ(l.compositeId, 4);
    EXPECT_EQ(ctx.job->layerCount, static_cast<int32_t>(gerbers.size()) - 1);
}

TEST_F(AoiKicadJob, JobOfTheBoardRoundTripsAndFollowsARenamedLayer)
{
    ASSERT_TRUE(AoiJob_NewFromDesign(&ctx, w, "video.job"));
    ctx.job->layers.head->data->confirmed = 1;
    // A thickness of 31 marks the first set-up, so that it can be recognised after the file has
    // been read back and the layers synchronised.
    ctx.job->layers.head->data->thick = 31;
    const std::string path = AoiJobFile_Path(dir_.path(), "video.job");
    ASSERT_TRUE(AoiJobFile_Write(*ctx.job, path));
    const std::string first = Test_ReadFile(path);
    // The test owns this job and deletes it at the end; it is separate from the context's own job.
    AoiJob* read = AoiJob_New();
    ASSERT_TRUE(AoiJobFile_Read(machine_, path, read));
    // Writing the read job out again and comparing the texts covers what the file holds without
    // naming each field.
    EXPECT_EQ(AoiJobFile_Text(*read), first);
    // The second design layer renamed: its set-up goes, one from the defaults takes its place.
    Layer* renamed = w->layers->head->next;
    // The rename comes after the job was written and read, so the read job still has a set-up
    // under the old name.
    snprintf(renamed->name, sizeof renamed->name, "%s", "Renamed");
    read->layers.tail->data->thick = 77;
    ASSERT_TRUE(AoiJob_SyncLayers(&ctx, w, read));
    EXPECT_EQ(read->layers.head->data->thick, 31);
    // The index counts from 1, so 2 is the set-up of the layer renamed above.
    EXPECT_STREQ(AoiJob_LayerByIndex(read, 2)->name, "Renamed");
    EXPECT_EQ(AoiJob_LayerByIndex(read, 2)->thick, 0);
    EXPECT_EQ(read->layers.tail->data->thick, 77);
    // The set-ups are still numbered without a gap after one was replaced: the last number equals
    // the count.
    EXPECT_EQ(read->layers.tail->data->number, read->layers.count);
    delete read;
}

TEST_F(AoiKicadJob, TableTooSmallAsksAndTurnsTheBoard)
{
    Box e{};
    ASSERT_EQ(Ext_OfDesign(w, &e), 1);
    // The division drops fractions of a mil, and the + 1 below makes up for it: a side of 100.6
    // mils gives 100 and a limit of 101.
    const int32_t wMils = (e.xmax - e.xmin) / kAoiUnitsPerMil, hMils = (e.ymax - e.ymin) / kAoiUnitsPerMil;
    // A square board would fit equally well turned and unturned, and the cases below could not be
    // told apart.
    ASSERT_NE(wMils, hMils);
    // A table that takes the board only turned: its width the board's height and its height the width.
    ctx.machine.tableWidthMax = std::max(wMils, hMils) + 1;
    ctx.machine.tableHeightMax = std::min(wMils, hMils) + 1;
    // For a board of 300 by 200 the limits start as 301 by 201, which would take it unturned;
    // swapped to 201 by 301 they take it only turned. A board of 200 by 300 needs no swap, since
    // 301 by 201 already refuses it unturned.
    if (wMils > hMils)
        std::swap(ctx.machine.tableWidthMax, ctx.machine.tableHeightMax);
    int32_t rotation = -1;
    EXPECT_TRUE(AoiJob_CheckTableSize(&ctx, w, &rotation));
    EXPECT_EQ(rotation, kAoiRotPlus90);
    EXPECT_EQ(boxes(), 1);
    answer() = kIdCancel;
    EXPECT_FALSE(AoiJob_CheckTableSize(&ctx, w, &rotation));
    // Turned by default: the turned board fits without a question, unturned it is asked.
    Pref_WriteString("Camtek", "camtek_def_rotation", "-90");
    // Two questions have been counted by now, so the checks that follow compare with this number
    // instead of with a fixed one.
    const int before = boxes();
    answer() = kIdOk;
    EXPECT_TRUE(AoiJob_CheckTableSize(&ctx, w, &rotation));
    EXPECT_EQ(rotation, kAoiRotMinus90);
    EXPECT_EQ(boxes(), before);
    // With the limits exchanged the table takes the board only unturned. The default of -90 no
    // longer fits, so one question is asked and the rotation becomes none.
    std::swap(ctx.machine.tableWidthMax, ctx.machine.tableHeightMax);
    EXPECT_TRUE(AoiJob_CheckTableSize(&ctx, w, &rotation));
    EXPECT_EQ(rotation, kAoiRotNone);
    EXPECT_EQ(boxes(), before + 1);
    Pref_WriteString("Camtek", "camtek_def_rotation", nullptr);
    ctx.machine.tableWidthMax = ctx.machine.tableHeightMax = 1; // fits neither way: asked to go on
    answer() = kIdOk;
    // Making a job goes on after the accepted question and leaves the set-up unturned, as no
    // rotation would help.
    ASSERT_TRUE(AoiJob_NewFromDesign(&ctx, w, "video.job"));
    EXPECT_EQ(ctx.job->layers.head->data->rotation, 0);
}

TEST_F(AoiKicadJob, DesignOfDrillLayersOnlyMakesNoJob)
{
    for (Layer* l = w->layers->head; l; l = l->next)
        Layer_SetType(l, kLayerTypeNc);
    EXPECT_EQ(AoiJob_CountLayers(w), 0);
    EXPECT_FALSE(AoiJob_NewFromDesign(&ctx, w, "video.job"));
    // The context still has a job after the refusal, but one without layers.
    EXPECT_EQ(ctx.job->layers.count, 0);
}

TEST_F(AoiKicadJob, NoNcLayerGivesDrillNone)
{
    for (Layer* l = w->layers->head; l; l = l->next)
        if (l->type == kLayerTypeNc)
            l->type = 0; // the drill layers taken as plain layers
    ASSERT_TRUE(AoiJob_NewFromDesign(&ctx, w, "video.job"));
    EXPECT_STREQ(ctx.job->layers.head->data->drill, "None");
    // Once their type is plain, the drill files' layers get set-ups like the photoplot layers, so
    // both lists are added.
    EXPECT_EQ(ctx.job->layers.count, static_cast<int32_t>(gerbers.size() + drills.size()));
}

} // namespace

#include "aoi/aoi_zones.h"
#include "model/steprpt.h"

namespace {

TEST_F(AoiKicadJob, StepAndRepeatOfTheDesignGivesOneImageAnOffset)
{
    AoiSrSetup sr;
    EXPECT_FALSE(AoiSr_FromDesign(w, &sr)); // the board uses no step-and-repeat
    EXPECT_EQ(sr.images.count, 0);
    // One offset goes along x and the other along y, so a swap of the axes or of the images would
    // show in the positions below.
    ASSERT_NE(StepRpt_AddOffset(w, 1, 1000000, 0), nullptr);
    ASSERT_NE(StepRpt_AddOffset(w, 1, 0, 2000000), nullptr);
    ASSERT_TRUE(AoiSr_FromDesign(w, &sr));
    // The images are the offsets alone; the master is kept apart in its own box and is not
    // counted.
    ASSERT_EQ(sr.images.count, 2);
    EXPECT_EQ(sr.masterRef.x, sr.master.xmin);
    EXPECT_EQ(sr.masterRef.y, sr.master.ymin);
    // Image positions are absolute: the master's reference corner plus the offset. They keep the
    // order in which the offsets were added.
    EXPECT_EQ(sr.images.head->data->x, sr.masterRef.x + 1000000);
    EXPECT_EQ(sr.images.tail->data->y, sr.masterRef.y + 2000000);
}

} // namespace

#include "aoi/aoi_img.h"
#include "aoi/aoi_out.h"
#include "aoi/aoi_pref.h"
#include "display/disp_render.h"
#include "platform/gdi/gdi_png.h"

namespace {

// The station's images of the board's top copper layer: every frame's file decodes to the
// batch picture of the same layer and window at the layer's resolution (rows from the bottom,
// each from the left, for the unturned layer), and a frame without copper has no file.
TEST_F(AoiKicadJob, FrameImagesOfACopperLayerAreItsBatchPicture)
{
    Pref_WriteString("Camtek", "camtek_output_dir", dir_.path().c_str());
    ASSERT_TRUE(AoiJob_NewFromDesign(&ctx, w, "video.job"));
    AoiLayerSetup* l = nullptr;
    // The loop stops at the first name that contains the text, because the condition tests l
    // before the next node is taken.
    for (AoiNode<AoiLayerSetup>* n = ctx.job->layers.head; n && !l; n = n->next)
        l = std::string(n->data->name).find("top_copper") != std::string::npos ? n->data : nullptr;
    ASSERT_NE(l, nullptr);
    std::string relative;
    ASSERT_TRUE(AoiOut_WriteLayer(&ctx, w, l, "video", 1, "2v50", &relative));
    const std::string folder = dir_.file("video/1/2v50");
    const AoiShape& shape = *l->shapes.head->data;
    const int32_t dpi = AoiLayer_Dpi(ctx.machine, l);
    int withCopper = 0;
    for (const AoiNode<AoiFrame>* n = shape.frames.head; n; n = n->next) {
        const AoiFrame& f = *n->data;
        RenderOptions o;
        // With fitting on, the picture would not keep to the window and the resolution that the
        // comparison depends on.
        o.fit = false;
        o.dpi = dpi;
        o.layers = {l->designLayer};
        // This is the size of a frame of 1024 by 1280 pixels in design units; at 1,000 dpi it is
        // 1.024 by 1.28 inches. The 64-bit product avoids an overflow before the division.
        const int64_t w1 = 1024LL * kUnitsPerInch / dpi, h1 = 1280LL * kUnitsPerInch / dpi;
        // The initializer runs left, top, right, bottom, so the top edge comes before the right
        // one. The window grows from the frame's lower left corner.
        o.window = Box {f.box.xmin, static_cast<int32_t>(f.box.ymin + h1), static_cast<int32_t>(f.box.xmin + w1), f.box.ymin};
        const std::string png = dir_.file("frame.png");
        ASSERT_EQ(Disp_RenderToPng(w, o, png.c_str()), 1);
        GdiBitmap* b = Gdi_ReadPng(png.c_str());
        ASSERT_NE(b, nullptr);
        GdiSurfaceInfo s {};
        Gdi_GetBitmapInfo(b, &s);
        // The loops below index the pixels with fixed bounds, so a picture of another size must
        // stop the test first.
        ASSERT_EQ(s.width, 1024);
        ASSERT_EQ(s.height, 1280);
        std::vector<std::vector<bool>> expected(1280, std::vector<bool>(1024));
        bool copper = false;
        for (int32_t r = 0; r < 1280; r++) {
            // The bitmap's rows run from the top, the expected ones from the bottom: r = 0 reads
            // bitmap row 1279. The stride is in bytes, so the offset is added before the cast to
            // pixels.
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.bits) + (1279 - r) * s.stride);
            for (int32_t c = 0; c < 1024; c++) {
                expected[r][c] = Gdi_PixelToColor(row[c]) == 0x000000u;
                copper = copper || expected[r][c];
            }
        }
        // The pixels belong to the bitmap, so it is released only after they have been copied into
        // expected.
        Gdi_DeleteBitmap(b);
        char name[32];
        // The name holds column and row with three digits each: column 2, row 13 gives
        // 01002013.BMR.
        snprintf(name, sizeof name, "01%03d%03d.BMR", f.column, f.row);
        // This checks both directions: a frame with copper must have a file, and an empty one must
        // not.
        ASSERT_EQ(fs::exists(folder + "/" + name), copper) << name;
        if (!copper)
            continue;
        withCopper++;
        std::vector<std::vector<bool>> lines;
        ASSERT_TRUE(AoiImg_Decode(Test_ReadFile(folder + "/" + name), 1024, &lines)) << name;
        // Comparing the whole vectors also checks the number of lines. EXPECT_TRUE keeps a
        // mismatch down to the frame's name instead of printing 1,310,720 pixels.
        EXPECT_TRUE(lines == expected) << name;
    }
    // Without this the test would pass if no frame held any copper and nothing had been decoded.
    EXPECT_GT(withCopper, 0);
}

} // namespace
