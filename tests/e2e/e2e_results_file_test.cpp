// The analysis results of a design through the real program: a design holding results and the
// run lists of checks not built yet is opened and saved by a macro, twice: the run lists go back
// byte for byte, the second save's block is the first's, and delete_error_list@ takes one kind's
// results of a layer out of the saved file.
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_program_session.h"

namespace {

const std::string kRunLists = "*SLIVER_ERROR\n"
                              "SLIVER_ERROR  1\t0.1 \"two  words\"\n"
                              "   continued on its own line\n"
                              "\n"
                              "*SLIVER_ERROR_END\n"
                              "*LYR_LYRCH_ERROR\n"
                              "LYR_LYRCH_ERROR 3 0 5\n"
                              "*LYR_LYRCH_ERROR_END\n";

std::string design()
{
    return "*STATUSB\nMODE Cam\nDATABASE trazel.cam\nVERSION 7.5\nDBVERSION 7.499900\nDB_EXT 0 0 0 0\n*END_STATUS\n\n"
           "*SETTINGS\nUNIT 1\n*END_SETTINGS\n\n"
           "*LAYERSWID4\n0 Layer_1 0  2  2 0 0 0 0\n1 Layer_2 7  3  3 0 0 0 0\n*END_LAYERS\n\n"
           "*ERROR_LISTS\n" +
           kRunLists.substr(0, kRunLists.find("*LYR_LYRCH_ERROR\n")) +
           "*SLIVERS2\nSLIVER 0 0 1 1 1 0 100 200 300 50\nSLIVER 0 0 2 1 1 0 400 500 600 350\nSLIVER 1 0 1 1 1 0 1 2 3 0\n"
           "*END_SLIVERS\n\n" +
           kRunLists.substr(kRunLists.find("*LYR_LYRCH_ERROR\n")) +
           "*SILKSCR_ERRORS\nSILKSCR_ERROR 1 0 1 5 0 0 10 20 30 5\n*END_SILKSCR_ERRORS\n\n"
           "*ERROR_LISTS_END\n\n";
}

class ResultsFileSession : public ProgramSessionTest {
protected:
    // The design opened and saved by the program, after the lines; without the line naming the file.
    std::string roundTrip(const std::string& from, const std::string& to, const std::string& lines = "")
    {
        EXPECT_EQ(play("setopenfile@ \"" + from + "\"\n" + lines + "setsaveasfile@ \"" + to + "\"\n"), 0)
            << readFile(dir_.file("output.txt"));
        std::string text = readFile(to);
        const size_t at = text.find("DATABASE ");
        if (at != std::string::npos)
            text.erase(at, text.find('\n', at) - at);
        return text;
    }
};

TEST_F(ResultsFileSession, RunListsGoBackByteForByteAndTheSecondSaveIsTheFirst)
{
    const std::string in = dir_.file("in.cam");
    ASSERT_TRUE(Os_WriteFileAtomic(in.c_str(), design().data(), design().size()));
    const std::string first = roundTrip(in, dir_.file("first.cam"));
    const std::string sliverRuns = kRunLists.substr(0, kRunLists.find("*LYR_LYRCH_ERROR\n"));
    EXPECT_NE(first.find("*ERROR_LISTS\n" + sliverRuns + "*SLIVERS2\n"), std::string::npos) << first;
    EXPECT_NE(first.find("*LYR_LYRCH_ERROR\nLYR_LYRCH_ERROR 3 0 5\n*LYR_LYRCH_ERROR_END\n*SILKSCR_ERRORS\n"),
              std::string::npos)
        << first;
    EXPECT_NE(first.find("SLIVER 1 0 1 1 1 0 1 2 3 0\n"), std::string::npos);
    // The block of the second save is the first's, byte for byte (the view's extent, which a file
    // without one gets from the headless window, is no concern here).
    const std::string second = roundTrip(dir_.file("first.cam"), dir_.file("second.cam"));
    ASSERT_NE(first.find("*ERROR_LISTS\n"), std::string::npos);
    EXPECT_EQ(second.substr(second.find("*ERROR_LISTS\n")), first.substr(first.find("*ERROR_LISTS\n")));

    // delete_error_list@ kind 1 on layer 0: that layer's slivers go, the other layer's stay.
    const std::string deleted = roundTrip(in, dir_.file("deleted.cam"), "delete_error_list@ 1,0\n");
    EXPECT_EQ(deleted.find("SLIVER 0 0"), std::string::npos) << deleted;
    EXPECT_NE(deleted.find("SLIVER 1 0 1 1 1 0 1 2 3 0\n"), std::string::npos) << deleted;
    EXPECT_NE(deleted.find(sliverRuns), std::string::npos) << "the run list stays with its check";
}

} // namespace
