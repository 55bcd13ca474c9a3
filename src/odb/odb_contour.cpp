/*
 * Converts contours to polygon engine geometry and back. On the way in, an island becomes a
 * polygon and its holes are added as void lines; points go through toUnits, which converts units
 * before it applies the optional transform. On the way out, the engine's segments are read into a
 * contour in inches, and Odb_ExportGeom turns geometry into line, arc or surface features. A
 * contour element stores its end but not its start, so the elements depend on their order. Engine
 * geometry that no list or outline accepts is deleted here.
 */
#include "odb/odb_contour.h"

#include <cmath>

#include "odb/odb_fexport.h"
#include "platform/kyvexpe/poly_wrap.h"

namespace {

constexpr int32_t kGeomCircle = 3, kGeomLine = 6, kGeomList = 7, kGeomPolygon = 8, kGeomRect = 9;

OdbPointUnits toUnits(double x, double y, OdbUnits units, const OdbTransform* t)
{
    OdbPointUnits p{Odb_FeatureToUnits(x, units), Odb_FeatureToUnits(y, units)};
    return t ? t->ApplyUnits(p) : p;
}

bool mirrors(const OdbTransform* t)
{
    // A negative determinant means the transform flips orientation: a=-1, b=0, c=0, d=1 gives -1
    // and mirrors, while the quarter turn a=0, b=1, c=-1, d=0 gives 1 and does not. The products
    // are taken in 64 bits so that large factors do not overflow.
    return t && int64_t{t->a} * t->d - int64_t{t->b} * t->c < 0;
}

OdbContourElem segment(cs_POINTREC end)
{
    return OdbContourElem{false, Odb_ExportInch(end.x), Odb_ExportInch(end.y), 0, 0, false};
}

OdbContourElem arc(cs_POINTREC end, cs_POINTREC centre, bool clockwise)
{
    return OdbContourElem{true, Odb_ExportInch(end.x), Odb_ExportInch(end.y), Odb_ExportInch(centre.x),
                          Odb_ExportInch(centre.y), clockwise};
}

void startAt(OdbPolygon* out, cs_POINTREC p)
{
    out->x = Odb_ExportInch(p.x), out->y = Odb_ExportInch(p.y);
}

bool fromSegments(PEGeom g, OdbPolygon* out)
{
    // The contour starts at the first vertex, and the scan then supplies the end of each segment.
    // A geometry without a readable vertex fails before a scan is opened.
    PEVertex first = Poly_FirstVtx(g);
    cs_POINTREC p{};
    if (!first || !Poly_GetVtxLoc(first, &p))
        return false;
    startAt(out, p);
    PESegScan scan = Poly_StartSegScan(g);
    cs_POINTREC s{}, e{}, c{};
    int32_t r = 0, cw = 0;
    // The scan returns 0 at its end and 2 for an arc. The radius is not kept, as centre and end
    // already give it.
    for (int32_t kind; (kind = Poly_NextSegment(scan, &s, &e, &c, &r, &cw)) != 0;)
        out->elements.push_back(kind == 2 ? arc(e, c, cw == 1) : segment(e));
    Poly_CloseSegScan(scan);
    return true;
}

OdbFeature surface()
{
    OdbFeature f;
    f.kind = OdbFeatureKind::Surface;
    return f;
}

// An open line as one line or arc feature per segment.
void exportOpenLine(OdbFeaturesFile& file, PEGeom g)
{
    PESegScan scan = Poly_StartSegScan(g);
    cs_POINTREC s{}, e{}, c{};
    int32_t r = 0, cw = 0;
    for (int32_t kind; (kind = Poly_NextSegment(scan, &s, &e, &c, &r, &cw)) != 0;) {
        OdbFeature f;
        f.kind = kind == 2 ? OdbFeatureKind::Arc : OdbFeatureKind::Line;
        // A separate feature has no predecessor to start from, so both ends are written, unlike in
        // a contour.
        f.x = Odb_ExportInch(s.x), f.y = Odb_ExportInch(s.y);
        f.xe = Odb_ExportInch(e.x), f.ye = Odb_ExportInch(e.y);
        if (kind == 2)
            f.xc = Odb_ExportInch(c.x), f.yc = Odb_ExportInch(c.y), f.clockwise = cw == 1;
        file.features.push_back(std::move(f));
    }
    Poly_CloseSegScan(scan);
}

bool closedLine(PEGeom g)
{
    cs_POINTREC a{}, b{};
    // The comparison is exact, in design units before rounding to inches. If a vertex cannot be
    // read, the line counts as open.
    return Poly_GetVtxLoc(Poly_FirstVtx(g), &a) && Poly_GetVtxLoc(Poly_LastVtx(g), &b) && a.x == b.x && a.y == b.y;
}

} // namespace

