// Gerber to Mill: the draws, circles and arcs of chosen D-codes of a photoplot layer become mill
// paths and milled circles of an NC layer; operation 10771. The draws are copied onto the target
// layer, cleaned there, built into a working list of elements (one tool per aperture size, in a
// temporary table), joined end to end and reviewed one by one before they are kept.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_meter.h"
#include "dispatch/cmd_registry.h"
#include "edit/arcs/arcs.h"
#include "edit/edit_services.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/geom_arc.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/vertex.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_mill_check.h"
#include "ncdata/nc_points.h"
#include "ncdata/nc_regen.h"
#include "ncdata/nc_services.h"
#include "ncdata/nc_tool_table.h"
#include "nctools/internal/g2nc_common.h"
#include "nctools/internal/nct_dialog.h"
#include "nctools/internal/nct_register.h"
#include "nctools/nc_convert.h"
#include "nctools/nc_path_edit.h"
#include "platform/os/os_path.h"
#include "polygons/covered_data.h"
#include "walk/ext_design.h"
#include "walk/walk_obj.h"

namespace {

constexpr int32_t kOpGerberToMill = 10771;
constexpr int kFileTypeMill = 1003;
constexpr int kMsgProgress = 769;
// A draw without an aperture is milled with a 100 mil tool.
constexpr int32_t kBareToolSize = 1270000;
// The fixed tolerance of the arc conversion (5 mil), and that of the redundant-data removal (0.1 mil).
constexpr int32_t kArcTolerance = 63500;
// Lengths are whole numbers at 12700 to the mil: 100 mil is 1270000, 5 mil is 63500 and 0.1 mil is
// 1270.
constexpr int32_t kRedundantTolerance = 1270;

// One drawn object of a layer as the walker placed it: kind, aperture, geometry.
struct Draw {
    // The hit alone describes a circle or an arc; a line also needs its points, so the vertices
    // stay empty for the other two kinds.
    ObjHit hit;
    std::vector<GeomPoint> vertices; // lines
};

// The lines, circles and arcs of the layer whose D-code is selected (all of them without a
// selection), gathered before anything is made so that a walk never meets its own products.
std::vector<Draw> layerDraws(Workspace* w, Layer* layer, const std::vector<uint8_t>* on)
{
    std::vector<Draw> out;
    const DcodeTable* table = Dcode_TableOf(w);
    ObjWalk* walker = nullptr;
    // One Draw serves the whole walk and is copied into the result at each match, so what the last
    // object left in it has to be overwritten or cleared.
    Draw d {};
    for (int r = Walk_ObjFirst(w, layer, &walker, &d.hit); r == kWalkFound; r = Walk_ObjNext(w, walker, &d.hit)) {
        const int kind = d.hit.kind & kItemKindMask;
        if (kind != kItemLine && kind != kItemCircle && kind != kItemArc)
            continue;
        if (on && !G2Nc_Selected(table, *on, d.hit.aperture))
            continue;
        // Without this a line would begin with the points of the line before it, and a circle or
        // arc would carry them too.
        d.vertices.clear();
        if (kind == kItemLine) {
            WalkVertex v {};
            // Each walk has its own success value: 0 here for a vertex, kWalkFound above for an
            // object.
            for (int s = Walk_ObjVertexFirst(walker, &v); s == 0; s = Walk_ObjVertexNext(walker, &v))
                d.vertices.push_back(GeomPoint {v.x, v.y});
        }
        out.push_back(d);
    }
    return out;
}

// Aperture, fill and width come over unchanged. That matters later: buildElements picks the copies
// out by the same D-code selection and sizes their tools from the same apertures.
void copyDraws(Workspace* w, Layer* to, const std::vector<Draw>& draws)
{
    DesignData* d = Dsn_Of(w);
    if (!d)
        return;
    for (const Draw& draw : draws) {
        const ObjHit& h = draw.hit;
        const DrawAttr attr {to, h.aperture, h.fill, h.width};
        switch (h.kind & kItemKindMask) {
        case kItemLine: {
            SList* v = Node_NewList();
            for (const GeomPoint& p : draw.vertices)
                Vtx_Append(v, p.x, p.y, 0);
            Item_CreateLine(w, d->items, v, &attr, nullptr, 1);
            break;
        }
        case kItemCircle:
            Item_CreateCircle(w, d->items, h.cx, h.cy, h.radius, &attr, nullptr, 1);
            break;
        case kItemArc:
            Item_CreateArc(w, d->items, h.cx, h.cy, h.radius, h.sx, h.sy, h.ex, h.ey, &attr, nullptr, 1);
            break;
        default:
            break;
        }
    }
}

// The redundant-data removal of the layer's extents: draws and pads that others cover within
// the tolerance go, overlapping strokes are cut back to what they add. False on failure or when
// the meter was cancelled.
bool removeRedundantData(Workspace* w, Layer* layer)
{
    // The fields run xmin, ymax, xmax, ymin. The box starts inverted, so that any real coordinate
    // compared with it would replace the bound.
    Box box{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX};
    if (!Ext_OfLayer(w, layer, &box, nullptr))
        return true; // nothing drawn
    // One unit is added on every side so that data lying exactly on the extents falls inside:
    // extents of 0 to 100 both ways become -1, 101, 101, -1.
    box = Box{box.xmin - 1, box.ymax + 1, box.xmax + 1, box.ymin - 1};
    return Cvd_RemoveCoveredOnLayer(w, layer, box, kRedundantTolerance, 0, 0, 0) >= 0;
}

// ---- Working list ------------------------------------------------------------------------

NcPoint* lastPoint(const SList* list) { return list ? static_cast<NcPoint*>(list->tail) : nullptr; }
NcPoint* firstPoint(const SList* list) { return list ? static_cast<NcPoint*>(list->head) : nullptr; }

// The list is linked forwards, so the predecessor is found by walking from the head. The result is
// null when p is the head; a p that is not in the list gives the last point, so callers must pass
// a member.
NcPoint* pointBefore(const SList* list, const NcPoint* p)
{
    NcPoint* prev = nullptr;
    for (NcPoint* q = firstPoint(list); q && q != p; q = q->next)
        prev = q;
    return prev;
}

// Takes e out without freeing it; the caller then owns it. Its next pointer is cleared, so a loop
// over the list has to read next before calling this, as keepCircles does.
void unlinkElement(SList* list, NcElement* e)
{
    NcElement* prev = nullptr;
    for (NcElement* q = Nc_FirstElement(list); q && q != e; q = q->next)
        prev = q;
    Nc_UnlinkElementAfter(list, prev, e);
    e->next = nullptr;
}

// Both the element and any pointer to its points are dead after this call. A loop standing on e
// must stop or start again.
void dropElement(SList* list, NcElement* e)
{
    unlinkElement(list, e);
    Nc_FreeElement(e);
}

// Frees whatever the keep steps did not take out, such as the paths left over when joining was
// cancelled, and then the list itself.
void freeWorking(SList* list)
{
    for (NcElement* e = Nc_FirstElement(list); e;) {
        NcElement* next = e->next;
        Nc_FreeElement(e);
        e = next;
    }
    Node_FreeListHeader(list);
}

// A tool number the table does not know counts as size 0, which makes the tolerances derived from
// it 0 as well. The table must be the one the element's number was taken from.
int32_t toolSizeIn(const NcToolTable* table, const NcElement* e)
{
    const NcTool* t = NcTool_FindTool(table, e->tool);
    return t ? t->size : 0;
}

// The middle of the arc that starts at `arc` and ends at `end`: the start turned about the centre
// by half the arc's angle.
GeomPoint arcMiddle(const NcPoint* arc, GeomPoint end)
{
    const GeomPoint s {arc->x, arc->y}, c {arc->cx, arc->cy};
    double ccw = Geom_AngleAtVertexV(s, c, end);
    // Start and end in the same direction from the centre mean a full circle, not an arc of no
    // length.
    if (ccw <= 0.0)
        ccw = 360.0;
    // With 90 degrees counter-clockwise from start to end, the middle lies at +45 for a
    // counter-clockwise arc; a clockwise one covers the other 270 degrees, so its middle lies at
    // -135.
    const double turn = arc->clockwise ? -(360.0 - ccw) / 2 : ccw / 2;
    // For a clockwise full circle the formula gives a turn of 0, which would put the middle on the
    // start. Half a circle back is the true middle.
    if (arc->clockwise && ccw >= 360.0)
        return Geom_RotatePointAbout(c.x, c.y, s.x, s.y, -180.0);
    return Geom_RotatePointAbout(c.x, c.y, s.x, s.y, turn);
}

// The arc at `arc` (ending at `end`) refitted through its start, its middle and `to` (or, for
// `fromEnd`, through `to`, its middle and its end).
void refit(NcPoint* arc, GeomPoint end, GeomPoint to, bool moveStart)
{
    const GeomPoint s {arc->x, arc->y};
    // The middle is taken from the arc as it still stands, so the ends and the centre must not
    // have been moved yet. Holding it fixed keeps the refitted arc on its old side and close to
    // its old bulge.
    const GeomPoint mid = arcMiddle(arc, end);
    GeomPoint c {};
    int32_t r = 0;
    // Only the centre is written here; moving the end point is left to the caller. When no circle
    // can be put through the three points, the centre stays as it was.
    if (moveStart ? Geom_CircleThrough3Points(to, mid, end, &c, &r) : Geom_CircleThrough3Points(s, mid, to, &c, &r)) {
        arc->cx = c.x;
        arc->cy = c.y;
    }
}

} // namespace

