// The form dialog of DISPLAYFORM: a template laid out from the script's form, run through the
// dialog framework like every other dialog (Qt widgets on the desktop, the responder headless).
//
// Layout units: the dialog font's average character is kCharWidth x kCharHeight pixels; a dialog
// unit is a quarter of (kCharWidth + 1) across and an eighth of kCharHeight down.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_support.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"
#include "script/bas_run.h"
#include "script/internal/bas_form_layout.h"

namespace {

// Turns a script's form into a dialog template without opening a window. Bas_LayOutForm empties
// the caller's layout, then Builder settles the outer size, adds the controls of each item and
// finishes with the button row. The finished template points into the layout's own items and
// texts, so the layout must stay alive and unchanged while the dialog runs. The dialog procedure
// finds controls again by the ids given here: an item's id, the ids following it for radio buttons
// and Browse, and those from Bas_FormButtons.
constexpr int32_t kCharWidth = 7;
constexpr int32_t kCharHeight = 14;
// The dialog procedure reads edits into a buffer of kTextSize, which is this limit plus one for
// the terminator; raise both together.
constexpr int kEditLimit = 512;
constexpr int kFormMessages = 705;

// Each call rounds on its own: dluY(2) + dluY(14) is 4 + 25 = 29 pixels, while dluY(16) is 28.
// Sums that must agree, such as the button row's y and the dialog height, have to be made of the
// same calls.
int32_t dluX(double units) { return static_cast<int32_t>(std::lround(units * (kCharWidth + 1) / 4.0)); }
int32_t dluY(double units) { return static_cast<int32_t>(std::lround(units * kCharHeight / 8.0)); }

// Keeps "&" shown as itself.
std::string doubledAmpersands(const std::string& text)
{
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '&')
            out += '&';
    }
    return out;
}

// The default serves kFormFinish, the one id in kSets without a case of its own.
const char* buttonText(int id)
{
    switch (id) {
    case kFormOk:
        return Msg_GetText(kFormMessages, 4);
    case kFormCancel:
        return Msg_GetText(kFormMessages, 5);
    case kFormYes:
        return Msg_GetText(kFormMessages, 6);
    case kFormNo:
        return Msg_GetText(kFormMessages, 7);
    case kFormPrevious:
        return Msg_GetText(kFormMessages, 11);
    case kFormNext:
        return Msg_GetText(kFormMessages, 12);
    default:
        return Msg_GetText(kFormMessages, 13);
    }
}

// The lines a text needs when broken at blanks into lines of `width` characters.
int wrappedLines(const std::string& text, int width)
{
    if (width <= 0)
        return 1;
    // Greedy count: "aaa bbb ccc" at width 7 fits two words (3 + 1 + 3 = 7) and needs a second
    // line for the third. An empty text still counts as one line.
    int lines = 1;
    int column = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        int word = static_cast<int>((end == std::string::npos ? text.size() : end) - at);
        // The column > 0 test keeps a word longer than the width from opening an empty line before
        // itself.
        if (column > 0 && column + 1 + word > width) {
            ++lines;
            column = 0;
        }
        column += (column > 0 ? 1 : 0) + word;
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return lines;
}

class Builder {
public:
    Builder(const BasForm& form, BasFormLayout* layout) : form_(form), out_(*layout)
    {
        // In unit 2 the form is measured in characters: one step is 7 pixels across and 24.5 down.
        // For other units the script's numbers are pixels.
        across_ = form.unit == 2 ? kCharWidth : 1;
        down_ = form.unit == 2 ? kCharHeight * 14.0 / 8.0 : 1.0;
    }

    void build()
    {
        int ids[4];
        int count = Bas_FormButtons(form_.buttons, ids);
        int32_t rowWidth = count * dluX(50) + (count - 1) * dluX(5);
        // The button row sets a minimum width: three buttons need 3 * 100 + 2 * 10 = 320 pixels,
        // so a form 200 wide is widened to 320, plus 10 of margin on either side.
        int32_t inner = std::max(static_cast<int32_t>(form_.width * across_), rowWidth);
        out_.width = inner + 2 * dluX(5);
        int32_t formHeight = static_cast<int32_t>(std::lround(form_.height * down_));
        out_.height = dluY(5) + formHeight + dluY(2) + dluY(14) + dluY(5);
        for (const BasFormItem& item : form_.items)
            addItem(item);
        addButtons(ids, count, inner, dluY(5) + formHeight + dluY(2));
        // Built last, because it takes the address and count of the items and the default id that
        // addButtons sets; an item added afterwards could move the array away from the template.
        out_.dialog = UiDlgTemplate {"SBFormDlg", text(form_.title, false), out_.width, out_.height,
                                     out_.defaultId, out_.items.data(), static_cast<int>(out_.items.size())};
    }

private:
    const char* text(const std::string& t, bool doubled = true)
    {
        // The string is stored in the layout because the template holds only a bare pointer to it.
        out_.texts.push_back(doubled ? doubledAmpersands(t) : t);
        return out_.texts.back().c_str();
    }

    void add(int id, UiCtlKind kind, const char* t, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags,
             int limit = 0)
    {
        out_.items.push_back(UiDlgItem {id, kind, t, x, y, w, h, flags, limit});
    }

    // A label as wide as its text; the x after it.
    int32_t label(const std::string& t, int32_t x, int32_t y)
    {
        if (t.empty())
            return x;
        // Measured on the text before its ampersands are doubled, as a doubled one shows as a
        // single character.
        int32_t w = static_cast<int32_t>(t.size()) * kCharWidth;
        add(-1, UiCtlKind::Text, text(t), x, y + dluY(2), w, dluY(8), 0);
        return x + w + dluX(2);
    }

