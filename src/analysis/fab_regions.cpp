// The copper regions of a layer as islands of the analysis database, and the polygon engine's
// connection of pieces that the net check uses: shapes, a uniform grid over their extents, and a
// union-find over shapes whose areas meet.
//
// Glossary
//   shape   one engine geometry with its extents and the record (item, node, via or pin) that
//           made it.
//   grid    cells of one size over the shapes' extents; each cell lists the shapes whose extents
//           meet it (CSR: cellStart, cellShapes). A pair of shapes is tested once, in the cell
//           that holds the lower left corner of the overlap of their extents.
//   root    the union-find representative of a shape; one piece per root.
#include "analysis/fab_regions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "analysis/fab_convert.h"
#include "analysis/fab_db.h"
#include "analysis/fab_fill.h"
#include "analysis/fab_geom.h"
#include "analysis/fab_islands.h"
#include "analysis/internal/fab_shapes.h"
#include "geodra/sdb/sdb_group.h"
#include "geodra/sdb/sdb_iter.h"
#include "geodra/sdb/sdb_records.h"
#include "geodra/sgu/sgu_dist.h"
#include "geodra/sgu/sgu_polylist.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/node_ref.h"
#include "model/vertex.h"
#include "model/via.h"
#include "platform/kyvexpe/kyvexpe.h"

namespace {

struct Shape {
    PEGeom g;
    Box box; // xmin, ymax, xmax, ymin
    const void* record;
    int32_t parent;
    bool clear; // cuts the shapes before it, is no copper itself
    std::vector<cs_POINTREC> witnesses; // points on the shape's boundary
};

Box boundsOf(PEGeom g)
{
    cs_POINTREC lo{}, hi{};
    KyvexPE_GetBounds(g, &lo, &hi);
    return Box{lo.x, hi.y, hi.x, lo.y};
}

constexpr size_t kMaxWitnesses = 32;

// Points on the boundary of the members of g (at most kMaxWitnesses): the vertices of polygons,
// lines and rectangles, the rightmost point of circles; none for other kinds.
void boundaryPoints(PEGeom g, std::vector<cs_POINTREC>* out)
{
    bool list = KyvexPE_GetGeomType(g) == kPEList;
    for (PEGeom m = list ? KyvexPE_FirstGeom(g) : g; m && out->size() < kMaxWitnesses;
         m = list ? KyvexPE_NextGeom(m) : nullptr) {
        int32_t type = KyvexPE_GetGeomType(m);
        if (type == kPECircle) {
            cs_POINTREC c{};
            int32_t r = 0;
            if (KyvexPE_GetCircle(m, &c, &r))
                out->push_back(cs_POINTREC{c.x + r, c.y});
        } else if (type == kPEPolygon || type == kPELine || type == kPERect) {
            for (PEVertex v = KyvexPE_FirstVtx(m); v && out->size() < kMaxWitnesses; v = KyvexPE_NextVtx(v)) {
                cs_POINTREC p{};
                if (KyvexPE_GetVtxLoc(v, &p))
                    out->push_back(p);
            }
        }
    }
}

bool anyWitnessIn(const Shape& from, const Shape& in)
{
    for (const cs_POINTREC& p : from.witnesses)
        if (Geom_PointInBox(p.x, p.y, in.box) && KyvexPE_PtInPolys(in.g, p.x, p.y))
            return true;
    return false;
}

// Two shapes meet when a boundary point of either lies in (or on) the other, which settles most
// touching pairs (a trace ending on a pad) without the engine's distance; the distance, exact on
// arcs, settles the rest.
bool shapesMeet(const Shape& a, const Shape& b)
{
    if (anyWitnessIn(a, b) || anyWitnessIn(b, a))
        return true;
    cs_POINTREC pa{}, pb{};
    return KyvexPE_Distance(a.g, b.g, &pa, &pb) <= 0;
}

} // namespace

struct PieceLayer {
    std::vector<Shape> shapes;
    int64_t x0 = 0, y0 = 0, cell = 1;
    int32_t nx = 1, ny = 1;
    std::vector<int32_t> cellStart;
    std::vector<int32_t> cellShapes;
    ~PieceLayer()
    {
        for (Shape& s : shapes)
            KyvexPE_DeleteGeom(s.g);
    }

    // Decides for two shapes whose extents meet; null: shapesMeet.
    std::function<bool(int32_t, int32_t)> meet;

    int32_t find(int32_t i)
    {
        while (shapes[i].parent != i) {
            shapes[i].parent = shapes[shapes[i].parent].parent;
            i = shapes[i].parent;
        }
        return i;
    }

    int32_t cellX(int64_t x) const { return static_cast<int32_t>(std::clamp<int64_t>((x - x0) / cell, 0, nx - 1)); }
    int32_t cellY(int64_t y) const { return static_cast<int32_t>(std::clamp<int64_t>((y - y0) / cell, 0, ny - 1)); }

    void buildGrid();
    void unite();
};

// One layer's copper regions: the layer copied into the analysis database, merged there, and its
// islands; each record copied in keeps a point of its copper for the lookup by record.
struct FabLayer {
    Layer* layer = nullptr;
    int32_t dbLayer = -1;
    bool ready = false;
    IslandTable* islands = nullptr;
    std::vector<FabRegion> regions;
    std::unordered_map<const void*, GeomPoint> witnessOf;
    std::unordered_map<Net*, std::vector<int32_t>> byNet;
    DBD_GeomHdr* clears = nullptr; // the clear items' areas, cut out after the merge
    // A composite's copper: the entries' database layers and polarities in the stack's order (the
    // layer's own among them), added and cut in that order; empty for a layer alone.
    std::vector<std::pair<int32_t, int32_t>> stages;

    ~FabLayer()
    {
        Fab_FreeIslandTable(islands);
        Fab_DeleteGeom(clears);
    }
    void finish(Workspace* w);
};

