// A file read ahead of the builder on a second thread builds the very design the same file read
// in the builder's own thread builds: every fixture file and every file of the Gerber conformance
// suite is read both ways into fresh designs, and the designs (dumped whole, back links checked),
// the notices and the read's result must agree. Texts where the number format changes between
// blocks, reads the builder ends early and a file past the size from which reading ahead is the
// default are read both ways too.
#include <filesystem>
#include <string>
#include <vector>

#include "gbr_test_env.h"
#include "support/design_dump.h"
#include "support/gerber_suite_files.h"

namespace {

namespace fs = std::filesystem;

struct ReadOutcome {
    int result = -1;
    std::string design;
    std::string notices;
};

class GbrReadAheadTest : public GbrDesignTest {
protected:
    // The source read in a fresh design with the run's read-ahead set as given.
    template <class Read>
    ReadOutcome readWith(GbrReadAheadUse use, Read read)
    {
        TearDown();
        SetUp();
        GbrRun run;
        run.readAhead = use;
        ReadOutcome out;
        out.result = read(&run);
        out.design = Dump_Design(w);
        for (const GbrNotice& n : Gbr_Notices(w))
            out.notices += std::to_string(n.module) + "/" + std::to_string(n.number) + " ";
        return out;
    }
    void expectSameBothWays(const std::string& what, ReadOutcome alone, ReadOutcome ahead)
    {
        EXPECT_EQ(alone.result, ahead.result) << what;
        EXPECT_EQ(alone.notices, ahead.notices) << what;
        EXPECT_TRUE(alone.design == ahead.design) << what << ": the designs differ\n"
                                                  << firstDifference(alone.design, ahead.design);
    }
    void expectFileSameBothWays(const std::string& path)
    {
        auto read = [&](GbrRun* run) { return Gbr_ReadFileIn(run, w, path.c_str(), -1, 0, 0, 0, nullptr); };
        ReadOutcome alone = readWith(kGbrReadAheadNever, read);
        ReadOutcome ahead = readWith(kGbrReadAheadAlways, read);
        expectSameBothWays(path, std::move(alone), std::move(ahead));
    }
    void expectTextSameBothWays(const std::string& what, const std::string& text,
                                GbrReadAheadUse ahead = kGbrReadAheadAlways)
    {
        auto read = [&](GbrRun* run) { return readTextIn(run, text); };
        ReadOutcome alone = readWith(kGbrReadAheadNever, read);
        ReadOutcome both = readWith(ahead, read);
        expectSameBothWays(what, std::move(alone), std::move(both));
    }
    static std::string firstDifference(const std::string& a, const std::string& b)
    {
        size_t at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at])
            ++at;
        const size_t from = a.rfind('\n', at == 0 ? 0 : at - 1);
        const size_t start = from == std::string::npos ? 0 : from + 1;
        return "alone: " + a.substr(start, a.find('\n', start) - start) + "\nahead: " +
               b.substr(start, b.find('\n', start) - start);
    }
};

std::vector<std::string> gerberFixtureFiles()
{
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(Test_DataPath("/gerber")))
        if (entry.is_regular_file() && entry.path().extension() == ".gbr")
            out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(GbrReadAheadTest, EveryFixtureFileBuildsTheSameDesign)
{
    const std::vector<std::string> files = gerberFixtureFiles();
    ASSERT_FALSE(files.empty());
    for (const std::string& name : files)
        expectFileSameBothWays(Test_DataPath("/gerber/") + name);
}

TEST_F(GbrReadAheadTest, EveryConformanceSuiteFileBuildsTheSameDesign)
{
    const std::string root = GerberSuite_Root();
    const std::vector<std::string> files = GerberSuite_List(root).gerbers;
    if (files.empty())
        GTEST_SKIP() << "the Gerber conformance suite is not installed";
    for (const std::string& name : files)
        expectFileSameBothWays(root + "/" + name);
}

// The zeros a coordinate is completed with follow the format block by block: the thread that reads
// ahead scans words without it, the builder completes them in the format in force.
TEST_F(GbrReadAheadTest, CoordinatesFollowFormatChangesBetweenBlocks)
{
    const std::string text = "%FSTAX24Y24*%\n%MOIN*%\n%ADD10C,0.01*%\nD10*\nX1Y2D03*\nX15Y25D02*\nX3Y4D01*\n"
                             "%FSLAX23Y23*%\nX1Y2D03*\nX15Y25D02*\nX3Y4D01*\n"
                             "%FSTAX23Y23*%\nG04 a comment X12*\nX12Y34D03*\nG71*\nX5Y6D03*\nG70*\nX0Y0D03*\nM02*\n";
    expectTextSameBothWays("format changes", text);
    // A point as the trailing-zeros format of 2.4 reads it: X1 is 10.0000 inches.
    TearDown();
    SetUp();
    GbrRun run;
    run.readAhead = kGbrReadAheadAlways;
    ASSERT_EQ(readTextIn(&run, text), kGbrReadOk);
    const std::vector<std::string> objects = objectsOn(layer);
    EXPECT_NE(std::find(objects.begin(), objects.end(), "FLASH ap0 img0 127000000,254000000"), objects.end());
}

// Words far into their blocks (after 85 G words), as written in order and as rewritten into it,
// completed with trailing zeros on the builder's side from the digits the reading thread found.
TEST_F(GbrReadAheadTest, WordsFarIntoTheirBlocksAreCompletedAlike)
{
    std::string gWords;
    for (int i = 0; i < 85; ++i)
        gWords += "G01";
    const std::string text = "%FSTAX24Y24*%\n%MOIN*%\n%ADD10C,0.01*%\nD10*\n" + gWords + "X15Y25D02*\nD01" + gWords +
                             "Y-2X3*\n" + gWords + "X1Y1D03*\nM02*\n";
    expectTextSameBothWays("long blocks", text);
}

