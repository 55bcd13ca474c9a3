// The repairs of acid traps, pin holes and mask slivers.
#include "dfm/dfm_fix.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dfm/dfm_parms.h"
#include "dfm/dfm_run.h"
#include "dialogs/dlg_msgbox.h"
#include "drc/err_panel.h"
#include "journal/undo_journal.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/err_store.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/machine_format.h"
#include "model/net.h"
#include "model/sel_item.h"
#include "model/vertex.h"
#include "polyengine/poly_picked.h"
#include "picking/pick.h"
#include "picking/sel_access.h"
#include "platform/kyvexpe/poly_wrap.h"
#include "polyengine/poly_items.h"

namespace {

constexpr int32_t kOneMil = 12700;
constexpr int32_t kModeRound = 4;
constexpr int32_t kModeSharp = 16;

// Deletes the geometries it holds when it goes out of scope.
struct Geoms {
    std::vector<PEGeom> held;
    // Takes ownership and hands the same handle back, so calls can be nested. A null passes
    // through unrecorded. A kept geometry must not be deleted elsewhere or kept twice, since the
    // destructor deletes every entry.
    PEGeom keep(PEGeom g)
    {
        if (g)
            held.push_back(g);
        return g;
    }
    ~Geoms()
    {
        for (PEGeom g : held)
            Poly_DeleteGeom(g);
    }
};

// Owns the picked list that PolyEng_LayerAreaKeep fills in, so the early returns of the repairs
// release it too. It has to outlive padInBox, joinsSeparatePads and netOfPatch, which walk the
// list.
struct Picked {
    SelList* list = nullptr;
    ~Picked() { SelList_FreeList(list); }
};

// On false the box must not be read: the geometry was null or the engine gave no bounds.
bool boundsOf(PEGeom g, Box* out) { return g && PolyEng_GetBounds(g, out) == 1; }

// A new list holding copies of the members of g (or of g itself) that the test keeps.
template <class Keep> PEGeom membersWhere(PEGeom g, Keep keep)
{
    PEGeom out = KyvexPE_NewPEList();
    // A null g yields an empty list rather than null, so callers test the result with empty().
    if (!g || !out)
        return out;
    if (!Poly_IsList(g)) {
        if (keep(g))
            Poly_AddGeom(out, Poly_Copy(g));
        return out;
    }
    // Members are copied because g stays with its owner. The returned list belongs to the caller.
    for (PEGeom m = Poly_FirstGeom(g); m; m = Poly_NextGeom(m))
        if (keep(m))
            Poly_AddGeom(out, Poly_Copy(m));
    return out;
}

// A geometry that is not a list counts as filled, whatever its size.
bool empty(PEGeom g) { return !g || (Poly_IsList(g) && Poly_GetListSize(g) == 0); }

// A closing of the copper by s: the pieces it adds whose bounds meet the box.
PEGeom gapPieces(PEGeom copper, int32_t s, int32_t mode, const Box& box, Geoms& tmp)
{
    // Growing by s makes edges less than 2 x s apart meet, the merge joins them, and shrinking by
    // s brings the outer edges back while the joined gap stays filled. With s = 127000 a gap of
    // 200000 closes, since the two sides advance 254000 together; a gap of 300000 stays open.
    PEGeom grownCopper = tmp.keep(Poly_OverUnder(copper, s, mode, 0));
    PEGeom merged = tmp.keep(Poly_Merge(grownCopper, 0));
    PEGeom closed = tmp.keep(Poly_OverUnder(merged, -s, mode, 0));
    // Taking the original copper away leaves just what the closing added.
    PEGeom added = tmp.keep(Poly_Subtract(closed, copper));
    // This list is not kept in tmp: closeGap either deletes it or passes it on.
    return membersWhere(added, [&](PEGeom m) {
        Box b;
        return boundsOf(m, &b) && Geom_BoxesOverlap(b, box);
    });
}

// Tries one corner style and falls back to the other when the first adds nothing that meets the
// box. A pad nearby puts round first, otherwise sharp goes first. The result belongs to the caller
// and is null when neither style closes anything.
PEGeom closeGap(PEGeom copper, int32_t s, int padFlag, const Box& box, Geoms& tmp)
{
    const int32_t first = padFlag ? kModeRound : kModeSharp;
    PEGeom pieces = gapPieces(copper, s, first, box, tmp);
    if (!empty(pieces))
        return pieces;
    Poly_DeleteGeom(pieces);
    pieces = gapPieces(copper, s, first == kModeRound ? kModeSharp : kModeRound, box, tmp);
    if (!empty(pieces))
        return pieces;
    Poly_DeleteGeom(pieces);
    return nullptr;
}

PEGeom unionOf(PEGeom a, PEGeom b)
{
    PEGeom list = KyvexPE_NewPEList();
    if (!list)
        return nullptr;
    // Copies go into the list, so a and b stay with their owners. Either may be null; the union is
    // then that of the other one.
    if (a)
        Poly_AddGeom(list, Poly_Copy(a));
    if (b)
        Poly_AddGeom(list, Poly_Copy(b));
    return Poly_Merge(list, 1);
}

// The fill plus a 1-mil collar of the copper around it, closed by 100 units.
PEGeom patchWithCollar(PEGeom base, PEGeom fill, Geoms& tmp)
{
    // The reach is the fill grown by 1 mil. Cutting copper plus fill to it gives a patch that
    // overlaps the surrounding copper by up to a mil instead of merely meeting its edge.
    PEGeom reach = tmp.keep(Poly_Merge(tmp.keep(Poly_OverUnder(fill, kOneMil, kModeSharp, 0)), 0));
    PEGeom all = tmp.keep(unionOf(base, fill));
    PEGeom part = tmp.keep(Poly_Overlap(all, reach));
    // Growing and shrinking by 100 units closes cracks narrower than 200 units left between fill
    // and copper. The result is not in tmp, so the caller has to keep it.
    PEGeom up = tmp.keep(Poly_OverUnder(part, 100, kModeRound, 0));
    return Poly_OverUnder(up, -100, kModeRound, 0);
}

// Shapes that share just an edge or a point count as touching. A null on either side counts as not
// touching.
bool touches(PEGeom a, PEGeom b) { return a && b && Poly_Distance(a, b, nullptr, nullptr) <= 0; }

// This set only steers the corner style, through padInBox. The set that can refuse a patch is
// isNodeKind below, and the two differ.
bool isPadKind(int32_t kind) { return kind == 6 || kind == 13 || kind == 7 || kind == 14; }
bool isNodeKind(int32_t kind) { return kind == kSelNode || kind == 13 || kind == kSelCompNode; }

// Whether a flash or via pad among the picked objects touches the box.
int padInBox(Workspace* w, const SelList* picked, const Box& box)
{
    PEGeom rect = PolyEng_BoxPolygon(box);
    int found = 0;
    // Stops at the first hit, as the answer is a plain 1 or 0. The geometry made for an object is
    // owned here and deleted before the next one.
    for (const SelItem* it = picked ? picked->first : nullptr; it && !found; it = it->next) {
        if (!isPadKind(it->kind))
            continue;
        int error = 0;
        PEGeom g = PolyEng_ObjectToGeom(w, it, &error);
        found = touches(g, rect) ? 1 : 0;
        Poly_DeleteGeom(g);
    }
    Poly_DeleteGeom(rect);
    return found;
}

// Refuses a patch that would join pad flashes that do not touch each other.
bool joinsSeparatePads(Workspace* w, const SelList* picked, Layer* layer, PEGeom patch)
{
    std::vector<PEGeom> marked;
    for (const SelItem* it = picked ? picked->first : nullptr; it; it = it->next) {
        // Nodes on other layers are passed over, since the patch cannot connect them on this one.
        if (!isNodeKind(it->kind) || Sel_ItemObjectLayer(it) != layer)
            continue;
        int error = 0;
        PEGeom g = PolyEng_ObjectToGeom(w, it, &error);
        if (touches(g, patch))
            marked.push_back(g);
        else
            Poly_DeleteGeom(g);
    }
    bool joins = false;
    // Pairs are compared directly and chains are not followed: if A touches B and B touches C but
    // A and C are apart, the pair A-C is enough to refuse the patch.
    for (size_t i = 0; i < marked.size() && !joins; ++i)
        for (size_t j = i + 1; j < marked.size() && !joins; ++j)
            joins = !touches(marked[i], marked[j]);
    for (PEGeom g : marked)
        Poly_DeleteGeom(g);
    return joins;
}

// The net of the first picked object with an owner whose shape touches the patch.
Net* netOfPatch(Workspace* w, const SelList* picked, PEGeom patch)
{
    Box bounds;
    if (!boundsOf(patch, &bounds))
        return nullptr;
    for (const SelItem* it = picked ? picked->first : nullptr; it; it = it->next) {
        Net* net = Sel_ItemNet(it);
        Box extents;
        // The extents are compared first so that a geometry is built only for objects that could
        // reach the patch. Objects without a net are skipped, and the first match in list order
        // decides.
        if (!net || !SelList_ItemExtents(w, it, &extents) || !Geom_BoxesOverlap(extents, bounds))
            continue;
        int error = 0;
        PEGeom g = PolyEng_ObjectToGeom(w, it, &error);
        const bool near = touches(g, patch);
        Poly_DeleteGeom(g);
        if (near)
            return net;
    }
    return nullptr;
}

DrawAttr patchAttr(Layer* layer) { return DrawAttr{layer, -1, 1, 0}; }

// The patch members that meet the box as design items, filtered, added to the design.
int addPatch(Workspace* w, Layer* layer, Net* owner, PEGeom patch, const Box& box, bool filter, int32_t* itemId)
{
    *itemId = 0;
    // The previous undo step is ended before anything is made. The scratch list is then filled and
    // later deleted under a pushed tag 0, while Dfm_AddPatchPolygons runs between the two under
    // the caller's own tag. Each push needs its pop, or the lasting polygons would be made under
    // the wrong tag.
    Undo_EndStep(w);
    Undo_PushTag(w, 0);
    PEGeom kept = membersWhere(patch, [&](PEGeom m) {
        Box b;
        return boundsOf(m, &b) && Geom_BoxesOverlap(b, box);
    });
    SList* items = Node_NewList();
    const DrawAttr attr = patchAttr(layer);
    if (!empty(kept))
        PolyEng_GeomToItemsFine(kept, &attr, 0, items);
    Poly_DeleteGeom(kept);
    // Wanted for acid traps; addFill passes false and keeps all items.
    if (filter)
        AcidTrap_FilterPatchItems(w, items);
    Undo_PopTag(w);
    // The filter may have emptied the list. The id then stays 0, which the return value reports as
    // nothing done.
    if (items->count > 0)
        *itemId = Dfm_AddPatchPolygons(w, items, owner);
    Undo_PushTag(w, 0);
    Item_DeleteList(w, items, 0);
    Undo_PopTag(w);
    return *itemId != 0 ? 1 : 0;
}

// The voids near the fill that a patch should take in (small voids of the copper touching it).
PEGeom nearVoids(Workspace* w, Layer* layer, int32_t s, const Box& box, PEGeom* fill, Geoms& tmp)
{
    // Looks over a wider window than the one the fill was found in, as a void may reach up to 2 x
    // s away from it. A null result leaves the fill untouched.
    PEGeom around = tmp.keep(PolyEng_LayerArea(w, layer, Geom_BoxGrownInLimit(box, int64_t{2} * s)));
    if (!around)
        return nullptr;
    PEGeom whole = tmp.keep(unionOf(around, *fill));
    PEGeom voids = tmp.keep(KyvexPE_NewPEList());
    auto scan = [&](PEGeom g) {
        for (PEGeom v = Poly_FirstVoid(g); v; v = Poly_NextVoid(v)) {
            Box b;
            // A void has to be under 2 x s both ways: with s = 127000 one of 253999 by 100
            // qualifies and one of 254000 by 100 does not. The sums are done in 64 bits because
            // spans and doubled sizes can exceed 32.
            if (!boundsOf(v, &b) || int64_t{b.xmax} - b.xmin >= int64_t{2} * s ||
                int64_t{b.ymax} - b.ymin >= int64_t{2} * s)
                continue;
            // A void's outline runs the opposite way to an outer one, so the copy is reversed to
            // become a solid shape that can be joined to the fill.
            PEGeom filled = Poly_Copy(v);
            Poly_Reverse(filled);
            if (touches(filled, *fill))
                Poly_AddGeom(voids, filled);
            else
                Poly_DeleteGeom(filled);
        }
    };
    if (Poly_IsList(whole))
        for (PEGeom m = Poly_FirstGeom(whole); m; m = Poly_NextGeom(m))
            scan(m);
    else
        scan(whole);
    // Null tells the caller to go on with its own copper; the fill is unchanged.
    if (Poly_GetListSize(voids) == 0)
        return nullptr;
    // The old fill is deleted and replaced here, so it must not be in tmp when this function is
    // called. The new one is the caller's to keep, whereas the returned area is already owned by
    // tmp.
    PEGeom more = unionOf(*fill, voids);
    Poly_DeleteGeom(*fill);
    *fill = more;
    return whole;
}

// Decides whether the filter also drops outlines that loop on themselves. With no workspace or
// settings the type is taken as -1.
bool isGerberFormat(const Workspace* w)
{
    const int32_t t = w && w->settings ? w->settings->machineType[kMachinePhotoplotter] : -1;
    return t == kPlotRs274D || t == kPlotRs274X || t == kPlotFire9xxx;
}

struct Pt {
    int64_t x, y;
};

// The outline's points with a point added where two of its segments cross.
std::vector<Pt> withCrossings(const std::vector<Pt>& p)
{
    const size_t n = p.size();
    std::vector<Pt> out;
    for (size_t i = 0; i + 1 < n; ++i) {
        out.push_back(p[i]);
        std::vector<std::pair<double, Pt>> cuts;
        for (size_t j = 0; j + 1 < n; ++j) {
            // Neighbouring segments share an end point and are skipped. The outline is expected to
            // repeat its first point at the end, so the first and last segments are neighbours
            // too: with n = 5 the segments are 0 to 3, and 0 is not tested against 3.
            if (j == i || j + 1 == i || i + 1 == j || (i == 0 && j + 2 == n) || (j == 0 && i + 2 == n))
                continue;
            const double ax = double(p[i + 1].x - p[i].x), ay = double(p[i + 1].y - p[i].y);
            const double bx = double(p[j + 1].x - p[j].x), by = double(p[j + 1].y - p[j].y);
            // Zero means parallel or collinear segments, which have no single crossing and would
            // divide by zero below.
            const double d = ax * by - ay * bx;
            if (d == 0)
                continue;
            const double cx = double(p[j].x - p[i].x), cy = double(p[j].y - p[i].y);
            // t and u are the fractions along segments i and j. For (0,0)-(10,10) against
            // (10,0)-(0,10), d is 200 and both come to 0.5, giving the point (5,5). The strict
            // limits leave out contacts at segment ends.
            const double t = (cx * by - cy * bx) / d, u = (cx * ay - cy * ax) / d;
            if (t > 0 && t < 1 && u > 0 && u < 1)
                cuts.push_back({t, Pt{p[i].x + std::llround(t * ax), p[i].y + std::llround(t * ay)}});
        }
        // One segment may be cut several times; sorting by t inserts the points in the order they
        // are walked. A crossing is found from both of its segments, so it appears twice in the
        // walk.
        std::sort(cuts.begin(), cuts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& c : cuts)
            out.push_back(c.second);
    }
    if (n > 0)
        out.push_back(p[n - 1]);
    return out;
}

// Whether the outline, walked from its first point to before its last, closes a loop of more
// than one point on itself (a spike that turns straight back is cut back instead).
bool closesLoop(const Item* polygon)
{
    std::vector<Pt> points;
    for (const Vertex* v = Vtx_First(polygon->poly.outline); v; v = Vtx_Next(v))
        points.push_back(Pt{v->x, v->y});
    const std::vector<Pt> walk = withCrossings(points);
    std::vector<Pt> kept;
    // The last point is left out because it repeats the first, and would make any closed outline
    // look like a loop.
    for (size_t i = 0; i + 1 < walk.size(); ++i) {
        const Pt& q = walk[i];
        size_t at = kept.size();
        // A tolerance of one unit is needed because a crossing is rounded separately along its two
        // segments and may come out a unit apart.
        for (size_t k = 0; k < kept.size(); ++k)
            if (std::llabs(kept[k].x - q.x) <= 1 && std::llabs(kept[k].y - q.y) <= 1) {
                at = k;
                break;
            }
        if (at == kept.size()) {
            kept.push_back(q);
        } else if (kept.size() >= 2 && at == kept.size() - 2) {
            kept.pop_back(); // a spike: back to where it came from
        } else {
            // Returning to a point further back is a loop. The bow tie (0,0) (10,10) (10,0) (0,10)
            // (0,0) is walked with (5,5) second and again fifth; four points are kept by then,
            // with the match at index 1, so 4 - 1 = 3 and the answer is true. A mere repeat of the
            // latest point gives 1 and is ignored.
            if (kept.size() - at > 1)
                return true;
            kept.resize(at + 1);
        }
    }
    return false;
}

Layer* layerOfLastEntry(Workspace* w, Composite* c, int module)
{
    if (!c || !c->last)
        return nullptr;
    // A last entry of polarity 1 can take the patch on its own layer. With another polarity a new
    // layer is appended instead.
    if (c->last->polarity == 1)
        return c->last->layer;
    // While a command is busy the question is not put and the layer is made straight away.
    // Otherwise an answer other than 0 abandons the repair. The module number selects the message
    // texts.
    const bool plays = w->command && w->command->busy;
    if (!plays && Ui_AskOkCancel(w, Msg_GetText(module, 2), Msg_GetText(module, 1)) != 0)
        return nullptr;
    return Dfm_NewPatchLayer(w, c);
}

} // namespace

