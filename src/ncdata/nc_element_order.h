#pragma once
// The element order of an NC layer: drill elements before mill elements, each group in the
// export order of its tools (elements whose tool is missing last), optional stops and operator
// messages staying after the element they follow. Stable; not undoable.
struct NcToolTable;
struct SList;
struct Workspace;

void NcEd_SortElementsByTool(Workspace* w, const NcToolTable* table, SList* elements);
// Every NC layer of the current layer list with its own table.
void NcEd_SortAllLayers(Workspace* w);
