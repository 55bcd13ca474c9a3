// The clearance pour: foreign objects collected, clustered, grown by the gap and cut out of the
// border polygon.
#include "polygons/poly_cut.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "apertures/ap_fab.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/via.h"
#include "model/sel_item.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "platform/kyvexpe/poly_wrap.h"
#include "dialogs/dlg_msgbox.h"
#include "platform/ui/ui_msgbox.h"
#include "polyengine/poly_build.h"
#include "polyengine/poly_items.h"
#include "dialogs/dlg_meter.h"
#include "library/text_layout.h"
#include "polygons/poly_cfg.h"
#include "polygons/poly_union.h"
#include "walk/walk_obj.h"
#include "walk/walk_pad.h"

namespace {

// Text 1 is the notice's; 6, 2 and 3 head the meter in turn for collecting, cutting and the final
// merge; 4 and 5 go to the question in polygonObject.
constexpr int kMsgPour = 511;
// The chord deviation of the pieces' arcs (units): fine, so that the margin it costs is small.
constexpr int32_t kPieceDeviation = 25;

// One object to cut out. The geometry belongs to this entry until cut hands it to a merge list and
// sets the pointer to null; freeAll deletes what was not handed over.
struct Collected {
    Box box{};         // extents, not grown
    PEGeom geom = nullptr; // the object's area, already grown by the gap
};

// Detaches the item without freeing it, so the caller then has to append it to another list or
// free it. The neighbours reported by Item_Unlink are not needed.
void takeOut(SList* list, Item* item)
{
    Item* previous = nullptr;
    Item* next = nullptr;
    Item_Unlink(list, item, &previous, &next);
}

bool excluded(const SelList* exclusions, const void* a, const void* b)
{
    if (!exclusions)
        return false;
    for (const SelItem* s = exclusions->first; s; s = s->next)
        for (const void* d : s->data)
            if (d && (d == a || d == b))
                return true;
    return false;
}

// Turns a vertex outline into an area that the caller must delete, or null when fewer than three
// distinct corners are left to close.
PEGeom ringOf(const SList* outline)
{
    std::vector<GeomPoint> pts;
    for (const Vertex* v = Vtx_First(outline); v; v = Vtx_Next(v))
        pts.push_back(Vtx_GetPoint(v));
    // A closed outline repeats its first point at the end. Poly_ClosePoly closes the line itself,
    // so the repeat goes: a square stored as five points is passed on as four.
    if (pts.size() > 1 && pts.front().x == pts.back().x && pts.front().y == pts.back().y)
        pts.pop_back();
    if (pts.size() < 3)
        return nullptr;
    PEGeom line = KyvexPE_NewPELine();
    for (const GeomPoint& p : pts)
        Poly_AddVtx(line, p.x, p.y);
    Poly_ClosePoly(line);
    PEGeom area = Poly_EnclosedArea(line);
    Poly_DeleteGeom(line);
    return area;
}

// Takes over the geometry: the caller gets back either the same handle (d is 0) or a new one with
// the old deleted, and must use only the result. Null passes through, so a shape maker's result
// can be handed in directly.
PEGeom growBy(PEGeom g, int32_t d, int32_t mode)
{
    if (!g)
        return nullptr;
    if (d == 0)
        return g;
    PEGeom out = Poly_OverUnder(g, d, mode, 1);
    Poly_DeleteGeom(g);
    return out;
}

bool squareAperture(Workspace* w, const Item* item)
{
    // A width of 0 or more is the item's own pen width; only a negative one means that it is drawn
    // with its D-code's aperture.
    if (item->width >= 0)
        return false;
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), item->aperture);
    const int type = ap ? ApBase_GetType(ap) : 0;
    return type == kApTypeSquare || type == kApTypeRectangle;
}

// A line drawn with a square or rectangular aperture: the outlines the aperture sweeps along
// its segments, united.
PEGeom sweptLine(Workspace* w, const Item* item)
{
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), item->aperture);
    // Callers ask squareAperture first, so these are half sizes of an aperture and not of a pen:
    // 200 by 100 gives 100 and 50.
    const int32_t hx = ApBase_GetSizeX(ap) / 2, hy = ApBase_GetSizeY(ap) / 2;
    PEGeom list = KyvexPE_NewPEList();
    const SList* v = Item_GetVertices(item);
    // Each pair of neighbouring vertices makes one outline, so four vertices give three. ringOf
    // copies the points, which lets the segment's list be freed at once.
    for (const Vertex* a = Vtx_First(v); a && Vtx_Next(a); a = Vtx_Next(a)) {
        const Vertex* b = Vtx_Next(a);
        SList* seg = Item_SegmentOutline(a->x, a->y, b->x, b->y, hx, hy, 1);
        if (PEGeom g = ringOf(seg))
            Poly_AddGeom(list, g);
        Vtx_FreeList(seg, 1);
    }
    return Poly_Merge(list, 1);
}

