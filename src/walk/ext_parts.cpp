// Extents of definitions (symbols, parts, custom apertures) and of their pieces: markers, nodes,
// pins, padstack pads and NC paths.
#include <initializer_list>

#include "core/str_text.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "walk/ext_design.h"
#include "walk/walk_obj.h"
#include "ncdata/nc_data.h"
#include "walk/walk_services.h"

namespace {

bool hasItems(const SList* list) { return Item_First(list) != nullptr; }

// The point grown by the aperture at the index.
Box padBox(Workspace* w, int32_t x, int32_t y, int32_t aperture)
{
    // The box starts as the bare point and is then widened in place: the point (100, 50) starts as
    // {100, 50, 100, 50}.
    Box box{x, y, x, y};
    Item_AddApertureExtentsAt(w, aperture, &box);
    return box;
}

void addItemList(Workspace* w, int mode, const SList* list, Box* box)
{
    // The list is measured into a box of its own, so the union keeps what the caller has gathered
    // so far.
    Box items;
    Item_ListExtents(&items, w, mode, list);
    Geom_BoxUnion(box, &items);
}

bool textShows(Workspace* w, const SList* texts)
{
    // The first text answers for the whole list. An empty list, or a first text that is blank as
    // shown, gives false, and later texts are not looked at.
    const Item* first = Item_First(texts);
    return first && !Str_IsBlank(Item_TextGetShown(w, first));
}

// Whether a pad of a padstack counts under the layer filter; `previous` says whether the pad
// before it counted.
bool padCounts(const PadstackPad* pad, int32_t mirror, bool previous)
{
    const Layer* layer = pad->layer;
    // A mirrored pad is judged by the layer paired with its own, not by its own layer.
    if (layer && mirror != 0)
        layer = layer->paired;
    // This is reached by a pad with no layer and by a mirrored pad whose layer has no pair. Both
    // follow the pad before them, so the order of the pad list matters.
    if (!layer)
        return previous;
    return Layer_GetState(layer) == kLayerShown;
}

} // namespace

// Widens a running pair of corners and changes nothing when one of the pointers is null. The
// corners must be set beforehand: Ext_OfPart starts min at kGeomLimit and max at -kGeomLimit, so
// that the first box replaces both.
void Ext_AddToMinMax(GeomPoint* min, GeomPoint* max, const Box* box)
{
    if (!min || !max || !box)
        return;
    if (box->xmin < min->x)
        min->x = box->xmin;
    if (box->ymin < min->y)
        min->y = box->ymin;
    if (box->xmax > max->x)
        max->x = box->xmax;
    if (box->ymax > max->y)
        max->y = box->ymax;
}

Box* Ext_MarkerBox(Box* box, Workspace*, int32_t x, int32_t y) { return Geom_BoxAroundPoint(box, x, y, kExtMarkerHalf); }

Box* Ext_OfMarkerPoint(Box* box, Workspace* w, const void* record)
{
    GeomPoint p = Rec_GetXY(record);
    return Ext_MarkerBox(box, w, p.x, p.y);
}

Box* Ext_OfMarkerPair(Box* box, Workspace* w, const void* record)
{
    // This call overwrites the caller's box, so it has to come before the union with the second
    // point.
    Ext_OfMarkerPoint(box, w, record);
    GeomPoint p = Rec_GetXY2(record);
    Box second;
    Ext_MarkerBox(&second, w, p.x, p.y);
    return Geom_BoxUnion(box, &second);
}

// The untyped pointer must be the head of an NcSymbolDrill chain, since it is cast without a
// check. The box is reset first, so earlier contents are lost, and an empty chain returns 0 with
// the empty box.
int Ext_OfMarkerList(Workspace* w, const void* first, Box* box)
{
    *box = kGeomEmptyBox;
    for (auto* d = static_cast<const NcSymbolDrill*>(first); d; d = d->next) {
        Box b;
        Geom_BoxUnion(box, Ext_OfMarkerPoint(&b, w, d));
    }
    return first ? 1 : 0;
}

// Works as Ext_OfMarkerList does, but the chain must hold NcDrillSequence records, each of which
// adds the boxes of both its points.
int Ext_OfMarkerPairList(Workspace* w, const void* first, Box* box)
{
    *box = kGeomEmptyBox;
    for (auto* d = static_cast<const NcDrillSequence*>(first); d; d = d->next) {
        Box b;
        Geom_BoxUnion(box, Ext_OfMarkerPair(&b, w, d));
    }
    return first ? 1 : 0;
}

