// Check markers: each design-rule error as the line between its two offending places, with the
// two objects highlighted, or a yellow XOR circle and boxes that a second drawing removes.
#include <cmath>

#include "core/app_workspace.h"
#include "display/disp_draw.h"
#include "display/disp_fixture.h"
#include "display/disp_pass.h"
#include "display/disp_sel.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/geom_box.h"
#include "model/geom_intersect.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/via.h"
#include "platform/gdi/gdi_draw.h"

namespace {

// Draws design-rule errors inside one drawing pass: inErrorPass opens the pass and makes the
// yellow pen, and errorMarker handles one error. Disp_ErrorMarkerModes turns the requested state
// into four modes, for the joining line, the circle, the objects and their boxes. placeOf supplies
// the existence, visibility and bounds that decide what is drawn. Colours and raster operation are
// changed around a figure and put back afterwards, with queued lines flushed before a change so
// that they keep their own pen.
constexpr int32_t kNone = 15;
// Added in world units to the circle's radius, so the circle reaches past both ends of the
// segment.
constexpr int32_t kCircleMargin = 25400;
constexpr GdiColor kYellow = Gdi_Rgb(255, 255, 0);

// When exists is false, the other two fields carry no meaning.
struct ObjectPlace {
    bool exists;
    bool hidden; // on a switched-off layer
    Box box;
};

// Kinds that fall to the default have no single layer here, so placeOf does not treat them as
// hidden.
const Layer* objectLayer(Workspace* w, const DispCheckObject& o)
{
    switch (o.kind) {
    case 1:
        return static_cast<const Item*>(o.object)->layer;
    case 3:
        return Pin_GetLayerForSide(w, static_cast<const PlacedComp*>(o.object), static_cast<const Pin*>(o.second));
    case 6:
        return static_cast<const NetNode*>(o.object)->layer;
    default:
        return nullptr;
    }
}

// A negative index or an aperture that is not found gives a box of zero size at the point. Sums
// are made in 64 bits before narrowing: extents of -100 to 100 at x = 1000 give 900 to 1100.
Box apertureBox(Workspace* w, int32_t index, int32_t x, int32_t y)
{
    Aperture* ap = index >= 0 ? Model_Services().getAperture(w, index) : nullptr;
    Box e = ap ? ap->GetExtents() : Box {0, 0, 0, 0};
    return Box {Geom_Narrow(int64_t {x} + e.xmin), Geom_Narrow(int64_t {y} + e.ymax), Geom_Narrow(int64_t {x} + e.xmax),
                Geom_Narrow(int64_t {y} + e.ymin)};
}

// The box of one of the error's objects and whether it lies on a switched-off layer.
ObjectPlace placeOf(Workspace* w, const DispCheckObject& o)
{
    // The first object pointer must be set for every kind, even for 7, whose via is taken from the
    // second.
    ObjectPlace p {o.kind != 0 && o.object != nullptr, false, Box {}};
    if (!p.exists)
        return p;
    switch (o.kind) {
    case 1:
        Item_Extents(&p.box, w, static_cast<const Item*>(o.object));
        break;
    case 3: {
        auto* c = static_cast<const PlacedComp*>(o.object);
        auto* pin = static_cast<const Pin*>(o.second);
        GeomPoint at {pin ? pin->x : 0, pin ? pin->y : 0};
        XfPoint_ComponentPointToWorld(c, &at);
        // Without a pin, the component's own origin, moved to world coordinates, stands in as a
        // box of zero size.
        p.box = pin ? apertureBox(w, pin->aperture, at.x, at.y) : Box {at.x, at.y, at.x, at.y};
        break;
    }
    case 6: {
        auto* n = static_cast<const NetNode*>(o.object);
        p.box = apertureBox(w, n->aperture, n->x, n->y);
        break;
    }
    case 7: {
        auto* v = static_cast<const Via*>(o.second);
        if (v)
            Pstk_Extents(&p.box, w, v->padstack, v->x, v->y);
        p.exists = v != nullptr;
        break;
    }
    case 46: {
        auto* pt = static_cast<const GeomPoint*>(o.object);
        Geom_BoxAroundPoint(&p.box, pt->x, pt->y, o.size / 2);
        break;
    }
    default:
        p.exists = false;
        return p;
    }
    const Layer* layer = objectLayer(w, o);
    p.hidden = layer && layer->state == kLayerHidden;
    return p;
}

// Pen and brush of the highlight (4) or background (6) colour, with the layer colours locked;
// any other mode leaves the pass's own colours. Undone by restoreColors.
struct SavedColors {
    DrawCtx saved;
    GdiPen* pen;
    GdiBrush* brush;
    GdiPen* oldPen;
    GdiBrush* oldBrush;
};

void useModeColors(Workspace* w, DrawCtx* ctx, int mode, SavedColors* s)
{
    *s = SavedColors {*ctx, nullptr, nullptr, nullptr, nullptr};
    if (mode != kModeHighlight && mode != kModeErase)
        return;
    GdiColor c = mode == kModeHighlight ? w->window->foreground : w->window->background;
    // Lines already queued must go out with the pen they were queued under.
    Disp_FlushBatch(ctx->cache, ctx->target);
    s->pen = Gdi_CreatePen(kGdiPsSolid, 1, c);
    s->brush = Gdi_CreateSolidBrush(c);
    s->oldPen = Disp_SelectPenCached(ctx->cache, ctx->target, s->pen);
    s->oldBrush = Gdi_SelectBrush(ctx->target, s->brush);
    ctx->flashPen = ctx->flashBrush = ctx->drawPen = ctx->drawBrush = ctx->clearPen = ctx->clearBrush = c;
    ctx->colorLocked = 1;
}

void restoreColors(DrawCtx* ctx, SavedColors* s)
{
    // Only the colour fields are copied back, not the whole saved context, so progress made while
    // drawing, such as drawn or breakFlag, survives.
    if (!s->pen)
        return;
    Disp_FlushBatch(ctx->cache, ctx->target);
    // The old pen and brush are selected before the temporary ones are deleted, because GDI does
    // not delete an object that is still selected. This also moves lastPen off the pen about to
    // go.
    Disp_SelectPenCached(ctx->cache, ctx->target, s->oldPen);
    Gdi_SelectBrush(ctx->target, s->oldBrush);
    Gdi_DeletePen(s->pen);
    Gdi_DeleteBrush(s->brush);
    ctx->flashPen = s->saved.flashPen;
    ctx->flashBrush = s->saved.flashBrush;
    ctx->drawPen = s->saved.drawPen;
    ctx->drawBrush = s->saved.drawBrush;
    ctx->clearPen = s->saved.clearPen;
    ctx->clearBrush = s->saved.clearBrush;
    ctx->colorLocked = s->saved.colorLocked;
}

void drawObject(Workspace* w, const DispCheckObject& o, DrawCtx* ctx, FlashRows* rows)
{
    switch (o.kind) {
    case 1:
        Disp_DrawLayerObject(w, static_cast<const Item*>(o.object), ctx, rows);
        break;
    case 3:
        Disp_DrawComponentPin(w, static_cast<const PlacedComp*>(o.object), static_cast<const Pin*>(o.second), ctx, rows);
        break;
    case 6:
        Disp_DrawNetNode(w, static_cast<const NetNode*>(o.object), ctx, rows);
        break;
    case 7:
        Disp_DrawVia(w, static_cast<const Via*>(o.second), ctx, rows);
        break;
    case 46: {
        auto* pt = static_cast<const GeomPoint*>(o.object);
        GdiPen* pen = Gdi_CreatePen(kGdiPsSolid, 1, kGdiWhite);
        GdiBrush* brush = Gdi_CreateSolidBrush(kGdiWhite);
        GdiPen* oldPen = Disp_SelectPenCached(ctx->cache, ctx->target, pen);
        GdiBrush* oldBrush = Gdi_SelectBrush(ctx->target, brush);
        Disp_DrawCircle(ctx, pt->x, pt->y, o.size);
        // Going back through Disp_SelectPenCached flushes any queued outline while the white pen
        // is still selected.
        Disp_SelectPenCached(ctx->cache, ctx->target, oldPen);
        Gdi_SelectBrush(ctx->target, oldBrush);
        Gdi_DeletePen(pen);
        Gdi_DeleteBrush(brush);
        break;
    }
    default:
        break;
    }
    // In a mode that leaves the colours alone restoreColors returns before its own flush, so the
    // object's lines are put out here.
    Disp_FlushBatch(ctx->cache, ctx->target);
}

// A yellow XOR figure; the pass's raster operation comes back afterwards.
template <typename Figure>
void yellowXor(DrawCtx* ctx, GdiPen* pen, Figure figure)
{
    // The pen selection below skips its flush when the yellow pen is already current, so pending
    // lines are sent here; otherwise they could be drawn with XOR. The figure must draw directly,
    // since lines it queued would go out after the raster operation is put back.
    Disp_FlushBatch(ctx->cache, ctx->target);
    GdiPen* oldPen = Disp_SelectPenCached(ctx->cache, ctx->target, pen);
    // The null brush leaves the inside of the figure unfilled.
    GdiBrush* oldBrush = Gdi_SelectBrush(ctx->target, Gdi_GetStockBrush(kGdiNullBrush));
    int rop = Gdi_SetRop2(ctx->target, kGdiR2XorPen);
    figure();
    Gdi_SetRop2(ctx->target, rop);
    Gdi_SelectBrush(ctx->target, oldBrush);
    Disp_SelectPenCached(ctx->cache, ctx->target, oldPen);
}

// Uses m[0] for a plain line and, when that is kNone, m[1] for a circle round the segment.
void segmentMarker(Workspace* w, const DispCheckError* e, const int32_t m[4], DrawCtx* ctx, GdiPen* yellow)
{
    const GeomPoint a = e->segment[0], b = e->segment[1];
    if (!e->hasSegment || (ctx->cullOn && !Geom_SegmentMeetsBox(a.x, a.y, b.x, b.y, ctx->cull)))
        return;
    GdiPoint p {}, q {};
    Disp_WorldToScreen(a.x, a.y, &p, ctx->xf);
    Disp_WorldToScreen(b.x, b.y, &q, ctx->xf);
    if (m[0] != kNone) {
        SavedColors s {};
        useModeColors(w, ctx, m[0], &s);
        Gdi_MoveTo(ctx->target, p.x, p.y, nullptr);
        Gdi_LineTo(ctx->target, q.x, q.y);
        restoreColors(ctx, &s);
    } else if (m[1] != kNone) {
        double len = std::hypot(double(b.x) - a.x, double(b.y) - a.y);
        // Half the length plus the margin, then scaled to pixels: ends (0, 0) and (30000, 40000)
        // are 50000 apart, so the world radius is 25000 + 25400 = 50400.
        int32_t r = Disp_ScaleLen(Geom_Round(len / 2 + kCircleMargin), ctx->xf->xScale);
        GdiPoint c {};
        // The midpoint is summed in 64 bits because two large 32-bit coordinates could overflow.
        Disp_WorldToScreen(Geom_Narrow((int64_t {a.x} + b.x) / 2), Geom_Narrow((int64_t {a.y} + b.y) / 2), &c, ctx->xf);
        // GDI leaves out the right and bottom edges of the bounding rectangle, hence the + 1:
        // centre 100 and radius 10 cover pixels 90 to 110.
        yellowXor(ctx, yellow, [&] { Gdi_Ellipse(ctx->target, c.x - r, c.y - r, c.x + r + 1, c.y + r + 1); });
    }
    ctx->drawn = 1;
}

void errorMarker(Workspace* w, const DispCheckError* e, int32_t state, DrawCtx* ctx, FlashRows* rows, GdiPen* yellow)
{
    int32_t m[4];
    Disp_ErrorMarkerModes(state, m);
    ObjectPlace places[2] = {placeOf(w, e->objects[0]), placeOf(w, e->objects[1])};
    bool both = places[0].exists && places[1].exists;
    // With both objects present, one hidden layer suppresses the whole marker. With just one
    // present, there is no line or circle, but that object may still be marked below.
    if (both && (places[0].hidden || places[1].hidden))
        return;
    if (both)
        segmentMarker(w, e, m, ctx, yellow);
    for (int i = 0; i < 2; ++i) {
        const ObjectPlace& p = places[i];
        if (!p.exists || p.hidden || (ctx->cullOn && !Geom_BoxesOverlap(p.box, ctx->cull)))
            continue;
        if (m[2] == kNone) {
            if (m[3] == kNone)
                continue;
            GdiPoint lo {}, hi {};
            Disp_RectToScreen(p.box.xmin, p.box.ymin, p.box.xmax, p.box.ymax, &lo, &hi, ctx->xf);
            // Screen y grows downwards, so the world top hi.y comes first; the + 1 makes up for
            // the edges GDI leaves out.
            yellowXor(ctx, yellow, [&] { Gdi_Rectangle(ctx->target, lo.x, hi.y, hi.x + 1, lo.y + 1); });
        } else {
            SavedColors s {};
            useModeColors(w, ctx, m[2], &s);
            drawObject(w, e->objects[i], ctx, rows);
            restoreColors(ctx, &s);
        }
    }
    Disp_CountAndPoll(ctx);
}

// The callback is not run when the pass cannot be opened. Queued lines are flushed while the
// pass's target is still open, before Disp_EndDraw.
template <typename Each>
void inErrorPass(Workspace* w, Each each)
{
    DrawPass pass {};
    if (!w || !w->window || !Disp_BeginDraw(w, kModeDraw, &pass))
        return;
    GdiPen* yellow = Gdi_CreatePen(kGdiPsSolid, 1, kYellow);
    each(pass.ctx, pass.rows, yellow);
    Disp_FlushBatch(pass.ctx->cache, pass.ctx->target);
    Disp_EndDraw(w, &pass);
    Gdi_DeletePen(yellow);
}

} // namespace

