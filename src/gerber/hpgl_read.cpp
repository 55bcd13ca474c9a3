// The HP-GL reader: the coordinate pipeline, pen apertures, the reading and scan passes, the whole
// read with its range check, the probe and the import operation.
#include "gerber/hpgl_read.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_meter.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "journal/undo_journal.h"
#include "gerber/gbr_block.h"
#include "gerber/gbr_file.h"
#include "gerber/gbr_import.h"
#include "gerber/gbr_read.h"
#include "gerber/gbr_run.h"
#include "gerber/internal/gbr_workspace.h"
#include "gerber/internal/hpgl_state.h"
#include "gerber/plot_interp.h"
#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/machine_format.h"
#include "model/units.h"

// Reads an HP-GL source by running the same command loop as a measuring scan or as a drawing read,
// over one Reader that holds the plotter state, the extents and the scale. A source read first
// scans for truncation, then measures the drawing if a scale request is waiting, then draws.
// Points pass through transformPoint, which converts them to file units and grows the extents that
// later decide the centre and the scale. If the drawing read leaves the range, its output is
// removed and the source is read again, recentred. The probe runs only a limited scan and reports
// what it recognised.
constexpr int kMsgHpglProgress = 627;

namespace hpgl {

namespace {

// Each row holds P1 x, P1 y, P2 x and P2 y in plotter units of 1/1016 inch. Row 0 spans 10922 -
// 254 = 10668 units, or 10.5 inches, by 8128 units, or 8 inches.
const double kSheets[5][4] = {
    {254, 254, 10922, 8382},  {254, 254, 17018, 10922}, {254, 254, 22098, 17018},
    {254, 254, 34290, 22098}, {254, 254, 44450, 34290},
};

// Replaces NaN by 0 and reports the point as outside. Infinities pass through here and are
// saturated later by roundClamp.
void clampPoint(double* v, bool* outside)
{
    if (std::isnan(*v)) {
        *v = 0;
        *outside = true;
    }
}


} // namespace

// Rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3. Values beyond the range saturate
// at plus or minus 2147483647; INT32_MIN is not returned, so the result can be negated without
// overflow.
int32_t roundClamp(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483647.0)
        return -INT32_MAX;
    return static_cast<int32_t>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

double directionDegrees(double dx, double dy)
{
    // The axis cases come first, with a tolerance of 0.00001. A zero vector therefore counts as
    // vertical and gives 90 degrees.
    if (std::fabs(dx) <= 0.00001)
        return dy >= 0 ? 90.0 : 270.0;
    if (std::fabs(dy) <= 0.00001)
        return dx >= 0 ? 0.0 : 180.0;
    double a = std::atan2(dy, dx) * 180.0 / M_PI;
    // atan2 gives negative angles below the x axis, so dx 1, dy -1 comes out as -45 and is
    // returned as 315.
    return a < 0 ? a + 360.0 : a;
}

// Maps the user window linearly onto the rectangle from P1 to P2, each axis on its own. With a
// window of 0 to 100 and P1 and P2 at x 254 and 10922, user x 50 becomes 254 + 10668 * 50 / 100 =
// 5588. An axis whose window has no width keeps its value, which avoids dividing by zero.
void userToPlotter(const Reader* r, double* x, double* y)
{
    if (!r->scalingOn)
        return;
    const double wx = r->window[2] - r->window[0], wy = r->window[3] - r->window[1];
    if (wx != 0)
        *x = r->p1[0] + (r->p2[0] - r->p1[0]) * (*x - r->window[0]) / wx;
    if (wy != 0)
        *y = r->p1[1] + (r->p2[1] - r->p1[1]) * (*y - r->window[1]) / wy;
}

// The inverse of userToPlotter: with the same window and corners, plotter x 5588 gives 5334 * 100
// / 10668 = 50. Here the division is by the distance between P1 and P2, so an axis where they
// coincide is left unchanged.
void plotterToUser(const Reader* r, double* x, double* y)
{
    if (!r->scalingOn)
        return;
    const double dx = r->p2[0] - r->p1[0], dy = r->p2[1] - r->p1[1];
    if (dx != 0)
        *x = r->window[0] + (*x - r->p1[0]) * (r->window[2] - r->window[0]) / dx;
    if (dy != 0)
        *y = r->window[1] + (*y - r->p1[1]) * (r->window[3] - r->window[1]) / dy;
}

// Takes a point in user units (plotter units while scaling is off) through scaling, rotation, unit
// conversion and recentring to file units. It also updates the extents and the range flag, so
// calling it for a point that is not plotted changes what the pass measures.
GeomPoint transformPoint(Reader* r, double x, double y)
{
    userToPlotter(r, &x, &y);
    const double hx = r->plotSize[0] / 2, hy = r->plotSize[1] / 2;
    // The offsets from the centre are taken before the switch because each case overwrites x and
    // then still needs the old values for y. At 90 degrees a point 100 units right of the centre
    // ends up 100 units above it.
    const double dx = x - hx, dy = y - hy;
    switch (r->rotation) {
    case 90: x = hx - dy; y = hy + dx; break;
    case 180: x = hx - dx; y = hy - dy; break;
    case 270: x = hx + dy; y = hy - dx; break;
    default: break;
    }
    bool outside = false;
    clampPoint(&x, &outside);
    clampPoint(&y, &outside);
    // A plotter unit is 1/1016 inch and a file unit 0.00001 inch, so 1016 becomes 100000.
    double fx = x * 100000.0 / 1016.0, fy = y * 100000.0 / 1016.0;
    int32_t ix = roundClamp(fx), iy = roundClamp(fy);
    // A scan skips this step so that its extents describe the drawing where the file puts it,
    // which is what the centre is computed from. In a read, x 300000 with centre 250000 and factor
    // 0.5 becomes 25000; centring must come before scaling because the centre is in unscaled
    // units.
    if (!r->scanOnly && r->scaleMode) {
        ix = roundClamp(static_cast<double>(ix) - r->centre[0]);
        iy = roundClamp(static_cast<double>(iy) - r->centre[1]);
        if (r->scaleAccepted) {
            ix = roundClamp(ix * r->scaleFactor);
            iy = roundClamp(iy * r->scaleFactor);
        }
    }
    // The flag is only raised here and holds for the whole pass, so readSource and
    // readAgainRecentred clear it before they draw. The point is still returned and still counts
    // in the extents, which checkSize needs to judge the real size.
    if (outside || ix < -kFileLimit || ix > kFileLimit || iy < -kFileLimit || iy > kFileLimit)
        r->outOfRange = 1;
    if (ix < r->extents[0]) r->extents[0] = ix;
    if (iy < r->extents[1]) r->extents[1] = iy;
    if (ix > r->extents[2]) r->extents[2] = ix;
    if (iy > r->extents[3]) r->extents[3] = iy;
    return GeomPoint{ix, iy};
}

int32_t currentDcode(const Reader* r) { return ApBase_DcodeIndexToNumber(r->aperture); }

// A round aperture for the width: an equal one of the table, else the pen's own place (pen 1 on
// D10), else a new entry. -1 when none can be made.
static int32_t penAperture(Reader* r, double width)
{
    DcodeTable* table = Dcode_TableOf(r->workspace);
    if (!table)
        return -1;
    // The width is in plotter units and is rounded to whole file units, at least 1, then
    // multiplied by 127 for the aperture size. Width 11 gives 1082.68, rounded to 1083, and a
    // diameter of 137541.
    const double units = std::floor(width * 100000.0 / 1016.0 + 0.5);
    const double diameter = (units < 1 ? 1 : units) * 127.0;
    Aperture* ap = Ap_NewOfType(kApTypeRound);
    if (!ap)
        return -1;
    // The size is tested before the cast, so an oversized double does not reach int32_t.
    if (diameter > 715000000.0 || !Ap_SetSizeX(ap, static_cast<int32_t>(diameter))) {
        Ap_Delete(ap);
        return -1;
    }
    int32_t index = Dcode_FindEqual(table, ap, -1);
    if (index < 0 && Dcode_IsUndefined(table, r->pen - 1)) {
        index = r->pen - 1; // the table only places it inside its capacity
        // On success the aperture stays with the table and must not be deleted here. On failure
        // the index goes back to -1 so that the search for another entry below still runs.
        if (Dcode_PutAt(table, index, &ap) == 1)
            return index;
        index = -1;
    }
    if (index < 0)
        index = Dcode_FindOrAdd(table, ap, -1);
    Ap_Delete(ap);
    return index;
}

// Sets the reader's aperture from the width of the current pen. If the pen has no width entry or
// no aperture can be made, the previous aperture stays in use. A scan returns at once, which keeps
// measuring and probing from adding entries to the D-code table.
void selectPenAperture(Reader* r)
{
    if (r->scanOnly)
        return;
    const PenWidth* pw = nullptr;
    // The loop runs to the end on purpose: when a pen has several entries, the last one counts.
    for (const PenWidth& p : r->penWidths)
        if (p.pen == r->pen)
            pw = &p;
    if (!pw)
        return;
    // The cache is keyed by width, not by pen, so pens of equal width share one aperture and the
    // table is searched once per width in a pass.
    for (const ApertureCacheEntry& e : r->apertureCache)
        if (std::fabs(e.width - pw->width) <= 0.00001) {
            r->aperture = e.index;
            return;
        }
    const int32_t index = penAperture(r, pw->width);
    if (index < 0)
        return;
    r->apertureCache.push_back({pw->width, index});
    r->aperture = index;
}

// An empty preference is filled with the default of 2.54, so the setting becomes visible to the
// user. Text that is not a positive finite number changes neither the preference nor the reader.
void readMaxTextHeight(Reader* r)
{
    char text[64] = "";
    Pref_ReadString("HPGL", "MaxTextHeight", "", text, sizeof text);
    if (!text[0]) {
        Pref_WriteString("HPGL", "MaxTextHeight", "2.54");
        r->maxTextHeight = 2.54;
        return;
    }
    double v = 0;
    if (std::sscanf(text, "%lf", &v) == 1 && v > 0 && std::isfinite(v))
        r->maxTextHeight = v; // otherwise the value it had stays
}

void freeLists(Reader* r)
{
    r->penWidths.clear();
    r->apertureCache.clear();
    r->open.clear();
    r->committed.clear();
}

// Puts the plotter state back to its defaults. The workspace must be set first, since the default
// sheet is read from it. Extents, centre, scale and the scan flag are not touched; startReader and
// restartPass take care of those.
void reset(Reader* r)
{
    readMaxTextHeight(r);
    r->cx = r->cy = 0;
    r->relative = r->penDown = r->scalingOn = r->rotation = r->relativeWidths = r->polygonMode = 0;
    r->nextAbsolute = r->moveOnly = 0;
    r->newPath = 1;
    r->labelTerminator = 3; // ETX
    r->pen = 1;
    r->aperture = 0;
    std::memset(r->window, 0, sizeof r->window);
    Hpgl_DefaultSheet(r->workspace, r->p1, r->p2);
    r->plotSize[0] = r->p2[0] - r->p1[0];
    r->plotSize[1] = 0;
    freeLists(r);
    // The lists were just emptied, so each of the 16 pens has one entry: pen 1 is 11 plotter units
    // wide and pen 16 is 26.
    for (int pen = 1; pen <= 16; ++pen)
        r->penWidths.push_back({static_cast<double>(pen + 10), pen});
}

} // namespace hpgl

