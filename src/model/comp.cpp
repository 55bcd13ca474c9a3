// Placed components: accessors, creation, copying and deletion with undo.
#include "model/comp.h"

#include <cstring>

#include "core/mem_alloc.h"
#include "core/str_text.h"
#include "journal/undo_journal.h"
#include "model/internal/chain_link.h"
#include "model/attr.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/model_undo.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/pin.h"

namespace {

// Builds, copies, reads and deletes placed components, offering list changes to the undo journal.
// Reads of pins, items and texts go to the part's lists unless its type is kPartOwnLists, though a
// component also has list headers of its own. Comp_New leaves the record outside any list;
// Comp_Create also appends and records it. Comp_Delete hands the record and its headers to the
// journal or frees them, while Comp_Destroy frees without recording. The part's useCount rises in
// build and Comp_Relink and falls in Comp_Delete, Comp_Destroy and Comp_UnlinkRaw, so these calls
// must pair up.
bool sharesLists(const PlacedComp* c) { return c && Part_Type(c->part) != kPartOwnLists; }

char* copyText(const char* text)
{
    if (!text)
        return nullptr;
    size_t length = std::strlen(text);
    auto* copy = static_cast<char*>(Mem_Alloc(static_cast<int>(length + 1)));
    std::memcpy(copy, text, length + 1);
    return copy;
}

void freeText(char*& text)
{
    // The size is measured again from the text and must equal the allocated one, so a stored
    // string can't be shortened in place.
    if (text)
        Mem_Free(text, static_cast<int>(std::strlen(text) + 1));
    text = nullptr;
}

const char* firstTextString(Workspace* w, const SList* texts)
{
    // Only the first item counts: if it is not a text, the answer is null even when a text
    // follows.
    const Item* first = Item_First(texts);
    return Item_GetKind(first) == kItemText ? Item_TextGetShown(w, first) : nullptr;
}

void setTextStrings(SList* texts, const char* text)
{
    for (Item* item = Item_First(texts); item; item = item->next)
        Item_TextSetString(item, text);
}

void freeNodeChain(SList*& nodes)
{
    if (!nodes)
        return;
    for (NetNode* n = static_cast<NetNode*>(nodes->head); n;) {
        // The link is read before the node that holds it is freed.
        NetNode* next = n->next;
        Node_Free(n);
        n = next;
    }
    Node_FreeListHeader(nodes);
    nodes = nullptr;
}

// Hands a header to the journal (taking it off the component) or frees it.
template <class Header>
void releaseHeader(Workspace* w, PlacedComp* c, Header*& field, int kind, void (*free)(Header*))
{
    Header* header = field;
    // The field is cleared in both cases. Otherwise Comp_Free would later free a header that the
    // journal owns or that is already gone.
    field = nullptr;
    if (header && !Undo_Record(w, kUndoOpRemoved, kind, c, header, nullptr, nullptr))
        free(header);
}

void freeSList(SList* list) { Node_FreeListHeader(list); }
void freePins(PinList* list) { Pin_FreeListHeader(list); }
void freeAttrs(AttrList* list) { Attr_FreeList(list); }

void recordInsert(Workspace* w, PlacedComp* c, void* header, int kind)
{
    if (header)
        Undo_Record(w, kUndoOpInserted, kind, c, header, nullptr, nullptr);
}

// Steps 1-8 of a creation: the record, its lists (each list recorded when `record`), copies of
// the given items and pins, and the definition's box.
PlacedComp* build(Workspace* w, PartDef* part, int32_t x, int32_t y, double rotation, int32_t mirror,
                  const PinList* pins, const SList* items, bool record)
{
    auto* c = static_cast<PlacedComp*>(Mem_TryAlloc(sizeof(PlacedComp)));
    if (!c)
        return nullptr;
    *c = PlacedComp{};
    c->x = x;
    c->y = y;
    c->pins = Pin_NewList();
    c->rotation = rotation;
    c->part = part;
    c->items = Node_NewList();
    c->refdesTexts = Node_NewList();
    c->devnameTexts = Node_NewList();
    c->nodes = Node_NewList();
    c->attrs = Attr_NewList();
    // Headers are recorded while still empty, ahead of anything their contents record. The node
    // list gets no entry; it stays with the component and goes in Comp_Free.
    if (record) {
        recordInsert(w, c, c->pins, kUndoKindComponentPins);
        recordInsert(w, c, c->items, kUndoKindComponentItems);
        recordInsert(w, c, c->refdesTexts, kUndoKindRefDesTexts);
        recordInsert(w, c, c->devnameTexts, kUndoKindDeviceTexts);
        recordInsert(w, c, c->attrs, kUndoKindComponentAttrs);
    }
    c->mirror = mirror;
    if (part)
        ++part->useCount;
    if (items)
        Item_CopyList(w, items, c->items);
    for (const Pin* p = pins ? pins->first : nullptr; p; p = p->next) {
        Pin* made = Pin_Create(w, c->pins, p->padstack, p->x, p->y, p->kind, p->aperture, p->side, p->name);
        if (record)
            made->padstackIndex = p->padstackIndex;
    }
    // The box is copied, so a later change to the part's box does not reach this component by
    // itself.
    c->defBox = Part_GetBox(part);
    return c;
}

bool findBefore(const CompList* list, const PlacedComp* c, PlacedComp** before)
{
    *before = nullptr;
    // The result tells two cases apart that both can leave a null predecessor: true means the
    // component is the head, false that it isn't in the list.
    for (PlacedComp* p = list ? list->head : nullptr; p; p = p->next) {
        if (p == c)
            return true;
        *before = p;
    }
    return false;
}

} // namespace

