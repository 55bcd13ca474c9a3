/*
 * Hands out and takes back storage inside database pages. Fixed-size slots form a free list
 * threaded through the slots themselves. Blocks of varying length come from a pool that looks in a
 * list of exactly the right size, then in a general list, then takes a new page; a block too big
 * for a page gets pages of its own. Compaction takes two passes that must see the same blocks:
 * PlanCompaction saves each live block's counts and writes its new address over its capacity, and
 * MoveBlocks then carries the blocks there.
 */
#include "geodra/sdb/sdb_slots.h"

#include <cstring>

namespace {

// The nodes of nested undo marks: 16-byte slots in pages of their own, which nobody else owns
// (owner id 0) and which stay for the life of the process.
// Process-wide: the pages of undo-mark nodes, which no database owns.
DbAddr g_markNodes = 0;

DBM_FlexTempRecord* takeMarkNode()
{
    // The head is 0 on the first call and again whenever all nodes are in use; each time one more
    // page is threaded.
    if (!g_markNodes) {
        DbAddr page = Db_TakePages(kDbPageSize);
        if (!page)
            return nullptr;
        g_markNodes = DBM_ThreadPage(Db_ToPtr(page), sizeof(DBM_FlexTempRecord));
    }
    return static_cast<DBM_FlexTempRecord*>(DBM_TakeFixSlot(g_markNodes));
}

uint32_t roundUpToItems(uint32_t bytes, uint32_t itemBytes)
{
    // The sum is made in 64 bits so that it cannot wrap. For 13 bytes and units of 8, 20 / 8 * 8
    // gives 16.
    return static_cast<uint32_t>((uint64_t(bytes) + itemBytes - 1) / itemBytes * itemBytes);
}

} // namespace

// Links the slots in address order and returns the first as the list head. Three slots of 16 bytes
// at s link s to s + 16, that to s + 32, and the last to 0.
DbAddr DBM_ThreadPage(void* page, uint32_t slotBytes)
{
    DbAddr start = Db_ToAddr(page) + kDbPageHeaderBytes;
    int32_t slots = DBM_SlotsPerPage(slotBytes);
    for (int32_t i = 0; i < slots; ++i) {
        DbAddr slot = start + uint32_t(i) * slotBytes;
        DbAddr next = i + 1 < slots ? slot + slotBytes : 0;
        Db_To<DBM_FixBase>(slot)->SetNextFreeSlotAndMark(next);
    }
    return start;
}

// The head must not be 0, since it is followed without a test. The link lies inside the slot, so
// it is read before the slot is unmarked.
void* DBM_TakeFixSlot(DbAddr& freeHead)
{
    auto* slot = Db_To<DBM_FixBase>(freeHead);
    freeHead = slot->GetNextFreeSlot();
    slot->UnMarkAsFreeSlot();
    return slot;
}

// The slot given last is taken first. A slot may be given back only once: a second time in a row
// would link it to itself.
void DBM_GiveFixSlot(DbAddr& freeHead, void* slot)
{
    static_cast<DBM_FixBase*>(slot)->SetNextFreeSlotAndMark(freeHead);
    freeHead = Db_ToAddr(slot);
}

// Marking sets the record aside in a node and leaves the node's address in third; unmarking puts
// the saved record back. Marks therefore unwind in the reverse of the order in which they were
// set.
void DBM_FlexFreeSlot::MarkUndoData(int mark)
{
    if (mark) {
        DBM_FlexTempRecord* node = takeMarkNode();
        // The copy is made before second and third are overwritten.
        if (node)
            *node = DBM_FlexTempRecord::From(*this);
        second = -1;
        third = Db_ToAddr(node);
        return;
    }
    auto* node = Db_To<DBM_FlexTempRecord>(third);
    if (!node)
        return;
    // The record is restored before the node is given back, because giving it back writes a free
    // link into the node.
    node->Restore(*this);
    DBM_GiveFixSlot(g_markNodes, node);
}

int DBM_FlexDataPool::IsLargeBlock(const void* block)
{
    return static_cast<const DBM_LayerDataPage*>(DBM_Page::Of(block))->IsLarge();
}

