// Finding and collecting NC elements (45) and NC points (56) on the filter's flash layers: the
// board's elements in the layer editors, the panel's in the panel context.
//
// State words: container the flash layer, cursor the element, object the point (56 only).
// The points walked are the element's own points (nominal path); a TAB point is hit through the
// square of the tool size around it; slots run between their two ends; circles kept as a centre
// and radius are hit by their line.
#include "core/app_workspace.h"
#include "picking/pick.h"
#include "model/geom_box.h"
#include "model/geom_circle.h"
#include "model/geom_intersect.h"
#include "model/layer.h"
#include "ncdata/nc_data.h"

namespace {

// Hits are always offered: the NC view keeps no path-filter word of its own yet.
constexpr int32_t kAllHitsShown = 0x18;

NcElement* firstElement(const Layer* l, bool panel)
{
    return panel ? Nc_FirstPanelElement(l->ncElements) : Nc_FirstBoardElement(l->ncElements);
}

NcElement* nextElement(const NcElement* e, bool panel)
{
    return panel ? Nc_NextPanelElement(e) : Nc_NextBoardElement(e);
}

int32_t toolSize(const Layer* l, const NcElement* e) { return Nc_GetLayerToolSize(l, e->tool); }

// The element's extents with its tool; an element whose body holds its geometry takes the box
// of that (a slot's ends, a circle, a position) grown by half the tool.
Box elementBox(Workspace* w, const Layer* l, const NcElement* e)
{
    Box b{};
    Nc_GetElementExtents(&b, w, l, e, 0);
    if (b.xmin <= b.xmax)
        return b;
    GeomPoint s{}, end{};
    int32_t r = 0;
    if ((e->type == 5 || e->type == kNcDrillSlot) && Pick_NcSlotEnds(e, &s, &end))
        b = Geom_MakeBox(s, end);
    else if ((e->type == 7 || e->type == kNcDrillCircle) && Pick_NcCircle(e, &s, &r))
        Geom_BoxAroundPoint(&b, s.x, s.y, r);
    else if (Pick_NcElementPosition(e, &s))
        b = Geom_MakeBox(s, s);
    else
        return b;
    Geom_InflateBox(&b, toolSize(l, e) / 2, toolSize(l, e) / 2);
    return b;
}

// A circle kept in the body: its line touches the box (the hit: the box's centre twice).
bool circleHit(const NcElement* e, Box box, PickHit* hit)
{
    GeomPoint c{};
    int32_t r = 0;
    if (!Pick_NcCircle(e, &c, &r) || !Geom_BoxMeetsCircle(box, c.x, c.y, r))
        return false;
    GeomPoint mid{Geom_Narrow((int64_t(box.xmin) + box.xmax) / 2), Geom_Narrow((int64_t(box.ymin) + box.ymax) / 2)};
    Pick_SetHit(hit, mid, mid);
    return true;
}

bool accepted(const PickFilter* f, const NcElement* e, const NcPoint* p)
{
    return Filt_AcceptsNcPoint(f, e->tool, e->type, p->kind, p->tab, kAllHitsShown) != 0;
}

// The first point of the list that touches the box, as a path drawn with the tool.
bool pathHit(const NcElement* e, int32_t tool, Box box, PickHit* hit)
{
    for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next) {
        GeomPoint at = Nc_GetPointPos(p);
        if (p->kind == kNcPoint || p->kind == kNcPlunge) {
            const NcPoint* n = Nc_GetNextNonTabPoint(p);
            GeomPoint q = n ? Nc_GetPointPos(n) : at;
            if (Geom_BoxHolds(box, at) || Geom_BoxHolds(box, q)) {
                GeomPoint h = Geom_BoxHolds(box, at) ? at : q;
                Pick_SetHit(hit, h, h);
                return true;
            }
            if (Geom_SegmentCrossesRect(at.x, at.y, q.x, q.y, box)) {
                Pick_SetHit(hit, at, q);
                return true;
            }
        } else if (p->kind == kNcArc || p->kind == kNcPlungeArc) {
            GeomPoint s{}, end{}, c{};
            if (Nc_GetArcGeometry(p, &s, &end, &c) && Pick_ArcMeetsBox(c, s, end, box, hit))
                return true;
        } else if (p->kind == kNcTab) {
            Box tab{};
            Geom_BoxAroundPoint(&tab, at.x, at.y, tool / 2);
            if (Geom_BoxesOverlap(tab, box)) {
                Pick_SetHit(hit, at, at);
                return true;
            }
        }
    }
    return false;
}

bool pointInWindow(const NcElement* e, Box box, PickHit* hit)
{
    for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next) {
        GeomPoint at = Nc_GetPointPos(p);
        if (Geom_BoxHolds(box, at)) {
            Pick_SetHit(hit, at, at);
            return true;
        }
    }
    return false;
}

