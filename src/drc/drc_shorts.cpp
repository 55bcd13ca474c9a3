// The net check's short test: copper of one net that touches copper of another. Each net is
// compared with the nets after it and with the objects outside nets, only where their boxes meet.
#include "drc/drc_shorts.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "analysis/ana_services.h"
#include "analysis/net_check.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_meter.h"
#include "drc/drc_distance.h"
#include "drc/drc_touch.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "polyengine/poly_build.h"
#include "model/model_move.h"
#include "model/item_ref.h"
#include "model/item_ops.h"
#include "model/comp.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "drc/drc_pads.h"
#include "model/via.h"

namespace {

constexpr int kMsgShorts = 538;
// Used as the circle size where a finding has no size of its own, and as the lower limit where the
// size comes from an aperture.
constexpr int32_t kShortMarker = 317500;
constexpr int kMsgNetCheck = 760; // the net check's own short line
constexpr int kShortText = 7;

// What each test needs besides the two objects. The records belong to the caller and must outlive
// the walk. A non-zero centreLine leaves out flash against flash and the pad shape tests, so that
// pads count by their centre point, and it is handed to the item test as crossingOnly.
struct ShortWalk {
    NetCheckRun* run;
    Workspace* w;
    const std::vector<NetExtent>* records;
    int centreLine;
};

// A record without a net stands for the objects outside nets. This helper and the two below then
// give the design's loose items, the editor's node list and the free vias, so the tests need no
// separate case for them.
SList* itemsOf(Workspace* w, const NetExtent& r) { return r.net ? r.net->objects : Dsn_Items(w); }
SList* nodesOf(Workspace* w, const NetExtent& r)
{
    int isDesign = 0;
    return r.net ? r.net->nodes : Node_EditorList(w, &isDesign);
}
SList* viasOf(Workspace* w, const NetExtent& r)
{
    DesignData* d = Dsn_Of(w);
    return r.net ? r.net->vias : d ? d->freeVias : nullptr;
}

bool onPlane(const Layer* l) { return l && l->type == kLayerTypePlane; }
// Items of other kinds take no part in the short test, whichever side they are on.
bool shortKind(const Item* i)
{
    const int k = Item_GetKind(i);
    return k == kItemLine || k == kItemArc || k == kItemText || k == kItemPolygon;
}
const Aperture* apertureOf(Workspace* w, int32_t index) { return Dcode_GetAperture(Dcode_TableOf(w), index); }
Box itemBox(Workspace* w, const Item* i)
{
    Box b{};
    Item_Extents(&b, w, i);
    return b;
}

// The flashes of a via's padstack on the net layers.
Box viaBox(Workspace* w, const Via* v)
{
    // Starts inside out, so the first flash replaces all four sides. The sides are listed as xmin,
    // ymax, xmax, ymin.
    Box box{kGeomLimit, -kGeomLimit, -kGeomLimit, kGeomLimit};
    for (Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next) {
        const int32_t ap = Pstk_PadAperture(v->padstack, l);
        if (ap < 0 || !Net_IsNetLayerType(l))
            continue;
        const Box f = Drc_FlashExtents(w, v->x, v->y, ap);
        box = Box{std::min(box.xmin, f.xmin), std::max(box.ymax, f.ymax), std::max(box.xmax, f.xmax),
                  std::min(box.ymin, f.ymin)};
    }
    // Still inside out means that no net layer gave a pad. The via then counts by its point, so it
    // can still meet other boxes.
    if (box.xmin > box.xmax)
        box = Box{v->x, v->y, v->x, v->y};
    return box;
}

// A pin's pads: one flash per net layer where the component gives it a pad, at the placed pin.
struct PinFlash {
    GeomPoint at;
    int32_t aperture;
    Layer* layer;
};

// The list node carries the pin in data and its placed component in aux. The pin's own coordinates
// are relative to the component and have to be moved to the board before any comparison.
GeomPoint pinPoint(const ListNode* e)
{
    const Pin* pin = static_cast<const Pin*>(e->data);
    GeomPoint p{pin->x, pin->y};
    XfPoint_ComponentPointToWorld(static_cast<const PlacedComp*>(e->aux), &p);
    return p;
}

std::vector<PinFlash> pinFlashes(Workspace* w, const ListNode* e)
{
    std::vector<PinFlash> out;
    const GeomPoint at = pinPoint(e);
    for (Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next) {
        if (!Net_IsNetLayerType(l))
            continue;
        // A negative aperture means no pad on this layer, so the result holds at most one flash
        // per layer and may be empty.
        const int32_t ap = Pin_PadApertureOnLayerMapped(w, static_cast<const PlacedComp*>(e->aux),
                                                        static_cast<const Pin*>(e->data), l);
        if (ap >= 0)
            out.push_back(PinFlash{at, ap, l});
    }
    return out;
}

Box pinBox(Workspace* w, const ListNode* e)
{
    const GeomPoint at = pinPoint(e);
    // Starts from the pin's point and not from an inside-out box, so a pin without pads still has
    // a valid box.
    Box box{at.x, at.y, at.x, at.y};
    for (const PinFlash& f : pinFlashes(w, e)) {
        const Box b = Drc_FlashExtents(w, f.at.x, f.at.y, f.aperture);
        box = Box{std::min(box.xmin, b.xmin), std::max(box.ymax, b.ymax), std::max(box.xmax, b.xmax),
                  std::min(box.ymin, b.ymin)};
    }
    return box;
}

// A record without a net has no pins here, so pins that belong to no net are not compared.
const ListNode* firstPin(const NetExtent& r) { return r.net && r.net->pins ? r.net->pins->head : nullptr; }

// The first box is copied instead of merged. Otherwise the zero box the callers start with would
// pull the origin into every result.
void grow(Box* into, Box b, bool* any)
{
    *into = *any ? Box{std::min(into->xmin, b.xmin), std::max(into->ymax, b.ymax), std::max(into->xmax, b.xmax),
                       std::min(into->ymin, b.ymin)}
                 : b;
    *any = true;
}

// Flash against flash on one net layer: the finding is a circle between the centres whose radius
// is their distance.
int flashAgainstFlash(ShortWalk* s, Net* net, GeomPoint a, int32_t apA, GeomPoint b, int32_t apB, Layer* layer)
{
    // Plane layers are left out here because vias meet plane areas in viaAgainstPlanes instead.
    if (!layer || !Net_IsNetLayerType(layer) || onPlane(layer))
        return 0;
    // The cheap box test comes first, so the exact shape test runs only for flashes that are near
    // each other.
    if (!Geom_BoxesOverlap(Drc_FlashExtents(s->w, a.x, a.y, apA), Drc_FlashExtents(s->w, b.x, b.y, apB)))
        return 0;
    if (!Drc_FlashesTouch(apertureOf(s->w, apA), a.x, a.y, apertureOf(s->w, apB), b.x, b.y))
        return 0;
    // The sum is taken in 64 bits: two coordinates of 2,000,000,000 add up to more than an int32_t
    // holds, while their middle fits again.
    const int32_t mx = int32_t((int64_t{a.x} + b.x) / 2), my = int32_t((int64_t{a.y} + b.y) / 2);
    // Pads on one place have no distance to draw: the marker's own size then.
    const int32_t apart = Geom_Distance(a.x, a.y, b.x, b.y);
    // The result is the report's answer and not whether a short was found. Non-zero passes up
    // through all the callers and ends the walk; zero lets the search go on after a reported
    // short.
    return NetCheck_ReportCircle(s->run, net, layer, mx, my, apart > 0 ? apart : kShortMarker, kMsgShorts, 1);
}

// A flash of the net on its layer against an item of another net.
int flashAgainstItem(ShortWalk* s, Net* net, GeomPoint at, int32_t ap, Layer* layer, Item* item)
{
    if (item->layer != layer || onPlane(layer) || !shortKind(item))
        return 0;
    const Box box = Drc_FlashExtents(s->w, at.x, at.y, ap);
    if (!Geom_BoxesOverlap(box, itemBox(s->w, item)))
        return 0;
    // Text counts as touched once the boxes meet. Other items are tested by the flash centre
    // first, then by the flash shape, unless only centre lines count or the aperture is not a real
    // one.
    const bool contact = Item_GetKind(item) == kItemText || Drc_PointOnItem(at.x, at.y, box, item, 0) ||
                         (!s->centreLine && Drc_IsRealDcode(s->w, ap) && Drc_FlashTouchesItem(s->w, at.x, at.y, ap, item));
    if (!contact)
        return 0;
    // The circle is at least the default size and grows to the larger side of the aperture, so it
    // is not smaller than the pad it marks.
    int32_t size = kShortMarker;
    if (const Aperture* a = apertureOf(s->w, ap))
        size = std::max(size, std::max(a->GetSizeX(), a->GetSizeY()));
    return NetCheck_ReportCircle(s->run, net, nullptr, at.x, at.y, size, kMsgNetCheck, kShortText);
}

// A via of the net against an item: by its pad on the item's layer, else by its point.
int viaAgainstItem(ShortWalk* s, Net* net, const Via* v, Item* item)
{
    Layer* layer = item->layer;
    const int32_t ap = Pstk_PadAperture(v->padstack, layer);
    // With a pad on the layer the pad test decides alone; the point test below is only for a via
    // that passes the layer without one.
    if (ap >= 0)
        return flashAgainstItem(s, net, GeomPoint{v->x, v->y}, ap, layer, item);
    if (onPlane(layer) || !shortKind(item) || !Drc_PadstackOnLayer(s->w, v->padstack, layer))
        return 0;
    const Box point{v->x, v->y, v->x, v->y};
    const bool contact = Drc_PointOnItem(v->x, v->y, point, item, 0) ||
                         (!s->centreLine && Drc_PointInDrawnItem(s->w, v->x, v->y, item));
    return contact ? NetCheck_ReportCircle(s->run, net, nullptr, v->x, v->y, kShortMarker, kMsgNetCheck, kShortText) : 0;
}

int pinAgainstItem(ShortWalk* s, Net* net, const ListNode* e, Item* item)
{
    // There is at most one flash per layer, so the first match settles the answer, whether or not
    // it touches.
    for (const PinFlash& f : pinFlashes(s->w, e))
        if (f.layer == item->layer)
            return flashAgainstItem(s, net, f.at, f.aperture, f.layer, item);
    Layer* layer = item->layer;
    const auto* comp = static_cast<const PlacedComp*>(e->aux);
    const auto* pin = static_cast<const Pin*>(e->data);
    // A pin without a pad on the item's layer is tested by its point, but only when its kind is 2
    // and Drc_PinOnLayer accepts the layer.
    if (onPlane(layer) || !shortKind(item) || pin->kind != 2 || !Drc_PinOnLayer(s->w, comp, pin, layer))
        return 0;
    const GeomPoint at = pinPoint(e);
    const Box point{at.x, at.y, at.x, at.y};
    const bool contact = Drc_PointOnItem(at.x, at.y, point, item, 0) ||
                         (!s->centreLine && Drc_PointInDrawnItem(s->w, at.x, at.y, item));
    return contact ? NetCheck_ReportCircle(s->run, net, nullptr, at.x, at.y, kShortMarker, kMsgNetCheck, kShortText)
                   : 0;
}

// A flash of the net under test against every pin pad of the record on its layer.
int flashAgainstPins(ShortWalk* s, Net* net, GeomPoint at, int32_t ap, Layer* layer, const NetExtent& r)
{
    for (const ListNode* e = firstPin(r); e; e = e->next)
        for (const PinFlash& f : pinFlashes(s->w, e))
            if (f.layer == layer && flashAgainstFlash(s, net, at, ap, f.at, f.aperture, layer))
                return 1;
    return 0;
}

// A pin of the net under test: each of its pads as a node of its layer.
int pinAgainstRecord(ShortWalk* s, Net* net, const ListNode* e, const NetExtent& r)
{
    for (const PinFlash& f : pinFlashes(s->w, e)) {
        if (!s->centreLine) {
            for (NetNode* o = Node_First(nodesOf(s->w, r)); o; o = Node_Next(o))
                if (o->layer == f.layer && flashAgainstFlash(s, net, f.at, f.aperture, {o->x, o->y}, o->aperture, f.layer))
                    return 1;
            for (Via* v = Via_First(viasOf(s->w, r)); v; v = v->next) {
                const int32_t ap = Pstk_PadAperture(v->padstack, f.layer);
                if (ap >= 0 && flashAgainstFlash(s, net, f.at, f.aperture, {v->x, v->y}, ap, f.layer))
                    return 1;
            }
            if (flashAgainstPins(s, net, f.at, f.aperture, f.layer, r))
                return 1;
        }
    }
    // Items are walked outside the flash loop, because pinAgainstItem picks the flash itself and
    // also handles an item on a layer where the pin has no pad.
    for (Item* i = Item_First(itemsOf(s->w, r)); i; i = i->next)
        if (pinAgainstItem(s, net, e, i))
            return 1;
    return 0;
}

int nodeAgainstRecord(ShortWalk* s, Net* net, const NetNode* n, const NetExtent& r)
{
    const GeomPoint at{n->x, n->y};
    // Pad against pad has no meaning for centre lines, so in that mode only the items below are
    // tested.
    if (!s->centreLine) {
        for (NetNode* o = Node_First(nodesOf(s->w, r)); o; o = Node_Next(o))
            if (o->layer == n->layer && flashAgainstFlash(s, net, at, n->aperture, {o->x, o->y}, o->aperture, n->layer))
                return 1;
        for (Via* v = Via_First(viasOf(s->w, r)); v; v = v->next) {
            const int32_t ap = Pstk_PadAperture(v->padstack, n->layer);
            if (ap >= 0 && flashAgainstFlash(s, net, at, n->aperture, {v->x, v->y}, ap, n->layer))
                return 1;
        }
        if (flashAgainstPins(s, net, at, n->aperture, n->layer, r))
            return 1;
    }
    for (Item* i = Item_First(itemsOf(s->w, r)); i; i = i->next)
        if (flashAgainstItem(s, net, at, n->aperture, n->layer, i))
            return 1;
    return 0;
}

// A via with a thermal (or no pad) on a plane layer connects the plane area it stands in, the first
// that holds its point: an area of another net is a short at the via; an area of nobody becomes
// the via's net's, as the net check gives unowned plane areas to the nets that reach them.
int viaAgainstPlanes(ShortWalk* s, Net* net, Via* v)
{
    for (Layer* l = Layer_CurrentList(s->w)->head; l; l = l->next) {
        if (!Drc_PlaneLayerPadIsThermal(s->w, v->padstack, l) || !Drc_PadstackOnLayer(s->w, v->padstack, l))
            continue;
        for (ItemRef* r = Item_FirstRef(l->itemRefs); r; r = r->next) {
            Item* area = r->item;
            // Only polygons of this type that hold the via's point count. Once one is found the
            // walk of this layer ends, through the report or the break.
            if (Item_GetKind(area) != kItemPolygon || area->poly.polyType != kPolyType2 ||
                !PolyEng_IsPointInPolygonItem(v->x, v->y, area))
                continue;
            Net* owner = Item_GetOwner(area);
            if (owner && owner != net)
                return NetCheck_ReportCircle(s->run, net, l, v->x, v->y, kShortMarker, kMsgShorts, 2);
            // This changes the design during the check, and later results depend on it. If vias of
            // nets A and B both stand in an unowned area, A takes it when it is checked first, and
            // B's via is then reported as a short. The break that follows also keeps the loop from
            // stepping on from a reference whose item has just moved.
            if (!owner)
                Item_MoveUndo(s->w, area, Dsn_Items(s->w), net->objects, net);
            break;
        }
    }
    return 0;
}

int viaAgainstRecord(ShortWalk* s, Net* net, const Via* v, const NetExtent& r)
{
    // Items come first because they are tested in both modes; everything after the centreLine
    // return is pad against pad.
    for (Item* i = Item_First(itemsOf(s->w, r)); i; i = i->next)
        if (Net_IsNetLayerType(i->layer) && viaAgainstItem(s, net, v, i))
            return 1;
    if (s->centreLine)
        return 0;
    for (NetNode* o = Node_First(nodesOf(s->w, r)); o; o = Node_Next(o)) {
        const int32_t ap = Pstk_PadAperture(v->padstack, o->layer);
        if (ap >= 0 && !onPlane(o->layer) &&
            flashAgainstFlash(s, net, {o->x, o->y}, o->aperture, {v->x, v->y}, ap, o->layer))
            return 1;
    }
    // Two vias can meet on several layers, so every layer where both have a pad is tried until a
    // report asks to stop.
    for (Via* o = Via_First(viasOf(s->w, r)); o; o = o->next)
        for (Layer* l = s->w->layers->head; l; l = l->next) {
            const int32_t a = Pstk_PadAperture(v->padstack, l), b = Pstk_PadAperture(o->padstack, l);
            if (a >= 0 && b >= 0 && flashAgainstFlash(s, net, {v->x, v->y}, a, {o->x, o->y}, b, l))
                return 1;
        }
    for (Layer* l = s->w->layers->head; l; l = l->next) {
        const int32_t a = Pstk_PadAperture(v->padstack, l);
        if (a >= 0 && flashAgainstPins(s, net, {v->x, v->y}, a, l, r))
            return 1;
    }
    return 0;
}

// Items of two nets on one layer: the touching point is taken as the middle of their boxes' overlap.
// Two items touch when their drawn shapes do, each drawn with the pen of its own record.
bool itemsTouch(Workspace* w, Item* a, Item* b, Box boxB, int crossingOnly)
{
    // Each item's own drawing attributes give its aperture, so two lines of different widths are
    // compared with their real outlines.
    DrawAttr attrA{}, attrB{};
    Item_DrawAttrOf(&attrA, a);
    Item_DrawAttrOf(&attrB, b);
    return Drc_ItemsTouch(w, a, Dcode_ApertureOfRecord(w, &attrA), b, Dcode_ApertureOfRecord(w, &attrB), boxB,
                          crossingOnly, 0) != 0;
}

// The roles are turned round here: the record's nodes, vias and pins are tested against the item
// of the net under test, which is still the net reported.
int itemAgainstRecord(ShortWalk* s, Net* net, Item* item, Box box, const NetExtent& r)
{
    for (NetNode* o = Node_First(nodesOf(s->w, r)); o; o = Node_Next(o))
        if (o->layer == item->layer && flashAgainstItem(s, net, {o->x, o->y}, o->aperture, o->layer, item))
            return 1;
    for (Via* v = Via_First(viasOf(s->w, r)); v; v = v->next)
        if (viaAgainstItem(s, net, v, item))
            return 1;
    for (const ListNode* e = firstPin(r); e; e = e->next)
        if (pinAgainstItem(s, net, e, item))
            return 1;
    for (Item* o = Item_First(itemsOf(s->w, r)); o; o = o->next) {
        if (o->layer != item->layer || !shortKind(o))
            continue;
        const Box ob = itemBox(s->w, o);
        if (!Geom_BoxesOverlap(box, ob) || !itemsTouch(s->w, item, o, ob, s->centreLine))
            continue;
        // The overlap runs from the larger minimum to the smaller maximum. Boxes spanning 0 to 100
        // and 60 to 200 overlap from 60 to 100, which puts the marker at 80.
        const int32_t x = int32_t((int64_t{std::max(box.xmin, ob.xmin)} + std::min(box.xmax, ob.xmax)) / 2);
        const int32_t y = int32_t((int64_t{std::max(box.ymin, ob.ymin)} + std::min(box.ymax, ob.ymax)) / 2);
        if (NetCheck_ReportCircle(s->run, net, nullptr, x, y, kShortMarker, kMsgNetCheck, kShortText))
            return 1;
    }
    return 0;
}

// Runs the test on each record of another net whose box meets the object's box, until one returns
// non-zero. The net comparison is what drops the net's own record when a single net is checked
// against the full list.
template <class F> int againstLater(ShortWalk* s, const NetExtent& own, Box box, F test)
{
    for (const NetExtent& r : *s->records)
        if (r.net != own.net && &r != &own && Geom_BoxesOverlap(r.box, box) && test(r))
            return 1;
    return 0;
}

} // namespace

