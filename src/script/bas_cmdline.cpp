// Program command lines: a statement that starts with a command token ("setlayer@ 3") or with a
// keyword that has no statement of its own becomes a command line, which runs through the
// command road (dispatch/cmd_command.h) with the token table of dispatch/mac_tokens.h.
//
// The line is the token's name, a blank and the arguments: each expression's value ("%ld ",
// "%lf ", or a text between two bytes 254 so that its blanks and commas survive), and ", " for
// each comma; it holds at most 779 characters (a longer line is cut). Its pieces are then taken as
// strtok takes them: numbers end at a comma, blank, byte 254, tab or line end; texts end at byte
// 254, tab or line end.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_tokens.h"
#include "model/units.h"
#include "platform/ui/ui_msgbox.h"
#include "script/bas_run.h"
#include "script/internal/bas_state.h"
#include "script/script_services.h"

namespace {

constexpr int kMsgObsoleteMacros = 799;

constexpr size_t kCommandLineMax = 779;
constexpr char kTextMark = static_cast<char>(254);
constexpr char kTokenSeparators[] = {',', ' ', kTextMark, '\t', '\n', '\r', '\0'};
constexpr char kTextSeparators[] = {kTextMark, '\t', '\n', '\r', '\0'};

constexpr int kTokenAxy = 1328;
constexpr int kTokenBack = 1329;
constexpr int kTokenUndo = 1330;
constexpr int kTokenRedo = 1331;
constexpr int kTokenEnd = 1332;
constexpr int32_t kEventPoint = 1;
constexpr int32_t kCommandMacroPlay = 802;
constexpr int32_t kOpAddText = 10050;
constexpr int32_t kOpChangeText = 10078;
constexpr int32_t kOpChangeTextContents = 10389;
constexpr int32_t kOpAddNoteLine = 10434;

// The pieces of a command line, taken one after another like strtok: leading separators are
// skipped, a piece runs to the next separator, and that one separator is used up.
class Pieces {
public:
    explicit Pieces(std::string text) : text_(std::move(text)) {}
    bool next(const char* separators, std::string* piece)
    {
        while (at_ < text_.size() && std::strchr(separators, text_[at_]))
            ++at_;
        if (at_ >= text_.size())
            return false;
        size_t end = at_;
        while (end < text_.size() && !std::strchr(separators, text_[end]))
            ++end;
        *piece = text_.substr(at_, end - at_);
        at_ = end < text_.size() ? end + 1 : end;
        return true;
    }
    size_t mark() const { return at_; }
    void rewind(size_t at) { at_ = at; }

private:
    std::string text_;
    size_t at_ = 0;
};

int32_t clampAdd(int32_t a, int32_t b)
{
    int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// Captures the relative-placement offset at the first point of a run played at an origin.
void captureOffset(BasInterp* s, int32_t x, int32_t y)
{
    BasRun& g = *s->run;
    if (s->relative != 1 || !g.pendingCapture)
        return;
    g.pendingCapture = 0;
    g.offsetX = clampAdd(g.offsetX, clampAdd(s->originX, -x));
    g.offsetY = clampAdd(g.offsetY, clampAdd(s->originY, -y));
}

int32_t lengthOf(BasInterp* s, const std::string& piece) { return Units_FromUser(Bas_TextToDouble(piece.c_str()), Units_CurrentUnit(s->w)); }

void runPoint(BasInterp* s, Pieces* pieces)
{
    std::string px;
    std::string py;
    if (!pieces->next(kTokenSeparators, &px) || !pieces->next(kTokenSeparators, &py))
        Bas_RaiseError(s, 0);
    int32_t x = lengthOf(s, px);
    int32_t y = lengthOf(s, py);
    captureOffset(s, x, y);
    BasRun& g = *s->run;
    x = clampAdd(x, g.offsetX);
    y = clampAdd(y, g.offsetY);
    Workspace* w = s->w;
    if (w && w->view) {
        w->view->cursorX = x;
        w->view->cursorY = y;
    }
    if (w && w->command && w->command->commandId == kCommandMacroPlay)
        return;
    Cmd_SendEvent(w, x, y, kEventPoint);
}

std::string betweenMarks(const std::string& line)
{
    size_t open = line.find(kTextMark);
    size_t close = open == std::string::npos ? open : line.find(kTextMark, open + 1);
    return close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
}

std::string operationText(int32_t op, bool readNumbers, Pieces* pieces, const std::string& line)
{
    std::string text;
    if (op == kOpAddText || op == kOpChangeText || op == kOpChangeTextContents) {
        text = betweenMarks(line);
        std::replace(text.begin(), text.end(), '\n', '\r'); // the lines of a multi-line text
    } else if (op == kOpAddNoteLine) {
        text = betweenMarks(line);
    } else {
        std::string comma;
        if (readNumbers)
            pieces->next(kTextSeparators, &comma);
        pieces->next(kTextSeparators, &text);
    }
    return text;
}

bool isNumberPiece(const std::string& piece, char kind)
{
    int used = 0;
    if (kind == '1')
        Bas_TextToLong(piece.c_str(), &used);
    else
        Bas_TextToDouble(piece.c_str(), &used);
    return used != 0;
}

// Starts the command or runs the operation; false when the operation answered failure. (The
// retired statements are obsolete tokens too: they are not run, see checkObsolete.)
bool runCommandToken(BasInterp* s, int token, const char* ownFormat, Pieces* pieces, const std::string& line)
{
    int32_t id = 0;
    int kind = Mac_TokenTarget(token, &id);
    if (Cmd_MacIsTextHeightToken(token) && s->w)
        Bas_SetLastTextHeightToken(s->w, token);
    if (kind == 0) {
        Cmd_Start(s->w, id);
        return true;
    }
    if (kind != 1)
        return true;
    // The numbers are read by the token's first row; those the statement's own row leaves out
    // (an alias with fewer numbers) may be left out and count 0.
    const char* format = Mac_TokenArgFormat(token);
    if (!format || std::strlen(format) < 6)
        format = "000000";
    if (!ownFormat || std::strlen(ownFormat) < 6)
        ownFormat = format;
    int32_t args[5] = {};
    bool readNumbers = false;
    for (int i = 0; i < 5; ++i) {
        if (format[i] == '0')
            continue;
        std::string piece;
        const size_t before = pieces->mark();
        const bool optional = ownFormat[i] == '0';
        if (optional && !(pieces->next(kTokenSeparators, &piece) && isNumberPiece(piece, format[i]))) {
            pieces->rewind(before);
            continue;
        }
        if (!optional && !pieces->next(kTokenSeparators, &piece))
            Bas_RaiseError(s, 0);
        // A statement whose number is left out ("read_gapfile@ "f.gap"") would run with 0 and
        // its text taken for the number: it is reported as the malformed line it is.
        if (!isNumberPiece(piece, format[i]))
            Bas_RaiseError(s, 0);
        args[i] = format[i] == '1' ? Bas_TextToLong(piece.c_str()) : lengthOf(s, piece);
        readNumbers = true;
    }
    bool hasText = format[5] == '1';
    std::string text = hasText ? operationText(id, readNumbers, pieces, line) : std::string();
    if (id == kOpAddText) {
        captureOffset(s, args[0], args[1]);
        const BasRun& g = *s->run;
        for (int i = 0; i < 4; ++i)
            args[i] = clampAdd(args[i], i % 2 == 0 ? g.offsetX : g.offsetY);
    }
    uint8_t answer = Cmd_RunOp(s->w, id, args[0], args[1], args[2], args[3], args[4], hasText ? text.c_str() : nullptr);
    return answer != 0 || !Cmd_OpAnswerIsOutcome(id);
}

void writeYesNo(const char* key, bool yes) { Pref_WriteString("Show Messages", key, yes ? "Yes" : "No"); }

// An obsolete command is never run; the answer (or the remembered one) decides whether the macro
// goes on. Returns whether the line may run.
bool checkObsolete(BasInterp* s, int token)
{
    if (token == 0)
        return false;
    if (!Mac_TokenIsObsolete(token))
        return true;
    char warn[16];
    Bas_ReadSetting("Show Messages", "Obsolete_Macro_Warning", "Yes", warn, sizeof warn);
    if (Str_CompareNoCase(warn, "No") != 0) {
        const char* name = Mac_TokenName(token);
        std::vector<char> text(std::strlen(name ? name : "") + kMsgBufferSize);
        Str_FormatChecked(text.data(), text.size(), Msg_GetText(kMsgObsoleteMacros, 2), name);
        const char* caption = Msg_GetText(kMsgObsoleteMacros, 1);
        uint32_t type = kMbYesNo | kMbIconQuestion;
        int showAgain = 1;
        int answer = Script_Services().noteBox(s->w, text.data(), caption, type, &showAgain);
        if (answer != kIdYes)
            s->run->stop = 1;
        writeYesNo("Obsolete_Macro_Warning", showAgain != 0);
        writeYesNo("Obsolete_Macro_Warning_Continue", answer == kIdYes);
        return false;
    }
    char goOn[16];
    Bas_ReadSetting("Show Messages", "Obsolete_Macro_Warning_Continue", "Yes", goOn, sizeof goOn);
    if (Str_CompareNoCase(goOn, "No") == 0)
        s->run->stop = 1;
    return false;
}

// Runs the line; `at` is where its command token stands in the text. A statement that failed is
// told to the shell with its file and line.
void execCommandLine(BasInterp* s, const std::string& line, int32_t at)
{
    BasRun& g = *s->run;
    if (g.firstCommand)
        g.pendingCapture = 1;
    Pieces pieces(line);
    std::string name;
    pieces.next(kTokenSeparators, &name);
    int token = Mac_TokenByName(name.c_str());
    BasStepWatch watch = Bas_WatchStep();
    if (!checkObsolete(s, token)) {
        if (token != 0) // an obsolete statement is not run: what it would have made is not there
            Bas_ReportFailedStatement(s, at, watch, kBasMsgObsolete);
        return;
    }
    bool answered = true;
    switch (token) {
    case kTokenAxy:
        runPoint(s, &pieces);
        break;
    case kTokenBack:
    case kTokenUndo:
    case kTokenRedo:
    case kTokenEnd: {
        const int32_t events[] = {4, 7, 8, 3};
        Cmd_SendEvent(s->w, 0, 0, events[token - kTokenBack]);
        break;
    }
    default:
        answered = runCommandToken(s, token, Mac_ArgFormatByName(name.c_str()), &pieces, line);
        break;
    }
    if (!answered || Bas_StepReportedFailure(watch))
        Bas_ReportFailedStatement(s, at, watch, kBasMsgNotSucceeded);
}

void appendValue(std::string* line, const BasValue* v)
{
    char number[kBasValueSize];
    if (v->type == kBasLong) {
        std::snprintf(number, sizeof number, "%ld ", static_cast<long>(v->l));
        *line += number;
    } else if (v->type == kBasDouble) {
        std::snprintf(number, sizeof number, "%lf ", v->d);
        *line += number;
    } else {
        *line += kTextMark;
        *line += v->s;
        *line += kTextMark;
    }
}

} // namespace

void Bas_BuildCommandLine(BasInterp* s)
{
    const int32_t at = s->tokStart;
    std::string line = s->tok.text;
    line += ' ';
    for (;;) {
        Bas_NextToken(s);
        if (Bas_IsLineEnd(s) || Bas_IsDelim(s, ':')) {
            Bas_PutBack(s);
            break;
        }
        if (s->tok.cls == kTokComment)
            break;
        if (Bas_IsDelim(s, ',')) {
            line += ", ";
            continue;
        }
        Bas_PutBack(s);
        BasValue v {};
        Bas_EvalExpr(s, &v);
        appendValue(&line, &v);
    }
    if (line.size() > kCommandLineMax)
        line.resize(kCommandLineMax);
    execCommandLine(s, line, at);
    s->run->firstCommand = 0;
}
