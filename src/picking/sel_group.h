#pragma once
// Selection groups: a list of selection lists, each entry owning its list and keeping one value
// given at creation (the rule check keeps one group entry per window pick).
#include <cstdint>

#include "model/sel_item.h"

struct SelGroupEntry {
    SelList* list; // owned
    int32_t value;
    SelGroupEntry* next;
};

struct SelGroup {
    SelGroupEntry* first;
    SelGroupEntry* last;
};

SelGroup* SelGroup_New(); // empty; null when memory is exhausted
// A new entry with an empty list and the value, at the tail; null when memory is exhausted
// (nothing then stays allocated).
SelGroupEntry* SelGroup_Add(SelGroup* group, int32_t value);
SelGroupEntry* SelGroup_FindPrev(const SelGroup* group, const SelGroupEntry* entry); // null for the first
// Unlinks the entry (not freed); answers the entry after it.
SelGroupEntry* SelGroup_Unlink(SelGroup* group, SelGroupEntry* entry);
// Clears the entry's list (its items go to the pool), frees the list head and the entry.
void SelGroup_Free(SelGroupEntry* entry);
SelGroupEntry* SelGroup_Remove(SelGroup* group, SelGroupEntry* entry); // the entry after it
void SelGroup_FreeAll(SelGroup* group);                                // every entry and the head
int SelGroup_AnyNonEmpty(const SelGroup* group);
int SelGroup_CountNonEmpty(const SelGroup* group);
