#pragma once
// Picked objects as polygon-engine geometry: one object, a whole selection merged, the copper of a
// layer or a composite inside a box, a box or a point list as a polygon, an aperture flashed at a
// point. Every geometry returned is new and the caller's (KyvexPE_DeleteGeom).
//
// Glossary
//   error        what a conversion says of an object: 0 converted, 1 it cannot be converted (an
//                unsupported kind, no aperture, no layer), 2 the conversion failed (no shape came
//                back, memory or the engine)
//   direction    the bucket an object is merged in: 0 a horizontal two-point line, 1 one at +45
//                degrees, 2 a vertical one, 3 one at -45 degrees, 4 anything else; lines of one
//                direction merge cheaply among themselves before the whole is merged
#include <cstdint>

#include "model/geom_types.h"
#include "platform/kyvexpe/kyvexpe.h"

struct Composite;
struct Layer;
struct SelItem;
struct SelList;
struct Workspace;

constexpr int kPeGeomConverted = 0;
constexpr int kPeGeomUnsupported = 1;
constexpr int kPeGeomFailed = 2;

// The corners (xmin, ymax), (xmax, ymax), (xmax, ymin), (xmin, ymin) as a closed polygon.
PEGeom PeGeom_BoxPolygon(const Box& box);
// The points in order, closed, counter-clockwise (reversed when the engine finds them otherwise);
// null for fewer than three points or when the engine refuses one.
PEGeom PeGeom_PolygonFromPoints(const GeomPoint* points, int count);
// A copy of the D-code's shape moved to (x, y); null without a shape.
PEGeom PeGeom_FlashAt(Workspace* w, int32_t dcode, int32_t x, int32_t y);

// One picked object by its selection kind: layer objects (1, 12) and part items (15 to 17) their
// shape with their aperture, a polygon's sub-item (34) reversed, net nodes (6, 13, 35) their flash,
// vias (7, 14, 22) their pad on the entry's layer, vertices (9, 30) the object's aperture flashed
// there. Kinds 41, 43, 44 and those above 46 give null with the error left alone; every other kind
// up to 46 is unsupported (pins, segments and NC data are not converted here).
PEGeom Pnl_ObjectToPeGeom(Workspace* w, const SelItem* item, int* error);
// Every object of the selection merged; the worst error of its objects. Null when one failed (2)
// or nothing converted.
PEGeom PeGeom_SelectionToGeom(Workspace* w, const SelList* selection, int* worst);
// The layer's design objects and free flashes near the box (grown by the largest aperture used),
// merged and cut to the box; null when any of them could not be converted or none is there.
PEGeom PeGeom_LayerArea(Workspace* w, Layer* layer, const Box& box);
// The composite's area inside the box: a dark background starts from the box, dark entries add
// their layer's area, clear ones take theirs away once there is something; null when nothing dark.
PEGeom PeGeom_CompositeArea(Workspace* w, const Composite* composite, const Box& box);
