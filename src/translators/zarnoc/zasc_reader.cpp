// The Zarnoc ASCII scanner. Only blanks and line ends separate tokens: a tab belongs to the word
// it stands in. A line ends at a carriage return, a line feed or the pair of both, so a file
// written on either system counts its lines alike.
#include "translators/zarnoc/zasc_reader.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_meter.h"
#include "model/units.h"

namespace {

// Cuts an open file into tokens one character at a time and builds on them the steps that walk the
// nested lists and read values. The reader holds one character of lookahead, so a token ends with
// the character after it already read. Each scan overwrites the current token, so a value must be
// converted or copied before the next one. Lengths scan one token past their number to look for a
// unit, which is why callers close an object with Zasc_FinishObject and not by expecting a ")".
// The progress meter runs on the bytes counted by the same character reader.
constexpr int kModule = 222;

// At the end of the file the lookahead becomes a space, which leads Zasc_ScanToken into its
// separator loop, where atEnd is tested.
void readChar(ZascReader* r)
{
    const int c = std::fgetc(r->file);
    if (c == EOF) {
        r->atEnd = true;
        r->lookahead = ' ';
        return;
    }
    r->lookahead = c;
    ++r->bytesSinceUpdate;
    // A carriage return counts at once and a line feed right behind it does not: CR LF LF counts
    // two lines, one for the pair and one for the lone line feed.
    if (c == '\r' || (c == '\n' && !r->afterCr))
        ++r->line;
    r->afterCr = c == '\r';
}

bool separator(int c) { return c == ' ' || c == '\r' || c == '\n'; }

// The space left as lookahead makes further scans at the end of the file answer kZtNone again.
void setNone(ZascReader* r)
{
    r->kind = kZtNone;
    r->token[0] = '\0';
    r->lookahead = ' ';
}

const char* pathOf(const ZascReader* r) { return r->path ? r->path : ""; }

// Appends one character; beyond the limit the rest is dropped and the cut remembered.
void put(ZascReader* r, int* n, int limit, int c)
{
    // The limits, 509 for strings and 510 for words, leave room for the closing zero in the 511
    // bytes of the token.
    if (*n < limit)
        r->token[(*n)++] = static_cast<char>(c);
    else
        r->longString = true;
}

// Entered with the opening quote as lookahead. Message 62 stands for a file that ends right after
// that quote, 63 for one that ends further inside the string.
int scanString(ZascReader* r)
{
    r->kind = kZtString;
    int n = 0;
    readChar(r);
    if (r->atEnd) {
        setNone(r);
        r->failed = true;
        Msg_ReportMessage(kSevError, kModule, 62, pathOf(r), static_cast<int>(r->line));
        return kZrError;
    }
    for (;;) {
        if (r->atEnd) {
            r->token[n] = '\0';
            r->failed = true;
            Msg_ReportMessage(kSevError, kModule, 63, pathOf(r), static_cast<int>(r->line));
            return kZrError;
        }
        int c = r->lookahead;
        if (c == '"')
            break;
        // A backslash disappears before a quote or another backslash and stays before anything
        // else: \" gives a quote, while \r keeps both characters, which the text import relies on
        // to find its line breaks.
        if (c == '\\') {
            readChar(r);
            if (r->atEnd) {
                // The end is reported by the test at the top of the loop, so this path ends in
                // message 63 too.
                put(r, &n, kZascStringLimit, c);
                continue;
            }
            if (r->lookahead != '"' && r->lookahead != '\\')
                put(r, &n, kZascStringLimit, c);
            // The escaped character is stored below without meeting the quote test above, so an
            // escaped quote does not end the string.
            c = r->lookahead;
        }
        put(r, &n, kZascStringLimit, c);
        readChar(r);
    }
    r->token[n] = '\0';
    // Steps past the closing quote, which the next scan would otherwise take for the start of a
    // new string.
    readChar(r);
    return kZrOk;
}

// Judges by the characters alone: 12 and -5 are integers, 1.5 is a real, 1e5 is a word because of
// its letter. A lone "-" also counts as an integer and is refused later, when its conversion finds
// no digits.
int classify(const char* text)
{
    int kind = kZtInteger;
    for (const char* c = text; *c; ++c) {
        if ((*c >= '0' && *c <= '9') || *c == '+' || *c == '-')
            continue;
        if (*c != '.')
            return kZtWord;
        kind = kZtReal;
    }
    return kind;
}

// A quote inside a word does not end it: ab"c is one word.
void scanWord(ZascReader* r)
{
    int n = 0;
    while (!r->atEnd && !separator(r->lookahead) && r->lookahead != '(' && r->lookahead != ')') {
        put(r, &n, kZascTokenSize - 1, r->lookahead);
        readChar(r);
    }
    r->token[n] = '\0';
    r->kind = classify(r->token);
}

void copyToken(const ZascReader* r, char* dest, int size)
{
    if (dest && size > 0)
        Str_CopyN(dest, r->token, size);
}

bool isNumber(const ZascReader* r) { return r->kind == kZtInteger || r->kind == kZtReal; }

// A number token as a double; false for one that holds no digits or overflows.
bool tokenReal(const ZascReader* r, double* out)
{
    char* end = nullptr;
    const double v = std::strtod(r->token, &end);
    if (end == r->token || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

} // namespace

ZascReader* Zasc_NewReader(Workspace* w, FILE* file)
{
    auto* r = new (std::nothrow) ZascReader {};
    if (!r)
        return nullptr;
    r->token = new (std::nothrow) char[kZascTokenSize];
    if (!r->token) {
        delete r;
        return nullptr;
    }
    r->w = w;
    // Must follow the allocation of the token buffer, because the reset writes its first byte.
    Zasc_ResetReader(r, file);
    return r;
}

// The workspace, path, unit, cut flag and meter fields keep their values.
void Zasc_ResetReader(ZascReader* r, FILE* file)
{
    r->file = file;
    r->token[0] = '\0';
    r->kind = kZtNone;
    r->line = 1;
    r->bytesSinceUpdate = 0;
    r->lookahead = ' ';
    r->atEnd = false;
    r->afterCr = false;
    r->failed = false;
}

void Zasc_FreeReader(ZascReader* r)
{
    if (!r)
        return;
    delete[] r->token;
    delete r;
}

int Zasc_ScanToken(ZascReader* r)
{
    while (separator(r->lookahead)) {
        if (r->atEnd) {
            setNone(r);
            return kZrOk;
        }
        readChar(r);
    }
    if (r->atEnd) {
        setNone(r);
        return kZrOk;
    }
    const int c = r->lookahead;
    if (c == '(' || c == ')') {
        r->kind = c == '(' ? kZtOpen : kZtClose;
        r->token[0] = static_cast<char>(c);
        r->token[1] = '\0';
        readChar(r);
        return kZrOk;
    }
    if (c == '"')
        return scanString(r);
    scanWord(r);
    return kZrOk;
}

int Zasc_ReadValueKeyword(ZascReader* r, int* out)
{
    *out = kZvZzkeyend;
    if (Zasc_ScanToken(r) != kZrOk)
        return kZrNotExpected;
    if (r->kind == kZtNone)
        return kZrError;
    if (r->kind != kZtWord)
        return kZrNotExpected;
    *out = Zasc_LookupValueWord(r->token);
    return kZrOk;
}

int Zasc_NextObject(ZascReader* r, int* out)
{
    // A "(" not followed by a word opens a list of its own, whose ")" closes nothing of ours.
    int depth = 0;
    for (;;) {
        if (Zasc_ScanToken(r) != kZrOk || r->kind == kZtNone)
            return kZrError;
        if (r->kind == kZtClose) {
            // At depth 0 this ")" belongs to the list the caller is walking, which is the normal
            // end of its loop.
            if (depth == 0)
                return kZrNotExpected;
            --depth;
            continue;
        }
        if (r->kind != kZtOpen)
            continue;
        if (Zasc_ScanToken(r) != kZrOk || r->kind == kZtNone)
            return kZrError;
        // The caller must now consume this object up to its ")" before calling again; otherwise
        // that ")" would be taken for the end of the enclosing list.
        if (r->kind == kZtWord) {
            *out = Zasc_LookupObjectWord(r->token);
            return kZrOk;
        }
        if (r->kind == kZtClose)
            continue;
        // "((" has opened two lists and "(5" one, so two or one ")" must pass before a ")" counts
        // as the caller's. "()" has closed itself and adds nothing.
        depth += r->kind == kZtOpen ? 2 : 1;
    }
}

int Zasc_ExpectObjectOf2(ZascReader* r, int first, int second, int* out)
{
    if (Zasc_ScanToken(r) != kZrOk || r->kind == kZtNone)
        return kZrError;
    if (r->kind != kZtOpen)
        return kZrNotExpected;
    if (Zasc_ScanToken(r) != kZrOk || r->kind == kZtNone)
        return kZrError;
    if (r->kind != kZtWord)
        return kZrNotExpected;
    const int n = Zasc_LookupObjectWord(r->token);
    if (out)
        *out = n;
    return n == first || n == second ? kZrOk : kZrNotExpected;
}

int Zasc_ExpectObject(ZascReader* r, int n) { return Zasc_ExpectObjectOf2(r, n, n); }

int Zasc_SkipObject(ZascReader* r)
{
    int depth = 0;
    for (;;) {
        if (Zasc_ScanToken(r) != kZrOk || r->kind == kZtNone)
            return kZrError;
        // The depth drops with each inner ")". In "a (b) c)" it goes 0, 1, 0, and the last ")"
        // meets 0 and ends the object.
        if (r->kind == kZtOpen)
            ++depth;
        else if (r->kind == kZtClose && depth-- == 0)
            return kZrOk;
    }
}

// In "(pt 10 20)" reading the second length has already scanned the ")". Skipping from there would
// swallow the rest of the parent as well, so a current ")" counts as the object's own.
int Zasc_FinishObject(ZascReader* r) { return r->kind == kZtClose ? kZrOk : Zasc_SkipObject(r); }

int Zasc_ReadString(ZascReader* r, char* dest, int size)
{
    if (Zasc_ScanToken(r) != kZrOk || r->kind != kZtString)
        return kZrError;
    copyToken(r, dest, size);
    return kZrOk;
}

int Zasc_ReadToken(ZascReader* r, char* dest, int size)
{
    if (Zasc_ScanToken(r) != kZrOk || r->kind == kZtNone)
        return kZrError;
    copyToken(r, dest, size);
    return kZrOk;
}

int Zasc_ReadInteger(ZascReader* r, int32_t* out)
{
    if (Zasc_ScanToken(r) != kZrOk || r->kind != kZtInteger)
        return kZrError;
    // strtoll sets errno on overflow but does not clear it, so an older ERANGE would refuse a good
    // number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(r->token, &end, 10);
    if (end == r->token || errno == ERANGE || v > INT32_MAX || v < INT32_MIN)
        return kZrError;
    *out = static_cast<int32_t>(v);
    return kZrOk;
}

int Zasc_ReadReal(ZascReader* r, double* out)
{
    *out = 0.0;
    if (Zasc_ScanToken(r) != kZrOk || !isNumber(r))
        return kZrError;
    return tokenReal(r, out) ? kZrOk : kZrError;
}

int Zasc_DimensionFromCurrent(ZascReader* r, int32_t* out)
{
    double v = 0.0;
    // The number is converted first, since the scan for the unit overwrites the token.
    if (!isNumber(r) || !tokenReal(r, &v))
        return kZrError;
    if (Zasc_ScanToken(r) != kZrOk)
        return kZrError;
    int unit = r->unit;
    // A word here is consumed even when it is no unit, and the file unit then applies. For "10 MM
    // 5" the value is 10 in mm and the current token ends up as 5.
    if (r->kind == kZtWord) {
        const int word = Zasc_LookupValueWord(r->token);
        if (word == kZvMil)
            unit = kUnitsMil;
        else if (word == kZvMm)
            unit = kUnitsMm;
        if (Zasc_ScanToken(r) != kZrOk)
            return kZrError;
    }
    *out = Units_FromUser(v, unit);
    return kZrOk;
}

int Zasc_ReadDimension(ZascReader* r, int32_t* out)
{
    if (Zasc_ScanToken(r) != kZrOk)
        return kZrError;
    return Zasc_DimensionFromCurrent(r, out);
}

int Zasc_ReadPoint(ZascReader* r, int32_t* x, int32_t* y)
{
    if (Zasc_ReadDimension(r, x) != kZrOk)
        return kZrError;
    // Reading x has already scanned the token behind it, which is y's number; another scan would
    // lose it.
    return Zasc_DimensionFromCurrent(r, y);
}

int Zasc_ReadBool(ZascReader* r, int* out)
{
    int word = kZvZzkeyend;
    if (Zasc_ReadValueKeyword(r, &word) != kZrOk)
        return kZrError;
    if (word != kZvTrue && word != kZvFalse)
        return kZrNotExpected;
    *out = word == kZvTrue;
    return kZrOk;
}

int Zasc_StartProgress(ZascReader* r, const char* title, bool* closed)
{
    std::fseek(r->file, 0, SEEK_END);
    const long length = std::ftell(r->file);
    std::rewind(r->file);
    r->fileLength = length > 0 ? length : 0;
    r->total = 0;
    r->step = r->fileLength / 20;
    if (closed)
        *closed = false;
    return Meter_Update(title, 0);
}

void Zasc_Progress(ZascReader* r, int* state)
{
    *state = kZrOk;
    // With 40000 bytes the step is 2000, so the meter moves at the first call after 2001 bytes and
    // shows 2001 * 100 / 40000 = 5.
    if (r->bytesSinceUpdate <= r->step)
        return;
    r->total += r->bytesSinceUpdate;
    r->bytesSinceUpdate = 0;
    const long percent = r->fileLength > 0 ? r->total * 100 / r->fileLength : 100;
    if (!Meter_Update(nullptr, static_cast<int>(percent < 100 ? percent : 100)))
        *state = kZrCancelled;
}
