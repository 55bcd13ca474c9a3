// Block reading, word scanning, word ordering and point conversion of the photoplot readers.
#include "gerber/gbr_block.h"

#include <bit>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>


#include "core/app_workspace.h"
#include "gerber/gbr_file.h"
#include "gerber/internal/gbr_digits.h"
#include "gerber/internal/gbr_simple_run.h"
#include "gerber/internal/gbr_vectors.h"
#include "model/geom_types.h"
#include "model/machine_format.h"
#include "model/units.h"

namespace {

constexpr const char* kWordOrder = kGbrWordOrder;
constexpr int kLetteredSlots = kGbrLetteredSlots;

bool isGraphic(int c) { return c > ' ' && c < 127; }

// Inline forms of Gbr_IsBlockEnd and Gbr_IsQuote for the per-character loop.
inline bool isBlockEnd(const GbrReader* r, int c) { return c == r->endOfBlock || c == '*' || c == '$'; }
inline bool isQuote(int c) { return c == '"' || c == '\''; }

// Upper case as std::toupper gives it; the locale is asked only for lower-case and non-ASCII
// bytes, since no locale changes another ASCII character.
inline char upper(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || c >= 0x80 ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
}

// Skips a '%'-delimited parameter block of a format that has none: up to the next '%' that is not
// directly followed by another '%' (a "%%" pair inside does not close it).
void skipForeignParameterBlock(GbrReader* r, GbrFile* f)
{
    for (int c = GbrFile_Get(f); c != kGbrEof; c = GbrFile_Get(f)) {
        r->line += c == '\n';
        if (c != '%')
            continue;
        if (GbrFile_Peek(f) != '%')
            return;
        GbrFile_Get(f);
    }
}

// The block read so far is a comment: a G word of value 4 (G4, G04, G004 ...) at its start.
bool startsComment(const char* block, int n)
{
    if (n < 2 || upper(static_cast<unsigned char>(block[0])) != 'G')
        return false;
    int i = 1;
    while (i < n && block[i] == '0')
        ++i;
    return i < n && block[i] == '4' && (i + 1 == n || block[i + 1] < '0' || block[i + 1] > '9');
}

// Bytes that go into a block as they stand whatever the reader's state: graphic, and none of the
// block ends, the quotes or the parameter marker (the reader's own end and marker are checked
// apart).
struct PlainTable {
    bool plain[256] = {};
    constexpr PlainTable()
    {
        for (int c = '!'; c < 127; ++c)
            plain[c] = c != '*' && c != '$' && c != '%' && c != '"' && c != '\'';
    }
};
constexpr PlainTable kPlain;

// Takes the run of plain bytes that the file's buffer holds at its position into the block, up to
// the block's capacity; the number taken. The per-character path stays the one that decides.
int takePlainRun(GbrReader* r, GbrFile* f, int n)
{
    const unsigned char* d = f->data;
    const size_t start = f->position;
    const size_t room = static_cast<size_t>(kGbrBlockMax - n);
    const size_t end = f->length - start < room ? f->length : start + room;
    const unsigned char eob = static_cast<unsigned char>(r->endOfBlock);
    const unsigned char marker = static_cast<unsigned char>(r->parameterMarker);
    char* to = r->block + n;
    size_t pos = start;
#if defined(__SSE2__)
    // Sixteen bytes at a time while sixteen remain below the end: the end keeps both the read
    // within the buffer and the write within the block.
    {
        const __m128i space = _mm_set1_epi8(' '), del = _mm_set1_epi8(127);
        const __m128i star = _mm_set1_epi8('*'), dollar = _mm_set1_epi8('$'), percent = _mm_set1_epi8('%');
        const __m128i dquote = _mm_set1_epi8('"'), squote = _mm_set1_epi8('\'');
        const __m128i eobs = _mm_set1_epi8(static_cast<char>(eob)), markers = _mm_set1_epi8(static_cast<char>(marker));
        while (end - pos >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + pos));
            // Signed compares: bytes from 0x80 up are negative, so they fail "above the blank".
            __m128i plain = _mm_and_si128(_mm_cmpgt_epi8(v, space), _mm_cmplt_epi8(v, del));
            __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, star), _mm_cmpeq_epi8(v, dollar)),
                                        _mm_or_si128(_mm_cmpeq_epi8(v, percent), _mm_cmpeq_epi8(v, dquote)));
            stop = _mm_or_si128(stop, _mm_or_si128(_mm_cmpeq_epi8(v, squote),
                                                   _mm_or_si128(_mm_cmpeq_epi8(v, eobs), _mm_cmpeq_epi8(v, markers))));
            const unsigned notPlain = static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(stop, plain))) ^ 0xffffu;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), v);
            if (notPlain != 0) {
                const unsigned k = static_cast<unsigned>(std::countr_zero(notPlain));
                pos += k;
                to += k;
                f->position = pos;
                return static_cast<int>(pos - start);
            }
            pos += 16;
            to += 16;
        }
    }
