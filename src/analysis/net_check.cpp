// Net check: islands of a net and their reports.
//
// Glossary
//   element  one record of the net: a flash, via, pin (with its component) or object.
//   joint    a plated hole or slot of the design that the net's copper meets: it joins the copper
//            it cuts on every layer it passes, as the extraction joined it, and seeds no island
//            (it has a place in the union of the islands after the elements, no element).
//   island   a set of elements joined by contact; its seed is its first element in the order
//            flashes, vias, pins, objects (plane areas never seed one, nor do flashes on a
//            negative plane that join through it).
#include "analysis/net_check.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "analysis/internal/fab_shapes.h"
#include "analysis/internal/plated_holes.h"
#include "analysis/net_extract.h"
#include "core/msg_catalog.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/units.h"
#include "model/vertex.h"
#include "model/via.h"
#include "platform/kyvexpe/kyvexpe.h"

namespace {

// Finds the islands of one net with a union-find over its records and reports the sets that stay
// apart. gather numbers the records, islandSeeds walks the current layers and hands each to
// joinOnPlane or joinOnCopperLayer, and NetCheck_Net turns neighbouring seeds into a report line
// and a marker. A via, a pin or a plated hole keeps one index on all layers, so contacts found
// layer by layer add up to connections through the board. The report functions share the run's
// errorLayer, which has to be obtained through errorLayer() before a marker is drawn.
constexpr int kMsgNetCheck = 760;

enum ElementKind { kFlash, kVia, kPin, kObject };

// The kind tells what record points to: a NetNode, Via, Pin or Item of the net, which the element
// does not own. The casts below rely on that pairing, so a new kind needs its own branch wherever
// kind is tested.
struct Element {
    ElementKind kind;
    void* record;
    PlacedComp* comp; // pins
    GeomPoint at;     // the seed location
    bool hasAt;
    bool seeds;
};

// Indexes below elements.size() are elements, those from there on are joints. No parent is greater
// than its child, so a root is the smallest index of its set, and a set that holds an element
// never has a joint as its root.
struct Islands {
    std::vector<Element> elements;
    std::vector<int32_t> parent;
    std::vector<int32_t> joint; // by index of the design's plated holes: its place; -1 until met

    // The new place is its own root: with 10 elements the first joint gets 10, the next 11. It may
    // be called only after gather, which sizes and numbers parent for the elements alone.
    int32_t addJoint()
    {
        parent.push_back(static_cast<int32_t>(parent.size()));
        return parent.back();
    }

