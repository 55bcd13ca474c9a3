// Custom aperture definitions and their named lists.
#include "model/capdef.h"

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "core/str_text.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/model_services.h"

namespace {

// Items of a definition about to be freed: deleted unrecorded, so the journal keeps no entry that
// names the list.
void freeItemsKeepList(Workspace* w, SList* items)
{
    Undo_PushTag(w, 0);
    Item_DeleteAll(w, items, 0);
    Undo_PopTag(w);
}

// Unlike freeItemsKeepList, this takes the list header too, after the items: they are deleted
// through the list, so the header has to outlive them.
void freeItems(Workspace* w, SList* items)
{
    freeItemsKeepList(w, items);
    Node_FreeListHeader(items);
}

// Every definition of the list freed; the list left empty and unnamed.
void freeDefinitions(Workspace* w, CapDefList* list)
{
    // The head moves on before the definition is freed, because def->next goes with its memory. A
    // null list yields null at once and ends the loop.
    while (CapDef* def = list ? list->first : nullptr) {
        list->first = def->next;
        Obj_FreeCapDef(w, def);
    }
    // By now last still points at freed memory, and Obj_AppendCapDef would write through it; so
    // the whole record is reset, not just first.
    if (list)
        *list = CapDefList{};
}

void unlinkDef(CapDefList* list, CapDef* def)
{
    CapDef* before = nullptr;
    for (CapDef* d = list->first; d && d != def; d = d->next)
        before = d;
    if (before)
        before->next = def->next;
    else if (list->first == def)
        list->first = def->next;
    else
        return; // not in this list
    // When the tail leaves, its predecessor becomes the tail. For a sole definition before is
    // null, so first and last both end up null, the state Obj_AppendCapDef takes as empty.
    if (list->last == def)
        list->last = before;
    def->next = nullptr;
}

bool nameTaken(const CapDefList* list, const char* name) { return Obj_FindCapDef(list, name) != nullptr; }

} // namespace

CapDefList* Obj_NewCapDefList(const char* name)
{
    auto* list = static_cast<CapDefList*>(Mem_Alloc(sizeof(CapDefList)));
    *list = CapDefList{};
    Str_CopyN(list->name, Obj_NameOrEmpty(name), kCapListNameSize);
    return list;
}

void Obj_FreeCapDefList(Workspace* w, CapDefList* list)
{
    if (!list)
        return;
    // The definitions are reached only through the list record, so they go before it.
    freeDefinitions(w, list);
    Mem_Free(list, sizeof(CapDefList));
}

void Obj_ClearCapDefs(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    if (!d)
        return;
    for (CapDefList* list : d->capLibs)
        freeDefinitions(w, list);
    // Only the items go here. The editor's definition keeps its record, name, anchor and list
    // header, so pointers to it stay valid.
    if (d->editCap)
        freeItemsKeepList(w, d->editCap->items);
}

CapDefList* Obj_DesignCapDefs(Workspace* w, int index)
{
    DesignData* d = Dsn_Of(w);
    return d && index >= 0 && index < kDsnLibraries ? d->capLibs[index] : nullptr;
}

const char* Obj_CapDefName(const CapDef* def) { return def ? def->name : ""; }

SList* Obj_CapDefItems(const CapDef* def) { return def ? def->items : nullptr; }

// A definition name is one word on one line: the definition text of a custom aperture names it
// after "nm:", where a blank would end it, and a line end would end the record; either way the
// design could not be read back. Blanks and line ends become '_'.
static void storeName(char* to, const char* name)
{
    // The cut to 35 characters comes first; the replacement below is one for one and leaves the
    // length alone. "TOP PAD" is stored as "TOP_PAD".
    Str_CopyN(to, Obj_NameOrEmpty(name), kCapDefNameSize);
    for (char* c = to; *c; ++c)
        if (*c == ' ' || *c == '\t' || *c == '\r' || *c == '\n')
            *c = '_';
}

CapDef* Obj_NewCapDef(const char* name)
{
    auto* def = static_cast<CapDef*>(Mem_Alloc(sizeof(CapDef)));
    *def = CapDef{};
    storeName(def->name, name);
    def->items = Node_NewList();
    return def;
}

void Obj_SetCapDefName(CapDef* def, const char* name)
{
    if (def)
        storeName(def->name, name);
}

const char* Obj_NameOrEmpty(const char* text) { return text ? text : ""; }

void Obj_AppendCapDef(CapDefList* list, CapDef* def)
{
    if (!list || !def)
        return;
    def->next = nullptr;
    if (list->last)
        list->last->next = def;
    else
        list->first = def;
    list->last = def;
}

// The name is not checked against the list; Obj_AddCapDefUnique does that. With a null list the
// definition is still created and answered, and then belongs to the caller.
CapDef* Obj_AddCapDef(CapDefList* list, const char* name)
{
    CapDef* def = Obj_NewCapDef(name);
    Obj_AppendCapDef(list, def);
    return def;
}

