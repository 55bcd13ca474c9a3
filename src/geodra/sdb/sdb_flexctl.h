#pragma once
// The header-and-data controllers' common part: a pool of fixed-size headers in layer pages and a
// store of variable-size data blocks (sdb_slots.h), for geometry (24-byte headers, point data)
// and strings (8-byte headers, texts).
//
// Members in order: the header page list, the header pool's free head, the object count, a scratch
// header used by the undo of header changes, the compaction plan of garbage collection, and the
// data pool (data pages, general free list, 1,024 exact-size free lists).
#include <cstdint>
#include <cstring>

#include "geodra/geodra_api.h"
#include "geodra/sdb/sdb_ctl.h"
#include "geodra/sdb/sdb_pages.h"
#include "geodra/sdb/sdb_records.h"
#include "geodra/sdb/sdb_slots.h"
#include "platform/kerlib/ker_assert.h"

// A header pool: the layer pages of a controller, its free head and its object count.
template <class H>
class DBM_FlexHdrList : public DBM_LayerPageList {
public:
    // Takes the head of the pool, starting a page (marked with the layer number) when it is empty.
    H* TakeHeader(const DBU_Ctl* owner, int32_t layer)
    {
        if (!freeHead) {
            DBM_LayerPage* page = CreatePage(owner);
            page->SetLayerNumber(layer);
            freeHead = DBM_ThreadPage(page, sizeof(H));
        }
        return static_cast<H*>(DBM_TakeFixSlot(freeHead));
    }
    void GiveHeader(H* header) { DBM_GiveFixSlot(freeHead, header); }
    int32_t CountFreeHeaders() const
    {
        int32_t count = 0;
        for (auto* slot = Db_To<DBM_FixBase>(freeHead); slot; slot = Db_To<DBM_FixBase>(slot->GetNextFreeSlot()))
            ++count;
        return count;
    }

    DbAddr freeHead = 0;
    int32_t objectCount = 0;
};

// One planned move of garbage collection: a live block's capacity and used count.
struct DBC_PlanEntry {
    int32_t capacity;
    int32_t used;
};

template <class H>
class GEODRA_API DBC_FlexHdrCtl : public DBC_Ctl, public DBM_FlexHdrList<H> {
public:
    explicit DBC_FlexHdrCtl(const DBM_FlexShape& shape) : dataPool(shape) {}
    DBC_FlexHdrCtl(const DBC_FlexHdrCtl&) = delete;
    DBC_FlexHdrCtl& operator=(const DBC_FlexHdrCtl&) = delete;
    ~DBC_FlexHdrCtl() override { delete[] plan; }

    // Clear the bits by which a header records itself once per step (0xF) or per temporary step
    // (0x3); only while the slot is live.
    void EnableRecording(void* record) override { clearRecordedBits(record, 0xF); }
    void EnableTempRecording(void* record) override { clearRecordedBits(record, 0x3); }
    int GetUndoInfo(void*, SYS_String* text) override
    {
        if (text)
            *text = H::GetTypeTitle();
        return 1;
    }
    void CollectGarbagePass1() override {}
    void CollectGarbagePass2() override {}
    void CollectGarbagePass3() override {}
    int32_t GetObjectCount() const override { return this->objectCount; }

    // Header pages (both chains) plus every data page and large block, in bytes.
    int32_t GetAllocatedSize() override
    {
        int64_t bytes = int64_t(this->GetPageCount()) * kDbPageSize + dataPool.GetAllocatedBytes();
        return static_cast<int32_t>(bytes);
    }
    // Allocated less the free header slots and what the data free lists hold.
    int32_t GetUsedSize() override
    {
        int64_t bytes = GetAllocatedSize() - int64_t(sizeof(H)) * this->CountFreeHeaders() - dataPool.GetFreeBytes();
        return static_cast<int32_t>(bytes);
    }
    // STAND-IN: the integrity test's page map (DBT_PageMap) comes with the integrity test; until
    // then this reports "Page map is not available" and adds nothing.
    void AddToPageMap(DBT_PageMap&) const override
    {
        SSM_AssertFailed("Page map is not available", "sdb/SDB_Memory_Inline", __LINE__, 2);
    }

    DBM_FlexDataPool& GetDataPool() { return dataPool; }
    H* GetScratchHeader() { return reinterpret_cast<H*>(scratch); }

protected:
    static void clearRecordedBits(void* record, uint32_t bits)
    {
        auto* header = static_cast<H*>(record);
        if (header && !header->IsFreeSlot())
            header->flags &= ~bits;
    }
    // Swaps the header with a recorded copy, keeping the header's own data pointer, the flag bits
    // of kUndoKeptFlags and, for geometry, its list links: the copy receives the former contents.
    void swapWithCopy(H* header, unsigned char* copy)
    {
        std::memcpy(scratch, header, sizeof(H));
        std::memcpy(static_cast<void*>(header), copy, sizeof(H));
        auto* before = reinterpret_cast<H*>(scratch);
        header->data = before->data;
        header->flags = (header->flags & ~H::kUndoKeptFlags) | (before->flags & H::kUndoKeptFlags);
        keepLinks(header, before);
        std::memcpy(copy, scratch, sizeof(H));
    }
    virtual void keepLinks(H*, const H*) {}
    // Saves a header's contents once per step (bit 0x4) and once per temporary step (0x1), right
    // after its creation or before its deletion.
    void markRecorded(H* header, bool tempCheckpoints)
    {
        if (!(header->flags & 0x4u)) {
            if (RecordModifyObject(header))
                header->flags |= 0x4u | (tempCheckpoints ? 0x1u : 0u);
        } else if (!(header->flags & 0x1u) && tempCheckpoints) {
            if (RecordModifyTempObject(header))
                header->flags |= 0x1u;
        }
    }

    alignas(8) unsigned char scratch[sizeof(H)] = {};
    DBC_PlanEntry* plan = nullptr; // compaction plan: filled by garbage collection
    int32_t planCapacity = 0;
    int32_t planCount = 0;
    DBM_FlexDataPool dataPool;
};

extern template class DBC_FlexHdrCtl<DBD_GeomHdr>;
extern template class DBC_FlexHdrCtl<DBD_StringHdr>;
