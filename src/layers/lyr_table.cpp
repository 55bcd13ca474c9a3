// The Layer Table ("LAYEREDIT_DLG", Tables > Layers): every attribute of every layer on a working
// copy of the list, previewed on screen with Redraw; OK turns each difference into the layer
// operations, so the edit is recorded and replays without the dialog; Cancel puts the design's
// layers back as they were.
#include "layers/lyr_table.h"

#include <cstdio>
#include <cstring>
#include <algorithm>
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
#include "layers/lmap.h"
#include "layers/lyr_commands.h"
#include "layers/lyr_services.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/model_services.h"
#include "ncdata/nc_data.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

// Edits the layers of a workspace through a modal dialog that works on copies. LyrTbl_Run copies
// the current layer list twice: the working copy takes the edits, and the backup stays as it was
// so that previews can be undone. The window procedure offers a command first to the row handler
// and then to the buttons below the rows; the handlers change the run's state, and showRows
// repaints the rows from it. Redraw merges the working copy into the design. OK and Cancel both
// put the backup's attributes back first; OK then compares the two lists and issues an operation
// for what differs.
constexpr int kMsgLayerPrompts = 439;
constexpr int kMsgDialogFields = 625;
constexpr int kMsgTypeNames = 645;

constexpr int kMsgTable = 440;
// A control's id is its base plus the row, so the bases limit the row count. Data boxes take 4500
// to 4515 and kBySet is 4516, so a seventeenth row would already share an id with that button.
constexpr int kRows = 16;
constexpr int kNumber = 5000;
constexpr int kName = 2601;
constexpr int kType = 2700;
constexpr int kStatus = 2800;
constexpr int kActive = 2630;
constexpr int kTop = 6000;
constexpr int kData = 4500;
constexpr int kDraw = 2900;
constexpr int kFlash = 3900;
constexpr int kAdd = 501;
constexpr int kRedraw = 4518;
constexpr int kAllOff = 2651;
constexpr int kBySet = 4516;
constexpr int kBySetLabel = 4517;
constexpr int kSetList = 1997;
constexpr int kScroll = 2002;
constexpr int kOk = 1998;
constexpr int kCancel = 1999;
// The type boxes hold this many real entries at positions 0 to 18, then one blank line at position
// 19 for rows without a layer.
constexpr int kTypeEntries = 19;
constexpr int32_t kOpAssignTable = 10748;
constexpr int32_t kOpLayerRank = 11091;
constexpr int32_t kOpLayerFlashes = 10352;
constexpr int32_t kOpLayerDraws = 10353;

