// Check Drill and Check Mill on real boards: every KiCad demo board's drill files (written at test
// time by KiCad's own Python module, tools/kicad-job.py) imported as plated and unplated layers, and
// its board outline milled around the outside with a 0.8 mm router, report nothing with the checks'
// default settings. A 2 mm router cannot follow the 0.5 mm inner corners of StickHub's connector
// notch: those two arcs are found. Without KiCad or its demo boards the cases are skipped.
#include "nc_tools_fixture.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "journal/undo_journal.h"
#include "model/err_store.h"
#include "nc/files/nc_hit_check.h"
#include "ncdata/nc_regen.h"
#include "nc/files/nc_import_ops.h"
#include "nctools/nc_analysis.h"
#include "nctools/nc_mill_ana.h"
#include "support/kicad_outline.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> demoBoards()
{
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator("/usr/share/kicad/demos", ec))
        if (e.path().extension() == ".kicad_pcb")
            out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::string caseName(const testing::TestParamInfo<std::string>& info)
{
    std::string name = fs::path(info.param).stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

class NcAnalysisKicad : public NcToolsTest, public testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        NcToolsTest::SetUp();
        NcHit_RegisterOps();
        NcHit_Program() = NcHitProgram {};
        Err_RegisterUndoKind();
    }
    void TearDown() override
    {
        NcHit_Program() = NcHitProgram {};
        freeSelections();
        Undo_ResetJournals(w_);
        NcToolsTest::TearDown();
    }
    // The board's drill files; empty when KiCad could not write them.
    std::vector<std::string> drillFiles(const std::string& board)
    {
        const std::string out = dir_.file("job");
        const std::string command = "/usr/bin/python3 '" + Test_SourcePath("/tools/kicad-job.py") + "' '" + board +
                                    "' '" + out + "' > /dev/null 2>&1";
        std::vector<std::string> files;
        if (std::system(command.c_str()) != 0)
            return files;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(out, ec))
            if (e.path().extension() == ".drl")
                files.push_back(e.path().string());
        std::sort(files.begin(), files.end());
        return files;
    }
    // The board's outline as a mill path around the outside with a router of that size (units);
    // null without a closed outline.
    NcElement* outline(const std::string& board, int32_t routerSize)
    {
        bool ran = false;
        const std::vector<KicadVertex> loop = Kicad_OuterLoop(Kicad_Outline(board, &ran));
        if (loop.size() < 4)
            return nullptr;
        addTool(table_, 9, kNcTypeMill, routerSize);
        NcElement* e = Nc_NewElement(kNcMillPath, 9, 0);
        Kicad_AddLoop(e, loop);
        e->values.compSide = Kicad_LoopTurn(loop) < 0 ? 1 : 2;
        Nc_AppendElement(layer_, e);
        return Nc_RegenerateLayerElement(w_, layer_, e) ? e : nullptr;
    }
    std::vector<std::string> millErrors()
    {
        std::vector<std::string> out;
        for (const AnalysisResult& r : Err_List(w_, kErrKindMillErrors)->records)
            out.push_back(std::to_string(r.parameter) + " at " + std::to_string(Err_BoxCentreX(r.box)) + "," +
                          std::to_string(Err_BoxCentreY(r.box)));
        return out;
    }
    TempDir dir_;
};

TEST_P(NcAnalysisKicad, CheckDrillAndCheckMillReportNothing)
{
    const std::vector<std::string> drills = drillFiles(GetParam());
    if (drills.empty())
        GTEST_SKIP() << "KiCad's pcbnew module could not write the drill files";
    int32_t layer = 10;
    NcHitCheck check; // the dialog's defaults: every test, 10 mil clearance
    check.overlapped = check.coincident = check.redundant = 1;
    check.clearance = NcAna_DrillSettings(w_).clearance;
    for (const std::string& file : drills) {
        const bool plated = file.find("-NPTH") == std::string::npos;
        ASSERT_EQ(NcDrillImport_IntoLayer(w_, layer, 0, plated ? 1 : 0, file.c_str()), 0) << file;
        // KiCad writes an unplated file without holes too: nothing to check there.
        const bool holes = Nc_LayerHasDrillPoints(Layer_Find(w_->layers, layer)) != 0;
        EXPECT_EQ(NcHit_AnalyseLayer(w_, layer, check), holes ? 1 : 0) << file;
        ++layer;
    }
    EXPECT_EQ(NcHit_Program().errors, 0) << "drill errors";
    EXPECT_EQ(NcHit_Program().deleted, 0);
    EXPECT_EQ(Err_CountResults(w_, kErrKindDrillErrors), 0);

    if (!outline(GetParam(), 400000)) // 0.8 mm
        return; // a board without a closed outline has no mill path to check
    NcTools_ResetMillCount(w_);
    EXPECT_EQ(NcTools_AnalyseMillLayer(w_, layer_->number, true, true, true), 0);
    EXPECT_EQ(millErrors(), std::vector<std::string> {});
}

INSTANTIATE_TEST_SUITE_P(DemoBoards, NcAnalysisKicad, testing::ValuesIn(demoBoards()), caseName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(NcAnalysisKicad);

class NcAnalysisKicadNotch : public NcAnalysisKicad {};

TEST_F(NcAnalysisKicadNotch, ATwoMillimetreRouterImplodesTheNotchCornersOfStickHub)
{
    const std::string board = "/usr/share/kicad/demos/stickhub/StickHub.kicad_pcb";
    bool ran = false;
    if (Kicad_Outline(board, &ran).empty() || !ran)
        GTEST_SKIP() << "KiCad's pcbnew module or the demo board is not installed";
    NcElement* path = outline(board, 1000000);
    ASSERT_NE(path, nullptr);
    NcTools_ResetMillCount(w_);
    EXPECT_EQ(NcTools_AnalyseMillLayer(w_, layer_->number, true, true, true), 2);
    // The middles of the two 0.5 mm arcs at the notch's bottom, (148.5, -80.5) and (151.5, -80.5) mm.
    EXPECT_EQ(millErrors(), (std::vector<std::string> {"0 at 74073223,-40426777", "0 at 75926777,-40426777"}));
    // Fix trims the outline for the router: both corners of the path's group are repaired.
    const AnalysisResult first = Err_List(w_, kErrKindMillErrors)->records.front();
    NcAna_RepairMillError(w_, layer_, first.fixObject, first.box);
    for (const AnalysisResult& r : Err_List(w_, kErrKindMillErrors)->records)
        EXPECT_EQ(r.fixState, kErrFixDone) << r.number;
    EXPECT_EQ(NcTools_CheckMillPathAll(w_, layer_, path, 1000000, path->values.compSide,
                                    NcEd_GetLayerCompOffset(w_, layer_, path)),
              0);
}

} // namespace
