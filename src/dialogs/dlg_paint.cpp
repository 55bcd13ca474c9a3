// Painting of the template controls: face, frame, text, check marks, list rows, scroll thumbs;
// owner-drawn buttons and list rows are handed to the parent with kWmDrawItem.
#include "dialogs/internal/dlg_paint.h"

#include <cstring>
#include <string>

#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_text.h"

namespace dlg_paint {

namespace {

constexpr GdiColor kFace = Gdi_Rgb(0xF0, 0xF0, 0xF0);
constexpr GdiColor kField = Gdi_Rgb(0xFF, 0xFF, 0xFF);
constexpr GdiColor kFrame = Gdi_Rgb(0x70, 0x70, 0x70);
constexpr GdiColor kHighlight = Gdi_Rgb(0x33, 0x66, 0xCC);
constexpr GdiColor kGreyedText = Gdi_Rgb(0xA0, 0xA0, 0xA0);
constexpr int32_t kRow = 16;

void fill(GdiDC* dc, int32_t l, int32_t t, int32_t r, int32_t b, GdiColor color)
{
    GdiRect rect {l, t, r, b};
    GdiBrush* brush = Gdi_CreateSolidBrush(color);
    Gdi_FillRect(dc, &rect, brush);
    Gdi_DeleteBrush(brush);
}

void frame(GdiDC* dc, int32_t l, int32_t t, int32_t r, int32_t b) { Gdi_FrameRectangle(dc, kFrame, l, t, r, b); }

void text(GdiDC* dc, int32_t x, int32_t y, const char* s)
{
    Gdi_TextOut(dc, x, y, s, std::strlen(s));
}

int32_t widthOf(GdiDC* dc, const char* s, size_t length)
{
    GdiSize size {};
    Gdi_GetTextExtent(dc, s, length, &size);
    return size.cx;
}

// A text control with room for more than one line breaks its text at spaces (and at line ends)
// to the control's width, so that a question longer than the box stays readable; a word wider
// than the control stands on a line of its own. A one-line control keeps its text on one line.
void wrappedText(GdiDC* dc, const char* s, int32_t width, int32_t height)
{
    GdiTextMetrics metrics {};
    Gdi_GetTextMetrics(dc, &metrics);
    const int32_t line = metrics.height > 0 ? metrics.height : kRow;
    if (height < 2 * line) {
        text(dc, 0, 0, s);
        return;
    }
    int32_t y = 0;
    const char* at = s;
    while (*at && y < height) {
        // The longest run of whole words that fits, at least one word.
        size_t end = 0, next = 0;
        for (size_t i = 0;; ++i) {
            const char ch = at[i];
            if (ch != ' ' && ch != '\n' && ch != '\0')
                continue;
            if (end != 0 && widthOf(dc, at, i) > width)
                break;
            end = i;
            next = ch ? i + 1 : i;
            if (ch != ' ')
                break;
        }
        Gdi_TextOut(dc, 0, y, at, end);
        at += next;
        y += line;
    }
}

// A radio button's mark is round (a check box's is square): a white disc in the frame's colour,
// with a black dot when the button is on.
void radioMark(GdiDC* dc, int32_t box, bool on)
{
    GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, 1, kFrame);
    GdiBrush* field = Gdi_CreateSolidBrush(kField);
    GdiPen* oldPen = Gdi_SelectPen(dc, pen);
    GdiBrush* oldBrush = Gdi_SelectBrush(dc, field);
    Gdi_Ellipse(dc, 0, 0, box, box);
    GdiBrush* dot = Gdi_CreateSolidBrush(Gdi_Rgb(0, 0, 0));
    if (on) {
        Gdi_SelectBrush(dc, dot);
        Gdi_Ellipse(dc, 3, 3, box - 3, box - 3);
    }
    Gdi_SelectBrush(dc, oldBrush);
    Gdi_SelectPen(dc, oldPen);
    Gdi_DeleteBrush(dot);
    Gdi_DeleteBrush(field);
    Gdi_DeletePen(pen);
}

// A check box's tick: a short stroke down to the right, then a long one up, three pixels thick.
void checkMark(GdiDC* dc, int32_t box)
{
    GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, 1, Gdi_Rgb(0, 0, 0));
    GdiPen* old = Gdi_SelectPen(dc, pen);
    const int32_t left = 3, bottom = box - 4, right = box - 3, knee = left + (box - 6) / 3;
    for (int32_t row = 0; row < 3; ++row) {
        GdiPoint tick[3] = {{left, bottom - 2 - (knee - left) + row}, {knee, bottom - 2 + row}, {right, 3 + row}};
        Gdi_Polyline(dc, tick, 3);
    }
    Gdi_SelectPen(dc, old);
    Gdi_DeletePen(pen);
}

