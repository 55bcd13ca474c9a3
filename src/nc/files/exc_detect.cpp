// Number format detection of Excellon files whose header leaves units, zeros or digits open.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/geom_types.h"
#include "nc/files/exc_read.h"

namespace {

constexpr size_t kSampleWords = 20000;
constexpr size_t kPairPoints = 400;
constexpr int64_t kBoardLimit = 500000000; // a metre from the origin
constexpr int64_t kDefaultSpacing = 75000; // 0.15 mm between hole centres when no tool size is known
constexpr int64_t kReferenceMargin = 500000; // 1 mm around the other layers' extents
constexpr int64_t kReferenceFill = 5;        // holes span at least a fifth of the board

struct RawWord {
    bool negative;
    std::string digits;
};

struct RawPoint {
    int xi = -1, yi = -1; // indexes into the words, -1 when the block kept that axis
};

struct Sample {
    std::vector<RawWord> words;
    std::vector<RawPoint> points;
    int leading = 0, trailing = 0;
    int32_t minToolSize = 0;
    int32_t longest = 0; // digits of the longest coordinate word
};

int64_t valueOf(const RawWord& w, const NcImportFormat& f)
{
    std::string d = w.digits;
    if (f.zeros == 1 && static_cast<int32_t>(d.size()) < f.totalDigits)
        d.append(static_cast<size_t>(f.totalDigits) - d.size(), '0');
    NcWord word;
    word.kind = kNcInteger;
    word.value = std::strtoll(d.c_str(), nullptr, 10) * (w.negative ? -1 : 1);
    NcFile_ConvertNumber(&word, f.unit, f.scale);
    return word.value;
}

void collect(NcTextSource& source, Sample* s, int32_t unit)
{
    char line[kNcLineSize];
    while (s->words.size() < kSampleWords && NcFile_ReadLine(source, line)) {
        if (line[0] == ';' || line[0] == '/')
            continue;
        if (line[0] == 'T' && line[1] >= '0' && line[1] <= '9') {
            int32_t size = 0;
            Exc_ParseToolDef(nullptr, 3, line, 0, unit, &size);
            if (size > 0 && (s->minToolSize == 0 || size < s->minToolSize))
                s->minToolSize = size;
            continue;
        }
        if (std::strstr(line, "M30") || std::strstr(line, "M00"))
            break;
        if (std::strchr(line, ','))
            continue;
        RawPoint p;
        bool any = false;
        for (const char* c = line; *c && *c != '*'; ++c) {
            if (*c != 'X' && *c != 'Y')
                continue;
            const char axis = *c;
            const char* q = c + 1;
            bool negative = false;
            if (*q == '+' || *q == '-')
                negative = *q++ == '-';
            const char* start = q;
            while (*q >= '0' && *q <= '9')
                ++q;
            if (*q == '.' || q == start)
                continue; // decimals read as values whatever the format
            RawWord w {negative, std::string(start, q)};
            s->longest = std::max(s->longest, static_cast<int32_t>(w.digits.size()));
            if (w.digits.size() > 1) {
                if (w.digits.front() == '0')
                    ++s->leading;
                if (w.digits.back() == '0')
                    ++s->trailing;
            }
            (axis == 'X' ? p.xi : p.yi) = static_cast<int>(s->words.size());
            s->words.push_back(std::move(w));
            any = true;
        }
        if (any)
            s->points.push_back(p);
    }
}

struct Reading {
    NcImportFormat f;
    bool plausible = false;
    std::vector<int64_t> xs, ys;
};

// The board test decides every reading; the spacing test only the alternatives, since a file
// may hold overlapping hits on purpose (a row of hits cutting a slot).
void evaluate(const Sample& s, Reading* r, int32_t minSize, bool spacingTest)
{
    int64_t x = 0, y = 0;
    r->plausible = true;
    for (const RawPoint& p : s.points) {
        if (p.xi >= 0)
            x = valueOf(s.words[static_cast<size_t>(p.xi)], r->f);
        if (p.yi >= 0)
            y = valueOf(s.words[static_cast<size_t>(p.yi)], r->f);
        if (std::llabs(x) > kBoardLimit || std::llabs(y) > kBoardLimit)
            r->plausible = false;
        r->xs.push_back(x);
        r->ys.push_back(y);
    }
    if (!r->plausible || !spacingTest)
        return;
    // Neighbouring holes closer than half the smallest tool would overlap: a reading too small.
    const double spacing = minSize > 0 ? minSize * 0.5 : double(kDefaultSpacing);
    std::vector<std::pair<int64_t, int64_t>> pts;
    for (size_t k = 0; k < r->xs.size(); ++k)
        pts.emplace_back(r->xs[k], r->ys[k]);
    std::sort(pts.begin(), pts.end());
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() > kPairPoints) {
        // An even subset keeps the test cheap; neighbours in x order stay representative.
        std::vector<std::pair<int64_t, int64_t>> sub;
        const size_t step = pts.size() / kPairPoints + 1;
        for (size_t k = 0; k + 1 < pts.size(); k += step) {
            sub.push_back(pts[k]);
            sub.push_back(pts[k + 1]);
        }
        pts.swap(sub);
    }
    for (size_t a = 0; a < pts.size() && r->plausible; ++a)
        for (size_t b = a + 1; b < pts.size(); ++b) {
            const double dx = double(pts[b].first - pts[a].first);
            if (dx >= spacing)
                break;
            const double dy = double(pts[b].second - pts[a].second);
            if ((dx != 0 || dy != 0) && std::hypot(dx, dy) < spacing) {
                r->plausible = false;
                break;
            }
        }
}

