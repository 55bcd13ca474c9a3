#pragma once
// Painting by pixel centres: a pixel takes the value when its centre lies in the shape as drawn,
// not in the shape rounded to whole pixels (the masks of ras_mask.h round every pen to a whole
// number of pixels). The pixels a shape sets then add up to its area, whatever its size and
// wherever it lies against the pixel grid, which is what measuring copper needs.
//
// The rule    a centre on a left or bottom boundary is inside, one on a right or top boundary is
//             outside, so shapes that abut share no pixel and an edge on a row of centres is
//             counted once.
// Strokes     the pen swept along the path: a round pen of an object's width, or a D-code
//             aperture whose shape is a disc, a convex polygon or a convex polygon grown by a
//             radius (a rounded rectangle, an oblong); arcs are followed by chords no farther than
//             1/64 pixel from the arc. Any other pen draws with its mask.
// Flashes     the aperture's filled draw list: discs, lines (round or butt ended), rectangles,
//             arcs and polygons with their voids. A draw list with clear items flashes its mask.
// Sizes       the bitmap's size adjustment is not applied.
//
// Values: 1 sets pixels, any other value clears them. Results 0, or 2 when memory ran out.
#include <cstdint>
#include <vector>

#include "raster/ras_bitmap.h"

class Aperture;
struct ApertureMask;
struct Item;
struct Layer;
struct ObjHit;
struct ObjWalk;
struct Workspace;

// A polygon of rings filled by centres (nonzero winding: outlines counter-clockwise, voids
// clockwise, as Ras_CentreAddRing turns them).
struct RasCentrePolygon {
    struct Edge {
        double x0, y0, x1, y1;
    };
    Box box = kGeomEmptyBox;
    std::vector<Edge> edges;
};
// Adds a closed ring (the last point joins the first) of whatever stored sense.
void Ras_CentreAddRing(RasCentrePolygon* p, const std::vector<GeomPoint>& ring, bool isVoid);
void Ras_CentreFillPolygons(RasterBitmap* b, const std::vector<RasCentrePolygon>& polygons, int value);

struct RasCentrePoint {
    double x, y;
};
// A convex polygon (its points in either order, one point or two allowed) grown by a radius.
struct RasCentreConvex {
    std::vector<RasCentrePoint> points;
    double radius = 0;
};
void Ras_CentreFillConvex(RasterBitmap* b, const RasCentreConvex& shape, int value);

// The aperture flashed at (x, y).
int Ras_CentreFlash(Workspace* w, RasterBitmap* b, ApertureMask** list, const Aperture* aperture, int32_t x,
                    int32_t y, int value);
// The walk's current object as Ras_DrawObjHit draws it (plain polygons, which come from the layer's
// polygons, excepted), and a layer's pads and objects as Ras_DrawLayerObjects draws them.
int Ras_CentreObjHit(Workspace* w, RasterBitmap* b, ApertureMask** list, const ObjHit* hit, ObjWalk* walk,
                     int value);
int Ras_CentreLayerObjects(Workspace* w, RasterBitmap* b, Layer* layer, ApertureMask** list, int value);

// A design item as Ras_DrawItem draws it (lines, circles and arcs stroked with their D-code pen,
// rectangles filled, polygons by type); 0, or 2 when memory ran out.
int Ras_CentreItem(Workspace* w, const Item* item, RasterBitmap* b, ApertureMask** list, int value);

// A drilled hole: the disc of the diameter about (x, y), whatever its size in pixels.
void Ras_CentreHole(RasterBitmap* b, int32_t x, int32_t y, int32_t diameter, int value);
// The holes of Ras_DrawDrillHoles and Ras_DrawPanelDrillHoles, each the disc of its diameter.
int Ras_CentreDrillHoles(Workspace* w, RasterBitmap* b, int value);
int Ras_CentrePanelDrillHoles(Workspace* w, RasterBitmap* b, int value);
// The vents of Ras_DrawPanelVents, their items painted by Ras_CentreItem; 0, or 1 when the second
// lists could not be made (reported), 2 when memory ran out.
int Ras_CentrePanelVents(Workspace* w, Layer* layer, RasterBitmap* b, ApertureMask** list, int value);
