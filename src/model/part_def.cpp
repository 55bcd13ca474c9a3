// Part and symbol definitions: records, lists, lookup and freeing.
#include "model/part_def.h"

#include <cstring>

#include "core/mem_alloc.h"
#include "core/str_text.h"
#include "journal/undo_journal.h"
#include "model/attr.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/pin.h"
#include "model/vertex.h"

namespace {

// The nodes go but the list header stays, zeroed, so the owner can keep using the list. The next
// pointer is read before the node is freed.
void freeNodes(SList* nodes)
{
    if (!nodes)
        return;
    for (NetNode* n = static_cast<NetNode*>(nodes->head); n;) {
        NetNode* next = n->next;
        Node_Free(n);
        n = next;
    }
    *nodes = SList{};
}

void freePins(PinList* pins)
{
    for (Pin* p = pins ? pins->first : nullptr; p;) {
        Pin* next = p->next;
        Pin_Free(p);
        p = next;
    }
    if (pins)
        *pins = PinList{};
}

// The entries' elements belong to the NC data, which frees them through its service; without it
// nothing can have put any there, so the headers alone are left to free.
void freeNcEntry(Workspace* w, PartNcEntry* e)
{
    // The list is passed by address so that the service can change the pointer; the test after it
    // sees what the service left and keeps the header from being freed twice.
    Model_Services().ncFreeElementList(w, e->layer, &e->elements);
    if (e->elements)
        Node_FreeListHeader(e->elements);
    Mem_Free(e, sizeof(PartNcEntry));
}

void freeNcEntries(Workspace* w, PartDef* part)
{
    for (PartNcEntry* e = part->ncFirst; e;) {
        PartNcEntry* next = e->next;
        freeNcEntry(w, e);
        e = next;
    }
    // Part_Destroy may keep the record, so the chain must not go on pointing to freed entries.
    part->ncFirst = part->ncLast = nullptr;
}

bool nodesOn(const SList* nodes, const Layer* layer) { return Node_FirstOnLayer(nodes, layer) != nullptr; }
// Polygons' voids, fill lines and fill flashes count too: they hold their layers by pointer.
bool itemsOn(const SList* items, const Layer* layer) { return Item_ListTouchesLayer(items, layer) != 0; }

} // namespace

// The seven lists exist from the start, so code that fills a part can pass them on directly. The
// outline and the NC entries start as null and are made when first needed.
PartDef* Part_Alloc()
{
    auto* part = static_cast<PartDef*>(Mem_Alloc(sizeof(PartDef)));
    *part = PartDef{};
    part->graphics = Node_NewList();
    part->pads = Node_NewList();
    part->pins = Pin_NewList();
    part->mechPins = Pin_NewList();
    part->refdesTexts = Node_NewList();
    part->devnameTexts = Node_NewList();
    part->attrs = Attr_NewList();
    return part;
}

PartDef* Part_New(const char* name, int32_t anchorX, int32_t anchorY)
{
    PartDef* part = Part_Alloc();
    Part_SetName(part, name);
    Part_SetAnchor(part, anchorX, anchorY);
    return part;
}

// The part is put at the end of the list, which owns it from then on. Nothing checks for an equal
// name; Part_Find gives the first match.
PartDef* Part_Add(PartLib* list, const char* name)
{
    if (!list)
        return nullptr;
    PartDef* part = Part_Alloc();
    Part_SetName(part, name);
    if (list->last)
        list->last->next = part;
    else
        list->first = part;
    list->last = part;
    return part;
}

// The comparison is exact, including case, and is made with the stored name. Part_SetName limits
// that to kPartNameSize, so a longer name is not found by its full text; Part_FullName gives that
// text back when it was kept.
PartDef* Part_Find(const PartLib* list, const char* name)
{
    for (PartDef* p = list && name ? list->first : nullptr; p; p = p->next)
        if (std::strcmp(p->name, name) == 0)
            return p;
    return nullptr;
}

PartDef* Part_Next(const PartDef* part) { return part ? part->next : nullptr; }