#endif
    for (; pos < end && kPlain.plain[d[pos]] && d[pos] != eob && d[pos] != marker; ++pos)
        *to++ = static_cast<char>(d[pos]);
    f->position = pos;
    return static_cast<int>(pos - start);
}

// Reads characters into the block; the character that ended the block (0 when the buffer filled,
// kGbrEof at the end of the file). In an RS-274-X file a comment runs to its end-of-block
// character: a '%' or '$' in its text (tools write attributes into comments, "G04 #@! %TF...*")
// neither opens a parameter section nor ends the block.
int collectBlock(GbrReader* r, GbrFile* f, int32_t formatType)
{
    bool markerActs = formatType == 1 && r->parameterMarker != 0;
    bool inQuotes = false;
    int n = 0;
    // The line is counted in a local: the block's bytes may alias the reader's fields, so a count
    // kept there would be reloaded and stored at every byte.
    int64_t line = r->line;
    auto done = [r, &n, &line](int ending) {
        r->length = n;
        r->line = line;
        return ending;
    };
    while (n < kGbrBlockMax) {
        if (f->position < f->length) {
            const int taken = takePlainRun(r, f, n);
            if (taken > 0 && n == 0)
                r->blockLine = line;
            n += taken;
            if (n >= kGbrBlockMax)
                break;
        }
        int c = GbrFile_Get(f);
        if (c == kGbrEof)
            return done(kGbrEof);
        const bool commentText = markerActs && (c == r->parameterMarker || c == '$') && c != r->endOfBlock &&
                                 startsComment(r->block, n);
        if (commentText) {
            r->block[n++] = static_cast<char>(c);
            continue;
        }
        if (markerActs && c == r->parameterMarker)
            return done(c);
        if (c == '%' && n == 0 && !markerActs) {
            r->line = line;
            skipForeignParameterBlock(r, f);
            line = r->line;
            continue;
        }
        if (isBlockEnd(r, c))
            return done(c);
        if (isQuote(c)) {
            inQuotes = !inQuotes;
        } else if (!inQuotes && !isGraphic(c)) {
            line += c == '\n';
            continue;
        }
        if (n == 0)
            r->blockLine = line;
        if (inQuotes)
            line += c == '\n';
        r->block[n++] = static_cast<char>(c);
    }
    r->cut = true;
    return done(0);
}

// The decimal value of a digit text, saturated to the 32-bit range; empty texts are 0.
int32_t digitValue(const char* text)
{
    bool negative = *text == '-';
    if (*text == '+' || *text == '-')
        ++text;
    int64_t v = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        v = v * 10 + (*text - '0');
        if (v > int64_t(INT32_MAX) + 1)
            v = int64_t(INT32_MAX) + 1;
    }
    if (negative)
        v = -v;
    if (v > INT32_MAX)
        return INT32_MAX;
    return static_cast<int32_t>(v);
}

// digitValue of a digit text of known length (a sign, then digits): up to 18 characters the
// value cannot leave 64 bits, so it is saturated once at the end.
int32_t viewValue(const char* text, int length)
{
    if (length > 18)
        return digitValue(text);
    const bool signed_ = length > 0 && (text[0] == '+' || text[0] == '-');
    int64_t v = 0;
    for (int i = signed_ ? 1 : 0; i < length; ++i)
        v = v * 10 + (text[i] - '0');
    if (signed_ && text[0] == '-')
        v = -v;
    return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v));
}

bool isCoordinateLetter(char letter) { return letter == 'X' || letter == 'Y' || letter == 'I' || letter == 'J'; }

