// The starved-thermal runs, their operations and the fix by turning the thermal.
#include "dfm/dfm_starved.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "analysis/fab_db.h"
#include "analysis/fab_fill.h"
#include "analysis/fab_geom.h"
#include "analysis/fab_results.h"
#include "analysis/fab_section.h"
#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dfm/dfm_parms.h"
#include "dfm/dfm_state.h"
#include "dfm/dfm_thermal.h"
#include "dfm/internal/dfm_util.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_entries.h"
#include "display/disp_pass.h"
#include "display/disp_rubber.h"
#include "display/disp_sel.h"
#include "drc/drc_touch.h"
#include "drc/err_panel.h"
#include "model/err_store.h"
#include "model/geom_box.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/comp.h"
#include "model/pin.h"
#include "model/via.h"
#include "model/workspace.h"
#include "platform/ui/ui_msgbox.h"
#include "walk/ext_design.h"

namespace {

constexpr int kMsgRun = 719;
constexpr int32_t kRange = 715000000;
constexpr int32_t kMeterThreshold = 50;
constexpr int32_t kMarkGrowth = 63500;
constexpr int32_t kOpWindow2 = 10962, kOpLayer2 = 10963, kOpWindow1 = 10959, kOpLayer1 = 10960;
constexpr int32_t kOpWindow = 10700, kOpLayer = 10701;

Box whole() { return Box{-kRange, kRange, kRange, -kRange}; }

bool qualifies(const Layer* l, int32_t allPlanes)
{
    return l && l->type == 2 && (allPlanes || Layer_GetState(l) == 0);
}

bool anyPlane(Workspace* w, int32_t allPlanes)
{
    for (Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next)
        if (qualifies(l, allPlanes))
            return true;
    return false;
}

std::string labelOf(const Layer* l)
{
    char label[160] = "";
    Layer_FormatLabel(l, label, sizeof label);
    return label;
}

// The union of the qualifying planes' extents, cut to the window.
Box runBox(Workspace* w, int32_t allPlanes, const Box& window)
{
    Box b{kRange, -kRange, -kRange, kRange};
    for (Layer* l = w->layers->head; l; l = l->next)
        if (qualifies(l, allPlanes))
            Ext_OfLayer(w, l, &b, nullptr);
    return Box{std::max(b.xmin, window.xmin), std::min(b.ymax, window.ymax), std::min(b.xmax, window.xmax),
               std::max(b.ymin, window.ymin)};
}

bool near(int32_t a, int32_t b) { return std::abs(int64_t(a) - b) <= 1; }

// A turned object is erased before it changes and drawn again after, as the editing commands do
// while the workspace draws as it goes (the display's entries pass over a null object).
void showNode(Workspace* w, const NetNode* n, int mode)
{
    if (w->drawAsYouGo)
        Disp_DrawNode(w, n, mode);
}

void showVia(Workspace* w, const Via* v, int mode)
{
    if (w->drawAsYouGo)
        Disp_DrawViaEntry(w, v, mode);
}

void showPin(Workspace* w, const PlacedComp* c, const Pin* pin, int mode)
{
    if (w->drawAsYouGo)
        Disp_DrawComponentPinEntry(w, c, pin, mode);
}

// The object that carries a thermal.
struct ThermalOwner {
    int kind = kErrFixObjNone;
    NetNode* node = nullptr;
    SList* nodes = nullptr; // the list that holds the flash
    Via* via = nullptr;
    SList* vias = nullptr; // the list that holds the via
    Pin* pin = nullptr;
    PlacedComp* comp = nullptr; // the pin's component
};

NetNode* flashIn(SList* list, const Layer* layer, int32_t x, int32_t y)
{
    for (NetNode* n = Node_FirstOnLayer(list, layer); n; n = Node_NextOnLayer(n, layer))
        if (!n->deleted && near(n->x, x) && near(n->y, y))
            return n;
    return nullptr;
}

Via* viaIn(SList* list, int32_t x, int32_t y)
{
    for (Via* v = Via_First(list); v; v = v->next)
        if (near(v->x, x) && near(v->y, y))
            return v;
    return nullptr;
}

ThermalOwner ownerAt(Workspace* w, const Layer* layer, int32_t x, int32_t y)
{
    ThermalOwner o;
    int isDesign = 0;
    SList* free = Node_EditorList(w, &isDesign);
    if ((o.node = flashIn(free, layer, x, y))) {
        o.nodes = free;
    } else {
        for (Net* net = Net_DesignList(w)->head; net && !o.node; net = net->next)
            if ((o.node = flashIn(Net_GetNodes(net), layer, x, y)))
                o.nodes = Net_GetNodes(net);
    }
    if (o.node) {
        o.kind = kErrFixObjFlash;
        return o;
    }
    if ((o.via = viaIn(Via_DesignList(w), x, y)))
        o.vias = Via_DesignList(w);
    for (Net* net = Net_DesignList(w)->head; net && !o.via; net = net->next)
        if ((o.via = viaIn(Net_GetVias(net), x, y)))
            o.vias = Net_GetVias(net);
    if (o.via) {
        o.kind = kErrFixObjVia;
        return o;
    }
    CompList* comps = Comp_DesignList(w);
    for (PlacedComp* c = comps ? comps->head : nullptr; c; c = c->next) {
        PinList* pins = Comp_GetPins(c);
        for (Pin* pin = pins ? pins->first : nullptr; pin; pin = pin->next) {
            GeomPoint at{pin->x, pin->y};
            XfPoint_ComponentPointToWorld(c, &at);
            if (near(at.x, x) && near(at.y, y)) {
                o.pin = pin;
                o.comp = c;
                o.kind = Pin_GetKind(pin) == kPinPadstack ? kErrFixObjPinPadstack : kErrFixObjPinAperture;
                return o;
            }
        }
    }
    return o;
}

// What the Error Control Panel needs to take a fix back: the aperture before it for a flash or a
// single-pad pin (the thermal's template id), the padstack's index for a via or a padstack pin.
int32_t undoValue(const ThermalOwner& o, int32_t templateId)
{
    const Padstack* ps = o.kind == kErrFixObjVia ? o.via->padstack
                         : o.kind == kErrFixObjPinPadstack ? o.pin->padstack
                                                           : nullptr;
    if (o.kind == kErrFixObjVia || o.kind == kErrFixObjPinPadstack)
        return ps ? ps->index : -1;
    return templateId;
}

// One trial aperture of a fix: kept when it was in the table before or a fix uses it.
struct RotationSlot {
    int32_t aperture = -1;
    bool kept = false;
    bool existed = false;
};

struct Fixer {
    Workspace* w;
    Layer* plane;
    Layer* scratch;
    int32_t clearance;
    int32_t minTies;
    RotationSlot slots[7];

