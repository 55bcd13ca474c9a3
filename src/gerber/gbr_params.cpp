// RS-274-X parameter statements (the statement records of a section), classified by their
// two-letter keyword, decoded by their statement's decoder (gbr_statements.h) and applied to the
// parse context, to slot 0 of the machine formats and to the photoplot interpreter. Of the
// attributes (TF, TA, TO, TD) only the aperture function NonConductor is kept (the apertures
// defined under it draw copper that carries no signal); the rest, and keywords we do not know,
// are skipped.
#include <climits>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/app_workspace.h"
#include "gerber/gbr_knockout.h"
#include "gerber/gbr_read.h"
#include "gerber/gbr_records.h"
#include "gerber/gbr_run.h"
#include "gerber/gbr_statements.h"
#include "gerber/internal/gbr_param_scan.h"
#include "gerber/internal/gbr_sections.h"
#include "gerber/plot_interp.h"
#include "model/layer.h"
#include "model/machine_format.h"
#include "model/units.h"
#include "platform/os/os_path.h"

namespace {

enum Keyword : int {
    kKwFS, kKwMO, kKwAS, kKwIR, kKwMI, kKwIJ, kKwSF, kKwIP, kKwLP, kKwIN, kKwLN, kKwSR, kKwIF, kKwAD, kKwAM,
    kKwPD, kKwDL, kKwIC, kKwOF, kKwKO, kKwIO, kKwAB, kKwLM, kKwLR, kKwLS, kKwRO, kKwTA, kKwTD, kKwCount
};
constexpr char kKeywords[kKwCount][3] = {"FS", "MO", "AS", "IR", "MI", "IJ", "SF", "IP", "LP", "IN", "LN", "SR", "IF",
                                         "AD", "AM", "PD", "DL", "IC", "OF", "KO", "IO", "AB", "LM", "LR", "LS", "RO",
                                         "TA", "TD"};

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
    int32_t units;
    if (Gbr_DecodeUnitsStatement(c.p, c.reader, &units)) {
        ctx->units = units;
        Fmt_SetUnits(w, kMachinePhotoplotter, ctx->units);
    }
    return 0;
}

int paramAS(GbrCursor& c, GbrParseContext* ctx)
{
    GbrAxisStatement as;
    Gbr_DecodeAxisStatement(c.p, c.reader, &as);
    if (as.axisA >= 0)
        ctx->axisA = as.axisA;
    if (as.axisB >= 0)
        ctx->axisB = as.axisB;
    return 0;
}

int paramIR(GbrCursor& c, GbrParseContext* ctx)
{
    int32_t r;
    if (!Gbr_DecodeImageRotation(c.p, c.reader, &r))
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
    int32_t mirror;
    if (!Gbr_DecodeMirrorStatement(c.p, c.reader, &mirror))
        return 1;
    ctx->mirror = mirror;
    Plot_SetMirror(&ctx->run->plot, mirror);
    return 0;
}

int paramSF(GbrCursor& c, GbrParseContext* ctx)
{
    GbrPairStatement sf;
    if (!Gbr_DecodePairStatement(c.p, c.reader, &sf))
        return 1;
    if (sf.hasA && sf.a >= 0.0)
        ctx->scaleA = sf.a;
    if (sf.hasB && sf.b >= 0.0)
        ctx->scaleB = sf.b;
    Plot_SetScale(&ctx->run->plot, ctx->scaleA, ctx->scaleB);
    return 0;
}

// IJ: where the image goes once it is read. Per axis A and B, L puts its left (lower) edge on the
// origin, C its middle, a number its left (lower) edge that far from the origin (file units); an
// axis the statement leaves out is put left. Applied at the end of the read (Gbr_FinishImage).
int paramIJ(Workspace* w, GbrCursor& c, GbrParseContext* ctx)
{
    GbrJustifyStatement ij;
    Gbr_DecodeJustifyStatement(c.p, c.reader, &ij);
    ctx->justifyGiven = 1;
    ctx->justifyA = ij.kindA;
    ctx->justifyB = ij.kindB;
    ctx->justifyOffsetA = Gbr_FileLength(w, ij.offsetA);
    ctx->justifyOffsetB = Gbr_FileLength(w, ij.offsetB);
    return 0;
}

