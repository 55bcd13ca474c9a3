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

int32_t Gbr_InternalToFile(const Workspace* w, int32_t value, int slot)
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

// The value in file units of a word of `digits` digits whose first eighteen have the value v.
inline int64_t wordValue(const GbrScanRecord& r, int64_t v, int digits, bool negative, int total)
{
    if (r.trailingZeros)
        for (int k = digits; k < total; ++k)
            v *= 10;
    return negative ? -v : v;
}

// One X (or Y) word of `digits` digits whose first eighteen have the value v, added to the record;
// to its accumulated incremental extents too with kAccumulated (the parts of a scan in parts read
// absolute values: a part's sums would not start from the file's).
template <bool kAccumulated = true>
[[gnu::always_inline]] inline void addWord(GbrScanRecord* r, bool axisX, int64_t v, int digits, bool negative,
                                           int total)
{
    v = wordValue(*r, v, digits, negative, total);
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
    uint64_t x = 0;     // X in either case
    uint64_t y = 0;     // Y in either case
    uint64_t digit = 0;
    uint64_t g = 0;     // G in either case, the first of a comment's "G04"
    uint64_t sign = 0;  // '+' or '-'
    uint64_t minus = 0;
};

// The window of the 64 bytes at p, sizeof(V) bytes at a time with the vector operations of Ops. A
// macro, not a function: the wide form is compiled for processors the build does not assume.
#define GBR_SCAN_WINDOW(Ops, w, p)                                                                               \
    do {                                                                                                         \
        using V = Ops::V;                                                                                        \
        constexpr int kLanes = static_cast<int>(sizeof(V));                                                      \
        const V star = Ops::set1('*'), dollar = Ops::set1('$'), percent = Ops::set1('%');                       \
        const V blank = Ops::set1(' '), del = Ops::set1(127), zero = Ops::set1(0), lower = Ops::set1(0x20);     \
        const V x = Ops::set1('x'), y = Ops::set1('y'), g = Ops::set1('g');                                     \
        const V plus = Ops::set1('+'), minus = Ops::set1('-');                                                   \
        const V toZero = Ops::set1(static_cast<char>('0' ^ 0x80)), pastNine = Ops::set1(static_cast<char>(-128 + 10)); \
        uint64_t end = 0, skip = 0, other = 0, axisX = 0, axisY = 0, digit = 0, gs = 0, signs = 0, minuses = 0;  \
        for (int k = 0; k < 64 / kLanes; ++k) {                                                                  \
            const V v = Ops::load((p) + kLanes * k);                                                             \
            const int shift = kLanes * k;                                                                        \
            const V folded = Ops::any(v, lower);                                                                 \
            end |= Ops::bits(Ops::any(Ops::eq(v, star), Ops::eq(v, dollar))) << shift;                           \
            /* Left out: the ASCII bytes up to the blank, and DEL; bytes from 0x80 up are negative. */           \
            skip |= Ops::bits(Ops::any(Ops::eq(Ops::maxu(v, blank), blank), Ops::eq(v, del))) << shift;         \
            other |= Ops::bits(Ops::any(Ops::gt(zero, v), Ops::eq(v, percent))) << shift;                        \
            axisX |= Ops::bits(Ops::eq(folded, x)) << shift;                                                     \
            axisY |= Ops::bits(Ops::eq(folded, y)) << shift;                                                     \
            gs |= Ops::bits(Ops::eq(folded, g)) << shift;                                                        \
            const V negative = Ops::eq(v, minus);                                                                \
            signs |= Ops::bits(Ops::any(Ops::eq(v, plus), negative)) << shift;                                   \
            minuses |= Ops::bits(negative) << shift;                                                             \
            /* A digit: the subtraction moves '0'-'9' to the bottom of the signed bytes. */                      \
            digit |= Ops::bits(Ops::gt(pastNine, Ops::sub(v, toZero))) << shift;                                 \
        }                                                                                                        \
        *(w) = Window{end, skip, other, axisX, axisY, digit, gs, signs, minuses};                                \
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
        for (auto& axis : keys_) {
            std::fill(std::begin(axis[0]), std::end(axis[0]), UINT64_MAX);
            std::fill(std::begin(axis[1]), std::end(axis[1]), 0);
        }
    }

    bool inParameter() const { return inParameter_; }

    // Scans blocks while the source's position before a block is below `end` (a block straddling
    // `end` is read to its end); false when a block is over the limit.
    bool run(GbrFile* f, int64_t end)
    {
        const bool read = scanBlocks(f, end);
#if defined(__SSE2__)
        addKeys();
#endif
        return read;
    }

