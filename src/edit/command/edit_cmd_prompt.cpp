// The generic edit command's prompts and rubber bands by state, the edit state record, and the
// check before every rotation.
#include <cmath>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "display/disp_sel.h"
#include "picking/cur_cursor.h"
#include "picking/sel_current.h"
#include "edit/command/edit_cmd.h"
#include "edit/command/internal/edit_cmd_run.h"
#include "edit/edit_services.h"
#include "edit/select/edit_options.h"
#include "edit/select/edit_select.h"
#include "model/aperture_base.h"
#include "model/item.h"
#include "model/model_services.h"
#include "model/sel_item.h"

using namespace edit_cmd;

namespace {

// Every text here is looked up under this number; the small numbers returned by the helpers below,
// such as 13 or 22, are entries under it.
constexpr int kMsg = 378;
constexpr int32_t kShapeNone = 0;
constexpr int32_t kShapeBox = 2;
constexpr int32_t kShapeDrag = 10;
constexpr int32_t kShapeMirrorH = 15;
constexpr int32_t kShapeMirrorV = 16;
constexpr int32_t kShapeCentre = 42;
// Selection items of this kind turn only by right angles; other turns drop them.
constexpr int32_t kSelRightAnglesOnly = 50;
constexpr int32_t kSelLayerObject = 1;

// Commands of the bed-of-nails and flying-probe editors.
constexpr int32_t kCmdDeleteProbe = 1128;
constexpr int32_t kCmdDeleteStiffener = 1129;
constexpr int32_t kCmdMoveProbe = 1130;
constexpr int32_t kCmdMoveTestPoint = 1153;
constexpr int32_t kCmdMoveAlignPoint = 1154;
constexpr int32_t kCmdDeleteTestPoint = 1155;
constexpr int32_t kCmdDeleteAlignPoint = 1156;

const char* text(int number) { return Msg_GetText(kMsg, number); }

// A sub-command without a case of its own gets entry 13, so a newly added one shows the title of
// Move until it is listed here.
int titleOf(int subCommand)
{
    switch (subCommand) {
    case kEditSubMove: return 13;
    case kEditSubCopy: return 14;
    case kEditSubDelete: return 6;
    case kEditSubRotate: return 16;
    case kEditSubMirrorX:
    case kEditSubMirrorY: return 17;
    case kEditSubMoveVertex: return 12;
    case kEditSubAddVertex: return 10;
    case kEditSubDeleteVertex: return 15;
    case kEditSubDeleteSegment: return 11;
    default: return 13;
    }
}

// Only the base-point state looks at the sub-command: entry 25 for a rotation, 26 for adding a
// vertex, 27 for the rest. A state that is not listed gets entry 32.
int stateText(int state, int subCommand)
{
    switch (state) {
    case kEditStatePick:
    case kEditStateMultiple: return 22;
    case kEditStateWindow1: return 23;
    case kEditStateWindow2: return 24;
    case kEditStateBase: return subCommand == kEditSubRotate ? 25 : subCommand == kEditSubAddVertex ? 26 : 27;
    case kEditStateDrag: return 28;
    case kEditStateRotated: return 29;
    case kEditStateAxis: return 30;
    default: return 32;
    }
}

// The buffer is emptied first, so the caller can format it even when neither condition below
// holds.
void detailText(Workspace* w, int state, int subCommand, char* out, int size)
{
    out[0] = '\0';
    const uint8_t mode = w->view->cursorMode;
    if (state == kEditStatePick && subCommand != kEditSubAddVertex && subCommand != kEditSubDeleteSegment)
        Str_CopyN(out, text(21), size);
    // The window hint joins two mode bits, one choosing entry 31 or 32 and the other 8 or 7. The
    // two vertex sub-commands named here get no hint during a window.
    if ((state == kEditStateWindow1 || state == kEditStateWindow2) && subCommand != kEditSubMoveVertex &&
        subCommand != kEditSubDeleteVertex)
        Str_Format(out, size, "%s %s", text(mode & kEditModeOutside ? 31 : 32),
                   text(mode & kEditModeCross ? 8 : 7));
}

bool fixtureEditor(const Workspace* w)
{
    return w->editorMode == kEditorFlyingProbe || w->editorMode == kEditorBedOfNails;
}

// The item text of the fixture editors' prompts.
int fixtureItemText(int32_t command, int state)
{
    // Only the three move commands change their text while dragging; the delete commands show the
    // same entry in every state.
    const bool dragging = state == kEditStateDrag;
    switch (command) {
    case kCmdMoveProbe: return dragging ? 45 : 43;
    case kCmdDeleteProbe: return 43;
    case kCmdDeleteStiffener: return 44;
    case kCmdMoveTestPoint: return dragging ? 28 : 41;
    case kCmdDeleteTestPoint: return 41;
    case kCmdMoveAlignPoint: return dragging ? 28 : 42;
    case kCmdDeleteAlignPoint: return 42;
    default: return 22;
    }
}

// The angle is brought into 0 to 360 and then compared with the nearest multiple of 90, within
// 0.001. For example -90 becomes 270 with remainder 0 and passes, 89.9995 passes because it is
// 0.0005 short of 90, and 45 fails both tests.
bool isRightAngle(double angle)
{
    double reduced = std::fmod(angle, 360.0);
    if (reduced < 0)
        reduced += 360.0;
    // The remainder lies from 0 up to 90, so an angle just below a right angle leaves nearly 90
    // and not nearly 0; that is why both ends are tested.
    const double off = std::fmod(reduced, 90.0);
    return off < 0.001 || 90.0 - off < 0.001;
}

// The first layer object drawn with a defined aperture that is not round.
const SelItem* nonRoundApertureObject(Workspace* w)
{
    const SelList* list = Sel_CurrentList(w);
    for (const SelItem* i = list ? list->first : nullptr; i; i = i->next) {
        const auto* item = i->kind == kSelLayerObject ? static_cast<const Item*>(i->data[1]) : nullptr;
        // The aperture is looked up only for objects whose width is below 1; a width of 1 or more
        // skips the object.
        if (!item || item->width >= 1)
            continue;
        Aperture* ap = Model_Services().getAperture(w, item->aperture);
        if (ap && !ApBase_IsSharedNull(ap) && !ap->IsRoundShape())
            return i;
    }
    return nullptr;
}

// Drops the items that cannot turn by the angle; 1 when any went.
int dropRightAngleOnly(Workspace* w)
{
    SelList* list = Sel_CurrentList(w);
    int dropped = 0;
    // The loop has no step of its own: a kept item advances through next, a dropped one through
    // the pointer EditSel_DropItem returns, because the dropped item must not be read again. Each
    // item is drawn before it leaves the list.
    for (SelItem* i = list ? list->first : nullptr; i;) {
        if (i->kind != kSelRightAnglesOnly) {
            i = i->next;
            continue;
        }
        Disp_DrawSelItem(w, i, 0);
        i = EditSel_DropItem(list, i);
        dropped = 1;
    }
    return dropped;
}

} // namespace

