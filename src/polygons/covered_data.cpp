// Remove Covered Data: the per-layer search, its operations and the command with its dialog
// CVD_DATA_REMOVAL_INIT.
#include "polygons/covered_data.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <vector>

#include "apertures/ap_fab.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/sel_item.h"
#include "model/node_ref.h"
#include "model/units.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "platform/kyvexpe/poly_wrap.h"
#include "polyengine/poly_items.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"
#include "dialogs/dlg_meter.h"
#include "polygons/internal/covered_shapes.h"
#include "polygons/log_files.h"
#include "polygons/poly_cfg.h"
#include "polygons/poly_window.h"
#include "walk/ext_design.h"

namespace {

constexpr int32_t kCmdCovered = 608;
constexpr int32_t kOpWindow = 10704;
constexpr int32_t kOpLayer = 10705;
constexpr int kMsgRun = 724;
constexpr int kMsgDlg = 723;
// Number of size classes the graphics are ordered by in run(); class 49 takes the largest.
constexpr int kClasses = 50;
constexpr int32_t kSelLayerObject = 1; // a selection item of a layer object: list, item, -, layer

// One object of the search: a drawn item (with the net that holds it) or a flash.
struct Obj {
    // Either item or node is set, never both; code here tells a flash from a drawn item by testing
    // node.
    Item* item = nullptr;
    Net* owner = nullptr;
    NetNode* node = nullptr;
    Box box{};
    // Cleared as soon as the object is found covered, so from then on it no longer counts as a
    // cover for the candidates that follow.
    bool alive = true;
    bool candidateOnly = false; // searched, but not a cover of others
};

// A uniform grid of the objects' boxes.
class Grid {
public:
    // Keeps a reference to objs and stores indices into it, so the vector must neither grow nor be
    // reordered while a grid is in use. Each member is entered in every cell its box, grown by
    // reach, touches.
    Grid(const std::vector<Obj>& objs, const std::vector<size_t>& members, int32_t reach) : objs_(objs), reach_(reach)
    {
        double sum = 0;
        for (size_t i : members)
            sum += std::max(double(objs[i].box.xmax) - objs[i].box.xmin, double(objs[i].box.ymax) - objs[i].box.ymin);
        // A cell is twice the mean longer side: boxes 100 and 300 long give 2 * 400 / 2 = 400. The
        // floor of 1 keeps key() from dividing by zero when all boxes are points.
        cell_ = members.empty() ? 1.0 : std::max(1.0, 2 * sum / double(members.size()));
        for (size_t i : members) {
            const Box b = Geom_BoxGrown(objs[i].box, reach_);
            for (int64_t x = key(b.xmin); x <= key(b.xmax); ++x)
                for (int64_t y = key(b.ymin); y <= key(b.ymax); ++y)
                    cells_[x * 1000003 + y].push_back(i);
        }
    }
    // The members whose grown box meets the box, each once.
    void near(const Box& box, std::vector<size_t>* out, std::vector<uint32_t>* seen, uint32_t stamp) const
    {
        // The caller passes a stamp not used before with this seen vector, which must have one
        // entry per object. An object lying in several cells is then reported once without
        // clearing the vector between queries.
        out->clear();
        for (int64_t x = key(box.xmin); x <= key(box.xmax); ++x)
            for (int64_t y = key(box.ymin); y <= key(box.ymax); ++y) {
                // Two cells may share a hash key; that only brings in extra indices, which the
                // overlap test below drops. The alive test is made at query time, so the grid
                // needs no rebuilding when objects are removed.
                auto it = cells_.find(x * 1000003 + y);
                if (it == cells_.end())
                    continue;
                for (size_t i : it->second)
                    if ((*seen)[i] != stamp && objs_[i].alive && Geom_BoxesOverlap(Geom_BoxGrown(objs_[i].box, reach_), box)) {
                        (*seen)[i] = stamp;
                        out->push_back(i);
                    }
            }
    }

private:
    // Rounds down rather than towards zero, so with cells of 400 the coordinate -1 falls in cell
    // -1 and not in cell 0 with its positive neighbours.
    int64_t key(int32_t v) const { return int64_t(std::floor(v / cell_)); }
    const std::vector<Obj>& objs_;
    int32_t reach_;
    double cell_ = 1;
    std::unordered_map<int64_t, std::vector<size_t>> cells_;
};

// The meter of one layer's run: each step's title names the mode and the layer; a Cancel fails
// the layer.
struct Progress {
    // 5 for a whole layer or 6 for a window; it is printed in each title ahead of the layer's
    // label.
    int mode;
    std::string label;
    bool cancelled = false;

