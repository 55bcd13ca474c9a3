// Fuzz target of the PDF writer over pages drawn by fuzzed commands: the input's first bytes give
// the resolution, the pages' number and which of them are vector pages (as printing makes them)
// or page images (as the note and library printouts make them), then each page's size (small
// pages: the writer's work is per page, not per pixel) and its drawing commands on the page's DC
// (a line, a polyline, a polygon, a rectangle, an ellipse, an arc, a pixel, a text, a pen or brush
// of some colour and width, a clip rectangle) with their coordinates, which may fall off the page.
//
// Every page is painted by the writer's own painting onto a paint device that keeps what reaches
// it, which must be what the page holds: each figure of a vector page one path over its points at
// the document's resolution (as Qt's path keeps them), with its colour, fill rule or pen width and
// its clip, and a wide pen's dots their discs; a page image one image filling the page. One input
// in 64, chosen by the input's hash, is also written as a PDF file in the harness's temporary
// folder and read back: it must be a whole PDF file of as many pages. Only that share is written
// because Qt's PDF engine takes two fresh 10 MB buffers for each page it compresses, which the
// address sanitizer maps and poisons: a written input costs about 15 ms, the painting alone a
// third of a millisecond. Nothing may crash, overflow or leak.
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_boxes.h"
#include "fuzz_temp.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_page.h"
#include "platform/gdi/gdi_text.h"
#include "platform/gdi/gdi_vector.h"
#include "desktop/internal/ui_qt_job_app.h"
#include "desktop/internal/ui_qt_pdf_paint.h"
#include "desktop/ui_qt_pdf.h"
#include "platform/ui/ui_pdf.h"

