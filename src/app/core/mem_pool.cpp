/*
 * Hands out small slots of memory by size class. take reuses the slot its class got back last, or
 * else cuts the next one from the class's current slab; slabs are cut in turn from large mapped
 * blocks. Slots given back stay with their class, and nothing here unmaps a block. In
 * AddressSanitizer builds, memory that is not handed out is kept poisoned.
 */
#include "app/core/internal/mem_pool.h"

#include <cstdint>

#include "platform/os/os_pages.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
constexpr int kRedZone = 16; // poisoned gap after each slot
#else
#define POOL_POISON(p, n) ((void)(p), (void)(n))
#define POOL_UNPOISON(p, n) ((void)(p), (void)(n))
constexpr int kRedZone = 0;
#endif

namespace mem_pool {
namespace {

constexpr size_t kSlabSize = 64 * 1024;
constexpr size_t kBlockSize = kOsHugePageSize;
// kMaxSize must be a multiple of kGranule, or classOf(kMaxSize) would index past the last class.
constexpr int kClassCount = kMaxSize / kGranule;

struct FreeSlot {
    FreeSlot* next;
};

// One size class: its free list, then the untouched rest of its newest slab.
struct SizeClass {
    FreeSlot* free = nullptr;
    unsigned char* bump = nullptr;
    unsigned char* end = nullptr;
};

SizeClass g_classes[kClassCount];
unsigned char* g_blockNext = nullptr; // the next slab of the newest block
unsigned char* g_blockEnd = nullptr;

int classOf(int size) { return (size + kGranule - 1) / kGranule - 1; }

size_t strideOf(int cls) { return static_cast<size_t>((cls + 1) * kGranule + kRedZone); }

unsigned char* newSlab()
{
    // True at the first call, when both are null, and after a block's last slab, provided
    // kBlockSize is a multiple of kSlabSize.
    if (g_blockNext == g_blockEnd) {
        auto* block = static_cast<unsigned char*>(Os_MapHugeBlock(kBlockSize));
        if (!block)
            return nullptr;
        POOL_POISON(block, kBlockSize);
        g_blockNext = block;
        g_blockEnd = block + kBlockSize;
    }
    unsigned char* slab = g_blockNext;
    g_blockNext += kSlabSize;
    return slab;
}

bool refill(SizeClass& c, size_t stride)
{
    unsigned char* slab = newSlab();
    if (!slab)
        return false;
    c.bump = slab;
    // Rounded down to whole slots so that bump meets end exactly: a stride of 48 gives 1365 slots
    // or 65520 bytes, and the last 16 stay unused.
    c.end = slab + kSlabSize / stride * stride;
    return true;
}

} // namespace

void* take(int size)
{
    if (size < 1 || size > kMaxSize)
        return nullptr;
    SizeClass& c = g_classes[classOf(size)];
    void* slot = c.free;
    if (slot) {
        POOL_UNPOISON(slot, sizeof(FreeSlot));
        c.free = c.free->next;
    } else {
        size_t stride = strideOf(classOf(size));
        if (c.bump == c.end && !refill(c, stride))
            return nullptr;
        slot = c.bump;
        c.bump += stride;
    }
    POOL_UNPOISON(slot, static_cast<size_t>(size));
    return slot;
}

// The size must fall in the same class as at take, since the slot does not record it and would
// otherwise join the wrong list.
void give(void* slot, int size)
{
    if (!slot || size < 1 || size > kMaxSize)
        return;
    SizeClass& c = g_classes[classOf(size)];
#if defined(__SANITIZE_ADDRESS__)
    // A slot given back twice is still poisoned: this read makes AddressSanitizer report it.
    (void)*static_cast<volatile unsigned char*>(slot);
#endif
    auto* freed = static_cast<FreeSlot*>(slot);
    POOL_UNPOISON(freed, sizeof(FreeSlot));
    freed->next = c.free;
    c.free = freed;
    // Comes last because the link has to be written while the slot is still accessible.
    POOL_POISON(slot, static_cast<size_t>((classOf(size) + 1) * kGranule));
}

} // namespace mem_pool
