// The pre-scan of a Gerber file: the extents of its X and Y words in file units, and the shift
// that brings them into the internal range of plus or minus 715,000,000 units. A block reader of
// its own keeps this independent of the reader's modal state: it only needs the words.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cctype>
#include <climits>
#include <cstring>
#include <cstdint>
#include <cmath>
#include <filesystem>
#include <thread>
#include <vector>


#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "gerber/gbr_file.h"
#include "gerber/gbr_import.h"
#include "gerber/internal/gbr_digits.h"
#include "gerber/internal/gbr_vectors.h"
#include "model/machine_format.h"
#include "model/units.h"

namespace {

constexpr int kScanBlockMax = 8192; // kept characters of one block; more is refused

struct SlotFormat {
    int32_t units = 0;
    int32_t zeros = kZerosLeadingOmitted;
    int32_t mode = 0;
    int32_t intDigits = 2;
    int32_t decDigits = 4;
};

SlotFormat slotFormat(const Workspace* w)
{
    SlotFormat f;
    const WsSettings* s = w ? w->settings : nullptr;
    if (!s)
        return f;
    f.units = s->machineUnit[kMachinePhotoplotter];
    f.zeros = s->machineZeros[kMachinePhotoplotter];
    f.mode = s->machineMode[kMachinePhotoplotter];
    f.intDigits = s->machineIntDigits[kMachinePhotoplotter];
    f.decDigits = s->machineDecDigits[kMachinePhotoplotter];
    if (f.decDigits < 0 || f.decDigits > 9)
        f.decDigits = 4;
    if (f.intDigits < 0 || f.intDigits > 9)
        f.intDigits = 2;
    return f;
}

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Accumulated incremental values are held within plus or minus 2^61: a word holds at most 18
// digits (below 2^60), so a sum stays exact until it is far beyond any range that can fit, and
// the span of two held values cannot overflow.
constexpr int64_t kAccumulatedLimit = int64_t{1} << 61;

int64_t accumulate(int64_t sum, int64_t v)
{
    const int64_t next = sum + v; // |sum| <= 2^61 and |v| < 2^60: no overflow
    return next > kAccumulatedLimit ? kAccumulatedLimit : (next < -kAccumulatedLimit ? -kAccumulatedLimit : next);
}

void widen(int64_t v, int64_t* lo, int64_t* hi)
{
    if (v < *lo)
        *lo = v;
    if (v > *hi)
        *hi = v;
}

// The half of a fit for one axis: the offset that brings [lo, hi] into [lower, upper].
bool fitAxis(int64_t lo, int64_t hi, int64_t lower, int64_t upper, int32_t* offset)
{
    if (lo > hi) { // no coordinate on this axis
        *offset = 0;
        return true;
    }
    // The span and the centre are taken in 128 bits: a record may hold any 64-bit extents. A
    // shift is a file value itself (the words it moves are 32-bit): one beyond that range fits
    // nothing.
    const __int128 span = __int128{hi} - lo;
    __int128 shift = 0;
    if (span < upper)
        shift = lo;
    else if (span < __int128{upper} - lower)
        shift = (__int128{lo} + hi) / 2; // C++ division rounds toward zero
    else
        return false;
    if (shift > INT32_MAX || shift < INT32_MIN)
        return false;
    *offset = static_cast<int32_t>(shift);
    return true;
}

} // namespace

GbrFileScale Gbr_FileScale(const Workspace* w, int slot)
{
    const WsSettings* s = w && slot >= 0 && slot <= 2 ? w->settings : nullptr;
    int32_t decimals = s ? s->machineDecDigits[slot] : 4;
    if (decimals < 0 || decimals > 9)
        decimals = 4;
    const bool metric = s && s->machineUnit[slot] == 1;
    return {metric, std::pow(10.0, metric ? decimals : decimals - 3)};
}