struct FabDb {
    struct PlaneAreas {
        Layer* layer;
        Box box;
        int64_t signature;
        SList* areas; // owned plane-area polygons, entered nowhere
    };
    Workspace* w = nullptr;
    std::vector<std::unique_ptr<FabLayer>> layers;
    std::vector<PlaneAreas> planes;

    ~FabDb()
    {
        for (PlaneAreas& p : planes)
            Item_FreeList(p.areas);
    }
};

namespace {

// What the plane's areas depend on besides the extents: the records drawn on it (its reference
// lists without its own areas) and the vias, counted.
int64_t planeSignature(Workspace* w, const Layer* plane)
{
    int64_t n = 0;
    for (ItemRef* ref = Item_FirstRef(plane->itemRefs); ref; ref = ref->next)
        n += Net_IsPlaneArea(ref->item) ? 0 : 1;
    for (NodeRef* ref = Node_RefFirst(plane->nodeRefs); ref; ref = Node_RefNext(ref))
        n += int64_t{1} << 20;
    n += static_cast<int64_t>(Via_DesignList(w)->count) << 40;
    for (const Net* net = Net_DesignList(w)->head; net; net = net->next)
        n += static_cast<int64_t>(net->vias ? net->vias->count : 0) << 40;
    return n;
}

} // namespace

const SList* Fab_DbCachedPlane(FabDb* db, const Layer* plane, const Box& box)
{
    if (!db)
        return nullptr;
    for (const FabDb::PlaneAreas& p : db->planes)
        if (p.layer == plane && Geom_BoxesEqual(p.box, box) && p.signature == planeSignature(db->w, plane))
            return p.areas;
    return nullptr;
}

void Fab_DbKeepPlane(FabDb* db, Layer* plane, const Box& box, SList* areas)
{
    if (!db) {
        Item_FreeList(areas);
        return;
    }
    for (FabDb::PlaneAreas& p : db->planes)
        if (p.layer == plane) {
            Item_FreeList(p.areas);
            p = FabDb::PlaneAreas{plane, box, planeSignature(db->w, plane), areas};
            return;
        }
    db->planes.push_back(FabDb::PlaneAreas{plane, box, planeSignature(db->w, plane), areas});
}

struct FabRegionMap {
    FabLayer* layer;
};

void PieceLayer::buildGrid()
{
    int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN, dims = 0;
    for (const Shape& s : shapes) {
        minX = std::min<int64_t>(minX, s.box.xmin);
        minY = std::min<int64_t>(minY, s.box.ymin);
        maxX = std::max<int64_t>(maxX, s.box.xmax);
        maxY = std::max<int64_t>(maxY, s.box.ymax);
        dims += std::max<int64_t>(s.box.xmax - s.box.xmin, s.box.ymax - s.box.ymin);
    }
    size_t n = shapes.size();
    if (n == 0)
        minX = minY = maxX = maxY = 0;
    // About one cell per shape, and no cell smaller than the average shape, so that a shape meets
    // a few cells only.
    double area = static_cast<double>(maxX - minX + 1) * static_cast<double>(maxY - minY + 1);
    int64_t side = static_cast<int64_t>(std::sqrt(area / static_cast<double>(std::max<size_t>(n, 1)))) + 1;
    cell = std::max<int64_t>(side, n ? dims / static_cast<int64_t>(n) + 1 : 1);
    x0 = minX;
    y0 = minY;
    nx = static_cast<int32_t>(std::min<int64_t>((maxX - minX) / cell + 1, 4096));
    ny = static_cast<int32_t>(std::min<int64_t>((maxY - minY) / cell + 1, 4096));
    cellStart.assign(static_cast<size_t>(nx) * ny + 1, 0);
    auto forCells = [&](const Box& b, auto&& fn) {
        for (int32_t cy = cellY(b.ymin); cy <= cellY(b.ymax); ++cy)
            for (int32_t cx = cellX(b.xmin); cx <= cellX(b.xmax); ++cx)
                fn(static_cast<size_t>(cy) * nx + cx);
    };
    for (const Shape& s : shapes)
        if (!s.clear)
            forCells(s.box, [&](size_t c) { ++cellStart[c + 1]; });
    for (size_t c = 0; c + 1 < cellStart.size(); ++c)
        cellStart[c + 1] += cellStart[c];
    cellShapes.assign(cellStart.back(), 0);
    std::vector<int32_t> fill(cellStart.begin(), cellStart.end() - 1);
    for (size_t i = 0; i < n; ++i)
        if (!shapes[i].clear)
            forCells(shapes[i].box, [&](size_t c) { cellShapes[fill[c]++] = static_cast<int32_t>(i); });
}

void PieceLayer::unite()
{
    for (size_t i = 0; i < shapes.size(); ++i)
        shapes[i].parent = static_cast<int32_t>(i);
    for (size_t c = 0; c + 1 < cellStart.size(); ++c) {
        int32_t cx = static_cast<int32_t>(c % nx), cy = static_cast<int32_t>(c / nx);
        for (int32_t a = cellStart[c]; a < cellStart[c + 1]; ++a) {
            for (int32_t b = a + 1; b < cellStart[c + 1]; ++b) {
                Shape& sa = shapes[cellShapes[a]];
                Shape& sb = shapes[cellShapes[b]];
                if (!Geom_BoxesOverlap(sa.box, sb.box))
                    continue;
                if (cellX(std::max(sa.box.xmin, sb.box.xmin)) != cx || cellY(std::max(sa.box.ymin, sb.box.ymin)) != cy)
                    continue;
                int32_t ra = find(cellShapes[a]), rb = find(cellShapes[b]);
                if (ra == rb)
                    continue;
                bool joined = meet ? meet(cellShapes[a], cellShapes[b])
                                   : shapesMeet(shapes[cellShapes[a]], shapes[cellShapes[b]]);
                if (joined)
                    shapes[std::max(ra, rb)].parent = std::min(ra, rb);
            }
        }
    }
}