// A text's copper: its strokes drawn with the text's pen, united.
PEGeom textShape(Workspace* w, const Item* item)
{
    DrawAttr attr{};
    Item_GetDrawAttr(item, &attr);
    // The strokes are temporary items and are freed as soon as their shapes have been made. Null
    // comes back when there are no strokes or none has a shape, and add then leaves the text out.
    SList* strokes = TextLayout_ItemToStrokes(w, &attr, item, nullptr, nullptr, kTextAdvance);
    if (!strokes)
        return nullptr;
    PEGeom list = KyvexPE_NewPEList();
    bool any = false;
    for (const Item* s = Item_First(strokes); s; s = s->next)
        if (PEGeom g = ApFab_ItemShape(w, s)) {
            Poly_AddGeom(list, g);
            any = true;
        }
    TextLayout_FreeStrokes(w, strokes);
    if (!any) {
        Poly_DeleteGeom(list);
        return nullptr;
    }
    return Poly_Merge(list, 1);
}

// The pour's progress: the status notice's spinner and the meter, whose Cancel ends the pour.
struct PourProgress {
    Workspace* w;
    int frame = 0;
    // Stays set once the meter has answered 0; open, tick and step then no longer touch the meter,
    // and every later phase sees the cancel.
    bool cancelled = false;

    void open(int message)
    {
        if (!cancelled && !Meter_Update(Msg_GetText(kMsgPour, message), 0))
            cancelled = true;
    }
    void spin()
    {
        static const char* const kFrames[] = {" -+-  ", "  \\   ", "  |   ", "  /   "};
        Meter_ShowNotice(w, Msg_GetText(kMsgPour, 1), kFrames[frame++ % 4]);
    }
    // Every hundredth object of the collection: the spinner turns and Cancel is polled.
    bool tick(size_t n)
    {
        // n counts from 0, so the first poll comes with the 100th object (n = 99) and the next
        // with the 200th.
        if (n % 100 == 99) {
            spin();
            if (!cancelled && !Meter_Update(nullptr, 0))
                cancelled = true;
        }
        return !cancelled;
    }
    bool step(size_t done, size_t total)
    {
        // The percentage is rounded down: 3 of 8 clusters done shows 37. The test of total keeps
        // the division from meeting 0.
        if (!cancelled && total && !Meter_Update(nullptr, int(done * 100 / total)))
            cancelled = true;
        return !cancelled;
    }
    void close()
    {
        // Runs after a cancel too, as the meter and the notice have to go away on every outcome.
        Meter_Update(nullptr, -1);
        Meter_HideNotice(w);
    }
};

// The state of one pour, in the order collectPads, collectObjects, cut, freeAll. PolyCut_Pour
// fills the first six fields by position, so their order here must not change.
struct Pour {
    Workspace* w;
    const Item* border;
    Layer* target;
    const Net* net;
    const SelList* exclusions;
    int32_t gap;
    // The border's own extents. Objects are tested against it with the gap added on their side,
    // which drops distant ones before any geometry is built.
    Box box{};
    bool fillToBorder = false;
    std::vector<Collected> objects;
    SList temp{}; // placed copies of components' objects
    PourProgress* progress = nullptr;

    // Only two equal, non-null nets keep their copper joined. An object without a net is cleared,
    // and a pour without a net clears every object, even others without one.
    bool foreign(const Net* n) const { return !n || !net || n != net; }
    // The pieces' arcs become chords that cut into the clearance by up to kPieceDeviation:
    // round growth goes that much further, so every chord keeps the gap.
    int32_t growth() const { return gap == 0 ? 2 : gap + kPieceDeviation; }

    void add(const Box& b, PEGeom g)
    {
        // Makers return null for what has no area, so only real geometries enter the list.
        if (g)
            objects.push_back(Collected{b, g});
    }

