// The solder-bridge fix: the mask opening over a pad is cut back from copper of another object
// that it exposes too close to the pad, and the mask objects become one custom flash.
#include "drc/bridge_fix.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "apertures/ap_fab.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "apertures/dcode_usage.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_registry.h"
#include "drc/drc_touch.h"
#include "drc/err_panel.h"
#include "edit/xform/xf_edit.h"
#include "journal/undo_journal.h"
#include "model/capdef.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/err_store.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/sel_item.h"
#include "model/via.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"
#include "picking/filt_filter.h"
#include "picking/meas_clear.h"
#include "picking/pick.h"
#include "picking/snap_obj.h"
#include "platform/kyvexpe/poly_wrap.h"
#include "polyengine/poly_items.h"

namespace {

// Entry 1 of this message group is the caption of the question box, 2 the meter title and 3 the
// question; 2 and 3 are formatted with the mask layer's name.
constexpr int kMsgBridge = 711;
constexpr const char* kWarningKey = "Solder_Bridge_Fix_Warning";
// These kinds are collected on the mask layer, as the objects to be replaced and the ones joined
// to them.
constexpr int kMaskKinds[] = {11, 35, 12, 32};
// These kinds have a location that locationOf can answer. An object collected here is not yet a
// pad of the opening: cut moves it to the other copper when its location lies outside the merged
// mask shape.
constexpr int kPadKinds[] = {12, 32, 14, 24, 34, 30};
constexpr int kOtherKinds[] = {11, 35};
// Bounds the growing rounds of a selection whose objects chain on without end.
constexpr int kMaxGrowRounds = 10000;

// The kinds are switched off as a whole before the wanted ones go on, and the layers likewise, so
// the filter passes just the given kinds on the one layer. The caller frees it with Filt_Free.
template <size_t N>
PickFilter* filterOf(Workspace* w, Layer* layer, const int (&kinds)[N])
{
    PickFilter* f = Filt_New(w);
    if (!f)
        return nullptr;
    Filt_SetAllKinds(w, f, 0);
    for (int k : kinds)
        Filt_SetKind(w, f, k, 1);
    Filt_SetAllDcodes(w, f, 1);
    Filt_SetAllLayers(w, f, 0);
    Filt_SetLayer(f, layer, 1);
    return f;
}


// Every object of the filter's kinds on the layer that meets the box; never null.
template <size_t N>
SelList* collect(Workspace* w, Layer* layer, const int (&kinds)[N], Box box)
{
    PickFilter* f = filterOf(w, layer, kinds);
    SelList* found = f ? Pick_CollectInWindow(w, box.xmin, box.ymax, box.xmax, box.ymin, 1, f) : nullptr;
    Filt_Free(w, f);
    return found ? found : SelList_NewList();
}

struct PinRef {
    const PlacedComp* comp;
    const Pin* pin;
};

// A selected object may carry its own layer in data[2]; the layer that was searched stands in when
// it has none.
const Layer* itemLayer(const SelItem* s, const Layer* layer)
{
    return s->data[2] ? static_cast<const Layer*>(s->data[2]) : layer;
}

// The area one selected object covers on the layer, as a new geometry; null without one.
PEGeom shapeOf(Workspace* w, Layer* layer, const SelItem* s)
{
    // What the data slots hold depends on the kind: a flash is in slot 0, an item or a via in slot
    // 1, and a pin has its component in slot 0 and itself in slot 1. locationOf and
    // Bridge_FixedObject read the same layout.
    void* const* d = s->data;
    switch (s->kind) {
    case kSelObject: return d[1] ? ApFab_ItemShape(w, static_cast<const Item*>(d[1])) : nullptr;
    case kSelNode: {
        const NetNode* n = static_cast<const NetNode*>(d[0]);
        return n ? ApFab_FlashShape(w, n->aperture, n->x, n->y, 0) : nullptr;
    }
    case kSelVia: {
        const Via* v = static_cast<const Via*>(d[1]);
        // A negative aperture means that the via has no pad on this layer, so it adds no area; the
        // pin case below answers null for the same reason.
        const int32_t ap = v ? Pstk_PadAperture(v->padstack, itemLayer(s, layer)) : -1;
        return ap >= 0 ? ApFab_FlashShape(w, ap, v->x, v->y, 0) : nullptr;
    }
    case kSelPin: {
        const auto* c = static_cast<const PlacedComp*>(d[0]);
        const auto* p = static_cast<const Pin*>(d[1]);
        Layer* on = const_cast<Layer*>(itemLayer(s, layer));
        const int32_t ap = c && p ? Pin_PadApertureOnLayerMapped(w, c, p, on) : -1;
        if (ap < 0)
            return nullptr;
        const GeomPoint at = Comp_PinLocation(c, p);
        // A pin's pad turns with its component, so the rotation is passed here, where flashes and
        // vias use 0.
        return ApFab_FlashShape(w, ap, at.x, at.y, c->rotation);
    }
    default: return nullptr;
    }
}

// Where a pad sits: the flash, via or placed pin position; false for other kinds.
bool locationOf(const SelItem* s, GeomPoint* at)
{
    void* const* d = s->data;
    switch (s->kind) {
    case kSelNode:
        if (const NetNode* n = static_cast<const NetNode*>(d[0]))
            return *at = GeomPoint{n->x, n->y}, true;
        return false;
    case kSelVia:
        if (const Via* v = static_cast<const Via*>(d[1]))
            return *at = GeomPoint{v->x, v->y}, true;
        return false;
    case kSelPin:
        if (d[0] && d[1])
            return *at = Comp_PinLocation(static_cast<const PlacedComp*>(d[0]), static_cast<const Pin*>(d[1])), true;
        return false;
    default: return false;
    }
}

// The merged area of the selection's objects; null when none has one.
PEGeom mergedShape(Workspace* w, Layer* layer, const SelList* list)
{
    // Each shape is handed over to the list and not freed here. An empty list is turned into null,
    // so callers can test for "no area" with a plain null check.
    PEGeom all = KyvexPE_NewPEList();
    for (const SelItem* s = list ? list->first : nullptr; s; s = s->next)
        if (PEGeom g = shapeOf(w, layer, s))
            Poly_AddGeom(all, g);
    if (Poly_GetListSize(all) == 0) {
        Poly_DeleteGeom(all);
        return nullptr;
    }
    return Poly_Merge(all, 1);
}

// The polygons of a geometry, flattened out of nested lists.
void membersOf(PEGeom g, std::vector<PEGeom>* out)
{
    // The collected pointers belong to g and are not copies. They hold only as long as g does,
    // which is why cut keeps p and o until its pair loop is over.
    if (!g)
        return;
    if (!Poly_IsList(g)) {
        out->push_back(g);
        return;
    }
    for (PEGeom m = Poly_FirstGeom(g); m; m = Poly_NextGeom(m))
        membersOf(m, out);
}

// A copy of the member of g that holds the point; null when none does.
PEGeom memberHolding(PEGeom g, GeomPoint p)
{
    // The copy lets the caller free g at once, as Bridge_CutOpening does with its overlaps. When
    // several members hold the point, the first one is taken.
    std::vector<PEGeom> members;
    membersOf(g, &members);
    for (PEGeom m : members)
        if (Poly_PtInPolys(m, p.x, p.y))
            return Poly_Copy(m);
    return nullptr;
}

bool pointInside(PEGeom g, GeomPoint p) { return g && Poly_PtInPolys(g, p.x, p.y) != 0; }

// The first other-copper object that the point touches.
const SelItem* objectAt(Workspace* w, Layer* copper, const SelList* other, GeomPoint b)
{
    // The list order decides when several objects touch the point. Kinds without a touch test of
    // their own, such as pins, are tested through their full shape, which is built and freed for
    // each of them.
    for (const SelItem* s = other ? other->first : nullptr; s; s = s->next) {
        bool touches = false;
        switch (s->kind) {
        case kSelObject: touches = Drc_PointTouchesItem(w, b.x, b.y, static_cast<const Item*>(s->data[1])); break;
        case kSelNode: touches = Drc_PointTouchesNode(w, b.x, b.y, static_cast<const NetNode*>(s->data[0])); break;
        case kSelVia:
            touches = Drc_PointTouchesViaPad(w, itemLayer(s, copper), b.x, b.y, static_cast<const Via*>(s->data[1]));
            break;
        default: {
            PEGeom g = shapeOf(w, copper, s);
            touches = pointInside(g, b);
            Poly_DeleteGeom(g);
            break;
        }
        }
        if (touches)
            return s;
    }
    return nullptr;
}

// The size of the drill of a hit within 1 mil of the point on any NC layer; 0 without one.
int32_t drillNear(Workspace* w, GeomPoint at)
{
    // The distance is compared as 64-bit squares, which avoids a root and 32-bit overflow. A hit
    // at exactly the limit still counts.
    const int64_t near2 = int64_t{kBridgeDrillNear} * kBridgeDrillNear;
    for (Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next) {
        if (l->type != kLayerTypeNc)
            continue;
        for (NcElement* e = Nc_FirstBoardElement(l->ncElements); e; e = Nc_NextBoardElement(e)) {
            if (e->type != kNcPlatedDrill && e->type != kNcUnplatedDrill)
                continue;
            for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next) {
                const GeomPoint h = Nc_GetPointPos(p);
                const int64_t dx = int64_t{h.x} - at.x, dy = int64_t{h.y} - at.y;
                if (dx * dx + dy * dy > near2)
                    continue;
                // A hit whose tool is missing from the layer's table or has no positive size is
                // passed over, and the search goes on with the next hit.
                const NcTool* tool = NcTool_FindTool(l->ncTable, e->tool);
                if (tool && tool->size > 0)
                    return tool->size;
            }
        }
    }
    return 0;
}