int32_t Gbr_ScaleToFile(const GbrFileScale& scale, int32_t value)
{
    double x = scale.metric ? value * scale.power * 0.000002 : value * scale.power / 12700.0;
    x = std::round(x); // half away from zero
    if (x > INT32_MAX)
        return INT32_MAX;
    if (x < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(x);
}

int32_t Fmt_InternalToFile(const Workspace* w, int32_t value, int slot)
{
    return Gbr_ScaleToFile(Gbr_FileScale(w, slot), value);
}

void Imp_ScanRecordInit(GbrScanRecord* r)
{
    *r = GbrScanRecord{};
    r->minX = r->minY = r->minIncX = r->minIncY = INT_MAX;
    r->maxX = r->maxY = r->maxIncX = r->maxIncY = INT_MIN + 1;
}

namespace {

// One X (or Y) word of `digits` digits whose first eighteen have the value v, added to the record;
// to its accumulated incremental extents too with kAccumulated (the parts of a scan in parts read
// absolute values: a part's sums would not start from the file's).
template <bool kAccumulated = true>
[[gnu::always_inline]] inline void addWord(GbrScanRecord* r, bool axisX, int64_t v, int digits, bool negative,
                                           int total)
{
    if (r->trailingZeros)
        for (int k = digits; k < total; ++k)
            v *= 10;
    if (negative)
        v = -v;
    ++r->count;
    if (axisX) {
        widen(v, &r->minX, &r->maxX);
        if constexpr (kAccumulated) {
            r->accX = accumulate(r->accX, v);
            widen(r->accX, &r->minIncX, &r->maxIncX);
        }
    } else {
        widen(v, &r->minY, &r->maxY);
        if constexpr (kAccumulated) {
            r->accY = accumulate(r->accY, v);
            widen(r->accY, &r->minIncY, &r->maxIncY);
        }
    }
}

void scanWords(const SlotFormat& f, const char* block, int length, GbrScanRecord* r)
{
    if (length >= 3 && block[0] == 'G' && block[1] == '0' && block[2] == '4')
        return;
    const int total = f.intDigits + f.decDigits;
    for (int i = 0; i < length; ++i) {
        const char axis = block[i];
        if (axis != 'X' && axis != 'Y')
            continue;
        int j = i + 1;
        bool negative = false;
        if (j < length && (block[j] == '+' || block[j] == '-'))
            negative = block[j++] == '-';
        int64_t v = 0;
        int digits = 0;
        for (; j < length && isDigit(block[j]); ++j, ++digits)
            if (digits < 18)
                v = v * 10 + (block[j] - '0');
        if (digits == 0)
            continue;
        addWord(r, axis == 'X', v, digits, negative, total);
        i = j - 1;
    }
}

// What each byte is to the scan of a source: left out, a block end, the parameter marker, an X
// or Y (either case), a sign, a digit, another kept character, or a non-ASCII byte that the
// locale decides as std::isgraph would.
enum ByteClass : uint8_t { kByteSkip, kByteEnd, kByteMarker, kByteX, kByteY, kByteSign, kByteDigit, kByteOther,
                           kByteLocale };

struct ByteTable {
    uint8_t kind[256] = {};
    constexpr ByteTable()
    {
        for (int c = 0; c < 256; ++c)
            kind[c] = c >= 0x80 ? kByteLocale : (c > ' ' && c < 127 ? kByteOther : kByteSkip);
        kind[static_cast<unsigned char>('*')] = kind[static_cast<unsigned char>('$')] = kByteEnd;
        kind[static_cast<unsigned char>('%')] = kByteMarker;
        kind[static_cast<unsigned char>('X')] = kind[static_cast<unsigned char>('x')] = kByteX;
        kind[static_cast<unsigned char>('Y')] = kind[static_cast<unsigned char>('y')] = kByteY;
        kind[static_cast<unsigned char>('+')] = kind[static_cast<unsigned char>('-')] = kByteSign;
        for (int c = '0'; c <= '9'; ++c)
            kind[c] = kByteDigit;
    }
};
constexpr ByteTable kBytes;

#if defined(__SSE2__)
// What the bytes of a window of 64 are, a bit each.
struct Window {
    uint64_t end = 0;   // '*' or '$'
    uint64_t skip = 0;  // left out: ASCII that is not graphic
    uint64_t other = 0; // what the window's blocks cannot hold: '%' and non-ASCII bytes
    uint64_t axis = 0;  // X or Y in either case
    uint64_t digit = 0;
};

// The window of the 64 bytes at p, sizeof(V) bytes at a time with the vector operations of Ops. A
// macro, not a function: the wide form is compiled for processors the build does not assume.
#define GBR_SCAN_WINDOW(Ops, w, p)                                                                               \
    do {                                                                                                         \
        using V = Ops::V;                                                                                        \
        constexpr int kLanes = static_cast<int>(sizeof(V));                                                      \
        const V star = Ops::set1('*'), dollar = Ops::set1('$'), percent = Ops::set1('%');                       \
        const V blank = Ops::set1(' '), del = Ops::set1(127), zero = Ops::set1(0), lower = Ops::set1(0x20);     \
        const V x = Ops::set1('x'), y = Ops::set1('y');                                                         \
        const V toZero = Ops::set1(static_cast<char>('0' ^ 0x80)), pastNine = Ops::set1(static_cast<char>(-128 + 10)); \
        uint64_t end = 0, skip = 0, other = 0, axis = 0, digit = 0;                                              \
        for (int k = 0; k < 64 / kLanes; ++k) {                                                                  \
            const V v = Ops::load((p) + kLanes * k);                                                             \
            const int shift = kLanes * k;                                                                        \
            const V folded = Ops::any(v, lower);                                                                 \
            end |= Ops::bits(Ops::any(Ops::eq(v, star), Ops::eq(v, dollar))) << shift;                           \
            /* Left out: the ASCII bytes up to the blank, and DEL; bytes from 0x80 up are negative. */           \
            skip |= Ops::bits(Ops::any(Ops::eq(Ops::maxu(v, blank), blank), Ops::eq(v, del))) << shift;         \
            other |= Ops::bits(Ops::any(Ops::gt(zero, v), Ops::eq(v, percent))) << shift;                        \
            axis |= Ops::bits(Ops::any(Ops::eq(folded, x), Ops::eq(folded, y))) << shift;                        \
            /* A digit: the subtraction moves '0'-'9' to the bottom of the signed bytes. */                      \
            digit |= Ops::bits(Ops::gt(pastNine, Ops::sub(v, toZero))) << shift;                                 \
        }                                                                                                        \
        *(w) = Window{end, skip, other, axis, digit};                                                            \
    } while (false)

void windowSse2(Window* w, const unsigned char* p)
{
    GBR_SCAN_WINDOW(GbrSse2, w, p);
}

#if defined(__x86_64__)
GBR_AVX2 void windowAvx2(Window* w, const unsigned char* p)
{
    GBR_SCAN_WINDOW(GbrAvx2, w, p);
}
#endif
#undef GBR_SCAN_WINDOW
#endif

// The blocks of a source scanned for their words in one pass over its bytes, as if each block were
// gathered (kept characters upper-cased, a leading '%' toggling the parameter state) and its words
// then read by scanWords: blocks inside a parameter section and comments (G04) add nothing, and a
// block of more than kScanBlockMax - 1 kept characters fails the scan. The state between two
// runs of the buffer is kept in the scan; within a run it is held in locals. Without kAccumulated
// the scan finds the absolute extents and the count alone (a part of a scan in parts).
template <bool kAccumulated>
class SourceScan {
public:
    // Narrow: windows classified 16 bytes at a time even where the processor takes 32.
    SourceScan(const SlotFormat& format, bool inParameter, GbrScanRecord* record, bool narrow = false)
        : record_(record), total_(format.intDigits + format.decDigits), inParameter_(inParameter), narrow_(narrow)
    {
    }

    bool inParameter() const { return inParameter_; }

    // Scans blocks while the source's position before a block is below `end` (a block straddling
    // `end` is read to its end); false when a block is over the limit.
    bool run(GbrFile* f, int64_t end)
    {
        if (GbrFile_Tell(f) >= end)
            return true;
        while (f->position < f->length || GbrFile_Refill(f)) {
            State s = state_;
            const unsigned char* d = f->data;
            const size_t length = f->length;
            // A block ending before this offset of the buffer is followed by another of the scan.
            const int64_t before = end - f->dataOffset;
            size_t pos = f->position;
            bool stop = false, over = false;
            for (; pos < length; ++pos) {
                const unsigned char c = d[pos];
                const uint8_t kind = kBytes.kind[c];
                if (kind == kByteDigit && s.kept > 3 && s.counts) { // most bytes: a word's digits
                    if (s.kept >= kScanBlockMax - 1) {
                        over = true;
                        break;
                    }
                    ++s.kept;
                    if (s.word == kDigits) {
                        if (s.digits < 18)
                            s.value = s.value * 10 + (c - '0');
                        ++s.digits;
                    } else if (s.word != kNone) {
                        s.value = c - '0';
                        s.digits = 1;
                        s.word = kDigits;
                    }
                    continue;
                }
                if (kind == kByteSkip)
                    continue;
                if (kind == kByteEnd) {
                    endBlock(s);
                    if (static_cast<int64_t>(pos) + 1 >= before) {
                        stop = true;
                        break;
                    }
                    continue;
                }
#if defined(__SSE2__)
                if (s.kept == 0 && kind >= kByteX && kind <= kByteOther) {
                    bool reached = false;
                    const size_t last = simpleBlocks(d, pos, length, before, &reached);
                    if (last != 0) {
                        pos = last;
                        if (reached) {
                            stop = true;
                            break;
                        }
                        continue;
                    }
                    const size_t ending = plainBlock(s, d, pos, length);
                    if (ending != 0) {
                        pos = ending;
                        if (static_cast<int64_t>(pos) + 1 >= before) {
                            stop = true;
                            break;
                        }
                        continue;
                    }
                }
#endif
                if (!keep(s, c, kind)) {
                    over = true;
                    break;
                }
            }
            state_ = s;
            if (over || stop) {
                f->position = pos + 1;
                return !over;
            }
            f->position = length;
        }
        endBlock(state_); // a last block without its end character
        return true;
    }

private:
    enum Word : uint8_t { kNone, kAxis, kSign, kDigits };

    struct State {
        int kept = 0;   // kept characters of the block so far
        int prefix = 0; // how many of them begin "G04"
        bool counts = false;
        Word word = kNone;
        bool axisX = false;
        bool negative = false;
        int digits = 0;
        int64_t value = 0;
    };

    struct KeyBounds {
        uint64_t lo = 1, hi = 0; // none
    };

#if defined(__SSE2__)
    // The blocks from `pos` (the first kept byte of a block) on read a window of 64 bytes at a
    // time while the windows hold whole blocks of plain bytes, only line ends and blanks between
    // them: each block's kept characters are then its bytes as they stand but for the case, and
    // its words are read from the window's bits. Answers the index of the last end character
    // read (0 when not one block was), `reached` set when that block ends the scan.
    size_t simpleBlocks(const unsigned char* d, size_t pos, size_t length, int64_t before, bool* reached)
    {
#if defined(__x86_64__)
        if (!narrow_ && Gbr_HasAvx2Bmi())
            return simpleBlocksWide(d, pos, length, before, reached);
#endif
        return simpleBlocksIn<false>(d, pos, length, before, reached);
    }

#if defined(__x86_64__)
    // Compiled for AVX2 and BMI as a whole, so that the wide classification of each window is inlined
    // into it.
    [[gnu::flatten]] GBR_AVX2_BMI size_t simpleBlocksWide(const unsigned char* d, size_t pos, size_t length, int64_t before,
                                                      bool* reached)
    {
        return simpleBlocksIn<true>(d, pos, length, before, reached);
    }
#endif

    template <bool kWide>
    [[gnu::always_inline]] size_t simpleBlocksIn(const unsigned char* d, size_t pos, size_t length, int64_t before,
                                                 bool* reached)
    {
        size_t last = 0;
        size_t at = pos;
        // The record in a local while the windows are read: the compiler keeps its fields at hand.
        GbrScanRecord record = *record_;
        struct WriteBack {
            GbrScanRecord* to;
            const GbrScanRecord& from;
            ~WriteBack() { *to = from; }
        } writeBack{record_, record};
        // The room keeps every load of a window, and of eight digits from within it, inside the buffer.
        while (!inParameter_ && length - at >= 128) {
            Window w;
#if defined(__x86_64__)
            if constexpr (kWide)
                windowAvx2(&w, d + at);
            else
#endif
                windowSse2(&w, d + at);
            // The window is read up to its first byte that a simple block cannot hold: a '%' or
            // foreign byte, or a byte left out inside a block (one that follows neither an end
            // character nor another byte left out; the window starts after an end character).
            const uint64_t inside = w.skip & ~(((w.end | w.skip) << 1) | 1);
            const uint64_t stopper = w.other | inside;
            uint64_t ends = w.end & (stopper ? (uint64_t{1} << std::countr_zero(stopper)) - 1 : ~uint64_t{0});
            if (ends == 0)
                break;
            uint64_t from = 0; // the bits of the block before the next end character start here
            while (ends != 0) {
                const int e = std::countr_zero(ends);
                ends &= ends - 1;
                const uint64_t block = ((uint64_t{1} << e) - 1) & ~((uint64_t{1} << from) - 1);
                const uint64_t kept = block & ~w.skip;
                if (kept != 0) {
                    const unsigned char* first = d + at + std::countr_zero(kept);
                    // A block's kept bytes lie side by side: its first three tell a comment.
                    const bool comment = (first[0] | 0x20) == 'g' && first[1] == '0' && first[2] == '4';
                    if (!comment)
                        for (uint64_t axes = w.axis & kept; axes != 0; axes &= axes - 1)
                            simpleWord(&record, d + at, std::countr_zero(axes), w.digit);
                }
                last = at + static_cast<size_t>(e);
                if (static_cast<int64_t>(last) + 1 >= before) {
                    *reached = true;
                    return last;
                }
                from = static_cast<uint64_t>(e) + 1;
            }
            at = last + 1;
        }
        return last;
    }

    // The word of the axis at index i of the window p, whose digits the bits tell: its sign, then
    // the digits up to the block's end character at the latest; an axis without digits adds nothing.
    void simpleWord(GbrScanRecord* record, const unsigned char* p, int i, uint64_t digitBits)
    {
        int j = i + 1;
        bool negative = false;
        if (p[j] == '+' || p[j] == '-')
            negative = p[j++] == '-';
        const int count = std::countr_one(digitBits >> j);
        if (count == 0)
            return;
        const char* digits = reinterpret_cast<const char*>(p + j);
        if constexpr (!kAccumulated) {
            // Most words of a large file lie within the extents found so far: their digits, taken
            // as they stand, are compared with the bounds of the words of their length and sign.
            if (count <= 8) {
                const int axis = (p[i] | 0x20) == 'x' ? 0 : 1;
                uint64_t raw;
                std::memcpy(&raw, digits, sizeof raw);
                const uint64_t key = __builtin_bswap64(raw) >> (8 * (8 - count));
                KeyBounds& b = bounds_[axis][(negative ? 9 : 0) + count];
                if (key >= b.lo && key <= b.hi) {
                    ++record->count;
                    return;
                }
                // Extents only grow: bounds found before a word widened them still hold within.
                addWord<false>(record, axis == 0, static_cast<int64_t>(Gbr_EightDigitsValue(digits, count)), count,
                               negative, total_);
                b = keyBounds(*record, axis == 0, negative, count);
                return;
            }
        }
        uint64_t value = 0;
        if (count < 16) {
            value = Gbr_ShortDigitsValue(digits, count);
        } else { // of sixteen digits or more, eighteen are taken
            for (int k = 0; k < count && k < 18; ++k)
                value = value * 10 + static_cast<uint64_t>(digits[k] - '0');
        }
        addWord<kAccumulated>(record, (p[i] | 0x20) == 'x', static_cast<int64_t>(value), count, negative, total_);
    }

    // The bounds of a word of `count` digits (at most 8) and one sign whose value lies within the
    // record's extents of the axis: a word's key is its digits as a big-endian number, whose
    // order among keys of one length is that of the digits' values.
    KeyBounds keyBounds(const GbrScanRecord& record, bool axisX, bool negative, int count) const
    {
        KeyBounds b;
        const int64_t lo = axisX ? record.minX : record.minY;
        const int64_t hi = axisX ? record.maxX : record.maxY;
        if (lo > hi)
            return b;
        // The word's value is v * scale, negated with its sign: v lies in [first, last] when it
        // does within [lo, hi].
        int64_t scale = 1;
        if (record.trailingZeros)
            for (int k = count; k < total_; ++k)
                scale *= 10;
        const int64_t from = negative ? -hi : lo, to = negative ? -lo : hi;
        if (to < 0)
            return b;
        int64_t limit = 1;
        for (int k = 0; k < count; ++k)
            limit *= 10;
        const int64_t first = from <= 0 ? 0 : (from + scale - 1) / scale;
        const int64_t last = std::min(to / scale, limit - 1);
        if (first > last)
            return b;
        b.lo = digitsKey(first, count);
        b.hi = digitsKey(last, count);
        return b;
    }

    static uint64_t digitsKey(int64_t value, int count)
    {
        uint64_t key = 0;
        for (int k = 0, shift = 0; k < count; ++k, shift += 8, value /= 10)
            key |= static_cast<uint64_t>('0' + value % 10) << shift;
        return key;
    }

    // The block that starts at `pos` read whole when it is short, lies in the buffer with room to
    // spare, and holds only plain bytes (graphic ASCII other than the ends and the marker) before
    // its end character: its kept characters are its bytes, and each word's digits are counted
    // and valued sixteen bytes at a time. Answers the index of its end character, or 0 when the
    // block is to be read byte by byte.
    size_t plainBlock(State& s, const unsigned char* d, size_t pos, size_t length)
    {
        constexpr size_t kLongest = 256;
        if (length - pos < kLongest + 48)
            return 0;
        const __m128i space = _mm_set1_epi8(' '), del = _mm_set1_epi8(127);
        const __m128i star = _mm_set1_epi8('*'), dollar = _mm_set1_epi8('$'), percent = _mm_set1_epi8('%');
        size_t ending = pos;
        for (;;) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + ending));
            // Signed compares: bytes from 0x80 up are negative, so they fail "above the blank".
            const __m128i graphic = _mm_and_si128(_mm_cmpgt_epi8(v, space), _mm_cmplt_epi8(v, del));
            const __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, star), _mm_cmpeq_epi8(v, dollar)),
                                              _mm_cmpeq_epi8(v, percent));
            const unsigned notPlain =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(stop, graphic))) ^ 0xffffu;
            if (notPlain != 0) {
                ending += static_cast<size_t>(std::countr_zero(notPlain));
                break;
            }
            ending += 16;
            if (ending - pos >= kLongest)
                return 0;
        }
        if (kBytes.kind[d[ending]] != kByteEnd)
            return 0;
        // A block of fewer than three bytes has its end character among them, which is no digit.
        const bool comment = (d[pos] == 'G' || d[pos] == 'g') && d[pos + 1] == '0' && d[pos + 2] == '4';
        if (!inParameter_ && !comment)
            plainWords(s, d, pos, ending);
        endBlock(s);
        return ending;
    }

    // The words of the plain block [begin, ending).
    void plainWords(State& s, const unsigned char* d, size_t begin, size_t ending)
    {
        const __m128i belowZero = _mm_set1_epi8('0' - 1), aboveNine = _mm_set1_epi8('9' + 1);
        for (size_t i = begin; i < ending;) {
            const uint8_t axis = kBytes.kind[d[i]];
            if (axis != kByteX && axis != kByteY) {
                ++i;
                continue;
            }
            size_t j = i + 1;
            bool negative = false;
            if (kBytes.kind[d[j]] == kByteSign)
                negative = d[j++] == '-';
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + j));
            const unsigned digitMask = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_and_si128(_mm_cmpgt_epi8(v, belowZero), _mm_cmplt_epi8(v, aboveNine))));
            int count = std::countr_zero(~digitMask); // at most 16: the mask has 16 bits
            if (count == 0) { // an axis without digits: the scan goes on after the axis
                ++i;
                continue;
            }
            uint64_t value = 0;
            if (count < 16) {
                value = Gbr_ShortDigitsValue(reinterpret_cast<const char*>(d + j), count);
            } else { // sixteen digits or more, of which eighteen are taken
                count = 0;
                for (; kBytes.kind[d[j + count]] == kByteDigit; ++count)
                    if (count < 18)
                        value = value * 10 + (d[j + count] - '0');
            }
            s.axisX = axis == kByteX;
            s.negative = negative;
            s.value = static_cast<int64_t>(value);
            s.digits = count;
            endWord(s);
            i = j + static_cast<size_t>(count);
        }
    }
