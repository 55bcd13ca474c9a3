// The block writers of Gerber output: end of block, coordinates, draws, arcs, flashes, regions
// and the RS-274-X layer polarity, over the state of one export (GbrWriter).
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "model/aperture_base.h"
#include "core/app_workspace.h"
#include "core/pref_settings.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_choice.h"
#include "dialogs/dlg_msgbox.h"
#include "gerber/gbr_export.h"
#include "gerber/gbr_import.h"
#include "gerber/gbr_records.h"
#include "gerber/gbr_write_out.h"
#include "model/layer.h"
#include "model/machine_format.h"
#include "model/units.h"
#include "model/vertex.h"

namespace {

constexpr int kBuildNumber = 195;

// "Trazel V7.5 (Build 195) Date:  Tue Dec 15 17:56:23 2026" with the local time now.
std::string versionStamp()
{
    // localtime_r fills a caller-owned struct, so no static buffer is shared. If it fails, date
    // stays empty and the stamp simply ends after "Date:".
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char date[64] = "";
    if (localtime_r(&now, &local))
        std::strftime(date, sizeof date, "%a %b %e %H:%M:%S %Y", &local);
    char text[128];
    std::snprintf(text, sizeof text, "Trazel V7.5 (Build %d) Date:  %s", kBuildNumber, date);
    return text;
}

// Despite the name, an out-of-range value is replaced by the fallback and not by the nearest
// bound: 12 digits against 0 to 9 with fallback 2 gives 2, not 9.
int32_t clampSetting(int32_t v, int32_t lo, int32_t hi, int32_t fallback) { return v >= lo && v <= hi ? v : fallback; }

// Output collects in pending up to this size before it goes to the file. The limit is tested after
// an append, so pending can run past it by one piece of text.
constexpr size_t kPendingLimit = 64 * 1024;

int flushWhenFull(GbrWriter* g) { return g->pending.size() >= kPendingLimit ? Gbr_FlushWriter(g) : 0; }

// Adds the text with every line feed stored as a carriage return and a line feed. Most blocks
// hold none and go in whole: the writer spends most of its time here.
int emit(GbrWriter* g, const char* text)
{
    // Errors are sticky: once g->error is set nothing more is added, which lets the block writers
    // ignore most return values and report g->error at the end.
    if (g->error)
        return 1;
    const size_t length = std::strlen(text);
    if (!std::memchr(text, '\n', length)) {
        g->pending.append(text, length);
        return flushWhenFull(g);
    }
    for (const char* p = text; *p; ++p) {
        if (*p == '\n')
            g->pending += '\r';
        g->pending += *p;
    }
    return flushWhenFull(g);
}

// The pieces of a block are put together in a buffer on the stack and handed over at once: the
// writer spends most of its time on coordinate blocks.
constexpr size_t kBlockMax = 4 * (kGbrCoordTextMax + 2) + 16;

// Takes finished bytes with no line feed translation, so a block passed here must already hold its
// carriage return and line feed, as putEob writes them. emit is the route for text that still
// needs translating.
int appendBlock(GbrWriter* g, const char* text, size_t length)
{
    if (g->error)
        return 1;
    g->pending.append(text, length);
    return flushWhenFull(g);
}

// Writes the letter and the digits and returns the count of both. The value must already be in
// file units; scaling and shifting happen in putXY.
size_t putFileAxis(const GbrWriter* g, char letter, int64_t value, char* out)
{
    out[0] = letter;
    return 1 + static_cast<size_t>(
                   Gbr_CoordDigits(value, static_cast<GbrDigitsForm>(g->zeros), g->intDigits + g->decDigits, out + 1));
}

// The end of block as it goes to the file (a line feed stored as a carriage return and a line feed).
size_t putEob(const GbrWriter* g, char* out)
{
    size_t n = 0;
    // A line feed as end of block is not written here but by the pair below, so it comes out once.
    // With '*' and includeCr the result is '*', CR, LF; with '*' alone it is one character.
    if (g->eob != '\n')
        out[n++] = g->eob;
    if (g->eob == '\n' || g->includeCr) {
        out[n++] = '\r';
        out[n++] = '\n';
    }
    return n;
}

size_t putText(const char* text, size_t length, char* out)
{
    std::memcpy(out, text, length);
    return length;
}

// The coordinate pair in the writer's mode (absolute or incremental, modal or both axes).
size_t putXY(GbrWriter* g, int32_t x, int32_t y, char* out)
{
    // The shift is added in 64 bits, narrowed, and then scaled, so the rounding applies to the
    // shifted position.
    const int64_t nx = Gbr_ScaleToFile(g->scale, Geom_Narrow(int64_t{x} + g->shiftX));
    const int64_t ny = Gbr_ScaleToFile(g->scale, Geom_Narrow(int64_t{y} + g->shiftY));
    // Incremental values are differences of the file numbers written, so rounding never adds up.
    const bool relative = g->incremental && !g->firstCoord;
    const int64_t wx = relative ? nx - g->lastFileX : nx, wy = relative ? ny - g->lastFileY : ny;
    size_t n = 0;
    // Both axes are written when the mode is not modal, for the first pair of the export and after
    // bothCoords was requested. The first pair is also absolute in incremental mode, because there
    // is no earlier point to subtract.
    if (!g->modal || g->bothCoords || g->firstCoord) {
        n += putFileAxis(g, 'X', wx, out + n);
        n += putFileAxis(g, 'Y', wy, out + n);
    } else {
        if (nx != g->lastFileX)
            n += putFileAxis(g, 'X', wx, out + n);
        // Y is also written when neither axis changed, so a modal block never comes out without a
        // coordinate. Moving from (10, 20) to (15, 20) gives X alone; repeating (15, 20) gives Y
        // alone.
        if (ny != g->lastFileY || nx == g->lastFileX)
            n += putFileAxis(g, 'Y', wy, out + n);
    }
    // The file numbers are remembered even for an axis that was left out, and the one-time request
    // for both axes is used up here. Any other way of writing a position would have to keep these
    // fields in step.
    g->lastFileX = nx;
    g->lastFileY = ny;
    g->firstCoord = g->bothCoords = false;
    return n;
}

// Used for arc centre offsets, which are distances: the value is scaled but not shifted, and the
// last file position is left alone.
int writeAxis(GbrWriter* g, char letter, int32_t value)
{
    char text[kGbrCoordTextMax + 2];
    text[0] = letter;
    Gbr_FormatCoord(g, value, text + 1);
    return emit(g, text);
}

} // namespace

