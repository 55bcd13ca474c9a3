// The checks of copper, dielectric and hatch shapes, areas, groups, keep-outs and matrices.
#include "tessel/sem_attr.h"
#include "tessel/sem_check.h"
#include "tessel/sem_check_internal.h"
#include "tessel/sem_report.h"

namespace {

// Tests the copper, dielectric, area, group, keep-out and matrix objects of a design. Each public
// list check passes a callback to Sem_ForEachOfDesign, and the callback combines a table of
// reference tests with whatever its type needs beyond that. Copper shapes and copper hatches share
// the cross-over helpers, which take the type name, the message numbers and the name check as
// arguments. Areas and matrices report through their own functions, Sem_ReportArea and
// Sem_ReportMatrix.
constexpr int32_t kMsgXoverNeeds4 = 19070379;
constexpr int32_t kMsgHideTextBefore5 = 19070430;
constexpr int32_t kMsgUnknownAreaComp = 19070122;
constexpr int32_t kMsgUnknownGroup = 19070179;
constexpr int32_t kMsgGroupInItself = 19070180;
constexpr int32_t kMsgParentBefore5 = 19070420;
constexpr int32_t kMsgParentNotSubcircuit = 19070184;
constexpr int32_t kMsgKeepoutCompBefore5 = 19070426;
constexpr int32_t kMsgUnknownKeepoutComp = 19070186;
constexpr int32_t kMsgUnknownKeepoutLayer = 19070182;

// Each row with a message names Sem_ReportArea as its reporter. SEM_REF_CHECKINGERRORS is left out
// because area runs it later from a table of its own.
const SemRefTest kArea[] = {
    {SEM_REF_GROUP, 19070121, nullptr, 0, Sem_ReportArea},
    {SEM_REF_SUBCIRCUITGROUP, 19070123, nullptr, 0, Sem_ReportArea}, {SEM_REF_END},
};
// Nearly the same tests as for copper hatches, but with separate message numbers, so a message
// tells which of the two types is at fault.
const SemRefTest kCopper[] = {
    {SEM_REF_LAYER, 19070160}, {SEM_REF_SIGNAL, 19070161}, {SEM_REF_GROUP, 19070162},
    {SEM_REF_SUBCIRCUITGROUP, 19070166}, {SEM_REF_PARTIALPP, 19070163}, {SEM_REF_CHECKINGERRORS}, {SEM_REF_END},
};
const SemRefTest kCopHatch[] = {
    {SEM_REF_LAYER, 19070153}, {SEM_REF_SIGNAL, 19070154}, {SEM_REF_GROUP, 19070155},
    {SEM_REF_SUBCIRCUITGROUP, 19070159}, {SEM_REF_PARTIALPP, 19070156}, {SEM_REF_CHECKINGERRORS}, {SEM_REF_END},
};
const SemRefTest kCopperText[] = {
    {SEM_REF_LAYER, 19070167}, {SEM_REF_SIGNAL, 19070168}, {SEM_REF_GROUP, 19070169},
    {SEM_REF_SUBCIRCUITGROUP, 19070171}, {SEM_REF_TEXTSTYLE, 19070170}, {SEM_REF_CHECKINGERRORS}, {SEM_REF_END},
};
const SemRefTest kCoverglaze[] = {
    {SEM_REF_LAYER, 19070172}, {SEM_REF_GROUP, 19070173}, {SEM_REF_SUBCIRCUITGROUP, 19070174},
    {SEM_REF_CHECKINGERRORS}, {SEM_REF_END},
};
const SemRefTest kGroup[] = {{SEM_REF_SUBCIRCUITGROUP, 19070181}, {SEM_REF_END}};
const SemRefTest kKeepout[] = {
    {SEM_REF_GROUP, 19070183}, {SEM_REF_SUBCIRCUITGROUP, 19070185}, {SEM_REF_CHECKINGERRORS}, {SEM_REF_END},
};
const SemRefTest kManDiel[] = {
    {SEM_REF_LAYER, 19070203}, {SEM_REF_GROUP, 19070204}, {SEM_REF_SUBCIRCUITGROUP, 19070205},
    {SEM_REF_CHECKINGERRORS}, {SEM_REF_END},
};
const SemRefTest kMatrix[] = {{SEM_REF_SUBCIRCUITGROUP, 19070208, nullptr, 0, Sem_ReportMatrix}, {SEM_REF_END}};

// Every XOVERDIELREF of the object whose name names no cross-over dielectric reports the message.
void xoverNames(AddrQuery& q, const char* type, FdsValue object, int32_t id, int line) {
    for (uint16_t at = 0;; ++at) {
        const FdsValue ref = Sem_Read(q, type, object, "XOVERDIELREF", line, &at);
        if (!ref) return;
        if (!Sem_HasXoverDiel(q, Sem_Read(q, "XOVERDIELREF", ref, "FIGNMRF", line + 8))) Sem_Error(q, id);
    }
}

// The version gate or the PCB warning once for the object's cross-over references, then their names.
void xoverRefs(AddrQuery& q, FdsValue object, int32_t warning, void (*names)(AddrQuery&, FdsValue),
               int line) {
    // Without references there is nothing to gate, so neither the version error nor the PCB
    // warning may appear.
    if (Sem_CountOf(q, object, "XOVERDIELREF", line) == 0) return;
    if (!q.state.fmtAtLeast4)
        Sem_Error(q, kMsgXoverNeeds4);
    else if (q.state.pcbTechnology)
        Sem_Warning(q, warning);
    names(q, object);
}

void area(AddrQuery& q, FdsValue o) {
    if (Sem_Read(q, "AREA", o, "HIDETEXT", 1560) && !q.state.fmtAtLeast5) Sem_Error(q, kMsgHideTextBefore5);
    Sem_RunRefTests(q, "AREA", o, kArea, 1570);
    Sem_CheckAreaComps(q, o);
    // A separate table lets the component references be checked between the group tests and this
    // last test.
    const SemRefTest rest[] = {{SEM_REF_CHECKINGERRORS}, {SEM_REF_END}};
    Sem_RunRefTests(q, "AREA", o, rest, 1620);
}

void copper(AddrQuery& q, FdsValue o) {
    // Runs before the table, so cross-over messages come ahead of those for layer, signal and
    // groups.
    xoverRefs(q, o, 19070165, Sem_CheckCopperXoverRefs, 3460);
    Sem_RunRefTests(q, "COPPER", o, kCopper, 3480);
}

void copHatch(AddrQuery& q, FdsValue o) {
    xoverRefs(q, o, 19070158, Sem_CheckCopHatchXoverRefs, 3674);
    Sem_RunRefTests(q, "COPHATCH", o, kCopHatch, 3694);
}

void copperText(AddrQuery& q, FdsValue o) { Sem_RunRefTests(q, "COPPERTEXT", o, kCopperText, 3888); }
void coverglaze(AddrQuery& q, FdsValue o) { Sem_RunRefTests(q, "COVERGLAZE", o, kCoverglaze, 4026); }
void manDiel(AddrQuery& q, FdsValue o) { Sem_RunRefTests(q, "MANDIEL", o, kManDiel, 5218); }
void matrix(AddrQuery& q, FdsValue o) { Sem_RunRefTests(q, "MATRIX", o, kMatrix, 5321); }

void group(AddrQuery& q, FdsValue o) {
    const FdsValue ref = Sem_Read(q, "GROUP", o, "GROUPREF", 4559);
    if (ref) {
        const FdsValue name = Sem_Read(q, "GROUPREF", ref, "GRPNMRF", 4563);
        // The comparison with the group's own name is reached only for a known name, so one
        // reference gives at most one message. It looks at the direct parent only.
        if (!Sem_HasGroup(q, name))
            Sem_Error(q, kMsgUnknownGroup);
        else if (name == Sem_Read(q, "GROUP", o, "GRPNMDF", 4570))
            Sem_Error(q, kMsgGroupInItself);
    }
    Sem_RunRefTests(q, "GROUP", o, kGroup, 4580);
}

void keepout(AddrQuery& q, FdsValue o) {
    int32_t parent = -1;
    const FdsValue active = Sem_Read(q, "KEEPOUT", o, "ACTIVETYPE", 4681);
    // If the type code cannot be had, the call returns nonzero and the PARENT test is skipped. The
    // code is used only after a successful call.
    if (active && !DMLformTypeCode(q.session, "PARENT", &parent) && Util_IsFormType(q.session, parent, active)) {
        if (!q.state.fmtAtLeast5)
            Sem_Error(q, kMsgParentBefore5);
        else if (!q.state.subcircuitDesign)
            Sem_Warning(q, kMsgParentNotSubcircuit);
    }
    if (const FdsValue comp = Sem_Read(q, "KEEPOUT", o, "COMPREF", 4700)) {
        // Below format 5 the reference itself is the fault, so the component name is looked up
        // only from format 5 on.
        if (!q.state.fmtAtLeast5)
            Sem_Error(q, kMsgKeepoutCompBefore5);
        else if (!Sem_HasComponent(q, Sem_Read(q, "COMPREF", comp, "CMNMRF", 4708)))
            Sem_Error(q, kMsgUnknownKeepoutComp);
    }
    // One result stands for the whole list, so a keep-out with several unknown layers still gives
    // a single 19070182.
    if (!Sem_CheckLayerList(q, Sem_Read(q, "KEEPOUT", o, "LAYERLIST", 4720))) Sem_Error(q, kMsgUnknownKeepoutLayer);
    Sem_RunRefTests(q, "KEEPOUT", o, kKeepout, 4730);
}

} // namespace

