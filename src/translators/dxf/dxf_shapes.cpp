/*
 * Turns ellipses and polylines of a read drawing into lines, polygons and flashes of the design.
 * An ellipse becomes a circle or arc in a stretched local frame and goes on to the circle and arc
 * converters. A polyline is first tried as a flashed disc or ring; otherwise Dxf_BuildPolyline
 * makes centre lines or mitred outlines from it, and Builder::emit hands the closed areas to
 * Dxf_AddPolygonChecked. Geometry stays in drawing units as doubles until toTrazel applies the
 * matrix, so the offsets and miters are worked out before the rounding to integers. The reader
 * carries state between calls: the fallback aperture and its once-only warning.
 */
#include "translators/dxf/dxf_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/geom_arc.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/list.h"
#include "model/vertex.h"
#include "polyengine/poly_build.h"
#include "polyengine/poly_items.h"

namespace {

constexpr int kMsgDxfConversion = 371;

// A point after the matrix, in the integer units that the model's vertices use.
struct Pt {
    int32_t x, y;
};

Pt toTrazel(const DxfReader* r, const DxfMatrix& m, DxfPoint p)
{
    Pt q {};
    Dxf_XformPointToTrazel(r, m, p, &q.x, &q.y);
    return q;
}

DxfPoint at(const DxfVertex& v) { return {v.x, v.y}; }

// Both ends count: a segment tapering from 0 to 2 has an area and is not a centre line.
bool isCentreLine(const DxfVertex& v) { return std::fabs(v.startWidth) < 1e-14 && std::fabs(v.endWidth) < 1e-14; }

SList* toVertexList(const DxfReader* r, const DxfMatrix& m, const std::vector<DxfPoint>& pts)
{
    SList* l = Node_NewList();
    for (const DxfPoint& p : pts) {
        const Pt q = toTrazel(r, m, p);
        Dxf_AddPoint(l, q.x, q.y, 1);
    }
    return l;
}

// Repeats the first vertex at the end unless the list already ends there, so a second call adds
// nothing. An empty list stays empty. The comparison is exact because the coordinates are
// integers.
void closeList(SList* l)
{
    const Vertex* f = Vtx_First(l);
    const Vertex* b = Vtx_Last(l);
    if (f && b && (f->x != b->x || f->y != b->y))
        Vtx_Append(l, f->x, f->y, 0);
}

} // namespace

// Points are column vectors with the translation in the third column, so the product applies b
// first and then a. Swapping the arguments changes the placement.
DxfMatrix Dxf_MatrixMultiply(const DxfMatrix& a, const DxfMatrix& b)
{
    // Each entry summed from zero in the order of k, as the loop summed it (the same bits, also
    // for -0 and the infinities); spelled out, the nested loops were a tenth of a nested
    // block's conversion.
    DxfMatrix c;
    for (int i = 0; i < 3; ++i) {
        const double* row = a.m[i];
        c.m[i][0] = 0.0 + row[0] * b.m[0][0] + row[1] * b.m[1][0] + row[2] * b.m[2][0];
        c.m[i][1] = 0.0 + row[0] * b.m[0][1] + row[1] * b.m[1][1] + row[2] * b.m[2][1];
        c.m[i][2] = 0.0 + row[0] * b.m[0][2] + row[1] * b.m[1][2] + row[2] * b.m[2][2];
    }
    return c;
}

DxfMatrix Dxf_TranslateMatrix(double dx, double dy)
{
    DxfMatrix m = Dxf_IdentityMatrix();
    m.m[0][2] = dx;
    m.m[1][2] = dy;
    return m;
}

// A positive angle turns counter-clockwise with y upwards: at a quarter turn (1, 0) goes to (0,
// 1).
DxfMatrix Dxf_RotateMatrix(double radians)
{
    DxfMatrix m = Dxf_IdentityMatrix();
    m.m[0][0] = m.m[1][1] = std::cos(radians);
    m.m[1][0] = std::sin(radians);
    m.m[0][1] = -m.m[1][0];
    return m;
}

