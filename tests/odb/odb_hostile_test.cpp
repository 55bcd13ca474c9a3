// Archives from outside are hostile until proven otherwise: whatever their members try, nothing
// is written outside the job's fresh private folder, a job with a refused member is not read,
// and releasing the job leaves no folder behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "odb/odb_job.h"
#include "odb_tar_builder.h"
#include "odb_test_support.h"
#include "platform/os/os_archive.h"

namespace {

using archive_test::exists;
using archive_test::namesIn;
using archive_test::ScratchFolder;
using archive_test::writeFile;

// A name no other run uses, for the files a member tries to put outside.
std::string escapeName(const char* what)
{
    // The process id keeps parallel runs apart in the shared /tmp, and the row's name keeps the
    // rows apart. The result has no slash, so each row can put its own climbing or absolute prefix
    // before it.
    return std::string("trazel_odb_escape_") + what + "_" + std::to_string(::getpid());
}

// The add function receives an archive that already holds a complete job, so the one thing that
// can get it refused is what the row adds.
struct HostileRow {
    const char* name;
    void (*add)(odb_test::TarBuilder& tar, const std::string& escape);
};

// Rows that ignore the escape name try a link or a device instead of an outside path. The two
// "inside" rows show that a link is refused even when its target lies within the job.
const HostileRow kHostile[] = {
    {"dotdot", [](odb_test::TarBuilder& t, const std::string& e) { t.file("../../" + e, "x"); }},
    {"deep_dotdot", [](odb_test::TarBuilder& t, const std::string& e) { t.file("odb/a/../../../../../" + e, "x"); }},
    {"absolute", [](odb_test::TarBuilder& t, const std::string& e) { t.file("/tmp/" + e, "x"); }},
    {"symlink_out", [](odb_test::TarBuilder& t, const std::string& e) {
         // The link has to precede the file: an unpacker that followed it would then write the
         // file into /tmp.
         t.symlink("odb/steps/pcb/layers", "/tmp");
         t.file("odb/steps/pcb/layers/" + e, "x");
     }},
    {"symlink_inside", [](odb_test::TarBuilder& t, const std::string&) { t.symlink("odb/misc", "matrix"); }},
    {"hardlink", [](odb_test::TarBuilder& t, const std::string&) { t.hardlink("odb/misc/attrlist", "/etc/passwd"); }},
    {"hardlink_inside", [](odb_test::TarBuilder& t, const std::string&) { t.hardlink("odb/misc/attrlist", "odb/matrix/matrix"); }},
    {"device", [](odb_test::TarBuilder& t, const std::string&) { t.device("odb/misc/attrlist"); }},
};

class OdbHostileArchive : public ::testing::TestWithParam<HostileRow> {
protected:
    void SetUp() override { odb_test::openCatalogue(); }
};

TEST_P(OdbHostileArchive, WritesNothingOutsideAndReadsNoJob)
{
    const HostileRow& row = GetParam();
    ScratchFolder source;
    ScratchFolder root;
    std::string escape = escapeName(row.name);
    odb_test::TarBuilder tar;
    tar.job("odb");
    row.add(tar, escape);
    std::string archive = source / "job.tar";
    ASSERT_TRUE(writeFile(archive, tar.bytes()));

    OdbJob job(odb_test::optionsIn(root.path()));
    // Init succeeds even for a hostile archive, as it only prepares the private folder; the
    // refusal comes from Read.
    ASSERT_TRUE(job.Init(archive, false));
    // rfind with position 0 tests for a prefix.
    EXPECT_EQ(job.PrivateDir().rfind(root.path() + "/trazel-odb-", 0), 0u);
    struct stat st {};
    ASSERT_EQ(stat(job.PrivateDir().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(job.Read());
    EXPECT_TRUE(job.Steps().empty());
    ASSERT_FALSE(job.Log().Lines().empty());
    EXPECT_NE(job.Log().Lines()[0].find("was not read"), std::string::npos) << job.Log().Lines()[0];
    EXPECT_FALSE(exists(job.PrivateDir() + "/unpacked"));
    // Members unpack into "unpacked" inside the private folder, which itself lies in root, so the
    // "../../" row would land exactly here.
    EXPECT_FALSE(exists(root / escape));
    EXPECT_FALSE(exists("/tmp/" + escape));
    // The archive's own folder must gain nothing either.
    EXPECT_EQ(namesIn(source.path()), std::vector<std::string>{"job.tar"});
    job.Release();
    EXPECT_TRUE(namesIn(root.path()).empty());
    ::unlink(("/tmp/" + escape).c_str());
}

// The row names become part of the test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Members, OdbHostileArchive, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

// A small archive that expands far beyond the limit stops there, and the job is not read.
TEST(OdbHostile, DecompressionBombStopsAtTheLimit)
{
    odb_test::openCatalogue();
    ScratchFolder source;
    ScratchFolder root;
    odb_test::TarBuilder tar;
    tar.job("odb");
    // 4 MiB of zeros shrink to a few kilobytes, while the limit set below is 1 MiB; it has to
    // count the expanded bytes, not the archive's size.
    tar.file("odb/steps/pcb/profile", std::string(4 << 20, '\0'));
    ASSERT_TRUE(writeFile(source / "bomb.tar", tar.bytes()));
    OsArchiveReport report;
    ASSERT_TRUE(Os_GzipFile((source / "bomb.tar").c_str(), (source / "bomb.tgz").c_str(), &report));

    OdbJobOptions options = odb_test::optionsIn(root.path());
    options.maxBytes = 1 << 20;
    OdbJob job(options);
    ASSERT_TRUE(job.Init(source / "bomb.tgz", false));
    EXPECT_FALSE(job.Read());
    EXPECT_FALSE(exists(job.PrivateDir() + "/unpacked"));
    job.Release();
    EXPECT_TRUE(namesIn(root.path()).empty());

    // The same archive reads under the default options, which shows that the limit caused the
    // refusal and not the odd profile. It comes after the check for an empty root because this job
    // makes its own folder there.
    OdbJob roomy(odb_test::optionsIn(root.path()));
    ASSERT_TRUE(roomy.Init(source / "bomb.tgz", false));
    EXPECT_TRUE(roomy.Read()) << roomy.Log().FormatText();
}

// More members than the limit: stopped, nothing kept.
TEST(OdbHostile, MemberLimitStopsUnpacking)
{
    odb_test::openCatalogue();
    ScratchFolder source;
    ScratchFolder root;
    odb_test::TarBuilder tar;
    tar.job("odb");
    ASSERT_TRUE(writeFile(source / "job.tar", tar.bytes()));
    // Pins the exact boundary: the builder's job just fits a limit of 6 and fails at 5. If
    // tar.job() gains or loses a member, both numbers have to move.
    for (uint32_t limit : {5u, 6u}) {
        OdbJobOptions options = odb_test::optionsIn(root.path());
        options.maxMembers = limit;
        OdbJob job(options);
        ASSERT_TRUE(job.Init(source / "job.tar", false));
        EXPECT_EQ(job.Read(), limit == 6u) << limit;
    }
    // No Release was called in the loop, so this also checks that destroying a job removes its
    // folder.
    EXPECT_TRUE(namesIn(root.path()).empty());
}

// Hostile zip members (climbing, absolute) are refused the same way.
TEST(OdbHostile, ZipMembersThatClimbAreRefused)
{
    odb_test::openCatalogue();
    ScratchFolder root;
    OdbJob job(odb_test::optionsIn(root.path()));
    ASSERT_TRUE(job.Init(Test_DataPath("/archive/hostile_dotdot.zip"), false));
    EXPECT_FALSE(job.Read());
    // These names are fixed because they are stored in the prepared zip, so no process id can be
    // added to them.
    EXPECT_FALSE(exists(root / "evil"));
    EXPECT_FALSE(exists("/tmp/trazel_hostile_zip_absolute"));
    job.Release();
    EXPECT_TRUE(namesIn(root.path()).empty());
}

// An archive whose first entry is a plain file holds no job: refused and its files removed.
TEST(OdbHostile, ArchiveWithoutAJobIsRefused)
{
    odb_test::openCatalogue();
    ScratchFolder source;
    ScratchFolder root;
    odb_test::TarBuilder tar;
    // Order matters: the complete job that follows would be readable by itself, but the plain file
    // in front of it decides.
    tar.file("readme.txt", "no job here\n");
    tar.job("zjob");
    ASSERT_TRUE(writeFile(source / "nojob.tar", tar.bytes()));
    OdbJob job(odb_test::optionsIn(root.path()));
    ASSERT_TRUE(job.Init(source / "nojob.tar", false));
    EXPECT_FALSE(job.Read());
    EXPECT_TRUE(job.Cancelled());
    // Checked without a Release: the failed Read has already removed the unpacked files.
    EXPECT_FALSE(exists(job.PrivateDir() + "/unpacked"));
}

} // namespace
