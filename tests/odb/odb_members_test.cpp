// Member files stored compressed (.z, .zip) are undone in process inside the job's private
// folder and written back as stored; misc/info, input/ and user/ travel with the job unchanged.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "odb/odb_job.h"
#include "odb_test_support.h"
#include "odb_zip_builder.h"
#include "platform/os/os_archive.h"

namespace {

using archive_test::exists;
using archive_test::namesIn;
using archive_test::readFile;
using archive_test::ScratchFolder;
using archive_test::writeFile;

const char* const kFeatures = "#\n# features\n#\nP 1.0 2.0 0 P 0 0\n";

void memberMakeDirs(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0755);
    ::mkdir(path.c_str(), 0755);
}

// A job folder <source>/odb with one step "pcb" and one layer "top".
std::string memberMakeJob(const ScratchFolder& source)
{
    std::string job = source / "odb";
    memberMakeDirs(job + "/matrix");
    memberMakeDirs(job + "/steps/pcb/layers/top");
    writeFile(job + "/matrix/matrix", "STEP {\n    COL=1\n    NAME=pcb\n}\n\nLAYER {\n    ROW=1\n    NAME=top\n}\n");
    writeFile(job + "/steps/pcb/stephdr", "UNITS=INCH\n");
    return job;
}

std::string memberGzipped(const ScratchFolder& source, const std::string& text)
{
    std::string plain = source / "plain", packed = source / "packed.gz";
    writeFile(plain, text);
    OsArchiveReport report;
    EXPECT_TRUE(Os_GzipFile(plain.c_str(), packed.c_str(), &report));
    std::string bytes = readFile(packed);
    ::unlink(plain.c_str()), ::unlink(packed.c_str());
    return bytes;
}

std::string memberZipped(const std::string& member, const std::string& text)
{
    odb_test::ZipBuilder zip;
    zip.file(member, text);
    return zip.bytes();
}

const OdbKeptFile* keptFeatures(const OdbJob& job)
{
    if (job.Steps().empty() || job.Steps()[0]->layers.empty())
        return nullptr;
    for (const OdbKeptFile& file : job.Steps()[0]->layers[0]->kept)
        if (file.name.rfind("features", 0) == 0)
            return &file;
    return nullptr;
}

std::string memberEscapeName(const char* what)
{
    return std::string("trazel_odb_member_escape_") + what + "_" + std::to_string(::getpid());
}

struct MemberRow {
    const char* stored;
    // The member's bytes as stored, made from the text it holds.
    std::string (*make)(const ScratchFolder& source, const std::string& text);
};

const MemberRow kMembers[] = {
    {"features", [](const ScratchFolder&, const std::string& text) { return text; }},
    {"features.z", memberGzipped},
    {"features.zip", [](const ScratchFolder&, const std::string& text) { return memberZipped("features", text); }},
    {"features.zip", [](const ScratchFolder&, const std::string& text) { return memberZipped("other-name", text); }},
};

class OdbCompressedMember : public ::testing::TestWithParam<MemberRow> {
protected:
    void SetUp() override { odb_test::openCatalogue(); }
};

