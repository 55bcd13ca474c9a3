// The semantic check driver: presence tests on DESIGN, then every check once in a fixed order,
// then the totals and the verdict.
#include "tessel/sem_attr.h"
#include "tessel/sem_check.h"
#include "tessel/sem_check_internal.h"
#include "tessel/sem_report.h"

namespace {

// Each value names the condition under which a present member is reported, not the one under which
// it is allowed.
enum When : int { WHEN_PCB, WHEN_BEFORE_4, WHEN_BEFORE_5, WHEN_XOVER };

// A form type whose members DESIGN may hold only in some designs, and the check that examines them.
struct Presence {
    int line;
    const char* type;
    When when;
    // For WHEN_XOVER this is the PCB warning; the version error has its own id, kMsgXoverBefore4.
    int32_t id;
    void (*followUp)(AddrQuery& q);  // null: none yet
};

// The follow-up checks listed here are absent from kChecks, so each runs at most once, and only
// when DESIGN holds a member of its type. A check added to both tables would report its findings
// twice.
const Presence kPresence[] = {
    {357, "COVERGLAZE", WHEN_PCB, 19070367, Sem_CheckCoverglazes},
    {374, "MANDIEL", WHEN_PCB, 19070369, Sem_CheckManDiels},
    {392, "XOVERDIEL", WHEN_XOVER, 19070377, Sem_CheckXoverDiels},
    {419, "DEFCOMPPOSN", WHEN_BEFORE_4, 19070380, nullptr},
    {434, "EQUIPLEVEL", WHEN_BEFORE_4, 19070381, nullptr},
    {449, "PADDEFN", WHEN_BEFORE_4, 19070382, Sem_CheckPadDefns},
    {466, "PADLIST", WHEN_BEFORE_4, 19070383, Sem_CheckPadLists},
    {483, "PPHATCH", WHEN_BEFORE_4, 19070384, Sem_CheckPpHatch},
    {504, "DESIGNINFO", WHEN_BEFORE_5, 19070415, nullptr},
    {519, "SUBCIRCUITGROUP", WHEN_BEFORE_5, 19070416, Sem_CheckSubcircuitGroups},
};
constexpr int32_t kMsgXoverBefore4 = 19070385;

void presence(AddrQuery& q, const Presence& p) {
    // Without members there is neither a message nor a follow-up. With them the type is reported
    // at most once, however many there are.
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
        // The version is tested first, so a PCB design below format 4 gets the error alone and not
        // the warning as well.
        if (!d.fmtAtLeast4)
            Sem_Error(q, kMsgXoverBefore4);
        else if (d.pcbTechnology)
            Sem_Warning(q, p.id);
        break;
    }
    // Runs whether or not the presence itself was reported, so members in a disallowed place are
    // still examined in detail.
    if (p.followUp) p.followUp(q);
}

// The checks in the order they run.
void (*const kChecks[])(AddrQuery& q) = {
    Sem_CheckDataSet,      Sem_CheckDrillHoleDisplay, Sem_CheckSaveInfo,      Sem_CheckTechDesc,
    Sem_CheckSignals,      Sem_CheckTextInfo,         Sem_CheckAngleDims,     Sem_CheckAnnoFigs,
    Sem_CheckAnnoHatches,  Sem_CheckAnnoSymbols,      Sem_CheckAreas,         Sem_CheckBareBoard,
    Sem_CheckBotMatrix,    Sem_CheckBotPlaceArea,     Sem_CheckColorSettings, Sem_CheckComponents,
    Sem_CheckConstrFigs,   Sem_CheckConstrPoints,     Sem_CheckCoppers,       Sem_CheckCopHatches,
    Sem_CheckCopperTexts,  Sem_CheckCurRouteArea,     Sem_CheckElems,         Sem_CheckErrorList,
    Sem_CheckGlbPlaceArea, Sem_CheckGlbRouteArea,     Sem_CheckGroups,        Sem_CheckIpUnits,
    Sem_CheckKeepouts,     Sem_CheckLayerSettings,    Sem_CheckLeaderDims,    Sem_CheckLinearDims,
    Sem_CheckMatrices,     Sem_CheckNets,             Sem_CheckOpUnits,       Sem_CheckPackages,
    Sem_CheckPackAlts,     Sem_CheckParts,            Sem_CheckPartialPps,    Sem_CheckPlanes,
    Sem_CheckPpPad,        Sem_CheckPpRoutes,         Sem_CheckProbes,        Sem_CheckSppOutlines,
    Sem_CheckSymbols,      Sem_CheckTemplates,        Sem_CheckTexts,         Sem_CheckTopMatrix,
    Sem_CheckTopPlaceArea,
};

} // namespace

int Sem_CheckDesign(AddrQuery& q) {
    // The counts live in the query record, so they must be cleared before the first check;
    // otherwise a second run on the same query would add to the old totals and could fail on old
    // errors.
    Sem_ResetCounts(q);
    for (const Presence& p : kPresence) presence(q, p);
    // No check returns a status, so an error in one does not stop those after it, and a single run
    // reports the findings of all.
    for (auto check : kChecks) check(q);
    Sem_ReportCounts(q);
    // Warnings do not affect the verdict: 7 warnings and no error give 0, a single error gives 3.
    return Sem_ErrorCount(q) > 0 ? SEM_CHECK_FAILED : 0;
}
