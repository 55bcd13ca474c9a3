// Text pages to PDF through QPdfWriter, and QDesktopServices for the desktop's handler.
#include "desktop/ui_qt_print.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QUrl>

#include <memory>

#include "desktop/internal/ui_qt_job_app.h"
#include "platform/ui/ui_services.h"

namespace {

constexpr int kPointSize = 10;
constexpr double kMarginMm = 15.0;

QFont textFont()
{
    QFont font(QStringLiteral("Courier New"), kPointSize);
    // Where the named family is absent, the hint steers Qt to a typewriter face; counting columns
    // by a single letter's width relies on equal widths.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

void setUp(QPdfWriter& writer)
{
    // The margins belong to the page layout, so a painter's origin is the corner inside them and
    // text drawn at x = 0 starts 15 mm from the paper's edge.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
}

// The page's text capacity for the font on the writer's device.
void capacity(QPdfWriter& writer, const QFont& font, int* columns, int* lines)
{
    // Measured on the writer, the font's sizes are in the same dots as the page area.
    QFontMetrics metrics(font, &writer);
    QRect area = writer.pageLayout().paintRectPixels(writer.resolution());
    // With an advance of 6 points, the 180 mm between the margins (about 510 points) give 85
    // columns.
    int advance = metrics.horizontalAdvance(QLatin1Char('M'));
    *columns = advance > 0 ? area.width() / advance : 1;
    *lines = metrics.lineSpacing() > 0 ? area.height() / metrics.lineSpacing() : 1;
}

int openWithDesktop(const char* target)
{
    if (!target || !*target)
        return 0;
    QString text = QString::fromUtf8(target);
    // An existing file wins over reading the text as a URL; a relative path is resolved against
    // the current directory.
    QUrl url = QFileInfo::exists(text) ? QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath()) : QUrl(text);
    return QDesktopServices::openUrl(url) ? 1 : 0;
}

} // namespace

int UiQt_PrintTextPages(const char* path, const char* title, const std::vector<std::vector<std::string>>& pages)
{
    if (!path || !*path)
        return 0;
    // Declared first so that it outlives the writer and painter, which need an application for
    // fonts.
    UiQtJobApplication gui;
    QPdfWriter writer(QString::fromUtf8(path));
    writer.setTitle(QString::fromUtf8(title ? title : ""));
    writer.setCreator(QStringLiteral("Trazel"));
    setUp(writer);
    QFont font = textFont();
    QPainter painter;
    if (!painter.begin(&writer))
        return 0;
    painter.setFont(font);
    QFontMetrics metrics(font, &writer);
    for (size_t page = 0; page < pages.size(); ++page) {
        // Beginning the painter already opened the first page.
        if (page > 0 && !writer.newPage())
            break;
        // drawText takes the baseline, so the first line sits one ascent down.
        int y = metrics.ascent();
        for (const std::string& line : pages[page]) {
            // Lines are neither wrapped nor counted here; callers split them to fit
            // UiQt_TextPageSize.
            painter.drawText(0, y, QString::fromUtf8(line.data(), static_cast<int>(line.size())));
            y += metrics.lineSpacing();
        }
    }
    return painter.end() ? 1 : 0;
}

void UiQt_TextPageSize(int* columns, int* lines)
{
    UiQtJobApplication gui;
    // A writer on no file only measures: nothing is opened until a painter begins on it.
    QPdfWriter writer(QString{});
    setUp(writer);
    capacity(writer, textFont(), columns, lines);
}

void UiQt_InstallPrinting(bool desktop)
{
    Ui_Services().printTextPages = UiQt_PrintTextPages;
    Ui_Services().textPageSize = UiQt_TextPageSize;
    if (desktop)
        Ui_Services().openWithDesktop = openWithDesktop;
}
