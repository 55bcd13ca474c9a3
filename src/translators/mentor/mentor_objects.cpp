// The geometries made into design objects: pin and via geometries into padstacks, component
// geometries into their part definitions, the board geometry into the design itself; and the
// passes after every file was read: the text fix and the drill hits.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "apertures/ap_donut.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/text_style_rec.h"
#include "dialogs/dlg_meter.h"
#include "edit/xform/xf_transform.h"
#include "model/aperture_base.h"
#include "model/capdef.h"
#include "model/cap_build.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/font_rec.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/lset.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "model/via.h"
#include "model/xf_point.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"
#include "translators/cadcore/cadx_padstack.h"
#include "translators/mentor/mentor_import.h"

namespace {

// Depth 0 is the list handed to Mentor_InstantiateList, so geometries at depths 0 to 31 are placed
// and an instance met at depth 32 is reported and skipped.
constexpr int kMaxDepth = 32;

NetNode* firstNode(SList* list) { return list ? static_cast<NetNode*>(list->head) : nullptr; }

Layer* layerOf(MentorImport* m, const char* name) { return Mentor_TrazelLayerOf(m, name); }

// State 2 is what Mentor_BuildObjects gives the further power layers of an artwork; a null layer
// counts as not hidden.
bool hidden(const Layer* l) { return l && l->state == 2; }

// A negative index stands for no aperture and gives null, so callers test the result before
// reading a size.
const Aperture* apertureOf(MentorImport* m, int32_t index)
{
    return index >= 0 ? Dcode_GetAperture(Dcode_TableOf(m->w), index) : nullptr;
}

// One custom aperture from the flashes and items of one layer.
int32_t customPad(MentorImport* m, const std::vector<NetNode*>& flashes, const std::vector<Item*>& items)
{
    Workspace* w = m->w;
    DesignData* d = Dsn_Of(w);
    CapDef* def = d ? Cadx_NewCustomAperture(&m->custom, d->capLibs[0]) : nullptr;
    if (!def)
        return -1;
    for (NetNode* n : flashes) {
        const Aperture* ap = apertureOf(m, n->aperture);
        // A flash goes in as a circle of half its aperture's X size, in whole units: a size of 61
        // gives radius 30. Without an aperture, or with a radius of 0, it adds nothing.
        const int32_t r = ap ? ap->GetSizeX() / 2 : 0;
        if (r > 0)
            Obj_AddCircleOnActive(w, def->items, 0, r, n->x, n->y);
    }
    for (Item* it : items) {
        const Aperture* ap = apertureOf(m, it->aperture);
        // A width of 0 or more is the item's own; a negative one means that the item is drawn with
        // its aperture, whose X size then serves as the width, or 0 if there is none.
        const int32_t width = it->width >= 0 ? it->width : ap ? ap->GetSizeX() : 0;
        switch (it->kind & kItemKindMask) {
        case kItemLine: {
            // The points go into a new list for the definition, so the geometry keeps its own
            // vertices and can still be instantiated elsewhere. The flag of each copied point is
            // 0.
            SList* v = Node_NewList();
            for (Vertex* p = Vtx_First(it->line.vertices); p; p = Vtx_Next(p))
                Vtx_Append(v, p->x, p->y, 0);
            Obj_AddLineOnActive(w, def->items, 0, v, width, 1);
            break;
        }
        case kItemArc:
            Obj_AddArcOnActive(w, def->items, 0, 1, width, it->arc.radius, it->arc.cx, it->arc.cy, it->arc.sx,
                               it->arc.sy, it->arc.ex, it->arc.ey);
            break;
        case kItemPolygon: {
            SList* v = Node_NewList();
            for (Vertex* p = Vtx_First(it->poly.outline); p; p = Vtx_Next(p))
                Vtx_Append(v, p->x, p->y, 0);
            Obj_AddPolygonOnActive(w, def->items, 0, v);
            break;
        }
        default: break;
        }
    }
    return Cadx_CustomApertureDcode(w, &def);
}

// The comparison ignores case and the first match wins. The pointer leads into the caller's
// vector, so it holds only as long as that vector is not resized.
MentorSpanRule* ruleNamed(std::vector<MentorSpanRule>& rules, const std::string& name)
{
    for (MentorSpanRule& r : rules)
        if (Str_CompareNoCase(r.name.c_str(), name.c_str()) == 0)
            return &r;
    return nullptr;
}

// The padstack of a geometry's flashes and items, one pad per layer; null without any.
Padstack* geometryPadstack(MentorImport* m, MentorGeometry* g, std::vector<MentorSpanRule>& rules)
{
    std::vector<NetNode*> flashes;
    std::vector<Item*> items;
    for (NetNode* n = firstNode(g->nodes); n; n = n->next)
        flashes.push_back(n);
    for (Item* it = Item_First(g->items); it; it = it->next)
        items.push_back(it);
    if (flashes.empty() && items.empty())
        return nullptr;
    // These flags mark what has already gone into a pad, so that a layer gets one pad however many
    // objects lie on it.
    std::vector<bool> flashDone(flashes.size()), itemDone(items.size());
    std::vector<std::pair<Layer*, int32_t>> pads;
    // Layers with a flash come first and take their items along; the loop after this one handles
    // layers that have items alone. With flashes on A, A and B and lines on B and C, the pads are
    // two flashes for A, a flash and a line for B, and a line for C.
    for (size_t i = 0; i < flashes.size(); ++i) {
        if (flashDone[i])
            continue;
        Layer* layer = flashes[i]->layer;
        std::vector<NetNode*> group;
        std::vector<Item*> groupItems;
        for (size_t j = i; j < flashes.size(); ++j)
            if (!flashDone[j] && flashes[j]->layer == layer) {
                flashDone[j] = true;
                group.push_back(flashes[j]);
            }
        for (size_t j = 0; j < items.size(); ++j)
            if (!itemDone[j] && items[j]->layer == layer) {
                itemDone[j] = true;
                groupItems.push_back(items[j]);
            }
        // A flash alone on its layer keeps its own aperture, and no custom one is made. A second
        // flash or an item on the same layer makes the pad a custom aperture built from the whole
        // group.
        const int32_t pad = group.size() == 1 && groupItems.empty() ? group[0]->aperture
                                                                    : customPad(m, group, groupItems);
        pads.emplace_back(layer, pad);
    }
    for (size_t i = 0; i < items.size(); ++i) {
        if (itemDone[i])
            continue;
        Layer* layer = items[i]->layer;
        std::vector<Item*> groupItems;
        for (size_t j = i; j < items.size(); ++j)
            if (!itemDone[j] && items[j]->layer == layer) {
                itemDone[j] = true;
                groupItems.push_back(items[j]);
            }
        pads.emplace_back(layer, customPad(m, {}, groupItems));
    }
    // The slot is taken after the empty case has returned, so a geometry without flashes and items
    // uses none.
    Padstack* p = Pstk_FindFreeSlot(Pstk_Table(m->w));
    if (!p) {
        Mentor_OutOfMemory(m);
        return nullptr;
    }
    // A customPad that failed gives -1; that layer is left without a pad while the others are
    // still set.
    for (const auto& [layer, aperture] : pads)
        if (aperture >= 0 && layer)
            Pstk_SetPad(p, layer, aperture);
    // A span rule with the geometry's name limits the padstack to its layer set;
    // Mentor_AddDrillHit later reads this span to choose the drill layer.
    if (MentorSpanRule* rule = ruleNamed(rules, g->name))
        p->layerSpan = rule->layerSet;
    return p;
}

// Spreads the pads on the general SIGNAL and POWER layers over the physical layers the padstack
// passes through, then carries pads over to paired layers. A layer that already has a pad keeps
// it.
void spanPads(MentorImport* m, MentorGeometry* g, Padstack* p)
{
    // A pin rule goes before a via rule of the same name, whichever kind of geometry is being
    // built.
    MentorSpanRule* rule = ruleNamed(m->pinRules, g->name);
    if (!rule)
        rule = ruleNamed(m->viaRules, g->name);
    // A missing rule, or a rule without one of its ends, falls back to the first or last physical
    // layer, so the padstack then reaches through the whole board on that side.
    const int32_t first = rule && rule->first ? rule->first->number : m->phys.empty() ? 0 : m->phys.front()->number;
    const int32_t last = rule && rule->last ? rule->last->number : m->phys.empty() ? -1 : m->phys.back()->number;
    for (const char* name : {"SIGNAL", "POWER"}) {
        const int32_t pad = Pstk_PadAperture(p, layerOf(m, name));
        if (pad < 0 || !layerOf(m, name))
            continue;
        const size_t len = std::strlen(name);
        for (auto& phys : m->phys) {
            if (phys->number < first || phys->number > last)
                continue;
            // A physical layer holds up to two Mentor layers. The first one whose name begins with
            // the family name, as SIGNAL_2 does for SIGNAL, and that has no pad yet is the match.
            // A hidden match gets no pad but still ends the search, so the second layer is not
            // used in its place.
            for (MentorLayer* ml : {phys->first, phys->second}) {
                Layer* l = Mentor_LayerOf(ml);
                if (!l || ml->name.compare(0, len, name) != 0 || Pstk_PadAperture(p, l) >= 0)
                    continue;
                if (!hidden(l))
                    Pstk_SetPad(p, l, pad);
                break;
            }
        }
    }
    // This runs after the family pads are set, so a pad that a layer has just received above can
    // also pass to its pair.
    for (auto& ml : m->layers) {
        if (!ml->pair1)
            continue;
        const int32_t pad = Pstk_PadAperture(p, Mentor_LayerOf(ml.get()));
        Layer* target = Mentor_LayerOf(ml->pair1);
        if (pad >= 0 && target && Pstk_PadAperture(p, target) < 0)
            Pstk_SetPad(p, target, pad);
    }
}

// Must run before buildComponents: it fills m->padstackNames, where pinPadstacks looks up the
// names that the components give.
void buildPadstacks(MentorImport* m, int kind, bool pins)
{
    for (auto& gp : m->geometries[static_cast<size_t>(kind - kMsCreateBoard)]) {
        MentorGeometry* g = gp.get();
        m->geometry = g;
        // A pin is a through pin unless an attribute says otherwise. When both definitions occur,
        // the later attribute decides.
        bool through = true;
        int32_t drill = 0;
        for (const MentorAttribute& a : g->attrs) {
            if (Str_CompareNoCase(a.name.c_str(), "TERMINAL_THRUHOLE_DEFINITION") == 0)
                through = true;
            else if (Str_CompareNoCase(a.name.c_str(), "TERMINAL_SURFACE_DEFINITION") == 0)
                through = false;
            else if (Str_CompareNoCase(a.name.c_str(), "TERMINAL_DRILL_SIZE") == 0 && !a.points.empty())
                drill = Mentor_Convert(m, a.points[0].x);
        }
        Padstack* p = geometryPadstack(m, g, pins ? m->pinRules : m->viaRules);
        if (!p)
            continue;
        // Vias pass through the board whatever their attributes say; a surface pin keeps pads only
        // on the layers its geometry drew on.
        if (!pins || through)
            spanPads(m, g, p);
        // Without a positive drill size the padstack gets no tool and is not marked plated here,
        // and a padstack whose drill size is 0 yields no drill hits later.
        if (drill > 0) {
            Cadx_SetPadstackDrillTool(m->w, drill, p);
            Pstk_SetPlated(p);
        }
        // The padstack's own name is cut to 15 characters, while the lookup list below takes the
        // full name. Geometries that differ only after the 15th character can thus still be told
        // apart by pinPadstacks.
        Pstk_SetName(p, g->name.substr(0, 15).c_str());
        Pstk_SetUsed(p, 1);
        // The kind stored with the name is 0 for a via, 1 for a surface pin and 2 for a through
        // pin. pinPadstacks acts on 1 and 2 and leaves a via's entry unused.
        Cadx_PadstackNameAdd(g->name.c_str(), p, -1, nullptr, pins ? (through ? 2 : 1) : 0, &m->padstackNames);
    }
    m->geometry = nullptr;
}

// The layers a SIGNAL or POWER object is copied onto: every layer of that family on a physical
// layer, other than the object's own and the hidden ones; none for other layers.
std::vector<Layer*> familyLayers(MentorImport* m, const MentorLayer* ml, const Layer* own)
{
    std::vector<Layer*> out;
    for (const char* base : {"SIGNAL", "POWER"}) {
        // The name must be exactly SIGNAL or POWER here, whereas the layers copied to need only
        // begin with it. An object on SIGNAL_1 is therefore not spread any further.
        if (ml->name != base)
            continue;
        for (auto& other : m->layers) {
            Layer* l = Mentor_LayerOf(other.get());
            if (l && l != own && Str_CompareNNoCase(other->name.c_str(), base, static_cast<int>(std::strlen(base))) == 0 &&
                Mentor_OnPhysLayer(m, other.get()) && !hidden(l))
                out.push_back(l);
        }
    }
    return out;
}

// The layer a paired Mentor layer's object moves to; null when it stays.
Layer* pairTarget(const MentorLayer* ml) { return ml->pair1 ? Mentor_LayerOf(ml->pair1) : nullptr; }

// Items and nodes moved or copied onto the layers their Mentor layers stand for.
void mapNodes(MentorImport* m, SList* nodes)
{
    // The nodes are gathered first because Node_Create adds to the list being walked; a copy met
    // again in the same pass could be moved on to its own layer's pair.
    std::vector<NetNode*> all;
    for (NetNode* n = firstNode(nodes); n; n = n->next)
        all.push_back(n);
    for (NetNode* n : all) {
        MentorLayer* ml = Mentor_MentorLayerOfTrazel(m, n->layer);
        if (!ml)
            continue;
        // A paired layer moves the node itself. Otherwise the node stays where it is and the
        // family layers receive copies at the same position.
        if (Layer* pair = pairTarget(ml))
            n->layer = pair;
        else
            for (Layer* l : familyLayers(m, ml, n->layer))
                Node_Create(m->w, nodes, n->x, n->y, l, n->aperture, nullptr, 0);
    }
}

void mapItems(MentorImport* m, SList* items)
{
    // Gathered beforehand for the same reason as in mapNodes: the copies go into the list that is
    // being mapped.
    std::vector<Item*> all;
    for (Item* it = Item_First(items); it; it = it->next)
        all.push_back(it);
    for (Item* it : all) {
        MentorLayer* ml = Mentor_MentorLayerOfTrazel(m, it->layer);
        if (!ml)
            continue;
        if (Layer* pair = pairTarget(ml)) {
            it->layer = pair;
            continue;
        }
        for (Layer* l : familyLayers(m, ml, it->layer)) {
            // The copy keeps the item's aperture, fill and width at zero offset; only the layer
            // differs.
            DrawAttr attr {l, it->aperture, it->fill, it->width};
            Item_CopyOffset(m->w, it, items, &attr, 0, 0, 0);
        }
    }
}

// Rounds halves away from zero, so that mirrored coordinates stay symmetric: 5 at scale 0.5 gives
// 3 and -5 gives -3. A result beyond 32 bits is held at the nearest limit, because converting it
// directly would be undefined.
int32_t scaled(int32_t v, double s)
{
    const double r = v * s;
    const double rounded = r < 0 ? -std::floor(-r + 0.5) : std::floor(r + 0.5);
    return rounded > 2147483647.0 ? INT32_MAX : rounded < -2147483648.0 ? INT32_MIN : static_cast<int32_t>(rounded);
}

// A scaled copy of a custom aperture: the definition copied under the next "CadxCAP<n>" name, its
// objects and widths scaled, registered as a D-code of its own (an equal definition already in the
// list takes its place). -1 when it cannot be made.
int32_t scaledCustom(MentorImport* m, const Aperture* ap, double s)
{
    const CapDef* source = ap->GetCustomDef();
    DesignData* d = Dsn_Of(m->w);
    if (!source || !d)
        return -1;
    CapDefList* list = d->capLibs[0];
    CapDef* def = Cadx_NewCustomAperture(&m->custom, list);
    if (!def)
        return -1;
    // The new definition's name is set aside and put back after the copy, so that the scaled
    // definition does not go by the name of its source.
    char own[sizeof def->name];
    std::snprintf(own, sizeof own, "%s", def->name);
    Obj_CopyCapDef(m->w, source, def);
    Obj_SetCapDefName(def, own);
    Obj_ScaleCapDef(def, s);
    if (!Item_First(def->items)) {
        // Every object was too small to keep at this scale: no aperture results.
        Obj_DeleteCapDef(m->w, list, def, 1);
        return -1;
    }
    return Cadx_AddCustomAperture(m->w, &m->custom, list, &def, 6, 0, 0, 0, 0, 0.0, 0);
}

// The instance's aperture for the one at `index`: scaled once per instance (`done` remembers the
// apertures already scaled); without a result the old one stays.
int32_t scaledAperture(MentorImport* m, int32_t index, double s, std::unordered_map<int32_t, int32_t>* done)
{
    const Aperture* ap = apertureOf(m, index);
    if (!ap)
        return index;
    // The key is the index before scaling. Failures are remembered too, so an aperture that could
    // not be scaled is not tried again for each object that uses it.
    if (const auto known = done->find(index); known != done->end())
        return known->second;
    // A positive size keeps one unit at least, and a ring keeps its hole (a donut's second size is
    // its outer one too): what a tiny scale makes is an aperture the design file reads again.
    const auto size = [s](int32_t v) { return Mentor_KeptSize(v, scaled(v, s)); };
    int32_t a = -1;
    if (ap->GetType() == kApTypeCustom)
        a = scaledCustom(m, ap, s);
    else if (ap->GetType() == kApTypeDonut)
        a = Mentor_RingAperture(m->w, size(ap->GetSizeX()), size(ap->GetMinSize2()));
    else
        a = Dcode_Define(Dcode_TableOf(m->w), ap->GetType(), size(ap->GetSizeX()), size(ap->GetSizeY()),
                         ap->GetRotation(), nullptr, nullptr);
    // Falling back to the old index leaves the object with a usable aperture, though at its
    // unscaled size.
    const int32_t result = a >= 0 ? a : index;
    (*done)[index] = result;
    return result;
}

// Changes only the points; the caller must hand the list to Item_SetVertices afterwards, or the
// item's stored box would still describe the old size.
void scaleVertices(SList* v, double s)
{
    for (Vertex* p = Vtx_First(v); p; p = Vtx_Next(p)) {
        p->x = scaled(p->x, s);
        p->y = scaled(p->y, s);
    }
}

// A small scale can bring a line's neighbouring points together. The line keeps its points as an
// append makes them (a plain point equal to the one before it is passed over), as the design
// file reads them back; true when fewer than two are left, a line no more.
bool scaleLineVertices(SList* v, double s)
{
    scaleVertices(v, s);
    Vertex* before = Vtx_First(v);
    // Each point is compared with the last one kept, not with its old neighbour. At scale 0.04, x
    // values 0, 10 and 20 become 0, 0 and 1: the second point goes, the third is compared with the
    // first, and a line of two points remains.
    for (Vertex* p = before ? Vtx_Next(before) : nullptr; p;) {
        // The successor is read before the point may be removed.
        Vertex* next = Vtx_Next(p);
        if (p->flag == 0 && p->x == before->x && p->y == before->y)
            Vtx_Remove(v, p, 0);
        else
            before = p;
        p = next;
    }
    return !v || v->count < 2;
}

// Scales one instance's objects in place about the origin. Nested instances are already in these
// lists, so they take this scale on top of their own.
void scaleList(MentorImport* m, SList* items, SList* nodes, double s)
{
    // One map serves the nodes, items, polygon fills and polygon nodes of this instance, so an
    // aperture shared among them is scaled once. It must not outlive the call, since another
    // instance may have another scale.
    std::unordered_map<int32_t, int32_t> done;
    for (NetNode* n = firstNode(nodes); n; n = n->next) {
        n->x = scaled(n->x, s);
        n->y = scaled(n->y, s);
        n->aperture = scaledAperture(m, n->aperture, s, &done);
    }
    for (Item* it = Item_First(items), *next = nullptr; it; it = next) {
        next = it->next;
        // Width and aperture are alternatives: an item with its own width has that scaled and its
        // aperture index left alone.
        if (it->width >= 0)
            it->width = scaled(it->width, s);
        else
            it->aperture = scaledAperture(m, it->aperture, s, &done);
        // Each kind's setter keeps the stored box in step with the scaled geometry.
        switch (it->kind & kItemKindMask) {
        case kItemLine:
            // A line scaled down to a point is no line: the design file could not hold it.
            // Not journalled: the instance's list is the import's own until it is spliced into
            // the design, and is freed after (an undone removal would go back into it).
            if (scaleLineVertices(it->line.vertices, s)) {
                // The removed item can no longer lead to its successor, so the walk goes on from
                // the one the removal returns.
                next = Item_RemoveNoUndo(items, it);
                break;
            }
            Item_SetVertices(it, it->line.vertices);
            break;
        case kItemPolygon:
            scaleVertices(it->poly.outline, s);
            Item_SetVertices(it, it->poly.outline);
            // Voids, fill lines and fill nodes belong to the polygon and are not in the list being
            // walked, so they are scaled here along with the outline.
            for (Item* v = Item_First(Item_GetPolyVoids(it, 0)); v; v = v->next) {
                scaleVertices(v->poly.outline, s);
                Item_SetVertices(v, v->poly.outline);
            }
            for (Item* f = Item_First(Item_GetPolyFills(it)), *nextFill = nullptr; f; f = nextFill) {
                nextFill = f->next;
                if (f->width >= 0)
                    f->width = scaled(f->width, s);
                else
                    f->aperture = scaledAperture(m, f->aperture, s, &done);
                if ((f->kind & kItemKindMask) != kItemLine)
                    continue;
                if (scaleLineVertices(f->line.vertices, s))
                    nextFill = Item_RemoveNoUndo(Item_GetPolyFills(it), f);
                else
                    Item_SetVertices(f, f->line.vertices);
            }
            for (NetNode* n = firstNode(Item_GetPolyNodes(it)); n; n = n->next) {
                n->x = scaled(n->x, s);
                n->y = scaled(n->y, s);
                n->aperture = scaledAperture(m, n->aperture, s, &done);
            }
            break;
        case kItemCircle:
            Item_SetCircle(it, scaled(it->circle.cx, s), scaled(it->circle.cy, s), scaled(it->circle.radius, s));
            break;
        case kItemArc: {
            const ItemArcTail a = it->arc;
            Item_SetArc(it, scaled(a.cx, s), scaled(a.cy, s), scaled(a.radius, s), scaled(a.sx, s), scaled(a.sy, s),
                        scaled(a.ex, s), scaled(a.ey, s));
            break;
        }
        case kItemText: {
            // The sizes are changed in a copy with its list links cleared. The style record that
            // the text points to stays as it was, for other texts may use it too.
            TextStyle style = *it->text.style;
            style.prev = style.next = nullptr;
            style.height = scaled(style.height, s);
            style.charSpacing = scaled(style.charSpacing, s);
            style.lineSpacing = scaled(style.lineSpacing, s);
            // An end point of -1, -1 is a mark and not a place, so it is passed on unscaled. At
            // scale 0.25 it would round to 0, 0, and at scale 2 become -2, -2; either way fixText
            // would no longer recognise it.
            const bool fitted = it->text.ex == -1 && it->text.ey == -1;
            Item_TextSetGeometry(m->w, it, scaled(it->text.sx, s), scaled(it->text.sy, s),
                                 fitted ? -1 : scaled(it->text.ex, s), fitted ? -1 : scaled(it->text.ey, s), &style);
            break;
        }
        default: break;
        }
    }
}

// Scales, turns and then moves the objects of one instance. The order matters: a point at 10, 0
// turned by 180 and moved by 100, 0 lands at 90, 0, while moving first would put it at -110, 0.
void transformInstance(MentorImport* m, const MentorInstance& in, SList* items, SList* nodes)
{
    Workspace* w = m->w;
    // A zero denominator means no scaling. A scale within 0.000002 of 1 is also skipped, which
    // spares the objects a needless rounding and the aperture list new entries.
    const double s = in.denominator != 0 ? in.numerator / in.denominator : 1;
    if (std::fabs(s - 1) > 0.000002)
        scaleList(m, items, nodes, s);
    // The transform belongs to the workspace and is overwritten below, so it is saved here and put
    // back at the end.
    const XfTransform saved = Edit_CurrentTransform(w);
    const bool given = in.degrees == kMsDegrees || in.mirror == kMsMirror;
    // Without the degrees or mirror keyword, a rotation of 1 is orientation code 1, which turns
    // nothing. With the degrees keyword the same 1 is an angle of one degree and has to be
    // applied.
    if (!(in.rotation == 1 && !given)) {
        double angle = 0;
        int mirror = 0;
        if (in.degrees == kMsDegrees) {
            angle = in.rotation;
            mirror = in.mirror == kMsMirror;
        } else {
            // A code outside 1 to 16 turns nothing; one beyond the integers' range (a fuzzed
            // 1e120) is such a code, not a conversion the language leaves undefined.
            const double code = in.rotation;
            Mentor_OrientationCode(code >= 1 && code < 17 ? static_cast<int>(code) : 0, &angle, &mirror);
        }
        if (angle != 0 || mirror) {
            // The turn and mirror are about 0, 0, the placed geometry's own origin, which is why
            // the move to the instance's position has to wait.
            Edit_SetTransform(w, XfTransform {0, 0, 0, 0, angle, mirror ? 1 : 0});
            Xf_TransformList(w, items, kXfRotate);
            for (NetNode* n = firstNode(nodes); n; n = n->next)
                Xf_TransformNode(w, nodes, n, kXfRotate);
        }
    }
    if (in.x != 0 || in.y != 0) {
        Edit_SetTransform(w, XfTransform {in.x, in.y, 0, 0, 0.0, 0});
        Xf_TransformList(w, items, kXfMove);
        for (NetNode* n = firstNode(nodes); n; n = n->next)
            Xf_TransformNode(w, nodes, n, kXfMove);
    }
    Edit_SetTransform(w, saved);
}

void copyNodes(MentorImport* m, const SList* from, SList* to)
{
    for (NetNode* n = from ? static_cast<NetNode*>(from->head) : nullptr; n; n = n->next)
        Node_Create(m->w, to, n->x, n->y, n->layer, n->aperture, nullptr, 0);
}

// Gives a part's pins their padstacks in two passes: overrides for named pins first, then the
// default for pins that are still without one. Names not found in m->padstackNames change nothing.
void pinPadstacks(MentorImport* m, MentorGeometry* g, PartDef* part)
{
    const auto assign = [&](Pin* pin, const char* name) {
        const CadxNamedEntry* e = Cadx_FindByName(name, &m->padstackNames);
        Padstack* s = e ? static_cast<Padstack*>(e->data) : nullptr;
        if (!s)
            return;
        Layer* pad = layerOf(m, "PAD");
        // A surface pin becomes a single pad only if there is a PAD layer to take its aperture
        // from; without that layer it gets the whole padstack, like a through pin.
        if (e->kind == 2 || (e->kind == 1 && !pad)) {
            pin->kind = kPinPadstack;
            pin->aperture = -1;
            Pin_SetPadstack(pin, s);
        } else if (e->kind == 1) {
            pin->kind = kPinSinglePad;
            pin->aperture = Pstk_PadAperture(s, pad);
            pin->side = 0;
            pin->padstack = nullptr;
            // A single-pad pin holds no padstack pointer, so the padstack it came from is
            // remembered here by pin.
            m->surfacePads[pin] = s;
        }
    };
    for (const MentorAttribute& a : g->attrs) {
        if (Str_CompareNoCase(a.name.c_str(), "COMPONENT_PADSTACK_OVERRIDE") != 0)
            continue;
        char pinName[256] = "", stack[256] = "";
        // A value such as "7, ROUND60" gives pin 7 and padstack ROUND60. Both parts must be
        // present, or the override is skipped; the limit of 255 leaves room for the terminator. A
        // space before the comma stays part of the pin name, which is compared exactly.
        if (std::sscanf(a.value.c_str(), "%255[^,], %255s", pinName, stack) != 2)
            continue;
        for (Pin* p = Part_Pins(part)->first; p; p = p->next)
            if (std::strcmp(p->name, pinName) == 0)
                assign(p, stack);
    }
    for (const MentorAttribute& a : g->attrs) {
        if (Str_CompareNoCase(a.name.c_str(), "COMPONENT_DEFAULT_PADSTACK") != 0)
            continue;
        // A pin counts as unassigned if its kind is 0, if it is a padstack pin without a padstack,
        // or if it is a single pad without an aperture. Pins set by an override are therefore left
        // alone.
        for (Pin* p = Part_Pins(part)->first; p; p = p->next)
            if (p->kind == 0 || (p->kind == kPinPadstack && !p->padstack) || (p->kind == kPinSinglePad && p->aperture < 0))
                assign(p, a.value.c_str());
    }
}

void buildComponents(MentorImport* m)
{
    for (auto& gp : m->geometries[static_cast<size_t>(kMsCreateComponent - kMsCreateBoard)]) {
        if (m->error)
            break;
        MentorGeometry* g = gp.get();
        const CadxGeomEntry* e = Cadx_GeomMapFind(g->name.c_str(), &m->geomMap);
        PartDef* part = e ? e->part : nullptr;
        if (!part)
            continue;
        // The expansion takes m->geometry as the owner of the instance list and puts it on its
        // stack, so an instance of this component inside itself is recognised.
        m->geometry = g;
        SList* items = Node_NewList();
        SList* nodes = Node_NewList();
        // Copies are expanded and moved into the part; the geometry's own lists stay whole, as
        // another geometry may place it as an instance.
        Item_CopyList(m->w, g->items, items);
        copyNodes(m, g->nodes, nodes);
        Mentor_InstantiateList(m, g->instances, items, nodes);
        m->geometry = g;
        // Mapping follows the expansion so that the instances' objects are included, and comes
        // before the splice so that graphics already in the part are not mapped again.
        Mentor_MapLayers(m, items, nodes);
        Node_MoveList(nodes, Part_Nodes(part), nullptr);
        Node_FreeListHeader(nodes);
        Item_SpliceListUndo(m->w, items, Part_Graphic(part));
        Node_FreeListHeader(items);
        // The reference and device name texts are already in the part and not in the lists mapped
        // above, so they are mapped separately.
        mapItems(m, Part_RefdesItems(part));
        mapItems(m, Part_DevnameItems(part));
        pinPadstacks(m, g, part);
    }
    m->geometry = nullptr;
}

} // namespace

