// A replacement written over time (begun, written, then committed or abandoned) leaves the target
// either as it was or whole and new, and never a temporary file beside it once it has ended.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/os/os_path.h"
#include "platform/os/os_replace.h"
#include "support/temp_dir.h"

namespace {

OsReplaceStep g_failAt = kOsReplaceStepCount;
OsReplaceFault failAtStep(OsReplaceStep step) { return step == g_failAt ? OsReplaceFault::Fail : OsReplaceFault::None; }

class ReplaceOverTime : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Os_WriteFileAtomic(path_.c_str(), kOld.data(), kOld.size())); }
    void TearDown() override
    {
        Os_SetReplaceFaultHookForTests(nullptr);
        Os_SetReplaceDiskRoomForTests(0);
    }

    std::string contents() const
    {
        std::string text;
        return Os_ReadFile(path_.c_str(), text) ? text : "<missing>";
    }

    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        DIR* d = ::opendir(dir_.path().c_str());
        while (const dirent* e = d ? ::readdir(d) : nullptr)
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.emplace_back(e->d_name);
        if (d)
            ::closedir(d);
        return names;
    }

    // Half the new bytes through the stream, half as raw bytes after them.
    static void writeNew(OsReplacement* r)
    {
        std::FILE* f = Os_ReplacementStream(r);
        ASSERT_NE(f, nullptr);
        std::fputs("new ", f);
        EXPECT_TRUE(Os_ReplacementWrite(r, "contents", 8));
    }

    const std::string kOld = std::string("old\0\xff contents", 14);
    TempDir dir_;
    std::string path_ = dir_.file("kept.out");
};

TEST_F(ReplaceOverTime, CommitPutsTheStreamAndRawBytesInPlaceInOrder)
{
    OsReplacement* r = Os_BeginReplace(path_.c_str());
    ASSERT_NE(r, nullptr);
    writeNew(r);
    EXPECT_EQ(contents(), kOld) << "the target is untouched until the commit";
    ASSERT_TRUE(Os_CommitReplace(r, nullptr, nullptr));
    EXPECT_EQ(contents(), "new contents");
    EXPECT_EQ(entries(), std::vector<std::string> {"kept.out"});
}

// A producer may ask between its pieces for the bytes so far to go to the disk (a null piece of no
// bytes): the pieces around it still make the file, in order; an injected write failure still
// fails the replacement when the first thing passed is such a request.
struct Pieces {
    std::vector<const char*> texts; // null: a sync asked for
    size_t passed = 0;              // pieces the sink took
};

bool producePieces(OsSink sink, void* sinkContext, void* context)
{
    auto* pieces = static_cast<Pieces*>(context);
    for (const char* text : pieces->texts) {
        if (!sink(sinkContext, text, text ? std::strlen(text) : 0))
            return false;
        ++pieces->passed;
    }
    return true;
}

TEST_F(ReplaceOverTime, SyncsAskedForBetweenPiecesKeepThePiecesInOrder)
{
    Pieces pieces {{"new ", nullptr, "con", nullptr, nullptr, "tents", nullptr}};
    ASSERT_TRUE(Os_ReplaceFileFrom(path_.c_str(), producePieces, &pieces, nullptr, nullptr));
    EXPECT_EQ(pieces.passed, pieces.texts.size());
    EXPECT_EQ(contents(), "new contents");
    EXPECT_EQ(entries(), std::vector<std::string> {"kept.out"});
    g_failAt = kOsReplaceWrite;
    Os_SetReplaceFaultHookForTests(failAtStep);
    Pieces syncFirst {{nullptr, "other"}};
    EXPECT_FALSE(Os_ReplaceFileFrom(path_.c_str(), producePieces, &syncFirst, nullptr, nullptr));
    EXPECT_EQ(syncFirst.passed, 0u) << "the producer stops at the refusal";
    EXPECT_EQ(contents(), "new contents");
    EXPECT_EQ(entries(), std::vector<std::string> {"kept.out"});
}

TEST_F(ReplaceOverTime, AbandonLeavesTheOldFileAndNoTemporary)
{
    OsReplacement* r = Os_BeginReplace(path_.c_str());
    ASSERT_NE(r, nullptr);
    writeNew(r);
    Os_AbandonReplace(r);
    EXPECT_EQ(contents(), kOld);
    EXPECT_EQ(entries(), std::vector<std::string> {"kept.out"});
    Os_AbandonReplace(nullptr);
    EXPECT_FALSE(Os_CommitReplace(nullptr, nullptr, nullptr));
}

// A write error surfaces only when the stream's buffer is flushed at the commit: the commit must
// fail then, not put a cut file in place.
TEST_F(ReplaceOverTime, FailureAtAnyCommitStepLeavesTheOldFileAndNoTemporary)
{
    for (OsReplaceStep step : {kOsReplaceWrite, kOsReplaceSync, kOsReplaceKeepOld, kOsReplaceRename}) {
        OsReplacement* r = Os_BeginReplace(path_.c_str());
        ASSERT_NE(r, nullptr);
        g_failAt = step;
        Os_SetReplaceFaultHookForTests(failAtStep);
        std::fputs("buffered only", Os_ReplacementStream(r));
        EXPECT_FALSE(Os_CommitReplace(r, nullptr, nullptr)) << "step " << step;
        Os_SetReplaceFaultHookForTests(nullptr);
        EXPECT_EQ(contents(), kOld) << "step " << step;
        EXPECT_EQ(entries(), std::vector<std::string> {"kept.out"}) << "step " << step;
    }
}

