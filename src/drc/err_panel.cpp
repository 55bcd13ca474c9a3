// The Error Control Panel's logic.
#include "drc/err_panel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/cmd_services.h"
#include "display/disp_rubber.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_msgbox.h"
#include "drc/err_panel_services.h"
#include "journal/undo_journal.h"
#include "layers/lyr_commands.h"
#include "layers/lyr_services.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/via.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_points.h"
#include "ncdata/nc_tool_table.h"
#include "model/units.h"
#include "platform/os/svc_table.h"

namespace {

// Walks the analysis results of one kind, place by place, and runs or reverses their repairs.
// Opening collects the places with live results; showing a place drops the selection, refills the
// entry texts and zooms. The selection is held in two fields that have to change together, the
// result list's current pointer and the panel's currentNumber, where 0 means the whole place.
// Deleting only flags a record, and the purge comes when the place changes or the panel closes.
// Fix goes through a table of repairs indexed by kind, and Delete Fix works from what the repair
// stored in the record.
constexpr int kModule = 708;
constexpr const char* kWarningKey = "Error_Control_Panel_Delete_Warning";

// Process-wide: filled once at start-up by the checks that own the repairs, as the dispatcher's
// handlers are.
ErrRepairFn gRepairs[kErrKindCount] = {};

const char* msg(int number) { return Msg_GetText(kModule, number); }

// A kind whose check has registered no repair (a build or test without that check; in the
// program every repairable kind registers one at start-up). It reports itself to the user and on
// standard error and changes nothing: the record stays fixable.
int noRepair(Workspace*, AnalysisResult*)
{
    Cmd_ReportMissingPart("the repair of this result: the check that found it is not built yet");
    return -1;
}

// Needs a workspace whose store exists, since the panel is read without a test. The list itself
// may be null, and callers check for that.
ResultList* listOf(Workspace* w) { return Err_List(w, ErrPanel_Of(w)->kind); }

// The format matters beyond display: ErrPanel_ChooseEntry reads the leading number back, and
// ErrPanel_DeleteCurrent finds its entry by comparing the whole text.
std::string entryText(Workspace* w, const AnalysisResult& r)
{
    return std::to_string(r.number) + ": " +
           Units_FormatPairCurrentFixed(w, Err_BoxCentreX(r.box), Err_BoxCentreY(r.box)).text;
}

void fillEntries(Workspace* w)
{
    ErrPanel* p = ErrPanel_Of(w);
    // Entry 0 stands for the whole place, so results start at index 1. Message numbers run in
    // blocks of ten per kind: kind 2 takes its text from 32, and ErrPanel_Open uses 30 and 31 for
    // the same kind.
    p->entries.assign(1, msg(10 * p->kind + 12));
    p->placeholder = -1;
    if (ResultList* l = listOf(w))
        for (const AnalysisResult& r : l->records)
            if (!r.deleted && r.place == p->place)
                p->entries.push_back(entryText(w, r));
}

void zoomTo(Workspace* w, const ErrBox& b) { ErrPanel_Services().zoomToRect(w, b.xmin, b.ymax, b.xmax, b.ymin); }

void zoomToAll(Workspace* w)
{
    ErrBox box;
    if (ErrPanel_ZoomBoxAll(w, ErrPanel_Of(w)->kind, ErrPanel_Of(w)->place, &box))
        zoomTo(w, box);
}

void goTo(Workspace* w, AnalysisResult* r)
{
    ResultList* l = listOf(w);
    if (!l || !r)
        return;
    // The pointer and the number are set as a pair, because ErrPanel_Current returns null while
    // the number is 0.
    l->current = r;
    ErrPanel_Of(w)->currentNumber = r->number;
    zoomTo(w, ErrPanel_ZoomBoxOne(r->box));
}

constexpr int32_t kCmdCompositeView = 408;

void setCompositeDisplay(Workspace* w, int on)
{
    // Both sides are reduced to on or off before comparing, so a stored nonzero value other than 1
    // already counts as on and the menu check is left alone.
    if (!w->settings || (w->settings->compositeView != 0) == (on != 0))
        return;
    w->settings->compositeView = on;
    Cmd_Services().setMenuCheck(w, kCmdCompositeView, on);
}

// The view set-up of a place: a composite is shown as the current composite; a layer is made the
// active layer and shown alone with the layer its results were found against.
void showResultPlace(Workspace* w, ErrPlace place)
{
    LayerList* layers = Layer_CurrentList(w);
    if (place.composite) {
        if (w->settings) {
            w->settings->compositeId = place.number;
            setCompositeDisplay(w, 1);
        }
        Cmpst_ShowLayers(w);
        LyrCmd_Services().setTopLayer(w, nullptr);
    } else {
        setCompositeDisplay(w, 0);
        Layer* paired = ErrPanel_PairedLayer(w, place);
        LyrCmd_Services().setTopLayer(w, paired);
        Layer* layer = Layer_Find(layers, place.number);
        // When there is no paired layer, the second comparison is false for every layer in the
        // loop, and only the place's own layer stays shown.
        for (Layer* l = layers ? layers->head : nullptr; l; l = l->next)
            Layer_SetState(l, l == layer || l == paired ? kLayerShown : kLayerHidden);
        if (layer)
            LyrCmd_SetLayer(w, layer->number);
    }
    // The layer bar repainted and the tool bar's layer list refilled.
    LyrCmd_UpdateLayerBar(w);
}

bool listed(const ErrPanel* p, ErrPlace place)
{
    return std::find(p->places.begin(), p->places.end(), place) != p->places.end();
}

// The place shown first: the current composite while composites are shown, the active layer, the
// first listed layer that is shown, the first listed layer, the current composite, the first
// listed composite, whichever holds results first.
ErrPlace firstPlace(Workspace* w, const ErrPanel* p)
{
    const ErrPlace composite{w->settings ? w->settings->compositeId : -1, 1};
    if (Cmpst_ModeActive(w) && listed(p, composite))
        return composite;
    const ErrPlace active = Err_OnLayer(w->drawAttr ? w->drawAttr->layer : nullptr);
    if (active.number >= 0 && listed(p, active))
        return active;
    LayerList* layers = Layer_CurrentList(w);
    // Only the first layerEntries places are layers; the numbers after them belong to composites
    // and must not be looked up as layers.
    for (int i = 0; i < p->layerEntries; ++i)
        if (Layer_GetState(Layer_Find(layers, p->places[i].number)) == kLayerShown)
            return p->places[i];
    if (p->layerEntries > 0)
        return p->places.front();
    // Reached only with layerEntries at 0, so the index picks the first composite. The list must
    // not be empty, which ErrPanel_Open makes sure of before it calls.
    return listed(p, composite) ? composite : p->places[static_cast<size_t>(p->layerEntries)];
}

// Whether the settings let Delete Fix go on.
bool confirmDeleteFix(Workspace* w)
{
    ErrPanel* p = ErrPanel_Of(w);
    // One agreement lasts until the panel is opened again, where ErrPanel_Open clears the flag.
    if (p->deleteWithoutAsking)
        return true;
    char value[16] = "";
    Pref_ReadString("Show Messages", kWarningKey, "YES", value, sizeof value);
    // Writing the value straight back stores the default when the key was absent. Any value other
    // than YES then means that no question is asked.
    Pref_WriteString("Show Messages", kWarningKey, value);
    if (std::strcmp(value, "YES") != 0)
        return true;
    int showAgain = 1;
    const bool ok = Ui_OkCancelBox(w, msg(6), msg(5), &showAgain) == 0;
    // The choice is stored whichever button was pressed, so even a cancelled box can switch off
    // later questions.
    if (!showAgain)
        Pref_WriteString("Show Messages", kWarningKey, "NO");
    if (ok)
        p->deleteWithoutAsking = true;
    return ok;
}

// Takes a repair back by what it made or changed; false when the object is gone.
bool reverse(Workspace* w, AnalysisResult* r)
{
    switch (r->fixKind) {
    case kErrFixObjItem: {
        Item* item = Item_FindByIdInDesign(w, r->fixObject);
        if (!item)
            return false;
        Net* net = Item_GetOwner(item);
        // The item has to be deleted from the list that holds it: its net's objects when it has an
        // owner, otherwise the design's items.
        Item_Delete(w, net ? net->objects : w->design->items, item, 1);
        return true;
    }
    case kErrFixObjFlash: {
        NetNode* node = Node_FindByIdInEditor(w, r->fixObject);
        // A composite's number is not a layer number, so a flash result on a composite cannot be
        // reversed through the layer lookup below.
        if (!node || r->place.composite)
            return false;
        Layer* layer = Layer_Find(Layer_CurrentList(w), r->place.number);
        if (!layer)
            return false;
        Net* net = node->net;
        int isDesign = 0;
        SList* list = net ? net->nodes : Node_EditorList(w, &isDesign);
        // Net, list and position are read before the delete, because the node must not be touched
        // after it. The replacement is created at the same point in the same list, with the
        // record's extra as its aperture.
        const int32_t x = node->x, y = node->y;
        Node_Delete(w, list, node, 1);
        Node_Create(w, list, x, y, layer, r->extra, net, 1);
        return true;
    }
    case kErrFixObjVia: {
        Via* via = Pstk_FindViaById(w, r->fixObject);
        if (!via)
            return false;
        via->padstack = Pstk_GetByIndex(Pstk_Table(w), r->extra);
        // With its id at 0 the via no longer matches the record's fixObject, which
        // ErrPanel_DeleteFix requires to be nonzero.
        via->id = 0;
        return true;
    }
    case kErrFixObjPinPadstack:
    case kErrFixObjPinAperture: {
        Pin* pin = Pin_FindById(w, r->fixObject);
        const int wanted = r->fixKind == kErrFixObjPinPadstack ? kPinPadstack : kPinSinglePad;
        // The pin must still be of the kind the repair applied to, because extra is a padstack
        // index for one kind and an aperture for the other.
        if (!pin || Pin_GetKind(pin) != wanted)
            return false;
        if (wanted == kPinPadstack)
            Pin_SetPadstack(pin, Pstk_GetByIndex(Pstk_Table(w), r->extra));
        else
            Pin_SetSingleAperture(pin, r->extra);
        pin->id = 0;
        return true;
    }
    case kErrFixObjPlatedHit:
    case kErrFixObjUnplatedHit: {
        // The hit the repair removed goes back at the result's centre.
        Layer* layer = r->place.composite ? nullptr : Layer_Find(Layer_CurrentList(w), r->place.number);
        // The hit can return only while its tool is still in the layer's table; extra holds the
        // tool number.
        if (!layer || !NcTool_FindTool(layer->ncTable, r->extra))
            return false;
        if (!layer->ncElements)
            layer->ncElements = Node_NewList();
        const int32_t type = r->fixKind == kErrFixObjPlatedHit ? kNcPlatedDrill : kNcUnplatedDrill;
        NcElement* path = Nc_FindOrAddElementByTool(w, layer->ncElements, type, r->extra, 0);
        if (!path)
            return false;
        // The hit is appended behind the tail of the tool's path; last stays null when the path
        // has no points.
        const NcPoint* last = path->points ? static_cast<NcPoint*>(path->points->tail) : nullptr;
        return Nc_InsertPointAfter(w, path->points, const_cast<NcPoint*>(last), kNcHit, Err_BoxCentreX(r->box),
                                   Err_BoxCentreY(r->box)) != nullptr;
    }
    default:
        return false;
    }
}

} // namespace

