/*
 * Keeps a layer's geometry in one scanner per geometry type and groups layers into stacks indexed
 * by depth. Requests to a DBL_Layer go through GetScanner(), which turns an out-of-range type into
 * null, so they then do nothing or return a zero value. Changes to colour and visibility pass
 * through storeUndoable(), which ties them to the database's journal and notification. A
 * DBL_MultiLayer has to be set up by InitiateLayerStacks() before depths are created; it owns the
 * layers in its depth array and also lists layers, its own or others', that cover its number.
 */
#include "geodra/sdb/sdb_layer.h"

#include <new>

#include "geodra/sdb/sdb_convert.h"
#include "geodra/sdb/sdb_database.h"
#include "platform/kerlib/ker_assert.h"
#include "platform/kerlib/ker_file.h"

namespace {

// Reports the failure and throws unless SSM_AssertFailed() returns nonzero. It can therefore
// return, and callers must still leave their object in a usable state.
void outOfMemory(int line)
{
    if (!SSM_AssertFailed("Out of memory", "sdb/SDB_Layer", line, 2))
        SSM_Throw();
}

} // namespace

DBL_Layer::DBL_Layer(DBS_Database* db, int32_t slots) : db_(db)
{
    if (slots <= 0)
        return;
    // The count is set only once the array exists, so the loops over scannerCount_ do not run on a
    // missing array after a failed allocation.
    scanners_ = new (std::nothrow) SDB_Scanner[static_cast<size_t>(slots)];
    if (!scanners_) {
        outOfMemory(__LINE__);
        return;
    }
    scannerCount_ = slots;
    // A scanner's index in the array is its geometry type, which is what lets GetScanner() find it
    // directly. Without a database the scanners get no control slot.
    for (int32_t type = 0; type < slots; ++type)
        scanners_[type].Setup(type, this, db ? db->GetCtlSlot(type) : nullptr);
}

DBL_Layer::DBL_Layer() = default;

// The layer owns its scanners and its rule, but not the database it points to.
DBL_Layer::~DBL_Layer()
{
    delete[] scanners_;
    delete rule_;
}

SDB_Scanner* DBL_Layer::GetScanner(int32_t type) const
{
    return type >= 0 && type < scannerCount_ ? &scanners_[type] : nullptr;
}

// Null means both "start" on the way in and "end" on the way out, so a caller must stop on null or
// the walk begins again. type matters only for the first step; after that the header's own next
// link is followed.
DBD_GeomHdr* DBL_Layer::GetNextGeom(DBD_GeomHdr* header, int32_t type) const
{
    if (header)
        return Db_To<DBD_GeomHdr>(header->next);
    SDB_Scanner* scanner = GetScanner(type);
    return scanner ? scanner->GetFirst() : nullptr;
}

DBD_GeomHdr* DBL_Layer::GetNextPoly(DBD_GeomHdr* header, int32_t type) const
{
    // Advances at least once, so passing the last result back finds the following polygon rather
    // than the same one.
    do
        header = GetNextGeom(header, type);
    while (header && header->node.kind != SGN_POLY);
    return header;
}

// Owned blocks go to the head of the list, blocks held by the journal or a scan to the tail.
void DBL_Layer::InsertGeomIntoScanner(DBD_GeomHdr* header, int32_t type)
{
    SDB_Scanner* scanner = GetScanner(type);
    if (!scanner || !header)
        return;
    // Flags the index as out of date before the header is linked in by ModifyGeomInScanner(),
    // which does not set the flag itself.
    scanner->SetUpdateFlag();
    ModifyGeomInScanner(header, type);
}

void DBL_Layer::ModifyGeomInScanner(DBD_GeomHdr* header, int32_t type)
{
    SDB_Scanner* scanner = GetScanner(type);
    DBD_GeomData* data = header ? header->data.get() : nullptr;
    if (!scanner || !data)
        return;
    if (data->dataFlags & DBD_GeomData::kOwned)
        scanner->AddHeadGeom(header);
    else
        scanner->AddTailGeom(header);
    // A header in the scanner has kSasHide clear, and RemoveGeomFromScanner() sets it again; the
    // two must stay paired.
    data->dataFlags &= ~DBD_GeomData::kSasHide;
}

