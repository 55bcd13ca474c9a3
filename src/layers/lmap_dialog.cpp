// The layer map's table form ("LMAP_DLG", Tables > Layers Mapping): each layer's mirror partner
// chosen from a list, Default for the pairs by layer type; OK refuses a map that is not one to one
// and issues "edit_lmap@" for every pair that differs from the design's.
#include <cstdio>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_scroll.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "layers/internal/lmap_form.h"
#include "layers/lmap.h"
#include "layers/lyr_services.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Runs the table form in which each layer's partner is picked, and supplies the template, row
// painting and class check that the merge form uses too. LMap_TableDialog copies the current pairs
// into a MapRun, whose address goes through the init parameter into the dialog's user data, where
// the handlers find it. Choices and Default change those rows only; pairs reach the design when OK
// passes oneToOne and issue runs the operations. A change to the rows or the scroll position must
// be followed by showRows, because the same 16 sets of controls serve whichever rows are in view.
constexpr int kMsgLayerMapPrompts = 450;

constexpr int kMsgMap = 451;
using namespace lmap_form;

std::vector<UiDlgItem> mapItems()
{
    std::vector<UiDlgItem> items;
    for (int i = 0; i < kRows; ++i) {
        // Rows are 24 apart from y 28, so the last (i = 15) starts at 388 and ends at 410, just
        // above the buttons at 420. A change to kRows has to move the buttons and the form height
        // too.
        const int32_t y = 28 + i * 24;
        items.push_back({kNumber + i, UiCtlKind::Text, "", 6, y + 2, 30, 18});
        items.push_back({kName + i, UiCtlKind::Edit, "", 40, y, 130, 22, kUiDlgReadOnly, 40});
        items.push_back({kType + i, UiCtlKind::Edit, "", 176, y, 120, 22, kUiDlgReadOnly});
        items.push_back({kTarget + i, UiCtlKind::ComboList, "", 302, y, 200, 200, kUiDlgTabStop});
    }
    items.push_back({1, UiCtlKind::Text, "Map To Layer", 302, 6, 200, 18});
    items.push_back({kScroll, UiCtlKind::ScrollBar, "", 508, 28, 16, kRows * 24, kUiDlgVertical});
    items.push_back({kDefault, UiCtlKind::Button, "Default", 6, 420, 80, 26, kUiDlgTabStop});
    // Hidden here because the table form has no handler for it; the merge form shows it on init.
    items.push_back({kByNumber, UiCtlKind::Button, "By Num", 92, 420, 80, 26, kUiDlgHidden});
    items.push_back({kOk, UiCtlKind::Button, "OK", 360, 420, 74, 26, kUiDlgTabStop});
    items.push_back({kCancel, UiCtlKind::Button, "Cancel", 440, 420, 74, 26, kUiDlgTabStop});
    return items;
}

// One row: a layer of the list and the number of its partner (its own number: no partner).
struct MapRow {
    const Layer* layer;
    int32_t target;
};

struct MapRun {
    Workspace* w;
    std::vector<MapRow> rows;
    int first = 0;
    UiScrollList bars{};
};

MapRun& runOf(UiWindow* d) { return *reinterpret_cast<MapRun*>(Ui_GetUserData(d)); }

// The inverse of choose: entry 0 is the layer itself and row i is entry i + 1. With layers
// numbered 0, 4 and 7, a target of 7 gives entry 3. A target that is not among the rows shows as
// entry 0.
int entryOf(const MapRun& r, const MapRow& row)
{
    if (row.target == row.layer->number)
        return 0;
    for (size_t i = 0; i < r.rows.size(); ++i)
        if (r.rows[i].layer->number == row.target)
            return static_cast<int>(i) + 1;
    return 0;
}

void showRows(UiWindow* d, MapRun& r)
{
    for (int i = 0; i < kRows; ++i) {
        const size_t index = static_cast<size_t>(r.first + i);
        // Positions past the last row pass no layer and entry -1, which blanks the line and clears
        // its selection.
        const MapRow* row = index < r.rows.size() ? &r.rows[index] : nullptr;
        ShowRow(d, i, row ? row->layer : nullptr, row ? entryOf(r, *row) : -1);
    }
}

