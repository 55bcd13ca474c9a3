// The Remove Layers, Copy To Layers and Scale Layer Data dialogs and commands 325 and 327.
//
// Row dialogs  Remove Layers and Copy To Layers show 16 rows of the current layer list at a time
//              (number 5000 + i, name 2601 + i, type 2700 + i, Remove Layers' disabled Data box
//              4500 + i, the row's check box 2630 + i) over scroll bar 2002, with the all-rows
//              button 2651, OK 1998 and Cancel 1999.
#include "layers/lyr_dialogs.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_scroll.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "layers/lyr_remove.h"
#include "layers/lyr_scale.h"
#include "edit/select/edit_options.h"
#include "edit/select/edit_sel_state.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "ncdata/nc_data.h"
#include "platform/os/svc_table.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

// Shows the current layer list in a scrolling dialog where rows are ticked, then removes the
// ticked layers or passes them on as copy targets. runRows copies the list into a RowsRun, the
// dialog procedure changes only the flags and the scroll position in that copy, and after OK the
// ticked rows become numbered operations sent through Cmd_RunOp. Removal first asks its general
// questions, then finds each layer again by number and may ask about it separately before its
// operation runs.
constexpr int kMsgDialogs = 340;
constexpr int kRows = 16;
constexpr int kNumber = 5000;
constexpr int kName = 2601;
constexpr int kType = 2700;
constexpr int kData = 4500;
constexpr int kBox = 2630;
constexpr int kScroll = 2002;
constexpr int kAllButton = 2651;
constexpr int kOk = 1998;
constexpr int kCancel = 1999;

// A copy of what the dialog shows of one layer. It holds the number and not a pointer, so
// removeMarked can notice that a layer no longer exists.
struct Row {
    int32_t number;
    std::string name;
    std::string type;
    int hasData;
    int flag;
};

struct RowsRun {
    Workspace* w;
    bool removing; // Remove Layers: three-way button, Data boxes
    std::vector<Row> rows;
    // The index of the row shown on the first line; line i shows row top + i.
    int top = 0;
    // What the next click on the all-rows button will do, not what the last one did; the button's
    // label follows it.
    int state = 0;
    UiScrollList scroll{};
};

// Control ids are a base plus the line, so the number of lines is limited by the gaps between the
// bases: with 22 lines the last check box would get 2630 + 21 = 2651, the id of the all-rows
// button.
std::vector<UiDlgItem> rowItems(bool removing)
{
    std::vector<UiDlgItem> items;
    for (int i = 0; i < kRows; ++i) {
        const int32_t y = 10 + i * 20;
        items.push_back({kNumber + i, UiCtlKind::Text, "", 10, y, 30, 18});
        items.push_back({kName + i, UiCtlKind::Text, "", 44, y, 120, 18});
        items.push_back({kType + i, UiCtlKind::Text, "", 168, y, 110, 18});
        if (removing)
            items.push_back({kData + i, UiCtlKind::Check, "Data", 282, y, 60, 18});
        items.push_back({kBox + i, UiCtlKind::Check, removing ? "Remove" : "Copy To", 346, y, 80, 18, kUiDlgTabStop});
    }
    items.push_back({kScroll, UiCtlKind::ScrollBar, "", 430, 10, 16, kRows * 20});
    items.push_back({kAllButton, UiCtlKind::Button, "", 10, 340, 120, 26, kUiDlgTabStop});
    items.push_back({kOk, UiCtlKind::Button, "OK", 200, 340, 80, 26, kUiDlgTabStop});
    items.push_back({kCancel, UiCtlKind::Button, "Cancel", 300, 340, 80, 26, kUiDlgTabStop});
    return items;
}

// Process-wide: the row dialogs' control tables, built once and never changed afterwards.
const std::vector<UiDlgItem>& removeItems()
{
    static const std::vector<UiDlgItem> items = rowItems(true);
    return items;
}
const std::vector<UiDlgItem>& copyItems()
{
    static const std::vector<UiDlgItem> items = rowItems(false);
    return items;
}

