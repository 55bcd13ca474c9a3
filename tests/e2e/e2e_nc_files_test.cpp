// The drill import and export statements replayed by the headless workstation: a KiCad-style
// drill file read onto a layer by "nc_import_drill_pl@" and written by "drill_out@"; the written
// file read back and written again comes out the same, and the mill statements do the same for a
// routed file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/os_path.h"
#include "platform/os/os_process.h"
#include "support/settings_base.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "support/text_file.h"

namespace e2e_nc_files {

class NcFilesMacro : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(Path_MakeDirectory(base_.c_str()), 1); }

    int replay(const std::string& statements)
    {
        const std::string macro = dir_.file("nc.mac");
        std::ofstream(macro, std::ios::binary) << statements;
        const std::string program = Test_BinPath("/trazel32");
        const char* argv[] = {program.c_str(), "-headless", "-M", macro.c_str(), nullptr};
        const std::string log = dir_.file("stdout.txt");
        OsStartOptions o;
        o.workDir = dir_.path().c_str();
        o.stdoutPath = log.c_str();
        o.errorsToo = true;
        return Os_RunProgramWith(argv, o);
    }
    std::string write(const std::string& name, const std::string& text)
    {
        const std::string path = dir_.file(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    TempDir dir_;
    std::string base_ = dir_.file("base");
    ScopedSettingsBase settings_ {base_};
};

TEST_F(NcFilesMacro, DrillImportAndExportStatementsReplayToTheSameFile)
{
    const std::string in = write("board.drl", "M48\n; DRILL file {KiCad 7.0.8}\nFMAT,2\nMETRIC\nT1C0.300\nT2C1.000\n%\n"
                                              "G90\nG05\nT1\nX100.33Y-50.8\nX102.87Y-50.8\nT2\nX110.49Y-60.96\nT0\nM30\n");
    const std::string first = dir_.file("first.drl"), back = dir_.file("back.drl");
    ASSERT_EQ(replay("nc_import_drill_pl@ 3,0,\"" + in + "\"\ndrill_out@ 3,\"" + first + "\"\n"), 0)
        << Test_ReadFile(dir_.file("stdout.txt"));
    const std::string text = Test_ReadFile(first);
    ASSERT_NE(text.find("M48\nINCH,LZ\nVER,1\n"), std::string::npos) << text;
    ASSERT_NE(text.find("\nT01\n"), std::string::npos) << text;
    ASSERT_NE(text.find("\nT02\n"), std::string::npos) << text;
    ASSERT_NE(text.find("M30"), std::string::npos) << text;
    ASSERT_EQ(replay("nc_import_drill_pl@ 4,0,\"" + first + "\"\ndrill_out@ 4,\"" + back + "\"\n"), 0);
    EXPECT_EQ(Test_ReadFile(back), text);
}

// A drill file with a tool numbered 100, a hit twice at one place and the rout-mode slots of tools
// that drill nothing: drill_out@ writes them all (T100 defined in the header, both hits, the four
// slots), and the written file read again is written the same.
TEST_F(NcFilesMacro, DrillExportKeepsToolsFromHundredDuplicateHitsAndSlotOnlyTools)
{
    const std::string in = Test_DataPath("/nc/slots_of_rout_only_tools.drl");
    const std::string first = dir_.file("first.drl"), back = dir_.file("back.drl");
    ASSERT_EQ(replay("nc_import_drill_pl@ 3,0,\"" + in + "\"\ndrill_out@ 3,\"" + first + "\"\n"), 0)
        << Test_ReadFile(dir_.file("stdout.txt"));
    const std::string text = Test_ReadFile(first);
    EXPECT_NE(text.find("\nT100C1.F"), std::string::npos) << text;
    EXPECT_NE(text.find("\nT100\nX"), std::string::npos) << text;
    EXPECT_NE(text.find("\nT03\nX028785Y-026589\nY-026589\n"), std::string::npos) << "the hit twice\n" << text;
    size_t slots = 0;
    for (size_t at = text.find("\nM15\n"); at != std::string::npos; at = text.find("\nM15\n", at + 1))
        ++slots;
    EXPECT_EQ(slots, 4u) << text;
    ASSERT_EQ(replay("nc_import_drill_pl@ 4,0,\"" + first + "\"\ndrill_out@ 4,\"" + back + "\"\n"), 0);
    EXPECT_EQ(Test_ReadFile(back), text);
}

TEST_F(NcFilesMacro, MillImportAndExportStatementsKeepTheRout)
{
    const std::string in = write("board.rou", "M48\nINCH,TZ\nT1C0.0394\n%\nT1\nG00X1.0Y1.0\nM15\nG01X1.5Y1.0\n"
                                              "G03X1.5Y1.2A0.1\nG01X1.0Y1.2\nM16\nM30\n");
    const std::string first = dir_.file("first.rou"), back = dir_.file("back.rou");
    ASSERT_EQ(replay("nc_import_mill@ 5,0,\"" + in + "\"\nmill_out@ 5,\"" + first + "\"\n"), 0)
        << Test_ReadFile(dir_.file("stdout.txt"));
    const std::string text = Test_ReadFile(first);
    ASSERT_NE(text.find("M15"), std::string::npos) << text;
    ASSERT_NE(text.find("G03"), std::string::npos) << text;
    ASSERT_NE(text.find("M16"), std::string::npos) << text;
    ASSERT_EQ(replay("nc_import_mill@ 6,0,\"" + first + "\"\nmill_out@ 6,\"" + back + "\"\n"), 0);
    EXPECT_EQ(Test_ReadFile(back), text);
}

// The export option statements replay into the file: decimal coordinates, no DETECT and ATC
// lines, T00 before the end.
TEST_F(NcFilesMacro, ExportOptionStatementsShapeTheFile)
{
    const std::string in = write("board.drl", "M48\nINCH,TZ\nT1C0.02\n%\nT1\nX10000Y20000\nM30\n");
    const std::string out = dir_.file("options.drl");
    ASSERT_EQ(replay("nc_import_drill_pl@ 3,0,\"" + in + "\"\nnc_exp_drill_Exc_decimals@ 1\nnc_exp_drill_detect@ 0\n"
                     "nc_exp_drill_atc@ 0\nnc_exp_drill_t00@ 1\ndrill_out@ 3,\"" + out + "\"\n"),
              0)
        << Test_ReadFile(dir_.file("stdout.txt"));
    const std::string text = Test_ReadFile(out);
    EXPECT_NE(text.find("X1.0000Y2.0000"), std::string::npos) << text;
    EXPECT_EQ(text.find("DETECT,ON"), std::string::npos) << text;
    EXPECT_EQ(text.find("ATC,ON"), std::string::npos) << text;
    EXPECT_NE(text.find("T00\nM30"), std::string::npos) << text;
}

// A panel of two step images (placed by "add_step_image@"): "drill_out@" writes the board's hits
// once per image, or with "nc_exp_nc_use_SR@" as an M25 pattern repeated by M02; both files read
// back to the same hits, which the board-only "drillPCB_out@" writes the same way.
TEST_F(NcFilesMacro, PanelExportImageByImageAndAsAPatternReadBackAlike)
{
    const std::string in = write("board.drl", "M48\nMETRIC\nT1C0.300\n%\nT1\nX10.0Y5.0\nX12.0Y5.0\nM30\n");
    const std::string flat = dir_.file("flat.drl"), pattern = dir_.file("pattern.drl");
    const std::string flatBack = dir_.file("flat_back.drl"), patternBack = dir_.file("pattern_back.drl");
    ASSERT_EQ(replay("nc_import_drill_pl@ 3,0,\"" + in + "\"\nsetunit@ 1\nadd_step_image@\naxy@ 100.0,0.0\n"
                     "axy@ 200.0,0.0\nend@\nnc_exp_nc_use_SR@ 0\ndrill_out@ 3,\"" + flat + "\"\n"
                     "nc_exp_nc_use_SR@ 1\ndrill_out@ 3,\"" + pattern + "\"\n"
                     "nc_import_drill_pl@ 4,0,\"" + flat + "\"\ndrillPCB_out@ 4,\"" + flatBack + "\"\n"
                     "nc_import_drill_pl@ 5,0,\"" + pattern + "\"\ndrillPCB_out@ 5,\"" + patternBack + "\"\n"),
              0)
        << Test_ReadFile(dir_.file("stdout.txt"));
    const std::string flatText = Test_ReadFile(flat), patternText = Test_ReadFile(pattern);
    // The first image's datum is the board's lower left corner (the holes' edges): 0.15 mm below
    // and left of the first hit.
    EXPECT_NE(flatText.find("\nT01\nX039429Y000059\nX040217\nX078799\nX079587\nM30"), std::string::npos) << flatText;
    EXPECT_NE(patternText.find("\nT01\nM25\nX039429Y000059\nX040217\nM01\nM02X03937Y0\nM02\nM08\nM30"),
              std::string::npos)
        << patternText;
    EXPECT_EQ(Test_ReadFile(patternBack), Test_ReadFile(flatBack));
    EXPECT_NE(Test_ReadFile(flatBack).find("X079587"), std::string::npos) << Test_ReadFile(flatBack);
}

// The step-and-repeat feed rate is a length in the user unit, kept with the design: saved, opened
// and saved again unchanged.
TEST_F(NcFilesMacro, StepAndRepeatFeedRateStatementIsKeptWithTheDesign)
{
    const std::string first = dir_.file("first.cam"), second = dir_.file("second.cam");
    ASSERT_EQ(replay("setunit@ 1\nnc_exp_mill_SM_feedrate@ 12.5\nsetsaveasfile@ \"" + first + "\"\nsetopenfile@ \"" +
                     first + "\"\nsetsaveasfile@ \"" + second + "\"\n"),
              0)
        << Test_ReadFile(dir_.file("stdout.txt"));
    std::string a = Test_ReadFile(first), b = Test_ReadFile(second);
    EXPECT_NE(a.find("\nEXP_SM_FEEDRATE 6250000\n"), std::string::npos) << a;
    for (std::string* text : {&a, &b})
        if (const size_t at = text->find("DATABASE "); at != std::string::npos)
            text->erase(at, text->find('\n', at) - at);
    EXPECT_EQ(a, b);
}

// The query context's statements pick the table, the tool and the hit that the "dbq_" queries of
// the same macro read: the second hit of tool 1 of a drill file read onto layer 3.
TEST_F(NcFilesMacro, QueryContextStatementsChooseTheHitTheQueriesRead)
{
    const std::string in = write("board.drl", "M48\nMETRIC\nT1C0.300\nT2C1.000\n%\nG90\nG05\nT1\nX100.33Y-50.8\n"
                                              "X102.87Y-50.8\nT2\nX110.49Y-60.96\nT0\nM30\n");
    const std::string out = dir_.file("hits.txt");
    ASSERT_EQ(replay("nc_import_drill_pl@ 3,0,\"" + in + "\"\nsetunit@ 1\nset_nc_table@ 1\nset_nc_toolref@ 1\n"
                     "set_nc_drillhitnum@ 2\nOPEN \"" + out + "\" FOR OUTPUT AS #1\nPRINT #1, dbq_drillhitcount!; \" \"; "
                     "dbq_drillhitvalid!; \" \"; dbq_drillhitx!; \" \"; dbq_drillhitlayer!\nset_nc_toolref@ 2\n"
                     "set_nc_drillhitnum@ 1\nPRINT #1, dbq_drillhitcount!; \" \"; dbq_drillhitx!\nCLOSE #1\n"),
              0)
        << Test_ReadFile(dir_.file("stdout.txt"));
    EXPECT_EQ(Test_ReadFile(out), "2 1 102.870000 3\n1 110.490000\n");
}

size_t countOf(const std::string& text, const std::string& word)
{
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

// KiCad writes an unplated oval hole into its NPTH drill file as a routed slot (G00, M15, G01,
// M16) of a tool that drills nothing else. drill_out@ writes it (the file had come out empty, the
// slot lost, exit 0), the written file reads back to the same file, and the design saved, opened
// and saved again is the same and still writes the slot. The board is KiCad's demo StickHub,
// whose NPTH file holds such a slot alone.
TEST_F(NcFilesMacro, KiCadNpthRoutedSlotIsWrittenByTheDrillExport)
{
    const char* demo = "/usr/share/kicad/demos/stickhub/StickHub.kicad_pcb";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(demo, ec) || !std::filesystem::is_regular_file("/usr/bin/python3", ec))
        GTEST_SKIP() << "KiCad's demos or /usr/bin/python3 are not installed";
    const std::string out = dir_.file("kicad"), job = Test_SourcePath("/tools/kicad-job.py");
    const char* argv[] = {"/usr/bin/python3", job.c_str(), demo, out.c_str(), nullptr};
    if (Os_RunProgram(argv, dir_.path().c_str(), dir_.file("kicad.txt").c_str()) != 0)
        GTEST_SKIP() << "KiCad's pcbnew module could not write the job: " << Test_ReadFile(dir_.file("kicad.txt"));
    const std::string in = out + "/StickHub-NPTH.drl";
    const std::string kicadText = Test_ReadFile(in);
    ASSERT_EQ(countOf(kicadText, "\nM15\n"), 1u) << kicadText;
    const std::string first = dir_.file("first.drl"), back = dir_.file("back.drl"), again = dir_.file("again.drl");
    // The first opening drops the new design's empty layer: the second save is the one to keep.
    const std::string a = dir_.file("a.cam"), b = dir_.file("b.cam"), c = dir_.file("c.cam");
    ASSERT_EQ(replay("nc_import_drill_pl@ 3,0,\"" + in + "\"\ndrill_out@ 3,\"" + first + "\"\nsetsaveasfile@ \"" + a +
                     "\"\nsetopenfile@ \"" + a + "\"\nsetsaveasfile@ \"" + b + "\"\nsetopenfile@ \"" + b + "\"\nsetsaveasfile@ \"" + c +
                     "\"\ndrill_out@ 3,\"" + again + "\"\n"),
              0)
        << Test_ReadFile(dir_.file("stdout.txt"));
    const std::string text = Test_ReadFile(first);
    EXPECT_EQ(countOf(text, "\nM15\n"), 1u) << text;
    EXPECT_NE(text.find("\nT01\nG00X058563Y-043012\nM15\nG01X059547\nM16\n"), std::string::npos)
        << "148.75 mm to 151.25 mm at -109.25 mm, in 2.4 inch\n" << text;
    EXPECT_EQ(Test_ReadFile(again), text) << "the reopened design writes the slot too";
    std::string savedA = Test_ReadFile(b), savedB = Test_ReadFile(c);
    for (std::string* saved : {&savedA, &savedB})
        if (const size_t at = saved->find("DATABASE "); at != std::string::npos)
            saved->erase(at, saved->find('\n', at) - at);
    const auto differ = std::mismatch(savedA.begin(), savedA.end(), savedB.begin(), savedB.end());
    EXPECT_TRUE(differ.first == savedA.end() && differ.second == savedB.end())
        << "saved again differs at: " << std::string(differ.first, std::min(differ.first + 80, savedA.end()));
    ASSERT_EQ(replay("nc_import_drill_pl@ 4,0,\"" + first + "\"\ndrill_out@ 4,\"" + back + "\"\n"), 0);
    EXPECT_EQ(Test_ReadFile(back), text);
}

// A rout that is no slot (an outline of a mill file) cannot go into a drill file: drill_out@
// writes the drill data, says what it left out and fails the macro, so that a batch run does not
// take the rout for written. The mill export writes it and succeeds.
TEST_F(NcFilesMacro, DrillExportThatLeavesOutARoutFailsTheMacro)
{
    const std::string in = write("board.rou", "M48\nINCH,TZ\nT1C0.0394\n%\nT1\nG00X1.0Y1.0\nM15\nG01X1.5Y1.0\n"
                                              "G01X1.5Y1.2\nG01X1.0Y1.2\nM16\nM30\n");
    const std::string drill = dir_.file("out.drl"), mill = dir_.file("out.rou"), saved = dir_.file("out.cam");
    // Layer 7 is no NC layer: its export fails and names nothing.
    EXPECT_EQ(replay("nc_import_mill@ 5,0,\"" + in + "\"\ndrill_out@ 5,\"" + drill + "\"\ndrill_out@ 7,\"" +
                     dir_.file("none.drl") + "\"\nsetsaveasfile@ \"" + saved + "\"\n"),
              1);
    const std::string log = Test_ReadFile(dir_.file("stdout.txt"));
    EXPECT_NE(log.find("1 rout paths of mill tools on layer board.rou"), std::string::npos) << log;
    EXPECT_EQ(Test_ReadFile(drill).find("M15"), std::string::npos) << Test_ReadFile(drill);
    const std::string design = Test_ReadFile(saved);
    EXPECT_NE(design.find(" " + drill + " "), std::string::npos) << "the written file names the layer's file";
    EXPECT_EQ(design.find("none.drl"), std::string::npos) << "a failed export names nothing";
    EXPECT_EQ(replay("nc_import_mill@ 5,0,\"" + in + "\"\nmill_out@ 5,\"" + mill + "\"\n"), 0)
        << Test_ReadFile(dir_.file("stdout.txt"));
    EXPECT_EQ(countOf(Test_ReadFile(mill), "\nM15\n"), 1u);
}

// New tools take the palette's colours by visibility: pure red, green and blue first (palette
// entries 0, 2 and 4 of the built-in palette, the lower entry first on a tie), then light grey
// (12), not the palette in index order. The colour is the saved tool's twelfth number.
TEST_F(NcFilesMacro, NewToolsTakeThePalettesMostVisibleColoursFirst)
{
    const std::string in = write("board.drl", "M48\nMETRIC\nT1C0.300\nT2C0.400\nT3C0.500\nT4C0.600\n%\nG90\nG05\n"
                                              "T1\nX1.0Y1.0\nT2\nX2.0Y1.0\nT3\nX3.0Y1.0\nT4\nX4.0Y1.0\nM30\n");
    const std::string saved = dir_.file("tools.cam");
    ASSERT_EQ(replay("nc_import_drill_pl@ 3,0,\"" + in + "\"\nsetsaveasfile@ \"" + saved + "\"\n"), 0)
        << Test_ReadFile(dir_.file("stdout.txt"));
    const std::string text = Test_ReadFile(saved);
    std::vector<int> colours;
    for (size_t at = text.find("\nNC_TOOL "); at != std::string::npos; at = text.find("\nNC_TOOL ", at + 1)) {
        std::istringstream words(text.substr(at + 9, text.find('\n', at + 1) - at - 9));
        int value = 0;
        for (int k = 0; k < 12 && words >> value; ++k) {
        }
        colours.push_back(value);
    }
    EXPECT_EQ(colours, (std::vector<int> {0, 2, 4, 12})) << text.substr(text.find("*NC_TOOL_TBLS"), 400);
}

} // namespace e2e_nc_files
