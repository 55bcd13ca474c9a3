#pragma once
// The two slot disciplines of the paged record store.
//
// Fixed-size slots (DBM_FixBase): a slot's first word is its record's flags word. A live record
// keeps bit 31 clear; a free slot has bit 31 set and the address of the next free slot in its low
// 31 bits (0 ends the list). Slots start at byte 16 of their page and a page holds as many as fit
// in its 65,520 remaining bytes: 2,730 of 24 bytes, 8,190 of 8 bytes, 4,095 of 16 bytes. A pool
// (free head + page list) is strictly last-in first-out: the slot given back last is taken next,
// which the undo journal relies on to give a re-created record its old address.
//
// Variable-size blocks (DBM_FlexBase): word 0 the capacity in items, word 1 the items in use or -1
// for a free block, whose word 2 then links the next free block of its list. Blocks lie back to
// back from byte 16 of a 64 KB data page; a block too big for one (data + header + 16 > 65,536)
// gets a large block of its own, a run of whole pages in the second chain of the data page list.
// Free blocks go onto one of 1,024 exact-size lists (by data bytes, below 1,024) or the general
// list (first fit, splitting off a surplus of at least minSurplus bytes). Blocks are never merged
// and normal data pages never released when blocks are freed: that is garbage collection's work.
//
// Gap filler: a point-data block spans 40 + 12n bytes, so splitting a block in two always leaves
// 8 bytes that neither part can hold. They get a filler (capacity word -2, second word -1) that
// the page walk (NextBlock) steps over, so that the blocks of a page can always be walked.
//
//   data          header  item  minSurplus  size step
//   point data      40     12      40          12
//   string data      8      1      12           4   (keeps every block header 4-byte aligned)
#include <cstddef>
#include <cstdint>
#include <vector>

#include "geodra/geodra_api.h"
#include "geodra/sdb/sdb_arena.h"
#include "geodra/sdb/sdb_pages.h"

struct GEODRA_API DBM_FixBase {
    uint32_t flags;

    int IsFreeSlot() const { return (flags & kDbMark) != 0; }
    void MarkAsFreeSlot() { flags |= kDbMark; }
    void UnMarkAsFreeSlot() { flags &= ~kDbMark; }
    DbAddr GetNextFreeSlot() const { return flags & ~kDbMark; }
    void SetNextFreeSlot(DbAddr next) { flags = (flags & kDbMark) | (next & ~kDbMark); }
    void SetNextFreeSlotAndMark(DbAddr next) { flags = (next & ~kDbMark) | kDbMark; }
};

// Slots of slotBytes that one page holds after its 16-byte header.
constexpr int32_t DBM_SlotsPerPage(uint32_t slotBytes)
{
    return static_cast<int32_t>((kDbPageSize - kDbPageHeaderBytes) / slotBytes);
}

// Threads every slot of a fresh page (from byte 16) into a free list: each slot's word is the next
// slot's address with bit 31, the last one exactly 0x80000000. Answers the first slot.
GEODRA_API DbAddr DBM_ThreadPage(void* page, uint32_t slotBytes);
// Takes the head of a non-empty free list (bit 31 cleared); the head moves to its link.
GEODRA_API void* DBM_TakeFixSlot(DbAddr& freeHead);
// Puts a slot at the head of a free list.
GEODRA_API void DBM_GiveFixSlot(DbAddr& freeHead, void* slot);

struct GEODRA_API DBM_FlexBase {
    int32_t capacity; // items
    int32_t used;     // items in use; -1 marks a free block

    int IsFree() const { return used == -1; }
    // The address right after the block: block + header bytes + capacity x item bytes.
    unsigned char* GetNextSlot(uint32_t headerBytes, uint32_t itemBytes) const
    {
        return reinterpret_cast<unsigned char*>(const_cast<DBM_FlexBase*>(this)) + headerBytes +
               uint64_t(uint32_t(capacity)) * itemBytes;
    }
};

// A variable block seen as {capacity, second word, third word}: the undo journal's marking of the
// data blocks that only it holds, so that a file written with its garbage treats them as free.
struct GEODRA_API DBM_FlexFreeSlot {
    int32_t capacity;
    int32_t second;
    DbAddr third;

    // 1: saves words 2 and 3 in a new node and reads as free (second -1, third the node); marks
    // nest. 0: restores the words of the latest mark and frees its node. When no node can be had
    // the block is still marked, with third 0; unmarking such a mark leaves the block as it is.
    void MarkUndoData(int mark);
};

// One planned move of garbage collection: a live block's capacity and used count.
struct DBC_PlanEntry {
    int32_t capacity;
    int32_t used;
};

// The saved words of a free slot view: zero, zero, third word, second word.
struct GEODRA_API DBM_FlexTempRecord {
    uint32_t zero0;
    uint32_t zero1;
    DbAddr third;
    int32_t second;

    static DBM_FlexTempRecord From(const DBM_FlexFreeSlot& slot) { return {0, 0, slot.third, slot.second}; }
    void Restore(DBM_FlexFreeSlot& slot) const
    {
        slot.second = second;
        slot.third = third;
    }
};

