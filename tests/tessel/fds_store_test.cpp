// The form store: value handles, keys, forms and their entity lists, pools, comparisons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tessel/fds_search.h"
#include "tessel/fds_text.h"
#include "tessel_messages.h"

namespace {

std::vector<std::pair<std::string, int>> g_errors;
void collectError(const char* function, int code) { g_errors.emplace_back(function, code); }

struct ErrorCapture {
    ErrorCapture() {
        g_errors.clear();
        old = FDSsetErrorHandler(collectError);
    }
    ~ErrorCapture() { FDSsetErrorHandler(old); }
    FdsErrorHandler old;
};

FdsValue intValue(int32_t v) {
    FdsValue h;
    EXPECT_EQ(FDSintCreate(v, &h), 0);
    return h;
}

FdsValue form(const char* keyword, FdsValue owner = 0) {
    FdsValue f;
    EXPECT_EQ(FDSformCreateChild(owner, FDS_LAST, FDS_NOKEY, keyword, &f), 0);
    return f;
}

TEST(TesselStore, IntegerHandlesByMagnitude) {
    TesselPool pool;
    EXPECT_EQ(intValue(5), FDS_POSINT + 5);
    EXPECT_EQ(intValue(-5), FDS_NEGINT + 5);
    EXPECT_EQ(intValue(0), 0x18000000u);
    EXPECT_EQ(intValue(-1), 0x10000001u);
    EXPECT_EQ(intValue(0x7FFFFFF), 0x1FFFFFFFu);
    EXPECT_EQ(intValue(0x8000000), FDS_BIGINT + 0);
    EXPECT_EQ(intValue(-0x8000000), FDS_BIGINT + 1);
    EXPECT_EQ(intValue(-0x7FFFFFF), 0x17FFFFFFu);
    FdsValue most = intValue(INT32_MIN);
    EXPECT_EQ(FDSintGetValue(most), INT32_MIN);
    EXPECT_EQ(intValue(300000000), intValue(300000000));
    EXPECT_EQ(pool.pool()->bigints.size(), 4u);
    FdsValue s;
    FDSstringCreate("x", &s);
    EXPECT_EQ(FDSintGetValue(s), 0x7FFFFFFF);
}

TEST(TesselStore, RealsWithinTheToleranceShareAHandle) {
    TesselPool pool;
    FdsValue a, b, c;
    FDSrealCreate(1.0, &a);
    FDSrealCreate(1.0 + 1e-10, &b);
    FDSrealCreate(1.0 + 1e-8, &c);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Within the tolerance of two entries, the first made wins.
    FdsValue d, e, f;
    FDSrealCreate(5.0 + 3e-9, &d);
    FDSrealCreate(5.0 - 3e-9, &e);
    FDSrealCreate(5.0, &f);
    EXPECT_EQ(f, d);
    EXPECT_NE(e, d);
}

TEST(TesselStore, ManyDistinctRealsAndBigIntegersInternQuickly) {
    TesselPool pool;
    FdsValue v;
    for (int i = 0; i < 200000; ++i) {
        ASSERT_EQ(FDSrealCreate(i * 0.001, &v), 0);
        ASSERT_EQ(FDSintCreate(0x8000000 + i, &v), 0);
    }
    EXPECT_EQ(pool.pool()->reals.size(), 200000u);
    FDSrealCreate(1.0, &v);
    EXPECT_EQ(v, FDS_REAL + 1000);
    FDSintCreate(0x8000000 + 7, &v);
    EXPECT_EQ(v, FDS_BIGINT + 7);
}

TEST(TesselStore, StringsAndIdentifiersShareOneEntry) {
    TesselPool pool;
    FdsValue one, abc, ident, four;
    FDSstringCreate("a", &one);
    EXPECT_EQ(one, 0x20000000u);
    FDSstringCreate("ABC", &abc);
    EXPECT_EQ(abc, 0x20000008u);
    FDSidentCreate("ABC", &ident);
    EXPECT_EQ(ident, abc + (FDS_IDENT - FDS_STRING));
    FDSstringCreate("abcd", &four);
    EXPECT_EQ(four - abc, 8u);
    EXPECT_EQ(pool.pool()->heap.size(), 8u + 8u + 12u);
    EXPECT_EQ(FDSstringFind("ABC"), abc);
    EXPECT_EQ(FDSstringFind("nope"), 0u);
}

// Strings past the buckets' first growths keep their entries: each found again at its offset, the
// empty string and texts that differ in a last byte or by a prefix apart, absent ones not found.
TEST(TesselStore, ManyStringsKeepTheirEntriesAsTheBucketsGrow) {
    TesselPool pool;
    std::vector<FdsValue> made;
    const auto text = [](int i) { return "N" + std::to_string(i) + (i % 3 ? "" : "_"); };
    FdsValue empty;
    ASSERT_EQ(FDSstringCreate("", &empty), 0);
    for (int i = 0; i < 20000; ++i) {
        FdsValue v;
        ASSERT_EQ(FDSstringCreate(text(i).c_str(), &v), 0);
        made.push_back(v);
    }
    EXPECT_EQ(pool.pool()->strings, 20001u);
    EXPECT_EQ(pool.pool()->stringBuckets.size(), 16384u);
    for (int i = 0; i < 20000; ++i) {
        FdsValue v;
        ASSERT_EQ(FDSstringCreate(text(i).c_str(), &v), 0);
        ASSERT_EQ(v, made[static_cast<size_t>(i)]) << text(i);
        EXPECT_STREQ(FDSstringGetPtrValue(v), text(i).c_str());
        EXPECT_EQ(FDSidentFind(text(i).c_str()), v + (FDS_IDENT - FDS_STRING));
    }
    EXPECT_EQ(FDSstringFind(""), empty);
    EXPECT_EQ(FDSstringFind("N20000"), 0u);
    EXPECT_EQ(FDSstringFind("N1_"), 0u);
    EXPECT_EQ(FDSstringFind("N"), 0u);
    EXPECT_EQ(pool.pool()->strings, 20001u);
}

// The buckets double when a string more than two a bucket comes, and only then.
TEST(TesselStore, StringBucketsDoubleBeyondTwoStringsABucket) {
    TesselPool pool;
    const struct {
        int strings;
        size_t buckets;
    } rows[] = {{1, 1024}, {2048, 1024}, {2049, 2048}, {4096, 2048}, {4097, 4096}};
    int made = 0;
    for (const auto& r : rows) {
        for (FdsValue v; made < r.strings; ++made) ASSERT_EQ(FDSstringCreate(("S" + std::to_string(made)).c_str(), &v), 0);
        EXPECT_EQ(pool.pool()->stringBuckets.size(), r.buckets) << r.strings;
    }
}

TEST(TesselStore, PointsPackUntilTheXDictionaryIsFull) {
    TesselPool pool;
    FdsValue p;
    for (int32_t x = 0; x < 30600; ++x) ASSERT_EQ(FDSpointCreate(x * 7, 1, &p), 0);
    EXPECT_LT(p, 0x7C000000u);
    FdsValue stored, again;
    ASSERT_EQ(FDSpointCreate(-5, 1, &stored), 0);
    EXPECT_EQ(stored, 0x7C000000u);
    ASSERT_EQ(FDSpointCreate(-5, 1, &again), 0);
    EXPECT_EQ(again, stored);
    int32_t x, y;
    FDSpointGetValue(stored, &x, &y);
    EXPECT_EQ(x, -5);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(FDSpointFind(-5, 1), stored);
    EXPECT_EQ(FDSpointFind(-6, 1), 0u);
    EXPECT_EQ(FDSpointFind(7, 2), 0u);
}

TEST(TesselStore, KeyTableHoldsAtMost4095Keys) {
    TesselPool pool;
    EXPECT_EQ(FDSkeyFind("A"), FDS_NOKEY);
    ErrorCapture errors;
    uint16_t key = 0;
    for (int i = 0; i < 4095; ++i) ASSERT_EQ(FDSkeyCreate(("K" + std::to_string(i)).c_str(), &key), 0);
    EXPECT_EQ(key, 4094);
    EXPECT_EQ(FDSkeyCreate("ONE_MORE", &key), FDS_EMANYKEYS);
    EXPECT_EQ(pool.pool()->keys.size(), 4095u);
    EXPECT_EQ(FDSkeyFind("ONE_MORE"), FDS_NOKEY);
    EXPECT_EQ(FDSkeyFind("K17"), 17);
    ASSERT_EQ(g_errors.size(), 1u);
    EXPECT_EQ(g_errors[0].second, FDS_EMANYKEYS);
}

TEST(TesselStore, KeywordsWithHighFirstBytesHaveTheirOwnBuckets) {
    TesselPool pool;
    uint16_t a, b, c;
    ASSERT_EQ(FDSkeyCreate("\xC3\xA9TAGE", &a), 0);
    ASSERT_EQ(FDSkeyCreate("\xFF", &b), 0);
    ASSERT_EQ(FDSkeyCreate("\xC3\xA9TAGE", &c), 0);
    EXPECT_EQ(a, c);
    EXPECT_NE(a, b);
    EXPECT_EQ(FDSkeyFind("\xFF"), b);
}

// Keywords sharing their first letters, and keywords one byte apart: each gets the next key once
// and finds it again, a keyword not made finds none.
TEST(TesselStore, KeywordsSharingTheirFirstLettersKeepTheirKeys) {
    TesselPool pool;
    std::vector<std::string> words;
    for (const char* stem : {"PAD", "PADS", "PACK", "PACKALT", "P", "PA", ""})
        for (const char* tail : {"", "A", "B", "REF", "DESC", "\x80", "\xFF"}) words.push_back(std::string(stem) + tail);
    std::vector<uint16_t> keys;
    for (const std::string& w : words) {
        uint16_t key = FDS_NOKEY;
        ASSERT_EQ(FDSkeyCreate(w.c_str(), &key), 0) << w;
        keys.push_back(key);
    }
    // The words repeat ("P" + "A" is "PA"): a repeat gets the key its first making got.
    uint16_t next = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        const size_t first = static_cast<size_t>(std::find(words.begin(), words.end(), words[i]) - words.begin());
        EXPECT_EQ(keys[i], first == i ? next++ : keys[first]) << words[i];
        EXPECT_EQ(FDSkeyFind(words[i].c_str()), keys[i]) << words[i];
        EXPECT_STREQ(FDSkeyGetPtrValue(keys[i]), words[i].c_str());
    }
    EXPECT_EQ(pool.pool()->keys.size(), next);
    for (const char* absent : {"PADSAB", "PACKALTREFX", "Q", "pad", "PAC"}) EXPECT_EQ(FDSkeyFind(absent), FDS_NOKEY) << absent;
}

