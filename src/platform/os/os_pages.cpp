#include "platform/os/os_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace {

size_t roundUp(size_t size)
{
    return (size + kOsPageGranularity - 1) & ~(kOsPageGranularity - 1);
}

bool aligned(const void* address, size_t size)
{
    return reinterpret_cast<uintptr_t>(address) % kOsPageGranularity == 0 && size % kOsPageGranularity == 0;
}

// Maps size bytes at an address that is a multiple of alignment (a power of two): over-maps by
// one alignment, then gives the unaligned head and tail back.
void* mapAligned(size_t size, size_t alignment, int protection)
{
    size_t span = size + alignment;
    void* raw = ::mmap(nullptr, span, protection, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    uintptr_t alignedStart = (start + alignment - 1) & ~(uintptr_t(alignment) - 1);
    size_t head = alignedStart - start;
    size_t tail = span - head - size;
    if (head)
        ::munmap(raw, head);
    if (tail)
        ::munmap(reinterpret_cast<void*>(alignedStart + size), tail);
    return reinterpret_cast<void*>(alignedStart);
}

} // namespace

void* Os_ReserveRegion(size_t size)
{
    if (size == 0)
        return nullptr;
    return mapAligned(roundUp(size), kOsPageGranularity, PROT_NONE);
}

bool Os_CommitPages(void* address, size_t size)
{
    if (!address || !aligned(address, size))
        return false;
    return ::mprotect(address, size, PROT_READ | PROT_WRITE) == 0;
}

bool Os_DecommitPages(void* address, size_t size)
{
    if (!address || !aligned(address, size))
        return false;
    // MADV_DONTNEED on a private anonymous mapping drops the pages: they read as zero next time.
    if (::madvise(address, size, MADV_DONTNEED) != 0)
        return false;
    return ::mprotect(address, size, PROT_NONE) == 0;
}

bool Os_ReleaseRegion(void* address, size_t size)
{
    if (!address || size == 0)
        return false;
    return ::munmap(address, roundUp(size)) == 0;
}

namespace {

// A 2 MB-aligned block of whole 2 MB, with the kernel's advice on huge pages (only advice:
// without huge pages the block is filled 4 KB at a time, as any other memory; with huge pages
// for every aligned range, a block that must stay in small pages says so).
void* mapBlock(size_t size, int advice)
{
    if (size == 0)
        return nullptr;
    size = (size + kOsHugePageSize - 1) & ~(kOsHugePageSize - 1);
    void* block = mapAligned(size, kOsHugePageSize, PROT_READ | PROT_WRITE);
    if (block)
        ::madvise(block, size, advice);
    return block;
}

} // namespace

void* Os_MapHugeBlock(size_t size) { return mapBlock(size, MADV_HUGEPAGE); }

void* Os_MapSmallPageBlock(size_t size) { return mapBlock(size, MADV_NOHUGEPAGE); }
