// The template controls and the support functions of every dialog.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/dlg_panel.h"
#include "dialogs/dlg_template.h"
#include "dlg_fixture.h"

namespace {

// One dialog with the controls the tests below send messages to, addressed by these ids. The group
// flag on 102 and 104 starts a new radio group at each, giving {102, 103} and {104}. The last
// number of an item is its text limit: 3 characters for the edit field 106, while 0 sets none.
constexpr UiDlgItem kItems[] = {
    {100, UiCtlKind::List, "", 10, 10, 100, 80, kUiDlgMultiSel, 0},
    {101, UiCtlKind::ComboList, "", 10, 100, 100, 22, 0, 0},
    {102, UiCtlKind::Radio, "A", 120, 10, 60, 16, kUiDlgGroup, 0},
    {103, UiCtlKind::Radio, "B", 120, 30, 60, 16, 0, 0},
    {104, UiCtlKind::Radio, "C", 120, 50, 60, 16, kUiDlgGroup, 0},
    {105, UiCtlKind::Check, "Tick", 120, 70, 60, 16, 0, 0},
    {106, UiCtlKind::Edit, "", 120, 90, 100, 22, 0, 3},
    {kIdOk, UiCtlKind::Button, "OK", 120, 120, 60, 22, 0, 0},
};
// The 8 is the number of rows in kItems and has to change with the table.
const UiDlgTemplate kTemplate {"TEST_DLG", "Test", 240, 150, kIdOk, kItems, 8};

// It answers 0 to every message, so what the tests observe comes from the controls and the dialog
// code alone.
UiResult plainProc(UiWindow*, uint32_t, UiWParam, UiLParam) { return 0; }

class ControlsTest : public DialogTest {
protected:
    void SetUp() override
    {
        // The fixture's own set-up runs first, because main_ is needed as the parent of the
        // dialog.
        DialogTest::SetUp();
        dialog_ = Ui_CreateDialogFrom(&kTemplate, main_, plainProc, 0);
        ASSERT_NE(dialog_, nullptr);
    }
    UiResult send(int id, uint32_t message, UiWParam wParam = 0, UiLParam lParam = 0)
    {
        return Ui_SendDlgItem(dialog_, id, message, wParam, lParam);
    }
    static UiLParam text(const char* t) { return reinterpret_cast<UiLParam>(t); }
    UiWindow* dialog_ = nullptr;
};

TEST_F(ControlsTest, EveryTemplateControlExistsWithItsIdAndText)
{
    for (const UiDlgItem& item : kItems) {
        char shown[64] = {};
        ASSERT_NE(Ui_GetDlgItem(dialog_, item.id), nullptr) << item.id;
        Ui_GetDlgItemText(dialog_, item.id, shown, sizeof shown);
        EXPECT_STREQ(shown, item.text);
    }
    EXPECT_STREQ(Ui_DialogName(dialog_), "TEST_DLG");
}

TEST_F(ControlsTest, ListFindsByPrefixFromAfterStartAndWraps)
{
    // The rows keep the order in which they are added. A search starts at the row after the given
    // one, ignores case and wraps: from -1 it finds Alpha at 0, from 0 it finds Alpine at 2, and
    // from 2 it passes gamma and comes back to 0.
    for (const char* row : {"Alpha", "beta", "Alpine", "gamma"})
        send(100, kLbAddString, 0, text(row));
    EXPECT_EQ(send(100, kLbGetCount), 4);
    EXPECT_EQ(send(100, kLbFindString, static_cast<UiWParam>(-1), text("al")), 0);
    EXPECT_EQ(send(100, kLbFindString, 0, text("al")), 2);
    EXPECT_EQ(send(100, kLbFindString, 2, text("al")), 0);
    EXPECT_EQ(send(100, kLbFindString, 0, text("zeta")), kLbErr);
    // Deleting returns the number of rows left and moves the later rows up, so beta is now row 0.
    EXPECT_EQ(send(100, kLbDeleteString, 0), 3);
    char row[16] = {};
    // The result is the length without the terminator, so the caller's buffer needs one byte more.
    EXPECT_EQ(send(100, kLbGetText, 0, reinterpret_cast<UiLParam>(row)), 4);
    EXPECT_STREQ(row, "beta");
    EXPECT_EQ(send(100, kLbGetText, 9, reinterpret_cast<UiLParam>(row)), kLbErr);
}

TEST_F(ControlsTest, MultiSelectListCountsAndHandsOutSelectedRows)
{
    for (const char* row : {"a", "b", "c"})
        send(100, kLbAddString, 0, text(row));
    // wParam switches the selection on or off and lParam names the row. Row 2 is selected before
    // row 0, yet the rows are handed out in list order.
    send(100, kLbSetSel, 1, 2);
    send(100, kLbSetSel, 1, 0);
    int rows[3] = {};
    EXPECT_EQ(send(100, kLbGetSelCount), 2);
    // The 3 is the room in the caller's array; the result is the number of rows written.
    EXPECT_EQ(send(100, kLbGetSelItems, 3, reinterpret_cast<UiLParam>(rows)), 2);
    EXPECT_EQ(rows[0], 0);
    EXPECT_EQ(rows[1], 2);
    // Row -1 stands for all rows.
    send(100, kLbSetSel, 0, -1);
    EXPECT_EQ(send(100, kLbGetSelCount), 0);
}

TEST_F(ControlsTest, ComboFieldFollowsTheSelectionAndResetEmptiesIt)
{
    send(101, kCbAddString, 0, text("D10  Round 10"));
    send(101, kCbAddString, 0, text("D11  Square 20"));
    send(101, kCbSetCurSel, 1);
    char shown[32] = {};
    Ui_GetDlgItemText(dialog_, 101, shown, sizeof shown);
    EXPECT_STREQ(shown, "D11  Square 20");
    EXPECT_EQ(send(101, kCbSelectString, static_cast<UiWParam>(-1), text("d10")), 0);
    // Emptying the list also clears the field and the selection, so no text of a removed row stays
    // visible.
    send(101, kCbResetContent);
    Ui_GetDlgItemText(dialog_, 101, shown, sizeof shown);
    EXPECT_STREQ(shown, "");
    EXPECT_EQ(send(101, kCbGetCurSel), -1);
}

TEST_F(ControlsTest, RadioClickClearsOnlyItsOwnGroup)
{
    // 104 is ticked first, so that the clicks on 102 and 103 would show if they reached beyond
    // their own group.
    Ui_CheckDlgButton(dialog_, 104, 1);
    send(102, kBmClick);
    send(103, kBmClick);
    EXPECT_EQ(Ui_IsDlgButtonChecked(dialog_, 102), 0);
    EXPECT_EQ(Ui_IsDlgButtonChecked(dialog_, 103), 1);
    EXPECT_EQ(Ui_IsDlgButtonChecked(dialog_, 104), 1);
}

TEST_F(ControlsTest, EditKeepsItsLimitWhileTyping)
{
    Ui_SetFocus(Ui_GetDlgItem(dialog_, 106));
    // The field's limit is 3, so the fourth character is dropped rather than replacing an earlier
    // one.
    for (char c : std::string("abcd"))
        Ui_SendMessage(Ui_GetDlgItem(dialog_, 106), kWmChar, static_cast<UiWParam>(c), 0);
    char shown[16] = {};
    Ui_GetDlgItemText(dialog_, 106, shown, sizeof shown);
    EXPECT_STREQ(shown, "abc");
}

int g_calls[3];
uint32_t g_code;
// The three handlers have the three signatures a command row accepts. Their results differ, 1 for
// the first call of first, at least 11 for second and 7 for third, so the value returned by the
// dispatch tells which one ran.
int first(UiWindow*) { return ++g_calls[0]; }
int second(UiWindow*, int) { return ++g_calls[1] + 10; }
int third(UiWindow*, int, UiWindow*, uint32_t code)
{
    g_code = code;
    return 7;
}

TEST_F(ControlsTest, CommandTableRunsTheFirstMatchingRowOnly)
{
    // An empty row ends a table. Both of the first rows have id 5, and only the earlier may run.
    const UiCmdRow table[] = {Ui_CmdRow(5, first), Ui_CmdRow(5, second), Ui_CmdRow(6, third), UiCmdRow {}};
    // The end mark stands first, so the row behind it is never reached.
    const UiCmdRow empty[] = {UiCmdRow {}, Ui_CmdRow(5, first)};
    g_calls[0] = g_calls[1] = 0;
    EXPECT_EQ(Ui_DispatchDlgCommand(table, dialog_, 5, nullptr, 0), 1);
    EXPECT_EQ(g_calls[1], 0);
    EXPECT_EQ(Ui_DispatchDlgCommand(table, dialog_, 6, nullptr, kEnSetFocus), 7);
    EXPECT_EQ(g_code, kEnSetFocus);
    EXPECT_EQ(Ui_DispatchDlgCommand(table, dialog_, 9, nullptr, 0), 0);
    EXPECT_EQ(Ui_DispatchDlgCommand(empty, dialog_, 5, nullptr, 0), 0);
}

// Where a template's text is kept: in the item while it fits (a table written in the source then
// holds no address), else by its address; null stays null.
bool heldInside(const UiDlgItem& item)
{
    const char* text = item.text;
    const char* begin = reinterpret_cast<const char*>(&item);
    // The text counts as inside when its address falls within the bytes of the item itself.
    return text >= begin && text < begin + sizeof item;
}

TEST(DlgTextTest, ATextIsKeptInTheItemUpToItsLimitAndByAddressBeyond)
{
    // A text one character over the limit is only referred to, so its string has to live as long
    // as the item; static storage ensures that here.
    static const std::string atLimit(UiDlgText::kInlineMax, 'x'), overLimit(UiDlgText::kInlineMax + 1, 'y');
    const struct {
        const char* given;
        bool inside;
    } rows[] = {{"", true}, {"OK", true}, {atLimit.c_str(), true}, {overLimit.c_str(), false}};
    for (const auto& row : rows) {
        const UiDlgItem item {1, UiCtlKind::Text, row.given, 0, 0, 10, 10};
        EXPECT_STREQ(item.text, row.given);
        EXPECT_EQ(heldInside(item), row.inside) << std::strlen(row.given);
        if (!row.inside) {
            EXPECT_EQ(static_cast<const char*>(item.text), row.given);
        }
    }
    // Null stays distinct from an empty text, which the first row above keeps inside the item.
    const UiDlgItem none {1, UiCtlKind::Text, nullptr, 0, 0, 10, 10};
    EXPECT_EQ(static_cast<const char*>(none.text), nullptr);
}

TEST(DlgTextTest, AnItemsOwnTextGoesWithItsCopiesAndOutlivesTheCallersBuffer)
{
    char buffer[16] = "Apply";
    UiDlgItem item {1, UiCtlKind::Button, nullptr, 0, 0, 10, 10};
    // Assigning copies the characters, so overwriting the buffer afterwards does not change the
    // item.
    item.text = buffer;
    std::strcpy(buffer, "Gone");
    EXPECT_STREQ(item.text, "Apply");
    // A copied item has to refer to its own characters. If it took over the address of the first
    // item's text, the later assignments to that item would show through here.
    const UiDlgItem copy = item;
    EXPECT_STREQ(copy.text, "Apply");
    EXPECT_TRUE(heldInside(copy)) << "the copy shows its own text, not the first item's";
    // Without a new terminator the rest of the old text would remain and read as "OKply".
    item.text = "OK";
    EXPECT_STREQ(item.text, "OK") << "a shorter text ends where it ends";
    item.text = nullptr;
    EXPECT_EQ(static_cast<const char*>(item.text), nullptr);
    EXPECT_STREQ(copy.text, "Apply");
}

TEST(DlgTextTest, ATableWrittenInTheSourceIsAConstant)
{
    static constexpr UiDlgItem kConstant[] = {{1, UiCtlKind::Text, "Name", 0, 0, 10, 10}};
    // Reading a character at compile time proves that the text, not only the item's numbers, is
    // part of the constant.
    static_assert(static_cast<const char*>(kConstant[0].text)[3] == 'e');
    EXPECT_TRUE(heldInside(kConstant[0]));
    for (const UiDlgItem& item : kItems)
        EXPECT_TRUE(heldInside(item)) << item.id;
}

TEST(DlgIntTest, IntegerFieldRules)
{
    struct Row {
        const char* text;
        int code;
        int32_t value;
    } rows[] = {
        {" -42 ", 0, -42}, {"- 7", 0, -7}, {"+", 1, 0}, {"12a", 1, 0}, {"99999999999", 1, 0},
        {"", 13, 0},       {"   ", 0, 0}, {"2147483647", 0, 2147483647}, {"2147483648", 1, 0},
    };
    for (const Row& row : rows) {
        // The start value of 99 shows that a failed parse still writes 0. Code 0 means accepted,
        // 13 an empty text and 1 a malformed or too large number. Blanks alone are accepted as 0,
        // unlike the empty text, and 2147483647 is the last value that fits.
        int32_t value = 99;
        EXPECT_EQ(Ui_ParseDlgInt(row.text, &value), row.code) << row.text;
        EXPECT_EQ(value, row.value) << row.text;
    }
}

TEST_F(ControlsTest, RealAndCoordinateFieldsMarkBadInputAndClampCoordinates)
{
    struct Row {
        const char* text;
        int code;
        double value;
    } rows[] = {{"2.5", 0, 2.5}, {"-0.5", 1, -1}, {"abc", 13, -1}};
    for (const Row& row : rows) {
        // The count starts again for each row, so that one bad field can be checked to give
        // exactly one report.
        UiResponder_Clear();
        Ui_SetDlgItemText(dialog_, 106, row.text);
        // A rejected field leaves the caller's value alone, unlike the integer parse: after "-0.5"
        // and "abc" it is still -1.
        double value = -1;
        EXPECT_EQ(Ui_GetDlgReal(dialog_, 106, &value), row.code) << row.text;
        EXPECT_EQ(value, row.value) << row.text;
        EXPECT_EQ(UiResponder_DefaultCount(), row.code ? 1 : 0) << "the bad field is reported once";
    }
    int32_t coord = 0;
    // 99999999 is itself below 715000000, so the text is scaled first and then held to the limit.
    // Too large a coordinate is therefore accepted with code 0, not reported.
    Ui_SetDlgItemText(dialog_, 106, "99999999");
    EXPECT_EQ(Ui_GetDlgCoord(dialog_, 106, 0, &coord), 0);
    EXPECT_EQ(coord, 715000000);
    Ui_SetDlgItemText(dialog_, 106, "-1e9");
    EXPECT_EQ(Ui_GetDlgCoord(dialog_, 106, 1, &coord), 0);
    EXPECT_EQ(coord, -715000000);
    // An empty coordinate field is a valid 0.
    Ui_SetDlgItemText(dialog_, 106, "");
    EXPECT_EQ(Ui_GetDlgCoord(dialog_, 106, 0, &coord), 0);
    EXPECT_EQ(coord, 0);
    Ui_SetDlgItemText(dialog_, 106, "x1");
    EXPECT_EQ(Ui_GetDlgCoord(dialog_, 106, 0, &coord), 13);
}

TEST_F(DialogTest, BadNamesAreRejectedWithABoxExceptDuringAMacro)
{
    EXPECT_EQ(Ui_RejectBadName(&w_, "TOP_COPPER", "Name"), 0);
    EXPECT_EQ(Ui_RejectBadName(&w_, "TOP COPPER", "Name"), 1);
    EXPECT_EQ(Ui_RejectBadName(&w_, "", "Name"), 1);
    EXPECT_EQ(UiResponder_DefaultCount(), 2);
    // While a macro runs the name is still rejected, but no box appears, so the count stays at 2.
    command_.busy = 1;
    EXPECT_EQ(Ui_RejectBadName(&w_, "A B", "Name"), 1);
    EXPECT_EQ(UiResponder_DefaultCount(), 2);
}

TEST_F(DialogTest, CentringRoundsXDownToAMultipleOfEight)
{
    UiHeadless_SetScreen(1024, 768);
    UiWindow* window = Ui_CreateWindow("DialogTestMain", "", kWsPopup, 0, 0, 300, 200, nullptr, 0, nullptr);
    // Centred on 1024 by 768, a window of 300 by 200 would start at x = 362, which is lowered to
    // 360; y = 284 is kept although it is no multiple of 8.
    Ui_CenterWindow(window);
    UiRect r {};
    Ui_GetWindowRect(window, &r);
    EXPECT_EQ(r.left, 360);
    EXPECT_EQ(r.top, 284);
    EXPECT_EQ(r.right - r.left, 300);
    UiHeadless_SetScreen(1280, 1024);
}

TEST(FileFilterTest, LastCharacterSeparatesThePairs)
{
    char filter[260] = "previous";
    EXPECT_EQ(Ui_SetFileFilter(filter, sizeof filter, ""), 0);
    EXPECT_STREQ(filter, "previous");
    // The closing semicolon names the separator, and each one becomes a terminator. "Text files"
    // takes 10 characters and its end, so the pattern starts at 11; its own end is at 16 and the
    // extra one at 17 closes the list.
    ASSERT_EQ(Ui_SetFileFilter(filter, sizeof filter, "Text files;*.txt;"), 1);
    EXPECT_STREQ(filter, "Text files");
    EXPECT_STREQ(filter + 11, "*.txt");
    EXPECT_EQ(filter[17], '\0');
}

// The dark pixels of a painted control in a box of its client area.
int darkIn(UiWindow* control, int left, int top, int right, int bottom)
{
    // The control is repainted before counting, so a change made just before the call is seen.
    Ui_InvalidateRect(control, nullptr, true);
    Ui_UpdateWindow(control);
    UiPixels px {};
    // No pixels gives -1 and not 0, so that a check for an empty area cannot pass by accident.
    if (!Ui_GetPixels(control, &px))
        return -1;
    int n = 0;
    // The right and bottom limits are exclusive, and the loops stop at the edge of the painted
    // surface.
    for (int y = top; y < bottom && y < px.height; ++y)
        for (int x = left; x < right && x < px.width; ++x)
            n += (px.pixels[y * px.stride + x] & 0xFFFFFFu) < 0x404040u;
    return n;
}

// A bar: a panel as low as its one drop-down list's field, at the top of the main window.
constexpr UiDlgItem kBarItems[] = {{201, UiCtlKind::ComboList, "", 4, 2, 120, 160, 0, 0}};
// The list's item height of 160 is its height when open; closed it is 22 high and fits the bar's
// 26.
const UiDlgTemplate kBarTemplate {"BAR_DLG", "", 400, 26, 0, kBarItems, 1};

std::vector<uint32_t>& barNotes()
{
    // The list of notes outlives a test, so a test clears it before the step whose notes it
    // counts.
    static std::vector<uint32_t> notes;
    return notes;
}

UiResult barProc(UiWindow*, uint32_t message, UiWParam wParam, UiLParam)
{
    if (message == kWmCommand)
        barNotes().push_back(Ui_ParamHigh(wParam));
    return 0;
}

int32_t heightOf(UiWindow* window)
{
    UiRect r {};
    Ui_GetClientRect(window, &r);
    return r.bottom;
}

// A check box's mark is a tick on a white field (it was a black square), and a list row's tab
// moves its next column to a tab stop (it was drawn as the face's missing glyph, a box).
TEST_F(ControlsTest, ChecksShowATickAndListRowsKeepTheirColumnsAtTabStops)
{
    Ui_ShowWindow(dialog_, kSwShow);
    UiWindow* check = Ui_GetDlgItem(dialog_, 105);
    EXPECT_EQ(darkIn(check, 2, 2, 11, 11), 0) << "an empty box";
    Ui_CheckDlgButton(dialog_, 105, 1);
    // The area is 9 by 9 pixels, so a filled square would give 81 dark ones.
    const int tick = darkIn(check, 2, 2, 11, 11);
    EXPECT_GE(tick, 14) << "a tick three pixels thick";
    EXPECT_LE(tick, 40) << "no filled square";
    EXPECT_EQ(darkIn(check, 3, 3, 5, 5), 0) << "the tick leaves the top left corner";
    send(100, kLbAddString, 0, text("A\tB"));
    UiWindow* list = Ui_GetDlgItem(dialog_, 100);
    EXPECT_GT(darkIn(list, 2, 1, 12, 17), 0) << "the first column";
    EXPECT_EQ(darkIn(list, 14, 1, 36, 17), 0) << "nothing between the columns";
    EXPECT_GT(darkIn(list, 36, 1, 80, 17), 0) << "the second column at the tab stop";
}

// A question longer than its text control ran off the control's right edge and could not be
// read: a control with room for more lines breaks it at spaces, a one-line control does not.
constexpr UiDlgItem kTextItems[] = {
    {110, UiCtlKind::Text, "", 10, 10, 90, 60, 0, 0},
    {111, UiCtlKind::Text, "", 10, 80, 90, 18, 0, 0},
};
const UiDlgTemplate kTextTemplate {"TEXT_TEST_DLG", "Text", 240, 120, 0, kTextItems, 2};

TEST_F(DialogTest, ATextControlWithRoomForLinesBreaksItsTextAtSpaces)
{
    UiWindow* dialog = Ui_CreateDialogFrom(&kTextTemplate, main_, plainProc, 0);
    ASSERT_NE(dialog, nullptr);
    Ui_ShowWindow(dialog, kSwShow);
    UiWindow* tall = Ui_GetDlgItem(dialog, 110);
    UiWindow* low = Ui_GetDlgItem(dialog, 111);
    struct Row {
        // The same text goes into both controls, which are 90 wide: the tall one has 60 pixels of
        // height for several lines, the low one 18 for a single line.
        const char* text;
        int lines;    // lines with ink in the tall control
        bool topLine; // the first line has ink
    } rows[] = {
        {"Keep", 1, true},
        {"Keep the path's tool, give it the current one?", 3, true},
        {"Keep\nit", 2, true},
        {"Keep\nI", 2, true},   // the next line keeps its first letter
        {"\nKeep", 1, false},   // an empty first line
        {"Averyveryverylongwordwiderthanthecontrol it", 2, true}, // the wide word alone, cut at the edge
    };
    for (const Row& r : rows) {
        Ui_SetWindowText(tall, r.text);
        Ui_SetWindowText(low, r.text);
        // Runs of pixel rows with ink, one a line.
        int lines = 0, firstInk = -1;
        bool inked = false;
        for (int y = 0; y < 60; ++y) {
            const bool ink = darkIn(tall, 0, y, 90, y + 1) > 0;
            // A line is counted where ink begins after a blank pixel row. Ink in rows 3 to 12 and
            // 18 to 27, for example, counts as two lines.
            lines += ink && !inked;
            inked = ink;
            if (ink && firstInk < 0)
                firstInk = y;
        }
        EXPECT_EQ(lines, r.lines) << r.text;
        // Ink within the first 8 rows belongs to the first line; for "\nKeep" it has to start
        // lower.
        EXPECT_EQ(firstInk >= 0 && firstInk < 8, r.topLine) << r.text << ": first ink in row " << firstInk;
        EXPECT_GT(darkIn(low, 0, 0, 90, 18), 0) << r.text << ": the one line";
    }
    Ui_DestroyWindow(dialog);
}

// The tool bar's D-code list opened inside a bar no higher than its field, so it never showed;
// closed, it told no one, and the focus stayed in the bar (the view's hot keys were dead).
TEST_F(DialogTest, ADropDownListInALowBarOpensOverTheWindowAndTellsItsBarWhenItCloses)
{
    barNotes().clear();
    UiWindow* bar = Ui_CreatePanel(&kBarTemplate, main_, 77, barProc, 0);
    ASSERT_NE(bar, nullptr);
    UiWindow* list = Ui_GetDlgItem(bar, 201);
    for (const char* row : {"D10", "D11", "D12", "D13", "D14", "D15"})
        Ui_SendMessage(list, kCbAddString, 0, reinterpret_cast<UiLParam>(row));
    const int32_t barHeight = heightOf(bar);
    Ui_SendMessage(list, kWmKeyDown, kVkF1 + 3, 0); // F4 opens it
    EXPECT_EQ(heightOf(list), 160) << "the list shows its rows";
    // The list starts 2 below the bar's top, so its 160 need a bar of at least 162.
    EXPECT_GE(heightOf(bar), 162) << "the bar makes room for the list";
    // Opening may send notes as well, so they are dropped and only those of the closing are
    // counted.
    barNotes().clear();
    Ui_SendMessage(list, kWmKeyDown, kVkEscape, 0);
    EXPECT_EQ(heightOf(list), 22) << "closed to its field";
    EXPECT_EQ(heightOf(bar), barHeight) << "the bar is as low as before";
    EXPECT_EQ(std::count(barNotes().begin(), barNotes().end(), kCbnCloseUp), 1);
    // Near the window's bottom the bar grows only to that bottom, and the list is the shorter.
    UiRect room {};
    Ui_GetClientRect(main_, &room);
    // The bar is placed 100 above the window's bottom, less than the 162 it would need. It can
    // grow only to 100, which leaves 100 - 2 = 98 for the list.
    Ui_MoveWindow(bar, 0, room.bottom - 100, 400, barHeight, true);
    Ui_SendMessage(list, kWmKeyDown, kVkF1 + 3, 0);
    EXPECT_EQ(heightOf(bar), 100) << "down to the window's bottom";
    EXPECT_EQ(heightOf(list), 98) << "the list to the bar's bottom";
    Ui_SendMessage(list, kWmKeyDown, kVkEscape, 0);
    EXPECT_EQ(heightOf(bar), barHeight);
}

int g_initDialogs = 0;

UiResult countingBarProc(UiWindow*, uint32_t message, UiWParam, UiLParam)
{
    g_initDialogs += message == kWmInitDialog;
    return 0;
}

// A panel whose controls wait: its window at the template's size with none of them and no
// kWmInitDialog; the build adds them once asked; what is not such a panel is refused.
TEST_F(DialogTest, APanelsControlsWaitUntilTheyAreBuilt)
{
    // The template, the parent and the procedure are each required; leaving out one gives no
    // panel.
    EXPECT_EQ(Ui_CreatePanelDeferred(nullptr, main_, 78, countingBarProc), nullptr);
    EXPECT_EQ(Ui_CreatePanelDeferred(&kBarTemplate, nullptr, 78, countingBarProc), nullptr);
    EXPECT_EQ(Ui_CreatePanelDeferred(&kBarTemplate, main_, 78, nullptr), nullptr);
    g_initDialogs = 0;
    UiWindow* bar = Ui_CreatePanelDeferred(&kBarTemplate, main_, 78, countingBarProc);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Ui_GetDlgItem(bar, 201), nullptr);
    EXPECT_EQ(heightOf(bar), 26);
    // The panel hands back the very template it was created from, not a copy.
    EXPECT_EQ(Ui_DialogTemplateOf(bar), &kBarTemplate);
    // The controls are built by this separate call, whose result of 1 means done; a window that is
    // no panel, or null, gives 0.
    EXPECT_EQ(Ui_BuildPanelControls(bar), 1);
    EXPECT_NE(Ui_GetDlgItem(bar, 201), nullptr);
    EXPECT_EQ(g_initDialogs, 0) << "the caller does what its initialisation would";
    EXPECT_EQ(Ui_BuildPanelControls(main_), 0) << "not a panel";
    EXPECT_EQ(Ui_BuildPanelControls(nullptr), 0);
    Ui_DestroyWindow(bar);
}

} // namespace

