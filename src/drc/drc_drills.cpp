// The drill-to-copper clearances: plated drill hits against the copper they are not connected to,
// unplated hits against all copper, with their macro operations.
#include <string>

#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/str_text.h"
#include "dispatch/cmd_command.h"
#include "picking/filt_filter.h"
#include "picking/meas_clear.h"
#include "picking/pick.h"
#include "drc/drc_check.h"
#include "drc/drc_frame.h"
#include "drc/drc_index.h"
#include "model/item.h"
#include "model/sel_item.h"
#include "ncdata/nc_data.h"

namespace {

using namespace drc_frame;

// Both values serve as the kind passed on to the frame, the candidate collection and each recorded
// violation, and drillsToCopper compares against kPlated to choose its path.
constexpr int32_t kPlated = 0x4000;
constexpr int32_t kUnplated = 0x8000;

std::string title(Workspace* w, int format, int32_t l1, int32_t l2)
{
    char buffer[512];
    // A negative result means the layer names could not be formatted, so the raw message text
    // becomes the title.
    if (Str_FormatChecked(buffer, sizeof buffer, text(format), Layer_GetName(layerOf(w, l1)),
                          Layer_GetName(layerOf(w, l2))) < 0)
        return text(format);
    return buffer;
}

// keepHits with a meter of its own; a cancel during the walk empties the whole list.
template <class Keep>
SelList* filterHits(Workspace* w, SelList* list, const std::string& meterTitle, Keep keep)
{
    // Passing null through lets dropConnected chain two filters without checking the first one's
    // result.
    if (!list)
        return nullptr;
    Meter_Update(meterTitle.c_str(), 0);
    // Taken before keepHits replaces the list; the floor of 1 keeps the percentage from dividing
    // by zero. The third of 8 hits shows 3 * 100 / 8 = 37.
    const int64_t total = SelList_Count(list) > 0 ? SelList_Count(list) : 1;
    int64_t done = 0;
    list = keepHits(w, list, [&](const DrcShape& h) {
        // After a cancel the remaining hits skip the geometry test; what they return no longer
        // matters, because the list is thrown away below.
        if (Drc_IsCancelled(w))
            return false;
        const bool stays = keep(h);
        if (!Meter_Update(nullptr, static_cast<int>(++done * 100 / total)))
            Drc_NoteCancel(w, true);
        return stays;
    });
    Meter_Update(nullptr, -1);
    // A half-filtered list would look like a finished one to the caller, so a cancel gives null
    // instead.
    if (list && Drc_IsCancelled(w)) {
        SelList_FreeList(list);
        return nullptr;
    }
    return list;
}

// The objects of the copper layer in the box of half size r around the hit, through a filter of
// kinds the caller sets.
template <class Kinds>
SelList* around(Workspace* w, const DrcShape& hit, Layer* copper, Kinds kinds)
{
    PickFilter* f = Filt_New(w);
    if (!f)
        return nullptr;
    // Layers are cleared first so that the copper layer is the single one left on. The kinds
    // callback comes last, just before the pick.
    Filt_SetAllLayers(w, f, 0);
    Filt_SetLayer(f, copper, 1);
    kinds(f);
    // A hole size of 1000 gives r = 500, a box from at.x - 500 to at.x + 500 and likewise in y.
    // The box merely gathers candidates; inCopperArea and inPad do the exact test and free the
    // returned list.
    const int32_t r = hit.holeSize / 2;
    SelList* list = Pick_CollectInWindow(w, hit.at.x - r, hit.at.y - r, hit.at.x + r, hit.at.y + r, 1, f);
    Filt_Free(w, f);
    return list;
}

// Polygons of the type (outline-only on planes, plain elsewhere) that a round flash of the hole's size at the hit overlaps.
bool inCopperArea(Workspace* w, const DrcShape& hit, Layer* copper, int32_t polyType, int polygonSort)
{
    SelList* list = around(w, hit, copper, [&](PickFilter* f) {
        Filt_SetAllKinds(w, f, 0);
        Filt_SetKind(w, f, kPickObject, 1);
        Filt_SetKind(w, f, kPickNetObject, 1);
        // Of the listed kinds just polygonSort stays on: 10 when dropConnected handles a plane, 8
        // on other copper.
        for (int k : {1, 2, 3, 4, 5, 6, 8, 9, 10, 27, 28})
            Filt_SetKind(w, f, k, k == polygonSort ? 1 : 0);
    });
    bool inside = false;
    for (SelItem* s = list ? list->first : nullptr; s && !inside; s = s->next) {
        DrcShape area;
        // The order matters: area.item is read only after the geometry call succeeds, and poly
        // only after the kind proves to be a polygon.
        if (!Drc_ItemGeometry(w, s, &area) || (area.item->kind & kItemKindMask) != kItemPolygon ||
            area.item->poly.polyType != polyType)
            continue;
        GeomPoint p1{}, p2{};
        // Negative means overlap. A hit that merely touches the area, at distance 0, does not
        // count as inside and stays in the check.
        inside = Drc_MeasureShapes(w, hit, area, &p1, &p2) < 0;
    }
    SelList_FreeList(list);
    return inside;
}

// A pad of the copper layer that holds the whole hole.
bool inPad(Workspace* w, const DrcShape& hit, Layer* copper)
{
    SelList* list = around(w, hit, copper, [&](PickFilter* f) { Filt_SetDefaultKinds(w, f); });
    bool inside = false;
    for (SelItem* s = list ? list->first : nullptr; s && !inside; s = s->next) {
        DrcShape pad;
        if (!Drc_PadGeometry(w, s, copper, &pad))
            continue;
        int32_t spacing = 0;
        GeomPoint p1{}, p2{};
        const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), pad.aperture);
        // The hit counts as inside when the ring could be measured and its spacing is not
        // negative, so a hole flush with the pad's edge still counts.
        inside = Ap_RingWidth(ap, hit.hole, pad.at.x, pad.at.y, hit.at.x, hit.at.y, &p1, &p2, &spacing) && spacing >= 0;
    }
    SelList_FreeList(list);
    return inside;
}

