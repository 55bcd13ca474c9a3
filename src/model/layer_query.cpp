// Layer lookups, the layer-span rule, shown layers, pairs, NC layers and usage.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/app_workspace.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/layer_use.h"
#include "model/model_services.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/via.h"

namespace {

// Answers questions about layer lists by walking them from the head, decides which layers a span
// covers, and finds out whether the design still refers to a layer. Usage is computed in two ways:
// Layer_IsUnused tests one layer and stops at the first reference, while Layer_FindUses goes over
// the design once and marks the layers met, for Layer_UseIsUnused to read later. The touch helpers
// serve the first and the mark helpers the second. Both must give the same answer, so a new kind
// of object that holds a layer has to be added to both.
bool copperType(int32_t type) { return type == 0 || type == 1 || type == 2 || type == 3 || type == 14; }

bool nodeListTouches(const SList* nodes, const Layer* layer) { return Node_FirstOnLayer(nodes, layer) != nullptr; }

// The items, and the voids, fill lines and fill flashes of polygons: these may lie on another
// layer than their polygon and hold that layer by pointer as well.
bool itemListTouches(const SList* items, const Layer* layer)
{
    if (Item_FindOnLayer(items, layer))
        return true;
    // The items' own layers and spans are settled above, so only polygon contents are left. The
    // recursion also covers polygons found among the fills and voids.
    for (const Item* item = Item_First(items); item; item = item->next)
        if ((Item_GetKind(item) & kItemKindMask) == kItemPolygon &&
            (nodeListTouches(item->poly.nodes, layer) || itemListTouches(item->poly.fills, layer) ||
             itemListTouches(item->poly.voids, layer)))
            return true;
    return false;
}

// Whether a pin's pad of any component lies on the layer.
bool pinsTouch(Workspace* w, const PlacedComp* c, const Layer* layer)
{
    const PinList* pins = Comp_GetPins(c);
    // Aperture 0 is a pad like the others; only a negative answer means none on this layer.
    for (const Pin* p = pins ? pins->first : nullptr; p; p = p->next)
        if (Pin_PadApertureOnLayerMapped(w, c, p, const_cast<Layer*>(layer)) >= 0)
            return true;
    return false;
}

bool viasTouch(const SList* vias, const Layer* layer)
{
    for (const Via* v = Via_First(vias); v; v = v->next)
        if (Pstk_PadAperture(v->padstack, layer) >= 0)
            return true;
    return false;
}

// The objects of the design that the pad and object walkers visit, searched directly: design and
// net items, free and net nodes, component items, nodes and pads, and vias with a pad on the
// layer.
bool designTouches(Workspace* w, const Layer* layer)
{
    DesignData* d = Dsn_Of(w);
    if (!d)
        return false;
    if (itemListTouches(d->items, layer) || nodeListTouches(d->freeNodes, layer) || viasTouch(d->freeVias, layer))
        return true;
    for (const Net* n = d->nets.head; n; n = n->next)
        if (itemListTouches(n->objects, layer) || nodeListTouches(n->nodes, layer) || viasTouch(n->vias, layer))
            return true;
    for (const PlacedComp* c = d->comps.head; c; c = c->next) {
        if (itemListTouches(Comp_GetItems(c), layer) || nodeListTouches(Comp_GetNodes(c), layer) ||
            pinsTouch(w, c, layer))
            return true;
        // The component's own reference and device name texts, which the design file saves.
        if ((c->refdesTexts && itemListTouches(c->refdesTexts, layer)) ||
            (c->devnameTexts && itemListTouches(c->devnameTexts, layer)))
            return true;
    }
    return false;
}

// Looks at the part being edited and then at the definitions of library list 0. Layer_FindUses
// visits the same parts through markPart, and the two have to stay in step.
bool partsUse(const DesignData* d, const Layer* layer)
{
    if (Part_UsesLayer(d->editPart, layer))
        return true;
    for (const PartDef* p = d->partLibs[0] ? d->partLibs[0]->first : nullptr; p; p = p->next)
        if (Part_UsesLayer(p, layer))
            return true;
    return false;
}

// The walk of Layer_FindUses: the list's layers by address and their marks, and for the pins of
// mirrored components the layers by the layer each pairs with (Layer_GetPairedLayer), made at the
// first such component.
struct UseWalk {
    Workspace* w;
    // The layers here are sorted by address for the search in mark, and used runs parallel to
    // them.
    LayerUse* use;
    const LayerList* list; // walked in its order for the spans, single pads and pairs
    std::vector<std::pair<const Layer*, const Layer*>> byPair; // (paired layer, layer), by the first
    bool pairsMade = false;
    // The layers a single pad reaches depend only on mirroring and side, so one pad of each
    // combination is enough for the whole design.
    bool singlesMarked[2][2] = {}; // [mirrored][side]: a single pad of that side was met
};

// The binary search needs the layers sorted by address, which Layer_FindUses sees to before the
// walk. A null layer, or one that is not in the list, is passed over without a mark.
void mark(UseWalk& u, const Layer* layer)
{
    const std::vector<const Layer*>& layers = u.use->layers;
    const auto at = std::lower_bound(layers.begin(), layers.end(), layer);
    if (layer && at != layers.end() && *at == layer)
        u.use->used[static_cast<size_t>(at - layers.begin())] = 1;
}

// Every layer of the list the span includes, as Item_LiesOnLayer and Node_LiesOnLayer ask it.
void markSpan(UseWalk& u, int32_t mode, const Layer* own, int32_t type)
{
    for (const Layer* l = u.list->head; l; l = l->next)
        if (Layer_SpanIncludes(mode, own, type, l))
            mark(u, l);
}

void markNodes(UseWalk& u, const SList* nodes)
{
    // Span kind 0 covers the own layer alone, as the default case of Layer_SpanIncludes does, so
    // marking it directly gives the same result without a walk over the list.
    for (const NetNode* n = Node_First(nodes); n; n = Node_Next(n))
        if (n->spanKind == 0)
            mark(u, n->layer);
        else
            markSpan(u, n->spanKind, n->layer, n->spanType);
}

// As itemListTouches: the items, and the nodes, fill lines and voids of polygons.
void markItems(UseWalk& u, const SList* items)
{
    // There is no early exit as in itemListTouches: one item may settle one layer, but the others
    // still need the rest of the list.
    for (const Item* item = Item_First(items); item; item = item->next) {
        if (item->spanMode == 0)
            mark(u, item->layer);
        else
            markSpan(u, item->spanMode, item->layer, item->spanType);
        if ((Item_GetKind(item) & kItemKindMask) == kItemPolygon) {
            markNodes(u, item->poly.nodes);
            markItems(u, item->poly.fills);
            markItems(u, item->poly.voids);
        }
    }
}

// Calls `fn` with each layer on which Pstk_PadAperture answers a pad (>= 0). The first entry of a
// layer with a pad (not -1) decides, so an entry below -1 ahead of a pad hides it: then each
// entry is asked as Pstk_PadAperture asks it.
template <typename Fn>
void forPadLayers(const Padstack* p, Fn fn)
{
    // With the entries (A, -2) and (A, 5), the first decides and A has no pad although 5 is valid;
    // with (A, -1) and (A, 5), A has one. The flag keeps the costly question per entry for
    // padstacks with a value below -1.
    bool odd = false;
    for (const PadstackPad* pad = p ? p->firstPad : nullptr; pad && !odd; pad = pad->next)
        odd = pad->aperture < -1;
    for (const PadstackPad* pad = p ? p->firstPad : nullptr; pad; pad = pad->next)
        if (pad->aperture >= 0 && (!odd || Pstk_PadAperture(p, pad->layer) >= 0))
            fn(pad->layer);
}

void markVias(UseWalk& u, const SList* vias)
{
    for (const Via* v = Via_First(vias); v; v = v->next)
        forPadLayers(v->padstack, [&](const Layer* l) { mark(u, l); });
}

// Layer_GetPairedLayer for every layer of the list: the first layer of the current list that
// pairs with it, else its own pair.
void makePairs(UseWalk& u)
{
    // Set before the work, so a list without pairs is not gone through again for each mirrored
    // component.
    u.pairsMade = true;
    std::vector<std::pair<const Layer*, const Layer*>> pairing; // (layer paired with, by)
    const LayerList* current = Layer_CurrentList(u.w);
    for (const Layer* l = current ? current->head : nullptr; l; l = l->next)
        if (l->paired && l->paired != l)
            pairing.emplace_back(l->paired, l);
    // The stable sort keeps list order among layers that pair with the same one. The search below
    // then lands on the first of them, the one Layer_GetPairedLayer would return; a plain sort
    // could pick another.
    std::stable_sort(pairing.begin(), pairing.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const Layer* l = u.list->head; l; l = l->next) {
        const auto at = std::lower_bound(pairing.begin(), pairing.end(), l,
                                         [](const auto& e, const Layer* key) { return e.first < key; });
        const Layer* paired = at != pairing.end() && at->first == l ? at->second : l->paired;
        if (paired)
            u.byPair.emplace_back(paired, l);
    }
    // Sorted by the paired layer, so that markPairedWith can find its entries by binary search.
    std::sort(u.byPair.begin(), u.byPair.end());
}

// The layers whose pair is `paired`: where a mirrored component's pad on `paired` lies.
void markPairedWith(UseWalk& u, const Layer* paired)
{
    // The null second member sorts ahead of the layers, so the search starts at the first entry
    // for this pair. Several layers may share it, and each of them is marked.
    auto at = std::lower_bound(u.byPair.begin(), u.byPair.end(), std::pair<const Layer*, const Layer*> {paired, nullptr});
    for (; at != u.byPair.end() && at->first == paired; ++at)
        mark(u, at->second);
}

// As pinsTouch through Pin_PadApertureOnLayerMapped: a mirrored component's pad on layer X lies
// on each layer whose pair is X; a single pad on every layer of its side's type.
void markPins(UseWalk& u, const PlacedComp* c)
{
    const bool mirrored = Comp_GetMirror(c) != 0;
    // Has to come before the pins, since both the single pad branch and the padstack branch read
    // byPair for a mirrored component.
    if (mirrored && !u.pairsMade)
        makePairs(u);
    const PinList* pins = Comp_GetPins(c);
    for (const Pin* p = pins ? pins->first : nullptr; p; p = p->next) {
        if (p->kind == kPinSinglePad) {
            const int side = p->side == 0 ? 0 : 1;
            // The aperture is tested before the flag is set; otherwise a pin without a pad would
            // keep a later one with a pad from being marked.
            if (p->aperture < 0 || u.singlesMarked[mirrored][side])
                continue;
            u.singlesMarked[mirrored][side] = true;
            const int32_t type = side == 0 ? kLayerTypeTop : kLayerTypeBottom;
            if (!mirrored) {
                for (const Layer* l = u.list->head; l; l = l->next)
                    if (l->type == type)
                        mark(u, l);
            } else {
                // The type is tested on the paired layer but the mark goes to the layer itself. A
                // side 0 pad looks for pairs of type 0, so a type 3 layer paired with a type 0
                // layer is marked; a type 0 layer paired with itself is marked too.
                for (const auto& [paired, l] : u.byPair)
                    if (paired->type == type)
                        mark(u, l);
            }
        } else if (p->padstack) {
            forPadLayers(p->padstack, [&](const Layer* l) {
                if (mirrored)
                    markPairedWith(u, l);
                else
                    mark(u, l);
            });
        }
    }
}

// As designTouches.
void markDesign(UseWalk& u, const DesignData* d)
{
    markItems(u, d->items);
    markNodes(u, d->freeNodes);
    markVias(u, d->freeVias);
    for (const Net* n = d->nets.head; n; n = n->next) {
        markItems(u, n->objects);
        markNodes(u, n->nodes);
        markVias(u, n->vias);
    }
    for (const PlacedComp* c = d->comps.head; c; c = c->next) {
        markItems(u, Comp_GetItems(c));
        markNodes(u, Comp_GetNodes(c));
        markPins(u, c);
        if (c->refdesTexts)
            markItems(u, c->refdesTexts);
        if (c->devnameTexts)
            markItems(u, c->devnameTexts);
    }
}

// As Part_UsesLayer.
void markPart(UseWalk& u, const PartDef* part)
{
    // There may be no part in the editor, so a null part is accepted.
    if (!part)
        return;
    markItems(u, part->graphics);
    markItems(u, part->refdesTexts);
    markItems(u, part->devnameTexts);
    for (const PartNcEntry* e = part->ncFirst; e; e = e->next)
        mark(u, e->layer);
    markNodes(u, part->pads);
}

} // namespace

