// The pre-scan of a Gerber file: the extents of its X and Y words in file units, and the shift
// that brings them into the internal range of plus or minus 715,000,000 units. A block reader of
// its own keeps this independent of the reader's modal state: it only needs the words.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cmath>
#include <filesystem>
#include <thread>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "gerber/gbr_file.h"
#include "gerber/gbr_import.h"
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

// What each byte is to the block reader: left out, kept (with its upper case), a block end, the
// parameter marker, or a non-ASCII byte that the locale decides as std::isgraph would.
enum ScanClass : uint8_t { kScanSkip, kScanKeep, kScanEnd, kScanMarker, kScanLocale };

struct ScanTable {
    uint8_t kind[256] = {};
    char upper[128] = {};
    constexpr ScanTable()
    {
        for (int c = 0; c < 256; ++c)
            kind[c] = c >= 0x80 ? kScanLocale : (c > ' ' && c < 127 ? kScanKeep : kScanSkip);
        kind[static_cast<unsigned char>('*')] = kind[static_cast<unsigned char>('$')] = kScanEnd;
        kind[static_cast<unsigned char>('%')] = kScanMarker;
        for (int c = 0; c < 128; ++c)
            upper[c] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
};
constexpr ScanTable kScan;

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads one block into buf: kept (graphic) characters up to an end character, upper-cased; a
// '%' as the first kept character toggles the parameter state and is not stored. Answers 0 at the
// end of the file with nothing read, -1 for a block over the limit, 2 inside a parameter section
// and 1 outside. The bytes are taken from the file's buffer a run at a time.
int readScanBlock(GbrFile* f, char* buf, int* length, bool* inParameter)
{
    int n = 0;
    bool any = false;
    bool ended = false;
    while (!ended && (f->position < f->length || GbrFile_Refill(f))) {
        any = true;
        const unsigned char* d = f->data;
        size_t pos = f->position;
        const size_t end = f->length;
        for (; pos < end; ++pos) {
            const unsigned char c = d[pos];
            char kept;
            switch (kScan.kind[c]) {
            case kScanSkip: continue;
            case kScanEnd: ended = true; break;
            case kScanMarker:
                if (n == 0) {
                    *inParameter = !*inParameter;
                    continue;
                }
                kept = '%';
                break;
            case kScanLocale:
                if (!std::isgraph(c))
                    continue;
                kept = static_cast<char>(std::toupper(c));
                break;
            default: kept = kScan.upper[c]; break;
            }
            if (ended)
                break;
            if (n >= kScanBlockMax - 1) {
                f->position = pos + 1;
                return -1;
            }
            buf[n++] = kept;
        }
        f->position = ended ? pos + 1 : pos;
    }
    buf[n] = '\0';
    *length = n;
    if (!any)
        return 0;
    return *inParameter ? 2 : 1;
}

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
        if (r->trailingZeros)
            for (int k = digits; k < total; ++k)
                v *= 10;
        if (negative)
            v = -v;
        ++r->count;
        if (axis == 'X') {
            widen(v, &r->minX, &r->maxX);
            r->accX = accumulate(r->accX, v);
            widen(r->accX, &r->minIncX, &r->maxIncX);
        } else {
            widen(v, &r->minY, &r->maxY);
            r->accY = accumulate(r->accY, v);
            widen(r->accY, &r->minIncY, &r->maxIncY);
        }
        i = j - 1;
    }
}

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
        while ((c = GbrFile_Get(f)) != kGbrEof && kScan.kind[c] != kScanEnd) {
        }
    }
    std::vector<char> text(kScanBlockMax + 1);
    int length = 0;
    while (GbrFile_Tell(f) < end) {
        const int kind = readScanBlock(f, text.data(), &length, &inParameter);
        if (kind == 0)
            break;
        if (kind < 0) {
            out->failed = true;
            break;
        }
        if (kind == 1)
            scanWords(format, text.data(), length, &record);
    }
    out->record = record;
    out->unread = f->error;
    out->inParameterAtEnd = inParameter;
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

int Gbr_PreScanSource(Workspace* w, GbrFile* f, int32_t offset[2])
{
    GbrScanRecord r;
    Imp_ScanRecordInit(&r);
    const SlotFormat format = slotFormat(w);
    r.trailingZeros = format.zeros == kZerosTrailingOmitted;
    std::vector<char> text(kScanBlockMax + 1);
    char* block = text.data();
    bool inParameter = false;
    int length = 0;
    int result = kGbrPreScanFits;
    for (;;) {
        int kind = readScanBlock(f, block, &length, &inParameter);
        if (kind == 0)
            break;
        if (kind < 0) {
            result = kGbrPreScanFails;
            break;
        }
        if (kind == 1)
            scanWords(format, block, length, &r);
    }
    if (result != kGbrPreScanFits)
        return result;
    return Gbr_PreScanFit(w, &r, offset) ? kGbrPreScanFails : kGbrPreScanFits;
}
