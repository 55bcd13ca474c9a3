// The NC editing state and the recorded operations on NC tool tables, tools and the state.
#include "ncdata/nc_state.h"

#include <cstring>

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_registry.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_element_order.h"
#include "ncdata/nc_services.h"
#include "ncdata/nc_tool_combine.h"
#include "ncdata/nc_tool_table.h"

namespace {

// The two modes bracket every change of the current tool or table: drawToolHighlight runs with
// kModeDraw while the old choice is still stored, then with kModeHighlight once the new one is. It
// gets no tool number, so the state at the moment of the call matters.
constexpr int kModeDraw = 0;
constexpr int kModeHighlight = 4;

// The size handed to Mem_Free is worked out from the text, so a field must hold a block of exactly
// its length plus one, as storeText allocates it. Shortening a stored text in place would make the
// freed size wrong.
void freeText(char** text)
{
    if (*text)
        Mem_Free(*text, std::strlen(*text) + 1);
    *text = nullptr;
}

// Stores a copy of the text with blanks at both ends cut; an empty one clears the field.
int storeText(char** field, const char* text)
{
    // A null text counts as an empty one and so clears the field.
    const char* b = text ? text : "";
    while (*b == ' ' || *b == '\t')
        ++b;
    // Line ends are cut only at the end, blanks and tabs at both ends: " M30 \r\n" leaves b at
    // "M30" with n = 3.
    size_t n = std::strlen(b);
    while (n > 0 && (b[n - 1] == ' ' || b[n - 1] == '\t' || b[n - 1] == '\r' || b[n - 1] == '\n'))
        --n;
    // A null field and an empty text compare as equal, so clearing a field that is already clear
    // answers 0 and frees nothing.
    const char* old = *field ? *field : "";
    if (std::strlen(old) == n && std::strncmp(old, b, n) == 0)
        return 0;
    freeText(field);
    if (n > 0) {
        *field = static_cast<char*>(Mem_Alloc(n + 1));
        std::memcpy(*field, b, n);
        (*field)[n] = '\0';
    }
    return 1;
}

int32_t firstToolNumber(const NcToolTable* table) { return table && table->first ? table->first->number : 0; }

// A tool-bar setting: stored, and its control follows, only on a change.
int setField(Workspace* w, NcState* state, int32_t NcState::*field, int32_t op, int32_t value)
{
    if (!state || state->*field == value)
        return 0;
    // The value is stored before the control is told. The operation number is what tells the
    // service which setting changed.
    state->*field = value;
    Nc_Services().showToolBarSetting(w, op, value);
    return 1;
}

// Shared by Nc_SetCurrentTool and Nc_SelectTool, which differ only in refill. The early return for
// an unchanged number also skips the redraw and the refill.
void changeTool(Workspace* w, NcState* state, int32_t tool, bool refill)
{
    if (!state || state->currentTool == tool)
        return;
    Nc_Services().drawToolHighlight(w, kModeDraw);
    state->currentTool = tool;
    if (refill)
        Nc_Services().refillToolList(w, tool);
    Nc_Services().drawToolHighlight(w, kModeHighlight);
}

// Tool-bar setting operations, by number: the field and the setter's operation.
struct SettingOp {
    int32_t op;
    int32_t NcState::*field;
};
// This one table serves the recorded operations and the Nc_Set... functions further down. A new
// row is registered by Nc_RegisterStateOps without more code, but a setter that passes a number
// with no row here stores nothing and answers 0.
constexpr SettingOp kSettingOps[] = {
    {10795, &NcState::segmentType},   {10796, &NcState::tangentialArc},   {10909, &NcState::circleType},
    {10908, &NcState::circleDirection}, {10823, &NcState::plated},        {10957, &NcState::textOrientation},
    {10821, &NcState::messagePosition}, {10893, &NcState::firstOrLast},   {10889, &NcState::currentTab},
};

int setByOp(Workspace* w, NcState* state, int32_t op, int32_t value)
{
    for (const SettingOp& s : kSettingOps)
        if (s.op == op)
            return setField(w, state, s.field, op, value);
    return 0;
}

// One handler serves every row of kSettingOps: c.op picks the field and a[0] is the value. These
// settings do not mark the design modified, unlike the tool and table fields.
uint8_t settingOp(Workspace* w, const CmdOpCall& c) { return static_cast<uint8_t>(setByOp(w, Nc_State(w), c.op, c.a[0])); }

uint8_t drilledTextOp(Workspace* w, const CmdOpCall& c)
{
    return static_cast<uint8_t>(Nc_SetDrilledText(Nc_State(w), c.text));
}

uint8_t messageTextOp(Workspace* w, const CmdOpCall& c)
{
    return static_cast<uint8_t>(Nc_SetMessageText(Nc_State(w), c.text));
}

uint8_t currentToolOp(Workspace* w, const CmdOpCall& c)
{
    NcState* s = Nc_State(w);
    if (!s)
        return 0;
    // Nc_SetCurrentTool returns nothing, so the answer comes from comparing the number before and
    // after.
    int32_t before = s->currentTool;
    Nc_SetCurrentTool(w, s, c.a[0]);
    return before != s->currentTool ? 1 : 0;
}

NcToolTable* tableOf(Workspace* w, int32_t number) { return NcTool_FindTable(NcTool_GetTableList(w), number); }
// Tool operations carry the table number in a[0] and the tool number in a[1]; a new value, where
// there is one, follows in a[2].
NcTool* toolOf(Workspace* w, const CmdOpCall& c) { return NcTool_FindTool(tableOf(w, c.a[0]), c.a[1]); }

// Turns a setter's result into the operation's answer and marks the design modified only when
// something really changed.
uint8_t changed(Workspace* w, int result)
{
    if (result)
        App_SetModified(w);
    return result ? 1 : 0;
}

// The tool setters of the tool-table operations, by operation number.
struct ToolOp {
    int32_t op;
    int (*set)(NcTool*, int32_t);
};
// Only setters that need nothing but the tool and a number fit here. Export order (10731), the
// display aperture (10734) and plating (11109) have handlers of their own, because they also need
// the workspace, a name or the layers.
constexpr ToolOp kToolOps[] = {
    {10722, NcTool_SetId},          {10723, NcTool_SetType},       {10724, NcTool_SetSize},
    {10725, NcTool_SetInfeed},      {10726, NcTool_SetOutfeed},    {10727, NcTool_SetFeedRate},
    {10728, NcTool_SetRpm},         {10729, NcTool_SetMaxHits},    {10730, NcTool_SetLinkTool},
    {10732, NcTool_SetColour},      {10733, NcTool_SetDisplaySize}, {10735, NcTool_SetShape},
    {10736, NcTool_SetUseSize},
};

uint8_t toolFieldOp(Workspace* w, const CmdOpCall& c)
{
    NcTool* tool = toolOf(w, c);
    for (const ToolOp& t : kToolOps)
        if (t.op == c.op)
            return changed(w, tool ? t.set(tool, c.a[2]) : 0);
    return 0;
}

// Plating: the tool's drill paths with hits, on every layer linked to its table, follow it.
uint8_t platingOp(Workspace* w, const CmdOpCall& c)
{
    NcToolTable* table = tableOf(w, c.a[0]);
    NcTool* tool = NcTool_FindTool(table, c.a[1]);
    // When the setter reports no change, the paths are not visited either.
    if (!tool || !NcTool_SetPlating(tool, c.a[2]))
        return 0;
    // Value 1 turns unplated paths into plated ones and value 2 does the reverse. With any other
    // value from is 0 and the layer loop does not run, but the tool's new plating is still kept
    // and the design marked modified.
    int32_t from = c.a[2] == 1 ? kNcUnplatedDrill : c.a[2] == 2 ? kNcPlatedDrill : 0;
    int32_t to = from == kNcUnplatedDrill ? kNcPlatedDrill : kNcUnplatedDrill;
    for (Layer* layer = from && w->layers ? static_cast<Layer*>(w->layers->head) : nullptr; layer; layer = layer->next) {
        if (layer->ncTable != table)
            continue;
        // A path without points keeps its type, even if it belongs to this tool.
        for (NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next)
            if (e->type == from && e->tool == tool->number && Nc_CountPoints(e) > 0)
                e->type = to;
    }
    App_SetModified(w);
    return 1;
}

// Export order: while a macro plays, the elements of the table's layers are re-ordered at once.
uint8_t exportOrderOp(Workspace* w, const CmdOpCall& c)
{
    NcToolTable* table = tableOf(w, c.a[0]);
    NcTool* tool = NcTool_FindTool(table, c.a[1]);
    if (tool && NcTool_SetExportOrder(tool, c.a[2]))
        App_SetModified(w);
    // This does not depend on the setter's result: during a macro the elements are sorted again
    // even if the export order was already the given value.
    if (tool && w->command && w->command->busy)
        for (Layer* layer = w->layers ? static_cast<Layer*>(w->layers->head) : nullptr; layer; layer = layer->next)
            if (layer->ncTable == table && layer->ncElements)
                NcEd_SortElementsByTool(w, table, layer->ncElements);
    return 0;
}

uint8_t apertureOp(Workspace* w, const CmdOpCall& c)
{
    NcTool* tool = toolOf(w, c);
    return changed(w, tool ? NcTool_SetDisplayApertureByName(w, tool, c.text) : 0);
}

uint8_t addToolOp(Workspace* w, const CmdOpCall& c)
{
    // The answer is 1 whenever a tool comes back, so it does not tell a new tool from one that was
    // already there.
    return NcTool_GetOrAddToolByNumber(tableOf(w, c.a[0]), c.a[1]) ? 1 : 0;
}

uint8_t deleteToolOp(Workspace* w, const CmdOpCall& c)
{
    NcTool* tool = toolOf(w, c);
    return tool && NcTool_DeleteTool(tableOf(w, c.a[0]), &tool) ? 1 : 0;
}

uint8_t addTableOp(Workspace* w, const CmdOpCall& c)
{
    return NcTool_AddTable(w, NcTool_GetTableList(w), c.a[0]) ? 1 : 0;
}

uint8_t deleteTableOp(Workspace* w, const CmdOpCall& c)
{
    NcToolTable* table = tableOf(w, c.a[0]);
    return changed(w, table ? NcTool_DeleteTable(w, NcTool_GetTableList(w), &table) : 0);
}

// A plain field of the table: marked modified on a change.
uint8_t setTableField(Workspace* w, const CmdOpCall& c, int32_t NcToolTable::*field)
{
    NcToolTable* table = tableOf(w, c.a[0]);
    if (!table || table->*field == c.a[1])
        return 0;
    table->*field = c.a[1];
    return changed(w, 1);
}

uint8_t tableTypeOp(Workspace* w, const CmdOpCall& c) { return setTableField(w, c, &NcToolTable::type); }

uint8_t tableNameOp(Workspace* w, const CmdOpCall& c)
{
    NcToolTable* table = tableOf(w, c.a[0]);
    return changed(w, table ? NcTool_SetTableName(table, c.text) : 0);
}

uint8_t compValueOp(Workspace* w, const CmdOpCall& c)
{
    return changed(w, NcTool_SetCompValue(tableOf(w, c.a[0]), c.a[1], c.a[2]));
}

uint8_t useCompOp(Workspace* w, const CmdOpCall& c) { return setTableField(w, c, &NcToolTable::useComp); }

// The test fixture's drills: a Drill tool of the size in the table of that name (made when missing).
uint8_t fixtureDrillOp(Workspace* w, const CmdOpCall& c)
{
    NcToolTable* table = NcTool_FindTableByName(NcTool_GetTableList(w), "Test Fixture Drill Tools");
    // The type is set only on a table made here; a table already carrying this name keeps its own.
    if (!table) {
        table = NcTool_AddNamedTable(w, NcTool_GetTableList(w), "Test Fixture Drill Tools");
        if (table)
            table->type = 1; // Either
    }
    return table && NcTool_GetOrAddToolBySize(table, c.a[0], 3 /* Drill */) ? 1 : 0;
}

uint8_t parkOp(Workspace* w, const CmdOpCall& c)
{
    // The operation number gives the index: 10864 is 0 and 10867 is 3, so 10866 sets index 2, the
    // mill start.
    return static_cast<uint8_t>(NcEd_SetParkPosition(w, c.op - 10864, c.a[0], c.a[1]));
}

} // namespace

