#include "core/mem_alloc.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "core/core_services.h"
#include "core/internal/mem_pool.h"
#include "core/mem_record.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "platform/ui/ui_msgbox.h"

constexpr int kMsgOutOfMemory = 462;
constexpr int kMsgSavingDesigns = 902;

#if defined(TRAZEL_ADDRESS_SANITIZER)
#define TRAZEL_RECORDS_FROM_HEAP 1 // let AddressSanitizer see every node and record on its own
#endif

namespace {

// Process-wide: memory accounting covers the whole program.
int64_t g_dataTotal = 0;
// Process-wide: memory accounting covers the whole program.
int64_t g_systemTotal = 0;
// Process-wide: memory accounting covers the whole program.
int64_t g_fontTotal = 0;

// Process-wide: the emergency reserve is freed when any allocation of the program fails.
void* g_reserve = nullptr;
// Process-wide: the workspace the emergency save runs on when any allocation fails.
Workspace* g_reserveWorkspace = nullptr;
// The allocations left until one fails (any allocation; or only those whose callers are told of
// the failure); 0 = off.
struct FailHook {
    int any = 0;
    int handled = 0;
};
// Process-wide: test hooks that fail the Nth allocation of the program.
FailHook g_failHook;
#if !defined(TRAZEL_RECORDS_FROM_HEAP)
// Process-wide: set by the program's last shut-down, whose nodes go with the process.
bool g_nodesLeftToExit = false;
#endif

bool injectedFailure()
{
    if (g_failHook.any <= 0)
        return false;
    return --g_failHook.any == 0;
}

// Either hook; the second one only where the caller is told of the failure (a null block).
bool injectedTryFailure()
{
    const bool any = injectedFailure();
    if (g_failHook.handled <= 0)
        return any;
    return --g_failHook.handled == 0 || any;
}

// Process-wide: memory is; the handled allocations that failed (Mem_HandledFailures), which a read
// compares before and after to tell a refusal for short memory from a malformed record.
std::atomic<int64_t> g_handledFailures {0};

void* countHandled(void* block)
{
    if (!block)
        g_handledFailures.fetch_add(1, std::memory_order_relaxed);
    return block;
}

// `handled`: the caller is told of a failure (a null block) rather than taking the program's end.
void* rawAlloc(int length, bool handled)
{
    if (length < 0)
        return nullptr;
    if (handled ? injectedTryFailure() : injectedFailure())
        return handled ? countHandled(nullptr) : nullptr;
    // malloc(0) may give null; every caller of these pools is promised a valid block for 0.
    void* block = std::malloc(length > 0 ? static_cast<size_t>(length) : 1);
    return handled ? countHandled(block) : block;
}

#if defined(TRAZEL_RECORDS_FROM_HEAP)
// Sized operator new/delete: a record freed with another size, or by Mem_Free, is reported.
void* takeRecord(int size)
{
    return injectedFailure() ? nullptr : ::operator new(static_cast<size_t>(size), std::nothrow);
}

#if defined(__cpp_sized_deallocation)
void giveRecord(void* block, int size) { ::operator delete(block, static_cast<size_t>(size)); }
#else
// clang without -fsized-deallocation: AddressSanitizer cannot check the size given back.
void giveRecord(void* block, int) { ::operator delete(block); }
#endif
#else
void* takeRecord(int size)
{
    if (injectedFailure())
        return nullptr;
    return size <= kMemRecordMax ? mem_pool::take(size) : std::malloc(static_cast<size_t>(size));
}

void giveRecord(void* block, int size)
{
    if (size <= kMemRecordMax)
        mem_pool::give(block, size);
    else
        std::free(block);
}
#endif

void releaseReserve()
{
    if (g_reserve) {
        Mem_FreeSystem(g_reserve, kMemReserveSize);
        g_reserve = nullptr;
    }
}

} // namespace

void Mem_Init()
{
    // The general pool is the C library's; it needs no registration and reports failure by null.
    g_failHook.any = 0;
    g_failHook.handled = 0;
}

void Mem_Term()
{
    releaseReserve();
}

void* Mem_Alloc(int length)
{
    void* block = rawAlloc(length, false);
    if (!block) {
        if (length > 0)
            Mem_OutOfMemory();
        return nullptr;
    }
    g_dataTotal += length;
    return block;
}

void* Mem_TryAlloc(int length)
{
    void* block = rawAlloc(length, true);
    if (block)
        g_dataTotal += length;
    return block;
}

int64_t Mem_Free(void* block, int length)
{
    std::free(block);
    g_dataTotal -= length;
    return g_dataTotal;
}

