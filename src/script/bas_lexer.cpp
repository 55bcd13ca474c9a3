// The script lexer: reads the next token of the expanded text at the current position.
//
// Separators end words and numbers: the zero byte, CR, LF, blank, tab, ';', ',', '"', ':', the
// apostrophe and "+-*^/=()><". So '#', '$', '%', '!', '@' and '.' belong to words: "count%",
// "cr!" and "setlayer@" are single words.
#include <cstring>

#include "dispatch/mac_tokens.h"
#include "script/internal/bas_state.h"

namespace {

// Turns the script text into tokens one at a time, choosing a reader by the first character after
// blanks and leaving class, code and text in s->tok. The parsing code shares that one token and
// s->pos, so Bas_PutBack can undo only the latest read. Operators, line ends and the end of the
// text are all kTokDelimiter and differ by code or text. The token before is kept too, because it
// decides whether a ';' opens a comment. The tests and line skips at the end judge the current
// token, so a Bas_NextToken has to come before them.
struct KeywordRow {
    const char* text;
    int code;
};

// Matched exactly against words folded to lower case.
constexpr KeywordRow kKeywords[] = {
    {"close_msg", 1},     {"delay", 2},          {"macro", 5},          {"macro_link", 6},
    {"macro_play", 7},    {"ok_cancel", 8},      {"print_msg", 9},      {"suspend", 10},
    {"openform", 15},     {"addform", 16},       {"displayform", 17},   {"deleteform", 18},
    {"getopenfilename", 19}, {"getsavefilename", 20}, {"watch", 21},     {"unwatch", 22},
    {"begin_include", 12}, {"end_include", 13},  {"!include", 14},      {"htmlhelp", 23},
    {"messagebox", 24},   {"winexec", 25},       {"wincall", 26},       {"pricora", 27},
    {"rulora", 28},       {"and", 29},           {"append", 30},        {"as", 31},
    {"break", 32},        {"case", 33},          {"chdir", 34},         {"close", 35},
    {"cprint", 36},       {"defint", 37},        {"defreal", 38},       {"defstring", 39},
    {"dim", 40},          {"do", 41},            {"else", 42},          {"elseif", 43},
    {"end", 44},          {"error", 45},         {"exit", 46},          {"for", 47},
    {"gosub", 48},        {"goto", 49},          {"if", 50},            {"input", 51},
    {"is", 52},           {"kill", 53},          {"lclose", 54},        {"line", 55},
    {"loop", 56},         {"lprint", 57},        {"mkdir", 58},         {"mod", 59},
    {"name", 60},         {"next", 61},          {"not", 62},           {"on", 63},
    {"open", 64},         {"or", 65},            {"output", 66},        {"print", 67},
    {"reset", 68},        {"return", 69},        {"rmdir", 70},         {"select", 71},
    {"step", 72},         {"swap", 73},          {"then", 74},          {"to", 75},
    {"until", 76},        {"using", 77},         {"while", 78},         {"write", 79},
};

// Script words are folded to lower case, so none of them can produce this text.
constexpr char kBreakWord[] = "INTERNAL_BREAK";

bool isSeparator(int c)
{
    return c == 0 || c == '\r' || c == '\n' || c == ' ' || c == '\t' || c == ';' || c == ',' || c == '"' ||
           c == ':' || c == '\'' || std::strchr("+-*^/=()><", c) != nullptr;
}

bool isLineEnd(int c) { return c == '\r' || c == '\n'; }
bool isLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(int c) { return c >= '0' && c <= '9'; }

// Any position outside the text reads as 0, so scanning loops stop at the end without a length
// check of their own. The cast keeps bytes above 127 from turning negative.
int charAt(const BasInterp* s, int32_t pos)
{
    if (pos < 0 || static_cast<size_t>(pos) >= s->text.size())
        return 0;
    return static_cast<unsigned char>(s->text[static_cast<size_t>(pos)]);
}

void setText(BasToken* tok, const char* text)
{
    std::strncpy(tok->text, text, kBasTokenSize - 1);
    // strncpy writes no terminator when the text fills the space, so it is set here.
    tok->text[kBasTokenSize - 1] = '\0';
}

// Collects characters up to the next separator (the current one is taken whatever it is), keeping
// at most kBasTokenSize - 1 of them; returns the stored length.
int collectWord(BasInterp* s, bool fold)
{
    int length = 0;
    do {
        int c = Bas_CurChar(s);
        // A longer word loses its tail in tok.text, but the position still moves past all of it,
        // so the rest is not read as another token.
        if (length < kBasTokenSize - 1) {
            if (fold && c >= 'A' && c <= 'Z')
                c = c - 'A' + 'a';
            s->tok.text[length++] = static_cast<char>(c);
        }
        ++s->pos;
    } while (!isSeparator(Bas_CurChar(s)));
    s->tok.text[length] = '\0';
    return length;
}

bool isCommandWord(const char* word) { return Mac_TokenByName(word) != 0; }

void readWord(BasInterp* s)
{
    collectWord(s, true);
    int code = Bas_KeywordCode(s->tok.text);
    // The word operators become delimiters like the sign operators, but with a nonzero code, so
    // Bas_IsDelim and Bas_IsRelation do not match them.
    if (code == kKwAnd || code == kKwMod || code == kKwNot || code == kKwOr) {
        s->tok.cls = kTokDelimiter;
        s->tok.code = code;
    } else if (code != 0) {
        s->tok.cls = kTokKeyword;
        s->tok.code = code;
    } else if (isCommandWord(s->tok.text)) {
        // A macro command is a keyword with code 0 and is told apart by its text. The script
        // keywords are tried first, so they win over a command of the same name.
        s->tok.cls = kTokKeyword;
        s->tok.code = 0;
    } else {
        s->tok.cls = kTokName;
    }
}

// A word starting with '!': only keywords ("!include") are read so; anything else skips the '!'.
void readBangWord(BasInterp* s)
{
    int32_t start = s->pos;
    collectWord(s, true);
    int code = Bas_KeywordCode(s->tok.text);
    if (code != 0) {
        s->tok.cls = kTokKeyword;
        s->tok.code = code;
        return;
    }
    // The class stays kTokNone and reading resumes right after the '!'. For "!print" this token is
    // empty and the next one is the keyword "print".
    s->tok.text[0] = '\0';
    s->pos = start + 1;
}

void readString(BasInterp* s)
{
    ++s->pos;
    int32_t start = s->pos;
    int length = 0;
    int c = Bas_CurChar(s);
    while (c != '"' && c != 0 && !isLineEnd(c)) {
        // An overlong string is cut in the token, yet the scan goes on to its closing quote.
        if (length < kBasTokenSize - 2)
            s->tok.text[length++] = static_cast<char>(c);
        ++s->pos;
        c = Bas_CurChar(s);
    }
    s->tok.text[length] = '\0';
    if (c == '"') {
        ++s->pos;
        s->tok.cls = kTokString;
        return;
    }
    // A text that ends inside a string gives the end token instead of a string.
    if (c == 0) {
        s->tok.cls = kTokDelimiter;
        s->tok.code = kCodeEnd;
        return;
    }
    // Cut by the end of its line: only an opening quote followed by blanks alone is a text (empty).
    bool blanks = s->pos > start;
    // At least one blank is required: a quote directly before the line end leaves pos equal to
    // start and raises error 14, and so does a tab. The line end itself stays unread and becomes
    // the next token.
    for (int32_t p = start; p < s->pos && blanks; ++p)
        blanks = charAt(s, p) == ' ';
    if (!blanks)
        Bas_RaiseError(s, 14);
    s->tok.text[0] = '\0';
    s->tok.cls = kTokString;
}

void readOperator(BasInterp* s, int c)
{
    s->tok.cls = kTokDelimiter;
    s->tok.text[0] = static_cast<char>(c);
    s->tok.text[1] = '\0';
    ++s->pos;
    int next = Bas_CurChar(s);
    // A two-character relation is stored as a single byte, so "<=" gives the one character kRelLe
    // and Bas_IsRelation needs to look at one character only. "=<" stays two tokens.
    if (c == '<' && (next == '=' || next == '>')) {
        s->tok.text[0] = static_cast<char>(next == '=' ? kRelLe : kRelNe);
        ++s->pos;
    } else if (c == '>' && next == '=') {
        s->tok.text[0] = static_cast<char>(kRelGe);
        ++s->pos;
    } else if (c == '>' && next == '>') {
        Bas_RaiseError(s, 29);
    }
}

void readComment(BasInterp* s, int c)
{
    s->tok.cls = kTokComment;
    s->tok.text[0] = static_cast<char>(c);
    s->tok.text[1] = '\0';
    // Stops before the line end, so a comment is still followed by its end-of-line token.
    while (Bas_CurChar(s) != 0 && !isLineEnd(Bas_CurChar(s)))
        ++s->pos;
}

// The end of the text ends the program, except while a debugger keeps the run alive at its end
// (a statement typed in the debugger ends with its text).
void readEnd(BasInterp* s)
{
    s->tok.cls = kTokDelimiter;
    s->tok.code = kCodeEnd;
    // The pre-scan is left out because Bas_ScanLabels loops until Bas_IsEnd is true. With code 0
    // that test fails, which is what keeps a debugged run going.
    if (s->debugMode != 0 && !s->prescan && !s->typed) {
        s->tok.code = 0;
        s->debugMode = 1;
        s->atEnd = 1;
    }
}

// A run of CR and LF characters is one end of line.
void readLineEnd(BasInterp* s)
{
    // A blank breaks the run. Bas_LoadText puts one before every line, so an empty script line
    // still gives its own end-of-line token.
    while (isLineEnd(Bas_CurChar(s)))
        ++s->pos;
    setText(&s->tok, "\n");
    s->tok.cls = kTokDelimiter;
    s->tok.code = kCodeEol;
}

bool startsComment(const BasInterp* s, int c)
{
    if (c == '\'')
        return true;
    if (c != ';')
        return false;
    // A ';' opens a comment only as the first token of a line; after "print a" it is a plain
    // delimiter. Bas_ExecGoto sets the current token to an end of line so that this holds at a
    // jump target as well.
    bool afterLineEnd = s->prevClass == kTokDelimiter && s->prevCode == kCodeEol;
    bool atStart = s->prevClass == kTokNone && s->prevCode == 0;
    return afterLineEnd || atStart;
}

} // namespace

