#pragma once
// The Excellon drill and rout reader: header (units, zeros, digits, tool table, link chains,
// compensation values, version), body (drill hits, routed paths with arcs, drilled and routed
// slots, drill and mill circles, canned patterns, drilled text, step and repeat) into the NC
// elements of one layer through the build context, and the tools into one tool table through the
// tool-number map. Also the recognition of NC files and the detection of an Excellon file's
// number format when its header does not tell it.
#include <cstdint>
#include <string>
#include <vector>

#include "nc/files/nc_report.h"
#include "nc/files/nc_scan.h"

struct Box;
struct Layer;
struct NcToolMap;
struct NcToolTable;
struct SList;
struct Workspace;

constexpr int32_t kExcFormat2 = 387;
constexpr int32_t kExcFormat1 = 271;

// The header's findings.
struct ExcHeader {
    NcImportFormat format;
    int32_t formatCode = kExcFormat2;
    int32_t coordMode = 1;
    int32_t reversal = 0;
    int32_t zeroGiven = 0;
    int32_t unitGiven = 0;   // INCH, METRIC, M71 or M72 seen
    int32_t digitsGiven = 0; // a digit pattern or FILE_FORMAT comment seen
    int32_t version = 1;
    int32_t versionGiven = 0;
    int32_t minToolSize = 0; // smallest tool size the header defined, 0 none
    NcImportReport* report = nullptr; // counts tool lines of a size that cannot be
};

// Reads the header from "M48" to "M95" or "%"; 1 when it was read to its end. Without "M48" the
// source is rewound and 0 returned. w may be null (no version question); map may be null (tools
// are then not recorded).
int Exc_ReadHeader(Workspace* w, NcToolMap* map, int kind, ExcHeader* header, NcTextSource& source);
// A tool definition line (after "T"): the tool number, or 0 without one. With a map, a tool that
// has a size or a rate is mapped and given its rates. A negative size, or one beyond the range,
// is taken as no size and the line counted in the report.
int32_t Exc_ParseToolDef(NcToolMap* map, int kind, const char* line, int32_t zeros, int32_t unit,
                         int32_t* sizeOut = nullptr, NcImportReport* report = nullptr);

// Reads the file into the layer's elements and the table; 0 after reading, 1 when the file
// cannot be opened (catalogue 740/303). kind 2 mill, 3 drill. formatCode in and out.
int Exc_ImportFile(Workspace* w, Layer* layer, int kind, NcToolTable* table, SList* elements, int plated,
                   const char* path, int32_t* formatCode, NcImportReport* report = nullptr);
// The same over a source (the fuzz target and the tests read from memory).
int Exc_ImportSource(Workspace* w, Layer* layer, int kind, NcToolTable* table, SList* elements, int plated,
                     NcTextSource& source, int32_t* formatCode, NcImportReport* report = nullptr);

// Number format detection. Scans the body's integer coordinates and picks, among the readings
// the header leaves open (inch or mm, leading or trailing zeros, digits), the one that keeps the
// holes on a plausible board: within a metre, and with neighbouring holes no closer than the
// smallest tool allows. Answers the chosen format and whether the choice was ambiguous (then
// `alternative` holds the other plausible reading). Nothing to decide (decimal coordinates, or
// the header gave units, zeros and digits): returns false.
struct ExcDetection {
    NcImportFormat chosen;
    NcImportFormat alternative;
    bool ambiguous = false;
    int candidates = 0; // plausible readings found
    int32_t digitCount = 0;     // digits of the longest coordinate word
    bool digitsGuessed = false; // no digits were stated: a wrong guess is off by 10 or more
    // The extents of the design's other layers chose among plausible readings: the chosen one is
    // the largest that keeps the holes within them, `alternative` the one passed over.
    bool byExtents = false;
};
// reference: the extents of the design's other layers, or null (or empty) when it has none;
// with them, leading zeros kept without stated digits may also be read with any integer digits.
bool Exc_DetectFormat(NcTextSource& source, const ExcHeader& header, const NcImportFormat& settings,
                      ExcDetection* out, const Box* reference = nullptr);
// "2.4 inch, trailing zeros omitted" and the like.
std::string Exc_DescribeFormat(const NcImportFormat& f);

// Whether the text is a drill program: a header (M48) or a tool line, or else nothing but what a
// drill program holds. Without header and tool, the first line no drill program holds (1-based,
// its text as it stands) is handed back. The source is rewound.
struct ExcProgramCheck {
    int32_t line = 0;
    std::string text;
};
bool Exc_CheckProgram(NcTextSource& source, ExcProgramCheck* out);
// The same for a file; a file that cannot be opened is left to the reader (true).
bool Exc_CheckProgramFile(const char* path, ExcProgramCheck* out);

// A tool size given in a comment line (";Holesize 1. = 0.035000 Tolerance = ... PLATED INCH
// Quantity = 12"; the line as NcFile_ReadLine gives it): the tool number and its size in
// internal units; the unit word of the line (INCH, MILS, MM) or else the file's unit.
bool Exc_HoleSizeComment(const char* line, int32_t fileUnit, int32_t* number, int32_t* size);
// Gives the comment's size to its tool: mapped by it when no line named the tool, else to the
// tool this import made when it has no size.
void Exc_ApplyHoleSizeComment(NcToolMap* map, int kind, const char* line, int32_t unit);

// Recognition of NC files: 1 when the file is one; kind 6 SM1000, 7 SM3000, 5 Excellon.
int NcFile_Recognise(const char* path, int* kind, int* units, int* zeros, int* milling);
int NcFile_RecogniseSource(NcTextSource& source, int* kind, int* units, int* zeros, int* milling);
