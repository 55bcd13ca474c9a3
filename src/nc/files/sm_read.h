#pragma once
// The SM1000 and SM3000 drill and rout reader: word-address files that begin with a "%%1000" or
// "%%3000" line, with nested "(...)" comments, "$" tool blocks, rows of hits (V2 ... W), DIP
// fits, pattern copies (M31 ... M50-M90) and milled circles and rectangles; read through the
// build context into one NC layer and the tools through the tool-number map.
#include <cstdint>

#include "nc/files/nc_report.h"
#include "nc/files/nc_scan.h"

struct Layer;
struct NcToolMap;
struct NcToolTable;
struct SList;
struct Workspace;

// The version of the first line that holds "%%" and digits: 1000-2999 and 4000 and above count
// as 1000, 3000-3999 as 3000, below 1000 as it is; 0 without such a line.
int32_t Sm_ReadVersion(NcTextSource& source);
// 0 after reading; 1 when the file cannot be opened (740/303) or has no version line (740/302).
int Sm_ImportFile(Workspace* w, Layer* layer, int kind, NcToolTable* table, SList* elements, int plated,
                  const char* path, NcImportReport* report = nullptr);
int Sm_ImportSource(Workspace* w, Layer* layer, int kind, NcToolTable* table, SList* elements, int plated,
                    NcTextSource& source, NcImportReport* report = nullptr);
// Tool definitions before the body.
void Sm1000_ReadTools(NcToolMap* map, int kind, NcTextSource& source, NcImportReport* report = nullptr);
void Sm3000_ReadTools(NcToolMap* map, int kind, NcTextSource& source, NcImportReport* report);
