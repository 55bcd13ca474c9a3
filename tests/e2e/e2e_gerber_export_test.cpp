// The Gerber export as a recorded macro replays it: the headless workstation imports a file and
// exports the layer through the export statement. Replaying the macro writes the same file, and
// the exported file, imported and exported again, comes out the same.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/os/os_path.h"
#include "platform/os/os_process.h"
#include "support/settings_base.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "support/text_file.h"

namespace e2e_gerber_export {

class GerberExportMacro : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(Path_MakeDirectory(base_.c_str()), 1); }

    // Runs a macro in a fresh headless workstation: RS-274-X in inches with six decimals, the file
    // imported onto layer 0, then the statements given; its output and errors in stdout.txt.
    int replay(const std::string& source, const std::string& statements)
    {
        const std::string macro = dir_.file("export.mac");
        FILE* f = std::fopen(macro.c_str(), "wb");
        if (!f)
            return -1;
        std::fprintf(f, "setup_fmtype@ 0,1\nsetup_fmtunit@ 0,0\nsetup_fmtdigits@ 0,2,6\n"
                        "importgbrfile@ 0,0,0,\"%s\"\n%s",
                     source.c_str(), statements.c_str());
        std::fclose(f);
        const std::string program = Test_BinPath("/trazel32");
        // Standard error goes with the output into stdout.txt.
        const char* argv[] = {"sh", "-c", "exec \"$0\" \"$@\" 2>&1", program.c_str(), "-headless", "-M", macro.c_str(), nullptr};
        return Os_RunProgram(argv, dir_.path().c_str(), dir_.file("stdout.txt").c_str());
    }
    std::string exportStatement(const std::string& out, int layer = 0, int composite = -1)
    {
        return "exportPCBgbrfile@ " + std::to_string(layer) + "," + std::to_string(composite) + ",\"" + out + "\"\n";
    }

    TempDir dir_;
    std::string base_ = dir_.file("base");
    ScopedSettingsBase settings_ {base_};
};

TEST_F(GerberExportMacro, ReplayWritesTheSameFileAndTheFileExportsBackTheSame)
{
    const std::string fixture = Test_DataPath("/gerber/export/every_kind.gbr");
    const std::string first = dir_.file("first.gbr"), again = dir_.file("again.gbr"), back = dir_.file("back.gbr");
    ASSERT_EQ(replay(fixture, exportStatement(first)), 0) << Test_ReadFile(dir_.file("stdout.txt"));
    ASSERT_EQ(replay(fixture, exportStatement(again)), 0);
    const std::string text = Test_ReadFile(first);
    ASSERT_NE(text.find("M02*"), std::string::npos) << text;
    ASSERT_NE(text.find("%ADD"), std::string::npos) << text;
    ASSERT_NE(text.find("D03*"), std::string::npos) << text;
    EXPECT_EQ(Test_DropLines(Test_ReadFile(again), "G04"), Test_DropLines(text, "G04"));
    ASSERT_EQ(replay(first, exportStatement(back)), 0);
    EXPECT_EQ(Test_DropLines(Test_ReadFile(back), "G04"), Test_DropLines(text, "G04"));
}

// The step-and-repeat switch is a statement too: replayed off, the grid is written copy by copy.
TEST_F(GerberExportMacro, StepRepeatStatementReplaysIntoTheFile)
{
    const std::string fixture = Test_DataPath("/gerber/export/every_kind.gbr");
    const std::string grid = dir_.file("grid.gbr"), copies = dir_.file("copies.gbr");
    ASSERT_EQ(replay(fixture, "set_plotsteprepeat@ 1\n" + exportStatement(grid)), 0);
    ASSERT_EQ(replay(fixture, "set_plotsteprepeat@ 0\n" + exportStatement(copies)), 0);
    EXPECT_NE(Test_ReadFile(grid).find("%SRX2Y3"), std::string::npos) << Test_ReadFile(grid);
    EXPECT_EQ(Test_ReadFile(copies).find("%SR"), std::string::npos) << Test_ReadFile(copies);
}

// A statement naming a layer that does not exist writes nothing and the replay goes on.
TEST_F(GerberExportMacro, MissingLayerWritesNothing)
{
    const std::string out = dir_.file("none.gbr");
    replay(Test_DataPath("/gerber/export/every_kind.gbr"), exportStatement(out, 42));
    EXPECT_FALSE(std::ifstream(out).good());
}

// The statement writes where it says, also over a file the design was imported from (a macro names
// its target on purpose), by putting a complete new file in its place: a second name of the old
// file keeps the old bytes. A target that cannot be written is reported with its path on standard
// error, the statements after it still run, and the run ends with exit code 1.
TEST_F(GerberExportMacro, StatementReplacesItsTargetWholeAndReportsATargetItCannotWrite)
{
    const std::string fixture = Test_DataPath("/gerber/export/every_kind.gbr");
    const std::string input = dir_.file("input.gbr"), kept = dir_.file("kept.gbr"), after = dir_.file("after.gbr");
    ASSERT_EQ(Path_CopyFile(fixture.c_str(), input.c_str()), 1);
    ASSERT_EQ(link(input.c_str(), kept.c_str()), 0);
    const std::string missing = dir_.file("no such folder/out.gbr");
    ASSERT_EQ(replay(input, exportStatement(input) + exportStatement(missing) + exportStatement(after)), 1);
    EXPECT_EQ(Test_ReadFile(kept), Test_ReadFile(fixture)) << "the old file was written over in place";
    EXPECT_NE(Test_ReadFile(input), Test_ReadFile(fixture)) << "the statement did not write its target";
    EXPECT_NE(Test_ReadFile(input).find("M02*"), std::string::npos);
    const std::string out = Test_ReadFile(dir_.file("stdout.txt"));
    EXPECT_NE(out.find("[ERROR] The photoplot file " + missing + " could not be written"), std::string::npos) << out;
    EXPECT_FALSE(std::ifstream(missing).good());
    EXPECT_NE(Test_ReadFile(after).find("M02*"), std::string::npos) << "the statement after the failure did not run";
}

} // namespace e2e_gerber_export
