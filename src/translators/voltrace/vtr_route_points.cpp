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
#include "translators/voltrace/tdrop_outline.h"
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
    bool arcEnded = false; // this point ends the pending arc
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

// An ARC item running counter-clockwise from the first point to the second, when they are half a
// mil apart.
void makeArc(RouteState* s, VtrPoint first, VtrPoint second, double radius)
{
    if (!Vtr_PointsDifferHalfMil(first.x, first.y, second.x, second.y) || !s->attr.layer)
        return;
    Vtr_OrderArcPoints(s->centreX, s->centreY, &first.x, &first.y, &second.x, &second.y);
    Item_CreateArc(s->r->imp->w, Net_GetObjects(s->c->net), s->centreX, s->centreY,
                   static_cast<int32_t>(std::lround(radius)), first.x, first.y, second.x, second.y, &s->attr, s->c->net,
                   1);
}

double radiusTo(const RouteState* s, int32_t x, int32_t y)
{
    return std::hypot(static_cast<double>(x) - s->centreX, static_cast<double>(y) - s->centreY);
}

void finishArc(RouteState* s)
{
    if (!s->arcPending)
        return;
    s->arcPending = false;
    // The start is the arc's second point when it runs clockwise, its first otherwise.
    const VtrPoint start {s->startX, s->startY}, end {s->cur.x, s->cur.y};
    const bool clockwise = s->arcDirection == 1;
    makeArc(s, clockwise ? end : start, clockwise ? start : end, radiusTo(s, end.x, end.y));
}

// The pending arc shortened at the annular pads at its ends; unshortened when it is too short.
void trimArc(RouteState* s)
{
    const int32_t a = s->prev.startAnnulus ? s->prev.startTrim : 0, b = s->cur.endAnnulus ? s->cur.endTrim : 0;
    const double start = Tdrop_VectorAngle(double(s->startY) - s->centreY, double(s->startX) - s->centreX);
    const double end = Tdrop_VectorAngle(double(s->cur.y) - s->centreY, double(s->cur.x) - s->centreX);
    VtrArc arc {radiusTo(s, s->cur.x, s->cur.y), start,
                s->arcDirection == 1 ? -Tdrop_NormalizeAngle(start - end) : Tdrop_NormalizeAngle(end - start)};
    if ((a <= 0 && b <= 0) || !Vtr_TrimArcEnds(&arc, a, b)) {
        finishArc(s);
        return;
    }
    s->arcPending = false;
    VtrPoint first, second;
    Tdrop_PolarPoint(s->centreX, s->centreY, arc.radius, arc.start, 0.0, &first.x, &first.y);
    Tdrop_PolarPoint(s->centreX, s->centreY, arc.radius, arc.start, arc.sweep, &second.x, &second.y);
    makeArc(s, first, second, arc.radius);
}

// A straight segment from or to an annular pad pulled back from its hole: a trimmed start begins
// the list anew, a trimmed end closes it and the next list starts at the pad.
void trimSegment(RouteState* s)
{
    const VtrPoint a0 {s->prev.x, s->prev.y}, b0 {s->cur.x, s->cur.y};
    VtrPoint a = a0, b = b0;
    if (s->prev.startAnnulus)
        Vtr_TrimSegmentAtPad(&a, &b, a0, s->prev.startTrim);
    if (s->cur.endAnnulus)
        Vtr_TrimSegmentAtPad(&a, &b, b0, s->cur.endTrim);
    if (a.x != a0.x || a.y != a0.y) {
        Vtx_FreeList(s->line, 1);
        s->line = Node_NewList();
        Vtx_Append(s->line, a.x, a.y, 0);
        Vtx_Append(s->line, b0.x, b0.y, 0);
        s->prev.x = a.x;
        s->prev.y = a.y;
    }
    if (b.x != b0.x || b.y != b0.y) {
        Vertex* last = Vtx_Last(s->line);
        last->x = b.x;
        last->y = b.y;
        flushLine(s);
        Vtx_Append(s->line, b0.x, b0.y, 0);
    }
}

// The annulus trim, from V3.0 on, unless the point switches it off.
void annulusTrim(RouteState* s)
{
    if (s->r->imp->version < kVtrV30 || !(s->prev.annulus || s->cur.annulus) || (s->cur.flags & kVtrNoTeardropFlag))
        return;
    if (s->arcPending)
        trimArc(s);
    else
        trimSegment(s);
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

// The teardrop at a pad end of the segment from the previous point to this one, on the previous
// point's layer with its width. A segment that is a trace arc hands its centre over; seen from
// its end the arc runs the other way round.
void makeTeardrop(RouteState* s, bool padAtB, bool onArc)
{
    VtrImport* imp = s->r->imp;
    VtrTraceArc arc;
    if (onArc) {
        arc.centre = {s->centreX, s->centreY};
        arc.clockwise = (s->arcDirection == 1) != padAtB;
    }
    VtrPoint points[5] {};
    TeardropJob job;
    const int made = Vtr_BuildTeardrop(imp, *s->c, s->prev, s->cur, padAtB, onArc ? &arc : nullptr, &job, points);
    Layer* layer = Layer_Find(Layer_CurrentList(imp->w), s->prev.layer);
    if (made == 5 && job.style == 1)
        Vtr_TeardropItems(imp->w, s->c->net, s->attr, layer, s->prev.width, points);
    else if (made > 1)
        Vtr_TeardropDrawItems(imp, s->c->net, s->attr, layer, job);
}

// Whether this point line is the centre of an arc: the arc's teardrops wait for its end.
bool startsArc(const VtrRoutePoint& p) { return p.token5 == "CW" || p.token5 == "CCW"; }

void teardropsAndJumpers(RouteState* s, bool padSide)
{
    VtrImport* imp = s->r->imp;
    if (imp->version < kVtrV30)
        return;
    const VtrRoutePoint& p = s->prev;
    const VtrRoutePoint& c = s->cur;
    if (padSide) {
        if (imp->teardrops && c.teardrop && c.pad.present && p.layer >= 0 && !startsArc(c))
            makeTeardrop(s, true, s->arcEnded);
        return;
    }
    if (p.kind == 2)
        if (const VtrJumperDef* def = Vtr_FindJumperDef(imp, p.jumperName.c_str()))
            Vtr_DrawJumper(s->r, *def, {p.x, p.y}, {c.x, c.y}, p.jumperStart, p.width);
    if (imp->teardrops && p.teardrop && p.net.present && !(c.flags & kVtrNoTeardropFlag) && p.layer >= 0 &&
        !startsArc(c))
        makeTeardrop(s, false, s->arcPending);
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
    s->arcEnded = s->arcPending;
    if (!pointLayer(s, token))
        return 1;
    Vtr_ReadPointExtras(r, s->c, &s->prev, &s->cur);
    teardropsAndJumpers(s, false);
    annulusTrim(s);
    finishArc(s);
    widthAndLayer(s);
    if (r->count > 5 && !token5(s))
        return 1;
    if (r->count <= 5 && s->layerChange)
        placeNamedVia(s, "STANDARDVIA", false);
    teardropsAndJumpers(s, true);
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
