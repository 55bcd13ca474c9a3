// The AOI batch output through the real program: a design saved by one headless run, a job file
// naming it, and camtek_batch@ in a second run writes every layer's folder and announces each to a
// fake AOI server on the loopback address, as the station would be told.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "aoi/aoi_fake_server.h"
#include "platform/os/os_process.h"
#include "support/settings_base.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "support/text_file.h"

namespace {

namespace fs = std::filesystem;

int runProgram(const TempDir& dir, const std::string& macro)
{
    const std::string program = Test_BinPath("/trazel32");
    const char* argv[] = {program.c_str(), "-headless", "-M", macro.c_str(), nullptr};
    return Os_RunProgram(argv, dir.path().c_str(), dir.file("run.txt").c_str());
}

TEST(E2eAoiBatch, JobFileIsWrittenAndEachLayerAnnouncedByTheHeadlessProgram)
{
    TempDir dir;
    FakeAoiServer server;
    fs::create_directories(dir.file("cfg"));
    fs::create_directories(dir.file("out"));
    std::ofstream(dir.file("cfg/trazel32.ini")) << "[Camtek]\ncamtek_output_dir=" << dir.file("out")
                                                << "\ncamtek_sharename=\\\\station\\aoi\ncamtek_ip_address=127.0.0.1\n"
                                                << "camtek_ip_port=" << server.port() << "\n";
    ScopedSettingsBase base(dir.file("cfg"));
    std::ofstream(dir.file("board.gbr")) << "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nD10*\nX0Y0D02*\nX10000Y0D01*\n"
                                            "X0Y5000D02*\nX10000Y5000D01*\nM02*\n";
    std::ofstream(dir.file("make.mac")) << "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" << dir.file("board.gbr")
                                        << "\"\nsetsaveasfile@ \"" << dir.file("board.cam") << "\"\n";
    ASSERT_EQ(runProgram(dir, dir.file("make.mac")), 0) << Test_ReadFile(dir.file("run.txt"));
    ASSERT_TRUE(fs::exists(dir.file("board.cam")));
    // The job of the test data, its board this design.
    std::string job = Test_ReadFile(Test_DataPath("/aoi/panel7.job"));
    const size_t at = job.find("PCB_PATH=");
    job.replace(at, job.find('\r', at) - at, "PCB_PATH=" + dir.file("board.cam"));
    std::ofstream(dir.file("board.job"), std::ios::binary) << job;
    std::ofstream(dir.file("batch.mac")) << "camtek_batch@ 1,1,0,0,0,\"" << dir.file("board.job") << "\"\n";
    ASSERT_EQ(runProgram(dir, dir.file("batch.mac")), 0) << Test_ReadFile(dir.file("run.txt"));
    EXPECT_TRUE(fs::exists(dir.file("out/board/1/2v50/INF.DAT")));
    ASSERT_EQ(server.received().size(), 1u) << "the design's one layer";
    EXPECT_EQ(server.received()[0].substr(5), "\\\\station\\aoi\\board\\1\\2v500");
    EXPECT_NE(Test_ReadFile(dir.file("out/camtek.log")).find("Job:board Layer:1 AOI_set:2v50"), std::string::npos);
    EXPECT_NE(Test_ReadFile(dir.file("out/camtek.log")).find("Network:Success"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.file("out/board_1.flg")));
}

} // namespace