std::vector<UiDlgItem> tableItems()
{
    std::vector<UiDlgItem> items;
    for (int i = 0; i < kRows; ++i) {
        // Rows are 24 apart: row 0 starts at 28 and row 15 at 388, so the last one ends at 410,
        // just above the buttons at 420.
        const int32_t y = 28 + i * 24;
        items.push_back({kNumber + i, UiCtlKind::Text, "", 6, y + 2, 30, 18});
        items.push_back({kName + i, UiCtlKind::Edit, "", 40, y, 130, 22, kUiDlgTabStop, 16});
        items.push_back({kType + i, UiCtlKind::ComboList, "", 176, y, 130, 200, kUiDlgTabStop});
        items.push_back({kDraw + i, UiCtlKind::Button, "", 490, y, 40, 22, kUiDlgTabStop});
        items.push_back({kFlash + i, UiCtlKind::Button, "", 534, y, 40, 22, kUiDlgTabStop});
        items.push_back({kStatus + i, UiCtlKind::Button, "", 312, y, 70, 22, kUiDlgTabStop});
        items.push_back({kActive + i, UiCtlKind::Radio, "", 388, y + 2, 20, 18});
        items.push_back({kTop + i, UiCtlKind::Radio, "", 414, y + 2, 20, 18});
        // Disabled for good: the tick reports whether the design's layer holds data and is never
        // read back.
        items.push_back({kData + i, UiCtlKind::Check, "", 440, y + 2, 20, 18, kUiDlgDisabled});
    }
    items.push_back({kScroll, UiCtlKind::ScrollBar, "", 466, 28, 16, kRows * 24, kUiDlgVertical});
    items.push_back({1, UiCtlKind::Text, "#", 6, 6, 30, 18});
    items.push_back({2, UiCtlKind::Text, "Name", 40, 6, 120, 18});
    items.push_back({3, UiCtlKind::Text, "Type", 176, 6, 120, 18});
    items.push_back({4, UiCtlKind::Text, "Status", 312, 6, 60, 18});
    items.push_back({5, UiCtlKind::Text, "Act", 384, 6, 28, 18});
    items.push_back({6, UiCtlKind::Text, "Top", 410, 6, 28, 18});
    items.push_back({7, UiCtlKind::Text, "Data", 436, 6, 30, 18});
    items.push_back({8, UiCtlKind::Text, "Draw", 490, 6, 40, 18});
    items.push_back({9, UiCtlKind::Text, "Flash", 534, 6, 40, 18});
    items.push_back({kAdd, UiCtlKind::Button, "Add Layers", 6, 420, 90, 26, kUiDlgTabStop});
    items.push_back({kRedraw, UiCtlKind::Button, "Redraw", 100, 420, 80, 26, kUiDlgTabStop});
    items.push_back({kAllOff, UiCtlKind::Button, "", 184, 420, 80, 26, kUiDlgTabStop});
    items.push_back({kBySet, UiCtlKind::Button, "By Layer Set", 268, 420, 96, 26, kUiDlgTabStop});
    // The label sits between its button and OK without running under either.
    items.push_back({kBySetLabel, UiCtlKind::Text, "<- Status ->", 367, 425, 62, 18});
    items.push_back({kOk, UiCtlKind::Button, "OK", 430, 420, 70, 26, kUiDlgTabStop});
    items.push_back({kCancel, UiCtlKind::Button, "Cancel", 504, 420, 70, 26, kUiDlgTabStop});
    return items;
}

// Process-wide: the table's controls, built once and never changed afterwards.
const UiDlgTemplate& tableTemplate()
{
    // The template keeps a bare pointer into this vector, so the vector must be static too and be
    // built before it.
    static const std::vector<UiDlgItem> items = tableItems();
    static const UiDlgTemplate t{"LAYEREDIT_DLG", "Layer Table", 584, 456, kOk, items.data(),
                                 static_cast<int>(items.size())};
    return t;
}

// The state of one dialog run. It lives on the stack of LyrTbl_Run and reaches the handlers
// through the dialog's user data. The active and top layers are kept as layer numbers, because a
// number finds the same layer in the working copy and in the design, where a pointer would fit
// only one of them.
struct TableRun {
    Workspace* w;
    LayerList* backup = nullptr;
    LayerList* work = nullptr;
    // These two point at layers of the design, not of a copy, and are what restore goes back to.
    Layer* savedActive = nullptr;
    Layer* savedTop = nullptr;
    // Layer numbers count from 0, though the dialog shows them from 1; -1 stands for no layer.
    int32_t activeNo = -1;
    int32_t topNo = -1;
    // Which way the all-layers button went last. It is set from the list at the start, flipped by
    // the button and cleared by a layer set; changing single rows does not touch it.
    int allOff = 0;
    // Becomes 1 at the first Redraw and stays so; a Cancel then reports that the screen needs
    // repainting.
    int preview = 0;
    // Index in the working list of the layer in row 0. With 16 here, row 3 shows the layer at
    // index 19.
    int first = 0;
    UiScrollList bars{};
};

// Valid only once kWmInitDialog has stored the run, so the callers test the user data first.
TableRun& runOf(UiWindow* d) { return *reinterpret_cast<TableRun*>(Ui_GetUserData(d)); }

// Null marks a row beyond the end of the list; callers show such a row empty and ignore its
// commands.
Layer* rowLayer(TableRun& r, int row) { return Layer_GetByIndex(r.work, r.first + row); }

bool everyOff(const LayerList* list)
{
    for (const Layer* l = list->head; l; l = l->next)
        if (l->state != kLayerHidden)
            return false;
    // An empty list does not count as all off.
    return list->head != nullptr;
}