    int32_t find(int32_t i)
    {
        // Each step hangs the visited place on its grandparent, which keeps later searches short.
        // In the chain 5, 3, 1, 0 a search from 5 sets parent[5] to 1, goes on from 1 and ends at
        // 0.
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    }
    void join(int32_t a, int32_t b)
    {
        a = find(a);
        b = find(b);
        // The larger root goes under the smaller, so joining roots 4 and 2 sets parent[4] to 2.
        // This keeps element roots ahead of joint roots.
        if (a != b)
            parent[std::max(a, b)] = std::min(a, b);
    }
};

// An item of a listed kind is still left out when its kFillClear bit is set. gather drops what
// fails here, so such an item neither joins islands nor seeds one.
bool isCopper(const Item* item)
{
    int k = Item_GetKind(item);
    return (k == kItemLine || k == kItemCircle || k == kItemArc || k == kItemPolygon || k == kItemRect) &&
           !(item->fill & kFillClear);
}

// Picks the point by which a report names the object: the first vertex, an arc's start, or a
// circle's rightmost point, so centre (100, 50) with radius 20 gives (120, 50). A line or polygon
// must have at least one vertex, since the first is read without a test.
bool objectLocation(const Item* item, GeomPoint* at)
{
    switch (Item_GetKind(item)) {
    case kItemLine:
        *at = GeomPoint{Vtx_First(item->line.vertices)->x, Vtx_First(item->line.vertices)->y};
        return true;
    case kItemPolygon:
        *at = GeomPoint{Vtx_First(item->poly.outline)->x, Vtx_First(item->poly.outline)->y};
        return true;
    case kItemCircle:
        *at = GeomPoint{item->circle.cx + item->circle.radius, item->circle.cy};
        return true;
    case kItemArc:
        *at = GeomPoint{item->arc.sx, item->arc.sy};
        return true;
    default:
        return false;
    }
}

bool onPlane(const Layer* layer) { return Layer_GetType(layer) == kLayerTypePlane; }

// The order of the four loops is the order of the indexes, and islandSeeds scans them upwards.
// Moving a loop changes which element speaks for an island and so the coordinates in the report.
void gather(Workspace* w, Net* net, Islands* isl)
{
    for (NetNode* node = Node_First(net->nodes); node; node = Node_Next(node)) {
        bool joinsPlane = onPlane(node->layer) && Plane_IsThermalAperture(w, node->aperture);
        isl->elements.push_back({kFlash, node, nullptr, {node->x, node->y}, true, !joinsPlane});
    }
    for (Via* via = Via_First(net->vias); via; via = via->next)
        isl->elements.push_back({kVia, via, nullptr, {via->x, via->y}, true, true});
    for (ListNode* e = List_GetHead(net->pins); e; e = List_GetNext(e)) {
        auto* pin = static_cast<Pin*>(List_GetData(e));
        auto* comp = static_cast<PlacedComp*>(List_GetAux(e));
        // With a component the pin's place comes from the component's placement; without one the
        // pin's own coordinates serve.
        GeomPoint at = comp ? Comp_PinLocation(comp, pin) : GeomPoint{pin->x, pin->y};
        isl->elements.push_back({kPin, pin, comp, at, true, true});
    }
    for (Item* item = Item_First(net->objects); item; item = item->next) {
        if (!isCopper(item))
            continue;
        GeomPoint at{};
        bool has = objectLocation(item, &at);
        // The flag counts only on a plane layer. A plane area that lies on another kind of layer
        // is treated like any other object and can seed an island.
        bool planeArea = Net_IsPlaneArea(item) && onPlane(item->layer);
        isl->elements.push_back({kObject, item, nullptr, at, has, !planeArea});
    }
    // Every element starts as an island of its own. Joints are appended behind these places later,
    // while the layers are walked.
    isl->parent.resize(isl->elements.size());
    std::iota(isl->parent.begin(), isl->parent.end(), 0);
}

// The element's pad on the layer, as a new geometry; null when it has none there.
PEGeom padOn(Workspace* w, const Element& e, Layer* layer)
{
    switch (e.kind) {
    case kFlash: {
        auto* node = static_cast<NetNode*>(e.record);
        return node->layer == layer ? ApFab_FlashShape(w, node->aperture, node->x, node->y, 0) : nullptr;
    }
    case kVia: {
        auto* via = static_cast<Via*>(e.record);
        int32_t ap = Pstk_PadAperture(via->padstack, layer);
        return ap >= 0 ? ApFab_FlashShape(w, ap, via->x, via->y, 0) : nullptr;
    }
    case kPin: {
        auto* pin = static_cast<Pin*>(e.record);
        int32_t ap = e.comp ? Pin_PadApertureOnLayerMapped(w, e.comp, pin, layer) : -1;
        // The pad turns with its component, so the rotation goes along, while e.at already holds
        // the placed position. A pin without a component gets -1 and thus no pad on a copper
        // layer.
        return ap >= 0 ? ApFab_FlashShape(w, ap, e.at.x, e.at.y, e.comp->rotation) : nullptr;
    }
    default:
        return nullptr;
    }
}

// How a piece of one layer meets another: an object by its area; a pad by its area in true-shape
// mode and by its centre on an object in centre-line mode; a hole's plating by its area in both.
enum PieceRole : char { kObjectPiece, kPadPiece, kHolePiece };

// shapes, owner and role run in parallel: entry k of each describes piece k. The owner is an index
// into Islands, an element for an object or pad and a joint for a hole. The box covers the net's
// own shapes only and is not widened by holes.
struct LayerPieces {
    std::vector<PEGeom> shapes;
    std::vector<int32_t> owner;
    std::vector<PieceRole> role;
    size_t owned = 0; // the first `owned` shapes are this layer's own; the holes' are the set's
    Box box{};
};

// The holes that pass the layer and lie within the net's copper box there, as pieces.
void addHoles(Workspace* w, Layer* layer, const PlatedHoles& holes, Islands* isl, LayerPieces* p)
{
    const std::vector<Layer*> drills = NetEx_DrillLayersThrough(w, layer);
    // Without shapes of the net on this layer the box was never set and there is nothing for a
    // hole to join.
    if (drills.empty() || p->shapes.empty())
        return;
    // Only the first call grows the vector; later layers find the same size and keep the places
    // given before. All layers of one Islands must therefore be walked with the same set of holes.
    isl->joint.resize(holes.holes().size(), -1);
    for (size_t h = 0; h < holes.holes().size(); ++h) {
        const PlatedHole& hole = holes.holes()[h];
        // The box test only sorts out distant holes; real contact is decided by the meet test
        // afterwards. A hole that passes here but touches nothing stays a set of its own, which
        // does no harm because only elements are scanned for seeds.
        if (std::find(drills.begin(), drills.end(), hole.nc) == drills.end() || !Geom_BoxesOverlap(hole.box, p->box))
            continue;
        // A hole gets its place once and reuses it on each further layer. If the first hole met
        // becomes 10 on one layer, copper that touches it on the next layer joins 10 too, and so
        // the copper of both layers ends in one set.
        int32_t& index = isl->joint[h];
        if (index < 0)
            index = isl->addJoint();
        p->shapes.push_back(hole.shape);
        p->owner.push_back(index);
        p->role.push_back(kHolePiece);
    }
}

// Collects the net's shapes on the layer, adds the holes that pass it, has the pieces grouped by
// contact and carries each group over into the union of the islands.
void joinOnCopperLayer(Workspace* w, Layer* layer, Islands* isl, int centreLine, const PlatedHoles& holes)
{
    LayerPieces p;
    for (size_t i = 0; i < isl->elements.size(); ++i) {
        const Element& e = isl->elements[i];
        PEGeom g = nullptr;
        if (e.kind == kObject) {
            auto* item = static_cast<Item*>(e.record);
            g = item->layer == layer ? ApFab_ItemShape(w, item) : nullptr;
        } else {
            g = padOn(w, e, layer);
        }
        if (!g)
            continue;
        cs_POINTREC lo{}, hi{};
        KyvexPE_GetBounds(g, &lo, &hi);
        // A Box is filled as xmin, ymax, xmax, ymin, so bounds from (0, 0) to (30, 20) become {0,
        // 20, 30, 0}.
        const Box b{lo.x, hi.y, hi.x, lo.y};
        // The first shape replaces the box instead of widening it, since the zeros it starts with
        // would pull the origin in.
        p.box = p.shapes.empty() ? b : Box{std::min(p.box.xmin, b.xmin), std::max(p.box.ymax, b.ymax),
                                           std::max(p.box.xmax, b.xmax), std::min(p.box.ymin, b.ymin)};
        p.shapes.push_back(g);
        p.owner.push_back(static_cast<int32_t>(i));
        p.role.push_back(e.kind == kObject ? kObjectPiece : kPadPiece);
    }
    // Taken before the holes are added: shapes below this count are deleted at the end of the
    // function, those after it belong to the PlatedHoles and are needed again on the next layer.
    p.owned = p.shapes.size();
    addHoles(w, layer, holes, isl, &p);
    auto meet = [&](int32_t a, int32_t b) {
        const PieceRole ra = p.role[a], rb = p.role[b];
        // Centre-line mode differs only where a pad takes part and no hole does; all other pairs
        // are compared by area in both modes.
        if (!centreLine || ra == kHolePiece || rb == kHolePiece || (ra == kObjectPiece && rb == kObjectPiece))
            return Fab_ShapesMeet(p.shapes[a], p.shapes[b]) != 0;
        // In centre-line mode two overlapping pads do not join by themselves; they need an object
        // that holds both centres, or some other path.
        if (ra == kPadPiece && rb == kPadPiece)
            return false;
        int32_t pad = ra == kPadPiece ? a : b, object = ra == kPadPiece ? b : a;
        // Hole pieces have been dealt with above, so this owner is an element. A joint's index
        // would lie past the end of elements.
        const GeomPoint& c = isl->elements[p.owner[pad]].at;
        return KyvexPE_PtInPolys(p.shapes[object], c.x, c.y) != 0;
    };
    std::vector<int32_t> roots = Fab_ConnectPieces(p.shapes, meet);
    for (size_t k = 0; k < p.shapes.size(); ++k) {
        // The roots are numbers of pieces, so both sides go through owner to reach the islands.
        // With owners 4, 7, 9 and roots 0, 0, 2, piece 1 joins 7 to 4 and piece 2 joins 9 to
        // itself, which changes nothing.
        isl->join(p.owner[k], p.owner[roots[k]]);
        if (k < p.owned)
            KyvexPE_DeleteGeom(p.shapes[k]);
    }
}

// Every pad with a thermal connection inside one of the net's plane areas joins that area.
void joinOnPlane(Workspace* w, Layer* plane, Islands* isl)
{
    // Objects never get connects set, so two plane areas do not join directly; they end in one
    // island when a pad, via or pin connects to both or other layers link them.
    for (size_t a = 0; a < isl->elements.size(); ++a) {
        const Element& area = isl->elements[a];
        auto* item = static_cast<Item*>(area.record);
        // The kind is tested first because the record is an Item only for an object; the later
        // conditions read through that pointer.
        if (area.kind != kObject || item->layer != plane || !Net_IsPlaneArea(item))
            continue;
        for (size_t i = 0; i < isl->elements.size(); ++i) {
            const Element& e = isl->elements[i];
            bool connects = false;
            if (e.kind == kFlash) {
                auto* node = static_cast<NetNode*>(e.record);
                connects = node->layer == plane && Plane_IsThermalAperture(w, node->aperture);
            } else if (e.kind == kVia) {
                connects = Plane_PadConnects(w, static_cast<Via*>(e.record)->padstack, plane);
            } else if (e.kind == kPin) {
                auto* pin = static_cast<Pin*>(e.record);
                int32_t ap = e.comp ? Pin_PadApertureOnLayerMapped(w, e.comp, pin, plane) : -1;
                // A pin with its own padstack is judged by that padstack, any other by the
                // aperture its component gives it on the plane.
                connects = pin->kind == kPinPadstack ? Plane_PadConnects(w, pin->padstack, plane)
                                                     : ap >= 0 && Plane_IsThermalAperture(w, ap);
            }
            // Only the element's centre point is tested against the area, not the extent of its
            // pad.
            if (connects && Plane_AreaHolds(item, e.at.x, e.at.y))
                isl->join(static_cast<int32_t>(a), static_cast<int32_t>(i));
        }
    }
}

// The seeds of the islands in the order found.
std::vector<int32_t> islandSeeds(Workspace* w, Net* net, int centreLine, const PlatedHoles& holes, Islands* isl)
{
    // The Islands must come in empty, since gather appends to its elements and then numbers
    // everything afresh.
    gather(w, net, isl);
    for (Layer* layer = Layer_CurrentList(w)->head; layer; layer = layer->next) {
        // NC layers are not searched for copper; their plated holes come in through addHoles on
        // the layers they pass.
        if (Layer_GetType(layer) == kLayerTypeNc)
            continue;
        if (onPlane(layer))
            joinOnPlane(w, layer, isl);
        else
            joinOnCopperLayer(w, layer, isl, centreLine, holes);
    }
    std::vector<int32_t> seeds;
    std::vector<bool> seen(isl->elements.size(), false);
    for (size_t i = 0; i < isl->elements.size(); ++i) {
        int32_t r = isl->find(static_cast<int32_t>(i));
        // An element that may not seed does not mark its root as seen, so a later one of the same
        // set can still stand for it. With roots 0, 0, 2 and element 0 not seeding, the seeds are
        // 1 and 2. A set without any seeding element is not counted.
        if (!isl->elements[i].seeds || seen[r])
            continue;
        seen[r] = true;
        seeds.push_back(static_cast<int32_t>(i));
    }
    return seeds;
}

// With mil as the current unit the point is written in inches, with any other unit in millimetres.
std::string location(NetCheckRun* run, GeomPoint p)
{
    int unit = Units_CurrentUnit(run->w) == kUnitsMil ? kUnitsInch : kUnitsMm;
    return Units_FormatPairTrimmed(p.x, p.y, unit, 1000).text;
}

// The catalogue text serves as the format, so it may hold at most three string fields, filled in
// the order a, b, c; arguments it does not use are ignored. A line longer than 1023 characters is
// cut.
void writeFormatted(NetCheckRun* run, int number, const std::string& a, const std::string& b, const std::string& c)
{
    char line[1024];
    std::snprintf(line, sizeof line, Msg_GetText(kMsgNetCheck, number), a.c_str(), b.c_str(), c.c_str());
    NetCheck_WriteLine(run, line);
}

// A layer of that name already in the list is used again; otherwise one is appended. Calling this
// only when a marker is due keeps a design without errors free of the extra layer.
bool errorLayer(NetCheckRun* run)
{
    if (run->errorLayer)
        return true;
    LayerList* list = Layer_CurrentList(run->w);
    run->errorLayer = Layer_FindByName(list, "NetCheck");
    if (!run->errorLayer) {
        run->errorLayer = Layer_AppendNew(list);
        Layer_SetName(run->errorLayer, "NetCheck");
    }
    return run->errorLayer != nullptr;
}

// Callers must have had success from errorLayer() first, because the layer is taken from the run
// as it stands.
void errorLine(NetCheckRun* run, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    DrawAttr attr{run->errorLayer, -1, 0, kNetCheckErrorWidth};
    int isDesign = 0;
    Item_CreateLineFromBox(run->w, Item_EditorItemList(run->w, &isDesign), x1, y1, x2, y2, &attr, nullptr, 1);
}

} // namespace

