// The checks of the annotation and dimension lists of a design: each applies the standard
// reference tests to every object of its list; angular dimensions test their quadrant first.
#include "tessel/sem_check.h"
#include "tessel/sem_check_internal.h"
#include "tessel/sem_report.h"

namespace {

// Tests the annotation, construction and dimension objects of a design from constant tables that
// pair a kind of reference with its message number. A public entry hands a type name and a
// callback to Sem_ForEachOfDesign, and the callback hands one object and its table to
// Sem_RunRefTests. Angular dimensions take one extra step before their table, a quadrant test that
// depends on the format version. No state is kept here; the version flags travel in the AddrQuery.
constexpr int32_t kMsgQuadByPointBefore5 = 19070432;
constexpr int32_t kMsgQuadPointBefore5 = 19070433;
constexpr int32_t kMsgQuadPointNotByPoint = 19070110;

// Sem_RunRefTests gets no row count, so the SEM_REF_END row has to stay last. The two
// SEM_REF_DIMREF rows carry a form name and a second message number, which keeps DIMSTART apart
// from DIMEND.
const SemRefTest kAngleDim[] = {
    {SEM_REF_LAYER, 19070102}, {SEM_REF_FONT, 19070103},
    {SEM_REF_DIMREF, 19070104, "DIMSTART", 19070107}, {SEM_REF_DIMREF, 19070105, "DIMEND", 19070108},
    {SEM_REF_GROUP, 19070106}, {SEM_REF_SUBCIRCUITGROUP, 19070109}, {SEM_REF_END},
};
// Alone among the tables here, this one has a SEM_REF_CHECKINGERRORS row, which takes no message
// number.
const SemRefTest kAnnoFig[] = {
    {SEM_REF_LAYER, 19070111}, {SEM_REF_GROUP, 19070112}, {SEM_REF_SUBCIRCUITGROUP, 19070113},
    {SEM_REF_CHECKINGERRORS}, {SEM_REF_END},
};
const SemRefTest kAnnoHatch[] = {
    {SEM_REF_LAYER, 19070114}, {SEM_REF_GROUP, 19070115}, {SEM_REF_SUBCIRCUITGROUP, 19070116}, {SEM_REF_END},
};
const SemRefTest kAnnoSymbol[] = {
    {SEM_REF_LAYER, 19070117}, {SEM_REF_SYMBOL, 19070118}, {SEM_REF_GROUP, 19070119},
    {SEM_REF_SUBCIRCUITGROUP, 19070120}, {SEM_REF_END},
};
const SemRefTest kConstrFig[] = {
    {SEM_REF_LAYER, 19070146}, {SEM_REF_GROUP, 19070147}, {SEM_REF_SUBCIRCUITGROUP, 19070148}, {SEM_REF_END},
};
const SemRefTest kConstrPoint[] = {
    {SEM_REF_LAYER, 19070149}, {SEM_REF_SYMBOL, 19070150}, {SEM_REF_GROUP, 19070151},
    {SEM_REF_SUBCIRCUITGROUP, 19070152}, {SEM_REF_END},
};
const SemRefTest kLeaderDim[] = {
    {SEM_REF_LAYER, 19070187}, {SEM_REF_FONT, 19070188}, {SEM_REF_UNIT, 19070189},
    {SEM_REF_DIMREF, 19070190, "DIMPOINT", 19070192}, {SEM_REF_GROUP, 19070191},
    {SEM_REF_SUBCIRCUITGROUP, 19070193}, {SEM_REF_END},
};
// Has one SEM_REF_DIMREF row for each end of the dimension, where the leader table has a single
// one for DIMPOINT.
const SemRefTest kLinearDim[] = {
    {SEM_REF_LAYER, 19070194}, {SEM_REF_FONT, 19070195}, {SEM_REF_UNIT, 19070196},
    {SEM_REF_DIMREF, 19070197, "DIMSTART", 19070200}, {SEM_REF_DIMREF, 19070198, "DIMEND", 19070201},
    {SEM_REF_GROUP, 19070199}, {SEM_REF_SUBCIRCUITGROUP, 19070202}, {SEM_REF_END},
};

// Below format 5 one dimension can draw two errors: QUAD_BY_POINT together with a QUADPOINT gives
// 19070432 and then 19070433. From format 5 on, only a point without that keyword is reported, as
// 19070110; the keyword without a point draws no message.
void quadrant(AddrQuery& q, FdsValue dim) {
    const FdsValue quad = Sem_Read(q, "ANGLEDIM", dim, "QUADRANT", 1075);
    const FdsValue value = Sem_Read(q, "QUADRANT", quad, "QUADVAL", 1079);
    const FdsValue point = Sem_Read(q, "QUADRANT", quad, "QUADPOINT", 1083);
    // The value is tested for zero first, so an absent QUADVAL cannot match a keyword handle that
    // is zero as well.
    const bool byPoint = value && value == Addr_KeywordHandle(q, "QUAD_BY_POINT");
    if (byPoint && !q.state.fmtAtLeast5) Sem_Error(q, kMsgQuadByPointBefore5);
    if (!point) return;
    if (!q.state.fmtAtLeast5)
        Sem_Error(q, kMsgQuadPointBefore5);
    else if (!byPoint)
        Sem_Error(q, kMsgQuadPointNotByPoint);
}

void angleDim(AddrQuery& q, FdsValue o) {
    quadrant(q, o);
    Sem_RunRefTests(q, "ANGLEDIM", o, kAngleDim, 1100);
}
void annoFig(AddrQuery& q, FdsValue o) { Sem_RunRefTests(q, "ANNOFIG", o, kAnnoFig, 1260); }
void annoHatch(AddrQuery& q, FdsValue o) { Sem_RunRefTests(q, "ANNOHATCH", o, kAnnoHatch, 1365); }
void annoSymbol(AddrQuery& q, FdsValue o) { Sem_RunRefTests(q, "ANNOSYMBOL", o, kAnnoSymbol, 1455); }
void constrFig(AddrQuery& q, FdsValue o) { Sem_RunRefTests(q, "CONSTRFIG", o, kConstrFig, 3263); }
void constrPoint(AddrQuery& q, FdsValue o) { Sem_RunRefTests(q, "CONSTRPOINT", o, kConstrPoint, 3353); }
void leaderDim(AddrQuery& q, FdsValue o) { Sem_RunRefTests(q, "LEADERDIM", o, kLeaderDim, 4921); }
void linearDim(AddrQuery& q, FdsValue o) { Sem_RunRefTests(q, "LINEARDIM", o, kLinearDim, 5062); }

} // namespace

void Sem_CheckAngleDims(AddrQuery& q) { Sem_ForEachOfDesign(q, "ANGLEDIM", 1069, angleDim); }
void Sem_CheckAnnoFigs(AddrQuery& q) { Sem_ForEachOfDesign(q, "ANNOFIG", 1248, annoFig); }
void Sem_CheckAnnoHatches(AddrQuery& q) { Sem_ForEachOfDesign(q, "ANNOHATCH", 1355, annoHatch); }
void Sem_CheckAnnoSymbols(AddrQuery& q) { Sem_ForEachOfDesign(q, "ANNOSYMBOL", 1445, annoSymbol); }
void Sem_CheckConstrFigs(AddrQuery& q) { Sem_ForEachOfDesign(q, "CONSTRFIG", 3253, constrFig); }
void Sem_CheckConstrPoints(AddrQuery& q) { Sem_ForEachOfDesign(q, "CONSTRPOINT", 3343, constrPoint); }
void Sem_CheckLeaderDims(AddrQuery& q) { Sem_ForEachOfDesign(q, "LEADERDIM", 4911, leaderDim); }
void Sem_CheckLinearDims(AddrQuery& q) { Sem_ForEachOfDesign(q, "LINEARDIM", 5052, linearDim); }