    // The trials nothing took leave the table; their templates go first, or the next aperture
    // given the same index would be checked against a stale one.
    ~Fixer()
    {
        DcodeTable* t = Dcode_TableOf(w);
        for (RotationSlot& s : slots) {
            if (s.aperture == -1 || s.kept)
                continue;
            if (Aperture* a = t ? t->GetAperture(s.aperture) : nullptr)
                a->ReleaseLayerCache();
            Dcode_Remove(t, s.aperture);
        }
    }

    int32_t build(int k, int32_t from)
    {
        DcodeTable* t = Dcode_TableOf(w);
        const Aperture* ap = t ? t->GetAperture(from) : nullptr;
        Aperture* turned = ap ? ap->Clone() : nullptr;
        if (!turned)
            return -1;
        turned->SetRotation(ap->GetRotation() + kStarvedTrialAngles[k]);
        slots[k].aperture = Dcode_FindEqual(t, turned, -1);
        slots[k].kept = slots[k].existed = slots[k].aperture != -1;
        if (slots[k].aperture == -1)
            slots[k].aperture = Dcode_Add(t, turned);
        Ap_Delete(turned);
        return slots[k].aperture;
    }

    bool passes(int32_t x, int32_t y, int32_t from, int32_t to)
    {
        if (FabSection* s = Fab_DefaultSection())
            s->SetThermalClearance(clearance);
        const int32_t id = Dcode_LayerCache(Dcode_TableOf(w), to, scratch);
        if (id == -1)
            return false;
        Box b;
        Fab_ThermalTemplateExtents(&b, id);
        b = Box{b.xmin + x, b.ymax + y, b.xmax + x, b.ymin + y};
        const int32_t section = Fab_AddLayerWindowSwapPad(w, plane, scratch, b, x, y, from, to, clearance);
        SList* found = nullptr;
        const int32_t n = section == -1 ? -1 : Fab_FindStarvedThermals(w, section, b, minTies, &found, nullptr);
        Fab_SListDelete(&found);
        Fab_DeleteLayerObjects(scratch);
        return n == 0;
    }

