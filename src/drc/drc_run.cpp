// The DRC run: the pass driver, the recorded pass operations, the run's net extraction and the
// check operations a macro or script calls one by one.
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "analysis/fab_regions.h"
#include "analysis/net_check.h"
#include "analysis/net_extract.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_journal.h"
#include "drc/drc_bar.h"
#include "drc/drc_check.h"
#include "drc/drc_dlg.h"
#include "drc/drc_nav.h"
#include "edit/shape/xf_item_shape.h"
#include "journal/undo_journal.h"
#include "model/drc_pass.h"
#include "model/drc_viol.h"
#include "model/layer.h"
#include "model/net.h"

namespace {

constexpr int kRunModule = 358;
constexpr int32_t kOpDeleteAll = 10207;
constexpr int32_t kOpSetErrorFile = 10466;
constexpr int32_t kOpDeleteFile = 10467;
constexpr int32_t kOpRunPass = 11157;
constexpr int32_t kOpNetlistExtract = 11191;
constexpr int32_t kOpExplodeAllNets = 11192;
constexpr int32_t kOutlineLayerType = 6;
constexpr int kEraseMarkers = 6;

// Gives null when no pass has the id. The row functions look the pass up again by id instead of
// keeping a pointer across check calls.
DrcPass* passOf(Workspace* w, int32_t id) { return DrcData_FindPass(DrcData_Settings(w), id); }

// The rows of the per-layer checks, in the order they run on each layer.
using RowFn = void (*)(Workspace* w, int32_t pass, int32_t layer);

// Turns a check function into a table row: Bit picks the value and Filter the filter text at
// compile time, so a row needs only the pass id and the layer.
template <int Bit, int Filter, void (*Check)(Workspace*, int32_t, int32_t, int32_t, const char*)>
void clearanceRow(Workspace* w, int32_t id, int32_t layer)
{
    if (Drc_IsCancelled(w))
        return;
    if (DrcPass* p = passOf(w, id))
        Check(w, id, layer, p->values[Bit], p->filters[Filter].c_str());
}

void outlineRow(Workspace* w, int32_t id, int32_t layer)
{
    DrcPass* p = passOf(w, id);
    if (!p)
        return;
    const Layer* outline = nullptr;
    for (const Layer* l = Layer_CurrentList(w)->head; l && !outline; l = l->next)
        if (Layer_GetType(l) == kOutlineLayerType)
            outline = l;
    // Without an outline, or when the layer under check is the outline itself, there is nothing to
    // measure against, so the user gets a message and the check is left out. It comes once per
    // layer: a pass on three layers without an outline shows it three times.
    if (!outline || outline->number == layer) {
        Ui_MessageBoxFlags(w, Msg_GetText(kRunModule, 7), Msg_GetText(kRunModule, 8), kMbOk | kMbIconExclamation);
        return;
    }
    Drc_CheckOutline(w, id, layer, outline->number, p->values[kDrcOutline], "");
}

void redundantRow(Workspace* w, int32_t id, int32_t layer)
{
    if (!Drc_IsCancelled(w) && passOf(w, id))
        Drc_CheckRedundantPads(w, id, layer, "");
}

struct Row {
    int bit;
    RowFn run;
};

const Row kLayerChecks[] = {
    {kDrcTrackToTrack, clearanceRow<kDrcTrackToTrack, kDrcFilterT2T, Drc_CheckTrackToTrack>},
    {kDrcTrackToPad, clearanceRow<kDrcTrackToPad, kDrcFilterT2P, Drc_CheckTrackToPad>},
    {kDrcPadToPad, clearanceRow<kDrcPadToPad, kDrcFilterP2P, Drc_CheckPadToPad>},
    {kDrcOutline, outlineRow},
    {kDrcMinTrack, clearanceRow<kDrcMinTrack, kDrcFilterMinTrk, Drc_CheckMinTrack>},
    {kDrcMinPad, clearanceRow<kDrcMinPad, kDrcFilterMinPad, Drc_CheckMinPad>},
    {kDrcRedundantPad, redundantRow},
};

} // namespace

