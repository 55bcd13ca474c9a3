// Path Properties (command 1202): each pick makes the NC element under the cursor the target of
// the path-property operations and, unless a macro plays, opens the dialog of its type. The pick
// follows the view's NC selection switches (Drill, Mill, the NC kinds, the tool range).
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_pass.h"
#include "display/disp_sel.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/snap_obj.h"
#include "edit/edit_services.h"
#include "edit/select/edit_options.h"
#include "model/layer.h"
#include "ncdata/nc_data.h"
#include "nctools/internal/nc_path_edit_state.h"
#include "nctools/internal/nc_props_dlg.h"

namespace {

// Runs a pick loop around one filter kept in the shared edit record. The start event resets the
// selection switches, builds the filter and turns object snap on; each point event picks one
// element, makes it the property target and, in interactive use, shows its dialog. Back or end
// frees the filter and restores the snap setting saved at the start. A null filter marks the
// command as not running, so stray events are ignored.
constexpr int kMsgNcSelChanges = 765;

constexpr int32_t kCmdPathProperties = 1202;
// Bit n of the view's second option mask governs kind 46 + n, for kinds 46 to 55; a clear bit 3
// shuts out kind 49.
constexpr int kFirstNcKind = 46;
constexpr int kNcKindCount = 10;

// A drill path holding only linked points cannot be picked.
int acceptsElement(void* object, void*)
{
    const auto* item = static_cast<const SelItem*>(object);
    const auto* e = item && item->kind == kSelNcElement ? static_cast<const NcElement*>(item->data[1]) : nullptr;
    // Only the two drill path types are tested; everything else passes.
    if (!e || (e->type != kNcPlatedDrill && e->type != kNcUnplatedDrill))
        return 1;
    // One hit is enough. A drill path without any points is refused as well.
    for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
        if (p->kind == kNcHit)
            return 1;
    return 0;
}

void buildFilter(Workspace* w, PickFilter* f)
{
    const int32_t kinds = w->view ? w->view->optionMasks[0] : 0;
    const int32_t nc = w->view ? w->view->optionMasks[1] : kEditNcDefault;
    const bool drill = (kinds & kEditNcDrill) != 0, mill = (kinds & kEditNcMill) != 0;
    // Builds by taking away: all kinds and layers off, the NC ones on, then the groups and single
    // kinds that are switched off. With Drill and Mill both off, or without a view, no layer comes
    // back and nothing can be picked.
    Filt_SetAllKinds(w, f, 0);
    Filt_SetAllLayers(w, f, 0);
    if (drill || mill)
        Filt_OnlyNcLayers(w, f);
    Filt_SetNcKinds(w, f, 1);
    if (!drill)
        Filt_SetDrillKinds(w, f, 0);
    if (!mill)
        Filt_SetMillKinds(w, f, 0);
    for (int bit = 0; bit < kNcKindCount; ++bit)
        if (!(nc & (1 << bit)))
            Filt_SetKind(w, f, kFirstNcKind + bit, 0);
    Filt_SetToolRefsFromText(w, f, Edit_ToolRefText(w));
    Filt_SetCallback(f, acceptsElement, nullptr, 1);
}

void showSwitches(Workspace* w)
{
    const int32_t kinds = w->view ? w->view->optionMasks[0] : 0;
    Edit_Services().checkToolBarBox(w, 1193, (kinds & kEditNcDrill) ? 1 : 0);
    Edit_Services().checkToolBarBox(w, 1194, (kinds & kEditNcMill) ? 1 : 0);
}

void pick(Workspace* w, NcPathEditRecord* r, int32_t x, int32_t y)
{
    // Rebuilt for each pick, so switches changed since the last one take effect at once.
    buildFilter(w, r->filter);
    Filt_ResetIterator(w, r->filter);
    SelItem* item = Pick_FindAtPoint(w, x, y, Snap_IsObjectSnapOn(w) ? Snap_RangeWorld(w) : 0, r->filter);
    Filt_ResetIterator(w, r->filter);
    if (!item)
        return;
    // Both pointers are copied out before the item that holds them is released.
    auto* layer = static_cast<Layer*>(item->data[0]);
    auto* e = static_cast<NcElement*>(item->data[1]);
    SelList_ReleaseItem(item);
    NcTools_SetPropertyTarget(w, layer, e);
    // While a macro plays, setting the target is enough, since the replayed property operations
    // act on it.
    if (!w->interactive)
        return;
    e->highlight = 1;
    Disp_DrawNcElement(w, layer, e, kModeHighlight);
    NcTools_ShowPropertiesDialog(w, layer, e);
    // The dialog may have replaced the element by a mill path: the target is the one shown.
    Layer* shownLayer = nullptr;
    if (NcElement* shown = NcTools_PropertyTarget(w, &shownLayer)) {
        shown->highlight = 0;
        Disp_DrawNcElement(w, shownLayer, shown, kModeDraw);
    }
    // The picked element may be gone by now, so its pointer is looked up in the layer's list
    // before anything is written through it.
    if (NcTools_ElementInLayer(layer, e))
        e->highlight = 0;
}

void endCommand(Workspace* w, NcPathEditRecord* r)
{
    Filt_Free(w, r->filter);
    r->filter = nullptr;
    Snap_SetObjectSnap(w, r->savedSnap);
    NcTools_ResetNcSelectionSwitches(w);
    if (NcState* s = Nc_State(w))
        s->toolFilter = 1;
    Edit_Services().restoreToolBar(w);
    w->command->done = 1;
}

void pathPropertiesCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    NcPathEditRecord* r = NcTools_PathEditRecord(w);
    if (!r || !w->command)
        return;
    if (event == kCmdEventStart) {
        if (!NcTools_BeginFilteredCommand(w, r))
            return;
        static const EditToolBarEntry kBar[] = {
            {2, 0, 0.5833333333333334}, {0, 1193, 0}, {0, 1194, 0}, {0, 1128, 0}};
        Edit_Services().buildToolBar(w, kBar, 4);
        // The reset comes first, so that the tool bar boxes and the filter both show the fresh
        // switches.
        NcTools_ResetNcSelectionSwitches(w);
        showSwitches(w);
        buildFilter(w, r->filter);
        // The user's setting has to be read before snap is forced on, as endCommand puts this
        // value back. Snap is on to give picks a range; without it pick searches with range 0.
        r->savedSnap = Snap_IsObjectSnapOn(w);
        Snap_SetObjectSnap(w, 1);
    } else if (!r->filter) {
        return;
    } else if (event == kCmdEventPoint) {
        pick(w, r, x, y);
    } else if (event == kCmdEventBack || event == kCmdEventEnd) {
        endCommand(w, r);
        return;
    }
    // The prompt returns after each event, a closed dialog included, except when the command is
    // being suspended.
    if (event != kCmdEventSuspend)
        Edit_Services().showPrompt(w, Msg_GetText(kMsgNcSelChanges, 1));
}

} // namespace

void NcTools_RegisterPathPropertyCommand() { Cmd_RegisterInteractive(kCmdPathProperties, pathPropertiesCommand); }
