// Graphics on old mill layers (layer type 10) read as NC mill data: lines and arcs become mill
// paths, chained while each record starts where the path before it ended; circles become mill
// circles; at the end of the block the short paths that lead into a circle are folded into it.
//
// Glossary: a path's end is its last point (an EXTRACT); continuing a path turns that EXTRACT
// into the point the next piece starts from. Positions compare exactly, as the file wrote them.
#include <cstdint>

#include "designfile/dsn_lex.h"
#include "designfile/dsn_maps.h"
#include "designfile/internal/dsn_read.h"
#include "designfile/internal/dsn_read_nc.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/vertex.h"
#include "ncdata/nc_data.h"

namespace {

constexpr int32_t kOldMillLayer = 10;
// A path whose end lies this close to a circle's rim (internal units: just under one mil) leads
// into the circle.
constexpr int64_t kCircleLeadTolerance = 12699;

// The tool of a mill record: the negated aperture index (old files name mill tools as negative
// apertures), through the layer's tool-number map when the read has maps, as a tool of the type
// (2 for lines, 3 for arcs and circles). The most negative index has no positive counterpart: it
// becomes 0, a number the open's tool check reports.
int32_t toolOf(const DsnLoad* L, int32_t type)
{
    int32_t aperture = L->attr.aperture;
    int32_t tool = aperture == INT32_MIN ? 0 : -aperture;
    int32_t fileLayer = Dsn_FileLayerOfMapped(L->w, L->attr.layer);
    return Dsn_MapNumber(L->w, tool, fileLayer >= 0 ? fileLayer : L->attr.layer->number, type);
}

// The element list the block's mill data goes to: the part definition's NC data for the layer,
// else the layer's own list (made when missing).
SList* targetList(const DsnLoad* L)
{
    Layer* layer = L->attr.layer;
    if (L->millPart)
        return Dsn_PartNcList(L->millPart, layer);
    if (!layer->ncElements)
        layer->ncElements = Node_NewList();
    return layer->ncElements;
}

NcPoint* lastPoint(const NcElement* e) { return static_cast<NcPoint*>(e->points->tail); }

// The path the previous record made, when the record at hand may continue it: same list, same
// tool, and no item made since (a record of another kind between them ends the chain).
NcElement* chainedPath(const DsnOldMill* m, const SList* list, int32_t tool, const SList* items)
{
    if (!m->path || m->pathList != list || m->path->tool != tool || !lastPoint(m->path))
        return nullptr;
    return m->itemCount == (items ? items->count : 0) ? m->path : nullptr;
}

void remember(DsnOldMill* m, NcElement* path, SList* list, const SList* items)
{
    m->path = path;
    m->pathList = list;
    m->itemCount = items ? items->count : 0;
}

NcElement* newPath(DsnLoad* L, SList* list, int32_t tool, int32_t image)
{
    NcElement* e = Nc_AppendToList(list, Nc_NewElement(kNcMillPath, tool, 0));
    e->values.step = Dsn_CheckImageIndex(L, image);
    return e;
}

bool samePlace(const NcPoint* p, int32_t x, int32_t y) { return p && p->x == x && p->y == y; }

// Whether |distance(p, c) - r| <= tolerance, exactly (squares of 33-bit differences need 128 bits).
bool onRim(GeomPoint p, int32_t cx, int32_t cy, int32_t r)
{
    __int128 dx = static_cast<int64_t>(p.x) - cx, dy = static_cast<int64_t>(p.y) - cy;
    __int128 d2 = dx * dx + dy * dy;
    __int128 outer = static_cast<__int128>(r) + kCircleLeadTolerance;
    __int128 inner = static_cast<__int128>(r) - kCircleLeadTolerance;
    return d2 <= outer * outer && (inner <= 0 || d2 >= inner * inner);
}

bool outside(GeomPoint p, int32_t cx, int32_t cy, int32_t r)
{
    __int128 dx = static_cast<int64_t>(p.x) - cx, dy = static_cast<int64_t>(p.y) - cy;
    return dx * dx + dy * dy > static_cast<__int128>(r) * r;
}

// Folds the paths of the circle's tool that lead into it; the circle becomes an outside cut when
// a path came from outside.
void foldLeadsInto(Workspace* w, SList* list, NcElement* circle)
{
    const int32_t* b = circle->values.body;
    for (NcElement* e = Nc_FirstElement(list); e;) {
        NcElement* next = e->next;
        const NcPoint* first = Nc_GetElementFirstPoint(e);
        if (e->type == kNcMillPath && e->tool == circle->tool && first) {
            GeomPoint a = Nc_GetPointPos(first), z = Nc_GetPointPos(lastPoint(e));
            bool atStart = onRim(a, b[0], b[1], b[2]);
            if (atStart || onRim(z, b[0], b[1], b[2])) {
                if (outside(atStart ? z : a, b[0], b[1], b[2]))
                    circle->values.body[3] = 1;
                Nc_DeleteElement(w, nullptr, list, &e);
            }
        }
        e = next;
    }
}

} // namespace

