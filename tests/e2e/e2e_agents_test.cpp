// The built agents as programs: started headless they reset their flag file, take the shipped
// settings on a first start and leave; a Trazel script starts one and gets its exit code; a
// settings file an earlier writer left with empty entries no longer stops them.
#include <stdlib.h>
#include <sys/stat.h>

#include "e2e/e2e_program_session.h"

namespace {

class AgentsProgram : public ProgramSessionTest {
protected:
    std::string agents() const { return base_ + "/agents/"; }
    // The agent's exit code; what it said goes to agent.txt.
    int runAgent(const char* name)
    {
        const std::string program = Test_BinPath(std::string("/") + name);
        const char* argv[] = {program.c_str(), "-headless", "--ignored", nullptr};
        OsStartOptions options;
        options.workDir = dir_.path().c_str();
        const std::string output = dir_.file("agent.txt");
        options.stdoutPath = output.c_str();
        options.errorsToo = true;
        return Os_RunProgramWith(argv, options);
    }
    void write(const std::string& path, const std::string& text)
    {
        ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), text.data(), text.size())) << path;
    }
    // The user's exec script: the board imported, the track clearance DRC over the window when the
    // job chose DRC, then the report: the job's values named and the count of violations.
    void writeExec(const std::string& gerber, const std::string& window, const std::string& errors,
                   const std::string& report, const std::string& values)
    {
        Path_MakeDirectories(agents().c_str());
        write(agents() + "exectVB1.scr",
              "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" + gerber + "\"\nsetunit@ 0\n"
              "IF DRC% = 1 THEN\n"
              "drc_seterrorfile@ \"" + errors + "\"\nutil_drc@\naxy@ " + window + "\n"
              "drc_Add_PassName@ \"All\"\ndrc_Add_Drc_Lyr_To_Pass@ 0,0,0,0\n"
              "drc_Set_Trk2Trk_Test@ 0,DRCT2T%\ndrc_Set_Trk2Trk_Val@ 0,DRCTrk2Trk#\n"
              "drc_NetlistExtract@\ndrc_Run_Pass@ 0\nend@\n"
              "END IF\n"
              "OPEN \"" + report + "\" FOR OUTPUT AS #1\nPRINT #1, " + values + "\n"
              "PRINT #1, number_drc_errors!\nCLOSE #1\n");
    }
};

TEST_F(AgentsProgram, FirstStartTakesTheShippedSettingsAndLeavesTheFlagAtExit)
{
    for (const char* name : {"rulora", "pricora"}) {
        const std::string ini = std::string(name[0] == 'r' ? "Rulora" : "Pricora") + ".ini";
        EXPECT_EQ(runAgent(name), 0) << readFile(dir_.file("agent.txt"));
        EXPECT_EQ(readFile(agents() + "FlagFile.txt"), "EXIT\r\n");
        EXPECT_EQ(readFile(agents() + ini), readFile(Test_BinPath("/" + ini)));
        EXPECT_EQ(readFile(dir_.file("agent.txt")), "");
    }
}

TEST_F(AgentsProgram, FlagLeftAtRunSaysExitOnceTheAgentStarted)
{
    ASSERT_EQ(runAgent("rulora"), 0);
    write(agents() + "FlagFile.txt", "RUN\r\n");
    EXPECT_EQ(runAgent("rulora"), 0);
    EXPECT_EQ(readFile(agents() + "FlagFile.txt"), "EXIT\r\n");
}

// An empty check entry used to end the agent at every start, before its form showed.
TEST_F(AgentsProgram, EmptyEntriesOfAnEarlierWriterStartTheAgent)
{
    Path_MakeDirectories(agents().c_str());
    write(agents() + "Rulora.ini", "[Rulora INI]\r\nAcidTrap=\r\nAcidSrch=\r\nSilkLay=\r\n");
    EXPECT_EQ(runAgent("rulora"), 0);
    EXPECT_EQ(readFile(dir_.file("agent.txt")), "");
}

