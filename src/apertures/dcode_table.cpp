/*
 * Keeps the array of D-code entries, each an aperture pointer with a used flag, and creates,
 * copies and frees the tables that hold it. Add, PutAt and Remove change an entry through
 * ReplaceEntry, which passes the old aperture to the undo recorder or deletes it and then corrects
 * highestDefined. Searches stop at highestDefined and the flag loops at highestUsed or
 * usedCeiling, so every change has to keep these bounds right. Calls qualified with DcodeTable::
 * bypass the overrides of a remapping table, so their indexes are table indexes. A table freed
 * through its workspace leaves its array behind for the next one of equal capacity.
 */
#include "apertures/dcode_table.h"

#include <cstring>
#include <new>

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "apertures/ap_plain.h"
#include "apertures/internal/dcode_undo.h"
#include "model/item.h"

namespace {

// An entry counts as undefined in two forms: the null pointer of a zeroed array, and an aperture
// of the null type.
bool isUndefined(const Aperture* ap) { return !ap || ap->GetType() == kApTypeNull; }

} // namespace

bool DcodeTable::IsValidIndex(int32_t index) const { return entries && index >= 0 && index < capacity; }

bool DcodeTable::IsValidDcode(int32_t number) const { return IsValidIndex(ApBase_DcodeNumberToIndex(number)); }

bool DcodeTable::IsUndefinedAt(int32_t index) const
{
    return DcodeTable::IsValidIndex(index) && isUndefined(entries[index].aperture);
}

// Call this after an entry's aperture changes, to keep highestDefined at the last defined index.
// With 2 and 7 defined, emptying 7 walks down to 2, while emptying 2 leaves 7; an empty table ends
// at -1.
void DcodeTable::FixHighestDefined(int32_t index)
{
    if (!DcodeTable::IsValidIndex(index))
        return;
    if (!isUndefined(entries[index].aperture)) {
        if (index > highestDefined)
            highestDefined = index;
        return;
    }
    if (index != highestDefined)
        return;
    while (highestDefined >= 0 && isUndefined(entries[highestDefined].aperture))
        --highestDefined;
}

// Takes ownership of the aperture; null empties the entry. The index must be valid, which the
// callers check.
void DcodeTable::ReplaceEntry(int32_t index, Aperture* ap)
{
    Aperture* old = ApertureAt(index);
    Aperture* next = ap ? ap : ApBase_NullAperture();
    // Without this, putting an entry's own aperture back would delete it while it is still in the
    // table.
    if (old == next)
        return;
    // When the recorder answers true the old aperture has to stay alive for undo; without an owner
    // or a record it is deleted here.
    if (!(owner && DcodeUndo_RecordChange(this, index, old)))
        Ap_Delete(old);
    entries[index].aperture = next;
    FixHighestDefined(index);
}

// Swaps the two apertures, so one already at the target is not lost. The used flags stay with
// their indexes.
void DcodeTable::MoveEntry(int32_t from, int32_t to)
{
    if (from == to)
        return;
    if (owner)
        DcodeUndo_RecordMove(this, from, to);
    Aperture* moved = ApertureAt(from);
    entries[from].aperture = ApertureAt(to);
    entries[to].aperture = moved;
    FixHighestDefined(to);
    FixHighestDefined(from);
}

int32_t DcodeTable::Add(const Aperture* ap)
{
    if (!ap)
        return -1;
    int32_t index = FirstFreeIndex();
    if (index < 0)
        return -1;
    // The table owns a clone and the caller keeps its aperture. A failed clone leaves the table
    // unchanged.
    Aperture* copy = ap->Clone();
    if (!copy)
        return -1;
    ReplaceEntry(index, copy);
    return index;
}

int32_t DcodeTable::FindEqual(const Aperture* ap, int32_t skip) const
{
    if (!ap || !entries)
        return -1;
    // Clamped to the array. A skip of -1 excludes no entry, since the loop starts at 0.
    int32_t last = highestDefined < capacity - 1 ? highestDefined : capacity - 1;
    for (int32_t i = 0; i <= last; ++i)
        if (i != skip && Ap_Equals(ApertureAt(i), ap))
            return i;
    return -1;
}

