// Fuzz target of the PDF writer over pages drawn by fuzzed commands: the input's first bytes give
// the resolution and the pages' number and sizes (small pages: the writer's work is per page, not
// per pixel), then each byte after them starts a drawing command on a page DC (a line, a polyline,
// a polygon, a rectangle, an ellipse, an arc, a pixel, a pen or brush of some colour and width)
// with its coordinates, which may fall off the page. Each page goes to the document as printing
// puts it there, and the document is written in the harness's temporary folder, then read back:
// it must be a whole PDF file. Nothing may crash, overflow or leak.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_boxes.h"
#include "fuzz_temp.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_page.h"
#include "desktop/internal/ui_qt_job_app.h"
#include "desktop/ui_qt_pdf.h"
#include "platform/ui/ui_pdf.h"

namespace {

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool more() const { return at < size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    // A coordinate about the page, some off it.
    int32_t coordinate(int32_t extent) { return int32_t(byte()) * (extent + 16) / 255 - 8; }
};

// The pens and brushes the commands made, freed with the page.
struct Made {
    std::vector<GdiPen*> pens;
    std::vector<GdiBrush*> brushes;
};

void command(Reader& in, GdiDC* dc, int32_t width, int32_t height, Made& made)
{
    const uint8_t op = in.byte();
    auto x = [&] { return in.coordinate(width); };
    auto y = [&] { return in.coordinate(height); };
    switch (op % 10) {
    case 0: Gdi_MoveTo(dc, x(), y(), nullptr); break;
    case 1: Gdi_LineTo(dc, x(), y()); break;
    case 2:
    case 3: {
        std::vector<GdiPoint> points(1 + in.byte() % 12);
        for (GdiPoint& p : points)
            p.x = x(), p.y = y();
        if (op % 10 == 2)
            Gdi_Polyline(dc, points.data(), int32_t(points.size()));
        else
            Gdi_Polygon(dc, points.data(), int32_t(points.size()));
        break;
    }
    case 4: Gdi_Rectangle(dc, x(), y(), x(), y()); break;
    case 5: Gdi_Ellipse(dc, x(), y(), x(), y()); break;
    case 6: Gdi_Arc(dc, x(), y(), x(), y(), x(), y(), x(), y()); break;
    case 7: Gdi_SetPixel(dc, x(), y(), GdiColor(in.byte()) * 0x10101u); break;
    case 8: {
        const int style = in.byte() % 6;
        const int32_t penWidth = in.byte() % 9;
        if (GdiPen* pen = Gdi_CreatePen(style, penWidth, GdiColor(in.byte()) << (op % 3 * 8))) {
            made.pens.push_back(pen);
            Gdi_SelectPen(dc, pen);
        }
        break;
    }
    default: {
        const int hatch = in.byte() % 7;
        GdiBrush* brush = op & 0x10 ? Gdi_CreateHatchBrush(hatch, GdiColor(in.byte()) << 8)
                                    : Gdi_CreateSolidBrush(GdiColor(in.byte()) << 16);
        if (brush) {
            made.brushes.push_back(brush);
            Gdi_SelectBrush(dc, brush);
        }
        break;
    }
    }
}

// One page drawn and put into the document; false when the page could not be made or put.
bool page(Reader& in, void* document, int32_t dpi)
{
    GdiPageFormat format{};
    format.width = 1 + in.byte() % 96;
    format.height = 1 + in.byte() % 96;
    format.dotsPerInchX = format.dotsPerInchY = dpi;
    format.bitsPerPixel = 32;
    GdiDC* dc = Gdi_CreatePageDC(&format);
    if (!dc)
        return false;
    GdiPen* firstPen = Gdi_GetCurrentPen(dc);
    GdiBrush* firstBrush = Gdi_GetCurrentBrush(dc);
    Made made;
    for (int n = 1 + in.byte() % 32; n > 0 && in.more(); --n)
        command(in, dc, format.width, format.height, made);
    Gdi_SelectPen(dc, firstPen);
    Gdi_SelectBrush(dc, firstBrush);
    GdiSurfaceInfo s{};
    const bool put = Gdi_GetSurface(dc, &s) && s.bits &&
                     Ui_PdfPage(document, static_cast<const uint32_t*>(s.bits), s.width, s.height, s.stride) != 0;
    Gdi_DeleteDC(dc);
    for (GdiPen* pen : made.pens)
        Gdi_DeletePen(pen);
    for (GdiBrush* brush : made.brushes)
        Gdi_DeleteBrush(brush);
    return put;
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    // Process-wide: the writer is installed once for the run, as at the program's start-up; Qt
    // paints without a display on its offscreen platform, as in headless runs. The run keeps one
    // Qt application, which each document then uses: a document's own, made and ended for every
    // input, was nearly all of an input's time.
    static const bool installed = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        UiQt_InstallPdfWriter();
        std::atexit(Gdi_Shutdown);
        return true;
    }();
    (void)installed;
    static UiQtJobApplication application;
    const std::string& folder = Fuzz_TempFolder("pdf_write_");
    if (folder.empty() || size < 2)
        return 0;
    Reader in{data, size};
    const int32_t dpi = 1 + in.byte() * 4;
    const int pages = 1 + in.byte() % 3;
    const std::string path = folder + "/plot.pdf";
    void* document = Ui_PdfBegin(path.c_str(), dpi);
    if (!document)
        return 0;
    bool all = true;
    for (int n = 0; n < pages; ++n)
        all = page(in, document, dpi) && all;
    const int written = Ui_PdfEnd(document);
    if (written) {
        const std::string text = fileText(path);
        if (text.compare(0, 5, "%PDF-") != 0 || text.find("%%EOF") == std::string::npos)
            __builtin_trap(); // a document reported written must be a whole PDF file
    } else if (all) {
        __builtin_trap(); // every page was put, so the document must have been written
    }
    std::remove(path.c_str());
    return 0;
}