// Unlike the marker list functions, this extends the caller's box and does not reset it, so the
// box must hold a valid start value.
int Ext_OfNode(Workspace* w, const NetNode* node, Box* box)
{
    if (!node || !box)
        return 0;
    Box b = padBox(w, node->x, node->y, Node_GetAperture(w, node));
    Geom_BoxUnion(box, &b);
    return 1;
}

// A null layer passes the layer test. On 0 the box is left untouched, which lets Ext_OfPin keep
// its default square; on 1 it is replaced, not extended.
int Ext_OfPinAperture(Workspace* w, int32_t x, int32_t y, const Layer* layer, int32_t aperture, Box* box)
{
    if (aperture == -1 || (layer && Layer_GetState(layer) != kLayerShown))
        return 0;
    *box = padBox(w, x, y, aperture);
    return 1;
}

int Ext_OfPadstackPadList(Workspace* w, int32_t x, int32_t y, const PadstackPad* pads, int layerFilter, int32_t mirror,
                          Box* box)
{
    int any = 0;
    // With the filter on, a pad without a layer at the head of the list has nothing to follow and
    // does not count.
    bool previous = false;
    for (const PadstackPad* pad = pads; pad; pad = pad->next) {
        // A pad with aperture -1 never counts and also breaks the run for the pads after it. With
        // the filter on and no mirroring, take A on a shown layer, B without a layer, C with
        // aperture -1 and D without a layer: A and B count, C and D do not.
        bool counts = pad->aperture != -1 && (!layerFilter || padCounts(pad, mirror, previous));
        previous = counts;
        if (!counts)
            continue;
        Box b = padBox(w, x, y, pad->aperture);
        Geom_BoxUnion(box, &b);
        any = 1;
    }
    return any;
}

int Ext_OfPin(Workspace* w, const Pin* pin, int layerFilter, int32_t mirror, GeomPoint* min, GeomPoint* max)
{
    if (!pin)
        return 0;
    Box box;
    // The default square makes even a pin without a countable aperture take up room. Padstack pads
    // extend it, while a single aperture that counts replaces it.
    Geom_BoxAroundPoint(&box, pin->x, pin->y, kExtPinHalf);
    int counted = 0;
    if (pin->kind == kPinPadstack) {
        counted = Ext_OfPadstackPadList(w, pin->x, pin->y, pin->padstack ? pin->padstack->firstPad : nullptr,
                                        layerFilter, mirror, &box);
    } else {
        // Here a null layer has two meanings: without the filter no layer test is wanted, but with
        // it the pin has no layer for this side and its aperture is skipped.
        const Layer* layer = layerFilter ? Pin_LayerForSide(w, mirror, pin) : nullptr;
        if (!layerFilter || layer)
            counted = Ext_OfPinAperture(w, pin->x, pin->y, layer, pin->aperture, &box);
    }
    // The corners are widened even when the return value is 0.
    Ext_AddToMinMax(min, max, &box);
    return counted;
}

int Ext_OfNcEntry(Workspace* w, PartNcEntry* entry, Box* box)
{
    *box = kGeomEmptyBox;
    if (!entry)
        return 0;
    // Regeneration comes before the first element is fetched, so that the loop measures the
    // regenerated elements.
    NcEd_RegenerateAll(w, entry->layer ? entry->layer->ncTable : nullptr, entry->elements);
    int any = 0;
    for (const NcElement* e = Nc_FirstElement(entry->elements); e; e = e->next) {
        Box b;
        Nc_GetElementExtents(&b, w, entry->layer, e, 0);
        // A box without width adds nothing, yet its element still makes the result 1.
        if (b.xmin < b.xmax)
            Geom_BoxUnion(box, &b);
        any = 1;
    }
    return any;
}

int Ext_OfNcPaths(Workspace* w, PartNcEntry* entries, int layerFilter, Box* box)
{
    *box = kGeomEmptyBox;
    int any = 0;
    for (PartNcEntry* e = entries; e; e = e->next) {
        if (layerFilter && Layer_GetState(e->layer) != kLayerShown)
            continue;
        // Ext_OfNcEntry resets the box it is given, so each entry needs a separate one.
        Box b;
        if (Ext_OfNcEntry(w, e, &b)) {
            Geom_BoxUnion(box, &b);
            any = 1;
        }
    }
    return any;
}