// The value of a word's digit text of n characters (followed by a character that is not a digit):
// with trailing zeros omitted, the digits of X, Y, I and J are first completed with zeros to the
// wanted number of digits.
int32_t wordValue(char letter, const char* text, int n, bool trailingOmitted, int wanted)
{
    if (!trailingOmitted || !isCoordinateLetter(letter))
        return viewValue(text, n);
    char digits[kGbrDigitTextSize + 20];
    std::memcpy(digits, text, static_cast<size_t>(n));
    digits[n] = '\0';
    int signs = (digits[0] == '+' || digits[0] == '-') ? 1 : 0;
    while (n - signs < wanted && n < static_cast<int>(sizeof digits) - 1)
        digits[n++] = '0';
    digits[n] = '\0';
    return digitValue(digits);
}

int slotIndex(char letter) { return Gbr_LetterSlot(letter); }

constexpr int kGSlot = kGbrGSlot;
constexpr unsigned kLetteredMask = (1u << kLetteredSlots) - 1;

// Gbr_ScanWord with the digit text as a view into the block: where it starts and its length. The
// text is followed in the block by a character that is not a digit, so digitValue reads it as is.
inline int scanWord(GbrReader* r, char* letter, const char** text, int* length);
// scanWord, with viewValue of the digit text taken in the same pass over its digits.
inline int scanWordValue(GbrReader* r, char* letter, const char** text, int* length, int32_t* value);

} // namespace

int Gbr_IsBlockEnd(const GbrReader* r, int c) { return r ? isBlockEnd(r, c) : c == '*' || c == '$'; }

int Gbr_IsQuote(int c) { return isQuote(c); }

int Gbr_ReadBlock(GbrReader* r, GbrFile* file, int32_t formatType)
{
    r->position = 0;
    r->cut = false;
    r->longWord = false;
    r->blockLine = r->line;
    if (!file || GbrFile_AtEnd(file)) {
        r->length = 0;
        r->block[0] = '\0';
        return kGbrBlockEndOfFile;
    }
    int ending = collectBlock(r, file, formatType);
    if (ending == kGbrEof) {
        r->length = 0;
        r->block[0] = '\0';
        return kGbrBlockEndOfFile;
    }
    int n = r->length;
    bool parameter = false;
    if (ending != 0) {
        r->block[n++] = static_cast<char>(ending);
        parameter = formatType == 1 && ending == r->parameterMarker;
        if (parameter)
            r->block[n++] = r->endOfBlock;
    }
    r->block[n] = '\0';
    r->length = n;
    return parameter ? kGbrBlockParameter : kGbrBlockData;
}

int Gbr_ScanWord(GbrReader* r, char* letter, char digits[kGbrDigitTextSize])
{
    const char* text = nullptr;
    int length = 0;
    digits[0] = '\0';
    if (!scanWord(r, letter, &text, &length))
        return 0;
    std::memcpy(digits, text, static_cast<size_t>(length));
    digits[length] = '\0';
    return 1;
}

namespace {

inline int scanWord(GbrReader* r, char* letter, const char** text, int* length)
{
    int32_t value = 0;
    return scanWordValue(r, letter, text, length, &value);
}

inline int scanWordValue(GbrReader* r, char* letter, const char** text, int* length, int32_t* value)
{
    *length = 0;
    int& pos = r->position;
    if (pos >= kGbrBlockMax || pos >= r->length)
        return 0;
    char c = upper(static_cast<unsigned char>(r->block[pos++]));
    *letter = c;
    if (pos > kGbrBlockMax - 1 || isBlockEnd(r, static_cast<unsigned char>(c)))
        return 0;
    const int start = pos;
    const char sign = r->block[pos];
    if (sign == '+' || sign == '-')
        ++pos;
    uint64_t digits = 0; // at most 19 digits, below 2^64
#if defined(__SSE2__)
    // The digits' count from one compare of sixteen bytes where the block buffer holds them; the
    // loop below takes the rest, as it takes every digit elsewhere.
    if (pos + 16 <= static_cast<int>(sizeof r->block)) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r->block + pos));
        const __m128i d = _mm_sub_epi8(v, _mm_set1_epi8('0'));
        // Digits are the bytes 0-9 after the subtraction, taken unsigned: min(d, 9) == d.
        const unsigned isDigit = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d)));
        const int count = std::countr_one(isDigit);
        if (count < 16 && pos + count - start < kGbrDigitTextSize - 1) {
            const char* p = r->block + pos;
            if (count > 8) {
                digits = Gbr_EightDigitsValue(p, count - 8) * 100000000u;
                p += count - 8;
            }
            digits += Gbr_EightDigitsValue(p, count > 8 ? 8 : count);
            pos += count;
        }
    }
