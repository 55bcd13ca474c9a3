// Run: the generated script line for line against goldens worked out by hand, the value forms
// by a table of option sets, hostile field values that must not add statements, and the flag
// file's word after a run, a refused run and a failed one.
#include <functional>
#include <sstream>
#include <vector>

#include "agents/agt_config.h"
#include "agents/agt_main_form.h"
#include "agents/agt_run.h"
#include "agt_fixture.h"
#include "support/test_paths.h"

namespace {

// Splits at CR LF and drops the separators. The last line needs its own CR LF and leaves no empty
// entry after it, so "RUN\r\n" gives one line; text after the last CR LF fails the test and is
// left out.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "a line without CR LF at " << at;
        // Leaving the loop matters: npos + 2 wraps round to 1, and the scan would start over
        // without end.
        if (end == std::string::npos)
            break;
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

class RunTest : public AgentTest {
protected:
    std::string scriptPath() const { return folder() + "currentrulora.scr"; }
    // The hand-made golden, its folder filled in and its lines ended in CR LF.
    std::vector<std::string> golden() const
    {
        std::string text = read(Test_DataPath("/agents/rulora_full.scr"));
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            // "$FOLDER/" is 8 characters, its slash included, because folder() brings its own.
            if (size_t at = line.find("$FOLDER/"); at != std::string::npos)
                line.replace(at, 8, folder());
            lines.push_back(line);
        }
        return lines;
    }
    std::vector<std::string> run()
    {
        Agt_CmdRun(s_);
        return linesOf(read(scriptPath()));
    }
    void startJob(AgtKind kind = AgtKind::Rulora)
    {
        std::string settings = AgtTest_FullSettings();
        if (kind == AgtKind::Pricora)
            settings.replace(settings.find("[Rulora INI]"), 12, "[Pricora INI]");
        startFull(kind);
        // The second start below reads the settings written here, whose header must name the
        // agent's kind.
        writeSettings(settings, kind);
        start(kind);
        // Set after the last start so that nothing loaded there replaces it. The folder and the
        // outer blanks are there to be stripped from the script's Agent$ line.
        s_.jobValues["Agent"] = "/home/kim/jobs/ board7.agt ";
    }
};

TEST_F(RunTest, FullJobWritesTheGoldenScriptAndFlagsRun)
{
    startJob();
    const std::vector<std::string> lines = run();
    EXPECT_EQ(lines, golden());
    EXPECT_EQ(read(Agt_FlagPath(s_)), "RUN\r\n");
    EXPECT_TRUE(s_.ended);
    EXPECT_EQ(s_.exitCode, 0);
    EXPECT_TRUE(d_.shown.empty());
}

TEST_F(RunTest, PricoraScriptIsRuloraLinesWithoutTheCheckBlock)
{
    startJob(AgtKind::Pricora);
    // The comma runs the command first and then reads its result; run() does not serve here
    // because it reads the Rulora script.
    const std::vector<std::string> lines = linesOf((Agt_CmdRun(s_), read(folder() + "currentpricora.scr")));
    std::vector<std::string> expected = golden();
    expected.erase(expected.begin() + 49, expected.end() - 2);
    expected[0] = "'Generated Script file for Pricora";
    expected[2] = "CheckAgent$ = \"quote\"";
    EXPECT_EQ(lines.size(), 51u);
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(read(Agt_FlagPath(s_)), "RUN\r\n");
}

struct ValueCase {
    const char* what;
    std::function<void(AgtSession&)> edit;
    int line; // 1-based
    const char* expected;
};

