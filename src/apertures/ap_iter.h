#pragma once
// The iterator over a D-code table: the indexes, in ascending order, that pass a usage filter
// (0 any, 1 used only, -1 not used only) and a definition filter (0 any, 1 defined only, -1
// undefined only); any other filter value lets nothing pass. Every step reads the table afresh.
// The iterator owns nothing and usually lives on the caller's stack for one walk.
#include <cstdint>

struct DcodeTable;

struct ApIter {
    const DcodeTable* table;
    int32_t current; // the index last returned; -1 none
    int32_t usageFilter;
    int32_t definitionFilter;
};

// Table set, current -1, both filters 0 (the caller sets them before the first step).
void ApIter_Init(ApIter* it, const DcodeTable* table);
void ApIter_InitFiltered(ApIter* it, const DcodeTable* table, int32_t definitionFilter, int32_t usageFilter);
void ApIter_SetFilters(ApIter* it, int32_t definitionFilter, int32_t usageFilter);
// Each answers the index (also stored as current) or -1. With the definition filter 1 the walk
// stops after the highest defined index.
int32_t ApIter_First(ApIter* it);
int32_t ApIter_Next(ApIter* it);
int32_t ApIter_Last(ApIter* it);
bool ApIter_PassUsage(const ApIter* it, int32_t index);
bool ApIter_PassDefinition(const ApIter* it, int32_t index);
void ApIter_Destroy(ApIter* it);
