// The Offset Mill Path command (1230): the OFFSET_MILL_PATH dialog chooses all paths of the active
// layer or paths picked one by one, and how they are offset; a picked path is offset by the
// parameters or by the distance and side of the OFFSET_MILL_PATH_DATA dialog.
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_journal.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/snap_obj.h"
#include "edit/edit_services.h"
#include "journal/undo_journal.h"
#include "model/layer.h"
#include "model/sel_item.h"
#include "model/units.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_regen.h"
#include "nctools/internal/nc_path_edit_state.h"
#include "nctools/internal/nct_dialog.h"
#include "nctools/nc_offset_path.h"
#include "nctools/nc_tools.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"

namespace {

constexpr int32_t kCmdOffset = 1230;
constexpr int32_t kOpOffsetAll = 10859, kOpOffsetParams = 10860, kOpOffsetData = 10861;
constexpr int kMsgPrompt = 786, kMsgData = 787;
enum : int { kIndividually = 1001, kAll = 1002, kAsk = 1003, kUseParams = 1004, kAssigned = 1005, kToolRadius = 1006,
             kAssignedSide = 1007, kLeft = 1008, kRight = 1009, kDistance = 1010, kOk = 1011, kCancel = 1012,
             kNote = 1015, kCurrentOffset = 1016, kCurrentSide = 1017 };

const UiDlgItem kItems[] = {
    {kIndividually, UiCtlKind::Radio, "Select Mill Paths Individually", 8, 8, 260, 20, kUiDlgGroup | kUiDlgTabStop},
    {kAll, UiCtlKind::Radio, "All Mill Paths on Active Layer", 8, 30, 260, 20},
    {kAsk, UiCtlKind::Radio, "Enter when path selected:", 8, 60, 260, 20, kUiDlgGroup | kUiDlgTabStop},
    {kNote, UiCtlKind::Text, "The distance and side are asked for each path.", 28, 82, 240, 20},
    {kUseParams, UiCtlKind::Radio, "Offset paths using:", 8, 104, 260, 20},
    {1013, UiCtlKind::Group, "Offset Distance", 8, 128, 260, 64},
    {kAssigned, UiCtlKind::Radio, "Use Assigned Compensation Distance", 16, 146, 244, 20, kUiDlgGroup | kUiDlgTabStop},
    {kToolRadius, UiCtlKind::Radio, "Use Tool Radius", 16, 168, 244, 20},
    {1014, UiCtlKind::Group, "Offset Direction", 8, 198, 260, 86},
    {kAssignedSide, UiCtlKind::Radio, "Use Assigned Compensation Direction", 16, 216, 244, 20,
     kUiDlgGroup | kUiDlgTabStop},
    {kLeft, UiCtlKind::Radio, "Left", 16, 238, 244, 20},
    {kRight, UiCtlKind::Radio, "Right", 16, 260, 244, 20},
    {kOk, UiCtlKind::Button, "OK", 40, 294, 86, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 134, 294, 86, 24, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate {"OFFSET_MILL_PATH", "Offset Mill Path", 276, 326, kOk, kItems,
                               static_cast<int>(sizeof kItems / sizeof kItems[0])};

const UiDlgItem kDataItems[] = {
    {0, UiCtlKind::Text, "Offset Distance:", 8, 10, 110, 20},
    {kDistance, UiCtlKind::Edit, "", 120, 8, 100, 22, kUiDlgTabStop},
    {kCurrentOffset, UiCtlKind::Text, "", 8, 36, 260, 20},
    {kLeft, UiCtlKind::Radio, "Left", 8, 62, 80, 20, kUiDlgGroup | kUiDlgTabStop},
    {kRight, UiCtlKind::Radio, "Right", 96, 62, 80, 20},
    {kCurrentSide, UiCtlKind::Text, "", 8, 86, 260, 20},
    {kOk, UiCtlKind::Button, "OK", 40, 116, 86, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 134, 116, 86, 24, kUiDlgTabStop},
};
const UiDlgTemplate kDataTemplate {"OFFSET_MILL_PATH_DATA", "Offset Selected Mill Path", 276, 148, kOk, kDataItems,
                                   static_cast<int>(sizeof kDataItems / sizeof kDataItems[0])};

// ---- OFFSET_MILL_PATH ----

void enableGroups(UiWindow* d)
{
    const bool params = Ui_IsDlgButtonChecked(d, kUseParams) != 0;
    Ui_EnableDlgItem(d, kNote, !params);
    for (int id : {1013, 1014, int {kAssigned}, int {kToolRadius}, int {kAssignedSide}, int {kLeft}, int {kRight}})
        Ui_EnableDlgItem(d, id, params);
}

void chooseAll(UiWindow* d, const NcOffsetSettings& s, bool all)
{
    Ui_EnableDlgItem(d, kAsk, !all);
    Ui_CheckRadioButton(d, kAsk, kUseParams, all || s.useParameters ? kUseParams : kAsk);
    enableGroups(d);
}

UiResult offsetProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog)
        Ui_SetUserData(d, lParam);
    auto* w = reinterpret_cast<Workspace*>(Ui_GetUserData(d));
    if (!w)
        return 0;
    NcOffsetSettings& s = NcTools_OffsetSettings(w);
    if (message == kWmInitDialog) {
        Ui_CenterWindow(d);
        Ui_CheckRadioButton(d, kIndividually, kAll, s.individually ? kIndividually : kAll);
        Ui_CheckRadioButton(d, kAssigned, kToolRadius, s.assigned ? kAssigned : kToolRadius);
        Ui_CheckRadioButton(d, kAssignedSide, kRight, kAssignedSide + s.direction);
        chooseAll(d, s, !s.individually);
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kIndividually || id == kAll) {
        Ui_CheckRadioButton(d, kIndividually, kAll, id);
        chooseAll(d, s, id == kAll);
    } else if (id == kAsk || id == kUseParams) {
        Ui_CheckRadioButton(d, kAsk, kUseParams, id);
        enableGroups(d);
    } else if (id == kAssigned || id == kToolRadius) {
        Ui_CheckRadioButton(d, kAssigned, kToolRadius, id);
    } else if (id >= kAssignedSide && id <= kRight) {
        Ui_CheckRadioButton(d, kAssignedSide, kRight, id);
    } else if (id == kOk || id == kIdOk) {
        s.individually = Ui_IsDlgButtonChecked(d, kIndividually) ? 1 : 0;
        s.useParameters = Ui_IsDlgButtonChecked(d, kUseParams) ? 1 : 0;
        s.assigned = Ui_IsDlgButtonChecked(d, kAssigned) ? 1 : 0;
        s.direction = Ui_IsDlgButtonChecked(d, kLeft) ? 1 : Ui_IsDlgButtonChecked(d, kRight) ? 2 : 0;
        Ui_EndDialog(d, s.individually ? kIdOk : kIdCancel);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, -1);
    }
    return 1;
}

