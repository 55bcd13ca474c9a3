#pragma once
// The symbol accessors: an annotation symbol's or construction point's placement as stored, the
// symbol it names and the data of the symbol's description (figures and texts), whose references
// carry the instance as their placing object so that its transform places them; and the kind,
// global layer and layer of any symbol data item. References come back in the accessor's slot.
#include <cstdint>

#include "tessel/pi_reader.h"
#include "tessel/rd_xfm_types.h"

enum RdSymDataKind : int32_t { RD_SYMDATA_FIG = 5401, RD_SYMDATA_LABEL = 5402, RD_SYMDATA_TEXT = 5403 };
// The global layer ID that stands for the layer of the placing instance.
constexpr int32_t RD_GLOBAL_LAYER_OF_INSTANCE = 251;

// ANNOSYMBOL and CONSTRPOINT (another form: status 9).
ObjectRef* RdSym_GetLayer(PiReader& r, const ObjectRef* inst, int32_t* status);
uint16_t RdSym_HasBox(PiReader& r, const ObjectRef* inst, int32_t* status);
RdBox RdSym_GetBox(PiReader& r, const ObjectRef* inst, int32_t* status);
uint16_t RdSym_IsMirrored(PiReader& r, const ObjectRef* inst, int32_t* status);
RdPoint RdSym_GetPosition(PiReader& r, const ObjectRef* inst, int32_t* status);
int32_t RdSym_GetRotation(PiReader& r, const ObjectRef* inst, int32_t* status);
// 1.0 without SCALE, and on a failed check.
double RdSym_GetScale(PiReader& r, const ObjectRef* inst, int32_t* status);
ObjectRef* RdSym_GetSymbol(PiReader& r, const ObjectRef* inst, int32_t* status);
// A symbol without description: status 2.
uint16_t RdSym_CountData(PiReader& r, const ObjectRef* inst, int32_t* status);
IterNode* RdSym_GetData(PiReader& r, const ObjectRef* inst, int32_t* status);

// SYMFIG, SYMLABEL and SYMTEXT.
int32_t RdSymData_GetKind(PiReader& r, const ObjectRef* item, int32_t* status);
ObjectRef* RdSymData_GetGlobalLayer(PiReader& r, const ObjectRef* item, int32_t* status);
// The instance's layer for a global layer of ID 251, else the LAYER the global layer names (its
// swap partner under a bottom-side component); none: the cleared slot.
ObjectRef* RdSymData_GetLayer(PiReader& r, const ObjectRef* item, int32_t* status);
ObjectRef* RdSymFig_GetFigure(PiReader& r, const ObjectRef* fig, int32_t* status);