// Resets the whole state, so anything set on g before this call is lost. The file is borrowed and
// not closed here. Without workspace settings the format fields keep the defaults of GbrWriter,
// and the preference below is not read.
void Gbr_StartWriter(GbrWriter* g, Workspace* w, FILE* f)
{
    *g = GbrWriter{};
    g->w = w;
    g->f = f;
    g->stamp = versionStamp();
    g->scale = Gbr_FileScale(w, kMachinePhotoplotter);
    // The extra 1024 bytes let the block that crosses the limit fit without moving the buffer.
    g->pending.reserve(kPendingLimit + 1024);
    const WsSettings* s = w ? w->settings : nullptr;
    if (!s)
        return;
    g->formatType = s->machineType[kMachinePhotoplotter];
    g->unit = clampSetting(s->machineUnit[kMachinePhotoplotter], 0, 1, 0);
    g->zeros = clampSetting(s->machineZeros[kMachinePhotoplotter], 0, 2, 0);
    g->incremental = s->machineMode[kMachinePhotoplotter] == 1;
    g->intDigits = clampSetting(s->machineIntDigits[kMachinePhotoplotter], 0, 9, 2);
    g->decDigits = clampSetting(s->machineDecDigits[kMachinePhotoplotter], 0, 9, 4);
    g->eob = Gbr_ExportEob(w);
    g->modal = s->exportModal[kMachinePhotoplotter] != 0;
    g->photoExpose = s->exportPhotoExtended != 0;
    g->includeCr = s->exportIncludeCr != 0;
    g->useStepRepeat = s->useStepRepeat != 0;
    g->headerComments = s->includeGerberHeader != 0;
    // On unless the value begins with '0' or 'N' (of that case).
    char alt[16] = "";
    Pref_ReadString("Photoplotter", "FireUseAltDcodes", "1", alt, static_cast<int>(sizeof alt));
    g->fireAltDcodes = alt[0] != '0' && alt[0] != 'N';
}

