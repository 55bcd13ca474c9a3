#pragma once
// The single values of the technology description: technology names, the outer surface and
// electrical layers, grids and routing permissions, archive settings and the design rules. Each
// takes the design's TECHNOLOGY reference (status 9, 10, 15) and answers status 2 with its failure
// value when the technology has no description. Integers are the design's own, unscaled.
#include <cstdint>

#include "tessel/pi_reader.h"
#include "tessel/rd_padshape.h"

// The code sets of the rules; each set's first code means none or failed.
constexpr int32_t RD_MEM_NONE = 43000, RD_PWR_NONE = 44000, RD_CR_NONE = 45000, RD_CS_NONE = 46000,
                  RD_PADSUP_NONE = 47000, RD_DRILLBASIS_NONE = 48000;

// 1 or 0, without status for a technology that has none.
uint16_t RdTech_HasTechDesc(PiReader& r, const ObjectRef* tech, int32_t* status);
// At most 12 characters each, valid until the accessor's next call.
const char* RdTech_GetBoardTechName(PiReader& r, const ObjectRef* tech, int32_t* status);
const char* RdTech_GetPackTechName(PiReader& r, const ObjectRef* tech, int32_t* status);
const char* RdTech_GetPadTechName(PiReader& r, const ObjectRef* tech, int32_t* status);
ObjectRef* RdTech_GetTopSurfLayer(PiReader& r, const ObjectRef* tech, int32_t* status);
ObjectRef* RdTech_GetBotSurfLayer(PiReader& r, const ObjectRef* tech, int32_t* status);
ObjectRef* RdTech_GetTopElecLayer(PiReader& r, const ObjectRef* tech, int32_t* status);
ObjectRef* RdTech_GetBotElecLayer(PiReader& r, const ObjectRef* tech, int32_t* status);

// Only when the data set lists ROUTE_RULES, else status 2; an absent grid is 0 without status.
uint16_t RdTech_ViasUnderComps(PiReader& r, const ObjectRef* tech, int32_t* status);
uint16_t RdTech_TracksUnderComps(PiReader& r, const ObjectRef* tech, int32_t* status);
int32_t RdTech_GetViaGrid(PiReader& r, const ObjectRef* tech, int32_t* status);
int32_t RdTech_GetSystemGrid(PiReader& r, const ObjectRef* tech, int32_t* status);
int32_t RdTech_GetTrackGrid(PiReader& r, const ObjectRef* tech, int32_t* status);

// Only when the data set lists ARCHIVE or PARTIAL, else status 2. The alternates (at most 14
// characters) are status 3 when DEFALTERNATE is absent; an absent RESISTOR is object 0 without status.
uint16_t RdTech_AutoGenXover(PiReader& r, const ObjectRef* tech, int32_t* status);
const char* RdTech_GetDefaultTopAlternate(PiReader& r, const ObjectRef* tech, int32_t* status);
const char* RdTech_GetDefaultBotAlternate(PiReader& r, const ObjectRef* tech, int32_t* status);
ObjectRef* RdTech_GetResistor(PiReader& r, const ObjectRef* tech, int32_t* status);

// The design rules (TECHRULES); a rule form the description lacks is status 3 and the failure value.
int32_t RdTech_GetMemoryRouteMode(PiReader& r, const ObjectRef* tech, int32_t* status);
int32_t RdTech_GetPowerRouteMode(PiReader& r, const ObjectRef* tech, int32_t* status);
int32_t RdTech_GetLargeCompX(PiReader& r, const ObjectRef* tech, int32_t* status);
int32_t RdTech_GetLargeCompY(PiReader& r, const ObjectRef* tech, int32_t* status);
int32_t RdTech_GetPlanePathWidth(PiReader& r, const ObjectRef* tech, int32_t* status);
int32_t RdTech_GetPlaneClearance(PiReader& r, const ObjectRef* tech, int32_t* status);
int32_t RdTech_GetMinMiter(PiReader& r, const ObjectRef* tech, int32_t* status);
int32_t RdTech_GetMaxMiter(PiReader& r, const ObjectRef* tech, int32_t* status);
int32_t RdTech_GetCompRotationRule(PiReader& r, const ObjectRef* tech, int32_t* status);
int32_t RdTech_GetCompRotationAngle(PiReader& r, const ObjectRef* tech, int32_t* status);
int32_t RdTech_GetCompSwapRule(PiReader& r, const ObjectRef* tech, int32_t* status);
int32_t RdTech_GetMinTrackWidth(PiReader& r, const ObjectRef* tech, int32_t* status);
int32_t RdTech_GetAcidTrapAngle(PiReader& r, const ObjectRef* tech, int32_t* status);
int32_t RdTech_GetDrillSeparation(PiReader& r, const ObjectRef* tech, int32_t* status);
int32_t RdTech_GetInnerPadSuppression(PiReader& r, const ObjectRef* tech, int32_t* status);
int32_t RdTech_GetPadOversizeBasis(PiReader& r, const ObjectRef* tech, int32_t* status);
int32_t RdTech_GetMinNeckLength(PiReader& r, const ObjectRef* tech, int32_t* status);
int32_t RdTech_GetMinUnneckLength(PiReader& r, const ObjectRef* tech, int32_t* status);
int32_t RdTech_GetMinWireBondLength(PiReader& r, const ObjectRef* tech, int32_t* status);
int32_t RdTech_GetMaxWireBondLength(PiReader& r, const ObjectRef* tech, int32_t* status);
int32_t RdTech_GetDrillTolerance(PiReader& r, const ObjectRef* tech, int32_t* status);
int32_t RdTech_GetTieWidth(PiReader& r, const ObjectRef* tech, int32_t* status);
int32_t RdTech_GetMaxTearWidth(PiReader& r, const ObjectRef* tech, int32_t* status);
// The FONT the drill drawing names, {0, TEXTINFO, FONT, position}; object 0 when none bears the name.
ObjectRef* RdTech_GetDrillDrawFont(PiReader& r, const ObjectRef* tech, int32_t* status);
int32_t RdTech_GetDrillDrawHeight(PiReader& r, const ObjectRef* tech, int32_t* status);
int32_t RdTech_GetDrillDrawDistance(PiReader& r, const ObjectRef* tech, int32_t* status);
int32_t RdTech_GetDrillDrawAngle(PiReader& r, const ObjectRef* tech, int32_t* status);
// {kind, size, 0, 0, inner, 0}; a pad type of no standard kind is kind 34000 with status 9.
StdPadRecord RdTech_GetDrillDrawPad(PiReader& r, const ObjectRef* tech, int32_t* status);
uint16_t RdTech_HasViaHoles(PiReader& r, const ObjectRef* tech, int32_t* status);
uint16_t RdTech_HasStackVias(PiReader& r, const ObjectRef* tech, int32_t* status);
uint16_t RdTech_HasInnerViaSuppression(PiReader& r, const ObjectRef* tech, int32_t* status);
// 0 without status when STACKVIAS is absent.
uint16_t RdTech_HasStackSeparation(PiReader& r, const ObjectRef* tech, int32_t* status);
// Status 2 and 0 when STACKVIAS or its STACKSEPN is absent.
int32_t RdTech_GetStackSepHorizontal(PiReader& r, const ObjectRef* tech, int32_t* status);
int32_t RdTech_GetStackSepVertical(PiReader& r, const ObjectRef* tech, int32_t* status);
