// PDF documents through QPdfWriter: each page image is drawn to fill its page.
#include "platform/qt/ui_qt_pdf.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <dirent.h>
#include <unistd.h>

#include "platform/qt/internal/ui_qt_job_app.h"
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

// The writer dates every document with the current time; a fixed date makes the same pages give
// the same file. The date keeps its length, so the cross-reference offsets stay right.
void fixCreationDate(std::string& bytes)
{
    const std::string key = "/CreationDate (D:";
    const size_t at = bytes.find(key);
    if (at == std::string::npos)
        return;
    const char* fixed = "20000101000000";
    for (size_t i = 0; i < 14 && at + key.size() + i < bytes.size(); ++i) {
        char& c = bytes[at + key.size() + i];
        if (c < '0' || c > '9')
            break;
        c = fixed[i];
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
    fixCreationDate(bytes);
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
    const bool ended = doc->pages > 0 && doc->painter.end();
    doc->writer.reset();
    const bool written = ended && finish(*doc);
    if (!ended)
        std::remove(doc->scratch.c_str());
    return written ? 1 : 0;
}

} // namespace

void UiQt_InstallPdfWriter() { Ui_SetPdfWriter(UiPdfWriter{begin, page, end}); }
