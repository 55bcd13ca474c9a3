// The report framework: lines, the file writer, the printer, headings, dates and row windows.
#include "reports/rpt_frame.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "model/units.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_text.h"
#include "platform/os/os_clock.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "reports/internal/prt_state.h"
#include "reports/prt_engine.h"
#include "reports/prt_services.h"

namespace {

constexpr int kMsgFileMenu = 389;
constexpr int kMsgReportPrompts = 530;
constexpr int kMsgReportPrinting = 531;

bool blank(const char* s)
{
    for (; s && *s; ++s)
        if (!std::isspace(static_cast<unsigned char>(*s)))
            return false;
    return true;
}

// The report font: 10 points at the page's resolution.
GdiFont* reportFont(int32_t dpi)
{
    GdiLogFont f{-10 * dpi / 72, 0, false, {}};
    return Gdi_CreateFont(&f);
}

void drawPage(PrtPrinter* p, const std::vector<std::string>& lines, int32_t lineHeight, GdiFont* font)
{
    GdiDC* dc = p->dc;
    if (!dc)
        return;
    GdiFont* old = font ? Gdi_SelectFont(dc, font) : nullptr;
    Gdi_SetTextColor(dc, kGdiBlack);
    Gdi_SetBkMode(dc, kGdiTransparent);
    for (size_t n = 0; n < lines.size(); ++n)
        Gdi_TextOut(dc, 0, int32_t(n + 1) * lineHeight, lines[n].c_str(), lines[n].size());
    if (font)
        Gdi_SelectFont(dc, old);
}

} // namespace

void RptLines::add(const std::string& text)
{
    if (!failed && !Str_ListAppend(&list, text.c_str()))
        failed = true;
}

std::vector<std::string> RptLines::texts() const
{
    std::vector<std::string> out;
    for (const StrLine* l = list.first; l; l = l->next)
        out.emplace_back(l->text);
    return out;
}

std::string Rpt_UnderlineHeading(const std::string& heading)
{
    std::string out = heading;
    for (char& c : out)
        if (!std::isspace(static_cast<unsigned char>(c)))
            c = '=';
    for (size_t i = 1; i + 1 < out.size(); ++i)
        if (std::isspace(static_cast<unsigned char>(out[i])) && out[i - 1] == '=' && out[i + 1] == '=')
            out[i] = '=';
    return out;
}

std::string Rpt_FormatTime(std::time_t t)
{
    char text[32] = "";
    std::tm local{};
    localtime_r(&t, &local);
    std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &local);
    return std::string(text).substr(0, 24);
}

std::string Rpt_FormatNow() { return Rpt_FormatTime(std::time_t(Clock_Now())); }

std::string Rpt_ProjectName(Workspace* w)
{
    const char* path = w && w->editorMode >= 0 && w->editorMode < kEditorCount ? w->fileNames[w->editorMode] : "";
    if (!path || !path[0])
        return Msg_GetText(kMsgReportPrinting, 907);
    char name[kPathMax] = "";
    Path_GetFileName(path, name, sizeof name);
    return name;
}

namespace {

// Rounded to that many decimals, trailing zeros (and a bare point) dropped down to `keep`.
std::string trimmedTo(double value, int decimals, int keep)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string out = text;
    const size_t point = out.find('.');
    if (point == std::string::npos)
        return out;
    while (out.size() > point + 1 + size_t(std::max(keep, 0)) && out.back() == '0')
        out.pop_back();
    if (out.back() == '.')
        out.pop_back();
    return out;
}

// The decimals that show a tenth of a micrometre in the unit.
int fineDecimals(int unit) { return unit == kUnitsMm ? 4 : unit == kUnitsInch ? 6 : unit == kUnitsMil ? 3 : 0; }

} // namespace

std::string Rpt_SizeText(Workspace* w, int32_t len)
{
    const int unit = Units_CurrentUnit(w);
    const int decimals = Units_Decimals(Units_CurrentPrecision(w));
    return trimmedTo(Units_ToUser(len, unit), decimals, 0);
}

