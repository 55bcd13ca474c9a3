/*
 * Turns a composite of dark and clear layers into one layer of plain objects, by either of two
 * routes. The clipping route builds a work layer entry by entry, keeps an index of its objects and
 * lets the shapes of clear layers cut what the index holds at that moment, so the order of the
 * entries decides the result. The other route hands the composite to the analysis database and
 * reads polygons back. A command opens a small dialog, whose choice runs a registered operation,
 * which calls the matching flatten function; success empties the undo journal.
 */
#include "layers/cmp_convert.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/fab_db.h"
#include "analysis/fab_fill.h"
#include "analysis/fab_items.h"
#include "apertures/ap_fab.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dialogs/dlg_meter.h"
#include "edit/arcs/arcs.h"
#include "edit/edit_services.h"
#include "journal/undo_journal.h"
#include "layers/lyr_remove.h"
#include "layers/lyr_scale.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/sel_item.h"
#include "model/steprpt.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "picking/sel_access.h"
#include "platform/kyvexpe/poly_wrap.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"
#include "polyengine/poly_items.h"
#include "walk/ext_design.h"

namespace {

constexpr int kMsgOp = 801;
constexpr int kMsgDlg = 802;
constexpr int kMsgAnalysis = 679;
constexpr int32_t kAnalysisMargin = 1270000; // 100 mil beyond the composite's layers
// The two values of SelItem::kind that dark() handles: a layer object yields an item with its
// list, a flash yields a node.
constexpr int32_t kSelLayerObject = 1;
constexpr int32_t kSelFlash = 6;
constexpr int32_t kFrameMargin = 6350000; // 500 mil around the design

// The offsets a step-and-repeat image repeats its objects at (none for image 0).
std::vector<std::pair<int32_t, int32_t>> offsetsOf(Workspace* w, int image)
{
    // Holds the extra places and not the object's own: three offsets give three pairs, and the
    // callers keep or add the original themselves. An offset that cannot be read is left out, so
    // the result may be shorter than count.
    std::vector<std::pair<int32_t, int32_t>> out;
    const int count = image > 0 ? StepRpt_CountOffsets(w, image) : 0;
    for (int n = 0; n < count; ++n) {
        int32_t dx = 0, dy = 0;
        if (StepRpt_GetOffset(w, image, &dx, &dy, n))
            out.emplace_back(dx, dy);
    }
    return out;
}

// A plain copy of the layer's flashes and objects onto another.
void copyLayer(Workspace* w, Layer* from, Layer* to) { Lyr_CopyLayer(w, from->number, to->number, 0, 0); }

// What addRepeats made, so that dark() can enter the new objects in its index; the analysis route
// has no use for it. The pointers are borrowed from the lists the objects were created in.
struct Repeats {
    std::vector<NetNode*> nodes;
    std::vector<Item*> items;
};

// Copies onto `to` of the flashes and objects of `from` that belong to a step-and-repeat image, at
// every offset of their image (the objects themselves are copied by the caller).
Repeats addRepeats(Workspace* w, Layer* from, Layer* to)
{
    Repeats out;
    if (StepRpt_CountUsed(w) == 0)
        return out;
    for (NodeRef* r = Node_RefFirst(from->nodeRefs); r; r = Node_RefNext(r)) {
        NetNode* n = r->node;
        // A deleted flash, or one with a negative aperture, has nothing to repeat.
        if (!n || n->deleted || n->aperture < 0)
            continue;
        for (auto [dx, dy] : offsetsOf(w, n->image))
            if (NetNode* copy =
                    Node_Create(w, Node_EditorList(w, nullptr), n->x + dx, n->y + dy, to, n->aperture, nullptr, 1))
                out.nodes.push_back(copy);
    }
    // Gathered before a copy is made, so the walk over the references has ended when
    // Item_CopyOffset starts to add items.
    std::vector<Item*> repeated;
    for (ItemRef* r = Item_FirstRef(from->itemRefs); r; r = r->next)
        if (r->item && r->item->tag > 0)
            repeated.push_back(r->item);
    for (Item* item : repeated) {
        DrawAttr a{};
        Item_GetDrawAttr(item, &a);
        a.layer = to;
        // Item_CopyOffset is given the offset negated, whereas the flashes above add it to their
        // position. Keep that difference when changing either call.
        for (auto [dx, dy] : offsetsOf(w, item->tag))
            if (Item* copy = Item_CopyOffset(w, item, Dsn_Items(w), &a, -dx, -dy, 1)) {
                // A tag above zero names the image an item belongs to. With it cleared the copy is
                // a single object, and a later pass over its layer does not repeat it again.
                copy->tag = 0;
                out.items.push_back(copy);
            }
    }
    return out;
}

// One object of the work layer: an item of a list or a flash, its box and its shape once made.
struct Obj {
    // Either node is set, or item together with list. shapeOf() and remove() test node to tell the
    // two cases apart.
    Item* item = nullptr;
    SList* list = nullptr;
    NetNode* node = nullptr;
    Box box{};
    // Freed by the destructor of Flattener, not by Obj itself, so an Obj may be copied into the
    // vector without its shape being freed twice.
    PEGeom shape = nullptr;
    // A removed object keeps its place in the vector with this flag down, so the indices that
    // clear() walks by stay valid.
    bool alive = true;
};

// The state of one clipping run: objs indexes what lies on the work layer, and the entries of the
// composite are fed to dark() and clear() in order. Its destructor frees raw shape pointers, so a
// Flattener must not be copied.
struct Flattener {
    Workspace* w;
    Layer* work;
    DrawAttr attr;
    std::vector<Obj> objs;
    bool cancelled = false;