// The drill circle about the point.
PEGeom drillCircle(GeomPoint at, int32_t radius) { return radius >= 1 ? Poly_NewCircle(at.x, at.y, radius, 1) : nullptr; }

// The shape that must stay open over a pad: its drill circle, else its own shape shrunk by a
// tenth of its smaller side (so that a cut grazing the pad's edge does not count).
PEGeom testShape(Workspace* w, Layer* copper, const SelItem* pad, GeomPoint at)
{
    // A drill takes precedence over the pad's shape, so a cut may take away part of the ring
    // around the hole as long as the hole itself stays open. A drill of size 30 gives a circle of
    // radius 15.
    if (const int32_t drill = drillNear(w, at))
        return drillCircle(at, drill / 2);
    PEGeom g = shapeOf(w, copper, pad);
    Box b{};
    if (!g || PolyEng_GetBounds(g, &b) != 1) {
        Poly_DeleteGeom(g);
        return nullptr;
    }
    // A pad 50 by 30 has a smaller side of 30 and is shrunk by 3 all round, to 44 by 24. With a
    // smaller side under 10 the tenth rounds down to 0 and the pad is tested at full size.
    const int32_t smaller = int32_t(std::min(int64_t{b.xmax} - b.xmin, int64_t{b.ymax} - b.ymin));
    PEGeom shrunk = smaller / 10 > 0 ? Poly_OverUnder(g, -(smaller / 10), kPECornerRound, 1) : Poly_Copy(g);
    Poly_DeleteGeom(g);
    return shrunk;
}

