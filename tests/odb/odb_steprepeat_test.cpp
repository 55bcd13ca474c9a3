/*
 * Checks how STEP-REPEAT blocks of a step header become records, how records become placed images
 * of a step, and how a record is written back as text. The tests build header text, parse it into
 * a header object, read the records out and expand them. The fixture keeps one header and one log,
 * and tests that count log entries use a log of their own. The message catalogue is opened before
 * each test, since parsing and expansion can log messages.
 */
#include <gtest/gtest.h>

#include "odb/odb_stephdr.h"
#include "odb/odb_steprepeat.h"
#include "odb_test_support.h"

namespace odb_steprepeat_test {

// The counts come in as text, so a test can pass zero, a negative number or the largest int
// unchanged. Whatever is passed in more lands inside the block just before the closing brace, so
// it has to end with a line break.
std::string header(const std::string& name, const std::string& nx, const std::string& ny, const std::string& more = "")
{
    return "X_DATUM=0\nSTEP-REPEAT {\n    NAME=" + name + "\n    X=1\n    Y=2\n    DX=3\n    DY=4\n    NX=" + nx +
           "\n    NY=" + ny + "\n    ANGLE=0\n    MIRROR=NO\n" + more + "}\n";
}

class OdbStepRepeatTest : public ::testing::Test {
protected:
    void SetUp() override { odb_test::openCatalogue(); }
    // Each call replaces the fixture's header, while the log goes on collecting, so entries from
    // several reads in one test add up.
    std::vector<OdbStepRepeat> read(const std::string& text)
    {
        file = std::make_unique<OdbStepHeader>();
        Odb_ParseStructuredText(*file, "stephdr", text, &log);
        return Odb_StepRepeats(*file, &log, "stephdr");
    }
    std::unique_ptr<OdbStepHeader> file;
    OdbErrorLog log;
};

TEST_F(OdbStepRepeatTest, ImagesGoColumnByColumnWithTheSpacing)
{
    auto records = read(header("PCB", "2", "3"));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].nx, 2);
    // The block says PCB and the request says pcb, yet they match. NY runs fastest: image 2 is the
    // third row of the first column, y = 2 + 2 * 4 = 10, and image 3 starts the second column at x
    // = 1 + 3 = 4 with y back at 2.
    auto images = Odb_StepImages(records, "pcb", 0, 0, &log);
    ASSERT_EQ(images.size(), 6u);
    EXPECT_EQ(images[0].x, 1);
    EXPECT_EQ(images[0].y, 2);
    EXPECT_EQ(images[2].y, 10);
    EXPECT_EQ(images[3].x, 4);
    EXPECT_EQ(images[3].y, 2);
    EXPECT_TRUE(Odb_StepImages(records, "other", 0, 0, &log).empty());
}

TEST_F(OdbStepRepeatTest, OtherBlocksOfTheHeaderAreNoRecords)
{
    // The NOTES block comes first and has keys of the same names, so taking it by its keys would
    // give two records, or an nx of 5.
    auto records = read("NOTES {\n    NAME=pcb\n    NX=5\n}\n" + header("pcb", "1", "1"));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].nx, 1);
}

TEST_F(OdbStepRepeatTest, CountOfZeroOrLessPlacesNothing)
{
    for (const char* n : {"0", "-1"}) {
        EXPECT_TRUE(Odb_StepImages(read(header("pcb", n, "3")), "pcb", 0, 0, &log).empty()) << n;
        EXPECT_TRUE(Odb_StepImages(read(header("pcb", "3", n)), "pcb", 0, 0, &log).empty()) << n;
    }
}

// The cap: at the limit nothing is logged, one image more is cut and logged.
TEST_F(OdbStepRepeatTest, HugeRepeatIsCutAtTheLimitWithALogEntry)
{
    struct Row {
        const char* nx;
        const char* ny;
        size_t images;
        // 1000 * 100 meets the limit exactly and 100001 * 1 passes it by one. The last row's
        // product is near 2 to the 62nd, so it checks that the count does not wrap in 32 bits and
        // slip under the limit.
        size_t logged;
    } rows[] = {{"1000", "100", 100'000, 0}, {"100001", "1", 100'000, 1}, {"2147483647", "2147483647", 100'000, 1}};
    for (const Row& row : rows) {
        // A new log per row makes the count start at zero; messages from read go to the fixture's
        // log and do not disturb it.
        OdbErrorLog local;
        auto images = Odb_StepImages(read(header("pcb", row.nx, row.ny)), "pcb", 0, 0, &local);
        EXPECT_EQ(images.size(), row.images) << row.nx;
        EXPECT_EQ(local.Lines().size(), row.logged) << row.nx;
    }
}

TEST_F(OdbStepRepeatTest, AngleTurnsTheOriginAndMirrorFlipsIt)
{
    OdbStepRepeat r{"pcb", 10, 10, 0, 0, 1, 1, 90, true};
    // The origin (1, 0) turned by 90 degrees is (0, 1), the flip of x leaves that alone, and
    // adding (10, 10) gives (10, 11). Flipping first and then turning by +90 would give y = 9, so
    // the order matters. The angle comes out negated because of the mirror.
    auto images = Odb_StepImages({r}, "pcb", 1, 0, &log);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_NEAR(images[0].x, 10, 1e-12);
    EXPECT_NEAR(images[0].y, 11, 1e-12);
    EXPECT_EQ(images[0].angle, -90);
    EXPECT_TRUE(images[0].mirror);
}

TEST_F(OdbStepRepeatTest, AddedRecordWritesAngleIntoZeroTo359AndReadsBack)
{
    struct Row {
        double angle;
        // Whole turns are added or removed: -90 + 360 = 270, 450 - 360 = 90, and 360 itself
        // becomes 0.
        const char* written;
    } rows[] = {{-90, "ANGLE=270"}, {360, "ANGLE=0"}, {0, "ANGLE=0"}, {450, "ANGLE=90"}};
    for (const Row& row : rows) {
        OdbStepHeader made;
        Odb_AddStepRepeat(made, OdbStepRepeat{"pcb", 0.5, 0.25, 1.5, 2, 10, 10, row.angle, false});
        std::string text = Odb_StructuredText(made);
        EXPECT_NE(text.find(row.written), std::string::npos) << text;
        auto records = read(text);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].x, 0.5);
        EXPECT_EQ(records[0].dy, 2);
        EXPECT_EQ(records[0].ny, 10);
        // Expansion also accepts a null log.
        EXPECT_EQ(Odb_StepImages(records, "pcb", 0, 0, nullptr).size(), 100u);
    }
}

TEST_F(OdbStepRepeatTest, MirrorOtherThanYesOrNoIsLogged)
{
    OdbErrorLog local;
    OdbStepHeader h;
    // The parser gets no log here, so the single line counted below comes from reading the
    // records. The block also leaves out X, Y, DX, DY and ANGLE, which therefore logs nothing, and
    // the header without UNITS counts as inches.
    Odb_ParseStructuredText(h, "stephdr", "STEP-REPEAT {\nNAME=pcb\nNX=1\nNY=1\nMIRROR=MAYBE\n}\n", nullptr);
    auto records = Odb_StepRepeats(h, &local, "stephdr");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FALSE(records[0].mirror);
    EXPECT_EQ(local.Lines().size(), 1u);
    EXPECT_EQ(Odb_StepHeaderUnits(h), OdbUnits::Inch);
}

} // namespace odb_steprepeat_test