// When any comes back false the net has no objects and the returned box means nothing, so callers
// must look at the flag first.
Box Drc_NetExtents(Workspace* w, const Net* net, bool* any)
{
    Box box{};
    *any = false;
    for (Item* i = Item_First(net->objects); i; i = i->next)
        grow(&box, itemBox(w, i), any);
    for (NetNode* n = Node_First(net->nodes); n; n = Node_Next(n))
        grow(&box, Drc_PadExtents(w, n), any);
    for (Via* v = Via_First(net->vias); v; v = v->next)
        grow(&box, viaBox(w, v), any);
    for (const ListNode* e = net->pins ? net->pins->head : nullptr; e; e = e->next)
        grow(&box, pinBox(w, e), any);
    return box;
}

std::vector<NetExtent> Drc_BuildNetExtents(Workspace* w)
{
    std::vector<NetExtent> out;
    for (Net* net = Net_DesignList(w)->head; net; net = net->next) {
        bool any = false;
        const Box b = Drc_NetExtents(w, net, &any);
        // An empty net keeps its place in the list but gets an inside-out box, with xmin 0 right
        // of xmax -1. A plain zero box would seem to meet objects at the origin.
        out.push_back(NetExtent{net, any ? b : Box{0, -kGeomLimit, -1, kGeomLimit}});
    }
    Box free{};
    bool any = false;
    // Its null net makes the list helpers return the objects outside nets.
    NetExtent none{nullptr, {}};
    for (Item* i = Item_First(itemsOf(w, none)); i; i = i->next)
        grow(&free, itemBox(w, i), &any);
    for (NetNode* n = Node_First(nodesOf(w, none)); n; n = Node_Next(n))
        grow(&free, Drc_PadExtents(w, n), &any);
    for (Via* v = Via_First(viasOf(w, none)); v; v = v->next)
        grow(&free, viaBox(w, v), &any);
    // This record is added last, and only when there is something in it. Drc_NetShortsWorker
    // relies on that place, so that the part of the list after any net still holds it.
    if (any)
        out.push_back(NetExtent{nullptr, free});
    return out;
}