void AcidTrap_FilterPatchItems(Workspace* w, SList* items)
{
    const bool gerber = isGerberFormat(w);
    for (Item* it = items ? static_cast<Item*>(items->head) : nullptr; it;) {
        Item* next = it->next;
        const bool plain = Item_GetKind(it) == kItemPolygon && it->poly.polyType == kPolyPlain;
        // Item_RemoveNoUndo supplies the item to go on with, replacing the one noted above, as the
        // removed item can no longer be followed.
        if (!plain || (gerber && closesLoop(it)))
            next = Item_RemoveNoUndo(items, it);
        it = next;
    }
}

int32_t Dfm_AddPatchPolygons(Workspace* w, const SList* items, Net* owner)
{
    int32_t last = 0;
    // With an owner the polygons join the net's objects, otherwise the design's own items.
    SList* target = owner ? owner->objects : (w->design ? w->design->items : nullptr);
    if (!target)
        return 0;
    for (const Item* it = items ? static_cast<const Item*>(items->head) : nullptr; it; it = it->next) {
        if (Item_GetKind(it) != kItemPolygon)
            continue;
        const DrawAttr attr{it->layer, -1, 1, 0};
        // The vertices are copied, so the list passed in stays whole and is still the caller's to
        // delete.
        Item* made = Item_CreatePolygon(w, target, Item_CopyVertices(it->poly.outline), &attr, 0, kPolyPlain, owner, 1);
        if (made)
            last = Item_AssignId(w, made);
    }
    // Several polygons may have been made, but only the id of the last is returned; 0 means none
    // was.
    return last;
}

