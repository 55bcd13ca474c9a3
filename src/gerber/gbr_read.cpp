// Gbr_ReadFile: one Gerber file into the current layer. The block loop keeps the modal state of
// the language (D state, aperture, interpolation, quadrant mode, region and photo-expose modes)
// and turns each data block into calls of the drawing layer; parameter sections go to their own
// reader.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_meter.h"
#include "apertures/ap_custom.h"
#include "apertures/ap_plain.h"
#include "apertures/dcode_number.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_remap.h"
#include "journal/undo_journal.h"
#include "gerber/barco_read.h"
#include "gerber/gbr_block.h"
#include "gerber/gbr_composite.h"
#include "gerber/gbr_export_names.h"
#include "gerber/gbr_knockout.h"
#include "gerber/gbr_file.h"
#include "gerber/gbr_fire.h"
#include "gerber/gbr_read.h"
#include "gerber/gbr_records.h"
#include "gerber/gbr_run.h"
#include "gerber/internal/gbr_modal.h"
#include "gerber/internal/gbr_param_scan.h"
#include "gerber/internal/gbr_read_ahead.h"
#include "gerber/internal/gbr_sections.h"
#include "gerber/plot_interp.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/machine_format.h"
#include "model/units.h"
#include "platform/os/os_process.h"
#include "polygons/poly_shape.h"