// The reader gets the text undone; the job's files stay as they were, the write gives the member
// back as stored, and no decompressed copy is left in the private folder.
TEST_P(OdbCompressedMember, IsUndoneInProcessAndWrittenBackAsStored)
{
    ScratchFolder source, root, out;
    std::string job = memberMakeJob(source);
    std::string stored = GetParam().make(source, kFeatures);
    ASSERT_TRUE(writeFile(job + "/steps/pcb/layers/top/" + GetParam().stored, stored));
    std::string before = archive_test::dumpTree(job);
    OdbJob read(odb_test::optionsIn(root.path()));
    ASSERT_TRUE(read.Init(job, false));
    ASSERT_TRUE(read.Read()) << read.Log().FormatText();
    const bool plain = GetParam().stored == std::string("features");
    const OdbKeptFile* file = keptFeatures(read);
    if (plain) {
        // A plain features file is read into its records rather than kept.
        EXPECT_EQ(file, nullptr);
        EXPECT_TRUE(read.Steps()[0]->layers[0]->hasFeatures);
    } else {
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->name, GetParam().stored);
        EXPECT_EQ(file->text, kFeatures);
        EXPECT_EQ(file->data, stored);
    }
    EXPECT_EQ(read.Log().FormatText().find("features"), std::string::npos) << read.Log().FormatText();
    std::vector<std::string> privateNames = namesIn(read.PrivateDir());
    EXPECT_TRUE(std::none_of(privateNames.begin(), privateNames.end(),
                             [](const std::string& n) { return n.rfind("member", 0) == 0; }));
    ASSERT_TRUE(read.WriteTree(out.path()));
    EXPECT_EQ(readFile(out / ("odb/steps/pcb/layers/top/" + std::string(GetParam().stored))), stored);
    EXPECT_EQ(GetParam().stored == std::string("features"), exists(out / "odb/steps/pcb/layers/top/features"));
    EXPECT_EQ(archive_test::dumpTree(job), before);
}

INSTANTIATE_TEST_SUITE_P(Forms, OdbCompressedMember, ::testing::ValuesIn(kMembers),
                         [](const ::testing::TestParamInfo<MemberRow>& info) {
                             return "row" + std::to_string(info.index);
                         });

struct HostileMemberRow {
    const char* name;
    const char* stored;
    std::string (*make)(const ScratchFolder& source, const std::string& escape);
};

const HostileMemberRow kHostileMembers[] = {
    {"gzip_bomb", "features.z",
     [](const ScratchFolder& s, const std::string&) { return memberGzipped(s, std::string(4 << 20, 'x')); }},
    {"zip_bomb", "features.zip",
     [](const ScratchFolder&, const std::string&) { return memberZipped("features", std::string(4 << 20, 'x')); }},
    {"zip_climbs", "features.zip",
     [](const ScratchFolder&, const std::string& e) { return memberZipped("../../" + e, kFeatures); }},
    {"zip_absolute", "features.zip",
     [](const ScratchFolder&, const std::string& e) { return memberZipped("/tmp/" + e, kFeatures); }},
    {"not_compressed", "features.z", [](const ScratchFolder&, const std::string&) { return std::string(kFeatures); }},
};

class OdbHostileMember : public ::testing::TestWithParam<HostileMemberRow> {
protected:
    void SetUp() override { odb_test::openCatalogue(); }
};