// The table is indexed by code - 1: code 5 gives 270 mirrored and code 6 gives 90 unmirrored. Both
// outputs are always written, and a code outside the table gives 0 and no mirror.
void Mentor_OrientationCode(int code, double* angle, int* mirror)
{
    // Codes 9, 11, 13 and 15 are the diagonal turns 315 and 225.
    static constexpr struct {
        double angle;
        int mirror;
    } kCodes[] = {{0, 0},   {0, 1},   {180, 0}, {180, 1}, {270, 1}, {90, 0},  {270, 0}, {90, 1},
                  {315, 0}, {45, 1},  {225, 1}, {135, 0}, {315, 1}, {45, 0},  {225, 0}, {135, 1}};
    if (code >= 1 && code <= 16) {
        *angle = kCodes[code - 1].angle;
        *mirror = kCodes[code - 1].mirror;
    } else {
        *angle = 0;
        *mirror = 0;
    }
}

// Searches the kinds in order, boards first, and matches case exactly; the first geometry of that
// name wins. The import keeps ownership of the result.
MentorGeometry* Mentor_FindGeometry(MentorImport* m, const std::string& name)
{
    for (auto& kind : m->geometries)
        for (auto& g : kind)
            if (g->name == name)
                return g.get();
    return nullptr;
}

