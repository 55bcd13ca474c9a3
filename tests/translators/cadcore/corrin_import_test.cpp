// The Norrel-Corrin import through Tessel: the converter is started with its arguments unchanged,
// writes into a private scratch file (never beside the input), and only an exit code of 0 with a
// file that is not empty replaces the design; every other outcome names why and leaves the
// design as it was. A stub converter (a shell script) plays each outcome; the real one converts
// the Corrin designs of the test data.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "designfile/dsn_file.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/workspace.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_window.h"
#include "support/design_dump.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "support/text_file.h"
#include "translators/cad_test_setup.h"
#include "translators/cadcore/cad_data.h"
#include "translators/cadcore/corrin_import.h"

namespace {

std::vector<std::string> namesGiven;
void recordName(Workspace*, const char* name) { namesGiven.emplace_back(name); }

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

class CorrinImport : public testing::Test {
protected:
    void SetUp() override
    {
        CadTest_SetUp(&f_);
        if (HasFatalFailure())
            return;
        Dsn_RegisterServices();
        Trx_RegisterApertureWriters();
        Trx_Services().refreshAfterImport = [](Workspace*) {};
        Trx_Services().nameDesign = recordName;
        namesGiven.clear();
        UiResponder_Clear();
        // The design the stub hands back, as this program reads it; then a different one is open.
        ASSERT_EQ(Dsn_SaveFile(f_.w, converted().c_str()), 1);
        ASSERT_EQ(Dsn_OpenFile(f_.w, converted().c_str()), 1);
        convertedDump_ = Dump_Design(f_.w);
        openingBoxes_ = UiResponder_Boxes(); // the fixture's D-codes without apertures
        UiResponder_Clear();
        Ws_ClearDesign(f_.w);
        Str_CopyN(f_.w->fileNames[kEditorCam], "/boards/previous.cam", kWsPathSize);
        App_ClearAllModified(f_.w);
        openDump_ = Dump_Design(f_.w);
        ASSERT_NE(openDump_, convertedDump_);
        std::ofstream(input()) << "(VORLAX)\n";
    }
    void TearDown() override
    {
        UiResponder_Clear();
        Trx_Services().resetAll();
        Ui_Shutdown();
        Gdi_Shutdown();
        Fixture_Destroy(&f_);
        Msg_CloseCatalog();
    }

    std::string converted() const { return dir_.file("converted.pcb"); }
    std::string input() const { return dir_.file("board.paf"); }
    std::string argsFile() const { return dir_.file("args.txt"); }
    // A stub converter: records its arguments one a line, then runs the body ($4 is the output).
    std::string stub(const std::string& body) const
    {
        const std::string path = dir_.file("stub-tessel");
        std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << argsFile() << "'\n" << body << "\n";
        chmod(path.c_str(), 0755);
        return path;
    }
    std::string copyConverted() const { return "cat '" + converted() + "' > \"$4\""; }
    std::string box(int number, const std::string& argument) const
    {
        char text[kMsgBufferSize];
        Str_FormatChecked(text, sizeof text, Msg_GetText(739, number), argument.c_str());
        return "[" + std::string(Msg_GetText(739, 1)) + "] " + text;
    }
    bool designUnchanged()
    {
        return Dump_Design(f_.w) == openDump_ && std::string(f_.w->fileNames[kEditorCam]) == "/boards/previous.cam" &&
               !App_IsModified(f_.w, kEditorCam);
    }