// The copper pads of the layer within the bounds of the geometry whose location lies inside it.
SelList* padsUnder(Workspace* w, Layer* copper, PEGeom q)
{
    // The bounds give a coarse first choice; the loop then drops each pad whose location is not
    // inside the geometry itself, for example in a notch or between two members.
    Box b{};
    SelList* pads = PolyEng_GetBounds(q, &b) == 1 ? collect(w, copper, kPadKinds, b) : SelList_NewList();
    for (SelItem* s = pads->first; s;) {
        // The successor is read first because the entry may be released in this pass.
        SelItem* next = s->next;
        GeomPoint at{};
        if (!locationOf(s, &at) || !pointInside(q, at)) {
            SelList_Unlink(pads, s);
            SelList_ReleaseItem(s);
        }
        s = next;
    }
    return pads;
}

// Only the members that hold a pad location, as a new geometry.
PEGeom keepPadMembers(PEGeom cut, const SelList* pads)
{
    // A cut can split the opening into several pieces, and a piece that no longer lies over a pad
    // location would only expose other copper. The kept pieces are copies, so the caller still
    // frees the cut.
    std::vector<PEGeom> members;
    membersOf(cut, &members);
    PEGeom kept = KyvexPE_NewPEList();
    for (PEGeom m : members) {
        bool holds = false;
        for (const SelItem* s = pads->first; s && !holds; s = s->next) {
            GeomPoint at{};
            holds = locationOf(s, &at) && Poly_PtInPolys(m, at.x, at.y);
        }
        if (holds)
            Poly_AddGeom(kept, Poly_Copy(m));
    }
    return kept;
}

// The clearance between two selected objects, where zero or less means that they touch. Objects
// that cannot be described read as kMeasFar, so that a failed description is not taken for
// contact.
int32_t measured(Workspace* w, const SelItem* a, const SelItem* b)
{
    MeasDesc da{}, db{};
    if (!Meas_Describe(w, a, &da) || !Meas_Describe(w, b, &db) || da.cls == kMeasNone || db.cls == kMeasNone)
        return kMeasFar;
    GeomPoint p1{}, p2{};
    return Meas_Clearance(&da, &db, &p1, &p2);
}

bool boxOf(Workspace* w, const SelItem* s, Box* out) { return Sel_ItemExtentsOf(w, s, out) != 0; }

// Only a list can be empty, a single polygon cannot. Callers test for null before they ask.
bool isEmpty(PEGeom g) { return Poly_IsList(g) && Poly_GetListSize(g) == 0; }

