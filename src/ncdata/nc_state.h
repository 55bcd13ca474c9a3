#pragma once
// The NC editing state's operations: the current table and tool (following the active layer's
// table), the tool bar's settings for new elements, and the recorded operations that change NC
// tool tables, tools and the state. The tool bar and the highlight are reached through the NC
// data's services (nc_services.h).
#include <cstdint>

#include "model/geom_types.h"

struct NcState;
struct NcToolTable;
struct Workspace;

// Frees the state's texts and resets every field (the design reset); nothing for null.
void Nc_FreeState(NcState* state);

// The current table: nothing when unchanged; otherwise its first tool becomes current (0 when the
// table is missing or empty), the tool bar's tool list is refilled and the highlight redrawn.
void Nc_SetCurrentTable(Workspace* w, NcState* state, NcToolTable* table);
// The current tool: nothing when unchanged; the highlight follows and the tool list is refilled.
void Nc_SetCurrentTool(Workspace* w, NcState* state, int32_t tool);
// The same without refilling the list (the tool bar's own pick).
void Nc_SelectTool(Workspace* w, NcState* state, int32_t tool);
// Stores the tool bar's filter type; when the current tool does not suit it (wanted 1, tool type
// 1, or equal types) the first tool of the current table that does becomes current (0 when none).
// The current tool number afterwards; 0 for a null state.
int32_t Nc_EnsureToolSuits(Workspace* w, NcState* state, int32_t type);
// The plated setting; 1 for a null state.
int32_t Nc_GetPlated(const NcState* state);

// Tool-bar settings: 1 when the field changed (the tool bar's control then follows).
int Nc_SetSegmentType(Workspace* w, NcState* state, int32_t value);
int Nc_SetTangentialArc(Workspace* w, NcState* state, int32_t value);
int Nc_SetCircleType(Workspace* w, NcState* state, int32_t value);
int Nc_SetCircleDirection(Workspace* w, NcState* state, int32_t value);
int Nc_SetPlated(Workspace* w, NcState* state, int32_t value);
int Nc_SetTextOrientation(Workspace* w, NcState* state, int32_t value);
int Nc_SetMessagePosition(Workspace* w, NcState* state, int32_t value);
int Nc_SetFirstOrLast(Workspace* w, NcState* state, int32_t value);
int Nc_SetCurrentTab(Workspace* w, NcState* state, int32_t value);
// Owned texts: a blank text clears the field; 1 when it changed.
int Nc_SetDrilledText(NcState* state, const char* text);
int Nc_SetMessageText(NcState* state, const char* text);

// The design's park positions (index 0-3: drill start, drill end, mill start, mill end) of the
// board (panel 0) or the panel set; (0, 0) without a design or an index outside 0-3. The setter stores into the
// set of the current mode (the panel's in panel NC mode) and marks the design modified; 1 when
// the point changed.
GeomPoint NcEd_GetParkPosition(const Workspace* w, int panel, int index);
int NcEd_SetParkPosition(Workspace* w, int index, int32_t x, int32_t y);

// The recorded operations of the state and of the tool tables.
void Nc_RegisterStateOps();
