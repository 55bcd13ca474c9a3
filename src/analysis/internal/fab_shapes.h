#pragma once
// The copper shapes of one layer, as engine geometries (the polygon engine's view of a layer, which
// the tests and benchmarks set beside the database's) and as copper objects of the analysis
// database (for the copper regions).
#include <functional>
#include <vector>

#include "apertures/ap_fab.h"
#include "model/geom_types.h"

struct DBD_GeomHdr;
struct SList;
struct FabDb;
struct Item;
struct Layer;
struct Workspace;
struct PEGeomRec;
typedef PEGeomRec* PEGeom;

// Calls add(geometry, record, clear) for every shape of the layer, handing each new geometry over:
// the pads of vias (the via as record) and of component pins (the pin), the flashes of the layer's
// node-reference list (the node), then its items in reference-list order (the item; clear for an
// item of clear polarity). Texts and items without area add nothing.
void Fab_CollectShapes(Workspace* w, Layer* layer, const std::function<void(PEGeom, const void*, bool)>& add);

// Copies the same shapes as copper objects into the analysis database (the layer's own database
// layer) and calls added(record, point) for each, with a point of its copper: a flash's position,
// an item's snap point (or first vertex).
// Clear items are not copied: their areas go to clear(geometry), for the caller to cut out.
void Fab_CollectCopper(Workspace* w, Layer* layer, const std::function<void(const void*, GeomPoint)>& added,
                       const std::function<void(DBD_GeomHdr*)>& clear);

// The workspace the database was opened for.
Workspace* Fab_DbWorkspace(FabDb* db);
// The plane-area polygons the database computed for the plane with these extents while nothing
// drawn on the plane changed (the database keeps them, entered nowhere); null when none. Keep
// hands a list over (null: nothing is kept).
const SList* Fab_DbCachedPlane(FabDb* db, const Layer* plane, const Box& box);
void Fab_DbKeepPlane(FabDb* db, Layer* plane, const Box& box, SList* areas);

// 1 when the areas of the two geometries overlap or touch (exact on arcs).
int Fab_ShapesMeet(PEGeom a, PEGeom b);
// Groups the geometries (which stay the caller's) into connected pieces: for each, the index of
// its group's representative. allow (may be empty) can forbid a pair before its areas are
// tested.
std::vector<int32_t> Fab_ConnectPieces(const std::vector<PEGeom>& pieces,
                                       const std::function<bool(int32_t, int32_t)>& allow);