// Every combo gets the full list in row order, the order that entryOf and choose count by, so
// scrolling only has to change selections. It runs once, on init; another call would append the
// entries again.
void fillTargets(UiWindow* d, const MapRun& r)
{
    for (int i = 0; i < kRows; ++i) {
        Ui_SendDlgItem(d, kTarget + i, kCbAddString, 0, reinterpret_cast<UiLParam>(Msg_GetText(kMsgMap, 3)));
        for (const MapRow& row : r.rows) {
            char label[kLayerLabelSize * 2];
            Layer_FormatLabelWithType(row.layer, label, sizeof label);
            Ui_SendDlgItem(d, kTarget + i, kCbAddString, 0, reinterpret_cast<UiLParam>(label));
        }
    }
}

// A row's choice: entry 0 the layer itself, else the layer of that entry when the NC classes agree.
void choose(UiWindow* d, MapRun& r, int rowIndex, int entry)
{
    MapRow& row = r.rows[static_cast<size_t>(rowIndex)];
    // A result of -1, for no selection, also lands here and means the layer itself.
    if (entry <= 0) {
        row.target = row.layer->number;
    } else if (static_cast<size_t>(entry) <= r.rows.size()) {
        const Layer* target = r.rows[static_cast<size_t>(entry - 1)].layer;
        if (LMap_ClassesAgree(row.layer->type, target->type))
            row.target = target->number;
        else
            Ui_WarningBox(r.w, Msg_GetText(kMsgMap, 9), Msg_GetText(kMsgMap, 8));
    }
    // Redrawn after a refusal as well: the row's target is unchanged, so the box goes back from
    // the refused entry to the stored one.
    showRows(d, r);
}

// Overwrites the target of each row whose partner type is present, even one already paired; other
// rows keep their choice. With type 0 on layer 0 and type 3 on layer 15, the two rows get targets
// 15 and 0. Two layers of type 7 both get the first layer of type 8, a clash that OK then refuses.
void defaults(MapRun& r)
{
    std::vector<const Layer*> firstOf(kLayerTypeCount, nullptr);
    for (const MapRow& row : r.rows)
        if (row.layer->type >= 0 && row.layer->type < kLayerTypeCount && !firstOf[static_cast<size_t>(row.layer->type)])
            firstOf[static_cast<size_t>(row.layer->type)] = row.layer;
    for (MapRow& row : r.rows) {
        const int32_t partner = LMap_PartnerType(row.layer->type);
        if (partner >= 0 && firstOf[static_cast<size_t>(partner)])
            row.target = firstOf[static_cast<size_t>(partner)]->number;
    }
}

// The first clash of the map: another layer maps to the same target as a layer; false when none
// (the message then names both layers and the target).
bool oneToOne(MapRun& r)
{
    for (const MapRow& a : r.rows) {
        for (const MapRow& b : r.rows) {
            if (&a == &b || a.target != b.target)
                continue;
            char text[256];
            std::snprintf(text, sizeof text, Msg_GetText(kMsgMap, 1), static_cast<int>(b.layer->number + 1),
                          static_cast<int>(a.layer->number + 1), static_cast<int>(a.target + 1));
            Ui_MessageBoxFlags(r.w, text, Msg_GetText(kMsgMap, 2), kMbOk | kMbIconExclamation);
            return false;
        }
    }
    return true;
}

int issue(MapRun& r)
{
    int ran = 0;
    for (const MapRow& row : r.rows) {
        const Layer* design = Layer_GetOrCreate(Layer_CurrentList(r.w), row.layer->number);
        // The pair is read from the design again for each row, after the operations of earlier
        // rows have run. A layer without a pair gives -1, so it gets an operation even when its
        // row maps it to itself.
        const int32_t now = design && design->paired ? design->paired->number : -1;
        if (now != row.target || now < 0) {
            Cmd_RunOp(r.w, kOpEditLmap, row.layer->number, row.target, 0, 0, 0, nullptr);
            ran = 1;
        }
    }
    return ran;
}

void scrolled(UiWindow* d, void*, int, int position, int)
{
    if (Ui_GetUserData(d)) {
        runOf(d).first = position;
        showRows(d, runOf(d));
    }
}

