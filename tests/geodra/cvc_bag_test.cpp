/*
 * Covers the append-only stores that keep data in fixed-size blocks: equal-sized items, strings
 * and records of varying length. Creation fills a block before the next one is used, and reading
 * goes through a current position that the first, last, next, previous and indexed reads set or
 * move. Strings may be split between blocks and are therefore copied into the caller's buffer,
 * while a pile record stays whole within one block. Restart empties a store for refilling, and the
 * random tests compare the contents with a vector across such restarts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "geodra/sdb/cvc_bag.h"

namespace {

TEST(CvcBag, WalkAcrossBlocksForwardBackwardAndByIndex)
{
    CVC_Bag bag;
    // Four items to a block, so the nine items fill blocks with indices 0 to 3, 4 to 7 and 8.
    // Steps 3 to 4 and 7 to 8 cross a block end.
    bag.Init(sizeof(int32_t), 4);
    std::vector<void*> made;
    for (int32_t i = 0; i < 9; ++i)
        made.push_back(bag.Create(&i));
    EXPECT_EQ(bag.GetCount(), 9);
    int32_t value = -1;
    EXPECT_EQ(bag.GetFirst(&value), made[0]);
    for (int32_t i = 1; i <= 8; ++i) {
        EXPECT_EQ(bag.GetNext(&value), made[size_t(i)]);
        EXPECT_EQ(value, i);
    }
    EXPECT_EQ(bag.GetNext(&value), nullptr);
    // The walk has just run off the end, and an indexed read gives it a position again.
    EXPECT_EQ(bag.Get(5, &value), made[5]);
    EXPECT_EQ(static_cast<unsigned char*>(made[5]) - static_cast<unsigned char*>(made[4]), 4) << "second slot of the second block";
    EXPECT_EQ(bag.GetNext(&value), made[6]);
    bag.GetFirst(nullptr);
    EXPECT_EQ(bag.GetPrev(nullptr), nullptr);
    // Index 4 is the first slot of the second block, so the step back has to find the end of the
    // block before it.
    bag.Get(4, nullptr);
    EXPECT_EQ(bag.GetPrev(&value), made[3]) << "back to the last slot of the first block";
    EXPECT_EQ(value, 3);
}

TEST(CvcBag, RestartRefillsKeptBlocksFromTheFirst)
{
    CVC_Bag never;
    // Free is called before any Init, when the bag has no blocks to release.
    never.Free();
    CVC_Bag bag;
    bag.Init(8, 2);
    int64_t item = 1;
    void* first = bag.Create(&item);
    bag.Create(&item);
    bag.Create(&item);
    bag.Restart();
    EXPECT_EQ(bag.GetCount(), 0);
    EXPECT_EQ(bag.GetFirst(nullptr), nullptr);
    // Getting the very first address again shows that Restart rewinds to the first block, although
    // the third item had already moved on to a second one.
    EXPECT_EQ(bag.Create(&item), first);
    EXPECT_EQ(bag.GetCount(), 1);
}

TEST(CvcString, StringsRunAcrossBlockEnds)
{
    CVC_String strings;
    strings.Init(8);
    // Takes 4 of the 8 bytes in the first block, terminator included.
    ASSERT_NE(strings.Create("abc"), nullptr);
    ASSERT_NE(strings.Create("defghij"), nullptr); // 4 bytes in each of two blocks
    ASSERT_NE(strings.Create("kl"), nullptr);      // the previous terminator ended block 2
    // An empty string still occupies its terminator, so the walk must report it as an entry and
    // not as the end.
    ASSERT_NE(strings.Create(""), nullptr);
    char buffer[32];
    EXPECT_STREQ(strings.GetFirst(buffer, sizeof buffer), "abc");
    EXPECT_STREQ(strings.GetNext(buffer, sizeof buffer), "defghij");
    EXPECT_STREQ(strings.GetNext(buffer, sizeof buffer), "kl");
    EXPECT_STREQ(strings.GetNext(buffer, sizeof buffer), "");
    EXPECT_EQ(strings.GetNext(buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(strings.GetLast(buffer, sizeof buffer), "");
    EXPECT_STREQ(strings.Get(1, buffer, sizeof buffer), "defghij");
    EXPECT_STREQ(strings.GetPrev(buffer, sizeof buffer), "abc");
    EXPECT_EQ(strings.GetPrev(buffer, sizeof buffer), nullptr);
}

TEST(CvcString, ReadsAreBoundedByTheBufferSize)
{
    CVC_String strings;
    strings.Init(16);
    strings.Create("a long enough string");
    strings.Create("next");
    char small[5];
    // Filling the buffer with a non-zero byte makes a missing terminator visible: the result must
    // be 4 characters and a zero in the fifth byte.
    std::memset(small, 'x', sizeof small);
    EXPECT_STREQ(strings.GetFirst(small, sizeof small), "a lo");
    char buffer[16];
    EXPECT_STREQ(strings.GetNext(buffer, sizeof buffer), "next") << "the walk skipped the whole first string";
}

TEST(CvcPile, RecordsNeverCrossABlock)
{
    CVC_Pile pile;
    pile.Init(16);
    auto* a = static_cast<unsigned char*>(pile.Create(10, nullptr));
    auto* b = static_cast<unsigned char*>(pile.Create(8, nullptr));
    EXPECT_NE(b, a + 10) << "8 bytes do not fit in the 6 left";
    auto* c = static_cast<unsigned char*>(pile.Create(6, nullptr));
    EXPECT_EQ(c, b + 8);
    // A record has to fit in a single block, so 17 bytes can never be placed in blocks of 16.
    EXPECT_EQ(pile.Create(17, nullptr), nullptr) << "longer than a block";
    CVC_Pile exact;
    exact.Init(16);
    auto* d = static_cast<unsigned char*>(exact.Create(10, nullptr));
    EXPECT_EQ(exact.Create(6, nullptr), d + 10) << "fits exactly";
    // The text needs 3 bytes with its terminator, but 10 + 6 has filled the block, so it has to go
    // into a new one.
    EXPECT_STREQ(static_cast<char*>(exact.Create("hi")), "hi");
    EXPECT_EQ(exact.GetCount(), 3);
}

TEST(CvcBag, RandomWalksMatchVector)
{
    std::mt19937 random(2024);
    CVC_Bag bag;
    bag.Init(sizeof(uint32_t), 7);
    std::vector<uint32_t> oracle;
    for (int op = 0; op < 100'000; ++op) {
        uint32_t r = random() % 100;
        if (r < 60) {
            uint32_t v = random();
            ASSERT_NE(bag.Create(&v), nullptr);
            oracle.push_back(v);
        } else if (r < 98 && !oracle.empty()) {
            int index = static_cast<int>(random() % oracle.size());
            uint32_t v = 0;
            ASSERT_NE(bag.Get(index, &v), nullptr);
            ASSERT_EQ(v, oracle[size_t(index)]);
            // At the last item GetNext gives null. Otherwise the step forward is undone with
            // GetPrev, so v should hold the item at index again.
            if (bag.GetNext(&v)) {
                ASSERT_EQ(v, oracle[size_t(index) + 1]);
                ASSERT_NE(bag.GetPrev(&v), nullptr);
            }
            // Covers both paths: after next and previous v was copied anew, and after a failed
            // GetNext it must still hold what Get wrote.
            ASSERT_EQ(v, oracle[size_t(index)]);
        } else if (r == 99) {
            bag.Restart();
            oracle.clear();
        }
        ASSERT_EQ(size_t(bag.GetCount()), oracle.size());
    }
}

TEST(CvcString, RandomStringsMatchVector)
{
    std::mt19937 random(99);
    CVC_String strings;
    // Strings take 1 to 30 bytes with the terminator, so with blocks of 13 a long one can spread
    // over four blocks, for example 1 + 13 + 13 + 3.
    strings.Init(13);
    std::vector<std::string> oracle;
    char buffer[64];
    for (int op = 0; op < 100'000; ++op) {
        uint32_t r = random() % 100;
        if (r < 50 || oracle.empty()) {
            std::string text(random() % 30, 'a');
            for (char& c : text)
                c = static_cast<char>('a' + random() % 26);
            ASSERT_NE(strings.Create(text.c_str()), nullptr);
            oracle.push_back(text);
        } else if (r < 99) {
            int index = static_cast<int>(random() % oracle.size());
            ASSERT_EQ(std::string(strings.Get(index, buffer, sizeof buffer)), oracle[size_t(index)]);
            // Index 0 has no predecessor, so stepping back is tried from 1 upwards.
            if (index > 0) {
                ASSERT_NE(strings.GetPrev(buffer, sizeof buffer), nullptr);
                ASSERT_EQ(std::string(buffer), oracle[size_t(index) - 1]);
            }
        } else {
            strings.Restart();
            oracle.clear();
        }
        // Bounds the number of strings, and with it the cost of an indexed read, and makes
        // refilling after Restart happen often.
        if (oracle.size() > 200) {
            strings.Restart();
            oracle.clear();
        }
    }
}

} // namespace