DBM_FlexBase* DBM_FlexDataPool::takeLarge(uint32_t bytes, const DBU_Ctl* owner)
{
    uint64_t need = uint64_t(bytes) + shape_.headerBytes + kDbPageHeaderBytes;
    auto* page = DBM_LayerDataPageList::AllocatePage(static_cast<uint32_t>(need), owner);
    pages.chain2.Append(page);
    auto* block = reinterpret_cast<DBM_FlexBase*>(reinterpret_cast<unsigned char*>(page) + kDbPageHeaderBytes);
    // The capacity comes from the size the page really got, so any rounding up by the allocation
    // becomes usable items.
    block->capacity = static_cast<int32_t>((uint32_t(page->size) - kDbPageHeaderBytes - shape_.headerBytes) / shape_.itemBytes);
    block->used = 0;
    return block;
}

// Unlinks the first block of the general list that holds bytes, splitting off a large surplus.
DBM_FlexBase* DBM_FlexDataPool::takeFirstFit(uint32_t bytes)
{
    DBM_FlexBase* prev = nullptr;
    for (auto* block = Db_To<DBM_FlexBase>(general); block; block = Db_To<DBM_FlexBase>(DBM_FlexLink(block))) {
        uint64_t room = uint64_t(uint32_t(block->capacity)) * shape_.itemBytes;
        // The unlinking below must precede the push of the remainder, which changes the head of
        // this same list.
        if (room < bytes) {
            prev = block;
            continue;
        }
        (prev ? DBM_FlexLink(prev) : general) = DBM_FlexLink(block);
        uint64_t surplus = room - bytes;
        // A smaller surplus stays with the block, so a caller can get more capacity than it asked
        // for.
        if (surplus >= shape_.minSurplus) {
            auto* rest = reinterpret_cast<DBM_FlexBase*>(reinterpret_cast<unsigned char*>(block) + shape_.headerBytes + bytes);
            rest->capacity = static_cast<int32_t>((surplus - shape_.headerBytes) / shape_.itemBytes);
            uint64_t gap = surplus - shape_.headerBytes - uint64_t(uint32_t(rest->capacity)) * shape_.itemBytes;
            // Page walks expect a block right where the last one ends, so space that makes no
            // whole item gets a filler, stepped over as 8 bytes. With an 8-byte header and 16-byte
            // items, a surplus of 64 leaves 56: three items and a gap of 8.
            if (gap >= 8) {
                auto* filler = reinterpret_cast<DBM_FlexBase*>(reinterpret_cast<unsigned char*>(rest) + Extent(rest->capacity));
                filler->capacity = kGapFiller;
                filler->used = -1;
            }
            push(general, rest);
            block->capacity = static_cast<int32_t>(bytes / shape_.itemBytes);
        }
        block->used = 0;
        return block;
    }
    return nullptr;
}

DBM_FlexBase* DBM_FlexDataPool::Take(uint32_t bytes, const DBU_Ctl* owner)
{
    bytes = roundUpToItems(bytes, shape_.unitBytes);
    if (uint64_t(bytes) + shape_.headerBytes + kDbPageHeaderBytes > kDbPageSize)
        return takeLarge(bytes, owner);
    // Each of these lists holds blocks of one byte size, so the first block fits without a search
    // or a split.
    if (bytes < uint32_t(kDbExactLists) && exact[bytes]) {
        auto* block = Db_To<DBM_FlexBase>(exact[bytes]);
        exact[bytes] = DBM_FlexLink(block);
        block->used = 0;
        return block;
    }
    if (DBM_FlexBase* block = takeFirstFit(bytes))
        return block;
    DBM_LayerDataPage* page = pages.CreatePage(owner);
    auto* whole = reinterpret_cast<DBM_FlexBase*>(reinterpret_cast<unsigned char*>(page) + kDbPageHeaderBytes);
    whole->capacity = static_cast<int32_t>((kDbPageSize - kDbPageHeaderBytes - shape_.headerBytes) / shape_.itemBytes);
    // The page enters the general list as one free block at its head, where the second search
    // tries it first.
    push(general, whole);
    return takeFirstFit(bytes);
}