#endif
    while (r->block[pos] >= '0' && r->block[pos] <= '9') {
        if (pos - start >= kGbrDigitTextSize - 1) {
            r->longWord = true;
            return 0;
        }
        digits = digits * 10 + static_cast<unsigned>(r->block[pos] - '0');
        ++pos;
    }
    *text = r->block + start;
    *length = pos - start;
    if (*length > 18) {
        *value = viewValue(*text, *length);
    } else {
        const int64_t v = sign == '-' ? -static_cast<int64_t>(digits) : static_cast<int64_t>(digits);
        *value = static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v));
    }
    return 1;
}

} // namespace

int Gbr_TrailingZerosOmitted(const Workspace* w)
{
    return w && w->settings && w->settings->machineZeros[0] == kZerosTrailingOmitted;
}

int Gbr_ReadWord(GbrReader* r, const Workspace* w, char* letter, int32_t* value)
{
    const bool trailing = Gbr_TrailingZerosOmitted(w);
    return Gbr_ReadWordIn(r, trailing,
                          trailing ? w->settings->machineIntDigits[0] + w->settings->machineDecDigits[0] : 0, letter,
                          value);
}

int Gbr_ReadWordIn(GbrReader* r, bool trailingOmitted, int wanted, char* letter, int32_t* value)
{
    const char* text = nullptr;
    int n = 0;
    if (!scanWord(r, letter, &text, &n))
        return 0;
    *value = wordValue(*letter, text, n, trailingOmitted, wanted);
    return 1;
}

void Gbr_ClearWordSlots(GbrReader* r)
{
    for (auto& slot : r->slots)
        slot[0] = '\0';
}

char* Gbr_WordSlot(GbrReader* r, char letter) { return r->slots[slotIndex(letter)]; }

namespace {

// Gbr_OrderBlockWords, noting each word it writes; the count of words, or -1 for a comment block.
int rewriteInOrder(GbrReader* r, GbrScannedWord written[kGbrOrderedWordsMax])
{
    Gbr_ClearWordSlots(r);
    int start = r->position;
    char letter = 0;
    const char* text = nullptr;
    // Every G word of the block is kept, in the order read ("G75G03X...D01": the quadrant mode
    // and the interpolation both act); they are written in place of the G slot. Their text is
    // bounded so that the rewritten block stays within the block buffer; G words beyond it (no
    // writer puts dozens in one block) are dropped.
    char gWords[256];
    int gLength = 0;
    uint8_t gSizes[sizeof gWords / 2]; // the text length of each G word kept
    int32_t gValues[sizeof gWords / 2];
    int gCount = 0;
    int slotLength[kGbrWordSlots] = {}; // the text length of each slot, kept as the slots fill
    int32_t slotValue[kGbrWordSlots] = {};
    unsigned filled = 0;                 // the slots whose text is not empty, a bit each
    int len = 0;
    int32_t value = 0;
    while (scanWordValue(r, &letter, &text, &len, &value)) {
        if (letter == 'G' && value == 4) {
            r->position = start;
            return -1;
        }
        if (letter == 'G') {
            if (len > 0 && gLength + 1 + len <= static_cast<int>(sizeof gWords)) {
                gWords[gLength++] = 'G';
                std::memcpy(gWords + gLength, text, static_cast<size_t>(len));
                gLength += len;
                gValues[gCount] = value;
                gSizes[gCount++] = static_cast<uint8_t>(len);
            }
            continue;
        }
        const int slot = slotIndex(letter);
        if (isCoordinateLetter(letter) && len == 0) {
            text = "0";
            len = 1;
        }
        std::memcpy(r->slots[slot], text, static_cast<size_t>(len));
        r->slots[slot][len] = '\0';
        slotLength[slot] = len;
        slotValue[slot] = value;
        filled = len > 0 ? filled | (1u << slot) : filled & ~(1u << slot);
    }
    int n = 0;
    int count = 0;
    // The lettered slots that hold a word, in word order; the G slot stands for the G words.
    for (unsigned left = (filled | (1u << kGSlot)) & kLetteredMask; left != 0; left &= left - 1) {
        const int i = std::countr_zero(left);
        if (i == kGSlot) {
            std::memcpy(r->block + n, gWords, static_cast<size_t>(gLength));
            for (int g = 0; g < gCount; ++g) {
                written[count++] = GbrScannedWord{'G', gSizes[g], static_cast<uint16_t>(n + 1), gValues[g]};
                n += 1 + gSizes[g];
            }
            continue;
        }
        r->block[n++] = kWordOrder[i];
        written[count++] = GbrScannedWord{kWordOrder[i], static_cast<uint8_t>(slotLength[i]), static_cast<uint16_t>(n),
                                           slotValue[i]};
        std::memcpy(r->block + n, r->slots[i], static_cast<size_t>(slotLength[i]));
        n += slotLength[i];
    }
    r->block[n++] = r->endOfBlock;
    r->block[n] = '\0';
    r->length = n;
    r->position = 0;
    return count;
}

} // namespace

