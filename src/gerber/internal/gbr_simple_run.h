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

// The order key of each byte: 2 and up, two a slot, for the letters of the word order; 0 for any
// other byte. A word's key must pass the last word's, and a G word counts one below its own, so
// that G words may follow each other.
struct GbrOrderKeys {
    uint8_t key[256] = {};
    uint8_t after[256] = {}; // the key that a word of the byte leaves for the next to pass
    constexpr GbrOrderKeys()
    {
        for (int i = 0; i < kGbrLetteredSlots; ++i) {
            const auto c = static_cast<unsigned char>(kGbrWordOrder[i]);
            key[c] = static_cast<uint8_t>(2 + 2 * i);
            after[c] = static_cast<uint8_t>(2 + 2 * i - (i == kGbrGSlot ? 1 : 0));
        }
    }
};
inline constexpr GbrOrderKeys kGbrOrderKeys;
inline constexpr unsigned kGbrGOrderKey = 2 + 2 * kGbrGSlot;

#if defined(__SSE2__)
// The bytes the window's are compared with, 32 of each, loaded at each window: made in registers
// (the compiler's choice for such constants) each would take three instructions there, the
// registers being too few to hold them all through a run.
struct alignas(32) GbrWindowBytes {
    enum { kStar, kDollar, kNewline, kPlus, kMinus, kBlank, kDel, kToA, kPastZ, kToZero, kPastNine, kCount };
    unsigned char bytes[kCount][32] = {};
    constexpr GbrWindowBytes()
    {
        const unsigned char values[kCount] = {'*', '$', '\n', '+', '-', ' ', 127, 'A' ^ 0x80, 128 + 26, '0' ^ 0x80,
                                              128 + 10};
        for (int k = 0; k < kCount; ++k)
            for (int i = 0; i < 32; ++i)
                bytes[k][i] = values[k];
    }
};
inline constexpr GbrWindowBytes kGbrWindowBytes;

