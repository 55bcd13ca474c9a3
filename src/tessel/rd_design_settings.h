#pragma once
// The design-wide settings that name an object (units, special areas, matrices, working layers),
// the colour settings, and two objects found by name: the net of a signal and the outline of a
// layer; and the screen and display settings as one record. Each checks that a design is loaded
// (status 15); the references live in the accessor's own slot, cleared on every failure or
// absence, and a name no object bears gives object 0.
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

// The screen and display settings, each field at the value it has without its setting: the codes
// at their enumeration's none code, the reals 0, the flags 1. A present settings form sets each of
// its flags to whether its marker is there.
struct RdDisplaySettings {
    int32_t compText = 24000;
    uint16_t drillHoles = 1;
    uint16_t drillHolesProperly = 1;
    uint16_t ppConnections = 1;
    int32_t freeCondAnnoText = 24000;
    int32_t fillVisibility = 25000;
    uint16_t innerPpPads = 1;
    int32_t layerOrder = 28000;
    int32_t lineWidthVisibility = 26000;
    float padDeclutter = 0;
    uint16_t padRedraw = 1;
    int32_t ppDisplay = 29000;
    int32_t spotType = 27000;
    int32_t symbolText = 24000;
    float textWidthRatio = 0;
    uint16_t viaThermalRelief = 1;
};
// Only in a design whose data set lists ARCHIVE or PARTIAL (else status 2 and the defaults).
RdDisplaySettings RdDesign_GetDisplaySettings(PiReader& r, int32_t* status);