int Bas_CurChar(const BasInterp* s) { return charAt(s, s->pos); }

// The comparison is exact, so the caller folds the word first. 0 means no keyword, so no row may
// use it as its code.
int Bas_KeywordCode(const char* word)
{
    for (const KeywordRow& row : kKeywords) {
        if (std::strcmp(row.text, word) == 0)
            return row.code;
    }
    return 0;
}

int Bas_NextToken(BasInterp* s)
{
    // These must be saved before the token is cleared, since startsComment reads them below.
    s->prevClass = s->tok.cls;
    s->prevCode = s->tok.code;
    s->tok.text[0] = '\0';
    s->tok.cls = kTokNone;
    s->tok.code = 0;
    while (Bas_CurChar(s) == ' ' || Bas_CurChar(s) == '\t')
        ++s->pos;
    // Taken after the blanks, so Bas_PutBack returns to the token itself.
    s->tokStart = s->pos;
    int c = Bas_CurChar(s);
    // Zero has to be tested before the strchr below, which would find it as the terminator of its
    // list.
    if (c == 0) {
        readEnd(s);
    } else if (c == 7) {
        ++s->pos;
        setText(&s->tok, kBreakWord);
        s->tok.cls = kTokKeyword;
        // A byte 7 in the text acts as a break keyword with a text of its own.
        s->tok.code = kKwBreak;
    } else if (startsComment(s, c)) {
        readComment(s, c);
    } else if (isLineEnd(c)) {
        readLineEnd(s);
    } else if (std::strchr("+-*^/=()><,:#;", c)) {
        readOperator(s, c);
    } else if (c == '"') {
        readString(s);
    } else if (isDigit(c) || c == '.') {
        // Letters in a number keep their case. A leading '.' starts a number too, so ".5" is one
        // token.
        collectWord(s, false);
        s->tok.cls = kTokNumber;
    } else if (isLetter(c)) {
        readWord(s);
    } else if (c == '!') {
        readBangWord(s);
    } else {
        // Any other character is passed over alone and leaves an empty kTokNone token.
        ++s->pos;
    }
    return s->tok.cls;
}