const UiDlgTemplate& removeTemplate()
{
    // The template keeps a bare pointer into the item vector, which is why that vector is static
    // too and must not grow or move.
    static const UiDlgTemplate t{"LAYERREMOVE_DLG", "Remove Layers", 460, 376, kOk, removeItems().data(),
                                 static_cast<int>(removeItems().size())};
    return t;
}
const UiDlgTemplate& copyTemplate()
{
    static const UiDlgTemplate t{"LAYERCOPYTO_DLG", "Copy To Layers", 460, 376, kOk, copyItems().data(),
                                 static_cast<int>(copyItems().size())};
    return t;
}

RowsRun& rowsOf(UiWindow* d) { return *reinterpret_cast<RowsRun*>(Ui_GetUserData(d)); }

void showRows(UiWindow* d)
{
    RowsRun& run = rowsOf(d);
    for (int i = 0; i < kRows; ++i) {
        const int index = run.top + i;
        const bool live = index < static_cast<int>(run.rows.size());
        const Row* r = live ? &run.rows[static_cast<size_t>(index)] : nullptr;
        Ui_SetDlgItemText(d, kNumber + i, r ? std::to_string(r->number + 1).c_str() : "");
        Ui_SetDlgItemText(d, kName + i, r ? r->name.c_str() : "");
        Ui_SetDlgItemText(d, kType + i, r ? r->type.c_str() : "");
        if (run.removing) {
            Ui_CheckDlgButton(d, kData + i, r ? r->hasData : 0);
            Ui_EnableDlgItem(d, kData + i, false);
        }
        Ui_CheckDlgButton(d, kBox + i, r ? r->flag : 0);
        Ui_EnableDlgItem(d, kBox + i, live);
    }
    // Remove Layers uses texts 3, 4 and 5 for its three states, Copy To Layers 13 and then 12.
    const int label = run.removing ? 3 + run.state : (run.state == 0 ? 13 : 12);
    Ui_SetDlgItemText(d, kAllButton, Msg_GetText(kMsgDialogs, label));
}

void scrolled(UiWindow* d, void*, int, int position, int)
{
    // The scroll list may report a position before the dialog has its run, and then there is
    // nothing to show.
    if (!Ui_GetUserData(d))
        return;
    rowsOf(d).top = position;
    showRows(d);
}

// The all-rows button: Remove Layers cycles empty layers, all, none; Copy To Layers all or none.
void allRows(UiWindow* d)
{
    RowsRun& run = rowsOf(d);
    // Sets the rows scrolled out of view as well, and replaces ticks made by hand.
    for (Row& r : run.rows)
        r.flag = run.removing ? (run.state == 0 ? !r.hasData : run.state == 1) : run.state == 0;
    // The state moves on only after the flags are set from the old one: 0, 1, 2, 0 when removing,
    // 0, 1, 0 when copying.
    run.state = run.removing ? (run.state + 1) % 3 : 1 - run.state;
    showRows(d);
}

