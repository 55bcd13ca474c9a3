#include "geodra/sdb/cvc_array.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

int sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

int CVC_Array::Init(int itemSize, int step)
{
    Free();
    itemSize_ = itemSize > 0 ? itemSize : 1;
    step_ = step > 0 ? step : 1;
    return 1;
}

int CVC_Array::Alloc(int n, int keep, int setCount, int step)
{
    if (step <= 0)
        step = step_;
    if (n > max_) {
        int64_t newMax = (int64_t(n - 1) / step + 1) * step;
        if (newMax > INT32_MAX || newMax * itemSize_ > int64_t(INT32_MAX))
            return 0;
        auto* block = static_cast<unsigned char*>(::operator new(size_t(newMax) * size_t(itemSize_), std::nothrow));
        if (!block)
            return 0;
        int keepCount = n < count_ ? n : count_;
        if (keep && data_ && keepCount > 0)
            std::memcpy(block, data_, size_t(keepCount) * size_t(itemSize_));
        ::operator delete(data_);
        data_ = block;
        max_ = static_cast<int32_t>(newMax);
    }
    if (setCount || count_ < n)
        count_ = n;
    return 1;
}

void CVC_Array::Free()
{
    ::operator delete(data_);
    data_ = nullptr;
    max_ = count_ = 0;
}

int CVC_Array::Compress()
{
    if (count_ <= 0 || count_ >= max_)
        return 1;
    auto* block = static_cast<unsigned char*>(::operator new(size_t(count_) * size_t(itemSize_), std::nothrow));
    if (!block)
        return 0;
    std::memcpy(block, data_, size_t(count_) * size_t(itemSize_));
    ::operator delete(data_);
    data_ = block;
    max_ = count_;
    return 1;
}

int CVC_Array::Copy(const CVC_Array& other)
{
    if (&other == this)
        return 1;
    Free();
    itemSize_ = other.itemSize_;
    step_ = other.step_;
    return other.count_ == 0 || Create(other) ? 1 : 0;
}

void* CVC_Array::Create(const void* src, int n, int step)
{
    int old = count_;
    if (n < 0 || !Alloc(old + n, 1, 1, step))
        return nullptr;
    if (src && n > 0)
        std::memcpy(GetSecPtr(old), src, size_t(n) * size_t(itemSize_));
    return GetSecPtr(old);
}

void* CVC_Array::Create(const CVC_Array& other, int step)
{
    return Create(other.data_, other.count_, step);
}

void* CVC_Array::Create(int n, int step)
{
    return Create(nullptr, n, step);
}

void* CVC_Array::Insert(int index, const void* src, int n, int step)
{
    if (index == count_)
        return Create(src, n, step);
    int old = count_;
    if (n < 0 || !Alloc(old + n, 1, 1, step))
        return nullptr;
    std::memmove(GetSecPtr(index + n), GetSecPtr(index), size_t(old - index) * size_t(itemSize_));
    if (src && n > 0)
        std::memcpy(GetSecPtr(index), src, size_t(n) * size_t(itemSize_));
    return GetSecPtr(index);
}

void* CVC_Array::Insert(int index, const CVC_Array& other, int step)
{
    return Insert(index, other.data_, other.count_, step);
}

void* CVC_Array::Delete(int index, int n)
{
    if (n >= 0 && index + n < count_) {
        std::memmove(GetSecPtr(index), GetSecPtr(index + n), size_t(count_ - index - n) * size_t(itemSize_));
        count_ -= n;
        return GetSecPtr(index);
    }
    count_ = index;
    return index > 0 ? GetSecPtr(index - 1) : nullptr;
}

void* CVC_Array::Set(int index, const void* src, int n)
{
    if (src && n > 0)
        std::memcpy(GetSecPtr(index), src, size_t(n) * size_t(itemSize_));
    return GetSecPtr(index);
}

void* CVC_Array::Get(int index, void* dst, int n) const
{
    if (dst && n > 0)
        std::memcpy(dst, GetSecPtr(index), size_t(n) * size_t(itemSize_));
    return GetSecPtr(index);
}

