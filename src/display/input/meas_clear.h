#pragma once
// Clearance between two picked objects: measure descriptors and the clearance primitives.
//
// Glossary
//   path     a vertex list drawn with a round pen of diameter `width`
//   flash    a round aperture of diameter `width` at `at`
//   box      a rectangle, a text's extents or a part's box, taken by its outline
//   arc      centre, start, end (counter-clockwise), drawn with a round pen of `width`
// Result     the gap in internal units between the drawn outlines: 0 when they touch or overlap,
//            negative where one lies inside the other and the primitive says so, kMeasFar when a
//            side has no usable geometry. The two points lie one on each outline; they are left
//            untouched when the result is 0 or kMeasFar.
//
// Every pair of classes is measured: a pair without a primitive of its own is measured by the
// distance of the two extents boxes, never reported as touching.
#include <cstdint>

#include "model/geom_types.h"

class Aperture;
struct Item;
struct SelItem;
struct SList;
struct Workspace;

constexpr int32_t kMeasFar = 715000000;

enum MeasClass : int32_t {
    kMeasNone = 100,
    kMeasRect = 101,
    kMeasPartPin = 102,
    kMeasArc = 104,
    kMeasFlash = 109,
    kMeasTextBox = 110,
    kMeasPath = 111,
    kMeasPolygon = 112,
    kMeasPartBox = 113,
};

struct MeasDesc {
    int32_t cls;        // MeasClass
    Box box;            // extents including the pen (every class that has geometry)
    GeomPoint at;       // flash position or pin point
    int32_t width;      // pen or flash diameter
    const SList* path;  // path vertices, polygon outline
    GeomPoint centre, start, end;
    const Aperture* aperture; // a flash's aperture; null: round of `width`
};

// A descriptor for a layer object drawn with a width (a negative width, the aperture's size, and
// an unknown item kind give kMeasNone and 0).
int Meas_DescribeItem(Workspace* w, const Item* item, MeasDesc* out);
MeasDesc Meas_FlashDesc(GeomPoint at, int32_t diameter);
// A flash of the aperture of a D-code table index; kMeasNone when the index has no aperture. A
// non-round flash is measured against paths and boxes by its extents box (exact for an unrotated
// rectangle) and against another flash by the apertures' own clearance.
MeasDesc Meas_ApertureFlashDesc(Workspace* w, GeomPoint at, int32_t index);
// By the selection kind: layer objects, pads, vias on a layer, placed parts; 0 (kMeasNone) for
// the other kinds.
int Meas_Describe(Workspace* w, const SelItem* item, MeasDesc* out);
MeasDesc Meas_BoxDesc(Box box, int32_t cls);
MeasDesc Meas_PathDesc(const SList* vertices, int32_t width);

// The primitives; p1 on the first object, p2 on the second.
int32_t Meas_FlashFlash(GeomPoint c1, int32_t d1, GeomPoint c2, int32_t d2, GeomPoint* p1, GeomPoint* p2);
int32_t Meas_FlashPath(GeomPoint c, int32_t d, const SList* path, int32_t width, GeomPoint* p1, GeomPoint* p2);
int32_t Meas_PathPath(const SList* a, int32_t wa, const SList* b, int32_t wb, GeomPoint* p1, GeomPoint* p2);
int32_t Meas_BoxBox(Box a, Box b, GeomPoint* p1, GeomPoint* p2);
int32_t Meas_BoxFlash(Box a, GeomPoint c, int32_t d, GeomPoint* p1, GeomPoint* p2);
int32_t Meas_BoxPath(Box a, const SList* path, int32_t width, GeomPoint* p1, GeomPoint* p2);
int32_t Meas_ArcFlash(const MeasDesc& arc, GeomPoint c, int32_t d, GeomPoint* p1, GeomPoint* p2);

// The dispatcher over two descriptors; p1 lies on a's outline, p2 on b's.
int32_t Meas_Clearance(const MeasDesc* a, const MeasDesc* b, GeomPoint* p1, GeomPoint* p2);