    void collectPads()
    {
        PadWalk* walker = nullptr;
        PadHit hit{};
        size_t n = 0;
        int r = Walk_PadFirstByMode(w, target, &walker, &hit);
        for (; r == kWalkFound && progress->tick(n++); r = Walk_PadNextByMode(w, walker, &hit)) {
            const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), hit.aperture);
            if (!ap)
                continue;
            // The half sizes take in the gap and one unit more: a pad 600 wide with gap 100
            // reaches 300 + 100 + 1 = 401 from its centre. Box order is left, top, right, bottom.
            // This same box goes into the collected entry.
            const int32_t hx = ApBase_GetSizeX(ap) / 2 + gap + 1, hy = ApBase_GetSizeY(ap) / 2 + gap + 1;
            const Box b{hit.x - hx, hit.y + hy, hit.x + hx, hit.y - hy};
            if (!Geom_BoxesOverlap(b, box))
                continue;
            // PolyEng_PointLocation gives 1 inside, 0 outside and -1 on the outline. With
            // fill-to-border, then, only pads whose centre lies strictly inside the border are cut
            // out.
            if (fillToBorder && PolyEng_PointLocation(hit.x, hit.y, Item_GetVertices(border)) != 1)
                continue;
            if (!foreign(Walk_PadGetNet(walker)))
                continue;
            const void* node = Walk_PadGetNode(walker);
            const void* via = Walk_PadGetVia(walker);
            if (excluded(exclusions, node, via))
                continue;
            add(b, growBy(ApFab_FlashShape(w, hit.aperture, hit.x, hit.y, 0), gap, kPECornerMitre));
        }
        // After a cancel the last hit still stands and the walker is freed here; a walk that ran
        // to its end leaves nothing to free at this point.
        if (r == kWalkFound)
            Walk_PadFree(walker);
    }

    // 1 when the pour goes on, 0 when the user chose to cancel it.
    int polygonObject(const Item* item, const Box& b)
    {
        const SList* outline = Item_GetVertices(item);
        const SList* own = Item_GetVertices(border);
        const GeomPoint first = Vtx_GetPoint(Vtx_First(own));
        // When the outlines do not cross, one vertex of the border decides for all of it. A first
        // vertex on or inside the polygon then means that the whole border lies within it.
        if (PolyEng_PointLocation(first.x, first.y, outline) != 0 && !PolyUnion_Crosses(outline, own)) {
            // The border lies inside this polygon: in one of its voids it is simply ignored;
            // elsewhere the user is asked whether the pour should go on.
            bool inVoid = false;
            for (const Item* v = Item_First(item->poly.voids); v && !inVoid; v = v->next)
                inVoid = PolyEng_PointLocation(first.x, first.y, Item_GetVertices(v)) == 1;
            // Yes ends the pour; any other answer leaves this polygon out and goes on.
            if (!inVoid && Ui_MessageBoxFlags(w, Msg_GetText(kMsgPour, 4), Msg_GetText(kMsgPour, 5),
                                              kMbYesNo | kMbIconQuestion | kMbTaskModal) == kIdYes)
                return 0;
            return 1;
        }
        if (fillToBorder) {
            const GeomPoint p = Vtx_GetPoint(Vtx_First(outline));
            // Outside with its first point and not crossing, the polygon lies wholly outside the
            // border and would only cut copper beyond it.
            if (PolyEng_PointLocation(p.x, p.y, own) == 0 && !PolyUnion_Crosses(outline, own))
                return 1;
        }
        // Only the outer outline counts: the voids are not subtracted, so the whole area within
        // the outline is cleared.
        add(b, growBy(ringOf(outline), growth(), kPECornerRound));
        return 1;
    }

    // 1 when the pour goes on.
    int object(const Item* item)
    {
        const int kind = Item_GetKind(item);
        Box b{};
        Item_Extents(&b, w, item);
        // The box is ungrown here, so the gap is added for the test: an object just outside the
        // border's box can still need clearance within it.
        if (!Geom_BoxesOverlap(Geom_BoxGrown(b, gap), box))
            return 1;
        switch (kind) {
        case kItemPolygon: return polygonObject(item, b);
        case kItemLine:
            if (fillToBorder) {
                const SList* own = Item_GetVertices(border);
                const GeomPoint p = Vtx_GetPoint(Vtx_First(Item_GetVertices(item)));
                // The test uses the line's centre path, not its width.
                if (PolyEng_PointLocation(p.x, p.y, own) == 0 && !PolyUnion_Crosses(Item_GetVertices(item), own))
                    return 1;
            }
            // Sharp corners keep the shape of a square or rectangular aperture; the other lines
            // fall through to the common round growth below.
            if (squareAperture(w, item)) {
                add(b, growBy(sweptLine(w, item), growth(), kPECornerMitre));
                return 1;
            }
            break;
        case kItemText:
            add(b, growBy(textShape(w, item), growth(), kPECornerRound));
            return 1;
        case kItemRect:
        case kItemCircle:
        case kItemArc: break;
        // Kinds not named above take no part in the pour and do not stop it.
        default: return 1;
        }
        add(b, growBy(ApFab_ItemShape(w, item), growth(), kPECornerRound));
        return 1;
    }

    // 1 when the pour goes on.
    int collectObjects()
    {
        ObjWalk* walker = nullptr;
        ObjHit hit{};
        int goOn = 1;
        size_t n = 0;
        int r = Walk_ObjFirstByMode(w, target, &walker, &hit);
        // When object refuses, the walk still moves on once before goOn ends the loop, so r tells
        // correctly whether the walker is still open and must be freed.
        for (; goOn && r == kWalkFound; r = Walk_ObjNextByMode(w, walker, &hit)) {
            if (!progress->tick(n++)) {
                goOn = 0;
                break;
            }
            const Item* item = Walk_ObjGetCurrent(walker);
            if (!item || item == border || Item_IsPolyType(item, 2))
                continue;
            // Exclusions are compared by address, so this has to test the original item before a
            // placed copy replaces it.
            if (!foreign(Walk_ObjGetNet(walker)) || excluded(exclusions, item, nullptr))
                continue;
            if (const PlacedComp* comp = Walk_ObjGetComp(walker)) {
                DrawAttr attr{};
                Item_GetDrawAttr(item, &attr);
                // The copy carries the component's placement, which the box and outline tests need
                // to compare it with the border. It stays in temp until freeAll.
                Item* placed = Item_CopyTransformed(w, item, comp, &temp, &attr, 0, 0, 0);
                if (placed)
                    goOn = object(placed);
                continue;
            }
            goOn = object(item);
        }
        if (r == kWalkFound)
            Walk_ObjFree(walker);
        return goOn;
    }

    // The clusters: objects whose boxes come within the cluster distance of each other.
    std::vector<std::vector<size_t>> clusters() const
    {
        // Two objects that each grow by the gap meet when they are up to twice the gap apart: 1000
        // gives 2000, unless the limit is lower. Objects beyond the reach stay in separate
        // clusters and still meet in cut's final merge.
        const int32_t reach = gap == 0 ? 1 : std::min(2 * gap, kPolyCutClusterLimit);
        std::vector<size_t> parent(objects.size());
        std::iota(parent.begin(), parent.end(), size_t(0));
        // Finds the cluster's root and shortens the chain on the way by pointing each visited
        // entry at its grandparent, which keeps later lookups short.
        auto find = [&](size_t i) {
            while (parent[i] != i)
                i = parent[i] = parent[parent[i]];
            return i;
        };
        std::vector<size_t> order(objects.size());
        std::iota(order.begin(), order.end(), size_t(0));
        // Sorting by left edge lets the inner loop stop early. With a right edge at 500 and a
        // reach of 200, a box that begins at 701 ends the scan, as all later ones begin no further
        // left.
        std::sort(order.begin(), order.end(),
                  [&](size_t a, size_t b) { return objects[a].box.xmin < objects[b].box.xmin; });
        // Sweep along x: an object meets those whose x range it reaches.
        for (size_t i = 0; i < order.size(); ++i) {
            const Box bi = Geom_BoxGrown(objects[order[i]].box, reach);
            for (size_t j = i + 1; j < order.size() && objects[order[j]].box.xmin <= bi.xmax; ++j)
                if (Geom_BoxesOverlap(bi, objects[order[j]].box))
                    parent[find(order[i])] = find(order[j]);
        }
        std::vector<std::vector<size_t>> groups;
        // Maps a root to its group, -1 while it has none. If objects 0 and 2 share a root and 1
        // stands alone, the groups are {0, 2} and {1}.
        std::vector<long> slot(objects.size(), -1);
        for (size_t i = 0; i < objects.size(); ++i) {
            const size_t root = find(i);
            if (slot[root] < 0) {
                slot[root] = long(groups.size());
                groups.emplace_back();
            }
            groups[size_t(slot[root])].push_back(i);
        }
        return groups;
    }

    bool touchesBorder(const Item* piece) const
    {
        const SList* own = Item_GetVertices(border);
        // Looks at the vertices only: a piece counts as touching when at least one of them lies on
        // the border's outline (-1).
        for (const Vertex* v = Vtx_First(Item_GetVertices(piece)); v; v = Vtx_Next(v))
            if (PolyEng_PointLocation(v->x, v->y, own) == -1)
                return true;
        return false;
    }

    // 1 when the pieces were made.
    int cut(SList* out)
    {
        PEGeom all = KyvexPE_NewPEList();
        PEGeom own = ringOf(Item_GetVertices(border));
        if (!own) {
            Poly_DeleteGeom(all);
            return 0;
        }
        // The border's area goes in first, and the clusters follow reversed, so that the final
        // merge takes them away from it.
        Poly_AddGeom(all, own);
        const std::vector<std::vector<size_t>> groups = clusters();
        progress->open(2);
        size_t done = 0;
        for (const std::vector<size_t>& group : groups) {
            // Clusters not reached after a cancel keep their geometries, which freeAll then
            // deletes.
            if (!progress->step(done++, groups.size()))
                break;
            PEGeom list = KyvexPE_NewPEList();
            for (size_t i : group) {
                Poly_AddGeom(list, objects[i].geom);
                // The merge list now owns the geometry; a pointer left here would make freeAll
                // delete it a second time.
                objects[i].geom = nullptr;
            }
            PEGeom merged = Poly_Merge(list, 1);
            if (!merged)
                continue;
            Poly_Reverse(merged);
            Poly_AddGeom(all, merged);
        }
        progress->open(3);
        // Catches a cancel from the cluster loop as well as one made on opening this phase.
        if (progress->cancelled) {
            Poly_DeleteGeom(all);
            return 0;
        }
        PEGeom result = Poly_Merge(all, 1); // the engine steps the meter
        // The engine can be cancelled during its own merge, which the progress flag does not show.
        if (KyvexPE_WasCancelled()) {
            Poly_DeleteGeom(result);
            return 0;
        }
        SList* made = ApFab_GeomToItems(result, kPieceDeviation);
        Poly_DeleteGeom(result);
        SList pieces{};
        // Moves the pieces to a local list first, so that Item_FreeList finds the engine's list
        // empty and the items survive.
        while (Item* it = Item_First(made)) {
            takeOut(made, it);
            Item_AppendRaw(&pieces, it);
        }
        Item_FreeList(made);
        const bool islands = PolyCfg_GetDeleteIslands(w) != 0;
        for (Item* it = Item_First(&pieces); it;) {
            // The successor is read before the item may be removed. Tiny pieces go in every case;
            // pieces that do not touch the border go only with delete-islands on.
            Item* next = it->next;
            if (PolyEng_NetArea(it) < kPolyCutSmallestArea || (islands && !touchesBorder(it)))
                Item_RemoveNoUndo(&pieces, it);
            it = next;
        }
        while (Item* it = Item_First(&pieces)) {
            takeOut(&pieces, it);
            Item_SetLayer(it, target);
            Item_AppendRaw(out, it);
        }
        // Also 1 when no piece was left: the pour then counts as done and the output list is
        // unchanged.
        return 1;
    }

    void freeAll()
    {
        // After a finished cut these pointers are null; after a cancel they are the geometries
        // that were never merged.
        for (Collected& c : objects)
            Poly_DeleteGeom(c.geom);
        objects.clear();
        Item_FreeAll(&temp);
    }
};

} // namespace

