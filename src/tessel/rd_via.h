#pragma once
// The via and test point accessors: for one VIA or TESTPT of a net its position as stored, its
// markers, its pad code and the pad that code's top stack puts on a layer, the top and bottom
// layer of its range, its evaluated pad list, and (test points) its test side and net; and the
// net of a bond pad. Each first checks the reference's form (status 15, 10, 9). References to the
// pad code and pad carry the via or test point as container, the pad list its PADLISTREF, so that
// the placed geometry under them is put at the object's position.
#include <cstdint>

#include "tessel/pi_reader.h"
#include "tessel/rd_xfm_types.h"

constexpr int32_t RD_TEST_NONE = 64000, RD_TEST_BOTH = 64001, RD_TEST_BOTTOM = 64002, RD_TEST_TOP = 64003;

RdPoint RdVia_GetPosition(PiReader& r, const ObjectRef* via, int32_t* status);
uint16_t RdVia_IsFixed(PiReader& r, const ObjectRef* via, int32_t* status);
uint16_t RdVia_IsDropVia(PiReader& r, const ObjectRef* via, int32_t* status);
// {the via, PADCODELIB, the PADCODE, position}; object 0 when no pad code bears the name.
ObjectRef* RdVia_GetPadCode(PiReader& r, const ObjectRef* via, int32_t* status);
// The PAD of the pad code's top stack on the layer (a LAYER reference), container the via; object
// 0 when the pad code, its top stack or a pad on the layer is missing.
ObjectRef* RdVia_GetPadOnLayer(PiReader& r, const ObjectRef* via, const ObjectRef* layer, int32_t* status);
// {0, LAYERSTACK, the LAYER, position} of either end of its layer range; object 0 for a name no
// layer bears.
ObjectRef* RdVia_GetTopLayer(PiReader& r, const ObjectRef* via, int32_t* status);
ObjectRef* RdVia_GetBottomLayer(PiReader& r, const ObjectRef* via, int32_t* status);
// Only in a design whose data set lists PAD_EVAL (else status 2 and the empty result).
uint16_t RdVia_HasPadList(PiReader& r, const ObjectRef* via, int32_t* status);
// {the PADLISTREF, the design, the PADLIST, position}; the cleared slot without a PADLISTREF.
ObjectRef* RdVia_GetPadList(PiReader& r, const ObjectRef* via, int32_t* status);

RdPoint RdTestpoint_GetPosition(PiReader& r, const ObjectRef* testpt, int32_t* status);
uint16_t RdTestpoint_IsFixed(PiReader& r, const ObjectRef* testpt, int32_t* status);
ObjectRef* RdTestpoint_GetPadCode(PiReader& r, const ObjectRef* testpt, int32_t* status);
ObjectRef* RdTestpoint_GetPadOnLayer(PiReader& r, const ObjectRef* testpt, const ObjectRef* layer, int32_t* status);
ObjectRef* RdTestpoint_GetTopLayer(PiReader& r, const ObjectRef* testpt, int32_t* status);
ObjectRef* RdTestpoint_GetBottomLayer(PiReader& r, const ObjectRef* testpt, int32_t* status);
uint16_t RdTestpoint_HasPadList(PiReader& r, const ObjectRef* testpt, int32_t* status);
ObjectRef* RdTestpoint_GetPadList(PiReader& r, const ObjectRef* testpt, int32_t* status);
// RD_TEST_NONE when the check fails or the side is none of the three.
int32_t RdTestpoint_GetTestSide(PiReader& r, const ObjectRef* testpt, int32_t* status);
// {0, the design, the NET that holds it, position}.
ObjectRef* RdTestpoint_GetNet(PiReader& r, const ObjectRef* testpt, int32_t* status);
ObjectRef* RdBondPad_GetNet(PiReader& r, const ObjectRef* bondPad, int32_t* status);

// The pad code a via or test point names, without checks.
ObjectRef RdVia_FindPadCode(PiReader& r, const ObjectRef& via);
ObjectRef RdTestpoint_FindPadCode(PiReader& r, const ObjectRef& testpt);
