#pragma once
// Symbol drills on panel NC layers: a placed symbol's drills and drill sequences become drill hits
// of the instance's own per-layer NC data (symbol coordinates, the instance as their owner), with
// a linked copy of each in the panel drill paths of the layer (placed by the instance) so that the
// panel's NC output holds them. Each drill names a rule that picks a tool among the tools the
// layer's board NC data already uses.
#include <cstdint>

struct Layer;
struct NcTool;
struct NcToolTable;
struct SList;
struct SymbolInst;
struct Workspace;

// A rule's pick (status 0 found, 1 failed, 2 past the end of the list); place is the tool's index
// in the list, -1 when it has none there.
struct NcSymPick {
    int status;
    NcTool* tool;
    int place;
};
// The layer's tools by ascending size that have hits: drill type 1 any element, 2 plated drill
// paths, 3 unplated drill paths, drilled texts, drill slots and drill circles. At most `size`.
int NcSym_ToolList(const Layer* layer, int32_t drillType, NcTool** tools, int size);
NcSymPick NcSym_ChooseTool(NcToolTable* table, NcTool* const* tools, int count, const int32_t rule[6]);

// Makes the instance's hits on the layer (nothing without the layer's tool table, the symbol or
// the panel flag of an NC layer); nothing is journalled (the hits go and come with the instance).
void NcSym_BuildDrills(Workspace* w, Layer* layer, SymbolInst* inst);
// Linked copies of every hit of the instance's NC data in the panel drill paths of each entry's
// layer, journalled when the caller records (a hit linked already is passed over); and their
// removal.
void NcSym_LinkInstance(Workspace* w, SymbolInst* inst);
void NcSym_UnlinkInstance(Workspace* w, SymbolInst* inst);
// Deletes every hit and every entry of the instance's NC data (the linked copies with them),
// collecting the entries' layers (at most `size`, null for none); the number of layers noted.
int NcSym_ClearInstance(Workspace* w, SymbolInst* inst, Layer** layers, int size);
void NcSym_RebuildInstance(Workspace* w, SymbolInst* inst);
// Over every symbol instance of the panel.
void NcSym_RebuildAll(Workspace* w);
void NcSym_ClearAll(Workspace* w);
void NcSym_LinkAll(Workspace* w);
// Fills the model's entries that link the placed symbols' hits after a read and clear them before
// the design goes.
void NcSym_AddModelServices();
