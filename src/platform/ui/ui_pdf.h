#pragma once
// PDF documents of page images: what printing to a file writes on Linux, where the printer
// contexts of a Windows program have no meaning. A document is a run of pages, each a 32-bit
// pixel image (0x00RRGGBB, rows top to bottom) shown at the given resolution. A document carries
// the program clock's date as its creation date and replaces the old file whole.
//
// The desktop backend's module provides the writer (Qt's PDF writer) at start-up, in desktop and
// headless runs alike; without it every call reports itself and fails.
//
// A page may also be given as figures (a vector page): filled paths with their fill rule, stroked
// paths with their width and small images, in page units (`unitsPerInch` of them an inch, x to
// the right and y down from the page's top-left corner). A writer that takes them writes them as
// the PDF's own paths, which print at any resolution; one that does not gets the page as an image
// from the printing code.
#include <cstdint>
#include <vector>

enum UiPdfVerb : uint8_t {
    kUiPdfMove = 0,  // one point: starts a subpath
    kUiPdfLine = 1,  // one point
    kUiPdfCubic = 2, // three points: two control points and the end
    kUiPdfClose = 3, // no point: closes the subpath
};

struct UiPdfFigure {
    enum Kind : uint8_t { kFill, kStroke, kImage };
    Kind kind = kFill;
    uint32_t rgb = 0;           // 0x00RRGGBB
    bool evenOdd = true;        // a fill: even-odd (alternate) or non-zero (winding)
    double width = 0.0;         // a stroke's width in page units, round ends and joins; 0: a hairline
    std::vector<double> dashes; // a stroke's on and off lengths in page units; empty: solid
    std::vector<uint8_t> verbs;
    std::vector<double> xy; // the verbs' points, x and y after each other
    // An image: imageWidth x imageHeight pixels 0xAARRGGBB (alpha 0: not painted) over the box.
    std::vector<uint32_t> pixels;
    int32_t imageWidth = 0, imageHeight = 0;
    double box[4] = {}; // left, top, right, bottom
    bool clipped = false;
    double clip[4] = {}; // left, top, right, bottom: nothing is painted outside
};

struct UiPdfPage {
    double width = 0.0, height = 0.0; // page units
    double unitsPerInch = 0.0;
    std::vector<UiPdfFigure> figures;
};

struct UiPdfWriter {
    void* (*begin)(const char* path, int dotsPerInch);
    int (*page)(void* document, const uint32_t* pixels, int32_t width, int32_t height, int32_t strideBytes);
    int (*end)(void* document); // 1 when the file was written whole
    int (*vectorPage)(void* document, const UiPdfPage* page) = nullptr; // null: pages as images only
};

void Ui_SetPdfWriter(const UiPdfWriter& writer);
// The document's handle; null when it cannot be made (or there is no writer).
void* Ui_PdfBegin(const char* path, int dotsPerInch);
int Ui_PdfPage(void* document, const uint32_t* pixels, int32_t width, int32_t height, int32_t strideBytes);
int Ui_PdfEnd(void* document);
// Whether the installed writer takes vector pages.
bool Ui_PdfTakesVectors();
int Ui_PdfVectorPage(void* document, const UiPdfPage& page);