    TempDir dir_;
    FixtureDesign f_;
    std::string convertedDump_, openDump_;
    std::vector<std::string> openingBoxes_;
};

TEST_F(CorrinImport, GoodConversionBecomesTheUnnamedModifiedDesign)
{
    const std::string program = stub(copyConverted());
    EXPECT_EQ(Corrin_ImportWith(f_.w, input().c_str(), program.c_str()), 1);
    EXPECT_EQ(UiResponder_Boxes(), openingBoxes_) << "more than opening the file says";
    EXPECT_EQ(Dump_Diff(convertedDump_, Dump_Design(f_.w)), "");
    EXPECT_STREQ(f_.w->fileNames[kEditorCam], "") << "a save would overwrite the previous design's file";
    EXPECT_TRUE(App_IsModified(f_.w, kEditorCam));
    EXPECT_EQ(namesGiven, std::vector<std::string> {""}) << "the title shows an unnamed design";
}

struct OutcomeRow {
    const char* fault;
    const char* body;  // after the stub recorded its arguments; "@" stands for the good copy
    int message;       // 2 names the input, 3 the program
};

// Each is a failed conversion whose output must not be loaded.
constexpr OutcomeRow kFailures[] = {
    {"a partial output of a failed run was loaded", "@\nexit 3", 2},
    {"an empty output was taken for a design", "exit 0", 2},
    {"Tessel's own failure was not reported", "echo 'stub: no design' >&2\nexit 1", 2},
    {"a converter killed by a signal counted as done", "@\nkill -9 $$", 2},
    {"a run that left no file was not told apart", "rm -f \"$4\"\nexit 0", 3},
};

TEST_F(CorrinImport, FailedConversionNamesWhyAndKeepsTheDesign)
{
    for (const OutcomeRow& row : kFailures) {
        SCOPED_TRACE(row.fault);
        UiResponder_Clear();
        std::string body = row.body;
        if (body[0] == '@')
            body.replace(0, 1, copyConverted());
        const std::string program = stub(body);
        EXPECT_EQ(Corrin_ImportWith(f_.w, input().c_str(), program.c_str()), 0);
        EXPECT_EQ(UiResponder_Boxes(), std::vector<std::string> {box(row.message, row.message == 2 ? input() : program)});
        EXPECT_TRUE(designUnchanged());
    }
}

TEST_F(CorrinImport, ConvertedFileTheReaderRefusesKeepsTheDesign)
{
    const std::string program = stub("echo 'not a design' > \"$4\"");
    EXPECT_EQ(Corrin_ImportWith(f_.w, input().c_str(), program.c_str()), 0);
    EXPECT_EQ(UiResponder_Boxes(), std::vector<std::string> {"[WARNING] " + std::string(Dsn_HeaderErrorText(1))})
        << "the reader says why";
    EXPECT_TRUE(designUnchanged());
}

// The reader's message names the Corrin design the file was converted from (the scratch file is
// gone by the time the user reads it) and the line.
TEST_F(CorrinImport, ReaderMessageNamesTheCorrinDesign)
{
    const std::string program = stub("sed -n '1,12p' '" + converted() + "' > \"$4\"\nprintf '*GRAPHIC\\nLAYER x\\n' >> \"$4\"");
    EXPECT_EQ(Corrin_ImportWith(f_.w, input().c_str(), program.c_str()), 0);
    char name[kMsgBufferSize];
    Str_FormatChecked(name, sizeof name, Msg_GetText(739, 6), input().c_str());
    const std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(name), std::string::npos) << boxes[0];
    EXPECT_TRUE(designUnchanged());
}

TEST_F(CorrinImport, MissingProgramNamesItsPath)
{
    const std::string program = dir_.file("no such tessel");
    EXPECT_EQ(Corrin_ImportWith(f_.w, input().c_str(), program.c_str()), 0);
    EXPECT_EQ(UiResponder_Boxes(), std::vector<std::string> {box(3, program)});
    EXPECT_TRUE(designUnchanged());
}

TEST_F(CorrinImport, UnreadableInputIsRefusedBeforeTesselRuns)
{
    const std::string program = stub(copyConverted());
    for (const std::string& path : {dir_.file("missing.paf"), std::string(), dir_.path()}) {
        SCOPED_TRACE(path);
        UiResponder_Clear();
        EXPECT_EQ(Corrin_ImportWith(f_.w, path.c_str(), program.c_str()), 0);
        EXPECT_EQ(UiResponder_Boxes(), std::vector<std::string> {box(4, path)});
        EXPECT_FALSE(Path_Exists(argsFile().c_str())) << "the converter ran";
        EXPECT_TRUE(designUnchanged());
    }
}