Layer* Layer_FindByName(const LayerList* list, const char* name)
{
    // The comparison is exact, case included, and the first match in list order wins; a null name
    // finds nothing.
    for (Layer* layer = list && name ? list->head : nullptr; layer; layer = layer->next)
        if (std::strcmp(layer->name, name) == 0)
            return layer;
    return nullptr;
}

Layer* Layer_FindByType(const LayerList* list, int32_t type)
{
    // The list is in ascending number order, so this is the layer of that type with the lowest
    // number.
    for (Layer* layer = list ? list->head : nullptr; layer; layer = layer->next)
        if (layer->type == type)
            return layer;
    return nullptr;
}

Layer* Layer_FindOfType(const LayerList* list, int32_t type) { return Layer_FindByType(list, type); }
Layer* Layer_FindType0(const LayerList* list) { return Layer_FindByType(list, 0); }
Layer* Layer_FindType3(const LayerList* list) { return Layer_FindByType(list, 3); }
Layer* Layer_FindType6(const LayerList* list) { return Layer_FindByType(list, 6); }

Layer* Layer_FindOrAddType13(Workspace* w, LayerList* list)
{
    if (Layer* found = Layer_FindByType(list, 13))
        return found;
    Layer* layer = list ? Model_Services().findOrAddLayerOfType(w, list, 2, nullptr) : nullptr;
    // Only the type is changed; the layer keeps the number, name and ordinal it came with.
    if (layer)
        layer->type = 13;
    return layer;
}

