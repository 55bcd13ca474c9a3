// The Pad Snap dialog and commands 345 (pad to pad), 346 (pad to drill) and 347 (drill to pad):
// the master layer, the slave layers and the tolerance; OK runs operation 10635 once per checked
// slave layer, so that a recorded macro replays the snaps.
//
// Rows  ten rows of the slave table at a time (label 2001 + i, type 3001 + i, check box 4001 + i)
//       over scroll bar 1004; a row is live when its layer is selectable in the mode and is not
//       the master.
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
#include "edit/add/snap_pad.h"
#include "model/layer.h"
#include "model/units.h"
#include "ncdata/nc_data.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"
#include "walk/walk_pad.h"

namespace {

constexpr int kMsgSnap = 713;
constexpr int32_t kOpPadSnap = 10635;
constexpr int kRows = 10;
constexpr int kMaster = 1001;
constexpr int kTolerance = 1002;
constexpr int kUnitName = 1003;
constexpr int kScroll = 1004;
constexpr int kAllButton = 1005;
constexpr int kOk = 1006;
constexpr int kCancel = 1007;
constexpr int kAdvice = 1008;
constexpr int kAdvice1 = 1009;
constexpr int kAdvice2 = 1010;
constexpr int kLabel = 2001;
constexpr int kType = 3001;
constexpr int kBox = 4001;

// One entry per layer of the list, in list order, including layers the mode cannot use, which show
// greyed. The check is kept here and not in the controls, since the ten visible check boxes stand
// for different layers as the table scrolls.
struct SlaveRow {
    int32_t number;
    std::string label;
    std::string type;
    int checked;
    int selectable;
};

// The state of one dialog, held on the stack of SnapPad_Dialog and reached from the window through
// its user data. While the dialog is open, masters holds each candidate; after OK it holds just
// the chosen layer, which runChecked reads from its front.
struct SnapRun {
    Workspace* w;
    int mode;
    std::vector<int32_t> masters; // the master list's layers, in list order
    std::vector<SlaveRow> rows;
    // Index into rows of the layer shown in the first table line; the scroll callback sets it.
    int top = 0;
    int32_t tolerance = 0;
    UiScrollList scroll{};
};

std::vector<UiDlgItem> snapItems()
{
    std::vector<UiDlgItem> items{
        {0, UiCtlKind::Text, "Master Layer", 10, 10, 120, 18},
        {kMaster, UiCtlKind::ComboList, "", 130, 8, 260, 160, kUiDlgTabStop},
        {0, UiCtlKind::Text, "Snap Tolerance", 10, 38, 120, 18},
        {kTolerance, UiCtlKind::Edit, "", 130, 36, 100, 20, kUiDlgTabStop, 20},
        {kUnitName, UiCtlKind::Text, "", 236, 38, 80, 18},
        {kAdvice, UiCtlKind::Group, "", 10, 62, 380, 46},
        {kAdvice1, UiCtlKind::Text, "Padstacks have been detected, pads in padstacks", 20, 74, 360, 14},
        {kAdvice2, UiCtlKind::Text, "will not be moved.", 20, 90, 360, 14},
        {0, UiCtlKind::Text, "Slave Layers", 10, 114, 180, 18},
        {0, UiCtlKind::Text, "Type", 194, 114, 120, 18},
        {0, UiCtlKind::Text, "Snap", 320, 114, 50, 18},
    };
    // The ids of a line run in step with i, so showRows and snapProc can get from a control to its
    // line by subtraction. Changing the number of lines also means changing the layout below, as
    // the button positions are fixed.
    for (int i = 0; i < kRows; ++i) {
        const int32_t y = 134 + i * 20;
        items.push_back({kLabel + i, UiCtlKind::Text, "", 10, y, 180, 18});
        items.push_back({kType + i, UiCtlKind::Text, "", 194, y, 120, 18});
        items.push_back({kBox + i, UiCtlKind::Check, "", 330, y, 20, 18, kUiDlgTabStop});
    }
    items.push_back({kScroll, UiCtlKind::ScrollBar, "", 370, 134, 16, kRows * 20});
    items.push_back({kAllButton, UiCtlKind::Button, "", 10, 346, 100, 26, kUiDlgTabStop});
    items.push_back({kOk, UiCtlKind::Button, "OK", 180, 346, 80, 26, kUiDlgTabStop});
    items.push_back({kCancel, UiCtlKind::Button, "Cancel", 290, 346, 80, 26, kUiDlgTabStop});
    return items;
}

// Process-wide: the dialog's control table, built once and never changed afterwards.
const UiDlgTemplate& snapTemplate()
{
    // The template keeps a bare pointer to this vector's data, so the vector has to live as long
    // as the template and must be initialised before it.
    static const std::vector<UiDlgItem> items = snapItems();
    static const UiDlgTemplate t{"PAD_SNAP_DLG", "Pad Snap", 400, 382, kOk, items.data(),
                                 static_cast<int>(items.size())};
    return t;
}

// Dereferences the user data without a test, so it may be used only once kWmInitDialog has stored
// the pointer; snapProc and scrolled test for that first.
SnapRun& runOf(UiWindow* d) { return *reinterpret_cast<SnapRun*>(Ui_GetUserData(d)); }

bool isNc(const Layer* l) { return l->type == kLayerTypeNc; }

// True at the first element of type 2 or 3 that has a point. These are the element types the snap
// run takes its master points from, so an NC layer that fails here would give the run nothing to
// snap to.
bool holdsDrillHits(const Layer* l)
{
    for (NcElement* e = Nc_FirstElement(l->ncElements); e; e = e->next)
        if ((e->type == 2 || e->type == 3) && Nc_GetElementFirstPoint(e))
            return true;
    return false;
}

// Looks for one padstack hit only; how many there are does not matter to the advice text.
bool usesPadstacks(Workspace* w)
{
    PstkWalk* walk = nullptr;
    PstkHit hit{};
    if (Walk_PstkFirst(w, &walk, &hit) != kWalkFound)
        return false;
    // The walk is left after its first hit and not run to its end, so it has to be released here.
    Walk_PstkFree(walk);
    return true;
}

// The layer number chosen in the combo box, or -1 with no valid selection. The combo index is used
// directly as an index into masters, so the strings must stay in the order in which initDialog
// added them.
int32_t masterOf(UiWindow* d)
{
    SnapRun& run = runOf(d);
    const int at = static_cast<int>(Ui_SendDlgItem(d, kMaster, kCbGetCurSel, 0, 0));
    return at >= 0 && at < static_cast<int>(run.masters.size()) ? run.masters[static_cast<size_t>(at)] : -1;
}

// The master is tested here and not stored in selectable, because the user can change it while the
// dialog is open.
bool live(const SlaveRow& r, int32_t master) { return r.selectable && r.number != master; }

void showRows(UiWindow* d)
{
    SnapRun& run = runOf(d);
    const int32_t master = masterOf(d);
    for (int i = 0; i < kRows; ++i) {
        const size_t index = static_cast<size_t>(run.top + i);
        const SlaveRow* r = index < run.rows.size() ? &run.rows[index] : nullptr;
        const bool on = r && live(*r, master);
        Ui_SetDlgItemText(d, kLabel + i, r ? r->label.c_str() : "");
        Ui_SetDlgItemText(d, kType + i, r ? r->type.c_str() : "");
        // A row that is not live shows an empty box but keeps its stored check. A checked layer
        // that becomes the master therefore gets its check back when another master is chosen.
        Ui_CheckDlgButton(d, kBox + i, on ? r->checked : 0);
        for (int id : {kLabel + i, kType + i, kBox + i})
            Ui_EnableDlgItem(d, id, on);
    }
}

void scrolled(UiWindow* d, void*, int, int position, int)
{
    if (!Ui_GetUserData(d))
        return;
    runOf(d).top = position;
    showRows(d);
}

// Select All checks every selectable layer and turns into Clear All; Clear All the other way.
void allRows(UiWindow* d)
{
    SnapRun& run = runOf(d);
    char text[64] = {};
    Ui_GetDlgItemText(d, kAllButton, text, sizeof text);
    // The button's caption is the only record of which way it works next, so it has to be compared
    // with the same message that initDialog put there.
    const bool select = std::string(text) == Msg_GetText(kMsgSnap, 1);
    // Covers rows scrolled out of view and the current master too. Checking the master does no
    // harm, as pressOk and runChecked both leave it out.
    for (SlaveRow& r : run.rows)
        if (r.selectable)
            r.checked = select ? 1 : 0;
    Ui_SetDlgItemText(d, kAllButton, Msg_GetText(kMsgSnap, select ? 2 : 1));
    showRows(d);
}

// The tolerance field as a length in the current unit; false for a text that is no length of 0 or
// more within the coordinate range.
bool readTolerance(UiWindow* d, int32_t* tolerance)
{
    SnapRun& run = runOf(d);
    char text[64] = {};
    Ui_GetDlgItemText(d, kTolerance, text, sizeof text);
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    // An empty field ends here, as strtod then consumes nothing. Zero passes, but a run with it
    // moves nothing, since an object must lie more than 0 and at most the tolerance away.
    if (end == text || !std::isfinite(v) || v < 0)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    // Only blanks may follow the number: "2.5 " is accepted, while "2.5x" stops at the x and is
    // refused.
    if (*end != '\0')
        return false;
    int clamped = 0;
    *tolerance = Units_FromUser(v, Units_CurrentUnit(run.w), &clamped);
    // A clamped value means the length was out of range, so it is refused and not silently
    // shortened. The output has been written by then, so a caller may use it only when the result
    // is true.
    return !clamped;
}

// Checks the input and closes the dialog; the snapping itself starts after the dialog is gone. On
// bad input the dialog stays open with the focus on the control to correct.
void pressOk(UiWindow* d)
{
    SnapRun& run = runOf(d);
    if (!readTolerance(d, &run.tolerance)) {
        Ui_MessageBoxFlags(run.w, Msg_GetText(kMsgSnap, 4), Msg_GetText(kMsgSnap, 3), kMbOk | kMbIconExclamation);
        Ui_SetFocus(Ui_GetDlgItem(d, kTolerance));
        return;
    }
    const int32_t master = masterOf(d);
    bool any = false;
    // The same condition as in runChecked, so that OK is accepted only when at least one run will
    // follow.
    for (const SlaveRow& r : run.rows)
        any = any || (r.checked && r.selectable && r.number != master);
    if (!any) {
        Ui_MessageBoxFlags(run.w, Msg_GetText(kMsgSnap, 6), Msg_GetText(kMsgSnap, 3), kMbOk | kMbIconExclamation);
        Ui_SetFocus(Ui_GetDlgItem(d, kBox));
        return;
    }
    // The master must be read before this assignment, since masterOf indexes the same vector. With
    // the third entry chosen, index 2 would lie outside the one-element list and give -1.
    run.masters = {master}; // what the series runs with
    Ui_EndDialog(d, kIdOk);
}

void initDialog(UiWindow* d)
{
    SnapRun& run = runOf(d);
    Ui_CenterWindow(d);
    for (int32_t number : run.masters) {
        char label[kLayerLabelSize * 2];
        Layer_FormatLabelWithType(Layer_Find(Layer_CurrentList(run.w), number), label, sizeof label);
        Ui_SendDlgItem(d, kMaster, kCbAddString, 0, reinterpret_cast<UiLParam>(label));
    }
    // Has to come before showRows, which asks the combo box for the master in order to disable its
    // row.
    Ui_SendDlgItem(d, kMaster, kCbSetCurSel, 0, 0);
    // Titles follow one another in mode order, so mode 2 takes text 9.
    Ui_SetWindowText(d, Msg_GetText(kMsgSnap, 7 + run.mode));
    // In mode 2 the slaves are NC layers and no pads move, so the padstack advice is hidden
    // without walking the design.
    const bool advise = run.mode != 2 && usesPadstacks(run.w);
    for (int id : {kAdvice, kAdvice1, kAdvice2})
        Ui_ShowDlgItem(d, id, advise);
    Ui_ScrollCreate(&run.scroll, d, kScroll, kSbCtl, 0, kRows, static_cast<int>(run.rows.size()), nullptr, scrolled);
    showRows(d);
    Ui_SetDlgItemText(d, kAllButton, Msg_GetText(kMsgSnap, 1));
    Ui_SetDlgItemText(d, kTolerance, Units_FormatCurrent(run.w, run.tolerance).text);
    Ui_SetDlgItemText(d, kUnitName, Units_NameCurrent(run.w));
    Ui_SetFocus(Ui_GetDlgItem(d, kBox));
}

UiResult snapProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        // Stored before initDialog runs, because its helpers fetch the state through the window.
        Ui_SetUserData(d, lParam);
        initDialog(d);
        return 0; // the focus is set
    }
    // Messages can reach the window before kWmInitDialog, when there is no state to work on yet.
    if (!Ui_GetUserData(d))
        return 0;
    if (message == kWmVScroll)
        return Ui_ScrollOnMessage(&runOf(d).scroll, d, message, wParam, reinterpret_cast<UiWindow*>(lParam));
    if (message != kWmCommand)
        return 0;
    SnapRun& run = runOf(d);
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const uint32_t code = Ui_ParamHigh(wParam);
    if (id == kMaster && code == kCbnSelChange) {
        // The old master's row becomes live again and the new one's is disabled.
        showRows(d);
    } else if (id >= kBox && id < kBox + kRows) {
        // Turns the box into a row of the whole table: with top at 5, box 4003 is row 7.
        const size_t index = static_cast<size_t>(run.top + id - kBox);
        if (index < run.rows.size())
            run.rows[index].checked = Ui_IsDlgButtonChecked(d, id);
    } else if (id == kAllButton) {
        allRows(d);
    } else if (id == kOk || id == kIdOk) {
        pressOk(d);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, kIdCancel);
    }
    return 1;
}