// Drops the plated hits that their copper connects: on a plane those inside its areas, on other
// copper those inside a pad and then those inside a filled area.
SelList* dropConnected(Workspace* w, SelList* hits, Layer* copper)
{
    if (Layer_GetType(copper) == kLayerTypePlane)
        return filterHits(w, hits, text(23), [&](const DrcShape& h) { return !inCopperArea(w, h, copper, kPolyType2, 10); });
    // Hits inside a pad are gone before the area pass, which then tests fewer. A null list after a
    // cancel runs through the second call unchanged.
    hits = filterHits(w, hits, text(24), [&](const DrcShape& h) { return !inPad(w, h, copper); });
    return filterHits(w, hits, text(23), [&](const DrcShape& h) { return !inCopperArea(w, h, copper, kPolyPlain, 8); });
}

// The nearest copper object of every hit; a violation when it is closer than the clearance.
void hitsToCopper(Workspace* w, CheckFrame& frame, int32_t kind, int32_t drill, int32_t copperLayer, int32_t value,
                  SelList* hits, SelList* copper, const std::string& meterTitle)
{
    DrcIndex index;
    if (!buildIndex(w, &index, copper, layerOf(w, copperLayer), value, 3))
        return;
    frame.openMeter(meterTitle, SelList_Count(hits));
    for (SelItem* s = hits->first; s; s = s->next) {
        if (!frame.step())
            return;
        DrcShape hit;
        if (!Drc_DrillHitGeometry(w, s, &hit))
            continue;
        // Starts at the far limit so that the first closer object becomes the nearest. With a
        // clearance of 200 and distances 350, 120 and 160, best ends at 120 and one violation is
        // recorded; a distance of exactly 200 passes.
        int32_t best = kMeasFar;
        GeomPoint b1{}, b2{};
        const DrcShape* nearest = nullptr;
        const bool whole = index.search(hit.box, -1, [&](size_t j) {
            GeomPoint p1{}, p2{};
            const int32_t d = Drc_MeasureShapes(w, hit, index.shape(j), &p1, &p2);
            if (d < best) {
                best = d;
                b1 = p1;
                b2 = p2;
                // Points into the index, so it must be used while the index is alive.
                nearest = &index.shape(j);
            }
            // An overlap ends the search at once, so best is then the first overlap found, not
            // necessarily the deepest.
            return best >= 0 && frame.show();
        });
        // The search also stops early on an overlap, which must still be recorded; the cancel test
        // tells the two cases apart.
        if (!whole && Drc_IsCancelled(w))
            return;
        if (nearest && best < value)
            Drc_RecordViolation(w, kind, 0, drill, copperLayer, value, best, b1, b2, &hit, nearest);
    }
}