TEST(TesselStore, ErrorTextsAndTheDefaultReport) {
    EXPECT_STREQ(FDSerrorText(-99), "Unknown error");
    EXPECT_STREQ(FDSerrorText(-13), "Too many forms");
    EXPECT_STREQ(FDSerrorText(-24), "Too many strings");
    EXPECT_STREQ(FDSerrorText(-25), "Unknown error");
    // The default report is the one without a handler; a reader session run earlier installs one.
    const FdsErrorHandler old = FDSsetErrorHandler(nullptr);
    testing::internal::CaptureStderr();
    FDSerror("FDSformCreate", FDS_ENOMEM);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "FDSformCreate : Can't allocate work space\n");
    FDSsetErrorHandler(old);
    EXPECT_EQ(Fds_LastError(), FDS_ENOMEM);
}

TEST(TesselStore, FormArrayGrowsAndEntitiesMoveToABlock) {
    TesselPool pool;
    FdsValue a = form("A");
    EXPECT_EQ(FdsFormIndex(a), 0u);
    FdsValue v = intValue(1);
    ASSERT_EQ(FDSformAddEntities(a, FDS_LAST, 1, &v), 0);
    EXPECT_EQ(pool.pool()->keys[FdsFormKey(a)].forms[0].entities, v);
    FdsValue w = intValue(2);
    ASSERT_EQ(FDSformAddEntities(a, 0, 1, &w), 0);
    EXPECT_EQ(FDSformGetEntity(a, 0), w);
    EXPECT_EQ(FDSformGetEntity(a, FDS_LAST), v);
    EXPECT_EQ(pool.pool()->keys[FdsFormKey(a)].store.size(), 2u);
    ASSERT_EQ(FDSformDeleteEntities(a, 0, 2), 0);
    EXPECT_EQ(FDSformGetCount(a), 0);
    EXPECT_EQ(pool.pool()->keys[FdsFormKey(a)].store.size(), 0u);
}