DxfMatrix Dxf_ScaleMatrix(double sx, double sy)
{
    DxfMatrix m = Dxf_IdentityMatrix();
    m.m[0][0] = sx;
    m.m[1][1] = sy;
    return m;
}

void Dxf_ConvertEllipse(const DxfConvertCall& c)
{
    const DxfObject* o = c.object;
    const double a = std::hypot(o->major.x, o->major.y), b = o->radius;
    // Written as negated comparisons so that a NaN axis is turned away too. The quotient is tested
    // because a tiny b can overflow it even when both axes are finite.
    if (!(a > 0.0) || !(b > 0.0) || !std::isfinite(a / b))
        return;
    // Local frame: a circle of radius b stretched along x by a / b, turned onto the major axis.
    DxfMatrix local = Dxf_MatrixMultiply(Dxf_TranslateMatrix(o->centre.x, o->centre.y),
                                         Dxf_MatrixMultiply(Dxf_RotateMatrix(std::atan2(o->major.y, o->major.x)),
                                                            Dxf_ScaleMatrix(a / b, 1.0)));
    DxfConvertCall e = c;
    // The local frame is applied before the caller's matrix, and the placement is decomposed again
    // because it must describe the combined matrix, not the caller's.
    e.xf = Dxf_MatrixMultiply(c.xf, local);
    e.placement = Dxf_MatrixDecompose(e.xf);
    DxfObject shape;
    // A whole turn is recognised to four decimals: 2 pi times 10000 is 62831.85, and with 0.5
    // added it truncates to 62832. Parameters rounded in the file therefore still give a closed
    // circle.
    const bool full = static_cast<int64_t>(std::fabs(o->endParam - o->startParam) * 10000.0 + 0.5) == 62832;
    Dxf_ObjectInit(&shape, full ? kDxfCircle : kDxfArc, o->width, o->paper, o->linetype, o->layer, nullptr);
    shape.radius = b;
    // The parameters are angles on the unstretched circle, not directions on the ellipse. With a =
    // 4 and b = 2, parameter 0 gives (2, 0), which the stretch by 2 carries to (4, 0).
    shape.start = {b * std::cos(o->startParam), b * std::sin(o->startParam)};
    shape.end = {b * std::cos(o->endParam), b * std::sin(o->endParam)};
    // The shape lives on this stack frame, so the converters may use it only during the call.
    e.object = &shape;
    if (full)
        Dxf_ConvertCircle(e);
    else
        Dxf_ConvertArc(e);
}

// Gives 1 for a filled disc, 7 for a ring, 3 for four vertices without bulges and 0 for anything
// else. Only closed polylines of one width throughout qualify.
int Dxf_ClassifyClosedPolyline(const DxfObject* p)
{
    if (!(p->flags & 1) || p->vertices.empty())
        return 0;
    const double w = p->vertices.front().startWidth;
    for (const DxfVertex& v : p->vertices)
        if (!Dxf_RealsEqual(v.startWidth, w) || !Dxf_RealsEqual(v.endWidth, w))
            return 0;
    if (p->vertices.size() > 4)
        return 0;
    const bool anyBulge = std::any_of(p->vertices.begin(), p->vertices.end(), [](const DxfVertex& v) { return v.hasBulge != 0; });
    if (p->vertices.size() == 4 && !anyBulge)
        return 3;
    if (p->vertices.size() == 2) {
        const DxfVertex &a = p->vertices[0], &b = p->vertices[1];
        // Two bulges of 1, or two of -1, are two half circles turning the same way, which together
        // make a whole circle. Opposite signs would run back along the same side.
        const bool halves = a.hasBulge && b.hasBulge &&
                            ((Dxf_RealsEqual(a.bulge, 1.0) && Dxf_RealsEqual(b.bulge, 1.0)) ||
                             (Dxf_RealsEqual(a.bulge, -1.0) && Dxf_RealsEqual(b.bulge, -1.0)));
        if (halves) {
            const double x = std::hypot(b.x - a.x, b.y - a.y);
            // The distance between the vertices is the diameter of the centre line, so the hole
            // measures x - w. With x = 10 and w = 4 the ring is 14 outside and 6 inside; with x =
            // 3 and w = 4 no hole is left.
            return x <= w ? 1 : 7;
        }
    }
    return 0;
}

