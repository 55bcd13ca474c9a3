// Step-and-repeat flattening of NC data and of one layer.
#include <algorithm>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_registry.h"
#include "edit/edit_services.h"
#include "edit/explode/explode.h"
#include "edit/explode/steprpt_flatten.h"
#include "edit/select/edit_select.h"
#include "journal/undo_journal.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/sel_item.h"
#include "model/steprpt.h"
#include "model/via.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_edit.h"
#include "picking/sel_current.h"
#include "platform/os/svc_table.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

// Flattens step-and-repeat images of NC elements, of one layer or of a panel, and moves the NC
// paths of part definitions onto the design's layers. NC elements are duplicated point by point
// here, free flashes and objects go through the shared SrFlatten_ApplyImage, and nets, components
// and vias are put into the current selection for Explode_Selection. The four flattening functions
// do their changes between beginning a non-undoable stretch and popping its tag. None of them
// empties the step-and-repeat table, but the objects they treat lose their index, so a second run
// does not copy those again.
constexpr int kMsgExplode = 643;
constexpr int kMsgPrompt = 583;
constexpr int kLastImage = 254;
constexpr int32_t kSelLayerObject = 1;

// A copy of the element moved by (dx, dy), without image index; the points' links to other
// points of the element lead to the copies of those points.
NcElement* movedCopy(const NcElement* e, int32_t dx, int32_t dy)
{
    // The new element belongs to no layer until the caller appends it; null means it could not be
    // made.
    NcElement* copy = Nc_NewElement(e->type, e->tool, e->panel);
    if (!copy)
        return nullptr;
    copy->values = e->values;
    copy->values.step = 0;
    if (e->text)
        Nc_SetElementText(copy, e->text);
    // These two run in parallel: from[i] is a source point and to[i] its copy. Both grow only
    // after a point was added, so a point that could not be made does not shift the pairs.
    std::vector<const NcPoint*> from;
    std::vector<NcPoint*> to;
    for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next) {
        // The sum is formed in 64 bits before narrowing, because 2000000000 plus 500000000 would
        // already overflow a 32-bit integer.
        NcPoint* q = Nc_AddPoint(copy, p->kind, Geom_Narrow(int64_t{p->x} + dx), Geom_Narrow(int64_t{p->y} + dy));
        if (!q)
            continue;
        q->clockwise = p->clockwise;
        // The centre is stored as a position, not relative to the point, so it has to move by the
        // same distance.
        q->cx = Geom_Narrow(int64_t{p->cx} + dx);
        q->cy = Geom_Narrow(int64_t{p->cy} + dy);
        q->tab = p->tab;
        from.push_back(p);
        to.push_back(q);
    }
    // Links are set in a second pass because a point may link to one that comes later. If the
    // third source point links to the first, to[2] is linked to to[0]; copying the pointer itself
    // would tie the copy to the original element.
    for (size_t i = 0; i < from.size(); ++i)
        for (size_t j = 0; from[i]->link && j < from.size(); ++j)
            if (from[j] == from[i]->link)
                to[i]->link = to[j];
    return copy;
}

// The layer's elements of the image lose their index and are copied to each of its offsets.
void flattenNcLayer(Workspace* w, Layer* layer, int image)
{
    // The originals are gathered before any copying, since copies are appended to the same layer
    // and must not be taken for originals. Three marked elements and four offsets add twelve,
    // leaving fifteen.
    std::vector<NcElement*> marked;
    for (NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next)
        if (e->values.step == image) {
            e->values.step = 0;
            marked.push_back(e);
        }
    int32_t dx = 0, dy = 0;
    for (const StepRptOffset* o = StepRpt_NextOffset(w, image, &dx, &dy, nullptr); o && !marked.empty();
         o = StepRpt_NextOffset(w, image, &dx, &dy, o))
        for (const NcElement* e : marked)
            if (NcElement* copy = movedCopy(e, dx, dy))
                Nc_AppendElement(layer, copy);
}

void prompt(Workspace* w, int number) { Edit_Services().showPrompt(w, Msg_GetText(kMsgPrompt, number)); }

