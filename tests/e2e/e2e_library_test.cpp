// The part libraries from a macro in the headless workstation: the design's parts saved as a
// library file, loaded as the external library, an unused item deleted from it, the external list
// saved, and the library printed to a PDF.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <string>

#include "e2e/e2e_program_session.h"
#include "platform/os/os_path.h"
#include "platform/os/os_process.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

class LibrarySession : public ProgramSessionTest {};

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
    EXPECT_EQ(play(macro), 0) << readFile(dir_.file("output.txt"));
    const std::string saved = readFile(library);
    EXPECT_NE(saved.find("*FP R0805"), std::string::npos) << saved.substr(0, 300);
    EXPECT_NE(saved.find("*FP BLOCK"), std::string::npos);
    const std::string ext = readFile(external);
    EXPECT_NE(ext.find("*FP R0805"), std::string::npos) << ext.substr(0, 300);
    EXPECT_EQ(ext.find("*FP BLOCK"), std::string::npos) << "deleted from the external list";
    const std::string pdf = readFile(dir_.file("Part library printout.pdf"));
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u) << "the printout is a PDF";
}

} // namespace
