// The teardrop commands: the dialog TEARDROP_DLG (kind, line offset multiple, design-rule test
// and its clearances) and the pad pick, in either order.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "edit/edit_services.h"
#include "model/aperture_base.h"
#include "model/drc_data.h"
#include "model/drc_pass.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/via.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/sel_item.h"
#include "model/units.h"
#include "optimize/d2f.h"
#include "optimize/teardrop.h"
#include "picking/sel_current.h"
#include "picking/sel_list.h"
#include "polygons/pad_index.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int32_t kCmdDialogFirst = 648;
constexpr int32_t kCmdPickFirst = 641;
constexpr int32_t kOpRun = 10330;
constexpr int32_t kOpSet = 10331;
constexpr int kMsgTeardrop = 252;
constexpr int kMsgDialog = 554;
constexpr int32_t kPickReach = 2; // units around the point

// The numbers matter beyond naming: enableFields switches 1009 to 1014 as one range covering the
// clearance labels and fields, and init writes the unit into 1015 to 1017.
enum Item {
    kLinePicture = 100,
    kPadPicture = 101,
    kLines = 1000,
    kPads = 1001,
    kDelete = 1002,
    kMultiple = 1006,
    kDrc = 1008,
    kTrackTrack = 1010,
    kTrackPad = 1012,
    kPadPad = 1014,
    kOk = 1,
    kCancel = 2,
};

const UiDlgItem kItems[] = {
    // Places only (hidden): the pictures are drawn on the dialog there.
    {kLinePicture, UiCtlKind::Picture, "", 15, 10, kTdPictureWidth, kTdPictureHeight, kUiDlgHidden},
    {kPadPicture, UiCtlKind::Picture, "", 175, 10, kTdPictureWidth, kTdPictureHeight, kUiDlgHidden},
    {kLines, UiCtlKind::Radio, "&Line Teardrops", 10, 104, 150, 18, kUiDlgTabStop | kUiDlgGroup},
    {kPads, UiCtlKind::Radio, "&Pad Teardrops", 170, 104, 150, 18},
    {kDelete, UiCtlKind::Radio, "&Delete Old Teardrops", 10, 126, 200, 18},
    {1005, UiCtlKind::Text, "Line Offset Multiple", 10, 152, 130, 18},
    {kMultiple, UiCtlKind::Edit, "", 144, 150, 70, 20, kUiDlgTabStop | kUiDlgBorder, 20},
    {kDrc, UiCtlKind::Check, "Apply DRC to Teardrop", 10, 178, 200, 18, kUiDlgTabStop},
    {1009, UiCtlKind::Text, "Track to Track", 20, 202, 110, 18},
    {kTrackTrack, UiCtlKind::Edit, "", 134, 200, 70, 20, kUiDlgTabStop | kUiDlgBorder, 20},
    {1015, UiCtlKind::Text, "", 210, 202, 40, 18},
    {1011, UiCtlKind::Text, "Track to Pad", 20, 226, 110, 18},
    {kTrackPad, UiCtlKind::Edit, "", 134, 224, 70, 20, kUiDlgTabStop | kUiDlgBorder, 20},
    {1016, UiCtlKind::Text, "", 210, 226, 40, 18},
    {1013, UiCtlKind::Text, "Pad to Pad", 20, 250, 110, 18},
    {kPadPad, UiCtlKind::Edit, "", 134, 248, 70, 20, kUiDlgTabStop | kUiDlgBorder, 20},
    {1017, UiCtlKind::Text, "", 210, 250, 40, 18},
    {kOk, UiCtlKind::Button, "OK", 60, 282, 80, 26, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 180, 282, 80, 26, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"TEARDROP_DLG", "Teardrop", 330, 318, kOk, kItems, static_cast<int>(sizeof kItems / sizeof kItems[0])};

// What the dialog remembers for the program's run.
struct DialogKept {
    int radio = kLines;
    double multiple = 1.0;
    int drc = 1;
};

// Made on first use and owned by the workspace's state, so the reference holds while that state
// keeps it. The cast back is unchecked: nothing but a DialogKept may be stored in teardropDialog.
DialogKept& keptOf(Workspace* w)
{
    D2fWsState* s = D2f_State(w);
    if (!s->teardropDialog)
        s->teardropDialog = std::make_shared<DialogKept>();
    return *std::static_pointer_cast<DialogKept>(s->teardropDialog);
}

UiWindow* ownerOf(Workspace* w) { return w->window ? w->window->mainWindow : nullptr; }

void focusOn(UiWindow* d, int id)
{
    if (UiWindow* field = Ui_GetDlgItem(d, id))
        Ui_SetFocus(field);
}

// The multiple matters for line teardrops alone, and the clearances only while the test is on.
void enableFields(UiWindow* d, const DialogKept& k)
{
    Ui_EnableDlgItem(d, kMultiple, k.radio == kLines);
    for (int id = 1009; id <= 1014; ++id)
        Ui_EnableDlgItem(d, id, k.drc != 0);
}

// Shows two decimals, so 1.257 appears as 1.26.
void showMultiple(UiWindow* d, double multiple)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", multiple);
    Ui_SetDlgItemText(d, kMultiple, text);
}

