// Extents of layers, sets of layers and the whole design by editor mode.
#include <algorithm>

#include "core/app_workspace.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/steprpt.h"
#include "walk/ext_design.h"
#include "walk/walk_obj.h"
#include "walk/walk_pad.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"

namespace {

using LayerExtents = int (*)(Workspace* w, Layer* layer, Box* box);

// These two fix the aperture choice so that the content walk fits the LayerExtents signature,
// which has no room for it.
int contentWithApertures(Workspace* w, Layer* layer, Box* box) { return Ext_OfLayerContent(w, layer, 1, box); }
int contentBare(Workspace* w, Layer* layer, Box* box) { return Ext_OfLayerContent(w, layer, 0, box); }

// Joins the part only when its xmin lies below its xmax, and tells the caller whether it did. The
// empty box, 715000000 against -715000000, is turned away here.
bool addIfSome(Box* box, const Box& part)
{
    if (part.xmin >= part.xmax)
        return false;
    Geom_BoxUnion(box, &part);
    return true;
}

// Empties the box once and lets each layer grow it, so the function passed as each must add to the
// box and never reset it. The results are joined with |=, which runs the call for every layer even
// after one has answered 1.
template <class Next>
int overLayers(Workspace* w, Layer* first, Next next, LayerExtents each, Box* box)
{
    *box = kGeomEmptyBox;
    int any = 0;
    for (Layer* layer = first; layer; layer = next(layer))
        any |= each(w, layer, box);
    return any;
}

// The head of the current list, or null without a list; overLayers then leaves the empty box and
// answers 0.
Layer* firstLayer(Workspace* w)
{
    LayerList* list = Layer_CurrentList(w);
    return list ? list->head : nullptr;
}

Layer* nextLayer(Layer* layer) { return layer->next; }
Layer* nextShown(Layer* layer) { return Layer_NextShownOrDim(layer); }

// The counterpart of overLayers for a composite's entries. Entries without a layer are passed
// over, a null composite gives the empty box and 0, and the display state of the layers is not
// looked at.
int overComposite(Workspace* w, const Composite* c, LayerExtents each, Box* box)
{
    *box = kGeomEmptyBox;
    int any = 0;
    for (const CompositeEntry* e = c ? c->first : nullptr; e; e = e->next)
        if (e->layer)
            any |= each(w, e->layer, box);
    return any;
}

bool panelData(const Workspace* w) { return w->editorMode == kEditorPanel || Nc_IsPanelNcMode(w); }

// Whether the box, not empty, meets the window (none given: never). A part of the design's box
// that meets it tells that the whole does: the rest of a walk only grows the box.
bool meetsWindow(const Box& b, const ExtWindow* window)
{
    // The first two tests turn away the empty box. The others include equality, so a box that ends
    // at x 100 meets a window that begins at x 100, provided they also meet in y.
    return window && b.xmin <= b.xmax && b.ymin <= b.ymax && window->xmin <= b.xmax && window->xmax >= b.xmin &&
           window->ymin <= b.ymax && window->ymax >= b.ymin;
}

int addPads(Workspace* w, Layer* layer, int withApertures, Box* box, const ExtWindow* stop)
{
    int any = 0;
    PadWalk* k = nullptr;
    PadHit hit;
    for (int r = Walk_PadFirst(w, layer, &k, &hit); r == kWalkFound; r = Walk_PadNext(w, k, &hit)) {
        // A pad starts as a box without width or height at its position. In the bare form it stays
        // a point and still counts as found.
        Box b{hit.x, hit.y, hit.x, hit.y};
        if (withApertures)
            Item_AddApertureExtentsAt(w, hit.aperture, &b);
        Geom_BoxUnion(box, &b);
        any = 1;
        // The test takes the grown box and not the pad's own: pads at x 0 and x 1000 together
        // enclose a window from 400 to 600 that neither touches.
        if (meetsWindow(*box, stop)) {
            // The walk is left before it has reported its end, so it has to be freed here.
            Walk_PadFree(k);
            break;
        }
    }
    return any;
}

int addObjects(Workspace* w, Layer* layer, int withApertures, Box* box, const ExtWindow* stop)
{
    int any = 0;
    ObjWalk* k = nullptr;
    ObjHit hit;
    for (int r = Walk_ObjFirst(w, layer, &k, &hit); r == kWalkFound; r = Walk_ObjNext(w, k, &hit)) {
        // Plane polygons neither grow the box nor count as something found, so a layer that holds
        // nothing else adds nothing here.
        if (Ext_IsPlanePolygon(&hit))
            continue;
        Box b = hit.box;
        if (withApertures)
            Walk_HitExtentsWithAperture(&b, w, &hit);
        Geom_BoxUnion(box, &b);
        any = 1;
        if (meetsWindow(*box, stop)) {
            Walk_ObjFree(k);
            break;
        }
    }
    return any;
}

// The box moved to every further place of the step-and-repeat image (none for image 0 or an
// image without offsets): the union of the moved boxes is the box grown by the offsets' span.
bool addRepeatedBox(const Workspace* w, Box* box, Box b, int image)
{
    // No image, no offsets or an empty box all end in false, and the caller's box stays as it was.
    const StepRptOffset* o = image > 0 ? StepRpt_NextOffset(w, image, nullptr, nullptr, nullptr) : nullptr;
    if (!o || b.xmin > b.xmax)
        return false;
    // The span starts from the first offset and not from 0, because the box at its own place was
    // already added by the pad and object walks. It is kept in 64 bits so that the sums below
    // cannot wrap before they are narrowed.
    int64_t x0 = o->dx, x1 = o->dx, y0 = o->dy, y1 = o->dy;
    for (; o; o = o->next) {
        x0 = std::min<int64_t>(x0, o->dx), x1 = std::max<int64_t>(x1, o->dx);
        y0 = std::min<int64_t>(y0, o->dy), y1 = std::max<int64_t>(y1, o->dy);
    }
    // The low edges take the smallest offsets and the high edges the largest, in the order xmin,
    // ymax, xmax, ymin. A box from x 0 to 100 with offsets of 500 and 1000 gives 500 to 1100.
    Box moved{Geom_Narrow(b.xmin + x0), Geom_Narrow(b.ymax + y1), Geom_Narrow(b.xmax + x1), Geom_Narrow(b.ymin + y0)};
    Geom_BoxUnion(box, &moved);
    return true;
}

// The further places of the layer's step-and-repeat images.
int addRepeats(Workspace* w, Layer* layer, int withApertures, Box* box)
{
    int any = 0;
    for (const ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next) {
        Box b;
        // The tag is tested first, so the extents of items outside any image are not worked out.
        any |= r->item->tag > 0 && addRepeatedBox(w, box, *Item_Extents(&b, w, r->item), r->item->tag) ? 1 : 0;
    }
    for (const NodeRef* r = Node_RefFirst(layer->nodeRefs); r; r = Node_RefNext(r)) {
        const NetNode* n = r->node;
        if (n->image == 0)
            continue;
        // Without apertures the node's point alone is repeated; otherwise Ext_OfNode grows this
        // local box before it is moved.
        Box b{n->x, n->y, n->x, n->y};
        if (withApertures)
            Ext_OfNode(w, n, &b);
        any |= addRepeatedBox(w, box, b, n->image) ? 1 : 0;
    }
    return any;
}

// The panel itself, placed symbols, nodes and items on the layer. Every layer of a panel is the
// whole panel: a picture, a print or the saved extents of it reach its edges, borders and all,
// not only the images (a border entry's layer once alone took the panel's size).
void addPanelRecords(Workspace* w, PanelContext* panel, Layer* layer, Box* box)
{
    const PanelSize size = Pnl_PanelSize(panel);
    // The outline is joined when the panel has a size in both directions, or when one of its
    // border entries lies on this layer.
    if ((size.width > 0 && size.height > 0) || Pnl_BorderOnLayer(panel, layer)) {
        Box outline;
        Pnl_PanelSizeBox(&outline, panel);
        Geom_BoxUnion(box, &outline);
    }
    for (const SymbolInst* s = Pnl_GetFirstSymbolInst(panel); s; s = s->next) {
        Box b;
        if (PnlData_SymInstanceOnLayer(s, layer))
            Geom_BoxUnion(box, PnlData_SymInstanceBox(&b, w, s));
    }
    SList* nodes = Pnl_GetNodeList(w);
    // Deleted nodes can still be in the list and must not stretch the box.
    for (const NetNode* n = Node_FirstOnLayer(nodes, layer); n; n = Node_NextOnLayer(n, layer))
        if (!n->deleted)
            Ext_OfNode(w, n, box);
    for (const Item* i = Item_FindOnLayer(Pnl_GetItemList(w), layer); i; i = Item_NextOnLayer(i, layer)) {
        Box b;
        Geom_BoxUnion(box, Item_Extents(&b, w, i));
    }
}

// The layer's content grown into the box, stopped where the box meets `stop` (when given).
int contentUntil(Workspace* w, Layer* layer, int withApertures, Box* box, const ExtWindow* stop)
{
    int any = addPads(w, layer, withApertures, box, stop);
    // addPads tells whether it found something, not whether it stopped early, so the box is tested
    // again before the next step.
    if (meetsWindow(*box, stop))
        return any;
    any |= addObjects(w, layer, withApertures, box, stop);
    if (meetsWindow(*box, stop))
        return any;
    // Repeats and NC data are added whole, without a stop. The caller's own test of the box then
    // decides whether another layer is needed.
    any |= addRepeats(w, layer, withApertures, box);
    if (Nc_FirstElement(layer->ncElements)) {
        Box nc;
        any |= addIfSome(box, *Nc_BoardElementsExtents(&nc, w, layer, 0)) ? 1 : 0;
    }
    // Not set here: Ext_OfPartsNcOnLayer fills it, and addIfSome drops it when it holds nothing.
    Box parts;
    Ext_OfPartsNcOnLayer(&parts, w, layer, 0);
    any |= addIfSome(box, parts) ? 1 : 0;
    return any;
}

} // namespace