UiResult rowsProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        // Stored first, because showRows and the scroll callback get at the run through it.
        Ui_SetUserData(d, lParam);
        RowsRun& run = rowsOf(d);
        Ui_ScrollCreate(&run.scroll, d, kScroll, kSbCtl, 0, kRows, static_cast<int>(run.rows.size()), nullptr,
                        scrolled);
        showRows(d);
        return 1;
    }
    if (!Ui_GetUserData(d))
        return 0;
    if (message == kWmVScroll)
        return Ui_ScrollOnMessage(&rowsOf(d).scroll, d, message, wParam, reinterpret_cast<UiWindow*>(lParam));
    if (message != kWmCommand)
        return 0;
    RowsRun& run = rowsOf(d);
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id >= kBox && id < kBox + kRows) {
        // The line clicked plus the scroll offset gives the row: with top at 16, box 2633 is row
        // 19. The flag is kept in the row, since the box itself is reused for another layer after
        // scrolling.
        const size_t index = static_cast<size_t>(run.top + id - kBox);
        if (index < run.rows.size())
            run.rows[index].flag = Ui_IsDlgButtonChecked(d, id);
    } else if (id == kAllButton) {
        allRows(d);
    } else if (id == kOk || id == kIdOk) {
        Ui_EndDialog(d, kIdOk);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

UiWindow* ownerOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

// Fills the rows before the dialog opens, with Data ticked for layers that are not unused and
// nothing marked. The result is reduced to kIdOk or 0, so a dialog that failed to open reads as
// Cancel.
int runRows(RowsRun& run, const UiDlgTemplate& t)
{
    LayerList* list = Layer_CurrentList(run.w);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        run.rows.push_back({l->number, Layer_GetName(l), Layer_TypeLabel(l), Layer_IsUnusedInEditor(run.w, l) ? 0 : 1, 0});
    const UiResult result = Ui_DialogBoxParam(&t, ownerOf(run.w), rowsProc, reinterpret_cast<UiLParam>(&run));
    // Released here for both outcomes, since the dialog procedure does not do it.
    Ui_ScrollFreeAll(&run.scroll);
    return result == kIdOk ? kIdOk : 0;
}

// With Yes and No, anything but No counts as consent; with OK and Cancel, only OK itself does.
bool ask(Workspace* w, const std::string& text, uint32_t type)
{
    const int answer = Ui_MessageBoxFlags(w, text.c_str(), Msg_GetText(kMsgDialogs, 1), type | kMbIconQuestion);
    return type == kMbYesNo ? answer != kIdNo : answer == kIdOk;
}

// Looks through the graphics and the pads of every part in each library, and stops at the first
// use. Without design data the loop does not start and the answer is false.
bool usedByPartLibrary(Workspace* w, const Layer* layer)
{
    const DesignData* d = Dsn_Of(w);
    for (int i = 0; d && i < kDsnLibraries; ++i)
        for (const PartDef* p = d->partLibs[i] ? d->partLibs[i]->first : nullptr; p; p = p->next)
            if (Item_ListHasLayer(p->graphics, layer) || Node_ListTouchesLayer(p->pads, layer))
                return true;
    return false;
}

bool inComposite(Workspace* w, const Layer* layer)
{
    const DesignData* d = Dsn_Of(w);
    for (const Composite* c = d && d->composites ? d->composites->first : nullptr; c; c = c->next)
        if (Cmpst_IndexOfLayer(c, layer) >= 0)
            return true;
    return false;
}

// The string decides which arguments are passed, so it must agree with the catalogue text: a
// number and a string, or two numbers. A text with a single number simply ignores the second one.
std::string formatted(int number, int32_t a, const char* s = nullptr, int32_t b = 0)
{
    char text[512];
    if (s)
        std::snprintf(text, sizeof text, Msg_GetText(kMsgDialogs, number), a, s);
    else
        std::snprintf(text, sizeof text, Msg_GetText(kMsgDialogs, number), a, b);
    return text;
}

// The questions of one marked layer; true when it is to go.
bool confirmRemoval(Workspace* w, Layer* layer)
{
    // For these two types the library question replaces the ones about a paired layer and a layer
    // set, because its answer is returned at once.
    if (usedByPartLibrary(w, layer) && (layer->type == 7 || layer->type == 8))
        return ask(w, formatted(19, layer->number + 1, Layer_TypeLabel(layer)), kMbYesNo);
    // A layer that is paired with itself counts as unpaired and raises no question.
    Layer* partner = Layer_GetPairedLayer(w, layer);
    if (partner && partner != layer && !ask(w, formatted(17, layer->number + 1), kMbOkCancel))
        return false;
    const int32_t set = LSet_NumberOfSetWithLayer(LSet_DesignList(w), layer->number);
    // A set number of 0 or below means no question about a set, and the layer may go.
    return set <= 0 || ask(w, formatted(27, set, nullptr, layer->number + 1), kMbOkCancel);
}

void removeMarked(Workspace* w, const std::vector<Row>& rows)
{
    bool any = false;
    for (const Row& r : rows)
        any = any || r.flag;
    if (!any || !ask(w, Msg_GetText(kMsgDialogs, 7), kMbOkCancel))
        return;
    // Asks once for the whole run: the first marked layer found in a composite brings up the
    // question, and the break skips the rest. Declining it cancels everything before a single
    // layer is removed.
    for (const Row& r : rows) {
        Layer* layer = Layer_Find(Layer_CurrentList(w), r.number);
        if (r.flag && layer && inComposite(w, layer)) {
            if (!ask(w, Msg_GetText(kMsgDialogs, 18), kMbOkCancel))
                return;
            break;
        }
    }
    // A cancellable meter over the rows, stepped every tenth row; its Cancel stops the walk.
    Meter_Update(Msg_GetText(kMsgDialogs, 2), 0);
    const int count = static_cast<int>(rows.size());
    for (int i = 0; i < count; ++i) {
        // Shows the share of rows done, so row 10 of 40 gives 25. Layers removed before a Cancel
        // are not brought back. The count cannot be 0 here, since at least one row is marked.
        if (i % 10 == 0 && !Meter_Update(nullptr, i * 100 / count))
            break;
        const Row& r = rows[static_cast<size_t>(i)];
        // Found again at its turn, so a layer that has gone since the list was copied is passed
        // over without a question.
        Layer* layer = r.flag ? Layer_Find(Layer_CurrentList(w), r.number) : nullptr;
        if (layer && confirmRemoval(w, layer))
            Cmd_RunOp(w, kOpRemoveLayer, r.number, 0, 0, 0, 0, nullptr);
    }
    // Reached after a cancelled walk as well, so the meter gets its closing call either way.
    Meter_Update(nullptr, -1);
    // A started command of its own, so that a recorded macro redraws after the removals too.
    Cmd_Start(w, kCmdRedraw);
}

} // namespace

