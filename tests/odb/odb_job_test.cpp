#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "odb/odb_job.h"
#include "odb_test_support.h"
#include "platform/os/os_archive.h"

namespace {

using archive_test::ScratchFolder;

struct RealJob {
    const char* file;
    const char* name;
    size_t layers;
    const char* stepAttr; // a step attribute the job has, or null
};

const RealJob kRealJobs[] = {
    {"flat_hierarchy-odb.tgz", "odb", 0, nullptr},
    {"odbpp-sample.zip", "odb", 0, nullptr},
    {"sandbox-odb_wifi.tgz", "odb", 0, ".out_drill_full"},
    {"minimal-test-odb.zip", "minimal-test-odb", 2, nullptr},
};

std::string pathOf(const RealJob& job)
{
    if (std::string(job.file) == "minimal-test-odb.zip")
        return Test_DataPath("/odb/minimal-test-odb.zip");
    return odb_test::realJob(job.file);
}

class OdbRealJobTest : public ::testing::TestWithParam<RealJob> {
protected:
    void SetUp() override { odb_test::openCatalogue(); }
};

TEST_P(OdbRealJobTest, OpensAndReadsMatrixStepsAndAttributes)
{
    const RealJob& real = GetParam();
    std::string path = pathOf(real);
    if (path.empty())
        GTEST_SKIP() << "the shared ODB++ jobs are not beside the source tree";
    ScratchFolder root;
    OdbJob job(odb_test::optionsIn(root.path()));
    ASSERT_TRUE(job.Init(path, false));
    ASSERT_TRUE(job.Read()) << job.Log().FormatText();
    EXPECT_EQ(job.Name(), real.name);
    EXPECT_TRUE(job.Unpacked());
    ASSERT_EQ(job.Steps().size(), 1u);
    EXPECT_EQ(job.Steps()[0]->name, "pcb");
    EXPECT_EQ(job.Steps()[0]->layers.size(), job.Matrix().Layers().size());
    if (real.layers) {
        EXPECT_EQ(job.Matrix().Layers().size(), real.layers);
    }
    EXPECT_GT(job.Attributes().system.Count(), 50);
    if (real.stepAttr) {
        const OdbAttrValue* v = job.FindAttr(job.Steps()[0].get(), nullptr, real.stepAttr);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->definition->Kind(), OdbAttrKind::Boolean);
        EXPECT_FALSE(v->boolean);
        const OdbStepDir* step = job.Steps()[0].get();
        const OdbLayerDir* layer = step->layers.front().get();
        OdbDynamicContext c = job.DynamicContext(step, layer, 1, 2);
        EXPECT_EQ(Odb_ExpandDynamicText("$$job/$$step/$$layer $$" + std::string(real.stepAttr) + " $$.primary_side", c),
                  "odb/pcb/" + layer->name + " NO top");
    }
    // The log names the files by the archive and their place in the job.
    for (const std::string& line : job.Log().Lines()) {
        bool isFile = line.rfind("FILE: ", 0) == 0;
        EXPECT_TRUE(!isFile || line.rfind("FILE: " + path + ": " + real.name + "/", 0) == 0) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(SharedJobs, OdbRealJobTest, ::testing::ValuesIn(kRealJobs),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             std::replace_if(name.begin(), name.end(), [](char c) { return !isalnum(c); }, '_');
                             return name;
                         });

} // namespace