// Pins are searched before vias, so a name used by both counts as a pin. isPin may be null, and it
// is left unwritten when the name is not found.
bool Mentor_IsPinOrVia(MentorImport* m, const char* name, bool* isPin)
{
    for (int kind : {kMsCreatePin, kMsCreateVia})
        for (auto& g : m->geometries[static_cast<size_t>(kind - kMsCreateBoard)])
            if (g->name == name) {
                if (isPin)
                    *isPin = kind == kMsCreatePin;
                return true;
            }
    return false;
}

void Mentor_MapLayers(MentorImport* m, SList* items, SList* nodes)
{
    if (nodes)
        mapNodes(m, nodes);
    if (items)
        mapItems(m, items);
}

namespace {

// The instances of a list expanded into the lists; the objects placed, nested ones included (each
// is placed again, moved and turned, at every level above it).
int64_t expandInstances(MentorImport* m, const std::vector<MentorInstance>& list, SList* items, SList* nodes)
{
    // On entry m->geometry is the geometry that owns this list. It stays on the expanding stack
    // while its instances are placed, and both are restored on the way out, also after an error.
    MentorGeometry* previous = m->geometry;
    int64_t placed = 0;
    if (previous)
        m->expanding.push_back(previous);
    for (const MentorInstance& in : list) {
        if (m->error)
            break;
        // An instance that names an unknown geometry is passed over without a message.
        MentorGeometry* g = Mentor_FindGeometry(m, in.geometry);
        if (!g)
            continue;
        if (std::find(m->expanding.begin(), m->expanding.end(), g) != m->expanding.end()) {
            // An instance of a geometry inside its own expansion would expand without end.
            Msg_ReportMessage(kSevError, kMentorModule, 73, in.geometry.c_str());
            continue;
        }
        if (m->depth >= kMaxDepth) {
            Msg_ReportMessage(kSevError, kMentorModule, 72, in.geometry.c_str(), kMaxDepth);
            continue;
        }
        // A few geometries each placing the next several times multiply: past the limit the
        // import stops rather than grow for hours.
        if (m->expandedObjects > m->expansionLimit) {
            char text[kMsgBufferSize];
            const std::string& outermost = m->expanding.empty() ? in.geometry : m->expanding.front()->name;
            Str_FormatChecked(text, sizeof text, Msg_GetText(kMentorModule, 75), outermost.c_str(),
                              static_cast<int>(m->expansionLimit));
            Mentor_FormatError(m, nullptr, text);
            // The flag makes the calling levels stop at their next instance too, and the later
            // passes over the design do nothing.
            m->error = true;
            break;
        }
        m->geometry = g;
        // Each instance is built in lists of its own, so its transform cannot touch its siblings
        // or the parent's objects already collected.
        SList* subItems = Node_NewList();
        SList* subNodes = Node_NewList();
        // Counting starts at 1 for the instance itself, so geometries without objects still use up
        // the limit when they multiply.
        int64_t own = 1;
        for (Item* it = Item_First(g->items); it; it = it->next, ++own)
            Item_CopyOffset(m->w, it, subItems, nullptr, 0, 0, 0);
        copyNodes(m, g->nodes, subNodes);
        for (const NetNode* n = firstNode(g->nodes); n; n = n->next)
            ++own;
        m->expandedObjects += own;
        ++m->depth;
        const int64_t nested = expandInstances(m, g->instances, subItems, subNodes);
        --m->depth;
        // Nested objects are counted again because this level transforms them again. If A has two
        // objects and places B with three, B adds 4 and A adds 3 and then B's 4 once more, 11 in
        // all, while the call returns 7.
        m->expandedObjects += nested;
        placed += own + nested;
        // Comes after the nested expansion, so that the inner objects, already placed within g,
        // follow g's own scale, turn and move.
        transformInstance(m, in, subItems, subNodes);
        Item_SpliceListUndo(m->w, subItems, items);
        Node_MoveList(subNodes, nodes, nullptr);
        Node_FreeListHeader(subItems);
        Node_FreeListHeader(subNodes);
        m->geometry = previous;
    }
    if (previous)
        m->expanding.pop_back();
    m->geometry = previous;
    return placed;
}

} // namespace

