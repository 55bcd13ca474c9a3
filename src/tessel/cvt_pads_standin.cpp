// STAND-IN: the pad routines of the components stage are not built yet. Until they are, a padcode
// has no drill, a pad list makes no pads (the call reports itself and fails), and a placed pin is
// found by its id field.
#include <cstdio>

#include "model/comp.h"
#include "model/pin.h"
#include "tessel/cvt_convert.h"
#include "tessel/cvt_pads.h"

int32_t Cvt_PadCodeDrill(CvtState&, const ObjectRef&) { return 0; }

int Cvt_BuildPadstack(CvtState&, int, const ObjectRef&, int32_t, int32_t, CvtPads*) {
    fputs("STAND-IN: Cvt_BuildPadstack is not built\n", stderr);
    return CVT_STAGE_FAILED;
}

int Cvt_ConvertPinPads(CvtState&, int, const ObjectRef&, Pin*) {
    fputs("STAND-IN: Cvt_ConvertPinPads is not built\n", stderr);
    return CVT_STAGE_FAILED;
}

Pin* Cvt_FindCompPin(PlacedComp* comp, int32_t id) {
    PinList* pins = comp ? Comp_GetPins(comp) : nullptr;
    for (Pin* p = pins ? pins->first : nullptr; p; p = p->next)
        if (p->id == id) return p;
    return nullptr;
}