    // A thermal whose ring lies off the flash point would move when its aperture turns: the fix
    // must not shift copper, so such a thermal is left as it is.
    bool offCentre(int32_t index)
    {
        ThermalTies ties;
        const Aperture* ap = Dcode_TableOf(w) ? Dcode_TableOf(w)->GetAperture(index) : nullptr;
        return Thermal_AnalyzeTies(ap, &ties) && (ties.centre.x != 0 || ties.centre.y != 0);
    }

    // The first trial aperture that passes, its slot kept; -1 when none does.
    int32_t turn(int32_t x, int32_t y, int32_t from)
    {
        if (from < 0 || offCentre(from))
            return -1;
        for (int k = 0; k < 7; ++k) {
            const int32_t to = build(k, from);
            if (to != -1 && passes(x, y, from, to)) {
                slots[k].kept = true;
                return to;
            }
        }
        return -1;
    }

    // A passing aperture that no object takes after all goes with the other trials.
    void drop(int32_t to)
    {
        for (RotationSlot& s : slots)
            if (s.aperture == to)
                s.kept = s.existed;
    }

    // The flash replaced by one with the turned aperture; the new node's id, 0 when none.
    int32_t rotateFlash(NetNode* node, SList* list)
    {
        const int32_t to = turn(node->x, node->y, node->aperture);
        if (to == -1)
            return 0;
        const int32_t x = node->x, y = node->y;
        const uint8_t image = node->image;
        Net* net = node->net;
        Layer* layer = node->layer;
        showNode(w, node, kModeErase);
        Node_Delete(w, list, node, 1);
        NetNode* made = Node_Create(w, list, x, y, layer, to, net, 1);
        if (!made)
            return 0;
        made->image = image;
        const int32_t id = Node_AssignId(w, made);
        showNode(w, made, kModeDraw);
        return id;
    }

    // The via replaced by one whose padstack has the turned pad on the plane, in the same list
    // with the same net; the new via's id, 0 when none.
    int32_t rotateVia(Via* via, SList* list)
    {
        const int32_t to = turn(via->x, via->y, Pstk_PadAperture(via->padstack, plane));
        if (to == -1)
            return 0;
        Padstack* turned = Pstk_WithLayerPad(w, via->padstack, plane, to);
        if (!turned || turned == via->padstack) {
            drop(to);
            return 0;
        }
        const int32_t x = via->x, y = via->y;
        const uint8_t step = via->stepIndex;
        Net* net = via->net;
        showVia(w, via, kModeErase);
        Pstk_DeleteVia(w, list, via);
        Via* made = Pstk_AddVia(w, list, x, y, turned, net);
        if (!made)
            return 0;
        made->stepIndex = step;
        Pstk_AssignViaId(w, made);
        showVia(w, made, kModeDraw);
        return made->id;
    }

    // The pin given the padstack with the turned pad on the plane, or the turned aperture for a
    // single-pad pin, with a new id.
    int32_t rotatePin(Pin* pin, PlacedComp* comp, int32_t x, int32_t y)
    {
        const bool padstack = Pin_GetKind(pin) == kPinPadstack;
        const int32_t to = turn(x, y, padstack ? Pstk_PadAperture(pin->padstack, plane) : pin->aperture);
        if (to == -1)
            return 0;
        Padstack* turned = padstack ? Pstk_WithLayerPad(w, pin->padstack, plane, to) : nullptr;
        if (padstack && (!turned || turned == pin->padstack)) {
            drop(to);
            return 0;
        }
        Pin_RecordPadUndo(w, Comp_GetPins(comp), pin);
        showPin(w, comp, pin, kModeErase);
        if (padstack)
            Pin_SetPadstack(pin, turned);
        else
            Pin_SetSingleAperture(pin, to);
        const int32_t id = Pin_AssignId(w, pin);
        showPin(w, comp, pin, kModeDraw);
        return id;
    }

