// The queries the checks answer, read by a macro the headless workstation plays: the counts of
// the last histogram run, the current rule pass and the D-code that draws an NC tool. They used
// to end the macro with "This query is not available yet".
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_program_session.h"

namespace e2e_drc_queries {

class DrcQueries : public ProgramSessionTest {
protected:
    // The macro's lines, then the values printed to a file of their own; the file as read.
    std::string printed(const std::string& lines, const std::string& values, int* code)
    {
        const std::string out = dir_.file("values.txt");
        *code = play(lines + "OPEN \"" + out + "\" FOR OUTPUT AS #1\n" + values + "CLOSE #1\n");
        return readFile(out);
    }
};

// Two 10 mil tracks whose edges are 5 mil apart.
const char kCloseTracks[] = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nD10*\n"
                            "X0Y0D02*\nX10000Y0D01*\nX0Y150D02*\nX10000Y150D01*\nM02*\n";

// The one close pair (5 mil) lands in the first enabled band that holds it, not in one that ends
// just below it; a disabled band keeps the count of the run before.
TEST_F(DrcQueries, HistogramCountsAreTheLastRunsBands)
{
    const std::string gerber = dir_.file("close.gbr");
    ASSERT_TRUE(Os_WriteFileAtomic(gerber.c_str(), kCloseTracks, sizeof kCloseTracks - 1));
    const std::string counts = "PRINT #1, histo1!; \" \"; histo2!; \" \"; histo3!; \" \"; histo4!\n";
    int code = -1;
    const std::string text = printed("setup_fmtype@ 0,1\nimportgbrfile@ 0,0,0,\"" + gerber + "\"\nsetunit@ 0\n",
                                     counts +
                                         "drchisto_setdata@ 0,1,0.0,4.9,1\ndrchisto_setdata@ 1,1,4.9,6.0,2\n"
                                         "drchisto_setdata@ 2,1,6.0,20.0,3\ndrchisto_setdata@ 3,1,20.0,40.0,4\n"
                                         "drchisto_run@\n" + counts +
                                         "drchisto_setdata@ 1,0,4.9,6.0,2\ndrchisto_setdata@ 0,1,0.0,5.1,1\n"
                                         "drchisto_run@\n" + counts +
                                         "drchisto_setdata@ 0,0,0.0,5.1,1\ndrchisto_setdata@ 2,1,4.0,20.0,3\n"
                                         "drchisto_run@\n" + counts,
                                     &code);
    EXPECT_EQ(code, 0) << readFile(dir_.file("output.txt"));
    EXPECT_EQ(text, "0 0 0 0\n0 1 0 0\n1 1 0 0\n1 1 1 0\n");
}

// The pass chosen by name, a name no pass has (names are matched exactly), before any choice, and
// the pass a rules file was loaded into.
TEST_F(DrcQueries, CurrentPassIdFollowsTheChosenPass)
{
    int code = -1;
    const std::string text =
        printed("drc_Add_PassName@ \"Outer\"\ndrc_Add_PassName@ \"Inner\"\n",
                "PRINT #1, drc_CurrentPassId!\ndrc_SetCurrentPass@ \"Inner\"\nPRINT #1, drc_CurrentPassId!\n"
                "drc_SetCurrentPass@ \"Outer\"\nPRINT #1, drc_CurrentPassId!\n"
                "drc_SetCurrentPass@ \"inner\"\nPRINT #1, drc_CurrentPassId!\n"
                "drc_SavePass@ 0,\"" + dir_.file("outer.drc") + "\"\ndrc_LoadPass@ \"" + dir_.file("outer.drc") +
                    "\"\nPRINT #1, drc_CurrentPassId!\n",
                &code);
    EXPECT_EQ(code, 0) << readFile(dir_.file("output.txt"));
    EXPECT_EQ(text, "-1\n1\n0\n-1\n0\n") << "a loaded pass becomes current";
}

// A rules file that cannot be written, or read, fails the batch and says which file: before, a
// save into a missing folder answered success and a load of garbage loaded an empty pass.
TEST_F(DrcQueries, RulesFileFailuresFailTheBatch)
{
    const std::string garbage = dir_.file("garbage.drc");
    ASSERT_TRUE(Os_WriteFileAtomic(garbage.c_str(), "\x7f" "ELF\n\x01\x02\n", 7));
    struct Row {
        std::string statement, said;
    };
    const Row rows[] = {
        {"drc_SavePass@ 0,\"" + dir_.file("no/such/folder/a.drc") + "\"", "cannot be written"},
        {"drc_LoadPass@ \"" + garbage + "\"", "line 1: the rules file has a format error"},
        {"drc_LoadPass@ \"" + dir_.file("missing.drc") + "\"", "cannot be opened"},
    };
    for (const Row& r : rows) {
        int code = -1;
        printed("drc_Add_PassName@ \"Outer\"\n", r.statement + "\nPRINT #1, drc_CurrentPassId!\n", &code);
        const std::string err = readFile(dir_.file("output.txt"));
        EXPECT_NE(code, 0) << r.statement;
        EXPECT_NE(err.find(r.said), std::string::npos) << r.statement << ": " << err;
    }
}

// The tool's round aperture is entered in the D-code table once and found again after; a tool of
// another size gets its own; a missing tool answers 0 and enters nothing.
TEST_F(DrcQueries, DrillLegendEntersTheToolsApertureOnce)
{
    const std::string drill = dir_.file("board.drl");
    const std::string in = "M48\nMETRIC\nT1C0.300\nT2C1.000\n%\nG90\nG05\nT1\nX100.33Y-50.8\n"
                           "X102.87Y-50.8\nT2\nX110.49Y-60.96\nT0\nM30\n";
    ASSERT_TRUE(Os_WriteFileAtomic(drill.c_str(), in.data(), in.size()));
    int code = -1;
    const std::string text = printed(
        "nc_import_drill_pl@ 3,0,\"" + drill + "\"\nsetunit@ 1\nset_nc_table@ 1\n",
        "PRINT #1, highestdcode!\nset_nc_toolref@ 1\nPRINT #1, dbq_drilllegend!; \" \"; dbq_drilllegend!\n"
        "set_nc_toolref@ 2\nPRINT #1, dbq_drilllegend!\nset_nc_toolref@ 7\nPRINT #1, dbq_drilllegend!\n"
        "PRINT #1, highestdcode!\nsetdcode@ 10\nPRINT #1, dcodeshape!; \" \"; dcodesizex!\n"
        "setdcode@ 11\nPRINT #1, dcodeshape!; \" \"; dcodesizex!\n",
        &code);
    EXPECT_EQ(code, 0) << readFile(dir_.file("output.txt"));
    EXPECT_EQ(text, "0\n10 10\n11\n0\n11\n1 0.300000\n1 1.000000\n");
}

} // namespace e2e_drc_queries
