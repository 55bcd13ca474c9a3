#pragma once
// What the PDF writer paints onto a page: the page's painter counts the document's resolution from
// the page's top-left corner. The writer paints each page through these onto its PDF device; any
// other paint device takes the same painting.
#include <cstdint>

class QPainter;
struct UiPdfPage;

// A page image of width x height pixels (0x00RRGGBB) filling a page of as many dots.
void UiQt_PaintPdfImagePage(QPainter& painter, const uint32_t* pixels, int32_t width, int32_t height,
                            int32_t strideBytes);
// A vector page's figures, a page unit `scale` dots; the painter's state is as it was after.
void UiQt_PaintPdfVectorPage(QPainter& painter, const UiPdfPage& page, double scale);