int Ext_OfLayerContent(Workspace* w, Layer* layer, int withApertures, Box* box)
{
    // Without a stop window the content is walked to its end. A null layer or box answers 0.
    return layer && box ? contentUntil(w, layer, withApertures, box, nullptr) : 0;
}

// The images' box does not depend on the layer, so every panel layer grows the box by all of them.
// The answer is 1 even when nothing was added, so a caller that needs to know must look at the
// box.
int Ext_OfPanelLayer(Workspace* w, Layer* layer, Box* box)
{
    PanelContext* panel = Pnl_Of(w);
    if (panel) {
        Box images;
        Pnl_ImagesBox(panel, &images);
        Geom_BoxUnion(box, &images);
        addPanelRecords(w, panel, layer, box);
    }
    if (layer && Nc_FirstElement(layer->ncElements)) {
        Box nc;
        Geom_BoxUnion(box, Nc_PanelElementsExtents(&nc, w, layer, 0));
    }
    return 1;
}

int Ext_OfLayer(Workspace* w, Layer* layer, Box* box, Box* copy)
{
    int result = 0;
    if (w && box) {
        // The three definition editors have no layer extents: the result is 0 and the box keeps
        // its values. They are tested before the panel data, the reverse of the symbol editor's
        // place in byMode.
        int mode = w->editorMode;
        if (mode == kEditorPart || mode == kEditorCustomAperture || mode == kEditorSymbol)
            result = 0;
        else if (panelData(w))
            result = Ext_OfPanelLayer(w, layer, box);
        else
            result = Ext_OfLayerContent(w, layer, 1, box);
    }
    // The copy is made whatever the result, so with 0 it receives the caller's unchanged box.
    if (copy && box)
        *copy = *box;
    return result;
}