PEGeom Odb_PolygonToGeom(const OdbPolygon& polygon, OdbUnits units, const OdbTransform* t)
{
    PEGeom g = polygon.isHole ? KyvexPE_NewPELine() : KyvexPE_NewPEPoly();
    if (!g)
        return nullptr;
    // The transformed end of the previous element, carried along because the engine's arc call
    // needs the start as well.
    OdbPointUnits at = toUnits(polygon.x, polygon.y, units, t);
    Poly_AddVtx(g, at.x, at.y);
    for (const OdbContourElem& elem : polygon.elements) {
        OdbPointUnits end = toUnits(elem.x, elem.y, units, t);
        if (!elem.arc) {
            Poly_AddVtx(g, end.x, end.y);
        } else {
            OdbPointUnits c = toUnits(elem.cx, elem.cy, units, t);
            // An end at (300, 400) from the centre gives 500.5, truncated to 500. The cap keeps
            // the conversion to int32_t in range.
            double radius = std::hypot(double(end.x) - c.x, double(end.y) - c.y) + 0.5;
            int32_t r = static_cast<int32_t>(std::min(radius, double(INT32_MAX)));
            // Mirroring reverses the direction: a clockwise arc under a mirroring transform is
            // passed as not clockwise.
            bool cw = elem.clockwise != mirrors(t);
            // The radius is 0 when end and centre fall on the same unit; the element then becomes
            // a straight step to its end.
            if (r > 0)
                Poly_AddArcToLine(g, c.x, c.y, r, at.x, at.y, end.x, end.y, cw ? 1 : 0);
            else
                Poly_AddVtx(g, end.x, end.y);
        }
        at = end;
    }
    Poly_ClosePoly(g);
    return g;
}

PEGeom Odb_SurfaceToGeom(const OdbFeature& surface, OdbUnits units, const OdbTransform* t)
{
    PEGeom list = KyvexPE_NewPEList();
    if (!list)
        return nullptr;
    for (const OdbIsland& island : Odb_SurfaceIslands(surface)) {
        PEGeom outline = Odb_PolygonToGeom(*island.outline, units, t);
        if (!outline)
            continue;
        for (const OdbPolygon* hole : island.holes) {
            // The outline takes over a void line it accepts; a refused one still belongs to this
            // function and is deleted.
            if (PEGeom line = Odb_PolygonToGeom(*hole, units, t); line && !Poly_AddVoidLine(outline, line))
                Poly_DeleteGeom(line);
        }
        if (Poly_AddGeom(list, outline) != kPolyOk)
            Poly_DeleteGeom(outline);
    }
    if (Poly_GetListSize(list) > 0)
        return list;
    Poly_DeleteGeom(list);
    return nullptr;
}

bool Odb_PolygonFromGeom(PEGeom g, bool hole, OdbPolygon* out)
{
    *out = OdbPolygon{};
    out->isHole = hole;
    switch (KyvexPE_GetGeomType(g)) {
    case kGeomCircle: {
        cs_POINTREC c{};
        int32_t r = 0;
        if (!KyvexPE_GetCircle(g, &c, &r))
            return false;
        // The sum is made in 64 bits and capped at the coordinate limit, so a circle near the edge
        // cannot overflow. Centre x 100 and radius 50 start at x 150.
        cs_POINTREC start{static_cast<int32_t>(std::min<int64_t>(int64_t{c.x} + r, kOdbCoordLimit)), c.y};
        startAt(out, start);
        out->elements.push_back(arc(start, c, false));
        return true;
    }
    case kGeomLine:
    case kGeomPolygon: return fromSegments(g, out);
    case kGeomRect: {
        cs_POINTREC corners[4];
        if (!KyvexPE_GetRect(g, corners))
            return false;
        startAt(out, corners[0]);
        // The ends visited are corners 1, 2, 3 and 0, so the last segment returns to the start.
        for (int i = 1; i <= 4; ++i)
            out->elements.push_back(segment(corners[i % 4]));
        return true;
    }
    default: return false;
    }
}

void Odb_ExportGeom(OdbFeaturesFile& file, PEGeom g)
{
    int32_t type = KyvexPE_GetGeomType(g);
    if (type == kGeomList) {
        // Lists may be nested; their members are exported in order by recursion.
        for (PEGeom member = Poly_FirstGeom(g); member; member = Poly_NextGeom(member))
            Odb_ExportGeom(file, member);
        return;
    }
    OdbPolygon polygon;
    if (type == kGeomCircle && Odb_PolygonFromGeom(g, false, &polygon)) {
        OdbFeature f;
        f.kind = OdbFeatureKind::Arc;
        // An arc whose start equals its end stands for the full circle. Element 0 exists because a
        // successful circle conversion adds exactly one.
        f.x = f.xe = polygon.x, f.y = f.ye = polygon.y;
        f.xc = polygon.elements[0].cx, f.yc = polygon.elements[0].cy;
        file.features.push_back(std::move(f));
        return;
    }
    if (type == kGeomLine && !closedLine(g)) {
        exportOpenLine(file, g);
        return;
    }
    if (type != kGeomLine && type != kGeomPolygon && type != kGeomRect)
        return;
    // The outline goes in before the voids, since a hole belongs to the island ahead of it.
    OdbFeature f = surface();
    if (Odb_PolygonFromGeom(g, false, &polygon))
        f.polygons.push_back(std::move(polygon));
    PEGeom voids = type == kGeomPolygon ? KyvexPE_VoidList(g) : nullptr;
    for (PEGeom v = voids ? Poly_FirstGeom(voids) : nullptr; v; v = Poly_NextGeom(v)) {
        if (!Odb_PolygonFromGeom(v, true, &polygon))
            break;
        f.polygons.push_back(std::move(polygon));
    }
    if (!f.polygons.empty())
        file.features.push_back(std::move(f));
}
