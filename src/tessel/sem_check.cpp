// The semantic check driver: presence tests on DESIGN, then every check once in a fixed order,
// then the totals and the verdict.
#include "tessel/sem_attr.h"
#include "tessel/sem_check.h"
#include "tessel/sem_check_internal.h"
#include "tessel/sem_report.h"

namespace {

enum When : int { WHEN_PCB, WHEN_BEFORE_4, WHEN_BEFORE_5, WHEN_XOVER };

// A form type whose members DESIGN may hold only in some designs, and the check that examines them.
struct Presence {
    int line;
    const char* type;
    When when;
    int32_t id;
    void (*followUp)(AddrQuery& q);  // null: none yet
};

// The follow-ups of the pad and subcircuit forms and of cross-over dielectrics come with the
// checks of those objects; until then their presence alone is tested.
const Presence kPresence[] = {
    {357, "COVERGLAZE", WHEN_PCB, 19070367, Sem_CheckCoverglazes},
    {374, "MANDIEL", WHEN_PCB, 19070369, Sem_CheckManDiels},
    {392, "XOVERDIEL", WHEN_XOVER, 19070377, nullptr},
    {419, "DEFCOMPPOSN", WHEN_BEFORE_4, 19070380, nullptr},
    {434, "EQUIPLEVEL", WHEN_BEFORE_4, 19070381, nullptr},
    {449, "PADDEFN", WHEN_BEFORE_4, 19070382, nullptr},
    {466, "PADLIST", WHEN_BEFORE_4, 19070383, nullptr},
    {483, "PPHATCH", WHEN_BEFORE_4, 19070384, nullptr},
    {504, "DESIGNINFO", WHEN_BEFORE_5, 19070415, nullptr},
    {519, "SUBCIRCUITGROUP", WHEN_BEFORE_5, 19070416, nullptr},
};
constexpr int32_t kMsgXoverBefore4 = 19070385;

void presence(AddrQuery& q, const Presence& p) {
    if (Sem_CountOf(q, q.state.design, p.type, p.line) == 0) return;
    const AddrDesignState& d = q.state;
    switch (p.when) {
    case WHEN_PCB:
        if (d.pcbTechnology) Sem_Warning(q, p.id);
        break;
    case WHEN_BEFORE_4:
        if (!d.fmtAtLeast4) Sem_Error(q, p.id);
        break;
    case WHEN_BEFORE_5:
        if (!d.fmtAtLeast5) Sem_Error(q, p.id);
        break;
    case WHEN_XOVER:
        if (!d.fmtAtLeast4)
            Sem_Error(q, kMsgXoverBefore4);
        else if (d.pcbTechnology)
            Sem_Warning(q, p.id);
        break;
    }
    if (p.followUp) p.followUp(q);
}

// The checks in the order they run. The checks of technology, components, elements, error lists,
// packages, parts, nets and the design-level reference lists take their places among these as
// they are built: technology after the save information, components after the colour settings,
// elements and the error list after the current routing area, nets after the matrices, packages,
// pack alternates and parts after the output units, and the design-level lists at the end.
void (*const kChecks[])(AddrQuery& q) = {
    Sem_CheckDataSet,      Sem_CheckDrillHoleDisplay, Sem_CheckSaveInfo,     Sem_CheckSignals,
    Sem_CheckTextInfo,     Sem_CheckAngleDims,        Sem_CheckAnnoFigs,     Sem_CheckAnnoHatches,
    Sem_CheckAnnoSymbols,  Sem_CheckAreas,            Sem_CheckBareBoard,    Sem_CheckBotMatrix,
    Sem_CheckBotPlaceArea, Sem_CheckColorSettings,    Sem_CheckConstrFigs,   Sem_CheckConstrPoints,
    Sem_CheckCoppers,      Sem_CheckCopHatches,       Sem_CheckCopperTexts,  Sem_CheckCurRouteArea,
    Sem_CheckGlbPlaceArea, Sem_CheckGlbRouteArea,     Sem_CheckGroups,       Sem_CheckIpUnits,
    Sem_CheckKeepouts,     Sem_CheckLayerSettings,    Sem_CheckLeaderDims,   Sem_CheckLinearDims,
    Sem_CheckMatrices,     Sem_CheckOpUnits,
};

} // namespace

int Sem_CheckDesign(AddrQuery& q) {
    Sem_ResetCounts(q);
    for (const Presence& p : kPresence) presence(q, p);
    for (auto check : kChecks) check(q);
    Sem_ReportCounts(q);
    return Sem_ErrorCount(q) > 0 ? SEM_CHECK_FAILED : 0;
}
