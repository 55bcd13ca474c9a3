// Copying, unlinking and deleting part and symbol definitions, and the symbol lists' lookups.
//
// Definitions are library records: their copies and deletions are never journalled (the undo tag
// is null while they run), so an undo can never bring back a record that a library freed.
#include <cstring>
#include <iterator>

#include "core/mem_alloc.h"
#include "journal/undo_journal.h"
#include "model/attr.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/vertex.h"

namespace {

// An outline without vertices is copied as null, not as an empty list. The new list belongs to the
// caller.
SList* copyOutline(const SList* from)
{
    const int count = Vtx_ListCount(from);
    if (count <= 0)
        return nullptr;
    SList* to = Node_NewList();
    const Vertex* v = Vtx_First(from);
    for (int i = 0; i < count && v; ++i, v = v->next)
        Vtx_Append(to, v->x, v->y, v->flag);
    return to;
}

// Keeps one entry for each layer of a part: an existing entry is reused, and a new one with an
// empty element list goes to the end of the chain. The caller can therefore add elements without a
// null test.
PartNcEntry* ncEntryOn(PartDef* part, Layer* layer)
{
    for (PartNcEntry* e = part->ncFirst; e; e = e->next)
        if (e->layer == layer)
            return e;
    PartNcEntry* e = static_cast<PartNcEntry*>(Mem_Alloc(sizeof(PartNcEntry)));
    *e = PartNcEntry{layer, Node_NewList(), nullptr};
    (part->ncLast ? part->ncLast->next : part->ncFirst) = e;
    part->ncLast = e;
    return e;
}

// Unlinks the definition from a chain {first, last} of records linked through next.
template <typename List, typename Rec>
bool unlinkFrom(List* list, Rec* rec)
{
    // The record before the current one is carried along because the chain has no back links. For
    // A, B, C, removing C makes B the last; removing the only record leaves first and last null.
    Rec* before = nullptr;
    for (Rec* r = list ? list->first : nullptr; r; before = r, r = r->next) {
        if (r != rec)
            continue;
        (before ? before->next : list->first) = r->next;
        if (list->last == r)
            list->last = before;
        // Callers that want the following record must read it before the call, as Part_Delete and
        // Sym_Delete do.
        r->next = nullptr;
        return true;
    }
    return false;
}

} // namespace

// The copies refer to the same padstacks as the source pins. The padstack index is not among the
// arguments of Pin_Create, so it is carried over afterwards.
void Part_CopyPins(Workspace* w, const PinList* from, PinList* to)
{
    if (!to)
        return;
    for (const Pin* p = from ? from->first : nullptr; p; p = p->next) {
        Pin* copy = Pin_Create(w, to, p->padstack, p->x, p->y, p->kind, p->aperture, p->side, p->name);
        if (copy)
            copy->padstackIndex = p->padstackIndex;
    }
}

void Part_Copy(Workspace* w, const PartDef* from, PartDef* to)
{
    // Copying a definition to itself is refused: the loops would walk lists they are adding to,
    // and the outline would be freed before it is read.
    if (!from || !to || from == to)
        return;
    // Every path from here must reach the matching Undo_PopTag, so an early return must not be
    // added in between. The target's type and use count are not touched, and a caller that needs
    // them copied sets them itself.
    Undo_PushTag(w, 0);
    std::memcpy(to->name, from->name, sizeof to->name);
    Part_SetAnchor(to, from->anchorX, from->anchorY);
    Item_CopyList(w, from->graphics, to->graphics);
    Part_CopyPins(w, from->pins, to->pins);
    Part_CopyPins(w, from->mechPins, to->mechPins);
    // The node and attribute copies take the target first, while the item and pin copies take the
    // source first.
    Node_CopyList(w, to->pads, from->pads, 0);
    Item_CopyList(w, from->refdesTexts, to->refdesTexts);
    Item_CopyList(w, from->devnameTexts, to->devnameTexts);
    // The target's outline is replaced as a whole, and only when the source has one; otherwise the
    // target keeps its own.
    if (from->outline) {
        Vtx_FreeList(to->outline, 1);
        to->outline = copyOutline(from->outline);
    }
    to->box = from->box;
    Attr_CopyList(to->attrs, from->attrs);
    // Entries are matched by layer pointer, so the copy refers to the same layers as the source.
    for (const PartNcEntry* e = from->ncFirst; e; e = e->next)
        Model_Services().ncCopyElementList(w, e->elements, ncEntryOn(to, e->layer)->elements);
    Undo_PopTag(w);
}

// With unlink set, the definition is destroyed and the one after it is returned, so a loop over
// the library can go on from the result. Without it the definition is only emptied, stays in its
// list and is returned itself.
PartDef* Part_Delete(Workspace* w, PartLib* list, PartDef* part, int unlink)
{
    if (!part)
        return nullptr;
    Undo_PushTag(w, 0);
    PartDef* result = part;
    if (unlink) {
        // Read before unlinkFrom, which sets next to null.
        result = part->next;
        unlinkFrom(list, part);
        Part_Destroy(w, part, 1);
    } else {
        Part_Destroy(w, part, 0);
    }
    Undo_PopTag(w);
    return result;
}

