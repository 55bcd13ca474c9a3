#pragma once
// The fit test of a tool table for the NC data of a layer (may the layer be linked to the table
// without an element losing a tool that can cut it) and the comparisons of mill tab definitions.
//
// An element whose tool number the table lacks fits (the layer keeps naming the number); optional
// stops and operator messages fit. A mill element (path, slot, circle) needs a Mill or Either
// tool, its pilot-hole tool when it asks for a pilot hole, and for every TAB point of a path
// whose definition has a perforation size, a tool of exactly that size that is not Mill only. A
// drill element needs a Drill or Either tool.
#include <cstdint>

struct Layer;
struct MillTab;
struct NcElement;
struct NcToolTable;
struct Workspace;

int NcTool_LayerFitsTable(Workspace* w, const NcToolTable* table, const Layer* layer);
int NcTool_ElementFitsTable(Workspace* w, const NcToolTable* table, const NcElement* element);
int NcTool_MillElementFitsTable(Workspace* w, const NcToolTable* table, const NcElement* element);

// 1 when equal in: style, tab size, side, tool size and name; perforation size, count, border
// offset and the perforated state; spacing, border offset and the perforated state; angle, angle
// length and the angled state. 0 for a null definition.
int MillTab_MainEqual(const MillTab* a, const MillTab* b);
int MillTab_Perforation1Equal(const MillTab* a, const MillTab* b);
int MillTab_Perforation2Equal(const MillTab* a, const MillTab* b);
int MillTab_AngleEqual(const MillTab* a, const MillTab* b);
// Whether a TAB point of a mill path of the layer names the definition.
int MillTab_LayerUses(const Layer* layer, int32_t number);
