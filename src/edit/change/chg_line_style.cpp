// The line style Change commands, their operations and LINE_DLG.
#include "edit/change/chg_line_style.h"

#include <cstdio>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "edit/change/chg_frame.h"
#include "edit/edit_services.h"
#include "edit/select/edit_sel_state.h"
#include "edit/select/edit_select.h"
#include "edit/xform/xf_edit.h"
#include "edit/xform/xf_transform.h"
#include "journal/undo_journal.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/model_undo.h"
#include "model/units.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

// Changes one property of selected objects: kind 1 is the width, 2 the round ends, 3 the polarity.
// The selection frame collects the objects through the hooks here, and its finish step opens the
// dialog. Accepting the dialog runs an operation that stores the value in the workspace's current
// attribute; finish then runs the apply operation, which copies that one property from there to
// each selected object. The two operations must run in this order, as the second takes no value of
// its own, only the kind.
constexpr int kMsgDialogs = 336;
constexpr int kMsgPrompts = 641;
enum : int { kWidth = 2500, kPositive = 2501, kRound = 2502, kWidthLabel = 2503, kUnit = 2504, kOk = 1998,
             kCancel = 1999 };

const UiDlgItem kItems[] = {
    {kWidthLabel, UiCtlKind::Text, "Width", 8, 10, 60, 18},
    {kWidth, UiCtlKind::Edit, "", 72, 8, 100, 22, kUiDlgTabStop, 20},
    {kUnit, UiCtlKind::Text, "", 180, 10, 60, 18},
    {kPositive, UiCtlKind::Check, "Positive", 8, 38, 120, 20, kUiDlgTabStop},
    {kRound, UiCtlKind::Check, "Round", 132, 38, 120, 20, kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 100, 68, 72, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 180, 68, 72, 24, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"LINE_DLG", "Line Style", 260, 100, kOk, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

// Lives on the stack of Chg_LineDialog and reaches the window as a pointer. That holds because the
// dialog call returns only after the dialog has closed.
struct LineState {
    Workspace* w;
    int kind;
};

// The first selected layer object's attribute, else the workspace's current one.
DrawAttr shownAttr(Workspace* w)
{
    DrawAttr attr = w->drawAttr ? *w->drawAttr : DrawAttr{};
    const SelList* sel = Sel_CurrentList(w);
    const SelItem* first = sel ? sel->first : nullptr;
    // Anything but a layer object, or an empty selection, leaves the workspace's attribute in
    // place; without that one either, a zeroed attribute is shown.
    if (first && first->kind == kSelObject && first->data[1])
        Item_GetDrawAttr(static_cast<const Item*>(first->data[1]), &attr);
    return attr;
}

void initLine(UiWindow* d, LineState* st)
{
    Ui_SetUserData(d, reinterpret_cast<intptr_t>(st));
    Ui_CenterWindow(d);
    const DrawAttr attr = shownAttr(st->w);
    // Kinds 1, 2 and 3 take titles 15, 16 and 17.
    Ui_SetWindowText(d, Msg_GetText(kMsgDialogs, 14 + st->kind));
    // A negative width is shown as 0.
    Ui_SetDlgItemText(d, kWidth, Units_FormatCurrent(st->w, attr.width < 0 ? 0 : attr.width).text);
    Ui_SetDlgItemText(d, kUnit, Units_NameCurrent(st->w));
    // Only the control of the chosen kind can be edited; the others are disabled but still show
    // the object's values.
    const bool widthOn = st->kind == 1;
    for (int id : {kWidth, kWidthLabel, kUnit})
        Ui_EnableDlgItem(d, id, widthOn);
    Ui_EnableDlgItem(d, kRound, st->kind == 2);
    Ui_EnableDlgItem(d, kPositive, st->kind == 3);
    Ui_CheckDlgButton(d, kRound, (attr.fill & kFillRoundEnds) ? 1 : 0);
    // The box is the inverse of the stored bit: kFillClear set means not positive.
    Ui_CheckDlgButton(d, kPositive, (attr.fill & kFillClear) ? 0 : 1);
}

void acceptLine(UiWindow* d, LineState* st)
{
    Workspace* w = st->w;
    if (st->kind == 1) {
        char text[32] = {};
        Ui_GetDlgItemText(d, kWidth, text, sizeof text);
        // An empty field runs no operation, but the dialog still ends with OK, so the apply step
        // uses the width already in the workspace's attribute.
        if (text[0])
            Cmd_RunOp(w, kOpLineWidth, Units_ParseValueCurrent(w, text), 0, 0, 0, 0, nullptr);
    } else if (st->kind == 2) {
        Cmd_RunOp(w, kOpLineEndCap, Ui_IsDlgButtonChecked(d, kRound) ? 1 : 0, 0, 0, 0, 0, nullptr);
    } else {
        Cmd_RunOp(w, kOpLinePolarity, Ui_IsDlgButtonChecked(d, kPositive) ? 1 : 0, 0, 0, 0, 0, nullptr);
    }
    Ui_EndDialog(d, kIdOk);
}

UiResult lineProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    // Has to come before the user data is read, since initLine is what stores it. Until then the
    // pointer is null and other messages are left unhandled.
    if (message == kWmInitDialog) {
        initLine(d, reinterpret_cast<LineState*>(lParam));
        return 1;
    }
    // The dialog's state, kept in its user data from kWmInitDialog on.
    auto* st = reinterpret_cast<LineState*>(Ui_GetUserData(d));
    if (!st || message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    // The buttons have ids of their own, so the standard OK and Cancel ids are accepted beside
    // them.
    if (id == kOk || id == kIdOk)
        acceptLine(d, st);
    else if (id == kCancel || id == kIdCancel)
        Ui_EndDialog(d, 0);
    return 1;
}

// The frame's hooks for the line style commands; the kind lives in the frame's record.
int kindOf(Workspace* w) { return Edit_SelState(w)->change.variant; }

// Starts from all layer objects and removes sub-kinds. Width drops 2, 3, 5 and 7, end caps drop 4
// as well, and polarity loses only 15 and 16, which are off for every kind.
void setUpFilter(Workspace* w, PickFilter* f)
{
    Filt_SetAllKinds(w, f, 0);
    Filt_SetKind(w, f, kPickObject, 1);
    for (int k : {15, 16})
        Filt_SetKind(w, f, k, 0);
    const int kind = kindOf(w);
    if (kind == 1)
        for (int k : {2, 3, 5, 7})
            Filt_SetKind(w, f, k, 0);
    else if (kind == 2)
        for (int k : {4, 2, 3, 5, 7})
            Filt_SetKind(w, f, k, 0);
}

void finish(Workspace* w)
{
    const int kind = kindOf(w);
    // Cancel runs an operation too, because the selection still has to be redrawn and emptied.
    if (Chg_LineDialog(w, kind) == kIdOk)
        Cmd_RunOp(w, kOpLineApply, kind, 0, 0, 0, 0, nullptr);
    else
        Cmd_RunOp(w, kOpLineCancel, 0, 0, 0, 0, 0, nullptr);
}

void prompt(Workspace* w)
{
    const int kind = kindOf(w);
    // Each kind owns two neighbouring texts: 15 and 16 for the width, 17 and 18 for the end caps,
    // 19 and 20 for the polarity.
    const char* p = Msg_GetText(kMsgPrompts, 13 + 2 * kind);
    const char* q = Msg_GetText(kMsgPrompts, 14 + 2 * kind);
    char text[256];
    switch (w->command->step) {
    // Catalog texts 21 to 23 serve as format strings, so a changed text must keep its
    // placeholders: two strings for 21, one for the other two.
    case kChgPhasePick: std::snprintf(text, sizeof text, Msg_GetText(kMsgPrompts, 21), p, q); break;
    case kChgPhaseWindow1: std::snprintf(text, sizeof text, Msg_GetText(kMsgPrompts, 22), p); break;
    default: std::snprintf(text, sizeof text, Msg_GetText(kMsgPrompts, 23), p); break;
    }
    Edit_Services().showPrompt(w, text);
}

constexpr ChgFrameHooks kHooks{setUpFilter, finish, prompt, nullptr, nullptr};

uint8_t currentAttrOp(Workspace* w, const CmdOpCall& call)
{
    // Turns the operation number into the property, 1 for kOpLineWidth. The end cap and polarity
    // operations must therefore be the next two numbers in that order.
    return static_cast<uint8_t>(Edit_SetCurrentAttrOp(w, call.op - kOpLineWidth + 1, call.a[0]));
}

uint8_t applyOp(Workspace* w, const CmdOpCall& call)
{
    // Cancel passes property 0, which makes the shared function change nothing and only release
    // the selection.
    return static_cast<uint8_t>(Edit_ApplyAttrToSelectionOp(w, call.op == kOpLineApply ? call.a[0] : 0));
}

void copyProperty(DrawAttr* to, const DrawAttr& from, int property)
{
    if (property == 1)
        to->width = from.width;
    else if (property == 2)
        to->fill = (to->fill & ~kFillRoundEnds) | (from.fill & kFillRoundEnds);
    else
        to->fill = (to->fill & ~kFillClear) | (from.fill & kFillClear);
}

} // namespace

int Edit_SetCurrentAttrOp(Workspace* w, int property, int32_t value)
{
    if (!w || !w->drawAttr)
        return 0;
    DrawAttr& a = *w->drawAttr;
    if (property == 1)
        a.width = value;
    else if (property == 2)
        a.fill = value ? (a.fill | kFillRoundEnds) : (a.fill & ~kFillRoundEnds);
    else if (property == 3)
        a.fill = value ? (a.fill & ~kFillClear) : (a.fill | kFillClear);
    else
        return 0;
    return 1;
}

// Handles both apply and cancel: a property outside 1 to 3 skips the edit, yet the redraw and the
// emptying of the selection still happen. Returns 1 only when at least one object was changed.
int Edit_ApplyAttrToSelectionOp(Workspace* w, int property)
{
    SelList* sel = w ? Sel_CurrentList(w) : nullptr;
    if (!sel || !w->drawAttr)
        return 0;
    int changed = 0;
    if (property >= 1 && property <= 3) {
        Undo_EndStep(w);
        // The objects are erased while they still have their old attributes; once the width has
        // changed, the old outline could no longer be drawn over.
        Xf_EditListQuiet(w, sel, Edit_CurrentTransform(w), kXfDrawErase, kXfNothing);
        for (SelItem* s = sel->first; s; s = s->next) {
            if (s->kind != kSelObject || !s->data[1])
                continue;
            auto* item = static_cast<Item*>(s->data[1]);
            DrawAttr attr = {};
            // Starting from the object's own attribute is what keeps its other properties when the
            // whole attribute is written back.
            Item_GetDrawAttr(item, &attr);
            copyProperty(&attr, *w->drawAttr, property);
            // The journal entry has to be made before the setter runs, or it would record the new
            // values as the old ones.
            ModelUndo_RecordDrawAttr(w, static_cast<SList*>(s->data[0]), item);
            // The setter also resets the span, which the journal entry does not keep.
            const uint8_t spanMode = item->spanMode;
            const int32_t spanType = item->spanType;
            Item_SetDrawAttr(&attr, item);
            item->spanMode = spanMode;
            item->spanType = spanType;
            ++changed;
        }
        if (changed)
            App_SetModified(w);
    }
    Xf_EditListQuiet(w, sel, Edit_CurrentTransform(w), kXfDrawNormal, kXfNothing);
    // The highlight is taken off while the list still knows its items; clearing it first would
    // lose them.
    Sel_UnhighlightAll(sel);
    SelList_Clear(sel);
    return changed ? 1 : 0;
}

int Chg_LineDialog(Workspace* w, int kind)
{
    if (!w || kind < 1 || kind > 3)
        return 0;
    LineState st{w, kind};
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    return static_cast<int>(Ui_DialogBoxParam(&kTemplate, owner, lineProc, reinterpret_cast<UiLParam>(&st)));
}

void Chg_LineStyleCommand(Workspace* w, int32_t x, int32_t y, int32_t event, int kind)
{
    EditSelWsState* s = Edit_SelState(w);
    if (!s)
        return;
    // The kind is stored before the frame sees the event, because Start already calls setUpFilter,
    // which reads it. Later events use the stored kind and ignore the argument.
    if (event == kCmdEventStart)
        s->change.variant = kind;
    Chg_FrameEvent(w, x, y, event, kHooks);
}

void Chg_RegisterLineStyle()
{
    for (int32_t id : {kChgCmdLineWidth, kChgCmdLineEndCap, kChgCmdLinePolarity})
        Cmd_RegisterInteractive(id, [](Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute& route) {
            // Any id that is neither width nor end cap counts as polarity, which holds for the
            // three ids registered here; a further one would need its own test.
            const int kind = route.id == kChgCmdLineWidth ? 1 : route.id == kChgCmdLineEndCap ? 2 : 3;
            Chg_LineStyleCommand(w, x, y, event, kind);
        });
    for (int32_t op : {kOpLineWidth, kOpLineEndCap, kOpLinePolarity})
        Cmd_RegisterOp(op, currentAttrOp);
    for (int32_t op : {kOpLineCancel, kOpLineApply})
        Cmd_RegisterOp(op, applyOp);
}
