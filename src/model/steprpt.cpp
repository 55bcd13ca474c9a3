// The step-and-repeat table.
#include "model/steprpt.h"

#include "core/app_workspace.h"
#include "core/mem_alloc.h"

// The chain of offsets of each index.
struct StepRptTable {
    struct Head {
        StepRptOffset* first;
        StepRptOffset* last;
    };
    Head heads[kStepRptIndexes];
    // One past the highest index that may hold offsets (0: none): a new design's or a read's
    // table has few or none, and its take, put and free stop there instead of walking all 256.
    int32_t ceiling;
};

namespace {

using Head = StepRptTable::Head;

bool inTable(int index) { return index >= 0 && index < kStepRptIndexes; }
// Index 0 passes inTable but not this test: offsets can be added and read there, whereas counting
// an index's offsets and moving a list refuse it.
bool handedOut(int index) { return index >= 1 && index < kStepRptIndexes; }

StepRptTable* tableOf(const Workspace* w) { return w ? w->stepRepeat : nullptr; }

// The head of an index in the workspace's table; null without a table or out of range.
Head* headOf(const Workspace* w, int index)
{
    StepRptTable* t = tableOf(w);
    return t && inTable(index) ? &t->heads[index] : nullptr;
}

// Answers kStepRptFull without a table as well, since the loop then never runs. With indexes 1 to
// 5 used and 6 empty, a scan from 1 gives 6.
int findFreeFrom(const Workspace* w, int first)
{
    StepRptTable* t = tableOf(w);
    for (int index = first; t && index < kStepRptIndexes; ++index)
        if (!t->heads[index].first)
            return index;
    return kStepRptFull;
}

// Heads at or above the ceiling are skipped, so whatever fills a head must raise the ceiling too,
// or its list would be missed here.
void freeHeads(StepRptTable* t)
{
    for (int32_t i = 0; i < t->ceiling; ++i) {
        StepRpt_FreeOffsets(t->heads[i].first);
        t->heads[i] = Head{};
    }
    t->ceiling = 0;
}

// Filling index 5 lifts a ceiling of 3 to 6; filling index 2 afterwards leaves it at 6. Moving a
// list away does not lower it, so it is an upper bound and not a count of used indexes.
void raiseCeiling(StepRptTable* t, int index)
{
    if (index + 1 > t->ceiling)
        t->ceiling = index + 1;
}

} // namespace

StepRptTable* StepRpt_NewTable()
{
    auto* t = static_cast<StepRptTable*>(Mem_Alloc(sizeof(StepRptTable)));
    *t = StepRptTable{};
    return t;
}

void StepRpt_FreeTable(StepRptTable* table)
{
    if (!table)
        return;
    freeHeads(table);
    Mem_Free(table, sizeof(StepRptTable));
}

// The offsets are only forgotten, so someone else must already hold them, as `saved` does in
// StepRpt_TakeAll; otherwise they would leak.
void StepRpt_ClearAll(Workspace* w)
{
    if (StepRptTable* t = tableOf(w))
        *t = StepRptTable{};
}

void StepRpt_TakeAll(Workspace* w, StepRptSaved* saved)
{
    StepRptTable* t = tableOf(w);
    // The ceiling travels as the count, which lets StepRpt_PutAll restore it without scanning the
    // heads.
    saved->count = t ? t->ceiling : 0;
    for (int i = 0; i < saved->count; ++i) {
        saved->first[i] = t->heads[i].first;
        saved->last[i] = t->heads[i].last;
    }
    StepRpt_ClearAll(w);
}

// Uses `saved` up: its lists go into the table, or are freed when there is no table to hold them,
// and its count ends at 0. A second call with the same `saved` would therefore just empty the
// table.
void StepRpt_PutAll(Workspace* w, StepRptSaved* saved)
{
    // Must come before the heads are overwritten, or the current lists would be lost unfreed. It
    // also empties the heads from the saved count upwards, which the loop below does not touch.
    StepRpt_FreeAll(w);
    StepRptTable* t = tableOf(w);
    const int count = saved->count < kStepRptIndexes ? saved->count : kStepRptIndexes;
    for (int i = 0; i < count; ++i) {
        if (t)
            t->heads[i] = Head{saved->first[i], saved->last[i]};
        else
            StepRpt_FreeOffsets(saved->first[i]);
        saved->first[i] = saved->last[i] = nullptr;
    }
    if (t)
        t->ceiling = count > 0 ? count : 0;
    saved->count = 0;
}

