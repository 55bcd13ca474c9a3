// The silkscreen and solder-mask checks: the identifier table, the pad walk over the mask layer
// and the two operations.
#include "drc/silk_check.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_registry.h"
#include "drc/drc_check.h"
#include "drc/drc_run_lists.h"
#include "drc/err_panel.h"
#include "layers/lyr_remove.h"
#include "layers/lyr_scale.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/err_store.h"
#include "model/layer.h"
#include "model/sel_item.h"
#include "picking/filt_filter.h"
#include "picking/meas_clear.h"
#include "picking/pick.h"
#include "platform/ui/ui_msgbox.h"
#include "walk/walk_pad.h"

namespace {

// Finds objects that lie within a clearance of solder-mask openings: silkscreen in one operation,
// copper in the other. Both go through runCheck, which builds the filters, walks the mask's
// openings and, for those the D-code filter accepts, has padHasError collect and measure the
// objects around them. An opening gives at most one result, put on the mask layer and tagged with
// the identifier of the checked layer and clearance. Afterwards report tells the user the outcome
// and opens the error panel if there are results, unless a command is busy.
constexpr int kMsgSilk = 831;
constexpr DrcRunKeywords kIds{"*LYR_LYRCH_ERROR", "LYR_LYRCH_ERROR", "*LYR_LYRCH_ERROR_END"};

// Pick kinds of the object filters: the layer-object groups and the two kinds beside them, the
// part-graphics kind 10 left out; the pad kinds of the solder-mask check.
constexpr int kObjectGroups[] = {11, 29, 35, 27, 28};
constexpr int kPickPin = 3, kPickNode = 6, kPickVia = 7;

// Both checks use this one text, so the same layer number and clearance give the same identifier
// whichever check asks.
std::string* idText(Workspace* w)
{
    ErrStore* s = Err_Store(w);
    return s ? &s->runLists[kErrKindSilkToSolder] : nullptr;
}

Layer* layerOf(Workspace* w, int32_t number) { return w ? Layer_Find(w->layers, number) : nullptr; }

// One check's filters and meter; freed on every way out.
struct CheckRun {
    Workspace* w;
    PickFilter* objects = nullptr;
    PickFilter* dcodes = nullptr;
    PickFilter* pads = nullptr;
    // A copy of the run would free the same filters a second time, so it is handed on by pointer.
    ~CheckRun()
    {
        Filt_Free(w, objects);
        Filt_Free(w, dcodes);
        Filt_Free(w, pads);
    }
};

bool objectFilter(Workspace* w, PickFilter* f, Layer* layer)
{
    // The order matters: all kinds off, the groups on, then kind 10 off whatever the groups
    // switched on. All D-codes are accepted because the user's D-code filter applies to the
    // openings, not to these objects.
    Filt_SetAllKinds(w, f, 0);
    for (int kind : kObjectGroups)
        Filt_SetKind(w, f, kind, 1);
    Filt_SetKind(w, f, 10, 0);
    Filt_SetAllDcodes(w, f, 1);
    return Filt_SetAllLayers(w, f, 0) && Filt_SetLayer(f, layer, 1);
}

int32_t measure(Workspace* w, const MeasDesc& pad, const SelItem* item)
{
    MeasDesc other{};
    if (!Meas_Describe(w, item, &other) || other.cls == kMeasNone)
        return kMeasFar;
    GeomPoint p1{}, p2{};
    return Meas_Clearance(&pad, &other, &p1, &p2);
}

bool isPadKind(int32_t kind) { return kind == kPickPin || kind == kPickNode || kind == kPickVia; }

// An object overlapping the opening belongs to the pad under it when it touches a pad of the
// electrical layer inside the window.
bool touchesPad(Workspace* w, const SelItem* object, const SelList* pads)
{
    MeasDesc d{};
    if (!Meas_Describe(w, object, &d) || d.cls == kMeasNone)
        return false;
    for (const SelItem* p = pads ? pads->first : nullptr; p; p = p->next) {
        MeasDesc pad{};
        if (!isPadKind(p->kind) || !Meas_Describe(w, p, &pad) || pad.cls == kMeasNone)
            continue;
        GeomPoint a{}, b{};
        if (Meas_Clearance(&d, &pad, &a, &b) <= 0)
            return true;
    }
    return false;
}

// The first object of the window within the clearance of the opening: 1 found.
bool padHasError(CheckRun* r, const PadHit& hit, int32_t c, int32_t growX, int32_t growY,
                 bool solder)
{
    Workspace* w = r->w;
    // Computed in 64 bits and clamped afterwards, so an opening near the coordinate limit cannot
    // overflow.
    const int64_t x1 = int64_t{hit.x} - growX, x2 = int64_t{hit.x} + growX;
    const int64_t y1 = int64_t{hit.y} - growY, y2 = int64_t{hit.y} + growY;
    auto clamp = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, -kGeomLimit, kGeomLimit)); };
    SelList* found = Pick_CollectInWindow(w, clamp(x1), clamp(y2), clamp(x2), clamp(y1), 1, r->objects);
    SelList* pads = nullptr;
    const MeasDesc pad = Meas_ApertureFlashDesc(w, GeomPoint{hit.x, hit.y}, hit.aperture);
    bool error = false;
    for (const SelItem* s = found ? found->first : nullptr; s && !error && pad.cls != kMeasNone; s = s->next) {
        const int32_t d = measure(w, pad, s);
        // An object exactly at the clearance is an error: with c = 10, a distance of 10 counts and
        // 11 does not.
        if (d > c)
            continue;
        // Copper that overlaps the opening is excused when it touches a pad; copper beside it, at
        // a distance from 1 to c, counts without that test. The pads are collected when first
        // needed and reused for the other objects of this opening.
        if (solder && d <= 0) {
            if (!pads)
                pads = Pick_CollectInWindow(w, clamp(x1), clamp(y2), clamp(x2), clamp(y1), 1, r->pads);
            if (touchesPad(w, s, pads))
                continue;
        }
        error = true;
    }
    SelList_FreeList(found);
    SelList_FreeList(pads);
    return error;
}

