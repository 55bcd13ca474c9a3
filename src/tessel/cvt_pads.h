#pragma once
// Pads of pins, vias and test points: an object's evaluated pads as a Trazel padstack, or as one
// aperture when the object has a pad on one outer side only. The components stage and the nets
// stage share these routines; the component lookups the nets stage needs live here too.
#include <cstdint>

#include "model/geom_types.h"
#include "tessel/addr_query.h"
#include "tessel/rd_xfm_types.h"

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
// The placed component's pin whose number is the Corrin pin's id (the components stage keeps it as
// the Trazel pin's id); null when there is none.
Pin* Cvt_FindCompPin(PlacedComp* comp, int32_t id);

// --- the aperture routines behind the pads -------------------------------------------------------
struct CapDef;
struct Layer;

// The pad shape code of a flash's shape name, compared ignoring case: "round" 34007, "annular"
// 34001, "square" 34008, "diamond" 34003, "octagon" 34006, "oblong" 34005, "finger" 34004,
// "bullet" 34002, any other (a user's own shape) 34000.
int32_t Cvt_PadShapeCode(const char* name);
// The aperture of a standard pad shape: sizes in Corrin units, the angle in degrees with the
// flash's mirror code (0 or 2). With an offset (Trazel units) an oblong, finger or bullet pad is
// a custom aperture whose shape sits at the offset from the pad's origin. -1 when none can be had.
int32_t Cvt_MakePadAperture(CvtState& c, int32_t shape, int32_t size, int32_t size2, double angle, int mirror,
                            const GeomPoint* offset);
// A flash's sizes, angle and mirror read and made into an aperture; -1 after a failed read.
int32_t Cvt_StandardPadAperture(CvtState& c, const ObjectRef& flash, int32_t shape, const GeomPoint* offset);
// The figures of the pad instance as a new custom aperture, drawn about the object's position;
// -1 when it cannot be made.
int32_t Cvt_CustomPadAperture(CvtState& c, const ObjectRef& padInst, Layer* layer);
// The aperture drawn into the definition's items (a custom one by copying its items), turned as
// the aperture is; 0, 1 for an aperture of no shape, 2 when an item cannot be made.
int Cvt_DrawApertureShape(CvtState& c, int32_t aperture, CapDef* def);
// A custom aperture of the aperture's shape together with the copper figure, drawn about the
// object that places the figure; the old aperture when anything fails ("cap create" told when
// the shape cannot be drawn).
int32_t Cvt_GrowPadByCopper(CvtState& c, int32_t aperture, const ObjectRef& figure, Layer* layer);