// ---- OFFSET_MILL_PATH_DATA ----

struct DataState {
    Workspace* w;
    Layer* layer;
    NcElement* path;
    int32_t radius; // the path's compensation radius
};

// The distance field in the workspace unit: false, with the warning and the field reset, for a
// text that is no length or a negative one.
bool readDistance(UiWindow* d, DataState& s, int32_t* out)
{
    int32_t value = 0;
    const int read = Ui_GetDlgCoord(d, kDistance, Units_CurrentUnit(s.w), &value);
    if (read == kUiFieldOk && value >= 0) {
        *out = value;
        return true;
    }
    Ui_WarningBox(s.w, Msg_GetText(kMsgData, 2), Msg_GetText(kMsgData, 1));
    Ui_SetDlgItemText(d, kDistance, Units_FormatCurrent(s.w, s.radius).text);
    Ui_SetFocus(Ui_GetDlgItem(d, kDistance));
    return false;
}

void initData(UiWindow* d, DataState& s)
{
    Ui_SetUserData(d, reinterpret_cast<intptr_t>(&s));
    Ui_CenterWindow(d);
    const int32_t side = s.path->values.compSide;
    Ui_SetDlgItemText(d, kDistance, Units_FormatCurrent(s.w, s.radius).text);
    Ui_CheckRadioButton(d, kLeft, kRight, side == 2 ? kRight : kLeft);
    const std::string offset = Units_FormatCurrent(s.w, side ? s.radius : 0).text;
    Ui_SetDlgItemText(d, kCurrentOffset, nct::format(kMsgData, 3, offset.c_str()).c_str());
    Ui_SetDlgItemText(d, kCurrentSide, Msg_GetText(kMsgData, side == 1 ? 5 : side == 2 ? 6 : 4));
}

