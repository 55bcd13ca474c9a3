#pragma once
// The accessors of copper that is not routing: copper shapes, copper and annotation hatches with
// their boundaries, islands and stored hatch lines, and power planes with their evaluated copper.
// These lie in design coordinates: nothing is placed. References come back in the accessor's slot.
#include <cstdint>

#include "tessel/pi_reader.h"
#include "tessel/rd_xfm_types.h"

constexpr int32_t RD_PLANE_NONE = 22000, RD_PLANE_FULL = 22001, RD_PLANE_SPLIT = 22002;

// COPPER.
ObjectRef* RdCopper_GetSignal(PiReader& r, const ObjectRef* copper, int32_t* status);
ObjectRef* RdCopper_GetFigure(PiReader& r, const ObjectRef* copper, int32_t* status);
ObjectRef* RdCopper_GetLayer(PiReader& r, const ObjectRef* copper, int32_t* status);
uint16_t RdCopper_IsFixed(PiReader& r, const ObjectRef* copper, int32_t* status);
ObjectRef* RdCopper_GetPartialPlane(PiReader& r, const ObjectRef* copper, int32_t* status);
uint16_t RdCopper_CountCrossovers(PiReader& r, const ObjectRef* copper, int32_t* status);
IterNode* RdCopper_GetCrossovers(PiReader& r, const ObjectRef* copper, int32_t* status);

// ANNOHATCH and COPHATCH (another form: status 9).
ObjectRef* RdHatch_GetLayer(PiReader& r, const ObjectRef* hatch, int32_t* status);
// The boundary's closed geometry; an annotation hatch without BOUNDARY gives the cleared slot.
ObjectRef* RdHatch_GetBoundary(PiReader& r, const ObjectRef* hatch, int32_t* status);
RdPoint RdHatch_GetPosition(PiReader& r, const ObjectRef* hatch, int32_t* status);
int32_t RdHatch_GetPitch(PiReader& r, const ObjectRef* hatch, int32_t* status);
int32_t RdHatch_GetOrientation(PiReader& r, const ObjectRef* hatch, int32_t* status);
int32_t RdHatch_GetWidth(PiReader& r, const ObjectRef* hatch, int32_t* status);
uint16_t RdHatch_CountIslands(PiReader& r, const ObjectRef* hatch, int32_t* status);
IterNode* RdHatch_GetIslands(PiReader& r, const ObjectRef* hatch, int32_t* status);
ObjectRef* RdIsland_GetGeometry(PiReader& r, const ObjectRef* island, int32_t* status);

// COPHATCH only. The selector picks the HATCH lines (nonzero) or the cross-hatch lines (0).
uint16_t RdCopHatch_IsCrossHatched(PiReader& r, const ObjectRef* hatch, int32_t* status);
ObjectRef* RdCopHatch_GetSignal(PiReader& r, const ObjectRef* hatch, int32_t* status);
uint16_t RdCopHatch_IsFixed(PiReader& r, const ObjectRef* hatch, int32_t* status);
int32_t RdCopHatch_GetBoundaryWidth(PiReader& r, const ObjectRef* hatch, int32_t* status);
// The orientation, turned a quarter more when cross-hatched, within 0..359.
int32_t RdCopHatch_GetCrossOrientation(PiReader& r, const ObjectRef* hatch, int32_t* status);
uint16_t RdCopHatch_CountLines(PiReader& r, const ObjectRef* hatch, int16_t selector, int32_t* status);
IterNode* RdCopHatch_GetLines(PiReader& r, const ObjectRef* hatch, int16_t selector, int32_t* status);
ObjectRef* RdCopHatch_GetPartialPlane(PiReader& r, const ObjectRef* hatch, int32_t* status);
uint16_t RdCopHatch_CountCrossovers(PiReader& r, const ObjectRef* hatch, int32_t* status);
IterNode* RdCopHatch_GetCrossovers(PiReader& r, const ObjectRef* hatch, int32_t* status);
RdPoint RdHatchLine_GetStart(PiReader& r, const ObjectRef* line, int32_t* status);
RdPoint RdHatchLine_GetEnd(PiReader& r, const ObjectRef* line, int32_t* status);

// PLANE. Its evaluated copper only in a design with PP_EVAL content (else status 2).
ObjectRef* RdPlane_GetFigure(PiReader& r, const ObjectRef* plane, int32_t* status);
ObjectRef* RdPlane_GetSignal(PiReader& r, const ObjectRef* plane, int32_t* status);
ObjectRef* RdPlane_GetLayer(PiReader& r, const ObjectRef* plane, int32_t* status);
int32_t RdPlane_GetType(PiReader& r, const ObjectRef* plane, int32_t* status);
uint16_t RdPlane_CountCopper(PiReader& r, const ObjectRef* plane, int32_t* status);
IterNode* RdPlane_GetCopper(PiReader& r, const ObjectRef* plane, int32_t* status);
