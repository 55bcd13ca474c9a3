// The Composites dialog (COMPOSITE_DLG): the composites in a list, the current one's name and
// background, and its entries in ten rows over a scroll bar. Everything edits a working copy; OK
// applies the differences as macro operations, Cancel drops them.
//
// Rows  row i shows index top + i: a number button (2010 + i, labelled index + 1) that chooses
//       the entry's layer, the layer's label (2030 + i) and a polarity button (2050 + i).
#include "layers/cmpst_dialog.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_registry.h"
#include "picking/cur_cursor.h"
#include "layers/internal/cmpst_run.h"
#include "layers/lyr_chooser.h"
#include "layers/lyr_services.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int kMsgComposites = 347;
constexpr int kMsgPrompt = 644;
constexpr int kPromptNoLayer = 5;
constexpr int kRows = 10;
constexpr int kList = 1997;
constexpr int kName = 2001;
constexpr int kScroll = 2002;
constexpr int kBackground = 2003;
constexpr int kAdd = 2004;
constexpr int kDelete = 2005;
constexpr int kRedraw = 2006;
constexpr int kNumber = 2010;
constexpr int kLayerText = 2030;
constexpr int kPolarity = 2050;
constexpr int kNameTyped = 15; // the field's characters that rename
// Special answers of the layer chooser; an ordinary answer is the layer number plus one.
constexpr int kChooserNone = -1;
constexpr int kChooserCancelled = -2;
constexpr int32_t kLayerTypeDrillDrawing = 13;
constexpr int32_t kCmdTableComposites = 704;
constexpr int32_t kCmdViewComposite = 408;

std::vector<UiDlgItem> dialogItems()
{
    std::vector<UiDlgItem> items{
        {0, UiCtlKind::Text, "Composites", 10, 8, 200, 16},
        {kList, UiCtlKind::List, "", 10, 26, 200, 120, kUiDlgTabStop},
        {0, UiCtlKind::Text, "Name:", 222, 28, 44, 18},
        {kName, UiCtlKind::Edit, "", 268, 26, 150, 20, kUiDlgTabStop, kNameTyped},
        {0, UiCtlKind::Text, "Bkg", 222, 60, 44, 18},
        {kBackground, UiCtlKind::Button, "", 268, 56, 70, 24, kUiDlgTabStop},
        {kAdd, UiCtlKind::Button, "Add", 222, 92, 62, 24, kUiDlgTabStop},
        {kDelete, UiCtlKind::Button, "Delete", 290, 92, 62, 24, kUiDlgTabStop},
        {kRedraw, UiCtlKind::Button, "Redraw", 358, 92, 62, 24, kUiDlgTabStop},
    };
    for (int i = 0; i < kRows; ++i) {
        // Rows are 22 apart, so the tenth starts at 358 and ends at 378, just above the buttons at
        // 392. More rows would need a taller dialog and, beyond twenty, overlapping control ids.
        const int32_t y = 160 + i * 22;
        items.push_back({kNumber + i, UiCtlKind::Button, "", 10, y, 40, 20, kUiDlgTabStop});
        items.push_back({kLayerText + i, UiCtlKind::Text, "", 58, y + 2, 238, 16});
        items.push_back({kPolarity + i, UiCtlKind::Button, "", 300, y, 70, 20, kUiDlgTabStop});
    }
    items.push_back({kScroll, UiCtlKind::ScrollBar, "", 404, 160, 16, kRows * 22, kUiDlgVertical});
    items.push_back({kIdOk, UiCtlKind::Button, "OK", 120, 392, 80, 26, kUiDlgTabStop});
    items.push_back({kIdCancel, UiCtlKind::Button, "Cancel", 230, 392, 80, 26, kUiDlgTabStop});
    return items;
}

// Process-wide: the dialog's control table, built once and never changed afterwards.
const UiDlgTemplate& dialogTemplate()
{
    // The template points into this vector, so both are static, and the vector has to be
    // initialised first.
    static const std::vector<UiDlgItem> items = dialogItems();
    static const UiDlgTemplate t{"COMPOSITE_DLG", "Composites", 430, 428, kIdOk, items.data(),
                                 static_cast<int>(items.size())};
    return t;
}