// The entry of the type box that shows a layer's type and NC kind.
int entryOf(const Layer* l)
{
    // A type is matched by its value, except that NC entries share one type value. Those are told
    // apart by name: the entry named like NC kind 1 stands for kind 1, any other NC entry for the
    // remaining kinds. Without a match the blank line's position is returned.
    for (int pos = 0; pos < kTypeEntries; ++pos) {
        if (Layer_TypeAt(pos) != l->type)
            continue;
        const bool second = l->type == kLayerTypeNc && std::strcmp(Layer_TypeNameAt(pos), Layer_TypeName(kLayerTypeNc, 1)) == 0;
        if (l->type != kLayerTypeNc || second == (l->ncKind == 1))
            return pos;
    }
    return kTypeEntries;
}

// Rewrites each row from the working copy, so a handler needs only to change the state and call
// this. It also undoes what a control shows after a refused edit.
void showRows(UiWindow* d, TableRun& r)
{
    for (int i = 0; i < kRows; ++i) {
        const Layer* l = rowLayer(r, i);
        char number[16] = " ";
        if (l)
            std::snprintf(number, sizeof number, "%d", static_cast<int>(l->number + 1));
        Ui_SetDlgItemText(d, kNumber + i, number);
        Ui_SetDlgItemText(d, kName + i, l ? l->name : "");
        // Position 19, the blank line, is selected for a row without a layer.
        Ui_SendDlgItem(d, kType + i, kCbSetCurSel, static_cast<UiWParam>(l ? entryOf(l) : kTypeEntries), 0);
        Ui_SetDlgItemText(d, kStatus + i, l ? Msg_GetText(kMsgTypeNames, 70 + l->state) : "");
        Ui_CheckDlgButton(d, kActive + i, l && l->number == r.activeNo);
        Ui_CheckDlgButton(d, kTop + i, l && l->number == r.topNo);
        // The Data tick comes from the design's layer of the same number, since it tells about
        // drawn objects. A layer added in the dialog has no such layer until OK and shows no tick.
        const Layer* design = l ? Layer_Find(Layer_CurrentList(r.w), l->number) : nullptr;
        Ui_CheckDlgButton(d, kData + i, design && !Layer_IsUnusedInEditor(r.w, design));
        // A swatch shows the colour index, or "-" while those objects are hidden.
        Ui_SetDlgItemText(d, kDraw + i, l ? (l->drawsShown ? std::to_string(l->colour).c_str() : "-") : "");
        // The temporary string behind c_str() lives to the end of the full expression, that is,
        // until the call has returned. Moving the pointer into a variable first would leave it
        // dangling.
        Ui_SetDlgItemText(d, kFlash + i, l ? (l->flashesShown ? std::to_string(l->altColour).c_str() : "-") : "");
        for (int id : {kType, kStatus, kActive, kTop, kDraw, kFlash})
            Ui_EnableDlgItem(d, id + i, l != nullptr);
        // Names cannot be typed in the symbol editor, where LyrTbl_ChangeType names a layer after
        // its type changes.
        Ui_EnableDlgItem(d, kName + i, l != nullptr && r.w->editorMode != kEditorSymbol);
    }
    Ui_SetDlgItemText(d, kAllOff, Msg_GetText(kMsgTable, r.allOff ? 3 : 4));
}

// Must run before the first showRows, which selects by position. Lines are added in the order of
// Layer_TypeAt, so a box position can be passed straight to that function.
void fillTypes(UiWindow* d)
{
    for (int i = 0; i < kRows; ++i) {
        for (int pos = 0; pos < kTypeEntries; ++pos)
            Ui_SendDlgItem(d, kType + i, kCbAddString, 0, reinterpret_cast<UiLParam>(Layer_TypeNameAt(pos)));
        Ui_SendDlgItem(d, kType + i, kCbAddString, 0, reinterpret_cast<UiLParam>("   "));
    }
}

