// The check of the colour settings: every colour form names a colour of the design's colour list,
// its exceptions name colours and layers, and some carry a colour rule that suits the form.
#include "tessel/sem_attr.h"
#include "tessel/sem_check.h"
#include "tessel/sem_check_internal.h"
#include "tessel/sem_report.h"

namespace {

// Walks the colour settings of a design by a table with one row for each colour form.
// Sem_CheckColorSettings looks up the form of every row, and a form that is present passes its
// version gate, then the test of its colour name, its exceptions and its colour rule, as far as
// the row asks for them. A failed gate ends the work on that form with a single error. The tests
// of names, exceptions and rules are public functions that take the message number from the
// caller, so the table alone decides which message a form gives.
enum Gate : int { GATE_NONE, GATE_4, GATE_5 };
enum Rule : int { RULE_NONE, RULE_SIZE_ERROR, RULE_NET_ERROR, RULE_NET_WARNING, RULE_SIZE_NEEDS_6 };

struct ColorRow {
    // Serves both as the member name read from COLORSETTINGS and as the type name for reading the
    // form itself.
    const char* form;
    Gate gate;
    // Used only when the gate is not met, so rows with GATE_NONE leave it 0.
    int32_t gateId;
    int32_t nameId;                 // 0: the form holds no colour name
    // Only colorExc is tested to decide whether exceptions are examined; a row that sets it must
    // set layerExc too. Both may hold the same number, as in BOTATTRCOL, where an exception with
    // an unknown colour and an unknown layer gives 19070293 twice.
    int32_t colorExc, layerExc;     // 0: no exceptions examined
    Rule rule;
    int32_t ruleId, rule6Id;        // the rule's message; the format 6.0 gate of an optional rule
};

// The order of the rows matters for the line numbers passed to Sem_Read, which
// Sem_CheckColorSettings derives from a row's place. WILDCARDNETCOL is the one row without a name
// message, yet its exceptions are still examined.
const ColorRow kRows[] = {
    {"ANNOTNCOL", GATE_NONE, 0, 19070289, 19070290, 19070291, RULE_NONE, 0, 0},
    {"BOTATTRCOL", GATE_NONE, 0, 19070292, 19070293, 19070293, RULE_NONE, 0, 0},
    {"BOTCOMPFIGCOL", GATE_NONE, 0, 19070294, 0, 0, RULE_NONE, 0, 0},
    {"CONDUCTORCOL", GATE_NONE, 0, 19070295, 19070296, 19070297, RULE_NONE, 0, 0},
    {"CONNCOL", GATE_NONE, 0, 19070298, 0, 0, RULE_SIZE_ERROR, 19070299, 0},
    {"CONSTRCOL", GATE_NONE, 0, 19070300, 19070301, 19070302, RULE_NONE, 0, 0},
    {"CONSUBCIRCOL", GATE_5, 19070418, 19070303, 0, 0, RULE_NONE, 0, 0},
    {"COVERGLAZECOL", GATE_NONE, 0, 19070304, 19070305, 19070306, RULE_NET_WARNING, 19070307, 0},
    {"CTRLAREACOL", GATE_NONE, 0, 19070308, 0, 0, RULE_NONE, 0, 0},
    {"ERRORCOL", GATE_NONE, 0, 19070309, 19070310, 19070311, RULE_NONE, 0, 0},
    {"EXPSUBCIRCOL", GATE_5, 19070419, 19070312, 0, 0, RULE_NONE, 0, 0},
    {"FIGURECOL", GATE_NONE, 0, 19070313, 19070314, 19070315, RULE_NET_ERROR, 19070316, 0},
    {"GRIDPAPERCOL", GATE_NONE, 0, 19070317, 0, 0, RULE_NONE, 0, 0},
    {"GROUPCOL", GATE_NONE, 0, 19070318, 0, 0, RULE_NONE, 0, 0},
    {"HATCHCOL", GATE_NONE, 0, 19070319, 19070320, 19070321, RULE_NONE, 0, 0},
    {"LOCATECOL", GATE_NONE, 0, 19070322, 0, 0, RULE_NONE, 0, 0},
    {"MATRIXCOL", GATE_NONE, 0, 19070323, 0, 0, RULE_NONE, 0, 0},
    {"OUTLINECOL", GATE_NONE, 0, 19070324, 0, 0, RULE_NONE, 0, 0},
    {"PADCOL", GATE_NONE, 0, 19070325, 19070326, 19070327, RULE_SIZE_NEEDS_6, 19070328, 19070435},
    {"RESISTORCOL", GATE_5, 19070423, 19070329, 19070330, 19070331, RULE_NET_ERROR, 19070332, 0},
    {"ROUTECOL", GATE_NONE, 0, 19070333, 19070334, 19070335, RULE_NONE, 0, 0},
    {"SHEETDIELCOL", GATE_NONE, 0, 19070336, 19070337, 19070338, RULE_NET_WARNING, 19070339, 0},
    {"SPECIALTREECOL", GATE_NONE, 0, 19070340, 0, 0, RULE_NONE, 0, 0},
    {"TEMPLATECOL", GATE_NONE, 0, 19070344, 0, 0, RULE_NONE, 0, 0},
    {"TESTPTCOL", GATE_4, 19070395, 19070341, 19070342, 19070343, RULE_NONE, 0, 0},
    {"TEXTCOL", GATE_NONE, 0, 19070345, 19070346, 19070347, RULE_NET_ERROR, 19070348, 0},
    {"TOPATTRCOL", GATE_NONE, 0, 19070349, 19070350, 19070350, RULE_NONE, 0, 0},
    {"TOPCOMPFIGCOL", GATE_NONE, 0, 19070351, 0, 0, RULE_NONE, 0, 0},
    {"VIACOL", GATE_NONE, 0, 19070352, 19070353, 19070354, RULE_SIZE_NEEDS_6, 19070355, 19070436},
    {"WILDCARDNETCOL", GATE_NONE, 0, 0, 19070356, 19070356, RULE_NONE, 0, 0},
    {"WIREBONDCOL", GATE_NONE, 0, 19070357, 19070358, 19070359, RULE_NONE, 0, 0},
    {"WORLDVIEWCOL", GATE_NONE, 0, 19070360, 0, 0, RULE_NONE, 0, 0},
    {"XOVERDIELCOL", GATE_5, 19070424, 19070361, 19070362, 19070363, RULE_NET_ERROR, 19070364, 0},
};

// A gate value without a clause here counts as not met, so a new Gate needs its own condition.
bool gateMet(const AddrQuery& q, Gate g) {
    return g == GATE_NONE || (g == GATE_4 && q.state.fmtAtLeast4) || (g == GATE_5 && q.state.fmtAtLeast5);
}

// The rule identifier equal to the keyword: a counted warning or error.
void ruleIs(AddrQuery& q, FdsValue rule, const char* keyword, int warning, int32_t id, int line) {
    const FdsValue value = Sem_Read(q, "COLORRULE", rule, "COLRLVAL", line);
    // A missing value leaves before the comparison; otherwise it would match a keyword handle of
    // zero.
    if (!value || value != Addr_KeywordHandle(q, keyword)) return;
    if (warning == 1)
        Sem_Warning(q, id);
    else
        Sem_Error(q, id);
}

// Applies the rule test the row asks for. A PADCOL form with a COLORRULE gives 19070435 and
// nothing more when the format is not 6; in format 6 it gives 19070328 if the rule is BY_SIZE.
// Without a COLORRULE neither message appears.
void colorRule(AddrQuery& q, const ColorRow& row, FdsValue form, int line) {
    if (row.rule == RULE_NONE) return;
    const FdsValue rule = Sem_Read(q, row.form, form, "COLORRULE", line);
    if (row.rule == RULE_SIZE_NEEDS_6) {
        if (!rule) return;
        if (!q.state.fmtIs6) {
            Sem_Error(q, row.rule6Id);
            return;
        }
    }
    // Both size rules report as errors, hence the fixed 0; the net rules differ only in whether
    // they pass 1 for a warning.
    if (row.rule == RULE_SIZE_ERROR || row.rule == RULE_SIZE_NEEDS_6)
        Sem_CheckColorRuleBySize(q, rule, 0, row.ruleId);
    else
        Sem_CheckColorRuleByNet(q, rule, row.rule == RULE_NET_WARNING ? 1 : 0, row.ruleId);
}

// The name, the exceptions and the rule are independent of each other, so one form can report
// faults of all three.
void colorForm(AddrQuery& q, const ColorRow& row, FdsValue form, int line) {
    if (!gateMet(q, row.gate)) {
        Sem_Error(q, row.gateId);
        return;
    }
    if (row.nameId) Sem_CheckColorName(q, Sem_Read(q, row.form, form, "COLNMRF", line + 2), row.nameId);
    if (row.colorExc) Sem_CheckColorExceptions(q, form, row.colorExc, row.layerExc);
    colorRule(q, row, form, line + 6);
}

} // namespace