// Builds the prompt from the command's current step, so the step has to be set before the call.
// The text is kept in the run record and handed from there to the showPrompt service. Without a
// run record, a command or a view nothing changes.
void Edit_Prompt(Workspace* w, int subCommand)
{
    EditCmdRun* r = runOf(w);
    if (!r || !w->command || !w->view)
        return;
    const int state = w->command->step;
    const uint8_t mode = w->view->cursorMode;
    // Group is tested before multiple, so with both bits set the prompt shows the group word,
    // entry 18.
    const char* modeWord = text(mode & kEditModeGroup ? 18 : mode & kEditModeMultiple ? 19 : 20);
    // The fixture editors choose their text by command id instead of sub-command state, and their
    // prompt has entry 20 in place of the mode word.
    if (fixtureEditor(w)) {
        Str_Format(r->prompt, sizeof r->prompt, "[%s: %s] %s", text(titleOf(subCommand)), text(20),
                   text(fixtureItemText(w->command->commandId, state)));
    } else {
        char detail[kEditPromptSize];
        detailText(w, state, subCommand, detail, sizeof detail);
        Str_Format(r->prompt, sizeof r->prompt, "[%s: %s] %s %s", text(titleOf(subCommand)), modeWord,
                   text(stateText(state, subCommand)), detail);
    }
    Edit_Services().showPrompt(w, r->prompt);
}

