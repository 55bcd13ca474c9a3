// The edit options and the macro operations that set them.
#include "edit/select/edit_options.h"

#include <cstdio>
#include <cstring>

#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "edit/edit_services.h"
#include "edit/select/edit_sel_state.h"
#include "edit/select/edit_select.h"
#include "edit/xform/xf_edit.h"
#include "edit/xform/xf_transform.h"
#include "core/ws_settings.h"
#include "picking/sel_current.h"
#include "model/layer.h"
#include "model/sel_item.h"

namespace {

// Holds the options of the edit commands and changes them through macro operations. The masks,
// angles and mirror setting live in the view; the copy count, range texts, target layer and
// copy-layer list live in the selection state. Operations return 0 when they refuse a call, and
// those that change masks or texts do so while the running command is suspended. Copy count,
// mirror axis and angles are also written to the preferences, from which Edit_AdaptOptionsAtStart
// reloads them before it resets the masks and texts.
constexpr int kMsgEditOptions = 378;

constexpr const char* kSection = "EditOptions";
constexpr int32_t kFieldMirror = 1110;
constexpr int32_t kFieldRotation = 1111;
constexpr int32_t kFieldCopies = 1112;
constexpr int32_t kFieldTurn = 1136;

WsView* viewOf(Workspace* w) { return w ? w->view : nullptr; }

void writeInt(const char* key, long long value)
{
    // The longest value, the lowest 64-bit number, takes 20 characters and a terminator, so it
    // fits.
    char text[32];
    std::snprintf(text, sizeof text, "%lld", value);
    Pref_WriteString(kSection, key, text);
}

// Angles are kept in hundredths of a degree, as the operations take them.
long long hundredths(double degrees) { return static_cast<long long>(degrees * 100.0 + (degrees < 0 ? -0.5 : 0.5)); }

// Bit `bit` of a mask on (1) or off (0); other values leave it.
int32_t withBit(int32_t mask, int32_t bit, int32_t on) { return on ? (mask | bit) : (mask & ~bit); }

// Returns the live buffer, not a copy: a pointer obtained earlier shows later changes. Any number
// other than 0 or 1 selects the tab id text.
char* rangeText(Workspace* w, int which)
{
    EditSelWsState* s = Edit_SelState(w);
    if (!s)
        return nullptr;
    return which == 0 ? s->dcodeText : which == 1 ? s->toolRefText : s->tabIdText;
}

int setRange(Workspace* w, int which, const char* text)
{
    char* field = rangeText(w, which);
    if (!field)
        return 0;
    // A null text counts as an empty one.
    if (!text)
        text = "";
    // A text that leaves no room for the terminator is refused whole rather than cut, and the old
    // text stays. The warning therefore names the size less one as the longest allowed.
    if (std::strlen(text) >= static_cast<size_t>(kEditRangeTextSize)) {
        char message[160];
        Str_FormatChecked(message, sizeof message, Msg_GetText(kMsgEditOptions, 51), kEditRangeTextSize - 1);
        Ui_Warn(w, message, Msg_GetText(kMsgEditOptions, 50));
        return 0;
    }
    Str_CopyN(field, text, kEditRangeTextSize);
    return 1;
}

// Around a change the running edit command must see: it rebuilds its filters on the resume.
template <class Change> void suspended(Workspace* w, bool focus, Change change)
{
    Cmd_SuspendCurrent(w);
    change();
    Cmd_ResumeSuspended(w);
    if (focus)
        App_FocusMain(w);
}

uint8_t setCopiesOp(Workspace* w, const CmdOpCall& call)
{
    EditSelWsState* s = Edit_SelState(w);
    if (!s)
        return 0;
    s->copies = call.a[0];
    // The preference has to be written too, because readSettings loads it over the value in memory
    // when options are next adapted.
    writeInt("Copies", call.a[0]);
    Edit_Services().refreshToolBarField(w, kFieldCopies);
    return 1;
}

uint8_t setMirrorAxisOp(Workspace* w, const CmdOpCall& call)
{
    if (!viewOf(w))
        return 0;
    // Only 1 and 2 are valid axes; anything else warns and changes nothing.
    if (call.a[0] != 1 && call.a[0] != 2) {
        Ui_Warn(w, Msg_GetText(kMsgEditOptions, 52), Msg_GetText(kMsgEditOptions, 50));
        return 0;
    }
    w->view->editState.mirrorAxis = call.a[0];
    // The mirror value is the opposite number: axis 1 gives 2 and axis 2 gives 1.
    w->view->editState.mirror = 3 - call.a[0];
    writeInt("MirrorAxis", call.a[0]);
    Edit_Services().refreshToolBarField(w, kFieldMirror);
    return 1;
}

// Index 0 is the rotation angle, 1 the turn angle. 4500 is kept as 45.0 degrees in the view but
// stored as the integer 4500. The caller must have checked that there is a view.
void setAngle(Workspace* w, int which, int32_t hundredthsOfDegree)
{
    w->view->angles[which] = hundredthsOfDegree * 0.01;
    writeInt(which == 0 ? "RotationAngle100" : "TurnAngle100", hundredthsOfDegree);
    Edit_Services().refreshToolBarField(w, which == 0 ? kFieldRotation : kFieldTurn);
}

// Whole degrees; the setter takes hundredths, as the tool bar's field does. Degrees beyond what
// hundredths in 32 bits hold are refused.
uint8_t setRotationAngleOp(Workspace* w, const CmdOpCall& call)
{
    // The limit is 21474836, whose hundredfold 2147483600 still fits in 32 bits; one degree more
    // would overflow the multiplication below.
    constexpr int32_t kLimit = 2147483647 / 100;
    if (!viewOf(w) || call.a[0] > kLimit || call.a[0] < -kLimit)
        return 0;
    setAngle(w, 0, call.a[0] * 100);
    return 1;
}

uint8_t setRot100AngleOp(Workspace* w, const CmdOpCall& call)
{
    if (!viewOf(w))
        return 0;
    setAngle(w, 0, call.a[0]);
    return 1;
}

uint8_t setTurn100AngleOp(Workspace* w, const CmdOpCall& call)
{
    if (!viewOf(w))
        return 0;
    setAngle(w, 1, call.a[0]);
    return 1;
}

uint8_t setMoveControlOp(Workspace* w, const CmdOpCall& call)
{
    // Sets the same value that selectionToLayers tests for its warning and returns to 0 at both
    // its start and its end.
    Edit_SetSkippedItems(w, call.a[0]);
    return 1;
}

uint8_t setCopyLayerOp(Workspace* w, const CmdOpCall& call)
{
    if (call.a[0] < 0)
        return 1; // no layer has a negative number: nothing to add or remove
    // A non-zero second argument adds the layer, zero removes it. Adding can fail for lack of
    // memory; removing a layer that is not listed still counts as done.
    if (call.a[1])
        return static_cast<uint8_t>(Edit_AddCopyLayer(w, call.a[0]));
    Edit_RemoveCopyLayer(w, call.a[0]);
    return 1;
}

// Move to layer (code 13, one target) and Copy to layers (code 14, each target in turn) of the
// current selection. The selection then becomes the previous one and is cleared; objects that
// could not change layer are told about once, unless a macro plays.
uint8_t selectionToLayers(Workspace* w, int code, Layer* const* targets, int count)
{
    // Reset first, so that the warning below reflects this run only.
    Edit_SetSkippedItems(w, 0);
    Edit_SelectionToLayers(w, code, targets, count);
    Edit_SetTargetLayer(w, nullptr);
    App_SetModified(w);
    SelList* current = Sel_CurrentList(w);
    if (!SelList_IsEmpty(current)) {
        const int sub = code == kXfMoveToLayer ? kEditSubMoveToLayer : kEditSubCopy;
        // Must precede the clear, which would leave nothing to remember. The sub-command goes with
        // it, so a move and a copy are remembered differently.
        EditSel_RememberSelection(sub, current, Edit_PreviousList(w));
        EditSel_ClearCurrent(w, 1);
    }
    if (Edit_SkippedItems(w) && w->interactive)
        Ui_Warn(w, Msg_GetText(kMsgEditOptions, code == kXfMoveToLayer ? 2 : 3), Msg_GetText(kMsgEditOptions, 1));
    Edit_SetSkippedItems(w, 0);
    return 1;
}

uint8_t moveToLayerOp(Workspace* w, const CmdOpCall& call)
{
    if (!viewOf(w) || call.a[0] < 0)
        return 0;
    // The target layer is made if it does not exist yet; the operation fails only when that gives
    // none.
    Layer* target = Layer_GetOrCreate(Layer_CurrentList(w), call.a[0]);
    if (!target)
        return 0;
    return selectionToLayers(w, kXfMoveToLayer, &target, 1);
}

// The copy-to-layers list is emptied whatever became of the copies.
uint8_t copyToLayersOp(Workspace* w, const CmdOpCall&)
{
    if (!viewOf(w))
        return 0;
    // At most this many entries of the list are taken in one run.
    constexpr int kMaxLayers = 1024;
    int32_t numbers[kMaxLayers];
    Layer* targets[kMaxLayers];
    const int n = Edit_CopyLayers(w, numbers, kMaxLayers);
    // Layers that cannot be obtained are passed over and the targets stay packed, so the count may
    // be lower than n.
    int count = 0;
    for (int i = 0; i < n; ++i)
        if (Layer* t = Layer_GetOrCreate(Layer_CurrentList(w), numbers[i]))
            targets[count++] = t;
    uint8_t done = selectionToLayers(w, kXfCopyToLayer, targets, count);
    Edit_ClearCopyLayers(w);
    return done;
}

// The six kinds with a tool-bar check box.
struct BoxRow {
    int32_t op;
    int32_t bit;
    int32_t box;
};
// Used for registering as well as for handling, so a new row here is enough to connect another
// check box.
constexpr BoxRow kBoxes[] = {{kOpSetEditDraw, kEditDraws, 1125},      {kOpSetEditFlash, kEditFlashes, 1126},
                             {kOpSetEditComponent, kEditComponents, 1131}, {kOpSetEditVia, kEditVias, 1130},
                             {kOpSetEditDrill, kEditNcDrill, 1193},    {kOpSetEditMill, kEditNcMill, 1194}};

uint8_t setKindBoxOp(Workspace* w, const CmdOpCall& call)
{
    if (!viewOf(w))
        return 0;
    for (const BoxRow& row : kBoxes)
        if (row.op == call.op) {
            suspended(w, false, [&] { Edit_SetKindMask(w, withBit(Edit_KindMask(w), row.bit, call.a[0])); });
            // The box is set from the argument after the mask, so the two agree even when the call
            // did not come from the tool bar.
            Edit_Services().checkToolBarBox(w, row.box, call.a[0] ? 1 : 0);
            return 1;
        }
    return 0;
}

// Texts and polygons (10425 to 10429): the bit is the operation's constant.
uint8_t setKindOp(Workspace* w, const CmdOpCall& call)
{
    // A constant of 0 names no bit, so the call is refused.
    if (!viewOf(w) || !call.constant)
        return 0;
    // With a mask of 0x7DF and a constant of 0x10, argument 0 gives 0x7CF and any other argument
    // leaves 0x7DF.
    suspended(w, true, [&] { Edit_SetKindMask(w, withBit(Edit_KindMask(w), call.constant, call.a[0])); });
    return 1;
}

// NC element sorts (10870 to 10879): the bit is the operation's constant.
uint8_t setNcSortOp(Workspace* w, const CmdOpCall& call)
{
    if (!viewOf(w) || !call.constant)
        return 0;
    suspended(w, true, [&] { Edit_SetNcMask(w, withBit(Edit_NcMask(w), call.constant, call.a[0])); });
    return 1;
}

uint8_t setRangeOp(Workspace* w, const CmdOpCall& call)
{
    const int which = call.op == kOpSetByDcode ? 0 : call.op == kOpSetByToolRef ? 1 : 2;
    // Set inside the change and returned after the resume. A 1 means the text was stored, not that
    // the filter accepts its syntax: that is checked when the filters are set up, and a rejected
    // text is cleared then.
    int ok = 0;
    suspended(w, true, [&] { ok = setRange(w, which, call.text); });
    return static_cast<uint8_t>(ok);
}

uint8_t addPreviousOp(Workspace* w, const CmdOpCall&)
{
    if (!viewOf(w))
        return 0;
    Cmd_SuspendCurrent(w);
    // Set between suspending and resuming, so that the resumed command finds the bit already
    // there.
    w->view->cursorMode = static_cast<uint8_t>(w->view->cursorMode | kEditModeAddPrevious);
    Cmd_ResumeSuspended(w);
    App_FocusMain(w);
    return 1;
}

void readSettings(Workspace* w)
{
    EditSelWsState* s = Edit_SelState(w);
    if (!s || !viewOf(w))
        return;
    PrefHold hold;
    // The present value serves as the fallback, so a missing preference changes nothing.
    s->copies = Pref_ReadInt(kSection, "Copies", s->copies);
    const int axis = Pref_ReadInt(kSection, "MirrorAxis", w->view->editState.mirrorAxis);
    // A stored axis other than 1 or 2 is ignored, which keeps axis and mirror a matching pair.
    if (axis == 1 || axis == 2) {
        w->view->editState.mirrorAxis = axis;
        w->view->editState.mirror = 3 - axis;
    }
    for (int which = 0; which < 2; ++which) {
        const char* key = which == 0 ? "RotationAngle100" : "TurnAngle100";
        const long long kept = hundredths(w->view->angles[which]);
        // The fallback angle must fit an int before the cast; one that does not is replaced by 0.
        const bool fits = kept >= -2147483647LL && kept <= 2147483647LL;
        w->view->angles[which] = Pref_ReadInt(kSection, key, fits ? static_cast<int>(kept) : 0) * 0.01;
    }
}

} // namespace

