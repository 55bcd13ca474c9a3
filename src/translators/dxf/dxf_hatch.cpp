/*
 * Turns multilines, leaders and hatches of a DXF drawing into design items. The multiline and
 * leader converters build temporary point-list objects and pass them to Dxf_ConvertVertexArray
 * under a copy of the caller's DxfConvertCall, so layer, transform and insert context carry over.
 * The line helpers at the top serve the multiline offsets. The hatch converter instead makes
 * polygons itself, once per target layer, and splices them into the call's item list.
 */
#include "translators/dxf/dxf_hatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/app_workspace.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/geom_arc.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/poly_params.h"
#include "model/vertex.h"
#include "polyengine/poly_build.h"
#include "polyengine/poly_items.h"
#include "translators/dxf/dxf_blocks.h"
#include "translators/dxf/dxf_shapes.h"

// The coefficients are the normal of d. For p (2,3) and d (1,0) they come out as a = 0, b = -1, c
// = -3, which is the line y = 3.
void Dxf_LineThrough(DxfPoint p, DxfPoint d, double* a, double* b, double* c)
{
    *a = d.y;
    *b = -d.x;
    // Scaling makes the larger coefficient 1 in size, so the fixed determinant limit in
    // Dxf_SolveLines does not depend on how long d is. A near-zero d stays unscaled, which avoids
    // dividing by zero. c must follow the scaling to belong to the same equation.
    const double m = std::max(std::fabs(*a), std::fabs(*b));
    if (m > 1e-6) {
        *a /= m;
        *b /= m;
    }
    *c = *a * p.x + *b * p.y;
}

bool Dxf_SolveLines(const double l1[3], const double l2[3], DxfPoint* out)
{
    // Cramer's rule: x = 2 as (1,0,2) and y = 3 as (0,1,3) give det 1 and the point (2,3). When
    // false is returned, out is left untouched.
    const double det = l1[0] * l2[1] - l1[1] * l2[0];
    if (std::fabs(det) < 1e-12)
        return false;
    *out = {(l1[2] * l2[1] - l1[1] * l2[2]) / det, (l1[0] * l2[2] - l1[2] * l2[0]) / det};
    return true;
}

// Needs a miter for each zero point and a direction for each segment between them. With zero
// points (0,0) and (10,0), direction (1,0), miters (0,1) and offset 2, the result is (0,2) and
// (10,2).
std::vector<DxfPoint> Dxf_MlineElementPoints(const DxfObject* m, const std::vector<DxfPoint>& zero, double offset)
{
    std::vector<DxfPoint> out;
    if (zero.empty())
        return out;
    const DxfPoint m0 = m->miters[0];
    out.push_back({zero[0].x + offset * m0.x, zero[0].y + offset * m0.y});
    for (size_t i = 1; i < zero.size(); ++i) {
        double a[3], b[3];
        // Starting from the previous result keeps each element segment parallel to its zero
        // segment; the miter line through the vertex then decides where it ends.
        Dxf_LineThrough(out.back(), m->directions[i - 1], &a[0], &a[1], &a[2]);
        Dxf_LineThrough(zero[i], m->miters[i], &b[0], &b[1], &b[2]);
        DxfPoint p;
        // A segment parallel to its miter has no single crossing, so the point is set straight
        // along the miter.
        if (!Dxf_SolveLines(a, b, &p))
            p = {zero[i].x + offset * m->miters[i].x, zero[i].y + offset * m->miters[i].y};
        out.push_back(p);
    }
    return out;
}