int Drc_OpDeleteAll(Workspace* w)
{
    DrcSettings* s = DrcData_Settings(w);
    if (!s)
        return 0;
    // The flag stays set, so DrcRun_IssueOperations issues a delete of its own at the next run
    // unless something clears it. The markers are erased before the violation records go.
    s->deleteAll = 1;
    Edit_DrawErrorMarkers(w, kEraseMarkers);
    return DrcViol_DeleteAll(w);
}

void Drc_OpSetErrorFile(Workspace* w, const char* text)
{
    if (DrcSettings* s = DrcData_Settings(w))
        s->errorFile = text ? text : "";
}

int Drc_OpDeleteFile(const char* path)
{
    if (!path || !*path)
        return 0;
    // A file that was not there counts as deleted: the answer is 1 whenever the path is gone, and
    // 0 for a failure such as missing permission.
    return ::unlink(path) == 0 || errno == ENOENT ? 1 : 0;
}

int Drc_OpRunPass(Workspace* w, int32_t id)
{
    DrcPass* p = passOf(w, id);
    if (!p)
        return 0;
    const std::vector<DrcLayerRef> layers = DrcData_ExpandLayerRefs(w, p->layers);
    // Every check of one layer runs before the next layer starts. The pass is fetched again before
    // each row, so if a check makes it go away the remaining rows are skipped instead of using a
    // dead pointer.
    for (const DrcLayerRef& layer : layers)
        for (const Row& row : kLayerChecks)
            if ((p = passOf(w, id)) && DrcData_CheckOn(p, row.bit))
                row.run(w, id, layer.layer);
    // Runs once for the pass and not once per layer. It is reached after a cancel too, since the
    // layer loop has no early exit.
    Drc_RunPassRingsAndDrills(w, id);
    return 1;
}

namespace {

// The layers a pass needs nets on: its own, the mask slot of its drill rings and the copper slot
// of its drill checks (duplicates are met once by the caller).
std::vector<DrcLayerRef> passNetLayers(Workspace* w, const DrcPass& pass)
{
    std::vector<DrcLayerRef> layers = DrcData_ExpandLayerRefs(w, pass.layers);
    auto merge = [&](int slot) {
        for (const DrcLayerRef& r : DrcData_ExpandLayerSlot(w, pass.entries[slot]))
            layers.push_back(r);
    };
    if (DrcData_CheckOn(&pass, kDrcDrillMask) || DrcData_CheckOn(&pass, kDrcDrillPad))
        merge(kDrcDrill2MaskMask);
    // Four checks share the copper slot, so the first one found switched on merges it and the
    // break keeps it from being added again.
    for (int bit : {kDrcDrillsWithoutPads, kDrcPadsWithoutDrills, kDrcDrillsToCopper, kDrcUnplatedToCopper})
        if (DrcData_CheckOn(&pass, bit)) {
            merge(kDrcSpacingCopper);
            break;
        }
    return layers;
}

} // namespace

int Drc_NetlistExtractOp(Workspace* w)
{
    DrcRunState* run = DrcRun_State(w);
    DrcSettings* s = DrcData_Settings(w);
    if (!run || !s)
        return 0;
    // The report names nets by what the run found: extracted nets have no names of the design's.
    if (Net_DesignList(w)->head) {
        // A design with nets of its own is not extracted. Both flags are cleared and the answer is
        // success, which also keeps DrcRun_IssueOperations from exploding the design's nets.
        run->netsExtracted = 0;
        run->report.netsExtracted = false;
        return 1;
    }
    run->netsExtracted = 1;
    run->report.netsExtracted = true;
    std::vector<int32_t> done;
    // From here on there is no early return, so the Undo_PopTag at the end is reached on failure
    // as well.
    Undo_StopAndClearShared(w);
    FabDb* db = Fab_OpenRegionDb(w);
    // Without a region database the status starts as a failure, so the loop below extracts nothing
    // and the answer is 0.
    int status = db ? kExtractDone : kExtractDbFailure;
    for (const DrcPass& pass : s->passes)
        for (const DrcLayerRef& ref : passNetLayers(w, pass)) {
            Layer* layer = Layer_Find(Layer_CurrentList(w), ref.layer);
            bool seen = false;
            for (int32_t n : done)
                seen = seen || n == ref.layer;
            // Skips a number that has no layer, a layer already met, and everything after the
            // first failure. With one pass on layers 1 and 2 and another on 2 and 3, layer 2 is
            // extracted once.
            if (!layer || seen || status != kExtractDone)
                continue;
            done.push_back(ref.layer);
            if (Layer_GetType(layer) != kLayerTypePlane)
                status = NetEx_ExtractLayer(w, db, layer, nullptr, 0);
        }
    if (db)
        Fab_CloseRegionDb(db);
    Undo_PopTag(w);
    return status == kExtractDone ? 1 : 0;
}