void DBM_FlexDataPool::push(DbAddr& head, DBM_FlexBase* block)
{
    // A used count of -1 is what marks a block as free. The link is kept in the block's item
    // space, which needs at least 4 bytes.
    block->used = -1;
    DBM_FlexLink(block) = head;
    head = Db_ToAddr(block);
}

void DBM_FlexDataPool::GiveBack(DBM_FlexBase* block)
{
    if (!block)
        return;
    // A large block's pages are released at once and never enter a free list.
    if (IsLargeBlock(block)) {
        auto* page = static_cast<DBM_LayerDataPage*>(DBM_Page::Of(block));
        pages.DeletePage(pages.chain2, page);
        return;
    }
    uint32_t bytes = uint32_t(block->capacity) * shape_.itemBytes;
    if (bytes < 4) {
        block->used = -1; // no room for a link: free, but on no list
        return;
    }
    // Neighbouring free blocks are not joined here; a small one serves only requests of its own
    // size until compaction wins the space back.
    push(bytes < uint32_t(kDbExactLists) ? exact[bytes] : general, block);
}

int64_t DBM_FlexDataPool::GetAllocatedBytes() const
{
    int64_t total = int64_t(pages.chain1.count) * kDbPageSize;
    for (auto* page = pages.chain2.GetFirst(); page; page = DBR_List<DBM_LayerDataPage>::GetNext(page))
        total += page->size;
    return total;
}

// Headers count as free space along with the items. Blocks too small for a link are on no list and
// so are not counted.
int64_t DBM_FlexDataPool::GetFreeBytes() const
{
    int64_t total = 0;
    for (int32_t size = 0; size < kDbExactLists; ++size)
        for (auto* block = Db_To<DBM_FlexBase>(exact[size]); block; block = Db_To<DBM_FlexBase>(DBM_FlexLink(block)))
            total += size + shape_.headerBytes;
    for (auto* block = Db_To<DBM_FlexBase>(general); block; block = Db_To<DBM_FlexBase>(DBM_FlexLink(block)))
        total += shape_.headerBytes + int64_t(block->capacity) * shape_.itemBytes;
    return total;
}

DBM_FlexBase* DBM_FlexDataPool::FirstBlock(DBM_LayerDataPage* page)
{
    return reinterpret_cast<DBM_FlexBase*>(reinterpret_cast<unsigned char*>(page) + kDbPageHeaderBytes);
}

// The caller passes the extent because during compaction the capacity word holds an address and no
// longer tells the length. Null means that the page has no room left for another header.
DBM_FlexBase* DBM_FlexDataPool::NextBlock(DBM_FlexBase* block, uint32_t extent) const
{
    auto* at = reinterpret_cast<unsigned char*>(block) + extent;
    auto* page = static_cast<unsigned char*>(Db_PageOfPtr(block));
    if (at + shape_.headerBytes > page + kDbPageSize)
        return nullptr;
    return reinterpret_cast<DBM_FlexBase*>(at);
}

void DBM_FlexDataPool::PlanCompaction(std::vector<DBC_PlanEntry>& plan, NewBytes newBytes)
{
    plan.clear();
    DBM_LayerDataPage* target = pages.chain1.GetFirst();
    if (!target)
        return;
    // The free lists are emptied because the moves will overwrite the blocks they link; finishPage
    // fills the general list again.
    general = 0;
    for (DbAddr& head : exact)
        head = 0;
    uint32_t offset = kDbPageHeaderBytes;
    for (DBM_LayerDataPage* page = target; page; page = DBR_List<DBM_LayerDataPage>::GetNext(page)) {
        for (DBM_FlexBase* block = FirstBlock(page); block;) {
            uint32_t extent = IsGapFiller(block) ? 8 : Extent(block->capacity);
            if (!IsGapFiller(block) && !block->IsFree()) {
                // The size includes the header. It must hold the used items and be no more than
                // the old extent; then a block's new place is never beyond its old one.
                uint32_t bytes = newBytes(block->capacity, block->used);
                if (offset + bytes > kDbPageSize) {
                    target = DBR_List<DBM_LayerDataPage>::GetNext(target);
                    offset = kDbPageHeaderBytes;
                }
                plan.push_back({block->capacity, block->used});
                // Only the capacity is replaced. The used count stays, so the second pass can
                // still tell free blocks from live ones. For a live block of 40 bytes, a free one
                // of 24 and a live one of 56, all keeping their size, the last moves down by 24.
                block->capacity = static_cast<int32_t>(Db_ToAddr(target) + offset);
                offset += bytes;
            }
            block = NextBlock(block, extent);
        }
    }
}

