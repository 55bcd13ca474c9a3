#pragma once
// NC tool table files: one table of the design saved to a file of its own (".nct": the table in
// its design-file records), and loaded from such a file or from the older layouts, "*DRILLTOOLS"
// and "*DRILLTOOLS1" sections and "#Tool" lists of mill tools.
//
// A load reads the whole file first: a file of no known kind, or one with a record short of its
// values or the file ending inside it, changes nothing (the answer is 0, with the reader's line).
// Rows whose tool number is outside 1-100, whose size is negative or whose rate does not fit
// are dropped.
#include <cstddef>
#include <cstdint>
#include <string>

struct NcToolTable;
struct Workspace;

enum NcTblFileKind : int {
    kNcTblFileNone = 0,
    kNcTblFileTable = 1,       // "NC_TOOL_TBL"
    kNcTblFileDrill = 2,       // "*DRILLTOOLS"
    kNcTblFileDrillOrder = 3,  // "*DRILLTOOLS1"
    kNcTblFileMillList = 4,    // "#Tool"
};

enum NcTblFileAction : int {
    kNcTblLoadNew = 0,       // a new table of the design
    kNcTblLoadReplace = 1,   // the table's tools replaced
    kNcTblLoadMergeNew = 2,  // the file's tools replace those of their numbers
    kNcTblLoadMergeKeep = 3, // tools the table has of their numbers are kept
    kNcTblLoadAppend = 4,    // the file's tools numbered after the table's highest
};

struct NcTblFileResult {
    int result = 0; // 1 loaded
    int kind = kNcTblFileNone;
    int line = 0;   // where a refused file's reading stopped
    NcToolTable* table = nullptr;
};

int NcTblFile_Kind(const char* data, size_t size);
// Loads the text into the design's table of the number (made when missing) or, for kNcTblLoadNew,
// into a new table (a number or name the design has already gives the next free number or a made
// name). Duplicate tool ids and export orders of a table loaded into are then renumbered.
NcTblFileResult NcTblFile_LoadText(Workspace* w, const char* data, size_t size, int action, int32_t tableNumber);
NcTblFileResult NcTblFile_Load(Workspace* w, const char* path, int action, int32_t tableNumber);
// The table as a tool table file; 1 written.
std::string NcTblFile_Text(const NcToolTable* table);
int NcTblFile_Save(Workspace* w, int32_t tableNumber, const char* path);
// Later tools repeating an earlier tool's id (export order) get new ones after the highest.
void NcTblFile_FixDuplicateIds(NcToolTable* table);
void NcTblFile_FixDuplicateExportOrders(NcToolTable* table);

// The numbered operations of the tool table files ("nc_load_table_new@" and the other loads,
// "nc_save_table@") and of the export order ("nc_exp_tool_order_by_toolnum@", "..._by_toolsize@",
// "nc_exp_tool_reverse_order@"): a load marks the design modified.
void NcTblFile_RegisterOperations();
