#pragma once
// What Gerber to Drill and Gerber to Mill share: the D-code selection test and the new NC layer.
#include <cstdint>
#include <vector>

struct DcodeTable;
struct Layer;
struct LayerList;
struct NcToolTable;
struct Workspace;

// The index is a valid D-code table index whose byte of the selection is on.
bool G2Nc_Selected(const DcodeTable* table, const std::vector<uint8_t>& on, int32_t index);
// The table holds a tool of type Mill or Either.
bool G2Nc_HasMillTool(const NcToolTable* table);
// A new NC layer numbered above the highest, its file named after it with the default extension
// of the file type (the fallback when none is set); null when none can be made.
Layer* G2Nc_NewNcLayer(Workspace* w, LayerList* list, int fileType, const char* fallback);