namespace {

std::string fileKey(const char* path)
{
    char resolved[PATH_MAX];
    return realpath(path, resolved) ? std::string(resolved) : std::string(path);
}

int32_t formatTypeOf(const Workspace* w)
{
    return w && w->settings ? w->settings->machineType[kMachinePhotoplotter] : kPlotRs274D;
}

// The interpreter set up for a read: transform reset, origin, order of the format, and the
// context's scale, rotation and mirror (outside RS-274-X, a mirror in A alone stays the layer's
// output mirror).
void startInterpreter(GbrRun* run, Workspace* w, const GbrParseContext* ctx, int32_t ox, int32_t oy, int32_t srIndex,
                      bool top)
{
    PlotState* ps = &run->plot;
    Plot_ClearDataMade(ps);
    Plot_ResetTransform(ps);
    Plot_SetOrigin(ps, ox, oy, 1);
    const int32_t type = ctx->formatType;
    Plot_SetTransformKind(ps, type == kPlotRs274X ? 1 : (type == kPlotFire9xxx ? 2 : 0));
    if (top) {
        Plot_DiscardPending(ps);
        run->turn = 0.0;
    }
    Plot_SetScale(ps, ctx->scaleA, ctx->scaleB);
    Plot_SetRotation(ps, ctx->rotation);
    Plot_SetMirror(ps, ctx->mirror == 1 && type != kPlotRs274X ? 0 : ctx->mirror);
    Plot_Move(ps, w, 0, 0, 10, -1, srIndex);
}

// Opens the meter with the title and the source's name.
void startMeter(GbrModal* m, GbrFile* file, const char* name)
{
    m->total = GbrFile_Size(file);
    m->meter = true;
    char title[300];
    const char* text = Msg_GetText(kMsgBlockInterpreter, 9);
    std::snprintf(title, sizeof title, "%s : %s", text ? text : "", name ? name : "");
    Meter_Update(title, 0);
}

// The meter at the source's position in percent; false when the user cancelled.
[[gnu::noinline]] bool showPosition(GbrModal* m, const GbrRecordSource& source)
{
    int percent = static_cast<int>(source.tell(source.self) * 100 / m->total);
    if (percent == m->percent)
        return true;
    m->percent = percent;
    Gbr_ForgetKept(m); // the meter's window may let other work run
    return Meter_Update(nullptr, percent < 1 ? 1 : (percent > 100 ? 100 : percent)) != 0;
}

// Every kGbrMeterStep blocks the meter shows the position; false when the user cancelled. Counted
// down: a remainder at each block would cost a multiplication.
bool stepMeter(GbrModal* m, const GbrRecordSource& source)
{
    if (!m->meter || --m->blocksToStep != 0)
        return true;
    m->blocksToStep = kGbrMeterStep;
    if (m->total <= 0 || !source.tell)
        return true;
    return showPosition(m, source);
}

// The number format slot 0 gives: the records of the file are read in it (the file's FS
// statements and G70/G71 change it through the builder, Fire 9XXX comments too).
GbrNumberFormat slotNumberFormat(const Workspace* w)
{
    GbrNumberFormat f;
    f.trailingOmitted = Gbr_TrailingZerosOmitted(w) != 0;
    if (w && w->settings) {
        f.intDigits = w->settings->machineIntDigits[kMachinePhotoplotter];
        f.decDigits = w->settings->machineDecDigits[kMachinePhotoplotter];
    }
    return f;
}

// The slot's number format, looked up again only when a record since may have changed it; the
// absence of a load transform is noted with it.
const GbrNumberFormat& keptFormat(Workspace* w, GbrModal* m)
{
    if (!m->formatKept) {
        m->format = slotNumberFormat(w);
        m->loadPlain = Gbr_LoadsPlain(m->ctx);
        m->formatKept = m->ctx->formatType != kPlotFire9xxx;
    }
    return m->format;
}

// A record skipped as a fault: reported with its line, the read goes on after it.
void noticeFault(Workspace* w, const GbrRecord& rec, int number)
{
    const std::string line = std::to_string(rec.line);
    Gbr_Notice(w, kGbrOwnModule, number, line.c_str());
}

// An AM statement: its body, kept by the record, read as the rest of the statement.
int readMacro(Workspace* w, const GbrRecord& rec, GbrParseContext* ctx)
{
    GbrFile* body = rec.hasBody ? GbrFile_FromMemory(rec.body.data(), rec.body.size()) : nullptr;
    const int r = Gbr_ReadMacroStatementOfRead(w, body, rec.text, ctx);
    GbrFile_Close(body);
    return r;
}

// The builder: each record `next` gives (the source's, or a read-ahead's taken without a call
// through the source) applied to the design in turn; the meter follows the source's file.
template <class Next>
int readRecordsBy(Workspace* w, const GbrRecordSource& source, GbrModal* m, Next next)
{
    GbrRecord rec;
    int section = 0;
    uint8_t before = 0;
    PlotState* ps = &m->ctx->run->plot;
    while (!m->stop) {
        const GbrRecordKind kind = next(keptFormat(w, m), &rec);
        // Anything but a data block may change what the next records are read and drawn with.
        if (kind != kGbrRecordData)
            Gbr_ForgetKept(m);
        // Anything but a data block may look at the objects made so far: the filled areas still
        // being settled go in first.
        if (kind != kGbrRecordData && kind != kGbrRecordComment)
            Plot_SettleAreas(ps, w);
        switch (kind) {
        case kGbrRecordEnd: return m->result;
        case kGbrRecordSection:
            if (!stepMeter(m, source))
                return kGbrReadCancelled;
            before = m->ctx->srIndex;
            break;
        case kGbrRecordStatement:
            m->checked = false; // the statement may change the format points are converted in
            section = Gbr_ApplyStatement(w, rec, m->composite, m->originX, m->originY, m->ctx);
            if (section == kGbrReadBadDcode)
                return kGbrReadBadDcode;
            break;
        case kGbrRecordMacro: section = readMacro(w, rec, m->ctx); break;
        case kGbrRecordSectionEnd:
            if (rec.resultStands && section == 1)
                Gbr_Notice(w, kGbrOwnModule, 12, nullptr);
            if (m->ctx->srIndex != before)
                Gbr_Flush(m->ctx->run, w, before);
            break;
        case kGbrRecordLongBlock: noticeFault(w, rec, kNoticeLongBlock); break;
        case kGbrRecordLongWord: noticeFault(w, rec, kNoticeLongWord); break;
        default:
            if (!stepMeter(m, source))
                return kGbrReadCancelled;
            m->line = rec.line;
            ps->settleAside = m->settleAside;
            ps->holdDcode = m->formatKept;
            Gbr_DataBlock(w, m, rec);
            ps->settleAside = false;
            ps->holdDcode = false;
        }
        if (kind != kGbrRecordData)
            Gbr_ForgetKept(m); // and after: it may have changed them as well
    }
    return m->result;
}

int readRecords(Workspace* w, const GbrRecordSource& source, GbrModal* m)
{
    return readRecordsBy(w, source, m, [&source](const GbrNumberFormat& format, GbrRecord* rec) {
        return source.next(source.self, format, rec);
    });
}

// Whether the file is read ahead of the builder. A Fire 9XXX file is not: its comments read on in
// the file from the builder's side.
bool readsAhead(const GbrRun* run, GbrFile* file, int32_t formatType)
{
    if (formatType == kPlotFire9xxx || !run || run->readAhead == kGbrReadAheadNever)
        return false;
    return run->readAhead == kGbrReadAheadAlways || GbrFile_Size(file) >= kGbrReadAheadFrom;
}

// How a file read ahead is split into parts and on how many threads they are read.
GbrReadAhead::Split readSplit(const GbrRun* run, GbrFile* file)
{
    GbrReadAhead::Split split;
    split.partBytes = run->readPartBytes > 0 ? run->readPartBytes
                                             : (GbrFile_Size(file) >= kGbrReadPartsFrom ? kGbrReadPartBytes : 0);
    // The processors the process may run on, not those the machine has.
    const auto cores = static_cast<unsigned>(Os_ProcessorsAvailable());
    split.sharedProcessor = cores == 1;
    if (run->readThreads > 0)
        split.threads = run->readThreads;
    else if (GbrFile_Size(file) < kGbrReadAheadOnBuilderBelow)
        split.threads = 0;
    else
        split.threads = std::clamp(cores > 2 ? cores - 2 : 1u, 1u, kGbrReadThreadsMax);
    return split;
}

// Reads the file's records, or the given source's when there is one. Meanwhile the context names
// the run and a block reader of the read's own; afterwards it names again what it named before (an
// included file's context, its parent's).
int readInContext(GbrRun* run, Workspace* w, GbrFile* file, const GbrRecordSource* given, const char* name,
                  GbrModal* m, bool meter)
{
    GbrParseContext* ctx = m->ctx;
    GbrRun* const outerRun = ctx->run;
    GbrReader* const outerReader = ctx->reader;
    auto reader = std::make_unique<GbrReader>();
    ctx->run = run;
    ctx->reader = reader.get();
    Gbr_SetEndOfBlock(reader.get(), ctx->endOfBlock);
    Gbr_SetParameterMarker(reader.get(), ctx->formatType == kPlotRs274X ? '%' : 0);
    if (meter)
        startMeter(m, file, name);
    GbrRecordReader rr;
    std::unique_ptr<GbrReadAhead> ahead;
    run->readThreadsUsed = 0;
    run->readPartsReadAgain = 0;
    if (file && !given && readsAhead(run, file, ctx->formatType)) {
        try {
            ahead = std::make_unique<GbrReadAhead>(file, ctx->formatType, *reader, reader.get(), readSplit(run, file),
                                                   run->readBatches);
            run->readThreadsUsed = ahead->threads();
        } catch (const std::system_error&) {
            ahead.reset(); // no thread to be had: the file is read here
        }
    }
    if (file && !ahead)
        Gbr_StartRecords(&rr, reader.get(), file, ctx->formatType, slotNumberFormat(w));
    // A file read ahead has its filled areas settled on a third thread.
    m->settleAside = ahead != nullptr;
    int result = 0;
    if (ahead) {
        GbrReadAhead* const reading = ahead.get();
        result = readRecordsBy(w, reading->source(), m, [reading](const GbrNumberFormat& format, GbrRecord* rec) {
            return reading->next(format, rec);
        });
    } else {
        result = readRecords(w, given ? *given : Gbr_ReaderRecordSource(&rr), m);
    }
    Plot_SettleAreas(&run->plot, w);
    if (ahead)
        run->readPartsReadAgain = ahead->partsReadAgain();
    ahead.reset(); // the file is the read's again
    if (m->meter)
        Meter_Update(nullptr, -1);
    ctx->run = outerRun;
    ctx->reader = outerReader;
    return result;
}

// The end of a read: the pending path finished, the start layer current again, the last filled
// area forgotten (later editing may delete it), and what the read made for itself freed.
void finishRead(GbrRun* run, Workspace* w, GbrParseContext* ctx, Layer* startLayer, const GbrModal& m, bool top,
                bool own)
{
    Gbr_Flush(run, w, ctx->srIndex);
    if (top) {
        Gbr_CloseOpenBlocks(run, w, ctx);
        run->attr.layer = startLayer;
        Plot_ForgetLastArea(&run->plot);
    }
    if (own) {
        Gbr_FreeReadMacros(run);
        Gbr_FinishKnockout(run, w, ctx);
        // A Fire set's layers stay apart: each file is a layer of its own polarity.
        if (ctx->formatType != kPlotFire9xxx)
            Gbr_TidyComposite(w, ctx->composite, startLayer);
        const bool fire = ctx->formatType == kPlotFire9xxx;
        if (fire && Gbr_FireEnterChainLayer(w, ctx, !run->fire.nextFile.empty()))
            run->fire.chainComposite = ctx->composite; // kept for the next file of the set
        else
            Gbr_DropPlainComposite(w, ctx);
        Gbr_FinishImage(w, ctx, startLayer, m.originX, m.originY);
        Gbr_ShowClearComposite(w, ctx);
        Gbr_FreeParseContext(ctx);
    }
    Undo_PopTag(w);
}

// A Barco DPF file: the reader scans a stream of its own, from the start of the file or of the
// memory source.
int readBarco(GbrRun* run, Workspace* w, GbrFile* file, const char* name)
{
    FILE* stream = nullptr;
    bool own = false;
    if (file && file->file) {
        stream = file->file;
        std::rewind(stream);
    } else if (file && file->data && file->length > 0) {
        stream = fmemopen(const_cast<unsigned char*>(file->data), file->length, "rb");
        own = true;
    }
    if (!stream)
        return file ? kGbrReadOk : kGbrReadCannotOpen; // an empty source holds nothing to read
    const int r = Barco_ReadFileIn(run, w, stream, name);
    if (own)
        std::fclose(stream);
    return r == 0 ? kGbrReadOk : kGbrReadCannotOpen;
}

// A read of the file's records (source null) or of the source's; see Gbr_ReadSourceIn.
int buildRead(GbrRun* run, Workspace* w, GbrFile* file, const GbrRecordSource* source, const char* name,
              int32_t composite, int srIndex, GeomPoint origin, GbrParseContext* ctx)
{
    GbrRunAttrHold hold(run, w);
    const bool top = !ctx || ctx->includeDepth == 0;
    if (top && srIndex == 0)
        Gbr_ClearNotices(w);
    const int32_t type = formatTypeOf(w);
    if (type == kPlotBarcoDpf)
        return readBarco(run, w, file, name);
    if (file && type == kPlotFire9xxx && !Gbr_FireReading(run))
        return Gbr_FireReadSource(run, w, file, name, composite, srIndex, origin.x, origin.y, ctx);
    Layer* startLayer = run->attr.layer;
    Undo_BeginNonUndoable(w);
    const bool own = ctx == nullptr;
    if (own) {
        ctx = Gbr_NewParseContext(w, startLayer, composite);
        ctx->srIndex = static_cast<uint8_t>(srIndex);
    }
    startInterpreter(run, w, ctx, origin.x, origin.y, srIndex, top);
    GbrModal m(w, ctx);
    m.composite = composite;
    m.originX = origin.x;
    m.originY = origin.y;
    m.tagBase = srIndex;
    // The meter belongs to the program's main window; without one (batch tools, tests) none opens.
    const bool meter = file && top && srIndex == 0 && w->window && w->window->mainWindow;
    const int result = readInContext(run, w, file, source, name, &m, meter);
    // A file cut short (a transfer broken off) keeps what was read; the missing end is reported.
    // An included file has no end statement of its own.
    if (own && top && !m.endSeen && !m.stop && result == kGbrReadOk)
        Gbr_Notice(w, kGbrOwnModule, 48, name ? name : "");
    finishRead(run, w, ctx, startLayer, m, top, own);
    return result;
}

} // namespace

