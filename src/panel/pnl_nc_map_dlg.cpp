// Map Symbols to NC Layers: which NC layer takes the drill data of each placed symbol, primary
// placements choosing among the primary NC layers and secondary ones among the secondary layers;
// and whether the Create dialog offers it at all.
#include <cstdio>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "dialogs/dlg_class.h"
#include "dialogs/dlg_scroll.h"
#include "model/layer.h"
#include "model/part_def.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "panel/internal/pnl_dlg_support.h"
#include "panel/internal/pnl_sheet.h"
#include "paneldata/pnl_data.h"
#include "paneldata/pnl_symbols.h"
#include "platform/ui/ui_messages.h"

namespace {

using namespace pnldlg;

// Lets the user choose an NC layer for each placed symbol that has drills, and decides whether
// that choice is worth offering. The dialog edits private copies of the placements, shown through
// a window of five rows that scrolls over them; a row's controls are tied to a placement only by
// the scroll position. Choices are therefore read from the combos before scrolling and before
// closing, and are written to the real placements by id only after OK. The separate check counts
// symbols and layers and may assign a default secondary layer on the way.
constexpr int kRows = 5;
// A control's id is its column base plus the row, so the bases lie kRows apart. Choose depends on
// the two combo columns being adjacent: 1015 to 1019 and 1020 to 1024. More rows would need new
// bases.
enum : int { kName = 1000, kKind = 1005, kPass = 1010, kPrimary = 1015, kSecondary = 1020, kScroll = 2002,
             kOk = 1998, kCancel = 1999, kClose = 2 };
constexpr int kLabelSize = 128;

std::vector<UiDlgItem> makeItems()
{
    std::vector<UiDlgItem> items;
    for (int row = 0; row < kRows; ++row) {
        const int y = 32 + 28 * row;
        items.push_back({kName + row, UiCtlKind::Text, "", 8, y + 4, 110, 20});
        items.push_back({kKind + row, UiCtlKind::Text, "", 122, y + 4, 90, 20});
        items.push_back({kPass + row, UiCtlKind::Text, "", 216, y + 4, 80, 20});
        // Both combos of a row occupy the same spot; the secondary one starts hidden and Refresh
        // shows whichever fits the placement's rank.
        items.push_back({kPrimary + row, UiCtlKind::ComboList, "", 300, y, 150, 120, kUiDlgTabStop});
        items.push_back({kSecondary + row, UiCtlKind::ComboList, "", 300, y, 150, 120, kUiDlgTabStop | kUiDlgHidden});
    }
    items.push_back({0, UiCtlKind::Text, "Symbol", 8, 8, 110, 20});
    items.push_back({0, UiCtlKind::Text, "Kind", 122, 8, 90, 20});
    items.push_back({0, UiCtlKind::Text, "NC Pass", 216, 8, 80, 20});
    items.push_back({0, UiCtlKind::Text, "NC Layer", 300, 8, 150, 20});
    items.push_back({kScroll, UiCtlKind::ScrollBar, "", 456, 32, 16, 28 * kRows, kUiDlgVertical});
    items.push_back({kOk, UiCtlKind::Button, "OK", 294, 184, 86, 24, kUiDlgTabStop});
    items.push_back({kCancel, UiCtlKind::Button, "Cancel", 386, 184, 86, 24, kUiDlgTabStop});
    return items;
}

const std::vector<UiDlgItem>& items()
{
    // Static because the template keeps a raw pointer to the vector's data, which must neither
    // move nor go away while the template is in use.
    static const std::vector<UiDlgItem> all = makeItems();
    return all;
}

const UiDlgTemplate& dialogTemplate()
{
    static const UiDlgTemplate t {"PANEL_NC_MAP", "Map Symbols to NC Layers", 480, 216, kIdOk, items().data(),
                                  static_cast<int>(items().size())};
    return t;
}

bool isNcLayer(const Layer* layer) { return layer && layer->type == kLayerTypeNc; }

class NcMapDialog : public UiDialog {
public:
    // Copies are made so that Cancel can simply drop them. Symbols without drills are left out, so
    // a row number is not an index into the caller's list.
    NcMapDialog(Workspace* w, const PanelSymbolList& placements) : w_(w)
    {
        for (const PanelSymbolPlacement* p = placements.first; p; p = p->next)
            if (p->symbol && Sym_HasDrills(p->symbol))
                list_.Append(new PanelSymbolPlacement(*p));
        SetTemplate(w && w->window ? w->window->mainWindow : nullptr, &dialogTemplate());
    }
    // Covers a dialog whose OnDestroy never ran, for instance when it could not be opened.
    ~NcMapDialog() override { Ui_ScrollFreeAll(&scroll_); }
    const PanelSymbolList& Placements() const { return list_; }