// OF and IO: offsets of either sign (a negative offset is as valid as a positive one).
int paramOffset(Workspace* w, GbrCursor& c, GbrParseContext* ctx, bool isOF)
{
    GbrPairStatement of;
    if (!Gbr_DecodePairStatement(c.p, c.reader, &of))
        return 1;
    if (of.hasA)
        ctx->offsetA = Gbr_FileLength(w, of.a);
    if (of.hasB)
        ctx->offsetB = Gbr_FileLength(w, of.b);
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
    GbrNameStatement ln;
    if (!Gbr_DecodeNameStatement(c.p, c.reader, &ln))
        return 1;
    Gbr_Flush(ctx->run, w, ctx->srIndex);
    static_assert(sizeof ln.name == sizeof ctx->layerName);
    std::memcpy(ctx->layerName, ln.name, sizeof ln.name);
    Plot_SetLayerName(&ctx->run->plot, ln.name);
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
    return Path_LiesInside(folder.c_str(), path.c_str()) != 0; // not found: reported as not opened
}

int paramIF(Workspace* w, GbrCursor& c, int32_t composite, GbrParseContext* ctx)
{
    GbrIncludeStatement include;
    Gbr_DecodeIncludeStatement(c.p, &include);
    const char* name = include.name;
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
    // The parent's origin holds its image and plotter offsets (IO, OF): they move the included
    // data too.
    if (Gbr_ReadFileIn(run, w, path.c_str(), composite, ctx->srIndex, parent.originX, parent.originY, ctx) ==
        kGbrReadCannotOpen)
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
    if (!Gbr_DecodeRotateStatement(c.p, c.reader, &degrees))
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
        ctx->loadMirror = Gbr_DecodeLoadMirror(c.p, c.reader);
        return 0;
    }
    double v;
    if (keyword == kKwLR ? !Gbr_DecodeLoadRotation(c.p, c.reader, &v) : !Gbr_DecodeLoadScale(c.p, c.reader, &v))
        return 1;
    (keyword == kKwLR ? ctx->loadRotation : ctx->loadScale) = v;
    return 0;
}

// TA and TD of the aperture function: whether the apertures defined from here on are
// non-conductors. TA of another attribute, and TD of another name, leave it; TD alone ends every
// attribute.
int paramApertureAttribute(GbrCursor c, GbrParseContext* ctx, int keyword)
{
    std::string text;
    while (!Gbr_CursorAtEnd(c))
        text += *c.p++;
    constexpr const char* kName = ".AperFunction";
    const size_t n = std::strlen(kName);
    const bool named = text.compare(0, n, kName) == 0 && (text.size() == n || text[n] == ',');
    if (keyword == kKwTD && (text.empty() || named))
        ctx->nonConductorFunction = 0;
    else if (keyword == kKwTA && named)
        ctx->nonConductorFunction = text.compare(n, std::string::npos, ",NonConductor") == 0 ? 1 : 0;
    return 0;
}

int dispatch(Workspace* w, const GbrRecord& rec, GbrCursor& c, int32_t composite, GbrParseContext* ctx)
{
    const int keyword = classify(rec.keyword);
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
    case kKwIF: return paramIF(w, c, composite, ctx);
    case kKwAD: return Gbr_ParamAD(w, c, ctx);
    case kKwOF: return paramOffset(w, c, ctx, true);
    case kKwIO: return paramOffset(w, c, ctx, false);
    case kKwKO: return Gbr_ParamKO(w, c, ctx);
    case kKwAB: return Gbr_ParamAB(w, c, ctx);
    case kKwLM:
    case kKwLR:
    case kKwLS: return paramLoad(w, c, ctx, keyword);
    case kKwRO: return paramRO(w, c, ctx);
    case kKwTA:
    case kKwTD: return paramApertureAttribute(c, ctx, keyword);
    case kKwIN:
    case kKwPD:
    case kKwDL:
    case kKwIC: return 0;
    default:
        // The other attributes (TF, TO) and unknown statements are skipped, no fault; a block that
        // continues a knockout statement is its rest.
        return Gbr_KnockoutFollowOn(w, rec, ctx);
    }
}

} // namespace

// The origin of the read is the context's own (in its plot transform), which an include carries on.
int Gbr_ApplyStatement(Workspace* w, const GbrRecord& rec, int32_t composite, int32_t, int32_t, GbrParseContext* ctx)
{
    GbrCursor c{rec.text, ctx->reader};
    return dispatch(w, rec, c, composite, ctx);
}
