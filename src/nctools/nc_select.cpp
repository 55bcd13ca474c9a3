// The NC selection sub-mode of the selecting NC commands: single picks complete a selection at
// once, multiple picks accumulate, and with group selection a window of two corners collects the
// objects the pick filter accepts (crossing and outside as the view's switches say). Back
// completes a window selection or ends the command.
#include <cstdlib>
#include <string>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "dispatch/cmd_command.h"
#include "display/disp_pass.h"
#include "display/disp_sel.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "picking/sel_list.h"
#include "picking/snap_obj.h"
#include "edit/edit_services.h"
#include "edit/select/edit_select.h"
#include "edit/select/edit_options.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_regen.h"
#include "ncdata/nc_tool_table.h"
#include "nctools/internal/nc_path_edit_state.h"

namespace {

uint8_t modeOf(Workspace* w) { return w->view ? w->view->cursorMode : 0; }
bool groupOn(Workspace* w) { return (modeOf(w) & kEditModeGroup) != 0; }
bool multipleOn(Workspace* w) { return (modeOf(w) & kEditModeMultiple) != 0; }
bool crossingOn(Workspace* w) { return (modeOf(w) & kEditModeCross) != 0; }
bool outsideOn(Workspace* w) { return (modeOf(w) & kEditModeOutside) != 0; }

int32_t pickRange(Workspace* w) { return Snap_IsObjectSnapOn(w) ? Snap_RangeWorld(w) : 0; }

void drawList(Workspace* w, int mode)
{
    if (SelList* list = Sel_CurrentList(w))
        Disp_DrawSelList(w, list, mode);
}

} // namespace

void NcTools_SetItemLit(SelItem* item, int on)
{
    if (!item)
        return;
    if (item->kind == kSelNcElement || item->kind == kSelNcPoint)
        Sel_SetRecordHighlight(item, on);
    else
        Sel_SetItemHighlight(item, on);
}

void NcTools_DropSelection(Workspace* w)
{
    SelList* list = Sel_CurrentList(w);
    if (!list)
        return;
    for (SelItem* i = list->first; i; i = i->next)
        NcTools_SetItemLit(i, 0);
    Disp_DrawSelList(w, list, kModeDraw);
    SelList_Clear(list);
}

namespace {

// The picked item toggled: the selected one it names is dropped (unlit), or it is lit and
// appended.
void toggle(Workspace* w, SelList* list, SelItem* item)
{
    if (SelItem* held = Sel_FindItem(list, item)) {
        SelList_ReleaseItem(item);
        NcTools_SetItemLit(held, 0);
        Disp_DrawSelItem(w, held, kModeDraw);
        SelList_Unlink(list, held);
        SelList_ReleaseItem(held);
        return;
    }
    NcTools_SetItemLit(item, 1);
    SelList_Append(list, item);
    Disp_DrawSelItem(w, item, kModeHighlight);
}

// A pick at the point toggled. 1 when something was picked.
int pickAt(Workspace* w, int32_t x, int32_t y, PickFilter* f)
{
    SelList* list = Sel_CurrentList(w);
    const int32_t range = pickRange(w);
    SelItem* item = Pick_FindAtPoint(w, x, y, range, f);
    if (!list || !item) {
        SelList_ReleaseItem(item);
        return 0;
    }
    if (Snap_IsObjectSnapOn(w))
        Sel_SnapCursorToItem(w, x, y, range, item);
    toggle(w, list, item);
    return 1;
}

// Every pick in the point's box toggled. 1 when something was picked.
int pickEveryAt(Workspace* w, int32_t x, int32_t y, PickFilter* f)
{
    SelList* list = Sel_CurrentList(w);
    const int32_t snap = Snap_RangeWorld(w);
    const int32_t range = snap >= 3 ? snap : 2;
    SelList* found = Pick_CollectInWindowEx(w, x - range, y - range, x + range, y + range, 1, 0, f);
    if (!list || !found) {
        SelList_FreeList(found);
        return 0;
    }
    while (SelItem* item = found->first) {
        SelList_Unlink(found, item);
        toggle(w, list, item);
    }
    SelList_FreeList(found);
    return 1;
}

void collectWindow(Workspace* w, NcSelectState* s, int32_t x, int32_t y, PickFilter* f)
{
    SelList* list = Sel_CurrentList(w);
    SelList* found = Pick_CollectInWindowEx(w, s->cornerX, s->cornerY, x, y, crossingOn(w) ? 1 : 0,
                                            outsideOn(w) ? 1 : 0, f);
    if (!found)
        return;
    for (SelItem* i = found->first; i; i = i->next)
        NcTools_SetItemLit(i, 1);
    if (list)
        Sel_MoveAll(found, list);
    SelList_FreeList(found);
    drawList(w, kModeHighlight);
}

int followSwitches(Workspace* w)
{
    if (groupOn(w))
        return 2;
    return multipleOn(w) ? 1 : 0;
}

int onPoint(Workspace* w, NcSelectState* s, int32_t x, int32_t y, PickFilter* f)
{
    if (s->sub == 2) {
        s->cornerX = x;
        s->cornerY = y;
        s->sub = 3;
        return 0;
    }
    if (s->sub == 3) {
        collectWindow(w, s, x, y, f);
        s->sub = 2;
        return 0;
    }
    const int picked = s->everyInBox ? pickEveryAt(w, x, y, f) : pickAt(w, x, y, f);
    if (s->sub != 0)
        return 0;
    // A single pick completes the selection, and so does a click on nothing.
    return !picked || !SelList_IsEmpty(Sel_CurrentList(w)) ? 1 : 0;
}

int onBack(Workspace* w, NcSelectState* s, bool* ended)
{
    if (s->sub == 3) {
        s->sub = 2;
        return 0;
    }
    if (s->sub == 2) {
        if (SelList_IsEmpty(Sel_CurrentList(w))) {
            *ended = true;
            return 0;
        }
        if (!groupOn(w) && !multipleOn(w))
            s->sub = 0;
        return 1;
    }
    if (s->sub == 1 && !SelList_IsEmpty(Sel_CurrentList(w)))
        return 1;
    *ended = true;
    return 0;
}

} // namespace

