// The controls of the dialog templates: state, control messages, mouse and keyboard input.
#include <cstring>
#include <new>

#include "dialogs/internal/dlg_control.h"
#include "dialogs/internal/dlg_paint.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"

namespace dlg_ctl {

namespace {

// Covers the simple combo box as well as the two drop-down kinds, so code that treats drop-downs
// differently has to test isDropDown before this.
bool isCombo(UiCtlKind kind)
{
    return kind == UiCtlKind::Combo || kind == UiCtlKind::ComboList || kind == UiCtlKind::ComboSimple;
}

// The kinds that turn a mouse release into a click. Of these, click() changes the state of Check
// and Radio; the other two just report.
bool isButtonLike(UiCtlKind kind)
{
    return kind == UiCtlKind::Button || kind == UiCtlKind::Check || kind == UiCtlKind::Radio ||
           kind == UiCtlKind::OwnerButton;
}

// The parent gets the id in the low half of wParam, the code in the high half and the control
// itself in lParam. It is sent straight from inside the control's own handling, so callers first
// bring the state and the window text up to date and notify last.
void notify(UiWindow* control, uint32_t code)
{
    uint32_t id = static_cast<uint32_t>(Ui_GetWindowId(control));
    Ui_SendMessage(Ui_GetParent(control), kWmCommand, static_cast<UiWParam>(Ui_MakeParam(id, code)),
                   reinterpret_cast<UiLParam>(control));
}

// Only A to Z are folded, by adding 32 ('B' 66 becomes 'b' 98); other bytes must match exactly. An
// empty prefix matches any row.
bool startsWithNoCase(const std::string& row, const char* prefix)
{
    size_t n = std::strlen(prefix);
    if (row.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char a = row[i];
        char b = prefix[i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a + 32);
        if (b >= 'A' && b <= 'Z')
            b = static_cast<char>(b + 32);
        if (a != b)
            return false;
    }
    return true;
}

// The first row from after `start` (wrapping) that begins with the prefix; kLbErr when none.
int findRow(const State& s, int start, const char* prefix)
{
    if (!prefix)
        return kLbErr;
    int count = static_cast<int>(s.rows.size());
    for (int k = 1; k <= count; ++k) {
        // With 4 rows and a start of 1 the order is 2, 3, 0, 1, so the start row itself is tried
        // last and a repeated search steps through all matches. A start outside the rows, such as
        // -1, gives 0, 1, 2, 3.
        int i = (start < 0 || start >= count) ? k - 1 : (start + k) % count;
        if (startsWithNoCase(s.rows[static_cast<size_t>(i)], prefix))
            return i;
    }
    return kLbErr;
}

// Returns the index the row ended up at, or kLbErrSpace when memory runs out. A null text becomes
// an empty row.
int insertRow(State& s, int at, const char* text)
{
    try {
        // A position outside the rows means "append"; kLbAddString relies on this by passing -1.
        if (at < 0 || at > static_cast<int>(s.rows.size()))
            at = static_cast<int>(s.rows.size());
        s.rows.insert(s.rows.begin() + at, text ? text : "");
        // `selected` runs parallel to `rows`, one mark of 0 or 1 for a row, so whatever adds or
        // removes a row must do the same here.
        s.selected.insert(s.selected.begin() + at, 0);
    } catch (const std::bad_alloc&) {
        return kLbErrSpace;
    }
    // The current row keeps pointing at the same text: with row 2 current, an insertion at 2 makes
    // it 3. With no current row (-1) nothing changes, as `at` is 0 or more by now.
    if (s.current >= at)
        ++s.current;
    return at;
}

// Returns how many rows are left, not the index, or kLbErr for an index outside the rows.
int deleteRow(State& s, int at)
{
    if (at < 0 || at >= static_cast<int>(s.rows.size()))
        return kLbErr;
    s.rows.erase(s.rows.begin() + at);
    s.selected.erase(s.selected.begin() + at);
    // Deleting the current row leaves none current; deleting one before it moves the index down,
    // so with row 4 current, deleting row 1 makes it 3.
    if (s.current == at)
        s.current = -1;
    else if (s.current > at)
        --s.current;
    return static_cast<int>(s.rows.size());
}

// A combo box's field follows its selection; a list box shows its current row.
void selectRow(UiWindow* control, State& s, int index)
{
    // An index outside the rows clears the selection. No notification goes out from here: a
    // program that sets the selection by message hears nothing back, while chooseRow reports what
    // the user does.
    s.current = (index >= 0 && index < static_cast<int>(s.rows.size())) ? index : -1;
    if (isCombo(s.kind))
        Ui_SetWindowText(control, s.current >= 0 ? s.rows[static_cast<size_t>(s.current)].c_str() : "");
    else if (s.kind == UiCtlKind::List)
        scrollTo(control, s, s.top, true);
    Ui_InvalidateRect(control, nullptr, true);
}

// The message carries no buffer size, so the caller must provide rowLength + 1 bytes. The returned
// length leaves out the closing zero, which is copied too.
int copyRow(const State& s, int index, char* buffer)
{
    if (index < 0 || index >= static_cast<int>(s.rows.size()) || !buffer)
        return kLbErr;
    const std::string& row = s.rows[static_cast<size_t>(index)];
    std::memcpy(buffer, row.c_str(), row.size() + 1);
    return static_cast<int>(row.size());
}

// The length without the closing zero, for a caller that sizes its buffer before copyRow.
int rowLength(const State& s, int index)
{
    if (index < 0 || index >= static_cast<int>(s.rows.size()))
        return kLbErr;
    return static_cast<int>(s.rows[static_cast<size_t>(index)].size());
}

// Serves list boxes directly and combo boxes by way of comboAsList. The result kLbErr - 100 means
// "not one of these messages" and lets controlMessage try multiSelMessage next.
UiResult listMessage(UiWindow* control, State& s, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    // Both parameters are converted up front; which of them means anything depends on the message,
    // and `text` may be read only where lParam carries a string.
    int index = static_cast<int>(static_cast<intptr_t>(wParam));
    const char* text = reinterpret_cast<const char*>(lParam);
    switch (message) {
    case kLbAddString:
        return insertRow(s, -1, text);
    case kLbInsertString:
        return insertRow(s, index, text);
    case kLbDeleteString:
        return deleteRow(s, index);
    case kLbResetContent:
        // The rows go before selectRow runs, which then makes no row current, empties a combo's
        // field and redraws.
        s.rows.clear();
        s.selected.clear();
        s.top = 0;
        selectRow(control, s, -1);
        return 0;
    case kLbSetCurSel:
        selectRow(control, s, index);
        // Asking for -1 is a valid way to clear the selection and returns -1 as the current row.
        // Any other index outside the rows clears it too, but answers kLbErr.
        return s.current >= 0 || index == -1 ? s.current : kLbErr;
    case kLbGetCurSel:
        return s.current;
    case kLbGetText:
        return copyRow(s, index, reinterpret_cast<char*>(lParam));
    case kLbGetTextLen:
        return rowLength(s, index);
    case kLbGetCount:
        return static_cast<int>(s.rows.size());
    case kLbFindString:
        return findRow(s, index, text);
    case kLbSelectString: {
        int found = findRow(s, index, text);
        if (found >= 0)
            selectRow(control, s, found);
        return found;
    }
    default:
        return kLbErr - 100;
    }
}

// The marks used here are separate from s.current: a list can have several marked rows and still
// one current row.
UiResult multiSelMessage(State& s, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    int count = static_cast<int>(s.rows.size());
    switch (message) {
    // Here wParam is on or off and lParam the row, the reverse of kLbGetSel, which takes the row
    // in wParam. A negative row sets or clears all rows at once.
    case kLbSetSel: {
        int index = static_cast<int>(lParam);
        if (index >= count)
            return kLbErr;
        for (int i = 0; i < count; ++i) {
            if (index < 0 || i == index)
                s.selected[static_cast<size_t>(i)] = wParam ? 1 : 0;
        }
        return 0;
    }
    case kLbGetSel: {
        int index = static_cast<int>(wParam);
        return index >= 0 && index < count ? s.selected[static_cast<size_t>(index)] : kLbErr;
    }
    case kLbGetSelCount: {
        int n = 0;
        // The sum is the count because the marks hold nothing but 0 and 1.
        for (uint8_t on : s.selected)
            n += on;
        return n;
    }
    case kLbGetSelItems: {
        int* out = reinterpret_cast<int*>(lParam);
        int most = static_cast<int>(wParam);
        int n = 0;
        // wParam is the room in the caller's array. With marks 0, 1, 0, 1, 1 and room for 2, the
        // array gets 1 and 3 and the result is 2. A null array gives 0.
        for (int i = 0; i < count && out && n < most; ++i) {
            if (s.selected[static_cast<size_t>(i)])
                out[n++] = i;
        }
        return n;
    }
    default:
        return kLbErr - 100;
    }
}

// Combo messages share the list's work under their own numbers.
uint32_t comboAsList(uint32_t message)
{
    // Only the message number is translated; wParam and lParam pass through unchanged. 0 stands
    // for "no list counterpart", which controlMessage tests before calling listMessage.
    switch (message) {
    case kCbAddString:
        return kLbAddString;
    case kCbInsertString:
        return kLbInsertString;
    case kCbDeleteString:
        return kLbDeleteString;
    case kCbResetContent:
        return kLbResetContent;
    case kCbSetCurSel:
        return kLbSetCurSel;
    case kCbGetCurSel:
        return kLbGetCurSel;
    case kCbGetLbText:
        return kLbGetText;
    case kCbGetLbTextLen:
        return kLbGetTextLen;
    case kCbGetCount:
        return kLbGetCount;
    case kCbFindString:
        return kLbFindString;
    case kCbSelectString:
        return kLbSelectString;
    default:
        return 0;
    }
}

void clampScroll(State& s)
{
    // The minimum is applied last, so it wins when a range is given with its maximum below its
    // minimum.
    if (s.scrollPos > s.scrollMax)
        s.scrollPos = s.scrollMax;
    if (s.scrollPos < s.scrollMin)
        s.scrollPos = s.scrollMin;
}

UiResult scrollMessage(UiWindow* control, State& s, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    switch (message) {
    case kSbmSetPos: {
        // The sender gets the position from before the change, and a redraw only when lParam is
        // not zero.
        int32_t old = s.scrollPos;
        s.scrollPos = static_cast<int32_t>(static_cast<intptr_t>(wParam));
        clampScroll(s);
        if (lParam)
            Ui_InvalidateRect(control, nullptr, true);
        return old;
    }
    case kSbmGetPos:
        return s.scrollPos;
    case kSbmSetRange:
        s.scrollMin = static_cast<int32_t>(static_cast<intptr_t>(wParam));
        s.scrollMax = static_cast<int32_t>(lParam);
        // A narrower range can leave the old position outside it: position 80 with a new range of
        // 0 to 50 becomes 50.
        clampScroll(s);
        return 1;
    case kSbmGetRangeMax:
        return s.scrollMax;
    default:
        return kLbErr - 100;
    }
}

// A radio button clears the other radio buttons of its group (up to the next group start).
void clearRadioGroup(UiWindow* control)
{
    UiWindow* parent = Ui_GetParent(control);
    UiWindow* first = control;
    // Walks the siblings up to the clicked control, remembering the latest group start. With A
    // (group), B, C (group), D and a click on D, `first` becomes A, then C, and the walk stops at
    // D. Siblings of another window class have no State and are passed over.
    for (UiWindow* c = Ui_GetFirstChild(parent); c; c = Ui_GetNextSibling(c)) {
        State* s = stateOf(c);
        if (s && (s->flags & kUiDlgGroup))
            first = c;
        if (c == control)
            break;
    }
    for (UiWindow* c = first; c; c = Ui_GetNextSibling(c)) {
        State* s = stateOf(c);
        // The group's own first control carries the flag too, so it is exempt; the next one that
        // carries it ends the group.
        if (c != first && s && (s->flags & kUiDlgGroup))
            break;
        // Just the buttons that were on are changed, which saves redrawing the others.
        if (s && s->kind == UiCtlKind::Radio && c != control && s->check) {
            s->check = 0;
            Ui_InvalidateRect(c, nullptr, true);
        }
    }
}

// Reached both from a mouse release and from kBmClick, so a program's click acts like the user's.
// The check state changes before the notification, so a parent that asks with kBmGetCheck in its
// handler reads the new value.
void click(UiWindow* control, State& s)
{
    if (s.kind == UiCtlKind::Check) {
        // Any value other than 0 set through kBmSetCheck counts as on and goes to 0.
        s.check = s.check ? 0 : 1;
        Ui_InvalidateRect(control, nullptr, true);
    } else if (s.kind == UiCtlKind::Radio) {
        s.check = 1;
        clearRadioGroup(control);
        Ui_InvalidateRect(control, nullptr, true);
    }
    notify(control, kBnClicked);
}

// ComboList is left out because its text comes from its rows. The read-only flag matters for Edit
// alone and can change at run time through kEmSetReadOnly.
bool editable(const State& s)
{
    return (s.kind == UiCtlKind::Edit && !(s.flags & kUiDlgReadOnly)) || s.kind == UiCtlKind::Combo ||
           s.kind == UiCtlKind::ComboSimple;
}

// The selected part of a field's text is cut out and the selection emptied; the place where the
// selection was, or -1 when there was none. A start of -1 selects nothing, an end of -1 or past
// the text is the text's end.
int cutSelection(State& s, char* text, int* length)
{
    // For "abcdef" with start 1 and end 3, from is 1 and to is 3; the four bytes "def" and zero
    // move to place 1, leaving "adef", length 4, result 1.
    int from = s.selStart > *length ? *length : s.selStart;
    int to = s.selEnd < 0 || s.selEnd > *length ? *length : s.selEnd;
    // The selection is emptied even when there turns out to be nothing to cut.
    s.selStart = s.selEnd = 0;
    if (from < 0 || to <= from)
        return -1;
    // The extra byte carries the closing zero along, so the text stays ended.
    std::memmove(text + from, text + to, static_cast<size_t>(*length - to + 1));
    *length -= to - from;
    return from;
}

// A typed character replaces the selection (Ctrl+A selects the whole text), else it is added at
// the end; Backspace takes the selection away, or else the last character.
void typeChar(UiWindow* control, State& s, uint32_t character)
{
    // Takes Backspace and single-byte characters from 32 to 255; other control characters are
    // ignored without a notification.
    if (character != kVkBack && (character < 32 || character >= 256))
        return;
    char text[1024];
    int length = Ui_GetWindowText(control, text, sizeof text);
    // The cut is made in the local copy. The window's text changes at the end, and the early
    // returns below are taken only when nothing was cut.
    int at = cutSelection(s, text, &length);
    bool cut = at >= 0;
    if (character == kVkBack && !cut) {
        if (length == 0)
            return;
        text[length - 1] = '\0';
    } else if (character != kVkBack) {
        // A limit of 0 or less means no limit but the buffer, which must hold the new character
        // and the closing zero: at length 1022 one more fits, at 1023 none does.
        bool full = (s.limit > 0 && length >= s.limit) || length + 1 >= static_cast<int>(sizeof text);
        if (full && !cut)
            return;
        // When the field is still full after a cut, the cut stays but the character is dropped.
        // With limit 3 and "abcdef" where "a" is selected, typing x leaves "bcdef".
        if (!full) {
            at = cut ? at : length;
            // Opens a gap of one byte, closing zero included. When adding at the end, at equals
            // length and just the zero moves.
            std::memmove(text + at + 1, text + at, static_cast<size_t>(length - at + 1));
            text[at] = static_cast<char>(character);
        }
    }
    Ui_SetWindowText(control, text);
    Ui_InvalidateRect(control, nullptr, true);
    notify(control, s.kind == UiCtlKind::Edit ? kEnChange : kCbnEditChange);
}

// The index must name an existing row, as the mark is reached without a check. Mark and current
// row are set before the notification, since the parent reads them back in its handler.
void chooseRow(UiWindow* control, State& s, int index, uint32_t code)
{
    // Flips the mark, so choosing a marked row again unmarks it.
    if (s.flags & kUiDlgMultiSel)
        s.selected[static_cast<size_t>(index)] ^= 1;
    selectRow(control, s, index);
    notify(control, code);
}

// A click on the scroll bar pages up or down, as it lands above or below the shown rows' part of
// it; a click on a row chooses it.
void clickRow(UiWindow* control, State& s, int32_t x, int32_t y, bool dbl)
{
    UiRect c {};
    Ui_GetClientRect(control, &c);
    int32_t top = rowsTop(s);
    // Above the rows there is nothing to choose.
    if (y < top)
        return;
    int shown = shownRows(s, c.bottom);
    if (rowsOverflow(s, c.bottom) && x >= c.right - kRowScrollWidth) {
        // The thumb's top edge lies in proportion to the rows scrolled past: with top 0, bottom
        // 150, 100 rows and s.top 20 it is at 150 * 20 / 100 = 30. A click at y 10 goes back one
        // screenful, one at y 60 goes forward.
        int32_t thumb = top + (c.bottom - top) * s.top / static_cast<int32_t>(s.rows.size());
        scrollTo(control, s, s.top + (y < thumb ? -shown : shown), false);
        return;
    }
    // Whole rows below the first shown one: with s.top 5, a click in the third visible row gives 5
    // + 2 = 7. The blank space after the last row fails the next test.
    int index = s.top + (y - top) / kRowHeight;
    if (index >= static_cast<int>(s.rows.size()))
        return;
    chooseRow(control, s, index, dbl ? kLbnDblClk : kLbnSelChange);
}

// The arrow keys and their kin move a list's current row.
bool rowKey(UiWindow* control, State& s, uint32_t key)
{
    // Three outcomes: not a row key, which the caller may handle otherwise; a new row, which is
    // chosen and reported; or the same row or none, where the key is used up without a
    // notification.
    int at = rowKeyTarget(control, s, key);
    if (at == kNoRowKey)
        return false;
    if (at >= 0 && at != s.current)
        chooseRow(control, s, at, kLbnSelChange);
    return true;
}

// A click in a drop-down combo box's field opens or closes its list; a click on a row of the list
// chooses the row and closes the list (a program or a macro may click where a row would be shown
// while the list is closed).
void clickDropDown(UiWindow* control, State& s, int32_t x, int32_t y)
{
    if (y < kFieldHeight) {
        dropList(control, s, !s.dropped);
        return;
    }
    // Choosing a combo's row does not scroll it, while paging does, so comparing s.top before and
    // after tells the two apart.
    int before = s.top;
    clickRow(control, s, x, y, false);
    if (s.top == before) // not a click on the scroll bar
        dropList(control, s, false);
}

// F4 and Alt+Down open or close a drop-down combo box's list; Return and Escape close it; the
// arrow keys and their kin move its current row, open or closed.
bool dropDownKey(UiWindow* control, State& s, uint32_t key, bool alt)
{
    if (key == kVkF1 + 3 || (alt && (key == kVkDown || key == kVkUp))) {
        dropList(control, s, !s.dropped);
        return true;
    }
    // Other keys with Alt are left to the default handling.
    if (alt)
        return false;
    // With the list closed, Return and Escape are not taken here, so the dialog can still use
    // them.
    if (s.dropped && (key == kVkReturn || key == kVkEscape)) {
        dropList(control, s, false);
        return true;
    }
    return rowKey(control, s, key);
}

// Ctrl+A selects the whole text of an edit field.
bool fieldKey(UiWindow* control, State& s, uint32_t key)
{
    if (key != kVkA || !Ui_IsKeyDown(kVkControl))
        return false;
    char text[1024];
    s.selStart = 0;
    // The text is fetched just for its length, which becomes the end of the selection.
    s.selEnd = Ui_GetWindowText(control, text, sizeof text);
    Ui_InvalidateRect(control, nullptr, true);
    return true;
}

// The list closes before the parent is told of the lost focus. Kinds other than Edit and the
// combos send no focus notification.
void focusChange(UiWindow* control, State& s, bool gained)
{
    // A list left open when the focus goes elsewhere closes, as a click outside it closes it.
    if (!gained)
        dropList(control, s, false);
    if (s.kind == UiCtlKind::Edit)
        notify(control, gained ? kEnSetFocus : kEnKillFocus);
    else if (isCombo(s.kind))
        notify(control, gained ? kCbnSetFocus : kCbnKillFocus);
}

UiResult inputMessage(UiWindow* control, State& s, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    // A scroll bar's own handler is asked first; what it does not take goes through the common
    // cases.
    if (s.kind == UiCtlKind::ScrollBar && scrollBarInput(control, s, message, wParam, lParam))
        return 0;
    switch (message) {
    case kWmLButtonDown:
        // Labels, frames and pictures do not take the focus away from the control that has it.
        if (s.kind != UiCtlKind::Text && s.kind != UiCtlKind::Group && s.kind != UiCtlKind::Picture)
            Ui_SetFocus(control);
        // Drop-downs come first because isCombo is true for them too, and a click in their field
        // must open or close the list instead of choosing a row.
        if (isDropDown(s.kind))
            clickDropDown(control, s, Ui_ParamX(lParam), Ui_ParamY(lParam));
        else if (s.kind == UiCtlKind::List || isCombo(s.kind))
            clickRow(control, s, Ui_ParamX(lParam), Ui_ParamY(lParam), false);
        return 0;
    case kWmLButtonDblClk:
        if (s.kind == UiCtlKind::List)
            clickRow(control, s, Ui_ParamX(lParam), Ui_ParamY(lParam), true);
        return 0;
    case kWmKeyDown:
    case kWmSysKeyDown:
        // System key messages are how Alt combinations arrive, so the message itself tells
        // dropDownKey whether Alt is held.
        if (isDropDown(s.kind) && dropDownKey(control, s, static_cast<uint32_t>(wParam), message == kWmSysKeyDown))
            return 0;
        if (s.kind == UiCtlKind::List && rowKey(control, s, static_cast<uint32_t>(wParam)))
            return 0;
        if (editable(s) && fieldKey(control, s, static_cast<uint32_t>(wParam)))
            return 0;
        return Ui_DefWindowProc(control, message, wParam, lParam);
    case kWmMouseWheel:
        // A control that does not scroll hands the wheel to its dialog, which may scroll.
        if (s.kind != UiCtlKind::List && !s.dropped)
            return Ui_SendMessage(Ui_GetParent(control), message, wParam, lParam);
        wheelRows(control, s, wParam);
        return 0;
    case kWmLButtonUp:
        if (isButtonLike(s.kind))
            click(control, s);
        return 0;
    case kWmChar:
        if (editable(s))
            typeChar(control, s, static_cast<uint32_t>(wParam));
        return 0;
    case kWmSetFocus:
    case kWmKillFocus:
        if (message == kWmKillFocus)
            dropList(control, s, false);
        focusChange(control, s, message == kWmSetFocus);
        return 0;
    case kWmGetDlgCode:
        // An open list asks for all keys; otherwise the dialog would take Return and Escape for
        // its own buttons before dropDownKey could close the list.
        if (isDropDown(s.kind))
            return kDlgcWantArrows | (s.dropped ? kDlgcWantAllKeys : 0);
        return s.kind == UiCtlKind::List ? kDlgcWantArrows : 0;
    default:
        return Ui_DefWindowProc(control, message, wParam, lParam);
    }
}

// Plain state messages are answered first, whatever the kind. Row and scroll messages follow, each
// group checked against the control's kind, so one sent to the wrong kind ends in inputMessage.
UiResult controlMessage(UiWindow* control, State& s, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    switch (message) {
    case kBmGetCheck:
        return s.check;
    case kBmSetCheck:
        s.check = static_cast<int>(wParam);
        Ui_InvalidateRect(control, nullptr, true);
        return 0;
    case kBmClick:
        click(control, s);
        return 0;
    case kEmLimitText:
    case kCbLimitText:
        // The limit restrains later typing in typeChar; text already in the field is not
        // shortened.
        s.limit = static_cast<int>(wParam);
        return 0;
    case kEmSetSel:
    case kCbSetEditSel:
        // An edit field gets start and end in wParam and lParam, a combo gets both packed in
        // lParam. The high half is widened as a signed number, so 0xFFFF0002 gives start 2 and end
        // -1, which cutSelection reads as the text's end.
        s.selStart = static_cast<int>(message == kEmSetSel ? wParam : Ui_ParamLow(static_cast<uintptr_t>(lParam)));
        s.selEnd = static_cast<int>(message == kEmSetSel ? lParam : static_cast<int16_t>(Ui_ParamHigh(lParam)));
        return 1;
    case kEmGetSel:
        return Ui_MakeParam(static_cast<uint32_t>(s.selStart), static_cast<uint32_t>(s.selEnd));
    case kEmSetReadOnly:
        s.flags = wParam ? (s.flags | kUiDlgReadOnly) : (s.flags & ~kUiDlgReadOnly);
        return 1;
    case kCbSetDroppedWidth:
        s.droppedWidth = static_cast<int>(wParam);
        return s.droppedWidth;
    case kCbGetDroppedWidth:
        return s.droppedWidth;
    default:
        break;
    }
    if (uint32_t asList = comboAsList(message); asList && isCombo(s.kind))
        return listMessage(control, s, asList, wParam, lParam);
    // The range test relies on the list messages being numbered between these two.
    if (message >= kLbAddString && message <= kLbGetSelItems && s.kind == UiCtlKind::List) {
        UiResult r = listMessage(control, s, message, wParam, lParam);
        // A message listMessage does not know is tried as a mark message; a real kLbErr differs
        // from that answer and is returned as it is.
        return r == kLbErr - 100 ? multiSelMessage(s, message, wParam, lParam) : r;
    }
    if (message >= kSbmSetPos && message <= kSbmGetRangeMax && s.kind == UiCtlKind::ScrollBar)
        return scrollMessage(control, s, message, wParam, lParam);
    return inputMessage(control, s, message, wParam, lParam);
}

UiResult controlProc(UiWindow* control, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    // Null while the window is still being created, since makeControl attaches the State
    // afterwards; such messages get the default handling.
    State* s = stateOf(control);
    // The window owns its State, which ends here. The slot is zeroed so that a later message finds
    // no State instead of a freed one.
    if (message == kWmDestroy) {
        delete s;
        Ui_SetWindowData(control, 0, 0);
        return 0;
    }
    if (!s)
        return Ui_DefWindowProc(control, message, wParam, lParam);
    if (message == kWmPaint) {
        dlg_paint::paintControl(control, *s);
        return 0;
    }
    if (message == kWmEnable) { // greyed or back: drawn again
        Ui_InvalidateRect(control, nullptr, true);
        return 0;
    }
    return controlMessage(control, *s, message, wParam, lParam);
}

} // namespace

int ensureClass()
{
    // The double-click style is needed for kWmLButtonDblClk to arrive, on which a list's
    // kLbnDblClk depends.
    UiClass controlClass {kControlClass, controlProc, kCsDblClks, 1, 0xF0F0F0u};
    Ui_RegisterClass(&controlClass); // fails harmlessly when registered already
    return 1;
}

State* stateOf(UiWindow* control)
{
    // Siblings may belong to other classes whose slot 0 holds something else, so the class name is
    // checked before the value is taken for a State.
    if (std::strcmp(Ui_GetClassName(control), kControlClass) != 0)
        return nullptr;
    return reinterpret_cast<State*>(Ui_GetWindowData(control, 0));
}

// Returns null with nothing left allocated when either the State or the window cannot be made.
UiWindow* makeControl(UiWindow* parent, const UiDlgItem& item)
{
    State* s = new (std::nothrow) State;
    if (!s)
        return nullptr;
    s->kind = item.kind;
    s->flags = item.flags;
    s->limit = item.limit;
    bool dropDown = item.kind == UiCtlKind::Combo || item.kind == UiCtlKind::ComboList;
    // A drop-down's template height includes its open list. The window starts no taller than its
    // field, and the full height is kept in droppedHeight; a simple combo keeps its whole height.
    int32_t height = dropDown && item.height > kFieldHeight ? kFieldHeight : item.height;
    s->droppedHeight = dropDown ? item.height : 0;
    uint32_t style = kWsChild | (item.flags & kUiDlgHidden ? 0u : kWsVisible);
    // These kinds can be reached with Tab even without the flag; radio and owner-drawn buttons
    // need it in their template.
    bool tab = (item.flags & kUiDlgTabStop) || item.kind == UiCtlKind::Button || item.kind == UiCtlKind::Edit ||
               item.kind == UiCtlKind::Check || isCombo(item.kind) || item.kind == UiCtlKind::List;
    style |= tab ? kWsTabStop : 0u;
    style |= item.flags & kUiDlgDisabled ? kWsDisabled : 0u;
    style |= item.flags & kUiDlgGroup ? kWsGroup : 0u;
    const char* text = item.text;
    UiWindow* control = Ui_CreateWindow(kControlClass, text ? text : "", style, item.x, item.y, item.width,
                                        height, parent, item.id, nullptr);
    if (!control) {
        delete s;
        return nullptr;
    }
    // From here the window owns the State, and controlProc deletes it on kWmDestroy.
    Ui_SetWindowData(control, 0, reinterpret_cast<intptr_t>(s));
    return control;
}

} // namespace dlg_ctl
