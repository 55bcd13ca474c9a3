// The step-and-repeat table.
#include "model/steprpt.h"

#include "core/mem_alloc.h"

namespace {

struct Head {
    StepRptOffset* first;
    StepRptOffset* last;
};

Head g_table[kStepRptIndexes] = {};

bool inTable(int index) { return index >= 0 && index < kStepRptIndexes; }
bool handedOut(int index) { return index >= 1 && index < kStepRptIndexes; }

int findFreeFrom(int first)
{
    for (int index = first; index < kStepRptIndexes; ++index)
        if (!g_table[index].first)
            return index;
    return kStepRptFull;
}

} // namespace

void StepRpt_ClearAll()
{
    for (Head& h : g_table)
        h = Head{};
}

void StepRpt_TakeAll(StepRptSaved* saved)
{
    for (int i = 0; i < kStepRptIndexes; ++i) {
        saved->first[i] = g_table[i].first;
        saved->last[i] = g_table[i].last;
    }
    StepRpt_ClearAll();
}

void StepRpt_PutAll(StepRptSaved* saved)
{
    StepRpt_FreeAll();
    for (int i = 0; i < kStepRptIndexes; ++i) {
        g_table[i] = Head{saved->first[i], saved->last[i]};
        saved->first[i] = saved->last[i] = nullptr;
    }
}

void StepRpt_FreeOffsets(StepRptOffset* first)
{
    while (first) {
        StepRptOffset* next = first->next;
        Mem_Free(first, sizeof(StepRptOffset));
        first = next;
    }
}

void StepRpt_FreeAll()
{
    for (Head& h : g_table)
        StepRpt_FreeOffsets(h.first);
    StepRpt_ClearAll();
}

int StepRpt_IsUsed(int index) { return inTable(index) && g_table[index].first ? 1 : 0; }

int StepRpt_FindFree() { return findFreeFrom(1); }

int StepRpt_FindFreeAfter(int index) { return findFreeFrom((index < 0 ? 0 : index) + 1); }

StepRptOffset* StepRpt_AddOffset(Workspace*, int index, int32_t dx, int32_t dy)
{
    if (!inTable(index))
        return nullptr;
    auto* offset = static_cast<StepRptOffset*>(Mem_TryAlloc(sizeof(StepRptOffset)));
    if (!offset)
        return nullptr;
    *offset = StepRptOffset{dx, dy, {0, 0}, nullptr};
    Head& h = g_table[index];
    if (h.last)
        h.last->next = offset;
    else
        h.first = offset;
    h.last = offset;
    return offset;
}

StepRptOffset* StepRpt_NextOffset(int index, int32_t* dx, int32_t* dy, const StepRptOffset* previous)
{
    if (!inTable(index))
        return nullptr;
    StepRptOffset* found = nullptr;
    if (!previous) {
        found = g_table[index].first;
    } else {
        for (StepRptOffset* o = g_table[index].first; o; o = o->next)
            if (o == previous) {
                found = o->next;
                break;
            }
    }
    if (found) {
        if (dx)
            *dx = found->dx;
        if (dy)
            *dy = found->dy;
    }
    return found;
}

int StepRpt_GetOffset(int index, int32_t* dx, int32_t* dy, int n)
{
    if (!inTable(index) || n < 0)
        return 0;
    StepRptOffset* o = g_table[index].first;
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

int StepRpt_CountUsed()
{
    int n = 0;
    for (int index = 1; index < kStepRptIndexes; ++index)
        if (g_table[index].first)
            ++n;
    return n;
}

int StepRpt_CountOffsets(int index)
{
    if (!handedOut(index))
        return 0;
    int n = 0;
    for (StepRptOffset* o = g_table[index].first; o; o = o->next)
        ++n;
    return n;
}

void StepRpt_Move(int from, int to)
{
    if (!handedOut(from) || !handedOut(to) || from == to || g_table[to].first)
        return;
    g_table[to] = g_table[from];
    g_table[from] = Head{};
}