// Without a view both masks read as 0, that is, every option off.
int32_t Edit_KindMask(Workspace* w) { return viewOf(w) ? w->view->optionMasks[0] : 0; }
int32_t Edit_NcMask(Workspace* w) { return viewOf(w) ? w->view->optionMasks[1] : 0; }

// Stores the mask only. A running command keeps its filters, so a change made during one belongs
// inside `suspended`.
void Edit_SetKindMask(Workspace* w, int32_t mask)
{
    if (viewOf(w))
        w->view->optionMasks[0] = mask;
}

void Edit_SetNcMask(Workspace* w, int32_t mask)
{
    if (viewOf(w))
        w->view->optionMasks[1] = mask;
}

// These getters never return null: without a selection state they give an empty text.
const char* Edit_DcodeText(Workspace* w)
{
    const char* t = rangeText(w, 0);
    return t ? t : "";
}
const char* Edit_ToolRefText(Workspace* w)
{
    const char* t = rangeText(w, 1);
    return t ? t : "";
}
const char* Edit_TabIdText(Workspace* w)
{
    const char* t = rangeText(w, 2);
    return t ? t : "";
}
// The setters return 1 when the text was stored and 0 when it was too long or there is no state.
int Edit_SetDcodeText(Workspace* w, const char* text) { return setRange(w, 0, text); }
int Edit_SetToolRefText(Workspace* w, const char* text) { return setRange(w, 1, text); }
int Edit_SetTabIdText(Workspace* w, const char* text) { return setRange(w, 2, text); }