void init(UiWindow* d, Workspace* w)
{
    const DialogKept& k = keptOf(w);
    for (int id : {kLines, kPads, kDelete})
        Ui_CheckDlgButton(d, id, id == k.radio ? 1 : 0);
    showMultiple(d, k.multiple);
    Ui_CheckDlgButton(d, kDrc, k.drc ? 1 : 0);
    // Read from the rule set at each opening, so changes made elsewhere since the last time show
    // up.
    const int32_t values[3] = {DrcData_DefaultTrackToTrack(w), DrcData_DefaultTrackToPad(w), DrcData_DefaultPadToPad(w)};
    const int ids[3] = {kTrackTrack, kTrackPad, kPadPad};
    for (int i = 0; i < 3; ++i)
        Ui_SetDlgItemText(d, ids[i], Units_FormatValueTrimmed(values[i], Units_CurrentUnit(w), Units_CurrentPrecision(w)).text);
    for (int id = 1015; id <= 1017; ++id)
        Ui_SetDlgItemText(d, id, Units_CurrentUnit(w) == kUnitsMm ? "mm" : "mils");
    enableFields(d, k);
}

// OK: the multiple at least 0.1, the clearances (with the test) not negative; the clearances go
// into the first rule set and the settings operation runs.
bool accept(UiWindow* d, Workspace* w)
{
    DialogKept& k = keptOf(w);
    char text[80] = "";
    Ui_GetDlgItemText(d, kMultiple, text, sizeof text);
    double multiple = 0;
    // Written as a negation so that a NaN is refused too. The check applies in all three modes,
    // even when the field is disabled.
    if (std::sscanf(text, "%lf", &multiple) != 1 || !(multiple >= 0.1)) {
        Ui_MessageBoxFlags(w, Msg_GetText(kMsgDialog, 1), Msg_GetText(kMsgDialog, 2), kMbOk | kMbIconExclamation);
        showMultiple(d, k.multiple);
        focusOn(d, kMultiple);
        return false;
    }
    const int drc = Ui_IsDlgButtonChecked(d, kDrc) ? 1 : 0;
    // With the test off the clearance fields are neither read nor stored.
    if (drc) {
        const int ids[3] = {kTrackTrack, kTrackPad, kPadPad};
        int32_t values[3] = {};
        for (int i = 0; i < 3; ++i) {
            char field[80] = "";
            Ui_GetDlgItemText(d, ids[i], field, sizeof field);
            double v = 0;
            int end = 0;
            // Zero is accepted; an unreadable or negative value only moves the focus to its field,
            // without a message.
            if (!Units_ScanNumber(field, &v, &end) || v < 0) {
                focusOn(d, ids[i]);
                return false;
            }
            values[i] = Units_ParseValue(field, Units_CurrentUnit(w));
        }
        DrcData_DefaultTrackToTrack(w); // the rule set made with its defaults when missing
        // Only the first rule set is written; later ones keep their clearances.
        if (DrcSettings* s = DrcData_Settings(w); s && !s->passes.empty()) {
            s->passes[0].values[kDrcTrackToTrack] = values[0];
            s->passes[0].values[kDrcTrackToPad] = values[1];
            s->passes[0].values[kDrcPadToPad] = values[2];
        }
    }
    // The multiple is kept only on OK, whereas the radio choice and the test flag are already
    // updated by clicks in proc and so survive a Cancel.
    k.multiple = multiple;
    k.drc = drc;
    const int mode = k.radio == kPads ? kTdPads : k.radio == kDelete ? kTdDelete : kTdLines;
    Ui_EndDialog(d, 1);
    // Hands the settings over in hundredths, with anything finer cut off: 1.257 becomes 125.
    Cmd_RunOp(w, kOpSet, mode, static_cast<int32_t>(multiple * 100), drc, 0, 0, nullptr);
    return true;
}

