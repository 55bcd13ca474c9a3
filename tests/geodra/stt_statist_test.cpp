// The profiler: a run records its sensors' events into the event file of its folder, and the
// collector writes the cross table, the snapshot tables and listing and the timeline script there.
// A hand-driven clock (one tick a millisecond) makes every time exact.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "geodra/sas/sas_area.h"
#include "geodra/sdb/stt_statist.h"
#include "platform/os/os_temp.h"

namespace {

// The context is the fixture's `now`, read anew at each call, so a test moves the profiler's time
// just by assigning to `now`.
int64_t handClock(void* context)
{
    return *static_cast<int64_t*>(context);
}

// A file that does not exist gives an empty string, so a missing report shows as a failed text
// search and not as a crash.
std::string readText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A profiler over a private folder, its clock moved by hand.
class SttRun : public ::testing::Test {
protected:
    // One test also calls this by hand between its rows. It makes a new folder and profiler but
    // leaves `now` as it was.
    void SetUp() override
    {
        char path[512];
        ASSERT_TRUE(Os_MakeTempDir(nullptr, "stt", path, sizeof path));
        folder = path;
        Statist::Options o;
        o.folder = folder;
        o.clock = handClock;
        o.clockContext = &now;
        o.tickSeconds = 0.001;
        o.designName = "board.cam";
        stt = std::make_unique<Statist>(o);
    }
    void TearDown() override
    {
        // The profiler goes first: on destruction it writes the starting values back into the id
        // variables, so `ids` must still be alive.
        stt.reset();
        Os_RemoveTree(folder.c_str());
    }
    std::string file(const char* name) const { return readText(folder + "/" + name); }
    // The event file without its header line (which holds today's date).
    std::string events() const
    {
        const std::string all = file("statist.txt");
        // Without a newline, find gives npos, and npos + 1 wraps to 0: the whole text comes back
        // and substr does not throw.
        return all.substr(all.find('\n') + 1);
    }

    // A caller's id variable: it outlives the profiler, as a procedure's static does.
    short& idVar(short first)
    {
        ids.push_back(first);
        return ids.back();
    }