void Part_SetName(PartDef* part, const char* name)
{
    if (part)
        Str_CopyN(part->name, name ? name : "", kPartNameSize);
}

void Part_SetAnchor(PartDef* part, int32_t x, int32_t y)
{
    if (!part)
        return;
    part->anchorX = x;
    part->anchorY = y;
}

GeomPoint Part_GetAnchor(const PartDef* part) { return part ? GeomPoint{part->anchorX, part->anchorY} : GeomPoint{0, 0}; }
int Part_Type(const PartDef* part) { return part ? part->type : 0; }

void Part_SetType(PartDef* part, int type)
{
    if (part)
        part->type = static_cast<uint8_t>(type);
}

Box Part_GetBox(const PartDef* part) { return part ? part->box : Box{0, 0, 0, 0}; }

void Part_SetBox(PartDef* part, Box box)
{
    if (part)
        part->box = box;
}

SList* Part_Graphic(const PartDef* part) { return part ? part->graphics : nullptr; }
SList* Part_Nodes(const PartDef* part) { return part ? part->pads : nullptr; }
PinList* Part_Pins(const PartDef* part) { return part ? part->pins : nullptr; }
PinList* Part_MechPins(const PartDef* part) { return part ? part->mechPins : nullptr; }
SList* Part_RefdesItems(const PartDef* part) { return part ? part->refdesTexts : nullptr; }
SList* Part_DevnameItems(const PartDef* part) { return part ? part->devnameTexts : nullptr; }
AttrList* Part_Attributes(const PartDef* part) { return part ? part->attrs : nullptr; }
PartNcEntry* Part_NcPaths(const PartDef* part) { return part ? part->ncFirst : nullptr; }

// Keeps a name that differs from the stored one, for instance because it was too long, as an
// attribute of the part. The result is 1 when the name is kept or nothing needs keeping, and 0
// when the attribute could not be written.
int Part_KeepFullName(PartDef* part, const char* fullName)
{
    if (!part || !fullName || std::strcmp(part->name, fullName) == 0)
        return 1;
    // An existing attribute is overwritten, so repeated calls do not add a second one.
    // Attr_SetValue reports success as 0, the reverse of this method's result.
    if (AttrEntry* kept = Attr_FindByKeys(part->attrs, kPartFullNameCategory, kPartFullNameKey))
        return Attr_SetValue(kept, fullName) == 0 ? 1 : 0;
    return Attr_Add(part->attrs, kPartFullNameCategory, kPartFullNameKey, fullName) ? 1 : 0;
}

// The text belongs to the part or to its attribute, so it must not be freed, nor used after the
// part is renamed, cleared or destroyed. A missing or empty attribute falls back to the stored
// name.
const char* Part_FullName(const PartDef* part)
{
    if (!part)
        return "";
    const AttrEntry* kept = Attr_FindByKeys(part->attrs, kPartFullNameCategory, kPartFullNameKey);
    const char* value = kept ? kept->value : nullptr;
    return value && value[0] ? value : part->name;
}

// Takes out every entry on the layer, not just the first. The trailing pointer moves only past
// entries that stay: with A, B, C and both B and C on the layer, A ends up as first and last.
void Part_RemoveNcEntriesOn(Workspace* w, PartDef* part, const Layer* layer)
{
    PartNcEntry* before = nullptr;
    for (PartNcEntry* e = part ? part->ncFirst : nullptr; e;) {
        PartNcEntry* next = e->next;
        if (e->layer != layer) {
            before = e;
        } else {
            (before ? before->next : part->ncFirst) = next;
            if (part->ncLast == e)
                part->ncLast = before;
            freeNcEntry(w, e);
        }
        e = next;
    }
}