// The values handed to an empty form may be another form's list of the same key: the new block
// grows the key's store, which must not move them away before they are copied.
TEST(TesselStore, AnEmptyFormTakesAListFromItsOwnKeysStore) {
    TesselPool pool;
    FdsValue a = form("A");
    std::vector<FdsValue> values;
    for (int i = 0; i < 40; ++i) values.push_back(intValue(1000 + i));
    ASSERT_EQ(FDSformAddEntities(a, FDS_LAST, 40, values.data()), 0);
    const FdsKeyEntry& key = pool.pool()->keys[FdsFormKey(a)];
    for (int round = 0; round < 6; ++round) {
        FdsValue b = form("A");
        int32_t n = 0;
        const FdsValue* list = FDSformEntityPtr(a, &n);
        ASSERT_EQ(n, 40);
        const size_t room = key.store.capacity();
        ASSERT_EQ(FDSformAddEntities(b, FDS_LAST, n, list), 0);
        for (uint16_t i = 0; i < 40; ++i) ASSERT_EQ(FDSformGetEntity(b, i), values[i]) << "round " << round;
        a = b;
        if (key.store.capacity() != room) break;  // the store moved under the copy: the case shown
    }
    EXPECT_EQ(FDSformGetCount(a), 40);
}

// Values added one at a time, at the end, in front or in the middle of one list or of two lists of
// the same key taking turns, leave the lists a bulk add of the same values makes; a list grown at
// the end of its key's store grows where it lies, so that the store holds no more words than that.
TEST(TesselStore, SingleAddsEqualOneBulkAdd) {
    struct Row {
        const char* what;
        int lists;           // lists of the key taking turns
        int where;           // 0 at the end, 1 in front, 2 in the middle
        size_t storeAtMost;  // the key's store after 3,000 values each
    };
    const Row rows[] = {
        {"one list at its end", 1, 0, 3000},
        {"one list in front", 1, 1, 3000},
        {"one list in the middle", 1, 2, 3000},
        {"two lists at their ends", 2, 0, 4 * 3000},  // each moves past the other: room left behind
    };
    for (const Row& row : rows) {
        TesselPool pool;
        std::vector<FdsValue> forms, bulk;
        std::vector<std::vector<FdsValue>> model(static_cast<size_t>(row.lists));
        for (int l = 0; l < row.lists; ++l) forms.push_back(form("A"));
        for (int i = 0; i < 3000; ++i)
            for (size_t l = 0; l < forms.size(); ++l) {
                const FdsValue v = intValue(i * 2 + static_cast<int32_t>(l));
                std::vector<FdsValue>& m = model[l];
                const size_t at = row.where == 0 ? m.size() : row.where == 1 ? 0 : m.size() / 2;
                ASSERT_EQ(FDSformAddEntities(forms[l], row.where == 0 ? FDS_LAST : static_cast<uint16_t>(at), 1, &v), 0);
                m.insert(m.begin() + static_cast<ptrdiff_t>(at), v);
            }
        for (size_t l = 0; l < forms.size(); ++l) {
            const FdsValue b = form("A");
            ASSERT_EQ(FDSformAddEntities(b, FDS_LAST, static_cast<int32_t>(model[l].size()), model[l].data()), 0);
            int32_t n = 0, nb = 0;
            const FdsValue* got = FDSformEntityPtr(forms[l], &n);
            ASSERT_EQ(n, 3000) << row.what;
            EXPECT_TRUE(std::equal(got, got + n, model[l].begin())) << row.what << ", list " << l;
            const FdsValue* want = FDSformEntityPtr(b, &nb);
            EXPECT_TRUE(std::equal(got, got + n, want, want + nb)) << row.what << ", list " << l;
            bulk.push_back(b);
        }
        const size_t words = pool.pool()->keys[FdsFormKey(forms[0])].store.size();
        EXPECT_LE(words, row.storeAtMost + 3000 * forms.size()) << row.what << ": the bulk copies and the lists";
        for (const FdsValue b : bulk) FDSformKill(b, 0, 0);
        for (const FdsValue f : forms) FDSformKill(f, 0, 0);
    }
}

