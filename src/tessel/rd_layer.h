#pragma once
// The layer accessors: a LAYER of the technology's stack read through its reference (usage,
// id, stack position, what may be placed on it, the plane signal) and its partner among the
// technology's swap layer pairs. Each first checks the reference is a LAYER (status 9, 10, 15).
#include <cstdint>

#include "tessel/pi_reader.h"

// The usage codes (21000: none) and the allow codes RdLayer_Allows takes.
enum RdLayerUsage : int32_t {
    RD_USAGE_NONE = 21000, RD_USAGE_ASSY_DWG, RD_USAGE_BOTTOM_RESIST, RD_USAGE_CLEARANCE, RD_USAGE_COVERGLAZE,
    RD_USAGE_XOVER_DIEL, RD_USAGE_DOCUMENT, RD_USAGE_DRILL_DWG, RD_USAGE_DRILL_ID, RD_USAGE_ELECTRICAL,
    RD_USAGE_LAMINATE, RD_USAGE_NO_DIEL, RD_USAGE_NO_TRACKS, RD_USAGE_NO_VIAS, RD_USAGE_OTHER, RD_USAGE_PLACEMENT,
    RD_USAGE_POWER_PLANE, RD_USAGE_PROFILING, RD_USAGE_PROHIBITED, RD_USAGE_RESERVED, RD_USAGE_RESISTOR,
    RD_USAGE_SHEET_DIEL, RD_USAGE_SILKSCREEN, RD_USAGE_SPLIT_PLANE, RD_USAGE_THERM_BOX, RD_USAGE_TOP_RESIST,
    RD_USAGE_UNLAYERED, RD_USAGE_WIREBOND
};
enum RdAllow : int32_t {
    RD_ALLOW_ANNOTN = 41001, RD_ALLOW_CONSTR, RD_ALLOW_COPPER, RD_ALLOW_FIGURE, RD_ALLOW_HATCH, RD_ALLOW_ROUTE,
    RD_ALLOW_TEXT
};
constexpr int32_t RD_BIAS_FAILED = 49000, RD_BIAS_NONE = 49002;

uint16_t RdLayer_HasDesc(PiReader& r, const ObjectRef* layer, int32_t* status);
int32_t RdLayer_GetId(PiReader& r, const ObjectRef* layer, int32_t* status);
int32_t RdLayer_GetUsage(PiReader& r, const ObjectRef* layer, int32_t* status);
int32_t RdLayer_GetZPosition(PiReader& r, const ObjectRef* layer, int32_t* status);
int32_t RdLayer_GetThickness(PiReader& r, const ObjectRef* layer, int32_t* status);
int32_t RdLayer_GetRouteBias(PiReader& r, const ObjectRef* layer, int32_t* status);
// Only in a design whose data set lists ARCHIVE or PARTIAL; else status 2.
uint16_t RdLayer_IsVisible(PiReader& r, const ObjectRef* layer, int32_t* status);
// A code outside 41001..41007 is status 12.
uint16_t RdLayer_Allows(PiReader& r, const ObjectRef* layer, int32_t allow, int32_t* status);
// A power plane's signal name (at most 20 characters); another usage is status 9.
const char* RdLayer_GetPlaneSignalName(PiReader& r, const ObjectRef* layer, int32_t* status);
// The references live in the accessor's own slot until its next call.
ObjectRef* RdLayer_GetPlaneSignal(PiReader& r, const ObjectRef* layer, int32_t* status);
ObjectRef* RdLayer_GetMaterial(PiReader& r, const ObjectRef* layer, int32_t* status);
ObjectRef* RdLayer_GetTechnology(PiReader& r, const ObjectRef* layer, int32_t* status);
// The partner layer, or the layer itself when no pair names it.
ObjectRef* RdLayer_GetSwapLayer(PiReader& r, const ObjectRef* layer, int32_t* status);
// The same without checks, by value.
ObjectRef RdLayer_FindSwapLayer(PiReader& r, const ObjectRef& layer);
