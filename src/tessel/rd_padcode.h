#pragma once
// The pad codes of the technology: description, drill and drill symbol, pad assignments (a shape
// by layer class), teardrop assignments and the per-side pad stacks, and the pad of a stack on a
// layer. Each accessor on a pad code checks its PADCODE reference (status 9, 10, 15); those that
// read the description answer status 2 without one, those that read the drill status 1 without it.
#include "tessel/rd_side.h"
#include <cstdint>

#include "tessel/pi_reader.h"

enum RdLayerType : int32_t {
    RD_LAYERTYPE_FAILED = 35000, RD_LAYERTYPE_ELEC, RD_LAYERTYPE_ALL, RD_LAYERTYPE_LOADED, RD_LAYERTYPE_SPEC,
    RD_LAYERTYPE_LAYER
};

uint16_t RdPadCode_HasDesc(PiReader& r, const ObjectRef* code, int32_t* status);
uint16_t RdPadCode_IsGenerated(PiReader& r, const ObjectRef* code, int32_t* status);
uint16_t RdPadCode_HasDrill(PiReader& r, const ObjectRef* code, int32_t* status);
// 0 without status when there is no drill.
uint16_t RdPadCode_IsPlated(PiReader& r, const ObjectRef* code, int32_t* status);
int32_t RdPadCode_GetDrillSize(PiReader& r, const ObjectRef* code, int32_t* status);
// At most 14, 6 and 14 characters, each valid until the accessor's next call.
const char* RdPadCode_GetDrillName(PiReader& r, const ObjectRef* code, int32_t* status);
const char* RdPadCode_GetDrillLetter(PiReader& r, const ObjectRef* code, int32_t* status);
const char* RdPadCode_GetDrillSymbolName(PiReader& r, const ObjectRef* code, int32_t* status);
uint16_t RdPadCode_CountDrillSymbolItems(PiReader& r, const ObjectRef* code, int32_t* status);
// The iterators carry the pad code reference's qualifier into every member they step to.
IterNode* RdPadCode_GetDrillSymbolItemSet(PiReader& r, const ObjectRef* code, int32_t* status);
uint16_t RdPadCode_CountAssigns(PiReader& r, const ObjectRef* code, int32_t* status);
IterNode* RdPadCode_GetAssignSet(PiReader& r, const ObjectRef* code, int32_t* status);
IterNode* RdPadCode_GetAssignSet2(PiReader& r, const ObjectRef* code, int32_t* status);
uint16_t RdPadCode_CountTeardropAssigns(PiReader& r, const ObjectRef* code, int32_t* status);
IterNode* RdPadCode_GetTeardropAssignSet(PiReader& r, const ObjectRef* code, int32_t* status);
// The first PADSTACK of the side: {qualifier, description, stack, its position}, or
// {qualifier, 0, 0, none}; no check of the reference (its callers made it); status 2 without a description.
ObjectRef RdPadCode_FindStack(PiReader& r, ObjectRef code, int32_t side, int32_t* status);
ObjectRef RdPadCode_FindStack2(PiReader& r, ObjectRef code, int32_t side, int32_t* status);
// 0 when the side has no stack.
uint16_t RdPadCode_CountStackPads(PiReader& r, const ObjectRef* code, int32_t side, int32_t* status);
// Status 1 and no iterator when the side has no stack, also when there is no description.
IterNode* RdPadCode_GetStackPadSet(PiReader& r, const ObjectRef* code, int32_t side, int32_t* status);
ObjectRef* RdPadCode_GetTechnology(PiReader& r, const ObjectRef* code, int32_t* status);

// A PADASSIGN's layer type; a layer type of no known form counts as a named layer.
int32_t RdPadAssign_GetLayerType(PiReader& r, const ObjectRef* assign, int32_t* status);
// The named layer; the cleared slot, without status, for the layer classes.
ObjectRef* RdPadAssign_GetLayer(PiReader& r, const ObjectRef* assign, int32_t* status);
// The assigned PADSHAPE, with the assignment reference's qualifier; object 0 when none bears the name.
ObjectRef* RdPadAssign_GetShape(PiReader& r, const ObjectRef* assign, int32_t* status);

// --- the stack lookups of the reader core, over plain values and without checks --------------
// The pad code's first PADSTACK of the side; 0 without a description or such a stack.
FdsValue Pi_PadCodeAssignment(FdsValue code, int32_t side);
inline FdsValue RdPadCode_FindStackValue(FdsValue code, int32_t side) { return Pi_PadCodeAssignment(code, side); }
// The first PAD of the stack whose layer is the layer object: {0, stack, pad, position}, or
// {0, stack, 0, none}.
ObjectRef Pi_PadAssignmentRef(AddrQuery& q, FdsValue stack, FdsValue layer);
inline ObjectRef RdPadCode_FindStackPad(AddrQuery& q, FdsValue stack, FdsValue layer) {
    return Pi_PadAssignmentRef(q, stack, layer);
}
// The PAD of the pad code's stack for the side that lies on the layer (only the two objects are
// used); {0, 0, 0, none} when the side has no stack (util_values.cpp).
ObjectRef Util_PadCodeRef(AddrQuery& q, const ObjectRef& code, int32_t side, const ObjectRef& layer);
inline ObjectRef Util_FindStackPad(AddrQuery& q, const ObjectRef& code, int32_t side, const ObjectRef& layer) {
    return Util_PadCodeRef(q, code, side, layer);
}
