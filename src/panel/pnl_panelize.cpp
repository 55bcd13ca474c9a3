// Step-and-repeat data of an opened design becomes the panel's images.
#include "panel/pnl_panelize.h"

#include <algorithm>

#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "designfile/dsn_film_box.h"
#include "edit/explode/steprpt_flatten.h"
#include "journal/undo_journal.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/steprpt.h"
#include "model/via.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"
#include "paneldata/pnl_settings.h"
#include "walk/ext_design.h"

namespace {

// What an unset-up panel adds to its images' extents.
constexpr int32_t kPanelMargin = 50800000;

// The used index with the most offsets below the first free one (the first wins ties); 0 none.
int busiestIndex(const Workspace* w)
{
    // The first free index bounds the scan; with a full table the bound becomes the table size, so
    // the last index is still counted. If 4 is free and indexes 1 to 3 have 2, 5 and 5 offsets,
    // the result is 2.
    int free = StepRpt_FindFree(w);
    if (free == kStepRptFull)
        free = kStepRptIndexes;
    int best = 0, most = 0;
    for (int index = 1; index < free; ++index) {
        const int n = StepRpt_CountOffsets(w, index);
        if (n > most)
            best = index, most = n;
    }
    return best;
}

// On one layer: the kept index's objects become the board's, those without one the panel's.
void splitLayer(Workspace* w, PanelContext* panel, Layer* layer)
{
    SList* items = Dsn_Items(w);
    for (Item* it = Item_First(items); it;) {
        // Read before the move, because appending to the panel's list changes the item's own link.
        Item* next = it->next;
        if (it->layer == layer) {
            if (it->tag != 0) {
                it->tag = 0;
            } else {
                // The layer's reference entry goes first, while the item still knows it; the link
                // is then cleared so that the panel's item does not point into the layer's list.
                if (it->refLink)
                    Item_RemoveRef(w, layer->itemRefs, Item_GetRefEntry(it));
                it->refLink = nullptr;
                Item_Unlink(items, it, nullptr, nullptr);
                Item_AppendRaw(panel->items, it);
            }
        }
        it = next;
    }
    SList* nodes = Node_DesignList(w);
    // The last node that stayed in the design list, which the unlinking needs as predecessor. With
    // nodes A, B, C and B moved away, it is still A when C is reached.
    NetNode* before = nullptr;
    for (NetNode* n = Node_First(nodes); n;) {
        NetNode* next = n->next;
        if (n->layer != layer) {
            before = n;
        } else if (n->image != 0) {
            n->image = 0;
            before = n;
        } else {
            if (n->nodeRef)
                Node_RefRemove(w, layer->nodeRefs, n->nodeRef);
            n->nodeRef = nullptr;
            Node_Unlink(nodes, n, before, next);
            Node_AppendAtTail(panel->nodes, n);
        }
        n = next;
    }
    if (Layer_GetType(layer) != kLayerTypeNc || !layer->ncElements)
        return;
    // NC elements are not moved to another list; those without an index stay on the layer and are
    // marked as the panel's.
    for (NcElement* e = static_cast<NcElement*>(layer->ncElements->head); e; e = e->next) {
        if (e->values.step != 0)
            e->values.step = 0;
        else
            e->panel = 1;
    }
}

// Components and vias stay with the board whether or not they had an index. Their lists span the
// whole design, so one pass after the layer loop is enough.
void clearRepeatIndexes(Workspace* w)
{
    if (CompList* comps = Comp_DesignList(w))
        for (PlacedComp* c = comps->head; c; c = c->next)
            c->stepRepeat = 0;
    for (Via* v = Via_First(Via_DesignList(w)); v; v = v->next)
        v->stepIndex = 0;
}

// The image at (0, 0) stands for the board itself, so three offsets give four images. The offsets
// must be read before the table is freed.
void makeImages(Workspace* w, PanelContext* panel, int index)
{
    Pnl_AddImage(panel, 0, 0, 0.0);
    int32_t dx = 0, dy = 0;
    for (const StepRptOffset* o = StepRpt_NextOffset(w, index, &dx, &dy, nullptr); o;
         o = StepRpt_NextOffset(w, index, &dx, &dy, o))
        Pnl_AddImage(panel, dx, dy, 0.0);
    StepRpt_FreeAll(w);
    panel->imagesChanged = 1;
}

// Subtracts in 64 bits, since the distance between two far corners can exceed 32 bits, and narrows
// only the result.
int32_t sizeOf(int32_t lo, int32_t hi) { return Geom_Narrow(int64_t{hi} - lo); }

// A panel never set up: the film box's size when it has one, else the images and the panel's
// own objects with a margin.
void setUpPanel(Workspace* w, PanelContext* panel)
{
    PanelSettings* s = panel->settings;
    const WsSettings* ws = w->settings;
    // The corners are put in order first, so a film box stored with swapped corners still gives a
    // positive size. Without settings the size is 0, which leads to the branch that measures the
    // images.
    const int32_t fw = ws ? sizeOf(std::min(ws->filmBox[0], ws->filmBox[2]), std::max(ws->filmBox[0], ws->filmBox[2])) : 0;
    const int32_t fh = ws ? sizeOf(std::min(ws->filmBox[1], ws->filmBox[3]), std::max(ws->filmBox[1], ws->filmBox[3])) : 0;
    if (fw > 0 && fh > 0) {
        s->width = fw, s->height = fh;
    } else {
        Box b = kGeomEmptyBox;
        for (const PanelImage* i = panel->images.first; i; i = i->next)
            Geom_BoxUnion(&b, &i->panelBox);
        for (const Item* it = Item_First(panel->items); it; it = it->next)
            Geom_BoxUnion(&b, &it->box);
        // With nothing to measure the box is still inverted; zeroing it leaves a panel of just the
        // margin, 50,800,000 each way.
        if (b.xmin > b.xmax)
            b = Box{0, 0, 0, 0};
        s->width = Geom_Narrow(int64_t{sizeOf(b.xmin, b.xmax)} + kPanelMargin);
        s->height = Geom_Narrow(int64_t{sizeOf(b.ymin, b.ymax)} + kPanelMargin);
    }
    s->border = s->left = s->right = s->top = s->bottom = 0;
    s->separateBorders = 0;
    s->minSpacingX = s->minSpacingY = 0;
    Film_SetBoxFromPanel(w, s);
    s->setupDone = 1;
}

} // namespace