void Bas_PutBack(BasInterp* s)
{
    // A comment stays consumed. Read again, its ';' would follow a comment token, not a line end,
    // and come out as a plain delimiter.
    if (s->tok.cls == kTokComment)
        return;
    s->pos = s->tokStart;
}

bool Bas_IsEol(const BasInterp* s) { return s->tok.cls == kTokDelimiter && s->tok.code == kCodeEol; }

bool Bas_IsEnd(const BasInterp* s) { return s->tok.cls == kTokDelimiter && s->tok.code == kCodeEnd; }

bool Bas_IsLineEnd(const BasInterp* s) { return Bas_IsEol(s) || Bas_IsEnd(s); }

bool Bas_IsDelim(const BasInterp* s, char c)
{
    // Code 0 shuts out the word operators, the end of line and the end of the text, which share
    // this class.
    return s->tok.cls == kTokDelimiter && s->tok.code == 0 && s->tok.text[0] == c && s->tok.text[1] == '\0';
}

bool Bas_IsKeyword(const BasInterp* s, int code) { return s->tok.cls == kTokKeyword && s->tok.code == code; }

bool Bas_IsRelation(const BasInterp* s)
{
    if (s->tok.cls != kTokDelimiter || s->tok.code != 0 || s->tok.text[1] != '\0')
        return false;
    // The byte goes through unsigned char so that it compares as a positive number where char is
    // signed.
    unsigned char c = static_cast<unsigned char>(s->tok.text[0]);
    return c == '=' || c == '<' || c == '>' || c == kRelLe || c == kRelNe || c == kRelGe;
}

void Bas_SkipLine(BasInterp* s)
{
    // After an end-of-line token the position is already on the next line, and skipping from there
    // would lose that line.
    if (Bas_IsLineEnd(s))
        return;
    while (Bas_CurChar(s) != 0 && !isLineEnd(Bas_CurChar(s)))
        ++s->pos;
}

void Bas_SkipPastLineEnd(BasInterp* s)
{
    if (Bas_IsEol(s))
        return;
    if (Bas_IsEnd(s)) {
        // The end is left to be read again, so the caller's next read still meets it.
        Bas_PutBack(s);
        return;
    }
    Bas_SkipLine(s);
    Bas_NextToken(s);
    if (Bas_IsEnd(s))
        Bas_PutBack(s);
}

// Takes the next token only if it is a comma, which makes it the test for optional arguments.
// Otherwise the position goes back, though s->tok still holds the token that was looked at.
bool Bas_NextIsComma(BasInterp* s)
{
    Bas_NextToken(s);
    if (Bas_IsDelim(s, ','))
        return true;
    Bas_PutBack(s);
    return false;
}

void Bas_ExpectComma(BasInterp* s)
{
    if (!Bas_NextIsComma(s))
        Bas_RaiseError(s, 25);
}
