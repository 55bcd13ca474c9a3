#pragma once
// Fill pattern files (".pat"): a fill-parameter block's hatch rows or D-code grid as text, for the
// Edit Pattern dialog's Load and Save. Whitespace-separated tokens:
//
//   FillPattern 1.00            version; a file above 1.00 is read no further
//   FillType Hatch | Dcode
//   Outline <width>             the border D-code's width (below 1: no border)
//   YStep <pitch>               D-code grids only
//   Row <n> <width> <angle> <step>       hatch rows 1-3 (a width of 0 draws nothing)
//   Row <n> <dcode> <offset> <step>      D-code grid rows 1-2
//   CAPS *CAP ... END_CAPS      the custom apertures of the grid's rows
//   APTABLE2 <dcode>  <definition> ... END_APTABLE   one line per row D-code above 0, in row order
//
// Older files start with an integer type and carry three rows of numbers.
#include <cstdint>
#include <string>

struct PolyFillParams;
struct Workspace;

// The width that stands for a D-code in a pattern file: 0 below D10, else its larger size, or
// 63,500 when that is 0.
int32_t PolyPat_DcodeSize(Workspace* w, int32_t dcode);

// Resets the block partially with method VECTOR, then reads the file: 0 when it cannot be opened,
// else 1 (the file is trusted: what it does not give keeps the reset values; reading stops at the
// end of the file or at a value that is not a number). Widths become round apertures found in or
// added to the D-code table.
int PolyPat_Read(Workspace* w, const char* path, PolyFillParams* block);
int PolyPat_ReadText(Workspace* w, const std::string& text, PolyFillParams* block);

// The file of a HATCHED or DCODE block (any other pattern: the version line alone), replacing
// the old file whole: 0 when it cannot be written, else 1.
int PolyPat_Write(Workspace* w, const char* path, const PolyFillParams* block);
std::string PolyPat_Text(Workspace* w, const PolyFillParams* block);