GeomPoint NcEd_GetParkPosition(const Workspace* w, int panel, int index)
{
    const DesignData* d = Dsn_Of(w);
    return d && index >= 0 && index < 4 ? d->park[panel ? 1 : 0][index] : GeomPoint{0, 0};
}

int NcEd_SetParkPosition(Workspace* w, int index, int32_t x, int32_t y)
{
    DesignData* d = Dsn_Of(w);
    if (!d || index < 0 || index >= 4)
        return 0;
    GeomPoint& p = d->park[Nc_IsPanelNcMode(w) ? 1 : 0][index];
    // An equal point returns early, so that repeating an operation does not mark the design
    // modified.
    if (p.x == x && p.y == y)
        return 0;
    p = GeomPoint{x, y};
    App_SetModified(w);
    return 1;
}

void Nc_FreeState(NcState* state)
{
    if (!state)
        return;
    // The texts must go first, since the assignment of a fresh NcState below overwrites their
    // pointers.
    freeText(&state->drilledText);
    freeText(&state->messageText);
    // Four settings outlive the reset: the two g2nc options, the pending Gerber warning and the
    // drill sort settings. They are copied out here and put back afterwards; any other field
    // returns to its default.
    const int32_t fixErrors = state->g2ncFixErrors, useDataTolerance = state->g2ncUseDataTolerance;
    const int32_t warning = state->gerberWarningPending;
    const NcState::DrillSortSettings sort = state->drillSort;
    *state = NcState{};
    state->g2ncFixErrors = fixErrors;
    state->g2ncUseDataTolerance = useDataTolerance;
    state->gerberWarningPending = warning;
    state->drillSort = sort;
}

