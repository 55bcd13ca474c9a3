// A design item placed by a step image, in place.
#include <algorithm>
#include <cmath>

#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/net_node.h"
#include "model/text_style.h"
#include "model/vertex.h"
#include "paneldata/pnl_data.h"

namespace {

constexpr double kAngleTolerance = 1e-6;

void mapXY(const Workspace* w, const PanelImage* image, int32_t* x, int32_t* y)
{
    GeomPoint p{*x, *y};
    Pnl_ImageMapPoint(w, image, &p);
    *x = p.x, *y = p.y;
}

// The vertices placed and the item's extents taken from them.
void mapOutline(const Workspace* w, const PanelImage* image, Item* item, SList* vertices)
{
    Pnl_ImageMapVertices(w, image, vertices);
    Box b{};
    if (Vtx_First(vertices))
        Vtx_ListExtents(&b, vertices, nullptr), item->box = b;
}

// The text turned with the image: a style of its own with the image's angle added (whole
// hundredths of a degree).
void turnText(Workspace* w, const PanelImage* image, Item* text)
{
    TextStyle* old = text->text.style;
    if (!old || std::fabs(image->angle) <= kAngleTolerance)
        return;
    TextStyle turned = *old;
    turned.prev = turned.next = nullptr;
    turned.useCount = 0;
    turned.rotation = std::trunc((image->angle + old->rotation) * 100.0) / 100.0;
    if (TextStyle* interned = TextStyle_Intern(w, &turned)) {
        text->text.style = interned;
        TextStyle_Release(w, old);
    }
}

} // namespace

void Pnl_ImageMapVertices(const Workspace* w, const PanelImage* image, SList* vertices)
{
    if (!image)
        return;
    for (Vertex* v = Vtx_First(vertices); v; v = Vtx_Next(v))
        mapXY(w, image, &v->x, &v->y);
}

SList* Pnl_ImageOutline(const Workspace* w, const PanelImage* image, int mapped)
{
    if (!image)
        return nullptr;
    const DesignData* d = Dsn_Of(w);
    if (!d || !d->border || !d->border->head)
        return Vtx_ListFromBox(mapped ? image->panelBox : image->bbox);
    SList* outline = Node_NewList();
    for (const Vertex* v = Vtx_First(d->border); v; v = Vtx_Next(v))
        Vtx_Append(outline, v->x, v->y, 0);
    if (!Item_CloseVertexList(outline)) {
        Vtx_FreeList(outline, 1);
        return nullptr;
    }
    if (mapped)
        Pnl_ImageMapVertices(w, image, outline);
    return outline;
}

void Pnl_ImageMapItem(Workspace* w, const PanelImage* image, Item* item)
{
    if (!image || !item)
        return;
    switch (Item_GetKind(item)) {
    case kItemLine: mapOutline(w, image, item, item->line.vertices); break;
    case kItemRect: {
        Box& r = item->rect.rect;
        int32_t x1 = r.xmin, y1 = r.ymin, x2 = r.xmax, y2 = r.ymax;
        mapXY(w, image, &x1, &y1);
        mapXY(w, image, &x2, &y2);
        r = Box{std::min(x1, x2), std::max(y1, y2), std::max(x1, x2), std::min(y1, y2)};
        break;
    }
    case kItemCircle: mapXY(w, image, &item->circle.cx, &item->circle.cy); break;
    case kItemArc:
        mapXY(w, image, &item->arc.cx, &item->arc.cy);
        mapXY(w, image, &item->arc.sx, &item->arc.sy);
        mapXY(w, image, &item->arc.ex, &item->arc.ey);
        break;
    case kItemText:
        mapXY(w, image, &item->text.sx, &item->text.sy);
        mapXY(w, image, &item->text.ex, &item->text.ey);
        turnText(w, image, item);
        break;
    case kItemPolygon:
        mapOutline(w, image, item, item->poly.outline);
        for (Item* f = Item_First(item->poly.fills); f; f = f->next)
            Pnl_ImageMapItem(w, image, f);
        for (Item* v = Item_First(item->poly.voids); v; v = v->next)
            Pnl_ImageMapItem(w, image, v);
        for (NetNode* n = Node_First(item->poly.nodes); n; n = Node_Next(n))
            mapXY(w, image, &n->x, &n->y);
        break;
    default: break;
    }
}
