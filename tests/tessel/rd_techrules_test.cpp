// The technology description's values and design rules over board_b, each as the fixture gives it
// by hand; the data set guards, the text limits, the drill pad kinds, the stacked via separation
// and a technology without a description.
#include <gtest/gtest.h>

#include <string>

#include "board_b.h"
#include "tessel/rd_techrules.h"

namespace {

using RuleValue = int32_t (*)(PiReader&, const ObjectRef*, int32_t*);

struct DesignRuleRow {
    const char* name;
    RuleValue rule;
    int32_t value, failure;
};

const DesignRuleRow kDesignRules[] = {
    {"memory route", RdTech_GetMemoryRouteMode, 43003, RD_MEM_NONE},
    {"power route", RdTech_GetPowerRouteMode, 44002, RD_PWR_NONE},
    {"large x", RdTech_GetLargeCompX, 25000, 0},
    {"large y", RdTech_GetLargeCompY, 15000, 0},
    {"plane path", RdTech_GetPlanePathWidth, 250, 0},
    {"plane clearance", RdTech_GetPlaneClearance, 300, 0},
    {"min miter", RdTech_GetMinMiter, 100, 0},
    {"max miter", RdTech_GetMaxMiter, 500, 0},
    {"rotation rule", RdTech_GetCompRotationRule, 45001, RD_CR_NONE},
    {"rotation angle", RdTech_GetCompRotationAngle, 90, 0},
    {"swap rule", RdTech_GetCompSwapRule, 46003, RD_CS_NONE},
    {"min track", RdTech_GetMinTrackWidth, 150, 0},
    {"acid trap", RdTech_GetAcidTrapAngle, 60, 0},
    {"drill separation", RdTech_GetDrillSeparation, 200, 0},
    {"inner pads", RdTech_GetInnerPadSuppression, 47003, RD_PADSUP_NONE},
    {"oversize", RdTech_GetPadOversizeBasis, 48001, RD_DRILLBASIS_NONE},
    {"min neck", RdTech_GetMinNeckLength, 400, 0},
    {"min unneck", RdTech_GetMinUnneckLength, 450, 0},
    {"min bond", RdTech_GetMinWireBondLength, 1000, 0},
    {"max bond", RdTech_GetMaxWireBondLength, 5000, 0},
    {"drill tolerance", RdTech_GetDrillTolerance, 25, 0},
    {"tie width", RdTech_GetTieWidth, 180, 0},
    {"max tear", RdTech_GetMaxTearWidth, 700, 0},
    {"draw height", RdTech_GetDrillDrawHeight, 1200, 0},
    {"draw distance", RdTech_GetDrillDrawDistance, 3000, 0},
    {"draw angle", RdTech_GetDrillDrawAngle, 45, 0},
    {"stack horizontal", RdTech_GetStackSepHorizontal, 120, 0},
    {"stack vertical", RdTech_GetStackSepVertical, 130, 0},
};

using TechFlag = uint16_t (*)(PiReader&, const ObjectRef*, int32_t*);
using TechText = const char* (*)(PiReader&, const ObjectRef*, int32_t*);
using TechRef = ObjectRef* (*)(PiReader&, const ObjectRef*, int32_t*);

class RdTechRules : public BoardB {};

TEST_F(RdTechRules, EveryDesignRuleReadsItsValue) {
    const ObjectRef t = tech();
    for (const DesignRuleRow& row : kDesignRules) {
        s = -1;
        EXPECT_EQ(row.rule(d.r, &t, &s), row.value) << row.name;
        EXPECT_EQ(s, 0) << row.name;
    }
    EXPECT_EQ(RdTech_GetDrillDrawPad(d.r, &t, &s), (StdPadRecord{RD_STDPAD_ROUND, 1500, 0, 0, 700, 0}));
    EXPECT_EQ(s, 0);
}

TEST_F(RdTechRules, TheDescriptionNamesItsTechnologiesAndOuterLayers) {
    const ObjectRef t = tech();
    EXPECT_EQ(RdTech_HasTechDesc(d.r, &t, &s), 1);
    EXPECT_EQ(s, 0);
    const struct {
        TechText text;
        const char* value;
    } texts[] = {{RdTech_GetBoardTechName, "twenty chara"}, {RdTech_GetPackTechName, "surface"},
                 {RdTech_GetPadTechName, "round pads"}};
    for (const auto& row : texts) {
        EXPECT_STREQ(row.text(d.r, &t, &s), row.value);
        EXPECT_EQ(s, 0) << row.value;
    }
    const struct {
        TechRef ref;
        const char* layer;
    } layers[] = {{RdTech_GetTopSurfLayer, "TOP"}, {RdTech_GetBotSurfLayer, "BOTTOM"},
                  {RdTech_GetTopElecLayer, "TOP"}, {RdTech_GetBotElecLayer, "BOTTOM"}};
    for (const auto& row : layers) {
        EXPECT_EQ(*row.ref(d.r, &t, &s), layer(row.layer)) << row.layer;
        EXPECT_EQ(s, 0) << row.layer;
    }
    EXPECT_EQ(*RdTech_GetDrillDrawFont(d.r, &t, &s), member(state().textInfo, "FONT", "DRILLFONT"));
    EXPECT_EQ(s, 0);
}

TEST_F(RdTechRules, TechnologyNamesAreCutToTwelveCharacters) {
    for (size_t length : {11u, 12u, 13u, 20u}) {
        const std::string name = std::string(length, 'b');
        reopen(BoardB_With("(BOARDTECH \"twenty character txt\")", "(BOARDTECH \"" + name + "\")"));
        const ObjectRef t = tech();
        EXPECT_EQ(std::string(RdTech_GetBoardTechName(d.r, &t, &s)), name.substr(0, 12)) << length;
    }
}

TEST_F(RdTechRules, RouteSettingsAnswerOnlyWithRouteRules) {
    const ObjectRef t = tech();
    EXPECT_EQ(RdTech_ViasUnderComps(d.r, &t, &s), 1);
    EXPECT_EQ(RdTech_TracksUnderComps(d.r, &t, &s), 0);
    EXPECT_EQ(RdTech_GetViaGrid(d.r, &t, &s), 500);
    EXPECT_EQ(RdTech_GetSystemGrid(d.r, &t, &s), 50);
    EXPECT_EQ(RdTech_GetTrackGrid(d.r, &t, &s), 0) << "an absent grid";
    EXPECT_EQ(s, 0);
    reopen(BoardB_Dataset("(DATASET ARCHIVE PAD_EVAL)"));
    const ObjectRef u = tech();
    for (RuleValue grid : {RdTech_GetViaGrid, RdTech_GetSystemGrid, RdTech_GetTrackGrid}) {
        s = -1;
        EXPECT_EQ(grid(d.r, &u, &s), 0);
        EXPECT_EQ(s, PI_NOT_IN_DATASET);
    }
    EXPECT_EQ(RdTech_ViasUnderComps(d.r, &u, &s), 0);
    EXPECT_EQ(s, PI_NOT_IN_DATASET);
    EXPECT_EQ(RdTech_GetMinTrackWidth(d.r, &u, &s), 150) << "the design rules have no guard";
    EXPECT_EQ(s, 0);
}

TEST_F(RdTechRules, ArchiveSettingsAnswerOnlyInArchiveOrPartialDesigns) {
    const ObjectRef t = tech();
    EXPECT_EQ(RdTech_AutoGenXover(d.r, &t, &s), 1);
    EXPECT_STREQ(RdTech_GetDefaultTopAlternate(d.r, &t, &s), "top alternate ");
    EXPECT_EQ(s, 0);
    EXPECT_STREQ(RdTech_GetDefaultBotAlternate(d.r, &t, &s), "bottom");
    EXPECT_EQ(s, 0);
    const ObjectRef resistor = *RdTech_GetResistor(d.r, &t, &s);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(resistor.object, 0u);
    EXPECT_EQ(resistor.index, ADDR_NO_INDEX);
    reopen(BoardB_Dataset("(DATASET PAD_EVAL ROUTE_RULES)"));
    const ObjectRef u = tech();
    EXPECT_EQ(RdTech_AutoGenXover(d.r, &u, &s), 0);
    EXPECT_EQ(s, PI_NOT_IN_DATASET);
    for (TechText alternate : {RdTech_GetDefaultTopAlternate, RdTech_GetDefaultBotAlternate}) {
        EXPECT_STREQ(alternate(d.r, &u, &s), "");
        EXPECT_EQ(s, PI_NOT_IN_DATASET);
    }
    EXPECT_EQ(*RdTech_GetResistor(d.r, &u, &s), ObjectRef{});
    EXPECT_EQ(s, PI_NOT_IN_DATASET);
}

TEST_F(RdTechRules, AbsentAlternatesAreAFailedReadAndLongOnesAreCutToFourteen) {
    reopen(BoardB_With("(DEFALTERNATE \"top alternate twenty\" \"bottom\")", ""));
    const ObjectRef t = tech();
    for (TechText alternate : {RdTech_GetDefaultTopAlternate, RdTech_GetDefaultBotAlternate}) {
        EXPECT_STREQ(alternate(d.r, &t, &s), "");
        EXPECT_EQ(s, PI_FAILED);
    }
    for (size_t length : {13u, 14u, 15u}) {
        const std::string name(length, 'a');
        reopen(BoardB_With("\"top alternate twenty\"", "\"" + name + "\""));
        const ObjectRef u = tech();
        EXPECT_EQ(std::string(RdTech_GetDefaultTopAlternate(d.r, &u, &s)), name.substr(0, 14)) << length;
    }
}

TEST_F(RdTechRules, EachDrillPadTypeGivesItsStandardKind) {
    const struct {
        const char* type;
        int32_t kind;
    } rows[] = {{"PAD_ANNULAR", RD_STDPAD_ANNULAR}, {"PAD_DIAMOND", RD_STDPAD_DIAMOND},
                {"PAD_ROUND", RD_STDPAD_ROUND},     {"PAD_SQUARE", RD_STDPAD_SQUARE}};
    for (const auto& row : rows) {
        reopen(BoardB_With("(DRILLPAD PAD_ROUND", std::string("(DRILLPAD ") + row.type));
        const ObjectRef t = tech();
        EXPECT_EQ(RdTech_GetDrillDrawPad(d.r, &t, &s), (StdPadRecord{row.kind, 1500, 0, 0, 700, 0})) << row.type;
        EXPECT_EQ(s, 0) << row.type;
    }
}

TEST_F(RdTechRules, StackedViasWithoutSeparationHaveNoSeparationValues) {
    const struct {
        const char* stack;
        uint16_t stacked, separated;
    } rows[] = {{"(STACKVIAS)", 1, 0}, {"", 0, 0}};
    for (const auto& row : rows) {
        reopen(BoardB_With("(STACKVIAS (STACKSEPN 120 130))", row.stack));
        const ObjectRef t = tech();
        EXPECT_EQ(RdTech_HasViaHoles(d.r, &t, &s), 1);
        EXPECT_EQ(RdTech_HasInnerViaSuppression(d.r, &t, &s), 0);
        EXPECT_EQ(RdTech_HasStackVias(d.r, &t, &s), row.stacked) << row.stack;
        EXPECT_EQ(RdTech_HasStackSeparation(d.r, &t, &s), row.separated) << row.stack;
        EXPECT_EQ(s, 0) << row.stack;
        EXPECT_EQ(RdTech_GetStackSepHorizontal(d.r, &t, &s), 0) << row.stack;
        EXPECT_EQ(s, PI_NOT_IN_DATASET) << row.stack;
        EXPECT_EQ(RdTech_GetStackSepVertical(d.r, &t, &s), 0) << row.stack;
        EXPECT_EQ(s, PI_NOT_IN_DATASET) << row.stack;
    }
}

TEST_F(RdTechRules, ARuleTheDescriptionLacksIsAFailedReadNotAZeroRule) {
    reopen(BoardB_With("(MITERING 100 500)", ""));
    const ObjectRef t = tech();
    EXPECT_EQ(RdTech_GetMinMiter(d.r, &t, &s), 0);
    EXPECT_EQ(s, PI_FAILED);
    EXPECT_EQ(RdTech_GetAcidTrapAngle(d.r, &t, &s), 60);
    EXPECT_EQ(s, 0);
}

TEST_F(RdTechRules, WithoutADescriptionEveryValueFailsWithStatusTwo) {
    reopen(BoardB_WithoutDescription());
    const ObjectRef t = tech();
    EXPECT_EQ(RdTech_HasTechDesc(d.r, &t, &s), 0);
    EXPECT_EQ(s, 0);
    for (const DesignRuleRow& row : kDesignRules) {
        s = -1;
        EXPECT_EQ(row.rule(d.r, &t, &s), row.failure) << row.name;
        EXPECT_EQ(s, PI_NOT_IN_DATASET) << row.name;
    }
    for (TechFlag flag : {RdTech_ViasUnderComps, RdTech_AutoGenXover, RdTech_HasViaHoles, RdTech_HasStackSeparation}) {
        s = -1;
        EXPECT_EQ(flag(d.r, &t, &s), 0);
        EXPECT_EQ(s, PI_NOT_IN_DATASET);
    }
    for (TechText text : {RdTech_GetBoardTechName, RdTech_GetDefaultTopAlternate}) {
        EXPECT_STREQ(text(d.r, &t, &s), "");
        EXPECT_EQ(s, PI_NOT_IN_DATASET);
    }
    for (TechRef ref : {RdTech_GetTopSurfLayer, RdTech_GetResistor, RdTech_GetDrillDrawFont}) {
        EXPECT_EQ(*ref(d.r, &t, &s), ObjectRef{});
        EXPECT_EQ(s, PI_NOT_IN_DATASET);
    }
    EXPECT_EQ(RdTech_GetDrillDrawPad(d.r, &t, &s), StdPadRecord{});
    EXPECT_EQ(s, PI_NOT_IN_DATASET);
}

TEST_F(RdTechRules, AReferenceThatIsNoTechnologyFailsEveryAccessor) {
    const ObjectRef design = d.ref(state().design);
    for (const DesignRuleRow& row : kDesignRules) {
        EXPECT_EQ(row.rule(d.r, &design, &s), row.failure) << row.name;
        EXPECT_EQ(s, PI_WRONG_TYPE) << row.name;
    }
    EXPECT_EQ(RdTech_HasTechDesc(d.r, &design, &s), 0);
    EXPECT_EQ(s, PI_WRONG_TYPE);
    EXPECT_STREQ(RdTech_GetPadTechName(d.r, &design, &s), "");
    EXPECT_EQ(s, PI_WRONG_TYPE);
    EXPECT_EQ(*RdTech_GetBotElecLayer(d.r, &design, &s), ObjectRef{});
    EXPECT_EQ(s, PI_WRONG_TYPE);
    EXPECT_EQ(RdTech_GetViaGrid(d.r, &design, &s), 0);
    EXPECT_EQ(s, PI_WRONG_TYPE);
}

} // namespace