// The old import wrote a fixed "Tessel.pcb" beside the input (deleting one that was there) and
// handed the paths over on a command line.
TEST_F(CorrinImport, PathsReachTesselUnchangedAndTheOutputIsPrivate)
{
    const std::string folder = dir_.file("my boards 'v2' \"final\" $HOME; `x` \\ & done");
    ASSERT_TRUE(Path_MakeDirectory(folder.c_str()));
    const std::string path = folder + "/it's \"a\" board.paf";
    std::ofstream(path) << "(VORLAX)\n";
    const std::string users = folder + "/Tessel.pcb";
    std::ofstream(users) << "the user's own file\n";
    const std::string program = stub(copyConverted() + "\nls -ld \"$(dirname \"$4\")\" >> '" + argsFile() + "'");
    EXPECT_EQ(Corrin_ImportWith(f_.w, path.c_str(), program.c_str()), 1);
    const std::vector<std::string> args = linesOf(Test_ReadFile(argsFile()));
    ASSERT_EQ(args.size(), 5u);
    EXPECT_EQ(args[0], "-r");
    EXPECT_EQ(args[1], path);
    EXPECT_EQ(args[2], "-w");
    const std::string output = args[3];
    EXPECT_EQ(output.rfind(folder, 0), std::string::npos) << "the output lies beside the input: " << output;
    EXPECT_EQ(args[4].rfind("drwx------", 0), 0u) << "the output's folder is not private: " << args[4];
    EXPECT_FALSE(Path_Exists(output.c_str())) << "the scratch file was left behind";
    char scratch[kPathMax];
    Path_GetDirectory(output.c_str(), scratch, sizeof scratch);
    EXPECT_FALSE(Path_Exists(scratch)) << "the scratch folder was left behind";
    EXPECT_EQ(Test_ReadFile(users), "the user's own file\n");
}

// A design is read into the CAM editor only: when that editor cannot be entered, the converted
// design is not read into the one open.
TEST_F(CorrinImport, OutsideTheCamEditorTheConvertedDesignIsRefused)
{
    Cmd_ResetHandlers(); // nothing enters the CAM editor
    f_.w->editorMode = kEditorNc;
    const std::string program = stub(copyConverted());
    EXPECT_EQ(Corrin_ImportWith(f_.w, input().c_str(), program.c_str()), 0);
    f_.w->editorMode = kEditorCam;
    const std::vector<std::string> boxes = UiResponder_Boxes(); // the dispatcher's, then ours
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), box(7, input()));
    EXPECT_TRUE(designUnchanged());
}

TEST_F(CorrinImport, TesselIsLookedForBesideTheProgram)
{
    EXPECT_EQ(Corrin_TesselProgram(), Test_BinPath("/tessel"));
}

// The real converter of the build, through the CAD Data statement: a Corrin design it reads
// becomes the open design; one it cannot read leaves the design as it was.
TEST_F(CorrinImport, RealTesselThroughTheCadDataStatement)
{
    ASSERT_TRUE(Path_Exists(Corrin_TesselProgram().c_str())) << "tessel is built beside the tests";
    Cmd_ResetHandlers();
    ASSERT_EQ(Cad_RegisterOps(), 4);
    Trx_Services().showPrompt = [](Workspace*, const char*) {};
    const std::string unreadable = Test_DataPath("/tessel/board.vlx");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Cmd_RunOp(f_.w, 10297, kCadFormatCorrin, 1, 0, 0, 0, unreadable.c_str()), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(UiResponder_Boxes(), std::vector<std::string> {box(2, unreadable)});
    EXPECT_TRUE(designUnchanged());

    UiResponder_Clear();
    const std::string good = Test_DataPath("/tessel/minimal.vlx");
    EXPECT_EQ(Cmd_RunOp(f_.w, 10297, kCadFormatCorrin, 1, 0, 0, 0, good.c_str()), 1);
    EXPECT_TRUE(UiResponder_Boxes().empty()) << UiResponder_Boxes()[0];
    EXPECT_STREQ(f_.w->fileNames[kEditorCam], "");
    EXPECT_TRUE(App_IsModified(f_.w, kEditorCam));
    Cmd_ResetHandlers();
}

} // namespace