// What each byte of the 64 at p is, a bit each, sizeof(V) bytes at a time, with the vector
// operations of Ops. A byte within [lo, hi] is found with a subtraction and a signed compare: the
// subtraction moves the range to the bottom of the signed bytes. A macro, not a function: the
// wide form is compiled for processors the build does not assume, and a function shared by both
// would be compiled for one of them only.
#define GBR_CLASSIFY_WINDOW(Ops, w, p, endOfBlock)                                                               \
    do {                                                                                                         \
        using V = Ops::V;                                                                                        \
        using B = GbrWindowBytes;                                                                                \
        constexpr int kLanes = static_cast<int>(sizeof(V));                                                      \
        /* The table's address hidden from the compiler, which would make its known bytes in registers. */       \
        const unsigned char(*bytes)[32] = kGbrWindowBytes.bytes;                                                 \
        __asm__("" : "+r"(bytes));                                                                               \
        const V star = Ops::loadAligned(bytes[B::kStar]), dollar = Ops::loadAligned(bytes[B::kDollar]);          \
        const V newline = Ops::loadAligned(bytes[B::kNewline]), plus = Ops::loadAligned(bytes[B::kPlus]);        \
        const V minus = Ops::loadAligned(bytes[B::kMinus]), blank = Ops::loadAligned(bytes[B::kBlank]);          \
        const V del = Ops::loadAligned(bytes[B::kDel]), toA = Ops::loadAligned(bytes[B::kToA]);                  \
        const V pastZ = Ops::loadAligned(bytes[B::kPastZ]), toZero = Ops::loadAligned(bytes[B::kToZero]);        \
        const V pastNine = Ops::loadAligned(bytes[B::kPastNine]);                                                \
        const V eob = Ops::set1(endOfBlock);                                                                     \
        uint64_t end = 0, eobs = 0, skip = 0, line = 0, letter = 0, sign = 0, known = 0;                         \
        for (int k = 0; k < 64 / kLanes; ++k) {                                                                  \
            const V v = Ops::load((p) + kLanes * k);                                                             \
            const int shift = kLanes * k;                                                                        \
            const V isEob = Ops::eq(v, eob);                                                                     \
            const V isEnd = Ops::any(Ops::any(Ops::eq(v, star), Ops::eq(v, dollar)), isEob);                     \
            /* Left out: the ASCII bytes up to the blank, and DEL (bytes from 0x80 up are kept). */              \
            const V isSkip = Ops::any(Ops::eq(Ops::maxu(v, blank), blank), Ops::eq(v, del));                     \
            const V isLetter = Ops::gt(pastZ, Ops::sub(v, toA));                                                 \
            const V isSign = Ops::any(Ops::eq(v, plus), Ops::eq(v, minus));                                      \
            const V isDigit = Ops::gt(pastNine, Ops::sub(v, toZero));                                            \
            end |= Ops::bits(isEnd) << shift;                                                                    \
            eobs |= Ops::bits(isEob) << shift;                                                                   \
            skip |= Ops::bits(isSkip) << shift;                                                                  \
            line |= Ops::bits(Ops::eq(v, newline)) << shift;                                                     \
            letter |= Ops::bits(isLetter) << shift;                                                              \
            sign |= Ops::bits(isSign) << shift;                                                                  \
            known |= Ops::bits(Ops::any(Ops::any(Ops::any(isLetter, isSign), Ops::any(isDigit, isSkip)), isEnd)) \
                     << shift;                                                                                   \
        }                                                                                                        \
        /* Letters, signs and digits other than an end. */                                                       \
        const uint64_t body = known & ~(skip | end);                                                             \
        /* Misplaced: a sign not after a letter, a letter before a letter or an end. */                          \
        const uint64_t wrong = body & ((sign & ~(letter << 1)) | (letter & ((letter | end) >> 1)));              \
        /* The byte before ends a block or is left out: a block's first byte may follow. */                      \
        const uint64_t apart = (end | skip) << 1;                                                                \
        (w)->end = end;                                                                                          \
        (w)->skip = skip;                                                                                        \
        (w)->line = line;                                                                                        \
        (w)->letter = letter;                                                                                    \
        (w)->sign = sign;                                                                                        \
        (w)->bad = ~known | wrong | (end & ~eobs) | (end & apart) | (skip & ~apart) | (body & ~letter & apart);  \
        (w)->badFirst = end | ~(letter | skip) | wrong;                                                          \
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

// The words of the block from `first` to the end character at e of the window (at p), whose bytes
// none of the window's bad ones, put in at out: their count, or -1 when the block is not simple all
// the same (its words out of order, a digit run too long for the block reader, a comment).
static_assert(std::endian::native == std::endian::little && offsetof(GbrScannedWord, length) == 1 &&
                  offsetof(GbrScannedWord, start) == 2 && offsetof(GbrScannedWord, value) == 4,
              "a scanned word's fields lie as the window's reader puts them in");
[[gnu::always_inline]] inline int Gbr_SimpleWordsAt(const GbrSimpleWindow& w, const unsigned char* p, int first, int e,
                                                    GbrScannedWord* out)
{
    const uint64_t endBit = uint64_t{1} << e;
    // Each word runs from its letter to the next word's or the end (which may be a letter too). The
    // block's first byte is a letter.
    uint64_t stops = (w.letter & (endBit - (uint64_t{1} << first))) | endBit;
    GbrScannedWord* to = out;
    unsigned last = 0; // the key the next word's must pass
    // Positions as 64-bit values: no widening before each use as an offset.
    const auto firstAt = static_cast<uint64_t>(first), endAt = static_cast<uint64_t>(e);
    uint64_t i = firstAt;
    do {
        stops &= stops - 1;
        const auto next = static_cast<uint64_t>(std::countr_zero(stops));
        const unsigned char letter = p[i];
        const unsigned key = kGbrOrderKeys.key[letter];
        if (key <= last)
            return -1;
        last = kGbrOrderKeys.after[letter];
        const uint64_t j = i + 1;
        // A sign in a block is right after its word's letter.
        const uint64_t signed_ = (w.sign >> j) & 1;
        const bool negative = p[j] == '-';
        const char* t = reinterpret_cast<const char*>(p + j + signed_);
        const uint64_t length = next - j;
        const auto digits = static_cast<int>(length - signed_);
        int32_t value = 0;
        if (static_cast<unsigned>(digits - 1) < 8) [[likely]] {
            // Below 10^8: nothing to saturate.
            const auto m = static_cast<int32_t>(Gbr_EightDigitsValue(t, digits));
            value = negative ? -m : m;
        } else if (digits > 8) {
            if (length >= kGbrDigitTextSize - 1)
                return -1;
            value = Gbr_SaturatedDigitsValue(t, digits, negative);
        }
        // Its letter, length and start (all within their fields: they lie in the window) put in with
        // one store, its value with another.
        const auto head = static_cast<uint32_t>(letter | length << 8 | (j - firstAt) << 16);
        std::memcpy(to, &head, sizeof head);
        std::memcpy(reinterpret_cast<unsigned char*>(to) + offsetof(GbrScannedWord, value), &value, sizeof value);
        ++to;
        i = next;
    } while (i != endAt);
    // G words come first, after an N word at most: a block that starts with neither holds no comment.
    if (kGbrOrderKeys.key[p[first]] <= kGbrGOrderKey) [[unlikely]] {
        for (const GbrScannedWord* k = out; k < to; ++k)
            if (k->letter == 'G' && k->value == 4)
                return -1; // a comment
    }
    return static_cast<int>(to - out);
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
    int64_t line = r->line;
    // The room as pointers: fewer values for the loop to hold.
    char* text = run->texts + run->textLength;
    char* const textEnd = run->texts + run->textLimit;
    GbrScannedWord* word = run->words + run->wordCount;
    GbrScannedWord* const wordLast = run->words + run->wordLimit;
    size_t taken = 0;
    const size_t blockLimit = run->blockLimit;
    const auto more = [&] { return taken < blockLimit && text < textEnd && word <= wordLast && position < limit; };
    bool stale = !sameBuffer || position < w.at || position - w.at >= 64;
    while (more()) {
        if (stale || position - w.at >= 64)
            fill(position);
        stale = false;
        int q = static_cast<int>(position - w.at);
        uint64_t from = ~uint64_t{0} << q;
        const uint64_t bad = (w.bad & (from << 1)) | (w.badFirst & from & ~(from << 1));
        // The ends of the blocks before the first byte no simple block holds: each of them simple
        // but for its words.
        uint64_t ends = w.end & from & ((bad & (0 - bad)) - 1);
        if (ends == 0) {
            // The block at the position may run on past the window: read from a window that starts
            // there, once.
            if (bad != 0 || q == 0)
                break;
            stale = true;
            continue;
        }
        // The room checked once for all the window's blocks: together they are shorter than the
        // window, and a block's word takes two bytes of it at least.
        const bool roomy = blockLimit - taken > 32 && textEnd - text > 64 && wordLast - word > 32 && limit - w.at > 64;
        const unsigned char* p = d + w.at;
        bool simple = true;
        for (;;) {
            const int e = std::countr_zero(ends);
            ends &= ends - 1;
            const int first = std::countr_zero(~w.skip & from);
            const int count = Gbr_SimpleWordsAt(w, p, first, e, word);
            if (count < 0) {
                simple = false;
                break;
            }
            // Mostly one line end before a block: counted bit by bit (a population count is a call on
            // processors the build does not assume it of).
            for (uint64_t breaks = w.line & ((uint64_t{1} << first) - (uint64_t{1} << q)); breaks != 0;
                 breaks &= breaks - 1)
                ++line;
            const int blockLength = e - first + 1;
            // The 64 bytes from the block's first lie in the buffer, and the run's texts keep room for
            // them: a block copied with a fixed size, mostly half of them.
            if (blockLength <= kGbrSimpleText / 2)
                std::memcpy(text, p + first, kGbrSimpleText / 2);
            else
                std::memcpy(text, p + first, kGbrSimpleText);
            keep(line, blockLength, count);
            ++taken;
            text += blockLength;
            word += count;
            position = w.at + static_cast<size_t>(e) + 1;
            if (ends == 0 || (!roomy && !more()))
                break;
            q = e + 1;
            from = ~uint64_t{0} << q;
        }
        // The block after them is not simple, or the run's room is used.
        if (!simple || bad != 0 || ends != 0)
            break;
        stale = true; // the window holds the start of the next block at most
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
