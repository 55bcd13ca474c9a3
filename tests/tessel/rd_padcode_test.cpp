// The pad code accessors over board_b's three pad codes (a drilled via code with a drill symbol,
// a generated code with two stacks of one side, a code without description), its pad
// assignments, and the stack lookups the reader core finds pads on layers with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_b.h"
#include "tessel/rd_padcode.h"

namespace {

// Runs the pad code accessors on a loaded board and compares their answers with objects picked out
// of the same board by position. A call that reports a status writes it to the shared s, and the
// next such call overwrites it, so a status must be checked before another accessor runs. Tables
// with a row per code, side or assignment feed the same calls. Tests that need other data load an
// edited board first and look their references up only after that.
class RdPadCode : public BoardB {
protected:
    // PC_BARE has no such child, so the result may be used only for a code that has a description.
    FdsValue descOf(const char* code) { return d.child(padCode(code).object, "PADCODEDESC"); }
    // Positions count from 0 and leave out the form's keyword. They are the same numbers an
    // ObjectRef holds as its index.
    FdsValue entityOf(FdsValue form, uint16_t at) { return FDSformGetEntity(form, at); }
    // The objects an iterator steps to, each checked to carry the qualifier.
    std::vector<FdsValue> walkCarrying(IterNode* it, ObjectRef* (*next)(PiReader&, IterNode*, int32_t*), uint32_t q) {
        std::vector<FdsValue> out;
        for (const ObjectRef& ref : walkRefs(it, next)) {
            // A wrong qualifier is reported without ending the walk, so the caller still gets the
            // full list to compare. An empty walk checks nothing here and shows up only in that
            // comparison.
            EXPECT_EQ(ref.qualifier, q);
            out.push_back(ref.object);
        }
        return out;
    }
};

struct DrillRow {
    const char* code;
    uint16_t hasDesc, generated, hasDrill, plated;
    // flagStatus belongs to questions that need only the description, drillStatus to those that
    // need a drill as well. PC_SMD tells them apart: it has a description but no drill, so it
    // expects 0 for the first and PI_ABSENT for the second.
    int32_t flagStatus, size, drillStatus;
    const char *name, *letter, *symbol;
    uint16_t items, assigns, teardrops;
};

// The rows go from a drill, to a description without a drill, to no description. The name "plated
// drill 0" is the first 14 characters of the board's "plated drill 0.3mm".
const DrillRow kCodes[] = {
    {"PC_VIA", 1, 0, 1, 1, 0, 300, 0, "plated drill 0", "A", "cross", 3, 2, 1},
    {"PC_SMD", 1, 1, 0, 0, 0, 0, PI_ABSENT, "", "", "", 0, 3, 0},
    {"PC_BARE", 0, 0, 0, 0, PI_NOT_IN_DATASET, 0, PI_NOT_IN_DATASET, "", "", "", 0, 0, 0},
};

TEST_F(RdPadCode, EachCodeReadsItsDescriptionDrillAndCounts) {
    for (const DrillRow& row : kCodes) {
        const ObjectRef c = padCode(row.code);
        EXPECT_EQ(RdPadCode_HasDesc(d.r, &c, &s), row.hasDesc) << row.code;
        // For PC_BARE the missing description is the answer itself, so the status stays 0 where
        // the later questions give PI_NOT_IN_DATASET.
        EXPECT_EQ(s, 0) << row.code;
        EXPECT_EQ(RdPadCode_IsGenerated(d.r, &c, &s), row.generated) << row.code;
        EXPECT_EQ(s, row.flagStatus) << row.code;
        EXPECT_EQ(RdPadCode_HasDrill(d.r, &c, &s), row.hasDrill) << row.code;
        EXPECT_EQ(s, row.flagStatus) << row.code;
        EXPECT_EQ(RdPadCode_IsPlated(d.r, &c, &s), row.plated) << row.code;
        EXPECT_EQ(s, row.flagStatus) << "no drill is no fault of the plating question: " << row.code;
        EXPECT_EQ(RdPadCode_GetDrillSize(d.r, &c, &s), row.size) << row.code;
        EXPECT_EQ(s, row.drillStatus) << row.code;
        EXPECT_STREQ(RdPadCode_GetDrillName(d.r, &c, &s), row.name) << row.code;
        EXPECT_EQ(s, row.drillStatus) << row.code;
        EXPECT_STREQ(RdPadCode_GetDrillLetter(d.r, &c, &s), row.letter) << row.code;
        EXPECT_EQ(s, row.drillStatus) << row.code;
        EXPECT_STREQ(RdPadCode_GetDrillSymbolName(d.r, &c, &s), row.symbol) << row.code;
        EXPECT_EQ(s, row.drillStatus) << row.code;
        // Symbol items hang below the drill, so PC_SMD gives 0 with PI_ABSENT here, yet its 3
        // assignments are counted with status 0.
        EXPECT_EQ(RdPadCode_CountDrillSymbolItems(d.r, &c, &s), row.items) << row.code;
        EXPECT_EQ(s, row.drillStatus) << row.code;
        EXPECT_EQ(RdPadCode_CountAssigns(d.r, &c, &s), row.assigns) << row.code;
        EXPECT_EQ(s, row.flagStatus) << row.code;
        EXPECT_EQ(RdPadCode_CountTeardropAssigns(d.r, &c, &s), row.teardrops) << row.code;
        EXPECT_EQ(s, row.flagStatus) << row.code;
        // The technology does not come from the description, so PC_BARE gets it as well, with
        // status 0.
        EXPECT_EQ(*RdPadCode_GetTechnology(d.r, &c, &s), d.ref(state().technology)) << row.code;
        EXPECT_EQ(s, 0) << row.code;
    }
}

TEST_F(RdPadCode, DrillTextsAreCutToTheirLimits) {
    const struct {
        const char *from, *keyword;
        // length is what the board holds and limit the most that comes back. A name of 13 stays
        // whole, 14 just fits and 20 comes back as 14; a letter text of 7 comes back as 6.
        size_t length, limit;
        const char* (*text)(PiReader&, const ObjectRef*, int32_t*);
    } rows[] = {
        {"(NAME \"plated drill 0.3mm\")", "NAME", 13, 14, RdPadCode_GetDrillName},
        {"(NAME \"plated drill 0.3mm\")", "NAME", 14, 14, RdPadCode_GetDrillName},
        {"(NAME \"plated drill 0.3mm\")", "NAME", 20, 14, RdPadCode_GetDrillName},
        {"(DRILLLETTER \"A\")", "DRILLLETTER", 6, 6, RdPadCode_GetDrillLetter},
        {"(DRILLLETTER \"A\")", "DRILLLETTER", 7, 6, RdPadCode_GetDrillLetter},
        {"(DRILLLETTER \"A\")", "DRILLLETTER", 9, 6, RdPadCode_GetDrillLetter},
    };
    for (const auto& row : rows) {
        const std::string given(row.length, 'x');
        reopen(BoardB_With(row.from, std::string("(") + row.keyword + " \"" + given + "\")"));
        // Looked up inside the loop because each row has loaded a new board.
        const ObjectRef c = padCode("PC_VIA");
        // substr leaves a text shorter than the limit as it is, so one expression serves the rows
        // on both sides of the limit.
        EXPECT_EQ(std::string(row.text(d.r, &c, &s)), given.substr(0, row.limit)) << row.keyword << row.length;
    }
}

TEST_F(RdPadCode, SetsWalkTheirMembersCarryingTheQualifier) {
    ObjectRef via = padCode("PC_VIA");
    // The number marks the code's reference; finding it on a member shows that the iterator passed
    // it on.
    via.qualifier = 4242;
    // The symbol lies two levels below the description, inside DRILL.
    const FdsValue desc = descOf("PC_VIA"), symbol = d.child(d.child(desc, "DRILL"), "DRILLSYMBOL");
    // Comparing whole vectors checks count and board order together. The items start at position
    // 1, as position 0 of the symbol is not one of them.
    EXPECT_EQ(walkCarrying(RdPadCode_GetDrillSymbolItemSet(d.r, &via, &s), Iter_NextSymbolItem, 4242),
              (std::vector<FdsValue>{entityOf(symbol, 1), entityOf(symbol, 2), entityOf(symbol, 3)}));
    EXPECT_EQ(walkCarrying(RdPadCode_GetAssignSet(d.r, &via, &s), Iter_NextPadAssign, 4242),
              (std::vector<FdsValue>{entityOf(desc, 1), entityOf(desc, 2)}));
    EXPECT_EQ(walkCarrying(RdPadCode_GetAssignSet2(d.r, &via, &s), Iter_NextPadAssign, 4242).size(), 2u);
    // The description keeps assignments at 1 and 2, stacks at 3 and 4 and the teardrop assignment
    // at 5, so each set has to pick its own kind out of one mixed list.
    EXPECT_EQ(walkCarrying(RdPadCode_GetTeardropAssignSet(d.r, &via, &s), Iter_NextTdAssign, 4242),
              (std::vector<FdsValue>{entityOf(desc, 5)}));
    // Here the pads are members of the stack at position 3, not of the description, so the
    // positions start again at 1.
    EXPECT_EQ(walkCarrying(RdPadCode_GetStackPadSet(d.r, &via, RD_SIDE_TOP, &s), Iter_NextPad, 4242),
              (std::vector<FdsValue>{entityOf(entityOf(desc, 3), 1), entityOf(entityOf(desc, 3), 2),
                                     entityOf(entityOf(desc, 3), 3)}));
}

TEST_F(RdPadCode, TheFirstStackOfASideWinsAndAMissingSideHasNone) {
    const struct {
        const char* code;
        int32_t side;
        int stackAt;  // -1: none
        uint16_t pads;
        // The two differ when a side has no stack: the search takes that as a plain answer with
        // status 0, while opening a set on it gives PI_ABSENT. Without a description the search
        // gives PI_NOT_IN_DATASET, the set still PI_ABSENT.
        int32_t findStatus, setStatus;
    } rows[] = {
        {"PC_VIA", RD_SIDE_TOP, 3, 3, 0, 0},     {"PC_VIA", RD_SIDE_BOTTOM, 4, 1, 0, 0},
        {"PC_SMD", RD_SIDE_TOP, 4, 1, 0, 0},     {"PC_SMD", RD_SIDE_BOTTOM, -1, 0, 0, PI_ABSENT},
        {"PC_VIA", RD_SIDE_NONE, -1, 0, 0, PI_ABSENT},
        {"PC_BARE", RD_SIDE_TOP, -1, 0, PI_NOT_IN_DATASET, PI_ABSENT},
    };
    for (const auto& row : rows) {
        ObjectRef c = padCode(row.code);
        c.qualifier = 9;
        const FdsValue desc = descOf(row.code);
        // A found stack comes with the description as its parent and its position as index: the
        // bottom of PC_VIA is {9, desc, entity 4, 4}. A miss still keeps the qualifier 9, so it is
        // not equal to ObjectRef{}; test the object field to detect it.
        const ObjectRef expected = row.stackAt < 0 ? ObjectRef{9, 0, 0, ADDR_NO_INDEX}
                                                   : ObjectRef{9, desc, entityOf(desc, static_cast<uint16_t>(row.stackAt)),
                                                               static_cast<uint16_t>(row.stackAt)};
        EXPECT_EQ(RdPadCode_FindStack(d.r, c, row.side, &s), expected) << row.code << row.side;
        EXPECT_EQ(s, row.findStatus) << row.code << row.side;
        EXPECT_EQ(RdPadCode_FindStack2(d.r, c, row.side, &s), expected) << row.code << row.side;
        EXPECT_EQ(RdPadCode_CountStackPads(d.r, &c, row.side, &s), row.pads) << row.code << row.side;
        EXPECT_EQ(s, row.findStatus) << row.code << row.side;
        // The set is null exactly in the rows without a stack, so callers must check it before
        // stepping.
        IterNode* it = RdPadCode_GetStackPadSet(d.r, &c, row.side, &s);
        EXPECT_EQ(s, row.setStatus) << row.code << row.side;
        EXPECT_EQ(it == nullptr, row.stackAt < 0) << row.code << row.side;
        // The set was opened but not walked, so it is released here. This writes s again, which is
        // why the set's status is checked first.
        if (it) Iter_Free(d.r, it, &s);
    }
}

TEST_F(RdPadCode, AssignmentsGiveTheirLayerTypeLayerAndShape) {
    const struct {
        const char* code;
        uint16_t at;
        int32_t type;
        // Only the RD_LAYERTYPE_LAYER row names a layer. The other types expect an empty reference
        // with status 0, so having no layer is not a failure.
        const char *layer, *shape;
    } rows[] = {
        {"PC_VIA", 1, RD_LAYERTYPE_ALL, nullptr, "RND60"},    {"PC_VIA", 2, RD_LAYERTYPE_LAYER, "INNER", "ANN80"},
        {"PC_SMD", 1, RD_LAYERTYPE_ELEC, nullptr, "FNG"},     {"PC_SMD", 2, RD_LAYERTYPE_LOADED, nullptr, "OCT"},
        {"PC_SMD", 3, RD_LAYERTYPE_SPEC, nullptr, "SQR"},
    };
    for (const auto& row : rows) {
        ObjectRef a = d.ref(entityOf(descOf(row.code), row.at));
        a.qualifier = 31;
        EXPECT_EQ(RdPadAssign_GetLayerType(d.r, &a, &s), row.type) << row.shape;
        EXPECT_EQ(s, 0);
        // The layer is expected as layer() gives it, without the assignment's 31, whereas the
        // shape below must carry that qualifier.
        EXPECT_EQ(*RdPadAssign_GetLayer(d.r, &a, &s), row.layer ? layer(row.layer) : ObjectRef{}) << row.shape;
        EXPECT_EQ(s, 0) << row.shape;
        ObjectRef shape = padShape(row.shape);
        shape.qualifier = 31;
        EXPECT_EQ(*RdPadAssign_GetShape(d.r, &a, &s), shape) << row.shape;
        EXPECT_EQ(s, 0) << row.shape;
    }
}

TEST_F(RdPadCode, AnAssignmentNamingNoShapeOfTheLibraryFindsNone) {
    // Changes the third assignment of PC_SMD so that its name matches no shape.
    reopen(BoardB_With("(PADASSIGN SQR (SPECLAYERS))", "(PADASSIGN NOSHAPE (SPECLAYERS))"));
    const ObjectRef a = d.ref(entityOf(descOf("PC_SMD"), 3));
    EXPECT_EQ(RdPadAssign_GetShape(d.r, &a, &s)->object, 0u);
    // An unresolved name is not reported: the status is 0 and only the zero object tells the
    // caller.
    EXPECT_EQ(s, 0);
}

TEST_F(RdPadCode, ReferencesOfAnotherFormFailTheirChecks) {
    const ObjectRef shape = padShape("RND60"), none{};
    const ObjectRef code = padCode("PC_VIA");
    for (const ObjectRef* ref : {&shape, &none}) {
        // A real object of the wrong form and an empty reference are told apart by status alone;
        // the returned values are the same for both.
        const int32_t expected = ref == &shape ? PI_WRONG_TYPE : PI_NO_OBJECT;
        EXPECT_EQ(RdPadCode_HasDesc(d.r, ref, &s), 0);
        EXPECT_EQ(s, expected);
        EXPECT_EQ(RdPadCode_GetDrillSize(d.r, ref, &s), 0);
        EXPECT_EQ(s, expected);
        EXPECT_STREQ(RdPadCode_GetDrillLetter(d.r, ref, &s), "");
        EXPECT_EQ(s, expected);
        EXPECT_EQ(RdPadCode_GetAssignSet(d.r, ref, &s), nullptr);
        EXPECT_EQ(s, expected);
        EXPECT_EQ(RdPadCode_GetStackPadSet(d.r, ref, RD_SIDE_TOP, &s), nullptr);
        EXPECT_EQ(s, expected);
        EXPECT_EQ(*RdPadCode_GetTechnology(d.r, ref, &s), ObjectRef{});
        EXPECT_EQ(s, expected);
    }
    // A pad code holds assignments but is not one, so the assignment accessors must refuse it too.
    EXPECT_EQ(RdPadAssign_GetLayerType(d.r, &code, &s), RD_LAYERTYPE_FAILED);
    EXPECT_EQ(s, PI_WRONG_TYPE);
    EXPECT_EQ(*RdPadAssign_GetShape(d.r, &code, &s), ObjectRef{});
    EXPECT_EQ(s, PI_WRONG_TYPE);
    EXPECT_EQ(*RdPadAssign_GetLayer(d.r, &code, &s), ObjectRef{});
    EXPECT_EQ(s, PI_WRONG_TYPE);
}

TEST_F(RdPadCode, TheReaderCoreFindsThePadOfASideOnALayer) {
    const FdsValue via = descOf("PC_VIA"), smd = descOf("PC_SMD");
    const FdsValue viaTop = entityOf(via, 3), viaBottom = entityOf(via, 4), smdTop = entityOf(smd, 4);
    // These lookups take and return bare values and report no status; a result of 0 means that the
    // side has no stack.
    EXPECT_EQ(Pi_PadCodeAssignment(padCode("PC_VIA").object, RD_SIDE_TOP), viaTop);
    EXPECT_EQ(RdPadCode_FindStackValue(padCode("PC_SMD").object, RD_SIDE_TOP), smdTop) << "the first of the side";
    EXPECT_EQ(Pi_PadCodeAssignment(padCode("PC_BARE").object, RD_SIDE_TOP), 0u);
    const struct {
        const char* code;
        int32_t side;
        const char* layer;
        // Three outcomes must stay distinct. A pad on the layer gives stack, pad and position,
        // such as 2 for INNER in the top stack of PC_VIA. A stack without a pad on that layer is
        // still named as parent, with object 0. No stack at all gives an empty reference.
        ObjectRef expected;
    } rows[] = {
        {"PC_VIA", RD_SIDE_TOP, "INNER", {0, viaTop, entityOf(viaTop, 2), 2}},
        {"PC_VIA", RD_SIDE_TOP, "BOTTOM", {0, viaTop, entityOf(viaTop, 3), 3}},
        {"PC_VIA", RD_SIDE_BOTTOM, "TOP", {0, viaBottom, 0, ADDR_NO_INDEX}},
        {"PC_SMD", RD_SIDE_TOP, "BOTTOM", {0, smdTop, 0, ADDR_NO_INDEX}},
        {"PC_SMD", RD_SIDE_BOTTOM, "TOP", ObjectRef{}},
        {"PC_BARE", RD_SIDE_TOP, "TOP", ObjectRef{}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Util_PadCodeRef(d.r.query, padCode(row.code), row.side, layer(row.layer)), row.expected)
            << row.code << " " << row.layer;
        EXPECT_EQ(Util_FindStackPad(d.r.query, padCode(row.code), row.side, layer(row.layer)), row.expected);
    }
    // Layer 0 matches no pad, and the stack is still handed back as parent.
    EXPECT_EQ(RdPadCode_FindStackPad(d.r.query, viaTop, 0), (ObjectRef{0, viaTop, 0, ADDR_NO_INDEX}));
    // A bare identifier stands where a stack form belongs. The lookup must end without a pad and
    // return the value it was given as parent.
    const FdsValue notAStack = Tessel_Ident("TOP");
    EXPECT_EQ(RdPadCode_FindStackPad(d.r.query, notAStack, layer("TOP").object), (ObjectRef{0, notAStack, 0, ADDR_NO_INDEX}))
        << "a value that is no form holds no pads";
}

} // namespace

namespace {

// The letter is the number 7 instead of a string. The accessor neither converts it to text nor
// reports it: the result is empty with status 0.
TEST_F(RdPadCode, ADrillTextOfAnotherValueKindReadsEmpty) {
    d.open(BoardB_With("(DRILLLETTER \"A\")", "(DRILLLETTER 7)"));
    // Stops the test if the edited board does not open, since the checks below would then say
    // nothing about the letter.
    ASSERT_EQ(d.status, 0);
    const ObjectRef c = padCode("PC_VIA");
    EXPECT_STREQ(RdPadCode_GetDrillLetter(d.r, &c, &s), "");
    EXPECT_EQ(s, 0);
}

} // namespace