// A member that cannot be undone safely gives the readers nothing, is listed with its file's name,
// writes nothing outside the private folder, and is still written back as stored.
TEST_P(OdbHostileMember, GivesNothingWritesNothingOutsideAndIsKeptAsStored)
{
    ScratchFolder source, root, out;
    std::string job = memberMakeJob(source);
    std::string escape = memberEscapeName(GetParam().name);
    std::string stored = GetParam().make(source, escape);
    ASSERT_TRUE(writeFile(job + "/steps/pcb/layers/top/" + GetParam().stored, stored));
    OdbJobOptions options = odb_test::optionsIn(root.path());
    options.maxBytes = 1 << 20;
    OdbJob read(options);
    ASSERT_TRUE(read.Init(job, false));
    ASSERT_TRUE(read.Read());
    const OdbKeptFile* file = keptFeatures(read);
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->text.empty());
    EXPECT_EQ(file->data, stored);
    EXPECT_NE(read.Log().FormatText().find(GetParam().stored), std::string::npos) << read.Log().FormatText();
    EXPECT_FALSE(exists(root / escape));
    EXPECT_FALSE(exists("/tmp/" + escape));
    EXPECT_EQ(namesIn(root.path()).size(), 1u);
    ASSERT_TRUE(read.WriteTree(out.path()));
    EXPECT_EQ(readFile(out / ("odb/steps/pcb/layers/top/" + std::string(GetParam().stored))), stored);
    read.Release();
    EXPECT_TRUE(namesIn(root.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Members, OdbHostileMember, ::testing::ValuesIn(kHostileMembers),
                         [](const ::testing::TestParamInfo<HostileMemberRow>& info) { return info.param.name; });

// misc/info, input/ and user/ come back as they were, empty folders included; a link or a FIFO
// in them is listed and neither kept nor followed, and a FIFO never hangs the read.
TEST(OdbCarried, InfoInputAndUserComeBackAsRead)
{
    odb_test::openCatalogue();
    ScratchFolder source, root, out;
    std::string job = memberMakeJob(source);
    memberMakeDirs(job + "/misc");
    memberMakeDirs(job + "/input");
    memberMakeDirs(job + "/user/notes");
    memberMakeDirs(job + "/user/empty");
    const std::string info = "UNITS = INCH\r\nODB_VERSION_MAJOR=7\r\n  weird line without equals\n";
    ASSERT_TRUE(writeFile(job + "/misc/info", info));
    ASSERT_TRUE(writeFile(job + "/user/notes/a.txt", std::string("bytes\0kept\n", 11)));
    ASSERT_EQ(::symlink("/etc/passwd", (job + "/user/link").c_str()), 0);
    ASSERT_EQ(::mkfifo((job + "/user/fifo").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((job + "/steps/pcb/layers/top/features").c_str(), 0644), 0);
    OdbJob read(odb_test::optionsIn(root.path()));
    ASSERT_TRUE(read.Init(job, false));
    ASSERT_TRUE(read.Read());
    ASSERT_TRUE(read.WriteTree(out.path()));
    EXPECT_EQ(readFile(out / "odb/misc/info"), info);
    EXPECT_EQ(readFile(out / "odb/user/notes/a.txt"), std::string("bytes\0kept\n", 11));
    struct stat st {};
    EXPECT_TRUE(::lstat((out / "odb/input").c_str(), &st) == 0 && S_ISDIR(st.st_mode));
    EXPECT_TRUE(::lstat((out / "odb/user/empty").c_str(), &st) == 0 && S_ISDIR(st.st_mode));
    EXPECT_NE(::lstat((out / "odb/user/link").c_str(), &st), 0);
    EXPECT_NE(read.Log().FormatText().find("user/link"), std::string::npos) << read.Log().FormatText();
    EXPECT_NE(read.Log().FormatText().find("user/fifo"), std::string::npos) << read.Log().FormatText();
    EXPECT_NE(::lstat((out / "odb/user/fifo").c_str(), &st), 0);

    // A carried folder blocked by a file where it goes fails the write and leaves the file.
    ScratchFolder blocked;
    memberMakeDirs(blocked / "odb");
    ASSERT_TRUE(writeFile(blocked / "odb/input", "a file"));
    EXPECT_FALSE(read.WriteTree(blocked.path()));
    EXPECT_EQ(readFile(blocked / "odb/input"), "a file");
}

// A carried file over the job's size limit is listed and not kept; one at the limit is kept.
TEST(OdbCarried, FilesOverTheLimitAreListedNotKept)
{
    odb_test::openCatalogue();
    ScratchFolder source, root, out;
    std::string job = memberMakeJob(source);
    memberMakeDirs(job + "/user");
    ASSERT_TRUE(writeFile(job + "/user/at-limit", std::string(1 << 16, 'a')));
    ASSERT_TRUE(writeFile(job + "/user/over-limit", std::string((1 << 16) + 1, 'b')));
    OdbJobOptions options = odb_test::optionsIn(root.path());
    options.maxBytes = 1 << 16;
    OdbJob read(options);
    ASSERT_TRUE(read.Init(job, false));
    ASSERT_TRUE(read.Read());
    ASSERT_TRUE(read.WriteTree(out.path()));
    EXPECT_EQ(readFile(out / "odb/user/at-limit").size(), 1u << 16);
    EXPECT_FALSE(exists(out / "odb/user/over-limit"));
    EXPECT_NE(read.Log().FormatText().find("user/over-limit"), std::string::npos) << read.Log().FormatText();
}

} // namespace
