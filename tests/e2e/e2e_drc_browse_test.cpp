// The violation browsing statements and the drill-to-copper checks as a batch job plays them
// through the headless workstation: which violation each step makes current shows in what the
// deletes leave, copied onto a layer of its own and exported; the drill checks report a hole by
// its plating and by the clearance against its measured gap.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "e2e/e2e_program_session.h"

namespace e2e_drc_browse {

class DrcBrowse : public ProgramSessionTest {
protected:
    std::string write(const char* name, const std::string& text)
    {
        const std::string path = dir_.file(name);
        EXPECT_TRUE(Os_WriteFileAtomic(path.c_str(), text.data(), text.size()));
        return path;
    }
    // The DRC command over the window from (-100, -100) mil to the corner with the statements of
    // its run, then the statements that follow; the macro's exit code.
    int run(const std::string& before, const std::string& corner, const std::string& checks, const std::string& after)
    {
        return play("setup_fmtype@ 0,1\n" + before + "setunit@ 0\ndrc_seterrorfile@ \"" + dir_.file("board.err") +
                    "\"\nutil_drc@\naxy@ -100.0,-100.0\naxy@ " + corner + "\n" + checks + "end@\n" + after);
    }
    std::string printTo(const std::string& file, const std::string& values)
    {
        return "OPEN \"" + dir_.file(file) + "\" FOR OUTPUT AS #1\n" + values + "CLOSE #1\n";
    }
};

// Three pairs of 10 mil tracks 5 mil apart, one pair every 2 inches: three track-to-track
// violations at 8 mil, V1 to V3 from the left.
std::string threePairs()
{
    std::string g = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nD10*\n";
    for (int x : {0, 20000, 40000})
        g += "X" + std::to_string(x) + "Y0D02*\nX" + std::to_string(x + 10000) + "Y0D01*\nX" + std::to_string(x) +
             "Y150D02*\nX" + std::to_string(x + 10000) + "Y150D01*\n";
    return g + "M02*\n";
}

const char kTrackPass[] = "drc_Add_PassName@ \"All\"\ndrc_Add_Drc_Lyr_To_Pass@ 0,0,0,0\n"
                          "drc_Set_Trk2Trk_Test@ 0,1\ndrc_Set_Trk2Trk_Val@ 0,8.0\n"
                          "drc_NetlistExtract@\ndrc_Run_Pass@ 0\nexplode_allnets@\n";

// Next wraps from the last violation to the first; deleting the current one moves on to the next;
// previous from the first wraps to the last. Of V1 to V3, deleting V1 and then V3 leaves V2, the
// only pair the made layer holds. A type without violations leaves none current, so a delete then
// deletes nothing; delete all takes the rest.
TEST_F(DrcBrowse, NextAndPreviousWrapAndDeleteTheCurrentViolation)
{
    const std::string gerber = write("three.gbr", threePairs());
    const std::string layer = dir_.file("left.gbr");
    const std::string steps = "find_drctype@ 4\nfind_drcnext@\nfind_drcnext@\nfind_drcnext@\nfind_drcdelete@\n"
                              "PRINT #1, number_drc_errors!\nfind_drcprev@\nfind_drcdelete@\n"
                              "PRINT #1, number_drc_errors!\nfind_drcmakelayer@ \"LEFT\"\n"
                              "find_drctype@ 1\nfind_drcdelete@\nPRINT #1, number_drc_errors!\n"
                              "find_drctype@ 4\nfind_drczoom@\nfind_drcdeleteall@\nPRINT #1, number_drc_errors!\n";
    EXPECT_EQ(run("importgbrfile@ 0,0,0,\"" + gerber + "\"\n", "6000.0,100.0", kTrackPass,
                  printTo("counts.txt", "PRINT #1, number_drc_errors!\n" + steps) +
                      "setup_fmtunit@ 0,0\nsetup_fmtdigits@ 0,2,6\nexportPCBgbrfile@ 1,-1,\"" + layer + "\"\n" +
                      "setsaveasfile@ \"" + dir_.file("browsed.cam") + "\"\n"),
              0)
        << readFile(dir_.file("output.txt"));
    EXPECT_EQ(readFile(dir_.file("counts.txt")), "3\n2\n1\n1\n0\n");
    std::string made = readFile(layer);
    made.erase(std::remove(made.begin(), made.end(), '\r'), made.end()); // lines end in CR LF
    EXPECT_NE(made.find("%LNLEFT*%"), std::string::npos) << made;
    EXPECT_NE(made.find("X2000000Y0D02*\nG01X3000000D01*\nX2000000Y15000D02*\nG01X3000000D01*\n"), std::string::npos)
        << made;
    EXPECT_EQ(made.find("X0Y0D02*"), std::string::npos) << "V1 was deleted\n" << made;
    EXPECT_EQ(made.find("X4000000"), std::string::npos) << "V3 was deleted\n" << made;
    // The browsed design, opened and saved again, is the same file but for its own name.
    ASSERT_EQ(play("setopenfile@ \"" + dir_.file("browsed.cam") + "\"\nsetsaveasfile@ \"" + dir_.file("again.cam") +
                   "\"\n"),
              0);
    std::string first = readFile(dir_.file("browsed.cam")), second = readFile(dir_.file("again.cam"));
    for (std::string* text : {&first, &second}) // each file names itself
        if (const size_t at = text->find("DATABASE "); at != std::string::npos)
            text->erase(at, text->find('\n', at) - at);
    EXPECT_EQ(second, first);
}

// A 10 mil track along y = 0 and two 0.3 mm holes, one 15 mil above the track's centre line (its
// gap to the track 15 - 5 - 5.9055 = 4.0945 mil), one far off: the plated check reports plated
// holes only, the unplated check unplated ones, each only when the clearance is above the gap.
TEST_F(DrcBrowse, DrillsToCopperReportTheirOwnPlatingWithinTheClearance)
{
    const std::string gerber = write("track.gbr", "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nD10*\n"
                                                  "X0Y0D02*\nX10000Y0D01*\nM02*\n");
    const std::string drill = write("holes.drl", "M48\nMETRIC\nT1C0.300\n%\nG90\nG05\nT1\nX12.7Y0.381\n"
                                                 "X7.62Y1.27\nT0\nM30\n");
    const struct {
        const char* import;
        const char* check;
        const char* clearance;
        const char* count;
    } rows[] = {
        {"nc_import_drill_pl@", "drc_plateddrilltocopper@", "4.0", "0\n"},
        {"nc_import_drill_pl@", "drc_plateddrilltocopper@", "4.1", "1\n"},
        {"nc_import_drill_pl@", "drc_drltrk@", "5.0", "1\n"},
        {"nc_import_drill_pl@", "drc_unplateddrilltocopper@", "5.0", "0\n"},
        {"nc_import_drill_upl@", "drc_plateddrilltocopper@", "5.0", "0\n"},
        {"nc_import_drill_upl@", "drc_unplateddrilltocopper@", "4.0", "0\n"},
        {"nc_import_drill_upl@", "drc_unplateddrilltocopper@", "4.1", "1\n"},
    };
    for (const auto& row : rows) {
        const std::string what = std::string(row.import) + " " + row.check + " " + row.clearance;
        EXPECT_EQ(run("importgbrfile@ 0,0,0,\"" + gerber + "\"\n" + row.import + " 3,0,\"" + drill + "\"\n",
                      "1100.0,100.0", std::string(row.check) + " 3,0," + row.clearance + "\n",
                      printTo("count.txt", "PRINT #1, number_drc_errors!\n")),
                  0)
            << what << "\n" << readFile(dir_.file("output.txt"));
        EXPECT_EQ(readFile(dir_.file("count.txt")), row.count) << what;
    }
}

} // namespace e2e_drc_browse