// The space from end to the end of a destination page becomes a free block on the general list
// when it can hold one, else the page's last block takes it as whole items.
void DBM_FlexDataPool::finishPage(DBM_LayerDataPage* page, DBM_FlexBase* last, unsigned char* end)
{
    auto space = static_cast<uint32_t>(reinterpret_cast<unsigned char*>(page) + kDbPageSize - end);
    if (space >= shape_.minSurplus && space >= shape_.headerBytes) {
        auto* rest = reinterpret_cast<DBM_FlexBase*>(end);
        rest->capacity = static_cast<int32_t>((space - shape_.headerBytes) / shape_.itemBytes);
        push(general, rest);
    } else if (last) {
        last->capacity += static_cast<int32_t>(space / shape_.itemBytes);
    }
}

// Repeats the walk of PlanCompaction and takes one plan entry for each live block, so no block may
// be taken or given back between the two, and newBytes must answer the same.
void DBM_FlexDataPool::MoveBlocks(const std::vector<DBC_PlanEntry>& plan, NewBytes newBytes)
{
    DBM_LayerDataPage* target = nullptr;
    DBM_FlexBase* last = nullptr;
    unsigned char* end = nullptr;
    size_t next = 0;
    for (DBM_LayerDataPage* page = pages.chain1.GetFirst(); page; page = DBR_List<DBM_LayerDataPage>::GetNext(page)) {
        for (DBM_FlexBase* block = FirstBlock(page); block;) {
            uint32_t extent = IsGapFiller(block) ? 8 : Extent(block->capacity);
            if (!IsGapFiller(block) && !block->IsFree() && next < plan.size()) {
                const DBC_PlanEntry& entry = plan[next++];
                extent = Extent(entry.capacity);
                auto* to = Db_To<DBM_FlexBase>(static_cast<DbAddr>(block->capacity));
                auto* toPage = static_cast<DBM_LayerDataPage*>(DBM_Page::Of(to));
                if (toPage != target) {
                    // By the time a block goes to the next target page, the walk has left the
                    // previous one, so writing a free block into its tail destroys nothing still
                    // to be moved.
                    if (target)
                        finishPage(target, last, end);
                    target = toPage;
                }
                // Old and new places can overlap, hence memmove. It copies the header with the
                // address in it, so the capacity is set afterwards.
                std::memmove(static_cast<void*>(to), block, shape_.headerBytes + size_t(entry.used) * shape_.itemBytes);
                uint32_t bytes = newBytes(entry.capacity, entry.used);
                to->capacity = static_cast<int32_t>((bytes - shape_.headerBytes) / shape_.itemBytes);
                to->used = entry.used;
                last = to;
                end = reinterpret_cast<unsigned char*>(to) + bytes;
            }
            block = NextBlock(block, extent);
        }
    }
    if (target)
        finishPage(target, last, end);
    // Pages behind the last target hold no live block any more. With no live block at all there is
    // no target, and the whole chain goes.
    DBM_LayerDataPage* release = target ? DBR_List<DBM_LayerDataPage>::GetNext(target) : pages.chain1.GetFirst();
    while (release) {
        // The link to the next page lies in the page itself and is read before the page is
        // deleted.
        DBM_LayerDataPage* following = DBR_List<DBM_LayerDataPage>::GetNext(release);
        pages.DeletePage(pages.chain1, release);
        release = following;
    }
}