void Dxf_ConvertMline(const DxfConvertCall& c)
{
    const DxfObject* o = c.object;
    const DxfMlineStyle* style = Dxf_FindMlineStyle(c.reader, o->name);
    if (!style || style->offsets.empty() || o->points.empty())
        return;
    // The zero line: top and bottom justification hang the vertices on the first or last element.
    std::vector<DxfPoint> zero = o->points;
    // The shift cancels the offset of the element that must lie on the vertices. With offsets 0.5
    // and -0.5 at scale 2, hjust 0 shifts by -1 and the first element's +1 brings it back to 0;
    // hjust 2 does the same for the last.
    if (o->hjust == 0 || o->hjust == 2) {
        const double shift = o->hjust == 0 ? -std::fabs(style->offsets.front()) * o->scale
                                           : std::fabs(style->offsets.back()) * o->scale;
        zero = Dxf_MlineElementPoints(o, o->points, shift);
    }
    DxfObject line;
    Dxf_ObjectInit(&line, kDxfPointList, o->width, o->paper, o->linetype, o->layer, nullptr);
    line.closing = o->flags == 3 ? 1 : 0;
    for (double offset : style->offsets) {
        line.points = Dxf_MlineElementPoints(o, zero, offset * o->scale);
        // Repeating the first point supplies the closing segment; two points or fewer have no ring
        // to close.
        if (line.closing && line.points.size() > 2)
            line.points.push_back(line.points.front());
        DxfConvertCall e = c;
        e.object = &line;
        Dxf_ConvertVertexArray(e);
    }
}

void Dxf_ConvertLeader(const DxfConvertCall& c)
{
    DxfReader* r = c.reader;
    const DxfObject* o = c.object;
    DxfObject path;
    Dxf_ObjectInit(&path, kDxfPointList, o->width, o->paper, o->linetype, o->layer, nullptr);
    path.points = o->points;
    DxfConvertCall e = c;
    e.object = &path;
    Dxf_ConvertVertexArray(e);
    if (!o->flags || o->points.size() < 2)
        return;
    Workspace* w = r->workspace;
    CapDefList* defs = Obj_DesignCapDefs(w, 0);
    if (!defs)
        return;
    // The definition is shared by name: the first leader creates it, later ones reuse it, and an
    // "ARROW" the design already has is taken as it is.
    CapDef* def = Obj_FindCapDef(defs, "ARROW");
    if (!def) {
        def = Obj_AddCapDef(defs, "ARROW");
        if (!def)
            return;
        // Tip at the origin, 60 mil long, 30 mil across its base.
        SList* tri = Node_NewList();
        Vtx_Append(tri, 0, 0, 0);
        Vtx_Append(tri, 762000, 190500, 0);
        Vtx_Append(tri, 762000, -190500, 0);
        Vtx_Append(tri, 0, 0, 0);
        LayerList* layers = Layer_CurrentList(w);
        DrawAttr a {layers ? layers->head : nullptr, -1, 1, 0};
        PolyEng_AddPolygonFromVertices(w, Obj_CapDefItems(def), tri, &a, 1, 0);
    }
    int32_t x0, y0, x1, y1;
    Dxf_XformPointToTrazel(r, c.xf, o->points[0], &x0, &y0);
    Dxf_XformPointToTrazel(r, c.xf, o->points[1], &x1, &y1);
    const GeomPoint p0 {x0, y0}, p1 {x1, y1};
    // Measured between transformed points, so a rotated insert turns the arrow too. The triangle
    // extends from its tip towards +x, hence the direction from the first vertex to the second
    // lays its body along the path.
    double angle = Geom_DirectionDeg(&p0, &p1);
    // Brings the angle into a non-negative range, so -90 becomes 270.
    if (angle < 0)
        angle += 360.0;
    const int32_t ap = Dxf_FindOrAddCustomAperture(r, def, angle);
    DesignData* d = Dsn_Of(w);
    if (ap >= 0)
        Dxf_FlashOnTargets(r, Dxf_EffectiveLayer(r, o, c.insert), d ? d->freeNodes : nullptr, x0, y0, ap);
}

