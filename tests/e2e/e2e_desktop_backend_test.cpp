// The desktop backend is a library beside the program, loaded when a run needs Qt: a headless run
// that prints nothing never maps Qt, one that prints loads the backend for the job, and a program
// whose library is missing says so (the desktop does not start; a headless print writes nothing
// and the macro goes on) instead of failing at some later call.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/os_path.h"
#include "platform/os/os_process.h"
#include "support/scoped_env.h"
#include "support/settings_base.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "support/text_file.h"

namespace {

class DesktopBackendRun : public testing::Test {
protected:
    void SetUp() override
    {
        base_ = dir_.file("base");
        ASSERT_EQ(Path_MakeDirectory(base_.c_str()), 1);
    }

    // Runs the program with the arguments, its standard output and error into the returned text;
    // with libraries given, the shared objects the dynamic loader opened go there (its "file="
    // lines).
    int run(const std::string& program, const std::vector<std::string>& args, std::string* output,
            std::string* libraries = nullptr)
    {
        ScopedSettingsBase settings(base_);
        std::vector<const char*> argv {"sh", "-c", "exec \"$0\" \"$@\" 2>&1", program.c_str()};
        for (const std::string& arg : args)
            argv.push_back(arg.c_str());
        argv.push_back(nullptr);
        const std::string outputFile = dir_.file("output.txt"), trace = dir_.file("loader");
        int status;
        if (libraries) {
            ScopedEnvironmentVariable debug("LD_DEBUG", "files");
            ScopedEnvironmentVariable debugOutput("LD_DEBUG_OUTPUT", trace);
            status = Os_RunProgram(argv.data(), dir_.path().c_str(), outputFile.c_str());
        } else {
            status = Os_RunProgram(argv.data(), dir_.path().c_str(), outputFile.c_str());
        }
        *output = Test_ReadFile(outputFile);
        if (libraries) {
            // The loader writes one file per process: the shell's and the program's.
            libraries->clear();
            for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
                if (entry.path().filename().string().rfind("loader.", 0) == 0)
                    *libraries += Test_ReadFile(entry.path().string());
        }
        return status;
    }

    std::string macro(const std::string& text)
    {
        const std::string path = dir_.file("job.mac");
        EXPECT_TRUE(Os_WriteFileAtomic(path.c_str(), text.data(), text.size()));
        return path;
    }

    TempDir dir_;
    std::string base_;
};

constexpr char kBackend[] = "libtrazel_desktop.so";

TEST_F(DesktopBackendRun, HeadlessRunThatPrintsNothingMapsNoQt)
{
    std::string output, libraries;
    const std::string job = macro("setunit@ 1\r\n");
    ASSERT_EQ(run(Test_BinPath("/trazel32"), {"-headless", "-M", job}, &output, &libraries), 0) << output;
    ASSERT_NE(libraries.find("libc.so"), std::string::npos) << "no loader trace: " << libraries;
    EXPECT_EQ(libraries.find("libQt6"), std::string::npos) << libraries;
    EXPECT_EQ(libraries.find(kBackend), std::string::npos) << libraries;
}

// The archive and font libraries are mapped when an archive is read or text drawn: importing a small
// Gerber file (a layer whose label the layer bar measures) maps neither.
TEST_F(DesktopBackendRun, HeadlessImportOfASmallFileMapsNoArchiveOrFontLibrary)
{
    std::string output, libraries;
    const std::string job = macro("setup_fmtype@ 0,1\r\nimportgbrfile@ 0,0,0,\"" +
                                  Test_DataPath("/autoimp/x2/board-Edge_Cuts.gbr") + "\"\r\n");
    ASSERT_EQ(run(Test_BinPath("/trazel32"), {"-headless", "-M", job}, &output, &libraries), 0) << output;
    ASSERT_NE(libraries.find("libc.so"), std::string::npos) << "no loader trace: " << libraries;
    EXPECT_EQ(libraries.find("libarchive"), std::string::npos) << libraries;
    EXPECT_EQ(libraries.find("libfreetype"), std::string::npos) << libraries;
}

TEST_F(DesktopBackendRun, HeadlessPrintLoadsTheBackendForTheJob)
{
    std::string output, libraries;
    const std::string job = macro("LPRINT \"printed by the backend\"\r\n");
    ASSERT_EQ(run(Test_BinPath("/trazel32"), {"-headless", "-M", job}, &output, &libraries), 0) << output;
    EXPECT_NE(libraries.find(kBackend), std::string::npos) << libraries;
    EXPECT_TRUE(Path_Exists((base_ + "/lprint.pdf").c_str())) << output;
}

// The program alone in a folder, with the files it cannot start without but not its backend.
TEST_F(DesktopBackendRun, ProgramWithoutItsBackendSaysWhy)
{
    const std::string alone = dir_.file("alone");
    ASSERT_EQ(Path_MakeDirectory(alone.c_str()), 1);
    for (const char* file : {"trazel32", "trazel.msg", "SIMPLE.EFN"})
        ASSERT_EQ(Path_CopyFile(Test_BinPath(std::string("/") + file).c_str(), (alone + "/" + file).c_str()), 1) << file;
    const std::string program = alone + "/trazel32";
    std::filesystem::permissions(program, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);

    std::string output;
    const std::string job = macro("LPRINT \"nowhere to go\"\r\n");
    EXPECT_EQ(run(program, {"-headless", "-M", job}, &output), 0) << output;
    EXPECT_NE(output.find("the desktop backend cannot be loaded"), std::string::npos) << output;
    EXPECT_NE(output.find("nothing is printed"), std::string::npos) << output;
    EXPECT_NE(output.find("could not be written"), std::string::npos) << output;
    EXPECT_FALSE(Path_Exists((base_ + "/lprint.pdf").c_str()));

    // Asked for the desktop (the offscreen display stands for one), it ends at once.
    ScopedEnvironmentVariable display("QT_QPA_PLATFORM", "offscreen");
    EXPECT_EQ(run(program, {}, &output), 1) << output;
    EXPECT_NE(output.find("the desktop backend cannot be loaded"), std::string::npos) << output;
}

} // namespace
