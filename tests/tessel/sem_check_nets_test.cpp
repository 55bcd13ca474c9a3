// The semantic check of the nets and of the joins of their routes, wire bonds and connections:
// one-line faults planted in the sound design's GND net.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sem_check_rows.h"

namespace {

// Edits the text of the sound design and expects the semantic check of its nets to answer with an
// exact, ordered list of message ids. Small builders write routes, wire bonds, connections and
// test points as text, and gnd turns such text into one edit of the GND net. netRows pairs the
// edits with a format version and the expected outcome; Sem_ExpectRows applies them in list order,
// runs the check and compares ids, counts and verdict. The last test looks only at the first
// message, for its severity and the name it carries.
const char* const kGndEnd = "(COMPPINREF P1 (COMPREF R1))))";
// The fixture's pad-code library is empty, so a row whose via, test point or bond pad names PC1
// needs this edit; without it the unknown pad code would add an id to the expected list.
const std::pair<std::string, std::string> kNetPadCode = {"(PADCODELIB)", "(PADCODELIB (PADCODE PC1 (NAME \"pc\")))"};
// Of use from 5.0 on: for older versions Sem_TestDesign removes the DESIGNINFO line with
// STANDALONE before it applies the row's edits.
const std::pair<std::string, std::string> kNetSubcircuit = {"STANDALONE", "SUBCIRCUIT"};
const std::pair<std::string, std::string> kNetHybrid = {"(APPLICATION PCB)", "(APPLICATION HYBRID)"};
const std::string kNetVia = "(VIA V1 (POSITION (PT 0 0)) (PADCODEREF PC1) (LAYERRANGE TOP BOTTOM))";
const std::string kNetPath = "(LAYERREF TOP) (PATHFIGURE (PATH (PT 0 0) (PT 1 1)))";
// Two pins that exist, for rows whose fault lies elsewhere: a route with one or three terminals
// would already give 19070257.
const std::string kNetPins = "(COMPPINREF P1 (COMPREF R1)) (COMPPINREF P1 (COMPREF C1))";
const std::string kNetRouteOut = "(ROUTEOUT RO1 (NAME \"ro\") (POSITION (PT 0 0)))";

// Members put into the GND net.
std::pair<std::string, std::string> gnd(const std::string& members) {
    // The four closing parentheses of kGndEnd end COMPREF, COMPPINREF, NETJOINS and NET. The
    // replacement keeps three, so the members land after NETJOINS but still inside the net, and
    // the last one closes NET again. The key is used up by the edit, so a row passes all its GND
    // members in one call.
    return {kGndEnd, "(COMPPINREF P1 (COMPREF R1))) " + members + ")"};
}
// The text in more follows the path directly, so callers start it with a blank.
std::string route(const std::string& terminals, const std::string& more = "") { return "(ROUTE (JOINS " + terminals + ") " + kNetPath + more + ")"; }
std::string wireBond(const std::string& terminals, const std::string& more = "") {
    return "(WIREBOND (JOINS " + terminals + ") " + kNetPath + more + ")";
}
std::string connection(const std::string& terminals, const std::string& more = "") { return "(CONNECTION (JOINS " + terminals + ")" + more + ")"; }
std::string testPoint(const std::string& padCode, const std::string& more) {
    return "(TESTPT T1 (POSITION (PT 0 0)) (TESTSIDE TST_TOP) (PADCODEREF " + padCode + ") " + more + ")";
}

// The id lists are compared in order and end with the totals: 19070442 if there are errors, then
// 19070441 if there are warnings, and neither for a sound design. The counts leave the totals out:
// the 5.0 wire bond to a route-out lists five ids but counts one error and two warnings.
const std::vector<SemRow>& netRows() {
    // Many forms are tried in several versions because the version decides which message comes. A
    // SUBCIRCUITGROUPREF gives 19070414 in 4.0 whatever holds it, while 5.0 looks the group up and
    // has an id for each kind of holder, such as 19070249 for a via. An old file may also skip the
    // lookup: the 3.0 via with pad list NOPL gives 19070389 alone, yet the 3.0 test point gives
    // 19070391 and then 19070242 for the missing list.
    static const std::vector<SemRow> r = {
        {"sound via and route", 5, {kNetPadCode, gnd(kNetVia + " " + route("(VIAREF V1) (COMPPINREF P1 (COMPREF C1))"))}, {}, 0, 0},
        {"via of unknown references", 5, {gnd("(VIA V1 (POSITION (PT 0 0)) (PADCODEREF NOPAD) (LAYERRANGE TOP MID) (GROUPREF NOG) (SUBCIRCUITGROUPREF NOB) (PADLISTREF NOPL) (CHECKINGERRORS (ASSOCERRORREF E1)))")}, {19070211, 19070212, 19070213, 19070249, 19070241, 19070440, 19070442}, 6, 0},
        {"3.0 via pad list not looked up", 3, {kNetPadCode, gnd("(VIA V1 (POSITION (PT 0 0)) (PADCODEREF PC1) (LAYERRANGE TOP BOTTOM) (PADLISTREF NOPL))")}, {19070389, 19070442}, 1, 0},
        {"3.0 test point pad list looked up", 3, {kNetPadCode, gnd(testPoint("PC1", "(LAYERRANGE TOP BOTTOM) (PADLISTREF NOPL)"))}, {19070391, 19070242, 19070442}, 2, 0},
        {"test point of unknown references", 5, {gnd(testPoint("NOPAD", "(LAYERRANGE MID BOTTOM) (GROUPREF NOG) (SUBCIRCUITGROUPREF NOB)"))}, {19070237, 19070238, 19070239, 19070250, 19070442}, 4, 0},
        {"PCB bond pads of no pin and no pad list", 5, {kNetPadCode, gnd("(BONDPAD B1 (POSITION (PT 0 0)) (PADCODEREF PC1) (LAYERRANGE TOP BOTTOM) (COMPPINREF P9 (COMPREF C1))) (BONDPAD B2 (POSITION (PT 0 0)) (PADCODEREF PC1) (LAYERRANGE TOP BOTTOM) (PADLISTREF NOPL))")}, {19070234, 19070217, 19070243, 19070442, 19070441}, 2, 1},
        {"hybrid bond pad", 5, {kNetPadCode, kNetHybrid, gnd("(BONDPAD B1 (POSITION (PT 0 0)) (PADCODEREF PC1) (LAYERRANGE TOP BOTTOM))")}, {}, 0, 0},
        {"4.0 junction point of unknown references", 4, {gnd("(JUNCPT J1 (POSITION (PT 0 0)) (GROUPREF NOG) (SUBCIRCUITGROUPREF NOB))")}, {19070218, 19070414, 19070442}, 2, 0},
        {"4.0 route-out", 4, {gnd("(ROUTEOUT RO1 (NAME \"ro\") (POSITION (PT 0 0)) (GROUPREF NOG))")}, {19070421, 19070245, 19070442}, 2, 0},
        {"5.0 route-out", 5, {gnd(kNetRouteOut)}, {19070247, 19070441}, 0, 1},
        {"5.0 route-out of a subcircuit", 5, {gnd(kNetRouteOut), kNetSubcircuit}, {}, 0, 0},
        {"4.0 layers to avoid of no layer", 4, {gnd("(AVOIDLAYERS TOP MID)")}, {19070425, 19070256, 19070442}, 2, 0},
        {"5.0 layers to avoid", 5, {gnd("(AVOIDLAYERS TOP BOTTOM)")}, {}, 0, 0},
        {"net of no signal", 5, {{"(NET GND (SIGNALREF GND)", "(NET GND (SIGNALREF NOSIG)"}}, {19070209, 19070442}, 1, 0},
        {"net in no subcircuit group", 5, {gnd("(SUBCIRCUITGROUPREF NOB)")}, {19070248, 19070442}, 1, 0},
        {"net join of no pin", 5, {{kGndEnd, "(COMPPINREF P9 (COMPREF R1))))"}}, {19070210, 19070442}, 1, 0},
        {"route of three terminals", 5, {kNetPadCode, gnd(kNetVia + " " + route("(VIAREF V1) (VIAREF V1) (VIAREF V1)"))}, {19070257, 19070442}, 1, 0},
        {"route of one terminal", 5, {kNetPadCode, gnd(kNetVia + " " + route("(VIAREF V1)"))}, {19070257, 19070442}, 1, 0},
        {"4.0 route open at both ends", 4, {gnd(route("(NOTERM) (NOTERM)"))}, {19070258, 19070442}, 1, 0},
        {"4.0 route open at one end", 4, {gnd(route("(NOTERM) (COMPPINREF P1 (COMPREF C1))"))}, {}, 0, 0},
        {"4.0 connection open at both ends", 4, {gnd(connection("(NOTERM) (NOTERM)"))}, {19070236, 19070236, 19070442}, 2, 0},
        {"3.0 route open at both ends", 3, {gnd(route("(NOTERM) (NOTERM)"))}, {19070387, 19070387, 19070258, 19070442}, 3, 0},
        {"5.0 wire bond to a route-out", 5, {gnd(kNetRouteOut + " " + wireBond("(ROUTEOUTREF RO1) (COMPPINREF P1 (COMPREF C1))"))}, {19070233, 19070246, 19070247, 19070442, 19070441}, 1, 2},
        {"4.0 wire bond to a route-out", 4, {gnd(wireBond("(ROUTEOUTREF RO1) (COMPPINREF P1 (COMPREF C1))"))}, {19070233, 19070422, 19070442, 19070441}, 1, 1},
        {"5.0 route to a route-out", 5, {gnd(kNetRouteOut + " " + route("(ROUTEOUTREF RO1) (COMPPINREF P1 (COMPREF C1))"))}, {19070247, 19070441}, 0, 1},
        {"terminals of each kind naming nothing", 5, {gnd(route("(JUNCPTREF J9) (BONDPADREF B9)") + " " + route("(TESTPTREF T9) (ROUTEOUTREF R9)") + " " + connection("(VIAREF V9) (COMPPINREF P9 (COMPREF C1))"))}, {19070227, 19070228, 19070235, 19070244, 19070226, 19070225, 19070442}, 6, 0},
        {"3.0 test point terminal", 3, {gnd(connection("(TESTPTREF T9) (COMPPINREF P1 (COMPREF C1))"))}, {19070388, 19070442}, 1, 0},
        {"via of another net", 5, {kNetPadCode, {"(NET VCC (SIGNALREF VCC) (NETJOINS (COMPPINREF P2 (COMPREF C1))))", "(NET VCC (SIGNALREF VCC) (NETJOINS (COMPPINREF P2 (COMPREF C1))) " + kNetVia + ")"}, gnd(connection("(VIAREF V1) (COMPPINREF P1 (COMPREF C1))"))}, {19070226, 19070442}, 1, 0},
        {"PCB route over a missing cross-over", 5, {gnd(route("(NOTERM) (COMPPINREF P1 (COMPREF C1))", " (XOVERDIELREF X1)"))}, {19070231, 19070229, 19070442, 19070441}, 1, 1},
        {"3.0 wire bond over a cross-over, not assembled", 3, {gnd(wireBond(kNetPins, " (XOVERDIELREF X1) (NOTASSEMBLED)"))}, {19070233, 19070379, 19070230, 19070392, 19070442, 19070441}, 3, 1},
        {"3.0 isolated route and implied connection", 3, {gnd(route(kNetPins, " (PPISOLATE 1 (PLANELIST NOPL))") + " " + connection(kNetPins, " (IMPLIED)"))}, {19070394, 19070240, 19070390, 19070442}, 3, 0},
        {"pad taper on no layer isolated from no plane", 5, {gnd("(PADTAPER (LAYERREF MID) (PPISOLATE 1 (ALLPLANES)) (PPISOLATE 1 (PLANELIST NOPL)))")}, {19070240, 19070224, 19070442}, 2, 0},
        {"route of unknown references", 5, {gnd("(ROUTE (JOINS " + kNetPins + ") (LAYERREF MID) (PATHFIGURE (PATH (PT 0 0) (PT 1 1))) (GROUPREF NOG) (SUBCIRCUITGROUPREF NOB) (CHECKINGERRORS (ASSOCERRORREF E1)))")}, {19070219, 19070220, 19070253, 19070440, 19070442}, 4, 0},
        {"hybrid wire bond of unknown references", 5, {kNetHybrid, gnd("(WIREBOND (JOINS " + kNetPins + ") (LAYERREF MID) (PATHFIGURE (PATH (PT 0 0) (PT 1 1))) (GROUPREF NOG) (SUBCIRCUITGROUPREF NOB))")}, {19070221, 19070222, 19070254, 19070442}, 3, 0},
        {"4.0 connection of unknown references", 4, {gnd(connection(kNetPins, " (GROUPREF NOG) (SUBCIRCUITGROUPREF NOB)"))}, {19070223, 19070414, 19070442}, 2, 0},
    };
    // Terminals are looked up within their own net: V1 declared in VCC is as unknown to a GND
    // connection as V9, both 19070226. Open ends count differently by form: two NOTERM in a 4.0
    // route give 19070258 once, in a 4.0 connection 19070236 twice. Messages need not follow the
    // text: the route-out written before the wire bond is reported after it.
    return r;
}

} // namespace

TEST(TesselSemanticCheckNets, EachNetFaultGivesExactlyItsIds) { Sem_ExpectRows(netRows()); }

TEST(TesselSemanticCheckNets, NetMessagesNameTheSignalOrTheNameWritten) {
    // MID is no layer of the design. The message carries the signal's name, ground, and not the
    // net's identifier GND.
    Sem_ExpectFirstNamed(5, {gnd("(AVOIDLAYERS MID)")}, 19070256, 1, "ground");
    // With the signal unknown there is no signal name to show, so the identifier as written is
    // expected.
    Sem_ExpectFirstNamed(5, {{"(NET GND (SIGNALREF GND)", "(NET GND (SIGNALREF NOSIG)"}}, 19070209, 1, "NOSIG");
    // Severity 3 is a warning and 1 an error, matching the counts these ids have in the rows.
    Sem_ExpectFirstNamed(5, {gnd(kNetRouteOut)}, 19070247, 3, "ground");
}
