/*
 * Tests a pool that hands out equal-sized items from larger pages. Items given back go onto a free
 * list that is used before untouched slots, and FreeAll makes whole pages available again without
 * releasing them. The tests check page sizes, slot numbers, page counts and the text of the usage
 * report, and one makes a page request fail on purpose. The final test mixes taking, giving back
 * and FreeAll at random while tracking the live addresses.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "geodra/sdb/cvc_pagemem.h"
#include "geodra/sdb/sdb_arena.h"
#include "support/temp_dir.h"

namespace {

// Expected page layout. One slot of each page is not handed out, so itemsPerPage is pageBytes
// divided by the slot size, minus one: 131,040 / 96 - 1 = 1,364. Items below 8 bytes take slots of
// 8, so size 4 gives 2,048 / 8 - 1 = 255.
struct GeometryCase {
    int itemSize;
    int wanted;
    int pageBytes;
    int itemsPerPage;
};

TEST(CvcPageMem, PageGeometryFollowsItemSizeAndWantedCount)
{
    const GeometryCase cases[] = {
        {8, 1024, 16'384, 2'047}, {16, 1024, 32'768, 2'047}, {96, 1024, 131'040, 1'364},
        {104, 512, 65'520, 629},  {12, 400, 8'184, 681},
        {4, 100, 2'048, 255}, // an 8-byte native link doubles the page of items below 8 bytes
        {1, 1, 8'192, 1'023},
    };
    for (const GeometryCase& row : cases) {
        CVC_PageMem pool;
        pool.Init(row.itemSize, row.wanted);
        EXPECT_EQ(pool.GetPageBytes(), row.pageBytes) << row.itemSize << "/" << row.wanted;
        EXPECT_EQ(pool.GetItemsInPageCount(), row.itemsPerPage) << row.itemSize << "/" << row.wanted;
    }
}

TEST(CvcPageMem, FreeListIsAStackAndNewPagesComeInAddressOrder)
{
    CVC_PageMem pool;
    pool.Init(16, 1024);
    auto* first = static_cast<unsigned char*>(pool.NewItem());
    auto* second = static_cast<unsigned char*>(pool.NewItem());
    EXPECT_EQ(second - first, 16) << "slot 1, then slot 2";
    EXPECT_EQ(pool.GetIdx(first), 1);
    pool.DelItem(first);
    // Giving back null must leave the free list alone, or the next NewItem would not return first.
    pool.DelItem(nullptr);
    EXPECT_EQ(pool.NewItem(), first) << "the item given back last is handed out next";
    // Dirties the item before it is given back, so that the zero read further down must come from
    // NewItem(1).
    std::memset(first, 0xEE, 16);
    pool.DelItem(first);
    auto* cleared = static_cast<unsigned char*>(pool.NewItem(1));
    EXPECT_EQ(cleared[8], 0) << "NewItem(1) zeroes the whole stride";
}

TEST(CvcPageMem, FreeAllKeepsPagesAndHandsThemOutAgain)
{
    CVC_PageMem pool;
    pool.Init(16, 1024);
    void* first = pool.NewItem();
    // With the one before, 3,001 items are taken. A page holds 2,047, so the remaining 954 need a
    // second page.
    for (int i = 0; i < 3000; ++i)
        pool.NewItem();
    EXPECT_EQ(pool.GetPagesCount(), 2);
    void* firstOfOlder = first;
    // The index counts 2,048 slots per page, including the slot that is not handed out. A newer
    // page goes to the front of the chain, which moves this item from 1 to 2,049.
    EXPECT_EQ(pool.GetIdx(firstOfOlder), 2048 + 1) << "the older page comes second in the chain";
    pool.FreeAll();
    EXPECT_EQ(pool.GetPagesCount(), 2);
    // The items do not pass through the free list: FreeAll makes the pages themselves available,
    // to be filled from slot 1 again.
    EXPECT_EQ(pool.GetFreeItemsCount(), 0);
    void* again = pool.NewItem();
    EXPECT_EQ(pool.GetPagesCount(), 2) << "a kept page, no new system page";
    EXPECT_EQ(pool.GetIdx(again), 1);
    pool.Init(16, 1024);
    EXPECT_EQ(pool.GetPagesCount(), 2) << "the same geometry keeps the pages";
    pool.Init(32, 1024);
    EXPECT_EQ(pool.GetPagesCount(), 0) << "another geometry releases them";
    pool.DelAll();
    EXPECT_EQ(pool.GetItemsInPageCount(), 0);
    // The page is gone, but the pointer is used here just as a value to look up. Usable slots
    // start at 1, so 0 can mean that the item is not in the pool.
    EXPECT_EQ(pool.GetIdx(again), 0);
}

TEST(CvcPageMem, RefusedPageMakesNewItemAnswerNull)
{
    CVC_PageMem pool;
    pool.Init(24, 100);
    // Makes the next page request fail, once: the second NewItem succeeds without any reset.
    Db_SetPageFailureCountdown(1);
    EXPECT_EQ(pool.NewItem(), nullptr);
    EXPECT_EQ(pool.GetPagesCount(), 0) << "nothing half-made";
    EXPECT_NE(pool.NewItem(), nullptr) << "the next request gets its page";
}

TEST(CvcPageMem, DelFreePagesReleasesWhollyFreePages)
{
    CVC_PageMem pool;
    pool.Init(16, 100);
    int perPage = pool.GetItemsInPageCount();
    std::vector<void*> items;
    for (int i = 0; i < perPage * 3; ++i)
        items.push_back(pool.NewItem());
    ASSERT_EQ(pool.GetPagesCount(), 3);
    for (int i = perPage; i < perPage * 2; ++i)
        pool.DelItem(items[size_t(i)]); // the whole middle page
    // Leaves the first page with a single free item, so it must survive while the middle page
    // goes.
    pool.DelItem(items[0]);
    pool.DelFreePages();
    EXPECT_EQ(pool.GetPagesCount(), 2);
    // The items of the released page have to leave the free list as well, or NewItem could hand
    // out memory that no longer belongs to the pool.
    EXPECT_EQ(pool.GetFreeItemsCount(), 1);
    EXPECT_EQ(pool.NewItem(), items[0]);
}

// Gives an empty string both for an empty file and for one that cannot be opened, so the check on
// a pool without pages holds whether or not a file was made.
std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CvcPageMem, UsageReportCountsKeptItemsAsUsed)
{
    TempDir dir;
    std::string path = dir.file("pools.txt");
    CVC_PageMem pool;
    pool.Init(16, 1024);
    pool.PutState(path.c_str(), "w", "");
    EXPECT_TRUE(readFile(path).empty()) << "a pool without pages writes nothing";
    std::vector<void*> items;
    for (int i = 0; i < 2047 * 2; ++i)
        items.push_back(pool.NewItem());
    for (int i = 0; i < 10; ++i)
        pool.DelItem(items[size_t(i)]);
    pool.PutState(path.c_str(), "w", "");
    // Two full pages give 2 * 2,047 = 4,094 items. Ten were given back, leaving 4,084 in use, and
    // 4,084 / 4,094 is 99.76 percent.
    EXPECT_EQ(readFile(path), "  * CVC_PageMem.  Item size=16.  Items in page=2047.  Pages count=2\n"
                              "  99.76 percents used.  All items=4094  Used=4084  Free=10\n");
    pool.PutStateAll(path.c_str(), "w", "Pass 1\n");
    std::string all = readFile(path);
    EXPECT_NE(all.find("  *** Report All CVC_PageMem objects\n"), std::string::npos);
    EXPECT_NE(all.find("Pages count=2"), std::string::npos);
    EXPECT_NE(all.find("\n  *** All objects = "), std::string::npos);
}

TEST(CvcPageMem, RandomTakeAndGiveNeverHandsOutALiveItem)
{
    std::mt19937 random(31337);
    CVC_PageMem pool;
    pool.Init(20, 64);
    std::set<unsigned char*> live;
    std::vector<unsigned char*> order;
    for (int op = 0; op < 100'000; ++op) {
        uint32_t r = random() % 100;
        if (r < 55 || live.empty()) {
            auto* item = static_cast<unsigned char*>(pool.NewItem());
            ASSERT_NE(item, nullptr);
            // The insertion reports false if the address is already in the set, which would mean
            // that a live item was handed out again.
            ASSERT_TRUE(live.insert(item).second) << "handed out twice at op " << op;
            // Overwrites all 20 bytes, so any bookkeeping the pool still kept inside a live item
            // would be destroyed and upset later requests.
            std::memset(item, 0xA5, 20);
            order.push_back(item);
        } else if (r < 99) {
            size_t at = random() % order.size();
            pool.DelItem(order[at]);
            live.erase(order[at]);
            // Fills the gap with the last entry, which removes from the vector without shifting.
            // The order is irrelevant, since items are picked at random.
            order[at] = order.back();
            order.pop_back();
        } else {
            pool.FreeAll();
            live.clear();
            order.clear();
        }
    }
    // This is an upper bound, not an equality, because slots that were not yet handed out are
    // neither live nor on the free list.
    EXPECT_LE(int(live.size()) + pool.GetFreeItemsCount(), pool.GetAllItemsCount(-1));
    // The set is ordered by address, so comparing neighbours is enough: if none of them overlap,
    // no two items do.
    for (auto it = live.begin(); it != live.end() && std::next(it) != live.end(); ++it)
        ASSERT_GE(*std::next(it) - *it, 20) << "live items never overlap";
}

} // namespace
