#pragma once
// Draw To Symbol: picked objects become the contents of a symbol definition of the design (a
// coupon, title block, fiducial or pinning hole). The command needs the design's layer stackup
// (a layer set of type 3); the symbol layer list is made to hold a layer of each stackup member's
// type and ordinal, a type-0 layer when the stackup gives none, and an NC layer. Picks go into the
// current selection; the first pick (or Back) opens the dialog DRAW2SYMBOL_DLG, whose OK runs
// Draw2SymDo@ (11111: layer treatment, spacing, type, name) and Cancel Draw2SymCancel@ (11112).
//
// The copies lie about the centre of the picks' common extents (the integer mean of the box
// edges): layer objects with a layer span {treatment, the source layer's type, the symbol layer
// of that type and ordinal}, flashes and the pads of pins and vias on the shown layers as symbol
// pads on their symbol layers, the hits of NC layers as symbol drills of their element's tool size
// (the drill rule "tool size"), unplated for the hits of an unplated drill and plated otherwise. The symbol's border is the picks' extents about the centre grown
// by the spacing.
#include <cstdint>

struct SymbolDef;
struct Workspace;

// Operation 11111: the symbol of the name filled from the current selection (found and emptied,
// or added to the design's symbols); the selection is emptied. The symbol, or null when nothing
// was picked.
SymbolDef* D2s_FillSymbol(Workspace* w, int32_t treatment, int32_t spacing, int32_t type, const char* name);

// The command 620 and the operations 11111 and 11112 (start-up).
void D2s_RegisterCommands();