TEST_F(ReplaceOverTime, BeginFailsWithoutTouchingAnything)
{
    g_failAt = kOsReplaceCreate;
    Os_SetReplaceFaultHookForTests(failAtStep);
    EXPECT_EQ(Os_BeginReplace(path_.c_str()), nullptr);
    Os_SetReplaceFaultHookForTests(nullptr);
    EXPECT_EQ(Os_BeginReplace(dir_.file("no/such/folder").c_str()), nullptr);
    EXPECT_EQ(Os_BeginReplace(""), nullptr);
    EXPECT_EQ(Os_BeginReplace((dir_.path() + "/").c_str()), nullptr);
    EXPECT_EQ(contents(), kOld);
    EXPECT_EQ(entries(), std::vector<std::string> {"kept.out"});
}

// Only a regular file (or nothing) is replaced: a folder, a pipe or a device node is refused and
// stays what it was. Before, a FIFO (or, as root, /dev/full) was renamed over by a plain file.
TEST_F(ReplaceOverTime, OnlyRegularFilesAreReplaced)
{
    const std::string fifo = dir_.file("pipe");
    const std::string folder = dir_.file("folder");
    const std::string link = dir_.file("link");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(::symlink(path_.c_str(), link.c_str()), 0);
    struct Row {
        const std::string& path;
        bool replaced;
        int error;
    };
    const std::string fresh = dir_.file("fresh.out");
    const Row rows[] = {{fifo, false, EINVAL}, {folder, false, EISDIR}, {link, true, 0}, {fresh, true, 0}, {path_, true, 0}};
    for (const Row& r : rows) {
        errno = 0;
        EXPECT_EQ(Os_IsReplaceableTarget(r.path.c_str()), r.replaced) << r.path;
        if (!r.replaced) {
            EXPECT_EQ(errno, r.error) << r.path;
        }
    }
    EXPECT_FALSE(Os_WriteFileAtomic(fifo.c_str(), "x", 1));
    EXPECT_FALSE(Os_ReplaceFileStream(folder.c_str(), [](std::FILE*, void*) { return true; }, nullptr));
    struct stat st{};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is still a pipe";
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

// A full disk under a stream write of a large block: the failed write answered -1 to stdio, which
// then copied from past the end of the caller's bytes (the Gerber export crashed in its flush).
// The block ends at a page that may not be read, so reading past it crashes this test. The disk
// fills at the start, inside the block and after it: the write fails, nothing is put in place;
// with room for exactly the bytes the file is put in place whole.
TEST_F(ReplaceOverTime, FullDiskUnderALargeStreamWriteReadsNothingPastTheBytes)
{
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const size_t size = 64 * 1024;
    const size_t mapped = (size + page - 1) / page * page + page;
    char* map = static_cast<char*>(::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(map, MAP_FAILED);
    ASSERT_EQ(::mprotect(map + mapped - page, page, PROT_NONE), 0);
    char* block = map + mapped - page - size;
    std::memset(block, 'g', size);
    for (size_t room : {size_t{1}, size_t{100}, size / 2, size - 1, size + 10}) {
        Os_SetReplaceDiskRoomForTests(room);
        OsReplacement* r = Os_BeginReplace(path_.c_str());
        ASSERT_NE(r, nullptr);
        std::FILE* f = Os_ReplacementStream(r);
        const size_t first = std::fwrite(block, 1, size, f);
        const size_t second = std::fwrite(block, 1, size, f);
        EXPECT_LT(first + second, 2 * size) << "room " << room;
        EXPECT_TRUE(std::ferror(f)) << "room " << room;
        EXPECT_FALSE(Os_CommitReplace(r, nullptr, nullptr)) << "room " << room;
        EXPECT_EQ(errno, ENOSPC) << "room " << room;
        EXPECT_EQ(contents(), kOld) << "room " << room;
        EXPECT_EQ(entries(), std::vector<std::string> {"kept.out"}) << "room " << room;
    }
    Os_SetReplaceDiskRoomForTests(2 * size); // room for exactly the two blocks
    OsReplacement* r = Os_BeginReplace(path_.c_str());
    ASSERT_NE(r, nullptr);
    std::FILE* f = Os_ReplacementStream(r);
    EXPECT_EQ(std::fwrite(block, 1, size, f) + std::fwrite(block, 1, size, f), 2 * size);
    EXPECT_TRUE(Os_CommitReplace(r, nullptr, nullptr));
    EXPECT_EQ(contents(), std::string(2 * size, 'g'));
    Os_SetReplaceDiskRoomForTests(0);
    ::munmap(map, mapped);
}

// Before, the copy opened the target for writing first: a copy that failed midway left it cut,
// and a file copied onto itself was emptied.
TEST_F(ReplaceOverTime, CopyFileOntoItselfKeepsTheFile)
{
    EXPECT_EQ(Path_CopyFile(path_.c_str(), path_.c_str()), 1);
    EXPECT_EQ(contents(), kOld);
}

} // namespace
