/*
 * Checks the path functions in two groups. The first works on text alone: tables of paths are
 * split into parts or edited in place, and results too long for their buffer must be cut. The
 * second works on real files in a temporary folder: creating folders, reading, copying and atomic
 * writing, listing by pattern, and finding programs and files along folder lists. The last test
 * covers the opening of regular files, where pipes, devices and folders must be refused without
 * waiting.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/os/os_path.h"
#include "support/temp_dir.h"

namespace {

// One path and the parts it must give: the folder keeps its closing slash, the extension comes
// without its point.
struct PartsCase {
    const char* path;
    const char* name;
    const char* folder;
    const char* extension;
    int hasExtension;
    const char* withoutExtension;
};

class PathParts : public testing::TestWithParam<PartsCase> {};

TEST_P(PathParts, SplitIntoFolderNameAndExtension)
{
    const PartsCase& c = GetParam();
    char out[kPathMax];
    Path_GetFileName(c.path, out);
    EXPECT_STREQ(out, c.name);
    Path_GetDirectory(c.path, out);
    EXPECT_STREQ(out, c.folder);
    Path_GetExtension(c.path, out);
    EXPECT_STREQ(out, c.extension);
    EXPECT_EQ(Path_HasExtension(c.path), c.hasExtension);
    // Path_StripExtension changes its argument, so it gets a copy of the table's constant text.
    std::strcpy(out, c.path);
    Path_StripExtension(out);
    EXPECT_STREQ(out, c.withoutExtension);
    // Paths here have no drive, so the result is empty for each row, and out no longer holds the
    // text of the step before.
    Path_GetDrive(c.path, out);
    EXPECT_STREQ(out, "");
}

// Just a point inside the last name counts, so /a.b/board has no extension, and neither has
// .profile, whose point comes first. Of job.tar.gz the last part alone is taken. "name." has an
// empty extension and reports none, yet stripping still removes the point.
INSTANTIATE_TEST_SUITE_P(Table, PathParts, testing::Values(
    PartsCase{"/home/u/board.gbr",   "board.gbr", "/home/u/", "gbr", 1, "/home/u/board"},
    PartsCase{"board.GBR",           "board.GBR", "",         "GBR", 1, "board"},
    PartsCase{"/a.b/board",          "board",     "/a.b/",    "",    0, "/a.b/board"},
    PartsCase{"/tmp/.profile",       ".profile",  "/tmp/",    "",    0, "/tmp/.profile"},
    PartsCase{"/tmp/job.tar.gz",     "job.tar.gz","/tmp/",    "gz",  1, "/tmp/job.tar"},
    PartsCase{"/tmp/name.",          "name.",     "/tmp/",    "",    0, "/tmp/name"},
    PartsCase{"/top/",               "",          "/top/",    "",    0, "/top/"},
    PartsCase{"",                    "",          "",         "",    0, ""}));

// edit is a plain function pointer, so the lambdas in the table capture nothing and carry their
// further arguments as constants.
struct EditCase {
    const char* fault;
    const char* path;
    void (*edit)(char* path);
    const char* expected;
};

class PathEdit : public testing::TestWithParam<EditCase> {};

TEST_P(PathEdit, EditsInPlace)
{
    char path[kPathMax];
    std::strcpy(path, GetParam().path);
    GetParam().edit(path);
    EXPECT_STREQ(path, GetParam().expected) << GetParam().fault;
}

// An extension is added only where a name exists and has none: board.art stays as it is, and so
// does /tmp/. A prefix goes before bare names only, so x/board.gbr is left alone.
// Path_ReplaceDirectory supplies the slash missing from "/c". Path_StripSlash takes away a single
// slash, turning /a// into /a/.
INSTANTIATE_TEST_SUITE_P(Table, PathEdit, testing::Values(
    EditCase{"extension without point", "board", [](char* p) { Path_AddExtension(p, "gbr"); }, "board.gbr"},
    EditCase{"extension with point",    "board", [](char* p) { Path_AddExtension(p, ".gbr"); }, "board.gbr"},
    EditCase{"existing extension kept", "board.art", [](char* p) { Path_AddExtension(p, "gbr"); }, "board.art"},
    EditCase{"no name, no extension",   "/tmp/", [](char* p) { Path_AddExtension(p, "gbr"); }, "/tmp/"},
    EditCase{"prefix a bare name",      "board.gbr", [](char* p) { Path_PrefixDirectory(p, "/data/"); },
             "/data/board.gbr"},
    EditCase{"no prefix with a folder", "x/board.gbr", [](char* p) { Path_PrefixDirectory(p, "/data/"); },
             "x/board.gbr"},
    EditCase{"replace folder",          "/a/b/board.gbr", [](char* p) { Path_ReplaceDirectory(p, "/c"); },
             "/c/board.gbr"},
    EditCase{"add slash",               "/a", [](char* p) { Path_AddSlash(p); }, "/a/"},
    EditCase{"no second slash",         "/a/", [](char* p) { Path_AddSlash(p); }, "/a/"},
    EditCase{"empty path becomes root", "", [](char* p) { Path_AddSlash(p); }, "/"},
    EditCase{"strip one slash",         "/a//", [](char* p) { Path_StripSlash(p); }, "/a/"},
    EditCase{"strip nothing",           "", [](char* p) { Path_StripSlash(p); }, ""},
    EditCase{"strip directory",         "/a/b/c.txt", [](char* p) { Path_StripDirectory(p); }, "c.txt"}));

TEST(PathText, AbbreviateKeepsLastFolderAndName)
{
    char out[kPathMax];
    // The folders before the last one, /home/user/projects/board, shrink to three points; rev2 and
    // the file name stay.
    Path_Abbreviate("/home/user/projects/board/rev2/top.gbr", out);
    EXPECT_STREQ(out, "/.../rev2/top.gbr");
}

TEST(PathText, LongResultsAreCutNotOverflowed)
{
    char path[16] = "0123456789";
    // Ten digits, the point and twelve letters would make 23 characters; 16 bytes hold 15 and the
    // closing zero.
    Path_AddExtension(path, "abcdefghijkl", sizeof path);
    EXPECT_EQ(std::strlen(path), 15u);
    char small[8];
    // Eight bytes leave room for seven characters of the name, "averyve".
    Path_GetFileName("/folder/averyverylongname.txt", small, sizeof small);
    EXPECT_STREQ(small, "averyve");
}

TEST(PathFiles, DirExistsNeedsAFolderPart)
{
    TempDir dir;
    // A bare name has no folder part and gives 0. For the other paths the folder is what counts;
    // x.gbr itself does not exist and still gives 1.
    EXPECT_EQ(Path_DirExists("board.gbr"), 0);
    EXPECT_EQ(Path_DirExists("/board.gbr"), 1);
    EXPECT_EQ(Path_DirExists((dir.path() + "/x.gbr").c_str()), 1);
    EXPECT_EQ(Path_DirExists((dir.path() + "/missing/x.gbr").c_str()), 0);
}

TEST(PathFiles, MakeDirectoriesCreatesEveryMissingLevel)
{
    TempDir dir;
    std::string deep = dir.path() + "/a/b/c";
    EXPECT_EQ(Path_MakeDirectories(deep.c_str()), 1);
    EXPECT_EQ(Path_IsDirectory(deep.c_str()), 1);
    std::string file = dir.file("plain");
    ASSERT_TRUE(Os_WriteFileAtomic(file.c_str(), "x", 1));
    // A level that exists as a plain file cannot hold a folder, so the call fails instead of
    // replacing the file.
    EXPECT_EQ(Path_MakeDirectories((file + "/sub").c_str()), 0) << "a file stands in the way";
    EXPECT_EQ(Path_MakeDirectories(""), 0);
}

// A whole file read gives its bytes exactly, whatever its size against the reads' chunks; what
// cannot be read gives false and nothing.
TEST(PathFiles, ReadFileGivesEveryByteOrNothing)
{
    TempDir dir;
    std::string pattern;
    // i * 7 alone would repeat after 256 bytes, and a chunk read twice or left out could pass
    // unseen. The second term shifts the pattern: byte 0 is 0, while byte 65536 is 261 & 0xFF = 5.
    for (int i = 0; i < 200000; ++i)
        pattern.push_back(static_cast<char>((i * 7 + i / 251) & 0xFF));
    // The explicit length 6 keeps the zero byte and what follows it; without it the string would
    // end after "x". The sizes 65535, 65536 and 65537 lie just below, on and above 64 KB.
    const std::string cases[] = {"", "a", std::string("x\0y\r\nz", 6), pattern.substr(0, 65535),
                                 pattern.substr(0, 65536), pattern.substr(0, 65537), pattern};
    int n = 0;
    for (const std::string& data : cases) {
        const std::string path = dir.file("r" + std::to_string(n++) + ".bin");
        ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), data.data(), data.size()));
        // Old text in the target must be replaced, not added to, and a failed read must clear it
        // as well.
        std::string read = "stale";
        ASSERT_TRUE(Os_ReadFile(path.c_str(), read)) << data.size();
        EXPECT_EQ(read, data) << data.size();
    }
    std::string read = "stale";
    EXPECT_FALSE(Os_ReadFile(dir.file("absent").c_str(), read));
    EXPECT_EQ(read, "");
    read = "stale";
    // On Linux a folder can be opened for reading, and the failure comes with the read itself, so
    // this is another path than the absent file.
    EXPECT_FALSE(Os_ReadFile(dir.path().c_str(), read)) << "a folder";
    EXPECT_EQ(read, "");
    EXPECT_FALSE(Os_ReadFile(nullptr, read));
    read = "stale";
    // Reading no bytes is a success, unlike the failures above that leave the same empty text.
    EXPECT_TRUE(Os_ReadFile("/dev/null", read));
    EXPECT_EQ(read, "");
}

TEST(PathFiles, CopyFileCopiesEveryChunk)
{
    TempDir dir;
    std::string data(5000, 'x');
    // Marks at the last byte of the first 2 KB and at the last byte of the file show a copy that
    // slips at a chunk's end or loses the short rest.
    data[2047] = 'a';
    data[4999] = 'z';
    std::string source = dir.file("s.bin"), target = dir.file("t.bin");
    ASSERT_TRUE(Os_WriteFileAtomic(source.c_str(), data.data(), data.size()));
    EXPECT_EQ(Path_CopyFile(source.c_str(), target.c_str()), 1);
    std::string copy;
    ASSERT_TRUE(Os_ReadFile(target.c_str(), copy));
    EXPECT_EQ(copy, data);
    EXPECT_EQ(Path_FileSize(target.c_str()), 5000);
    // A missing source gives 0, even though the target exists from the copy before.
    EXPECT_EQ(Path_CopyFile(dir.file("absent").c_str(), target.c_str()), 0);
}

TEST(PathFiles, CanCreateLeavesNothingBehind)
{
    TempDir dir;
    std::string path = dir.file("probe.txt");
    EXPECT_EQ(Path_CanCreate(path.c_str()), 1);
    // Trying to create the file must not leave it there.
    EXPECT_EQ(Path_Exists(path.c_str()), 0);
    EXPECT_EQ(Path_CanCreate((dir.path() + "/missing/probe.txt").c_str()), 0);
    EXPECT_EQ(Path_CanCreate(""), 0);
}

TEST(PathFiles, AtomicWriteKeepsOldFileWhenTargetFolderIsMissing)
{
    TempDir dir;
    // The target's folder is not created on the way; the write fails instead.
    EXPECT_FALSE(Os_WriteFileAtomic((dir.path() + "/missing/f.txt").c_str(), "x", 1));
    std::string path = dir.file("f.txt");
    ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), "old", 3));
    // The second write to the same path succeeds although the file exists, and its text takes the
    // place of the first.
    ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), "new", 3));
    std::string text;
    Os_ReadFile(path.c_str(), text);
    EXPECT_EQ(text, "new");
    PathFindData found;
    int search = Path_FindFirst((dir.path() + "/*").c_str(), &found);
    EXPECT_STREQ(found.name, "f.txt");
    EXPECT_EQ(Path_FindNext(search, &found), 0) << "no temporary file left beside the target";
    Path_FindClose(search);
}

TEST(PathFind, ListsMatchesSortedAndIgnoringCase)
{
    TempDir dir;
    // The names are created out of order and in mixed case. *.gbr must give A.GBR and then b.gbr;
    // c.drl does not match, and .hidden.gbr is not listed.
    for (const char* name : {"b.gbr", "A.GBR", "c.drl", ".hidden.gbr"})
        ASSERT_TRUE(Os_WriteFileAtomic(dir.file(name).c_str(), "x", 1));
    PathFindData found;
    int search = Path_FindFirst((dir.path() + "/*.gbr").c_str(), &found);
    ASSERT_GE(search, 1);
    EXPECT_STREQ(found.name, "A.GBR");
    EXPECT_EQ(found.size, 1);
    ASSERT_EQ(Path_FindNext(search, &found), 1);
    EXPECT_STREQ(found.name, "b.gbr");
    EXPECT_EQ(Path_FindNext(search, &found), 0);
    EXPECT_EQ(Path_FindClose(search), 1);
    // The number is no longer valid after the first close, so closing it again reports 0 and does
    // no harm.
    EXPECT_EQ(Path_FindClose(search), 0);
    int second = Path_FindFirst((dir.path() + "/*.drl").c_str(), &found);
    // The first search is closed by now, yet its number is not given out again, so a number kept
    // too long cannot reach another listing.
    EXPECT_GT(second, search) << "search numbers are never reused";
    Path_FindClose(second);
    // No match gives -1, apart from the valid numbers, which start at 1.
    EXPECT_EQ(Path_FindFirst((dir.path() + "/*.none").c_str(), &found), -1);
}

TEST(PathFind, SimpleListingReportsDirectories)
{
    TempDir dir;
    ASSERT_EQ(Path_MakeDirectory(dir.file("sub").c_str()), 1);
    PathFindData found;
    PathSearch search;
    // The simple form reports success as 0, while Path_FindFirst gives a search number and
    // Path_FindNext gives 1.
    ASSERT_EQ(Path_FindFirstSimple(&search, (dir.path() + "/*").c_str(), &found), 0);
    EXPECT_STREQ(found.name, "sub");
    EXPECT_TRUE(found.attributes & kPathAttrDirectory);
    // The folder's own entries "." and ".." are not listed, so sub is the one result.
    EXPECT_NE(Path_FindNextSimple(&search, &found), 0);
}

// Two listings without numbers walked in turn: each keeps its own position (one shared listing
// let the second start overwrite the first).
TEST(PathFind, SimpleListingsWalkedInTurnKeepTheirOwnPlace)
{
    TempDir dir;
    for (const char* name : {"a.gbr", "b.gbr", "c.drl", "d.drl"})
        ASSERT_TRUE(Os_WriteFileAtomic(dir.file(name).c_str(), "x", 1));
    // Each PathSearch holds the position of its own listing; found just receives the latest result
    // and may be shared.
    PathSearch gerber, drill;
    PathFindData found;
    ASSERT_EQ(Path_FindFirstSimple(&gerber, (dir.path() + "/*.gbr").c_str(), &found), 0);
    EXPECT_STREQ(found.name, "a.gbr");
    ASSERT_EQ(Path_FindFirstSimple(&drill, (dir.path() + "/*.drl").c_str(), &found), 0);
    EXPECT_STREQ(found.name, "c.drl");
    ASSERT_EQ(Path_FindNextSimple(&gerber, &found), 0);
    EXPECT_STREQ(found.name, "b.gbr");
    ASSERT_EQ(Path_FindNextSimple(&drill, &found), 0);
    EXPECT_STREQ(found.name, "d.drl");
    EXPECT_NE(Path_FindNextSimple(&gerber, &found), 0);
    // Without a listing the call reports the end in the same way as a finished one.
    EXPECT_NE(Path_FindNextSimple(nullptr, &found), 0);
}

TEST(PathFind, ProgramsAreFoundAlongPathAndMustBeExecutable)
{
    TempDir dir;
    // A bare name is looked up along PATH, while a name with a slash, as below, is tested as it
    // stands.
    EXPECT_EQ(Path_FindProgram("sh"), 1);
    EXPECT_EQ(Path_FindProgram("/bin/sh"), 1);
    std::string plain = dir.file("notrunnable");
    ASSERT_TRUE(Os_WriteFileAtomic(plain.c_str(), "x", 1));
    // The file exists but has no execute permission, which is not enough to count as a program.
    EXPECT_EQ(Path_FindProgram(plain.c_str()), 0);
    EXPECT_EQ(Path_FindProgram("no-such-program-anywhere"), 0);
}

TEST(PathFind, SearchFindsFileInGivenFolders)
{
    TempDir dir;
    ASSERT_TRUE(Os_WriteFileAtomic(dir.file("trazel.msg").c_str(), "x", 1));
    char out[kPathMax];
    char* name = nullptr;
    // The folders are separated by colons; the first one does not exist and must be passed over,
    // not end the search.
    std::string folders = "/nonexistent:" + dir.path();
    // Name and extension are given apart and without a point; the search joins them to trazel.msg.
    EXPECT_GT(Path_Search(folders.c_str(), "trazel", "msg", out, sizeof out, &name), 0);
    EXPECT_EQ(std::string(out), dir.file("trazel.msg"));
    EXPECT_STREQ(name, "trazel.msg");
    EXPECT_EQ(Path_Search(folders.c_str(), "absent", "msg", out, sizeof out, &name), 0);
}

} // namespace

// Input files of the readers: regular files only, and the open never waits.
TEST(OsOpenRegular, OpensRegularFilesAndRefusesPipesDevicesAndFolders)
{
    TempDir dir;
    const std::string file = dir.file("plain.txt");
    ASSERT_TRUE(Os_WriteFileAtomic(file.c_str(), "abc", 3));
    const std::string fifo = dir.file("pipe");
    // Nobody writes to this pipe, so an ordinary open for reading would wait forever and hang the
    // test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string text;
    EXPECT_TRUE(Os_ReadRegularFile(file.c_str(), text));
    EXPECT_EQ(text, "abc");
    // A pipe, a device that never ends, a folder and an empty path must be refused alike by the
    // three functions.
    for (const std::string& path : {fifo, std::string("/dev/zero"), dir.path(), std::string("")}) {
        EXPECT_EQ(Os_OpenRegular(path.c_str()), -1) << path;
        EXPECT_EQ(Os_OpenRegularFile(path.c_str()), nullptr) << path;
        EXPECT_FALSE(Os_ReadRegularFile(path.c_str(), text)) << path;
    }
    EXPECT_EQ(Os_OpenRegular(nullptr), -1);
    const int fd = Os_OpenRegular(file.c_str());
    ASSERT_GE(fd, 0);
    // The open must not wait, but that must not carry over to the descriptor: with O_NONBLOCK
    // still set, later reads could return early.
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "reads block as usual";
    // Close-on-exec keeps the descriptor from being passed on to programs started with exec.
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    ::close(fd);
}