bool slotHit(const NcElement* e, Box box, PickHit* hit)
{
    GeomPoint s{}, end{};
    if (!Pick_NcSlotEnds(e, &s, &end))
        return false;
    if (Geom_BoxHolds(box, s) || Geom_BoxHolds(box, end)) {
        GeomPoint h = Geom_BoxHolds(box, s) ? s : end;
        Pick_SetHit(hit, h, h);
        return true;
    }
    if (!Geom_SegmentCrossesRect(s.x, s.y, end.x, end.y, box))
        return false;
    Pick_SetHit(hit, s, end);
    return true;
}

// The exact test of the finder, by element type; sets the pick hit.
bool elementHit(Workspace* w, const Layer* l, const NcElement* e, Box box)
{
    PickHit* hit = Pick_HitOf(w);
    Box ext = elementBox(w, l, e);
    if (ext.xmin > ext.xmax || !Geom_BoxesOverlap(ext, box))
        return false;
    bool points = Nc_GetElementFirstPoint(e) != nullptr;
    switch (e->type) {
    case kNcMillPath: return pathHit(e, toolSize(l, e), box, hit);
    case 7: return points ? pathHit(e, toolSize(l, e), box, hit) : circleHit(e, box, hit);
    case kNcPlatedDrill:
    case kNcUnplatedDrill: return pointInWindow(e, box, hit);
    case kNcDrillCircle: return points ? pointInWindow(e, box, hit) : circleHit(e, box, hit);
    case kNcDrilledText:
    case kNcOptionalStop:
    case kNcOperatorMessage:
        Pick_SetHit(hit, GeomPoint{ext.xmin, ext.ymin}, GeomPoint{ext.xmax, ext.ymax});
        return true;
    case 5:
    case kNcDrillSlot: return slotHit(e, box, hit);
    default:
        return false;
    }
}

// The exact test of the element collector; notes no pick hit.
bool touchesWindow(const Layer* l, const NcElement* e, Box window)
{
    bool touches = false;
    bool points = Nc_GetElementFirstPoint(e) != nullptr;
    switch (e->type) {
    case kNcMillPath: touches = pathHit(e, toolSize(l, e), window, nullptr); break;
    case 7: touches = points ? pathHit(e, toolSize(l, e), window, nullptr) : circleHit(e, window, nullptr); break;
    case kNcPlatedDrill:
    case kNcUnplatedDrill: touches = pointInWindow(e, window, nullptr); break;
    case kNcDrillCircle: touches = points ? pointInWindow(e, window, nullptr) : circleHit(e, window, nullptr); break;
    case kNcDrilledText:
    case kNcOptionalStop:
    case kNcOperatorMessage:
        touches = true;
        break;
    case 5:
    case kNcDrillSlot: {
        GeomPoint s{}, end{};
        touches = Pick_NcSlotEnds(e, &s, &end) && Geom_SegmentMeetsBox(s.x, s.y, end.x, end.y, window);
        break;
    }
    default:
        break;
    }
    return touches;
}

bool contextApplies(Workspace* w) { return Pick_IsLayerEditor(w) || Pick_IsPanelContext(w); }

// The flash layer to walk from: the recorded one while it is still a flash layer (with the
// element to continue after), else the first.
Layer* resumeLayer(PickFindState* s, const PickFilter* f)
{
    auto* l = static_cast<Layer*>(s->container);
    if (l && Filt_HasFlashLayer(f, l))
        return l;
    s->cursor = nullptr;
    s->object = nullptr;
    return Filt_FirstFlashLayer(f);
}

// The start of a find: false when the kind may not search here (the state untouched); else the
// flash layer to walk from, the kind set when no search was under way.
bool beginFind(Workspace* w, PickFilter* f, int kind, Layer** layer)
{
    PickFindState* s = f ? &f->iteration : nullptr;
    if (!s || !Pick_StateAllows(s, kind) || !contextApplies(w))
        return false;
    if (s->kind == 0)
        *s = PickFindState{nullptr, nullptr, nullptr, nullptr, nullptr, kind};
    *layer = resumeLayer(s, f);
    return true;
}

SelItem* none(PickFindState* s)
{
    Pick_ClearFindState(s);
    return nullptr;
}

} // namespace

int Pick_NcElementPosition(const NcElement* e, GeomPoint* at)
{
    if (!e || !at)
        return 0;
    if (const NcPoint* first = Nc_GetElementFirstPoint(e)) {
        *at = Nc_GetPointPos(first);
        return 1;
    }
    if (e->type != kNcDrilledText && e->type != kNcOptionalStop && e->type != kNcOperatorMessage)
        return 0;
    *at = GeomPoint{e->values.body[0], e->values.body[1]};
    return 1;
}

int Pick_NcSlotEnds(const NcElement* e, GeomPoint* start, GeomPoint* end)
{
    if (!e || !start || !end || (e->type != 5 && e->type != kNcDrillSlot))
        return 0;
    const NcPoint* first = Nc_GetElementFirstPoint(e);
    if (!first) {
        *start = GeomPoint{e->values.body[0], e->values.body[1]};
        *end = GeomPoint{e->values.body[2], e->values.body[3]};
        return 1;
    }
    const NcPoint* last = first;
    while (last->next)
        last = last->next;
    *start = Nc_GetPointPos(first);
    *end = Nc_GetPointPos(last);
    return 1;
}

