// Composites: records, ordered lists of composites and entries, and their queries.
#include "model/cmpst.h"

#include <cstdint>
#include <cstdio>

#include "core/mem_alloc.h"
#include "model/layer.h"

namespace {

// Answers null when memory runs out, so every caller has to check. The record starts blank, with
// null links.
template <class T>
T* tryNew()
{
    auto* record = static_cast<T*>(Mem_TryAlloc(sizeof(T)));
    if (record)
        *record = T{};
    return record;
}

// Links a record after its predecessor (at the front without one), fixing the last link.
template <class T, class H>
void linkAfter(H* first, H* last, T* before, T* record)
{
    if (before) {
        record->next = before->next;
        before->next = record;
    } else {
        record->next = *first;
        *first = record;
    }
    // A record without a follower is the new tail. This also covers the empty list, where first
    // and last both become the record.
    if (!record->next)
        *last = record;
}

// The element with the key, or the predecessor a new one goes after (found = false). The last
// element is compared first.
template <class T, class Key>
T* locate(T* first, T* last, int32_t key, Key keyOf, bool* found)
{
    *found = false;
    // Needs keys in ascending order. Adding in rising order ends here without a walk, and an empty
    // list answers null, which linkAfter takes as "put it in front".
    if (!last || keyOf(last) < key)
        return last;
    if (keyOf(last) == key) {
        *found = true;
        return last;
    }
    // With keys 1, 3, 7 and key 5 the walk stops at 7 and answers 3 as predecessor. Key 0 stops at
    // once and answers null, so the new element goes to the front.
    T* before = nullptr;
    for (T* t = first; t && keyOf(t) <= key; t = t->next) {
        if (keyOf(t) == key) {
            *found = true;
            return t;
        }
        before = t;
    }
    return before;
}

int32_t entryIndex(const CompositeEntry* e) { return e->index; }
int32_t compositeNumber(const Composite* c) { return c->number; }

void freeEntry(CompositeEntry* e) { Mem_Free(e, sizeof(CompositeEntry)); }

} // namespace

CompositeList* Cmpst_NewList() { return tryNew<CompositeList>(); }

Composite* Cmpst_New()
{
    Composite* c = tryNew<Composite>();
    if (c)
        c->background = kCmpstClear;
    return c;
}

CompositeEntry* Cmpst_NewEntry()
{
    CompositeEntry* e = tryNew<CompositeEntry>();
    if (e)
        e->polarity = kCmpstDark;
    return e;
}

Composite* Cmpst_Find(const CompositeList* list, int32_t number)
{
    // The list is kept ascending by number, so a number above the last one cannot be in it.
    if (!list || !list->last || number > list->last->number)
        return nullptr;
    if (list->last->number == number)
        return list->last;
    for (Composite* c = list->first; c; c = c->next)
        if (c->number == number)
            return c;
    return nullptr;
}

// Answers null for a negative number or when memory runs out; the list is then unchanged.
Composite* Cmpst_GetOrCreate(CompositeList* list, int32_t number)
{
    if (!list || number < 0)
        return nullptr;
    bool found = false;
    Composite* at = locate(list->first, list->last, number, compositeNumber, &found);
    if (found)
        return at;
    Composite* c = Cmpst_New();
    if (!c)
        return nullptr;
    c->number = number;
    // The name counts from 1 while numbers count from 0: composite 0 is called "Composite_1".
    char name[kCmpstNameSize + 16];
    // Numbers come unchecked from macro statements: the shown number is formed in 64 bits.
    std::snprintf(name, sizeof name, "Composite_%lld", static_cast<long long>(number) + 1);
    Cmpst_SetName(c, name);
    linkAfter(&list->first, &list->last, at, c);
    return c;
}

CompositeEntry* Cmpst_FindEntry(const Composite* c, int32_t index)
{
    for (CompositeEntry* e = c ? c->first : nullptr; e; e = e->next)
        if (e->index == index)
            return e;
    return nullptr;
}