// The design's custom definition that draws the same area as the new one: the booleans of two
// equal openings at two places may differ by a unit at a vertex, so what the two areas do not
// share must vanish when shrunk by two units.
CapDef* sameShape(const CapDefList* list, const CapDef* made)
{
    // Definitions are compared by the area they draw, not by name, and the first match in the list
    // wins.
    PEGeom area = ApFab_ItemsToGeom(made->items);
    CapDef* found = nullptr;
    for (CapDef* d = list ? list->first : nullptr; d && area && !found; d = d->next) {
        PEGeom other = ApFab_ItemsToGeom(d->items);
        PEGeom differ = other ? Poly_Xor(other, area) : nullptr;
        Poly_DeleteGeom(other);
        if (!differ) {
            // Nothing left of the two: the same area (unless the engine gave up).
            if (other && !KyvexPE_WasCancelled())
                found = d;
            continue;
        }
        // An empty difference needs no shrinking and is a match. Otherwise each side moves in by
        // 2: a sliver 3 units wide vanishes and is ignored, while a patch of 10 by 10 leaves a
        // core of 6 by 6 and marks the two shapes as different.
        PEGeom rest = isEmpty(differ) ? nullptr : Poly_OverUnder(differ, -2, kPECornerRound, 1);
        if (!rest || isEmpty(rest))
            found = d;
        Poly_DeleteGeom(differ);
        Poly_DeleteGeom(rest);
    }
    Poly_DeleteGeom(area);
    return found;
}

// The settings that stay the same for one call of cut. With interactive set the meter runs, the
// user can cancel, and Bridge_FixedObject may ask before several objects are replaced.
struct CutRun {
    Workspace* w;
    Layer* mask;
    Layer* copper;
    int32_t distance;
    int32_t half; // half the largest aperture used in the design
    int interactive;
};

// In cut, q starts as the same geometry as m, so freeing both without this test would free one
// geometry twice.
void deleteUnlessSame(PEGeom g, PEGeom keep)
{
    if (g != keep)
        Poly_DeleteGeom(g);
}

// Cuts the merged mask shape m once for every pad and other-copper pair that lies too close, and
// keeps the result so far in q, so each cut starts from what the earlier ones left. The mask
// objects are replaced only at the end, by Bridge_MakeFlash, so a refusal or a cancel before that
// leaves them in place.
int cut(const CutRun& r, SelList* s, int32_t* flashId, int32_t* kind, int32_t* word)
{
    Workspace* w = r.w;
    Box e{};
    if (!Sel_ListExtents(w, s, &e))
        return kBridgeCannot;
    // The search reaches beyond the mask objects by half the largest used aperture. Copper that
    // turns out not to lie under the opening drops out later, when the shapes are overlapped with
    // m.
    e = Geom_BoxGrownInLimit(e, r.half);
    SelList* pads = collect(w, r.copper, kPadKinds, e);
    SelList* other = collect(w, r.copper, kOtherKinds, e);
    PEGeom m = nullptr, p = nullptr, o = nullptr, q = nullptr;
    int result = kBridgeCannot;
    // Every exit after the two collections goes through here, so nothing is left allocated. q is
    // handled before m because the comparison decides whether q is a geometry of its own.
    auto done = [&](int answer) {
        if (q)
            deleteUnlessSame(q, m);
        Poly_DeleteGeom(m);
        Poly_DeleteGeom(p);
        Poly_DeleteGeom(o);
        SelList_FreeList(pads);
        SelList_FreeList(other);
        return answer;
    };
    if (SelList_IsEmpty(pads) || SelList_IsEmpty(other))
        return done(kBridgeCannot);
    // Ends the undo step that is open, so that the replacement does not become part of the action
    // before it.
    Undo_EndStep(w);
    m = mergedShape(w, r.mask, s);
    if (!m)
        return done(kBridgeCannot);
    // Sorts the collected pads: one whose location lies inside the opening is a pad to protect,
    // any other is a neighbour that must be cut away from, and its entry moves to the other list
    // without being freed. Only flashes count towards the rectangular total, not pins or vias.
    int rectFlashes = 0;
    for (SelItem* i = pads->first; i;) {
        SelItem* next = i->next;
        GeomPoint at{};
        if (!locationOf(i, &at) || !pointInside(m, at)) {
            SelList_Unlink(pads, i);
            SelList_Append(other, i);
        } else if (i->kind == kSelNode &&
                   Dcode_IsRectLike(Dcode_TableOf(w), static_cast<const NetNode*>(i->data[0])->aperture)) {
            ++rectFlashes;
        }
        i = next;
    }
    // A gang opening over rectangular pads is left to the designer.
    if (SelList_IsEmpty(pads) || rectFlashes >= 2)
        return done(kBridgeCannot);
    // Both areas are clipped to the opening, so distances are measured between exposed copper
    // only. Copper under the mask cannot make a bridge.
    PEGeom padShapes = mergedShape(w, r.copper, pads);
    PEGeom otherShapes = mergedShape(w, r.copper, other);
    p = padShapes ? Poly_Overlap(padShapes, m) : nullptr;
    o = otherShapes ? Poly_Overlap(otherShapes, m) : nullptr;
    Poly_DeleteGeom(padShapes);
    Poly_DeleteGeom(otherShapes);
    std::vector<PEGeom> pm, om;
    membersOf(p, &pm);
    membersOf(o, &om);
    q = m;
    bool made = false;
    GeomPoint last{};
    // With no exposed copper on one side the product is 0, but then the loop does not run and the
    // percentage is not computed. With 3 pad areas and 4 others there are 12 pairs, and the meter
    // shows 25 after the third.
    const int64_t pairs = int64_t(pm.size()) * int64_t(om.size());
    int64_t pairsDone = 0;
    for (PEGeom pg : pm)
        for (PEGeom og : om) {
            cs_POINTREC a{}, b{};
            // a receives the nearest point on the pad copper and b the one on the other copper.
            // Bridge_CutOpening relies on this order, since it looks up the object to cut away
            // from at b.
            const int32_t d = Poly_Distance(pg, og, &a, &b);
            last = GeomPoint{int32_t(b.x), int32_t(b.y)};
            // Touching or overlapping copper is one conductor: no bridge to cut.
            if (d > 0 && d < r.distance) {
                // A distance equal to the required one is enough: with 100 required, 99 is cut and
                // 100 is not. A null answer means that this cut was refused, and q stays as it was
                // for the next pair.
                if (PEGeom c = Bridge_CutOpening(w, q, r.copper, other, GeomPoint{int32_t(a.x), int32_t(a.y)}, last)) {
                    deleteUnlessSame(q, m);
                    q = c;
                    made = true;
                }
            }
            ++pairsDone;
            // A zero answer from the meter is the user's cancel. Runs that are not interactive
            // show no meter here and so cannot end this way.
            if (r.interactive && !Meter_Update(nullptr, int(pairsDone * 100 / pairs)))
                return done(kBridgeCancelled);
        }
    if (!made)
        return done(kBridgeCannot);
    // The other-copper point of the last pair measured is only a starting value. A single flash,
    // via or pin puts its own position in its place; in the other cases the new flash is located
    // here, and its shape is drawn relative to that point.
    GeomPoint at = last;
    if (Bridge_FixedObject(w, r.mask, s, &at, kind, word, !r.interactive) &&
        Bridge_MakeFlash(w, r.mask, s, q, at, flashId))
        result = kBridgeFixed;
    return done(result);
}

