// Selection groups.
#include "picking/sel_group.h"

#include "core/mem_alloc.h"

// Keeps a chain of entries, each with its own selection list, behind a head that tracks both ends.
// Adding appends at the tail; taking an entry out first searches for its predecessor from the
// head, because the links run forward only. Unlinking leaves the entry and its list to the caller,
// while removing and freeing also give the list's items, the list and the entry back.
SelGroup* SelGroup_New()
{
    auto* group = static_cast<SelGroup*>(Mem_TryAlloc(sizeof(SelGroup)));
    if (group)
        *group = SelGroup{};
    return group;
}

SelGroupEntry* SelGroup_Add(SelGroup* group, int32_t value)
{
    if (!group)
        return nullptr;
    auto* entry = static_cast<SelGroupEntry*>(Mem_TryAlloc(sizeof(SelGroupEntry)));
    if (!entry)
        return nullptr;
    *entry = SelGroupEntry{SelList_NewList(), value, nullptr};
    if (group->last)
        group->last->next = entry;
    else
        group->first = entry;
    group->last = entry;
    return entry;
}

SelGroupEntry* SelGroup_FindPrev(const SelGroup* group, const SelGroupEntry* entry)
{
    for (SelGroupEntry* e = group ? group->first : nullptr; e; e = e->next)
        if (e->next == entry)
            return e;
    return nullptr;
}

SelGroupEntry* SelGroup_Unlink(SelGroup* group, SelGroupEntry* entry)
{
    if (!group || !entry)
        return nullptr;
    SelGroupEntry* prev = SelGroup_FindPrev(group, entry);
    // Having no predecessor is normal for the first entry alone; otherwise the entry is not in
    // this group and nothing is changed.
    if (!prev && group->first != entry)
        return nullptr;
    SelGroupEntry* next = entry->next;
    if (prev)
        prev->next = next;
    else
        group->first = next;
    // Taking out the tail moves last back to the predecessor. For a sole entry that is null, so an
    // emptied group has both pointers null.
    if (group->last == entry)
        group->last = prev;
    entry->next = nullptr;
    return next;
}

void SelGroup_Free(SelGroupEntry* entry)
{
    if (!entry)
        return;
    SelList_Clear(entry->list);
    SelList_FreeList(entry->list);
    Mem_Free(entry, sizeof(SelGroupEntry));
}

SelGroupEntry* SelGroup_Remove(SelGroup* group, SelGroupEntry* entry)
{
    // Membership is tested before anything is freed, because a null from SelGroup_Unlink is
    // ambiguous: it stands for a foreign entry and also for a tail with nothing after it.
    if (!group || !entry || (!SelGroup_FindPrev(group, entry) && group->first != entry))
        return nullptr;
    SelGroupEntry* next = SelGroup_Unlink(group, entry);
    SelGroup_Free(entry);
    return next;
}

void SelGroup_FreeAll(SelGroup* group)
{
    if (!group)
        return;
    for (SelGroupEntry* e = group->first; e;) {
        SelGroupEntry* next = e->next;
        SelGroup_Free(e);
        e = next;
    }
    Mem_Free(group, sizeof(SelGroup));
}

int SelGroup_AnyNonEmpty(const SelGroup* group) { return SelGroup_CountNonEmpty(group) > 0 ? 1 : 0; }

int SelGroup_CountNonEmpty(const SelGroup* group)
{
    int count = 0;
    for (const SelGroupEntry* e = group ? group->first : nullptr; e; e = e->next)
        if (!SelList_IsEmpty(e->list))
            ++count;
    return count;
}
