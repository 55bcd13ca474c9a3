#pragma once
// Garbage collection of the fixed-slot pools (geometry and string headers, arc and graphic
// records): the three passes every such pool goes through. Only the first page chain takes part.
//
// Pass 1 (Compact): a front cursor walks the slots from the first slot of the first page, a back
//   cursor from the last slot of the last page. At each free slot the front cursor meets, the back
//   cursor moves back to the nearest live slot, whose record is copied into the free slot; the old
//   slot's first word becomes the forward word: the new address with bit 31. Afterwards the live
//   records are packed from the first slot on.
// Pass 2 (FirstFreeAfterLive): the pool's free head is the first slot after the packed records
//   (0 when every page is full); the pool's owner repairs its pointers through the forward words.
// Pass 3 (Rethread): the slots from the free head to the end of its page form the free list (each
//   word the next slot with bit 31, the last exactly bit 31); a free head that is the first slot of
//   its page means that page is not needed: the head becomes 0. Every page from the first one whose
//   first slot is free to the end of the chain is released.
#include <cstdint>
#include <cstring>
#include <vector>

#include "geodra/sdb/sdb_pages.h"
#include "geodra/sdb/sdb_slots.h"

template <class P>
class DBM_FixPoolGc {
public:
    DBM_FixPoolGc(DBM_PageList<P>& list, uint32_t slotBytes) : list_(list), slotBytes_(slotBytes)
    {
        for (P* page = list.chain1.GetFirst(); page; page = DBR_List<P>::GetNext(page))
            pages_.push_back(page);
        perPage_ = DBM_SlotsPerPage(slotBytes);
    }

    void Compact()
    {
        int64_t front = 0;
        int64_t back = int64_t(pages_.size()) * perPage_ - 1;
        while (front < back) {
            if (slot(front)->IsFreeSlot()) {
                while (back > front && slot(back)->IsFreeSlot())
                    --back;
                if (back <= front)
                    break;
                std::memcpy(static_cast<void*>(slot(front)), slot(back), slotBytes_);
                slot(back)->flags = Db_ToAddr(slot(front)) | kDbMark;
                --back;
            }
            ++front;
        }
    }

    DbAddr FirstFreeAfterLive() const
    {
        int64_t total = int64_t(pages_.size()) * perPage_;
        for (int64_t i = 0; i < total; ++i)
            if (slot(i)->IsFreeSlot())
                return Db_ToAddr(slot(i));
        return 0;
    }

    // Visits every live slot from the first one up to the first free slot.
    template <class F>
    void ForEachLive(F visit) const
    {
        int64_t total = int64_t(pages_.size()) * perPage_;
        for (int64_t i = 0; i < total && !slot(i)->IsFreeSlot(); ++i)
            visit(slot(i));
    }

    void Rethread(DbAddr& freeHead)
    {
        if (freeHead) {
            auto* page = static_cast<unsigned char*>(Db_PageOfPtr(Db_ToPtr(freeHead)));
            DbAddr first = Db_ToAddr(page) + kDbPageHeaderBytes;
            if (freeHead == first) {
                Db_To<DBM_FixBase>(freeHead)->flags = kDbMark;
                freeHead = 0;
            } else {
                threadFrom(freeHead, Db_ToAddr(page) + kDbPageHeaderBytes + uint32_t(perPage_) * slotBytes_);
            }
        }
        bool release = false;
        for (P* page : pages_) {
            auto* firstSlot = reinterpret_cast<DBM_FixBase*>(reinterpret_cast<unsigned char*>(page) + kDbPageHeaderBytes);
            release = release || firstSlot->IsFreeSlot();
            if (release)
                list_.DeletePage(list_.chain1, page);
        }
    }

private:
    DBM_FixBase* slot(int64_t index) const
    {
        unsigned char* page = reinterpret_cast<unsigned char*>(pages_[size_t(index / perPage_)]);
        return reinterpret_cast<DBM_FixBase*>(page + kDbPageHeaderBytes + (index % perPage_) * slotBytes_);
    }
    void threadFrom(DbAddr from, DbAddr pageEnd)
    {
        for (DbAddr at = from; at < pageEnd; at += slotBytes_) {
            DbAddr next = at + slotBytes_ < pageEnd ? at + slotBytes_ : 0;
            Db_To<DBM_FixBase>(at)->SetNextFreeSlotAndMark(next);
        }
    }

    DBM_PageList<P>& list_;
    uint32_t slotBytes_;
    int64_t perPage_ = 0;
    std::vector<P*> pages_;
};

// The forward address of a record that garbage collection moved (its first word has bit 31 and the
// new address); the record itself when it did not move.
template <class T>
inline T* DBM_Forward(T* record)
{
    if (record && (*reinterpret_cast<const uint32_t*>(record) & kDbMark))
        return Db_To<T>(*reinterpret_cast<const uint32_t*>(record) & ~kDbMark);
    return record;
}

inline DbAddr DBM_ForwardAddr(DbAddr addr)
{
    if (!addr)
        return 0;
    uint32_t word = *Db_To<uint32_t>(addr);
    return (word & kDbMark) ? word & ~kDbMark : addr;
}
