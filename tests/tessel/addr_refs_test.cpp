// Reference checks, iterator nodes and set iteration over a design of two components, three pins,
// two nets and two layers: statuses of the checks, walks in file order forwards and backwards,
// seeking, filters, node recycling, the reference slots and the end-of-run reports.
#include <gtest/gtest.h>

#include <vector>

#include "tessel/addr_query.h"
#include "tessel_query.h"

namespace {

TesselDesignFixture nets() { return TesselDesignFixture(Tessel_FixtureText("nets.vlx")); }

// The positions a forward walk of a set gives, until the end.
std::vector<int> forward(AddrQuery& q, int32_t set, FdsValue container) {
    std::vector<int> out;
    IterNode* it = Addr_NewIterator(q, set, container, 0);
    for (ObjectRef* r = Addr_IteratorNext(q, it); r->object && out.size() < 100; r = Addr_IteratorNext(q, it))
        out.push_back(r->index);
    Addr_FreeIterator(q, it);
    return out;
}

std::vector<int> backward(AddrQuery& q, int32_t set, FdsValue container) {
    std::vector<int> out;
    IterNode* it = Addr_NewIterator(q, set, container, 0);
    for (ObjectRef* r = Iter_Previous(q, it); r->object && out.size() < 100; r = Iter_Previous(q, it)) out.push_back(r->index);
    Addr_FreeIterator(q, it);
    return out;
}

int onlyR1(const ObjectRef& r) {
    const FdsValue name = FDSformGetEntity(r.object, 0);
    return strcmp(FDSstringGetPtrValue(name), "R1") == 0;
}
int none(const ObjectRef&) { return 0; }

} // namespace

TEST(TesselQueryChecks, NoDesignFailsEveryCheckWithStatus15) {
    TesselPool pool;
    AddrQuery q(Sem_GetSession());
    const ObjectRef some{0, 1, 0x80000001u, 0};
    int32_t status = -1;
    EXPECT_EQ(Addr_CheckDesignLoaded(q, &status), 1);
    EXPECT_EQ(status, 15);
    EXPECT_EQ(Addr_CheckReference(q, &some, &status), 1);
    EXPECT_EQ(status, 15);
    EXPECT_EQ(Addr_CheckObjectType(q, &some, Tessel_TypeCode("COMPONENT"), &status), 1);
    EXPECT_EQ(status, 15);
}

TEST(TesselQueryChecks, EmptyReferenceIs10BeforeTheTypeIsAsked) {
    TesselDesignFixture f = nets();
    AddrQuery& q = f.q();
    const ObjectRef empty{};
    const ObjectRef c1 = f.ref(f.component("C1"));
    struct Row {
        const ObjectRef* ref;
        const char* type;
        uint16_t failed;
        int32_t status;
    } rows[] = {
        {nullptr, "COMPONENT", 1, 10}, {&empty, "COMPONENT", 1, 10}, {&empty, "NET", 1, 10},
        {&c1, "NET", 1, 9},            {&c1, "COMPONENT", 0, 0},
    };
    for (const Row& r : rows) {
        int32_t status = -1;
        EXPECT_EQ(Addr_CheckObjectType(q, r.ref, Tessel_TypeCode(r.type), &status), r.failed) << r.type;
        EXPECT_EQ(status, r.status) << r.type;
    }
    int32_t status = -1;
    EXPECT_EQ(Addr_CheckReference(q, &empty, &status), 1);
    EXPECT_EQ(status, 10);
    EXPECT_EQ(Addr_CheckReference(q, &c1, &status), 0);
    EXPECT_EQ(status, 0);
}

