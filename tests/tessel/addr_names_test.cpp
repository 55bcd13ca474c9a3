// Name caches and the pin-to-net table: the exact table of a design with two nets, the net of each
// pin by the table and by the slow paths, counts past 16 bits, and when the caches search.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tessel/addr_query.h"
#include "tessel_query.h"

namespace {

const char* const kNets = R"((NET GND (SIGNALREF GND) (NETJOINS (COMPPINREF P1 (COMPREF C1)) (COMPPINREF P1 (COMPREF R1))))
    (NET VCC (SIGNALREF VCC) (NETJOINS (COMPPINREF P2 (COMPREF C1)))))";

// Two nets whose joins together name the pin C1.P1 count times.
std::string manyJoins(int count) {
    std::string nets;
    const int halves[2] = {count / 2, count - count / 2};
    for (int n = 0; n < 2; ++n) {
        nets += n ? " (NET VCC (SIGNALREF VCC) (NETJOINS" : "(NET GND (SIGNALREF GND) (NETJOINS";
        for (int i = 0; i < halves[n]; ++i) nets += " (COMPPINREF P1 (COMPREF C1))";
        nets += "))";
    }
    return Tessel_Replaced(Tessel_FixtureText("nets.vlx"), kNets, nets);
}

} // namespace

TEST(TesselPinNets, TableOfTwoNetsHoldsEachJoinedPinOnceSortedByHandle) {
    TesselDesignFixture f(Tessel_FixtureText("nets.vlx"));
    AddrQuery& q = f.q();
    Addr_BuildPinNetTable(q);
    ASSERT_TRUE(q.pinNetUsable);
    std::vector<std::pair<FdsValue, FdsValue>> expected = {
        {f.pin("C1", "P1"), f.net("GND")}, {f.pin("R1", "P1"), f.net("GND")}, {f.pin("C1", "P2"), f.net("VCC")}};
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(q.pinNets.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(q.pinNets[i].pin, expected[i].first) << i;
        EXPECT_EQ(q.pinNets[i].net, expected[i].second) << i;
    }
    EXPECT_EQ(Addr_FindPinNet(q, f.net("GND")), 0u);
}

TEST(TesselPinNets, NetOfEachPinByTableAndBySearch) {
    struct Row {
        const char* component;
        const char* pin;
        const char* net;
        uint16_t index;
    } rows[] = {{"C1", "P1", "GND", 9}, {"C1", "P2", "VCC", 10}, {"R1", "P1", "GND", 9}};
    TesselDesignFixture f(Tessel_FixtureText("nets.vlx"));
    for (const Row& r : rows) {
        const ObjectRef got = Addr_NetOfPin(f.q(), f.ref(f.pin(r.component, r.pin)));
        EXPECT_EQ(got, (ObjectRef{0, f.design(), f.net(r.net), r.index})) << r.component << "." << r.pin;
        // The slow path, by the names of the joins, gives the same nets.
        EXPECT_EQ(Addr_SearchPinNet(f.q(), f.pin(r.component, r.pin)), f.net(r.net));
    }
    EXPECT_TRUE(Tessel_Messages().empty());
}

TEST(TesselPinNets, PinInNoNetHasNoNet) {
    TesselDesignFixture f(Tessel_Replaced(Tessel_FixtureText("nets.vlx"), "(COMPPIN P1 (ID 1))\n      (ATTRIBUTE", "(COMPPIN P1 (ID 1)) (COMPPIN P9 (ID 9))\n      (ATTRIBUTE"));
    EXPECT_EQ(Addr_NetOfPin(f.q(), f.ref(f.pin("R1", "P9"))), (ObjectRef{0, f.design(), 0, 0xFFFF}));
    EXPECT_EQ(Addr_SearchPinNet(f.q(), f.pin("R1", "P9")), 0u);
}

