#pragma once
// GAP aperture files and aperture records.
//
// Aperture record: "<D-code>  <definition text>" on one line; lengths of the definition text in
// the unit of the enclosing file (0 mil, 1 mm, 2 inch, 3 internal units). GAP files: version 3 is
// written ("Units:" line, the custom-aperture library section, "*APERTURES2" with one record per
// defined entry); versions 1 (one "D<n> SHAPE sizes..." line per aperture), 2 and 3 are read.
//
// Results of the readers: kGapRead 0, kGapBadFile 1 (no GAP file of a known version), kGapNoFile
// 3 (cannot be opened), kGapBadDcode 18 (lines naming a D-code outside D10 to D9999: each such
// line is skipped and every other line still read, so one bad line never drops the rest).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct ApParamSet;
struct DcodeTable;
struct Workspace;
class ApLineReader;

enum GapResult : int {
    kGapRead = 0,
    kGapBadFile = 1,
    kGapNoFile = 3,
    kGapBadDcode = 18,
};

// The lines of a read skipped for a D-code out of range, for the caller's message.
struct GapBadDcodes {
    int count = 0;
    int firstLine = 0; // line in the file, from 1
    int32_t firstDcode = 0;
    void Note(int line, int32_t dcode);
};


// Records. ReadRecordText: 1 read and parsed, 0 read but not parsed (error "Parse of data line
// failed."), -1 no further record (the D-code or the rest of its line is missing).
int Ap_ReadRecordText(ApLineReader* lines, ApParamSet* set, int32_t* dcode, int unit, char* error, int size);
// Defines every record up to the first line that is no record: 0 all defined, 1 some failed, 18
// some named a D-code outside D10 to D9999 (those are skipped, noted in `bad` when given).
int Ap_ReadRecords(Workspace* w, ApLineReader* lines, int unit, GapBadDcodes* bad = nullptr);
// One record in internal units: 0 with the D-code, 1 on any failure, 18 for a bad D-code.
int Ap_ReadRecord(Workspace* w, ApLineReader* lines, int32_t* dcode);
// One record per defined entry, ascending; false for a missing output or table.
bool Ap_WriteRecords(std::string* out, const DcodeTable* table, int unit, int precision);

// The version (whole number) when the text names "Version" and "GAPFile" or "GAPConv"; else -1.
int Gap_ReadVersion(std::string_view text);
// The unit of the "Units:" line: Mills 0, Millimeters 1, Inches 2, anything else or none 3.
int Gap_ReadUnits(ApLineReader* lines);
// Skips lines beginning with "!"; the reader is left at the first other line.
void Gap_SkipComments(ApLineReader* lines);

// Reads a GAP file (versions 2 and 3 replace the table, version 1 adds to it); the result codes
// above. The text form takes the file's bytes and, for version 1, the ".lib" macro library text.
int Gap_ReadFile(Workspace* w, const char* path, GapBadDcodes* bad = nullptr);
int Gap_ReadText(Workspace* w, std::string_view text, std::string_view macroLibrary, GapBadDcodes* bad = nullptr);
// Writes a version 3 GAP file of the workspace's table in its unit and precision; false (with a
// warning box) when it cannot be written.
bool Gap_WriteFile(Workspace* w, const char* path);
bool Gap_WriteText(Workspace* w, std::string* out);