// The walk over the mask layer's openings: results of the kind on the mask with the identifier.
int runCheck(Workspace* w, Layer* objectLayer, Layer* mask, int32_t id, int32_t c, int32_t removeOld,
             const char* filter, int kind, int meterText)
{
    CheckRun r{w};
    r.objects = Filt_New(w);
    r.dcodes = Filt_New(w);
    const bool solder = kind == kErrKindSolderToTrace;
    if (solder)
        r.pads = Filt_New(w);
    // No results have been changed yet, so a filter that cannot be set up gives 0 and leaves the
    // old ones in place.
    if (!r.objects || !r.dcodes || (solder && !r.pads) || !objectFilter(w, r.objects, objectLayer))
        return 0;
    Filt_SetAllDcodes(w, r.dcodes, 1);
    if (filter && *filter)
        Filt_SetDcodesFromText(w, r.dcodes, filter);
    if (solder) {
        Filt_SetDefaultKinds(w, r.pads);
        Filt_SetAllDcodes(w, r.pads, 1);
        if (!Filt_SetAllLayers(w, r.pads, 0) || !Filt_SetLayer(r.pads, objectLayer, 1))
            return 0;
    }
    // The deletion below works on the current kind, so the kind has to be set first.
    Err_SetPanelKind(w, kind);
    if (removeOld)
        Err_DeleteCurrentKindOnLayer(w, Err_OnLayer(mask));
    Meter_Update(Msg_GetText(kMsgSilk, meterText), 0);
    int32_t pads = 0;
    PadWalk* walker = nullptr;
    PadHit hit{};
    // This first walk just counts the openings, which the meter needs for its percentage.
    for (int s = Walk_PadFirst(w, mask, &walker, &hit); s == kWalkFound; s = Walk_PadNext(w, walker, &hit))
        ++pads;
    int32_t maxX = 0, maxY = 0;
    const DcodeTable* table = Dcode_TableOf(w);
    Dcode_MaxSizes(table, &maxX, &maxY);
    // Gives about twenty meter updates: 250 openings update at every 12th. Below 20 the division
    // would give 0, and the remainder test below would then divide by zero.
    const int32_t every = pads < 20 ? 1 : pads / 20;
    int count = 0, visited = 0;
    walker = nullptr;
    for (int s = Walk_PadFirst(w, mask, &walker, &hit); s == kWalkFound; s = Walk_PadNext(w, walker, &hit)) {
        // A zero from the meter stops the check. The walk is cut short, so its walker is freed
        // here; results added so far remain and are counted.
        if (++visited % every == 0 && !Meter_Update(nullptr, int(std::min<int64_t>(100, 100LL * visited / pads)))) {
            Walk_PadFree(walker);
            break;
        }
        if (!Filt_AcceptsDcode(r.dcodes, ApBase_DcodeIndexToNumber(hit.aperture)))
            continue;
        const Box ext = ApBase_GetExtents(Dcode_GetAperture(table, hit.aperture));
        // Takes the farther side, as an aperture need not be centred on its origin: x from -30 to
        // 50 gives ex = 50. With c = 10 and maxX = 40, growX is 10 + 50 + 20 + 1 = 81, the 1
        // making up for a halving that rounds down.
        const int32_t ex = std::max(-ext.xmin, ext.xmax), ey = std::max(-ext.ymin, ext.ymax);
        const int32_t growX = int32_t(std::min<int64_t>(kGeomLimit, int64_t{c} + ex + maxX / 2 + 1));
        const int32_t growY = int32_t(std::min<int64_t>(kGeomLimit, int64_t{c} + ey + maxY / 2 + 1));
        if (!padHasError(&r, hit, c, growX, growY, solder))
            continue;
        // The result marks the opening, grown by the clearance, and not the object that came too
        // near.
        const ErrBox box = Err_GrownBox(ErrBox{hit.x + ext.xmin, hit.y + ext.ymax, hit.x + ext.xmax, hit.y + ext.ymin}, c);
        count += Err_AddItemResult(w, Err_OnLayer(mask), id, 0, 0, box.xmin, box.ymax, box.xmax, box.ymin, 0);
    }
    Meter_Update(nullptr, -1);
    return count;
}

