// The script debugger: stops before statements (step mode) or at breakpoints (run mode), lists
// the line it stopped at, refreshes the watches and carries out the user's commands: the command
// words (RUN, STEP, QUIT, TRACE, RESTART, LIST, WATCHES, HELP, CLEAR) or any statement, which runs
// before the program goes on.
//
// Glossary
//   slot          the first character of every program line of the text: a blank, or character 7
//                 for a line with a breakpoint (the lexer reads it as the word INTERNAL_BREAK)
//   listing line  program lines numbered from 1 in text order without the include marker lines
//   stopping point a statement that is not an end of line, the program's end, an include marker
//                 or a comment, and not a further statement of the line last stopped at (unless a
//                 script error was raised or the program is at its end)
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dispatch/app_ui.h"
#include "platform/ui/ui_msgbox.h"
#include "script/bas_run.h"
#include "script/internal/bas_state.h"
#include "script/script_services.h"

namespace {

constexpr int kDebugMessages = 721;
constexpr char kBreakMark = 7;
constexpr unsigned char kListMark = 187; // a right-pointing double angle
constexpr int kDebugHelpCommand = 821;

enum DebugWord : int { kRun = 1, kStep, kQuit, kTrace, kRestart, kList, kWatches, kHelp, kClear };

struct Word {
    const char* word;
    int code;
};
constexpr Word kWords[] = {{"run", kRun},         {"step", kStep},       {"quit", kQuit},
                           {"trace", kTrace},     {"restart", kRestart}, {"list", kList},
                           {"watches", kWatches}, {"help", kHelp},       {"clear", kClear}};

bool isMarkerLine(const std::string& text, size_t start)
{
    size_t i = text.find_first_not_of(" \t\a", start);
    if (i == std::string::npos)
        return false;
    return Str_CompareNNoCase(text.c_str() + i, "begin_include", 13) == 0 ||
           Str_CompareNNoCase(text.c_str() + i, "end_include", 11) == 0;
}

// "%07d%c: %s": the number, the breakpoint mark or a blank, and the line without its slot.
std::string listed(const BasInterp* s, int32_t number, int32_t start)
{
    std::string line = Bas_LineAt(s->text, start);
    bool marked = !line.empty() && line[0] == kBreakMark;
    if (!line.empty() && (line[0] == ' ' || line[0] == kBreakMark))
        line.erase(0, 1);
    char head[32];
    std::snprintf(head, sizeof head, "%07d%c: ", static_cast<int>(number), marked ? static_cast<char>(kListMark) : ' ');
    return head + line;
}

// The command's word code; 0 for a statement.
int wordOf(const std::string& command, std::string* rest)
{
    size_t start = command.find_first_not_of(" \t");
    if (start == std::string::npos)
        return 0;
    size_t end = command.find_first_of(" \t\r\n", start);
    std::string word = command.substr(start, end == std::string::npos ? std::string::npos : end - start);
    *rest = end == std::string::npos ? std::string() : command.substr(end);
    for (const Word& w : kWords) {
        if (Str_CompareNoCase(w.word, word.c_str()) == 0)
            return w.code;
    }
    return 0;
}

void warnAtEnd(BasInterp* s)
{
    Bas_MessageBox(s, Msg_GetText(kDebugMessages, 2), Msg_GetText(kDebugMessages, 1), kMbIconExclamation);
}

// LIST, LIST n, LIST n TO m: lines n (1) to m (n when only n is given, all without n).
void listRange(BasInterp* s, const std::string& rest)
{
    int32_t count = static_cast<int32_t>(Dbg_LineStarts(s).size());
    int from = 1;
    int to = count;
    char to1[16] = {};
    int n = 0;
    int m = 0;
    int got = std::sscanf(rest.c_str(), "%d %15s %d", &n, to1, &m);
    if (got >= 1) {
        from = n;
        to = got == 3 && Str_CompareNoCase(to1, "to") == 0 ? m : n;
    }
    for (int32_t i = from; i >= 1 && i <= to && i <= count; ++i)
        s->debugListing.push_back(listed(s, i, Dbg_LineStarts(s)[static_cast<size_t>(i - 1)]));
}

// Runs `work` on a typed text (a statement or a watch's expression) read in place of the
// program's, which waits in heldText; a fault in it is reported as one of a typed statement and
// leaves the program where it was.
template <class Work>
void withTypedText(BasInterp* s, const std::string& text, Work work)
{
    Dbg_LineStarts(s);
    s->heldText = std::move(s->text);
    int32_t savedPos = s->pos;
    BasToken savedTok = s->tok;
    s->text = text + "\n";
    s->pos = 0;
    s->typed = 1;
    try {
        work();
    } catch (const BasUnwind&) {
    }
    s->typed = 0;
    s->text = std::move(s->heldText);
    s->pos = savedPos;
    s->tok = savedTok;
}

// A command that is no command word: its statements run before the program goes on.
void runTyped(BasInterp* s, const std::string& command)
{
    withTypedText(s, command, [s] {
        for (;;) {
            Bas_NextToken(s);
            if (Bas_IsEnd(s))
                break;
            if (s->tok.cls == kTokName) {
                Bas_PutBack(s);
                Bas_Assign(s);
            } else if (s->tok.cls == kTokKeyword) {
                Bas_ExecStatement(s);
            }
        }
    });
}

void restart(BasInterp* s)
{
    s->pos = 0;
    s->atEnd = 0;
    s->debugMode = 1;
    s->lastStop = -1;
    s->forCount = 0;
    s->gosubCount = 0;
    s->blocks.clear();
    s->loops.clear();
}

// The watches' values, "expression = value"; "?" for one that cannot be evaluated.
void refreshWatches(BasInterp* s)
{
    s->watchValues.clear();
    for (const std::string& watch : s->watches) {
        BasValue v {};
        Bas_SetString(&v, "?");
        withTypedText(s, watch, [s, &v] {
            BasValue value {};
            Bas_EvalExpr(s, &value);
            Bas_ConvertValue(kBasString, &value);
            v = value;
        });
        s->watchValues.push_back(watch + " = " + v.s);
    }
}

enum class After { Stay, Go, End };

After execute(BasInterp* s, const std::string& command)
{
    std::string rest;
    switch (wordOf(command, &rest)) {
    case kRun:
    case kStep:
        if (s->atEnd) {
            warnAtEnd(s);
            return After::Stay;
        }
        s->debugMode = wordOf(command, &rest) == kRun ? 2 : 1;
        return After::Go;
    case kQuit:
        Dbg_CloseWindows(s);
        return After::End;
    case kTrace: {
        size_t at = rest.find_first_not_of(" \t");
        if (at != std::string::npos)
            s->trace = Str_CompareNNoCase(rest.c_str() + at, "on", 2) == 0 ? 1 : 0;
        s->debugMode = 1;
        return After::Stay;
    }
    case kRestart:
        restart(s);
        return After::Go;
    case kList:
        s->atEnd = 0;
        listRange(s, rest);
        return After::Stay;
    case kWatches:
        s->watchDisplay = 1;
        s->debugMode = 1;
        return After::Stay;
    case kHelp:
        App_HelpForId(s->w, kDebugHelpCommand);
        return After::Stay;
    case kClear:
        s->debugListing.clear();
        return After::Stay;
    default:
        runTyped(s, command);
        return After::Go;
    }
}

// Whether the statement at the position is a stopping point; the position of its line.
bool stoppingPoint(BasInterp* s, int32_t* line)
{
    BasToken saved = s->tok;
    int prevClass = s->prevClass;
    int prevCode = s->prevCode;
    int32_t tokStart = s->tokStart;
    int32_t pos = s->pos;
    Bas_NextToken(s);
    int cls = s->tok.cls;
    int code = s->tok.code;
    int32_t at = s->tokStart;
    s->tok = saved;
    s->prevClass = prevClass;
    s->prevCode = prevCode;
    s->tokStart = tokStart;
    s->pos = pos;
    if (cls == kTokComment || (cls == kTokDelimiter && (code == kCodeEol || code == kCodeEnd)))
        return false;
    if (cls == kTokKeyword && (code == kKwBeginInclude || code == kKwEndInclude))
        return false;
    if (cls == kTokKeyword && code == kKwInclude && s->lastError < 0)
        return false;
    *line = Bas_LineOfPosition(s, at).start;
    return *line != s->lastStop || s->lastError >= 0 || s->atEnd;
}

// The listing number of the line starting at `start` (asked past the slot: a line's start itself
// reads as the end of the line before).
int32_t listingOf(BasInterp* s, int32_t start) { return Bas_LineOfPosition(s, start + 1).listing; }

void listCurrent(BasInterp* s, int32_t line) { s->debugListing.push_back(listed(s, listingOf(s, line), line)); }

} // namespace

