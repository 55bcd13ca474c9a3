#pragma once
// A macro played by the headless workstation as its own process, with a settings folder of the
// test's own (the settings environment variable points at it for the run and is put back after).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <string>

#include "core/pref_settings.h"
#include "platform/os/os_path.h"
#include "platform/os/os_process.h"
#include "support/temp_dir.h"
#include "support/text_file.h"
#include "support/test_paths.h"

class ProgramSessionTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (const char* env = getenv(kPrefEnvironment))
            savedEnv_ = env, hadEnv_ = true;
        base_ = dir_.file("base");
        ASSERT_EQ(Path_MakeDirectory(base_.c_str()), 1);
        setenv(kPrefEnvironment, base_.c_str(), 1);
    }
    void TearDown() override
    {
        if (hadEnv_)
            setenv(kPrefEnvironment, savedEnv_.c_str(), 1);
        else
            unsetenv(kPrefEnvironment);
    }

    // The program's exit code; its output and its standard error go to output.txt in the test's
    // folder (what a statement not available says goes to standard error).
    int play(const std::string& macro)
    {
        std::string path = dir_.file("session.mac");
        EXPECT_TRUE(Os_WriteFileAtomic(path.c_str(), macro.data(), macro.size()));
        const std::string program = Test_BinPath("/trazel32");
        const char* argv[] = {program.c_str(), "-headless", "-M", path.c_str(), nullptr};
        const std::string output = dir_.file("output.txt");
        OsStartOptions options;
        options.workDir = dir_.path().c_str();
        options.stdoutPath = output.c_str();
        options.errorsToo = true;
        return Os_RunProgramWith(argv, options);
    }
    // Imports the Gerber file (inches, six decimals) onto layer 0, plays the statements with it as
    // the drawing layer (mil), exports the layer to `out`; the file without its comments and
    // with plain line ends.
    std::string playOnGerber(const std::string& gerber, const std::string& statements, const std::string& out)
    {
        const std::string macro = "setup_fmtype@ 0,1\nsetup_fmtunit@ 0,0\nsetup_fmtdigits@ 0,2,6\n"
                                  "importgbrfile@ 0,0,0,\"" + gerber + "\"\nsetlayer@ 0\nsetunit@ 0\n" + statements +
                                  "exportPCBgbrfile@ 0,-1,\"" + out + "\"\n";
        EXPECT_EQ(play(macro), 0) << readFile(dir_.file("output.txt"));
        std::string text = Test_DropLines(readFile(out), "G04");
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end()); // lines end in CR LF
        return text;
    }
    static std::string readFile(const std::string& path)
    {
        std::string text;
        return Os_ReadFile(path.c_str(), text) ? text : "<missing>";
    }

    TempDir dir_;
    std::string base_;
    std::string savedEnv_;
    bool hadEnv_ = false;
};