CompList* Comp_DesignList(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    return d ? &d->comps : nullptr;
}

PlacedComp* Comp_GetNext(const PlacedComp* c) { return c ? c->next : nullptr; }
GeomPoint Comp_GetPosition(const PlacedComp* c) { return c ? GeomPoint{c->x, c->y} : GeomPoint{0, 0}; }
double Comp_GetRotation(const PlacedComp* c) { return c ? c->rotation : 0.0; }
int32_t Comp_GetMirror(const PlacedComp* c) { return c ? c->mirror : 0; }
PartDef* Comp_GetPartDef(const PlacedComp* c) { return c ? c->part : nullptr; }
int Comp_GetStepRepeat(const PlacedComp* c) { return c ? c->stepRepeat : 0; }

void Comp_SetStepRepeat(PlacedComp* c, int value)
{
    if (c)
        c->stepRepeat = static_cast<uint8_t>(value);
}

AttrList* Comp_GetAttributes(const PlacedComp* c) { return c ? c->attrs : nullptr; }
// For a sharing part this is the part's own list, so a change made through it shows in other
// components of the same part.
PinList* Comp_GetPins(const PlacedComp* c) { return !c ? nullptr : sharesLists(c) ? Part_Pins(c->part) : c->pins; }
SList* Comp_GetItems(const PlacedComp* c) { return !c ? nullptr : sharesLists(c) ? Part_Graphic(c->part) : c->items; }

SList* Comp_GetRefdesTexts(const PlacedComp* c)
{
    return !c ? nullptr : sharesLists(c) ? Part_RefdesItems(c->part) : c->refdesTexts;
}

SList* Comp_GetDevnameTexts(const PlacedComp* c)
{
    return !c ? nullptr : sharesLists(c) ? Part_DevnameItems(c->part) : c->devnameTexts;
}

PinList* Comp_GetMechPins(const PlacedComp* c) { return c ? Part_MechPins(c->part) : nullptr; }

SList* Comp_GetNodes(const PlacedComp* c)
{
    if (!c)
        return nullptr;
    // The part's nodes answer only for a kPartShared part placed without rotation or mirroring and
    // without nodes of its own. Once rotated by 90 degrees, the component answers its own list,
    // even an empty one.
    if (Part_Type(c->part) != kPartShared || Comp_HasOwnNodes(c) || Comp_IsTransformed(c))
        return c->nodes;
    return Part_Nodes(c->part);
}