// With leading zeros kept and no digits stated, the integer digits are those counted from the
// left, so the words' length tells them: six digits are the common 2.4 inch and 3.3 mm, seven
// one decimal more, eight and more four integer digits (4.4, as some CAD tools write).
NcImportFormat formatOfLength(int32_t units, int32_t length)
{
    const int32_t total = std::clamp(length, 6, 10);
    const int32_t integer = total >= 8 ? total - 4 : units == 1 ? 3 : 2;
    return NcFile_MakeFormat(units, 1, integer, std::min(total - integer, 6));
}

int64_t spanOf(const Reading& r)
{
    const auto [x0, x1] = std::minmax_element(r.xs.begin(), r.xs.end());
    const auto [y0, y1] = std::minmax_element(r.ys.begin(), r.ys.end());
    return std::max(*x1 - *x0, *y1 - *y0);
}

enum class Fit { kOutside, kTooSmall, kFits };

// How a reading's holes lie against the reference: beyond it (grown by a margin for holes on the
// edge, a board outline drawn inside them), or within it; within, they fill at least a fifth of
// its larger side, as the holes of a board spread over it, or they are too small to tell.
Fit fitOf(const Reading& r, const Box& ref)
{
    const int64_t side = std::max<int64_t>(int64_t {ref.xmax} - ref.xmin, int64_t {ref.ymax} - ref.ymin);
    const int64_t margin = std::max<int64_t>(side / 20, kReferenceMargin);
    const auto [x0, x1] = std::minmax_element(r.xs.begin(), r.xs.end());
    const auto [y0, y1] = std::minmax_element(r.ys.begin(), r.ys.end());
    if (*x0 < ref.xmin - margin || *x1 > ref.xmax + margin || *y0 < ref.ymin - margin || *y1 > ref.ymax + margin)
        return Fit::kOutside;
    return spanOf(r) * kReferenceFill >= side ? Fit::kFits : Fit::kTooSmall;
}

// Among plausible readings, the largest that fits the reference is taken when another one puts
// the holes beyond it; nothing else is decided so. The one passed over is the first plausible
// reading (the one taken without the reference) when it lies beyond, else the nearest one that does.
bool chooseByReference(const std::vector<const Reading*>& plausible, const Box& ref, ExcDetection* out)
{
    const Reading* best = nullptr;
    const Reading* outside = nullptr;
    for (const Reading* r : plausible) {
        const Fit fit = fitOf(*r, ref);
        if (fit == Fit::kOutside) {
            if (!outside || (outside != plausible.front() && spanOf(*r) < spanOf(*outside)))
                outside = r;
        } else if (fit == Fit::kFits && (!best || spanOf(*r) > spanOf(*best))) {
            best = r;
        }
    }
    if (!best || !outside)
        return false;
    out->chosen = best->f;
    out->alternative = outside->f;
    out->ambiguous = false;
    out->byExtents = true;
    return true;
}

bool sameFormat(const NcImportFormat& a, const NcImportFormat& b)
{
    return a.unit == b.unit && a.scale == b.scale && a.zeros == b.zeros && a.padDigits == b.padDigits;
}

} // namespace

