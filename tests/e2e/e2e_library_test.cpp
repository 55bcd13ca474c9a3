// The part libraries from a macro in the headless workstation: the design's parts saved as a
// library file, loaded as the external library, an unused item deleted from it, the external list
// saved, and the library printed to a PDF.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

    // The cells are drawn by the drawing engine, in the layers' colours: the page holds coloured
    // pixels besides the black frames and names (the part's outline, about 290 at 100 dpi).
    const std::string page = dir_.file("page");
    const std::string command =
        "pdftoppm -r 100 -f 1 -l 1 '" + dir_.file("Part library printout.pdf") + "' '" + page + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    const std::string ppm = readFile(page + "-1.ppm");
    ASSERT_EQ(ppm.rfind("P6", 0), 0u);
    // The header: magic, width, height, maximum value, each followed by white space.
    size_t at = 2;
    for (int field = 0; field < 3; ++field) {
        at = ppm.find_first_not_of(" \t\r\n", at);
        at = ppm.find_first_of(" \t\r\n", at);
    }
    ++at;
    size_t coloured = 0;
    for (size_t i = at; i + 2 < ppm.size(); i += 3) {
        const int r = static_cast<unsigned char>(ppm[i]), g = static_cast<unsigned char>(ppm[i + 1]),
                  b = static_cast<unsigned char>(ppm[i + 2]);
        coloured += std::max({r, g, b}) - std::min({r, g, b}) > 60;
    }
    EXPECT_GT(coloured, 100u) << "no item drawn in its colours";
}

} // namespace
