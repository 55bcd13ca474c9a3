// The Voltrace line reader: the header and section classifier, the tokens of a line and their
// getters, saved positions and the once-only warnings.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/msg_catalog.h"
#include "model/units.h"
#include "translators/voltrace/vtr_import.h"

namespace {

// Reads a Voltrace file line by line and hands out typed tokens. readSignificantLine drops remarks
// and blank lines, keeps an uncut copy of the line for classification and cuts the original into
// tokens in place. Callers move with Vtr_NextLine or Vtr_NextToken, which return 1 on success,
// then fetch tokens by index through the Vtr_Tok getters, which return 0 on success. Classifying a
// header line also sets the version in the shared VtrImport, and that version decides how later
// lines are read.
struct VersionPrefix {
    const char* text;
    int version;
};
// Order matters: the search takes the last match. A V1.5 header also starts with the V1 text, so
// the longer entry has to follow the shorter one.
constexpr VersionPrefix kVersions[] = {
    {"BREVIK-VOLTRACE-V1", kVtrV1},   {"BREVIK-VOLTRACE-V1.5", kVtrV15}, {"BREVIK-VOLTRACE-V2.0", kVtrV20},
    {"BREVIK-VOLTRACE-V2.1", kVtrV21}, {"BREVIK-VOLTRACE-V3.0", kVtrV30}, {"BREVIK-VOLTRACE-V3.5", kVtrV35},
    {"BREVIK-VOLTRACE-V4.0", kVtrV40}, {"BREVIK-VOLTRACE-V5.0", kVtrV50},
};

// The position of a word is its section code, so the order must follow the codes. Null entries are
// codes that no word selects.
constexpr const char* kSectionWords[kVtrSectionCount] = {
    nullptr, "REMARK", nullptr, nullptr, nullptr, nullptr, "PCB", "END", "MATRIX", "LINES", "TEXT", "VIA",
    "POUR", "PARTDECAL", "PARTTYPE", "PART", "CONN", "NET", "ROUTE", "SIGNAL", "MISC", "STANDARD", "GET",
    "CLUSTER", "TESTPOINT", "JUMPER", "CONNECTION"};

bool startsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

int unitClass(int unit)
{
    switch (unit) {
    case kVtrInch: return kVtrHeaderInch;
    case kVtrMm: return kVtrHeaderMm;
    case kVtrBasic: return kVtrHeaderBasic;
    default: return kVtrHeaderMil;
    }
}

// The unit of a header text: from V4.0 on at the fixed place after the version, before it the
// word after the last hyphen.
int headerUnit(const std::string& header, int version)
{
    if (version >= kVtrV40) {
        // The V5.0 prefix has the same 21 characters, so one offset serves both versions. Only the
        // start of the word is compared, so more text may follow the unit.
        const size_t at = std::strlen("BREVIK-VOLTRACE-V4.0-");
        const char* word = header.size() > at ? header.c_str() + at : "";
        if (std::strncmp(word, "INCHES", 6) == 0)
            return kVtrInch;
        if (std::strncmp(word, "METRIC", 6) == 0)
            return kVtrMm;
        return std::strncmp(word, "BASIC", 5) == 0 ? kVtrBasic : kVtrMil;
    }
    // Here the whole last word must match. BREVIK-VOLTRACE-V3.5-METRIC gives millimetres, while a
    // header without a unit ends in V3.5 and falls back to mils.
    const size_t hyphen = header.rfind('-');
    if (hyphen == std::string::npos)
        return kVtrMil;
    const std::string word = header.substr(hyphen + 1);
    if (word == "INCHES")
        return kVtrInch;
    if (word == "METRIC")
        return kVtrMm;
    return word == "BASIC" ? kVtrBasic : kVtrMil;
}

// Looks at characters only, not at their order: "1-2" is an integer and "1.2.3" a real. An
// exponent makes a word, so "1e5" is refused by the number getters. An empty text counts as an
// integer.
int tokenKind(const char* t)
{
    int kind = kVtrInteger;
    for (; *t; ++t) {
        if (*t == '.')
            kind = kVtrReal;
        else if (!(*t >= '0' && *t <= '9') && *t != '+' && *t != '-')
            return kVtrWord;
    }
    return kind;
}

// A tab does not separate; it stays in its token and makes it a word.
bool isSeparator(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// Writes a zero after each token and stores pointers into the buffer, so tokens last only until
// the next line is read. Tokens beyond kVtrMaxTokens are dropped.
void tokenize(VtrReader* r)
{
    r->count = 0;
    char* p = r->buffer;
    while (*p && r->count < kVtrMaxTokens) {
        while (isSeparator(*p))
            ++p;
        if (!*p)
            break;
        char* start = p;
        while (*p && !isSeparator(*p))
            ++p;
        // Noted before the zero is written; at the end of the text p must not step past the
        // terminator.
        const bool more = *p != 0;
        *p = 0;
        r->texts[r->count] = start;
        r->kinds[r->count] = tokenKind(start);
        ++r->count;
        if (more)
            ++p;
    }
}

// Reads the next line that is not skipped; false at the end of the file.
bool readSignificantLine(VtrReader* r)
{
    for (;;) {
        if (r->eof)
            return false;
        // A line longer than kVtrLineChars arrives in pieces, each handled as a line of its own.
        if (!std::fgets(r->buffer, kVtrLineChars + 1, r->file) || std::feof(r->file)) {
            r->eof = true; // a last line without its line end is not taken
            r->kind = kVtrNoToken;
            r->count = 0;
            return false;
        }
        ++r->line;
        // Measured before the line feed is cut, so that the byte count for the progress meter
        // includes it.
        const size_t length = std::strlen(r->buffer);
        r->bytes += static_cast<long>(length);
        if (char* lf = std::strchr(r->buffer, '\n'))
            *lf = 0;
        // tokenize breaks up the first copy, and the classifier needs the line whole. kVtrCopyAt
        // must exceed kVtrLineChars, or the copies would overlap.
        std::memcpy(r->buffer + kVtrCopyAt, r->buffer, std::strlen(r->buffer) + 1);
        if (r->imp->version >= kVtrV30 && std::strncmp(r->buffer, ".REUSE.", 7) == 0)
            continue;
        // The remark test classifies every line, so a header line sets the version here.
        if (Vtr_ClassifyLine(r->imp, r->buffer + kVtrCopyAt) == kVtrRemark || std::strstr(r->buffer, "*REMARK*"))
            continue;
        tokenize(r);
        if (r->count > 0)
            return true;
    }
}

int32_t held(int64_t v) { return static_cast<int32_t>(v > kUnitsLimit ? kUnitsLimit : v < -kUnitsLimit ? -kUnitsLimit : v); }

// strtoll already stops at its own limits, so a number too long even for 64 bits still ends at the
// int32_t limit. Reading stops at the first character that does not fit: "1-2" gives 1 and "-"
// gives 0.
int32_t clampedLong(const char* text)
{
    errno = 0;
    const long long v = std::strtoll(text, nullptr, 10);
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

// A wanted1 of 0 accepts every kind, so no kind asked for by name may have the value 0.
const char* tokenAt(const VtrReader* r, int i, int wanted1, int wanted2 = -1)
{
    if (!r || i < 0 || i >= r->count)
        return nullptr;
    const int k = r->kinds[i];
    return (wanted1 == 0 || k == wanted1 || k == wanted2) ? r->texts[i] : nullptr;
}

} // namespace

VtrReader* Vtr_ReaderCreate(VtrImport* imp, FILE* file)
{
    VtrReader* r = new (std::nothrow) VtrReader;
    if (!r)
        return nullptr;
    r->imp = imp;
    r->file = file;
    Vtr_Rewind(r);
    return r;
}

// The file is not closed here; it belongs to the caller.
void Vtr_ReaderClose(VtrReader* r) { delete r; }

// With count and index both 0, the next Vtr_NextToken reads a line first. Version and unit belong
// to the import and stay as they are.
void Vtr_Rewind(VtrReader* r)
{
    std::fseek(r->file, 0, SEEK_SET);
    std::clearerr(r->file);
    r->line = 0;
    r->bytes = 0;
    r->count = 0;
    r->index = 0;
    r->eof = false;
    r->kind = kVtrWord;
    r->token = nullptr;
    r->buffer[0] = 0;
    r->buffer[kVtrCopyAt] = 0;
}

// Takes the text between the first pair of asterisks, or of exclamation marks if the line has no
// asterisk. Section words must match exactly and count only between asterisks; headers work with
// both. A line with neither is a plain record.
int Vtr_ClassifyLine(VtrImport* imp, const char* text)
{
    char delimiter = '*';
    const char* open = std::strchr(text, '*');
    if (!open) {
        delimiter = '!';
        open = std::strchr(text, '!');
    }
    if (!open)
        return kVtrRecord;
    const char* close = std::strchr(open + 1, delimiter);
    if (!close)
        return kVtrRecord;
    const std::string inner(open + 1, close);
    if (startsWith(inner.c_str(), "BREVIK")) {
        const int before = imp->version;
        imp->version = 0;
        for (const VersionPrefix& v : kVersions)
            if (startsWith(inner.c_str(), v.text))
                imp->version = v.version;
        // The same header is classified more than once, on reading and again in the section loop,
        // and counts as a change only if the version differs.
        if (imp->version != before)
            ++imp->versionChanges;
        imp->endLayer = imp->version >= kVtrV40 ? 65 : 31;
        return unitClass(headerUnit(inner, imp->version));
    }
    if (delimiter == '!')
        return kVtrRecord;
    for (int code = 0; code < kVtrSectionCount; ++code)
        if (kSectionWords[code] && inner == kSectionWords[code])
            return code;
    return kVtrRecord;
}

const char* Vtr_LineText(const VtrReader* r) { return r->buffer + kVtrCopyAt; }

int Vtr_ClassifyCurrent(VtrReader* r) { return Vtr_ClassifyLine(r->imp, Vtr_LineText(r)); }

int Vtr_NextLine(VtrReader* r)
{
    if (!readSignificantLine(r))
        return 0;
    // Stands before the first token, so that Vtr_NextToken returns token 0 of this line.
    r->index = -1;
    r->token = nullptr;
    return 1;
}

int Vtr_NextToken(VtrReader* r)
{
    while (r->index + 1 >= r->count) {
        if (!readSignificantLine(r))
            return 0;
        r->index = -1;
    }
    ++r->index;
    r->token = r->texts[r->index];
    r->kind = r->kinds[r->index];
    return 1;
}

// Puts the index past the last token, so Vtr_NextToken reads a new line. Until then the tokens can
// still be fetched by index.
void Vtr_ForceNextLine(VtrReader* r) { r->index = r->count; }

int Vtr_TokInt(const VtrReader* r, int i, int32_t* out)
{
    *out = 0;
    const char* t = tokenAt(r, i, kVtrInteger);
    if (!t)
        return 1;
    *out = clampedLong(t);
    return 0;
}

int Vtr_TokLong(const VtrReader* r, int i, int32_t* out) { return Vtr_TokInt(r, i, out); }

int Vtr_TokWord(const VtrReader* r, int i, const char** out)
{
    *out = tokenAt(r, i, 0);
    return *out ? 0 : 1;
}

// Refuses names that look like numbers, such as "123"; Vtr_TokWord takes those too.
int Vtr_TokName(const VtrReader* r, int i, const char** out)
{
    *out = tokenAt(r, i, kVtrWord);
    return *out ? 0 : 1;
}

// Basic units are three times finer than the design's: "38100" becomes 12700. The division drops
// the remainder, and held keeps the result within kUnitsLimit.
int Vtr_CoordOf(const VtrImport* imp, const char* text, int32_t* out)
{
    if (imp->unit == kVtrBasic) {
        *out = held(clampedLong(text) / 3);
        return 0;
    }
    // Indexed by imp->unit, so kVtrMil, kVtrInch and kVtrMm must be 0, 1 and 2.
    static constexpr int kUnits[] = {kUnitsMil, kUnitsInch, kUnitsMm};
    *out = Units_ParseValue(text, kUnits[imp->unit]);
    return 0;
}

int Vtr_TokCoord(const VtrReader* r, int i, int32_t* out)
{
    *out = 0;
    const char* t = tokenAt(r, i, kVtrInteger, kVtrReal);
    return t ? Vtr_CoordOf(r->imp, t, out) : 1;
}

int Vtr_TokReal(const VtrReader* r, int i, double* out)
{
    *out = 0.0;
    const char* t = tokenAt(r, i, kVtrInteger, kVtrReal);
    if (!t)
        return 1;
    const double v = std::strtod(t, nullptr);
    *out = v == v && v < 1e300 && v > -1e300 ? v : 0.0; // an overflowing text reads as 0
    return 0;
}

int Vtr_TokPoint(const VtrReader* r, int i, int32_t* x, int32_t* y)
{
    *y = 0;
    // A failed x returns before y is read, which is why y was cleared first.
    if (Vtr_TokCoord(r, i, x))
        return 1;
    return Vtr_TokCoord(r, i + 1, y);
}

int Vtr_TokPointAt(const VtrReader* r, int i, int32_t* x, int32_t* y, int32_t originX, int32_t originY)
{
    // The origin is added even after a failure, so a missing coordinate comes out as the origin
    // itself. The 64-bit sum cannot overflow before it is limited.
    const int failed = Vtr_TokPoint(r, i, x, y);
    *x = held(static_cast<int64_t>(*x) + originX);
    *y = held(static_cast<int64_t>(*y) + originY);
    return failed;
}

int Vtr_TokLayer(const VtrReader* r, int i, int32_t* out)
{
    *out = 0;
    const char* t = tokenAt(r, i, 0);
    if (!t)
        return 1;
    if (r->kinds[i] == kVtrInteger) {
        *out = clampedLong(t);
        return 0;
    }
    // "T3" and "N3" both give 3, while "TOP" is refused. A lone "T" needs the test of t[1],
    // because tokenKind calls an empty text an integer.
    if ((t[0] == 'T' || t[0] == 'N') && t[1] && tokenKind(t + 1) == kVtrInteger) {
        *out = clampedLong(t + 1);
        return 0;
    }
    return 1;
}

// Copies the whole reader with its buffer, so the current line and its tokens return without being
// read again. The copy must be restored into the same reader.
void Vtr_SavePosition(const VtrReader* r, VtrSavedPosition* saved)
{
    saved->offset = std::ftell(r->file);
    saved->copy = *r;
}

void Vtr_RestorePosition(VtrReader* r, const VtrSavedPosition& saved)
{
    *r = saved.copy; // the token pointers point into this same reader's buffer
    std::clearerr(r->file);
    std::fseek(r->file, saved.offset, SEEK_SET);
}

void Vtr_WarnOnce(VtrImport* imp, int index)
{
    struct Warning {
        int message;
        bool extendedOnly;
    };
    static constexpr Warning kWarnings[15] = {{3, false},   {230, false}, {231, true},  {232, true},  {233, false},
                                              {234, true},  {235, true},  {236, true},  {237, true},  {238, false},
                                              {239, false}, {241, false}, {242, false}, {243, false}, {218, false}};
    // Index 15 is no warning: it clears the marks so that a new import can warn again.
    if (index == 15) {
        imp->warned = 0;
        return;
    }
    if (index < 0 || index > 14 || (imp->warned & (1u << index)))
        return;
    // Marked even when the message is then held back because the file is not of an extended kind.
    imp->warned |= 1u << index;
    if (!kWarnings[index].extendedOnly || imp->extended)
        Msg_ReportMessage(kSevWarning, kVtrModule, kWarnings[index].message, imp->path.c_str());
}
