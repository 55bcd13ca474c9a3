// The one-level backup made before a file is overwritten.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "core/bak_backup.h"
#include "platform/os/os_path.h"
#include "platform/os/os_replace.h"
#include "support/temp_dir.h"

namespace {

class BackupTest : public testing::Test {
protected:
    void SetUp() override { Bak_ResetForTests(); }
    void TearDown() override
    {
        Bak_ResetForTests();
        Os_SetReplaceFaultHookForTests(nullptr);
    }

    static std::string read(const std::string& path)
    {
        std::string text;
        return Os_ReadFile(path.c_str(), text) ? text : "<missing>";
    }
    static void write(const std::string& path, const std::string& text)
    {
        ASSERT_EQ(Bak_WriteFile(path.c_str(), text.data(), text.size()), 1) << path;
    }

    // The names in the folder that are temporary files of a replacement of `name`.
    std::vector<std::string> temporariesOf(const std::string& name) const
    {
        std::vector<std::string> found;
        DIR* d = ::opendir(dir_.path().c_str());
        while (const dirent* e = d ? ::readdir(d) : nullptr)
            if (Os_IsReplaceTemporary(e->d_name, name.c_str()))
                found.emplace_back(e->d_name);
        if (d)
            ::closedir(d);
        return found;
    }