#include "platform/ui/headless/ui_responder.h"

namespace {

// Two buttons ended through the shared handlers: "Cancel" (7) by the OK handler, "Stop" (8) by
// the Cancel handler, as the AOI dialogs use them.
const UiCmdRow kEndRows[] = {Ui_CmdRow(7, Ui_EndDialogOk), Ui_CmdRow(8, Ui_EndDialogCancel), UiCmdRow {}};
UiResult endingProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmCommand)
        Ui_DispatchDlgCommandMsg(kEndRows, d, wParam, lParam);
    // The result of the dispatch is not passed on; only kWmInitDialog is answered with 1.
    return message == kWmInitDialog ? 1 : 0;
}

TEST_F(DialogTest, SharedEndHandlersEndWithZeroOrOneWhateverTheLabel)
{
    static const UiDlgItem items[] = {{7, UiCtlKind::Button, "Cancel", 10, 10, 60, 22, 0, 0},
                                      {8, UiCtlKind::Button, "Stop", 80, 10, 60, 22, 0, 0}};
    const UiDlgTemplate t {"END_DLG", "End", 160, 50, 7, items, 2};
    // The handler decides the result, not the label: button 7 reads "Cancel" and gives 1, button 8
    // reads "Stop" and gives 0.
    for (const auto& [button, result] : {std::pair {7, 1}, std::pair {8, 0}}) {
        // The press is queued first, because the modal call below returns only once the dialog has
        // ended.
        UiResponder_Press(UiResponder_AnswerDialog("END_DLG"), button);
        EXPECT_EQ(Ui_DialogBoxParam(&t, main_, endingProc, 0), result) << button;
    }
    // A handler's own return value only says that the command was handled. Ui_EndDialogCancel
    // returns 1 too, although the dialog it ends yields 0.
    EXPECT_EQ(Ui_EndDialogOk(nullptr), 1) << "handled, whatever the window";
    EXPECT_EQ(Ui_EndDialogCancel(nullptr), 1);
}

} // namespace
