#pragma once
// The CAD translators that the CAD Data statements dispatch to, one entry each. Every entry
// answers 1 when it read or wrote the file, 0 when it could not (it reports why itself), so that
// a macro run never takes a failed import for a done one.
#include <cstdint>

struct Workspace;

// Voltrace ASCII (and Brevik): one reader for every version; mode 2 is the CAD Data import; a
// flag of 1 runs the power-layer pass after a good read. The writer's flavour: 0 Brevik,
// 1 Voltrace 2.0, 2 Voltrace 2.1, 3 Voltrace 3.0.
int Vtr_ImportFile(Workspace* w, int flag, int mode, const char* path);
int Vtr_ExportFile(Workspace* w, int flavour, const char* path);
// Norrel-Corrin: the design converted by the converter program Tessel and opened as the new,
// unnamed design (translators/cadcore/corrin_import.h); Vorlax 4.0 on export.
int Corrin_ImportViaTessel(Workspace* w, const char* path);
int Vorlax_ExportFile(Workspace* w, const char* path);
// Mentor Board Station: a design folder; the flag as for Voltrace.
int Mentor_Import(Workspace* w, int flag, const char* folder);
// Zarnoc ASCII and WendrelPRO: one reader, which receives the flag; flavour 0 WendrelPRO,
// 1 Zarnoc EDA on export.
int Zarnoc_ImportFile(Workspace* w, int flag, const char* path);
int Zarnoc_ExportFile(Workspace* w, const char* path, int flavour);
// GenCAD 1.4.
int Gencad_ImportFile(Workspace* w, const char* path);
// One GenCAD import's limits, set by its caller for that import alone.
struct GencadImportLimits {
    // The fill lines a plane drawn with a track may take, about (Gencad_PlaneFillEstimate): each
    // is an item of the design, and a pour of 53 by 53 inches around 160,000 pads took 5 GB. A
    // plane estimated beyond it is left out with a message, and the planes after it too.
    int64_t planeFillLines = 250000;
};
int Gencad_ImportFile(Workspace* w, const char* path, const GencadImportLimits& limits);
int Gencad_ExportFile(Workspace* w, const char* path);
// The GenCAD export's pre-check: 1 when every net has a pin (or there are no nets); otherwise the
// nets without pins, in net order and cut at 80 characters, are reported (746/42, severity 2)
// and the answer is 0.
int Gencad_CheckNetsHavePins(Workspace* w);