#endif

    // One kept byte of the block; false when the block grows over the limit.
    bool keep(State& s, unsigned char c, uint8_t kind)
    {
        if (kind == kByteMarker && s.kept == 0) {
            inParameter_ = !inParameter_;
            return true;
        }
        if (kind == kByteLocale) {
            if (!std::isgraph(c))
                return true;
            c = static_cast<unsigned char>(std::toupper(c));
            kind = kByteOther;
        }
        if (s.kept >= kScanBlockMax - 1)
            return false;
        ++s.kept;
        if (s.kept <= 3) {
            // The block's first kept characters decide whether its words count: a block inside a
            // section or a comment adds nothing.
            if (s.kept == 1)
                s.counts = !inParameter_;
            const unsigned char upper = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
            s.prefix = s.prefix + 1 == s.kept && upper == "G04"[s.kept - 1] ? s.kept : 0;
            if (s.prefix == 3)
                s.counts = false;
        }
        if (s.counts)
            word(s, c, kind);
        return true;
    }

    void word(State& s, unsigned char c, uint8_t kind)
    {
        switch (s.word) {
        case kDigits:
            if (kind == kByteDigit) {
                if (s.digits < 18)
                    s.value = s.value * 10 + (c - '0');
                ++s.digits;
                return;
            }
            endWord(s);
            break;
        case kAxis:
            if (kind == kByteSign) {
                s.negative = c == '-';
                s.word = kSign;
                return;
            }
            [[fallthrough]];
        case kSign:
            if (kind == kByteDigit) {
                s.value = c - '0';
                s.digits = 1;
                s.word = kDigits;
                return;
            }
            s.word = kNone; // an axis without digits: the byte is read afresh
            break;
        case kNone: break;
        }
        if (kind == kByteX || kind == kByteY) {
            s.word = kAxis;
            s.axisX = kind == kByteX;
            s.negative = false;
        }
    }

    void endWord(State& s)
    {
        s.word = kNone;
        addWord<kAccumulated>(record_, s.axisX, s.value, s.digits, s.negative, total_);
    }

    void endBlock(State& s)
    {
        if (s.word == kDigits)
            endWord(s);
        s.word = kNone;
        s.kept = 0;
        s.prefix = 0;
        s.counts = false;
    }

    GbrScanRecord* record_;
    KeyBounds bounds_[2][18]; // by axis, sign and count of digits: none until a word of them is read
    int total_;
    bool inParameter_;
    bool narrow_;
    State state_;
};