void DBL_Layer::RemoveGeomFromScanner(DBD_GeomHdr* header, int32_t type)
{
    SDB_Scanner* scanner = GetScanner(type);
    if (!scanner || !header)
        return;
    scanner->SetUpdateFlag();
    scanner->RemoveGeom(header);
    if (DBD_GeomData* data = header->data.get())
        data->dataFlags |= DBD_GeomData::kSasHide;
}

void DBL_Layer::SetScannerUpdateFlag(int32_t type)
{
    if (SDB_Scanner* scanner = GetScanner(type))
        scanner->SetUpdateFlag();
}

int32_t DBL_Layer::GetGeomColor(int32_t type) const
{
    SDB_Scanner* scanner = GetScanner(type);
    return scanner ? scanner->GetColor() : 0;
}

int32_t DBL_Layer::GetSpecialColor(int32_t type) const
{
    SDB_Scanner* scanner = GetScanner(type);
    return scanner ? scanner->GetSpecialColor() : 0;
}

// Common path for settings that undo can restore. Without a database it is a plain store.
void DBL_Layer::storeUndoable(int32_t* word, int32_t value)
{
    if (db_) {
        db_->SetDBModified(1);
        // The journal is handed the word's address, so this has to come before the store below,
        // while the word still holds the old value. The notification follows the store, so
        // listeners that read the word find the new one.
        if (db_->IsDBUndoEnabled() && db_->GetUndoCtl().IsJournalStarted())
            db_->GetUndoCtl().GetJournal().RecordValue(word, 0, 0);
    }
    *word = value;
    if (db_)
        db_->SendNotify();
}

void DBL_Layer::SetGeomColor(int32_t type, int32_t color)
{
    if (SDB_Scanner* scanner = GetScanner(type))
        storeUndoable(scanner->GetColorWord(), color);
}

// Goes straight to the scanner, unlike SetGeomColor(): nothing is journalled here and no
// notification is sent.
void DBL_Layer::SetSpecialColor(int32_t type, int32_t color)
{
    if (SDB_Scanner* scanner = GetScanner(type))
        scanner->SetSpecialColor(color);
}

void DBL_Layer::SetDefaultSpecialColor()
{
    for (int32_t type = 0; type < scannerCount_; ++type)
        scanners_[type].SetSpecialColor(scanners_[type].GetColor());
}

void DBL_Layer::SetGeomVisible(int32_t type, int visible)
{
    if (SDB_Scanner* scanner = GetScanner(type))
        storeUndoable(scanner->GetVisibleWord(), visible);
}

int DBL_Layer::IsGeomVisible(int32_t type) const
{
    SDB_Scanner* scanner = GetScanner(type);
    return scanner ? scanner->IsVisible() : 0;
}

void DBL_Layer::SetLayerVisible(int on)
{
    // Only the visible bit changes, but the whole flag word is stored and journalled, so restoring
    // it also brings back the other flags as they were at that moment.
    uint32_t value = on ? layerFlags_ | kVisible : layerFlags_ & ~kVisible;
    storeUndoable(reinterpret_cast<int32_t*>(&layerFlags_), static_cast<int32_t>(value));
}

// Takes ownership of rule and deletes the one held before; null just removes it.
void DBL_Layer::SetRule(SDB_Rule* rule)
{
    // Setting the same rule again must stop here, or it would be deleted and then kept.
    if (rule == rule_)
        return;
    delete rule_;
    rule_ = rule;
}

SYS_String DBL_Layer::GetTypeTitle()
{
    return FormattedString("Layer %d, Depth %d", number_, depth_);
}

void DBL_Layer::InitializeScanner(int drcOnly)
{
    for (int32_t type = 0; type < scannerCount_; ++type) {
        scanners_[type].InitializeScanner(drcOnly);
        // Marked as built right after initialisation, scanner by scanner.
        scanners_[type].SetBuiltFlag(1);
    }
}

void DBL_Layer::UpdateScanner()
{
    for (int32_t type = 0; type < scannerCount_; ++type) {
        // Undo and redo put back records behind the index's back: it is rebuilt on the next query.
        scanners_[type].SetUpdateFlag();
    }
}

void DBL_Layer::TerminateScanner(int drcOnly)
{
    for (int32_t type = 0; type < scannerCount_; ++type)
        scanners_[type].TerminateScanner(drcOnly);
}

// Scanners let go of unused geometry before the base class runs its own first pass over the
// storage.
void DBL_Layer::CollectGarbagePass1()
{
    for (int32_t type = 0; type < scannerCount_; ++type)
        scanners_[type].RemoveUnusedGeom();
    DBC_GeomCtl::CollectGarbagePass1();
}

