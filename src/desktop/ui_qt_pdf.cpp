// PDF documents through QPdfWriter: a page image is drawn to fill its page; a vector page's figures
// are painted as paths, which the writer keeps as the PDF's own paths with their fill rules.
#include "desktop/ui_qt_pdf.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPdfWriter>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <dirent.h>
#include <unistd.h>

#include "desktop/internal/ui_qt_job_app.h"
#include "desktop/internal/ui_qt_pdf_paint.h"
#include "platform/os/os_clock.h"
#include "platform/os/os_replace.h"
#include "platform/ui/ui_pdf.h"

namespace {

// A headless run has no application object, which painting needs: the document then has one of
// its own for its life.
struct Document {
    UiQtJobApplication app;
    std::unique_ptr<QPdfWriter> writer;
    QPainter painter;
    int dotsPerInch = 0;
    int pages = 0;
    std::string path;
    std::string scratch; // Qt writes here; the finished file replaces the target whole
};

// The writer dates every document by the system's clock; the date written is the program's own
// clock's (local time), which tests can set, so the same pages at the same time give the same file.
// The date keeps its length, so the cross-reference offsets stay right.
void setCreationDate(std::string& bytes)
{
    const std::string key = "/CreationDate (D:";
    const size_t at = bytes.find(key);
    if (at == std::string::npos)
        return;
    const std::tm now = Clock_LocalTime();
    char date[32];
    std::snprintf(date, sizeof date, "%04d%02d%02d%02d%02d%02d", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday,
                  now.tm_hour, now.tm_min, now.tm_sec);
    for (size_t i = 0; i < 14 && at + key.size() + i < bytes.size(); ++i) {
        char& c = bytes[at + key.size() + i];
        if (c < '0' || c > '9')
            break;
        c = date[i];
    }
}

bool finish(const Document& doc)
{
    std::ifstream in(doc.scratch, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::remove(doc.scratch.c_str());
    if (bytes.empty())
        return false;
    setCreationDate(bytes);
    return Os_ReplaceFile(doc.path.c_str(), bytes.data(), bytes.size(), nullptr, nullptr);
}

constexpr char kScratchMarker[] = ".tzpdf-";

// The process a scratch file name "<target>.tzpdf-<pid>" belongs to; 0 for another name.
long scratchOwner(const std::string& entry, const std::string& name)
{
    const std::string prefix = name + kScratchMarker;
    if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0)
        return 0;
    char* end = nullptr;
    const long pid = std::strtol(entry.c_str() + prefix.size(), &end, 10);
    return *end == '\0' && pid > 0 && entry[prefix.size()] != '+' ? pid : 0;
}

// A killed print leaves its scratch file beside the target: the next print of the target removes
// those of processes that have ended (a print running in another process keeps its own).
void removeLeftovers(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const long pid = scratchOwner(entry->d_name, name);
        if (pid && (pid == ::getpid() || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)))
            ::unlink((folder + entry->d_name).c_str());
    }
    ::closedir(dir);
}

void* begin(const char* path, int dotsPerInch)
{
    auto doc = std::make_unique<Document>();
    if (!doc->app.ready())
        return nullptr;
    doc->path = path;
    removeLeftovers(doc->path);
    doc->scratch = std::string(path) + ".tzpdf-" + std::to_string(getpid());
    doc->writer = std::make_unique<QPdfWriter>(QString::fromUtf8(doc->scratch.c_str()));
    doc->dotsPerInch = dotsPerInch;
    doc->writer->setResolution(dotsPerInch);
    doc->writer->setPageMargins(QMarginsF(0, 0, 0, 0));
    return doc.release();
}

// Starts the next page at the size given in inches; the painter then counts the document's
// resolution from the page's top-left corner.
bool nextPage(Document* doc, const QSizeF& inches)
{
    doc->writer->setPageSize(QPageSize(inches, QPageSize::Inch));
    if (doc->pages == 0)
        return doc->painter.begin(doc->writer.get());
    return doc->writer->newPage();
}

int page(void* document, const uint32_t* pixels, int32_t width, int32_t height, int32_t strideBytes)
{
    auto* doc = static_cast<Document*>(document);
    if (!nextPage(doc, QSizeF(double(width) / doc->dotsPerInch, double(height) / doc->dotsPerInch)))
        return 0;
    UiQt_PaintPdfImagePage(doc->painter, pixels, width, height, strideBytes);
    ++doc->pages;
    return 1;
}