    int64_t now = 0;
    std::string folder;
    // A deque, because push_back leaves references to its elements valid. In a vector, growth
    // would move the variables the profiler refers to.
    std::deque<short> ids;
    // Declared last and so destroyed first, before the clock value and the id variables it points
    // to.
    std::unique_ptr<Statist> stt;
};

// A calls B: 5 ms in A, 20 ms in B (value 7), 5 ms in A again.
TEST_F(SttRun, ProfiledRunWritesEveryReportIntoItsFolder)
{
    short& idA = idVar(-1);
    short& idB = idVar(-1);
    ASSERT_TRUE(stt->InitAll());
    now = 10;
    // Number 1 belongs to the profiler's own procedure, Statist, so A becomes 2 and B becomes 3.
    stt->Start("A", idA, 0);
    now = 15;
    stt->Start("B", idB, 7);
    now = 35;
    stt->End(idB, 0);
    now = 40;
    stt->End(idA, 0);
    ASSERT_TRUE(stt->StopAll());
    ASSERT_TRUE(stt->ExportToAutocad());

    const std::string all = file("statist.txt");
    const std::string header = all.substr(0, all.find('\n'));
    // Each 9 stands for any digit, the other characters for themselves. The size check that
    // follows must stop the test on a mismatch, since the loop indexes the header by the shape's
    // length.
    const std::string shape = "Profiler results for board.cam. Date 99/99/99 Time 99:99:99";
    ASSERT_EQ(header.size(), shape.size()) << header;
    for (size_t i = 0; i < shape.size(); ++i)
        EXPECT_TRUE(shape[i] == '9' ? std::isdigit(static_cast<unsigned char>(header[i])) != 0 : header[i] == shape[i])
            << header;
    // After the tick length come the definitions (number, kind, name), then the events: a positive
    // number starts a procedure, a negative one ends it, followed by the tick and, when it is not
    // 0, the value. Only B's start carries one, 7.
    EXPECT_EQ(events(), "T 0.001000000000\nF  1, 0, Statist\nF  2, 0, A\nF  3, 0, B\n"
                        "  1, 0\n -1, 0\n  2, 10\n  3, 15, 7\n -3, 35\n -2, 40\n");
    const std::string listing = file("stt_ex.txt");
    EXPECT_NE(listing.find("Time   0 hours  0 minutes  0.04000 seconds\n\n"
                           "Curnt Tm,   Own Time,    Own %,  Full Time,   Full %,     Count, PROCESS\n"),
              std::string::npos);
    // A's own time is 5 + 5 = 10 ms, its full time 30 ms with B inside. Percentages are of the 30
    // ms spent in procedures, not of the 40 ms on the clock: 10 / 30 is 33.333.
    EXPECT_NE(listing.find("   0.040,    0.01000,   33.333,    0.03000,  100.000,         1, A\n"), std::string::npos);
    EXPECT_NE(listing.find("   0.040,    0.02000,   66.667,    0.02000,   66.667,         1, B\n"), std::string::npos);
    EXPECT_NE(listing.find("   1.040,    0.01000,   33.333,"), std::string::npos); // the whole run

    const std::string cross = file("stt_crs.txt");
    EXPECT_NE(cross.find("Time =============  0 hours  0 minutes  0.03000 seconds\n\n"), std::string::npos);
    // A row shares out the caller's full time: A has 10 ms of its own and 20 ms in B. B's 20 ms
    // stand in both rows, so the grand total is 50 ms although only 30 ms passed.
    EXPECT_NE(cross.find("          ,A         ,B         ,Total\n"
                         "A         ,   0.01000,   0.02000,   0.03000\n"
                         "B         ,   0.00000,   0.02000,   0.02000\n"
                         "Total      ,   0.01000,   0.04000,   0.05000\n"),
              std::string::npos);
    EXPECT_NE(cross.find("A         ,         0,         1,\n"), std::string::npos); // A called B once

    const std::string table = file("bre_prof.txt");
    EXPECT_NE(table.find("Function Time\n\n,   0.040,Total\nStatist,   0.000,   0.000\nA,   0.010,   0.010\n"),
              std::string::npos);
    EXPECT_NE(table.find("Hit Count\n\n"), std::string::npos);

    const std::string script = file("stt_stt");
    // Times run along x and nesting along y: A's box spans 0.010 to 0.040 s from the base line,
    // and B's starts at 0.015 s on top of it, at 0.05, and is half as high.
    EXPECT_NE(script.find("L A\n[\nP 0.01000   ,0.00000   \nP 0.01000   ,0.05000   \n"
                          "P 0.04000   ,0.05000   \nP 0.04000   ,0.00000   \n]\n"),
              std::string::npos);
    EXPECT_NE(script.find("L B\n[\nP 0.01500   ,0.05000   \nP 0.01500   ,0.07500   \n"), std::string::npos);
}

TEST_F(SttRun, StoppedProfilerLeavesTheIdVariableAndBufferAlone)
{
    short& id = idVar(-1);
    // InitAll has not been called, so Start must neither register the name nor touch the variable.
    // The End below uses 1, a number that is valid once a profiler runs.
    stt->Start("A", id, 0);
    stt->End(1, 0);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(stt->BufferedEvents(), 0);
    EXPECT_EQ(stt->ProcCount(), 0);
    {
        // The braces make the sensor's destructor run before the last check as well, so both its
        // start and its end are covered.
        SttSensor sensor(stt.get(), "A", id);
    }
    SttSensor none(nullptr, "A", id);
    EXPECT_EQ(id, -1);
}

TEST_F(SttRun, BackToBackMergedCallsAreWrittenAsOneCallAfterN2)
{
    short& id = idVar(-2);
    ASSERT_TRUE(stt->InitAll());
    now = 10;
    stt->Start("M", id, 0);
    now = 15;
    stt->End(id, 0);
    // The second call starts on the tick where the first ended. The two are written as one event
    // pair from 10 to 22, which is the first start plus the summed 5 + 7 ticks.
    stt->Start("M", id, 0);
    now = 22;
    stt->End(id, 0);
    EXPECT_EQ(stt->ProcKind(id), 1);
    ASSERT_TRUE(stt->StopAll());
    EXPECT_EQ(events(), "T 0.001000000000\nF  1, 0, Statist\nF  2, 1, M\n  1, 0\n -1, 0\nN2\n  2, 10\n -2, 22\n");
    // One call of the summed 12 ms, counted twice.
    EXPECT_NE(file("stt_ex.txt").find("   0.022,    0.01200,  100.000,    0.01200,  100.000,         2, M\n"),
              std::string::npos);
}

TEST_F(SttRun, EventFieldsNamesAndTableLimits)
{
    struct Row {
        const char* fault;
        int value;
        size_t nameLength;
        // Null for the rows that check only the name.
        const char* expectLine;
    };
    const Row rows[] = {
        {"value 0 has two fields", 0, 1, "  2, 10\n"},
        {"other values three", 5, 1, "  2, 10, 5\n"},
        {"a negative value three", -3, 1, "  2, 10, -3\n"},
        {"59 characters kept", 0, 59, nullptr},
        {"60 characters kept", 0, 60, nullptr},
        {"61 characters cut to 60", 0, 61, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fault);
        short& id = idVar(-1);
        const std::string name(row.nameLength, 'n');
        // SetUp does not reset the clock, so each row does it here; the expected lines rely on
        // tick 10.
        now = 0;
        ASSERT_TRUE(stt->InitAll());
        now = 10;
        stt->Start(name.c_str(), id, row.value);
        stt->End(id, 0);
        EXPECT_EQ(std::string(stt->ProcName(id)), name.substr(0, 60));
        ASSERT_TRUE(stt->StopAll());
        const std::string text = events();
        if (row.expectLine) {
            EXPECT_NE(text.find(row.expectLine), std::string::npos) << text;
        }
        // The newline right after the 60th character shows that the rest of a longer name is gone.
        EXPECT_NE(text.find(", 0, " + name.substr(0, 60) + "\n"), std::string::npos);
        // A fresh profiler and folder for each row make the procedure number 2 again. The
        // framework's own TearDown then clears up the last pair.
        TearDown();
        SetUp();
    }
}

TEST_F(SttRun, The226thProcedureIsNotRegisteredAndRecordsNothing)
{
    // Pointers into the fixture's deque, which this local name hides; they stay valid while idVar
    // adds more.
    std::vector<short*> ids; // 224 beside the profiler's own, then one more
    for (int i = 0; i < Statist::kMaxProc; ++i)
        ids.push_back(&idVar(-1));
    ASSERT_TRUE(stt->InitAll());
    // Registers all but the last variable. With number 1 taken by the profiler, these 224 fill the
    // table up to kMaxProc.
    for (size_t i = 0; i + 1 < ids.size(); ++i)
        stt->Start(("p" + std::to_string(i)).c_str(), *ids[i], 0);
    EXPECT_EQ(*ids[ids.size() - 2], Statist::kMaxProc); // the 225th takes the last number
    const int before = stt->BufferedEvents();
    stt->Start("late", *ids.back(), 0);
    // The refused variable still holds -1, so this End gets a number that belongs to no procedure
    // and must record nothing either.
    stt->End(*ids.back(), 0);
    EXPECT_EQ(*ids.back(), -1);
    EXPECT_EQ(stt->BufferedEvents(), before);
    EXPECT_EQ(stt->ProcCount(), Statist::kMaxProc);
}

TEST_F(SttRun, IdVariablesGoBackToTheirFirstValueWithTheProfiler)
{
    short& plain = idVar(-1);
    short& merged = idVar(-2);
    short& mark = idVar(-3);
    ASSERT_TRUE(stt->InitAll());
    stt->Start("a", plain, 0);
    stt->Start("b", merged, 0);
    stt->Start("c", mark, 0);
    EXPECT_GT(plain, 0);
    // Destroyed with three calls open and no StopAll. The variables must get back their own first
    // values, because those tell the next profiler the kind of each procedure.
    stt.reset();
    EXPECT_EQ(plain, -1);
    EXPECT_EQ(merged, -2);
    EXPECT_EQ(mark, -3);
}

// An event file named by the owner is the one collected, not a stale statist.txt of the folder.
TEST_F(SttRun, NamedEventFileIsTheOneCollected)
{
    {
        // The inner scope closes the stale file, so its text is on disk before the run begins.
        std::ofstream stale(folder + "/statist.txt");
        stale << "Profiler results for stale.cam. Date 01/01/27 Time 10:00:00\n";
    }
    short& id = idVar(-1);
    const std::string named = folder + "/run1.txt";
    ASSERT_TRUE(stt->InitAll(named.c_str()));
    now = 4;
    stt->Start("Named", id, 0);
    now = 9;
    stt->End(id, 0);
    ASSERT_TRUE(stt->StopAll());
    EXPECT_NE(readText(named).find("\n  2, 4\n -2, 9\n"), std::string::npos);
    const std::string listing = file("stt_ex.txt");
    // rfind from position 0 can match only at the start, so this tests that the listing opens with
    // this run's design name and not with stale.cam.
    EXPECT_EQ(listing.rfind("Profiler results for board.cam.", 0), 0u);
    EXPECT_NE(listing.find("    0.00500,  100.000,    0.00500,  100.000,         1, Named\n"), std::string::npos);
}

TEST_F(SttRun, EventFileThatCannotBeCreatedLeavesTheProfilerOff)
{
    Statist::Options o;
    // Neither the configured folder nor that of the named file exists, so the profiler has no
    // place to write to. StopAll then also reports failure, as nothing was started.
    o.folder = folder + "/missing/deeper";
    Statist s(o);
    EXPECT_FALSE(s.InitAll((folder + "/no-such-folder/statist.txt").c_str()));
    EXPECT_FALSE(s.IsOn());
    EXPECT_FALSE(s.StopAll());
}

TEST_F(SttRun, MoreEventsThanTheBufferHoldsAreAllWritten)
{
    short& id = idVar(-1);
    ASSERT_TRUE(stt->InitAll());
    for (int i = 0; i < 1500; ++i) {
        // Each round takes 2 + 1 = 3 ticks, so the last of the 1500 ends falls on tick 4500.
        now += 2;
        stt->Start("A", id, 0);
        now += 1;
        stt->End(id, 0);
    }
    EXPECT_LE(stt->BufferedEvents(), Statist::kBufferEvents);
    ASSERT_TRUE(stt->StopAll());
    const std::string text = events();
    size_t starts = 0, ends = 0;
    // The step of one character moves past the match just found. It cannot skip the next one,
    // which starts at a later newline.
    for (size_t at = 0; (at = text.find("\n  2, ", at)) != std::string::npos; ++at)
        ++starts;
    for (size_t at = 0; (at = text.find("\n -2, ", at)) != std::string::npos; ++at)
        ++ends;
    EXPECT_EQ(starts, 1500u);
    EXPECT_EQ(ends, 1500u);
    EXPECT_NE(text.find("\n -2, 4500\n"), std::string::npos); // the last end, no pause counted
    EXPECT_NE(file("stt_ex.txt").find("      1500, A\n"), std::string::npos);
}

// Ends of a snapshot mark set the snapshots: one at each, and one at the last event.
TEST_F(SttRun, SnapshotMarksTakeOneSnapshotAtEachEnd)
{
    short& mark = idVar(-3);
    short& plain = idVar(-1);
    ASSERT_TRUE(stt->InitAll());
    // The mark runs from 10 to 20 and from 30 to 40, which sets snapshots at 20 and 40; the last
    // event, at 60, gives the third.
    for (int64_t t : {10, 30}) {
        now = t;
        stt->Start("X", mark, 0);
        now = t + 10;
        stt->End(mark, 0);
    }
    now = 50;
    stt->Start("A", plain, 0);
    now = 60;
    stt->End(plain, 0);
    ASSERT_TRUE(stt->StopAll());
    const std::string listing = file("stt_ex.txt");
    size_t blocks = 0;
    // Each block of the listing has one line that begins with "Time ", so counting those lines
    // counts the blocks.
    for (size_t at = 0; (at = listing.find("\nTime ", at)) != std::string::npos; ++at)
        ++blocks;
    EXPECT_EQ(blocks, 4u); // two marks, the last event and the whole run
    // At the first snapshot, tick 20, only the mark's 10 ms have been spent, hence 100 percent.
    EXPECT_NE(listing.find("   0.020,    0.01000,  100.000,"), std::string::npos);
}

// A recorded event file in the folder is read in preference to the run's own, whole lines and all.
TEST_F(SttRun, RecordedFileInTheFolderIsCollectedFirst)
{
    const std::string longName(60, 'L');
    {
        std::ofstream rec(folder + "/rec.txt");
        // A tick of half a second: the call from 2 to 6 lasts 2 s and ends at 3 s, which shows
        // that the file's own tick is used, not the 0.001 of the profiler's options.
        rec << "Profiler results for old.cam. Date 01/01/27 Time 10:00:00\nT 0.500000\nF  1, 0, Statist\n"
            << "F  2, 0, " << longName << "\n  1, 0\n -1, 0\n  2, 2\n -2, 6\n";
    }
    ASSERT_TRUE(stt->ExportToExcel());
    const std::string listing = file("stt_ex.txt");
    EXPECT_EQ(listing.rfind("Profiler results for old.cam.", 0), 0u);
    EXPECT_NE(listing.find("   3.000,    2.00000,  100.000,    2.00000,  100.000,         1, " + longName + "\n"),
              std::string::npos);
}

// A profiled area run on the steady clock: the union of overlapping squares, each square's
// feeding a merged procedure. The nanosecond tick survives the event file, so the collection
// from the file alone gives seconds, and every report lands in the configured folder.
// A damaged event file is read up to its first bad line: no crash, nothing after it counted.
TEST_F(SttRun, DamagedRecordedFileIsReadUpToItsFirstBadLine)
{
    struct Row {
        const char* fault;
        const char* tail;
        const char* count;
    };
    // Every file first holds one good call of A, and every tail ends with another. A count of 1
    // shows that reading stopped at the bad line. The oversized repeat count does not stop it:
    // 2147483648 fits a repeat held at 2147483647 plus the one earlier call.
    const Row rows[] = {
        {"an event of an undefined procedure", "  7, 8\n  2, 9\n -2, 10\n", "         1, A\n"},
        {"an unreadable line", "garbage\n  2, 9\n -2, 10\n", "         1, A\n"},
        {"procedure number 0", "  0, 8\n  2, 9\n -2, 10\n", "         1, A\n"},
        {"a repeat count beyond 32 bits", "N99999999999999999999\n  2, 9\n -2, 10\n", " 2147483648, A\n"},
        {"a definition beyond the table", "F226, 0, Z\n  2, 9\n -2, 10\n", "         1, A\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fault);
        {
            // Opening the stream empties the file, so each row replaces the one before. The same
            // profiler collects them all, and its counts must start from zero each time.
            std::ofstream rec(folder + "/rec.txt");
            rec << "Profiler results for old.cam. Date 01/01/27 Time 10:00:00\nT 0.001000\nF  1, 0, Statist\n"
                << "F  2, 0, A\n  1, 0\n -1, 0\n  2, 2\n -2, 6\n"
                << row.tail;
        }
        // A damaged file is still a successful export: the part before the bad line is reported.
        EXPECT_TRUE(stt->ExportToExcel());
        const std::string listing = file("stt_ex.txt");
        EXPECT_NE(listing.find(row.count), std::string::npos) << listing;
    }
}

TEST(SttClock, ProfiledAreaRunWritesItsReportsIntoTheConfiguredFolder)
{
    char path[512];
    ASSERT_TRUE(Os_MakeTempDir(nullptr, "stt", path, sizeof path));
    const std::string folder = path;
    Statist::Options o;
    o.folder = folder;
    // Statics, so they outlive the profiler, which writes -1 and -2 back into them when it goes.
    static short unite = -1, feed = -2;
    {
        Statist s(o);
        ASSERT_TRUE(s.InitAll());
        {
            // Its scope closes before StopAll, so the end of UniteArea is recorded while the
            // profiler is still on.
            SttSensor run(&s, "UniteArea", unite);
            AreaData area;
            for (int i = 0; i < 200; ++i) {
                SttSensor one(&s, "AddPolygon", feed);
                // Twenty columns by ten rows, 700 apart with sides of 1000: neighbours overlap by
                // 300, so all 200 squares join into the single area expected below.
                const int32_t x = (i % 20) * 700, y = (i / 20) * 700;
                SasGeom g;
                for (SYS_Point p : {SYS_Point(x, y), SYS_Point(x + 1000, y), SYS_Point(x + 1000, y + 1000),
                                    SYS_Point(x, y + 1000), SYS_Point(x, y)})
                    g.corners.push_back({p, {}, 0});
                area.AddPolygon(g);
            }
            EXPECT_EQ(area.UniteArea(), 1);
            EXPECT_EQ(area.Result().size(), 1u);
        }
        ASSERT_TRUE(s.StopAll());
        ASSERT_TRUE(s.ExportToAutocad());
        EXPECT_DOUBLE_EQ(s.TickSeconds(), 1e-9);
    }
    for (const char* name : {"statist.txt", "stt_crs.txt", "bre_prof.txt", "stt_ex.txt", "stt_stt"})
        EXPECT_FALSE(readText(folder + "/" + name).empty()) << name;
    const std::string events = readText(folder + "/statist.txt");
    // Twelve decimals are needed here: with six, a nanosecond tick would be written as 0.
    EXPECT_NE(events.find("\nT 0.000000001000\n"), std::string::npos);
    EXPECT_NE(events.find("\nF  3, 1, AddPolygon\n"), std::string::npos);
    EXPECT_NE(events.find("\nN200\n  3, "), std::string::npos); // 200 back-to-back calls, one written
    const std::string listing = readText(folder + "/stt_ex.txt");
    EXPECT_NE(listing.find("       200, AddPolygon\n"), std::string::npos);
    const size_t at = listing.find(", UniteArea\n");
    // Must stop the test: with npos the rfind below would search from the end of the text and read
    // some other line.
    ASSERT_NE(at, std::string::npos);
    double fullSeconds = 0;
    // Goes back to the start of the line and skips current time, own time and own percent to read
    // the full time. The clock is real, so only a wide range can be checked.
    ASSERT_EQ(std::sscanf(listing.c_str() + listing.rfind('\n', at) + 1, "%*f, %*f, %*f, %lf", &fullSeconds), 1);
    EXPECT_GT(fullSeconds, 0.0);
    EXPECT_LT(fullSeconds, 60.0);
    EXPECT_NE(readText(folder + "/stt_crs.txt").find("UniteArea ,"), std::string::npos);
    Os_RemoveTree(path);
}

TEST(SttFolder, DefaultFolderIsTmpdirElseTmp)
{
    const char* old = std::getenv("TMPDIR");
    // A copy, because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    const std::string saved = old ? old : "";
    setenv("TMPDIR", "/var/tmp/x", 1);
    EXPECT_EQ(Statist::DefaultFolder(), "/var/tmp/x");
    EXPECT_EQ(Statist().Folder(), "/var/tmp/x");
    unsetenv("TMPDIR");
    EXPECT_EQ(Statist::DefaultFolder(), "/tmp");
    // If the variable was not set before, the unsetenv above has already restored that state.
    if (old)
        setenv("TMPDIR", saved.c_str(), 1);
}

} // namespace