// Text below the limit stays in pending until this is called, so an export must end with a call or
// lose its last blocks. An empty buffer just returns the current error state.
int Gbr_FlushWriter(GbrWriter* g)
{
    if (g->error || g->pending.empty())
        return g->error;
    if (!g->f)
        g->error = Gbr_WriteError();
    else if (std::fwrite(g->pending.data(), 1, g->pending.size(), g->f) != g->pending.size())
        g->error = kGbrWriteFailed;
    // Cleared after a failure too, so the lost text is not written a second time; the sticky error
    // tells the caller.
    g->pending.clear();
    return g->error;
}

int Gbr_FormatCoord(const GbrWriter* g, int32_t value, char* out)
{
    const int32_t n = Gbr_ScaleToFile(g->scale, value);
    return Gbr_CoordDigits(n, static_cast<GbrDigitsForm>(g->zeros), g->intDigits + g->decDigits, out);
}

// Goes to file units and back, giving the internal value that a reader of the file would get at
// the current scale and digit format.
int32_t Gbr_RoundValue(const GbrWriter* g, int32_t value)
{
    return Fmt_FileToInternal(g->w, Gbr_ScaleToFile(g->scale, value), kMachinePhotoplotter);
}

int Gbr_WriteEob(GbrWriter* g)
{
    // The line feed becomes CR and LF in emit, so the bytes match those of putEob. When the end of
    // block is itself a line feed, no second one is added.
    const char text[3] = {g->eob, g->eob != '\n' && g->includeCr ? '\n' : '\0', '\0'};
    return emit(g, text);
}

int Gbr_WriteWord(GbrWriter* g, const char* text) { return emit(g, text); }

int Gbr_WriteBlock(GbrWriter* g, const char* text) { return emit(g, text) || Gbr_WriteEob(g); }

int Gbr_WriteXY(GbrWriter* g, int32_t x, int32_t y)
{
    char block[kBlockMax];
    const size_t n = putXY(g, x, y, block);
    return appendBlock(g, block, n);
}

// A negative index writes nothing but is still stored, so the next real D-code is selected again
// even if it was the one in use before.
int Gbr_SelectDcode(GbrWriter* g, int32_t index)
{
    if (index >= 0 && index != g->currentDcode) {
        char text[32];
        std::snprintf(text, sizeof text, "G54D%d", ApBase_DcodeIndexToNumber(index));
        Gbr_WriteBlock(g, text);
    }
    g->currentDcode = index;
    return g->error;
}

int Gbr_WritePath(GbrWriter* g, const SList* vertices, int32_t index)
{
    const int n = Vtx_ListCount(vertices);
    Vertex* v = Vtx_First(vertices);
    if (n <= 0 || !v)
        return g->error;
    Gbr_SelectDcode(g, index);
    char block[kBlockMax];
    // The first vertex is a move (D02), the second carries G01 and D01, and later ones repeat D01
    // only when the output is not modal. Three vertices in modal form give XYD02, G01XYD01 and a
    // bare coordinate block.
    for (int i = 0; i < n && v && !g->error; ++i, v = v->next) {
        size_t length = i == 1 ? putText("G01", 3, block) : 0;
        length += putXY(g, v->x, v->y, block + length);
        if (i == 0)
            length += putText("D02", 3, block + length);
        else if (i == 1 || !g->modal)
            length += putText("D01", 3, block + length);
        length += putEob(g, block + length);
        appendBlock(g, block, length);
    }
    return g->error;
}