// Callers set m->geometry to the owner of the list first; the objects are added to whatever the
// two lists already hold.
void Mentor_InstantiateList(MentorImport* m, const std::vector<MentorInstance>& list, SList* items, SList* nodes)
{
    expandInstances(m, list, items, nodes);
}

void Mentor_BuildObjects(MentorImport* m)
{
    Meter_Close();
    Meter_ShowNotice(m->w, "%s", Msg_GetText(kMentorModule, 84));
    // For an artwork with several power layers, those other than its first are hidden. This has to
    // come before the building below, where spanPads and familyLayers pass hidden layers by.
    for (const MentorArtwork& a : m->artworks)
        for (size_t i = 1; i < a.power.size(); ++i)
            if (a.power[i] != a.power.front())
                Layer_SetState(a.power[i], 2);
    // Padstacks come before components because the pins find them by name.
    buildPadstacks(m, kMsCreateVia, false);
    buildPadstacks(m, kMsCreatePin, true);
    buildComponents(m);
    Meter_HideNotice(m->w);
}

void Mentor_BuildBoard(MentorImport* m)
{
    // Index 0 holds the board geometries, as the kinds are counted from kMsCreateBoard. Only the
    // first board becomes the design.
    auto& boards = m->geometries[0];
    if (m->error || boards.empty())
        return;
    Workspace* w = m->w;
    MentorGeometry* g = boards.front().get();
    m->geometry = g;
    m->boardName = g->name + ".pcb";
    // Unlike a component, the board is expanded into its own lists, which are then handed over to
    // the design. If the expansion stops at the limit, what was placed so far still goes in.
    Mentor_InstantiateList(m, g->instances, g->items, g->nodes);
    m->geometry = g;
    Mentor_MapLayers(m, g->items, g->nodes);
    Item_SpliceListWithRefs(w, g->items, Dsn_Items(w));
    // Nodes without a reference get one on their layer before they join the design's list.
    for (NetNode* n = firstNode(g->nodes); n; n = n->next)
        if (!n->nodeRef)
            n->nodeRef = Node_RefAdd(w, n, n->layer);
    Node_MoveList(g->nodes, Node_DesignList(w), nullptr);
    m->geometry = nullptr;
}