namespace {

// Every file of a tree below `root`, as relative paths.
void filesBelow(const std::string& root, const std::string& relative, std::vector<std::string>& out)
{
    for (const std::string& name : archive_test::namesIn(relative.empty() ? root : root + "/" + relative)) {
        std::string rel = relative.empty() ? name : relative + "/" + name;
        struct stat st {};
        if (lstat((root + "/" + rel).c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            filesBelow(root, rel, out);
        else
            out.push_back(rel);
    }
}

bool isTreeFolder(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A job read and written again gives every file it read back byte for byte, in any dialect
// (indentation, blanks around "=", unknown keys, empty files).
TEST_P(OdbRealJobTest, WritesEveryFileItReadBackByteForByte)
{
    std::string path = pathOf(GetParam());
    if (path.empty())
        GTEST_SKIP() << "the shared ODB++ jobs are not beside the source tree";
    ScratchFolder root;
    ScratchFolder out;
    OdbJob job(odb_test::optionsIn(root.path()));
    ASSERT_TRUE(job.Init(path, false));
    ASSERT_TRUE(job.Read());
    ASSERT_TRUE(job.WriteTree(out.path()));
    std::vector<std::string> original;
    filesBelow(job.JobDir(), "", original);
    size_t compared = 0;
    for (const std::string& rel : original) {
        if (archive_test::readFile(job.JobDir() + "/" + rel).empty())
            continue;
        std::string copy = out.path() + "/" + job.Name() + "/" + rel;
        ASSERT_TRUE(archive_test::exists(copy)) << rel;
        EXPECT_EQ(archive_test::readFile(copy), archive_test::readFile(job.JobDir() + "/" + rel)) << rel;
        ++compared;
    }
    EXPECT_GT(compared, 3u);
    for (const char* carried : {"input", "user"})
        EXPECT_EQ(isTreeFolder(out.path() + "/" + job.Name() + "/" + carried), isTreeFolder(job.JobDir() + "/" + carried)) << carried;
    std::vector<std::string> copies;
    filesBelow(out.path() + "/" + job.Name(), "", copies);
    // Only the font is always written: the program's when the job has none.
    for (const std::string& rel : copies) {
        bool made = std::find(original.begin(), original.end(), rel) == original.end();
        EXPECT_FALSE(made && (rel != "fonts/standard" || job.FontFromJob())) << "made up: " << rel;
    }
}

// Releasing the job removes its private folder with the unpacked tree: nothing is left in the
// temporary root.
TEST_P(OdbRealJobTest, ReleaseLeavesNoTemporaryFolder)
{
    std::string path = pathOf(GetParam());
    if (path.empty())
        GTEST_SKIP() << "the shared ODB++ jobs are not beside the source tree";
    ScratchFolder root;
    {
        OdbJob job(odb_test::optionsIn(root.path()));
        ASSERT_TRUE(job.Init(path, false));
        ASSERT_TRUE(job.Read());
        EXPECT_EQ(archive_test::namesIn(root.path()).size(), 1u);
        size_t layers = job.Matrix().Layers().size();
        size_t lines = job.Log().Lines().size();
        job.Release();
        EXPECT_TRUE(archive_test::namesIn(root.path()).empty());
        ASSERT_TRUE(job.Init(path, false));
        ASSERT_TRUE(job.Read());
        EXPECT_EQ(job.Matrix().Layers().size(), layers);
        EXPECT_EQ(job.Log().Lines().size(), lines);
    }
    EXPECT_TRUE(archive_test::namesIn(root.path()).empty());
}

// A job read from a folder is read in place and never removed or changed by its release.
TEST(OdbJob, FolderJobIsReadInPlaceAndKept)
{
    odb_test::openCatalogue();
    ScratchFolder source;
    ScratchFolder root;
    OsArchiveReport report;
    ASSERT_TRUE(Os_ExtractArchive(Test_DataPath("/odb/minimal-test-odb.zip").c_str(), source.path().c_str(), &report));
    std::string folder = source / "minimal-test-odb";
    std::string before = archive_test::dumpTree(folder);
    {
        OdbJob job(odb_test::optionsIn(root.path()));
        ASSERT_TRUE(job.Init(folder, false));
        ASSERT_TRUE(job.Read());
        EXPECT_FALSE(job.Unpacked());
        EXPECT_EQ(job.JobDir(), folder);
        EXPECT_EQ(job.Matrix().Layers().size(), 2u);
    }
    EXPECT_EQ(archive_test::dumpTree(folder), before);
    EXPECT_TRUE(archive_test::namesIn(root.path()).empty());
}

// What the minimal job really lacks, and only that, is in the log: its own font and the keys of
// its dialect that the matrix does not know.
TEST(OdbJob, LogListsWhatTheMinimalJobLacks)
{
    odb_test::openCatalogue();
    ScratchFolder root;
    OdbJob job(odb_test::optionsIn(root.path()));
    ASSERT_TRUE(job.Init(Test_DataPath("/odb/minimal-test-odb.zip"), false));
    ASSERT_TRUE(job.Read());
    EXPECT_FALSE(job.FontFromJob());
    EXPECT_GT(job.Font().chars.size(), 60u);
    std::string log;
    for (const std::string& line : job.Log().Lines())
        log += line + "\n";
    EXPECT_NE(log.find("fonts/standard"), std::string::npos) << log;
    for (const char* key : {"COL_NAME", "ROW_NAME", "ADD_TYPE"})
        EXPECT_NE(log.find(key), std::string::npos) << key;
    EXPECT_EQ(job.Log().ErrorCount(), 6) << log;
}

// A job folder with the matrix and an empty step folder "pcb".
std::string jobFolder(const ScratchFolder& source, const std::string& matrix)
{
    std::string job = source / "job";
    for (const char* sub : {"", "/matrix", "/steps", "/steps/pcb"})
        mkdir((job + sub).c_str(), 0700);
    archive_test::writeFile(job + "/matrix/matrix", matrix);
    return job;
}

// A matrix name that is not a legal ODB++ name never becomes a path: the step is not read.
TEST(OdbJob, IllegalMatrixNamesAreNotUsedAsPaths)
{
    odb_test::openCatalogue();
    ScratchFolder source;
    ScratchFolder root;
    std::string job = jobFolder(source, "STEP {\n    NAME=../../etc\n}\nSTEP {\n    NAME=pcb\n}\nLAYER {\n    NAME=a/b\n}\n");
    ASSERT_TRUE(archive_test::writeFile(job + "/steps/pcb/stephdr", "UNITS=MM\n"));
    OdbJob odb(odb_test::optionsIn(root.path()));
    ASSERT_TRUE(odb.Init(job, false));
    ASSERT_TRUE(odb.Read());
    ASSERT_EQ(odb.Steps().size(), 1u);
    EXPECT_EQ(odb.Steps()[0]->name, "pcb");
    EXPECT_TRUE(odb.Steps()[0]->layers.empty());
    int illegal = 0;
    for (const std::string& line : odb.Log().Lines())
        illegal += line.find("not a legal ODB++ name") != std::string::npos;
    EXPECT_EQ(illegal, 2);
}

// A folder without a matrix file holds no job: nothing is read and the log says why.
TEST(OdbJob, FolderWithoutAJobIsRefused)
{
    odb_test::openCatalogue();
    ScratchFolder source;
    ScratchFolder root;
    OdbJob odb(odb_test::optionsIn(root.path()));
    ASSERT_TRUE(odb.Init(source.path(), false));
    EXPECT_FALSE(odb.Read());
    EXPECT_TRUE(odb.Cancelled());
    ASSERT_EQ(odb.Log().Lines().size(), 1u);
    EXPECT_NE(odb.Log().Lines()[0].find("holds no ODB++ job"), std::string::npos);
}

// A missing step header fails the read with the report the user can cancel.
TEST(OdbJob, MissingStepHeaderFailsTheStep)
{
    odb_test::openCatalogue();
    ScratchFolder source;
    ScratchFolder root;
    std::string job = jobFolder(source, "STEP {\n    NAME=pcb\n}\n");
    for (bool empty : {false, true}) {
        if (empty) {
            ASSERT_TRUE(archive_test::writeFile(job + "/steps/pcb/stephdr", ""));
        }
        std::vector<std::string> asked;
        OdbJob odb(odb_test::optionsIn(root.path(), &asked));
        ASSERT_TRUE(odb.Init(job, false));
        EXPECT_FALSE(odb.Read()) << empty;
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_NE(asked[0].find("stephdr"), std::string::npos);
    }
}

// Packing writes a .tgz that opens as the same job; an unrelated plain file named like the job
// beside the target is left alone.
TEST(OdbJob, PackedJobOpensAgainAndTouchesNothingElse)
{
    odb_test::openCatalogue();
    ScratchFolder root;
    ScratchFolder out;
    ASSERT_TRUE(archive_test::writeFile(out / "minimal-test-odb", "unrelated\n"));
    OdbJob job(odb_test::optionsIn(root.path()));
    ASSERT_TRUE(job.Init(Test_DataPath("/odb/minimal-test-odb.zip"), false));
    ASSERT_TRUE(job.Read());
    ASSERT_TRUE(job.Pack(out / "minimal-test-odb.tgz"));
    EXPECT_EQ(archive_test::readFile(out / "minimal-test-odb"), "unrelated\n");
    EXPECT_EQ(archive_test::namesIn(out.path()), (std::vector<std::string>{"minimal-test-odb", "minimal-test-odb.tgz"}));
    OdbJob again(odb_test::optionsIn(root.path()));
    ASSERT_TRUE(again.Init(out / "minimal-test-odb.tgz", false));
    ASSERT_TRUE(again.Read());
    EXPECT_EQ(Odb_StructuredText(again.Matrix()), Odb_StructuredText(job.Matrix()));
}

} // namespace

namespace {

// Without its private folder a job reads, unpacks and packs nothing: the failure to make the
// folder is reported and every later step fails.
TEST(OdbJob, NoPrivateFolderNoWork)
{
    odb_test::openCatalogue();
    ScratchFolder root;
    ScratchFolder out;
    std::vector<std::string> asked;
    OdbJob job(odb_test::optionsIn(root / "missing", &asked));
    EXPECT_FALSE(job.Init(Test_DataPath("/odb/minimal-test-odb.zip"), false));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find(root / "missing"), std::string::npos);
    EXPECT_FALSE(job.Read());
    EXPECT_FALSE(job.Pack(out / "job.tgz"));
    EXPECT_TRUE(archive_test::namesIn(out.path()).empty());
    EXPECT_TRUE(archive_test::namesIn(root.path()).empty());
    OdbJob never(odb_test::optionsIn(root.path()));
    EXPECT_FALSE(never.Read());
    EXPECT_FALSE(never.Pack(out / "job.tgz"));
}

} // namespace
