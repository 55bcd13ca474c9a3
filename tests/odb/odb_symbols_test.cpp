/*
 * Checks the reading of symbol names, from the raw entry to a family with its numbers and sizes,
 * and of wheel files that pair dcodes with symbols. An entry is first split into name and units,
 * the name is then parsed against the standard families, and the units decide how a size converts.
 * A table drives the name parser, and a real job, when one is at hand, tries the same path on
 * names in actual use. The wheel tests parse text into records and write it again.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "odb/odb_job.h"
#include "odb/odb_symbols.h"
#include "odb_test_support.h"

namespace odb_symbols_test {

// Numbers a row leaves out are zero by aggregate initialisation, and the test compares them too.
// For example, rect20x10xr5 expects 20, 10, 5, 0, 0, 0, and a name that is not standard expects
// six zeros.
struct Row {
    const char* name;
    int id;
    // Six is the most a family in the table uses, as in moire and rc_ths; a seventh number makes
    // the name not standard.
    double numbers[6];
};

// Every family with its exact numeric forms, the optional last separator, the rotation suffix,
// case, and the names that are not standard.
const Row kRows[] = {
    {"bfr10", kOdbSymBfr, {10}},
    {"bfs12.5", kOdbSymBfs, {12.5}},
    {"di20x10", kOdbSymDi, {20, 10}},
    {"donut_r30x10", kOdbSymDonutR, {30, 10}},
    {"donut_s30x10", kOdbSymDonutS, {30, 10}},
    {"el40x20", kOdbSymEl, {40, 20}},
    {"hex_l30x20x5", kOdbSymHexL, {30, 20, 5}},
    {"hex_s30x20x5", kOdbSymHexS, {30, 20, 5}},
    {"hole32xpx1x1", kOdbSymHole, {32, 1, 1}},
    {"hole32xnx1x1", kOdbSymNone, {}},
    {"moire1x2x3x4x5x6", kOdbSymMoire, {1, 2, 3, 4, 5, 6}},
    {"moire1x2x3x4x5x6x7", kOdbSymNone, {}},
    {"null", kOdbSymNull, {}},
    {"null7", kOdbSymNull, {}},
    {"NULL", kOdbSymNull, {}},
    {"oct40x40x10", kOdbSymOct, {40, 40, 10}},
    {"oval20x10", kOdbSymOval, {20, 10}},
    {"oval_h20x10", kOdbSymOvalH, {20, 10}},
    {"rect20x10", kOdbSymRect, {20, 10}},
    {"RECT20X10", kOdbSymRect, {20, 10}},
    {"rect20x10_0", kOdbSymRect, {20, 10}},
    {"rect20x10_0.9", kOdbSymRect, {20, 10}},
    {"rect20x10_45", kOdbSymNone, {}},
    {"rect20x10_1", kOdbSymNone, {}},
    {"rect20x10xc5x3", kOdbSymRectChamfer, {20, 10, 5, 3}},
    {"rect20x10xr5x3", kOdbSymRectRound, {20, 10, 5, 3}},
    {"rect20x10xr5", kOdbSymRectRound, {20, 10, 5}},
    {"rect9000.0x5000.0", kOdbSymRect, {9000, 5000}},
    {"r10", kOdbSymRound, {10}},
    {"r304.80", kOdbSymRound, {304.8}},
    {"r.5", kOdbSymRound, {0.5}},
    {"s10", kOdbSymSquare, {10}},
    {"sr_ths30x20x45x4x5", kOdbSymSrThs, {30, 20, 45, 4, 5}},
    {"s_ths30x20x45x4x5", kOdbSymSThs, {30, 20, 45, 4, 5}},
    {"s_tho30x20x45x4x5", kOdbSymSTho, {30, 20, 45, 4, 5}},
    {"rc_ths30x20x45x4x5x2", kOdbSymRcThs, {30, 20, 45, 4, 5, 2}},
    {"rc_tho30x20x45x4x5x2", kOdbSymRcTho, {30, 20, 45, 4, 5, 2}},
    {"thr30x20x45x4x5", kOdbSymThr, {30, 20, 45, 4, 5}},
    {"ths30x20x45x4x5", kOdbSymThs, {30, 20, 45, 4, 5}},
    {"tri20x10", kOdbSymTri, {20, 10}},
    {"donut_rc30x20x5x2xr1", kOdbSymNone, {}},
    {"12r", kOdbSymNone, {}},
    {"r10x", kOdbSymNone, {}},
    {"r", kOdbSymNone, {}},
    {"", kOdbSymNone, {}},
    {"r-10", kOdbSymNone, {}},
    {"r 10", kOdbSymNone, {}},
    {"my_pad", kOdbSymNone, {}},
    {"square10", kOdbSymNone, {}},
};

// The rotation suffix is accepted at 0 and 0.9 but refused at 1 and 45, and it never shows up
// among the numbers.
TEST(OdbStandardSymbols, NamesParseToTheirFamilyAndNumbers)
{
    for (const Row& row : kRows) {
        // Starting from nines proves that the parser writes all six places, including the unused
        // ones and those of a refused name. A caller can thus reuse the array without clearing it.
        double numbers[6] = {9, 9, 9, 9, 9, 9};
        EXPECT_EQ(OdbSymbol_ParseStandard(row.name, numbers), row.id) << row.name;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(numbers[i], row.numbers[i]) << row.name << " number " << i;
    }
}

// The working buffer holds 79 characters: a longer name is not standard.
TEST(OdbStandardSymbols, NameLongerThanSeventyNineCharactersIsNotStandard)
{
    double numbers[6];
    // The letter and 78 digits make 79 characters, the longest name that still fits; the added
    // digit below makes 80.
    std::string at = "r" + std::string(78, '1');
    EXPECT_EQ(OdbSymbol_ParseStandard(at, numbers), kOdbSymRound);
    EXPECT_EQ(OdbSymbol_ParseStandard(at + "1", numbers), kOdbSymNone);
}

TEST(OdbStandardSymbols, UnitWordAfterTheNameChoosesTheUnits)
{
    struct Case {
        const char* entry;
        OdbUnits file;
        const char* name;
        OdbUnits units;
    } cases[] = {{"r10", OdbUnits::Inch, "r10", OdbUnits::Inch},  {"r10 I", OdbUnits::Mm, "r10", OdbUnits::Inch},
                 {"r254 M", OdbUnits::Inch, "r254", OdbUnits::Mm}, {"r254", OdbUnits::Mm, "r254", OdbUnits::Mm},
                 {"my pad", OdbUnits::Mm, "my pad", OdbUnits::Mm}};
    for (const Case& c : cases) {
        OdbSymbolName split = Odb_SplitSymbolName(c.entry, c.file);
        EXPECT_EQ(split.name, c.name) << c.entry;
        EXPECT_EQ(split.units, c.units) << c.entry;
    }
}

// Ten thousandths of an inch and 254 micrometres are the same size.
TEST(OdbStandardSymbols, SizesConvertFromMilsAndMicrometres)
{
    // One mil is 12,700 units and one micrometre is 500, so 10 * 12,700 and 254 * 500 both give
    // 127,000.
    EXPECT_EQ(Odb_SymbolSizeToUnits(10, OdbUnits::Inch), 127'000);
    EXPECT_EQ(Odb_SymbolSizeToUnits(254, OdbUnits::Mm), 127'000);
    EXPECT_EQ(Odb_SymbolSizeToUnits(304.8, OdbUnits::Mm), 152'400);
    // 0.001 * 500 is half a unit, which must round up to 1; truncation would lose the size
    // altogether.
    EXPECT_EQ(Odb_SymbolSizeToUnits(0.001, OdbUnits::Mm), 1);
}

// Every symbol of the real jobs is standard but the rounded-corner donut, which the table
// does not hold.
TEST(OdbStandardSymbols, RealJobSymbolNamesAreStandard)
{
    odb_test::RealJobRead real("flat_hierarchy-odb.tgz");
    // No job object means that the archive was not found, which skips the test. A job that was
    // found but could not be read is a failure, checked next.
    if (!real.job)
        GTEST_SKIP() << "the shared ODB++ jobs are not beside the source tree";
    ASSERT_TRUE(real.read);
    size_t standard = 0;
    // Only the first step is looked at, and at() throws if the job has none.
    for (const auto& layer : real.job->Steps().at(0)->layers) {
        for (const OdbNameEntry& entry : layer->features.symbolNames.Entries()) {
            // The entry has to be split first, because a unit word left on the name would keep it
            // from parsing as standard.
            OdbSymbolName split = Odb_SplitSymbolName(entry.name, layer->features.units);
            double numbers[6];
            int id = OdbSymbol_ParseStandard(split.name, numbers);
            // Searching backwards from position 0 can match only at the start, so this is a test
            // for the prefix.
            if (split.name.rfind("donut_rc", 0) == 0)
                EXPECT_EQ(id, kOdbSymNone) << split.name;
            else
                EXPECT_NE(id, kOdbSymNone) << split.name;
            standard += id != kOdbSymNone ? 1 : 0;
        }
    }
    // Guards against an empty pass: with no layers or no symbol names, the loops above would check
    // nothing.
    EXPECT_GT(standard, 20u);
}

TEST(OdbWheel, LinesPairDcodesWithSymbolsAndIgnoreAngleAndMirror)
{
    odb_test::openCatalogue();
    OdbWheelFile wheel;
    OdbErrorLog log;
    EXPECT_EQ(Odb_ParseWheelText(wheel, "dcodes", "DCODE10 r50 0 NO_MIRROR\nDCODE11 rect20x10 90 MIRROR\n", &log), 0);
    ASSERT_EQ(wheel.dcodes.size(), 2u);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(wheel.dcodes[0], (OdbWheelDcode{10, "r50"}));
    EXPECT_EQ(wheel.dcodes[1], (OdbWheelDcode{11, "rect20x10"}));
    // Angle and mirror are not part of the record, so the second line, read as 90 MIRROR, is
    // written as 0 NO_MIRROR. Reading and writing a wheel does not preserve those two fields.
    EXPECT_EQ(Odb_WheelText(wheel), "DCODE10 r50 0 NO_MIRROR\nDCODE11 rect20x10 0 NO_MIRROR\n");
}

TEST(OdbWheel, LineWithoutDcodeOrNumberIsReported)
{
    odb_test::openCatalogue();
    OdbWheelFile wheel;
    OdbErrorLog log;
    // Two of the three lines are errors, yet two records result: one of the bad lines still leaves
    // a record, with dcode 0. Code that uses the wheel must expect that value.
    EXPECT_EQ(Odb_ParseWheelText(wheel, "dcodes", "PAD10 r5\nDCODEx r5\nDCODE12 s4\n", &log), 2);
    ASSERT_EQ(wheel.dcodes.size(), 2u);
    EXPECT_EQ(wheel.dcodes[0].dcode, 0);
    EXPECT_EQ(wheel.dcodes[1].dcode, 12);
    // An empty symbol is written as a pair of quotes, so the line keeps its number of fields.
    wheel.dcodes.push_back(OdbWheelDcode{13, ""});
    EXPECT_NE(Odb_WheelText(wheel).find("DCODE13 \"\" 0 NO_MIRROR\n"), std::string::npos);
}

} // namespace odb_symbols_test
