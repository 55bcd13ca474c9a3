// The font registry above the records: lookups with and without case, loading from the font
// folders (base names only, with a case-blind fallback), the reasons a load fails, the default
// font and what a new design keeps.
#include <gtest/gtest.h>

#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/ws_blocks.h"
#include "font_test_support.h"
#include "library/font_efn.h"
#include "library/font_load.h"
#include "model/design_data.h"
#include "model/font_rec.h"
#include "model/workspace.h"
#include "platform/os/os_path.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

class FontLoad : public FontWorkspaceTest {
protected:
    int fontCount() const
    {
        int n = 0;
        for (FontRec* f = Dsn_Of(w)->fonts; f; f = f->next)
            ++n;
        return n;
    }
};

TEST_F(FontLoad, NameWithItsCaseIsFoundBeforeOneEqualWithoutCase)
{
    // Two records whose names differ only in case, as a design file may bring them.
    FontRec* upper = Font_Add(w, "ROMAN.EFN", "", 0, 0);
    FontRec* lower = Font_Add(w, "roman.efn", "", 0, 0);
    EXPECT_EQ(LibFont_GetByFile(w, "roman.efn"), lower);
    EXPECT_EQ(Font_FindByFile(w, "roman.efn"), lower);
    EXPECT_EQ(Font_FindByFile(w, "ROMAN.EFN"), upper);
    EXPECT_EQ(Font_FindByFile(w, "Roman.Efn"), upper) << "without an exact match the first equal one ignoring case";
    FontRec* named = LibFont_GetByName(w, "Gothic");
    EXPECT_EQ(named->fileName[0], '\0');
    EXPECT_FALSE(named->flags & kFontLoaded);
    EXPECT_EQ(LibFont_GetByName(w, "GOTHIC"), named);
}

TEST_F(FontLoad, NameFromFileNameIsTheCapitalisedStem)
{
    char name[64];
    LibFont_NameFromFileName("SIMPLE.EFN", name, sizeof name);
    EXPECT_STREQ(name, "Simple");
    LibFont_NameFromFileName("fonts/ROMAN.X.EFN", name, sizeof name);
    EXPECT_STREQ(name, "Roman");
}

// The default font loads from the program folder, becomes the stroke font and the current
// style's font, and is found by its file name in any case.
TEST_F(FontLoad, DefaultFontLoadsAndBecomesCurrent)
{
    ASSERT_EQ(Efn_LoadDefault(w), 1);
    FontRec* simple = LibFont_FindDefault(w);
    ASSERT_NE(simple, nullptr);
    EXPECT_STREQ(simple->name, "Simple");
    EXPECT_TRUE(simple->flags & kFontLoaded);
    EXPECT_EQ(w->settings->strokeFont, simple);
    EXPECT_EQ(w->settings->textStyle.font, simple);
    EXPECT_EQ(Font_FindByFile(w, "simple.efn"), simple);
}

// A file name from a design or another program may carry folders: only its base name is looked
// for in the font folders, and a name of another case finds the file when no exact one exists.
TEST_F(FontLoad, FileIsLookedForByItsBaseNameInAnyCase)
{
    FontRec* font = LibFont_GetByFile(w, "../../elsewhere/Simple.Efn");
    ASSERT_EQ(LibFont_Load(w, font), 1);
    EXPECT_STREQ(font->name, "Simple");
    char path[kPathMax];
    ASSERT_EQ(Efn_FindFile("/etc/simple.efn", path, sizeof path), 1);
    EXPECT_EQ(std::string(path), Test_BinPath("/SIMPLE.EFN"));
}

TEST_F(FontLoad, FailedLoadsSayWhyAndLeaveTheFontRegistered)
{
    FontRec* missing = LibFont_GetByFile(w, "NOFONT.EFN");
    EXPECT_EQ(LibFont_Load(w, missing), 0);
    EXPECT_TRUE(missing->flags & kFontNotFound);
    FontRec* unknown = LibFont_GetByFile(w, "SANS.FNT");
    EXPECT_EQ(LibFont_Load(w, unknown), 0);
    EXPECT_TRUE(unknown->flags & kFontKindUnsupported);
    // A TrueType font is known by its font name: without one it cannot be had.
    FontRec* trueType = LibFont_GetByFile(w, "SANS.TTF");
    EXPECT_EQ(LibFont_Load(w, trueType), 0);
    EXPECT_TRUE(trueType->flags & kFontSystemFailed);
    EXPECT_EQ(Font_FindByFile(w, "NOFONT.EFN"), missing);
    EXPECT_EQ(fontCount(), 3);
}