TEST_F(RunTest, ValuesAreWrittenByTheirVariablesType)
{
    // A thickness is written as typed, sign included, if the whole text is an optional sign,
    // digits and perhaps a point with digits after it; the other forms here become 0, so "62mil"
    // is not cut to 62. The options are written as their index plus one: Units 2 gives 3, and no
    // choice, -1, gives 0. Scan box sizes are matched as text, which is why ".25" gives 500 and
    // "0.25" falls back to 1.0.
    const ValueCase cases[] = {
        {"empty thickness", [](AgtSession& s) { Agt_SetMainText(s, "BoardThickness", ""); }, 41, "BrdThick# = 0"},
        {"thickness with unit", [](AgtSession& s) { Agt_SetMainText(s, "BoardThickness", "62mil"); }, 41, "BrdThick# = 0"},
        {"signed decimal", [](AgtSession& s) { Agt_SetMainText(s, "BoardThickness", "-1.5"); }, 41, "BrdThick# = -1.5"},
        {"point without digits", [](AgtSession& s) { Agt_SetMainText(s, "BoardThickness", "1."); }, 41, "BrdThick# = 0"},
        {"outer blank", [](AgtSession& s) { Agt_SetMainText(s, "BoardThickness", " 62"); }, 41, "BrdThick# = 0"},
        {"exponent", [](AgtSession& s) { Agt_SetMainText(s, "BoardThickness", "6e1"); }, 41, "BrdThick# = 0"},
        {"digits after the point", [](AgtSession& s) { Agt_SetMainText(s, "BoardThickness", "+0.062"); }, 41, "BrdThick# = +0.062"},
        {"empty customer", [](AgtSession& s) { Agt_SetMainText(s, "CustName", ""); }, 21, "CustName$ = \"\""},
        {"quoted customer", [](AgtSession& s) { Agt_SetMainText(s, "CustName", "Ac\"me\""); }, 21, "CustName$ = \"Acme\""},
        {"agent without folder", [](AgtSession& s) { s.jobValues["Agent"] = "  job one.agt "; }, 2, "Agent$ = \"job one.agt\""},
        {"agent with backslashes", [](AgtSession& s) { s.jobValues["Agent"] = "C:\\Jobs\\x.agt"; }, 2, "Agent$ = \"x.agt\""},
        {"mils", [](AgtSession& s) { Agt_ClickMainOption(s, "Units", 0); }, 14, "Unit% = 1"},
        {"mil word", [](AgtSession& s) { Agt_ClickMainOption(s, "Units", 0); }, 15, "Unit$ = \"MIL\""},
        {"millimetres", [](AgtSession& s) { Agt_ClickMainOption(s, "Units", 2); }, 14, "Unit% = 3"},
        {"mm word", [](AgtSession& s) { Agt_ClickMainOption(s, "Units", 2); }, 15, "Unit$ = \"MM\""},
        {"finest precision", [](AgtSession& s) { Agt_ClickMainOption(s, "Precision", 4); }, 16, "Pres% = 5"},
        {"no save choice", [](AgtSession& s) { s.main.options["SaveReport"] = -1; }, 40, "SaveOK% = 0"},
        {"scan 645", [](AgtSession& s) { s.checks.combos["ScanBoxSize"].text = "645"; }, 128, "CopAScan# = 25.4"},
        {"scan .25", [](AgtSession& s) { s.checks.combos["ScanBoxSize"].text = ".25"; }, 128, "CopAScan# = 500"},
        {"scan 2581", [](AgtSession& s) { s.checks.combos["ScanBoxSize"].text = "2581"; }, 128, "CopAScan# = 50.8"},
        {"scan 2 unknown", [](AgtSession& s) { s.checks.combos["ScanBoxSize"].text = "2"; }, 128, "CopAScan# = 1.0"},
        {"scan 0.25 is not .25", [](AgtSession& s) { s.checks.combos["ScanBoxSize"].text = "0.25"; }, 128, "CopAScan# = 1.0"},
        {"ties from the list", [](AgtSession& s) { s.checks.combos["StarvTies"].text = "3"; }, 74, "ThermMinClr% = 3"},
        {"check cleared", [](AgtSession& s) { Agt_SetMainCheck(s, "DRC2", 0); }, 87, "DRC% = 0"},
        {"negative thermal", [](AgtSession& s) { Agt_SetMainCheck(s, "NegTherm", 0); }, 125, "NegTherm% = 0"},
        {"filter text", [](AgtSession& s) { s.jobValues["DRCD2PAp"] = "D10,D11"; }, 115, "DRCD2PAp$ = \"D10,D11\""},
    };
    for (const ValueCase& c : cases) {
        // A run ends the session, so each case starts anew and no edit reaches the next one.
        startJob();
        c.edit(s_);
        const std::vector<std::string> lines = run();
        // The index below needs the full length. The fixed count also shows that none of these
        // values adds or drops a line.
        ASSERT_EQ(lines.size(), 146u) << c.what;
        EXPECT_EQ(lines[size_t(c.line - 1)], c.expected) << c.what;
    }
}

