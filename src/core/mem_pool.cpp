#include "core/internal/mem_pool.h"


#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/os/os_pages.h"
#include "platform/os/os_process.h"

#if defined(TRAZEL_ADDRESS_SANITIZER)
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

// Process-wide: the record pool serves every design record of the program.
SizeClass g_classes[kClassCount];
// Process-wide: the record pool's newest block, shared by all size classes.
unsigned char* g_blockNext = nullptr; // the next slab of the newest block
// Process-wide: the end of the record pool's newest block.
unsigned char* g_blockEnd = nullptr;
// Process-wide: whether the newest block is the first one, in small pages.
bool g_blockSmall = false;

int classOf(int size) { return (size + kGranule - 1) / kGranule - 1; }

size_t strideOf(int cls) { return static_cast<size_t>((cls + 1) * kGranule + kRedZone); }

// Maps blocks ahead of the pool while a bulk load runs. The first write to each page makes the
// kernel supply it (cleared); on a machine that fills fresh memory slowly that costs as much as
// reading the file, and here it runs on another core.
class BlockWarmer {
public:
    void begin(bool helpers)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++users_;
        if (!helpers || !workers_.empty())
            return;
        stop_ = false;
        const int count = helpersHere();
        for (int i = 0; i < count; ++i)
            workers_.emplace_back([this] { run(); });
    }

    void end()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (users_ == 0 || --users_ > 0)
                return;
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& worker : workers_)
            worker.join();
        workers_.clear();
    }

    // The helpers are woken once half the blocks kept ready are taken, not at every block: a
    // woken helper may take the reader's core for as long as it fills a block, and the reader
    // takes a block for every 2 MB of records.
    unsigned char* take()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (ready_.empty())
            return nullptr;
        unsigned char* block = ready_.front();
        ready_.pop_front();
        const bool low = ready_.size() + making_ <= kAhead / 2;
        lock.unlock();
        if (low)
            wake_.notify_all();
        return block;
    }

    bool loading()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return users_ > 0;
    }

    int readyCount()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<int>(ready_.size());
    }

private:
    static constexpr size_t kAhead = static_cast<size_t>(kBlocksAhead);
    static constexpr size_t kTouchStride = 4096; // the smallest page the kernel hands out

    void run()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stop_) {
            // The blocks being made count as ready: two helpers must not both make the last one.
            if (ready_.size() + making_ >= kAhead) {
                wake_.wait(lock);
                continue;
            }
            ++making_;
            lock.unlock();
            auto* block = static_cast<unsigned char*>(Os_MapHugeBlock(kBlockSize));
            if (block)
                for (size_t offset = 0; offset < kBlockSize; offset += kTouchStride)
                    static_cast<volatile unsigned char*>(block)[offset] = 0;
            lock.lock();
            --making_;
            if (!block)
                return; // out of address space: the pool maps (and reports) on its own
            ready_.push_back(block);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<unsigned char*> ready_;
    std::vector<std::thread> workers_;
    size_t making_ = 0; // blocks a helper is mapping and touching
    int users_ = 0;
    bool stop_ = false;
};

BlockWarmer& warmer()
{
    // Never destroyed: a load still running at exit must not meet a destroyed mutex.
    // Process-wide: the record pool's one set of helper threads.
    static BlockWarmer* instance = new BlockWarmer;
    return *instance;
}

unsigned char* newSlab()
{
    if (g_blockNext == g_blockEnd) {
        // The first block in small pages: a run that makes few records (a start with nothing to
        // do, a small file) writes a few pages of it, not all 2 MB; the blocks after it, which
        // only a larger load reaches, are filled a huge page at a time, and so is a first block
        // that a load asks for.
        const bool small = g_blockEnd == nullptr && !warmer().loading();
        unsigned char* block = small ? nullptr : warmer().take();
        if (!block)
            block = static_cast<unsigned char*>(small ? Os_MapSmallPageBlock(kBlockSize) : Os_MapHugeBlock(kBlockSize));
        if (!block)
            return nullptr;
        POOL_POISON(block, kBlockSize);
        g_blockNext = block;
        g_blockEnd = block + kBlockSize;
        g_blockSmall = small;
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

int helpersForCores(int cores) { return std::clamp(cores - 1, 0, 2); }

int helpersHere() { return helpersForCores(Os_ProcessorsAvailable()); }

void beginBulk(bool helpers)
{
    warmer().begin(helpers);
    // A load makes megabytes of records: its slabs come from huge pages from the start, not from
    // the rest of the small-page block, which would fault in 4 KB at a time. The rest is address
    // space only: none of its pages was written.
    if (g_blockSmall) {
        g_blockNext = g_blockEnd;
        g_blockSmall = false;
    }
}

void endBulk() { warmer().end(); }

int readyBlockCount() { return warmer().readyCount(); }

void give(void* slot, int size)
{
    if (!slot || size < 1 || size > kMaxSize)
        return;
    SizeClass& c = g_classes[classOf(size)];
#if defined(TRAZEL_ADDRESS_SANITIZER)
    // A slot given back twice is still poisoned: this read makes AddressSanitizer report it.
    (void)*static_cast<volatile unsigned char*>(slot);
#endif
    auto* freed = static_cast<FreeSlot*>(slot);
    POOL_UNPOISON(freed, sizeof(FreeSlot));
    freed->next = c.free;
    c.free = freed;
    POOL_POISON(slot, static_cast<size_t>((classOf(size) + 1) * kGranule));
}

} // namespace mem_pool
