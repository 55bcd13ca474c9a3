// Draw To Custom (command 609) and the shell services of the aperture table files.
#include "shell/app_capbuild.h"

#include <cstdio>

#include "apertures/ap_services.h"
#include "apertures/aplist_dialog.h"
#include "apertures/capbuild.h"
#include "shell/app_filetypes.h"
#include "shell/app_status.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_sel.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "picking/sel_list.h"
#include "edit/select/edit_select.h"
#include "model/comp.h"
#include "model/draw_attr.h"
#include "model/geom_box.h"
#include "model/pin.h"
#include "platform/ui/ui_msgbox.h"

namespace {

// Command 609 runs as a state machine driven by events: App_CapBuildCommand hides the cursor,
// passes the event to dispatchEvent, shows the cursor again and picks a prompt that fits the
// selection. Two point events give the corners of a window, and windowPick puts the objects found
// into the current selection. Back at step 0 then turns that selection into a custom aperture
// through build, or ends the command when there is nothing to build. Between events the state is
// held in the workspace's command block and its current selection list. App_RegisterApertureFiles
// connects the command and the aperture services.
constexpr int32_t kCmdDrawToCustom = 609;
constexpr int32_t kOpBuildConvert = 10709;
constexpr int kBuildModule = 620;
// The unit follows from the two figures: 6350000 / 500 = 12700 units to the mil.
constexpr int32_t kSizeLimit = 6350000; // 500 mils
constexpr int kDrawNormal = 0, kDrawHighlighted = 4;
constexpr int32_t kRubberBox = 2;
// Pick kinds left out of the window: placed parts, objects of nets and the items of the panel,
// part, custom aperture or symbol being edited.
constexpr int kSkippedKinds[] = {22, 31, 15, 16, 18, 20, 19, 21, 36};

void groupMode(Workspace* w, bool on) { (on ? EditSel_GroupModeOn : EditSel_GroupModeOff)(w); }

void clearSelection(Workspace* w)
{
    // The objects are redrawn in the normal style before the list is emptied, since afterwards
    // nothing tells which ones were highlighted.
    if (SelList* s = Sel_CurrentList(w))
        Disp_DrawSelList(w, s, kDrawNormal);
    Sel_EmptyCurrent(w);
}

void refreshDcodes(Workspace* w)
{
    Ap_Services().refreshDcodeList(w);
}

// Drops the selection and the rubber band but leaves command->done alone. The End event and an
// empty Back set done themselves, while a refused size question or a cancelled dialog in build
// does not end the command.
void finish(Workspace* w)
{
    groupMode(w, false);
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    clearSelection(w);
    refreshDcodes(w);
}

void warnEmptyWindow(Workspace* w)
{
    const char* text = Msg_GetText(kBuildModule, 7);
    const char* caption = Msg_GetText(kBuildModule, 5);
    if (w->command->busy)
        Ui_TimedMessageBox(w, text, caption, kMbIconExclamation, 30);
    else
        Ui_WarningBox(w, text, caption);
}

void windowPick(Workspace* w, int32_t x, int32_t y)
{
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    const Box box = Geom_MakeBox({w->command->point1.x, w->command->point1.y}, {x, y});
    PickFilter* filter = Filt_New(w);
    // Each pair goes from general to particular: all layers off, then the drawing layer on; all
    // kinds on, then the skipped ones off. Swapping a pair would wipe out the exceptions.
    Filt_SetAllLayers(w, filter, 0);
    Filt_SetLayer(filter, w->drawAttr ? w->drawAttr->layer : nullptr, 1);
    Filt_SetAllKinds(w, filter, 1);
    for (int kind : kSkippedKinds)
        Filt_SetKind(w, filter, kind, 0);
    SelList* found = SelList_NewList();
    Pick_AddInWindow(w, box.xmin, box.ymin, box.xmax, box.ymax, 0, filter, found);
    // Nothing empties the current selection between windows, so several windows can contribute to
    // one aperture. The temporary list is freed in either case.
    if (!SelList_IsEmpty(found))
        Sel_MoveAll(found, Sel_CurrentList(w));
    else
        warnEmptyWindow(w);
    SelList_FreeList(found);
    Filt_Free(w, filter);
    Disp_DrawSelList(w, Sel_CurrentList(w), kDrawHighlighted);
    // Back to step 0, so the next point is the first corner of a new window.
    w->command->step = 0;
}

// A selection larger than 500 mils either way is built only after a Yes.
bool sizeAccepted(Workspace* w, const Box& box)
{
    // The subtraction is done in 64 bits because two 32-bit coordinates can lie further apart than
    // 32 bits hold: 2000000000 minus -2000000000 is 4000000000. A side of exactly 6350000 still
    // passes without a question.
    if (int64_t{box.xmax} - box.xmin <= kSizeLimit && int64_t{box.ymax} - box.ymin <= kSizeLimit)
        return true;
    // Text 3 is used for unit 1 and text 2 otherwise, also when there are no settings; it fills
    // the place in question 4.
    const char* unit = Msg_GetText(kBuildModule, w->settings && w->settings->unit == 1 ? 3 : 2);
    char text[300];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kBuildModule, 4), unit);
    return Ui_AskYesNo(w, text, Msg_GetText(kBuildModule, 5)) == kUiYes;
}