// Brings the end a of one path and the start b of another to one position. With arcs on both
// sides, both are refitted to the midpoint; with an arc on one side, the other point moves onto
// it, so the arc keeps its shape; with straight lines, both go to the midpoint. The two lists may
// be the same one, which is how keepPaths closes a path.
void G2Nc_MeetJoinPoints(SList* t, NcPoint* a, SList* s, NcPoint* b)
{
    if (!a || !b || (a->x == b->x && a->y == b->y))
        return;
    // An arc's data sits on its starting point, so the arc that ends at a is found on the point
    // before a.
    NcPoint* beforeA = pointBefore(t, a);
    const bool arcIntoA = beforeA && Nc_IsArcPoint(beforeA);
    // The last point of a list has no segment after it, so b needs a successor before it can start
    // an arc.
    const bool arcFromB = Nc_IsArcPoint(b) && b->next;
    if (arcIntoA && arcFromB) {
        // The sum is formed in 64 bits because two large 32-bit coordinates could overflow;
        // halving drops the fraction, so 100 and 103 meet at 101.
        const GeomPoint m {static_cast<int32_t>((int64_t {a->x} + b->x) / 2), static_cast<int32_t>((int64_t {a->y} + b->y) / 2)};
        // Both refits read the old positions of a and b, so they come before the points are moved.
        refit(beforeA, GeomPoint {a->x, a->y}, m, false);
        refit(b, GeomPoint {b->next->x, b->next->y}, m, true);
        a->x = b->x = m.x;
        a->y = b->y = m.y;
    } else if (arcIntoA) {
        b->x = a->x, b->y = a->y;
    } else if (arcFromB) {
        a->x = b->x, a->y = b->y;
    } else {
        const GeomPoint m {static_cast<int32_t>((int64_t {a->x} + b->x) / 2), static_cast<int32_t>((int64_t {a->y} + b->y) / 2)};
        a->x = b->x = m.x;
        a->y = b->y = m.y;
    }
    (void)s;
}

