// The evaluated pad accessors over board_b's pad lists and pad definitions: instance layers,
// definition kinds, flashes, clearances and figures, every flash form's parameters, and an
// instance naming a definition the design lacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_b.h"
#include "tessel/rd_evalpad.h"

namespace {

// The helpers turn names from the design's text into references. They read the design state afresh
// on every call, so they still work after a test calls reopen, but a value fetched before a reopen
// belongs to the earlier design.
class RdEvalPad : public BoardB {
protected:
    FdsValue list(const char* name) { return d.child(state().design, "PADLIST", name); }
    FdsValue defn(const char* name) { return d.child(state().design, "PADDEFN", name); }
    // Instances start at entity 1 of the list, so `at` 1 is the first one. The parameter hides the
    // method of the same name, hence `this->list`.
    ObjectRef inst(const char* list, uint16_t at) { return d.ref(FDSformGetEntity(this->list(list), at)); }
    // Entity 1 of a definition is the form that holds its flash, and entity 0 of that form is the
    // flash itself.
    FdsValue detail(const char* defn) { return FDSformGetEntity(this->defn(defn), 1); }
};

// PL_BOND with an instance of every definition kind and one of a definition the design lacks.
std::string everyKind() {
    // The replaced text includes the parenthesis that closes the list, so the two new instances
    // land at positions 4 and 5 and the first three keep theirs.
    return BoardB_With("(PADINST PD_ISO BOTTOM))", "(PADINST PD_ISO BOTTOM) (PADINST PD_CON TOP) (PADINST PD_NONE TOP))");
}

// An empty list and a wrong object both count 0. The walk tells them apart: the empty list still
// gets an iterator, while the pad code gets null and PI_WRONG_TYPE.
TEST_F(RdEvalPad, PadListsCountAndWalkTheirInstances) {
    const ObjectRef bond = d.ref(list("PL_BOND")), empty = d.ref(list("PL_EMPTY"));
    EXPECT_EQ(RdPadList_CountInsts(d.r, &bond, &s), 3);
    EXPECT_EQ(s, 0);
    const FdsValue l = list("PL_BOND");
    EXPECT_EQ(walk(RdPadList_GetInstSet(d.r, &bond, &s), Iter_NextPadInst),
              (std::vector<FdsValue>{FDSformGetEntity(l, 1), FDSformGetEntity(l, 2), FDSformGetEntity(l, 3)}));
    EXPECT_EQ(RdPadList_CountInsts(d.r, &empty, &s), 0);
    IterNode* it = RdPadList_GetInstSet(d.r, &empty, &s);
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(Iter_NextPadInst(d.r, it, &s)->object, 0u) << "an empty list ends at once";
    Iter_Free(d.r, it, &s);
    const ObjectRef code = padCode("PC_VIA");
    EXPECT_EQ(RdPadList_CountInsts(d.r, &code, &s), 0);
    EXPECT_EQ(s, PI_WRONG_TYPE);
    EXPECT_EQ(RdPadList_GetInstSet(d.r, &code, &s), nullptr);
    EXPECT_EQ(s, PI_WRONG_TYPE);
}

TEST_F(RdEvalPad, EachInstanceReadsItsLayerKindFlashClearanceAndFigures) {
    reopen(everyKind());
    // `kindStatus` is also the status expected of the flash and figure calls, since all of them
    // need the definition. Clearance has its own column because PD_RND resolves and still has
    // none: 0 with PI_NOT_IN_DATASET, against PI_FAILED when the definition is missing.
    const struct {
        uint16_t at;
        const char *layer, *defn;
        int32_t kind, kindStatus, clearance, clearStatus;
        uint16_t figures;
    } rows[] = {
        {1, "TOP", "PD_RND", RD_PADDEFN_POS, 0, 0, PI_NOT_IN_DATASET, 1},
        {2, "INNER", "PD_CLR", RD_PADDEFN_NEG, 0, 150, 0, 0},
        {3, "BOTTOM", "PD_ISO", RD_PADDEFN_NEGISO, 0, 175, 0, 0},
        {4, "TOP", "PD_CON", RD_PADDEFN_NEGCON, 0, 125, 0, 2},
        {5, "TOP", nullptr, RD_PADDEFN_NONE, PI_FAILED, 0, PI_FAILED, 0},
    };
    for (const auto& row : rows) {
        ObjectRef i = inst("PL_BOND", row.at);
        // The flash expected below carries the same 55, so the accessor has to hand on the
        // qualifier of the instance instead of setting one of its own.
        i.qualifier = 55;
        EXPECT_EQ(*RdEvalPad_GetLayer(d.r, &i, &s), layer(row.layer)) << row.at;
        // Status 0 holds for row 5 too: the layer is named by the instance, so a missing
        // definition does not stop it from being read.
        EXPECT_EQ(s, 0) << row.at;
        EXPECT_EQ(RdEvalPad_GetKind(d.r, &i, &s), row.kind) << row.at;
        EXPECT_EQ(s, row.kindStatus) << row.at;
        // In order: qualifier, container, object and index. The missing definition must give an
        // empty reference, still through a pointer that can be dereferenced.
        const ObjectRef flash = row.defn ? ObjectRef{55, detail(row.defn), FDSformGetEntity(detail(row.defn), 0), 0}
                                         : ObjectRef{};
        EXPECT_EQ(*RdEvalPad_GetFlash(d.r, &i, &s), flash) << row.at;
        EXPECT_EQ(s, row.kindStatus) << row.at;
        EXPECT_EQ(RdEvalPad_GetClearance(d.r, &i, &s), row.clearance) << row.at;
        EXPECT_EQ(s, row.clearStatus) << row.at;
        EXPECT_EQ(RdEvalPad_CountFigures(d.r, &i, &s), row.figures) << row.at;
        EXPECT_EQ(s, row.kindStatus) << row.at;
        IterNode* figures = RdEvalPad_GetFigureSet(d.r, &i, &s);
        EXPECT_EQ(s, row.kindStatus) << row.at;
        // No figures is not a failure: row 2 counts 0 and still gets an iterator, whose walk is
        // empty. Null is expected just for row 5, where the definition cannot be found.
        EXPECT_EQ(figures == nullptr, row.defn == nullptr) << row.at;
        if (figures) {
            EXPECT_EQ(walk(figures, Iter_NextFigure).size(), row.figures) << row.at;
        }
    }
}

// What one definition's flash must answer. Where `hasAux` is 0 the value reads 0 with
// PI_NOT_IN_DATASET, so a caller cannot take that 0 for a stored one.
struct FlashRowCase {
    const char* defn;
    const char* name;
    int32_t size;
    uint16_t hasAux;
    int32_t aux, auxStatus, angle;
    uint16_t mirrored;
    RdPoint displacement;
};

const FlashRowCase kFlashCases[] = {
    {"PD_RND", "round", 600, 0, 0, PI_NOT_IN_DATASET, 0, 0, {0, 0}},
    {"PD_CLR", "annular", 900, 1, 500, 0, 0, 0, {0, 0}},
    {"PD_ISO", "octagon", 800, 1, 300, 0, 22, 1, {0, 0}},
    {"PD_CON", "square", 700, 0, 0, PI_NOT_IN_DATASET, 0, 0, {0, 0}},
    {"PD_FGR", "finger", 500, 1, 1200, 0, 90, 1, {100, -50}},
    {"PD_BLT", "bullet", 450, 1, 900, 0, 270, 0, {0, 0}},
    {"PD_OBL", "oblong", 400, 1, 800, 0, 0, 0, {-20, 30}},
    {"PD_DMD", "diamond", 650, 0, 0, PI_NOT_IN_DATASET, 45, 1, {0, 0}},
    {"PD_USR", "thermal relief", 1000, 0, 0, PI_NOT_IN_DATASET, 45, 0, {0, 0}},
};

TEST_F(RdEvalPad, EveryFlashFormReadsItsParameters) {
    for (const FlashRowCase& row : kFlashCases) {
        // The reference is built from the definition, not through an instance, so forms that
        // PL_BOND does not place, such as PD_FGR, are reached as well.
        const ObjectRef f{0, detail(row.defn), FDSformGetEntity(detail(row.defn), 0), 0};
        EXPECT_STREQ(RdFlash_GetShapeName(d.r, &f, &s), row.name) << row.defn;
        EXPECT_EQ(s, 0) << row.defn;
        EXPECT_EQ(RdFlash_GetSize(d.r, &f, &s), row.size) << row.defn;
        EXPECT_EQ(RdFlash_GetSize2(d.r, &f, &s), row.size) << row.defn;
        EXPECT_EQ(RdFlash_HasAuxValue(d.r, &f, &s), row.hasAux) << row.defn;
        EXPECT_EQ(RdFlash_HasAuxValue2(d.r, &f, &s), row.hasAux) << row.defn;
        // Having no auxiliary value is an ordinary answer of 0 with status 0; reading the value is
        // what fails.
        EXPECT_EQ(s, 0) << row.defn;
        EXPECT_EQ(RdFlash_GetAuxValue(d.r, &f, &s), row.aux) << row.defn;
        EXPECT_EQ(s, row.auxStatus) << row.defn;
        EXPECT_EQ(RdFlash_GetAngle(d.r, &f, &s), row.angle) << row.defn;
        EXPECT_EQ(RdFlash_IsMirrored(d.r, &f, &s), row.mirrored) << row.defn;
        EXPECT_EQ(RdFlash_IsMirrored2(d.r, &f, &s), row.mirrored) << row.defn;
        const RdPoint p = RdFlash_GetDisplacement(d.r, &f, &s);
        EXPECT_EQ(p.x, row.displacement.x) << row.defn;
        EXPECT_EQ(p.y, row.displacement.y) << row.defn;
        // In rows without an auxiliary value the status was PI_NOT_IN_DATASET a few calls earlier,
        // so this also shows that a later success overwrites an old failure.
        EXPECT_EQ(s, 0) << row.defn;
    }
}

TEST_F(RdEvalPad, AUserFlashNameIsCutToOneHundredTwentyCharacters) {
    // The lengths sit on both sides of the limit: 120 is kept whole, 121 loses one character and
    // 200 loses 80.
    for (size_t length : {120u, 121u, 200u}) {
        const std::string name(length, 'u');
        reopen(BoardB_With("(FLASHUSR \"thermal relief\"", "(FLASHUSR \"" + name + "\""));
        const ObjectRef f{0, detail("PD_USR"), FDSformGetEntity(detail("PD_USR"), 0), 0};
        EXPECT_EQ(std::string(RdFlash_GetShapeName(d.r, &f, &s)), name.substr(0, 120)) << length;
    }
}

TEST_F(RdEvalPad, AReferenceThatIsNoFlashFailsEveryFlashAccessor) {
    // The two references fail differently: `i` is a real object of another form and gives
    // PI_WRONG_TYPE, while the empty `none` gives PI_NO_OBJECT.
    const ObjectRef i = inst("PL_BOND", 1), none{};
    EXPECT_STREQ(RdFlash_GetShapeName(d.r, &i, &s), "");
    EXPECT_EQ(s, PI_WRONG_TYPE);
    EXPECT_EQ(RdFlash_GetSize(d.r, &i, &s), 0);
    EXPECT_EQ(s, PI_WRONG_TYPE);
    EXPECT_EQ(RdFlash_HasAuxValue(d.r, &i, &s), 0);
    EXPECT_EQ(s, PI_WRONG_TYPE);
    EXPECT_EQ(RdFlash_GetAuxValue(d.r, &i, &s), 0);
    EXPECT_EQ(s, PI_WRONG_TYPE);
    EXPECT_EQ(RdFlash_GetAngle(d.r, &i, &s), 0);
    EXPECT_EQ(s, PI_WRONG_TYPE);
    EXPECT_EQ(RdFlash_IsMirrored(d.r, &i, &s), 0);
    EXPECT_EQ(s, PI_WRONG_TYPE);
    EXPECT_EQ(RdFlash_GetDisplacement(d.r, &none, &s).x, 0);
    EXPECT_EQ(s, PI_NO_OBJECT);
    // The pad accessors are checked with a pad list, the form that holds the instances, which must
    // not pass for an instance itself.
    const ObjectRef list = d.ref(this->list("PL_BOND"));
    EXPECT_EQ(RdEvalPad_GetKind(d.r, &list, &s), RD_PADDEFN_NONE);
    EXPECT_EQ(s, PI_WRONG_TYPE);
    EXPECT_EQ(*RdEvalPad_GetLayer(d.r, &list, &s), ObjectRef{});
    EXPECT_EQ(s, PI_WRONG_TYPE);
}

} // namespace