void build(Workspace* w)
{
    Box box{};
    GeomPoint centre{};
    char name[kCapNameBuffer] = "";
    // The tests run from left to right and stop at the first refusal, so the dialog opens only for
    // a selection that has extents and an accepted size.
    if (!CapBuild_SelExtents(w, Sel_CurrentList(w), &box, &centre) || !sizeAccepted(w, box) ||
        !CapBuild_Dialog(w, name)) {
        finish(w);
        return;
    }
    const CapBuildSettings* s = CapBuild_Settings();
    // The conversion operation gets the name first; only then is the D-code tied to that same
    // name.
    Cmd_RunOp(w, kOpBuildConvert, s->convert, 0, 0, 0, 0, name);
    if (s->assign)
        CapBuild_AssignDcode(w, s->dcode, name);
    refreshDcodes(w);
}

void onBack(Workspace* w)
{
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    Box box{};
    GeomPoint centre{};
    // With one corner set, the first Back takes it away (step 1 to 0) and only a second Back looks
    // at the selection. When a selection exists but command->busy is set, Back at step 0 does
    // nothing.
    if (w->command->step > 0) {
        --w->command->step;
    } else if (!CapBuild_SelExtents(w, Sel_CurrentList(w), &box, &centre)) {
        finish(w);
        w->command->done = 1;
    } else if (!w->command->busy) {
        build(w);
    }
}

void onPoint(Workspace* w, int32_t x, int32_t y)
{
    // The step is raised before the test: 0 becomes 1 and stores the first corner, 1 becomes 2 and
    // picks the window, after which windowPick returns it to 0.
    if (++w->command->step == 1) {
        w->command->point1 = {x, y};
        const GeomPoint anchor{x, y};
        Cur_SetRubberBand(w, &anchor, &anchor, kRubberBox);
    } else {
        windowPick(w, x, y);
    }
}

void dispatchEvent(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    switch (event) {
    case kCmdEventStart:
        groupMode(w, true);
        w->command->step = 0;
        w->command->done = 0;
        break;
    case kCmdEventPoint: onPoint(w, x, y); break;
    case kCmdEventEnd:
        w->command->done = 1;
        finish(w);
        break;
    case kCmdEventBack: onBack(w); break;
    // Only the box on screen goes; step and point1 stay, so that Resume can put the box back at
    // the same corner.
    case kCmdEventSuspend: Cur_SetRubberBand(w, nullptr, nullptr, 0); break;
    case kCmdEventResume:
        if (w->command->step == 1) {
            const GeomPoint anchor{w->command->point1.x, w->command->point1.y};
            Cur_SetRubberBand(w, &anchor, &anchor, kRubberBox);
        }
        break;
    default: break;
    }
}

void command(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&) { App_CapBuildCommand(w, x, y, event); }

} // namespace

void App_CapBuildCommand(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    if (!w || !w->command || w->editorMode != kEditorCam)
        return;
    Cur_Hide(w);
    dispatchEvent(w, x, y, event);
    Cur_Show(w);
    // A finished or suspended command leaves the prompt as it is.
    if (w->command->done || event == kCmdEventSuspend)
        return;
    const SelList* s = Sel_CurrentList(w);
    Sb_SetPrompt(w, Msg_GetText(kBuildModule, SelList_IsEmpty(s) ? 1 : 6));
}

namespace {

// The pad flash behind a pin: a pin of the part being edited (kind 2) at its place in the part, a
// placed pin (kind 3) placed through its component; the pad on the item's layer, else on the
// current drawing layer.
int pinFlash(Workspace* w, const SelItem* item, int32_t* index, GeomPoint* at)
{
    // For both kinds data[1] is the pin and data[2] the layer; data[0] is read as the component
    // for a placed pin only. The outputs are written after the last test, so a result of 0 leaves
    // them untouched.
    if (!item || (item->kind != 2 && item->kind != kSelPin))
        return 0;
    const Pin* pin = static_cast<const Pin*>(item->data[1]);
    if (!pin)
        return 0;
    const Layer* layer = static_cast<const Layer*>(item->data[2]);
    if (!layer && w->drawAttr)
        layer = w->drawAttr->layer;
    const int32_t aperture = layer ? Pin_PadApertureOnLayer(pin, layer) : -1;
    if (aperture < 0)
        return 0;
    // A copy is transformed because the call changes the point in place, and the pin has to keep
    // its coordinates within the part.
    GeomPoint p{pin->x, pin->y};
    if (item->kind == kSelPin) {
        const PlacedComp* c = static_cast<const PlacedComp*>(item->data[0]);
        if (!c)
            return 0;
        XfPoint_ComponentPointToWorld(c, &p);
    }
    *index = aperture;
    *at = p;
    return 1;
}

} // namespace

void App_RegisterApertureFiles()
{
    // The services are held by reference, so these assignments take effect for every user of
    // Ap_Services.
    ApServices& s = Ap_Services();
    s.fileDialog = Ui_FileDialog;
    s.setExtensionInEffect = Fext_SetInEffect;
    s.typeDirectory = AppPath_TypeDirectory;
    s.clearSelection = clearSelection;
    s.itemFlash = pinFlash;
    Cmd_RegisterInteractive(kCmdDrawToCustom, command);
}