Layer* Dfm_NewPatchLayer(Workspace* w, Composite* composite)
{
    LayerList* list = Layer_CurrentList(w);
    if (!list)
        return nullptr;
    // One above the highest number in use, so that a new layer results and no existing one is
    // picked up.
    const int32_t number = Layer_MaxNumber(list) + 1;
    Layer* layer = Layer_GetOrCreate(list, number);
    if (!layer)
        return nullptr;
    Layer_SetType(layer, 4);
    if (composite) {
        // The number of entries serves as the index just past the last: with three entries, index
        // 3 is asked for.
        int32_t index = 0;
        for (CompositeEntry* e = composite->first; e; e = e->next)
            ++index;
        if (CompositeEntry* e = Cmpst_GetOrCreateEntry(composite, index)) {
            e->layer = layer;
            e->polarity = 1;
        }
    }
    return layer;
}

int AcidTrap_FixOnLayer(Workspace* w, Layer* layer, int32_t size, const Box& box, int32_t* itemId)
{
    *itemId = 0;
    if (!w || !layer || size <= 0)
        return 0;
    Geoms tmp;
    Picked picked;
    // The same grown box is used to collect copper, to look for pads, to select gap pieces and to
    // filter the final patch, so the four steps agree on what is near.
    const Box b1 = Geom_BoxGrownInLimit(box, size / 2);
    PEGeom copper = tmp.keep(PolyEng_LayerAreaKeep(w, layer, b1, &picked.list));
    if (!copper)
        return 0;
    const int pad = padInBox(w, picked.list, b1);
    // The fill is deliberately left out of tmp until nearVoids has run, because that call may
    // delete and replace it; keeping it sooner would delete it twice.
    PEGeom fill = closeGap(copper, size, pad, b1, tmp);
    if (!fill)
        return 0;
    PEGeom base = nearVoids(w, layer, size, box, &fill, tmp);
    tmp.keep(fill);
    // When voids were taken in, the collar is cut from the wider area that nearVoids returned,
    // otherwise from the copper collected first.
    PEGeom patch = tmp.keep(patchWithCollar(base ? base : copper, fill, tmp));
    if (empty(patch) || joinsSeparatePads(w, picked.list, layer, patch))
        return 0;
    return addPatch(w, layer, netOfPatch(w, picked.list, patch), patch, b1, true, itemId);
}

