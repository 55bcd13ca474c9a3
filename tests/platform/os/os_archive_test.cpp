#include "platform/os/os_archive.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/os/internal/os_archive_guard.h"
#include "support/archive_fixtures.h"

namespace {

using archive_test::dumpTree;
using archive_test::exists;
using archive_test::fixture;
using archive_test::kBoardTree;
using archive_test::readFile;
using archive_test::ScratchFolder;
using archive_test::underFolder;
using R = OsArchiveRefusal;

std::string refusals(const OsArchiveReport& report)
{
    std::string out;
    for (const OsArchiveRefused& r : report.refused)
        out += r.member + ":" + std::to_string(static_cast<int>(r.reason)) + "\n";
    return out;
}

std::string refusal(const char* member, R reason)
{
    return std::string(member) + ":" + std::to_string(static_cast<int>(reason)) + "\n";
}

struct TreeRow {
    const char* fixture;
    std::string tree;
};

class ExtractKnownTree : public testing::TestWithParam<TreeRow> {};

// Each archive kind (and both compressions behind ".Z"/".z") unpacks to exactly the known tree:
// nothing missing, nothing extra, contents and links intact.
TEST_P(ExtractKnownTree, GivesTheArchivedTree)
{
    ScratchFolder out;
    OsArchiveReport report;
    ASSERT_TRUE(Os_ExtractArchive(fixture(GetParam().fixture).c_str(), out.path().c_str(), &report))
        << report.error << refusals(report);
    EXPECT_EQ(dumpTree(out.path()), GetParam().tree);
}

INSTANTIATE_TEST_SUITE_P(Archives, ExtractKnownTree,
    testing::Values(
        TreeRow{"board.tar",         kBoardTree},
        TreeRow{"board.tgz",         kBoardTree},
        TreeRow{"board.zip",         kBoardTree},
        TreeRow{"board_lzw.tar.Z",   kBoardTree},
        TreeRow{"board_lower.tar.z", kBoardTree},
        TreeRow{"safe_links.tar",
                "d board\n"
                "d board/matrix\n"
                "f board/matrix/matrix \"UNITS=MM\\nSTEP {\\n   NAME=pcb\\n}\\n\"\n"
                "d board/misc\n"
                "f board/misc/info \"JOB_NAME=board\\nODB_VERSION_MAJOR=7\\n\"\n"
                "f board/misc/info_copy \"JOB_NAME=board\\nODB_VERSION_MAJOR=7\\n\"\n"
                "l board/misc/matrix_link -> ../matrix/matrix\n"
                "d board/steps\n"
                "l board/steps/current -> pcb\n"
                "d board/steps/pcb\n"
                "d board/steps/pcb/layers\n"
                "d board/steps/pcb/layers/top\n"
                "f board/steps/pcb/layers/top/features \"$0 r10\\nP 1.0 2.0 0 P 0 0\\n\"\n"
                "f board/steps/pcb/profile \"S P 0\\nOB 0 0 I\\nOS 1 0\\nOE\\nSE\\n\"\n"
                "d board/symbols\n"}),
    [](const testing::TestParamInfo<TreeRow>& info) { return "row" + std::to_string(info.index); });

struct HostileRow {
    const char* fixture;
    std::string refused;   // "member:reason" lines in archive order
    std::string tree;      // what lands in the extraction folder
};

class ExtractHostile : public testing::TestWithParam<HostileRow> {};

// A member that would land outside the folder is refused and named, the others are extracted,
// the call fails, and nothing appears beside the extraction folder or at the absolute targets.
TEST_P(ExtractHostile, RefusesMembersThatLeaveTheFolder)
{
    ScratchFolder root;
    std::string inner = root / "inner";
    ASSERT_EQ(mkdir(inner.c_str(), 0700), 0);
    OsArchiveReport report;
    EXPECT_FALSE(Os_ExtractArchive(fixture(GetParam().fixture).c_str(), inner.c_str(), &report));
    EXPECT_EQ(refusals(report), GetParam().refused);
    EXPECT_TRUE(report.error.empty()) << report.error;
    EXPECT_EQ(dumpTree(inner), GetParam().tree);
    EXPECT_EQ(dumpTree(root.path()), "d inner\n" + underFolder("inner", GetParam().tree));
    for (const char* outside : {"/tmp/trazel_hostile_absolute", "/etc/trazel_hostile_evil",
                                "/tmp/trazel_hostile_zip_absolute"})
        EXPECT_FALSE(exists(outside)) << outside;
}

const std::string kGood = "f good.txt \"written\\n\"\n";

INSTANTIATE_TEST_SUITE_P(Archives, ExtractHostile,
    testing::Values(
        HostileRow{"hostile_dotdot.tar",
                   refusal("../evil", R::ParentReference) + refusal("a/../../evil2", R::ParentReference), kGood},
        HostileRow{"hostile_absolute.tar", refusal("/tmp/trazel_hostile_absolute", R::AbsolutePath), kGood},
        // The refused link is not there, so the member below it lands inside as a plain folder.
        HostileRow{"hostile_symlink_absolute.tar", refusal("etc", R::LinkAbsolute),
                   "d etc\nf etc/trazel_hostile_evil \"outside\\n\"\n" + kGood},
        HostileRow{"hostile_symlink_parent.tar", refusal("up", R::LinkLeavesFolder),
                   kGood + "d up\nf up/evil \"outside\\n\"\n"},
        // A link that stays inside is written, but nothing may be written through it or over it.
        HostileRow{"hostile_through_link.tar", refusal("in/evil", R::ThroughLink) + refusal("in", R::ThroughLink),
                   kGood + "l in -> .\n"},
        // "s/../evil" reads as "evil" but resolves through the link s to the folder's parent.
        HostileRow{"hostile_link_climb.tar",
                   refusal("l", R::LinkLeavesFolder) + refusal("deep/l2", R::LinkLeavesFolder),
                   kGood + "l s -> .\n"},
        HostileRow{"hostile_hardlink.tar",
                   refusal("passwd", R::HardLinkOutside) + refusal("up", R::HardLinkOutside) +
                       refusal("missing", R::HardLinkOutside),
                   kGood + "f good_link \"written\\n\"\n"},
        HostileRow{"hostile_device.tar", refusal("null", R::SpecialFile) + refusal("fifo", R::SpecialFile), kGood},
        HostileRow{"hostile_dotdot.zip",
                   refusal("../evil", R::ParentReference) +
                       refusal("/tmp/trazel_hostile_zip_absolute", R::AbsolutePath),
                   kGood}),
    [](const testing::TestParamInfo<HostileRow>& info) { return "row" + std::to_string(info.index); });

// Set-user-id, set-group-id and sticky bits from an archive never reach the disk.
TEST(OsArchive, ExtractionDropsSpecialModeBits)
{
    ScratchFolder out;
    OsArchiveReport report;
    ASSERT_TRUE(Os_ExtractArchive(fixture("setuid_member.tar").c_str(), out.path().c_str(), &report)) << report.error;
    struct stat tool {};
    struct stat shared {};
    ASSERT_EQ(stat((out / "tool").c_str(), &tool), 0);
    ASSERT_EQ(stat((out / "shared").c_str(), &shared), 0);
    EXPECT_EQ(tool.st_mode & 07000, 0u);
    EXPECT_EQ(shared.st_mode & 07000, 0u);
    EXPECT_EQ(tool.st_mode & 0700, 0700u);
}

// Damaged or foreign input is an error with libarchive's text, never a silent success.
TEST(OsArchive, UnreadableArchivesReportAnError)
{
    for (const char* name : {"truncated.tgz", "not_an_archive.zip", "no_such_file.tar"}) {
        ScratchFolder out;
        OsArchiveReport report;
        EXPECT_FALSE(Os_ExtractArchive(fixture(name).c_str(), out.path().c_str(), &report)) << name;
        EXPECT_FALSE(report.error.empty()) << name;
        EXPECT_TRUE(report.refused.empty()) << name;
    }
}

TEST(OsArchive, ExtractionIntoAMissingFolderFails)
{
    ScratchFolder root;
    OsArchiveReport report;
    EXPECT_FALSE(Os_ExtractArchive(fixture("board.tar").c_str(), (root / "missing").c_str(), &report));
    EXPECT_FALSE(report.error.empty());
    EXPECT_EQ(dumpTree(root.path()), "");
}

// The working folder is borrowed for the extraction and must come back, also after a failure.
TEST(OsArchive, ExtractionRestoresTheWorkingFolder)
{
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    ScratchFolder out;
    Os_ExtractArchive(fixture("board.tgz").c_str(), out.path().c_str(), nullptr);
    Os_ExtractArchive(fixture("hostile_dotdot.tar").c_str(), out.path().c_str(), nullptr);
    char after[4096];
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(before, after);
}

struct DecompressRow {
    const char* fixture;
    std::string expected;
};

TEST(OsArchive, DecompressGivesTheStoredBytes)
{
    const std::string tar = readFile(fixture("board.tar"));
    const DecompressRow rows[] = {
        {"board.gz",          "one compressed file, not a tar\n"},
        {"empty.gz",          ""},
        {"board.tgz",         tar},
        {"board_lzw.tar.Z",   tar},
        {"board_lower.tar.z", tar},
    };
    for (const DecompressRow& row : rows) {
        ScratchFolder out;
        OsArchiveReport report;
        EXPECT_TRUE(Os_DecompressFile(fixture(row.fixture).c_str(), (out / "plain").c_str(), &report))
            << row.fixture << ": " << report.error;
        std::string plain = readFile(out / "plain");
        EXPECT_EQ(plain.size(), row.expected.size()) << row.fixture;
        EXPECT_TRUE(plain == row.expected) << row.fixture;
    }
}

// A file that is not compressed, or a stream cut short, leaves no output file (nor a partial one).
TEST(OsArchive, DecompressFailureLeavesNoFile)
{
    for (const char* name : {"board.tar", "truncated.tgz", "not_an_archive.zip"}) {
        ScratchFolder out;
        OsArchiveReport report;
        EXPECT_FALSE(Os_DecompressFile(fixture(name).c_str(), (out / "plain").c_str(), &report)) << name;
        EXPECT_FALSE(report.error.empty()) << name;
        EXPECT_EQ(dumpTree(out.path()), "") << name;
    }
}

void makeJobTree(const ScratchFolder& root)
{
    ASSERT_EQ(mkdir((root / "job").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((root / "job/matrix").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((root / "job/empty").c_str(), 0755), 0);
    ASSERT_TRUE(archive_test::writeFile(root / "job/matrix/matrix", "UNITS=INCH\n"));
    ASSERT_TRUE(archive_test::writeFile(root / "job/big", std::string(200000, 'x') + "end"));
    ASSERT_EQ(symlink("matrix/matrix", (root / "job/link").c_str()), 0);
}

// A tar of a folder re-extracts to the same tree, its members named from the folder's own name.
TEST(OsArchive, TarOfAFolderReExtractsToTheSameTree)
{
    ScratchFolder src;
    makeJobTree(src);
    for (const char* source : {"job", "job/"}) {
        ScratchFolder work;
        OsArchiveReport report;
        ASSERT_TRUE(Os_WriteTar((work / "job.tar").c_str(), (src / source).c_str(), &report)) << report.error;
        ASSERT_EQ(mkdir((work / "out").c_str(), 0700), 0);
        ASSERT_TRUE(Os_ExtractArchive((work / "job.tar").c_str(), (work / "out").c_str(), &report)) << report.error;
        EXPECT_EQ(dumpTree(work / "out"), dumpTree(src.path())) << source;
    }
}

// Writing the tar inside the folder being packed must not pack the tar into itself.
TEST(OsArchive, TarWrittenInsideItsSourceLeavesItselfOut)
{
    ScratchFolder src;
    makeJobTree(src);
    std::string expected = dumpTree(src.path());
    OsArchiveReport report;
    ASSERT_TRUE(Os_WriteTar((src / "job/job.tar").c_str(), (src / "job").c_str(), &report)) << report.error;
    ScratchFolder out;
    ASSERT_TRUE(Os_ExtractArchive((src / "job/job.tar").c_str(), out.path().c_str(), &report)) << report.error;
    EXPECT_EQ(dumpTree(out.path()), expected);
}

TEST(OsArchive, TarRefusesAFifoAndWritesNothing)
{
    ScratchFolder src;
    makeJobTree(src);
    ASSERT_EQ(mkfifo((src / "job/pipe").c_str(), 0600), 0);
    ScratchFolder work;
    OsArchiveReport report;
    EXPECT_FALSE(Os_WriteTar((work / "job.tar").c_str(), (src / "job").c_str(), &report));
    EXPECT_EQ(refusals(report), refusal("job/pipe", R::SpecialFile));
    EXPECT_EQ(dumpTree(work.path()), "");
}

TEST(OsArchive, TarOfAMissingSourceFails)
{
    ScratchFolder work;
    OsArchiveReport report;
    EXPECT_FALSE(Os_WriteTar((work / "job.tar").c_str(), (work / "missing").c_str(), &report));
    EXPECT_FALSE(report.error.empty());
    EXPECT_EQ(dumpTree(work.path()), "");
}

// The gzip stream must end exactly with its trailer: block padding after it would make the file
// unreadable for strict readers. The last four bytes hold the input size.
TEST(OsArchive, GzipRoundTripsWithoutPadding)
{
    ScratchFolder work;
    const std::string tar = readFile(fixture("board.tar"));
    OsArchiveReport report;
    ASSERT_TRUE(Os_GzipFile(fixture("board.tar").c_str(), (work / "board.tgz").c_str(), &report)) << report.error;
    std::string gz = readFile(work / "board.tgz");
    ASSERT_GE(gz.size(), 18u);
    EXPECT_EQ(static_cast<unsigned char>(gz[0]), 0x1f);
    EXPECT_EQ(static_cast<unsigned char>(gz[1]), 0x8b);
    uint32_t size = 0;
    for (int i = 0; i < 4; ++i)
        size |= static_cast<uint32_t>(static_cast<unsigned char>(gz[gz.size() - 4 + i])) << (8 * i);
    EXPECT_EQ(size, tar.size());
    ASSERT_TRUE(Os_DecompressFile((work / "board.tgz").c_str(), (work / "back").c_str(), &report)) << report.error;
    EXPECT_TRUE(readFile(work / "back") == tar);
}

// A tar whose second header is damaged (its checksum no longer matches): the reader skips the
// header and retries; the members after it are still unpacked and the damage is reported.
TEST(OsArchive, ExtractionGoesOnAfterADamagedHeader)
{
    ScratchFolder src;
    ASSERT_EQ(mkdir((src / "job").c_str(), 0755), 0);
    for (const char* name : {"job/a", "job/b", "job/c"})
        ASSERT_TRUE(archive_test::writeFile(src / name, std::string("contents of ") + name));
    ScratchFolder work;
    OsArchiveReport report;
    ASSERT_TRUE(Os_WriteTar((work / "job.tar").c_str(), (src / "job").c_str(), &report)) << report.error;
    std::string tar = readFile(work / "job.tar");
    size_t header = std::string::npos;
    for (size_t at = 0; at + 512 <= tar.size(); at += 512) {
        if (tar.compare(at, 6, std::string("job/b\0", 6)) == 0) {
            header = at;
            break;
        }
    }
    ASSERT_NE(header, std::string::npos);
    tar[header + 148] = tar[header + 148] == '1' ? '2' : '1'; // the first digit of the checksum
    ASSERT_TRUE(archive_test::writeFile(work / "damaged.tar", tar));
    ASSERT_EQ(mkdir((work / "out").c_str(), 0700), 0);
    EXPECT_FALSE(Os_ExtractArchive((work / "damaged.tar").c_str(), (work / "out").c_str(), &report));
    EXPECT_FALSE(report.error.empty());
    EXPECT_EQ(readFile(work / "out/job/a"), "contents of job/a");
    EXPECT_EQ(readFile(work / "out/job/c"), "contents of job/c");
}

// More member data than the limit stops unpacking with a message saying so, for archives and for
// single compressed streams alike.
TEST(OsArchive, ExpansionBeyondTheLimitStops)
{
    ScratchFolder src;
    ASSERT_EQ(mkdir((src / "job").c_str(), 0755), 0);
    ASSERT_TRUE(archive_test::writeFile(src / "job/big", std::string(3 << 20, '\0')));
    ASSERT_TRUE(archive_test::writeFile(src / "job/later", "never reached")); // after "job/big" in name order
    ScratchFolder work;
    OsArchiveReport report;
    ASSERT_TRUE(Os_WriteTar((work / "job.tar").c_str(), (src / "job").c_str(), &report)) << report.error;
    ASSERT_TRUE(Os_GzipFile((work / "job.tar").c_str(), (work / "job.tgz").c_str(), &report)) << report.error;
    ASSERT_EQ(mkdir((work / "out").c_str(), 0700), 0);
    EXPECT_FALSE(Os_ExtractArchive((work / "job.tgz").c_str(), (work / "out").c_str(), &report, 1 << 20));
    EXPECT_NE(report.error.find("expands to more than 1 MB"), std::string::npos) << report.error;
    EXPECT_FALSE(exists(work / "out/job/later"));

    EXPECT_FALSE(Os_DecompressFile((work / "job.tgz").c_str(), (work / "plain").c_str(), &report, 1 << 20));
    EXPECT_NE(report.error.find("expands to more than 1 MB"), std::string::npos) << report.error;
    EXPECT_FALSE(exists(work / "plain"));
    EXPECT_TRUE(Os_DecompressFile((work / "job.tgz").c_str(), (work / "plain").c_str(), &report, 8 << 20))
        << report.error;
}

TEST(OsArchive, ExpansionLimitGrowsWithTheArchive)
{
    const uint64_t mb = uint64_t{1} << 20;
    EXPECT_EQ(Os_ArchiveExpansionLimit(0), 256 * mb);
    EXPECT_EQ(Os_ArchiveExpansionLimit(1 * mb), 256 * mb); // 1 MB may not become 1 GB
    EXPECT_EQ(Os_ArchiveExpansionLimit(50 * mb), 5000 * mb);
    EXPECT_EQ(Os_ArchiveExpansionLimit(UINT64_MAX / 2), UINT64_MAX);
}

struct GuardRow {
    const char* name;
    os_archive::MemberKind kind;
    const char* target;
    int refusal;            // -1: accepted
    const char* canonical;  // when accepted
};

// The lexical rules on names and link targets, one row per rule edge.
TEST(OsArchiveGuard, NamesAndLinkTargets)
{
    using K = os_archive::MemberKind;
    const GuardRow rows[] = {
        {"a/./b//c",  K::File,     nullptr,        -1,                                  "a/b/c"},
        {"./",        K::Folder,   nullptr,        -1,                                  ""},
        {"./",        K::File,     nullptr,        static_cast<int>(R::EmptyName),      ""},
        {"",          K::File,     nullptr,        static_cast<int>(R::EmptyName),      ""},
        {"a/..",      K::Folder,   nullptr,        static_cast<int>(R::ParentReference), ""},
        {"..a/b..",   K::File,     nullptr,        -1,                                  "..a/b.."},
        {"//x",       K::File,     nullptr,        static_cast<int>(R::AbsolutePath),   ""},
        {"d/e/l",     K::SymLink,  "../../x",      -1,                                  "d/e/l"},
        {"d/e/l",     K::SymLink,  "../../../x",   static_cast<int>(R::LinkLeavesFolder), ""},
        {"d/l",       K::SymLink,  "./.././x",     -1,                                  "d/l"},
        {"d/l",       K::SymLink,  "x/../y",       static_cast<int>(R::LinkLeavesFolder), ""},
        {"l",         K::SymLink,  "/x",           static_cast<int>(R::LinkAbsolute),   ""},
        {"l",         K::SymLink,  "..",           static_cast<int>(R::LinkLeavesFolder), ""},
        {"h",         K::HardLink, "never/written", static_cast<int>(R::HardLinkOutside), ""},
        {"p",         K::Special,  nullptr,        static_cast<int>(R::SpecialFile),    ""},
    };
    for (const GuardRow& row : rows) {
        os_archive::ArchiveGuard guard;
        std::string canonical;
        std::string link;
        auto result = guard.check(row.name, row.kind, row.target, canonical, link);
        EXPECT_EQ(result ? static_cast<int>(*result) : -1, row.refusal) << row.name << " -> " << (row.target ? row.target : "");
        if (!result) {
            EXPECT_EQ(canonical, row.canonical) << row.name;
        }
    }
}

// A regular file replaced by a link is no longer a hard-link target: linking to it would copy
// the link into another folder, where its relative target means something else.
TEST(OsArchiveGuard, FileReplacedByALinkIsNoHardLinkTarget)
{
    using K = os_archive::MemberKind;
    os_archive::ArchiveGuard guard;
    std::string canonical;
    std::string link;
    guard.written("d/e/f", K::File);
    EXPECT_FALSE(guard.check("h", K::HardLink, "d/e/f", canonical, link));
    EXPECT_EQ(link, "d/e/f");
    guard.written("d/e/f", K::SymLink);
    EXPECT_EQ(guard.check("h", K::HardLink, "d/e/f", canonical, link), R::HardLinkOutside);
}

} // namespace

namespace {

// The strict form takes no link at all, not even one that stays inside, and stops at the member
// limit: exactly that many members still unpack, one more does not.
TEST(OsArchive, StrictExtractionRefusesEveryLinkAndCountsMembers)
{
    ScratchFolder out;
    OsArchiveReport report;
    OsExtractOptions options;
    options.refuseLinks = true;
    EXPECT_FALSE(Os_ExtractArchiveWith(fixture("safe_links.tar").c_str(), out.path().c_str(), &report, options));
    ASSERT_FALSE(report.refused.empty());
    for (const OsArchiveRefused& r : report.refused)
        EXPECT_EQ(r.reason, R::LinkNotAccepted) << r.member;

    ScratchFolder plain;
    OsArchiveReport counted;
    ASSERT_TRUE(Os_ExtractArchive(fixture("board.tar").c_str(), plain.path().c_str(), &counted));
    // The board tar holds one member per entry of its tree.
    std::string tree = dumpTree(plain.path());
    auto members = static_cast<uint32_t>(std::count(tree.begin(), tree.end(), '\n'));
    for (uint32_t limit : {members, members + 1}) {
        ScratchFolder at;
        OsArchiveReport r;
        options = OsExtractOptions();
        options.maxMembers = limit;
        EXPECT_TRUE(Os_ExtractArchiveWith(fixture("board.tar").c_str(), at.path().c_str(), &r, options)) << limit;
    }
    ScratchFolder below;
    OsArchiveReport r;
    options.maxMembers = members - 1;
    EXPECT_FALSE(Os_ExtractArchiveWith(fixture("board.tar").c_str(), below.path().c_str(), &r, options));
    EXPECT_NE(r.error.find("more than"), std::string::npos) << r.error;
}

} // namespace