// The solder-bridge result the Error Control Panel shows, repaired: 1 fixed, 0 it cannot be,
// -1 cancelled (nothing changes).
int repairResult(Workspace* w, AnalysisResult* r)
{
    if (r->place.composite)
        return 0;
    // The result names the mask layer itself, while the copper layer and the required distance
    // come from the settings of the run, found through the result's parameter.
    Layer* mask = Layer_Find(w->layers, r->place.number);
    Layer* copper = Layer_Find(w->layers, Bridge_RunLayer(w, r->parameter));
    const Box box{r->box.xmin, r->box.ymax, r->box.xmax, r->box.ymin};
    int32_t id = 0, kind = 0, word = -1;
    const int answer = Bridge_Fix(w, mask, copper, Bridge_RunValue(w, r->parameter), box, &id, &kind, &word, 1);
    if (answer == kBridgeFixed) {
        // Delete Fix can put back a single flash (the new flash goes, the old aperture returns
        // at its place). A via, a pin or several objects were deleted with their data, so their
        // fix is taken back by Undo only; the record must not name them by the new flash's id,
        // which could be another via's or item's.
        r->fixObject = id;
        r->fixKind = kind == kBridgeReplacedNode ? kErrFixObjFlash : kErrFixObjNone;
        // For a single flash this is the aperture index it had before the fix; for other kinds it
        // is a pin id, a padstack index or -1.
        r->extra = word;
        return 1;
    }
    return answer == kBridgeCannot ? 0 : -1;
}

} // namespace