// Valid once the init message has stored the run. Code that may be called earlier tests the user
// data first.
CmpstRun& runOf(UiWindow* d) { return *reinterpret_cast<CmpstRun*>(Ui_GetUserData(d)); }

const char* polarityText(int32_t polarity) { return Msg_GetText(kMsgComposites, polarity == kCmpstClear ? 1 : 2); }

void showRow(UiWindow* d, const CmpstRun& run, int row)
{
    // With top at 3, row 2 shows index 5 and its button reads 6.
    const int32_t index = run.top + row;
    const CompositeEntry* e = Cmpst_FindEntry(run.current, index);
    // A row is usable within the counted rows, or beyond them if it has an entry. Without a
    // current composite it is blank and disabled.
    const bool open = run.current && (index < run.rowCount || e);
    char text[kLayerLabelSize];
    std::snprintf(text, sizeof text, "%d", index + 1);
    // The number must reach the button before the label is formatted, because both use the same
    // buffer.
    Ui_SetDlgItemText(d, kNumber + row, run.current ? text : "");
    Ui_EnableDlgItem(d, kNumber + row, open);
    const char* label = "";
    if (e && e->layer)
        label = Layer_FormatLabel(e->layer, text, sizeof text);
    else if (open)
        label = Msg_GetPrompt(kPromptNoLayer);
    Ui_SetDlgItemText(d, kLayerText + row, label);
    Ui_EnableDlgItem(d, kLayerText + row, open);
    Ui_SetDlgItemText(d, kPolarity + row, e ? polarityText(e->polarity) : "");
    // The polarity can be switched only where the entry has a layer, though its text is shown for
    // an entry without one too.
    Ui_EnableDlgItem(d, kPolarity + row, e && e->layer);
}

void showRows(UiWindow* d)
{
    const CmpstRun& run = runOf(d);
    for (int i = 0; i < kRows; ++i)
        showRow(d, run, i);
}

void showFields(UiWindow* d)
{
    const CmpstRun& run = runOf(d);
    // With no current composite the fields are emptied and disabled, so this also serves an empty
    // list.
    Ui_SetDlgItemText(d, kName, run.current ? run.current->name : "");
    Ui_EnableDlgItem(d, kName, run.current != nullptr);
    Ui_SetDlgItemText(d, kBackground, run.current ? polarityText(run.current->background) : "");
    Ui_EnableDlgItem(d, kBackground, run.current != nullptr);
    showRows(d);
}

// An entry beyond the rows counted so far makes the rows reach it.
void reachEntries(UiWindow* d)
{
    CmpstRun& run = runOf(d);
    // The index is zero-based: a last entry at index 11 needs 12 rows, and with 8 counted the
    // scroll range grows by 4. The row count does not shrink when a shorter composite becomes
    // current.
    const int needed = run.current && run.current->last ? run.current->last->index + 1 : 0;
    if (needed > run.rowCount) {
        const int delta = needed - run.rowCount;
        run.rowCount = needed;
        Ui_ScrollAddRange(&run.scroll, kScroll, delta);
    }
}

void fillList(UiWindow* d)
{
    CmpstRun& run = runOf(d);
    Ui_SendDlgItem(d, kList, kLbResetContent, 0, 0);
    // Stays -1 if there is no current composite, which leaves the list box without a selection.
    int line = 0, selected = -1;
    for (const Composite* c = run.work.first; c; c = c->next, ++line) {
        char label[64];
        Ui_SendDlgItem(d, kList, kLbAddString, 0, reinterpret_cast<UiLParam>(Cmpst_FormatLabel(c, label, sizeof label)));
        if (c == run.current)
            selected = line;
    }
    Ui_SendDlgItem(d, kList, kLbSetCurSel, static_cast<UiWParam>(selected), 0);
}