void Sem_CheckColorSettings(AddrQuery& q) {
    const FdsValue settings = Sem_Read(q, "DESIGN", q.state.design, "COLORSETTINGS", 1796);
    if (!settings) return;
    int line = 1800;
    for (const ColorRow& row : kRows) {
        if (const FdsValue form = Sem_Read(q, "COLORSETTINGS", settings, row.form, line)) colorForm(q, row, form, line);
        // Advances for absent forms as well, so a row keeps its numbers whatever the design holds.
        // CONNCOL is the fifth row and gets 1800 + 4 * 15 = 1860; its name is then read with 1862
        // and its rule with 1866.
        line += 15;
    }
}

void Sem_CheckColorName(AddrQuery& q, FdsValue name, int32_t id) {
    if (!Sem_HasColor(q, name)) Sem_Error(q, id);
}

// Goes through all members of the form, not just the exceptions, and picks out the four exception
// types by their type code. One exception can give two messages, one for its colour and one for
// its layer.
void Sem_CheckColorExceptions(AddrQuery& q, FdsValue colorForm, int32_t colorId, int32_t layerId) {
    for (uint16_t at = 0;; ++at) {
        // Set back to 0 on each pass, so the handle of the previous member cannot keep the loop
        // going.
        FdsValue member = 0;
        Sem_CheckStatus(q.session, Sem_NextMember(q.session, colorForm, &at, &member), SEM_UNIT0, 2341);
        if (!member) return;
        const char* type = nullptr;
        for (const char* t : {"LAYEREXC", "SIZEEXC", "ATTREXC", "WILDCARDNETEXC"}) {
            int32_t code = -1;
            // DMLformTypeCode returns nonzero on failure; the type is then passed over and its
            // code is not used.
            if (!DMLformTypeCode(q.session, t, &code) && Util_IsFormType(q.session, code, member)) type = t;
        }
        if (!type) continue;
        // Tells the types apart by first letter, which works for these four names only. A new type
        // starting with L or S would also be read for an LYNMRF.
        const bool layered = type[0] == 'L' || type[0] == 'S';  // LAYEREXC, SIZEEXC
        const FdsValue color = Sem_Read(q, type, member, "COLNMRF", 2360);
        const FdsValue layer = layered ? Sem_Read(q, type, member, "LYNMRF", 2370) : 0;
        if (!Sem_HasColor(q, color)) Sem_Error(q, colorId);
        if (layered && !Sem_HasLayer(q, layer)) Sem_Error(q, layerId);
    }
}

// Only a warning argument of exactly 1 gives a warning; any other value counts as an error.
void Sem_CheckColorRuleBySize(AddrQuery& q, FdsValue rule, int warning, int32_t id) {
    ruleIs(q, rule, "BY_SIZE", warning, id, 2420);
}

void Sem_CheckColorRuleByNet(AddrQuery& q, FdsValue rule, int warning, int32_t id) {
    ruleIs(q, rule, "BY_NET", warning, id, 2440);
}
