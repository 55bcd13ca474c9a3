#pragma once
// Copper that is not routing: copper shapes become filled polygons or tracks on their nets,
// copper hatches become hatched polygons with their voids and stored hatch lines, and the planes
// give every pin and via of their net that lies inside them a thermal relief pad on the plane
// layer.
#include <cstdint>

#include "tessel/addr_query.h"

struct CvtState;
struct Padstack;
struct PolyFillParams;

// The shortest clearance and spoke of a plane thermal: 10 mil.
constexpr int32_t CVT_PLANE_MIN_GAP = 127000;

// The stages: 0, 1 after the general failure, 2 after the out-of-memory message.
int Cvt_GetCopperShapes(CvtState& c);
int Cvt_GetCopperHatches(CvtState& c);
// One COPPER: on the item list of the Trazel net its signal names when that net exists (no net is
// made), else on the design's item list.
int Cvt_AddCopperShape(CvtState& c, const ObjectRef& copper);
// One COPHATCH: a polygon on the design's item list with its islands as voids, its outline and
// island outlines and its hatch lines as fill lines.
int Cvt_AddCopperHatch(CvtState& c, const ObjectRef& hatch);

// What a hatch's fill block is made from (sizes in Trazel units, apertures as table indexes).
struct CvtHatchFill {
    int32_t layerNumber = 0;
    int32_t outlineAperture = -1, lineAperture = -1;
    int32_t lineSize = 0;  // the size of the line aperture
    int32_t pitch = 0;
    int32_t angle = 0, secondAngle = 0;  // degrees; the second 0 when the lines run one way
};
// The block, every word not named 0: hatched by vector lines at the two angles and the pitch,
// or solid (raster) when the lines are at least as wide as the pitch.
void Cvt_SetHatchParams(PolyFillParams* block, const CvtHatchFill& fill);

// The finishing step: the pins (with padstacks) and vias of every plane's net inside the plane
// get the thermal padstack of the plane layer. Always 0.
int Cvt_GetPlanes(CvtState& c);
// The padstack equal to the given one but with a four-spoke thermal custom aperture on Trazel
// layer layerNumber, drawn from the pad there (round, square or donut) less the clearance, the
// spokes spokeLimit wide unless the ring is too narrow for them. The given padstack when its pad
// there is of another shape, is no larger than the clearance, or the thermal cannot be made; null
// for null.
Padstack* Cvt_ThermalPadstack(CvtState& c, Padstack* padstack, int32_t layerNumber, int32_t clearance,
                              int32_t spokeLimit);