namespace {

// The stack of a composite into the layer's own database layer: each dark entry's copper added,
// each clear entry's cut away from what lies below it (a cut of overlapping shapes cuts each; the
// growth of finish() unites them).
void composeStages(FabSection* section, int32_t dbLayer, const std::vector<std::pair<int32_t, int32_t>>& stages)
{
    DBD_GeomHdr* own = Fab_CopyGeomList(section->GetFirstGeom(dbLayer, 1));
    section->DeleteLayType(dbLayer, 1);
    for (const auto& [stage, polarity] : stages) {
        if (stage == dbLayer) {
            section->WriteObjects(dbLayer, 1, own);
            own = nullptr;
        } else if (polarity < 0) {
            DBD_GeomHdr* copper = Fab_CopyGeomList(section->GetFirstGeom(dbLayer, 1));
            DBD_GeomHdr* cut = Fab_CopyGeomList(section->GetFirstGeom(stage, 1));
            Fab_SubtractGeom(&copper, &cut);
            Fab_DeleteGeom(cut);
            section->DeleteLayType(dbLayer, 1);
            section->WriteObjects(dbLayer, 1, copper);
        } else {
            section->WriteObjects(dbLayer, 1, Fab_CopyGeomList(section->GetFirstGeom(stage, 1)));
        }
    }
    Fab_DeleteGeom(own);
}

// Room kept between a stroke's end disc and the boundary of the copper said to cover it: the cover
// test is in floating point, and a disc dropped wrongly would change the copper.
constexpr double kCoverMargin = 4.0;

// A pad's outline that may cover the end discs of strokes, with its extents.
struct CoverShape {
    DBD_GeomHdr* g;
    double x0, y0, x1, y1;
};

double segmentDistance(double px, double py, const DBD_GeomPoint& a, const DBD_GeomPoint& b)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// 1 when the closed disc lies inside the polygon, its boundary kept at kCoverMargin or more. An arc
// counts as its whole circle, which can only refuse a disc that fits.
bool discInside(const CoverShape& s, double x, double y, double r)
{
    const double reach = r + kCoverMargin;
    if (x - reach < s.x0 || x + reach > s.x1 || y - reach < s.y0 || y + reach > s.y1)
        return false;
    DBD_GeomHdr* g = s.g;
    const int32_t n = g->GetPointCount();
    for (int32_t i = 0; i + 1 < n; ++i) {
        const DBD_GeomArc* arc = g->HasArcs() ? g->GetArc(i) : nullptr;
        const double d = arc ? std::abs(std::hypot(x - arc->x, y - arc->y) - std::abs(double(arc->radius)))
                             : segmentDistance(x, y, *g->GetPoint(i), *g->GetPoint(i + 1));
        if (d < reach)
            return false;
    }
    const SYS_Point p(static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y)));
    return SGU::PtInPoly(&p, g, 0) == 1;
}

// The shapes of the list that can cover a disc: filled closed polygons (a round pad is two half
// circles on three corners) of at most kMaxCoverCorners corners, without width and without voids
// (a void would follow its outline).
constexpr int32_t kMaxCoverCorners = 64;

std::vector<CoverShape> coverShapes(DBD_GeomHdr* list)
{
    std::vector<CoverShape> out;
    for (DBD_GeomHdr* g = list; g; g = SGU_ListNext(g)) {
        DBD_GeomHdr* next = SGU_ListNext(g);
        if (g->node.kind != SGN_POLY || !g->data || !g->IsFilled() || g->IsClockwise() || g->GetWidth() != 0 ||
            (next && next->IsClockwise()))
            continue;
        const int32_t n = g->GetPointCount();
        if (n < 3 || n > kMaxCoverCorners || g->GetPoint(0)->x != g->GetPoint(n - 1)->x ||
            g->GetPoint(0)->y != g->GetPoint(n - 1)->y)
            continue;
        SYS_Box box;
        ODB_PolyGeomIter iter;
        iter.SetParent(g);
        iter.GetExtents(&box, 0);
        out.push_back(CoverShape{g, double(box.x0), double(box.y0), double(box.x1), double(box.y1)});
    }
    return out;
}

// The cover shapes by the cells of a uniform grid their extents meet.
struct CoverGrid {
    double x0 = 0, y0 = 0, cell = 1;
    int64_t nx = 1, ny = 1;
    std::vector<std::vector<int32_t>> cells;

    explicit CoverGrid(const std::vector<CoverShape>& shapes)
    {
        if (shapes.empty())
            return;
        double x1 = shapes[0].x1, y1 = shapes[0].y1, size = 0;
        x0 = shapes[0].x0, y0 = shapes[0].y0;
        for (const CoverShape& s : shapes) {
            x0 = std::min(x0, s.x0), y0 = std::min(y0, s.y0);
            x1 = std::max(x1, s.x1), y1 = std::max(y1, s.y1);
            size += std::max(s.x1 - s.x0, s.y1 - s.y0);
        }
        // About the size of a shape, at most 1024 cells a side and about four cells a shape: a
        // layer of few pads far apart takes no million empty cells.
        const double n = double(shapes.size());
        cell = std::max({1.0, size / n, (x1 - x0) / 1024.0, (y1 - y0) / 1024.0, std::sqrt((x1 - x0) * (y1 - y0) / (4.0 * n))});
        nx = int64_t((x1 - x0) / cell) + 1;
        ny = int64_t((y1 - y0) / cell) + 1;
        cells.resize(size_t(nx * ny));
        for (size_t i = 0; i < shapes.size(); ++i)
            for (int64_t cy = cellOf(shapes[i].y0, y0, ny); cy <= cellOf(shapes[i].y1, y0, ny); ++cy)
                for (int64_t cx = cellOf(shapes[i].x0, x0, nx); cx <= cellOf(shapes[i].x1, x0, nx); ++cx)
                    cells[size_t(cy * nx + cx)].push_back(static_cast<int32_t>(i));
    }
    int64_t cellOf(double v, double origin, int64_t count) const
    {
        return std::clamp<int64_t>(int64_t((v - origin) / cell), 0, count - 1);
    }
    const std::vector<int32_t>* at(double x, double y) const
    {
        if (cells.empty())
            return nullptr;
        return &cells[size_t(cellOf(y, y0, ny) * nx + cellOf(x, x0, nx))];
    }
};