void Sem_CheckAreas(AddrQuery& q) { Sem_ForEachOfDesign(q, "AREA", 1548, area); }

// Goes on after an unknown component, so an area naming two unknown ones gives 19070122 twice.
void Sem_CheckAreaComps(AddrQuery& q, FdsValue area) {
    const FdsValue comps = Sem_Read(q, "AREA", area, "AREACOMPS", 1656);
    for (uint16_t at = 0;; ++at) {
        const FdsValue ref = Sem_Read(q, "AREACOMPS", comps, "COMPREF", 1660, &at);
        if (!ref) return;
        if (Sem_HasComponent(q, Sem_Read(q, "COMPREF", ref, "CMNMRF", 1670))) continue;
        // Reports with the area instead of through Sem_Error, so the error has to be counted by
        // hand on the next line.
        Sem_ReportArea(q, area, kMsgUnknownAreaComp);
        Sem_CountError(q);
    }
}

void Sem_CheckCoppers(AddrQuery& q) { Sem_ForEachOfDesign(q, "COPPER", 3453, copper); }
// Fixes the type name and message for xoverNames, which gives it the signature that xoverRefs
// expects of its names argument.
void Sem_CheckCopperXoverRefs(AddrQuery& q, FdsValue o) { xoverNames(q, "COPPER", o, 19070164, 3613); }
void Sem_CheckCopHatches(AddrQuery& q) { Sem_ForEachOfDesign(q, "COPHATCH", 3667, copHatch); }
void Sem_CheckCopHatchXoverRefs(AddrQuery& q, FdsValue o) { xoverNames(q, "COPHATCH", o, 19070157, 3827); }
void Sem_CheckCopperTexts(AddrQuery& q) { Sem_ForEachOfDesign(q, "COPPERTEXT", 3878, copperText); }
void Sem_CheckCoverglazes(AddrQuery& q) { Sem_ForEachOfDesign(q, "COVERGLAZE", 4016, coverglaze); }
void Sem_CheckGroups(AddrQuery& q) { Sem_ForEachOfDesign(q, "GROUP", 4549, group); }
void Sem_CheckKeepouts(AddrQuery& q) { Sem_ForEachOfDesign(q, "KEEPOUT", 4671, keepout); }
void Sem_CheckManDiels(AddrQuery& q) { Sem_ForEachOfDesign(q, "MANDIEL", 5208, manDiel); }
void Sem_CheckMatrices(AddrQuery& q) { Sem_ForEachOfDesign(q, "MATRIX", 5311, matrix); }
