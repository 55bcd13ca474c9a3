// The acid-trap, sliver and pin-hole runs.
#include "dfm/dfm_run.h"

#include <algorithm>
#include <cstdio>

#include "analysis/fab_db.h"
#include "analysis/fab_fill.h"
#include "analysis/fab_geom.h"
#include "analysis/fab_results.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dfm/dfm_fix.h"
#include "dfm/dfm_parms.h"
#include "dfm/dfm_state.h"
#include "dfm/internal/dfm_util.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_msgbox.h"
#include "model/cmpst.h"
#include "model/err_store.h"
#include "model/geom_box.h"
#include "model/layer.h"
#include "model/list.h"
#include "platform/ui/ui_msgbox.h"

namespace {

// Runs a check over the shown layers or the current composite and records what it finds. run
// copies the dialog state into a FabCheckRun, which then passes through the other steps and
// gathers their counts. runLayers or runComposite opens the analysis database, fills a section
// from the artwork and hands it to checkSection, which searches it; processResults then tries a
// repair where one applies and stores a record for each result. The database must be open before a
// section is filled, and it is closed again on both paths. summary reports the totals at the end.
constexpr int32_t kRange = 715000000;
constexpr int kMsgRun = 672;
constexpr int kMsgPinHole = 866;
// More results than this open the results meter even when nothing is fixed.
constexpr int32_t kMeterThreshold = 50;

bool isMask(int32_t type) { return type == 11 || type == 12; }
bool isElectrical(int32_t type) { return type == 0 || type == 1 || type == 3 || type == 14; }

ErrPlace placeOf(const FabCheckRun& r)
{
    return r.composite ? Err_OnComposite(r.target) : Err_OnLayer(r.layer);
}

std::string labelOf(const FabCheckRun& r)
{
    char label[160] = "";
    if (r.composite)
        Cmpst_FormatLabel(r.target, label, sizeof label);
    else
        Layer_FormatLabel(r.layer, label, sizeof label);
    return label;
}

const char* titleOf(int kind)
{
    return kind == kDfmPinHoles ? Msg_GetText(kMsgPinHole, 1) : Msg_GetText(kMsgRun, kind == kDfmAcidTraps ? 1 : 2);
}

// One result: its state and object id.
int fixResult(Workspace* w, FabCheckRun& r, const Box& b, int32_t* id)
{
    *id = 0;
    // The cases that cannot be repaired are tested before the fix switch, so their records say so
    // even when fixing is off. In a composite run the first test also keeps r.layer from being
    // read.
    if (r.kind == kDfmSlivers && (r.composite || !isMask(Layer_GetType(r.layer))))
        return kErrFixNone; // only mask slivers can be closed
    if (r.kind == kDfmPinHoles && r.noFix)
        return kErrFixNone;
    // With fixing off the result is recorded as repairable, which leaves the repair to be made
    // later from its record.
    if (!r.fix)
        return kErrFixPossible;
    int done = 0;
    switch (r.kind) {
    case kDfmAcidTraps:
        done = r.composite ? AcidTrap_FixInComposite(w, r.target, r.size, b, id)
                           : AcidTrap_FixOnLayer(w, r.layer, r.size, b, id);
        break;
    case kDfmSlivers: done = Sliver_FixOne(w, r.layer, r.size, b, id); break;
    default:
        done = r.composite ? PinHole_FixInComposite(w, r.target, r.size, b, id)
                           : PinHole_FixOnLayer(w, r.layer, r.size, b, id);
        break;
    }
    if (!done) {
        *id = 0;
        return kErrFixNone;
    }
    ++r.fixed;
    return kErrFixDone;
}

// Stores one error record per result, trying the repair first so that the record carries the
// outcome and the id of the added item. The count r.fixed moves together with the stored records.
void processResults(Workspace* w, FabCheckRun& r, SList* results)
{
    const std::string label = labelOf(r);
    const int32_t count = results->count;
    std::string title;
    if (r.fix && !(r.kind == kDfmPinHoles && r.noFix))
        title = r.kind == kDfmPinHoles ? Dfm_Text(kMsgPinHole, 7, label.c_str())
                                       : Dfm_Text(kMsgRun, r.kind == kDfmAcidTraps ? 11 : 12, label.c_str());
    else if (count > kMeterThreshold)
        title = r.kind == kDfmPinHoles ? Dfm_Text(kMsgPinHole, 8, label.c_str())
                                       : Dfm_Text(kMsgRun, r.kind == kDfmAcidTraps ? 13 : 14, label.c_str());
    // An empty title means no meter: nothing is to be fixed and there are at most 50 results.
    const bool meter = !title.empty();
    if (meter) {
        Meter_Update(nullptr, -1);
        Meter_Update(title.c_str(), 0);
    }
    bool cancelled = false;
    int64_t progress = 0;
    for (auto* n = static_cast<BoxNode*>(results->head); n; n = n->next) {
        int32_t id = 0;
        // Cancelling the meter stops further repairs but not the recording; the remaining results
        // are stored as still repairable.
        const int state = cancelled ? kErrFixPossible : fixResult(w, r, n->box, &id);
        const int added = Err_AddResult(w, placeOf(r), r.parameter, state, id, n->box.xmin, n->box.ymax,
                                        n->box.xmax, n->box.ymin, 0, kErrFixObjItem, 0);
        // A repair whose record was not stored is taken out of the count again, so r.fixed cannot
        // exceed r.errors. With fixing off no result reaches the done state, and r.fixed keeps its
        // -1.
        if (added)
            ++r.errors;
        else if (state == kErrFixDone)
            --r.fixed;
        if (meter) {
            // Each result adds 100 and the sum is divided by the count, so four results show 25,
            // 50, 75 and 100 percent. The 64-bit sum leaves room for long lists.
            progress += 100;
            if (!Meter_Update(nullptr, static_cast<int>(progress / std::max<int32_t>(count, 1))))
                cancelled = true;
        }
    }
    if (meter)
        Meter_Update(nullptr, -1);
}

void checkSection(Workspace* w, FabCheckRun& r, int32_t section)
{
    const int kind = FabRun_ErrKind(r.kind);
    // Old records go just before the new search and just for this layer or composite. A section
    // that could not be filled does not get here, so its old records stay.
    if (r.removeOld)
        Err_DeleteLayerResults(w, kind, placeOf(r));
    const std::string label = labelOf(r);
    SList* results = nullptr;
    int32_t count = 0;
    switch (r.kind) {
    case kDfmAcidTraps:
        Fab_DeleteAcidTrapObjects(section);
        count = Fab_FindAcidTraps(w, section, r.box, r.size, static_cast<double>(r.angle), &results, label.c_str());
        break;
    case kDfmSlivers:
        Fab_DeleteSliverObjects(section);
        if (!r.composite) {
            const int32_t type = Layer_GetType(r.layer);
            // Masks and layers of type 2 are searched as negatives. A composite run has no single
            // layer whose type could be asked, hence the test around this.
            if (isMask(type) || type == 2)
                Fab_SetNegativeLayer(section);
        }
        count = Fab_FindSlivers(w, section, r.box, r.size, &results, label.c_str());
        break;
    default:
        Fab_ClearBeforePinHoles(section);
        count = Fab_FindPinHoles(w, section, r.box, r.size, &results, label.c_str());
        break;
    }
    if (count > 0 && results)
        processResults(w, r, results);
    // The list is released here whether or not it held results; processResults has copied the box
    // corners into the records by then.
    Fab_SListDelete(&results);
}

// Widens the window by half the largest aperture size on each axis, so that a shape centred
// outside but reaching in is filled too. With a largest width of 100, xmin moves out by 50. The
// search itself still uses the unwidened r.box.
Box grownWindow(Workspace* w, const Box& box)
{
    int32_t x = 0, y = 0;
    Dcode_MaxSizes(Dcode_TableOf(w), &x, &y);
    Box b = box;
    return *Geom_InflateBox(&b, x / 2, y / 2);
}

int32_t fillLayer(Workspace* w, FabCheckRun& r, const char* progress)
{
    if (r.window)
        return Fab_AddLayerWindow(w, r.layer, grownWindow(w, r.box), 0, progress);
    return Fab_AddLayer(w, r.layer, 0, progress, nullptr);
}

// Checks the qualifying layers one at a time, reusing the same run record: r.layer and, for pin
// holes, r.noFix are set anew for each layer while the error and repair counts add up.
void runLayers(Workspace* w, FabCheckRun& r)
{
    Fab_OpenAnalysisDb(w);
    for (Layer* l = Layer_FirstShown(w); l; l = Layer_NextShown(l)) {
        const int32_t type = Layer_GetType(l);
        if (!FabRun_LayerQualifies(r.kind, r.layerClass, type))
            continue;
        r.layer = l;
        if (r.kind == kDfmPinHoles) {
            // Pin holes are sought in copper and planes only; plane results are never fixed by the
            // run. Without the electrical-only choice a layer of no type yet (what every imported
            // layer is) counts as copper: passing it over would report a clean board unseen.
            if (!isElectrical(type) && type != 2 && !(type == kLayerTypeNew && !r.layerClass))
                continue;
            // Written for both cases because r is shared: a 1 left by a plane would otherwise
            // block repairs on the next copper layer.
            r.noFix = type == 2 ? 1 : 0;
            if (type == 2)
                Fab_SetNegativeLayer(Fab_LayerNumber(l));
        }
        const std::string label = labelOf(r);
        const std::string progress = r.kind == kDfmPinHoles ? Dfm_Text(kMsgPinHole, 5, titleOf(r.kind), label.c_str())
                                                            : Dfm_Text(kMsgRun, 9, titleOf(r.kind), label.c_str());
        const int32_t section = fillLayer(w, r, progress.c_str());
        // A section of -1 ends the whole run, not just this layer. Results stored for earlier
        // layers remain and the database is still closed below.
        if (section == -1)
            break;
        checkSection(w, r, section);
    }
    Fab_CloseAnalysisDb(w);
}

void runComposite(Workspace* w, FabCheckRun& r)
{
    if (!r.target)
        return;
    // This makes fixResult mark pin holes in a composite as not repairable, even when fixing was
    // asked for.
    if (r.kind == kDfmPinHoles)
        r.noFix = 1;
    Fab_OpenAnalysisDb(w);
    const std::string label = labelOf(r);
    const std::string progress = r.kind == kDfmPinHoles ? Dfm_Text(kMsgPinHole, 6, titleOf(r.kind), label.c_str())
                                                        : Dfm_Text(kMsgRun, 10, titleOf(r.kind), label.c_str());
    // Without a window the composite is filled with a distance of twice the size, capped at
    // kRange. The product is formed in 64 bits so that it cannot overflow before the cap: a size
    // of 400000000 gives 800000000 and is cut to 715000000.
    const int32_t section = r.window ? Fab_AddCompositeWindow(w, r.target, grownWindow(w, r.box), progress.c_str())
                                     : Fab_AddComposite(w, r.target, static_cast<int32_t>(std::min<int64_t>(
                                                                          int64_t{2} * r.size, kRange)),
                                                        progress.c_str());
    if (section != -1)
        checkSection(w, r, section);
    Fab_CloseAnalysisDb(w);
}

void summary(Workspace* w, const FabCheckRun& r)
{
    // While a macro plays there is no message box to stop it, and the pick flag below is left
    // alone as well.
    if (Dfm_MacroPlays(w))
        return;
    std::string message;
    const char* caption = nullptr;
    if (r.kind == kDfmPinHoles) {
        caption = Msg_GetText(kMsgPinHole, 1);
        message = r.errors == 0 ? Msg_GetText(kMsgPinHole, 4)
                  : r.fix       ? Dfm_Text(kMsgPinHole, 3, r.fixed < 0 ? 0 : r.fixed, r.errors)
                                : Dfm_Text(kMsgPinHole, 2, r.errors);
    } else {
        // The texts come in threes, from 3 for acid traps and from 6 for slivers: the count alone,
        // then repaired and found, then none found. For slivers that is 6, 7 and 8.
        const int base = r.kind == kDfmAcidTraps ? 3 : 6;
        caption = Msg_GetText(kMsgRun, r.kind == kDfmAcidTraps ? 1 : 2);
        message = r.errors == 0   ? Msg_GetText(kMsgRun, base + 2)
                  : r.fixed == -1 ? Dfm_Text(kMsgRun, base, r.errors)
                                  : Dfm_Text(kMsgRun, base + 1, r.fixed, r.errors);
    }
    if (r.errors > 0)
        if (DfmState* s = Dfm_State(w))
            s->pick.found = 1;
    Ui_MessageBoxFlags(w, message.c_str(), caption, kMbOk | kMbIconExclamation);
}

// Common body of the three checks. Without dialog state it returns an untouched record, with no
// search and no message.
FabCheckRun run(Workspace* w, int kind, const Box& box, int window)
{
    FabCheckRun r;
    r.kind = kind;
    DfmState* s = Dfm_State(w);
    if (!s)
        return r;
    if (kind == kDfmPinHoles) {
        r.layerClass = s->pinHole.electrical;
        r.removeOld = s->pinHole.removeOld;
        r.fix = s->pinHole.fix;
        r.size = s->pinHole.size;
    } else {
        r.layerClass = s->trap.layerClass;
        r.removeOld = s->trap.removeOld;
        r.fix = s->trap.fix;
        r.size = s->trap.size;
        r.angle = kind == kDfmAcidTraps ? s->trap.angle : 0;
    }
    // Zero means fixing is on and nothing is repaired yet; -1 means fixing is off, and summary
    // picks its text for traps and slivers by it.
    r.fixed = r.fix ? 0 : -1;
    r.composite = Cmpst_ModeActive(w) ? 1 : 0;
    r.target = r.composite ? Dfm_CurrentComposite(w) : nullptr;
    r.window = window;
    r.box = box;
    // The set's id is needed before the search, since each record is stored with it. An equal
    // earlier set gives its old id, so repeated runs with the same values share one.
    r.parameter = kind == kDfmAcidTraps ? DfmParm_IdFor(w, kErrKindAcidTraps, r.size, r.angle)
                  : kind == kDfmSlivers ? DfmParm_IdFor(w, kErrKindSlivers, r.size, 0)
                                        : DfmParm_IdFor(w, kErrKindPinHoles, r.size, 0);
    Err_SetPanelKind(w, FabRun_ErrKind(kind));
    if (r.composite)
        runComposite(w, r);
    else
        runLayers(w, r);
    if (r.errors > 0)
        App_SetModified(w);
    summary(w, r);
    return r;
}

// The box is 1430000000 wide and high, which still fits in 32 bits. Its members are in the order
// xmin, ymax, xmax, ymin.
Box whole() { return Box{-kRange, kRange, kRange, -kRange}; }

} // namespace

