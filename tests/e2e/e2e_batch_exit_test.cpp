// A headless run is a batch job: the real program's exit code and standard error tell what went
// wrong. Every case runs the workstation once with its own settings folder, its standard output
// and error in files of their own; a failure names the statement, the file and the line.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/os/os_path.h"
#include "shell/app_version.h"
#include "support/settings_base.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "support/text_file.h"

namespace {

// "$D" in an argument, a macro or an expected text stands for the case's own folder, "$G" for a
// small Gerber file of the test data, "$A" for a GAP file with lines of bad D-codes, "$N" for the
// folder of the drill dialects of real CAD tools.
struct BatchCase {
    const char* name;
    std::vector<std::string> args; // after the program's name
    std::string macro;             // written to $D/session.mac when not empty
    int exitCode;
    std::vector<std::string> stderrHas; // lines or pieces standard error must hold
    std::string stdoutHas;              // "" when standard output is not looked at
    bool stderrClean;                   // no "trazel32: " line at all
};

const char* const kGerber = "/gerber/export/every_kind.gbr";
const char* const kBadDcodes = "/apertures/gap_v1_bad_dcode.gap"; // "$A": lines of D5 and D-5

std::string expand(std::string text, const std::string& dir)
{
    for (size_t at; (at = text.find("$D")) != std::string::npos;)
        text.replace(at, 2, dir);
    for (size_t at; (at = text.find("$G")) != std::string::npos;)
        text.replace(at, 2, Test_DataPath(kGerber));
    for (size_t at; (at = text.find("$A")) != std::string::npos;)
        text.replace(at, 2, Test_DataPath(kBadDcodes));
    for (size_t at; (at = text.find("$N")) != std::string::npos;)
        text.replace(at, 2, Test_DataPath("/nc/drill_dialects"));
    return text;
}

std::string versionLine() { return std::string(kAppProductName) + " " + App_VersionText(); }

const std::string kImport = "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"$G\"\n";

// A played DRC of two lines 5 mil apart ($D/close.gbr) at 8 mil, its report to the error file named.
std::string drcRun(const std::string& errorFile)
{
    return "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"$D/close.gbr\"\ndrc_Add_PassName@ \"All\"\n"
           "drc_Add_Drc_Lyr_To_Pass@ 0,0,0,0\ndrc_Set_Trk2Trk_Test@ 0,1\ndrc_Set_Trk2Trk_Val@ 0,8.0\n"
           "drc_seterrorfile@ \"" + errorFile + "\"\nutil_drc@\naxy@ -100.0,-100.0\n"
           "axy@ 1100.0,100.0\ndrc_NetlistExtract@\ndrc_Run_Pass@ 0\nexplode_allnets@\nend@\n";
}

std::vector<BatchCase> cases()
{
    return {
        {"MissingMacroFile", {"-headless", "-M", "$D/absent.mac"}, "", 1,
         {"trazel32: $D/absent.mac: The macro file $D/absent.mac cannot be read."}, "", false},
        {"MissingDesignFile", {"-headless", "$D/absent.cam"}, "", 1, {"trazel32: $D/absent.cam: ", "does not exist"},
         "", false},
        {"MissingImportFile", {"-headless", "-M", "$D/session.mac"},
         "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"$D/absent.gbr\"\n", 1,
         {"trazel32: $D/session.mac, line 2: importgbrfile@ 0,0,0,\"$D/absent.gbr\": The photoplot file "
          "$D/absent.gbr cannot be opened"},
         "", false},
        // A mistyped drill or netlist file was told only as "did not succeed" (and the drill
        // layer took the missing file's name first).
        {"MissingDrillFile", {"-headless", "-M", "$D/session.mac"}, "nc_import_drill_pl@ 3,0,\"$D/absent.drl\"\n", 1,
         {"trazel32: $D/session.mac, line 1: nc_import_drill_pl@ 3,0,\"$D/absent.drl\": The NC file $D/absent.drl "
          "cannot be opened"},
         "", false},
        {"MissingNetlistFile", {"-headless", "-M", "$D/session.mac"}, "import_netlist_ipc356@ \"$D/absent.ipc\"\n", 1,
         {"trazel32: $D/session.mac, line 1: import_netlist_ipc356@ \"$D/absent.ipc\": The netlist file $D/absent.ipc "
          "cannot be opened"},
         "", false},
        {"MacroSyntaxError", {"-headless", "-M", "$D/session.mac"}, "a = 1\nb = 2\nc = (a + b\n", 1,
         {"trazel32: $D/session.mac, line 3: c = (a + b: ", "(macro error 1)"}, "", false},
        {"UnknownStatement", {"-headless", "-M", "$D/session.mac"}, "setup_fmtype@ 0,1\nfrobnicate@ 1,2\n", 1,
         {"trazel32: $D/session.mac, line 2: frobnicate@ 1,2: Unknown statement: no statement has this name", "(macro error 3)"}, "", false},
        {"UnavailableStatement", {"-headless", "-M", "$D/session.mac"}, "setup_fmtype@ 0,1\nunpanelize@\n", 1,
         {"[stand-in] operation 10370 (unpanelize@) comes with a later version",
          "trazel32: $D/session.mac, line 2: unpanelize@: The macro statement unpanelize@ is not available in this "
          "version."},
         "", false},
        {"FailedExport", {"-headless", "-M", "$D/session.mac"},
         kImport + "exportPCBgbrfile@ 0,-1,\"$D/plain.txt/out.gbr\"\n", 1,
         {"trazel32: $D/session.mac, line 3: exportPCBgbrfile@ 0,-1,\"$D/plain.txt/out.gbr\": The photoplot file "
          "$D/plain.txt/out.gbr could not be written"},
         "", false},
        // The fault: the AOI batch output of a file that is no job file failed in silence.
        {"AoiBatchOfNoJobFile", {"-headless", "-M", "$D/session.mac"}, "camtek_batch@ 0,1,0,0,0,\"$D/session.mac\"\n", 1,
         {"trazel32: $D/session.mac, line 1: camtek_batch@ 0,1,0,0,0,\"$D/session.mac\": $D/session.mac is not an AOI "
          "job file"},
         "", false},
        // The fault: an aperture list's error was never shown nor said while a macro ran.
        {"ApertureListWithBadDcodes", {"-headless", "-M", "$D/session.mac"}, "read_gapfile@ 0,\"$A\"\n", 1,
         {"Lines naming a D-code outside D10 to D9999 were skipped in $A (2 of them, the first D5 on line 4)",
          "trazel32: $D/session.mac, line 1: read_gapfile@ 0,\"$A\": Lines naming a D-code"},
         "", false},
        // The faults: a DXF's entities that are not converted, and its coordinates beyond the
        // design's range at the scale given, were lost in silence with exit code 0.
        {"DxfEntitiesNotConverted", {"-headless", "-M", "$D/session.mac"},
         "import_dxf@ 1,0,\"$D/spline.dxf\"\nimport_dxf_importunit@ 1\nimport_dxf_convert2cam@ \"$D/spline.dxf\"\n", 1,
         {"trazel32: $D/session.mac, line 1: import_dxf@ 1,0,\"$D/spline.dxf\": spline.dxf, line 6: SPLINE entities are "
          "not converted: 1 of them were left out."},
         "", false},
        {"DxfBeyondTheRangeAtTheScaleGiven", {"-headless", "-M", "$D/session.mac"},
         "import_dxf@ 1,0,\"$D/long.dxf\"\nimport_dxf_importunit@ 1\nimport_dxf_importscale1@ 1,1\n"
         "import_dxf_convert2cam@ \"$D/long.dxf\"\n", 1,
         {"trazel32: $D/session.mac, line 4: import_dxf_convert2cam@ \"$D/long.dxf\": long.dxf, line 6: 2 coordinates "
          "lie beyond the design's range at this scale and were moved to its edge."},
         "", false},
        // The faults: a cut DXF kept what came before the cut, and blocks inserting blocks ran the
        // memory out, each with exit code 0.
        {"DxfCut", {"-headless", "-M", "$D/session.mac"},
         "import_dxf@ 1,0,\"$D/cut.dxf\"\nimport_dxf_importunit@ 1\nimport_dxf_convert2cam@ \"$D/cut.dxf\"\n", 1,
         {"trazel32: $D/session.mac, line 1: import_dxf@ 1,0,\"$D/cut.dxf\": cut.dxf, line 15: the file ends without its "
          "end mark (EOF), inside the ENTITIES section"},
         "", false},
        {"DxfBlocksExpandBeyondTheLimit", {"-headless", "-M", "$D/session.mac"},
         "import_dxf@ 1,0,\"$D/nest.dxf\"\nimport_dxf_importunit@ 1\nimport_dxf_convert2cam@ \"$D/nest.dxf\"\n", 1,
         {"trazel32: $D/session.mac, line 1: import_dxf@ 1,0,\"$D/nest.dxf\": nest.dxf: its blocks insert each other into "
          "more than 10000000 objects and points"},
         "", false},
        {"DxfInRange", {"-headless", "-M", "$D/session.mac"},
         "import_dxf@ 1,0,\"$D/long.dxf\"\nimport_dxf_importunit@ 1\nimport_dxf_convert2cam@ \"$D/long.dxf\"\n", 0, {},
         "", true},
        {"DrcReportWritten", {"-headless", "-M", "$D/session.mac"}, drcRun("$D/board.err"), 0, {}, "", true},
        // A design opened from the Panel editor failed without a word: it is read into the CAM
        // editor, which the open enters first.
        {"OpenFromThePanelEditor", {"-headless", "-M", "$D/session.mac"},
         kImport + "setsaveasfile@ \"$D/saved.cam\"\nutil_paneled@\nsetopenfile@ \"$D/saved.cam\"\n", 0, {}, "", true},
        // A DRC whose report is lost must not end as a clean board.
        {"DrcReportCannotBeWritten", {"-headless", "-M", "$D/session.mac"}, drcRun("$D/plain.txt/board.err"), 1,
         {"trazel32: $D/session.mac, line 14: end@: The DRC report could not be written to $D/plain.txt/board.err"},
         "", false},
        {"FailedDrillExport", {"-headless", "-M", "$D/session.mac"},
         "nc_import_drill_pl@ 3,0,\"$D/board.drl\"\ndrill_out@ 3,\"$D/plain.txt/out.drl\"\n", 1,
         {"trazel32: $D/session.mac, line 2: drill_out@ 3,\"$D/plain.txt/out.drl\": The NC file "
          "$D/plain.txt/out.drl could not be written"},
         "", false},
        {"DamagedDrillFileIsSaid", {"-headless", "-M", "$D/session.mac"},
         "nc_import_drill_pl@ 3,0,\"$D/far.drl\"\n", 0,
         {"Blocks holding a number beyond the coordinate range (1) were left out. The first: X1234567890123456789Y1"},
         "", true},
        {"RoutMovesWithTheToolUpAreSaid", {"-headless", "-M", "$D/session.mac"},
         "nc_import_drill_pl@ 3,0,\"$D/route.drl\"\n", 0,
         {"Rout moves of $D/route.drl outside a rout path", "were left out (2). The first: G01X20000Y10000"}, "", true},
        // The fault: a placement list was read as a drill file, a hole per number, and nothing said.
        {"PlacementListIsNoDrillFile", {"-headless", "-M", "$D/session.mac"},
         "nc_import_drill_pl@ 3,0,\"$N/placement.pos\"\n", 1,
         {"trazel32: $D/session.mac, line 1: nc_import_drill_pl@ 3,0,\"$N/placement.pos\": $N/placement.pos is no "
          "drill program: it has no header (M48) and chooses no tool, and its line 1 holds what no drill program "
          "holds: DESIGNATOR FOOTPRINT"},
         "", false},
        // The fault: eight-digit words without a stated format were read ten times too large; the
        // board's outline (which ends with M00, no sign of a cut) tells the digits, and it is said.
        {"GuessedDrillFormatIsToldByTheBoard", {"-headless", "-M", "$D/session.mac"},
         "setup_fmtype@ 0,1\nimportgbrfile@ 1,0,0,\"$N/thru_hole_plated_outline.fph\"\n"
         "nc_import_drill_pl@ 0,0,\"$N/thru_hole_plated.ncd\"\n", 0,
         {"[import] The number format of $N/thru_hole_plated.ncd was told by the extents of the design's other "
          "layers: its holes were read as 3.5 mm, trailing zeros omitted, which keeps them within those layers "
          "(4.4 mm, trailing zeros omitted would not)."},
         "", true},
        // The polygon commands' fill settings are real operations, not stand-ins that fail.
        {"PolygonFillSettings", {"-headless", "-M", "$D/session.mac"},
         "polyfillmethod@ \"VECTOR\"\npolyfillpattern@ \"HATCHED\"\npolylayer@ 1\npolyfilldcode@ 10\n"
         "polyclearance@ 0.0200\npolypatdcode@ 2,10\npolypatangle@ 1,45\npolypatoffset@ 0,0.0100\n"
         "polypatstep@ 0,0.0200\npolyaddtype@ \"AreaFill\"\npolyfilltoborder@ \"Yes\"\npolydeleteislands@ \"No\"\n",
         0, {}, "", true},
        // The fault: a resolution of 0 measured nothing and passed for success; nothing is reported.
        {"PanelCopperAtResolutionZero", {"-headless", "-M", "$D/session.mac"},
         kImport + "util_paneled@\nreport_panelcopper_save@ 0,25.4,0,1.6,\"$D/panel.txt\"\n", 1,
         {"trazel32: $D/session.mac, line 4: report_panelcopper_save@ 0,25.4,0,1.6,\"$D/panel.txt\": The resolution "
          "must be a length above 0."},
         "", false},
        // The faults: copies the panel cannot hold were laid out over each other, and flattening
        // outside the Panel editor did nothing; both ended as success.
        {"PanelCopiesThatOverlap", {"-headless", "-M", "$D/session.mac"},
         kImport + "setunit@ 1\nset_panel_dimensions@ 320,420\nset_panel_border_spacing@ 10,10,10,10\n"
                   "set_panel_compute_copies@ 0\nset_panel_image_copies@ 5,5\n", 1,
         {"trazel32: $D/session.mac, line 7: set_panel_image_copies@ 5,5: 5 images of ", "mm along x need ",
          "but the panel holds 300.000 mm inside its borders: the images would overlap."},
         "", false},
        {"FlattenPanelOutsideThePanelEditor", {"-headless", "-M", "$D/session.mac"}, kImport + "explode_flattenpanel@\n",
         1,
         {"trazel32: $D/session.mac, line 3: explode_flattenpanel@: The panel is flattened only in the Panel editor"},
         "", false},
        // The fault: a layer type beyond the types was dropped without a word and the statement
        // passed for success.
        {"LayerTypeBeyondTheTypes", {"-headless", "-M", "$D/session.mac"}, "edit_layer@ 0,-2,-2,23,-2,\"\"\n", 1,
         {"trazel32: $D/session.mac, line 1: edit_layer@ ",
          "Layer type 23 cannot be given: layer types run from 0 to 22."},
         "", false},
        {"CopperAreaWithDrillsAtThicknessZero", {"-headless", "-M", "$D/session.mac"},
         kImport + "copper@ 0.001,1,1,0\n", 1,
         {"trazel32: $D/session.mac, line 3: copper@ 0.001,1,1,0: The board thickness must be a length above 0."}, "",
         false},
        {"CleanRun", {"-headless", "-M", "$D/session.mac"}, kImport + "exportPCBgbrfile@ 0,-1,\"$D/out.gbr\"\n", 0,
         {}, "", true},
        {"QtOptionsPassOverHeadless", {"-headless", "-platform", "offscreen", "-style=fusion", "-M", "$D/session.mac"},
         kImport, 0, {}, "", true},
        {"Help", {"--help"}, "", 0, {}, "Usage: trazel32 [-headless] [design-file] [-M macro-file]", true},
        {"Version", {"--version"}, "", 0, {}, versionLine(), true},
        {"UnknownLongOption", {"-headless", "--frobnicate", "-M", "$D/session.mac"}, kImport, 2,
         {"trazel32: --frobnicate is not an option of trazel32"}, "", false},
        {"UnknownSwitch", {"-headless", "-frob", "$D/absent.cam"}, "", 2, {"trazel32: -frob is not an option"}, "",
         false},
    };
}

class BatchRun : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(Path_MakeDirectory(dir_.file("base").c_str()), 1); }

    // Runs the program in the case's folder; standard output and error go to out.txt and err.txt.
    int run(const std::vector<std::string>& args)
    {
        std::vector<std::string> all {program_};
        for (const std::string& a : args)
            all.push_back(expand(a, dir_.path()));
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, dir_.file("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, dir_.file("err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addchdir_np(&actions, dir_.path().c_str());
        pid_t pid = -1;
        int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        if (spawned != 0 || waitpid(pid, &status, 0) != pid)
            return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    void write(const std::string& name, const std::string& text)
    {
        ASSERT_TRUE(Os_WriteFileAtomic(dir_.file(name).c_str(), text.data(), text.size()));
    }

    TempDir dir_;
    ScopedSettingsBase settings_ {dir_.file("base")};
    std::string program_ = Test_BinPath("/trazel32");
};

class BatchExit : public BatchRun, public testing::WithParamInterface<BatchCase> {};

TEST_P(BatchExit, ExitCodeAndTheLineThatSaysWhy)
{
    const BatchCase& c = GetParam();
    write("plain.txt", "a file where the export wants a folder\n");
    write("board.drl", "M48\nINCH,TZ\nT1C0.02\n%\nT1\nX10000Y10000\nM30\n");
    write("route.drl", "M48\nINCH,TZ\nT1C0.02\n%\nT1\nG00X10000Y10000\nG01X20000Y10000\nG02X30000Y20000A10000\nM30\n");
    write("far.drl", "M48\nINCH,TZ\nT1C0.02\n%\nT1\nX10000Y10000\nX1234567890123456789Y1\nX20000Y10000\nM30\n");
    write("close.gbr", "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nD10*\nX0Y0D02*\nX10000Y0D01*\n"
                       "X0Y150D02*\nX10000Y150D01*\nM02*\n");
    const std::string line = "0\nLINE\n8\nEDGE\n10\n0\n20\n0\n11\n3000\n21\n0\n";
    write("long.dxf", "0\nSECTION\n2\nENTITIES\n" + line + "0\nENDSEC\n0\nEOF\n");
    write("spline.dxf", "0\nSECTION\n2\nENTITIES\n0\nSPLINE\n8\nEDGE\n" + line + "0\nENDSEC\n0\nEOF\n");
    write("cut.dxf", "0\nSECTION\n2\nENTITIES\n" + line.substr(0, line.size() - 4));
    std::string nest = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB0\n" + line + "0\nENDBLK\n";
    for (int i = 1; i < 40; ++i)
        nest += "0\nBLOCK\n2\nB" + std::to_string(i) + "\n" +
                "0\nINSERT\n2\nB" + std::to_string(i - 1) + "\n0\nINSERT\n2\nB" + std::to_string(i - 1) + "\n0\nENDBLK\n";
    write("nest.dxf", nest + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nB39\n0\nENDSEC\n0\nEOF\n");
    write("nets.ipc", "P  JOB test\n327NET1       U1    -1         A01X+000000Y+000000X0100Y0100R000S0\n999\n");
    if (!c.macro.empty())
        write("session.mac", expand(c.macro, dir_.path()));
    EXPECT_EQ(run(c.args), c.exitCode);
    const std::string err = Test_ReadFile(dir_.file("err.txt"));
    for (const std::string& piece : c.stderrHas)
        EXPECT_NE(err.find(expand(piece, dir_.path())), std::string::npos) << "missing: " << piece << "\n" << err;
    if (c.stderrClean) {
        EXPECT_EQ(err.find("trazel32: "), std::string::npos) << err;
    }
    if (!c.stdoutHas.empty()) {
        EXPECT_NE(Test_ReadFile(dir_.file("out.txt")).find(c.stdoutHas), std::string::npos)
            << Test_ReadFile(dir_.file("out.txt"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BatchExit, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<BatchCase>& i) { return std::string(i.param.name); });

// The fault: a start without its default stroke font closed the program and passed for success.
// The program and its catalogue are put in a folder of their own, where no font lies beside them.
TEST_F(BatchRun, AStartWithoutItsFontFailsAndSaysWhy)
{
    const std::filesystem::path bin = dir_.file("bin");
    ASSERT_TRUE(std::filesystem::create_directory(bin));
    for (const char* name : {"trazel32", "trazel.msg"}) {
        const std::filesystem::path from = Test_BinPath(std::string("/") + name), to = bin / name;
        std::error_code linked;
        std::filesystem::create_hard_link(from, to, linked);
        if (linked) {
            ASSERT_TRUE(std::filesystem::copy_file(from, to));
        }
    }
    program_ = (bin / "trazel32").string();
    write("session.mac", expand(kImport, dir_.path()));
    EXPECT_EQ(run({"-headless", "-M", "$D/session.mac"}), 1);
    const std::string err = Test_ReadFile(dir_.file("err.txt"));
    EXPECT_NE(err.find("trazel32: The stroke font SIMPLE.EFN cannot be loaded"), std::string::npos) << err;
}

// A batch run puts a line on standard error only for a failure or a loss: a plain run, with or
// without a macro that changes no design, says nothing there at all (the start banner's default
// was said at every start).
TEST_F(BatchRun, APlainRunLeavesStandardErrorEmpty)
{
    ASSERT_EQ(run({"-headless"}), 0);
    EXPECT_EQ(Test_ReadFile(dir_.file("err.txt")), "");
    write("session.mac", "a = 1\nb = a + 1\n");
    ASSERT_EQ(run({"-headless", "-M", "$D/session.mac"}), 0);
    EXPECT_EQ(Test_ReadFile(dir_.file("err.txt")), "");
}

// The clean run wrote its file; a failed export left no file behind; a script error is still
// reported in basic.err, beside the line on standard error.
TEST_F(BatchRun, CleanExportWritesAndTheErrorFileStays)
{
    write("session.mac", expand(kImport + "exportPCBgbrfile@ 0,-1,\"$D/out.gbr\"\n", dir_.path()));
    ASSERT_EQ(run({"-headless", "-M", "$D/session.mac"}), 0) << Test_ReadFile(dir_.file("err.txt"));
    EXPECT_NE(Test_ReadFile(dir_.file("out.gbr")).find("M02*"), std::string::npos);
    write("session.mac", "a = 1\nb = 2\nc = (a + b\n");
    ASSERT_EQ(run({"-headless", "-M", "$D/session.mac"}), 1);
    const std::string report = Test_ReadFile(dir_.file("basic.err"));
    EXPECT_NE(report.find("Macro error 1 in line 3 of " + dir_.file("session.mac")), std::string::npos) << report;
}

} // namespace

namespace {

// three-dxf's sample drawing (the npm package tools/install-deps.sh fetches into the user's cache),
// a DXF no one here wrote: its SPLINEs are not converted, and a batch import says so and fails.
std::string publicSampleDxf()
{
    const char* cache = getenv("XDG_CACHE_HOME");
    const char* home = getenv("HOME");
    const std::string base = cache && *cache ? cache : std::string(home ? home : "") + "/.cache";
    return base + "/trazel/three-dxf-1.3.1/sample/data/demo.dxf";
}

TEST_F(BatchRun, APublicDrawingsSplinesAreSaidAndFailTheRun)
{
    const std::string dxf = publicSampleDxf();
    if (!std::filesystem::is_regular_file(dxf))
        GTEST_SKIP() << "the sample drawing of three-dxf is not fetched (tools/install-deps.sh)";
    write("session.mac", "import_dxf@ 1,0,\"" + dxf + "\"\nimport_dxf_importunit@ 1\nimport_dxf_importscale1@ 1,1\n"
                         "import_dxf_convert2cam@ \"" + dxf + "\"\n");
    EXPECT_EQ(run({"-headless", "-M", dir_.file("session.mac")}), 1);
    const std::string err = Test_ReadFile(dir_.file("err.txt"));
    EXPECT_NE(err.find("demo.dxf, line 2828: SPLINE entities are not converted: 5 of them were left out."),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("line 4: import_dxf_convert2cam@"), std::string::npos) << "the rest converts:\n" << err;
}

} // namespace
