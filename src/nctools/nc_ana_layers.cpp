// The analysis dialogs' layer list and its five visible rows.
#include "nctools/internal/nc_ana_layers.h"

#include <algorithm>

#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "model/cmpst.h"
#include "model/layer.h"
#include "nctools/internal/nct_dialog.h"
#include "nctools/nc_tools_services.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"

// The analysis dialogs choose their layers from a list of labels with ticks, shown through a few
// check box rows that scroll over it. The ticks live in the list entries and the rows are redrawn
// from them, so a tick survives scrolling out of view. NcAna_RunDialog builds the list and hands
// the caller's NcAnaDialog to analysisProc, which handles rows, scrolling and closing itself and
// passes other commands to the dialog's own handler. NcAna_TickedLayers then turns ticked labels
// back into layer numbers.
NcAnaLayerList NcAna_BuildLayerList(Workspace* w, bool (*accepts)(const Layer* layer))
{
    NcAnaLayerList out;
    const LayerList* list = Layer_CurrentList(w);
    for (const Layer* l = list ? list->head : nullptr; l; l = l->next) {
        if (!accepts(l))
            continue;
        char label[80];
        out.entries.push_back({Layer_FormatLabel(l, label, sizeof label), 0});
    }
    return out;
}

namespace {

// The highest index the top row may take: with five rows, 12 entries give 7, and 3 entries give 0.
int lastFirst(const NcAnaLayerList& list) { return std::max(0, static_cast<int>(list.entries.size()) - kNcAnaRows); }

} // namespace

void NcAna_ShowRows(UiWindow* dialog, const NcAnaRows& c, const NcAnaLayerList& list)
{
    Ui_SendDlgItem(dialog, c.scroll, kSbmSetPos, static_cast<UiWParam>(list.first), 1);
    for (int r = 0; r < kNcAnaRows; ++r) {
        const size_t index = static_cast<size_t>(list.first + r);
        const bool shown = index < list.entries.size();
        // Rows beyond the end are hidden, which happens when the list has fewer entries than rows.
        Ui_ShowDlgItem(dialog, c.row0 + r, shown);
        if (!shown)
            continue;
        Ui_SetDlgItemText(dialog, c.row0 + r, list.entries[index].label.c_str());
        Ui_CheckDlgButton(dialog, c.row0 + r, list.entries[index].checked);
    }
}

void NcAna_InitRows(UiWindow* dialog, const NcAnaRows& c, NcAnaLayerList& list)
{
    list.first = 0;
    const bool bar = list.entries.size() > static_cast<size_t>(kNcAnaRows);
    Ui_ShowDlgItem(dialog, c.scroll, bar);
    // The range is set before NcAna_ShowRows sends the position.
    if (bar)
        Ui_SendDlgItem(dialog, c.scroll, kSbmSetRange, 0, lastFirst(list));
    NcAna_ShowRows(dialog, c, list);
}

void NcAna_Scroll(UiWindow* dialog, const NcAnaRows& c, NcAnaLayerList& list, UiWParam wParam)
{
    int first = list.first;
    switch (static_cast<int>(Ui_ParamLow(wParam))) {
    case kSbLineUp: --first; break;
    case kSbLineDown: ++first; break;
    case kSbPageUp: first -= 6; break;
    case kSbPageDown: first += 4; break;
    case kSbThumbPosition:
    case kSbThumbTrack: first = static_cast<int>(Ui_ParamHigh(wParam)); break;
    default: break;
    }
    // Steps may overshoot and are limited here. With 12 entries and five rows, a page up from 5
    // gives -1 and becomes 0; a page down gives 9 and becomes 7.
    list.first = std::clamp(first, 0, lastFirst(list));
    NcAna_ShowRows(dialog, c, list);
}

// Copies the box's present state into the entry behind the row; without this the next redraw would
// lose the click.
void NcAna_RowClicked(UiWindow* dialog, const NcAnaRows& c, NcAnaLayerList& list, int row)
{
    const size_t index = static_cast<size_t>(list.first + row);
    if (index < list.entries.size())
        list.entries[index].checked = Ui_IsDlgButtonChecked(dialog, c.row0 + row) ? 1 : 0;
}

// Covers entries scrolled out of view too, then redraws the visible rows.
void NcAna_TickAll(UiWindow* dialog, const NcAnaRows& c, NcAnaLayerList& list, int state)
{
    for (NcAnaLayerEntry& e : list.entries)
        e.checked = state;
    NcAna_ShowRows(dialog, c, list);
}

std::vector<int32_t> NcAna_TickedLayers(const NcAnaLayerList& list)
{
    std::vector<int32_t> out;
    for (const NcAnaLayerEntry& e : list.entries) {
        int32_t number = -1;
        // The number is read back from the label text, so labels must stay in a form
        // Cmpst_ParseLabelNumber accepts; an entry it rejects is left out.
        if (e.checked && Cmpst_ParseLabelNumber(e.label.c_str(), &number) >= 0)
            out.push_back(number);
    }
    return out;
}

namespace {

UiResult analysisProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        auto& d = *reinterpret_cast<NcAnaDialog*>(lParam);
        Ui_SetUserData(dialog, reinterpret_cast<intptr_t>(&d));
        Ui_CenterWindow(dialog);
        // The dialog's own init runs before the rows are first drawn, so ticks it sets in the list
        // show at once.
        d.init(dialog, d);
        NcAna_InitRows(dialog, d.rows, d.layers);
        return 1;
    }
    auto* d = reinterpret_cast<NcAnaDialog*>(Ui_GetUserData(dialog));
    // Messages that arrive before the user data is set are left unhandled, as are scrolling and
    // commands while busy is set.
    if (!d || d->busy)
        return 0;
    if (message == kWmVScroll) {
        NcAna_Scroll(dialog, d->rows, d->layers, wParam);
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const NcAnaRows& c = d->rows;
    // The row boxes must have consecutive ids starting at row0.
    if (id >= c.row0 && id < c.row0 + kNcAnaRows) {
        NcAna_RowClicked(dialog, c, d->layers, id - c.row0);
    } else if (id == c.selectAll || id == c.clearAll) {
        NcAna_TickAll(dialog, c, d->layers, id == c.selectAll ? 1 : 0);
    } else if (id == c.cancel || id == kIdCancel) {
        // Both ways of cancelling end with the same result code.
        Ui_EndDialog(dialog, c.cancel);
    } else if (id == c.controlPanel) {
        Ui_EndDialog(dialog, c.controlPanel);
        NcTools_Services().openErrorPanel(d->w, c.kind);
    } else {
        d->command(dialog, *d, id, static_cast<uint32_t>(Ui_ParamHigh(wParam)));
    }
    return 1;
}

} // namespace

// Returns 0 without opening the dialog when there is no workspace, or after the warning when no
// layer is accepted. The dialog works on d itself, so its ticks can be read there afterwards.
int32_t NcAna_RunDialog(NcAnaDialog& d, const UiDlgTemplate* t, bool (*accepts)(const Layer* layer), int module,
                        int caption, int warning)
{
    if (!d.w)
        return 0;
    d.layers = NcAna_BuildLayerList(d.w, accepts);
    if (d.layers.entries.empty()) {
        Ui_WarningBox(d.w, nct::text(module, warning).c_str(), nct::text(module, caption).c_str());
        return 0;
    }
    return static_cast<int32_t>(Ui_DialogBoxParam(t, nullptr, analysisProc, reinterpret_cast<UiLParam>(&d)));
}
