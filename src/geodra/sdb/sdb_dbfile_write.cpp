// Writing the database file: a header of settings, the slot controllers that store themselves,
// the layer stacks, the arc and graphic records and the strings, every page as an image.
#include <cstring>

#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/sdb_dbfile.h"
#include "geodra/sdb/sdb_layer.h"

namespace {

// A section that cannot be written; it never leaves WriteDB.
struct DBS_WriteDBException {};

constexpr int32_t kPageContent = static_cast<int32_t>(kDbPageSize) - kDbPageHeaderBytes;

void putI32(CArchive& ar, int32_t value)
{
    ar << value;
}

void putAddr(CArchive& ar, DbAddr value)
{
    ar << value;
}

unsigned char* contentOf(const void* page)
{
    return static_cast<unsigned char*>(const_cast<void*>(page)) + kDbPageHeaderBytes;
}

// The used bytes of a fixed-slot page: the whole page unless it is the list's last, which ends
// after its last live slot.
int32_t usedSlotBytes(const DBM_LinkedPage* page, uint32_t slotBytes, bool last)
{
    if (!last)
        return kPageContent;
    int32_t slots = DBM_SlotsPerPage(slotBytes);
    auto* first = contentOf(page);
    for (int32_t i = slots; i > 0; --i)
        if (!reinterpret_cast<DBM_FixBase*>(first + size_t(i - 1) * slotBytes)->IsFreeSlot())
            return static_cast<int32_t>(uint32_t(i) * slotBytes);
    return 0;
}

// Both chains of a list of 16-byte-header pages, full chain first.
template <class P, class F>
void forEachPage(const DBM_PageList<P>& list, F visit)
{
    for (const DBR_List<P>* chain : {&list.chain1, &list.chain2})
        for (P* page = chain->GetFirst(); page; page = DBR_List<P>::GetNext(page))
            visit(page);
}

template <class P>
void writeSlotPages(CArchive& ar, const DBM_PageList<P>& list, uint32_t slotBytes)
{
    int32_t count = list.GetPageCount();
    int32_t index = 0;
    forEachPage(list, [&](P* page) {
        int32_t used = usedSlotBytes(page, slotBytes, ++index == count);
        putI32(ar, reinterpret_cast<const int32_t*>(page)[3]);
        putI32(ar, used);
        putAddr(ar, page->GetAddr());
        ar.Write(contentOf(page), uint32_t(used));
    });
}

// A 64 KB data page: whole, or up to its last block when that block is free (the reader turns
// the rest into a free block again).
void writeDataPage(CArchive& ar, const DBM_FlexDataPool& pool, DBM_LayerDataPage* page)
{
    DBM_FlexBase* lastFree = nullptr;
    for (DBM_FlexBase* block = DBM_FlexDataPool::FirstBlock(page); block;) {
        bool filler = DBM_FlexDataPool::IsGapFiller(block);
        if (!filler) // a gap filler after the last free block goes with it
            lastFree = block->IsFree() ? block : nullptr;
        block = pool.NextBlock(block, filler ? 8 : pool.Extent(block->capacity));
    }
    int32_t used = lastFree ? static_cast<int32_t>(reinterpret_cast<unsigned char*>(lastFree) - contentOf(page))
                            : kPageContent;
    putI32(ar, page->GetSize());
    putI32(ar, used);
    putAddr(ar, page->GetAddr());
    ar.Write(contentOf(page), uint32_t(used));
}

// A large block: its data size (header and capacity), its address, the block's bytes.
void writeBigBlock(CArchive& ar, const DBM_FlexDataPool& pool, DBM_LayerDataPage* page)
{
    auto* block = reinterpret_cast<DBM_FlexBase*>(contentOf(page));
    uint32_t size = pool.Extent(block->capacity);
    putI32(ar, static_cast<int32_t>(size));
    putAddr(ar, Db_ToAddr(block));
    ar.Write(block, size);
}

template <class H>
void writeFlexSection(CArchive& ar, DBC_FlexHdrCtl<H>& ctl, const char* title, bool bigCount)
{
    ar << SYS_String(title);
    putI32(ar, ctl.GetPageCount());
    if (ctl.GetPageCount() == 0)
        return;
    putI32(ar, ctl.GetObjectCount());
    writeSlotPages(ar, static_cast<DBM_LayerPageList&>(ctl), sizeof(H));
    const DBM_FlexDataPool& pool = ctl.GetDataPool();
    putI32(ar, pool.GetDataPageCount());
    // Strings give no count of their large blocks: they run to the end of the file (and are
    // written even after a data page count of 0, so that no text is lost).
    if (bigCount)
        putI32(ar, pool.GetLargeBlockCount());
    for (auto* page = pool.pages.chain1.GetFirst(); page; page = DBR_List<DBM_LayerDataPage>::GetNext(page))
        writeDataPage(ar, pool, page);
    for (auto* page = pool.pages.chain2.GetFirst(); page; page = DBR_List<DBM_LayerDataPage>::GetNext(page))
        writeBigBlock(ar, pool, page);
}

void writeLayer(CArchive& ar, DBL_Layer& layer)
{
    ar << FormattedString("Layer %d, Depth %d", layer.GetLayerNumber(), layer.GetLayerDepth());
    putI32(ar, static_cast<int32_t>(layer.GetLayerFlags()));
    for (int32_t type = 0; type < layer.GetScannerCount(); ++type) {
        SDB_Scanner* scanner = layer.GetScanner(type);
        putAddr(ar, Db_ToAddr(scanner->GetFirst()));
        putAddr(ar, Db_ToAddr(scanner->GetLast()));
        putI32(ar, scanner->GetColor());
        putI32(ar, scanner->GetSpecialColor());
        putI32(ar, scanner->IsVisible());
        putI32(ar, scanner->GetType());
    }
    writeFlexSection(ar, static_cast<DBC_FlexHdrCtl<DBD_GeomHdr>&>(layer), "Geometry", true);
}

void writeStack(CArchive& ar, const DBL_MultiLayer* stack)
{
    int32_t depths = stack ? stack->GetDepthSlots() : 0;
    putI32(ar, depths);
    for (int32_t depth = 0; depth < depths; ++depth) {
        DBL_Layer* layer = stack->GetLayerStack(depth);
        putI32(ar, layer ? 1 : 0);
        if (layer)
            writeLayer(ar, *layer);
    }
}

} // namespace