// Moves all points of s to the end of t and leaves s empty, its header still with its owner. An
// empty s changes nothing; an empty t simply takes the points over.
void G2Nc_AppendPointList(SList* t, SList* s)
{
    NcPoint* a = lastPoint(t);
    NcPoint* b = firstPoint(s);
    if (!b)
        return;
    if (a) {
        // The two end points are made to coincide and then a is removed, so the joint is not
        // doubled: 3 points and 4 points give 6. It is b that survives, because b may hold the
        // data of the arc that follows.
        G2Nc_MeetJoinPoints(t, a, s, b);
        NcPoint* before = pointBefore(t, a);
        Nc_UnlinkPointRaw(t, a, before, nullptr);
        Nc_FreePoint(a);
    }
    // The points are relinked, not copied, one at a time from the head of s, so their order is
    // kept.
    while (NcPoint* p = firstPoint(s)) {
        Nc_UnlinkPointRaw(s, p, nullptr, p->next);
        p->next = nullptr;
        Nc_LinkPointRaw(t, p, lastPoint(t), nullptr);
        Nc_FixArcAfter(t, p);
    }
}

namespace {

// A joined path has one set of values, so paths that differ in tool, feed rate, compensation,
// pilot hole or panel stay apart; joining them would lose the settings of one.
bool sameMachining(const NcElement* p, const NcElement* q)
{
    return p->tool == q->tool && p->values.feedRate == q->values.feedRate && p->values.compSide == q->values.compSide &&
           p->values.compIndex == q->values.compIndex && p->panel == q->panel && p->values.pilot == q->values.pilot &&
           p->values.pilotTool == q->values.pilotTool;
}

// The limit is inclusive, so a tolerance of 0 accepts points at distance 0. An empty path has no
// end point and matches nothing.
bool within(const NcPoint* a, const NcPoint* b, int32_t t)
{
    return a && b && Geom_Distance(a->x, a->y, b->x, b->y) <= t;
}

// P and Q joined when their ends meet within t; Q or P is freed. True when a join was made.
bool tryJoin(Workspace* w, Layer* layer, const NcToolTable* table, SList* list, NcElement* p, NcElement* q, int32_t t)
{
    if (p == q || q->type != kNcMillPath || !sameMachining(p, q))
        return false;
    // There are four ways for two ends to meet. Start to end needs no turning; start to start and
    // end to end need one path reversed first, and those two are cleaned after the join.
    const NcPoint *fp = firstPoint(p->points), *lp = lastPoint(p->points);
    const NcPoint *fq = firstPoint(q->points), *lq = lastPoint(q->points);
    // Read before any join, while p is certain to exist; q has the same tool and compensation, so
    // the radius suits the joined path whichever element survives.
    const int32_t r = NcEd_GetElementCompRadius(table, p);
    if (within(fp, fq, t)) {
        NcTools_ReversePointList(w, p->points);
        G2Nc_AppendPointList(p->points, q->points);
        NcEd_CleanPath(w, layer, p->points, r);
        dropElement(list, q);
    } else if (within(fp, lq, t)) {
        // Here q is the survivor: p continues where q ends, so p is the element that goes.
        G2Nc_AppendPointList(q->points, p->points);
        dropElement(list, p);
    } else if (within(fq, lp, t)) {
        G2Nc_AppendPointList(p->points, q->points);
        dropElement(list, q);
    } else if (within(lp, lq, t)) {
        NcTools_ReversePointList(w, q->points);
        G2Nc_AppendPointList(p->points, q->points);
        NcEd_CleanPath(w, layer, p->points, r);
        dropElement(list, q);
    } else {
        return false;
    }
    return true;
}

// One sweep of the list: true as soon as a join was made.
bool sweep(Workspace* w, Layer* layer, const NcToolTable* table, SList* list, int pass)
{
    for (NcElement* p = Nc_FirstElement(list); p; p = p->next) {
        if (p->type != kNcMillPath)
            continue;
        // The second pass bridges gaps up to a quarter of the tool size: 317500 (25 mil) for a 100
        // mil tool.
        const int32_t t = pass == 0 ? 0 : toolSizeIn(table, p) / 4;
        for (NcElement* q = Nc_FirstElement(list); q; q = q->next)
            if (tryJoin(w, layer, table, list, p, q, t))
                return true;
    }
    return false;
}

} // namespace

