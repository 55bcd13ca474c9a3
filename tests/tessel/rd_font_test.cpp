// The font accessors over board_a: fonts and their descriptions with the metrics as numbers,
// font symbols and their characters, single and multi-byte codes with their strings, and the
// characters' figures read with the figure accessors.
#include <gtest/gtest.h>

#include <string>

#include "rd_board_a.h"
#include "tessel/rd_figure.h"
#include "tessel/rd_font.h"

namespace {

// Fonts and font symbols are looked up by name inside the text information, while descriptions and
// characters are reached by walking from them, as a caller would do.
class RdFont : public RdBoardA {
protected:
    ObjectRef font(const char* name) { return ref(in(textInfo(), "FONT", name)); }
    ObjectRef symbol() { return ref(in(textInfo(), "FONTSYMBOL", "FS0")); }
    std::vector<ObjectRef> chars() {
        const ObjectRef s = symbol();
        // The walk writes the member `status`, so a test that checks the status must do so after
        // its own call and not after `chars`.
        return RdTest_Walk(d.r, RdFontSym_GetChars(d.r, &s, &status), 1016);
    }
    int32_t status = -1;
};

// F0 has one description and F1 has none. For F1 the count is 0 and the walk is empty, so code
// that loops over descriptions needs no special case.
TEST_F(RdFont, AFontWalksItsDescriptionsAndTheirMetrics) {
    const ObjectRef f0 = font("F0"), f1 = font("F1");
    EXPECT_EQ(RdFont_HasDesc(d.r, &f0, &status), 1);
    EXPECT_EQ(RdFont_CountDescs(d.r, &f0, &status), 1);
    EXPECT_EQ(RdFont_HasDesc(d.r, &f1, &status), 0);
    EXPECT_EQ(RdFont_CountDescs(d.r, &f1, &status), 0);
    EXPECT_TRUE(RdTest_Walk(d.r, RdFont_GetDescs(d.r, &f1, &status), 1119).empty());
    const std::vector<ObjectRef> descs = RdTest_Walk(d.r, RdFont_GetDescs(d.r, &f0, &status), 1119);
    ASSERT_EQ(descs.size(), 1u);
    const ObjectRef& desc = descs[0];
    // A description carries its font as qualifier, which ties it to the font it was walked from.
    EXPECT_EQ(desc.qualifier, f0.object);
    EXPECT_EQ(RdSubFont_GetFontSymbol(d.r, &desc, &status)->object, symbol().object);
    EXPECT_EQ(RdSubFont_GetRefHeight(d.r, &desc, &status), 1000);
    EXPECT_EQ(RdSubFont_GetRefWidth(d.r, &desc, &status), 800);
    RdTest_ExpectPoint(RdSubFont_GetPosition(d.r, &desc, &status), 10, -20);
    // The metrics are stored as a mantissa and a power of ten: 125 times 10 to the -3 is 0.125.
    // Binary floating point holds 0.125 and 1.5 exactly, so they are compared as doubles; 0.2 and
    // 0.1 have no exact form and are compared as floats.
    EXPECT_DOUBLE_EQ(RdSubFont_GetCharGap(d.r, &desc, &status), 0.125);  // (E 125 -3)
    EXPECT_DOUBLE_EQ(RdSubFont_GetLineSpace(d.r, &desc, &status), 1.5);
    EXPECT_FLOAT_EQ(static_cast<float>(RdSubFont_GetBarOffset(d.r, &desc, &status)), 0.2f);
    EXPECT_FLOAT_EQ(static_cast<float>(RdSubFont_GetStrokeWidth(d.r, &desc, &status)), 0.1f);
    EXPECT_EQ(status, PI_OK);
}

// The font symbol and the font stand in for each other's form. Each refusal yields the neutral
// value of its type: null, 0, 0.0, an empty reference or an empty string, so the result can be
// used without a crash but means nothing unless the status is read.
TEST_F(RdFont, FontAccessorsRefuseOtherForms) {
    const ObjectRef s = symbol(), f0 = font("F0");
    EXPECT_EQ(RdFont_GetDescs(d.r, &s, &status), nullptr);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    EXPECT_EQ(RdFont_CountDescs(d.r, &s, &status), 0);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    EXPECT_DOUBLE_EQ(RdSubFont_GetCharGap(d.r, &f0, &status), 0.0);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    EXPECT_EQ(*RdSubFont_GetFontSymbol(d.r, &f0, &status), ObjectRef{});
    EXPECT_EQ(RdChar_GetLength(d.r, &f0, &status), 0);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    EXPECT_EQ(RdChar_CountFigures(d.r, &f0, &status), 0);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    EXPECT_EQ(RdFontSym_GetChars(d.r, &f0, &status), nullptr);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    EXPECT_EQ(RdChar_GetCode(d.r, &f0, &status), 0);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    EXPECT_STREQ(RdChar_GetString(d.r, &f0, &status), "");
}

TEST_F(RdFont, AFontSymbolHoldsItsCharacters) {
    const ObjectRef s = symbol();
    EXPECT_EQ(RdFontSym_CountChars(d.r, &s, &status), 4);
    EXPECT_EQ(RdFontSym_GetRefHeight(d.r, &s, &status), 1000);
    EXPECT_EQ(RdFontSym_GetRefWidth(d.r, &s, &status), 800);
    const std::vector<ObjectRef> all = chars();
    ASSERT_EQ(all.size(), 4u);
    // The qualifier is the font symbol, and the characters' figures inherit it further down.
    for (const ObjectRef& c : all) EXPECT_EQ(c.qualifier, s.object);
}

// `codeStatus` stands apart because the single code is the one answer a multi-byte character
// cannot give; its length, figures and string still read with PI_OK.
struct FontCharRow {
    int n;
    uint16_t multiByte, length, figures;
    int32_t code, codeStatus;
    std::string string;
};

TEST_F(RdFont, CharactersAnswerTheirCodesLengthsAndStrings) {
    std::string first31;
    // Codes 65 to 95, the first 31 of the long character. Its length must still be reported as 40,
    // so the length of the string is no substitute for RdChar_GetLength.
    for (int c = 65; c < 65 + 31; ++c) first31.push_back(static_cast<char>(c));
    const FontCharRow rows[] = {
        {0, 0, 1, 2, 65, PI_OK, "A"},
        {1, 1, 2, 3, 0, PI_NOT_IN_DATASET, "\x81\x40"},  // an MBC has no single code
        {2, 1, 40, 0, 0, PI_NOT_IN_DATASET, first31},   // 40 codes: the string keeps 31
        {3, 0, 1, 0, 66, PI_OK, "B"},
    };
    const std::vector<ObjectRef> all = chars();
    ASSERT_EQ(all.size(), 4u);
    for (const FontCharRow& row : rows) {
        SCOPED_TRACE(row.n);
        const ObjectRef& c = all[static_cast<size_t>(row.n)];
        EXPECT_EQ(RdChar_IsMultiByte(d.r, &c, &status), row.multiByte);
        EXPECT_EQ(RdChar_GetLength(d.r, &c, &status), row.length);
        EXPECT_EQ(RdChar_CountFigures(d.r, &c, &status), row.figures);
        EXPECT_EQ(std::string(RdChar_GetString(d.r, &c, &status)), row.string);
        // Checked before the code is read, because RdChar_GetCode sets PI_NOT_IN_DATASET for the
        // two multi-byte rows.
        EXPECT_EQ(status, PI_OK);
        EXPECT_EQ(RdChar_GetCode(d.r, &c, &status), row.code);
        EXPECT_EQ(status, row.codeStatus);
    }
}

TEST_F(RdFont, ACharactersFiguresWalkWithTheFigureAccessors) {
    const std::vector<ObjectRef> all = chars();
    ASSERT_GE(all.size(), 2u);
    const std::vector<ObjectRef> figs = RdTest_Walk(d.r, RdChar_GetFigures(d.r, &all[1], &status), 1041);
    ASSERT_EQ(figs.size(), 3u);
    // The order matters: a path between two filled figures shows that the walk keeps the order of
    // the text and does not group figures by kind.
    const int32_t kinds[] = {RD_FIG_FILLED, RD_FIG_PATH, RD_FIG_FILLED};
    for (size_t i = 0; i < figs.size(); ++i) {
        EXPECT_EQ(RdFig_GetFigureKind(d.r, &figs[i], &status), kinds[i]) << i;
        EXPECT_EQ(figs[i].qualifier, all[1].qualifier) << i;
    }
    RdTest_ExpectBox(RdFig_GetExtent(d.r, &figs[0], &status), 0, 0, 800, 1000);  // in the font's coordinates
}

} // namespace

