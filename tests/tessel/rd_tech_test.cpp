// The technology's library and rule-list counts and iterators over board_b: the counts by hand,
// the members each iterator walks, the archive guard of the rule lists, a technology without a
// description and references that are no TECHNOLOGY.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_b.h"
#include "tessel/rd_tech.h"

namespace {

using TechCount = uint16_t (*)(PiReader&, const ObjectRef*, int32_t*);
using TechGetSet = IterNode* (*)(PiReader&, const ObjectRef*, int32_t*);
using TechNext = ObjectRef* (*)(PiReader&, IterNode*, int32_t*);

struct ListRow {
    const char* name;
    TechCount count;
    TechGetSet get;
    TechNext next;
    uint16_t members;
    const char* holder;  // the form whose members the iterator walks, below the technology
    const char* member;
};

const ListRow kLibraries[] = {
    {"materials", RdTech_CountMaterials, RdTech_GetMaterialSet, Iter_NextMaterial, 2, "MATERIALLIB", "MATERIAL"},
    {"stack", RdTech_CountStackLayers, RdTech_GetLayerSet, Iter_NextLayer, 4, "LAYERSTACK", "LAYER"},
    {"global", RdTech_CountGlobalLayers, RdTech_GetGlobalLayerSet, Iter_NextGlbLayer, 1, "GLOBALLAYERS", "GLBLAYER"},
    {"pad codes", RdTech_CountPadCodes, RdTech_GetPadCodeSet, Iter_NextPadCode, 3, "PADCODELIB", "PADCODE"},
    {"pad shapes", RdTech_CountPadShapes, RdTech_GetPadShapeSet, Iter_NextPadShape, 10, "PADCODELIB", "PADSHAPE"},
    {"pad symbols", RdTech_CountPadSymbols, RdTech_GetPadSymbolSet, Iter_NextPadSymbol, 1, "PADCODELIB", "PADSYMBOL"},
    {"teardrops", RdTech_CountTeardrops, RdTech_GetTeardropSet, Iter_NextTeardrop, 2, "PADCODELIB", "TEARDROP"},
};

const ListRow kDescribed[] = {
    {"swap", RdTech_CountSwapLayers, RdTech_GetSwapLayerSet, Iter_NextSwapLayer, 1, "SWAPLAYERLIST", "SWAPLAYER"},
    {"drill", RdTech_CountDrillLayers, RdTech_GetDrillLayerSet, Iter_NextDrillLayer, 2, "DRILLLAYERLIST", "DRILLLAYER"},
};

struct RuleRow {
    const char* member;
    TechCount count;
    TechGetSet get;
    TechNext next;
    int32_t kind;
    uint16_t members;
};

const RuleRow kRules[] = {
    {"ALTSWAP", RdTech_CountAltSwaps, RdTech_GetAltSwapSet, Pi_NextAltSwap, 1001, 0},
    {"COMPSPACE", RdTech_CountCompSpaces, RdTech_GetCompSpaceSet, Iter_NextCompSpace, 1022, 0},
    {"CONDPASTE", RdTech_CountCondPastes, RdTech_GetCondPasteSet, Iter_NextCondPaste, 1023, 0},
    {"DECOUPLE", RdTech_CountDecouples, RdTech_GetDecoupleSet, Iter_NextDecouple, 1032, 0},
    {"NETCLASS", RdTech_CountNetClasses, RdTech_GetNetClassSet, Iter_NextNetClass, 1068, 2},
    {"OPTSPACING", RdTech_CountOptSpacings, RdTech_GetOptSpacingSet, Iter_NextOptSpacing, 1071, 0},
    {"PACKALTCLASS", RdTech_CountPackAltClasses, RdTech_GetPackAltClassSet, Iter_NextPackAltClass, 1088, 0},
    {"PLCCAT", RdTech_CountPlcCats, RdTech_GetPlcCatSet, Iter_NextPlcCat, 1100, 0},
    {"POWERTREE", RdTech_CountPowerTrees, RdTech_GetPowerTreeSet, Iter_NextPowerTree, 1101, 1},
    {"RESPASTE", RdTech_CountResPastes, RdTech_GetResPasteSet, Iter_NextResPaste, 1108, 0},
    {"SPACINGCLASS", RdTech_CountSpacingClasses, RdTech_GetSpacingClassSet, Iter_NextSpacingClass, 1115, 1},
    {"NETTERMINATE", RdTech_CountNetTerminates, RdTech_GetNetTerminateSet, Iter_NextNetTerminate, 1127, 0},
    {"TERMNETWORK", RdTech_CountTermNetworks, RdTech_GetTermNetworkSet, Iter_NextTermNetwork, 1128, 0},
    {"TREESPACING", RdTech_CountTreeSpacings, RdTech_GetTreeSpacingSet, Iter_NextTreeSpacing, 1133, 0},
    {"WILDCARDNET", RdTech_CountWildcardNets, RdTech_GetWildcardNetSet, Iter_NextWildcardNet, 1136, 0},
    {"XOVERPAIR", RdTech_CountXoverPairs, RdTech_GetXoverPairSet, Iter_NextXoverPair, 1142, 0},
};

// The members of a form of the keyword, in their order.
std::vector<FdsValue> membersOf(FdsValue holder, const char* keyword) {
    std::vector<FdsValue> out;
    for (int32_t i = 0; i < FDSformGetCount(holder); ++i) {
        const FdsValue e = FDSformGetEntity(holder, static_cast<uint16_t>(i));
        if (FdsKindOf(e) == FDS_FORM && std::string(FDSformGetKeywordPtr(e)) == keyword) out.push_back(e);
    }
    return out;
}

class RdTech : public BoardB {
protected:
    FdsValue holder(const char* keyword) {
        const FdsValue t = state().technology;
        return d.child(t, keyword) ? d.child(t, keyword) : d.child(d.child(t, "TECHDESC"), keyword);
    }
    void expectList(const ListRow& row, const ObjectRef& t) {
        EXPECT_EQ(row.count(d.r, &t, &s), row.members) << row.name;
        EXPECT_EQ(s, 0) << row.name;
        IterNode* it = row.get(d.r, &t, &s);
        EXPECT_EQ(s, 0) << row.name;
        ASSERT_NE(it, nullptr) << row.name;
        EXPECT_EQ(walk(it, row.next), membersOf(holder(row.holder), row.member)) << row.name;
    }
    void expectRefused(TechCount count, TechGetSet get, const ObjectRef* ref, int32_t status, const char* name) {
        s = -1;
        EXPECT_EQ(count(d.r, ref, &s), 0) << name;
        EXPECT_EQ(s, status) << name;
        s = -1;
        EXPECT_EQ(get(d.r, ref, &s), nullptr) << name;
        EXPECT_EQ(s, status) << name;
    }
};

TEST_F(RdTech, TheFixtureOpensClean) {
    for (const TesselMessage& m : Tessel_Messages()) ADD_FAILURE() << m.id << " " << m.line << " " << m.first;
    ASSERT_EQ(d.status, 0);
}

TEST_F(RdTech, EachLibraryAndDescriptionListCountsAndWalksItsMembers) {
    const ObjectRef t = tech();
    for (const ListRow& row : kLibraries) expectList(row, t);
    for (const ListRow& row : kDescribed) expectList(row, t);
}

TEST_F(RdTech, RuleListsOfAnArchiveOrPartialDesignCountAndWalk) {
    for (const char* dataset : {"(DATASET ARCHIVE)", "(DATASET PARTIAL)"}) {
        reopen(BoardB_Dataset(dataset));
        const ObjectRef t = tech();
        const FdsValue desc = d.child(state().technology, "TECHDESC");
        for (const RuleRow& row : kRules) {
            EXPECT_EQ(row.count(d.r, &t, &s), row.members) << row.member << dataset;
            EXPECT_EQ(s, 0) << row.member;
            EXPECT_EQ(RdTech_CountRules(d.r, &t, Tessel_TypeCode(row.member), &s), row.members) << row.member;
            const std::vector<FdsValue> expected = membersOf(desc, row.member);
            EXPECT_EQ(walk(row.get(d.r, &t, &s), row.next), expected) << row.member << dataset;
            EXPECT_EQ(walk(RdTech_GetRuleSet(d.r, &t, row.kind, &s), row.next), expected) << row.member;
        }
    }
}

TEST_F(RdTech, RuleListsOutsideArchiveDataAnswerStatusTwoEvenForANullReference) {
    reopen(BoardB_Dataset("(DATASET PAD_EVAL ROUTE_RULES)"));
    const ObjectRef t = tech(), none{};
    for (const ObjectRef* ref : {&t, &none}) {
        for (const RuleRow& row : kRules) expectRefused(row.count, row.get, ref, PI_NOT_IN_DATASET, row.member);
    }
    // The unguarded forms of the same questions and the libraries still answer.
    EXPECT_EQ(RdTech_CountRules(d.r, &t, Tessel_TypeCode("NETCLASS"), &s), 2);
    EXPECT_EQ(s, 0);
    for (const ListRow& row : kLibraries) expectList(row, t);
}

TEST_F(RdTech, WithoutADescriptionItsListsAnswerStatusTwoAndTheLibrariesStillAnswer) {
    reopen(BoardB_WithoutDescription());
    const ObjectRef t = tech();
    for (const ListRow& row : kDescribed) expectRefused(row.count, row.get, &t, PI_NOT_IN_DATASET, row.name);
    EXPECT_EQ(RdTech_CountRules(d.r, &t, Tessel_TypeCode("NETCLASS"), &s), 0);
    EXPECT_EQ(s, PI_NOT_IN_DATASET);
    EXPECT_EQ(RdTech_GetRuleSet(d.r, &t, 1068, &s), nullptr);
    EXPECT_EQ(s, PI_NOT_IN_DATASET);
    EXPECT_EQ(RdTech_CountNetClasses(d.r, &t, &s), 0);
    EXPECT_EQ(s, PI_NOT_IN_DATASET);
    for (const ListRow& row : kLibraries) expectList(row, t);
}

TEST_F(RdTech, AFormTypeOrKindTheDescriptionNeverListsIsEmptyWithoutFault) {
    const ObjectRef t = tech();
    EXPECT_EQ(RdTech_CountRules(d.r, &t, Tessel_TypeCode("LAYER"), &s), 0);
    EXPECT_EQ(s, 0);
    IterNode* it = RdTech_GetRuleSet(d.r, &t, 1054, &s);
    EXPECT_EQ(s, 0);
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(Iter_NextLayer(d.r, it, &s)->object, 0u);
    EXPECT_EQ(s, 0);
    Iter_Free(d.r, it, &s);
}

TEST_F(RdTech, AReferenceThatIsNoTechnologyFailsItsCheck) {
    const ObjectRef design = d.ref(state().design), none{};
    struct Row {
        const ObjectRef* ref;
        int32_t status;
    } rows[] = {{&design, PI_WRONG_TYPE}, {&none, PI_NO_OBJECT}};
    for (const Row& row : rows) {
        for (const ListRow& list : kLibraries) expectRefused(list.count, list.get, row.ref, row.status, list.name);
        for (const RuleRow& rule : kRules) expectRefused(rule.count, rule.get, row.ref, row.status, rule.member);
        EXPECT_EQ(RdTech_CountSwapLayers(d.r, row.ref, &s), 0);
        EXPECT_EQ(s, row.status);
    }
}

TEST_F(RdTech, WithNoDesignLoadedEveryAccessorAnswersStatusFifteen) {
    const ObjectRef t = tech();
    int32_t closed = 0;
    Pi_Close(d.r, &closed);
    for (const ListRow& row : kLibraries) {
        EXPECT_EQ(row.count(d.r, &t, &s), 0) << row.name;
        EXPECT_EQ(s, PI_NO_DESIGN) << row.name;
    }
}

} // namespace
