// The padstack editor's dialog "PADSTACK_EDIT_DLG" (command 701): the working padstacks listed,
// ten layer rows of the current one with a D-code button each, name, Add, Delete, Delete Unused
// and OK, which turns the differences into the padstack operations (pstk_edit.cpp).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "designdlg/design_dialogs.h"
#include "designdlg/internal/designdlg_register.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_scroll.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_journal.h"
#include "model/aperture_base.h"
#include "model/attr.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/model_services.h"
#include "model/padstack.h"
#include "model/pstk_edit.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int kMsgTypeNames = 645;

// kLayerName, kNumber and kApertureText are the first ids of runs, one id per row: 2601 to 2610,
// 2630 to 2639 and 4000 to 4009. The aperture texts would reach kList (4016) with a 17th row.
constexpr int kGroup = 4022, kList = 4016, kAdd = 4020, kDelete = 4018, kDeleteUnused = 4021, kName = 4017;
constexpr int kLayerSet = 4023, kLayerSetLabel = 4024, kLayerName = 2601, kNumber = 2630, kApertureText = 4000;
constexpr int kScroll = 2002, kAttributes = 4025, kOk = 1998, kCancel = 1999;
// Must equal the number of LAYER_ROW entries in kItems; the loops and id ranges below rely on it.
constexpr int kRows = 10;
constexpr int kModule = 489;
constexpr int kYes = 10;
constexpr int32_t kCmdPadstacks = 701;
constexpr int32_t kOpDeleteUnused = 10577;

// The three controls of one layer row, 24 units below the row before. Row 9 has its button at 58 +
// 216 = 274, ending at 296, level with the end of the scroll bar (58 + 238).
#define LAYER_ROW(i)                                                                                     \
    {kLayerName + (i), UiCtlKind::Text, "", 250, 60 + 24 * (i), 120, 20},                                 \
    {kNumber + (i), UiCtlKind::Button, "", 374, 58 + 24 * (i), 40, 22, kUiDlgTabStop},                     \
    {kApertureText + (i), UiCtlKind::Text, "", 420, 60 + 24 * (i), 230, 20}
