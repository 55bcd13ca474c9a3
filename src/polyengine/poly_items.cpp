// Engine geometry into design records: bounds, chords of arcs, outlines and polygon items.
#include "polyengine/poly_items.h"

#include <cmath>
#include <cstdlib>

#include "core/pref_settings.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/list.h"
#include "model/vertex.h"
#include "platform/kyvexpe/poly_wrap.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadPerDeg = kPi / 180.0;
constexpr int32_t kDefaultDeviation = 635;     // 0.00005 inch
constexpr double kUnitsPerInch = 12700000.0;
constexpr double kMaxSector = 90.0;
constexpr double kMinSector = 0.5;             // 720 chords on a full circle at most
constexpr int kGeomArc = 1;
constexpr int kGeomList = 7;
constexpr int kGeomLine = 6;

// Sweep of an arc in degrees, in (0, 360]; start equal to end is the full circle.
double sweepOf(double a0, double a1, bool clockwise)
{
    // From 170 to -170 degrees the sweep is 20 counter-clockwise and 340 clockwise. The 1e-9
    // margin makes a difference that is zero but for rounding count as a full turn.
    double sweep = clockwise ? a0 - a1 : a1 - a0;
    while (sweep <= 1e-9)
        sweep += 360.0;
    while (sweep > 360.0)
        sweep -= 360.0;
    return sweep;
}

// Appends the segments of one scanned chain; answers the number of points appended.
int appendScan(PEGeom g, int32_t deviation, SList* vertices)
{
    PESegScan scan = Poly_StartSegScan(g);
    if (!scan)
        return 0;
    cs_POINTREC s, e, c;
    int32_t r = 0;
    int32_t cw = 0;
    int32_t kind;
    // Kind 0 ends the scan and kind 2 is an arc. Each segment contributes its start but not its
    // end, since the next one begins there; the closing vertex is left to PolyEng_OutlineVertices.
    while ((kind = Poly_NextSegment(scan, &s, &e, &c, &r, &cw)) != 0) {
        if (kind == 2) {
            double sector = PolyEng_SectorAngle(r, deviation);
            PolyEng_ArcToChords(GeomPoint{s.x, s.y}, GeomPoint{e.x, e.y}, GeomPoint{c.x, c.y}, cw ? -sector : sector, 0,
                             vertices);
        } else {
            Vtx_Append(vertices, s.x, s.y, 0);
        }
    }
    Poly_CloseSegScan(scan);
    // The total equals the points appended because the caller passes a new, empty list.
    return vertices->count;
}

int addPolygonOf(PEGeom g, const DrawAttr* attr, int polygonFlag, int32_t deviation, SList* items)
{
    // Arcs and open lines enclose no area, so they count as nothing added, not as an error.
    int type = KyvexPE_GetGeomType(g);
    if (type == kGeomArc || (type == kGeomLine))
        return 0;
    SList* outline = PolyEng_OutlineVertices(g, deviation);
    if (!outline)
        return 0;
    bool hasVoids = KyvexPE_HasVoids(g) != 0;
    // The flag affects just the type word; the voids below are attached whatever its value.
    int32_t polyType = polygonFlag == 1 && hasVoids ? kPolyType2 : kPolyPlain;
    Item* item = Item_AddPolygonNoUndoIfValid(items, outline, attr, 0);
    if (!item)
        return 0;
    item->poly.polyType = polyType;
    for (PEGeom v = KyvexPE_FirstVoid(g); v; v = KyvexPE_NextVoid(v)) {
        SList* hole = PolyEng_OutlineVertices(v, deviation);
        // A void with too few points is left out while its outline stays.
        if (hole)
            Item_AddPolygonNoUndoIfValid(item->poly.voids, hole, attr, 0);
    }
    return 1;
}

int addMembers(PEGeom g, const DrawAttr* attr, int polygonFlag, int32_t deviation, SList* items)
{
    // Lists are descended recursively, so nested members come out flat in their original order and
    // the counts add up over all levels.
    if (KyvexPE_GetGeomType(g) != kGeomList)
        return addPolygonOf(g, attr, polygonFlag, deviation, items);
    int added = 0;
    for (PEGeom m = Poly_FirstGeom(g); m; m = Poly_NextGeom(m))
        added += addMembers(m, attr, polygonFlag, deviation, items);
    return added;
}

} // namespace