// Works in two stages: the contents are freed first, with the list headers left in place, and the
// headers and the record only when freeRecord is set. With 0 the part stays usable and empty,
// keeping its name, type, anchor and box. The part is not unlinked here, so with 1 the caller must
// take it out of its list or drop the whole list.
void Part_Destroy(Workspace* w, PartDef* part, int freeRecord)
{
    if (!part)
        return;
    Item_FreeAll(part->graphics);
    freeNodes(part->pads);
    freePins(part->pins);
    freePins(part->mechPins);
    Item_FreeAll(part->refdesTexts);
    Item_FreeAll(part->devnameTexts);
    Attr_ClearList(part->attrs);
    freeNcEntries(w, part);
    Vtx_FreeList(part->outline, 1);
    // Unlike the other lists, the outline has no lasting header, so the pointer is cleared for a
    // record that lives on.
    part->outline = nullptr;
    if (!freeRecord)
        return;
    Node_FreeListHeader(part->graphics);
    Node_FreeListHeader(part->pads);
    Pin_FreeListHeader(part->pins);
    Pin_FreeListHeader(part->mechPins);
    Node_FreeListHeader(part->refdesTexts);
    Node_FreeListHeader(part->devnameTexts);
    Attr_FreeList(part->attrs);
    Mem_Free(part, sizeof(PartDef));
}

void Part_DeleteAll(Workspace* w, PartLib* list)
{
    if (!list)
        return;
    for (PartDef* p = list->first; p;) {
        PartDef* next = p->next;
        Part_Destroy(w, p, 1);
        p = next;
    }
    list->first = list->last = nullptr;
}

namespace {

bool placedAnywhere(const DesignData* d, const PartDef* part)
{
    // A positive use count settles it without a walk. Otherwise a placed component counts when its
    // definition is this one or merely has the same name, so a part is also kept when a component
    // refers to a namesake.
    if (part->useCount > 0)
        return true;
    for (const PlacedComp* c = d->comps.head; c; c = c->next) {
        const PartDef* def = Comp_GetPartDef(c);
        if (def == part || (def && std::strcmp(def->name, part->name) == 0))
            return true;
    }
    return false;
}

} // namespace

// Deletes from the first library only, and only shared parts that are neither the edit part nor
// placed. The result is the number deleted.
int Part_PurgeUnused(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    PartLib* lib = d ? d->partLibs[0] : nullptr;
    if (!lib)
        return 0;
    int deleted = 0;
    PartDef* previous = nullptr;
    for (PartDef* p = lib->first; p;) {
        PartDef* next = p->next;
        if (p->type != kPartShared || p == d->editPart || placedAnywhere(d, p)) {
            // Moves only past parts that stay, so after a deletion it is still the part before the
            // gap and the next deletion links correctly.
            previous = p;
            p = next;
            continue;
        }
        // The state without undo is entered once, at the first deletion, and left once after the
        // loop. A purge that finds nothing never touches the undo tag.
        if (deleted++ == 0)
            Undo_BeginNonUndoable(w);
        (previous ? previous->next : lib->first) = next;
        // When the tail goes, the last part kept becomes the tail, or null when none was kept.
        // Part_Add would otherwise link to a freed record.
        if (lib->last == p)
            lib->last = previous;
        Part_Destroy(w, p, 1);
        p = next;
    }
    if (deleted)
        Undo_PopTag(w);
    return deleted;
}

PartLib* Part_NewLibrary()
{
    auto* list = static_cast<PartLib*>(Mem_Alloc(sizeof(PartLib)));
    *list = PartLib{};
    return list;
}

void Part_FreeLibrary(Workspace* w, PartLib* list)
{
    if (!list)
        return;
    Part_DeleteAll(w, list);
    Mem_Free(list, sizeof(PartLib));
}

int Part_UsesLayer(const PartDef* part, const Layer* layer)
{
    if (!part || !layer)
        return 0;
    if (itemsOn(part->graphics, layer) || itemsOn(part->refdesTexts, layer) || itemsOn(part->devnameTexts, layer))
        return 1;
    // An entry on the layer counts even when its element list is empty, because the entry itself
    // holds the layer pointer. Part_RemoveNcEntriesOn takes such entries away.
    for (const PartNcEntry* e = part->ncFirst; e; e = e->next)
        if (e->layer == layer)
            return 1;
    return nodesOn(part->pads, layer) ? 1 : 0;
}