DsnOldMillPart::DsnOldMillPart(DsnLoad* L, PartDef* part) : L_(L), before_(L->millPart) { L->millPart = part; }

DsnOldMillPart::~DsnOldMillPart() { L_->millPart = before_; }

bool Dsn_IsOldMillRecord(const DsnLoad* L)
{
    // Without the NC data's freeing service nothing could free the elements: the records then
    // stay graphic items.
    return !L->capItems && L->attr.layer && Layer_GetType(L->attr.layer) == kOldMillLayer &&
           Model_Services().ncFreeElementList.provided();
}

void Dsn_OpenArcEnd(NcElement* path)
{
    // A full circle ends where it began, so it opens at its first point as any path does at its end.
    NcPoint* end = path ? lastPoint(path) : nullptr;
    if (end && end->kind == kNcExtract)
        end->kind = kNcPoint;
}

bool Dsn_ReadNcPathFromLine(DsnLoad* L, DsnOldMill* m, const SList* items, SList* v, int32_t image)
{
    SList* list = targetList(L);
    int32_t tool = toolOf(L, kNcTypeMill);
    const Vertex* vx = Vtx_First(v);
    NcElement* path = chainedPath(m, list, tool, items);
    if (path && samePlace(lastPoint(path), vx->x, vx->y)) {
        // A line of one vertex ends where the path ends already: the path stays closed.
        if (Vtx_Next(vx))
            Dsn_OpenArcEnd(path);
        path->values.step = Dsn_CheckImageIndex(L, image);
        vx = Vtx_Next(vx);
    } else {
        path = newPath(L, list, tool, image);
        Nc_AddPoint(path, kNcPlunge, vx->x, vx->y);
        // A single vertex is a plunge and its extract at one place.
        if (!Vtx_Next(vx))
            Nc_AddPoint(path, kNcExtract, vx->x, vx->y);
        vx = Vtx_Next(vx);
    }
    for (; vx; vx = Vtx_Next(vx))
        Nc_AddPoint(path, Vtx_Next(vx) ? kNcPoint : kNcExtract, vx->x, vx->y);
    Vtx_FreeList(v, 1);
    remember(m, path, list, items);
    return true;
}

bool Dsn_ReadNcArc(DsnLoad* L, DsnOldMill* m, const SList* items)
{
    int32_t v[8]; // centre x, y, start x, y, end x, y, radius, image
    if (!L->lex->readInts(v, 8))
        return false;
    // An arc without a radius is no arc (its item would not be made either).
    if (v[0] == v[2] && v[1] == v[3]) {
        m->path = nullptr;
        return true;
    }
    SList* list = targetList(L);
    int32_t tool = toolOf(L, kNcTypeDrill);
    NcElement* path = chainedPath(m, list, tool, items);
    bool forward = path && samePlace(lastPoint(path), v[2], v[3]);
    if (path && (forward || samePlace(lastPoint(path), v[4], v[5]))) {
        // The path's end becomes the arc's point; a reversed arc runs clockwise back to the start.
        Dsn_OpenArcEnd(path);
        NcPoint* end = lastPoint(path);
        end->kind = kNcArc;
        end->cx = v[0];
        end->cy = v[1];
        end->clockwise = forward ? 0 : 1;
        Nc_AddPoint(path, kNcExtract, forward ? v[4] : v[2], forward ? v[5] : v[3]);
        path->values.step = Dsn_CheckImageIndex(L, v[7]);
    } else {
        path = newPath(L, list, tool, v[7]);
        NcPoint* start = Nc_AddArcPoint(path, v[2], v[3], v[0], v[1], 0);
        start->kind = kNcPlungeArc;
        Nc_AddPoint(path, kNcExtract, v[4], v[5]);
    }
    remember(m, path, list, items);
    return true;
}

bool Dsn_ReadNcCircle(DsnLoad* L, DsnOldMill* m)
{
    int32_t v[4]; // centre x, y, radius, image
    if (!L->lex->readInts(v, 4))
        return false;
    m->path = nullptr;
    // A circle without a radius is no circle (its item would not be made either).
    if (v[2] <= 0)
        return true;
    SList* list = targetList(L);
    NcElement* e = Nc_AppendToList(list, Nc_NewElement(kNcMillCircle, toolOf(L, kNcTypeDrill), 0));
    e->values.body[0] = v[0];
    e->values.body[1] = v[1];
    e->values.body[2] = v[2];
    e->values.step = Dsn_CheckImageIndex(L, v[3]);
    for (SList* seen : m->circleLists)
        if (seen == list)
            return true;
    m->circleLists.push_back(list);
    return true;
}

void Dsn_MergeNcCircles(Workspace* w, DsnOldMill* m)
{
    for (SList* list : m->circleLists)
        for (NcElement* e = Nc_FirstElement(list); e; e = e->next)
            if (e->type == kNcMillCircle)
                foldLeadsInto(w, list, e);
    m->circleLists.clear();
    m->path = nullptr;
}

bool Dsn_EndOldMillBlock(DsnLoad* L, DsnOldMill* m)
{
    if (!m->circleLists.empty())
        Dsn_MergeNcCircles(L->w, m);
    return true;
}