// A filled counter-clockwise disc of two arcs on one circle without width: its centre and radius.
bool discOf(DBD_GeomHdr* g, double* x, double* y, double* r)
{
    if (g->node.kind != SGN_POLY || !g->data || !g->IsFilled() || g->IsClockwise() || !g->HasArcs() ||
        g->GetWidth() != 0 || g->GetPointCount() != 3)
        return false;
    const DBD_GeomPoint* p = g->GetPoint(0);
    const DBD_GeomPoint* q = g->GetPoint(2);
    const DBD_GeomArc* a = g->GetArc(0);
    const DBD_GeomArc* b = g->GetArc(1);
    if (p->x != q->x || p->y != q->y || !a || !b || a->x != b->x || a->y != b->y || a->radius != b->radius ||
        a->radius <= 0)
        return false;
    *x = a->x, *y = a->y, *r = a->radius;
    return true;
}

// Whether two polygons without voids are the same geometry: corners, arcs, width and fill.
bool sameShape(DBD_GeomHdr* a, DBD_GeomHdr* b)
{
    const int32_t n = a->GetPointCount();
    if (n != b->GetPointCount() || a->GetWidth() != b->GetWidth() || a->IsFilled() != b->IsFilled() ||
        a->IsClockwise() != b->IsClockwise() || a->HasArcs() != b->HasArcs())
        return false;
    for (int32_t i = 0; i < n; ++i) {
        const DBD_GeomPoint* p = a->GetPoint(i);
        const DBD_GeomPoint* q = b->GetPoint(i);
        if (p->x != q->x || p->y != q->y)
            return false;
        if (a->HasArcs() && i + 1 < n) {
            const DBD_GeomArc* u = a->GetArc(i);
            const DBD_GeomArc* v = b->GetArc(i);
            if ((u == nullptr) != (v == nullptr) || (u && (u->x != v->x || u->y != v->y || u->radius != v->radius)))
                return false;
        }
    }
    return true;
}

// The shapes of the layer that add no copper to the others: a polygon without voids that repeats
// an earlier one exactly (a pad drawn twice), and a disc that lies inside a pad's outline (the
// smaller of two concentric pads). Each lies on copper that stays, so the union is the same; but
// a coincident or nested circle keeps the area engine from joining its arcs' chords into runs, so
// that every chord of both went through the union on its own.
std::vector<char> redundantShapes(const std::vector<DBD_GeomHdr*>& shapes, const std::vector<CoverShape>& covers,
                                  const CoverGrid& grid)
{
    std::vector<char> drop(shapes.size(), 0);
    auto voidFree = [&](size_t i) {
        DBD_GeomHdr* g = shapes[i];
        return g->node.kind == SGN_POLY && g->data && !g->IsClockwise() &&
               (i + 1 == shapes.size() || !shapes[i + 1]->IsClockwise());
    };
    auto hashOf = [](DBD_GeomHdr* g) {
        uint64_t h = uint64_t(uint32_t(g->GetPointCount())) * 0x9E3779B97F4A7C15ull ^ uint32_t(g->GetWidth());
        for (int32_t i = 0; i < g->GetPointCount(); ++i) {
            const DBD_GeomPoint* p = g->GetPoint(i);
            h = (h ^ ((uint64_t(uint32_t(p->x)) << 32) | uint32_t(p->y))) * 0x100000001B3ull;
        }
        return h;
    };
    std::unordered_multimap<uint64_t, size_t> seen;
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (!voidFree(i) || shapes[i]->GetPointCount() < 2)
            continue;
        const uint64_t h = hashOf(shapes[i]);
        const auto [from, to] = seen.equal_range(h);
        for (auto it = from; it != to && !drop[i]; ++it)
            drop[i] = sameShape(shapes[it->second], shapes[i]) ? 1 : 0;
        if (!drop[i])
            seen.emplace(h, i);
    }
    for (size_t i = 0; i < shapes.size(); ++i) {
        double x = 0, y = 0, r = 0;
        if (drop[i] || !voidFree(i) || !discOf(shapes[i], &x, &y, &r))
            continue;
        if (const std::vector<int32_t>* cell = grid.at(x, y))
            for (int32_t c : *cell)
                if (covers[size_t(c)].g != shapes[i] && discInside(covers[size_t(c)], x, y, r)) {
                    drop[i] = 1;
                    break;
                }
    }
    return drop;
}

// By shape, those redundantShapes would leave out; empty when there is none.
std::vector<char> redundantOf(const std::vector<DBD_GeomHdr*>& shapes)
{
    const std::vector<CoverShape> covers = coverShapes(shapes.empty() ? nullptr : shapes.front());
    const CoverGrid grid(covers);
    std::vector<char> drop = redundantShapes(shapes, covers, grid);
    if (std::none_of(drop.begin(), drop.end(), [](char d) { return d != 0; }))
        drop.clear();
    return drop;
}

// A straight stroke, an arc stroke whose outline is a plain ring sector, or a polyline of them.
bool outlinable(DBD_GeomHdr* g) { return Fab_IsStraightStroke(g) || Fab_IsOutlinedArcStroke(g) || Fab_IsPolylineStroke(g); }

// A point as one key: its x in the high half, its y in the low.
uint64_t pointKey(const DBD_GeomPoint* p) { return (uint64_t(uint32_t(p->x)) << 32) | uint32_t(p->y); }

