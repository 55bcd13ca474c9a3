// The checks of one layer: clearances through the candidate index, sizes and redundant pads.
#include <cstdio>
#include <ctime>
#include <string>

#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_meter.h"
#include "dispatch/cmd_registry.h"
#include "picking/pick.h"
#include "drc/drc_check.h"
#include "drc/drc_frame.h"
#include "drc/drc_index.h"
#include "journal/undo_journal.h"
#include "model/drc_pass.h"
#include "model/drc_viol.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/layer.h"
#include "model/sel_item.h"
#include "model/vertex.h"

namespace {

using namespace drc_frame;

// Runs the checks of one layer. Each check leaves early when the run is cancelled, sets up a
// CheckFrame, collects its candidates, opens the meter and steps through them. Pad to pad, track
// to track and redundant pads compare the candidates of one index with each other through
// selfPairs; track to pad searches an index of pads with each track; the outline check picks the
// copper anew around each outline segment; the two size checks look at one object at a time.
// Clearance pairs go to Drc_CheckPair, which measures and records, while the others call
// Drc_RecordViolation themselves.
std::string title(int32_t pass, int checkText, int32_t layer)
{
    char buffer[256];
    if (pass == kDrcPassHistogram)
        std::snprintf(buffer, sizeof buffer, "%s %s: %s%s%ld", text(6), text(7), text(checkText), text(1),
                      static_cast<long>(layer) + 1);
    else
        std::snprintf(buffer, sizeof buffer, "%s %ld: %s%s%ld", text(6), static_cast<long>(pass), text(checkText),
                      text(1), static_cast<long>(layer) + 1);
    return buffer;
}

// The catalogue text is itself the format. When it cannot be filled in, the bare format serves as
// the title. Layers count from 0 inside and from 1 on display, so layer 0 reads as 1.
std::string sizeTitle(int format, int32_t pass, int32_t layer)
{
    char buffer[256];
    if (Str_FormatChecked(buffer, sizeof buffer, text(format), text(6), static_cast<long>(pass), text(1),
                          static_cast<long>(layer) + 1) < 0)
        return text(format);
    return buffer;
}

// The bit is the index of the value, not the check kind, which is 1 shifted by it. An id that no
// pass has stores nothing.
void storeValue(Workspace* w, int32_t pass, int bit, int32_t value)
{
    if (pass == kDrcPassHistogram)
        return;
    if (DrcPass* p = DrcData_FindPass(DrcData_Settings(w), pass))
        p->values[bit] = value;
}

// Every unordered pair of the index whose boxes come within the distance, each once.
template <class Test>
void selfPairs(CheckFrame& frame, DrcIndex& index, int32_t distance, Test test)
{
    for (size_t i = 0; i < index.size(); ++i) {
        if (!frame.step())
            return;
        const DrcShape& a = index.shape(i);
        const Box q = Geom_BoxGrown(a.box, distance);
        // Passing i limits the search to later candidates, so three shapes give the pairs 0-1, 0-2
        // and 1-2 and no shape meets itself.
        const bool going = index.search(q, static_cast<int64_t>(i), [&](size_t j) {
            // Asked at each hit, so that a search with many neighbours can be stopped midway; the
            // false then ends the outer loop too.
            if (!frame.show())
                return false;
            const DrcShape& b = index.shape(j);
            // The index may offer shapes whose boxes miss the grown one; this cheap test spares
            // them the measuring.
            if (Geom_BoxesOverlap(q, b.box))
                test(a, b);
            return true;
        });
        if (!going)
            return;
    }
}

} // namespace

