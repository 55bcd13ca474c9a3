#pragma once
// The tool sections of the design file: the custom aperture library ("*CAP_LIBRARY" with its
// "*CAP" blocks), the D-code table ("*APERTURES2") and the padstack table ("*PADSTKS"), and the
// attribute blocks ("*ATTRIBUTES") that padstacks carry.
//
// Writers answer 0 (written, or nothing to write) or 1 (a write failed) and stop at the first
// failure. Lengths are written in the unit given (3: database units, no conversion).
//
// Texts: names and attribute texts are written in double quotes with a backslash before every
// backslash and double quote; a carriage return or line feed inside one is written as a blank,
// since no quoted field may span lines. Custom aperture and library names are written bare to the
// end of their line and read back to the end of the line, so they may hold blanks.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "designfile/dsn_file.h"

struct AttrList;
struct CapDef;

// Custom aperture library 0 to 2 of the design; with `reset` the remembered item attributes are
// reset first. The header and end line are written also for an empty library; nothing without a
// design.
int Dsn_WriteCapLibrary(Workspace* w, int index, int reset, DsnOut* out);
int Dsn_WriteCap(Workspace* w, const CapDef* def, DsnOut* out);
// Reads a "*CAP_LIBRARY" section (the text begins with its keyword line) into library 0 of the
// design, as the design file reader does; `used` gets the bytes read through "*END_CAP_LIBRARY".
// 1 read, 0 not such a section or a malformed or truncated one, which leaves the library as it
// was.
int Dsn_ReadCapLibraryText(Workspace* w, std::string_view text, size_t* used);
// Gives aperture table files the library's reader and writer (apertures/aplist_gap.h).
void Dsn_RegisterApListHooks();
// "*APERTURES2", the count of defined entries, one "%d  %s" line per defined entry (D-code number,
// definition text in the unit and precision), "*END_APERTURES". A workspace without a table writes
// the count 0.
int Dsn_WriteApertures(Workspace* w, DsnOut* out, int unit, int precision);
// One "%d  %s" line of a defined entry in database units (precision 3); nothing for an undefined
// entry or an invalid index.
int Dsn_WriteApertureLine(Workspace* w, int32_t index, DsnOut* out);
// "*PADSTKS" with the drill table number and every padstack that has a pad, by table index.
int Dsn_WritePadstacks(Workspace* w, DsnOut* out);
// "*ATTRIBUTES", one ATTRIBUTE line per entry, "*END_ATTRIBUTES"; nothing for an empty list.
int Dsn_WriteAttributes(const AttrList* list, DsnOut* out);

// The three sections in the order of the design save: custom aperture library 0, the D-code table
// in database units, the padstacks. A workspace without a D-code table or padstack table writes
// back what the last read kept of that section instead.
int Dsn_WriteToolSections(Workspace* w, DsnOut* out);
