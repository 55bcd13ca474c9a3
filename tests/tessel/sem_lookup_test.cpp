// The semantic check's shared look-ups: dimension references by kind, the dielectric warning of a
// PCB design, containers the design lacks, and the net report that falls back to the name written.
#include <gtest/gtest.h>

#include "tessel/sem_check.h"
#include "tessel/sem_report.h"
#include "tessel_query.h"

namespace {

// A reference form made from its text in the fixture's pool.
FdsValue formOf(const char* text) {
    // Forms are made in the pool, so a test has to set up its design fixture before it calls this.
    FdsValue form = 0;
    Fds_ReadText(0, FDS_LAST, text, strlen(text), false, FdsReadOptions{}, &form);
    return form;
}

} // namespace

// The keyword decides where a name is looked for. OUTLINE is found as an annotation figure but not
// as a keep-out, and POUR as a copper but not as a plane.
TEST(TesselSemanticLookups, DimensionReferencesResolveByTheirKind) {
    TesselDesignFixture f(Tessel_FixtureText("checks.vlx"));
    struct Row {
        const char* ref;
        int resolved;
    } rows[] = {
        {"(AREAREF BOARD)", 1},     {"(AREAREF NOAREA)", 0},  {"(COMPREF R1)", 1},        {"(COMPREF R9)", 0},
        {"(COPPERREF POUR)", 1},    {"(COPPERREF NONE)", 0}, {"(COPPERREF GRID)", 1},  {"(ANNOFIGREF OUTLINE)", 1}, {"(KEEPOUTREF EDGE)", 1},
        {"(KEEPOUTREF OUTLINE)", 0}, {"(LAYERREF TOP)", 0},   {"(PLANEREF POUR)", 0},
    };
    for (const Row& r : rows) {
        // The id passed in is the warning for a dielectric reference; the kinds in this table must
        // leave it unused, even where the name is missing.
        EXPECT_EQ(Sem_ResolveDimRef(f.q(), formOf(r.ref), 19070107), r.resolved) << r.ref;
        // A name that is not found is told by the result 0 alone, and the message about it is left
        // to the caller.
        EXPECT_TRUE(Tessel_Messages().empty()) << r.ref;
    }
}

// The warning depends on the kind of reference and on the PCB application, and the caller chooses
// its id.
TEST(TesselSemanticLookups, DielectricReferenceOfAPcbDesignWarnsUncountedThenResolves) {
    {
        TesselDesignFixture f(Tessel_FixtureText("checks.vlx"));
        EXPECT_EQ(Sem_ResolveDimRef(f.q(), formOf("(XOVERDIELREF X1)"), 19070107), 0);
        ASSERT_EQ(Tessel_MessageIds(), std::vector<int32_t>{19070107});
        EXPECT_EQ(Tessel_Messages()[0].severity, 3);
        // This is why the table's PCB dimension start lists 19070107 and 19070104 but counts one
        // error.
        EXPECT_EQ(Sem_WarningCount(f.q()) + Sem_ErrorCount(f.q()), 0);
        Tessel_Messages().clear();
        EXPECT_EQ(Sem_ResolveDimRef(f.q(), formOf("(COVERGLAZEREF X1)"), 19070108), 0);
        EXPECT_EQ(Tessel_MessageIds(), std::vector<int32_t>{19070108});
        Tessel_Messages().clear();
        EXPECT_EQ(Sem_ResolveDimRef(f.q(), formOf("(MANDIELREF X1)"), 19070107), 0);
        EXPECT_EQ(Tessel_MessageIds(), std::vector<int32_t>{19070107});
    }
    // Only the application differs from the design above, so the silence below is due to it; the
    // reference is still not found.
    TesselDesignFixture hybrid(Tessel_Replaced(Tessel_FixtureText("checks.vlx"), "(APPLICATION PCB)", "(APPLICATION HYBRID)"));
    EXPECT_EQ(Sem_ResolveDimRef(hybrid.q(), formOf("(MANDIELREF X1)"), 19070107), 0);
    EXPECT_TRUE(Tessel_Messages().empty());
}

// A missing container and a missing name give the same 0: RED in a design without colours, and
// GREEN in one that has RED.
TEST(TesselSemanticLookups, MissingContainersAnswerNoWithoutAMessage) {
    {
        TesselDesignFixture f(Tessel_FixtureText("nets.vlx"));
        EXPECT_EQ(Sem_HasColor(f.q(), Tessel_Ident("RED")), 0);
        EXPECT_EQ(Sem_HasAssocError(f.q(), Tessel_Ident("E1")), 0);
        EXPECT_EQ(Sem_HasCondPaste(f.q(), Tessel_Ident("P1")), 0);
        EXPECT_TRUE(Tessel_Messages().empty());
    }
    TesselDesignFixture g(Tessel_FixtureText("checks.vlx"));
    EXPECT_EQ(Sem_HasColor(g.q(), Tessel_Ident("RED")), 1);
    EXPECT_EQ(Sem_HasColor(g.q(), Tessel_Ident("GREEN")), 0);
    EXPECT_EQ(Sem_HasUnit(g.q(), Tessel_Ident("MM")), 1);
    EXPECT_EQ(Sem_HasMatrix(g.q(), Tessel_Ident("PANEL")), 1);
    EXPECT_EQ(Sem_HasTextStyle(g.q(), Tessel_Ident("LABEL")), 1);
    EXPECT_EQ(Sem_HasFontSymbol(g.q(), Tessel_Ident("STD")), 0);
    EXPECT_EQ(Sem_HasArea(g.q(), Tessel_Ident("BOARD")), 1);
    EXPECT_EQ(Sem_HasComponent(g.q(), Tessel_Ident("C2")), 0);
    EXPECT_EQ(Sem_CheckSymObject(g.q(), Tessel_Child(g.design(), "GROUP")), 0);
    EXPECT_TRUE(Tessel_Messages().empty());
}

TEST(TesselSemanticLookups, NetReportNamesTheSignalOrTheNameWritten) {
    // VDD is no signal of this design, so the second report has no signal name to show and falls
    // back to the reference as written.
    TesselDesignFixture f(Tessel_Replaced(Tessel_FixtureText("nets.vlx"), "(NET VCC (SIGNALREF VCC)", "(NET VCC (SIGNALREF VDD)"));
    // The report passes on the id and severity it is given, so any id with a text would do here.
    Sem_ReportNet(f.q(), f.net("GND"), 19070092, 3);
    Sem_ReportNet(f.q(), f.net("VCC"), 19070092, 1);
    ASSERT_EQ(Tessel_Messages().size(), 2u);
    EXPECT_EQ(Tessel_Messages()[0].first, "ground");
    EXPECT_EQ(Tessel_Messages()[0].severity, 3);
    EXPECT_EQ(Tessel_Messages()[1].first, "VDD");
}
