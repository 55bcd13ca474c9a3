// RS-274-X parameter statements (the statement records of a section), classified by their
// two-letter keyword and applied to the parse context, to slot 0 of the machine formats and to the
// photoplot interpreter. Attributes (TF, TA, TO, TD) and keywords we do not know are skipped.
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/app_workspace.h"
#include "gerber/gbr_block.h"
#include "gerber/gbr_knockout.h"
#include "gerber/gbr_read.h"
#include "gerber/gbr_records.h"
#include "gerber/gbr_run.h"
#include "gerber/internal/gbr_param_scan.h"
#include "gerber/internal/gbr_sections.h"
#include "gerber/plot_interp.h"
#include "model/layer.h"
#include "model/machine_format.h"
#include "model/units.h"

namespace {

enum Keyword : int {
    kKwFS, kKwMO, kKwAS, kKwIR, kKwMI, kKwIJ, kKwSF, kKwIP, kKwLP, kKwIN, kKwLN, kKwSR, kKwIF, kKwAD, kKwAM,
    kKwPD, kKwDL, kKwIC, kKwOF, kKwKO, kKwIO, kKwAB, kKwLM, kKwLR, kKwLS, kKwRO, kKwCount
};
constexpr char kKeywords[kKwCount][3] = {"FS", "MO", "AS", "IR", "MI", "IJ", "SF", "IP", "LP", "IN", "LN", "SR", "IF",
                                         "AD", "AM", "PD", "DL", "IC", "OF", "KO", "IO", "AB", "LM", "LR", "LS", "RO"};

int classify(const char* text)
{
    for (int i = 0; i < kKwCount; ++i)
        if (text[0] == kKeywords[i][0] && text[1] == kKeywords[i][1])
            return i;
    return -1;
}

// FS: the zero letter and the mode letter may each be left out (older writers give "FSAX24Y24"):
// their defaults are leading zeros omitted and absolute coordinates, and the digit counts after
// them are read all the same.
int paramFS(Workspace* w, GbrCursor& c, GbrParseContext* ctx)
{
    GbrFormatStatement fs;
    if (!Gbr_DecodeFormatStatement(c.p, c.reader, &fs))
        return 1;
    ctx->zeros = fs.zeros == 'L' ? kZerosLeadingOmitted : (fs.zeros == 'T' ? kZerosTrailingOmitted : kZerosNoneOmitted);
    Fmt_SetZeros(w, kMachinePhotoplotter, ctx->zeros);
    ctx->coordMode = fs.mode == 'A' ? 0 : 1;
    Fmt_SetMode(w, kMachinePhotoplotter, ctx->coordMode);
    if (fs.hasX) {
        ctx->xIntDigits = fs.xInt;
        ctx->xDecDigits = fs.xDec;
        Fmt_SetDigits(w, kMachinePhotoplotter, fs.xInt, fs.xDec);
    }
    if (fs.hasY) {
        ctx->yIntDigits = fs.yInt;
        ctx->yDecDigits = fs.yDec;
    }
    return 0;
}

int paramMO(Workspace* w, GbrCursor& c, GbrParseContext* ctx)
{
    char l;
    if (Gbr_ParamLetter(c, &l) && (l == 'I' || l == 'M')) {
        ctx->units = l == 'I' ? 0 : 1;
        Fmt_SetUnits(w, kMachinePhotoplotter, ctx->units);
    }
    return 0;
}

int paramAS(GbrCursor& c, GbrParseContext* ctx)
{
    char l, axis;
    while (Gbr_ParamLetter(c, &l) && (l == 'A' || l == 'B') && Gbr_ParamLetter(c, &axis)) {
        const char* at = std::strchr("XYZ", axis);
        if (!at || !*at)
            break;
        (l == 'A' ? ctx->axisA : ctx->axisB) = static_cast<int32_t>(at - "XYZ");
    }
    return 0;
}

int paramIR(GbrCursor& c, GbrParseContext* ctx)
{
    int32_t r;
    if (!Gbr_ParamInt(c, &r) || (r != 0 && r != 90 && r != 180 && r != 270))
        return 1;
    ctx->rotation = r;
    Plot_SetRotation(&ctx->run->plot, r);
    return 0;
}

// MI: each statement gives the whole mirror (a later "MIA0B0" ends an earlier one); the mirror
// applies to the data that follow, a mirror in A alone included, so the image is what the file
// describes (an output mirror of the layer left the data unmirrored in every picture).
int paramMI(GbrCursor& c, GbrParseContext* ctx)
{
    char l;
    int32_t v = 0;
    if (!Gbr_ParamLetter(c, &l) || l != 'A')
        return 1;
    int32_t mirror = Gbr_ParamInt(c, &v) && v != 0 ? 1 : 0;
    if (!Gbr_CursorAtEnd(c)) {
        if (!Gbr_ParamLetter(c, &l) || l != 'B')
            return 1;
        if (Gbr_ParamInt(c, &v) && v != 0)
            mirror |= 2;
    }
    ctx->mirror = mirror;
    Plot_SetMirror(&ctx->run->plot, mirror);
    return 0;
}

// The numbers of an "A<number>B<number>" statement, either part optional ("IOB0.5" moves in B
// only): false when the text is not A and B parts in that order. A part without a readable number
// leaves its value.
bool readPairAB(GbrCursor& c, double* a, double* b, bool* hasA, bool* hasB)
{
    char l;
    char expect = 'A';
    while (!Gbr_CursorAtEnd(c)) {
        if (!Gbr_ParamLetter(c, &l) || (l != 'A' && l != 'B') || l < expect)
            return false;
        expect = static_cast<char>(l + 1);
        double v;
        if (Gbr_ParamReal(c, &v)) {
            *(l == 'A' ? a : b) = v;
            *(l == 'A' ? hasA : hasB) = true;
        }
    }
    return true;
}

int paramSF(GbrCursor& c, GbrParseContext* ctx)
{
    double a = -1.0, b = -1.0;
    bool hasA = false, hasB = false;
    if (!readPairAB(c, &a, &b, &hasA, &hasB))
        return 1;
    if (hasA && a >= 0.0)
        ctx->scaleA = a;
    if (hasB && b >= 0.0)
        ctx->scaleB = b;
    Plot_SetScale(&ctx->run->plot, ctx->scaleA, ctx->scaleB);
    return 0;
}

// IJ: where the image goes once it is read. Per axis A and B, L puts its left (lower) edge on the
// origin, C its middle, a number its left (lower) edge that far from the origin (file units); an
// axis the statement leaves out is put left. Applied at the end of the read (Gbr_FinishImage).
int paramIJ(Workspace* w, GbrCursor& c, GbrParseContext* ctx)
{
    ctx->justifyGiven = 1;
    ctx->justifyA = ctx->justifyB = 0;
    ctx->justifyOffsetA = ctx->justifyOffsetB = 0;
    char l, k;
    while (Gbr_ParamLetter(c, &l)) {
        if (l != 'A' && l != 'B')
            continue;
        double v;
        if (Gbr_ParamReal(c, &v))
            (l == 'A' ? ctx->justifyOffsetA : ctx->justifyOffsetB) = Gbr_FileLength(w, v);
        else if (Gbr_ParamLetter(c, &k) && (k == 'C' || k == 'L'))
            (l == 'A' ? ctx->justifyA : ctx->justifyB) = k == 'C' ? -1 : 0;
    }
    return 0;
}

// OF and IO: offsets of either sign (a negative offset is as valid as a positive one).
int paramOffset(Workspace* w, GbrCursor& c, GbrParseContext* ctx, bool isOF)
{
    double a = 0.0, b = 0.0;
    bool hasA = false, hasB = false;
    if (!readPairAB(c, &a, &b, &hasA, &hasB))
        return 1;
    if (hasA)
        ctx->offsetA = Gbr_FileLength(w, a);
    if (hasB)
        ctx->offsetB = Gbr_FileLength(w, b);
    bool drop = isOF && ctx->offsetFlag && ctx->offsetB == 0 && ctx->offsetA != 0 && Layer_GetMirrored(ctx->layer);
    if (!drop)
        Plot_SetOrigin(&ctx->run->plot, ctx->offsetA, ctx->offsetB, 2);
    ctx->offsetA = ctx->offsetB = 0;
    if (isOF)
        ctx->offsetFlag = 1;
    return 0;
}

int paramLN(Workspace* w, GbrCursor& c, GbrParseContext* ctx)
{
    char name[16] = {};
    size_t n = 0;
    const char* p = c.p;
    for (; *p && *p != ',' && !Gbr_IsBlockEnd(c.reader, *p) && *p != '%'; ++p)
        if (n < sizeof name - 1)
            name[n++] = *p;
    if (n == 0)
        return 1;
    for (size_t i = 0; i < n; ++i)
        if (!std::isprint(static_cast<unsigned char>(name[i])))
            return 1;
    Gbr_Flush(ctx->run, w, ctx->srIndex);
    std::memcpy(ctx->layerName, name, sizeof name);
    Plot_SetLayerName(&ctx->run->plot, name);
    c.p = *p == ',' ? p + 1 : p;
    return 0;
}

// The path of an included file: a relative name lies in the folder of the file being read (a
// source in memory has none: the working folder).
std::string includePath(const GbrRun* run, const char* name)
{
    if (name[0] == '/' || run->openPaths.empty())
        return name;
    const std::string& parent = run->openPaths.back();
    const size_t slash = parent.rfind('/');
    return slash == std::string::npos ? std::string(name) : parent.substr(0, slash + 1) + name;
}

// An included file belongs to the data set of the file that names it: it must lie in that file's
// folder or below it, whichever way it is named (absolute, with "..", through a link), so that a
// file cannot make the import read what lies elsewhere. Both are compared as real paths. A source
// in memory names no folder; what it includes is taken as named. False also when the file does
// not exist (the caller then reports it as not opened).
bool insideIncludingFolder(const GbrRun* run, const std::string& path)
{
    if (run->openPaths.empty())
        return true;
    const std::string& parent = run->openPaths.back();
    const size_t slash = parent.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : parent.substr(0, slash + 1);
    char realFolder[PATH_MAX];
    char realFile[PATH_MAX];
    if (!realpath(folder.c_str(), realFolder) || !realpath(path.c_str(), realFile))
        return true; // not found: reported as not opened
    std::string root = realFolder;
    if (root.back() != '/')
        root += '/';
    return std::strncmp(realFile, root.c_str(), root.size()) == 0;
}

int paramIF(Workspace* w, GbrCursor& c, int32_t composite, int32_t ox, int32_t oy, GbrParseContext* ctx)
{
    char name[96] = {};
    size_t n = 0;
    for (const char* p = c.p; *p && *p != '*' && *p != '%' && n < 79; ++p)
        name[n++] = *p;
    if (!std::strrchr(name, '.') || std::strrchr(name, '.') < std::strrchr(name, '/'))
        std::strcat(name, ".plt");
    constexpr int kMaxIncludeDepth = 16; // a file that includes itself must not recurse forever
    if (ctx->includeDepth >= kMaxIncludeDepth) {
        Gbr_Notice(w, kGbrOwnModule, 8, name);
        return 0;
    }
    GbrRun* run = ctx->run;
    const std::string path = includePath(run, name);
    if (!insideIncludingFolder(run, path)) {
        Gbr_Notice(w, kGbrOwnModule, kNoticeIncludeOutside, path.c_str());
        return 0;
    }
    // The included file starts from the parent's origin with the context's transform; afterwards
    // the parent's transform is in force again. A folder, a device or a pipe is not opened (the
    // file source takes regular files only, without waiting on a pipe).
    const PlotXform parent = run->plot.xf;
    const int kind = run->plot.kind;
    ++ctx->includeDepth;
    if (Gbr_ReadFileIn(run, w, path.c_str(), composite, ctx->srIndex, ox, oy, ctx) == kGbrReadCannotOpen)
        Gbr_Notice(w, 442, 1, path.c_str());
    --ctx->includeDepth;
    run->plot.xf = parent;
    run->plot.kind = kind;
    return 0;
}

// RO: the data that follow are turned by the angle, counter-clockwise about the origin; the path
// drawn so far keeps its place.
int paramRO(Workspace* w, GbrCursor& c, GbrParseContext* ctx)
{
    double degrees;
    if (!Gbr_ParamReal(c, &degrees) || !Gbr_CursorAtEnd(c))
        return 1;
    Gbr_Flush(ctx->run, w, ctx->srIndex);
    ctx->run->turn = std::fmod(degrees, 360.0);
    return 0;
}

// LM, LR and LS: the aperture transform applied to the objects that follow. The path drawn so far
// is finished first: the draws before the statement keep their aperture.
int paramLoad(Workspace* w, GbrCursor& c, GbrParseContext* ctx, int keyword)
{
    Gbr_Flush(ctx->run, w, ctx->srIndex);
    if (keyword == kKwLM) {
        bool x = false, y = false;
        for (; !Gbr_CursorAtEnd(c); ++c.p) {
            x = x || *c.p == 'X';
            y = y || *c.p == 'Y';
        }
        ctx->loadMirror = (x ? 1 : 0) | (y ? 2 : 0);
        return 0;
    }
    double v;
    if (!Gbr_ParamReal(c, &v))
        return 1;
    if (keyword == kKwLR)
        ctx->loadRotation = v;
    else if (v > 0.0)
        ctx->loadScale = v;
    else
        return 1;
    return 0;
}

int dispatch(Workspace* w, int keyword, GbrCursor& c, int32_t composite, int32_t ox, int32_t oy, GbrParseContext* ctx)
{
    switch (keyword) {
    case kKwFS: return paramFS(w, c, ctx);
    case kKwMO: return paramMO(w, c, ctx);
    case kKwAS: return paramAS(c, ctx);
    case kKwIR: return paramIR(c, ctx);
    case kKwMI: return paramMI(c, ctx);
    case kKwIJ: return paramIJ(w, c, ctx);
    case kKwSF: return paramSF(c, ctx);
    case kKwIP: return Gbr_ParamIP(w, c, ctx);
    case kKwLP: return ctx->run->blocks.empty() ? Gbr_ParamLP(w, c, ctx) : Gbr_BlockPolarity(w, c, ctx);
    case kKwLN: return paramLN(w, c, ctx);
    case kKwSR: return Gbr_ParamSR(w, c, ctx);
    case kKwIF: return paramIF(w, c, composite, ox, oy, ctx);
    case kKwAD: return Gbr_ParamAD(w, c, ctx);
    case kKwOF: return paramOffset(w, c, ctx, true);
    case kKwIO: return paramOffset(w, c, ctx, false);
    case kKwKO: return Gbr_ParamKO(w, c, ctx);
    case kKwAB: return Gbr_ParamAB(w, c, ctx);
    case kKwLM:
    case kKwLR:
    case kKwLS: return paramLoad(w, c, ctx, keyword);
    case kKwRO: return paramRO(w, c, ctx);
    case kKwIN:
    case kKwPD:
    case kKwDL:
    case kKwIC: return 0;
    default: {
        // Attributes (TF, TA, TO, TD) and unknown statements are skipped, no fault; a block that
        // continues a knockout statement is its rest.
        GbrCursor whole{c.p - 2, c.reader};
        return Gbr_KnockoutFollowOn(w, whole, ctx);
    }
    }
}

} // namespace

int Gbr_ApplyStatement(Workspace* w, const GbrRecord& rec, int32_t composite, int32_t ox, int32_t oy,
                       GbrParseContext* ctx)
{
    GbrCursor c{rec.text, ctx->reader};
    return dispatch(w, classify(rec.keyword), c, composite, ox, oy, ctx);
}