void ErrPanel_RegisterRepair(int kind, ErrRepairFn repair)
{
    // Kinds out of range are ignored. Registering null puts the kind back on noRepair, since
    // ErrPanel_Fix tests the slot.
    if (kind >= 0 && kind < kErrKindCount)
        gRepairs[kind] = repair;
}

void ErrPanel_ResetRepairs()
{
    for (ErrRepairFn& f : gRepairs)
        f = nullptr;
}

ErrPanel* ErrPanel_Of(Workspace* w)
{
    ErrStore* s = Err_Store(w);
    return s ? &s->panel : nullptr;
}

AnalysisResult* ErrPanel_Current(Workspace* w)
{
    ResultList* l = listOf(w);
    // A result numbered 0 could never become current, because 0 marks whole-place mode.
    return l && ErrPanel_Of(w)->currentNumber ? l->current : nullptr;
}

bool ErrPanel_Open(Workspace* w, int kind)
{
    ErrPanel* p = ErrPanel_Of(w);
    if (!p || kind < 0 || kind >= kErrKindCount || p->kind == kind || (w->command && w->command->busy))
        return false;
    // Closing comes before the new kind is set, because it purges by the old kind and ends by
    // clearing the stored panel kind.
    ErrPanel_Close(w);
    Err_SetPanelKind(w, kind);
    p->kind = kind;
    p->places.clear();
    LayerList* layers = Layer_CurrentList(w);
    for (Layer* l = layers ? layers->head : nullptr; l; l = l->next)
        if (Err_CountLiveOn(w, kind, Err_OnLayer(l)))
            p->places.push_back(Err_OnLayer(l));
    // Taken between the two loops, this count is the border between layers and composites in
    // places.
    p->layerEntries = static_cast<int>(p->places.size());
    for (Composite* c = Cmpst_DesignList(w) ? Cmpst_DesignList(w)->first : nullptr; c; c = c->next)
        if (Err_CountLiveOn(w, kind, Err_OnComposite(c)))
            p->places.push_back(Err_OnComposite(c));
    if (p->places.empty()) {
        Ui_WarningBox(w, msg(10 * kind + 11), msg(10 * kind + 10));
        // The kind was set before the search, so it has to be taken back; otherwise a later
        // attempt would be refused as already open.
        p->kind = -1;
        Err_ClearPanelKind(w);
        return false;
    }
    p->deleteWithoutAsking = false;
    for (AnalysisResult& r : Err_List(w, kind)->records)
        Err_RefreshFixState(w, &r);
    Err_List(w, kind)->markers = 1;
    p->place = ErrPlace{};
    ErrPanel_ShowPlace(w, firstPlace(w, p));
    return true;
}