TEST_F(AgentsProgram, UnreadableSettingsAreReportedAndEndTheAgentWithOne)
{
    Path_MakeDirectories((agents() + "Rulora.ini").c_str()); // a folder where the file should be
    EXPECT_EQ(runAgent("rulora"), 1);
    EXPECT_NE(readFile(dir_.file("agent.txt")).find("rulora: Cannot read the settings file " + agents() + "Rulora.ini"),
              std::string::npos);
    EXPECT_EQ(readFile(agents() + "FlagFile.txt"), "EXIT\r\n");
}

// The refused read leaves the job marked as changed by the start-up's own path fields, so Exit
// asks (headless: answered OK) before the agent ends.
TEST_F(AgentsProgram, RefusedSettingsSayWhyAndTheAgentGoesOn)
{
    Path_MakeDirectories(agents().c_str());
    write(agents() + "Rulora.ini", "[Pricora INI]\r\nCompName=x\r\n");
    EXPECT_EQ(runAgent("rulora"), 0);
    EXPECT_EQ(readFile(dir_.file("agent.txt")), "rulora: " + agents() + "Rulora.ini is not an Rulora file.\n" +
                                                    "rulora: Changed data had not been saved.\r" +
                                                    "Click 'OK' to continue without saving.\n");
}

TEST_F(AgentsProgram, ScriptStartsTheAgentAndGetsItsExitCode)
{
    const std::string result = dir_.file("rc.txt");
    const std::string macro = "rc = 7\nRULORA rc\nOPEN \"" + result + "\" FOR OUTPUT AS #1\nPRINT #1, rc\n"
                              "PRICORA rc\nPRINT #1, rc\nCLOSE #1\n";
    EXPECT_EQ(play(macro), 0) << readFile(dir_.file("output.txt"));
    EXPECT_EQ(readFile(result), "0\n0\n");
    // The agent ran in the folder the workstation's settings point at.
    EXPECT_EQ(readFile(agents() + "FlagFile.txt"), "EXIT\r\n");
    EXPECT_TRUE(Path_Exists((agents() + "Pricora.ini").c_str()));
}

// Two pairs of 10 mil tracks 5 mil apart and one pair 10 mil apart.
constexpr const char kPairs[] = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nD10*\n"
                                "X0Y0D02*\nX10000Y0D01*\nX0Y150D02*\nX10000Y150D01*\n"
                                "X20000Y0D02*\nX30000Y0D01*\nX20000Y150D02*\nX30000Y150D01*\n"
                                "X40000Y0D02*\nX50000Y0D01*\nX40000Y200D02*\nX50000Y200D01*\nM02*\n";

// The whole loop of a batch rule check: the calling script starts the agent on a job, the agent
// writes its script and flags RUN, the calling script plays it, and the exec script it includes
// runs the DRC the job chose with the job's clearance (8 mil: the two 5 mil gaps, not the 10 mil
// one) and writes the job's report.
TEST_F(AgentsProgram, ScriptRunsTheChecksTheAgentsJobChoseAndWritesTheReports)
{
    const std::string gerber = dir_.file("three.gbr");
    write(gerber, kPairs);
    const std::string job = dir_.file("acme.agt");
    write(job, "[Rulora]\r\nAgent=" + job + "\r\nCustName=Acme \"Boards\"\r\nUnit=MIL\r\nDRC=1\r\nDRCT2T=1\r\nDRCTrk2Trk=8\r\n"
               "CopArea=0\r\nReport=generic\r\n");
    Path_MakeDirectories(agents().c_str());
    const std::string errors = dir_.file("board.err"), report = dir_.file("report.txt");
    writeExec(gerber, "-100.0,-100.0\naxy@ 6000.0,100.0", errors, report,
              "CheckAgent$; \" \"; Agent$; \" \"; CustName$; \" \"; Unit$");
    setenv("TRAZEL_AGENT_JOB", job.c_str(), 1);
    const std::string result = dir_.file("rc.txt");
    const std::string macro = "rc = 7\nRULORA rc\nOPEN \"" + agents() + "FlagFile.txt\" FOR INPUT AS #1\n"
                              "LINE INPUT #1, flag$\nCLOSE #1\nOPEN \"" + result + "\" FOR OUTPUT AS #2\n"
                              "PRINT #2, rc; flag$\nCLOSE #2\n"
                              "IF flag$ = \"RUN\" THEN macro_play \"" + agents() + "currentrulora.scr\"\n";
    const int code = play(macro);
    unsetenv("TRAZEL_AGENT_JOB");
    EXPECT_EQ(code, 0) << readFile(dir_.file("output.txt"));
    EXPECT_EQ(readFile(result), "0RUN\n");
    const std::string script = readFile(agents() + "currentrulora.scr");
    EXPECT_NE(script.find("\r\nCustName$ = \"Acme Boards\"\r\n"), std::string::npos) << script;
    EXPECT_NE(script.find("\r\nDRCTrk2Trk# = 8\r\n"), std::string::npos) << script;
    EXPECT_EQ(readFile(report), "rulora acme.agt Acme Boards MIL\n2\n");
    EXPECT_FALSE(readFile(errors).empty());
}

