#pragma once
// Paper, device class and pens of the plot device: the paper table (codes 1 to 68, sizes in
// 0.1 mm), the page a device's block describes, the paper text of the Print dialog, the check
// that corrects a paper size or bin the device does not offer, and the three pen colour tables.
//
// Our devices print on the whole sheet but for a margin of a quarter inch on every side
// (their printable area); the page they draw on and the PDF page they write is that area.
#include <cstdint>
#include <string>

#include "platform/gdi/gdi_page.h"
#include "platform/gdi/gdi_types.h"

struct PrinterSettings;
struct PrtDevice;
struct Workspace;

struct PaperRow {
    int32_t code;
    int32_t width;  // 0.1 mm
    int32_t length; // 0.1 mm
    int32_t unit;   // 1 inches, 2 millimetres
    const char* name;
};

struct PaperInfo {
    char name[40] = "";
    int32_t paperLength = 0; // 0.1 mm, as printed
    int32_t paperWidth = 0;
    int32_t printableHeight = 0;
    int32_t printableWidth = 0;
    int32_t headerLineHeight = 0;
    int32_t units = 1;
};

// The row of the code; null for a code not in the table.
const PaperRow* Prt_PaperFromTable(int32_t code);
int Prt_PaperTableSize();

// The page the plot device's block describes (pending values applied first): printable size in
// pixels at the block's resolution, with the device's technology. 0 when the device is not
// available (no name, not listed, a driver we do not have).
int Prt_DevicePage(Workspace* w, GdiPageFormat* format);

// The same for a printer's record as it stands (the report printer has no pending values).
int Prt_RecordPage(const PrinterSettings& r, GdiPageFormat* format);

void Prt_DetectDeviceClass(Workspace* w);
int Prt_GetDeviceClass(Workspace* w);
int Prt_IsColorDevice(GdiDC* dc);
GdiColor Prt_GetPenColor(Workspace* w, int pen);
void Prt_SetPenColor(Workspace* w, int pen, GdiColor colour);
void Prt_DefaultPenColors(Workspace* w);
void Prt_LoadDisplayColors(Workspace* w);
void Prt_GetPaperInfo(Workspace* w, PaperInfo* info);
std::string Prt_PaperLabel(const PaperInfo& info);
// A size in 0.1 mm as the paper text shows it: inches in quarters (units 1) or millimetres.
std::string Prt_PaperSizeText(int32_t size, int32_t units);
void Prt_ValidatePaperSize(Workspace* w, PrtDevice* d);
// Height in millimetres of one line of the device's current font.
int32_t Prt_LineHeight(GdiDC* dc);
