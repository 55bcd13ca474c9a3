// A file read ahead of the builder on a second thread builds the very design the same file read
// in the builder's own thread builds: every fixture file and every file of the Gerber conformance
// suite is read both ways (and read ahead in parts of 16 KB on three threads) into fresh designs, and the designs (dumped whole, back links checked),
// the notices and the read's result must agree. Texts where the number format changes between
// blocks, reads the builder ends early and a file past the size from which reading ahead is the
// default are read both ways too. Files read ahead in parts on several threads (the parts as small
// as a byte, so that a part starts inside every kind of record) build the same design again.
#include <sched.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "gbr_test_env.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/design_dump.h"
#include "gerber/gbr_records.h"
#include "gerber/internal/gbr_read_ahead.h"
#include "support/gerber_suite_files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct ReadOutcome {
    int result = -1;
    std::string design;
    std::string notices; // the notices' numbers, then the boxes shown with their texts
    unsigned threads = 0;
    int partsReadAgain = 0;
};

// How a read ahead is split (GbrRun::readPartBytes, readThreads); none: the run's defaults.
struct PartSplit {
    int64_t bytes = 0;
    unsigned threads = 0;
};

class GbrReadAheadTest : public GbrDesignTest {
protected:
    // The source read in a fresh design with the run's read-ahead set as given.
    template <class Read>
    ReadOutcome readWith(GbrReadAheadUse use, Read read, PartSplit split = {})
    {
        TearDown();
        SetUp();
        UiResponder_Clear();
        GbrRun run;
        run.readAhead = use;
        run.readPartBytes = split.bytes;
        run.readThreads = split.threads;
        ReadOutcome out;
        out.result = read(&run);
        out.design = Dump_Design(w);
        for (const GbrNotice& n : Gbr_Notices(w))
            out.notices += std::to_string(n.module) + "/" + std::to_string(n.number) + " ";
        for (const std::string& box : UiResponder_Boxes())
            out.notices += "\n" + box;
        out.threads = run.readThreadsUsed;
        out.partsReadAgain = run.readPartsReadAgain;
        UiResponder_Clear();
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
        expectSameBothWays(path, alone, std::move(ahead));
        expectSameBothWays(path + " in parts", std::move(alone), readWith(kGbrReadAheadAlways, read, {16384, 3}));
    }
    void expectTextSameBothWays(const std::string& what, const std::string& text,
                                GbrReadAheadUse ahead = kGbrReadAheadAlways)
    {
        auto read = [&](GbrRun* run) { return readTextIn(run, text); };
        ReadOutcome alone = readWith(kGbrReadAheadNever, read);
        ReadOutcome both = readWith(ahead, read);
        expectSameBothWays(what, std::move(alone), std::move(both));
    }
    // The text read alone, then read ahead in parts of every size given on one to three threads
    // and, left to the run (a small text), on the builder's; answers how many of the split reads
    // read a part again.
    int expectTextSameInParts(const std::string& what, const std::string& text, const std::vector<int64_t>& sizes)
    {
        auto read = [&](GbrRun* run) { return readTextIn(run, text); };
        const ReadOutcome alone = readWith(kGbrReadAheadNever, read);
        int readAgain = 0;
        for (int64_t bytes : sizes)
            for (unsigned threads : {0u, 1u, 2u, 3u}) {
                ReadOutcome parts = readWith(kGbrReadAheadAlways, read, {bytes, threads});
                const std::string row = what + ", parts of " + std::to_string(bytes) + " bytes on " +
                                        std::to_string(threads) + " threads";
                EXPECT_EQ(parts.threads, std::min<size_t>(threads, (text.size() + bytes - 1) / bytes)) << row;
                readAgain += parts.partsReadAgain > 0;
                expectSameBothWays(row, alone, std::move(parts));
            }
        return readAgain;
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

// The reads of one operation share their batches: a read leaves all it made in the store, and the
// next fills those before it makes any (a small read takes one of them and gives it back, so the
// count stays). A batch filled again reads as a fresh one: the first read's macro bodies, word
// runs and texts do not show through.
TEST_F(GbrReadAheadTest, ReadsSharingBatchesFillTheOnesKeptAndReadAlike)
{
    const std::string head = "%FSLAX24Y24*%\n%MOIN*%\n%AMRING*1,1,0.05,0,0*1,0,0.03,0,0*%\n%ADD10C,0.01*%\n"
                             "%ADD12RING*%\nD10*\n";
    std::string large = head;
    for (int i = 0; i < 30000; ++i)
        large += "X" + std::to_string(i) + "Y" + std::to_string(i % 977) + (i % 5000 ? "D03*\n" : "D01*\n");
    large += "M02*\n";
    const std::string small = head + "%AMBOX*21,1,$1,$2,0,0,0*%\n%ADD11BOX,0.04X0.02*%\nD11*\nX5Y5D03*\nD12*\n"
                                     "X10Y20D03*\nG01X30Y40D01*\nM02*\n";
    GbrReadAheadBatches kept;
    auto readIn = [&](const std::string& text, GbrReadAheadBatches* batches) {
        return [&text, batches, this](GbrRun* run) {
            run->readBatches = batches;
            return readTextIn(run, text);
        };
    };
    const ReadOutcome largeAlone = readWith(kGbrReadAheadNever, readIn(large, nullptr));
    expectSameBothWays("the first read", largeAlone, readWith(kGbrReadAheadAlways, readIn(large, &kept), {65536, 3}));
    const size_t made = kept.count();
    EXPECT_GT(made, 1u) << "the read left its batches nowhere";
    const ReadOutcome smallAlone = readWith(kGbrReadAheadNever, readIn(small, nullptr));
    expectSameBothWays("a read after it", smallAlone, readWith(kGbrReadAheadAlways, readIn(small, &kept)));
    EXPECT_EQ(kept.count(), made) << "the read after made a batch of its own or kept not all";
    // The macro bodies go with the read: a batch kept for the next read held them until then.
    EXPECT_EQ(kept.heldBodies(), 0u) << "a kept batch held the macro bodies of the read before";
    expectSameBothWays("the first again", largeAlone, readWith(kGbrReadAheadAlways, readIn(large, &kept), {65536, 3}));
    EXPECT_GE(kept.count(), made);
    EXPECT_EQ(kept.heldBodies(), 0u);
}

// Reads that share the operation's kept record take its reading threads again: ten reads in parts
// (parts read again among them, which a thread of their own reads) start no more threads than one
// read runs at once, three readers and the one reading a part again, and read as the file alone.
TEST_F(GbrReadAheadTest, ReadsSharingTheKeptRecordTakeItsThreadsAgain)
{
    std::string text = "%FSLAX24Y24*%\n%MOIN*%\n%AMRING*1,1,0.05,0,0*1,0,0.03,0,0*%\n%ADD10C,0.01*%\n%ADD12RING*%\nD10*\n";
    for (int i = 0; text.size() < 3000; ++i)
        text += "X" + std::to_string(i * 7) + "Y" + std::to_string(i % 97) + (i % 9 ? "D03*\n" : "G04 a note*\nD12*\nD10*\n");
    text += "M02*\n";
    const ReadOutcome alone = readWith(kGbrReadAheadNever, [&](GbrRun* run) { return readTextIn(run, text); });
    GbrReadAheadBatches kept;
    auto read = [&](GbrRun* run) {
        run->readBatches = &kept;
        return readTextIn(run, text);
    };
    int readAgain = 0;
    for (int round = 0; round < 10; ++round) {
        const PartSplit split = round % 3 == 0 ? PartSplit{7, 3} : round % 3 == 1 ? PartSplit{64, 2} : PartSplit{0, 1};
        ReadOutcome ahead = readWith(kGbrReadAheadAlways, read, split);
        readAgain += ahead.partsReadAgain;
        const std::string row = "round " + std::to_string(round);
        EXPECT_EQ(ahead.threads, std::min<size_t>(split.threads, split.bytes ? (text.size() + 6) / 7 : 1)) << row;
        expectSameBothWays(row, alone, std::move(ahead));
    }
    EXPECT_GT(readAgain, 0) << "no part was read again: the test reads no part on the rereading thread";
    EXPECT_GE(kept.threadCount(), 1u);
    EXPECT_LE(kept.threadCount(), 4u) << "the reads started threads of their own";
}

// The kept threads run each job given, a thread free again takes the next, and a job given while
// the others run gets a thread of its own; a wait returns once its job is done.
TEST(GbrReadAheadThreads, JobsRunOnFreeThreadsAndWaitsSeeThemDone)
{
    GbrReadAheadThreads threads;
    int done = 0;
    for (int i = 0; i < 5; ++i)
        threads.wait(threads.run([&done] { ++done; }));
    EXPECT_EQ(done, 5);
    EXPECT_EQ(threads.count(), 1u) << "a free thread was not taken again";
    // Three at once: each waits until all three run.
    std::atomic<int> running{0};
    std::vector<GbrReadAheadThreads::Job> jobs;
    for (int i = 0; i < 3; ++i)
        jobs.push_back(threads.run([&running] {
            ++running;
            while (running.load() < 3)
                std::this_thread::yield();
        }));
    for (const GbrReadAheadThreads::Job& job : jobs)
        threads.wait(job);
    EXPECT_EQ(running.load(), 3);
    EXPECT_EQ(threads.count(), 3u);
    threads.wait(GbrReadAheadThreads::Job{}); // a job not given: no wait
}

// A read in a thread held to one processor has its reader share that processor with the builder:
// it stays a few batches ahead (the batches kept afterwards are at most the four ahead, the one
// given and the one being filled) and builds the design the read on the builder's thread builds.
TEST_F(GbrReadAheadTest, AReadOnOneProcessorStaysAFewBatchesAhead)
{
    std::string text = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.01*%\nD10*\n";
    for (int i = 0; i < 40000; ++i)
        text += "X" + std::to_string(i) + "Y" + std::to_string(i % 977) + (i % 7 ? "D03*\n" : "D01*\n");
    text += "M02*\n";
    const ReadOutcome alone = readWith(kGbrReadAheadNever, [&](GbrRun* run) { return readTextIn(run, text); });
    cpu_set_t before, one;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    GbrReadAheadBatches kept;
    ReadOutcome ahead = readWith(kGbrReadAheadAlways, [&](GbrRun* run) {
        run->readBatches = &kept;
        return readTextIn(run, text);
    });
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(ahead.threads, 1u);
    expectSameBothWays("on one processor", alone, std::move(ahead));
    EXPECT_GE(kept.count(), 1u);
    EXPECT_LE(kept.count(), 6u) << "the reader ran further ahead";
}

// Parts read on the builder's thread are read as the builder comes to them: the batches of the
// parts given are filled again, so a file read in a thousand parts keeps a few batches, not one a
// part, and reads as it does alone.
TEST_F(GbrReadAheadTest, ManyPartsOnTheBuildersThreadKeepAFewBatches)
{
    std::string text = "%FSLAX24Y24*%\n%MOIN*%\n%AMRING*1,1,0.05,0,0*1,0,0.03,0,0*%\n%ADD10C,0.01*%\n%ADD12RING*%\nD10*\n";
    for (int i = 0; text.size() < 3000; ++i)
        text += "X" + std::to_string(i * 7) + "Y" + std::to_string(i % 97) + (i % 9 ? "D03*\n" : "D12*\nD10*\n");
    text += "M02*\n";
    GbrReadAheadBatches kept;
    auto read = [&](GbrRun* run) {
        run->readBatches = &kept;
        return readTextIn(run, text);
    };
    const ReadOutcome alone = readWith(kGbrReadAheadNever, [&](GbrRun* run) { return readTextIn(run, text); });
    for (int64_t bytes : {1, 3, 64}) {
        const std::string row = "parts of " + std::to_string(bytes) + " bytes";
        expectSameBothWays(row, alone, readWith(kGbrReadAheadAlways, read, {bytes, 0}));
        EXPECT_LE(kept.count(), 4u) << row << ": the parts kept a batch each";
    }
    // A larger file read whole there (too small for a reading thread) is handed over in full
    // batches: its 4,000 blocks in two or three.
    std::string large = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.01*%\nD10*\n";
    for (int i = 0; i < 4000; ++i)
        large += "X" + std::to_string(i) + "Y" + std::to_string(i % 977) + "D03*\n";
    large += "M02*\n";
    ASSERT_LT(large.size(), size_t(kGbrReadAheadOnBuilderBelow));
    GbrReadAheadBatches whole;
    readWith(kGbrReadAheadAlways, [&](GbrRun* run) {
        run->readBatches = &whole;
        return readTextIn(run, large);
    }, {0, 0});
    EXPECT_LE(whole.count(), 4u) << "a large part was read into small batches";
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

// A file read in parts: each part starts after an end-of-block character and is read as if no
// section were open there; where that is not so, it is read again from where the part before
// ended (to the file's end, for a section left open). Parts of one byte on start inside every kind
// of record: statements and
// sections, a macro's body over several lines, comments holding '%' and '$', quotes, blocks over
// several lines and with CR LF, an over-long block and a word too long (faults with their lines),
// a filled area over many parts, apertures and macros defined in one part and used in later ones,
// a format changed on the way, step and repeat, and a file without its end.
TEST_F(GbrReadAheadTest, FilesReadInPartsBuildTheSameDesign)
{
    const std::vector<int64_t> sizes = {1, 2, 3, 5, 8, 13, 31, 64, 200};
    const std::string head = "G04 made by hand, '*' quoted: \"a * b\"*\n%FSLAX24Y24*%\n%MOIN*%\n"
                             "%AMBOX*\n0 a comment inside*\n21,1,$1,$2,0,0,0*\n1,1,0.01,0,0*%\n"
                             "%AMRING*1,1,0.05,0,0*1,0,0.03,0,0*%\n%ADD10C,0.01*%\n%ADD11BOX,0.04X0.02*%\n"
                             "%ADD12RING*%\n%ADD13R,0.02X0.03*%\r\n";
    std::string body = "G04 #@! %TF.FileFunction,Copper,L1,Top$ and more*\nD10*\nX0Y0D02*\nG01X1000\nY2000D01*\r\n";
    for (int k = 0; k < 12; ++k) {
        const std::string x = std::to_string(k * 1500);
        body += "D11*\nX" + x + "Y500D03*\nD12*\nX" + x + "Y900D03*\nD13*\nX" + x + "Y1300D03*\n";
    }
    body += "G36*\nX0Y3000D02*\n";
    for (int k = 1; k <= 40; ++k)
        body += "X" + std::to_string(k * 100) + "Y" + std::to_string(3000 + (k % 2) * 300) + "D01*\n";
    body += "X4000Y5000D01*\nX0Y5000D01*\nX0Y3000D01*\nG37*\n";
    body += "%FSTAX24Y24*%\nX12Y34D03*\n%FSLAX24Y24*%\n%SRX2Y2I0.5J0.5*%\nD10*\nX100Y100D03*\n%SR*%\n";
    body += "%LPC*%\nX150Y150D03*\n%LPD*%\nX1Y1D03*\n";
    const std::string longBlock = "X1" + std::string(8300, '0') + "Y1D03*\n";
    const std::string longWord = "X123456789012345678901234Y1D03*\n";
    int readAgain = expectTextSameInParts("statements, macros, comments and areas", head + body + "M02*\n", sizes);
    EXPECT_GT(readAgain, 0) << "parts that start inside a section are read again";
    expectTextSameInParts("faults on the way", head + body + longWord + body + longBlock + body + "M02*\n", sizes);
    expectTextSameInParts("no end", head + body, sizes);
    expectTextSameInParts("a section left open", head + body + "%\n" + body + "M02*\n", sizes);
}

// A file of data blocks, read in parts of any size, reads no part again: each part starts where the
// part before ends.
TEST_F(GbrReadAheadTest, PartsOfDataBlocksStartWhereThePartBeforeEnds)
{
    std::string text = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.01*%\nD10*\n";
    for (int i = 0; i < 400; ++i)
        text += "X" + std::to_string(i * 10) + "Y" + std::to_string(i % 7) + (i % 3 ? "D01*\n" : "D02*\r\n");
    // With an end record and without, on reading threads and on the builder's.
    for (const std::string& end : {std::string("M02*\n"), std::string()}) {
        const std::string whole = text + end;
        auto read = [&](GbrRun* run) { return readTextIn(run, whole); };
        const ReadOutcome alone = readWith(kGbrReadAheadNever, read);
        for (int64_t bytes : {int64_t{64}, int64_t{97}, int64_t{500}})
            for (unsigned threads : {0u, 3u}) {
                ReadOutcome parts = readWith(kGbrReadAheadAlways, read, {bytes, threads});
                const std::string row = "data blocks in parts of " + std::to_string(bytes) + " on " +
                                        std::to_string(threads) + " threads" + (end.empty() ? ", no end" : "");
                EXPECT_EQ(parts.partsReadAgain, 0) << row;
                expectSameBothWays(row, alone, std::move(parts));
            }
    }
}

// A read that ends early (an undefined D-code, a coordinate beyond the range) ends at the same
// record wherever the fault lies: in the first part, a middle one or the last.
TEST_F(GbrReadAheadTest, FaultsInTheFirstMiddleAndLastPartEndReadsInPartsAlike)
{
    const std::string head = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.01*%\nD10*\n";
    std::string lines;
    for (int i = 0; i < 300; ++i)
        lines += "X" + std::to_string(i * 10) + "Y" + std::to_string(i % 7) + "D03*\n";
    const int64_t part = 600; // some fifteen parts
    for (const char* fault : {"D57*\n", "X999999999Y1D03*\n"}) {
        for (size_t at : {size_t{0}, lines.size() / 2, lines.size()}) {
            std::string text = head + lines;
            text.insert(head.size() + at, fault);
            text += "M02*\n";
            for (unsigned threads : {1u, 3u}) {
                auto read = [&](GbrRun* run) {
                    run->stopAtOutOfRange = true;
                    return readTextIn(run, text);
                };
                const ReadOutcome alone = readWith(kGbrReadAheadNever, read);
                ReadOutcome parts = readWith(kGbrReadAheadAlways, read, {part, threads});
                expectSameBothWays(std::string(fault) + " at byte " + std::to_string(at), alone, std::move(parts));
            }
        }
    }
}

// A file below the size from which reading ahead pays starts no thread, whatever its parts'
// size; a file of one part is read on one thread however many are allowed.
TEST_F(GbrReadAheadTest, SmallFilesStartNoThreadsAndOnePartOne)
{
    const std::string text = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.01*%\nD10*\nX1Y1D03*\nX2Y2D03*\nM02*\n";
    auto read = [&](GbrRun* run) { return readTextIn(run, text); };
    const ReadOutcome alone = readWith(kGbrReadAheadLargeFiles, read, {4, 3});
    EXPECT_EQ(alone.threads, 0u);
    EXPECT_EQ(alone.partsReadAgain, 0);
    EXPECT_EQ(readWith(kGbrReadAheadAlways, read, {int64_t(text.size()), 3}).threads, 1u);
    EXPECT_EQ(readWith(kGbrReadAheadAlways, read, {int64_t(text.size()) - 1, 3}).threads, 2u);
}

// A file read ahead always and smaller than the size from which a thread pays is read ahead on the
// builder's thread when the run leaves the threads to the machine, and builds the same design;
// from that size on, or with threads asked for, reading threads start.
TEST_F(GbrReadAheadTest, TinyFilesReadAheadAlwaysStayOnTheBuildersThread)
{
    const std::string head = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.01*%\nD10*\n", tail = "M02*\n";
    for (const int64_t size : {kGbrReadAheadOnBuilderBelow - 1, kGbrReadAheadOnBuilderBelow}) {
        std::string text = head;
        for (int i = 0; int64_t(text.size()) < size - int64_t(tail.size()) - 16; ++i)
            text += "X" + std::to_string(i % 5000) + "Y" + std::to_string(i % 7) + "D03*\n";
        text += "G04 " + std::string(size - int64_t(text.size() + tail.size()) - 6, 'x') + "*\n" + tail;
        ASSERT_EQ(int64_t(text.size()), size);
        auto read = [&](GbrRun* run) { return readTextIn(run, text); };
        const ReadOutcome alone = readWith(kGbrReadAheadNever, read);
        ReadOutcome ahead = readWith(kGbrReadAheadAlways, read);
        EXPECT_EQ(ahead.threads == 0, size < kGbrReadAheadOnBuilderBelow) << size;
        expectSameBothWays("a file of " + std::to_string(size) + " bytes", alone, std::move(ahead));
        EXPECT_EQ(readWith(kGbrReadAheadAlways, read, {0, 2}).threads, 1u) << size << ": one part, one thread";
    }
}

// A file on disk is read in parts through readers of its own beside the file's (by offset), and
// the designs agree with the file read alone.
TEST_F(GbrReadAheadTest, AFileOnDiskReadInPartsBuildsTheSameDesign)
{
    const std::vector<std::string> files = gerberFixtureFiles();
    ASSERT_FALSE(files.empty());
    for (const std::string& name : files) {
        const std::string path = Test_DataPath("/gerber/") + name;
        auto read = [&](GbrRun* run) { return Gbr_ReadFileIn(run, w, path.c_str(), -1, 0, 0, 0, nullptr); };
        const ReadOutcome alone = readWith(kGbrReadAheadNever, read);
        const auto size = static_cast<int64_t>(fs::file_size(path));
        for (int64_t bytes : {int64_t{7}, int64_t{4096}}) {
            ReadOutcome parts = readWith(kGbrReadAheadAlways, read, {bytes, 3});
            EXPECT_EQ(parts.threads, std::min<int64_t>(3, (size + bytes - 1) / bytes)) << name;
            expectSameBothWays(name + " in parts of " + std::to_string(bytes), alone, std::move(parts));
        }
    }
}

// Each record of the source, with the block reader as it stands after it, one a line.
std::string recordsOf(const GbrRecordSource& source, const GbrReader& reader,
                      const GbrNumberFormat& format = GbrNumberFormat{false, 3, 4})
{
    std::string out;
    GbrRecord rec;
    for (int k = 0; k < 100000; ++k) {
        const GbrRecordKind kind = source.next(source.self, format, &rec);
        // The flags are told of the records that have them: the others leave them as they were.
        const bool stands = kind == kGbrRecordSectionEnd && rec.resultStands;
        out += Gbr_RecordText(rec) + " | kind " + std::to_string(rec.kind) + " text [" + rec.text + "]" +
               (kind == kGbrRecordMacro && rec.hasBody ? " body" : "") + (stands ? " stands" : "") + " | line " +
               std::to_string(reader.line) + " from " +
               std::to_string(reader.blockLine) + " at " + std::to_string(reader.position) + " [" +
               std::string(reader.block, static_cast<size_t>(kind == kGbrRecordEnd ? 0 : reader.length)) + "]" +
               (reader.longWord ? " long" : "") + "\n";
        if (kind == kGbrRecordEnd)
            break;
    }
    return out;
}

// A reader of blocks ended by the character, parameters between '%'s.
GbrReader blockReader(char endOfBlock = '*')
{
    GbrReader reader;
    Gbr_SetEndOfBlock(&reader, endOfBlock);
    Gbr_SetParameterMarker(&reader, '%');
    return reader;
}

// The k-th block of a grid of draws, every third a move when `moves`.
std::string gridBlock(int k, bool moves)
{
    return "X" + std::to_string(7 + 131 * k) + "Y-" + std::to_string(90 + 17 * k) +
           (moves && k % 3 == 0 ? "D02*\n" : "D01*\n");
}

// The records of the source alone, or read ahead as split (a part of 0 bytes: one part), in the
// number format.
std::string readRecords(GbrFile* file, char endOfBlock, bool ahead, GbrReadAhead::Split split,
                        const GbrNumberFormat& format = GbrNumberFormat{false, 3, 4})
{
    GbrReader reader = blockReader(endOfBlock);
    if (!ahead) {
        GbrRecordReader rr;
        Gbr_StartRecords(&rr, &reader, file, kPlotRs274X, format);
        return recordsOf(Gbr_ReaderRecordSource(&rr), reader, format);
    }
    GbrReadAhead reading(file, kPlotRs274X, reader, &reader, split);
    return recordsOf(reading.source(), reader, format);
}

// The records of a text in memory read alone, as readRecords reads them.
std::string recordsAlone(const std::string& text)
{
    GbrFile* file = GbrFile_FromMemory(text.data(), text.size());
    std::string records = readRecords(file, '*', false, {});
    GbrFile_Close(file);
    return records;
}

// The builder completes the words of scanned data blocks in the format it is given: with leading
// and with trailing zeros omitted, of few and of many digits, data blocks, comments (read word by
// word), blocks of an over-long number and of no words, between statements and a macro, read ahead
// into the records (kind, text, flags, words) and block reader the file read alone gives.
TEST(GbrReadAheadRecords, DataBlocksAreCompletedInTheFormatAsAlone)
{
    std::string text = "%FSLAX34Y34*%\n%AMBOX*21,1,1,1,0,0,0*%\n";
    for (int k = 0; k < 3000; ++k) {
        text += gridBlock(k, true);
        if (k % 400 == 5)
            text += "G04 X12 note*\nG01X5Y6I-7J80D01*\nX123456789012345678901D01*\n*\n%LPD*%\nD10*\n";
    }
    text += "M02*\n";
    for (const GbrNumberFormat format :
         {GbrNumberFormat{false, 3, 4}, GbrNumberFormat{true, 2, 4}, GbrNumberFormat{true, 3, 6}}) {
        SCOPED_TRACE(testing::Message() << "trailing " << format.trailingOmitted << " digits " << format.intDigits
                                        << "." << format.decDigits);
        GbrFile* file = GbrFile_FromMemory(text.data(), text.size());
        const std::string alone = readRecords(file, '*', false, {}, format);
        GbrFile_Close(file);
        EXPECT_NE(alone.find("LONG"), std::string::npos);
        for (const GbrReadAhead::Split split : {GbrReadAhead::Split{}, GbrReadAhead::Split{9000, 3}}) {
            file = GbrFile_FromMemory(text.data(), text.size());
            EXPECT_EQ(readRecords(file, '*', true, split, format), alone) << "parts of " << split.partBytes;
            GbrFile_Close(file);
        }
    }
}

// Runs of simple data blocks are read ahead straight from the file's buffer, 64 bytes at a time.
// Whatever such a block cannot be (a blank or line end inside it, a section, a comment, an empty
// block, another end character, words out of order, repeated, empty, lower-case or too long,
// quotes, foreign bytes) planted at every offset of a window, and the blocks ended by another
// end-of-block character, read ahead (in one part and in parts) into the records, lines and block
// reader the file read alone gives. A file larger than the reader's buffer is read too, so that
// windows meet the buffer's end.
TEST(GbrReadAheadRecords, SimpleDataBlocksReadAsTheBlockReaderReadsThem)
{
    std::string run;
    for (int k = 0; k < 12; ++k)
        run += "X" + std::to_string(12345 + 7919 * k) + "Y-" + std::to_string(600 + 31 * k) +
               (k % 3 ? "D01*\n" : "D02*\r\n");
    const std::string planted[] = {" ", "\t", "\n", "\r\n\n", "%LPD*%", "G04 X-9 $ % *", "g04Y8*", "G4X7*", "**",
                                   "X5$", "X-Y+3*", "X123456789012345678*", "X1234567890123456789*", "x-77y66d01*",
                                   "Y5X6*", "G01G02X1*", "G01D02G03*", "X5X6*", "A5*", "X5'Y 6'*", "\xe9", "\x7f",
                                   "XD01*", "X+*", "D12*", "M02*", "X1Y2D01", "N1G1X-0Y+0I1J-1D01*"};
    for (char endOfBlock : {'*', '$'})
        for (const std::string& piece : planted)
            for (size_t at = 0; at <= 72; at += endOfBlock == '*' ? 1 : 9) {
                std::string text = run;
                text.insert(std::min(at, text.size()), piece);
                text += run + std::string(150, '\n');
                SCOPED_TRACE(testing::Message() << "piece " << piece << " at " << at << ", end " << endOfBlock);
                GbrFile* file = GbrFile_FromMemory(text.data(), text.size());
                const std::string alone = readRecords(file, endOfBlock, false, {});
                GbrFile_Close(file);
                for (const GbrReadAhead::Split split : {GbrReadAhead::Split{}, GbrReadAhead::Split{97, 2}}) {
                    file = GbrFile_FromMemory(text.data(), text.size());
                    ASSERT_EQ(readRecords(file, endOfBlock, true, split), alone) << "parts of " << split.partBytes;
                    GbrFile_Close(file);
                }
            }
    std::string large;
    for (int k = 0; large.size() < 200000; ++k)
        large += k % 500 == 7 ? "G04 a comment*\n" : run.substr(static_cast<size_t>(k % 17), 40) + "*\n";
    const TempDir dir;
    const std::string path = dir.file("runs.gbr");
    std::ofstream(path, std::ios::binary) << large;
    GbrFile* file = GbrFile_Open(path.c_str());
    ASSERT_NE(file, nullptr);
    const std::string alone = readRecords(file, '*', false, {});
    GbrFile_Close(file);
    for (const GbrReadAhead::Split split : {GbrReadAhead::Split{}, GbrReadAhead::Split{30000, 3}}) {
        file = GbrFile_Open(path.c_str());
        EXPECT_EQ(readRecords(file, '*', true, split), alone) << "parts of " << split.partBytes;
        GbrFile_Close(file);
    }
}

// A batch's texts, words and macro bodies are found by the order of its records: runs of simple
// data blocks between macros, statements and comments over several batches, in a file on disk
// whose 64 KB reads and parts end at every kind of offset of a block (the line ends before it move
// them), that is no multiple of the 64-byte window long and ends in a block without its end
// character; read ahead in one part and in parts whose nominal ends fall inside words, into the
// records the file read alone gives.
TEST(GbrReadAheadRecords, RecordsFindTheirTextsWordsAndBodiesInOrder)
{
    std::string body;
    for (int k = 0; k < 6000; ++k) {
        if (k % 700 == 350)
            body += "%AMM" + std::to_string(k) + "*1,1,0." + std::to_string(k) + ",0,0*%\n";
        else if (k % 500 == 7)
            body += "G04 a comment*\n%LPD*%\n";
        body += "X" + std::to_string(100000 + 37 * k) + "Y-" + std::to_string(5000 + 11 * k) +
                (k % 5 ? "D01*\n" : "D02*\n");
    }
    body += "X1Y2D01"; // the last block, without its end character
    const TempDir dir;
    const std::string path = dir.file("ordered.gbr");
    for (size_t before : {0, 1, 17, 31, 32, 33, 62, 63}) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(before, '\n') + body;
        SCOPED_TRACE(testing::Message() << before << " line ends before");
        GbrFile* file = GbrFile_Open(path.c_str());
        ASSERT_NE(file, nullptr);
        const std::string alone = readRecords(file, '*', false, {});
        GbrFile_Close(file);
        for (const GbrReadAhead::Split split :
             {GbrReadAhead::Split{}, GbrReadAhead::Split{4099, 3}, GbrReadAhead::Split{65536 + 13, 2}}) {
            file = GbrFile_Open(path.c_str());
            EXPECT_EQ(readRecords(file, '*', true, split), alone) << "parts of " << split.partBytes;
            GbrFile_Close(file);
        }
    }
}

// A reader that shares the builder's one processor reads at most four batches ahead of it: a read
// of some thirty batches keeps no more than the four, the one given and the one being filled, and
// reads as the file alone.
TEST(GbrReadAheadRecords, AReaderOnTheBuildersProcessorStaysAFewBatchesAhead)
{
    std::string text = "%FSLAX34Y34*%\n";
    for (int k = 0; k < 60000; ++k)
        text += gridBlock(k, true);
    text += "M02*\n";
    const std::string alone = recordsAlone(text);
    GbrFile* file = GbrFile_FromMemory(text.data(), text.size());
    GbrReadAheadBatches kept;
    {
        GbrReader reader = blockReader();
        GbrReadAhead reading(file, kPlotRs274X, reader, &reader, GbrReadAhead::Split{0, 1, true}, &kept);
        EXPECT_EQ(recordsOf(reading.source(), reader, GbrNumberFormat{false, 3, 4}), alone);
    }
    GbrFile_Close(file);
    EXPECT_GE(kept.count(), 1u);
    EXPECT_LE(kept.count(), 6u) << "the reader ran further ahead";
}

// A read ahead that ends while its readers wait for room (the builder took a few records of a long
// file) has its reading jobs done when it is gone: the kept threads are all free again, and the
// next read takes them, in one part and in parts.
TEST(GbrReadAheadRecords, AReadThatEndsEarlyLeavesTheKeptThreadsFree)
{
    std::string text = "%FSLAX34Y34*%\n";
    for (int k = 0; k < 80000; ++k)
        text += gridBlock(k, false);
    text += "M02*\n";
    GbrReadAheadBatches kept;
    for (const GbrReadAhead::Split split : {GbrReadAhead::Split{0, 1}, GbrReadAhead::Split{65536, 3}}) {
        for (int round = 0; round < 3; ++round) {
            GbrFile* file = GbrFile_FromMemory(text.data(), text.size());
            GbrReader reader = blockReader();
            auto reading = std::make_unique<GbrReadAhead>(file, kPlotRs274X, reader, &reader, split, &kept);
            GbrRecord rec;
            for (int i = 0; i < 3; ++i)
                EXPECT_NE(reading->next(GbrNumberFormat{false, 3, 4}, &rec), kGbrRecordEnd);
            reading.reset();
            GbrFile_Close(file);
            EXPECT_EQ(kept.busyThreads(), 0u) << "a reading job ran on after its read, parts of " << split.partBytes;
        }
        EXPECT_LE(kept.threadCount(), 3u) << "parts of " << split.partBytes;
    }
}

// Parts of a few bytes are read ahead many at a time: each reader goes on to its next part without
// waiting for the builder to take the one before (held to one part ahead each, the readers and the
// builder waited for each other at every part). A file of some fifty parts of 16 bytes on two
// threads is read to its end before the builder takes a record (the reading jobs end), and its
// records then read as the file alone.
TEST(GbrReadAheadRecords, SmallPartsAreReadAheadWithoutWaitingForTheBuilder)
{
    std::string text = "%FSLAX34Y34*%\n%LPD*%\n";
    for (int k = 0; k < 40; ++k)
        text += gridBlock(k, true);
    text += "M02*\n";
    const std::string alone = recordsAlone(text);
    GbrReadAheadBatches kept;
    GbrFile* file = GbrFile_FromMemory(text.data(), text.size());
    {
        GbrReader reader = blockReader();
        GbrReadAhead reading(file, kPlotRs274X, reader, &reader, GbrReadAhead::Split{16, 2}, &kept);
        ASSERT_EQ(reading.threads(), 2u);
        // Not a measure of time: a reader held back for the builder never ends its job.
        for (int tries = 0; tries < 20000 && kept.busyThreads() > 0; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(kept.busyThreads(), 0u) << "a reader waited for the builder to take a part";
        EXPECT_EQ(recordsOf(reading.source(), reader), alone);
    }
    GbrFile_Close(file);
}

// The parts read ahead are about a megabyte of room a thread: parts of a megabyte (a large file's)
// one a thread, parts of a few bytes each their small batch's room (15,027 bytes: 64 records, 2 KB
// of text and the room beyond for a block and its words), parts above 2 KB each a full batch's
// (189,619 bytes), a quarter of a megabyte four.
TEST(GbrReadAheadRecords, PartsAreReadAheadByTheirRoom)
{
    std::string text = "%FSLAX34Y34*%\n";
    for (int k = 0; text.size() < 3500000; ++k)
        text += gridBlock(k, false);
    text += "M02*\n";
    struct Row {
        GbrReadAhead::Split split;
        size_t ahead;
    };
    for (const Row& row : {Row{{1 << 20, 3}, 3}, Row{{1 << 20, 1}, 1}, Row{{16, 2}, 2 * 69}, Row{{2048, 1}, 69},
                           Row{{2100, 2}, 2 * 5}, Row{{1 << 18, 1}, 4}}) {
        GbrFile* file = GbrFile_FromMemory(text.data(), text.size());
        GbrReader reader = blockReader();
        {
            const GbrReadAhead reading(file, kPlotRs274X, reader, &reader, row.split);
            EXPECT_EQ(reading.partsAhead(), row.ahead)
                << "parts of " << row.split.partBytes << " on " << row.split.threads << " threads";
        }
        GbrFile_Close(file);
    }
}

// A part read again near the file's end is read on the builder's thread, as a small file is read:
// a file of some 60 KB in parts of 2 KB on two threads whose second part starts inside a macro
// reads that part again while both readers wait, many parts ahead, for the builder; the kept
// threads stay the two readers (a third was woken for the part read again), and the records
// read as the file alone. A read again with more of the file after it has a thread of its own
// (the rows of the parts that end in sections, above).
TEST(GbrReadAheadRecords, APartReadAgainNearTheEndIsReadOnTheBuildersThread)
{
    std::string text = "%FSLAX34Y34*%\n%AMBIG*";
    for (int k = 0; text.size() < 2300; ++k)
        text += "1,1,0.0" + std::to_string(k % 10) + ",0,0*";
    text += "%\n%ADD10BIG*%\nD10*\n";
    for (int k = 0; text.size() < 60000; ++k)
        text += gridBlock(k, true);
    text += "M02*\n";
    const std::string alone = recordsAlone(text);
    GbrReadAheadBatches kept;
    GbrFile* file = GbrFile_FromMemory(text.data(), text.size());
    {
        GbrReader reader = blockReader();
        GbrReadAhead reading(file, kPlotRs274X, reader, &reader, GbrReadAhead::Split{2100, 2}, &kept);
        EXPECT_EQ(recordsOf(reading.source(), reader), alone);
        EXPECT_GE(reading.partsReadAgain(), 1);
    }
    GbrFile_Close(file);
    EXPECT_EQ(kept.threadCount(), 2u) << "a thread was woken for a part read again near the end";
}

// A long stretch without an end of block (a megabyte of line ends here) spans many parts: the
// reader of the part the stretch begins in scans it once for that part's start, which the parts
// after it share, and takes its own end from that scan rather than scanning on from the next
// part's nominal start again. The records read as the file alone.
TEST(GbrReadAheadRecords, ALongStretchWithoutAnEndOfBlockIsScannedOnceByOneReader)
{
    std::string text = "%FSLAX34Y34*%\n";
    for (int k = 0; text.size() < 10000; ++k)
        text += gridBlock(k, true);
    text += std::string(1 << 20, '\n');
    for (int k = 0; k < 200; ++k)
        text += gridBlock(k, true);
    text += "M02*\n";
    const std::string alone = recordsAlone(text);
    for (int round = 0; round < 3; ++round) {
        GbrFile* file = GbrFile_FromMemory(text.data(), text.size());
        {
            GbrReader reader = blockReader();
            GbrReadAhead reading(file, kPlotRs274X, reader, &reader, GbrReadAhead::Split{65536, 2});
            EXPECT_EQ(recordsOf(reading.source(), reader), alone) << round;
            EXPECT_EQ(reading.stretchesScannedAgain(), 0) << round;
        }
        GbrFile_Close(file);
    }
}

// A batch keeps room beyond its texts and words for copies of a fixed size, and grows its words:
// blocks of one to a hundred and more words, of lengths about the short copy's (63 to 66
// characters, read simply or not) and far beyond it, in batches filled by records, by text and
// by words, read ahead in one part and in parts into what the file read alone gives.
TEST(GbrReadAheadRecords, BatchesOfManyWordsAndLongBlocksReadAsAlone)
{
    const auto gWords = [](int count) {
        std::string g;
        for (int k = 0; k < count; ++k)
            g += "G01";
        return g;
    };
    // G01 words, then an X word of 11 to 13 digits, to `length` characters.
    const auto ofLength = [&](int length) {
        const std::string g = gWords(std::max(0, (length - 12) / 3));
        const size_t digits = static_cast<size_t>(length) - g.size() - 1;
        return g + "X" + std::string(digits - 1, '7') + "1";
    };
    const std::string blocks[] = {"X1Y2D01",    "G01X1Y-2I3J4D01", "N1G01X1Y2Z3I4J5K6W7C8T9U1V2D01M3",
                                  ofLength(63), ofLength(64),      ofLength(65),
                                  ofLength(66), ofLength(200),     gWords(100) + "X5Y6D02"};
    std::string text;
    for (int k = 0; k < 12000; ++k)
        text += blocks[(k * 7 + k / 5) % std::size(blocks)] + (k % 4 ? "*\n" : "*");
    text += "M02*\n";
    const std::string alone = recordsAlone(text);
    for (const GbrReadAhead::Split split : {GbrReadAhead::Split{}, GbrReadAhead::Split{40000, 3}}) {
        GbrFile* file = GbrFile_FromMemory(text.data(), text.size());
        EXPECT_EQ(readRecords(file, '*', true, split), alone) << "parts of " << split.partBytes;
        GbrFile_Close(file);
    }
}

// A batch is handed over once its texts reach 64 KB: the block that reaches them may be of the
// largest length and still fits the batch's room (with a short block's fixed copy after it). Texts
// of 65,475 to 65,535 bytes of records, then a comment of the largest length.
TEST(GbrReadAheadRecords, ALargestBlockEndingABatchFitsItsRoom)
{
    const std::string block = "X1234567Y1234567I1234567J1234567D01*"; // 36 characters
    // A comment of the largest length a block holds, its end character included.
    const std::string large = "G04" + std::string(kGbrBlockMax - 4, 'a');
    for (size_t before : {size_t{65475}, size_t{65500}, size_t{65535}}) {
        size_t count = before / block.size();
        size_t rest = before % block.size();
        if (rest < 4) { // the comment that makes up the rest has four characters at least
            --count;
            rest += block.size();
        }
        std::string text;
        for (size_t k = 0; k < count; ++k)
            text += block + "\n";
        text += "G04" + std::string(rest - 4, 'b') + "*\n" + large + "*\nX1Y2D01*\nM02*\n";
        SCOPED_TRACE(testing::Message() << before << " bytes of texts before");
        const std::string alone = recordsAlone(text);
        GbrFile* file = GbrFile_FromMemory(text.data(), text.size());
        EXPECT_EQ(readRecords(file, '*', true, {}), alone);
        GbrFile_Close(file);
    }
}

// Only a simple data block is taken from the file's buffer, with what the block reader reads of it
// (the block, its words, the file's position and lines after it); at anything else nothing is
// read. Each text is taken block by block while blocks are simple, beside the block reader.
TEST(GbrReadAheadRecords, OnlySimpleDataBlocksAreTakenFromTheBuffer)
{
    struct Case {
        std::string text;
        char endOfBlock;
        int taken; // the simple blocks taken before the first that is not
    };
    const Case cases[] = {
        {"X12Y-34D01*\nX5*", '*', 2},
        {"\n\r\n\tX12Y-34D01*\r\n\nY7D02*", '*', 2},
        {"D12*G01G02X1*N1G1X-0Y+0I1J-1D01*X+*M02*", '*', 5},
        {"X123456789012345678*X1234567890123456789*", '*', 1},
        {"X5*X12 Y3*", '*', 1},
        {"X5*x12*", '*', 1},
        {"Y5X6*", '*', 0},
        {"X5X6*", '*', 0},
        {"XD01*", '*', 0},
        {"X5-*", '*', 0},
        {"A5*", '*', 0},
        {"G04X5*", '*', 0},
        {"G4X5*", '*', 0},
        {"G1G4X5*", '*', 0},
        {"**", '*', 0},
        {"X5$", '*', 0},
        {"X5$Y6$", '$', 2},
        {"X5*", '$', 0},
        {"X5'Y6'*", '*', 0},
        {"%LPD*%", '*', 0},
        {"X50Y1", '0', 0},
        // An end character the block reader sees otherwise: the marker opens a section first, a
        // blank, line end or DEL ends the empty blocks the window would skip.
        {"X5%Y6%", '%', 0},
        {"X5  Y6 ", ' ', 0},
        {"X5\n\nY6\n", '\n', 0},
        {"X5\x7f\x7fY6\x7f", '\x7f', 0},
        {"X" + std::string(70, '1') + "*", '*', 0},
        {"X-12345678Y+87654321D01*X-123456789Y999999999*X2147483647Y-2147483648*", '*', 3},
        {"X2147483648Y-2147483649*X99999999999Y-0000000000000012*X+Y-D01*", '*', 3},
        {"X1*" + std::string(61, '\n') + "Y2*", '*', 2},
        // Long digit runs and the 32-bit limits, signed and not: saturated beyond them.
        {"X+00000002147483647Y-00000002147483648D01*X+000000002147483647*", '*', 1},
        {"X2147483647Y+2147483647*X-2147483647Y-2147483648*X02147483648Y-02147483649*", '*', 3},
        {"X1234567890123456Y-12345678901234567I+12345678901234567*", '*', 1},
        {"X12345678Y-123456789I+1234567890J12345678901D01*", '*', 1},
        // Runs of digits about the eight bytes read at once, and the longest run a word holds.
        {"X1234567*X12345678*X-123456789*Y1234567890123456*X+12345678901234567*X123456789012345678*", '*', 6},
        {"X-123456789012345678*", '*', 0},
        {"X1234567890123456789*", '*', 0},
        {"X00000000000000000000*", '*', 0},
        // Signs, order and bytes beside the digits.
        {"X+*Y-*G1G1X1*N5G1*D01M02*X+-1*", '*', 5},
        {"X-+1*", '*', 0},
        {"G1N1*", '*', 0},
        {"X1:2*", '*', 0},
        {"X1\xfa" "2*", '*', 0},
        {"X\xff*", '*', 0},
        {"X1\r\nY2*", '*', 0},
    };
    for (const Case& c : cases) {
        for (bool room : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.text << ", end " << c.endOfBlock << (room ? "" : ", no room"));
            const std::string text = c.text + (room ? std::string(150, '\n') : std::string());
            GbrFile* fast = GbrFile_FromMemory(text.data(), text.size());
            GbrFile* slow = GbrFile_FromMemory(text.data(), text.size());
            GbrReader reader, blocks;
            for (GbrReader* r : {&reader, &blocks}) {
                Gbr_SetEndOfBlock(r, c.endOfBlock);
                Gbr_SetParameterMarker(r, '%');
            }
            int taken = 0;
            for (;;) {
                const char* block = nullptr;
                int length = 0, count = 0;
                GbrScannedWord words[kGbrOrderedWordsMax], want[kGbrOrderedWordsMax];
                const size_t before = fast->position;
                const int64_t line = reader.line;
                if (!Gbr_ReadSimpleDataBlock(&reader, fast, &block, &length, words, &count)) {
                    EXPECT_EQ(fast->position, before) << "nothing is read";
                    EXPECT_EQ(reader.line, line);
                    break;
                }
                ++taken;
                ASSERT_EQ(Gbr_ReadBlock(&blocks, slow, kPlotRs274X), kGbrBlockData);
                ASSERT_EQ(count, Gbr_ScanOrderedWords(&blocks, want));
                EXPECT_EQ(std::string(block, static_cast<size_t>(length)),
                          std::string(blocks.block, static_cast<size_t>(blocks.length)));
                for (int k = 0; k < count; ++k) {
                    EXPECT_EQ(words[k].letter, want[k].letter);
                    EXPECT_EQ(words[k].length, want[k].length);
                    EXPECT_EQ(words[k].start, want[k].start);
                    EXPECT_EQ(words[k].value, want[k].value);
                }
                EXPECT_EQ(fast->position, slow->position);
                EXPECT_EQ(reader.line, blocks.line);
                EXPECT_EQ(reader.blockLine, blocks.blockLine);
            }
            EXPECT_EQ(taken, room ? c.taken : 0);
            GbrFile_Close(fast);
            GbrFile_Close(slow);
        }
    }
}

// The bits of a window as the definition gives them, byte by byte.
GbrSimpleWindow windowByBytes(const unsigned char* p, char endOfBlock)
{
    GbrSimpleWindow w;
    uint64_t digit = 0;
    for (int k = 0; k < 64; ++k) {
        const unsigned char c = p[k];
        const uint64_t bit = uint64_t{1} << k;
        w.end |= c == '*' || c == '$' || c == static_cast<unsigned char>(endOfBlock) ? bit : 0;
        w.skip |= c <= ' ' || c == 127 ? bit : 0;
        w.line |= c == '\n' ? bit : 0;
        w.letter |= c >= 'A' && c <= 'Z' ? bit : 0;
        w.sign |= c == '+' || c == '-' ? bit : 0;
        digit |= c >= '0' && c <= '9' ? bit : 0;
    }
    // Bad in a run of blocks: a byte that is none of the bytes blocks and their separations hold;
    // other than an end, a sign after no letter (the window's first byte follows none) or a letter
    // before a letter or an end (its last byte comes before none); an end not the reader's or right
    // after a separation (an empty block); a byte left out that follows none (within a block); a
    // sign or digit after one (a block's first byte). The run's first byte counts as after one.
    const auto has = [](uint64_t bits, int k) { return k >= 0 && k < 64 && ((bits >> k) & 1) != 0; };
    for (int k = 0; k < 64; ++k) {
        const bool letter = has(w.letter, k), sign = has(w.sign, k), digits = has(digit, k);
        const bool skip = has(w.skip, k), end = has(w.end, k);
        const bool misplaced = !end && ((sign && !has(w.letter, k - 1)) ||
                                        (letter && (has(w.letter, k + 1) || has(w.end, k + 1))));
        const bool known = letter || sign || digits || skip || end;
        const bool wrongEnd = end && p[k] != static_cast<unsigned char>(endOfBlock);
        const auto bad = [&](bool separated) {
            return !known || misplaced || wrongEnd || (end && separated) || (skip && !separated) ||
                   ((sign || digits) && separated);
        };
        w.bad |= bad(has(w.end, k - 1) || has(w.skip, k - 1)) ? uint64_t{1} << k : 0;
        w.badFirst |= bad(true) ? uint64_t{1} << k : 0;
    }
    return w;
}

// Every byte value at every offset of a window (the others of the window a mix of plain and
// border bytes) classifies as byte by byte, 16 bytes at a time and 32 at a time, the bytes a run of
// simple blocks cannot hold where they stand too.
TEST(GbrReadAheadRecords, WindowsClassifyEveryByteAsTheDefinition)
{
    const char borders[] = {'*', '$', 'D', '\0', ' ', '!', '\n', '+', '-', ',', '.', '/', '0', '9', ':', '@',
                            'A', 'Z', '[', '`', 'a', 'z', '\x7e', '\x7f', '\x80', '\xff'};
    std::string text(128, 'X');
    for (size_t k = 0; k < 64; ++k)
        text[k] = borders[(k * 7) % std::size(borders)];
    GbrFile* file = GbrFile_FromMemory(text.data(), text.size());
    ASSERT_GE(file->length, 128u);
    for (char endOfBlock : {'*', '$', 'D', '\n'})
        for (size_t at = 0; at < 64; ++at)
            for (int c = 0; c < 256; ++c) {
                auto* bytes = const_cast<unsigned char*>(file->data);
                const unsigned char kept = bytes[at];
                bytes[at] = static_cast<unsigned char>(c);
                const GbrSimpleWindow want = windowByBytes(file->data, endOfBlock);
                for (bool narrow : {true, false}) {
                    GbrSimpleWindow w;
                    w.narrow = narrow;
                    Gbr_FillSimpleWindow(&w, file, 0, endOfBlock);
                    SCOPED_TRACE(testing::Message() << "byte " << c << " at " << at << ", end " << endOfBlock
                                                    << (narrow ? ", 16 at a time" : ""));
                    ASSERT_EQ(w.end, want.end);
                    ASSERT_EQ(w.skip, want.skip);
                    ASSERT_EQ(w.line, want.line);
                    ASSERT_EQ(w.letter, want.letter);
                    ASSERT_EQ(w.sign, want.sign);
                    ASSERT_EQ(w.bad, want.bad);
                    ASSERT_EQ(w.badFirst, want.badFirst);
                    ASSERT_EQ(w.data, file->data);
                    ASSERT_EQ(w.at, 0u);
                }
                bytes[at] = kept;
            }
    GbrFile_Close(file);
}

// What reading a file gives, block by block: simple data blocks taken one at a time (runs of 0),
// or in runs of at most `runs` blocks with room for about `text` bytes of texts and `words`
// words, none from `end` on; a block reader reading whatever is not taken so. One line a block:
// its line, text and words, and after a block read by the block reader the file's position.
std::string simpleBlocksOf(GbrFile* file, bool narrow, size_t runs, size_t text, size_t words, int64_t end,
                           char endOfBlock = '*')
{
    GbrReader reader = blockReader(endOfBlock);
    GbrSimpleWindow window;
    window.narrow = narrow;
    std::string out;
    const auto note = [&](int64_t line, const char* block, int length, const GbrScannedWord* scanned, int count) {
        out += std::to_string(line) + " [" + std::string(block, static_cast<size_t>(length)) + "]";
        for (int k = 0; k < count; ++k)
            out += std::string(" ") + scanned[k].letter + std::to_string(scanned[k].length) + "@" +
                   std::to_string(scanned[k].start) + "=" + std::to_string(scanned[k].value);
        out += "\n";
    };
    std::vector<char> texts(text + kGbrSimpleText);
    std::vector<GbrScannedWord> room(words + kGbrOrderedWordsMax);
    std::vector<GbrSimpleBlock> blocks(std::max<size_t>(runs, 1));
    for (int step = 0; step < 1000000; ++step) {
        bool taken = false;
        if (runs == 0) {
            const char* block = nullptr;
            int length = 0, count = 0;
            GbrScannedWord scanned[kGbrOrderedWordsMax];
            if (GbrFile_Tell(file) < end &&
                Gbr_ReadSimpleDataBlock(&reader, file, &block, &length, scanned, &count)) {
                note(reader.line, block, length, scanned, count);
                taken = true;
            }
        } else {
            GbrSimpleRun run;
            run.texts = texts.data();
            run.textLimit = text;
            run.words = room.data();
            run.wordLimit = words;
            run.blocks = blocks.data();
            run.blockLimit = runs;
            run.end = end;
            const int64_t line = reader.line;
            const int count = Gbr_ReadSimpleDataBlocks(&reader, file, &window, &run);
            EXPECT_EQ(static_cast<size_t>(count), run.blockCount);
            EXPECT_LE(run.blockCount, runs);
            size_t at = 0, first = 0;
            for (size_t k = 0; k < run.blockCount; ++k) {
                const GbrSimpleBlock& b = run.blocks[k];
                EXPECT_TRUE(k == 0 || (at < text && first <= words)) << "a block taken beyond the run's room";
                note(b.line, texts.data() + at, b.length, room.data() + first, b.count);
                at += static_cast<size_t>(b.length);
                first += static_cast<size_t>(b.count);
            }
            EXPECT_EQ(run.textLength, at);
            EXPECT_EQ(run.wordCount, first);
            if (count == 0)
                EXPECT_EQ(reader.line, line) << "nothing is read";
            else
                EXPECT_EQ(reader.line, run.blocks[run.blockCount - 1].line);
            taken = count > 0;
        }
        if (taken)
            continue;
        if (Gbr_ReadBlock(&reader, file, kPlotRs274X) == kGbrBlockEndOfFile)
            break;
        out += std::to_string(reader.line) + " read to " + std::to_string(GbrFile_Tell(file)) + "\n";
    }
    out += "end at " + std::to_string(GbrFile_Tell(file)) + ", line " + std::to_string(reader.line) + "\n";
    return out;
}

// Runs of simple data blocks read as the blocks taken one at a time: 16 and 32 bytes at a time,
// runs of one block to hundreds, bounded by their texts, their words and a file position, over
// blocks of signed words, long digit runs, the 32-bit limits and blocks that are not simple, in a
// file larger than the reader's buffer (blocks across its ends).
TEST(GbrReadAheadRecords, RunsOfSimpleDataBlocksReadAsBlocksOneAtATime)
{
    const std::string blocks[] = {"X12Y-34D01*\n",
                                  "X+2147483647Y-2147483648D02*\r\n",
                                  "X-00000002147483649Y+0000000002147483648*\n",
                                  "X12345678901234567Y-1234567890123456*\n",
                                  "G01X5I-0J+0D01*",
                                  "G04 not simple*\n",
                                  "x5y6*\n",
                                  "X1 Y2*\n",
                                  "%LPC*%\n",
                                  "Y5X6*\n",
                                  "\n\n\tX7*",
                                  "X" + std::string(40, '9') + "*\n"};
    std::string text;
    for (int k = 0; text.size() < 150000; ++k)
        text += blocks[(k % 7 == 0 ? k / 7 : 0) % std::size(blocks)];
    text += "M02*\n";
    const TempDir dir;
    const std::string path = dir.file("runs.gbr");
    std::ofstream(path, std::ios::binary) << text;
    const auto read = [&](bool narrow, size_t runs, size_t room, size_t words, int64_t end) {
        GbrFile* file = GbrFile_Open(path.c_str());
        EXPECT_NE(file, nullptr);
        const std::string out = file ? simpleBlocksOf(file, narrow, runs, room, words, end) : "";
        GbrFile_Close(file);
        return out;
    };
    struct Limits {
        size_t runs, text, words;
        int64_t end;
    };
    const Limits limits[] = {{1, 65536, 6144, INT64_MAX}, {256, 65536, 6144, INT64_MAX}, {256, 20, 6144, INT64_MAX},
                             {256, 65536, 4, INT64_MAX},  {3, 65536, 6144, 70001},        {256, 65536, 6144, 131071}};
    for (const int64_t end : {INT64_MAX, int64_t{70001}, int64_t{131071}}) {
        const std::string alone = read(true, 0, 0, 0, end);
        for (const Limits& l : limits) {
            if (l.end != end)
                continue;
            for (bool narrow : {true, false}) {
                SCOPED_TRACE(testing::Message() << "runs of " << l.runs << ", " << l.text << " bytes, " << l.words
                                                << " words, up to " << end << (narrow ? ", 16 at a time" : ""));
                EXPECT_EQ(read(narrow, l.runs, l.text, l.words, end), alone);
            }
        }
    }
}

// The same with other end characters: one the blocks' words may hold (a letter, a sign), '$', and
// one no word holds; blocks that end on '*' or '$' instead, empty ones and ones without a letter
// first stop a run, and after an end that is a letter the next block starts at once.
TEST(GbrReadAheadRecords, RunsReadAsBlocksOneAtATimeWhateverTheEndCharacter)
{
    // 'E' stands for the end character.
    const std::string blocks[] = {"X12Y-34D01E\n", "X1EY2EX3E",     "G01X5I-0J+0E", "X+5Y-6E\r\n", "D5EX6E\n",
                                  "X1*\n",         "X1$\n",         "EE\n",         "E\n",           "5X1E",
                                  "\n\n\tX7E",     "X1 Y2E\n",      "G4E",          "G04X1E",       "X" + std::string(30, '7') + "E"};
    const TempDir dir;
    for (char endOfBlock : {'*', '$', 'D', '+', '#'}) {
        std::string text;
        for (int k = 0; text.size() < 20000; ++k)
            text += blocks[(k % 5 == 0 ? k / 5 : k % 2) % std::size(blocks)];
        for (char& c : text)
            c = c == 'E' ? endOfBlock : c;
        const std::string path = dir.file("ends.gbr");
        std::ofstream(path, std::ios::binary) << text;
        const auto read = [&](bool narrow, size_t runs) {
            GbrFile* file = GbrFile_Open(path.c_str());
            EXPECT_NE(file, nullptr);
            const std::string out = file ? simpleBlocksOf(file, narrow, runs, 65536, 6144, INT64_MAX, endOfBlock) : "";
            GbrFile_Close(file);
            return out;
        };
        const std::string alone = read(true, 0);
        for (size_t runs : {size_t{1}, size_t{256}})
            for (bool narrow : {true, false}) {
                SCOPED_TRACE(testing::Message() << "end " << endOfBlock << ", runs of " << runs
                                                << (narrow ? ", 16 at a time" : ""));
                EXPECT_EQ(read(narrow, runs), alone);
            }
    }
}

} // namespace