void PolyCut_SetGap(Workspace* w, int32_t gap)
{
    // The gap is kept as given; PolyCut_Pour takes a negative one as 0.
    if (PolyWsState* s = PolyCfg_State(w))
        s->cutGap = gap;
}

int32_t PolyCut_GetGap(Workspace* w)
{
    const PolyWsState* s = PolyCfg_State(w);
    return s ? s->cutGap : 0;
}

int32_t PolyCut_GetState(Workspace* w)
{
    const PolyWsState* s = PolyCfg_State(w);
    return s ? s->cutState : kPolyCutFailed;
}

void PolyCut_Pour(Workspace* w, const Item* border, Layer* target, const Net* net, SList* out,
                  const SelList* exclusions)
{
    PolyWsState* s = PolyCfg_State(w);
    if (!s)
        return;
    // Failure is recorded first, so an early return or a cancel leaves it standing; only a
    // completed cut changes it to done.
    s->cutState = kPolyCutFailed;
    if (!border || !target || !out || Item_GetKind(border) != kItemPolygon)
        return;
    Pour p{w, border, target, net, exclusions, std::max(0, s->cutGap)};
    Item_GetBox(&p.box, border);
    p.fillToBorder = PolyCfg_GetFillToBorder(w) != 0;
    Undo_PushTag(w, 0);
    // The engine's chords stay within the pieces' deviation, so its sizing and merging keep the
    // gap as well.
    const int32_t deviation = KyvexPE_GetDeviation();
    // The deviation is a setting of the engine and outlives this call. It is put back at the end
    // together with the undo tag, so no return may be added in between.
    KyvexPE_SetDeviation(kPieceDeviation);
    PourProgress progress{w};
    p.progress = &progress;
    progress.open(6);
    progress.spin();
    p.collectPads();
    // A cancel among the pads skips the objects, and any cancel skips the cut.
    const int goOn = !progress.cancelled && p.collectObjects();
    if (goOn && p.cut(out))
        s->cutState = kPolyCutDone;
    progress.close();
    p.freeAll();
    KyvexPE_SetDeviation(deviation);
    Undo_PopTag(w);
}