using namespace hpgl;

namespace {

// Slot 0 of the machine formats as it was before the read, which the read puts back.
struct SavedFormat {
    bool saved = false;
    int32_t unit, dec, integer, mode, zeros;
};

void saveFormat(Workspace* w, SavedFormat* saved)
{
    WsSettings* s = w->settings;
    // A second call must not save again, because it would record the reader's own format as the
    // user's.
    if (!s || saved->saved)
        return;
    *saved = {true, s->machineUnit[0], s->machineDecDigits[0], s->machineIntDigits[0], s->machineMode[0],
              s->machineZeros[0]};
    s->machineUnit[0] = 0;
    s->machineIntDigits[0] = 2;
    s->machineDecDigits[0] = 5;
    s->machineMode[0] = 0;
    s->machineZeros[0] = kZerosLeadingOmitted;
}

void restoreFormat(Workspace* w, SavedFormat* saved)
{
    WsSettings* s = w->settings;
    if (!s || !saved->saved)
        return;
    s->machineUnit[0] = saved->unit;
    s->machineDecDigits[0] = saved->dec;
    s->machineIntDigits[0] = saved->integer;
    s->machineMode[0] = saved->mode;
    s->machineZeros[0] = saved->zeros;
    saved->saved = false;
}

void emptyExtents(Reader* r)
{
    // The extents start inverted, so the first point sets both minimum and maximum. A minimum
    // still above its maximum means that nothing was plotted.
    r->extents[0] = r->extents[1] = INT_MAX;
    r->extents[2] = r->extents[3] = INT_MIN + 1;
}

void computeCentre(Reader* r)
{
    if (r->extents[0] > r->extents[2])
        return; // nothing plotted
    // The sum is formed in 64 bits because two large extents of the same sign would overflow
    // int32_t. Extents of 100 and 301 give 200.
    r->centre[0] = static_cast<int32_t>((static_cast<int64_t>(r->extents[0]) + r->extents[2]) / 2);
    r->centre[1] = static_cast<int32_t>((static_cast<int64_t>(r->extents[1]) + r->extents[3]) / 2);
}

bool hasMeter(const Workspace* w) { return w->window && w->window->mainWindow; }

// The command loop of a pass; nonzero when the user cancelled at the meter.
int runCommands(Reader* r, GbrFile* file, bool meter, int64_t limit)
{
    r->stream = file;
    r->pushedBack = -2;
    r->commands = 0;
    const int64_t total = GbrFile_Size(file);
    int percent = 0;
    // A pushed-back character may remain after the file itself has ended, so both are tested; -2
    // means that none is waiting.
    while (GbrFile_Peek(file) != kGbrEof || r->pushedBack != -2) {
        readCommand(r);
        dispatchCommand(r);
        // A limit of 0 runs through the whole source; the probe passes 1001.
        if (limit >= 1 && r->commands >= limit)
            break;
        if (meter && total > 0) {
            const int now = static_cast<int>(GbrFile_Tell(file) * 100 / total);
            if (now != percent) {
                percent = now;
                // The meter is updated only when the percentage changes. The value is held between
                // 1 and 100 because the callers use 0 to open the meter and -1 to close it. A zero
                // return is the user's cancel.
                if (!Meter_Update(nullptr, now < 1 ? 1 : (now > 100 ? 100 : now)))
                    return 1;
            }
        }
    }
    return 0;
}

void endPass(Reader* r)
{
    freeLists(r);
    computeCentre(r);
}

// A pass after another starts from the reset plotter state; what the earlier pass measured (the
// centre of its extents) and the accepted scale stay.
void restartPass(Reader* r)
{
    // A reader that has run no commands is still as startReader left it, so the first pass needs
    // no restart.
    if (r->commands == 0)
        return;
    const int32_t centre[2] = {r->centre[0], r->centre[1]};
    const double factor = r->scaleFactor;
    const int accepted = r->scaleAccepted;
    const double maxHeight = r->maxTextHeight;
    const bool scaleMode = r->scaleMode;
    Workspace* w = r->workspace;
    GbrRun* run = r->run;
    *r = Reader{};
    r->workspace = w;
    r->run = run;
    // This is put back before reset, which leaves the height alone when the preference is
    // unreadable.
    r->maxTextHeight = maxHeight;
    r->scaleMode = scaleMode;
    reset(r);
    emptyExtents(r);
    r->centre[0] = centre[0];
    r->centre[1] = centre[1];
    r->scaleFactor = factor;
    r->scaleAccepted = accepted;
}

// Draws the source from its current position, so callers rewind the file first. After a cancel the
// pending output is still flushed and the centre still computed. The centre has to be ready on
// return because a second, recentred read takes it from here.
int readPass(Reader* r, GbrFile* file, int32_t ox, int32_t oy)
{
    Workspace* w = r->workspace;
    restartPass(r);
    PlotState* ps = &r->run->plot;
    Plot_ResetMode(ps);
    Plot_ResetTransform(ps);
    Plot_SetOrigin(ps, ox, oy, 1);
    Plot_DiscardPending(ps);
    Plot_ClearDataMade(ps);
    const bool meter = hasMeter(w);
    if (meter)
        Meter_Update(Msg_GetText(kMsgHpglProgress, 1), 0);
    int result = runCommands(r, file, meter, 0);
    if (meter)
        Meter_Update(nullptr, -1);
    freeLists(r);
    Gbr_Flush(r->run, w, 0);
    Plot_ForgetLastArea(ps);
    computeCentre(r);
    return result;
}

// Measures without drawing and leaves two things to the caller: closing the meter and rewinding
// the file. The scan flag stays set and must be cleared before a drawing pass.
int scanPass(Reader* r, GbrFile* file, int64_t limit)
{
    r->scanOnly = 1;
    const bool meter = hasMeter(r->workspace);
    if (meter)
        Meter_Update(Msg_GetText(kMsgHpglProgress, 3), 0);
    int result = runCommands(r, file, meter, limit);
    endPass(r);
    return result;
}

// 0 when the drawing fits once recentred (or a scale was accepted), 1 when the user declined.
int checkSize(Reader* r)
{
    // The differences need 64 bits: with empty extents they are about -4.29 billion, which counts
    // as fitting.
    const int64_t width = static_cast<int64_t>(r->extents[2]) - r->extents[0];
    const int64_t height = static_cast<int64_t>(r->extents[3]) - r->extents[1];
    if (width <= 11259842 && height <= 11259842)
        return 0;
    // The suggested factor brings the longer side to 2814960.5 file units, a quarter of the limit.
    // A side of 22519684 units gives 0.125. The dialog can replace the value before it is stored.
    double factor = 2814960.5 / static_cast<double>(width > height ? width : height);
    Workspace* w = r->workspace;
    if (!Hpgl_ScaleDialog(w->window ? w->window->mainWindow : nullptr, &factor))
        return 1;
    r->scaleFactor = factor;
    r->scaleAccepted = 1;
    return 0;
}

void startReader(Reader* r, Workspace* w, GbrRun* run)
{
    *r = Reader{};
    r->workspace = w;
    r->run = run;
    reset(r);
    emptyExtents(r);
}

// A file that ends inside a quoted text, a label, a PCL block or a metafile is refused before
// anything is drawn: a reader of its own scans it without output.
bool truncatedSource(Workspace* w, GbrFile* file)
{
    GbrRun run;
    GbrRunAttrHold hold(&run, w);
    Reader probe;
    startReader(&probe, w, &run);
    probe.scanOnly = 1;
    runCommands(&probe, file, false, 0);
    // The real read uses the same open file and has to start from its beginning.
    GbrFile_Seek(file, 0);
    return probe.truncated != 0;
}

// Where a layer's reference lists ended before a read: what follows was made by the read.
struct LayerMark {
    Layer* layer = nullptr;
    ItemRef* item = nullptr; // the last entry before the read (the dummy when there was none)
    NodeRef* node = nullptr; // null: the list was empty
};

LayerMark markLayer(Layer* layer)
{
    LayerMark m;
    m.layer = layer;
    if (layer && layer->itemRefs)
        m.item = layer->itemRefs->tail;
    if (layer && layer->nodeRefs)
        m.node = layer->nodeRefs->tail;
    return m;
}

// The items and flashes the read made on the layer go; what the layer held before stays.
void removeSinceMark(Workspace* w, const LayerMark& m)
{
    Layer* l = m.layer;
    if (!l)
        return;
    Undo_PushTag(w, 0);
    while (ItemRef* e = m.item ? m.item->next : nullptr) {
        // Each deletion is expected to take the entry off the list, so the next one moves up
        // behind the mark. If the same entry is still there, the loop stops instead of running
        // forever.
        Item_Delete(w, Item_OwnerItemList(w, e), e->item, 1);
        if (m.item->next == e)
            break;
    }
    // With no marked node the list was empty before the read, so everything from its head on is
    // new.
    auto nextNode = [&]() { return m.node ? m.node->next : l->nodeRefs ? l->nodeRefs->head : nullptr; };
    while (NodeRef* e = nextNode()) {
        NetNode* n = e->node;
        if (!n)
            break;
        Node_Delete(w, n->net ? Net_GetNodes(n->net) : Node_DesignList(w), n, 1);
        if (nextNode() == e)
            break;
    }
    Undo_PopTag(w);
}

// The first read left the range and the drawing fits once recentred (or scaled): what it drew is
// taken away and the file read again with the scale mode on.
int readAgainRecentred(Reader* r, GbrFile* file, int32_t ox, int32_t oy, const LayerMark& before)
{
    Workspace* w = r->workspace;
    r->scaleMode = true;
    Undo_BeginNonUndoable(w);
    // The old output must go before the second read, since everything after the mark is removed,
    // whichever pass made it.
    removeSinceMark(w, before);
    r->outOfRange = r->scanOnly = 0;
    GbrFile_Seek(file, 0);
    const int result = readPass(r, file, ox, oy);
    Undo_PopTag(w);
    return result;
}

// The scale request of the workspace, which the read takes (a read that cannot start too).
bool takeScaleRequest(Workspace* w)
{
    GbrWorkspace* g = Gbr_WorkspaceOf(w);
    const bool request = g && g->hpglScaleRequest;
    // The request is cleared as it is read, so it applies to one read and does not carry over to
    // the next.
    if (g)
        g->hpglScaleRequest = false;
    return request;
}

int readSource(Workspace* w, Layer* target, GbrFile* file, int32_t ox, int32_t oy, bool scaleMode)
{
    if (truncatedSource(w, file)) {
        Gbr_Notice(w, kHpglModule, 1, nullptr);
        return kHpglRefused;
    }
    Reader* r = new (std::nothrow) Reader;
    if (!r)
        return kHpglReadOk;
    Undo_BeginNonUndoable(w);
    SavedFormat format{};
    saveFormat(w, &format);
    GbrRun run;
    run.target = target;
    GbrRunAttrHold hold(&run, w);
    startReader(r, w, &run);
    r->scaleMode = scaleMode;
    int result = 0;
    if (r->scaleMode) {
        result = scanPass(r, file, 0);
        // The meter is closed before checkSize, which may open the scale dialog.
        if (hasMeter(w))
            Meter_Update(nullptr, -1);
        if (result == 0)
            result = checkSize(r);
        GbrFile_Seek(file, 0);
    }
    // The mark is set after the scan, which draws nothing, and just before the first drawing pass.
    const LayerMark before = markLayer(r->run->attr.layer);
    if (result == 0) {
        // The layer keeps its type: the import command may have given it the one the user chose.
        r->outOfRange = r->scanOnly = 0;
        result = readPass(r, file, ox, oy);
    }
    Undo_PopTag(w);
    // The range is judged after drawing, so an ordinary read needs no scan beforehand. If the user
    // declines the scale, what the first read drew stays on the layer.
    if (result == 0 && r->outOfRange)
        result = checkSize(r) == 0 ? readAgainRecentred(r, file, ox, oy, before) : kHpglCancelled;
    // The format is restored after a possible second read, which still needs the reader's own
    // format.
    restoreFormat(w, &format);
    delete r;
    return result;
}

} // namespace

