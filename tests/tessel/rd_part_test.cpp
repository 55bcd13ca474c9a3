// The part and part-terminal accessors on the board fixture: description data cut to the buffers,
// flags, restrictions under the ROUTE_RULES guard, the package's mount type and symbol name, the
// terminals' pin functions, required signals, inner net names and element terminal references.
#include <gtest/gtest.h>

#include <string>

#include "rd_defn_fixture.h"
#include "tessel/rd_part.h"

namespace {

// Checks the part and part-terminal accessors, mostly from tables whose rows hold the expected
// value and status side by side. Expected references are put together from the same board,
// including the placing component that a reference carries as its qualifier. The status variable
// is local and starts at -1, so a first call that wrote no status would be noticed. Derived
// fixtures can pass in an edited board text.
class RdPart : public RdDefnTest {
protected:
    // Has to be written out because the constructor below suppresses the implicit one, and TEST_F
    // creates the fixture without arguments.
    RdPart() = default;
    explicit RdPart(const std::string& text) : RdDefnTest(text) {}
};

struct PartRow {
    const char* part;
    uint16_t hasDesc, forSubcircuit, terms;
    const char *description, *detail, *prefix;
    uint16_t polarized, swappable, padSuppress;
    int32_t track, via, mount;
    const char* symbol;
    // Two statuses, because mount type and symbol name come from the package. SUBPART has a
    // description but no package, so it expects 0 for the first and 2 for the second.
    int32_t descStatus, packageStatus;
};

TEST_F(RdPart, PartsAnswerFromTheirDescriptionCutToTheirBuffers) {
    // The expected texts of SO8PART are 64, 14 and 10 characters long, and its symbol name 14. The
    // description keeps the space at its end, since the cut goes by length and not by word.
    const PartRow rows[] = {
        {"SO8PART", 1, 0, 2, "octal line driver in a small outline package, eight leads, with ", "LINEDRIVER-SO8",
         "DRIVERPREF", 1, 0, 1, 17002, 17002, 15001, "SOIC8-SYMBOL-N", 0, 0},
        {"RES", 1, 0, 1, "thick film", "R", "R", 0, 1, 0, 17000, 17000, 15002, "chip", 0, 0},
        {"SUBPART", 1, 1, 2, "inner", "S", "S", 0, 0, 0, 17000, 17000, 15000, "", 0, 2},  // no package of its name
        {"CAP", 0, 0, 0, "", "", "", 0, 0, 0, 17000, 17000, 15000, "", 2, 2},                // no PARTDESC
    };
    for (const PartRow& row : rows) {
        SCOPED_TRACE(row.part);
        const ObjectRef p = ref("PART", row.part);
        int32_t s = -1;
        EXPECT_EQ(RdPart_HasDesc(d.r, &p, &s), row.hasDesc);
        // CAP has no description, yet this question and the next answer 0 with status 0; from the
        // terminal count on it gives status 2.
        EXPECT_EQ(s, 0);
        EXPECT_EQ(RdPart_IsForSubcircuit(d.r, &p, &s), row.forSubcircuit);
        EXPECT_EQ(s, 0);
        EXPECT_EQ(RdPart_CountTerms(d.r, &p, &s), row.terms);
        EXPECT_EQ(s, row.descStatus);
        EXPECT_STREQ(RdPart_GetDescription(d.r, &p, &s), row.description);
        EXPECT_STREQ(RdPart_GetDetailName(d.r, &p, &s), row.detail);
        EXPECT_STREQ(RdPart_GetPrefix(d.r, &p, &s), row.prefix);
        EXPECT_EQ(RdPart_IsPolarized(d.r, &p, &s), row.polarized);
        EXPECT_EQ(RdPart_IsSwappable(d.r, &p, &s), row.swappable);
        EXPECT_EQ(RdPart_SuppressesPad(d.r, &p, &s), row.padSuppress);
        EXPECT_EQ(RdPart_GetTrackRestriction(d.r, &p, &s), row.track);
        EXPECT_EQ(RdPart_GetViaRestriction(d.r, &p, &s), row.via);
        // Holds the status of the last call, the via restriction.
        EXPECT_EQ(s, row.descStatus);
        EXPECT_EQ(RdPart_GetMountType(d.r, &p, &s), row.mount);
        EXPECT_EQ(s, row.packageStatus);
        EXPECT_STREQ(RdPart_GetSymbolName(d.r, &p, &s), row.symbol);
        EXPECT_EQ(s, row.packageStatus);
        // This form takes the bare object and has no status, so CAP's missing description shows
        // only as 17000, the same value RES gives.
        EXPECT_EQ(RdPart_TrackRestrictionOf(p.object), row.track);
    }
    EXPECT_EQ(RdPart_ViaRestrictionOf(0), 17000);  // a component whose part name finds no part
}

struct PartCutRow {
    const char* prefix;
    const char* want;
};

TEST_F(RdPart, APrefixIsCutAtTenCharacters) {
    // Nine and ten characters pass unchanged; the eleventh is dropped.
    const PartCutRow rows[] = {{"ABCDEFGHI", "ABCDEFGHI"}, {"ABCDEFGHIJ", "ABCDEFGHIJ"}, {"ABCDEFGHIJK", "ABCDEFGHIJ"}};
    for (const PartCutRow& row : rows) {
        // Each row opens a design of its own, and the fixture's d stays as it was. The reference
        // and the reader must therefore both come from other.
        PiDesign other(Tessel_Replaced(RdTest_BoardB(), "(PREFIX \"R\")", std::string("(PREFIX \"") + row.prefix + "\")"));
        const ObjectRef p = other.ref(other.child(other.design(), "PART", "RES"));
        int32_t s = -1;
        EXPECT_STREQ(RdPart_GetPrefix(other.r, &p, &s), row.want);
        EXPECT_EQ(s, 0);
    }
}

TEST_F(RdPart, ReferencesKeepThePartsPlacingObjectButTheCategory) {
    const FdsValue u1 = named("COMPONENT", "U1"), so8 = named("PART", "SO8PART");
    const FdsValue desc = d.child(so8, "PARTDESC");
    // The third argument becomes the reference's qualifier, here the component U1 that places the
    // part.
    const ObjectRef p = ref("PART", "SO8PART", u1);
    int32_t s = -1;
    // The parent is the description, not the part, and 10 is the element's position in it. The
    // first terminal follows at 11.
    EXPECT_EQ(*RdPart_GetSubElem(d.r, &p, &s), (ObjectRef{u1, desc, d.child(desc, "SUBELEM"), 10}));
    ObjectRef want = d.ref(named("PACKAGE", "SO8"));
    want.qualifier = u1;
    EXPECT_EQ(*RdPart_GetPackage(d.r, &p, &s), want);
    // A category is expected without U1, unlike the package above, which must carry it.
    EXPECT_EQ(*RdPart_GetCategory(d.r, &p, &s), d.ref(named("CATEGORY", "LOGIC")));
    ObjectRef first;
    EXPECT_EQ(walk(RdPart_GetTerms(d.r, &p, &s), 1085, &first), 2);
    EXPECT_EQ(first, (ObjectRef{u1, desc, d.child(desc, "PARTTERM", "P1"), 11}));
    EXPECT_EQ(s, 0);
    // RES has a description that names neither a sub-element nor a category: the object is 0 and
    // the status 0. CAP below has no description, and the same queries give status 2.
    const ObjectRef res = ref("PART", "RES");
    EXPECT_EQ(RdPart_GetSubElem(d.r, &res, &s)->object, 0u);  // absent: no status
    EXPECT_EQ(RdPart_GetCategory(d.r, &res, &s)->object, 0u);
    EXPECT_EQ(s, 0);
    const ObjectRef cap = ref("PART", "CAP");
    // The three accessors share one signature, so a single loop can check their failure.
    for (auto* get : {RdPart_GetSubElem, RdPart_GetPackage, RdPart_GetCategory}) {
        EXPECT_EQ(*get(d.r, &cap, &s), ObjectRef{});
        EXPECT_EQ(s, 2);
    }
    EXPECT_EQ(RdPart_GetTerms(d.r, &cap, &s), nullptr);
    EXPECT_EQ(s, 2);
}

struct PartTermRow {
    const char *part, *term;
    int32_t id, function;
    const char* signal;
    uint16_t hasInner;
    const char* inner;
    // Kept apart because only the inner net name can fail for these terminals; the other queries
    // expect status 0 in all rows.
    int32_t innerStatus;
    uint16_t elemTermRefs;
};

// The longest expected signal and inner net name are both 19 characters. A terminal without a pin
// type still has a function, 18023, with status 0.
TEST_F(RdPart, TerminalsAnswerPinFunctionSignalAndInnerNet) {
    const PartTermRow rows[] = {
        {"SO8PART", "P1", 1, 18009, "REQUIRED-SIGNAL-NAM", 0, "", 2, 0},  // inner net only for subcircuit parts
        {"SO8PART", "P2", 2, 18023, "", 0, "", 2, 2},                     // no PINTYPE: UNCOMMITTED
        {"SUBPART", "P1", 1, 18023, "", 1, "INNER-NET-NAME-OF-2", 0, 0},
        {"SUBPART", "P2", 2, 18023, "", 0, "", 0, 0},
        {"RES", "P1", 1, 18023, "", 0, "", 2, 0},
    };
    for (const PartTermRow& row : rows) {
        SCOPED_TRACE(std::string(row.part) + "/" + row.term);
        const ObjectRef t = partTerm(row.part, row.term);
        int32_t s = -1;
        EXPECT_EQ(RdPartTerm_GetId(d.r, &t, &s), row.id);
        EXPECT_EQ(RdPartTerm_GetPinFunction(d.r, &t, &s), row.function);
        EXPECT_STREQ(RdPartTerm_GetRequiredSignal(d.r, &t, &s), row.signal);
        // Count, flag and walked set must agree on the same references, for P2 of SO8PART two of
        // them.
        EXPECT_EQ(RdPartTerm_CountElemTermRefs(d.r, &t, &s), row.elemTermRefs);
        EXPECT_EQ(RdPartTerm_HasElemTermRefs(d.r, &t, &s), row.elemTermRefs ? 1 : 0);
        EXPECT_EQ(walk(RdPartTerm_GetElemTermRefs(d.r, &t, &s), 1037), row.elemTermRefs);
        // Asking whether there is a name is valid for any part here and gives status 0; only
        // fetching it fails with 2 outside a subcircuit part. P2 of SUBPART shows the third case,
        // an empty name with status 0.
        EXPECT_EQ(RdPartTerm_HasInnerNetName(d.r, &t, &s), row.hasInner);
        EXPECT_EQ(s, 0);
        EXPECT_STREQ(RdPartTerm_GetInnerNetName(d.r, &t, &s), row.inner);
        EXPECT_EQ(s, row.innerStatus);
    }
}

TEST_F(RdPart, ATerminalsPartAndPackageTerminal) {
    const FdsValue u1 = named("COMPONENT", "U1");
    ObjectRef t = partTerm("SO8PART", "P1");
    t.qualifier = u1;
    int32_t s = -1;
    // The part is expected without the terminal's U1, while the package terminal below keeps it.
    EXPECT_EQ(*RdPartTerm_GetPart(d.r, &t, &s), d.ref(named("PART", "SO8PART")));
    // The package terminal is the one of the same name, P1, in the description of package SO8.
    // That description becomes the parent and 3 the index.
    const FdsValue desc = d.child(named("PACKAGE", "SO8"), "PACKDESC");
    EXPECT_EQ(*RdPartTerm_GetPackTerm(d.r, &t, &s), (ObjectRef{u1, desc, d.child(desc, "PACKTERM", "P1"), 3}));
    // SUBPART has no package, so there is no terminal to match. That gives object 0 and no index,
    // but status 0.
    const ObjectRef orphan = partTerm("SUBPART", "P1");
    const ObjectRef* none = RdPartTerm_GetPackTerm(d.r, &orphan, &s);
    EXPECT_EQ(none->object, 0u);
    EXPECT_EQ(none->index, ADDR_NO_INDEX);
    EXPECT_EQ(s, 0);
}

TEST_F(RdPart, FailedChecksAnswerTheirStatusAndFailedValue) {
    // The third reference is a terminal inside a part. It is still not a part, so it gets 9 like
    // the other wrong form; the empty reference gets 10.
    const ObjectRef refs[] = {wrongType(), noObject(), partTerm("RES", "P1")};
    const int32_t wants[] = {9, 10, 9};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        int32_t s = -1;
        // A failed check gives 17000, which is also a valid answer for RES, so callers must look
        // at the status to tell them apart.
        EXPECT_EQ(RdPart_GetTrackRestriction(d.r, &refs[i], &s), 17000);
        EXPECT_EQ(s, wants[i]);
        EXPECT_STREQ(RdPart_GetDescription(d.r, &refs[i], &s), "");
        EXPECT_EQ(s, wants[i]);
        EXPECT_EQ(RdPart_GetMountType(d.r, &refs[i], &s), 15000);
        EXPECT_EQ(s, 2);  // the package accessors answer every failure as status 2
        EXPECT_STREQ(RdPart_GetSymbolName(d.r, &refs[i], &s), "");
        EXPECT_EQ(s, 2);
        EXPECT_EQ(RdPart_GetTerms(d.r, &refs[i], &s), nullptr);
        EXPECT_EQ(s, wants[i]);
        EXPECT_EQ(RdPart_CountTerms(d.r, &refs[i], &s), 0);
        EXPECT_EQ(RdPart_IsPolarized(d.r, &refs[i], &s), 0);
        EXPECT_EQ(*RdPart_GetSubElem(d.r, &refs[i], &s), ObjectRef{});
        EXPECT_EQ(s, wants[i]);
    }
    const ObjectRef part = ref("PART", "RES");
    int32_t s = -1;
    // 18000 marks the failure and differs from the 18023 of a terminal without a pin type.
    EXPECT_EQ(RdPartTerm_GetPinFunction(d.r, &part, &s), 18000);
    EXPECT_EQ(s, 9);
    EXPECT_EQ(RdPartTerm_GetId(d.r, &part, &s), 0);
    EXPECT_EQ(s, 9);
    EXPECT_EQ(*RdPartTerm_GetPart(d.r, &part, &s), ObjectRef{});
    EXPECT_EQ(s, 9);
    EXPECT_EQ(RdPartTerm_GetElemTermRefs(d.r, &part, &s), nullptr);
    EXPECT_EQ(s, 9);
}

class RdPartNoRouteRules : public RdPart {
protected:
    // The edited text goes to the base constructor, so the board is already open without these
    // data set entries when the test body starts.
    RdPartNoRouteRules()
        : RdPart(Tessel_Replaced(RdTest_BoardB(), "(DATASET ROUTE_RULES PAD_EVAL PIN_SIGNALS)", "(DATASET PAD_EVAL)")) {}
};

TEST_F(RdPartNoRouteRules, RestrictionsAreOutsideTheDataSet) {
    const ObjectRef p = ref("PART", "SO8PART");
    int32_t s = -1;
    // With ROUTE_RULES in the data set this part gives 17002 and status 0. Without it the value
    // falls back to 17000 with status 2, although the part's own text is unchanged.
    EXPECT_EQ(RdPart_GetTrackRestriction(d.r, &p, &s), 17000);
    EXPECT_EQ(s, 2);
    EXPECT_EQ(RdPart_GetViaRestriction(d.r, &p, &s), 17000);
    EXPECT_EQ(s, 2);
}

} // namespace