    // The meter: opened with a title (percent 0) or stepped; false once it was cancelled.
    bool meter(int message, int percent)
    {
        // Message 0 passes no title, which makes the call a plain step. Once cancelled is set the
        // meter is not asked again, so the answer stays false for the rest of the run.
        if (!cancelled && !Meter_Update(message ? Msg_GetText(kMsgOp, message) : nullptr, percent))
            cancelled = true;
        return !cancelled;
    }

    ~Flattener()
    {
        // Entries that are no longer alive still hold their shape, so the walk covers them too.
        for (Obj& o : objs)
            Poly_DeleteGeom(o.shape);
    }

    PEGeom shapeOf(Obj& o)
    {
        // Built on first need and then kept. An item whose shape could not be made in enterItem is
        // tried again here, and null goes back to the caller if that fails too.
        if (!o.shape)
            o.shape = o.node ? ApFab_FlashShape(w, o.node->aperture, o.node->x, o.node->y, 0) : ApFab_ItemShape(w, o.item);
        return o.shape;
    }

    void enterItem(Item* item, SList* list)
    {
        Obj o;
        o.item = item;
        o.list = list;
        PEGeom g = ApFab_ItemShape(w, item);
        // Without a shape or its bounds the item's own box stands in, so the item still takes part
        // in the overlap test of clear().
        if (!g || !PolyEng_GetBounds(g, &o.box)) {
            Poly_DeleteGeom(g);
            o.box = item->box;
        } else {
            o.shape = g;
        }
        objs.push_back(o);
    }

    void enterNode(NetNode* n)
    {
        Obj o;
        o.node = n;
        o.shape = ApFab_FlashShape(w, n->aperture, n->x, n->y, 0);
        // A flash without a shape stays on the work layer but out of the index, so clear shapes
        // pass it by.
        if (!o.shape)
            return;
        PolyEng_GetBounds(o.shape, &o.box);
        objs.push_back(o);
    }