int FabRun_ErrKind(int check)
{
    return check == kDfmAcidTraps ? kErrKindAcidTraps : check == kDfmSlivers ? kErrKindSlivers : kErrKindPinHoles;
}

// The meaning of layerClass depends on the check. For acid traps and pin holes it narrows the run
// to electrical layers, with type 2 also let through for pin holes; for slivers it chooses between
// masks and everything else, so one run never covers both.
bool FabRun_LayerQualifies(int check, int32_t layerClass, int32_t type)
{
    switch (check) {
    case kDfmAcidTraps: return !layerClass || isElectrical(type);
    case kDfmSlivers: return layerClass ? isMask(type) : !isMask(type);
    default: return !layerClass || isElectrical(type) || type == 2;
    }
}

// Accepts two opposite corners in either order: (30, 20) with (10, 50) gives xmin 10, ymax 50,
// xmax 30, ymin 20, the same as when they are swapped.
Box Dfm_BoxOfCorners(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return Box{std::min(x1, x2), std::max(y1, y2), std::max(x1, x2), std::min(y1, y2)};
}

// Answers null when the design has no composite list or no settings; runComposite then returns
// before opening the database.
Composite* Dfm_CurrentComposite(Workspace* w)
{
    CompositeList* list = Cmpst_DesignList(w);
    return list && w->settings ? Cmpst_GetOrCreate(list, w->settings->compositeId) : nullptr;
}