// A list that does not end its key's store moves to a new block when it grows; the block it
// leaves, two words here, is taken by the next list of that length.
TEST(TesselStore, AMovedListLeavesItsBlockToTheNext) {
    TesselPool pool;
    const FdsValue a = form("A"), b = form("A"), c = form("A");
    const FdsValue two[2] = {intValue(1), intValue(2)}, three = intValue(3);
    ASSERT_EQ(FDSformAddEntities(a, FDS_LAST, 2, two), 0);
    ASSERT_EQ(FDSformAddEntities(b, FDS_LAST, 2, two), 0);
    ASSERT_EQ(FDSformAddEntities(a, 1, 1, &three), 0);
    const std::vector<uint32_t>& store = pool.pool()->keys[FdsFormKey(a)].store;
    EXPECT_EQ(store.size(), 7u);
    ASSERT_EQ(FDSformAddEntities(c, FDS_LAST, 2, two), 0);
    EXPECT_EQ(store.size(), 7u) << "the two words a left are taken again";
    EXPECT_EQ(FDSformGetEntity(a, 0), two[0]);
    EXPECT_EQ(FDSformGetEntity(a, 1), three);
    EXPECT_EQ(FDSformGetEntity(a, 2), two[1]);
    EXPECT_EQ(FDSformGetEntity(c, 1), two[1]);
}

// Adds, deletes and replacements at random places of five lists of one key (with a fixed seed), some
// of values taken from another list of the key: after each, every list is its model's.
TEST(TesselStore, RandomEditsKeepEveryListOfAKey) {
    TesselPool pool;
    std::vector<FdsValue> forms;
    std::vector<std::vector<FdsValue>> model(5);
    for (int l = 0; l < 5; ++l) forms.push_back(form("A"));
    uint32_t seed = 777;
    const auto next = [&seed](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % below;
    };
    for (int step = 0; step < 4000; ++step) {
        const size_t l = next(5);
        std::vector<FdsValue>& m = model[l];
        const uint32_t op = next(10);
        if (op < 5 || m.empty()) {
            const uint32_t k = 1 + next(3);
            std::vector<FdsValue> values;
            for (uint32_t i = 0; i < k; ++i) values.push_back(intValue(static_cast<int32_t>(step * 4 + i)));
            const size_t at = op < 3 ? m.size() : next(static_cast<uint32_t>(m.size() + 1));
            ASSERT_EQ(FDSformAddEntities(forms[l], static_cast<uint16_t>(at), static_cast<int32_t>(k), values.data()), 0);
            m.insert(m.begin() + static_cast<ptrdiff_t>(at), values.begin(), values.end());
        } else if (op < 7) {
            const uint32_t k = 1 + next(static_cast<uint32_t>(std::min<size_t>(m.size(), 3)));
            const size_t at = next(static_cast<uint32_t>(m.size() - k + 1));
            ASSERT_EQ(FDSformDeleteEntities(forms[l], static_cast<uint16_t>(at), static_cast<int32_t>(k)), 0);
            m.erase(m.begin() + static_cast<ptrdiff_t>(at), m.begin() + static_cast<ptrdiff_t>(at + k));
        } else if (op < 8) {
            const size_t at = next(static_cast<uint32_t>(m.size()));
            const FdsValue v = intValue(-step);
            ASSERT_EQ(FDSformSetEntity(forms[l], static_cast<uint16_t>(at), v), 0);
            m[at] = v;
        } else {
            // The values of another list (or of itself), read where they lie in the key's store.
            const size_t from = next(5);
            int32_t n = 0;
            const FdsValue* list = FDSformEntityPtr(forms[from], &n);
            if (n == 0) continue;
            const std::vector<FdsValue> values(list, list + n);
            const size_t at = next(static_cast<uint32_t>(m.size() + 1));
            ASSERT_EQ(FDSformAddEntities(forms[l], static_cast<uint16_t>(at), n, list), 0);
            m.insert(m.begin() + static_cast<ptrdiff_t>(at), values.begin(), values.end());
            if (m.size() > 2000) {
                ASSERT_EQ(FDSformClear(forms[l]), 0);
                m.clear();
            }
        }
        for (size_t i = 0; i < forms.size(); ++i) {
            int32_t n = 0;
            const FdsValue* list = FDSformEntityPtr(forms[i], &n);
            ASSERT_EQ(static_cast<size_t>(n), model[i].size()) << "step " << step << ", list " << i;
            ASSERT_TRUE(std::equal(list, list + n, model[i].begin())) << "step " << step << ", list " << i;
        }
    }
}