Box Comp_GetDefBox(const PlacedComp* c) { return c ? c->defBox : Box{0, 0, 0, 0}; }

const char* Comp_GetRefdes(Workspace* w, const PlacedComp* c)
{
    if (!c)
        return nullptr;
    // An empty string means that the part shares its lists; null means no component or no text to
    // read.
    if (sharesLists(c))
        return "";
    // The stored string wins; without one, the first text item answers.
    return c->refdes ? c->refdes : firstTextString(w, c->refdesTexts);
}

const char* Comp_GetDevname(Workspace* w, const PlacedComp* c)
{
    if (!c)
        return nullptr;
    if (sharesLists(c))
        return "";
    return c->devname ? c->devname : firstTextString(w, c->devnameTexts);
}

void Comp_SetRefdes(PlacedComp* c, const char* text)
{
    // Reads answer an empty string for a sharing part, so a name stored here would not show.
    if (!c || sharesLists(c))
        return;
    freeText(c->refdes);
    c->refdes = copyText(text);
    // The text items are updated too, so that what they hold agrees with the stored string.
    setTextStrings(c->refdesTexts, text);
}

void Comp_SetDevname(PlacedComp* c, const char* text)
{
    if (!c || sharesLists(c))
        return;
    freeText(c->devname);
    c->devname = copyText(text);
    setTextStrings(c->devnameTexts, text);
}

int Comp_IsMarked(const PlacedComp* c) { return c && (c->mark & kCompMark) ? 1 : 0; }

void Comp_Mark(PlacedComp* c)
{
    if (c)
        c->mark |= kCompMark;
}

void Comp_Unmark(PlacedComp* c)
{
    if (c)
        c->mark &= static_cast<uint8_t>(~kCompMark);
}

int Comp_HasOwnNodes(const PlacedComp* c) { return c && Node_First(c->nodes) ? 1 : 0; }
int Comp_SharesPartNodes(const PlacedComp* c) { return c && Part_Type(c->part) == kPartShared ? 1 : 0; }

int Comp_IsTransformed(const PlacedComp* c)
{
    if (!c)
        return 0;
    // Rotation counts only for a kPartShared part, mirroring for any. An own-lists part rotated by
    // 90 degrees with mirror 0 answers 0; with mirror 1 it answers 1.
    return (Part_Type(c->part) == kPartShared && c->rotation != 0.0) || c->mirror != 0 ? 1 : 0;
}

int Comp_IsUnmirroredCode(int32_t mirror) { return mirror == 0 || mirror == 3 ? 1 : 0; }

int Comp_PinOnPlacedSide(const PlacedComp* c, const Pin* pin)
{
    if (!c || !pin)
        return 0;
    // Mirror codes 0 and 3 accept padstack pins and single pads of side 0. Codes 1 and 2 accept
    // single pads of side 1 alone, and other codes accept nothing.
    if (Comp_IsUnmirroredCode(c->mirror))
        return pin->kind == kPinPadstack || (pin->kind == kPinSinglePad && pin->side == 0) ? 1 : 0;
    return (c->mirror == 1 || c->mirror == 2) && pin->kind == kPinSinglePad && pin->side == 1 ? 1 : 0;
}

int Comp_PinIndex(const PlacedComp* c, const Pin* pin)
{
    if (!pin)
        return -1;
    int i = 0;
    // Pins are compared by address in the list that Comp_GetPins answers, so for a sharing part
    // the pin must come from the part's list.
    const PinList* pins = Comp_GetPins(c);
    for (const Pin* p = pins ? pins->first : nullptr; p; p = p->next, ++i)
        if (p == pin)
            return i;
    return -1;
}

