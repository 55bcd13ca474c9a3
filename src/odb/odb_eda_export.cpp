// The EDA data of the export: packages, nets and sub-nets from the design, and the toeprints of
// the components files.
#include "odb/odb_eda_export.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/net.h"
#include "model/part_def.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "odb/odb_contour.h"
#include "odb/odb_files.h"
#include "odb/odb_string.h"
#include "platform/kyvexpe/kyvexpe.h"

// Records that the rows from up to but not including to, in one layer's features file, were made
// by one owner. From 4 to 7 gives features 4, 5 and 6; equal bounds add nothing.
void OdbEdaCollector::Note(const Net* net, const void* owner, const void* component, OdbSubnetKind kind,
                           OdbFidType type, int32_t row, size_t from, size_t to)
{
    for (size_t i = from; i < to; ++i)
        features.push_back(OdbEdaFeature{net, owner, component, kind, OdbFid{type, row, static_cast<int32_t>(i)}});
}

namespace {

// Where a pin's toeprint is stored, as positions in the components file, which are also the
// numbers its sub-net is written with. The flag is set once a net has taken the pin.
struct PinPlace {
    OdbComponentsFile* file;
    bool top;
    int32_t component, index;
    bool netted = false;
};

// A pin in the component it stands in.
using PinKey = std::pair<const void*, const void*>;

struct PinKeyHash {
    // The standard library has no hash for a pair. The factor makes the order of the two pointers
    // count, as a component and a pin are not interchangeable.
    size_t operator()(const PinKey& k) const { return std::hash<const void*>()(k.first) * 31 + std::hash<const void*>()(k.second); }
};

// Gathers the EDA file in steps that build on each other: collect sorts the noted features by
// owner or net, addComponents makes packages and toeprints, addNet and addNoneNet tie the
// toeprints to nets. It is created with a list of initial values in member order, so a new member
// has to be added there too.
struct Builder {
    Workspace* w;
    OdbEdaFile eda;
    std::map<const PartDef*, int32_t> packageOf;
    std::vector<std::string> packageNames;
    std::unordered_map<PinKey, std::vector<OdbFid>, PinKeyHash> fidsOf; // of pins and vias (no component)
    std::unordered_map<const Net*, std::vector<const void*>> viasOf;
    std::unordered_map<const Net*, std::vector<OdbFid>> tracesOf, planesOf;
    std::unordered_map<PinKey, PinPlace, PinKeyHash> pins;
    // The pins in the order they were met. The map above has no fixed order, so walking it instead
    // would make the output vary.
    std::vector<PinKey> pinOrder;

