#pragma once
// Journal records of the D-code table and of padstack pads changed by the aperture module. Each
// answers false, recording nothing, when there is no open undo step, no owning workspace or no
// memory; the caller then does the change unrecorded (and destroys what it replaced itself).
#include <cstdint>

class Aperture;
struct DcodeTable;
struct Layer;
struct Padstack;
struct Workspace;

// The entry at the index is about to be replaced: the record takes over `old`, the aperture that
// leaves the table, and swaps it back on undo.
bool DcodeUndo_RecordChange(DcodeTable* table, int32_t index, Aperture* old);
// The apertures of two entries are about to be swapped (a compression move).
bool DcodeUndo_RecordMove(DcodeTable* table, int32_t from, int32_t to);
// The pad of the padstack on the layer is about to get another aperture index.
bool DcodeUndo_RecordPad(Workspace* w, Padstack* padstack, Layer* layer);
