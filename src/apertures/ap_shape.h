#pragma once
// The factory of apertures and what the shape classes share: allocation, the size setter, grown
// sizes, corner arrays turned into engine polygons, vertex lists and polygon items, and the
// catalogue error texts of validation and parsing.
//
// Every list and geometry made here is new and belongs to the caller; lists are built with the
// journal off. A last index is the index of the last point (last + 1 points are used); a negative
// one gives an empty result.
#include <cstdint>
#include <new>

#include "core/mem_alloc.h"
#include "model/aperture_base.h"

struct ApParamDesc;
struct ApParamSet;

// A new aperture of the type with its defaults: types 1 to 21 and 23 to 28 (those whose class
// exists); null for 22, 29, every other value and when memory is short.
Aperture* Ap_NewOfType(int type);
// The type of the definition's base shape and modifier made by the factory and given the
// definition's parameters; on failure the new aperture is destroyed, null goes out, the catalogue
// error text goes into the buffer and the answer is false.
bool Ap_FromDefinition(Workspace* w, const ApParamSet* definition, Aperture** out, char* error, int size);

// An object of a shape class in memory from the trying allocator; null when it is short.
template <class T, class... A>
T* Ap_Make(const A&... args)
{
    void* block = Mem_TryAlloc(static_cast<int>(sizeof(T)));
    return block ? new (block) T(args...) : nullptr;
}

constexpr int32_t kApMinGrownSize = 12700; // 1 mil: the smallest size NewGrown makes

bool Ap_ValidSize(int32_t size); // 0 to 715,000,000
// The shared size setter: false outside 0..715,000,000; otherwise stores the value, rebuilds the
// aperture when it changed, and answers true.
bool Ap_SetSize(Aperture* ap, int32_t* field, int32_t value);
int32_t Ap_GrownSize(int32_t size, int32_t delta); // max(size + delta, 12,700)
// size x percent x 0.01, truncated; the size itself for a percent of 0 or less.
int32_t Ap_ScaledSize(int32_t size, double percent);

PEGeom Ap_GeomFromPoints(const GeomPoint* points, int last);
// The same moved by (dx, dy); null when the engine gives no polygon.
PEGeom Ap_GeomFromPointsAt(const GeomPoint* points, int last, int32_t dx, int32_t dy);
// True when the convex outline points[0..last] (clockwise, points[last] repeating points[0]) placed
// at (px, py) touches the outline of the box with corners (x1, y1) and (x2, y2): one of its edges
// meets a box edge, or the box lies inside it. An outline wholly inside the box does not touch it.
bool Ap_ConvexTouchesBoxOutline(const GeomPoint* points, int last, int32_t px, int32_t py, int32_t x1, int32_t y1,
                                int32_t x2, int32_t y2);
// The measures of a flash whose outline is its convex corner array (count edges, count + 1 points).
// Distance from (px, py) to the outline placed at (ax, ay), negative inside. Clearance to the other
// aperture: between the two corner arrays when the other has one; otherwise the other's measure
// when self defers to it, else the shared measure of the base class.
int32_t Ap_CornerDistance(const GeomPoint* corners, int count, int32_t px, int32_t py, int32_t ax, int32_t ay,
                          GeomPoint* nearest);
int32_t Ap_CornerClearance(const Aperture* self, const GeomPoint* corners, int count, const Aperture* other,
                           int32_t ox, int32_t oy, int32_t x, int32_t y, GeomPoint* onOther, GeomPoint* onThis);
SList* Ap_VerticesFromPoints(const GeomPoint* points, int last);
SList* Ap_VerticesFromGeom(PEGeom g);
// A new counted list with one polygon item {no layer, aperture -1, fill 1, width 0}.
SList* Ap_PolygonItemsFromPoints(const GeomPoint* points, int last);
// Turns the points about the origin (rounded half away from zero); nothing within 0.001 degree.
void Ap_RotatePoints(GeomPoint* points, int count, double angle);
void Ap_RotateMovePoints(GeomPoint* points, int count, double angle, int32_t dx, int32_t dy);

// The parameter table of a shape with one size: that row (a length), the rotation shown or not,
// no name, no shape variants, no corner check boxes.
void Ap_DescribeOneSize(ApParamDesc* table, const char* label, int32_t value, int hasRotation, double rotation);

// The shared steps of a shape's ParseDefinition. Fits: the record's base shape and modifier are
// the aperture's (else text 5 of the shape's catalogue module is appended) and the label of its
// first size is present (else text 1 replaces the error text); the aperture is left unchanged on
// failure. Finish, once the parameters are stored: the aperture is rebuilt and validated, and
// text 6 follows the validation's text on failure (the parsed values stay).
bool Ap_DefinitionFits(const Aperture* ap, const ApParamSet* definition, int sizeLabel, int module, char* error,
                       int size);
bool Ap_FinishDefinition(Aperture* ap, int module, char* error, int size);

// Catalogue texts into a caller's error buffer (null is ignored): set replaces, append adds.
void Ap_SetError(char* error, int size, int module, int number);
void Ap_AppendError(char* error, int size, int module, int number);