// Counts without writing a report or touching the NetCheck layer. The set of holes is built anew
// on each call and has to live until the count is done, since the layer pieces borrow its shapes.
int NetCheck_CountIslands(Workspace* w, Net* net, int centreLine)
{
    if (!w || !net)
        return 0;
    const PlatedHoles holes(w);
    Islands isl;
    return static_cast<int>(islandSeeds(w, net, centreLine, holes, &isl).size());
}

int NetCheck_Net(NetCheckRun* run, Net* net, int centreLine)
{
    // Built only when the run brings no holes of its own, as when a single net is picked.
    std::unique_ptr<PlatedHoles> own;
    if (!run->holes)
        own = std::make_unique<PlatedHoles>(run->w);
    Islands isl;
    std::vector<int32_t> seeds = islandSeeds(run->w, net, centreLine, run->holes ? *run->holes : *own, &isl);
    // One seed is a whole net and none a net with nothing to seed; neither is an error.
    if (seeds.size() < 2)
        return 0;
    if (!errorLayer(run))
        return 1;
    // The island chain holds the newest island first: report each island with the one found
    // before it.
    for (size_t k = seeds.size() - 1; k >= 1; --k) {
        // Three islands give two reports, seed 2 with 1 and then 1 with 0, so errors grows by the
        // number of islands less one. At least two seeds are certain here, so the unsigned index
        // cannot wrap.
        const Element& a = isl.elements[seeds[k]];
        const Element& b = isl.elements[seeds[k - 1]];
        writeFormatted(run, 6, net->name, location(run, a.at), location(run, b.at));
        errorLine(run, a.at.x, a.at.y, b.at.x, b.at.y);
        ++run->errors;
    }
    return 0;
}

