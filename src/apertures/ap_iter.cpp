/*
 * Walks the indexes of a D-code table that pass two filters, with the iterator's current index as
 * the only state between steps. First and Next share an upward scan, while Last searches down from
 * the top; all three store what they return. A walk is set up with its filters, then stepped until
 * -1 comes back.
 */
#include "apertures/ap_iter.h"

#include "apertures/dcode_table.h"

namespace {

// One past the last index a forward walk looks at.
int32_t boundOf(const ApIter* it)
{
    // Nothing above highestDefined can pass the defined-only filter, so the scan may stop there;
    // the other filters must look through the whole capacity.
    if (it->definitionFilter == 1)
        return it->table->highestDefined + 1;
    return it->table->capacity;
}

int32_t scanUp(ApIter* it, int32_t from)
{
    int32_t bound = boundOf(it);
    for (int32_t i = from; i < bound; ++i)
        if (ApIter_PassUsage(it, i) && ApIter_PassDefinition(it, i))
            return it->current = i;
    return it->current = -1;
}

} // namespace

void ApIter_Init(ApIter* it, const DcodeTable* table)
{
    if (it)
        *it = ApIter{table, -1, 0, 0};
}

void ApIter_InitFiltered(ApIter* it, const DcodeTable* table, int32_t definitionFilter, int32_t usageFilter)
{
    ApIter_Init(it, table);
    ApIter_SetFilters(it, definitionFilter, usageFilter);
}

void ApIter_SetFilters(ApIter* it, int32_t definitionFilter, int32_t usageFilter)
{
    // The current index is left alone, so changing filters during a walk affects only the indexes
    // after it.
    if (!it)
        return;
    it->definitionFilter = definitionFilter;
    it->usageFilter = usageFilter;
}

// Reads the iterator without a null check, as does the definition test; the stepping functions
// check it and its table first.
bool ApIter_PassUsage(const ApIter* it, int32_t index)
{
    if (it->usageFilter == 0)
        return true;
    bool used = it->table->IsUsed(index);
    if (it->usageFilter == 1)
        return used;
    return it->usageFilter == -1 && !used;
}

bool ApIter_PassDefinition(const ApIter* it, int32_t index)
{
    if (it->definitionFilter == 0)
        return true;
    const Aperture* ap = it->table->GetAperture(index);
    // A slot holding an aperture of the null type counts as undefined, just like an empty slot.
    bool undefined = !ap || ap->GetType() == kApTypeNull;
    if (it->definitionFilter == 1)
        return !undefined;
    return it->definitionFilter == -1 && undefined;
}

int32_t ApIter_First(ApIter* it)
{
    if (!it || !it->table)
        return -1;
    return scanUp(it, 0);
}

int32_t ApIter_Next(ApIter* it)
{
    if (!it || !it->table)
        return -1;
    // With current at -1 this starts at index 0, so Next on a fresh iterator acts like First. The
    // same holds after a walk has ended, so a loop must stop at the first -1.
    int32_t from = it->current + 1;
    if (!it->table->IsValidIndex(from))
        return it->current = -1;
    return scanUp(it, from);
}

int32_t ApIter_Last(ApIter* it)
{
    if (!it || !it->table)
        return -1;
    int32_t start = it->definitionFilter == 1 ? it->table->highestDefined : it->table->capacity - 1;
    for (int32_t i = start; i >= 0; --i)
        if (ApIter_PassUsage(it, i) && ApIter_PassDefinition(it, i))
            return it->current = i;
    return it->current = -1;
}

void ApIter_Destroy(ApIter* it)
{
    // Only the link to the table is dropped; later steps then answer -1.
    if (it)
        it->table = nullptr;
}
