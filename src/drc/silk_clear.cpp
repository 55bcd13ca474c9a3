// Clear Silkscreen: a copy of the silkscreen on the work layer "silk.gbr" whose strokes are cut
// back to keep the clearance from the openings of a mask layer. Pads near a stroke are found in
// a list sorted by x; the exact cut is made by the polygon engine on the pad's shape grown by
// the clearance and the stroke's half size.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "dispatch/cmd_registry.h"
#include "drc/drc_check.h"
#include "drc/silk_check.h"
#include "layers/lyr_scale.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/net_node.h"
#include "model/layer.h"
#include "model/vertex.h"
#include "picking/filt_filter.h"
#include "platform/kyvexpe/poly_wrap.h"
#include "walk/walk_pad.h"

namespace {

// Puts a flattened copy of the silkscreen on a work layer and shortens, splits or drops the
// strokes that come too near to mask openings. Silk_ClearSilkOp gathers the accepted openings in a
// ClearRun and gives the copied lines one by one to clipLine. clipSegment then picks the openings
// near a segment with a quick test, and cutPieces cuts it by one grown shape after another. Uncut
// stretches become new lines at once, while cut pieces are gathered and turned into lines at the
// end. The opening list must be sorted and the largest size set before the first line is cut.
constexpr int32_t kWorkLayerType = 4;

struct PadEntry {
    int32_t x, y, aperture;
};

struct Piece {
    GeomPoint a, b;
};

struct ClearRun {
    Workspace* w;
    std::vector<PadEntry> pads; // by x, then y
    int32_t largest;            // the largest aperture size of the D-code table
    int32_t clearance;
    int32_t stub;
};

const Aperture* apertureOf(Workspace* w, int32_t index) { return Dcode_GetAperture(Dcode_TableOf(w), index); }

// Round, thermal, custom, donut, butterfly and ellipse outlines are tested as circles.
bool roundish(const Aperture* a)
{
    const int s = a ? a->GetBaseShape() : 0;
    return s == 1 || s == 5 || s == 6 || s == 7 || s == 11 || s == 13;
}

double dist(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }

// The segment enters the box (outcode clipping on doubles).
bool segmentMeetsBox(GeomPoint p, GeomPoint q, double x0, double y0, double x1, double y1)
{
    // The stretch from t0 to t1, with 0 at p and 1 at q, is what the sides have left so far; once
    // it is empty, the box is missed. From (0,0) to (10,0) against x 4 to 6 and y -1 to 1, it
    // shrinks to 0.4 to 0.6, so the box is met. Touching counts.
    double t0 = 0, t1 = 1;
    const double dx = double(q.x) - p.x, dy = double(q.y) - p.y;
    const double pv[4] = {-dx, dx, -dy, dy};
    const double qv[4] = {p.x - x0, x1 - p.x, p.y - y0, y1 - p.y};
    for (int i = 0; i < 4; ++i) {
        if (pv[i] == 0) {
            if (qv[i] < 0)
                return false;
            continue;
        }
        const double t = qv[i] / pv[i];
        if (pv[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

bool isHit(const ClearRun& r, GeomPoint p1, GeomPoint p2, int32_t b, int32_t h, const PadEntry& pad)
{
    if ((pad.x == p1.x && pad.y == p1.y) || (pad.x == p2.x && pad.y == p2.y))
        return true;
    const Aperture* a = apertureOf(r.w, pad.aperture);
    const Box e = ApBase_GetExtents(a);
    const double v = double(e.xmax) - e.xmin, wv = double(e.ymax) - e.ymin;
    if (roundish(a)) {
        // Half the stroke width, half the opening width and the clearance: 10, 60 and 5 give 40.
        // Both widths are x extents.
        const double rr = (b + v) / 2 + r.clearance;
        if (dist(p1.x, p1.y, pad.x, pad.y) <= rr || dist(p2.x, p2.y, pad.x, pad.y) <= rr)
            return true;
        const double dx = double(p2.x) - p1.x, dy = double(p2.y) - p1.y, len2 = dx * dx + dy * dy;
        // A segment without length had its point tested above, and it would make the division by
        // len2 fail.
        if (len2 <= 0)
            return false;
        const double t = ((pad.x - double(p1.x)) * dx + (pad.y - double(p1.y)) * dy) / len2;
        // With t outside 0 to 1 the nearest point is an end, and both ends were tested above.
        return t >= 0 && t <= 1 && dist(p1.x + t * dx, p1.y + t * dy, pad.x, pad.y) <= rr;
    }
    // This box has square corners while the cutting shape has round ones, so a hit near a corner
    // may cut nothing; cutPieces then keeps the piece as it is.
    const double hx = (b + v) / 2 + r.clearance, hy = (h + wv) / 2 + r.clearance;
    return segmentMeetsBox(p1, p2, pad.x - hx, pad.y - hy, pad.x + hx, pad.y + hy);
}

double length(const Piece& p) { return dist(p.a.x, p.a.y, p.b.x, p.b.y); }

// Cuts every piece by the grown shape; pieces no longer than the stub go.
void cutPieces(const ClearRun& r, std::vector<Piece>* pieces, PEGeom shape)
{
    std::vector<Piece> out;
    for (const Piece& p : *pieces) {
        const bool startIn = Poly_PtInPolys(shape, p.a.x, p.a.y) != 0;
        const bool endIn = Poly_PtInPolys(shape, p.b.x, p.b.y) != 0;
        if (startIn && endIn)
            continue;
        PEGeom line = KyvexPE_NewPELine();
        PEGeom cross = nullptr;
        if (line && Poly_AddVtx(line, p.a.x, p.a.y) == kPolyOk && Poly_AddVtx(line, p.b.x, p.b.y) == kPolyOk)
            cross = Poly_GetIntersectPt(line, shape);
        Poly_DeleteGeom(line);
        if (!cross) {
            out.push_back(p); // no crossing, or a geometry that cannot be made: the piece stays
            continue;
        }
        const double len = length(p);
        // q1 becomes the crossing nearest to a and q2 the one nearest to b. With more than two
        // crossings, everything between the outer ones is removed.
        double d1 = len, d2 = len;
        GeomPoint q1 = p.a, q2 = p.b;
        for (PEVertex v = Poly_FirstVtx(cross); v; v = Poly_NextVtx(v)) {
            const cs_POINTREC c = Poly_VertexPoint(v);
            if (dist(c.x, c.y, p.a.x, p.a.y) < d1)
                d1 = dist(c.x, c.y, p.a.x, p.a.y), q1 = GeomPoint{int32_t(c.x), int32_t(c.y)};
            if (dist(c.x, c.y, p.b.x, p.b.y) < d2)
                d2 = dist(c.x, c.y, p.b.x, p.b.y), q2 = GeomPoint{int32_t(c.x), int32_t(c.y)};
        }
        Poly_DeleteGeom(cross);
        std::vector<Piece> made;
        if (q1.x == p.a.x && q1.y == p.a.y && q2.x == p.b.x && q2.y == p.b.y)
            continue;
        // What lies outside the shape remains. From (0,0) to (100,0) with crossings at x 40 and
        // 60, the pieces are 0 to 40 and 60 to 100; with one end inside, just the stretch at the
        // other end is left.
        if (startIn)
            made.push_back(Piece{q2, p.b});
        else if (endIn)
            made.push_back(Piece{p.a, q1});
        else
            made = {Piece{p.a, q1}, Piece{q2, p.b}};
        // A piece must be longer than the stub: with a stub of 40, a length of 40 goes. Pieces
        // that no shape crossed do not come here, so a short stroke clear of the openings stays.
        for (const Piece& m : made)
            if (length(m) > r.stub)
                out.push_back(m);
    }
    *pieces = out;
}

// The segment's pieces after every pad near it cut it: 1 and the pieces, 0 when no pad is near
// (the segment stays whole).
int clipSegment(const ClearRun& r, GeomPoint p1, GeomPoint p2, int32_t strokeAperture, std::vector<Piece>* pieces)
{
    if (p1.x > p2.x)
        std::swap(p1, p2);
    const Box se = ApBase_GetExtents(apertureOf(r.w, strokeAperture));
    const int32_t b = se.xmax - se.xmin, h = se.ymax - se.ymin;
    const int64_t ylo = int64_t{std::min(p1.y, p2.y)} - r.largest, yhi = int64_t{std::max(p1.y, p2.y)} + r.largest;
    const int64_t xlo = int64_t{p1.x} - r.largest, xhi = int64_t{p2.x} + r.largest;
    std::vector<const PadEntry*> hits;
    // Relies on the list being sorted by x: it jumps to the first opening at xlo or beyond and
    // stops after xhi. A segment from x 1000 to 3000 with a largest size of 200 looks at 800 to
    // 3200.
    auto from = std::lower_bound(r.pads.begin(), r.pads.end(), xlo,
                                 [](const PadEntry& e, int64_t x) { return e.x < x; });
    for (auto it = from; it != r.pads.end() && it->x <= xhi; ++it)
        if (it->y >= ylo && it->y <= yhi && isHit(r, p1, p2, b, h, *it))
            hits.push_back(&*it);
    // With 0, clipLine keeps the segment joined to its uncut neighbours in one line.
    if (hits.empty())
        return 0;
    pieces->assign(1, Piece{p1, p2});
    // Growing the opening by the stroke's half size allows the stroke to be cut as a bare centre
    // line: a 10 by 6 stroke with a clearance of 5 grows it by 10.
    const int32_t grow = int32_t(std::min<int64_t>(kGeomLimit, int64_t{r.clearance} + std::max(b / 2, h / 2)));
    for (const PadEntry* pad : hits) {
        // The three geometries live for one opening and are freed below. If one cannot be made,
        // this opening cuts nothing and the next goes on with the pieces left so far.
        PEGeom own = Ap_CopyGeometry(apertureOf(r.w, pad->aperture));
        PEGeom moved = own ? Poly_CopyMoved(own, pad->x, pad->y) : nullptr;
        PEGeom grown = moved ? Poly_OverUnder(moved, grow, kPECornerRound, 1) : nullptr;
        if (grown)
            cutPieces(r, pieces, grown);
        Poly_DeleteGeom(grown);
        Poly_DeleteGeom(moved);
        Poly_DeleteGeom(own);
    }
    // Also returned when no piece is left, and the segment then disappears.
    return 1;
}

// The first layer that holds nothing and still has its automatic name, else a new one.
Layer* workLayer(Workspace* w)
{
    // The work layer is renamed "silk.gbr" after this, so the layer of an earlier run is not
    // picked again, even if it is empty.
    for (Layer* l = w->layers->head; l; l = l->next)
        if (Layer_IsUnused(w, l) && std::strncmp(l->name, "Layer_", 6) == 0)
            return l;
    return Layer_AppendNew(w->layers);
}

Item* newLine(Workspace* w, const std::vector<GeomPoint>& points, const DrawAttr& attr)
{
    SList* path = Node_NewList();
    for (const GeomPoint& p : points)
        Vtx_Append(path, p.x, p.y, 0);
    return Item_CreateLine(w, Dsn_Items(w), path, &attr, nullptr, 1);
}

// The strokes of one line: runs of uncut segments stay lines, cut segments give their pieces.
void clipLine(const ClearRun& r, Item* item, Layer* work, std::vector<std::pair<Piece, DrawAttr>>* pieces)
{
    DrawAttr attr{};
    Item_DrawAttrOf(&attr, item);
    attr.layer = work;
    std::vector<GeomPoint> points;
    for (const Vertex* v = Vtx_First(Item_GetVertices(item)); v; v = Vtx_Next(v))
        points.push_back(GeomPoint{v->x, v->y});
    // With points A, B, C and D and segment BC cut, the runs are A-B and C-D. If AB is cut, the
    // first run holds just A and is dropped by the size test below.
    std::vector<std::vector<GeomPoint>> runs(1);
    bool cut = false;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        if (runs.back().empty())
            runs.back().push_back(points[i]);
        std::vector<Piece> made;
        if (clipSegment(r, points[i], points[i + 1], attr.aperture, &made)) {
            cut = true;
            for (const Piece& p : made)
                pieces->push_back({p, attr});
            runs.emplace_back();
        } else {
            runs.back().push_back(points[i + 1]);
        }
    }
    if (!cut)
        return;
    for (const auto& run : runs)
        if (run.size() >= 2)
            newLine(r.w, run, attr);
    Item_Delete(r.w, Dsn_Items(r.w), item, 1);
}

} // namespace

int Silk_ClearSilkOp(Workspace* w, int32_t silkLayer, int32_t maskLayer, int32_t clearance, int32_t stub,
                     const char* filter)
{
    Layer* silk = w ? Layer_Find(w->layers, silkLayer) : nullptr;
    Layer* mask = w ? Layer_Find(w->layers, maskLayer) : nullptr;
    if (!silk || !mask)
        return 0;
    Layer* work = workLayer(w);
    if (!work)
        return 0;
    const int32_t workNumber = work->number;
    Layer_SetType(work, kWorkLayerType);
    Layer_SetState(work, 0);
    Layer_SetName(work, "silk.gbr");
    // The cut cannot be undone: the journal is cleared and records nothing until the end.
    Undo_BeginNonUndoable(w);
    Lyr_CopyLayerFlattened(w, silkLayer, workNumber);
    work = Layer_Find(w->layers, workNumber);
    ClearRun r{w, {}, 0, clearance, stub};
    PickFilter* dcodes = Filt_New(w);
    if (dcodes) {
        Filt_SetAllDcodes(w, dcodes, 1);
        if (filter && *filter)
            Filt_SetDcodesFromText(w, dcodes, filter);
        PadWalk* walker = nullptr;
        PadHit hit{};
        for (int s = Walk_PadFirst(w, mask, &walker, &hit); s == kWalkFound; s = Walk_PadNext(w, walker, &hit))
            if (Filt_AcceptsDcode(dcodes, ApBase_DcodeIndexToNumber(hit.aperture)))
                r.pads.push_back(PadEntry{hit.x, hit.y, hit.aperture});
        Filt_Free(w, dcodes);
    }
    std::sort(r.pads.begin(), r.pads.end(),
              [](const PadEntry& a, const PadEntry& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    int32_t mx = 0, my = 0;
    Dcode_MaxSizes(Dcode_TableOf(w), &mx, &my);
    r.largest = std::max(mx, my);
    std::vector<Item*> lines;
    // The lines are collected first because clipLine adds and deletes items in the list walked
    // here. Items of other kinds stay as they were copied.
    for (Item* i = Item_First(Dsn_Items(w)); i; i = i->next)
        if (i->layer == work && Item_GetKind(i) == kItemLine)
            lines.push_back(i);
    std::vector<std::pair<Piece, DrawAttr>> pieces;
    for (Item* i : lines)
        clipLine(r, i, work, &pieces);
    for (const auto& [p, attr] : pieces)
        newLine(w, {p.a, p.b}, attr);
    // Ends the non-undoable stretch; nothing returns between its start and here, and an early exit
    // added there would have to do the same.
    Undo_PopTag(w);
    return 1;
}

void Silk_SetClearParams(Workspace* w, int32_t silkLayer, int32_t maskLayer, int32_t clearance, int32_t stub,
                         const char* filter)
{
    SilkSettings* s = Silk_Settings(w);
    if (!s)
        return;
    s->clearSilk = silkLayer;
    s->clearMask = maskLayer;
    s->clearClearance = clearance;
    s->clearStub = stub;
    // A filter longer than 79 characters is cut to fit with its terminator, and a null one is
    // stored as empty.
    std::snprintf(s->clearFilter, sizeof s->clearFilter, "%s", filter ? filter : "");
}

void Silk_RegisterClearOps()
{
    // One handler serves two operation numbers. The plain number passes an empty filter whatever
    // text the call carries, which also empties a filter stored earlier; kOpSetSilk1 passes the
    // text on.
    auto set = [](Workspace* w, const CmdOpCall& c) -> uint8_t {
        Silk_SetClearParams(w, c.a[0], c.a[1], c.a[2], c.a[3], c.op == kOpSetSilk1 ? c.text : "");
        return 1;
    };
    auto clear = [](Workspace* w, const CmdOpCall& c) -> uint8_t {
        return uint8_t(Silk_ClearSilkOp(w, c.a[0], c.a[1], c.a[2], c.a[3], c.op == kOpClearSilk1 ? c.text : ""));
    };
    Cmd_RegisterOp(kOpSetSilk, set);
    Cmd_RegisterOp(kOpSetSilk1, set);
    Cmd_RegisterOp(kOpClearSilk, clear);
    Cmd_RegisterOp(kOpClearSilk1, clear);
}
