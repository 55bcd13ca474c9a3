#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "core/pref_settings.h"
#include "platform/os/os_path.h"
#include "support/temp_dir.h"

namespace {

// Start-up paths depend on the working folder and the environment: each test sets both and puts
// them back.
class StartupPaths : public testing::Test {
protected:
    void SetUp() override
    {
        Path_GetCurrentDir(savedCwd_);
        if (const char* env = getenv(kPrefEnvironment))
            savedEnv_ = env, hadEnv_ = true;
        for (const char* sub : {"/prog", "/start", "/base"})
            ASSERT_EQ(Path_MakeDirectory((root_.path() + sub).c_str()), 1);
        ASSERT_EQ(chdir((root_.path() + "/start").c_str()), 0);
        setenv(kPrefEnvironment, (root_.path() + "/base").c_str(), 1);
    }
    void TearDown() override
    {
        ASSERT_EQ(chdir(savedCwd_), 0);
        if (hadEnv_)
            setenv(kPrefEnvironment, savedEnv_.c_str(), 1);
        else
            unsetenv(kPrefEnvironment);
        Path_ResetStartup();
    }
    void put(const std::string& relative, const std::string& text)
    {
        ASSERT_TRUE(Os_WriteFileAtomic((root_.path() + relative).c_str(), text.data(), text.size()));
    }
    std::string program() const { return root_.path() + "/prog/trazel32"; }
    std::string at(const std::string& relative) const { return root_.path() + relative; }

    TempDir root_;
    char savedCwd_[kPathMax] = {};
    std::string savedEnv_;
    bool hadEnv_ = false;
};

TEST_F(StartupPaths, FoldersEndInSlashAndKeepCase)
{
    Path_InitStartup(program().c_str());
    EXPECT_EQ(std::string(Path_ProgramDir()), at("/prog/"));
    EXPECT_EQ(std::string(Path_StartDir()), at("/start/"));
    EXPECT_EQ(std::string(Path_BaseDir()), at("/base/"));
    EXPECT_EQ(std::string(Pref_GetPath()), at("/base/trazel32.ini")) << "no file anywhere: the base folder";
    EXPECT_EQ(std::string(Path_ReadMe()), at("/prog/read.me"));
}

TEST_F(StartupPaths, SettingsFileIsSoughtInBaseStartThenProgramFolder)
{
    put("/prog/trazel32.ini", "[S]\nk=prog\n");
    Path_InitStartup(program().c_str());
    EXPECT_EQ(std::string(Pref_GetPath()), at("/prog/trazel32.ini"));
    put("/start/trazel32.ini", "[S]\nk=start\n");
    Path_InitStartup(program().c_str());
    EXPECT_EQ(std::string(Pref_GetPath()), at("/start/trazel32.ini")) << "the next start uses the new one";
    char value[32];
    Pref_ReadString("S", "k", "", value, sizeof value);
    EXPECT_STREQ(value, "start");
}

TEST_F(StartupPaths, OverlongEnvironmentValueIsCut)
{
    std::string longValue(300, 'd');
    setenv(kPrefEnvironment, longValue.c_str(), 1);
    Path_InitStartup(program().c_str());
    EXPECT_EQ(std::string(Path_BaseDir()), std::string(258, 'd') + "/");
}

TEST_F(StartupPaths, OldDefaultDesignIsCopiedToTheCurrentName)
{
    put("/start/trazel.pcb", "old defaults");
    Path_InitStartup(program().c_str());
    EXPECT_EQ(std::string(Path_DefaultDesign()), at("/start/trazel.cam"));
    std::string copy;
    ASSERT_TRUE(Os_ReadFile(at("/start/trazel.cam").c_str(), copy));
    EXPECT_EQ(copy, "old defaults");
}

TEST_F(StartupPaths, FirstWriteCreatesTheBaseFolderAndFile)
{
    setenv(kPrefEnvironment, at("/fresh/config").c_str(), 1);
    Path_InitStartup(program().c_str());
    EXPECT_EQ(Pref_WriteString("Preferences", "Editor", "vi"), 1);
    EXPECT_EQ(Pref_ReadInt("Preferences", "Editor", 7), 7) << "not a number: the default";
    EXPECT_EQ(Pref_WriteString("Preferences", "Spaces_Per_Tab", "4"), 1);
    EXPECT_EQ(Pref_ReadInt("Preferences", "Spaces_Per_Tab", 5), 4);
    std::string text;
    ASSERT_TRUE(Os_ReadFile(at("/fresh/config/trazel32.ini").c_str(), text));
    EXPECT_EQ(text, "[Preferences]\nEditor=vi\nSpaces_Per_Tab=4\n");
}

TEST_F(StartupPaths, WithoutSettingsPathReadsAndWritesDoNothing)
{
    Path_ResetStartup();
    char buffer[8] = "keep";
    EXPECT_EQ(Pref_ReadString("S", "k", "dflt", buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "keep");
    EXPECT_EQ(Pref_WriteString("S", "k", "v"), 0);
}

} // namespace