int Ext_OfAllLayers(Workspace* w, Box* box) { return overLayers(w, firstLayer(w), nextLayer, contentWithApertures, box); }

int Ext_OfShownLayers(Workspace* w, Box* box)
{
    return overLayers(w, Layer_FirstShownOrDim(w), nextShown, contentWithApertures, box);
}

int Ext_OfAllLayersBare(Workspace* w, Box* box) { return overLayers(w, firstLayer(w), nextLayer, contentBare, box); }

int Ext_OfShownLayersBare(Workspace* w, Box* box)
{
    return overLayers(w, Layer_FirstShownOrDim(w), nextShown, contentBare, box);
}

int Ext_OfLayerList(Workspace* w, const Composite* composite, Box* box)
{
    return overComposite(w, composite, contentWithApertures, box);
}

int Ext_OfPanelLayers(Workspace* w, Box* box) { return overLayers(w, firstLayer(w), nextLayer, Ext_OfPanelLayer, box); }

int Ext_OfShownPanelLayers(Workspace* w, Box* box)
{
    return overLayers(w, Layer_FirstShownOrDim(w), nextShown, Ext_OfPanelLayer, box);
}

int Ext_OfCompositePanelLayers(Workspace* w, const Composite* composite, Box* box)
{
    return overComposite(w, composite, Ext_OfPanelLayer, box);
}