void Nc_SetCurrentTable(Workspace* w, NcState* state, NcToolTable* table)
{
    if (!state || state->currentTable == table)
        return;
    Nc_Services().drawToolHighlight(w, kModeDraw);
    state->currentTable = table;
    // The tool is stored directly, not through changeTool: if the old and new tables both start
    // with tool 1, changeTool would see no change and leave the old table's list showing.
    state->currentTool = firstToolNumber(table);
    Nc_Services().refillToolList(w, state->currentTool);
    Nc_Services().drawToolHighlight(w, kModeHighlight);
}

void Nc_SetCurrentTool(Workspace* w, NcState* state, int32_t tool) { changeTool(w, state, tool, true); }
void Nc_SelectTool(Workspace* w, NcState* state, int32_t tool) { changeTool(w, state, tool, false); }

int32_t Nc_EnsureToolSuits(Workspace* w, NcState* state, int32_t type)
{
    if (!state)
        return 0;
    // The filter is stored before any check, so it holds even when there is no table or no current
    // tool; in that case the list is not refilled.
    state->toolFilter = type;
    const NcToolTable* table = state->currentTable;
    const NcTool* current = NcTool_FindTool(table, state->currentTool);
    if (!table || !current)
        return state->currentTool;
    if (NcTool_TypeSuits(current->type, type)) {
        // The tool stays, but the list is refilled because the filter may have changed.
        Nc_Services().refillToolList(w, state->currentTool);
        return state->currentTool;
    }
    // Zero means nothing found yet and ends up as the answer if no tool suits. With tool 1 of type
    // 2 current, tool 2 of type 3 next and type 3 wanted, the loop gives 0, then 2, and stops.
    int32_t suited = 0;
    for (const NcTool* t = table->first; t && !suited; t = t->next)
        suited = NcTool_TypeSuits(t->type, type) ? t->number : 0;
    Nc_SetCurrentTool(w, state, suited);
    return state->currentTool;
}