// Returns 1 when the flash was placed and the polyline is done, 0 when the caller must build it as
// items. An uneven scale is refused because the circle would become an ellipse.
int Dxf_PolylineAsFlash(DxfReader* r, const DxfObject* p, DxfLayer* layer, const DxfConvertCall& c)
{
    const int kind = Dxf_ClassifyClosedPolyline(p);
    if ((kind != 1 && kind != 7) || !Dxf_ScaleUniform(c.placement) || !layer)
        return 0;
    const Pt a = toTrazel(r, c.xf, at(p->vertices[0])), b = toTrazel(r, c.xf, at(p->vertices[1]));
    const double D = std::hypot(double(a.x) - b.x, double(a.y) - b.y);
    const int32_t W = Dxf_LengthToTrazel(r, p->vertices[0].startWidth * c.placement.xScale);
    const double outer = D + W;
    // Beyond the reader's threshold the circle is not flashed. The negated test also refuses a NaN
    // along with sizes under one unit.
    if (outer > r->circleThreshold || !(outer >= 1.0))
        return 0;
    const int32_t ap = kind == 1 ? Dxf_FindOrAddAperture(r, 1, static_cast<int32_t>(std::lround(outer)), 0, 0.0)
                                 : Dxf_FindOrAddAperture(r, 7, static_cast<int32_t>(std::lround(outer)),
                                                         static_cast<int32_t>(std::lround(D - W)), 0.0);
    if (ap < 0)
        return 0;
    DesignData* d = Dsn_Of(r->workspace);
    // The centre lies halfway between the two vertices. The sums are made in 64 bits because two
    // 32-bit coordinates can overflow when added.
    Dxf_FlashOnTargets(r, layer, d ? d->freeNodes : nullptr, static_cast<int32_t>((int64_t {a.x} + b.x) / 2),
                       static_cast<int32_t>((int64_t {a.y} + b.y) / 2), ap);
    return 1;
}

// The bulge is the tangent of a quarter of the sweep, and the sweep comes back unsigned, in
// radians. A bulge of 0 must not come here: its centre would be infinitely far away.
void Dxf_BulgeCentre(DxfPoint v, DxfPoint w, double bulge, DxfPoint* centre, double* sweep)
{
    const double ab = std::fabs(bulge);
    *sweep = std::fabs(ab - 1.0) < 1e-14 ? M_PI : 4.0 * std::atan(ab);
    const DxfPoint mid {(v.x + w.x) / 2, (v.y + w.y) / 2};
    *centre = mid;
    // For a half circle the centre is the middle of the chord, already stored.
    if (std::fabs(ab - 1.0) < 1e-14)
        return;
    const double chord = std::hypot(w.x - v.x, w.y - v.y);
    // Distance from chord to centre. A bulge of 0.41421 sweeps 90 degrees; over a chord of 10 that
    // gives 5 / tan 45 = 5 and a radius of about 7.07.
    const double h = std::fabs((chord / 2) / std::tan(*sweep / 2));
    const DxfPoint n = Dxf_UnitNormal(v, w);
    // The normal points to the right of travel. A counter-clockwise arc under half a turn has its
    // centre on the left, hence -1; going clockwise or past half a turn each changes the side.
    const double f = ((bulge > 0 && *sweep > M_PI) || (bulge < 0 && *sweep < M_PI)) ? 1.0 : -1.0;
    *centre = {mid.x + f * h * n.x, mid.y + f * h * n.y};
}

