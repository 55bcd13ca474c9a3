// The copper island table of a merged layer.
#include "analysis/fab_islands.h"

#include <new>

#include "analysis/fab_db.h"
#include "geodra/sdb/sdb_records.h"
#include "geodra/sgu/sgu_polylist.h"

// Lists the counter-clockwise polygons of a merged layer and finds an entry by pointer or by
// point. A point lookup asks the database for the polygon there and matches its address against
// the entries, so the table must come from the same layer. Nets start null and are filled in by
// the caller.
IslandTable* Fab_NewIslandTable(int32_t dbLayer)
{
    auto* table = new (std::nothrow) IslandTable{0, nullptr};
    if (!table)
        return nullptr;
    FabSection* section = Fab_DefaultSection();
    DBD_GeomHdr* list = section ? section->GetFirstGeom(dbLayer, 1) : nullptr;
    PolyListIter it(list);
    for (DBD_GeomHdr* p = it.GetFirstPoly(); p; p = it.GetNextPoly())
        table->count += p->IsClockwise() ? 0 : 1;
    if (table->count == 0)
        return table;
    table->entries = new (std::nothrow) IslandEntry[size_t(table->count)];
    if (!table->entries) {
        delete table;
        return nullptr;
    }
    // The test must match the counting pass above, or the index would run past the array.
    int32_t i = 0;
    for (DBD_GeomHdr* p = it.GetFirstPoly(); p; p = it.GetNextPoly())
        if (!p->IsClockwise())
            table->entries[i++] = IslandEntry{p, nullptr};
    return table;
}

void Fab_FreeIslandTable(IslandTable* table)
{
    if (!table)
        return;
    delete[] table->entries;
    delete table;
}

IslandEntry* Fab_IslandEntryOf(const DBD_GeomHdr* outline, IslandTable* table)
{
    if (!outline || !table)
        return nullptr;
    for (int32_t i = 0; i < table->count; ++i)
        if (table->entries[i].outline == outline)
            return &table->entries[i];
    return nullptr;
}

IslandEntry* Fab_GetIdAtPoint(int32_t, int32_t x, int32_t y, int32_t dbLayer, IslandTable* table)
{
    FabSection* section = Fab_DefaultSection();
    if (!section || !table)
        return nullptr;
    // A polygon that is not in the table, such as one from another layer, gives null here.
    return Fab_IslandEntryOf(section->GetIdAtPoint(SYS_Point(Fab_ToDb(x), Fab_ToDb(y)), dbLayer, 1), table);
}

int32_t Fab_IslandReplaceNet(IslandTable* table, Net* newNet, Net* oldNet)
{
    if (!table)
        return 0;
    // A null oldNet matches the entries that have no net yet.
    for (int32_t i = 0; i < table->count; ++i)
        if (table->entries[i].net == oldNet)
            table->entries[i].net = newNet;
    return table->count;
}
