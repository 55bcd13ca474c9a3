// The NC Compensation Table dialog (NC_COMP_TBL_DLG): the 100 compensation values of the NC Tool
// Table dialog's working copy, beside the diameter of the tool whose id is each index.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "model/units.h"
#include "ncdata/nc_data.h"
#include "nctools/internal/nct_dialog.h"
#include "nctools/internal/nct_register.h"
#include "nctools/nc_tools.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Edits a private copy of a tool table's compensation values in a window of ten scrolling rows;
// the table itself changes only on OK. NcCompTblDlg_Run fills a CompState with the values and the
// tool diameters and passes its address to the dialog, where compProc keeps it as user data.
// compShow paints the rows from the state and compCommit reads one row back. A row stands for
// index first + row, so a typed value has to be committed before first changes.
enum : int {
    kCompScroll = 1001, kCompClear = 1002, kCompDiameters = 1003, kCompOk = 1004, kCompCancel = 1005,
    kCompIndex = 1010, kCompDiameter = 1020, kCompValue = 1030,
};
constexpr int kCompRows = 10;
// The highest first index: ten rows from 91 end at 100. compShow blanks and disables a row whose
// index is not below kNcCompValues.
constexpr int kCompLastFirst = 91;

std::vector<UiDlgItem> compItems()
{
    std::vector<UiDlgItem> items = {
        {0, UiCtlKind::Text, "Compensation Index", 8, 4, 100, 20},
        {0, UiCtlKind::Text, "Tool Diameter Tool Id is Index", 112, 4, 140, 20},
        {0, UiCtlKind::Text, "Compensation Value", 256, 4, 110, 20},
        {kCompScroll, UiCtlKind::ScrollBar, "", 370, 26, 16, kCompRows * 24, kUiDlgVertical},
        {kCompClear, UiCtlKind::Button, "Clear Table", 8, 272, 120, 24, kUiDlgTabStop},
        {kCompDiameters, UiCtlKind::Button, "Set To Tool Diameter", 136, 272, 140, 24, kUiDlgTabStop},
        {kCompOk, UiCtlKind::Button, "OK", 8, 302, 80, 24, kUiDlgTabStop},
        {kCompCancel, UiCtlKind::Button, "Cancel", 96, 302, 80, 24, kUiDlgTabStop},
    };
    // Row r takes the ids base + r, so the bases, ten apart, leave room for just ten rows: an
    // eleventh index text would get 1020, the id of the first diameter.
    for (int r = 0; r < kCompRows; ++r) {
        items.push_back({kCompIndex + r, UiCtlKind::Text, "", 8, 26 + r * 24, 100, 22});
        items.push_back({kCompDiameter + r, UiCtlKind::Text, "", 112, 26 + r * 24, 140, 22});
        items.push_back({kCompValue + r, UiCtlKind::Edit, "", 256, 26 + r * 24, 110, 22, kUiDlgTabStop});
    }
    return items;
}
// Built at its first use: a start that shows no dialog makes none of its items.
const UiDlgTemplate& compTemplate()
{
    // Must stay ahead of the template, which keeps a pointer into this vector. Both are static, so
    // the pointers given out remain valid after the call.
    static const std::vector<UiDlgItem> items = compItems();
    static const UiDlgTemplate t {"NC_COMP_TBL_DLG", "NC Compensation Table", 394, 334, kCompOk,
                                  items.data(), static_cast<int>(items.size())};
    return t;
}

// Lives on the stack of NcCompTblDlg_Run for as long as the dialog runs. The rows start at index
// 1, so element 0 is never shown, yet it is copied, cleared and tested with the others.
struct CompState {
    Workspace* w;
    NcToolTable* table;
    int unit;
    int32_t values[kNcCompValues];
    // Tool sizes by tool id; 0 means that no size is known for that index, and its diameter is
    // shown blank.
    int32_t diameters[kNcCompValues];
    int first = 1;
    // While nonzero, compProc ignores messages. A commit can open a warning box and move the
    // focus, and the resulting focus messages would otherwise start a second commit of the same
    // row.
    int busy = 0;
    int askIds = 0;
};

bool anyNonzero(const int32_t* values)
{
    return std::any_of(values, values + kNcCompValues, [](int32_t v) { return v != 0; });
}


void compShow(UiWindow* dialog, CompState& s)
{
    for (int r = 0; r < kCompRows; ++r) {
        const int index = s.first + r;
        const bool shown = index < kNcCompValues;
        char text[16] = "";
        if (shown)
            std::snprintf(text, sizeof text, "%d", index);
        Ui_SetDlgItemText(dialog, kCompIndex + r, text);
        Ui_SetDlgItemText(dialog, kCompDiameter + r,
                          shown && s.diameters[index] ? nct::trimmed(s.w, s.diameters[index], s.unit).c_str() : "");
        Ui_SetDlgItemText(dialog, kCompValue + r, shown ? nct::trimmed(s.w, s.values[index], s.unit).c_str() : "");
        Ui_EnableDlgItem(dialog, kCompValue + r, shown);
    }
    Ui_SendDlgItem(dialog, kCompScroll, kSbmSetPos, static_cast<UiWParam>(s.first), 1);
}

