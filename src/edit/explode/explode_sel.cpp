// The explode operations over the current selection, and the via and net explodes.
#include <vector>

#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_registry.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "picking/sel_list.h"
#include "edit/edit_services.h"
#include "edit/explode/explode.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
#include "library/text_layout.h"
#include "model/font_rec.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/poly_params.h"
#include "model/via.h"

namespace {

// Replaces the selected records with the simpler records they stand for: a text by strokes, a
// polygon by its fill, a custom flash by figures or one standard flash, a via by flashes. Both
// command operations enter through Explode_Selection, which settles for the whole run whether it
// can be undone, then takes items off the current selection and passes them to a handler chosen by
// item kind. The handlers that delete a text, polygon, flash, via or component here do so last,
// after its replacement exists, so a failed step leaves the original standing. Selection items
// hold plain pointers to records, so items whose record another item's explode would free have to
// leave the list first.
constexpr int32_t kSelObjectKind = 1;
constexpr int32_t kSelViaAltKind = 22;
constexpr int kMsgFontModule = 426;
constexpr int kMsgFontNotLoaded = 1;

// The kind test comes first because data[1] holds an Item only for this kind; for a via the same
// slot holds a Via.
bool isPolygonItem(const SelItem* s)
{
    return s->kind == kSelObjectKind && Item_GetKind(static_cast<const Item*>(s->data[1])) == kItemPolygon;
}

// A flash sits in data[0] but a via in data[1]. A free member gives null, and so does an item that
// is a net itself, which keeps the second pass of dropMembersOfSelectedNets from dropping the
// selected nets.
Net* netOfMember(const SelItem* s)
{
    switch (s->kind) {
    case kSelNode:
        return static_cast<const NetNode*>(s->data[0])->net;
    case kSelVia:
    case kSelViaAltKind:
        return static_cast<const Via*>(s->data[1])->net;
    default:
        return nullptr;
    }
}

// A net exploded frees or moves every record it holds, so a net named again, or a flash or via of
// a selected net, is dropped from the selection before anything is exploded.
void dropMembersOfSelectedNets(SelList* sel)
{
    // Holds each selected net once, and the addresses are only compared. For a selection of net A,
    // a flash of A and net A again, the first pass records A and drops its repeat, and the second
    // pass drops the flash.
    std::vector<const void*> nets;
    for (SelItem* s = sel->first; s;) {
        // The successor is read now because the item may be unlinked and released before the loop
        // moves on.
        SelItem* next = s->next;
        const void* net = s->kind == kSelNet ? s->data[0] : nullptr;
        bool named = false;
        for (const void* n : nets)
            named = named || n == net;
        if (net && !named)
            nets.push_back(net);
        if (named && SelList_Unlink(sel, s)) {
            Sel_UnhighlightItem(s);
            SelList_ReleaseItem(s);
        }
        s = next;
    }
    // This needs a pass of its own: a flash or via may stand in the list ahead of its net, so the
    // set of nets is complete only once the first pass has ended.
    for (SelItem* s = sel->first; s;) {
        SelItem* next = s->next;
        const Net* owner = netOfMember(s);
        bool named = false;
        for (const void* n : nets)
            named = named || (owner && n == owner);
        if (named && SelList_Unlink(sel, s)) {
            Sel_UnhighlightItem(s);
            SelList_ReleaseItem(s);
        }
        s = next;
    }
}

bool holdsNetsOrPolygons(const SelList* sel)
{
    for (const SelItem* s = sel->first; s; s = s->next)
        if (s->kind == kSelNet || isPolygonItem(s))
            return true;
    return false;
}

void explodeText(Workspace* w, const SelItem* s)
{
    auto* list = static_cast<SList*>(s->data[0]);
    if (list)
        Explode_Text(w, list, static_cast<Item*>(s->data[1]));
}

void explodeObject(Workspace* w, const SelItem* s)
{
    switch (Item_GetKind(static_cast<const Item*>(s->data[1]))) {
    case kItemText:
        explodeText(w, s);
        break;
    case kItemPolygon:
        Explode_Polygon(w, static_cast<SList*>(s->data[0]), static_cast<Item*>(s->data[1]));
        break;
    default:
        break;
    }
}

// A custom-aperture flash whose definition is a standard shape becomes one flash of that
// standard aperture at the shape's centre, with the node's net and image.
bool explodeStandardShape(Workspace* w, const NetNode* node, const Aperture* ap, SList* list)
{
    int32_t xSize = 0, ySize = 0;
    GeomPoint offset{};
    // Type 0 covers both the setting being off and a definition that matches no standard shape;
    // either way the caller goes on to Explode_CustomFlash.
    const int type = w->settings && w->settings->explodeCustomsMode
                         ? Edit_Services().matchStandardShape(w, ap, &xSize, &ySize, &offset)
                         : 0;
    if (type == 0)
        return false;
    // A round aperture is defined by one size, so a round match of 50 by 50 is passed as 50 and 0.
    const int32_t index =
        Dcode_Define(Dcode_TableOf(w), type, xSize, type == kApTypeRound ? 0 : ySize, 0, nullptr, nullptr);
    if (index < 0)
        return false;
    // The match offset is added to the flash position: a flash at (1000, 2000) with offset (10,
    // -5) is remade at (1010, 1995).
    NetNode* made = Node_Create(w, list, node->x + offset.x, node->y + offset.y, node->layer, index, node->net, 1);
    if (made)
        Node_SetImage(made, Node_GetImage(node));
    return made != nullptr;
}

// Any other custom-aperture flash gives the figures of its definition; the node goes with undo
// once its replacement was made.
void explodeFlash(Workspace* w, const SelItem* s, ExplodeCustomCache* cache)
{
    NetNode* node = static_cast<NetNode*>(s->data[0]);
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), node->aperture);
    // A flash with a standard aperture is already in its simplest form and stays as it is, though
    // its item still leaves the selection.
    if (ApBase_GetType(ap) != kApTypeCustom)
        return;
    int isDesign = 0;
    SList* list = node->net ? node->net->nodes : Node_EditorList(w, &isDesign);
    // The figures are made only when the standard shape was not, so a flash does not get both
    // replacements. If neither is made, the flash stays.
    if (explodeStandardShape(w, node, ap, list) || Explode_CustomFlash(w, node, list, cache))
        Node_Delete(w, list, node, 1);
}

