#pragma once
// The contour and block description output: a layer as symbol definitions, flashes, moves, draws,
// arcs and contours in the statement language the Barco DPF reader reads back.
//
// Glossary
//   symbol n   the aperture at table index i is symbol i + 10; symbol 3 is the contour of polygon
//              outlines ("a3=contour "), 5 the donut of a circle item, 7 a round pen of a custom
//              aperture's line, 8 the mirrored-layer block
//   point state  0: the next point is written in full; 1: modal (an unchanged coordinate is left
//              out, the comma stays)
//   line length  characters since the last line end; a statement that takes it past 60 ends the
//              line
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "model/geom_types.h"

struct Composite;
struct Layer;
struct SList;
struct Workspace;

struct CtrWriter {
    FILE* file = nullptr;
    int32_t lineLength = 0;
    int unit = 0;          // 0 mil, 1 mm
    int precision = 1000;  // decimals of the unit as a power of ten
    std::vector<uint8_t> used; // per aperture index: 0 unused, 2 used by the layer, 1 written
    int pointState = 0;
    GeomPoint last{0, 0};
    GeomPoint origin{0, 0};
    int32_t currentSymbol = -11;
    int32_t lastDonut[2] = {0, 0};
    const char* contourWord = "a3=contour ";
    const char* reverseContourWord = "a3=contour,reverse ";
    int error = 0; // the first failed write's code; everything after it is skipped
};

// Starts an output: unit and precision from the settings. 0.
int Ctr_Begin(CtrWriter* c, Workspace* w, FILE* file);
// Comment lines with the version, design and layer stamps, the unit and the layer's extents.
// With the images flag the extents are those of the board placed by every image of the panel.
int Ctr_WriteLayerHeader(CtrWriter* c, Workspace* w, Layer* layer, int images = 0);
// The same for a composite (its stamp, the union of its layers' extents), then the background
// when the composite's background, after its inversion, is dark.
int Ctr_WriteFileHeader(CtrWriter* c, Workspace* w, const Composite* composite);
// Symbol 4: a rectangle 100 mil larger than the box on each side, flashed once at its centre.
int Ctr_WriteBackground(CtrWriter* c, const Box& box);
// The layer's apertures and objects; polarity -1 writes every definition reversed. With the mirror
// flag the layer is a block flashed mirrored in x about the centre of its extents. With the images
// flag the objects are block 2 (relative to the design's origin), flashed at every image of the
// panel with the image's rotation.
int Ctr_WriteLayer(CtrWriter* c, Workspace* w, Layer* layer, int polarity, int mirror, int images = 0);
void Ctr_End(CtrWriter* c);
// A whole file of the layer, replacing the path once complete (a failure leaves the previous
// file): 0 written, 1 a failed write, 3 the file cannot be made or put in place (reported).
int Ctr_ExportLayer(Workspace* w, Layer* layer, const char* path, int images = 0);
// A whole file of the composite: the header and background, then each of its layers in stack
// order in its drawing polarity (CLEAR entries reversed; an inverted composite swaps both), each
// mirrored when the composite is. Results as Ctr_ExportLayer (3 also for no composite).
int Ctr_ExportComposite(Workspace* w, const Composite* composite, const char* path);
