// Pads To Padstack: stacked flashes (and their drill hit) become vias.
#include "shell/app_pads_to_padstack.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_choice.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_registry.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/lset.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/units.h"
#include "model/via.h"
#include "ncdata/nc_data.h"
#include "picking/cur_cursor.h"
#include "shell/app_status.h"

namespace {

constexpr int32_t kDefaultTolerance = 25400;
constexpr int32_t kCmdPadsToVia = 611;
constexpr int kMsgPadsToVias = 563;
constexpr int32_t kLayerTypeDrillDrawing = 18;
constexpr int32_t kStackedDrillReach = 12700; // a drill flash of the next drawing layer joins within 1 mil
constexpr int32_t kSpanEveryLayer = -1;
constexpr int32_t kInnerLayerType = 2;
constexpr int kDonutBase = 7;
constexpr int kMeterModule = 761;
constexpr int kMeterPadsOnly = 1;  // "…layer %d": the pads-only pass over a pad layer
constexpr int kMeterDrillHits = 6; // the drill-hit pass over an NC layer's hits
constexpr int kMeterStackup = 7;   // the stackup pass over a drill drawing layer
constexpr int32_t kMeterStep = 4;  // the meter is redrawn when it grew by 4 % (or reached 100)

struct Flash {
    NetNode* node;
    SList* owner; // the list that holds it (the free flashes or its net's)
    bool used = false;
};

// The flashes of each pad layer and drill drawing layer, in design layer order, with their
// indices sorted by x so that a window finds its flashes without looking at the others.
struct PadLayer {
    Layer* layer;
    std::vector<Flash> flashes;
    std::vector<uint32_t> byX;

    void sortByX()
    {
        byX.resize(flashes.size());
        for (uint32_t i = 0; i < byX.size(); ++i)
            byX[i] = i;
        std::stable_sort(byX.begin(), byX.end(),
                         [this](uint32_t a, uint32_t b) { return flashes[a].node->x < flashes[b].node->x; });
    }
    // Calls visit(flash index) for every flash with cx - reach <= x <= cx + reach, in x order.
    template <class Visit>
    void inColumn(int32_t cx, int32_t reach, Visit visit)
    {
        const int64_t low = int64_t{cx} - reach;
        const int64_t high = int64_t{cx} + reach;
        auto first = std::lower_bound(byX.begin(), byX.end(), low,
                                      [this](uint32_t i, int64_t x) { return flashes[i].node->x < x; });
        for (auto k = first; k != byX.end() && flashes[*k].node->x <= high; ++k)
            visit(*k);
    }
};

bool isPadLayer(const Layer* layer)
{
    const int32_t t = Layer_GetType(layer);
    return t == 0 || t == 1 || t == 2 || t == 3 || t == 14;
}

bool isDrillDrawing(const Layer* layer) { return Layer_GetType(layer) == kLayerTypeDrillDrawing; }

void collect(SList* nodes, std::vector<PadLayer>* layers)
{
    for (NetNode* n = Node_First(nodes); n; n = Node_Next(n))
        for (PadLayer& p : *layers)
            if (!n->deleted && n->layer == p.layer)
                p.flashes.push_back(Flash{n, nodes});
}

std::vector<PadLayer> flashLayers(Workspace* w)
{
    std::vector<PadLayer> layers;
    for (Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next)
        if (isPadLayer(l) || isDrillDrawing(l))
            layers.push_back(PadLayer{l, {}});
    DesignData* d = Dsn_Of(w);
    collect(d->freeNodes, &layers);
    for (Net* net = d->nets.head; net; net = net->next)
        collect(net->nodes, &layers);
    for (PadLayer& p : layers)
        p.sortByX();
    return layers;
}

PadLayer* flashesOf(std::vector<PadLayer>& layers, const Layer* layer)
{
    for (PadLayer& p : layers)
        if (p.layer == layer)
            return &p;
    return nullptr;
}

std::vector<PadLayer*> padLayersOf(std::vector<PadLayer>& layers)
{
    std::vector<PadLayer*> pads;
    for (PadLayer& p : layers)
        if (isPadLayer(p.layer))
            pads.push_back(&p);
    return pads;
}

bool within(int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t reach)
{
    const int64_t dx = int64_t{x} - cx;
    const int64_t dy = int64_t{y} - cy;
    return dx >= -reach && dx <= reach && dy >= -reach && dy <= reach;
}

// The flash's aperture box at its place; false without an aperture.
bool flashBox(Workspace* w, const Flash& f, Box* out)
{
    Box e {};
    if (!Dcode_GetExtents(Dcode_TableOf(w), f.node->aperture, &e))
        return false;
    *out = Box {Geom_Narrow(int64_t {f.node->x} + e.xmin), Geom_Narrow(int64_t {f.node->y} + e.ymax),
                Geom_Narrow(int64_t {f.node->x} + e.xmax), Geom_Narrow(int64_t {f.node->y} + e.ymin)};
    return true;
}

// Shapes without holes or notches, whose inscribed square (the box narrowed to 1/sqrt 2 of its
// sides) is copper throughout: round, square, rectangle, octagon, oblong, ellipse, hexagon.
bool solidShape(const Aperture* ap)
{
    switch (ap ? Ap_GetBaseShape(ap) : 0) {
    case 1: case 2: case 3: case 8: case 9: case 13: case 14: return true;
    default: return false;
    }
}

// Whether the flash lies wholly on the copper of a larger solid flash of the window (a drill
// mark plotted on a pad, say): it adds nothing to the pad and is no choice for it.
bool coveredInWindow(Workspace* w, PadLayer& layer, uint32_t i, const std::vector<uint32_t>& window)
{
    Box a {}, b {};
    if (!flashBox(w, layer.flashes[i], &a))
        return false;
    for (uint32_t j : window) {
        const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), layer.flashes[j].node->aperture);
        if (j == i || !solidShape(ap) || !flashBox(w, layer.flashes[j], &b))
            continue;
        const int64_t inX = std::llround((int64_t {b.xmax} - b.xmin) * (1 - M_SQRT1_2) / 2);
        const int64_t inY = std::llround((int64_t {b.ymax} - b.ymin) * (1 - M_SQRT1_2) / 2);
        // Inside the narrowed box is smaller than the flash itself, so two flashes never cover
        // each other; a flash without extent covers nothing.
        const bool inside = a.xmin >= b.xmin + inX && a.xmax <= b.xmax - inX && a.ymin >= b.ymin + inY &&
                            a.ymax <= b.ymax - inY;
        if (inside && inX > 0 && inY > 0)
            return true;
    }
    return false;
}

