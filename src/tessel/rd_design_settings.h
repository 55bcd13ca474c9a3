#pragma once
// The design-wide settings that name an object (units, special areas, matrices, working layers),
// the colour settings, and two objects found by name: the net of a signal and the outline of a
// layer. Each checks that a design is loaded (status 15); the references live in the accessor's
// own slot, cleared on every failure or absence, and a name no object bears gives object 0.
#include <cstdint>

#include "tessel/pi_reader.h"

ObjectRef* RdDesign_GetInputUnits(PiReader& r, int32_t* status);
ObjectRef* RdDesign_GetOutputUnits(PiReader& r, int32_t* status);
// The board's outline AREA.
ObjectRef* RdDesign_GetBareBoardArea(PiReader& r, int32_t* status);
ObjectRef* RdDesign_GetCurRouteArea(PiReader& r, int32_t* status);
ObjectRef* RdDesign_GetGlbRouteArea(PiReader& r, int32_t* status);
ObjectRef* RdDesign_GetTopPlaceArea(PiReader& r, int32_t* status);
ObjectRef* RdDesign_GetBotPlaceArea(PiReader& r, int32_t* status);
ObjectRef* RdDesign_GetGlbPlaceArea(PiReader& r, int32_t* status);
ObjectRef* RdDesign_GetTopMatrix(PiReader& r, int32_t* status);
ObjectRef* RdDesign_GetBotMatrix(PiReader& r, int32_t* status);
// The working layers, only in a design whose data set lists ARCHIVE or PARTIAL (else status 2).
ObjectRef* RdDesign_GetCurrentLayer(PiReader& r, int32_t* status);
ObjectRef* RdDesign_GetFirstWorkLayer(PiReader& r, int32_t* status);
ObjectRef* RdDesign_GetSecondWorkLayer(PiReader& r, int32_t* status);
// Colour code 30001..30033 selects a colour form of COLORSETTINGS in its order (else status 4);
// the same data set guard.
constexpr int32_t RD_COLOR_FIRST = 30001, RD_COLOR_LAST = 30033;
ObjectRef* RdDesign_GetColorSetting(PiReader& r, int32_t color, int32_t* status);
// The first NET whose signal bears the name; its owner and container stay 0.
ObjectRef* RdDesign_FindNetBySignalName(PiReader& r, const char* name, int32_t* status);
// The outline shape of the first SPPOUTLINE on the layer (a LAYER reference: status 9, 10, 15).
ObjectRef* RdDesign_GetLayerSppOutline(PiReader& r, const ObjectRef* layer, int32_t* status);
