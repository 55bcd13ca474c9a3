// Statement records decoded without a design: each row is a statement's keyword and text (as the
// record reader gives it, block end included) and the canonical line of what it decodes to, or
// "malformed" where the decoder refuses it. The legacy forms real files write are rows of their own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "gerber/gbr_block.h"
#include "gerber/gbr_statements.h"

namespace {

// Six significant digits with trailing zeros dropped, so the rows give numbers in their shortest
// form: "45.0*" is expected as 45. Two values that differ only past the sixth digit read the same
// here.
std::string stmtNumber(double v)
{
    char t[32];
    std::snprintf(t, sizeof t, "%g", v);
    return t;
}

// A part's value is read only under its flag, and an absent part prints as "-". That keeps absent
// apart from zero: "B0.5*" gives "A- B0.5", while "A0.1B0*" gives "A0.1 B0".
std::string stmtPair(const GbrPairStatement& s)
{
    return std::string("A") + (s.hasA ? stmtNumber(s.a) : "-") + " B" + (s.hasB ? stmtNumber(s.b) : "-");
}

std::string stmtStepRepeat(const GbrStepRepeatStatement& s)
{
    // A closing statement carries no grid, so its counts and steps are not looked at.
    if (s.closes)
        return "closes";
    // Each of the four parts has its own flag, as any of them may be left out: "X3*" gives "X3 Y-
    // I- J-". The counts print as the decoder leaves them, so its raising of low counts shows:
    // "X0Y-2I1J1*" gives X1 Y1.
    return "X" + (s.hasCountX ? std::to_string(s.countX) : "-") + " Y" +
           (s.hasCountY ? std::to_string(s.countY) : "-") + " I" + (s.hasStepI ? stmtNumber(s.stepI) : "-") +
           " J" + (s.hasStepJ ? stmtNumber(s.stepJ) : "-");
}

std::string stmtAperture(const GbrApertureStatement& s)
{
    std::string out = "D" + std::to_string(s.dcode) + " '" + s.name + "'";
    // What makes an aperture a macro's is that no shape is set, not its name: "D20C*" is named C
    // and still comes out here. The modifiers are kept as raw text that may run on past the
    // statement, so they are cut at the first '*' or '%'; "D18DONUT,0.1X0.05*" leaves "0.1X0.05",
    // and a text without modifiers leaves nothing after "macro ".
    if (!s.shape)
        return out + " macro " + std::string(s.modifiers, std::strcspn(s.modifiers, "*%"));
    out += std::string(" ") + s.shape + " n" + std::to_string(s.modCount);
    // A rejected aperture has a count of -1: the loop then does not run and the line ends in
    // "n-1", as for "D15C,-0.1*". This differs from "n0", where no size was given at all. Only the
    // counted sizes are read, so "D17C,0X0.05*" shows its first size, 0, and nothing of the
    // second.
    for (int k = 0; k < s.modCount; ++k)
        out += " " + stmtNumber(s.mods[k]);
    return out;
}

std::string stmtKnockout(const GbrKnockoutStatement& s)
{
    // The kind is used directly as an index, so these names must stand in the order of the
    // enumeration's values, from 0 to 3. A new kind needs its name here too, or the read runs past
    // the end of the array.
    static const char* const kKinds[] = {"none", "pending", "border", "box"};
    std::string out = std::to_string(s.polarity) + " " + kKinds[s.kind];
    // The width belongs to a border and the four coordinates to a box; each is printed for its own
    // kind alone, so "none" and "pending" show just the polarity and the kind.
    if (s.kind == kGbrKnockoutBorder)
        out += " " + stmtNumber(s.width);
    if (s.kind == kGbrKnockoutBox)
        out += " " + stmtNumber(s.x) + "," + stmtNumber(s.y) + " " + stmtNumber(s.i) + "," + stmtNumber(s.j);
    return out;
}

// The statement decoded by its keyword's decoder, as one canonical line.
std::string decodedStatement(const std::string& keyword, const char* t)
{
    // Without a reader the decoders take '*' as the block end, which is how the texts in the table
    // are written. The test at the end of the file covers a reader with another block end.
    const GbrReader* lx = nullptr;
    const std::string bad = "malformed";
    if (keyword == "MO") {
        // Holds no value until the decoder sets it, so it is read only when the decoder returns
        // true. The same goes for the other locals below whose decoder can refuse.
        int32_t units;
        return Gbr_DecodeUnitsStatement(t, lx, &units) ? (units ? "mm" : "inch") : bad;
    }
    // This decoder has no refusal to report. An axis the text does not give, or gives with an
    // unknown letter, shows as -1: "AYBQ*" gives "A1 B-1".
    if (keyword == "AS") {
        GbrAxisStatement s;
        Gbr_DecodeAxisStatement(t, lx, &s);
        return "A" + std::to_string(s.axisA) + " B" + std::to_string(s.axisB);
    }
    if (keyword == "IR") {
        int32_t d;
        return Gbr_DecodeImageRotation(t, lx, &d) ? std::to_string(d) : bad;
    }
    // The mirror is a bit mask, 1 for the first axis and 2 for the second. LM below prints the
    // same way, so "XY*" gives 3.
    if (keyword == "MI") {
        int32_t m;
        return Gbr_DecodeMirrorStatement(t, lx, &m) ? "mirror " + std::to_string(m) : bad;
    }
    // Three keywords share one decoder and one record, so a change made to suit one of them alters
    // the other two as well.
    if (keyword == "SF" || keyword == "OF" || keyword == "IO") {
        GbrPairStatement s;
        return Gbr_DecodePairStatement(t, lx, &s) ? stmtPair(s) : bad;
    }
    // Kind and offset are separate values, and two parts for one axis add up: "ACA0.2*" gives kind
    // -1 (centred) with offset 0.2. An axis left out is kind 0 at offset 0, and nothing is
    // refused.
    if (keyword == "IJ") {
        GbrJustifyStatement s;
        Gbr_DecodeJustifyStatement(t, lx, &s);
        return "A" + std::to_string(s.kindA) + "@" + stmtNumber(s.offsetA) + " B" + std::to_string(s.kindB) + "@" +
               stmtNumber(s.offsetB);
    }
    if (keyword == "IP") {
        char p;
        return Gbr_DecodeImagePolarity(t, lx, &p) ? std::string(1, p) : bad;
    }
    // The polarity comes back as the result itself, -1 for clear and 1 for dark. There is no
    // refusal: an empty text is dark.
    if (keyword == "LP")
        return std::to_string(Gbr_DecodeLayerPolarity(t, lx));
    if (keyword == "LN") {
        GbrNameStatement s;
        return Gbr_DecodeNameStatement(t, lx, &s) ? std::string(s.name) : bad;
    }
    if (keyword == "SR") {
        GbrStepRepeatStatement s;
        Gbr_DecodeStepRepeat(t, lx, &s);
        return stmtStepRepeat(s);
    }
    // The one decoder here that takes no reader. It gives no result to test, so the row checks the
    // name alone, including the extension it may add.
    if (keyword == "IF") {
        GbrIncludeStatement s;
        Gbr_DecodeIncludeStatement(t, &s);
        return s.name;
    }
    // All three give one number and differ in what they accept: RO takes "-30.5*", while LS
    // refuses zero and negative values.
    if (keyword == "RO" || keyword == "LR" || keyword == "LS") {
        double v;
        const bool ok = keyword == "RO"   ? Gbr_DecodeRotateStatement(t, lx, &v)
                        : keyword == "LR" ? Gbr_DecodeLoadRotation(t, lx, &v)
                                          : Gbr_DecodeLoadScale(t, lx, &v);
        return ok ? stmtNumber(v) : bad;
    }
    if (keyword == "LM")
        return "mirror " + std::to_string(Gbr_DecodeLoadMirror(t, lx));
    if (keyword == "AD") {
        GbrApertureStatement s;
        return Gbr_DecodeApertureStatement(t, lx, &s) ? stmtAperture(s) : bad;
    }
    if (keyword == "AB") {
        GbrBlockStatement s;
        // Refusal is tested first, as the record counts only after a successful decode; the D-code
        // is printed only for a block that opens.
        return !Gbr_DecodeBlockStatement(t, lx, &s) ? bad : s.opens ? "opens D" + std::to_string(s.dcode) : "closes";
    }
    if (keyword == "KO") {
        GbrKnockoutStatement s;
        return Gbr_DecodeKnockoutStatement(t, lx, &s) ? stmtKnockout(s) : bad;
    }
    // "KO+" is this table's own key for a knockout body that arrives in a later block, after a
    // statement such as "C*" has left it pending. Such a body has no polarity letter, so the
    // caller passes the polarity in; it is fixed at -1 here, which is why these rows read -1.
    if (keyword == "KO+") {
        GbrKnockoutStatement s;
        return Gbr_DecodeKnockoutBody(t, lx, -1, &s) ? stmtKnockout(s) : bad;
    }
    // No row expects this text, so a row with a mistyped keyword fails instead of passing
    // unnoticed.
    return "no decoder";
}

struct StatementRow {
    const char* keyword;
    const char* text;
    const char* decoded;
    const char* fault; // what the row guards
};

class GbrStatementTable : public ::testing::TestWithParam<StatementRow> {};

// The rows are named by their position in the table, so a row put in the middle renumbers those
// after it. Adding at the end keeps existing test filters valid.
TEST_P(GbrStatementTable, TextDecodesToThisStatement)
{
    // The left side is a std::string, so the texts are compared by content and not by pointer.
    EXPECT_EQ(decodedStatement(GetParam().keyword, GetParam().text), GetParam().decoded) << GetParam().fault;
}

// clang-format off
const StatementRow kStatementRows[] = {
    {"MO", "IN*",              "inch",          "units by their first letter"},
    {"MO", "MM*",              "mm",            "units by their first letter"},
    {"MO", "CM*",              "malformed",     "an unknown unit changes nothing"},
    {"MO", "*",                "malformed",     "an empty statement changes nothing"},
    {"AS", "AYBX*",            "A1 B0",         "axes swapped"},
    {"AS", "AXBY*",            "A0 B1",         "axes as they are"},
    {"AS", "BZ*",              "A-1 B2",        "an axis left out keeps its value"},
    {"AS", "AYBQ*",            "A1 B-1",        "pairs read up to the first unknown axis"},
    {"IR", "90*",              "90",            "a right angle"},
    {"IR", "0*",               "0",             "no rotation"},
    {"IR", "45*",              "malformed",     "only right angles turn an image"},
    {"IR", "*",                "malformed",     "a rotation needs its angle"},
    {"MI", "A1B0*",            "mirror 1",      "mirror in A alone"},
    {"MI", "A0B1*",            "mirror 2",      "mirror in B alone"},
    {"MI", "A1*",              "mirror 1",      "the B part may be left out"},
    {"MI", "A0B0*",            "mirror 0",      "a later statement ends an earlier mirror"},
    {"MI", "B1*",              "malformed",     "the A part comes first"},
    {"MI", "A1C1*",            "malformed",     "only A and B are axes"},
    {"SF", "A2B1*",            "A2 B1",         "both scales"},
    {"SF", "B0.5*",            "A- B0.5",       "either part may be left out"},
    {"SF", "A1.5*",            "A1.5 B-",       "either part may be left out"},
    {"SF", "BA1*",             "malformed",     "the parts come in order A, B"},
    {"OF", "A-0.1B0.25*",      "A-0.1 B0.25",   "an offset may be negative"},
    {"IO", "A0.1B0*",          "A0.1 B0",       "image offset of both axes"},
    {"IO", "AB0.5*",           "A- B0.5",       "a part without its number gives nothing"},
    {"IO", "C1*",              "malformed",     "offsets are A and B only"},
    {"IJ", "ALBC*",            "A0@0 B-1@0",    "left in A, centred in B"},
    {"IJ", "A0.5B-1*",         "A0@0.5 B0@-1",  "edges at offsets from the origin"},
    {"IJ", "BC*",              "A0@0 B-1@0",    "an axis left out is put left"},
    {"IJ", "ACA0.2*",          "A-1@0.2 B0@0",  "kind and offset together"},
    {"IP", "NEG*",             "N",             "negative image"},
    {"IP", "POS*",             "P",             "positive image"},
    {"IP", "X*",               "malformed",     "no polarity named"},
    {"LP", "C*",               "-1",            "clear"},
    {"LP", "D*",               "1",             "dark"},
    {"LP", "*",                "1",             "anything else is dark"},
    {"LN", "Copper,top*",      "Copper",        "the name ends at a comma"},
    {"LN", "ABCDEFGHIJKLMNOPQRS*", "ABCDEFGHIJKLMNO", "the name is cut to fifteen characters"},
    {"LN", "*",                "malformed",     "an empty name"},
    {"LN", "A\tB*",            "malformed",     "a name that cannot be shown"},
    {"SR", "X2Y3I0.5J0.25*",   "X2 Y3 I0.5 J0.25", "a full grid"},
    {"SR", "*",                "closes",        "an empty statement ends the step and repeat"},
    {"SR", "X3*",              "X3 Y- I- J-",   "what is left out keeps its earlier value"},
    {"SR", "X0Y-2I1J1*",       "X1 Y1 I1 J1",   "counts below one count as one"},
    {"IF", "part.gbr*",        "part.gbr",      "an include's name as given"},
    {"IF", "part*",            "part.plt",      "a name without extension gets .plt"},
    {"IF", "dir.d/part*",      "dir.d/part.plt", "a dot in a folder name is no extension"},
    {"RO", "45*",              "45",            "any angle"},
    {"RO", "-30.5*",           "-30.5",         "negative angles"},
    {"RO", "45X*",             "malformed",     "an angle followed by more"},
    {"RO", "*",                "malformed",     "no angle"},
    {"LM", "XY*",              "mirror 3",      "mirror in both"},
    {"LM", "Y*",               "mirror 2",      "mirror in Y"},
    {"LM", "N*",               "mirror 0",      "no mirror"},
    {"LR", "45.0*",            "45",            "aperture rotation"},
    {"LR", "*",                "malformed",     "rotation without its angle"},
    {"LS", "0.5*",             "0.5",           "aperture scale"},
    {"LS", "0*",               "malformed",     "a scale of zero would erase apertures"},
    {"LS", "-2*",              "malformed",     "a negative scale"},
    {"AD", "D10C,0.1*",        "D10 'C' C n1 0.1",                "a circle"},
    {"AD", "D11C,0.1X0.05*",   "D11 'C' C n2 0.1 0.05",           "a circle with a hole"},
    {"AD", "d12r,0.1x0.2*",    "D12 'r' R n2 0.1 0.2",            "letters in lower case"},
    {"AD", "D13R,0.1X0*",      "D13 'R' R n2 0.1 0",              "a rectangle of no height"},
    {"AD", "D14P,0.1X6X-30X0.02*", "D14 'P' P n4 0.1 6 -30 0.02", "a polygon's rotation may be negative"},
    {"AD", "D15C,-0.1*",       "D15 'C' C n-1",                   "a negative size rejects the aperture"},
    {"AD", "D16O,*",           "D16 'O' O n0",                    "no size at all"},
    {"AD", "D17C,0X0.05*",     "D17 'C' C n1 0",                  "a first size of zero ends the sizes"},
    {"AD", "D18DONUT,0.1X0.05*", "D18 'DONUT' macro 0.1X0.05",    "a macro's modifiers stay raw"},
    {"AD", "D19THERMAL*",      "D19 'THERMAL' macro ",            "a macro without modifiers"},
    {"AD", "D20C*",            "D20 'C' macro ",                  "a standard name without ',' is a macro's"},
    {"AD", "D21*",             "D21 '' macro ",                   "no template at all"},
    {"AD", "C,0.1*",           "malformed",                       "no D-code"},
    {"AB", "D100*",            "opens D100",    "a block opens"},
    {"AB", "*",                "closes",        "the innermost block closes"},
    {"AB", "X100*",            "malformed",     "a block is named by its D-code"},
    {"AB", "D*",               "malformed",     "a D without its number"},
    {"KO", "CX0.1Y0.2I0.3J0.4*", "-1 box 0.1,0.2 0.3,0.4", "a clear box"},
    {"KO", "DK0.05*",          "1 border 0.05", "a dark border"},
    {"KO", "C*",               "-1 pending",    "the body in the next block"},
    {"KO", "CXY0.2*",          "-1 box 0,0 0,0", "a box coordinate without its number ends the box"},
    {"KO", "CQ*",              "-1 none",       "a body of neither kind"},
    {"KO", "X0.1*",            "malformed",     "no polarity letter"},
    {"KO+", "K0.1*",           "-1 border 0.1", "a pending knockout's border"},
    {"KO+", "X1Y2I3J4*",       "-1 box 1,2 3,4", "a pending knockout's box"},
    {"KO+", "TF.Part,Other*",  "malformed",     "an attribute is no knockout body"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Rows, GbrStatementTable, ::testing::ValuesIn(kStatementRows));

// The block end of the file's own: a text that ends in another character than '*' ends there.
TEST(GbrStatements, DecodersStopAtTheFilesOwnBlockEnd)
{
    GbrReader lexer;
    Gbr_SetEndOfBlock(&lexer, '#');
    GbrNameStatement ln;
    // Stops the test on a refusal, because the name is read on the next line.
    ASSERT_TRUE(Gbr_DecodeNameStatement("Top#", &lexer, &ln));
    EXPECT_STREQ(ln.name, "Top");
    double degrees;
    EXPECT_TRUE(Gbr_DecodeRotateStatement("90#", &lexer, &degrees));
    // The same text without the reader: '#' is then no block end but something more after the
    // angle, refused like "45X*". This shows that the reader's setting is what let the line above
    // succeed.
    EXPECT_FALSE(Gbr_DecodeRotateStatement("90#", nullptr, &degrees));
}

} // namespace