std::string Exc_DescribeFormat(const NcImportFormat& f)
{
    char text[96];
    const char* zeros = f.zeros == 0 ? "leading zeros omitted" : f.zeros == 1 ? "trailing zeros omitted" : "no zeros omitted";
    std::snprintf(text, sizeof text, "%d.%d %s, %s", f.intDigits, f.decDigits, f.unit == kNcFileMm ? "mm" : "inch", zeros);
    return text;
}

bool Exc_DetectFormat(NcTextSource& source, const ExcHeader& h, const NcImportFormat& settings, ExcDetection* out,
                      const Box* reference)
{
    const bool referenced = reference && reference->xmin < reference->xmax && reference->ymin < reference->ymax;
    if ((h.unitGiven && h.zeroGiven && h.digitsGiven) || h.coordMode == 2)
        return false;
    const size_t bodyStart = source.Consumed();
    Sample s;
    collect(source, &s, h.format.unit);
    source.Seek(bodyStart);
    if (s.words.empty())
        return false;
    const int32_t minSize = h.minToolSize > 0 ? h.minToolSize : s.minToolSize;

    // Zeros: the header's, else the evidence of the words (a leading "0" keeps leading zeros,
    // a trailing one trailing zeros), else both readings.
    std::vector<int32_t> zeros;
    if (h.zeroGiven)
        zeros = {h.format.zeros};
    else if (s.leading > 0 && s.trailing == 0)
        zeros = {1};
    else if (s.trailing > 0 && s.leading == 0)
        zeros = {0};
    else
        zeros = {h.format.zeros == 0 ? 0 : 1, h.format.zeros == 0 ? 1 : 0};
    const int32_t headerUnits = h.format.unit == kNcFileMm ? 1 : 0;
    std::vector<int32_t> units = {headerUnits};
    if (!h.unitGiven)
        units.push_back(1 - headerUnits);
    (void)settings;

    std::vector<Reading> readings;
    auto add = [&](const NcImportFormat& f) {
        for (const Reading& r : readings)
            if (sameFormat(r.f, f))
                return;
        Reading r;
        r.f = f;
        readings.push_back(r);
    };
    for (int32_t z : zeros) {
        for (int32_t u : units) {
            // The header's (or the settings') digits first, then the common ones of the unit;
            // leading zeros kept without stated digits: first the digits their length tells.
            if (z == 1 && !h.digitsGiven)
                add(formatOfLength(u, s.longest));
            if (u == headerUnits)
                add(NcFile_MakeFormat(u, z, h.format.intDigits, h.format.decDigits));
            if (h.digitsGiven)
                continue;
            static const int32_t kInch[][2] = {{2, 4}, {2, 5}, {2, 3}, {3, 5}};
            static const int32_t kMm[][2] = {{3, 3}, {4, 3}, {3, 2}, {4, 2}, {2, 4}};
            if (u == 1)
                for (const auto& d : kMm)
                    add(NcFile_MakeFormat(u, z, d[0], d[1]));
            else
                for (const auto& d : kInch)
                    add(NcFile_MakeFormat(u, z, d[0], d[1]));
            // Leading zeros kept: the integer digits alone place the point; the other layers
            // tell which count keeps the holes on the board.
            for (int32_t i = 1; referenced && z == 1 && i <= 5 && i <= s.longest; ++i)
                add(NcFile_MakeFormat(u, 1, i, std::min(s.longest - i, 6)));
        }
    }
    std::vector<const Reading*> plausible;
    for (Reading& r : readings) {
        evaluate(s, &r, minSize, &r != &readings.front());
        if (!r.plausible)
            continue;
        bool duplicate = false;
        for (const Reading* p : plausible)
            if (p->xs == r.xs && p->ys == r.ys)
                duplicate = true;
        if (!duplicate)
            plausible.push_back(&r);
    }
    out->candidates = static_cast<int>(plausible.size());
    out->digitCount = s.longest;
    out->digitsGuessed = !h.digitsGiven;
    out->ambiguous = false;
    out->byExtents = false;
    if (plausible.empty()) {
        out->chosen = readings.front().f;
        return true;
    }
    if (referenced && chooseByReference(plausible, *reference, out))
        return true;
    // The first reading is the one the header and settings give: kept whenever it fits.
    out->chosen = plausible.front()->f;
    if (plausible.front() != &readings.front() && plausible.size() > 1) {
        out->alternative = plausible[1]->f;
        out->ambiguous = true;
    }
    return true;
}
