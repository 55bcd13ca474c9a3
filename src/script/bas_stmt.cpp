// Statement dispatch, assignment and the declaration and debugger statements.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dispatch/app_ui.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_services.h"
#include "script/bas_run.h"
#include "script/internal/bas_state.h"

namespace {

// Consumes the delimiter when it matches, so the caller's next read starts behind it. The error
// number is the caller's, as the same character can be missing for different reasons.
void expect(BasInterp* s, char c, int error)
{
    Bas_NextToken(s);
    if (!Bas_IsDelim(s, c))
        Bas_RaiseError(s, error);
}

// MID$ ( variable , start [, length] ) = text: overwrites part of a string variable.
void assignMid(BasInterp* s)
{
    expect(s, '(', 24);
    BasVarRef ref {};
    Bas_ParseVarRef(s, &ref);
    if (ref.type != kBasString)
        Bas_RaiseError(s, 15);
    expect(s, ',', 25);
    int32_t start = Bas_EvalLong(s);
    int32_t length = 0;
    Bas_NextToken(s);
    if (Bas_IsDelim(s, ',')) {
        length = Bas_EvalLong(s);
        Bas_NextToken(s);
    }
    if (!Bas_IsDelim(s, ')'))
        Bas_RaiseError(s, 1);
    expect(s, '=', 3);
    BasValue value {};
    Bas_EvalExpr(s, &value);
    Bas_ConvertValue(kBasString, &value);
    BasValue target {};
    Bas_ReadVar(s, &ref, &target);
    int32_t total = static_cast<int32_t>(std::strlen(target.s));
    // start counts from 1. An empty variable fails for any start, since there is no character to
    // overwrite.
    if (start < 1 || start > total || length < 0)
        Bas_RaiseError(s, 0);
    // A length left out, or given as 0, means up to the end: with "abcdef" and start 3 it becomes
    // 4. An explicit length may reach the last character but not pass it, so start 3 with length 5
    // fails (8 > 7).
    if (length == 0)
        length = total - start + 1;
    if (start + length > total + 1)
        Bas_RaiseError(s, 0);
    // Like a bounded copy: a shorter value ends the text where it ends.
    int32_t valueLength = static_cast<int32_t>(std::strlen(value.s));
    char* at = target.s + start - 1;
    // With "abcdef", start 2 and length 3, the value "XY" gives "aXY", while "WXYZ" gives
    // "aWXYef". Neither branch writes beyond the old text, so the variable never grows here.
    if (valueLength < length) {
        std::memcpy(at, value.s, static_cast<size_t>(valueLength));
        at[valueLength] = '\0';
    } else {
        std::memcpy(at, value.s, static_cast<size_t>(length));
    }
    Bas_WriteVar(s, &ref, &target);
}

void execDim(BasInterp* s)
{
    for (;;) {
        Bas_NextToken(s);
        if (s->tok.cls != kTokName)
            Bas_RaiseError(s, 4);
        // Kept apart because reading the bounds replaces the current token.
        char name[kBasTokenSize];
        Str_CopyN(name, s->tok.text, sizeof name);
        expect(s, '(', 24);
        int32_t lower[kBasMaxDims];
        int32_t upper[kBasMaxDims];
        int dims = 0;
        for (;;) {
            if (dims == kBasMaxDims)
                Bas_RaiseError(s, 37);
            int32_t first = Bas_EvalLong(s);
            Bas_NextToken(s);
            // One number is the upper bound with 0 below it: (5) means 0 to 5, (3 TO 7) means 3 to
            // 7.
            lower[dims] = 0;
            upper[dims] = first;
            if (Bas_IsKeyword(s, kKwTo)) {
                lower[dims] = first;
                upper[dims] = Bas_EvalLong(s);
                Bas_NextToken(s);
            }
            // A lone 0 and a lone negative number both fail here, but 3 TO 3 is a valid dimension
            // of one element.
            if ((lower[dims] == 0 && upper[dims] == 0) || upper[dims] < lower[dims])
                Bas_RaiseError(s, 36);
            ++dims;
            if (Bas_IsDelim(s, ')'))
                break;
            if (!Bas_IsDelim(s, ','))
                Bas_RaiseError(s, 1);
        }
        Bas_DimArray(s, name, dims, lower, upper);
        Bas_NextToken(s);
        if (Bas_IsLineEnd(s)) {
            // The line end is left for whoever reads the next token; execDef and readWatchItems do
            // the same.
            Bas_PutBack(s);
            return;
        }
        if (!Bas_IsDelim(s, ','))
            Bas_RaiseError(s, 22);
    }
}

// Gives 0 for a up to 25 for z, the index into letterDefault. Keyword tokens are let in as well as
// names, and the length test then rejects longer words.
int8_t letterIndex(BasInterp* s)
{
    if (s->tok.cls != kTokName && s->tok.cls != kTokKeyword)
        Bas_RaiseError(s, 4);
    char c = s->tok.text[0];
    if (c < 'a' || c > 'z')
        Bas_RaiseError(s, 4);
    if (s->tok.text[1] != '\0')
        Bas_RaiseError(s, 0);
    return static_cast<int8_t>(c - 'a');
}

void execDef(BasInterp* s, int type)
{
    for (;;) {
        Bas_NextToken(s);
        int8_t first = letterIndex(s);
        int8_t last = first;
        Bas_NextToken(s);
        if (Bas_IsDelim(s, '-')) {
            Bas_NextToken(s);
            last = letterIndex(s);
            if (last < first)
                Bas_RaiseError(s, 46);
            Bas_NextToken(s);
        }
        // Both ends are included: b-d sets entries 1 to 3. Each range takes effect as soon as it
        // is read, so an error later in the list leaves the earlier ranges set.
        for (int8_t i = first; i <= last; ++i)
            s->letterDefault[i] = static_cast<int8_t>(type);
        if (Bas_IsLineEnd(s) || Bas_IsDelim(s, ':')) {
            Bas_PutBack(s);
            return;
        }
        if (!Bas_IsDelim(s, ','))
            Bas_RaiseError(s, 0);
    }
}

// Both references are resolved and both values read before the first write; otherwise the second
// variable would get its own value back. Equal types are required, so no value needs converting.
void execSwap(BasInterp* s)
{
    BasVarRef a {};
    BasVarRef b {};
    Bas_ParseVarRef(s, &a);
    expect(s, ',', 25);
    Bas_ParseVarRef(s, &b);
    if (a.type != b.type)
        Bas_RaiseError(s, 15);
    BasValue va {};
    BasValue vb {};
    Bas_ReadVar(s, &a, &va);
    Bas_ReadVar(s, &b, &vb);
    Bas_WriteVar(s, &a, &vb);
    Bas_WriteVar(s, &b, &va);
}

// The items of WATCH and UNWATCH: each a word and its parenthesised text, taken as written.
void readWatchItems(BasInterp* s, bool add)
{
    int count = 0;
    for (;;) {
        Bas_NextToken(s);
        if (Bas_IsLineEnd(s) || Bas_IsDelim(s, ':')) {
            Bas_PutBack(s);
            break;
        }
        // The item is cut from the program text rather than rebuilt from tokens, so its start must
        // be noted before the next token is read.
        int32_t start = s->tokStart;
        Bas_NextToken(s);
        if (Bas_IsDelim(s, '(')) {
            int depth = 1;
            while (depth > 0) {
                Bas_NextToken(s);
                // An unclosed parenthesis ends the item at the line end instead of running into
                // the next line.
                if (Bas_IsLineEnd(s)) {
                    Bas_PutBack(s);
                    break;
                }
                // Nested parentheses stay in one item: in x(a(1), 2) the depth goes 1, 2, 1, 0.
                depth += Bas_IsDelim(s, '(') ? 1 : Bas_IsDelim(s, ')') ? -1 : 0;
            }
        } else {
            Bas_PutBack(s);
        }
        std::string item = s->text.substr(static_cast<size_t>(start), static_cast<size_t>(s->pos - start));
        // Trailing blanks go, as they would make UNWATCH miss an item that WATCH stored without
        // them.
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t'))
            item.pop_back();
        ++count;
        if (add) {
            s->watches.push_back(item);
            continue;
        }
        // WATCH stores duplicates, and each UNWATCH item removes only the first match, ignoring
        // case. An item that is not being watched is passed over without an error.
        auto same = [&](const std::string& w) { return Str_CompareNoCase(w.c_str(), item.c_str()) == 0; };
        auto it = std::find_if(s->watches.begin(), s->watches.end(), same);
        if (it != s->watches.end())
            s->watches.erase(it);
    }
    if (count == 0)
        Bas_RaiseError(s, 0);
    if (!add)
        Dbg_CloseWatchesIfEmpty(s);
}

bool isName(const BasInterp* s, const char* word)
{
    return (s->tok.cls == kTokName || s->tok.cls == kTokKeyword) && Str_CompareNoCase(s->tok.text, word) == 0;
}

// BREAK [CLEAR] AT LABEL name and BREAK [CLEAR] AT [LINE] n: the breakpoint mark of that line.
void setBreakpoint(BasInterp* s)
{
    // execBreak has already read the first word after BREAK, so the current token is tested before
    // anything new is read.
    bool clear = isName(s, "clear");
    if (clear)
        Bas_NextToken(s);
    if (!isName(s, "at"))
        Bas_RaiseError(s, 0);
    Bas_NextToken(s);
    int32_t line = 0;
    if (isName(s, "label")) {
        Bas_NextToken(s);
        int32_t at = Bas_FindLabel(s, s->tok.text);
        line = at < 0 ? 0 : Dbg_LineOfProgramPosition(s, at);
    } else {
        // LINE is optional; any other token already belongs to the expression and goes back.
        if (!Bas_IsKeyword(s, kKwLine))
            Bas_PutBack(s);
        BasValue n {};
        Bas_EvalExpr(s, &n);
        // No conversion is made: a real or string result is an error, even if it is a whole
        // number.
        if (n.type != kBasLong)
            Bas_RaiseError(s, 0);
        line = n.l;
    }
    if (line >= 1)
        Dbg_WriteSlot(s, line, !clear);
}

// BREAK alone, and a line's breakpoint mark, stop the debugger before the next statement; without
// the debugger the rest of a BREAK line is ignored (a mark is no statement: its line still runs).
void execBreak(BasInterp* s)
{
    // The mark is recognised by its exact spelling in capitals, so a BREAK written by the user
    // takes the other path.
    bool mark = std::strcmp(s->tok.text, "INTERNAL_BREAK") == 0;
    if (s->debugMode == 0) {
        if (!mark)
            Bas_SkipLine(s);
        return;
    }
    if (mark) {
        s->debugMode = 1;
        return;
    }
    Bas_NextToken(s);
    if (Bas_IsLineEnd(s)) {
        Bas_PutBack(s);
        // Only the mode is changed here; nothing waits inside this function.
        s->debugMode = 1;
        return;
    }
    setBreakpoint(s);
}

// HTMLHELP file, topic: the page opens with the desktop's handler (nothing happens headless). A
// file name not found as written is sought in the script's folder; a topic "#name" is an anchor of
// the file, any other topic a page beside it.
void execHelp(BasInterp* s)
{
    BasValue file {};
    BasValue topic {};
    Bas_EvalString(s, &file);
    expect(s, ',', 25);
    Bas_EvalString(s, &topic);
    std::string path = file.s;
    // The folder and the name are joined with nothing between them, so s->folder has to end in a
    // slash. Absolute names are never sought there.
    if (!path.empty() && path[0] != '/' && !Path_Exists(path.c_str()) && !s->folder.empty() &&
        Path_Exists((s->folder + path).c_str()))
        path = s->folder + path;
    // A page topic replaces the file's last part: "docs/index.html" with "print.html" becomes
    // "docs/print.html". Without a slash in the file name the topic alone is the path.
    if (topic.s[0] && topic.s[0] != '#') {
        size_t slash = path.rfind('/');
        path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + topic.s;
    }
    // Reached with an empty file name when the topic is empty too or is only an anchor, so there
    // is nothing to open.
    if (path.empty())
        return;
    if (topic.s[0] == '#') {
        char absolute[kPathMax];
        Str_CopyN(absolute, path.c_str(), sizeof absolute);
        Path_MakeAbsolute(absolute, sizeof absolute);
        path = "file://" + path + topic.s;
    }
    Ui_Services().openWithDesktop(path.c_str());
}

// PRINT, INPUT and LINE INPUT: the file forms start with '#'.
void execPrint(BasInterp* s)
{
    Bas_NextToken(s);
    bool file = Bas_IsDelim(s, '#');
    // The token was read only to choose the form; it goes back because the file number is read
    // from the '#' on.
    Bas_PutBack(s);
    if (!file) {
        Bas_ExecBox(s, kKwPrint);
        return;
    }
    int n = Bas_EvalFileNumber(s, true);
    expect(s, ',', 25);
    // File number 0 stands for the message box, so PRINT #0, text acts like a plain PRINT.
    if (n == 0)
        Bas_ExecBox(s, kKwPrint);
    else
        Bas_ExecPrintFile(s, n);
}

void execInput(BasInterp* s, bool line)
{
    if (line) {
        Bas_NextToken(s);
        if (!Bas_IsKeyword(s, kKwInput))
            Bas_RaiseError(s, 23);
    }
    Bas_NextToken(s);
    bool file = Bas_IsDelim(s, '#');
    Bas_PutBack(s);
    if (file)
        Bas_ExecInputFile(s, line);
    else
        Bas_ExecBox(s, line ? kKwLine : kKwInput);
}

// BEGIN of an include drops the one token after it, unless the line ends there, and its end marker
// does nothing. An INCLUDE that is still there at run time raises 45.
void execMarker(BasInterp* s, int code)
{
    if (code == kKwBeginInclude) {
        Bas_NextToken(s);
        if (Bas_IsLineEnd(s))
            Bas_PutBack(s);
        return;
    }
    if (code == kKwInclude)
        Bas_RaiseError(s, 45);
}

} // namespace