// An unknown state returns 0 with all four modes set to kNone, so errorMarker, which ignores the
// result, draws no figure.
int Disp_ErrorMarkerModes(int32_t state, int32_t modes[4])
{
    // Columns are the state, then the modes for line, circle, objects and boxes. State 0
    // highlights the line and objects; 6 draws the line in the background colour and the objects
    // in their own colours. States 4 and 15 draw the same XOR figures, since those modes are only
    // compared with kNone.
    static const int32_t table[4][5] = {
        {0, 4, kNone, 4, kNone},
        {4, kNone, 4, kNone, 4},
        {6, 6, kNone, 0, kNone},
        {kNone, kNone, 6, kNone, 6},
    };
    for (const auto& row : table) {
        if (row[0] == state) {
            for (int i = 0; i < 4; ++i)
                modes[i] = row[i + 1];
            return 1;
        }
    }
    for (int i = 0; i < 4; ++i)
        modes[i] = kNone;
    return 0;
}

void Disp_DrawErrorMarkers(Workspace* w, int32_t typeFilter, const DispCheckError* errors, int32_t state)
{
    inErrorPass(w, [&](DrawCtx* ctx, FlashRows* rows, GdiPen* yellow) {
        // A filter of 0 accepts errors of any type, and the walk stops once breakFlag is set.
        for (const DispCheckError* e = errors; e && !ctx->breakFlag; e = e->next)
            if (typeFilter == 0 || e->type == typeFilter)
                errorMarker(w, e, state, ctx, rows, yellow);
    });
}

// Draws this error alone, without following its next link; a null error returns before a pass is
// opened.
void Disp_DrawErrorMarkerOne(Workspace* w, const DispCheckError* error, int32_t state)
{
    if (!error)
        return;
    inErrorPass(w, [&](DrawCtx* ctx, FlashRows* rows, GdiPen* yellow) { errorMarker(w, error, state, ctx, rows, yellow); });
}
