#pragma once
// The geometry text format of the area engine: dumps of geometry, scan items and scans for
// inspection, and the reader that takes the same text back as test input.
//
// Lines (the first character decides; fields start at the third):
//   "L ..."          a label (a caller's name, flag names, "Xi" before a scan-item dump, a depth)
//   "[ f,m,w"        opens a block: the data's flags word, Y-band mask word and line width
//   "P x,y"          a corner
//   "C cx,cy,r"      the arc from the corner before to the corner after it (signed radius,
//                    positive counter-clockwise); a block of one C line is a circle
//   "]"              closes the block
//   ";..."           a comment (group structure, scan delete and crossing items)
// Readers use P, C, [ and ] lines and skip every other line.
//
// Mode strings of the writers: a first letter 'a' or 'l' appends, anything else writes anew; 'L'
// or 'l' writes the whole list (next links) and answers the count, otherwise one geometry and 0.
// A second letter other than '_' writes an "L <rest>" line first; without a second letter each
// geometry is headed by "L O<flags>" (outline) or "L V<flags>" (void) with its flag names.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "geodra/geodra_api.h"
#include "geodra/sas/sas_scan.h"

struct DBD_GeomHdr;
struct DB_GeomGroup;

// The names of the set bits of a geometry data flags word, concatenated ("-CIR-PLY-HID...").
GEODRA_API std::string GeomFlagNames(uint32_t flags);

// Database geometry. A group goes to the group form (depth 1) and answers -1; null or a file that
// cannot be opened answers 0.
GEODRA_API int F_Poly(DBD_GeomHdr* geometry, const char* path, const char* mode);
GEODRA_API int F_Poly(DB_GeomGroup* group, int depth, const char* path, const char* mode);
// The area engine's own geometry: the list given, or its first geometry alone, as for a header list.
GEODRA_API int F_Poly(const std::vector<SasGeom>& list, const char* path, const char* mode);
// The body of a block for the engine's geometry: a circle's C line, or a chain's P lines, each
// corner that starts an arc followed by its C line.
GEODRA_API void F_Corners(const SasGeom& geom, std::FILE* file);
// Appends one segment: "L name" (when given), "[", two P lines, "]". 0 when the file cannot be opened.
GEODRA_API int F_Seg(const SYS_Point& a, const SYS_Point& b, const char* path, const char* name);
// One scan item: an insert item as a block of its piece (answers the pieces written), a delete or
// crossing item as a comment line (answers 0).
GEODRA_API int F_XItem(const SAS_Scan& scan, const XItem& item, std::FILE* file);
// A chain of corners (each with the arc that leaves it) as one block: "[", per corner its P line
// and, when the step to the next corner is an arc, its C line, "]". The mode goes to the file open
// as it is. Answers the corners written; 0 when the file cannot be opened.
GEODRA_API int F_Cpt(const SasGeom& chain, const char* path, const char* mode);
// The scan's items from first up to end (not included): after the title (or a line of slashes)
// one line per item, "<geometry> INS id<piece>,fl<0|1>" (1 when mask meets the geometry's flags),
// "DEL", "CRS", each with the item's point. The geometry is named by its index in hexadecimal
// (the scan's geometry has no other identity). The mode goes to the file open as it is. Answers
// the items written; 0 for a null path or mode or a file that cannot be opened.
GEODRA_API int F_Xarr(const SAS_Scan& scan, uint32_t mask, const XItem* first, const XItem* end, const char* path,
                      const char* mode, const char* title);
// A scan: mode 'L' writes the loaded geometry (answers its count); otherwise "L Xi" and every
// item (answers the item count). 0 for null arguments or a file that cannot be opened.
GEODRA_API int F_Scan(const SAS_Scan* scan, const char* path, const char* mode);

// One block of the text as read: corners in order, each with the arc that leaves it (radius 0:
// straight), and the flags beyond the low byte as the geometry's side flags.
struct GEODRA_API SasTextBlock {
    uint32_t flags = 0;
    uint32_t mask = 0;
    int32_t width = 0;
    SasGeom geom;
};

// Parses the text: every closed block with at least one corner, in order. Lines that do not parse
// (wrong fields, numbers outside the coordinate range) are skipped and counted in *skipped; a
// block still open at the end is dropped. An arc followed by another arc keeps the second.
GEODRA_API int SasParseGeomText(const char* text, size_t size, std::vector<SasTextBlock>& blocks,
                                int32_t* skipped = nullptr);
// Reads the file into a chain of temporary polygons of the default database (next links), the
// first answered and their number in *count; null with count 0 when the file cannot be opened,
// nothing parses or there is no default database.
GEODRA_API DBD_GeomHdr* ReadGeomText(const char* path, int32_t* count);