int Gbr_WriteArcBlocks(GbrWriter* g, int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t i, int32_t j)
{
    Gbr_WriteXY(g, sx, sy);
    Gbr_WriteBlock(g, "D02");
    if (g->g75Pending) {
        Gbr_WriteBlock(g, "G75");
        g->g75Pending = false;
    }
    emit(g, "G03");
    // Set after the start point, since writing that pair clears the flag. Without it the end point
    // of a full circle, equal to the start, would be reduced to Y alone in modal output.
    g->bothCoords = true;
    Gbr_WriteXY(g, ex, ey);
    if (i)
        writeAxis(g, 'I', i);
    if (j)
        writeAxis(g, 'J', j);
    return Gbr_WriteBlock(g, "D01");
}

namespace {

constexpr int kExportModule = 413;
constexpr int kArcCollapses = 3;
constexpr int kExportCaption = 4;

// 0 to write the arc, 1 when the user cancelled.
int checkArcCollapse(GbrWriter* g, int32_t sx, int32_t sy, int32_t ex, int32_t ey, int64_t i, int64_t j)
{
    // Equal ends mean an intended full circle and raise no question. Otherwise the danger is an
    // arc so short that its ends round to one file number, as G75 reads equal ends as a full
    // circle.
    if (g->arcQuestionsOff || (sx == ex && sy == ey))
        return 0;
    // Picks the axis along which the arc mainly moves at its start. From (0, 0) with the centre at
    // (100, 0), i outweighs j, the arc sets off vertically, and so Y is compared.
    const bool onY = sx == ex || (sy != ey && (i < 0 ? -i : i) > (j < 0 ? -j : j));
    const int32_t a = Gbr_ScaleToFile(g->scale, onY ? sy : sx), b = Gbr_ScaleToFile(g->scale, onY ? ey : ex);
    if (a != b)
        return 0;
    char text[512];
    const char* form = Msg_GetText(kExportModule, kArcCollapses);
    std::snprintf(text, sizeof text, form ? form : "%s", Units_FormatPairCurrent(g->w, sx, sy).text);
    switch (Ui_OkIgnoreAllCancel(g->w, Msg_GetText(kExportModule, kExportCaption), text)) {
    // Ignore All silences the question for the rest of this export; Cancel sets the sticky error,
    // so later blocks are dropped as well.
    case kUiIgnoreAll: g->arcQuestionsOff = true; return 0;
    case kUiCancel: return g->error = 1;
    default: return 0;
    }
}

} // namespace

// The question comes before the D-code is selected, so a cancelled arc leaves no block behind. The
// offsets passed on run from the start point to the centre.
int Gbr_WriteArc(GbrWriter* g, int32_t cx, int32_t cy, int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t index)
{
    if (g->error || checkArcCollapse(g, sx, sy, ex, ey, int64_t{cx} - sx, int64_t{cy} - sy))
        return g->error;
    Gbr_SelectDcode(g, index);
    const int32_t i = static_cast<int32_t>(int64_t{cx} - sx), j = static_cast<int32_t>(int64_t{cy} - sy);
    return Gbr_WriteArcBlocks(g, sx, sy, ex, ey, i, j);
}

int Gbr_WriteCircle(GbrWriter* g, int32_t cx, int32_t cy, int32_t radius, int32_t index)
{
    Gbr_SelectDcode(g, index);
    // Starts and ends at the rightmost point: centre (500, 0) and radius 200 give start and end
    // (700, 0) with I -200 and no J.
    const int32_t sx = static_cast<int32_t>(int64_t{cx} + radius);
    return Gbr_WriteArcBlocks(g, sx, cy, sx, cy, -radius, 0);
}

int Gbr_WriteFlash(GbrWriter* g, int32_t x, int32_t y, int32_t index)
{
    // Must be read before the selection below, which makes the index current. In the photoExpose
    // form a new D-code gets G55 and D03, while a repeated one gets coordinates only.
    const bool same = index == g->currentDcode;
    Gbr_SelectDcode(g, index);
    if (g->photoExpose && !same)
        Gbr_WriteBlock(g, "G55");
    char block[kBlockMax];
    size_t length = putXY(g, x, y, block);
    if (!(g->photoExpose && same))
        length += putText("D03", 3, block + length);
    length += putEob(g, block + length);
    return appendBlock(g, block, length);
}