SymbolDef* Sym_New()
{
    // Unlike Part_Alloc, this tests for a lack of memory and answers null, which Sym_NewNamed and
    // Sym_Add pass on.
    auto* s = static_cast<SymbolDef*>(Mem_TryAlloc(sizeof(SymbolDef)));
    if (!s)
        return nullptr;
    *s = SymbolDef{};
    s->graphics = Node_NewList();
    s->pads = Node_NewList();
    return s;
}

SymbolDef* Sym_NewNamed(const char* name, int32_t anchorX, int32_t anchorY)
{
    SymbolDef* s = Sym_New();
    if (s) {
        Sym_SetName(s, name);
        s->anchorX = anchorX;
        s->anchorY = anchorY;
    }
    return s;
}

// The symbol owns its name as a block of exactly the text's length plus one, and the size given
// back is measured again from the text. The name must therefore not be shortened in place.
void Sym_SetName(SymbolDef* symbol, const char* name)
{
    if (!symbol)
        return;
    // The old name is freed before the new one is read, so the argument must not point into the
    // symbol's own name.
    if (symbol->name)
        Mem_Free(symbol->name, static_cast<int>(std::strlen(symbol->name) + 1));
    symbol->name = nullptr;
    if (!name)
        return;
    size_t length = std::strlen(name);
    symbol->name = static_cast<char*>(Mem_Alloc(static_cast<int>(length + 1)));
    std::memcpy(symbol->name, name, length + 1);
}

Box Sym_GetBox(const SymbolDef* symbol) { return symbol ? symbol->outline : Box{0, 0, 0, 0}; }

// Empties the symbol for reuse: the headers of graphics and pads stay, as do the type, the anchor
// and the place in a library. The name becomes null, so code that reads names has to allow for
// that, as Sym_Find and Sym_LongestName do.
void Sym_Clear(Workspace*, SymbolDef* symbol)
{
    if (!symbol)
        return;
    Item_FreeAll(symbol->graphics);
    freeNodes(symbol->pads);
    // The drill records belong to the NC data.
    Model_Services().ncFreeSymbolDrills(symbol);
    // The symbol may live on after this, and Sym_HasDrills judges by these pointers.
    symbol->drillFirst = symbol->drillLast = nullptr;
    symbol->drillSeqFirst = symbol->drillSeqLast = nullptr;
    Sym_SetName(symbol, nullptr);
    symbol->outline = Box{0, 0, 0, 0};
}

// Does not unlink the symbol. Sym_Delete takes it out of its list beforehand, and Sym_DeleteAll
// resets the list afterwards.
void Sym_Destroy(Workspace* w, SymbolDef* symbol)
{
    if (!symbol)
        return;
    // The contents have to go first, because they are reached through the headers freed next.
    Sym_Clear(w, symbol);
    Node_FreeListHeader(symbol->graphics);
    Node_FreeListHeader(symbol->pads);
    Mem_Free(symbol, sizeof(SymbolDef));
}

SymbolLib* Sym_NewLibrary()
{
    auto* list = static_cast<SymbolLib*>(Mem_Alloc(sizeof(SymbolLib)));
    *list = SymbolLib{};
    return list;
}

void Sym_DeleteAll(Workspace* w, SymbolLib* list)
{
    if (!list)
        return;
    for (SymbolDef* s = list->first; s;) {
        SymbolDef* next = s->next;
        Sym_Destroy(w, s);
        s = next;
    }
    // The library header stays and is empty, so it can be filled again; Sym_FreeLibrary frees it
    // as well.
    list->first = list->last = nullptr;
}

void Sym_FreeLibrary(Workspace* w, SymbolLib* list)
{
    if (!list)
        return;
    Sym_DeleteAll(w, list);
    Mem_Free(list, sizeof(SymbolLib));
}

int Sym_UsesLayer(const SymbolDef* symbol, const Layer* layer)
{
    if (!symbol || !layer)
        return 0;
    return itemsOn(symbol->graphics, layer) || nodesOn(symbol->pads, layer) ? 1 : 0;
}
