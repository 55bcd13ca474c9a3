// Extents of one step-and-repeat image and of the layers of type 6.
#include "core/app_workspace.h"
#include "model/comp.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "ncdata/nc_data.h"
#include "walk/ext_design.h"
#include "walk/walk_obj.h"
#include "walk/walk_services.h"

namespace {

constexpr int32_t kType6 = 6;

// The image's pads and objects on one layer, and the layer's NC elements whatever their image.
void addLayerImage(Workspace* w, const Layer* layer, int32_t image, Box* box)
{
    for (const NodeRef* r = Node_RefFirst(layer->nodeRefs); r; r = Node_RefNext(r))
        if (r->node->image == image)
            Ext_OfNode(w, r->node, box);
    for (const ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next) {
        Box b;
        // An item carries its image number in its tag, where a node has an image field.
        if (r->item->tag == image)
            Geom_BoxUnion(box, Item_Extents(&b, w, r->item));
    }
    if (Nc_FirstElement(layer->ncElements)) {
        Box nc;
        Nc_BoardElementsExtents(&nc, w, layer, 0);
        // Elements that enclose nothing leave xmin above xmax; such a box is not joined.
        if (nc.xmin <= nc.xmax)
            Geom_BoxUnion(box, &nc);
    }
}

void addObjects(Workspace* w, Layer* layer, Box* box)
{
    // Each object counts with the box the walk reports. Unlike Ext_OfLayerContent, this adds no
    // apertures and does not leave out plane polygons.
    ObjWalk* k = nullptr;
    ObjHit hit;
    for (int r = Walk_ObjFirst(w, layer, &k, &hit); r == kWalkFound; r = Walk_ObjNext(w, k, &hit))
        Geom_BoxUnion(box, &hit.box);
}

} // namespace

Box* Ext_OfStepImage(Box* box, Workspace* w, int32_t image)
{
    if (!box)
        return box;
    *box = kGeomEmptyBox;
    // The box is already empty at this point, so a null workspace or an image number outside 1 to
    // 255 can return at once.
    LayerList* layers = w ? Layer_CurrentList(w) : nullptr;
    if (!layers || image < 1 || image > 255)
        return box;
    for (const Layer* l = layers->head; l; l = l->next)
        addLayerImage(w, l, image, box);
    // Components are added once, after the layers, because their list belongs to the design and
    // not to a layer.
    CompList* comps = Comp_DesignList(w);
    for (const PlacedComp* c = comps ? comps->head : nullptr; c; c = c->next) {
        Box b;
        if (c->stepRepeat == image && Walk_Services().componentExtents(&b, w, c)->xmin <= b.xmax)
            Geom_BoxUnion(box, &b);
    }
    return box;
}

int Ext_OfType6Layers(Workspace* w, Box* box)
{
    if (!box)
        return 0;
    *box = kGeomEmptyBox;
    // A null workspace also ends in Ext_OfDesign, which answers 0 with the empty box. Only the
    // first layer of the type is tested for being unused.
    Layer* first = w ? Layer_FindType6(Layer_CurrentList(w)) : nullptr;
    if (!first || Layer_IsUnused(w, first))
        return Ext_OfDesign(w, box);
    for (Layer* l = first; l; l = Layer_NextOfTypeAfter(l, kType6))
        addObjects(w, l, box);
    // The box itself tells whether anything was found: untouched, its xmin of 715000000 lies above
    // its xmax of -715000000 and gives 0, while a single point has equal ends and gives 1.
    return box->xmin <= box->xmax ? 1 : 0;
}