void Bas_Assign(BasInterp* s)
{
    Bas_NextToken(s);
    if (s->tok.cls != kTokName || !(s->tok.text[0] >= 'a' && s->tok.text[0] <= 'z'))
        Bas_RaiseError(s, 4);
    char name[kBasTokenSize];
    Str_CopyN(name, s->tok.text, sizeof name);
    size_t length = std::strlen(name);
    bool mid = std::strcmp(name, "mid$") == 0;
    // Names of built-in functions cannot be assigned to, apart from mid$, which has its own
    // statement form. Names ending in '!' are refused as well. This comes before the label test,
    // so such a name cannot be a label either.
    if (name[length - 1] == '!' || (Bas_FindBuiltin(name) >= 0 && !mid))
        Bas_RaiseError(s, 16);
    Bas_NextToken(s);
    // A name followed by ':' is a label, which does nothing when the run passes over it.
    if (Bas_IsDelim(s, ':'))
        return;
    Bas_PutBack(s);
    if (mid) {
        assignMid(s);
        return;
    }
    // A word ending in "@" that names no statement is read as an assignment; saying "\"=\"
    // expected" there would send the user looking for a missing sign.
    if (name[length - 1] == '@') {
        Bas_NextToken(s);
        const bool assigns = Bas_IsDelim(s, '=');
        Bas_PutBack(s);
        if (!assigns)
            Bas_RaiseErrorSaying(s, 3, Msg_GetText(kMsgScriptErrors, 100));
    }
    BasVarRef ref {};
    Bas_MakeRef(s, name, &ref);
    // The target's subscripts are read before the right-hand side, in the order of the text.
    Bas_ParseSubscripts(s, &ref);
    expect(s, '=', 3);
    BasValue value {};
    Bas_EvalExpr(s, &value);
    Bas_WriteVar(s, &ref, &value);
}