// Appends n + 1 points to each list given and skips null ones. h0 and h1 are half widths at the
// start and the end. Angles are counted in whole hundredths of a degree, 0 to 36000.
void Dxf_BulgePoints(const DxfReader* r, DxfPoint v, DxfPoint w, double bulge, double h0, double h1,
                     std::vector<DxfPoint>* centre, std::vector<DxfPoint>* left, std::vector<DxfPoint>* right)
{
    DxfPoint c;
    double sweepRad = 0.0;
    Dxf_BulgeCentre(v, w, bulge, &c, &sweepRad);
    const double rad = std::hypot(v.x - c.x, v.y - c.y);
    int32_t a0 = static_cast<int32_t>(std::atan2(v.y - c.y, v.x - c.x) * 5729.5779513082325);
    if (a0 < 0)
        a0 += 36000;
    const int32_t S = static_cast<int32_t>(sweepRad * 5729.5779513082325);
    const int d = bulge < 0 ? -1 : 1;
    int32_t step = static_cast<int32_t>(Dxf_SectorAngle(r, rad) * 100.0);
    int32_t n = 1;
    if (step > 0) {
        // Rounds the number of steps up so that none exceeds the sector angle, then evens them
        // out. A sweep of 9000 with step 700 gives 13 steps of 692, which reach only 8996; the
        // last point therefore takes endAngle instead of the running angle.
        n = std::max<int32_t>(1, (S + step - 1) / step);
        step = S / n;
    }
    int32_t endAngle = a0 + d * S;
    // One correction is enough, since the start angle and the sweep are each at most a full turn.
    if (endAngle > 36000)
        endAngle -= 36000;
    else if (endAngle < 0)
        endAngle += 36000;
    const double e = d < 0 ? 1.0 : -1.0; // left of travel lies outside a clockwise arc
    int32_t a = a0;
    for (int32_t i = 0; i <= n; ++i) {
        const int32_t ang = i == n ? endAngle : a;
        const double t = ang * 0.00017453292519943294;
        // The half width runs linearly from h0 to h1, so a tapering arc narrows evenly.
        const double hw = h0 + (h1 - h0) * i / n;
        const DxfPoint u {std::cos(t), std::sin(t)};
        if (centre) {
            DxfPoint p {c.x + rad * u.x, c.y + rad * u.y};
            // The ends take the given vertices themselves, not the points from the rounded angles,
            // so that neighbouring segments meet exactly.
            if (i == 0)
                p = v;
            else if (i == n)
                p = w;
            centre->push_back(p);
        }
        if (left)
            left->push_back({c.x + (rad + e * hw) * u.x, c.y + (rad + e * hw) * u.y});
        if (right)
            right->push_back({c.x + (rad - e * hw) * u.x, c.y + (rad - e * hw) * u.y});
        a += d * step;
        if (a > 36000)
            a -= 36000;
        else if (a < 0)
            a += 36000;
    }
}

namespace {

// The vertex chain without a closing repeat of the first vertex.
std::vector<DxfVertex> chainOf(const DxfObject* p)
{
    std::vector<DxfVertex> v = p->vertices;
    // Left in, the repeat would make the closing segment one of zero length. A chain of two
    // vertices is kept whole, or nothing would be left to draw.
    if ((p->flags & 1) && v.size() > 2 && Dxf_PointsNear(at(v.front()), at(v.back())))
        v.pop_back();
    return v;
}

// Centre-line points of the whole chain, bulges as chords.
std::vector<DxfPoint> centrePoints(const DxfReader* r, const std::vector<DxfVertex>& v, bool closed)
{
    std::vector<DxfPoint> out;
    // The chain must not be empty: size() - 1 would wrap round. A closed chain has one more
    // segment, back to the first vertex, so its points end where they began.
    const size_t segs = closed ? v.size() : v.size() - 1;
    out.push_back(at(v[0]));
    for (size_t i = 0; i < segs; ++i) {
        const DxfVertex& a = v[i];
        const DxfVertex& b = v[(i + 1) % v.size()];
        if (a.hasBulge) {
            std::vector<DxfPoint> arc;
            Dxf_BulgePoints(r, at(a), at(b), a.bulge, 0, 0, &arc, nullptr, nullptr);
            // The arc's first point is the vertex already stored.
            out.insert(out.end(), arc.begin() + 1, arc.end());
        } else {
            out.push_back(at(b));
        }
    }
    return out;
}

// Intersection of the lines through p along dp and through q along dq; false when near parallel.
bool meet(DxfPoint p, DxfPoint dp, DxfPoint q, DxfPoint dq, DxfPoint* out)
{
    // For unit directions this is the sine of the angle between the lines. When it is too small,
    // out is left untouched and the caller must choose a corner itself.
    const double det = dp.x * dq.y - dp.y * dq.x;
    if (std::fabs(det) < 1e-8)
        return false;
    const double t = ((q.x - p.x) * dq.y - (q.y - p.y) * dq.x) / det;
    *out = {p.x + t * dp.x, p.y + t * dp.y};
    return true;
}

// The two sides of a run of wide segments, both in the direction of travel. An empty right side
// means that left is a plain chain of points.
struct Piece {
    std::vector<DxfPoint> left, right;
};

// What one polyline's pieces share on their way to items. The pointers are borrowed and must
// outlive it.
struct Builder {
    DxfReader* r;
    const DxfConvertCall* c;
    DrawAttr attr;
    SList* items; // the private list
    bool fill;
    bool inFlash;
    Workspace* w() const { return r->workspace; }