    // A frame over the design's extents and 500 mil beyond, for a dark background.
    void frame()
    {
        // The box starts inverted, with xmin at INT32_MAX, so an xmin still above xmax after the
        // call means that nothing was measured and no frame is drawn.
        Box d{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX};
        if (!Ext_OfDesign(w, &d) || d.xmin > d.xmax)
            return;
        // Computed in 64 bits because the margin can leave the 32-bit range: an xmax of 2145000000
        // gives 2151350000, beyond INT32_MAX, and the clamp brings it to 2000000000.
        const int64_t x0 = int64_t(d.xmin) - kFrameMargin, x1 = int64_t(d.xmax) + kFrameMargin;
        const int64_t y0 = int64_t(d.ymin) - kFrameMargin, y1 = int64_t(d.ymax) + kFrameMargin;
        auto clamp = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, -2000000000, 2000000000)); };
        SList* outline = Node_NewList();
        Vtx_Append(outline, clamp(x0), clamp(y0), 0);
        Vtx_Append(outline, clamp(x1), clamp(y0), 0);
        Vtx_Append(outline, clamp(x1), clamp(y1), 0);
        Vtx_Append(outline, clamp(x0), clamp(y1), 0);
        // The first corner again, which closes the outline.
        Vtx_Append(outline, clamp(x0), clamp(y0), 0);
        // The frame enters the index like other dark objects, so the clear layers that follow can
        // cut it.
        if (Item* p = Item_CreatePolygon(w, Dsn_Items(w), outline, &attr, 0, kPolyPlain, nullptr, 1))
            enterItem(p, Dsn_Items(w));
    }

    // An object of the work layer enters the index; a line of three or more points is replaced by
    // one line a segment first.
    void enterCut(Item* item, SList* list)
    {
        // Splitting keeps a cut local: a clear shape then replaces the segments it meets, and the
        // others remain lines for rejoin() to join. Two points are already one segment, and other
        // kinds are entered whole.
        if (Item_GetKind(item) != kItemLine || Vtx_ListCount(Item_GetVertices(item)) < 3) {
            enterItem(item, list);
            return;
        }
        DrawAttr a{};
        Item_GetDrawAttr(item, &a);
        // Stops at the last vertex but one, as a segment needs a successor: four points give three
        // pieces.
        for (const Vertex* v = Vtx_First(Item_GetVertices(item)); v && Vtx_Next(v); v = Vtx_Next(v)) {
            SList* seg = Node_NewList();
            Vtx_Append(seg, v->x, v->y, 0);
            Vtx_Append(seg, Vtx_Next(v)->x, Vtx_Next(v)->y, 0);
            if (Item* piece = Item_CreateLine(w, list, seg, &a, nullptr, 1))
                enterItem(piece, list);
        }
        // Deleted after the loop, which reads the vertices of this item.
        Item_Delete(w, list, item, 1);
    }

    // A dark entry: its layer copied onto the work layer, long lines cut into their segments.
    void dark(Layer* layer)
    {
        Meter_ShowNotice(w, "%s", Msg_GetText(kMsgOp, 7));
        // Collects the objects this copy creates, so that just these are entered and not what
        // earlier entries left on the work layer.
        SelList* made = SelList_NewList();
        Lyr_CopyLayerToList(w, layer->number, work->number, made);
        for (SelItem* s = made->first; s; s = s->next) {
            if (s->kind == kSelFlash) {
                if (NetNode* n = static_cast<NetNode*>(Sel_ItemNode(s)))
                    enterNode(n);
                continue;
            }
            if (s->kind != kSelLayerObject)
                continue;
            Item* item = static_cast<Item*>(Sel_ItemObject(s));
            SList* list = static_cast<SList*>(Sel_ItemList(s));
            if (item && list)
                enterCut(item, list);
        }
        // The repeats of step-and-repeat images are objects of their own on the work layer.
        const Repeats r = addRepeats(w, layer, work);
        // The repeats are not in the list above, since addRepeats creates them in a separate step,
        // and without this they would escape later clear shapes.
        for (NetNode* n : r.nodes)
            enterNode(n);
        for (Item* item : r.items)
            enterCut(item, Dsn_Items(w));
        SelList_FreeList(made);
        Meter_HideNotice(w);
    }

    void remove(Obj& o)
    {
        // The shape is kept here: clear() still holds pointers to it after the removal, and the
        // destructor frees it.
        o.alive = false;
        if (o.node) {
            // A node has to be deleted from the list that holds it: that of its net if it has one,
            // otherwise the editor's list.
            Node_Delete(w, o.node->net ? o.node->net->nodes : Node_EditorList(w, nullptr), o.node, 1);
        } else {
            Item_Delete(w, o.list, o.item, 1);
        }
    }

    // The replacement shape as new items of the work layer.
    void replaceBy(PEGeom g)
    {
        // The new items are made on a private list, and their pointers are noted before the splice
        // hands them over to the design's items.
        SList* items = Node_NewList();
        PolyEng_GeomToItemsFine(g, &attr, 0, items);
        std::vector<Item*> made;
        for (Item* it = Item_First(items); it; it = it->next)
            made.push_back(it);
        Item_SpliceListWithRefs(w, items, Dsn_Items(w));
        Item_FreeList(items);
        // Grows objs and may move its elements, so a caller must hold an index across replaceBy()
        // and not a reference to an Obj.
        for (Item* it : made)
            enterItem(it, Dsn_Items(w));
    }

    void addWithRepeats(PEGeom list, PEGeom g, int image)
    {
        // The moved copies are made while g is still outside the list, and g goes in last. An
        // image with three offsets thus adds four shapes.
        for (auto [dx, dy] : offsetsOf(w, image))
            if (PEGeom moved = Poly_CopyMoved(g, dx, dy))
                Poly_AddGeom(list, moved);
        Poly_AddGeom(list, g);
    }

    // A clear entry: the layer's shapes merged, each cutting the objects it meets.
    void clear(Layer* layer)
    {
        PEGeom list = KyvexPE_NewPEList();
        // Both reference lists are counted beforehand to give the percentages a base. Repeats are
        // not counted, so a step stands for one flash or item however many shapes it adds.
        size_t total = 0, done = 0;
        for (NodeRef* r = Node_RefFirst(layer->nodeRefs); r; r = Node_RefNext(r))
            ++total;
        for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next)
            ++total;
        // Counts one object and touches the meter at each hundredth: of 250 objects, the 100th
        // shows 40 and the 200th shows 80 percent. It returns false once the user has cancelled,
        // which ends the loops below through their conditions.
        auto counted = [&] { return ++done % 100 != 0 || meter(0, int(done * 100 / std::max<size_t>(total, 1))); };
        if (!meter(10, 0)) {
            Poly_DeleteGeom(list);
            return;
        }
        for (NodeRef* r = Node_RefFirst(layer->nodeRefs); r && counted(); r = Node_RefNext(r))
            if (NetNode* n = r->node; n && !n->deleted && n->aperture >= 0)
                if (PEGeom g = ApFab_FlashShape(w, n->aperture, n->x, n->y, 0))
                    addWithRepeats(list, g, n->image);
        for (ItemRef* r = Item_FirstRef(layer->itemRefs); r && counted(); r = r->next)
            if (PEGeom g = ApFab_ItemShape(w, r->item))
                addWithRepeats(list, g, r->item->tag);
        // Covers a cancel in either loop as well as one on opening the next title; the unmerged
        // list is freed before leaving.
        if (cancelled || !meter(11, 0)) {
            Poly_DeleteGeom(list);
            return;
        }
        // An empty list is freed on the spot and gives null, so a clear layer without shapes
        // leaves the work layer as it is.
        PEGeom merged = Poly_GetListSize(list) > 0 ? Poly_Merge(list, 1) : (Poly_DeleteGeom(list), nullptr);
        // A cancel inside the engine is carried over to the run's own flag; otherwise the
        // remaining entries would still be worked through.
        if (KyvexPE_WasCancelled()) {
            cancelled = true;
            Poly_DeleteGeom(merged);
            return;
        }
        if (!merged)
            return;
        // The merge may give one shape or a list of them. The pointers gathered here belong to
        // merged, which therefore is freed after the cutting loop.
        std::vector<PEGeom> shapes;
        if (Poly_IsList(merged))
            for (PEGeom s = Poly_FirstGeom(merged); s; s = Poly_NextGeom(s))
                shapes.push_back(s);
        else
            shapes.push_back(merged);
        meter(8, 0);
        for (size_t k = 0; k < shapes.size() && !cancelled; ++k) {
            PEGeom s = shapes[k];
            meter(0, int(k * 100 / shapes.size()));
            Box sb{};
            if (!PolyEng_GetBounds(s, &sb))
                continue;
            // The count is taken anew for each shape: if the first shape turns one of five objects
            // into two pieces, the second walks seven entries, the dead one included.
            const size_t count = objs.size(); // replacements made by this shape are not cut again
            for (size_t i = 0; i < count; ++i) {
                // The boxes are compared first, which spares objects far from the shape the
                // costlier relation test.
                if (!objs[i].alive || !Geom_BoxesOverlap(objs[i].box, sb))
                    continue;
                PEGeom own = shapeOf(objs[i]);
                if (!own)
                    continue;
                const int32_t relation = Poly_Relation(own, s);
                PEGeom replacement = nullptr;
                if (relation == kPERelAInsideB) {
                    // The object lies wholly within the clear shape, so it goes and nothing takes
                    // its place.
                    remove(objs[i]);
                    continue;
                }
                // With a relation other than these two the object is left exactly as it was, with
                // its kind and list unchanged.
                if (relation != kPERelBInsideA && relation != kPERelOverlap)
                    continue;
                // A shape inside the object becomes its void; a shape with voids of its own would
                // lose the dark islands inside them that way, so it is subtracted instead.
                if (relation == kPERelBInsideA && !Poly_HasVoids(s) && Poly_IsPolygon(own)) {
                    // Works on copies, since own stays with the index and s with merged. If the
                    // void is refused both copies are freed, and the null replacement leads on to
                    // the subtraction below.
                    replacement = Poly_Copy(own);
                    PEGeom hole = Poly_Copy(s);
                    if (!Poly_AddVoids(replacement, hole)) {
                        Poly_DeleteGeom(hole);
                        Poly_DeleteGeom(replacement);
                        replacement = nullptr;
                    }
                }
                if (!replacement)
                    replacement = Poly_Subtract(own, s);
                // The old object goes before its pieces come. When the difference is null, nothing
                // of it remains on the layer.
                remove(objs[i]);
                if (replacement)
                    replaceBy(replacement);
                // replaceBy() has made items from the geometry, which is no longer needed.
                Poly_DeleteGeom(replacement);
            }
        }
        Poly_DeleteGeom(merged);
    }

    // The lines left are joined again into polylines.
    void rejoin()
    {
        // Must come after the last entry: joining works on the items themselves and objs is not
        // updated for it. Afterwards only the destructor runs, and that uses the shapes alone.
        Meter_ShowNotice(w, "%s", Msg_GetText(kMsgOp, 9));
        SelList* seeds = SelList_NewList();
        // Seeds are the surviving lines; flashes have no item, and polygons such as the frame or
        // cut pieces fail the kind test.
        for (const Obj& o : objs)
            if (o.alive && o.item && Item_GetKind(o.item) == kItemLine)
                SelList_Append(seeds, SelList_NewItem(kSelLayerObject, o.list, o.item, nullptr, work));
        Join_Segments(w, seeds, 1);
        SelList_FreeList(seeds);
        Meter_HideNotice(w);
    }
};

