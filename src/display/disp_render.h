#pragma once
// Rendering a design's layers into a PNG file without a window: the batch picture that users
// attach to a job or compare between two revisions of a board, and that tests check.
//
// The picture is monochrome: a pixel is dark on a light ground (or, on request, light on a dark
// ground) exactly when its centre lies inside what the shown layers image; clear-polarity items
// leave the ground showing. A 0.2 inch pad at 200 dpi is 40 pixels wide. Its size is the world
// window times the resolution in whole pixels from the window's lower left corner, at most
// kRenderMaxPixels in all. The world is shown unturned and from the top whatever the view is.
#include <cstdint>
#include <vector>

#include "model/geom_types.h"

struct Workspace;

constexpr int64_t kRenderMaxPixels = 200'000'000;
constexpr int32_t kUnitsPerInch = 12'700'000;
constexpr int32_t kUnitsPerMm = 500'000;

struct RenderOptions {
    int32_t dpi = 300;
    // The world window {xmin, ymax, xmax, ymin}; ignored when fit is set, which takes the extents
    // of the shown design with a margin of 2 % (at least one pixel) on every side.
    Box window {0, 0, 0, 0};
    bool fit = true;
    bool lightOnDark = false;
    // Layer numbers as macros and the design file give them (0 is the first layer, the one the
    // layer bar shows as 1); empty: the layers shown now.
    std::vector<int32_t> layers;
    // At most this many picture pixels a side of the tiles drawn at once (rows of the bands the
    // picture's own rasteriser draws); 0: as large as the drawing's memory allows. The picture is
    // the same whatever the tiles.
    int32_t tileSide = 0;
    // Draw through the display's drawing (tiles at twice the resolution, sampled) even where the
    // picture's own rasteriser could: the two agree except on pixels whose centres lie within
    // rounding of an object's edge, which the display draws to its own pixel grid.
    bool displayDrawing = false;
};

// Renders the current editor's design as the options say and writes the PNG. 1 done; 0 with a
// catalogue message reported (bad options, a missing layer, nothing to fit, a picture too large,
// no memory, the file not written). The view, the layer switches and the window's device
// context are as they were afterwards.
int Disp_RenderToPng(Workspace* w, const RenderOptions& options, const char* path);

// A picture in memory: rows from the top, (width + 7) / 8 bytes each, the first pixel in the high
// bit, 1 where the layers image (as -dark pictures them: the options' lightOnDark is ignored).
struct RenderBits {
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    std::vector<uint8_t> bits;
    bool imaged(int32_t column, int32_t row) const
    {
        return (bits[static_cast<size_t>(row) * static_cast<size_t>(stride) + static_cast<size_t>(column / 8)] >>
                (7 - column % 8)) & 1;
    }
};

// The same picture into memory; 1 done, 0 with the message reported.
int Disp_RenderToBits(Workspace* w, const RenderOptions& options, RenderBits* out);