private:
    bool scanBlocks(GbrFile* f, int64_t end)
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
        // With kAccumulated the record is a local while the windows are read: the compiler keeps
        // its sums at hand. Without, the windows count their words and widen keys.
        GbrScanRecord record = *record_;
        int32_t counted = 0;
        struct WriteBack {
            GbrScanRecord* to;
            const GbrScanRecord& from;
            const int32_t& counted;
            ~WriteBack()
            {
                if constexpr (kAccumulated)
                    *to = from;
                else
                    to->count += counted;
            }
        } writeBack{record_, record, counted};
        // The room keeps every load of a window, and of sixteen digits from within it, inside the buffer.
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
            const uint64_t between = ((w.end | w.skip) << 1) | 1;
            const uint64_t stopper = w.other | (w.skip & ~between);
            uint64_t ends = w.end & (stopper ? lowBits(std::countr_zero(stopper)) : ~uint64_t{0});
            if (ends == 0)
                break;
            // The part's last block is the first that ends at or after before - 1.
            const int64_t reach = before - 1 - static_cast<int64_t>(at);
            bool done = false;
            if (reach < 64) [[unlikely]] {
                const uint64_t beyond = reach <= 0 ? ends : ends & ~lowBits(static_cast<int>(reach));
                if (beyond != 0) {
                    ends &= lowBits(std::countr_zero(beyond)) | (beyond & (~beyond + 1));
                    done = true;
                }
            }
            const int e = 63 - std::countl_zero(ends); // the end of the window's last block read
            const uint64_t read = lowBits(e);
            uint64_t xs = w.x & read, ys = w.y & read;
            // A block's kept bytes lie side by side, the first after an end or a byte left out:
            // a comment's first three are "G04", and its words do not count.
            for (uint64_t g = w.g & ~(w.skip | w.end) & between & read; g != 0; g &= g - 1) {
                const int first = std::countr_zero(g);
                if (d[at + first + 1] == '0' && d[at + first + 2] == '4') {
                    const uint64_t comment = lowBits(std::countr_zero(w.end & ~lowBits(first))) & ~lowBits(first);
                    xs &= ~comment;
                    ys &= ~comment;
                }
            }
            // Where each word's digits start: after its letter, or after the letter and a sign. An
            // axis without digits starts none.
            const uint64_t xSigned = (xs << 1) & w.sign, ySigned = (ys << 1) & w.sign;
            const uint64_t xStarts = w.digit & ((xs << 1) | (xSigned << 1));
            const uint64_t yStarts = w.digit & ((ys << 1) | (ySigned << 1));
            const uint64_t negative = w.digit & (((xSigned | ySigned) & w.minus) << 1);
            const unsigned char* p = d + at;
            if constexpr (kAccumulated) {
                valuedWords(&record, p, xStarts, true, negative, w.digit);
                valuedWords(&record, p, yStarts, false, negative, w.digit);
            } else {
                const uint64_t notDigit = ~w.digit;
                uint64_t xLong = keyedWords(p, xStarts & ~negative, keys_[0][0], notDigit);
                uint64_t yLong = keyedWords(p, yStarts & ~negative, keys_[1][0], notDigit);
                if (negative != 0) {
                    xLong |= keyedWords(p, xStarts & negative, keys_[0][0] + 9, notDigit);
                    yLong |= keyedWords(p, yStarts & negative, keys_[1][0] + 9, notDigit);
                }
                counted += std::popcount((xStarts | yStarts) & ~(xLong | yLong));
                if ((xLong | yLong) != 0) [[unlikely]] {
                    valuedWords(record_, p, xLong, true, negative, w.digit);
                    valuedWords(record_, p, yLong, false, negative, w.digit);
                }
            }
            last = at + static_cast<size_t>(e);
            if (done) {
                *reached = true;
                return last;
            }
            at = last + 1;
        }
        return last;
    }

    static uint64_t lowBits(int n) { return (uint64_t{1} << n) - 1; } // n below 64

    // The words whose digits start at the bits `starts` of the window p, whose digits the bits
    // `notDigit` end (the block's end character at the latest), each of up to eight digits as a
    // key: its digits as they stand, the first the highest byte, whose order among keys of one
    // length is that of their values. A key beyond the range of its axis, sign and length (from
    // range[count] to range[18 + count]) widens it. Answers the starts of longer words, not read.
    static uint64_t keyedWords(const unsigned char* p, uint64_t starts, uint64_t* range, uint64_t notDigit)
    {
        // The bytes of a word of each length, from the first on.
        static constexpr uint64_t kDigitBytes[9] = {0, 0xff, 0xffff, 0xffffff, 0xffffffff, 0xffffffffff,
                                                    0xffffffffffff, 0xffffffffffffff, ~uint64_t{0}};
        uint64_t longs = 0;
        for (; starts != 0; starts &= starts - 1) {
            const int j = __builtin_ctzll(starts);
            const int count = __builtin_ctzll(notDigit >> j); // not 0: the block's end follows
            if (count > 8) [[unlikely]] {
                longs |= starts & (~starts + 1);
                continue;
            }
            uint64_t raw;
            std::memcpy(&raw, p + j, sizeof raw);
            const uint64_t key = __builtin_bswap64(raw & kDigitBytes[count]);
            // Most words of a large file lie within the range found so far.
            uint64_t& lo = range[count];
            uint64_t& hi = range[18 + count];
            if (key < lo || key > hi) [[unlikely]] {
                lo = std::min(lo, key);
                hi = std::max(hi, key);
            }
        }
        return longs;
    }

    // The words of one axis whose digits start at the bits `starts` of the window p, in their
    // order, each read as its value, negated where `negative` has its bit.
    void valuedWords(GbrScanRecord* record, const unsigned char* p, uint64_t starts, bool axisX, uint64_t negative,
                     uint64_t digitBits)
    {
        for (; starts != 0; starts &= starts - 1) {
            const int j = __builtin_ctzll(starts);
            const int count = __builtin_ctzll(~digitBits >> j);
            const char* digits = reinterpret_cast<const char*>(p + j);
            uint64_t value = 0;
            if (count < 16) {
                value = Gbr_ShortDigitsValue(digits, count);
            } else { // of sixteen digits or more, eighteen are taken
                for (int k = 0; k < count && k < 18; ++k)
                    value = value * 10 + static_cast<uint64_t>(digits[k] - '0');
            }
            addWord<kAccumulated>(record, axisX, static_cast<int64_t>(value), count, (negative >> j) & 1, total_);
        }
    }

    // The ranges of keys found, added to the record as the values of their words.
    void addKeys()
    {
        for (int axis = 0; axis < 2; ++axis)
            for (int k = 1; k < 18; ++k) {
                uint64_t& lo = keys_[axis][0][k];
                uint64_t& hi = keys_[axis][1][k];
                if (lo > hi)
                    continue;
                const int count = k > 9 ? k - 9 : k;
                for (const uint64_t key : {lo, hi}) {
                    int64_t digits = 0;
                    for (int b = 0; b < count; ++b)
                        digits = digits * 10 + static_cast<int64_t>((key >> (56 - 8 * b)) & 0xff) - '0';
                    const int64_t value = wordValue(*record_, digits, count, k > 9, total_);
                    if (axis == 0)
                        widen(value, &record_->minX, &record_->maxX);
                    else
                        widen(value, &record_->minY, &record_->maxY);
                }
                lo = UINT64_MAX;
                hi = 0;
            }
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
    // The least and the greatest keys by axis, then by sign and count of digits (none while the
    // least is above the greatest).
    uint64_t keys_[2][2][18];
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
    const int64_t upper = Gbr_InternalToFile(w, kUnitsLimit, kMachinePhotoplotter);
    const int64_t lower = Gbr_InternalToFile(w, -kUnitsLimit, kMachinePhotoplotter);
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

namespace {

template <bool kAccumulated>
bool scanSource(const Workspace* w, GbrFile* f, GbrScanRecord* r, bool narrow)
{
    Imp_ScanRecordInit(r);
    const SlotFormat format = slotFormat(w);
    r->trailingZeros = format.zeros == kZerosTrailingOmitted;
    SourceScan<kAccumulated> scan(format, false, r, narrow);
    return scan.run(f, INT64_MAX);
}

} // namespace

bool Gbr_ScanSourceExtents(const Workspace* w, GbrFile* f, GbrScanRecord* r, bool narrow)
{
    return scanSource<true>(w, f, r, narrow);
}

bool Gbr_ScanSourceAbsoluteExtents(const Workspace* w, GbrFile* f, GbrScanRecord* r, bool narrow)
{
    return scanSource<false>(w, f, r, narrow);
}

int Gbr_PreScanSource(Workspace* w, GbrFile* f, int32_t offset[2])
{
    GbrScanRecord r;
    if (!Gbr_ScanSourceExtents(w, f, &r))
        return kGbrPreScanFails;
    return Gbr_PreScanFit(w, &r, offset) ? kGbrPreScanFails : kGbrPreScanFits;
}
