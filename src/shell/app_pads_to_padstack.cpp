// Pads To Padstack: stacked flashes (and their drill hit) become vias.
#include "shell/app_pads_to_padstack.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_registry.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/units.h"
#include "model/via.h"
#include "nc/data/nc_data.h"

namespace {

constexpr int32_t kDefaultTolerance = 25400;
constexpr int32_t kCmdPadsToVia = 611;
constexpr int32_t kLayerTypeDrillDrawing = 18;
constexpr int32_t kStackedDrillReach = 12700; // a drill flash of the next drawing layer joins within 1 mil
constexpr int32_t kSpanEveryLayer = -1;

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

// The unused flash nearest (cx, cy) within the window, the first in layer order of equally near
// ones; null when none.
Flash* findPad(PadLayer& layer, int32_t cx, int32_t cy, int32_t tolerance)
{
    int64_t best = -1;
    int64_t bestDistance = 0;
    layer.inColumn(cx, tolerance, [&](uint32_t i) {
        const Flash& f = layer.flashes[i];
        if (f.used || !within(f.node->x, f.node->y, cx, cy, tolerance))
            return;
        const int64_t dx = int64_t{f.node->x} - cx;
        const int64_t dy = int64_t{f.node->y} - cy;
        const int64_t distance = dx * dx + dy * dy; // below 2^63: both offsets lie within the window
        if (best < 0 || distance < bestDistance || (distance == bestDistance && i < best)) {
            best = i;
            bestDistance = distance;
        }
    });
    return best < 0 ? nullptr : &layer.flashes[static_cast<size_t>(best)];
}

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

// The hits of the drill layer's plated paths against the member layers. `span` is the layer
// set's number; a set's hit that finds no pad and no via of the set gets a drill-only via (the
// every-layer pass leaves such a hit alone).
int drillHitPass(Workspace* w, const std::vector<PadLayer*>& members, Layer* drills, int32_t span,
                 int32_t tolerance)
{
    if (members.empty() || !drills)
        return 0;
    int made = 0;
    for (NcElement* e = Nc_FirstElement(drills->ncElements); e; e = e->next) {
        if (e->type != kNcPlatedDrill || e->panel)
            continue;
        const ViaKind kind{e->tool, span};
        for (NcPoint* hit = Nc_GetElementFirstPoint(e); hit; hit = hit->next) {
            std::vector<Flash*> group;
            for (PadLayer* layer : members)
                if (Flash* f = findPad(*layer, hit->x, hit->y, tolerance))
                    group.push_back(f);
            if (!group.empty()) {
                made += makeVia(w, group, kind, hit) ? 1 : 0;
            } else if (span != kSpanEveryLayer && !anyViaOfSpanIn(w, span, hit->x, hit->y, tolerance)) {
                made += makeDrillOnlyVia(w, *hit, kind) ? 1 : 0;
            }
        }
    }
    return made;
}

// Every used blind-and-buried set in number order, each with its own drill layer.
int layerSetPasses(Workspace* w, std::vector<PadLayer>& layers, const LayerSetHead* sets, int32_t tolerance)
{
    int made = 0;
    for (const LayerSet* set = LSet_FirstUsed(sets); set; set = LSet_NextUsed(set)) {
        if (LSet_GetType(set) != kLSetBlindBuried)
            continue;
        std::vector<PadLayer*> members;
        for (const LayerSetMember* m = LSet_FirstMember(set); m; m = LSet_NextMember(m))
            if (PadLayer* p = isPadLayer(m->layer) ? flashesOf(layers, m->layer) : nullptr)
                members.push_back(p);
        made += drillHitPass(w, members, set->drillLayer, LSet_GetNumber(set), tolerance);
    }
    return made;
}

// One walk of a stackup from the drill drawing member at `drill`: the group grows through the
// pad layers around it and the drill drawing layers stacked below it.
struct StackWalk {
    std::vector<PadLayer*>& members;
    int32_t tolerance;
    std::vector<Flash*> group;
    bool padFound = false;