// The pad the layer gives a group at (cx, cy): the choice among its unused flashes in the window,
// in layer order, but for those lying on another's copper; null when it gives none.
Flash* findPad(Workspace* w, PadLayer& layer, int32_t cx, int32_t cy, int32_t tolerance, int32_t drillSize)
{
    std::vector<uint32_t> window;
    layer.inColumn(cx, tolerance, [&](uint32_t i) {
        const Flash& f = layer.flashes[i];
        if (!f.used && within(f.node->x, f.node->y, cx, cy, tolerance))
            window.push_back(i);
    });
    std::vector<uint32_t> inWindow;
    for (uint32_t i : window)
        if (!coveredInWindow(w, layer, i, window))
            inWindow.push_back(i);
    std::sort(inWindow.begin(), inWindow.end());
    std::vector<const Aperture*> apertures;
    for (uint32_t i : inWindow)
        apertures.push_back(Dcode_GetAperture(Dcode_TableOf(w), layer.flashes[i].node->aperture));
    const int chosen =
        PadsToPstk_ChoosePad(apertures.data(), int(apertures.size()), Layer_GetType(layer.layer), drillSize);
    return chosen >= 0 ? &layer.flashes[inWindow[size_t(chosen)]] : nullptr;
}

// The run of one command: the window's reach, the vias made, and whether a pass was cancelled.
struct RunState {
    Workspace* w;
    int32_t tolerance;
    int made = 0;
    bool cancelled = false;
};