std::string Rpt_ExactSizeText(Workspace* w, int32_t len)
{
    const int unit = Units_CurrentUnit(w);
    const int decimals = Units_Decimals(Units_CurrentPrecision(w));
    return trimmedTo(Units_ToUser(len, unit), std::max(decimals, fineDecimals(unit)), decimals);
}

int Rpt_NoReport(Workspace* w, int module, int text, int caption)
{
    Ui_WarningBox(w, Msg_GetText(module, text), Msg_GetText(module, caption));
    return 0;
}

int Rpt_SaveLines(Workspace*, const char* path, const RptLines& lines)
{
    if (blank(path))
        return 1;
    if (lines.failed)
        return 0;
    std::string text;
    for (const StrLine* l = lines.list.first; l; l = l->next)
        text.append(l->text).push_back('\n');
    if (Os_WriteFileAtomic(path, text.data(), text.size()))
        return 1;
    // A report that could not be written says so, naming the file.
    Msg_ReportMessage(kSevError, kMsgReportPrinting, 906, path);
    return 0;
}

std::vector<std::vector<std::string>> Rpt_Paginate(const std::vector<std::string>& lines, int linesPerPage,
                                                   const std::string& heading1, const std::string& heading2)
{
    // A page must hold the two headings and one line more, or the printout would never end.
    const int perPage = std::max(linesPerPage, 3);
    std::vector<std::vector<std::string>> pages(1);
    int n = 0;
    for (const std::string& line : lines) {
        pages.back().push_back(line);
        if (++n >= perPage) {
            pages.push_back({heading1, heading2});
            n = 2;
        }
    }
    return pages;
}

int Rpt_PrintLines(Workspace* w, UiWindow* owner, const char* documentName, const std::string& heading1,
                   const std::string& heading2, const RptLines& lines)
{
    if (lines.failed)
        return 0;
    const std::vector<std::string> texts = lines.texts();
    return Rpt_PrintPages(w, owner, documentName, [&](int linesPerPage) {
        return Rpt_Paginate(texts, linesPerPage, heading1, heading2);
    });
}

int Rpt_PrintPages(Workspace* w, UiWindow* owner, const char* documentName,
                   const std::function<std::vector<std::vector<std::string>>(int)>& paginate)
{
    PrtPrinter* p = Prt_ReportPrinterDC(w, owner);
    if (!p)
        return 0;
    if (!Prt_StartDoc(w, p, documentName)) {
        Ui_MessageBoxFlags(w, Msg_GetText(kMsgReportPrinting, 905), "", kMbOk | kMbIconStop);
        Prt_DeletePrinter(p);
        return 0;
    }
    GdiFont* font = reportFont(p->grid.dotsPerInchY);
    GdiTextMetrics m{};
    GdiFont* old = font ? Gdi_SelectFont(p->dc, font) : nullptr;
    Gdi_GetTextMetrics(p->dc, &m);
    if (font)
        Gdi_SelectFont(p->dc, old);
    // A line is a whole number of the printer's dots high, as on the printer's own page.
    const int32_t perDot = std::max<int32_t>(1, p->grid.dotsPerInchY / std::max<int32_t>(1, p->format.dotsPerInchY));
    const int32_t lineHeight = std::max<int32_t>(1, int32_t(std::lround(double(m.height + m.externalLeading) / perDot))) * perDot;
    // Line n is drawn from n line heights down (line 0 is never used), so a page holds one line
    // less than its height has room for: the last line stands whole above the bottom edge.
    const auto pages = paginate(p->grid.height / lineHeight - 1);
    bool whole = true;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0 && !Prt_NewPage(p)) {
            whole = false; // cancelled, or the page could not be ended
            break;
        }
        drawPage(p, pages[i], lineHeight, font);
    }
    const int ended = Prt_EndDoc(w, p);
    Prt_DeletePrinter(p);
    if (font)
        Gdi_DeleteFont(font);
    return whole && ended ? 1 : 0;
}

int Rpt_IsAborted(Workspace* w)
{
    PrtState* s = Prt_State(w);
    return s ? s->job.abort : 0;
}

void Rpt_SetRows(RptRowWindow* r, int32_t rows, int32_t maxTop)
{
    r->last = rows - 1;
    r->maxTop = maxTop < 0 ? -1 : maxTop;
    r->top = 0;
}