// Returns 1 when the user cancelled, otherwise 0. Joins made before a cancel stay in the list. The
// tool numbers of the elements are looked up in sizes, which need not be the layer's own table.
int G2Nc_JoinMillPathsIn(Workspace* w, Layer* layer, const NcToolTable* sizes, SList* list, int cancellable)
{
    const std::string text = nct::text(kMsgProgress, 2);
    if (cancellable)
        Meter_Update(text.c_str(), 0);
    int cancelled = 0;
    // Exact joins are exhausted first, so that an end with an exact partner is not taken by one
    // that is merely near.
    for (int pass = 0; pass < 2 && !cancelled; ++pass) {
        while (sweep(w, layer, sizes, list, pass)) {
            // A false return from the meter is the cancel; without a meter the loop runs until
            // nothing more joins.
            if (cancellable && !Meter_Update(nullptr, 50)) {
                cancelled = 1;
                break;
            }
        }
    }
    if (cancellable)
        Meter_Update(nullptr, -1);
    return cancelled;
}

int G2Nc_JoinMillPaths(Workspace* w, Layer* layer, SList* list, int cancellable)
{
    return G2Nc_JoinMillPathsIn(w, layer, layer ? layer->ncTable : nullptr, list, cancellable);
}

bool G2Nc_PrepareTargetData(Workspace* w, Layer* layer, int removeRedundant, int convertArcs)
{
    if (!w || !layer)
        return false;
    if (!removeRedundant && !convertArcs)
        return true;
    // Arcs are converted before redundant data is removed, so the removal works on the final
    // shapes. Just the removal can make this function return false; the outcome of the arc
    // conversion is not looked at.
    if (convertArcs) {
        if (G2Nc_GetUseDataTolerance(w))
            Arcs_ConvertLayer(w, layer, 2, 0, 0);
        else
            Arcs_ConvertLayer(w, layer, 2, 1, kArcTolerance);
    }
    if (!removeRedundant)
        return true;
    return removeRedundantData(w, layer);
}

