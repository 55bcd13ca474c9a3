// Drill files of the dialects real CAD tools write: a number format told only by the board the
// other layers draw, a header ended by G05, tool sizes in ";Holesize" comments, and texts that
// are no drill program at all (a placement list).
#include "nc_files_fixture.h"

#include "core/msg_catalog.h"
#include "model/geom_box.h"

namespace {

// A board from (0, bottom) of the size, in mm.
Box boardOf(double widthMm, double heightMm, double bottomMm)
{
    Box b = kGeomEmptyBox;
    Geom_BoxUnionCoords(&b, 0, Mm(bottomMm + heightMm), Mm(widthMm), Mm(bottomMm));
    return b;
}

struct ReferenceRow {
    const char* what;
    double width, height; // mm; 0: no other layers
    double bottom;        // mm
    double firstX;        // the first hole's x as read, mm
    bool told;            // the extents chose the reading
};

// Eight-digit words with leading zeros and no stated digits: 4.4 mm puts the holes ten times
// too far, 3.5 mm on the board. Without other layers the words' length decides (4.4); with a
// board that only 3.5 mm fits, the board decides and says so; with a board that every reading
// fits, or none, the length decides again.
TEST_F(NcFilesTest, OtherLayersTellTheDigitsOfAGuessedFormat)
{
    const ReferenceRow rows[] = {
        {"no other layers", 0, 0, 0, 50.8, false},
        {"the board", 60, 40, 0, 5.08, true},
        {"holding the last hole by the margin (a twentieth)", 52.01, 40, 0, 5.08, true},
        {"the last hole just beyond the margin", 52.0, 40, 0, 50.8, false},
        {"a board every reading fits", 600, 400, 0, 50.8, false},
        {"the holes beyond the board in y only", 60, 30, 0, 50.8, false},
        {"a board taller than wide: its height sets the margin", 51.9, 60, -20, 5.08, true},
    };
    for (const ReferenceRow& row : rows) {
        SCOPED_TRACE(row.what);
        Nc_FreeElementList(w_, layer_, &layer_->ncElements);
        layer_->ncElements = Node_NewList();
        NcImportReport report;
        if (row.width > 0)
            report.reference = boardOf(row.width, row.height, row.bottom);
        ASSERT_EQ(readExcellonFixture("drill_dialects/thru_hole_plated.ncd", 3, &report), 0);
        const std::vector<std::string> got = hits();
        ASSERT_EQ(got.size(), 7u);
        EXPECT_EQ(got[0], hit(1, Mm(row.firstX), Mm(row.firstX)));
        EXPECT_EQ(report.formatGuess.find("extents of the design's other layers") != std::string::npos, row.told)
            << report.formatGuess;
        if (row.told) {
            EXPECT_NE(report.formatGuess.find("read as 3.5 mm"), std::string::npos) << report.formatGuess;
            EXPECT_NE(report.formatGuess.find("(4.4 mm"), std::string::npos) << "the reading passed over";
            EXPECT_EQ(UiResponder_DefaultCount(), 0) << "no question";
        }
    }
}

// The header of some files ends with the body's G05 (or a rout file's G00), without "%" or M95:
// the body was skipped, no hole read and nothing said.
TEST_F(NcFilesTest, HeaderEndedByTheBodysModeCodeReadsTheBody)
{
    NcImportReport report;
    ASSERT_EQ(readExcellonFixture("drill_dialects/header_ends_g05.drl", 3, &report), 0);
    EXPECT_EQ(hits(), (std::vector<std::string>{hit(1, Inch(1), Inch(1)), hit(1, Inch(1.5), Inch(1)),
                                                hit(2, Inch(2), Inch(1.25))}));
    EXPECT_EQ(tools(), (std::vector<std::string>{"1:381000", "2:508000"}));
    EXPECT_TRUE(report.warnings.empty());
    Nc_FreeElementList(w_, layer_, &layer_->ncElements);
    layer_->ncElements = Node_NewList();
    ASSERT_EQ(readExcellon("M48\nINCH,TZ\nT1C0.04\nG00X10000Y10000\nM15\nG01X20000Y10000\nM16\nM30\n", 2), 0);
    ASSERT_EQ(elements(kNcMillPath).size(), 1u) << "a rout file's header ended by G00";
}

// A header that runs to the end of the file leaves the body unread: that is said, in a macro too.
TEST_F(NcFilesTest, HeaderRunningToTheEndOfTheFileIsSaid)
{
    NcImportReport report;
    ASSERT_EQ(readExcellon("M48\nINCH,TZ\nT1C0.02\nX10000Y10000\n", 3, &report), 0);
    EXPECT_TRUE(hits().empty());
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_NE(report.warnings[0].find("not closed by M95 or %"), std::string::npos) << report.warnings[0];
    w_->command->busy = 1; // a macro runs
    testing::internal::CaptureStderr();
    NcReport_Show(w_, report, 3);
    w_->command->busy = 0;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not closed by M95"), std::string::npos);
}

struct HoleSizeRow {
    const char* line; // as NcFile_ReadLine gives it
    int32_t fileUnit;
    bool read;
    int32_t number, size;
};

TEST(ExcHoleSize, CommentLinesGiveToolAndSizeInTheirUnit)
{
    const HoleSizeRow rows[] = {
        {";HOLESIZE1.=0.035000TOLERANCE=+0.000000/-0.000000PLATEDINCHQUANTITY=12*", kNcFileMm, true, 1, 444500},
        {";HOLESIZE12=16.000000TOLERANCE=+2.000000/-2.000000PLATEDMILSQUANTITY=150*", kNcFileMm, true, 12, 203200},
        {";HOLESIZE3.=0.800000TOLERANCE=+0.000000/-0.000000NON_PLATEDMMQUANTITY=2*", kNcFileMil, true, 3, 400000},
        {";HOLESIZE4.=0.800000QUANTITY=2*", kNcFileMm, true, 4, 400000},
        {";HOLESIZE4.=0.030000QUANTITY=2*", kNcFileMil, true, 4, 381000},
        {";HOLESIZE5.0.035000INCH*", kNcFileMil, false, 0, 0},
        {";HOLESIZE.=0.035000INCH*", kNcFileMil, false, 0, 0},
        {";HOLESIZE6.=0INCH*", kNcFileMil, false, 0, 0},
        {";HOLESIZE7.=-0.035INCH*", kNcFileMil, false, 0, 0},
        {";HOLESIZE8.=999999INCH*", kNcFileMil, false, 0, 0},
        {";TYPE=PLATED*", kNcFileMil, false, 0, 0},
    };
    for (const HoleSizeRow& row : rows) {
        int32_t number = 0, size = 0;
        EXPECT_EQ(Exc_HoleSizeComment(row.line, row.fileUnit, &number, &size), row.read) << row.line;
        if (row.read) {
            EXPECT_EQ(number, row.number) << row.line;
            EXPECT_EQ(size, row.size) << row.line;
        }
    }
}

// The tool sizes of one CAD tool's drill files stand only in ";Holesize" comments: every tool got
// the default size. A tool line's own size still comes first; a tool line without one takes the
// comment's.
TEST_F(NcFilesTest, HoleSizeCommentsSizeTheFilesTools)
{
    ASSERT_EQ(readExcellonFixture("drill_dialects/holesize_comments.drl"), 0);
    EXPECT_EQ(tools(), (std::vector<std::string>{"1:444500", "2:1587500"}));
    EXPECT_EQ(hits().size(), 4u);
    EXPECT_EQ(hits()[3], hit(2, Inch(2), Inch(0.5)));
}

TEST_F(NcFilesTest, ToolLineSizeComesBeforeTheHoleSizeComment)
{
    ASSERT_EQ(readExcellon("M48\nINCH,TZ\n;Holesize 1. = 0.035 PLATED INCH\n;Holesize 2. = 0.050 PLATED INCH\n"
                           "T1C0.040\nT2F00S00\n%\nT1\nX10000Y10000\nT2\nX20000Y10000\nM30\n"),
              0);
    EXPECT_EQ(tools(), (std::vector<std::string>{"1:508000", "2:635000"}));
}

struct ProgramRow {
    const char* what;
    std::string text;
    bool program;
    int32_t line;
};

TEST(ExcProgram, TextsThatAreNoDrillProgramAreToldByTheirLine)
{
    const ProgramRow rows[] = {
        {"placement list with a title line", "Designator Mid X Mid Y Layer Rotation\nC1 X12.700 Y25.400 Top 90\n", false, 1},
        {"columns of numbers", "; made by hand\nR12 1000 2000 90\nC3 1500 2000 0\n", false, 2},
        {"comma separated", "R12,1000,2000,90,T\n", false, 1},
        {"side word", "\nC1X1000Y2000TOP\n", false, 2},
        {"bare coordinates", "%\nX1000Y2000\nX1500Y2000\nM30\n", true, 0},
        {"headerless with a tool", "T1C0.8\nX1.0Y1.0\nM30\n", true, 0},
        {"a header", "M48\nINCH\nT1C0.02\n%\nT1\nX1000Y1000\nM30\n", true, 0},
        {"drilled text", "T1\nM97,ABC\nX1000Y1000\nM30\n", true, 0},
        {"a designator T1 is no tool line", "T1 TESTPOINT 1000 2000 0 TOP\n", false, 1},
        {"header statements before the body", "INCH,TZ\nICI,OFF\nX1000Y1000\nM30\n", true, 0},
        {"a header, then a line no drill program holds", "M48\nT1C0.8\n%\nT1\nX1Y1\nR12 1000 2000\n", true, 0},
        {"a bare tool selection, then a note", "T1\nX1000Y1000\nNOTE: drill after plating\n", true, 0},
        {"a long line is kept to its first places", std::string(2000, 'Q') + "\n", false, 1},
    };
    for (const ProgramRow& row : rows) {
        NcTextSource source(row.text.data(), row.text.size());
        ExcProgramCheck check;
        EXPECT_EQ(Exc_CheckProgram(source, &check), row.program) << row.what;
        EXPECT_EQ(check.line, row.line) << row.what;
        EXPECT_EQ(source.Consumed(), 0u) << "rewound: " << row.what;
        EXPECT_LE(check.text.size(), 510u) << row.what;
    }
}

} // namespace