void PolyCut_PourSimple(Workspace* w, const Item* border, Layer* target, const Net* net, SList* out)
{
    PolyCut_Pour(w, border, target, net, out, nullptr);
}

namespace {

constexpr int32_t kSelObjectKind = 1; // a layer object: data word 1 the item
// 12,700 units are 1 mil. With a growth of 1000 the frame stands 12,700 + 2,000 = 14,700 units
// outside the objects' common bounds.
constexpr int32_t kFrameMargin = 12700;

// Returns the selected object's ungrown area, owned by the caller, or null when it has none. The
// smallest size builds up over the calls.
PEGeom selectedGeom(Workspace* w, const SelItem* s, Layer* layer, int32_t* smallest, bool* squareLine)
{
    *squareLine = false;
    auto meet = [&](int32_t size) {
        // 0 means that no size has been met yet, so sizes of 0 are passed over: 300, 0, 200 leaves
        // 200.
        if (size > 0 && (*smallest == 0 || size < *smallest))
            *smallest = size;
    };
    auto flash = [&](int32_t aperture, int32_t x, int32_t y) -> PEGeom {
        const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), aperture);
        if (!ap)
            return nullptr;
        meet(std::min(ApBase_GetSizeX(ap), ApBase_GetSizeY(ap)));
        *squareLine = true; // flashes are grown with sharp corners
        return ApFab_FlashShape(w, aperture, x, y, 0);
    };
    switch (s->kind) {
    case kSelNode: {
        const auto* n = static_cast<const NetNode*>(s->data[0]);
        return n ? flash(n->aperture, n->x, n->y) : nullptr;
    }
    case kSelVia: {
        const auto* v = static_cast<const Via*>(s->data[1]);
        return v ? flash(Pstk_PadAperture(v->padstack, layer), v->x, v->y) : nullptr;
    }
    case kSelObjectKind: {
        const auto* item = static_cast<const Item*>(s->data[1]);
        if (!item || Item_IsPolyType(item, 2))
            return nullptr;
        if (item->width >= 0)
            meet(item->width);
        else if (const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), item->aperture))
            meet(std::min(ApBase_GetSizeX(ap), ApBase_GetSizeY(ap)));
        if (Item_GetKind(item) == kItemLine && squareAperture(w, item)) {
            *squareLine = true;
            return sweptLine(w, item);
        }
        if (Item_GetKind(item) == kItemPolygon)
            return ringOf(Item_GetVertices(item));
        return ApFab_ItemShape(w, item);
    }
    default: return nullptr;
    }
}

} // namespace

