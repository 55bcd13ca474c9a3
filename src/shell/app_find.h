#pragma once
// The Info > Find commands and their searches: placed parts by reference designator or device
// name, a net, every pin and via of a padstack, every object of the current D-code; the view
// shown around what was found; the switch that highlights the current D-code.
//
// Every search empties the current selection first (unhighlighting it), adds each match once,
// highlighted, and shows the selection when anything was found. The searches run as numbered
// operations so that a macro records them ("findpart@", "findnet@", "findcpin@").
#include <cstdint>

#include "model/geom_types.h"

struct Workspace;
struct UiDlgTemplate;

constexpr int32_t kOpFindPart = 10106;    // "findpart@": flag 1 reference designator, 0 device name
constexpr int32_t kOpFindNet = 10107;     // "findnet@"
constexpr int32_t kOpFindPadstack = 10108; // "findcpin@": the padstack of the view's placement slot
constexpr int32_t kOpFindPartPin = 10298;  // "findfpin@": a pin name of the part being edited
constexpr int32_t kOpFindSymbol = 11169;   // "findsymbol@": a symbol name of the panel
constexpr int32_t kOpHiliteDcode = 10166;    // "hilite_dcode@"
constexpr int32_t kOpHiliteDcodeOn = 10420;  // "Hilite_dcode_on@"
constexpr int32_t kOpHiliteDcodeOff = 10421; // "Hilite_dcode_off@"

// Each answers 1 when anything was found and 0 otherwise.
int Find_Parts(Workspace* w, int byRefdes, const char* name);
int Find_Net(Workspace* w, const char* name);
int Find_Padstack(Workspace* w);
// The first pin of the part being edited named so, ignoring case; 0 when none.
int Find_PartPin(Workspace* w, const char* name);
int Find_Dcode(Workspace* w);
// Every symbol instance of the panel whose symbol is named so, ignoring case (11169 "findsymbol@").
int Find_Symbol(Workspace* w, const char* name);

// Draws the current selection plain and empties it, unhighlighting every item.
void Find_ClearSelection(Workspace* w);
// The box of the current selection; 0 when it is empty or nothing in it has extents.
int Find_SelectionBox(Workspace* w, Box* out);
// Pans the view to the selection's centre and zooms out when it does not fit; never zooms in.
// 1 when the view changed (it is then repainted).
int Find_ZoomToSelection(Workspace* w);

// The highlight-current-D-code switch (status-bar button 1314).
int Find_HiliteDcodeIsOn(Workspace* w);
void Find_HiliteDcodeOn(Workspace* w);
void Find_HiliteDcodeOff(Workspace* w);
void Find_HiliteDcodeToggle(Workspace* w);

// The Find Parts chooser "FINDPART_DLG" (modeless; the Find Part command owns it), and the
// chooser window of the running Find command (null when none).
const UiDlgTemplate* Find_PartsTemplate();
struct UiWindow;
UiWindow* Find_ChooserWindow(Workspace* w);
// The Find Net chooser "NETSELECT_DLG" (modeless); null (after warning 477/1) when the design has
// no nets. Its Close ends the running Find command, which closes it.
UiWindow* Find_OpenNetChooser(Workspace* w);
const UiDlgTemplate* Find_NetTemplate();
// The name list (combo box 1995) of the Find Parts and Find Symbol choosers: the text of entry i
// (false for no such entry or one too long), and the entry that equals the text ignoring case
// (-1 when none).
constexpr int kFindRowSize = 256;
bool Find_EntryText(UiWindow* d, int i, char (&row)[kFindRowSize]);
int Find_EntryNamed(UiWindow* d, const char* text);
// The Find Symbol dialog "FINDSYMBOL_DLG" of the panel editor (modeless), replacing one that is
// open; null (after warning 999/3) when the panel has no symbol instance. Its Close ends the
// running Find command, which closes it.
UiWindow* Find_OpenSymbolDialog(Workspace* w);
const UiDlgTemplate* Find_SymbolTemplate();
// Sends the end event to a running Find command (510 to 514, Find Symbol 572).
void Find_EndCommand(Workspace* w);

// Registers the Find commands (510 to 514, 572, 573), the operations and the status-bar and key
// hooks of the highlight switch.
void Find_RegisterCommands();

// Start-up: the Find commands, the coordinate entry, the Snap Style dialog and the select-all
// operations (also the workspace's selections slot, before the workspace is built).
void App_RegisterFindAndEntry();