void ErrPanel_Close(Workspace* w)
{
    ErrPanel* p = ErrPanel_Of(w);
    if (!p || p->kind < 0)
        return;
    // Closed from outside (another result window, a reset): the bar goes too.
    if (UiWindow* bar = p->window) {
        // Clearing the pointer first keeps a close that re-enters during the destruction from
        // destroying the bar twice.
        p->window = nullptr;
        Ui_DestroyModeless(w, bar);
    }
    if (ResultList* l = listOf(w)) {
        // The current record may be flagged as deleted, so the pointer is dropped before the purge
        // can remove it. The kind is reset only after that, since listOf and the purge depend on
        // it.
        l->current = nullptr;
        l->markers = 0;
    }
    Err_Purge(w, p->kind);
    p->kind = -1;
    p->currentNumber = 0;
    Err_ClearPanelKind(w);
    App_Redraw(w);
}

void ErrPanel_ShowPlace(Workspace* w, ErrPlace place)
{
    ErrPanel* p = ErrPanel_Of(w);
    ResultList* l = listOf(w);
    if (!l)
        return;
    // Showing the same place again keeps its deleted records, so they can still be undeleted;
    // moving to another place makes their deletion final.
    if (!(place == p->place))
        Err_Purge(w, p->kind);
    p->place = place;
    showResultPlace(w, place);
    l->currentPlace = place;
    l->current = nullptr;
    p->currentNumber = 0;
    fillEntries(w);
    zoomToAll(w);
}