namespace {

// A check failed: what failed goes to the standard output, which the fuzzer's log keeps.
[[noreturn]] void fail(const char* what)
{
    std::printf("pdf_write: %s\n", what);
    std::fflush(stdout);
    __builtin_trap();
}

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

void command(Reader& in, GdiDC* dc, int32_t width, int32_t height, GdiFont* font, Made& made)
{
    const uint8_t op = in.byte();
    auto x = [&] { return in.coordinate(width); };
    auto y = [&] { return in.coordinate(height); };
    switch (op % 12) {
    case 0: Gdi_MoveTo(dc, x(), y(), nullptr); break;
    case 1: Gdi_LineTo(dc, x(), y()); break;
    case 2:
    case 3: {
        std::vector<GdiPoint> points(1 + in.byte() % 12);
        for (GdiPoint& p : points)
            p.x = x(), p.y = y();
        if (op % 12 == 2)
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
    case 9: {
        const int hatch = in.byte() % 7;
        GdiBrush* brush = op & 0x10 ? Gdi_CreateHatchBrush(hatch, GdiColor(in.byte()) << 8)
                                    : Gdi_CreateSolidBrush(GdiColor(in.byte()) << 16);
        if (brush) {
            made.brushes.push_back(brush);
            Gdi_SelectBrush(dc, brush);
        }
        break;
    }
    case 10: {
        // A clip rectangle, or none.
        const GdiRect clip{x(), y(), x(), y()};
        Gdi_SetClipRect(dc, op & 0x40 ? nullptr : &clip);
        break;
    }
    default: {
        // A few printable characters, blanks among them, in the run's font.
        const int32_t tx = x(), ty = y();
        char text[4];
        const size_t length = 1 + in.byte() % sizeof text;
        for (char& c : text)
            c = char(' ' + in.byte() % 95);
        if (font) {
            GdiFont* old = Gdi_SelectFont(dc, font);
            Gdi_SetBkMode(dc, op & 0x20 ? kGdiTransparent : kGdiOpaque);
            Gdi_TextOut(dc, tx, ty, text, length);
            Gdi_SelectFont(dc, old);
        }
        break;
    }
    }
}

// A page drawn by the input's commands: a vector page or a page of pixels.
struct Page {
    GdiDC* dc = nullptr;
    bool vector = false;
    GdiSurfaceInfo surface{};
    Page() = default;
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;
    ~Page()
    {
        if (dc)
            Gdi_DeleteDC(dc);
    }
};

// Null when the page could not be made.
std::unique_ptr<Page> drawPage(Reader& in, int32_t dpi, bool vector, GdiFont* font)
{
    GdiPageFormat format{};
    format.width = 1 + in.byte() % 96;
    format.height = 1 + in.byte() % 96;
    format.dotsPerInchX = format.dotsPerInchY = dpi;
    format.bitsPerPixel = 32;
    auto page = std::make_unique<Page>();
    page->vector = vector;
    page->dc = vector ? Gdi_CreateVectorPageDC(&format) : Gdi_CreatePageDC(&format);
    if (!page->dc)
        return nullptr;
    GdiPen* firstPen = Gdi_GetCurrentPen(page->dc);
    GdiBrush* firstBrush = Gdi_GetCurrentBrush(page->dc);
    Made made;
    for (int n = 1 + in.byte() % 32; n > 0 && in.more(); --n)
        command(in, page->dc, format.width, format.height, font, made);
    Gdi_SelectPen(page->dc, firstPen);
    Gdi_SelectBrush(page->dc, firstBrush);
    for (GdiPen* pen : made.pens)
        Gdi_DeletePen(pen);
    for (GdiBrush* brush : made.brushes)
        Gdi_DeleteBrush(brush);
    if (vector)
        return Gdi_GetVectorPage(page->dc) ? std::move(page) : nullptr;
    return Gdi_GetSurface(page->dc, &page->surface) && page->surface.bits ? std::move(page) : nullptr;
}

// What reached the paint device, one record a path or image.
struct Drawn {
    bool image = false;
    QRectF bounds; // a path's points (control points too), an image's target
    QSize imageSize;
    Qt::FillRule rule = Qt::WindingFill;
    QPen pen;
    QBrush brush;
    bool clipped = false;
    QRectF clip;
};

// A paint engine that draws nothing and keeps what it is given.
class KeepingEngine : public QPaintEngine {
public:
    KeepingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    std::vector<Drawn> drawn;
    bool foreign = false; // something other than a path or an image reached the device

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& state) override
    {
        const DirtyFlags dirty = state.state();
        if (dirty & DirtyPen)
            pen_ = state.pen();
        if (dirty & DirtyBrush)
            brush_ = state.brush();
        if (dirty & DirtyClipEnabled)
            clipped_ = state.isClipEnabled();
        if (dirty & DirtyClipPath) {
            clipped_ = state.clipOperation() != Qt::NoClip;
            clip_ = state.clipPath().boundingRect();
        }
        if (dirty & DirtyClipRegion) {
            clipped_ = state.clipOperation() != Qt::NoClip;
            clip_ = QRectF(state.clipRegion().boundingRect());
        }
        if (dirty & DirtyTransform && !state.transform().isIdentity())
            foreign = true; // the writer paints in the page's own coordinates
    }
    void drawPath(const QPainterPath& path) override
    {
        Drawn d;
        d.bounds = path.controlPointRect();
        d.rule = path.fillRule();
        keep(d);
    }
    void drawImage(const QRectF& r, const QImage& image, const QRectF&, Qt::ImageConversionFlags) override
    {
        Drawn d;
        d.image = true;
        d.bounds = r;
        d.imageSize = image.size();
        keep(d);
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { foreign = true; }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { foreign = true; }
    void drawTextItem(const QPointF&, const QTextItem&) override { foreign = true; }

private:
    void keep(Drawn& d)
    {
        d.pen = pen_;
        d.brush = brush_;
        d.clipped = clipped_;
        d.clip = clip_;
        drawn.push_back(d);
    }
    QPen pen_;
    QBrush brush_;
    bool clipped_ = false;
    QRectF clip_;
};

// A page of the given size in dots for the engine.
class KeepingDevice : public QPaintDevice {
public:
    KeepingDevice(int width, int height, int dotsPerInch) : width_(width), height_(height), dpi_(dotsPerInch) {}
    ~KeepingDevice() override = default;
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable KeepingEngine engine;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return width_;
        case PdmHeight: return height_;
        case PdmWidthMM: return int(width_ * 25.4 / dpi_);
        case PdmHeightMM: return int(height_ * 25.4 / dpi_);
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return dpi_;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    int width_, height_, dpi_;
};

bool near(double a, double b) { return std::fabs(a - b) <= 1e-9 * (1.0 + std::fabs(a) + std::fabs(b)); }
bool near(const QRectF& a, const QRectF& b)
{
    return near(a.left(), b.left()) && near(a.top(), b.top()) && near(a.right(), b.right()) &&
           near(a.bottom(), b.bottom());
}

// What a figure's path holds once Qt has made it, as its elements: Qt starts a path at the
// origin, replaces a start point followed by another, drops a line or curve that ends where it
// starts, and closes a subpath with a line back to its start.
struct QtPath {
    std::vector<QPointF> points;
    std::vector<bool> starts;
    size_t subpath = 0;
    bool needStart = false;

    QtPath() : points{QPointF(0, 0)}, starts{true} {}
    void start(QPointF p)
    {
        needStart = false;
        if (starts.back()) {
            points.back() = p;
        } else {
            points.push_back(p);
            starts.push_back(true);
        }
        subpath = points.size() - 1;
    }
    void maybeStart()
    {
        if (needStart) {
            points.push_back(points.back());
            starts.push_back(true);
            subpath = points.size() - 1;
            needStart = false;
        }
    }
    // Whether the line (one point) or curve (three) was kept.
    bool add(std::initializer_list<QPointF> ps)
    {
        maybeStart();
        const QPointF* p = ps.begin();
        if (ps.size() == 1 ? p[0] == points.back() : points.back() == p[0] && p[0] == p[1] && p[1] == p[2])
            return false;
        for (const QPointF& q : ps) {
            points.push_back(q);
            starts.push_back(false);
        }
        return true;
    }
    void close()
    {
        needStart = true;
        if (points[subpath] != points.back()) {
            points.push_back(points[subpath]);
            starts.push_back(false);
        }
    }
    bool empty() const { return points.size() == 1 && starts[0]; }
    QRectF box() const
    {
        double left = points[0].x(), right = left, top = points[0].y(), bottom = top;
        for (const QPointF& p : points) {
            left = std::min(left, p.x()), right = std::max(right, p.x());
            top = std::min(top, p.y()), bottom = std::max(bottom, p.y());
        }
        return QRectF(QPointF(left, top), QPointF(right, bottom));
    }
};

// A figure's path at `k` dots a unit, and for a wide stroke the box of its dots: the subpaths
// of which Qt kept no line or curve, which print as discs of the pen's width.
QtPath pathOf(const UiPdfFigure& f, double k, QRectF* dots)
{
    QtPath path;
    QPointF from(0, 0);
    bool segments = false, kept = false;
    *dots = QRectF();
    const double r = f.width * k / 2;
    auto endSubpath = [&] {
        if (f.kind == UiPdfFigure::kStroke && f.width > 0 && segments && !kept)
            *dots |= QRectF(from.x() - r, from.y() - r, 2 * r, 2 * r);
    };
    size_t i = 0;
    for (uint8_t verb : f.verbs) {
        if (verb == kUiPdfClose) {
            path.close();
            continue;
        }
        const size_t need = verb == kUiPdfCubic ? 6 : 2;
        if (i + need > f.xy.size())
            fail("the page holds a figure whose verbs want more points than it has");
        const double* p = &f.xy[i];
        if (verb == kUiPdfMove) {
            endSubpath();
            from = QPointF(p[0] * k, p[1] * k), segments = false, kept = false;
            path.start(from);
        } else if (verb == kUiPdfLine) {
            segments = true;
            kept = path.add({QPointF(p[0] * k, p[1] * k)}) || kept;
        } else {
            segments = true;
            kept = path.add({QPointF(p[0] * k, p[1] * k), QPointF(p[2] * k, p[3] * k), QPointF(p[4] * k, p[5] * k)}) ||
                   kept;
        }
        i += need;
    }
    endSubpath();
    if (i != f.xy.size())
        fail("the figure has points no verb takes");
    return path;
}

// The vector page painted by the writer's painting reached the device as its figures.
void checkVectorPage(const UiPdfPage& page, int32_t dpi)
{
    const double k = dpi / page.unitsPerInch;
    KeepingDevice device(int(std::ceil(page.width * k)), int(std::ceil(page.height * k)), dpi);
    {
        QPainter painter(&device);
        UiQt_PaintPdfVectorPage(painter, page, k);
    }
    const std::vector<Drawn>& drawn = device.engine.drawn;
    if (device.engine.foreign)
        fail("the writer paints paths and images only, in page coordinates");
    size_t at = 0;
    auto next = [&]() -> const Drawn& {
        if (at >= drawn.size())
            fail("a figure of the page was lost");
        return drawn[at++];
    };
    for (const UiPdfFigure& f : page.figures) {
        const QColor colour(QRgb(0xFF000000u | f.rgb));
        const QRectF clip =
            QRectF(QPointF(f.clip[0] * k, f.clip[1] * k), QPointF(f.clip[2] * k, f.clip[3] * k)).normalized();
        auto checkClip = [&](const Drawn& d) {
            if (d.clipped != f.clipped)
                fail("a clip lost or left over from the figure before");
            // An empty clip, which lets nothing through, may reach the device as any empty one.
            if (f.clipped && (clip.isEmpty() ? !d.clip.isEmpty() : !near(d.clip, clip)))
                fail("the clip is not the figure's at the document's resolution");
        };
        if (f.kind == UiPdfFigure::kImage) {
            if (f.imageWidth <= 0 || f.imageHeight <= 0)
                continue;
            const Drawn& d = next();
            checkClip(d);
            if (!d.image || d.imageSize != QSize(f.imageWidth, f.imageHeight) ||
                !near(d.bounds, QRectF(QPointF(f.box[0] * k, f.box[1] * k), QPointF(f.box[2] * k, f.box[3] * k))))
                fail("the image is not the figure's, or not over its box");
            continue;
        }
        QRectF dots;
        const QtPath path = pathOf(f, k, &dots);
        // Qt paints nothing for a path of a start point alone.
        if (!path.empty()) {
            const Drawn& d = next();
            checkClip(d);
            if (d.image || !near(d.bounds, path.box()))
                fail("a path not over the figure's points at the document's resolution");
            if (f.kind == UiPdfFigure::kFill &&
                (d.rule != (f.evenOdd ? Qt::OddEvenFill : Qt::WindingFill) || d.pen.style() != Qt::NoPen ||
                 d.brush.style() != Qt::SolidPattern || d.brush.color() != colour))
                fail("a fill of another rule or colour");
            if (f.kind == UiPdfFigure::kStroke &&
                (d.brush.style() != Qt::NoBrush || d.pen.style() != Qt::SolidLine || d.pen.color() != colour ||
                 !near(d.pen.widthF(), f.width * k)))
                fail("a stroke of another width or colour");
        }
        if (!dots.isNull()) {
            const Drawn& d = next();
            checkClip(d);
            if (d.image || !near(d.bounds, dots) || d.rule != Qt::WindingFill || d.pen.style() != Qt::NoPen ||
                d.brush.style() != Qt::SolidPattern || d.brush.color() != colour)
                fail("a wide pen's dot not painted as its disc");
        }
    }
    if (at != drawn.size())
        fail("the device got more than the page's figures");
}

// The page image painted by the writer's painting reached the device as one image filling it.
void checkImagePage(const GdiSurfaceInfo& s, int32_t dpi)
{
    KeepingDevice device(s.width, s.height, dpi);
    {
        QPainter painter(&device);
        UiQt_PaintPdfImagePage(painter, static_cast<const uint32_t*>(s.bits), s.width, s.height, s.stride);
    }
    const std::vector<Drawn>& drawn = device.engine.drawn;
    if (device.engine.foreign || drawn.size() != 1 || !drawn[0].image ||
        drawn[0].imageSize != QSize(s.width, s.height) || !near(drawn[0].bounds, QRectF(0, 0, s.width, s.height)))
        fail("the page image does not fill its page");
}

uint32_t hashOf(const uint8_t* data, size_t size)
{
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 16777619u;
    return h;
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

size_t count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// The pages written as a PDF file and read back.
void writeDocument(const std::vector<std::unique_ptr<Page>>& pages, int32_t dpi, const std::string& folder)
{
    const std::string path = folder + "/plot.pdf";
    void* document = Ui_PdfBegin(path.c_str(), dpi);
    if (!document)
        return;
    bool all = true;
    int put = 0;
    for (const std::unique_ptr<Page>& page : pages) {
        const GdiSurfaceInfo& s = page->surface;
        const bool ok = page->vector ? Ui_PdfVectorPage(document, *Gdi_GetVectorPage(page->dc)) != 0
                                     : Ui_PdfPage(document, static_cast<const uint32_t*>(s.bits), s.width, s.height,
                                                  s.stride) != 0;
        put += ok ? 1 : 0;
        all = ok && all;
    }
    const int written = Ui_PdfEnd(document);
    if (written) {
        const std::string text = fileText(path);
        if (text.compare(0, 5, "%PDF-") != 0 || text.find("%%EOF") == std::string::npos)
            fail("a document reported written must be a whole PDF file");
        if (count(text, "/Type /Page\n") + count(text, "/Type /Page ") + count(text, "/Type /Page/") !=
            size_t(put))
            fail("every page put is in the file");
    } else if (all && put > 0) {
        fail("every page was put, so the document must have been written");
    }
    std::remove(path.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    // Process-wide: the writer is installed once for the run, as at the program's start-up; Qt
    // paints without a display on its offscreen platform, as in headless runs. The run keeps one
    // Qt application, which each document then uses: a document's own, made and ended for every
    // input, was nearly all of an input's time. The text's font is made once, from the fallback
    // face as a batch run makes it.
    static const bool installed = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        UiQt_InstallPdfWriter();
        std::atexit(Gdi_Shutdown);
        Gdi_SetUnseen(true);
        return true;
    }();
    (void)installed;
    static UiQtJobApplication application;
    static GdiFont* const font = [] {
        GdiLogFont lf{-12, 0, false, {}};
        return Gdi_CreateFont(&lf);
    }();
    const std::string& folder = Fuzz_TempFolder("pdf_write_");
    if (folder.empty() || size < 2 || !application.ready())
        return 0;
    Reader in{data, size};
    const int32_t dpi = 1 + in.byte() * 4;
    const uint8_t layout = in.byte();
    const int count = 1 + layout % 3;
    std::vector<std::unique_ptr<Page>> pages;
    for (int n = 0; n < count; ++n) {
        const bool vector = (layout / 3 >> n) & 1;
        if (std::unique_ptr<Page> page = drawPage(in, dpi, vector, font))
            pages.push_back(std::move(page));
    }
    for (const std::unique_ptr<Page>& page : pages) {
        if (page->vector)
            checkVectorPage(*Gdi_GetVectorPage(page->dc), dpi);
        else
            checkImagePage(page->surface, dpi);
    }
    if (!pages.empty() && hashOf(data, size) % 64 == 0)
        writeDocument(pages, dpi, folder);
    return 0;
}
