#pragma once
// The connection sections of the design file: flashes (net nodes, written as pads), vias, nets
// with their drawn objects, flashes, vias, test points and attributes.
//
// Writers answer 0 (written, or nothing to write) or 1 (a write failed) and stop at the first
// failure.
#include <cstdint>

#include "designfile/dsn_file.h"

struct NetNode;
struct SList;

// "*PADS1" with the plain flashes and "*PADTDROPS1" with the teardrop pads of the list, each only
// when it has any; flashes flagged deleted are left out.
int Dsn_WritePads(const SList* nodes, DsnOut* out);
// One flash line: x, y, layer number, D-code index, image, node id.
int Dsn_WritePad(const NetNode* node, DsnOut* out);
// "*VIAS1" with one line per via (x, y, padstack number, image, via id); nothing for an empty list.
int Dsn_WriteVias(const SList* vias, DsnOut* out);
// "*NETS" with every net that holds anything; a net that holds nothing (no object, flash, via,
// pin, test point or attribute) is deleted from the design, with undo, and not written.
int Dsn_WriteNets(Workspace* w, DsnOut* out);
// The "TFTESTPTS" sub-section of a net's test points; nothing for a null or empty list.
int Dsn_TpWriteSection(const SList* testPoints, DsnOut* out);

// "*STEP&REPEAT": one STEP_REPEAT line (image, dx, dy) per offset of the step-and-repeat table;
// nothing when the table is empty. It is written before every section whose records carry image
// numbers, since the reader keeps an image number only when its image has offsets.
int Dsn_WriteStepRepeat(Workspace* w, DsnOut* out);