int Hpgl_ReadSource(Workspace* w, GbrFile* file, int32_t originX, int32_t originY)
{
    return Hpgl_ReadSourceInto(w, nullptr, file, originX, originY);
}

int Hpgl_ReadSourceInto(Workspace* w, Layer* layer, GbrFile* file, int32_t originX, int32_t originY)
{
    if (!w || !w->drawAttr || !file)
        return kHpglReadOk;
    Gbr_ClearNotices(w);
    return readSource(w, layer, file, originX, originY, takeScaleRequest(w));
}

int Hpgl_ReadFile(Workspace* w, const char* path, int32_t originX, int32_t originY)
{
    return Hpgl_ReadFileInto(w, nullptr, path, originX, originY);
}

int Hpgl_ReadFileInto(Workspace* w, Layer* layer, const char* path, int32_t originX, int32_t originY)
{
    GbrFile* file = path ? GbrFile_Open(path) : nullptr;
    if (!file) {
        // The request is used up even though nothing is read, so it cannot affect a later,
        // unrelated file.
        takeScaleRequest(w);
        Msg_ReportMessage(kSevError, kHpglModule, 2, path ? path : "");
        return kHpglCannotOpen;
    }
    int r = Hpgl_ReadSourceInto(w, layer, file, originX, originY);
    GbrFile_Close(file);
    return r;
}

