// Fire 9XXX parameter sections and the read of a Fire file with its chain of NEXT files.
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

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

// The value text of a statement: what follows the keyword, after an optional '='.
const char* valueOf()
{
    const char* v = Gbr_Block() + 8;
    return *v == '=' ? v + 1 : v;
}

char firstLetter() { return static_cast<char>(*valueOf() & ~0x20); }

bool readReal(double* out)
{
    char* end = nullptr;
    double v = std::strtod(valueOf(), &end);
    if (end == valueOf() || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

// Two integers separated by one character ("2.4", "20,24"), each within 0 to high.
bool readPair(int32_t* a, int32_t* b, long high)
{
    char* end = nullptr;
    const char* v = valueOf();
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

void badValue(Workspace* w) { Gbr_Notice(w, kGbrOwnModule, kNoticeBadValue, Gbr_Block()); }

void applyForm(Workspace* w, GbrParseContext* ctx)
{
    int32_t i = 0, d = 0;
    if (!readPair(&i, &d, 9) || !Fmt_SetDigits(w, kMachinePhotoplotter, i, d)) {
        badValue(w);
        return;
    }
    ctx->xIntDigits = ctx->yIntDigits = i;
    ctx->xDecDigits = ctx->yDecDigits = d;
}

void applyScale(Workspace* w, GbrParseContext* ctx, bool b)
{
    double s = 0.0;
    if (!readReal(&s) || std::fabs(s) < kMinScale || std::fabs(s) > kMaxScale) {
        badValue(w);
        return;
    }
    (b ? ctx->scaleB : ctx->scaleA) = s;
}

void applyOffset(Workspace* w, GbrParseContext* ctx, bool b)
{
    double v = 0.0;
    if (!readReal(&v)) {
        badValue(w);
        return;
    }
    (b ? ctx->offsetB : ctx->offsetA) = Gbr_FileLength(w, v);
    ctx->offsetFlag = 1;
    Plot_SetOrigin(&ctx->run->plot, ctx->offsetA, ctx->offsetB, 1);
}

// The name between the first quote and the next (or the block's end), without its directory
// unless kept; an empty result for "-", a missing quote or a name that is too long.
std::string quotedName(bool dropDirectory = true)
{
    const char* open = std::strchr(valueOf(), '"');
    if (!open)
        return {};
    size_t n = 0;
    while (open[1 + n] && open[1 + n] != '"' && !Gbr_IsBlockEnd(static_cast<unsigned char>(open[1 + n])))
        ++n;
    if (n == 0 || n > kGbrFireNameMax)
        return {};
    std::string name(open + 1, n);
    size_t slash = name.find_last_of("/\\");
    if (dropDirectory && slash != std::string::npos)
        name.erase(0, slash + 1);
    return name == "-" ? std::string() : name;
}

void applyEndOfBlock(Workspace* w, GbrParseContext* ctx)
{
    const unsigned char c = static_cast<unsigned char>(*valueOf());
    // A letter, digit or the characters the statements themselves use would cut every block apart.
    if (c <= ' ' || c >= 127 || std::isalnum(c) || std::strchr("%\"'.,;:=-+", c)) {
        badValue(w);
        return;
    }
    ctx->endOfBlock = static_cast<char>(c);
    Gbr_SetEndOfBlock(ctx->endOfBlock);
}

void applyAxes(GbrParseContext* ctx)
{
    const bool swapped = firstLetter() == 'Y';
    ctx->axisA = swapped ? 1 : 0;
    ctx->axisB = swapped ? 0 : 1; // the block interpreter exchanges the X and Y words
}

void applyFilmSize(Workspace* w, GbrFireState* fire)
{
    int32_t fw = 0, fh = 0;
    if (readPair(&fw, &fh, INT32_MAX)) {
        fire->filmWidth = fw;
        fire->filmHeight = fh;
    } else {
        badValue(w);
    }
}

void applyPolarity(GbrParseContext* ctx, bool image)
{
    const bool positive = firstLetter() == 'P';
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
void applySubFile(Workspace* w, GbrRun* run)
{
    const char* p = valueOf();
    while (*p == '=')
        ++p;
    char* end = nullptr;
    const long dcode = std::strtol(p, &end, 10);
    const bool haveDcode = end != p;
    p = *end ? end + 1 : end;
    const long orientation = std::strtol(p, &end, 10);
    std::string name = quotedName(false);
    if (!haveDcode || end == p || dcode < 10 || dcode > 9999 || name.empty()) {
        badValue(w);
        return;
    }
    if (name.find('/') == std::string::npos)
        name = directoryOf(run->fire.filePath) + name;
    if (orientation < 0 || orientation > 7 ||
        !Gbr_RegisterFileAperture(run, static_cast<int32_t>(dcode), name.c_str(), static_cast<int>(orientation)))
        badValue(w);
}

// Applies one statement of the section; the section's result when the statement ends it, else -1.
int applyStatement(Workspace* w, GbrParseContext* ctx, int keyword)
{
    GbrFireState& fire = ctx->run->fire;
    const char l = firstLetter();
    switch (keyword) {
    case kFireMode: ctx->coordMode = l == 'I' ? 1 : 0; Fmt_SetMode(w, kMachinePhotoplotter, ctx->coordMode); break;
    case kFireUnit: ctx->units = l == 'I' ? 0 : 1; Fmt_SetUnits(w, kMachinePhotoplotter, ctx->units); break;
    case kFireZero:
        ctx->zeros = l == 'L' ? kZerosLeadingOmitted : (l == 'T' ? kZerosTrailingOmitted : kZerosNoneOmitted);
        Fmt_SetZeros(w, kMachinePhotoplotter, ctx->zeros);
        break;
    case kFireForm: applyForm(w, ctx); break;
    case kFireImtp: applyPolarity(ctx, true); break;
    case kFireCros: applyAxes(ctx); break;
    case kFireXscl: applyScale(w, ctx, false); break;
    case kFireYscl: applyScale(w, ctx, true); break;
    case kFireMirr:
        ctx->mirror = l == 'X' ? 1 : (l == 'Y' ? 2 : (l == 'B' ? 3 : 0));
        break;
    case kFireXofs: applyOffset(w, ctx, false); break;
    case kFireYofs: applyOffset(w, ctx, true); break;
    case kFireFsze: applyFilmSize(w, &fire); break;
    case kFireNext: fire.nextFile = quotedName(); break;
    case kFireEmul:
        if (l == 'D' && ctx->layer)
            ctx->layer->mirrored = 1;
        break;
    case kFireMrge: applyPolarity(ctx, false); break;
    case kFirePoex: Gbr_ParseDcodeList(valueOf(), &fire.exteriorDcodes); break;
    case kFirePoin: Gbr_ParseDcodeList(valueOf(), &fire.interiorDcodes); break;
    case kFireDelf: applyEndOfBlock(w, ctx); break;
    case kFireSubf: applySubFile(w, ctx->run); break;
    case kFireApr: return -2;
    case kFireEoa: return 0;
    default: break; // read and not used
    }
    return -1;
}

// The aperture table with slot 0 in inches meanwhile; -1 goes on with the section.
int readTable(Workspace* w, GbrFile* file, GbrParseContext* ctx)
{
    const char* v = Gbr_Block() + 8;
    char* end = nullptr;
    long divisor = std::strtol(v, &end, 10);
    if (end == v)
        divisor = 1000;
    if (divisor < 1 || divisor > INT32_MAX) {
        Gbr_Notice(w, kGbrOwnModule, kNoticeBadDivisor, Gbr_Block());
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
// own. STAND-IN: the first layer is not yet entered into a composite with the chained layers.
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
    w->drawAttr->layer = layer;
    ++fire.chainDepth;
    int r = Gbr_ReadFileIn(run, w, next.c_str(), composite, srIndex, ox, oy, nullptr);
    --fire.chainDepth;
    return r;
}

// The D-codes a settings text of numbers and ranges ("50,52-54") selects, in table order and
// newest first; parts that are not numbers end the text.
void selectRanges(const char* text, std::vector<int32_t>* list)
{
    bool on[10000] = {};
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
        for (long d = a < 10 ? 10 : a; d <= b && d <= 9999; ++d)
            on[d] = true;
        if (*p != ',')
            break;
        ++p;
    }
    for (int32_t d = 9999; d >= 10; --d)
        if (on[d])
            list->push_back(d);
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
    while (Gbr_ReadBlock(file, ctx->formatType) != kGbrBlockEndOfFile) {
        int r = applyStatement(w, ctx, Gbr_FireKeyword(Gbr_Block()));
        if (r == -2)
            r = readTable(w, file, ctx);
        if (r >= 0)
            return r;
    }
    return 0;
}

int Gbr_FireComment(Workspace* w, GbrFile* file, GbrParseContext* ctx)
{
    if (Gbr_FireKeyword(Gbr_Block()) != kFirePar)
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
    fire.entering = true;
    int r = Gbr_ReadSourceIn(run, w, file, name, composite, srIndex, originX, originY, ctx);
    fire.entering = false;
    std::string next = fire.nextFile;
    fire.source = outerSource;
    fire.filePath = outerPath;
    if (r != kGbrReadOk || next.empty())
        return r;
    fire.nextFile = next;
    return chainNext(run, w, path, composite, srIndex, originX, originY);
}
