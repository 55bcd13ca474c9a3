#pragma once
// NC tool tables and their tools.
//
// Glossary: a table is a numbered, named list of up to 100 tools; a tool's number ("Tool Ref",
// 1-100) is what NC elements name, its id ("Tool Num") what NC files carry. Types: 1 Either,
// 2 Mill, 3 Drill. A table's type limits the tools that may be added to it.
//
// The design's tables live in DesignData::ncToolTables (an SList linked through next); a table
// owns its tools. Layers and padstacks borrow tables. Sizes are internal units, rates internal
// units per second. Every operation is null-safe: a null table, tool or list gives 0 or null and
// changes nothing. Setters answer 1 only when the stored value changed.
#include <cstddef>
#include <cstdint>

struct CapDef;
struct Layer;
struct NcElement;
struct SList;
struct Workspace;

constexpr int32_t kNcTypeEither = 1;
constexpr int32_t kNcTypeMill = 2;
constexpr int32_t kNcTypeDrill = 3;
constexpr int32_t kNcMaxToolNumber = 100;
constexpr int kNcCompValues = 100;
constexpr int32_t kNcShapeRound = 1;
constexpr int32_t kNcShapeTarget = 4;
constexpr int32_t kNcShapeCustom = 6;
constexpr int32_t kNcNewToolSize = 1270000; // 100 mil

struct NcTool {
    NcTool* next;
    int32_t number;
    int32_t size; // diameter
    int32_t id = 0;
    int32_t type = 0;
    int32_t inFeed = 0;  // plunge rate
    int32_t outFeed = 0; // retract rate
    int32_t exportOrder = 0;
    int32_t shape = 0;       // display shape: 1 round, 4 target, 6 custom aperture
    int32_t displaySize = 0; // size at which hits are drawn; 0 on a bare tool: the tool size
    int32_t plating = 0;     // 1 plated, 2 unplated, 0 not set
    int32_t feedRate = 0;
    int32_t rpm = 0;
    int32_t maxHits = 0;
    int32_t linkTool = 0; // number of a linked tool of the same table, 0 none
    int32_t colour = 0;   // display colour index
    int32_t useSize = 0;  // nonzero: the display size follows the size
    CapDef* displayAperture = nullptr; // borrowed from the design's custom apertures (shape 6)
    int32_t displayDcode = -1;         // D-code table index while registered, -1 when not
    int32_t importedMark = 0;
};

constexpr int kNcTableNameSize = 256; // 255 characters and the terminator

struct NcToolTable {
    NcToolTable* next;
    int32_t number;
    NcTool* first;
    NcTool* last;
    int32_t type = 0;
    char name[kNcTableNameSize] = {}; // trimmed; empty: no name
    int32_t toolCount = 0;
    int32_t useComp = 0; // nonzero: the compensation values are used (and saved)
    int32_t comp[kNcCompValues] = {};
};

// The program-wide values a new tool starts with (the NC Tool Table dialog sets them).
int32_t NcTool_DefaultInfeed();
int32_t NcTool_DefaultOutfeed();
int32_t NcTool_DefaultFeedRate();
int32_t NcTool_DefaultRpm();
int32_t NcTool_DefaultMaxHits();
void NcTool_SetDefaultInfeed(int32_t value);
void NcTool_SetDefaultOutfeed(int32_t value);
void NcTool_SetDefaultFeedRate(int32_t value);
void NcTool_SetDefaultRpm(int32_t value);
void NcTool_SetDefaultMaxHits(int32_t value);

// Type rules (each exactly as stated; they differ).
int NcTool_TypeFits(int32_t toolType, int32_t wanted);      // tool type 1, or equal
int NcTool_TableTypeFits(int32_t tableType, int32_t wanted); // table type 1, or equal
int NcTool_TypeSuits(int32_t toolType, int32_t wanted);     // wanted 1, tool 1, or equal

// Text fields: 0 when unchanged; a blank text empties the field; the text is stored trimmed (cut
// to the field's size).
int Nc_SetText(char* field, size_t size, const char* text);