int Lyr_RemoveLayersDialog(Workspace* w)
{
    if (!w)
        return 0;
    // An empty list is reported here, before a dialog with nothing but blank lines would open.
    if (!Layer_CurrentList(w) || !Layer_CurrentList(w)->head) {
        Ui_WarningBox(w, Msg_GetText(kMsgDialogs, 6), Msg_GetText(kMsgDialogs, 1));
        return 0;
    }
    RowsRun run{w, true, {}};
    if (runRows(run, removeTemplate()) != kIdOk)
        return 0;
    removeMarked(w, run.rows);
    // Tells only that the dialog ended with OK; the user may still have declined every question in
    // removeMarked.
    return 1;
}

int Lyr_CopyToLayersDialog(Workspace* w)
{
    if (!w)
        return 0;
    RowsRun run{w, false, {}};
    if (runRows(run, copyTemplate()) != kIdOk)
        return 0;
    // Ticked layers are only reported, one operation each, and without a question. Rows left
    // unticked send nothing, so this does not switch off a copy layer set earlier.
    for (const Row& r : run.rows)
        if (r.flag)
            Cmd_RunOp(w, kOpSetCopyLayer, r.number, 1, 0, 0, 0, nullptr);
    return kIdOk;
}

const UiDlgTemplate* Lyr_RemoveTemplate() { return &removeTemplate(); }
const UiDlgTemplate* Lyr_CopyToTemplate() { return &copyTemplate(); }

void Lyr_RemoveLayersCommand(Workspace* w, int32_t event)
{
    if (!w || !w->command)
        return;
    if (event == kCmdEventStart) {
        // A non-interactive run shows no dialog and simply finishes the command.
        if (w->interactive)
            Lyr_RemoveLayersDialog(w);
        w->command->done = 1;
    } else if (event == kCmdEventEnd) {
        w->command->done = 1;
    }
}