namespace {

// Finds the areas closed in by the selected objects: a frame around them all, less the objects,
// falls apart into an outer piece and the enclosed ones. Gives 1 only for an empty selection or a
// missing output list; 0 does not promise that an area was found.
int enclosedAreas(Workspace* w, const SelList* selection, Layer* layer, SList* out, int32_t grow, bool toBorder)
{
    if (!selection || !selection->first || !out)
        return 1;
    int32_t smallest = 0;
    Box all{};
    bool any = false;
    PEGeom holes = KyvexPE_NewPEList();
    for (const SelItem* s = selection->first; s; s = s->next) {
        bool square = false;
        PEGeom g = selectedGeom(w, s, layer, &smallest, &square);
        if (!g)
            continue;
        g = growBy(g, grow, square ? kPECornerMitre : kPECornerRound);
        Box b{};
        if (!g || !PolyEng_GetBounds(g, &b)) {
            Poly_DeleteGeom(g);
            continue;
        }
        // The first bounds replace the zero box, which would otherwise pull the point 0,0 into the
        // union.
        if (!any)
            all = b;
        all = Box{std::min(all.xmin, b.xmin), std::max(all.ymax, b.ymax), std::max(all.xmax, b.xmax),
                  std::min(all.ymin, b.ymin)};
        any = true;
        Poly_Reverse(g);
        Poly_AddGeom(holes, g);
    }
    if (!any) {
        Poly_DeleteGeom(holes);
        return 0;
    }
    // The frame comes first, so that every object takes its area away from it.
    const Box frame = Geom_BoxGrown(all, kFrameMargin + 2 * grow);
    PEGeom list = KyvexPE_NewPEList();
    const GeomPoint corners[4] = {{frame.xmin, frame.ymax}, {frame.xmax, frame.ymax}, {frame.xmax, frame.ymin},
                                  {frame.xmin, frame.ymin}};
    PEGeom rect = KyvexPE_NewPELine();
    for (const GeomPoint& c : corners)
        Poly_AddVtx(rect, c.x, c.y);
    Poly_ClosePoly(rect);
    PEGeom frameArea = Poly_EnclosedArea(rect);
    Poly_DeleteGeom(rect);
    Poly_AddGeom(list, frameArea);
    Poly_AddGeom(list, holes);
    PEGeom merged = Poly_Merge(list, 1);
    // Widens the free areas into the objects around them by half the smallest size, 100 for a 200
    // wide line. A smallest size of 1 halves to 0 and changes nothing.
    if (merged && toBorder && smallest / 2 > 0)
        merged = growBy(merged, smallest / 2, kPECornerMitre);
    DrawAttr attr{layer, -1, kFillFilled, 0};
    SList pieces{};
    PolyEng_GeomToItemsFine(merged, &attr, 0, &pieces);
    Poly_DeleteGeom(merged);
    while (Item* it = Item_First(&pieces)) {
        takeOut(&pieces, it);
        Box b{};
        Item_GetBox(&b, it);
        // The frame's outer piece reaches beyond the objects' bounds and is freed; enclosed areas
        // fit within them and go to the output list.
        if (Geom_BoxContains(all, b)) {
            Item_SetLayer(it, layer);
            Item_AppendRaw(out, it);
        } else {
            Item_Free(it);
        }
    }
    return 0;
}

} // namespace

