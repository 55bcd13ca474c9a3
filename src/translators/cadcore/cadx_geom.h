#pragma once
// Small geometry the CAD translators share: angles, points on a circle, the reference point of a
// rotated text, snapping of nearly equal points, outlines to write, and which layers a writer
// writes. Coordinates are internal units (2 nm); angles are doubles.
#include <cstdint>

#include "model/geom_types.h"

struct Layer;
struct LayerList;
struct SList;

// Both multiply by the constant reciprocal, as the formats' writers always did.
double Cadx_DegToRad(double degrees);
double Cadx_RadToDeg(double radians);
// (x + distance cos(angle), y + distance sin(angle)), each offset truncated towards zero.
GeomPoint Cadx_PointAtAngle(int32_t x, int32_t y, double distance, double radians);

// The reference point of a text rotated by `degrees` from its extents box: the lower left corner
// (lower right when mirrored) moved along the rotated box by offset x sin or cos of the angle
// reduced into (0, 90]. An angle within 0.001 of 0 (after bringing it into [0, 360)) gives the
// corner itself.
GeomPoint Cadx_TextReference(int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin, double offset, double degrees,
                             int mirrored);

// Within 9 units the value (each coordinate of the point) takes the target: 1; else 0, unchanged.
constexpr int32_t kCadxSnapDistance = 9;
int Cadx_SnapValue(int32_t* value, int32_t target);
int Cadx_SnapPoint(GeomPoint* point, int32_t x, int32_t y);

// |a - b| <= tolerance, and whether two points lie farther apart than it in x or in y.
int Cadx_WithinTolerance(int32_t a, int32_t b, int32_t tolerance);
int Cadx_OutlinesFar(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t tolerance);

// A new closed list (xmin, ymin), (xmin, ymax), (xmax, ymax), (xmax, ymin), (xmin, ymin).
SList* Cadx_RectOutline(int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin);
// A new thinned copy: the first vertex, then each that lies farther than the tolerance (in x or
// y) from the last one kept. An open outline (last vertex far from the first) comes back as
// thinned; a closed one is closed exactly on its first vertex and loses the vertices that lie in
// line, or is dropped (null) when fewer than 4 vertices are kept. Null for a null or empty list.
SList* Cadx_SimplifyOutline(const SList* outline, int32_t tolerance);
// Removes each middle vertex of three that lie in line (1,270 units, factor 1.001), in place;
// every vertex looked at has its flag cleared.
void Cadx_RemoveCollinear(SList* outline);

// 0 for NC layers (types 13 and 21), 1 for every other layer.
int Cadx_IsWritableLayer(const Layer* layer);
int Cadx_IsWritableLayerB(const Layer* layer);
// The writable layers of the list; those of the copper types 0, 1, 2, 3 and 14 count in both.
void Cadx_CountWritableLayers(const LayerList* list, int* copper, int* total);
// Copper layer types of the translators.
int Cadx_IsCopperType(int32_t type);
// Inner copper (types 1, 2 and 14).
int Cadx_IsInnerCopperType(int32_t type);