// The progress meter of one pass, titled with the catalogue text for the layer's number; step()
// answers false once the user cancelled (the meter is then closed and the run marked).
class PassMeter {
public:
    PassMeter(RunState& run, int message, const Layer* layer, int32_t total) : run_(run), total_(total)
    {
        char title[128];
        Str_FormatChecked(title, sizeof title, Msg_GetText(kMeterModule, message), Layer_GetNumber(layer) + 1);
        Meter_StartPercent(&percent_, 0, title);
    }
    ~PassMeter()
    {
        if (!run_.cancelled)
            Meter_Update(nullptr, -1);
    }
    PassMeter(const PassMeter&) = delete;
    PassMeter& operator=(const PassMeter&) = delete;
    bool step(int32_t done)
    {
        if (Meter_StepPercent(&percent_, done, total_, kMeterStep))
            run_.cancelled = true;
        return !run_.cancelled;
    }

private:
    RunState& run_;
    int32_t total_;
    MeterPercent percent_;
};

int32_t onGrid(double value, int32_t grid)
{
    const double steps = std::trunc(value) / grid;
    return static_cast<int32_t>(std::llround(steps) * grid); // halves away from zero
}

// The padstack of the template: an equal one of the table that is in use, else a free slot with
// a copy. A drill-only padstack has no pads, so "in use" is what tells it from a free record.
Padstack* padstackFor(Workspace* w, const Padstack& tmpl)
{
    PadstackList* table = w->padstacksA;
    if (Padstack* equal = Pstk_FindEqual(table, &tmpl); equal && (!Pstk_IsEmpty(equal) || Pstk_IsUsed(equal)))
        return equal;
    Padstack* slot = Pstk_FindFreeSlot(table);
    if (!slot)
        return nullptr;
    Pstk_Copy(slot, &tmpl);
    Pstk_AutoName(w, slot);
    Pstk_SetUsed(slot, 1);
    return slot;
}

// What a via's padstack takes besides the group's pads: the drill hit's tool and the layer set
// it spans.
struct ViaKind {
    int32_t tool = 0;
    int32_t span = kSpanEveryLayer;
};

// The padstack of the group's pads and the kind; null when the table is full.
Padstack* padstackOf(Workspace* w, const std::vector<Flash*>& group, ViaKind kind)
{
    Padstack tmpl{};
    Pstk_InitEmpty(&tmpl);
    tmpl.layerSpan = kind.span;
    if (kind.tool > 0) {
        tmpl.tool1 = kind.tool; // tells padstacks of different tools apart
        Pstk_SetToolNumber(&tmpl, kind.tool);
    }
    for (Flash* f : group)
        Pstk_SetPad(&tmpl, f->node->layer, f->node->aperture);
    Padstack* padstack = padstackFor(w, tmpl);
    Pstk_Free(&tmpl);
    return padstack;
}

// Makes the via of the group; false (nothing changed) when the padstack table is full.
bool makeVia(Workspace* w, std::vector<Flash*>& group, ViaKind kind, NcPoint* hit)
{
    Padstack* padstack = padstackOf(w, group, kind);
    if (!padstack)
        return false;
    double sx = 0;
    double sy = 0;
    for (Flash* f : group) {
        sx += f->node->x;
        sy += f->node->y;
    }
    const int32_t grid = Units_CurrentUnit(w) == 1 ? 500 : 127;
    const int32_t x = onGrid(sx / double(group.size()), grid);
    const int32_t y = onGrid(sy / double(group.size()), grid);
    Net* net = nullptr;
    for (Flash* f : group) {
        f->used = true;
        if (f->node->net && f->node->net != net)
            net = net ? Net_Merge(w, f->node->net, net) : f->node->net;
    }
    Pstk_AddVia(w, net ? net->vias : Dsn_Of(w)->freeVias, x, y, padstack, net);
    if (hit) {
        hit->x = x;
        hit->y = y;
    }
    App_SetModified(w);
    return true;
}

// A hit of a blind or buried span that no pad marks still needs its hole: a via of the drill
// alone at the hit.
bool makeDrillOnlyVia(Workspace* w, const NcPoint& hit, ViaKind kind)
{
    Padstack* padstack = padstackOf(w, {}, kind);
    if (!padstack)
        return false;
    Pstk_AddVia(w, Dsn_Of(w)->freeVias, hit.x, hit.y, padstack, nullptr);
    App_SetModified(w);
    return true;
}

bool viaOfSpanIn(const SList* vias, int32_t span, int32_t x, int32_t y, int32_t tolerance)
{
    for (const Via* v = Via_First(vias); v; v = v->next)
        if (Pstk_GetLayerSpan(v->padstack) == span && within(v->x, v->y, x, y, tolerance))
            return true;
    return false;
}

