#pragma once
// The evaluated pads: a pad list's instances, each instance's layer and pad definition (its kind,
// flash, clearance and figures), and the parameters of a flash. The pad list and instance
// accessors check their reference's form (status 9, 10, 15); an instance whose definition the
// design lacks is status 3, a definition without detail status 2. The flash accessors take a
// reference to a flash form and check only that it is one of the nine (status 9).
#include <cstdint>

#include "tessel/pi_reader.h"
#include "tessel/rd_xfm_types.h"

enum RdPadDefnKind : int32_t { RD_PADDEFN_NONE = 65000, RD_PADDEFN_NEG, RD_PADDEFN_NEGCON, RD_PADDEFN_NEGISO, RD_PADDEFN_POS };

uint16_t RdPadList_CountInsts(PiReader& r, const ObjectRef* list, int32_t* status);
// The instances carry the list reference's qualifier.
IterNode* RdPadList_GetInstSet(PiReader& r, const ObjectRef* list, int32_t* status);

// The LAYER the instance names (no definition read).
ObjectRef* RdEvalPad_GetLayer(PiReader& r, const ObjectRef* inst, int32_t* status);
int32_t RdEvalPad_GetKind(PiReader& r, const ObjectRef* inst, int32_t* status);
// {the instance's qualifier, the detail, the flash, 0}.
ObjectRef* RdEvalPad_GetFlash(PiReader& r, const ObjectRef* inst, int32_t* status);
// A positive pad has none: 0 with status 2.
int32_t RdEvalPad_GetClearance(PiReader& r, const ObjectRef* inst, int32_t* status);
uint16_t RdEvalPad_CountFigures(PiReader& r, const ObjectRef* inst, int32_t* status);
IterNode* RdEvalPad_GetFigureSet(PiReader& r, const ObjectRef* inst, int32_t* status);

// The shape name, or a user flash's own cut to 120 characters; valid until the next call.
const char* RdFlash_GetShapeName(PiReader& r, const ObjectRef* flash, int32_t* status);
int32_t RdFlash_GetSize(PiReader& r, const ObjectRef* flash, int32_t* status);
int32_t RdFlash_GetSize2(PiReader& r, const ObjectRef* flash, int32_t* status);
uint16_t RdFlash_HasAuxValue(PiReader& r, const ObjectRef* flash, int32_t* status);
uint16_t RdFlash_HasAuxValue2(PiReader& r, const ObjectRef* flash, int32_t* status);
// A flash without one is status 2.
int32_t RdFlash_GetAuxValue(PiReader& r, const ObjectRef* flash, int32_t* status);
int32_t RdFlash_GetAngle(PiReader& r, const ObjectRef* flash, int32_t* status);
uint16_t RdFlash_IsMirrored(PiReader& r, const ObjectRef* flash, int32_t* status);
uint16_t RdFlash_IsMirrored2(PiReader& r, const ObjectRef* flash, int32_t* status);
// Only bullet, finger and oblong flashes are displaced; (0, 0) otherwise.
RdPoint RdFlash_GetDisplacement(PiReader& r, const ObjectRef* flash, int32_t* status);
