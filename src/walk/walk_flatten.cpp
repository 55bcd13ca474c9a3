// Step-image flattening: placed copies of what the image walkers return, and the preparation of
// rotated apertures.
#include "core/mem_alloc.h"
#include "journal/undo_journal.h"
#include "model/poly_params.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "paneldata/pnl_data.h"
#include "paneldata/pnl_vent_extra.h"
#include "walk/walk_flatten.h"
#include "walk/walk_obj.h"

namespace {

constexpr int32_t kCopyOption = 1;
constexpr int32_t kVoidOption = -1;

DrawAttr attrOf(const ObjHit* hit, Layer* layer) { return DrawAttr{layer, hit->aperture, hit->fill, hit->width}; }

void copyParams(Item* to, const Item* from)
{
    // The source's parameters are cloned into the copy; a source without parameters leaves the
    // copy's as they are.
    const PolyFillParams* params = Item_GetPolyParms(from);
    if (!params || !to)
        return;
    PolyParams_CloneFillParams(&to->poly.params, params);
}

void addVoids(Workspace* w, ObjWalk* k, Item* poly, const DrawAttr* attr)
{
    ObjHit sub;
    // The sub-walk reads the polygon on which the walker now stands, so the voids must be copied
    // before the walker moves to its next object.
    for (int r = Walk_ObjSubPolyFirst(w, k, &sub); r == kWalkFound; r = Walk_ObjSubPolyNext(w, k, &sub)) {
        SList* outline = Walk_SubObjToVertexList(k);
        if (!outline)
            continue;
        // Voids are stored with orientation -1: an outline that reports another value is reversed
        // before it is added, and one that already reports -1 is kept.
        if (Item_OutlineOrientation(outline) != -1)
            Vtx_Reverse(outline);
        Item_AddPolygon(poly->poly.voids, outline, attr, kVoidOption, kPolyPlain);
    }
}

void addFillsAndNodes(Workspace* w, ObjWalk* k, Item* poly, Layer* layer)
{
    ObjHit sub;
    for (int r = Walk_ObjDrawFirst(w, k, &sub); r == kWalkFound; r = Walk_ObjDrawNext(w, k, &sub)) {
        SList* path = Walk_SubObjToVertexList(k);
        // Aperture, fill and width come from the fill draw itself and not from the polygon; only
        // the layer is the one passed in.
        DrawAttr draw = attrOf(&sub, layer);
        if (path)
            Item_AddLine(poly->poly.fills, path, &draw);
    }
    PadHit node;
    for (int r = Walk_ObjNodeFirst(w, k, &node); r == kWalkFound; r = Walk_ObjNodeNext(w, k, &node))
        Node_AddBare(poly->poly.nodes, node.x, node.y, layer, node.aperture);
}

// The placed outline with its voids, appended to the list; null for an outline of 3 vertices or
// fewer.
Item* copyOutline(Workspace* w, SList* list, const ObjHit* hit, ObjWalk* k, Layer* layer)
{
    SList* outline = Walk_ObjToVertexList(k);
    if (!outline)
        return nullptr;
    DrawAttr attr = attrOf(hit, layer);
    Item* poly = Item_AddPolygon(list, outline, &attr, kCopyOption, hit->polyType);
    if (poly)
        addVoids(w, k, poly, &attr);
    // The voids take the same drawing attributes as the outline. A null result tells the callers
    // to skip parameters, fills and nodes.
    return poly;
}

// A vent polygon: merged by the polygon engine in a list of its own, filled when its source is a
// filled polygon with fill parameters, then spliced into the result with undo entries.
void copyVentPolygon(Workspace* w, SList* list, const ObjHit* hit, ObjWalk* k, Layer* layer)
{
    // The merge works on a whole list, so the polygon gets a temporary one; otherwise the items
    // already in the result would be merged as well.
    SList* temp = Node_NewList();
    copyOutline(w, temp, hit, k, layer);
    ModelServices& s = Model_Services();
    s.mergePolygonList(w, temp);
    const Item* source = Walk_ObjGetCurrent(k);
    const PolyFillParams* params = Item_GetPolyParms(source);
    if (params && hit->polyType == kPolyFilled) {
        // A pattern's area serves each of its layers: the copy is filled on the layer walked,
        // whatever layer the area was made for.
        PolyFillParams onLayer = *params;
        // The layer is changed in a local copy of the parameters, so the source polygon keeps its
        // own. Without a layer the word becomes -1.
        onLayer.word[kPwLayer] = layer ? layer->number : -1;
        s.fillPolygonList(w, temp, &onLayer);
    }
    // The splice must come before the free, which disposes of the temporary list and of whatever
    // is still in it.
    Item_SpliceListUndo(w, temp, list);
    Item_FreeList(temp);
}

void copyPolygon(Workspace* w, SList* list, const ObjHit* hit, ObjWalk* k, Layer* layer)
{
    // Vent polygons take a path of their own, in which the stored fill draws and nodes are not
    // copied because the filling is made anew after the merge.
    if (Walk_ObjGetVentPattern(k)) {
        copyVentPolygon(w, list, hit, k, layer);
        return;
    }
    Item* poly = copyOutline(w, list, hit, k, layer);
    if (!poly)
        return;
    copyParams(poly, Walk_ObjGetCurrent(k));
    addFillsAndNodes(w, k, poly, layer);
}

void copyHit(Workspace* w, SList* list, const ObjHit* hit, ObjWalk* k, Layer* layer)
{
    // The attributes are a local copy, so the clear bit added below changes neither the hit nor
    // its other fill bits.
    DrawAttr attr = attrOf(hit, layer);
    // A clear vent's outline lines clear, as its pattern does.
    if (hit->kind == kItemLine && Vent_IsClear(Walk_ObjGetVentPattern(k)))
        attr.fill = static_cast<uint8_t>(attr.fill | kFillClear);
    switch (hit->kind) {
    case kItemLine:
        if (SList* path = Walk_ObjToVertexList(k))
            Item_AddLine(list, path, &attr);
        break;
    case kItemRect:
        // A rectangle does not stay one: it becomes a line item along the vertices made from its
        // box, drawn with the hit's aperture, fill and width.
        Item_AddLine(list, Vtx_ListFromBox(hit->rect), &attr);
        break;
    case kItemCircle:
        Item_AddCircle(list, hit->cx, hit->cy, hit->radius, &attr);
        break;
    case kItemArc:
        Item_AddArc(list, hit->cx, hit->cy, hit->radius, hit->sx, hit->sy, hit->ex, hit->ey, &attr);
        break;
    case kItemText:
        // The text is created between the push and the pop of the undo tag, so the two calls must
        // stay paired on each path through this case.
        Undo_PushTag(w, 0);
        Item_CreateText(w, list, hit->text, hit->tsx, hit->tsy, hit->tex, hit->tey, &hit->style, &attr, nullptr, 0);
        Undo_PopTag(w);
        break;
    case kItemPolygon:
        copyPolygon(w, list, hit, k, layer);
        break;
    // Hits of other kinds are passed over and leave nothing in the list.
    default:
        break;
    }
}

} // namespace