CapDef* Obj_FindCapDef(const CapDefList* list, const char* name)
{
    if (!list || !name)
        return nullptr;
    // The name sought gets the same cutting and replacing as a stored one. Otherwise "TOP PAD", or
    // a name over 35 characters, would miss the definition created under it.
    char wanted[kCapDefNameSize];
    storeName(wanted, name);
    for (CapDef* d = list->first; d; d = d->next)
        if (Str_Compare(d->name, wanted) == 0)
            return d;
    return nullptr;
}

// Items already in the target stay, as the copies are appended. Source and target must differ, or
// the list would be appended to itself.
void Obj_CopyCapDef(Workspace* w, const CapDef* source, CapDef* target)
{
    if (!source || !target || source == target)
        return;
    Obj_SetCapDefName(target, source->name);
    target->anchorX = source->anchorX;
    target->anchorY = source->anchorY;
    Item_CopyList(w, source->items, target->items);
}

CapDef* Obj_DeleteCapDef(Workspace* w, CapDefList* list, CapDef* def, int unlink)
{
    if (!def)
        return nullptr;
    Undo_ClearJournal(w, 2);
    if (!unlink) {
        Item_DeleteAll(w, def->items, 0);
        return def;
    }
    // Read now, since unlinkDef clears def->next and the definition is freed below.
    CapDef* next = def->next;
    if (list)
        unlinkDef(list, def);
    // The D-code entries borrow the definition, so they are released while it still exists; after
    // the free they would point at dead memory.
    Model_Services().releaseCapDef(w, def);
    Obj_FreeCapDef(w, def);
    return next;
}

CapDef* Obj_DeleteAllCapDefs(Workspace* w, CapDefList* list)
{
    // Every round unlinks the head, so the loop ends. Going through Obj_DeleteCapDef also releases
    // the D-code entries, which Obj_FreeCapDefList does not do.
    while (list && list->first)
        Obj_DeleteCapDef(w, list, list->first, 1);
    return nullptr;
}

void Obj_FreeCapDef(Workspace* w, CapDef* def)
{
    if (!def)
        return;
    freeItems(w, def->items);
    Mem_Free(def, sizeof(CapDef));
}

// No tag is pushed here, so unlike in Obj_ClearCapDefs the deletion is open to recording.
void Obj_ClearCapEd(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    if (d && d->editCap)
        Item_DeleteAll(w, d->editCap->items, 0);
}

CapDef* Obj_FindSameCapDef(const CapDefList* list, const CapDef* def)
{
    if (!list || !def)
        return nullptr;
    for (CapDef* d = list->first; d; d = d->next)
        if (d != def && Item_ListsEquivalent(d->items, def->items) == 1)
            return d;
    return nullptr;
}

CapDef* Obj_RemoveCapDef(Workspace* w, CapDefList* list, CapDef* def)
{
    CapDef* same = Obj_FindSameCapDef(list, def);
    if (same)
        Obj_DeleteCapDef(w, list, def, 1);
    return same;
}

// The definition must not be in the list yet: the name search would find the definition itself
// after every rename, and the loop could go on without end.
CapDef* Obj_MakeCapDefNameUnique(const CapDefList* list, CapDef* def)
{
    if (!list || !def)
        return nullptr;
    char base[kCapDefNameSize];
    Str_Copy(base, def->name);
    // Every round takes a new counter, so the loop ends once the counters outnumber the list.
    for (int counter = 1; nameTaken(list, def->name); ++counter) {
        // Equivalence matters only once the name is taken; under a free name a second definition
        // with equal items is accepted. A match turns up in the first round, before any rename.
        if (CapDef* same = Obj_FindSameCapDef(list, def))
            return same;
        char suffix[16];
        Str_Format(suffix, sizeof suffix, "_%d", counter);
        // The base is cut so that the counter always survives the name limit.
        int keep = kCapDefNameSize - 1 - Str_Length(suffix);
        // For the suffix "_12" keep is 36 - 1 - 3 = 32, so a 35-character base gives 32 + 3 = 35
        // characters. Suffixes don't pile up, as base holds the first name: P, P_1, P_2.
        Str_Format(def->name, sizeof def->name, "%.*s%s", keep, base, suffix);
    }
    return nullptr;
}

// The given definition may be freed here, so callers go on with the answer only. With a null list
// it comes back unappended and still belongs to the caller.
CapDef* Obj_AddCapDefUnique(Workspace* w, CapDefList* list, CapDef* def)
{
    if (!list || !def)
        return def;
    if (CapDef* same = Obj_MakeCapDefNameUnique(list, def)) {
        Obj_FreeCapDef(w, def);
        return same;
    }
    Obj_AppendCapDef(list, def);
    return def;
}

CapDef* Obj_GetCapDef(Workspace* w, const char* name)
{
    if (!w || !name || !name[0])
        return nullptr;
    CapDefList* own = Obj_DesignCapDefs(w, 0);
    if (CapDef* def = Obj_FindCapDef(own, name))
        return def;
    CapDefList* open = Obj_DesignCapDefs(w, w->capLibraryIndex);
    // When the editor has list 0 open, the search above has already covered it.
    const CapDef* library = open != own ? Obj_FindCapDef(open, name) : nullptr;
    if (!library || !own)
        return nullptr;
    CapDef* copy = Obj_AddCapDef(own, name);
    Obj_CopyCapDef(w, library, copy);
    return copy;
}