int32_t Nc_GetPlated(const NcState* state) { return state ? state->plated : 1; }

int Nc_SetSegmentType(Workspace* w, NcState* s, int32_t v) { return setByOp(w, s, 10795, v); }
int Nc_SetTangentialArc(Workspace* w, NcState* s, int32_t v) { return setByOp(w, s, 10796, v); }
int Nc_SetCircleType(Workspace* w, NcState* s, int32_t v) { return setByOp(w, s, 10909, v); }
int Nc_SetCircleDirection(Workspace* w, NcState* s, int32_t v) { return setByOp(w, s, 10908, v); }
int Nc_SetPlated(Workspace* w, NcState* s, int32_t v) { return setByOp(w, s, 10823, v); }
int Nc_SetTextOrientation(Workspace* w, NcState* s, int32_t v) { return setByOp(w, s, 10957, v); }
int Nc_SetMessagePosition(Workspace* w, NcState* s, int32_t v) { return setByOp(w, s, 10821, v); }
int Nc_SetFirstOrLast(Workspace* w, NcState* s, int32_t v) { return setByOp(w, s, 10893, v); }
int Nc_SetCurrentTab(Workspace* w, NcState* s, int32_t v) { return setByOp(w, s, 10889, v); }
// The two texts bypass kSettingOps: no tool-bar control is told of a change.
int Nc_SetDrilledText(NcState* state, const char* text) { return state ? storeText(&state->drilledText, text) : 0; }
int Nc_SetMessageText(NcState* state, const char* text) { return state ? storeText(&state->messageText, text) : 0; }