void Dxf_HatchFillParams(DxfReader* r, const DxfObject* h, PolyFillParams* out)
{
    std::memset(out, 0, sizeof *out);
    const int32_t ap = Dxf_FindOrAddAperture(r, 1, 127000, 0, 0.0);
    const int32_t n = ap >= 0 ? ApBase_DcodeIndexToNumber(ap) : 0;
    int32_t* word = out->word;
    word[kPwPattern] = kPolyPatternHatched;
    word[kPwLayer] = 0;
    word[kPwBorderDcode] = n;
    word[kPwEffBorder] = n;
    word[kPwMethod] = kPolyMethodVector;
    word[kPwFlags] = 0;
    for (int i = 0; i < 3; ++i) {
        const DxfHatchLine& l = h->hatchLines[i];
        const double len = std::hypot(l.dx, l.dy);
        double spacing = len;
        // For an oblique offset this is the distance along the x axis between lines perpendicular
        // to it: dx 3 and dy 4 give 25 / 3, about 8.33, rather than 5. Offsets along an axis keep
        // their plain length, which also avoids dividing by zero.
        if (std::fabs(l.dx) > 1e-14 && std::fabs(l.dy) > 1e-14)
            spacing = len * len / std::fabs(l.dx);
        const int32_t step = Dxf_LengthToTrazel(r, spacing);
        // A row without a positive step gets dcode 0.
        word[kPwRowDcode + i] = step > 0 ? n : 0;
        // The cast drops the fraction, so 45.7 degrees becomes 45.
        word[kPwRowAngle + i] = static_cast<int32_t>(l.angle);
        word[kPwRowStep + i] = step;
    }
}

void Dxf_ConvertHatch(const DxfConvertCall& c)
{
    DxfReader* r = c.reader;
    const DxfObject* o = c.object;
    Workspace* w = r->workspace;
    DxfLayer* layer = Dxf_EffectiveLayer(r, o, c.insert);
    if (!layer || layer->targets.empty())
        return;
    // Every boundary path encloses its own area; islands are filled as the boundary merge gives them.
    std::vector<SList*> outlines;
    for (const auto& path : o->paths)
        for (const auto& edge : path) {
            if (edge->kind != kDxfPolyline)
                continue;
            const std::vector<DxfPoint> pts = Dxf_PolylineCentrePoints(r, edge.get());
            SList* l = Node_NewList();
            for (const DxfPoint& p : pts) {
                int32_t x, y;
                Dxf_XformPointToTrazel(r, c.xf, p, &x, &y);
                Dxf_AddPoint(l, x, y, 1);
            }
            // Closure is tested on the converted integer coordinates, after any rounding, so the
            // ring ends exactly where it starts.
            const Vertex* f = Vtx_First(l);
            const Vertex* b = Vtx_Last(l);
            if (f && b && (f->x != b->x || f->y != b->y))
                Vtx_Append(l, f->x, f->y, 0);
            // A triangle with its first point repeated has four vertices; anything shorter
            // encloses no area and is freed here, since it never reaches the outlines freed at the
            // end.
            if (l->count >= 4)
                outlines.push_back(l);
            else
                Vtx_FreeList(l, 1);
        }
    if (outlines.empty())
        return;
    // Opened after the early returns, so it is matched by the Undo_PopTag at the end.
    Undo_BeginNonUndoable(w);
    DrawAttr attr = Dxf_DrawAttrOf(r, o, c.xf);
    attr.aperture = -1;
    attr.width = 0;
    const bool hatched = o->flags == 0 && o->name != "SOLID";
    PolyFillParams params {};
    if (hatched)
        Dxf_HatchFillParams(r, o, &params);
    for (Layer* target : layer->targets) {
        DrawAttr a = attr;
        a.layer = target;
        SList* made = Node_NewList();
        // The outlines are read again for each target layer, so they must outlive this loop.
        for (SList* l : outlines)
            PolyEng_EnclosedAreaItems(l, &a, made);
        // A ring's void is an area of its own: each outline and void becomes one filled polygon.
        SList* polygons = Node_NewList();
        for (Item* it = Item_First(made); it; it = it->next) {
            if (Item_GetKind(it) != kItemPolygon)
                continue;
            // The vertices are copied because the items in made are freed right after this loop.
            PolyEng_AddPolygonFromVerticesNoUndo(polygons, Item_CopyVertices(it->poly.outline), &a, 1);
        }
        Item_FreeAll(made);
        Node_FreeListHeader(made);
        // Hatching comes before the splice, while the list holds nothing but this hatch's
        // polygons.
        if (hatched)
            Model_Services().fillPolygonList(w, polygons, &params);
        // The items now belong to the call's list, so just the emptied header is freed.
        Item_SpliceListUndo(w, polygons, c.items);
        Node_FreeListHeader(polygons);
    }
    for (SList* l : outlines)
        Vtx_FreeList(l, 1);
    Undo_PopTag(w);
}
