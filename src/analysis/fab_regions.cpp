// The stand-in analysis database's copper regions: shapes of a layer, a uniform grid over their
// extents, and a union-find over shapes whose areas meet.
//
// Glossary
//   shape   one engine geometry of the layer's copper with its extents and the record (item,
//           node, via or pin) that made it; drill holes have no record.
//   grid    cells of one size over the shapes' extents; each cell lists the shapes whose extents
//           meet it (CSR: cellStart, cellShapes). A pair of shapes is tested once, in the cell
//           that holds the lower left corner of the overlap of their extents.
//   root    the union-find representative of a shape; one region per root.
#include "analysis/fab_regions.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "analysis/internal/fab_shapes.h"
#include "model/item.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/node_ref.h"
#include "model/via.h"
#include "platform/kyvexpe/kyvexpe.h"
#include "platform/os/svc_table.h"

namespace {

struct Shape {
    PEGeom g;
    Box box; // xmin, ymax, xmax, ymin
    const void* record;
    int32_t parent;
    bool clear; // cuts the shapes before it, is no copper itself
    std::vector<cs_POINTREC> witnesses; // points on the shape's boundary
};

bool boxesMeet(const Box& a, const Box& b)
{
    return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
}

bool boxHolds(const Box& b, int32_t x, int32_t y)
{
    return x >= b.xmin && x <= b.xmax && y >= b.ymin && y <= b.ymax;
}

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
        if (boxHolds(in.box, p.x, p.y) && KyvexPE_PtInPolys(in.g, p.x, p.y))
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

struct FabLayer {
    Layer* layer = nullptr;
    std::vector<Shape> shapes;
    bool ready = false;
    int64_t x0 = 0, y0 = 0, cell = 1;
    int32_t nx = 1, ny = 1;
    std::vector<int32_t> cellStart;
    std::vector<int32_t> cellShapes;
    std::vector<int32_t> regionOfRoot;
    std::vector<FabRegion> regions;
    std::unordered_map<const void*, int32_t> shapeOfRecord;
    std::unordered_map<Net*, std::vector<int32_t>> byNet;