    int32_t rotate(const ThermalOwner& o, int32_t x, int32_t y)
    {
        switch (o.kind) {
        case kErrFixObjFlash: return rotateFlash(o.node, o.nodes);
        case kErrFixObjVia: return rotateVia(o.via, o.vias);
        case kErrFixObjPinPadstack:
        case kErrFixObjPinAperture: return rotatePin(o.pin, o.comp, x, y);
        default: return 0;
        }
    }
};

void record(Workspace* w, StarvedRun& r, Layer* plane, const ThermalHit& hit, int kind, int32_t extra,
            int32_t state, int32_t id)
{
    const Box b = Drc_FlashExtents(w, hit.x, hit.y, hit.templateId);
    if (!Err_AddResult(w, Err_OnLayer(plane), r.parameter, state, id, b.xmin, b.ymax, b.xmax, b.ymin, 0, kind,
                       extra)) {
        if (state == kErrFixDone)
            --r.fixed;
        return;
    }
    ++r.errors;
    Meter_SetText(Dfm_Text(kMsgRun, 2, r.errors).c_str());
    if (!Dfm_MacroPlays(w))
        Disp_InvertRect(w, b.xmin - kMarkGrowth, b.ymax + kMarkGrowth, b.xmax + kMarkGrowth, b.ymin - kMarkGrowth);
    if (DfmState* s = Dfm_State(w))
        s->pick.found = 1;
}

void processResults(Workspace* w, StarvedRun& r, Layer* plane, Layer* scratch, SList* hits)
{
    const std::string label = labelOf(plane);
    const int32_t count = hits->count;
    const std::string title = r.fix                     ? Dfm_Text(kMsgRun, 8, label.c_str())
                              : count > kMeterThreshold ? Dfm_Text(kMsgRun, 9, label.c_str())
                                                        : std::string();
    if (!title.empty()) {
        Meter_Update(nullptr, -1);
        Meter_Update(title.c_str(), 0);
    }
    int64_t done = 0;
    for (auto* hit = static_cast<ThermalHit*>(hits->head); hit; hit = hit->next) {
        const ThermalOwner o = ownerAt(w, plane, hit->x, hit->y);
        if (o.kind != kErrFixObjNone) {
            const int32_t extra = undoValue(o, hit->templateId);
            int32_t state = kErrFixPossible, id = 0;
            if (r.fix) {
                Fixer f{w, plane, scratch, r.clearance, r.minTies, {}};
                id = f.rotate(o, hit->x, hit->y);
                state = id ? kErrFixDone : kErrFixNone;
                if (id)
                    ++r.fixed;
            }
            record(w, r, plane, *hit, o.kind, extra, state, id);
        }
        if (!title.empty()) {
            done += 100;
            Meter_Update(nullptr, int(done / std::max<int32_t>(count, 1)));
        }
    }
}

void summary(Workspace* w, const StarvedRun& r)
{
    if (Dfm_MacroPlays(w))
        return;
    const std::string text = r.fix ? Dfm_Text(kMsgRun, 6, r.fixed, r.errors) : Dfm_Text(kMsgRun, 4, r.errors);
    Ui_MessageBoxFlags(w, text.c_str(), Msg_GetText(kMsgRun, 3), kMbOk | kMbIconExclamation);
}

uint8_t runOp(Workspace* w, const CmdOpCall& c, bool window, int args)
{
    DfmState* s = Dfm_State(w);
    if (!s)
        return 0;
    const int32_t allPlanes = args >= 4 ? c.a[3] : 0;
    const int32_t fix = args >= 5 ? c.a[4] : 0;
    s->starved.clearance = c.a[0];
    s->starved.deleteExisting = c.a[1];
    s->starved.minTies = c.a[2];
    s->starved.allPlanes = allPlanes;
    s->starved.fix = fix;
    if (c.a[0] < 1 || c.a[0] > 100 || c.a[2] < 0 || c.a[2] > 4)
        return 0;
    Starved_Run(w, c.a[0], c.a[1], c.a[2], allPlanes, fix, window ? s->starved.window : whole(), window ? 1 : 0);
    return 1;
}

// The Error Control Panel's fix of one kind-4 record.
int repairStarved(Workspace* w, AnalysisResult* r)
{
    Layer* plane = r->place.composite ? nullptr : Layer_Find(w->layers, r->place.number);
    if (!plane)
        return 0;
    const Box b{r->box.xmin, r->box.ymax, r->box.xmax, r->box.ymin};
    int32_t id = 0;
    if (!Starved_FixResult(w, plane, StarvedParm_ClearanceById(w, r->parameter),
                           StarvedParm_MinTiesById(w, r->parameter), r->fixKind, r->extra, b, &id))
        return 0;
    r->fixObject = id;
    return 1;
}

} // namespace