void message(Workspace* w, const char* text, uint32_t icon)
{
    Ui_MessageBoxFlags(w, text, Msg_GetText(kMsgOp, 1), kMbOk | icon | kMbTaskModal);
}

} // namespace

int CmpConv_FlattenByClipping(Workspace* w, int32_t number, int32_t target)
{
    if (!w)
        return 0;
    Composite* c = Cmpst_Find(Cmpst_DesignList(w), number);
    char text[300];
    if (!c) {
        // Composites and layers are numbered from 0 inside and shown from 1, hence the + 1 in the
        // texts here.
        std::snprintf(text, sizeof text, Msg_GetText(kMsgOp, 2), number + 1);
        message(w, text, kMbIconExclamation);
        return 0;
    }
    // Checked before a layer is created, so a composite without extents ends the call with nothing
    // to undo.
    Box extents{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX};
    if (!Ext_OfLayerList(w, c, &extents) || extents.xmin > extents.xmax)
        return 0;
    Undo_EndStep(w);
    LayerList* layers = Layer_CurrentList(w);
    // The cutting is done on a fresh layer even when a target is given, which keeps the target
    // untouched until the run has succeeded.
    Layer* work = Layer_AppendNew(layers);
    if (!work)
        return 0;
    Layer* result = work;
    if (target < 0) {
        std::snprintf(text, sizeof text, Msg_GetText(kMsgOp, 4), number + 1);
        Layer_SetName(work, text);
    } else {
        result = Layer_GetOrCreate(layers, target);
        if (!result) {
            // Without a target the run cannot deliver, so the work layer just appended is taken
            // away again.
            Lyr_RemoveLayerQuiet(w, work->number, 0);
            return 0;
        }
    }
    {
        char name[160], label[128];
        Cmpst_FormatLabel(c, name, sizeof name);
        Layer_FormatLabel(result, label, sizeof label);
        std::snprintf(text, sizeof text, Msg_GetText(kMsgOp, 12), name, label);
        Edit_Services().showPrompt(w, text);
    }
    bool cancelled = false;
    {
        // The block ends the life of the Flattener, and with it the shapes, before the work layer
        // is removed or copied below. The cancel flag is carried out in a local for that reason.
        Flattener f{w, work, DrawAttr{work, -1, 1, 0}, {}};
        // The frame comes before the entries, so even a clear layer in first place has something
        // to cut.
        if (Cmpst_GetBackground(c) == kCmpstDark)
            f.frame();
        std::vector<CompositeEntry*> entries;
        for (CompositeEntry* e = c->first; e; e = e->next)
            entries.push_back(e);
        // A clear entry cuts what earlier entries have put down and nothing later. With dark A,
        // clear B, dark C, layer B cuts into A while C stays whole over the cleared area.
        for (CompositeEntry* e : entries) {
            if (f.cancelled)
                break;
            // An entry may lack a layer, and the work layer must not be copied onto itself.
            if (!e->layer || e->layer == work)
                continue;
            if (e->polarity == kCmpstClear)
                f.clear(e->layer);
            else
                f.dark(e->layer);
        }
        Meter_Update(nullptr, -1);
        cancelled = f.cancelled;
        if (!cancelled)
            f.rejoin();
    }
    if (cancelled) {
        // Nothing of the run stays: the work layer goes, the target keeps what it had.
        Lyr_RemoveLayerQuiet(w, work->number, 0);
        // The journal is emptied after a cancel too, so undo steps recorded before the run are
        // gone in both cases.
        Undo_ClearJournal(w, w->editorMode);
        message(w, Msg_GetText(kMsgOp, 5), kMbIconExclamation);
        return 0;
    }
    if (result != work) {
        // The result is added to what the target layer already holds; nothing here clears the
        // target first.
        copyLayer(w, work, result);
        Lyr_RemoveLayerQuiet(w, work->number, 0);
    } else {
        // Wraps within 16 colours: 15 is followed by 0.
        Layer_SetColor(work, (work->altColour + 1) % 16);
    }
    Undo_ClearJournal(w, w->editorMode);
    App_SetModified(w);
    // The closing message is for interactive sessions, whereas the error messages above are shown
    // in either case.
    if (w->interactive) {
        char label[128];
        Layer_FormatLabel(result, label, sizeof label);
        std::snprintf(text, sizeof text, Msg_GetText(kMsgOp, 6), label);
        message(w, text, 0);
    }
    return 1;
}