int32_t DcodeTable::FindOrAdd(const Aperture* ap, int32_t skip)
{
    int32_t index = FindEqual(ap, skip);
    return index >= 0 ? index : Add(ap);
}

// On true the aperture belongs to the table and the caller must not delete it; on false the caller
// still owns it.
bool DcodeTable::PutAt(int32_t index, Aperture** p)
{
    if (!DcodeTable::IsValidIndex(index) || !p || !*p)
        return false;
    if (*p == ApertureAt(index))
        return true;
    // A null-type aperture is not stored: it is deleted, the entry is emptied, and the caller's
    // pointer is moved to the null aperture so that it does not dangle.
    if ((*p)->GetType() == kApTypeNull) {
        Ap_Delete(*p);
        *p = ApBase_NullAperture();
        ReplaceEntry(index, nullptr);
        return true;
    }
    ReplaceEntry(index, *p);
    return true;
}

bool DcodeTable::Remove(int32_t index)
{
    if (!DcodeTable::IsValidIndex(index))
        return false;
    ReplaceEntry(index, nullptr);
    return true;
}

Aperture* DcodeTable::GetAperture(int32_t index) const
{
    return DcodeTable::IsValidIndex(index) ? ApertureAt(index) : nullptr;
}

DcodeEntry* DcodeTable::GetEntry(int32_t index) { return DcodeTable::IsValidIndex(index) ? &entries[index] : nullptr; }

int DcodeTable::SetUsed(int32_t index, uint8_t flag)
{
    if (!DcodeTable::IsValidIndex(index))
        return 0;
    entries[index].used = flag;
    if (highestUsed < index)
        highestUsed = index;
    // Unlike highestUsed, this bound does not drop in ClearUsed.
    if (usedCeiling < index)
        usedCeiling = index;
    return 1;
}

int DcodeTable::MarkUsed(int32_t index) { return DcodeTable::SetUsed(index, 1); }

int DcodeTable::ClearUsed(int32_t index)
{
    if (!DcodeTable::IsValidIndex(index))
        return 0;
    entries[index].used = 0;
    // With 3 and 9 used, clearing 9 brings highestUsed down to 3; clearing 3 leaves it at 9.
    if (index == highestUsed)
        while (highestUsed >= 0 && !entries[highestUsed].used)
            --highestUsed;
    return 1;
}

bool DcodeTable::IsUsed(int32_t index) const { return DcodeTable::IsValidIndex(index) && entries[index].used; }

int32_t DcodeTable::FirstCustom() const { return DcodeTable::NextCustom(-1); }

int32_t DcodeTable::LastCustom() const
{
    for (int32_t i = highestDefined; i >= 0; --i)
        if (ApBase_GetType(entries[i].aperture) == kApTypeCustom)
            return i;
    return -1;
}

int32_t DcodeTable::NextCustom(int32_t index) const
{
    // -1 is accepted as the position before the first entry, so a walk can start with it and pass
    // each result back in until -1 returns.
    if (index != -1 && !DcodeTable::IsValidIndex(index))
        return -1;
    for (int32_t i = index + 1; i <= highestDefined; ++i)
        if (ApBase_GetType(entries[i].aperture) == kApTypeCustom)
            return i;
    return -1;
}

int32_t DcodeTable::FindCustom(const CapDef* def) const { return def ? DcodeTable::FindCustomNext(-1, def) : -1; }

int32_t DcodeTable::FindCustomLast(const CapDef* def) const
{
    for (int32_t i = highestDefined; def && i >= 0; --i)
        if (ApertureAt(i)->GetCustomDef() == def)
            return i;
    return -1;
}

int32_t DcodeTable::FindCustomNext(int32_t index, const CapDef* def) const
{
    if (!def || (index != -1 && !DcodeTable::IsValidIndex(index)))
        return -1;
    for (int32_t i = index + 1; i <= highestDefined; ++i)
        if (ApertureAt(i)->GetCustomDef() == def)
            return i;
    return -1;
}

int32_t DcodeTable::FirstFreeIndex() const
{
    // An entry that is used but undefined is passed over, so an added aperture does not take an
    // index already in use.
    for (int32_t i = 0; entries && i < capacity; ++i)
        if (!entries[i].used && isUndefined(entries[i].aperture))
            return i;
    return -1;
}