int PolyCut_BorderFromSelection(Workspace* w, const SelList* selection, Layer* layer, SList* out, int32_t grow)
{
    return enclosedAreas(w, selection, layer, out, grow, PolyCfg_GetFillToBorder(w) != 0);
}

int PolyCut_EnclosedAreas(Workspace* w, const SelList* selection, Layer* layer, SList* out, int32_t grow)
{
    // Leaves the areas unwidened whatever the fill-to-border setting is.
    return enclosedAreas(w, selection, layer, out, grow, false);
}

// Gives 0 when a polygon holds the point strictly inside and 1 when none does. The outline is then
// a new copy for the caller; it is not written when nothing is found, and may be null for a mere
// test.
int PolyCut_InnermostPolygonAt(int32_t x, int32_t y, const SList* items, SList** outline)
{
    const Item* answer = nullptr;
    for (const Item* it = Item_First(items); it; it = it->next) {
        if (Item_GetKind(it) != kItemPolygon || PolyEng_PointLocation(x, y, Item_GetVertices(it)) != 1)
            continue;
        if (!answer) {
            answer = it;
            continue;
        }
        const GeomPoint p = Vtx_GetPoint(Vtx_First(Item_GetVertices(answer)));
        // With nested polygons the list order does not matter: an inner one replaces an outer
        // answer, while an outer one that comes later contains the answer's first vertex and is
        // passed over.
        if (PolyEng_PointLocation(p.x, p.y, Item_GetVertices(it)) != 1)
            answer = it; // it lies inside the answer so far: nested deeper
    }
    if (!answer)
        return 1;
    if (outline)
        *outline = Item_CopyVertices(Item_GetVertices(answer));
    return 0;
}