int CmpConv_FlattenByAnalysis(Workspace* w, int32_t number, int32_t target)
{
    if (!w)
        return 0;
    Composite* c = Cmpst_Find(Cmpst_DesignList(w), number);
    char text[300];
    if (!c) {
        std::snprintf(text, sizeof text, Msg_GetText(kMsgAnalysis, 2), number + 1);
        Ui_MessageBoxFlags(w, text, Msg_GetText(kMsgAnalysis, 1), kMbOk | kMbIconExclamation | kMbTaskModal);
        return 0;
    }
    Undo_EndStep(w);
    Edit_Services().showPrompt(w, Msg_GetText(kMsgAnalysis, 1));
    char label[160];
    Cmpst_FormatLabel(c, label, sizeof label);
    std::snprintf(text, sizeof text, Msg_GetText(kMsgAnalysis, 4), label);
    const std::string progress = text;
    // The result layer comes first: a new one is numbered after the highest.
    LayerList* layers = Layer_CurrentList(w);
    // A null result is not handled at once; it joins the branch for empty items further down,
    // after the database is closed.
    Layer* result = target < 0 ? Layer_AppendNew(layers) : Layer_GetOrCreate(layers, target);
    // With step-and-repeat images the database takes flattened copies of the composite's layers
    // (its layer walk takes every object once).
    std::vector<Layer*> copies;
    Composite* flat = nullptr;
    // Without images, or if no composite can be made, flat stays null and the original composite
    // goes to the database.
    if (StepRpt_CountUsed(w) > 0 && (flat = Cmpst_New()) != nullptr) {
        flat->number = c->number;
        flat->background = c->background;
        for (CompositeEntry* e = c->first; e; e = e->next) {
            Layer* copy = e->layer ? Layer_AppendNew(Layer_CurrentList(w)) : nullptr;
            if (copy) {
                copies.push_back(copy);
                copyLayer(w, e->layer, copy);
                addRepeats(w, e->layer, copy);
            }
            // An entry is appended even when copy is null, so flat keeps the order, polarity and
            // value of the original entries.
            Cmpst_AppendEntry(flat, copy, e->polarity, e->value);
        }
    }
    Fab_OpenAnalysisDb(w);
    const int32_t section =
        Fab_DefaultDb() ? Fab_AddComposite(w, flat ? flat : c, kAnalysisMargin, progress.c_str()) : -1;
    // Freed before the outcome is looked at, so both paths are covered. The copied layers stay
    // until the database has been closed.
    Cmpst_Free(flat);
    auto dropCopies = [&] {
        // Takes the copies away in reverse order of creation, reading each number just before its
        // removal.
        for (auto it = copies.rbegin(); it != copies.rend(); ++it)
            Lyr_RemoveLayerQuiet(w, (*it)->number, 0);
        copies.clear();
    };
    if (section == -1) {
        Fab_CloseAnalysisDb(w);
        dropCopies();
        // Removes just a layer appended by this call for a target of -1; a layer that was asked
        // for by number stays.
        if (result && target < 0)
            Lyr_RemoveLayerQuiet(w, result->number, 0);
        Ui_MessageBoxFlags(w, Msg_GetText(kMsgAnalysis, 6), Msg_GetText(kMsgAnalysis, 1),
                           kMbOk | kMbIconExclamation | kMbTaskModal);
        return 0;
    }
    // With a null result the list stays empty, so a missing layer and an empty area share the
    // failure branch below.
    SList* items = Node_NewList();
    if (result)
        Fab_DbLayerToItems(result, section, items, kPolyPlain, Msg_GetText(kMsgAnalysis, 8), Fab_PrefArcDeviation());
    Fab_CloseAnalysisDb(w);
    dropCopies();
    if (!result || items->count == 0) {
        Item_FreeList(items);
        if (result && target < 0)
            Lyr_RemoveLayerQuiet(w, result->number, 0);
        Ui_MessageBoxFlags(w, Msg_GetText(kMsgAnalysis, 3), Msg_GetText(kMsgAnalysis, 1),
                           kMbOk | kMbIconExclamation | kMbTaskModal);
        return 0;
    }
    if (target < 0) {
        std::snprintf(text, sizeof text, Msg_GetText(kMsgAnalysis, 5), number + 1);
        Layer_SetName(result, text);
    }
    // The polygons get their layer while still on the private list, before they join the design's
    // items.
    for (Item* it = Item_First(items); it; it = it->next)
        it->layer = result;
    Item_SpliceListWithRefs(w, items, Dsn_Items(w));
    Item_FreeList(items);
    Undo_ClearJournal(w, w->editorMode);
    App_SetModified(w);
    if (w->interactive) {
        std::snprintf(text, sizeof text, Msg_GetText(kMsgAnalysis, 7), result->number + 1);
        Ui_MessageBoxFlags(w, text, Msg_GetText(kMsgAnalysis, 1), kMbOk | kMbTaskModal);
    }
    return 1;
}