void Part_ClearEditPart(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    if (d && d->editPart) {
        Undo_PushTag(w, 0);
        // The record itself stays, so the design's pointer to the edit part remains valid and the
        // part can be filled again.
        Part_Destroy(w, d->editPart, 0);
        Undo_PopTag(w);
    }
}

// The result is the number of placed components that use this very definition, not just 0 or 1:
// three placements give 3. Definitions are compared by address, so another one of the same name
// does not count.
int Part_IsUsed(Workspace* w, const PartDef* part)
{
    const DesignData* d = Dsn_Of(w);
    if (!part || !d)
        return 0;
    int count = 0;
    for (const PlacedComp* c = d->comps.head; c; c = c->next)
        count += c->part == part;
    return count;
}

SymbolDef* Sym_Add(SymbolLib* list, const char* name)
{
    if (!list)
        return nullptr;
    // Sym_NewNamed gives null when memory is short, and the list is then unchanged. The name is
    // not checked against the list; of two equal names, Sym_Find gives the one added first.
    SymbolDef* s = Sym_NewNamed(name, 0, 0);
    if (!s)
        return nullptr;
    (list->last ? list->last->next : list->first) = s;
    list->last = s;
    return s;
}

SymbolDef* Sym_Find(const SymbolLib* list, const char* name)
{
    for (SymbolDef* s = list && name ? list->first : nullptr; s; s = s->next)
        if (s->name && std::strcmp(s->name, name) == 0)
            return s;
    return nullptr;
}

void Sym_SetAnchor(SymbolDef* symbol, int32_t x, int32_t y)
{
    if (symbol) {
        symbol->anchorX = x;
        symbol->anchorY = y;
    }
}

GeomPoint Sym_GetAnchor(const SymbolDef* symbol)
{
    return symbol ? GeomPoint{symbol->anchorX, symbol->anchorY} : GeomPoint{0, 0};
}

void Sym_SetBox(SymbolDef* symbol, int32_t xmin, int32_t ymax, int32_t xmax, int32_t ymin)
{
    if (symbol)
        symbol->outline = Box{xmin, ymax, xmax, ymin};
}

int Sym_HasBox(const SymbolDef* symbol)
{
    if (!symbol)
        return 0;
    const Box& b = symbol->outline;
    // A box of four zeros stands for no box, which is how Sym_Clear leaves it. One side other than
    // 0 is enough, so {0, 100, 200, 0} counts as a box.
    return b.xmin != 0 || b.ymax != 0 || b.xmax != 0 || b.ymin != 0;
}

int Sym_HasDrills(const SymbolDef* symbol) { return symbol && (symbol->drillFirst || symbol->drillSeqFirst) ? 1 : 0; }

void Sym_Copy(Workspace* w, const SymbolDef* from, SymbolDef* to)
{
    if (!from || !to || from == to)
        return;
    Undo_PushTag(w, 0);
    Sym_SetName(to, from->name);
    Sym_SetAnchor(to, from->anchorX, from->anchorY);
    to->outline = from->outline;
    to->type = from->type;
    Item_CopyList(w, from->graphics, to->graphics);
    Node_CopyList(w, to->pads, from->pads, 0);
    Model_Services().ncCopySymbolDrills(from, to);
    Undo_PopTag(w);
}

// Null has two meanings: the symbol was the last of its list and is gone, or it is not in this
// list and was left alone. Only a symbol that was really unlinked is destroyed.
SymbolDef* Sym_Delete(Workspace* w, SymbolLib* list, SymbolDef* symbol)
{
    if (!symbol)
        return nullptr;
    SymbolDef* next = symbol->next;
    if (!unlinkFrom(list, symbol))
        return nullptr;
    Undo_PushTag(w, 0);
    Sym_Destroy(w, symbol);
    Undo_PopTag(w);
    return next;
}

void Sym_ClearEditSymbol(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    if (!d || !d->editSymbol)
        return;
    Sym_Clear(w, d->editSymbol);
    // Sym_Clear frees the name too, so it has to be given again afterwards.
    Sym_SetName(d->editSymbol, "SymbEd");
}

// One more than the longest length, which leaves room for the terminator: names of 2 and 5
// characters give 6, and an empty or null list gives 1.
int Sym_LongestName(const SymbolLib* list)
{
    int longest = 0;
    for (const SymbolDef* s = list ? list->first : nullptr; s; s = s->next)
        if (s->name && static_cast<int>(std::strlen(s->name)) > longest)
            longest = static_cast<int>(std::strlen(s->name));
    return longest + 1;
}
