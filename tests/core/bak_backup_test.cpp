// The one-level backup made before a file is overwritten.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "core/bak_backup.h"
#include "platform/os/os_path.h"
#include "support/temp_dir.h"

namespace {

class BackupTest : public testing::Test {
protected:
    void SetUp() override { Bak_ResetForTests(); }
    void TearDown() override { Bak_ResetForTests(); }

    static std::string read(const std::string& path)
    {
        std::string text;
        return Os_ReadFile(path.c_str(), text) ? text : "<missing>";
    }
    static void write(const std::string& path, const std::string& text)
    {
        ASSERT_EQ(Bak_WriteFile(path.c_str(), text.data(), text.size()), 1) << path;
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

// A write that fails after the old file was moved aside puts the old file back and keeps the
// system error for the report.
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
    EXPECT_FALSE(Path_Exists(dir_.file("backup/a.cam").c_str())) << "the backup went back in place";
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

TEST_F(BackupTest, OpenForWriteMovesAsideAndReadingModesDoNot)
{
    std::string path = dir_.file("a.cam");
    write(path, "old");
    FILE* f = Bak_OpenForWrite(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_FALSE(Path_Exists(dir_.file("backup/a.cam").c_str()));
    f = Bak_OpenForWrite(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("new", f);
    std::fclose(f);
    EXPECT_EQ(read(path), "new");
    EXPECT_EQ(read(dir_.file("backup/a.cam")), "old");
}

} // namespace