// Net and layer may be null and then leave their fields empty. The text receives net name, point
// and layer name in that order, and the call counts as one error.
int NetCheck_ReportCircle(NetCheckRun* run, Net* net, const Layer* layer, int32_t x, int32_t y, int32_t radius,
                          int module, int number)
{
    if (!run || !errorLayer(run))
        return 1;
    char line[1024];
    const std::string at = location(run, GeomPoint{x, y});
    std::snprintf(line, sizeof line, Msg_GetText(module, number), net ? net->name : "", at.c_str(),
                  layer ? layer->name : "");
    NetCheck_WriteLine(run, line);
    DrawAttr attr{run->errorLayer, -1, 0, kNetCheckErrorWidth};
    Item_CreateCircle(run->w, Dsn_Items(run->w), x, y, radius, &attr, nullptr, 1);
    ++run->errors;
    return 0;
}

// Leaves run->errors unchanged. That count decides whether the report is kept at the end of a run,
// so a marker alone does not keep it.
int NetCheck_MarkLine(NetCheckRun* run, GeomPoint a, GeomPoint b)
{
    if (!run || !errorLayer(run))
        return 1;
    errorLine(run, a.x, a.y, b.x, b.y);
    return 0;
}

int NetCheck_MarkCircle(NetCheckRun* run, GeomPoint at, int32_t radius)
{
    if (!run || !errorLayer(run))
        return 1;
    DrawAttr attr{run->errorLayer, -1, 0, kNetCheckErrorWidth};
    Item_CreateCircle(run->w, Dsn_Items(run->w), at.x, at.y, radius, &attr, nullptr, 1);
    return 0;
}