// A design whose text information is a form of another kind (a keyword of its own where the
// TEXTINFO belongs) opens, and its count of fonts is what the walk of its fonts meets: none.
TEST(RdFontSet, TheCountOfFontsIsWhatTheWalkMeetsInAHolderOfAnotherKind) {
    // Just the keyword changes, so the fonts' text is still inside the renamed form. Neither the
    // count nor the walk may find them there.
    PiDesign d(Tessel_Replaced(RdTest_BoardA(), "(TEXTINFO", "(TEXTINFORMATION"));
    ASSERT_EQ(d.status, PI_OK);
    int32_t status = -1;
    // A holder of another kind is treated as having no fonts, not as an error, hence PI_OK.
    EXPECT_EQ(RdDesign_CountFonts(d.r, &status), 0);
    EXPECT_EQ(status, PI_OK);
    EXPECT_TRUE(RdTest_Walk(d.r, RdDesign_GetFonts(d.r, &status), 1043).empty());
    // The board as it is keeps its fonts, counted and walked alike.
    PiDesign whole(RdTest_BoardA());
    ASSERT_EQ(whole.status, PI_OK);
    const uint16_t fonts = RdDesign_CountFonts(whole.r, &status);
    // Without this check, a count and a walk that both found nothing would agree and pass.
    EXPECT_GT(fonts, 0);
    EXPECT_EQ(RdTest_Walk(whole.r, RdDesign_GetFonts(whole.r, &status), 1043).size(), fonts);
}
