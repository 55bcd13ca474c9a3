// Spin Image and Convert to Polygons.
#include "edit/command/edit_spin.h"

#include "apertures/ap_custom.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/sel_current.h"
#include "picking/snap_obj.h"
#include "edit/command/edit_cmd.h"
#include "edit/command/internal/edit_cmd_run.h"
#include "edit/edit_services.h"
#include "edit/select/edit_filters.h"
#include "edit/select/edit_select.h"
#include "edit/select/edit_toolbar.h"
#include "edit/xform/xf_edit.h"
#include "edit/xform/xf_transform.h"
#include "journal/undo_journal.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "platform/ui/ui_msgbox.h"

namespace {

constexpr int kMsgEdit = 378;
constexpr int kPickPanelImage = 67;

// The order counts: the general rotation set-up comes first, then every kind is switched off, and
// last the panel image kind is switched on again. Switching it on earlier would lose it. The
// iterator is reset once the filter is final.
void setUpFilters(Workspace* w, EditCmdRun* r)
{
    Edit_SetupFilters(w, r->editFilter, r->snapFilter, kEditSubRotate);
    Filt_SetAllKinds(w, r->editFilter, 0);
    Filt_SetKinds56To64(w, r->editFilter, 0);
    Filt_SetKind(w, r->editFilter, kPickPanelImage, 1);
    Filt_ResetIterator(w, r->editFilter);
}

void start(Workspace* w, EditSelWsState* s)
{
    EditCmdRun* r = &s->run;
    // The user's snap setting is saved before Snap_Enable below turns snapping on; Edit_SpinImage
    // hands it back when the command is done.
    s->savedSnap = Snap_IsObjectSnapOn(w);
    // Going through the addresses lets the loop replace the pointers in the record itself, so
    // filters left from an earlier run are freed and not leaked.
    for (PickFilter** f : {&r->editFilter, &r->snapFilter}) {
        Filt_Free(w, *f);
        *f = Filt_New(w);
    }
    setUpFilters(w, r);
    Edit_BuildToolBar(w);
    w->command->step = 0;
    w->command->done = 0;
    // The old selection is drawn normally while it is still in the list; after the clear there
    // would be nothing left to draw.
    edit_cmd::draw(w, kXfDrawNormal);
    EditSel_ClearCurrent(w, 1);
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    const int32_t none[4] = {};
    Edit_SetEditState(w, 0.0, 0, 0, 0, none, 0, 0);
    EditSel_SetInside(w, 0);
    Snap_Enable(w, 1);
    r->consumed = 0;
}

// The image under the click turns a quarter turn about its own place.
void spinAt(Workspace* w, EditCmdRun* r, int32_t x, int32_t y)
{
    if (w->command->step != 0)
        return;
    r->consumed = 0;
    Filt_ResetIterator(w, r->editFilter);
    // A click that finds nothing leaves the drawing and the modified flag untouched.
    if (!Edit_PickAtPoint(w, x, y, r->editFilter, 1) || SelList_IsEmpty(Sel_CurrentList(w)))
        return;
    // The image is erased at its old angle before the transform changes it.
    if (edit_cmd::transparencyOff(w))
        edit_cmd::draw(w, kXfDrawErase);
    const int32_t none[4] = {};
    // The quarter turn is put into the edit state just before the current transform is taken from
    // it, and set back to 0 after the edit, so each click turns by 90 and angles do not add up in
    // the state.
    Edit_SetEditState(w, 90.0, 0, 0, 0, none, 0, 0);
    Xf_EditSelection(w, Edit_CurrentTransform(w), kXfDrawNormal, kXfRotate);
    EditSel_ClearCurrent(w, 1);
    Edit_SetEditState(w, 0.0, 0, 0, 0, none, 0, 0);
    App_SetModified(w);
}

void step(Workspace* w, EditSelWsState* s, int32_t x, int32_t y, int32_t event)
{
    EditCmdRun* r = &s->run;
    const int32_t none[4] = {};
    switch (event) {
    case kCmdEventStart: start(w, s); break;
    case kCmdEventPoint: spinAt(w, r, x, y); break;
    case kCmdEventEnd:
        if (edit_cmd::transparencyOff(w)) {
            edit_cmd::draw(w, kXfDrawErase);
            edit_cmd::draw(w, kXfDrawNormal);
        }
        Cur_SetRubberBand(w, nullptr, nullptr, 0);
        Edit_SetEditState(w, 0.0, 0, 0, 0, none, 0, 0);
        w->command->done = 1;
        break;
    // Going back ends the command only when nothing is selected in step 0.
    case kCmdEventBack:
        if (w->command->step == 0 && SelList_IsEmpty(Sel_CurrentList(w)))
            w->command->done = 1;
        Edit_SetRubberBand(w, kEditSubRotate);
        break;
    case kCmdEventSuspend: Cur_SetRubberBand(w, nullptr, nullptr, 0); break;
    // The filters still exist after a suspension, so they are only set up again, not created anew.
    case kCmdEventResume: setUpFilters(w, r); break;
    default: break;
    }
}

} // namespace

// All checks come before the cursor is hidden, so every path that hides it also shows it again.
// When the step marks the command done, the filters and the saved snap go to Edit_ResetOptions;
// otherwise the prompt and band are refreshed, except on a suspension, which has just removed the
// band.
void Edit_SpinImage(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    EditSelWsState* s = Edit_SelState(w);
    if (!s || !w->command || !w->view || !Sel_CurrentList(w))
        return;
    Cur_Hide(w);
    step(w, s, x, y, event);
    if (w->command->done) {
        Edit_ResetOptions(w, &s->run.editFilter, &s->run.snapFilter, s->savedSnap);
    } else if (event != kCmdEventSuspend) {
        Edit_Services().showPrompt(w, Msg_GetText(kMsgEdit, 48));
        Edit_SetRubberBand(w, kEditSubRotate);
    }
    Cur_Show(w);
}

int Edit_CapConvertToPolygons(Workspace* w)
{
    if (!w)
        return 0;
    Edit_Services().showPrompt(w, Msg_GetText(kMsgEdit, 38));
    // Closes any undo step still open, so that the conversion is not joined to earlier edits.
    Undo_EndStep(w);
    CapDef* def = w->design ? w->design->editCap : nullptr;
    const SList* items = def ? Obj_CapDefItems(def) : nullptr;
    int result = 0;
    // Entry 39 stays when there is no definition or it has no items; 40 is shown when the
    // conversion returns 0 and 46 when it succeeds. The box appears in all three cases.
    int message = 39;
    if (items && items->count > 0) {
        result = Ap_FlattenCapDef(w, def);
        message = result ? 46 : 40;
        if (result)
            App_SetModified(w);
    }
    Ui_MessageBoxFlags(w, Msg_GetText(kMsgEdit, message), Msg_GetText(kMsgEdit, 38), kMbOk | kMbIconExclamation);
    return result;
}

void Edit_RegisterSpinAndConvert()
{
    Cmd_RegisterInteractive(kEditCmdSpinImage, [](Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&) {
        Edit_SpinImage(w, x, y, event);
    });
    // An immediate command receives no later events, so the handler marks it done itself. The
    // conversion answers 0 for a null workspace, and the check keeps the line after it from
    // reading one.
    Cmd_RegisterImmediate(kEditCmdCapToPolygons, [](Workspace* w, int32_t, int32_t, const CmdRoute&) {
        const int32_t converted = Edit_CapConvertToPolygons(w);
        if (w && w->command)
            w->command->done = 1;
        return converted;
    });
}