    void addItem(const BasFormItem& item)
    {
        int32_t x = dluX(5) + static_cast<int32_t>(item.x * across_);
        int32_t y = dluY(5) + static_cast<int32_t>(std::lround(item.y * down_));
        uint32_t edit = kUiDlgBorder | kUiDlgTabStop;
        switch (item.kind) {
        case kFormInput: {
            int32_t at = label(item.label, x, y);
            int32_t w = item.ref.type == kBasLong     ? dluX(45)
                        : item.ref.type == kBasDouble ? dluX(70)
                        : item.width > 0              ? item.width * kCharWidth
                                                      : dluX(100);
            add(item.id, UiCtlKind::Edit, "", at, y, w, dluY(12), edit, kEditLimit);
            break;
        }
        case kFormPrint: {
            // Room is what remains up to the right margin, so out_.width must be set before items
            // are added. At least one character is kept for an item placed beyond the edge.
            int32_t room = std::max<int32_t>(out_.width - dluX(5) - x, kCharWidth);
            int32_t w = item.width > 0 ? std::min(item.width * kCharWidth, room) : room;
            int lines = wrappedLines(item.label, std::max<int32_t>(w / kCharWidth, 1));
            add(item.id, UiCtlKind::Text, text(item.label), x, y, w, lines * dluY(8), 0);
            break;
        }
        case kFormChoice: {
            int n = static_cast<int>(item.choices.size());
            int32_t widest = static_cast<int32_t>(item.label.size());
            for (const std::string& c : item.choices)
                widest = std::max(widest, static_cast<int32_t>(c.size()));
            int32_t w = widest * kCharWidth + dluX(20);
            // With three choices the box is 3 * 18 + 25 = 79 pixels high; the radio buttons fill
            // 18 to 72 below its top.
            add(-1, UiCtlKind::Group, text(item.label), x, y, w, dluY(10) * n + dluY(14), kUiDlgGroup);
            for (int i = 0; i < n; ++i) {
                // Only the first radio button starts a group and takes a tab stop, so the choices
                // act as one set.
                uint32_t flags = i == 0 ? (kUiDlgGroup | kUiDlgTabStop) : 0;
                add(item.id + i, UiCtlKind::Radio, text(item.choices[static_cast<size_t>(i)]), x + dluX(5),
                    y + dluY(10) + i * dluY(10), w - dluX(10), dluY(10), flags);
            }
            break;
        }
        case kFormCheck:
            add(item.id, UiCtlKind::Check, text(item.label), x, y,
                static_cast<int32_t>(item.label.size()) * kCharWidth + dluX(14), dluY(10), kUiDlgTabStop);
            break;
        default: {
            int32_t at = label(item.label, x, y);
            add(item.id, UiCtlKind::Edit, "", at, y, dluX(70), dluY(12), edit, kEditLimit);
            // Browse takes the id after its edit; enterKey, tabOrder and formProc rely on that.
            add(item.id + 1, UiCtlKind::Button, Msg_GetText(kFormMessages, 10), at + dluX(72), y, dluX(50),
                dluY(12), kUiDlgTabStop);
            break;
        }
        }
    }

    // The set's buttons spread over the width with equal gaps; a lone button centred.
    void addButtons(const int* ids, int count, int32_t inner, int32_t y)
    {
        int32_t w = dluX(50);
        // The inner width is never below the row's minimum, so the gap is at least 10 pixels: 400
        // with three buttons gives (400 - 300) / 2 = 50. One button skips the division by zero.
        int32_t gap = count > 1 ? (inner - count * w) / (count - 1) : 0;
        int32_t x0 = dluX(5) + (count == 1 ? (inner - w) / 2 : 0);
        for (int i = 0; i < count; ++i)
            add(ids[i], UiCtlKind::Button, buttonText(ids[i]), x0 + i * (w + gap), y, w, dluY(14), kUiDlgTabStop);
        // The set's first button is the default, which is Previous in sets 5, 8 and 9.
        out_.defaultId = ids[0];
    }

    const BasForm& form_;
    BasFormLayout& out_;
    double across_ = 1;
    double down_ = 1;
};

} // namespace

int Bas_FormButtons(int set, int ids[4])
{
    // Each row starts with its count. A set outside 1 to 9 falls back to row 1, a lone OK, so
    // callers get at least one button and at most the four their array holds.
    static constexpr int kSets[10][5] = {
        {0},
        {1, kFormOk},
        {2, kFormOk, kFormCancel},
        {2, kFormYes, kFormNo},
        {3, kFormYes, kFormNo, kFormCancel},
        {3, kFormPrevious, kFormFinish, kFormCancel},
        {2, kFormNext, kFormCancel},
        {3, kFormNext, kFormFinish, kFormCancel},
        {3, kFormPrevious, kFormNext, kFormCancel},
        {4, kFormPrevious, kFormNext, kFormFinish, kFormCancel},
    };
    const int* row = kSets[set >= 1 && set <= 9 ? set : 1];
    for (int i = 0; i < row[0]; ++i)
        ids[i] = row[i + 1];
    return row[0];
}

// Starting from an empty layout lets a caller reuse one without keeping controls of an earlier
// form.
void Bas_LayOutForm(const BasForm& form, BasFormLayout* layout)
{
    *layout = BasFormLayout {};
    Builder(form, layout).build();
}