// A composite gives no picked objects here, so there is no pad test, no check for separate pads
// and no net: the patch goes in without an owner.
int AcidTrap_FixInComposite(Workspace* w, Composite* composite, int32_t size, const Box& box, int32_t* itemId)
{
    *itemId = 0;
    if (!w || !composite || size <= 0)
        return 0;
    Geoms tmp;
    PEGeom copper = tmp.keep(PolyEng_CompositeArea(w, composite, box));
    if (!copper)
        return 0;
    PEGeom fill = tmp.keep(closeGap(copper, size, 0, box, tmp));
    if (!fill)
        return 0;
    PEGeom patch = tmp.keep(patchWithCollar(copper, fill, tmp));
    if (empty(patch))
        return 0;
    // Left until a patch exists, because this call may ask the user and add a layer.
    Layer* target = layerOfLastEntry(w, composite, 715);
    return target ? addPatch(w, target, nullptr, patch, box, true, itemId) : 0;
}

namespace {

// The copper piece under the box's centre, without its voids, cut to the box grown by 1 mil.
int addFill(Workspace* w, Layer* layer, Net* owner, PEGeom copper, const Box& box, int32_t* itemId)
{
    Geoms tmp;
    // With the voids gone the pin hole is part of the solid, so the piece to patch with is the one
    // containing the box's centre.
    PEGeom solid = tmp.keep(Poly_DeleteVoids(copper));
    const int32_t cx = static_cast<int32_t>((int64_t{box.xmin} + box.xmax) / 2);
    const int32_t cy = static_cast<int32_t>((int64_t{box.ymax} + box.ymin) / 2);
    PEGeom piece = nullptr;
    if (solid && Poly_IsList(solid)) {
        for (PEGeom m = Poly_FirstGeom(solid); m && !piece; m = Poly_NextGeom(m))
            if (Poly_PtInPolys(m, cx, cy))
                piece = m;
    } else if (solid && Poly_PtInPolys(solid, cx, cy)) {
        piece = solid;
    }
    // No piece covers the centre when the gap is open to the outside rather than enclosed by
    // copper.
    if (!piece)
        return 0;
    // The extra mil makes the patch overlap the rim of the hole.
    PEGeom rect = tmp.keep(PolyEng_BoxPolygon(Geom_BoxGrownInLimit(box, kOneMil)));
    PEGeom fill = tmp.keep(Poly_Overlap(piece, rect));
    if (empty(fill))
        return 0;
    return addPatch(w, layer, owner, fill, Geom_BoxGrownInLimit(box, kOneMil), false, itemId);
}

} // namespace