    std::string title(int message) const
    {
        char text[200];
        std::snprintf(text, sizeof text, Msg_GetText(kMsgRun, message), mode, label.c_str());
        return text;
    }
    // Opens (percent 0) or steps the meter; false once cancelled.
    bool step(int message, int percent)
    {
        // Message 0 moves only the percentage. The title text is needed just when a new message
        // begins or the meter has to be opened.
        const std::string text = message ? title(message) : std::string();
        if (message && Meter_IsOpen())
            Meter_SetTitle(text.c_str()); // an open meter keeps its title otherwise
        // Cancelling is sticky: after the first refusal the meter is not updated again and each
        // later step returns false.
        if (!cancelled && !Meter_Update(message ? text.c_str() : nullptr, percent))
            cancelled = true;
        return !cancelled;
    }
    void detail(int message, int count)
    {
        char text[120];
        std::snprintf(text, sizeof text, Msg_GetText(kMsgRun, message), count);
        Meter_SetText(text);
    }
};

// The search proper: collect() fills the objects, then run() tests them. Objects are known by
// their index in objs throughout, including in the grids, the tiles and the list of found ones, so
// none may be added or erased after collect().
struct Search {
    Workspace* w;
    Layer* layer;
    Box window;
    int32_t tolerance;
    Progress* progress;
    std::vector<Obj> objs;
    std::vector<uint32_t> seen;
    uint32_t stamp = 0;
    // Its shape callback captures this Search, so the object must stay where it is once collect()
    // has run.
    std::unique_ptr<CvdShapes> tiles;

    // Returns a new geometry that the caller deletes or hands to a list; null when the object has
    // no shape.
    PEGeom shape(const Obj& o) const
    {
        return o.node ? ApFab_FlashShape(w, o.node->aperture, o.node->x, o.node->y, 0) : ApFab_ItemShape(w, o.item);
    }

    // The cover is grown by 10 units even when the tolerance is 0. The box test in covered() uses
    // the plain tolerance instead, so at tolerance 0 an object standing 5 units out of all its
    // covers is still kept.
    int32_t growth() const { return tolerance > 0 ? tolerance : 10; }

    // Adds object i's shape, or of a large polygon (a pour, a plane) its pieces within reach, to
    // the list; a stroke, however long, has too few vertices to be worth the cut.
    bool addCover(size_t i, const Box& reach, PEGeom list) const
    {
        if (objs[i].item && Item_GetKind(objs[i].item) == kItemPolygon && tiles->large(objs[i].box))
            return tiles->addPieces(i, objs[i].box, reach, list);
        PEGeom g = shape(objs[i]);
        // Once added, the geometry belongs to the list; only a refused one is deleted here. False
        // means this object does not count as a cover.
        if (g && Poly_AddGeom(list, g) == kPolyOk)
            return true;
        Poly_DeleteGeom(g);
        return false;
    }

    // Every index object near the candidate, united and grown by the tolerance, leaves nothing
    // of it.
    bool covered(size_t c, const Grid& index)
    {
        // The neighbours are judged together, so a line half under one pour and half under another
        // counts as covered although neither covers it alone.
        std::vector<size_t> near;
        index.near(objs[c].box, &near, &seen, ++stamp);
        Box all{};
        bool any = false;
        PEGeom list = KyvexPE_NewPEList();
        // The grown cover at a point of the candidate depends on no shape farther than the growth;
        // twice that is kept, with a margin.
        const Box reach = Geom_BoxGrown(objs[c].box, 2 * growth() + kCvdTileOverlap);
        for (size_t i : near) {
            // The candidate is in the index itself in most runs and would otherwise cover itself.
            if (i == c || !addCover(i, reach, list))
                continue;
            const Box b = Geom_BoxGrown(objs[i].box, tolerance);
            // Joins the grown boxes into one; note the member order xmin, ymax, xmax, ymin.
            all = any ? Box{std::min(all.xmin, b.xmin), std::max(all.ymax, b.ymax), std::max(all.xmax, b.xmax),
                            std::min(all.ymin, b.ymin)}
                      : b;
            any = true;
        }
        // Cheap way out before any merging: if even the box around all covers leaves part of the
        // candidate's box outside, some of the candidate must show.
        if (!any || !Geom_BoxContains(all, objs[c].box)) {
            Poly_DeleteGeom(list);
            return false;
        }
        PEGeom merged = Poly_Merge(list, 1);
        // A failed merge or growth leaves cover null, then own null and the result false, so an
        // engine failure keeps the object rather than removing it.
        PEGeom cover = merged ? Poly_OverUnder(merged, growth(), kPECornerRound, 1) : nullptr;
        Poly_DeleteGeom(merged);
        PEGeom own = cover ? shape(objs[c]) : nullptr;
        bool result = false;
        if (own) {
            PEGeom left = Poly_Subtract(own, cover);
            // The subtraction gives null when nothing of the candidate is left, and that is the
            // sign of being covered.
            result = left == nullptr;
            Poly_DeleteGeom(left);
        }
        Poly_DeleteGeom(own);
        Poly_DeleteGeom(cover);
        return result;
    }