// A stroke's end: where it lies, its half width, the direction it points out of the stroke, and
// how far back from it the stroke's body is sure to cover a disc about the end on its own side.
struct StrokeEnd {
    uint64_t at;
    int32_t r;
    double dx, dy, reach;
    size_t shape;
    int end; // 0 the stroke's first point, 1 its last
};

// The ends of the straight and bent strokes, sorted by point.
std::vector<StrokeEnd> strokeEnds(const std::vector<DBD_GeomHdr*>& shapes, const std::vector<char>& straight,
                                  const std::vector<char>& bent)
{
    std::vector<StrokeEnd> ends;
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (!straight[i] && !bent[i])
            continue;
        DBD_GeomHdr* g = shapes[i];
        const int32_t r = g->GetWidth() / 2;
        const DBD_GeomPoint* a = g->GetPoint(0);
        const DBD_GeomPoint* b = g->GetPoint(1);
        const double length = std::hypot(double(b->x) - a->x, double(b->y) - a->y);
        if (straight[i]) {
            ends.push_back({pointKey(a), r, double(a->x) - b->x, double(a->y) - b->y, length, i, 0});
            ends.push_back({pointKey(b), r, double(b->x) - a->x, double(b->y) - a->y, length, i, 1});
            continue;
        }
        // Along an arc the way it runs is its radius turned a quarter in its sense; its body covers
        // a disc about an end up to half its chord (an arc stroke outlined is no shorter).
        const DBD_GeomArc* arc = g->GetArc(0);
        const double sense = arc->radius > 0 ? 1.0 : -1.0;
        const double ax = double(a->x) - arc->x, ay = double(a->y) - arc->y;
        const double bx = double(b->x) - arc->x, by = double(b->y) - arc->y;
        ends.push_back({pointKey(a), r, sense * ay, -sense * ax, length / 2, i, 0});
        ends.push_back({pointKey(b), r, -sense * by, sense * bx, length / 2, i, 1});
    }
    std::sort(ends.begin(), ends.end(), [](const StrokeEnd& u, const StrokeEnd& v) { return u.at < v.at; });
    return ends;
}

// By point, the largest radius up to which a disc about it lies inside two strokes that end there
// and go on from each other in a straight line (a track split in two, an arc track leaving a
// straight one along its tangent): each covers the half of the disc on its side, so neither end
// needs its cap, nor does any smaller end disc at that point. Their directions may part by no more
// than leaves a sliver of one unit at the radius, which the growth by the unit closes.
std::unordered_map<uint64_t, int32_t> throughRadii(const std::vector<StrokeEnd>& ends)
{
    std::unordered_map<uint64_t, int32_t> through;
    for (size_t g0 = 0, g1 = 0; g0 < ends.size(); g0 = g1) {
        for (g1 = g0 + 1; g1 < ends.size() && ends[g1].at == ends[g0].at;)
            ++g1;
        int32_t best = 0;
        for (size_t i = g0; i < g1; ++i)
            for (size_t j = i + 1; j < g1; ++j) {
                const StrokeEnd& u = ends[i];
                const StrokeEnd& v = ends[j];
                const double s = std::min({double(u.r), double(v.r), u.reach, v.reach});
                const double norms = std::hypot(u.dx, u.dy) * std::hypot(v.dx, v.dy);
                const double dot = u.dx * v.dx + u.dy * v.dy, cross = u.dx * v.dy - u.dy * v.dx;
                if (dot < 0 && s * std::abs(cross) <= norms && s > best)
                    best = int32_t(s);
            }
        if (best > 0)
            through.emplace(ends[g0].at, best);
    }
    return through;
}

// At a bend, a point where two strokes of one half width end and nothing else does, the one that
// keeps its cap while the other ends square needs only the cap's sector outside both bodies: each
// body covers the half of the end's disc on its side, and the two halves leave open the sector
// between their outer corners. The round end becomes that sector, from its outer corner to the
// other's (a bend of less than 80 degrees, an arc's body at least the half width long), which
// spares the area engine the cap's chords inside the other body.
void bendWedges(const std::vector<DBD_GeomHdr*>& shapes, const std::vector<StrokeEnd>& ends,
                std::vector<std::array<FabStrokeCap, 2>>* caps)
{
    const double kMaxBendCos = std::cos(80.0 * 3.14159265358979323846 / 180.0);
    for (size_t g0 = 0, g1 = 0; g0 < ends.size(); g0 = g1) {
        for (g1 = g0 + 1; g1 < ends.size() && ends[g1].at == ends[g0].at;)
            ++g1;
        if (g1 - g0 != 2)
            continue;
        for (int k = 0; k < 2; ++k) {
            const StrokeEnd& u = ends[g0 + size_t(k)];     // keeps its cap
            const StrokeEnd& v = ends[g0 + size_t(1 - k)]; // ends square
            FabStrokeCap& cap = (*caps)[u.shape][size_t(u.end)];
            const FabStrokeCap& other = (*caps)[v.shape][size_t(v.end)];
            // A straight body shorter than the half width leaves the part of the disc past its
            // other end to the disc (or the bend) there, which is nearer to every such point.
            auto long_ = [&](const StrokeEnd& e) { return !shapes[e.shape]->HasArcs() || e.reach >= u.r; };
            if (!cap.round || other.round || other.wedge || u.r != v.r || !long_(u) || !long_(v))
                continue;
            // The bend: the angle between the one's way out and the other's way in.
            const double norms = std::hypot(u.dx, u.dy) * std::hypot(v.dx, v.dy);
            const double bendCos = -(u.dx * v.dx + u.dy * v.dy) / norms;
            if (!(bendCos >= kMaxBendCos))
                continue;
            int32_t ox = 0, oy = 0;
            if (!Fab_StrokeEndOffset(shapes[v.shape], v.end, &ox, &oy))
                continue;
            // The other's outer corner: of its two, the one on the side the first points to.
            const double toward = double(ox) * u.dx + double(oy) * u.dy;
            if (toward == 0)
                continue;
            const int sign = toward > 0 ? 1 : -1;
            const DBD_GeomPoint* p = shapes[v.shape]->GetPoint(v.end);
            cap.round = 0;
            cap.wedge = 1;
            cap.toX = p->x + sign * ox;
            cap.toY = p->y + sign * oy;
        }
    }
}