// The layer set controls start hidden, and init shows them if the design has sets. The group's
// title is replaced by showRows.
const UiDlgItem kItems[] = {
    {kGroup, UiCtlKind::Group, "Padstack Id: 1 ", 242, 6, 440, 318},
    {0, UiCtlKind::Text, "Current Padstack", 8, 6, 220, 18},
    {kList, UiCtlKind::List, "", 8, 26, 226, 250, kUiDlgTabStop | kUiDlgBorder},
    {0, UiCtlKind::Text, "( * = Used in PCB)", 8, 280, 226, 18},
    {kAdd, UiCtlKind::Button, "Add", 8, 302, 70, 26, kUiDlgTabStop},
    {kDelete, UiCtlKind::Button, "Delete", 82, 302, 70, 26, kUiDlgTabStop},
    {kDeleteUnused, UiCtlKind::Button, "Delete Unused", 156, 302, 78, 26, kUiDlgTabStop},
    {0, UiCtlKind::Text, "Name", 250, 28, 50, 20},
    {kName, UiCtlKind::Edit, "", 304, 26, 130, 22, kUiDlgTabStop | kUiDlgBorder, 16},
    {kLayerSetLabel, UiCtlKind::Text, "Layer Set:", 444, 28, 70, 20, kUiDlgHidden},
    {kLayerSet, UiCtlKind::Edit, "", 516, 26, 160, 22, kUiDlgBorder | kUiDlgReadOnly | kUiDlgHidden},
    LAYER_ROW(0), LAYER_ROW(1), LAYER_ROW(2), LAYER_ROW(3), LAYER_ROW(4),
    LAYER_ROW(5), LAYER_ROW(6), LAYER_ROW(7), LAYER_ROW(8), LAYER_ROW(9),
    {kScroll, UiCtlKind::ScrollBar, "", 656, 58, 18, 238, kUiDlgVertical},
    {kAttributes, UiCtlKind::Button, "Attributes...", 250, 336, 110, 26, kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 500, 336, 80, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 590, 336, 80, 26, kUiDlgTabStop},
};
#undef LAYER_ROW
const UiDlgTemplate kTemplate{"PADSTACK_EDIT_DLG", "Padstack Table", 690, 372, kOk, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

// State of the open editor, on the stack of DesignDlg_PstkEditDialog. The current padstack is held
// as a zero-based index, while the list and the group title show it plus one.
struct EditRun {
    Workspace* w;
    UiWindow* d = nullptr;
    int32_t current = 0;
    int top = 0; // first layer row shown
    UiScrollList scroll{};
    int result = 0;
};

EditRun& runOf(UiWindow* d) { return *reinterpret_cast<EditRun*>(Ui_GetUserData(d)); }
// Looks in the working table padstacksB, which is there from Pstk_EditBegin to Pstk_EditEnd;
// callers allow for null.
Padstack* workingOf(EditRun& r) { return Pstk_GetByIndex(r.w->padstacksB, r.current); }
// Null for a row past the last layer.
Layer* layerAtRow(EditRun& r, int row) { return Layer_GetByIndex(Layer_CurrentList(r.w), r.top + row); }

// "%-4d %s": the D-code number and the aperture's long description; the name of "no aperture"
// for a layer without a pad.
void padText(EditRun& r, int32_t aperture, char* out, int size)
{
    // A negative index means no pad and is not looked up; an index without an aperture gets the
    // same text.
    const Aperture* ap = aperture >= 0 ? Model_Services().getAperture(r.w, aperture) : nullptr;
    if (!ap) {
        Str_CopyN(out, Msg_GetText(kMsgTypeNames, 630), size);
        return;
    }
    char name[120] = "";
    ap->LongName(name, sizeof name, Units_CurrentUnit(r.w), Units_CurrentPrecision(r.w));
    std::snprintf(out, static_cast<size_t>(size), "%-4d %s", ApBase_DcodeIndexToNumber(aperture), name);
}

void showRows(EditRun& r)
{
    Padstack* p = workingOf(r);
    for (int row = 0; row < kRows; ++row) {
        Layer* layer = layerAtRow(r, row);
        char number[12] = "", pad[160] = "";
        if (layer) {
            std::snprintf(number, sizeof number, "%d", layer->number + 1);
            padText(r, Pstk_PadAperture(p, layer), pad, sizeof pad);
        }
        Ui_SetDlgItemText(r.d, kLayerName + row, layer ? layer->name : "");
        Ui_SetDlgItemText(r.d, kNumber + row, number);
        // Rows without a layer get empty texts and a disabled button; a layer of type kLayerTypeNc
        // shows its pad, but its button is disabled too.
        Ui_EnableDlgItem(r.d, kNumber + row, layer && layer->type != kLayerTypeNc);
        Ui_SetDlgItemText(r.d, kApertureText + row, pad);
    }
    char group[40];
    std::snprintf(group, sizeof group, "Padstack Id: %d ", r.current + 1);
    Ui_SetDlgItemText(r.d, kGroup, group);
    Ui_SetDlgItemText(r.d, kName, p ? p->name : "");
    LayerSetHead* sets = r.w->design ? &r.w->design->layerSets : nullptr;
    char label[80] = "";
    if (sets && p)
        if (LayerSet* set = LSet_Find(sets, p->layerSpan))
            LSet_FormatLabel(set, label, sizeof label);
    Ui_SetDlgItemText(r.d, kLayerSet, label);
}

void fillList(EditRun& r)
{
    Ui_SendDlgItem(r.d, kList, kLbResetContent, 0, 0);
    // Rows are counted apart from table indexes because hidden padstacks take no row: with indexes
    // 0, 2 and 5 shown and 5 current, row 2 is selected.
    int selected = -1, row = 0;
    for (int32_t i = 0; i < kPadstackTableSize; ++i) {
        if (!Pstk_EditIsShown(r.w, i, r.current))
            continue;
        char line[kPstkEditLineSize];
        Pstk_EditListLine(r.w, i, line, sizeof line);
        Ui_SendDlgItem(r.d, kList, kLbAddString, 0, reinterpret_cast<UiLParam>(line));
        selected = i == r.current ? row : selected;
        ++row;
    }
    Ui_SendDlgItem(r.d, kList, kLbSetCurSel, static_cast<UiWParam>(selected), 0);
}

void refresh(EditRun& r)
{
    fillList(r);
    showRows(r);
}

// Callback of the scroll bar; the new position is the first layer row shown.
void scrolled(UiWindow* d, void*, int, int position, int)
{
    EditRun& r = runOf(d);
    r.top = position;
    showRows(r);
}

void init(UiWindow* d, EditRun& r)
{
    r.d = d;
    Ui_CenterWindow(d);
    // Starts on the view's current padstack, whose index is used for the working table as well;
    // without one it starts at index 0.
    const Padstack* now = r.w->view ? r.w->view->currentPadstack : nullptr;
    r.current = now ? now->index : 0;
    const bool sets = r.w->design && LSet_FirstUsed(&r.w->design->layerSets);
    Ui_ShowDlgItem(d, kLayerSet, sets);
    Ui_ShowDlgItem(d, kLayerSetLabel, sets);
    Ui_ScrollCreate(&r.scroll, d, kScroll, kSbCtl, 0, kRows, Layer_Count(Layer_CurrentList(r.w)), nullptr, scrolled);
    refresh(r);
    if (UiWindow* list = Ui_GetDlgItem(d, kList))
        Ui_SetFocus(list);
}

void listChosen(EditRun& r)
{
    const int row = static_cast<int>(Ui_SendDlgItem(r.d, kList, kLbGetCurSel, 0, 0));
    char line[kPstkEditLineSize + 8] = "";
    if (row < 0 || Ui_SendDlgItem(r.d, kList, kLbGetText, static_cast<UiWParam>(row), reinterpret_cast<UiLParam>(line)) < 0)
        return;
    // A row number is no table index, so the padstack number is read from the line itself, after
    // the mark and the space: "* 12: VIA" gives 12, hence index 11.
    const int number = std::atoi(line + 2); // "%c %d: %s"
    // Text that is no number gives 0 and is rejected here, which keeps r.current inside the table.
    if (number >= 1 && number <= kPadstackTableSize) {
        r.current = number - 1;
        showRows(r);
    }
}

void numberPressed(EditRun& r, int row)
{
    Layer* layer = layerAtRow(r, row);
    Padstack* p = workingOf(r);
    if (!layer || !p)
        return;
    // The chooser is given an aperture index but answers with a D-code number: negative leaves the
    // pad alone, 0 removes it.
    const int32_t chosen = Model_Services().chooseDcode(r.w, r.d, 1, Pstk_PadAperture(p, layer));
    if (chosen < 0)
        return;
    // The pad stores an index again, so a number is converted back, and 0 becomes -1, the index
    // for no pad.
    Pstk_SetPad(p, layer, chosen == 0 ? -1 : ApBase_DcodeNumberToIndex(chosen));
    showRows(r);
    if (UiWindow* button = Ui_GetDlgItem(r.d, kNumber + row))
        Ui_SetFocus(button);
}

// Stores the typed name in the current working padstack. It runs when the field loses focus and
// once more from close().
void nameLeft(EditRun& r)
{
    char name[kPadstackNameSize] = "";
    Ui_GetDlgItemText(r.d, kName, name, sizeof name); // 15 characters kept
    Padstack* p = workingOf(r);
    // An unchanged name returns early, which spares rebuilding the list on each loss of focus.
    if (!p || std::strcmp(p->name, name) == 0)
        return;
    // Puts the name back as it was read, since the field accepts one character more than is kept.
    Ui_SetDlgItemText(r.d, kName, name);
    Pstk_SetName(p, name);
    fillList(r);
}

void add(EditRun& r)
{
    // A negative result means nothing was added; the warning is shown and the current padstack
    // stays.
    const int32_t free = Pstk_EditAdd(r.w, r.current);
    if (free < 0) {
        Ui_WarningBox(r.w, Msg_GetText(kModule, 3), Msg_GetText(kModule, 4));
        return;
    }
    r.current = free;
    refresh(r);
}

// Asks first if the padstack is in use, and passes the consent on to Pstk_EditDelete. An unused
// one goes without a question.
void remove(EditRun& r)
{
    Padstack* p = workingOf(r);
    int confirmed = 0;
    if (p && Pstk_IsUsed(p)) {
        if (Ui_AskYesNo(r.w, Msg_GetText(kModule, 1), Msg_GetText(kModule, 2)) != kYes)
            return;
        confirmed = 1;
    }
    // The deletion returns the index to show next, so the old one must not be used afterwards.
    r.current = Pstk_EditDelete(r.w, r.current, confirmed);
    refresh(r);
}

void deleteUnused(EditRun& r)
{
    // Recorded at the click, before the working table changes; it takes no arguments.
    Mac_RecordComment(r.w, kOpDeleteUnused, 0, 0, 0, 0, 0, nullptr);
    r.current = Pstk_EditDeleteUnused(r.w, r.current);
    refresh(r);
}

// Ends the editor for OK and Cancel alike. The commit compares the working table and so must come
// before Pstk_EditEnd; Cancel skips it and gives 0.
void close(EditRun& r, int ok)
{
    // Enter can close the dialog while the name field still has the focus, so the name is fetched
    // here before the commit.
    nameLeft(r);
    r.result = ok ? Pstk_EditCommit(r.w, r.current) : 0;
    Ui_ScrollFreeAll(&r.scroll);
    Pstk_EditEnd(r.w);
    Ui_EndDialog(r.d, r.result);
}

// The attribute list of the working current padstack, replaced on OK; OK of the editor turns the
// differences into operations.
void editAttributes(EditRun& r)
{
    // The list is edited without operations. DesignDlg_AttrEditWithOps would run them at once, and
    // Cancel of the editor could then no longer drop the changes. A padstack without a list opens
    // nothing.
    if (Padstack* p = workingOf(r); p && p->attrs)
        DesignDlg_AttrEditListDialog(r.w, r.d, p->attrs, Msg_GetText(kModule, 5));
}

void command(EditRun& r, int id, uint32_t code)
{
    // The list and the name field report with codes of their own, so they are tested before other
    // codes than a click are dropped.
    if (id == kList && code == kLbnSelChange)
        listChosen(r);
    else if (id == kName && code == kEnKillFocus)
        nameLeft(r);
    else if (id >= kNumber && id < kNumber + kRows && code == kBnClicked)
        numberPressed(r, id - kNumber);
    else if (code != kBnClicked)
        return;
    else if (id == kAdd)
        add(r);
    else if (id == kDelete)
        remove(r);
    else if (id == kDeleteUnused)
        deleteUnused(r);
    else if (id == kAttributes)
        editAttributes(r);
    else if (id == kOk || id == kIdOk)
        close(r, 1);
    else if (id == kCancel || id == kIdCancel)
        close(r, 0);
}

UiResult editProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        // Stored before init, because the scroll callback finds its run through the user data.
        Ui_SetUserData(d, lParam);
        init(d, *reinterpret_cast<EditRun*>(lParam));
        return 1;
    }
    if (!Ui_GetUserData(d))
        return 0;
    if (message == kWmVScroll)
        return Ui_ScrollOnMessage(&runOf(d).scroll, d, message, wParam, reinterpret_cast<UiWindow*>(lParam));
    if (message == kWmCommand)
        command(runOf(d), static_cast<int>(Ui_ParamLow(wParam)), Ui_ParamHigh(wParam));
    return message == kWmCommand ? 1 : 0;
}

int32_t editCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    // The view is redrawn if the editor reports a change; the command is finished in either case.
    if (DesignDlg_PstkEditDialog(w))
        App_Redraw(w);
    if (w && w->command)
        w->command->done = 1;
    return 1;
}

} // namespace

int DesignDlg_PstkEditDialog(Workspace* w)
{
    if (!Pstk_EditBegin(w))
        return 0;
    EditRun run{w};
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    const UiResult r = Ui_DialogBoxParam(&kTemplate, owner, editProc, reinterpret_cast<UiLParam>(&run));
    // A negative result means the dialog did not open, so close() has not run and the working
    // table is released here. After a normal end close() has done this already.
    if (r < 0) {
        Ui_ScrollFreeAll(&run.scroll);
        Pstk_EditEnd(w);
    }
    return r == 1 ? 1 : 0;
}

const UiDlgTemplate* DesignDlg_PstkEditDialogTemplate() { return &kTemplate; }

void DesignDlg_PstkRegisterEditCommand() { Cmd_RegisterImmediate(kCmdPadstacks, editCommand); }