    // An outline piece: closed pieces become a ring (or a filled outline), open ones one outline.
    void emit(Piece& p, bool closed)
    {
        // Also covers an empty piece, so callers may emit without checking. The piece is emptied
        // on every path, ready for the next run.
        if (p.left.size() < 2) {
            p = {};
            return;
        }
        SList* left = toVertexList(r, c->xf, p.left);
        SList* right = p.right.empty() ? nullptr : toVertexList(r, c->xf, p.right);
        p = {};
        // The ring needs its outer side in left. Counter-clockwise travel puts the left side
        // inside, and then the two are swapped. The test runs on a closed copy so that right
        // itself stays unchanged.
        if (closed && right && right->count > 2 && left->count > 0) {
            const Vertex* f = Vtx_First(left);
            SList* probe = Item_CopyVertices(right);
            closeList(probe);
            if (PolyEng_IsPointInside(f->x, f->y, probe) == 1)
                std::swap(left, right);
            Vtx_FreeList(probe, 1);
        }
        DrawAttr a = attr;
        // A filled outline needs only its outer side. The aperture and width are cleared because
        // the outline itself carries the shape.
        if (closed && fill && !inFlash) {
            if (right)
                Vtx_FreeList(right, 1);
            a.aperture = -1;
            a.width = 0;
            Dxf_AddPolygonChecked(r, a, items, left, nullptr, true);
            return;
        }
        if (!right) {
            if (closed)
                closeList(left);
            if (left->count >= 2)
                Item_CreateLine(w(), items, left, &a, nullptr, 0);
            else
                Vtx_FreeList(left, 1);
            return;
        }
        // Out along the left side and back along the right makes one outline. In a flash, closed
        // pieces take this way too, instead of a polygon with a void.
        Vtx_Reverse(right);
        a.aperture = -1;
        a.width = 0;
        if (closed && !inFlash) {
            Dxf_AddPolygonChecked(r, a, items, left, right, false);
            return;
        }
        for (const Vertex* v = Vtx_First(right); v; v = Vtx_Next(v))
            Vtx_Append(left, v->x, v->y, 0);
        Vtx_FreeList(right, 1);
        closeList(left);
        // Four vertices are three corners and the closing repeat, the least that encloses an area.
        if (left->count >= 4)
            Dxf_AddOrientedPolygon(w(), items, left, a, 1);
        else
            Vtx_FreeList(left, 1);
    }
};

} // namespace

// Points are in drawing units, before any matrix. The result is empty when fewer than two vertices
// remain.
std::vector<DxfPoint> Dxf_PolylineCentrePoints(const DxfReader* r, const DxfObject* p)
{
    const std::vector<DxfVertex> v = chainOf(p);
    if (v.size() < 2)
        return {};
    return centrePoints(r, v, (p->flags & 1) != 0);
}

