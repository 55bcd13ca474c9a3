#pragma once
// The layer chooser ("LAYERSELECT_DLG", one layer; "LAYERMULTISELECT_DLG", several) and the
// layer type walker.
//
// Chooser values: -2 cancelled (or nothing selected), -1 the first special entry, 0 the second
// special entry, otherwise the chosen layer's number + 1. The list shows the special entries asked
// for, then every layer whose listed flag is set, in list order ("L<n>:<name>  : <type>").
#include <cstdint>
#include <vector>

struct Layer;
struct LayerList;
struct UiWindow;
struct Workspace;

struct LayerChooserParams {
    int multiple = 0;
    int firstSpecial = 0;
    int secondSpecial = 0;
    int32_t preselected = -1;     // layer number; -1 none
    std::vector<int32_t> results; // multiple selection: every selected value, in list order
    const char* templateName = nullptr;
    UiWindow* owner = nullptr;
};

// Runs the chooser over the layers whose listed flag is set; the value as above.
int LyrCmd_RunChooser(Workspace* w, LayerChooserParams* params);
// Marks every layer listed and runs the single chooser with the active layer preselected.
int LyrCmd_LayerListDialog(Workspace* w, UiWindow* owner, int firstSpecial, int secondSpecial);
// Marks every layer listed and runs the multiple chooser; on any result but -2 the selected values
// go to `results`.
int LyrCmd_LayerMultiSelectDialog(Workspace* w, UiWindow* owner, std::vector<int32_t>* results);
// The chooser over the NC layers only (layer 0 preselected); none when there is none or on Cancel.
Layer* LyrCmd_ChooseNcLayer(Workspace* w);
// The chooser over the NC layers that hold drill data, "<none>" first (the model's
// chooseDrillLayer): -2 cancelled, -1 no layer, else the layer's number + 1.
int LyrCmd_ChooseDrillLayer(Workspace* w, UiWindow* owner, int32_t preselected);

// The walker: n slots of type codes (layer types 0-22 or group codes 32-40). Next gives, slot
// by slot, the layers of the slot's code in list order, then the layers of no slot's code, then
// none. A code that matches an earlier slot's (by the group rule, either way) is refused.
struct LayerTypeWalker {
    const LayerList* list;
    Layer* last;
    int slot;
    int slots;
    int32_t* codes; // -1 free
};

LayerTypeWalker* LyrWalk_New(const LayerList* list, int slots); // null when memory is short
int LyrWalk_AddType(LayerTypeWalker* walker, int32_t code);    // 1 added, 0 refused or full
Layer* LyrWalk_Next(LayerTypeWalker* walker);
void LyrWalk_Free(LayerTypeWalker** walker);
