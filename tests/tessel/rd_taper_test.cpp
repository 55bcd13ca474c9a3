// The pad taper and bond pad accessors over board_b's ground net: a fixed taper with figures and
// isolations and a bare one, a bond pad with every optional member and a plain one; the data set
// guards, a pad code the library lacks and the qualifiers that carry each placement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_b.h"
#include "tessel/rd_taper.h"

namespace {

class RdTaper : public BoardB {
protected:
    FdsValue nth(const char* keyword, int n) {
        const FdsValue g = net("GND").object;
        for (int32_t i = 0; i < FDSformGetCount(g); ++i) {
            const FdsValue e = FDSformGetEntity(g, static_cast<uint16_t>(i));
            if (FdsKindOf(e) == FDS_FORM && std::string(FDSformGetKeywordPtr(e)) == keyword && n-- == 0) return e;
        }
        return 0;
    }
    ObjectRef taper(int n) { return d.ref(nth("PADTAPER", n)); }
    ObjectRef bond(const char* name) { return member(net("GND").object, "BONDPAD", name); }
    std::vector<uint32_t> qualifiers(IterNode* it, ObjectRef* (*next)(PiReader&, IterNode*, int32_t*)) {
        std::vector<uint32_t> out;
        for (const ObjectRef& ref : walkRefs(it, next)) out.push_back(ref.qualifier);
        return out;
    }
};

TEST_F(RdTaper, TapersReadTheirLayerFixingFiguresAndIsolations) {
    const ObjectRef fixed = taper(0), bare = taper(1);
    EXPECT_EQ(*RdPadTaper_GetLayer(d.r, &fixed, &s), layer("TOP"));
    EXPECT_EQ(s, 0);
    EXPECT_EQ(*RdPadTaper_GetLayer(d.r, &bare, &s), layer("BOTTOM"));
    EXPECT_EQ(RdPadTaper_IsFixed(d.r, &fixed, &s), 1);
    EXPECT_EQ(RdPadTaper_IsFixed(d.r, &bare, &s), 0);
    EXPECT_EQ(RdPadTaper_CountFigures(d.r, &fixed, &s), 2);
    EXPECT_EQ(qualifiers(RdPadTaper_GetFigureSet(d.r, &fixed, &s), Iter_NextFigure),
              (std::vector<uint32_t>{fixed.object, fixed.object}))
        << "the taper's figures carry the taper";
    EXPECT_EQ(RdPadTaper_CountIsolations(d.r, &fixed, &s), 2);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(qualifiers(RdPadTaper_GetIsolationSet(d.r, &fixed, &s), Iter_NextPPIsolate),
              (std::vector<uint32_t>{fixed.container, fixed.container}))
        << "the isolations carry the net";
    EXPECT_EQ(RdPadTaper_CountFigures(d.r, &bare, &s), 0);
    IterNode* it = RdPadTaper_GetFigureSet(d.r, &bare, &s);
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(Iter_NextFigure(d.r, it, &s)->object, 0u);
    Iter_Free(d.r, it, &s);
    EXPECT_EQ(RdPadTaper_CountIsolations(d.r, &bare, &s), 0);
    EXPECT_EQ(s, 0);
}

TEST_F(RdTaper, WithoutRouteIsolationsTheIsolationsAreStatusTwoAndTheRestAnswers) {
    reopen(BoardB_Dataset("(DATASET ARCHIVE PAD_EVAL ROUTE_RULES)"));
    const ObjectRef t = taper(0);
    EXPECT_EQ(RdPadTaper_CountIsolations(d.r, &t, &s), 0);
    EXPECT_EQ(s, PI_NOT_IN_DATASET);
    EXPECT_EQ(RdPadTaper_GetIsolationSet(d.r, &t, &s), nullptr);
    EXPECT_EQ(s, PI_NOT_IN_DATASET);
    EXPECT_EQ(RdPadTaper_GetLayer(d.r, &t, &s)->object, layer("TOP").object);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(RdPadTaper_CountFigures(d.r, &t, &s), 2);
    EXPECT_EQ(s, 0);
}

TEST_F(RdTaper, BondPadsReadTheirPlacementLayersAndPin) {
    const ObjectRef b1 = bond("B1"), b2 = bond("B2");
    const RdPoint p1 = RdBondPad_GetPosition(d.r, &b1, &s), p2 = RdBondPad_GetPosition(d.r, &b2, &s);
    EXPECT_EQ(p1.x, 5000);
    EXPECT_EQ(p1.y, -6000);
    EXPECT_EQ(p2.x, -100);
    EXPECT_EQ(p2.y, 200);
    EXPECT_EQ(RdBondPad_GetOrientation(d.r, &b1, &s), 90);
    EXPECT_EQ(RdBondPad_GetOrientation(d.r, &b2, &s), 0);
    EXPECT_EQ(s, 0) << "no orientation is no fault";
    EXPECT_EQ(RdBondPad_IsFixed(d.r, &b1, &s), 1);
    EXPECT_EQ(RdBondPad_IsFixed(d.r, &b2, &s), 0);
    EXPECT_EQ(*RdBondPad_GetTopLayer(d.r, &b1, &s), layer("TOP"));
    EXPECT_EQ(*RdBondPad_GetBottomLayer(d.r, &b1, &s), layer("BOTTOM"));
    EXPECT_EQ(*RdBondPad_GetBottomLayer(d.r, &b2, &s), layer("TOP"));
    const FdsValue u3 = d.child(state().design, "COMPONENT", "U3");
    EXPECT_EQ(*RdBondPad_GetCompPin(d.r, &b1, &s), d.ref(d.child(u3, "COMPPIN", "P1")));
    EXPECT_EQ(s, 0);
    EXPECT_EQ(*RdBondPad_GetCompPin(d.r, &b2, &s), ObjectRef{});
    EXPECT_EQ(s, 0);
}

TEST_F(RdTaper, APadCodeAndItsPadsCarryTheBondPad) {
    const ObjectRef b1 = bond("B1"), b2 = bond("B2");
    EXPECT_EQ(RdBondPad_FindPadCode(d.r, &b1, &s), padCode("PC_VIA"));
    EXPECT_EQ(RdBondPad_FindPadCode2(d.r, &b2, &s), padCode("PC_SMD"));
    ObjectRef code = padCode("PC_VIA");
    code.qualifier = b1.object;
    EXPECT_EQ(*RdBondPad_GetPadCode(d.r, &b1, &s), code);
    EXPECT_EQ(s, 0);
    const FdsValue top = d.child(d.child(padCode("PC_VIA").object, "PADCODEDESC"), "PADSTACK");
    const struct {
        const char* layer;
        ObjectRef expected;
    } rows[] = {
        {"INNER", {b1.object, top, FDSformGetEntity(top, 2), 2}},
        {"BOTTOM", {b1.object, top, FDSformGetEntity(top, 3), 3}},
        {"SILK", {b1.object, top, 0, ADDR_NO_INDEX}},
    };
    for (const auto& row : rows) {
        const ObjectRef l = layer(row.layer);
        EXPECT_EQ(*RdBondPad_GetPadOnLayer(d.r, &b1, &l, &s), row.expected) << row.layer;
        EXPECT_EQ(s, 0) << row.layer;
    }
    const ObjectRef via = member(net("GND").object, "VIA", "V1");
    EXPECT_EQ(*RdBondPad_GetPadOnLayer(d.r, &b1, &via, &s), ObjectRef{});
    EXPECT_EQ(s, PI_WRONG_TYPE) << "the layer argument is checked too";
}

TEST_F(RdTaper, APadCodeTheLibraryLacksGivesNoPadCodeAndNoPad) {
    reopen(BoardB_With("(PADCODEREF PC_SMD) (LAYERRANGE TOP TOP)", "(PADCODEREF NOCODE) (LAYERRANGE TOP TOP)"));
    const ObjectRef b2 = bond("B2"), top = layer("TOP");
    EXPECT_EQ(RdBondPad_GetPadCode(d.r, &b2, &s)->object, 0u);
    EXPECT_EQ(s, 0);
    const ObjectRef pad = *RdBondPad_GetPadOnLayer(d.r, &b2, &top, &s);
    EXPECT_EQ(pad.object, 0u);
    EXPECT_EQ(pad.index, ADDR_NO_INDEX);
    EXPECT_EQ(s, 0);
}

TEST_F(RdTaper, PadListsOfBondPadsAnswerOnlyWithEvaluatedPads) {
    const ObjectRef b1 = bond("B1"), b2 = bond("B2");
    EXPECT_EQ(RdBondPad_HasPadList(d.r, &b1, &s), 1);
    EXPECT_EQ(s, 0);
    ObjectRef list = member(state().design, "PADLIST", "PL_BOND");
    list.qualifier = d.child(b1.object, "PADLISTREF");
    EXPECT_EQ(*RdBondPad_GetPadList(d.r, &b1, &s), list) << "the list carries its reference";
    EXPECT_EQ(RdBondPad_HasPadList(d.r, &b2, &s), 0);
    EXPECT_EQ(*RdBondPad_GetPadList(d.r, &b2, &s), ObjectRef{});
    EXPECT_EQ(s, 0);
    reopen(BoardB_Dataset("(DATASET ARCHIVE ROUTE_ISO ROUTE_RULES)"));
    const ObjectRef again = bond("B1");
    EXPECT_EQ(RdBondPad_HasPadList(d.r, &again, &s), 0);
    EXPECT_EQ(s, PI_NOT_IN_DATASET);
    EXPECT_EQ(*RdBondPad_GetPadList(d.r, &again, &s), ObjectRef{});
    EXPECT_EQ(s, PI_NOT_IN_DATASET);
}

TEST_F(RdTaper, ReferencesOfTheOtherFormFailTheirChecks) {
    const ObjectRef t = taper(0), b = bond("B1"), top = layer("TOP");
    EXPECT_EQ(*RdPadTaper_GetLayer(d.r, &b, &s), ObjectRef{});
    EXPECT_EQ(s, PI_WRONG_TYPE);
    EXPECT_EQ(RdPadTaper_CountFigures(d.r, &b, &s), 0);
    EXPECT_EQ(s, PI_WRONG_TYPE);
    EXPECT_EQ(RdPadTaper_GetIsolationSet(d.r, &b, &s), nullptr);
    EXPECT_EQ(s, PI_WRONG_TYPE);
    EXPECT_EQ(RdBondPad_GetPosition(d.r, &t, &s).x, 0);
    EXPECT_EQ(s, PI_WRONG_TYPE);
    EXPECT_EQ(*RdBondPad_GetPadCode(d.r, &t, &s), ObjectRef{});
    EXPECT_EQ(s, PI_WRONG_TYPE);
    EXPECT_EQ(*RdBondPad_GetPadOnLayer(d.r, &t, &top, &s), ObjectRef{});
    EXPECT_EQ(s, PI_WRONG_TYPE);
    EXPECT_EQ(RdBondPad_HasPadList(d.r, &t, &s), 0);
    EXPECT_EQ(s, PI_WRONG_TYPE);
}

} // namespace