namespace {

// Pad to pad (kind 1) and track to track (kind 4): every pair of the layer's candidates of
// different nets once, through the index.
void selfPairCheck(Workspace* w, int32_t kind, int32_t pass, int32_t layerNumber, int32_t v, const char* filter)
{
    const bool items = kind == 4;
    // Stored before the cancel test, so the pass keeps the value even when the check does not run.
    storeValue(w, pass, items ? kDrcTrackToTrack : kDrcPadToPad, v);
    if (Drc_IsCancelled(w))
        return;
    CheckFrame frame(w, DrcRun_Window(w), kind, pass, layerNumber, layerNumber, v, filter, layerNumber);
    const Layer* layer = layerOf(w, layerNumber);
    SelList* list = Drc_CollectCandidates(w, frame.window(), layerNumber, kind, 1, filter);
    if (!list)
        return;
    frame.openMeter(title(pass, items ? 2 : 3, layerNumber), SelList_Count(list));
    // Tracks are filed under half the clearance, pads under the whole.
    DrcIndex index;
    // The half is rounded up: a clearance of 5 gives 3, and two halves then cover 6. Rounding down
    // would give 2 and 2, one short of the clearance.
    if (buildIndex(w, &index, list, layer, items ? (v + 1) / 2 : v, items))
        selfPairs(frame, index, v, [&](const DrcShape& a, const DrcShape& b) {
                // Two shapes of one net are passed over, but two shapes without a net are still
                // measured.
                if (Drc_NetsMayConflict(a.net, b.net))
                    Drc_CheckPair(w, kind, pass, layerNumber, layerNumber, v, a, b);
            });
    SelList_FreeList(list);
}

} // namespace

void Drc_CheckPadToPad(Workspace* w, int32_t pass, int32_t layerNumber, int32_t v, const char* filter)
{
    selfPairCheck(w, 1, pass, layerNumber, v, filter);
}

void Drc_CheckTrackToTrack(Workspace* w, int32_t pass, int32_t layerNumber, int32_t v, const char* filter)
{
    selfPairCheck(w, 4, pass, layerNumber, v, filter);
}

void Drc_CheckTrackToPad(Workspace* w, int32_t pass, int32_t layerNumber, int32_t v, const char* filter)
{
    storeValue(w, pass, kDrcTrackToPad, v);
    if (Drc_IsCancelled(w))
        return;
    CheckFrame frame(w, DrcRun_Window(w), 2, pass, layerNumber, layerNumber, v, filter, layerNumber);
    const Layer* layer = layerOf(w, layerNumber);
    // The sides are collected as kinds 1 and 4, because the candidate filter has no case for kind
    // 2. The same filter text narrows both, and the tracks are not picked when there are no pads.
    SelList* pads = Drc_CollectCandidates(w, frame.window(), layerNumber, 1, 1, filter);
    SelList* tracks = pads ? Drc_CollectCandidates(w, frame.window(), layerNumber, 4, 1, filter) : nullptr;
    if (pads && tracks) {
        frame.openMeter(title(pass, 4, layerNumber), SelList_Count(tracks));
        DrcIndex index;
        if (buildIndex(w, &index, pads, layer, v, false)) {
            for (SelItem* t = tracks->first; t; t = t->next) {
                if (!frame.step())
                    break;
                DrcShape track;
                if (!Drc_ItemGeometry(w, t, &track))
                    continue;
                const Box q = Geom_BoxGrown(track.box, v);
                // The track is not in the index, so -1 leaves every pad open to the search, where
                // selfPairs passes its own position.
                index.search(q, -1, [&](size_t j) {
                    if (!frame.show())
                        return false;
                    const DrcShape& pad = index.shape(j);
                    if (Drc_NetsMayConflict(track.net, pad.net) && Geom_BoxesOverlap(q, pad.box))
                        Drc_CheckPair(w, 2, pass, layerNumber, layerNumber, v, track, pad);
                    return true;
                });
            }
        }
    }
    SelList_FreeList(pads);
    SelList_FreeList(tracks);
}

