// The NC tool queries: the fields of a tool, whether it is used, and the highest tools of a table.
// Plain names read the NC editor's current table and tool, "dbq_" names the table and tool of the
// query context (Mac_SetQueryTable, Mac_SetQueryTool). A missing table or tool answers 0 (or "",
// or 1 for the display shape and the use-size flag).
#include <cstdint>

#include "core/app_workspace.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/units.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_query.h"
#include "script/internal/mac_query_rows.h"

namespace {

// Answers macro queries about NC tools from a few handler templates, which the rows at the end
// instantiate with an accessor and, where needed, a field, a fallback or a search mode. An
// accessor finds the table or tool afresh from the workspace on each call, so nothing is cached
// here. The handler then reads one value, converts sizes and feeds to display units, passes
// numbers, ids and flags on unconverted, and stores the answer in the result.
constexpr int kUnitMm = 1;
constexpr double kPerMinute = 60.0;
// Both factors describe the same internal unit: 12,700,000 per inch divided by 25.4 gives 500,000
// per millimetre. They are doubles so that the divisions below keep their fraction.
constexpr double kInternalPerInch = 12700000.0;
constexpr double kInternalPerMm = 500000.0;

const NcToolTable* editorTable(Workspace* w)
{
    const NcState* s = Nc_State(w);
    return s ? s->currentTable : nullptr;
}

// The table is searched by number in the design's list. Without design data a null list goes to
// the search, just as queryTool may pass on a null table.
const NcToolTable* queryTable(Workspace* w)
{
    const DesignData* d = Dsn_Of(w);
    return NcTool_FindTable(d ? d->ncToolTables : nullptr, Mac_QueryTable(w));
}

// The NC state holds the current tool as a number, not a pointer, so it is looked up in the
// current table each time. The result is null when that table has no such tool.
const NcTool* editorTool(Workspace* w)
{
    const NcState* s = Nc_State(w);
    return s ? NcTool_FindTool(s->currentTable, s->currentTool) : nullptr;
}

const NcTool* queryTool(Workspace* w) { return NcTool_FindTool(queryTable(w), Mac_QueryTool(w)); }

// A rate stored in internal units per second as the rate unit the dialogs show: millimetres per
// second in millimetre units, inch per minute otherwise.
double feedToDisplay(Workspace* w, int32_t rate)
{
    // For example, 12,500,000 internal units per second answers 25.0 mm/s.
    if (Units_CurrentUnit(w) == kUnitMm)
        return rate / kInternalPerMm;
    // Any unit other than millimetres ends here, so the answer is in inches even when lengths are
    // shown in another unit. 6,350,000 units per second is half an inch per second and answers
    // 30.0. Multiplying by a double first keeps a large rate from overflowing 32 bits.
    return rate * kPerMinute / kInternalPerInch;
}

// The values are the NC type constants themselves, so qHighest can cast a kind straight to the
// argument of the searches.
enum class Kind : int32_t { Drill = kNcTypeDrill, Mill = kNcTypeMill, Any = kNcTypeEither };

bool toolUsed(Workspace* w, const NcToolTable* table, int32_t tool) { return NcTool_IsToolUsed(w, table, tool); }

using TableFn = const NcToolTable* (*)(Workspace*);
using ToolFn = const NcTool* (*)(Workspace*);

// The highest tool of the kind (used ones only when asked), as its number or its id.
template <TableFn Table, Kind K, bool Used, bool Id>
void qHighest(Workspace* w, BasValue* r)
{
    const NcToolTable* table = Table(w);
    // The searches take the table's number and give a tool number, with 0 read as no tool. A
    // missing table skips them, since its number could not be read.
    const int32_t number = !table ? 0
                           : Used ? NcEd_HighestUsedTool(w, table->number, static_cast<int32_t>(K))
                                  : NcEd_HighestDefinedTool(w, table->number, static_cast<int32_t>(K));
    // The number is turned back into a record because the id is stored only there. If the search
    // gives tool 7 and its id is 12, the number rows answer 7 and the id rows 12; the latter is
    // the id of the tool found, not the largest id in the table.
    const NcTool* t = number ? NcTool_FindTool(table, number) : nullptr;
    Bas_SetLong(r, t ? (Id ? t->id : t->number) : 0);
}

// Missing stands in only for an absent tool. A stored 0 is answered as 0, even for the shape and
// use-size rows, whose fallback is 1.
template <ToolFn Tool, int32_t NcTool::*Field, int32_t Missing>
void qToolLong(Workspace* w, BasValue* r)
{
    const NcTool* t = Tool(w);
    Bas_SetLong(r, t ? t->*Field : Missing);
}

// Field must be a rate in internal units per second, because feedToDisplay scales it on that
// basis.
template <ToolFn Tool, int32_t NcTool::*Field>
void qToolFeed(Workspace* w, BasValue* r)
{
    const NcTool* t = Tool(w);
    Bas_SetDouble(r, t ? feedToDisplay(w, t->*Field) : 0.0);
}

template <ToolFn Tool>
void qToolSize(Workspace* w, BasValue* r)
{
    const NcTool* t = Tool(w);
    Bas_SetDouble(r, t ? Units_ToUserCurrent(w, t->size) : 0.0);
}

// The size the tool's hits are drawn at; a bare tool's (0) is its own size.
template <ToolFn Tool>
void qToolDisplaySize(Workspace* w, BasValue* r)
{
    const NcTool* t = Tool(w);
    // The choice between the two sizes is made on the raw integers, before conversion, so the test
    // for 0 is exact.
    Bas_SetDouble(r, t ? Units_ToUserCurrent(w, t->displaySize ? t->displaySize : t->size) : 0.0);
}

// A tool without a display aperture gives the same empty string as a missing tool, so a macro
// cannot tell the two apart.
template <ToolFn Tool>
void qToolCapName(Workspace* w, BasValue* r)
{
    const NcTool* t = Tool(w);
    Bas_SetString(r, t && t->displayAperture ? t->displayAperture->name : "");
}

// Table and Tool must come from the same source, both editor or both query context, because the
// tool's number is checked against that table. Mixing them would test the number in a table the
// tool was not taken from.
template <TableFn Table, ToolFn Tool>
void qToolUsed(Workspace* w, BasValue* r)
{
    const NcTool* t = Tool(w);
    // The null test comes first, so with no tool neither the table lookup nor the usage check
    // runs.
    Bas_SetLong(r, t && toolUsed(w, Table(w), t->number) ? 1 : 0);
}

// Answers the stored number without looking the tool up. It can therefore be nonzero while
// toolnum!, which needs the record and answers its id, gives 0.
void qToolReference(Workspace* w, BasValue* r)
{
    const NcState* s = Nc_State(w);
    Bas_SetLong(r, s ? s->currentTool : 0);
}

// Short names for the accessors, constexpr so that they can serve as template arguments in the
// rows below.
constexpr TableFn kEd = editorTable;
constexpr TableFn kQ = queryTable;
constexpr ToolFn kEdTool = editorTool;
constexpr ToolFn kQTool = queryTool;

} // namespace