namespace {

using ObjFirst = int (*)(Workspace*, Layer*, ObjWalk**, ObjHit*);
using ObjNext = int (*)(Workspace*, ObjWalk*, ObjHit*);
using PadFirst = int (*)(Workspace*, Layer*, PadWalk**, PadHit*);
using PadNext = int (*)(Workspace*, PadWalk*, PadHit*);

// A new list that `add` fills with every hit of one walk over the layer.
template <class Walker, class Hit, class Add>
SList* walkInto(Workspace* w, Layer* layer, int (*first)(Workspace*, Layer*, Walker**, Hit*),
                int (*next)(Workspace*, Walker*, Hit*), Add add)
{
    SList* list = Node_NewList();
    Walker* k = nullptr;
    Hit hit;
    // The first call sets the walker that the later calls and `add` use. There is no early exit:
    // the walk goes on until a call returns something other than kWalkFound.
    for (int r = first(w, layer, &k, &hit); r == kWalkFound; r = next(w, k, &hit))
        add(list, hit, k);
    return list;
}

// The two functions must belong together, because `next` continues the walker that `first` made.
SList* flattenBy(Workspace* w, Layer* layer, ObjFirst first, ObjNext next)
{
    return walkInto(w, layer, first, next,
                    [&](SList* list, const ObjHit& hit, ObjWalk* k) { copyHit(w, list, &hit, k, layer); });
}

SList* collectBy(Workspace* w, Layer* layer, PadFirst first, PadNext next)
{
    // The walker is not needed here, as a bare node takes its position and aperture from the hit
    // alone.
    return walkInto(w, layer, first, next, [&](SList* list, const PadHit& hit, PadWalk*) {
        Node_AddBare(list, hit.x, hit.y, layer, hit.aperture);
    });
}

} // namespace