int Drc_CheckNetShorts(NetCheckRun* run, Net* net, const std::vector<NetExtent>& later, int centreLine)
{
    ShortWalk s{run, run->w, &later, centreLine};
    Workspace* w = run->w;
    // The box stays empty, since againstLater uses only the net of this record and gets the
    // object's box separately.
    const NetExtent own{net, {}};
    int objects = 0;
    for (Item* i = Item_First(net->objects); i; i = i->next)
        ++objects;
    for (NetNode* n = Node_First(net->nodes); n; n = Node_Next(n))
        ++objects;
    for (Via* v = Via_First(net->vias); v; v = v->next)
        ++objects;
    for (const ListNode* e = net->pins ? net->pins->head : nullptr; e; e = e->next)
        ++objects;
    // Small nets run without a meter. The count above 100 also means that the percentage below
    // does not divide by zero.
    const bool meter = objects > 100;
    char title[160];
    std::snprintf(title, sizeof title, Msg_GetText(kMsgShorts, 3), net->name);
    if (meter)
        Meter_Update(title, 0);
    int visited = 0, shown = 0, stop = 0;
    auto step = [&]() {
        if (!meter)
            return true;
        const int percent = int(100LL * ++visited / objects);
        // The meter moves only in steps of at least 4 percent: with 200 objects the first update
        // comes at the eighth. A zero answer from the meter stops the walk.
        if (percent >= shown + 4) {
            shown = percent;
            return Meter_Update(nullptr, percent) != 0;
        }
        return true;
    };
    for (NetNode* n = Node_First(net->nodes); n && !stop; n = Node_Next(n)) {
        if (!step())
            stop = 1;
        else if (!onPlane(n->layer))
            stop = againstLater(&s, own, Drc_PadExtents(w, n), [&](const NetExtent& r) { return nodeAgainstRecord(&s, net, n, r); });
    }
    for (Via* v = Via_First(net->vias); v && !stop; v = v->next) {
        // This test does not look at the records, so it runs once per via and ahead of the pad
        // comparisons.
        if (!step())
            stop = 1;
        else if (Drc_HasPlaneConnection(w, v->padstack) && viaAgainstPlanes(&s, net, v))
            stop = 1;
        else
            stop = againstLater(&s, own, viaBox(w, v), [&](const NetExtent& r) { return viaAgainstRecord(&s, net, v, r); });
    }
    for (const ListNode* e = net->pins ? net->pins->head : nullptr; e && !stop; e = e->next) {
        if (!step())
            stop = 1;
        else
            stop = againstLater(&s, own, pinBox(w, e), [&](const NetExtent& r) { return pinAgainstRecord(&s, net, e, r); });
    }
    for (Item* i = Item_First(net->objects); i && !stop; i = i->next) {
        if (!step()) {
            stop = 1;
        } else if (shortKind(i) && !onPlane(i->layer)) {
            const Box box = itemBox(w, i);
            stop = againstLater(&s, own, box, [&](const NetExtent& r) { return itemAgainstRecord(&s, net, i, box, r); });
        }
    }
    // The loops leave through the stop flag and not by returning, so this last meter call is made
    // after an early stop as well.
    if (meter)
        Meter_Update(nullptr, -1);
    // Non-zero means that the meter or a report asked to stop. Shorts that were reported without
    // such an answer still give 0.
    return stop;
}

int Drc_NetShortsWorker(NetCheckRun* run, Net* only, int centreLine)
{
    if (!run || !run->w)
        return 0;
    std::vector<NetExtent> records = Drc_BuildNetExtents(run->w);
    for (size_t k = 0; k < records.size(); ++k) {
        Net* net = records[k].net;
        // The record without a net is never the one under test; its objects are met only as the
        // other side of a net's comparison.
        if (!net || (only && net != only))
            continue;
        // Each pair of nets once: the nets after this one, and the objects outside nets, which
        // come last; a single net is compared with every other record.
        std::vector<NetExtent> later(only ? records.begin() : records.begin() + long(k) + 1, records.end());
        // A stop in one net ends the whole run, so the nets after it are not checked.
        if (Drc_CheckNetShorts(run, net, later, centreLine))
            return 1;
    }
    return 0;
}

// The net check reaches the worker through this service pointer, so it has to be set before the
// check runs.
void Drc_RegisterNetShorts() { Ana_Services().checkNetShorts = Drc_NetShortsWorker; }
