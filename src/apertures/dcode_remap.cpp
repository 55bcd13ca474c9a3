/*
 * Lets a reader use the D-code numbers of its file while the apertures land wherever the
 * workspace's table has an equal one or room. Dcode_StartRemap replaces the workspace's table
 * object with a remapping one over the same entries array, and Dcode_EndRemap puts a plain object
 * back; no aperture is copied either way. In between, PutAt, Add and FindOrAddMapped write the map
 * and Map reads it. The overrides call the base methods by qualified name, because a virtual call
 * would come back here and translate the index a second time.
 */
#include "apertures/dcode_remap.h"

#include <new>

#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"

namespace {

DcodeRemapTable* remapping(DcodeTable* table)
{
    // IsRemapping serves as the type test that makes the downcast valid.
    return table && table->IsRemapping() ? static_cast<DcodeRemapTable*>(table) : nullptr;
}

const DcodeRemapTable* remapping(const DcodeTable* table)
{
    return table && table->IsRemapping() ? static_cast<const DcodeRemapTable*>(table) : nullptr;
}

} // namespace

DcodeRemapTable::~DcodeRemapTable()
{
    // The entries are left alone here, as the table that replaces this one goes on using them.
    if (remap)
        Mem_Free(remap, remapCount * static_cast<int>(sizeof(int32_t)));
    if (plain)
        Mem_Free(plain, static_cast<int>(sizeof(DcodeTable)));
}

int32_t DcodeRemapTable::Map(int32_t fileIndex) const
{
    // An index past the map comes back unchanged and is left to the base's range check. Inside it,
    // remap[12] = 40 turns 12 into 40, -1 leaves 12 as 12, and kRemapNone gives -1.
    if (fileIndex < 0 || fileIndex >= remapCount)
        return fileIndex < 0 ? -1 : fileIndex;
    const int32_t to = remap[fileIndex];
    if (to == kRemapNone)
        return -1;
    return to != -1 ? to : fileIndex;
}

int32_t DcodeRemapTable::FreeFileIndex(int32_t start) const
{
    // Both sides must be free: the file index has no mapping, and the entry of the same number is
    // neither used nor defined.
    auto free = [this](int32_t i) { return remap[i] == -1 && !entries[i].used && IsUndefinedAt(i); };
    for (int32_t i = start < 0 ? 0 : start; i < remapCount; ++i)
        if (free(i))
            return i;
    // The search wraps: with start 5 and 8 indexes it tries 5, 6, 7, then 0 to 4.
    for (int32_t j = 0; j < start && j < remapCount; ++j)
        if (free(j))
            return j;
    return -1;
}

int32_t DcodeRemapTable::Add(const Aperture* ap)
{
    int32_t fileIndex = FreeFileIndex(0);
    if (!ap || fileIndex < 0)
        return -1;
    // The entry chosen can differ from the file index. With entries 3 and 4 free but remap[3] = 1,
    // the file index is 4 while the clone goes into entry 3, so remap[4] becomes 3.
    int32_t index = DcodeTable::Add(ap);
    if (index < 0)
        return -1;
    remap[fileIndex] = index;
    return fileIndex;
}

// On true the table has taken over the given aperture and *p points to the one now in force; on
// false the caller still owns it.
bool DcodeRemapTable::PutAt(int32_t fileIndex, Aperture** p)
{
    if (!DcodeTable::IsValidIndex(fileIndex) || !p || !*p)
        return false;
    if (Ap_Equals(ApertureAt(fileIndex), *p)) {
        remap[fileIndex] = -1;
        // The caller may pass the very object the entry holds, which must not be deleted.
        if (*p != ApertureAt(fileIndex))
            Ap_Delete(*p);
        *p = ApertureAt(fileIndex);
        return true;
    }
    if (IsUndefinedAt(fileIndex)) {
        remap[fileIndex] = -1;
        return DcodeTable::PutAt(fileIndex, p);
    }
    // The entry holds a different aperture, which stays untouched; only the meaning of the file
    // index changes. If entry 30 equals the aperture given for file index 5, remap[5] becomes 30.
    int32_t index = DcodeTable::FindEqual(*p, -1);
    if (index < 0)
        index = DcodeTable::Add(*p);
    if (index < 0) {
        // A full table: the file index stands for nothing rather than for another file's aperture.
        remap[fileIndex] = kRemapNone;
        return false;
    }
    remap[fileIndex] = index;
    // The entry holds an equal aperture or a clone, so the given one is surplus.
    Ap_Delete(*p);
    *p = ApertureAt(index);
    return true;
}