SList* Walk_FlattenLayerImages(Workspace* w, Layer* layer)
{
    return flattenBy(w, layer, Walk_ObjFirstImages, Walk_ObjNextImages);
}

SList* Walk_FlattenLayerPanel(Workspace* w, Layer* layer)
{
    return flattenBy(w, layer, Walk_ObjFirstPanel, Walk_ObjNextPanel);
}

SList* Walk_FlattenLayerFirstImage(Workspace* w, Layer* layer)
{
    return flattenBy(w, layer, Walk_ObjFirstAtFirstImage, Walk_ObjNextAtFirstImage);
}

SList* Walk_FlattenLayerImagesNoVents(Workspace* w, Layer* layer)
{
    // Only the first call differs from the walk with vents. The choice is made there, and the same
    // next function carries the walk on.
    return flattenBy(w, layer, Walk_ObjFirstImagesNoVents, Walk_ObjNextImages);
}

SList* Walk_FlattenLayerPanelNoVents(Workspace* w, Layer* layer)
{
    // As above, the first call alone leaves the vents out, and the panel's usual next function
    // follows.
    return flattenBy(w, layer, Walk_ObjFirstPanelNoVents, Walk_ObjNextPanel);
}

namespace {

// The pattern that a clear vent's second list clears out of its area, put on the layer with the
// fill bits added, at the end of the list.
void addClearedPattern(Workspace* w, Layer* layer, const VentPattern* pattern, SList* list, uint8_t fill)
{
    SList* extra = Pnl_VentPatternExtraItems(w, Pnl_Of(w), const_cast<VentPattern*>(pattern));
    if (!extra)
        return;
    // The items are changed while they are still in their own list, so those already in the target
    // keep their layer and fill. With `fill` 0 they keep their own bits too; kFillClear marks them
    // as clearing.
    for (Item* i = Item_First(extra); i; i = i->next) {
        Item_SetLayerDeep(i, layer);
        i->fill = static_cast<uint8_t>(i->fill | fill);
    }
    Item_SpliceList(extra, list);
    // The items now belong to the target list, so only the emptied header is freed; freeing the
    // whole list here would be wrong.
    Node_FreeListHeader(extra);
}

} // namespace

std::vector<WalkVentObjects> Walk_FlattenLayerVents(Workspace* w, Layer* layer)
{
    std::vector<WalkVentObjects> out;
    ObjWalk* k = nullptr;
    ObjHit hit;
    for (int r = Walk_ObjFirstPanel(w, layer, &k, &hit); r == kWalkFound; r = Walk_ObjNextPanel(w, k, &hit)) {
        const VentPattern* pattern = Walk_ObjGetVentPattern(k);
        // The panel walk also returns objects that come from no vent pattern; they are left out.
        if (!pattern)
            continue;
        // A new group starts whenever the pattern differs from that of the last group. This relies
        // on the walk returning the objects of a pattern in one run: A, A, B makes two groups, but
        // A, B, A would make three.
        if (out.empty() || out.back().pattern != pattern)
            out.push_back({pattern, Node_NewList()});
        SList* list = out.back().items;
        if (hit.kind != kItemPolygon) {
            copyHit(w, list, &hit, k, layer);
            continue;
        }
        // The outline is copied directly and not through copyPolygon, which would merge and refill
        // a vent polygon instead of keeping it as stored.
        Item* poly = copyOutline(w, list, &hit, k, layer);
        if (!poly)
            continue;
        copyParams(poly, Walk_ObjGetCurrent(k));
        // The type went in with the outline, but the flags have to be carried over separately.
        poly->poly.flags = Walk_ObjGetCurrent(k)->poly.flags;
        addFillsAndNodes(w, k, poly, layer);
    }
    // A clear vent's area comes whole; the pattern that its second list clears out of it follows.
    for (WalkVentObjects& v : out)
        if (Vent_IsClear(v.pattern))
            addClearedPattern(w, layer, v.pattern, v.items, 0);
    return out;
}

