// The semantic check: one-line faults planted in a sound design, each giving exactly its message
// ids in order with the totals, its counts and its verdict; the named arguments and severities.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sem_check_rows.h"

namespace {

using Edits = SemEdits;
using Row = SemRow;

// Rows pair this with kPcb to turn the same faulty design into a hybrid one, which shows what
// belongs to the PCB application alone. With a missing cross-over in a copper, the PCB design
// gives 19070165, 19070164 and both totals, while the hybrid design gives 19070164 and the error
// total.
const char* const kHybrid = "(APPLICATION HYBRID)";
// The text to find comes first in an edit and its replacement second, so the switch is written
// {kPcb, kHybrid}.
const char* const kPcb = "(APPLICATION PCB)";
// The last parenthesis closes the form around these two references. A replacement has to end with
// it as well, after whatever it adds, or the design text no longer balances.
const char* const kCopper = "(GROUPREF PARTS) (SIGNALREF GND))";
// This text is balanced in itself, so a row repeats it and appends (PARENT), (ACTIVE) or (COMPREF
// X1), which then lands inside the same keep-out.
const char* const kKeepoutFigure = "(FILLEDFIGURE (CIRCLE 1000 (PT 0 0)))";
// The quadrant kind and the point are checked against each other as well as against the version.
// QUAD_BY_POINT with a point gives two errors in 4.0 and none in 5.0, while in 5.0 a point beside
// QUAD_ENCLOSED gives 19070110.
const char* const kQuadrant = "(QUADRANT QUAD_ENCLOSED)";
// Replacements repeat this form and add another behind it. The bare board reference stays valid,
// so the messages come from the added form alone.
const char* const kAfterBareBoard = "(BAREBOARD BOARD)";
// The space after GROUP keeps this from matching a GROUPREF, and the indent lets a replacement put
// a new form on its own line ahead of the group. The replacement must end with the same group,
// because other forms of the design refer to PARTS.
const char* const kBeforeGroups = "    (GROUP PARTS)";

// A row gives its name, the format version, the edits, the expected message ids in the order they
// are reported, and then the error count and the warning count. An edit belongs to one version's
// rules: the same data set edit gives 19070399 and 19070427 in 3.0, so two errors, but 19070427
// alone in 4.0, so one. When a gate moves to another version, the rows on both sides of it have to
// change together.
const std::vector<Row>& rows() {
    // The id list ends with the totals: 19070442 if the row has errors, then 19070441 if it has
    // warnings. The other ids add up to the two counts, with one exception, the PCB dimension
    // start at a missing cross-over, where 19070107 is reported without being counted. An id
    // stands once for each time it is reported, so two attributes displayed on a signal give
    // 19070273 twice and an error count of 2. Rows with an empty id list matter too, since they
    // prove that a neighbouring fault is accepted in that version or application.
    static const std::vector<Row> r = {
        {"sound 5.0 design", 5, {}, {}, 0, 0},
        {"sound 4.0 design", 4, {}, {}, 0, 0},
        {"sound 3.0 design", 3, {}, {}, 0, 0},
        {"sound 6.0 design", 6, {}, {}, 0, 0},
        // version gates of the data set, display, save information, signals and fonts
        {"3.0 data set with new types", 3, {{"(DATASET ARCHIVE)", "(DATASET PIN_SIGNALS PARTIAL)"}}, {19070399, 19070427, 19070442}, 2, 0},
        {"4.0 data set with new types", 4, {{"(DATASET ARCHIVE)", "(DATASET PIN_SIGNALS PARTIAL)"}}, {19070427, 19070442}, 1, 0},
        {"3.0 drill holes shown properly", 3, {{kAfterBareBoard, "(BAREBOARD BOARD) (DISPLAYSETTINGS (DISPDRILLHOLES (PROPERLY)))"}}, {19070401, 19070442}, 1, 0},
        {"3.0 drill holes without properly", 3, {{kAfterBareBoard, "(BAREBOARD BOARD) (DISPLAYSETTINGS (DISPDRILLHOLES))"}}, {}, 0, 0},
        {"3.0 save information", 3, {{"(VORLAXTIME 1798761598)", "(VORLAXTIME 1798761598) (SAVEINFO 1798761598 \"saved\")"}}, {19070393, 19070442}, 1, 0},
        {"4.0 predefined signal", 4, {{"(NAME \"supply\")", "(NAME \"supply\") (PREDEFINED)"}}, {19070431, 19070442}, 1, 0},
        {"5.0 predefined signal", 5, {{"(NAME \"supply\")", "(NAME \"supply\") (PREDEFINED)"}}, {19070274, 19070441}, 0, 1},
        {"5.0 predefined signal of a subcircuit", 5, {{"(NAME \"supply\")", "(NAME \"supply\") (PREDEFINED)"}, {"STANDALONE", "SUBCIRCUIT"}}, {}, 0, 0},
        {"attributes displayed on a signal", 5, {{"(ATTRIBUTE \"class\" \"power\")", "(ATTRIBUTE \"a\" \"1\" (ATTRDISP LABEL (LAYERREF TOP) (POSITION (PT 0 0)))) (ATTRIBUTE \"b\" \"2\" (ATTRDISP LABEL (LAYERREF TOP) (POSITION (PT 0 0))))"}}, {19070273, 19070273, 19070442}, 2, 0},
        {"text style of no font", 5, {{"(FONTREF STD)", "(FONTREF NOFONT)"}}, {19070092, 19070442}, 1, 0},
        {"font description of no font symbol", 5, {{"(FONTSYMBOLREF STROKES)", "(FONTSYMBOLREF NOSYMBOL)"}}, {19070038, 19070442}, 1, 0},
        {"3.0 font with two descriptions", 3, {{"(STROKEWIDTH (E 1 -1)))", "(STROKEWIDTH (E 1 -1))) (FONTDESC (FONTSYMBOLREF NOSYMBOL) (REFHEIGHT 1) (REFWIDTH 1) (POSITION (PT 0 0)) (CHARGAP (E 1 0)) (LINESPACE (E 1 0)) (BAROFFSET (E 1 0)) (STROKEWIDTH (E 1 0)))"}}, {19070413, 19070038, 19070442}, 2, 0},
        {"3.0 multi-byte character", 3, {{"(CHARACTER 65", "(CHARACTER (MBC 1 2)"}}, {19070412, 19070442}, 1, 0},
        {"4.0 multi-byte character", 4, {{"(CHARACTER 65", "(CHARACTER (MBC 1 2)"}}, {}, 0, 0},
        // annotation and dimension references
        {"4.0 quadrant by point with a point", 4, {{kQuadrant, "(QUADRANT QUAD_BY_POINT (QUADPOINT (PT 5 5)))"}}, {19070432, 19070433, 19070442}, 2, 0},
        {"5.0 quadrant by point with a point", 5, {{kQuadrant, "(QUADRANT QUAD_BY_POINT (QUADPOINT (PT 5 5)))"}}, {}, 0, 0},
        {"5.0 quadrant point not by point", 5, {{kQuadrant, "(QUADRANT QUAD_ENCLOSED (QUADPOINT (PT 5 5)))"}}, {19070110, 19070442}, 1, 0},
        {"angular dimension of no font", 5, {{"(ANGLEDIM (LAYERREF TOP) (FONTREF STD)", "(ANGLEDIM (LAYERREF TOP) (FONTREF NOFONT)"}}, {19070103, 19070442}, 1, 0},
        {"dimension end names no copper", 5, {{"(COPPERREF POUR)", "(COPPERREF NOPOUR)"}}, {19070105, 19070442}, 1, 0},
        {"3.0 dimension start at a cross-over", 3, {{"(AREAREF BOARD)", "(XOVERDIELREF X1)"}}, {19070379, 19070442}, 1, 0},
        {"PCB dimension start at a missing cross-over", 5, {{"(AREAREF BOARD)", "(XOVERDIELREF X1)"}}, {19070107, 19070104, 19070442}, 1, 0},
        {"hybrid dimension start at a missing cross-over", 5, {{"(AREAREF BOARD)", "(XOVERDIELREF X1)"}, {kPcb, kHybrid}}, {19070104, 19070442}, 1, 0},
        {"4.0 annotation figure in a subcircuit group", 4, {{"(GROUPREF PARTS))\n    (ANGLEDIM", "(GROUPREF PARTS) (SUBCIRCUITGROUPREF NOBLOCK))\n    (ANGLEDIM"}}, {19070414, 19070442}, 1, 0},
        {"5.0 annotation figure in no subcircuit group", 5, {{"(GROUPREF PARTS))\n    (ANGLEDIM", "(GROUPREF PARTS) (SUBCIRCUITGROUPREF NOBLOCK))\n    (ANGLEDIM"}}, {19070113, 19070442}, 1, 0},
        {"5.0 checking errors", 5, {{"(GROUPREF PARTS))\n    (ANGLEDIM", "(GROUPREF PARTS) (CHECKINGERRORS (ASSOCERRORREF E1)))\n    (ANGLEDIM"}}, {19070440, 19070442}, 1, 0},
        {"6.0 checking error of no error", 6, {{"(GROUPREF PARTS))\n    (ANGLEDIM", "(GROUPREF PARTS) (CHECKINGERRORS (ASSOCERRORREF E1)))\n    (ANGLEDIM"}}, {19070124, 19070442}, 1, 0},
        {"annotation symbol of no symbol", 5, {{kBeforeGroups, "    (ANNOSYMBOL S1 (SYMBOLREF NOSYM) (LAYERREF TOP) (POSITION (PT 0 0)))\n    (GROUP PARTS)"}}, {19070118, 19070442}, 1, 0},
        // coppers, areas, groups, keep-outs, matrices
        {"PCB copper with a missing cross-over", 5, {{kCopper, "(GROUPREF PARTS) (SIGNALREF GND) (XOVERDIELREF X1))"}}, {19070165, 19070164, 19070442, 19070441}, 1, 1},
        {"hybrid copper with a missing cross-over", 5, {{kCopper, "(GROUPREF PARTS) (SIGNALREF GND) (XOVERDIELREF X1))"}, {kPcb, kHybrid}}, {19070164, 19070442}, 1, 0},
        {"3.0 copper with two missing cross-overs", 3, {{kCopper, "(GROUPREF PARTS) (SIGNALREF GND) (XOVERDIELREF X1) (XOVERDIELREF X2))"}}, {19070379, 19070164, 19070164, 19070442}, 3, 0},
        {"PCB copper hatch with a missing cross-over", 5, {{"(HATCH) (SIGNALREF GND))", "(HATCH) (SIGNALREF VDD) (XOVERDIELREF X1))"}}, {19070158, 19070157, 19070154, 19070442, 19070441}, 2, 1},
        {"copper hatch in no group", 5, {{"(HATCH) (SIGNALREF GND))", "(HATCH) (GROUPREF NONE) (PARTIALPPREF NONE))"}}, {19070155, 19070156, 19070442}, 2, 0},
        {"copper on no layer", 5, {{"(COPPER POUR (LAYERREF BOTTOM)", "(COPPER POUR (LAYERREF MID)"}}, {19070160, 19070442}, 1, 0},
        {"copper text of no text style", 5, {{"(COPPERTEXT LABEL", "(COPPERTEXT NOSTYLE"}}, {19070170, 19070442}, 1, 0},
        {"copper text of no signal", 5, {{"(SIGNALREF VCC))", "(SIGNALREF VDD))"}}, {19070168, 19070442}, 1, 0},
        {"area of two missing components", 5, {{"(COMPREF C1) (COMPREF R1))", "(COMPREF X1) (COMPREF X2))"}}, {19070122, 19070122, 19070442}, 2, 0},
        {"4.0 area hiding its text", 4, {{"(COMPREF C1) (COMPREF R1))", "(COMPREF C1) (COMPREF R1)) (HIDETEXT)"}}, {19070430, 19070442}, 1, 0},
        {"group in itself", 5, {{"(GROUP INNER (GROUPREF PARTS))", "(GROUP INNER (GROUPREF INNER))"}}, {19070180, 19070442}, 1, 0},
        {"group in no group", 5, {{"(GROUP INNER (GROUPREF PARTS))", "(GROUP INNER (GROUPREF OUTER))"}}, {19070179, 19070442}, 1, 0},
        {"4.0 keep-out of the parent", 4, {{kKeepoutFigure, "(FILLEDFIGURE (CIRCLE 1000 (PT 0 0))) (PARENT)"}}, {19070420, 19070442}, 1, 0},
        {"5.0 keep-out of the parent", 5, {{kKeepoutFigure, "(FILLEDFIGURE (CIRCLE 1000 (PT 0 0))) (PARENT)"}}, {19070184, 19070441}, 0, 1},
        {"5.0 keep-out active on its own", 5, {{kKeepoutFigure, "(FILLEDFIGURE (CIRCLE 1000 (PT 0 0))) (ACTIVE)"}}, {}, 0, 0},
        {"5.0 subcircuit keep-out of the parent", 5, {{kKeepoutFigure, "(FILLEDFIGURE (CIRCLE 1000 (PT 0 0))) (PARENT)"}, {"STANDALONE", "SUBCIRCUIT"}}, {}, 0, 0},
        {"4.0 keep-out of a component", 4, {{kKeepoutFigure, "(FILLEDFIGURE (CIRCLE 1000 (PT 0 0))) (COMPREF X1)"}}, {19070426, 19070442}, 1, 0},
        {"keep-out of no component", 5, {{"(COMPREF R1))\n    (MATRIX", "(COMPREF X1))\n    (MATRIX"}}, {19070186, 19070442}, 1, 0},
        {"keep-out on no layer", 5, {{"(LAYERLIST TOP BOTTOM)", "(LAYERLIST TOP MID)"}}, {19070182, 19070442}, 1, 0},
        {"matrix in no subcircuit group", 5, {{"(POSITION (PT 0 0)))\n    (NET", "(POSITION (PT 0 0)) (SUBCIRCUITGROUPREF NOBLOCK))\n    (NET"}}, {19070208, 19070442}, 1, 0},
        {"PCB cover glaze on no layer", 5, {{kBeforeGroups, "    (COVERGLAZE G1 (LAYERREF MID) (FILLEDFIGURE (CIRCLE 1 (PT 0 0))))\n    (GROUP PARTS)"}}, {19070367, 19070172, 19070442, 19070441}, 1, 1},
        {"hybrid cover glaze on no layer", 5, {{kBeforeGroups, "    (COVERGLAZE G1 (LAYERREF MID) (FILLEDFIGURE (CIRCLE 1 (PT 0 0))))\n    (GROUP PARTS)"}, {kPcb, kHybrid}}, {19070172, 19070442}, 1, 0},
        {"3.0 cross-over dielectric", 3, {{kBeforeGroups, "    (XOVERDIEL X1 (LAYERREF TOP) (FILLEDFIGURE (CIRCLE 1 (PT 0 0))))\n    (GROUP PARTS)"}}, {19070385, 19070442}, 1, 0},
        {"4.0 PCB cross-over dielectric", 4, {{kBeforeGroups, "    (XOVERDIEL X1 (LAYERREF TOP) (FILLEDFIGURE (CIRCLE 1 (PT 0 0))))\n    (GROUP PARTS)"}}, {19070377, 19070441}, 0, 1},
        {"4.0 design information", 4, {{kAfterBareBoard, "(BAREBOARD BOARD) (DESIGNINFO (DESIGNTYPE STANDALONE) (DESIGNISSUE 1) (INTERFACEISSUE 1))"}}, {19070415, 19070442}, 1, 0},
        {"3.0 default component position", 3, {{kAfterBareBoard, "(BAREBOARD BOARD) (DEFCOMPPOSN (PT 0 0))"}}, {19070380, 19070442}, 1, 0},
        {"3.0 equipment level", 3, {{kAfterBareBoard, "(BAREBOARD BOARD) (EQUIPLEVEL 1)"}}, {19070381, 19070442}, 1, 0},
        {"3.0 pad list", 3, {{kBeforeGroups, "    (PADLIST PL1)\n    (GROUP PARTS)"}}, {19070383, 19070442}, 1, 0},
        {"4.0 pad list", 4, {{kBeforeGroups, "    (PADLIST PL1)\n    (GROUP PARTS)"}}, {}, 0, 0},
        {"area in no subcircuit group", 5, {{"(GROUPREF PARTS))\n    (COMPONENT", "(GROUPREF PARTS) (SUBCIRCUITGROUPREF NOBLOCK))\n    (COMPONENT"}}, {19070123, 19070442}, 1, 0},
        // design-level names
        {"bare board of no area", 5, {{"(BAREBOARD BOARD)", "(BAREBOARD NOAREA)"}}, {19070125, 19070442}, 1, 0},
        {"bottom matrix of no matrix", 5, {{"(BOTMATRIX PANEL)", "(BOTMATRIX NOPANEL)"}}, {19070206, 19070442}, 1, 0},
        {"two placement areas of no area", 5, {{kAfterBareBoard, "(BAREBOARD BOARD) (BOTPLACEAREA X1) (GLBPLACEAREA X2)"}}, {19070263, 19070263, 19070442}, 2, 0},
        {"input units of no unit", 5, {{"(IPUNITS MM)", "(IPUNITS INCH)"}}, {19070284, 19070442}, 1, 0},
        {"current and second layers of no layer", 5, {{"(CURRENTLAYER TOP) (SECONDWORKLAYER BOTTOM)", "(CURRENTLAYER MID) (SECONDWORKLAYER MID2)"}}, {19070044, 19070046, 19070442}, 2, 0},
        // colour settings
        {"connection colour by size", 5, {{"(COLORRULE BY_NET)", "(COLORRULE BY_SIZE)"}}, {19070299, 19070442}, 1, 0},
        {"connection colour by default", 5, {{"(COLORRULE BY_NET)", "(COLORRULE BY_DEFAULT)"}}, {}, 0, 0},
        {"connection colour of no colour", 5, {{"(CONNCOL BLUE", "(CONNCOL GREEN"}}, {19070298, 19070442}, 1, 0},
        {"exception of no colour and no layer", 5, {{"(LAYEREXC BLUE TOP)", "(LAYEREXC GREEN MID)"}}, {19070290, 19070291, 19070442}, 2, 0},
        {"5.0 pad colour rule", 5, {{"(PADCOL RED", "(PADCOL RED (COLORRULE BY_SIZE)"}}, {19070435, 19070442}, 1, 0},
        {"6.0 pad colour by size", 6, {{"(PADCOL RED", "(PADCOL RED (COLORRULE BY_SIZE)"}}, {19070328, 19070442}, 1, 0},
        {"cover glaze colour by net", 5, {{"(PADCOL RED", "(COVERGLAZECOL RED (COLORRULE BY_NET)) (PADCOL RED"}}, {19070307, 19070441}, 0, 1},
        {"4.0 connected subcircuit colour", 4, {{"(PADCOL RED", "(CONSUBCIRCOL GREEN) (PADCOL RED"}}, {19070418, 19070442}, 1, 0},
        {"wildcard net colour of no colour", 5, {{"(PADCOL RED", "(WILDCARDNETCOL (WILDCARDNETEXC GREEN \"N*\")) (PADCOL RED"}}, {19070356, 19070442}, 1, 0},
        {"5.0 via colour rule", 5, {{"(PADCOL RED", "(VIACOL RED (COLORRULE BY_SIZE)) (PADCOL RED"}}, {19070436, 19070442}, 1, 0},
        {"6.0 via colour by size", 6, {{"(PADCOL RED", "(VIACOL RED (COLORRULE BY_SIZE)) (PADCOL RED"}}, {19070355, 19070442}, 1, 0},
        {"text colour by net with a size exception", 5, {{"(PADCOL RED", "(TEXTCOL RED (COLORRULE BY_NET) (SIZEEXC GREEN TOP 10)) (PADCOL RED"}}, {19070346, 19070348, 19070442}, 2, 0},
        {"sheet dielectric colour by net", 5, {{"(PADCOL RED", "(SHEETDIELCOL RED (COLORRULE BY_NET)) (PADCOL RED"}}, {19070339, 19070441}, 0, 1},
        {"3.0 test point colour", 3, {{"(PADCOL RED", "(TESTPTCOL GREEN) (PADCOL RED"}}, {19070395, 19070442}, 1, 0},
        {"4.0 resistor colour", 4, {{"(PADCOL RED", "(RESISTORCOL GREEN (COLORRULE BY_NET)) (PADCOL RED"}}, {19070423, 19070442}, 1, 0},
        {"5.0 resistor colour of no colour by net", 5, {{"(PADCOL RED", "(RESISTORCOL GREEN (COLORRULE BY_NET)) (PADCOL RED"}}, {19070329, 19070332, 19070442}, 2, 0},
        {"4.0 expanded subcircuit and cross-over colours", 4, {{"(PADCOL RED", "(EXPSUBCIRCOL RED) (XOVERDIELCOL RED (COLORRULE BY_DEFAULT)) (PADCOL RED"}}, {19070419, 19070424, 19070442}, 2, 0},
        {"bottom attribute exception of no colour", 5, {{"(PADCOL RED", "(BOTATTRCOL RED (ATTREXC GREEN \"x\")) (PADCOL RED"}}, {19070293, 19070442}, 1, 0},
        {"colour settings without colour list", 5, {{"    (COLORLIST\n      (COLOR RED (ID 1) (RGB 255 0 0))\n      (COLOR BLUE (ID 2) (RGB 0 0 255)))\n", ""}}, {19070289, 19070290, 19070298, 19070325, 19070326, 19070442}, 5, 0},
    };
    // The table is built on the first call and lives until the program ends, so both tests that
    // walk it may hold the reference.
    return r;
}

} // namespace