// Only passes with one of the two drill-to-copper checks on count here, and only the layers of
// their copper slot. A layer shared by several passes is refreshed once.
void Drc_RefreshNegPlanesOp(Workspace* w)
{
    DrcSettings* s = DrcData_Settings(w);
    if (!s)
        return;
    std::vector<int32_t> done;
    for (const DrcPass& pass : s->passes) {
        if (!DrcData_CheckOn(&pass, kDrcDrillsToCopper) && !DrcData_CheckOn(&pass, kDrcUnplatedToCopper))
            continue;
        for (const DrcLayerRef& ref : DrcData_ExpandLayerSlot(w, pass.entries[kDrcSpacingCopper])) {
            Layer* layer = Layer_Find(Layer_CurrentList(w), ref.layer);
            bool seen = false;
            for (int32_t n : done)
                seen = seen || n == ref.layer;
            if (!layer || seen)
                continue;
            done.push_back(ref.layer);
            NetEx_RefreshPlaneImage(w, layer);
        }
    }
}

namespace {

uint8_t opRefreshNegPlanes(Workspace* w, const CmdOpCall&)
{
    Drc_RefreshNegPlanesOp(w);
    return 1;
}

} // namespace

bool DrcRun_Begin(Workspace* w, Box window, const char* designName)
{
    DrcRunState* run = DrcRun_State(w);
    DrcSettings* s = DrcData_Settings(w);
    if (!run || !s)
        return false;
    if (run->report.file)
        DrcRpt_Close(w, &run->report);
    DrcRun_SetWindow(w, window);
    // Clears what the last run left, so an earlier cancel does not carry over into this one.
    s->cancelled = 0;
    s->asked = 0;
    run->report.netsExtracted = false;
    return DrcRpt_Open(w, &run->report, designName ? designName : "");
}

void DrcRun_IssueOperations(Workspace* w)
{
    DrcRunState* run = DrcRun_State(w);
    DrcSettings* s = DrcData_Settings(w);
    if (!run || !s)
        return;
    // The order matters: old violations go before new ones are found, and nets are extracted
    // before the passes that need them.
    if (s->deleteAll)
        Cmd_RunOp(w, kOpDeleteAll, 0, 0, 0, 0, 0, nullptr);
    Cmd_RunOp(w, kOpNetlistExtract, 0, 0, 0, 0, 0, nullptr);
    // The ids are copied out first, so the loop that runs the operations does not depend on the
    // pass list staying unchanged meanwhile.
    std::vector<int32_t> ids;
    for (const DrcPass& p : s->passes)
        ids.push_back(p.id);
    for (int32_t id : ids)
        Cmd_RunOp(w, kOpRunPass, id, 0, 0, 0, 0, nullptr);
    Mac_RecordText(w, Msg_GetText(kRunModule, 22));
    // The extraction operation above has set this flag. Nets made for the run are exploded again;
    // with the design's own nets the operation only goes into the macro as a comment and is not
    // run.
    if (run->netsExtracted)
        Cmd_RunOp(w, kOpExplodeAllNets, 0, 0, 0, 0, 0, nullptr);
    else
        Mac_RecordComment(w, kOpExplodeAllNets, 0, 0, 0, 0, 0, nullptr);
}