// Takes the name typed in a row when its box loses the focus. Blank text gives the default name,
// and text with a space or tab, or text that is too long, is refused. Whatever happened, the box
// is filled again from the layer, so refused text disappears.
void readName(UiWindow* d, TableRun& r, int row)
{
    Layer* l = rowLayer(r, row);
    if (!l)
        return;
    char text[64] = "";
    Ui_GetDlgItemText(d, kName + row, text, sizeof text);
    // Starts true so that an empty box counts as blank too.
    bool blank = true;
    for (const char* p = text; *p; ++p)
        blank = blank && (*p == ' ' || *p == '\t');
    if (blank) {
        Layer_SetDefaultName(l);
    } else if (std::strpbrk(text, " \t")) {
        // Outside interactive use the name is still refused, but without a message.
        if (r.w->interactive)
            Ui_WarningBox(r.w, Msg_GetText(kMsgDialogFields, 4), Msg_GetText(kMsgTable, 5));
    } else if (std::strlen(text) >= static_cast<size_t>(kLayerNameSize)) {
        char message[256];
        // The name size includes the terminating zero, so the longest length told to the user is
        // one less.
        std::snprintf(message, sizeof message, Msg_GetText(kMsgTable, 21), text, kLayerNameSize - 1);
        Ui_WarningBox(r.w, message, Msg_GetText(kMsgTable, 5));
    } else {
        Layer_SetName(l, text);
    }
    Ui_SetDlgItemText(d, kName + row, l->name);
}

// Steps through the states 0, 1, 2 and back to 0, keeping two rules: the active layer is not
// hidden, and a hidden layer is not the top one.
void cycleStatus(TableRun& r, Layer* l)
{
    int state = (l->state + 1) % 3;
    if (state == kLayerHidden && l->number == r.activeNo)
        state = kLayerDim; // the active layer is never off
    l->state = static_cast<uint8_t>(state);
    // Hiding the top layer leaves the table without a top layer.
    if (state == kLayerHidden && l->number == r.topNo)
        r.topNo = -1;
}

void allOnOff(TableRun& r)
{
    // Flipped before the loop, so inside it the flag already says what the layers are to become.
    r.allOff = !r.allOff;
    for (Layer* l = r.work->head; l; l = l->next) {
        if (!r.allOff) {
            // Turning on also brings back hidden draws and flashes. This comes before the skips
            // below, so it reaches the active and the dim layers as well.
            l->drawsShown = 1;
            l->flashesShown = 1;
        }
        if (l->number == r.activeNo)
            continue;
        // A dim layer keeps its state in both directions, and the message appears once for each
        // such layer.
        if (l->state == kLayerDim) {
            Ui_WarningBox(r.w, Msg_GetText(kMsgTable, 11), Msg_GetText(kMsgTable, 7));
            continue;
        }
        l->state = r.allOff ? kLayerHidden : kLayerShown;
    }
    // No top layer is kept once the layers are off, the same rule as in cycleStatus.
    if (r.allOff)
        r.topNo = -1;
}

// Appends new layers to the working copy only. They have no partner in the design, so OK issues
// the full set of operations for them.
void addLayers(UiWindow* d, TableRun& r)
{
    const int count = LyrCmd_Services().askLayerCount(r.w, d);
    for (int i = 0; i < count; ++i)
        if (!Layer_AppendNew(r.work))
            break;
    Ui_ScrollAddRange(&r.bars, kScroll, count);
    Ui_ScrollSetPos(&r.bars, kScroll, Layer_Count(r.work));
    // Shows the last page: with 20 layers the first row shows index 4, and with 10 layers it stays
    // at index 0.
    r.first = std::max(0, Layer_Count(r.work) - kRows);
}

// The design's layers take the backup's attributes; the saved active and top layers come back.
void restore(TableRun& r)
{
    // Only attributes are merged back, and this comes before the two calls below, which set the
    // active and top layers from the pointers saved when the dialog opened.
    Layer_MergeAttributes(Layer_CurrentList(r.w), r.backup, 0);
    if (r.savedActive)
        LyrCmd_ActivateLayer(r.w, r.savedActive->number);
    LyrCmd_Services().setTopLayer(r.w, r.savedTop);
}

