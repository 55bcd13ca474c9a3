// Fire 9XXX parameter sections and the read of a Fire file with its chain of NEXT files.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "gerber/gbr_block.h"
#include "gerber/gbr_file.h"
#include "gerber/gbr_fire.h"
#include "gerber/gbr_read.h"
#include "gerber/gbr_run.h"
#include "gerber/gbr_subfile.h"
#include "gerber/internal/gbr_param_scan.h"
#include "gerber/plot_interp.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "model/machine_format.h"

namespace {

constexpr char kKeywords[][9] = {"G04%PAR.", "G04%MODE", "G04%UNIT", "G04%ZERO", "G04%FORM", "G04%IMTP", "G04%CROS",
                                 "G04%XSCL", "G04%YSCL", "G04%MIRR", "G04%XOFS", "G04%YOFS", "G04%FSZE", "G04%NEXT",
                                 "G04%INTY", "G04%PNCH", "G04%EMUL", "G04%ADRS", "G04%SXOF", "G04%SYOF", "G04%MRGE",
                                 "G04%NFLG", "G04%CORR", "G04%FONT", "G04%POEX", "G04%POIN", "G04%DELF", "G04%SUBF",
                                 "G04%EOP.", "G04%APR,", "G04%EOA."};
constexpr int kKeywordCount = static_cast<int>(sizeof kKeywords / sizeof kKeywords[0]);

// Scales outside this range would collapse or blow up every coordinate of the file.
constexpr double kMinScale = 0.0001;
constexpr double kMaxScale = 10000.0;

// Notices of this reader, in our own catalogue module.
enum : int {
    kNoticeBadValue = 30,   // a parameter value out of range, not applied
    kNoticeChainLoop = 32,  // a NEXT file already read in the chain
    kNoticeChainDepth = 33, // too many files in a chain
    kNoticeBadDivisor = 34, // aperture unit divisor below 1
};

// One statement of a parameter section: the read it belongs to, its block (in the reader of the
// file), and its value text, what follows the keyword after an optional '='.
struct Statement {
    Workspace* w;
    GbrParseContext* ctx;
    const char* block;
    const char* value;
};

Statement statementOf(Workspace* w, GbrParseContext* ctx)
{
    const char* block = Gbr_Block(ctx->reader);
    const char* v = block + 8;
    return Statement{w, ctx, block, *v == '=' ? v + 1 : v};
}

char firstLetter(const Statement& s) { return static_cast<char>(*s.value & ~0x20); }

bool readReal(const Statement& s, double* out)
{
    char* end = nullptr;
    double v = std::strtod(s.value, &end);
    if (end == s.value || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

// Two integers separated by one character ("2.4", "20,24"), each within 0 to high.
bool readPair(const Statement& s, int32_t* a, int32_t* b, long high)
{
    char* end = nullptr;
    const char* v = s.value;
    long x = std::strtol(v, &end, 10);
    if (end == v || !*end)
        return false;
    const char* second = end + 1;
    long y = std::strtol(second, &end, 10);
    if (end == second || x < 0 || y < 0 || x > high || y > high)
        return false;
    *a = static_cast<int32_t>(x);
    *b = static_cast<int32_t>(y);
    return true;
}

std::string directoryOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void badValue(const Statement& s) { Gbr_Notice(s.w, kGbrOwnModule, kNoticeBadValue, s.block); }

void applyForm(const Statement& s)
{
    int32_t i = 0, d = 0;
    if (!readPair(s, &i, &d, 9) || !Fmt_SetDigits(s.w, kMachinePhotoplotter, i, d)) {
        badValue(s);
        return;
    }
    s.ctx->xIntDigits = s.ctx->yIntDigits = i;
    s.ctx->xDecDigits = s.ctx->yDecDigits = d;
}

void applyScale(const Statement& s, bool b)
{
    double v = 0.0;
    if (!readReal(s, &v) || std::fabs(v) < kMinScale || std::fabs(v) > kMaxScale) {
        badValue(s);
        return;
    }
    (b ? s.ctx->scaleB : s.ctx->scaleA) = v;
}

void applyOffset(const Statement& s, bool b)
{
    double v = 0.0;
    if (!readReal(s, &v)) {
        badValue(s);
        return;
    }
    GbrParseContext* ctx = s.ctx;
    (b ? ctx->offsetB : ctx->offsetA) = Gbr_FileLength(s.w, v);
    ctx->offsetFlag = 1;
    Plot_SetOrigin(&ctx->run->plot, ctx->offsetA, ctx->offsetB, 1);
}

// The name between the first quote and the next (or the block's end), without its directory
// unless kept; an empty result for "-", a missing quote or a name that is too long.
std::string quotedName(const Statement& s, bool dropDirectory = true)
{
    const char* open = std::strchr(s.value, '"');
    if (!open)
        return {};
    size_t n = 0;
    while (open[1 + n] && open[1 + n] != '"' &&
           !Gbr_IsBlockEnd(s.ctx->reader, static_cast<unsigned char>(open[1 + n])))
        ++n;
    if (n == 0 || n > kGbrFireNameMax)
        return {};
    std::string name(open + 1, n);
    size_t slash = name.find_last_of("/\\");
    if (dropDirectory && slash != std::string::npos)
        name.erase(0, slash + 1);
    return name == "-" ? std::string() : name;
}

void applyEndOfBlock(const Statement& s)
{
    const unsigned char c = static_cast<unsigned char>(*s.value);
    // A letter, digit or the characters the statements themselves use would cut every block apart.
    if (c <= ' ' || c >= 127 || std::isalnum(c) || std::strchr("%\"'.,;:=-+", c)) {
        badValue(s);
        return;
    }
    s.ctx->endOfBlock = static_cast<char>(c);
    Gbr_SetEndOfBlock(s.ctx->reader, s.ctx->endOfBlock);
}

void applyAxes(const Statement& s)
{
    const bool swapped = firstLetter(s) == 'Y';
    s.ctx->axisA = swapped ? 1 : 0;
    s.ctx->axisB = swapped ? 0 : 1; // the block interpreter exchanges the X and Y words
}

void applyFilmSize(const Statement& s)
{
    int32_t fw = 0, fh = 0;
    if (readPair(s, &fw, &fh, INT32_MAX)) {
        s.ctx->run->fire.filmWidth = fw;
        s.ctx->run->fire.filmHeight = fh;
    } else {
        badValue(s);
    }
}

void applyPolarity(const Statement& s, bool image)
{
    GbrParseContext* ctx = s.ctx;
    const bool positive = firstLetter(s) == 'P';
    if (image) {
        ctx->imagePolarity = positive ? -1 : 1;
        if (ctx->layer)
            ctx->layer->negative = positive ? 0 : 1;
    } else {
        ctx->layerPolarity = positive ? 1 : -1;
    }
}

// SUBF=<dcode>,<orientation>,"<name>": a sub-file placed at the D-code's flashes; a name without
// directory lies beside the Fire file.
void applySubFile(const Statement& s)
{
    GbrRun* run = s.ctx->run;
    const char* p = s.value;
    while (*p == '=')
        ++p;
    char* end = nullptr;
    const long dcode = std::strtol(p, &end, 10);
    const bool haveDcode = end != p;
    p = *end ? end + 1 : end;
    const long orientation = std::strtol(p, &end, 10);
    std::string name = quotedName(s, false);
    if (!haveDcode || end == p || dcode < 10 || dcode > 9999 || name.empty()) {
        badValue(s);
        return;
    }
    if (name.find('/') == std::string::npos)
        name = directoryOf(run->fire.filePath) + name;
    if (orientation < 0 || orientation > 7 ||
        !Gbr_RegisterFileAperture(run, static_cast<int32_t>(dcode), name.c_str(), static_cast<int>(orientation)))
        badValue(s);
}

// Applies one statement of the section; the section's result when the statement ends it, else -1.
int applyStatement(const Statement& s, int keyword)
{
    Workspace* w = s.w;
    GbrParseContext* ctx = s.ctx;
    GbrFireState& fire = ctx->run->fire;
    const char l = firstLetter(s);
    switch (keyword) {
    case kFireMode: ctx->coordMode = l == 'I' ? 1 : 0; Fmt_SetMode(w, kMachinePhotoplotter, ctx->coordMode); break;
    case kFireUnit: ctx->units = l == 'I' ? 0 : 1; Fmt_SetUnits(w, kMachinePhotoplotter, ctx->units); break;
    case kFireZero:
        ctx->zeros = l == 'L' ? kZerosLeadingOmitted : (l == 'T' ? kZerosTrailingOmitted : kZerosNoneOmitted);
        Fmt_SetZeros(w, kMachinePhotoplotter, ctx->zeros);
        break;
    case kFireForm: applyForm(s); break;
    case kFireImtp: applyPolarity(s, true); break;
    case kFireCros: applyAxes(s); break;
    case kFireXscl: applyScale(s, false); break;
    case kFireYscl: applyScale(s, true); break;
    case kFireMirr:
        ctx->mirror = l == 'X' ? 1 : (l == 'Y' ? 2 : (l == 'B' ? 3 : 0));
        break;
    case kFireXofs: applyOffset(s, false); break;
    case kFireYofs: applyOffset(s, true); break;
    case kFireFsze: applyFilmSize(s); break;
    case kFireNext: fire.nextFile = quotedName(s); break;
    case kFireEmul:
        if (l == 'D' && ctx->layer)
            ctx->layer->mirrored = 1;
        break;
    case kFireMrge: applyPolarity(s, false); break;
    case kFirePoex: Gbr_ParseDcodeList(s.value, &fire.exteriorDcodes); break;
    case kFirePoin: Gbr_ParseDcodeList(s.value, &fire.interiorDcodes); break;
    case kFireDelf: applyEndOfBlock(s); break;
    case kFireSubf: applySubFile(s); break;
    case kFireApr: return -2;
    case kFireEoa: return 0;
    default: break; // read and not used
    }
    return -1;
}

// The aperture table with slot 0 in inches meanwhile; -1 goes on with the section.
int readTable(const Statement& s, GbrFile* file)
{
    Workspace* w = s.w;
    GbrParseContext* ctx = s.ctx;
    const char* v = s.block + 8;
    char* end = nullptr;
    long divisor = std::strtol(v, &end, 10);
    if (end == v)
        divisor = 1000;
    if (divisor < 1 || divisor > INT32_MAX) {
        Gbr_Notice(w, kGbrOwnModule, kNoticeBadDivisor, s.block);
        divisor = 1000;
    }
    ctx->run->fire.divisor = static_cast<int32_t>(divisor);
    const int32_t units = w->settings ? w->settings->machineUnit[kMachinePhotoplotter] : 0;
    Fmt_SetUnits(w, kMachinePhotoplotter, 0);
    int r = Gbr_ReadFireApertures(w, file, ctx);
    Fmt_SetUnits(w, kMachinePhotoplotter, units);
    if (r == kGbrReadBadDcode)
        return kGbrReadBadDcode;
    return r == 0 ? 0 : -1;
}

std::string canonical(const std::string& path)
{
    char* real = realpath(path.c_str(), nullptr);
    std::string s = real ? real : path;
    std::free(real);
    return s;
}

void copyBounded(char* to, size_t size, const std::string& from)
{
    std::snprintf(to, size, "%s", from.c_str());
}

// The next file of a set onto a new layer of type 5 named after it, read with a context of its
// own in the set's composite, which the read of the file before it entered its layer into.
int chainNext(GbrRun* run, Workspace* w, const std::string& path, int32_t composite, int srIndex, int32_t ox,
              int32_t oy)
{
    GbrFireState& fire = run->fire;
    const std::string next = directoryOf(path) + fire.nextFile;
    if (fire.chainDepth + 1 >= kGbrFireMaxChain) {
        Gbr_Notice(w, kGbrOwnModule, kNoticeChainDepth, next.c_str());
        return kGbrReadOk;
    }
    if (!fire.chainSeen.insert(canonical(next)).second) {
        Gbr_Notice(w, kGbrOwnModule, kNoticeChainLoop, next.c_str());
        return kGbrReadOk;
    }
    Layer* layer = w->layers ? Layer_AppendNew(w->layers) : nullptr;
    if (!layer)
        return kGbrReadChainNoLayer;
    layer->type = 5;
    copyBounded(layer->name, sizeof layer->name, fire.nextFile);
    copyBounded(layer->fileName, sizeof layer->fileName, next);
    run->attr.layer = layer;
    ++fire.chainDepth;
    int r = Gbr_ReadFileIn(run, w, next.c_str(), composite, srIndex, ox, oy, nullptr);
    --fire.chainDepth;
    return r;
}

// The D-codes a settings text of numbers and ranges ("50,52-54") selects, in table order and
// newest first; parts that are not numbers end the text. The ranges are merged rather than
// marked in a table of every D-code: a read starts with this, and a table cleared and swept
// for each read cost more than reading a small file.
void selectRanges(const char* text, std::vector<int32_t>* list)
{
    std::vector<std::pair<long, long>> ranges;
    for (const char* p = text; p && *p;) {
        char* end = nullptr;
        long a = std::strtol(p, &end, 10);
        if (end == p)
            break;
        long b = a;
        p = end;
        if (*p == '-') {
            b = std::strtol(p + 1, &end, 10);
            if (end == p + 1)
                break;
            p = end;
        }
        a = std::max(a, 10L);
        b = std::min(b, 9999L);
        if (a <= b)
            ranges.emplace_back(a, b);
        if (*p != ',')
            break;
        ++p;
    }
    std::sort(ranges.begin(), ranges.end(), [](const auto& l, const auto& r) { return l.second > r.second; });
    long below = 10000; // every D-code from here up is listed
    for (const auto& [a, b] : ranges) {
        for (long d = std::min(b, below - 1); d >= a; --d)
            list->push_back(static_cast<int32_t>(d));
        below = std::min(below, a);
    }
}

void rebuildPolygonLists(const Workspace* w, GbrFireState* fire)
{
    fire->exteriorDcodes.clear();
    fire->interiorDcodes.clear();
    if (w->settings) {
        selectRanges(w->settings->excellonPointEx, &fire->exteriorDcodes);
        selectRanges(w->settings->excellonPointIn, &fire->interiorDcodes);
    }
}

} // namespace

int Gbr_FireKeyword(const char* block)
{
    if (!block || std::strncmp(block, "G04%", 4) != 0)
        return kFireOther;
    if (std::strncmp(block, "G04%APR", 7) == 0)
        return kFireApr; // "G04%APR," or "G04%APR." or the divisor directly
    for (int i = 0; i < kKeywordCount; ++i)
        if (std::strncmp(block, kKeywords[i], 8) == 0)
            return i + 1;
    return kFireOther;
}

int32_t Gbr_FireToInternal(int32_t units, int32_t value, int32_t divisor)
{
    if (divisor < 1)
        divisor = 1000;
    // 12,700,000 internal units an inch, 500,000 a millimetre.
    const double perUnit = units == 1 ? 500000.0 : 12700000.0;
    double v = static_cast<double>(value) * perUnit / divisor;
    v = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
    if (v > 715000000.0)
        return 715000000;
    if (v < -715000000.0)
        return -715000000;
    return static_cast<int32_t>(v);
}

int Gbr_ParseDcodeList(const char* text, std::vector<int32_t>* list)
{
    if (!text || !list)
        return 0;
    const char* p = std::strchr(text, '=');
    p = p ? p + 1 : text;
    int added = 0;
    while (*p) {
        char* end = nullptr;
        long d = std::strtol(p, &end, 10);
        if (end == p)
            break;
        p = end;
        if (*p == '/') {
            std::strtol(p + 1, &end, 10);
            p = end == p + 1 ? p + 1 : end;
        }
        if (d >= 10 && d <= 9999 && list->size() < 10000) {
            list->insert(list->begin(), static_cast<int32_t>(d));
            ++added;
        }
        if (*p != ',')
            break;
        ++p;
    }
    return added;
}

int Gbr_FirePolygonMode(const GbrRun* run, int32_t dcode)
{
    if (!run)
        return 0;
    for (int32_t d : run->fire.exteriorDcodes)
        if (d == dcode)
            return 1;
    for (int32_t d : run->fire.interiorDcodes)
        if (d == dcode)
            return -1;
    return 0;
}

int Gbr_ReadFireParameters(Workspace* w, GbrFile* file, GbrParseContext* ctx)
{
    while (Gbr_ReadBlock(ctx->reader, file, ctx->formatType) != kGbrBlockEndOfFile) {
        const Statement s = statementOf(w, ctx);
        int r = applyStatement(s, Gbr_FireKeyword(s.block));
        if (r == -2)
            r = readTable(s, file);
        if (r >= 0)
            return r;
    }
    return 0;
}

int Gbr_FireComment(Workspace* w, GbrFile* file, GbrParseContext* ctx)
{
    if (Gbr_FireKeyword(Gbr_Block(ctx->reader)) != kFirePar)
        return 1;
    const int r = Gbr_ReadFireParameters(w, file, ctx);
    // The section's transform goes to the interpreter as at the start of a read: a mirror in A
    // alone stays the layer's output mirror.
    PlotState* ps = &ctx->run->plot;
    Plot_SetScale(ps, ctx->scaleA, ctx->scaleB);
    Plot_SetRotation(ps, ctx->rotation);
    Plot_SetMirror(ps, ctx->mirror == 1 ? 0 : ctx->mirror);
    return r;
}

int Gbr_FireDataComment(Workspace* w, GbrParseContext* ctx)
{
    GbrFile* source = ctx->run->fire.source;
    return source ? Gbr_FireComment(w, source, ctx) : 1;
}

bool Gbr_FireReading(GbrRun* run)
{
    const bool entering = run->fire.entering;
    run->fire.entering = false;
    return entering;
}

int Gbr_FireReadSource(GbrRun* run, Workspace* w, GbrFile* file, const char* name, int32_t composite, int srIndex,
                       int32_t originX, int32_t originY, GbrParseContext* ctx)
{
    if (!run || !w || !w->drawAttr || !file)
        return kGbrReadCannotOpen;
    const std::string path = name ? name : "";
    GbrFireState& fire = run->fire;
    if (fire.chainDepth == 0 && (!ctx || ctx->includeDepth == 0) && srIndex == 0) {
        fire = GbrFireState{};
        fire.chainSeen.insert(canonical(path));
        rebuildPolygonLists(w, &fire);
    }
    GbrFile* outerSource = fire.source;
    const std::string outerPath = fire.filePath;
    fire.source = file;
    fire.filePath = path;
    fire.nextFile.clear();
    fire.chainComposite = -1;
    fire.entering = true;
    int r = Gbr_ReadSourceIn(run, w, file, name, composite, srIndex, originX, originY, ctx);
    fire.entering = false;
    std::string next = fire.nextFile;
    const int32_t setComposite = fire.chainComposite >= 0 ? fire.chainComposite : composite;
    fire.source = outerSource;
    fire.filePath = outerPath;
    if (r != kGbrReadOk || next.empty())
        return r;
    fire.nextFile = next;
    return chainNext(run, w, path, setComposite, srIndex, originX, originY);
}
