/*
 * Runs the start-up path search and the settings file functions against real files in a temporary
 * folder tree. The fixture makes a program, a start and a base folder, enters the start folder and
 * points the environment variable at the base folder. Each test then places its files or changes
 * the variable before it calls Pref_InitStartup, which fixes the paths the later reads and writes
 * use. That state is shared by the whole process, as are the working folder and the environment,
 * so the fixture resets all three after each test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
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
        // Must be taken before the chdir below, or TearDown would return to the temporary folder.
        Path_GetCurrentDir(savedCwd_);
        // The value is copied because the pointer from getenv may become invalid at the next
        // setenv. hadEnv_ tells a variable that was unset from one that was empty.
        if (const char* env = getenv(kPrefEnvironment))
            savedEnv_ = env, hadEnv_ = true;
        for (const char* sub : {"/prog", "/start", "/base"})
            ASSERT_EQ(Path_MakeDirectory((root_.path() + sub).c_str()), 1);
        ASSERT_EQ(chdir((root_.path() + "/start").c_str()), 0);
        setenv(kPrefEnvironment, (root_.path() + "/base").c_str(), 1);
    }
    void TearDown() override
    {
        // Leaves the temporary tree before root_ is destroyed, which happens after TearDown.
        ASSERT_EQ(chdir(savedCwd_), 0);
        if (hadEnv_)
            setenv(kPrefEnvironment, savedEnv_.c_str(), 1);
        else
            unsetenv(kPrefEnvironment);
        Pref_ResetStartup();
    }
    // The path begins with a slash and is taken below root_. A failed assertion here ends only
    // this helper, not the test that called it.
    void put(const std::string& relative, const std::string& text)
    {
        ASSERT_TRUE(Os_WriteFileAtomic((root_.path() + relative).c_str(), text.data(), text.size()));
    }
    // No file of this name is created; the tests use the path for its folder.
    std::string program() const { return root_.path() + "/prog/trazel32"; }
    std::string at(const std::string& relative) const { return root_.path() + relative; }

    TempDir root_;
    char savedCwd_[kPathMax] = {};
    std::string savedEnv_;
    bool hadEnv_ = false;
};

TEST_F(StartupPaths, FoldersEndInSlashAndKeepCase)
{
    Pref_InitStartup(program().c_str());
    EXPECT_EQ(std::string(Pref_ProgramDir()), at("/prog/"));
    EXPECT_EQ(std::string(Pref_StartDir()), at("/start/"));
    EXPECT_EQ(std::string(Pref_BaseDir()), at("/base/"));
    EXPECT_EQ(std::string(Pref_GetPath()), at("/base/trazel32.ini")) << "no file anywhere: the base folder";
    EXPECT_EQ(std::string(Pref_ReadMe()), at("/prog/read.me"));
}

TEST_F(StartupPaths, SettingsFileIsSoughtInBaseStartThenProgramFolder)
{
    put("/prog/trazel32.ini", "[S]\nk=prog\n");
    Pref_InitStartup(program().c_str());
    EXPECT_EQ(std::string(Pref_GetPath()), at("/prog/trazel32.ini"));
    put("/start/trazel32.ini", "[S]\nk=start\n");
    // The settings path is chosen during start-up, so a file added afterwards needs another call
    // to be found. The start folder then wins over the program folder.
    Pref_InitStartup(program().c_str());
    EXPECT_EQ(std::string(Pref_GetPath()), at("/start/trazel32.ini")) << "the next start uses the new one";
    char value[32];
    Pref_ReadString("S", "k", "", value, sizeof value);
    EXPECT_STREQ(value, "start");
}

TEST_F(StartupPaths, OverlongEnvironmentValueIsCut)
{
    // Of the 300 letters 258 are kept, and with the added slash the folder is 259 characters long.
    std::string longValue(300, 'd');
    setenv(kPrefEnvironment, longValue.c_str(), 1);
    Pref_InitStartup(program().c_str());
    EXPECT_EQ(std::string(Pref_BaseDir()), std::string(258, 'd') + "/");
}

TEST_F(StartupPaths, OldDefaultDesignIsCopiedToTheCurrentName)
{
    // The old file must exist before start-up, since the copy is made there.
    put("/start/trazel.pcb", "old defaults");
    Pref_InitStartup(program().c_str());
    EXPECT_EQ(std::string(Pref_DefaultDesign()), at("/start/trazel.cam"));
    std::string copy;
    ASSERT_TRUE(Os_ReadFile(at("/start/trazel.cam").c_str(), copy));
    EXPECT_EQ(copy, "old defaults");
}

TEST_F(StartupPaths, FirstWriteCreatesTheBaseFolderAndFile)
{
    // Neither "fresh" nor "config" exists yet, so the first write has to create two levels of
    // folders.
    setenv(kPrefEnvironment, at("/fresh/config").c_str(), 1);
    Pref_InitStartup(program().c_str());
    EXPECT_EQ(Pref_WriteString("Preferences", "Editor", "vi"), 1);
    EXPECT_EQ(Pref_ReadInt("Preferences", "Editor", 7), 7) << "not a number: the default";
    EXPECT_EQ(Pref_WriteString("Preferences", "Spaces_Per_Tab", "4"), 1);
    EXPECT_EQ(Pref_ReadInt("Preferences", "Spaces_Per_Tab", 5), 4);
    std::string text;
    ASSERT_TRUE(Os_ReadFile(at("/fresh/config/trazel32.ini").c_str(), text));
    EXPECT_EQ(text, "[Preferences]\nEditor=vi\nSpaces_Per_Tab=4\n");
}

std::string readSetting(const char* section, const char* key)
{
    char value[64];
    Pref_ReadString(section, key, "<none>", value, sizeof value);
    return value;
}

// A hold reads the file once however often it asks, and writes once at its end what changed.
TEST_F(StartupPaths, HoldReadsTheFileOnceAndWritesItOnceAtTheEnd)
{
    put("/base/trazel32.ini", "[S]\nk=1\n");
    Pref_InitStartup(program().c_str());
    // Counts are compared as differences, so file access before this point does not matter.
    const PrefFileCounts before = Pref_FileCounts();
    {
        PrefHold outer;
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(readSetting("S", "k"), "1");
        {
            // Ending the inner hold writes nothing: its two changes stay pending in the outer one
            // and reach the file together.
            PrefHold inner;
            EXPECT_EQ(Pref_WriteString("S", "k", "2"), 1);
            EXPECT_EQ(Pref_WriteString("T", "x", "3"), 1);
        }
        EXPECT_EQ(readSetting("S", "k"), "2") << "reads see the hold's own writes";
        EXPECT_EQ(Pref_FileCounts().writes, before.writes) << "not before the outermost hold ends";
    }
    const PrefFileCounts after = Pref_FileCounts();
    EXPECT_EQ(after.reads - before.reads, 2) << "once at the first read, once to write over the file as it is";
    EXPECT_EQ(after.writes - before.writes, 1);
    std::string text;
    ASSERT_TRUE(Os_ReadFile(at("/base/trazel32.ini").c_str(), text));
    EXPECT_EQ(text, "[S]\nk=2\n[T]\nx=3\n");
}

// Another program's change made while the hold was open is not lost when the hold writes.
TEST_F(StartupPaths, HoldWritesOverTheFileAsItIsAtItsEnd)
{
    put("/base/trazel32.ini", "[S]\nk=1\n");
    Pref_InitStartup(program().c_str());
    {
        PrefHold hold;
        EXPECT_EQ(readSetting("S", "k"), "1");
        // Changes the file after the hold has read it. Writing back the text read earlier would
        // lose other=9; instead only the changed key k is put into the current file.
        put("/base/trazel32.ini", "[S]\nk=1\nother=9\n");
        EXPECT_EQ(Pref_WriteString("S", "k", "2"), 1);
    }
    std::string text;
    ASSERT_TRUE(Os_ReadFile(at("/base/trazel32.ini").c_str(), text));
    EXPECT_EQ(text, "[S]\nk=2\nother=9\n");
}

// Writing back what the file already says, in a hold or not, leaves the file as it was.
TEST_F(StartupPaths, WritesThatChangeNothingLeaveTheFileUntouched)
{
    put("/base/trazel32.ini", "[TRAZEL]\nMaximized=Yes\n");
    Pref_InitStartup(program().c_str());
    struct stat before {};
    ASSERT_EQ(stat(at("/base/trazel32.ini").c_str(), &before), 0);
    const long writes = Pref_FileCounts().writes;
    EXPECT_EQ(Pref_WriteString("TRAZEL", "Maximized", "Yes"), 1);
    {
        PrefHold hold;
        // The hold compares its end result with the file, not the number of calls: No followed by
        // Yes is no change.
        EXPECT_EQ(Pref_WriteString("TRAZEL", "Maximized", "No"), 1);
        EXPECT_EQ(Pref_WriteString("TRAZEL", "Maximized", "Yes"), 1);
    }
    EXPECT_EQ(Pref_FileCounts().writes, writes);
    struct stat after {};
    ASSERT_EQ(stat(at("/base/trazel32.ini").c_str(), &after), 0);
    // Replacing the file would give it another inode, and rewriting it in place another
    // modification time, so both are compared.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

TEST_F(StartupPaths, WithoutSettingsPathReadsAndWritesDoNothing)
{
    Pref_ResetStartup();
    char buffer[8] = "keep";
    // Not even the default is copied: the result is 0 and the buffer keeps its former text.
    EXPECT_EQ(Pref_ReadString("S", "k", "dflt", buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "keep");
    EXPECT_EQ(Pref_WriteString("S", "k", "v"), 0);
}

} // namespace