void Gbr_OrderBlockWords(GbrReader* r)
{
    GbrScannedWord written[kGbrOrderedWordsMax];
    rewriteInOrder(r, written);
}

namespace {

// The words of a block that the rewrite would leave exactly as they stand (the common case: one
// writer's blocks all look alike), read in one pass without rewriting. They must be upper-case
// letters of the word order, in that order, each once but G (every G word in the G place), none
// empty and no comment, ended by the reader's own end character as the block's last byte. The
// count of words, or -1 when the block is not such a block (the read position is then as found).
int readWordsAlreadyInOrder(GbrReader* r, GbrScannedWord written[kGbrOrderedWordsMax])
{
    const int start = r->position;
    const char end = r->endOfBlock;
    if (r->cut || r->length < 1 || r->block[r->length - 1] != end || (end >= '0' && end <= '9'))
        return -1;
    int count = 0;
    int lastSlot = -1;
    int gLength = 0;
    char letter = 0;
    const char* text = nullptr;
    int len = 0;
    int32_t value = 0;
    while (scanWordValue(r, &letter, &text, &len, &value)) {
        const int slot = slotIndex(letter);
        const bool g = slot == kGSlot;
        gLength += g ? 1 + len : 0;
        if (slot >= kLetteredSlots || len == 0 || r->block[text - r->block - 1] != letter ||
            (slot <= lastSlot && !(g && lastSlot == kGSlot)) || (g && (value == 4 || gLength > 256))) {
            r->position = start;
            return -1;
        }
        lastSlot = slot;
        written[count++] =
            GbrScannedWord{letter, static_cast<uint8_t>(len), static_cast<uint16_t>(text - r->block), value};
    }
    // The scan stops at the block's end character, or earlier at a digit text too long to read.
    if (r->longWord || r->position != r->length) {
        r->longWord = false;
        r->position = start;
        return -1;
    }
    return count;
}

} // namespace

int Gbr_ScanOrderedWords(GbrReader* r, GbrScannedWord out[kGbrOrderedWordsMax])
{
    int count = readWordsAlreadyInOrder(r, out);
    if (count < 0)
        count = rewriteInOrder(r, out);
    // A digit as the end character would run on the digits of the last word when the rewritten
    // block is read: such a block is left to be read word by word, as for a comment.
    if (count < 0 || (r->endOfBlock >= '0' && r->endOfBlock <= '9'))
        return -1;
    r->position = r->length;
    return count;
}

int32_t Gbr_CompletedWordValue(const char* block, const GbrScannedWord& word, bool trailingOmitted, int digits)
{
    // Only a coordinate completed with zeros reads other than its text as scanned.
    return trailingOmitted && isCoordinateLetter(word.letter)
               ? wordValue(word.letter, block + word.start, word.length, true, digits)
               : word.value;
}

int Gbr_ReadOrderedWords(GbrReader* r, bool trailingOmitted, int digits, GbrOrderedWord out[kGbrOrderedWordsMax])
{
    GbrScannedWord scanned[kGbrOrderedWordsMax];
    const int count = Gbr_ScanOrderedWords(r, scanned);
    for (int k = 0; k < count; ++k)
        out[k] = GbrOrderedWord{scanned[k].letter, Gbr_CompletedWordValue(r->block, scanned[k], trailingOmitted, digits),
                                scanned[k].start + scanned[k].length};
    return count;
}