// Expects the statement's first word as the current token; the handlers read on from there. The
// code is copied first because they replace that token, and several keywords share a handler that
// needs to know which one it was.
void Bas_ExecStatement(BasInterp* s)
{
    int code = s->tok.code;
    switch (code) {
    case kKwCloseMsg:
    case kKwPrintMsg:
    case kKwOkCancel:
    case kKwSuspend:
    case kKwMessageBox:
        Bas_ExecBox(s, code);
        break;
    case kKwPrint:
        execPrint(s);
        break;
    case kKwInput:
    case kKwLine:
        execInput(s, code == kKwLine);
        break;
    case kKwDelay:
        Bas_ExecDelay(s);
        break;
    case kKwMacroLink:
    case kKwMacroPlay:
        Bas_ExecPlay(s, code == kKwMacroLink);
        break;
    case kKwOpenForm:
    case kKwAddForm:
    case kKwDisplayForm:
    case kKwDeleteForm:
        Bas_ExecForm(s, code);
        break;
    case kKwGetOpenFileName:
    case kKwGetSaveFileName:
        Bas_ExecFileDialog(s, code == kKwGetSaveFileName);
        break;
    case kKwLprint:
        Bas_ExecLprint(s);
        break;
    case kKwLclose:
        Bas_EndPrintJob(s);
        break;
    case kKwWatch:
    case kKwUnwatch:
        readWatchItems(s, code == kKwWatch);
        break;
    case kKwBeginInclude:
    case kKwEndInclude:
    case kKwInclude:
        execMarker(s, code);
        break;
    case kKwHtmlHelp:
        execHelp(s);
        break;
    case kKwWinExec:
    case kKwWinCall:
    case kKwPricora:
    case kKwRulora:
        Bas_ExecProgram(s, code);
        break;
    case kKwBreak:
        execBreak(s);
        break;
    case kKwCase:
        Bas_ExecCase(s);
        break;
    case kKwChdir:
    case kKwClose:
    case kKwKill:
    case kKwMkdir:
    case kKwName:
    case kKwOpen:
    case kKwReset:
    case kKwRmdir:
        Bas_ExecFileStatement(s, code);
        break;
    case kKwWrite:
        Bas_ExecWrite(s);
        break;
    case kKwDefint:
        execDef(s, kBasLong);
        break;
    case kKwDefreal:
        execDef(s, kBasDouble);
        break;
    case kKwDefstring:
        execDef(s, kBasString);
        break;
    case kKwDim:
        execDim(s);
        break;
    case kKwDo:
        Bas_ExecDo(s);
        break;
    case kKwLoop:
        Bas_ExecLoop(s);
        break;
    case kKwElse:
    case kKwElseIf:
        Bas_ExecElse(s, code == kKwElseIf);
        break;
    case kKwEnd:
        Bas_ExecEnd(s);
        break;
    case kKwError:
        // No break is needed, since Bas_RaiseError does not return; the checks throughout this
        // code rely on that too.
        Bas_RaiseError(s, 65);
    case kKwExit:
        Bas_ExecExit(s);
        break;
    case kKwFor:
        Bas_ExecFor(s);
        break;
    case kKwNext:
        Bas_ExecNext(s);
        break;
    case kKwGosub:
    case kKwGoto:
        Bas_ExecGoto(s, code == kKwGosub);
        break;
    case kKwIf:
        Bas_ExecIf(s);
        break;
    case kKwReturn:
        Bas_ExecReturn(s);
        break;
    case kKwSelect:
        Bas_ExecSelect(s);
        break;
    case kKwSwap:
        execSwap(s);
        break;
    // A word that matches no statement here is taken as the start of a program command.
    default:
        Bas_BuildCommandLine(s);
        break;
    }
}
