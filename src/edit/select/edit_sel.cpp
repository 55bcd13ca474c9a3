// The selection primitives of the edit commands: highlight bits, selecting and dropping items,
// the pads and apertures behind items, and the per-editor previous selection.
#include "edit/select/edit_select.h"

#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/sel_access.h"
#include "picking/sel_current.h"
#include "picking/sel_list.h"
#include "picking/snap_obj.h"
#include "edit/select/edit_sel_state.h"
#include "model/comp.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/via.h"

// The three bit helpers work on a copy of the flags: the caller has to store the returned value,
// and the other bits come through unchanged.
uint8_t Edit_SetHiliteBit(uint8_t flags) { return static_cast<uint8_t>(flags | kEditHilite); }
uint8_t Edit_ClearHiliteBit(uint8_t flags) { return static_cast<uint8_t>(flags & ~kEditHilite); }
int Edit_TestHiliteBit(uint8_t flags) { return (flags & kEditHilite) ? 1 : 0; }

namespace {

// Kinds that rest on a drawn item are marked directly through the item in data[1]; the pin,
// component, net, node, via and drill kinds go through Sel_HighlightItem. Any other kind is left
// as it is.
void markByKind(SelItem* item)
{
    switch (item->kind) {
    case kSelObject:
    case kSelVertex:
    case kSelRefdes:
    case kSelDevname:
    case kSelCompGraphic:
        Item_Mark(static_cast<Item*>(item->data[1]));
        return;
    case kSelPartPin:
    case kSelPin:
    case kSelComponent:
    case kSelNet:
    case kSelNode:
    case kSelCompNode:
    case kSelVia:
    case kSelDrillSeq:
    case kSelDrill:
        Sel_HighlightItem(item);
        return;
    default:
        return;
    }
}

} // namespace

// Takes over the item: it ends up in the current selection or is released. The answer is 1 for any
// non-null item, even if appending failed, so the caller must not use the pointer afterwards on
// the strength of that result.
int EditSel_SelectItem(Workspace* w, SelItem* item)
{
    if (!item)
        return 0;
    markByKind(item);
    Sel_AppendOrRelease(Sel_CurrentList(w), item);
    return 1;
}

// Made for dropping while walking a list: the successor is read before the item is released and
// then returned. Null means either that the last item was dropped or that the item was not in the
// list.
SelItem* EditSel_DropItem(SelList* list, SelItem* item)
{
    if (!list || !item)
        return nullptr;
    SelItem* next = item->next;
    if (!SelList_Unlink(list, item))
        return nullptr;
    Sel_UnhighlightItem(item);
    SelList_ReleaseItem(item);
    return next;
}

PickFilter* Edit_BeginPicking(Workspace* w, PickFilter* old, int32_t* savedSnap)
{
    *savedSnap = Snap_IsObjectSnapOn(w);
    // The snap switch has to be saved before this line turns it on, or the caller would later
    // restore 1 instead of the user's setting. The new filter belongs to the caller, and `old` is
    // no longer valid.
    Snap_Enable(w, 1);
    Filt_Free(w, old);
    return Filt_New(w);
}

int EditSel_ClearCurrent(Workspace* w, int unhighlight)
{
    SelList* list = Sel_CurrentList(w);
    if (SelList_IsEmpty(list))
        return 0;
    // The highlight is reached through the items, so it must be taken off before the list is
    // cleared. With 0 the objects stay lit after the selection is gone.
    if (unhighlight)
        for (SelItem* i = list->first; i; i = i->next)
            Sel_UnhighlightItem(i);
    SelList_Clear(list);
    return 1;
}

void EditSel_DropMarkedCurrent(Workspace* w)
{
    Sel_DropMarked(Sel_CurrentList(w));
    // The remembered item may be among those just dropped, so the pointer is reset to keep it from
    // outliving its item.
    if (EditSelWsState* s = Edit_SelState(w))
        s->lastDropped = nullptr;
}

SelItem* Edit_LastDroppedItem(Workspace* w)
{
    EditSelWsState* s = Edit_SelState(w);
    return s ? s->lastDropped : nullptr;
}

void Edit_SetLastDroppedItem(Workspace* w, SelItem* item)
{
    if (EditSelWsState* s = Edit_SelState(w))
        s->lastDropped = item;
}