// When the layer has no entry the box is not written, so test the result before reading it.
int Ext_OfPartNcEntry(Workspace* w, PartNcEntry* entries, const Layer* layer, Box* box)
{
    PartNcEntry* e = NcEd_FindLayerEntry(entries, layer);
    return e ? Ext_OfNcEntry(w, e, box) : 0;
}

int Ext_OfSymbol(Workspace* w, const SymbolDef* symbol, Box* box)
{
    *box = Sym_GetBox(symbol);
    if (!symbol)
        return 0;
    // The box already holds the symbol's own box, which the pieces below extend. The result tells
    // only whether a piece was found.
    int result = 0;
    if (hasItems(symbol->graphics)) {
        addItemList(w, 1, symbol->graphics, box);
        result = 1;
    }
    for (const NetNode* n = Node_First(symbol->pads); n; n = n->next)
        if (!n->deleted)
            result |= Ext_OfNode(w, n, box);
    // One box serves both marker calls because each resets it first.
    Box markers;
    if (Ext_OfMarkerList(w, symbol->drillFirst, &markers)) {
        Geom_BoxUnion(box, &markers);
        result = 1;
    }
    if (Ext_OfMarkerPairList(w, symbol->drillSeqFirst, &markers)) {
        Geom_BoxUnion(box, &markers);
        result = 1;
    }
    return result;
}

int Ext_OfPart(Workspace* w, const PartDef* part, int layerFilter, Box* box)
{
    *box = kGeomEmptyBox;
    if (!part)
        return 0;
    // The corners start inside out and become a box only if there was a pin.
    GeomPoint min{kGeomLimit, kGeomLimit};
    GeomPoint max{-kGeomLimit, -kGeomLimit};
    int result = 0;
    for (const Pin* pin = part->pins ? part->pins->first : nullptr; pin; pin = pin->next) {
        // The pin's result is ignored, because its default square reaches the corners in any case.
        Ext_OfPin(w, pin, layerFilter, 0, &min, &max);
        result = 1;
    }
    if (result)
        *box = Geom_MakeBox(min, max);
    for (const SList* list : {part->graphics, part->refdesTexts, part->devnameTexts}) {
        // Graphics count as soon as they hold an item, while a text list must also have a first
        // text that is not blank.
        bool counts = list == part->graphics ? hasItems(list) : textShows(w, list);
        if (counts) {
            addItemList(w, 1, list, box);
            result = 1;
        }
    }
    Box nc;
    if (Ext_OfNcPaths(w, part->ncFirst, layerFilter, &nc)) {
        Geom_BoxUnion(box, &nc);
        result = 1;
    }
    return result;
}

// On 0 the caller's box is left as it was; on 1 it is overwritten.
int Ext_OfCustomAperture(Workspace* w, const CapDef* definition, Box* box)
{
    const SList* items = definition ? Walk_Services().customApertureItems(definition) : nullptr;
    if (!hasItems(items))
        return 0;
    Item_ListExtents(box, w, 2, items);
    return 1;
}

void Ext_OfPartsNcOnLayer(Box* box, Workspace* w, const Layer* layer, int stepRepeat)
{
    *box = kGeomEmptyBox;
    DesignData* d = Dsn_Of(w);
    if (!d)
        return;
    // Only the first part library is searched.
    for (const PartDef* part = d->partLibs[0]->first; part; part = part->next) {
        Box nc;
        // The order of these tests matters: NC elements are regenerated and measured only for a
        // part whose name is found among the placed components, and `nc` is filled only when the
        // last call succeeds.
        if (!Part_Type(part) || !Comp_FindByPartDefName(&d->comps, part->name) ||
            !Ext_OfPartNcEntry(w, part->ncFirst, layer, &nc))
            continue;
        for (const PlacedComp* c = d->comps.head; c; c = c->next) {
            // The name test above only finds candidates. A component counts when it points to this
            // very definition and has the requested step-repeat value.
            if (c->part != part || Comp_GetStepRepeat(c) != stepRepeat)
                continue;
            GeomPoint a{nc.xmin, nc.ymin};
            GeomPoint b{nc.xmax, nc.ymax};
            XfPoint_ComponentPointToWorld(c, &a);
            XfPoint_ComponentPointToWorld(c, &b);
            Box placed = Geom_MakeBox(a, b);
            Geom_BoxUnion(box, &placed);
        }
    }
}

int Ext_IsPlanePolygon(const ObjHit* hit) { return hit && hit->kind == kItemPolygon && hit->polyType == kPolyType2; }
