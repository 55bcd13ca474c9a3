// The transforms of the panel's records over a selection: step images and placed symbols.
#include <cmath>

#include "core/mem_alloc.h"
#include "dispatch/cmd_command.h"
#include "edit/xform/internal/xf_detail.h"
#include "edit/xform/xf_transform.h"
#include "model/geom_types.h"
#include "model/part_def.h"
#include "model/sel_item.h"
#include "model/xf_point.h"
#include "nc/nc_sym_drill.h"
#include "paneldata/pnl_data.h"
#include "picking/sel_current.h"

namespace {

constexpr int32_t kSelSymbolInstance = 50;
constexpr int32_t kSelImage = 58;

GeomPoint anchorAfter(const XfTransform& t, int32_t x, int32_t y)
{
    GeomPoint p{x, y};
    Xf_TransformPoint(t, &p);
    return p;
}

// Vent patterns are cut around the panel's images and symbols: after a change the whole view is
// drawn again (so the vents follow), with the current selection set aside meanwhile so that the
// redraw leaves it unhighlighted and its items as they are.
void redrawForVents(Workspace* w, const PanelContext* panel)
{
    if (!Pnl_GetFirstVentPattern(panel))
        return;
    SelList* current = Sel_CurrentList(w);
    SelList aside = current ? *current : SelList{};
    if (current)
        *current = SelList{};
    Cmd_Start(w, kCmdRedraw);
    if (current)
        *current = aside;
}

} // namespace

SelItem* xf_detail::transformPanelImage(Workspace* w, const SelItem* s, int code)
{
    auto* image = static_cast<PanelImage*>(s->data[1]);
    PanelContext* panel = Pnl_Of(w);
    if (!image || !panel)
        return nullptr;
    const XfTransform t = Edit_CurrentTransform(w);
    const GeomPoint at = anchorAfter(t, image->x, image->y);
    SelItem* copy = nullptr;
    switch (code) {
    case kXfMove:
    case kXfRotate:
        recordOldImagePlace(w, image);
        image->x = at.x, image->y = at.y;
        if (code == kXfRotate) {
            image->angle = std::fmod(image->angle + t.angle, 360.0);
            if (image->angle < 0.0)
                image->angle += 360.0;
        }
        break;
    case kXfCopy: {
        auto* made = static_cast<PanelImage*>(Mem_Alloc(sizeof(PanelImage)));
        *made = *image;
        made->next = nullptr;
        made->id = 0; // the list numbers it
        made->highlight = 0;
        made->x = at.x, made->y = at.y;
        Pnl_ImageInsert(w, panel, made);
        copy = SelList_NewItem(kSelImage, s->data[0], made, nullptr, nullptr);
        break;
    }
    case kXfDelete:
        Pnl_ImageDelete(w, panel, image);
        break;
    default:
        return nullptr;
    }
    Pnl_RefreshImages(panel);
    redrawForVents(w, panel);
    return copy;
}

SelItem* xf_detail::transformSymbolInstance(Workspace* w, const SelItem* s, int code)
{
    auto* inst = static_cast<SymbolInst*>(s->data[1]);
    PanelContext* panel = Pnl_Of(w);
    if (!inst || !panel)
        return nullptr;
    const XfTransform t = Edit_CurrentTransform(w);
    const GeomPoint at = anchorAfter(t, inst->x, inst->y);
    switch (code) {
    case kXfMove:
    case kXfRotate:
        // The drills' copies in the panel's drill paths are placed by the instance: they follow.
        recordOldSymbolPlace(w, inst);
        inst->x = at.x, inst->y = at.y;
        if (code == kXfRotate)
            inst->rotation = XfPoint_NormalizeAngle(inst->rotation + t.angle);
        redrawForVents(w, panel);
        return nullptr;
    case kXfCopy: {
        auto* made = static_cast<SymbolInst*>(Mem_Alloc(sizeof(SymbolInst)));
        *made = SymbolInst{inst->symbol, at.x, at.y, inst->rotation, nullptr, nullptr, nullptr};
        made->context = inst->context;
        PnlData_SymInstInsert(w, panel, made);
        // The copy's own hits come and go with it; their copies in the drill paths are journalled.
        for (const PartNcEntry* e = inst->ncFirst; e; e = e->next)
            NcSym_BuildDrills(w, e->layer, made);
        NcSym_LinkInstance(w, made);
        redrawForVents(w, panel);
        return SelList_NewItem(kSelSymbolInstance, s->data[0], made, nullptr, nullptr);
    }
    case kXfDelete:
        // The drill paths' copies first (journalled, so that undo links them to the hits again).
        NcSym_UnlinkInstance(w, inst);
        PnlData_SymInstDelete(w, panel, inst);
        redrawForVents(w, panel);
        return nullptr;
    default:
        return nullptr;
    }
}