int NcTools_SelectElements(Workspace* w, NcSelectState* s, int32_t x, int32_t y, int32_t event, PickFilter* filter,
                        const char* prompt, bool* ended)
{
    bool endedHere = false;
    if (!ended)
        ended = &endedHere;
    *ended = false;
    if (!w || !s || !w->view)
        return 0;
    int complete = 0;
    switch (event) {
    case kCmdEventStart:
        NcTools_DropSelection(w);
        w->view->cursorMode = static_cast<uint8_t>(w->view->cursorMode & ~kEditModeOutside);
        s->sub = 0;
        s->group = groupOn(w);
        s->multiple = multipleOn(w);
        s->savedSnap = Snap_IsObjectSnapOn(w);
        Snap_SetObjectSnap(w, 1);
        break;
    case kCmdEventPoint: complete = onPoint(w, s, x, y, filter); break;
    case kCmdEventBack: complete = onBack(w, s, ended); break;
    case kCmdEventEnd:
        drawList(w, kModeDraw);
        *ended = true;
        break;
    case kCmdEventSuspend:
        s->group = groupOn(w);
        s->multiple = multipleOn(w);
        return 0;
    case kCmdEventResume:
        if (s->group != groupOn(w) || s->multiple != multipleOn(w))
            s->sub = followSwitches(w);
        break;
    default: break;
    }
    if (!*ended) {
        std::string text = prompt ? prompt : "";
        Edit_Services().showPrompt(w, text.c_str());
    }
    return complete;
}

void NcTools_EndSelecting(Workspace* w, NcSelectState* s)
{
    if (!w || !s)
        return;
    EditSel_MultipleModeOff(w);
    EditSel_GroupModeOff(w);
    if (w->view)
        w->view->cursorMode = static_cast<uint8_t>(w->view->cursorMode & ~kEditModeOutside);
    Snap_SetObjectSnap(w, s->savedSnap);
    NcTools_DropSelection(w);
    NcEd_RegenerateStale(w);
}

bool NcTools_BeginFilteredCommand(Workspace* w, NcPathEditRecord* r)
{
    w->command->done = 0;
    Filt_Free(w, r->filter);
    r->filter = Filt_New(w);
    if (r->filter)
        return true;
    w->command->done = 1;
    return false;
}

void NcTools_FilterMillPaths(Workspace* w, PickFilter* f, Layer* layer)
{
    Filt_SetAllLayers(w, f, 0);
    Filt_SetLayer(f, layer, 1);
    Filt_SetAllKinds(w, f, 0);
    Filt_SetMillKinds(w, f, 1);
    Filt_SetKind(w, f, 47, 0);
    Filt_SetKind(w, f, 48, 0);
    Filt_ResetIterator(w, f);
}

bool NcTools_ElementInLayer(const Layer* layer, const NcElement* element)
{
    if (!layer || !element)
        return false;
    for (const NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next)
        if (e == element)
            return true;
    return false;
}

void NcTools_ResetNcSelectionSwitches(Workspace* w)
{
    if (!w || !w->view)
        return;
    w->view->optionMasks[0] |= kEditNcDrill | kEditNcMill;
    w->view->optionMasks[1] = kEditNcDefault;
    Edit_ClearRangeTexts(w);
}

int32_t NcTools_ToolSizeOf(const Layer* layer, int32_t tool) { return layer ? Nc_GetLayerToolSize(layer, tool) : 0; }