int PinHole_FixOnLayer(Workspace* w, Layer* layer, int32_t size, const Box& box, int32_t* itemId)
{
    *itemId = 0;
    if (!w || !layer)
        return 0;
    Geoms tmp;
    Picked picked;
    PEGeom copper = tmp.keep(PolyEng_LayerAreaKeep(w, layer, Geom_BoxGrownInLimit(box, size / 2), &picked.list));
    if (!copper)
        return 0;
    PEGeom rect = tmp.keep(PolyEng_BoxPolygon(Geom_BoxGrownInLimit(box, kOneMil)));
    // The net is taken from the first owned object touching the box grown by a mil, as the patch
    // itself is not made yet.
    return addFill(w, layer, netOfPatch(w, picked.list, rect), copper, box, itemId);
}

int PinHole_FixInComposite(Workspace* w, Composite* composite, int32_t size, const Box& box, int32_t* itemId)
{
    *itemId = 0;
    if (!w || !composite)
        return 0;
    Geoms tmp;
    PEGeom copper = tmp.keep(PolyEng_CompositeArea(w, composite, Geom_BoxGrownInLimit(box, size / 2)));
    if (!copper)
        return 0;
    Layer* target = layerOfLastEntry(w, composite, 868);
    return target ? addFill(w, target, nullptr, copper, box, itemId) : 0;
}