// False when the field's text was refused (the focus stays in it).
bool compCommit(UiWindow* dialog, CompState& s, int row)
{
    // A disabled row past the end of the table has nothing to store and counts as accepted.
    const int index = s.first + row;
    if (index >= kNcCompValues)
        return true;
    int32_t value = 0;
    if (Ui_GetDlgCoord(dialog, kCompValue + row, s.unit, &value) != kUiFieldOk)
        return false;
    // A negative compensation is refused with a warning and the focus goes back to the field; the
    // stored value stays as it was.
    if (value < 0) {
        Ui_WarningBox(s.w, nct::text(762, 3).c_str(), nct::text(762, 1).c_str());
        if (UiWindow* field = Ui_GetDlgItem(dialog, kCompValue + row))
            Ui_SetFocus(field);
        return false;
    }
    s.values[index] = value;
    // Written back so that the field shows the stored value in the dialog's usual format, whatever
    // way it was typed.
    Ui_SetDlgItemText(dialog, kCompValue + row, nct::trimmed(s.w, value, s.unit).c_str());
    return true;
}

// The value field with the focus is committed before the rows move under it; a refused text keeps
// the rows where they are, so nothing typed is lost.
bool compCommitFocused(UiWindow* dialog, CompState& s)
{
    // With the focus outside the value fields there is nothing to commit, and the caller may go
    // on.
    UiWindow* focus = Ui_GetFocus();
    const int id = focus && Ui_IsChild(dialog, focus) ? Ui_GetWindowId(focus) : 0;
    if (id < kCompValue || id >= kCompValue + kCompRows)
        return true;
    s.busy = 1;
    const bool kept = compCommit(dialog, s, id - kCompValue);
    s.busy = 0;
    return kept;
}

UiResult compProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        auto* s = reinterpret_cast<CompState*>(lParam);
        Ui_SetUserData(dialog, lParam);
        Ui_CenterWindow(dialog);
        Ui_SendDlgItem(dialog, kCompScroll, kSbmSetRange, 1, kCompLastFirst);
        compShow(dialog, *s);
        return 1;
    }
    auto* s = reinterpret_cast<CompState*>(Ui_GetUserData(dialog));
    if (!s || s->busy)
        return 0;
    if (message == kWmVScroll) {
        if (!compCommitFocused(dialog, *s))
            return 1;
        s->first = nct::scrolled(wParam, s->first, 9, 1, kCompLastFirst);
        compShow(dialog, *s);
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (nct::enterKey(dialog, compTemplate(), id))
        return 1;
    // Leaving a value field stores it at once, so a button handled afterwards works with the new
    // value. The row number comes from the id: 1033 is row 3, which with first at 21 is index 24.
    if (Ui_ParamHigh(wParam) == kEnKillFocus && id >= kCompValue && id < kCompValue + kCompRows) {
        s->busy = 1;
        compCommit(dialog, *s, id - kCompValue);
        s->busy = 0;
    } else if (id == kCompClear) {
        std::fill(s->values, s->values + kNcCompValues, 0);
        compShow(dialog, *s);
    } else if (id == kCompDiameters) {
        // Only indices that have a tool are overwritten. With a tool of id 5 and none of id 6,
        // value 5 becomes that tool's size and value 6 keeps what it had.
        for (int i = 0; i < kNcCompValues; ++i)
            if (s->diameters[i])
                s->values[i] = s->diameters[i];
        compShow(dialog, *s);
    } else if (id == kCompOk || id == kIdOk) {
        std::copy(s->values, s->values + kNcCompValues, s->table->comp);
        Ui_EndDialog(dialog, anyNonzero(s->values) ? 1 : 0);
    } else if (id == kCompCancel || id == kIdCancel) {
        // The table was not touched, so the result describes its old values, not the edited copy.
        Ui_EndDialog(dialog, anyNonzero(s->table->comp) ? 1 : 0);
    }
    return 1;
}

} // namespace

// Returns 1 when the table ends up with a nonzero compensation value, else 0. This holds for OK,
// for Cancel and for the paths on which no dialog is shown; a null table gives 0.
int NcCompTblDlg_Run(Workspace* w, UiWindow* parent, NcToolTable* table, int unit)
{
    if (!table)
        return 0;
    // The empty braces zero both arrays, which diameters relies on for ids without a tool.
    CompState s {w, table, unit ? kUnitsMm : kUnitsMil, {}, {}};
    std::copy(table->comp, table->comp + kNcCompValues, s.values);
    bool outside = false;
    // Ids index the array directly, so an id below 1 or from kNcCompValues up is left out and only
    // noted for the question below. If two tools share an id, the later one in the list gives the
    // diameter.
    for (const NcTool* t = table->first; t; t = t->next) {
        if (t->id >= 1 && t->id < kNcCompValues)
            s.diameters[t->id] = t->size;
        else
            outside = true;
    }
    if (outside && Ui_AskOkCancel(w, nct::text(762, 2).c_str(), nct::text(762, 1).c_str()) != kUiOk)
        return anyNonzero(table->comp) ? 1 : 0;
    const UiResult r = Ui_DialogBoxParam(&compTemplate(), parent, compProc, reinterpret_cast<UiLParam>(&s));
    // compProc ends the dialog with 0 or 1, so a negative result can only mean that it did not
    // run; the table is then unchanged.
    if (r < 0)
        return anyNonzero(table->comp) ? 1 : 0;
    return static_cast<int>(r);
}

void NcCompTblDlg_Templates(std::vector<const UiDlgTemplate*>& out) { out.push_back(&compTemplate()); }
