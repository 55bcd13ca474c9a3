#include <string>
#include <vector>

#include "shell/app_cmdline.h"
#include "app_test_support.h"
#include "support/test_paths.h"

namespace {

const std::string kLong260(260, 'd');
const std::string kLong261(261, 'd');
const std::string kMacro261 = "-M" + std::string(261, 'm');

struct CommandLineRow {
    const char* mode; // "ParseCommandLineWithSpaces"
    std::vector<std::string> args;
    std::string design;
    std::string macro;
    size_t refused;
};

class CommandLineTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Pref_InitStartup(kTestProgram);
    }

    static std::vector<const char*> argvOf(const std::vector<std::string>& args)
    {
        std::vector<const char*> argv {"trazel32"};
        for (const std::string& arg : args)
            argv.push_back(arg.c_str());
        return argv;
    }

    static AppCommandLine parse(const std::vector<std::string>& args)
    {
        std::vector<const char*> argv = argvOf(args);
        return App_ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    }
};

// Each row starts from an empty command line. Quoted mode takes each argv element whole; plain
// mode splits the elements at blanks. Faults caught: a path with blanks cut in quoted mode, an
// ".exe" taken as the design, an absolute path taken as a switch, an over-long path cut and opened.
TEST_F(CommandLineTest, ArgumentsNameTheDesignAndTheMacroByMode)
{
    const CommandLineRow rows[] = {
        {"Yes", {"my board.cam"}, "my board.cam", "", 0},
        {"NO", {"my board.cam"}, "board.cam", "", 0},
        {"no", {"\"my board.cam\""}, "board.cam\"", "", 0},
        {"Yes", {"tool.exe"}, "", "", 0},
        {"Yes", {"a.cam", "TOOL.EXE"}, "a.cam", "", 0},
        {"NO", {"tool.exe"}, "tool.exe", "", 0},
        {"Yes", {"a.cam", "b.cam"}, "b.cam", "", 0},
        {"Yes", {"-Mplay.mac", "a.cam"}, "a.cam", "play.mac", 0},
        {"Yes", {"a.cam", "-mfirst.mac", "-Msecond.mac"}, "a.cam", "second.mac", 0},
        {"Yes", {"-M", "play.mac", "a.cam"}, "a.cam", "play.mac", 0},
        {"Yes", {"-Mmy macro.mac"}, "", "my macro.mac", 0},
        {"NO", {"-Mplay.mac a.cam"}, "a.cam", "play.mac", 0},
        {"Yes", {"-headless", "a.cam", "-x"}, "a.cam", "", 0},
        {"Yes", {"/home/pcb/a.cam"}, "/home/pcb/a.cam", "", 0},
        {"Yes", {kLong260}, kLong260, "", 0},
        {"Yes", {"a.cam", kLong261}, "a.cam", "", 1},
        {"NO", {kLong261}, "", "", 1},
        {"Yes", {kMacro261, "a.cam"}, "a.cam", "", 1},
        {"Yes", {"-render", "out.png", "-dpi", "300", "-window", "-1,-1,2,2", "a.cam"}, "a.cam", "", 0},
        {"Yes", {"-layers", "1,2", "-mm", "-dark", "a.cam", "-render", "b.cam"}, "a.cam", "", 0},
    };
    for (const CommandLineRow& row : rows) {
        Pref_WriteString("Preferences", "ParseCommandLineWithSpaces", row.mode);
        AppCommandLine line = parse(row.args);
        std::string label = std::string(row.mode) + ": " + (row.args.empty() ? "" : row.args[0].substr(0, 20));
        EXPECT_EQ(line.design, row.design) << label;
        EXPECT_EQ(line.macro, row.macro) << label;
        EXPECT_EQ(line.refused.size(), row.refused) << label;
    }
}

// With no arguments at all quoted mode leaves the files as they were; plain mode clears them.
TEST_F(CommandLineTest, NoArgumentsKeepTheFilesOnlyInQuotedMode)
{
    AppCommandLine line = parse({"a.cam", "-Mplay.mac"});
    std::vector<const char*> none = argvOf({});
    App_ParseCommandLineQuoted(static_cast<int>(none.size()), none.data(), &line);
    EXPECT_EQ(line.design, "a.cam");
    EXPECT_EQ(line.macro, "play.mac");
    App_ParseCommandLinePlain(static_cast<int>(none.size()), none.data(), &line);
    EXPECT_EQ(line.design, "");
    EXPECT_EQ(line.macro, "");
}

// The picture's switches belong to the parsed command line: a second parse starts without the
// first one's request, and a fault of the first does not carry over.
TEST_F(CommandLineTest, RenderSwitchesBelongToTheirOwnCommandLine)
{
    AppCommandLine first = parse({"-render", "a.png", "-dpi", "x", "a.cam"});
    AppCommandLine second = parse({"b.cam"});
    EXPECT_TRUE(first.render.requested);
    EXPECT_EQ(first.render.faultSwitch, "-dpi");
    EXPECT_FALSE(second.render.requested);
    EXPECT_EQ(second.render.faultSwitch, "");
}