// Tables.
SList* NcTool_GetTableList(Workspace* w); // null without a design
NcToolTable* NcTool_NewTable();           // zeroed, in no list
int32_t NcTool_MaxTableNumber(const SList* list);
NcToolTable* NcTool_FindTable(const SList* list, int32_t number);
NcToolTable* NcTool_FindTableByName(const SList* list, const char* name); // exact, case-sensitive
// "MillTable_", "DrillTable_" or "NCTable_" and the smallest free n from 1; 0 without a list.
int NcTool_MakeTableName(const SList* list, int32_t type, char* buffer, size_t size);
int NcTool_SetTableName(NcToolTable* table, const char* name);
void NcTool_AppendTable(SList* list, NcToolTable* table);
NcToolTable* NcTool_CreateTable(Workspace* w, SList* list, int32_t number, int32_t type, const char* name);
NcToolTable* NcTool_AddNamedTable(Workspace* w, SList* list, const char* name);
NcToolTable* NcTool_AddTable(Workspace* w, SList* list, int32_t type);
NcToolTable* NcTool_GetOrAddTableByName(Workspace* w, SList* list, const char* name);
NcToolTable* NcTool_FindOrAddTableByNumber(Workspace* w, SList* list, int32_t number);
// Index 0-99; outside it the value reads 0 and the setter changes nothing.
int32_t NcTool_CompValue(const NcToolTable* table, int index);
int NcTool_SetCompValue(NcToolTable* table, int index, int32_t value);
int NcTool_UnlinkTable(SList* list, NcToolTable* table);
void NcTool_FreeTable(NcToolTable** table);
// Unlinks and frees the table; the layers of both layer lists and the padstack table that name it
// lose it. 0 when the table is not in the list.
int NcTool_DeleteTable(Workspace* w, SList* list, NcToolTable** table);
// Every table of the design goes (the design reset); layers are not relinked.
void NcTool_DeleteAllTables(Workspace* w);
void NcTool_FreeTableList(Workspace* w, SList** list);
// The design's tables were replaced by others (a defaults file): every layer, the padstack table
// and the NC state that borrow a table of `old` borrow the design's table of the same number
// instead (none when it has none), and the tables of `old` are freed (the list left empty).
void NcTool_ReplaceTables(Workspace* w, SList* old);
NcToolTable* NcTool_CopyTable(const NcToolTable* table); // deep, in no list; null on short memory
int NcTool_TableHeadersDiffer(const NcToolTable* a, const NcToolTable* b);
int NcTool_TablesDiffer(const NcToolTable* a, const NcToolTable* b);
// "%d: %s", or "0: No Table" for a null, unnumbered or unnamed table.
void NcTool_FormatTableLabel(const NcToolTable* table, char* buffer, size_t size);
int32_t NcTool_ParseTableLabel(const char* text);

// Tools.
NcTool* NcTool_NewTool();
NcTool* NcTool_FindTool(const NcToolTable* table, int32_t number); // null for number 0
NcTool* NcTool_FindToolBySize(const NcToolTable* table, int32_t size, int32_t type);
NcTool* NcTool_FindToolNearSize(const NcToolTable* table, int32_t size, int32_t tolerance, int32_t type);
NcTool* NcTool_FindToolById(const NcToolTable* table, int32_t type, int32_t id);
NcTool* NcTool_FindNonMillToolBySize(const NcToolTable* table, int32_t size);
NcTool* NcTool_FindNonDrillToolBySize(const NcToolTable* table, int32_t size);
NcTool* NcTool_FindEitherToolBySize(const NcToolTable* table, int32_t size);
NcTool* NcTool_FirstMillTool(const NcToolTable* table);
int32_t NcTool_MaxToolNumber(const NcToolTable* table);
int32_t NcTool_MaxToolId(const NcToolTable* table);
int32_t NcTool_MaxToolSize(const NcToolTable* table);
int32_t NcTool_MaxExportOrder(const NcToolTable* table);
int32_t NcTool_NextFreeNumber(const NcToolTable* table);
// The tool of that size and a fitting type, else a new one numbered after the highest number,
// id and export order; null when the table's type refuses the type or no number 1-100 is left.
NcTool* NcTool_GetOrAddToolBySize(NcToolTable* table, int32_t size, int32_t type);
int32_t NcTool_GetToolNumberBySize(NcToolTable* table, int32_t size, int32_t type);
NcTool* NcTool_FindToolByLook(const NcToolTable* table, int32_t size, int32_t type, int32_t shape,
                              const CapDef* aperture);