CompositeEntry* Cmpst_GetOrCreateEntry(Composite* c, int32_t index)
{
    if (!c || index < 0)
        return nullptr;
    bool found = false;
    CompositeEntry* at = locate(c->first, c->last, index, entryIndex, &found);
    if (found)
        return at;
    CompositeEntry* e = Cmpst_NewEntry();
    if (!e)
        return nullptr;
    e->index = index;
    linkAfter(&c->first, &c->last, at, e);
    return e;
}

// With a layer, the entry is created or its layer replaced; with null, the entry is deleted. The
// answer is the number of the layer that was there before. -1 covers a new entry, one without a
// layer, a missing one and a refused call alike.
int32_t Cmpst_SetEntryLayer(Composite* c, int32_t index, Layer* layer)
{
    if (!c || index < 0)
        return -1;
    if (layer) {
        CompositeEntry* e = Cmpst_GetOrCreateEntry(c, index);
        if (!e)
            return -1;
        int32_t old = e->layer ? Layer_GetNumber(e->layer) : -1;
        e->layer = layer;
        return old;
    }
    // Later entries keep their indexes, so a gap stays: deleting 1 from 0, 1, 2 leaves 0, 2.
    // Cmpst_RemoveLayer, by contrast, closes gaps.
    CompositeEntry* before = nullptr;
    for (CompositeEntry* e = c->first; e; before = e, e = e->next) {
        if (e->index != index)
            continue;
        // The layer number is read before the entry is freed.
        int32_t old = e->layer ? Layer_GetNumber(e->layer) : -1;
        (before ? before->next : c->first) = e->next;
        if (c->last == e)
            c->last = before;
        freeEntry(e);
        return old;
    }
    return -1;
}

int32_t Cmpst_AppendEntry(Composite* c, Layer* layer, int32_t polarity, int32_t value)
{
    // The index after the last one must still be a valid index.
    if (!c || (c->last && c->last->index == INT32_MAX))
        return -1;
    CompositeEntry* e = Cmpst_NewEntry();
    if (!e)
        return -1;
    // The new index follows the last one, not the count: after 0 and 4 comes 5. Passing the tail
    // as predecessor below thus keeps the ascending order.
    e->index = c->last ? c->last->index + 1 : 0;
    e->layer = layer;
    e->polarity = polarity;
    e->value = value;
    linkAfter(&c->first, &c->last, c->last, e);
    return e->index;
}

void Cmpst_RemoveLayer(CompositeList* list, int32_t number, const Layer* layer)
{
    Composite* c = Cmpst_Find(list, number);
    if (!c || !layer)
        return;
    // Every entry of the layer goes: a composite may stack one layer twice, and an entry left
    // behind would name a layer its caller is about to free.
    CompositeEntry* before = nullptr;
    bool removed = false;
    for (CompositeEntry* e = c->first; e;) {
        // Saved first, as the entry may be freed in this round.
        CompositeEntry* next = e->next;
        if (e->layer != layer) {
            // Only entries that stay become the predecessor; a freed one would leave before
            // dangling when the layer occurs twice in a row.
            before = e;
            e = next;
            continue;
        }
        (before ? before->next : c->first) = next;
        if (c->last == e)
            c->last = before;
        freeEntry(e);
        removed = true;
        e = next;
    }
    // Without a removal the indexes stay as they are, gaps included.
    if (!removed)
        return;
    // Renumbering in list order closes every gap, older ones too: 0, 2, 5 without the entry at 2
    // becomes 0, 1. Indexes a caller noted earlier may no longer fit.
    int32_t index = 0;
    for (CompositeEntry* e = c->first; e; e = e->next)
        e->index = index++;
}

int Cmpst_CountEntries(const Composite* c)
{
    int n = 0;
    for (const CompositeEntry* e = c ? c->first : nullptr; e; e = e->next)
        ++n;
    return n;
}

// A query with a side effect: a missing composite is created. Counting stops at the first gap or
// entry without a layer, so indexes 0, 1, 3 give 2.
int Cmpst_CountLeadingEntries(CompositeList* list, int32_t number)
{
    Composite* c = Cmpst_GetOrCreate(list, number);
    int n = 0;
    for (const CompositeEntry* e = c ? c->first : nullptr; e && e->index == n && e->layer; e = e->next)
        ++n;
    return n;
}