    int OnInitDialog(UiWindow* dialog, UiWindow*, UiLParam) override
    {
        CenterOnScreen();
        // The entry that stands for no layer has to go in before the layers, because Refresh and
        // Choose treat index 0 as none.
        for (int row = 0; row < kRows; ++row) {
            ComboAdd(kPrimary + row, Text(873, 1).c_str());
            ComboAdd(kSecondary + row, Text(873, 4).c_str());
        }
        const LayerList* layers = Layer_CurrentList(w_);
        for (const Layer* l = layers ? layers->head : nullptr; l; l = l->next) {
            if (!isNcLayer(l))
                continue;
            char label[kLabelSize];
            Layer_FormatLabel(l, label, sizeof label);
            // Each NC layer is added to one of the two combo columns, in all rows, since any row
            // may show any placement after scrolling.
            for (int row = 0; row < kRows; ++row)
                ComboAdd((Layer_GetNcKind(l) ? kSecondary : kPrimary) + row, label);
        }
        Ui_ScrollCreate(&scroll_, dialog, kScroll, kSbCtl, 0, kRows, list_.count, nullptr, nullptr);
        // Comes after the scroll bar is created, as the rows are filled from its position.
        Refresh();
        return 1;
    }

    int OnCommand(UiWindow* dialog, int id, UiWindow*, uint32_t code) override
    {
        // One range test covers both combo columns because their ids are contiguous.
        if (id >= kPrimary && id < kSecondary + kRows) {
            if (code == kCbnSelChange)
                Choose(id);
            return 1;
        }
        switch (id) {
        // The rows are read once more before closing, since Choose otherwise runs only on a change
        // notification.
        case kOk: TakeRows(); Ui_EndDialog(dialog, 1); break;
        case kCancel:
        case kClose: Ui_EndDialog(dialog, 0); break;
        default: break;
        }
        return 1;
    }

    int OnVScroll(UiWindow* dialog, UiWindow* bar, int code, int position) override
    {
        // Must run before the scroll position changes: the combos still belong to the old rows,
        // and afterwards their choices would be stored in other placements.
        TakeRows();
        int changed = 0;
        Ui_ScrollApplyQuiet(&scroll_, dialog, kWmVScroll, bar, code, position, &changed);
        if (changed)
            Refresh();
        return 1;
    }

    int OnDestroy(UiWindow*) override
    {
        Ui_ScrollFreeAll(&scroll_);
        return 0;
    }

private:
    // A negative position is taken as 0, so row indexes never start below the list.
    int Top() { return Ui_ScrollGetPos(&scroll_, kScroll) > 0 ? Ui_ScrollGetPos(&scroll_, kScroll) : 0; }

    // Row i shows the placement at the scroll position + i; only the combo of its rank is shown.
    void Refresh()
    {
        for (int row = 0; row < kRows; ++row) {
            const PanelSymbolPlacement* p = list_.At(Top() + row);
            SetItemText(kName + row, p ? p->SymbolName() : "");
            SetItemText(kKind + row, p ? PnlData_SymTypeText(p->SymbolKind()) : "");
            SetItemText(kPass + row, p ? Text(873, p->ncRank ? 3 : 2).c_str() : "");
            const bool secondary = p && p->ncRank;
            // A row past the end of the list shows its primary combo, disabled and without a
            // selection.
            ShowItem(kPrimary + row, !secondary);
            EnableItem(kPrimary + row, p && !secondary);
            ShowItem(kSecondary + row, secondary);
            EnableItem(kSecondary + row, secondary);
            const int combo = (secondary ? kSecondary : kPrimary) + row;
            int entry = 0;
            if (p && p->ncLayer) {
                char label[kLabelSize];
                Layer_FormatLabel(p->ncLayer, label, sizeof label);
                const int found = ComboFindString(combo, -1, label);
                // Results of 0 and below both select the entry for no layer, so a layer whose
                // label is not in this combo shows as none.
                entry = found > 0 ? found : 0;
            }
            ComboSetSel(combo, p ? entry : -1);
        }
    }

