#pragma once
// The print engine: the plot device's printer (a page device and the document it writes), the
// page description, the preparation and drawing of one plot entry through the display engine,
// the tiles of a drawing larger than a sheet with their cut marks, the banner line, and the five
// printing forms of the plot operations.
//
// A document is a PDF file (ui_pdf.h): the driver "trazel-pdf" writes it to its port's file; the
// driver "cups" writes it to a temporary file and hands it to `lp -d <queue>` (an argument
// vector, never a shell), then removes it. Each job of one printing operation after the first
// writes a file of its own, numbered "-2", "-3", ... before the extension. The copies count of
// the device-mode block (the Print dialog's "Copies:") is honoured in the document itself: every
// page is put in that many times before the next, as uncollated copies come out of a printer.
#include <cstdint>
#include <string>
#include <vector>

#include "model/geom_types.h"
#include "platform/gdi/gdi_page.h"
#include "platform/gdi/gdi_types.h"

struct PlotList;
struct PrinterSettings;
struct UiWindow;
struct Workspace;

// A page is drawn as figures (a vector page) on a grid finer than the device's dots, at least
// kPrtGridDpi units an inch: what is drawn keeps its place to a few micrometres and the PDF
// prints sharp at any resolution. The device's own resolution (`format`) is that of the page
// images a writer without vector pages gets.
constexpr int32_t kPrtGridDpi = 9600;

struct PrtPrinter {
    GdiPageFormat format{}; // the device's page: its dots
    GdiPageFormat grid{};   // the page that is drawn: the same sheet in grid units
    GdiDC* dc = nullptr;    // the page being drawn (a vector page)
    std::string driver;
    std::string port;
    std::string path; // the document's file
    std::string title;
    void* document = nullptr;
    int pages = 0;
    int copies = 1; // each page goes into the document this many times, one after the other
    int failed = 0;
    Workspace* owner = nullptr; // the workspace whose job this is, once started
};

struct PageInfo {
    PrtPrinter* dc = nullptr;
    int32_t unitsPerInch = 0;
    int32_t reserved = 0;
    int32_t pageWidth = 0; // device units
    int32_t pageHeight = 0;
};

struct PrintContext {
    PrtPrinter* dc = nullptr;
    int32_t layer = 0;
    double devicePerDb = 0.0;
    double scale = 1.0;
    int32_t offsetX = 0; // database units of paper from the page's top-left corner
    int32_t offsetY = 0;
    int32_t pageWidth = 0;
    int32_t pageHeight = 0;
    Box extents{};
    GdiColor drawsColour = 0;
    GdiColor flashesColour = 0;
    int32_t fillMode = 1;
    int32_t reserved1 = 0;
    int32_t rotate = 0;
    int32_t mirror = 0;
    int32_t allBlack = 0;
    int32_t reserved2 = 0;
};

struct TileCell {
    int32_t column;
    int32_t row;
    int32_t offsetX;
    int32_t offsetY;
    int32_t flags; // 1 left, 2 above, 4 right, 8 below: a neighbouring sheet there
};

constexpr int32_t kDbPerInch = 12700000;

// The plot device's printer with its first page not yet started; null when there is none.
PrtPrinter* Prt_CreatePrinterDC(Workspace* w);
// A printer's record's printer, likewise (the report printer's).
PrtPrinter* Prt_CreateRecordDC(const PrinterSettings& r);
void Prt_DeletePrinter(PrtPrinter* p);
// The copies a job on the record's printer makes: its block's count, 1 without a sound block or
// for a count outside 1..kPrtMaxCopies.
constexpr int kPrtMaxCopies = 9999;
int Prt_RecordCopies(const PrinterSettings& r);
// The report printer, for reports and library printouts: while a macro plays the saved printer
// at once; otherwise after the Print dialog (whose choices are saved in "printer.dm"). Null
// after Cancel or when the printer is not available.
PrtPrinter* Prt_ReportPrinterDC(Workspace* w, UiWindow* owner);
int32_t Prt_DeviceToDb(int32_t d, int32_t unitsPerInch);
int32_t Prt_DbToDevice(int32_t v, int32_t unitsPerInch);
int Prt_GetPageInfo(Workspace* w, PageInfo* info);
int Prt_StartDoc(Workspace* w, PrtPrinter* p, const char* documentName);
int Prt_NewPage(PrtPrinter* p);
int Prt_EndDoc(Workspace* w, PrtPrinter* p);
int32_t Prt_FillMode(const char* text);

void Prt_PrepareContext(Workspace* w, PlotList* list, int32_t key, const PageInfo& page, PrintContext* ctx,
                        int32_t fillMode);
int Prt_DrawEntry(Workspace* w, PlotList* list, int32_t key, PrintContext* ctx);
void Prt_PrintEntry(Workspace* w, PlotList* list, int32_t key, const PageInfo& page, int32_t fillMode);

// Columns and rows of sheets for a drawing of W x H database units; 0 for a page of size 0.
int Prt_TileCount(const PageInfo& page, int32_t width, int32_t height, int32_t* columns, int32_t* rows);
std::vector<TileCell> Prt_MakeTileTable(const PageInfo& page, int32_t width, int32_t height);
std::vector<TileCell> Prt_BuildTiles(Workspace* w, PlotList* list, const PageInfo& page);
void Prt_DrawCutMarks(const PageInfo& page, int32_t flags);

std::string Prt_BannerText(Workspace* w, const char* middle);
void Prt_PrintBanner(Workspace* w, const PageInfo& page, PlotList* list, int32_t key, int withName);
void Prt_PrintScaleBanner(Workspace* w, const PageInfo& page, double scale);

// The printing forms; each frees the macro plot list. 1 when everything asked for was printed.
enum PrtForm { kPrtTiled, kPrtSeparateSheets, kPrtSameSheet, kPrtMultipleSeparate, kPrtMultipleSame };
int Prt_RunPlot(Workspace* w, PrtForm form, const char* fillText);