// Counts as confirmed without a question when the workspace is not interactive.
bool confirmed(Workspace* w, int textNumber, int captionNumber)
{
    if (!w->interactive)
        return true;
    const std::string text = std::string(Msg_GetText(kMsgExplode, textNumber)) + Msg_GetText(kMsgExplode, 51) +
                             Msg_GetText(kMsgExplode, 50);
    return Ui_MessageBoxFlags(w, text.c_str(), Msg_GetText(kMsgExplode, captionNumber),
                              kMbOkCancel | kMbIconExclamation) == kIdOk;
}

int32_t explodeNcCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    if (confirmed(w, 61, 62)) {
        SrFlatten_ExplodeNc(w);
        prompt(w, 40);
    }
    return 0;
}

int32_t explodeMergedCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    if (confirmed(w, 63, 64))
        Explode_NcMergedParts(w);
    return 0;
}

bool onLayer(const Layer* wanted, const Layer* layer) { return !wanted || wanted == layer; }

// The free flashes, then the design's objects, of the image (on the layer, or on every layer for
// null) lose their index and are copied to its offsets.
void applyFree(Workspace* w, int image, const Layer* layer, SelList* list)
{
    SList* nodes = Node_EditorList(w, nullptr);
    for (NetNode* n = Node_First(nodes ? nodes : Node_DesignList(w)); n; n = Node_Next(n))
        if (n->image == image && onLayer(layer, n->layer) && !Node_IsDeleted(n)) {
            n->image = 0;
            SelList_Append(list, SelList_NewItem(kSelNode, n, nullptr, n->layer, nullptr));
        }
    // Emptying the list here lets the same one serve the objects next, and keeps the flashes from
    // being copied a second time with them.
    SrFlatten_ApplyImage(w, image, list);
    for (Item* i = Item_First(Dsn_Items(w)); i; i = i->next)
        if (i->tag == image && onLayer(layer, i->layer)) {
            i->tag = 0;
            SelList_Append(list, SelList_NewItem(kSelLayerObject, Dsn_Items(w), i, nullptr, i->layer));
        }
    SrFlatten_ApplyImage(w, image, list);
}

// One member with the index is enough, so a net with members of several images is taken whole at
// the first of them that is looked up. Deleted flashes do not count.
bool netHoldsImage(const Net* net, int image)
{
    for (const Via* v = Via_First(net->vias); v; v = v->next)
        if (v->stepIndex == image)
            return true;
    for (const NetNode* n = Node_First(net->nodes); n; n = Node_Next(n))
        if (n->image == image && !Node_IsDeleted(n))
            return true;
    for (const Item* i = Item_First(net->objects); i; i = i->next)
        if (i->tag == image)
            return true;
    return false;
}

// Adds to whatever is already selected and returns how many nets it added, so that the caller can
// skip the explode when there are none. Without a current selection the loop does not start and
// the result is 0.
int selectNetsOfImage(Workspace* w, int image)
{
    SelList* sel = Sel_CurrentList(w);
    int count = 0;
    for (Net* n = sel ? Net_DesignList(w)->head : nullptr; n; n = n->next)
        if (netHoldsImage(n, image)) {
            SelList_Append(sel, SelList_NewItem(kSelNet, n, nullptr, nullptr, nullptr));
            ++count;
        }
    return count;
}

int selectCompsAndViasOfImage(Workspace* w, int image)
{
    SelList* sel = Sel_CurrentList(w);
    if (!sel)
        return 0;
    int count = 0;
    for (PlacedComp* c = Comp_DesignList(w)->head; c; c = c->next)
        if (c->stepRepeat == image) {
            SelList_Append(sel, SelList_NewItem(kSelComponent, c, nullptr, nullptr, nullptr));
            ++count;
        }
    // Only the design's own via list is searched; vias held by nets are reached through
    // selectNetsOfImage.
    SList* vias = Via_DesignList(w);
    for (Via* v = Via_First(vias); v; v = v->next)
        if (v->stepIndex == image) {
            SelList_Append(sel, SelList_NewItem(kSelVia, vias, v, nullptr, nullptr));
            ++count;
        }
    return count;
}

} // namespace

