// Access codes, sides and D-code filters of the netlist formats.
#include "translators/netlist/internal/nl_access.h"

#include <cstring>

#include "picking/filt_filter.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/layer.h"
#include "model/lset.h"
#include "translators/netlist/netlist.h"
#include "model/padstack.h"
#include "model/pin.h"

// Tells which outer side of the board a padstack, pin or layer can be reached from, and filters
// pads by D-code. An access code is 0 for both sides, 2 for top only, 1 for bottom only and 3 for
// neither, while a requested side is 1 for top, 2 for bottom and 0 for either.
// Nl_PadstackAccessCode derives the code from the layers spanned, Nl_PinAccessCode corrects it for
// a mirrored component, and Nl_SidePasses matches it against the side.
bool Nl_SidePasses(int code, int side, bool pin)
{
    if (code == 0)
        return true;
    if (side == 1)
        return code == 2;
    if (side == 2)
        return code == 1;
    return code == 1 || code == 2 || (pin && code == 3);
}

bool Nl_LayerOnSide(const Layer* layer, int side)
{
    int32_t type = Layer_GetType(layer);
    if (type == kLayerTypeTop)
        return side != 2;
    if (type == kLayerTypeBottom)
        return side != 1;
    return false;
}

bool Nl_DcodePasses(Workspace* w, const char* filter, int32_t aperture)
{
    if (!filter || !filter[0])
        return true;
    // The filter text is a pick filter's D-code list in its text form.
    PickFilter* f = Filt_New(w);
    if (!f)
        return true;
    Filt_SetDcodesFromText(w, f, filter);
    bool passes = Filt_AcceptsDcode(f, ApBase_DcodeIndexToNumber(aperture)) != 0;
    Filt_Free(w, f);
    return passes;
}

// One pad that passes is enough. Pads with aperture -1 are skipped, so a padstack holding only
// those fails even an empty filter, while one with no pads passes.
bool Nl_PadstackPasses(Workspace* w, const char* filter, const Padstack* padstack)
{
    const PadstackPad* pad = padstack ? padstack->firstPad : nullptr;
    if (!pad)
        return true;
    for (; pad; pad = pad->next)
        if (pad->aperture != -1 && Nl_DcodePasses(w, filter, pad->aperture))
            return true;
    return false;
}

// The first matching pad in list order decides, even if its aperture is -1; side 0 takes whichever
// outer layer comes first.
int32_t Nl_PadstackSideAperture(const Padstack* padstack, int side)
{
    for (const PadstackPad* pad = padstack ? padstack->firstPad : nullptr; pad; pad = pad->next) {
        int32_t type = Layer_GetType(pad->layer);
        if ((type == kLayerTypeTop && side != 2) || (type == kLayerTypeBottom && side != 1))
            return pad->aperture;
    }
    return -1;
}

GeomPoint Nl_PinLocation(const PlacedComp* c, const Pin* pin)
{
    GeomPoint p = pin ? GeomPoint{pin->x, pin->y} : GeomPoint{0, 0};
    XfPoint_ComponentPointToWorld(c, &p);
    return p;
}

int Nl_PadstackAccessCode(Workspace* w, const Padstack* padstack)
{
    LayerList* layers = Layer_CurrentList(w);
    const Layer* top = Layer_FindType0(layers);
    const Layer* bottom = Layer_FindType3(layers);
    bool reachesTop = top && Pstk_SpansLayer(w, padstack, top);
    bool reachesBottom = bottom && Pstk_SpansLayer(w, padstack, bottom);
    if (reachesTop && reachesBottom)
        return 0;
    if (reachesTop)
        return 2;
    return reachesBottom ? 1 : 3;
}

int Nl_PinAccessCode(Workspace* w, const PlacedComp* comp, const Pin* pin)
{
    if (!pin)
        return 3;
    bool mirrored = !Comp_IsUnmirroredCode(Comp_GetMirror(comp));
    if (pin->kind == kPinSinglePad) {
        bool top = (pin->side == 0) != mirrored;
        return top ? 2 : 1;
    }
    int code = Nl_PadstackAccessCode(w, pin->padstack);
    // The padstack's code ignores the placement, so mirroring swaps 1 and 2; codes 0 and 3 read
    // the same from both sides.
    if (mirrored && (code == 1 || code == 2))
        code = 3 - code;
    return code;
}