struct SwitchRow {
    const char* mode;
    std::vector<std::string> args;
    std::string design;
    bool help;
    bool version;
    std::vector<std::string> unknown;
};

// The switches the program knows, and the ones it refuses. Faults caught: a Qt option's value taken
// as the design, an unknown switch passed over in silence, --help lost inside one argument of
// plain mode, "-headless" known only in lower case although the window layer takes any case.
TEST_F(CommandLineTest, KnownSwitchesAreTakenAndOthersAreUnknown)
{
    const SwitchRow rows[] = {
        {"Yes", {"--help"}, "", true, false, {}},
        {"Yes", {"--version", "a.cam"}, "a.cam", false, true, {}},
        {"Yes", {"-HEADLESS", "a.cam", "-Mx.mac", "-dpi", "300"}, "a.cam", false, false, {}},
        {"Yes", {"-headless", "a.cam", "-x"}, "a.cam", false, false, {"-x"}},
        {"Yes", {"--headless", "-"}, "", false, false, {"--headless", "-"}},
        {"Yes", {"a.cam", "-platform", "offscreen"}, "a.cam", false, false, {}},
        {"Yes", {"--style", "fusion", "-style=fusion", "-reverse", "b.cam"}, "b.cam", false, false, {}},
        {"Yes", {"-headless --help"}, "", false, false, {"-headless --help"}},
        {"NO", {"-headless --help"}, "", true, false, {}},
        {"Yes", {"--help", "--frob", "-frob"}, "", true, false, {"--frob", "-frob"}},
    };
    for (const SwitchRow& row : rows) {
        Pref_WriteString("Preferences", "ParseCommandLineWithSpaces", row.mode);
        AppCommandLine line = parse(row.args);
        std::string label = std::string(row.mode) + ": " + row.args[0];
        EXPECT_EQ(line.design, row.design) << label;
        EXPECT_EQ(line.help, row.help) << label;
        EXPECT_EQ(line.version, row.version) << label;
        EXPECT_EQ(line.unknown, row.unknown) << label;
        EXPECT_EQ(App_CommandLineAnswersItself(line), row.help || row.version || !row.unknown.empty()) << label;
    }
}

// Every option of Qt's is passed over with its value, when it takes one; the design stays.
TEST_F(CommandLineTest, QtOptionsArePassedOverWithTheirValues)
{
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger",
                             "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "display", "geometry",
                             "style", "stylesheet"}) {
        AppCommandLine line = parse({"a.cam", std::string("-") + name, "value"});
        EXPECT_EQ(line.design, "a.cam") << name;
        EXPECT_TRUE(line.unknown.empty()) << name;
    }
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb"}) {
        AppCommandLine line = parse({std::string("--") + name, "a.cam"});
        EXPECT_EQ(line.design, "a.cam") << name;
        EXPECT_TRUE(line.unknown.empty()) << name;
    }
}

// An unknown switch wins over --help: refused on standard error with exit code 2; the usage and
// the version go to standard output with exit code 0.
TEST_F(CommandLineTest, AnswersRefuseUnknownSwitchesAndPrintUsageAndVersion)
{
    ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(App_AnswerCommandLine(parse({"--help", "-frob"})), 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "trazel32: -frob is not an option of trazel32 (trazel32 --help lists them).\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(App_AnswerCommandLine(parse({"--version", "--help"})), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("Usage: trazel32 ", 0), 0u) << out;
    EXPECT_NE(out.find("\nExit codes: 0 done; 1 "), std::string::npos) << out;
    EXPECT_NE(out.find("\nTrazel 7.5 (build 195)\n"), std::string::npos) << out;
}

std::vector<std::string> g_boxes;

// A refused path is reported as a warning that names the limit and the path, once.
TEST_F(CommandLineTest, OverLongPathIsReportedOnce)
{
    ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
    g_boxes.clear();
    Ui_SetMessageBoxBackend([](UiWindow*, const char* text, const char* caption, uint32_t) {
        g_boxes.push_back(std::string(caption) + ": " + text);
        return kIdOk;
    });
    AppCommandLine line = parse({kLong261});
    App_ReportCommandLineRefusals(&line);
    App_ReportCommandLineRefusals(&line);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].rfind("WARNING: ", 0), 0u) << g_boxes[0];
    EXPECT_NE(g_boxes[0].find("260"), std::string::npos) << g_boxes[0];
    EXPECT_NE(g_boxes[0].find(kLong261), std::string::npos) << g_boxes[0];
    EXPECT_EQ(line.design, "");
}

} // namespace
