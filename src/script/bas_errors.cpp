// Script errors: the report in the error file "basic.err", its display, and the unwinding to the
// run loop; and the account of every failed statement to the shell (a batch run's exit code and
// its lines on standard error).
//
// The report names the file and the line the fault came from: the expanded text is walked from
// its start, each begin_include marker opening the file it names (and counting the include line
// in the file that holds it), each end_include going back to the including file.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_registry.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_msgbox.h"
#include "script/bas_run.h"
#include "script/internal/bas_state.h"
#include "script/script_services.h"

namespace {

constexpr int kMsgScriptInterpreter = 910;

constexpr int kLanguageErrors = 77;

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// The marker word a line of the expanded text starts with: 1 begin_include, 2 end_include, 0 none.
int markerOf(const std::string& line)
{
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos)
        return 0;
    if (Str_CompareNNoCase(line.c_str() + i, "begin_include", 13) == 0)
        return 1;
    if (Str_CompareNNoCase(line.c_str() + i, "end_include", 11) == 0)
        return 2;
    return 0;
}

std::string quotedName(const std::string& line)
{
    size_t open = line.find('"');
    if (open == std::string::npos)
        return std::string();
    size_t close = line.find('"', open + 1);
    return line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
}

// Start of the line holding pos: back over line ends first, then to the character after the
// previous line feed.
int32_t lineStartOf(const std::string& text, int32_t pos)
{
    if (pos > static_cast<int32_t>(text.size()))
        pos = static_cast<int32_t>(text.size());
    if (pos < 0)
        pos = 0;
    while (pos > 0 && isLineEnd(text[static_cast<size_t>(pos - 1)]))
        --pos;
    while (pos > 0 && text[static_cast<size_t>(pos - 1)] != '\n')
        --pos;
    return pos;
}

template <class... Args>
std::string format(int module, int number, const std::string& longest, Args... args)
{
    std::vector<char> buffer(longest.size() + kMsgBufferSize);
    Str_FormatChecked(buffer.data(), buffer.size(), Msg_GetText(module, number), args...);
    return buffer.data();
}

// A text on one line: its line breaks become blanks.
std::string oneLine(const char* text)
{
    std::string line = text ? text : "";
    for (char& c : line) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return line;
}

// The statement as the script holds it: the line without its breakpoint slot.
std::string statementText(const BasInterp* s, int32_t start)
{
    std::string text = Bas_LineAt(s->text, start);
    if (!text.empty() && (text[0] == ' ' || text[0] == 7))
        text.erase(0, 1);
    return text;
}

// "<file>, line <n>: <statement>: <message>" to the shell.
void tellFailure(Workspace* w, const BasLineInfo& where, const std::string& statement, const std::string& message)
{
    std::string line = format(910, 7, where.file + statement + message, where.file.c_str(),
                              static_cast<int>(where.line), statement.c_str(), message.c_str());
    Script_Services().statementFailed(w, line.c_str());
}

} // namespace

std::string Bas_LineAt(const std::string& text, int32_t start)
{
    size_t end = text.find('\n', static_cast<size_t>(start));
    std::string line = text.substr(static_cast<size_t>(start), end == std::string::npos ? std::string::npos : end - start);
    while (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::string Bas_ErrorFilePath(const BasOptions& options)
{
    char path[kPathMax];
    if (options.errorFolder.empty())
        Str_CopyN(path, "basic.err", sizeof path);
    else
        Path_Join(options.errorFolder.c_str(), "basic.err", path, sizeof path);
    return path;
}

const char* Bas_ErrorText(int n)
{
    if (n >= 0 && n < kLanguageErrors)
        return Msg_GetText(kMsgScriptErrors, n + 10);
    if (n >= kLanguageErrors && n < kBasErrorCount)
        return Msg_GetText(kMsgScriptInterpreter, n - kLanguageErrors + 1);
    return kMsgNotAvailable;
}

BasLineInfo Bas_LineOfPosition(const BasInterp* s, int32_t pos)
{
    struct Frame {
        std::string file;
        int32_t line;
    };
    BasLineInfo info;
    info.start = lineStartOf(s->text, pos);
    std::vector<Frame> frames;
    size_t at = 0;
    while (at <= static_cast<size_t>(info.start) && at < s->text.size()) {
        std::string line = Bas_LineAt(s->text, static_cast<int32_t>(at));
        int marker = markerOf(line);
        if (marker == 1) {
            if (!frames.empty())
                ++frames.back().line; // the include line itself
            frames.push_back(Frame {quotedName(line), 0});
        } else if (marker == 2) {
            if (frames.size() > 1)
                frames.pop_back();
        } else {
            if (!frames.empty())
                ++frames.back().line;
            ++info.listing;
        }
        size_t next = s->text.find('\n', at);
        if (next == std::string::npos)
            break;
        at = next + 1;
    }
    if (!frames.empty()) {
        info.file = frames.back().file;
        info.line = frames.back().line;
    }
    return info;
}

void Bas_ReportError(BasInterp* s, int n, const char* said)
{
    const char* told = said ? said : Bas_ErrorText(n);
    s->prescan = 0;
    s->lastError = n;
    s->run->lastError = n;
    BasLineInfo where = Bas_LineOfPosition(s, s->pos);
    s->pos = where.start;
    std::string text = statementText(s, where.start);
    tellFailure(s->w, where, text, format(910, 8, std::string(told), told, n));
    const std::string path = Bas_ErrorFilePath(s->run->options);
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return;
    std::string report = s->typed ? format(494, 6, std::string(), n) + "\n"
                                  : format(494, 1, where.file, n, static_cast<int>(where.line), where.file.c_str()) + "\n";
    report += format(494, 4, std::string(), told) + "\n";
    report += format(494, 5, text, static_cast<int>(where.line), text.c_str()) + "\n";
    std::fputs(report.c_str(), file);
    std::fclose(file);
    App_EditTextFile(path.c_str());
}

BasStepWatch Bas_WatchStep()
{
    return BasStepWatch {Ui_MessageBoxesShown(), Ui_ErrorBoxesShown(), Msg_ErrorReportCount(),
                         Cmd_NotImplementedCount()};
}

bool Bas_StepReportedFailure(const BasStepWatch& watch)
{
    return Ui_ErrorBoxesShown() != watch.errorBoxes || Msg_ErrorReportCount() != watch.errorReports ||
           Cmd_NotImplementedCount() != watch.standIns;
}

void Bas_ReportFailedStatement(BasInterp* s, int32_t pos, const BasStepWatch& watch, int fallback)
{
    BasLineInfo where = Bas_LineOfPosition(s, pos);
    std::string message = Ui_MessageBoxesShown() != watch.boxes ? oneLine(Ui_LastMessageBoxText())
                                                                 : std::string(Msg_GetText(kMsgScriptInterpreter, fallback));
    tellFailure(s->w, where, statementText(s, where.start), message);
}

void Bas_ReportUnreadableMacro(Workspace* w, const char* path)
{
    const char* name = path ? path : "";
    Msg_ReportMessage(kSevError, kMsgScriptInterpreter, 6, name);
    std::string line = format(910, 10, std::string(name) + Ui_LastMessageBoxText(), name,
                              oneLine(Ui_LastMessageBoxText()).c_str());
    Script_Services().statementFailed(w, line.c_str());
}

void Bas_RaiseError(BasInterp* s, int n)
{
    Bas_ReportError(s, n);
    throw BasUnwind {n};
}

void Bas_RaiseErrorSaying(BasInterp* s, int n, const char* text)
{
    Bas_ReportError(s, n, text);
    throw BasUnwind {n};
}