namespace {

bool isPolygon(const Item* item) { return Item_GetKind(item) == kItemPolygon; }

void notePolygonsBefore(GbrRun* run, Workspace* w)
{
    std::vector<const Item*>& before = run->polygonsBefore;
    for (const Item* it = w ? Item_First(Dsn_Items(w)) : nullptr; it; it = it->next)
        if (isPolygon(it))
            before.push_back(it);
    std::sort(before.begin(), before.end());
}

// Without recording: an import cannot be undone (its read cleared the journal).
void cleanAddedPolygons(GbrRun* run, Workspace* w)
{
    const std::vector<const Item*>& before = run->polygonsBefore;
    Undo_PushTag(w, 0);
    const std::unique_ptr<PolyShapeCleanBuffers, void (*)(PolyShapeCleanBuffers*)> buffers(
        PolyShape_NewCleanBuffers(), &PolyShape_FreeCleanBuffers);
    for (Item* it = Item_First(Dsn_Items(w)); it; it = it->next)
        if (isPolygon(it) && !std::binary_search(before.begin(), before.end(), it))
            PolyShape_CleanItem(w, it, buffers.get());
    Undo_PopTag(w);
    run->polygonsBefore.clear();
    run->polygonsBefore.shrink_to_fit();
}

} // namespace