// Messages that arrive before init has stored the run are answered with 0, since runOf would have
// nothing to refer to.
UiResult mapProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        // Must come first: runOf and the scroll callback depend on it. The combos are then filled
        // before showRows selects entries in them.
        Ui_SetUserData(d, lParam);
        MapRun& r = runOf(d);
        Ui_SetWindowText(d, Msg_GetText(kMsgMap, 5));
        fillTargets(d, r);
        Ui_ScrollCreate(&r.bars, d, kScroll, kSbCtl, 0, kRows, static_cast<int>(r.rows.size()), nullptr, scrolled);
        showRows(d, r);
        return 1;
    }
    if (!Ui_GetUserData(d))
        return 0;
    MapRun& r = runOf(d);
    if (message == kWmVScroll)
        return Ui_ScrollOnMessage(&r.bars, d, message, wParam, reinterpret_cast<UiWindow*>(lParam));
    if (message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id >= kTarget && id < kTarget + kRows && Ui_ParamHigh(wParam) == kCbnSelChange) {
        // The control's id gives the line on the form and first adds the scroll offset: id 2632
        // with first at 5 is row 7.
        const int rowIndex = r.first + id - kTarget;
        if (static_cast<size_t>(rowIndex) < r.rows.size())
            choose(d, r, rowIndex, static_cast<int>(Ui_SendDlgItem(d, id, kCbGetCurSel, 0, 0)));
    } else if (id == kDefault) {
        defaults(r);
        showRows(d, r);
    } else if (id == kOk || id == kIdOk) {
        if (oneToOne(r))
            Ui_EndDialog(d, 100 + issue(r));
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 100);
    }
    return 1;
}

} // namespace

// Process-wide: the form's controls, built once and never changed afterwards.
const UiDlgTemplate& lmap_form::Template()
{
    static const std::vector<UiDlgItem> items = mapItems();
    // Points into the items vector, which therefore has to be static as well and be built before
    // it.
    static const UiDlgTemplate t{"LMAP_DLG", "Layers Mapping", 530, 456, kOk, items.data(),
                                 static_cast<int>(items.size())};
    return t;
}

void lmap_form::ShowRow(UiWindow* d, int i, const Layer* layer, int entry)
{
    char number[16] = "";
    if (layer)
        std::snprintf(number, sizeof number, "%d", static_cast<int>(layer->number + 1));
    Ui_SetDlgItemText(d, kNumber + i, number);
    Ui_SetDlgItemText(d, kName + i, layer ? layer->name : "");
    Ui_SetDlgItemText(d, kType + i, layer ? Layer_TypeLabel(layer) : "");
    Ui_SendDlgItem(d, kTarget + i, kCbSetCurSel, static_cast<UiWParam>(entry), 0);
    Ui_EnableDlgItem(d, kTarget + i, layer != nullptr);
}

// The check is not symmetric. A row of type 9 may go only to a layer of kLayerTypeNc, while a row
// of type 0 may go to a type 9 layer, since only kLayerTypeNc itself is refused there.
int LMap_ClassesAgree(int32_t rowType, int32_t targetType)
{
    return LMap_IsNcClass(rowType) ? targetType == kLayerTypeNc : targetType != kLayerTypeNc;
}

int LMap_TableDialog(Workspace* w)
{
    LayerList* list = Layer_CurrentList(w);
    if (!w || !list)
        return 0;
    MapRun run{w};
    for (const Layer* l = list->head; l; l = l->next)
        run.rows.push_back({l, l->paired ? l->paired->number : l->number});
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    const UiResult result = Ui_DialogBoxParam(&lmap_form::Template(), owner, mapProc, reinterpret_cast<UiLParam>(&run));
    Ui_ScrollFreeAll(&run.bars);
    return result == 101 ? 1 : 0;
}

int LMap_Command(Workspace* w)
{
    // Set before the interactive test, so the command also counts as done while a macro plays.
    if (w && w->command)
        w->command->done = 1;
    if (!w || !w->interactive)
        return 0; // a played macro replays the pairs the form issued
    LyrCmd_Services().showPrompt(w, Msg_GetText(kMsgLayerMapPrompts, 1));
    if (LMap_TableDialog(w))
        Model_Services().redrawAll(w);
    return 1;
}