// Collects the mask objects that belong to the result, adds those connected to them, and lets cut
// build and place the replacement. The three output pointers may be null and are written only when
// the answer is kBridgeFixed.
int Bridge_Fix(Workspace* w, Layer* mask, Layer* copper, int32_t distance, Box box, int32_t* flashId,
               int32_t* replacedKind, int32_t* replacedWord, int interactive)
{
    int32_t id = 0, kind = kBridgeReplacedNone, word = -1;
    if (!w || !mask || !copper)
        return kBridgeCannot;
    const int32_t half = Dcode_MaxUsedApertureSize(w, nullptr) / 2;
    SelList* s = collect(w, mask, kMaskKinds, Geom_BoxGrownInLimit(box, half));
    // The sums are made in 64 bits: 2,000,000,000 and 2,100,000,000 together no longer fit in 32
    // bits, though their middle does.
    const GeomPoint centre{int32_t((int64_t{box.xmin} + box.xmax) / 2), int32_t((int64_t{box.ymin} + box.ymax) / 2)};
    // Only the objects whose nearest point to the result's centre lies in its box belong to it.
    for (SelItem* i = s->first; i;) {
        SelItem* next = i->next;
        PEGeom g = shapeOf(w, mask, i);
        cs_POINTREC nearest{centre.x, centre.y};
        bool keep = true;
        // An object that covers the centre, or has no shape, does not pass this test for a
        // positive distance and is kept. The others stay only if their nearest point falls inside
        // the result's box.
        if (g && Poly_DistToPoint(g, centre.x, centre.y, &nearest, nullptr) > 0)
            keep = Geom_PointInBox(int32_t(nearest.x), int32_t(nearest.y), box) != 0;
        Poly_DeleteGeom(g);
        if (!keep) {
            SelList_Unlink(s, i);
            SelList_ReleaseItem(i);
        }
        i = next;
    }
    if (SelList_IsEmpty(s)) {
        SelList_FreeList(s);
        return kBridgeCannot;
    }
    // Twice the distance can exceed 32 bits, so it is computed in 64 and held to kGeomLimit before
    // it is narrowed.
    Bridge_GrowConnected(w, mask, s, int32_t(std::min<int64_t>(int64_t{distance} * 2, kGeomLimit)));
    if (interactive) {
        char title[160];
        if (Str_FormatChecked(title, sizeof title, Msg_GetText(kMsgBridge, 2), mask->name) < 0)
            title[0] = '\0';
        Meter_Update(title, 0);
    }
    const int answer = cut(CutRun{w, mask, copper, distance, half, interactive}, s, &id, &kind, &word);
    // Takes the meter down again. It comes before the answer is looked at, so that it runs for a
    // fix, a refusal and a cancel alike.
    if (interactive)
        Meter_Update(nullptr, -1);
    SelList_FreeList(s);
    if (answer == kBridgeFixed) {
        if (flashId)
            *flashId = id;
        if (replacedKind)
            *replacedKind = kind;
        if (replacedWord)
            *replacedWord = word;
    }
    return answer;
}

// Joins every mask object that touches the selection, directly or through others, by widening a
// search window round by round. With extents from 0 to 100 and a step of 20 the first window ends
// at 120; if an object reaching 130 is joined, a second round up to 140 is needed before the
// window holds everything.
void Bridge_GrowConnected(Workspace* w, Layer* mask, SelList* selection, int32_t step)
{
    Box e{};
    if (!w || !selection || !Sel_ListExtents(w, selection, &e))
        return;
    Box b = e;
    for (int round = 0; round < kMaxGrowRounds; ++round) {
        // A step of at least 1 makes the window grow even for a distance of 0; without it the same
        // window would be searched again until the round limit.
        b = Geom_BoxGrownInLimit(b, std::max<int32_t>(step, 1));
        SelList* found = collect(w, mask, kMaskKinds, b);
        for (SelItem* i = found->first; i;) {
            SelItem* next = i->next;
            // Objects already selected are found again in every window. Left in, they would touch
            // themselves and be added a second time.
            if (Sel_FindItem(selection, i)) {
                SelList_Unlink(found, i);
                SelList_ReleaseItem(i);
            }
            i = next;
        }
        // After each join the scan starts over from the first selected object, because both lists
        // have changed and the new member may touch further candidates. It ends after a full pass
        // that joins nothing.
        for (bool changed = true; changed;) {
            changed = false;
            for (SelItem* own = selection->first; own && !changed; own = own->next) {
                Box ob{};
                if (!boxOf(w, own, &ob))
                    continue;
                for (SelItem* c = found->first; c; c = c->next) {
                    Box cb{};
                    // The box test rules out distant pairs before the exact clearance is measured.
                    if (!boxOf(w, c, &cb) || !Geom_BoxesOverlap(ob, cb) || measured(w, own, c) > 0)
                        continue;
                    SelList_Unlink(found, c);
                    SelList_Append(selection, c);
                    Geom_BoxUnion(&e, &cb);
                    changed = true;
                    break;
                }
            }
        }
        SelList_FreeList(found);
        // Done once every object joined lies inside the searched box.
        if (Geom_BoxInBox(e, b) == 1)
            return;
    }
}