GbrRunAttrHold::GbrRunAttrHold(GbrRun* run, Workspace* w) : run_(run), w_(w)
{
    if (!run_ || run_->attrDepth++ > 0)
        return;
    notePolygonsBefore(run_, w_);
    if (w_ && w_->drawAttr) {
        Layer* const target = run_->target;
        run_->attr = *w_->drawAttr;
        if (target)
            run_->attr.layer = target;
    }
    run_->target = run_->attr.layer;
}

GbrRunAttrHold::~GbrRunAttrHold()
{
    if (!run_ || --run_->attrDepth > 0)
        return;
    if (w_)
        cleanAddedPolygons(run_, w_);
    // The current D-code of the symbol editor's attribute follows the selection as well.
    if (run_->plot.selectedDcode != kPlotNoDcode)
        Dcode_SetCurrent(w_, run_->plot.selectedDcode);
    run_->plot.selectedDcode = kPlotNoDcode;
    if (w_ && w_->drawAttr)
        *w_->drawAttr = run_->attr;
}

int Gbr_ReadSource(Workspace* w, GbrFile* file, const char* name, int32_t composite, int srIndex, int32_t originX,
                   int32_t originY, GbrParseContext* ctx)
{
    if (ctx && ctx->run)
        return Gbr_ReadSourceIn(ctx->run, w, file, name, composite, srIndex, originX, originY, ctx);
    GbrRun run;
    return Gbr_ReadSourceIn(&run, w, file, name, composite, srIndex, originX, originY, ctx);
}