// A builder that ends the read early leaves the thread reading ahead, wherever it is, and the file
// to whoever opened it.
TEST_F(GbrReadAheadTest, ReadsEndedEarlyStopTheThreadReadingAhead)
{
    std::string longTail;
    for (int i = 0; i < 60000; ++i)
        longTail += "X" + std::to_string(i) + "Y" + std::to_string(i % 977) + "D03*\n";
    const std::string head = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.01*%\nD10*\nX1Y1D03*\n";
    expectTextSameBothWays("an undefined D-code", head + "D57*\nX2Y2D03*\n" + longTail + "M02*\n");
    expectTextSameBothWays("beyond the range", head + "X999999999Y1D03*\n" + longTail + "M02*\n");
    expectTextSameBothWays("no end", head + longTail);
}

// Past the size from which a run reads ahead unless told otherwise: filled areas with cut-ins, arcs
// and flashes, in a file that step-and-repeats some of them.
TEST_F(GbrReadAheadTest, ALargeFileReadAheadByDefaultBuildsTheSameDesign)
{
    std::string text = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.01*%\n%ADD11R,0.02X0.03*%\n%LPD*%\n";
    for (int k = 0; text.size() <= size_t(kGbrReadAheadFrom); ++k) {
        const int x = (k % 40) * 3000, y = (k / 40 % 40) * 3000;
        auto at = [](int px, int py) { return "X" + std::to_string(px) + "Y" + std::to_string(py); };
        text += "G36*\n" + at(x, y) + "D02*\nG01*\n" + at(x + 2000, y) + "D01*\n" + at(x + 2000, y + 2000) +
                "D01*\n" + at(x + 1000, y + 2000) + "D01*\n" + at(x + 1000, y + 1500) + "D01*\n" +
                at(x + 1500, y + 1500) + "D01*\n" + at(x + 1500, y + 1000) + "D01*\n" + at(x + 1000, y + 1000) +
                "D01*\n" + at(x + 1000, y + 2000) + "D01*\n" + at(x, y + 2000) + "D01*\n" + at(x, y) + "D01*\nG37*\n";
        text += "D11*\n" + at(x + 2500, y + 500) + "D03*\nD10*\n" + at(x + 2500, y + 1000) + "D02*\nG75*\nG03*\n" +
                at(x + 2500, y + 2000) + "I0J500D01*\nG01*\n";
        if (k == 700)
            text += "%SRX2Y2I0.5J0.5*%\n" + at(x, y) + "D03*\n%SR*%\n%LPC*%\n" + at(x + 100, y) + "D03*\n%LPD*%\n";
    }
    text += "M02*\n";
    expectTextSameBothWays("a large file", text, kGbrReadAheadLargeFiles);
}

// Filled areas with cut-ins are settled on the area thread, which makes their chains from the
// points it is given and frees what the builder has entered: long runs of such areas with no
// statement between them (more than are let wait), one large enough to be started on at once,
// and areas each closed by a statement, which waits for every area before it.
TEST_F(GbrReadAheadTest, AreasSettledAsideInRunsAndAtStatementsBuildTheSameDesign)
{
    auto at = [](int px, int py) { return "X" + std::to_string(px) + "Y" + std::to_string(py); };
    // A square with a cut-in to a square hole, at (x, y), of side 2000.
    auto cutIn = [&](int x, int y) {
        return "G36*\n" + at(x, y) + "D02*\nG01*\n" + at(x + 2000, y) + "D01*\n" + at(x + 2000, y + 2000) + "D01*\n" +
               at(x + 1000, y + 2000) + "D01*\n" + at(x + 1000, y + 1500) + "D01*\n" + at(x + 1500, y + 1500) +
               "D01*\n" + at(x + 1500, y + 1000) + "D01*\n" + at(x + 1000, y + 1000) + "D01*\n" +
               at(x + 1000, y + 2000) + "D01*\n" + at(x, y + 2000) + "D01*\n" + at(x, y) + "D01*\nG37*\n";
    };
    std::string text = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.01*%\n%LPD*%\n";
    for (int k = 0; k < 300; ++k)
        text += cutIn((k % 20) * 3000, (k / 20) * 3000);
    // A comb of 300 teeth whose outline runs into a hole and back: over 600 points.
    text += "G36*\n" + at(0, 100000) + "D02*\nG01*\n";
    for (int t = 0; t < 300; ++t)
        text += at(t * 200, 100000) + "D01*\n" + at(t * 200, 101000) + "D01*\n" + at(t * 200 + 100, 101000) + "D01*\n" +
                at(t * 200 + 100, 100000) + "D01*\n";
    text += at(60000, 100000) + "D01*\n" + at(60000, 99000) + "D01*\n" + at(30000, 99000) + "D01*\n" +
            at(30000, 99500) + "D01*\n" + at(31000, 99500) + "D01*\n" + at(31000, 99200) + "D01*\n" +
            at(30000, 99200) + "D01*\n" + at(30000, 99000) + "D01*\n" + at(0, 99000) + "D01*\n" + at(0, 100000) +
            "D01*\nG37*\n";
    for (int k = 0; k < 40; ++k)
        text += cutIn((k % 20) * 3000, 120000 + (k / 20) * 3000) + (k % 2 ? "%LPD*%\n" : "%LPC*%\n");
    text += "M02*\n";
    expectTextSameBothWays("areas aside", text);
}

} // namespace