bool DrcRun_End(Workspace* w)
{
    DrcRunState* run = DrcRun_State(w);
    return run && run->report.file && DrcRpt_Close(w, &run->report);
}

bool DrcRun_RunRecorded(Workspace* w, Box window, const char* designName)
{
    if (!DrcRun_Begin(w, window, designName))
        return false;
    DrcRun_IssueOperations(w);
    return DrcRun_End(w);
}

namespace {

const char* filterOf(const CmdOpCall& c) { return c.text ? c.text : ""; }

uint8_t opDeleteAll(Workspace* w, const CmdOpCall&)
{
    Drc_OpDeleteAll(w);
    return 1;
}

uint8_t opSetErrorFile(Workspace* w, const CmdOpCall& c)
{
    Drc_OpSetErrorFile(w, c.text);
    return 1;
}

// The result of the delete itself is passed on as the answer, which is why this one is registered
// with Cmd_RegisterOpOwnAnswer.
uint8_t opDeleteFile(Workspace*, const CmdOpCall& c) { return static_cast<uint8_t>(Drc_OpDeleteFile(c.text)); }
uint8_t opRunPass(Workspace* w, const CmdOpCall& c)
{
    Drc_OpRunPass(w, c.a[0]);
    return 1;
}
uint8_t opNetlistExtract(Workspace* w, const CmdOpCall&) { return static_cast<uint8_t>(Drc_NetlistExtractOp(w)); }

// The single checks of a macro: pass id, layer, value and filter text.
using LayerCheckFn = void (*)(Workspace*, int32_t, int32_t, int32_t, const char*);

struct LayerCheckOp {
    int32_t op;
    LayerCheckFn check;
};

const LayerCheckOp kLayerCheckOps[] = {
    {10133, Drc_CheckTrackToTrack}, {10134, Drc_CheckTrackToPad}, {10135, Drc_CheckPadToPad},
    {10137, Drc_CheckMinTrack},     {10138, Drc_CheckMinPad},
};

// One handler serves all the numbers in the table and finds its check by the number called. Value
// and filter come from the call, not from the pass, and the pass's on/off flag is not looked at
// here.
uint8_t opLayerCheck(Workspace* w, const CmdOpCall& c)
{
    for (const LayerCheckOp& o : kLayerCheckOps)
        if (o.op == c.op)
            o.check(w, c.a[0], c.a[1], c.a[2], filterOf(c));
    return 1;
}

uint8_t opOutline(Workspace* w, const CmdOpCall& c)
{
    // Takes one argument more than the other checks: a[2] is the outline layer and a[3] the value,
    // so it cannot share opLayerCheck.
    Drc_CheckOutline(w, c.a[0], c.a[1], c.a[2], c.a[3], filterOf(c));
    return 1;
}

uint8_t opRedunPad(Workspace* w, const CmdOpCall& c)
{
    Drc_CheckRedundantPads(w, c.a[0], c.a[1], filterOf(c));
    return 1;
}

} // namespace

void DrcRun_Register()
{
    Cmd_RegisterOp(kOpDeleteAll, opDeleteAll);
    Cmd_RegisterOp(kOpSetErrorFile, opSetErrorFile);
    Cmd_RegisterOpOwnAnswer(kOpDeleteFile, opDeleteFile);
    Cmd_RegisterOp(kOpRunPass, opRunPass);
    Cmd_RegisterOp(kOpNetlistExtract, opNetlistExtract);
    for (const LayerCheckOp& o : kLayerCheckOps)
        Cmd_RegisterOp(o.op, opLayerCheck);
    Cmd_RegisterOp(10136, opOutline);
    Cmd_RegisterOp(10145, opRedunPad);
    DrcRun_RegisterRings();
    DrcRun_RegisterDrills();
    Cmd_RegisterOp(11177, opRefreshNegPlanes);
    DrcCommand_Register();
    DrcBar_Register();
}