void Edit_ClearRangeTexts(Workspace* w)
{
    // Empties the buffers in place, without a warning and without suspending the running command.
    for (int which = 0; which < 3; ++which)
        if (char* t = rangeText(w, which))
            t[0] = '\0';
}

int32_t Edit_CopyCount(Workspace* w)
{
    EditSelWsState* s = Edit_SelState(w);
    return s ? s->copies : 0;
}

int Edit_MirrorAxis(Workspace* w) { return viewOf(w) ? w->view->editState.mirrorAxis : 0; }
double Edit_RotationAngle(Workspace* w) { return viewOf(w) ? w->view->angles[0] : 0.0; }
double Edit_TurnAngle(Workspace* w) { return viewOf(w) ? w->view->angles[1] : 0.0; }

int32_t Edit_SkippedItems(Workspace* w)
{
    EditSelWsState* s = Edit_SelState(w);
    return s ? s->skippedItems : 0;
}

void Edit_SetSkippedItems(Workspace* w, int32_t value)
{
    if (EditSelWsState* s = Edit_SelState(w))
        s->skippedItems = value;
}

Layer* Edit_TargetLayer(Workspace* w)
{
    EditSelWsState* s = Edit_SelState(w);
    return s ? s->targetLayer : nullptr;
}

void Edit_SetTargetLayer(Workspace* w, Layer* layer)
{
    if (EditSelWsState* s = Edit_SelState(w))
        s->targetLayer = layer;
}

