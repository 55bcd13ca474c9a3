// Pads To Padstack: stacked flashes (and their drill hit) become vias.
#include "shell/app_pads_to_padstack.h"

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
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/units.h"
#include "model/via.h"
#include "nc/data/nc_data.h"

namespace {

constexpr int32_t kDefaultTolerance = 25400;
constexpr int32_t kCmdPadsToVia = 611;

struct Flash {
    NetNode* node;
    SList* owner; // the list that holds it (the free flashes or its net's)
    bool used = false;
};

// The flashes of each pad layer, in design layer order.
struct PadLayer {
    Layer* layer;
    std::vector<Flash> flashes;
};

bool isPadLayer(const Layer* layer)
{
    const int32_t t = Layer_GetType(layer);
    return t == 0 || t == 1 || t == 2 || t == 3 || t == 14;
}

void collect(SList* nodes, std::vector<PadLayer>* layers)
{
    for (NetNode* n = Node_First(nodes); n; n = Node_Next(n))
        for (PadLayer& p : *layers)
            if (!n->deleted && n->layer == p.layer)
                p.flashes.push_back(Flash{n, nodes});
}

std::vector<PadLayer> padLayers(Workspace* w)
{
    std::vector<PadLayer> layers;
    for (Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next)
        if (isPadLayer(l))
            layers.push_back(PadLayer{l, {}});
    DesignData* d = Dsn_Of(w);
    collect(d->freeNodes, &layers);
    for (Net* net = d->nets.head; net; net = net->next)
        collect(net->nodes, &layers);
    return layers;
}

// The unused flash nearest (cx, cy) within the window; null when none.
Flash* findPad(PadLayer& layer, int32_t cx, int32_t cy, int32_t tolerance)
{
    Flash* best = nullptr;
    double bestDistance = 0;
    for (Flash& f : layer.flashes) {
        const int64_t dx = int64_t{f.node->x} - cx;
        const int64_t dy = int64_t{f.node->y} - cy;
        if (f.used || dx < -tolerance || dx > tolerance || dy < -tolerance || dy > tolerance)
            continue;
        const double distance = double(dx) * dx + double(dy) * dy;
        if (!best || distance < bestDistance) {
            best = &f;
            bestDistance = distance;
        }
    }
    return best;
}

int32_t onGrid(double value, int32_t grid)
{
    const double steps = std::trunc(value) / grid;
    return static_cast<int32_t>(std::llround(steps) * grid); // halves away from zero
}

// The padstack of the group: an equal one of the table, else a free slot with a copy.
Padstack* padstackFor(Workspace* w, const Padstack& tmpl)
{
    PadstackList* table = w->padstacksA;
    if (Padstack* equal = Pstk_FindEqual(table, &tmpl); equal && !Pstk_IsEmpty(equal))
        return equal;
    Padstack* slot = Pstk_FindFreeSlot(table);
    if (!slot)
        return nullptr;
    Pstk_Copy(slot, &tmpl);
    Pstk_AutoName(w, slot);
    Pstk_SetUsed(slot, 1);
    return slot;
}

// Makes the via of the group; false (nothing changed) when the padstack table is full.
bool makeVia(Workspace* w, std::vector<Flash*>& group, int32_t tool, NcPoint* hit)
{
    Padstack tmpl{};
    Pstk_InitEmpty(&tmpl);
    tmpl.layerSpan = -1;
    if (tool > 0)
        Pstk_SetToolNumber(&tmpl, tool);
    double sx = 0;
    double sy = 0;
    for (Flash* f : group) {
        Pstk_SetPad(&tmpl, f->node->layer, f->node->aperture);
        sx += f->node->x;
        sy += f->node->y;
    }
    Padstack* padstack = padstackFor(w, tmpl);
    Pstk_Free(&tmpl);
    if (!padstack)
        return false;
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

int drillHitPass(Workspace* w, std::vector<PadLayer>& layers, Layer* drills, int32_t tolerance)
{
    int made = 0;
    for (NcElement* e = Nc_FirstElement(drills->ncElements); e; e = e->next) {
        if (e->type != kNcPlatedDrill || e->panel)
            continue;
        for (NcPoint* hit = Nc_GetElementFirstPoint(e); hit; hit = hit->next) {
            std::vector<Flash*> group;
            for (PadLayer& layer : layers)
                if (Flash* f = findPad(layer, hit->x, hit->y, tolerance))
                    group.push_back(f);
            if (!group.empty() && makeVia(w, group, e->tool, hit))
                ++made;
        }
    }
    return made;
}

bool hasType(const std::vector<PadLayer>& layers, int32_t type)
{
    for (const PadLayer& l : layers)
        if (Layer_GetType(l.layer) == type)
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

int padsOnlyPass(Workspace* w, std::vector<PadLayer>& layers, int32_t tolerance)
{
    const bool inner = hasType(layers, 2);
    const bool outer = hasType(layers, 0) && hasType(layers, 3);
    int made = 0;
    for (size_t i = 0; i < layers.size(); ++i) {
        for (Flash& first : layers[i].flashes) {
            if (first.used)
                continue;
            std::vector<Flash*> group{&first};
            for (size_t j = i + 1; j < layers.size(); ++j)
                if (Flash* f = findPad(layers[j], first.node->x, first.node->y, tolerance))
                    group.push_back(f);
            const bool enough = group.size() > 1 && (!inner || groupHasType(group, 2)) &&
                                (!outer || (groupHasType(group, 0) && groupHasType(group, 3)));
            if (enough && makeVia(w, group, 0, nullptr))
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

int PadsToPstk_Run(Workspace* w)
{
    if (!w || !Dsn_Of(w) || !w->padstacksA)
        return 0;
    Undo_BeginNonUndoable(w);
    const int32_t tolerance = PadsToPstk_Tolerance(w);
    std::vector<PadLayer> layers = padLayers(w);
    int made = 0;
    if (layers.empty()) {
        if (w->interactive)
            Ui_Warn(w, Msg_GetText(761, 8), Msg_GetText(761, 3));
    } else if (Layer* drills = drillLayer(w)) {
        made = drillHitPass(w, layers, drills, tolerance);
    } else {
        made = padsOnlyPass(w, layers, tolerance);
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