UiResult dataProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        initData(d, *reinterpret_cast<DataState*>(lParam));
        return 1;
    }
    auto* s = reinterpret_cast<DataState*>(Ui_GetUserData(d));
    if (!s || message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    int32_t distance = 0;
    if (id == kDistance && Ui_ParamHigh(wParam) == kEnKillFocus) {
        readDistance(d, *s, &distance);
    } else if (id == kLeft || id == kRight) {
        Ui_CheckRadioButton(d, kLeft, kRight, id);
    } else if ((id == kOk || id == kIdOk) && readDistance(d, *s, &distance)) {
        const int32_t direction = Ui_IsDlgButtonChecked(d, kLeft) ? 1 : 2;
        Mac_RecordText(s->w, "Execute the following command before the AXY@");
        Mac_RecordComment(s->w, kOpOffsetData, distance, direction, 0, 0, 0, nullptr);
        NcTools_SetOffsetData(s->w, distance, direction);
        Ui_EndDialog(d, kIdOk);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

// ---- the command ----

void endCommand(Workspace* w, NcPathEditRecord* r)
{
    Filt_Free(w, r->filter);
    r->filter = nullptr;
    Snap_SetObjectSnap(w, r->savedSnap);
    w->command->done = 1;
}

void pickAndOffset(Workspace* w, NcPathEditRecord* r, int32_t x, int32_t y)
{
    Layer* layer = NcTools_ActiveLayer(w);
    NcTools_FilterMillPaths(w, r->filter, layer);
    SelItem* item = layer ? Pick_FindAtPoint(w, x, y, Snap_RangeWorldIfOn(w), r->filter) : nullptr;
    auto* path = item && item->kind == kSelNcElement ? static_cast<NcElement*>(item->data[1]) : nullptr;
    SelList_ReleaseItem(item);
    if (!path || path->type != kNcMillPath)
        return;
    const NcOffsetSettings& s = NcTools_OffsetSettings(w);
    if (s.useParameters) {
        Undo_EndStep(w);
        NcTools_OffsetByParameters(w, layer, path, s.assigned != 0, s.direction);
        return;
    }
    DataState data {w, layer, path, NcEd_GetElementCompRadius(layer->ncTable, path)};
    const bool ok = !w->interactive ||
                    Ui_DialogBoxParam(&kDataTemplate, nullptr, dataProc, reinterpret_cast<UiLParam>(&data)) == kIdOk;
    if (!ok)
        return;
    Undo_EndStep(w);
    NcTools_OffsetMillPath(w, layer, path, NcTools_OffsetSettings(w).signedDistance);
    Filt_ResetIterator(w, r->filter);
}

bool start(Workspace* w, NcPathEditRecord* r)
{
    if (w->interactive) {
        const UiResult answer = Ui_DialogBoxParam(&kTemplate, nullptr, offsetProc, reinterpret_cast<UiLParam>(w));
        const NcOffsetSettings& s = NcTools_OffsetSettings(w);
        if (answer == kIdCancel) {
            Cmd_RunOp(w, kOpOffsetAll, s.assigned, s.direction, 0, 0, 0, nullptr);
            return false;
        }
        if (answer != kIdOk)
            return false;
        Cmd_RunOp(w, kOpOffsetParams, s.useParameters, s.assigned, s.direction, 0, 0, nullptr);
    }
    if (!NcTools_BeginFilteredCommand(w, r))
        return false;
    r->savedSnap = Snap_IsObjectSnapOn(w);
    Snap_SetObjectSnap(w, 1);
    Edit_Services().showPrompt(w, Msg_GetText(kMsgPrompt, 1));
    return true;
}

void offsetCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    NcPathEditRecord* r = NcTools_PathEditRecord(w);
    if (!r || !w->command)
        return;
    if (event == kCmdEventStart) {
        if (!start(w, r))
            w->command->done = 1;
        return;
    }
    if (!r->filter)
        return;
    if (event == kCmdEventPoint)
        pickAndOffset(w, r, x, y);
    else if (event == kCmdEventBack || event == kCmdEventEnd)
        endCommand(w, r);
}

} // namespace

void NcTools_RegisterOffsetCommand() { Cmd_RegisterInteractive(kCmdOffset, offsetCommand); }

void NcTools_OffsetTemplates(std::vector<const UiDlgTemplate*>& out)
{
    out.push_back(&kTemplate);
    out.push_back(&kDataTemplate);
}