const std::vector<int32_t>& Dbg_LineStarts(BasInterp* s)
{
    if (!s->lineStarts.empty() || s->text.empty())
        return s->lineStarts;
    size_t at = 0;
    while (at < s->text.size()) {
        if (!isMarkerLine(s->text, at))
            s->lineStarts.push_back(static_cast<int32_t>(at));
        size_t next = s->text.find('\n', at);
        if (next == std::string::npos)
            break;
        at = next + 1;
    }
    return s->lineStarts;
}

std::string Dbg_ListedLine(BasInterp* s, int32_t line)
{
    int32_t at = Dbg_PositionOfLine(s, line);
    return at < 0 ? std::string() : listed(s, line, at);
}

bool Dbg_HasBreakpoint(BasInterp* s, int32_t line)
{
    int32_t at = Dbg_PositionOfLine(s, line);
    const std::string& text = s->typed ? s->heldText : s->text;
    return at >= 0 && static_cast<size_t>(at) < text.size() && text[static_cast<size_t>(at)] == kBreakMark;
}

int32_t Dbg_PositionOfLine(BasInterp* s, int32_t line)
{
    const std::vector<int32_t>& starts = Dbg_LineStarts(s);
    return line >= 1 && line <= static_cast<int32_t>(starts.size()) ? starts[static_cast<size_t>(line - 1)] : -1;
}

