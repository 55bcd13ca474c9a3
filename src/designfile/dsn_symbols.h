#pragma once
// The symbol side of the design file: the symbol libraries ("*SYMBOL_LIBRARY" with the symbol
// layer list "*SYM_LYRS" and the "*SYMBOL" blocks).
//
// A design save writes only the symbols that the panel places (by name): those of the panel's
// symbol instances and those named by "*SYMBOLINST" blocks of a panel section kept as text. A
// library file writes every symbol. Symbol names are written in double quotes; a double quote or
// line break inside a name is written as '_', since the field has no escapes.
//
// Writers answer 0 (written, or nothing to write) or 1 (a write failed) and stop at the first
// failure.
#include "designfile/dsn_file.h"

struct SList;
struct SymbolDef;

// Symbol library `index` (0 to 2) of the design. With `libraryFile` the settings, text styles,
// custom aperture library 0 and the D-code table go first, and every symbol is written.
int Dsn_WriteSymbolLibrary(Workspace* w, int index, int libraryFile, DsnOut* out);
// "*SYM_LYRS": a "SYM_LAYER" type/ordinal line for each layer of the symbol editor's (alternate)
// layer list whose pair differs from the remembered one, then "*END_LAYERS".
int Dsn_WriteSymLayers(Workspace* w, DsnOut* out);
// The number the read of the symbol layers gives the layer: the place of its type and ordinal
// among the distinct pairs of its list, in list order (a twin reads as the first of its pair).
int32_t Dsn_SymbolLayerNumber(const Layer* layer);
// The layer a read gives the items of the layer: the first of its list with its type and ordinal.
const Layer* Dsn_SymbolLayerNamed(const Layer* layer);
int Dsn_WriteSymbol(Workspace* w, const SymbolDef* symbol, DsnOut* out);
// "*SYMBOL_PADS" with the live flashes; nothing when there is none.
int Dsn_WriteSymbolPads(const SList* pads, DsnOut* out);
// "*SYMBOL_DRILLS" and "*SYMBOL_DRILL_SEQS" of the NC code's drill lists; nothing for empty lists.
int Dsn_WriteSymbolDrills(const void* first, DsnOut* out);
int Dsn_WriteSymbolDrillSeqs(const void* first, DsnOut* out);
// The six values of a drill definition block, each followed by a blank.
int Dsn_WriteDrillSpec(const int32_t* drill, DsnOut* out);

// 1 when the panel places a symbol of this name (its instances, its symbol placements, or a kept
// panel section).
int Dsn_SymbolIsPlaced(Workspace* w, const char* name);
