// Sorting an NC tool table's tools (operation "nc_sort_table@") and finding the order a table is
// in. The sort is a selection sort over the table's own chain: equal keys keep their order, and
// the answer says whether any tool moved, so a replay of an already sorted table changes nothing.
#include "core/app_workspace.h"
#include "dispatch/cmd_registry.h"
#include "ncdata/nc_data.h"
#include "nctools/internal/nct_register.h"
#include "nctools/nc_tools.h"

namespace {

constexpr int32_t kOpSortTable = 11110;

int32_t keyOf(const NcTool* t, int key) { return key == 1 ? t->size : key == 2 ? t->exportOrder : t->id; }

// Strict: equal keys satisfy neither direction.
bool comes(const NcTool* a, const NcTool* b, const NcTblOrder& order)
{
    const int32_t ka = keyOf(a, order.key), kb = keyOf(b, order.key);
    return order.ascending ? ka < kb : ka > kb;
}

bool validKey(int key) { return key >= 0 && key <= 2; }

uint8_t sortTableOp(Workspace* w, const CmdOpCall& c)
{
    NcToolTable* table = NcTool_FindTable(NcTool_GetTableList(w), c.a[0]);
    return table && NcTools_SortTable(table, c.a[1], c.a[2]) ? 1 : 0;
}

} // namespace

int NcTools_SortTools(NcToolTable* table, const NcTblOrder& order)
{
    if (!table || !validKey(order.key))
        return 0;
    NcTool* first = nullptr;
    NcTool* last = nullptr;
    int32_t count = 0;
    int moved = 0;
    while (table->first) {
        NcTool* chosen = table->first;
        NcTool* beforeChosen = nullptr;
        for (NcTool *prev = table->first, *t = prev->next; t; prev = t, t = t->next)
            if (comes(t, chosen, order)) {
                chosen = t;
                beforeChosen = prev;
            }
        moved |= chosen != table->first;
        (beforeChosen ? beforeChosen->next : table->first) = chosen->next;
        chosen->next = nullptr;
        (last ? last->next : first) = chosen;
        last = chosen;
        ++count;
    }
    table->first = first;
    table->last = last;
    table->toolCount = count;
    return moved;
}

int NcTools_ToolsInOrder(const NcToolTable* table, const NcTblOrder& order)
{
    if (!table || !validKey(order.key))
        return 0;
    for (const NcTool* t = table->first; t && t->next; t = t->next)
        if (!comes(t, t->next, order))
            return 0;
    return 1;
}

int NcTools_SortTable(NcToolTable* table, int key, int ascending)
{
    return NcTools_SortTools(table, NcTblOrder {key, ascending ? 1 : 0});
}

int NcTools_GetTableOrder(const NcToolTable* table, int* key, int* ascending)
{
    if (!table)
        return 0;
    for (int k = 0; k < 3; ++k)
        for (const int a : {1, 0})
            if (NcTools_ToolsInOrder(table, NcTblOrder {k, a})) {
                if (key)
                    *key = k;
                if (ascending)
                    *ascending = a;
                return 1;
            }
    return 0;
}

void NcTools_RegisterSortOp() { Cmd_RegisterOp(kOpSortTable, sortTableOp); }
