// The colour picker and the palette file statements "loadcolors@" and "savecolors@".
#include <string>

#include "shell/app_color_dlg.h"
#include "dialogs/dlg_file.h"
#include "app_macro_fixture.h"
#include "display/disp_palette.h"
#include "platform/os/os_path.h"
#include "platform/ui/headless/ui_responder.h"

namespace {

class ColorMacroTest : public MacroDesignTest {
protected:
    void registerCommands() override { ColorDlg_Register(); }
    void SetUp() override
    {
        MacroDesignTest::SetUp();
        UiResponder_Clear();
    }
    void TearDown() override
    {
        UiResponder_Clear();
        MacroDesignTest::TearDown();
    }
};

// A palette saved by one macro and loaded by another comes back entry for entry.
TEST_F(ColorMacroTest, SaveAndLoadColorsRoundTripThroughMacros)
{
    const std::string path = dir_.file("Board Colours.pal");
    Pal_SetColor(w_, 3, 0x123456);
    Pal_SetColor(w_, 15, 0xABCDEF);
    play("save.mac", "savecolors@ \"" + path + "\"\r\n");
    ASSERT_TRUE(Path_Exists(path.c_str()));
    Pal_SetColor(w_, 3, 0x007F00);
    Pal_SetColor(w_, 15, 0xC08080);
    play("load.mac", "loadcolors@ \"" + path + "\"\r\n");
    EXPECT_EQ(Disp_PaletteColor(w_, 3), 0x123456u);
    EXPECT_EQ(Disp_PaletteColor(w_, 15), 0xABCDEFu);
    EXPECT_EQ(Disp_PaletteColor(w_, 0), 0x0000FFu);
}

// A file that cannot be read changes nothing and the statement says it failed.
TEST_F(ColorMacroTest, LoadOfAMissingFileChangesNothing)
{
    Pal_SetColor(w_, 2, 0x010203);
    EXPECT_EQ(Cmd_RunOp(w_, kOpLoadColors, 0, 0, 0, 0, 0, dir_.file("none.pal").c_str()), 0);
    EXPECT_EQ(Cmd_RunOp(w_, kOpLoadColors, 0, 0, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(Cmd_RunOp(w_, kOpSaveColors, 0, 0, 0, 0, 0, ""), 0);
    EXPECT_EQ(Disp_PaletteColor(w_, 2), 0x010203u);
}

// The picker's answers: a swatch gives its index, Cancel -1, Hide -2 - (the new hide state).
struct PickCase {
    int hideState;
    int control;  // pressed by the answer
    int expected;
};
class ColorPickTest : public ColorMacroTest, public testing::WithParamInterface<PickCase> {};

TEST_P(ColorPickTest, AnswerOfThePicker)
{
    const PickCase& c = GetParam();
    UiResponder_Press(UiResponder_AnswerDialog("COLOR_DLG"), c.control);
    EXPECT_EQ(ColorDlg_Pick(w_, nullptr, nullptr, c.hideState, "Colors"), c.expected);
    EXPECT_EQ(UiResponder_Pending(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColorPickTest, testing::Values(
    //       hide              control                 expected
    PickCase{0,                kColorDlgSwatch + 0,    0},
    PickCase{1,                kColorDlgSwatch + 15,   15},
    PickCase{0,                kColorDlgCancel,        kColorDlgCancelled},
    PickCase{0,                kColorDlgHide,          kColorDlgHiddenNowOn},  // shown: -3
    PickCase{1,                kColorDlgHide,          kColorDlgHiddenNowOff}, // hidden: -2
    PickCase{kColorDlgNoHide,  kColorDlgHide,          kColorDlgCancelled},    // no Hide: ends by default
    PickCase{kColorDlgNoHide,  kColorDlgSwatch + 7,    7}));

// Save and Load keep the dialog open; the palette goes out to a file and comes back from it.
TEST_F(ColorMacroTest, SaveAndLoadButtonsRunTheStatementsAndKeepThePickerOpen)
{
    const std::string path = dir_.file("kept.pal");
    Pal_SetColor(w_, 6, 0x00AA55);
    int save = UiResponder_AnswerDialog("COLOR_DLG");
    UiResponder_Press(save, kColorDlgSave);
    int file = UiResponder_AnswerDialog("FILE_DLG");
    UiResponder_SetText(file, kFileName, path.c_str());
    UiResponder_Press(file, kIdOk);
    EXPECT_EQ(ColorDlg_PickNoHide(w_, nullptr, nullptr, "Colors"), kColorDlgCancelled);
    ASSERT_TRUE(Path_Exists(path.c_str()));

    Pal_SetColor(w_, 6, 0x00FFFF);
    int load = UiResponder_AnswerDialog("COLOR_DLG");
    UiResponder_Press(load, kColorDlgLoad);
    UiResponder_Press(load, kColorDlgSwatch + 6);
    file = UiResponder_AnswerDialog("FILE_DLG");
    UiResponder_SetText(file, kFileName, path.c_str());
    UiResponder_Press(file, kIdOk);
    EXPECT_EQ(ColorDlg_Pick(w_, nullptr, nullptr, 0, "Colors"), 6);
    EXPECT_EQ(Disp_PaletteColor(w_, 6), 0x00AA55u);
}

// Without Save and Load the picker is the small template with swatches and Cancel.
TEST_F(ColorMacroTest, SimplePickerUsesTheSmallTemplate)
{
    UiResponder_Press(UiResponder_AnswerDialog("COLOR_DLG2"), kColorDlgSwatch + 9);
    EXPECT_EQ(ColorDlg_PickSimple(w_, nullptr, nullptr, "Tool colour"), 9);
    EXPECT_EQ(UiResponder_Pending(), 0);
}

} // namespace