TEST(TesselQueryChecks, AnchorsAndFormatFlagsOfTheOpenDesign) {
    struct Row {
        const char* format;
        uint16_t is30, atLeast4, atLeast5, is6;
    } rows[] = {{"3 0", 1, 0, 0, 0}, {"4 0", 0, 1, 0, 0}, {"5 0", 0, 1, 1, 0}, {"6 0", 0, 1, 1, 1},
                {"4 1", 0, 0, 0, 0}, {"7 0", 0, 0, 0, 0}, {"2 0", 0, 0, 0, 0}};
    for (const Row& r : rows) {
        TesselDesignFixture f(Tessel_Replaced(Tessel_FixtureText("nets.vlx"), "(FORMAT VORLAX 4 0)",
                                              std::string("(FORMAT VORLAX ") + r.format + ")"));
        const AddrDesignState& d = f.q().state;
        EXPECT_EQ(d.fmtIs30, r.is30) << r.format;
        EXPECT_EQ(d.fmtAtLeast4, r.atLeast4) << r.format;
        EXPECT_EQ(d.fmtAtLeast5, r.atLeast5) << r.format;
        EXPECT_EQ(d.fmtIs6, r.is6) << r.format;
        EXPECT_EQ(d.pinSignals, 0);
        EXPECT_EQ(d.layerStack, Tessel_Child(d.technology, "LAYERSTACK"));
        EXPECT_EQ(d.padCodeLib, Tessel_Child(d.technology, "PADCODELIB"));
        EXPECT_EQ(d.materialLib, Tessel_Child(d.technology, "MATERIALLIB"));
        EXPECT_EQ(d.signalList, Tessel_Child(d.design, "SIGNALLIST"));
        EXPECT_EQ(d.textInfo, Tessel_Child(d.design, "TEXTINFO"));
    }
    TesselPool pool;
    AddrQuery q(Sem_GetSession());
    EXPECT_EQ(Addr_FillDesignState(q, 0), 0);
    EXPECT_EQ(q.state.root, 0u);
    // A tree that never passed validation may lack an anchor: the open is refused.
    for (const char* cut : {"(SIGNALLIST)", "(TEXTINFO)", "(LAYERSTACK)"}) {
        const std::string text = Tessel_Replaced(Tessel_FixtureText("minimal.vlx"), cut, "");
        FdsValue root = 0;
        ASSERT_EQ(Addr_LoadDesign(Sem_GetSession(), 0, ADDR_SOURCE_BYTES, text.data(), text.size(), &root), 0);
        EXPECT_EQ(Addr_FillDesignState(q, root), 1) << cut;
        EXPECT_NE(q.state.design, 0u) << cut;
    }
}

TEST(TesselQuerySets, ForwardWalksGiveTheMembersInFileOrder) {
    TesselDesignFixture f = nets();
    AddrQuery& q = f.q();
    const FdsValue c1 = f.component("C1"), r1 = f.component("R1");
    EXPECT_EQ(forward(q, 1019, f.design()), (std::vector<int>{7, 8}));          // components, not the other members
    EXPECT_EQ(forward(q, 1067, f.design()), (std::vector<int>{9, 10}));         // nets
    EXPECT_EQ(forward(q, 1021, c1), (std::vector<int>{4, 5}));                  // pins
    EXPECT_EQ(forward(q, 1054, q.state.layerStack), (std::vector<int>{0, 1}));  // layers
    EXPECT_EQ(forward(q, 1012, r1), (std::vector<int>{5}));                     // attributes of a component
    EXPECT_EQ(forward(q, 1012, f.pin("C1", "P2")), (std::vector<int>{2}));     // and of a pin
    EXPECT_EQ(forward(q, 1012, f.net("GND")), (std::vector<int>{}));            // a net has none
    EXPECT_EQ(forward(q, 1063, c1), (std::vector<int>{4, 5}));                  // every member behind Required
    for (int32_t noSet : {1017, 1033, 1125, 1000, 1144, 5300, 5305, -1})
        EXPECT_EQ(forward(q, noSet, f.design()), (std::vector<int>{})) << noSet;
    EXPECT_TRUE(Tessel_Messages().empty());
}

