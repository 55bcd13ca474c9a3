#pragma once
// Simple data blocks (gbr_block.h) read straight from a file's buffer through a window of 64 bytes
// whose bytes are classified a bit each: shared by the reader of one block at a time and the
// readers of runs of them, which keep of each block what they need with a function of their own.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "gerber/gbr_block.h"
#include "gerber/gbr_file.h"
#include "gerber/internal/gbr_digits.h"
#include "gerber/internal/gbr_vectors.h"

// The lettered slots of the word order; every other letter goes to the catch-all slot.
inline constexpr char kGbrWordOrder[] = "NGXYZIJKWCTUVDM";
inline constexpr int kGbrLetteredSlots = 15;
inline constexpr int kGbrGSlot = 1;
static_assert(kGbrLetteredSlots + 1 == kGbrWordSlots, "the reader holds the lettered slots and a catch-all one");
static_assert(kGbrWordOrder[kGbrGSlot] == 'G', "the G slot follows N");

// The word-order slot of every byte, made once from kGbrWordOrder.
struct GbrSlotTable {
    uint8_t slot[256] = {};
    constexpr GbrSlotTable()
    {
        for (int c = 0; c < 256; ++c)
            slot[c] = kGbrLetteredSlots;
        for (int i = 0; i < kGbrLetteredSlots; ++i)
            slot[static_cast<unsigned char>(kGbrWordOrder[i])] = static_cast<uint8_t>(i);
    }
};
inline constexpr GbrSlotTable kGbrSlots;

inline int Gbr_LetterSlot(char letter) { return kGbrSlots.slot[static_cast<unsigned char>(letter)]; }

#if defined(__SSE2__)
// What each byte of the 64 at p is, a bit each, sizeof(V) bytes at a time, with the vector
// operations of Ops. A byte within [lo, hi] is found with a subtraction and a signed compare: the
// subtraction moves the range to the bottom of the signed bytes. A macro, not a function: the
// wide form is compiled for processors the build does not assume, and a function shared by both
// would be compiled for one of them only.
#define GBR_CLASSIFY_WINDOW(Ops, w, p, endOfBlock)                                                              \
    do {                                                                                                         \
        using V = Ops::V;                                                                                        \
        constexpr int kLanes = static_cast<int>(sizeof(V));                                                      \
        const V eob = Ops::set1(endOfBlock), star = Ops::set1('*'), dollar = Ops::set1('$');                    \
        const V newline = Ops::set1('\n'), plus = Ops::set1('+'), minus = Ops::set1('-');                       \
        const V blank = Ops::set1(' '), del = Ops::set1(127);                                                   \
        const V toA = Ops::set1(static_cast<char>('A' ^ 0x80)), pastZ = Ops::set1(static_cast<char>(-128 + 26)); \
        const V toZero = Ops::set1(static_cast<char>('0' ^ 0x80));                                              \
        const V pastNine = Ops::set1(static_cast<char>(-128 + 10));                                             \
        uint64_t end = 0, skip = 0, line = 0, letter = 0, sign = 0, digit = 0;                                   \
        for (int k = 0; k < 64 / kLanes; ++k) {                                                                  \
            const V v = Ops::load((p) + kLanes * k);                                                             \
            const int shift = kLanes * k;                                                                        \
            end |= Ops::bits(Ops::any(Ops::any(Ops::eq(v, star), Ops::eq(v, dollar)), Ops::eq(v, eob))) << shift; \
            /* Left out: the ASCII bytes up to the blank, and DEL (bytes from 0x80 up are kept). */              \
            skip |= Ops::bits(Ops::any(Ops::eq(Ops::maxu(v, blank), blank), Ops::eq(v, del))) << shift;         \
            line |= Ops::bits(Ops::eq(v, newline)) << shift;                                                     \
            letter |= Ops::bits(Ops::gt(pastZ, Ops::sub(v, toA))) << shift;                                      \
            sign |= Ops::bits(Ops::any(Ops::eq(v, plus), Ops::eq(v, minus))) << shift;                           \
            digit |= Ops::bits(Ops::gt(pastNine, Ops::sub(v, toZero))) << shift;                                 \
        }                                                                                                        \
        (w)->end = end;                                                                                          \
        (w)->skip = skip;                                                                                        \
        (w)->line = line;                                                                                        \
        (w)->letter = letter;                                                                                    \
        (w)->sign = sign;                                                                                        \
        (w)->digit = digit;                                                                                      \
        (w)->misplaced = ~(letter | sign | digit) | (sign & ~(letter << 1)) | (letter & ((letter | end) >> 1));     \
    } while (false)