    ~FabLayer()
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
    void cutByClears();
    void unite();
    void finish();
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

bool sameBox(const Box& a, const Box& b)
{
    return a.xmin == b.xmin && a.ymax == b.ymax && a.xmax == b.xmax && a.ymin == b.ymin;
}

} // namespace

const SList* Fab_DbCachedPlane(FabDb* db, const Layer* plane, const Box& box)
{
    if (!db)
        return nullptr;
    for (const FabDb::PlaneAreas& p : db->planes)
        if (p.layer == plane && sameBox(p.box, box) && p.signature == planeSignature(db->w, plane))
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

void FabLayer::buildGrid()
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

// A clear shape cuts every solid shape before it whose extents it meets; a cut that splits a
// shape leaves its first piece in place and appends the others as shapes of the same record.
void FabLayer::cutByClears()
{
    for (size_t c = 0; c < shapes.size(); ++c) {
        if (!shapes[c].clear)
            continue;
        for (size_t i = 0; i < c; ++i) {
            if (shapes[i].clear || !shapes[i].g || !boxesMeet(shapes[i].box, shapes[c].box))
                continue;
            PEGeom rest = KyvexPE_Subtract(shapes[i].g, shapes[c].g);
            KyvexPE_DeleteGeom(shapes[i].g);
            shapes[i].g = nullptr;
            std::vector<PEGeom> pieces;
            while (PEGeom piece = rest ? KyvexPE_FirstGeom(rest) : nullptr) {
                KyvexPE_Remove(rest, piece);
                pieces.push_back(piece);
            }
            KyvexPE_DeleteGeom(rest);
            if (pieces.empty())
                continue;
            shapes[i].g = pieces[0];
            shapes[i].box = boundsOf(pieces[0]);
            for (size_t k = 1; k < pieces.size(); ++k) {
                Shape s{pieces[k], boundsOf(pieces[k]), shapes[i].record, 0, false, {}};
                shapes.insert(shapes.begin() + static_cast<std::ptrdiff_t>(i) + 1, s);
                ++i;
                ++c;
            }
        }
    }
    std::vector<Shape> kept;
    kept.reserve(shapes.size());
    for (Shape& s : shapes) {
        if (s.clear || !s.g) {
            KyvexPE_DeleteGeom(s.g);
            continue;
        }
        kept.push_back(s);
    }
    shapes.swap(kept);
}

void FabLayer::unite()
{
    for (size_t i = 0; i < shapes.size(); ++i)
        shapes[i].parent = static_cast<int32_t>(i);
    for (size_t c = 0; c + 1 < cellStart.size(); ++c) {
        int32_t cx = static_cast<int32_t>(c % nx), cy = static_cast<int32_t>(c / nx);
        for (int32_t a = cellStart[c]; a < cellStart[c + 1]; ++a) {
            for (int32_t b = a + 1; b < cellStart[c + 1]; ++b) {
                Shape& sa = shapes[cellShapes[a]];
                Shape& sb = shapes[cellShapes[b]];
                if (!boxesMeet(sa.box, sb.box))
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

void FabLayer::finish()
{
    if (ready)
        return;
    bool anyClear = std::any_of(shapes.begin(), shapes.end(), [](const Shape& s) { return s.clear; });
    if (anyClear)
        cutByClears();
    for (Shape& sh : shapes)
        boundaryPoints(sh.g, &sh.witnesses);
    buildGrid();
    unite();
    regionOfRoot.assign(shapes.size(), -1);
    for (size_t i = 0; i < shapes.size(); ++i) {
        int32_t r = find(static_cast<int32_t>(i));
        if (regionOfRoot[r] < 0) {
            regionOfRoot[r] = static_cast<int32_t>(regions.size());
            regions.push_back(FabRegion{nullptr, static_cast<int32_t>(regions.size())});
        }
        if (shapes[i].record)
            shapeOfRecord.emplace(shapes[i].record, static_cast<int32_t>(i));
    }
    ready = true;
}

FabDb* Fab_OpenRegionDb(Workspace* w)
{
    Svc_StandIn("the analysis database is not built: copper regions and plane areas come from the polygon engine");
    auto* db = new (std::nothrow) FabDb;
    if (db)
        db->w = w;
    return db;
}

void Fab_CloseRegionDb(FabDb* db) { delete db; }

Workspace* Fab_DbWorkspace(FabDb* db) { return db ? db->w : nullptr; }

int32_t Fab_BuildLayerRegions(FabDb* db, Layer* layer, const char*, int32_t* count)
{
    if (!db || !layer)
        return -1;
    auto built = std::make_unique<FabLayer>();
    built->layer = layer;
    Fab_CollectShapes(db->w, layer, [&](PEGeom g, const void* record, bool clear) {
        built->shapes.push_back(Shape{g, boundsOf(g), record, 0, clear, {}});
    });
    if (count)
        *count = static_cast<int32_t>(built->shapes.size());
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
    for (int i = 0; i < count; ++i) {
        int32_t r = std::max(diameters[i] / 2, 1);
        PEGeom disc = KyvexPE_NewPECircle(cs_POINTREC{hits[i].x, hits[i].y}, r, 1);
        if (disc)
            layer->shapes.push_back(Shape{disc, boundsOf(disc), nullptr, 0, false, {}});
    }
    return 1;
}

FabRegionMap* Fab_OpenRegionMap(FabDb* db, int32_t id)
{
    if (!db || id < 0 || id >= static_cast<int32_t>(db->layers.size()))
        return nullptr;
    FabLayer* layer = db->layers[id].get();
    layer->finish();
    return new (std::nothrow) FabRegionMap{layer};
}

void Fab_CloseRegionMap(FabRegionMap* map) { delete map; }

FabRegion* Fab_RegionAtPoint(FabRegionMap* map, int32_t x, int32_t y)
{
    if (!map)
        return nullptr;
    FabLayer* l = map->layer;
    if (l->shapes.empty() || x < l->x0 || y < l->y0)
        return nullptr;
    if ((x - l->x0) / l->cell >= l->nx || (y - l->y0) / l->cell >= l->ny)
        return nullptr;
    size_t c = static_cast<size_t>(l->cellY(y)) * l->nx + l->cellX(x);
    for (int32_t k = l->cellStart[c]; k < l->cellStart[c + 1]; ++k) {
        const Shape& s = l->shapes[l->cellShapes[k]];
        if (boxHolds(s.box, x, y) && KyvexPE_PtInPolys(s.g, x, y))
            return &l->regions[l->regionOfRoot[l->find(l->cellShapes[k])]];
    }
    return nullptr;
}

FabRegion* Fab_GetRegionOfRecord(FabRegionMap* map, const void* record)
{
    if (!map || !record)
        return nullptr;
    FabLayer* l = map->layer;
    auto it = l->shapeOfRecord.find(record);
    if (it == l->shapeOfRecord.end())
        return nullptr;
    return &l->regions[l->regionOfRoot[l->find(it->second)]];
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
    if (!boxesMeet(sa.box, sb.box))
        return 0;
    boundaryPoints(a, &sa.witnesses);
    boundaryPoints(b, &sb.witnesses);
    return shapesMeet(sa, sb) ? 1 : 0;
}

std::vector<int32_t> Fab_ConnectPieces(const std::vector<PEGeom>& pieces,
                                       const std::function<bool(int32_t, int32_t)>& allow)
{
    FabLayer layer;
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
