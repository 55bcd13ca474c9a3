// Printing notes: the lines of each note under a header, cut into pages, written as a PDF
// document through the window layer's PDF writer (ui_pdf.h) in place of a printer.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_registry.h"
#include "model/note.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_page.h"
#include "platform/gdi/gdi_text.h"
#include "platform/os/os_clock.h"
#include "platform/ui/ui_pdf.h"

namespace {

constexpr int kMsgNotes = 618;
constexpr int kMsgLibraryPrintouts = 699;

constexpr int32_t kOpPrint = 10435;
constexpr int32_t kOpPrintAll = 10436;
constexpr int32_t kDpi = 100; // a US letter page
constexpr int32_t kPageWidth = 850;
constexpr int32_t kPageHeight = 1100;
constexpr int32_t kMargin = 50; // half an inch: the printable area inside it

std::string formatted(int number, const char* value)
{
    char line[600];
    std::snprintf(line, sizeof line, Msg_GetText(kMsgNotes, number), value);
    return line;
}

// The four header lines of a note: design, date, name and an empty line.
NotePage headerOf(Workspace* w, const Note* note)
{
    const char* file = w && w->editorMode >= 0 && w->editorMode < kEditorCount ? w->fileNames[w->editorMode] : "";
    std::tm now = Clock_LocalTime();
    char date[40] = "";
    std::strftime(date, sizeof date, "%a %b %e %H:%M:%S %Y", &now); // the fixed 24-character form
    return {std::string(Msg_GetText(kMsgNotes, 14)) + " " + file, formatted(15, date),
            formatted(17, note->name ? note->name : ""), ""};
}

GdiDC* newPage(GdiFont* font)
{
    const GdiPageFormat format{kPageWidth, kPageHeight, kDpi, kDpi, 32, 0};
    GdiDC* dc = Gdi_CreatePageDC(&format);
    if (dc && font)
        Gdi_SelectFont(dc, font);
    return dc;
}

bool printPage(void* doc, GdiFont* font, const NotePage& page, int32_t lineHeight)
{
    GdiDC* dc = newPage(font);
    if (!dc)
        return false;
    for (size_t i = 0; i < page.size(); ++i)
        Gdi_TextOut(dc, kMargin, kMargin + static_cast<int32_t>(i) * lineHeight, page[i].c_str(), page[i].size());
    GdiSurfaceInfo s{};
    const bool ok = Gdi_GetSurface(dc, &s) && s.bitsPerPixel == 32 &&
                    Ui_PdfPage(doc, static_cast<const uint32_t*>(s.bits), s.width, s.height, s.stride) != 0;
    Gdi_DeleteDC(dc);
    return ok;
}

std::vector<const Note*> allNotes(Workspace* w)
{
    std::vector<const Note*> notes;
    for (const Note* n = Note_First(w); n; n = n->next)
        notes.push_back(n);
    return notes;
}

uint8_t printOp(Workspace* w, const CmdOpCall& c)
{
    std::vector<const Note*> notes;
    std::string job;
    if (c.op == kOpPrint) {
        const Note* note = Note_FindNoCase(w, c.text, nullptr);
        if (!note)
            return 0;
        notes.push_back(note);
        job = std::string(Msg_GetText(kMsgNotes, 16)) + " " + (note->name ? note->name : "");
    } else {
        notes = allNotes(w);
        job = Msg_GetText(kMsgNotes, 18);
    }
    return static_cast<uint8_t>(Note_PrintToFile(w, notes, Note_PrintPath(job.c_str()).c_str()));
}

} // namespace

std::vector<NotePage> Note_PrintPages(Workspace* w, const std::vector<const Note*>& notes, int linesPerPage)
{
    std::vector<NotePage> pages;
    // The line counter runs from 1 and the page ends when it reaches the page's count, so a
    // page carries one line less than fits.
    const size_t perPage = static_cast<size_t>(linesPerPage > 2 ? linesPerPage - 1 : 1);
    for (const Note* note : notes) {
        pages.push_back(headerOf(w, note));
        for (const NoteLine* l = note->first; l; l = l->next) {
            if (pages.back().size() >= perPage)
                pages.emplace_back();
            pages.back().push_back(l->text ? l->text : "");
        }
    }
    return pages;
}

int Note_PrintToFile(Workspace* w, const std::vector<const Note*>& notes, const char* path)
{
    void* doc = path ? Ui_PdfBegin(path, kDpi) : nullptr;
    if (!doc)
        return 0;
    GdiLogFont logFont{-10 * kDpi / 72, 0, false, {}};
    std::snprintf(logFont.faceName, sizeof logFont.faceName, "%s", Msg_GetText(kMsgLibraryPrintouts, 1));
    GdiFont* font = Gdi_CreateFont(&logFont);
    int32_t lineHeight = 14;
    if (GdiDC* probe = newPage(font)) {
        GdiTextMetrics m{};
        if (Gdi_GetTextMetrics(probe, &m) && m.height + m.externalLeading > 0)
            lineHeight = m.height + m.externalLeading;
        Gdi_DeleteDC(probe);
    }
    bool ok = true;
    for (const NotePage& page : Note_PrintPages(w, notes, (kPageHeight - 2 * kMargin) / lineHeight))
        if (!(ok = printPage(doc, font, page, lineHeight)))
            break;
    if (font)
        Gdi_DeleteFont(font);
    return Ui_PdfEnd(doc) && ok ? 1 : 0;
}

std::string Note_PrintPath(const char* jobName) { return std::string(jobName ? jobName : "") + ".pdf"; }

void Note_RegisterPrintOps()
{
    Cmd_RegisterOp(kOpPrint, printOp);
    Cmd_RegisterOp(kOpPrintAll, printOp);
}
