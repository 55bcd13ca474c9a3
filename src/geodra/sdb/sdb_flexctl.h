#pragma once
// The header-and-data controllers' common part: a pool of fixed-size headers in layer pages and a
// store of variable-size data blocks (sdb_slots.h), for geometry (24-byte headers, point data)
// and strings (8-byte headers, texts).
//
// Members in order: the header page list, the header pool's free head, the object count, a scratch
// header used by the undo of header changes, the compaction plan of garbage collection (capacity
// and used count of every live block of the 64 KB pages, between passes 1 and 3), and the data
// pool (data pages, general free list, 1,024 exact-size free lists).
#include <cstdint>
#include <cstring>
#include <vector>

#include "geodra/geodra_api.h"
#include "geodra/sdb/sdb_ctl.h"
#include "geodra/sdb/sdb_gc.h"
#include "geodra/sdb/sdb_integrity.h"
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

template <class H>
class GEODRA_API DBC_FlexHdrCtl : public DBC_Ctl, public DBM_FlexHdrList<H> {
public:
    explicit DBC_FlexHdrCtl(const DBM_FlexShape& shape) : dataPool(shape) {}
    DBC_FlexHdrCtl(const DBC_FlexHdrCtl&) = delete;
    DBC_FlexHdrCtl& operator=(const DBC_FlexHdrCtl&) = delete;
    ~DBC_FlexHdrCtl() override = default;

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
    // Every header page, data page and large block.
    void AddToPageMap(DBT_PageMap& map) const override
    {
        for (auto* page = this->chain1.GetFirst(); page; page = DBR_List<DBM_LayerPage>::GetNext(page))
            map.AddPage(page);
        for (auto* page = this->chain2.GetFirst(); page; page = DBR_List<DBM_LayerPage>::GetNext(page))
            map.AddPage(page);
        for (auto* page = dataPool.pages.chain1.GetFirst(); page; page = DBR_List<DBM_LayerDataPage>::GetNext(page))
            map.AddPage(page);
        for (auto* page = dataPool.pages.chain2.GetFirst(); page; page = DBR_List<DBM_LayerDataPage>::GetNext(page))
            map.AddPage(page);
    }
    // The header section (its title given) and the data section (sdb_ctlreport.cpp).
    void PrintFragmentation(SFM_File* file) override;

    DBM_FlexDataPool& GetDataPool() { return dataPool; }
    const DBM_FlexDataPool& GetDataPool() const { return dataPool; }
    H* GetScratchHeader() { return reinterpret_cast<H*>(scratch); }
    const std::vector<DBC_PlanEntry>& GetPlan() const { return plan; }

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
    virtual const char* headerSectionTitle() const = 0;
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

    // Garbage passes shared by geometry and strings: pass 1 packs the headers and plans the data
    // blocks; pass 2's header half (each live header's UpdatePointers, then the free head); pass 3
    // rethreads the headers and moves the blocks.
    void collectPass1(DBM_FlexDataPool::NewBytes newBytes)
    {
        DBM_FixPoolGc<DBM_LayerPage>(*this, sizeof(H)).Compact();
        plan.clear();
        plan.reserve(size_t(this->objectCount > 0 ? this->objectCount : 0));
        dataPool.PlanCompaction(plan, newBytes);
    }
    void collectPass2Headers()
    {
        DBM_FixPoolGc<DBM_LayerPage> gc(*this, sizeof(H));
        gc.ForEachLive([](DBM_FixBase* slot) { static_cast<H*>(slot)->UpdatePointers(nullptr); });
        this->freeHead = gc.FirstFreeAfterLive();
    }
    void collectPass3(DBM_FlexDataPool::NewBytes newBytes)
    {
        DBM_FixPoolGc<DBM_LayerPage>(*this, sizeof(H)).Rethread(this->freeHead);
        dataPool.MoveBlocks(plan, newBytes);
        std::vector<DBC_PlanEntry>().swap(plan);
    }

    alignas(8) unsigned char scratch[sizeof(H)] = {};
    std::vector<DBC_PlanEntry> plan; // compaction plan: filled by garbage collection
    DBM_FlexDataPool dataPool;
};

extern template class DBC_FlexHdrCtl<DBD_GeomHdr>;
extern template class DBC_FlexHdrCtl<DBD_StringHdr>;
