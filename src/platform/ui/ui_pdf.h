#pragma once
// PDF documents of page images: what printing to a file writes on Linux, where the printer
// contexts of a Windows program have no meaning. A document is a run of pages, each a 32-bit
// pixel image (0x00RRGGBB, rows top to bottom) shown at the given resolution. A document carries a
// fixed creation date, so the same pages give the same file, and replaces the old file whole.
//
// The desktop backend's module provides the writer (Qt's PDF writer) at start-up, in desktop and
// headless runs alike; without it every call reports itself and fails.
#include <cstdint>

struct UiPdfWriter {
    void* (*begin)(const char* path, int dotsPerInch);
    int (*page)(void* document, const uint32_t* pixels, int32_t width, int32_t height, int32_t strideBytes);
    int (*end)(void* document); // 1 when the file was written whole
};

void Ui_SetPdfWriter(const UiPdfWriter& writer);
// The document's handle; null when it cannot be made (or there is no writer).
void* Ui_PdfBegin(const char* path, int dotsPerInch);
int Ui_PdfPage(void* document, const uint32_t* pixels, int32_t width, int32_t height, int32_t strideBytes);
int Ui_PdfEnd(void* document);