namespace {

// Adjusts one text's geometry for the import; other item kinds are left alone. compRotation is the
// turn of the component that holds the text, or 0 for a text of the design itself.
void fixText(MentorImport* m, Item* it, double compRotation)
{
    if ((it->kind & kItemKindMask) != kItemText || !it->text.style)
        return;
    TextStyle style = *it->text.style;
    style.prev = style.next = nullptr;
    int32_t sx = it->text.sx, sy = it->text.sy, ex = it->text.ex, ey = it->text.ey;
    bool changed = false;
    if (ex == -1 && ey == -1) {
        double sum = std::fmod(style.rotation + compRotation, 360.0);
        if (sum < 0)
            sum += 360;
        // A text that would appear at 180 or 270 is turned by half a circle so that it does not
        // read upside down. With a style rotation of 90 in a component at 90 the sum is 180; the
        // style becomes 270, and the sum is then 0.
        if (std::fabs(sum - 180) < 0.000001 || std::fabs(sum - 270) < 0.000001) {
            style.rotation -= 180;
            if (style.rotation < 0)
                style.rotation += 360;
        }
        // The end point takes the place of the start, which replaces the -1, -1 mark.
        ex = sx;
        ey = sy;
        changed = true;
    }
    const MentorFontLoad* load = nullptr;
    for (const MentorFontLoad& f : m->fonts)
        if (f.font == style.font)
            load = &f;
    if (!(style.justification & 0x08) && !(style.justification & 0x20) && load && load->font) {
        // The glyph takes metrics[1] out of metrics[1] + metrics[2] of the height. For height 100
        // and metrics 80 and 20 it is 80, so the shift d is 10. The product is formed in 64 bits
        // because it can exceed 32, and a cell of 0 or less gives no shift.
        const int32_t cell = load->font->metrics[1] + load->font->metrics[2];
        const int32_t glyph = cell > 0 ? static_cast<int32_t>(static_cast<int64_t>(style.height) *
                                                              load->font->metrics[1] / cell)
                                       : style.height;
        const int32_t d = (style.height - glyph) / 2;
        // The shift runs across the text's direction, using the rotation after any half turn
        // above. Angles other than the four quarter turns are not shifted.
        const int quarter = static_cast<int>(std::lround(style.rotation));
        if (quarter == 0)
            sy -= d;
        else if (quarter == 90)
            sx += d;
        else if (quarter == 180)
            sy += d;
        else if (quarter == 270)
            sx -= d;
        ex = sx;
        ey = sy;
        changed = true;
    }
    if (changed)
        Item_TextSetGeometry(m->w, it, sx, sy, ex, ey, &style);
}

} // namespace

