// The controllers' statistics line and fragmentation reports.
#include "geodra/sdb/sdb_flexctl.h"
#include "geodra/sdb/sdb_geomctl.h"
#include "geodra/sdb/sdb_strctl.h"
#include "platform/kerlib/ker_file.h"

namespace {

// Counts of one page's report: runs printed as they end, used items, free runs with more items
// after them in the page.
class RunPrinter {
public:
    // One printer serves one page: Finish does not reset the counters, so a second Finish would
    // print the last run again.
    explicit RunPrinter(SFM_File* file) : file_(file) {}

    // A run ends when an item of the other state arrives. For used, used, free, used items of 16
    // bytes the page prints Used 2 32, Free 1 16, Used 1 16, and Finish reports 1 * 100 / 3 = 33%.
    void Add(bool used, int32_t bytes)
    {
        // Without the count_ test a page that opens with a used item would print an empty free run
        // first, because used_ starts false.
        if (count_ && used != used_)
            flush();
        used_ = used;
        ++count_;
        bytes_ += bytes;
        if (used)
            ++usedItems_;
    }
    // The last run, then the fragmentation line; answers the used items of the page.
    int32_t Finish()
    {
        // The closing run goes through flushLast, which leaves innerFreeRuns_ alone: free items at
        // the end of a page do not raise the percentage.
        if (count_)
            flushLast();
        if (usedItems_)
            file_->Printf("\n        Fragmentation: %d%%   Slots Used: %d\n", innerFreeRuns_ * 100 / usedItems_, usedItems_);
        else
            file_->Printf("\n        Fragmentation: 0%%   Slots Used: %d\n", usedItems_);
        return usedItems_;
    }

private:
    void print() { file_->Printf(used_ ? "        Used    %6d  %6d\n" : "        Free    %6d  %6d\n", count_, bytes_); }
    void flush()
    {
        print();
        if (!used_)
            ++innerFreeRuns_;
        count_ = bytes_ = 0;
    }
    void flushLast() { print(); }

    SFM_File* file_;
    bool used_ = false;
    int32_t count_ = 0;
    int32_t bytes_ = 0;
    int32_t usedItems_ = 0;
    int32_t innerFreeRuns_ = 0;
};

class PageTally {
public:
    void Add(int32_t used)
    {
        // A page without used items counts as free; the conditional yields the counter itself, so
        // one increment serves both.
        ++(used ? usedPages_ : freePages_);
        total_ += used;
    }
    void Print(SFM_File* file) const
    {
        if (usedPages_ + freePages_)
            file->Printf("\n        Pages: Used: %d   Free: %d   Total Slots Used: %d\n", usedPages_, freePages_, total_);
    }

private:
    int32_t usedPages_ = 0;
    int32_t freePages_ = 0;
    int32_t total_ = 0;
};

// Slots sit back to back after the page header, so slotBytes has to be the stride of the chain's
// pages; another value would read the free flag from the middle of a record.
template <class P>
void printSlotPages(SFM_File* file, const DBR_List<P>& chain, uint32_t slotBytes)
{
    PageTally tally;
    int32_t number = 0;
    for (P* page = chain.GetFirst(); page; page = DBR_List<P>::GetNext(page)) {
        file->Printf("\n        Page %d\n        STATE    COUNT    SIZE\n", ++number);
        RunPrinter runs(file);
        auto* start = reinterpret_cast<unsigned char*>(page) + kDbPageHeaderBytes;
        for (int32_t i = 0; i < DBM_SlotsPerPage(slotBytes); ++i) {
            auto* slot = reinterpret_cast<DBM_FixBase*>(start + size_t(i) * slotBytes);
            runs.Add(!slot->IsFreeSlot(), static_cast<int32_t>(slotBytes));
        }
        tally.Add(runs.Finish());
    }
    tally.Print(file);
}

// Blocks vary in length, so the extent of each one leads to the next.
void printDataPages(SFM_File* file, const DBM_FlexDataPool& pool)
{
    const DBM_FlexShape& shape = pool.GetShape();
    PageTally tally;
    int32_t number = 0;
    for (DBM_LayerDataPage* page = pool.pages.chain1.GetFirst(); page; page = DBR_List<DBM_LayerDataPage>::GetNext(page)) {
        file->Printf("\n        Page %d\n        STATE    COUNT    SIZE\tDATA_SIZE %d\n", ++number, shape.headerBytes);
        RunPrinter runs(file);
        auto* start = reinterpret_cast<unsigned char*>(page);
        for (unsigned char* at = start + kDbPageHeaderBytes; at < start + kDbPageSize - shape.headerBytes;) {
            auto* block = reinterpret_cast<DBM_FlexBase*>(at);
            // A filler takes 8 bytes and is tested before capacity is read. It is not passed to
            // runs, so free blocks on both sides of it still form one run.
            if (DBM_FlexDataPool::IsGapFiller(block)) {
                at += 8;
                continue;
            }
            uint32_t extent = pool.Extent(block->capacity);
            runs.Add(!block->IsFree(), static_cast<int32_t>(extent));
            at += extent;
        }
        tally.Add(runs.Finish());
    }
    tally.Print(file);
}

} // namespace

void DBC_Ctl::PrintStatistics(SFM_File* file)
{
    if (!file)
        return;
    // Integer division drops the remainder: 2047 bytes print as 1 KB.
    file->Printf("%2d %-20s\t\tObject Count: %5d\tAllocated: %5d KB\tUsed %5d KB\n", GetType(), GetTypeTitle().GetText(),
                 GetObjectCount(), GetAllocatedSize() / 1024, GetUsedSize() / 1024);
}

template <class H>
void DBC_FlexHdrCtl<H>::PrintFragmentation(SFM_File* file)
{
    if (!file)
        return;
    file->Printf("%s", headerSectionTitle());
    printSlotPages(file, this->chain1, sizeof(H));
    file->Printf("\n-------------- DATA ---------------------\n");
    printDataPages(file, dataPool);
}

// The template's body is in a .cpp, so these instantiations are what other translation units link
// to for the two header types.
template void DBC_FlexHdrCtl<DBD_GeomHdr>::PrintFragmentation(SFM_File*);
template void DBC_FlexHdrCtl<DBD_StringHdr>::PrintFragmentation(SFM_File*);

void DBC_MiscGeomCtl::PrintFragmentation(SFM_File* file)
{
    if (!file)
        return;
    file->Printf("\n    ------------ ARC DATA ---------------\n");
    printSlotPages(file, arcPages_.chain1, sizeof(DBD_MiscArcData));
    file->Printf("\n    ------------ GRA DATA ---------------\n");
    printSlotPages(file, graPages_.chain1, sizeof(DBD_MiscGraData));
}
