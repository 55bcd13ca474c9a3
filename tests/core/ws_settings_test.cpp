/*
 * Checks the workspace's settings accessors and three helpers: the list of text lines, the keyword
 * list and the directory search. The accessor tests share a workspace with default settings and
 * look at what null, out-of-range and overlong input does. The list tests compare the allocation
 * total before and after, or make a chosen allocation fail, to show that nothing leaks or is left
 * half added. The directory tests work on files in a temporary folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/core_services.h"
#include "core/mem_alloc.h"
#include "core/str_list.h"
#include "core/ws_settings.h"
#include "support/temp_dir.h"

namespace {

// Only the settings block is attached; the workspace's other pointers stay null.
class WsAccessors : public testing::Test {
protected:
    void SetUp() override
    {
        Core_InitSettingsDefaults(&settings_);
        w_.settings = &settings_;
    }
    // The service table is shared by the whole process, so a hook set in one test would otherwise
    // still answer in the next.
    void TearDown() override { Core_Services().panelNcMode = nullptr; }
    WsSettings settings_ {};
    Workspace w_ {};
};

TEST_F(WsAccessors, NullWorkspaceReadsDefaultsAndIgnoresWrites)
{
    // The writes come first, so the reads below also show that the 8 was not kept anywhere.
    Ws_SetSpacesPerTab(nullptr, 8);
    App_SetModified(nullptr);
    EXPECT_EQ(Ws_SpacesPerTab(nullptr), 5);
    EXPECT_EQ(Ws_FireNextEqual(nullptr), 1);
    EXPECT_EQ(Ws_SymbolInstName(nullptr), nullptr);
    EXPECT_EQ(App_IsModified(nullptr, 0), 0);
    EXPECT_EQ(Ws_NcOrigin(nullptr, 1).x, 0);
}

TEST_F(WsAccessors, SpacesPerTabKeepsItsRange)
{
    // A value out of range is dropped, not moved to the nearest limit: 50 leaves the default 5
    // rather than giving 49, the highest value accepted here.
    Ws_SetSpacesPerTab(&w_, 50);
    EXPECT_EQ(Ws_SpacesPerTab(&w_), 5);
    Ws_SetSpacesPerTab(&w_, 0);
    EXPECT_EQ(Ws_SpacesPerTab(&w_), 5);
    Ws_SetSpacesPerTab(&w_, 49);
    EXPECT_EQ(Ws_SpacesPerTab(&w_), 49);
}

TEST_F(WsAccessors, ModifiedFlagsPerEditor)
{
    w_.editorMode = kEditorNc;
    App_SetModified(&w_);
    App_SetModifiedOf(&w_, kEditorPart);
    // 99 is no editor and must be ignored, not used as an index into the flags.
    App_SetModifiedOf(&w_, 99);
    EXPECT_EQ(App_IsModified(&w_, kEditorNc), 1);
    EXPECT_EQ(App_IsModified(&w_, kEditorPart), 1);
    EXPECT_EQ(App_IsModified(&w_, kEditorCam), 0);
    App_ClearAllModified(&w_);
    EXPECT_EQ(App_IsModified(&w_, kEditorNc), 0);
}

TEST_F(WsAccessors, NcOriginFollowsTheCurrentSet)
{
    // The two sets get different numbers for the same kind, so each read below shows which set it
    // came from: 100 and 200 for CAM, -5 and -6 for the panel.
    Ws_SetNcOriginCam(&w_, 1, 100, 200);
    Ws_SetNcOriginPanel(&w_, 1, -5, -6);
    Ws_SetNcOriginFlagPanel(&w_, 1, 1);
    w_.editorMode = kEditorPanel;
    EXPECT_EQ(Ws_NcOrigin(&w_, 1).x, -5) << "the panel editor reads the panel set";
    EXPECT_EQ(Ws_NcOriginFlag(&w_, 1), 1);
    w_.editorMode = kEditorNc;
    EXPECT_EQ(Ws_NcOrigin(&w_, 1).y, 200);
    Core_Services().panelNcMode = [](const Workspace*) { return 1; };
    EXPECT_EQ(Ws_NcOrigin(&w_, 1).y, -6) << "the NC editor entered from the panel";
    // Writes choose their set as reads do: with the hook still answering 1, kind 2 lands in the
    // panel set and the CAM set keeps its 0.
    Ws_SetNcOrigin(&w_, 2, 7, 8);
    EXPECT_EQ(Ws_NcOriginPanel(&w_, 2).x, 7);
    EXPECT_EQ(Ws_NcOriginCam(&w_, 2).x, 0);
    Ws_SetNcOriginCam(&w_, 3, 1, 1);
    EXPECT_EQ(Ws_NcOriginCam(&w_, 3).x, 0) << "kinds beyond 2 are ignored";
}

TEST_F(WsAccessors, SymbolInstanceNameIsCutToItsField)
{
    std::string longName(200, 'n');
    Ws_SetSymbolInstName(&w_, longName.c_str());
    // One place of the field is kept for the terminating zero.
    EXPECT_EQ(std::string(Ws_SymbolInstName(&w_)), std::string(kWsSymbolInstNameSize - 1, 'n'));
}

TEST(StrLineList, AppendCutsAndClearFreesEverything)
{
    int before = Mem_DataTotal();
    StrLineList list;
    Str_ListInit(&list);
    std::string longText(400, 'x');
    ASSERT_EQ(Str_ListAppend(&list, longText.c_str()), 1);
    ASSERT_EQ(Str_ListAppend(&list, "second"), 1);
    EXPECT_EQ(list.count, 2);
    // Passing the list itself as the previous item asks for the first line; passing a line gives
    // the one after it, and null after the last.
    StrLine* first = Str_ListNext(&list, &list);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(first->text), std::string(340, 'x'));
    EXPECT_STREQ(Str_ListNext(&list, first)->text, "second");
    EXPECT_EQ(Str_ListNext(&list, Str_ListNext(&list, first)), nullptr);
    EXPECT_EQ(Str_ListNext(nullptr, first), nullptr);
    Str_ListClear(&list);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(Mem_DataTotal(), before);
}

TEST(StrLineList, FailedAllocationLeavesListAsItWas)
{
    StrLineList list;
    Str_ListInit(&list);
    // The argument counts allocations up to the one that fails: 1 fails the very next, so the
    // append gets no memory at all.
    Mem_FailAllocationAfter(1);
    EXPECT_EQ(Str_ListAppend(&list, "x"), 0);
    EXPECT_EQ(list.count, 0);
}

// Returns its id, so that calling it through a found entry shows that handler and id were stored
// together.
int handlerA(void*, int id) { return id; }

TEST(KeywordList, FindIsExactAndClearFrees)
{
    int before = Mem_DataTotal();
    KeywordList list {};
    ASSERT_EQ(Kw_Add(&list, "MODE", 1005, handlerA), 1);
    ASSERT_EQ(Kw_Add(&list, "UNIT", 1006, handlerA), 1);
    EXPECT_EQ(Kw_Find("mode", &list), nullptr);
    KeywordHandler* unit = Kw_Find("UNIT", &list);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->handler(nullptr, unit->id), 1006);
    // Here the first allocation succeeds and the second fails. Kw_Add has to give the first one
    // back, or the total at the end would be too high.
    Mem_FailAllocationAfter(2);
    EXPECT_EQ(Kw_Add(&list, "ZERO", 1007, handlerA), 0) << "the keyword copy could not be had";
    EXPECT_EQ(list.count, 2);
    Kw_Clear(&list);
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(Mem_DataTotal(), before);
}

TEST(DirListing, NoMatchEndsTheSearch)
{
    TempDir dir;
    ASSERT_TRUE(Os_WriteFileAtomic(dir.file("Top.GBR").c_str(), "x", 1));
    char name[kPathMax];
    DirSearch search;
    EXPECT_NE(Dir_FindFirst(&search, (dir.path() + "/*.drl").c_str(), name), 0);
    // A search that found nothing can still be asked for the next name and answers non-zero again;
    // zero means a name was found.
    EXPECT_NE(Dir_FindNext(&search, name), 0);
    // The pattern matches whatever the case, and the name comes back spelled as on disk.
    ASSERT_EQ(Dir_FindFirst(&search, (dir.path() + "/*.gbr").c_str(), name), 0);
    EXPECT_STREQ(name, "Top.GBR");
    EXPECT_NE(Dir_FindNext(&search, name), 0);
    EXPECT_EQ(Dir_FindClose(&search), 1);
    // Closing twice is harmless: the second call finds nothing open and answers -1.
    EXPECT_EQ(Dir_FindClose(&search), -1);
}

// A listing started while another is being walked (a folder scan inside a folder scan) leaves the
// outer one where it was: one shared listing was closed by the inner start.
TEST(DirListing, NestedListingLeavesTheOuterOneInPlace)
{
    TempDir dir;
    for (const char* name : {"a.gbr", "b.gbr", "c.drl"})
        ASSERT_TRUE(Os_WriteFileAtomic(dir.file(name).c_str(), "x", 1));
    char name[kPathMax];
    DirSearch outer, inner;
    ASSERT_EQ(Dir_FindFirst(&outer, (dir.path() + "/*.gbr").c_str(), name), 0);
    // The test relies on a.gbr being listed before b.gbr.
    EXPECT_STREQ(name, "a.gbr");
    ASSERT_EQ(Dir_FindFirst(&inner, (dir.path() + "/*.drl").c_str(), name), 0);
    EXPECT_STREQ(name, "c.drl");
    EXPECT_EQ(Dir_FindClose(&inner), 1);
    ASSERT_EQ(Dir_FindNext(&outer, name), 0);
    EXPECT_STREQ(name, "b.gbr");
    EXPECT_EQ(Dir_FindClose(&outer), 1);
}

} // namespace