int32_t DcodeTable::FirstUsedUndefined() const
{
    for (int32_t i = 0; entries && i < capacity && i <= highestUsed; ++i)
        if (entries[i].used && isUndefined(entries[i].aperture))
            return i;
    return -1;
}

// Answers the index of the same aperture turned further by the given degrees, adding it when no
// equal one exists. An aperture at 30 turned by 90 is looked up at 120.
int32_t DcodeTable::RotatedIndex(int32_t index, int32_t degrees)
{
    Aperture* ap = DcodeTable::GetAperture(index);
    if (!ap)
        return -1;
    if (ap->IsRotationInvariant(degrees))
        return index;
    Aperture* turned = ap->Clone();
    if (!turned)
        return -1;
    turned->SetRotation(ap->GetRotation() + degrees);
    int32_t found = FindOrAdd(turned, -1);
    // FindOrAdd stores a clone of its own, so this temporary is deleted whether or not one was
    // found.
    Ap_Delete(turned);
    return found;
}

// Discards the old array without deleting its apertures, so ClearAll has to run first. A count
// below 1 just releases the array and answers false.
bool DcodeTable::SetCapacity(int32_t count)
{
    if (entries)
        Mem_Free(entries, capacity * static_cast<int>(sizeof(DcodeEntry)));
    entries = nullptr;
    capacity = 0;
    highestDefined = highestUsed = usedCeiling = -1;
    if (count < 1)
        return false;
    // Zero bytes are an undefined entry with a clear flag: nothing to write.
    entries = static_cast<DcodeEntry*>(Mem_TryAllocZeroed(count * static_cast<int>(sizeof(DcodeEntry))));
    if (!entries)
        return false;
    capacity = count;
    return true;
}

// Deletes the apertures directly, without an undo record, and leaves the used flags as they are.
bool DcodeTable::ClearAll()
{
    for (int32_t i = 0; entries && i <= highestDefined && i < capacity; ++i) {
        Ap_Delete(entries[i].aperture);
        entries[i].aperture = nullptr;
    }
    highestDefined = -1;
    return true;
}

void DcodeTable::ClearUsedAll()
{
    for (int32_t i = 0; entries && i < capacity && i <= usedCeiling; ++i)
        entries[i].used = 0;
    highestUsed = usedCeiling = -1;
}

void DcodeTable::RemoveUnused()
{
    // Removing the entry at highestDefined lowers the bound during the loop, which then ends
    // early; nothing defined lies above it.
    for (int32_t i = 0; i <= highestDefined; ++i)
        if (!entries[i].used)
            DcodeTable::Remove(i);
}

bool DcodeTable::ReleaseDisplayObjects()
{
    for (int32_t i = 0; i <= highestDefined; ++i)
        ApertureAt(i)->ReleaseDisplayObject();
    return true;
}

// Raises the caller's values and never lowers them, so both must be set beforehand; either pointer
// may be null.
void DcodeTable::MaxSizes(int32_t* x, int32_t* y) const
{
    for (int32_t i = 0; i <= highestDefined; ++i) {
        const Aperture* ap = ApertureAt(i);
        if (x && ap->GetSizeX() > *x)
            *x = ap->GetSizeX();
        if (y && ap->GetSizeY() > *y)
            *y = ap->GetSizeY();
    }
}

void DcodeTable::RefreshCustom(const CapDef* def)
{
    for (int32_t i = 0; def && i <= highestDefined; ++i) {
        Aperture* ap = ApertureAt(i);
        if (ap->GetType() != kApTypeCustom || ap->GetCustomDef() != def)
            continue;
        Item_FreeList(ap->drawList);
        // Cleared before GetDrawList is called, so that it does not meet the freed list.
        ap->drawList = nullptr;
        ap->GetDrawList();
    }
}

DcodeTable* Dcode_NewTable()
{
    void* block = Mem_TryAlloc(static_cast<int>(sizeof(DcodeTable)));
    return block ? new (block) DcodeTable() : nullptr;
}

void Dcode_DestroyObject(DcodeTable* table)
{
    if (!table)
        return;
    // The size is asked for while the object still exists: the call is virtual, and a remapping
    // table is larger than a plain one.
    int size = table->ObjectSize();
    table->~DcodeTable();
    Mem_Free(table, size);
}

