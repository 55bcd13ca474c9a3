#pragma once
// Pads of pins, vias and test points: an object's evaluated pads as a Trazel padstack, or as one
// aperture when the object has a pad on one outer side only. The components stage and the nets
// stage share these routines; the component lookups the nets stage needs live here too.
#include <cstdint>

#include "tessel/addr_query.h"

struct CvtState;
struct Padstack;
struct Pin;
struct PlacedComp;

// What a pad list became: a padstack, else a top and a bottom aperture (-1 where there is none).
struct CvtPads {
    Padstack* padstack = nullptr;
    int32_t top = -1, bottom = -1;
};

// The drill size of a padcode in Trazel units, 0 when it has no drill.
int32_t Cvt_PadCodeDrill(CvtState& c, const ObjectRef& padCode);
// 0, or 1 after the message of a failed aperture or the general failure. layerSet -1: a through
// drill.
int Cvt_BuildPadstack(CvtState& c, int mirrored, const ObjectRef& padList, int32_t drill, int32_t layerSet,
                      CvtPads* out);
// The pads of a Corrin pin, via or test point onto the Trazel pin; 0, else the stage result after
// its message.
int Cvt_ConvertPinPads(CvtState& c, int mirrored, const ObjectRef& object, Pin* pin);
// The placed component's pin whose number is the Corrin pin's id; null when there is none.
Pin* Cvt_FindCompPin(PlacedComp* comp, int32_t id);
