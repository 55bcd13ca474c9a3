// The text style dialog answered headless: what OK turns into style statements, the height field
// held at its largest, vertical text turning the angle, fitted text and the words of a text.
#include <gtest/gtest.h>

#include <string>

#include "core/text_style_rec.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_registry.h"
#include "font_test_support.h"
#include "library/library.h"
#include "library/text_dialog.h"
#include "model/text_style.h"

namespace {



class TextDialog : public FontWorkspaceTest {
protected:
    void SetUp() override
    {
        FontWorkspaceTest::SetUp();
        Library_RegisterServices();
        ASSERT_EQ(Efn_LoadDefault(w), 1);
        w->settings->unit = 0;
        w->settings->precision = 1000;
        style() = TextStyle_Default();
        style().font = LibFont_FindDefault(w);
        style().height = 50 * kTestMil;
        style().justification = 0x01 | 0x20;
    }
    void TearDown() override
    {
        FontWorkspaceTest::TearDown();
        Cmd_ResetHandlers();
    }
    TextStyle& style() { return w->settings->textStyle; }
};

TEST(TextDialogFlags, JustificationIndexesAndFlags)
{
    struct Case {
        int flags;
        int horizontal;
        int vertical;
    } cases[] = {{0x01 | 0x20, 0, 0}, {0x02 | 0x10, 2, 1}, {0x04, 1, 2}, {0x04 | 0x08, 1, 3}, {0x00, 0, 0},
                 {0x01 | 0x08, 0, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(TextDlg_HorizontalIndex(c.flags), c.horizontal) << c.flags;
        EXPECT_EQ(TextDlg_VerticalIndex(c.flags), c.vertical) << c.flags;
    }
    EXPECT_EQ(TextDlg_JustificationFlags(0, 0), 0x01 | 0x20);
    EXPECT_EQ(TextDlg_JustificationFlags(1, 2), 0x04);
    EXPECT_EQ(TextDlg_JustificationFlags(2, 3), 0x02 | 0x08);
}

// OK turns each changed field into its statement; unchanged fields stay as they were.
TEST_F(TextDialog, OkRunsTheStatementsOfWhatChanged)
{
    const int answer = UiResponder_AnswerDialog("TEXT_DLG");
    UiResponder_SetText(answer, kTextDlgHeight, "80");
    UiResponder_SetText(answer, kTextDlgCharSpacing, "5");
    UiResponder_SetText(answer, kTextDlgAngle, "-90");
    UiResponder_SetText(answer, kTextDlgSlant, "15");
    UiResponder_SetCheck(answer, kTextDlgMirror, 1);
    UiResponder_Press(answer, kIdOk);
    ASSERT_EQ(TextDlg_StyleCurrent(w), 1);
    EXPECT_EQ(style().height, 80 * kTestMil);
    EXPECT_EQ(style().charSpacing, 5 * kTestMil);
    EXPECT_DOUBLE_EQ(style().rotation, 270.0) << "the angle is taken into [0, 360)";
    EXPECT_DOUBLE_EQ(style().slant, 15.0);
    EXPECT_TRUE(style().flags & kTextMirrored);
    EXPECT_EQ(style().justification, 0x01 | 0x20);
    EXPECT_EQ(style().font, LibFont_FindDefault(w));
}

TEST_F(TextDialog, CancelChangesNothing)
{
    const TextStyle before = style();
    const int answer = UiResponder_AnswerDialog("TEXT_DLG");
    UiResponder_SetText(answer, kTextDlgHeight, "80");
    UiResponder_Press(answer, kIdCancel);
    EXPECT_EQ(TextDlg_StyleCurrent(w), 0);
    EXPECT_TRUE(TextStyle_Same(&before, &style()));
}

// With the unit mil, 99999 (above 9,990 mil) is cut back character by character to 999.
TEST_F(TextDialog, HeightAboveTheLargestIsCutBack)
{
    const int answer = UiResponder_AnswerDialog("TEXT_DLG");
    UiResponder_SetText(answer, kTextDlgHeight, "99999");
    UiResponder_Press(answer, kIdOk);
    ASSERT_EQ(TextDlg_StyleCurrent(w), 1);
    EXPECT_EQ(style().height, 999 * kTestMil);
}

// Vertical text turns the angle by 270 degrees and a baseline justification becomes top.
TEST_F(TextDialog, VerticalTextTurnsTheAngleAndTakesTheTop)
{
    style().rotation = 30.0;
    const int answer = UiResponder_AnswerDialog("TEXT_DLG");
    UiResponder_SetCheck(answer, kTextDlgVertical, 1);
    UiResponder_Press(answer, kIdOk);
    ASSERT_EQ(TextDlg_StyleCurrent(w), 1);
    EXPECT_TRUE(style().flags & kTextVertical);
    EXPECT_DOUBLE_EQ(style().rotation, 300.0);
    EXPECT_EQ(style().justification & 0xFF, 0x01 | 0x08);
}

// The words of a text: its lines come back with carriage returns; switching fitting on joins them.
TEST_F(TextDialog, ChangeTextReturnsTheWordsAndFittingJoinsTheLines)
{
    style().justification = 0x01 | 0x20 | kTextJustFit;
    const int answer = UiResponder_AnswerDialog("TEXT_CHG_DLG");
    UiResponder_SetText(answer, kTextDlgText, "AB\r\nZ");
    UiResponder_Press(answer, kIdOk);
    std::string words;
    ASSERT_EQ(TextDlg_ChangeText(w, "old", &words), 1);
    EXPECT_EQ(words, "ABZ") << "fitted text is one line";
    style().justification = 0x01 | 0x20;
    const int again = UiResponder_AnswerDialog("TEXT_CHG_DLG");
    UiResponder_SetText(again, kTextDlgText, "AB\r\nZ");
    UiResponder_Press(again, kIdOk);
    ASSERT_EQ(TextDlg_ChangeText(w, "old", &words), 1);
    EXPECT_EQ(words, "AB\rZ");
}

} // namespace
