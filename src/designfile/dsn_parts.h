#pragma once
// The component side of the design file: the part library with its part definitions, the placed
// components, their pins, and the board's attribute list.
//
// Writers answer 0 (written, or nothing to write) or 1 (a write failed) and stop at the first
// failure. Part, component and net names are written bare to the end of their line and read back
// to the end of the line, so they may hold blanks.
#include "designfile/dsn_file.h"

struct PartDef;
struct PinList;
struct PlacedComp;

// "*FP_LIBRARY" with the name of the design's part library `index` (0 to 2), its parts and
// "*END_FP_LIBRARY"; the header and end line are written also for an empty library. A library
// file (`libraryFile` set) begins with the settings, text styles and apertures, and its parts'
// graphics name their layers by type or number (Dsn_WritePartGraphic); a design file's use LAYER.
int Dsn_WritePartLibrary(Workspace* w, int index, DsnOut* out, int libraryFile = 0);
int Dsn_WritePart(Workspace* w, const PartDef* part, DsnOut* out, int libraryFile = 0);
// "*PINS3" (or "*MECHPINS1") with the pin count and one line per pin: x, y, name, padstack number
// (-1 none), kind, pad aperture index, side, pin id, net name ("?" for none); nothing for an
// empty list.
int Dsn_WritePins(const PinList* pins, int keyword, DsnOut* out);
// "*CMP_LIST" with every placed component and "*END_CMP_LIST"; written also when empty.
int Dsn_WriteComponents(Workspace* w, DsnOut* out);
int Dsn_WriteComponent(Workspace* w, const PlacedComp* comp, DsnOut* out);
// The board's "*ATTRIBUTES"; nothing for an empty list.
int Dsn_WriteBoardAttributes(Workspace* w, DsnOut* out);
// The design's text variables as "*VARIABLETEXT"; nothing when there are none.
int Dsn_TextVarWriteSection(Workspace* w, DsnOut* out);