// The blocks of one part of a source: those that start at or after `begin` and before `end` (a
// block starts at the source's start and after each end character). The last one is read to its
// end, past `end` when it straddles it. The parameter state at the part's start is given; the
// part answers the state after its last block.
struct PartScan {
    GbrScanRecord record;
    bool inParameterAtEnd = false;
    bool failed = false;  // a block over the limit
    bool unread = false;  // the source could not be opened, positioned or read
};

void scanPart(const GbrPreScanOpener& open, int64_t begin, int64_t end, bool inParameter, const SlotFormat& format,
              PartScan* out)
{
    // The record is kept here and handed over at the end: the parts' records lie side by side,
    // and threads writing next to one another would take each other's cache lines.
    GbrScanRecord record;
    Imp_ScanRecordInit(&record);
    record.trailingZeros = format.zeros == kZerosTrailingOmitted;
    out->record = record;
    GbrFile* f = open();
    if (!f || !GbrFile_Seek(f, begin > 0 ? begin - 1 : 0)) {
        out->unread = true;
        if (f)
            GbrFile_Close(f);
        return;
    }
    if (begin > 0) { // the first block starts after the first end character from begin - 1 on
        int c;
        while ((c = GbrFile_Get(f)) != kGbrEof && kBytes.kind[c] != kByteEnd) {
        }
    }
    SourceScan<false> scan(format, inParameter, &record);
    out->failed = !scan.run(f, end);
    out->record = record;
    out->unread = f->error;
    out->inParameterAtEnd = scan.inParameter();
    GbrFile_Close(f);
}

