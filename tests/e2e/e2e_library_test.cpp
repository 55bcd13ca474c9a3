// The part libraries from a macro in the headless workstation: the design's parts saved as a
// library file, loaded as the external library, an unused item deleted from it, the external list
// saved, and the library printed to a PDF.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <string>

#include "core/pref_settings.h"
#include "platform/os/os_path.h"
#include "platform/os/os_process.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

std::string readLibraryFile(const std::string& path)
{
    std::string text;
    return Os_ReadFile(path.c_str(), text) ? text : "<missing>";
}

class LibrarySession : public testing::Test {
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
    int play(const std::string& macro)
    {
        std::string path = dir_.file("session.mac");
        EXPECT_TRUE(Os_WriteFileAtomic(path.c_str(), macro.data(), macro.size()));
        const std::string program = Test_BinPath("/trazel32");
        const char* argv[] = {program.c_str(), "-headless", "-M", path.c_str(), nullptr};
        return Os_RunProgram(argv, dir_.path().c_str(), dir_.file("output.txt").c_str());
    }
    TempDir dir_;
    std::string base_;
    std::string savedEnv_;
    bool hadEnv_ = false;
};

TEST_F(LibrarySession, SaveLoadDeleteAndPrintAPartLibraryFromAMacro)
{
    const std::string source = dir_.file("parts.cam");
    ASSERT_TRUE(Path_CopyFile(Test_DataPath("/designfile/export60_golden.cam").c_str(), source.c_str()));
    const std::string library = dir_.file("parts.lib");
    const std::string external = dir_.file("external.lib");
    const std::string macro = "setopenfile@ \"" + source + "\"\r\n" +
                              "saveaslib@ 1,0,\"" + library + "\"\r\n" +
                              "lib_setextlib@ 2,1,0,\"" + library + "\"\r\n" +
                              "deletelibitem@ 1,\"BLOCK\"\r\n" +
                              "saveaslib@ 1,1,\"" + external + "\"\r\n" +
                              "print_allparts@ 1\r\n";
    EXPECT_EQ(play(macro), 0) << readLibraryFile(dir_.file("output.txt"));
    const std::string saved = readLibraryFile(library);
    EXPECT_NE(saved.find("*FP R0805"), std::string::npos) << saved.substr(0, 300);
    EXPECT_NE(saved.find("*FP BLOCK"), std::string::npos);
    const std::string ext = readLibraryFile(external);
    EXPECT_NE(ext.find("*FP R0805"), std::string::npos) << ext.substr(0, 300);
    EXPECT_EQ(ext.find("*FP BLOCK"), std::string::npos) << "deleted from the external list";
    const std::string pdf = readLibraryFile(dir_.file("Part library printout.pdf"));
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u) << "the printout is a PDF";
}

} // namespace