namespace {

// The top bit of each byte of x (eight bytes less '0' each) that was not a decimal digit: its byte
// is above 9, so it has the top bit or gains it when 0x76 is added. The borrows of the subtraction
// and the carries of the addition reach only the bytes after the first that was no digit.
inline uint64_t nonDigitBytes(uint64_t x) { return (x | (x + 0x7676767676767676ull)) & 0x8080808080808080ull; }

// Eight bytes from d, less '0' each.
inline uint64_t digitBytes(const char* d)
{
    uint64_t v;
    std::memcpy(&v, d, sizeof v);
    return v - kGbrDigitZeros;
}

// The bytes a simple block and the line ends before it lie in: 64 from the read position, of the
// 128 the file's buffer must hold from there (the loads of eight bytes from within them stay in).
constexpr int kSimpleSpan = 64;

// The length of a run of eight or more digits at d (32 bytes from d read at most; a run that long
// is not told apart from a longer one) and, for a run shorter than a word's digit text may be, its
// value with the sign given, saturated to the 32-bit range. Out of line: few words are this long.
struct DigitRun {
    int digits;
    int32_t value;
};
[[gnu::noinline]] DigitRun longDigitRun(const char* d, bool negative)
{
    int digits = 8;
    uint64_t stops = nonDigitBytes(digitBytes(d + digits));
    while (stops == 0 && digits < kGbrDigitTextSize) {
        digits += 8;
        stops = nonDigitBytes(digitBytes(d + digits));
    }
    digits += std::countr_zero(stops) >> 3;
    if (digits >= kGbrDigitTextSize - 1)
        return DigitRun{digits, 0};
    return DigitRun{digits, Gbr_SaturatedDigitsValue(d, digits, negative)};
}

// The simple data block at p (the file's buffer at the read position), read byte by byte as the
// window's bits define it: line ends and other bytes up to the blank (and DEL) skipped and their
// '\n' counted into *line, then words (a letter of the word order, in that order, a sign or not,
// digits) and the reader's own end character, all within kSimpleSpan bytes. Each word is handed
// to put (its letter, the length of its digit text, where that starts from the block's first byte,
// its value as scanned) as it is read. The count of words, or -1 when the block there is not such a
// block (put may have been handed words of it then).
template <class Put>
[[gnu::always_inline]] inline int scanSimpleBlock(const unsigned char* p, unsigned char eob, int64_t* line,
                                                  int* firstOut, int* endOut, Put put)
{
    int i = 0;
    int64_t lines = 0;
    while (p[i] <= ' ' || p[i] == 127) {
        lines += p[i] == '\n';
        if (++i == kSimpleSpan)
            return -1;
    }
    const int first = i;
    // From here on the block's bytes from its first, within the room the span leaves.
    const unsigned char* b = p + first;
    const int room = kSimpleSpan - first;
    if (b[0] == eob)
        return -1; // an empty block
    int n = 0;
    unsigned last = 0; // the order key the next word's must pass
    for (i = 0;;) {
        const unsigned char letter = b[i];
        const unsigned key = kGbrOrderKeys.key[letter];
        if (key <= last)
            return -1;
        last = kGbrOrderKeys.after[letter];
        const unsigned char s = b[i + 1];
        if (s == eob)
            return -1; // a letter alone before the end
        const int signs = s == '+' || s == '-' ? 1 : 0;
        const char* d = reinterpret_cast<const char*>(b + i + 1 + signs);
        const uint64_t x = digitBytes(d);
        const uint64_t stops = nonDigitBytes(x);
        int len = 0;
        int32_t value = 0;
        if (stops != 0) [[likely]] {
            // Fewer than eight digits: below 10^8, nothing to saturate.
            const int digits = std::countr_zero(stops) >> 3;
            len = signs + digits;
            if (len == 0)
                return -1; // a letter with neither sign nor digits
            const auto m = digits == 0 ? 0 : static_cast<int32_t>(Gbr_DigitBytesValue(x, digits));
            value = s == '-' ? -m : m;
        } else {
            const DigitRun run = longDigitRun(d, s == '-');
            len = signs + run.digits;
            value = run.value;
            if (len >= kGbrDigitTextSize - 1)
                return -1;
        }
        if (key == kGbrGOrderKey && value == 4) [[unlikely]]
            return -1; // a comment
        put(n++, static_cast<char>(letter), len, i + 1, value);
        i += 1 + len;
        if (i >= room)
            return -1;
        if (b[i] == eob)
            break;
    }
    *line += lines;
    *firstOut = first;
    *endOut = first + i;
    return n;
}

} // namespace

void Gbr_FillSimpleWindow(GbrSimpleWindow* w, const GbrFile* f, size_t at, char endOfBlock)
{
#if defined(__SSE2__)
    w->data = f->data;
    w->dataOffset = f->dataOffset;
    w->at = at;
#if defined(__x86_64__)
    if (!w->narrow && Gbr_HasAvx2()) {
        Gbr_ClassifyWindowWide(w, f->data + at, endOfBlock);
        return;
    }
#endif
    Gbr_ClassifyWindow(w, f->data + at, endOfBlock);
#else
    (void)w, (void)f, (void)at, (void)endOfBlock;
#endif
}