bool anyViaOfSpanIn(Workspace* w, int32_t span, int32_t x, int32_t y, int32_t tolerance)
{
    DesignData* d = Dsn_Of(w);
    if (viaOfSpanIn(d->freeVias, span, x, y, tolerance))
        return true;
    for (Net* net = d->nets.head; net; net = net->next)
        if (viaOfSpanIn(net->vias, span, x, y, tolerance))
            return true;
    return false;
}

// The thru-hole drill layer stored with the layer sets, when it is an NC layer; none else.
Layer* storedThruDrill(const LayerSetHead* sets)
{
    Layer* l = sets ? sets->thruDrill : nullptr;
    return l && Layer_GetType(l) == kLayerTypeNc ? l : nullptr;
}

Layer* drillLayer(Workspace* w)
{
    for (Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next) {
        if (Layer_GetType(l) != kLayerTypeNc)
            continue;
        for (NcElement* e = Nc_FirstElement(l->ncElements); e; e = e->next)
            if (e->type == kNcPlatedDrill && !e->panel && Nc_GetElementFirstPoint(e))
                return l;
    }
    return nullptr;
}

int32_t hitCount(const Layer* drills)
{
    int32_t n = 0;
    for (const NcElement* e = Nc_FirstElement(drills->ncElements); e; e = e->next)
        if (e->type == kNcPlatedDrill && !e->panel)
            for (const NcPoint* hit = Nc_GetElementFirstPoint(e); hit; hit = hit->next)
                ++n;
    return n;
}

// One hit against the member layers: a via of the pads found, or for a layer set's hit without
// pads a drill-only via unless one of the set is near; true when a via was made.
bool viaAtHit(RunState& run, const std::vector<PadLayer*>& members, NcPoint* hit, ViaKind kind, int32_t drill)
{
    std::vector<Flash*> group;
    for (PadLayer* layer : members)
        if (Flash* f = findPad(run.w, *layer, hit->x, hit->y, run.tolerance, drill))
            group.push_back(f);
    if (!group.empty())
        return makeVia(run.w, group, kind, hit);
    if (kind.span == kSpanEveryLayer || anyViaOfSpanIn(run.w, kind.span, hit->x, hit->y, run.tolerance))
        return false;
    return makeDrillOnlyVia(run.w, *hit, kind);
}

// The hits of the drill layer's plated paths against the member layers. `span` is the layer
// set's number; a set's hit that finds no pad and no via of the set gets a drill-only via (the
// every-layer pass leaves such a hit alone). The meter counts the hits and moves on each via.
void drillHitPass(RunState& run, const std::vector<PadLayer*>& members, Layer* drills, int32_t span)
{
    if (members.empty() || !drills)
        return;
    PassMeter meter(run, kMeterDrillHits, drills, hitCount(drills));
    int32_t done = 0;
    for (NcElement* e = Nc_FirstElement(drills->ncElements); e; e = e->next) {
        if (e->type != kNcPlatedDrill || e->panel)
            continue;
        const ViaKind kind{e->tool, span};
        const int32_t drill = Nc_GetLayerToolSize(drills, e->tool);
        for (NcPoint* hit = Nc_GetElementFirstPoint(e); hit; hit = hit->next) {
            ++done;
            if (!viaAtHit(run, members, hit, kind, drill))
                continue;
            ++run.made;
            if (!meter.step(done))
                return;
        }
    }
}

// Every used blind-and-buried set in number order, each with its own drill layer, until one is
// cancelled.
void layerSetPasses(RunState& run, std::vector<PadLayer>& layers, const LayerSetHead* sets)
{
    for (const LayerSet* set = LSet_FirstUsed(sets); set && !run.cancelled; set = LSet_NextUsed(set)) {
        if (LSet_GetType(set) != kLSetBlindBuried)
            continue;
        std::vector<PadLayer*> members;
        for (const LayerSetMember* m = LSet_FirstMember(set); m; m = LSet_NextMember(m))
            if (PadLayer* p = isPadLayer(m->layer) ? flashesOf(layers, m->layer) : nullptr)
                members.push_back(p);
        drillHitPass(run, members, set->drillLayer, LSet_GetNumber(set));
    }
}