// Pins and vias answer 0 here because their aperture depends on the layer; EditSel_PadOnLayer
// finds it for them.
int32_t EditSel_ItemAperture(Workspace* w, const SelItem* item)
{
    if (!item)
        return 0;
    switch (item->kind) {
    case kSelObject:
    case kSelVertex:
    case kSelSegment: {
        const Item* object = static_cast<const Item*>(Sel_ItemObject(item));
        return object ? object->aperture : 0;
    }
    case kSelNode: {
        const NetNode* node = static_cast<const NetNode*>(Sel_ItemNode(item));
        return node ? Node_GetAperture(w, node) : 0;
    }
    default:
        return 0;
    }
}

Padstack* EditSel_ItemPadstack(Workspace*, const SelItem* item)
{
    if (!item)
        return nullptr;
    if (item->kind == kSelPartPin || item->kind == kSelPin) {
        const Pin* pin = static_cast<const Pin*>(Sel_ItemPin(item));
        return pin ? pin->padstack : nullptr;
    }
    if (item->kind == kSelVia) {
        const Via* via = static_cast<const Via*>(Sel_ItemVia(item));
        return via ? via->padstack : nullptr;
    }
    return nullptr;
}

// Answers 0 when a pad was found and 1 when not, the reverse of the neighbouring functions. Both
// outputs are optional and are written in either case; without a pad they become -1 and (0,0).
// Aperture 0 counts as found, since only negative values mean none.
int EditSel_PadOnLayer(Workspace* w, const SelItem* item, Layer* layer, int32_t* aperture, GeomPoint* at)
{
    int32_t found = -1;
    GeomPoint where{0, 0};
    if (item && layer) {
        if (item->kind == kSelPin) {
            const auto* c = static_cast<const PlacedComp*>(Sel_ItemComponent(item));
            const Pin* pin = static_cast<const Pin*>(Sel_ItemPin(item));
            if (c && pin && (found = Pin_PadApertureOnLayerMapped(w, c, pin, layer)) >= 0) {
                where = GeomPoint{pin->x, pin->y};
                // A pin's position is stored relative to its component and has to be transformed;
                // nodes and vias are used with their coordinates as stored.
                XfPoint_ComponentPointToWorld(c, &where);
            }
        } else if (item->kind == kSelNode) {
            const NetNode* node = static_cast<const NetNode*>(Sel_ItemNode(item));
            if (node && node->layer == layer) {
                found = Node_GetAperture(w, node);
                where = GeomPoint{node->x, node->y};
            }
        } else if (item->kind == kSelVia) {
            const Via* via = static_cast<const Via*>(Sel_ItemVia(item));
            if (via && (found = Pstk_PadAperture(via->padstack, layer)) >= 0)
                where = GeomPoint{via->x, via->y};
        }
    }
    // A node sets its position before its aperture is judged, so a negative aperture needs the
    // position reset here.
    if (found < 0)
        where = GeomPoint{0, 0};
    if (aperture)
        *aperture = found < 0 ? -1 : found;
    if (at)
        *at = where;
    return found < 0 ? 1 : 0;
}

void EditSel_RememberSelection(int subCommand, const SelList* list, SelList* previous)
{
    if (!previous)
        return;
    // Clearing comes first, so vertex and segment edits leave an empty previous selection rather
    // than an older one. The range test relies on those sub-commands being numbered consecutively.
    SelList_Clear(previous);
    if (subCommand >= kEditSubMoveVertex && subCommand <= kEditSubDeleteSegment)
        return;
    // The items are copied, so the previous selection survives the clearing of the current one.
    // `list` and `previous` must be different lists, as `previous` has just been emptied.
    for (const SelItem* i = list ? list->first : nullptr; i; i = i->next)
        SelList_Append(previous, SelList_CopyItem(i));
}

SelList* Edit_PreviousList(Workspace* w)
{
    EditSelWsState* s = Edit_SelState(w);
    // The editor mode indexes an array of kEditorCount lists, so a mode outside 0 to kEditorCount
    // - 1 gets null, which callers must check.
    if (!s || w->editorMode < 0 || w->editorMode >= kEditorCount)
        return nullptr;
    return s->previous[w->editorMode];
}