TEST(TesselStore, EntityCountStopsAt65534) {
    TesselPool pool;
    ErrorCapture errors;
    FdsValue a = form("A");
    std::vector<FdsValue> values(65534, intValue(3));
    ASSERT_EQ(FDSformAddEntities(a, FDS_LAST, 65534, values.data()), 0);
    EXPECT_EQ(FDSformAddEntities(a, FDS_LAST, 1, values.data()), FDS_EMANYENT);
    EXPECT_EQ(FDSformGetCount(a), 65534);
    EXPECT_EQ(FDSformAddEntities(form("B"), 2, 1, values.data()), FDS_EBADPOS);
}

TEST(TesselStore, KillDetachesFromTheOwnerAndFreesTheSubtree) {
    TesselPool pool;
    FdsValue top = form("TOP");
    FdsValue one = intValue(1);
    FDSformAddEntities(top, FDS_LAST, 1, &one);
    FdsValue mid = form("MID", top);
    FdsValue leaf = form("LEAF", mid);
    FdsValue two = intValue(2);
    FDSformAddEntities(top, FDS_LAST, 1, &two);
    ASSERT_EQ(FDSformKill(mid, 1, 1), 0);
    EXPECT_EQ(FDSformGetCount(top), 2);
    EXPECT_EQ(FDSformGetEntity(top, 0), one);
    EXPECT_EQ(FDSformGetEntity(top, 1), two);
    EXPECT_TRUE(FDSformIsFree(mid));
    EXPECT_TRUE(FDSformIsFree(leaf));
    EXPECT_EQ(Tessel_LiveForms(), 1);
    // Without reuse a freed handle never comes back; with it the last freed one does.
    FdsValue next = form("MID");
    EXPECT_NE(next, mid);
    FDSformKill(next, 1, 0);
    FDSkeyReuse(FdsFormKey(mid), 1);
    EXPECT_EQ(form("MID"), next);
}

TEST(TesselStore, ChangeKeyReownsTheSubFormsAndTakesTheOldPlace) {
    TesselPool pool;
    FdsValue top = form("TOP");
    FdsValue old = form("OLD", top);
    FdsValue child = form("CHILD", old);
    FdsValue moved;
    ASSERT_EQ(FDSformChangeKey(old, FDS_NOKEY, "NEW", 0, &moved), 0);
    EXPECT_STREQ(FDSformGetKeywordPtr(moved), "NEW");
    EXPECT_EQ(FDSformGetEntity(top, 0), moved);
    EXPECT_EQ(FDSformGetOwner(moved), top);
    EXPECT_EQ(FDSformGetOwner(child), moved);
    EXPECT_TRUE(FDSformIsFree(old));
    ASSERT_EQ(FDSformKill(top, 1, 0), 0);
    EXPECT_EQ(Tessel_LiveForms(), 0);
}

TEST(TesselStore, DeepCopyComparesEqualAndOwnsItsCopies) {
    TesselPool pool;
    FdsValue top, copy;
    std::string text = "(A 1 \"s\" (B (pt 1 2) 2.5) (C))";
    ASSERT_EQ(Fds_ReadText(0, FDS_LAST, text.data(), text.size(), false, {}, &top), 0);
    ASSERT_EQ(FDSformCopy(top, 0, FdsFormKey(top), nullptr, &copy), 0);
    EXPECT_EQ(FDSformCompare(top, copy, 1, 0), 0);
    FdsValue sub = FDSformGetEntity(copy, 2);
    EXPECT_NE(sub, FDSformGetEntity(top, 2));
    EXPECT_EQ(FDSformGetOwner(sub), copy);
    FDSplistSet(top, 7, 70);
    EXPECT_EQ(FDSplistGet(top, 7), 70);
    EXPECT_EQ(FDSplistGet(copy, 7), 0x7FFFFFFF);
}

TEST(TesselStore, CompareOrdersByFirstDifference) {
    TesselPool pool;
    auto read = [](const std::string& text) {
        FdsValue f;
        EXPECT_EQ(Fds_ReadText(0, FDS_LAST, text.data(), text.size(), false, {}, &f), 0);
        return f;
    };
    EXPECT_LT(FDSformCompare(read("(A 1 2)"), read("(A 1 3)"), 1, 0), 0);
    EXPECT_GT(FDSformCompare(read("(A 1 (B 4))"), read("(A 1 (B 3))"), 1, 0), 0);
    EXPECT_LT(FDSformCompare(read("(A 1)"), read("(A 1 2)"), 1, 0), 0);
    EXPECT_GT(FDSformCompare(read("(A 1 2)"), read("(A 1)"), 1, 0), 0);
    EXPECT_EQ(FDSformCompare(read("(A 1 2)"), read("(A 1)"), 0, 0), 0);
    EXPECT_NE(FDSformCompare(read("(A (pt 1 2))"), read("(A (pt 1 3))"), 1, 0), 0);
    EXPECT_NE(FDSformCompare(read("(A \"x\")"), read("(A \"y\")"), 1, 0), 0);
    FdsValue i12 = intValue(12), s12, r1, i1 = intValue(1), pt, s;
    FDSstringCreate("12", &s12);
    FDSrealCreate(1.0, &r1);
    FDSpointCreate(1, 1, &pt);
    FDSstringCreate("zz", &s);
    EXPECT_EQ(FDSvalueCompare(i12, s12, 0), 0);
    EXPECT_EQ(FDSvalueCompare(r1, i1, 0), 0);
    EXPECT_GT(FDSvalueCompare(pt, s, 0), 0);
    FdsValue r15, s15, s16;
    FDSrealCreate(1.5, &r15);
    FDSstringCreate("1.5", &s15);
    FDSstringCreate("1.6", &s16);
    EXPECT_EQ(FDSvalueCompare(r15, s15, 0), 0);
    EXPECT_LT(FDSvalueCompare(r15, s16, 0), 0);
}