    // Must run after splitLines, which deletes items that would otherwise be held here. An item
    // that reaches out of the window is left out altogether: it is neither removed nor used as a
    // cover.
    void collect()
    {
        for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next) {
            Obj o;
            o.item = r->item;
            o.owner = r->owner;
            Item_Extents(&o.box, w, r->item);
            if (Geom_BoxContains(window, o.box))
                objs.push_back(o);
        }
        for (NodeRef* r = Node_RefFirst(layer->nodeRefs); r; r = Node_RefNext(r)) {
            NetNode* n = r->node;
            // A flash is taken by its centre, unlike an item, so a pad on the window's edge takes
            // part with its whole shape.
            if (!n || n->deleted || n->aperture < 0 || n->x < window.xmin || n->x > window.xmax || n->y < window.ymin ||
                n->y > window.ymax)
                continue;
            Obj o;
            o.node = n;
            PEGeom g = ApFab_FlashShape(w, n->aperture, n->x, n->y, 0);
            if (!g)
                continue;
            // The box comes from the real flash shape, which is built once here for that purpose
            // and built again when the pad is tested.
            PolyEng_GetBounds(g, &o.box);
            Poly_DeleteGeom(g);
            objs.push_back(o);
        }
        // One stamp per object, sized once; stamp is raised before it is used, so 0 means not yet
        // seen.
        seen.assign(objs.size(), 0);
        // Tiles of several objects a side: a pad near a pour unites a few pieces of it.
        double sum = 0;
        for (const Obj& o : objs)
            sum += std::max(double(o.box.xmax) - o.box.xmin, double(o.box.ymax) - o.box.ymin);
        // The largest of three sizes wins: with objects averaging 500 units and tolerance 0 these
        // are 2000, 160 and 1000, so tiles are 2000 wide. The lower limits keep tiny objects or a
        // large growth from cutting a pour into far too many pieces.
        const double tile = std::max({objs.empty() ? 0.0 : 4 * sum / double(objs.size()), 16.0 * growth(), 1000.0});
        tiles = std::make_unique<CvdShapes>(tile, [this](size_t i) { return shape(objs[i]); });
    }

    // Takes the living flashes when pads is set and the living items when graphics is set. It
    // reads alive at the time of the call, so the second pass leaves out what the first one found.
    std::vector<size_t> members(bool pads, bool graphics) const
    {
        std::vector<size_t> out;
        for (size_t i = 0; i < objs.size(); ++i)
            if (objs[i].alive && ((objs[i].node && pads) || (objs[i].item && graphics)))
                out.push_back(i);
        return out;
    }

    // Tests the candidates in order; false when the meter was cancelled.
    bool test(const std::vector<size_t>& candidates, const Grid& index, int title, std::vector<size_t>* found)
    {
        // Also reports a cancel from an earlier step, so a cancelled run does not start testing.
        if (!progress->step(title, 0))
            return false;
        for (size_t n = 0; n < candidates.size(); ++n) {
            const size_t c = candidates[n];
            if (covered(c, index)) {
                // Marked at once, not after the loop. Of two identical pads the first is found
                // covered by the second, which then has no cover left and stays; marking later
                // would remove both.
                objs[c].alive = false;
                found->push_back(c);
                progress->detail(9, int(found->size()));
            }
            // The meter moves after every hundred candidates: the 200th of 400 gives 200 * 100 /
            // 400 = 50 percent. This is also the only point inside the loop where a cancel is
            // noticed.
            if (n % 100 == 99 && !progress->step(0, int((n + 1) * 100 / candidates.size())))
                return false;
        }
        return true;
    }

    // The covered objects, in the order found; false when cancelled.
    bool run(bool padsUnderGraphics, bool graphicsUnderPads, std::vector<size_t>* found)
    {
        {
            // First pass: the candidates are all pads. Other pads always count as covers, drawn
            // items only with padsUnderGraphics, so pads stacked on pads go even with that option
            // off.
            const Grid index(objs, members(true, padsUnderGraphics), tolerance);
            if (!test(members(true, false), index, 3, found))
                return false;
        }
        std::vector<size_t> graphics = members(false, true);
        // Starts at 1 so that a layer of zero-sized graphics still has a usable value.
        int32_t largest = 1;
        auto size = [&](size_t i) {
            const Box& b = objs[i].box;
            return std::max(b.xmax - b.xmin, b.ymax - b.ymin);
        };
        for (size_t i : graphics)
            largest = std::max(largest, size(i));
        // Width of one size class. With a largest side of 4900 it is 100, so a side of 250 falls
        // in class 2 and 4900 in class 49. With a largest side of 97 it is 1, and the limit in the
        // sort puts everything from 49 up in the last class.
        const int32_t divisor = std::max(1, largest / (kClasses - 1));
        // Small graphics are tested first, while the large ones that may cover them are still
        // alive. The stable sort keeps the layer's order within a class, so the same data gives
        // the same result.
        std::stable_sort(graphics.begin(), graphics.end(), [&](size_t a, size_t b) {
            return std::min(kClasses - 1, size(a) / divisor) < std::min(kClasses - 1, size(b) / divisor);
        });
        // Second pass: the candidates are all graphics. Other graphics always count as covers, the
        // pads that survived the first pass only with graphicsUnderPads.
        const Grid index(objs, members(graphicsUnderPads, true), tolerance);
        return test(graphics, index, 4, found);
    }
};