// Start with the cursor at -1 and call until null. With layers 0, 1 and 3, where 0 and 3 have the
// type, the cursor goes 0, 3 and then back to -1, so one more call would start over. With a null
// cursor the answer is always the first layer of the type.
Layer* Layer_NextOfType(const LayerList* list, int32_t type, int32_t* cursor)
{
    Layer* layer = nullptr;
    if (list && cursor && *cursor >= 0) {
        // The cursor holds a number, not a pointer. If that number is no longer found, the walk
        // ends instead of starting again, so do not delete or renumber the current layer between
        // calls.
        Layer* at = Layer_Find(list, *cursor);
        layer = at ? at->next : nullptr;
    } else if (list) {
        layer = list->head;
    }
    for (; layer; layer = layer->next) {
        if (layer->type == type) {
            if (cursor)
                *cursor = layer->number;
            return layer;
        }
    }
    if (cursor)
        *cursor = -1;
    return nullptr;
}

Layer* Layer_NextOfTypeAfter(const Layer* layer, int32_t type)
{
    for (Layer* l = layer ? layer->next : nullptr; l; l = l->next)
        if (l->type == type)
            return l;
    return nullptr;
}

Layer* Layer_FindTyped(const LayerList* list, int32_t type, int32_t ordinal)
{
    if (type < 0 || type >= kLayerTypeCount || ordinal < 0)
        return nullptr;
    for (Layer* layer = list ? list->head : nullptr; layer; layer = layer->next)
        if (layer->type == type && layer->ordinal == ordinal)
            return layer;
    return nullptr;
}