TEST(TesselQuerySets, WalkOverAPathFromTheStartSkipsItsFirstPoint) {
    TesselDesignFixture f = nets();
    FdsValue path = 0, v = 0;
    FDSformCreate(0, FDS_NOKEY, "PATH", &path);
    for (int i = 1; i <= 3; ++i) FDSpointAdd(path, FDS_LAST, i, i, &v);
    EXPECT_EQ(forward(f.q(), 1113, path), (std::vector<int>{1, 2}));
    EXPECT_EQ(forward(f.q(), 1063, path), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(forward(f.q(), 1113, f.component("C1")), (std::vector<int>{4, 5}));
}

TEST(TesselQuerySets, EndOfAWalkStaysAtTheEnd) {
    TesselDesignFixture f = nets();
    AddrQuery& q = f.q();
    IterNode* it = Addr_NewIterator(q, 1054, q.state.layerStack, 77);
    EXPECT_EQ(*it->reference, (ObjectRef{77, q.state.layerStack, 0, 0xFFFF}));
    EXPECT_EQ(Addr_IteratorNext(q, it)->object, f.layer("TOP"));
    EXPECT_EQ(Addr_IteratorNext(q, it)->object, f.layer("BOTTOM"));
    for (int i = 0; i < 2; ++i) EXPECT_EQ(*Addr_IteratorNext(q, it), (ObjectRef{77, q.state.layerStack, 0, 0xFFFF}));
    Iter_Restart(it);
    EXPECT_EQ(Addr_IteratorNext(q, it)->index, 0);
    Addr_FreeIterator(q, it);
}

TEST(TesselQuerySets, BackwardWalksAndSeeking) {
    TesselDesignFixture f = nets();
    AddrQuery& q = f.q();
    EXPECT_EQ(backward(q, 1054, q.state.layerStack), (std::vector<int>{1, 0}));
    EXPECT_EQ(backward(q, 1019, f.design()), (std::vector<int>{8, 7}));
    EXPECT_EQ(backward(q, 1012, f.net("GND")), (std::vector<int>{}));

    IterNode* it = Addr_NewIterator(q, 1054, q.state.layerStack, 0);
    const ObjectRef top = f.ref(f.layer("TOP"));
    int32_t status = -1;
    Iter_SeekTo(q, it, &top, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Addr_IteratorNext(q, it)->object, f.layer("BOTTOM"));
    Iter_SeekTo(q, it, &top, &status);
    EXPECT_EQ(Iter_Previous(q, it)->object, 0u);
    EXPECT_EQ(Iter_Previous(q, it)->index, 0xFFFF);

    ObjectRef elsewhere = top;
    elsewhere.container = f.design();
    ObjectRef beyond = top;
    beyond.index = 2;
    const ObjectRef component = f.ref(f.component("C1"));
    const ObjectRef empty{};
    const ObjectRef* bads[] = {&elsewhere, &beyond, &component, &empty};
    for (const ObjectRef* bad : bads) {
        Iter_SeekTo2(q, it, bad, &status);
        EXPECT_EQ(status, 10);
    }
    Addr_FreeIterator(q, it);
    // Seeking is the layer stack's alone.
    EXPECT_EQ(Iter_CheckParent(q, 1054, f.layer("TOP")), 0);
    EXPECT_EQ(Iter_CheckParent(q, 1019, f.component("C1")), 1);
}

TEST(TesselQuerySets, FiltersSkipRejectedMembers) {
    TesselDesignFixture f = nets();
    AddrQuery& q = f.q();
    IterNode* it = Iter_SetFilter(Addr_NewIterator(q, 1019, f.design(), 0), onlyR1);
    EXPECT_EQ(Addr_IteratorNext(q, it)->object, f.component("R1"));
    EXPECT_EQ(Addr_IteratorNext(q, it)->object, 0u);
    Iter_Restart(it);
    EXPECT_EQ(Iter_Previous(q, it)->object, f.component("R1"));
    Iter_SetFilter(it, none);
    Iter_Restart(it);
    EXPECT_EQ(Addr_IteratorNext(q, it)->object, 0u);
    Addr_FreeIterator(q, it);
}

TEST(TesselQueryIterators, ReleasedNodesAreReusedInReverseOrderWithTheirReferences) {
    TesselPool pool;
    AddrQuery q(Sem_GetSession());
    IterNode* a = Addr_NewIterator(q, 1019, 0, 0);
    IterNode* b = Addr_NewIterator2(q, 1021, 0, 0);
    ObjectRef* refA = a->reference;
    Addr_FreeIterator(q, a);
    Addr_FreeIterator(q, b);
    EXPECT_EQ(Addr_IsIteratorFree(a), 1);
    EXPECT_EQ(Addr_NewIterator(q, 1054, 0, 0), b);
    IterNode* again = Addr_NewIterator(q, 1054, 0, 0);
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->reference, refA);
    EXPECT_EQ(Addr_IsIteratorFree(a), 0);
    EXPECT_EQ(Addr_IsIteratorOfSet(a, 1054), 1);
    EXPECT_EQ(Addr_IsIteratorOfSet(a, 1019), 0);
    Addr_FreeIterator(q, nullptr);  // reported on standard error, nothing else
    EXPECT_EQ(q.active, a);
}