bool DcodeRemapTable::Remove(int32_t fileIndex)
{
    if (!DcodeTable::IsValidIndex(fileIndex))
        return false;
    // Translated before the mapping is cleared; afterwards Map would answer the file index itself
    // and another entry would be removed.
    int32_t index = Map(fileIndex);
    remap[fileIndex] = -1;
    return DcodeTable::Remove(index);
}

// A file index that stands for no entry maps to -1, which the base rejects, so these accessors
// answer null, 0 or false.
Aperture* DcodeRemapTable::GetAperture(int32_t fileIndex) const { return DcodeTable::GetAperture(Map(fileIndex)); }
DcodeEntry* DcodeRemapTable::GetEntry(int32_t fileIndex) { return DcodeTable::GetEntry(Map(fileIndex)); }
int DcodeRemapTable::MarkUsed(int32_t fileIndex) { return DcodeTable::MarkUsed(Map(fileIndex)); }
int DcodeRemapTable::ClearUsed(int32_t fileIndex) { return DcodeTable::ClearUsed(Map(fileIndex)); }
bool DcodeRemapTable::IsUsed(int32_t fileIndex) const { return DcodeTable::IsUsed(Map(fileIndex)); }
int32_t DcodeRemapTable::FirstCustom() const { return Map(DcodeTable::FirstCustom()); }
int32_t DcodeRemapTable::LastCustom() const { return Map(DcodeTable::LastCustom()); }
int32_t DcodeRemapTable::NextCustom(int32_t fileIndex) const { return Map(DcodeTable::NextCustom(Map(fileIndex))); }
int32_t DcodeRemapTable::FindCustom(const CapDef* def) const { return Map(DcodeTable::FindCustom(def)); }
int32_t DcodeRemapTable::FindCustomLast(const CapDef* def) const { return Map(DcodeTable::FindCustomLast(def)); }

int32_t DcodeRemapTable::FindCustomNext(int32_t fileIndex, const CapDef* def) const
{
    return Map(DcodeTable::FindCustomNext(Map(fileIndex), def));
}

int32_t DcodeRemapTable::FindOrAddMapped(const Aperture* ap)
{
    int32_t index = DcodeTable::FindEqual(ap, -1);
    if (index < 0)
        return Add(ap);
    // Only written mappings match. If entry 4 is equal but remap[4] is still -1, a free file index
    // such as 9 is taken and remap[9] becomes 4.
    for (int32_t f = 0; f < remapCount; ++f)
        if (remap[f] == index)
            return f;
    int32_t fileIndex = FreeFileIndex(index);
    if (fileIndex >= 0)
        remap[fileIndex] = index;
    return fileIndex;
}

int32_t Dcode_FindOrAddFileIndex(DcodeTable* table, const Aperture* ap)
{
    DcodeRemapTable* r = remapping(table);
    if (r)
        return r->FindOrAddMapped(ap);
    return table ? table->FindOrAdd(ap, -1) : -1;
}

int32_t Dcode_FindOrAddTableIndex(DcodeTable* table, const Aperture* ap)
{
    if (!table || !ap)
        return -1;
    // Qualified calls keep the result a table index; the remapping Add would answer a file index.
    const int32_t index = table->DcodeTable::FindEqual(ap, -1);
    return index >= 0 ? index : table->DcodeTable::Add(ap);
}

