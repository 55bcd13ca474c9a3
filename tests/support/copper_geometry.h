#pragma once
// A design layer's copper as the area engine's geometry (for tests and benchmarks): draws as
// polylines with their width (an aperture's size when the draw takes it), flashes as discs of
// their aperture's larger size (round apertures) or as the aperture's box, other objects as their
// boxes.
#include <algorithm>
#include <vector>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "geodra/sas/sas_seg.h"
#include "core/app_workspace.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "model/workspace.h"

inline SasGeom Copper_BoxGeom(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    SasGeom g;
    for (SYS_Point p : {SYS_Point(x0, y0), SYS_Point(x1, y0), SYS_Point(x1, y1), SYS_Point(x0, y1), SYS_Point(x0, y0)})
        g.corners.push_back(SasCorner{p, {}, 0, false});
    return g;
}

inline std::vector<SasGeom> Copper_LayerGeometry(Workspace* w, int32_t number)
{
    const Layer* on = Layer_Find(w->layers, number);
    std::vector<SasGeom> out;
    if (!on) return out;
    const DcodeTable* table = Dcode_TableOf(w);
    for (Item* it = Item_First(Dsn_Items(w)); it; it = it->next) {
        if (it->layer != on) continue;
        if ((it->kind & 0x3F) == kItemLine && it->line.vertices && it->line.vertices->head) {
            SasGeom g;
            const Vertex* first = static_cast<const Vertex*>(it->line.vertices->head);
            const Vertex* v = first;
            do {
                g.corners.push_back(SasCorner{SYS_Point(v->x, v->y), {}, 0, false});
                v = v->next;
            } while (v && v != first && g.corners.size() < 100'000);
            const Aperture* ap = Dcode_GetAperture(table, it->aperture);
            g.width = it->width >= 0 ? it->width : (ap ? ap->GetMinSize() : 0);
            out.push_back(std::move(g));
        } else {
            out.push_back(Copper_BoxGeom(it->box.xmin, it->box.ymin, it->box.xmax, it->box.ymax));
        }
    }
    for (NetNode* n = Node_First(Node_DesignList(w)); n; n = Node_Next(n)) {
        if (n->layer != on || n->deleted) continue;
        const Aperture* ap = Dcode_GetAperture(table, n->aperture);
        const int32_t size = ap ? std::max(ap->GetMaxSize(), 2) : 2;
        if (!ap || ap->IsRoundShape()) out.push_back(SasGeom::Circle({n->x, n->y}, size / 2));
        else out.push_back(Copper_BoxGeom(n->x - size / 2, n->y - size / 2, n->x + size / 2, n->y + size / 2));
    }
    return out;
}