#if defined(__SSE2__)
namespace {

// The run's blocks noted in its blocks.
template <bool kWide>
[[gnu::always_inline]] inline int readRunIn(GbrReader* r, GbrFile* file, GbrSimpleWindow* window, GbrSimpleRun* run)
{
    GbrSimpleBlock* blocks = run->blocks;
    return static_cast<int>(Gbr_ReadSimpleRunIn<kWide>(r, file, window, run, [&](int64_t line, int length, int count) {
        *blocks++ = GbrSimpleBlock{line, length, count};
    }));
}

#if defined(__x86_64__)
[[gnu::flatten]] GBR_AVX2_BMI int readRunWide(GbrReader* r, GbrFile* file, GbrSimpleWindow* window, GbrSimpleRun* run)
{
    return readRunIn<true>(r, file, window, run);
}
#endif

} // namespace
#endif

namespace {

// The simple data block at the file's position, read as scanSimpleBlock reads it; the reader's lines
// and the file's position moved past it. Nothing is read when the reader's end character or the
// room left in the buffer does not let simple blocks be read, or when the block is not simple.
template <class Put>
[[gnu::always_inline]] inline int readSimpleBlock(GbrReader* r, GbrFile* file, const unsigned char** text,
                                                  int* length, Put put)
{
    const size_t position = file->position;
    static_assert(2 * kSimpleSpan <= 128, "the loads of a simple read stay in the room it asks for");
    if (file->length < position || file->length - position < 128 || !Gbr_WindowReads(r))
        return -1;
    const unsigned char* p = file->data + position;
    int64_t line = r->line;
    int first = 0, e = 0;
    const int count = scanSimpleBlock(p, static_cast<unsigned char>(r->endOfBlock), &line, &first, &e, put);
    if (count < 0)
        return -1;
    r->line = r->blockLine = line;
    file->position = position + static_cast<size_t>(e) + 1;
    *text = p + first;
    *length = e - first + 1;
    return count;
}

} // namespace

bool Gbr_ReadSimpleDataBlock(GbrReader* r, GbrFile* file, const char** text, int* length,
                             GbrScannedWord out[kGbrOrderedWordsMax], int* count)
{
    const unsigned char* at = nullptr;
    *count = readSimpleBlock(r, file, &at, length, [out](int k, char letter, int len, int start, int32_t value) {
        out[k] = GbrScannedWord{letter, static_cast<uint8_t>(len), static_cast<uint16_t>(start), value};
    });
    *text = reinterpret_cast<const char*>(at);
    return *count >= 0;
}

int Gbr_ReadSimpleOrderedWords(GbrReader* r, GbrFile* file, bool trailingOmitted, int digits,
                               GbrOrderedWord out[kGbrOrderedWordsMax])
{
    const unsigned char* text = nullptr;
    int length = 0;
    const auto put = [out](int k, char letter, int len, int start, int32_t value) {
        out[k] = GbrOrderedWord{letter, value, start + len};
    };
    const int count = readSimpleBlock(r, file, &text, &length, put);
    if (count < 0)
        return -1;
    // Completed with zeros, coordinates read their digits again: each word's text runs from the
    // letter after the one before up to its end.
    if (trailingOmitted)
        for (int k = 0; k < count; ++k) {
            const int start = k == 0 ? 1 : out[k - 1].end + 1;
            const GbrScannedWord word{out[k].letter, static_cast<uint8_t>(out[k].end - start),
                                      static_cast<uint16_t>(start), out[k].value};
            out[k].value = Gbr_CompletedWordValue(reinterpret_cast<const char*>(text), word, true, digits);
        }
    // The 64 bytes from the text on lie in the buffer, and a simple block is shorter.
    static_assert(kSimpleSpan <= kGbrBlockMax, "a simple block's bytes fit in the block");
    std::memcpy(r->block, text, kSimpleSpan);
    r->block[length] = '\0';
    r->length = length;
    r->position = length;
    r->cut = false;
    r->longWord = false;
    return count;
}

