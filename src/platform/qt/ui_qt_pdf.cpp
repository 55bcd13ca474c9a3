// PDF documents through QPdfWriter: each page image is drawn to fill its page.
#include "platform/qt/ui_qt_pdf.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <memory>

#include "platform/qt/internal/ui_qt_job_app.h"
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
};

void* begin(const char* path, int dotsPerInch)
{
    auto doc = std::make_unique<Document>();
    if (!doc->app.ready())
        return nullptr;
    doc->writer = std::make_unique<QPdfWriter>(QString::fromUtf8(path));
    doc->dotsPerInch = dotsPerInch;
    doc->writer->setResolution(dotsPerInch);
    doc->writer->setPageMargins(QMarginsF(0, 0, 0, 0));
    return doc.release();
}

int page(void* document, const uint32_t* pixels, int32_t width, int32_t height, int32_t strideBytes)
{
    auto* doc = static_cast<Document*>(document);
    const QSizeF inches(double(width) / doc->dotsPerInch, double(height) / doc->dotsPerInch);
    doc->writer->setPageSize(QPageSize(inches, QPageSize::Inch));
    if (doc->pages == 0) {
        if (!doc->painter.begin(doc->writer.get()))
            return 0;
    } else if (!doc->writer->newPage()) {
        return 0;
    }
    const QImage image(reinterpret_cast<const uchar*>(pixels), width, height, strideBytes, QImage::Format_RGB32);
    doc->painter.drawImage(QRect(0, 0, width, height), image);
    ++doc->pages;
    return 1;
}

int end(void* document)
{
    std::unique_ptr<Document> doc(static_cast<Document*>(document));
    return doc->pages > 0 && doc->painter.end() ? 1 : 0;
}

} // namespace

void UiQt_InstallPdfWriter() { Ui_SetPdfWriter(UiPdfWriter{begin, page, end}); }
