// The database quality figures' record, its operations and the query built-ins that read it.
#include <cstdint>

#include "dispatch/cmd_registry.h"
#include "drc/dbq_stats.h"
#include "drc/drc_check.h"
#include "model/aperture_base.h"
#include "model/units.h"
#include "script/mac_query.h"

// Holds the figures of the last database quality analysis inside the workspace's DRC run state and
// connects them to operations and script queries. Dbq_Register runs at start-up and ties the
// operation numbers and query names to their handlers. An analyze operation makes Dbq_Analyze
// reset and refill the figures, a switch operation changes what the next analysis measures, and a
// query reads one member of one figure through Dbq_Stat. Queries measure nothing themselves, so
// they answer from the last analysis.
DbqState* Dbq_State(Workspace* w)
{
    DrcRunState* s = DrcRun_State(w);
    return s ? &s->dbq : nullptr;
}

void Dbq_Reset(DbqState* s)
{
    if (!s)
        return;
    for (DbqStat& stat : s->stats)
        stat = DbqStat{};
    // Must follow the loop, which puts kDbqUnset in this minimum too. A 50000 x 50000 pad has an
    // area of 2500000000, above kDbqUnset, so it would not count as smaller than that start value.
    s->stats[kDbqSmtArea].minimum = INT64_MAX; // an area passes 2^31 square units
}

// The reference points into the live state, so the next analysis changes what it shows. The
// fallback object is shared and never written.
const DbqStat& Dbq_Stat(Workspace* w, int id)
{
    static const DbqStat kReset{}; // constant: the answer before any analysis
    DbqState* s = Dbq_State(w);
    return s && id >= 0 && id < kDbqStatCount ? s->stats[id] : kReset;
}

