// The points of one routed Voltrace connection: LINE items of the runs of equal layer and width,
// ARC items about the points marked CW or CCW, the vias named at points, and the record of which
// pins and vias the route touches on which layers.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/vertex.h"
#include "translators/voltrace/vtr_import.h"

namespace {

struct RouteState {
    VtrReader* r = nullptr;
    VtrConnection* c = nullptr;
    SList* line = nullptr;
    DrawAttr attr {nullptr, -1, 0, -1};
    VtrRoutePoint prev, cur;
    Layer* pointLayer = nullptr;
    bool prevWasEnd = false;
    bool arcPending = false;
    int arcDirection = 0;
    int32_t centreX = 0, centreY = 0, startX = 0, startY = 0;
    bool layerChange = false;
};

int lineError(const VtrReader* r, int message)
{
    Msg_ReportMessage(kSevError, kVtrModule, message, r->imp->path.c_str(), static_cast<int>(r->line),
                      Vtr_LineText(r));
    return 1;
}

// The vertex list made a LINE of the net when it has two points and a layer, else dropped; a new
// empty list follows. True when a LINE was made.
bool flushLine(RouteState* s)
{
    Workspace* w = s->r->imp->w;
    const bool make = s->line && s->line->count >= 2 && s->attr.layer;
    if (make)
        Item_CreateLine(w, Net_GetObjects(s->c->net), s->line, &s->attr, s->c->net, 1);
    else if (s->line)
        Vtx_FreeList(s->line, 1);
    s->line = Node_NewList();
    return make;
}

void dropLine(RouteState* s)
{
    if (s->line)
        Vtx_FreeList(s->line, 1);
    s->line = nullptr;
}

// The point's layer; false after a reported fault.
bool pointLayer(RouteState* s, int32_t token)
{
    VtrImport* imp = s->r->imp;
    s->pointLayer = nullptr;
    if (token == imp->endLayer) {
        s->pointLayer = s->attr.layer;
    } else if (token < 0 || token > (imp->version >= kVtrV40 ? 251 : 31)) {
        Msg_ReportMessage(kSevError, kVtrModule, 18, imp->path.c_str(), static_cast<int>(token),
                          static_cast<int>(s->r->line));
        return false;
    } else if (token > 0) {
        s->pointLayer = Layer_GetOrCreate(Layer_CurrentList(imp->w), token - 1);
    }
    s->cur.layer = s->pointLayer ? s->pointLayer->number : -1;
    return true;
}

void finishArc(RouteState* s)
{
    if (!s->arcPending)
        return;
    s->arcPending = false;
    const int32_t ex = s->cur.x, ey = s->cur.y;
    const double radius = std::hypot(static_cast<double>(ex) - s->centreX, static_cast<double>(ey) - s->centreY);
    if (!Vtr_PointsDifferHalfMil(s->startX, s->startY, ex, ey) || !s->attr.layer)
        return;
    // The start is the arc's second point when it runs clockwise, its first otherwise.
    int32_t ax = s->startX, ay = s->startY, bx = ex, by = ey;
    if (s->arcDirection == 1) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    Vtr_OrderArcPoints(s->centreX, s->centreY, &ax, &ay, &bx, &by);
    Item_CreateArc(s->r->imp->w, Net_GetObjects(s->c->net), s->centreX, s->centreY,
                   static_cast<int32_t>(std::lround(radius)), ax, ay, bx, by, &s->attr, s->c->net, 1);
}

void widthAndLayer(RouteState* s)
{
    VtrImport* imp = s->r->imp;
    const int32_t aperture = Vtr_RoundAperture(imp, s->cur.width);
    s->layerChange = false;
    if (aperture == s->attr.aperture && s->pointLayer == s->attr.layer)
        return;
    if (s->line->count >= 2) {
        Vertex* last = Vtx_Last(s->line);
        const int32_t x = last->x, y = last->y;
        const bool made = flushLine(s);
        Vtx_Append(s->line, x, y, 0);
        s->layerChange = made && s->pointLayer && imp->standardVia;
    }
    s->attr.layer = s->pointLayer;
    s->attr.aperture = aperture;
}

bool isWordNoCase(const std::string& t, const char* word) { return Str_CompareNoCase(t.c_str(), word) == 0; }

void placeNamedVia(RouteState* s, const char* name, bool report)
{
    VtrImport* imp = s->r->imp;
    const CadxNamedEntry* e = Cadx_FindByName(name, &imp->vias);
    if (!e) {
        if (report)
            Msg_ReportMessage(kSevWarning, kVtrModule, 20, imp->path.c_str(), name, static_cast<int>(s->r->line));
        return;
    }
    Vtr_PlaceVia(imp->w, Net_GetVias(s->c->net), s->cur.x, s->cur.y, static_cast<Padstack*>(e->data), s->c->net);
}

// The word in token 5: an arc centre, or a via; false after a reported fault.
bool token5(RouteState* s)
{
    VtrImport* imp = s->r->imp;
    const std::string& t = s->cur.token5;
    if (imp->version >= kVtrV30 && t == "R")
        return true;
    if (t == "CW" || t == "CCW") {
        Vtx_Remove(s->line, Vtx_Last(s->line), 0);
        if (!s->line->count) {
            Msg_ReportMessage(kSevError, kVtrModule, 19, imp->path.c_str(), static_cast<int>(s->cur.x),
                              static_cast<int>(s->cur.y), static_cast<int>(s->r->line));
            return false;
        }
        const Vertex* last = Vtx_Last(s->line);
        s->startX = s->prev.annulus ? s->prev.x : last->x;
        s->startY = s->prev.annulus ? s->prev.y : last->y;
        flushLine(s);
        s->arcPending = true;
        s->arcDirection = t == "CW" ? 1 : 2;
        s->centreX = s->cur.x;
        s->centreY = s->cur.y;
        return true;
    }
    for (const char* word : {"TEARDROP", "THERMAL", "JUMPER", "REUSE"})
        if (isWordNoCase(t, word))
            return true;
    placeNamedVia(s, t.c_str(), true);
    return true;
}

// STAND-IN: jumper drawings, teardrops and the annulus trim are not built yet; what a point asks
// of them is counted and reported, and the copper is left as the route gives it.
void countStandIns(RouteState* s, bool padSide)
{
    VtrImport* imp = s->r->imp;
    if (imp->version < kVtrV30)
        return;
    const VtrRoutePoint& p = s->prev;
    const VtrRoutePoint& c = s->cur;
    const bool free = !(c.flags & kVtrNoTeardropFlag);
    if (padSide) {
        if (imp->teardrops && c.teardrop && c.pad.present && p.layer >= 0)
            ++imp->routeStandIns.teardrops;
        return;
    }
    if (p.kind == 2 && Vtr_FindJumperDef(imp, p.jumperName.c_str()))
        ++imp->routeStandIns.jumpers;
    if (imp->teardrops && p.teardrop && p.net.present && free && p.layer >= 0)
        ++imp->routeStandIns.teardrops;
    if ((p.annulus || c.annulus) && free)
        ++imp->routeStandIns.trims;
}

// One point line; 1 after a reported fault.
int readPoint(RouteState* s)
{
    VtrReader* r = s->r;
    VtrImport* imp = r->imp;
    s->cur = VtrRoutePoint {};
    int32_t token = 0;
    if (Vtr_TokPoint(r, 0, &s->cur.x, &s->cur.y) || Vtr_TokLayer(r, 2, &token) || Vtr_TokCoord(r, 3, &s->cur.width) ||
        Vtr_TokInt(r, 4, &s->cur.flags))
        return lineError(r, 17);
    Vtx_Append(s->line, s->cur.x, s->cur.y, 0);
    if (!pointLayer(s, token))
        return 1;
    Vtr_ReadPointExtras(r, s->c, &s->prev, &s->cur);
    countStandIns(s, false);
    finishArc(s);
    widthAndLayer(s);
    if (r->count > 5 && !token5(s))
        return 1;
    if (r->count <= 5 && s->layerChange)
        placeNamedVia(s, "STANDARDVIA", false);
    countStandIns(s, true);
    if (!s->arcPending)
        s->prev = s->cur;
    s->prevWasEnd = token == imp->endLayer;
    return 0;
}

} // namespace

int Vtr_ReadRoute(VtrReader* r, VtrConnection* c)
{
    if (!c->net)
        return 1;
    RouteState s;
    s.r = r;
    s.c = c;
    s.line = Node_NewList();
    while (true) {
        if (s.prevWasEnd || r->eof) {
            flushLine(&s); // a file that ends inside a route keeps what it gave
            dropLine(&s);
            return 0;
        }
        if (readPoint(&s)) {
            dropLine(&s);
            return 1;
        }
        Vtr_NextLine(r);
    }
}