namespace {

// Stops at the line: lists it with the watches and carries out commands until one lets the
// program go on (false) or ends it (true).
bool stopAt(BasInterp* s, int32_t line)
{
    s->lastStop = line;
    for (;;) {
        refreshWatches(s);
        Dbg_ShowWatches(s);
        listCurrent(s, line);
        ScriptDebugStop stop {&s->debugListing, &s->watchValues, listingOf(s, line), s->atEnd, s};
        char command[kBasCommandSize] = {};
        s->submitted.clear();
        Script_Services().debugCommand(s->w, &stop, command, sizeof command);
        std::string given = s->submitted.empty() ? std::string(command) : std::move(s->submitted);
        s->submitted.clear();
        After after = execute(s, given);
        if (after == After::End)
            return true;
        if (after == After::Go) {
            s->lastError = -1;
            return false;
        }
    }
}

} // namespace

bool Dbg_Hook(BasInterp* s)
{
    if (s->debugMode == 0 || s->typed)
        return false;
    Dbg_LineStarts(s);
    int32_t line = 0;
    if (!stoppingPoint(s, &line))
        return false;
    if (s->debugMode == 2) {
        if (s->trace) {
            refreshWatches(s);
            Dbg_ShowWatches(s);
            listCurrent(s, line);
        }
        return false;
    }
    return stopAt(s, line);
}

bool Dbg_AtEnd(BasInterp* s)
{
    if (s->debugMode == 0 || s->typed)
        return true;
    s->atEnd = 1;
    s->debugMode = 1;
    int32_t line = Bas_LineOfPosition(s, s->pos).start;
    return stopAt(s, line);
}

int32_t Dbg_LineOfProgramPosition(BasInterp* s, int32_t pos)
{
    const std::vector<int32_t>& starts = Dbg_LineStarts(s);
    auto after = std::upper_bound(starts.begin(), starts.end(), pos);
    return static_cast<int32_t>(after - starts.begin());
}

void Dbg_WriteSlot(BasInterp* s, int32_t line, bool on)
{
    int32_t at = Dbg_PositionOfLine(s, line);
    std::string& text = s->typed ? s->heldText : s->text;
    if (at >= 0 && static_cast<size_t>(at) < text.size() && (text[static_cast<size_t>(at)] == ' ' ||
                                                             text[static_cast<size_t>(at)] == kBreakMark))
        text[static_cast<size_t>(at)] = on ? kBreakMark : ' ';
}