namespace {

constexpr int32_t kOpAnalyze = 10767, kOpAnalyzeIn = 10768, kOpAnalyzeOut = 10769;
constexpr int32_t kOpDoPitch = 10964, kOpDoSpace = 10965, kOpDoAnnular = 10966, kOpDoDrillToLine = 10967;

uint8_t analyzeOp(Workspace* w, const CmdOpCall& c)
{
    // The second and fourth arguments change places on the way into the box: arguments 1, 2, 3, 4
    // make Box{1, 4, 3, 2}.
    const Box box{c.a[0], c.a[3], c.a[2], c.a[1]};
    const int32_t mode = c.op == kOpAnalyze ? kDbqEverywhere : c.op == kOpAnalyzeIn ? kDbqInsideBox : kDbqOutsideBox;
    Dbq_Analyze(w, box, mode);
    return 1;
}

// Any operation without its own case lands on the drill-to-trace switch, so a further switch
// registered in Dbq_Register needs a case here. The figures stay as they are until the next
// analysis.
uint8_t switchOp(Workspace* w, const CmdOpCall& c)
{
    DbqState* s = Dbq_State(w);
    if (!s)
        return 0;
    const bool on = c.a[0] != 0;
    switch (c.op) {
    case kOpDoPitch: s->doPitch = on; break;
    case kOpDoSpace: s->doSpace = on; break;
    case kOpDoAnnular: s->doAnnular = on; break;
    default: s->doDrillToTrace = on; break;
    }
    return 1;
}

enum Field { kValid, kCount, kDcode, kRef, kSize, kX1, kY1, kX2, kY2, kLayer, kNet };

// The figure and the member are template arguments because a query handler receives only the
// workspace and the result. Each pair used in kQueries becomes a plain function that fits
// MacQueryFn.
template <int Id, Field F>
void query(Workspace* w, BasValue* r)
{
    const DbqStat& s = Dbq_Stat(w, Id);
    switch (F) {
    case kValid: Bas_SetLong(r, s.valid); break;
    case kCount: Bas_SetLong(r, s.count); break;
    case kDcode: Bas_SetLong(r, s.index >= 0 ? ApBase_DcodeIndexToNumber(s.index) : -1); break;
    case kRef: Bas_SetLong(r, s.index); break;
    // The minimum is 64 bits wide and the conversion takes 32, so it is capped first: INT64_MAX
    // becomes 2147483647, where a bare cast would give -1. A figure without a value still yields a
    // number, so scripts need the matching valid query.
    case kSize: Bas_SetDouble(r, Units_ToUserCurrent(w, static_cast<int32_t>(std::min<int64_t>(s.minimum, kDbqUnset)))); break;
    case kX1: Bas_SetDouble(r, Units_ToUserCurrent(w, s.p1.x)); break;
    case kY1: Bas_SetDouble(r, Units_ToUserCurrent(w, s.p1.y)); break;
    case kX2: Bas_SetDouble(r, Units_ToUserCurrent(w, s.p2.x)); break;
    case kY2: Bas_SetDouble(r, Units_ToUserCurrent(w, s.p2.y)); break;
    case kLayer: Bas_SetLong(r, s.layer); break;
    case kNet: Bas_SetString(r, s.net.c_str()); break;
    }
}

struct QueryRow {
    const char* name;
    MacQueryFn fn;
};

// The pad figures' five queries: D-code, position, layer and net.
#define DBQ_PAD_QUERIES(prefix, id)                                                                    \
    {prefix "dcode!", query<id, kDcode>}, {prefix "loc_x!", query<id, kX1>}, {prefix "loc_y!", query<id, kY1>}, \
        {prefix "layer!", query<id, kLayer>}, {prefix "netname!", query<id, kNet>}
// The two-point figures' seven queries.
#define DBQ_PAIR_QUERIES(prefix, id)                                                                   \
    {prefix "valid!", query<id, kValid>}, {prefix "size!", query<id, kSize>}, {prefix "layer!", query<id, kLayer>}, \
        {prefix "loc1_x!", query<id, kX1>}, {prefix "loc1_y!", query<id, kY1>}, {prefix "loc2_x!", query<id, kX2>}, \
        {prefix "loc2_y!", query<id, kY2>}

// The SMT count is read from the width figure and the SMT validity from the area figure. Either
// stands for all three, since takePadSizes feeds area, width and length together for each SMT pad.
const QueryRow kQueries[] = {
    {"num_pads_round!", query<kDbqRoundPad, kCount>},
    {"num_pads_smt!", query<kDbqSmtWidth, kCount>},
    {"min_pad_round_valid!", query<kDbqRoundPad, kValid>},
    {"min_pad_smt_valid!", query<kDbqSmtArea, kValid>},
    DBQ_PAD_QUERIES("min_pad_round_", kDbqRoundPad),
    DBQ_PAD_QUERIES("min_pad_smt_area_", kDbqSmtArea),
    DBQ_PAD_QUERIES("min_pad_smt_width_", kDbqSmtWidth),
    DBQ_PAD_QUERIES("min_pad_smt_length_", kDbqSmtLength),
    {"min_trace_valid!", query<kDbqTrace, kValid>},
    DBQ_PAD_QUERIES("min_trace_", kDbqTrace),
    {"min_line_valid!", query<kDbqLine, kValid>},
    {"min_line_dcode!", query<kDbqLine, kDcode>},
    {"min_line_loc_x!", query<kDbqLine, kX1>},
    {"min_line_loc_y!", query<kDbqLine, kY1>},
    {"min_line_layer!", query<kDbqLine, kLayer>},
    DBQ_PAIR_QUERIES("min_smt_pitch_", kDbqPitch),
    DBQ_PAIR_QUERIES("min_spacing_", kDbqSpacing),
    DBQ_PAIR_QUERIES("min_annular_ring_", kDbqAnnular),
    DBQ_PAIR_QUERIES("min_drill_2_trace_", kDbqDrillToTrace),
    {"min_drill_valid!", query<kDbqDrill, kValid>},
    {"min_drill_ref!", query<kDbqDrill, kRef>},
    {"min_drill_size!", query<kDbqDrill, kSize>},
    {"min_drill_layer!", query<kDbqDrill, kLayer>},
    {"min_drill_loc_x!", query<kDbqDrill, kX1>},
    {"min_drill_loc_y!", query<kDbqDrill, kY1>},
};

#undef DBQ_PAD_QUERIES
#undef DBQ_PAIR_QUERIES

} // namespace

void Dbq_Register()
{
    for (int32_t op : {kOpAnalyze, kOpAnalyzeIn, kOpAnalyzeOut})
        Cmd_RegisterOp(op, analyzeOp);
    for (int32_t op : {kOpDoPitch, kOpDoSpace, kOpDoAnnular, kOpDoDrillToLine})
        Cmd_RegisterOp(op, switchOp);
    for (const QueryRow& q : kQueries)
        Mac_SetQueryHandler(q.name, q.fn);
}
