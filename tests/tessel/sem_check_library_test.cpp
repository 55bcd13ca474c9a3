// The semantic check of components, elements, the stored error list, packages, alternates, parts,
// pad definitions and pad lists: one-line faults planted in the sound design.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sem_check_rows.h"

namespace {

// The fragments that the edits look for in the sound design. An edit is a pair of the text to find
// and the text to put there, so these must match the design letter for letter. This one stops
// inside the COMPONENT, whose closing bracket comes later in the design.
const char* const kLibC1 = "(COMPONENT C1 (NAME \"C1\") (COMPDEFN (PARTREF CAP)) (LOCATION)";
const char* const kLibPin2 = "(COMPPIN P2 (ID 2))";
// CAP has no PARTDESC here. The hybrid wire-bond row keeps this part and expects no message, so
// the pins of C1 are not held against a part without a description.
const char* const kLibCap = "(PART CAP (NAME \"capacitor\"))";
// Turns the PCB design into a hybrid one. Several rows repeat a fault with this edit to show that
// it counts on a PCB only.
const std::pair<std::string, std::string> kLibHybrid = {"(APPLICATION PCB)", "(APPLICATION HYBRID)"};
// The terminals P1 and P2 bear the names of C1's two pins, so a described part over this package
// gives no messages in version 5.
const std::string kLibPackage =
    "(PACKAGE PKG (NAME \"pkg\") (PACKDESC (SYMNAME \"s\") (LEADFORM SMD) (PACKTERM P1 (NAME \"1\") (ID 1)) (PACKTERM P2 (NAME \"2\") (ID 2))))";
// A package for subcircuits needs neither a PACKDESC nor terminals.
const std::string kLibSubPackage = "(PACKAGE PKG (NAME \"pkg\") (FORSUBCIRC))";
// A sound element with one terminal A and one sub-element U1, which refers back to GATE itself. In
// rows that use it, terminal B and sub-element U2 therefore name nothing.
const std::string kLibElem =
    "(ELEM GATE (NAME \"gate\") (SYMNAME \"g\") (GENERIC \"g\") (ELEMTERM A (ID 1)) (SUBELEM U1 (ELEMREF GATE) (ELEMSUFFIX \"a\")))";

// Adds members right after the LOCATION of C1, so "(WBCOMP)" gives "(LOCATION) (WBCOMP)" and the
// rest of the component follows unchanged. The inner brackets make a std::string first, because a
// pointer and a literal cannot be added.
std::pair<std::string, std::string> libComponent(const std::string& more) { return {kLibC1, kLibC1 + (" " + more)}; }
// kLibPin2 is a closed form, so the replacement writes the pin again with the extra members before
// its closing bracket.
std::pair<std::string, std::string> libPin2(const std::string& more) { return {kLibPin2, "(COMPPIN P2 (ID 2) " + more + ")"}; }
// CAP libDescribed over PKG with the two terminals of C1's pins, and more.
std::pair<std::string, std::string> libDescribed(const std::string& head, const std::string& desc, const std::string& tail = "") {
    // The head goes in before the PARTDESC, desc inside it after the PREFIX, and the tail after
    // its closing bracket. A caller ends a head with a space and begins a tail with one, since
    // none is added here.
    return {kLibCap, "(PART CAP (NAME \"capacitor\") " + head + "(PARTDESC (DESCRIPTION \"d\") (DETAILNAME \"n\") (PREFIX \"C\") " + desc +
                      ")" + tail + ")"};
}
// The package reference and the terminals P1 and P2, but no category. Version 5 accepts that,
// while version 4 gives 19070434, which is why the 4.0 rows built on this text list that id or add
// a CATREF.
const std::string kLibTerms = "(PACKREF PKG) (PARTTERM P1 (ID 1)) (PARTTERM P2 (ID 2))";
// Only the layer varies: with TOP the paste size is sound, with MID it names a layer the design
// does not have.
std::string libPasteSize(const char* layer) {
    return std::string("(PASTESIZE (ID 1) (PASTELAYER ") + layer +
           ") (POWERDISS (E 1 0)) (TRIMTOL (E 1 0)) (TRIMSTATUS TRIM_OKAY) (RECTPASTE 1 1 1 1))";
}
// The fixed HEIGHT comes first, so a row lists just the errors it is about.
std::string libErrorList(const std::string& members) { return "(ERRORLIST (HEIGHT 100) " + members + ")"; }
// The value is written with its sign, so -1 gives "(SWAPGROUP -1)". The element has no
// sub-elements, which leaves the swap group as its only possible fault.
std::string libSwapGroup(int value) {
    return "(ELEM GATE (NAME \"gate\") (SYMNAME \"g\") (GENERIC \"g\") (ELEMTERM A (ID 1) (SWAPGROUP " + std::to_string(value) + ")))";
}
// Holds five faults for an alternate of PKG: the figure layer NOGL, the terminal T9 that PKG
// lacks, the pad code NOPAD, and the references to F2 and F3. F1 does exist, so the first name of
// the SYMCLEAR is sound. The row that uses it expects five ids and a first count of 5.
const std::string kLibAltDesc =
    "(PACKALTDESC (BOX (PT 0 0) (PT 1 1)) (INSERTDATA) (SYMDATA (SYMFIG F1 (SYMLAYER NOGL) (FILLEDFIGURE (CIRCLE 1 (PT 0 0))))) "
    "(PACKALTTERM T9 (ID 1) (PADCODEREF NOPAD)) (SYMCLEAR TOP (SYMDATAREF F1 F2)) (THERMALBOX TOP (SYMDATAREF F3)))";

// Many faults depend on the version, so the same edit comes back under several. An unassembled
// component is a fault in 3.0 and sound in 4.0, and a pin signal gives 19070396 in 3.0 but
// 19070137 in 4.0. A pin's missing pad code gives 19070132 in 3.0 and 5.0 alike.
const std::vector<SemRow>& libComponentRows() {
    // A row holds a title, the version, the edits, the ids in order and two counts. The first
    // count covers faults such as 19070126 of severity 1 and brings a closing 19070442; the second
    // covers those such as 19070375 of severity 3 and brings 19070441. The paste resistor on no
    // layer gives 19070372, 19070386 and 19070139, then both closing ids, with counts 2 and 1.
    // When a row changes, its ids, closing ids and counts must change together.
    static const std::vector<SemRow> r = {
        {"PCB wire-bond component", 5, {libComponent("(WBCOMP)")}, {19070375, 19070441}, 0, 1},
        {"hybrid wire-bond component", 5, {libComponent("(WBCOMP)"), kLibHybrid}, {}, 0, 0},
        {"4.0 PCB paste resistor", 4, {libComponent("(PASTERES)")}, {19070372, 19070441}, 0, 1},
        {"3.0 paste resistor on no layer", 3, {libComponent("(PASTERES " + libPasteSize("MID") + ")")}, {19070372, 19070386, 19070139, 19070442, 19070441}, 2, 1},
        {"4.0 hybrid paste resistor of known layers", 4, {libComponent("(PASTERES " + libPasteSize("TOP") + ")"), kLibHybrid}, {}, 0, 0},
        {"3.0 component not assembled", 3, {{"(LOCATION)", "(LOCATION (NOTASSEMBLED))"}}, {19070392, 19070442}, 1, 0},
        {"4.0 component not assembled", 4, {{"(LOCATION)", "(LOCATION (NOTASSEMBLED))"}}, {}, 0, 0},
        {"component of no part", 5, {{"(PARTREF CAP)", "(PARTREF NOPART)"}}, {19070126, 19070442}, 1, 0},
        {"component of no package alternate", 5, {{"(PARTREF CAP)", "(PARTREF CAP) (PACKALTREF NOALT)"}}, {19070127, 19070442}, 1, 0},
        {"component in no group", 5, {libComponent("(GROUPREF NOGROUP)")}, {19070128, 19070442}, 1, 0},
        {"component in no subcircuit group", 5, {libComponent("(SUBCIRCUITGROUPREF NOBLOCK)")}, {19070141, 19070442}, 1, 0},
        {"4.0 component in a subcircuit group", 4, {libComponent("(SUBCIRCUITGROUPREF NOBLOCK)")}, {19070414, 19070442}, 1, 0},
        {"4.0 subcircuit component", 4, {libComponent("(SUBCIRCUIT (DESIGNNAME \"d\") (VERSIONNAME \"v\") (DESIGNISSUE 1) (INTERFACEISSUE 1) (NAMEMAPPING))")}, {19070417, 19070142, 19070442}, 2, 0},
        {"5.0 subcircuit component without a group", 5, {libComponent("(SUBCIRCUIT (DESIGNNAME \"d\") (VERSIONNAME \"v\") (DESIGNISSUE 1) (INTERFACEISSUE 1) (NAMEMAPPING))")}, {19070142, 19070442}, 1, 0},
        {"subcircuit component of an ordinary part in no group", 5, {libComponent("(SUBCIRCUIT (DESIGNNAME \"d\") (VERSIONNAME \"v\") (DESIGNISSUE 1) (INTERFACEISSUE 1) (NAMEMAPPING) (SUBCIRCUITGROUPREF NOBLOCK))")}, {19070140, 19070142, 19070442}, 2, 0},
        {"ordinary component of a part for subcircuits", 5, {Sem_InDesign(kLibSubPackage), libDescribed("(FORSUBCIRC) ", kLibTerms)}, {19070143, 19070086, 19070086, 19070442}, 3, 0},
        {"component copper on no layer", 5, {{"(COMPPIN P1 (ID 1))\n      (COMPPIN P2", "(COMPPIN P1 (ID 1)) (COMPCOPPER (LAYERREF MID) (FILLEDFIGURE (CIRCLE 1 (PT 0 0))))\n      (COMPPIN P2"}}, {19070129, 19070442}, 1, 0},
        {"3.0 pin test side", 3, {libPin2("(TESTSIDE TST_TOP)")}, {19070397, 19070442}, 1, 0},
        {"pin of no pad code", 5, {libPin2("(PADCODEREF NOPAD)")}, {19070132, 19070442}, 1, 0},
        {"3.0 pin of no pad code, which has no version gate", 3, {libPin2("(PADCODEREF NOPAD)")}, {19070132, 19070442}, 1, 0},
        {"3.0 pin signal not looked up", 3, {libPin2("(SIGNALREF NOSIG)")}, {19070396, 19070442}, 1, 0},
        {"4.0 pin of no signal", 4, {libPin2("(SIGNALREF NOSIG)")}, {19070137, 19070442}, 1, 0},
        {"3.0 pin pad list not looked up", 3, {libPin2("(PADLISTREF NOLIST)")}, {19070389, 19070442}, 1, 0},
        {"pin of no pad list", 5, {libPin2("(PADLISTREF NOLIST)")}, {19070138, 19070442}, 1, 0},
        {"pin copper on no layer", 5, {libPin2("(COMPCOPPER (LAYERREF MID) (FILLEDFIGURE (CIRCLE 1 (PT 0 0))))")}, {19070135, 19070442}, 1, 0},
        {"displayed pin attribute", 5, {libPin2("(ATTRIBUTE \"a\" \"b\" (ATTRDISP LABEL (LAYERREF TOP) (POSITION (PT 0 0))))")}, {19070136, 19070442}, 1, 0},
        {"5.0 pin checking errors", 5, {libPin2("(CHECKINGERRORS (ASSOCERRORREF E1))")}, {19070440, 19070442}, 1, 0},
        {"attribute display of no layer and no style", 5, {{"(COMPPIN P2 (ID 2)))", "(COMPPIN P2 (ID 2)) (ATTRIBUTE \"a\" \"b\" (ATTRDISP NOSTYLE (LAYERREF MID) (POSITION (PT 0 0)))))"}}, {19070133, 19070134, 19070442}, 2, 0},
        {"pins that are no terminals of the part", 5, {Sem_InDesign(kLibPackage), libDescribed("", "(PACKREF PKG) (CATREF NOCAT) (PARTTERM P1 (ID 1))")}, {19070130, 19070076, 19070442}, 2, 0},
        {"pins that are no terminals of the alternate", 5, {Sem_InDesign(kLibPackage + " (PACKALT ALT (NAME \"alt\") (PACKREF PKG) (PACKALTDESC (BOX (PT 0 0) (PT 1 1)) (INSERTDATA) (SYMDATA) (PACKALTTERM P1 (ID 1))))"), {"(PARTREF CAP)", "(PARTREF CAP) (PACKALTREF ALT)"}}, {19070131, 19070442}, 1, 0},
        {"described part over a package", 5, {Sem_InDesign(kLibPackage), libDescribed("", kLibTerms)}, {}, 0, 0},
    };
    // The table is built on the first call and lives to the end of the run, so the reference stays
    // valid.
    return r;
}

// These rows mostly add whole objects to the design with Sem_InDesign, or exchange CAP for a
// described part. A part that refers to PKG needs the package added in the same row, since one
// row's edits do not carry over to another.
const std::vector<SemRow>& libLibraryRows() {
    // The reserved names count on a PCB only: paste_res and paste_resistor give no message of
    // their own in the hybrid rows. A wildcard in a part name, either * or ?, is a fault in both,
    // which is why the hybrid row with "paste_resistor?" still gives 19070082.
    static const std::vector<SemRow> r = {
        {"PCB wire-bonded package named paste_res", 5, {Sem_InDesign("(PACKAGE PKG (NAME \"paste_res\") (PACKDESC (SYMNAME \"s\") (LEADFORM SMD) (WIREBONDED 10)))")}, {19070376, 19070370, 19070441}, 0, 2},
        {"hybrid package named paste_res", 5, {Sem_InDesign("(PACKAGE PKG (NAME \"paste_res\"))"), kLibHybrid}, {}, 0, 0},
        {"4.0 package for subcircuits", 4, {Sem_InDesign("(PACKAGE PKG (NAME \"p\") (FORSUBCIRC))")}, {19070428, 19070442}, 1, 0},
        {"alternate of no package", 5, {Sem_InDesign("(PACKALT ALT (NAME \"alt\") (PACKREF NOPKG))")}, {19070050, 19070442}, 1, 0},
        {"alternate for subcircuits of an ordinary package", 5, {Sem_InDesign(kLibPackage + " (PACKALT ALT (NAME \"alt\") (PACKREF PKG) (FORSUBCIRC))")}, {19070062, 19070442}, 1, 0},
        {"ordinary alternate of a package for subcircuits", 5, {Sem_InDesign(kLibSubPackage + " (PACKALT ALT (NAME \"alt\") (PACKREF PKG))")}, {19070063, 19070442}, 1, 0},
        {"alternate terminals, symbol data and lists naming nothing", 5, {Sem_InDesign(kLibPackage + " (PACKALT ALT (NAME \"alt\") (PACKREF PKG) " + kLibAltDesc + ")")}, {19070051, 19070052, 19070053, 19070054, 19070061, 19070442}, 5, 0},
        {"PCB parts named with a wildcard and paste_resistor", 5, {{kLibCap, "(PART CAP (NAME \"c*p\"))"}, {"(PART RES (NAME \"resistor\"))", "(PART RES (NAME \"paste_resistor\"))"}}, {19070082, 19070371, 19070442, 19070441}, 1, 1},
        {"hybrid part named paste_resistor with a question mark", 5, {{"(PART RES (NAME \"resistor\"))", "(PART RES (NAME \"paste_resistor?\"))"}, kLibHybrid}, {19070082, 19070442}, 1, 0},
        {"4.0 part description without category", 4, {Sem_InDesign(kLibPackage), libDescribed("", kLibTerms)}, {19070434, 19070442}, 1, 0},
        {"part of no package and no category", 5, {libDescribed("", "(PACKREF NOPKG) (CATREF NOCAT) (PARTTERM P1 (ID 1)) (PARTTERM P2 (ID 2))")}, {19070075, 19070076, 19070442}, 2, 0},
        {"part terminal of no package terminal with an inner net", 5, {Sem_InDesign(kLibPackage), libDescribed("", kLibTerms + " (PARTTERM T9 (ID 3) (INNERNETNAME \"n\"))")}, {19070083, 19070077, 19070442}, 2, 0},
        {"4.0 inner net name", 4, {Sem_InDesign(kLibPackage), libDescribed("", kLibTerms + " (PARTTERM P3 (ID 3) (INNERNETNAME \"n\")) (CATREF PASSIVE)"), Sem_InDesign("(CATEGORY PASSIVE (NAME \"p\"))")}, {19070429, 19070077, 19070442}, 2, 0},
        {"4.0 part for subcircuits", 4, {Sem_InDesign("(PACKAGE PKG (NAME \"p\") (FORSUBCIRC))"), libDescribed("(FORSUBCIRC) ", kLibTerms)}, {19070143, 19070428, 19070428, 19070434, 19070442}, 4, 0},
        {"part for subcircuits of an ordinary package", 5, {Sem_InDesign(kLibPackage), libDescribed("(FORSUBCIRC) ", kLibTerms)}, {19070143, 19070084, 19070086, 19070086, 19070442}, 4, 0},
        {"displayed part attribute", 5, {Sem_InDesign(kLibPackage), libDescribed("", kLibTerms, " (ATTRIBUTE \"a\" \"b\" (ATTRDISP LABEL (LAYERREF TOP) (POSITION (PT 0 0))))")}, {19070078, 19070442}, 1, 0},
        {"part element terminals naming no terminal and no sub-element", 5, {Sem_InDesign(kLibPackage + " " + kLibElem), libDescribed("", "(PACKREF PKG) (SUBELEM U1 (ELEMREF GATE) (ELEMSUFFIX \"a\")) (PARTTERM P1 (ID 1) (ELEMTERMREF A (SUBELEMREF U1)) (ELEMTERMREF B (SUBELEMREF U1)) (ELEMTERMREF A (SUBELEMREF U2))) (PARTTERM P2 (ID 2))")}, {19070081, 19070080, 19070442}, 2, 0},
        {"part sub-element of no element", 5, {Sem_InDesign(kLibPackage), libDescribed("", "(PACKREF PKG) (SUBELEM U1 (ELEMREF NOGATE) (ELEMSUFFIX \"a\")) (PARTTERM P1 (ID 1) (ELEMTERMREF A (SUBELEMREF U1))) (PARTTERM P2 (ID 2))")}, {19070079, 19070079, 19070442}, 2, 0},
        {"3.0 displaced bullet flash", 3, {Sem_InDesign("(PADDEFN PD1 (POSPAD (FLASHBLT 1 2 0 (DISPLACE (PT 1 1)))))")}, {19070382, 19070437, 19070442}, 2, 0},
        {"5.0 displaced oblong flash of a negative pad", 5, {Sem_InDesign("(PADDEFN PD1 (NEGPAD (FLASHOBL 1 2 0 (DISPLACE (PT 1 1))) (PADCLEAR 5)))")}, {19070437, 19070442}, 1, 0},
        {"6.0 displaced flash", 6, {Sem_InDesign("(PADDEFN PD1 (POSPAD (FLASHFGR 1 2 0 (DISPLACE (PT 1 1)))))")}, {}, 0, 0},
        {"5.0 round flash", 5, {Sem_InDesign("(PADDEFN PD1 (NEGCONPAD (FLASHRND 1 0) (PADCLEAR 5)))")}, {}, 0, 0},
        {"pad instance of no pad definition on no layer", 5, {Sem_InDesign("(PADLIST PL1 (PADINST NOPD MID) (PADINST PD1 TOP)) (PADDEFN PD1 (POSPAD (FLASHRND 1 0)))")}, {19070259, 19070260, 19070442}, 2, 0},
    };
    // The last rows follow the displaced flash through the versions: 3.0 gives 19070382 and
    // 19070437, 5.0 only 19070437, and 6.0 nothing. A round flash without DISPLACE is sound in
    // 5.0, so the displacement is the fault there and not the flash.
    return r;
}

// An id given more than once has to be listed as often as it occurs, in its place. The row of
// element references has 19070033 first and fourth and a first count of 4.
const std::vector<SemRow>& libElemRows() {
    // The length of an error code depends on the version: 4.0 takes "X" and refuses "TK" with
    // 19070177, while 5.0 takes "TK" and refuses "X" with 19070178. A negative swap group changes
    // its weight: -1 falls under the second count in 3.0 and under the first in 4.0, where 0 is
    // sound.
    static const std::vector<SemRow> r = {
        {"sound element", 5, {Sem_InDesign(kLibElem)}, {}, 0, 0},
        {"element references of each fault", 5, {Sem_InDesign("(ELEM GATE (NAME \"gate\") (SYMNAME \"g\") (GENERIC \"g\") (ELEMTERM A (ID 1) (ELEMTERMREF A (SUBELEMREF U1)) (ELEMTERMREF B (SUBELEMREF U1)) (ELEMTERMREF A (SUBELEMREF U9)) (ELEMTERMREF A (SUBELEMREF U2))) (SUBELEM U1 (ELEMREF GATE) (ELEMSUFFIX \"a\")) (SUBELEM U2 (ELEMREF NOGATE) (ELEMSUFFIX \"b\")))")}, {19070033, 19070035, 19070034, 19070033, 19070442}, 4, 0},
        {"3.0 negative swap group", 3, {Sem_InDesign(libSwapGroup(-1))}, {19070036, 19070441}, 0, 1},
        {"4.0 negative swap group", 4, {Sem_InDesign(libSwapGroup(-1))}, {19070037, 19070442}, 1, 0},
        {"4.0 swap group 0", 4, {Sem_InDesign(libSwapGroup(0))}, {}, 0, 0},
        {"sound 5.0 error list", 5, {Sem_InDesign(libErrorList("(ERROR \"TK\" (PT 0 0) (LAYERREF TOP))"))}, {}, 0, 0},
        {"sound 4.0 error list", 4, {Sem_InDesign(libErrorList("(ERROR \"X\" (PT 0 0) (LAYERREF TOP))"))}, {}, 0, 0},
        {"4.0 two-letter error code", 4, {Sem_InDesign(libErrorList("(ERROR \"TK\" (PT 0 0) (LAYERREF TOP))"))}, {19070177, 19070442}, 1, 0},
        {"5.0 errors of bad codes, no layer, suppressed, associated", 5, {Sem_InDesign(libErrorList("(ERROR \"\" (PT 0 0) (LAYERREF TOP)) (ERROR \"X\" (PT 0 0) (LAYERREF TOP)) (ERROR \"QQ\" (PT 0 0) (LAYERREF MID) (SUPPRESSED)) (ASSOCERROR E1 \"TK\" (PT 0 0) (LAYERREF TOP)) (ASSOCERROR E2 \"TK\" (PT 0 0) (LAYERREF TOP)) (ASSOCERROR E3 \"TK\" (PT 0 0) (LAYERREF TOP))"))}, {19070176, 19070178, 19070176, 19070175, 19070438, 19070439, 19070442}, 6, 0},
        {"6.0 suppressed error and bad associated error", 6, {Sem_InDesign(libErrorList("(ERROR \"TK\" (PT 0 0) (LAYERREF TOP) (SUPPRESSED)) (ASSOCERROR E1 \"ZZ\" (PT 0 0) (LAYERREF MID))"))}, {19070176, 19070175, 19070442}, 2, 0},
    };
    // In the long 5.0 row the empty code gives 19070176, "X" gives 19070178, and "QQ" on MID gives
    // 19070176 and 19070175. The suppressed error and the three associated ones add only 19070438
    // and 19070439 together, not one id each. Version 6.0 accepts both kinds but still checks the
    // code and the layer of an associated error.
    return r;
}

} // namespace