void Drc_CheckOutline(Workspace* w, int32_t pass, int32_t layerNumber, int32_t outlineLayer, int32_t v,
                      const char* filter)
{
    storeValue(w, pass, kDrcOutline, v);
    if (Drc_IsCancelled(w))
        return;
    CheckFrame frame(w, DrcRun_Window(w), 8, pass, outlineLayer, layerNumber, v, filter, -1);
    // Collected with crossing 0, unlike the copper below. The filter text goes to the frame only;
    // neither pick uses it.
    SelList* outline = Drc_CollectCandidates(w, frame.window(), outlineLayer, 8, 0, nullptr);
    if (!outline)
        return;
    int total = 0;
    for (const SelItem* s = outline->first; s; s = s->next) {
        const Item* item = s->kind == kSelObject ? static_cast<const Item*>(s->data[1]) : nullptr;
        // A LINE counts one step per segment and anything else one step, to match the step calls
        // below: a closed rectangle of 5 vertices adds 4.
        total += item && (item->kind & kItemKindMask) == kItemLine ? Vtx_ListCount(Item_GetVertices(item)) - 1 : 1;
    }
    frame.openMeter(title(pass, 5, layerNumber), total);
    int32_t maxX = 0, maxY = 0;
    Dcode_MaxSizes(Dcode_TableOf(w), &maxX, &maxY);
    const Layer* copperLayer = layerOf(w, layerNumber);
    const Layer* edgeLayer = layerOf(w, outlineLayer);
    // One outline object or segment against the copper near it.
    auto checkOne = [&](const DrcShape& s) {
        Box q = s.box;
        // Leaves room for copper whose position lies half the largest aperture away. With a
        // largest width of 200 and a clearance of 50, the box grows by 151 in x.
        Geom_InflateBox(&q, maxX / 2 + v + 1, maxY / 2 + v + 1);
        SelList* copper = Drc_CollectCandidates(w, q, layerNumber, 8, 1, nullptr);
        for (SelItem* k = copper ? copper->first : nullptr; k; k = k->next) {
            // Leaves only this copper loop; the loops outside notice the cancel by themselves.
            if (!frame.show())
                break;
            DrcShape c;
            // Nets are not compared: copper of any net must keep its distance from the outline.
            if (Drc_ObjectGeometry(w, k, copperLayer, &c))
                Drc_CheckPair(w, 8, pass, outlineLayer, layerNumber, v, s, c);
        }
        SelList_FreeList(copper);
    };
    for (SelItem* o = outline->first; o; o = o->next) {
        // Needed besides the step call in the segment loop, whose break ends only the current
        // line.
        if (Drc_IsCancelled(w))
            break;
        DrcShape edge;
        if (!Drc_ObjectGeometry(w, o, edgeLayer, &edge))
            continue;
        // Arcs, polygons, pads and the like are checked whole; only a LINE is split.
        if (!edge.item || (edge.item->kind & kItemKindMask) != kItemLine) {
            frame.step();
            checkOne(edge);
            continue;
        }
        // One scratch item serves all segments of the line. A violation copies it when recorded,
        // so reusing and freeing it afterwards is possible, and the violation holds just the
        // offending segment.
        Item* scratch = Drc_MakeSegmentItem(edge.item);
        const SList* verts = Item_GetVertices(edge.item);
        for (const Vertex* a = Vtx_First(verts); scratch && a && Vtx_Next(a); a = Vtx_Next(a)) {
            if (!frame.step())
                break;
            Drc_SetSegment(scratch, Vtx_GetPoint(a), Vtx_GetPoint(Vtx_Next(a)));
            // Keeps the net and layer of the line but replaces item and box. With the whole line's
            // box, each segment would pick copper along the entire line.
            DrcShape seg = edge;
            seg.item = scratch;
            Item_Extents(&seg.box, w, scratch);
            checkOne(seg);
        }
        Item_Free(scratch);
    }
    SelList_FreeList(outline);
}

