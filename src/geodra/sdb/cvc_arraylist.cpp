#include "geodra/sdb/cvc_array.h"

int CVC_ArrayListPtr::Init(int step)
{
    current_ = -1;
    return CVC_ArrayPtr::Init(step);
}

void* CVC_ArrayListPtr::Include(const void* p)
{
    current_ = GetCount();
    return CVC_ArrayPtr::Create(p);
}

void* CVC_ArrayListPtr::Include(int index, const void* p)
{
    current_ = index;
    return CVC_ArrayPtr::Insert(index, p);
}

void* CVC_ArrayListPtr::IncludeBefore(const void* p)
{
    if (current_ < 0 || current_ > GetCount())
        current_ = 0;
    return CVC_ArrayPtr::Insert(current_, p);
}

void* CVC_ArrayListPtr::IncludeAfter(const void* p)
{
    int at = current_ < 0 ? 0 : current_ + 1;
    if (at > GetCount())
        at = GetCount();
    current_ = at;
    return CVC_ArrayPtr::Insert(at, p);
}

void* CVC_ArrayListPtr::Exclude(int index)
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    bool wasLast = index == GetCount() - 1;
    CVC_Array::Delete(index, 1);
    current_ = wasLast ? index - 1 : index;
    return GetCount() > 0 ? CVC_ArrayPtr::Get(current_) : nullptr;
}

void* CVC_ArrayListPtr::Get(int index)
{
    current_ = index;
    return CVC_ArrayPtr::Get(index);
}

void* CVC_ArrayListPtr::Get() const
{
    return current_ >= 0 && current_ < GetCount() ? CVC_ArrayPtr::Get(current_) : nullptr;
}

void* CVC_ArrayListPtr::Set(int index, const void* p)
{
    current_ = index;
    return CVC_ArrayPtr::Set(index, p);
}

void* CVC_ArrayListPtr::Set(const void* p)
{
    return CVC_ArrayPtr::Set(current_, p);
}

void* CVC_ArrayListPtr::GetFirst()
{
    if (GetCount() == 0)
        return nullptr;
    current_ = 0;
    return CVC_ArrayPtr::Get(0);
}

void* CVC_ArrayListPtr::GetLast()
{
    if (GetCount() == 0)
        return nullptr;
    current_ = GetCount() - 1;
    return CVC_ArrayPtr::Get(current_);
}

void* CVC_ArrayListPtr::GetNext()
{
    if (current_ >= GetCount() - 1)
        return nullptr;
    return CVC_ArrayPtr::Get(++current_);
}

void* CVC_ArrayListPtr::GetPrev()
{
    if (current_ <= 0)
        return nullptr;
    return CVC_ArrayPtr::Get(--current_);
}

// Walks from the first pointer; the walk also ends at the first null pointer stored.
void* CVC_ArrayListPtr::Find(const void* p)
{
    for (void* item = GetFirst(); item; item = GetNext())
        if (item == p)
            return item;
    return nullptr;
}

int CVC_SortArrayListPtr::Init(int step)
{
    current_ = -1;
    return CVC_SortArrayPtr::Init(step);
}

void* CVC_SortArrayListPtr::IncludeSorting(const void* p)
{
    return CVC_SortArrayPtr::CreateSorting(p);
}

int CVC_ArrayStackPtr::Push(const void* p)
{
    return CVC_Array::Create(&p, 1) && p ? 1 : 0;
}

void* CVC_ArrayStackPtr::Pop()
{
    if (GetCount() == 0)
        return nullptr;
    void* p = CVC_ArrayPtr::Get(GetCount() - 1);
    CVC_Array::Delete(GetCount() - 1, 1);
    return p;
}

int CVC_ArrayQueuePtr::Push(const void* p)
{
    return CVC_Array::Create(&p, 1) && p ? 1 : 0;
}

void* CVC_ArrayQueuePtr::Pop()
{
    if (GetCount() == 0)
        return nullptr;
    void* p = CVC_ArrayPtr::Get(0);
    CVC_Array::Delete(0, 1);
    return p;
}