void NetCheck_WriteLine(NetCheckRun* run, const char* text)
{
    // A missing run, file or text makes this a silent no-op, so the check can also run without an
    // open report.
    if (run && run->file && text)
        std::fprintf(static_cast<FILE*>(run->file), "%s\n", text);
}

int NetCheck_ReportPoint(NetCheckRun* run, Net* net, int32_t x, int32_t y, int32_t aperture, int antenna)
{
    if (!errorLayer(run))
        return 1;
    // This is the circle's radius or half the width of the X. An aperture of -1, or one without a
    // positive size, leaves the default of 317500, which makes an X 635000 across.
    int32_t d = kNetCheckMarkerSize;
    if (aperture >= 0)
        if (int32_t size = ApFab_ApertureMaxSize(run->w, aperture); size > 0)
            d = size;
    writeFormatted(run, antenna ? 5 : 7, net->name, location(run, GeomPoint{x, y}), "");
    if (antenna) {
        errorLine(run, x - d, y + d, x + d, y - d);
        errorLine(run, x + d, y + d, x - d, y - d);
    } else {
        DrawAttr attr{run->errorLayer, -1, 0, kNetCheckErrorWidth};
        Item_CreateCircle(run->w, Dsn_Items(run->w), x, y, d, &attr, nullptr, 1);
    }
    ++run->errors;
    return 0;
}