void DBL_Layer::CollectGarbagePass2()
{
    // A null table is passed in this pass, whereas UpdatePagePointers() passes a real one. Here
    // the scanners are updated before the base class, there after it.
    for (int32_t type = 0; type < scannerCount_; ++type)
        scanners_[type].UpdatePointers(nullptr);
    DBC_GeomCtl::CollectGarbagePass2();
}

void DBL_Layer::UpdatePagePointers(DBM_AddressTable* table)
{
    DBC_GeomCtl::UpdatePagePointers(table);
    for (int32_t type = 0; type < scannerCount_; ++type)
        scanners_[type].UpdatePointers(table);
}

// Writes the scanners of one type, or of the whole layer when type is -1.
void DBL_Layer::Dump(SFM_File* file, int32_t type)
{
    if (!file)
        return;
    // A first pass looks for geometry, so a layer with nothing of the wanted type prints no
    // heading either.
    bool any = false;
    for (int32_t t = 0; t < scannerCount_; ++t)
        any = any || ((type == -1 || t == type) && scanners_[t].GetFirst());
    if (!any)
        return;
    file->Printf("Layer %d\n", number_);
    for (int32_t t = 0; t < scannerCount_; ++t)
        if (type == -1 || t == type)
            scanners_[t].Dump(file);
    file->Printf("\n");
}

// Deletes the layers in the depth array, which this object created. Layers listed in covering_ may
// belong to other stacks and are not deleted through that list.
DBL_MultiLayer::~DBL_MultiLayer()
{
    for (int32_t d = 0; d < depthSlots_; ++d)
        delete depths_[d];
    delete[] depths_;
}

void DBL_MultiLayer::InitiateLayerStacks(DBS_Database* db, int32_t slots, int32_t number, int32_t layerCount)
{
    db_ = db;
    slots_ = slots;
    number_ = number;
    // A layer can reach down only to the last one: with 4 layers, number 1 gets 3 slots for depths
    // 0 to 2. There is at least one slot, so depth 0 can be created below. The array starts out
    // filled with nulls.
    depthSlots_ = layerCount - number > 0 ? layerCount - number : 1;
    depths_ = new (std::nothrow) DBL_Layer*[static_cast<size_t>(depthSlots_)]();
    if (!depths_) {
        // Set to 0 so that the destructor and CreateLayerStack() do not index an array that was
        // not allocated.
        depthSlots_ = 0;
        outOfMemory(__LINE__);
        return;
    }
    CreateLayerStack(0);
}

// Creates the layer for one depth and returns null for a depth outside the slots or on failed
// allocation.
DBL_Layer* DBL_MultiLayer::CreateLayerStack(int32_t depth)
{
    if (depth < 0 || depth >= depthSlots_)
        return nullptr;
    auto* layer = new (std::nothrow) DBL_Layer(db_, slots_);
    if (!layer) {
        outOfMemory(__LINE__);
        return nullptr;
    }
    layer->SetLayerNumber(number_);
    layer->SetLayerDepth(depth);
    // Stored before the prime layer is read, so that creating depth 0 finds itself there. Deeper
    // layers take over the prime layer's undo and checkpoint state and so start in step with it.
    depths_[depth] = layer;
    if (DBL_Layer* prime = depths_[0]) {
        layer->EnableUndo(prime->IsUndoEnabled());
        layer->EnableTempCheckpoint(prime->IsTempCheckpointEnabled());
        layer->SetCheckpointStatus(prime->IsCheckpointSet());
    }
    AddLayer(layer);
    if (depth > 0) {
        // lowest_ and highest_ describe depths above 0; a lowest_ of 0 means that none has been
        // created yet.
        if (lowest_ == 0 || depth < lowest_)
            lowest_ = depth;
        if (depth > highest_)
            highest_ = depth;
    }
    return layer;
}

int32_t DBL_MultiLayer::GetAllLayers(DBL_Layer*** list)
{
    // Hands out a copy, so layers added while a caller walks the list do not disturb it. The
    // pointer holds until the next call, which refills the same buffer.
    coveringView_ = covering_;
    if (list)
        *list = coveringView_.data();
    return static_cast<int32_t>(coveringView_.size());
}