namespace {

uint8_t clippingOp(Workspace* w, const CmdOpCall& call)
{
    return CmpConv_FlattenByClipping(w, call.a[0], call.a[1]) ? 1 : 0;
}

// The two dialogs: C2LYR_DLG of Composite To Layer and COMPO2LYR_DLG of Convert Composite; the
// same two combos under other numbers.
struct DialogIds {
    // The two dialogs overlap in their numbers: 4001 is the target combo in one and the composite
    // combo in the other. The shared procedures must therefore go through this struct and not use
    // literal ids.
    int composite, target, ok, cancel;
    int messages;      // their texts' module
    bool warnWithNone; // no composite: a warning and the dialog ends
    int32_t op;
};
constexpr DialogIds kClipIds{4000, 4001, 4002, 4003, kMsgDlg, true, kOpCompositeToLayer};
constexpr DialogIds kAnalysisIds{4001, 4002, 4003, 4004, 680, false, kOpConvertComposite};

using C = UiCtlKind;
const UiDlgItem kClipItems[] = {
    {4100, C::Text, "Composite:", 10, 12, 90, 18},
    {4000, C::ComboList, "", 104, 8, 220, 200, kUiDlgTabStop},
    {4101, C::Text, "Target Layer:", 10, 42, 90, 18},
    {4001, C::ComboList, "", 104, 38, 220, 200, kUiDlgTabStop},
    {4002, C::Button, "OK", 60, 76, 80, 26, kUiDlgTabStop},
    {4003, C::Button, "Cancel", 190, 76, 80, 26, kUiDlgTabStop},
};
// The default button, 4002, has to stay equal to the ok number in kClipIds.
const UiDlgTemplate kClipTemplate{"C2LYR_DLG", "Convert Composite to Layer", 336, 112, 4002, kClipItems,
                                  static_cast<int>(sizeof kClipItems / sizeof kClipItems[0])};
const UiDlgItem kAnalysisItems[] = {
    {4100, C::Text, "Composite:", 10, 12, 90, 18},
    {4001, C::ComboList, "", 104, 8, 220, 200, kUiDlgTabStop},
    {4101, C::Text, "Target Layer:", 10, 42, 90, 18},
    {4002, C::ComboList, "", 104, 38, 220, 200, kUiDlgTabStop},
    {4003, C::Button, "OK", 60, 76, 80, 26, kUiDlgTabStop},
    {4004, C::Button, "Cancel", 190, 76, 80, 26, kUiDlgTabStop},
};
const UiDlgTemplate kAnalysisTemplate{"COMPO2LYR_DLG", "Create Single Layer From Composite", 336, 112, 4003,
                                      kAnalysisItems, static_cast<int>(sizeof kAnalysisItems / sizeof kAnalysisItems[0])};

// Lives on the stack of runDialog for as long as the modal dialog runs; the window reaches it
// through its user data.
struct DialogRun {
    Workspace* w;
    const DialogIds* ids;
    std::vector<int32_t> targets; // the target combo's layer numbers, -1 first
    int32_t composite = -1;
    int32_t target = -1;
};

void fillCombos(UiWindow* d, DialogRun* run)
{
    Workspace* w = run->w;
    const DialogIds& ids = *run->ids;
    char label[160];
    const CompositeList* list = Cmpst_DesignList(w);
    for (const Composite* c = list ? list->first : nullptr; c; c = c->next) {
        Cmpst_FormatLabel(c, label, sizeof label);
        Ui_SendDlgItem(d, ids.composite, kCbAddString, 0, reinterpret_cast<UiLParam>(label));
    }
    Ui_SendDlgItem(d, ids.composite, kCbSetCurSel, 0, 0);
    Ui_SendDlgItem(d, ids.target, kCbAddString, 0, reinterpret_cast<UiLParam>(Msg_GetText(ids.messages, 2)));
    // Row k of the target combo stands for targets[k], so a string and a number have to be added
    // together. Layers 0, 1 (NC) and 2 give -1, 0, 2, and row 2 means layer 2.
    run->targets.push_back(-1);
    for (Layer* l = Layer_CurrentList(w)->head; l; l = l->next) {
        if (l->type == kLayerTypeNc)
            continue;
        Layer_FormatLabel(l, label, sizeof label);
        Ui_SendDlgItem(d, ids.target, kCbAddString, 0, reinterpret_cast<UiLParam>(label));
        run->targets.push_back(l->number);
    }
    Ui_SendDlgItem(d, ids.target, kCbSetCurSel, 0, 0);
}

// OK: the chosen composite and target; a target layer with data asks first. False keeps the
// dialog open.
bool readChoice(UiWindow* d, DialogRun* run)
{
    Workspace* w = run->w;
    const DialogIds& ids = *run->ids;
    const UiResult at = Ui_SendDlgItem(d, ids.composite, kCbGetCurSel, 0, 0);
    int32_t number = -1;
    // The composite is found by the number in its label text and not by its row. With no selection
    // the number stays -1.
    if (at >= 0) {
        char label[160] = "";
        Ui_SendDlgItem(d, ids.composite, kCbGetLbText, static_cast<UiWParam>(at), reinterpret_cast<UiLParam>(label));
        Cmpst_ParseLabelNumber(label, &number);
    }
    // The analysis dialog lets an unknown number through, and CmpConv_FlattenByAnalysis then
    // reports it.
    if (ids.warnWithNone && (number < 0 || !Cmpst_Find(Cmpst_DesignList(w), number))) {
        Ui_SetFocus(Ui_GetDlgItem(d, ids.composite));
        return false;
    }
    const UiResult t = Ui_SendDlgItem(d, ids.target, kCbGetCurSel, 0, 0);
    // Row 0 and a missing selection both come out as -1, a new layer.
    const int32_t target = t > 0 && size_t(t) < run->targets.size() ? run->targets[size_t(t)] : -1;
    if (target >= 0) {
        Layer* l = Layer_Find(Layer_CurrentList(w), target);
        if (l && !Layer_IsUnused(w, l) &&
            Ui_MessageBoxFlags(w, Msg_GetText(ids.messages, 3), Msg_GetText(ids.messages, 1),
                               kMbOkCancel | kMbTaskModal) != kIdOk) {
            Ui_SetFocus(Ui_GetDlgItem(d, ids.target));
            return false;
        }
    }
    // Written after the checks have passed, so a refused choice leaves the run as it was.
    run->composite = number;
    run->target = target;
    return true;
}

UiResult dialogProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        DialogRun* run = reinterpret_cast<DialogRun*>(lParam);
        const CompositeList* list = Cmpst_DesignList(run->w);
        // The clipping dialog closes before it fills its combos when there is no composite to
        // offer.
        if (run->ids->warnWithNone && (!list || !list->first)) {
            Ui_MessageBoxFlags(run->w, Msg_GetText(kMsgDlg, 4), Msg_GetText(kMsgDlg, 1),
                               kMbOk | kMbIconExclamation | kMbTaskModal);
            Ui_EndDialog(d, run->ids->cancel);
            return 1;
        }
        fillCombos(d, run);
        Ui_CenterWindow(d);
        return 1;
    }
    // Messages may arrive before the init message has stored the run, so the pointer is tested
    // before use.
    if (message != kWmCommand || !Ui_GetUserData(d))
        return 0;
    DialogRun* run = reinterpret_cast<DialogRun*>(Ui_GetUserData(d));
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    // The general ids are accepted beside the template's own, but the dialog ends with the
    // template's number, the one runDialog compares with.
    if (id == run->ids->ok || id == kIdOk) {
        if (readChoice(d, run))
            Ui_EndDialog(d, run->ids->ok);
    } else if (id == run->ids->cancel || id == kIdCancel) {
        Ui_EndDialog(d, run->ids->cancel);
    }
    return 1;
}