    // Every shown row's choice, as its combo holds it (also one changed without a notification).
    void TakeRows()
    {
        for (int row = 0; row < kRows; ++row) {
            // The combo is picked by rank because the hidden one of the pair does not hold this
            // placement's choice.
            const PanelSymbolPlacement* p = list_.At(Top() + row);
            if (p)
                Choose((p->ncRank ? kSecondary : kPrimary) + row);
        }
    }

    // The row's placement takes the layer of the chosen label; entry 0 is none.
    void Choose(int id)
    {
        // Works for both columns because they are kRows apart: id 1022 gives (1022 - 1015) % 5 =
        // 2, the third row.
        const int row = (id - kPrimary) % kRows;
        PanelSymbolPlacement* p = list_.At(Top() + row);
        if (!p)
            return;
        const int entry = ComboGetSel(id);
        char label[kLabelSize] = "";
        if (entry > 0)
            ComboGetText(id, entry, label);
        // The combo holds only text, so the layer is found again by its label. The labels must
        // therefore be formatted here just as they were when the combos were filled.
        p->ncLayer = entry > 0 ? Layer_FindByLabel(Layer_CurrentList(w_), label) : nullptr;
    }

    Workspace* w_;
    PanelSymbolList list_;
    UiScrollList scroll_ {};
};

} // namespace

int PnlOps_RunNcMapDialog(Workspace* w, PanelSymbolList* placements)
{
    if (!placements)
        return 0;
    NcMapDialog dialog(w, *placements);
    // Any result other than 1 leaves the caller's placements untouched.
    if (dialog.DoModal() != 1)
        return 0;
    // Matching by id and not by position is needed because the dialog's list lacks the symbols
    // without drills.
    for (const PanelSymbolPlacement* chosen = dialog.Placements().first; chosen; chosen = chosen->next)
        if (PanelSymbolPlacement* p = placements->FindById(chosen->id))
            p->ncLayer = chosen->ncLayer;
    return 1;
}

int PnlOps_HasNcSymbols(Workspace* w, PanelSymbolList* placements)
{
    int primary = 0, secondary = 0;
    for (const PanelSymbolPlacement* p = placements ? placements->first : nullptr; p; p = p->next)
        if (p->symbol && Sym_HasDrills(p->symbol))
            ++(p->ncRank ? secondary : primary);
    if (primary + secondary == 0)
        return 0;
    int primaryLayers = 0, secondaryLayers = 0;
    Layer* firstSecondary = nullptr;
    const LayerList* layers = Layer_CurrentList(w);
    for (Layer* l = layers ? layers->head : nullptr; l; l = l->next) {
        // Only layers that already hold drill data count here, whereas the dialog itself lists
        // every NC layer.
        if (!isNcLayer(l) || !Nc_LayerHasDrillData(l))
            continue;
        if (Layer_GetNcKind(l)) {
            ++secondaryLayers;
            if (!firstSecondary)
                firstSecondary = l;
        } else {
            ++primaryLayers;
        }
    }
    // A count above 0 also proves that placements is not null. Secondary symbols that have no
    // layer yet get the first secondary one, so this query changes the placements; a layer already
    // chosen is kept.
    if (secondary > 0 && firstSecondary)
        for (PanelSymbolPlacement* p = placements->first; p; p = p->next)
            if (p->symbol && Sym_HasDrills(p->symbol) && p->ncRank && !p->ncLayer)
                p->ncLayer = firstSecondary;
    // A single primary layer alone leaves nothing to choose and gives 0, while two primary layers,
    // or one secondary layer, give 1.
    return primaryLayers > 1 || secondaryLayers > 0 ? 1 : 0;
}

const UiDlgTemplate* PnlOps_NcMapTemplate() { return &dialogTemplate(); }