// The bits of the window of the 64 bytes at p, 16 bytes at a time.
inline void Gbr_ClassifyWindow(GbrSimpleWindow* w, const unsigned char* p, char endOfBlock)
{
    GBR_CLASSIFY_WINDOW(GbrSse2, w, p, endOfBlock);
}

#if defined(__x86_64__)
// The same 32 bytes at a time: only for a caller compiled for AVX2, once Gbr_HasAvx2() holds.
inline GBR_AVX2 void Gbr_ClassifyWindowWide(GbrSimpleWindow* w, const unsigned char* p, char endOfBlock)
{
    GBR_CLASSIFY_WINDOW(GbrAvx2, w, p, endOfBlock);
}
#endif
#undef GBR_CLASSIFY_WINDOW

// The scanned word as its eight bytes, put in with one store: its fields stored one by one would
// be four stores a word.
inline void Gbr_PutScannedWord(GbrScannedWord* to, char letter, int length, int start, int32_t value)
{
    if constexpr (std::endian::native == std::endian::little) {
        static_assert(offsetof(GbrScannedWord, length) == 1 && offsetof(GbrScannedWord, start) == 2 &&
                          offsetof(GbrScannedWord, value) == 4,
                      "a scanned word's fields lie as packed");
        const uint64_t packed =
            uint64_t{static_cast<unsigned char>(letter)} | uint64_t{static_cast<uint8_t>(length)} << 8 |
            uint64_t{static_cast<uint16_t>(start)} << 16 | uint64_t{static_cast<uint32_t>(value)} << 32;
        std::memcpy(to, &packed, sizeof packed);
    } else {
        *to = GbrScannedWord{letter, static_cast<uint8_t>(length), static_cast<uint16_t>(start), value};
    }
}

// The simple data block at `position` of the window's buffer (at most 63 bytes past the window's
// start): 1 when it is one, its first byte and end character (in the window) and words set and
// the line ends before it counted into *line; 0 when the block there is not simple; -1 when the
// window holds no end of a block after the position.
[[gnu::always_inline]] inline int Gbr_SimpleBlockAt(const GbrSimpleWindow& w, size_t position, char eob, int64_t* line,
                                                    int* firstOut, int* endOut, GbrScannedWord* out, int* count)
{
    const int q = static_cast<int>(position - w.at);
    const uint64_t kept = ~w.skip & (~uint64_t{0} << q);
    if (kept == 0)
        return -1;
    const int first = std::countr_zero(kept);
    const uint64_t ends = w.end & (~uint64_t{0} << first);
    if (ends == 0)
        return -1;
    const int e = std::countr_zero(ends);
    const unsigned char* p = w.data + w.at;
    const uint64_t endBit = uint64_t{1} << e;
    // Letters, each with a sign and digits or digits alone, then the reader's own end character: not
    // empty (the end may be a letter), a letter first, nothing misplaced before the end (a letter
    // just before it is: no end lies between).
    const uint64_t range = endBit - (uint64_t{1} << first);
    if (range == 0 || ((w.letter >> first) & 1) == 0 || p[e] != static_cast<unsigned char>(eob) ||
        (range & w.misplaced) != 0)
        return 0;
    int n = 0;
    // The slot the next word's must lie above: a G word's less one, since G words may follow it.
    int below = -1;
    for (uint64_t letters = w.letter & range; letters != 0;) {
        const int i = std::countr_zero(letters);
        letters &= letters - 1;
        const int len = std::countr_zero(letters | endBit) - i - 1;
        const char letter = static_cast<char>(p[i]);
        const int slot = Gbr_LetterSlot(letter);
        // Above the last and a lettered slot in one compare.
        if (static_cast<unsigned>(slot - below - 1) >= static_cast<unsigned>(kGbrLetteredSlots - below - 1))
            return 0;
        const bool g = slot == kGbrGSlot;
        below = slot - static_cast<int>(g);
        const char* t = reinterpret_cast<const char*>(p + i + 1);
        const bool negative = t[0] == '-';
        const int signed_ = static_cast<int>(negative | (t[0] == '+'));
        const int digits = len - signed_;
        int32_t value = 0;
        if (digits <= 8) {
            // Below 10^8: nothing to saturate.
            const auto m = static_cast<int32_t>(Gbr_EightDigitsValue(t + signed_, digits));
            value = negative ? -m : m;
        } else {
            if (len >= kGbrDigitTextSize - 1)
                return 0;
            uint64_t magnitude = 0;
            if (digits < 16) {
                magnitude = Gbr_ShortDigitsValue(t + signed_, digits);
            } else {
                for (int k = 0; k < digits; ++k)
                    magnitude = magnitude * 10 + static_cast<unsigned>(t[signed_ + k] - '0');
            }
            const int64_t v = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
            value = static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v));
        }
        if (g) [[unlikely]] {
            if (value == 4)
                return 0; // a comment
        }
        Gbr_PutScannedWord(out + n++, letter, len, i + 1 - first, value);
    }
    // Mostly one line end before a block: counted bit by bit (a population count is a call on
    // processors the build does not assume it of).
    for (uint64_t breaks = w.line & ((uint64_t{1} << first) - (uint64_t{1} << q)); breaks != 0; breaks &= breaks - 1)
        ++*line;
    *firstOut = first;
    *endOut = e;
    *count = n;
    return 1;
}

