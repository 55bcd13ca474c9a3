/*
 * Stores the records and data blocks of one object type in fixed-size slots on two page lists,
 * each with its own chain of free slots. New objects take a slot from the chain, and a page is
 * added when the chain is empty. Garbage collection has three passes that must run in order: the
 * first compacts the slots, the second redirects addresses to the new places and finds the new
 * free heads, the third rethreads the free slots from those heads. The remaining methods measure,
 * print and check the two pools, and refuse to write or read them as part of a database file.
 */
#include <cstdio>
#include <cstring>
#include <new>

#include "chekra/chk_objctl.h"
#include "geodra/sdb/sdb_gc.h"

namespace {

// Visits chain1 and then chain2. The next page is read after the visit returns, so a visitor must
// not unlink or free the page it is given.
template <class F>
void forEachPage(const DBM_ObjPageList& list, F visit)
{
    for (DBM_ObjPage* page = list.chain1.GetFirst(); page; page = DBR_List<DBM_ObjPage>::GetNext(page))
        visit(page);
    for (DBM_ObjPage* page = list.chain2.GetFirst(); page; page = DBR_List<DBM_ObjPage>::GetNext(page))
        visit(page);
}

// Slots follow the page header without gaps: index 3 with 44-byte slots lies 132 bytes past the
// header. The index must stay below DBM_SlotsPerPage for the same slot size.
DBM_FixBase* slotOf(DBM_ObjPage* page, uint32_t bytes, int32_t index)
{
    return reinterpret_cast<DBM_FixBase*>(reinterpret_cast<unsigned char*>(page) + kDbPageHeaderBytes +
                                          uint32_t(index) * bytes);
}

// Follows the links to address 0, so the cost grows with the number of free slots.
int32_t chainLength(DbAddr head)
{
    int32_t n = 0;
    for (DbAddr at = head; at; at = Db_To<DBM_FixBase>(at)->GetNextFreeSlot())
        ++n;
    return n;
}

// The runs of used and free slots of each page, and the totals.
void printPages(SFM_File* file, const DBM_ObjPageList& list, uint32_t bytes)
{
    int32_t perPage = DBM_SlotsPerPage(bytes);
    int32_t number = 0;
    int32_t usedPages = 0;
    int32_t freePages = 0;
    int32_t total = 0;
    forEachPage(list, [&](DBM_ObjPage* page) {
        file->Printf("\n        Page %d\n        STATE    COUNT    SIZE\n", ++number);
        int32_t used = 0;
        int32_t fragments = 0;
        for (int32_t i = 0; i < perPage;) {
            bool isFree = slotOf(page, bytes, i)->IsFreeSlot() != 0;
            int32_t run = 0;
            // Extends the run while the state stays the same; i moves along with it, so the outer
            // loop resumes at the first slot of the other state.
            while (i < perPage && (slotOf(page, bytes, i)->IsFreeSlot() != 0) == isFree)
                ++run, ++i;
            file->Printf(isFree ? "        Free    %6d  %6d\n" : "        Used    %6d  %6d\n", run, run * int32_t(bytes));
            // A free run counts as a fragment only if a used slot follows it; free space at the
            // page's end does not. Runs of 6 used, 2 free, 4 used and 8 free make 1 fragment for
            // 10 used slots, printed as 10%.
            if (isFree && i < perPage)
                ++fragments;
            if (!isFree)
                used += run;
        }
        // A page with no used slots has its own line because the percentage divides by used.
        if (used)
            file->Printf("\n        Fragmentation: %d%%   Slots Used: %d\n", fragments * 100 / used, used);
        else
            file->Printf("\n        Fragmentation: 0%%   Slots Used: %d\n", 0);
        (used ? usedPages : freePages) += 1;
        total += used;
    });
    file->Printf("\n        Pages: Used: %d   Free: %d   Total Slots Used: %d\n", usedPages, freePages, total);
}

} // namespace

// Serves both pools. The head is taken by reference, so the slots of a new page become the pool's
// free chain and later calls draw from it.
void* DBC_ObjCtlCore::takeSlot(DBM_ObjPageList& pages, DbAddr& head, uint32_t bytes, int32_t pageType)
{
    if (!head) {
        DBM_ObjPage* page = pages.CreatePage(this); // reports "Out of memory" and throws
        page->SetType(pageType);
        head = DBM_ThreadPage(page, bytes);
    }
    return DBM_TakeFixSlot(head);
}

