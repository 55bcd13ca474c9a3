#pragma once
// Size-class pool behind Mem_AllocRecord and the vertex nodes: one free list per 8-byte size
// class, refilled from 64 KB slabs cut out of 2 MB blocks mapped once and never given back.
// Design files and photoplot imports make millions of records of a few fixed sizes; taking them
// here costs a pointer pop instead of a trip through malloc, and the 2 MB blocks are asked for
// as huge pages, so filling a large design faults in a few pages instead of one every 4 KB.
//
// Slots are 8-byte aligned. A slot is handed back with the size it was taken with, which picks
// its class; a wrong size puts it on a wrong list, so only callers with fixed sizes use the pool.
// Not thread-safe: the design model has one thread. The helper threads (below) only map and touch
// blocks the pool has not yet taken.
//
// Under AddressSanitizer every slot not in use is poisoned and each slot is followed by a
// poisoned gap, so a use after give() or a write past the record is reported.
#include <cstddef>

#include "core/asan_build.h"

namespace mem_pool {

constexpr int kGranule = 8;
constexpr int kMaxSize = 256;

// A slot of at least `size` bytes (1..kMaxSize); null when no memory can be mapped.
void* take(int size);
// Returns a slot taken with the same size; null is ignored.
void give(void* slot, int size);

// Bulk loads (a design file, a photoplot) bracket themselves with these. While one is running, the
// slabs come from huge-page blocks from the start, and with `helpers` a helper thread keeps a few
// blocks mapped and their pages touched ahead of the pool, so the kernel's clearing of fresh pages
// runs beside the reader rather than inside it (the helpers run until the outermost load ends).
// Calls nest; blocks still ready when the last load ends serve later slabs.
void beginBulk(bool helpers = true);
void endBulk();
// A load of this many input bytes or more makes a block's worth of records at least: from the
// first block's small pages they would come 4 KB a fault.
constexpr size_t kHugePagesFrom = size_t{1} << 20;
// The helper threads a load starts when the process may run on `cores` processors: one per spare
// core, at most two. A process held to one core gets none: a helper would only take turns with
// the reader on that core, and the reader faults its blocks in itself.
int helpersForCores(int cores);
// The same for the processors the calling thread may run on (its affinity), not the machine's.
int helpersHere();
// Blocks mapped and touched but not yet cut into slabs (for tests).
int readyBlockCount();
// The most blocks kept ready. A load ends with up to this many made for nothing (the kernel has
// cleared them); the reader takes one for every 2 MB of records, and a helper fills one in about
// the time the reader takes to use it, so a few absorb the load's uneven pace.
constexpr int kBlocksAhead = 4;

} // namespace mem_pool