int32_t Layer_MaxOrdinal(const LayerList* list, int32_t type)
{
    // With no layer of the type the answer is -1, so adding one gives 0, the first ordinal.
    int32_t best = -1;
    for (Layer* layer = list ? list->head : nullptr; layer; layer = layer->next)
        if (layer->type == type && layer->ordinal > best)
            best = layer->ordinal;
    return best;
}

Layer* Layer_FindByLabel(const LayerList* list, const char* label)
{
    int32_t number = -1;
    char name[kLayerNameSize];
    // The name is read but not compared; the number alone picks the layer. A label that cannot be
    // parsed leaves -1, which is no layer's number in normal use.
    Layer_ParseLabel(label, &number, name, sizeof name);
    return Layer_Find(list, number);
}

Layer* Layer_GetByIndex(const LayerList* list, int n)
{
    // A negative index has to be refused here, because the loop only counts down and would never
    // meet 0.
    if (n < 0)
        return nullptr;
    for (Layer* layer = list ? list->head : nullptr; layer; layer = layer->next, --n)
        if (n == 0)
            return layer;
    return nullptr;
}

int Layer_IndexOf(const LayerList* list, const Layer* layer)
{
    int i = 0;
    for (Layer* l = list ? list->head : nullptr; l; l = l->next, ++i)
        if (l == layer)
            return i;
    return -1;
}

int Layer_Count(const LayerList* list)
{
    int n = 0;
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        ++n;
    return n;
}

int32_t Layer_MaxNumber(const LayerList* list)
{
    // An empty list gives -1, one below the first layer number.
    int32_t best = -1;
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        if (l->number > best)
            best = l->number;
    return best;
}

