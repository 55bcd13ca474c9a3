#include <gtest/gtest.h>

#include <algorithm>

#include "odb/odb_job.h"
#include "odb_test_support.h"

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
    }
    for (const std::string& line : job.Log().Lines())
        std::printf("%s\n", line.c_str());
}

INSTANTIATE_TEST_SUITE_P(SharedJobs, OdbRealJobTest, ::testing::ValuesIn(kRealJobs),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             std::replace_if(name.begin(), name.end(), [](char c) { return !isalnum(c); }, '_');
                             return name;
                         });

} // namespace