// One walk of a stackup from the drill drawing member at `drill`: the group grows through the
// pad layers around it and the drill drawing layers stacked below it. Each pad layer gives its
// pad for the size of the drill flash above it.
struct StackWalk {
    Workspace* w;
    std::vector<PadLayer*>& members;
    int32_t tolerance;
    std::vector<Flash*> group;
    bool padFound = false;

    bool pad(size_t i) const { return i < members.size() && isPadLayer(members[i]->layer); }
    bool drill(size_t i) const { return i < members.size() && isDrillDrawing(members[i]->layer); }
    void addPad(PadLayer* layer, const Flash& at, const Flash& drillFlash)
    {
        const int32_t size = Ap_GetMaxSize(Dcode_GetAperture(Dcode_TableOf(w), drillFlash.node->aperture));
        if (Flash* f = layer ? findPad(w, *layer, at.node->x, at.node->y, tolerance, size) : nullptr) {
            group.push_back(f);
            padFound = true;
        }
    }
    // The first unused drill flash of the layer (in layer order) stacked on the first one.
    Flash* stackedDrill(PadLayer& layer, const Flash& first)
    {
        int64_t found = -1;
        layer.inColumn(first.node->x, kStackedDrillReach, [&](uint32_t i) {
            const Flash& f = layer.flashes[i];
            if (!f.used && f.node->aperture >= 0 && (found < 0 || i < found) &&
                within(f.node->x, f.node->y, first.node->x, first.node->y, kStackedDrillReach))
                found = i;
        });
        return found < 0 ? nullptr : &layer.flashes[static_cast<size_t>(found)];
    }
    void run(size_t drillAt, PadLayer* above, Flash& first)
    {
        group.assign(1, &first);
        padFound = false;
        addPad(above, first, first);
        if (!pad(drillAt + 1))
            return;
        addPad(members[drillAt + 1], first, first);
        for (size_t k = drillAt + 2; drill(k);) {
            Flash* stacked = stackedDrill(*members[k], first);
            if (stacked)
                group.push_back(stacked);
            if (pad(k + 1)) {
                addPad(members[k + 1], first, stacked ? *stacked : first);
                k += 2;
            } else {
                k += 1;
            }
        }
    }
};

bool groupHasNet(const std::vector<Flash*>& group)
{
    for (const Flash* f : group)
        if (f->node->net)
            return true;
    return false;
}

// The stackup pass over a technology set whose members alternate pad layers and drill drawing
// layers: each drill drawing flash gathers the pads above and below it. One meter a drill drawing
// layer, moving on each of its flashes.
void stackupPass(RunState& run, std::vector<PadLayer>& layers, const LayerSet* set)
{
    std::vector<PadLayer*> members;
    for (const LayerSetMember* m = LSet_FirstMember(set); m; m = LSet_NextMember(m))
        if (PadLayer* p = flashesOf(layers, m->layer))
            members.push_back(p);
    StackWalk walk{run.w, members, run.tolerance, {}};
    PadLayer* above = nullptr;
    for (size_t i = 0; i < members.size() && !run.cancelled; ++i) {
        if (isPadLayer(members[i]->layer)) {
            above = members[i];
            continue;
        }
        std::vector<Flash>& flashes = members[i]->flashes;
        PassMeter meter(run, kMeterStackup, members[i]->layer, int32_t(flashes.size()));
        for (size_t n = 0; n < flashes.size(); ++n) {
            Flash& first = flashes[n];
            if (!first.used && first.node->aperture >= 0) {
                walk.run(i, above, first);
                if ((walk.padFound || groupHasNet(walk.group)) && makeVia(run.w, walk.group, ViaKind{}, nullptr))
                    ++run.made;
            }
            if (!meter.step(int32_t(n + 1)))
                break;
        }
    }
}

bool hasType(const std::vector<PadLayer*>& layers, int32_t type)
{
    for (const PadLayer* l : layers)
        if (Layer_GetType(l->layer) == type)
            return true;
    return false;
}

bool groupHasType(const std::vector<Flash*>& group, int32_t type)
{
    for (const Flash* f : group)
        if (Layer_GetType(f->node->layer) == type)
            return true;
    return false;
}