// Chooses the cursor's rubber band from the command's step and the sub-command. Callers set the
// step and the current point first, since the anchored shapes start at that point.
void Edit_SetRubberBand(Workspace* w, int subCommand)
{
    if (!w || !w->command || !w->view)
        return;
    GeomPoint current = currentPoint(w);
    const bool dragger = subCommand == kEditSubMove || subCommand == kEditSubMoveVertex ||
                         subCommand == kEditSubAddVertex;
    switch (w->command->step) {
    case kEditStateWindow2: Cur_SetRubberBand(w, &current, nullptr, kShapeBox); return;
    case kEditStateBase:
        if (subCommand == kEditSubAddVertex)
            Cur_SetRubberBand(w, &current, nullptr, kShapeDrag);
        else
            Cur_SetRubberBand(w, nullptr, nullptr, kShapeCentre);
        return;
    // A sub-command not named here, such as a mirror, leaves the band of the previous step in
    // place.
    case kEditStateDrag:
        if (dragger)
            Cur_SetRubberBand(w, &current, nullptr, kShapeDrag);
        else if (subCommand == kEditSubCopy)
            Cur_SetRubberBand(w, nullptr, nullptr, kShapeDrag);
        else if (subCommand == kEditSubRotate)
            Cur_SetRubberBand(w, nullptr, nullptr, kShapeCentre);
        return;
    case kEditStateRotated: Cur_SetRubberBand(w, nullptr, nullptr, kShapeCentre); return;
    case kEditStateAxis:
        Cur_SetRubberBand(w, nullptr, nullptr, Edit_MirrorAxis(w) == 1 ? kShapeMirrorV : kShapeMirrorH);
        return;
    // Any other step removes the band and also zeroes the transform fields of the edit state, so
    // values set before this call do not survive it. Only the mirror axis is kept.
    default:
        Cur_SetRubberBand(w, nullptr, nullptr, kShapeNone);
        clearEditState(w);
        return;
    }
}

// Writes the transform in one go, leaving the mirror axis option alone. A null words pointer keeps
// the four words already stored; pass an array of zeros to clear them.
void Edit_SetEditState(Workspace* w, double angle, int32_t mirror, int32_t offsetX, int32_t offsetY,
                       const int32_t words[4], int32_t centreX, int32_t centreY)
{
    if (!w || !w->view)
        return;
    WsEditState& e = w->view->editState;
    e.angle = angle;
    e.mirror = mirror;
    e.offsetX = offsetX;
    e.offsetY = offsetY;
    for (int i = 0; i < 4 && words; ++i)
        e.words[i] = words[i];
    e.centreX = centreX;
    e.centreY = centreY;
}

// Copies the whole record, mirror axis included, so a later restore also brings back the axis that
// was set at this moment. With a null argument or no view the output is left unwritten.
void Edit_SaveEditState(Workspace* w, WsEditState* out)
{
    if (w && w->view && out)
        *out = w->view->editState;
}

void Edit_RestoreEditState(Workspace* w, const WsEditState* saved)
{
    if (w && w->view && saved)
        w->view->editState = *saved;
}

// Answers 1 when the rotation may go ahead and 0 when it may not. The user is asked up to two
// questions: one after items that cannot turn by the angle were dropped, one when a layer object
// uses an aperture that is not round.
int Edit_CheckRotate(Workspace* w)
{
    if (!w || !w->view)
        return 0;
    // Found before anything is dropped, yet the pointer stays good: the drop removes items of kind
    // 50 only, and this one is of kind 1.
    const SelItem* nonRound = nonRoundApertureObject(w);
    // The order of the conditions matters. Items are dropped only when the angle is not a right
    // angle, and the question comes only when something went. The drop comes before the question,
    // so it stands whatever the answer.
    if (!isRightAngle(Edit_RotationAngle(w)) && dropRightAngleOnly(w) &&
        Ui_AskYesNo(w, text(47), text(35)) != kUiYes)
        return 0;
    if (!nonRound)
        return 1;
    // The message names the first such object by its D-code number and the lower left corner of
    // its box; further ones are not listed.
    const auto* item = static_cast<const Item*>(nonRound->data[1]);
    char where[64];
    Cur_FormatPosition(w, GeomPoint{item->box.xmin, item->box.ymin}, where, sizeof where);
    char message[256];
    Str_FormatChecked(message, sizeof message, text(37), int(ApBase_DcodeIndexToNumber(item->aperture)), where);
    return Ui_AskYesNo(w, message, text(35)) == kUiYes ? 1 : 0;
}