// Shows the working copy on screen by writing it into the design without issuing operations, so
// nothing is recorded yet. Both ways of closing the dialog call restore to take it back.
void preview(TableRun& r)
{
    r.preview = 1;
    Layer_MergeAttributes(Layer_CurrentList(r.w), r.work, 0);
    if (r.activeNo >= 0)
        LyrCmd_ActivateLayer(r.w, r.activeNo);
    // Looked up in the design's list by number, because the top layer must be one of the design's
    // own layers and not a node of the working copy.
    LyrCmd_Services().setTopLayer(r.w, Layer_Find(Layer_CurrentList(r.w), r.topNo));
    Model_Services().redrawAll(r.w);
    LyrCmd_UpdateLayerBar(r.w);
}

// The layer set chooser: one line per set with member layers; the chosen set, or none.
struct SetChoice {
    std::vector<const LayerSet*> sets;
    // Stays null after Cancel, and after OK with no line selected.
    const LayerSet* chosen = nullptr;
};

// Handles the layer set chooser. Selecting a line is enough to take it and close the dialog; OK
// takes the selected line, if there is one.
UiResult setProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        Ui_SetWindowText(d, Msg_GetText(kMsgTable, 12));
        for (const LayerSet* set : reinterpret_cast<SetChoice*>(lParam)->sets) {
            char label[128];
            // The lines must stay in the order they are added, because line n is read back as
            // sets[n].
            Ui_SendDlgItem(d, kSetList, kLbAddString, 0,
                           reinterpret_cast<UiLParam>(LSet_FormatLabel(set, label, sizeof label)));
        }
        return 1;
    }
    auto* choice = reinterpret_cast<SetChoice*>(Ui_GetUserData(d));
    // Messages that arrive before kWmInitDialog find no user data and are left alone.
    if (message != kWmCommand || !choice)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const bool picked = id == kSetList && Ui_ParamHigh(wParam) == kLbnSelChange;
    if (picked || id == kOk || id == kIdOk) {
        const UiResult line = Ui_SendDlgItem(d, kSetList, kLbGetCurSel, 0, 0);
        // A negative line means that nothing is selected, and chosen then remains null.
        if (line >= 0 && static_cast<size_t>(line) < choice->sets.size())
            choice->chosen = choice->sets[static_cast<size_t>(line)];
        Ui_EndDialog(d, 1);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

const UiDlgItem kSetItems[] = {
    {kSetList, UiCtlKind::List, "", 10, 10, 260, 220, kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 50, 240, 80, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 150, 240, 80, 26, kUiDlgTabStop},
};
const UiDlgTemplate kSetTemplate{"LAYERSELECT_DLG", "Layer List", 280, 276, kOk, kSetItems, 3};

// Collects pointers to the design's own sets, which the caller must not free. An empty result also
// disables the By Layer Set button when the table opens.
std::vector<const LayerSet*> setsWithMembers(Workspace* w)
{
    std::vector<const LayerSet*> sets;
    for (const LayerSet* set = LSet_FirstUsed(LSet_DesignList(w)); set; set = LSet_NextUsed(set))
        sets.push_back(set);
    return sets;
}

// Every working layer off, the set's members on (made when missing), the first member active.
void bySet(UiWindow* d, TableRun& r)
{
    SetChoice choice{setsWithMembers(r.w)};
    if (choice.sets.empty())
        return;
    Ui_DialogBoxParam(&kSetTemplate, d, setProc, reinterpret_cast<UiLParam>(&choice));
    if (!choice.chosen)
        return;
    // Hides the active layer as well; the member loop below then names a new active layer.
    for (Layer* l = r.work->head; l; l = l->next)
        l->state = kLayerHidden;
    bool first = true;
    for (const LayerSetMember* m = LSet_FirstMember(choice.chosen); m; m = LSet_NextMember(m)) {
        // The member points to a layer outside the working copy, so its number is used to find or
        // make the working one.
        Layer* l = Layer_GetOrCreate(r.work, m->layer->number);
        if (!l)
            continue;
        l->state = kLayerShown;
        if (first)
            r.activeNo = l->number;
        // Cleared only after a layer was obtained. If the first member's layer cannot be made, the
        // next member that works becomes the active one.
        first = false;
    }
    r.topNo = -1;
    // With layers now on, the next press of the all-layers button turns them off.
    r.allOff = 0;
}

bool sameText(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// The six operations of one layer; `all` for a layer added in the dialog.
int issue(Workspace* w, const Layer* design, const Layer* work)
{
    // A missing design layer marks one added in the dialog, and this flag must be tested first in
    // the conditions below because it guards each use of design.
    const bool all = design == nullptr;
    // Covers only what is visible on screen: colours, state and the draw and flash switches. A new
    // name, type, NC table or NC kind is issued too, but does not ask for a repaint.
    int shownChanged = all || design->colour != work->colour || design->altColour != work->altColour ||
                       design->flashesShown != work->flashesShown || design->drawsShown != work->drawsShown ||
                       design->state != work->state;
    // The operation carries the whole record, so a change to any one of these fields sends them
    // all.
    if (all || design->colour != work->colour || design->altColour != work->altColour || design->state != work->state ||
        design->type != work->type || !sameText(design->name, work->name)) {
        Cmd_RunOp(w, kOpEditLayer, work->number, work->colour, work->altColour, work->type, work->state, work->name);
        // LyrTbl_ChangeType renumbers a layer only together with a change of its type, so the type
        // test above covers the ordinal as well.
        if (w->editorMode == kEditorSymbol)
            Cmd_RunOp(w, kOpEditSymLayer, work->number, work->type, work->ordinal, 0, 0, nullptr);
    }
    // Tables are compared by address and sent by number, with -1 for none.
    if (all || design->ncTable != work->ncTable)
        Cmd_RunOp(w, kOpAssignTable, work->number, work->ncTable ? work->ncTable->number : -1, 0, 0, 0, nullptr);
    if (all || design->ncKind != work->ncKind)
        Cmd_RunOp(w, kOpLayerRank, work->number, work->ncKind, 0, 0, 0, nullptr);
    if (all || design->flashesShown != work->flashesShown)
        Cmd_RunOp(w, kOpLayerFlashes, work->number, work->flashesShown, 0, 0, 0, nullptr);
    if (all || design->drawsShown != work->drawsShown)
        Cmd_RunOp(w, kOpLayerDraws, work->number, work->drawsShown, 0, 0, 0, nullptr);
    return shownChanged;
}

int applyOk(TableRun& r)
{
    // Must come first. After a Redraw the design already equals the working copy, and the
    // comparisons below would find nothing to issue, so the previewed edits would not be recorded.
    restore(r);
    Workspace* w = r.w;
    if (r.activeNo != LyrCmd_ActiveLayerNumber(w))
        Cmd_RunOp(w, kOpSetLayer, r.activeNo, 0, 0, 0, 0, nullptr);
    const Layer* top = LyrCmd_Services().topLayer(w);
    // No top layer counts as -1 on both sides. Going from none to layer 2 issues 2, going from
    // layer 4 to none issues -1, and none to none issues nothing.
    if (r.topNo != (top ? top->number : -1) && (r.topNo >= 0 || top))
        Cmd_RunOp(w, kOpSetTopLayer, r.topNo < 0 ? -1 : r.topNo, 0, 0, 0, 0, nullptr);
    int result = 0;
    // The lists are walked in step, so layers are paired by position, not by number. The working
    // copy must therefore keep the design's order, with added layers at its end. Once the design's
    // list runs out, null is passed and the rest count as new.
    const Layer* design = Layer_CurrentList(w)->head;
    for (const Layer* work = r.work->head; work; work = work->next) {
        result |= issue(w, design, work);
        design = design ? design->next : nullptr;
    }
    // Issued on each OK, even when no layer changed, and after the layer operations.
    Cmd_RunOp(w, kOpEditLmapDefaults, 0, 0, 0, 0, 0, nullptr);
    // 1 when an issued layer changed visibly. A change of the active or top layer alone leaves it
    // 0.
    return result;
}

// Lets the user choose the colour or the visibility of a layer's draws or flashes. A result of 0
// or more is a colour and leaves the visibility alone; -2 hides the objects, -3 shows them, and
// any other value changes nothing.
void pickColour(UiWindow* d, TableRun& r, Layer* l, bool draws)
{
    const int hidden = draws ? !l->drawsShown : !l->flashesShown;
    const int chosen = LyrCmd_Services().chooseLayerColour(r.w, d, l->number + 1, draws ? 1 : 0, hidden);
    // A reference, so the assignment below writes into the layer itself.
    uint8_t& shown = draws ? l->drawsShown : l->flashesShown;
    if (chosen >= 0)
        (draws ? l->colour : l->altColour) = chosen;
    else if (chosen == -2 || chosen == -3)
        shown = chosen == -3 ? 1 : 0;
}

void scrolled(UiWindow* d, void*, int, int position, int)
{
    // Does nothing until the dialog has its run, since runOf would otherwise yield a reference
    // through null.
    if (Ui_GetUserData(d)) {
        runOf(d).first = position;
        showRows(d, runOf(d));
    }
}

// Handles the commands of the row controls. It returns 1 for any id that belongs to a row, even an
// empty one, so that tableProc stops there, and 0 for other ids.
int rowCommand(UiWindow* d, TableRun& r, int id, uint32_t code)
{
    // Turns the id into a row by finding the range it lies in: 2803 is kStatus + 3, so row 3. The
    // Data boxes are left out because they are disabled.
    const int row = id >= kName && id < kName + kRows     ? id - kName
                    : id >= kType && id < kType + kRows     ? id - kType
                    : id >= kStatus && id < kStatus + kRows ? id - kStatus
                    : id >= kActive && id < kActive + kRows ? id - kActive
                    : id >= kTop && id < kTop + kRows       ? id - kTop
                    : id >= kDraw && id < kDraw + kRows     ? id - kDraw
                    : id >= kFlash && id < kFlash + kRows   ? id - kFlash
                                                            : -1;
    Layer* l = row >= 0 ? rowLayer(r, row) : nullptr;
    if (!l)
        return row >= 0;
    if (id == kName + row) {
        // The name is read when the box loses the focus, not at each keystroke, so a half-typed
        // name is not judged.
        if (code == kEnKillFocus)
            readName(d, r, row);
        return 1;
    }
    if (id == kType + row) {
        if (code == kCbnSelChange) {
            const int pos = static_cast<int>(Ui_SendDlgItem(d, id, kCbGetCurSel, 0, 0));
            // Choosing the blank line at position 19 changes nothing; the repaint below selects
            // the layer's real type again.
            if (pos >= 0 && pos < kTypeEntries) {
                const int32_t type = Layer_TypeAt(pos);
                const int kind = type == kLayerTypeNc && std::strcmp(Layer_TypeNameAt(pos), Layer_TypeName(kLayerTypeNc, 1)) == 0;
                LyrTbl_ChangeType(r.w, r.work, l, type, kind);
            }
            // Needed even after a refusal, to put the old type back in the box. After a success it
            // may also show another layer that lost its top or bottom type.
            showRows(d, r);
        }
        return 1;
    }
    if (id == kStatus + row)
        cycleStatus(r, l);
    else if (id == kDraw + row || id == kFlash + row)
        pickColour(d, r, l, id == kDraw + row);
    else if (id == kActive + row) {
        r.activeNo = l->number;
        // The active layer must be visible, so activating a hidden or dim layer shows it.
        l->state = kLayerShown;
    } else if (id == kTop + row) {
        r.topNo = l->number;
        // Only a hidden layer is turned on here; a dim one may be the top layer and stays dim.
        if (l->state == kLayerHidden)
            l->state = kLayerShown;
    }
    showRows(d, r);
    return 1;
}

// Routes the dialog's messages. Buttons that leave the dialog open fall through to the repaint at
// the end, while OK and Cancel return directly.
UiResult tableProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        TableRun& r = runOf(d);
        fillTypes(d);
        const bool symbols = r.w->editorMode == kEditorSymbol;
        for (int i = 0; symbols && i < kRows; ++i)
            Ui_EnableDlgItem(d, kName + i, false);
        // Layer sets are not offered in the symbol editor.
        Ui_ShowDlgItem(d, kBySet, !symbols);
        Ui_ShowDlgItem(d, kBySetLabel, !symbols);
        Ui_EnableDlgItem(d, kBySet, !setsWithMembers(r.w).empty());
        // The page is kRows lines over as many lines as there are working layers; scrolled is
        // called back with the new first index.
        Ui_ScrollCreate(&r.bars, d, kScroll, kSbCtl, 0, kRows, Layer_Count(r.work), nullptr, scrolled);
        showRows(d, r);
        return 1;
    }
    if (!Ui_GetUserData(d))
        return 0;
    TableRun& r = runOf(d);
    if (message == kWmVScroll)
        return Ui_ScrollOnMessage(&r.bars, d, message, wParam, reinterpret_cast<UiWindow*>(lParam));
    if (message == kWmMouseWheel) {
        // The wheel over the rows scrolls them as over the scroll bar: three layers a notch.
        Ui_SendMessage(Ui_GetDlgItem(d, kScroll), message, wParam, lParam);
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    const uint32_t code = Ui_ParamHigh(wParam);
    if (rowCommand(d, r, id, code))
        return 1;
    switch (id) {
    case kAdd: addLayers(d, r); break;
    case kRedraw: preview(r); break;
    case kAllOff: allOnOff(r); break;
    case kBySet: bySet(d, r); break;
    case kOk:
    // Results are raised by 100, so a table closed through its own buttons gives 100 or 101, and
    // 101 asks for a repaint.
    case kIdOk: Ui_EndDialog(d, 100 + applyOk(r)); return 1;
    case kCancel:
    case kIdCancel:
        restore(r);
        // The design is already restored, but after a Redraw the screen still shows the preview,
        // so preview makes this 101.
        Ui_EndDialog(d, 100 + r.preview);
        return 1;
    default: return 0;
    }
    showRows(d, r);
    return 1;
}

void freeList(Workspace* w, LayerList* list)
{
    // The layers go first because they are reached through the header.
    Layer_FreeAll(w, list);
    Layer_FreeListHeader(list);
}

} // namespace