// The list that holds the object, needed to delete it and to put its copy in the same place: the
// net's own list, or the design's free nodes or items when no net owns it.
SList* listOf(Workspace* w, const Obj& o)
{
    if (o.node)
        return o.node->net ? o.node->net->nodes : Dsn_Of(w)->freeNodes;
    return o.owner ? o.owner->objects : Dsn_Items(w);
}

// Multi-segment lines that meet the window become one two-point line a segment, in the list that
// held them.
void splitLines(Workspace* w, Layer* layer, const Box& window)
{
    // The lines are gathered first because creating and deleting items changes the layer's
    // references, which must not happen while they are being walked.
    std::vector<std::pair<Item*, Net*>> lines;
    for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next) {
        Box b{};
        Item_Extents(&b, w, r->item);
        if (Item_GetKind(r->item) == kItemLine && Vtx_ListCount(Item_GetVertices(r->item)) >= 3 && Geom_BoxesOverlap(b, window))
            lines.emplace_back(r->item, r->owner);
    }
    for (auto [line, owner] : lines) {
        SList* list = owner ? owner->objects : Dsn_Items(w);
        DrawAttr attr{};
        Item_GetDrawAttr(line, &attr);
        // Each vertex but the last starts one segment, so a line of four vertices becomes three.
        // The search can then remove a covered segment and keep the rest of the line.
        for (const Vertex* v = Vtx_First(Item_GetVertices(line)); v && Vtx_Next(v); v = Vtx_Next(v)) {
            SList* seg = Node_NewList();
            Vtx_Append(seg, v->x, v->y, 0);
            Vtx_Append(seg, Vtx_Next(v)->x, Vtx_Next(v)->y, 0);
            Item_CreateLine(w, list, seg, &attr, owner, 1);
        }
        // Deleted last, since the loop above still reads the line's vertices.
        Item_Delete(w, list, line, 1);
    }
}

// The rejoin: two-point lines of one list, one drawing attribute and one direction that lie on one
// straight line and overlap or meet end to end become the one line spanning them. Lines with an
// end beyond the window are set apart for the line join (joinBeyond).
struct Segment {
    Item* item;
    Net* owner;
    GeomPoint a, b;
    // Projections of a and b on the reduced direction, with from <= to. They serve to order and
    // compare segments of the same group only.
    int64_t from, to; // the ends along the direction
};

// Two segments may be joined only when all of this is equal; the list is part of it so that lines
// of different nets never merge.
struct LineKey {
    const SList* list;
    int32_t aperture, width;
    // For a line from (0, 5) to (10, 5) the direction is (1, 0) and the offset 5; a parallel line
    // at y = 6 has offset 6 and so another group.
    int64_t dx, dy, offset; // the reduced direction and the line's place across it
    bool operator==(const LineKey&) const = default;
};

struct LineKeyHash {
    size_t operator()(const LineKey& k) const
    {
        size_t h = std::hash<const void*>()(k.list);
        for (int64_t v : {int64_t(k.aperture), int64_t(k.width), k.dx, k.dy, k.offset})
            h = h * 1000003u ^ std::hash<int64_t>()(v);
        return h;
    }
};

