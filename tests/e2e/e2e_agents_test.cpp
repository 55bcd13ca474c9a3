// The built agents as programs: started headless they reset their flag file, take the shipped
// settings on a first start and leave; a Trazel script starts one and gets its exit code; a
// settings file an earlier writer left with empty entries no longer stops them.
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

} // namespace