// The two pictures at the top-left corners of their frames.
void paintPictures(UiWindow* d)
{
    GdiDC* dc = Gdi_GetDC(d);
    if (!dc)
        return;
    for (const auto& [id, kind] : {std::pair{kLinePicture, kTdPictureLines}, std::pair{kPadPicture, kTdPicturePads}}) {
        UiRect frame{};
        // The frames are hidden controls that only supply the position; a frame that cannot be
        // found is skipped.
        if (Ui_GetCtlRect(d, id, &frame))
            TD_DrawPicture(dc, kind, frame.left, frame.top);
    }
    Gdi_ReleaseDC(d, dc);
}

// The workspace arrives with the init message and is kept as the window's user data; commands that
// come before that are not handled.
UiResult proc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        init(d, reinterpret_cast<Workspace*>(lParam));
        return 1;
    }
    if (message == kWmPaint) {
        // The default painting goes first, since it would otherwise cover the pictures.
        Ui_DefWindowProc(d, message, wParam, lParam);
        paintPictures(d);
        return 1;
    }
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    auto* w = reinterpret_cast<Workspace*>(Ui_GetUserData(d));
    DialogKept& k = keptOf(w);
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    switch (id) {
    case kLines:
    case kPads:
    case kDelete:
        k.radio = id;
        // The buttons are set one by one so that exactly the clicked one is checked.
        for (int r : {kLines, kPads, kDelete})
            Ui_CheckDlgButton(d, r, r == id ? 1 : 0);
        enableFields(d, k);
        break;
    case kDrc:
        k.drc = Ui_IsDlgButtonChecked(d, kDrc) ? 1 : 0;
        enableFields(d, k);
        break;
    // The result is not needed: accept closes the dialog itself on success and leaves it open
    // otherwise.
    case kOk: accept(d, w); break;
    case kCancel: Ui_EndDialog(d, 0); break;
    default: break;
    }
    return 1;
}

// 1 after OK (the settings operation ran), 0 on Cancel.
bool showDialog(Workspace* w) { return Ui_DialogBoxParam(&kTemplate, ownerOf(w), proc, reinterpret_cast<UiLParam>(w)) == 1; }

// Must match the layer test in teardrop.cpp, so that what can be picked is also what the run
// handles.
bool copperLayer(const Layer* l) { return (l->type >= 0 && l->type <= 4) || l->type == 14; }

// Picks the object of the entry (flash, pin or via) when it was not, drops it when it was.
void toggle(SelList* sel, SelItem* probe)
{
    if (SelItem* held = Sel_FindItem(sel, probe)) {
        Sel_MarkItem(held);
        Sel_DropMarked(sel);
        SelList_ReleaseItem(probe);
    } else {
        Sel_HighlightItem(probe);
        SelList_Append(sel, probe);
    }
}

// Whether a pad of the aperture (types 0 to 3) at the place covers the point.
bool covers(Workspace* w, int32_t aperture, int32_t px, int32_t py, int32_t x, int32_t y)
{
    const Aperture* ap = aperture >= 0 ? Dcode_GetAperture(Dcode_TableOf(w), aperture) : nullptr;
    const int type = ApBase_GetType(ap);
    if (!ap || type < 0 || type > 3)
        return false;
    // A square of half the aperture's largest size plus the reach, whatever the pad's shape: size
    // 60 accepts up to 32 units away on either axis. The differences are taken in 64 bits so that
    // far coordinates cannot overflow.
    const int64_t half = ap->GetMaxSize() / 2 + kPickReach;
    return std::llabs(int64_t{px} - x) <= half && std::llabs(int64_t{py} - y) <= half;
}

