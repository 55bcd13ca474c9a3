#pragma once
// The NC import into a layer (drill and mill files, either format) and the journaled import and
// export operations that the Import Drill/Mill Data dialogs and the NC export record, so that a
// macro replays them without a dialog.
#include <cstdint>

#include "nc/files/nc_report.h"

struct Workspace;

// Prepares the layer (made when missing) as an NC layer named after the file, makes it active,
// gives it a tool table (its own, else the design's table of that number, else the design's last,
// else a new one) and reads the file with the format of the drill (kind 3) or mill (kind 2)
// settings. Tools read without a size get 32 mil (drill) or 93 mil (mill). 0 when the file was
// read; 1 when it was not (the user kept the layer as it was, or the reader failed).
int NcImport_IntoLayer(Workspace* w, int32_t layerNumber, int32_t tableNumber, const char* path, int kind,
                       int plated, NcImportReport* report = nullptr);
int NcDrillImport_IntoLayer(Workspace* w, int32_t layerNumber, int32_t tableNumber, int plated, const char* path);
int NcMillImport_IntoLayer(Workspace* w, int32_t layerNumber, int32_t tableNumber, const char* path);

// Registers the operations drill_in@, drill_in_unplated@, mill_in@, nc_import_drill_pl@,
// nc_import_drill_upl@, nc_import_mill@, drill_out@, drillPCB_out@, plate_drill_out@, mill_out@
// and millPCB_out@ (a mill export names the layer's file after its path; a drill export, but the
// plate drills, does so once written), and the NC export option statements (Excellon decimals,
// DETECT,ON, ATC,ON, the tool fields, generated header and tools, version, T00, tooling offset,
// include drills, the step-and-repeat image order and the use of step-and-repeat codes).
void NcImport_RegisterOps();