// Takes over both lists: they are freed or handed on, and the caller must not use them again. A
// simple outline becomes a polygon, a crossing one goes through the polygon engine, and when that
// yields nothing the outline is drawn as a line.
void Dxf_AddPolygonChecked(DxfReader* r, const DrawAttr& attr, SList* items, SList* outline, SList* hole, bool filled)
{
    Workspace* w = r->workspace;
    closeList(outline);
    if (hole)
        closeList(hole);
    if (outline->count >= 4 && PolyEng_IsSimple(outline)) {
        Item* p = Dxf_AddOrientedPolygon(w, items, outline, attr, 1);
        // The hole becomes a void only if it is simple itself, and it is turned to orientation -1
        // first. Clearing the pointer keeps the void's vertices from being freed below.
        if (p && hole && !filled && hole->count >= 4 && PolyEng_IsSimple(hole)) {
            DrawAttr clear = attr;
            if (PolyEng_GetOrientation(hole) != -1)
                Vtx_Reverse(hole);
            PolyEng_AddPolygonFromVerticesNoUndo(p->poly.voids, hole, &clear, -1);
            hole = nullptr;
        }
        if (hole)
            Vtx_FreeList(hole, 1);
        return;
    }
    if (hole)
        Vtx_FreeList(hole, 1);
    // A crossing outline: the area it winds round, through the polygon engine.
    SList* made = Node_NewList();
    if (outline->count >= 4 && PolyEng_EnclosedAreaItems(outline, &attr, made) > 0) {
        Vtx_FreeList(outline, 1);
        // The items move one at a time from the head, since unlinking changes the list being
        // walked.
        while (Item* it = Item_First(made)) {
            Item* before = nullptr;
            Item* after = nullptr;
            Item_Unlink(made, it, &before, &after);
            it->layer = attr.layer;
            Item_AppendUndo(w, items, it);
        }
        Node_FreeListHeader(made);
        return;
    }
    Node_FreeListHeader(made);
    // The fallback aperture is made once and kept in the reader for later outlines.
    if (r->fallbackDcode < 0) {
        Aperture* ap = Ap_NewOfType(1);
        if (ap && Ap_SetSizeX(ap, 6350))
            r->fallbackDcode = Dcode_Add(Dcode_TableOf(w), ap);
        if (ap)
            Ap_Delete(ap);
        if (!r->polygonFallbackWarned && r->fallbackDcode >= 0 && !(w && w->interactive == 0)) {
            char text[kMsgBufferSize];
            Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgDxfConversion, 2), static_cast<int>(ApBase_DcodeIndexToNumber(r->fallbackDcode)));
            std::fprintf(stderr, "[DXF] %s\n", text);
            Ui_WarningBox(w, text, Msg_GetText(kMsgDxfConversion, 100));
        }
        r->polygonFallbackWarned = 1;
    }
    DrawAttr a = attr;
    a.aperture = r->fallbackDcode;
    a.width = -1;
    if (r->fallbackDcode >= 0 && outline->count >= 2)
        Item_CreateLine(w, items, outline, &a, nullptr, 0);
    else
        Vtx_FreeList(outline, 1);
}

