// Geometry the CAD translators share.
#include "translators/cadcore/cadx_geom.h"

#include <cmath>
#include <cstdlib>

#include "model/geom_intersect.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/vertex.h"
#include "model/xf_point.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kNoAngle = 0.001;
constexpr int32_t kInLineTolerance = 1270;
constexpr double kInLineFactor = 1.001;

int32_t truncated(double value) { return static_cast<int32_t>(std::trunc(value)); }

} // namespace

double Cadx_DegToRad(double degrees) { return degrees * kPi * (1.0 / 180.0); }
double Cadx_RadToDeg(double radians) { return radians * 180.0 * (1.0 / kPi); }

GeomPoint Cadx_PointAtAngle(int32_t x, int32_t y, double distance, double radians)
{
    // The offsets are truncated before the centre is added, which keeps opposite points symmetric:
    // distance 10 gives +7, +7 at 45 degrees and -7, -7 at 225, wherever the centre lies.
    return {x + truncated(distance * std::cos(radians)), y + truncated(distance * std::sin(radians))};
}

GeomPoint Cadx_TextReference(int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin, double offset, double degrees,
                             int mirrored)
{
    const double a = XfPoint_NormalizeAngle(degrees);
    if (a <= kNoAngle)
        return {mirrored ? xmax : xmin, ymin};
    double o = a;
    // The strict comparison leaves exact multiples at 90 instead of 0, matching the <= tests below
    // that put 180 in the second quadrant and 270 in the third.
    while (o > 90.0)
        o -= 90.0;
    // Plain texts move by s and mirrored ones by c. For offset 100 at 180 degrees, o is 90, s is
    // 100 and c is 0, so the results are (xmax, ymin + 100) and, mirrored, (xmin, ymax).
    const int32_t s = truncated(offset * std::sin(Cadx_DegToRad(o)));
    const int32_t c = truncated(offset * std::cos(Cadx_DegToRad(o)));
    if (a <= 90.0)
        return mirrored ? GeomPoint {xmax, ymax - c} : GeomPoint {xmin + s, ymin};
    if (a <= 180.0)
        return mirrored ? GeomPoint {xmin + c, ymax} : GeomPoint {xmax, ymin + s};
    if (a <= 270.0)
        return mirrored ? GeomPoint {xmin, ymin + c} : GeomPoint {xmax - s, ymax};
    return mirrored ? GeomPoint {xmax - c, ymin} : GeomPoint {xmin, ymax - s};
}

int Cadx_SnapValue(int32_t* value, int32_t target)
{
    if (!value || !Cadx_WithinTolerance(*value, target, kCadxSnapDistance))
        return 0;
    *value = target;
    return 1;
}

int Cadx_SnapPoint(GeomPoint* point, int32_t x, int32_t y)
{
    // Both coordinates are checked before either is written, so a point never moves along one axis
    // alone.
    if (!point || !Cadx_WithinTolerance(point->x, x, kCadxSnapDistance) ||
        !Cadx_WithinTolerance(point->y, y, kCadxSnapDistance))
        return 0;
    *point = {x, y};
    return 1;
}

int Cadx_WithinTolerance(int32_t a, int32_t b, int32_t tolerance)
{
    // The difference is taken in 64 bits, as two coordinates of opposite sign can lie further
    // apart than an int32_t holds.
    return std::llabs(static_cast<int64_t>(a) - b) <= tolerance ? 1 : 0;
}

int Cadx_OutlinesFar(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t tolerance)
{
    // Each axis is compared on its own, not the straight distance: with tolerance 10, an offset of
    // (10, 10) still counts as near.
    return !Cadx_WithinTolerance(x1, x2, tolerance) || !Cadx_WithinTolerance(y1, y2, tolerance) ? 1 : 0;
}

SList* Cadx_RectOutline(int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin)
{
    return Vtx_ListFromBox(Box {xmin, ymax, xmax, ymin});
}