struct DBM_FlexShape {
    uint32_t headerBytes;
    uint32_t itemBytes;
    uint32_t minSurplus; // a taken block keeps a smaller surplus instead of splitting it off
    uint32_t unitBytes;  // data sizes are rounded up to a multiple of this (whole items, 4-byte steps)
};

// Text blocks grow in steps of 4 bytes so that every block header stays 4-byte aligned.
constexpr DBM_FlexShape kDbPointDataShape{40, 12, 40, 12};
constexpr DBM_FlexShape kDbStringDataShape{8, 1, 12, 4};
constexpr int32_t kDbExactLists = 1024;

// The variable-block store of one controller: its data pages and free lists.
class GEODRA_API DBM_FlexDataPool {
public:
    explicit DBM_FlexDataPool(const DBM_FlexShape& shape) : shape_(shape) {}
    DBM_FlexDataPool(const DBM_FlexDataPool&) = delete;
    DBM_FlexDataPool& operator=(const DBM_FlexDataPool&) = delete;

    // A block with room for bytes of data (rounded up to the size step): capacity set, used 0, the
    // rest of its header left for the caller. Pages come from DBM_AllocatePages (which throws).
    DBM_FlexBase* Take(uint32_t bytes, const DBU_Ctl* owner);
    // Gives a block back: a large block is unlinked and its pages released; any other goes onto
    // the exact-size list of its data bytes (below 1,024) or the general list. A block too small to
    // hold a list link (string data below 4 bytes) is only marked free.
    void GiveBack(DBM_FlexBase* block);
    static int IsLargeBlock(const void* block);

    // The walk over the blocks of a 64 KB data page: the first block, and the block after one of
    // the given extent (bytes from its start); null once no block header fits before the page end.
    static DBM_FlexBase* FirstBlock(DBM_LayerDataPage* page);
    DBM_FlexBase* NextBlock(DBM_FlexBase* block, uint32_t extent) const;
    static int IsGapFiller(const DBM_FlexBase* block) { return block->capacity == kGapFiller; }
    // The bytes a block of the given capacity spans (header included).
    uint32_t Extent(int32_t capacity) const { return shape_.headerBytes + uint32_t(capacity) * shape_.itemBytes; }

    // Garbage collection. Pass 1: the free lists are emptied and every live block of the 64 KB
    // pages gets a destination (written into its capacity word; capacity and count go to the
    // plan) packing the blocks from the first page on; newBytes gives a block's packed size.
    using NewBytes = uint32_t (*)(int32_t capacity, int32_t used);
    void PlanCompaction(std::vector<DBC_PlanEntry>& plan, NewBytes newBytes);
    // Visits every live block of the 64 KB pages (capacity read from the plan) and then of the
    // large blocks (capacity read from the block), in page order, while a compaction is planned.
    template <class F>
    void ForEachPlannedBlock(const std::vector<DBC_PlanEntry>& plan, F visit);
    // Pass 3: moves every planned block to its destination (header and used items), deals with
    // the free tail of every destination page and releases the pages left over.
    void MoveBlocks(const std::vector<DBC_PlanEntry>& plan, NewBytes newBytes);

    int32_t GetDataPageCount() const { return pages.chain1.count; }
    int32_t GetLargeBlockCount() const { return pages.chain2.count; }
    int64_t GetAllocatedBytes() const; // all data pages and large blocks
    int64_t GetFreeBytes() const;      // what the free lists hold, headers included
    const DBM_FlexShape& GetShape() const { return shape_; }

    DBM_LayerDataPageList pages; // 64 KB pages in chain1, large blocks in chain2
    DbAddr general = 0;
    DbAddr exact[kDbExactLists] = {};

    static constexpr int32_t kGapFiller = -2;

private:
    void finishPage(DBM_LayerDataPage* page, DBM_FlexBase* last, unsigned char* end);
    DBM_FlexBase* takeLarge(uint32_t bytes, const DBU_Ctl* owner);
    DBM_FlexBase* takeFirstFit(uint32_t bytes);
    void push(DbAddr& head, DBM_FlexBase* block);

    DBM_FlexShape shape_;
};

// The third word of a variable block: the free-list link of a free block.
inline DbAddr& DBM_FlexLink(DBM_FlexBase* block)
{
    return reinterpret_cast<DBM_FlexFreeSlot*>(block)->third;
}

template <class F>
void DBM_FlexDataPool::ForEachPlannedBlock(const std::vector<DBC_PlanEntry>& plan, F visit)
{
    std::size_t next = 0;
    for (DBM_LayerDataPage* page = pages.chain1.GetFirst(); page; page = DBR_List<DBM_LayerDataPage>::GetNext(page)) {
        for (DBM_FlexBase* block = FirstBlock(page); block;) {
            int32_t capacity = block->capacity;
            if (!IsGapFiller(block) && !block->IsFree() && next < plan.size()) {
                capacity = plan[next++].capacity;
                visit(block, capacity);
            }
            block = NextBlock(block, IsGapFiller(block) ? 8 : Extent(capacity));
        }
    }
    for (DBM_LayerDataPage* page = pages.chain2.GetFirst(); page; page = DBR_List<DBM_LayerDataPage>::GetNext(page)) {
        auto* block = reinterpret_cast<DBM_FlexBase*>(reinterpret_cast<unsigned char*>(page) + kDbPageHeaderBytes);
        visit(block, block->capacity);
    }
}