int Rpt_ScrollRows(RptRowWindow* r, int code, int32_t thumb, int32_t pageStep)
{
    int32_t top = r->top;
    switch (code) {
    case kSbLineUp: top -= 1; break;
    case kSbLineDown: top += 1; break;
    case kSbPageUp: top -= pageStep; break;
    case kSbPageDown: top += pageStep; break;
    case kSbThumbPosition:
    case kSbThumbTrack: top = thumb; break;
    default: return 0;
    }
    if (code != kSbThumbPosition && code != kSbThumbTrack)
        top = r->maxTop < 0 ? 0 : std::clamp(top, 0, r->maxTop);
    if (top == r->top)
        return 0;
    r->top = top;
    return 1;
}

int Rpt_GoTo(UiWindow* dialog, int comboId, const std::vector<std::string>& keys, RptRowWindow* r)
{
    char text[64] = "";
    Ui_GetDlgItemText(dialog, comboId, text, sizeof text);
    bool prefix = false;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (strcasecmp(keys[i].c_str(), text) == 0) {
            r->top = int32_t(i);
            return 1;
        }
        prefix = prefix || strncasecmp(keys[i].c_str(), text, std::strlen(text)) == 0;
    }
    if (prefix)
        return 0;
    Ui_SendDlgItem(dialog, comboId, kCbSetCurSel, 0, 0);
    r->top = 0;
    return 1;
}

UiResult Rpt_PreviewProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(dialog, lParam);
        Ui_CenterWindow(dialog);
        reinterpret_cast<RptPreview*>(lParam)->init(dialog);
        return 1;
    }
    auto* p = reinterpret_cast<RptPreview*>(Ui_GetUserData(dialog));
    if (!p)
        return 0;
    if (message == kWmVScroll) {
        if (Rpt_ScrollRows(&p->window(), int(Ui_ParamLow(wParam)), int32_t(Ui_ParamHigh(wParam)), p->pageStep))
            p->showRows(dialog);
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    const int id = int(Ui_ParamLow(wParam));
    const uint32_t code = Ui_ParamHigh(wParam);
    if (id == kIdOk) {
        Ui_SendMessage(dialog, kWmNextDlgCtl, 0, 0);
    } else if (id == p->gotoId) {
        if ((code == kCbnSelChange || code == kCbnKillFocus) && Rpt_GoTo(dialog, p->gotoId, p->keys(), &p->window()))
            p->showRows(dialog);
    } else if (id == p->saveId) {
        const std::string path = Rpt_AskSavePath(dialog);
        if (!path.empty())
            p->save(path);
    } else if (id == p->printId) {
        p->print();
    } else if (id == p->closeId) {
        Ui_EndDialog(dialog, 1);
    } else {
        return p->command(dialog, id);
    }
    return 1;
}

int Rpt_ShowPreview(Workspace* w, const UiDlgTemplate& dialog, RptPreview* preview, bool built, int module, int text,
                    int caption)
{
    if (!built) {
        Ui_WarningBox(w, Msg_GetText(module, text), Msg_GetText(module, caption));
        return 0;
    }
    Ui_DialogBoxParam(&dialog, Rpt_MainWindow(w), Rpt_PreviewProc, reinterpret_cast<UiLParam>(preview));
    return 1;
}

std::string Rpt_AskSavePath(UiWindow* owner)
{
    UiFileRequest request;
    request.description = Msg_GetText(kMsgFileMenu, 22);
    request.extensions = "rpt";
    request.mode = kUiFileSave;
    char path[kPathMax] = "";
    if (!Ui_ChooseFile(owner, request, path, sizeof path))
        return "";
    return path;
}

int32_t Rpt_RunCommand(Workspace* w, int prompt, const std::function<void()>& preview)
{
    if (w->command && w->command->busy)
        return 0;
    Prt_Services().showPrompt(w, Msg_GetText(kMsgReportPrompts, prompt));
    preview();
    if (w->command)
        w->command->done = 1;
    return 0;
}

UiWindow* Rpt_MainWindow(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }
