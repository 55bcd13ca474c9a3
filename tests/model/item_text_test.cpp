// Text items: shown strings, interned styles, and changes of font and placement.
#include <cstring>
#include <string>

#include "design_test_fixture.h"
#include "model/design_data.h"
#include "model/aperture_base.h"
#include "model/item_extents.h"
#include "model/text_style.h"
#include "platform/ui/headless/ui_responder.h"

namespace {

// A font service of two fonts: "WIDE" draws texts twice as wide as "NARROW", and "BROKEN" cannot
// be loaded.
struct FakeFont {
    const char* name;
    int32_t widthPerChar;
    // What the fontLoad service answers for this font; 0 counts as a failed load and leads to a
    // warning box.
    int loads;
};
FakeFont g_fonts[] = {{"NARROW", 100, 1}, {"WIDE", 200, 1}, {"BROKEN", 100, 0}};
// Warning boxes shown since the test began.
int warnings() { return static_cast<int>(UiResponder_Boxes().size()); }

// The services deal in FontRec pointers, but here each one is the address of a g_fonts entry. Only
// fakeOf gives access to its fields, because no real FontRec lies behind it.
FontRec* fontOf(FakeFont* f) { return reinterpret_cast<FontRec*>(f); }
FakeFont* fakeOf(const FontRec* f) { return reinterpret_cast<FakeFont*>(const_cast<FontRec*>(f)); }

FontRec* findFont(Workspace*, const char* name)
{
    // The loop variable has to be a reference: its address is returned, and a copy would be gone
    // after the loop.
    for (FakeFont& f : g_fonts)
        if (std::strcmp(f.name, name) == 0)
            return fontOf(&f);
    return nullptr;
}

Box extents(int32_t sx, int32_t sy, int32_t, int32_t, const TextStyle* style, const char* text)
{
    // A text without a style or font counts one unit per character.
    int32_t per = style && style->font ? fakeOf(style->font)->widthPerChar : 1;
    // The third value is the right edge: "REV A" in "WIDE" starting at 0 ends at 0 + 200 * 5 =
    // 1000.
    return Box{sx, sy + 10, sx + per * static_cast<int32_t>(std::strlen(text ? text : "")), sy};
}

class TextTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        ModelServices& s = Model_Services();
        // The fakes are installed after the reset, so that it cannot undo them.
        s.resetAll();
        s.textExtents = extents;
        s.fontFindByName = findFont;
        s.fontGetByName = findFont;
        s.fontGetByFile = findFont;
        s.fontLoad = [](Workspace*, FontRec* f) { return fakeOf(f)->loads; };
        Dump_SetFontNamer([](const FontRec* f) { return std::string(f ? fakeOf(f)->name : "-"); });
        UiResponder_Clear();
    }
    void TearDown() override
    {
        // The namer reads FontRec pointers as FakeFont, so it must not stay installed for tests
        // that use other fonts.
        Dump_SetFontNamer(nullptr);
        DesignTest::TearDown();
    }
};

TEST_F(TextTest, ChangingTheFontRecomputesTheStoredBox)
{
    Item_TextSetFont(w_, f_.text, 2, 12, "NARROW");
    EXPECT_EQ(f_.text->box.xmax, 500) << "REV A: five characters of 100";
    Item_TextSetFont(w_, f_.text, 2, 12, "WIDE");
    EXPECT_EQ(f_.text->box.xmax, 1000);
    // The item stores the index of an aperture, not its D-code, so 12 is converted before
    // comparing.
    EXPECT_EQ(f_.text->aperture, ApBase_DcodeNumberToIndex(12));
    EXPECT_EQ(warnings(), 0);
}

TEST_F(TextTest, SharedStyleIsCopiedAndTheOtherTextsKeepTheirFont)
{
    TextStyle* shared = f_.text->text.style;
    ASSERT_EQ(shared, f_.varText->text.style) << "both texts intern the same style";
    // Counted before the change. The pointer stays usable afterwards because varText still holds a
    // use of the style.
    int uses = shared->useCount;
    Item_TextSetFont(w_, f_.text, 2, 10, "WIDE");
    EXPECT_NE(f_.text->text.style, shared);
    EXPECT_EQ(shared->useCount, uses - 1);
    EXPECT_EQ(f_.varText->text.style->font, nullptr);
    EXPECT_EQ(fakeOf(f_.text->text.style->font)->widthPerChar, 200);
}

TEST_F(TextTest, AFontThatCannotBeLoadedIsKeptWithAWarning)
{
    Item_TextSetFont(w_, f_.text, 2, 10, "BROKEN");
    EXPECT_EQ(warnings(), 1);
    EXPECT_EQ(fakeOf(f_.text->text.style->font)->loads, 0);
    // findFont returns null for this name, so the style keeps "BROKEN" from the call before, whose
    // loads is 0.
    Item_TextSetFont(w_, f_.text, 2, 10, "MISSING");
    EXPECT_EQ(fakeOf(f_.text->text.style->font)->loads, 0) << "no font found: nothing changes but the aperture";
}

TEST_F(TextTest, GeometryAndStyleChangeTogether)
{
    // A copy by value: editing it leaves the interned style, which other texts may share, as it
    // is.
    TextStyle wanted = *f_.text->text.style;
    wanted.font = fontOf(&g_fonts[1]);
    wanted.rotation = 90.0;
    Item_TextSetGeometry(w_, f_.text, 100, 200, 300, 200, &wanted);
    EXPECT_EQ(f_.text->text.sx, 100);
    EXPECT_EQ(f_.text->box.xmax, 100 + 5 * 200);
    EXPECT_EQ(f_.text->text.style->rotation, 90.0);
    EXPECT_TRUE(TextStyle_Same(f_.text->text.style, &wanted));
}

TEST_F(TextTest, VariableTextsShowTheVariablesValue)
{
    EXPECT_STREQ(Item_TextGetShown(w_, f_.varText), "1234");
    EXPECT_STREQ(Item_TextGetRaw(f_.varText), "JOB");
    EXPECT_STREQ(Item_TextGetShown(w_, f_.text), "REV A");
    // The variable is found as "job" although the text holds "JOB".
    TextVar_SetValue(TextVar_Find(&Dsn_Of(w_)->textVars, "job"), "");
    EXPECT_STREQ(Item_TextGetShown(w_, f_.varText), "JOB") << "a variable without value shows its name";
    // Room for two characters and the terminating zero, so "REV A" is cut to "RE".
    char buffer[3];
    Item_TextCopyAll(w_, f_.text, buffer, sizeof buffer, nullptr, nullptr, nullptr);
    EXPECT_STREQ(buffer, "RE");
}

TEST_F(TextTest, InternedStylesAreSharedAndFreedWithTheirLastUse)
{
    TextStyle style = TextStyle_Default();
    style.height = 12345;
    TextStyle* a = TextStyle_Intern(w_, &style);
    style.tabWidth = 9;
    style.rotation = 1e-15;
    TextStyle* b = TextStyle_Intern(w_, &style);
    EXPECT_EQ(a, b) << "tab width and differences below 1e-14 do not count";
    EXPECT_EQ(a->useCount, 2);
    // The second request found the first style, so its tab width of 9 was dropped and the stored
    // one stayed.
    EXPECT_EQ(a->tabWidth, kTextDefaultTabWidth);
    // Measured while both uses are held; the memory must have gone down once the second release
    // takes the count to 0.
    int total = Mem_DataTotal();
    TextStyle_Release(w_, a);
    TextStyle_Release(w_, b);
    EXPECT_LT(Mem_DataTotal(), total);
    TextStyle_Release(w_, nullptr);
}

} // namespace