int CVC_Array::SetCount(int n)
{
    if (n < 0 || n > max_)
        return 0;
    count_ = n;
    return 1;
}

int CVC_Array::SetDivisible(int step)
{
    if (step <= 0)
        return 0;
    step_ = step;
    return 1;
}

int CVC_SortArray::Init(int itemSize, int step)
{
    compare_ = nullptr;
    return CVC_Array::Init(itemSize, step);
}

int CVC_SortArray::Sort()
{
    if (!compare_ || GetCount() == 0)
        return 0;
    std::qsort(GetData(), size_t(GetCount()), size_t(GetSecSize()), compare_);
    return 1;
}

// Binary search for the place of an item among the sorted items; an item equal to the one
// compared with goes before it.
int CVC_SortArray::findPlace(const void* item) const
{
    int lo = 0, hi = GetCount() - 1;
    for (;;) {
        int mid = (lo + hi) / 2;
        int c = sign(compare_(item, GetSecPtr(mid)));
        if (c < 0) {
            hi = mid;
            if (mid - lo < 2)
                return sign(compare_(item, GetSecPtr(lo))) <= 0 ? lo : mid;
        } else if (c > 0) {
            lo = mid;
            if (hi - mid < 2)
                return sign(compare_(item, GetSecPtr(hi))) > 0 ? hi + 1 : hi;
        } else {
            return mid;
        }
    }
}

void* CVC_SortArray::CreateSorting(const void* src, int n)
{
    if (GetCount() == 0) {
        void* first = Create(src, n);
        return first && Sort() ? first : nullptr;
    }
    if (n <= 0 || !compare_)
        return nullptr;
    int old = GetCount();
    if (!Alloc(old + n, 1, 1, -1))
        return nullptr;
    SetCount(old);
    const auto* items = static_cast<const unsigned char*>(src);
    void* placed = nullptr;
    for (int i = n - 1; i >= 0; --i) {
        const void* item = items + int64_t(i) * GetSecSize();
        int place = findPlace(item);
        placed = place == GetCount() ? Create(item, 1) : Insert(place, item, 1);
    }
    return placed;
}

void* CVC_ArrayPtr::slotValue(const void* slot)
{
    void* value = nullptr;
    if (slot)
        std::memcpy(&value, slot, sizeof value);
    return value;
}

void* CVC_ArrayPtr::Create(const void* p)
{
    return CVC_Array::Create(&p, 1) ? const_cast<void*>(p) : nullptr;
}

void* CVC_ArrayPtr::Insert(int index, const void* p)
{
    return CVC_Array::Insert(index, &p, 1) ? const_cast<void*>(p) : nullptr;
}

void* CVC_ArrayPtr::Insert(int index, const CVC_ArrayPtr& other)
{
    return slotValue(CVC_Array::Insert(index, other));
}

void* CVC_ArrayPtr::Set(int index, const void* p)
{
    CVC_Array::Set(index, &p, 1);
    return const_cast<void*>(p);
}

void* CVC_ArrayPtr::Get(int index) const
{
    return slotValue(GetSecPtr(index));
}

void* CVC_ArrayPtr::Delete(int index, int n)
{
    return slotValue(CVC_Array::Delete(index, n));
}

int CVC_SortArrayPtr::Init(int step)
{
    SetSortFunction(nullptr);
    return CVC_ArrayPtr::Init(step);
}

void* CVC_SortArrayPtr::CreateSorting(const void* p)
{
    return CVC_SortArray::CreateSorting(&p, 1) ? const_cast<void*>(p) : nullptr;
}

void* CVC_SortArrayPtr::CreateSorting(const CVC_ArrayPtr& other)
{
    return slotValue(CVC_SortArray::CreateSorting(other.GetData(), other.GetCount()));
}

void* CVC_SortArrayPtr::CreateSorting(const CVC_SortArrayPtr& other)
{
    return slotValue(CVC_SortArray::CreateSorting(other.GetData(), other.GetCount()));
}
