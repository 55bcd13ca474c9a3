// The Zarnoc ASCII import of texts: a text of several lines stands at its upper left corner,
// found from the justification the file gives at its point, the text's turn and mirror.
#include <cstring>

#include "core/str_text.h"
#include "core/text_style_rec.h"
#include "model/font_rec.h"
#include "model/model_services.h"
#include "core/pref_settings.h"
#include "translators/zarnoc/zasc_import_fixture.h"

namespace {

using zasc_test::kZascMil;

// 100 mil wide a character of the longest line, 100 mil high a line.
Box fakeExtents(int32_t sx, int32_t sy, int32_t, int32_t, const TextStyle*, const char* text)
{
    size_t longest = 0, run = 0;
    int32_t lines = 1;
    for (const char* c = text ? text : ""; *c; ++c) {
        if (*c == '\r') {
            ++lines;
            run = 0;
            continue;
        }
        longest = std::max(longest, ++run);
    }
    Box b {};
    b.xmin = sx;
    b.ymin = sy;
    b.xmax = sx + static_cast<int32_t>(longest) * 100 * kZascMil;
    b.ymax = sy + lines * 100 * kZascMil;
    return b;
}

class ZascText : public zasc_test::ZascImport {
protected:
    void SetUp() override
    {
        ZascImport::SetUp();
        Model_Services().textExtents = fakeExtents;
        Pref_InitStartup(Test_BinPath("/test_translators").c_str()); // where SIMPLE.EFN is
    }
    void TearDown() override
    {
        Model_Services().textExtents = nullptr;
        ZascImport::TearDown();
    }
    const Item* textOf(const char* string)
    {
        for (const Item* i = Item_First(Dsn_Items(f_.w)); i; i = i->next)
            if ((i->kind & kItemKindMask) == kItemText && std::strcmp(i->text.string, string) == 0)
                return i;
        return nullptr;
    }
};

TEST_F(ZascText, TextOfSeveralLinesStandsAtItsUpperLeftCorner)
{
    struct Row {
        const char* text; // as the file writes it
        const char* tail; // the objects after the style
        int32_t x, y;     // where it stands, in mil
        uint16_t justification;
        bool mirrored;
    };
    const Row rows[] = {
        {"AB\\r\\nC", "(justify LowerLeft)", 1000, 1200, 9, false},
        {"AB\\r\\nC", "(justify Center)", 900, 1100, 9, false},
        {"AB\\r\\nC", "(justify UpperRight)", 800, 1000, 9, false},
        {"AB\\r\\nC", "(justify UpperLeft)", 1000, 1000, 9, false},
        {"AB\\r\\nC", "(justify Left)", 1000, 1100, 9, false},
        {"AB\\r\\nC", "(justify LowerCenter)", 900, 1200, 9, false},
        {"AB\\r\\nC", "(justify LowerRight) (rotation 90.0)", 800, 800, 9, false},
        {"AB\\r\\nC", "(justify LowerRight) (isFlipped True)", 1200, 1200, 9, true},
        {"AB", "(justify LowerLeft)", 1000, 1000, 17, false},
        {"AB", "(justify Center)", 1000, 1000, 4, false},
    };
    for (const Row& row : rows) {
        const std::string text = std::string("(text (pt 1000.0 1000.0) \"") + row.text +
                                 "\" (textStyleRef \"(Default)\") " + row.tail + ")";
        std::string log;
        ASSERT_EQ(import(boardWith("(text (pt 100.0 100.0) \"Hello\" (textStyleRef \"(Default)\") (justify LowerLeft) "
                                   "(extent 200 80))",
                                   text),
                         &log),
                  1)
            << row.tail << log;
        const bool lines = std::strstr(row.text, "\\r") != nullptr;
        const Item* t = textOf(lines ? "AB\rC" : "AB");
        ASSERT_NE(t, nullptr) << row.tail;
        EXPECT_EQ(t->text.sx, row.x * kZascMil) << row.text << " " << row.tail;
        EXPECT_EQ(t->text.sy, row.y * kZascMil) << row.text << " " << row.tail;
        EXPECT_EQ(t->text.style->justification, row.justification) << row.text << " " << row.tail;
        EXPECT_EQ((t->text.style->flags & kTextMirrored) != 0, row.mirrored) << row.tail;
    }
}

// A text style's family names its stroke font: SERIF the roman font, any other the simple one; a
// font that cannot be loaded is reported and its texts take the default font.
TEST_F(ZascText, TextStylesLoadTheirStrokeFonts)
{
    struct Row {
        const char* family;
        bool loads; // the program ships the simple font only
    };
    for (const Row& row : {Row {"Modern", true}, Row {"Serif", false}}) {
        std::string log;
        ASSERT_EQ(import(boardWith("(fontFamily Modern)", std::string("(fontFamily ") + row.family + ")"), &log), 1)
            << log;
        const Item* t = textOf("Hello");
        ASSERT_NE(t, nullptr) << row.family;
        const FontRec* font = t->text.style->font;
        ASSERT_NE(font, nullptr) << row.family << log;
        EXPECT_EQ(Str_CompareNoCase(font->fileName, "simple.efn"), 0) << row.family << ": " << font->fileName;
        EXPECT_EQ(log.find("roman.efn cannot be loaded") == std::string::npos, row.loads) << row.family << log;
        if (!row.loads) {
            EXPECT_NE(log.find(", line 49: the stroke font roman.efn"), std::string::npos) << log;
        }
    }
}

} // namespace