PlacedComp* Comp_Create(Workspace* w, CompList* list, PartDef* part, int32_t x, int32_t y, double rotation,
                        int32_t mirror, const PinList* pins, const SList* items)
{
    PlacedComp* c = build(w, part, x, y, rotation, mirror, pins, items, true);
    if (!c)
        return nullptr;
    // The predecessor goes into the journal entry as the place to put the component back; null
    // means it became the head.
    PlacedComp* before = Comp_Append(list, c);
    Undo_Record(w, kUndoOpInserted, kUndoKindComponent, list, c, before, nullptr);
    return c;
}

PlacedComp* Comp_New(Workspace* w, PartDef* part, int32_t x, int32_t y, double rotation, int32_t mirror,
                     const PinList* pins, const SList* items)
{
    // Tag 0 switches recording off while the component is built. The push and the pop must stay
    // paired, or the caller's later changes would run under the wrong tag.
    Undo_PushTag(w, 0);
    PlacedComp* c = build(w, part, x, y, rotation, mirror, pins, items, false);
    Undo_PopTag(w);
    return c;
}

PlacedComp* Comp_Copy(Workspace* w, const PlacedComp* c)
{
    if (!c)
        return nullptr;
    // The component's own lists are passed, not those Comp_GetPins and Comp_GetItems may take from
    // the part. The copy uses the same part and so shares its lists in the same way.
    PlacedComp* copy = Comp_New(w, c->part, c->x, c->y, c->rotation, c->mirror, c->pins, c->items);
    if (!copy)
        return nullptr;
    copy->mark = c->mark;
    copy->stepRepeat = c->stepRepeat;
    // The copy's refdes and devname strings stay null, so its names are read from these copied
    // texts.
    Item_CopyList(w, c->refdesTexts, copy->refdesTexts);
    Item_CopyList(w, c->devnameTexts, copy->devnameTexts);
    // Nodes and attributes take the target first, unlike Item_CopyList, which takes the source
    // first.
    Node_CopyList(w, copy->nodes, c->nodes, 0);
    Attr_CopyList(copy->attrs, c->attrs);
    // The build ran with recording off, so the attribute header is recorded here, under the
    // caller's tag.
    recordInsert(w, copy, copy->attrs, kUndoKindComponentAttrs);
    return copy;
}

PlacedComp* Comp_Append(CompList* list, PlacedComp* c)
{
    if (!list || !c)
        return nullptr;
    // The old tail is returned as the predecessor. Null comes back both for an empty list and when
    // nothing was appended.
    PlacedComp* before = list->tail;
    c->next = nullptr;
    if (before)
        before->next = c;
    else
        list->head = c;
    list->tail = c;
    return before;
}

PlacedComp* Comp_Delete(Workspace* w, CompList* list, PlacedComp* c)
{
    PlacedComp* before = nullptr;
    if (!c || !findBefore(list, c, &before))
        return nullptr;
    // The successor is read now because the record may be freed below. Null is also the answer for
    // the last component and for one that is not in the list.
    PlacedComp* after = c->next;
    Comp_Unmark(c);
    Chain_UnlinkBetween(list, before, after);
    // If the journal takes the record, it stays alive, so the header entries below that name it as
    // their container still have a component to refer to.
    int taken = Undo_Record(w, kUndoOpRemoved, kUndoKindComponent, list, c, before, after);
    // Contents go before their header: the items are deleted through c->items while it is still
    // set, and releaseHeader then clears the field.
    Item_DeleteAll(w, c->items, 1);
    releaseHeader<SList>(w, c, c->items, kUndoKindComponentItems, freeSList);
    Pin_DeleteAll(w, c->pins);
    releaseHeader<PinList>(w, c, c->pins, kUndoKindComponentPins, freePins);
    Item_DeleteAll(w, c->refdesTexts, 1);
    releaseHeader<SList>(w, c, c->refdesTexts, kUndoKindRefDesTexts, freeSList);
    Item_DeleteAll(w, c->devnameTexts, 1);
    releaseHeader<SList>(w, c, c->devnameTexts, kUndoKindDeviceTexts, freeSList);
    // Attributes need no separate deletion, as freeing this header frees the whole list. The nodes
    // are not released here and stay with the record.
    releaseHeader<AttrList>(w, c, c->attrs, kUndoKindComponentAttrs, freeAttrs);
    // The count falls even when the journal keeps the record; Comp_Relink raises it again when the
    // component is put back.
    if (c->part)
        --c->part->useCount;
    if (!taken)
        Comp_Free(w, c);
    return after;
}

