// One layer's objects and pad positions for the database quality scans.
#include <algorithm>
#include <cstdio>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "drc/drc_index.h"
#include "drc/internal/dbq_layer.h"
#include "model/design_data.h"
#include "model/item_extents.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/pin.h"
#include "model/sel_item.h"
#include "model/via.h"
#include "picking/pick.h"
#include "walk/walk_obj.h"

constexpr int kMsgDbQuality = 792;

// Looks at the free vias first and then at each net's own list, stopping at the first via found.
// The answer chooses the rule by which isSmt judges every pad.
bool Dbq_DesignHasVias(Workspace* w)
{
    const DesignData* d = Dsn_Of(w);
    if (d && d->freeVias && d->freeVias->count > 0)
        return true;
    const NetList* nets = Net_DesignList(w);
    for (const Net* n = nets ? nets->head : nullptr; n; n = n->next)
        if (n->vias && n->vias->count > 0)
            return true;
    return false;
}

bool Dbq_DesignHasNets(Workspace* w)
{
    const NetList* nets = Net_DesignList(w);
    return nets && nets->head;
}

bool Dbq_IsCopper(const Layer* layer)
{
    const int32_t t = Layer_GetType(layer);
    return t == 0 || t == 1 || t == 3 || t == 14;
}

std::string Dbq_NetName(const Net* net) { return net ? std::string(net->name) : std::string(); }

// With kDbqEverywhere the area is not looked at, so its value does not matter then.
bool Dbq_BoxInArea(Box box, Box area, int32_t mode)
{
    return mode == kDbqEverywhere || Pick_BoxCounts(box, area, 1, mode == kDbqOutsideBox ? 1 : 0) != 0;
}

// Only a strictly smaller value wins, so among equal values the first one met keeps its place:
// against a minimum of 5000 another 5000 returns false, while 4999 replaces it. The minimum has to
// start high, since it is compared even before a first value is taken. All fields change together,
// so points, layer and net belong to the same finding.
bool Dbq_TakeMinimum(DbqStat* s, int64_t value, int32_t index, GeomPoint p1, GeomPoint p2, int32_t layer,
                     const std::string& net)
{
    if (value >= s->minimum)
        return false;
    s->valid = 1;
    s->minimum = value;
    s->index = index;
    s->p1 = p1;
    s->p2 = p2;
    s->layer = layer;
    s->net = net;
    return true;
}

std::string Dbq_MeterTitle(int message, const Layer* layer)
{
    char text[256];
    // The catalog text must take a number and then a name. Layer numbers count from 0 and are
    // shown from 1, and a title too long for the buffer is cut.
    std::snprintf(text, sizeof text, Msg_GetText(kMsgDbQuality, message), Layer_GetNumber(layer) + 1, Layer_GetName(layer));
    return text;
}

namespace {

constexpr int kLine = 1, kCircle = 4, kArc = 8, kPolygon = 32;

// The point a width figure names: a line's first vertex, a circle's leftmost point, an arc's start.
GeomPoint pointOf(ObjWalk* walker, const ObjHit& hit)
{
    // A circle centred at x 50000 with radius 20000 is named by the point at x 30000, level with
    // its centre.
    if (hit.kind == kCircle)
        return {hit.cx - hit.radius, hit.cy};
    if (hit.kind == kArc)
        return {hit.sx, hit.sy};
    WalkVertex v{};
    if (Walk_ObjVertexFirst(walker, &v) == kWalkFound)
        return {v.x, v.y};
    // When the walk gives no vertex, the corner of the hit's box stands in, so there is always a
    // point to report.
    return {hit.box.xmin, hit.box.ymin};
}

// One draw with an aperture: counted for the trace (with a net) or line figure.
void takeWidth(Workspace* w, const ObjHit& draw, GeomPoint at, const Layer* layer, const Net* net)
{
    const DcodeTable* t = Dcode_TableOf(w);
    // Draws with a width of 0 or more are left out, as are those whose aperture index is out of
    // range or has no aperture defined.
    if (draw.width >= 0 || !Dcode_IsValidIndex(t, draw.aperture) || !Dcode_GetAperture(t, draw.aperture))
        return;
    DbqStat& s = Dbq_State(w)->stats[net ? kDbqTrace : kDbqLine];
    // Counts every draw that passes, not only the ones that set a new minimum.
    ++s.count;
    Dbq_TakeMinimum(&s, Dcode_GetMaxSize(t, draw.aperture), draw.aperture, at, GeomPoint{}, Layer_GetNumber(layer),
                    Dbq_NetName(net));
}

// A polygon counts by its border and each fill draw.
void takePolygonWidths(Workspace* w, ObjWalk* walker, const ObjHit& hit, const Layer* layer, const Net* net)
{
    // Taken before the fill draws are walked, because it is also the fallback for a draw without a
    // vertex of its own.
    const GeomPoint first = pointOf(walker, hit);
    takeWidth(w, hit, first, layer, net);
    ObjHit draw{};
    for (int r = Walk_ObjDrawFirst(w, walker, &draw); r == kWalkFound; r = Walk_ObjDrawNext(w, walker, &draw)) {
        WalkVertex v{};
        const GeomPoint at = Walk_SubObjVertexFirst(walker, &v) == kWalkFound ? GeomPoint{v.x, v.y} : first;
        takeWidth(w, draw, at, layer, net);
    }
}

DbqEntry objectEntry(Workspace* w, ObjWalk* walker, const ObjHit& hit, Layer* layer, Box area, int32_t mode)
{
    DbqEntry e;
    e.shape.selKind = kSelObject;
    e.shape.layer = layer;
    e.shape.net = Walk_ObjGetNet(walker);
    e.aperture = hit.aperture;
    // Objects of the layer's own references are design items in place; a component's or a
    // symbol's are placed by the walk alone, so their item is not theirs to measure.
    Item* item = walker->state == 0 ? Walk_ObjGetCurrent(walker) : nullptr;
    if (item) {
        e.shape.item = item;
        Item_Extents(&e.shape.box, w, item);
        // An item is tested against the area itself; an object placed by the walk has only its box
        // to go by, so the two branches can judge similar shapes differently.
        e.inArea = mode == kDbqEverywhere || Pick_ItemWindowTest(w, item, area, 1, mode == kDbqOutsideBox) != 0;
    } else {
        Walk_HitExtentsWithAperture(&e.shape.box, w, &hit);
        e.inArea = Dbq_BoxInArea(e.shape.box, area, mode);
        // The drill-to-trace scan skips entries marked this way.
        e.measurable = false;
    }
    return e;
}

} // namespace

