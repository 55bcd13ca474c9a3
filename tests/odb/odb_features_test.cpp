/*
 * Checks that ODB++ features text becomes the expected records, that an untouched file writes back
 * the text it was read from, and that the canonical form is stable. Tests pass small texts, or the
 * layers of shared real jobs, through parse(), look at the records and the error count, then write
 * them with Odb_FeaturesText. canonical() forces the rewritten form, which is parsed again and
 * compared through expectSameRecords. Damaged input is expected to raise the error count while the
 * readable records are kept. The fixtures open the catalogue before a test body runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "odb/odb_features.h"
#include "odb/odb_job.h"
#include "odb_test_support.h"

namespace odb_features_test {

using archive_test::ScratchFolder;

// The result of one parse: the records, the messages, and the error count the parser returned. The
// file is examined in place, because a copy would no longer hold the text it was read from.
struct Parsed {
    OdbFeaturesFile file;
    OdbErrorLog log;
    int errors = 0;
};

std::unique_ptr<Parsed> parse(const std::string& text)
{
    auto p = std::make_unique<Parsed>();
    p->errors = Odb_ParseFeaturesText(p->file, "features", text, &p->log);
    return p;
}

// What the file holds, without the text it was read from: the canonical form.
std::string canonical(const OdbFeaturesFile& file)
{
    // The copy is what leaves the read text behind. Without it an unchanged file would return its
    // own source, and the round trip checks would compare that text with itself.
    OdbFeaturesFile copy(file);
    return Odb_FeaturesText(copy);
}

// Compares what a rewrite must preserve: records, the three tables, units and whether a count line
// was present. The count's value is not compared, since leaving out pads without a symbol can
// lower it. The checks do not stop the test, so one call can show several differences, labelled by
// where.
void expectSameRecords(const OdbFeaturesFile& a, const OdbFeaturesFile& b, const std::string& where)
{
    EXPECT_TRUE(a.features == b.features) << where;
    EXPECT_TRUE(a.symbolNames.Entries() == b.symbolNames.Entries()) << where;
    EXPECT_TRUE(a.attributeNames.Entries() == b.attributeNames.Entries()) << where;
    EXPECT_TRUE(a.textStrings.Entries() == b.textStrings.Entries()) << where;
    EXPECT_EQ(a.units, b.units) << where;
    EXPECT_EQ(a.hasCount, b.hasCount) << where;
}

// Counts lines whose very first characters are word. It is a prefix test, not a word test, so
// callers add a space, as in "P ", where a longer word could also match.
size_t linesStarting(const std::string& text, const std::string& word)
{
    std::istringstream in(text);
    size_t count = 0;
    for (std::string line; std::getline(in, line);)
        count += line.rfind(word, 0) == 0 ? 1 : 0;
    return count;
}

class OdbFeaturesRealJobTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { odb_test::openCatalogue(); }
};

// Every features file of the real jobs reads without an error, writes back byte for byte, and
// its canonical form reads back as the same records with every vertex and arc.
TEST_P(OdbFeaturesRealJobTest, EveryFeaturesFileReadsAndWritesBackEqual)
{
    std::string path = odb_test::jobPath(GetParam());
    if (path.empty())
        GTEST_SKIP() << "the shared ODB++ jobs are not beside the source tree";
    // Declared before job and therefore destroyed after it, so the folder is still there while the
    // job is being torn down.
    ScratchFolder root;
    OdbJob job(odb_test::optionsIn(root.path()));
    // Read runs only if Init succeeded, and a failure of either ends the test, since the loops
    // below need the steps.
    ASSERT_TRUE(job.Init(path, false) && job.Read());
    size_t files = 0, vertices = 0;
    for (const auto& step : job.Steps()) {
        for (const auto& layer : step->layers) {
            if (!layer->hasFeatures)
                continue;
            std::string where = step->name + "/" + layer->name;
            // The text is taken straight from the job directory, so it serves as an independent
            // reference: for the job's own reading in layer->features and for the second reading
            // by parse.
            std::string text = archive_test::readFile(job.JobDir() + "/steps/" + step->name + "/layers/" + layer->name + "/features");
            auto read = parse(text);
            EXPECT_EQ(read->errors, 0) << where << "\n" << read->log.FormatText();
            EXPECT_EQ(Odb_FeaturesText(layer->features), text) << where;
            // Polygons and elements are counted against the raw lines: one OB per polygon, one OS
            // or OC per element. A surface line dropped by the parser shows up here, while a round
            // trip that starts from the records would agree with itself.
            size_t polygons = 0, elements = 0;
            for (const OdbFeature& f : read->file.features) {
                polygons += f.polygons.size();
                for (const OdbPolygon& polygon : f.polygons)
                    elements += polygon.elements.size();
            }
            EXPECT_EQ(polygons, linesStarting(text, "OB")) << where;
            EXPECT_EQ(elements, linesStarting(text, "OS") + linesStarting(text, "OC")) << where;
            // The canonical text must be a fixed point: parsing it gives the same records, and
            // writing those gives the same text again.
            std::string canon = canonical(read->file);
            auto again = parse(canon);
            EXPECT_EQ(again->errors, 0) << where;
            expectSameRecords(read->file, again->file, where);
            EXPECT_EQ(canonical(again->file), canon) << where;
            vertices += elements;
            ++files;
        }
    }
    // Guards against a pass without any work: if no layer had features, the loops above would
    // check nothing.
    EXPECT_GT(files, 1u);
    // vertices holds surface elements only, so pads and lines do not count towards it. The minimal
    // job is exempt from this lower limit.
    if (std::string(GetParam()) != "minimal-test-odb.zip") {
        EXPECT_GT(vertices, 100u);
    }
}

// A job added here must be an archive with more than one features file and over 100 surface
// elements, unless the test exempts it by name as it does the minimal one.
INSTANTIATE_TEST_SUITE_P(SharedJobs, OdbFeaturesRealJobTest,
                         ::testing::Values("flat_hierarchy-odb.tgz", "odbpp-sample.zip", "sandbox-odb_wifi.tgz",
                                           "minimal-test-odb.zip"));

} // namespace odb_features_test

namespace odb_features_test {

class OdbFeaturesTest : public ::testing::Test {
protected:
    void SetUp() override { odb_test::openCatalogue(); }
};

TEST_F(OdbFeaturesTest, LineRecordReadsItsFieldsAndWritesTheFourDecimalForm)
{
    // The fields are start 1 2, end 1.5 2, symbol 0, polarity P and dcode 10. The read text has no
    // title lines, so the ones expected below come from the writer.
    auto p = parse("$0 r10\nL 1 2 1.5 2 0 P 10\n");
    ASSERT_EQ(p->file.features.size(), 1u);
    const OdbFeature& f = p->file.features[0];
    EXPECT_EQ(f.kind, OdbFeatureKind::Line);
    EXPECT_EQ(f.x, 1);
    EXPECT_EQ(f.xe, 1.5);
    EXPECT_EQ(f.dcode, 10);
    EXPECT_EQ(canonical(p->file), "#\n#Feature symbol names\n#\n$0 r10\n#\n#Layer features\n#\n"
                                  "L 1.0000 2.0000 1.5000 2.0000 0 P 10\n");
}

TEST_F(OdbFeaturesTest, TextRecordReadsFontSizesTextAndVersion)
{
    auto p = parse("T 0 0 standard P 0 0.1 0.1 1.0 'AB' 1\n");
    ASSERT_EQ(p->errors, 0);
    const OdbFeature& f = p->file.features.at(0);
    EXPECT_EQ(f.font, "standard");
    EXPECT_EQ(f.xsize, 0.1);
    EXPECT_EQ(f.ysize, 0.1);
    EXPECT_EQ(f.widthFactor, 1.0);
    EXPECT_EQ(f.text, "AB");
    EXPECT_EQ(f.version, 1);
}

// A text is written between a quote that its record's later fields (version and attributes) do
// not hold, as the reader closes it at the last such quote of the line: an apostrophe, else a
// double quote, else another character. (Between apostrophes, the attribute "1='x" ended the text.)
TEST_F(OdbFeaturesTest, TextIsQuotedWithACharacterTheRestOfItsRecordLacks)
{
    // Each row gives the record as read, the text expected from it, and the end of the canonical
    // record from the opening quote on.
    const struct {
        const char* line;
        const char* text;
        const char* written;
    } rows[] = {
        {"T 0 0 standard P 0 0.1 0.1 1.0 'AB' 1 ;0", "AB", " 'AB' 1 ;0"},
        {"T 0 0 standard P 0 0.1 0.1 1.0 \"A'B\" 1", "A'B", " 'A'B' 1"},
        {"T 0 0 standard P 0 0.1 0.1 1.0 \"AB\" 1 ;1='x", "AB", " \"AB\" 1 ;1='x"},
        {"T 0 0 standard P 0 0.1 0.1 1.0 |A\"B| 1 ;1='x", "A\"B", " \"A\"B\" 1 ;1='x"},
        {"T 0 0 standard P 0 0.1 0.1 1.0 |AB| 1 ;1='x,2=\"y", "AB", " !AB! 1 ;1='x,2=\"y"},
        {"T 0 0 standard P 0 0.1 0.1 1.0 |AB| 1 ;1='!x,2=\"#y", "AB", " $AB$ 1 ;1='!x,2=\"#y"},
        {"T 0 0 standard P 0 0.1 0.1 1.0 '' 1 ;1=\"y", "", " '' 1 ;1=\"y"},
        {"T 0 0 standard P 0 0.1 0.1 1.0 '' 1", "", " \"\" 1"},
    };
    for (const auto& row : rows) {
        auto p = parse(std::string(row.line) + "\n");
        ASSERT_EQ(p->file.features.size(), 1u) << row.line;
        EXPECT_EQ(p->file.features[0].text, row.text) << row.line;
        const std::string canon = canonical(p->file);
        // The newline after the expected ending pins it to the end of the record, so an extra
        // field or attribute would fail. With both quotes taken, the search goes on in character
        // order: "!" in the fifth row, and "$" in the sixth, where "!", the double quote and "#"
        // all occur in the attributes. An empty text prefers double quotes and falls back to
        // apostrophes when an attribute holds a double quote.
        EXPECT_NE(canon.find(std::string(row.written) + "\n"), std::string::npos) << row.line << "\n" << canon;
        auto again = parse(canon);
        expectSameRecords(p->file, again->file, row.line);
        EXPECT_EQ(canonical(again->file), canon) << row.line;
    }
}

// Orientations 0-7 of the inch dialect, 8 and 9 with the angle of today's, anything else
// reported and read as 0.
TEST_F(OdbFeaturesTest, PadOrientationOutsideZeroToNineIsReportedAsZero)
{
    // The field may hold two words: orientations 8 and 9 are followed by an angle, so "9 45.5"
    // must give both values without an error.
    struct Row {
        const char* field;
        int orient;
        double angle;
        int errors;
    } rows[] = {{"0", 0, 0, 0}, {"7", 7, 0, 0}, {"8 90.0", 8, 90, 0}, {"9 45.5", 9, 45.5, 0},
                {"10", 0, 0, 1}, {"-1", 0, 0, 1}};
    for (const Row& row : rows) {
        auto p = parse(std::string("P 1 1 0 N 0 ") + row.field + "\n");
        ASSERT_EQ(p->file.features.size(), 1u) << row.field;
        EXPECT_EQ(p->file.features[0].orient, row.orient) << row.field;
        EXPECT_EQ(p->file.features[0].angle, row.angle) << row.field;
        EXPECT_TRUE(p->file.features[0].negative) << row.field;
        EXPECT_EQ(p->errors, row.errors) << row.field;
        // The replaced value is what gets written: after "10" or "-1" the canonical form carries
        // orientation 0 and reads back as an equal record.
        auto again = parse(canonical(p->file));
        expectSameRecords(p->file, again->file, row.field);
    }
}

TEST_F(OdbFeaturesTest, ArcAndBarcodeKeepEveryFieldThroughTheCanonicalForm)
{
    // The arc runs from 1 0 to 0 1 around 0 0 with symbol 3, and Y makes it clockwise. Its
    // attribute part holds name 0 without a value and name 1 with the value 2.
    auto p = parse("A 1 0 0 1 0 0 3 P 12 Y ;0,1=2\n"
                   "B 1 2 UPC39 standard N 1 e 0.2 0.1 Y N Y N T\n");
    ASSERT_EQ(p->errors, 0) << p->log.FormatText();
    const OdbFeature& arc = p->file.features.at(0);
    EXPECT_EQ(arc.xc, 0);
    EXPECT_EQ(arc.ye, 1);
    EXPECT_EQ(arc.symbol, 3);
    EXPECT_TRUE(arc.clockwise);
    ASSERT_EQ(arc.attrs.size(), 2u);
    EXPECT_EQ(arc.attrs[1].name, "1");
    EXPECT_EQ(arc.attrs[1].value, "2");
    const OdbFeature& bar = p->file.features.at(1);
    EXPECT_EQ(bar.barcode, "UPC39");
    EXPECT_EQ(bar.orient, 1);
    // The flags Y N Y N T alternate, so reading two neighbouring fields in the wrong order would
    // fail here.
    EXPECT_TRUE(bar.fullAscii && !bar.checksum && bar.background && !bar.humanReadable && bar.textTop);
    auto again = parse(canonical(p->file));
    EXPECT_EQ(again->errors, 0);
    expectSameRecords(p->file, again->file, "arc and barcode");
}

// A number with more than four decimals is written so that it reads back as the same value.
TEST_F(OdbFeaturesTest, CanonicalFormKeepsNumbersBeyondFourDecimals)
{
    auto p = parse("S P 0\nOB 0.2283423 0.8937037 I\nOS 0.1614144 0.8267758\nOC 0.2283423 0.8937037 0.1 0.1 N\nOE\nSE\n");
    ASSERT_EQ(p->errors, 0);
    std::string canon = canonical(p->file);
    // Four decimals are a minimum, not a limit: 0.2283423 keeps its seven, while 0.1 on the arc
    // line is padded to 0.1000.
    EXPECT_NE(canon.find("OB 0.2283423 0.8937037 I\n"), std::string::npos) << canon;
    EXPECT_NE(canon.find("OC 0.2283423 0.8937037 0.1000 0.1000 N\n"), std::string::npos) << canon;
    expectSameRecords(p->file, parse(canon)->file, "decimals");
}

TEST_F(OdbFeaturesTest, EmptyFileWritesNothingAndFeaturesAloneStartWithTheirTitle)
{
    OdbFeaturesFile empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(Odb_FeaturesText(empty), "");
    OdbFeaturesFile lines;
    // A default record is a line, which is why the text continues with "L " after the title. The
    // title takes three lines and the record one, giving the LineCount of 4.
    lines.features.push_back(OdbFeature{});
    EXPECT_EQ(Odb_FeaturesText(lines).rfind("#\n#Layer features\n#\nL ", 0), 0u);
    EXPECT_EQ(lines.LineCount(), 4);
}

TEST_F(OdbFeaturesTest, PadWithoutSymbolStaysInMemoryButIsNotWritten)
{
    OdbFeaturesFile file;
    OdbFeature pad;
    pad.kind = OdbFeatureKind::Pad;
    // A negative symbol marks a pad without one; 0 is a valid serial and must be written.
    pad.symbol = -1;
    file.features.push_back(pad);
    pad.symbol = 0;
    file.features.push_back(pad);
    std::string text = Odb_FeaturesText(file);
    EXPECT_EQ(linesStarting(text, "P "), 1u);
    EXPECT_EQ(file.features.size(), 2u);
    // LineCount has to follow the same rule as the writer. Counting the skipped pad would give 5
    // for a text of 4 lines.
    EXPECT_EQ(file.LineCount(), static_cast<int>(std::count(text.begin(), text.end(), '\n')));
}

// The count line of a file that has one counts the features written, without the pads that have
// no symbol (it counted them, and the canonical form read back gave a smaller count).
TEST_F(OdbFeaturesTest, FeatureCountLeavesOutThePadsThatAreNotWritten)
{
    auto p = parse("F 3\n$0 r10\nP 1 1 -1 P 0 0\nP 2 2 0 P 0 0\nL 0 0 1 1 0 P 0\n");
    ASSERT_EQ(p->file.features.size(), 3u);
    const std::string canon = canonical(p->file);
    // Three features are read, but the pad with symbol -1 is left out, so the count line becomes F
    // 2. Reading that text back yields two features and the same count.
    EXPECT_NE(canon.find("\nF 2\n"), std::string::npos) << canon;
    EXPECT_EQ(linesStarting(canon, "P "), 1u) << canon;
    EXPECT_EQ(canonical(parse(canon)->file), canon);
    EXPECT_EQ(p->file.LineCount(), static_cast<int>(std::count(canon.begin(), canon.end(), '\n')));
    // Pads without a symbol alone: no features are written, nor their title.
    auto alone = parse("F 1\n$0 r10\nP 1 1 -1 P 0 0\n");
    ASSERT_EQ(alone->file.features.size(), 1u);
    const std::string bare = canonical(alone->file);
    EXPECT_EQ(bare.find("Layer features"), std::string::npos) << bare;
    // The count line stays because the file had one, now with the value 0.
    EXPECT_NE(bare.find("\nF 0\n"), std::string::npos) << bare;
    EXPECT_EQ(canonical(parse(bare)->file), bare);
    EXPECT_EQ(alone->file.LineCount(), static_cast<int>(std::count(bare.begin(), bare.end(), '\n')));
}

// The tables come "$", "@", "&": a table after a later one is not a table.
TEST_F(OdbFeaturesTest, TableAfterALaterTableIsReportedAsUnknown)
{
    auto p = parse("@0 .smd\n$0 r10\nL 0 0 1 1 0 P 0\n");
    EXPECT_EQ(p->file.attributeNames.Size(), 1);
    EXPECT_EQ(p->file.symbolNames.Size(), 0);
    // The single error is the misplaced $0 line. The line record after it still reads, although
    // its symbol 0 is now in no table.
    EXPECT_EQ(p->errors, 1);
    EXPECT_EQ(p->file.features.size(), 1u);
}

TEST_F(OdbFeaturesTest, FeaturesWithoutSymbolTableStillRead)
{
    auto p = parse("L 0 0 1 1 4 P 0\nP 0 0 2 P 0 0\nA 0 0 0 0 1 1 1 P 0 N\n");
    EXPECT_EQ(p->errors, 0);
    EXPECT_EQ(p->file.features.size(), 3u);
    // The record keeps serial 4 as a plain number; looking it up gives null, so callers must test
    // the result before using it.
    EXPECT_EQ(p->file.SymbolBySerial(4), nullptr);
}

// Today's dialect: units, a feature count and serials out of order.
TEST_F(OdbFeaturesTest, MillimetreDialectKeepsUnitsCountAndSerials)
{
    auto p = parse("UNITS=MM\n#\nF 2\n$1 r500\n$0 rect1000x500\nP 10 10 1 P 0 8 0.0\nL 0 0 25.4 0 0 P 0\n");
    ASSERT_EQ(p->errors, 0) << p->log.FormatText();
    EXPECT_EQ(p->file.units, OdbUnits::Mm);
    EXPECT_TRUE(p->file.hasCount);
    ASSERT_NE(p->file.SymbolBySerial(1), nullptr);
    // Lookup goes by serial, not by position: serial 1 comes first in the text, and taking the
    // second entry would give rect1000x500.
    EXPECT_EQ(p->file.SymbolBySerial(1)->name, "r500");
    // 25.4 mm is one inch, or 12,700,000 design units, so one unit is 0.000002 mm.
    EXPECT_EQ(Odb_FeatureToUnits(p->file.features[1].xe, p->file.units), 12'700'000);
    std::string canon = canonical(p->file);
    EXPECT_EQ(canon.rfind("UNITS=MM\n#\n#Num Features\n#\nF 2\n", 0), 0u) << canon;
    expectSameRecords(p->file, parse(canon)->file, "mm");
}

TEST_F(OdbFeaturesTest, ChangedUnitsAreWrittenCanonically)
{
    auto p = parse("UNITS=MM\nL 0 0 1 1 0 P 0\n");
    // No record changes here, only the units. That alone must stop the writer from returning the
    // read text, which still begins with UNITS=MM.
    p->file.units = OdbUnits::Inch;
    EXPECT_EQ(Odb_FeaturesText(p->file).rfind("UNITS=INCH\n", 0), 0u);
}

TEST_F(OdbFeaturesTest, UnknownUnitsAreReportedAndReadAsInches)
{
    auto p = parse("UNITS=FEET\nL 0 0 1 1 0 P 0\n");
    EXPECT_EQ(p->errors, 1);
    EXPECT_EQ(p->file.units, OdbUnits::Inch);
}

// Conversion to the design's units: halves away from zero, and the coordinate limit.
TEST_F(OdbFeaturesTest, FeatureToUnitsRoundsHalvesAwayAndClampsAtTheLimit)
{
    // With one unit at 0.000002 mm, 0.000001 mm is exactly half a unit and rounds to 1, while
    // 0.0000009 mm is 0.45 and rounds to 0. 1430 mm lands on the limit of 715,000,000, and the
    // next unit up is held there. The limit must also catch values far outside int32_t, such as
    // -1e300 inches, and a NaN gives 0.
    struct Row {
        double value;
        OdbUnits units;
        int32_t expected;
    } rows[] = {
        {1.0, OdbUnits::Inch, 12'700'000},       {25.4, OdbUnits::Mm, 12'700'000},
        {0.000001, OdbUnits::Mm, 1},             {-0.000001, OdbUnits::Mm, -1},
        {0.0000009, OdbUnits::Mm, 0},            {1429.999998, OdbUnits::Mm, 714'999'999},
        {1430.0, OdbUnits::Mm, 715'000'000},     {1430.000002, OdbUnits::Mm, 715'000'000},
        {-1e300, OdbUnits::Inch, -715'000'000},  {std::nan(""), OdbUnits::Inch, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Odb_FeatureToUnits(row.value, row.units), row.expected) << row.value;
}

TEST_F(OdbFeaturesTest, UnclosedSurfaceIsReportedAndKeepsWhatItRead)
{
    auto p = parse("S P 0\nOB 0 0 I\nOS 1 0\nOS 1 1\n");
    // The text ends with both the contour and the surface open, yet this counts as one error, and
    // the two elements read so far are kept.
    EXPECT_EQ(p->errors, 1);
    ASSERT_EQ(p->file.features.size(), 1u);
    ASSERT_EQ(p->file.features[0].polygons.size(), 1u);
    EXPECT_EQ(p->file.features[0].polygons[0].elements.size(), 2u);
    // Here SE arrives before the contour's OE. It still ends the surface, so the L line that
    // follows becomes a second feature.
    auto q = parse("S P 0\nOB 0 0 I\nOS 1 0\nSE\nL 0 0 1 1 0 P 0\n");
    EXPECT_EQ(q->errors, 1);
    EXPECT_EQ(q->file.features.size(), 2u);
}

TEST_F(OdbFeaturesTest, UnknownLinesInsideASurfaceAreReportedAndSkipped)
{
    auto p = parse("S N 10\nXX 1\nOB 0 0 I\nOQ 3 3\nOS 1 0\nOE\nSE\n");
    // One unknown line stands before the contour and one inside it. Neither closes anything: the
    // OS after the second still joins the open contour.
    EXPECT_EQ(p->errors, 2);
    const OdbFeature& s = p->file.features.at(0);
    EXPECT_TRUE(s.negative);
    EXPECT_EQ(s.dcode, 10);
    EXPECT_EQ(s.polygons.at(0).elements.size(), 1u);
}

// Every island is placed with the holes after it; a hole before every island has none.
TEST_F(OdbFeaturesTest, SurfaceIslandsKeepEveryIslandAndDropALeadingHole)
{
    auto p = parse("S P 0\nOB 5 5 H\nOS 5 6\nOE\nOB 0 0 I\nOS 1 0\nOE\nOB 0.5 0.5 H\nOS 0.6 0.5\nOE\n"
                   "OB 3 3 I\nOS 4 3\nOE\nSE\n");
    // A hole ahead of the first island is no parse error; it is left out only when the islands are
    // grouped. The hole at 0.5 0.5 belongs to the island at 0 0, the one most recently started.
    ASSERT_EQ(p->errors, 0);
    auto islands = Odb_SurfaceIslands(p->file.features.at(0));
    ASSERT_EQ(islands.size(), 2u);
    EXPECT_EQ(islands[0].outline->x, 0);
    ASSERT_EQ(islands[0].holes.size(), 1u);
    EXPECT_EQ(islands[0].holes[0]->x, 0.5);
    EXPECT_EQ(islands[1].outline->x, 3);
    EXPECT_TRUE(islands[1].holes.empty());
}

// Words before the attribute part would be lost by a rewrite: they are reported.
TEST_F(OdbFeaturesTest, ExtraFieldsBeforeTheAttributesAreReported)
{
    auto p = parse("L 0 0 1 1 0 P 0 junk ;3=4\n");
    EXPECT_EQ(p->errors, 1);
    ASSERT_EQ(p->file.features.at(0).attrs.size(), 1u);
    EXPECT_EQ(p->file.features[0].attrs[0].value, "4");
}

// "nan" and "inf" read by strtod are no coordinates: a rewrite would carry them on.
TEST_F(OdbFeaturesTest, NumberThatIsNotFiniteIsReportedAndReadAsZero)
{
    std::string text = "L nan 0 1 inf 0 P 0\n";
    auto p = parse(text);
    // The two errors are the start x and the end y; the rest of the record reads normally.
    EXPECT_EQ(p->errors, 2);
    EXPECT_EQ(p->file.features.at(0).x, 0);
    EXPECT_EQ(p->file.features.at(0).ye, 0);
    // Reporting an error does not count as a change to the records, so the text comes back as
    // read, with nan and inf still in it. The zeros would show in the canonical form.
    EXPECT_EQ(Odb_FeaturesText(p->file), text);
}

TEST_F(OdbFeaturesTest, MissingFileIsNotRead)
{
    OdbFeaturesFile file;
    // Both reads in this test run without an error log, so success or failure is told by the
    // return value alone.
    EXPECT_FALSE(Odb_ReadFeatures(file, "/nonexistent/features", nullptr));
    archive_test::ScratchFolder folder;
    std::string path = folder.path() + "/features";
    file.features.push_back(OdbFeature{});
    ASSERT_TRUE(Odb_WriteFeatures(file, path));
    OdbFeaturesFile back;
    ASSERT_TRUE(Odb_ReadFeatures(back, path, nullptr));
    EXPECT_TRUE(back.features == file.features);
}

TEST_F(OdbFeaturesTest, ChangedRecordIsWrittenCanonicallyAndUnchangedAsRead)
{
    std::string text = "# made by hand\nL 0 0 1 1 0 P 0 ;1\n";
    auto p = parse(text);
    EXPECT_EQ(Odb_FeaturesText(p->file), text);
    p->file.features[0].negative = true;
    // One changed field rewrites the whole file: the hand-written comment is gone, the title
    // appears and the numbers take four decimals, while the attribute is kept.
    EXPECT_EQ(Odb_FeaturesText(p->file), "#\n#Layer features\n#\nL 0.0000 0.0000 1.0000 1.0000 0 N 0 ;1\n");
}

} // namespace odb_features_test