// The via's flashes are made first, in its net's node list (the editor's for a free via), owned by
// its net; only when all were made is the via deleted.
void explodeVia(Workspace* w, const SelItem* s)
{
    auto* list = static_cast<SList*>(s->data[0]);
    auto* via = static_cast<Via*>(s->data[1]);
    Net* net = via->net;
    SList* nodes = net ? net->nodes : Node_EditorList(w, nullptr);
    if (!nodes)
        nodes = Node_DesignList(w);
    // Only -1, meaning a flash could not be made, keeps the via. A count of 0, as from a padstack
    // whose pads have no aperture, still lets it be deleted.
    if (Explode_ViaToFlashes(w, via, nodes, net, 1) >= 0)
        Pstk_DeleteVia(w, list, via);
}

void explodeComponent(Workspace* w, const SelItem* s)
{
    auto* c = static_cast<PlacedComp*>(s->data[0]);
    if (Explode_Component(w, c))
        Comp_Delete(w, Comp_DesignList(w), c);
}

// An item of a kind not listed here changes nothing in the design, yet the caller has already
// taken it off the selection and releases it.
void explodeItem(Workspace* w, const SelItem* s, ExplodeCustomCache* cache)
{
    switch (s->kind) {
    case kSelObjectKind:
        explodeObject(w, s);
        break;
    case kSelComponent:
        explodeComponent(w, s);
        break;
    case kSelNet:
        Explode_Net(w, static_cast<Net*>(s->data[0]), 1);
        break;
    case kSelNode:
        explodeFlash(w, s, cache);
        break;
    case kSelVia:
    case kSelViaAltKind:
        explodeVia(w, s);
        break;
    case kSelSymbolInst:
        Explode_SymbolInstance(w, static_cast<SymbolInst*>(s->data[1]));
        break;
    default:
        break;
    }
}

uint8_t explodeFillOp(Workspace* w, const CmdOpCall& call)
{
    Explode_Selection(w, call.a[0]);
    return 1;
}

uint8_t explodeOp(Workspace* w, const CmdOpCall&)
{
    Explode_Selection(w, -1);
    return 1;
}

} // namespace

// Returns 1 when the strokes have taken the text's place; each return of 0 leaves the text in its
// list.
int Explode_Text(Workspace* w, SList* list, Item* text)
{
    if (!w || !list || Item_GetKind(text) != kItemText)
        return 0;
    DrawAttr attr{};
    Item_GetDrawAttr(text, &attr);
    SList* strokes = TextLayout_ItemToStrokes(w, &attr, text, nullptr, nullptr, kTextAdvance);
    if (!strokes)
        return 0;
    const TextStyle* style = Item_TextGetStyle(text);
    // With no strokes the text would vanish without a replacement, so it is kept. The warning is
    // limited to a style whose font is not loaded; other empty layouts end silently.
    if (!Item_First(strokes)) {
        if (style && style->font && !(style->font->flags & kFontLoaded))
            Ui_WarningBox(w, Msg_GetText(kMsgFontModule, kMsgFontNotLoaded), nullptr);
        TextLayout_FreeStrokes(w, strokes);
        return 0;
    }
    // The layers an item shows on depend on its span, so the strokes take over the text's span to
    // go on showing where the text did.
    for (Item* stroke = Item_First(strokes); stroke; stroke = stroke->next) {
        stroke->spanMode = text->spanMode;
        stroke->spanType = text->spanType;
    }
    // A text referenced by an owner hands its strokes and their references to that owner;
    // otherwise they go into the text's own list, with a null entry if the text has no reference
    // link.
    const ItemRef* entry = text->refLink ? Item_GetRefEntry(text) : nullptr;
    if (entry && entry->owner)
        Item_SpliceListWithRefsTo(w, strokes, entry->owner);
    else
        Item_SpliceListAuto(w, strokes, list, entry);
    // The strokes now belong to the list they were spliced into, so just the header is freed,
    // unlike the empty case above, which frees the whole layout result.
    Node_FreeListHeader(strokes);
    Item_Delete(w, list, text, 1);
    return 1;
}

