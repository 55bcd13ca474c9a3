#pragma once
// Memory accounting. Every block of design data, program tables and fonts is allocated here and
// freed with the size it was allocated with; three running totals (bytes in use) feed the status
// line and the script language. Sizes are not stored with the blocks: freeing with another size
// than was allocated makes the total wrong, and nothing checks it.
//
// Out of memory: Mem_Alloc and Mem_AllocNode never return null for a request they cannot serve;
// they run Mem_OutOfMemory, which gives back the 10,240-byte reserve, clears the undo journals,
// says so on standard error, offers to save the design as "savetrazel.cam" and ends the process
// with kMemOutOfMemoryExit.
#include <cstddef>
#include <cstdint>

#include "core/asan_build.h"

struct Workspace;

void Mem_Init();
void Mem_Term();

// Design-data memory (the data total).
void* Mem_Alloc(int length);    // never null for length > 0: failure runs Mem_OutOfMemory
void* Mem_TryAlloc(int length); // null on failure, total unchanged
int64_t Mem_Free(void* block, int length); // null block: nothing freed, the length is still subtracted

// Fixed-size nodes (vertex records) from the record pool (mem_record.h); each counts its size in
// the data total. A node holds a vertex: two coordinates, two bytes and a six-byte link, 16 bytes
// (32 in a sanitizer build, whose vertices keep their links whole as well).
#if defined(TRAZEL_ADDRESS_SANITIZER)
constexpr int kMemNodeSize = 32;
#else
constexpr int kMemNodeSize = 16;
#endif
void* Mem_AllocNode();
void Mem_FreeNode(void* node);

// The program's last shut-down, when the process ends right after it: nodes given back from then
// on are counted off the data total (Mem_ForgetNodes) without being touched, so that a vertex list
// is let go without a walk of its nodes; the pool's memory goes with the process. Sanitizer builds,
// whose nodes come from the heap, keep giving back each one (their leak check would count them).
// Only an ending process asks for it; tests switch it off again.
void Mem_LeaveNodesToExit(bool leave);
bool Mem_NodesLeftToExit();
void Mem_ForgetNodes(int count); // count nodes left in place, off the data total

// Held for the length of a load (a design file, a photoplot) of `inputBytes` bytes: from a
// megabyte on the record pool takes its slabs from huge pages from the start, and from
// kMemBulkLoadMinimum bytes on it also prepares fresh memory on another core meanwhile (smaller
// loads would only keep memory they never use). Loads may nest.
constexpr size_t kMemBulkLoadMinimum = 4u << 20;
class MemBulkLoad {
public:
    explicit MemBulkLoad(size_t inputBytes);
    ~MemBulkLoad();
    MemBulkLoad(const MemBulkLoad&) = delete;
    MemBulkLoad& operator=(const MemBulkLoad&) = delete;

private:
    bool active_ = false;
};

// Program tables (the system total) and fonts and temporary vertex lists (the font total).
// These never run the out-of-memory handler: null reports failure.
void* Mem_AllocSystem(int length);
void Mem_FreeSystem(void* block, int length);
void* Mem_AllocFont(int length);
int64_t Mem_FreeFont(void* block, int length);

int64_t Mem_DataTotal();
int64_t Mem_SystemTotal();
int64_t Mem_FontTotal();

// Sets the data total to 0, remembers the workspace and takes the 10,240-byte reserve; runs the
// out-of-memory handler when even that cannot be had.
constexpr int kMemReserveSize = 10240;
void Mem_ReserveEmergency(Workspace* w);
bool Mem_HoldsReserve();

constexpr int kMemOutOfMemoryExit = 1;
[[noreturn]] void Mem_OutOfMemory();

// The steps of the out-of-memory path that belong to higher modules are the core's services
// (core/core_services.h): clearing the undo journals, the emergency save and the main window's end.

// The name the out-of-memory path saves under, in the current working directory.
constexpr const char* kMemEmergencyFile = "savetrazel.cam";

// Test hook: the n-th allocation from now (1 = the next one) fails as if memory had run out;
// 0 switches the hook off. Counts every pool and node allocation.
void Mem_FailAllocationAfter(int n);
// Test hook: the n-th allocation from now among those whose failure the caller handles
// (Mem_TryAlloc, Mem_TryAllocZeroed, Mem_ObjAlloc, the system and font pools) fails; 0 switches it
// off. A test counts an operation's handled allocations by what is left of a large n after it,
// then fails each of them in turn, without the out-of-memory end a failing Mem_Alloc takes.
void Mem_FailTryAllocationAfter(int n);
int Mem_TryAllocationsLeft(); // until the n-th; 0 once it came (or with the hook off)

// How many allocations whose failure the caller handles have failed since the process began
// (injected failures too; a negative length is no failure of memory). A reader that refuses a
// record while one failed since it started says memory was short rather than blame the file.
int64_t Mem_HandledFailures();

// Objects of design-data memory that must not end the program when memory is short (aperture
// shapes, exchange records): Mem_TryAlloc and Mem_Free.
void* Mem_ObjAlloc(int size);
int64_t Mem_ObjFree(void* block, int size);

// Mem_TryAlloc of a block of zero bytes (freed with Mem_Free). A large block comes straight from
// the system's zeroed pages, so none of them is touched until it is written.
void* Mem_TryAllocZeroed(int length);
