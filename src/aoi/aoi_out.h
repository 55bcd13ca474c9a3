#pragma once
// The files the AOI station reads for one layer of a job, in the layer's folder
// <output folder>/<job base name>/<layer number>/<AOI set>:
//   one run-length image per camera frame with copper (aoi_img.h),
//   per scan shape DRILLnn.DAT (drill hits), SKIPnn.DAT (frames not to inspect), MASKnn.DAT
//   (excluded zones) and STEPnn.DAT (step-and-repeat offsets), where nn is the shape number,
//   INF.DAT (the layer's settings) and <kilobytes of image data>.SIZ.
// The station's file convention 1 names them R<layer>.<frame>, SKIP.DAT and INF.<layer>.
// Positions are written in mils from the shape's origin corner along the camera's axes.
//
// The job's base name and the AOI set name are free text that makes a folder whose files are all
// deleted: each must be one safe name, and the folder must lie in the output folder. Shape numbers
// take two digits (1 to 99) and frame columns and rows three (1 to 999): a shape past those would
// give names that overwrite each other, so it is refused.
#include <cstdint>
#include <string>

#include "aoi/aoi_job.h"

struct AoiCtx;
struct Workspace;

// One layer being written.
struct AoiOutRun {
    AoiCtx* ctx = nullptr;
    Workspace* w = nullptr;
    AoiLayerSetup* layer = nullptr;
    std::string base;   // the job's base name
    std::string folder; // the layer folder
    int32_t number = 0; // the AOI layer number
    int convention = 2;
    int64_t imageBytes = 0; // run bytes of the kept images
};

enum AoiOutKind { kAoiOutImage, kAoiOutDrill, kAoiOutSkip, kAoiOutMask, kAoiOutStep, kAoiOutInfo };

// A file's name in the layer folder; empty when the convention has no name for it or the shape,
// column or row lies outside what the names take.
std::string AoiOut_FileName(const AoiOutRun& run, AoiOutKind kind, const AoiShape* shape = nullptr,
                            const AoiFrame* frame = nullptr);
// The file convention of the machine description: absent 2; false for a value other than 1 and 2.
bool AoiOut_Convention(const AoiCtx& ctx, int* out);

// Writes the layer's folder (every file of a former run deleted first) and gives the folder's
// name relative to the output folder, "base\number\set" as the station reads it. False, with the
// folder removed and the failure logged, when any file could not be written.
bool AoiOut_WriteLayer(AoiCtx* ctx, Workspace* w, AoiLayerSetup* layer, const std::string& base, int32_t number,
                       const std::string& aoiSet, std::string* relative);
// Images, DRILL, SKIP, MASK and STEP of one shape; the samples are stored on the shape.
bool AoiOut_WriteShape(AoiOutRun* run, AoiShape* shape);

// The texts of the files (the writers put them into the folder). DRILL is empty without hits,
// SKIP without skipped frames (whose flags it clears), MASK without zones, STEP without
// step-and-repeat in the design.
std::string AoiOut_DrillText(const AoiOutRun& run, const AoiShape& shape);
std::string AoiOut_SkipBytes(AoiShape* shape);
std::string AoiOut_MaskText(const AoiOutRun& run, const AoiShape& shape);
std::string AoiOut_StepText(const AoiOutRun& run);
std::string AoiOut_InfoText(const AoiOutRun& run);
// Frames wholly inside one of the shape's zones get the skip flag.
void AoiOut_MarkZoneFrames(AoiShape* shape);
// A design point as the station reads it: mils from the shape's origin along the camera's axes.
void AoiOut_StationPoint(const AoiLayerSetup* layer, const AoiShape& shape, int32_t x, int32_t y, double* sx,
                         double* sy);
