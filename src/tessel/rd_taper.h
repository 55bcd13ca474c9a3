#pragma once
// The net members with pads of their own: a pad taper (copper joining a track to a pad, figures on
// one layer with optional plane isolations) and a bond pad (a wire-bond landing pad with its
// position, pad code, layer range, optional pin and evaluated pad list). Each checks its
// reference's form (PADTAPER or BONDPAD: status 9, 10, 15). What a bond pad leads to carries the
// bond pad (or its pad list reference) as qualifier, so that its geometry is placed through it.
#include <cstdint>

#include "tessel/pi_reader.h"
#include "tessel/rd_xfm_types.h"

ObjectRef* RdPadTaper_GetLayer(PiReader& r, const ObjectRef* taper, int32_t* status);
uint16_t RdPadTaper_IsFixed(PiReader& r, const ObjectRef* taper, int32_t* status);
uint16_t RdPadTaper_CountFigures(PiReader& r, const ObjectRef* taper, int32_t* status);
// The figures carry the taper itself as qualifier.
IterNode* RdPadTaper_GetFigureSet(PiReader& r, const ObjectRef* taper, int32_t* status);
// Only when the data set lists ROUTE_ISO, else status 2; the isolations carry the taper's net.
uint16_t RdPadTaper_CountIsolations(PiReader& r, const ObjectRef* taper, int32_t* status);
IterNode* RdPadTaper_GetIsolationSet(PiReader& r, const ObjectRef* taper, int32_t* status);

RdPoint RdBondPad_GetPosition(PiReader& r, const ObjectRef* bond, int32_t* status);
// 0 without status when the bond pad has no orientation.
int32_t RdBondPad_GetOrientation(PiReader& r, const ObjectRef* bond, int32_t* status);
uint16_t RdBondPad_IsFixed(PiReader& r, const ObjectRef* bond, int32_t* status);
// The PADCODE the bond pad names, as the lookup gives it; no check of the reference.
ObjectRef RdBondPad_FindPadCode(PiReader& r, const ObjectRef* bond, int32_t* status);
ObjectRef RdBondPad_FindPadCode2(PiReader& r, const ObjectRef* bond, int32_t* status);
ObjectRef* RdBondPad_GetPadCode(PiReader& r, const ObjectRef* bond, int32_t* status);
// The PAD of the pad code's top stack on the LAYER (also checked); object 0 and no index when none.
ObjectRef* RdBondPad_GetPadOnLayer(PiReader& r, const ObjectRef* bond, const ObjectRef* layer, int32_t* status);
ObjectRef* RdBondPad_GetTopLayer(PiReader& r, const ObjectRef* bond, int32_t* status);
ObjectRef* RdBondPad_GetBottomLayer(PiReader& r, const ObjectRef* bond, int32_t* status);
// The COMPPIN of the bond pad's pin reference; the cleared slot without status when it has none.
ObjectRef* RdBondPad_GetCompPin(PiReader& r, const ObjectRef* bond, int32_t* status);
// Only when the data set lists PAD_EVAL, else status 2; the pad list carries its PADLISTREF.
uint16_t RdBondPad_HasPadList(PiReader& r, const ObjectRef* bond, int32_t* status);
ObjectRef* RdBondPad_GetPadList(PiReader& r, const ObjectRef* bond, int32_t* status);
