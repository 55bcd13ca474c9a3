#pragma once
// Aperture lists in the layouts of CAD systems (formats 1 to 17) and the numbered operations that
// read a list or a GAP file (format 0) into the D-code table, or write the table as a GAP file.
//
// Import unit: 0 mil, 1 mm, 2 inch, 3 internal units. Mil-family layouts (1, 5, 6, 7, 11 to 15)
// read inch as mil; inch-family layouts (2, 8, 9, 10) read mil as inch; 3 and 4 take the unit
// from the file. Results: 0 read, 1 wrong layout or early end of data, 3 the file cannot be
// opened (also 18 from a GAP read: a D-code outside D10 to D9999).
#include <cstdint>
#include <string_view>

struct DcodeTable;
struct GapBadDcodes;
struct Workspace;

constexpr int kApListFormats = 17;

// Dispatches formats 1 to 17 (any other gives 1), then removes the entries with both sizes 0.
int ApList_Read(Workspace* w, int format, int unit, const char* path);
// Formats 16 and 17 read with the templates "mentor7.arl" and "mentor8.arl" of the program folder
// (their problems logged beside logPath when given) and always answer 0.
int ApList_ReadText(Workspace* w, int format, int unit, std::string_view text, const char* logPath = nullptr);
// Every defined entry whose X and Y sizes are both 0 is removed.
void ApList_RemoveEmpty(DcodeTable* table);
// A warning box for results 3, 1 and 18 (catalogue 432/1 to 432/3, with the path; 432/7 names the
// first skipped line when `bad` holds it); nothing for 0. Shown or, while a macro plays, answered
// by the responder and logged.
void ApList_ReportError(Workspace* w, const char* path, int result, const char* caption,
                        const GapBadDcodes* bad = nullptr);

// Operation 10028 "read_gapfile@": reads into the table in the photoplot format unit. The reader's
// result: 0 read, 18 read with lines of bad D-codes skipped, else the file could not be read
// (each reported, through the responder while a macro runs). Outside a load
// the read is a load of its own (Dcode_StartRemap to Dcode_EndRemap), so equal apertures are
// shared and others land in free entries: the layers read before keep theirs.
int Ap_ReadListFile(Workspace* w, int format, const char* path);
// While the table remaps: the design's aperture list (the one read last) is read again into a
// reset remap, quietly, so that an RS-274-D file read alone finds each of its D-codes where the
// list put it. 0 when read; 1 when there is no such list (template lists included) or it cannot
// be read, the remap then mapping every index to itself.
int Ap_ReplayListRemap(Workspace* w);
// Operation 10192 "merge_apfile@": clears the table, reads in the display unit, warns about used
// D-codes without aperture. The reader's result, as Ap_ReadListFile.
int ApList_LoadOp(Workspace* w, int format, const char* path);

// Registers operations 10028, 10054 ("save_gapfile@") and 10192, and the template operations
// 10360 to 10362, with the dispatcher.
void ApList_RegisterOperations();