TEST(TesselQueryIterators, ReleasingANodeTwiceLeavesTheListsWhole) {
    TesselPool pool;
    AddrQuery q(Sem_GetSession());
    IterNode* a = Addr_NewIterator(q, 1019, 0, 0);
    IterNode* b = Addr_NewIterator(q, 1019, 0, 0);
    Addr_FreeIterator(q, a);
    Addr_FreeIterator(q, a);
    // Twice on the free list, the node would be handed out to both new iterators.
    IterNode* c = Addr_NewIterator(q, 1019, 0, 0);
    IterNode* d = Addr_NewIterator(q, 1019, 0, 0);
    EXPECT_EQ(c, a);
    EXPECT_NE(d, a);
    EXPECT_NE(d, b);
    int active = 0;
    for (IterNode* n = q.active; n; n = n->next) ++active;
    EXPECT_EQ(active, 3);
}

TEST(TesselQueryIterators, EndOfRunReportsWhatWasStillHeld) {
    TesselPool pool;
    AddrQuery q(Sem_GetSession());
    Addr_NewIterator(q, 1019, 0, 0);
    Addr_NewIterator(q, 1054, 0, 0);
    Addr_FreeIterator(q, Addr_NewIterator(q, 1067, 0, 0));
    ObjectRef* kept = Iter_NewRef(q, 1, 2, 3, 4);
    ObjectRef* freed = Iter_NewRef(q, 5, 6, 7, 8);
    EXPECT_EQ(*kept, (ObjectRef{1, 2, 3, 4}));
    EXPECT_EQ(Iter_FreeRef(q, freed), 1);
    EXPECT_EQ(*freed, ObjectRef{});
    EXPECT_EQ(Iter_FreeRef(q, freed), 0);
    Iter_ResetRefSlot(q, 3);
    Tessel_Messages().clear();
    Iter_ReleaseRefs(q);
    Iter_ReleaseAll(q);
    EXPECT_EQ(Tessel_MessageIds(), (std::vector<int32_t>{19070003, 19070004, 19070005, 19070005}));
    EXPECT_EQ(Tessel_Messages()[2].first, "1054");  // newest first
    EXPECT_EQ(Tessel_Messages()[3].first, "1019");
    EXPECT_EQ(*kept, ObjectRef{});
    EXPECT_EQ(q.active, nullptr);
    EXPECT_TRUE(q.slots.empty());
    Tessel_Messages().clear();
    Iter_ReleaseRefs(q);
    Iter_ReleaseAll(q);
    EXPECT_TRUE(Tessel_Messages().empty());
}

