#pragma once
// The report of one NC file import: what was read, and the notices the operation shows when no
// macro runs (catalogue texts, already formatted).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/geom_types.h"
#include "nc/files/nc_scan.h"
#include "ncdata/nc_services.h"

struct NcToolMap;
struct NcToolTable;
struct SList;
struct Workspace;

// Lines of one kind that the import's notices count and quote (the first, without its "*").
struct NcCountedLines {
    int32_t count = 0;
    std::string first;
};

struct NcImportReport {
    int64_t hits = 0;
    int32_t unknownLines = 0;
    std::string firstUnknownLine;
    int32_t filletFailed = 0;
    bool renumbered = false;
    bool tableTypeChanged = false;
    bool formatDetected = false; // the number format was chosen by the detection
    NcImportFormat format;       // the format the body started with
    std::vector<std::string> notices;
    size_t bytes = 0;
    // In: the most points and hits the file's repeats may add; 0 is the program's bound
    // (kNcRepeatLimit). The fuzz targets set a small one.
    int64_t repeatLimit = 0;
    NcCountedLines cutLines;    // lines longer than the kept places whose rest was not comment
    NcCountedLines farBlocks;   // blocks left out for a number beyond the coordinate range
    NcCountedLines badSizes;    // tool lines whose size was negative or beyond the range
    NcCountedLines toolUpMoves; // cutting moves (G01, G02, G03) outside a rout path: nothing cut
    std::string file;           // the file read, as the notices name it
    std::string formatGuess;    // the number format guessed without stated digits, for the log
    std::vector<NcDrillMapRow> drillMap; // the file's tools and the design's tools they went to
    // In: the extents of the design's other layers (empty: none); a guessed number format is
    // chosen among the readings by them.
    Box reference = kGeomEmptyBox;
    // Notices of what the file lost or lacks: said in a macro too (also among the notices).
    std::vector<std::string> warnings;
};

// Formats the catalogue text with one text argument and adds it to the notices.
void NcReport_Add(NcImportReport* report, const char* format, const char* argument);
// The same as a warning: said in a macro too.
void NcReport_Warn(NcImportReport* report, const char* format, const char* argument);
// Counts the line (report may be null).
void NcReport_NoteLine(NcImportReport* report, NcCountedLines NcImportReport::*kind, const char* line);
// The notices of the counted lines (740/14 cut, 740/15 far, 740/17 sizes, 740/25 moves outside a
// rout path, which names the file), each with the count and the first.
void NcReport_AddLineNotices(NcImportReport* report);
// What the read's tool-number map did, as both readers report it: tools renumbered, and the
// table's type changed by the types the elements give (`drillFile`: read by a drill import); the
// map's entries kept as the drill map.
void NcReport_ToolMap(NcImportReport* report, NcToolMap* map, SList* elements, const NcToolTable* table,
                      bool drillFile);
// A file that cannot be opened (740/303): reported as an error unless a macro runs, and noted.
void NcReport_Error(Workspace* w, NcImportReport* report, int number, const char* path);
// Shows the notices in one warning box (caption 740/3 mill, 740/4 drill); while a macro runs only
// the counted lines the file lost (cut, far, sizes, moves left out) are reported, one warning
// each. A guessed number format is written to standard error (the log) and added to the box when
// one is shown; alone, and outside a macro, it is shown in an information box that closes itself
// after 5 seconds.
void NcReport_Show(Workspace* w, const NcImportReport& report, int kind);
// Whether a macro is running (questions and reports then keep quiet).
bool NcReport_MacroRunning(const Workspace* w);