MemBulkLoad::MemBulkLoad(size_t inputBytes)
{
#if !defined(TRAZEL_RECORDS_FROM_HEAP)
    // Smaller loads take huge pages without the helpers: they would only keep memory mapped ahead
    // that the load never uses.
    active_ = inputBytes >= mem_pool::kHugePagesFrom;
    if (active_)
        mem_pool::beginBulk(inputBytes >= kMemBulkLoadMinimum);
#else
    (void)inputBytes; // records come from the heap: there is no pool to prepare
#endif
}

MemBulkLoad::~MemBulkLoad()
{
    if (active_)
        mem_pool::endBulk();
}

void* Mem_AllocNode() { return Mem_AllocRecord(kMemNodeSize); }

void Mem_LeaveNodesToExit(bool leave)
{
#if !defined(TRAZEL_RECORDS_FROM_HEAP)
    g_nodesLeftToExit = leave;
#else
    (void)leave;
#endif
}

bool Mem_NodesLeftToExit()
{
#if !defined(TRAZEL_RECORDS_FROM_HEAP)
    return g_nodesLeftToExit;
#else
    return false; // the leak check must find every node given back
#endif
}

void Mem_ForgetNodes(int count)
{
    if (count > 0)
        g_dataTotal -= count * kMemNodeSize;
}

void Mem_FreeNode(void* node) { Mem_FreeRecord(node, kMemNodeSize); }

void* Mem_AllocRecord(int size)
{
    void* record = size > 0 ? takeRecord(size) : nullptr;
    if (!record)
        Mem_OutOfMemory();
    g_dataTotal += size;
    return record;
}

void Mem_FreeRecord(void* block, int size)
{
    g_dataTotal -= size;
    if (block)
        giveRecord(block, size);
}

void* Mem_AllocSystem(int length)
{
    void* block = rawAlloc(length, true);
    if (block)
        g_systemTotal += length;
    return block;
}

void Mem_FreeSystem(void* block, int length)
{
    std::free(block);
    g_systemTotal -= length;
}

void* Mem_AllocFont(int length)
{
    void* block = rawAlloc(length, true);
    if (block)
        g_fontTotal += length;
    return block;
}

int64_t Mem_FreeFont(void* block, int length)
{
    std::free(block);
    g_fontTotal -= length;
    return g_fontTotal;
}

int64_t Mem_DataTotal() { return g_dataTotal; }
int64_t Mem_SystemTotal() { return g_systemTotal; }
int64_t Mem_FontTotal() { return g_fontTotal; }

void Mem_ReserveEmergency(Workspace* w)
{
    g_dataTotal = 0;
    g_reserveWorkspace = w;
    releaseReserve();
    g_reserve = Mem_AllocSystem(kMemReserveSize);
    if (!g_reserve)
        Mem_OutOfMemory();
}

bool Mem_HoldsReserve() { return g_reserve != nullptr; }

void Mem_FailAllocationAfter(int n) { g_failHook.any = n > 0 ? n : 0; }

void Mem_FailTryAllocationAfter(int n) { g_failHook.handled = n > 0 ? n : 0; }

int Mem_TryAllocationsLeft() { return g_failHook.handled; }

int64_t Mem_HandledFailures() { return g_handledFailures.load(std::memory_order_relaxed); }

void Mem_OutOfMemory()
{
    // Give the reserve back first: the steps below need a little memory to run.
    releaseReserve();
    g_failHook.any = 0;
    Workspace* w = g_reserveWorkspace;

    CoreServices& services = Core_Services();
    services.clearUndoJournals(w);
    const char* line = Msg_GetText(kMsgOutOfMemory, 4);
    std::fprintf(stderr, "trazel32: %s\n", line && *line ? line : "out of memory");

    const char* caption = Msg_GetText(kMsgOutOfMemory, 3);
    int answer = Ui_SystemMessageBox(nullptr, Msg_GetText(kMsgOutOfMemory, 2), caption, kMbYesNo | kMbIconQuestion);
    if (answer == kIdYes) {
        if (services.saveEmergency(w, kMemEmergencyFile)) {
            Ui_SystemMessageBox(nullptr, Msg_GetText(kMsgOutOfMemory, 1), caption, kMbOk);
        } else {
            char text[512];
            Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgSavingDesigns, 1), kMemEmergencyFile);
            Ui_SystemMessageBox(nullptr, text, caption, kMbOk | kMbIconStop);
        }
    }
    services.destroyMainWindow(w);
    // The work was not done: a batch run that called it success lost the rest of its job unseen.
    std::exit(kMemOutOfMemoryExit);
}

void* Mem_ObjAlloc(int size) { return Mem_TryAlloc(size); }

int64_t Mem_ObjFree(void* block, int size) { return Mem_Free(block, size); }

void* Mem_TryAllocZeroed(int length)
{
    if (length < 0)
        return nullptr;
    if (injectedTryFailure())
        return countHandled(nullptr);
    void* block = countHandled(std::calloc(length > 0 ? static_cast<size_t>(length) : 1, 1));
    if (block)
        g_dataTotal += length;
    return block;
}
