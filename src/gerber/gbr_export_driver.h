#pragma once
// The export operations: one layer or one composite written as photoplot files in slot 0's format,
// as the export command issues them and as a macro replays them ("exportPCBgbrfile@" for the
// design, "exportgbrfile@" for the panel editor), and the step-and-repeat switch
// ("set_plotsteprepeat@").
//
// Files. RS-274-X writes a layer, or every layer of a composite, into the one path. RS-274-D writes
// one file a layer: a composite's first layer into the path (its plot file), every further layer
// into the file Gbr_CompositeLayerFileName names, and only the first file carries the header
// comments; a composite keeps a log beside its first file (the path without extension, ".err")
// that names every further file written. The files are the statement's: the layers keep the files
// they were imported from. Every file is replaced atomically, so a failed write leaves the
// previous file as it was and is reported with its path.
#include <cstdint>
#include <string>

struct Layer;
struct Workspace;

// Gbr_ExportLayerOp's answers besides 0 and the writers' errors.
constexpr int kGbrExportNothing = 2;   // no such layer or composite, or no path (reported)
constexpr int kGbrExportDeclined = 10; // the user declined this layer's export

// The file of a composite's further layer: the plot file without extension plus ".c" and the layer
// number plus one in at least two digits; "-" without a layer.
std::string Gbr_CompositeLayerFileName(const char* plotFile, const Layer* layer);
// The log of a composite's files: the plot file without extension plus ".err".
std::string Gbr_CompositeLogFileName(const char* plotFile);

// Writes the layer (compositeNumber -1) or the composite into path and the files that follow from
// it. panel: the operation came from the panel editor. 0, kGbrExportNothing, kGbrExportDeclined
// or the first write error.
int Gbr_ExportLayerOp(Workspace* w, int32_t layerNumber, int32_t compositeNumber, const char* path, int panel);

// The step-and-repeat option of the export (EXP_GBR_USE_SR) becomes value (0 or 1); it is in effect
// when set and the photoplotter writes RS-274-X or Fire 9XXX. 1, 0 for a value that is not 0 or 1.
int Gbr_SetStepRepeatOp(Workspace* w, int32_t value);

// The Fire 9XXX options "export_swapaxes@" and "export_filmsize@": 1, 0 for a value that is not 0
// or 1 (nothing changed).
int Gbr_SetSwapAxesOp(Workspace* w, int32_t value);
int Gbr_SetFilmSizeOp(Workspace* w, int32_t value);

// Registers operations 11072 "exportPCBgbrfile@" and 10055 "exportgbrfile@" (a1 the layer number,
// a2 the composite number or -1, the text the path), 10307 "set_plotsteprepeat@", 10382
// "export_swapaxes@" and 10489 "export_filmsize@" (a1 0 or 1).
void Gbr_RegisterExportOps();
