#pragma once
// Reserved address ranges committed page by page, for the geometry database's 64 KB pages.
// A region is reserved without memory behind it; committing makes a part of it readable and
// writable (zero-filled), decommitting gives the memory back and keeps the range reserved.
#include <cstddef>

constexpr size_t kOsPageGranularity = 64 * 1024;

// Reserves size bytes (rounded up to 64 KB) at a 64 KB-aligned address; null on failure.
void* Os_ReserveRegion(size_t size);
// Commits [address, address + size) of a reserved region; both 64 KB aligned. False on failure.
bool Os_CommitPages(void* address, size_t size);
// Gives the memory of committed pages back; their contents read as zero after a new commit.
bool Os_DecommitPages(void* address, size_t size);
// Releases a whole region given with the size it was reserved with.
bool Os_ReleaseRegion(void* address, size_t size);

// Maps size bytes (rounded up to 2 MB) readable and writable and zero-filled at a 2 MB-aligned
// address, asking the kernel for transparent huge pages (one fault fills 2 MB instead of 4 KB).
// Null on failure. Given back with Os_ReleaseRegion.
constexpr size_t kOsHugePageSize = 2 * 1024 * 1024;
void* Os_MapHugeBlock(size_t size);
// The same without huge pages: each 4 KB page is filled on its first write, so a block of which
// little is used costs little (the first block of a process that may stay small).
void* Os_MapSmallPageBlock(size_t size);