void Drc_CheckMinTrack(Workspace* w, int32_t pass, int32_t layerNumber, int32_t minimum, const char* filter)
{
    if (Drc_IsCancelled(w))
        return;
    CheckFrame frame(w, DrcRun_Window(w), 16, pass, layerNumber, -1, minimum, filter, -1);
    SelList* items = Drc_CollectCandidates(w, frame.window(), layerNumber, 16, 1, filter);
    if (!items)
        return;
    frame.openMeter(sizeTitle(14, pass, layerNumber), SelList_Count(items));
    for (SelItem* s = items->first; s; s = s->next) {
        if (!frame.step())
            break;
        DrcShape shape;
        // The filter of kind 16 already leaves out one polygon pick kind; this drops whatever
        // still arrives as a polygon.
        if (!Drc_ItemGeometry(w, s, &shape) || (shape.item->kind & kItemKindMask) == kItemPolygon)
            continue;
        DrawAttr attr{};
        Item_DrawAttrOf(&attr, shape.item);
        const int32_t width = Ap_GetMinSize(Dcode_ApertureOfRecord(w, &attr));
        // The minimum itself passes: with 100 required, 100 is accepted and 99 recorded. The
        // points stay zero, since there is no second object to measure to.
        if (width < minimum)
            Drc_RecordViolation(w, 16, pass, layerNumber, -1, minimum, width, GeomPoint{}, GeomPoint{}, &shape,
                                nullptr);
    }
    SelList_FreeList(items);
}

void Drc_CheckMinPad(Workspace* w, int32_t pass, int32_t layerNumber, int32_t minimum, const char* filter)
{
    if (Drc_IsCancelled(w))
        return;
    CheckFrame frame(w, DrcRun_Window(w), 32, pass, layerNumber, -1, minimum, filter, -1);
    const Layer* layer = layerOf(w, layerNumber);
    // Collected as kind 1, which picks the same pads as kind 32 would.
    SelList* pads = Drc_CollectCandidates(w, frame.window(), layerNumber, 1, 1, filter);
    if (!pads)
        return;
    frame.openMeter(sizeTitle(13, pass, layerNumber), SelList_Count(pads));
    for (SelItem* s = pads->first; s; s = s->next) {
        if (!frame.step())
            break;
        DrcShape shape;
        if (!Drc_PadGeometry(w, s, layer, &shape))
            continue;
        // The index is valid here, because Drc_PadGeometry answers true only for an aperture found
        // in the table.
        const int32_t size = Ap_GetMinSize(Dcode_GetAperture(Dcode_TableOf(w), shape.aperture));
        if (size < minimum)
            Drc_RecordViolation(w, 32, pass, layerNumber, -1, minimum, size, GeomPoint{}, GeomPoint{}, &shape,
                                nullptr);
    }
    SelList_FreeList(pads);
}

void Drc_CheckRedundantPads(Workspace* w, int32_t pass, int32_t layerNumber, const char* filter)
{
    if (Drc_IsCancelled(w))
        return;
    CheckFrame frame(w, DrcRun_Window(w), 64, pass, layerNumber, -1, 0, filter, -1);
    const Layer* layer = layerOf(w, layerNumber);
    SelList* pads = Drc_CollectCandidates(w, frame.window(), layerNumber, 64, 1, filter);
    if (!pads)
        return;
    frame.openMeter(sizeTitle(12, pass, layerNumber), SelList_Count(pads));
    DrcIndex index;
    // Distance 0 is enough, as only pads at the same position count.
    if (buildIndex(w, &index, pads, layer, 0, false))
        selfPairs(frame, index, 0, [&](const DrcShape& a, const DrcShape& b) {
                // Redundant means the same point and the same D-code index; nets are not compared,
                // and equal shapes under different indexes do not count. Each pair is one finding
                // that names its earlier pad, so three stacked pads give three.
                if (a.at.x == b.at.x && a.at.y == b.at.y && a.aperture == b.aperture)
                    Drc_RecordViolation(w, 64, pass, layerNumber, -1, 0, 0, GeomPoint{}, GeomPoint{}, &a, nullptr);
            });
    SelList_FreeList(pads);
}
