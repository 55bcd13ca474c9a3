#pragma once
// The converter's aperture table: the operations the conversion stages and the converter's copy of
// the core run over the workspace's own D-code table (apertures/dcode_table.h), which keeps the
// apertures, their D-code numbers and the usage marks (its used flags). Nothing here keeps a second
// table: beside the D-code table the converter's record holds only what that table has no room
// for, the remap list of a merge and the merge report's name.
//
// Glossary
//   entry       {type, size 1, size 2, custom definition} of one index 0..9989, read from the
//               aperture there; types 0 empty, 1 round, 2 square, 3 rectangle, 4 target,
//               5 thermal, 6 custom, 7 donut, 8 octagon, 9 oblong; sizes in internal units
//               (size 2 of a donut or thermal is its inner size)
//   normalised  the entry after the shape rules (Cvt_ApNormalize); compared and stored so
//   free        an index that holds no aperture and is not marked used
//   remap list  the pairs {incoming index, table index} a merge of another aperture list made,
//               newest first
//
// Every operation is null-safe: a null workspace or an index outside 0..9989 gives the empty
// answer (-1, 0, null or ""). Sizes outside 0..715,000,000 are refused (-1), never replaced.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "core/ws_records.h"

struct CapDef;
struct Workspace;

constexpr int CVT_AP_EMPTY = 0, CVT_AP_ROUND = 1, CVT_AP_SQUARE = 2, CVT_AP_RECT = 3, CVT_AP_TARGET = 4,
              CVT_AP_THERMAL = 5, CVT_AP_CUSTOM = 6, CVT_AP_DONUT = 7, CVT_AP_OCTAGON = 8, CVT_AP_OBLONG = 9;
// The type name shown for an entry that is marked used but holds nothing.
constexpr int CVT_AP_USED_EMPTY = 10;
constexpr int32_t CVT_AP_ENTRIES = 9990;
constexpr int CVT_AP_NAME_SIZE = 32;

struct CvtApEntry {
    int type = CVT_AP_EMPTY;
    int32_t size1 = 0, size2 = 0;
};
// The shape rules: one size for round, square, target and octagon; a rectangle of equal sizes is
// a square, an oblong of equal sizes is round; a donut or thermal has its outer size first and an
// inner size of 0.75 x the outer when none is given (a thermal also when its spokes would not fit);
// then a non-custom entry with a size of 0 is empty.
void Cvt_ApNormalize(CvtApEntry& e);

struct CvtApRemap {
    int32_t incoming = -1, index = -1;
    int type = CVT_AP_EMPTY;
    int32_t size1 = 0, size2 = 0;
    char custom[CVT_AP_NAME_SIZE] = "";
};
// How an entry was grown from a custom definition (none: grown false).
struct CvtApGrow {
    bool grown = false;
    int kind = 0;
    int32_t source1 = 0, source2 = 0;
    double amount = 0;
    const CapDef* source = nullptr;
};
// The converter's record beside the D-code table, one per workspace.
struct CvtApRecord {
    std::map<int32_t, CvtApGrow> grow;  // by table index
    std::deque<CvtApRemap> remap;  // newest first
    std::vector<std::deque<CvtApRemap>> saved;
    std::string reportPath;  // the merge report of this design, "" before one was opened
    bool reportOpen = false;
};
inline constexpr WsSlot kWsSlotCvtApertures{"converter apertures"};
CvtApRecord* Cvt_ApRecord(Workspace* w);

// The index of an equal normalised entry, else of the first free entry filled with it; -1 when the
// table is full, the entry normalises to empty, a size is out of range, or (custom) no definition
// of the name is in the design's working or current library. A definition found only in the
// current library is copied into the working one.
int32_t Ap_FindOrAdd(Workspace* w, int type, int32_t size1, int32_t size2, const char* customName);
// The same without normalising: the first entry of exactly that type and those sizes; the add
// stores negative sizes as 0.
int32_t Cvt_ApFindExact(Workspace* w, int type, int32_t size1, int32_t size2, const char* customName);
int32_t Cvt_ApFindOrAddExact(Workspace* w, int type, int32_t size1, int32_t size2, const char* customName);

// Free entries: the lowest from 0 (or after `after`), the highest below 90 else the lowest from 90
// on, the highest overall; -1 when none.
int32_t Cvt_ApFirstFree(Workspace* w, int32_t after = -1);
int32_t Cvt_ApPreferredFree(Workspace* w);
int32_t Cvt_ApLastFree(Workspace* w);