int Gbr_WriteRegion(GbrWriter* g, const SList* outline)
{
    // In this format the outline is drawn as a path with a D-code, alternating between entries 0
    // and 1. Otherwise G36 and G37 enclose it, and index -1 keeps a D-code selection out of the
    // region.
    if (g->formatType == kPlotFire9xxx && g->fireDcodes[0] >= 0) {
        const int32_t index = g->fireDcodes[g->fireExteriorNext];
        g->fireExteriorNext ^= 1;
        return Gbr_WritePath(g, outline, index);
    }
    if (g->formatType == kPlotRs274D)
        g->reportFlags |= 1;
    Gbr_WriteBlock(g, "G36");
    Gbr_WritePath(g, outline, -1);
    return Gbr_WriteBlock(g, "G37");
}

int Gbr_WriteVoidRegion(GbrWriter* g, const SList* outline)
{
    if (g->formatType == kPlotFire9xxx && g->fireDcodes[2] >= 0) {
        const int32_t index = g->fireDcodes[2 + g->fireInteriorNext];
        // Voids use entries 2 and 3 in turn only with fireAltDcodes on; when it is off, the entry
        // does not move. Exterior outlines alternate regardless.
        if (g->fireAltDcodes)
            g->fireInteriorNext ^= 1;
        return Gbr_WritePath(g, outline, index);
    }
    Gbr_WriteBlock(g, "G36");
    Gbr_WritePath(g, outline, -1);
    return Gbr_WriteBlock(g, "G37");
}

int Gbr_SetPolarity(GbrWriter* g, int polarity)
{
    if (g->formatType != kPlotRs274X || g->polarity == polarity)
        return g->error;
    // Polarity 0 means none written yet, and the request then decides. After that, a differing
    // request switches to the opposite: from 1 (dark) to C, from -1 (clear) to D.
    const bool dark = g->polarity == -1 || (g->polarity == 0 && polarity == 1);
    char text[16];
    std::snprintf(text, sizeof text, "%%LP%c%c%%\n", dark ? 'D' : 'C', g->eob);
    g->polarity = dark ? 1 : -1;
    // The next coordinate pair after a polarity change is written with both axes, so it does not
    // lean on a position given before it.
    g->bothCoords = true;
    return emit(g, text);
}

// '*' would end the comment block and '%' would open an extended command, so both become '_', as
// do control characters: "A*B%" gives "A_B_". The unsigned cast keeps bytes above 127 from
// counting as control characters. Null gives an empty string.
std::string Gbr_BlockSafeText(const char* text)
{
    std::string s = text ? text : "";
    for (char& c : s)
        if (c == '*' || c == '%' || static_cast<unsigned char>(c) < ' ')
            c = '_';
    return s;
}

int Gbr_WriteHeaderComments(GbrWriter* g, const Layer* layer, const char* compositeName)
{
    if (!g->headerComments)
        return g->error;
    // Names pass through Gbr_BlockSafeText before they enter a G04 block. The layer number is
    // stored from 0 and shown from 1; a null layer or composite name just leaves its line out.
    const char* design = g->w && g->w->fileNames[0][0] ? g->w->fileNames[0] : "(Untitled)";
    Gbr_WriteBlock(g, ("G04 " + Gbr_BlockSafeText(g->stamp.c_str()) + " ").c_str());
    Gbr_WriteBlock(g, ("G04 Database: " + Gbr_BlockSafeText(design) + " ").c_str());
    if (layer)
        Gbr_WriteBlock(g, ("G04 Layer " + std::to_string(layer->number + 1) + ": " + Gbr_BlockSafeText(layer->name) +
                           " ").c_str());
    if (compositeName)
        Gbr_WriteBlock(g, ("G04 Composite: " + Gbr_BlockSafeText(compositeName) + " ").c_str());
    return g->error;
}