TEST_F(RunTest, EveryCheckClearStillWritesEveryGroupWithFlagsZero)
{
    startJob();
    for (const AgtCheckRow& row : Agt_CheckRows())
        Agt_SetMainCheck(s_, row.checkBox, 0);
    const std::vector<std::string> lines = run();
    ASSERT_EQ(lines.size(), 146u);
    // These are the 1-based lines of the check flags, such as 87 for DRC% and 125 for NegTherm%.
    // Comparing the last five characters covers them without spelling out the names.
    for (int at : {50, 57, 61, 66, 72, 77, 82, 87, 121, 125, 126, 131, 136})
        EXPECT_EQ(lines[size_t(at - 1)].substr(lines[size_t(at - 1)].size() - 5), "% = 0") << lines[size_t(at - 1)];
}

// A field's line break or quote once ended its literal and the next text ran as a statement.
TEST_F(RunTest, HostileFieldValuesCannotAddAStatement)
{
    startJob();
    // Quotes and control characters are dropped and the rest is kept: the three lines typed here
    // shrink to AcmeKILL *.*' and stay one literal, apostrophe included.
    Agt_SetMainText(s_, "CustName", "Acme\"\r\nKILL \"*.*\"\r\n'");
    Agt_SetMainText(s_, "OperName", "Kim\nEnd\x01\x1f");
    s_.jobValues["SilkAp"] = "D1\"\rSHELL \"rm\"";
    // This value comes from the configuration rather than the job and ends up in the !include
    // line, so it is held to the same rule.
    Agt_SetConfigText(s_, "ExecScriptFile", "/x/exec.scr\"\r\nKILL \"y\"");
    const std::vector<std::string> lines = run();
    ASSERT_EQ(lines.size(), 146u);
    EXPECT_EQ(lines[20], "CustName$ = \"AcmeKILL *.*'\"");
    EXPECT_EQ(lines[31], "CamOp$ = \"KimEnd\"");
    EXPECT_EQ(lines[78], "SilkAp$ = \"D1SHELL rm\"");
    EXPECT_EQ(lines[144], "!include \"/x/exec.scrKILL y\"");
    for (const std::string& line : lines) {
        // The cast keeps bytes from 0x80 up from comparing as negative where char is signed.
        for (char c : line)
            EXPECT_GE(static_cast<unsigned char>(c), 0x20u) << line;
    }
}

TEST_F(RunTest, WithoutAnAgentNameRunOnlySaysSo)
{
    startJob();
    Agt_SetMainText(s_, "AgentName", "");
    Agt_CmdRun(s_);
    ASSERT_EQ(d_.shown.size(), 1u);
    EXPECT_EQ(d_.shown[0], "No Agent File Selected.");
    EXPECT_FALSE(s_.ended);
    EXPECT_FALSE(Path_Exists(scriptPath().c_str()));
    // The start has already written EXIT, and a refused run leaves it there.
    EXPECT_EQ(read(Agt_FlagPath(s_)), "EXIT\r\n");
}

TEST_F(RunTest, ScriptThatCannotBeWrittenIsReportedAndTheFlagStaysExit)
{
    startJob();
    const std::string path = folder() + "missing/currentrulora.scr";
    Agt_SetConfigText(s_, "GeneratedScriptFile", path);
    Agt_CmdRun(s_);
    ASSERT_EQ(d_.shown.size(), 1u);
    // rfind with position 0 tests for a prefix, so whatever follows the path in the message is
    // left open.
    EXPECT_EQ(d_.shown[0].rfind("Cannot write the generated script " + path, 0), 0u) << d_.shown[0];
    EXPECT_TRUE(s_.ended);
    EXPECT_EQ(s_.exitCode, 1);
    EXPECT_EQ(read(Agt_FlagPath(s_)), "EXIT\r\n");
}

TEST_F(RunTest, NextStartResetsTheFlagAndRunOverwritesTheScript)
{
    startJob();
    run();
    start();
    EXPECT_EQ(read(Agt_FlagPath(s_)), "EXIT\r\n");
    Agt_SetMainText(s_, "CustName", "Other");
    const std::vector<std::string> lines = run();
    // Still 146 lines: the second script replaces the first instead of following it, which would
    // give 292.
    ASSERT_EQ(lines.size(), 146u);
    EXPECT_EQ(lines[20], "CustName$ = \"Other\"");
}

} // namespace