void Mentor_FixTexts(MentorImport* m)
{
    if (m->error)
        return;
    for (Item* it = Item_First(Dsn_Items(m->w)); it; it = it->next)
        fixText(m, it, 0);
    // Component texts are fixed with the component's rotation added, as their own rotation does
    // not include it.
    for (PlacedComp* c = Comp_DesignList(m->w)->head; c; c = c->next)
        for (SList* list : {c->items, c->refdesTexts, c->devnameTexts})
            for (Item* it = Item_First(list); it; it = it->next)
                fixText(m, it, c->rotation);
}

// Turns a working padstack into one of the design's: an equal one is reused, otherwise a free slot
// is filled with a copy. The fallback is returned when no slot is free, and work itself is not
// changed.
Padstack* Mentor_StorePadstack(MentorImport* m, const Padstack* work, Padstack* fallback)
{
    Padstack* result = Pstk_FindEqual(Pstk_Table(m->w), work);
    if (result)
        return result;
    result = Pstk_FindFreeSlot(Pstk_Table(m->w));
    if (!result)
        return fallback;
    // The index identifies the slot in the table, so it is kept over the copy, which would bring
    // in that of the working padstack.
    const int32_t index = result->index;
    Pstk_Copy(result, work);
    result->index = index;
    Pstk_AutoName(m->w, result);
    Pstk_SetUsed(result, 1);
    return result;
}