namespace {

// The working list of the target layer's selected draws: one element each, tools by aperture
// size in the temporary table. Null when nothing was built.
SList* buildElements(Workspace* w, Layer* layer, NcToolTable* temp, const std::vector<uint8_t>& on)
{
    SList* list = Node_NewList();
    const DcodeTable* dcodes = Dcode_TableOf(w);
    const NcState* state = Nc_State(w);
    const int panel = state && state->enteredFromPanel ? 1 : 0;
    // The selection is applied to the target layer itself, so what the cleaning step left there is
    // what gets built, not the draws of the source.
    for (const Draw& d : layerDraws(w, layer, &on)) {
        const Aperture* ap = Dcode_GetAperture(dcodes, d.hit.aperture);
        // Tools are found by size, so apertures of equal minimum size share one. A draw whose
        // aperture is not found gets the bare size.
        const int32_t tool = NcTool_GetToolNumberBySize(temp, ap ? Ap_GetMinSize2(ap) : kBareToolSize, kNcTypeMill);
        const ObjHit& h = d.hit;
        NcElement* e = nullptr;
        switch (h.kind & kItemKindMask) {
        case kItemLine:
            e = Nc_NewElement(kNcMillPath, tool, panel);
            for (const GeomPoint& p : d.vertices)
                Nc_AddPoint(e, kNcPoint, p.x, p.y);
            break;
        case kItemCircle:
            e = Nc_NewElement(kNcMillCircle, tool, panel);
            // A milled circle keeps its centre in body[0] and body[1] and its radius in body[2];
            // keepCircles rounds exactly these three.
            e->values.body[0] = h.cx;
            e->values.body[1] = h.cy;
            e->values.body[2] = h.radius;
            break;
        case kItemArc:
            e = Nc_NewElement(kNcMillPath, tool, panel);
            // An arc becomes a path of two points: the start, which carries the centre and a
            // clockwise flag of 0, and a plain end point.
            Nc_AddArcPoint(e, h.sx, h.sy, h.cx, h.cy, 0);
            Nc_AddPoint(e, kNcPoint, h.ex, h.ey);
            break;
        default:
            break;
        }
        if (e)
            Nc_InsertElementSorted(w, list, e);
    }
    // An empty list is freed here, so the caller can test the pointer alone and has nothing to
    // release on null.
    if (list->count == 0) {
        Node_FreeListHeader(list);
        return nullptr;
    }
    return list;
}

// Gaps are filled first: with 1, 2 and 4 in use the result is 3. A result of 0 means that the
// table is full.
int32_t lowestUnusedNumber(const NcToolTable* table)
{
    for (int32_t n = 1; n <= kNcMaxToolNumber; ++n)
        if (!NcTool_FindTool(table, n))
            return n;
    return 0;
}

// Gives the requested table one mill tool for each size in the temporary one, under free numbers:
// if drills hold 1 and 2, two mill sizes become 3 and 4. It stops quietly when no number is left.
void seedTools(NcToolTable* requested, const NcToolTable* temp)
{
    for (const NcTool* t = temp->first; t; t = t->next) {
        const int32_t number = lowestUnusedNumber(requested);
        // The id is worked out before the new tool is added, so that the new entry cannot
        // influence the maximum.
        const int32_t id = NcTool_MaxToolId(requested) + 1;
        NcTool* tool = number ? NcTool_GetOrAddToolByNumber(requested, number) : nullptr;
        if (!tool)
            return;
        tool->size = t->size;
        tool->type = kNcTypeMill;
        tool->id = id;
    }
}

// Milled circles: each taken out, given the table's first tool, rounded, reviewed and kept or
// freed. The number kept.
int keepCircles(Workspace* w, Layer* source, Layer* target, SList* work)
{
    int kept = 0;
    NcToolTable* table = target->ncTable;
    for (NcElement* e = Nc_FirstElement(work); e;) {
        // Read now, because unlinkElement clears the link and the element may be freed below.
        NcElement* next = e->next;
        if (e->type != kNcMillCircle) {
            e = next;
            continue;
        }
        unlinkElement(work, e);
        // From here on the number refers to the target's table, no longer to the temporary one the
        // element was built with.
        e->tool = table && table->first ? table->first->number : 0;
        for (int i = 0; i < 3; ++i)
            e->values.body[i] = NcEd_RoundToOutput(w, e->values.body[i]);
        // Without a user at the screen every circle is kept as it stands. In a review the dialog
        // may change tool, radius and settings, so insertion into the layer comes after it.
        if (!w->interactive || G2Nc_ReviewCircle(w, source, target, e)) {
            if (!target->ncElements)
                target->ncElements = Node_NewList();
            Nc_InsertElementSorted(w, target->ncElements, e);
            Nc_RegenerateLayerElement(w, target, e);
            App_SetModified(w);
            ++kept;
        } else {
            Nc_FreeElement(e);
        }
        e = next;
    }
    return kept;
}

int keepPaths(Workspace* w, Layer* source, Layer* target, const NcToolTable* sizes, SList* work)
{
    for (NcElement* e = Nc_FirstElement(work); e; e = e->next) {
        // The closing gap is measured with the temporary table's sizes, so this loop has to finish
        // before the tools are renumbered below.
        const int32_t quarter = toolSizeIn(sizes, e) / 4;
        NcPoint* first = firstPoint(e->points);
        NcPoint* last = lastPoint(e->points);
        // A path whose ends lie within a quarter tool of each other is closed. A single-point path
        // has one point as both ends and is passed over.
        if (first && last && first != last && within(first, last, quarter))
            G2Nc_MeetJoinPoints(e->points, last, e->points, first);
    }
    NcEd_RoundElementNominals(w, work);
    const NcTool* mill = NcTool_FirstMillTool(target->ncTable);
    int kept = 0;
    // Each round takes the head out of the list, so the list is empty at the end and each element
    // is either in the layer or freed.
    while (NcElement* e = Nc_FirstElement(work)) {
        unlinkElement(work, e);
        e->tool = mill ? mill->number : 0;
        if (w->interactive && !G2Nc_ReviewMillPath(w, source, target, e)) {
            Nc_FreeElement(e);
            continue;
        }
        Nc_NormalizeMillPath(w, e);
        // Trimming needs a compensated side and a path that does not cross itself. The setting is
        // read inside the loop because the review of this very path may have changed it.
        if (G2Nc_GetFixErrors(w) && e->values.compSide != 0 && Nc_CountSelfCrossings(e->points) == 0)
            NcEd_TrimMillPathForTool(w, target, e);
        if (!target->ncElements)
            target->ncElements = Node_NewList();
        Nc_InsertElementSorted(w, target->ncElements, e);
        // The radius now comes from the target's table, the one the path's final tool number
        // belongs to.
        NcEd_CleanPath(w, target, e->points, NcEd_GetElementCompRadius(target->ncTable, e));
        Nc_RegenerateLayerElement(w, target, e);
        App_SetModified(w);
        ++kept;
    }
    return kept;
}

// The NC tool bar's tool list follows the tables the conversion made or changed.
void refreshTools(Workspace* w)
{
    const NcState* state = Nc_State(w);
    Nc_Services().refillToolList(w, state ? state->currentTool : 0);
}

struct SavedView {
    WsXY centre[kWsEditors];
    WsXY size[kWsEditors];
};

// The review dialogs zoom and pan, so the view of every editor is kept for the end of the
// conversion. Without a view the copy stays zero, and restoreView skips it under the same test.
SavedView saveView(const Workspace* w)
{
    SavedView v {};
    if (w->view) {
        std::memcpy(v.centre, w->view->centre, sizeof v.centre);
        std::memcpy(v.size, w->view->worldSize, sizeof v.size);
    }
    return v;
}

void restoreView(Workspace* w, const SavedView& v)
{
    if (w->view) {
        std::memcpy(w->view->centre, v.centre, sizeof v.centre);
        std::memcpy(w->view->worldSize, v.size, sizeof v.size);
    }
}

// The five numbers are source layer, target layer, tool table, redundant-data removal and arc
// conversion, with the D-codes as text. The result of the conversion is not passed on; 1 is
// returned either way.
uint8_t gerberToMillOp(Workspace* w, const CmdOpCall& call)
{
    G2Nc_GerberToMill(w, call.a[0], call.a[1], call.a[2], call.a[3], call.a[4], call.text);
    return 1;
}

} // namespace