// The existing fill is moved out rather than computed anew: fill kinds 1 and 2 give child items,
// kind 3 gives flashes, and another kind returns 0. The fill goes to the editor's list, while the
// list passed in is used to delete the polygon.
int Explode_Polygon(Workspace* w, SList* list, Item* polygon)
{
    int32_t kind = -1;
    if (!w || !list || PolyParams_GetFillKind(polygon, &kind) != kPolyAccessOk)
        return 0;
    int design = 0;
    if (kind == 1 || kind == 2) {
        SList* fills = nullptr;
        SList* to = Item_EditorItemList(w, &design);
        if (PolyParams_GetChildItems(polygon, &fills) != kPolyAccessOk || !fills || !to)
            return 0;
        Item_SpliceListAuto(w, fills, to, design ? to : nullptr);
    } else if (kind == 3) {
        SList* flashes = nullptr;
        SList* to = Node_EditorList(w, &design);
        if (PolyParams_GetFillFlashes(polygon, &flashes) != kPolyAccessOk || !flashes || !to)
            return 0;
        if (design)
            Node_MoveListToLayer(w, flashes, to, polygon->layer, nullptr);
        else
            Node_MoveList(flashes, to, nullptr);
    } else {
        return 0;
    }
    Item_Delete(w, list, polygon, 1);
    return 1;
}

// Works all or nothing and returns the number of flashes made. Pads with apertures 5, -1 and 7
// give two flashes and a result of 2; if the flash for 7 fails, the one for 5 is deleted again and
// the result is -1.
int Explode_ViaToFlashes(Workspace* w, const Via* via, SList* nodes, Net* owner, int enter)
{
    if (!w || !via || !nodes)
        return 0;
    std::vector<NetNode*> made;
    for (const PadstackPad* pad = via->padstack ? via->padstack->firstPad : nullptr; pad; pad = pad->next) {
        if (pad->aperture < 0)
            continue;
        NetNode* node = Node_Create(w, nodes, via->x, via->y, pad->layer, pad->aperture, owner, enter);
        if (!node) {
            for (NetNode* n : made)
                Node_Delete(w, nodes, n, 1);
            return -1;
        }
        // The flash inherits the via's step-and-repeat index, so later flattening, which finds
        // flashes by this field, still repeats it.
        node->image = via->stepIndex;
        made.push_back(node);
    }
    return static_cast<int>(made.size());
}

// The flashes get no net, and the vias themselves are not deleted here. A failure takes back the
// flashes of the failing via, while those of earlier vias remain.
int Explode_ViasOfList(Workspace* w, const SList* vias, SList* nodes)
{
    int count = 0;
    for (const Via* via = Via_First(vias); via; via = via->next) {
        int made = Explode_ViaToFlashes(w, via, nodes, nullptr, 1);
        if (made < 0)
            return -1;
        count += made;
    }
    return count;
}

void Explode_Net(Workspace* w, Net* net, int dropFills)
{
    Net_ExplodeOne(w, net, dropFills);
}

// Returns 1 for any selection that was not empty, even if no item in it could be exploded.
int Explode_Selection(Workspace* w, int32_t)
{
    SelList* sel = w ? Sel_CurrentList(w) : nullptr;
    if (SelList_IsEmpty(sel))
        return 0;
    // Settled before the loop because the loop empties the list, and the same answer must decide
    // whether the tag is popped at the end. One polygon among ten texts makes the whole run
    // non-undoable.
    const bool nonUndoable = holdsNetsOrPolygons(sel);
    if (nonUndoable) {
        dropMembersOfSelectedNets(sel);
        Undo_BeginNonUndoable(w);
    }
    App_SetModified(w);
    Undo_EndStep(w);
    // One cache serves every custom flash of this run and ends with it, so nothing in it outlives
    // the call.
    ExplodeCustomCache cache;
    // The head is taken anew on each turn instead of following next pointers. The highlight is
    // removed while the record still exists, since the handler may delete that record.
    while (SelItem* s = Sel_RemoveFirst(sel)) {
        Sel_UnhighlightItem(s);
        explodeItem(w, s, &cache);
        SelList_ReleaseItem(s);
    }
    if (nonUndoable)
        Undo_PopTag(w);
    return 1;
}

void Explode_RegisterOps()
{
    Cmd_RegisterOp(kOpExplodeFill, explodeFillOp);
    Cmd_RegisterOp(kOpExplode, explodeOp);
}
