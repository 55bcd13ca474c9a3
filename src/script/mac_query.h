#pragma once
// Query built-ins: the words ending in "!" through which a script reads the program's state
// ("activelayer!", "dbminx!", "cr!"). They take no arguments and answer a long, a double or a text
// in a script value.
//
// The table has 283 rows in a fixed order (row numbers are 1-based); each row has a name, a result
// type and a handler. Handlers of the program's own state that this module can read are built in
// (clock, program folder, memory totals, units, the settings' film box and text style, the query
// context, the design model's layers, nets, padstacks, border and composites, the NC records'
// drill and mill layers and tool tables); every other subsystem registers the handlers of its
// queries with Mac_SetQueryHandler when it is built. A row without a handler
// answers kMacQueryUnavailable, which the expression evaluator turns into script error
// kBasErrQueryUnavailable: a query never answers a made-up 0.
#include <cstdint>

#include "script/bas_value.h"

struct Workspace;

constexpr int kMacQueryCount = 283;
constexpr int kMacQueryUnavailable = -1;

// Fills the result with a value of the row's type. The workspace may be null.
using MacQueryFn = void (*)(Workspace* w, BasValue* result);

// The 1-based row of a name (letter case ignored, first match in table order), 0 when none.
int Mac_FindQuery(const char* name);
// Calls the row's handler: its result type (kBasLong, kBasDouble, kBasString) with the value in
// *result; 0 with *result untouched for a row outside the table; kMacQueryUnavailable with
// *result untouched for a row that has no handler yet.
int Mac_CallQuery(Workspace* w, int row, BasValue* result);

const char* Mac_QueryName(int row); // "" outside the table
int Mac_QueryType(int row);         // -1 outside the table

// Installs (or with null removes) the handler of a query by name; 1 when the name is in the table.
int Mac_SetQueryHandler(const char* name, MacQueryFn handler);

// The composite cursor of "first_composite!" and its kin back to none (a new session or test).
void Mac_ResetCompositeCursor(Workspace* w);

// The query context that operations 10822, 10958 and 11189 set: the NC tool table number, the tool
// number and the 1-based hit number that the "dbq_" queries read; the workspace's, 0 at start
// (and without a workspace).
void Mac_SetQueryTable(Workspace* w, int32_t table);
void Mac_SetQueryTool(Workspace* w, int32_t tool);
void Mac_SetQueryHit(Workspace* w, int32_t hit);
int32_t Mac_QueryTable(Workspace* w);
int32_t Mac_QueryTool(Workspace* w);
int32_t Mac_QueryHit(Workspace* w);
// The three operations that set it ("set_nc_table@", "set_nc_toolref@", "set_nc_drillhitnum@").
void Mac_RegisterQueryContextOps();