// In the highest rows the last two arguments are used-only and answer-by-id: names ending in
// "num!" answer an id, the others a number, and names with "def" also count tools that are not
// used. Keep the editor and "dbq_" rows of a pair alike except for their accessors. toolsize! and
// drillsize! share one handler.
const MacQueryBuiltIn kMacToolQueries[] = {
    {"toolreference!", qToolReference},
    {"toolnum!", qToolLong<kEdTool, &NcTool::id, 0>},
    {"dbq_toolnum!", qToolLong<kQTool, &NcTool::id, 0>},
    {"toolsize!", qToolSize<kEdTool>},
    {"drillsize!", qToolSize<kEdTool>},
    {"tooltype!", qToolLong<kEdTool, &NcTool::type, 0>},
    {"dbq_tooltype!", qToolLong<kQTool, &NcTool::type, 0>},
    {"toolinfeed!", qToolFeed<kEdTool, &NcTool::inFeed>},
    {"dbq_toolinfeed!", qToolFeed<kQTool, &NcTool::inFeed>},
    {"tooloutfeed!", qToolFeed<kEdTool, &NcTool::outFeed>},
    {"dbq_tooloutfeed!", qToolFeed<kQTool, &NcTool::outFeed>},
    {"toolfeedrate!", qToolFeed<kEdTool, &NcTool::feedRate>},
    {"dbq_toolfeedrate!", qToolFeed<kQTool, &NcTool::feedRate>},
    {"toolrpms!", qToolLong<kEdTool, &NcTool::rpm, 0>},
    {"dbq_toolrpms!", qToolLong<kQTool, &NcTool::rpm, 0>},
    {"toollinktool!", qToolLong<kEdTool, &NcTool::linkTool, 0>},
    {"dbq_toollinktool!", qToolLong<kQTool, &NcTool::linkTool, 0>},
    {"toolexportorder!", qToolLong<kEdTool, &NcTool::exportOrder, 0>},
    {"dbq_toolexportorder!", qToolLong<kQTool, &NcTool::exportOrder, 0>},
    {"toolshape!", qToolLong<kEdTool, &NcTool::shape, 1>},
    {"dbq_toolshape!", qToolLong<kQTool, &NcTool::shape, 1>},
    {"toolusesize!", qToolLong<kEdTool, &NcTool::useSize, 1>},
    {"dbq_toolusesize!", qToolLong<kQTool, &NcTool::useSize, 1>},
    {"tooldisplaysize!", qToolDisplaySize<kEdTool>},
    {"dbq_tooldisplaysize!", qToolDisplaySize<kQTool>},
    {"toolcapname!", qToolCapName<kEdTool>},
    {"dbq_toolcapname!", qToolCapName<kQTool>},
    {"toolused!", qToolUsed<kEd, kEdTool>},
    {"dbq_toolused!", qToolUsed<kQ, kQTool>},
    {"highestdrill!", qHighest<kEd, Kind::Drill, true, false>},
    {"dbq_highestdrill!", qHighest<kQ, Kind::Drill, true, false>},
    {"highestmill!", qHighest<kEd, Kind::Mill, true, false>},
    {"dbq_highestmill!", qHighest<kQ, Kind::Mill, true, false>},
    {"highesttool!", qHighest<kEd, Kind::Any, true, false>},
    {"dbq_highesttool!", qHighest<kQ, Kind::Any, true, false>},
    {"highestdefdrill!", qHighest<kEd, Kind::Drill, false, false>},
    {"dbq_highestdefdrill!", qHighest<kQ, Kind::Drill, false, false>},
    {"highestdefmill!", qHighest<kEd, Kind::Mill, false, false>},
    {"dbq_highestdefmill!", qHighest<kQ, Kind::Mill, false, false>},
    {"highestdeftool!", qHighest<kEd, Kind::Any, false, false>},
    {"dbq_highestdeftool!", qHighest<kQ, Kind::Any, false, false>},
    {"highestuseddrillnum!", qHighest<kEd, Kind::Drill, true, true>},
    {"dbq_highestuseddrillnum!", qHighest<kQ, Kind::Drill, true, true>},
    {"highestusedmillnum!", qHighest<kEd, Kind::Mill, true, true>},
    {"dbq_highestusedmillnum!", qHighest<kQ, Kind::Mill, true, true>},
    {"highestusedtoolnum!", qHighest<kEd, Kind::Any, true, true>},
    {"dbq_highestusedtoolnum!", qHighest<kQ, Kind::Any, true, true>},
    {"highestdefdrillnum!", qHighest<kEd, Kind::Drill, false, true>},
    {"dbq_highestdefdrillnum!", qHighest<kQ, Kind::Drill, false, true>},
    {"highestdefmillnum!", qHighest<kEd, Kind::Mill, false, true>},
    {"dbq_highestdefmillnum!", qHighest<kQ, Kind::Mill, false, true>},
    {"highestdeftoolnum!", qHighest<kEd, Kind::Any, false, true>},
    {"dbq_highestdeftoolnum!", qHighest<kQ, Kind::Any, false, true>},
};
// Derived from the array, so adding or removing a row needs no change here.
const int kMacToolQueryCount = sizeof kMacToolQueries / sizeof kMacToolQueries[0];