// Greatest common divisor, never negative for ordinary coordinates; it is 0 only when both
// arguments are 0, which the caller uses to spot a line without length.
int64_t gcd64(int64_t a, int64_t b)
{
    a = a < 0 ? -a : a;
    b = b < 0 ? -b : b;
    while (b) {
        const int64_t t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// Works in two stages, grouping first and editing after, so the references are not changed while
// they are walked. Returns by how many the number of lines has dropped; lines with an end outside
// the window are only added to beyond.
int rejoinLines(Workspace* w, Layer* layer, const Box& window, std::vector<Segment>* beyond)
{
    std::unordered_map<LineKey, std::vector<Segment>, LineKeyHash> groups;
    for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next) {
        Item* it = r->item;
        if (Item_GetKind(it) != kItemLine || Vtx_ListCount(Item_GetVertices(it)) != 2)
            continue;
        Box b{};
        Item_Extents(&b, w, it);
        if (!Geom_BoxesOverlap(b, window))
            continue;
        const GeomPoint p = Vtx_GetPoint(Vtx_First(Item_GetVertices(it)));
        const GeomPoint q = Vtx_GetPoint(Vtx_Next(Vtx_First(Item_GetVertices(it))));
        if (!Geom_BoxHolds(window, p) || !Geom_BoxHolds(window, q)) {
            // The projections stay 0 because joinBeyond uses just the item and its owner.
            beyond->push_back(Segment{it, r->owner, p, q, 0, 0});
            continue;
        }
        int64_t dx = int64_t(q.x) - p.x, dy = int64_t(q.y) - p.y;
        const int64_t g = gcd64(dx, dy);
        // Both ends coincide: there is no direction to group by, and the division below would be
        // by zero.
        if (g == 0)
            continue;
        dx /= g;
        dy /= g;
        // Gives both drawing directions the same key: (20, 10) to (0, 0) reduces to (-2, -1) and
        // is turned to (2, 1), just like the same line drawn the other way.
        if (dx < 0 || (dx == 0 && dy < 0))
            dx = -dx, dy = -dy;
        const SList* list = r->owner ? r->owner->objects : Dsn_Items(w);
        const LineKey key{list, it->aperture, it->width, dx, dy, dx * p.y - dy * p.x};
        int64_t s = dx * p.x + dy * p.y, e = dx * q.x + dy * q.y;
        // With direction (2, 1) the line (0, 0) to (20, 10) runs from 0 to 50, and (20, 10) to
        // (40, 20) from 50 to 100.
        groups[key].push_back(Segment{it, r->owner, s <= e ? p : q, s <= e ? q : p, std::min(s, e), std::max(s, e)});
    }
    int joined = 0;
    for (auto& [key, segs] : groups) {
        if (segs.size() < 2)
            continue;
        // Ordered by start, so one sweep finds each run of touching segments.
        std::sort(segs.begin(), segs.end(), [](const Segment& x, const Segment& y) { return x.from < y.from; });
        size_t i = 0;
        while (i < segs.size()) {
            size_t j = i + 1;
            Segment span = segs[i];
            // Equal values join: 50 meets a span ending at 50, while a segment starting at 55 ends
            // the run. The span's end moves only for a segment reaching further, so one lying
            // inside another does not shorten it.
            for (; j < segs.size() && segs[j].from <= span.to; ++j)
                if (segs[j].to > span.to) {
                    span.to = segs[j].to;
                    span.b = segs[j].b;
                }
            // A segment that meets no other is left as it is, without a needless delete and create
            // in the journal.
            if (j - i >= 2) {
                SList* list = const_cast<SList*>(key.list);
                Net* owner = segs[i].owner;
                DrawAttr attr{};
                // The attributes are read from the first segment before it is deleted; all in the
                // group share aperture and width.
                Item_GetDrawAttr(segs[i].item, &attr);
                SList* v = Node_NewList();
                Vtx_Append(v, span.a.x, span.a.y, 0);
                Vtx_Append(v, span.b.x, span.b.y, 0);
                Item_CreateLine(w, list, v, &attr, owner, 1);
                for (size_t k = i; k < j; ++k)
                    Item_Delete(w, list, segs[k].item, 1);
                // Three lines replaced by one count as 2.
                joined += int(j - i) - 1;
            }
            i = j;
        }
    }
    return joined;
}

// The lines set apart by the rejoin, and the lines of their layer and aperture that meet their
// ends (within a unit), become polylines by the editing commands' line join.
void joinBeyond(Workspace* w, Layer* layer, const std::vector<Segment>& beyond)
{
    SelList* seeds = SelList_NewList();
    // Only the item, its owner and the list holding it matter here; each seed is given as a layer
    // object of this layer.
    for (const Segment& s : beyond)
        SelList_Append(seeds, SelList_NewItem(kSelLayerObject, s.owner ? s.owner->objects : Dsn_Items(w), s.item, nullptr, layer));
    Log_Services().joinLines(w, seeds, 1);
    SelList_FreeList(seeds);
}

} // namespace

// The settings live in the workspace's polygon state and are shared by the dialog, the command and
// the operations; null without that state.
CvdParams* Cvd_Params(Workspace* w)
{
    PolyWsState* s = PolyCfg_State(w);
    return s ? &s->covered : nullptr;
}

