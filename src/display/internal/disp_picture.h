#pragma once
// The batch picture's own rasteriser: shapes sampled at pixel centres straight into a 1-bit band.
//
// Frame: world units times 2 * dpi give picture units, in which a pixel is 2 * kUnitsPerInch wide
// and every pixel centre has whole coordinates, so whether a centre lies inside a shape is decided
// in integers: edge crossings of a row of centres are kept as a quotient and remainder and stepped
// from row to row, squares of distances are compared in 128 bits. A pixel is set exactly when its
// centre lies inside the shape: inside a polygon by the even-odd rule, with a centre on a left or
// lower edge inside and one on a right or upper edge outside; inside a disc when nearer the centre
// than the radius.
//
// Band: rows [firstRow, firstRow + rows) of columns [firstColumn, firstColumn + width), most
// significant bit first, 1 for imaged. A flash with clear parts is drawn into a band of its own
// (its pixel box) and then added to the picture's band.
#include <cstdint>
#include <vector>

#include "model/geom_types.h"

struct PictureFrame {
    int64_t scale;       // picture units per world unit: 2 * dpi
    int64_t pitch;       // picture units per pixel: 2 * kUnitsPerInch
    int64_t firstX;      // x of the centre of column 0
    int64_t firstY;      // y of the centre of row 0 (rows run downwards)
    int32_t hairline;    // world width of a stroke of no width: one pixel
    int32_t chordError;  // world units an arc's chords may stray from it
};

struct PicturePoint {
    int64_t x;
    int64_t y;
};

// An edge of a polygon while its rows are filled: its crossing of the current row of centres is
// x + remainder / height (0 <= remainder < height), moved by step + stepRemainder / height a row.
struct PictureEdge {
    int32_t firstRow;
    int32_t lastRow;
    int64_t x;
    int64_t remainder;
    int64_t height;
    int64_t step;
    int64_t stepRemainder;
};

struct PictureBand {
    std::vector<uint8_t> bits;
    std::vector<PictureEdge> edges; // room the fills reuse
    std::vector<PictureEdge> active;
    std::vector<int64_t> crossings;
    int32_t stride = 0;
    int32_t firstColumn = 0;
    int32_t width = 0;
    int32_t firstRow = 0;
    int32_t rows = 0;
    bool clearing = false; // spans clear instead of set

    // Sizes the band to rows x width pixels at (firstRow, firstColumn), every pixel unset; false
    // when memory runs out.
    bool reset(int32_t row, int32_t column, int32_t rowCount, int32_t columnCount);
    void span(int32_t row, int32_t from, int32_t to); // columns [from, to) of the row
    // Sets every pixel of the band that the other band (inside this one) has set.
    void add(const PictureBand& other);
};

inline PicturePoint Disp_PicPoint(const PictureFrame& f, int64_t x, int64_t y) { return {x * f.scale, y * f.scale}; }

// Polygon rings (each closed by the edge from its last point back to its first), even-odd.
void Disp_PicFillRings(const PictureFrame& f, PictureBand* band, const PicturePoint* points, const int32_t* counts,
                   int32_t rings);
// A disc of radius r (picture units).
void Disp_PicFillDisc(const PictureFrame& f, PictureBand* band, PicturePoint c, int64_t r);
// A segment stroked `width` world units wide: its body with square ends level with its points,
// and with round ends a disc at each point as well.
void Disp_PicFillSegment(const PictureFrame& f, PictureBand* band, PicturePoint a, PicturePoint b, int32_t width,
                     bool roundEnds);
// An arc counter-clockwise from s to e about c (s equal to e: the whole circle), stroked with
// round ends `width` world units wide, through chords within the frame's chord error.
void Disp_PicFillArc(const PictureFrame& f, PictureBand* band, GeomPoint c, int32_t radius, GeomPoint s, GeomPoint e,
                 int32_t width);
// The pixel rows and columns whose centres a world box may hold: false when none in the band.
bool Disp_PicBoxRows(const PictureFrame& f, const PictureBand& band, const Box& world, int32_t* firstRow,
                 int32_t* lastRow, int32_t* firstColumn, int32_t* lastColumn);

struct Workspace;

// Whether the batch picture of the shown layers can be drawn by this rasteriser: the CAM editor,
// the filled view, no negative view nor a composite on a dark ground, and shown layers (or the
// shown composite's members) that hold only lines (of widths, round or rectangular apertures),
// arcs and plain polygons, none of clear polarity, no text or NC data, and flashes of apertures
// whose shapes it draws; no components, vias, test points or board border, which the display
// adds in colours of their own.
bool Disp_PictureDrawable(Workspace* w);
// Draws the shown layers into the band (every pixel unset before).
void Disp_DrawPictureBand(Workspace* w, const PictureFrame& f, PictureBand* band);