// An integer against a real compares with the real's whole part; a real past the 64-bit integers
// is above or below every integer (its conversion was undefined), and a text of a number past them
// compares without overflow.
TEST(TesselStore, IntegerAgainstARealOrATextOfAnyMagnitude) {
    TesselPool pool;
    const struct {
        int32_t integer;
        double real;
        int expected;
    } reals[] = {{3, 3.7, 0},       {3, -3.7, 1},    {-3, -3.7, 0},  {4, 3.7, 1},         {2, 3.7, -1},
                 {0, 2.2e109, -1},  {0, -2.2e109, 1}, {5, 1e19, -1},  {5, -1e19, 1},       {INT32_MAX, 9.1e18, -1},
                 {INT32_MIN, -9.1e18, 1}, {0, HUGE_VAL, -1}, {0, -HUGE_VAL, 1}};
    for (const auto& row : reals) {
        FdsValue i = intValue(row.integer), r;
        FDSrealCreate(row.real, &r);
        EXPECT_EQ(FDSvalueCompare(i, r, 0), row.expected) << row.integer << " " << row.real;
    }
    const struct {
        int32_t integer;
        const char* text;
        int expected;
    } texts[] = {{5, "-99999999999999999999", 1}, {-5, "99999999999999999999", -1}, {7, "7", 0}, {7, "8", -1}};
    for (const auto& row : texts) {
        FdsValue i = intValue(row.integer), t;
        FDSstringCreate(row.text, &t);
        EXPECT_EQ(FDSvalueCompare(i, t, 0), row.expected) << row.integer << " " << row.text;
    }
}

TEST(TesselStore, NaturalOrder) {
    EXPECT_EQ(Fds_NaturalCompare("x9", "x10"), -1);
    EXPECT_EQ(Fds_NaturalCompare("x10", "x10a"), -1);
    EXPECT_EQ(Fds_NaturalCompare("a", "1"), 1);
    EXPECT_EQ(Fds_NaturalCompare("a01", "a1"), -1);
    EXPECT_EQ(Fds_NaturalCompare("b2", "b2"), 0);
}

TEST(TesselStore, MatchFindAndSort) {
    TesselPool pool;
    FdsValue top;
    std::string text = "(T (K 9 5) (K 1) (L (K 2 5)) 3 1 2)";
    ASSERT_EQ(Fds_ReadText(0, FDS_LAST, text.data(), text.size(), false, {}, &top), 0);
    FdsValue pattern[2] = {0, intValue(5)};
    FdsValue k1 = FDSformGetEntity(top, 0), k2 = FDSformGetEntity(top, 1);
    EXPECT_EQ(FDSformMatch(k1, 2, pattern), 1);
    EXPECT_EQ(FDSformMatch(k2, 2, pattern), 0);
    EXPECT_EQ(FDSformMatch(k2, 1, pattern), 1);
    uint16_t keys[1] = {FdsFormKey(k1)};
    FdsValue found = FDSformFindBelow(top, 0, 1, keys, 2, pattern, nullptr);
    EXPECT_EQ(found, k1);
    FdsValue inner = FDSformFindBelow(top, found, 1, keys, 2, pattern, nullptr);
    EXPECT_EQ(FDSformGetOwner(inner), FDSformGetEntity(top, 2));
    EXPECT_EQ(FDSformFindBelow(top, inner, 1, keys, 2, pattern, nullptr), 0u);
    EXPECT_EQ(FDSkeyFirstForm(FdsFormKey(k1), 0, nullptr, nullptr), k1);
    EXPECT_EQ(FDSkeyNextForm(k1, 0, nullptr, nullptr), k2);
    ASSERT_EQ(FDSformQsort(top, 3, 3, Fds_CmpIntValues), 0);
    for (uint16_t i = 0; i < 3; ++i) EXPECT_EQ(FDSintGetValue(FDSformGetEntity(top, static_cast<uint16_t>(3 + i))), i + 1);
    ASSERT_EQ(FDSformQsort(top, 9, 3, Fds_CmpIntValues), 0);
    FdsValue hit, key = intValue(2), missing = intValue(7);
    uint16_t at;
    FDSformBsearch(top, 3, 3, &key, Fds_CmpIntValues, &hit, &at);
    EXPECT_EQ(hit, key);
    EXPECT_EQ(at, 4);
    FDSformBsearch(top, 3, 3, &missing, Fds_CmpIntValues, &hit, &at);
    EXPECT_EQ(hit, 0u);
    EXPECT_EQ(at, FDS_LAST);
}

