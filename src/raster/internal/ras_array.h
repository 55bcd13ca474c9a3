#pragma once
// A growing array of plain records in design-data memory (Mem_TryAlloc): it doubles from 32
// entries, or grows by `step` entries when one is given. A failed growth keeps what is there and
// answers false; no size passes the allocator's 32-bit limit.
#include <cstdint>
#include <cstring>

#include "core/mem_alloc.h"

template <class T>
struct RasArray {
    T* items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    int32_t step = 0;

    bool push(const T& value)
    {
        if (count == capacity && !grow())
            return false;
        items[count++] = value;
        return true;
    }
    bool grow()
    {
        int64_t n = step > 0 ? int64_t(capacity) + step : (capacity ? int64_t(capacity) * 2 : 32);
        if (n * int64_t(sizeof(T)) > INT32_MAX)
            return false;
        auto* p = static_cast<T*>(Mem_TryAlloc(int(n * int64_t(sizeof(T)))));
        if (!p)
            return false;
        if (items)
            std::memcpy(p, items, sizeof(T) * size_t(count));
        release();
        items = p;
        capacity = int32_t(n);
        return true;
    }
    void release()
    {
        if (items)
            Mem_Free(items, int(int64_t(capacity) * int64_t(sizeof(T))));
        items = nullptr;
        capacity = 0;
    }
};