// A damaged file is reported with its catalogue message naming the file and the line, and the
// font keeps no glyphs; a later load of a repaired file succeeds.
TEST_F(FontLoad, DamagedFileIsReportedAndLoadsOnceRepaired)
{
    TempDir dir;
    Pref_InitStartup(dir.file("trazel32").c_str());
    const std::string damaged = "x\n20\n65 'A'\nF0\nW1\nX1Z2\nE\n";
    ASSERT_TRUE(Os_WriteFileAtomic(dir.file("BROKEN.EFN").c_str(), damaged.data(), damaged.size()));
    FontRec* font = LibFont_GetByFile(w, "BROKEN.EFN");
    EXPECT_EQ(LibFont_Load(w, font), 0);
    EXPECT_TRUE(font->flags & kFontFileFound);
    EXPECT_EQ(font->pages, nullptr);
    const std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("The font file BROKEN.EFN has a malformed line 6"), std::string::npos) << boxes[0];
    const std::string repaired = "x\n20\n65 'A'\nF0\nW1\nX1Y2\nE\n";
    ASSERT_TRUE(Os_WriteFileAtomic(dir.file("BROKEN.EFN").c_str(), repaired.data(), repaired.size()));
    EXPECT_EQ(LibFont_Load(w, font), 1);
    EXPECT_EQ(font->flags & (kFontFileFound | kFontLoaded), kFontLoaded);
}

// A new design keeps only the default font, loaded again from its file; the settings' fonts that
// were freed become the default.
TEST_F(FontLoad, NewDesignKeepsOnlyTheDefaultFont)
{
    ASSERT_EQ(Efn_LoadDefault(w), 1);
    FontRec* simple = LibFont_FindDefault(w);
    FontRec* other = LibFont_GetByFile(w, "OTHER.EFN");
    w->settings->textStyle.font = other;
    Font_Unload(simple);
    Efn_ResetForNewDesign(w);
    EXPECT_EQ(fontCount(), 1);
    EXPECT_EQ(Dsn_Of(w)->fonts, simple);
    EXPECT_TRUE(simple->flags & kFontLoaded);
    EXPECT_EQ(w->settings->textStyle.font, simple);
}

// A font its loader keeps goes aside at a new design instead of being freed, one a name, and
// comes back appended to the design's list once; a font not named, or named and freed before the
// clear, is freed as any other.
TEST_F(FontLoad, KeptFontsGoAsideAtANewDesignAndComeBackOnce)
{
    ASSERT_EQ(Efn_LoadDefault(w), 1);
    EXPECT_EQ(LibFont_TakeKept(w, "KEPT"), nullptr) << "nothing set aside yet";
    FontRec* kept = Font_Add(w, "KEPT.FNT", "KEPT", 32, 126);
    ASSERT_NE(Font_Add(w, "PLAIN.FNT", "PLAIN", 32, 126), nullptr);
    ASSERT_NE(Font_InitGlyph(kept, 'A', 12), nullptr);
    LibFont_KeepAcrossClears(w, kept);
    LibFont_KeepAcrossClears(w, kept);
    LibFont_KeepAcrossClears(w, nullptr);
    Efn_ResetForNewDesign(w);
    EXPECT_EQ(fontCount(), 1) << "the default alone in the design";
    EXPECT_EQ(LibFont_TakeKept(w, "PLAIN"), nullptr) << "not named: freed";
    EXPECT_EQ(LibFont_TakeKept(w, "kept"), nullptr) << "the name as given";
    FontRec* back = LibFont_TakeKept(w, "KEPT");
    ASSERT_EQ(back, kept);
    EXPECT_EQ(fontCount(), 2);
    EXPECT_EQ(Dsn_Of(w)->fonts->next, kept) << "after the default, where a new font goes";
    EXPECT_EQ(kept->next, nullptr);
    EXPECT_EQ(Font_GlyphOf(kept, 'A')->advance, 12) << "with its glyphs";
    EXPECT_EQ(LibFont_TakeKept(w, "KEPT"), nullptr) << "handed back once";
    // Taken back but not named again: the next clear frees it. A newer font of the name named
    // again replaces the one set aside before.
    Efn_ResetForNewDesign(w);
    EXPECT_EQ(LibFont_TakeKept(w, "KEPT"), nullptr);
    FontRec* older = Font_Add(w, "KEPT.FNT", "KEPT", 32, 126);
    LibFont_KeepAcrossClears(w, older);
    Efn_ResetForNewDesign(w);
    FontRec* newer = Font_Add(w, "KEPT.FNT", "KEPT", 32, 126);
    ASSERT_NE(Font_InitGlyph(newer, 'B', 7), nullptr);
    LibFont_KeepAcrossClears(w, newer);
    Efn_ResetForNewDesign(w);
    FontRec* taken = LibFont_TakeKept(w, "KEPT");
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(Font_GlyphOf(taken, 'B')->advance, 7) << "the newer one";
    EXPECT_EQ(LibFont_TakeKept(w, "KEPT"), nullptr) << "one a name";
    LibFont_KeepAcrossClears(w, taken);
    Efn_ResetForNewDesign(w); // set aside at the end: the workspace frees it (the leak check)
}

TEST_F(FontLoad, UnusedFontIsUnloadedButTheDefaultStays)
{
    ASSERT_EQ(Efn_LoadDefault(w), 1);
    FontRec* copy = Font_Add(w, "Simple.efn", "", 0, 0);
    ASSERT_EQ(LibFont_Load(w, copy), 1);
    LibFont_ReleaseIfUnused(w, copy);
    EXPECT_FALSE(copy->flags & kFontLoaded);
    LibFont_ReleaseIfUnused(w, LibFont_FindDefault(w));
    EXPECT_TRUE(LibFont_FindDefault(w)->flags & kFontLoaded);
}

} // namespace