int Gbr_ReadSourceIn(GbrRun* run, Workspace* w, GbrFile* file, const char* name, int32_t composite, int srIndex,
                     int32_t originX, int32_t originY, GbrParseContext* ctx)
{
    if (!run || !w || !w->drawAttr || !file)
        return kGbrReadCannotOpen;
    return buildRead(run, w, file, nullptr, name, composite, srIndex, GeomPoint{originX, originY}, ctx);
}

int Gbr_ReadRecordsIn(GbrRun* run, Workspace* w, const GbrRecordSource& source, const char* name, int32_t composite,
                      int srIndex, int32_t originX, int32_t originY, GbrParseContext* ctx)
{
    if (!run || !w || !w->drawAttr || !source.next)
        return kGbrReadCannotOpen;
    return buildRead(run, w, nullptr, &source, name, composite, srIndex, GeomPoint{originX, originY}, ctx);
}

int Gbr_ReadFile(Workspace* w, const char* path, int32_t composite, int srIndex, int32_t originX, int32_t originY,
                 GbrParseContext* ctx)
{
    if (ctx && ctx->run)
        return Gbr_ReadFileIn(ctx->run, w, path, composite, srIndex, originX, originY, ctx);
    GbrRun run;
    return Gbr_ReadFileIn(&run, w, path, composite, srIndex, originX, originY, ctx);
}

int Gbr_ReadFileIn(GbrRun* run, Workspace* w, const char* path, int32_t composite, int srIndex, int32_t originX,
                   int32_t originY, GbrParseContext* ctx)
{
    PrefHold settings; // read once for the whole file, however many regions and apertures it has
    GbrFile* file = path ? GbrFile_Open(path) : nullptr;
    if (!file)
        return kGbrReadCannotOpen;
    Gbr_NoteReadFile(w, path); // an input of the design, which an export never replaces unasked
    // A file that includes (or places) itself, directly or through others, would be read again
    // at every level; the chain is cut where it comes back to a file that is being read.
    std::string key = fileKey(path);
    std::vector<std::string>& open = run->openFiles;
    if (std::find(open.begin(), open.end(), key) != open.end()) {
        GbrFile_Close(file);
        Gbr_Notice(w, kGbrOwnModule, 20, path);
        return kGbrReadOk;
    }
    open.push_back(key);
    run->openPaths.push_back(path);
    int r = Gbr_ReadSourceIn(run, w, file, path, composite, srIndex, originX, originY, ctx);
    run->openPaths.pop_back();
    open.pop_back();
    GbrFile_Close(file);
    return r;
}

void GbrApertureDeleter::operator()(Aperture* ap) const { Ap_Delete(ap); }

GbrRun::~GbrRun() { Gbr_FreeReadMacros(this); }

