// Teardrops from macros in the headless workstation: a round pad and a rectangle pad flashed from
// a Gerber file, 10 mil traces leaving them; the pads picked with the pick-first command, the
// settings stored and the run operation played after it, the layer exported again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "e2e/e2e_program_session.h"
#include "platform/os/os_path.h"
#include "support/text_file.h"

namespace {

class TeardropMacro : public ProgramSessionTest {
protected:
    // A 60 mil round pad at (0, 0) with a trace up to (0, 300); a 100 x 50 mil rectangle pad at
    // (1000, 0) with one trace up through its top edge and one to the right through its right
    // edge (mil, inches with six decimals).
    std::string source()
    {
        const std::string path = dir_.file("pads.gbr");
        const std::string text = "%FSLAX26Y26*%\n%MOIN*%\n%ADD10C,0.010000*%\n%ADD11C,0.060000*%\n"
                                 "%ADD12R,0.100000X0.050000*%\n"
                                 "D11*\nX0Y0D03*\nD12*\nX1000000Y0D03*\n"
                                 "D10*\nX0Y0D02*\nY300000D01*\n"
                                 "X1000000Y0D02*\nY300000D01*\n"
                                 "X1000000Y0D02*\nX1300000D01*\nM02*\n";
        EXPECT_TRUE(Os_WriteFileAtomic(path.c_str(), text.data(), text.size()));
        return path;
    }
    std::string run(const std::string& name, const std::string& statements)
    {
        return playOnGerber(source(), statements, dir_.file(name));
    }
};

// The pick-first command leaves the pads picked for "teardrops@": the round pad gets the tangent
// teardrop (tip 35 mil up the trace), the rectangle a V on its top edge (feet 5 mil either side
// of the crossing at 25 mil, tip 5 mil above) and one on its right edge (crossing at 50 mil).
TEST_F(TeardropMacro, PickedPadsRoundAndRectangleGetTeardropsFromTheRunOperation)
{
    const std::string statements = "util_teardrop@\naxy@ 0.0,0.0\naxy@ 1000.0,0.0\nback@\nend@\n"
                                   "teardrop_set@ 2,100,0\nteardrops@\n";
    const std::string got = run("teardrops.gbr", statements);
    // (The file's coordinates and codes are modal.)
    EXPECT_NE(got.find("X-17496Y17857D02*\nG01X0Y35000D01*\nX17496Y17857*\n"), std::string::npos) << got;
    EXPECT_NE(got.find("X995000Y25000D02*\nG01X1000000Y30000D01*\nX1005000Y25000*\n"), std::string::npos) << got;
    EXPECT_NE(got.find("X1050000Y5000D02*\nG01X1055000Y0D01*\nX1050000Y-5000*\n"), std::string::npos) << got;
    // Without the pick nothing is made: the run works at the picked pads only.
    const std::string plain = run("plain.gbr", "teardrop_set@ 2,100,0\nteardrops@\n");
    EXPECT_EQ(plain.find("Y35000D01*"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("X995000Y25000"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("X1055000Y0D01*"), std::string::npos) << plain;
}

} // namespace
