// The drill sizes of fixture drilling.
#include "model/tf_sizes.h"

#include "core/mem_alloc.h"

// Keeps drill sizes in a linked list in the order they were added, duplicates included, and picks
// from it the drill for a hole. A pointer to the last entry spares appending a walk, and removal
// has to keep it right. Entries belong to the list and are released by Tf_SizeListRemove, which
// Tf_SizeListFree calls until none is left.
TfSize* Tf_SizeListAppend(TfSizeList* list, int32_t size)
{
    if (!list)
        return nullptr;
    auto* e = static_cast<TfSize*>(Mem_Alloc(sizeof(TfSize)));
    *e = TfSize{size, nullptr};
    (list->last ? list->last->next : list->first) = e;
    list->last = e;
    return e;
}

TfSize* Tf_SizeListFind(const TfSizeList* list, int32_t size)
{
    if (size <= 0)
        return nullptr;
    for (TfSize* e = list ? list->first : nullptr; e; e = e->next)
        if (e->size == size)
            return e;
    return nullptr;
}

int Tf_SizeListContains(const TfSizeList* list, int32_t size) { return Tf_SizeListFind(list, size) ? 1 : 0; }

int Tf_SizeListCount(const TfSizeList* list)
{
    int n = 0;
    for (const TfSize* e = list ? list->first : nullptr; e; e = e->next)
        ++n;
    return n;
}

// The entry is matched by address, not by size, so of two equal sizes just the given one goes.
TfSize* Tf_SizeListRemove(TfSizeList* list, TfSize* entry)
{
    TfSize* before = nullptr;
    TfSize* e = list ? list->first : nullptr;
    while (e && e != entry) {
        before = e;
        e = e->next;
    }
    if (!e)
        return nullptr;
    TfSize* after = e->next;
    (before ? before->next : list->first) = after;
    // When the last entry goes, its predecessor becomes the last. For a sole entry that is null,
    // like first, and the next append starts the list afresh.
    if (list->last == e)
        list->last = before;
    Mem_Free(e, sizeof(TfSize));
    return after;
}

// Frees the entries but not the TfSizeList itself, which is then empty and can be filled again.
void Tf_SizeListFree(TfSizeList* list)
{
    while (list && list->first)
        Tf_SizeListRemove(list, list->first);
}

// Hole 1000000 with oversize 50000 to 100000 looks for 1050000 or more. Of 1040000, 1100000 and
// 1200000 it takes 1100000, an excess of 50000; with maxOversize 40000 the result would be 0.
int32_t Tf_SizeListNearestAbove(const TfSizeList* list, int32_t hole, int32_t minOversize, int32_t maxOversize)
{
    const int64_t target = int64_t{hole} + minOversize;
    int64_t bestExcess = 100000000; // the search starts with an excess limit of 100,000,000 units
    const TfSize* best = nullptr;
    for (const TfSize* e = list ? list->first : nullptr; e; e = e->next) {
        const int64_t excess = int64_t{e->size} - target;
        if (excess >= 0 && excess < bestExcess) {
            bestExcess = excess;
            best = e;
        }
    }
    return best && bestExcess <= maxOversize ? best->size : 0;
}