TEST(TesselStore, PoolsAreNamedChainedAndSelected) {
    ErrorCapture errors;
    FdsPool* before = Fds_CurrentPool();
    FdsPool* a = FDSnew("pool A");
    FdsPool* b = FDSnew("pool B");
    EXPECT_EQ(Fds_CurrentPool(), b);
    EXPECT_EQ(FDSnew("pool A"), nullptr);
    EXPECT_EQ(Fds_CurrentPool(), b);
    EXPECT_EQ(Fds_FindPool(nullptr), b);
    EXPECT_EQ(Fds_FindPool("pool A"), a);
    EXPECT_EQ(Fds_FindPool("nope"), nullptr);
    EXPECT_EQ(Fds_NextPool(b), nullptr);
    EXPECT_EQ(Fds_CurrentPool(), b);
    EXPECT_EQ(FDSset(nullptr, "nope"), 1);
    EXPECT_EQ(FDSkill(nullptr, "nope"), 1);
    ASSERT_EQ(g_errors.size(), 2u);
    EXPECT_EQ(g_errors[1], std::make_pair(std::string("FDSkill"), int{FDS_ENOPOOL}));
    ASSERT_EQ(FDSset(a, nullptr), 0);
    EXPECT_EQ(FDSkill(b, "pool A"), 0);  // the first pool that matches either test goes
    EXPECT_EQ(Fds_FindPool("pool A"), nullptr);
    EXPECT_EQ(FDSkill(nullptr, "pool B"), 0);
    if (!before) {
        EXPECT_EQ(Fds_CurrentPool(), nullptr);
    }
}

} // namespace

// The word of the key's store where a list of two or more begins.
size_t blockOf(const FdsPool* pool, FdsValue f) {
    int32_t n = 0;
    const FdsValue* list = FDSformEntityPtr(f, &n);
    return static_cast<size_t>(list - pool->keys[FdsFormKey(f)].store.data());
}

// Two lists of one key given values in turn, at their ends or in their middles: a list that moves
// takes room with it, so that each moves a few dozen times in 6,000 values rather than at every
// one (each move copies the whole list), and every value stays where its model has it.
TEST(TesselStore, TwoListsOfAKeyGrowingInTurnMoveRarely) {
    for (const bool middle : {false, true}) {
        TesselPool pool;
        const FdsValue lists[2] = {form("A"), form("A")};
        std::vector<FdsValue> model[2];
        size_t where[2] = {0, 0};
        int moves[2] = {0, 0};
        for (int i = 0; i < 6000; ++i)
            for (int l = 0; l < 2; ++l) {
                const FdsValue v = intValue(i * 2 + l);
                std::vector<FdsValue>& m = model[l];
                const size_t at = middle ? m.size() / 2 : m.size();
                ASSERT_EQ(FDSformAddEntities(lists[l], static_cast<uint16_t>(at), 1, &v), 0);
                m.insert(m.begin() + static_cast<ptrdiff_t>(at), v);
                if (m.size() < 2) continue;
                const size_t now = blockOf(pool.pool(), lists[l]);
                moves[l] += now != where[l];
                where[l] = now;
            }
        for (int l = 0; l < 2; ++l) {
            int32_t n = 0;
            const FdsValue* got = FDSformEntityPtr(lists[l], &n);
            ASSERT_EQ(n, 6000);
            EXPECT_TRUE(std::equal(got, got + n, model[l].begin())) << "list " << l << (middle ? ", middle" : ", end");
            EXPECT_LE(moves[l], 40) << "list " << l << (middle ? ", middle" : ", end");
        }
        // The room and the blocks left behind (joined again as they free) keep the store within two
        // and a half times the values it holds.
        EXPECT_LE(pool.pool()->keys[FdsFormKey(lists[0])].store.size(), 30000u);
    }
}