SList* Walk_FlattenLayerVentClearing(Workspace* w, Layer* layer)
{
    SList* out = Node_NewList();
    PanelContext* panel = Pnl_Of(w);
    // The test of `out` skips the loop when no list could be made. A pattern takes part only if it
    // is clear, has this layer and already holds vent items.
    for (VentPattern* v = Pnl_GetFirstVentPattern(panel); v && out; v = v->next)
        if (Vent_IsClear(v) && Vent_HasLayer(v, layer) && Item_First(v->ventItems))
            addClearedPattern(w, layer, v, out, kFillClear);
    return out;
}

void Walk_FreeVentObjects(std::vector<WalkVentObjects>* vents)
{
    // Only the copied items are freed; the patterns are merely pointed to. Clearing the vector
    // afterwards keeps the freed lists from being used or freed again.
    for (WalkVentObjects& v : *vents)
        Item_FreeList(v.items);
    vents->clear();
}

SList* Walk_CollectLayerPadsImages(Workspace* w, Layer* layer)
{
    // The rotating form is chosen by the first call; the next function is the one for image walks
    // in general.
    return collectBy(w, layer, Walk_PadFirstImagesRot, Walk_PadNextImages);
}

SList* Walk_CollectLayerPadsPanel(Workspace* w, Layer* layer)
{
    return collectBy(w, layer, Walk_PadFirstPanel, Walk_PadNextPanel);
}

SList* Walk_CollectLayerPadsFirstImage(Workspace* w, Layer* layer)
{
    return collectBy(w, layer, Walk_PadFirstAtFirstImage, Walk_PadNextAtFirstImage);
}

SList* Walk_FlattenImages(Workspace* w)
{
    SList* list = Node_NewList();
    LayerList* layers = Layer_CurrentList(w);
    for (Layer* layer = layers ? layers->head : nullptr; layer; layer = layer->next) {
        SList* one = Walk_FlattenLayerImages(w, layer);
        // Each layer's items are moved to the common list, so the result follows the order of the
        // layer list and only the header of the emptied list remains to be freed.
        Item_SpliceList(one, list);
        Node_FreeListHeader(one);
    }
    return list;
}

SList* Walk_CollectPadsImages(Workspace* w)
{
    SList* list = Node_NewList();
    LayerList* layers = Layer_CurrentList(w);
    for (Layer* layer = layers ? layers->head : nullptr; layer; layer = layer->next) {
        SList* one = Walk_CollectLayerPadsImages(w, layer);
        // The nodes are moved and not copied, so again the header alone is freed.
        Node_MoveList(one, list, nullptr);
        Node_FreeListHeader(one);
    }
    return list;
}

SList* Walk_ObjPolygonToList(Workspace* w, const ObjHit* hit, ObjWalk* walker)
{
    Item* source = Walk_ObjGetCurrent(walker);
    // Null means that there is no hit or that the current object is not a polygon. A polygon whose
    // outline is too short still gives a list, but an empty one.
    if (!hit || Item_GetKind(source) != kItemPolygon)
        return nullptr;
    SList* list = Node_NewList();
    // The copy goes on the source item's own layer. Its voids, fills and nodes are read through
    // the caller's walker, which must still stand on the polygon that the hit describes.
    copyPolygon(w, list, hit, walker, Item_GetLayer(source));
    return list;
}

void Walk_PrepareRotatedApertures(Workspace* w, Layer* layer)
{
    PadWalk* k = nullptr;
    PadHit hit;
    int r = Walk_PadFirstImagesRot(w, layer, &k, &hit);
    // The hits are thrown away, since the walk is run for the apertures that it makes on the way.
    // Stopping early would leave out those needed by later pads.
    while (r == kWalkFound)
        r = Walk_PadNextImages(w, k, &hit);
}

void Walk_PrepareAllRotatedApertures(Workspace* w)
{
    LayerList* layers = Layer_CurrentList(w);
    for (Layer* layer = layers ? layers->head : nullptr; layer; layer = layer->next)
        Walk_PrepareRotatedApertures(w, layer);
}
