#pragma once
// The check runners and their results: each runner shows a notice, sets the check's length ratio,
// runs the section's Find over a window and reads what it found back as a list of boxes (design
// units) or of starved-thermal positions. An empty result is null, never an empty list; the caller
// frees a list with Fab_SListDelete.
//
// Also: deleting old results, and the thermal-template services of the thermal apertures.

#include <cstdint>

#include "model/geom_types.h"

struct SList;
struct Workspace;

// The filters of box results: a result is listed only when it is large enough.
// Large: wider and higher than 2,540 units, and of an area above 2,540 squared.
void Fab_AppendIfLarge(SList* list, const Box& box);
// Above m: wider and higher than m, and of an area above m squared.
void Fab_AppendIfAbove(SList* list, const Box& box, int32_t m);

// Readers (a database layer number; a composite's negative number reads its result polygons).
SList* Fab_AcidTrapResults(int32_t layer);
SList* Fab_SliverResults(int32_t layer);
SList* Fab_SolderBridgeResults(int32_t layer);
SList* Fab_PinHoleResults(int32_t layer, int32_t minSize);
SList* Fab_StarvedThermalResults(int32_t layer);

// Runners: the number of results (the Find's answer); *out the list or null.
int32_t Fab_FindAcidTraps(Workspace* w, int32_t layer, const Box& window, int32_t size, double angle, SList** out,
                          const char* label);
int32_t Fab_FindSlivers(Workspace* w, int32_t layer, const Box& window, int32_t size, SList** out, const char* label);
// Shows the notice only with a label; answers the number of nodes listed.
int32_t Fab_FindStarvedThermals(Workspace* w, int32_t layer, const Box& window, int32_t minTies, SList** out,
                                const char* label);
int32_t Fab_FindSolderBridges(Workspace* w, int32_t maskLayer, int32_t copperLayer, const Box& window, int32_t size,
                              SList** out, const char* label);
int32_t Fab_FindPinHoles(Workspace* w, int32_t layer, const Box& window, int32_t size, SList** out, const char* label);
// The smallest pin hole listed: "DFM_Pin_Hole_Minimum_Size" of "Preferences" in the workspace's
// unit; without that setting 0.25 mil, whatever the workspace's unit.
int32_t Fab_PinHoleMinimumSize(Workspace* w);

void Fab_DeleteAcidTrapObjects(int32_t layer);
void Fab_DeleteSliverObjects(int32_t layer);
// The pin-hole command clears the acid-trap objects before its run.
void Fab_ClearBeforePinHoles(int32_t layer);

// a + percent x 0.01 x b, truncated toward zero.
int32_t Fab_AddPercent(double percent, int32_t a, int32_t b);
// The spoke check region of a tie: width w x 0.98 and length b + p% of w, both truncated.
void Fab_ThermalRegionSize(int32_t w, int32_t b, double p, int32_t* width, int32_t* length);
int32_t Fab_NewThermalTemplateId(int32_t id);
void Fab_AddThermalRegion(int32_t templateId, int32_t w, int32_t b, double p, double degrees, int32_t x, int32_t y);
int32_t Fab_NewThermalTemplate(int32_t id, int32_t w, int32_t b, double p, int32_t r, double a0, int32_t n);
void Fab_DeleteThermalTemplate(int32_t* templateId);
void Fab_AddThermal(int32_t templateId, const struct Layer* layer, int32_t x, int32_t y);
// The extents of the template's check regions; the empty Box for none.
void Fab_ThermalTemplateExtents(Box* out, int32_t templateId);