// Every straight stroke of the layer's copper, and every arc stroke of a plain outline, becomes the
// outline of its area: the area engine unites outlines many times faster than it widens strokes. An end whose disc other copper covers
// (the pad or via pad the track ends in, the wider or earlier of the tracks meeting there) is
// left square: the copper is the same, and the engine is spared the arcs of ends that lie on one
// another or inside pads, which cost it most.
void outlineStrokes(FabSection* section, int32_t dbLayer)
{
    // A layer without a stroke to outline (a plane of pours) is left as it is, uncopied, or only
    // loses the shapes other copper covers, found once.
    {
        bool anyStroke = false;
        std::vector<DBD_GeomHdr*> shapes;
        for (DBD_GeomHdr* g = section->GetFirstGeom(dbLayer, 1); g; g = SGU_ListNext(g)) {
            anyStroke = anyStroke || outlinable(g);
            shapes.push_back(g);
        }
        if (!anyStroke) {
            const std::vector<char> drop = redundantOf(shapes);
            if (drop.empty())
                return;
            std::vector<DBD_GeomHdr*> copies;
            for (DBD_GeomHdr* g = Fab_CopyGeomList(shapes.front()); g; g = SGU_ListNext(g))
                copies.push_back(g);
            for (DBD_GeomHdr* g : copies)
                g->next = 0;
            DBD_GeomHdr* head = nullptr;
            DBD_GeomHdr* tail = nullptr;
            for (size_t i = 0; i < copies.size(); ++i) {
                if (drop[i]) {
                    Fab_DeleteGeom(copies[i]);
                    continue;
                }
                if (tail)
                    tail->next = Db_ToAddr(copies[i]);
                else
                    head = copies[i];
                tail = copies[i];
            }
            section->DeleteLayType(dbLayer, 1);
            section->WriteObjects(dbLayer, 1, head);
            return;
        }
    }
    DBD_GeomHdr* list = Fab_CopyGeomList(section->GetFirstGeom(dbLayer, 1));
    std::vector<DBD_GeomHdr*> shapes;
    for (DBD_GeomHdr* g = list; g; g = SGU_ListNext(g))
        shapes.push_back(g);
    // A polyline stroke goes as its straight pieces, which are outlined like any straight stroke.
    if (std::any_of(shapes.begin(), shapes.end(), [](DBD_GeomHdr* g) { return Fab_IsPolylineStroke(g); })) {
        std::vector<DBD_GeomHdr*> split;
        for (size_t i = 0; i < shapes.size(); ++i) {
            DBD_GeomHdr* g = shapes[i];
            const bool voids = i + 1 < shapes.size() && shapes[i + 1]->IsClockwise();
            std::vector<DBD_GeomHdr*> pieces = voids ? std::vector<DBD_GeomHdr*>{} : Fab_PolylinePieces(g);
            if (pieces.empty()) {
                split.push_back(g);
                continue;
            }
            g->next = g->prev = 0;
            Fab_DeleteGeom(g);
            split.insert(split.end(), pieces.begin(), pieces.end());
        }
        shapes = std::move(split);
        for (size_t i = 0; i < shapes.size(); ++i) {
            shapes[i]->prev = i > 0 ? Db_ToAddr(shapes[i - 1]) : 0;
            shapes[i]->next = i + 1 < shapes.size() ? Db_ToAddr(shapes[i + 1]) : 0;
        }
        list = shapes.empty() ? nullptr : shapes.front();
    }
    const std::vector<CoverShape> covers = coverShapes(list);
    const CoverGrid grid(covers);
    const std::vector<char> drop = redundantShapes(shapes, covers, grid);
    // The end disc of the largest half width at each point, the first stroke's of equal ones.
    std::unordered_map<uint64_t, std::pair<int32_t, size_t>> widest;
    // A pad's disc about a stroke's end holds the end disc of a radius up to its own: the discs go
    // first, so that a stroke of the same radius leaves its cap to the pad.
    for (size_t i = 0; i < shapes.size(); ++i) {
        double x = 0, y = 0, r = 0;
        if (!drop[i] && discOf(shapes[i], &x, &y, &r)) {
            const DBD_GeomPoint centre{int32_t(x), int32_t(y)};
            auto [it, fresh] = widest.emplace(pointKey(&centre), std::make_pair(int32_t(r), i));
            if (!fresh && int32_t(r) > it->second.first)
                it->second = {int32_t(r), i};
        }
    }
    std::vector<char> straight(shapes.size(), 0), bent(shapes.size(), 0);
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (drop[i])
            continue;
        straight[i] = Fab_IsStraightStroke(shapes[i]) ? 1 : 0;
        bent[i] = !straight[i] && Fab_IsOutlinedArcStroke(shapes[i]) ? 1 : 0;
        if (!straight[i] && !bent[i])
            continue;
        const int32_t r = shapes[i]->GetWidth() / 2;
        for (int end = 0; end < 2; ++end) {
            auto [it, fresh] = widest.emplace(pointKey(shapes[i]->GetPoint(end)), std::make_pair(r, i));
            if (!fresh && r > it->second.first)
                it->second = {r, i};
        }
    }
    const std::vector<StrokeEnd> ends = strokeEnds(shapes, straight, bent);
    const std::unordered_map<uint64_t, int32_t> through = throughRadii(ends);
    auto capNeeded = [&](size_t i, const DBD_GeomPoint* p, int32_t r) {
        if (const auto t = through.find(pointKey(p)); t != through.end() && r <= t->second)
            return false; // inside two strokes that go on from each other there
        const auto& [widestR, owner] = widest.at(pointKey(p));
        if (owner != i && widestR >= r)
            return false; // inside the disc another stroke keeps (or covers) at the same point
        if (const std::vector<int32_t>* cell = grid.at(p->x, p->y))
            for (int32_t c : *cell)
                if (discInside(covers[size_t(c)], p->x, p->y, r))
                    return false;
        return true;
    };
    // By stroke, its caps at its first and last point.
    std::vector<std::array<FabStrokeCap, 2>> caps(shapes.size());
    for (size_t i = 0; i < shapes.size(); ++i)
        if (straight[i] || bent[i])
            for (int end = 0; end < 2; ++end)
                caps[i][size_t(end)].round = capNeeded(i, shapes[i]->GetPoint(end), shapes[i]->GetWidth() / 2) ? 1 : 0;
    bendWedges(shapes, ends, &caps);
    std::vector<DBD_GeomHdr*> outlines(shapes.size(), nullptr);
    for (size_t i = 0; i < shapes.size(); ++i) {
        DBD_GeomHdr* g = shapes[i];
        if (straight[i])
            outlines[i] = Fab_StrokeOutlineCaps(g, caps[i][0], caps[i][1]);
        else if (bent[i])
            outlines[i] = Fab_ArcStrokeOutlineCaps(g, caps[i][0], caps[i][1]);
    }
    // The new list in the old order (an outline's voids follow it); the strokes replaced go.
    for (DBD_GeomHdr* g : shapes)
        g->next = 0;
    DBD_GeomHdr* head = nullptr;
    DBD_GeomHdr* tail = nullptr;
    for (size_t i = 0; i < shapes.size(); ++i) {
        DBD_GeomHdr* g = shapes[i];
        if (drop[i]) {
            Fab_DeleteGeom(g);
            continue;
        }
        if (outlines[i]) {
            Fab_DeleteGeom(g);
            g = outlines[i];
        }
        if (tail)
            tail->next = Db_ToAddr(g);
        else
            head = g;
        tail = g;
    }
    section->DeleteLayType(dbLayer, 1);
    section->WriteObjects(dbLayer, 1, head);
}

} // namespace

