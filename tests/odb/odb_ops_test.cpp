#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/workspace.h"
#include "odb/odb_ops.h"
#include "odb_test_support.h"
#include "platform/ui/ui_msgbox.h"

namespace {

using archive_test::ScratchFolder;

// Every box is answered OK and counted.
int gBoxes = 0;
int answerOk(UiWindow*, const char*, const char*, uint32_t)
{
    ++gBoxes;
    return kIdOk;
}

class OdbOps : public ::testing::Test {
protected:
    void SetUp() override
    {
        odb_test::openCatalogue();
        w = Ws_Create(nullptr, nullptr, nullptr, 0, 0);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Odb_RegisterOps(), 6);
        Odb_SetJobOptions(w, odb_test::optionsIn(root.path()));
        previous = Ui_SetMessageBoxBackend(answerOk);
        gBoxes = 0;
    }
    void TearDown() override
    {
        Ui_SetMessageBoxBackend(previous);
        Cmd_ResetHandlers();
        Ws_Destroy(w);
    }
    ScratchFolder root;
    Workspace* w = nullptr;
    UiMessageBoxFn previous = nullptr;
};

// The import reads the job, converts it into the design and releases it: nothing is left in the
// slot or the temporary root.
TEST_F(OdbOps, ImportConvertsTheJobAndReleasesIt)
{
    std::string job = Test_DataPath("/odb/minimal-test-odb.zip");
    EXPECT_EQ(Cmd_RunOp(w, kOpOdbImport, 1, 0, 0, 0, 0, job.c_str()), 1);
    EXPECT_GE(gBoxes, 1); // the errors box
    EXPECT_EQ(Odb_ImportJob(w), nullptr);
    EXPECT_TRUE(archive_test::namesIn(root.path()).empty());
}

TEST_F(OdbOps, ImportRefusesAPathThatIsNoJob)
{
    ScratchFolder folder;
    EXPECT_EQ(Cmd_RunOp(w, kOpOdbImport, 1, 0, 0, 0, 0, folder.path().c_str()), 0);
    EXPECT_EQ(gBoxes, 1);
    EXPECT_TRUE(archive_test::namesIn(root.path()).empty());
}

// Without a prepared job the follow-up operations do nothing.
TEST_F(OdbOps, FollowUpsWithoutAJobDoNothing)
{
    for (int32_t op : {kOpOdbImportRollback, kOpOdbImportConvert, kOpOdbExport, kOpOdbExportRollback})
        EXPECT_EQ(Cmd_RunOp(w, op, 1, 0, 0, 0, 0, nullptr), 0) << op;
    EXPECT_EQ(gBoxes, 0);
}

// A design without layers has nothing to export: the export fails, says why, writes nothing and
// releases its job.
TEST_F(OdbOps, ExportOfADesignWithoutLayersFailsAndReleasesItsJob)
{
    std::vector<std::string> asked;
    Odb_SetJobOptions(w, odb_test::optionsIn(root.path(), &asked));
    ScratchFolder out;
    EXPECT_EQ(Cmd_RunOp(w, kOpOdbExportInitInfo, 1, 0, 0, 0, 0, (out / "job.tgz").c_str()), 0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("no layer to export"), std::string::npos) << asked[0];
    EXPECT_EQ(Odb_ExportJob(w), nullptr);
    EXPECT_TRUE(archive_test::namesIn(out.path()).empty());
    EXPECT_TRUE(archive_test::namesIn(root.path()).empty());
}

// A recorded macro holds the nested statements as lines of their own: while it plays, the job
// waits in its slot for the next line (the conversion, the export), which ends it, and nothing is
// left in the temporary root.
TEST_F(OdbOps, APlayingMacroLeavesTheJobToItsNextStatement)
{
    ASSERT_NE(w->command, nullptr);
    w->command->busy = 1;
    std::string job = Test_DataPath("/odb/minimal-test-odb.zip");
    EXPECT_EQ(Cmd_RunOp(w, kOpOdbImport, 1, 0, 0, 0, 0, job.c_str()), 1);
    ASSERT_NE(Odb_ImportJob(w), nullptr);
    EXPECT_EQ(Odb_ImportJob(w)->Name(), "minimal-test-odb");
    Cmd_RunOp(w, kOpOdbImportConvert, 0, 0, 0, 0, 0, job.c_str());
    EXPECT_EQ(Odb_ImportJob(w), nullptr);

    ScratchFolder out;
    EXPECT_EQ(Cmd_RunOp(w, kOpOdbExportInitInfo, 1, 0, 0, 0, 0, (out / "job.tgz").c_str()), 1);
    EXPECT_NE(Odb_ExportJob(w), nullptr);
    Cmd_RunOp(w, kOpOdbExport, 1, 0, 0, 0, 0, (out / "job.tgz").c_str());
    EXPECT_EQ(Odb_ExportJob(w), nullptr);
    w->command->busy = 0;
    EXPECT_TRUE(archive_test::namesIn(root.path()).empty());
}

TEST(OdbJobPath, FoldersAndArchiveNames)
{
    ScratchFolder f;
    EXPECT_FALSE(Odb_IsJobPath(f.path()));
    for (const char* name : {"a.ZIP", "a.taz", "a.tgz", "a.gz", "a.Z", "a.tar"})
        EXPECT_TRUE(Odb_IsJobPath(f / name)) << name;
    for (const char* name : {"a.rar", "a", "a.tgz/b"})
        EXPECT_FALSE(Odb_IsJobPath(f / name)) << name;
    archive_test::writeFile(f / "fonts", "");
    archive_test::writeFile(f / "matrix", "");
    EXPECT_FALSE(Odb_IsJobPath(f.path()));
    unlink((f / "fonts").c_str());
    unlink((f / "matrix").c_str());
    mkdir((f / "fonts").c_str(), 0700);
    mkdir((f / "matrix").c_str(), 0700);
    EXPECT_TRUE(Odb_IsJobPath(f.path()));
}

} // namespace