int32_t runDialog(Workspace* w, const UiDlgTemplate& t, const DialogIds& ids)
{
    if (!w)
        return 0;
    DialogRun run{w, &ids, {}, -1, -1};
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    // The choice runs as a registered operation, with the composite and target as its first two
    // arguments, and not as a direct call.
    if (Ui_DialogBoxParam(&t, owner, dialogProc, reinterpret_cast<UiLParam>(&run)) == ids.ok)
        Cmd_RunOp(w, ids.op, run.composite, run.target, 0, 0, 0, nullptr);
    // A cancelled dialog returns 1 as well; 0 is kept for a missing workspace.
    return 1;
}

int32_t compositeToLayerCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    return runDialog(w, kClipTemplate, kClipIds);
}

int32_t convertCompositeCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    return runDialog(w, kAnalysisTemplate, kAnalysisIds);
}

uint8_t analysisOp(Workspace* w, const CmdOpCall& call)
{
    return CmpConv_FlattenByAnalysis(w, call.a[0], call.a[1]) ? 1 : 0;
}

} // namespace

// Each flattening is registered twice: as a command that opens its dialog, and as an operation
// that does the work with given arguments. The dialogs depend on the operations, since runDialog
// starts them by number.
void CmpConv_Register()
{
    Cmd_RegisterImmediate(kCmdCompositeToLayer, compositeToLayerCommand);
    Cmd_RegisterOp(kOpCompositeToLayer, clippingOp);
    Cmd_RegisterImmediate(kCmdConvertComposite, convertCompositeCommand);
    Cmd_RegisterOp(kOpConvertComposite, analysisOp);
}