void makeCurrent(UiWindow* d, Composite* c)
{
    CmpstRun& run = runOf(d);
    // Set first, as both the row count and the scroll callback read it. A null composite is
    // allowed and occurs when the last one has been deleted.
    run.current = c;
    reachEntries(d);
    Ui_ScrollSetPos(&run.scroll, kScroll, 0); // calls back with the rows shown
    showFields(d);
}

void selectFromList(UiWindow* d)
{
    CmpstRun& run = runOf(d);
    char label[128];
    if (Ui_GetListSelection(d, kList, label, sizeof label) < 0)
        return;
    // The list shows labels, so the number is read back from the text and looked up in the working
    // list.
    int32_t number = -1;
    Cmpst_ParseLabelNumber(label, &number);
    if (Composite* c = Cmpst_GetOrCreate(&run.work, number))
        makeCurrent(d, c);
}

void addComposite(UiWindow* d)
{
    CmpstRun& run = runOf(d);
    // The new number follows that of the last composite in the list, or is 0 in an empty list.
    Composite* c = Cmpst_GetOrCreate(&run.work, run.work.last ? run.work.last->number + 1 : 0);
    if (!c)
        return;
    // Set before fillList, which selects the line of the current composite.
    run.current = c;
    fillList(d);
    makeCurrent(d, c);
}

void deleteComposite(UiWindow* d)
{
    CmpstRun& run = runOf(d);
    if (!run.current || Ui_SendDlgItem(d, kList, kLbGetCurSel, 0, 0) < 0)
        return;
    char label[64], question[256];
    Str_FormatChecked(question, sizeof question, Msg_GetText(kMsgComposites, 3),
                      Cmpst_FormatLabel(run.current, label, sizeof label));
    if (Ui_AskOkCancel(run.w, question, Msg_GetText(kMsgComposites, 4)) != kUiOk)
        return;
    Composite* gone = run.current;
    Composite* before = nullptr;
    // The list is linked one way, so the predecessor is searched from the front. The loop relies
    // on the current composite being in the working list.
    for (Composite* c = run.work.first; c != gone; c = c->next)
        before = c;
    (before ? before->next : run.work.first) = gone->next;
    if (run.work.last == gone)
        run.work.last = before;
    // The successor becomes current, or the new last composite if the tail was deleted, or null if
    // none is left. This is read before the free, since gone->next is lost with it.
    Composite* next = gone->next ? gone->next : run.work.last;
    Cmpst_Free(gone);
    // Replaces the pointer to the freed composite before fillList compares against it.
    run.current = next;
    fillList(d);
    makeCurrent(d, next);
}

// The name field on leaving it: a new name renames the current composite; an empty field or one
// that differs only in letter case changes nothing.
void takeName(UiWindow* d)
{
    CmpstRun& run = runOf(d);
    if (!run.current) {
        Ui_SetDlgItemText(d, kName, "");
        return;
    }
    // Room for the 15 characters the field accepts and the terminator.
    char name[kNameTyped + 1] = {};
    Ui_GetDlgItemText(d, kName, name, sizeof name);
    if (name[0] == '\0') {
        Ui_SetDlgItemText(d, kName, run.current->name);
        return;
    }
    if (Str_CompareNoCase(name, run.current->name) == 0)
        return;
    Cmpst_SetName(run.current, name);
    // The list holds formatted labels, so it is filled again for the new name.
    fillList(d);
}

void flipBackground(UiWindow* d)
{
    CmpstRun& run = runOf(d);
    if (!run.current)
        return;
    // The two polarities are each other's negative. The entries turn with the background, so an
    // entry that differed from it still does.
    run.current->background = -run.current->background;
    for (CompositeEntry* e = run.current->first; e; e = e->next)
        e->polarity = -e->polarity;
    showFields(d);
}