int Layer_SpanIncludes(int32_t mode, const Layer* own, int32_t spanType, const Layer* layer)
{
    if (!layer)
        return 0;
    // Tested before the NC rule, so an object lying on an NC layer still belongs to it. Other NC
    // layers are outside every span, even in mode 1.
    if (layer == own)
        return 1;
    if (layer->type == kLayerTypeNc)
        return 0;
    // Mode 1 takes all layers, 2 the types 0 to 3 and 14, 3 those of the span type, and 4 those of
    // the span type with the own layer's ordinal. In mode 4 with span type 0 and an own layer of
    // ordinal 2, only type 0 layers of ordinal 2 are added. Without an own layer mode 4 includes
    // nothing. Mode 0 leaves the own layer alone.
    switch (mode) {
    case 1:
        return 1;
    case 2:
        return copperType(layer->type) ? 1 : 0;
    case 3:
        return layer->type == spanType ? 1 : 0;
    case 4:
        return layer->type == spanType && own && layer->ordinal == own->ordinal ? 1 : 0;
    default:
        return 0;
    }
}

// The given layer is itself a candidate, which is why Layer_NextInSpan passes its follower;
// passing the same layer again would find it for ever. A null span finds nothing.
Layer* Layer_FindInSpanFrom(Layer* layer, const LayerSpan* span)
{
    for (; layer && span; layer = layer->next)
        if (Layer_SpanIncludes(span->mode, span->layer, span->type, layer))
            return layer;
    return nullptr;
}

Layer* Layer_FirstInSpan(const LayerList* list, const LayerSpan* span)
{
    return Layer_FindInSpanFrom(list ? list->head : nullptr, span);
}

Layer* Layer_NextInSpan(const Layer* layer, const LayerSpan* span)
{
    return Layer_FindInSpanFrom(layer ? layer->next : nullptr, span);
}

Layer* Layer_NextShown(const Layer* layer)
{
    for (Layer* l = layer ? layer->next : nullptr; l; l = l->next)
        if (l->state == kLayerShown)
            return l;
    return nullptr;
}

Layer* Layer_FirstShown(const Workspace* w)
{
    LayerList* list = Layer_CurrentList(w);
    Layer* head = list ? list->head : nullptr;
    // Layer_NextShown starts behind its argument, so the head needs a test of its own. An empty
    // list passes null on and gets null back.
    return head && head->state == kLayerShown ? head : Layer_NextShown(head);
}

int Layer_IsShownOrDim(const Layer* layer) { return layer && (layer->state == kLayerShown || layer->state == kLayerDim); }

Layer* Layer_NextShownOrDim(const Layer* layer)
{
    for (Layer* l = layer ? layer->next : nullptr; l; l = l->next)
        if (Layer_IsShownOrDim(l))
            return l;
    return nullptr;
}

Layer* Layer_FirstShownOrDim(const Workspace* w)
{
    LayerList* list = Layer_CurrentList(w);
    Layer* head = list ? list->head : nullptr;
    return Layer_IsShownOrDim(head) ? head : Layer_NextShownOrDim(head);
}

// A link may be stored on one side only. If B names A while A is paired with itself, asking for A
// gives B, as the search for another layer comes before A's own field. The search runs over the
// workspace's current list, whichever list the layer is in. makePairs follows the same rule and
// must change with it.
Layer* Layer_GetPairedLayer(const Workspace* w, Layer* layer)
{
    if (!layer)
        return nullptr;
    LayerList* list = Layer_CurrentList(w);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        if (l != layer && l->paired == layer)
            return l;
    return layer->paired;
}

int Layer_AnyPaired(const LayerList* list)
{
    // A layer paired with itself is the state of a new layer and does not count.
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        if (l->paired && l->paired != l)
            return 1;
    return 0;
}

// Null means either no NC layer or more than one; the caller cannot tell which from the result.
Layer* Layer_SingleNcLayer(const Workspace* w)
{
    Layer* found = nullptr;
    LayerList* list = Layer_CurrentList(w);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next) {
        if (l->type != kLayerTypeNc)
            continue;
        if (found)
            return nullptr;
        found = l;
    }
    return found;
}

Layer* Layer_SingleDrillLayer(const Workspace* w)
{
    auto& hasDrill = Model_Services().ncLayerHasDrillData;
    Layer* found = nullptr;
    LayerList* list = Layer_CurrentList(w);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next) {
        // The type is tested first, so the drill service is asked about NC layers only. Layers
        // without drill data do not spoil a single match.
        if (l->type != kLayerTypeNc || !hasDrill(l))
            continue;
        if (found)
            return nullptr;
        found = l;
    }
    return found;
}

int Layer_AnyNcLayerShown(const Workspace* w)
{
    LayerList* list = Layer_CurrentList(w);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        if (l->state == kLayerShown && l->type == kLayerTypeNc)
            return 1;
    return 0;
}

