#pragma once
// A small board for the AOI output tests, on the display tests' scene: 400 x 300 mils of copper
// lines at 1,000 dpi, a drill layer of two hits, and a camera of 200 x 240 pixels, so that the
// layer's one scan shape has 3 columns and 2 rows of frames, two of them over bare board.
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "aoi/aoi_frames.h"
#include "aoi/aoi_machine.h"
#include "aoi/aoi_pref.h"
#include "aoi/aoi_setup.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "display/disp_scene.h"
#include "platform/gdi/gdi_png.h"
#include "platform/ui/ui_msgbox.h"
#include "support/settings_base.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

constexpr int32_t kBoardMil = kAoiUnitsPerMil;

// The output folder, one level inside a folder of the test's own: a name that escaped the output
// folder would land in that folder, never in the system's temporary folder.
class AoiNestedDir {
public:
    explicit AoiNestedDir(const TempDir& root) : path_(root.file("aoi")) { mkdir(path_.c_str(), 0777); }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline const char* kAoiSceneMachine = "[Frame Parameters]\nOVERLAP_X_MINIMUM = 80\nOVERLAP_Y_MINIMUM = 80\n"
                                      "FRAME_WIDTH = 200\nFRAME_HEIGHT = 240\n[Station Parameters]\n"
                                      "FILE_CONVENTION = 2\nSTATION = 2v50\nVERSION = 4.1\n[Table Parameters]\n"
                                      "INSPECTION_HEIGHT_MAXIMUM = 18000\nINSPECTION_WIDTH_MAXIMUM = 24000\n"
                                      "[Resolutions-Magnifications]\nMAG_10 = 1000\n[Runtime Parameters]\n"
                                      "Sens = [D] 10, 20, 30\nSize = [L] Small, Medium\n";

class AoiOutScene : public DispScene {
protected:
    void SetUp() override
    {
        DispScene::SetUp();
        ASSERT_TRUE(Test_UseOwnSettings());
        Pref_WriteString("Camtek", nullptr, nullptr);
        Pref_WriteString("Camtek", "camtek_output_dir", out.path().c_str());
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        previous = Ui_SetMessageBoxBackend([](UiWindow*, const char*, const char*, uint32_t) { return kIdOk; });
        const auto mil = [](int32_t v) { return v * kBoardMil; };
        line({{mil(5), mil(40)}, {mil(395), mil(40)}}, mil(10));
        line({{mil(5), mil(295)}, {mil(6), mil(295)}}, mil(8));
        line({{mil(394), mil(5)}, {mil(395), mil(5)}}, mil(8));
        line({{mil(150), mil(10)}, {mil(150), mil(150)}}, mil(6));
        snprintf(layer->name, sizeof layer->name, "%s", "top");
        drill = ncLayer(1, mil(20));
        snprintf(drill->name, sizeof drill->name, "%s", "drill");
        NcElement* plated = Nc_NewElement(kNcPlatedDrill, 1, 0);
        Nc_AddPoint(plated, kNcHit, mil(100), mil(100));
        Nc_AppendElement(drill, plated);
        NcElement* bare = Nc_NewElement(kNcUnplatedDrill, 1, 0);
        Nc_AddPoint(bare, kNcHit, mil(300), mil(200));
        Nc_AppendElement(drill, bare);
        snprintf(w->fileNames[w->editorMode], sizeof w->fileNames[0], "%s", out.file("board.cam").c_str());
        ASSERT_TRUE(AoiIni_LoadText(kAoiSceneMachine, "camtek.ini", &machine));
        ASSERT_TRUE(AoiCtx_Begin(&ctx, machine));
        ASSERT_TRUE(AoiJob_NewFromDesign(&ctx, w, "board.job"));
        ASSERT_EQ(ctx.job->layers.count, 1);
        setup = ctx.job->layers.head->data;
        snprintf(setup->drill, sizeof setup->drill, "%s", "drill");
    }
    void TearDown() override
    {
        AoiCtx_End(&ctx);
        Nc_FreeElementList(w, drill, &drill->ncElements);
        Nc_FreeToolTables(w);
        Ui_SetMessageBoxBackend(previous);
        Pref_WriteString("Camtek", nullptr, nullptr);
        Msg_CloseCatalog();
        DispScene::TearDown();
    }
    // The set-up turned and mirrored, its scan shape laid again.
    void orient(int32_t mirror, int32_t rotation)
    {
        setup->mirror = mirror;
        setup->rotation = rotation;
        AoiList_Clear(&setup->shapes);
        ASSERT_TRUE(AoiLayer_AddDefaultShape(&ctx, w, setup));
    }
    // The set-up's start checks pass: the station's folders, its share name, camtek.ini.
    void stationFolders()
    {
        for (const char* key : {"camtek_dir", "camtek_jobsetup_dir", "camtek_pcbfiles_dir"}) {
            const std::string folder = out.file(key);
            mkdir(folder.c_str(), 0777);
            Pref_WriteString("Camtek", key, folder.c_str());
        }
        Pref_WriteString("Camtek", "camtek_sharename", "\\\\station\\aoi");
        std::ofstream(AoiIni_DefaultPath()) << kAoiSceneMachine;
    }
    std::string layerFolder() const { return out.file("board/1/2v50"); }

    TempDir root;
    AoiNestedDir out {root};
    AoiMachine machine;
    AoiCtx ctx;
    AoiLayerSetup* setup = nullptr;
    Layer* drill = nullptr;
    UiMessageBoxFn previous = nullptr;
};