void Mentor_AddDrillHit(MentorImport* m, Padstack* p, int32_t x, int32_t y)
{
    // A null padstack or one without a drill size makes no hit, so callers need not test for
    // either.
    const int32_t size = p ? Cadx_PadstackDrillSize(m->w, p) : 0;
    if (size <= 0)
        return;
    Layer* layer = nullptr;
    int32_t type = kNcUnplatedDrill;
    if (Pstk_IsPlated(p)) {
        type = kNcPlatedDrill;
        // A plated hole goes to the drill layer of the padstack's span if it has one, which keeps
        // blind and buried holes apart; otherwise it goes to the general plated layer.
        const LayerSet* set = p->layerSpan >= 0 ? LSet_Find(LSet_DesignList(m->w), p->layerSpan) : nullptr;
        layer = set && set->drillLayer ? set->drillLayer : m->platedLayer;
    } else {
        layer = m->unplatedLayer;
    }
    NcToolTable* table = NcTool_GetOrAddTableByName(m->w, NcTool_GetTableList(m->w), "Mentor_Drills");
    // Tools are found by size, so holes of one size share one tool number.
    NcTool* tool = table ? NcTool_GetOrAddToolBySize(table, size, kNcTypeDrill) : nullptr;
    if (layer && tool)
        Mentor_AddHit(m, layer, type, tool->number, x, y);
}

