/*
 * Turns the objects read from a DXF into design items and flashes. Dxf_ConvertAll and
 * Dxf_ConvertOntoLayer walk the reader's objects, Dxf_ConvertObject picks the converter by kind,
 * and the converters here settle layer, width and linetype from the object and its insert, work
 * out the geometry in DXF units and pass points through the call's matrix to integer trazel
 * coordinates. A DXF layer may have several target layers, so a shape is created once for each of
 * them. Lines first carry a plain width; Dxf_FinishList must run afterwards to exchange it for an
 * aperture. The linetype's dash position and the loss counters live in shared records and change
 * while objects are converted.
 */
#include "translators/dxf/dxf_convert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "apertures/ap_donut.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/text_style_rec.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_msgbox.h"
#include "layers/lyr_commands.h"
#include "library/font_load.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/font_rec.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "polyengine/poly_build.h"
#include "translators/dxf/dxf_blocks.h"
#include "translators/dxf/dxf_hatch.h"
#include "translators/dxf/dxf_read.h"
#include "translators/dxf/dxf_shapes.h"

namespace {

constexpr int kMsgDxfConversion = 371;

// Degrees divided by this give radians, radians multiplied by it give degrees; both uses occur
// below.
constexpr double kDegPerRad = 57.29577951308232;
// Tolerance, in trazel units, within which Dxf_AddPoint drops a point as a repeat of the last one.
constexpr int32_t kNearUnits = 10;
// A remaining text shorter than this becomes one item; it is also the length of a chunk cut where
// no line break is found.
constexpr size_t kTextChunk = 510;
// Dash pieces one segment may make: a pattern far shorter than the segment is drawn solid
// rather than cut into an unbounded number of pieces.
constexpr double kMaxDashesPerSegment = 100000.0;

// The bottom row of the matrix is taken as 0 0 1 and not read, so only affine transforms come out
// right.
DxfPoint apply(const DxfMatrix& m, DxfPoint p)
{
    return {m.m[0][0] * p.x + m.m[0][1] * p.y + m.m[0][2], m.m[1][0] * p.x + m.m[1][1] * p.y + m.m[1][2]};
}

struct Pt {
    int32_t x, y;
};

Pt toTrazel(const DxfReader* r, const DxfMatrix& m, DxfPoint p)
{
    Pt q {};
    Dxf_XformPointToTrazel(r, m, p, &q.x, &q.y);
    return q;
}

Workspace* wsOf(const DxfReader* r) { return r->workspace; }

SList* newList(Pt p)
{
    SList* l = Node_NewList();
    Vtx_Append(l, p.x, p.y, 0);
    return l;
}

void dropList(SList* l)
{
    if (l)
        Vtx_FreeList(l, 1);
}

double distance(Pt a, Pt b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// True when the segment would hold kMaxDashesPerSegment or more pattern periods. With a period of
// 0.5 a length of 49999 is still dashed and 50000 is not. The dash loops rely on this test to end,
// since they advance by the elements' lengths.
bool patternTooFine(const DxfLtype* lt, double length)
{
    double period = 0.0;
    for (int i = 0; i < lt->elementCount; ++i)
        period += std::fabs(lt->elements[i]);
    // Written as a negation so that a period of zero also counts as too fine; such a pattern would
    // never use up the length.
    return !(period * kMaxDashesPerSegment > length);
}

} // namespace

DxfMatrix Dxf_IdentityMatrix() { return DxfMatrix {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}; }

DxfPlacement Dxf_DefaultPlacement() { return DxfPlacement {}; }

// Splits the matrix into offset, mirror, rotation, scales and lean. The x column gives rotation
// and x scale, and a reflection is put entirely on the y axis. So a flip of x alone, with diagonal
// -1 and 1, comes back as mirror 1, rotation 180 and both scales 1.
DxfPlacement Dxf_MatrixDecompose(const DxfMatrix& m)
{
    DxfPlacement p;
    p.offset = {m.m[0][2], m.m[1][2]};
    const double a = m.m[0][0], b = m.m[0][1], c = m.m[1][0], d = m.m[1][1];
    p.mirror = a * d - b * c < 0 ? 1 : 0;
    p.xScale = std::hypot(a, c);
    p.rotation = p.xScale > 0 ? std::atan2(c, a) * kDegPerRad : 0.0;
    // The y axis after the x axis is taken out: its length and its lean from the perpendicular.
    const double sign = p.mirror ? -1.0 : 1.0;
    // Unit direction of the transformed x axis. When the x column is zero there is no direction,
    // and the unrotated axis stands in, which avoids a division by zero.
    const double cosR = p.xScale > 0 ? a / p.xScale : 1.0, sinR = p.xScale > 0 ? c / p.xScale : 0.0;
    const double along = b * cosR + d * sinR, across = sign * (-b * sinR + d * cosR);
    p.yScale = std::hypot(along, across);
    // The lean is measured from the perpendicular; a y axis with no part across the x axis would
    // divide by zero and is reported as no lean.
    p.oblique = across != 0.0 ? std::atan(along / across) * kDegPerRad * sign : 0.0;
    return p;
}

// Mirroring does not matter here: the scales are lengths and never negative, so a reflected circle
// still counts as a circle.
bool Dxf_ScaleUniform(const DxfPlacement& p) { return Dxf_RealsEqualRel(p.xScale, p.yScale) && std::fabs(p.oblique) < 1e-9; }

void Dxf_XformPointToTrazel(const DxfReader* r, const DxfMatrix& m, DxfPoint p, int32_t* x, int32_t* y)
{
    Dxf_PointToTrazel(r, apply(m, p), x, y);
}

// An object on layer "0", or without a layer, takes the layer of its insert unless that insert is
// itself on "0". An object on another layer keeps its own. When this leads to no layer, the
// reader's layer0 is the last resort, and callers still test the result for null.
DxfLayer* Dxf_EffectiveLayer(DxfReader* r, const DxfObject* o, const DxfObject* insert)
{
    DxfLayer* own = o->layer;
    DxfLayer* result = own;
    if (insert) {
        const bool insertOn0 = insert->layer && insert->layer->name == "0";
        const bool ownNot0 = own && own->name != "0";
        if (!insertOn0 && !ownNot0)
            result = insert->layer;
    }
    return result ? result : r->layer0;
}

// Starts from the workspace's current attributes and replaces aperture and width; the layer is
// left for the caller to set per target. A given width is measured by transforming two points that
// far apart in x, so under unequal scales the x scale decides it.
DrawAttr Dxf_DrawAttrOf(DxfReader* r, const DxfObject* o, const DxfMatrix& m)
{
    DrawAttr a {};
    Workspace* w = wsOf(r);
    if (w && w->drawAttr)
        a = *w->drawAttr;
    // No aperture yet: the width alone describes the line until Dxf_FinishList looks one up.
    a.aperture = -1;
    if (o->width > 0.0) {
        const Pt p = toTrazel(r, m, {r->xOffset, r->yOffset});
        const Pt q = toTrazel(r, m, {r->xOffset + o->width, r->yOffset});
        // The line's aperture must be one the design opens again, and a round aperture's size
        // stays below the range limit: a wider line is drawn at the widest, counted with the
        // coordinates moved to the range's edge.
        constexpr double kWidest = kGeomLimit - 1;
        const double width = distance(p, q);
        // The count goes up for each line that is too wide, but the line number is stored just for
        // the first, when the old count was zero.
        if (!(width <= kWidest) && r->beyond.count++ == 0)
            r->beyond.firstLine = r->beyond.line;
        a.width = static_cast<int32_t>(std::lround(std::min(width, kWidest)));
    } else {
        // An object without a width of its own gets a reader default, with a separate one for
        // text.
        a.width = o->kind == kDxfText ? r->defaultTextLineWidth : r->defaultLineWidth;
    }
    return a;
}

// Finds the linetype to cut into dashes, or null for a solid line. A by-block object looks at its
// insert instead of itself; the linetype set there comes first, then that of its layer, and for an
// object without layer the insert's. Null also results when linetypes are not to be exploded.
DxfLtype* Dxf_ActiveLinetype(DxfReader* r, const DxfObject* o, const DxfObject* insert)
{
    const DxfObject* who = o;
    if (insert && r->byBlock && o->linetype == r->byBlock)
        who = insert;
    DxfLtype* lt = who->linetype;
    if (!lt && who->layer)
        lt = who->layer->linetype;
    if (!lt && !who->layer && insert)
        lt = insert->linetype;
    if (!lt || !r->explodeLinetypes)
        return nullptr;
    // Negative elements are gaps. A pattern without any would draw an unbroken line in pieces, so
    // it is treated as solid.
    const bool gaps = std::any_of(lt->elements.begin(), lt->elements.begin() + std::min<size_t>(lt->elementCount, lt->elements.size()),
                                  [](double e) { return e < 0.0; });
    if (!gaps || lt->elementCount <= 0)
        return nullptr;
    // The pattern starts afresh for each object, except while inUse is set: then a shape drawn in
    // several calls, such as the two halves of a circle, keeps its dashes running on.
    if (!lt->inUse) {
        lt->current = 0;
        lt->used = 0.0;
    }
    return lt;
}

// Returns 1 when the point was left out as too near the last one, 0 when it was appended. An empty
// list takes the point even with check set, having no last one to compare.
int Dxf_AddPoint(SList* vertices, int32_t x, int32_t y, int check)
{
    const Vertex* last = Vtx_Last(vertices);
    if (check && last && Geom_PointsNear(last->x, last->y, x, y, kNearUnits))
        return 1;
    Vtx_Append(vertices, x, y, 1);
    Vtx_SetFlag(Vtx_Last(vertices), 0);
    return 0;
}

// Cuts one segment by the pattern and returns whether an element ended in it. The position in the
// pattern outlives the call: with elements 3 and -2, a length of 7 draws 0 to 3, skips to 5 and
// leaves used at 2 with a list running from 5 to 7. The next segment draws 1 more before the gap.
// On return *vertices is a new open list that the caller must continue or emit.
bool Dxf_WalkDashes(DxfReader* r, const DrawAttr& attr, SList* items, DxfPoint from, DxfPoint to,
                    const DxfMatrix& m, DxfLtype* lt, DxfLayer* layer, SList** vertices)
{
    double len = std::hypot(to.x - from.x, to.y - from.y);
    bool dashed = false;
    if (lt && !patternTooFine(lt, len)) {
        const DxfPoint dir = len > 0 ? DxfPoint {(to.x - from.x) / len, (to.y - from.y) / len} : DxfPoint {};
        DxfPoint p = from;
        double e = std::fabs(lt->elements[lt->current]);
        // An element ends within this segment when its length is at most what is left plus what
        // earlier segments already used of it.
        while (e <= len + lt->used) {
            dashed = true;
            const double step = e - lt->used;
            p = {p.x + dir.x * step, p.y + dir.y * step};
            Pt q = toTrazel(r, m, p);
            Dxf_AddPoint(*vertices, q.x, q.y, 1);
            const double element = lt->elements[lt->current];
            // A dot has no length, so the list holds its one point and would be dropped as too
            // short. A second point one unit to the right makes it a drawable line.
            if (element == 0.0 && (*vertices)->count == 1) {
                ++q.x;
                Vtx_Append(*vertices, q.x, q.y, 0);
            }
            // Either branch disposes of the list: Dxf_EmitVertices takes it over, a gap's list is
            // freed. A new one must follow at once, starting where this element ended.
            if (element >= 0.0)
                Dxf_EmitVertices(r, layer, attr, items, *vertices, false);
            else
                dropList(*vertices);
            *vertices = newList(q);
            lt->used = 0.0;
            lt->current = (lt->current + 1) % lt->elementCount;
            len -= step;
            e = std::fabs(lt->elements[lt->current]);
        }
        // What remains of the segment belongs to the unfinished element and is carried into the
        // next segment, so dashes run round corners.
        lt->used += len;
    }
    const Pt b = toTrazel(r, m, to);
    Dxf_AddPoint(*vertices, b.x, b.y, 1);
    return dashed;
}

// The polygon is built with the given orientation, so a list that runs the other way is reversed
// in place first.
Item* Dxf_AddOrientedPolygon(Workspace* w, SList* items, SList* vertices, const DrawAttr& attr, int orientation)
{
    if (PolyEng_GetOrientation(vertices) != orientation)
        Vtx_Reverse(vertices);
    return PolyEng_AddPolygonFromVertices(w, items, vertices, &attr, orientation, 0);
}

// Takes ownership of the list on every path, so callers must not touch it afterwards. Every target
// but the last gets a copy and the last gets the list itself: three targets mean two copies.
void Dxf_EmitVertices(DxfReader* r, DxfLayer* layer, const DrawAttr& attr, SList* items, SList* vertices, bool polygon)
{
    if (!vertices)
        return;
    // One point makes no line, and a layer without targets draws nothing; the list still has to be
    // freed here.
    if (vertices->count < 2 || !layer || layer->targets.empty()) {
        dropList(vertices);
        return;
    }
    Workspace* w = wsOf(r);
    for (size_t i = 0; i < layer->targets.size(); ++i) {
        DrawAttr a = attr;
        a.layer = layer->targets[i];
        SList* list = i + 1 < layer->targets.size() ? Item_CopyVertices(vertices) : vertices;
        if (!list)
            continue;
        if (polygon)
            Dxf_AddOrientedPolygon(w, items, list, a, 1);
        else
            Item_CreateLine(w, items, list, &a, nullptr, 0);
    }
}

// Builds a trial aperture, lets the D-code table find an equal one or add it, and deletes the
// trial again. Type 1 uses just a, type 3 takes a and b as its x and y sizes, type 7 takes b as
// its hole, and rotation counts for types 2 and 3. Returns -1 for other types, for refused sizes
// and without a table.
int32_t Dxf_FindOrAddAperture(DxfReader* r, int type, int32_t a, int32_t b, double rotation)
{
    DcodeTable* table = Dcode_TableOf(wsOf(r));
    if (!table || (type != 1 && type != 2 && type != 3 && type != 7))
        return -1;
    Aperture* ap = Ap_NewOfType(type);
    if (!ap)
        return -1;
    bool ok = Ap_SetSizeX(ap, a);
    if (ok && type == 3)
        ok = Ap_SetSizeY(ap, b);
    // A donut's y size is its outer size again: the hole is its own.
    if (ok && type == 7)
        ok = static_cast<ApDonut*>(ap)->SetInner(b);
    if (ok && (type == 2 || type == 3))
        Ap_SetRotation(ap, rotation);
    const int32_t index = ok ? Dcode_FindOrAdd(table, ap, r->dcodeHint) : -1;
    Ap_Delete(ap);
    return index;
}

void Dxf_FlashOnTargets(DxfReader* r, DxfLayer* layer, SList* nodes, int32_t x, int32_t y, int32_t aperture)
{
    if (!layer)
        return;
    for (Layer* target : layer->targets)
        Node_Create(wsOf(r), nodes, x, y, target, aperture, nullptr, 1);
}

// Draws a chain of points as one line, as dashes, or as a polygon when it is closed. Fewer than
// two points draw nothing.
void Dxf_ConvertVertexArray(const DxfConvertCall& c)
{
    DxfReader* r = c.reader;
    const DxfObject* o = c.object;
    if (o->points.size() < 2)
        return;
    const DrawAttr attr = Dxf_DrawAttrOf(r, o, c.xf);
    DxfLayer* layer = Dxf_EffectiveLayer(r, o, c.insert);
    // Bit 2 of closing rules out a linetype, so such an outline stays whole and can become a
    // polygon.
    DxfLtype* lt = (o->closing & 2) ? nullptr : Dxf_ActiveLinetype(r, o, c.insert);
    SList* list = newList(toTrazel(r, c.xf, o->points[0]));
    bool dashed = false;
    // The compound assignment makes the walk run for every segment; a short-circuiting || would
    // skip the segments after the first dashed one.
    for (size_t i = 1; i < o->points.size(); ++i)
        dashed |= Dxf_WalkDashes(r, attr, c.items, o->points[i - 1], o->points[i], c.xf, lt, layer, &list);
    // Once a dash has been cut off, the list holds just the stretch since the last element ended,
    // which can no longer be closed into the polygon.
    Dxf_EmitVertices(r, layer, attr, c.items, list, o->closing != 0 && !dashed);
}

// Degrees one chord may span. Unless a fixed angle is set, it is the angle at which the chord lies
// sectorDistance away from the arc: radius 10 and distance 5 give (10 - 5) / 10 = 0.5, whose arc
// cosine is 60, so 120 degrees. A radius that is not positive gives 0, which arcChords turns into
// a single chord.
double Dxf_SectorAngle(const DxfReader* r, double radius)
{
    if (r->sectorByAngle)
        return r->sectorAngle;
    const double d = Dxf_ToDxfUnits(r, r->sectorDistance);
    if (!(radius > 0.0))
        return 0.0;
    // A sector distance beyond the diameter would take acos out of its domain.
    const double q = std::clamp((radius - d) / radius, -1.0, 1.0);
    return 2.0 * std::acos(q) * kDegPerRad;
}

// The small tolerance keeps a nearly collapsed matrix, whose determinant is just rounding noise,
// from counting as a mirror.
bool Dxf_TransformMirrors(const DxfMatrix& m)
{
    const double det = m.m[0][0] * m.m[1][1] - m.m[0][1] * m.m[1][0];
    return det < -1e-14;
}

// True when the chord is shorter than one sector's arc and the end lies less than half a turn
// counter-clockwise from the start. With radius 100 and 10 degrees the limit is about 17.45. A 5
// degree arc has a chord of about 8.72 and is flat; a 355 degree arc has the same chord, but the
// second test keeps it an arc.
bool Dxf_ArcIsFlat(double degrees, DxfPoint centre, DxfPoint start, DxfPoint end)
{
    const double r = std::hypot(start.x - centre.x, start.y - centre.y);
    const double chord = std::hypot(end.x - start.x, end.y - start.y);
    return chord < r * degrees / kDegPerRad &&
           (start.y - centre.y) * (start.x - end.x) > (start.x - centre.x) * (start.y - end.y);
}

double Dxf_DirectionDeg(DxfPoint from, DxfPoint to)
{
    double a = std::atan2(to.y - from.y, to.x - from.x) * kDegPerRad;
    if (a < 0)
        a += 360.0;
    return a;
}

// Counter-clockwise angle from start to end: from 350 to 10 degrees the difference is -340, so 20.
// Equal directions give 0 and not a full turn, which is why a circle cannot be passed as a single
// arc.
double Dxf_SweepDeg(DxfPoint start, DxfPoint centre, DxfPoint end)
{
    double s = Dxf_DirectionDeg(centre, end) - Dxf_DirectionDeg(centre, start);
    if (s < 0)
        s += 360.0;
    return s;
}

namespace {

// Under a non-uniform scale an arc is no arc in the design: chords in DXF space, transformed.
SList* arcChords(const DxfConvertCall& c, DxfPoint centre, double radius, DxfPoint start, DxfPoint end)
{
    DxfReader* r = c.reader;
    // From here on angles are whole hundredths of a degree, so 36000 is a full turn.
    const int32_t sweep = static_cast<int32_t>(Dxf_SweepDeg(start, centre, end) * 100.0);
    int32_t a0 = static_cast<int32_t>(std::atan2(start.y - centre.y, start.x - centre.x) * 5729.5779513082325);
    if (a0 < 0)
        a0 += 36000;
    int32_t step = static_cast<int32_t>(Dxf_SectorAngle(r, radius) * 100.0);
    int32_t n = 1;
    // The number of chords is rounded up and the step then shrunk to fit. A sweep of 9000 with a
    // step of 2000 gives 5 chords of 1800 each.
    if (step > 0) {
        n = std::max<int32_t>(1, (sweep + step - 1) / step);
        step = sweep / n;
    } else {
        step = 0;
    }
    int32_t endAngle = a0 + sweep;
    if (endAngle > 36000)
        endAngle -= 36000;
    else if (endAngle < 0)
        endAngle += 36000;
    SList* l = Node_NewList();
    int32_t a = a0;
    for (int32_t i = 0; i <= n; ++i) {
        // The last point uses the end angle itself, because the integer step can fall short: a
        // sweep of 1000 in 3 chords steps by 333 and would stop at 999.
        const int32_t at = i == n ? endAngle : a;
        const double rad = at * 0.00017453292519943294;
        const Pt p = toTrazel(r, c.xf, {centre.x + radius * std::cos(rad), centre.y + radius * std::sin(rad)});
        // Points that nearly coincide are merged, so a tiny arc can end up with a single point;
        // emitArc checks for that.
        Dxf_AddPoint(l, p.x, p.y, 1);
        a += step;
        if (a > 36000)
            a -= 36000;
    }
    return l;
}

// One arc piece on every target layer: an arc item, or a line when it is flatter than a sector;
// chords when the placement does not scale uniformly.
void emitArc(const DxfConvertCall& c, DxfLayer* layer, const DrawAttr& attr, DxfPoint centre, double radius,
             DxfPoint start, DxfPoint end)
{
    DxfReader* r = c.reader;
    const Pt s = toTrazel(r, c.xf, start), e = toTrazel(r, c.xf, end), o = toTrazel(r, c.xf, centre);
    // Ends that round to the same trazel point draw nothing, which drops tiny pieces and would
    // drop a full circle too.
    if ((s.x == e.x && s.y == e.y) || !layer)
        return;
    Workspace* w = wsOf(r);
    if (!Dxf_ScaleUniform(c.placement)) {
        for (Layer* target : layer->targets) {
            DrawAttr a = attr;
            a.layer = target;
            SList* l = arcChords(c, centre, radius, start, end);
            if (l->count >= 2)
                Item_CreateLine(w, c.items, l, &a, nullptr, 0);
            else
                dropList(l);
        }
        return;
    }
    const double R = distance(o, s);
    // A radius below one unit or above this limit is not drawn at all.
    if (!(R >= 1.0) || R > 715000000.0)
        return;
    // The points are the placed ones, while the sector angle comes from the radius in DXF units.
    const bool flat = Dxf_ArcIsFlat(Dxf_SectorAngle(r, radius), {double(o.x), double(o.y)}, {double(s.x), double(s.y)},
                                    {double(e.x), double(e.y)});
    for (Layer* target : layer->targets) {
        DrawAttr a = attr;
        a.layer = target;
        if (flat) {
            SList* l = newList(s);
            Vtx_Append(l, e.x, e.y, 0);
            Item_CreateLine(w, c.items, l, &a, nullptr, 0);
        } else {
            Item_CreateArc(w, c.items, o.x, o.y, static_cast<int32_t>(std::lround(R)), s.x, s.y, e.x, e.y, &a, nullptr, 0);
        }
    }
}

// The angle grows in proportion to the distance: with a sweep of pi over a length of 10, distance
// 5 lies a quarter turn on. The length must not be zero.
DxfPoint pointAlongArc(DxfPoint centre, double radius, DxfPoint start, double sweepRad, double arcLength,
                       double distanceAlong)
{
    double a = std::atan2(start.y - centre.y, start.x - centre.x) + sweepRad * distanceAlong / arcLength;
    a = std::fmod(a, 2 * M_PI);
    return {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
}

} // namespace

void Dxf_ConvertArc(const DxfConvertCall& c)
{
    DxfReader* r = c.reader;
    const DxfObject* o = c.object;
    DxfPoint start = o->start, end = o->end;
    // A reflection makes a counter-clockwise arc run clockwise. With its ends swapped the placed
    // arc again runs counter-clockwise from start to end, as the flat test in emitArc expects.
    if (Dxf_TransformMirrors(c.xf))
        std::swap(start, end);
    DrawAttr attr = Dxf_DrawAttrOf(r, o, c.xf);
    attr.fill |= kFillRoundEnds;
    DxfLayer* layer = Dxf_EffectiveLayer(r, o, c.insert);
    DxfLtype* lt = Dxf_ActiveLinetype(r, o, c.insert);
    DxfPoint p = start;
    if (lt) {
        const double sweep = Dxf_SweepDeg(start, o->centre, end);
        const double length = o->radius * sweep * M_PI / 180.0;
        // The loop below follows the same scheme as Dxf_WalkDashes, with distances measured along
        // the arc in DXF units.
        if (length > 0 && !patternTooFine(lt, length)) {
            double remaining = length, along = 0.0;
            double e = std::fabs(lt->elements[lt->current]);
            while (e <= remaining + lt->used) {
                const double step = e - lt->used;
                along += step;
                const DxfPoint q = pointAlongArc(o->centre, o->radius, start, sweep / kDegPerRad, length, along);
                const double element = lt->elements[lt->current];
                // Dashes are emitted and dots become lines one unit long; a gap matches neither
                // branch and just moves the start of the next piece.
                if (element > 0.0) {
                    emitArc(c, layer, attr, o->centre, o->radius, p, q);
                } else if (element == 0.0 && layer) {
                    const Pt t = toTrazel(r, c.xf, q);
                    SList* l = newList(t);
                    Vtx_Append(l, t.x + 1, t.y, 0);
                    Dxf_EmitVertices(r, layer, attr, c.items, l, false);
                }
                p = q;
                lt->used = 0.0;
                lt->current = (lt->current + 1) % lt->elementCount;
                remaining -= step;
                e = std::fabs(lt->elements[lt->current]);
            }
            // The part used of the last element is kept, so that the second half of a dashed
            // circle continues where the first half stopped.
            lt->used += remaining;
            if (lt->elements[lt->current] < 0.0)
                return; // the arc ends in a gap
        }
    }
    emitArc(c, layer, attr, o->centre, o->radius, p, end);
}

// Picks one of three forms: a flash of a round aperture for a small circle, a circle item for a
// solid one, or two half arcs when it is dashed, unevenly scaled or drawn while bit 2 of blockMode
// is set.
void Dxf_ConvertCircle(const DxfConvertCall& c)
{
    DxfReader* r = c.reader;
    const DxfObject* o = c.object;
    const Pt centre = toTrazel(r, c.xf, o->centre);
    // The radius is the placed distance to the point right of the centre; the two forms that rely
    // on it alone are used under a uniform scale.
    const double R = distance(centre, toTrazel(r, c.xf, {o->centre.x + o->radius, o->centre.y}));
    DxfLayer* layer = Dxf_EffectiveLayer(r, o, c.insert);
    DxfLtype* lt = Dxf_ActiveLinetype(r, o, c.insert);
    const bool uniform = Dxf_ScaleUniform(c.placement);
    const bool inFlash = (r->blockMode & 2) != 0;
    if (!layer || !(R >= 1.0) || R > 357500000.0)
        return;
    // The threshold is compared with the diameter. The linetype is not consulted, so a small
    // dashed circle is flashed too. If no aperture can be had, the code falls through to the other
    // forms.
    if (!inFlash && 2 * R <= r->circleThreshold && uniform) {
        const int32_t ap = Dxf_FindOrAddAperture(r, 1, static_cast<int32_t>(std::lround(2 * R)), 0, 0.0);
        if (ap >= 0) {
            Dxf_FlashOnTargets(r, layer, Dsn_Of(wsOf(r)) ? Dsn_Of(wsOf(r))->freeNodes : nullptr, centre.x, centre.y, ap);
            return;
        }
    }
    if (!lt && !inFlash && uniform) {
        DrawAttr attr = Dxf_DrawAttrOf(r, o, c.xf);
        attr.fill |= kFillRoundEnds;
        for (Layer* target : layer->targets) {
            DrawAttr a = attr;
            a.layer = target;
            Item_CreateCircle(wsOf(r), c.items, centre.x, centre.y, static_cast<int32_t>(std::lround(R)), &a, nullptr, 0);
        }
        return;
    }
    DxfObject half;
    Dxf_ObjectInit(&half, kDxfArc, o->width, o->paper, o->linetype, o->layer, nullptr);
    half.centre = o->centre;
    half.radius = o->radius;
    const DxfPoint right {o->centre.x + o->radius, o->centre.y}, left {o->centre.x - o->radius, o->centre.y};
    DxfConvertCall h = c;
    h.object = &half;
    // Setting inUse stops Dxf_ActiveLinetype from restarting the pattern for the second half. It
    // has to be cleared at the end, or later objects would begin in the middle of a dash.
    if (lt) {
        lt->current = 0;
        lt->used = 0.0;
        lt->inUse = 1;
    }
    half.start = right;
    half.end = left;
    Dxf_ConvertArc(h);
    half.start = left;
    half.end = right;
    Dxf_ConvertArc(h);
    if (lt)
        lt->inUse = 0;
}

namespace {

// The justification bits of the horizontal and vertical justification.
uint16_t justification(int h, int v, bool vertical)
{
    uint16_t j = 0;
    switch (h) {
    case 0: j = kTextJustLeft; break;
    case 1: j = kTextJustCentreMarker; break;
    case 2: j = kTextJustRight; break;
    case 3: j = kTextJustLeft; break;
    case 4: j = vertical ? kTextJustCentreMarker : kTextJustLeft; break;
    // The fit bit is what lets Dxf_ConvertText keep a second point for the text.
    case 5: j = kTextJustFit | kTextJustCentreMarker; break;
    default: j = 0; break;
    }
    switch (v) {
    case 0: j |= kTextJustBaseline; break;
    case 1: j |= kTextJustBottom; break;
    // Middle sets the same bit as a horizontal centre: 0 and 2 give left plus this bit, 1 and 2
    // give this bit with nothing added.
    case 2: j |= kTextJustCentreMarker; break;
    case 3: j |= kTextJustTop; break;
    default: break;
    }
    return j;
}

// The style found by name goes before the font kept with the object. When the chosen font does not
// load, the workspace's default is used and the other candidate is not tried. Null without a
// workspace.
FontRec* textFont(DxfReader* r, const DxfObject* o)
{
    Workspace* w = wsOf(r);
    const DxfStyle* s = Dxf_FindStyle(r, o->style.name);
    const DxfFont* f = s && s->font ? s->font : o->style.font;
    if (f && f->font && LibFont_Load(w, f->font))
        return f->font;
    return w ? LibFont_FindDefault(w) : nullptr;
}

void emitText(const DxfConvertCall& c, DxfLayer* layer, const TextStyle& style, const DrawAttr& attr,
              const std::string& text, Pt p1, Pt p2)
{
    DxfReader* r = c.reader;
    Workspace* w = wsOf(r);
    // The text goes in chunks from `at` on: taking each off the front of a copy would move the
    // rest once per chunk, quadratic in a long text.
    const std::string_view all = text;
    size_t at = 0;
    while (layer) {
        const std::string_view rest = all.substr(at);
        std::string chunk;
        int breaks = 0;
        if (rest.size() < kTextChunk) {
            chunk = rest;
            at = all.size();
        } else {
            // Looks for the last line break among the first 512 characters. The break stays in the
            // chunk: if the last one is at index 399, the chunk is 400 characters long.
            const size_t cut = rest.find_last_of("\r\n", std::min<size_t>(rest.size(), 512) - 1);
            if (cut != std::string::npos && cut >= 1) {
                chunk = rest.substr(0, cut + 1);
                breaks = static_cast<int>(std::count_if(chunk.begin(), chunk.end(), [](char ch) { return ch == '\r' || ch == '\n'; }));
            } else {
                // Without a usable break the text is cut at the fixed length, even inside a word,
                // and the rest continues one line lower. The user is told once per conversion, and
                // not at all when the workspace is not interactive.
                chunk = rest.substr(0, kTextChunk);
                breaks = 1;
                if (!r->textWarned && !(w && w->interactive == 0)) {
                    char msg[kMsgBufferSize];
                    Str_FormatChecked(msg, sizeof msg, Msg_GetText(kMsgDxfConversion, 1), static_cast<int>(kTextChunk));
                    std::fprintf(stderr, "[DXF] %s\n", msg);
                    Ui_WarningBox(w, msg, Msg_GetText(kMsgDxfConversion, 102));
                }
                r->textWarned = 1;
            }
            at += chunk.size();
        }
        for (Layer* target : layer->targets) {
            DrawAttr a = attr;
            a.layer = target;
            Item_CreateText(w, c.items, chunk.c_str(), p1.x, p1.y, p2.x, p2.y, &style, &a, nullptr, 0);
        }
        if (at >= all.size())
            return;
        // The next chunk goes the lines it held below, turned with the text.
        const double down = double(breaks) * style.height, a = style.rotation / kDegPerRad;
        // Down for text turned by a is (sin a, -cos a). At 90 degrees, two lines of height 100
        // shift the next chunk by 200 to the right and not vertically.
        const double dx = down * std::sin(a), dy = -down * std::cos(a);
        const int sign = (style.flags & kTextMirrored) ? -1 : 1;
        p1 = {static_cast<int32_t>(p1.x + sign * dx), static_cast<int32_t>(p1.y + dy)};
        p2 = {static_cast<int32_t>(p2.x + sign * dx), static_cast<int32_t>(p2.y + dy)};
    }
}

} // namespace

// Wraps greedily at blanks and writes each break as a carriage return. Each input character yields
// one output character, so a remembered blank can be turned into a break in place. Without a font,
// a box width or a usable scale the text comes back unchanged.
std::string Dxf_WrapText(const TextStyle& style, const std::string& text, int32_t boxWidth)
{
    FontRec* font = style.font;
    const double cell = font ? double(font->metrics[1]) + font->metrics[2] : 0.0;
    // Turns glyph advances into trazel units: a cell of 1000 at height 50 and x scale 1 gives
    // 0.05, so an advance of 600 becomes 30.
    const double scale = cell > 0 ? style.height / cell * style.xScale : 0.0;
    if (boxWidth <= 0 || !(std::fabs(scale) > 1e-6))
        return text;
    auto advance = [&](char ch) {
        const Glyph* g = Font_GlyphOf(font, static_cast<unsigned char>(ch));
        return g ? g->advance * scale : 0.0;
    };
    std::string out;
    out.reserve(text.size() * 2);
    double line = 0.0;
    size_t space = std::string::npos; // the last blank of the line, a break if it comes to that
    for (const char ch : text) {
        if (ch == '\n' || ch == '\r') {
            out += '\r';
            line = 0.0;
            space = std::string::npos;
            continue;
        }
        const double a = advance(ch);
        line += a;
        const bool blank = ch == ' ' || ch == '\t';
        // A character is accepted if it starts inside the box, even if it ends outside. With a box
        // of 100 and characters 30 wide, the fourth runs from 90 to 120 and stays; a fifth would
        // start at 120 and does not.
        if (line - a <= boxWidth) {
            if (blank)
                space = out.size();
            out += ch;
        } else if (blank) {
            out += '\r';
            line = 0.0;
            // A word longer than the box has no blank to break at and runs on; the next blank then
            // becomes the break.
            space = std::string::npos;
        } else if (space == std::string::npos) {
            out += ch;
        } else {
            // The last blank becomes the break and the characters after it move to the new line,
            // so their widths are added up again. In "ab cdef" with the sizes above, d starts at
            // 120: the text turns into "ab", a break and "cd", and the line counts 60.
            out[space] = '\r';
            line = 0.0;
            for (size_t i = space + 1; i < out.size(); ++i)
                line += advance(out[i]);
            line += a;
            space = std::string::npos;
            out += ch;
        }
    }
    return out;
}

// Builds a text style from the object's own style, its turn and flips and the placement, then
// hands the text to emitText. Empty text or text of blanks alone makes no item.
void Dxf_ConvertText(const DxfConvertCall& c)
{
    DxfReader* r = c.reader;
    const DxfObject* o = c.object;
    if (o->text.find_first_not_of(' ') == std::string::npos)
        return;
    Workspace* w = wsOf(r);
    Pt p1 = toTrazel(r, c.xf, o->insertion), p2 = toTrazel(r, c.xf, o->alignment);
    TextStyle style {};
    if (w && w->settings)
        style = w->settings->textStyle;
    // The style is a copy of the workspace's; its list links and use count belong to the original
    // and must not be carried along.
    style.prev = style.next = nullptr;
    style.useCount = 0;
    // A fixed height in the style overrides the reader's text size.
    const double height = o->style.fixedHeight > 1e-14 ? o->style.fixedHeight : r->textSize;
    const double H = Dxf_LengthToTrazel(r, height);
    style.slant = o->style.oblique;
    style.xScale = o->style.widthFactor;
    style.flags = 4;
    style.font = textFont(r, o);
    const bool vertical = o->style.vertical != 0;
    style.justification = justification(o->hjust, o->vjust, vertical);
    // Orientation: the text's own turn and flips, then the object's transform.
    // Backward and upside down together are a half turn, not a mirror.
    const double sx = o->style.backward ? -1.0 : 1.0;
    const double sy = o->style.upsideDown ? -1.0 : 1.0;
    const double a = o->rotation / kDegPerRad;
    // Just the 2 by 2 part is combined: the insertion and alignment points have already been moved
    // by the full matrix.
    DxfMatrix t {};
    const double ca = std::cos(a), sa = std::sin(a);
    const double l[2][2] = {{ca * sx, -sa * sy}, {sa * sx, ca * sy}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            t.m[i][j] = c.xf.m[i][0] * l[0][j] + c.xf.m[i][1] * l[1][j];
    t.m[2][2] = 1;
    const DxfPlacement pl = Dxf_MatrixDecompose(t);
    double rot = std::fmod(pl.rotation, 360.0);
    if (rot < 0)
        rot += 360.0;
    if (pl.mirror)
        style.flags |= kTextMirrored;
    if (vertical) {
        style.flags |= kTextVertical;
        rot = std::fmod(rot + 270.0, 360.0);
    }
    style.rotation = rot;
    style.slant = std::clamp(style.slant + pl.oblique, -180.0, 180.0);
    // DXF heights are capital heights; a style's height is the font's cell.
    double cell = 1.0, cap = 1.0;
    // With metrics 800 and 200 and a capGap of 100 the cell is 1000 and the capitals 700, so a
    // capital height of 70 needs a style height of 100. Without a usable font both stay 1 and the
    // height is taken as it is.
    if (style.font && style.font->metrics[1] - style.font->capGap > 0) {
        cell = double(int64_t {style.font->metrics[1]} + style.font->metrics[2]);
        cap = double(int64_t {style.font->metrics[1]} - style.font->capGap);
    }
    const double I = std::trunc(cell * H / cap);
    // A collapsed y scale counts as 1, since the x scale is divided by it below.
    const double ys = pl.yScale > 0 ? pl.yScale : 1.0;
    style.height = static_cast<int32_t>(std::clamp(I * ys + 0.5, 0.0, 715000000.0));
    // The height already carries the y scale, so the width factor takes just the ratio: scales 3
    // and 2 double the height and widen the text by 1.5.
    style.xScale *= pl.xScale / ys;
    if (!(style.justification & kTextJustFit) && (o->vjust == 1 || o->vjust == 2) && style.font) {
        // Bottom and middle hang from the baseline by the descent (half of it for middle).
        const double g = cell;
        double m = style.font->metrics[2] * double(style.height) / g;
        if (o->vjust != 1)
            m /= 2;
        const double ar = style.rotation / kDegPerRad;
        p1.x -= static_cast<int32_t>(m * std::sin(ar));
        p1.y -= static_cast<int32_t>(m * std::cos(ar));
    }
    if ((o->alignmentGiven && o->hjust >= 0 && o->hjust <= 2) || (vertical && o->hjust == 4))
        p1 = p2;
    // Two different points are kept just for fitted text with an alignment point; otherwise both
    // are the same.
    if (!o->alignmentGiven || !(style.justification & kTextJustFit))
        p2 = p1;
    const DrawAttr attr = Dxf_DrawAttrOf(r, o, c.xf);
    // An MTEXT wraps at its reference width.
    const std::string text = o->boxWidth > 0 ? Dxf_WrapText(style, o->text, Dxf_LengthToTrazel(r, o->boxWidth * pl.xScale)) : o->text;
    emitText(c, Dxf_EffectiveLayer(r, o, c.insert), style, attr, text, p1, p2);
}

// An insert is handed on with its matrix but without the call's placement, which its function does
// not take.
void Dxf_ConvertObject(const DxfConvertCall& c)
{
    switch (c.object->kind) {
    case kDxfPointList: Dxf_ConvertVertexArray(c); break;
    case kDxfArc: Dxf_ConvertArc(c); break;
    case kDxfCircle: Dxf_ConvertCircle(c); break;
    case kDxfText: Dxf_ConvertText(c); break;
    case kDxfEllipse: Dxf_ConvertEllipse(c); break;
    case kDxfPolyline: Dxf_ConvertPolyline(c); break;
    case kDxfInsert: Dxf_ConvertInsert(c.reader, c.object, c.insert, c.xf, c.items); break;
    case kDxfAttrib: Dxf_ConvertAttrib(c); break;
    case kDxfViewport: Dxf_ConvertViewport(c); break;
    case kDxfMline: Dxf_ConvertMline(c); break;
    case kDxfLeader: Dxf_ConvertLeader(c); break;
    case kDxfHatch: Dxf_ConvertHatch(c); break;
    default: break; // block and attribute definitions
    }
}

// Exchanges line widths for round apertures and, with enter set, enters the items in their layers'
// references. An item whose refLink is already set is skipped.
void Dxf_FinishList(DxfReader* r, SList* items, bool enter)
{
    Workspace* w = wsOf(r);
    // Lines of one width in a row (the copies of a block) take the aperture the first of them
    // found: nothing else changes the D-code table meanwhile, and each lookup made an aperture.
    int32_t lastWidth = -1, lastAperture = -1;
    for (Item* it = Item_First(items); it; it = it->next) {
        if (it->refLink)
            continue;
        if (enter)
            it->refLink = Item_EnterRef(w, it, it->layer, nullptr);
        // A polygon is an area, so its width is cleared and no aperture is looked up.
        if (Item_GetKind(it) == kItemPolygon) {
            it->width = 0;
        } else if (it->width > 0) {
            // A failed lookup is remembered as well, as -1, and lines of that width keep it. The
            // starting value of lastWidth cannot match, as just positive widths get here.
            const int32_t ap = it->width == lastWidth ? lastAperture : Dxf_FindOrAddAperture(r, 1, it->width, 0, 0.0);
            lastWidth = it->width;
            lastAperture = ap;
            if (ap >= 0) {
                it->aperture = ap;
                // Marks the width as belonging to the aperture, which also keeps the item from
                // being looked up again.
                it->width = -1;
                // A line drawn by an aperture keeps its points' box: the band of the width it
                // had is the aperture's to add now, as it is after the design is opened again.
                Item_SetLineBox(it); // lines only
            }
        }
    }
}

void Dxf_FinishItems(DxfReader* r) { Dxf_FinishList(r, Dsn_Items(wsOf(r)), true); }

// Stops when a single layer is left, used or not, so the list never becomes empty here.
void Dxf_DeleteUnusedLayers(Workspace* w)
{
    LayerList* list = Layer_CurrentList(w);
    if (!list)
        return;
    for (Layer* l = list->head; l;) {
        if (l == list->head && !l->next)
            break;
        if (Layer_IsUnused(w, l)) {
            Layer* next = Layer_Delete(w, list, l);
            // When Layer_Delete returns the same layer, the walk steps past it; otherwise it would
            // try that layer for ever.
            l = next == l ? l->next : next;
        } else {
            l = l->next;
        }
    }
}

// Converts everything onto one layer by pointing every DXF layer at the target. Layer "0" is found
// or added first so that it is among them. The targets are not restored afterwards, and the loss
// counters and blockMode are used as they stand, unlike in Dxf_ConvertAll.
void Dxf_ConvertOntoLayer(DxfReader* r, Layer* target)
{
    Workspace* w = wsOf(r);
    r->layer0 = Dxf_FindOrAddLayer(r, "0");
    for (const auto& l : r->layers)
        l->targets.assign(1, target);
    r->inserting.clear();
    const DxfBlockIndex index(r);
    Dxf_MarkBlocksDrawingNothing(r);
    for (const auto& o : r->objects)
        Dxf_ConvertObject({r, o.get(), nullptr, Dxf_IdentityMatrix(), Dxf_DefaultPlacement(), Dsn_Items(w)});
    Dxf_FinishItems(r);
}

// Runs a whole conversion with a progress meter, then reports losses, finishes the items and
// removes unused layers. The per-run state in the reader is reset first, so counts from an earlier
// run do not leak into this one.
void Dxf_ConvertAll(DxfReader* r)
{
    Workspace* w = wsOf(r);
    char title[kMsgBufferSize];
    Str_FormatChecked(title, sizeof title, Msg_GetText(kMsgDxfConversion, 101), r->path.c_str());
    Meter_Update(title, 0);
    r->textWarned = 0;
    r->dcodeHint = -1;
    r->blockMode = 1;
    // Guards the division below when no item total is known.
    const double total = r->itemTotal > 0 ? r->itemTotal : 1;
    double done = 0;
    r->beyond = {};
    r->inserting.clear();
    r->selfInserts = r->selfInsertLine = 0;
    const DxfBlockIndex index(r);
    Dxf_MarkBlocksDrawingNothing(r);
    for (const auto& o : r->objects) {
        // Noted before the object is converted, so that a loss found deep inside can name the line
        // it came from.
        r->beyond.line = o->line;
        DxfConvertCall c {r, o.get(), nullptr, Dxf_IdentityMatrix(), Dxf_DefaultPlacement(), Dsn_Items(w)};
        Dxf_ConvertObject(c);
        done += o->count;
        // Progress runs from 1 to at most 99; halfway it is 1 + 98 * 0.5 = 50. A zero result ends
        // the loop early, yet what was converted until then is still reported and finished below.
        if (!Meter_Update(nullptr, static_cast<int>(std::min(99.0, 1 + 98.0 * done / total))))
            break;
    }
    if (r->beyond.count > 0) {
        char text[kMsgBufferSize];
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgDxfConversion, 3), Dxf_FileName(r).c_str(), r->beyond.firstLine,
                          r->beyond.count);
        Dxf_ReportLoss(w, text);
    }
    if (r->selfInserts > 0) {
        char text[kMsgBufferSize];
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgDxfConversion, 4), Dxf_FileName(r).c_str(), r->selfInsertLine,
                          r->selfInserts);
        Dxf_ReportLoss(w, text);
    }
    Dxf_FinishItems(r);
    Dxf_DeleteUnusedLayers(w);
    // Layers may just have been deleted, so the first remaining one is made current.
    if (LayerList* list = Layer_CurrentList(w); list && list->head)
        LyrCmd_SetLayer(w, list->head->number);
    Meter_Update(nullptr, -1);
}