StarvedRun Starved_Run(Workspace* w, int32_t clearance, int32_t deleteExisting, int32_t minTies, int32_t allPlanes,
                       int32_t fix, const Box& window, int windowRun)
{
    StarvedRun r;
    r.minTies = minTies;
    r.clearance = clearance;
    r.fix = fix;
    r.window = windowRun;
    if (!w || !w->layers || !Dfm_State(w))
        return r;
    if (!anyPlane(w, allPlanes)) {
        if (!Dfm_MacroPlays(w))
            Ui_MessageBoxFlags(w, Msg_GetText(kMsgRun, 5), Msg_GetText(kMsgRun, 3), kMbOk | kMbIconExclamation);
        return r;
    }
    Layer* scratch = fix ? Layer_AppendNew(w->layers) : nullptr;
    Fab_OpenAnalysisDb(w);
    if (scratch)
        Fab_SetNegativeLayer(Fab_LayerNumber(scratch));
    r.box = runBox(w, allPlanes, window);
    r.parameter = DfmParm_IdFor(w, kErrKindStarvedThermals, clearance, minTies);
    Err_SetPanelKind(w, kErrKindStarvedThermals);
    for (Layer* l = w->layers->head; l; l = l->next) {
        if (l == scratch || !qualifies(l, allPlanes))
            continue;
        if (deleteExisting)
            Err_DeleteLayerResults(w, kErrKindStarvedThermals, Err_OnLayer(l));
        const int32_t section = Fab_LayerNumber(l);
        Fab_SetNegativeLayer(section);
        const std::string label = labelOf(l);
        const std::string progress = Dfm_Text(kMsgRun, 7, label.c_str());
        const int32_t filled = windowRun ? Fab_AddLayerWindow(w, l, r.box, clearance, progress.c_str())
                                         : Fab_AddLayer(w, l, clearance, progress.c_str(), nullptr);
        if (filled == -1)
            continue;
        SList* hits = nullptr;
        if (Fab_FindStarvedThermals(w, section, r.box, minTies, &hits, label.c_str()) > 0 && hits)
            processResults(w, r, l, scratch, hits);
        Fab_SListDelete(&hits);
    }
    Meter_Update(nullptr, -1);
    if (scratch)
        Layer_Delete(w, w->layers, scratch);
    if (r.errors > 0)
        App_SetModified(w);
    summary(w, r);
    Dcode_ReleaseLayerCaches(Dcode_TableOf(w));
    Fab_CloseAnalysisDb(w);
    return r;
}

StarvedRun Starved_RunAll(Workspace* w, int32_t clearance, int32_t deleteExisting, int32_t minTies,
                          int32_t allPlanes, int32_t fix)
{
    return Starved_Run(w, clearance, deleteExisting, minTies, allPlanes, fix, whole(), 0);
}

int Starved_FixResult(Workspace* w, Layer* plane, int32_t clearance, int32_t minTies, int32_t kind, int32_t extra,
                      const Box& box, int32_t* newId)
{
    (void)extra;
    if (newId)
        *newId = 0;
    if (!w || !w->layers || !plane || clearance < 1)
        return 0;
    const int32_t x = int32_t((int64_t(box.xmin) + box.xmax) / 2), y = int32_t((int64_t(box.ymax) + box.ymin) / 2);
    const ThermalOwner o = ownerAt(w, plane, x, y);
    if (o.kind == kErrFixObjNone || o.kind != kind)
        return 0;
    Layer* scratch = Layer_AppendNew(w->layers);
    if (!scratch)
        return 0;
    Fab_OpenAnalysisDb(w);
    Fab_SetNegativeLayer(Fab_LayerNumber(scratch));
    Fab_SetNegativeLayer(Fab_LayerNumber(plane));
    int32_t id = 0;
    {
        Fixer f{w, plane, scratch, clearance, minTies, {}};
        id = f.rotate(o, x, y);
    }
    Layer_Delete(w, w->layers, scratch);
    Dcode_ReleaseLayerCaches(Dcode_TableOf(w));
    Fab_CloseAnalysisDb(w);
    if (newId)
        *newId = id;
    if (id)
        App_SetModified(w);
    return id ? 1 : 0;
}

void Dfm_RegisterStarvedThermals()
{
    Cmd_RegisterOp(kOpLayer2, [](Workspace* w, const CmdOpCall& c) { return runOp(w, c, false, 5); });
    Cmd_RegisterOp(kOpWindow2, [](Workspace* w, const CmdOpCall& c) { return runOp(w, c, true, 5); });
    Cmd_RegisterOp(kOpLayer1, [](Workspace* w, const CmdOpCall& c) { return runOp(w, c, false, 4); });
    Cmd_RegisterOp(kOpWindow1, [](Workspace* w, const CmdOpCall& c) { return runOp(w, c, true, 4); });
    Cmd_RegisterOp(kOpLayer, [](Workspace* w, const CmdOpCall& c) { return runOp(w, c, false, 3); });
    Cmd_RegisterOp(kOpWindow, [](Workspace* w, const CmdOpCall& c) { return runOp(w, c, true, 3); });
    ErrPanel_RegisterRepair(kErrKindStarvedThermals, repairStarved);
}