// The whole table runs as one test, so a new fault needs just a new row. Its ids are then also
// looked up by the message text test at the end.
TEST(TesselSemanticCheck, EachPlantedFaultGivesExactlyItsIdsCountsAndVerdict) { Sem_ExpectRows(rows()); }

// The table settles ids and counts; this test looks inside the first message for what the ids
// can't show, which object is blamed and how severely.
TEST(TesselSemanticCheck, NamedMessagesCarryTheObjectsNameAndTheirSeverity) {
    struct Named {
        // The edits are applied to the 5.0 design, so a fault that is gated by version has to be
        // one that 5.0 reports in the expected way.
        Edits edits;
        int32_t id;
        // 1 goes with messages counted as errors and 3 with those counted as warnings: 19070274
        // and 19070307 are the warnings here, and their table rows have the counts 0 and 1.
        int severity;
        // The name is that of the object holding the fault, not of the thing it fails to find. The
        // area that refers to the missing component X2 is reported as "board".
        const char* name;
    } rows[] = {
        {{{"(COMPREF C1) (COMPREF R1))", "(COMPREF C1) (COMPREF X2))"}}, 19070122, 1, "board"},
        {{{"(NAME \"supply\")", "(NAME \"supply\") (PREDEFINED)"}}, 19070274, 3, "supply"},
        {{{"(FONTSYMBOLREF STROKES)", "(FONTSYMBOLREF NOSYMBOL)"}}, 19070038, 1, "standard"},
        {{{"(POSITION (PT 0 0)))\n    (NET", "(POSITION (PT 0 0)) (SUBCIRCUITGROUPREF NOBLOCK))\n    (NET"}}, 19070208, 1, "panel"},
        {{{"(PADCOL RED", "(COVERGLAZECOL RED (COLORRULE BY_NET)) (PADCOL RED"}}, 19070307, 3, ""},
    };
    for (const Named& r : rows) {
        // Each row needs a design and a message list of its own, since the checks below read
        // message 0 and would otherwise see the one left by the row before.
        TesselDesignFixture f(Sem_TestDesign(5, r.edits));
        Sem_CheckDesign(f.q());
        // An assertion rather than an expectation, because indexing an empty list would be out of
        // bounds. It ends the test, so the rows after a silent one are not tried.
        ASSERT_FALSE(Tessel_Messages().empty()) << r.id;
        // The planted fault comes ahead of the totals. For the predefined signal the list is
        // 19070274, 19070441, so index 0 is the finding itself.
        const TesselMessage& m = Tessel_Messages()[0];
        EXPECT_EQ(m.id, r.id);
        EXPECT_EQ(m.severity, r.severity) << r.id;
        EXPECT_EQ(m.first, r.name) << r.id;
    }
}

