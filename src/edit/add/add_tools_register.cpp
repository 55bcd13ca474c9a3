// The commands and operations of the markers, tooling origins, vias, panel placement and pad snap
// on the command road.
#include <initializer_list>

#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "picking/filt_filter.h"
#include "edit/add/add_tools.h"
#include "edit/add/internal/add_tools_run.h"
#include "model/sel_item.h"
#include "edit/add/snap_pad.h"
#include "edit/select/edit_sel_state.h"
#include "core/mem_alloc.h"
#include "model/marker_point.h"

namespace {

// Ties marker command and operation numbers to their handlers and frees what the Add tools keep
// per workspace. Each operation handler is a thin adapter that unpacks the numbers of the call and
// hands them to a Marker function, whose result becomes the operation's. The Delete All command
// only asks the question and then runs the clearing operation, whose own handler asks nothing.
// AddTools_RegisterCommands also calls the registration functions of the neighbouring tools.
constexpr int kMsgDeleteAlignment = 655;

constexpr int32_t kOpAlignSide = 10515;
constexpr int32_t kOpAddMarker = 10517;
constexpr int32_t kOpDelMarker = 10518;
constexpr int32_t kOpClearMarkers = 10519;
constexpr int32_t kOpCurrentMarker = 10520;
constexpr int32_t kOpAlignClear = 10527;
constexpr int32_t kCmdDeleteAllAlign = 1151;

void alignment(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute& route)
{
    // The three commands registered with this handler differ only in the route's arg1, which
    // becomes the kind.
    Add_Alignment(w, x, y, event, route.arg1);
}

uint8_t alignSide(Workspace* w, const CmdOpCall& c) { return uint8_t(Marker_SetAlignSide(w, c.a[0])); }
// The call's numbers are marker number, x, y and size, in that order; a recorded call depends on
// it.
uint8_t addMarker(Workspace* w, const CmdOpCall& c) { return uint8_t(Marker_AddMacro(w, c.a[0], c.a[1], c.a[2], c.a[3])); }
uint8_t delMarker(Workspace* w, const CmdOpCall& c) { return uint8_t(Marker_DeleteMacro(w, c.a[0])); }
uint8_t clearMarkers(Workspace* w, const CmdOpCall&) { return uint8_t(Marker_ClearMacro(w)); }
uint8_t currentMarker(Workspace* w, const CmdOpCall& c) { return uint8_t(Marker_SetCurrent(w, c.a[0])); }
uint8_t alignClear(Workspace* w, const CmdOpCall&) { return uint8_t(Marker_ClearAlignPoints(w)); }

// Delete All > Alignment Pins: asks when there is an alignment point of any side.
int32_t deleteAllAlign(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    const WsMarkerList* list = &w->markers[kEditorCam];
    bool any = false;
    // Passing null starts the search at the head of the list, so the loop must stop on a null
    // result, or it would begin again.
    for (const MarkerPoint* m = Marker_FindType(list, kMarkerAlign, nullptr); m && !any;
         m = Marker_FindType(list, kMarkerAlign, m))
        any = m->group >= 1 && m->group <= 3;
    if (any && Ui_AskOkCancel(w, Msg_GetText(kMsgDeleteAlignment, 1), Msg_GetText(kMsgDeleteAlignment, 2)) == kUiOk)
        Cmd_RunOp(w, kOpAlignClear, 0, 0, 0, 0, 0, nullptr);
    return 0;
}

} // namespace

void AddVia_RegisterCommands();
void AddSym_RegisterCommands();
void AddWire_RegisterCommands();

void AddTools_RegisterCommands()
{
    AddTools_RegisterDrillSpecOps();
    AddTools_RegisterDrillDialogs();
    for (int32_t id : {1168, 255, 256})
        Cmd_RegisterInteractive(id, alignment);
    Cmd_RegisterImmediate(kCmdDeleteAllAlign, deleteAllAlign);
    Cmd_RegisterOp(kOpAlignSide, alignSide);
    Cmd_RegisterOp(kOpAddMarker, addMarker);
    Cmd_RegisterOp(kOpDelMarker, delMarker);
    Cmd_RegisterOp(kOpClearMarkers, clearMarkers);
    Cmd_RegisterOp(kOpCurrentMarker, currentMarker);
    Cmd_RegisterOp(kOpAlignClear, alignClear);
    SnapPad_RegisterCommands();
    AddVia_RegisterCommands();
    AddSym_RegisterCommands();
    AddWire_RegisterCommands();
}

// Does nothing for a workspace without a record. The destructor is called by hand because the
// block goes back through Mem_Free, which is given its size; clearing the pointer makes a second
// call return at the first test.
void AddTools_FreeRun(Workspace* w)
{
    EditSelWsState* s = Edit_SelStateIfMade(w);
    if (!s || !s->addTools)
        return;
    Marker_ClearAllMacro(w);
    Filt_Free(w, s->addTools->markerFilter);
    Filt_Free(w, s->addTools->pour.filter);
    SelList_FreeList(s->addTools->pour.borders);
    if (s->addTools->pour.candidate)
        SelList_ReleaseItem(s->addTools->pour.candidate);
    s->addTools->~AddToolsRun();
    Mem_Free(s->addTools, sizeof(AddToolsRun));
    s->addTools = nullptr;
}
