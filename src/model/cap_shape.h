#pragma once
// Standard aperture shapes in the items of custom aperture definitions: recognising an item list
// as a round, square, rectangle, oblong, octagon, donut or thermal, so a standard aperture can
// stand for the definition when its flashes are exploded or converted.
//
// Results are aperture type codes: 0 not recognised, 1 round, 2 square, 3 rectangle, 5 thermal,
// 7 donut, 8 octagon, 9 oblong. The centre is relative to the definition's origin; the sizes are
// width and height, for round, donut and thermal the outer and the inner diameter. Centre and
// sizes are written only for a nonzero result.
//
// Lengths u and v agree when |u - v| <= (|v| + 1) x 1e-6. Polygons must run clockwise (y up) from
// their lowest-left corner, as aperture outlines do; an outline the other way round is not a shape.
#include <cstdint>

#include "model/geom_types.h"
#include "model/list.h"

struct Item;
struct Workspace;

constexpr int kCapShapeNone = 0;
constexpr int kCapShapeRound = 1;
constexpr int kCapShapeSquare = 2;
constexpr int kCapShapeRect = 3;
constexpr int kCapShapeThermal = 5;
constexpr int kCapShapeDonut = 7;
constexpr int kCapShapeOctagon = 8;
constexpr int kCapShapeOblong = 9;

int Obj_RecognizeShape(Workspace* w, const SList* items, GeomPoint* centre, int32_t sizes[2]);
// Equal sizes turn a rectangle into a square and an oblong into a round; other types unchanged.
int Obj_NormalizeShapeType(const int32_t sizes[2], int type);
// The first n points of the list, turned so that the least x (on a tie the least y) comes first,
// same direction; answers the number of points written (0 when the list has fewer than n).
int Obj_CanonicalPoints(const SList* vertices, int n, GeomPoint* out);

int Obj_RecognizeLine(Workspace* w, const Item* line, GeomPoint* centre, int32_t sizes[2]);
int Obj_RecognizeArc(Workspace* w, const Item* arc, GeomPoint* centre, int32_t sizes[2]);
int Obj_RecognizePolygon(Workspace* w, const Item* polygon, GeomPoint* centre, int32_t sizes[2]);
int Obj_RecognizeRectOutline(Workspace* w, const SList* outline, GeomPoint* centre, int32_t sizes[2]);
int Obj_RecognizeOctagon(Workspace* w, const SList* outline, GeomPoint* centre, int32_t sizes[2]);
int Obj_RecognizeTwoCircles(Workspace* w, const Item* first, GeomPoint* centre, int32_t sizes[2]);
// The first item (3 items: a ring arc; 4: two circles) must be a donut; the two that follow must
// be the clear gap lines at 45 and 135 degrees.
int Obj_RecognizeThermal(Workspace* w, const SList* items, GeomPoint* centre, int32_t sizes[2]);
// The two lines from first on, against the donut's sizes (outer, inner).
int Obj_RecognizeThermalLines(Workspace* w, const Item* first, const int32_t donut[2]);

// Appends the corners of the regular octagon of width w about (cx, cy), counter-clockwise from
// (cx + d, cy + e) with d = w/2 and e = d - trunc(w x (1 - 1/sqrt 2)), and closes the list.
void Obj_OctagonOutline(int32_t w, int32_t cx, int32_t cy, SList* vertices);
