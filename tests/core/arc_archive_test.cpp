/*
 * Unpacks and packs fixture archives inside a scratch folder and checks the resulting trees, the
 * returned target folder and the error boxes. The fixture points settings, extraction folder,
 * message catalogue and message box backend at test versions; these are shared by the whole
 * process, so TearDown has to put them back. A test copies an archive in with input(), calls the
 * Arc_ function, and compares a text dump of the folders with the expected tree. Errors are read
 * from the captured boxes, whose texts also explain a failed check.
 */
#include "core/arc_archive.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "platform/ui/ui_msgbox.h"
#include "support/archive_fixtures.h"
#include "support/test_paths.h"

namespace {

using archive_test::copyFile;
using archive_test::dumpTree;
using archive_test::exists;
using archive_test::fixture;
using archive_test::kBoardTree;
using archive_test::ScratchFolder;
using archive_test::underFolder;
using archive_test::namesIn;
using Names = std::vector<std::string>;

// Holds copies of the texts, so they can be read after the call that showed the box has returned.
struct Box {
    std::string text;
    std::string caption;
};

// Global because the box backend is a plain function and carries no pointer to the test; SetUp
// empties it for each test.
std::vector<Box> g_boxes;

// Answers OK at once, so the code under test goes on as if the user had closed the box. Null texts
// become empty ones, since a std::string must not be built from a null pointer.
int captureBox(UiWindow*, const char* text, const char* caption, uint32_t)
{
    g_boxes.push_back({text ? text : "", caption ? caption : ""});
    return kIdOk;
}

// Each test runs with its own settings file (the base folder named by TRAZEL), an extraction
// folder inside its scratch folder, the real catalogue, and message boxes captured.
class ArcArchive : public testing::Test {
protected:
    // The order matters: the folders must exist before anything points at them, the environment
    // variable must be set before the settings start up, and the settings must be up before the
    // extraction folder is written to them.
    void SetUp() override
    {
        ASSERT_FALSE(root.path().empty());
        for (const char* folder : {"prog", "base", "in", "extract"})
            ASSERT_EQ(mkdir((root / folder).c_str(), 0700), 0);
        setenv(kPrefEnvironment, (root / "base").c_str(), 1);
        Pref_InitStartup((root / "prog/trazel32").c_str());
        setExtractDir((root / "extract/").c_str());
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        g_boxes.clear();
        previous = Ui_SetMessageBoxBackend(captureBox);
    }

    // Without the reset of the extraction folder, a later test in this process could go on using
    // the folder of a scratch tree that is gone.
    void TearDown() override
    {
        Ui_SetMessageBoxBackend(previous);
        Msg_CloseCatalog();
        Arc_ResetExtractDir();
        Pref_ResetStartup();
        unsetenv(kPrefEnvironment);
    }

    // Arc_ExtractDir reads the setting once and then keeps its answer, so writing the setting has
    // no effect until the kept answer is dropped.
    void setExtractDir(const char* folder)
    {
        ASSERT_NE(Pref_WriteString("Archivers", "EXTRACT_DIR", folder), 0);
        Arc_ResetExtractDir();
    }

    // A copy of a fixture in the scratch folder, so that extraction beside it stays inside.
    std::string input(const char* name, const char* as = nullptr)
    {
        // The second name lets a test give an archive another extension, or bring several fixtures
        // in under one name.
        std::string path = root / (std::string("in/") + (as ? as : name));
        // EXPECT rather than ASSERT: a fatal assertion returns without a value and so cannot stand
        // in a function that returns a string.
        EXPECT_TRUE(copyFile(fixture(name), path));
        return path;
    }

    std::string boxTexts() const
    {
        std::string out;
        for (const Box& box : g_boxes)
            out += box.caption + ": " + box.text + "\n";
        return out;
    }