int DBM_WriteObjPages(CArchive& ar, const DBM_ObjPageList& list, uint32_t slotBytes)
{
    putI32(ar, list.GetPageCount());
    writeSlotPages(ar, list, slotBytes);
    return ar.IsFailed() ? 0 : 1;
}

int DBS_Database::WriteDB(CArchive& ar, DBS_SaveMode mode)
{
    if (mode < DBS_SAVE_COLLECT || mode > DBS_SAVE_WITH_GARBAGE || !ar.IsStoring())
        return 0;
    if (mode == DBS_SAVE_WITH_GARBAGE && !allowSaveGarbage_)
        return 0;
    uint16_t word = kSdbStoreRevision;
    if (allowSaveGarbage_)
        word |= kSdbStoreAllowGarbage;
    if (mode == DBS_SAVE_WITH_GARBAGE)
        word |= kSdbStoreWithGarbage;
    ar << GetDBName() << GetDBRevision() << word;
    if (mode == DBS_SAVE_WITH_GARBAGE)
        DBC_UndoCtl::MarkUndoData(1);
    else if (mode == DBS_SAVE_COLLECT)
        CollectGarbage();
    bool marked = mode == DBS_SAVE_WITH_GARBAGE;
    auto unmark = [this, &marked]() {
        if (marked)
            DBC_UndoCtl::MarkUndoData(0);
        marked = false;
    };
    if (!OnWrite(ar)) {
        unmark();
        return 0;
    }
    try {
        int32_t n = 0;
        for (int32_t type = 0; slots_ && type < slotCount_; ++type)
            if (slots_[type])
                n = type + 1;
        putI32(ar, animationColor_);
        putI32(ar, backgroundColor_);
        putI32(ar, foregroundColor_);
        putI32(ar, colorCount_ > 0 && highlight_ ? highlight_[0] : 0);
        putI32(ar, n);
        putI32(ar, selectColor_);
        putI32(ar, origin_.x);
        putI32(ar, origin_.y);
        int32_t unit = static_cast<int32_t>(unitType_);
        ar.Write(&unit, 4);
        if (n > 0)
            ar.Write(visibility_, uint32_t(n));
        for (int32_t type = 0; type < n; ++type) {
            DBC_Ctl* ctl = slots_[type];
            if (!ctl || ctl->GetIOType() != SDB_IO_STREAM)
                continue;
            putI32(ar, type);
            if (!ctl->Write(ar, mode))
                throw DBS_WriteDBException{};
        }
        putI32(ar, layerCount_);
        for (int32_t layer = 0; layer < layerCount_; ++layer)
            writeStack(ar, layers_ ? layers_[layer] : nullptr);
        ar << SYS_String("Misc");
        DBM_WriteObjPages(ar, GetArcPages(), sizeof(DBD_MiscArcData));
        DBM_WriteObjPages(ar, GetGraPages(), sizeof(DBD_MiscGraData));
        writeFlexSection(ar, static_cast<DBC_FlexHdrCtl<DBD_StringHdr>&>(*this), "Strings", false);
        if (ar.IsFailed())
            throw DBS_WriteDBException{};
    } catch (const DBS_WriteDBException&) {
        unmark();
        return 0;
    }
    unmark();
    SetDBModified(0);
    return 1;
}