void DBL_MultiLayer::AddLayer(DBL_Layer* layer)
{
    // std::vector reports lack of memory by throwing; this turns it into the same handling as the
    // nothrow allocations in this file. The list is unchanged when push_back() fails.
    try {
        covering_.push_back(layer);
    } catch (const std::bad_alloc&) {
        outOfMemory(__LINE__);
    }
}

void DBL_MultiLayer::OnCreateLayerStack(DBL_Layer* layer)
{
    int32_t from = layer->GetLayerNumber();
    // A layer covers the numbers from its own to its own plus its depth: number 2 with depth 3
    // covers 2 to 5. The stack that created the layer has already listed it in CreateLayerStack(),
    // and nothing here checks for duplicates, so that stack should not be told as well.
    if (from <= number_ && number_ <= from + layer->GetLayerDepth())
        AddLayer(layer);
}

// Adds one empty depth slot, after which CreateLayerStack() accepts a depth one greater than
// before. The old array is freed only after the new one has been filled, so a failed allocation
// leaves the stack as it was.
void DBL_MultiLayer::OnCreatePrimeLayer()
{
    auto* grown = new (std::nothrow) DBL_Layer*[static_cast<size_t>(depthSlots_) + 1]();
    if (!grown) {
        outOfMemory(__LINE__);
        return;
    }
    for (int32_t d = 0; d < depthSlots_; ++d)
        grown[d] = depths_[d];
    delete[] depths_;
    depths_ = grown;
    ++depthSlots_;
}

void DBL_MultiLayer::EnableUndo(int on)
{
    ForEachLayer([on](DBL_Layer* layer) { layer->EnableUndo(on); });
}

void DBL_MultiLayer::EnableTempCheckpoint(int on)
{
    ForEachLayer([on](DBL_Layer* layer) { layer->EnableTempCheckpoint(on); });
}

void DBL_MultiLayer::SetCheckpointStatus(int on)
{
    ForEachLayer([on](DBL_Layer* layer) { layer->SetCheckpointStatus(on); });
}

void DBL_MultiLayer::CollectGarbagePass1()
{
    ForEachLayer([](DBL_Layer* layer) { layer->CollectGarbagePass1(); });
}

void DBL_MultiLayer::CollectGarbagePass2()
{
    ForEachLayer([](DBL_Layer* layer) { layer->CollectGarbagePass2(); });
}

void DBL_MultiLayer::CollectGarbagePass3()
{
    ForEachLayer([](DBL_Layer* layer) { layer->CollectGarbagePass3(); });
}

void DBL_MultiLayer::UpdateScanner()
{
    ForEachLayer([](DBL_Layer* layer) { layer->UpdateScanner(); });
}

void DBL_MultiLayer::InitializeScanner(int drcOnly)
{
    ForEachLayer([drcOnly](DBL_Layer* layer) { layer->InitializeScanner(drcOnly); });
}

void DBL_MultiLayer::TerminateScanner(int drcOnly)
{
    ForEachLayer([drcOnly](DBL_Layer* layer) { layer->TerminateScanner(drcOnly); });
}

void DBL_MultiLayer::UpdatePagePointers(DBM_AddressTable* table)
{
    ForEachLayer([table](DBL_Layer* layer) { layer->UpdatePagePointers(table); });
}

int32_t DBL_MultiLayer::GetAllocatedSize() const
{
    // Summed in 64 bits, so adding up many layers cannot overflow along the way; the total is
    // narrowed to 32 bits once, on return.
    int64_t total = 0;
    ForEachLayer([&total](DBL_Layer* layer) { total += layer->GetAllocatedSize(); });
    return static_cast<int32_t>(total);
}

int32_t DBL_MultiLayer::GetUsedSize() const
{
    int64_t total = 0;
    ForEachLayer([&total](DBL_Layer* layer) { total += layer->GetUsedSize(); });
    return static_cast<int32_t>(total);
}

int32_t DBL_MultiLayer::GetGeomCount() const
{
    int32_t total = 0;
    ForEachLayer([&total](DBL_Layer* layer) { total += layer->GetObjectCount(); });
    return total;
}

void DBL_MultiLayer::PrintFragmentation(SFM_File* file)
{
    if (!file)
        return;
    ForEachLayer([file](DBL_Layer* layer) {
        file->Printf("\nLayer %2d, Depth %2d\n", layer->GetLayerNumber(), layer->GetLayerDepth());
        layer->PrintFragmentation(file);
    });
}