void Comp_DeleteAll(Workspace* w, CompList* list)
{
    // Deleting from the head finds the component at the first step of the search, and each pass
    // moves the head on until the list is empty.
    while (list && list->head)
        Comp_Delete(w, list, list->head);
}

void Comp_Destroy(Workspace* w, PlacedComp* c)
{
    if (!c)
        return;
    // With tag 0 nothing below reaches the journal, so the contents are really freed. The
    // component must already be out of its list, since it is not unlinked here.
    Undo_PushTag(w, 0);
    Item_DeleteList(w, c->items, 1);
    Pin_DeleteAll(w, c->pins);
    Pin_FreeListHeader(c->pins);
    Item_DeleteList(w, c->refdesTexts, 1);
    Item_DeleteList(w, c->devnameTexts, 1);
    Attr_FreeList(c->attrs);
    // Comp_Free frees the headers it still finds, so these must be null by then.
    c->items = c->refdesTexts = c->devnameTexts = nullptr;
    c->pins = nullptr;
    c->attrs = nullptr;
    Undo_PopTag(w);
    if (c->part)
        --c->part->useCount;
    Comp_Free(w, c);
}

void Comp_Free(Workspace*, PlacedComp* c)
{
    // The part's useCount is left alone: Comp_Delete and Comp_Destroy have already lowered it, and
    // doing it here as well would count one component twice.
    if (!c)
        return;
    freeText(c->refdes);
    freeText(c->devname);
    freeNodeChain(c->nodes);
    // Headers still on the component were never handed to the journal; their contents are gone.
    Node_FreeListHeader(c->items);
    Pin_FreeListHeader(c->pins);
    Node_FreeListHeader(c->refdesTexts);
    Node_FreeListHeader(c->devnameTexts);
    Attr_FreeList(c->attrs);
    Mem_Free(c, sizeof(PlacedComp));
}

void Comp_Relink(CompList* list, PlacedComp* c, PlacedComp* predecessor, PlacedComp* successor)
{
    if (!list || !c)
        return;
    // Puts a removed component back between the given neighbours, so they must be adjacent in the
    // list again. The count rises because the part is in use once more.
    Chain_LinkBetween(list, c, predecessor, successor);
    if (c->part)
        ++c->part->useCount;
}

void Comp_UnlinkRaw(CompList* list, PlacedComp* c, PlacedComp* predecessor, PlacedComp* successor)
{
    if (!list || !c)
        return;
    // Only the chain and the count change; contents and record stay whole, ready for Comp_Relink.
    Chain_UnlinkBetween(list, predecessor, successor);
    if (c->part)
        --c->part->useCount;
}

PlacedComp* Comp_FindByPartDefName(const CompList* list, const char* name)
{
    // A null name finds nothing, and a component without a part is skipped. The comparison is
    // case-sensitive, unlike the one by refdes.
    for (PlacedComp* c = list && name ? list->head : nullptr; c; c = c->next)
        if (c->part && std::strcmp(c->part->name, name) == 0)
            return c;
    return nullptr;
}

PlacedComp* Comp_FindByRefdes(Workspace* w, const CompList* list, const char* text)
{
    for (PlacedComp* c = list && text ? list->head : nullptr; c; c = c->next) {
        const char* refdes = Comp_GetRefdes(w, c);
        // Empty names are skipped, so an empty search text matches nothing and components of
        // sharing parts, which answer an empty string, are not found. The first match in list
        // order wins.
        if (refdes && refdes[0] && Str_CompareNoCase(refdes, text) == 0)
            return c;
    }
    return nullptr;
}