// Takes from the opening the area over the other copper at b, widened towards the pad at a. The
// opening itself is left unchanged; the answer is a new geometry for the caller to free, or null
// when there is nothing to cut or a pad would lose its opening. Each step passes a null on to the
// next, so one check near the end is enough.
PEGeom Bridge_CutOpening(Workspace* w, PEGeom opening, Layer* copper, const SelList* otherCopper, GeomPoint a,
                         GeomPoint b)
{
    if (!w || !opening)
        return nullptr;
    const SelItem* object = objectAt(w, copper, otherCopper, b);
    PEGeom objectShape = object ? shapeOf(w, copper, object) : nullptr;
    if (!objectShape)
        return nullptr;
    SelList* pads = padsUnder(w, copper, opening);
    PEGeom over = Poly_Overlap(opening, objectShape);
    Poly_DeleteGeom(objectShape);
    // The object may be exposed in several places; only the piece that holds b belongs to this
    // pair.
    PEGeom part = over ? memberHolding(over, b) : nullptr;
    Poly_DeleteGeom(over);
    // Half the gap puts the new mask edge midway between the two coppers. With a at 0,0 and b at
    // 30,40 the gap is 50 and the exposed piece is widened by 25.
    const double gap = std::hypot(double(a.x) - b.x, double(a.y) - b.y);
    PEGeom wider = part ? Poly_OverUnder(part, int32_t(gap / 2), kPECornerRound, 1) : nullptr;
    Poly_DeleteGeom(part);
    PEGeom within = wider ? Poly_Overlap(wider, opening) : nullptr;
    Poly_DeleteGeom(wider);
    // Widening can reach across a covered strip into a separate part of the opening. Taking just
    // the member around b leaves that part alone.
    PEGeom region = within ? memberHolding(within, b) : nullptr;
    Poly_DeleteGeom(within);
    PEGeom cutOpening = region ? Poly_Subtract(opening, region) : nullptr;
    Poly_DeleteGeom(region);
    PEGeom result = nullptr;
    if (cutOpening && Bridge_PadsStayOpen(w, copper, pads, cutOpening))
        result = keepPadMembers(cutOpening, pads);
    Poly_DeleteGeom(cutOpening);
    SelList_FreeList(pads);
    return result;
}

// Answers 1 only if every pad passes, so one pad that would be covered refuses the whole cut. An
// empty or null pad list passes.
int Bridge_PadsStayOpen(Workspace* w, Layer* copper, const SelList* pads, PEGeom cut)
{
    if (!w || !cut)
        return 0;
    for (const SelItem* s = pads ? pads->first : nullptr; s; s = s->next) {
        GeomPoint at{};
        // The distance reads -1 for a location inside the opening; any other answer refuses the
        // cut.
        if (!locationOf(s, &at) || Poly_DistToPoint(cut, at.x, at.y, nullptr, nullptr) != -1)
            return 0;
        PEGeom member = memberHolding(cut, at);
        PEGeom test = member ? testShape(w, copper, s, at) : nullptr;
        // The test shape must lie wholly within the one member around the pad; being covered by
        // several separate members together is not enough.
        const bool open = test && Poly_Relation(member, test) == kPERelBInsideA;
        Poly_DeleteGeom(member);
        Poly_DeleteGeom(test);
        if (!open)
            return 0;
    }
    return 1;
}

// Tells what the new flash replaces and where it goes. kind and word are set on every call, also
// when the answer is 0, and location is changed only for a single pin, flash or via.
int Bridge_FixedObject(Workspace* w, Layer* mask, const SelList* selection, GeomPoint* location, int32_t* kind,
                       int32_t* word, int quiet)
{
    *kind = kBridgeReplacedNone;
    *word = -1;
    const int count = SelList_Count(selection);
    if (count == 0)
        return 0;
    const SelItem* s = selection->first;
    void* const* d = s->data;
    if (count == 1 && s->kind == kSelPin && d[0] && d[1]) {
        const auto* pin = static_cast<const Pin*>(d[1]);
        *location = Comp_PinLocation(static_cast<const PlacedComp*>(d[0]), pin);
        *kind = Pin_GetKind(pin) == kPinSinglePad ? kBridgeReplacedSinglePin : kBridgeReplacedPadstackPin;
        *word = pin->id;
        return 1;
    }
    if (count == 1 && s->kind == kSelNode && d[0]) {
        const auto* n = static_cast<const NetNode*>(d[0]);
        *location = GeomPoint{n->x, n->y};
        *kind = kBridgeReplacedNode;
        *word = n->aperture;
        return 1;
    }
    if (count == 1 && s->kind == kSelVia && d[1]) {
        const auto* v = static_cast<const Via*>(d[1]);
        *location = GeomPoint{v->x, v->y};
        *kind = kBridgeReplacedVia;
        *word = v->padstack ? v->padstack->index : -1;
        return 1;
    }
    *kind = kBridgeReplacedSeveral;
    // This is reached by several objects and also by a single drawn item, which has no location of
    // its own. Both keep the location passed in and a word of -1, and need the user's consent.
    return Bridge_AskFix(w, mask, quiet);
}