// A temporary record is only flagged: it joins neither the record list nor count_, so a walk from
// first_ does not meet it.
DB_QUARN_Record* DBC_ObjCtlCore::createHeader(bool temporary)
{
    void* slot = takeSlot(hdrPages_, freeHdr_, shape_.recordBytes, shape_.type);
    // A slot may still hold bytes from earlier use. Clearing has to come before ConstructRecord,
    // or it would wipe what construction sets.
    std::memset(slot, 0, shape_.recordBytes);
    auto* r = ConstructRecord(slot);
    if (temporary) {
        r->flags |= kChkTemporary;
    } else {
        append(r);
        ++count_;
    }
    return r;
}

// The block comes back zeroed and attached to no record; the caller has to store its address.
DBM_FixBase* DBC_ObjCtlCore::createData()
{
    void* slot = takeSlot(dataPages_, freeData_, shape_.dataBytes, kDbTypeFixData);
    std::memset(slot, 0, shape_.dataBytes);
    return static_cast<DBM_FixBase*>(slot);
}

// Address 0 is accepted and ignored, so a record without data needs no check by the caller.
void DBC_ObjCtlCore::freeData(DbAddr block)
{
    if (block)
        DBM_GiveFixSlot(freeData_, Db_ToPtr(block));
}

void DBC_ObjCtlCore::AddToPageMap(DBT_PageMap& map) const
{
    forEachPage(hdrPages_, [&map](DBM_ObjPage* page) { map.AddPage(page); });
    forEachPage(dataPages_, [&map](DBM_ObjPage* page) { map.AddPage(page); });
}

// Moves slots only. Addresses held in records, handles and this controller still name the old
// places until the second pass.
void DBC_ObjCtlCore::CollectGarbagePass1()
{
    DBM_FixPoolGc<DBM_ObjPage>(hdrPages_, shape_.recordBytes).Compact();
    DBM_FixPoolGc<DBM_ObjPage>(dataPages_, shape_.dataBytes).Compact();
}

void DBC_ObjCtlCore::CollectGarbagePass2()
{
    DBM_FixPoolGc<DBM_ObjPage> headers(hdrPages_, shape_.recordBytes);
    // Live records have their own pointers updated first, then the handles registered on them are
    // told.
    headers.ForEachLive([this](DBM_FixBase* slot) {
        auto* r = static_cast<DB_QUARN_Record*>(static_cast<DBD_FixBase*>(slot));
        UpdateRecordPointers(r, nullptr);
        r->handles.OnUpdatePointers();
    });
    first_ = DBM_ForwardAddr(first_);
    last_ = DBM_ForwardAddr(last_);
    bound_ = DBM_ForwardAddr(bound_);
    // These are only the new heads. The links behind them are made by the third pass, so no slot
    // may be taken between the two.
    freeHdr_ = headers.FirstFreeAfterLive();
    freeData_ = DBM_FixPoolGc<DBM_ObjPage>(dataPages_, shape_.dataBytes).FirstFreeAfterLive();
}

void DBC_ObjCtlCore::CollectGarbagePass3()
{
    DBM_FixPoolGc<DBM_ObjPage>(hdrPages_, shape_.recordBytes).Rethread(freeHdr_);
    DBM_FixPoolGc<DBM_ObjPage>(dataPages_, shape_.dataBytes).Rethread(freeData_);
}

int32_t DBC_ObjCtlCore::GetAllocatedSize()
{
    return int32_t(kDbPageSize) * (hdrPages_.GetPageCount() + dataPages_.GetPageCount());
}

int32_t DBC_ObjCtlCore::GetUsedSize()
{
    // Records are counted up from count_, data blocks down from full pages: ten free blocks of 16
    // bytes take 160 bytes off the data pages' size.
    return kDbPageHeaderBytes * hdrPages_.GetPageCount() + int32_t(shape_.recordBytes) * count_ +
           int32_t(kDbPageSize) * dataPages_.GetPageCount() - int32_t(shape_.dataBytes) * chainLength(freeData_);
}

void DBC_ObjCtlCore::GetUpdatedPointer(void** pointer) const
{
    if (pointer && *pointer) {
        // A moved slot leaves its new address in the flags word with kDbMark set. Removing the
        // mark gives the address; without the mark the pointer stays as it is.
        uint32_t word = static_cast<const DBM_FixBase*>(*pointer)->flags;
        if (word & kDbMark)
            *pointer = Db_ToPtr(word & ~kDbMark);
    }
}

DBR_Group* DBC_ObjCtlCore::GetUpdatedPointer(DBR_Group* group) const
{
    uint32_t word = reinterpret_cast<const DBM_FixBase*>(group)->flags;
    return (word & kDbMark) ? Db_To<DBR_Group>(word & ~kDbMark) : group;
}