TEST(TesselPinNets, NoJoinsAnywhereIsReportedOnceAndSignalsFindTheNets) {
    std::string text = Tessel_Replaced(Tessel_FixtureText("nets.vlx"), kNets, "(NET GND (SIGNALREF GND) (NETJOINS)) (NET VCC (SIGNALREF VCC) (NETJOINS))");
    text = Tessel_Replaced(text, "(DATASET)", "(DATASET PIN_SIGNALS)");
    text = Tessel_Replaced(text, "(COMPPIN P2 (ID 2)", "(COMPPIN P2 (ID 2) (SIGNALREF VCC)");
    TesselDesignFixture f(text);
    ASSERT_EQ(f.q().state.pinSignals, 1);
    EXPECT_EQ(Addr_NetOfPin(f.q(), f.ref(f.pin("C1", "P2"))).object, f.net("VCC"));
    EXPECT_EQ(Addr_NetOfPin(f.q(), f.ref(f.pin("C1", "P1"))), (ObjectRef{0, f.design(), 0, 0xFFFF}));  // no SIGNALREF
    EXPECT_EQ(Tessel_MessageIds(), std::vector<int32_t>{19070006});
    EXPECT_FALSE(f.q().pinNetUsable);
}

TEST(TesselPinNets, JoinCountsPastSixteenBitsAreCountedWhole) {
    for (int count : {65535, 65536, 65537}) {
        TesselDesignFixture f(manyJoins(count));
        AddrQuery& q = f.q();
        Addr_BuildPinNetTable(q);
        EXPECT_EQ(q.pinNetCount, static_cast<uint32_t>(count));
        EXPECT_EQ(q.pinNets.size(), static_cast<size_t>(count));
        const FdsValue net = Addr_FindPinNet(q, f.pin("C1", "P1"));
        EXPECT_TRUE(net == f.net("GND") || net == f.net("VCC"));
        EXPECT_EQ(Addr_FindPinNet(q, f.pin("C1", "P2")), 0u);
    }
}

TEST(TesselNameCaches, EachNameIsSearchedOnceWhileTheCacheHasRoom) {
    TesselDesignFixture f(Tessel_FixtureText("nets.vlx"));
    AddrQuery& q = f.q();
    ASSERT_EQ(q.caches[ADDR_CACHE_COMPONENT].capacity, 2);
    FdsValue object = 1;
    uint16_t index = 1;
    const FdsValue nobody = Tessel_Ident("NOBODY"), r1 = Tessel_Ident("R1");
    Addr_CachedComponent(q, nobody, &object, &index);
    EXPECT_EQ(object, 0u);
    EXPECT_EQ(index, 0);
    Addr_CachedComponent(q, r1, &object, &index);
    EXPECT_EQ(object, f.component("R1"));
    EXPECT_EQ(index, 8);
    EXPECT_EQ(q.cacheSearches, 2);
    Addr_CachedComponent(q, nobody, &object, &index);  // a cache hit that answers nothing
    EXPECT_EQ(object, 0u);
    Addr_CachedComponent(q, nobody, &object, &index);  // the memo
    Addr_CachedComponent(q, r1, &object, &index);
    EXPECT_EQ(object, f.component("R1"));
    EXPECT_EQ(q.cacheSearches, 2);
    EXPECT_EQ(q.caches[ADDR_CACHE_COMPONENT].entries.size(), 2u);
}

TEST(TesselNameCaches, FullCacheStillFindsNamesBySearching) {
    TesselDesignFixture f(Tessel_FixtureText("nets.vlx"));
    AddrQuery& q = f.q();
    FdsValue object = 0;
    uint16_t index = 0;
    Addr_CachedComponent(q, Tessel_Ident("X1"), &object, &index);
    Addr_CachedComponent(q, Tessel_Ident("X2"), &object, &index);
    for (int i = 0; i < 2; ++i) {
        Addr_CachedComponent(q, Tessel_Ident("C1"), &object, &index);
        EXPECT_EQ(object, f.component("C1"));
        EXPECT_EQ(index, 7);
        Addr_CachedComponent(q, Tessel_Ident("X1"), &object, &index);
    }
    EXPECT_EQ(q.cacheSearches, 4);  // C1 twice: the cache had no room for it
    EXPECT_EQ(q.caches[ADDR_CACHE_COMPONENT].entries.size(), 2u);
}

