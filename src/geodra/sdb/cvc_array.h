#pragma once
// Growable arrays of raw items, the library's working containers.
//
// CVC_Array holds items of one size as plain bytes: they are copied with byte moves, never
// constructed or destroyed, so only trivially copyable records go in. Init must precede every
// other operation. Storage grows in whole multiples of the growth step and is never shrunk except
// by Compress or Free. Indexes count items from 0; a step argument of -1 means the array's own
// step; no operation checks an index against the count unless it says so. An operation that
// cannot get storage answers 0 or null and leaves the array as it was.
//
// The derived classes share one CVC_Array as a virtual base:
//   CVC_SortArray         + a comparison; Sort (qsort) and sorted insertion (CreateSorting)
//   CVC_ArrayPtr          items are pointers; operations give the pointer, not the slot
//   CVC_SortArrayPtr      sorted pointers; the comparison receives the addresses of two slots
//   CVC_ArrayListPtr      pointers with a current index (-1 after Init)
//   CVC_SortArrayListPtr  both
//   CVC_ArrayStackPtr, CVC_ArrayQueuePtr
// Sorted insertion uses only the sign of the comparison: any negative value means "less", any
// positive one "greater".
#include <cstdint>

#include "geodra/geodra_api.h"

using CVC_SortFunction = int (*)(const void*, const void*);

class GEODRA_API CVC_Array {
public:
    CVC_Array() = default;
    CVC_Array(const CVC_Array&) = delete;
    CVC_Array& operator=(const CVC_Array&) = delete;
    ~CVC_Array() { Free(); }

    int Init(int itemSize, int step);
    // Ensures room for n items: a smaller n keeps the storage; a larger one allocates
    // ceil(n / step) x step items, copying min(n, count) old items when keep is set. The count
    // becomes n when setCount is set or the count is below n. 0 when no storage can be had.
    int Alloc(int n, int keep, int setCount, int step);
    void Free();
    int Compress();
    int Copy(const CVC_Array& other);
    void* Create(const void* src, int n, int step = -1);
    void* Create(const CVC_Array& other, int step = -1);
    void* Create(int n, int step = -1);
    void* Insert(int index, const void* src, int n, int step = -1);
    void* Insert(int index, const CVC_Array& other, int step = -1);
    // Removes n items at index; gives the item now at index. A range reaching the end (or n < 0)
    // truncates the array to index items and gives the item before index, null for index 0.
    void* Delete(int index, int n);
    void* Set(int index, const void* src, int n);
    void* Get(int index, void* dst, int n) const;
    int SetCount(int n);
    int SetDivisible(int step);

    void* GetSecPtr(int index) const { return data_ + int64_t(index) * itemSize_; }
    int GetSecSize() const { return itemSize_; }
    int GetDivisible() const { return step_; }
    int GetCount() const { return count_; }
    int GetMaxCount() const { return max_; }
    void* GetData() const { return data_; }

private:
    unsigned char* data_ = nullptr;
    int32_t max_ = 0;
    int32_t count_ = 0;
    int32_t itemSize_ = 0;
    int32_t step_ = 1;
};

class GEODRA_API CVC_SortArray : public virtual CVC_Array {
public:
    int Init(int itemSize, int step);
    void SetSortFunction(CVC_SortFunction compare) { compare_ = compare; }
    CVC_SortFunction GetSortFunction() const { return compare_; }
    int Sort();
    // Adds n items in sorted position (src[n - 1] first, src[0] last); gives the address of the
    // item placed last. An empty array takes the items and sorts them (null without a comparison).
    void* CreateSorting(const void* src, int n);
    void* CreateSorting(const CVC_SortArray& other) { return CreateSorting(other.GetData(), other.GetCount()); }
    void* CreateSorting(const CVC_Array& other) { return CreateSorting(other.GetData(), other.GetCount()); }

private:
    int findPlace(const void* item) const;

    CVC_SortFunction compare_ = nullptr;
};

class GEODRA_API CVC_ArrayPtr : public virtual CVC_Array {
public:
    int Init(int step) { return CVC_Array::Init(sizeof(void*), step); }
    void* Create(const void* p);
    void* Insert(int index, const void* p);
    void* Insert(int index, const CVC_ArrayPtr& other);
    void* Set(int index, const void* p);
    void* Get(int index) const;
    void* Delete(int index, int n);

protected:
    static void* slotValue(const void* slot);
};

class GEODRA_API CVC_SortArrayPtr : public virtual CVC_ArrayPtr, public virtual CVC_SortArray {
public:
    int Init(int step);
    void* CreateSorting(const void* p);
    void* CreateSorting(const CVC_ArrayPtr& other);
    void* CreateSorting(const CVC_SortArrayPtr& other);
};

class GEODRA_API CVC_ArrayListPtr : public virtual CVC_ArrayPtr {
public:
    int Init(int step);
    void* Include(const void* p);
    void* Include(int index, const void* p);
    void* IncludeBefore(const void* p);
    void* IncludeAfter(const void* p);
    void* Exclude(int index);
    void* Exclude() { return Exclude(current_); }
    void* Get(int index);
    void* Get() const;
    void* Set(int index, const void* p);
    void* Set(const void* p);
    void* GetFirst();
    void* GetLast();
    void* GetNext();
    void* GetPrev();
    void* Find(const void* p);
    int GetCurrentIndex() const { return current_; }

protected:
    int32_t current_ = -1;
};

class GEODRA_API CVC_SortArrayListPtr : public CVC_SortArrayPtr, public CVC_ArrayListPtr {
public:
    int Init(int step);
    void* IncludeSorting(const void* p);
    using CVC_ArrayListPtr::Get;
    using CVC_ArrayListPtr::Set;
};

class GEODRA_API CVC_ArrayStackPtr : public CVC_ArrayPtr {
public:
    int Push(const void* p); // 1 when a non-null pointer was stored; a null one is stored too
    void* Pop();
};

class GEODRA_API CVC_ArrayQueuePtr : public CVC_ArrayPtr {
public:
    int Push(const void* p);
    void* Pop(); // the first pointer; the rest move down by one
};
