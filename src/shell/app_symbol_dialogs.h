#pragma once
// The symbol dialogs of saving and drawing symbols.
//
// Missing Symbol Border Treatment (SYMBOL_OUTLINE_DLG): a symbol saved without a border is saved
// as it is, given a border around its data grown by a spacing, or not saved. Draw To Symbol
// (DRAW2SYMBOL_DLG): the name, type, border spacing and layer treatment of a symbol made from
// picked data. Both keep their spacing (and Draw To Symbol its other choices) for the next use.
#include <cstdint>

struct Workspace;

constexpr int kLibBorderAsIs = 0;
constexpr int kLibBorderAdd = 1;
constexpr int kLibBorderCancel = 12;

// The dialog's answer (kLibBorder*); *spacing the spacing typed (internal units, 0 or more).
int Lib_SymbolBorderDialog(Workspace* w, int32_t* spacing);
// Before the edited symbol is saved: a symbol with a border goes on (0); without one the dialog
// decides, and "Add Border and Save" sets the border to the symbol's data extents grown by the
// spacing on every side. 12 when the save is to be cancelled.
int Lib_CheckSymbolBorder(Workspace* w);

struct DrawToSymbolChoice {
    char name[262];    // trimmed, checked; an existing project symbol of the name is to be replaced
    int32_t type;      // 1 coupon, 2 title block, 3 fiducial, 4 pinning hole
    int32_t spacing;   // internal units, 0 or more
    int32_t treatment; // 1 to 4: the layer-span mode the symbol's layers take
};
// 0 and the choice on OK; 12 on Cancel (the choice untouched).
int Lib_DrawToSymbolDialog(Workspace* w, DrawToSymbolChoice* choice);