// Without drill data each flash pairs with the pads of the later layers; one meter a pad layer,
// moving on each of its flashes.
void padsOnlyPass(RunState& run, const std::vector<PadLayer*>& layers)
{
    const bool inner = hasType(layers, kInnerLayerType);
    const bool outer = hasType(layers, 0) && hasType(layers, 3);
    for (size_t i = 0; i < layers.size() && !run.cancelled; ++i) {
        std::vector<Flash>& flashes = layers[i]->flashes;
        PassMeter meter(run, kMeterPadsOnly, layers[i]->layer, int32_t(flashes.size()));
        for (size_t n = 0; n < flashes.size(); ++n) {
            Flash& first = flashes[n];
            std::vector<Flash*> group{&first};
            for (size_t j = i + 1; !first.used && j < layers.size(); ++j)
                if (Flash* f = findPad(run.w, *layers[j], first.node->x, first.node->y, run.tolerance, 0))
                    group.push_back(f);
            const bool enough = group.size() > 1 && (!inner || groupHasType(group, kInnerLayerType)) &&
                                (!outer || (groupHasType(group, 0) && groupHasType(group, 3)));
            if (enough && makeVia(run.w, group, ViaKind{}, nullptr))
                ++run.made;
            if (!meter.step(int32_t(n + 1)))
                break;
        }
    }
}

// A donut's hole; 0 for any other shape.
int32_t donutHole(const Aperture* ap) { return Ap_GetBaseShape(ap) == kDonutBase ? Ap_GetMinSize2(ap) : 0; }

// Whether the candidate takes the best one's place (the rules of PadsToPstk_ChoosePad).
bool candidateWins(const Aperture* candidate, const Aperture* best, bool innerLayer)
{
    const bool bestRectLike = Ap_IsRectLike(best);
    if (bestRectLike != Ap_IsRectLike(candidate))
        return bestRectLike;
    const int rank = PadsToPstk_ShapeRank(Ap_GetBaseShape(candidate));
    if (rank < PadsToPstk_ShapeRank(Ap_GetBaseShape(best)))
        return true;
    if (!innerLayer && Ap_GetBaseShape(candidate) == kDonutBase)
        return false;
    return Ap_GetMaxSize(candidate) > Ap_GetMaxSize(best);
}

int32_t readTolerance(const char* key, bool* raised)
{
    int32_t value = Pref_ReadInt("Preferences", key, kDefaultTolerance);
    if (value < 2) {
        value = 2;
        *raised = true;
    }
    return value;
}

// The passes the drill source calls for.
// The netlist mode (the extraction's) also runs the stored thru-hole drill through every pad
// layer before a technology set's pass; with blind-and-buried sets it goes first in either mode.
void runPasses(RunState& run, std::vector<PadLayer>& layers, std::vector<PadLayer*>& pads,
               const PadsToPstkSources& found, bool netlistMode)
{
    Layer* stored = storedThruDrill(LSet_DesignList(run.w));
    if (stored && (found.blindSets || (found.stackup && netlistMode)))
        drillHitPass(run, pads, stored, kSpanEveryLayer);
    if (run.cancelled)
        return;
    if (found.stackup)
        stackupPass(run, layers, found.stackup);
    else if (found.blindSets)
        layerSetPasses(run, layers, LSet_DesignList(run.w));
    else if (Layer_GetType(found.drills) == kLayerTypeNc)
        drillHitPass(run, pads, found.drills, kSpanEveryLayer);
    else
        padsOnlyPass(run, pads);
}

// A one-shot command: it finishes with its start, also inside a macro (which clears the done flag
// before it plays), so a replay records no end event of its own.

} // namespace

int32_t PadsToPstk_Tolerance(Workspace*)
{
    bool raised = false;
    const int32_t pads = readTolerance("PadToPadTolerance", &raised);
    const int32_t drills = readTolerance("DrillTolerance", &raised);
    if (raised) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", pads);
        Pref_WriteString("Preferences", "PadToPadTolerance", text);
        std::snprintf(text, sizeof text, "%d", drills);
        Pref_WriteString("Preferences", "DrillTolerance", text);
    }
    return pads;
}

