// Shared pieces of the walkers.
#include <cmath>

#include "model/comp.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "walk/internal/walk_common.h"
#include "paneldata/pnl_data.h"

namespace {

// Angles within this many degrees of 0 or 360 leave an aperture as it is.
constexpr double kRotationTolerance = 0.001;

// The image list of a workspace without panel data: it holds no image.
constexpr PanelImageList kNoImages = {};

} // namespace

bool Walk_BuildOtherSide(Workspace* w, const Layer* layer, WalkCell** out)
{
    *out = nullptr;
    LayerList* list = Layer_CurrentList(w);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next) {
        // The loop does not stop at the first match, since several layers may name the same one as
        // their pair.
        if (l->paired != layer)
            continue;
        auto* cell = static_cast<WalkCell*>(Mem_TryAlloc(sizeof(WalkCell)));
        if (!cell) {
            Walk_FreeCells(*out);
            *out = nullptr;
            return false;
        }
        *cell = WalkCell{l, *out};
        *out = cell;
    }
    // Finding no layer is also a success: the result is true with a null list.
    return true;
}

void Walk_FreeCells(WalkCell* cell)
{
    while (cell) {
        // The link is read before the cell that holds it is freed.
        WalkCell* next = cell->next;
        Mem_Free(cell, sizeof(WalkCell));
        cell = next;
    }
}

bool Walk_CellsHold(const WalkCell* cell, const Layer* layer)
{
    for (; cell; cell = cell->next)
        if (cell->layer == layer)
            return true;
    return false;
}

const PanelImageList* Walk_ImageListOf(Workspace* w)
{
    const PanelImageList* list = Pnl_GetImageList(Pnl_Of(w));
    // The fallback is a constant shared by all callers, so the result must not be freed.
    return list ? list : &kNoImages;
}

PanelImage* Walk_FirstImage(const PanelImageList* images) { return images ? images->first : nullptr; }

int32_t Walk_RotateAperture(Workspace* w, int32_t aperture, double angle)
{
    if (std::fabs(angle) <= kRotationTolerance || std::fabs(angle - 360.0) <= kRotationTolerance)
        return aperture;
    // The fraction of the angle is dropped: 90.5 asks for 90 and -45.7 for -45. A negative index
    // falls back to the unturned aperture.
    int32_t index = Model_Services().dcodeRotatedIndex(w, aperture, static_cast<int32_t>(std::trunc(angle)));
    return index >= 0 ? index : aperture;
}

// The caller keeps `mechanical` unchanged between calls, as it tells which list the pin came from.
// With own pins A and B and mechanical pin M, the calls give A, B, M and then null.
Pin* Walk_NextCompPin(const PlacedComp* c, const Pin* pin, int32_t* mechanical)
{
    if (!pin) {
        *mechanical = 0;
        const PinList* pins = Comp_GetPins(c);
        if (pins && pins->first)
            return pins->first;
    } else if (pin->next) {
        return pin->next;
    } else if (*mechanical) {
        return nullptr;
    }
    *mechanical = 1;
    // Reached after the last own pin, or at once when the component has none.
    const PinList* mech = Comp_GetMechPins(c);
    return mech ? mech->first : nullptr;
}
