// The AOI job log: one line a layer written, failed, notified or re-sent, in the output folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "aoi/aoi_log.h"
#include "aoi/aoi_pref.h"
#include "aoi_env.h"
#include "platform/os/os_clock.h"
#include "support/temp_dir.h"
#include "support/text_file.h"

namespace {

class AoiLogTest : public AoiTest {
protected:
    void SetUp() override
    {
        AoiTest::SetUp();
        Pref_WriteString(kAoiPrefSection, "camtek_output_dir", dir.path().c_str());
        Clock_SetTest(1797355301, 0); // Tue Dec 15 2026, in the afternoon
    }
    void TearDown() override
    {
        Clock_UseSystem();
        AoiTest::TearDown();
    }
    TempDir dir;
};

TEST_F(AoiLogTest, EveryKindOfLineEndsAsTheStationExpects)
{
    const std::string time = AoiLog_Time();
    ASSERT_EQ(time.size(), 25u); // ctime's 24 characters and the blank of its line end
    EXPECT_EQ(time.substr(20, 5), "2026 ");
    AoiLog_Output("panel7", 2, "2v50");
    AoiLog_Failed("panel7", 3, "2v50");
    AoiLog_Network("panel7", 2, "2v50", false);
    AoiLog_Resend("panel7_2.flg", true);
    EXPECT_EQ(Test_ReadFile(dir.file("camtek.log")),
              "Output:panel7 Layer:2 AOI_set:2v50 Time:" + time + " \n" +
                  "Failed to output:panel7 Layer:3 AOI_set:2v50 Time:" + time + " \n" +
                  "Job:panel7 Layer:2 AOI_set:2v50 Time:" + time + " Network:Fail\n" +
                  "JobResend:panel7_2.flg Time:" + time + " Network:Success\n");
}

TEST_F(AoiLogTest, MissingOutputFolderLosesTheLineSilently)
{
    Pref_WriteString(kAoiPrefSection, "camtek_output_dir", dir.file("gone").c_str());
    AoiLog_Output("panel7", 2, "2v50");
    EXPECT_FALSE(std::filesystem::exists(dir.file("gone")));
    EXPECT_EQ(boxes(), 0);
}

} // namespace
