#pragma once
// Editor switching: the eight commands 600 to 607 that make another editor current and bring
// everything that depends on the editor mode into line (menu, undo journal, file name, drawing
// attribute, view, tool bar, layer bar, status bar, title, and the layer display states that each
// editor keeps apart).
//
// Saved layer states (the workspace's): the CAM list holds the CAM editor's layer states while the
// Part, Panel or Symbol editor is current; the Part list the Part editor's while it is not
// current; the Symbol list the Symbol editor's while it is not current. Each list is filled when
// its editor is left and consumed (emptied) when it is entered again.
#include <cstdint>

struct LayerList;
struct Workspace;

enum EdSavedList : int { kEdListCam = 0, kEdListPart = 1, kEdListSymbol = 2 };

void Ed_EnterCam(Workspace* w);
void Ed_EnterPart(Workspace* w);
void Ed_EnterCap(Workspace* w);
void Ed_EnterFlyingProbe(Workspace* w);
void Ed_EnterBedOfNails(Workspace* w);
void Ed_EnterNc(Workspace* w);
void Ed_EnterPanel(Workspace* w);
void Ed_EnterSymbol(Workspace* w);
void Ed_ExitCam(Workspace* w);

// Appends {layer number, display state} of every layer of the current list to a saved list.
void Ed_SaveLayerStates(Workspace* w, int list);
// Gives every layer of the current list whose number is in the saved list its saved state, then
// empties the list; a layer that becomes hidden stops being the negated layer.
void Ed_RestoreLayerStates(Workspace* w, int list);
int Ed_SavedLayerCount(Workspace* w, int list);
// The view geometry of one editor copied to another: centre, world size, screen centre and size,
// the saved point and the settings block's word pair of that editor.
void Ed_CopyView(Workspace* w, int toEditor, int fromEditor);

// The Symbol editor's layer list (the alternate list), made ready on entry: the symbol library
// file read the first time, a layer of each stack-up member's type and ordinal, a first layer when
// the list is empty and an NC layer, distinct ordinals within each type, names after the types.
void Ed_BuildSymbolLayers(Workspace* w);
// The Symbol editor's attribute on entry: the current aperture, fill 0 and the aperture's width,
// the drill rules' layer choice 4, the span on the first layer of its list.
void Ed_StartSymbolEditorState(Workspace* w);
// For each layer in list order, every other layer of the same type and ordinal gets the highest
// ordinal of that type plus 1.
void Ed_RenumberSymbolLayers(LayerList* list);

// Registers the eight commands with the command road (start-up).
void Ed_RegisterCommands();
