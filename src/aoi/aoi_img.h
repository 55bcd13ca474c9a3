#pragma once
// The station's reference images: one run-length file per camera frame of a scan shape, the
// layer pictured as `-render` pictures it at the layer's resolution over the frame's window.
//
// A file is the image's lines one after another, then a byte 0. A line is a sequence of run
// bytes, bits 0-6 the run's length (1 to 127, longer runs split) and bit 7 set for copper, runs
// alternating from the line's first pixel. Copper is an imaged pixel of a positive layer and a
// bare one of a negative layer. The image is the camera's frame: FRAME_WIDTH pixels a line,
// FRAME_HEIGHT lines, in the order the station scans: the lines follow each other along the
// camera's height axis from the origin corner's side, and each line runs along the width axis
// from the side opposite the origin corner (aoi_frames.h places the frames the same way).
//
// The layer's etch compensation grows (or, negative, shrinks) what is drawn by that many mils
// (aoi_etch.h). Unless the set-up's drill layer is "Not selected" or "None", the design's drill holes are
// cleared from the picture, as the station sees the drilled board.
//
// A frame without copper gets no file and the skip flag; the two frames whose copper coverage
// is nearest one half become the shape's samples.
#include <cstdint>
#include <string>
#include <vector>

#include "aoi/aoi_job.h"

struct AoiOutRun;
struct RenderBits;

// The run bytes of one line of pixels (true copper); copper pixels are added to *copper.
void AoiImg_PutLine(const std::vector<bool>& pixels, std::string* out, int64_t* copper);
// The whole image of a frame picture (rows from the top, as Disp_RenderToBits gives them), with
// its end byte; *copper gets the copper pixel count.
std::string AoiImg_Encode(const AoiLayerSetup* layer, const RenderBits& picture, int64_t* copper);
// Decodes a file back into lines of the given length (true copper); false for a malformed file
// (a zero run, a run across a line's end, a short last line, no end byte).
bool AoiImg_Decode(const std::string& bytes, int32_t lineLength, std::vector<std::vector<bool>>* lines);
// The window of the frame's picture in the design: its lower left corner, and its size in pixels
// at the layer's resolution (width and height exchanged when the layer is turned).
void AoiImg_FrameWindow(const AoiOutRun& run, const AoiFrame& frame, Box* window, int32_t* width, int32_t* height);
// Writes the images of every frame of the shape and stores its samples; false at the first
// failure (a file not written, the source missing, no memory).
bool AoiImg_WriteImages(AoiOutRun* run, AoiShape* shape);
// Chooses the samples (A nearest 50 % coverage, B the next) as each frame is rated.
void AoiImg_RateFrame(AoiFrame* frame, AoiFrame** a, AoiFrame** b);
