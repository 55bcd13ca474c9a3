#pragma once
// The Layer Table (Tables > Layers, command 703): every attribute of every layer edited on a
// working copy; Redraw previews it, OK issues the differences as layer operations ("setlayer@",
// "settoplayer@", "edit_layer@", the NC table and kind, the flash and draw switches, then
// "edit_lmapdefaults@"), Cancel restores the design's layers.
#include <cstdint>
#include <vector>

struct Layer;
struct LayerList;
struct NcToolTable;
struct UiWindow;
struct Workspace;

constexpr int32_t kCmdLayerTable = 703;

// Runs the dialog: 1 when the main window must be repainted (an attribute shown changed, or a
// preview was cancelled), else 0.
int LyrTbl_Run(Workspace* w);
// Changes a working layer's type: 0 changed, 1 refused with a message, 13 nothing to change. A
// new top (0) or bottom (3) copper layer demotes the other layer of that type to type 4.
int LyrTbl_ChangeType(Workspace* w, LayerList* work, Layer* layer, int32_t type, int32_t ncKind);
// The design's NC tool tables in their order.
std::vector<NcToolTable*> LyrTbl_ToolTables(Workspace* w);
// The NC tool table a layer that becomes an NC layer takes: chosen in "GET_NC_TOOL_TBL_DLG" among
// two or more tables, the only one (told with 440/14), or one made through "nc_add_table@" (told
// with 440/13); none when nothing is chosen or made.
NcToolTable* LyrTbl_ChooseToolTable(Workspace* w, UiWindow* owner, const Layer* layer);
// Command 703 (nothing while a macro plays: the operations it issued are recorded).
int LyrTbl_Command(Workspace* w);
