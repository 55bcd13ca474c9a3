#include <gtest/gtest.h>
#include <sched.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/internal/mem_pool.h"
#include "core/mem_alloc.h"
#include "core/mem_record.h"

namespace {

bool aligned8(const void* p) { return reinterpret_cast<uintptr_t>(p) % 8 == 0; }

// The kernel's advice on huge pages for the mapping that holds the address, as /proc/self/smaps
// says it: "hg" asked for, "nh" refused, "" neither or not found.
std::string hugePageAdvice(const void* address)
{
    const auto at = reinterpret_cast<uintptr_t>(address);
    std::string advice;
    bool inside = false;
    if (FILE* f = std::fopen("/proc/self/smaps", "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, f)) {
            unsigned long start = 0, end = 0;
            if (std::sscanf(line, "%lx-%lx ", &start, &end) == 2 && std::strchr(line, '-') < std::strchr(line, ' ')) {
                inside = at >= start && at < end;
                continue;
            }
            if (inside && std::strncmp(line, "VmFlags:", 8) == 0) {
                advice = std::strstr(line, " hg") ? "hg" : std::strstr(line, " nh") ? "nh" : "";
                break;
            }
        }
        std::fclose(f);
    }
    return advice;
}

// The threads of this process, as /proc/self/task lists them.
int threadCount()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

// A fresh process's first block is in small pages, for a run that makes few records; a load leaves
// the rest of it and takes its slabs from huge-page blocks from the start. Exits 0 when so.
[[noreturn]] void firstBlockThenLoad()
{
    constexpr int kBefore = mem_pool::kMaxSize - 3 * mem_pool::kGranule;
    constexpr int kDuring = mem_pool::kMaxSize - 4 * mem_pool::kGranule;
    void* before = mem_pool::take(kBefore);
    mem_pool::beginBulk();
    void* during = mem_pool::take(kDuring);
    mem_pool::endBulk();
    const std::string first = hugePageAdvice(before), load = hugePageAdvice(during);
    std::fprintf(stderr, "first block \"%s\", load \"%s\"\n", first.c_str(), load.c_str());
    std::_Exit(before && during && first == "nh" && load == "hg" ? 0 : 1);
}

// Run in a process of its own, started afresh (not forked from this one, whose pool the rows
// before have used), so that its first block is still the small-page one.
TEST(MemPoolDeathTest, LoadsTakeTheirSlabsFromHugePageBlocks)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(firstBlockThenLoad(), testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style.c_str());
}

// A load too small for the helpers but of a megabyte or more (MemBulkLoad from
// mem_pool::kHugePagesFrom bytes on) leaves the first block's small pages and takes its slabs from
// huge pages, with no helper started; a new slab after it comes from the huge-page block too.
// Exits 0 when so.
[[noreturn]] void firstBlockThenHugePageLoad()
{
    constexpr int kBefore = mem_pool::kMaxSize - 3 * mem_pool::kGranule;
    constexpr int kDuring = mem_pool::kMaxSize - 4 * mem_pool::kGranule;
    constexpr int kAfter = mem_pool::kMaxSize - 5 * mem_pool::kGranule;
    void* before = mem_pool::take(kBefore);
    const int threads = threadCount();
    mem_pool::beginBulk(false);
    void* during = mem_pool::take(kDuring);
    const int ready = mem_pool::readyBlockCount() + (threadCount() - threads); // no helper, no block
    mem_pool::endBulk();
    void* after = mem_pool::take(kAfter);
    const std::string first = hugePageAdvice(before), load = hugePageAdvice(during), later = hugePageAdvice(after);
    std::fprintf(stderr, "first \"%s\", load \"%s\", after \"%s\", ready %d\n", first.c_str(), load.c_str(),
                 later.c_str(), ready);
    std::_Exit(before && during && first == "nh" && load == "hg" && later == "hg" && ready == 0 ? 0 : 1);
}

// A bulk load in a process held to one processor starts no helper (it would only take turns with
// the reader there); on two it starts one. Exits 0 when so.
[[noreturn]] void helpersByProcessors()
{
    cpu_set_t all, one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    if (sched_getaffinity(0, sizeof all, &all) != 0 || sched_setaffinity(0, sizeof one, &one) != 0)
        std::_Exit(2);
    const int threads = threadCount();
    mem_pool::beginBulk();
    const int started = threadCount() - threads;
    mem_pool::endBulk();
    sched_setaffinity(0, sizeof all, &all);
    std::fprintf(stderr, "helpers on one processor %d\n", started);
    std::_Exit(started == 0 && mem_pool::helpersForCores(1) == 0 && mem_pool::helpersForCores(2) == 1 ? 0 : 1);
}

TEST(MemPoolDeathTest, ALoadOnOneProcessorStartsNoHelper)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(helpersByProcessors(), testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style.c_str());
}

TEST(MemPoolDeathTest, MegabyteLoadsTakeHugePagesWithoutHelpers)
{
    static_assert(mem_pool::kHugePagesFrom < kMemBulkLoadMinimum);
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(firstBlockThenHugePageLoad(), testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style.c_str());
}