void ErrPanel_First(Workspace* w) { goTo(w, Err_FirstLive(w, ErrPanel_Of(w)->kind, ErrPanel_Of(w)->place)); }

void ErrPanel_Last(Workspace* w) { goTo(w, Err_LastLive(w, ErrPanel_Of(w)->kind, ErrPanel_Of(w)->place)); }

void ErrPanel_Next(Workspace* w)
{
    // In whole-place mode there is no current result to step from, so Next and Prev do nothing.
    if (AnalysisResult* r = ErrPanel_Current(w))
        goTo(w, Err_NextLiveCircular(w, ErrPanel_Of(w)->kind, r));
}

void ErrPanel_Prev(Workspace* w)
{
    if (AnalysisResult* r = ErrPanel_Current(w))
        goTo(w, Err_PrevLiveCircular(w, ErrPanel_Of(w)->kind, r));
}

void ErrPanel_All(Workspace* w)
{
    if (ResultList* l = listOf(w))
        l->current = nullptr;
    ErrPanel_Of(w)->currentNumber = 0;
    zoomToAll(w);
}

void ErrPanel_ChooseEntry(Workspace* w, int index)
{
    ErrPanel* p = ErrPanel_Of(w);
    if (index <= 0 || index >= static_cast<int>(p->entries.size())) {
        ErrPanel_All(w);
        return;
    }
    if (index == p->placeholder)
        return; // the placeholder changes nothing
    // atoi stops at the colon, so an entry starting "12: " gives 12.
    const int32_t number = std::atoi(p->entries[index].c_str());
    AnalysisResult* r = Err_FindNumber(w, p->kind, p->place, number);
    // Choosing the result that is already current is ignored, which leaves the user's view where
    // it is.
    if (r && !r->deleted && number != p->currentNumber)
        goTo(w, r);
}