// The frame's top line runs through the middle of the caption's line; the caption stands on the
// face colour with a gap either side, so the line stops short of it.
void groupBox(GdiDC* dc, const UiRect& c, const char* label)
{
    GdiSize size {};
    Gdi_GetTextExtent(dc, label, std::strlen(label), &size);
    int32_t middle = size.cy > 0 ? size.cy / 2 : 7;
    frame(dc, 0, middle, c.right, c.bottom);
    if (label[0]) {
        fill(dc, 6, 0, 10 + size.cx, size.cy, kFace);
        text(dc, 8, 0, label);
    }
}

// The rows from the first shown one down to `bottom`; rows that do not all fit get a scroll bar
// at the right whose thumb spans the shown rows' share.
void paintRows(GdiDC* dc, const dlg_ctl::State& s, int32_t top, int32_t width, int32_t bottom)
{
    bool scrolled = dlg_ctl::rowsOverflow(s, bottom + 1);
    int32_t right = scrolled ? width - dlg_ctl::kRowScrollWidth : width - 1;
    for (size_t i = s.top > 0 ? static_cast<size_t>(s.top) : 0; i < s.rows.size(); ++i) {
        int32_t y = top + static_cast<int32_t>(i - static_cast<size_t>(s.top)) * kRow;
        if (y + kRow > bottom)
            break;
        bool on = static_cast<int>(i) == s.current || (i < s.selected.size() && s.selected[i]);
        if (on)
            fill(dc, 1, y, right, y + kRow, kHighlight);
        Gdi_SetTextColor(dc, on ? Gdi_Rgb(0xFF, 0xFF, 0xFF) : Gdi_Rgb(0, 0, 0));
        // Rows lay their columns out with tabs.
        Gdi_TabbedTextOut(dc, 3, y, s.rows[i].c_str(), s.rows[i].size());
    }
    Gdi_SetTextColor(dc, Gdi_Rgb(0, 0, 0));
    if (!scrolled)
        return;
    int32_t count = static_cast<int32_t>(s.rows.size());
    int32_t track = bottom - top;
    int32_t shown = dlg_ctl::shownRows(s, bottom + 1);
    int32_t from = top + track * s.top / count;
    int32_t to = top + track * (s.top + shown) / count;
    fill(dc, right, top, width - 1, bottom, kFace);
    frame(dc, right, top - 1, width, bottom + 1);
    fill(dc, right + 2, from + 1, width - 2, to > from + 6 ? to - 1 : from + 5, kFrame);
}

// The mark at the right of a drop-down combo box's field that says its list opens.
void dropArrow(GdiDC* dc, int32_t right)
{
    int32_t middle = right - 10;
    int32_t top = dlg_ctl::kFieldHeight / 2 - 2;
    for (int32_t row = 0; row < 4; ++row)
        fill(dc, middle - 4 + row, top + row, middle + 4 - row, top + row + 1, Gdi_Rgb(0, 0, 0));
}

// A label's '&' marks its access key and is not shown; "&&" shows one '&'.
std::string shownLabel(const char* label)
{
    std::string shown;
    for (const char* p = label; *p; ++p) {
        if (*p == '&' && *++p == '\0')
            break;
        shown += *p;
    }
    return shown;
}

// An edit field's text, the selected part on the highlight colour.
void fieldText(GdiDC* dc, const dlg_ctl::State& s, const char* label)
{
    int32_t length = static_cast<int32_t>(std::strlen(label));
    int32_t to = s.selEnd < 0 || s.selEnd > length ? length : s.selEnd;
    if (s.selStart < 0 || s.selStart >= to) {
        text(dc, 3, 2, label);
        return;
    }
    GdiSize before {}, selected {};
    Gdi_GetTextExtent(dc, label, static_cast<size_t>(s.selStart), &before);
    Gdi_GetTextExtent(dc, label + s.selStart, static_cast<size_t>(to - s.selStart), &selected);
    fill(dc, 3 + before.cx, 2, 3 + before.cx + selected.cx, 2 + selected.cy, kHighlight);
    text(dc, 3, 2, label);
    Gdi_SetTextColor(dc, Gdi_Rgb(0xFF, 0xFF, 0xFF));
    Gdi_TextOut(dc, 3 + before.cx, 2, label + s.selStart, static_cast<size_t>(to - s.selStart));
    Gdi_SetTextColor(dc, Gdi_Rgb(0, 0, 0));
}