TEST(TesselQuerySlots, IndexesOutsideTheTableAreReportedAndAnsweredInSlot0) {
    TesselPool pool;
    AddrQuery q(Sem_GetSession());
    struct Row {
        int32_t index;
        size_t slot;
        bool reported;
    } rows[] = {{-1, 0, true}, {0, 0, false}, {233, 233, false}, {ITER_REF_SLOTS - 1, size_t(ITER_REF_SLOTS - 1), false},
                 {ITER_REF_SLOTS, 0, true}, {100000, 0, true}};
    for (const Row& r : rows) {
        Tessel_Messages().clear();
        ObjectRef* s = Iter_ResetRefSlot(q, r.index);
        EXPECT_EQ(s, &q.slots[r.slot]) << r.index;
        EXPECT_EQ(*s, ObjectRef{});
        EXPECT_EQ(Tessel_MessageIds(), r.reported ? std::vector<int32_t>{19070012} : std::vector<int32_t>{}) << r.index;
    }
    EXPECT_EQ(q.slots.size(), size_t(ITER_REF_SLOTS));
    q.slots[5].object = 9;
    EXPECT_EQ(Iter_ResetRefSlot(q, 5)->object, 0u);
}

// The member kind of every set with a list attribute, as the query interface documents them.
const struct {
    int32_t code;
    const char* member;
} kSetMembers[] = {
    {1001, "ALTSWAP"}, {1002, "ANGLEDIM"}, {1003, "ANNOFIG"}, {1004, "ANNOHATCH"}, {1005, "ANNOSYMBOL"},
    {1006, "TEXT"}, {1007, "AREA"}, {1008, "COMPREF"}, {1009, "ASSOCERROR"}, {1010, "ASSOCERRORREF"},
    {1011, "ASSOCPART"}, {1012, "ATTRIBUTE"}, {1013, "ATTRDEF"}, {1014, "BASESIZE"}, {1015, "BONDPAD"},
    {1016, "CHARACTER"}, {1018, "COLOR"}, {1019, "COMPONENT"}, {1020, "COMPCOPPER"}, {1021, "COMPPIN"},
    {1022, "COMPSPACE"}, {1023, "CONDPASTE"}, {1024, "CONNECTION"}, {1025, "PADCONNECT"}, {1026, "CONSTRFIG"},
    {1027, "CONSTRPOINT"}, {1028, "COPHATCH"}, {1029, "COPPER"}, {1030, "COPPERTEXT"}, {1031, "COVERGLAZE"},
    {1032, "DECOUPLE"}, {1034, "DRILLLAYER"}, {1035, "ELEM"}, {1036, "ELEMTERM"}, {1037, "ELEMTERMREF"},
    {1038, "ERROR"}, {1039, "PADINST"}, {1041, "FIGURE"}, {1043, "FONT"}, {1044, "FONTSYMBOL"}, {1045, "CLSDGEOM"},
    {1046, "GLBLAYER"}, {1047, "GROUP"}, {1048, "HLINE"}, {1049, "ISLAND"}, {1050, "PADISOLATE"}, {1051, "PADISOSUP"},
    {1052, "JUNCPT"}, {1053, "KEEPOUT"}, {1054, "LAYER"}, {1055, "SWAPLAYER"}, {1056, "LYNMRF"}, {1057, "LEADERDIM"},
    {1058, "LINEARDIM"}, {1059, "MANDIEL"}, {1060, "MATERIAL"}, {1061, "MATRIX"}, {1062, "MTXLINE"},
    {1064, "DELAYLIMITS"}, {1065, "DEFPINORDER"}, {1066, "VIADELAY"}, {1067, "NET"}, {1068, "NETCLASS"},
    {1069, "COMPPINREF"}, {1071, "OPTSPACING"}, {1072, "PACKAGE"}, {1073, "PACKALT"}, {1074, "PACKTERM"},
    {1075, "PAD"}, {1076, "PADASSIGN"}, {1077, "PADCODE"}, {1078, "PADLIST"}, {1079, "PADSHAPE"}, {1080, "PADSYMBOL"},
    {1081, "PADTAPER"}, {1082, "PART"}, {1083, "CATEGORY"}, {1084, "PARTIALPP"}, {1085, "PARTTERM"},
    {1086, "PASTECOMBINE"}, {1087, "PASTESIZE"}, {1088, "PACKALTCLASS"}, {1094, "PACKALTTERM"}, {1098, "PLANE"},
    {1099, "PLNNMRF"}, {1100, "PLCCAT"}, {1101, "POWERTREE"}, {1103, "PPISOLATE"}, {1104, "PPPAD"}, {1105, "PPROUTE"},
    {1106, "PROBE"}, {1108, "RESPASTE"}, {1109, "RESPROFILE"}, {1110, "ROUTE"}, {1111, "ROUTEOUT"},
    {1112, "SAVEINFO"}, {1114, "SIGNAL"}, {1115, "SPACINGCLASS"}, {1116, "SPPOUTLINE"}, {1117, "SUBCIRCUITGROUP"},
    {1118, "SUBELEM"}, {1119, "FONTDESC"}, {1120, "SYMBOL"}, {1122, "SDNMRF"}, {1123, "TDASSIGN"}, {1124, "TEARDROP"},
    {1126, "TEMPLATE"}, {1127, "NETTERMINATE"}, {1128, "TERMNETWORK"}, {1129, "TESTPT"}, {1130, "TERMCOMP"},
    {1131, "TERMNET"}, {1132, "TERMPIN"}, {1133, "TREESPACING"}, {1134, "UNIT"}, {1135, "VIA"}, {1136, "WILDCARDNET"},
    {1137, "WCNATTR"}, {1138, "VPCEXC"}, {1139, "WCNWIDEXC"}, {1140, "WIREBOND"}, {1141, "XOVERDIEL"},
    {1142, "XOVERPAIR"}, {1143, "XOVERDIELREF"}, {5301, "ATTREXC"}, {5302, "LAYEREXC"}, {5303, "SIZEEXC"},
    {5304, "WILDCARDNETEXC"},
};