void ErrPanel_DeleteCurrent(Workspace* w)
{
    ErrPanel* p = ErrPanel_Of(w);
    AnalysisResult* r = ErrPanel_Current(w);
    if (!r)
        return;
    // The record stays current after being flagged, which is what lets ErrPanel_UndeleteCurrent
    // find it again.
    r->deleted = 1;
    App_Redraw(w);
    const std::string text = entryText(w, *r);
    for (size_t i = 1; i < p->entries.size(); ++i)
        if (p->entries[i] == text) {
            p->entries[i] = msg(8);
            p->placeholder = static_cast<int>(i);
        }
}

void ErrPanel_UndeleteCurrent(Workspace* w)
{
    ErrPanel* p = ErrPanel_Of(w);
    AnalysisResult* r = ErrPanel_Current(w);
    if (!r || !r->deleted)
        return;
    r->deleted = 0;
    App_Redraw(w);
    // Index 0 is the whole-place entry and never a placeholder, hence the test for a value above
    // 0.
    if (p->placeholder > 0 && p->placeholder < static_cast<int>(p->entries.size()))
        p->entries[p->placeholder] = entryText(w, *r);
    p->placeholder = -1;
}

void ErrPanel_DeleteAll(Workspace* w)
{
    ErrPanel* p = ErrPanel_Of(w);
    if (ResultList* l = listOf(w)) {
        for (AnalysisResult& r : l->records)
            if (r.place == p->place)
                r.deleted = 1;
        l->current = nullptr;
    }
    p->currentNumber = 0;
    App_Redraw(w);
}

void ErrPanel_UndeleteAll(Workspace* w)
{
    ErrPanel* p = ErrPanel_Of(w);
    if (ResultList* l = listOf(w))
        for (AnalysisResult& r : l->records)
            if (r.place == p->place)
                r.deleted = 0;
    // Refilling brings back the texts of the restored records and resets the placeholder. Records
    // already purged are no longer in the list and do not return.
    fillEntries(w);
    App_Redraw(w);
}

bool ErrPanel_Fix(Workspace* w)
{
    ErrPanel* p = ErrPanel_Of(w);
    AnalysisResult* r = ErrPanel_Current(w);
    if (!r)
        return false;
    const bool repairable = p->kind != kErrKindLayerCompare && p->kind != kErrKindSilkToSolder &&
                            p->kind != kErrKindSolderToTrace && p->kind != kErrKindPartToPart &&
                            p->kind != kErrKindWorking;
    ErrRepairFn repair = gRepairs[p->kind] ? gRepairs[p->kind] : noRepair;
    // The copy has to be taken before the repair runs, because the repair writes its fix object
    // into the record.
    const AnalysisResult before = *r;
    // Kinds without a repair get outcome 0 without any call, so they end in the same state and
    // warning as a failed repair.
    const int outcome = repairable ? repair(w, r) : 0;
    bool changed = false;
    // Outcome 1 records the undo entry and marks the result as fixed, 0 marks it as not fixable,
    // and -1 leaves the record's state alone. For mill errors a positive outcome does none of this
    // here.
    if (outcome > 0 && p->kind != kErrKindMillErrors) {
        // The undo entry holds the record as it was before the repair.
        Err_RecordFixUndo(w, &before, p->kind);
        r->fixState = kErrFixDone;
        changed = true;
    } else if (outcome == 0) {
        r->fixState = kErrFixNone;
        changed = true;
    }
    if (changed)
        App_SetModified(w);
    App_Redraw(w);
    if (r->fixState == kErrFixNone && p->kind != kErrKindMillErrors)
        Ui_WarningBox(w, msg(2), msg(1));
    return changed;
}

