/*
 * Splits an open text file into words, numbers, quoted texts and single characters, one token per
 * call. The Scanner holds one character of lookahead in current: each token reader stops on the
 * first character that isn't its own and leaves it there for the next call. Token text lives in
 * one buffer that the next read overwrites, so callers must copy what they keep. The Scan_Expect
 * functions fetch a token and compare it, and a mismatch still consumes it.
 */
#include "core/scan_token.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"

namespace {

constexpr int kMsgTextScanner = 146;

// The last index a quoted text may use; longer texts keep overwriting it.
constexpr int kQuotedLast = 998;
// Words and numbers keep their first kScanTokenSize - 1 characters; the rest is read and dropped.
constexpr int kPlainLast = kScanTokenSize - 1;

int readChar(Scanner* s)
{
    int c = std::fgetc(s->file);
    if (c == EOF) {
        s->atEnd = 1;
        return EOF;
    }
    ++s->count;
    return c;
}

bool isLetter(int c) { return c != EOF && std::isalpha(c); }
bool isDigit(int c) { return c >= '0' && c <= '9'; }

int finish(Scanner* s, int length, int kind, int next)
{
    s->token[length] = '\0';
    s->current = next;
    s->lastKind = kind;
    return kind;
}

// Skips separators and comments; returns the first character of the next token, or EOF.
int skipSeparators(Scanner* s)
{
    int c = s->current;
    for (;;) {
        while (c == ' ' || c == '\r' || c == '\n')
            c = readChar(s);
        if (c != ';')
            return c;
        while (c != '\n' && c != EOF)
            c = readChar(s);
    }
}

void reportQuoted(const Scanner* s, int number, const char* text)
{
    if (!s->quiet)
        Msg_ReportMessage(kSevError, kMsgTextScanner, number, text);
}

// A doubled quote stands for one quote character, so "a""b" yields a"b.
int scanQuoted(Scanner* s)
{
    int length = 0;
    int c = readChar(s);
    if (c == EOF) {
        s->token[0] = '\0';
        s->current = ' ';
        reportQuoted(s, 1, "");
        return kScanEnd;
    }
    for (;;) {
        if (c == EOF || c == '\n' || c == '\r') {
            // Unterminated: the text so far (with the line end that cut it) is still handed out.
            if (c != EOF)
                s->token[length++] = static_cast<char>(c);
            // Length can be 999 here, when a text at the limit also takes its line end, so the
            // buffer must hold at least 1000 bytes.
            s->token[length] = '\0';
            s->current = c == EOF ? EOF : readChar(s);
            reportQuoted(s, 2, s->token);
            return kScanQuoted;
        }
        if (c == '"') {
            int next = readChar(s);
            if (next != '"')
                return finish(s, length, kScanQuoted, next);
        }
        s->token[length] = static_cast<char>(c);
        if (length < kQuotedLast)
            ++length;
        c = readChar(s);
    }
}

// The first character is taken untested, which is how a sign gets in; later ones must fit the
// kind. So 12-3 reads as 12 and then -3, R12 as a word and then an integer, and 1.2.3 as one real.
int collect(Scanner* s, int c, int kind)
{
    int length = 0;
    bool point = false;
    do {
        point = point || c == '.';
        if (length < kPlainLast)
            s->token[length++] = static_cast<char>(c);
        c = readChar(s);
    } while (kind == kScanWord ? isLetter(c) : (isDigit(c) || c == '.'));
    if (kind != kScanWord && point)
        kind = kScanReal;
    return finish(s, length, kind, c);
}

} // namespace