int Ext_OfCurrentPart(Workspace* w, Box* box)
{
    // Without design data a null definition is passed on, here and in the two functions below.
    DesignData* d = Dsn_Of(w);
    return Ext_OfPart(w, d ? d->editPart : nullptr, 0, box);
}

int Ext_OfCurrentSymbol(Workspace* w, Box* box)
{
    DesignData* d = Dsn_Of(w);
    return Ext_OfSymbol(w, d ? d->editSymbol : nullptr, box);
}

int Ext_OfCurrentCustomAperture(Workspace* w, Box* box)
{
    DesignData* d = Dsn_Of(w);
    return Ext_OfCustomAperture(w, d ? d->editCap : nullptr, box);
}

namespace {

using ModeExtents = int (*)(Workspace* w, Box* box);

// Fills the symbol slot of byMode where a form gives no extents for that editor; the box stays
// empty as byMode set it.
int emptyResult(Workspace*, Box*) { return 0; }

// The table of the design forms: part and custom aperture editors first, then panel data, then
// the symbol editor and the board editors.
int byMode(Workspace* w, Box* box, ModeExtents panel, ModeExtents board, ModeExtents symbol)
{
    if (!box)
        return 0;
    *box = kGeomEmptyBox;
    if (!w)
        return 0;
    if (w->editorMode == kEditorCustomAperture)
        return Ext_OfCurrentCustomAperture(w, box);
    if (w->editorMode == kEditorPart)
        return Ext_OfCurrentPart(w, box);
    // Panel data comes before the symbol editor, so a workspace in that editor for which
    // Nc_IsPanelNcMode holds is answered by the panel function.
    if (panelData(w))
        return panel(w, box);
    if (w->editorMode == kEditorSymbol)
        return symbol(w, box);
    return board(w, box);
}

} // namespace

// In the symbol editor this answers 0 with the empty box, whereas Ext_OfVisibleDesign gives the
// extents of the symbol being edited.
int Ext_OfDesign(Workspace* w, Box* box) { return byMode(w, box, Ext_OfPanelLayers, Ext_OfAllLayers, emptyResult); }

int Ext_OfVisibleDesign(Workspace* w, Box* box)
{
    return byMode(w, box, Ext_OfShownPanelLayers, Ext_OfShownLayers, Ext_OfCurrentSymbol);
}

int Ext_OfDesignAlt(Workspace* w, Box* box)
{
    // Only the board editors get bare boxes here; panel layers are measured as in
    // Ext_OfVisibleDesign.
    return byMode(w, box, Ext_OfShownPanelLayers, Ext_OfShownLayersBare, emptyResult);
}

int Ext_OfDesignUnlessMeets(Workspace* w, const ExtWindow* window, Box* box, bool* meets)
{
    int any = 0;
    const int mode = w ? w->editorMode : kEditorCam;
    // These cases have no walk that can stop early, so the whole box is worked out and only tested
    // against the window at the end. A null workspace or box is left to Ext_OfDesign.
    if (!w || !box || mode == kEditorCustomAperture || mode == kEditorPart || mode == kEditorSymbol || panelData(w)) {
        any = Ext_OfDesign(w, box);
    } else {
        *box = kGeomEmptyBox;
        // The layers come in the order of Ext_OfAllLayers and with apertures, so a walk that never
        // meets the window ends with that function's box. A null window never stops it.
        for (Layer* layer = firstLayer(w); layer && !meetsWindow(*box, window); layer = layer->next)
            any |= contentUntil(w, layer, 1, box, window);
    }
    if (meets)
        *meets = any && box && meetsWindow(*box, window);
    return any;
}
