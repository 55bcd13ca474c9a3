#pragma once
// Scan frames and the layer's orientation on the station: how many camera frames a scan shape
// needs, how much neighbours overlap, where each frame lies, and the station's origin corner for
// each rotation and mirror of the layer.
#include <cstdint>

#include "aoi/aoi_job.h"
#include "aoi/aoi_machine.h"

constexpr int32_t kAoiUnitsPerMil = 12700;
// More frames than this in one shape is no inspection anyone would run: the tiling refuses it.
constexpr int64_t kAoiMaxFramesPerShape = 20000;

// Stores the origin corner for the set-up's rotation and mirror, as a point and in camera-axis
// order; the far corner is the opposite one.
void AoiShape_SetOrigin(const AoiLayerSetup* layer, AoiShape* shape, int32_t left, int32_t top, int32_t right,
                        int32_t bottom);
// How the station scans a frame of the layer: its lines follow each other along the camera's
// height axis from the origin corner's side, and each runs along the width axis from the side
// opposite the origin corner. Lines are pixel columns or rows of the design-oriented frame;
// "from the end" starts at the last column (the right) or the last row (the top). False for a
// rotation or mirror code that has no orientation.
struct AoiScanOrder {
    bool linesAreColumns = false;
    bool linesFromEnd = false;
    bool pixelsFromEnd = false;
};
bool AoiLayer_ScanOrder(const AoiLayerSetup* layer, AoiScanOrder* out);
// A design point relative to the origin, in camera-axis order: (|dx|, |dy|) unturned, (|dy|, |dx|)
// turned; (0, 0) for other codes.
GeomPoint AoiLayer_RelPoint(const AoiLayerSetup* layer, int32_t x, int32_t y, int32_t ox, int32_t oy);
// The shape's size in camera pixels along the width and height axes.
void AoiShape_PixelSize(const AoiLayerSetup* layer, const Box& box, double pixelsPerMil, int64_t* width,
                        int64_t* height);
// Tiles the shape's box into frames; with fit the box grows to what the frames cover. False, with
// the frame list empty, when the frames cannot be laid (a frame no larger than its overlap, more
// than kAoiMaxFramesPerShape frames) or memory runs out. A job file stores the covered area, and
// tiling that again spreads the overlap differently and grows it once more, so the reader tiles
// without fit: a job reads and writes back as it was.
bool AoiShape_TileFrames(const AoiMachine& m, const AoiLayerSetup* layer, AoiShape* shape, bool fit = true);

AoiFrame* AoiShape_FrameAt(const AoiShape* shape, int32_t column, int32_t row);
// The frame holding the point, when exactly one does.
AoiFrame* AoiShape_FrameAtPoint(const AoiShape* shape, int32_t x, int32_t y);
void AoiShape_ClearAlign(AoiList<AoiShape>* list);
// The first shape gets the align frame (1, 1) unless some shape has one already.
void AoiShape_AlignFirst(AoiList<AoiShape>* list);