// Whether the window may read the reader's blocks: its end character is graphic (a blank, line
// end or DEL as the end would end the empty blocks the window skips), not a digit (it would run
// on a word's digits) and not the parameter marker (which opens a section before it ends a
// block), and the marker, if any, is the '%' that no simple block holds.
inline bool Gbr_WindowReads(const GbrReader* r)
{
    const auto eob = static_cast<unsigned char>(r->endOfBlock);
    return eob > ' ' && eob < 127 && (eob < '0' || eob > '9') && r->endOfBlock != r->parameterMarker &&
           (r->parameterMarker == 0 || r->parameterMarker == '%');
}

// Gbr_ReadSimpleDataBlocks with what is kept of each block left to keep(line, length, count),
// called once its text and words are in the run's room (the run's blocks are not used), 32 bytes
// at a time with kWide (for a caller compiled for AVX2). The window is held in locals while the
// run is read: the texts' stores may alias any byte, and a window in memory would be read again
// after each of them.
template <bool kWide, class Keep>
[[gnu::always_inline]] inline size_t Gbr_ReadSimpleRunIn(GbrReader* r, GbrFile* file, GbrSimpleWindow* window,
                                                         GbrSimpleRun* run, Keep&& keep)
{
    run->blockCount = 0;
    if (!Gbr_WindowReads(r) || file->length < file->position)
        return 0;
    const char eob = r->endOfBlock;
    const unsigned char* d = file->data;
    // A block is read from below this offset of the buffer: the 128 bytes from it keep the window's
    // loads, the loads of eight digits from within it and the copy of its text in the buffer; from
    // the run's end on, none is.
    size_t limit = file->length >= 128 ? file->length - 127 : 0;
    const int64_t before = run->end - file->dataOffset;
    if (before < static_cast<int64_t>(limit))
        limit = before > 0 ? static_cast<size_t>(before) : 0;
    GbrSimpleWindow w = *window;
    const auto fill = [&](size_t at) {
        w.data = d;
        w.dataOffset = file->dataOffset;
        w.at = at;
#if defined(__x86_64__)
        if constexpr (kWide)
            Gbr_ClassifyWindowWide(&w, d + at, eob);
        else
#endif
            Gbr_ClassifyWindow(&w, d + at, eob);
    };
    const bool sameBuffer = w.data == d && w.dataOffset == file->dataOffset;
    size_t position = file->position;
    if (position < limit && (!sameBuffer || position < w.at || position - w.at >= 64))
        fill(position);
    int64_t line = r->line;
    // The room as pointers: fewer values for the loop to hold.
    char* text = run->texts + run->textLength;
    char* const textEnd = run->texts + run->textLimit;
    GbrScannedWord* word = run->words + run->wordCount;
    GbrScannedWord* const wordLast = run->words + run->wordLimit;
    size_t taken = 0;
    const size_t blockLimit = run->blockLimit;
    while (taken < blockLimit && text < textEnd && word <= wordLast && position < limit) {
        if (position - w.at >= 64)
            fill(position);
        int first = 0, e = 0, count = 0;
        int found = Gbr_SimpleBlockAt(w, position, eob, &line, &first, &e, word, &count);
        if (found < 0 && position != w.at) { // the block may run on past the window: one from the position
            fill(position);
            found = Gbr_SimpleBlockAt(w, position, eob, &line, &first, &e, word, &count);
        }
        if (found <= 0)
            break;
        const int blockLength = e - first + 1;
        // The 64 bytes from the block's first lie in the buffer, and the run's texts keep room for them.
        std::memcpy(text, d + w.at + static_cast<size_t>(first), kGbrSimpleText);
        keep(line, blockLength, count);
        ++taken;
        text += blockLength;
        word += count;
        position = w.at + static_cast<size_t>(e) + 1;
    }
    *window = w;
    if (taken > 0) {
        r->line = r->blockLine = line;
        file->position = position;
        run->textLength = static_cast<size_t>(text - run->texts);
        run->wordCount = static_cast<size_t>(word - run->words);
    }
    run->blockCount = taken;
    return taken;
}
#endif
