#pragma once
// The section slots of the design file, in the fixed order of the design save, and the form of
// the readers and writers of the slots whose sections this module reads itself.
//
// A slot names the section keywords it owns (the first is the one its writer opens with). When a
// slot has a read hook (a constant of this module: the design rules, their results and the
// devices), the reader hands it each of its sections after the section keyword; the hook consumes
// the section and answers 1 (read), 0 (end of file), 9 (cancelled) or 2 (out of memory). Without a
// read hook the section is kept as text, from its keyword to the end of the line of its end
// keyword, and written back at the slot's place by the next save unless the slot has a write hook.
// A write hook answers 0 or 1 like every section writer.
#include <string_view>

#include "designfile/dsn_file.h"

class DsnLexer; // designfile/dsn_lex.h

enum DsnHookSlot : int {
    kDsnHookNcTables,     // *NC_TOOL_TBLS
    kDsnHookDrcRules,     // *DRC_RULES1
    // The next three are read and written by this module (dsn_apertures.h); their slots keep
    // only what a workspace without a D-code or padstack table cannot take.
    kDsnHookCapLibrary,   // *CAP_LIBRARY
    kDsnHookApertures,    // *APERTURES2
    kDsnHookPadstacks,    // *PADSTKS
    kDsnHookMillTabs,     // *MILL_TABS
    kDsnHookPartLibrary,  // *FP_LIBRARY
    kDsnHookComponents,   // *CMP_LIST
    kDsnHookSymbolLib,    // *SYMBOL_LIBRARY
    kDsnHookPartChecks,   // *DRC_PART2PART_CHECKS
    kDsnHookNets,         // *NETS
    kDsnHookNcPaths,      // *NC_PATHS
    kDsnHookPads,         // *PADS1, *PADTDROPS1
    kDsnHookVias,         // *VIAS1
    kDsnHookMarkers,      // *MARKER_POINTS
    kDsnHookParkPositions,
    kDsnHookFixtureRule,  // *TESTFIXTURE_RULE
    // The flying-probe rules and the two test fixtures: blocks whose words are the fixture
    // editors' own ("FPRULE" to "END_FPRULE", "Test_Fixture_Component_Side" or
    // "Test_Fixture_Solder_Side" to "End_of_Test_Fixture"), not entries of the keyword table.
    kDsnHookProbeRules,
    kDsnHookFixtureTop,
    kDsnHookFixtureBottom,
    kDsnHookErrorLists,   // *ERROR_LISTS
    kDsnHookDrcErrors,    // *DRC_ERRORS
    kDsnHookDevices,      // *DEVICES
    kDsnHookAttributes,   // *ATTRIBUTES (the board's)
    kDsnHookTextVars,     // *VARIABLETEXT
    kDsnHookStepRepeat,   // *STEP&REPEAT
    kDsnHookPanel,        // *BEGIN_PANEL
    kDsnHookUnknown,      // text no reader claims, kept in file order and written before the panel
    kDsnHookCount
};

using DsnWriteHook = int (*)(Workspace* w, DsnOut* out);
using DsnReadHook = int (*)(Workspace* w, DsnLexer* lexer, std::string_view keyword);