int Edit_AddCopyLayer(Workspace* w, int32_t layer)
{
    EditSelWsState* s = Edit_SelState(w);
    if (!s || layer < 0)
        return 0;
    // Allocated before the list is touched, so a failure leaves it as it was.
    auto* entry = static_cast<EditCopyLayer*>(Mem_TryAlloc(sizeof(EditCopyLayer)));
    if (!entry)
        return 0;
    entry->layer = layer;
    EditCopyLayer** at = &s->copyLayers;
    // Keeps the list ascending and goes past equal numbers, so duplicates are kept: adding 3 to 2,
    // 5 gives 2, 3, 5, and adding 5 again gives 2, 3, 5, 5. Walking the links themselves spares a
    // special case for the head.
    while (*at && (*at)->layer <= layer)
        at = &(*at)->next;
    entry->next = *at;
    *at = entry;
    return 1;
}

void Edit_RemoveCopyLayer(Workspace* w, int32_t layer)
{
    EditSelWsState* s = Edit_SelState(w);
    for (EditCopyLayer** at = s ? &s->copyLayers : nullptr; at && *at;) {
        EditCopyLayer* e = *at;
        // Every entry with this number goes, not just the first. After an unlink `at` already
        // refers to the following entry, so it must not advance.
        if (e->layer == layer) {
            *at = e->next;
            Mem_Free(e, sizeof(EditCopyLayer));
        } else {
            at = &e->next;
        }
    }
}