void Dbq_CollectObjects(Workspace* w, Layer* layer, Box area, int32_t mode, bool widths, std::vector<DbqEntry>* out)
{
    ObjWalk* walker = nullptr;
    ObjHit hit{};
    for (int r = Walk_ObjFirst(w, layer, &walker, &hit); r == kWalkFound; r = Walk_ObjNext(w, walker, &hit)) {
        DbqEntry e = objectEntry(w, walker, hit, layer, area, mode);
        // Widths are taken only inside the area, yet the entry is stored either way with its
        // inArea flag, so callers must check the flag themselves where the area matters.
        if (widths && e.inArea) {
            if (hit.kind == kPolygon)
                takePolygonWidths(w, walker, hit, layer, e.shape.net);
            else if (hit.kind == kLine || hit.kind == kCircle || hit.kind == kArc)
                takeWidth(w, hit, pointOf(walker, hit), layer, e.shape.net);
        }
        out->push_back(e);
    }
}

namespace {

// With vias in the design: a flash and a single-pad pin are SMT, a via and a padstack pin are
// not. Without: a rectangle-like pad is.
bool isSmt(Workspace* w, const PadWalk* walker, int32_t aperture, bool hasVias)
{
    // Without vias there is nothing to tell surface pads from drilled ones by their origin, so the
    // aperture's shape decides.
    if (!hasVias)
        return Dcode_IsRectLike(Dcode_TableOf(w), aperture);
    if (Walk_PadGetVia(walker))
        return false;
    // The pin is asked for only in walker state 5; pads met in other states that are not vias fall
    // through and count as SMT.
    if (const Pin* pin = walker->state == 5 ? Walk_PadGetPin(walker) : nullptr)
        return Pin_GetKind(pin) == kPinSinglePad;
    return true;
}

} // namespace

void Dbq_CollectPads(Workspace* w, Layer* layer, Box area, int32_t mode, bool hasVias, std::vector<DbqEntry>* out)
{
    PadWalk* walker = nullptr;
    PadHit hit{};
    for (int r = Walk_PadFirst(w, layer, &walker, &hit); r == kWalkFound; r = Walk_PadNext(w, walker, &hit)) {
        DbqEntry e;
        e.shape.selKind = kSelNode;
        e.shape.layer = layer;
        e.shape.at = GeomPoint{hit.x, hit.y};
        e.shape.aperture = hit.aperture;
        e.shape.net = Walk_PadGetNet(walker);
        e.aperture = hit.aperture;
        // The box starts as the bare pad location and is then widened by the aperture's extents
        // there; the area test and the index both use the widened box, so this order matters.
        e.shape.box = Box{hit.x, hit.y, hit.x, hit.y};
        Item_AddApertureExtentsAt(w, hit.aperture, &e.shape.box);
        e.inArea = Dbq_BoxInArea(e.shape.box, area, mode);
        e.smt = isSmt(w, walker, hit.aperture, hasVias);
        out->push_back(e);
    }
}

// Entries are added in vector order, which is what lets a search result serve as a subscript into
// the same vector. Build comes once, after the last add and before any search; an empty vector
// still gets its build.
void Dbq_FileEntries(DrcIndex* index, const std::vector<DbqEntry>& entries)
{
    for (const DbqEntry& e : entries)
        index->add(nullptr, e.shape, e.shape.box);
    index->build();
}
