// Whether a selected pin or pad is a surface (undrilled) pad, as the acid-trap and sliver
// analyses ask, and whether a plated drill hit stands on a point.
#include "core/app_workspace.h"
#include "picking/pick.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "ncdata/nc_data.h"

namespace {

bool anyPadstackPadOn(Workspace* w, const Layer* layer)
{
    for (const Padstack* p = w->padstacksA ? w->padstacksA->first : nullptr; p; p = p->next)
        if (Pstk_PadAperture(p, layer) >= 0)
            return true;
    return false;
}

bool rectLike(Workspace* w, int32_t aperture)
{
    const Aperture* ap = aperture >= 0 ? Model_Services().getAperture(w, aperture) : nullptr;
    return ap && ap->IsRectLike();
}

// 1 (a surface pad) when plated drill paths exist and none hits the point, 0 when one does;
// without plated drill paths the aperture's rectangle-like shape decides.
int byDrillHits(Workspace* w, GeomPoint at, int32_t aperture)
{
    switch (Sel_NodeOnDrillHit(w, at.x, at.y)) {
    case 1:
        return 1;
    case 2:
        return 0;
    default:
        return rectLike(w, aperture) ? 1 : 0;
    }
}

} // namespace

int Sel_NodeOnDrillHit(Workspace* w, int32_t x, int32_t y)
{
    LayerList* layers = w ? w->layers : nullptr;
    int seen = 0;
    for (Layer* l = layers ? layers->head : nullptr; l; l = l->next) {
        if (l->type != kLayerTypeNc)
            continue;
        for (NcElement* e = Nc_FirstBoardElement(l->ncElements); e; e = Nc_NextBoardElement(e)) {
            if (e->type != kNcPlatedDrill)
                continue;
            seen = 1;
            for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next) {
                GeomPoint at = Nc_GetPointPos(p);
                if (at.x == x && at.y == y)
                    return 2;
            }
        }
    }
    return seen;
}

int Sel_IsSurfacePad(Workspace* w, const Layer* layer, const SelItem* item)
{
    void* const* d = item ? item->data : nullptr;
    if (!d || !w)
        return 0;
    switch (item->kind) {
    case kSelPartPin:
    case kSelPin: {
        auto* pin = static_cast<const Pin*>(d[1]);
        if (!pin)
            return 0;
        if (pin->kind == kPinSinglePad)
            return 1;
        GeomPoint at{pin->x, pin->y};
        if (item->kind == kSelPin && d[0])
            XfPoint_ComponentPointToWorld(static_cast<const PlacedComp*>(d[0]), &at);
        return byDrillHits(w, at, layer ? Pin_PadApertureOnLayer(pin, layer) : -1);
    }
    case kSelNode: {
        auto* n = static_cast<const NetNode*>(d[0]);
        if (!n)
            return 0;
        if (layer && anyPadstackPadOn(w, layer))
            return 1;
        return byDrillHits(w, GeomPoint{n->x, n->y}, n->aperture);
    }
    default:
        return 0;
    }
}