namespace {

// One layer: split, search, removal (or the move to a new hidden layer) and rejoin under the
// meter. With `askPads`, on a signal or mixed layer the user may keep the covered pads. A layer
// that fails or is cancelled gives its changes back when `undoOnFailure` is set. The number of
// objects taken away, -1 on failure.
int removeCovered(Workspace* w, Layer* layer, const Box& window, int32_t tolerance, int padsUnderGraphics,
                  int graphicsUnderPads, int moveToNewLayer, int mode, bool askPads, bool undoOnFailure)
{
    if (!w || !layer)
        return -1;
    // Closes whatever step was open, so that the undo at the end takes back this layer's changes
    // and nothing done before them.
    Undo_EndStep(w);
    char label[kLayerLabelSize] = "";
    Layer_FormatLabel(layer, label, sizeof label);
    Progress progress{mode, label};
    // Wrapped in a lambda so that every early return still passes the closing of the meter and the
    // undo below.
    const int result = [&] {
        if (!progress.step(2, 0))
            return -1;
        // The order matters: split, then collect, since the search holds pointers to the items;
        // the removal and the rejoin follow once the search is finished.
        splitLines(w, layer, window);
        Search s{w, layer, window, std::max(0, tolerance), &progress};
        s.collect();
        std::vector<size_t> found;
        if (!s.run(padsUnderGraphics != 0, graphicsUnderPads != 0, &found))
            return -1;
        const int32_t type = Layer_GetType(layer);
        if (askPads && (type == 0 || type == 3)) {
            char text[300];
            std::snprintf(text, sizeof text, Msg_GetText(kMsgRun, 20), Layer_TypeName(type, 0));
            // Any answer but Yes drops the pads from the list. The search is not repeated, so
            // graphics already found covered stay in it.
            if (Ui_MessageBoxFlags(w, text, Msg_GetText(kMsgRun, 1), kMbYesNo | kMbIconQuestion | kMbTaskModal) != kIdYes)
                std::erase_if(found, [&](size_t i) { return s.objs[i].node != nullptr; });
        }
        Layer* to = nullptr;
        if (moveToNewLayer) {
            to = Layer_AppendNew(Layer_CurrentList(w));
            if (!to) {
                Ui_MessageBoxFlags(w, Msg_GetText(kMsgRun, 18), Msg_GetText(kMsgRun, 1),
                                   kMbOk | kMbIconExclamation | kMbTaskModal);
                return -1;
            }
            char name[64];
            // Numbers count from 0, so the layer numbered 0 gives Layer_1, which is then set into
            // the message text to name the new layer.
            std::snprintf(name, sizeof name, "Layer_%d", layer->number + 1);
            char text[160];
            std::snprintf(text, sizeof text, Msg_GetText(kMsgRun, 17), name);
            Layer_SetName(to, text);
            Layer_SetType(to, Layer_GetType(layer));
        }
        if (!progress.step(to ? 15 : 5, 0))
            return -1;
        int done = 0;
        for (size_t i : found) {
            const Obj& o = s.objs[i];
            SList* list = listOf(w, o);
            if (o.node) {
                // The copy is made before the original is deleted because it takes its position,
                // aperture and net from it. It stays in the same list and differs only in its
                // layer.
                if (to)
                    Node_Create(w, list, o.node->x, o.node->y, to, o.node->aperture, o.node->net, 1);
                Node_Delete(w, list, o.node, 1);
            } else {
                if (to) {
                    DrawAttr attr{};
                    Item_GetDrawAttr(o.item, &attr);
                    // Only the layer is changed; the copy keeps the other attributes and, with
                    // offsets of 0, its place.
                    attr.layer = to;
                    Item_CopyOffset(w, o.item, list, &attr, 0, 0, 1);
                }
                Item_Delete(w, list, o.item, 1);
            }
            progress.detail(to ? 16 : 8, ++done);
        }
        // Hidden only after it has been filled, so the moved data does not show over the layer it
        // came from.
        if (to)
            Layer_SetState(to, kLayerHidden);
        if (!progress.step(6, 0))
            return -1;
        std::vector<Segment> beyond;
        // Puts back together the segments split at the start that were not removed. Lines that
        // were separate before are joined too if they meet on one straight line.
        const int joined = rejoinLines(w, layer, window, &beyond);
        if (!beyond.empty()) {
            if (!progress.step(7, 0))
                return -1;
            joinBeyond(w, layer, beyond);
        }
        if (!found.empty() || to || joined || !beyond.empty())
            App_SetModified(w);
        // Counts the covered objects removed or moved, not the lines saved by the rejoin.
        return int(found.size());
    }();
    // A percentage of -1 closes the meter, on success, failure and cancel alike.
    Meter_Update(nullptr, -1);
    if (result < 0 && undoOnFailure)
        Undo_UndoStep(w);
    return result;
}

} // namespace