void Dcode_FreeTable(DcodeTable* table)
{
    if (!table)
        return;
    // The order matters: the apertures are reached through the array, and the array through the
    // object.
    table->ClearAll();
    table->SetCapacity(0);
    Dcode_DestroyObject(table);
}

namespace {

// The entries array the workspace's last freed table left, all zero bytes; the workspace's own,
// freed with it.
struct DcodeSpareEntries {
    DcodeEntry* entries = nullptr;
    int32_t capacity = 0;
    DcodeSpareEntries() = default;
    // A copy would free the same array a second time.
    DcodeSpareEntries(const DcodeSpareEntries&) = delete;
    DcodeSpareEntries& operator=(const DcodeSpareEntries&) = delete;
    ~DcodeSpareEntries() { release(); }
    void release()
    {
        if (entries)
            Mem_Free(entries, capacity * static_cast<int>(sizeof(DcodeEntry)));
        entries = nullptr;
        capacity = 0;
    }
};
inline constexpr WsSlot kWsSlotDcodeSpare{"spare D-code entries"};

} // namespace

DcodeTable* Dcode_NewTableFor(Workspace* w, int32_t capacity)
{
    DcodeTable* table = Dcode_NewTable();
    if (!table)
        return nullptr;
    DcodeSpareEntries* spare = WsRecordIfMade<DcodeSpareEntries>(w, kWsSlotDcodeSpare);
    // Only an exact match of capacity is reused. The array is already zero, so it serves as a new
    // one, and clearing the spare's fields hands over ownership.
    if (spare && spare->entries && spare->capacity == capacity) {
        table->entries = spare->entries;
        table->capacity = capacity;
        spare->entries = nullptr;
        spare->capacity = 0;
        return table;
    }
    if (!table->SetCapacity(capacity)) {
        Dcode_DestroyObject(table);
        return nullptr;
    }
    return table;
}

void Dcode_FreeTableFor(Workspace* w, DcodeTable* table)
{
    if (!table)
        return;
    // Without a workspace, an array or a spare record, the table is freed outright.
    DcodeSpareEntries* spare = w && table->entries ? WsRecord<DcodeSpareEntries>(w, kWsSlotDcodeSpare) : nullptr;
    if (!spare) {
        Dcode_FreeTable(table);
        return;
    }
    table->ClearAll();
    // Every byte zeroed, as a new array comes: what the flags and pointers above the highest
    // indexes hold is not trusted.
    std::memset(static_cast<void*>(table->entries), 0, static_cast<size_t>(table->capacity) * sizeof(DcodeEntry));
    // One array is kept at most, so an earlier spare goes first.
    spare->release();
    spare->entries = table->entries;
    spare->capacity = table->capacity;
    table->entries = nullptr;
    table->capacity = 0;
    Dcode_DestroyObject(table);
}

// Makes a deep copy with every aperture at its old index. The owner is not carried over.
DcodeTable* Dcode_CopyTable(const DcodeTable* source)
{
    DcodeTable* copy = source ? Dcode_NewTable() : nullptr;
    if (!copy)
        return nullptr;
    if (!copy->SetCapacity(source->capacity)) {
        Dcode_DestroyObject(copy);
        return nullptr;
    }
    for (int32_t i = 0; i <= source->highestDefined; ++i) {
        const Aperture* ap = source->entries[i].aperture;
        if (isUndefined(ap))
            continue;
        copy->entries[i].aperture = ap->Clone();
        if (!copy->entries[i].aperture) {
            Dcode_FreeTable(copy);
            return nullptr;
        }
        // Raised with each clone so that a later failure frees them all: if the clone for 6 fails
        // after 2 and 5, ClearAll still reaches both.
        copy->highestDefined = i;
    }
    // Runs over the flags separately, as an undefined entry can be marked used too.
    for (int32_t i = 0; i < source->capacity && i <= source->usedCeiling; ++i)
        copy->entries[i].used = source->entries[i].used;
    copy->highestUsed = source->highestUsed;
    copy->usedCeiling = source->usedCeiling;
    return copy;
}

DcodeTable* Dcode_TableOf(const Workspace* w) { return WsRecordIfMade<DcodeTable>(w, kWsSlotDcodeTable); }