void FabLayer::finish(Workspace* w)
{
    if (ready)
        return;
    FabSection* section = Fab_DefaultSection();
    // A database unit of growth joins shapes that only touch (in one point, too) and leaves the
    // smallest gap of the design, one unit, open.
    if (section && stages.empty()) {
        // The growth of the shapes as they are (strokes by their half widths, then the unit)
        // unites them as a merge would before it, in one pass of the area engine.
        Fab_NoticeLayer(w, layer);
        outlineStrokes(section, dbLayer);
        section->Expand(dbLayer, 1, 1, 0, 1);
        Fab_HideNotice(w);
    } else {
        Fab_MergeLayer(w, layer);
        if (section)
            composeStages(section, dbLayer, stages);
        if (section)
            section->Expand(dbLayer, 1, 1, 0, 0);
    }
    if (section && clears) {
        DBD_GeomHdr* copper = Fab_CopyGeomList(section->GetFirstGeom(dbLayer, 1));
        Fab_SubtractGeom(&copper, &clears);
        section->DeleteLayType(dbLayer, 1);
        section->WriteObjects(dbLayer, 1, copper);
    }
    islands = Fab_NewIslandTable(dbLayer);
    const int32_t n = islands ? islands->count : 0;
    regions.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i)
        regions.push_back(FabRegion{nullptr, i});
    ready = true;
}

FabDb* Fab_OpenRegionDb(Workspace* w)
{
    auto* db = new (std::nothrow) FabDb;
    if (!db)
        return nullptr;
    db->w = w;
    Fab_OpenAnalysisDb(w);
    if (!Fab_DefaultDb()) {
        delete db;
        return nullptr;
    }
    return db;
}

void Fab_CloseRegionDb(FabDb* db)
{
    if (!db)
        return;
    Workspace* w = db->w;
    delete db;
    Fab_CloseAnalysisDb(w);
}

Workspace* Fab_DbWorkspace(FabDb* db) { return db ? db->w : nullptr; }

namespace {

// The layer's copper into its own database layer; a shape that draws copper has its record's
// witness noted unless the layer cuts (a clear entry); the number of shapes.
int32_t collectLayer(FabDb* db, FabLayer* built, Layer* layer, bool cuts)
{
    Fab_DeleteLayerObjects(layer); // a layer built again in the same run starts empty
    int32_t n = 0;
    Fab_CollectCopper(
        db->w, layer,
        [&](const void* record, GeomPoint witness) {
            ++n;
            if (record && !cuts)
                built->witnessOf.emplace(record, witness);
        },
        [&](DBD_GeomHdr* clear) {
            if (clear->node.kind == SGN_GROUP) { // a clear polygon: its outline and voids as a list
                DBD_GeomHdr* flat = CreateGeomList(DB_GeomGroup::Of(clear));
                DB_GeomGroup::Of(clear)->Delete();
                clear = flat;
            }
            if (cuts)
                Fab_DeleteGeom(clear);
            else
                built->clears = SGU_ListAppend(clear, built->clears);
        });
    return n;
}

} // namespace

int32_t Fab_BuildLayerRegions(FabDb* db, Layer* layer, const char*, int32_t* count)
{
    return Fab_BuildStackRegions(db, layer, {}, count);
}

