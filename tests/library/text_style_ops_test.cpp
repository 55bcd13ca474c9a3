// The current style's macro operations and the style setters: each changes its one field, says
// whether it changed, and marks the design modified only then; heights are held at the highest
// height and the capital height goes through the font's cell.
#include <gtest/gtest.h>

#include <string>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "font_test_support.h"
#include "library/font_load.h"
#include "library/library.h"
#include "library/text_style_ops.h"
#include "model/design_data.h"
#include "model/text_style.h"
#include "model/workspace.h"

namespace {

// Runs each style operation through the command dispatcher, as a macro would, on a workspace built
// afresh for every test. SetUp registers the handlers, creates the design and makes a hand-filled
// font current; the tests then call run() and read the live style and the modified mark.
class TextStyleOps : public ::testing::Test {
protected:
    void SetUp() override
    {
        Library_RegisterServices();
        w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xFFFFFF);
        Ws_CreateDesignData(w);
        // A font whose capitals fill 20 of a 30-unit cell.
        font = Font_Add(w, "CAPS.EFN", "Caps", 32, 126);
        // Cell 24 + 6 = 30; the capitals reach 24 - 4 = 20 of it, so a total height is 3/2 of its
        // capital height.
        font->metrics[1] = 24;
        font->metrics[2] = 6;
        font->capGap = 4;
        font->flags = kFontUsual | kFontLoaded;
        style().font = font;
    }
    void TearDown() override
    {
        Ws_Destroy(w);
        Cmd_ResetHandlers();
    }
    TextStyle& style() { return w->settings->textStyle; }
    bool modified() { return App_IsModified(w, w->editorMode) != 0; }
    // Clears the modified mark first, so modified() afterwards speaks for this one operation and
    // not for earlier ones.
    void run(int32_t op, int32_t value, const char* text = nullptr)
    {
        App_ClearModified(w, w->editorMode);
        Cmd_RunOp(w, op, value, 0, 0, 0, 0, text);
    }
    Workspace* w = nullptr;
    FontRec* font = nullptr;
};

TEST_F(TextStyleOps, EachStatementChangesItsFieldAndMarksTheDesignOnlyWhenItChanged)
{
    // Angles arrive in hundredths of a degree: 4550 is 45.5.
    run(10032, 4550);
    EXPECT_DOUBLE_EQ(style().rotation, 45.5);
    EXPECT_TRUE(modified());
    run(10032, 4550);
    EXPECT_FALSE(modified()) << "the same angle again changes nothing";
    run(10385, -1000);
    EXPECT_DOUBLE_EQ(style().slant, -10.0);
    // The width factor arrives in percent: 150 gives 1.5.
    run(10386, 150);
    EXPECT_DOUBLE_EQ(style().xScale, 1.5);
    run(10033, 7);
    const uint8_t kBoth = kTextMirrored | kTextVertical;
    EXPECT_EQ(style().flags & kBoth, kTextMirrored) << "any nonzero value sets the mirror";
    run(10387, 2);
    EXPECT_EQ(style().flags & kBoth, kBoth);
    run(10041, 256);
    // The value comes to 0x21, without bit 0x100; the fit expected below was set by the 10041 run,
    // which must come first.
    run(10034, 0x1FF & ~0x100 & 0x21);
    EXPECT_EQ(style().justification, kTextJustFit | kTextJustLeft | kTextJustBaseline) << "the fit bit stays";
    run(10042, 5000);
    run(10043, 7000);
    EXPECT_EQ(style().charSpacing, 5000);
    EXPECT_EQ(style().lineSpacing, 7000);
    EXPECT_TRUE(modified());
}

TEST_F(TextStyleOps, HeightIsHeldAtTheHighestAndForgetsTheCapitalHeight)
{
    // 20000 * 30 / 20 = 30000.
    run(10462, 20000);
    EXPECT_EQ(style().height, 30000) << "capitals of 20 in a cell of 30";
    EXPECT_EQ(w->settings->textCapHeight, 20000);
    run(10031, 200000000);
    EXPECT_EQ(style().height, kTextMaxHeight);
    EXPECT_EQ(w->settings->textCapHeight, 0);
    // One and a half times the limit would be too high, so the total is held and the remembered
    // capital height is worked back from it, not kept as asked.
    run(10462, kTextMaxHeight);
    EXPECT_EQ(style().height, kTextMaxHeight);
    EXPECT_EQ(w->settings->textCapHeight, LibFont_TotalToCapHeight(font, kTextMaxHeight))
        << "the capital height of the highest total height is remembered";
    EXPECT_EQ(LibFont_TotalToCapHeight(font, 30000), 20000);
    // Without a font there is no cell to scale by, and the height comes back unchanged.
    EXPECT_EQ(LibFont_CapToTotalHeight(nullptr, 123), 123);
}

TEST_F(TextStyleOps, FontByFaceNameRegistersAStrokeFontFileForKindOne)
{
    run(10452, 1, "Script");
    ASSERT_NE(style().font, font);
    EXPECT_STREQ(style().font->name, "Script");
    EXPECT_STREQ(style().font->fileName, "Script.efn");
    run(10452, 2, "Sans");
    EXPECT_STREQ(style().font->fileName, "_SYS0004.TTF");
    // Selects by file name and must find the record SetUp added, hence the pointer comparison.
    run(10040, 0, "CAPS.EFN");
    EXPECT_EQ(style().font, font);
    EXPECT_TRUE(modified());
}

} // namespace