// Stops at the first reference, so an unused layer costs the full search. To test many layers,
// Layer_FindUses with Layer_UseIsUnused saves repeating it. A null layer counts as unused.
int Layer_IsUnused(Workspace* w, const Layer* layer)
{
    if (!layer)
        return 1;
    if (designTouches(w, layer))
        return 0;
    ModelServices& s = Model_Services();
    // The panel is asked for even when the workspace has no design data, since designTouches
    // answers no in that case and does not end the test.
    if (nodeListTouches(s.panelNodes(w), layer))
        return 0;
    if (itemListTouches(s.panelItems(w), layer))
        return 0;
    DesignData* d = Dsn_Of(w);
    if (d && partsUse(d, layer))
        return 0;
    if (s.ncListHasData(layer->ncElements))
        return 0;
    return 1;
}

// The result is a snapshot: it holds layer addresses and marks that are right only until objects,
// layers or pairs change, so it has to be made again after an edit. For an empty list it stays
// empty, and Layer_UseIsUnused then asks directly.
void Layer_FindUses(Workspace* w, const LayerList* list, LayerUse* out)
{
    out->layers.clear();
    out->used.clear();
    if (!list || !list->head)
        return;
    out->layers.reserve(static_cast<size_t>(Layer_Count(list)));
    for (const Layer* l = list->head; l; l = l->next)
        out->layers.push_back(l);
    // Sorting comes before the marks are laid out, because each mark belongs to the layer at the
    // same index; sorting later would give the marks to other layers.
    std::sort(out->layers.begin(), out->layers.end());
    out->used.assign(out->layers.size(), 0);
    UseWalk u {w, out, list, {}};
    DesignData* d = Dsn_Of(w);
    if (d)
        markDesign(u, d);
    ModelServices& s = Model_Services();
    markNodes(u, s.panelNodes(w));
    markItems(u, s.panelItems(w));
    if (d) {
        markPart(u, d->editPart);
        for (const PartDef* p = d->partLibs[0] ? d->partLibs[0]->first : nullptr; p; p = p->next)
            markPart(u, p);
    }
    // NC data belongs to the layer itself and no walk meets it, so it is asked for last and only
    // for layers still without a mark.
    for (size_t i = 0; i < out->layers.size(); ++i)
        if (!out->used[i] && s.ncListHasData(out->layers[i]->ncElements))
            out->used[i] = 1;
}

int Layer_UseIsUnused(Workspace* w, const LayerUse* use, const Layer* layer)
{
    if (!layer)
        return 1;
    const auto at = std::lower_bound(use->layers.begin(), use->layers.end(), layer);
    // A layer the snapshot does not know, such as one from another list, gets the direct test
    // instead of a wrong "unused".
    if (at == use->layers.end() || *at != layer)
        return Layer_IsUnused(w, layer);
    return use->used[static_cast<size_t>(at - use->layers.begin())] ? 0 : 1;
}

// In the symbol editor only symbols and NC data count: the edited symbol first, then library list
// 0. Design items, nets, components and the panel are not looked at, so the answer 1 there does
// not mean that the design can spare the layer.
int Layer_IsUnusedInEditor(Workspace* w, const Layer* layer)
{
    if (!w || w->editorMode != kEditorSymbol)
        return Layer_IsUnused(w, layer);
    DesignData* d = Dsn_Of(w);
    if (!layer || !d)
        return 1;
    if (Sym_UsesLayer(d->editSymbol, layer))
        return 0;
    for (const SymbolDef* s = d->symbolLibs[0] ? d->symbolLibs[0]->first : nullptr; s; s = s->next)
        if (Sym_UsesLayer(s, layer))
            return 0;
    // NC data counts here only on a layer of the NC type, whereas Layer_IsUnused counts it on a
    // layer of any type.
    return layer->type == kLayerTypeNc && Model_Services().ncListHasData(layer->ncElements) ? 0 : 1;
}

int Item_ListHasLayer(const SList* items, const Layer* layer)
{
    // Compares the stored layer alone. An item whose span covers the layer, or a polygon with a
    // void on it, is not found here; Item_ListTouchesLayer finds both.
    for (const Item* item = Item_First(items); item; item = item->next)
        if (item->layer == layer)
            return 1;
    return 0;
}

int Item_ListTouchesLayer(const SList* items, const Layer* layer) { return itemListTouches(items, layer) ? 1 : 0; }

int Node_ListTouchesLayer(const SList* nodes, const Layer* layer) { return nodeListTouches(nodes, layer) ? 1 : 0; }