    void collect(const OdbEdaCollector& collected);
    int32_t packageFor(const PartDef* part);
    void addComponents(OdbComponentsFile* file, bool bottom);
    OdbSubnet toeprint(const PinKey& pin, int32_t netNumber, int32_t subnetNumber);
    void addNet(const Net* net);
    void addNoneNet();
};

void Builder::collect(const OdbEdaCollector& collected)
{
    for (const OdbEdaFeature& f : collected.features) {
        switch (f.kind) {
        case OdbSubnetKind::Toeprint: fidsOf[{f.component, f.owner}].push_back(f.fid); break;
        case OdbSubnetKind::Via: {
            std::vector<OdbFid>& fids = fidsOf[{nullptr, f.owner}];
            // The first feature of a via enters it in its net's list, later ones just add to its
            // ids. A via with pads on three layers is listed once with three ids.
            if (fids.empty())
                viasOf[f.net].push_back(f.owner);
            fids.push_back(f.fid);
            break;
        }
        case OdbSubnetKind::Trace: tracesOf[f.net].push_back(f.fid); break;
        case OdbSubnetKind::Plane: planesOf[f.net].push_back(f.fid); break;
        }
    }
}

// The smallest distance between two pins (past a few hundred pins, between neighbours in the list).
double pitchOf(const PinList* pins)
{
    // At 400 pins, comparing all pairs takes 79,800 distances; above that the work grows with the
    // number of pins alone, at the price of an approximate pitch.
    constexpr int kAllPairs = 400;
    const bool all = pins && pins->count <= kAllPairs;
    double best = 0;
    for (const Pin* p = pins ? pins->first : nullptr; p; p = p->next) {
        for (const Pin* q = p->next; q; q = all ? q->next : nullptr) {
            const double d = std::hypot(static_cast<double>(q->x) - p->x, static_cast<double>(q->y) - p->y);
            // Pins at the same place are passed over, since they would make the pitch 0. The
            // result is 0 when no two pins lie apart.
            if (d > 0 && (best == 0 || d < best))
                best = d;
        }
    }
    return Odb_UnitsToInch(static_cast<int64_t>(best));
}

// The body's outline: the box of the part's graphics, a square or a rectangle; without graphics
// the package's own box.
OdbOutline bodyOutline(Workspace* w, const PartDef* part, const OdbEdaPackage& p)
{
    double x0 = p.xmin, y0 = p.ymin, x1 = p.xmax, y1 = p.ymax;
    Box box{};
    // Extents with xmin above xmax are taken as empty, and the package's box is used instead.
    if (Item_First(Part_Graphic(part)) && Item_ListExtents(&box, w, 0, Part_Graphic(part)) && box.xmin <= box.xmax) {
        x0 = Odb_UnitsToInch(box.xmin), y0 = Odb_UnitsToInch(box.ymin);
        x1 = Odb_UnitsToInch(box.xmax), y1 = Odb_UnitsToInch(box.ymax);
    }
    OdbOutline o;
    // The sides are doubles converted to inches, so they are compared with a tolerance. A box from
    // (0, 0.1) to (0.2, 0.3) becomes a square with centre (0.1, 0.2) and half-side 0.1.
    if (std::fabs((x1 - x0) - (y1 - y0)) < 1e-9) {
        o.kind = OdbOutlineKind::Square;
        o.values[0] = (x0 + x1) / 2, o.values[1] = (y0 + y1) / 2, o.values[2] = (x1 - x0) / 2;
    } else {
        o.kind = OdbOutlineKind::Rect;
        o.values[0] = x0, o.values[1] = y0, o.values[2] = x1 - x0, o.values[3] = y1 - y0;
    }
    return o;
}

// The pad a pin shows: its own, or its padstack's on the top copper (else the first).
int32_t pinAperture(Workspace* w, const Pin* pin)
{
    if (pin->kind == kPinSinglePad || !pin->padstack)
        return pin->aperture;
    const int32_t top = Pstk_PadAperture(pin->padstack, Layer_FindType0(Layer_CurrentList(w)));
    // A pad found on the top copper wins. A negative result is passed on just when the padstack
    // has no pad at all to fall back on.
    return top >= 0 || !pin->padstack->firstPad ? top : pin->padstack->firstPad->aperture;
}

// The outline of the pin's pad about its centre: a circle, a square or a rectangle of a plain
// aperture, the contour of any other; none without a pad.
bool pinOutline(Workspace* w, const Pin* pin, OdbOutline* out)
{
    const Aperture* ap = Model_Services().getAperture(w, pinAperture(w, pin));
    if (!ap)
        return false;
    const double x = Odb_UnitsToInch(pin->x), y = Odb_UnitsToInch(pin->y);
    const double sx = Odb_UnitsToInch(ap->GetSizeX() / 2), sy = Odb_UnitsToInch(ap->GetSizeY() / 2);
    const int type = ap->GetType();
    // A half turn leaves a square or rectangle unchanged, so it still counts as plain. A quarter
    // turn does not pass this test, and the pad is then written as a contour.
    const bool turned = std::fmod(ap->GetRotation(), 180.0) != 0;
    if (type == kApTypeRound || (type == kApTypeSquare && !turned) || (type == kApTypeRectangle && !turned)) {
        *out = OdbOutline{};
        out->kind = type == kApTypeRound ? OdbOutlineKind::Circle : type == kApTypeSquare ? OdbOutlineKind::Square : OdbOutlineKind::Rect;
        // A rectangle is stored from its lower left corner, the other shapes from their centre. A
        // rectangular pad of 0.06 by 0.02 at (1, 2) gives 0.97, 1.99, 0.06, 0.02; a round one of
        // 0.06 gives 1, 2 and the radius 0.03.
        const double rect[4] = {x - sx, y - sy, 2 * sx, 2 * sy}, centred[4] = {x, y, sx, 0};
        std::copy(type == kApTypeRectangle ? rect : centred, (type == kApTypeRectangle ? rect : centred) + 4, out->values);
        return true;
    }
    // The geometry is made at the pin's position, so the contour has the same origin as the plain
    // shapes above. It belongs to this function and is deleted as soon as the contour has been
    // copied out, whether or not that worked.
    PEGeom g = ap->NewGeometryAt(pin->x, pin->y);
    OdbPolygon polygon;
    const bool made = g && Odb_PolygonFromGeom(g, false, &polygon);
    if (g)
        KyvexPE_DeleteGeom(g);
    if (!made)
        return false;
    *out = OdbOutline{};
    out->kind = OdbOutlineKind::Contour;
    // The contour is already in inches. It is written as one island; holes in the pad are not part
    // of it.
    out->contour.push_back(OdbContourLine{"OB", {polygon.x, polygon.y}, 'I'});
    for (const OdbContourElem& e : polygon.elements) {
        if (e.arc)
            out->contour.push_back(OdbContourLine{"OC", {e.x, e.y, e.cx, e.cy}, e.clockwise ? 'Y' : 'N'});
        else
            out->contour.push_back(OdbContourLine{"OS", {e.x, e.y}, 0});
    }
    out->contour.push_back(OdbContourLine{"OE", {}, 0});
    return true;
}

int32_t Builder::packageFor(const PartDef* part)
{
    // A part used by several components gets one package. The first request builds it, later ones
    // return its position.
    if (auto it = packageOf.find(part); it != packageOf.end())
        return it->second;
    OdbEdaPackage p;
    p.name = Part_FullName(part);
    // Two parts may come to the same name, so the names given so far are kept and compared.
    Odb_MakeLegalUnique(p.name, packageNames);
    packageNames.push_back(p.name);
    p.pitch = pitchOf(Part_Pins(part));
    bool first = true;
    int32_t number = 0;
    for (const Pin* pin = Part_Pins(part) ? Part_Pins(part)->first : nullptr; pin; pin = pin->next, ++number) {
        OdbEdaPin e;
        // An unnamed pin takes its place counted from 1: the third pin becomes 3. The toeprints in
        // addComponents follow the same rule, and the two must stay alike for the names to match.
        e.name = pin->name[0] ? pin->name : std::to_string(number + 1);
        Odb_MakeLegalName(e.name);
        e.type = pin->kind == kPinSinglePad ? OdbPinType::Surface : OdbPinType::Through;
        e.x = Odb_UnitsToInch(pin->x), e.y = Odb_UnitsToInch(pin->y);
        e.number = number;
        OdbOutline outline;
        if (pinOutline(w, pin, &outline))
            e.outlines.push_back(std::move(outline));
        // The first pin sets the box and the others widen it. Starting from zeros would pull the
        // origin into the box of a part that lies away from it.
        p.xmin = first ? e.x : std::min(p.xmin, e.x), p.xmax = first ? e.x : std::max(p.xmax, e.x);
        p.ymin = first ? e.y : std::min(p.ymin, e.y), p.ymax = first ? e.y : std::max(p.ymax, e.y);
        first = false;
        p.pins.push_back(std::move(e));
    }
    // The part's stored extents, when it has them, are the package's box.
    const Box box = Part_GetBox(part);
    if (box.xmin < box.xmax && box.ymin < box.ymax) {
        p.xmin = Odb_UnitsToInch(box.xmin), p.ymin = Odb_UnitsToInch(box.ymin);
        p.xmax = Odb_UnitsToInch(box.xmax), p.ymax = Odb_UnitsToInch(box.ymax);
    }
    // This has to follow the choice of the box, which the outline falls back on when the part has
    // no graphics.
    p.outlines.push_back(bodyOutline(w, part, p));
    eda.packages.push_back(std::move(p));
    return packageOf[part] = static_cast<int32_t>(eda.packages.size()) - 1;
}

void Builder::addComponents(OdbComponentsFile* file, bool bottom)
{
    *file = Odb_DesignComponents(w, bottom);
    // Position in the file's records, advanced just for components of the wanted side. The pairing
    // rests on Odb_DesignComponents listing that side in the order of the design's list.
    size_t i = 0;
    CompList* list = Comp_DesignList(w);
    for (const PlacedComp* c = list ? list->head : nullptr; c && i < file->components.size(); c = c->next) {
        // Mirror values 1 and 2 put a component on the bottom; any other value puts it on the top.
        if ((c->mirror == 1 || c->mirror == 2) != bottom)
            continue;
        OdbCmpRecord& r = file->components[i];
        r.package = c->part ? packageFor(c->part) : -1;
        int32_t index = 0;
        for (const Pin* pin = Comp_GetPins(c) ? Comp_GetPins(c)->first : nullptr; pin; pin = pin->next, ++index) {
            GeomPoint at{pin->x, pin->y};
            // Pin coordinates are relative to the component, while a toeprint needs the position
            // on the board.
            XfPoint_ComponentPointToWorld(c, &at);
            OdbToeprint t;
            t.pin = index, t.x = Odb_UnitsToInch(at.x), t.y = Odb_UnitsToInch(at.y);
            t.rotation = r.rotation, t.mirror = r.mirror;
            t.name = pin->name[0] ? pin->name : std::to_string(index + 1);
            Odb_MakeLegalName(t.name);
            r.toeprints.push_back(std::move(t));
            // The key is the same pair of pointers that the nets' pin lists and the noted features
            // carry, so they can be matched later.
            pins[{c, pin}] = PinPlace{file, !bottom, static_cast<int32_t>(i), index};
            pinOrder.push_back({c, pin});
        }
        ++i;
    }
}

// Ties a pin to a net from both sides: the toeprint gets the net and sub-net numbers, and the
// sub-net returned gets the component and toeprint positions. The caller must append it at exactly
// the given number, or the two files would disagree.
OdbSubnet Builder::toeprint(const PinKey& pin, int32_t netNumber, int32_t subnetNumber)
{
    // The key must already be in the map: an unknown one would insert a place without a file,
    // which the next lines go through.
    PinPlace& place = pins[pin];
    place.netted = true;
    OdbToeprint& t = place.file->components[static_cast<size_t>(place.component)].toeprints[static_cast<size_t>(place.index)];
    t.net = netNumber, t.subnet = subnetNumber;
    OdbSubnet s;
    s.kind = OdbSubnetKind::Toeprint;
    s.top = place.top;
    s.component = place.component, s.toeprint = place.index;
    if (auto it = fidsOf.find(pin); it != fidsOf.end())
        s.fids = it->second;
    return s;
}

std::string netName(const Net* net, size_t number)
{
    std::string name = net->name;
    for (char& c : name) {
        // A blank would end the name field and a semicolon would start the attribute part, so "A
        // B;1" is written as "A_B_1".
        if (c == ' ' || c == '\t' || c == ';')
            c = '_';
    }
    return name.empty() ? "NET_" + std::to_string(number) : name;
}

void Builder::addNet(const Net* net)
{
    // The position the net will have once it is appended at the end. The toeprints store it
    // beforehand, so no other net may be added in between.
    const auto number = static_cast<int32_t>(eda.nets.size());
    OdbEdaNetRecord n;
    n.name = netName(net, eda.nets.size());
    for (const ListNode* e = net->pins ? net->pins->head : nullptr; e; e = e->next) {
        const PinKey pin{e->aux, e->data};
        // The first net to list a pin keeps it. A pin listed twice or in a second net is passed
        // over, because a toeprint holds a single net number.
        if (auto it = pins.find(pin); it != pins.end() && !it->second.netted)
            n.subnets.push_back(toeprint(pin, number, static_cast<int32_t>(n.subnets.size())));
    }
    // One sub-net per via, after those of the pins. Adding to the end leaves the numbers already
    // stored in the toeprints valid.
    for (const void* via : viasOf[net]) {
        OdbSubnet s;
        s.kind = OdbSubnetKind::Via, s.fids = fidsOf[{nullptr, via}];
        n.subnets.push_back(std::move(s));
    }
    // All traces of a net share one sub-net, and so do its planes; a net with neither gets none.
    for (const auto& [fids, kind] : {std::pair{&tracesOf, OdbSubnetKind::Trace}, std::pair{&planesOf, OdbSubnetKind::Plane}}) {
        auto it = fids->find(net);
        if (it == fids->end())
            continue;
        OdbSubnet s;
        s.kind = kind, s.fids = it->second;
        n.subnets.push_back(std::move(s));
    }
    eda.nets.push_back(std::move(n));
}

// Collects the pins that no net has taken, so it must run after the last addNet. Being last also
// lets OdbEdaFile::NoneNet find it, which looks at the final net alone.
void Builder::addNoneNet()
{
    OdbEdaNetRecord none;
    none.name = "$NONE$";
    const auto number = static_cast<int32_t>(eda.nets.size());
    for (const PinKey& pin : pinOrder) {
        if (!pins[pin].netted)
            none.subnets.push_back(toeprint(pin, number, static_cast<int32_t>(none.subnets.size())));
    }
    eda.nets.push_back(std::move(none));
}

} // namespace

OdbEdaFile Odb_DesignEdaData(Workspace* w, const std::vector<std::string>& layers, const OdbEdaCollector& collected,
                             OdbComponentsFile* top, OdbComponentsFile* bottom)
{
    Builder b{w, {}, {}, {}, {}, {}, {}, {}, {}, {}};
    b.eda.layers = layers;
    // The features come first because toeprint copies their ids, and both sides' components must
    // be in place before the nets look up their pins. Packages are numbered as they are met, the
    // top side first.
    b.collect(collected);
    b.addComponents(top, false);
    b.addComponents(bottom, true);
    DesignData* d = Dsn_Of(w);
    for (const Net* net = d ? d->nets.head : nullptr; net; net = net->next) {
        // An empty net is skipped without using up a number, so net numbers follow the nets
        // written, not the design's list.
        if (!Net_IsEmpty(net))
            b.addNet(net);
    }
    // Added even when every pin has a net; the record then has no sub-nets.
    b.addNoneNet();
    return b.eda;
}