// Position counts links, not indexes: with indexes 0, 2, 5 position 1 answers the entry of index
// 2. Past the end the answer is null.
CompositeEntry* Cmpst_EntryAt(const Composite* c, int position)
{
    CompositeEntry* e = c ? c->first : nullptr;
    for (int i = 0; e && i < position; ++i)
        e = e->next;
    return position < 0 ? nullptr : e;
}

int32_t Cmpst_EntryLayerNumber(const Composite* c, int32_t index)
{
    const CompositeEntry* e = index < 0 ? nullptr : Cmpst_FindEntry(c, index);
    return e && e->layer ? Layer_GetNumber(e->layer) : -1;
}

int32_t Cmpst_IndexOfLayer(const Composite* c, const Layer* layer)
{
    // A null layer skips the loop, so it never matches entries that have no layer.
    for (const CompositeEntry* e = c && layer ? c->first : nullptr; e; e = e->next)
        if (e->layer == layer)
            return e->index;
    return -1;
}

int32_t Cmpst_IndexOfLayerIn(const CompositeList* list, int32_t number, const Layer* layer)
{
    return Cmpst_IndexOfLayer(Cmpst_Find(list, number), layer);
}

// Layers are compared by number here, not by pointer as in Cmpst_IndexOfLayer. If several
// composites hold the layer, the lowest number is answered, as the list ascends.
int32_t Cmpst_NumberOfLayer(const CompositeList* list, int32_t layerNumber)
{
    for (const Composite* c = list ? list->first : nullptr; c; c = c->next)
        for (const CompositeEntry* e = c->first; e; e = e->next)
            if (e->layer && Layer_GetNumber(e->layer) == layerNumber)
                return c->number;
    return -1;
}

int Cmpst_IsUsed(const Composite* c)
{
    for (const CompositeEntry* e = c ? c->first : nullptr; e; e = e->next)
        if (e->layer)
            return 1;
    return 0;
}

int Cmpst_IsEmpty(const Composite* c) { return Cmpst_IsUsed(c) ? 0 : 1; }

// An empty composite counts as free, so its number may already have a record, which
// Cmpst_GetOrCreate then answers. Numbers 0, 1, 3 give 2, or 1 if composite 1 is empty; 0, 1, 2,
// all used, give 3.
int32_t Cmpst_FirstFreeNumber(const CompositeList* list)
{
    int32_t n = 0;
    for (const Composite* c = list ? list->first : nullptr; c; c = c->next) {
        if (c->number != n || Cmpst_IsEmpty(c))
            return n;
        ++n;
    }
    return n;
}

// The list ascends, so the last used composite met has the highest number. -1 means none is used.
int32_t Cmpst_HighestUsedNumber(const CompositeList* list)
{
    int32_t highest = -1;
    for (const Composite* c = list ? list->first : nullptr; c; c = c->next)
        if (Cmpst_IsUsed(c))
            highest = c->number;
    return highest;
}

int32_t Cmpst_FirstNumber(const CompositeList* list) { return list && list->first ? list->first->number : -1; }

// Entries only borrow their layers, so the layers are left alone.
void Cmpst_FreeEntries(Composite* c)
{
    if (!c)
        return;
    for (CompositeEntry* e = c->first; e;) {
        CompositeEntry* next = e->next;
        freeEntry(e);
        e = next;
    }
    // With both links cleared the composite can take entries again.
    c->first = c->last = nullptr;
}

// Does not unlink: a composite still in a list would leave its neighbours pointing at freed
// memory.
void Cmpst_Free(Composite* c)
{
    if (!c)
        return;
    Cmpst_FreeEntries(c);
    Mem_Free(c, sizeof(Composite));
}

// The list record survives, empty and ready for use; Cmpst_DestroyList frees it as well.
void Cmpst_FreeList(CompositeList* list)
{
    if (!list)
        return;
    for (Composite* c = list->first; c;) {
        Composite* next = c->next;
        Cmpst_Free(c);
        c = next;
    }
    list->first = list->last = nullptr;
}

void Cmpst_DestroyList(CompositeList* list)
{
    if (!list)
        return;
    Cmpst_FreeList(list);
    Mem_Free(list, sizeof(CompositeList));
}
