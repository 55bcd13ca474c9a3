// The semantic check of the design-level reference forms, the technology description and the
// pad-code library: one-line faults planted in the sound design.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sem_check_rows.h"

namespace {

// Edits the sound design at the design level, in its technology description and in its pad-code
// library, and expects exact, ordered message ids from the semantic check. The fixture has no
// technology description and an empty pad-code library, so techDesc and padCodeLib first supply
// sound text around the part under test. Three sets of rows, two written out and one generated
// from kTechRuleForms, go through Sem_ExpectRows. A last test checks the name and severity of the
// first message for chosen faults.
const std::pair<std::string, std::string> kTechHybrid = {"(APPLICATION PCB)", "(APPLICATION HYBRID)"};
const std::pair<std::string, std::string> kTechSubcircuit = {"STANDALONE", "SUBCIRCUIT"};
// Kept free of faults so that a row shows only what it plants. Two helpers depend on its text:
// techRules on the last character being the parenthesis that closes TECHRULES, and the font row on
// the exact spelling of (FONTREF STD).
const std::string kTechRules =
    "(TECHRULES (MEMORYROUTE MEM_NORMAL) (POWERROUTE PWR_NORMAL) (LARGECOMP 1 1) (PPPATHWIDTH 1) (PPCLEARANCE 1) (MITERING 1 2) "
    "(COMPROTN CR_NONE 0) (COMPSWAP CS_MANUAL) (MINTRACKWIDTH 1) (ACIDTRAP 0) (DRILLSEP 1) (INNERPADSUPP PADSUP_NONE) "
    "(PADOVERSIZE BY_PAD) (MINNECKLENGTH 1) (MINUNNECKLENGTH 1) (WIREBONDLIMS 1 2) (DRILLTOL 1) (TIEWIDTH 1) (MAXTEARWIDTH 1) "
    "(DRILLDRAW (FONTREF STD) (HEIGHT 1) (POLARCOORD 1 0) (DRILLPAD PAD_ROUND 1 0)))";
const char* const kTechSurfaces = "(TOPSURFLAYER TOP) (BOTSURFLAYER BOTTOM) (TOPELECLAYER TOP) (BOTELECLAYER BOTTOM)";

// The fields are filled by position, so a row that changes a later part must write out the ones
// before it: the swap layer row passes an empty extra and kTechRules to reach swap. Fields left
// out keep their sound defaults.
struct TechDesc {
    std::string extra, rules = kTechRules, swap = "(SWAPLAYERLIST)", drill = "(DRILLLAYERLIST)", layers = kTechSurfaces;
};
// A technology description, sound but for what the parts say.
std::pair<std::string, std::string> techDesc(const TechDesc& d) {
    // The key's second closing parenthesis belongs to the form around the pad-code library. The
    // replacement moves it behind the new TECHDESC, making the description a sibling of the
    // library; the final two parentheses close TECHDESC and that outer form. The extra text is
    // written last although it is the first field.
    return {"      (PADCODELIB))", "      (PADCODELIB)\n      (TECHDESC (BOARDTECH \"b\") (PACKTECH \"p\") (PADTECH \"d\") " + d.rules + " " +
                                     d.swap + " " + d.drill + " " + d.layers + " " + d.extra + "))"};
}
std::pair<std::string, std::string> techExtra(const std::string& extra) { return techDesc({extra}); }
// Cuts off the parenthesis that closes TECHRULES, adds the form as its last member and closes it
// again.
std::string techRules(const std::string& stackVias) { return kTechRules.substr(0, kTechRules.size() - 1) + " " + stackVias + ")"; }
// The paste name is the only reference in the form, so an unknown one gives 19070087 and nothing
// else from the lookup.
std::string resPaste(const char* paste) {
    return std::string("(RESPASTE (NAME \"r\") (DESCRIPTION \"d\") (RESISTIVITY (E 1 0)) (TOLERANCE (E 1 0)) (POWERDISS (E 1 0)) "
                       "(DERATEFACTOR (E 1 0)) (VOLTSTRESS (E 1 0)) (MINWIDTH 1) (PASTECOMBINE ") + paste + "))";
}
// Needs the library still empty, so a row puts all its pad codes, shapes and symbols into one
// call.
std::pair<std::string, std::string> padCodeLib(const std::string& members) { return {"(PADCODELIB)", "(PADCODELIB " + members + ")"}; }
// One library with nine unknown references, shared by three rows so that their differences come
// from version and design alone. ALLLAYERS in the TDASSIGN names no layer and so adds no id; the
// GENERATED forms and the octagon shape matter to the 3.0 row.
const std::string kTechPadCodes =
    "(PADCODE PC1 (NAME \"pc\") (PADCODEDESC (GENERATED) (PADASSIGN NOSH (LAYERREF MID)) (PADSTACK TOP (PAD NOSH MID)) "
    "(TDASSIGN NOTD (ALLLAYERS)))) (PADSHAPE S1 (PADOCTGON 1 0 (FILLEDFIGURE (CIRCLE 1 (PT 0 0))))) "
    "(PADSHAPE S2 (PADUSRDEF \"user\" 1 0 (PADNORMAL (PADBACK 0) (PADSYMREF NOSY)) (PADCONNECT (PADCLEAR 1) (PADBACK 0) (PADSYMREF NOSY)) "
    "(PADISOLATE (PADCLEAR 1) (PADBACK 0) (PADSYMREF NOSY)) (PADISOSUP (PADCLEAR 1) (PADBACK 0) (PADSYMREF NOSY)))) "
    "(PADSYMBOL SY1 (SYMNAME \"s\") (GENERATED))";
// In text order: shape and layer of the PADASSIGN, shape and layer of the PADSTACK's pad, then the
// TDASSIGN's name. NOSH and MID each occur twice but get a different id in each place.
const std::vector<int32_t> kTechPadCodeRefs = {19070065, 19070068, 19070066, 19070069, 19070067};
// One id for each of the four variants of the user-defined pad, normal, connect, isolate and
// isolate-suppress, although all of them name the same missing symbol.
const std::vector<int32_t> kTechUserPadRefs = {19070071, 19070072, 19070073, 19070074};
// Keeps the order of the parts, which matters because the ids are compared in sequence. A part
// written as one id in braces is a list holding that id, not a list of that length.
std::vector<int32_t> joined(std::initializer_list<std::vector<int32_t>> parts) {
    std::vector<int32_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
// Its layer and text style both exist, so the 19070041 it draws inside a layer description comes
// from the display itself, once for each of the two copies in that row.
const std::string kTechLayerDisplay = "(ATTRIBUTE \"a\" \"b\" (ATTRDISP LABEL (LAYERREF TOP) (POSITION (PT 0 0))))";

// Unknown names such as MID, NOSIG and NOG are mixed in one form to show that each reference is
// looked up on its own and in a fixed order: the power-plane pad and route give four ids for two
// layers and two signals.
const std::vector<SemRow>& techDesignRows() {
    // CHECKINGERRORS changes with the version. In 5.0 the form as a whole gives 19070440 once; in
    // 6.0 each reference in it is looked up, so E1 and E2 give 19070124 twice.
    static const std::vector<SemRow> r = {
        {"partial pour on no isolation layer of no signal", 5, {Sem_InDesign("(PARTIALPP PP1 (NAME \"p\") (MINAREA 1) (MINDRAWWIDTH 1) (EXTRAISOLATION 1) (FACETAPPROX 8) (ISOLAYER MID) (SIGNALREF NOSIG))")}, {19070261, 19070262, 19070442}, 2, 0},
        {"5.0 plane on no layer of no signal with checking errors", 5, {Sem_InDesign("(PLANE PL1 (PLANETYPE FULL) (FILLEDFIGURE (CIRCLE 1 (PT 0 0))) (LAYERREF MID) (SIGNALREF NOSIG) (CHECKINGERRORS (ASSOCERRORREF E1)))")}, {19070264, 19070265, 19070440, 19070442}, 3, 0},
        {"6.0 plane of two unknown checking errors", 6, {Sem_InDesign("(PLANE PL1 (PLANETYPE FULL) (FILLEDFIGURE (CIRCLE 1 (PT 0 0))) (LAYERREF TOP) (CHECKINGERRORS (ASSOCERRORREF E1) (ASSOCERRORREF E2)))")}, {19070124, 19070124, 19070442}, 2, 0},
        {"3.0 hatching of no pad code", 3, {Sem_InDesign("(PPHATCH (PITCH 1) (POSITION (PT 0 0)) (HATCHOFFSET 0 0) (EXTRAISOLATION 1) (PADCODEREF NOPAD))")}, {19070384, 19070266, 19070442}, 2, 0},
        {"4.0 hatching without pad code", 4, {Sem_InDesign("(PPHATCH (PITCH 1) (POSITION (PT 0 0)) (HATCHOFFSET 0 0) (EXTRAISOLATION 1))")}, {}, 0, 0},
        {"power-plane pad and route on no layer of no signal", 5, {Sem_InDesign("(PPPAD MID (SIGNALREF NOSIG)) (PPROUTE MID2 (SIGNALREF NOSIG2))")}, {19070267, 19070268, 19070269, 19070270, 19070442}, 4, 0},
        {"subcircuit group its own parent", 5, {{"(SUBCIRCUITGROUP BLOCK)", "(SUBCIRCUITGROUP BLOCK (SUBCIRCUITGROUPREF BLOCK))"}}, {19070276, 19070442}, 1, 0},
        {"subcircuit group of no parent", 5, {{"(SUBCIRCUITGROUP BLOCK)", "(SUBCIRCUITGROUP BLOCK (SUBCIRCUITGROUPREF OUTER))"}}, {19070275, 19070442}, 1, 0},
        {"subcircuit group of a parent", 5, {{"(SUBCIRCUITGROUP BLOCK)", "(SUBCIRCUITGROUP OUTER) (SUBCIRCUITGROUP BLOCK (SUBCIRCUITGROUPREF OUTER))"}}, {}, 0, 0},
        {"subcircuit outline on no layer", 5, {Sem_InDesign("(SPPOUTLINE SO1 (LAYERREF MID) (CIRCLE 1 (PT 0 0)))")}, {19070277, 19070442}, 1, 0},
        {"symbol of two bad objects", 5, {Sem_InDesign("(SYMBOL SY1 (SYMNAME \"sym\") (ALTERNATE \"a\") (SYMDESC (SYMFIG F1 (SYMLAYER NOGL) (FILLEDFIGURE (CIRCLE 1 (PT 0 0)))) (SYMTEXT T1 LABEL (STRING \"x\") (SYMLAYER NOGL) (POSITION (PT 0 0)))))")}, {19070089, 19070089, 19070442}, 2, 0},
        {"symbol without description", 5, {Sem_InDesign("(SYMBOL SY1 (SYMNAME \"sym\") (ALTERNATE \"a\"))")}, {}, 0, 0},
        {"template of no group and no partial pour", 5, {Sem_InDesign("(TEMPLATE TP1 (FILLEDFIGURE (CIRCLE 1 (PT 0 0))) (GROUPREF NOG) (PARTIALPPREF NOPP))")}, {19070278, 19070279, 19070442}, 2, 0},
        {"text of no layer and no style", 5, {Sem_InDesign("(TEXT NOSTYLE (STRING \"x\") (LAYERREF MID) (POSITION (PT 0 0)))")}, {19070280, 19070282, 19070442}, 2, 0},
        {"4.0 text in a subcircuit group", 4, {Sem_InDesign("(TEXT LABEL (STRING \"x\") (LAYERREF TOP) (POSITION (PT 0 0)) (GROUPREF NOG) (SUBCIRCUITGROUPREF NOBLOCK))")}, {19070281, 19070414, 19070442}, 2, 0},
        {"5.0 text in no subcircuit group", 5, {Sem_InDesign("(TEXT LABEL (STRING \"x\") (LAYERREF TOP) (POSITION (PT 0 0)) (SUBCIRCUITGROUPREF NOBLOCK))")}, {19070283, 19070442}, 1, 0},
        {"top matrix and placement area of nothing", 5, {{"(BAREBOARD BOARD)", "(BAREBOARD BOARD) (TOPMATRIX NOPANEL) (TOPPLACEAREA NOAREA)"}}, {19070207, 19070263, 19070442}, 2, 0},
        {"hybrid cross-over dielectric of unknown references", 5, {Sem_InDesign("(XOVERDIEL X1 (LAYERREF MID) (FILLEDFIGURE (CIRCLE 1 (PT 0 0))) (GROUPREF NOG) (SUBCIRCUITGROUPREF NOB))"), kTechHybrid}, {19070286, 19070287, 19070288, 19070442}, 3, 0},
        {"3.0 cross-over dielectric on no layer", 3, {Sem_InDesign("(XOVERDIEL X1 (LAYERREF MID) (FILLEDFIGURE (CIRCLE 1 (PT 0 0))))")}, {19070385, 19070286, 19070442}, 2, 0},
        {"probe of no pin", 5, {Sem_InDesign("(PROBE (COMPPINREF P9 (COMPREF C1)))")}, {19070271, 19070442}, 1, 0},
        {"probe of a pin", 5, {Sem_InDesign("(PROBE (COMPPINREF P2 (COMPREF C1)))")}, {}, 0, 0},
    };
    // A subcircuit group naming itself gives 19070276 alone, not also the unknown-parent id
    // 19070275. The rows that edit SUBCIRCUITGROUP BLOCK have to be 5.0 or later, since
    // Sem_TestDesign takes that line out of older designs before the edits.
    return r;
}

// The two sound rows come first because the others build on them: if the plain description gave a
// message, nearly every list below would be off.
const std::vector<SemRow>& techRows() {
    // The swap layer row adds up to four errors: X X gives 19070042 for being equal and is not
    // looked up, X Y gives 19070043 twice, TOP BOTTOM nothing, and TOP Z 19070043 once. In the
    // font row, 13 is the length of (FONTREF STD), so the second substr resumes right behind it.
    static const std::vector<SemRow> r = {
        {"sound 5.0 technology description", 5, {techExtra("")}, {}, 0, 0},
        {"sound 3.0 technology description", 3, {techExtra("")}, {}, 0, 0},
        {"surface and electrical layers of no layer", 5, {techDesc({"", kTechRules, "(SWAPLAYERLIST)", "(DRILLLAYERLIST)", "(TOPSURFLAYER A) (BOTSURFLAYER B) (TOPELECLAYER C) (BOTELECLAYER D)"})}, {19070094, 19070031, 19070093, 19070030, 19070442}, 4, 0},
        {"drill drawing of no font", 5, {techDesc({"", kTechRules.substr(0, kTechRules.find("(FONTREF STD)")) + "(FONTREF NOFONT)" + kTechRules.substr(kTechRules.find("(FONTREF STD)") + 13)})}, {19070090, 19070442}, 1, 0},
        {"3.0 stacked via separation", 3, {techDesc({"", techRules("(STACKVIAS (STACKSEPN 1 1))")})}, {19070410, 19070442}, 1, 0},
        {"4.0 stacked via separation", 4, {techDesc({"", techRules("(STACKVIAS (STACKSEPN 1 1))")})}, {}, 0, 0},
        {"swap layers equal, unknown, sound, half unknown", 5, {techDesc({"", kTechRules, "(SWAPLAYERLIST (SWAPLAYER X X) (SWAPLAYER X Y) (SWAPLAYER TOP BOTTOM) (SWAPLAYER TOP Z))"})}, {19070042, 19070043, 19070043, 19070043, 19070442}, 4, 0},
        {"drill layer of unknown range, draw and ident layers", 5, {techDesc({"", kTechRules, "(SWAPLAYERLIST)", "(DRILLLAYERLIST (DRILLLAYER (LAYERRANGE TOP MID) (DRAWLAYER X) (IDENTLAYER Y)) (DRILLLAYER (LAYERRANGE TOP BOTTOM) (DRAWLAYER TOP)))"})}, {19070032, 19070032, 19070032, 19070442}, 3, 0},
        {"3.0 two resistor pastes of no conductor paste", 3, {techExtra(resPaste("NOPASTE") + " " + resPaste("NOPASTE2"))}, {19070409, 19070087, 19070087, 19070442}, 3, 0},
        {"4.0 PCB automatic cross-overs and component spacing", 4, {techExtra("(AUTOGENXOVER) (COMPSPACE \"a\" \"b\" 0 1)")}, {19070365, 19070441}, 0, 1},
        {"4.0 hybrid automatic cross-overs", 4, {techExtra("(AUTOGENXOVER)"), kTechHybrid}, {}, 0, 0},
        {"3.0 automatic cross-overs", 3, {techExtra("(AUTOGENXOVER)")}, {19070404, 19070442}, 1, 0},
        {"PCB cross-over pairs equal and unknown", 5, {techExtra("(XOVERPAIR (CONDLAYER TOP) (DIELLAYER TOP) (DIELOVERLAP 1) (DIELBACKOFF 1)) (XOVERPAIR (CONDLAYER MID) (DIELLAYER TOP) (DIELOVERLAP 1) (DIELBACKOFF 1))")}, {19070378, 19070100, 19070101, 19070442, 19070441}, 2, 1},
        {"termination of no network", 5, {techExtra("(NETTERMINATE (NAME \"nt\") (NETTERMTYPE SERIES) (ATTACHTO \"1\") (TERMNETREF NONET))")}, {19070048, 19070442}, 1, 0},
        {"spacings on no layer", 5, {techExtra("(OPTSPACING (LAYERREF MID) (PADTOTRACK 1) (VIATOTRACK 1) (TRACKTOTRACK 1)) (OPTSPACING (ALLLAYERS) (PADTOTRACK 1) (VIATOTRACK 1) (TRACKTOTRACK 1)) (SPACINGCLASS MID \"a\" \"b\" 1)")}, {19070049, 19070088, 19070442}, 2, 0},
        {"wildcard net of unknown pad codes and layers", 5, {techExtra("(WILDCARDNET (NAME \"w\") (ID 1) (VIAPADCODE NOPAD (VPCEXC NOPAD2 (LAYERRANGE TOP MID))) (WCNWIDTH 1 1 (WCNWIDEXC MID 1 1)))")}, {19070096, 19070097, 19070098, 19070099, 19070442}, 4, 0},
        {"net class via delay over no layer", 5, {techExtra("(NETCLASS (NAME \"nc\") (VIADELAY (LAYERRANGE TOP MID) (E 1 0)))")}, {19070047, 19070442}, 1, 0},
        {"layer of no material with displayed attributes", 5, {{"(LAYER BOTTOM (NAME \"bottom\") (ID 2))", "(LAYER BOTTOM (NAME \"bottom\") (ID 2) (LAYERDESC (LAYERUSAGE ELECTRICAL) (ALLOWS) (MATERIALREF NOMAT) " + kTechLayerDisplay + " " + kTechLayerDisplay + "))"}}, {19070040, 19070041, 19070041, 19070442}, 3, 0},
        {"global layer of no layer", 5, {{"(GLOBALLAYERS)", "(GLOBALLAYERS (GLBLAYER G1 (NAME \"g\") (ID 1) (LAYERUSAGE SILKSCREEN) (ALLOWS) (LAYERREF MID)))"}}, {19070039, 19070442}, 1, 0},
        {"3.0 pad-code library", 3, {padCodeLib(kTechPadCodes)}, joined({{19070402}, kTechPadCodeRefs, {19070403}, kTechUserPadRefs, {19070402, 19070442}}), 12, 0},
        {"4.0 PCB pad-code library", 4, {padCodeLib(kTechPadCodes)}, joined({{19070368}, kTechPadCodeRefs, kTechUserPadRefs, {19070442, 19070441}}), 9, 1},
        {"5.0 subcircuit pad-code library", 5, {padCodeLib(kTechPadCodes), kTechSubcircuit}, joined({kTechPadCodeRefs, kTechUserPadRefs, {19070442}}), 9, 0},
        {"drill symbol on no global layer", 5, {padCodeLib("(PADCODE PC1 (NAME \"pc\") (PADCODEDESC (DRILL (NAME \"d\") (DRILLSIZE 1) (DRILLLETTER \"A\") (DRILLSYMBOL (NAME \"ds\") (SYMFIG F1 (SYMLAYER NOGL) (FILLEDFIGURE (CIRCLE 1 (PT 0 0))))))))")}, {19070064, 19070442}, 1, 0},
        {"pad assignment first in its description", 5, {padCodeLib("(PADCODE PC1 (NAME \"pc\") (PADCODEDESC (PADASSIGN NOSH (ALLLAYERS)) (TDASSIGN NOTD (LAYERREF MID))))")}, {19070065, 19070067, 19070070, 19070442}, 3, 0},
        {"pad code without description", 3, {padCodeLib("(PADCODE PC1 (NAME \"pc\"))")}, {}, 0, 0},
    };
    // Messages about a form as such come once, those about its references each time: two 3.0
    // resistor pastes give one 19070409 but two 19070087. The 3.0 library row counts 12 errors,
    // the nine references plus 19070402 twice and 19070403 once. In 4.0 on a PCB those three give
    // way to the warning 19070368, which the 5.0 subcircuit row does not have.
    return r;
}

// Each rule form of the description in a 3.0 file and in a 4.0 PCB design.
struct RuleForm {
    // Also serves as the row's label in a failure.
    const char* form;
    // An empty pcb list means that a 4.0 PCB accepts the form without a message.
    std::vector<int32_t> before4, pcb;  // with the totals
};
// The forms are sound in themselves, so that only their presence is judged: the cross-over pair
// uses two different known layers and the resistor paste has no PASTECOMBINE. COMPSPACE and
// PACKALTCLASS are the two without a PCB warning.
const RuleForm kTechRuleForms[] = {
    {"(AUTOGENXOVER)", {19070404, 19070442}, {19070365, 19070441}},
    {"(COMPSPACE \"a\" \"b\" 0 1)", {19070405, 19070442}, {}},
    {"(CONDPASTE CP1 (NAME \"c\") (DESCRIPTION \"d\") (RESISTIVITY (E 1 0)) (TOLERANCE (E 1 0)))", {19070406, 19070442}, {19070366, 19070441}},
    {"(PACKALTCLASS (NAME \"n\") (PACKNAME \"p\") (ALTERNATE \"a\"))", {19070407, 19070442}, {}},
    {"(RESISTOR (ASPECTRATIO (E 1 0) (E 1 0)) (TOLERANCE (E 1 0)) (DERATETEMP (E 1 0)) (PADOVERLAP 1 1) (RESOVERLAP 1) (DIELHOLESTEP 1))", {19070408, 19070442}, {19070373, 19070441}},
    {"(RESPASTE (NAME \"r\") (DESCRIPTION \"d\") (RESISTIVITY (E 1 0)) (TOLERANCE (E 1 0)) (POWERDISS (E 1 0)) (DERATEFACTOR (E 1 0)) (VOLTSTRESS (E 1 0)) (MINWIDTH 1))", {19070409, 19070442}, {19070374, 19070441}},
    {"(XOVERPAIR (CONDLAYER TOP) (DIELLAYER BOTTOM) (DIELOVERLAP 1) (DIELBACKOFF 1))", {19070411, 19070442}, {19070378, 19070441}},
};

} // namespace

TEST(TesselSemanticCheckTech, EachDesignLevelReferenceFaultGivesExactlyItsIds) { Sem_ExpectRows(techDesignRows()); }
TEST(TesselSemanticCheckTech, EachTechnologyAndPadCodeFaultGivesExactlyItsIds) { Sem_ExpectRows(techRows()); }

// Turns each form into three rows, 3.0, 4.0 PCB and 4.0 hybrid, which makes 21 rows from the seven
// forms.
TEST(TesselSemanticCheckTech, EachRuleFormIsAnErrorBefore4AndWhereItHasOneAPcbWarning) {
    std::vector<SemRow> rows;
    for (const RuleForm& f : kTechRuleForms) {
        // The fixture is a PCB here too, yet only the version error is expected, without the PCB
        // warning that 4.0 gives.
        rows.push_back({f.form, 3, {techExtra(f.form)}, f.before4, 1, 0});
        // A list that is not empty holds one warning and its total, hence a count of 1; the
        // verdict stays 0, as warnings do not fail the check.
        rows.push_back({f.form, 4, {techExtra(f.form)}, f.pcb, 0, f.pcb.empty() ? 0 : 1});
        // The same file version with only the application changed, which shows that the message of
        // the row before depends on the design being a PCB.
        rows.push_back({f.form, 4, {techExtra(f.form), kTechHybrid}, {}, 0, 0});
    }
    Sem_ExpectRows(rows);
}

TEST(TesselSemanticCheckTech, NamedMessagesCarryTheObjectsNameAndTheirSeverity) {
    // The name is the one in the NAME form, pc, not the identifier PC1. As only the first message
    // is read, each design here must bring the wanted one up first; the other messages of this
    // library do not matter.
    Sem_ExpectFirstNamed(4, {padCodeLib(kTechPadCodes)}, 19070368, 3, "pc");
    // Only PADNORMAL is given, and the message names the user-defined pad, not the missing symbol
    // NOSY.
    Sem_ExpectFirstNamed(5, {padCodeLib("(PADSHAPE S2 (PADUSRDEF \"user\" 1 0 (PADNORMAL (PADBACK 0) (PADSYMREF NOSY))))")}, 19070071, 1, "user");
    Sem_ExpectFirstNamed(5, {Sem_InDesign("(SYMBOL SY1 (SYMNAME \"sym\") (ALTERNATE \"a\") (SYMDESC (SYMFIG F1 (SYMLAYER NOGL) (FILLEDFIGURE (CIRCLE 1 (PT 0 0))))))")}, 19070089, 1, "sym");
    // An error in a layer's description is reported under the layer's own name and not under
    // NOMAT.
    Sem_ExpectFirstNamed(5, {{"(LAYER BOTTOM (NAME \"bottom\") (ID 2))", "(LAYER BOTTOM (NAME \"bottom\") (ID 2) (LAYERDESC (LAYERUSAGE ELECTRICAL) (ALLOWS) (MATERIALREF NOMAT)))"}}, 19070040, 1, "bottom");
    Sem_ExpectFirstNamed(5, {techExtra("(WILDCARDNET (NAME \"w\") (ID 1) (VIAPADCODE NOPAD))")}, 19070096, 1, "w");
    Sem_ExpectFirstNamed(5, {techExtra("(NETCLASS (NAME \"nc\") (VIADELAY (LAYERRANGE TOP MID) (E 1 0)))")}, 19070047, 1, "nc");
    // Made hybrid because a resistor paste on a PCB can draw a message of its own, 19070374 in the
    // rule table, whereas here the unknown paste has to come first.
    Sem_ExpectFirstNamed(5, {techExtra(resPaste("NOPASTE")), kTechHybrid}, 19070087, 1, "r");
}