int Bridge_AskFix(Workspace* w, Layer* mask, int quiet)
{
    // A quiet call, or one made while a command is busy, counts as consent without a question.
    if (quiet || (w->command && w->command->busy))
        return 1;
    char value[16] = "";
    // The question is asked unless the stored value is "No" in upper or lower case; with nothing
    // stored the default "YES" applies.
    Pref_ReadString("Show Messages", kWarningKey, "YES", value, sizeof value);
    if (Str_CompareNoCase(value, "No") == 0)
        return 1;
    char text[320];
    if (Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgBridge, 3), mask ? mask->name : "") < 0)
        return 0;
    int showAgain = 1;
    const bool yes = Ui_YesNoBox(w, text, Msg_GetText(kMsgBridge, 1), &showAgain) == kUiYes;
    // The choice about showing the question again is stored whichever answer was given. Once it is
    // "No", later calls go ahead without asking.
    Pref_WriteString("Show Messages", kWarningKey, showAgain ? "Yes" : "No");
    return yes ? 1 : 0;
}

// Builds the definition and its D-code first and deletes the old objects only once a D-code index
// is known, so a shape that cannot be converted leaves the mask as it was. On success the
// selection holds the new flash alone.
int Bridge_MakeFlash(Workspace* w, Layer* mask, SelList* selection, PEGeom cut, GeomPoint location,
                     int32_t* flashId)
{
    CapDefList* list = Obj_DesignCapDefs(w, 0);
    DcodeTable* table = Dcode_TableOf(w);
    DesignData* design = w ? w->design : nullptr;
    if (!list || !table || !design || !cut || !mask)
        return 0;
    // The definition is drawn about the flash's location.
    PEGeom placed = Poly_CopyMoved(cut, -location.x, -location.y);
    CapDef* def = Obj_NewCapDef("SMBRIDGE");
    if (!def->items)
        def->items = Node_NewList();
    const DrawAttr solid{nullptr, -1, kFillFilled, 0};
    Undo_PushTag(w, 0);
    const int made = placed ? PolyEng_GeomToItemsFine(placed, &solid, 1, def->items) : 0;
    Undo_PopTag(w);
    Box box{};
    // The bounds must be taken before the moved shape is freed, because they size the D-code
    // below. Bounds from -30 to 50 give a width of 80, even though the location is not in the
    // middle.
    const bool sized = placed && PolyEng_GetBounds(placed, &box) == 1;
    Poly_DeleteGeom(placed);
    if (made == 0 || !sized) {
        Obj_FreeCapDef(w, def);
        return 0;
    }
    // An equal definition made by an earlier fix is shared, with its D-code.
    if (CapDef* same = sameShape(list, def)) {
        Obj_FreeCapDef(w, def);
        def = same;
    } else {
        def = Obj_AddCapDefUnique(w, list, def);
    }
    // A shared definition may already have a D-code in the table, and then no second one is
    // defined for it.
    int32_t index = Dcode_FindCustom(table, def);
    if (index < 0)
        index = Dcode_Define(table, kApTypeCustom, box.xmax - box.xmin, box.ymax - box.ymin, 0.0, def->name, list);
    if (index < 0)
        return 0;
    Xf_EditList(w, selection, Edit_CurrentTransform(w), kXfDrawErase, kXfDelete);
    NetNode* node = Node_Create(w, design->freeNodes, location.x, location.y, mask, index, nullptr, 1);
    if (!node)
        return 0;
    const int32_t id = Node_AssignId(w, node);
    if (flashId)
        *flashId = id;
    // The entries still name the objects just deleted, so they are dropped before the new flash
    // goes in. The list itself stays with the caller.
    SelList_Clear(selection);
    SelList_Append(selection, SelList_NewItem(kSelNode, node, nullptr, nullptr, nullptr));
    return 1;
}

// The key is the parameter stored with a result; Bridge_RunValue uses the same one to find the
// distance of that run.
int32_t Bridge_RunLayer(Workspace* w, int32_t key) { return Err_RunListLayer(w, kErrKindBridges, key); }

int32_t Bridge_RunValue(Workspace* w, int32_t key) { return Err_RunListValue(w, kErrKindBridges, key); }

// Links the bridge results of the error panel to repairResult, and has to run before the panel can
// offer this repair.
void Bridge_Register() { ErrPanel_RegisterRepair(kErrKindBridges, repairResult); }