// The same loop on a real board: KiCad's demo board "video" plotted as Gerber (tools/kicad-job.py),
// its top copper imported by the exec script and checked at the job's 20 mil, which its closer
// tracks break. Skipped without KiCad.
TEST_F(AgentsProgram, BatchRuleCheckOfAKiCadBoardWritesItsErrorsAndReport)
{
    const std::string board = "/usr/share/kicad/demos/video/video.kicad_pcb";
    if (!Path_Exists(board.c_str()) || !Path_Exists("/usr/bin/python3"))
        GTEST_SKIP() << "KiCad's demo boards are not installed";
    const std::string gbr = dir_.file("gbr");
    const std::string tool = Test_SourcePath("/tools/kicad-job.py");
    const char* plot[] = {"/usr/bin/python3", tool.c_str(), board.c_str(), gbr.c_str(), nullptr};
    OsStartOptions options;
    options.workDir = dir_.path().c_str();
    const std::string log = dir_.file("kicad.txt");
    options.stdoutPath = log.c_str();
    options.errorsToo = true;
    const int plotted = Os_RunProgramWith(plot, options);
    if (plotted == 2)
        GTEST_SKIP() << "KiCad's pcbnew module is not installed";
    ASSERT_EQ(plotted, 0) << readFile(log);
    const std::string job = dir_.file("video.agt");
    write(job, "[Rulora]\r\nAgent=" + job + "\r\nCustName=Video\r\nDRC=1\r\nDRCT2T=1\r\nDRCTrk2Trk=20\r\n");
    Path_MakeDirectories(agents().c_str());
    const std::string errors = dir_.file("video.err"), report = dir_.file("video.txt");
    writeExec(gbr + "/video-top_copper.gbr", "-20000.0,-20000.0\naxy@ 20000.0,20000.0", errors, report,
              "CustName$; \" \"; DRCTrk2Trk#");
    setenv("TRAZEL_AGENT_JOB", job.c_str(), 1);
    const int code = play("RULORA rc\nIF rc = 0 THEN macro_play \"" + agents() + "currentrulora.scr\"\n");
    unsetenv("TRAZEL_AGENT_JOB");
    EXPECT_EQ(code, 0) << readFile(dir_.file("output.txt"));
    const std::string text = readFile(report);
    ASSERT_EQ(text.rfind("Video 20.000000\n", 0), 0u) << text;
    // The board keeps KiCad's 6 mil; at 20 its closer tracks are found.
    EXPECT_GT(std::stoi(text.substr(16)), 0) << text;
    EXPECT_TRUE(Path_Exists(errors.c_str()));
}

TEST_F(AgentsProgram, AJobFileThatCannotBeReadStopsTheBatchAgentWithOne)
{
    setenv("TRAZEL_AGENT_JOB", dir_.file("missing.agt").c_str(), 1);
    const int code = runAgent("rulora");
    unsetenv("TRAZEL_AGENT_JOB");
    EXPECT_EQ(code, 1);
    EXPECT_NE(readFile(dir_.file("agent.txt")).find("cannot open the job file " + dir_.file("missing.agt")),
              std::string::npos);
    EXPECT_EQ(readFile(agents() + "FlagFile.txt"), "EXIT\r\n");
}

} // namespace