// Adds its items to the list given, in one of two ways: a stroked centre line, or outlines with
// the width worked into them.
void Dxf_BuildPolyline(DxfReader* r, const DxfConvertCall& c, const DrawAttr& attr, DxfLayer* layer, DxfLtype* lt,
                       SList* items)
{
    const DxfObject* p = c.object;
    const std::vector<DxfVertex> v = chainOf(p);
    if (v.size() < 2)
        return;
    const bool closed = (p->flags & 1) != 0;
    // Filling counts only for a polyline of constant width 0.
    const bool fill = r->fillClosed && p->constantWidth && std::fabs(p->startWidth) < 1e-14;
    const bool polygonMode = r->squareEnds || (fill && closed);
    Builder b {r, &c, attr, items, fill, (r->blockMode & 2) != 0};
    // A constant width can be left to the stroke of the line, unless square ends or filling call
    // for a true outline.
    const bool allCentre = std::all_of(v.begin(), v.end(), [&](const DxfVertex& x) { return isCentreLine(x); }) ||
                           (p->constantWidth && !polygonMode);
    if (allCentre) {
        std::vector<DxfPoint> pts = centrePoints(r, v, closed);
        if (fill && closed && !lt) {
            Piece piece {pts, {}};
            b.emit(piece, true);
            return;
        }
        // A centre line, cut into dashes along the line type when there is one.
        SList* list = Node_NewList();
        const Pt first = toTrazel(r, c.xf, pts[0]);
        Vtx_Append(list, first.x, first.y, 1);
        // The list goes by address, so the one finished below need not be the one started above.
        for (size_t i = 1; i < pts.size(); ++i)
            Dxf_WalkDashes(r, attr, items, pts[i - 1], pts[i], c.xf, lt, layer, &list);
        // With a line type, closing would draw a solid stroke across the gaps.
        if (closed && !lt)
            closeList(list);
        if (list->count >= 2) {
            DrawAttr a = attr;
            Item_CreateLine(r->workspace, items, list, &a, nullptr, 0);
        } else {
            Vtx_FreeList(list, 1);
        }
        return;
    }
    // Outlines: each segment offset by half its width on either side, joined by miters.
    const size_t segs = closed ? v.size() : v.size() - 1;
    // The loop collects wide segments in piece and emits it where the run breaks. lastStraight
    // says whether lastDir, lastLeft and lastRight describe the segment just before, which a miter
    // needs.
    Piece piece;
    bool lastStraight = false;
    DxfPoint lastDir {}, lastLeft {}, lastRight {};
    bool firstStraightOpen = false; // the first segment began the piece with a square start
    DxfPoint firstDir {}, firstLeft {}, firstRight {};
    bool split = false;
    for (size_t i = 0; i < segs; ++i) {
        const DxfVertex& a = v[i];
        const DxfVertex& bv = v[(i + 1) % v.size()];
        const DxfPoint A = at(a), B = at(bv);
        // A segment without width has no sides, so it ends the outline and is drawn as a line.
        // After such a split the rest can no longer form one ring.
        if (isCentreLine(a)) {
            b.emit(piece, false);
            split = true;
            std::vector<DxfPoint> line;
            if (a.hasBulge)
                Dxf_BulgePoints(r, A, B, a.bulge, 0, 0, &line, nullptr, nullptr);
            else
                line = {A, B};
            DrawAttr ca = attr;
            SList* l = toVertexList(r, c.xf, line);
            if (l->count >= 2)
                Item_CreateLine(r->workspace, items, l, &ca, nullptr, 0);
            else
                Vtx_FreeList(l, 1);
            lastStraight = false;
            continue;
        }
        if (a.hasBulge) {
            std::vector<DxfPoint> left, right;
            Dxf_BulgePoints(r, A, B, a.bulge, a.startWidth / 2, a.endWidth / 2, nullptr, &left, &right);
            piece.left.insert(piece.left.end(), left.begin(), left.end());
            piece.right.insert(piece.right.end(), right.begin(), right.end());
            // An arc's sides are appended as they are, and the next straight segment starts with
            // its own corners.
            lastStraight = false;
            continue;
        }
        const double len = std::hypot(B.x - A.x, B.y - A.y);
        // A segment without length has no direction, and the division below would fail.
        if (len < 1e-14)
            continue;
        const DxfPoint n = Dxf_UnitNormal(A, B), dir {(B.x - A.x) / len, (B.y - A.y) / len};
        const DxfPoint r0 {A.x + n.x * a.startWidth / 2, A.y + n.y * a.startWidth / 2};
        const DxfPoint l0 {A.x - n.x * a.startWidth / 2, A.y - n.y * a.startWidth / 2};
        const DxfPoint r1 {B.x + n.x * a.endWidth / 2, B.y + n.y * a.endWidth / 2};
        const DxfPoint l1 {B.x - n.x * a.endWidth / 2, B.y - n.y * a.endWidth / 2};
        bool joined = false;
        if (lastStraight && !piece.left.empty()) {
            const DxfVertex& u = v[(i + v.size() - 1) % v.size()];
            // The angle is measured on the placed points, so it includes the insert's scale. It is
            // folded to 0 to 180, where 180 is straight on.
            const Pt tu = toTrazel(r, c.xf, at(u)), tv = toTrazel(r, c.xf, A), tw = toTrazel(r, c.xf, B);
            GeomPoint gu {tu.x, tu.y}, gv {tv.x, tv.y}, gw {tw.x, tw.y};
            double angle = Geom_AngleAtVertex(&gu, &gv, &gw);
            if (angle > 180.0)
                angle = 360.0 - angle;
            // A miter grows as the corner sharpens: at 28.955 degrees its tip lies 1 / sin 14.48 =
            // 4 half widths from the vertex. Sharper corners start a new piece.
            if (angle < 28.955) {
                b.emit(piece, false);
                // Unequal widths take no miter; both pairs of corners stay and form a step.
                split = true;
            } else if (Dxf_RealsEqual(u.endWidth, a.startWidth)) {
                DxfPoint lc, rc;
                // From (0, 0) over (10, 0) to (10, 10) with width 2, the left sides y = 1 and x =
                // 9 meet at (9, 1), which replaces (10, 1). Sides in one line do not meet, and the
                // old corner stays.
                if (!meet(lastLeft, lastDir, l0, dir, &lc))
                    lc = piece.left.back();
                if (!meet(lastRight, lastDir, r0, dir, &rc))
                    rc = piece.right.back();
                piece.left.back() = lc;
                piece.right.back() = rc;
                joined = true;
            }
        }
        if (!joined) {
            // Kept for closing the ring, when the last segment's sides are cut with these.
            if (piece.left.empty() && i == 0) {
                firstStraightOpen = true;
                firstDir = dir;
                firstLeft = l0;
                firstRight = r0;
            }
            piece.left.push_back(l0);
            piece.right.push_back(r0);
        }
        piece.left.push_back(l1);
        piece.right.push_back(r1);
        lastStraight = true;
        lastDir = dir;
        lastLeft = l1;
        lastRight = r1;
    }
    if (closed && !split) {
        // The last segment meets the first at the first vertex.
        if (lastStraight && firstStraightOpen && piece.left.size() >= 4 &&
            Dxf_RealsEqual(v.back().endWidth, v.front().startWidth)) {
            DxfPoint lc, rc;
            if (meet(lastLeft, lastDir, firstLeft, firstDir, &lc) && meet(lastRight, lastDir, firstRight, firstDir, &rc)) {
                // The mitred corner replaces the first points and the last ones go, since both
                // stood for the same corner. Both sides must meet, or neither is changed.
                piece.left.front() = lc;
                piece.right.front() = rc;
                piece.left.pop_back();
                piece.right.pop_back();
            }
        }
        b.emit(piece, true);
        return;
    }
    b.emit(piece, false);
}