int Sliver_FixOne(Workspace* w, Layer* layer, int32_t width, const Box& box, int32_t* itemId)
{
    *itemId = 0;
    const int32_t type = Layer_GetType(layer);
    if (!w || !layer || (type != 11 && type != 12) || width <= 0)
        return 0;
    Geoms tmp;
    const Box search = Geom_BoxGrownInLimit(box, int64_t{2} * width);
    PEGeom mask = tmp.keep(PolyEng_LayerArea(w, layer, search));
    if (!mask)
        return 0;
    // Half the width, rounded up, plus a tenth: a width of 127000 gives 63500 and then 69850, so
    // openings up to nearly 139700 apart are joined. The margin makes strips of exactly the full
    // width close as well.
    const int32_t d = (width + 1) / 2;
    const int32_t d1 = static_cast<int32_t>(d * 1.1);
    PEGeom up = tmp.keep(Poly_OverUnder(mask, d1, kModeRound, 1));
    PEGeom merged = tmp.keep(Poly_Merge(up, 0));
    PEGeom closed = tmp.keep(Poly_OverUnder(merged, -d1, kModeRound, 1));
    // The search box is widened by its own size on all sides and clamped to the limits: an x range
    // of 0 to 100 becomes -100 to 200. The work is in 64 bits to avoid overflow, and Box takes
    // xmin, ymax, xmax, ymin in that order.
    const int64_t sw = int64_t{search.xmax} - search.xmin, sh = int64_t{search.ymax} - search.ymin;
    const Box wide{static_cast<int32_t>(std::max<int64_t>(search.xmin - sw, -715000000)),
                   static_cast<int32_t>(std::min<int64_t>(search.ymax + sh, 715000000)),
                   static_cast<int32_t>(std::min<int64_t>(search.xmax + sw, 715000000)),
                   static_cast<int32_t>(std::max<int64_t>(search.ymin - sh, -715000000))};
    // The closed mask is used as it is, without subtracting the original, so the patch covers the
    // openings as well as the strip between them.
    PEGeom cut = tmp.keep(Poly_Overlap(closed, tmp.keep(PolyEng_BoxPolygon(wide))));
    PEGeom searchRect = tmp.keep(PolyEng_BoxPolygon(search));
    PEGeom near = tmp.keep(membersWhere(cut, [&](PEGeom m) { return touches(m, searchRect); }));
    if (!near)
        return 0;
    Undo_PushTag(w, 0);
    SList* items = Node_NewList();
    const DrawAttr attr = patchAttr(layer);
    if (!empty(near))
        PolyEng_GeomToItemsFine(near, &attr, 0, items);
    Undo_PopTag(w);
    Undo_EndStep(w);
    *itemId = Dfm_AddPatchPolygons(w, items, nullptr);
    Undo_PushTag(w, 0);
    Item_DeleteList(w, items, 0);
    Undo_PopTag(w);
    return 1;
}