    ScratchFolder root;
    UiMessageBoxFn previous = nullptr;
};

struct KindRow {
    const char* name;
    ArcKind kind;
    const char* decompressed;
};

// Kinds by extension, without regard to case, and the names compressed archives unpack to.
TEST(ArcKinds, ByExtension)
{
    // A last extension ending in z, in either case, means compressed. tgz and taz turn into tar,
    // gz and z are dropped whole, and any other loses just its last letter: notes.xz gives
    // notes.x. Names of the other kinds stay as they are. A folder's extension does not count, as
    // in dir.tgz/board, nor does a name that is nothing but an extension, as in .zip.
    const KindRow rows[] = {
        {"a/board.zip",     kArcZip,        "a/board.zip"},
        {"BOARD.ZIP",       kArcZip,        "BOARD.ZIP"},
        {"board.TaR",       kArcTar,        "board.TaR"},
        {"board.tgz",       kArcCompressed, "board.tar"},
        {"board.TAZ",       kArcCompressed, "board.tar"},
        {"board.gz",        kArcCompressed, "board"},
        {"board.z",         kArcCompressed, "board"},
        {"board.Z",         kArcCompressed, "board"},
        {"board.tar.gz",    kArcCompressed, "board.tar"},
        {"board.tar.Z",     kArcCompressed, "board.tar"},
        {"notes.xz",        kArcCompressed, "notes.x"},
        {"notes.GZZ",       kArcCompressed, "notes.GZ"},
        {"board.txt",       kArcUnknown,    "board.txt"},
        {"board",           kArcUnknown,    "board"},
        {"dir.tgz/board",   kArcUnknown,    "dir.tgz/board"},
        {".zip",            kArcUnknown,    ".zip"},
        {"",                kArcUnknown,    ""},
    };
    for (const KindRow& row : rows) {
        EXPECT_EQ(Arc_KindOf(row.name), row.kind) << row.name;
        char out[kPathMax];
        Arc_DecompressedName(row.name, out, sizeof out);
        EXPECT_STREQ(out, row.decompressed) << row.name;
    }
    EXPECT_EQ(Arc_KindOf(nullptr), kArcUnknown);
}

struct ExtractRow {
    const char* fixture;
    const char* folder;  // the target folder's name inside the extraction folder
    // In the text form of dumpTree: a line with d and the name for a folder, one with f, the name
    // and the quoted contents for a file.
    std::string tree;
};

class ArcExtractKinds : public ArcArchive, public testing::WithParamInterface<ExtractRow> {};

// Every kind lands in a folder named after the unpacked name; a compressed tar leaves no
// intermediate tar, and a compressed single file lands under its decompressed name.
TEST_P(ArcExtractKinds, UnpacksIntoAFolderNamedAfterTheArchive)
{
    char target[kPathMax];
    ASSERT_EQ(Arc_Extract(input(GetParam().fixture).c_str(), target, sizeof target), 1) << boxTexts();
    EXPECT_EQ(std::string(target), root / (std::string("extract/") + GetParam().folder));
    EXPECT_EQ(dumpTree(target), GetParam().tree);
    // Dumps the whole extraction folder too: an intermediate tar left beside the target would show
    // as an extra line.
    EXPECT_EQ(dumpTree(root / "extract"),
              "d " + std::string(GetParam().folder) + "\n" + underFolder(GetParam().folder, GetParam().tree));
    struct stat st {};
    ASSERT_EQ(stat(target, &st), 0);
    // The mask removes the file type bits; the folder must be open to its owner and to nobody
    // else.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(g_boxes.empty()) << boxTexts();
}

// Five rows hold the same tree in different packings and so share one expected dump. The last is a
// single compressed file: board.gz becomes the file board inside the folder board.
INSTANTIATE_TEST_SUITE_P(Fixtures, ArcExtractKinds,
    testing::Values(
        ExtractRow{"board.tgz",         "board",       kBoardTree},
        ExtractRow{"board.zip",         "board",       kBoardTree},
        ExtractRow{"board.tar",         "board",       kBoardTree},
        ExtractRow{"board_lzw.tar.Z",   "board_lzw",   kBoardTree},
        ExtractRow{"board_lower.tar.z", "board_lower", kBoardTree},
        ExtractRow{"board.gz",          "board",       "f board \"one compressed file, not a tar\\n\"\n"}),
    [](const testing::TestParamInfo<ExtractRow>& info) { return "row" + std::to_string(info.index); });

// The same archive twice: the second extraction must not mix into the first folder.
TEST_F(ArcArchive, SecondExtractionGetsAUniqueFolder)
{
    std::string zip = input("board.zip");
    char first[kPathMax];
    char second[kPathMax];
    ASSERT_EQ(Arc_Extract(zip.c_str(), first, sizeof first), 1);
    ASSERT_EQ(Arc_Extract(zip.c_str(), second, sizeof second), 1);
    std::string prefix = root / "extract/board";
    EXPECT_EQ(std::string(first), prefix);
    EXPECT_NE(std::string(second), prefix);
    EXPECT_EQ(std::string(second).substr(0, prefix.size()), prefix);
    // The unique name is the wanted one with six more characters, so board becomes a name of
    // eleven characters in the same folder.
    EXPECT_EQ(std::string(second).size(), prefix.size() + 6);
    EXPECT_EQ(dumpTree(first), kBoardTree);
    EXPECT_EQ(dumpTree(second), kBoardTree);
}

// A file of the target's name is in the way just as a folder would be.
TEST_F(ArcArchive, FileInTheWayGivesAUniqueFolder)
{
    ASSERT_TRUE(archive_test::writeFile(root / "extract/board", "not a folder"));
    char target[kPathMax];
    ASSERT_EQ(Arc_Extract(input("board.tar").c_str(), target, sizeof target), 1);
    EXPECT_NE(std::string(target), root / "extract/board");
    EXPECT_EQ(dumpTree(target), kBoardTree);
}

TEST_F(ArcArchive, DotExtractDirUnpacksBesideTheArchive)
{
    // The dot stands for the folder of the archive itself, not for the current folder of the
    // process: the copy lies in "in", so the tree appears there and the extraction folder stays
    // empty.
    setExtractDir(".");
    char target[kPathMax];
    ASSERT_EQ(Arc_Extract(input("board.tgz").c_str(), target, sizeof target), 1);
    EXPECT_EQ(std::string(target), root / "in/board");
    EXPECT_EQ(dumpTree(target), kBoardTree);
    EXPECT_EQ(dumpTree(root / "extract"), "");
}

TEST_F(ArcArchive, ExtractDirIsReadOnceAndDefaultsToTheTemporaryFolder)
{
    EXPECT_EQ(Arc_ExtractDir(), root / "extract/");
    // Written directly instead of through setExtractDir, which would also drop the kept answer.
    // The old folder must still be given here, and the new setting counts after the reset.
    ASSERT_NE(Pref_WriteString("Archivers", "EXTRACT_DIR", ""), 0);
    EXPECT_EQ(Arc_ExtractDir(), root / "extract/");
    Arc_ResetExtractDir();
    char temp[kPathMax];
    Path_TempDir(temp, sizeof temp);
    EXPECT_EQ(Arc_ExtractDir(), temp);
}

// A missing extraction folder is made with its parents.
TEST_F(ArcArchive, MissingExtractDirIsMade)
{
    setExtractDir((root / "new/deeper/").c_str());
    char target[kPathMax];
    ASSERT_EQ(Arc_Extract(input("board.tar").c_str(), target, sizeof target), 1);
    EXPECT_EQ(std::string(target), root / "new/deeper/board");
}

struct HostileRow {
    const char* fixture;
    std::vector<std::string> inBoxes;  // one text expected in each box, in order
};

class ArcExtractHostile : public ArcArchive, public testing::WithParamInterface<HostileRow> {};

// A hostile archive gives 0 and one error box per refused member (at most three, then a count);
// nothing is written outside the target folder.
TEST_P(ArcExtractHostile, RefusesAndReports)
{
    // Each fixture is copied in as hostile.tar, so the target is extract/hostile in every row.
    char target[kPathMax];
    EXPECT_EQ(Arc_Extract(input(GetParam().fixture, "hostile.tar").c_str(), target, sizeof target), 0);
    ASSERT_EQ(g_boxes.size(), GetParam().inBoxes.size()) << boxTexts();
    for (size_t i = 0; i < g_boxes.size(); ++i) {
        EXPECT_EQ(g_boxes[i].caption, "ERROR");
        EXPECT_NE(g_boxes[i].text.find(GetParam().inBoxes[i]), std::string::npos) << boxTexts();
        // This text would mean that the catalogue has no entry for the message the code asked for.
        EXPECT_EQ(g_boxes[i].text.find(kMsgNotAvailable), std::string::npos) << boxTexts();
    }
    // The target is filled in although the call gives 0, because the folder was made and stays.
    EXPECT_EQ(std::string(target), root / "extract/hostile");
    // The listings cover each level a member could climb to. From extract/hostile, both "../evil"
    // and "a/../../evil2" lead into extract, where either would appear next to hostile.
    EXPECT_EQ(namesIn(root.path()), (Names{"base", "extract", "in", "prog"}));
    EXPECT_EQ(namesIn(root / "extract"), Names{"hostile"});
    EXPECT_EQ(namesIn(root / "in"), Names{"hostile.tar"});
    EXPECT_FALSE(exists("/etc/trazel_hostile_evil"));
}

// The last row has five refused members: three get a box each, and a fourth box counts the
// remaining 2.
INSTANTIATE_TEST_SUITE_P(Fixtures, ArcExtractHostile,
    testing::Values(
        HostileRow{"hostile_dotdot.tar", {"\"../evil\"", "\"a/../../evil2\""}},
        HostileRow{"hostile_symlink_absolute.tar", {"\"etc\" of the archive"}},
        HostileRow{"hostile_hardlink.tar", {"\"passwd\"", "\"up\"", "\"missing\""}},
        HostileRow{"hostile_many.tar", {"\"../evil1\"", "\"../evil2\"", "\"../evil3\"", "2 more members"}}),
    [](const testing::TestParamInfo<HostileRow>& info) { return "row" + std::to_string(info.index); });

// An archive that cannot be read is reported with libarchive's reason; the folder made for it
// is taken away again when nothing could be put into it.
TEST_F(ArcArchive, UnreadableArchiveIsReportedAndItsEmptyFolderRemoved)
{
    // Filled beforehand to show that the call itself empties the target when it takes the folder
    // away again.
    char target[kPathMax] = "unchanged";
    EXPECT_EQ(Arc_Extract(input("not_an_archive.zip").c_str(), target, sizeof target), 0);
    EXPECT_STREQ(target, "");
    ASSERT_EQ(g_boxes.size(), 1u) << boxTexts();
    EXPECT_NE(g_boxes[0].text.find("not_an_archive.zip"), std::string::npos) << boxTexts();
    EXPECT_EQ(dumpTree(root / "extract"), "");
}

TEST_F(ArcArchive, TruncatedArchiveIsReported)
{
    char target[kPathMax];
    EXPECT_EQ(Arc_Extract(input("truncated.tgz").c_str(), target, sizeof target), 0);
    // A stream that breaks off is one error for the archive as a whole, so there is a single box
    // and it names the archive.
    ASSERT_EQ(g_boxes.size(), 1u) << boxTexts();
    EXPECT_NE(g_boxes[0].text.find("truncated.tgz"), std::string::npos) << boxTexts();
}

TEST_F(ArcArchive, UnknownKindGivesZeroSilently)
{
    char target[kPathMax];
    // The name alone decides: this is a readable tar, but as board.txt it is turned down without a
    // box and without a folder.
    EXPECT_EQ(Arc_Extract(input("board.tar", "board.txt").c_str(), target, sizeof target), 0);
    EXPECT_EQ(Arc_Extract(nullptr, target, sizeof target), 0);
    EXPECT_TRUE(g_boxes.empty()) << boxTexts();
    EXPECT_EQ(dumpTree(root / "extract"), "");
}

TEST_F(ArcArchive, FolderThatCannotBeMadeIsReported)
{
    ASSERT_TRUE(archive_test::writeFile(root / "file", "in the way"));
    // The path leads through a regular file, so making the folder fails whatever rights the test
    // runs with; a folder without write permission would not stop root.
    setExtractDir((root / "file/extract/").c_str());
    char target[kPathMax];
    EXPECT_EQ(Arc_Extract(input("board.tar").c_str(), target, sizeof target), 0);
    ASSERT_EQ(g_boxes.size(), 1u) << boxTexts();
    EXPECT_NE(g_boxes[0].text.find("file/extract"), std::string::npos) << boxTexts();
}

TEST_F(ArcArchive, MakePathCreatesAllMissingLevels)
{
    EXPECT_EQ(Arc_MakePath((root / "a/b/c").c_str()), 1);
    EXPECT_TRUE(exists(root / "a/b/c"));
    // A path that is already there counts as success, so callers need not check first. A trailing
    // slash is accepted too, but a regular file at the end of the path or on the way gives 0.
    EXPECT_EQ(Arc_MakePath((root / "a/b/c").c_str()), 1);
    EXPECT_EQ(Arc_MakePath((root / "x/y/z/").c_str()), 1);
    EXPECT_TRUE(exists(root / "x/y/z"));
    ASSERT_TRUE(archive_test::writeFile(root / "f", ""));
    EXPECT_EQ(Arc_MakePath((root / "f").c_str()), 0);
    EXPECT_EQ(Arc_MakePath((root / "f/below").c_str()), 0);
    EXPECT_EQ(Arc_MakePath(""), 0);
    EXPECT_EQ(Arc_MakePath(nullptr), 0);
}

// Packing a product model leaves job.tar and job.tgz side by side (an old job.tar replaced), and
// the .tgz unpacks to the same tree again.
TEST_F(ArcArchive, CreateTgzReExtractsToTheSameTree)
{
    ASSERT_EQ(mkdir((root / "src").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((root / "out").c_str(), 0700), 0);
    char unpacked[kPathMax];
    ASSERT_EQ(Arc_Extract(input("board.tar").c_str(), unpacked, sizeof unpacked), 1);
    std::string job = root / "src/job";
    // The archive holds one top folder, board. Renamed to job and moved into src, it makes the
    // dump of src the tree that both packed files must give back.
    ASSERT_EQ(rename((std::string(unpacked) + "/board").c_str(), job.c_str()), 0);
    // This text is no archive, so unpacking job.tar below would fail if the old file were kept.
    ASSERT_TRUE(archive_test::writeFile(root / "out/job.tar", "an old tar"));

    ASSERT_EQ(Arc_CreateTgz((root / "out/job.tgz").c_str(), job.c_str()), 1) << boxTexts();
    EXPECT_TRUE(exists(root / "out/job.tar"));
    EXPECT_TRUE(exists(root / "out/job.tgz"));
    char target[kPathMax];
    ASSERT_EQ(Arc_Extract((root / "out/job.tgz").c_str(), target, sizeof target), 1) << boxTexts();
    EXPECT_EQ(dumpTree(target), dumpTree(root / "src"));
    // job.tgz and job.tar both unpack to a folder called job, so this second extraction gets a
    // unique name; the comparison goes through target, not through a fixed path.
    ASSERT_EQ(Arc_Extract((root / "out/job.tar").c_str(), target, sizeof target), 1) << boxTexts();
    EXPECT_EQ(dumpTree(target), dumpTree(root / "src"));
    EXPECT_TRUE(g_boxes.empty()) << boxTexts();
}

TEST_F(ArcArchive, CreateTgzOfAMissingSourceIsReported)
{
    EXPECT_EQ(Arc_CreateTgz((root / "job.tgz").c_str(), (root / "missing").c_str()), 0);
    ASSERT_EQ(g_boxes.size(), 1u) << boxTexts();
    // The tar is written first and the tgz made from it, so the error names job.tar. Neither file
    // may be left behind.
    EXPECT_NE(g_boxes[0].text.find("job.tar"), std::string::npos) << boxTexts();
    EXPECT_FALSE(exists(root / "job.tar"));
    EXPECT_FALSE(exists(root / "job.tgz"));
}

// A name whose "tar" or "tgz" form would no longer fit a path text is refused, not cut short.
TEST_F(ArcArchive, CreateTgzWithATooLongNameIsReported)
{
    // The folder, a slash and the letters add up to kPathMax - 2 characters. With its end mark the
    // name still fits with one byte to spare, but a three-letter extension does not. The source
    // folder exists, so the length is the sole reason to refuse.
    std::string name = root / std::string(kPathMax - 3 - root.path().size(), 'j');
    ASSERT_EQ(name.size(), static_cast<size_t>(kPathMax - 2));
    EXPECT_EQ(Arc_CreateTgz(name.c_str(), (root / "in").c_str()), 0);
    EXPECT_EQ(g_boxes.size(), 1u) << boxTexts();
    EXPECT_EQ(namesIn(root.path()), (Names{"base", "extract", "in", "prog"}));
}

TEST_F(ArcArchive, RunProgramAnswersWhetherItStarted)
{
    std::string out = root / "out file.txt";
    // Quotes, blanks and the semicolon have to arrive as one argument, which shows that no shell
    // reads the line; a shell would strip the quotes and run what follows the semicolon. The null
    // ends the list.
    const char* const printf[] = {"/usr/bin/printf", "%s", "a \"quoted\" name; rm -rf x", nullptr};
    const char* const failing[] = {"/bin/false", nullptr};
    const char* const missing[] = {"/nonexistent/program", nullptr};
    EXPECT_EQ(Arc_RunProgram(printf, root.path().c_str(), out.c_str()), 1);
    EXPECT_EQ(archive_test::readFile(out), "a \"quoted\" name; rm -rf x");
    // The answer tells whether the program started, not how it ended: /bin/false exits with an
    // error and still gives 1. The working folder and the output file may both be null.
    EXPECT_EQ(Arc_RunProgram(failing, nullptr, nullptr), 1);
    EXPECT_EQ(Arc_RunProgram(missing, nullptr, nullptr), 0);
}

} // namespace