    bool pad(size_t i) const { return i < members.size() && isPadLayer(members[i]->layer); }
    bool drill(size_t i) const { return i < members.size() && isDrillDrawing(members[i]->layer); }
    void addPad(PadLayer* layer, const Flash& at)
    {
        if (Flash* f = layer ? findPad(*layer, at.node->x, at.node->y, tolerance) : nullptr) {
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
        addPad(above, first);
        if (!pad(drillAt + 1))
            return;
        addPad(members[drillAt + 1], first);
        for (size_t k = drillAt + 2; drill(k);) {
            if (Flash* f = stackedDrill(*members[k], first))
                group.push_back(f);
            if (pad(k + 1)) {
                addPad(members[k + 1], first);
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
// layers: each drill drawing flash gathers the pads above and below it.
int stackupPass(Workspace* w, std::vector<PadLayer>& layers, const LayerSet* set, int32_t tolerance)
{
    std::vector<PadLayer*> members;
    for (const LayerSetMember* m = LSet_FirstMember(set); m; m = LSet_NextMember(m))
        if (PadLayer* p = flashesOf(layers, m->layer))
            members.push_back(p);
    StackWalk walk{members, tolerance, {}};
    PadLayer* above = nullptr;
    int made = 0;
    for (size_t i = 0; i < members.size(); ++i) {
        if (isPadLayer(members[i]->layer)) {
            above = members[i];
            continue;
        }
        for (Flash& first : members[i]->flashes) {
            if (first.used || first.node->aperture < 0)
                continue;
            walk.run(i, above, first);
            if ((walk.padFound || groupHasNet(walk.group)) && makeVia(w, walk.group, ViaKind{}, nullptr))
                ++made;
        }
    }
    return made;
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

int padsOnlyPass(Workspace* w, const std::vector<PadLayer*>& layers, int32_t tolerance)
{
    const bool inner = hasType(layers, 2);
    const bool outer = hasType(layers, 0) && hasType(layers, 3);
    int made = 0;
    for (size_t i = 0; i < layers.size(); ++i) {
        for (Flash& first : layers[i]->flashes) {
            if (first.used)
                continue;
            std::vector<Flash*> group{&first};
            for (size_t j = i + 1; j < layers.size(); ++j)
                if (Flash* f = findPad(*layers[j], first.node->x, first.node->y, tolerance))
                    group.push_back(f);
            const bool enough = group.size() > 1 && (!inner || groupHasType(group, 2)) &&
                                (!outer || (groupHasType(group, 0) && groupHasType(group, 3)));
            if (enough && makeVia(w, group, ViaKind{}, nullptr))
                ++made;
        }
    }
    return made;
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

int32_t runCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    PadsToPstk_Run(w);
    return 0;
}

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

int PadsToPstk_Run(Workspace* w) { return PadsToPstk_RunMode(w, 0); }

int PadsToPstk_RunMode(Workspace* w, int netlistMode)
{
    if (!w || !Dsn_Of(w) || !w->padstacksA)
        return 0;
    Undo_BeginNonUndoable(w);
    const int32_t tolerance = PadsToPstk_Tolerance(w);
    std::vector<PadLayer> layers = flashLayers(w);
    std::vector<PadLayer*> pads = padLayersOf(layers);
    const LayerSetHead* sets = LSet_DesignList(w);
    Layer* stored = storedThruDrill(sets);
    int made = 0;
    if (pads.empty()) {
        if (w->interactive && !netlistMode)
            Ui_Warn(w, Msg_GetText(761, 8), Msg_GetText(761, 3));
    } else if (const LayerSet* stackup = LSet_FindOfType(sets, kLSetMcm)) {
        if (netlistMode)
            made += drillHitPass(w, pads, stored, kSpanEveryLayer, tolerance);
        made += stackupPass(w, layers, stackup, tolerance);
    } else if (LSet_FindOfType(sets, kLSetBlindBuried)) {
        // The stored thru-hole drill goes through every pad layer before the sets' own drills.
        made += drillHitPass(w, pads, stored, kSpanEveryLayer, tolerance);
        made += layerSetPasses(w, layers, sets, tolerance);
    } else if (Layer* drills = stored ? stored : drillLayer(w)) {
        made = drillHitPass(w, pads, drills, kSpanEveryLayer, tolerance);
    } else {
        made = padsOnlyPass(w, pads, tolerance);
    }
    // The flashes that went into vias leave their layers, lists and nets.
    for (PadLayer& layer : layers)
        for (Flash& f : layer.flashes)
            if (f.used)
                Node_Delete(w, f.node->net ? f.node->net->nodes : f.owner, f.node, 1);
    Undo_PopTag();
    return made;
}

void PadsToPstk_Register() { Cmd_RegisterImmediate(kCmdPadsToVia, runCommand); }