int Cvd_RemoveCoveredOnLayer(Workspace* w, Layer* layer, const Box& window, int32_t tolerance, int padsUnderGraphics,
                             int graphicsUnderPads, int moveToNewLayer)
{
    // Without a workspace no status is shown and the call below returns -1. This entry asks
    // nothing about pads and does not undo on failure, so after -1 the caller must deal with
    // changes already made.
    if (w)
        Log_Services().showStatus(w, Msg_GetText(kMsgRun, 19));
    return removeCovered(w, layer, window, tolerance, padsUnderGraphics, graphicsUnderPads, moveToNewLayer, 5, false,
                         false);
}

namespace {

// Both operations: every shown layer, its extents or those clipped to the window.
uint8_t coveredOp(Workspace* w, const CmdOpCall& c)
{
    // The tolerance and the three options come with the call in c.a, but the window is read from
    // the stored settings and has to be set there before the window operation runs.
    CvdParams* p = Cvd_Params(w);
    if (!p)
        return 0;
    Log_Services().showStatus(w, Msg_GetText(kMsgRun, 14));
    int total = 0;
    bool failed = false;
    // Listed before any work because moving to a new layer appends to the very list being walked.
    std::vector<Layer*> shown;
    for (Layer* l = Layer_CurrentList(w)->head; l; l = l->next)
        if (l->state == kLayerShown)
            shown.push_back(l);
    for (Layer* l : shown) {
        // An inside-out box, with minimums at the top of the range and maximums at the bottom, so
        // that the first extent found replaces every side.
        Box b{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX};
        if (!Ext_OfLayer(w, l, &b, nullptr))
            continue;
        b = Geom_BoxGrown(b, 1);
        // Keeps the common part: a layer from 0 to 1000 and a window from 200 to 1500 in x leave
        // 200 to 1000.
        if (c.op == kOpWindow)
            b = Box{std::max(b.xmin, p->window.xmin), std::min(b.ymax, p->window.ymax), std::min(b.xmax, p->window.xmax),
                    std::max(b.ymin, p->window.ymin)};
        const int n = removeCovered(w, l, b, c.a[0], c.a[1], c.a[2], c.a[3], c.op == kOpWindow ? 6 : 5, w->interactive != 0,
                                    true);
        if (n < 0) {
            // The first failure or cancel stops the run. Its layer is undone, while layers
            // finished earlier keep their changes.
            failed = true;
            break;
        }
        total += n;
    }
    // A macro gets neither this message nor the question about pads, so it runs without waiting
    // for anyone.
    if (w->interactive) {
        char text[200];
        if (failed)
            std::snprintf(text, sizeof text, "%s", Msg_GetText(kMsgRun, 13));
        else
            std::snprintf(text, sizeof text, Msg_GetText(kMsgRun, c.a[3] ? 12 : 11), total);
        Ui_MessageBoxFlags(w, text, Msg_GetText(kMsgRun, 1), kMbOk | kMbIconInformation | kMbTaskModal);
    }
    return failed ? 0 : 1;
}

// The dialog CVD_DATA_REMOVAL_INIT.
constexpr int kTolerance = 5001;
constexpr int kUnit = 5002;
constexpr int kPadsUnder = 5003;
constexpr int kGraphicsUnder = 5004;
constexpr int kEntire = 5005;
constexpr int kWindowed = 5006;
constexpr int kMove = 5007;
constexpr int kDelete = 5008;
constexpr int kOk = 5009;
constexpr int kCancel = 5010;

using C = UiCtlKind;
const UiDlgItem kItems[] = {
    {5100, C::Text, "Tolerance:", 10, 10, 80, 18},
    {kTolerance, C::Edit, "", 94, 8, 90, 20, kUiDlgTabStop | kUiDlgBorder, 20},
    {kUnit, C::Text, "", 190, 10, 60, 18},
    {5101, C::Group, "Process Control", 8, 36, 300, 54},
    {kPadsUnder, C::Check, "Delete Pads Covered by Graphics", 16, 52, 280, 16, kUiDlgTabStop},
    {kGraphicsUnder, C::Check, "Delete Graphics Covered by Pads", 16, 70, 280, 16, kUiDlgTabStop},
    {5102, C::Group, "Redundant Data", 8, 96, 300, 54},
    {kMove, C::Radio, "Move to New Layer", 16, 112, 280, 16, kUiDlgTabStop | kUiDlgGroup},
    {kDelete, C::Radio, "Delete", 16, 130, 280, 16, kUiDlgTabStop},
    {5103, C::Group, "Search Control", 8, 156, 300, 54},
    {kEntire, C::Radio, "Process Entire Layer", 16, 172, 280, 16, kUiDlgTabStop | kUiDlgGroup},
    {kWindowed, C::Radio, "Window Area to Process", 16, 190, 280, 16, kUiDlgTabStop},
    {kOk, C::Button, "OK", 60, 220, 80, 26, kUiDlgTabStop},
    {kCancel, C::Button, "Cancel", 180, 220, 80, 26, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"CVD_DATA_REMOVAL_INIT", "Remove Covered Data", 316, 256, kOk, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

struct DialogRun {
    Workspace* w;
};

// Fills the controls from the stored settings and writes them back on OK only, so Cancel changes
// nothing. The dialog's result is the id of the chosen search mode or of Cancel.
UiResult dialogProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        Workspace* w = reinterpret_cast<DialogRun*>(lParam)->w;
        const CvdParams* p = Cvd_Params(w);
        Ui_SetDlgItemText(d, kTolerance, Units_FormatCurrentFixed(w, p->tolerance).text);
        Ui_SetDlgItemText(d, kUnit, Units_NameCurrent(w));
        Ui_CheckDlgButton(d, kPadsUnder, p->padsUnderGraphics);
        Ui_CheckDlgButton(d, kGraphicsUnder, p->graphicsUnderPads);
        Ui_CheckRadioButton(d, kMove, kDelete, p->moveToNewLayer ? kMove : kDelete);
        Ui_CheckRadioButton(d, kEntire, kWindowed, p->entireLayer ? kEntire : kWindowed);
        Ui_CenterWindow(d);
        return 1;
    }
    // Messages that arrive before the dialog is initialised have no user data yet and are left to
    // the default handling.
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    Workspace* w = reinterpret_cast<DialogRun*>(Ui_GetUserData(d))->w;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kOk || id == kIdOk) {
        char text[32] = "";
        Ui_GetDlgItemText(d, kTolerance, text, sizeof text);
        double probe = 0;
        // Checks only that the text begins with a number that is not negative. Returning without
        // ending the dialog leaves it open for a correction.
        if (std::sscanf(text, "%lf", &probe) != 1 || probe < 0) {
            Ui_MessageBoxFlags(w, Msg_GetText(kMsgDlg, 2), Msg_GetText(kMsgDlg, 1),
                               kMbOk | kMbIconExclamation | kMbTaskModal);
            return 1;
        }
        CvdParams* p = Cvd_Params(w);
        // The text is parsed again in the current unit; the probe value is just for the check
        // above.
        p->tolerance = Units_ParseValueCurrent(w, text);
        p->padsUnderGraphics = Ui_IsDlgButtonChecked(d, kPadsUnder) ? 1 : 0;
        p->graphicsUnderPads = Ui_IsDlgButtonChecked(d, kGraphicsUnder) ? 1 : 0;
        p->moveToNewLayer = Ui_IsDlgButtonChecked(d, kMove) ? 1 : 0;
        p->entireLayer = Ui_IsDlgButtonChecked(d, kWindowed) ? 0 : 1;
        Ui_EndDialog(d, p->entireLayer ? kEntire : kWindowed);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, kCancel);
    }
    return 1;
}

