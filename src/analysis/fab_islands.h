#pragma once
// The copper islands of one merged database layer, each with the net the extraction gives it.
// The table holds the layer's outlines (not its voids) in list order and does not own them: it
// must not outlive the layer's copper in the database.
#include <cstdint>

struct DBD_GeomHdr;
struct Net;

struct IslandEntry {
    DBD_GeomHdr* outline;
    Net* net; // null until the caller assigns one
};

struct IslandTable {
    int32_t count;
    IslandEntry* entries; // null when count is 0
};

// Null when out of memory.
IslandTable* Fab_NewIslandTable(int32_t dbLayer);
void Fab_FreeIslandTable(IslandTable* table);
// The island whose outline encloses (x, y) (voids passed over); null when none. The first value
// is not read.
IslandEntry* Fab_GetIdAtPoint(int32_t unused, int32_t x, int32_t y, int32_t dbLayer, IslandTable* table);
IslandEntry* Fab_IslandEntryOf(const DBD_GeomHdr* outline, IslandTable* table);
// Every entry of the old net takes the new one; the entry count.
int32_t Fab_IslandReplaceNet(IslandTable* table, Net* newNet, Net* oldNet);
