#pragma once
// Fixed-size design-data records (items, list headers and entries, net nodes, references) from
// a size-class pool. Counted in the data total and by the failure hook exactly as Mem_Alloc and
// Mem_Free count them, with the same out-of-memory handling; only where the memory comes from
// differs. A record must be freed with Mem_FreeRecord and the size it was taken with, never with
// Mem_Free; Rec_New / Rec_Free tie both to the record's type.
//
// Sanitizer builds take each record from operator new and give it back with the sized operator
// delete, so AddressSanitizer sees every record on its own (use after free, overflow, leaks) and
// reports a record freed with a wrong size or through the wrong allocator.
#include <cstddef>

constexpr int kMemRecordMax = 256;  // larger records use Mem_Alloc
constexpr size_t kMemRecordAlign = 8;

void* Mem_AllocRecord(int size); // size > 0; never null: failure runs Mem_OutOfMemory
void Mem_FreeRecord(void* block, int size); // null block: nothing freed, the size is still subtracted

template <class T>
T* Rec_New()
{
    static_assert(sizeof(T) <= kMemRecordMax && alignof(T) <= kMemRecordAlign, "not a pool record");
    return static_cast<T*>(Mem_AllocRecord(static_cast<int>(sizeof(T))));
}

template <class T>
void Rec_Free(T* record)
{
    Mem_FreeRecord(record, static_cast<int>(sizeof(T)));
}