void runOp(Workspace* w, int32_t op)
{
    const CvdParams* p = Cvd_Params(w);
    // The order of the values is the one coveredOp reads: tolerance, pads, graphics, move.
    Cmd_RunOp(w, op, p->tolerance, p->padsUnderGraphics, p->graphicsUnderPads, p->moveToNewLayer, 0, nullptr);
}

// For a whole layer the start event does everything. For a window it leaves done at 0, and the
// events that follow supply the points until the window is complete.
void coveredCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    if (!w || !w->command)
        return;
    WsCommandState* c = w->command;
    CvdParams* p = Cvd_Params(w);
    switch (event) {
    case kCmdEventStart: {
        c->done = 0;
        c->step = 0;
        if (!w->interactive)
            break; // a macro: the recorded operation follows the window's points
        DialogRun run{w};
        UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
        const UiResult r = Ui_DialogBoxParam(&kTemplate, owner, dialogProc, reinterpret_cast<UiLParam>(&run));
        if (r == kEntire) {
            runOp(w, kOpLayer);
            c->done = 1;
        } else if (r != kWindowed) {
            // Cancel, or a dialog that could not be shown, ends the command; only the windowed
            // choice goes on to wait for points.
            c->done = 1;
        }
        break;
    }
    default: {
        Box window{};
        if (PolyWin_Event(c, x, y, event, &window)) {
            // Stored before the operation runs, as coveredOp clips to it. In a macro storing is
            // all that happens here, since the recorded operation comes next and would otherwise
            // run twice.
            p->window = window;
            if (w->interactive)
                runOp(w, kOpWindow);
        }
        break;
    }
    }
}

} // namespace

// Both operations share one handler, which tells them apart by the operation number in the call.
void Cvd_Register()
{
    Cmd_RegisterInteractive(kCmdCovered, coveredCommand);
    Cmd_RegisterOp(kOpWindow, coveredOp);
    Cmd_RegisterOp(kOpLayer, coveredOp);
}