// Stores the normalised entry at the index (custom: the named definition of the working library,
// sized by its extents); an entry that normalises to empty empties the index. 1 stored, 0 not.
int Cvt_ApSetEntry(Workspace* w, int32_t index, int type, int32_t size1, int32_t size2, const char* customName);
// Every custom entry of the named definition is sized again by the definition's extents.
void Cvt_ApRefreshCustomSizes(Workspace* w, const char* name);

// Entry getters (0, or null, for an empty or invalid entry).
CvtApEntry Cvt_ApGetEntry(Workspace* w, int32_t index);
int Cvt_ApGetType(Workspace* w, int32_t index);
CapDef* Cvt_ApGetCustomDef(Workspace* w, int32_t index);
int Cvt_ApGetTwoSizes(Workspace* w, int32_t index);  // 1: a rectangle or oblong of unequal sizes
int32_t Cvt_ApLargestSize(Workspace* w);  // the largest size 1 of all entries
// A grown copy of the custom definition (its area grown by half the amount on every side, a new
// definition of the working library) entered at the index as a custom entry with its grow record;
// 1, or 0 when the definition has no area, the copy cannot be made or the index is outside.
int Cvt_ApSetGrowEntry(Workspace* w, int32_t index, const CapDef* source, int kind, int32_t size1, int32_t size2,
                       double amount);
CvtApGrow Cvt_ApGetGrow(Workspace* w, int32_t index);
// D10 to D9999.
int Cvt_ApIsValidDcode(int32_t number);

// The two sizes in the design's unit and precision ("" for an empty entry); the type name, or the
// definition name of a custom entry ("Undefined" for an empty entry marked used).
std::string Cvt_ApSizeText(Workspace* w, int32_t index);
std::string Cvt_ApShapeText(Workspace* w, int32_t index);

// Usage marks (the D-code table's used flags).
void Cvt_ApSetMark(Workspace* w, int32_t index, int used);
int Cvt_ApGetMark(Workspace* w, int32_t index);
int Cvt_ApAnyMarked(Workspace* w);
// 1 when an entry is marked used but empty, after message 323/43 and a line 323/44 per entry.
int Cvt_ApAnyMarkedEmpty(Workspace* w);
// Clears the marks and marks every aperture the design uses.
void Cvt_ApRecomputeMarks(Workspace* w);

// Maps an incoming index (of a merged list, with its entry) to an equal table entry, found or
// added, and records the pair at the front of the remap list. A full table shows 323/1 and the
// incoming index is kept (the answer).
int32_t Cvt_ApMergeIndex(Workspace* w, int32_t incoming, int type, int32_t size1, int32_t size2,
                         const char* customName);
void Cvt_ApPushRemap(Workspace* w);
void Cvt_ApPopRemap(Workspace* w);
// Deletes every unmarked entry; custom definitions of the working library that no entry uses any
// more go too once question 323/40 is answered Yes. The count of entries deleted.
int Cvt_ApPurge(Workspace* w);
// Deletes the custom definitions of the working library that no entry of the table flashes (the
// definitions the entries flash are the design's pads and stay); the count deleted.
int Cvt_ApDeleteUnusedDefinitions(Workspace* w);
// Closes the entries up over free gaps in their order and renumbers every reference of the design;
// 1 moved, 0 nothing to move, 2 refused (an empty entry is marked used: message 323/52).
int Cvt_ApCompact(Workspace* w);

// The remap list as the map file's lines: "<incoming D-code> <table D-code> <shape text>\n".
std::string Cvt_ApMapText(Workspace* w);
// "aperture.map" in the folder: written whole (beside it, then renamed). 1 written; 0 also for
// an empty folder name.
int Cvt_ApWriteMapFile(Workspace* w, const char* folder);
// The folder the map file goes to: the output file's folder, or the per-user folder when the
// design goes to standard output ("" when there is none: the map file is then not written).
std::string Cvt_ApMapFolder(const std::string& outputName);

// The merge report's name for the design file: its extension replaced by "r00", "r01", ... the
// first whose file does not exist; "" when all 100 exist.
std::string Cvt_ApReportName(const char* designPath);
// Opens the report of a merge of `loaded` into the design file: its head written whole, the name
// and the open flag kept in the record. 1 written.
int Cvt_ApOpenReport(Workspace* w, const char* designPath, const char* loaded, const char* dateText);

// The conversion's reset: the remap lists dropped and the marks recomputed; 0.
int Cvt_ApReset(Workspace* w);