bool Dcode_StartRemap(Workspace* w)
{
    DcodeTable* old = Dcode_TableOf(w);
    // Without a table there are no entries of the design's own for the file's codes to name.
    if (!old || old->IsRemapping())
        return true;
    void* block = Mem_TryAlloc(static_cast<int>(sizeof(DcodeRemapTable)));
    int32_t* map = static_cast<int32_t*>(Mem_TryAlloc(old->capacity * static_cast<int>(sizeof(int32_t))));
    // The end's plain table is had now: an end that could not have it left the table remapping,
    // and the next read's indexes went through this read's map.
    void* plain = Mem_TryAlloc(static_cast<int>(sizeof(DcodeTable)));
    // Nothing has been changed yet, so a shortage leaves the workspace's table as it was.
    if (!block || !map || !plain) {
        Mem_Free(block, block ? sizeof(DcodeRemapTable) : 0);
        Mem_Free(map, map ? old->capacity * static_cast<int>(sizeof(int32_t)) : 0);
        Mem_Free(plain, plain ? sizeof(DcodeTable) : 0);
        return false;
    }
    auto* table = new (block) DcodeRemapTable();
    table->entries = old->entries;
    table->highestDefined = old->highestDefined;
    // Counts anew for this read, while usedCeiling keeps the old bound because flags set earlier
    // are still in the shared entries.
    table->highestUsed = -1;
    table->usedCeiling = old->usedCeiling;
    table->capacity = old->capacity;
    table->owner = old->owner;
    table->remap = map;
    table->remapCount = old->capacity;
    table->plain = plain;
    // The map must be filled before use: a 0 in it would mean table index 0, not "itself".
    Dcode_ResetRemap(table);
    Core_SetRecord(w, kWsSlotDcodeTable, table, nullptr);
    Dcode_DestroyObject(old);
    return true;
}

void Dcode_EndRemap(Workspace* w)
{
    DcodeRemapTable* old = remapping(Dcode_TableOf(w));
    if (!old)
        return;
    DcodeTable* table = old->plain ? new (old->plain) DcodeTable() : Dcode_NewTable();
    // The block now belongs to the new table, so the old one's destructor must not free it.
    old->plain = nullptr;
    if (!table)
        return;
    table->entries = old->entries;
    table->highestDefined = old->highestDefined;
    table->highestUsed = old->highestUsed;
    table->usedCeiling = old->usedCeiling;
    table->capacity = old->capacity;
    table->owner = old->owner;
    Core_SetRecord(w, kWsSlotDcodeTable, table, nullptr);
    Dcode_DestroyObject(old);
}

bool Dcode_IsRemapping(const DcodeTable* table) { return table && table->IsRemapping(); }

int32_t Dcode_MapIndex(const DcodeTable* table, int32_t fileIndex)
{
    // Unlike Map, an index past the table gives -1 here.
    if (!table || !table->IsValidIndex(fileIndex))
        return -1;
    const DcodeRemapTable* r = remapping(table);
    return r ? r->Map(fileIndex) : fileIndex;
}

void Dcode_ResetRemap(DcodeTable* table)
{
    DcodeRemapTable* r = remapping(table);
    for (int32_t i = 0; r && i < r->remapCount; ++i)
        r->remap[i] = -1;
}

void Dcode_SetRemapByName(Workspace* w, const char* name, int32_t fileIndex)
{
    DcodeRemapTable* r = remapping(Dcode_TableOf(w));
    // The first mapping wins, and an index marked kRemapNone stays without an entry.
    if (!r || fileIndex < 0 || fileIndex >= r->remapCount || r->remap[fileIndex] != -1)
        return;
    int32_t index = Dcode_FindByCustomName(r, name);
    if (index >= 0)
        r->remap[fileIndex] = index;
}