QPainterPath pathOf(const UiPdfFigure& f, double k)
{
    QPainterPath path;
    path.setFillRule(f.evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    size_t i = 0;
    for (uint8_t verb : f.verbs) {
        if (verb == kUiPdfClose) {
            path.closeSubpath();
            continue;
        }
        const size_t need = verb == kUiPdfCubic ? 6 : 2;
        if (i + need > f.xy.size())
            break;
        const double* p = &f.xy[i];
        if (verb == kUiPdfMove)
            path.moveTo(p[0] * k, p[1] * k);
        else if (verb == kUiPdfLine)
            path.lineTo(p[0] * k, p[1] * k);
        else
            path.cubicTo(p[0] * k, p[1] * k, p[2] * k, p[3] * k, p[4] * k, p[5] * k);
        i += need;
    }
    return path;
}

// The subpaths of a stroke that never leave their start point (a wide pen's dot: a line or curve
// back to it), as the discs their round ends make. Qt's path drops a line or curve that does not
// move from the point before (by its own fuzzy comparison of points) and then paints nothing for
// a subpath left without one, where the page's pixels show the pen's disc.
QPainterPath dotsOf(const UiPdfFigure& f, double k)
{
    QPainterPath dots;
    dots.setFillRule(Qt::WindingFill);
    const double radius = f.width * k / 2;
    QPointF start(0, 0), last(0, 0); // a path without a start point starts at the origin, as Qt's does
    bool segments = false, kept = false;
    auto endSubpath = [&] {
        if (segments && !kept)
            dots.addEllipse(start, radius, radius);
    };
    size_t i = 0;
    for (uint8_t verb : f.verbs) {
        if (verb == kUiPdfClose) {
            last = start; // Qt closes with a line back to the start
            continue;
        }
        const size_t need = verb == kUiPdfCubic ? 6 : 2;
        if (i + need > f.xy.size())
            break;
        const double* p = &f.xy[i];
        const QPointF a(p[0] * k, p[1] * k);
        if (verb == kUiPdfMove) {
            endSubpath();
            start = last = a, segments = false, kept = false;
        } else if (verb == kUiPdfLine) {
            segments = true;
            if (!(a == last))
                kept = true, last = a;
        } else {
            const QPointF b(p[2] * k, p[3] * k), e(p[4] * k, p[5] * k);
            segments = true;
            if (!(last == a && a == b && b == e))
                kept = true, last = e;
        }
        i += need;
    }
    endSubpath();
    return dots;
}

void paintFigure(QPainter& painter, const UiPdfFigure& f, double k)
{
    if (f.clipped)
        painter.setClipRect(QRectF(QPointF(f.clip[0] * k, f.clip[1] * k), QPointF(f.clip[2] * k, f.clip[3] * k)));
    else
        painter.setClipping(false);
    const QColor colour(QRgb(0xFF000000u | f.rgb));
    if (f.kind == UiPdfFigure::kImage) {
        if (f.imageWidth > 0 && f.imageHeight > 0 && f.pixels.size() >= size_t(f.imageWidth) * size_t(f.imageHeight)) {
            const QImage image(reinterpret_cast<const uchar*>(f.pixels.data()), f.imageWidth, f.imageHeight,
                               f.imageWidth * 4, QImage::Format_ARGB32);
            painter.drawImage(QRectF(QPointF(f.box[0] * k, f.box[1] * k), QPointF(f.box[2] * k, f.box[3] * k)), image);
        }
        return;
    }
    const QPainterPath path = pathOf(f, k);
    if (f.kind == UiPdfFigure::kFill) {
        painter.fillPath(path, colour);
        return;
    }
    // Width 0 is Qt's cosmetic pen, which the PDF keeps as a hairline: one dot of any printer.
    QPen pen(colour, f.width * k, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.strokePath(path, pen);
    if (f.width > 0) {
        const QPainterPath dots = dotsOf(f, k);
        if (!dots.isEmpty())
            painter.fillPath(dots, colour);
    }
}

int vectorPage(void* document, const UiPdfPage* page)
{
    auto* doc = static_cast<Document*>(document);
    if (!nextPage(doc, QSizeF(page->width / page->unitsPerInch, page->height / page->unitsPerInch)))
        return 0;
    // The document's resolution may differ from the page's units.
    const double k = doc->dotsPerInch / page->unitsPerInch;
    UiQt_PaintPdfVectorPage(doc->painter, *page, k);
    ++doc->pages;
    return 1;
}

int end(void* document)
{
    std::unique_ptr<Document> doc(static_cast<Document*>(document));
    const bool ended = doc->pages > 0 && doc->painter.end();
    doc->writer.reset();
    const bool written = ended && finish(*doc);
    if (!ended)
        std::remove(doc->scratch.c_str());
    return written ? 1 : 0;
}

} // namespace

void UiQt_PaintPdfImagePage(QPainter& painter, const uint32_t* pixels, int32_t width, int32_t height,
                            int32_t strideBytes)
{
    const QImage image(reinterpret_cast<const uchar*>(pixels), width, height, strideBytes, QImage::Format_RGB32);
    painter.drawImage(QRect(0, 0, width, height), image);
}

void UiQt_PaintPdfVectorPage(QPainter& painter, const UiPdfPage& page, double scale)
{
    painter.save();
    for (const UiPdfFigure& f : page.figures)
        paintFigure(painter, f, scale);
    painter.restore();
}

void UiQt_InstallPdfWriter() { Ui_SetPdfWriter(UiPdfWriter{begin, page, end, vectorPage}); }