// Slots of one class never overlap, and a slot given back is the next one taken (the free list
// is last in, first out), so records recycle without a trip to the system.
TEST(MemPool, SlotsAreDistinctAlignedAndRecycled)
{
    std::vector<unsigned char*> slots;
    for (int i = 0; i < 5000; ++i) { // more than one 64 KB slab of 24-byte slots
        auto* s = static_cast<unsigned char*>(mem_pool::take(24));
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(aligned8(s));
        std::memset(s, i & 0xff, 24);
        slots.push_back(s);
    }
    for (size_t i = 0; i < slots.size(); ++i)
        ASSERT_EQ(slots[i][23], static_cast<unsigned char>(i & 0xff)) << "slot " << i << " was overwritten";
    unsigned char* last = slots.back();
    mem_pool::give(last, 24);
    EXPECT_EQ(mem_pool::take(24), last);
    for (unsigned char* s : slots)
        mem_pool::give(s, 24);
}

// Sizes that round to different 8-byte classes come from different lists: a freed 16-byte slot
// is never handed out for a 17-byte request, which would overrun it.
TEST(MemPool, ClassesKeepTheirOwnSlots)
{
    void* small = mem_pool::take(16);
    mem_pool::give(small, 16);
    void* larger = mem_pool::take(17);
    EXPECT_NE(larger, small);
    EXPECT_EQ(mem_pool::take(9), small) << "9 and 16 bytes share a class";
    mem_pool::give(larger, 17);
    mem_pool::give(small, 16);
}

// During a bulk load blocks are prepared ahead on a helper thread; slots cut from them are as
// good as any (distinct, writable), nested loads share one helper, and blocks still ready when
// the last load ends serve later slabs instead of being lost.
TEST(MemPool, BulkLoadsPrepareBlocksAhead)
{
    if (mem_pool::helpersHere() == 0)
        GTEST_SKIP() << "held to one core: a load starts no helpers";
    mem_pool::beginBulk();
    mem_pool::beginBulk();
    std::vector<unsigned char*> slots;
    for (int i = 0; i < 100000; ++i) { // 25 MB of 256-byte slots: well past the first block
        auto* s = static_cast<unsigned char*>(mem_pool::take(mem_pool::kMaxSize));
        ASSERT_NE(s, nullptr);
        s[0] = static_cast<unsigned char>(i);
        s[mem_pool::kMaxSize - 1] = static_cast<unsigned char>(i >> 8);
        slots.push_back(s);
    }
    mem_pool::endBulk();
    for (int i = 0; i < 32 && mem_pool::readyBlockCount() == 0; ++i) // the helper is still running
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    mem_pool::endBulk();
    mem_pool::endBulk(); // one end too many is ignored
    int ready = mem_pool::readyBlockCount();
    EXPECT_GT(ready, 0) << "the helper prepared nothing ahead";
    for (size_t i = 0; i < slots.size(); ++i) {
        ASSERT_EQ(slots[i][0], static_cast<unsigned char>(i)) << "slot " << i << " was overwritten";
        ASSERT_EQ(slots[i][mem_pool::kMaxSize - 1], static_cast<unsigned char>(i >> 8));
    }
    std::set<unsigned char*> distinct(slots.begin(), slots.end());
    EXPECT_EQ(distinct.size(), slots.size());
    // Enough new slots to need fresh slabs: the ready blocks are used before any new mapping. The
    // class's free list comes first, and it holds the slots an earlier run of this test gave back
    // (the pool lives for the process), so slots are taken until a block is used, within a bound
    // that a pool mapping new blocks past the ready ones runs into.
    std::vector<void*> more;
    const size_t bound = 6 * slots.size();
    while (mem_pool::readyBlockCount() >= ready && more.size() < bound)
        more.push_back(mem_pool::take(mem_pool::kMaxSize));
    EXPECT_LT(mem_pool::readyBlockCount(), ready);
    for (void* s : more)
        mem_pool::give(s, mem_pool::kMaxSize);
    for (unsigned char* s : slots)
        mem_pool::give(s, mem_pool::kMaxSize);
}