namespace {

TEST_F(RdTechRules, ADrillPadTypeOfNoStandardKindIsStatusNineWithItsSizes) {
    d.open(BoardB_With("(DRILLPAD PAD_ROUND", "(DRILLPAD TOP"));
    ASSERT_EQ(d.status, 0);
    const ObjectRef t = tech();
    EXPECT_EQ(RdTech_GetDrillDrawPad(d.r, &t, &s), (StdPadRecord{RD_STDPAD_NONE, 1500, 0, 0, 700, 0}));
    EXPECT_EQ(s, PI_WRONG_TYPE);
}

} // namespace

namespace {

TEST_F(RdTechRules, EachReferenceLivesInItsOwnSlotUntilItsAccessorRunsAgain) {
    const ObjectRef t = tech();
    const ObjectRef* topSurf = RdTech_GetTopSurfLayer(d.r, &t, &s);
    const ObjectRef* botSurf = RdTech_GetBotSurfLayer(d.r, &t, &s);
    const ObjectRef* topElec = RdTech_GetTopElecLayer(d.r, &t, &s);
    const ObjectRef* botElec = RdTech_GetBotElecLayer(d.r, &t, &s);
    const ObjectRef* font = RdTech_GetDrillDrawFont(d.r, &t, &s);
    const ObjectRef* resistor = RdTech_GetResistor(d.r, &t, &s);
    EXPECT_EQ(*topSurf, layer("TOP"));
    EXPECT_EQ(*botSurf, layer("BOTTOM"));
    EXPECT_EQ(*topElec, layer("TOP"));
    EXPECT_EQ(*botElec, layer("BOTTOM"));
    EXPECT_EQ(font->object, d.child(state().textInfo, "FONT", "DRILLFONT"));
    EXPECT_EQ(resistor->object, 0u);
    const ObjectRef design = d.ref(state().design);
    RdTech_GetTopSurfLayer(d.r, &design, &s);
    EXPECT_EQ(*topSurf, ObjectRef{}) << "a failed call clears its own slot";
    EXPECT_EQ(*botSurf, layer("BOTTOM"));
}

} // namespace
