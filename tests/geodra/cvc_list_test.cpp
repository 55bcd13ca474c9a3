/*
 * Checks the linked structures: a chain of nodes embedded in the caller's objects, a list that
 * copies records, a class that serves as its own record buffer, a stack, and hash maps with
 * several entries per key. What they share is a current element, which walks and lookups set and
 * which removal or insertion next to it then uses. The tests therefore concentrate on where that
 * position goes after an edit. Random runs keep a standard container in step, for the list with an
 * iterator that mirrors the current node.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <list>
#include <map>
#include <random>
#include <unordered_map>
#include <vector>

#include "geodra/sdb/cvc_list.h"
#include "geodra/sdb/cvc_map.h"

namespace {

struct Item {
    CVC_Node node; // first, so that a node's address is its item's
    int id;
};

TEST(CvcNodeIter, WalkSurvivesRemovingEverySecondNodeBothWays)
{
    for (bool forward : {true, false}) {
        // The nodes live in this array and the chain merely links them. It is declared before the
        // chain and so outlives it.
        Item items[9];
        CVC_NodeIter chain;
        for (int i = 0; i < 9; ++i) {
            items[i].id = i;
            chain.IncludeNode(&items[i].node);
        }
        std::vector<int> visited;
        bool remove = false;
        for (CVC_Node* n = forward ? chain.GetFirstNode() : chain.GetLastNode(); n;
             n = forward ? chain.GetNextNode() : chain.GetPrevNode()) {
            visited.push_back(reinterpret_cast<Item*>(n)->id);
            // A null argument removes the current node. The step in the loop header must then
            // still reach its neighbour, neither skipping it nor stopping.
            if (remove)
                chain.ExcludeNode(nullptr);
            remove = !remove;
        }
        // The backward walk visits 8 down to 0, so sorting lets one expected list serve both
        // directions. A node skipped or visited twice would still show.
        std::sort(visited.begin(), visited.end());
        EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8})) << (forward ? "forwards" : "backwards");
        // Every second visit removes a node, ids 1, 3, 5 and 7 in either direction, which leaves 5
        // of the 9.
        EXPECT_EQ(chain.GetCountNode(), 5);
    }
    Item a{}, b{};
    CVC_NodeIter chain;
    chain.IncludeNode(&a.node);
    chain.IncludeNode(&b.node);
    chain.GetFirstNode();
    chain.ExcludeNode(nullptr);
    // Node b is still in the chain, but it lies after the removed one, so stepping back must not
    // return it.
    EXPECT_EQ(chain.GetPrevNode(), nullptr) << "nothing lies before the removed first node";
}

TEST(CvcNodeIter, RandomRemovalDuringWalksMatchesStdList)
{
    std::mt19937 random(123);
    // The same 64 nodes are linked into a new chain in each round, so IncludeNode has to overwrite
    // the links left from the round before.
    std::vector<Item> items(64);
    int operations = 0;
    while (operations < 100'000) {
        CVC_NodeIter chain;
        std::list<int> oracle;
        for (int i = 0; i < 64; ++i) {
            items[size_t(i)].id = i;
            chain.IncludeNode(&items[size_t(i)].node);
            oracle.push_back(i);
        }
        bool forward = random() % 2;
        std::vector<int> visited, removed;
        // The counter rises once per visited node, 64 per round, so the outer loop ends after
        // 1,563 rounds.
        for (CVC_Node* n = forward ? chain.GetFirstNode() : chain.GetLastNode(); n;
             n = forward ? chain.GetNextNode() : chain.GetPrevNode(), ++operations) {
            visited.push_back(reinterpret_cast<Item*>(n)->id);
            if (random() % 3 == 0) {
                ASSERT_EQ(chain.ExcludeNode(nullptr), 1);
                removed.push_back(visited.back());
            }
        }
        ASSERT_EQ(visited.size(), 64u) << "every node visited once";
        for (int id : removed)
            oracle.remove(id);
        std::vector<int> left;
        for (CVC_Node* n = chain.GetFirstNode(); n; n = chain.GetNextNode())
            left.push_back(reinterpret_cast<Item*>(n)->id);
        // The form with four iterators compares the lengths too, so a chain that ends early fails.
        ASSERT_TRUE(std::equal(left.begin(), left.end(), oracle.begin(), oracle.end()));
        ASSERT_EQ(chain.GetCountNode(), int(oracle.size()));
    }
}

struct Entry {
    int32_t key;
    int32_t tag;
};

// The list passes addresses of pointers to records, not of the records themselves, hence the
// double dereference. A comparison written for the arrays would read the pointer bytes as a key.
int byKey(const void* a, const void* b)
{
    const auto* x = *static_cast<const Entry* const*>(a);
    const auto* y = *static_cast<const Entry* const*>(b);
    return (x->key > y->key) - (x->key < y->key);
}

TEST(CvcList, SortedInsertionKeepsEqualNodesInArrivalOrder)
{
    CVC_List list;
    list.Init(sizeof(Entry));
    list.SetSortFunction(byKey);
    // Arrival order is 3, 1, 2, 2. The tags 1 and 2 show which of the equal keys came first, and
    // the expected order is 1, 2 (tag 1), 2 (tag 2), 3.
    for (Entry e : {Entry{3, 0}, Entry{1, 0}, Entry{2, 1}, Entry{2, 2}})
        list.IncludeSorting(&e, -1);
    std::vector<Entry> got;
    for (auto* e = static_cast<Entry*>(list.GetFirst(nullptr)); e; e = static_cast<Entry*>(list.GetNext(nullptr)))
        got.push_back(*e);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].key, 1);
    EXPECT_EQ(got[1].tag, 1);
    EXPECT_EQ(got[2].tag, 2) << "the second 2 after the first";
    EXPECT_EQ(got[3].key, 3);
    // Makes the entry with key 3 current, since Exclude without an argument removes the current
    // node.
    list.GetLast(nullptr);
    EXPECT_EQ(static_cast<Entry*>(list.Exclude())->key, 2) << "excluding the last makes the previous current";
    while (list.GetCount() > 1)
        list.Exclude();
    EXPECT_EQ(list.Exclude(), nullptr) << "excluding the only node empties the list";
    EXPECT_EQ(list.GetFirst(nullptr), nullptr);
}

// The derived fields are the record: Include stores the object's present values, and GetFirst or
// GetNext loads a stored record back into them.
class Record : public CVC_ListClass {
public:
    int32_t value = 0;
    int32_t other = 0;
};

TEST(CvcListClass, ObjectIsItsOwnRecordBuffer)
{
    Record record;
    // The size is that of the complete derived object, so that the fields declared here are part
    // of each stored record.
    record.Init(sizeof(Record));
    record.value = 42;
    EXPECT_EQ(record.GetFirst(), 0);
    EXPECT_EQ(record.value, 42) << "an empty list leaves the object as it was";
    record.Include();
    // Overwrites the field after the first Include. Reading 42 back below shows that the list
    // holds a copy, not a reference to the object.
    record.value = 7;
    record.Include();
    ASSERT_EQ(record.GetFirst(), 1);
    EXPECT_EQ(record.value, 42);
    ASSERT_EQ(record.GetNext(), 1);
    EXPECT_EQ(record.value, 7);

    CVC_Stack stack;
    int32_t v = 5, out = 0, size = 0;
    stack.Push(&v, sizeof v);
    EXPECT_EQ(stack.Pop(&out, &size), 1);
    EXPECT_EQ(out, 5);
    EXPECT_EQ(size, 4);
    EXPECT_EQ(stack.Pop(&out, &size), 0);
}

TEST(CvcList, RandomEditsWithACurrentNodeMatchStdList)
{
    std::mt19937 random(4242);
    CVC_List list;
    list.Init(sizeof(int32_t));
    std::list<int32_t> oracle;
    // Stands for no current node. The oracle is empty at the first operation, which therefore goes
    // to the Include branch and sets a real position before one is used.
    auto current = oracle.end();
    for (int op = 0; op < 100'000; ++op) {
        uint32_t r = random() % 8;
        int32_t v = static_cast<int32_t>(random());
        // With an empty list there is no current node to insert beside, remove or step from, so
        // appending replaces whatever was drawn.
        if (r == 0 || oracle.empty()) {
            list.Include(&v, -1);
            current = oracle.insert(oracle.end(), v);
        } else if (r == 1) {
            list.IncludeBefore(&v, -1);
            // The new record becomes the current one, and std::list insert likewise returns the
            // new element.
            current = oracle.insert(current, v);
        } else if (r == 2) {
            list.IncludeAfter(&v, -1);
            current = oracle.insert(std::next(current), v);
        } else if (r == 3) {
            void* now = list.Exclude();
            auto next = oracle.erase(current);
            // After a removal the following node becomes current, or the preceding one if the last
            // was removed, or none when the list is empty. Removing 30 from 10, 20, 30 leaves 20
            // current.
            current = next != oracle.end() ? next : (oracle.empty() ? oracle.end() : std::prev(oracle.end()));
            ASSERT_EQ(now == nullptr, oracle.empty());
        } else if (r == 4 && std::next(current) != oracle.end()) {
            ASSERT_NE(list.GetNext(nullptr), nullptr);
            ++current;
        } else if (r == 5 && current != oracle.begin()) {
            ASSERT_NE(list.GetPrev(nullptr), nullptr);
            --current;
        } else if (r == 6) {
            list.GetFirst(nullptr), current = oracle.begin();
        }
        ASSERT_EQ(size_t(list.GetCount()), oracle.size());
        if (!oracle.empty()) {
            // Reads the current record through its node, which does not move the position as
            // GetFirst or GetNext would.
            ASSERT_EQ(*reinterpret_cast<int32_t*>(list.GetNode()->Record()), *current) << "op " << op;
        }
    }
    std::vector<int32_t> got;
    for (auto* p = static_cast<int32_t*>(list.GetFirst(nullptr)); p; p = static_cast<int32_t*>(list.GetNext(nullptr)))
        got.push_back(*p);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), oracle.begin(), oracle.end()));
}

TEST(CvcMap, SeveralEntriesPerKeyNewestFirst)
{
    CVC_MapInt2Int map;
    ASSERT_TRUE(map.Init(0));
    for (int32_t k = 0; k < 100; ++k)
        map.Create(k, k * 10);
    EXPECT_EQ(map.GetCount(), 100);
    int walked = 0;
    int32_t key = 0, value = 0;
    for (int ok = map.GetFirstMap(&key, &value); ok; ok = map.GetNextMap(&key, &value)) {
        // The order of the walk is not checked. Since each value was stored as ten times its key,
        // a pair put together wrongly would show.
        EXPECT_EQ(value, key * 10);
        ++walked;
    }
    EXPECT_EQ(walked, 100);
    map.Create(7, 1);
    map.Create(7, 2);
    // Key 7 now has the values 70, 1 and 2 in order of creation, and the lookup returns them in
    // reverse: 2, 1, 70.
    ASSERT_TRUE(map.GetFirst(7, &value));
    EXPECT_EQ(value, 2);
    ASSERT_TRUE(map.GetNext(&value));
    EXPECT_EQ(value, 1);
    ASSERT_TRUE(map.GetNext(&value));
    EXPECT_EQ(value, 70);
    EXPECT_FALSE(map.GetNext(&value));
    EXPECT_TRUE(map.Remove(7));
    EXPECT_FALSE(map.GetFirst(7, &value)) << "all three entries of the key are gone";
    // There were 102 entries, 100 from the loop and 2 added for key 7. Removing three leaves 99.
    EXPECT_EQ(map.GetCount(), 99);
}

TEST(CvcMap, HashOfLongKeysStaysInTheTable)
{
    CVC_Map map;
    map.Init(12, 4, 0);
    const char key[12] = {'\xff', '\xff', '\xff', '\xff', '\xff', '\xff', '\xff', '\xff', '\xff', '\xff', '\xff', '\xff'};
    // Twelve bytes of 0xFF are negative as signed char or signed integers. In C++ the remainder of
    // a negative number is not positive, so a hash computed with signed values could fall below
    // bucket 0.
    int bucket = map.HashKey(key);
    EXPECT_GE(bucket, 0);
    EXPECT_LT(bucket, 17);
}

TEST(CvcMap, RandomEditsMatchUnorderedMultimap)
{
    std::mt19937 random(8);
    CVC_MapPtr2Int map;
    map.Init(31);
    std::unordered_multimap<uintptr_t, int32_t> oracle;
    for (int op = 0; op < 100'000; ++op) {
        // Gives 200 distinct non-null keys from 16 to 3200. Used as pointers they are just values
        // to hash and compare, never dereferenced.
        uintptr_t k = (random() % 200 + 1) * 16;
        void* key = reinterpret_cast<void*>(k);
        uint32_t r = random() % 10;
        if (r < 5) {
            int32_t v = static_cast<int32_t>(random());
            ASSERT_TRUE(map.Create(key, v));
            oracle.emplace(k, v);
        } else if (r < 7) {
            // Remove with a key answers 1 or 0 for found or not, even when several entries go at
            // once.
            EXPECT_EQ(map.Remove(key), oracle.count(k) ? 1 : 0);
            oracle.erase(k);
        } else if (r < 9) {
            // The unordered oracle does not promise newest first among equal keys, so both sides
            // are collected into multisets and compared without regard to order.
            std::multiset<int32_t> want, got;
            auto range = oracle.equal_range(k);
            for (auto it = range.first; it != range.second; ++it)
                want.insert(it->second);
            int32_t v = 0;
            for (int ok = map.GetFirst(key, &v); ok; ok = map.GetNext(&v))
                got.insert(v);
            ASSERT_EQ(got, want);
        } else {
            int32_t newest = 0;
            // Besides testing for the key, this lookup sets the current entry that Remove without
            // an argument deletes below.
            if (!map.GetFirst(key, &newest))
                continue;
            ASSERT_EQ(map.Remove(), 1);
            auto range = oracle.equal_range(k);
            auto it = range.first;
            // Finds one oracle entry with the removed value. Should the same value occur twice
            // under this key, either may go, since the two cannot be told apart.
            while (it != range.second && it->second != newest)
                ++it;
            ASSERT_NE(it, range.second);
            oracle.erase(it);
        }
        ASSERT_EQ(size_t(map.GetCount()), oracle.size());
    }
}

} // namespace
