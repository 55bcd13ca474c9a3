// The font list (order, the fonts it drops, the scan it does once), `set_refreshfonts@`, the
// selection dialog answered headless and the font map with its dialog.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "font_test_support.h"
#include "library/font_list.h"
#include "library/font_load.h"
#include "model/design_data.h"
#include "model/font_rec.h"
#include "model/workspace.h"
#include "platform/os/os_path.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/test_paths.h"

namespace {

class FontListTest : public FontWorkspaceTest {
protected:
    void SetUp() override
    {
        FontWorkspaceTest::SetUp();
        FontList_RegisterOps();
        ASSERT_EQ(Efn_LoadDefault(w), 1);
    }
    // The registry without a scan of the folders and the system.
    void noScan() { Dsn_Of(w)->fontListing |= kFontListScanned; }
    std::string names(const FontList& list, int key)
    {
        std::string out;
        for (const FontRec* f : list.fonts)
            out += std::string(key == kFontSortName ? f->name : f->fileName) + ";";
        return out;
    }
};

TEST_F(FontListTest, FontsAreSortedByTheKeyWithoutRegardToCaseKindByKind)
{
    noScan();
    LibFont_GetByFile(w, "beta.efn");
    LibFont_GetByFile(w, "Alpha.efn");
    LibFont_GetByFile(w, "shape.shx");
    FontRec* tt = LibFont_GetByName(w, "aardvark sans");
    Font_TestGiveSystemName(w, tt);
    const FontList byName = FontList_Build(w, kFontSortName);
    EXPECT_EQ(names(byName, kFontSortName), "aardvark sans;Alpha;beta;shape;Simple;");
    EXPECT_EQ(byName.fonts[static_cast<size_t>(byName.current)], LibFont_FindDefault(w));
    const FontList byFile = FontList_Build(w, kFontSortFile);
    EXPECT_EQ(names(byFile, kFontSortFile), "_SYS0006.TTF;Alpha.efn;beta.efn;shape.shx;SIMPLE.EFN;");
}

// A registered font without a file name cannot be loaded from anywhere: it is reported and its
// texts take the default font.
TEST_F(FontListTest, FontWithoutAFileNameIsRemoved)
{
    noScan();
    FontRec* nameless = LibFont_GetByName(w, "Ghost");
    w->settings->textStyle.font = nameless;
    const FontList list = FontList_Build(w, kFontSortFile);
    EXPECT_EQ(names(list, kFontSortFile), "SIMPLE.EFN;");
    EXPECT_EQ(Font_FindByName(w, "Ghost"), nullptr);
    EXPECT_EQ(w->settings->textStyle.font, LibFont_FindDefault(w));
    const std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Ghost"), std::string::npos) << boxes[0];
}

// The first list scans the font folders (the program folder holds SIMPLE.EFN) and the installed
// faces once; set_refreshfonts@ 1 makes the next list scan again.
TEST_F(FontListTest, ScanIsDoneOnceAndAgainAfterRefreshFonts)
{
    const FontList first = FontList_Build(w, kFontSortName);
    EXPECT_TRUE(Dsn_Of(w)->fontListing & kFontListScanned);
    FontRec* dejaVu = Font_FindByName(w, "DejaVu Sans");
    ASSERT_NE(dejaVu, nullptr);
    LibFont_Remove(w, dejaVu);
    FontList_Build(w, kFontSortName);
    EXPECT_EQ(Font_FindByName(w, "DejaVu Sans"), nullptr) << "no second scan";
    Cmd_RunOp(w, kOpRefreshFonts, 1, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(w->settings->refreshFonts, 1);
    EXPECT_FALSE(Dsn_Of(w)->fontListing & kFontListScanned);
    FontList_Build(w, kFontSortName);
    EXPECT_NE(Font_FindByName(w, "DejaVu Sans"), nullptr);
}

TEST_F(FontListTest, SelectionTakesTheEntryChosenAndLoadsIt)
{
    noScan();
    FontRec* tt = LibFont_GetByName(w, "DejaVu Sans");
    Font_TestGiveSystemName(w, tt);
    // By file name without regard to case: _SYS0002.TTF, SIMPLE.EFN.
    const int answer = UiResponder_AnswerDialog("SELECTFONT_DLG");
    UiResponder_Send(answer, kSelFontList, kLbSetCurSel, 0, 0);
    UiResponder_Press(answer, kIdOk);
    EXPECT_EQ(LibFont_SelectDialog(w, kFontSortFile, 1), tt);
    EXPECT_TRUE(tt->flags & kFontLoaded);
    const int cancel = UiResponder_AnswerDialog("SELECTFONT_DLG");
    UiResponder_Press(cancel, kIdCancel);
    EXPECT_EQ(LibFont_SelectDialog(w, kFontSortFile, 0), nullptr);
}

// A font that cannot be loaded when chosen is reported and leaves the list and the registry.
TEST_F(FontListTest, FontThatCannotBeLoadedLeavesTheRegistry)
{
    noScan();
    LibFont_GetByFile(w, "AAMISSING.EFN");
    const int answer = UiResponder_AnswerDialog("SELECTFONT_DLG");
    UiResponder_Send(answer, kSelFontList, kLbSetCurSel, 0, 0);
    UiResponder_Press(answer, kIdOk);
    UiResponder_Press(answer, kIdCancel);
    EXPECT_EQ(LibFont_SelectDialog(w, kFontSortFile, 0), nullptr);
    EXPECT_EQ(Font_FindByFile(w, "AAMISSING.EFN"), nullptr);
    const std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_EQ(boxes.size(), 1u) << (boxes.size() > 1 ? boxes[1] : "");
    EXPECT_NE(boxes[0].find("Aamissing"), std::string::npos) << boxes[0];
}

TEST_F(FontListTest, MapEntriesAreReachedOnlyInsideTheirRange)
{
    FontMap* map = FontMap_New(w, 3);
    ASSERT_NE(map, nullptr);
    FontRec* simple = LibFont_FindDefault(w);
    EXPECT_EQ(FontMap_SetName(map, 2, "ROMANS"), 1);
    EXPECT_EQ(FontMap_SetFont(map, 2, simple), 1);
    EXPECT_EQ(FontMap_SetFont(map, 3, simple), 0);
    EXPECT_EQ(FontMap_SetName(map, -1, "x"), 0);
    EXPECT_STREQ(FontMap_GetName(map, 2), "ROMANS");
    EXPECT_EQ(FontMap_GetFont(map, 2), simple);
    EXPECT_EQ(FontMap_GetFont(map, -1), nullptr);
    EXPECT_EQ(FontMap_GetFont(map, 3), nullptr);
    EXPECT_EQ(FontMap_GetName(map, 0), nullptr);
    FontMap_Free(map);
    EXPECT_EQ(FontMap_New(w, -1), nullptr);
}

// The select button of the third row picks the font of the third entry.
TEST_F(FontListTest, MapDialogSetsTheFontOfTheRowPicked)
{
    noScan();
    FontRec* other = LibFont_GetByFile(w, "SIMPLE2.EFN");
    FontMap* map = FontMap_New(w, 12);
    for (int i = 0; i < 12; ++i)
        FontMap_SetName(map, i, "TXT");
    const int answer = UiResponder_AnswerDialog("FONTMAP_DLG");
    UiResponder_Press(answer, kFontMapSelect + 2);
    UiResponder_Press(answer, kFontMapOk);
    // The selection inside lists by font name: Simple, then Simple2.
    const int pick = UiResponder_AnswerDialog("SELECTFONT_DLG");
    UiResponder_Send(pick, kSelFontList, kLbSetCurSel, 0, 0);
    UiResponder_Press(pick, kIdOk);
    EXPECT_EQ(FontMap_Dialog(w, "DXF", map), 1);
    EXPECT_EQ(FontMap_GetFont(map, 2), LibFont_FindDefault(w));
    EXPECT_EQ(FontMap_GetFont(map, 1), nullptr);
    EXPECT_NE(other, nullptr);
    FontMap_Free(map);
}

} // namespace
