// Names, climbs, walks and scans over a small tree, and property lists and entity copies.
#include <gtest/gtest.h>

#include "tessel/fds_search.h"
#include "tessel/fds_text.h"
#include "tessel_messages.h"

namespace {

FdsValue readTree(const std::string& text) {
    FdsValue f;
    EXPECT_EQ(Fds_ReadText(0, FDS_LAST, text.data(), text.size(), false, {}, &f), 0);
    return f;
}

FdsValue makeInt(int32_t v) {
    FdsValue h;
    FDSintCreate(v, &h);
    return h;
}

TEST(TesselFind, NamesDescendThroughFirstEntities) {
    TesselPool pool;
    FdsValue top = readTree("(T (N (M \"r1\") 2) (P 5 x) (Q))");
    FdsValue n = FDSformGetEntity(top, 0);
    char name[8];
    EXPECT_EQ(FDSformGetName(n, sizeof name, name), 0);
    EXPECT_STREQ(name, "r1");
    FdsValue none;
    EXPECT_EQ(FDSformFirstName(FDSformGetEntity(top, 1), &none), 1);
    EXPECT_EQ(none, 0u);
    EXPECT_EQ(FDSformFirstName(FDSformGetEntity(top, 2), &none), 1);
    EXPECT_EQ(Fds_MatchName(n, FDSstringFind("r1"), 0), 0);
    EXPECT_EQ(Fds_MatchName(n, FDSstringFind("r1") + 8, 0), 1);
    const char* text;
    Fds_NameText(n, &text);
    EXPECT_STREQ(text, "r1");
}

TEST(TesselFind, WalkVisitsFormsOfTheKeyWithoutEnteringThem) {
    TesselPool pool;
    FdsValue top = readTree("(T (K 1 (K 9)) (L (K 2) 0 (M (K 3))) (K 4))");
    uint16_t key = FDSkeyFind("K");
    FdsValue container = 0;
    uint16_t position = 0;
    std::vector<int32_t> seen;
    for (FdsValue f = FDSformWalkBelow(top, key, 0, nullptr, &container, &position); f;
         f = FDSformWalkBelow(top, key, 0, nullptr, &container, &position))
        seen.push_back(FDSintGetValue(FDSformGetEntity(f, 0)));
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3, 4}));
}

TEST(TesselFind, ClimbScanAndKeyOrder) {
    TesselPool pool;
    FdsValue top = readTree("(T 7 (A 7 (B (C 7))) (A 1))");
    FdsValue a = FDSformGetEntity(top, 1);
    FdsValue c = FDSformGetEntity(FDSformGetEntity(a, 1), 0);
    uint16_t keyA = FDSkeyFind("A"), keyT = FDSkeyFind("T");
    EXPECT_EQ(FDSformFindAbove(c, nullptr, 1, &keyA, 0, nullptr, nullptr), a);
    EXPECT_EQ(FDSformFindAbove(c, nullptr, 1, &keyT, 0, nullptr, nullptr), top);
    EXPECT_EQ(FDSformFindAbove(c, [](FdsValue) { return 0; }, 1, &keyT, 0, nullptr, nullptr), 0u);
    EXPECT_EQ(FDSformAncestor(c, keyA, 0, nullptr), a);
    uint32_t index = 0;
    EXPECT_EQ(FDSkeyNextBelow(top, keyA, 0, nullptr, &index), a);
    EXPECT_EQ(FDSkeyNextBelow(top, keyA, 0, nullptr, &index), FDSformGetEntity(top, 2));
    EXPECT_EQ(FDSkeyNextBelow(top, keyA, 0, nullptr, &index), 0u);
    FdsValue one = makeInt(1);
    index = 0;
    EXPECT_EQ(FDSkeyNextMatch(keyA, 1, &one, &index), FDSformGetEntity(top, 2));
    // Every 7 in key order: T before A before C.
    uint16_t keyCursor = FDS_NOKEY, position = 0;
    uint32_t formIndex = 0;
    std::vector<FdsValue> refs;
    for (FdsValue f = FDSvalueFindRef(makeInt(7), 0, nullptr, &keyCursor, &formIndex, &position); f;
         f = FDSvalueFindRef(makeInt(7), 0, nullptr, &keyCursor, &formIndex, &position))
        refs.push_back(f);
    EXPECT_EQ(refs, (std::vector<FdsValue>{top, a, c}));
    EXPECT_EQ(FDSformKeyIn(a, 1, &keyA), 1);
    EXPECT_EQ(FDSformCmpEntity(top, 0, 1, &one), 0);
}