void report(Workspace* w, int count, int found, int none, int caption, int kind)
{
    if (w->command && w->command->busy)
        return;
    char text[240];
    // The text without a count goes through "%s", so a percent sign in it is not read as a format.
    if (count > 0 ? Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgSilk, found), count) < 0
                  : Str_FormatChecked(text, sizeof text, "%s", Msg_GetText(kMsgSilk, none)) < 0)
        return;
    Ui_MessageBoxFlags(w, text, Msg_GetText(kMsgSilk, caption), kMbOk | kMbIconExclamation);
    if (count > 0)
        ErrPanel_OpenWindow(w, kind);
}

uint8_t opCheck(Workspace* w, const CmdOpCall& c)
{
    const int r = c.op == kOpCheckSilk ? Silk_CheckSilkOp(w, c.a[0], c.a[1], c.a[2], c.a[3], c.text)
                                       : Silk_CheckSolderOp(w, c.a[0], c.a[1], c.a[2], c.a[3], c.text);
    // Finding nothing is a success as well: 0 gives 1, and just the -1 for a missing layer gives
    // 0.
    return r >= 0 ? 1 : 0;
}

} // namespace

SilkSettings* Silk_Settings(Workspace* w)
{
    DrcRunState* run = DrcRun_State(w);
    return run ? &run->silk : nullptr;
}

int32_t Silk_CheckIdFor(Workspace* w, int32_t layer, int32_t clearance)
{
    return DrcRuns_KeyFor(idText(w), kIds, layer, clearance);
}

int32_t Silk_CheckIdLayer(Workspace* w, int32_t id) { return Err_RunListLayer(w, kErrKindSilkToSolder, id); }

void Silk_FreeCheckIds(Workspace* w)
{
    if (std::string* text = idText(w))
        text->clear();
}

bool Silk_IsSilkType(int32_t t) { return t == 7 || t == 8 || t == 16 || t == 17; }
bool Silk_IsMaskType(int32_t t) { return t == 11 || t == 12; }
bool Silk_IsElectricalType(int32_t t) { return (t >= 0 && t <= 3) || t == 14; }

int Silk_CheckSilkOp(Workspace* w, int32_t silkLayer, int32_t maskLayer, int32_t clearance, int32_t removeOld,
                     const char* filter)
{
    Layer* silk = layerOf(w, silkLayer);
    Layer* mask = layerOf(w, maskLayer);
    if (!silk || !mask)
        return -1;
    Ui_CloseResultPanels(w);
    // Uses the silkscreen's own number and not that of the copy, which is removed after the check
    // while the results stay.
    const int32_t id = Silk_CheckIdFor(w, silkLayer, clearance);
    // Circles, arcs and texts are measured as the strokes they print: a flattened copy.
    // The copy lives only during the check: nothing of it goes into the journal, which could
    // otherwise give back objects of a layer that is gone.
    int count = 0;
    // Undo_PopTag has to follow on each way through, so a failed copy does not return early.
    Undo_PushTag(w, 0);
    Layer* copy = Layer_AppendNew(w->layers);
    if (copy) {
        const int32_t copyNumber = copy->number;
        if (Lyr_CopyLayerFlattened(w, silkLayer, copyNumber))
            count = runCheck(w, layerOf(w, copyNumber), mask, id, clearance, removeOld, filter, kErrKindSilkToSolder, 3);
        Lyr_RemoveLayerQuiet(w, copyNumber, 0);
    }
    Undo_PopTag(w);
    report(w, count, 1, 2, 3, kErrKindSilkToSolder);
    return count;
}

int Silk_CheckSolderOp(Workspace* w, int32_t electricalLayer, int32_t maskLayer, int32_t clearance, int32_t removeOld,
                       const char* filter)
{
    Layer* copper = layerOf(w, electricalLayer);
    Layer* mask = layerOf(w, maskLayer);
    if (!copper || !mask)
        return -1;
    Ui_CloseResultPanels(w);
    const int32_t id = Silk_CheckIdFor(w, electricalLayer, clearance);
    // Copper is measured on the layer itself, without a flattened copy, so no layer is added or
    // removed.
    const int count = runCheck(w, copper, mask, id, clearance, removeOld, filter, kErrKindSolderToTrace, 6);
    report(w, count, 4, 5, 6, kErrKindSolderToTrace);
    return count;
}

void Silk_Register()
{
    // One handler serves both numbers and tells them apart by c.op.
    Cmd_RegisterOp(kOpCheckSilk, opCheck);
    Cmd_RegisterOp(kOpCheckSolder, opCheck);
    Silk_RegisterCommands();
    Silk_RegisterClearOps();
}