PadsToPstkSources PadsToPstk_Setup(Workspace* w)
{
    PadsToPstkSources found;
    if (!w)
        return found;
    Layer_SetAllOutput(w->layers, 1);
    const LayerSetHead* sets = LSet_DesignList(w);
    for (LayerSet* set = LSet_FirstUsed(sets); set && !found.stackup; set = LSet_NextUsed(set)) {
        if (LSet_GetType(set) == kLSetMcm) {
            found.stackup = set;
        } else if (LSet_GetType(set) == kLSetBlindBuried) {
            Layer_SetOutput(set->drillLayer, 0);
            found.blindSets = true;
        }
    }
    if (!found.stackup)
        found.drills = sets && sets->thruDrill ? sets->thruDrill : found.blindSets ? nullptr : drillLayer(w);
    return found;
}

int PadsToPstk_Run(Workspace* w, int* made) { return PadsToPstk_RunMode(w, 0, made); }

int PadsToPstk_ViasMade(Workspace* w, int netlistMode)
{
    int made = 0;
    PadsToPstk_RunMode(w, netlistMode, &made);
    return made;
}

int PadsToPstk_RunMode(Workspace* w, int netlistMode, int* made)
{
    if (made)
        *made = 0;
    if (!w || !Dsn_Of(w) || !w->padstacksA)
        return 0;
    Undo_BeginNonUndoable(w);
    RunState run{w, PadsToPstk_Tolerance(w)};
    std::vector<PadLayer> layers = flashLayers(w);
    std::vector<PadLayer*> pads = padLayersOf(layers);
    if (pads.empty()) {
        if (w->interactive && !netlistMode)
            Ui_Warn(w, Msg_GetText(kMeterModule, 8), Msg_GetText(kMeterModule, 3));
    } else {
        runPasses(run, layers, pads, PadsToPstk_Setup(w), netlistMode != 0);
    }
    // The flashes that went into vias leave their layers, lists and nets, also after a Cancel:
    // the vias made so far stay.
    for (PadLayer& layer : layers)
        for (Flash& f : layer.flashes)
            if (f.used)
                Node_Delete(w, f.node->net ? f.node->net->nodes : f.owner, f.node, 1);
    Undo_PopTag(w);
    if (made)
        *made = run.made;
    return run.cancelled ? kPadsToPstkCancelled : 0;
}

int PadsToPstk_ShapeRank(int baseShape)
{
    // By base shape code: 1 round, 2 square, 3 rectangle, 4 target, 5 thermal, 6 custom, 7 donut,
    // 8 octagon, 9 oblong, 10 bullet, 11 butterfly, 12 diamond, 13 ellipse, 14 hexagon,
    // 15 moire, 16 triangle.
    constexpr int kRanks[] = {16, 1, 2, 6, 15, 5, 10, 11, 3, 8, 12, 13, 9, 7, 4, 16, 14};
    return baseShape >= 0 && baseShape < int(std::size(kRanks)) ? kRanks[baseShape] : 16;
}

int PadsToPstk_ChoosePad(const Aperture* const* candidates, int count, int32_t layerType, int32_t drillSize)
{
    if (!candidates || count <= 0)
        return -1;
    const bool inner = layerType == kInnerLayerType;
    int best = 0;
    for (int i = 1; i < count; ++i)
        if (candidateWins(candidates[i], candidates[best], inner))
            best = i;
    if (!inner && drillSize > 0 && donutHole(candidates[best]) > drillSize)
        return -1;
    return best;
}

int32_t Util_PadsToViasCmd(Workspace* w)
{
    // Stacked duplicates would each become a padstack's pad candidate: they go first.
    Model_Services().removeRedundantPads(w, 0, "", 1);
    Sb_SetPrompt(w, Msg_GetText(kMsgPadsToVias, 4));
    Cur_Hide(w);
    Ui_WaitCursor();
    const int result = PadsToPstk_Run(w);
    Ui_ArrowCursor();
    if (w && w->command)
        w->command->done = 1;
    Cur_Show(w);
    return result;
}

void PadsToPstk_Register()
{
    Cmd_RegisterImmediate(kCmdPadsToVia, [](Workspace* w, int32_t, int32_t, const CmdRoute&) { return Util_PadsToViasCmd(w); });
}