namespace {

constexpr size_t kLoadedAperturesKept = 64;

// The transformed aperture of a D-code that was made before under the same transforms from the
// same, unchanged aperture; null when there is none.
const GbrLoadedAperture* loadedBefore(const GbrRun* run, const GbrLoadedAperture& wanted)
{
    if (!run)
        return nullptr;
    for (const GbrLoadedAperture& l : run->loadedApertures)
        if (l.number == wanted.number && l.source == wanted.source && l.mirror == wanted.mirror &&
            l.rotation == wanted.rotation && l.turn == wanted.turn && l.scale == wanted.scale &&
            Ap_Equals(l.sourceCopy.get(), wanted.source))
            return &l;
    return nullptr;
}

void keepLoaded(GbrRun* run, GbrLoadedAperture loaded)
{
    if (!run || !loaded.sourceCopy)
        return;
    std::vector<GbrLoadedAperture>& kept = run->loadedApertures;
    if (kept.size() >= kLoadedAperturesKept)
        kept.erase(kept.begin());
    kept.push_back(std::move(loaded));
}

void noticeUnloadable(Workspace* w, int32_t number)
{
    char name[16];
    std::snprintf(name, sizeof name, "D%d", number);
    Gbr_Notice(w, kGbrOwnModule, 44, name);
}

// The D-code under a load transform or turn (see Gbr_LoadedDcode).
int32_t loadedUnder(Workspace* w, const GbrParseContext* ctx, int32_t number, double turn)
{
    DcodeTable* table = Dcode_TableOf(w);
    if (ctx->run)
        Plot_ForgetHeldDcode(&ctx->run->plot); // the table may take an aperture
    int32_t index = Dcode_MapIndex(table, ApBase_DcodeNumberToIndex(number));
    const Aperture* ap = Dcode_GetAperture(table, index);
    if (!ap || Dcode_IsUndefined(table, index))
        return number;
    GbrLoadedAperture made{number, ap, {}, ctx->loadMirror, ctx->loadRotation, turn, ctx->loadScale, {}};
    if (const GbrLoadedAperture* before = loadedBefore(ctx->run, made)) {
        if (!before->loaded) {
            noticeUnloadable(w, number);
            return number;
        }
        int32_t found = Dcode_FindOrAddFileIndex(table, before->loaded.get());
        return found >= 0 ? ApBase_DcodeIndexToNumber(found) : number;
    }
    Aperture* copy = Ap_Clone(ap);
    if (!copy)
        return number;
    // Mirror in X turns x into -x: a rotation r becomes 180 - r; in Y: -r; in both: r + 180. One
    // rebuild after the three steps.
    Ap_ChangeOnce(copy, [&](Aperture* changed) {
        if (ctx->loadMirror == 1 || ctx->loadMirror == 2)
            Ap_MirrorAcross(changed, w, ctx->loadMirror == 1);
        else if (ctx->loadMirror == 3)
            Ap_SetRotation(changed, changed->GetRotation() + 180.0);
        if (ctx->loadRotation + turn != 0.0)
            Ap_SetRotation(changed, changed->GetRotation() + ctx->loadRotation + turn);
        if (ctx->loadScale != 1.0)
            Ap_ScaleSizes(w, changed, ctx->loadScale * 100.0);
    });
    if (ctx->run)
        made.sourceCopy.reset(Ap_Clone(ap));
    // A load scale can shrink an aperture to no size or grow it past the range, which no aperture
    // of the design may have (the design file would refuse it): the flash keeps its D-code, with
    // the notice.
    if (!Ap_Validate(copy)) {
        Ap_Delete(copy);
        keepLoaded(ctx->run, std::move(made));
        noticeUnloadable(w, number);
        return number;
    }
    // A number the reader passes through the remapping as it does the file's own D-codes.
    int32_t found = Dcode_FindOrAddFileIndex(table, copy);
    made.loaded.reset(copy);
    keepLoaded(ctx->run, std::move(made));
    return found >= 0 ? ApBase_DcodeIndexToNumber(found) : number;
}

} // namespace

int32_t Gbr_LoadedDcodeUnder(Workspace* w, const GbrParseContext* ctx, int32_t number)
{
    if (number < 10)
        return number;
    const bool loadTransform = ctx->loadMirror != 0 || ctx->loadRotation != 0.0 || ctx->loadScale != 1.0;
    // A block's objects were turned as they were read: its flashes are not turned again. The block
    // D-codes are looked through only under a turn, which few files have.
    const GbrRun* run = ctx->run;
    const double turn = run && run->turn != 0.0 && !Gbr_IsBlockDcode(run, number) ? run->turn : 0.0;
    if (!loadTransform && turn == 0.0)
        return number;
    return loadedUnder(w, ctx, number, turn);
}