bool ErrPanel_DeleteFix(Workspace* w)
{
    AnalysisResult* r = ErrPanel_Current(w);
    // The confirmation is tested last, so the user is asked only when there is a finished repair
    // to take back.
    if (!r || r->fixState != kErrFixDone || !r->fixObject || !confirmDeleteFix(w))
        return false;
    Undo_BeginNonUndoable(w);
    // reverse has many early exits; keeping them in a function of its own lets the undo bracket
    // close on success and failure alike.
    const bool done = reverse(w, r);
    if (done) {
        // The fix fields are cleared only after reverse has used them, and only on success, so a
        // failed attempt keeps its record.
        Err_ResetFix(r);
        App_SetModified(w);
    }
    Undo_PopTag(w);
    if (!done)
        Ui_WarningBox(w, msg(7), msg(5));
    App_Redraw(w);
    return done;
}

Layer* ErrPanel_PairedLayer(Workspace* w, ErrPlace place)
{
    const ErrPanel* p = ErrPanel_Of(w);
    if (!p || (p->kind != kErrKindBridges && p->kind != kErrKindLayerCompare && p->kind != kErrKindSilkToSolder &&
               p->kind != kErrKindSolderToTrace))
        return nullptr;
    // The first live result speaks for the whole place: its parameter leads to the layer of the
    // run. Once all results there are deleted, no paired layer is found.
    const AnalysisResult* first = Err_FirstLive(w, p->kind, place);
    return first ? Layer_Find(Layer_CurrentList(w), Err_RunListLayer(w, p->kind, first->parameter)) : nullptr;
}

ErrBox ErrPanel_ZoomBoxOne(const ErrBox& b)
{
    // The subtraction is done in 64 bits so that a very wide box cannot overflow. A larger side of
    // 40000 grows the box by 200000, while 20000 would give 100000 and is raised to 127000.
    const int64_t side = std::max(int64_t {b.xmax} - b.xmin, int64_t {b.ymax} - b.ymin);
    return Err_GrownBox(b, std::max<int64_t>(5 * side, kErrZoomMargin));
}

bool ErrPanel_ZoomBoxAll(Workspace* w, int kind, ErrPlace place, ErrBox* out)
{
    ResultList* l = Err_List(w, kind);
    int count = 0;
    ErrBox all;
    // The conditional yields a temporary, so the loop walks a copy of the records; no address
    // taken here may be kept.
    for (const AnalysisResult& r : l ? l->records : std::list<AnalysisResult>{}) {
        if (r.deleted || !(r.place == place))
            continue;
        // The first live box starts the union and later ones widen it. ErrBox is filled in the
        // order xmin, ymax, xmax, ymin.
        all = count++ ? ErrBox{std::min(all.xmin, r.box.xmin), std::max(all.ymax, r.box.ymax),
                               std::max(all.xmax, r.box.xmax), std::min(all.ymin, r.box.ymin)}
                      : r.box;
    }
    if (count == 0 || !out)
        return false;
    if (count == 1) {
        *out = ErrPanel_ZoomBoxOne(all);
        return true;
    }
    // A union of 1000 by 300 grows by 60 on every side.
    const int64_t smaller = std::min(int64_t {all.xmax} - all.xmin, int64_t {all.ymax} - all.ymin);
    *out = Err_GrownBox(all, smaller / 5);
    return true;
}

void ErrPanel_RedrawMarkers(Workspace* w)
{
    const ErrPanel* p = ErrPanel_Of(w);
    ResultList* l = p ? Err_List(w, p->kind) : nullptr;
    if (!l || !l->markers)
        return;
    auto invert = [w](const AnalysisResult& r) {
        const ErrBox m = Err_GrownBox(r.box, kErrMarkerGrow);
        // Inverting the same rectangle twice restores the picture, so a marker must be drawn just
        // once per repaint.
        Disp_InvertRect(w, m.xmin, m.ymax, m.xmax, m.ymin);
    };
    if (l->current) {
        // A deleted current result shows no marker, and the others stay hidden too, because the
        // function returns either way.
        if (!l->current->deleted)
            invert(*l->current);
        return;
    }
    for (const AnalysisResult& r : l->records)
        if (!r.deleted && r.place == l->currentPlace)
            invert(r);
}