// The chooser over every layer but the drill drawings and NC layers, "<none>" first: the row's
// entry takes the chosen layer, or goes for "<none>".
void chooseRow(UiWindow* d, int row)
{
    CmpstRun& run = runOf(d);
    if (!run.current)
        return;
    LayerList* list = Layer_CurrentList(run.w);
    // The marks tell the chooser which layers to offer.
    for (Layer* l = list ? list->head : nullptr; l; l = l->next) {
        const int32_t t = Layer_GetType(l);
        Layer_SetSelected(l, t != kLayerTypeDrillDrawing && t != kLayerTypeNc ? 1 : 0);
    }
    LayerChooserParams p;
    p.firstSpecial = 1;
    p.owner = d;
    const int value = LyrCmd_RunChooser(run.w, &p);
    if (value == kChooserCancelled)
        return;
    Layer* chosen = value == kChooserNone ? nullptr : Layer_Find(list, value - 1);
    if (value != kChooserNone && !chosen)
        return;
    Cmpst_SetEntryLayer(run.current, run.top + row, chosen);
    showRow(d, run, row);
}

void flipPolarity(UiWindow* d, int row)
{
    CmpstRun& run = runOf(d);
    // Creates the entry if the row has none, although showRow enables the button only for an entry
    // with a layer.
    if (CompositeEntry* e = Cmpst_GetOrCreateEntry(run.current, run.top + row)) {
        e->polarity = -e->polarity;
        showRow(d, run, row);
    }
}

// Runs the View > Composite command's own handler while this dialog's command stays current.
void runViewComposite(Workspace* w)
{
    // The dispatcher takes no command number as an argument, so the number is lent to the
    // workspace's current command for the call and put back afterwards.
    const int32_t id = w->command->commandId;
    w->command->commandId = kCmdViewComposite;
    Cmd_DispatchImmediate(w, 0, 0);
    w->command->commandId = id;
}

// Redraw: the view shows the working composites, the current one on, until the dialog ends.
void preview(UiWindow* d)
{
    CmpstRun& run = runOf(d);
    DesignData* design = Dsn_Of(run.w);
    if (!run.current || !design || !run.w->command)
        return;
    run.w->settings->compositeId = run.current->number;
    // The design is pointed at the working list itself and not at a copy, so later edits change
    // the list it refers to. That list ends with the dialog call, which is why putBack must run
    // first.
    design->composites = &run.work;
    run.w->settings->compositeView = 0;
    runViewComposite(run.w);
}

void putBack(CmpstRun& run)
{
    // Undoes the redirection made by preview. If preview was not used, the same values are written
    // again and nothing changes.
    if (DesignData* design = Dsn_Of(run.w))
        design->composites = run.designList;
    run.w->settings->compositeId = run.savedNumber;
}

// OK: a composite whose first layer would not show asks first; No keeps the dialog open.
void pressOk(UiWindow* d)
{
    CmpstRun& run = runOf(d);
    // OK can arrive while the name field still has the focus, so the typed name is taken here as
    // well.
    takeName(d);
    for (const Composite* c = run.work.first; c; c = c->next) {
        if (Cmpst_FirstLayerShows(c))
            continue;
        char question[256];
        Str_FormatChecked(question, sizeof question, Msg_GetText(kMsgComposites, 5), c->name);
        if (Ui_AskYesNo(run.w, question, Msg_GetText(kMsgComposites, 4)) != kUiYes)
            return;
        // One question is enough: after the first Yes the remaining composites are not asked
        // about.
        break;
    }
    Ui_EndDialog(d, kIdOk);
}

void scrolled(UiWindow* d, void*, int, int position, int)
{
    if (!Ui_GetUserData(d))
        return;
    runOf(d).top = position;
    showRows(d);
}

void initDialog(UiWindow* d)
{
    CmpstRun& run = runOf(d);
    Ui_CenterWindow(d);
    // The scroll bar must exist before makeCurrent, which may extend its range and sets its
    // position.
    Ui_ScrollCreate(&run.scroll, d, kScroll, kSbCtl, 0, kRows, run.rowCount, nullptr, scrolled);
    // May find nothing, and then the dialog opens without a selection and with its fields
    // disabled.
    run.current = Cmpst_Find(&run.work, run.savedNumber);
    fillList(d);
    makeCurrent(d, run.current);
    Ui_SetFocus(Ui_GetDlgItem(d, kList));
}