// The order matters: flattening leaves one index to tell apart, the split uses that index, and
// only then are the indexes cleared and the extents taken, once the panel's own objects have left
// the design lists.
int PnlOps_PanelizeStepRepeat(Workspace* w)
{
    PanelContext* panel = Pnl_Of(w);
    DesignData* d = Dsn_Of(w);
    if (!panel || !d || StepRpt_CountUsed(w) == 0)
        return 0;
    const int index = busiestIndex(w);
    SrFlatten_FlattenPanel(w, index);
    // The steps from here to the pop run under tag 0; a return added in between would have to pop
    // it too.
    Undo_PushTag(w, 0);
    for (Layer* l = Layer_CurrentList(w) ? Layer_CurrentList(w)->head : nullptr; l; l = l->next)
        splitLayer(w, panel, l);
    clearRepeatIndexes(w);
    d->originX = d->originY = 0;
    d->anchorPresent = 1;
    makeImages(w, panel, index);
    Box e = kGeomEmptyBox;
    Ext_OfAllLayers(w, &e);
    if (e.xmin > e.xmax)
        e = Box{0, 0, 0, 0};
    PanelSettings* s = panel->settings;
    s->designBox = s->imageBox = e;
    s->designWidth = s->imageWidth = sizeOf(e.xmin, e.xmax);
    s->designHeight = s->imageHeight = sizeOf(e.ymin, e.ymax);
    // The images were made before the extents were known, so they get their box now. This must
    // precede setUpPanel, which may size the panel from their panel boxes.
    for (PanelImage* i = panel->images.first; i; i = i->next)
        Pnl_ImageSetBBox(w, i, e);
    if (!s->setupDone)
        setUpPanel(w, panel);
    Undo_PopTag(w);
    return 1;
}