// Entities taken from the front, the middle and the end of a list close up where they lie; the
// words given up stay the list's room (values added later go there, nothing moves) until more
// than half the block would be room, and a list left with one value holds it in its record.
TEST(TesselStore, DeletesCloseUpInPlaceAndKeepOrder) {
    TesselPool pool;
    const FdsValue a = form("A"), b = form("A");
    std::vector<FdsValue> model;
    for (int i = 0; i < 40; ++i) model.push_back(intValue(100 + i));
    ASSERT_EQ(FDSformAddEntities(a, FDS_LAST, 40, model.data()), 0);
    ASSERT_EQ(FDSformAddEntities(b, FDS_LAST, 2, model.data()), 0);  // a's block no longer ends the store
    const std::vector<uint32_t>& store = pool.pool()->keys[FdsFormKey(a)].store;
    const size_t block = blockOf(pool.pool(), a), words = store.size();
    const struct {
        const char* what;
        uint16_t at;
        int32_t n;
    } steps[] = {{"front", 0, 3}, {"middle", 15, 4}, {"end", FDS_LAST, 1}, {"last two", 30, 2}, {"front", 0, 1}};
    for (const auto& s : steps) {
        const size_t at = s.at == FDS_LAST ? model.size() - 1 : s.at;
        ASSERT_EQ(FDSformDeleteEntities(a, s.at, s.n), 0) << s.what;
        model.erase(model.begin() + static_cast<ptrdiff_t>(at), model.begin() + static_cast<ptrdiff_t>(at) + s.n);
        int32_t n = 0;
        const FdsValue* got = FDSformEntityPtr(a, &n);
        ASSERT_EQ(static_cast<size_t>(n), model.size()) << s.what;
        EXPECT_TRUE(std::equal(got, got + n, model.begin())) << s.what;
        EXPECT_EQ(blockOf(pool.pool(), a), block) << s.what << ": in place";
    }
    EXPECT_EQ(store.size(), words);
    // The room taken by adds: no move, no new words.
    const FdsValue more[3] = {intValue(7), intValue(8), intValue(9)};
    ASSERT_EQ(FDSformAddEntities(a, 5, 3, more), 0);
    model.insert(model.begin() + 5, more, more + 3);
    EXPECT_EQ(blockOf(pool.pool(), a), block);
    EXPECT_EQ(store.size(), words);
    // Down to one value: more than half the block room gives the rest back, then the list leaves it.
    // Down to 19, the block of 40 is more than half room: its last 21 words take a list of 21.
    while (model.size() > 1) {
        ASSERT_EQ(FDSformDeleteEntities(a, 1, 1), 0);
        model.erase(model.begin() + 1);
        ASSERT_EQ(FDSformGetCount(a), static_cast<int32_t>(model.size()));
        for (uint16_t i = 0; i < model.size(); ++i) ASSERT_EQ(FDSformGetEntity(a, i), model[i]) << model.size();
        if (model.size() == 19) {
            const FdsValue tail = form("A");
            ASSERT_EQ(FDSformAddEntities(tail, FDS_LAST, 21, std::vector<FdsValue>(21, model[0]).data()), 0);
            EXPECT_EQ(blockOf(pool.pool(), tail), block + 19);
            EXPECT_EQ(store.size(), words) << "the room given back is taken again";
            ASSERT_EQ(FDSformKill(tail, 0, 0), 0);
        }
    }
    EXPECT_EQ(pool.pool()->keys[FdsFormKey(a)].forms[FdsFormIndex(a)].entities, model[0]);
    // Every word a gave up is free again: a list of 38 takes them without growing the store.
    const FdsValue c = form("A");
    ASSERT_EQ(FDSformAddEntities(c, FDS_LAST, 38, std::vector<FdsValue>(38, model[0]).data()), 0);
    EXPECT_EQ(store.size(), words);
    EXPECT_EQ(FDSformGetEntity(b, 1), intValue(101));
}

// A list at the end of its key's store: deletes shrink the store with it, and adds grow it again
// where it lies, its room used first; the store always ends with the list.
TEST(TesselStore, AListEndingTheStoreShrinksAndGrowsItInPlace) {
    TesselPool pool;
    const FdsValue a = form("A"), b = form("A");
    std::vector<FdsValue> model;
    for (int i = 0; i < 20; ++i) model.push_back(intValue(i));
    ASSERT_EQ(FDSformAddEntities(a, FDS_LAST, 20, model.data()), 0);
    ASSERT_EQ(FDSformAddEntities(b, FDS_LAST, 2, model.data()), 0);
    const std::vector<uint32_t>& store = pool.pool()->keys[FdsFormKey(a)].store;
    const auto check = [&](const char* what) {
        int32_t n = 0;
        const FdsValue* got = FDSformEntityPtr(a, &n);
        ASSERT_EQ(static_cast<size_t>(n), model.size()) << what;
        EXPECT_TRUE(std::equal(got, got + n, model.begin())) << what;
        EXPECT_LE(blockOf(pool.pool(), a) + model.size(), store.size()) << what << ": the list lies within the store";
    };
    // a moves past b with room for 10 more (21 and half as many again), and ends the store.
    const FdsValue one = intValue(100);
    ASSERT_EQ(FDSformAddEntities(a, FDS_LAST, 1, &one), 0);
    model.push_back(one);
    const size_t block = blockOf(pool.pool(), a);
    EXPECT_EQ(store.size(), block + 31);
    check("moved with room");
    // More than its room at once: the store grows by what the room lacks, and the list has none left.
    std::vector<FdsValue> many;
    for (int i = 0; i < 15; ++i) many.push_back(intValue(200 + i));
    ASSERT_EQ(FDSformAddEntities(a, 3, 15, many.data()), 0);
    model.insert(model.begin() + 3, many.begin(), many.end());
    EXPECT_EQ(store.size(), block + 36);
    check("grown past its room");
    ASSERT_EQ(FDSformAddEntities(a, FDS_LAST, 1, &one), 0);
    model.push_back(one);
    EXPECT_EQ(store.size(), block + 37);
    check("grown at the end of the store");
    // Deletes give the words back to the store at once.
    ASSERT_EQ(FDSformDeleteEntities(a, 10, 4), 0);
    model.erase(model.begin() + 10, model.begin() + 14);
    EXPECT_EQ(store.size(), block + 33);
    EXPECT_EQ(blockOf(pool.pool(), a), block);
    check("shrunk");
    ASSERT_EQ(FDSformAddEntities(a, 0, 1, &one), 0);
    model.insert(model.begin(), one);
    EXPECT_EQ(blockOf(pool.pool(), a), block);
    EXPECT_EQ(store.size(), block + 34);
    check("grown again where it lies");
}