int PolyEng_GetBounds(PEGeom g, Box* out)
{
    cs_POINTREC least = {0, 0};
    cs_POINTREC greatest = {0, 0};
    // The engine writes to locals first, so a failed call leaves the caller's box untouched.
    if (!g || !out || !KyvexPE_GetBounds(g, &least, &greatest))
        return 0;
    *out = Box{least.x, greatest.y, greatest.x, least.y};
    return 1;
}

int32_t PolyEng_ApertureArcDeviation()
{
    char text[64] = {};
    Pref_ReadString("Preferences", "Aper_Arc_Deviation", "0.00005", text, static_cast<int>(sizeof text));
    char* end = nullptr;
    double inches = std::strtod(text, &end);
    // An unparsed text leaves end at its beginning, and the negated comparison also rejects NaN.
    // The upper limit is tested in double, before rounding to 32 bits.
    if (end == text || !(inches > 0.0) || inches * kUnitsPerInch >= static_cast<double>(kGeomLimit))
        return kDefaultDeviation;
    // 0.00005 inch gives 635 units. A positive value can still round to 0, as 0.00000001 inch does
    // with 0.127, and then the default applies.
    int32_t units = Geom_Round(inches * kUnitsPerInch);
    return units > 0 ? units : kDefaultDeviation;
}

double PolyEng_SectorAngle(int32_t radius, int32_t deviation)
{
    // Besides setting the widest sector, this keeps the division and the acos argument below in
    // range.
    if (radius <= 0 || deviation <= 0 || deviation >= radius)
        return kMaxSector;
    // Radius 63500 with deviation 635 gives 2 acos(0.99), about 16.2 degrees.
    double angle = 2.0 * std::acos(1.0 - static_cast<double>(deviation) / radius) / kRadPerDeg;
    if (angle > kMaxSector)
        return kMaxSector;
    // At the lower bound the chord count wins over accuracy: with deviation 635 this starts near a
    // radius of 66.7 million units, beyond which chords stray farther than the deviation.
    return angle < kMinSector ? kMinSector : angle;
}

void PolyEng_ArcToChords(GeomPoint start, GeomPoint end, GeomPoint centre, double sectorAngle, int outer,
                      SList* vertices)
{
    if (!vertices || sectorAngle == 0.0 || !std::isfinite(sectorAngle))
        return;
    bool clockwise = sectorAngle < 0.0;
    double dx = static_cast<double>(start.x) - centre.x;
    double dy = static_cast<double>(start.y) - centre.y;
    double r = std::hypot(dx, dy);
    double a0 = std::atan2(dy, dx) / kRadPerDeg;
    double a1 = std::atan2(static_cast<double>(end.y) - centre.y, static_cast<double>(end.x) - centre.x) / kRadPerDeg;
    // Equal points are recognised by their coordinates, so a full circle does not depend on the
    // angle tolerance in sweepOf.
    double sweep = (start.x == end.x && start.y == end.y) ? 360.0 : sweepOf(a0, a1, clockwise);
    // The small subtraction keeps a quotient such as 3.0000000001 from costing a fourth chord.
    int n = static_cast<int>(std::ceil(sweep / std::fabs(sectorAngle) - 1e-9));
    if (n < 1)
        n = 1;
    // The sweep is divided evenly: 90 degrees with a sector of 40 gives 3 chords of 30, with inner
    // points at 30 and 60.
    double step = sweep / n * (clockwise ? -1.0 : 1.0);
    double radius = outer ? r / std::cos(std::fabs(step) / 2.0 * kRadPerDeg) : r;
    Vtx_Append(vertices, start.x, start.y, 0);
    for (int i = 1; i < n; ++i) {
        double a = (a0 + i * step) * kRadPerDeg;
        Vtx_Append(vertices, Geom_Round(centre.x + radius * std::cos(a)), Geom_Round(centre.y + radius * std::sin(a)), 0);
    }
}

int PolyEng_CloseVertexList(SList* vertices) { return Item_CloseVertexList(vertices); }