namespace {

Layer* layerOf(Workspace* w, const AnalysisResult* r)
{
    return r->place.composite ? nullptr : Layer_Find(Layer_CurrentList(w), r->place.number);
}

Box boxOf(const AnalysisResult* r) { return Box{r->box.xmin, r->box.ymax, r->box.xmax, r->box.ymin}; }

// The result is changed only on success, so a failed repair leaves its earlier fix object in
// place.
int finish(AnalysisResult* r, int done, int32_t id)
{
    if (!done)
        return 0;
    r->fixObject = id;
    r->fixKind = kErrFixObjItem;
    return 1;
}

int repairAcidTrap(Workspace* w, AnalysisResult* r)
{
    int32_t id = 0;
    // The size is looked up through the parameter id stored with the result, so it is read anew at
    // the time of the repair.
    const int32_t size = AcidTrapParm_SizeById(w, r->parameter);
    int done = 0;
    if (r->place.composite) {
        CompositeList* list = Cmpst_DesignList(w);
        done = AcidTrap_FixInComposite(w, list ? Cmpst_Find(list, r->place.number) : nullptr, size, boxOf(r), &id);
    } else {
        done = AcidTrap_FixOnLayer(w, layerOf(w, r), size, boxOf(r), &id);
    }
    return finish(r, done, id);
}

int repairSliver(Workspace* w, AnalysisResult* r)
{
    int32_t id = 0;
    return finish(r, Sliver_FixOne(w, layerOf(w, r), SliverParm_SizeById(w, r->parameter), boxOf(r), &id), id);
}

int repairPinHole(Workspace* w, AnalysisResult* r)
{
    int32_t id = 0;
    const int32_t size = PinHoleParm_SizeById(w, r->parameter);
    int done = 0;
    if (r->place.composite) {
        CompositeList* list = Cmpst_DesignList(w);
        done = PinHole_FixInComposite(w, list ? Cmpst_Find(list, r->place.number) : nullptr, size, boxOf(r), &id);
    } else {
        done = PinHole_FixOnLayer(w, layerOf(w, r), size, boxOf(r), &id);
    }
    return finish(r, done, id);
}

} // namespace

// Ties three error kinds to their repairs. The handlers share one signature and return 1 when the
// repair was made, else 0.
void Dfm_RegisterRepairs()
{
    ErrPanel_RegisterRepair(kErrKindAcidTraps, repairAcidTrap);
    ErrPanel_RegisterRepair(kErrKindSlivers, repairSliver);
    ErrPanel_RegisterRepair(kErrKindPinHoles, repairPinHole);
}