void Nc_RegisterStateOps()
{
    // The settings and the tools' and tables' fields answer whether the value changed.
    for (const SettingOp& s : kSettingOps)
        Cmd_RegisterOpOwnAnswer(s.op, settingOp);
    Cmd_RegisterOpOwnAnswer(10956, drilledTextOp);
    Cmd_RegisterOpOwnAnswer(10820, messageTextOp);
    Cmd_RegisterOpOwnAnswer(10888, currentToolOp);
    // The tool operations share one handler, which finds the setter again from c.op.
    for (const ToolOp& t : kToolOps)
        Cmd_RegisterOpOwnAnswer(t.op, toolFieldOp);
    Cmd_RegisterOpOwnAnswer(11109, platingOp);
    Cmd_RegisterOpOwnAnswer(10731, exportOrderOp); // answers 0 whatever it did
    Cmd_RegisterOpOwnAnswer(10734, apertureOp);
    Cmd_RegisterOp(10737, addToolOp);
    Cmd_RegisterOp(10738, deleteToolOp);
    NcTool_RegisterCombineOp();
    Cmd_RegisterOp(10744, addTableOp);
    Cmd_RegisterOp(10745, deleteTableOp);
    Cmd_RegisterOpOwnAnswer(10746, tableTypeOp);
    Cmd_RegisterOpOwnAnswer(10747, tableNameOp);
    Cmd_RegisterOpOwnAnswer(10753, compValueOp);
    Cmd_RegisterOpOwnAnswer(10754, useCompOp);
    Cmd_RegisterOp(10679, fixtureDrillOp);
    // The four numbers must stay consecutive and in this order, because parkOp takes the index
    // from the distance to 10864.
    for (int32_t op = 10864; op <= 10867; ++op) // nc_set_drill_start@ ... nc_set_mill_end@
        Cmd_RegisterOp(op, parkOp);
}