    TempDir dir_;
};

// Each write replaces the one earlier version kept under the same name in "backup" beside it.
TEST_F(BackupTest, TwoWritesKeepTheVersionBeforeTheLastInTheBackupFolder)
{
    std::string path = dir_.file("Board.CAM");
    write(path, "one");
    EXPECT_FALSE(Path_Exists(dir_.file("backup").c_str())) << "nothing to back up on the first write";
    write(path, "two");
    write(path, "three");
    EXPECT_EQ(read(path), "three");
    EXPECT_EQ(read(dir_.file("backup/Board.CAM")), "two") << "the name keeps its case";
}

TEST_F(BackupTest, BackupDirectorySettingIsUsedAndCreated)
{
    std::string folder = dir_.file("keep/older/");
    Bak_SetDirectory(folder.c_str());
    std::string path = dir_.file("a.cam");
    write(path, "one");
    write(path, "two");
    EXPECT_EQ(read(dir_.file("keep/older/a.cam")), "one");
    EXPECT_FALSE(Path_Exists(dir_.file("backup").c_str()));
}

TEST_F(BackupTest, BackupsOffMakeNoFolder)
{
    Bak_SetEnabled(0);
    std::string path = dir_.file("a.cam");
    write(path, "one");
    write(path, "two");
    EXPECT_EQ(read(path), "two");
    EXPECT_FALSE(Path_Exists(dir_.file("backup").c_str()));
}

bool fullDisk(const char*, const char*, size_t)
{
    errno = ENOSPC;
    return false;
}

// A write that fails leaves the old file and the earlier backup as they were and keeps the system
// error for the report.
TEST_F(BackupTest, FailedWriteRestoresThePreviousFile)
{
    std::string path = dir_.file("a.cam");
    write(path, "kept");
    write(path, "kept");
    Bak_SetWriterForTests(fullDisk);
    std::string next = "lost";
    EXPECT_EQ(Bak_WriteFile(path.c_str(), next.data(), next.size()), 0);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(read(path), "kept");
    EXPECT_EQ(read(dir_.file("backup/a.cam")), "kept") << "the earlier backup is untouched";
}

TEST_F(BackupTest, FolderIsNeverMovedAside)
{
    std::string folder = dir_.file("board.cam");
    ASSERT_EQ(Path_MakeDirectory(folder.c_str()), 1);
    EXPECT_EQ(Bak_WriteFile(folder.c_str(), "x", 1), 0);
    EXPECT_TRUE(Path_IsDirectory(folder.c_str()));
    EXPECT_FALSE(Path_Exists(dir_.file("backup").c_str()));
}

// A backup folder that cannot be made (a file stands in its place) stops the write before the
// old file is touched.
TEST_F(BackupTest, BackupFolderThatCannotBeMadeRefusesTheWrite)
{
    std::string path = dir_.file("a.cam");
    write(path, "old");
    write(dir_.file("backup"), "a file, not a folder");
    std::string next = "new";
    EXPECT_EQ(Bak_WriteFile(path.c_str(), next.data(), next.size()), 0);
    EXPECT_EQ(read(path), "old");
}

OsReplaceStep g_faultStep = kOsReplaceCreate;
OsReplaceFault g_faultKind = OsReplaceFault::None;

OsReplaceFault faultAtStep(OsReplaceStep step) { return step == g_faultStep ? g_faultKind : OsReplaceFault::None; }

struct StepCase {
    OsReplaceStep step;
    OsReplaceFault fault;
    const char* atPath;   // what the path holds right after the interrupted save
    const char* inBackup; // what the backup folder holds right after it
};

class BackupStepTest : public BackupTest, public testing::WithParamInterface<StepCase> {};

// A save stopped at any step, by a failure or by the process being killed, leaves a complete file
// at the path: the old one until the rename, the new one after it. A failure removes its temporary
// file at once; a crash leaves it, and the next save of that file removes it.
TEST_P(BackupStepTest, InterruptedSaveLeavesACompleteFileAtThePath)
{
    const StepCase& c = GetParam();
    std::string path = dir_.file("a.cam");
    write(path, "first");
    write(path, "old");
    g_faultStep = c.step;
    g_faultKind = c.fault;
    Os_SetReplaceFaultHookForTests(faultAtStep);
    std::string next = "new";
    EXPECT_EQ(Bak_WriteFile(path.c_str(), next.data(), next.size()), 0);
    Os_SetReplaceFaultHookForTests(nullptr);
    EXPECT_EQ(read(path), c.atPath);
    EXPECT_EQ(read(dir_.file("backup/a.cam")), c.inBackup);
    bool tempLeft = c.fault == OsReplaceFault::Crash && c.step > kOsReplaceCreate && c.step < kOsReplaceSyncDir;
    EXPECT_EQ(temporariesOf("a.cam").size(), tempLeft ? 1u : 0u);

    write(path, "after");
    EXPECT_EQ(read(path), "after");
    EXPECT_EQ(read(dir_.file("backup/a.cam")), c.atPath);
    EXPECT_TRUE(temporariesOf("a.cam").empty()) << "the next save removes what a crash left behind";
}

std::string stepCaseName(const testing::TestParamInfo<StepCase>& info)
{
    static const char* const kSteps[] = {"Create", "Write", "Sync", "KeepOld", "Rename", "SyncDir"};
    return std::string(info.param.fault == OsReplaceFault::Crash ? "CrashAt" : "FailAt") + kSteps[info.param.step];
}

constexpr OsReplaceFault kFail = OsReplaceFault::Fail;
constexpr OsReplaceFault kCrash = OsReplaceFault::Crash;
INSTANTIATE_TEST_SUITE_P(EveryStep, BackupStepTest,
                         testing::Values(StepCase{kOsReplaceCreate,  kFail,  "old", "first"},
                                         StepCase{kOsReplaceWrite,   kFail,  "old", "first"},
                                         StepCase{kOsReplaceSync,    kFail,  "old", "first"},
                                         StepCase{kOsReplaceKeepOld, kFail,  "old", "first"},
                                         StepCase{kOsReplaceRename,  kFail,  "old", "old"},
                                         StepCase{kOsReplaceSyncDir, kFail,  "new", "old"},
                                         StepCase{kOsReplaceCreate,  kCrash, "old", "first"},
                                         StepCase{kOsReplaceWrite,   kCrash, "old", "first"},
                                         StepCase{kOsReplaceSync,    kCrash, "old", "first"},
                                         StepCase{kOsReplaceKeepOld, kCrash, "old", "first"},
                                         StepCase{kOsReplaceRename,  kCrash, "old", "old"},
                                         StepCase{kOsReplaceSyncDir, kCrash, "new", "old"}),
                         stepCaseName);

// A private file stays private: the saved file and its backup keep mode 0600.
TEST_F(BackupTest, SaveKeepsTheFilesPermissions)
{
    std::string path = dir_.file("a.cam");
    write(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    write(path, "new");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(dir_.file("backup/a.cam").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Leftovers of a killed save of this file go; a file of another name that merely looks alike stays.
TEST_F(BackupTest, SaveRemovesStaleTemporariesOfItsOwnNameOnly)
{
    std::string path = dir_.file("a.cam");
    write(dir_.file(".a.cam.tztmp-Ab12Cd"), "stale");
    write(dir_.file(".b.cam.tztmp-Ab12Cd"), "another file's");
    write(dir_.file("a.cam.tztmp-Ab12Cd"), "not hidden: not ours");
    write(path, "new");
    EXPECT_FALSE(Path_Exists(dir_.file(".a.cam.tztmp-Ab12Cd").c_str()));
    EXPECT_TRUE(Path_Exists(dir_.file(".b.cam.tztmp-Ab12Cd").c_str()));
    EXPECT_TRUE(Path_Exists(dir_.file("a.cam.tztmp-Ab12Cd").c_str()));
}

} // namespace