int Hpgl_ProbeSource(Workspace* w, GbrFile* file, HpglProbeResult* out)
{
    if (!out)
        return 0;
    *out = HpglProbeResult{0, 0, 0};
    if (!w || !file)
        return 0;
    Reader* r = new (std::nothrow) Reader;
    if (!r)
        return 0;
    // Recognition only looks: the journal of the design is left as it was.
    Undo_PushTag(w, 0);
    GbrRun run;
    GbrRunAttrHold hold(&run, w);
    startReader(r, w, &run);
    const int cancelled = scanPass(r, file, 1001);
    if (hasMeter(w))
        Meter_Update(nullptr, -1); // the scan's meter closes with the probe, as after a read's scan
    Undo_PopTag(w);
    // The result is filled only when the scan found nothing foreign and saw drawing, movement and
    // coordinates; otherwise kind stays 0.
    if (!r->foreign && r->drew && r->moved && r->coordinatesSeen) {
        out->kind = r->pclEntered ? 2 : 1;
        // The file scales its coordinates but gives no P1 and P2, so its real size depends on the
        // default sheet.
        out->needsSheetSize = r->scaled && !r->p1p2Given;
        out->outOfRange = r->outOfRange;
    }
    delete r;
    return cancelled;
}

int Hpgl_Probe(Workspace* w, const char* path, HpglProbeResult* out)
{
    // The result is cleared before opening, so a file that cannot be opened reads as not
    // recognised. Unlike the read, the probe reports no error for it.
    if (out)
        *out = HpglProbeResult{0, 0, 0};
    GbrFile* file = path ? GbrFile_Open(path) : nullptr;
    if (!file)
        return 0;
    int r = Hpgl_ProbeSource(w, file, out);
    GbrFile_Close(file);
    return r;
}