TEST(TesselFind, PropertyListsAndEntityCopies) {
    TesselPool pool;
    FdsValue top = readTree("(T 1 (S 2) 3)");
    FdsValue dest = readTree("(D)");
    EXPECT_EQ(FDSplistGet(top, 4), 0x7FFFFFFF);
    FdsValue bare;
    ASSERT_EQ(FDSformCreate(0, FDS_NOKEY, "PLIST", &bare), 0);
    EXPECT_EQ(FDSformSetPlist(top, bare), 0);
    EXPECT_EQ(FDSformGetPlist(top), bare);
    FDSsetErrorHandler([](const char*, int) {});
    EXPECT_EQ(FDSformSetPlist(FDS_FORM + 0x7FFFF, bare), 1);
    FDSsetErrorHandler(nullptr);
    FDSplistSet(top, 4, 40);
    FDSplistSet(top, 5, 50);
    FDSplistSet(top, 4, 41);
    EXPECT_EQ(FDSplistGet(top, 4), 41);
    EXPECT_EQ(FDSformGetCount(FDSformGetPlist(top)), 4);
    FDSplistDelete(top, 4);
    EXPECT_EQ(FDSplistGet(top, 4), 0x7FFFFFFF);
    EXPECT_EQ(FDSplistGet(top, 5), 50);
    FDSplistClear(top);
    EXPECT_EQ(FDSplistGet(top, 5), 0x7FFFFFFF);
    ASSERT_EQ(FDSformCopyEntities(top, 0, 3, dest, FDS_LAST), 0);
    EXPECT_EQ(FDSformGetCount(dest), 3);
    FdsValue copy = FDSformGetEntity(dest, 1);
    EXPECT_NE(copy, FDSformGetEntity(top, 1));
    EXPECT_EQ(FDSformGetOwner(copy), dest);
    EXPECT_EQ(FDSformCompare(copy, FDSformGetEntity(top, 1), 1, 0), 0);
    FDSsetErrorHandler([](const char*, int) {});
    EXPECT_EQ(FDSformCopyEntities(top, 1, 3, dest, FDS_LAST), FDS_EBADPOS);
    FDSsetErrorHandler(nullptr);
    EXPECT_EQ(FDSformGetCount(dest), 3);
}

TEST(TesselFind, SortByNameAndBisectByPlainKeys) {
    TesselPool pool;
    FdsValue top = readTree("(T \"x10\" \"x9\" \"a\" \"x10a\")");
    ASSERT_EQ(FDSformQsort(top, 0, FDS_LAST, Fds_CmpStringNatural), 0);
    std::vector<std::string> order;
    for (uint16_t i = 0; i < 4; ++i) order.push_back(FDSstringGetPtrValue(FDSformGetEntity(top, i)));
    EXPECT_EQ(order, (std::vector<std::string>{"a", "x9", "x10", "x10a"}));
    FdsValue sorted = readTree("(S \"b\" \"d\" \"f\")");
    FdsValue hit;
    uint16_t at;
    FDSformBsearch(sorted, 0, 3, "d", Fds_CmpStringKey, &hit, &at);
    EXPECT_EQ(at, 1);
    FDSformBsearch(sorted, 0, 3, "e", Fds_CmpStringKey, &hit, &at);
    EXPECT_EQ(at, FDS_LAST);
    FdsValue numbers = readTree("(N -5 0 7 300000000)");
    int32_t key = 300000000;
    FDSformBsearch(numbers, 0, 4, &key, Fds_CmpIntKey, &hit, &at);
    EXPECT_EQ(at, 3);
    key = -5;
    FDSformBsearch(numbers, 0, 4, &key, Fds_CmpIntKey, &hit, &at);
    EXPECT_EQ(at, 0);
    FdsValue named = readTree("(L (E 3) (E 1) (E 2))");
    ASSERT_EQ(FDSformQsort(named, 0, 3, Fds_CmpEntityValue), 0);
    EXPECT_EQ(FDSintGetValue(FDSformGetEntity(FDSformGetEntity(named, 0), 0)), 1);
    EXPECT_EQ(FDSintGetValue(FDSformGetEntity(FDSformGetEntity(named, 2), 0)), 3);
    FdsValue two = FDSformGetEntity(FDSformGetEntity(named, 1), 0);
    FDSformBsearch(named, 0, 3, &two, Fds_CmpKeyFirstLeaf, &hit, &at);
    EXPECT_EQ(at, 1);
    FdsValue e1 = FDSformGetEntity(named, 0);
    EXPECT_EQ(Fds_Equal(&e1, &e1), 1);
    EXPECT_LT(Fds_CmpFirstLeaf(&e1, &hit), 0);
}

} // namespace