Scanner* Scan_Open(FILE* file)
{
    auto* s = static_cast<Scanner*>(Mem_TryAlloc(sizeof(Scanner)));
    if (!s)
        return nullptr;
    s->token = static_cast<char*>(Mem_TryAlloc(kScanTokenSize));
    if (!s->token) {
        Mem_Free(s, sizeof(Scanner));
        return nullptr;
    }
    s->token[0] = '\0';
    s->file = file;
    s->quiet = 0;
    s->count = 0;
    s->pushback = 0;
    s->lastKind = kScanMatched;
    // A blank as lookahead makes the first Scan_Get read from the file; nothing is read here.
    s->current = ' ';
    s->atEnd = 0;
    return s;
}

// The file stays open; closing it is left to the caller.
void Scan_Close(Scanner* s)
{
    if (!s)
        return;
    Mem_Free(s->token, kScanTokenSize);
    Mem_Free(s, sizeof(Scanner));
}

int Scan_Get(Scanner* s)
{
    if (!s)
        return kScanEnd;
    // A pushback of n hands the current token out again without its first n characters and reads
    // nothing: ABC with 1 gives BC, of the same kind. The + 1 below moves the terminator too.
    if (s->pushback >= 1 && s->pushback <= 999) {
        int length = static_cast<int>(std::strlen(s->token));
        int drop = s->pushback < length ? s->pushback : length;
        std::memmove(s->token, s->token + drop, static_cast<size_t>(length - drop) + 1);
        s->pushback = 0;
        return s->lastKind;
    }
    s->pushback = 0;
    int c = skipSeparators(s);
    if (c == EOF) {
        s->token[0] = '\0';
        // With a blank instead of EOF, a later call tries the file again.
        s->current = ' ';
        return kScanEnd;
    }
    if (isLetter(c))
        return collect(s, c, kScanWord);
    if (isDigit(c) || c == '+' || c == '-' || c == '.')
        return collect(s, c, kScanInteger);
    if (c == '"')
        return scanQuoted(s);
    s->token[0] = static_cast<char>(c);
    return finish(s, 1, kScanChar, readChar(s));
}

int Scan_GetUpper(Scanner* s)
{
    int kind = Scan_Get(s);
    if (kind == kScanWord)
        Str_Upper(s->token);
    return kind;
}

// Out-of-range numbers are clamped to the int limits. The errno test covers platforms where long
// is no wider than int. For any other kind, *value stays untouched.
int Scan_ExpectInt(Scanner* s, int* value)
{
    int kind = Scan_GetUpper(s);
    if (kind != kScanInteger)
        return kind;
    errno = 0;
    long parsed = std::strtol(s->token, nullptr, 10);
    if (parsed > INT_MAX || (errno == ERANGE && parsed > 0))
        parsed = INT_MAX;
    else if (parsed < INT_MIN || (errno == ERANGE && parsed < 0))
        parsed = INT_MIN;
    if (value)
        *value = static_cast<int>(parsed);
    return kScanMatched;
}

int Scan_ExpectChar(Scanner* s, char c)
{
    int kind = Scan_GetUpper(s);
    return kind == kScanChar && s->token[0] == c ? kScanMatched : kind;
}

// Case matters here, as the token is not converted to upper case.
int Scan_ExpectWord(Scanner* s, const char* word)
{
    int kind = Scan_Get(s);
    return kind == kScanWord && word && std::strcmp(s->token, word) == 0 ? kScanMatched : kind;
}

int Scan_SetQuiet(Scanner* s, int quiet)
{
    if (!s)
        return 0;
    int previous = s->quiet;
    s->quiet = quiet;
    return previous;
}

void Scan_RestOfLine(Scanner* s)
{
    if (!s)
        return;
    int c = s->current;
    while (c == ' ')
        c = readChar(s);
    int length = 0;
    while (c != '\r' && c != '\n' && c != EOF) {
        if (length < kPlainLast)
            s->token[length++] = static_cast<char>(c);
        c = readChar(s);
    }
    s->token[length] = '\0';
    // Empty lines that follow are swallowed as well, so the next token or line starts at real
    // text.
    while (c == '\r' || c == '\n')
        c = readChar(s);
    s->current = c;
}