int32_t Fab_BuildStackRegions(FabDb* db, Layer* layer, const std::vector<FabStackEntry>& stack, int32_t* count)
{
    if (!db || !layer || !Fab_DefaultDb())
        return -1;
    auto built = std::make_unique<FabLayer>();
    built->layer = layer;
    built->dbLayer = Fab_LayerNumber(layer);
    int32_t n = collectLayer(db, built.get(), layer, false);
    const bool own = std::any_of(stack.begin(), stack.end(), [&](const FabStackEntry& e) { return e.layer == layer; });
    for (const FabStackEntry& e : own ? stack : std::vector<FabStackEntry>{}) {
        if (e.layer != layer && e.layer)
            n += collectLayer(db, built.get(), e.layer, e.polarity < 0);
        if (e.layer) {
            if (e.layer != layer)
                Fab_MergeLayer(db->w, e.layer);
            built->stages.emplace_back(Fab_LayerNumber(e.layer), e.polarity);
        }
    }
    if (count)
        *count = n;
    db->layers.push_back(std::move(built));
    return static_cast<int32_t>(db->layers.size() - 1);
}

int Fab_AddDrillHoles(FabDb* db, int32_t id, const GeomPoint* hits, const int32_t* diameters, int count)
{
    if (!db || id < 0 || id >= static_cast<int32_t>(db->layers.size()) || count <= 0)
        return 0;
    FabLayer* layer = db->layers[id].get();
    if (layer->ready)
        return 0;
    for (int i = 0; i < count; ++i)
        Fab_AddCircleFlash(layer->dbLayer, hits[i].x, hits[i].y, std::max(diameters[i] / 2, 1), 1);
    return 1;
}

int Fab_AddDrillSlot(FabDb* db, int32_t id, const GeomPoint* path, int count, int32_t width)
{
    if (!db || id < 0 || id >= static_cast<int32_t>(db->layers.size()) || count < 2)
        return 0;
    FabLayer* layer = db->layers[id].get();
    if (layer->ready)
        return 0;
    SList* vertices = Node_NewList();
    for (int i = 0; i < count; ++i)
        Vtx_Append(vertices, path[i].x, path[i].y, 0);
    constexpr int kRoundEnds = 0x80;
    Fab_AddLineVertices(vertices, -1, kRoundEnds, std::max(width, 2), nullptr, layer->dbLayer, 0, 1);
    Vtx_FreeList(vertices, 1);
    return 1;
}

FabRegionMap* Fab_OpenRegionMap(FabDb* db, int32_t id)
{
    if (!db || id < 0 || id >= static_cast<int32_t>(db->layers.size()))
        return nullptr;
    FabLayer* layer = db->layers[id].get();
    layer->finish(db->w);
    return new (std::nothrow) FabRegionMap{layer};
}

void Fab_CloseRegionMap(FabRegionMap* map) { delete map; }

FabRegion* Fab_RegionAtPoint(FabRegionMap* map, int32_t x, int32_t y)
{
    if (!map || !map->layer->islands)
        return nullptr;
    FabLayer* l = map->layer;
    IslandEntry* e = Fab_GetIdAtPoint(0, x, y, l->dbLayer, l->islands);
    return e ? &l->regions[size_t(e - l->islands->entries)] : nullptr;
}

FabRegion* Fab_GetRegionOfRecord(FabRegionMap* map, const void* record)
{
    if (!map || !record)
        return nullptr;
    auto it = map->layer->witnessOf.find(record);
    return it == map->layer->witnessOf.end() ? nullptr : Fab_RegionAtPoint(map, it->second.x, it->second.y);
}

void Fab_SetRegionNet(FabRegionMap* map, FabRegion* region, Net* net)
{
    if (!map || !region || region->net == net)
        return;
    FabLayer* l = map->layer;
    if (region->net) {
        auto& ids = l->byNet[region->net];
        ids.erase(std::remove(ids.begin(), ids.end(), region->id), ids.end());
    }
    region->net = net;
    if (net)
        l->byNet[net].push_back(region->id);
}

void Fab_ReplaceRegionNet(FabRegionMap* map, Net* from, Net* to)
{
    if (!map || !from || from == to)
        return;
    FabLayer* l = map->layer;
    auto it = l->byNet.find(from);
    if (it == l->byNet.end())
        return;
    std::vector<int32_t> ids = std::move(it->second);
    l->byNet.erase(it);
    for (int32_t id : ids)
        l->regions[id].net = to;
    if (to) {
        auto& into = l->byNet[to];
        into.insert(into.end(), ids.begin(), ids.end());
    }
}

int32_t Fab_RegionCount(const FabRegionMap* map) { return map ? static_cast<int32_t>(map->layer->regions.size()) : 0; }

FabRegion* Fab_RegionById(FabRegionMap* map, int32_t id)
{
    if (!map || id < 0 || id >= Fab_RegionCount(map))
        return nullptr;
    return &map->layer->regions[static_cast<size_t>(id)];
}

int Fab_ShapesMeet(PEGeom a, PEGeom b)
{
    Shape sa{a, boundsOf(a), nullptr, 0, false, {}};
    Shape sb{b, boundsOf(b), nullptr, 0, false, {}};
    if (!Geom_BoxesOverlap(sa.box, sb.box))
        return 0;
    boundaryPoints(a, &sa.witnesses);
    boundaryPoints(b, &sb.witnesses);
    return shapesMeet(sa, sb) ? 1 : 0;
}

std::vector<int32_t> Fab_ConnectPieces(const std::vector<PEGeom>& pieces,
                                       const std::function<bool(int32_t, int32_t)>& allow)
{
    PieceLayer layer;
    for (PEGeom g : pieces)
        layer.shapes.push_back(Shape{g, boundsOf(g), nullptr, 0, false, {}});
    if (allow)
        layer.meet = [&](int32_t a, int32_t b) { return allow(a, b) && shapesMeet(layer.shapes[a], layer.shapes[b]); };
    for (Shape& sh : layer.shapes)
        boundaryPoints(sh.g, &sh.witnesses);
    layer.buildGrid();
    layer.unite();
    std::vector<int32_t> roots(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i)
        roots[i] = layer.find(static_cast<int32_t>(i));
    for (Shape& sh : layer.shapes)
        sh.g = nullptr; // the caller's
    return roots;
}
