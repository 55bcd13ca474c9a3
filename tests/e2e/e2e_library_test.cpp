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

// The design the library editors' sessions start from: a Gerber file in millimetres.
std::string importedBoard()
{
    return "setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" + Test_DataPath("/gerber/rs274x_features.gbr") +
           "\"\nsetunit@ 1\n";
}

// Saves, opens and saves again; the two saves without their own names.
std::string saveOpenSave(const std::string& first, const std::string& second)
{
    return "setsaveasfile@ \"" + first + "\"\nsetopenfile@ \"" + first + "\"\nsetsaveasfile@ \"" + second + "\"\n";
}

std::string withoutName(std::string text)
{
    const size_t at = text.find("DATABASE ");
    if (at != std::string::npos)
        text.erase(at, text.find('\n', at) - at);
    return text;
}

// Pin Number from a macro: three pins added in the Part editor get 1, 2, 3; clicking the third and
// then the first with the running name renames them 1 and 2, and the pins that held those names
// take the old ones, so the names stay unique. The part saved into the library keeps them, and
// the design saved, opened and saved again is the same file.
TEST_F(LibrarySession, PinNumberRenamesThePartsPinsFromAMacro)
{
    const std::string first = dir_.file("pins1.cam"), second = dir_.file("pins2.cam");
    const std::string macro = importedBoard() +
                              "util_parted@\nset_pintype@ 1\nadd_pin@\naxy@ 0,0\naxy@ 5,0\naxy@ 10,0\nend@\n"
                              "edit_pin@\naxy@ 10,0\naxy@ 0,0\nend@\nsaveaslibitem@ \"PINS\"\nutil_camed@\n" +
                              saveOpenSave(first, second);
    ASSERT_EQ(play(macro), 0) << readFile(dir_.file("output.txt"));
    const std::string saved = readFile(first);
    const size_t part = saved.find("*FP PINS\n");
    ASSERT_NE(part, std::string::npos) << saved.substr(0, 300);
    const std::string pins = saved.substr(part, saved.find("*END_PINS", part) - part);
    EXPECT_NE(pins.find("\n0 0 2 "), std::string::npos) << pins;
    EXPECT_NE(pins.find("\n2500000 0 3 "), std::string::npos) << pins;
    EXPECT_NE(pins.find("\n5000000 0 1 "), std::string::npos) << pins;
    EXPECT_TRUE(withoutName(saved) == withoutName(readFile(second))) << "the second save is the first";
    EXPECT_EQ(readFile(dir_.file("output.txt")).find("not available"), std::string::npos);
}

// Explode Symbol from a macro: a symbol drawn in the Symbol editor (its line on the editor's first
// layer) and placed on the panel is exploded through a window around it; the instance is gone.
// The symbol saved, opened and saved again, before and after, gives the same file.
TEST_F(LibrarySession, ExplodeSymbolTakesThePlacedSymbolApartFromAMacro)
{
    const std::string placed1 = dir_.file("placed1.cam"), placed2 = dir_.file("placed2.cam");
    const std::string first = dir_.file("exploded1.cam"), second = dir_.file("exploded2.cam");
    const std::string macro = importedBoard() +
                              "util_symboled@\nadd_line@\naxy@ 0,0\naxy@ 5,0\nend@\n"
                              "add_symbol_border@\naxy@ -1,-1\naxy@ 6,1\nend@\nsaveaslibitem@ \"FID\"\n"
                              "util_paneled@\nadd_symbol@\nopenlibitem@ 3,\"FID\"\naxy@ 50,50\nend@\nutil_camed@\n" +
                              saveOpenSave(placed1, placed2) + "util_paneled@\n"
                              "explode_symbol@\naxy@ 45,45\naxy@ 60,55\nexplode_FillCustPoly@ 0\nend@\n"
                              "util_symboled@\ndeletelibitem@ 0,\"FID\"\nutil_camed@\n" +
                              saveOpenSave(first, second);
    ASSERT_EQ(play(macro), 0) << readFile(dir_.file("output.txt"));
    const std::string placed = readFile(placed1);
    EXPECT_NE(placed.find("*SYMBOLINST FID\nSYMBOLINST_LOC 25000000 25000000\n"), std::string::npos)
        << placed.substr(placed.find("*BEGIN_PANEL") == std::string::npos ? 0 : placed.find("*BEGIN_PANEL"), 400);
    const size_t symbol = placed.find("*SYMBOL \"FID\"");
    ASSERT_NE(symbol, std::string::npos);
    EXPECT_NE(placed.find("*GRAPHIC\nLAYER 0\n", symbol), std::string::npos) << "the line lies on a symbol layer";
    EXPECT_TRUE(withoutName(placed) == withoutName(readFile(placed2))) << "the placed symbol's second save";
    const std::string exploded = readFile(first);
    EXPECT_NE(exploded.find("*BEGIN_PANEL"), std::string::npos) << exploded.substr(0, 200);
    EXPECT_EQ(exploded.find("*SYMBOLINST "), std::string::npos) << "the instance is gone";
    EXPECT_TRUE(withoutName(exploded) == withoutName(readFile(second))) << "the exploded panel's second save";
    EXPECT_EQ(readFile(dir_.file("output.txt")).find("not available"), std::string::npos);
}

} // namespace
