// Step-and-repeat flattening of the whole design.
#include "edit/explode/steprpt_flatten.h"

#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_registry.h"
#include "edit/xform/xf_edit.h"
#include "edit/xform/xf_transform.h"
#include "journal/undo_journal.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/sel_item.h"
#include "model/steprpt.h"
#include "model/via.h"
#include "platform/ui/ui_msgbox.h"

namespace {

// Turns the repeats of step-and-repeat images into real records. For each image in use, the marked
// originals are gathered into one shared selection list, lose their index and are copied to the
// image's offsets by SrFlatten_ApplyImage. That call also empties the list, so the next sort of
// object starts from nothing. NC data follows after all images, and the table is freed last
// because both steps read their offsets from it.
constexpr int kMsgExplode = 643;
// Index 0 marks an object that belongs to no image, so the loop over images starts at 1.
constexpr int kLastImage = 254;
constexpr int32_t kSelLayerObject = 1;

void collectComponents(Workspace* w, int image, SelList* list)
{
    for (PlacedComp* c = Comp_DesignList(w)->head; c; c = c->next)
        if (c->stepRepeat == image) {
            // Cleared before the copying, so that neither the original nor its copies still count
            // as part of the image.
            c->stepRepeat = 0;
            SelList_Append(list, SelList_NewItem(kSelComponent, c, nullptr, nullptr, nullptr));
        }
}

void collectVias(SList* vias, int image, SelList* list)
{
    for (Via* v = Via_First(vias); v; v = v->next)
        if (v->stepIndex == image) {
            v->stepIndex = 0;
            // Records the list in data[0] and the via in data[1], the layout that the via explode
            // also reads.
            SelList_Append(list, SelList_NewItem(kSelVia, vias, v, nullptr, nullptr));
        }
}

void collectNodes(SList* nodes, int image, SelList* list)
{
    // Deleted flashes can still be linked in the list, so they are passed over here; otherwise
    // they would be copied to every offset.
    for (NetNode* n = Node_First(nodes); n; n = Node_Next(n))
        if (n->image == image && !Node_IsDeleted(n)) {
            n->image = 0;
            SelList_Append(list, SelList_NewItem(kSelNode, n, nullptr, n->layer, nullptr));
        }
}

void collectItems(SList* items, int image, SelList* list)
{
    for (Item* i = Item_First(items); i; i = i->next)
        if (i->tag == image) {
            i->tag = 0;
            SelList_Append(list, SelList_NewItem(kSelLayerObject, items, i, nullptr, i->layer));
        }
}

// One image: each sort collected (its index cleared) and copied before the next sort is collected,
// so the copies of one sort are never collected again.
void flattenImage(Workspace* w, int image, SelList* list)
{
    NetList* nets = Net_DesignList(w);
    collectComponents(w, image, list);
    SrFlatten_ApplyImage(w, image, list);
    collectVias(Via_DesignList(w), image, list);
    // Vias held by nets join the free ones in the same list, so a single copy pass serves both.
    for (Net* n = nets->head; n; n = n->next)
        collectVias(n->vias, image, list);
    SrFlatten_ApplyImage(w, image, list);
    SList* nodes = Node_EditorList(w, nullptr);
    collectNodes(nodes ? nodes : Node_DesignList(w), image, list);
    for (Net* n = nets->head; n; n = n->next)
        collectNodes(n->nodes, image, list);
    SrFlatten_ApplyImage(w, image, list);
    collectItems(Dsn_Items(w), image, list);
    for (Net* n = nets->head; n; n = n->next)
        collectItems(n->objects, image, list);
    SrFlatten_ApplyImage(w, image, list);
}

int32_t explodePanelCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    // A run that is not interactive skips the question and flattens at once. The result is 0
    // whether the user cancels or not.
    if (w->interactive) {
        const std::string text = std::string(Msg_GetText(kMsgExplode, 59)) + Msg_GetText(kMsgExplode, 51) +
                                 Msg_GetText(kMsgExplode, 50);
        if (Ui_MessageBoxFlags(w, text.c_str(), Msg_GetText(kMsgExplode, 60), kMbOkCancel | kMbIconExclamation) !=
            kIdOk)
            return 0;
    }
    SrFlatten_ExplodeAll(w);
    return 0;
}

} // namespace

// Offsets count from the originals: a via at x 10 with offsets 100 and 200 ends as vias at 10, 110
// and 210. An image without offsets makes no copies, but the list is still emptied.
void SrFlatten_ApplyImage(Workspace* w, int image, SelList* list)
{
    if (!w || SelList_IsEmpty(list))
        return;
    int32_t dx = 0;
    int32_t dy = 0;
    // The previous entry is passed back to get the next, starting from null, and dx and dy are
    // refilled by each call.
    for (const StepRptOffset* o = StepRpt_NextOffset(w, image, &dx, &dy, nullptr); o;
         o = StepRpt_NextOffset(w, image, &dx, &dy, o)) {
        Xf_EditListQuiet(w, list, XfTransform{dx, dy, 0, 0, 0.0, 0}, kXfDrawNone, kXfCopy);
    }
    SelList_Clear(list);
}

int SrFlatten_ExplodeAll(Workspace* w)
{
    if (!w || StepRpt_CountUsed(w) == 0)
        return 0;
    // SrFlatten_ExplodeNc opens and pops a tag of its own inside this one, so each begin needs its
    // matching pop.
    Undo_BeginNonUndoable(w);
    SelList* list = SelList_NewList();
    for (int image = 1; image <= kLastImage; ++image)
        if (StepRpt_IsUsed(w, image))
            flattenImage(w, image, list);
    SelList_FreeList(list);
    // Must run before the table is freed: with an empty table it returns at once and the NC
    // elements would keep their index without being copied.
    SrFlatten_ExplodeNc(w);
    StepRpt_FreeAll(w);
    App_SetModified(w);
    Undo_PopTag(w);
    return 1;
}

void Explode_RegisterFlattenCommand()
{
    Cmd_RegisterImmediate(kCmdExplodePanel, explodePanelCommand);
    Explode_RegisterNcFlattenCommands();
}