// Builds the items once on a private list and then spreads them over the layer's targets. Without
// a layer or targets nothing is drawn.
void Dxf_ConvertPolyline(const DxfConvertCall& c)
{
    DxfReader* r = c.reader;
    const DxfObject* o = c.object;
    if (o->vertices.size() < 2)
        return;
    DrawAttr attr = Dxf_DrawAttrOf(r, o, c.xf);
    attr.fill |= kFillRoundEnds;
    DxfLayer* layer = Dxf_EffectiveLayer(r, o, c.insert);
    DxfLtype* lt = Dxf_ActiveLinetype(r, o, c.insert);
    if (!layer || layer->targets.empty())
        return;
    if (!(r->blockMode & 2) && Dxf_PolylineAsFlash(r, o, layer, c))
        return;
    SList* own = Node_NewList();
    attr.layer = layer->targets.back();
    Dxf_BuildPolyline(r, c, attr, layer, lt, own);
    Workspace* w = r->workspace;
    // All targets but the last get copies, made while the private list is still full. The last one
    // receives the originals, which saves one round of copying.
    for (size_t t = 0; t + 1 < layer->targets.size(); ++t) {
        for (const Item* it = Item_First(own); it; it = it->next) {
            const DrawAttr a {layer->targets[t], it->aperture, it->fill, it->width};
            Item_CopyOffset(w, it, c.items, &a, 0, 0, 0);
        }
    }
    while (Item* it = Item_First(own)) {
        Item* before = nullptr;
        Item* after = nullptr;
        Item_Unlink(own, it, &before, &after);
        it->layer = layer->targets.back();
        Item_AppendUndo(w, c.items, it);
    }
    Node_FreeListHeader(own);
}