// Returns 0 when the source layer does not exist; every later exit returns what closing the undo
// tag gives. A missing target layer is made, a missing table is replaced by the temporary one.
int G2Nc_GerberToMill(Workspace* w, int32_t source, int32_t target, int32_t tableNumber, int removeRedundant,
                      int convertArcs, const char* dcodes)
{
    LayerList* list = w ? Layer_CurrentList(w) : nullptr;
    Layer* from = list ? Layer_Find(list, source) : nullptr;
    if (!from)
        return 0;
    Undo_StopAndClearShared(w);
    const SavedView view = saveView(w);
    const std::string working = nct::text(kMsgProgress, 1);
    Edit_Services().showPrompt(w, working.c_str());
    Layer* to = Layer_Find(list, target);
    const bool made = !to;
    // The prompt and view are already in use at this point, so the failure exit has to put them
    // back and close the undo tag like the normal end.
    if (made && !(to = G2Nc_NewNcLayer(w, list, kFileTypeMill, "rou"))) {
        refreshTools(w);
        restoreView(w, view);
        Edit_Services().showPrompt(w, "");
        return Undo_PopTag(w);
    }
    const std::vector<uint8_t> on = G2Nc_ParseDcodes(dcodes);
    copyDraws(w, to, layerDraws(w, from, &on));
    int accepted = 0;
    if (G2Nc_PrepareTargetData(w, to, removeRedundant, convertArcs)) {
        SList* tables = NcTool_GetTableList(w);
        NcToolTable* temp = tables ? NcTool_AddTable(w, tables, kNcTypeMill) : nullptr;
        if (temp) {
            NcToolTable* requested = NcTool_FindTable(tables, tableNumber);
            // With no table under the requested number, the temporary table becomes the layer's
            // table and stays if anything is accepted.
            if (!requested)
                requested = temp;
            Layer_SetNcToolTable(w, to, temp);
            if (SList* work = buildElements(w, to, temp, on)) {
                G2Nc_ResetReviewSettings(w);
                // A requested table that already has a mill tool is left alone; its own tools are
                // then used for the elements.
                if (requested != temp && !G2Nc_HasMillTool(requested))
                    seedTools(requested, temp);
                // Set before the reviews, because the dialogs and the keep steps read their tools
                // from the layer's table.
                Layer_SetNcToolTable(w, to, requested);
                accepted += keepCircles(w, from, to, work);
                // The paths still carry numbers of the temporary table, so that table is passed
                // for the joining tolerances. A cancel skips the paths, but circles already
                // accepted stay.
                if (!G2Nc_JoinMillPathsIn(w, to, temp, work, w->interactive))
                    accepted += keepPaths(w, from, to, temp, work);
                freeWorking(work);
            }
            if (requested != temp || !accepted) {
                // The layer can still point at the temporary table, for instance when no element
                // was built; it is detached first so that it does not keep a deleted table.
                if (to->ncTable == temp)
                    Layer_SetNcToolTable(w, to, nullptr);
                NcTool_DeleteTable(w, tables, &temp);
            }
        }
    }
    // The copied draws were working material for the elements and are removed whether or not
    // anything was accepted.
    Item_DeleteLayerItems(w, to->itemRefs);
    // A layer that existed before the call is kept even when nothing was accepted.
    if (!accepted && made)
        Layer_Delete(w, list, to);
    refreshTools(w);
    restoreView(w, view);
    Edit_Services().showPrompt(w, "");
    return Undo_PopTag(w);
}

void G2Nc_RegisterMillOps() { Cmd_RegisterOp(kOpGerberToMill, gerberToMillOp); }