void joinRecord(GbrScanRecord* into, const GbrScanRecord& part)
{
    if (part.minX <= part.maxX) { // a part without X words leaves the extents as they are
        widen(part.minX, &into->minX, &into->maxX);
        widen(part.maxX, &into->minX, &into->maxX);
    }
    if (part.minY <= part.maxY) {
        widen(part.minY, &into->minY, &into->maxY);
        widen(part.maxY, &into->minY, &into->maxY);
    }
    into->count += part.count;
}

} // namespace

void Gbr_ScanBlockWords(const Workspace* w, const char* block, int length, GbrScanRecord* r)
{
    scanWords(slotFormat(w), block, length, r);
}

int Gbr_PreScanParts(Workspace* w, const GbrPreScanOpener& open, int64_t size, int64_t partBytes, unsigned threads,
                     int32_t offset[2])
{
    const SlotFormat format = slotFormat(w);
    const auto scanWhole = [&] {
        GbrFile* f = open();
        if (!f)
            return static_cast<int>(kGbrPreScanFails);
        const int r = Gbr_PreScanSource(w, f, offset);
        GbrFile_Close(f);
        return r;
    };
    // Incremental values are sums over the whole file: its parts are not independent.
    if (format.mode == 1 || partBytes <= 0 || size <= partBytes)
        return scanWhole();
    const size_t parts = static_cast<size_t>((size + partBytes - 1) / partBytes);
    std::vector<PartScan> scans(parts);
    // Every part is first read as if it started outside a parameter section; the state each one
    // really starts in is known once the parts before it are read, and a part that starts inside a
    // section (rare: sections are short) is read again.
    std::atomic<size_t> next {0};
    auto work = [&] {
        for (size_t k; (k = next.fetch_add(1)) < parts;)
            scanPart(open, static_cast<int64_t>(k) * partBytes, std::min(size, static_cast<int64_t>(k + 1) * partBytes),
                     false, format, &scans[k]);
    };
    std::vector<std::thread> helpers;
    const size_t wanted = std::min<size_t>(parts, std::max(1u, threads));
    for (size_t i = 1; i < wanted; ++i)
        helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers)
        t.join();
    GbrScanRecord r;
    Imp_ScanRecordInit(&r);
    r.trailingZeros = format.zeros == kZerosTrailingOmitted;
    bool inParameter = false;
    for (size_t k = 0; k < parts; ++k) {
        PartScan& s = scans[k];
        if (inParameter && !s.unread && !s.failed)
            scanPart(open, static_cast<int64_t>(k) * partBytes, std::min(size, static_cast<int64_t>(k + 1) * partBytes),
                     true, format, &s);
        if (s.unread) // read as one source, as a file that cannot be split is
            return scanWhole();
        if (s.failed)
            return kGbrPreScanFails;
        joinRecord(&r, s.record);
        inParameter = s.inParameterAtEnd;
    }
    return Gbr_PreScanFit(w, &r, offset) ? kGbrPreScanFails : kGbrPreScanFits;
}

