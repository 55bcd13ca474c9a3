/*
 * Exercises the growable array and its sorted variant, the pointer list, stack and queue, and the
 * store of fixed-size sections, by checking return values, counts and addresses after edits. Small
 * tests pin down single rules such as rounding of the storage or the item that Delete gives back.
 * The long tests draw edits from a seeded generator and apply them both to the container and to a
 * standard one, so a difference shows up soon after the edit that caused it. The containers work
 * on raw bytes: Init gets the item size before anything is stored, and the tests cast the
 * addresses that come back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <vector>

#include "geodra/sdb/cvc_array.h"
#include "geodra/sdb/cvc_page.h"

namespace {

// One request for storage: room items are asked for, and maxCount is room rounded up to a whole
// multiple of step. With step 32, a room of 33 gives 64, while exactly 32 stays at 32.
struct GrowthCase {
    int step;
    int room;
    int maxCount;
};

TEST(CvcArray, StorageGrowsInWholeSteps)
{
    // The pairs sit on both sides of a step boundary, where an off-by-one in the rounding would
    // show: 32 and 33, 64, and 4097 just past 4096.
    const GrowthCase cases[] = {{32, 1, 32}, {32, 32, 32}, {32, 33, 64}, {32, 64, 64}, {4096, 4097, 8192}};
    for (const GrowthCase& row : cases) {
        CVC_Array array;
        array.Init(16, row.step);
        ASSERT_TRUE(array.Alloc(row.room, 1, 1, -1));
        EXPECT_EQ(array.GetMaxCount(), row.maxCount) << "step " << row.step << " room " << row.room;
        EXPECT_EQ(array.GetCount(), row.room);
    }
}

TEST(CvcArray, GrowthKeepsItemsOnlyWhenAsked)
{
    CVC_Array array;
    array.Init(4, 32);
    for (int32_t i = 0; i < 32; ++i)
        array.Create(&i, 1);
    // The 32 items fill the first step exactly, so asking for 33 forces new storage of 64. Item 31
    // is the last one that has to be carried over.
    array.Alloc(33, 1, 1, -1);
    EXPECT_EQ(*static_cast<int32_t*>(array.GetSecPtr(31)), 31) << "growth with keep copies the items";
    // Ten items fit in the existing 64, so the missing keep flag (second argument 0) costs nothing
    // here.
    EXPECT_TRUE(array.Alloc(10, 0, 1, -1));
    EXPECT_EQ(array.GetCount(), 10) << "a smaller count with setCount";
    EXPECT_EQ(*static_cast<int32_t*>(array.GetSecPtr(5)), 5) << "no reallocation: items stay";
    // 100 exceeds 64 and rounds up to 4 * 32 = 128. The contents are not looked at afterwards,
    // because growth without keep promises nothing about them.
    EXPECT_TRUE(array.Alloc(100, 0, 1, -1));
    EXPECT_EQ(array.GetCount(), 100);
    EXPECT_EQ(array.GetMaxCount(), 128);
}

TEST(CvcArray, DeleteAtTheEndsAndPastTheEnd)
{
    CVC_Array array;
    array.Init(4, 8);
    for (int32_t i = 0; i < 5; ++i)
        array.Create(&i, 1);
    EXPECT_EQ(array.Delete(4, 1), array.GetSecPtr(3)) << "deleting the last item gives the new last item";
    // Four items are left at this point. The range 2..11 runs past them, so items 2 and 3 go and
    // the item before the cut, index 1, is the answer.
    EXPECT_EQ(array.Delete(2, 10), array.GetSecPtr(1)) << "a range past the end truncates";
    EXPECT_EQ(array.GetCount(), 2);
    // Takes the count from 2 to 1, so that the next call deletes the only item.
    array.Delete(0, 1);
    EXPECT_EQ(array.Delete(0, 1), nullptr) << "deleting the only item gives null";
    EXPECT_EQ(array.GetCount(), 0);
    int32_t v = 9;
    EXPECT_EQ(array.Insert(0, &v, 1), array.GetSecPtr(0)) << "insertion at the count appends";
}

// Delete (index, n) on the items 0..4: a range that ends before the last item closes up over it
// and gives the item now at index; a negative n or a range reaching the end truncates to index
// and gives the item before it (null at 0).
TEST(CvcArray, DeleteRangeBound)
{
    // Two neighbouring rows show the bound: (3, 1) ends at 4, below the count of 5, so item 4
    // moves down to index 3 and is returned. (4, 1) ends at 5, so the array is cut at 4 and item 3
    // is returned. For (5, 0) the cut at 5 removes nothing and still yields item 4.
    const struct {
        int index, n;
        std::vector<int32_t> left;
        int given; // index of the item whose address comes back, -1 for null
    } cases[] = {
        {1, 2, {0, 3, 4}, 1},       {3, 1, {0, 1, 2, 4}, 3}, {4, 1, {0, 1, 2, 3}, 3}, {3, 2, {0, 1, 2}, 2},
        {2, 10, {0, 1}, 1},         {2, 0, {0, 1, 2, 3, 4}, 2}, {0, 0, {0, 1, 2, 3, 4}, 0},
        {5, 0, {0, 1, 2, 3, 4}, 4}, {2, -1, {0, 1}, 1},      {0, 5, {}, -1},           {0, 4, {4}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Delete (" << c.index << ", " << c.n << ")");
        CVC_Array array;
        array.Init(4, 8);
        for (int32_t i = 0; i < 5; ++i)
            array.Create(&i, 1);
        void* given = array.Delete(c.index, c.n);
        // Has to stop the test on a mismatch, because the vector below is built by reading
        // left.size() items from the raw storage.
        ASSERT_EQ(array.GetCount(), static_cast<int32_t>(c.left.size()));
        const auto* data = static_cast<const int32_t*>(array.GetData());
        EXPECT_EQ(std::vector<int32_t>(data, data + c.left.size()), c.left);
        // GetSecPtr is asked after the deletion, so both addresses refer to the array as it now
        // stands.
        EXPECT_EQ(given, c.given < 0 ? nullptr : array.GetSecPtr(c.given));
        EXPECT_EQ(array.GetMaxCount(), 8) << "the storage is never shrunk";
        array.Free();
    }
}

// Compares with < and > instead of subtracting, so values far apart cannot overflow. For 5 and 10
// it gives -2.
int compareBySign(const void* a, const void* b)
{
    // Answers -2 / +2: only the sign may steer the sorted insertion.
    int32_t x = *static_cast<const int32_t*>(a), y = *static_cast<const int32_t*>(b);
    return x < y ? -2 : x > y ? 2 : 0;
}

TEST(CvcSortArray, SortedInsertionUsesOnlyTheComparisonSign)
{
    CVC_SortArray array;
    array.Init(4, 16);
    int32_t first[] = {50, 10, 30};
    EXPECT_EQ(array.CreateSorting(first, 3), nullptr) << "no comparison: appended, no answer";
    EXPECT_EQ(array.GetCount(), 3);
    // The three items were appended as they came, 50, 10, 30. Setting the comparison does not
    // reorder them, so Sort has to run before the next sorted insertion can rely on their order.
    array.SetSortFunction(compareBySign);
    ASSERT_TRUE(array.Sort());
    int32_t more[] = {40, 5, 60, 30, 20};
    // The batch is unsorted and includes 30, which the array already holds. The address returned
    // belongs to 40, the first source item, and not to 20, the last one.
    int32_t* last = static_cast<int32_t*>(array.CreateSorting(more, 5));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(*last, 40) << "the item placed last is src[0]";
    std::vector<int32_t> got(static_cast<int32_t*>(array.GetData()), static_cast<int32_t*>(array.GetData()) + array.GetCount());
    EXPECT_EQ(got, (std::vector<int32_t>{5, 10, 20, 30, 30, 40, 50, 60}));
}

// The comparison looks at key alone, so tag tells two items apart that count as equal.
struct Tagged {
    int32_t key;
    int32_t tag;
};

int compareKey(const void* a, const void* b)
{
    int32_t x = static_cast<const Tagged*>(a)->key, y = static_cast<const Tagged*>(b)->key;
    // The difference of the two truth values is 1, 0 or -1: for 7 and 3 it is 1 - 0 = 1. Unlike x
    // - y it cannot overflow.
    return (x > y) - (x < y);
}

TEST(CvcSortArray, EqualItemGoesBeforeTheOneItMeets)
{
    CVC_SortArray array;
    array.Init(sizeof(Tagged), 4);
    array.SetSortFunction(compareKey);
    Tagged old{7, 1}, fresh{7, 2};
    array.CreateSorting(&old, 1);
    array.CreateSorting(&fresh, 1);
    // With one stored item there is just one equal item to meet, so the result does not depend on
    // how the search proceeds. Tag 2 at index 0 means the newcomer went in front.
    EXPECT_EQ(static_cast<Tagged*>(array.GetSecPtr(0))->tag, 2);
}

TEST(CvcSortArray, RandomSortedInsertionMatchesMultiset)
{
    // A fixed seed makes the sequence the same on every run, so a failure can be repeated.
    std::mt19937 random(20240611);
    CVC_SortArray array;
    array.Init(4, 64);
    array.SetSortFunction(compareBySign);
    // Values come from a range of 1000 and repeat often. A plain set would drop the duplicates
    // that the array keeps.
    std::multiset<int32_t> oracle;
    for (int op = 0; op < 100'000; ++op) {
        int n = 1 + static_cast<int>(random() % 3);
        int32_t items[3];
        for (int i = 0; i < n; ++i)
            items[i] = static_cast<int32_t>(random() % 1000) - 500;
        if (random() % 4 == 0 && array.GetCount() > 0) {
            int index = static_cast<int>(random() % uint32_t(array.GetCount()));
            // Erasing through find removes one occurrence, whereas erase(value) would remove all
            // equal ones. The value must be read before Delete moves other items into that slot.
            oracle.erase(oracle.find(*static_cast<int32_t*>(array.GetSecPtr(index))));
            array.Delete(index, 1);
            continue;
        }
        ASSERT_NE(array.CreateSorting(items, n), nullptr);
        oracle.insert(items, items + n);
        // Keeps the array short so that 100,000 operations stay quick. Both containers are sorted,
        // so the first 200 items of the array are the same values as the first 200 of the oracle.
        if (array.GetCount() > 400) {
            // The values are copied into a vector first, because erasing from the multiset while
            // walking it would invalidate the iterator in use.
            for (int32_t value : std::vector<int32_t>(oracle.begin(), std::next(oracle.begin(), 200)))
                oracle.erase(oracle.find(value));
            array.Delete(0, 200);
        }
    }
    auto* data = static_cast<int32_t*>(array.GetData());
    ASSERT_EQ(size_t(array.GetCount()), oracle.size());
    // The multiset iterates in ascending order, so equality item by item proves the order as well
    // as the contents.
    EXPECT_TRUE(std::equal(oracle.begin(), oracle.end(), data));
}

TEST(CvcArray, RandomEditsMatchVector)
{
    std::mt19937 random(77);
    CVC_Array array;
    array.Init(4, 16);
    std::vector<int32_t> oracle;
    for (int op = 0; op < 100'000; ++op) {
        uint32_t kind = random() % 5;
        int count = array.GetCount();
        // The index runs from 0 to count inclusive. The value count is a valid place for Insert
        // and Delete, but Set has to exclude it below.
        int index = static_cast<int>(random() % uint32_t(count + 1));
        int n = static_cast<int>(random() % 4);
        std::vector<int32_t> items(static_cast<size_t>(n), 0);
        for (int32_t& item : items)
            item = static_cast<int32_t>(random());
        // Kinds 0 and 1 insert, 2 and 3 delete, 4 overwrites. Below 8 items the choice is ignored
        // and insertion takes over, so the array cannot stay near empty.
        if (kind <= 1 || count < 8) {
            array.Insert(index, items.data(), n);
            oracle.insert(oracle.begin() + index, items.begin(), items.end());
        } else if (kind <= 3) {
            array.Delete(index, n);
            // Mirrors the bound in Delete: with 10 items, index 8 and n 1 closes up over one item,
            // while index 8 and n 2 reaches the end and cuts at 8.
            if (index + n < count) {
                oracle.erase(oracle.begin() + index, oracle.begin() + index + n);
            } else {
                oracle.resize(size_t(index));
            }
        } else if (index < count && index + n <= count) {
            array.Set(index, items.data(), n);
            std::copy(items.begin(), items.end(), oracle.begin() + index);
        }
        ASSERT_EQ(size_t(array.GetCount()), oracle.size()) << "op " << op;
        ASSERT_TRUE(oracle.empty() || std::equal(oracle.begin(), oracle.end(), static_cast<int32_t*>(array.GetData())))
            << "op " << op;
        // count was taken before this edit, which removes at most 3 items. At least 298 are
        // therefore left, enough for the 150 dropped here.
        if (count > 300) {
            array.Delete(0, 150);
            oracle.erase(oracle.begin(), oracle.begin() + 150);
        }
    }
    EXPECT_TRUE(std::equal(oracle.begin(), oracle.end(), static_cast<int32_t*>(array.GetData())));
    // After Compress the spare room is gone, so the capacity equals the count even when that is no
    // multiple of the step 16.
    ASSERT_TRUE(array.Compress());
    EXPECT_EQ(array.GetMaxCount(), array.GetCount());
}

TEST(CvcArrayListPtr, CurrentPositionFollowsTheEdits)
{
    CVC_ArrayListPtr list;
    list.Init(4);
    int a = 0, b = 0, c = 0, x = 0;
    EXPECT_EQ(list.GetFirst(), nullptr);
    EXPECT_EQ(list.GetLast(), nullptr);
    list.Include(&a);
    list.Include(&b);
    list.Include(&c);
    // Get is called for its side effect: it makes b the current item, so x lands between b and c
    // and the order becomes a, b, x, c.
    list.Get(1);
    list.IncludeAfter(&x);
    EXPECT_EQ(list.Get(2), &x) << "between the current and the last item";
    EXPECT_EQ(list.Get(3), &c);
    EXPECT_EQ(list.Exclude(3), &x) << "excluding the last makes the new last current";
    EXPECT_EQ(list.GetCurrentIndex(), 2);
    // Find also moves the current position, as the index check after it shows.
    EXPECT_EQ(list.Find(&b), &b);
    EXPECT_EQ(list.GetCurrentIndex(), 1);
    while (list.GetCount() > 1)
        list.Exclude(0);
    EXPECT_EQ(list.Exclude(0), nullptr) << "excluding the only item gives null";
}

TEST(CvcArrayPtr, RandomStackAndQueueMatchStd)
{
    std::mt19937 random(5);
    CVC_ArrayStackPtr stack;
    CVC_ArrayQueuePtr queue;
    stack.Init(8);
    queue.Init(8);
    std::vector<void*> stackOracle;
    std::deque<void*> queueOracle;
    // The answer 0 does not mean that nothing was stored, so the oracle gets a null entry as well.
    EXPECT_EQ(stack.Push(nullptr), 0) << "a null pointer is stored but answers 0";
    stackOracle.push_back(nullptr);
    for (int op = 0; op < 100'000; ++op) {
        // Builds distinguishable non-null pointers from 8 to 8000. They are compared but never
        // dereferenced.
        void* p = reinterpret_cast<void*>(uintptr_t(random() % 1000 + 1) * 8);
        if (random() % 2) {
            EXPECT_EQ(stack.Push(p), 1);
            stackOracle.push_back(p);
            queue.Push(p);
            queueOracle.push_back(p);
        } else {
            void* s = stackOracle.empty() ? nullptr : stackOracle.back();
            if (!stackOracle.empty())
                stackOracle.pop_back();
            ASSERT_EQ(stack.Pop(), s);
            void* q = queueOracle.empty() ? nullptr : queueOracle.front();
            if (!queueOracle.empty())
                queueOracle.pop_front();
            ASSERT_EQ(queue.Pop(), q);
        }
    }
    // Popping the stored null and popping an empty stack both give null. The count tells the two
    // apart.
    EXPECT_EQ(size_t(stack.GetCount()), stackOracle.size());
}

TEST(CvcFixSec, WalkCrossesBlocksAndIndexFindsTheSection)
{
    CVC_FixSec sections;
    // Three sections to a block, so seven sections occupy blocks of 3, 3 and 1.
    sections.InitFixSec(sizeof(int32_t), 3);
    void* made[7];
    for (int32_t i = 0; i < 7; ++i)
        made[i] = sections.CreateFixSec(&i);
    int32_t value = -1;
    int walked = 0;
    for (void* at = sections.GetFirstFixSec(&value); at; at = sections.GetNextFixSec(&value)) {
        // Comparing with the addresses from creation also shows that adding later blocks did not
        // move earlier sections.
        EXPECT_EQ(at, made[walked]);
        EXPECT_EQ(value, walked);
        ++walked;
    }
    EXPECT_EQ(walked, 7);
    EXPECT_EQ(sections.GetFixSec(4, &value), made[4]);
    EXPECT_EQ(value, 4);
    // A null argument skips copying the item out, and the address is still returned.
    EXPECT_EQ(sections.GetNextFixSec(nullptr), made[5]) << "the walk goes on after an indexed section";
    EXPECT_EQ(static_cast<unsigned char*>(made[4]) - static_cast<unsigned char*>(made[3]), 4) << "same block";
}

} // namespace
