// The database's memory statistics and fragmentation reports. Kilobytes are bytes / 1024.
#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/sdb_layer.h"
#include "platform/kerlib/ker_file.h"

namespace {

void printTotals(SFM_File* file, const char* name, int32_t count, int64_t allocated, int64_t used)
{
    // The division comes before the narrowing to 32 bits, so byte sizes beyond 32 bits still
    // print. It rounds down: 1,023 bytes show as 0 KB and 2,047 as 1 KB.
    file->Printf("%-23s\t\tObject Count: %5d\tAllocated: %5d KB\tUsed %5d KB\n", name, count,
                 static_cast<int32_t>(allocated / 1024), static_cast<int32_t>(used / 1024));
}

int32_t freeListLength(DbAddr head)
{
    int32_t count = 0;
    // A free slot keeps the address of the next one in its word third; address 0 ends the list.
    for (DbAddr at = head; at; at = Db_To<DBM_FlexFreeSlot>(at)->third)
        ++count;
    return count;
}

} // namespace

void DBS_Database::PrintDBStatistics(SFM_File* file)
{
    if (!file)
        return;
    const char* rule = "\n=================================================================================\n";
    file->Printf("%s", rule);
    file->Printf("\n  Database memory statistics report\n");
    file->Printf("%s", rule);
    forEachSlotCtl([file](DBC_Ctl* ctl) { ctl->PrintStatistics(file); });
    file->Printf("  ---------------------------------------------------------------------------------\n");
    printTotals(file, "Polyline", GetTotalGeomCount(), GetTotalGeomAllocatedSize(), GetTotalGeomUsedSize());
    // Each of these base classes has its own functions of the same names, so a reference to each
    // base picks the store that is meant.
    DBC_TempGeomCtl& temp = *this;
    DBC_StringCtl& strings = *this;
    DBC_MiscGeomCtl& misc = *this;
    printTotals(file, "Temp Polyline", temp.GetGeomCount(), temp.GetAllocatedSize(), temp.GetUsedSize());
    printTotals(file, "String", strings.GetStringCount(), strings.GetAllocatedSize(), strings.GetUsedSize());
    // No count is taken for the misc store, so its line shows 0 objects whatever it holds.
    printTotals(file, "Misc", 0, misc.GetAllocatedSize(), misc.GetUsedSize());
    file->Printf("%-23s\t\t\t\t\t\t\tAllocated: %5d KB\n", "Undo", GetUndoAllocatedSize() / 1024);
    file->Printf("---------------------------------------------------------------------------------\n");
    // The free list figures below are those of the temporary geometry's pool alone; the pools of
    // layers and strings are not in them.
    const DBM_FlexDataPool& pool = temp.GetDataPool();
    file->Printf("\nFree list\n");
    // The general list's length is printed even when it is 0, whereas the exact lists below appear
    // only when they hold something, each under its index in the table.
    file->Printf("Count %d\n", freeListLength(pool.general));
    file->Printf("Free table\n");
    for (int32_t size = 0; size < kDbExactLists; ++size)
        if (pool.exact[size])
            file->Printf("Size %d Count %d\n", size, freeListLength(pool.exact[size]));
    // No scanner holds a scan of the area engine yet, so the scanner figures are all 0.
    file->Printf("\nScanners\n\n");
    file->Printf("---------------------------------------------------------------------------------\n");
    // Both totals are taken once and printed twice: with scanner figures of 0, the grand total
    // equals the database total.
    int64_t allocated = GetTotalAllocatedSize();
    int64_t used = GetTotalUsedSize();
    const char* totals = "%-23s\t\t\t\t\tAllocated: %5d KB\tUsed %5d KB\n";
    file->Printf(totals, "DB Total", static_cast<int32_t>(allocated / 1024), static_cast<int32_t>(used / 1024));
    file->Printf(totals, "Scanner Total", 0, 0);
    file->Printf(totals, "Grand Total", static_cast<int32_t>(allocated / 1024), static_cast<int32_t>(used / 1024));
}

void DBS_Database::PrintDBFragmentation(SFM_File* file)
{
    if (!file)
        return;
    const char* rule = "\n=========================================\n";
    file->Printf("%s", rule);
    file->Printf("\n  Database memory fragmentation report\n");
    file->Printf("%s", rule);
    // The slot controllers come first, then the layer stacks, then the database's own three stores
    // under their titles.
    forEachSlotCtl([file](DBC_Ctl* ctl) { ctl->PrintFragmentation(file); });
    forEachStack([file](DBL_MultiLayer* stack) { stack->PrintFragmentation(file); });
    file->Printf("\nMisc Geometry\n");
    // The qualified name calls the store's own report instead of the database's function of the
    // same name, which would be ambiguous or call itself.
    DBC_MiscGeomCtl::PrintFragmentation(file);
    file->Printf("\nTemp Geometry\n");
    DBC_TempGeomCtl::PrintFragmentation(file);
    file->Printf("\nStrings\n");
    DBC_StringCtl::PrintFragmentation(file);
}