int Gbr_PreScanFit(const Workspace* w, const GbrScanRecord* r, int32_t offset[2])
{
    const bool incremental = slotFormat(w).mode == 1;
    const int64_t upper = Fmt_InternalToFile(w, kUnitsLimit, kMachinePhotoplotter);
    const int64_t lower = Fmt_InternalToFile(w, -kUnitsLimit, kMachinePhotoplotter);
    const bool x = fitAxis(incremental ? r->minIncX : r->minX, incremental ? r->maxIncX : r->maxX, lower, upper,
                           &offset[0]);
    const bool y = fitAxis(incremental ? r->minIncY : r->minY, incremental ? r->maxIncY : r->maxY, lower, upper,
                           &offset[1]);
    return x && y ? 0 : 1;
}

int Gbr_PreScan(Workspace* w, const char* path, int32_t offset[2])
{
    if (!path)
        return kGbrPreScanFails;
    // A large file is read in parts on the spare cores: the import waits for its answer.
    constexpr int64_t kPartBytes = int64_t{8} << 20;
    std::error_code error;
    const auto bytes = std::filesystem::file_size(path, error);
    const int64_t size = error ? 0 : static_cast<int64_t>(bytes);
    const unsigned threads = std::min(8u, std::thread::hardware_concurrency());
    return Gbr_PreScanParts(w, [path] { return GbrFile_Open(path); }, size, kPartBytes, threads, offset);
}

bool Gbr_ScanSourceExtents(const Workspace* w, GbrFile* f, GbrScanRecord* r, bool narrow)
{
    Imp_ScanRecordInit(r);
    const SlotFormat format = slotFormat(w);
    r->trailingZeros = format.zeros == kZerosTrailingOmitted;
    SourceScan<true> scan(format, false, r, narrow);
    return scan.run(f, INT64_MAX);
}

int Gbr_PreScanSource(Workspace* w, GbrFile* f, int32_t offset[2])
{
    GbrScanRecord r;
    if (!Gbr_ScanSourceExtents(w, f, &r))
        return kGbrPreScanFails;
    return Gbr_PreScanFit(w, &r, offset) ? kGbrPreScanFails : kGbrPreScanFits;
}