SList* PolyEng_OutlineVertices(PEGeom g, int32_t deviation)
{
    if (!g)
        return nullptr;
    SList* vertices = Node_NewList();
    // The points are counted before closing, because closing may append a repeat of the first
    // vertex. The list is still owned here, so either failure frees it.
    if (appendScan(g, deviation, vertices) < 3 || !PolyEng_CloseVertexList(vertices)) {
        Vtx_FreeList(vertices, 1);
        return nullptr;
    }
    return vertices;
}

int PolyEng_GeomToItemsFine(PEGeom g, const DrawAttr* attr, int polygonFlag, SList* items)
{
    return PolyEng_GeomToItemsWithin(g, attr, polygonFlag, PolyEng_ApertureArcDeviation(), items);
}

int PolyEng_GeomToItemsWithin(PEGeom g, const DrawAttr* attr, int polygonFlag, int32_t deviation, SList* items)
{
    if (!g || !attr || !items)
        return 0;
    return addMembers(g, attr, polygonFlag, deviation, items);
}

namespace {

// An enclosed area's polygons as PolyEng_GeomToItemsFine (polygonFlag 0) makes them of the engine's
// list: each outline and void closed, those of fewer than three points left out (and the voids
// of an outline left out with it).
struct EnclosedItems {
    const DrawAttr* attr;
    SList* items;
    // The outline that following void rings attach to; null while there is none or when the latest
    // outline was rejected.
    Item* polygon = nullptr;
    int added = 0;
};

SList* closedRing(const cs_POINTREC* points, int32_t n)
{
    SList* vertices = Node_NewList();
    if (!vertices)
        return nullptr;
    for (int32_t k = 0; k < n; ++k)
        Vtx_Append(vertices, points[k].x, points[k].y, 0);
    // Same acceptance rule as PolyEng_OutlineVertices, applied to points the engine hands over
    // directly.
    if (vertices->count < 3 || !PolyEng_CloseVertexList(vertices)) {
        Vtx_FreeList(vertices, 1);
        return nullptr;
    }
    return vertices;
}

// Called once for each ring: index 0 begins a new outline, and higher indices are voids of the
// outline before them. The state in self carries the current polygon from one call to the next.
void addEnclosedRing(void* self, int32_t index, const cs_POINTREC* points, int32_t n)
{
    EnclosedItems& made = *static_cast<EnclosedItems*>(self);
    // Cleared before the new ring is tried, so that if this outline is rejected its voids are
    // dropped instead of landing in the previous polygon.
    if (index == 0)
        made.polygon = nullptr;
    else if (!made.polygon)
        return;
    SList* ring = closedRing(points, n);
    if (!ring)
        return;
    if (index > 0) {
        Item_AddPolygonNoUndoIfValid(made.polygon->poly.voids, ring, made.attr, 0);
        return;
    }
    // Only outlines raise the count; voids return above.
    made.polygon = Item_AddPolygonNoUndoIfValid(made.items, ring, made.attr, 0);
    if (made.polygon) {
        made.polygon->poly.polyType = kPolyPlain;
        ++made.added;
    }
}

} // namespace

int PolyEng_EnclosedAreaItems(const SList* outline, const DrawAttr* attr, SList* items)
{
    if (!outline || !attr || !items)
        return 0;
    // The engine reads the outline's points where they stand (the ring's last vertex links back
    // to its first) and hands the area's rings back, with no chain or list of them made.
    const Vertex* at = Vtx_First(outline);
    // Captures nothing, so it can be passed as a plain function pointer; self points at the local
    // cursor, which moves on one vertex with each call.
    auto next = [](void* self) {
        const Vertex*& v = *static_cast<const Vertex**>(self);
        const cs_POINTREC p{v->x, v->y};
        v = v->next;
        return p;
    };
    EnclosedItems made{attr, items};
    // An empty list leaves the cursor null, and the count of 0 tells the engine there is nothing
    // to read.
    KyvexPE_EnclosedRingsOfRing(at ? outline->count : 0, next, &at, addEnclosedRing, &made);
    return made.added;
}

PEGeom PolyEng_ApertureGeomAt(const Aperture* ap, int32_t x, int32_t y) { return ap ? ap->NewGeometryAt(x, y) : nullptr; }
