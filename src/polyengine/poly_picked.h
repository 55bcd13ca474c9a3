#pragma once
// Picked objects as polygon-engine geometry: one object, a whole selection merged, the copper of a
// layer or a composite inside a box, a box or a point list as a polygon, an aperture flashed at a
// point, an NC path as a line. Every geometry returned is new and the caller's
// (KyvexPE_DeleteGeom). An item list as one geometry is ApFab_ItemsToGeom (apertures/ap_fab.h).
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
struct NcPoint;
struct PickFilter;
struct SelItem;
struct SelList;
struct Workspace;

constexpr int kPolyEngConverted = 0;
constexpr int kPolyEngUnsupported = 1;
constexpr int kPolyEngFailed = 2;

// The corners (xmin, ymax), (xmax, ymax), (xmax, ymin), (xmin, ymin) as a closed polygon.
PEGeom PolyEng_BoxPolygon(const Box& box);
// The points in order, closed, counter-clockwise (reversed when the engine finds them otherwise);
// null for fewer than three points or when the engine refuses one.
PEGeom PolyEng_PolygonFromPoints(const GeomPoint* points, int count);
// A copy of the D-code's shape moved to (x, y); null without a shape.
PEGeom PolyEng_FlashAt(Workspace* w, int32_t dcode, int32_t x, int32_t y);

// One picked object by its selection kind: layer objects (1, 12) and part items (15 to 17) their
// shape with their aperture, a polygon's sub-item (34) reversed, net nodes (6, 13, 35) their flash,
// vias (7, 14, 22) their pad on the entry's layer, vertices (9, 30) the object's aperture flashed
// there, pins (2, 3, 19) their pad on the entry's layer (their own aperture without one) placed
// through their component, segments (10, 31) the stretch of the object's line from the segment's
// start to its end (to the last vertex without one) drawn with its width or its round or square
// aperture, NC elements (45) and points (46) the material their tool takes. A pin without a pad
// there, a vertex or via without aperture or layer is unsupported (1); a segment drawn with any
// other aperture fails (2). Kinds 41, 43, 44 and those above 46 give null with the error left
// alone; every other kind up to 46 is unsupported.
PEGeom PolyEng_ObjectToGeom(Workspace* w, const SelItem* item, int* error);
// Every object of the selection merged; the worst error of its objects. Null when one failed (2)
// or nothing converted.
PEGeom PolyEng_SelectionToGeom(Workspace* w, const SelList* selection, int* worst);
// The pick filter of the area functions: the default kinds and kinds 11 and 35. Null without
// memory; the caller frees it (Filt_Free).
PickFilter* PolyEng_NewAreaFilter(Workspace* w);
// The layer's copper inside the box: what the filter (set to the one layer) collects in the box
// grown by the largest aperture the layer uses, a filled polygon reaching out of the box taken as
// its fill lines touching the box and its fill flashes near it, merged and cut to the box. Null
// when any object could not be converted or none is there. The collected selection goes to *kept
// when asked (as the list itself when *kept is null, else moved onto it), else it is freed.
PEGeom PolyEng_LayerAreaInBox(Workspace* w, Layer* layer, PickFilter* filter, const Box& box, SelList** kept);
// The same with a filter of its own, the selection freed or handed over.
PEGeom PolyEng_LayerArea(Workspace* w, Layer* layer, const Box& box);
PEGeom PolyEng_LayerAreaKeep(Workspace* w, Layer* layer, const Box& box, SelList** kept);
// An NC path from the first point up to the end point (not included) as an engine line: straight
// and plunge points their position, arcs to the next position that is not a tab (two halves when
// that closes the circle within 10 units), then the end point's position. Null when the engine
// refuses a step; the empty line without a first point.
PEGeom PolyEng_NcPathToLine(const NcPoint* first, const NcPoint* end);
// The composite's area inside the box: a dark background starts from the box, dark entries add
// their layer's area, clear ones take theirs away once there is something; null when nothing dark.
PEGeom PolyEng_CompositeArea(Workspace* w, const Composite* composite, const Box& box);