void Edit_ClearCopyLayers(Workspace* w)
{
    EditSelWsState* s = Edit_SelState(w);
    while (EditCopyLayer* e = s ? s->copyLayers : nullptr) {
        // The next link is read before its entry is freed.
        s->copyLayers = e->next;
        Mem_Free(e, sizeof(EditCopyLayer));
    }
}

int Edit_CopyLayers(Workspace* w, int32_t* out, int size)
{
    EditSelWsState* s = Edit_SelState(w);
    int n = 0;
    for (const EditCopyLayer* e = s ? s->copyLayers : nullptr; e && n < size; e = e->next)
        out[n++] = e->layer;
    // The number of entries written, which is less than the list's length when the array is too
    // small.
    return n;
}

void Edit_AdaptOptionsAtStart(Workspace* w, int subCommand)
{
    if (!viewOf(w))
        return;
    readSettings(w);
    if (w->editorMode == kEditorNc) {
        // In the NC editor both masks are replaced outright, so earlier choices do not carry over.
        Edit_SetKindMask(w, kEditNcDrill | kEditNcMill);
        Edit_SetNcMask(w, kEditNcDefault);
    } else {
        // Switches bits 0 to 4 and 6 to 10 back on and leaves the others as they were: 0 becomes
        // 0x7DF, while 0x20 becomes 0x7FF.
        int32_t mask = Edit_KindMask(w) | 0x7DF;
        // A delete starts without vias and components, so they can be picked only once their
        // options are switched on again.
        if (subCommand == kEditSubDelete)
            mask &= ~(kEditVias | kEditComponents);
        Edit_SetKindMask(w, mask);
    }
    // Range texts hold for one command only; the next start begins with every code accepted.
    Edit_ClearRangeTexts(w);
}

void Edit_RegisterOptionOps()
{
    Edit_RegisterSelStateService();
    Cmd_RegisterOp(kOpSetCopies, setCopiesOp);
    Cmd_RegisterOp(kOpSetMirrorAxis, setMirrorAxisOp);
    Cmd_RegisterOp(kOpSetRotationAngle, setRotationAngleOp);
    Cmd_RegisterOp(kOpSetRot100Angle, setRot100AngleOp);
    Cmd_RegisterOp(kOpSetTurn100Angle, setTurn100AngleOp);
    Cmd_RegisterOp(kOpSetMoveControl, setMoveControlOp);
    Cmd_RegisterOp(kOpSetCopyLayer, setCopyLayerOp);
    Cmd_RegisterOp(kOpMoveToLayer, moveToLayerOp);
    Cmd_RegisterOp(kOpCopyToLayers, copyToLayersOp);
    // The rows share one handler, which finds its row again by the operation number.
    for (const BoxRow& row : kBoxes)
        Cmd_RegisterOp(row.op, setKindBoxOp);
    for (int32_t op = 10425; op <= 10429; ++op)
        Cmd_RegisterOp(op, setKindOp);
    for (int32_t op = 10870; op <= 10879; ++op)
        Cmd_RegisterOp(op, setNcSortOp);
    for (int32_t op : {kOpSetByDcode, kOpSetByToolRef, kOpSetByTabId})
        Cmd_RegisterOp(op, setRangeOp);
    Cmd_RegisterOp(kOpAddPrevious, addPreviousOp);
}