void ownerDraw(UiWindow* control, GdiDC* dc, const UiRect& client)
{
    UiDrawItem item {Ui_GetWindowId(control), -1, 0, control, dc, client};
    Ui_SendMessage(Ui_GetParent(control), kWmDrawItem, static_cast<UiWParam>(item.controlId),
                   reinterpret_cast<UiLParam>(&item));
}

void paintKind(UiWindow* control, GdiDC* dc, const dlg_ctl::State& s, const UiRect& c, const char* label)
{
    using K = UiCtlKind;
    switch (s.kind) {
    case K::Button:
        frame(dc, 0, 0, c.right, c.bottom);
        Gdi_SetTextAlign(dc, kGdiTaCenter | kGdiTaTop);
        text(dc, c.right / 2, 3, label);
        break;
    case K::Check:
    case K::Radio: {
        int32_t box = c.bottom > 14 ? 13 : c.bottom - 1;
        if (s.kind == K::Radio) {
            radioMark(dc, box, s.check != 0);
        } else {
            fill(dc, 0, 0, box, box, kField);
            frame(dc, 0, 0, box, box);
            if (s.check)
                checkMark(dc, box);
        }
        text(dc, box + 4, 0, label);
        break;
    }
    case K::Group:
        groupBox(dc, c, label);
        break;
    case K::Edit:
    case K::Combo:
    case K::ComboList:
    case K::ComboSimple:
        fill(dc, 0, 0, c.right, s.kind == K::ComboSimple ? c.bottom : dlg_ctl::kFieldHeight, kField);
        frame(dc, 0, 0, c.right, s.kind == K::Edit ? c.bottom : dlg_ctl::kFieldHeight);
        fieldText(dc, s, label);
        if (dlg_ctl::isDropDown(s.kind))
            dropArrow(dc, c.right);
        if (s.kind == K::ComboSimple || s.dropped) {
            fill(dc, 0, dlg_ctl::kFieldHeight, c.right, c.bottom, kField);
            frame(dc, 0, dlg_ctl::kFieldHeight - 1, c.right, c.bottom);
            paintRows(dc, s, dlg_ctl::kFieldHeight, c.right, c.bottom - 1);
        }
        break;
    case K::List:
        fill(dc, 0, 0, c.right, c.bottom, kField);
        frame(dc, 0, 0, c.right, c.bottom);
        paintRows(dc, s, 1, c.right, c.bottom - 1);
        break;
    case K::ScrollBar: {
        frame(dc, 0, 0, c.right, c.bottom);
        const int32_t at = dlg_ctl::scrollThumb(s, (s.flags & kUiDlgVertical) ? c.bottom : c.right);
        if (s.flags & kUiDlgVertical)
            fill(dc, 1, at, c.right - 1, at + dlg_ctl::kScrollThumb, kFrame);
        else
            fill(dc, at, 1, at + dlg_ctl::kScrollThumb, c.bottom - 1, kFrame);
        break;
    }
    case K::OwnerButton:
        ownerDraw(control, dc, c);
        break;
    case K::Text:
        wrappedText(dc, label, c.right, c.bottom);
        break;
    case K::Picture:
        break;
    }
}

} // namespace

void paintControl(UiWindow* control, const dlg_ctl::State& s)
{
    UiPaint paint {};
    GdiDC* dc = Gdi_BeginPaint(control, &paint);
    if (!dc)
        return;
    UiRect client {};
    Ui_GetClientRect(control, &client);
    fill(dc, 0, 0, client.right, client.bottom, kFace);
    char label[256];
    Ui_GetWindowText(control, label, sizeof label);
    Gdi_SetBkMode(dc, kGdiTransparent);
    // A disabled control says so: its text is greyed, as the user expects of a button that
    // cannot act (Next on a page that has no next step).
    const GdiColor oldColor = Gdi_SetTextColor(dc, Ui_IsWindowEnabled(control) ? Gdi_Rgb(0, 0, 0) : kGreyedText);
    GdiFont* oldFont = Gdi_SelectFont(dc, Gdi_GetStockDialogFont());
    bool field = s.kind == UiCtlKind::Edit || s.kind == UiCtlKind::Combo || s.kind == UiCtlKind::ComboList ||
                 s.kind == UiCtlKind::ComboSimple;
    paintKind(control, dc, s, client, field ? label : shownLabel(label).c_str());
    Gdi_SelectFont(dc, oldFont);
    Gdi_SetTextColor(dc, oldColor);
    Gdi_EndPaint(control, &paint, dc);
}

} // namespace dlg_paint
