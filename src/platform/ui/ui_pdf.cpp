// The PDF writer's seam.
#include "platform/ui/ui_pdf.h"

#include "platform/os/svc_table.h"

namespace {

// Process-wide: the one writer the desktop backend's module installs at start-up.
UiPdfWriter& installed()
{
    // Value-initialised, so its entries read as null until a writer is installed; the functions
    // below test the entry they need before calling it.
    static UiPdfWriter writer{};
    return writer;
}

} // namespace

void Ui_SetPdfWriter(const UiPdfWriter& writer) { installed() = writer; }

void* Ui_PdfBegin(const char* path, int dotsPerInch)
{
    if (!installed().begin) {
        Svc_StandIn("no PDF writer is installed: nothing is printed");
        return nullptr;
    }
    // A null or empty path or a resolution of 0 or less gives null, and the page and end calls
    // answer 0 for a null document.
    return path && path[0] && dotsPerInch > 0 ? installed().begin(path, dotsPerInch) : nullptr;
}

int Ui_PdfPage(void* document, const uint32_t* pixels, int32_t width, int32_t height, int32_t strideBytes)
{
    // The stride is in bytes at four bytes a pixel: a row 100 pixels wide needs at least 400, and
    // more is accepted as padding.
    if (!document || !installed().page || !pixels || width <= 0 || height <= 0 || strideBytes < width * 4)
        return 0;
    return installed().page(document, pixels, width, height, strideBytes);
}

int Ui_PdfEnd(void* document) { return document && installed().end ? installed().end(document) : 0; }

// Lets a caller choose between Ui_PdfVectorPage and pixel pages before drawing.
bool Ui_PdfTakesVectors() { return installed().vectorPage != nullptr; }

int Ui_PdfVectorPage(void* document, const UiPdfPage& page)
{
    if (!document || !installed().vectorPage || page.width <= 0.0 || page.height <= 0.0 || page.unitsPerInch <= 0.0)
        return 0;
    return installed().vectorPage(document, &page);
}