// Shared path of both checks and both operations. The result is true when the run was cancelled,
// not when violations were found.
bool drillsToCopper(Workspace* w, int32_t kind, int32_t drill, int32_t copperLayer, int32_t value,
                    const std::string& meterTitle)
{
    if (Drc_IsCancelled(w))
        return true;
    CheckFrame frame(w, DrcRun_Window(w), kind, 0, drill, copperLayer, value, "", copperLayer);
    Layer* copper = Layer_GetOrCreate(Layer_CurrentList(w), copperLayer);
    SelList* hits = Drc_CollectCandidates(w, frame.window(), drill, kind, 0, "");
    // Keeps hits whose plating matches the check: the plated check takes kNcPlatedDrill, the
    // unplated check takes every other type.
    hits = keepHits(w, hits, [&](const DrcShape& h) { return (h.ncType == kNcPlatedDrill) == (kind == kPlated); });
    // Unplated hits skip this step, so one lying inside a pad or area is still measured against
    // that copper.
    if (hits && copper && kind == kPlated)
        hits = dropConnected(w, hits, copper);
    // The copper is not collected when no hit list is left.
    SelList* objects = hits ? Drc_CollectCandidates(w, frame.window(), copperLayer, kind, 1, "") : nullptr;
    if (hits && objects)
        hitsToCopper(w, frame, kind, drill, copperLayer, value, hits, objects, meterTitle);
    // Both lists are owned here; hitsToCopper returns early in places and frees neither.
    SelList_FreeList(hits);
    SelList_FreeList(objects);
    return Drc_IsCancelled(w);
}

bool drillOp(Workspace* w, int32_t kind, int32_t drill, int32_t copper, int32_t value)
{
    if (Drc_IsCancelled(w))
        return true;
    // Called for their effect on the layer list, before title looks up both layers' names.
    Layer_GetOrCreate(Layer_CurrentList(w), drill);
    Layer_GetOrCreate(Layer_CurrentList(w), copper);
    return drillsToCopper(w, kind, drill, copper, value, title(w, 20, drill, copper));
}

// The arguments are drill layer, copper layer and clearance, in that order. The cancel result is
// dropped, so the operation returns 1 even after a cancel.
uint8_t opPlated(Workspace* w, const CmdOpCall& c)
{
    Drc_PlatedDrillToCopperOp(w, c.a[0], c.a[1], c.a[2]);
    return 1;
}

uint8_t opUnplated(Workspace* w, const CmdOpCall& c)
{
    Drc_UnplatedDrillToCopperOp(w, c.a[0], c.a[1], c.a[2]);
    return 1;
}

} // namespace

bool Drc_CheckPlatedDrillToCopper(Workspace* w, int32_t drill, int32_t copper, int32_t clearance,
                                  const char* meterTitle)
{
    // A std::string cannot be built from a null pointer, so a missing title becomes an empty one.
    return drillsToCopper(w, kPlated, drill, copper, clearance, meterTitle ? meterTitle : "");
}

bool Drc_CheckUnplatedDrillToCopper(Workspace* w, int32_t drill, int32_t copper, int32_t clearance,
                                    const char* meterTitle)
{
    return drillsToCopper(w, kUnplated, drill, copper, clearance, meterTitle ? meterTitle : "");
}

bool Drc_PlatedDrillToCopperOp(Workspace* w, int32_t drill, int32_t copper, int32_t clearance)
{
    return drillOp(w, kPlated, drill, copper, clearance);
}

bool Drc_UnplatedDrillToCopperOp(Workspace* w, int32_t drill, int32_t copper, int32_t clearance)
{
    return drillOp(w, kUnplated, drill, copper, clearance);
}

void DrcRun_RegisterDrills()
{
    Cmd_RegisterOp(10910, opPlated);
    Cmd_RegisterOp(11172, opUnplated);
}