FabCheckRun AcidTrap_Run(Workspace* w, const Box& box, int window) { return run(w, kDfmAcidTraps, box, window); }
FabCheckRun Sliver_Run(Workspace* w, const Box& box, int window) { return run(w, kDfmSlivers, box, window); }
FabCheckRun PinHole_Run(Workspace* w, const Box& box, int window) { return run(w, kDfmPinHoles, box, window); }
// The whole-design forms pass window 0, so the layers are filled without clipping and the box
// serves just as the search range.
FabCheckRun AcidTrap_RunAll(Workspace* w) { return AcidTrap_Run(w, whole(), 0); }
FabCheckRun Sliver_RunAll(Workspace* w) { return Sliver_Run(w, whole(), 0); }
FabCheckRun PinHole_RunAll(Workspace* w) { return PinHole_Run(w, whole(), 0); }
// The window forms pass 1, which clips the fill to the grown window and the search to the box
// itself.
FabCheckRun AcidTrap_RunWindow(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return AcidTrap_Run(w, Dfm_BoxOfCorners(x1, y1, x2, y2), 1);
}
FabCheckRun Sliver_RunWindow(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return Sliver_Run(w, Dfm_BoxOfCorners(x1, y1, x2, y2), 1);
}
FabCheckRun PinHole_RunWindow(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return PinHole_Run(w, Dfm_BoxOfCorners(x1, y1, x2, y2), 1);
}