UiWindow* ownerOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

// One run per checked slave layer other than the master; after a cancelled run the user may stop
// the series.
void runChecked(Workspace* w, const SnapRun& run)
{
    const int32_t master = run.masters.empty() ? -1 : run.masters.front();
    bool cancelled = false;
    for (const SlaveRow& r : run.rows) {
        if (!r.checked || !r.selectable || r.number == master)
            continue;
        // Asked only once a further layer is due, so cancelling the last run brings up no
        // question. Any answer but yes clears the flag and goes on with this layer.
        if (cancelled) {
            if (Ui_AskYesNo(w, Msg_GetText(kMsgSnap, 5), Msg_GetText(kMsgSnap, 3)) == kUiYes)
                return;
            cancelled = false;
        }
        Cmd_RunOp(w, kOpPadSnap, master, r.number, run.tolerance, 0, 0, nullptr);
        // The meter keeps its Cancel until the next one opens.
        cancelled = Meter_Poll() == 0;
    }
}

} // namespace

// Fills the run in one pass over the layer list, shows the modal dialog, then runs the series.
// Returns 0 without a window when no layer can be the master.
int SnapPad_Dialog(Workspace* w, int mode)
{
    if (!w || mode < 0 || mode > 2)
        return 0;
    SnapRun run{w, mode, {}, {}};
    LayerList* list = Layer_CurrentList(w);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next) {
        // Mode 1 takes NC layers with drill hits as masters; modes 0 and 2 take the layers that
        // are not NC.
        if (mode == 1 ? isNc(l) && holdsDrillHits(l) : !isNc(l))
            run.masters.push_back(l->number);
        char label[kLayerLabelSize];
        Layer_FormatLabel(l, label, sizeof label);
        run.rows.push_back({l->number, label, Layer_TypeLabel(l), 0, mode == 2 ? isNc(l) : !isNc(l)});
    }
    if (run.masters.empty())
        return 0;
    run.tolerance = SnapPad_SavedTolerance(w);
    // Passing the address of a local is sound because the call returns only after the dialog has
    // closed.
    const UiResult result = Ui_DialogBoxParam(&snapTemplate(), ownerOf(w), snapProc, reinterpret_cast<UiLParam>(&run));
    // Done before the result is tested, so that a cancelled dialog releases its scroll data as
    // well.
    Ui_ScrollFreeAll(&run.scroll);
    if (result != kIdOk)
        return 0;
    runChecked(w, run);
    SnapPad_SaveTolerance(w, run.tolerance);
    return 1;
}

const UiDlgTemplate* SnapPad_Template() { return &snapTemplate(); }

void SnapPad_RegisterDialogCommands()
{
    constexpr int32_t kFirst = 345;
    // The handler captures nothing, so it works out the mode from the command id: 347 gives mode
    // 2. The ids must therefore stay consecutive and in mode order.
    for (int mode = 0; mode < 3; ++mode)
        Cmd_RegisterImmediate(kFirst + mode, [](Workspace* w, int32_t, int32_t, const CmdRoute& route) -> int32_t {
            if (w && w->interactive)
                SnapPad_Dialog(w, route.id - 345);
            return 0;
        });
}
