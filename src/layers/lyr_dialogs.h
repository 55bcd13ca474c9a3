#pragma once
// The dialogs of the layer commands: Remove Layers (command 325), Scale Layer Data (command 327)
// and Copy To Layers (the Copy command's "To Layers" choice). Each dialog's template is a table
// beside its procedure; the dialogs run the operations the way a macro records them (one 10084 per
// removed layer, one 10104 per scale, one 10129 per layer to copy to).
#include <cstdint>

struct UiDlgTemplate;
struct Workspace;

constexpr int32_t kCmdRemoveLayers = 325;
constexpr int32_t kCmdScaleLayer = 327;

// The Remove Layers dialog and the removals it asks for: the question, the composite question once,
// and per marked layer the part-library, pair and layer-set questions; 1 when the dialog ended with
// OK, 0 otherwise.
int Lyr_RemoveLayersDialog(Workspace* w);
// The Scale Layer Data dialog; on OK (different layers, the NC rules kept) operation 10104 runs and
// 1 is answered; 0 after Cancel.
int Lyr_ScaleDialog(Workspace* w);
// Copy To Layers: kIdOk after OK (operation 10129 with 1 ran for every checked layer in list order),
// 0 after Cancel.
int Lyr_CopyToLayersDialog(Workspace* w);

void Lyr_RemoveLayersCommand(Workspace* w, int32_t event);
void Lyr_ScaleCommand(Workspace* w, int32_t event);

const UiDlgTemplate* Lyr_RemoveTemplate();
const UiDlgTemplate* Lyr_ScaleTemplate();
const UiDlgTemplate* Lyr_CopyToTemplate();

// Registers commands 325 and 327 (start-up).
void Lyr_RegisterLayerDialogs();

// Registers the layer editing operations and commands: removal, scaled copies, align and the layer
// dialogs' commands.
void Lyr_RegisterAll();