int Gbr_ReadSimpleDataBlocks(GbrReader* r, GbrFile* file, GbrSimpleWindow* window, GbrSimpleRun* run)
{
#if defined(__SSE2__)
#if defined(__x86_64__)
    if (!window->narrow && Gbr_HasAvx2Bmi())
        return readRunWide(r, file, window, run);
#endif
    return readRunIn<false>(r, file, window, run);
#else
    (void)r, (void)file, (void)window;
    run->blockCount = 0;
    return 0;
#endif
}

void Gbr_SetRawOffset(GbrRawOffset* offset, int32_t dx, int32_t dy)
{
    if (offset)
        *offset = GbrRawOffset{true, dx, dy};
}

int Gbr_ConvertPoint(const GbrRawOffset* offset, const Workspace* w, int32_t x, int32_t y, GeomPoint* out)
{
    int64_t fx = x;
    int64_t fy = y;
    if (offset && offset->on) {
        fx += offset->dx;
        fy += offset->dy;
    }
    auto narrow = [](int64_t v) {
        return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v));
    };
    int clampedX = 0;
    int clampedY = 0;
    out->x = Fmt_FileToInternal(w, narrow(fx), kMachinePhotoplotter, &clampedX);
    out->y = Fmt_FileToInternal(w, narrow(fy), kMachinePhotoplotter, &clampedY);
    return clampedX || clampedY ? kGbrConvertClamped : 0;
}

int Gbr_ConvertPointCached(GbrPointCache* cache, const GbrRawOffset* offset, const Workspace* w, int32_t x, int32_t y,
                           GeomPoint* out)
{
    const WsSettings* s = w ? w->settings : nullptr;
    const int32_t units = s ? s->machineUnit[kMachinePhotoplotter] : 0;
    const int32_t decimals = s ? s->machineDecDigits[kMachinePhotoplotter] : 0;
    // An offset that is off counts as none whatever it holds. The fields are compared one by one
    // and the cache is written field by field: a copy of the offset, or of the cache, through a
    // temporary has its narrow loads wait on the wide stores before them.
    const bool on = offset && offset->on;
    const int32_t odx = on ? offset->dx : 0, ody = on ? offset->dy : 0;
    const bool sameFormat = cache->valid && cache->settings == s && cache->units == units &&
                            cache->decimals == decimals && cache->offset.on == on && cache->offset.dx == odx &&
                            cache->offset.dy == ody;
    if (sameFormat && cache->x == x && cache->y == y) {
        *out = GeomPoint{cache->outX, cache->outY};
        return cache->result;
    }
    if (!sameFormat) {
        cache->valid = true;
        cache->settings = s;
        cache->units = units;
        cache->decimals = decimals;
        cache->offset.on = on;
        cache->offset.dx = odx;
        cache->offset.dy = ody;
        cache->scale = Fmt_WholeScale(w, kMachinePhotoplotter);
    }
    const int64_t scale = cache->scale;
    const int64_t wx = (int64_t{x} + odx) * scale, wy = (int64_t{y} + ody) * scale;
    GeomPoint q;
    int result = 0;
    // Within the limit the product is the conversion exactly (the file values are 32-bit, so
    // their sums with the offset and the products stay far inside 64 bits).
    if (scale != 0 && wx <= kFmtWholeProductLimit && wx >= -kFmtWholeProductLimit && wy <= kFmtWholeProductLimit &&
        wy >= -kFmtWholeProductLimit)
        q = GeomPoint{static_cast<int32_t>(wx), static_cast<int32_t>(wy)};
    else
        result = Gbr_ConvertPoint(offset, w, x, y, &q);
    cache->x = x;
    cache->y = y;
    cache->outX = q.x;
    cache->outY = q.y;
    cache->result = result;
    *out = q;
    return result;
}

const char* Gbr_Block(const GbrReader* r) { return r->block; }
int Gbr_BlockLength(const GbrReader* r) { return r->length; }
int Gbr_ReadPosition(const GbrReader* r) { return r->position; }

void Gbr_SetReadPosition(GbrReader* r, int position)
{
    r->position = position < 0 ? 0 : (position > r->length ? r->length : position);
}

char Gbr_EndOfBlock(const GbrReader* r) { return r->endOfBlock; }
void Gbr_SetEndOfBlock(GbrReader* r, char c) { r->endOfBlock = c ? c : '*'; }
void Gbr_SetParameterMarker(GbrReader* r, char c) { r->parameterMarker = c; }
char Gbr_ParameterMarker(const GbrReader* r) { return r->parameterMarker; }
