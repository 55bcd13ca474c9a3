#pragma once
// What every report shares: the text lines a report is written as, the file writer and the
// printer that walk them (continuation pages repeat two heading lines), the heading underline,
// the date text, the row window of the previews with its scroll rules, and the wrapper of the
// Info > Report commands.
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "core/str_list.h"
#include "platform/ui/ui_window.h"

struct UiWindow;
struct Workspace;

// Frees its lines when it goes.
struct RptLines {
    StrLineList list{};
    bool failed = false; // a line could not be appended: nothing may be written or printed
    RptLines() { Str_ListInit(&list); }
    ~RptLines() { Str_ListClear(&list); }
    RptLines(const RptLines&) = delete;
    RptLines& operator=(const RptLines&) = delete;
    void add(const std::string& text);
    std::vector<std::string> texts() const;
};

// Every character but white space becomes '='; then a single blank between two '=' too.
std::string Rpt_UnderlineHeading(const std::string& heading);
// ctime of now, cut at its first line end; the second form: ctime of t cut to 24 characters.
std::string Rpt_FormatNow();
std::string Rpt_FormatTime(std::time_t t);
// The file name of the current editor's design; "(Untitled)" for a design never saved, as the
// window title names it.
std::string Rpt_ProjectName(Workspace* w);
// A length as the report's columns show it: in the Workspace unit rounded to its precision,
// trailing zeros trimmed ("0.6", not "0.599998" or "0.6350").
std::string Rpt_SizeText(Workspace* w, int32_t len);
// A size that tells apertures apart: at least the precision's decimals, more where the size has
// them, down to a tenth of a micrometre (1.397 and 1.4 mm stay two sizes at one decimal).
std::string Rpt_ExactSizeText(Workspace* w, int32_t len);
// A report asked for without its data (no components, nets, D-codes, tool tables): the report's
// own warning (module/text, caption) in a box, which a batch run logs to standard error. 0, the
// failure of the operation that asked.
int Rpt_NoReport(Workspace* w, int module, int text, int caption);

// The file writer: nothing for a blank path; else the lines, each ended by a line feed, replace
// the file whole. 0 when it could not be written: the failure is shown naming the path.
int Rpt_SaveLines(Workspace* w, const char* path, const RptLines& lines);

// The pages of a printout of the lines at that many lines a page: the first page from line 1,
// every continuation page starting with the two headings.
std::vector<std::vector<std::string>> Rpt_Paginate(const std::vector<std::string>& lines, int linesPerPage,
                                                   const std::string& heading1, const std::string& heading2);
// Prints the lines on the report printer (its Print dialog unless a macro plays): 0 when no
// printer was had, else 1 when every page was printed.
int Rpt_PrintLines(Workspace* w, UiWindow* owner, const char* documentName, const std::string& heading1,
                   const std::string& heading2, const RptLines& lines);
// The same for a report that makes its own pages (given the lines a page holds): each page's
// lines are drawn from line 1.
int Rpt_PrintPages(Workspace* w, UiWindow* owner, const char* documentName,
                   const std::function<std::vector<std::vector<std::string>>(int)>& paginate);
int Rpt_IsAborted(Workspace* w);

// A preview's row window: rows 0..last (last -1: none), the top row and its largest value
// (-1: an empty range).
struct RptRowWindow {
    int32_t last = -1;
    int32_t maxTop = -1;
    int32_t top = 0;
};
void Rpt_SetRows(RptRowWindow* r, int32_t rows, int32_t maxTop);
// A scroll code with its thumb position: 1 when the top row moved.
int Rpt_ScrollRows(RptRowWindow* r, int code, int32_t thumb, int32_t pageStep);

// A preview dialog: a window of the report's rows with its scroll bar, a go-to box of the rows'
// keys, Save, Print and Close. Each report gives its controls and what its buttons run; the
// dialog procedure Rpt_PreviewProc (init parameter: the preview) does the rest. Enter moves on
// to the next control; only Close closes.
struct RptPreview {
    Workspace* w = nullptr;
    int gotoId = 0, saveId = 0, printId = 0, closeId = 0;
    int32_t pageStep = 14;
    virtual ~RptPreview() = default;
    virtual RptRowWindow& window() = 0;
    virtual void init(UiWindow* dialog) = 0;
    virtual void showRows(UiWindow* dialog) = 0;
    virtual std::vector<std::string> keys() const = 0;
    virtual void save(const std::string& path) = 0;
    virtual void print() = 0;
    // Any other button: 1 when it was the report's.
    virtual int command(UiWindow*, int) { return 0; }
};
UiResult Rpt_PreviewProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam);
// Runs the preview modally over the main window; without rows to show (built false) it shows the
// report's own warning (catalogue module/text, caption) instead. 1 when the preview ran.
struct UiDlgTemplate;
int Rpt_ShowPreview(Workspace* w, const UiDlgTemplate& dialog, RptPreview* preview, bool built, int module, int text,
                    int caption);
// The go-to box: the text it holds, when a key equals it without regard to case, makes that row
// the top row; when no key even begins with it, the box goes back to its first entry and the top
// row to 0. 1 when the rows must be shown again.
int Rpt_GoTo(UiWindow* dialog, int comboId, const std::vector<std::string>& keys, RptRowWindow* r);

// Asks for a report file to save ("rpt"); "" when cancelled.
std::string Rpt_AskSavePath(UiWindow* owner);
// An Info > Report command: nothing while a command is busy; else the prompt 530/n and the
// preview, and the command is done.
int32_t Rpt_RunCommand(Workspace* w, int prompt, const std::function<void()>& preview);
UiWindow* Rpt_MainWindow(Workspace* w);
