// A pipe, a folder or a device given as the file to read is refused at once: the readers open
// only regular files. Before, a FIFO blocked the import for ever, deaf to SIGTERM (a regression
// here hangs until CTest's timeout).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/temp_dir.h"
#include "translators/cad_test_setup.h"
#include "translators/cadcore/cadx_lines.h"
#include "translators/dxf/dxf_read.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/ipc350/ipc350_import.h"
#include "translators/ipc356_read.h"
#include "translators/ostrel/ostrel_import.h"

namespace {

class TrxNotAFile : public testing::Test {
protected:
    void SetUp() override
    {
        CadTest_SetUp(&f_);
        ASSERT_EQ(::mkfifo(fifo_.c_str(), 0600), 0);
        ASSERT_EQ(::mkdir(folder_.c_str(), 0700), 0);
    }
    void TearDown() override { Fixture_Destroy(&f_); }
    FixtureDesign f_;
    TempDir dir_;
    std::string fifo_ = dir_.file("pipe.cad");
    std::string folder_ = dir_.file("folder.cad");
};

TEST_F(TrxNotAFile, EveryReaderRefusesPipesFoldersAndDevices)
{
    testing::internal::CaptureStderr();
    for (const std::string& path : {fifo_, folder_, std::string("/dev/zero")}) {
        CadxLines lines;
        EXPECT_FALSE(lines.open(path.c_str())) << path;
        DxfWarnings warnings{};
        EXPECT_EQ(Dxf_ReadFile(f_.w, path.c_str(), 0, &warnings), nullptr) << path;
        EXPECT_EQ(Dxf_RecogniseFile(f_.w, path.c_str()), 1) << path << ": not a DXF file";
        EXPECT_EQ(Gencad_ImportFile(f_.w, path.c_str()), 0) << path;
        EXPECT_EQ(Ipc350_ReadFile(f_.w, path.c_str()), 1) << path << ": failed";
        EXPECT_EQ(Ipc356_ReadNetlistFile(f_.w, path.c_str(), 0, nullptr), 0) << path;
        EXPECT_EQ(Ostrel_ImportFile(f_.w, path.c_str()), 0) << path;
    }
    testing::internal::GetCapturedStderr();
}

} // namespace