void StepRpt_FreeOffsets(StepRptOffset* first)
{
    while (first) {
        StepRptOffset* next = first->next;
        Mem_Free(first, sizeof(StepRptOffset));
        first = next;
    }
}

void StepRpt_FreeAll(Workspace* w)
{
    if (StepRptTable* t = tableOf(w))
        freeHeads(t);
}

int StepRpt_IsUsed(const Workspace* w, int index)
{
    const Head* h = headOf(w, index);
    return h && h->first ? 1 : 0;
}

int StepRpt_FindFree(const Workspace* w) { return findFreeFrom(w, 1); }

int StepRpt_FindFreeAfter(const Workspace* w, int index) { return findFreeFrom(w, (index < 0 ? 0 : index) + 1); }

StepRptOffset* StepRpt_AddOffset(Workspace* w, int index, int32_t dx, int32_t dy)
{
    Head* h = headOf(w, index);
    if (!h)
        return nullptr;
    auto* offset = static_cast<StepRptOffset*>(Mem_TryAlloc(sizeof(StepRptOffset)));
    if (!offset)
        return nullptr;
    *offset = StepRptOffset{dx, dy, {index, 0}, nullptr};
    if (h->last)
        h->last->next = offset;
    else
        h->first = offset;
    h->last = offset;
    raiseCeiling(tableOf(w), index);
    return offset;
}

// A walk starts with a null `previous` and then passes the offset returned last, which must still
// be allocated because its index and link are read. At the end dx and dy keep their old values.
StepRptOffset* StepRpt_NextOffset(const Workspace* w, int index, int32_t* dx, int32_t* dy,
                                  const StepRptOffset* previous)
{
    const Head* h = headOf(w, index);
    if (!h)
        return nullptr;
    // The offset names the list that holds it: the next one is found without walking the list
    // from its start for every step, and an offset of another index ends the walk.
    StepRptOffset* found = nullptr;
    if (!previous)
        found = h->first;
    else if (previous->words[0] == index)
        found = previous->next;
    if (found) {
        if (dx)
            *dx = found->dx;
        if (dy)
            *dy = found->dy;
    }
    return found;
}

int StepRpt_GetOffset(const Workspace* w, int index, int32_t* dx, int32_t* dy, int n)
{
    const Head* h = headOf(w, index);
    if (!h || n < 0)
        return 0;
    StepRptOffset* o = h->first;
    // n counts from 0: for n = 2 two steps lead to the third offset, and a shorter list runs out
    // into null.
    for (; o && n > 0; --n)
        o = o->next;
    if (!o)
        return 0;
    if (dx)
        *dx = o->dx;
    if (dy)
        *dy = o->dy;
    return 1;
}

int StepRpt_CountUsed(const Workspace* w)
{
    const StepRptTable* t = tableOf(w);
    int n = 0;
    for (int index = 1; t && index < kStepRptIndexes; ++index)
        if (t->heads[index].first)
            ++n;
    return n;
}

int StepRpt_CountOffsets(const Workspace* w, int index)
{
    const Head* h = handedOut(index) ? headOf(w, index) : nullptr;
    int n = 0;
    for (StepRptOffset* o = h ? h->first : nullptr; o; o = o->next)
        ++n;
    return n;
}

void StepRpt_Move(Workspace* w, int from, int to)
{
    StepRptTable* t = tableOf(w);
    // A target that already has offsets is refused, since overwriting its head would lose that
    // list.
    if (!t || !handedOut(from) || !handedOut(to) || from == to || t->heads[to].first)
        return;
    t->heads[to] = t->heads[from];
    t->heads[from] = Head{};
    // StepRpt_NextOffset compares this stored index with the one asked for; without the
    // renumbering a walk of the moved list would end after its first offset.
    for (StepRptOffset* o = t->heads[to].first; o; o = o->next)
        o->words[0] = to;
    raiseCeiling(t, to);
}
