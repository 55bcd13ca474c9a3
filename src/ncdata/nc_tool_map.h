#pragma once
// The tool-number map of one NC import: onto which tool of the receiving table each tool number
// of the file went, with the tools the table lacked made on the way; and the table-wide tool
// services of imports and loads (zero sizes, export orders, the export-order operations).
//
// A tool of type t serves a request for type r when r is Either, t is Either or t equals r. Tools
// the running import made carry the imported mark (cleared on the table when a map starts).
#include <cstddef>
#include <cstdint>

struct NcTool;
struct NcToolTable;
struct SList;
struct Workspace;

struct NcToolMapEntry {
    NcToolMapEntry* next;
    int32_t fileNumber;
    int32_t toolNumber;
};

// What a file says of one of its tool numbers before any record names it: a copy of the file's
// tool (its number is the file number), owned by the map.
struct NcToolMapFileTool {
    NcToolMapFileTool* next;
    NcTool* tool;
};

struct NcToolMap {
    NcToolTable* table = nullptr;
    int32_t matchBySize = 0;
    NcToolMapEntry* first = nullptr;
    NcToolMapEntry* last = nullptr;
    NcToolMapFileTool* fileTools = nullptr;
};

void NcToolMap_Init(NcToolMap* map, NcToolTable* table, int32_t matchBySize);
void NcToolMap_Free(NcToolMap* map);
int32_t NcToolMap_Lookup(const NcToolMap* map, int32_t fileNumber); // 0 when not mapped
// Tool numbers a file may give its tools (0 to 9999); a tool of another number is given the
// lowest free id of the table instead, which the renumbering report then names.
constexpr int32_t kNcMaxFileToolId = 9999;
bool NcToolMap_IsFileToolId(int64_t fileNumber);
// By tool id; a null map answers the file number itself.
int32_t NcToolMap_MapById(NcToolMap* map, int32_t fileNumber, int32_t type);
// By tool id and size (a tool of the same size may serve when the flag is set); 0 when no tool
// could be had (the table is full).
int32_t NcToolMap_MapBySize(NcToolMap* map, int32_t fileNumber, int32_t size, int32_t type);
// By tool number, for the old tool lists.
int32_t NcToolMap_MapByNumber(NcToolMap* map, int32_t fileNumber, int32_t size, int32_t toolId, int32_t type);
// The tools of a file read into a design table (a merge): the file's tool table is told to the
// map first, one tool at a time, and each tool number a record names then goes to the table's
// tool of the same key (size and id, a type that serves), found or added with the lowest free
// tool number (a copy of the file's tool, given another id when a tool of another size has its
// id). A number the file's table did not list stays as it is. 0 when a tool had to be added to
// a full table (no entry is made).
int NcToolMap_AddToolSpec(NcToolMap* map, int32_t fileNumber, int32_t size, int32_t id, int32_t type);
int NcToolMap_AddTool(NcToolMap* map, int32_t fileNumber, int32_t size, int32_t type); // id = number
int NcToolMap_AddFileTool(NcToolMap* map, const NcTool* tool); // every field of the file's tool
int32_t NcToolMap_Map(NcToolMap* map, int32_t fileNumber, int32_t type);
// Frees the entries and the told tools, keeping the table and the flag.
void NcToolMap_Clear(NcToolMap* map);

// Entries whose tool now has an id other than the file number (gone tools are not counted).
const NcToolMapEntry* NcToolMap_FirstRenumbered(const NcToolMap* map);
const NcToolMapEntry* NcToolMap_NextRenumbered(const NcToolMap* map, const NcToolMapEntry* entry);
// The types of the tools the import made, from the elements that use them; 1 when the table's
// type widened. In a drill file (`drillFile`) a routed slot is a drill bit's work: it types its
// tool Drill, so that the drill output writes it.
int NcToolMap_DeriveTypes(NcToolMap* map, const SList* elements, bool drillFile = false);

// Tools of size 0 get the default size; their ids are listed ("%d", ", %d") while the text has
// room. True when a tool changed.
bool NcTool_FixZeroSizes(NcToolTable* table, char* text, size_t textSize, int32_t defaultSize);
// Export orders outside 1-99 or repeated are given the lowest free ones; 1 when nothing changed.
int NcTool_CheckExportOrders(NcToolTable* table);

// The export-order operations on a table: by ascending tool id (the first tool of each id), by
// ascending size (stable, over the tools listed by export order), reversed.
void NcTool_ExportOrderById(NcToolTable* table);
void NcTool_ExportOrderBySize(NcToolTable* table);
void NcTool_ExportOrderReverse(NcToolTable* table);
const char* NcTool_TypeName(int32_t type); // "Either", "Mill", "Drill", else "None"