TEST(TesselNameCaches, EveryKindLooksInItsOwnContainer) {
    TesselDesignFixture f(Tessel_FixtureText("nets.vlx"));
    AddrQuery& q = f.q();
    struct Row {
        AddrCacheKind kind;
        const char* name;
        FdsValue container;
        const char* keyword;
    } rows[] = {
        {ADDR_CACHE_COMPONENT, "C1", f.design(), "COMPONENT"}, {ADDR_CACHE_PART, "RES", f.design(), "PART"},
        {ADDR_CACHE_PACKALT, "R0805", f.design(), "PACKALT"},   {ADDR_CACHE_PACKAGE, "SMD0805", f.design(), "PACKAGE"},
        {ADDR_CACHE_SIGNAL, "VCC", q.state.signalList, "SIGNAL"},
    };
    for (const Row& r : rows) {
        FdsValue object = 0;
        uint16_t index = 0;
        Addr_CachedLookup(q, r.kind, Tessel_Ident(r.name), &object, &index);
        const FdsValue expected = Tessel_Child(r.container, r.keyword, r.name);
        ASSERT_NE(expected, 0u) << r.name;
        EXPECT_EQ(object, expected) << r.name;
        EXPECT_EQ(index, Tessel_Position(r.container, expected)) << r.name;
    }
    EXPECT_EQ(q.caches[ADDR_CACHE_SIGNAL].capacity, 2);
    EXPECT_EQ(q.caches[ADDR_CACHE_FONT].capacity, 0);
}

TEST(TesselNameCaches, ResetForgetsEveryMemoAndTheTable) {
    TesselDesignFixture f(Tessel_FixtureText("nets.vlx"));
    AddrQuery& q = f.q();
    FdsValue object = 0;
    uint16_t index = 0;
    Addr_CachedComponent(q, Tessel_Ident("C1"), &object, &index);
    Addr_NetOfPin(q, f.ref(f.pin("C1", "P1")));
    Sem_ResetQueryState(q);
    EXPECT_FALSE(q.pinNetBuilt);
    EXPECT_TRUE(q.pinNets.empty());
    EXPECT_EQ(q.pinNetCount, 0u);
    EXPECT_EQ(q.caches[ADDR_CACHE_COMPONENT].memoName, 0u);
    EXPECT_TRUE(q.caches[ADDR_CACHE_COMPONENT].entries.empty());
    Addr_BuildNameCaches(q);
    Addr_CachedComponent(q, Tessel_Ident("C1"), &object, &index);
    EXPECT_EQ(object, f.component("C1"));
    EXPECT_EQ(q.cacheSearches, 1);
    Addr_FreeNameCaches(q);
    EXPECT_EQ(q.caches[ADDR_CACHE_COMPONENT].capacity, 0);
    EXPECT_FALSE(q.pinNetBuilt);
    EXPECT_FALSE(q.pinNetUsable);
    // Freed, the table is built again on the next question.
    EXPECT_EQ(Addr_NetOfPin(q, f.ref(f.pin("C1", "P2"))).object, f.net("VCC"));
    EXPECT_EQ(q.pinNets.size(), 3u);
}

// The table is usable from the first join on; with none at all it is reported and left unusable.
TEST(TesselPinNets, OneJoinIsEnoughForTheTable) {
    struct Row {
        const char* joins;
        bool usable;
        size_t entries;
    } rows[] = {{"(NETJOINS)", false, 0}, {"(NETJOINS (COMPPINREF P2 (COMPREF C1)))", true, 1},
                {"(NETJOINS (COMPPINREF P2 (COMPREF C1)) (COMPPINREF P1 (COMPREF C1)))", true, 2}};
    for (const Row& r : rows) {
        const std::string nets = std::string("(NET GND (SIGNALREF GND) (NETJOINS)) (NET VCC (SIGNALREF VCC) ") + r.joins + ")";
        TesselDesignFixture f(Tessel_Replaced(Tessel_FixtureText("nets.vlx"), kNets, nets));
        Addr_BuildPinNetTable2(f.q());
        EXPECT_TRUE(f.q().pinNetBuilt) << r.joins;
        EXPECT_EQ(f.q().pinNetUsable, r.usable) << r.joins;
        EXPECT_EQ(f.q().pinNets.size(), r.entries) << r.joins;
        EXPECT_EQ(Tessel_MessageIds(), r.usable ? std::vector<int32_t>{} : std::vector<int32_t>{19070006}) << r.joins;
        EXPECT_EQ(Addr_NetOfPin(f.q(), f.ref(f.pin("C1", "P2"))).object, r.usable ? f.net("VCC") : 0u) << r.joins;
    }
}