// With a table, addresses are looked up there; with null, they come from the forwarding left in
// the old slots.
void DBC_ObjCtlCore::UpdatePagePointers(DBM_AddressTable* table)
{
    int32_t perPage = DBM_SlotsPerPage(shape_.recordBytes);
    for (DBM_ObjPage* page = hdrPages_.chain1.GetFirst(); page; page = DBR_List<DBM_ObjPage>::GetNext(page))
        for (int32_t i = 0; i < perPage; ++i) {
            DBM_FixBase* slot = slotOf(page, shape_.recordBytes, i);
            // A free slot holds a chain link and no record, so its bytes must not be treated as
            // record pointers.
            if (slot->IsFreeSlot())
                continue;
            auto* r = static_cast<DB_QUARN_Record*>(static_cast<DBD_FixBase*>(slot));
            UpdateRecordPointers(r, table);
            r->flags &= ~kChkRecordedMarks;
        }
    auto move = [table](DbAddr a) { return !a ? 0 : table ? table->GetAddressFromTable(a) : DBM_ForwardAddr(a); };
    first_ = move(first_);
    last_ = move(last_);
    bound_ = move(bound_);
}

void DBC_ObjCtlCore::PrintFragmentation(SFM_File* file)
{
    file->Printf("\n%s\n", shape_.title.GetText());
    file->Printf("\n    ------------- HEADER ----------------\n");
    printPages(file, hdrPages_, shape_.recordBytes);
    file->Printf("\n    -------------- DATA -----------------\n");
    if (dataPages_.GetPageCount())
        printPages(file, dataPages_, shape_.dataBytes);
}

// Counts the slots reached through the record list and through the free chains, then compares the
// sums with what the pages hold. A slot found in neither shows up as a leak.
void DBC_ObjCtlCore::TestIntegrity(DBT_IntegrityTest& test)
{
    test.SetCtlUnderTest(this);
    int32_t headers = 0;
    int32_t blocks = 0;
    // A corrupted chain could run in a circle: the walk takes no more steps than the pages hold.
    int64_t steps = int64_t(hdrPages_.GetPageCount()) * DBM_SlotsPerPage(shape_.recordBytes);
    for (DB_QUARN_Record* r = rec(first_); r && steps-- > 0; r = r->GetNext()) {
        if (test.TestHeader(r, shape_.type, shape_.recordBytes, DBT_IntegrityTest::kFixHeader)) {
            ++headers;
            if (r->data) {
                if (test.TestFixData(r->GetData(), shape_.type, shape_.dataBytes))
                    ++blocks;
            } else {
                DBT_RepObjWithoutData problem(this, Db_ToAddr(r), 0);
                test.Report(problem);
            }
        }
        // The list is linked both ways, so the next record must point back to this one.
        if (DB_QUARN_Record* next = r->GetNext(); next && next->prev != Db_ToAddr(r)) {
            DBT_RepObjBadPrev problem(this, r->next, 0);
            test.Report(problem);
        }
    }
    for (DbAddr at = freeHdr_; at; at = Db_To<DBM_FixBase>(at)->GetNextFreeSlot()) {
        // The walk stops at the first bad free slot, because the link to the next one is read from
        // that same slot.
        if (!test.TestFreeSlot(Db_ToPtr(at), shape_.type, shape_.recordBytes, DBT_IntegrityTest::kFixHeader))
            break;
        ++headers;
    }
    test.CheckFixSlotLeaks(hdrPages_.chain1.GetCount(), shape_.recordBytes, headers, DBT_IntegrityTest::kFixHeader);
    for (DbAddr at = freeData_; at; at = Db_To<DBM_FixBase>(at)->GetNextFreeSlot()) {
        if (!test.TestFreeSlot(Db_ToPtr(at), shape_.type, shape_.dataBytes, DBT_IntegrityTest::kFixData))
            break;
        ++blocks;
    }
    test.CheckFixSlotLeaks(dataPages_.chain1.GetCount(), shape_.dataBytes, blocks, DBT_IntegrityTest::kFixData);
}

// Returns 0 without touching the archive; the only trace is the message on stderr. Read does the
// same.
int DBC_ObjCtlCore::Write(CArchive&, int)
{
    std::fprintf(stderr, "%s: the analysis objects are not saved in database files\n", shape_.title.GetText());
    return 0;
}

int DBC_ObjCtlCore::Read(CArchive&, uint16_t)
{
    std::fprintf(stderr, "%s: the analysis objects are not read from database files\n", shape_.title.GetText());
    return 0;
}