// The two faults are chosen so that a warning is found before an error, yet the error total still
// precedes the warning total. The glaze lies on TOP, a layer the design has, so it adds 19070367
// but not the 19070172 that a missing layer would bring.
TEST(TesselSemanticCheck, PresenceTestsComeFirstAndTheTotalsLastErrorsBeforeWarnings) {
    // A PCB cover glaze warning is a presence test; the unknown font is found later by the text check.
    TesselDesignFixture f(Sem_TestDesign(5, {{kBeforeGroups, "    (COVERGLAZE G1 (LAYERREF TOP) (FILLEDFIGURE (CIRCLE 1 (PT 0 0))))\n    (GROUP PARTS)"},
                                     {"(FONTSYMBOLREF STROKES)", "(FONTSYMBOLREF NOSYMBOL)"}}));
    EXPECT_EQ(Sem_CheckDesign(f.q()), SEM_CHECK_FAILED);
    // Findings stand in the order the checks run, not sorted by severity: first the warning
    // 19070367, then the error 19070038. The indexes used below rely on this order, with the error
    // total at 2.
    EXPECT_EQ(Tessel_MessageIds(), (std::vector<int32_t>{19070367, 19070038, 19070442, 19070441}));
    // A total carries its count as text. One error and one warning give "1" here, where a joint
    // count would give "2".
    EXPECT_EQ(Tessel_Messages()[2].first, "1");
    // Totals have severity 4, which sets them apart from the errors with 1 and the warnings with
    // 3.
    EXPECT_EQ(Tessel_Messages()[2].severity, 4);
    // A second run starts its counts afresh.
    Tessel_Messages().clear();
    // The same query is checked again, and its counts are kept apart from the message list, so
    // clearing the messages does not reset them. The clearing is still needed: without it index 2
    // would be the first run's total, and the test would pass whatever the second run did.
    EXPECT_EQ(Sem_CheckDesign(f.q()), SEM_CHECK_FAILED);
    // If the first run's error were carried over, this would read "2".
    EXPECT_EQ(Tessel_Messages()[2].first, "1");
}

TEST(TesselSemanticCheck, EveryIdTheChecksReportHasAText) {
    // The totals 19070442 and 19070441 are looked up as well, since they stand in the rows like
    // other ids. Rows of sound designs have no ids and add nothing.
    for (const Row& r : rows())
        for (int32_t id : r.ids) EXPECT_NE(Dml_MessageText(id), nullptr) << id;
    // An id the check does not know is answered with null rather than with a substitute text,
    // which is what gives the comparison with null above its meaning.
    EXPECT_EQ(Sem_CheckMessageText(19070001), nullptr);
}