void Mentor_CreateDrillData(MentorImport* m)
{
    if (m->error)
        return;
    Workspace* w = m->w;
    long total = 0;
    for (PlacedComp* c = Comp_DesignList(w)->head; c; c = c->next)
        total += c->pins ? c->pins->count : 0;
    // The meter counts pins alone, as vias do not advance it; the extra 1 keeps the total above
    // zero for a design without pins.
    Mentor_MeterBegin(m, Msg_GetText(kMentorModule, 85), total + 1);
    long step = 0;
    for (PlacedComp* c = Comp_DesignList(w)->head; c; c = c->next) {
        for (Pin* p = c->pins ? c->pins->first : nullptr; p; p = p->next) {
            // The step is counted before the kind test so that the count matches the total. If the
            // meter asks to stop, the hits added so far remain and the vias are not reached.
            if (!Mentor_MeterStep(m, ++step, nullptr)) {
                Mentor_MeterEnd(m);
                return;
            }
            // Single-pad pins have no padstack to take a hole from.
            if (p->kind != kPinPadstack)
                continue;
            GeomPoint at {p->x, p->y};
            // Pin positions are relative to the component, so its placement is applied first. Via
            // positions below are used as they are.
            XfPoint_ComponentPointToWorld(c, &at);
            Mentor_AddDrillHit(m, p->padstack, at.x, at.y);
        }
    }
    const auto vias = [&](SList* list) {
        for (Via* v = list ? static_cast<Via*>(list->head) : nullptr; v; v = v->next) {
            GeomPoint at {};
            Padstack* p = nullptr;
            Net* net = nullptr;
            Pstk_GetVia(v, &at, &p, &net);
            Mentor_AddDrillHit(m, p, at.x, at.y);
        }
    };
    // Vias are kept in two places, with their nets and in the design's own list, so both are
    // walked.
    for (Net* n = Net_DesignList(w) ? Net_DesignList(w)->head : nullptr; n; n = n->next)
        vias(Net_GetVias(n));
    vias(Via_DesignList(w));
    Mentor_MeterEnd(m);
}