// Also called by SrFlatten_ExplodeAll while the table is still filled. As the table stays intact
// here, other kinds of object can still be flattened afterwards.
int SrFlatten_ExplodeNc(Workspace* w)
{
    if (!w || StepRpt_CountUsed(w) == 0)
        return 0;
    Undo_BeginNonUndoable(w);
    for (int image = 1; image <= kLastImage; ++image) {
        if (!StepRpt_IsUsed(w, image))
            continue;
        for (Layer* l = Layer_CurrentList(w) ? Layer_CurrentList(w)->head : nullptr; l; l = l->next)
            if (Layer_GetType(l) == kLayerTypeNc && l->ncElements) {
                prompt(w, 50);
                flattenNcLayer(w, l, image);
            }
    }
    App_SetModified(w);
    Undo_PopTag(w);
    return 1;
}

// Needs no step-and-repeat data, unlike the other flattening functions here. Components whose part
// has its own lists are passed over, so those paths are neither placed nor removed.
int Explode_NcMergedParts(Workspace* w)
{
    DesignData* d = w ? Dsn_Of(w) : nullptr;
    if (!d)
        return 0;
    Undo_BeginNonUndoable(w);
    // Each shared definition is listed once, and is emptied only after the loop over the
    // components. With three components of one part, the paths are placed three times and removed
    // once; removing them inside the loop would leave nothing for the second component.
    std::vector<PartDef*> parts;
    for (PlacedComp* c = d->comps.head; c; c = c->next) {
        if (!c->part || c->part->type == kPartOwnLists)
            continue;
        Nc_PlacePartNcPaths(w, c);
        if (std::find(parts.begin(), parts.end(), c->part) == parts.end())
            parts.push_back(c->part);
    }
    // Placed once per component, the paths leave the definitions.
    for (PartDef* part : parts)
        while (part->ncFirst)
            Part_RemoveNcEntriesOn(w, part, part->ncFirst->layer);
    Undo_PopTag(w);
    App_SetModified(w);
    return 1;
}

// Touches free flashes and design objects alone: components, vias and net members on the layer
// keep their index. A kept value of 0 excludes no image, as the loop starts at 1.
int SrFlatten_FlattenLayer(Workspace* w, Layer* layer, int kept)
{
    if (!w || !layer || StepRpt_CountUsed(w) == 0)
        return 0;
    EditSel_ClearCurrent(w, 1);
    Undo_BeginNonUndoable(w);
    SelList* list = SelList_NewList();
    for (int image = 1; image <= kLastImage; ++image)
        if (image != kept && StepRpt_IsUsed(w, image))
            applyFree(w, image, layer, list);
    SelList_FreeList(list);
    App_SetModified(w);
    Undo_PopTag(w);
    return 1;
}

int SrFlatten_FlattenPanel(Workspace* w, int kept)
{
    if (!w || StepRpt_CountUsed(w) == 0)
        return 0;
    // The selection has to be empty here, because the steps below append to it and
    // Explode_Selection then explodes everything it holds, including anything left from before.
    EditSel_ClearCurrent(w, 1);
    Undo_BeginNonUndoable(w);
    Ui_SetCursorShape(kUiCursorWait);
    // Nets first, so that their members are free objects by the time components and vias go.
    for (int image = 0; image <= kLastImage; ++image)
        if (image != kept && selectNetsOfImage(w, image))
            Explode_Selection(w, 0);
    // Image 0 is included, as for the nets above, so components and vias outside any image are
    // exploded too unless kept is 0. Each explode empties the selection, so the next image starts
    // with an empty one.
    for (int image = 0; image <= kLastImage; ++image)
        if (image != kept && selectCompsAndViasOfImage(w, image))
            Explode_Selection(w, 0);
    // This comes last because the explodes above make new free flashes and objects. The flashes of
    // a via with index 5 carry image 5, so they are gathered here and copied to the offsets of
    // that image.
    SelList* list = SelList_NewList();
    // There is no test for an image in use: objects of an image without offsets just lose their
    // index. The null layer stands for all layers.
    for (int image = 1; image <= kLastImage; ++image)
        if (image != kept)
            applyFree(w, image, nullptr, list);
    SelList_FreeList(list);
    Ui_SetCursorShape(kUiCursorArrow);
    App_SetModified(w);
    Undo_PopTag(w);
    return 1;
}

void Explode_RegisterNcFlattenCommands()
{
    Cmd_RegisterImmediate(kCmdExplodeNcStepRepeat, explodeNcCommand);
    Cmd_RegisterImmediate(kCmdExplodeNcMerged, explodeMergedCommand);
}