void onCommand(UiWindow* d, int id, uint32_t code)
{
    // The list and the name field send several notifications and react to one code; the buttons
    // below are matched by id alone. Row controls are matched by range, so 2013 is the number
    // button of row 3.
    if (id == kList && code == kLbnSelChange)
        selectFromList(d);
    else if (id == kName && code == kEnKillFocus)
        takeName(d);
    else if (id == kAdd)
        addComposite(d);
    else if (id == kDelete)
        deleteComposite(d);
    else if (id == kRedraw)
        preview(d);
    else if (id == kBackground)
        flipBackground(d);
    else if (id >= kNumber && id < kNumber + kRows)
        chooseRow(d, id - kNumber);
    else if (id >= kPolarity && id < kPolarity + kRows)
        flipPolarity(d, id - kPolarity);
    else if (id == kIdOk)
        pressOk(d);
    else if (id == kIdCancel)
        Ui_EndDialog(d, kIdCancel);
}

UiResult compositeProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        initDialog(d);
        return 0; // the focus is set
    }
    if (!Ui_GetUserData(d))
        return 0;
    if (message == kWmVScroll)
        return Ui_ScrollOnMessage(&runOf(d).scroll, d, message, wParam, reinterpret_cast<UiWindow*>(lParam));
    if (message != kWmCommand)
        return 0;
    onCommand(d, static_cast<int>(Ui_ParamLow(wParam)), Ui_ParamHigh(wParam));
    return 1;
}

// The working list: a copy of every design composite under its own number; the rows reach the
// larger of the layer count and the longest composite.
bool openRun(Workspace* w, CmpstRun& run)
{
    run.w = w;
    run.designList = Cmpst_DesignList(w);
    run.savedNumber = w->settings->compositeId;
    for (const Composite* c = run.designList->first; c; c = c->next) {
        Composite* copy = Cmpst_GetOrCreate(&run.work, c->number);
        // Giving up here leaves a partial working list, which the caller frees without opening the
        // dialog.
        if (!copy)
            return false;
        Cmpst_CopyInto(c, copy);
        run.rowCount = std::max(run.rowCount, Cmpst_CountEntries(c));
    }
    const LayerList* layers = Layer_CurrentList(w);
    int count = 0;
    for (const Layer* l = layers ? layers->head : nullptr; l; l = l->next)
        ++count;
    run.rowCount = std::max(run.rowCount, count);
    return true;
}

} // namespace

int LyrCmd_CompositeDialog(Workspace* w)
{
    if (!w || !w->settings || !Cmpst_DesignList(w))
        return 0;
    Cur_Hide(w);
    LyrCmd_Services().showPrompt(w, Msg_GetText(kMsgPrompt, 1));
    CmpstRun run;
    int changed = 0;
    if (openRun(w, run)) {
        UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
        const UiResult result =
            Ui_DialogBoxParam(&dialogTemplate(), owner, compositeProc, reinterpret_cast<UiLParam>(&run));
        Ui_ScrollFreeAll(&run.scroll);
        // Comes after OK and Cancel alike, and before the changes are applied, so they meet the
        // design's own list again.
        putBack(run);
        if (result == kIdOk)
            changed = cmpstdlg::applyComposites(run);
    }
    // Runs whether or not the dialog was opened, and after the design has stopped pointing at this
    // list.
    Cmpst_FreeList(&run.work);
    Cur_Show(w);
    return changed;
}

const UiDlgTemplate* LyrCmd_CompositeTemplate() { return &dialogTemplate(); }

void LyrCmd_RegisterComposites()
{
    // The dialog is offered to the model as a service; the command registered below does not call
    // it directly but goes through Cmpst_TableCommand.
    Model_Services().compositeDialog = LyrCmd_CompositeDialog;
    Cmd_RegisterImmediate(kCmdTableComposites, [](Workspace* w, int32_t, int32_t, const CmdRoute&) -> int32_t {
        if (w && w->command)
            w->command->done = 1;
        return Cmpst_TableCommand(w);
    });
}