int Pick_NcCircle(const NcElement* e, GeomPoint* centre, int32_t* radius)
{
    if (!e || !centre || !radius || (e->type != kNcMillCircle && e->type != kNcDrillCircle) || e->values.body[2] <= 0)
        return 0;
    *centre = GeomPoint{e->values.body[0], e->values.body[1]};
    *radius = e->values.body[2];
    return 1;
}

SelItem* Pick_FindNcElement(Workspace* w, Box box, PickFilter* f)
{
    Layer* layer = nullptr;
    if (!beginFind(w, f, kPickNcElement, &layer))
        return nullptr;
    PickFindState* s = &f->iteration;
    bool panel = Pick_IsPanelContext(w);
    auto* last = static_cast<NcElement*>(s->cursor);
    for (; layer; layer = Filt_NextFlashLayer(f, layer), last = nullptr) {
        NcElement* e = last ? nextElement(last, panel) : firstElement(layer, panel);
        for (; e; e = nextElement(e, panel)) {
            if (!Filt_AcceptsNcElement(f, e->tool, e->type) || !elementHit(w, layer, e, box))
                continue;
            *s = PickFindState{layer, e, nullptr, nullptr, nullptr, kPickNcElement};
            if (SelItem* r = SelList_NewItem(kSelNcElement, layer, e, nullptr, nullptr))
                return r;
        }
    }
    return none(s);
}

SelItem* Pick_FindNcPoint(Workspace* w, Box box, PickFilter* f)
{
    Layer* layer = nullptr;
    if (!beginFind(w, f, kPickNcPoint, &layer))
        return nullptr;
    PickFindState* s = &f->iteration;
    bool panel = Pick_IsPanelContext(w);
    auto* e = static_cast<NcElement*>(s->cursor);
    auto* last = static_cast<NcPoint*>(s->object);
    for (; layer; layer = Filt_NextFlashLayer(f, layer), e = nullptr) {
        for (e = e ? e : firstElement(layer, panel); e; e = nextElement(e, panel), last = nullptr) {
            for (NcPoint* p = last ? last->next : Nc_GetElementFirstPoint(e); p; p = p->next) {
                if (!accepted(f, e, p) || !Geom_BoxHolds(box, Nc_GetPointPos(p)))
                    continue;
                *s = PickFindState{layer, e, p, nullptr, nullptr, kPickNcPoint};
                if (SelItem* r = SelList_NewItem(kSelNcPoint, layer, e, p, nullptr))
                    return r;
            }
        }
    }
    return none(s);
}

int Pick_CollectNcElements(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list)
{
    if (!f)
        return 0;
    bool panel = Pick_IsPanelContext(w);
    int count = 0;
    for (Layer* layer = Filt_FirstFlashLayer(f); layer; layer = Filt_NextFlashLayer(f, layer))
        for (NcElement* e = firstElement(layer, panel); e; e = nextElement(e, panel)) {
            if (e->highlight || !Filt_AcceptsNcElement(f, e->tool, e->type))
                continue;
            Box ext = elementBox(w, layer, e);
            bool apart = ext.xmin > ext.xmax || !Geom_BoxesOverlap(ext, box);
            bool counts = apart                            ? outside != 0
                          : Geom_BoxInBox(ext, box) == 1   ? outside == 0
                          : Geom_BoxInBox(box, ext) == 1   ? crossing && touchesWindow(layer, e, box)
                                                           : touchesWindow(layer, e, box);
            if (counts && ++count)
                Sel_AppendOrRelease(list, SelList_NewItem(kSelNcElement, layer, e, nullptr, nullptr));
        }
    return count;
}

int Pick_CollectNcPoints(Workspace* w, Box box, int crossing, int outside, PickFilter* f, SelList* list)
{
    if (!f)
        return 0;
    bool panel = Pick_IsPanelContext(w);
    int count = 0;
    for (Layer* layer = Filt_FirstFlashLayer(f); layer; layer = Filt_NextFlashLayer(f, layer))
        for (NcElement* e = firstElement(layer, panel); e; e = nextElement(e, panel))
            for (NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next) {
                if (p->flag || !accepted(f, e, p))
                    continue;
                GeomPoint at = Nc_GetPointPos(p);
                Box b{};
                Geom_BoxAroundPoint(&b, at.x, at.y, toolSize(layer, e) / 2);
                bool counts = !Geom_BoxesOverlap(b, box) ? outside != 0
                              : Geom_BoxInBox(b, box) == 1 ? outside == 0
                                                           : crossing != 0;
                if (counts && ++count)
                    Sel_AppendOrRelease(list, SelList_NewItem(kSelNcPoint, layer, e, p, nullptr));
            }
    return count;
}
