/*
 * Checks the menu calls against one small menu tree, from finding, inserting and deleting items to
 * choosing a command in a window. The fixture holds the bar and builds the tree on request, so a
 * test calls build() before it uses the bar. Choices are checked through the message record that
 * UiTest's window procedure fills, and posted commands reach that record only once pump() has run.
 */
#include "platform/ui/ui_menu.h"
#include "ui_test_support.h"

namespace {

class MenuTest : public UiTest {
protected:
    void TearDown() override
    {
        // The bar goes before the base class shuts the window system down. A test that destroys
        // the bar itself must set it to null, or this would get a stale handle.
        Ui_DestroyMenu(bar);
        UiTest::TearDown();
    }
    // File (100 New, separator, 101 Open) and Edit (Change > 310, 311 greyed).
    void build()
    {
        bar = Ui_CreateMenu();
        UiMenu* file = Ui_CreatePopupMenu();
        Ui_AppendMenu(file, kMfEnabled, 100, "&New");
        Ui_AppendMenu(file, kMfSeparator, 0, nullptr);
        Ui_AppendMenu(file, kMfEnabled, 101, "&Open...");
        UiMenu* edit = Ui_CreatePopupMenu();
        UiMenu* change = Ui_CreatePopupMenu();
        Ui_AppendMenu(change, kMfEnabled, 310, "&Refdes");
        Ui_AppendMenu(change, kMfGrayed, 311, "De&vice Name");
        // For a pop-up item the id argument carries the submenu's handle. The item then owns that
        // menu: deleting it destroys the pop-up and those nested in it.
        Ui_AppendMenu(edit, kMfPopup, reinterpret_cast<uintptr_t>(change), "C&hange");
        Ui_AppendMenu(bar, kMfPopup, reinterpret_cast<uintptr_t>(file), "&File");
        Ui_AppendMenu(bar, kMfPopup, reinterpret_cast<uintptr_t>(edit), "&Edit");
    }
    // Returns the wParam of each matching message, cut to 32 bits, where seen() returns message
    // numbers.
    std::vector<uint32_t> seenMessages(uint32_t message)
    {
        std::vector<uint32_t> out;
        for (const Seen& s : g_seen) {
            if (s.message == message)
                out.push_back(static_cast<uint32_t>(s.wParam));
        }
        return out;
    }
    UiMenu* bar = nullptr;
};

TEST_F(MenuTest, ItemsAreFoundByCommandThroughPopupsAndByPosition)
{
    build();
    EXPECT_EQ(Ui_GetMenuItemCount(bar), 2);
    // An item that opens a pop-up has no command id and gives -1, while a separator gives the 0 it
    // was added with.
    EXPECT_EQ(Ui_GetMenuItemId(bar, 0), -1);
    EXPECT_EQ(Ui_GetMenuItemId(Ui_GetSubMenu(bar, 0), 1), 0); // the separator
    EXPECT_EQ(Ui_GetMenuState(bar, 311, kMfByCommand) & kMfGrayed, kMfGrayed);
    // The result is the state before the call, so the new check mark shows only in the next query.
    EXPECT_EQ(Ui_CheckMenuItem(bar, 310, kMfChecked), kMfUnchecked);
    EXPECT_EQ(Ui_GetMenuState(bar, 310, kMfByCommand) & kMfChecked, kMfChecked);
    EXPECT_EQ(Ui_EnableMenuItem(bar, 999, kMfGrayed), kMfNotFound);
    char text[16];
    // The ampersand counts and the terminator does not: "&Edit" gives 5.
    EXPECT_EQ(Ui_GetMenuString(bar, 1, text, sizeof text, kMfByPosition), 5);
    EXPECT_STREQ(text, "&Edit");
}

// An item found by command through the pop-ups lands in the pop-up that holds that command.
TEST_F(MenuTest, InsertingBeforeACommandLandsInItsPopup)
{
    build();
    EXPECT_EQ(Ui_InsertMenu(bar, 311, kMfByCommand, 312, "&Value"), 1);
    // File becomes New, separator, separator, Open, so the new separator is at position 2 and the
    // count is 4.
    EXPECT_EQ(Ui_InsertMenu(bar, 101, kMfByCommand | kMfSeparator, 0, nullptr), 1);
    UiMenu* change = Ui_GetSubMenu(Ui_GetSubMenu(bar, 1), 0);
    EXPECT_EQ(Ui_GetMenuItemId(change, 1), 312);
    EXPECT_EQ(Ui_GetMenuItemId(change, 2), 311);
    UiMenu* file = Ui_GetSubMenu(bar, 0);
    EXPECT_EQ(Ui_GetMenuItemCount(file), 4);
    EXPECT_EQ(Ui_GetMenuState(file, 2, kMfByPosition) & kMfSeparator, kMfSeparator);
    EXPECT_EQ(Ui_InsertMenu(bar, 999, kMfByCommand, 313, "x"), 0) << "no such item";
    EXPECT_EQ(Ui_InsertMenu(file, 9, kMfByPosition, 313, "x"), 0) << "no such position";
}

TEST_F(MenuTest, DeletingAPopupItemDestroysItsPopupAndStaleHandlesFail)
{
    build();
    // Both handles are fetched first, as the bar no longer leads to them after the deletion.
    UiMenu* edit = Ui_GetSubMenu(bar, 1);
    UiMenu* change = Ui_GetSubMenu(edit, 0);
    EXPECT_EQ(Ui_DeleteMenu(bar, 1, kMfByPosition), 1);
    EXPECT_FALSE(Ui_IsMenu(edit));
    EXPECT_FALSE(Ui_IsMenu(change));
    EXPECT_EQ(Ui_AppendMenu(change, kMfEnabled, 1, "x"), 0);
    EXPECT_EQ(Ui_GetMenuState(bar, 310, kMfByCommand), kMfNotFound);
}

TEST_F(MenuTest, ChoosingAnItemOpensItsPopupsFirstAndAGreyedItemPostsNothing)
{
    build();
    UiWindow* window = top();
    ASSERT_EQ(Ui_SetMenu(window, bar), 1);
    EXPECT_EQ(Ui_InputMenuCommand(window, 310), 1);
    pump();
    UiMenu* edit = Ui_GetSubMenu(bar, 1);
    // Outer pop-up first, then the nested one. Handles are cut to 32 bits on both sides so that
    // they compare equal.
    EXPECT_EQ(seenMessages(kWmInitMenuPopup),
              (std::vector<uint32_t> {static_cast<uint32_t>(reinterpret_cast<uintptr_t>(edit)),
                                      static_cast<uint32_t>(reinterpret_cast<uintptr_t>(Ui_GetSubMenu(edit, 0)))}));
    EXPECT_EQ(seenMessages(kWmCommand), (std::vector<uint32_t> {310}));
    g_seen.clear();
    EXPECT_EQ(Ui_InputMenuCommand(window, 311), 0);
    EXPECT_EQ(Ui_InputMenuCommand(window, 555), 0);
    pump();
    EXPECT_TRUE(seenMessages(kWmCommand).empty());
}

TEST_F(MenuTest, DestroyedMenuLeavesItsWindowWithoutABar)
{
    build();
    UiWindow* window = top();
    Ui_SetMenu(window, bar);
    Ui_DestroyMenu(bar);
    EXPECT_EQ(Ui_GetMenu(window), nullptr);
    bar = nullptr;
}

// Windows come from the heap, and a new one often takes the place of one just destroyed: it
// must not find the old window's bar there (a run of the program after another in one process
// found its menus built before it had made any).
TEST_F(MenuTest, AWindowMadeWhereADestroyedOneStoodHasNoBar)
{
    build();
    UiWindow* first = top();
    ASSERT_EQ(Ui_SetMenu(first, bar), 1);
    // Whether an address is reused is up to the allocator, so several rounds make it likelier.
    for (int round = 0; round < 16; ++round) {
        UiWindow* gone = first;
        ASSERT_EQ(Ui_DestroyWindow(gone), 1);
        first = top();
        EXPECT_EQ(Ui_GetMenu(first), nullptr) << "round " << round << (first == gone ? ", same address" : "");
        ASSERT_EQ(Ui_SetMenu(first, bar), 1);
    }
    Ui_DestroyWindow(first);
}

} // namespace
