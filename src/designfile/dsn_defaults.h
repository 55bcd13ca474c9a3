#pragma once
// The design-defaults file: what a new design starts with (the settings, the NC tool tables and
// the layer table). It is a design file of the current format with four sections only: the status
// header (database "trazel.cam"), "*SETTINGS", the NC tool tables, and the layer table
// "*LAYERSWID4" (layers by their default names, an empty line after every fourth) with
// "*LAYERMAPS".
//
// The file lies at the program's default design path (Pref_DefaultDesign, core) unless a
// caller names another path. Saving writes the whole text into memory first and then through a
// temporary file renamed over the target, so a failed save never leaves a partial defaults file
// and keeps the previous one.
#include "designfile/dsn_file.h"

// The four sections. The settings are written with the composite view switch and the composite
// number 0; the workspace keeps its own values. 0 written, 1 a write failed.
int Dsn_WriteDefaults(Workspace* w, DsnOut* out);
// The default-named layer table and the layer maps.
int Dsn_WriteDefaultLayers(Workspace* w, DsnOut* out);

// Saves the open set-up as the defaults file at `path` (null: the default design path). 0 when
// the file was written, or when it could not be written at all (warning 532/1 with 532/5
// reported); 1 when the text could not be made (warning 532/2 reported). No file is left half
// written in either case.
int Dsn_SaveDefaults(Workspace* w, const char* path);

// Reads the defaults file at `path` (null: the default design path) into the open design for a
// new design: the NC tool tables and the layer table that come before the first layer section's
// end, then the settings (current layer, aperture and text style included).
//   1  read;
//   0  no such file: nothing changes (a new design starts from the workspace's current set-up)
//      and the tool bar and layer bar are shown;
//  -1  refused: a header that is not a design file (warning 524/17) or of a newer version
//      (524/18), or a malformed or truncated section (980/1-3 with the line); the open design is
//      left exactly as it was.
int Dsn_LoadDefaults(Workspace* w, const char* path);
// The same for a file held in memory; `name` names it in messages, `quiet` reports nothing.
int Dsn_LoadDefaultsBuffer(Workspace* w, const char* data, size_t size, const char* name, int quiet);