// Stores the corners in the workspace record. A reader picks them up at its next reset, through
// Hpgl_DefaultSheet.
void Hpgl_SelectSheetSize(Workspace* w, int index)
{
    GbrWorkspace* g = Gbr_WorkspaceOf(w);
    if (!g || index < 0 || index > 4)
        return;
    g->hpglSheetP1[0] = kSheets[index][0];
    g->hpglSheetP1[1] = kSheets[index][1];
    g->hpglSheetP2[0] = kSheets[index][2];
    g->hpglSheetP2[1] = kSheets[index][3];
}

void Hpgl_DefaultSheet(const Workspace* w, double p1[2], double p2[2])
{
    // The workspace is const, so an existing record is looked up and, where there is none, the
    // first sheet is used.
    const GbrWorkspace* g = Gbr_RecordIfMade(w);
    p1[0] = g ? g->hpglSheetP1[0] : kSheets[0][0];
    p1[1] = g ? g->hpglSheetP1[1] : kSheets[0][1];
    p2[0] = g ? g->hpglSheetP2[0] : kSheets[0][2];
    p2[1] = g ? g->hpglSheetP2[1] : kSheets[0][3];
}

void Hpgl_SetScaleMode(Workspace* w)
{
    if (GbrWorkspace* g = Gbr_WorkspaceOf(w))
        g->hpglScaleRequest = true;
}

int Hpgl_ScaleModeOn(const Workspace* w) { return Gbr_RecordIfMade(w) && Gbr_RecordIfMade(w)->hpglScaleRequest ? 1 : 0; }