// Rows with an empty id list matter as much as the others: they show that a sound variant, or a
// fault outside its version, gives no message at all.
TEST(TesselSemanticCheckLibrary, EachComponentFaultGivesExactlyItsIds) { Sem_ExpectRows(libComponentRows()); }
TEST(TesselSemanticCheckLibrary, EachPackagePartAndPadFaultGivesExactlyItsIds) { Sem_ExpectRows(libLibraryRows()); }
TEST(TesselSemanticCheckLibrary, EachElementAndErrorListFaultGivesExactlyItsIds) { Sem_ExpectRows(libElemRows()); }

// The rows compare ids and counts only. These calls add the severity and the name a message
// carries, for one edit and one version each.
TEST(TesselSemanticCheckLibrary, NamedMessagesCarryTheObjectsNameAndTheirSeverity) {
    Sem_ExpectFirstNamed(5, {libComponent("(WBCOMP)")}, 19070375, 3, "C1");
    Sem_ExpectFirstNamed(5, {{"(PARTREF CAP)", "(PARTREF NOPART)"}}, 19070126, 1, "C1");
    // The same edit under two versions: severity 3 in 3.0 and severity 1 in 4.0, each with its own
    // id.
    Sem_ExpectFirstNamed(3, {Sem_InDesign(libSwapGroup(-1))}, 19070036, 3, "gate");
    Sem_ExpectFirstNamed(4, {Sem_InDesign(libSwapGroup(-1))}, 19070037, 1, "gate");
    Sem_ExpectFirstNamed(5, {Sem_InDesign("(PACKAGE PKG (NAME \"paste_res\"))")}, 19070370, 3, "paste_res");
    // The message carries the NAME text "alt" and not the identifier ALT, just as "gate" stands
    // for GATE above.
    Sem_ExpectFirstNamed(5, {Sem_InDesign("(PACKALT ALT (NAME \"alt\") (PACKREF NOPKG))")}, 19070050, 1, "alt");
    Sem_ExpectFirstNamed(5, {{"(PART RES (NAME \"resistor\"))", "(PART RES (NAME \"paste_resistor\"))"}}, 19070371, 3, "paste_resistor");
    // An ERROR has no name, so its code takes that place in the message. The next call shows the
    // same for a fault of the layer: "TK" is a good code, yet it is what the message names.
    Sem_ExpectFirstNamed(5, {Sem_InDesign(libErrorList("(ERROR \"QQ\" (PT 0 0) (LAYERREF TOP))"))}, 19070176, 1, "QQ");
    Sem_ExpectFirstNamed(5, {Sem_InDesign(libErrorList("(ERROR \"TK\" (PT 0 0) (LAYERREF MID))"))}, 19070175, 1, "TK");
}