SList* Cadx_SimplifyOutline(const SList* outline, int32_t tolerance)
{
    const Vertex* first = Vtx_First(outline);
    if (!first)
        return nullptr;
    SList* kept = Node_NewList();
    if (!kept)
        return nullptr;
    GeomPoint last = Vtx_GetPoint(first);
    Vtx_Append(kept, last.x, last.y, 0);
    for (const Vertex* v = Vtx_Next(first); v; v = Vtx_Next(v)) {
        // Distance is measured from the last kept vertex, so small steps add up. With tolerance
        // 10, x values 0, 6, 12, 18 keep 0 and 12.
        const GeomPoint p = Vtx_GetPoint(v);
        if (!Cadx_OutlinesFar(p.x, p.y, last.x, last.y, tolerance))
            continue;
        Vtx_Append(kept, p.x, p.y, 0);
        last = p;
    }
    const GeomPoint start = Vtx_GetPoint(first);
    // Closure is judged on the source's last vertex, because thinning may have dropped it from the
    // copy.
    const GeomPoint end = Vtx_GetPoint(Vtx_Last(outline));
    if (Cadx_OutlinesFar(end.x, end.y, start.x, start.y, tolerance))
        return kept;
    // A closed triangle already needs four vertices, three corners and the return to the start.
    // The copy is freed here, as the caller gets null.
    if (Vtx_ListCount(kept) < 4) {
        Vtx_FreeList(kept, 1);
        return nullptr;
    }
    // The last kept vertex is the source's end or lies within the tolerance of it, so this moves
    // it by at most twice the tolerance per axis. It comes before the collinear pass because it
    // can turn the final segment.
    Vtx_SetPoint(Vtx_Last(kept), start.x, start.y);
    Cadx_RemoveCollinear(kept);
    return kept;
}

void Cadx_RemoveCollinear(SList* outline)
{
    Vertex* p = Vtx_First(outline);
    if (!p)
        return;
    Vtx_SetFlag(p, 0);
    Vertex* q = Vtx_Next(p);
    while (q) {
        Vtx_SetFlag(q, 0);
        Vertex* r = Vtx_Next(q);
        if (!r)
            break;
        Vtx_SetFlag(r, 0);
        // After a removal p stays, so a whole straight run is measured from the same start;
        // otherwise p advances to q. The first and last vertices are never removed, even when a
        // closed outline starts in the middle of a straight edge.
        if (Geom_ThreePointsInLine(Vtx_GetPoint(p), Vtx_GetPoint(q), Vtx_GetPoint(r), kInLineTolerance,
                                   kInLineFactor)) {
            Vtx_Remove(outline, q, 0);
            q = r;
        } else {
            p = q;
            q = r;
        }
    }
}

int Cadx_IsWritableLayer(const Layer* layer)
{
    // A null layer counts as not writable.
    return layer && layer->type != 13 && layer->type != kLayerTypeNc ? 1 : 0;
}

int Cadx_IsWritableLayerB(const Layer* layer) { return Cadx_IsWritableLayer(layer); }

int Cadx_IsCopperType(int32_t type) { return type == 0 || type == 3 || Cadx_IsInnerCopperType(type); }

int Cadx_IsInnerCopperType(int32_t type) { return type == 1 || type == 2 || type == 14; }

void Cadx_CountWritableLayers(const LayerList* list, int* copper, int* total)
{
    int c = 0;
    int t = 0;
    // A null list gives zero for both counts, and either output pointer may be null. Layer types
    // 0, 1, 3, 5 and 13 give 3 copper and 4 in total.
    for (const Layer* l = list ? list->head : nullptr; l; l = l->next) {
        if (!Cadx_IsWritableLayer(l))
            continue;
        ++t;
        if (Cadx_IsCopperType(l->type))
            ++c;
    }
    if (copper)
        *copper = c;
    if (total)
        *total = t;
}