int LyrTbl_Run(Workspace* w)
{
    LayerList* list = Layer_CurrentList(w);
    if (!w || !list || !list->head) {
        Ui_WarningBox(w, Msg_GetText(kMsgTable, 6), Msg_GetText(kMsgTable, 7));
        return 0;
    }
    TableRun r{w};
    r.savedActive = LyrCmd_CurrentLayer(w);
    r.savedTop = LyrCmd_Services().topLayer(w);
    // Two separate copies are needed: one to edit, and one that still holds the original
    // attributes when a preview has overwritten the design.
    r.backup = Layer_CopyList(list);
    r.work = Layer_CopyList(list);
    if (!r.backup || !r.work) {
        Ui_WarningBox(w, Msg_GetPrompt(7), Msg_GetText(kMsgTable, 7));
        freeList(w, r.backup);
        freeList(w, r.work);
        return 0;
    }
    // If every layer is off when the dialog opens, the first press of the button turns them on.
    r.allOff = everyOff(r.work);
    r.activeNo = LyrCmd_ActiveLayerNumber(w);
    r.topNo = r.savedTop ? r.savedTop->number : -1;
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    const UiResult result = Ui_DialogBoxParam(&tableTemplate(), owner, tableProc, reinterpret_cast<UiLParam>(&r));
    // The bars and both copies are released only after the modal dialog has ended, since its
    // handlers use them until then.
    Ui_ScrollFreeAll(&r.bars);
    freeList(w, r.backup);
    freeList(w, r.work);
    return result == 101 ? 1 : 0;
}

int LyrTbl_Command(Workspace* w)
{
    // Marked done before the dialog runs, and also when the command does nothing.
    if (w && w->command)
        w->command->done = 1;
    if (!w || !w->interactive)
        return 0; // a played macro replays the operations the table issued
    LyrCmd_Services().showPrompt(w, Msg_GetText(kMsgLayerPrompts, 1));
    if (LyrTbl_Run(w))
        Model_Services().redrawAll(w);
    // Returned whether the dialog ended with OK or Cancel; the repaint above is the only thing
    // that depends on it.
    return 1;
}