// The flashes, pins and vias of the shown copper layers whose pad covers the point, each toggled
// in the selection.
void pickPads(Workspace* w, int32_t x, int32_t y)
{
    SelList* sel = Sel_CurrentList(w);
    DesignData* d = Dsn_Of(w);
    if (!sel || !d)
        return;
    for (Layer* l = Layer_FirstShown(w); l; l = Layer_NextShown(l)) {
        if (!copperLayer(l))
            continue;
        for (NodeRef* r = l->nodeRefs ? l->nodeRefs->head : nullptr; r; r = r->next) {
            NetNode* n = r->node;
            // Teardrop flashes cannot be picked, in line with TD_Run, which drops them from the
            // selection.
            if (n && !Node_IsDeleted(n) && !(n->flags & kNodeTeardrop) && covers(w, n->aperture, n->x, n->y, x, y))
                toggle(sel, SelList_NewItem(kSelNode, n, nullptr, nullptr, nullptr));
        }
        for (PlacedComp* comp = Comp_DesignList(w) ? Comp_DesignList(w)->head : nullptr; comp; comp = comp->next)
            for (Pin* pin = comp->pins ? comp->pins->first : nullptr; pin; pin = pin->next) {
                GeomPoint at{pin->x, pin->y};
                // Pin positions are stored relative to their component and must be turned into
                // design coordinates before the comparison.
                XfPoint_ComponentPointToWorld(comp, &at);
                if (covers(w, Pin_PadApertureOnLayerMapped(w, comp, pin, l), at.x, at.y, x, y))
                    toggle(sel, SelList_NewItem(kSelPin, comp, pin, l, nullptr));
            }
        for (Via* v : PadIndex_DesignVias(w))
            if (covers(w, Pstk_PadAperture(v->padstack, l), v->x, v->y, x, y))
                toggle(sel, SelList_NewItem(kSelVia, nullptr, v, l, nullptr));
    }
}

void clearSelection(Workspace* w)
{
    if (SelList* sel = Sel_CurrentList(w)) {
        // Highlights go first, while the entries that name the objects still exist.
        Sel_UnhighlightAll(sel);
        SelList_Clear(sel);
    }
}

void endCommand(Workspace* w)
{
    clearSelection(w);
    w->command->done = 1;
}

// One state machine for both commands. With dialogFirst, Start asks for the settings, points
// toggle pads, and Back runs the teardrops and clears the selection. Without it, picking comes
// first, Back shows the dialog, and the selection is left for a later run operation.
void command(Workspace* w, int32_t x, int32_t y, int32_t event, bool dialogFirst)
{
    if (!w || !w->command)
        return;
    switch (event) {
    case kCmdEventStart:
        w->command->done = 0;
        clearSelection(w);
        // Without interaction the dialog is skipped and the stored settings apply. Cancel ends the
        // command before any pad is picked.
        if (dialogFirst && w->interactive && !showDialog(w)) {
            w->command->done = 1;
            return;
        }
        break;
    case kCmdEventPoint: pickPads(w, x, y); break;
    case kCmdEventBack: {
        SelList* sel = Sel_CurrentList(w);
        // Back with nothing picked simply ends the command, without a dialog or a run.
        if (!sel || !sel->first) {
            endCommand(w);
            return;
        }
        // The pick is finished: the run follows, or, picked first, the dialog, and the picked
        // pads stay selected for the run operation that comes next.
        if (dialogFirst) {
            // The run takes its settings from the stored state, so the arguments are zeros. The
            // selection may be cleared only afterwards, because the run reads the pads from it.
            Cmd_RunOp(w, kOpRun, 0, 0, 0, 0, 0, nullptr);
            endCommand(w);
        } else {
            // The answer is not looked at: after Cancel the stored settings stay as they were and
            // the pads remain selected.
            if (w->interactive)
                showDialog(w);
            w->command->done = 1;
        }
        return;
    }
    case kCmdEventEnd:
        // Ending the dialog-first command drops the picked pads; the pick-first command leaves
        // them selected here as well.
        if (dialogFirst)
            endCommand(w);
        else
            w->command->done = 1;
        return;
    default: break;
    }
    // Reached after the start and after each pick, so the prompt stays up for the next pad.
    if (!w->command->done)
        Edit_Services().showPrompt(w, Msg_GetText(kMsgTeardrop, 7));
}

} // namespace

// Both commands share one handler; the last argument alone decides the order of dialog and pick.
void TD_RegisterCommands()
{
    Cmd_RegisterInteractive(kCmdDialogFirst, [](Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&) {
        command(w, x, y, event, true);
    });
    Cmd_RegisterInteractive(kCmdPickFirst, [](Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&) {
        command(w, x, y, event, false);
    });
}
