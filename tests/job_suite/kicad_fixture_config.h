#pragma once
// The fixture configuration of the KiCad demo board jobs: both fixtures of Spacing, Board, Guide
// and Grid plates on a 100 mil grid, one probe definition, and test points on pads and vias.
#include <cstdint>
#include <string>

#include "model/fixture_rec.h"

namespace kicadfixture {

inline constexpr int32_t kFixtureSize = 127000000; // 10 in square
inline constexpr int32_t kTypes[] = {kTfPlateSpacing, kTfPlateBoard, kTfPlateGuide, kTfPlateGrid};
inline constexpr int32_t kThick[] = {2540000, 1587500, 1270000, 2374900};

inline std::string fixtureText(const char* side)
{
    std::string t = std::string(side) + "\nTest_Fixture_Width " + std::to_string(kFixtureSize) +
                    "\nTest_Fixture_Height " + std::to_string(kFixtureSize) + "\nTFPLATES\n";
    for (int i = 0; i < 4; ++i)
        t += "TFPLATE\nID " + std::to_string(i + 1) + "\nTYPE " + std::to_string(kTypes[i]) + "\nTHICK " +
             std::to_string(kThick[i]) + "\nDIMENSION 0 " + std::to_string(kFixtureSize) + " " +
             std::to_string(kFixtureSize) + " 0\nBREAKOUT " + (kTypes[i] == kTfPlateSpacing ? "0" : "76200") +
             "\nMATERAIL " + (kTypes[i] == kTfPlateSpacing ? "3" : "1") + "\nEND_TFPLATE\n";
    return t + "END_TFPLATES\nTFGRIDS\nTFGRID\nID 1\nORIGIN 0 0\nSIZE 0 0\nSPACING 1270000 1270000\n"
               "DOUBLE_DENSITY 0\nEND_TFGRID\nEND_TFGRIDS\nEnd_of_Test_Fixture\n";
}

// Shaft 10 mil, air gap 200 units, 10 degrees of lean; holes 2 to 200 mil oversize, so that the one
// drill of 50 mil (the macro's lengths are in mil) takes every hole.
inline const char* const kRule = "*TESTFIXTURE_RULE\n*TESTPT_GENFILTER\nTESTPT_GENFILTER3 0 0 1 1 0 1 0\n"
                          "*END_TESTPT_GENFILTER\n*TESTPT_FILTERS\nTESTPT_FILTER1 1 1 1 0 \"\" \"\" \"\"\n"
                          "TESTPT_FILTER1 2 1 1 0 \"\" \"\" \"\"\nTESTPT_FILTER1 3 1 1 0 \"\" \"\" \"\"\n"
                          "TESTPT_FILTER1 4 1 1 0 \"\" \"\" \"\"\n*END_TESTPT_FILTERS\nTFPINDEFS\nTFPINDEF\nID 1\nTYPE 3\nPADMAX 25400000\nPADMIN 0\n"
                          "SHAFTDIA 127000\nTIPDIA 2000\nTAPERLEN 2000\nMAXDEFLECTION 10.000000\n"
                          "MAXDEFLECTION_DIST 1270000\nMARGIN 200\nAIRGAP 200\nATTRIB \nEND_TFPINDEF\nEND_TFPINDEFS\n"
                          "TFDRLRULE\nMAXOVERSIZE 2540000\nMINOVERSIZE 25400\nEND_TFDRLRULE\nUSEDEFLANGLE 1\n"
                          "*END_TESTFIXTURE_RULE\n";

// The configuration file with both fixtures and the rule.
inline std::string configText()
{
    return std::string("Trazel_Test_Fixture_Configuration_File\nver1.0\n") + fixtureText("Test_Fixture_Component_Side") +
           fixtureText("Test_Fixture_Solder_Side") + kRule;
}

} // namespace kicadfixture