int NcTool_IsDisplayShape(int32_t shape);
NcTool* NcTool_GetOrAddToolByLook(NcToolTable* table, int32_t size, int32_t type, int32_t shape, CapDef* aperture);
int32_t NcTool_GetToolNumberByLook(NcToolTable* table, int32_t size, int32_t type, int32_t shape, CapDef* aperture);
NcTool* NcTool_GetOrAddToolByNumber(NcToolTable* table, int32_t number); // null outside 1-100
NcTool* NcTool_AddToolNextNumber(NcToolTable* table);
NcTool* NcTool_LinkedTool(const NcToolTable* table, const NcTool* tool);
NcTool* NcTool_FindToolIn(const SList* list, int32_t tableNumber, int32_t toolNumber);
int32_t NcTool_GetToolPlating(const SList* list, int32_t tableNumber, int32_t toolNumber);
void NcTool_AppendTool(NcToolTable* table, NcTool* tool);
int NcTool_UnlinkTool(NcToolTable* table, NcTool* tool);
void NcTool_FreeTool(NcTool** tool);
int NcTool_DeleteTool(NcToolTable* table, NcTool** tool);
// Every field from number to display aperture; the copy is unregistered (D-code -1, mark 0).
NcTool* NcTool_CopyTool(const NcTool* tool);
int NcTool_ToolsDiffer(const NcTool* a, const NcTool* b);
int NcTool_ToolsMatch(const NcTool* a, const NcTool* b); // number and plating not compared
NcTool* NcTool_FindMatchingTool(const NcToolTable* table, const NcTool* tool);
void NcTool_SetImportedMarks(NcToolTable* table, int32_t value);
// Every tool of every table showing the aperture shows none (before the definition goes).
void NcTool_ClearDisplayAperture(Workspace* w, const CapDef* aperture);
int32_t NcTool_ColourForNumber(int32_t n);

// "%d:T%d:%s" (tool number, id, size in the workspace's unit); "%d:" and the text of a missing
// tool when the table lacks it; the text of no tool for number 0. The parse answers the tool
// number of such a label, 0 unless all three fields read.
void NcTool_FormatToolLabel(Workspace* w, const NcToolTable* table, int32_t number, char* buffer, size_t size);
int32_t NcTool_ParseToolLabel(const char* text);

// Null-safe reads.
int32_t NcTool_GetDisplaySize(const NcTool* tool); // 0 for null
CapDef* NcTool_GetDisplayAperture(const NcTool* tool);
int32_t NcTool_GetShape(const NcTool* tool);   // 1 for null
int32_t NcTool_GetUseSize(const NcTool* tool); // 1 for null
int32_t NcTool_GetDisplayDcode(const NcTool* tool); // -1 for null
int32_t NcTool_GetImportedMark(const NcTool* tool);
const char* NcTool_DisplayApertureName(const NcTool* tool); // "" without, null for null

// Field setters.
int NcTool_SetNumber(NcTool* tool, int32_t number); // 1-100 only; 1 whenever accepted
int NcTool_SetId(NcTool* tool, int32_t id);
int NcTool_SetType(NcTool* tool, int32_t type);
int NcTool_SetPlating(NcTool* tool, int32_t plating);
int NcTool_SetSize(NcTool* tool, int32_t size);
int NcTool_SetInfeed(NcTool* tool, int32_t rate);
int NcTool_SetOutfeed(NcTool* tool, int32_t rate);
int NcTool_SetFeedRate(NcTool* tool, int32_t rate);
int NcTool_SetRpm(NcTool* tool, int32_t rpm);
int NcTool_SetMaxHits(NcTool* tool, int32_t hits);
int NcTool_SetLinkTool(NcTool* tool, int32_t number);
int NcTool_SetExportOrder(NcTool* tool, int32_t order);
int NcTool_SetColour(NcTool* tool, int32_t colour);
int NcTool_SetShape(NcTool* tool, int32_t shape);
int NcTool_SetUseSize(NcTool* tool, int32_t use);
int NcTool_SetDisplaySize(NcTool* tool, int32_t size);
int NcTool_SetDisplayAperture(NcTool* tool, CapDef* aperture);
int NcTool_SetDisplayApertureByName(Workspace* w, NcTool* tool, const char* name);
int NcTool_SetDisplayDcode(NcTool* tool, int32_t dcode);
int NcTool_SetImportedMark(NcTool* tool, int32_t mark);
// The size of the element's tool in the layer's table (0 when absent).
int32_t Nc_GetElementToolSize(const Layer* layer, const NcElement* element);

// Legacy tool lists (the old drill and mill tool sections, legacy tool table files): the tool of
// that number, made when missing. A mill rate comes in inches per minute (millimetres per second in
// the millimetre unit, metres per minute when the mill output format is 6 or 7) and is stored as
// infeed and outfeed; null when the converted rate does not fit 32 bits (nothing is changed).
NcTool* NcTool_AddMillToolWithRate(Workspace* w, NcToolTable* table, int32_t number, int32_t id, int32_t size,
                                   int32_t rate);
