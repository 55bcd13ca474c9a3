#pragma once
// The layer commands: which layer is active and which is drawn on top, switching layers on and
// off by number, changing a layer's attributes through one numbered operation, finding or adding
// a free layer, and removing empty layers after an import. Every change a user makes goes through
// a numbered operation, so that a macro records and replays it.
//
// The operations work on the workspace's current layer list (the main list, or in the Symbol
// editor that editor's list). Layer numbers are 0-based and shown as number + 1.
#include <cstdint>

struct Layer;
struct LayerList;
struct Workspace;

// The highest layer number the layer commands make or give: a number above it from a macro or a
// dialog is refused with catalogue message 455/6, so that "one above the highest" and numbers
// made to rise never run past the 32-bit range.
constexpr int32_t kLyrCmdMaxNumber = 99999;
// 1 when the number may name a layer to be made (0 .. kLyrCmdMaxNumber); else the message is
// shown and 0 answered.
int LyrCmd_NumberInRange(Workspace* w, int32_t number);

constexpr int32_t kOpSetLayer = 10001;       // "setlayer@" (number)
constexpr int32_t kOpEditLayer = 10024;      // "edit_layer@" (number, draw, flash, type, state, name)
constexpr int32_t kOpLayerSet = 10056;       // "layer_set@": the Set Layer dialog
constexpr int32_t kOpLayerKill = 10057;      // "layer_kill@": the Kill Layer dialog
constexpr int32_t kOpUpdateLayerBar = 10060; // "update_layerbar@"
constexpr int32_t kOpSetTopLayer = 10152;    // "settoplayer@" (number; -1 none)
constexpr int32_t kOpEditSymLayer = 11164;   // "edit_sym_layer@" (number, type, ordinal)
constexpr int32_t kOpSetLayerOrds = 11165;   // "set_layer_ords@"

Layer* LyrCmd_CurrentLayer(Workspace* w);
int32_t LyrCmd_ActiveLayerNumber(Workspace* w); // -1 when none
// Makes the layer active, created when missing (when it cannot be made the old one stays). Outside
// the Symbol editor the negate switch goes off and the NC state's table follows the layer. A layer
// that is off is switched on. Returns the active layer.
Layer* LyrCmd_ActivateLayer(Workspace* w, int32_t number);
// "setlayer@": negative does nothing (0); else activates it and shows it in the bars (1).
int LyrCmd_SetLayer(Workspace* w, int32_t number);
// "edit_layer@": the layer (made when missing) takes every field given as 0 or above; the active
// layer is never switched off; hiding the top layer clears the top layer. The name goes last: a
// blank name changes nothing and answers 1; any other answers 0. A name longer than a layer keeps
// (15 characters) is refused with catalogue message 440/21, and a name with white space with
// 625/4. Negative numbers do nothing and answer 0.
int LyrCmd_EditLayer(Workspace* w, int32_t number, int32_t draw, int32_t flash, int32_t type, int32_t state,
                     const char* name);
// "settoplayer@": a number without a layer clears the top layer (0); else it is switched on and
// becomes the top layer (1).
int LyrCmd_SetTopLayer(Workspace* w, int32_t number);
// A refresh of the layer bar and the tool bar; nothing while display updates are suppressed.
void LyrCmd_UpdateLayerBar(Workspace* w);
int LyrCmd_SetSymbolLayer(Workspace* w, int32_t number, int32_t type, int32_t ordinal);
// "set_layer_ords@": with a stackup layer set, every layer's ordinal by its place in the stackup
// among the layers of its type (-1 for layers outside it). 0.
int LyrCmd_SetLayerOrdinals(Workspace* w);
int LyrCmd_HasDefaultName(Workspace* w, int32_t number);
// The first layer after `start` (from the list's first when none) that qualifies by mode: 0 its
// name is still a default "Layer_" name, 1 it is empty, else both; else a new layer numbered one
// above the highest. LyrCmd_FindLayerOfType is the same search without making one (none then).
Layer* LyrCmd_FindOrAddLayerOfType(Workspace* w, LayerList* list, int mode, Layer* start);
Layer* LyrCmd_FindLayerOfType(Workspace* w, LayerList* list, int mode, Layer* start);
// The number of the first layer of exactly that type, switched on; without one and with `create`
// a free layer (mode 2) takes the type; -1 otherwise. Not recorded: the asking command is.
int32_t LyrCmd_ShowOrAddLayerOfType(Workspace* w, int32_t type, int create);
void LyrCmd_HideAllLayers(LayerList* list);
// Removes the empty layers that are paired with none but themselves, the first layer last and
// only while another remains; returns how many went.
int LyrCmd_RemoveEmptyLayers(Workspace* w);
// Marks (without clearing) in the D-code table the apertures the layer's items use; with a
// composite number of 0 or above, those of every layer the composite stacks instead (the composite
// is made when missing, as the layer of a number is).
void LyrCmd_MarkUsedDcodes(Workspace* w, int32_t layerNumber, int32_t compositeNumber);
void LyrCmd_SelectActiveInToolBar(Workspace* w);
// After the current list was rebuilt: the active layer is looked up again by number.
void LyrCmd_RefreshActiveLayer(Workspace* w, int32_t number);

// Set Layer and Kill Layer: the text as the user types it ("3-5,8"; "0" every layer) switches
// the layers it names on (Set; the first becomes active) or off (Kill) through "edit_layer@".
// Set warns (440/9) of a single number without a layer.
void LyrCmd_ApplyLayerText(Workspace* w, const char* text, int kill);
int LyrCmd_SetLayers(Workspace* w);
int LyrCmd_KillLayers(Workspace* w);

// Registers the operations above (start-up).
void LyrCmd_RegisterOps();
