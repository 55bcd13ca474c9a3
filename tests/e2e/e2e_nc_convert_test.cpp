// Gerber to Mill from a macro in the headless workstation: the draws of a photoplot layer become one
// joined mill path and a milled circle on a new NC layer, saved with the design; the NC layer's
// photoplot export draws them, and the export leaves no converted data behind on the layer.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "e2e/e2e_program_session.h"

namespace {

class NcConvertSession : public ProgramSessionTest {};

// Millimetres, 4.6: two draws meeting at (12.7, 0) mm (half an inch, which the NC output rounding
// keeps) with a 0.2 mm aperture, a circle of radius 5 mm about (30, 0) mm drawn as a full arc, and
// a flash that is never milled.
const char kOutline[] =
    "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,0.200000*%\n%ADD11C,1.000000*%\nG01*\nD10*\n"
    "X0Y0D02*\nX12700000Y0D01*\nX12700000Y12700000D01*\n"
    "G75*\nX35000000Y0D02*\nG03*\nX35000000Y0I-5000000J0D01*\nG01*\n"
    "D11*\nX50000000Y0D03*\nM02*\n";

TEST_F(NcConvertSession, GerberToMillMakesJoinedMillPathsThatExportAsDraws)
{
    const std::string gerber = dir_.file("outline.gbr"), saved = dir_.file("milled.cam"),
                      exported = dir_.file("milled.gbr");
    std::ofstream(gerber) << kOutline;
    ASSERT_EQ(play("setup_fmtype@ 0,1\nsetup_fmtunit@ 0,0\nsetup_fmtdigits@ 0,2,6\n"
                   "importgbrfile@ 0,0,0,\"" + gerber + "\"\n"
                   "nc_gerber_to_mill@ 0,-1,0,1,1,\"10\"\n"
                   "exportPCBgbrfile@ 1,-1,\"" + exported + "\"\n"
                   "setsaveasfile@ \"" + saved + "\"\n"),
              0)
        << readFile(dir_.file("output.txt"));
    const std::string design = readFile(saved);
    // One path from (0, 0) over (12.7, 0) to (12.7, 12.7) mm: 500,000 units a millimetre.
    EXPECT_NE(design.find("NC_LOC PLUNGE 0 0 \nNC_LOC POINT 6350000 0 \nNC_LOC EXTRACT 6350000 6350000 \n"),
              std::string::npos)
        << design;
    EXPECT_NE(design.find("MILL_CIRCLE"), std::string::npos) << design;
    const std::string file = readFile(exported);
    EXPECT_NE(file.find("D01*"), std::string::npos) << file;
    EXPECT_EQ(file.find("X50000000Y0D03*"), std::string::npos) << "the flash of D11 was not milled\n" << file;
}

} // namespace