// Every set's attribute is a ZeroOrMore attribute of the parent type it is listed with, and a set
// with several parent types takes members of one kind under each.
TEST(TesselQuerySets, EverySetNamesAListAttributeOfItsParentType) {
    TesselPool pool;
    const ReaderSession& s = Sem_GetSession();
    int sets = 0;
    for (int32_t code = 0; code < 6000; ++code) {
        const char* types[14];
        int32_t ids[14];
        const int n = Iter_SetParents(code, types, ids, 14);
        if (n < 0) continue;
        ++sets;
        std::string member;
        for (int k = 0; k < n; ++k) {
            const SemFormTypeDesc* t = Sem_FormType(s, Tessel_TypeCode(types[k]));
            ASSERT_NE(t, nullptr) << code << " " << types[k];
            EXPECT_GE(ids[k], t->first[3]) << code << " " << types[k];
            EXPECT_LT(ids[k], t->first[3] + t->count[3]) << code << " " << types[k];
            const SemAttrDesc& d = s.tables->attributes[3][ids[k]];
            const char* name = Util_SchemaName(s, d.kind == SEM_K_FORM ? d.reference : d.valueType);
            const std::string here = name ? name : "?";
            if (k == 0) member = here;
            // The symbol objects of set 1121 are the one choice of two kinds of parent.
            if (code != 1121) {
                EXPECT_EQ(here, member) << code << " " << types[k];
            }
        }
    }
    EXPECT_EQ(sets, 131);
    for (const auto& m : kSetMembers) {
        const char* types[14];
        int32_t ids[14];
        ASSERT_GE(Iter_SetParents(m.code, types, ids, 14), 1) << m.code;
        const SemAttrDesc& d = s.tables->attributes[3][ids[0]];
        const char* name = Util_SchemaName(s, d.kind == SEM_K_FORM ? d.reference : d.valueType);
        EXPECT_STREQ(name, m.member) << m.code;
    }
    const char* types[14];
    int32_t ids[14];
    ASSERT_EQ(Iter_SetParents(1019, types, ids, 14), 1);
    EXPECT_STREQ(Util_SchemaName(s, s.tables->attributes[3][ids[0]].reference), "COMPONENT");
    EXPECT_EQ(Iter_SetParents(1063, types, ids, 14), 0);
    EXPECT_EQ(Iter_SetParents(1017, types, ids, 14), -1);
}