// Waits (a bounded while) until the helpers have made more than half the blocks they may keep
// ready (they are woken at half), then a moment more, in which a helper that made one too many
// would have put it among them.
int readyOnceRefilled()
{
    for (int i = 0; i < 200 && mem_pool::readyBlockCount() <= mem_pool::kBlocksAhead / 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return mem_pool::readyBlockCount();
}

// A load keeps a few blocks ready, never more, also while both helpers refill at once (a block
// being made counts as ready), and its end stops the helpers: the blocks ready then are all the
// load leaves unused, and no more are made after it.
TEST(MemPool, BulkLoadsKeepAtMostAFewBlocksReady)
{
    if (mem_pool::helpersHere() < 2)
        GTEST_SKIP() << "fewer than three cores: the refill by two helpers at once cannot happen";
    constexpr int kSize = mem_pool::kMaxSize - mem_pool::kGranule; // a class no other row uses
    constexpr int kSlotsPerBlock = 2 * 1024 * 1024 / kSize;
    std::vector<void*> slots;
    mem_pool::beginBulk();
    EXPECT_EQ(readyOnceRefilled(), mem_pool::kBlocksAhead);
    for (int round = 0; round < 4; ++round) {
        // Three blocks taken at once, faster than a helper fills one: both helpers refill.
        for (int i = 0; i < 3 * kSlotsPerBlock; ++i)
            slots.push_back(mem_pool::take(kSize));
        const int ready = readyOnceRefilled();
        EXPECT_LE(ready, mem_pool::kBlocksAhead) << "round " << round;
        EXPECT_GT(ready, mem_pool::kBlocksAhead / 2) << "round " << round;
    }
    mem_pool::endBulk();
    const int ready = mem_pool::readyBlockCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(mem_pool::readyBlockCount(), ready) << "a block was made after the load ended";
    for (void* s : slots)
        mem_pool::give(s, kSize);
}

// One helper per spare core, at most two; none for a process held to one core.
TEST(MemPool, HelpersFollowTheSpareCores)
{
    const struct {
        int cores, helpers;
    } rows[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 2}, {64, 2}};
    for (const auto& row : rows)
        EXPECT_EQ(mem_pool::helpersForCores(row.cores), row.helpers) << row.cores << " cores";
}

// A load on a thread held to one core (a process run by taskset on one core) prepares nothing
// ahead, and its slots still come from fresh blocks the reader maps itself.
TEST(MemPool, OneCoreLoadStartsNoHelpers)
{
    cpu_set_t before;
    CPU_ZERO(&before);
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    int current = sched_getcpu();
    ASSERT_GE(current, 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(current, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(mem_pool::helpersHere(), 0);
    const int readyBefore = mem_pool::readyBlockCount();
    mem_pool::beginBulk();
    constexpr int kSize = mem_pool::kMaxSize - 2 * mem_pool::kGranule; // a class no other row uses
    std::vector<unsigned char*> slots;
    for (int i = 0; i < 3 * 2 * 1024 * 1024 / kSize; ++i) { // three blocks' worth
        auto* s = static_cast<unsigned char*>(mem_pool::take(kSize));
        ASSERT_NE(s, nullptr);
        s[0] = static_cast<unsigned char>(i);
        s[kSize - 1] = static_cast<unsigned char>(i >> 8);
        slots.push_back(s);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // a helper would have made a block
    EXPECT_LE(mem_pool::readyBlockCount(), readyBefore) << "a helper made blocks on the one core";
    mem_pool::endBulk();
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
    for (size_t i = 0; i < slots.size(); ++i) {
        ASSERT_EQ(slots[i][0], static_cast<unsigned char>(i)) << "slot " << i << " was overwritten";
        ASSERT_EQ(slots[i][kSize - 1], static_cast<unsigned char>(i >> 8));
    }
    for (unsigned char* s : slots)
        mem_pool::give(s, kSize);
}

TEST(MemPool, SizesOutsideThePoolAreRefused)
{
    EXPECT_EQ(mem_pool::take(0), nullptr);
    EXPECT_EQ(mem_pool::take(mem_pool::kMaxSize + 1), nullptr);
    mem_pool::give(nullptr, 24); // ignored
    void* big = mem_pool::take(mem_pool::kMaxSize);
    ASSERT_NE(big, nullptr);
    std::memset(big, 0, mem_pool::kMaxSize);
    mem_pool::give(big, mem_pool::kMaxSize);
}

struct Rec {
    int64_t a;
    int32_t b;
};

// Records are counted like any design data and go through the failure hook.
TEST(MemRecord, CountsInTheDataTotalAndTheFailureHook)
{
    Mem_Init();
    int before = Mem_DataTotal();
    Rec* r = Rec_New<Rec>();
    EXPECT_EQ(Mem_DataTotal(), before + int(sizeof(Rec)));
    Rec_Free(r);
    EXPECT_EQ(Mem_DataTotal(), before);
    Rec_Free<Rec>(nullptr);
    EXPECT_EQ(Mem_DataTotal(), before - int(sizeof(Rec))) << "null still subtracts, as Mem_Free does";
    Mem_FreeRecord(Mem_AllocRecord(int(sizeof(Rec))), 0); // restore the balance
}

#if defined(TRAZEL_ADDRESS_SANITIZER)
// The pool keeps AddressSanitizer's eyes: a slot given back is poisoned until it is taken again,
// a write just past a slot lands in a poisoned gap, and a second give is reported.
void useAfterGive()
{
    auto* s = static_cast<volatile char*>(mem_pool::take(40));
    mem_pool::give(const_cast<char*>(s), 40);
    s[8] = 1;
}

void writePastTheSlot()
{
    auto* s = static_cast<volatile char*>(mem_pool::take(40));
    s[40] = 1;
}

void giveTwice()
{
    void* s = mem_pool::take(40);
    mem_pool::give(s, 40);
    mem_pool::give(s, 40);
}

TEST(MemPoolDeathTest, AddressSanitizerSeesMisuse)
{
    EXPECT_DEATH(useAfterGive(), "use-after-poison");
    EXPECT_DEATH(writePastTheSlot(), "use-after-poison");
    EXPECT_DEATH(giveTwice(), "use-after-poison");
}
#endif

} // namespace
