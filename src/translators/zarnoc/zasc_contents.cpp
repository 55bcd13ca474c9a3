// The Zarnoc ASCII import of layer contents: lines, arcs, polygons, plane objects and copper
// pours of one layer, in a pattern or on the board. Items that name a net go to that net.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/vertex.h"
#include "polyengine/poly_build.h"
#include "translators/zarnoc/zasc_import.h"
#include "translators/zarnoc/zasc_text.h"

namespace {

constexpr int32_t kFiveMil = 63500;

struct Context {
    ZascImport* z;
    ZascContentsTarget* target;
    Layer* layer;
};

int32_t roundAperture(ZascImport* z, int32_t width)
{
    return Dcode_Define(Dcode_TableOf(z->w), 1, width, width, 0.0, nullptr, nullptr);
}

SList* listFor(const Context& c, Net* net)
{
    return net && c.target->design ? Net_GetObjects(net) : c.target->items;
}

// The geometry of one LINE, ARC or polygon: points, width, net and the other values it names.
struct Shape {
    std::vector<std::pair<int32_t, int32_t>> points;
    int32_t width = -1;
    Net* net = nullptr;
    int32_t radius = -1;
    double start = NAN, sweep = NAN;
    int flipped = 0;
};

int readNetName(ZascImport* z, Net** net)
{
    char name[kZascNameSize];
    if (Zasc_ReadString(z->r, name, sizeof name))
        return Zasc_Fail(z, 403);
    *net = Zasc_NetOf(z, name);
    return *net ? 0 : 1;
}

// The shape's objects; `other` is the message for an object it does not take.
int readShape(ZascImport* z, Shape* s, int other)
{
    ZascReader* r = z->r;
    int n = 0, k = 0;
    while ((k = Zasc_NextObject(r, &n)) == kZrOk) {
        int e = 0;
        int32_t x = 0, y = 0;
        switch (n) {
        case kZoPt:
            e = Zasc_ReadPoint(r, &x, &y);
            s->points.emplace_back(x, y);
            break;
        case kZoWidth: e = Zasc_ReadDimension(r, &s->width); break;
        case kZoRadius: e = Zasc_ReadDimension(r, &s->radius); break;
        case kZoStartangle: e = Zasc_ReadReal(r, &s->start); break;
        case kZoSweepangle: e = Zasc_ReadReal(r, &s->sweep); break;
        case kZoNetnameref:
        case kZoTienetvalue: e = readNetName(z, &s->net); break;
        case kZoIsflipped: e = Zasc_ReadBool(r, &s->flipped); break;
        case kZoDimensionref:
        case kZoFillets:
        case kZoIscoppertie: break;
        default: return Zasc_FailNamed(z, other, r->token); // the word as the file spells it
        }
        if (e)
            return Zasc_FailNamed(z, other, Zasc_ObjectWord(n));
        if (Zasc_FinishObject(r))
            return 1;
    }
    return k == kZrNotExpected ? 0 : 1;
}

SList* vertices(const Shape& s)
{
    SList* list = Node_NewList();
    for (const auto& [x, y] : s.points)
        Vtx_Append(list, x, y, 0);
    return list;
}

int widthAperture(const Context& c, const Shape& s, int warning)
{
    if (s.width >= 0)
        return roundAperture(c.z, s.width);
    Zasc_Warn(c.z, warning, "");
    return roundAperture(c.z, kFiveMil);
}

int readLine(const Context& c)
{
    Shape s;
    if (readShape(c.z, &s, 326))
        return 1;
    if (s.points.size() < 2)
        return Zasc_FailNamed(c.z, 326, "PT");
    const DrawAttr attr {c.layer, widthAperture(c, s, 327), kFillFilled, -1};
    if (!Item_CreateLine(c.z->w, listFor(c, s.net), vertices(s), &attr, s.net, c.target->design))
        return Zasc_Fail(c.z, 150);
    return 0;
}

double inRange(double a)
{
    while (a < 0)
        a += 360;
    while (a > 360)
        a -= 360;
    return a;
}

int readArc(const Context& c)
{
    Shape s;
    if (readShape(c.z, &s, 126))
        return 1;
    if (s.points.empty() || s.radius < 0 || std::isnan(s.start) || std::isnan(s.sweep) ||
        std::fabs(s.start) > 1e6 || std::fabs(s.sweep) > 1e6)
        return Zasc_Fail(c.z, 128);
    double start = inRange(s.start), sweep = s.sweep;
    if (s.flipped) {
        start = inRange(180 - start);
        sweep = -sweep;
    }
    const double end = inRange(start + sweep);
    const auto [cx, cy] = s.points[0];
    auto at = [&](double deg, bool y) {
        const double a = deg * std::numbers::pi / 180;
        const double v = (y ? cy : cx) + std::trunc(s.radius * (y ? std::sin(a) : std::cos(a)));
        return static_cast<int32_t>(std::clamp(v, -2.0e9, 2.0e9));
    };
    // A sweep of a whole turn or more is a circle: its start and end point are the same.
    int32_t sx = at(start, false), sy = at(start, true), ex = at(end, false), ey = at(end, true);
    if (sweep < 0)
        std::swap(sx, ex), std::swap(sy, ey);
    const DrawAttr attr {c.layer, widthAperture(c, s, 127), kFillFilled, -1};
    if (!Item_CreateArc(c.z->w, listFor(c, s.net), cx, cy, s.radius, sx, sy, ex, ey, &attr, s.net, c.target->design))
        return Zasc_Fail(c.z, 150);
    return 0;
}

// A polygon of the points on the layer, in the list; null when it encloses no area.
Item* addPolygon(const Context& c, const Shape& s, SList* list, Net* net)
{
    const DrawAttr attr {c.layer, -1, kFillFilled, 0};
    SList* outline = vertices(s);
    if (!s.points.empty() && s.points.front() != s.points.back())
        Vtx_Append(outline, s.points.front().first, s.points.front().second, 0);
    // Made aside, then moved with its references entered for the net that owns it.
    SList work {};
    Item* item = PolyEng_AddPolygonIfValid(c.z->w, &work, outline, &attr, 1, 0);
    if (!item)
        return nullptr;
    if (!c.target->design)
        Item_SpliceList(&work, list);
    else if (net)
        Item_SpliceListWithRefsTo(c.z->w, &work, net);
    else
        Item_SpliceListWithRefs(c.z->w, &work, list);
    return item;
}

int readPolygon(const Context& c)
{
    Shape s;
    if (readShape(c.z, &s, 131))
        return 1;
    addPolygon(c, s, listFor(c, s.net), s.net);
    return 0;
}

// The outline object of a plane or pour (PCBPOLY, POLY, PLANEOUTLINE, POUROUTLINE, ...).
int readOutlineObject(const Context& c, Shape* s) { return readShape(c.z, s, 131); }

int readPlaneObj(const Context& c)
{
    ZascImport* z = c.z;
    if (!c.layer || c.layer->type != kLayerTypePlane)
        return Zasc_FailNamed(z, 261, c.layer ? c.layer->name : "");
    int32_t width = 0;
    if (Zasc_ExpectObject(z->r, kZoWidth) || Zasc_ReadDimension(z->r, &width) || Zasc_FinishObject(z->r))
        return Zasc_Fail(z, 262);
    Shape s;
    int n = 0;
    if (Zasc_NextObject(z->r, &n) || (n != kZoPlaneoutline && n != kZoPcbpoly) || readOutlineObject(c, &s))
        return Zasc_Fail(z, 362);
    int k = 0;
    while ((k = Zasc_NextObject(z->r, &n)) == kZrOk) {
        if (n == kZoNetnameref && readNetName(z, &s.net))
            return 1;
        if (Zasc_FinishObject(z->r))
            return 1;
    }
    if (k != kZrNotExpected)
        return 1;
    SList* list = listFor(c, s.net);
    if (Item* plane = addPolygon(c, s, list, s.net))
        plane->poly.polyType = kPolyType2;
    const DrawAttr attr {c.layer, roundAperture(z, width), kFillFilled, -1};
    SList* edge = vertices(s);
    if (!s.points.empty() && s.points.front() != s.points.back())
        Vtx_Append(edge, s.points.front().first, s.points.front().second, 0);
    Item_CreateLine(z->w, list, edge, &attr, s.net, c.target->design);
    return 0;
}

// A pour's filled areas: the first outline is the area, later ones its voids.
int addPour(const Context& c, const std::vector<Shape>& outlines, Net* net)
{
    if (outlines.empty())
        return 0;
    Item* area = addPolygon(c, outlines[0], listFor(c, net), net);
    if (!area)
        return 0;
    for (size_t i = 1; i < outlines.size(); ++i) {
        const DrawAttr clear {c.layer, -1, kFillClear, 0};
        SList* outline = vertices(outlines[i]);
        if (!outlines[i].points.empty() && outlines[i].points.front() != outlines[i].points.back())
            Vtx_Append(outline, outlines[i].points.front().first, outlines[i].points.front().second, 0);
        Item_AddPolygonNoUndoIfValid(area->poly.voids, outline, &clear, 0);
    }
    return 0;
}

int readFillPoly(const Context& c, std::vector<Shape>* outlines)
{
    int n = 0, k = 0;
    while ((k = Zasc_NextObject(c.z->r, &n)) == kZrOk) {
        if (n == kZoPcbpoly || n == kZoPoly) {
            outlines->emplace_back();
            if (readOutlineObject(c, &outlines->back()))
                return 1;
        }
        if (Zasc_FinishObject(c.z->r))
            return 1;
    }
    return k == kZrNotExpected ? 0 : 1;
}

// An ISLAND of a COPPERPOUR95: its outline and the outlines of its cutouts.
int readIsland(const Context& c, std::vector<Shape>* outlines)
{
    ZascImport* z = c.z;
    int n = 0, k = 0;
    while ((k = Zasc_NextObject(z->r, &n)) == kZrOk) {
        int e = 0;
        if (n == kZoIslandoutline) {
            outlines->insert(outlines->begin(), Shape {});
            e = readOutlineObject(c, &outlines->front());
        } else if (n == kZoCutout) {
            if (Zasc_NextObject(z->r, &n) || n != kZoCutoutoutline)
                return Zasc_Fail(z, 252);
            outlines->emplace_back();
            e = readOutlineObject(c, &outlines->back()) || Zasc_SkipObject(z->r);
        }
        if (e || Zasc_FinishObject(z->r))
            return 1;
    }
    if (k != kZrNotExpected)
        return 1;
    return outlines->empty() || outlines->front().points.empty() ? Zasc_Fail(z, 253) : 0;
}

int readPourHeader(const Context& c, Net** net)
{
    ZascImport* z = c.z;
    int type = 0;
    if (Zasc_ExpectObject(z->r, kZoPourtype) || Zasc_ReadValueKeyword(z->r, &type))
        return Zasc_Fail(z, 401);
    const std::string word = z->r->token;
    if (Zasc_FinishObject(z->r))
        return Zasc_Fail(z, 401);
    if (type != kZvSolidpour && type != kZvHatch45pour && type != kZvHatch90pour && type != kZvHorizpour &&
        type != kZvVertpour) {
        Zasc_Warn(z, 308, word.c_str());
        return 1;
    }
    (void)net;
    return 0;
}

int readCopperPour(const Context& c, bool islands)
{
    ZascImport* z = c.z;
    Net* net = nullptr;
    if (readPourHeader(c, &net))
        return 1;
    std::vector<Shape> outlines;
    bool filled = false;
    int n = 0, k = 0;
    while ((k = Zasc_NextObject(z->r, &n)) == kZrOk) {
        int e = 0;
        if (n == kZoNetnameref) {
            e = readNetName(z, &net);
        } else if (!islands && n == kZoFillpoly) {
            std::vector<Shape> area;
            e = readFillPoly(c, &area);
            if (!e)
                e = addPour(c, area, net);
            filled = true;
        } else if (islands && n == kZoIsland) {
            std::vector<Shape> area;
            e = readIsland(c, &area);
            if (!e)
                e = addPour(c, area, net);
            filled = true;
        }
        if (e || Zasc_FinishObject(z->r))
            return 1;
    }
    if (!filled)
        z->unpoured = true;
    return k == kZrNotExpected ? 0 : 1;
}

int readRefPoint(const Context& c)
{
    int32_t x = 0, y = 0;
    // The point's close, then the reference point's own.
    if (Zasc_ExpectObject(c.z->r, kZoPt) || Zasc_ReadPoint(c.z->r, &x, &y) || Zasc_FinishObject(c.z->r) ||
        Zasc_SkipObject(c.z->r))
        return Zasc_Fail(c.z, 129);
    c.target->hasRef = true;
    c.target->refX = x;
    c.target->refY = y;
    return 0;
}

bool passedOver(int n)
{
    switch (n) {
    case kZoDesignview:
    case kZoDetail:
    case kZoDiagram:
    case kZoFromto:
    case kZoGluepoint:
    case kZoInfopoint:
    case kZoLinekeepout:
    case kZoMetafile:
    case kZoPickpoint:
    case kZoPolycutout:
    case kZoPolykeepout:
    case kZoRoom:
    case kZoTable:
    case kZoDimension: return true;
    default: return false;
    }
}

int readItem(const Context& c, int n)
{
    ZascImport* z = c.z;
    switch (n) {
    case kZoLine: return readLine(c);
    case kZoArc: return readArc(c);
    case kZoPcbpoly:
    case kZoPoly: return readPolygon(c);
    case kZoPlaneobj: return readPlaneObj(c);
    case kZoCopperpour: return readCopperPour(c, false);
    case kZoCopperpour95: return readCopperPour(c, true);
    case kZoRefpoint: return readRefPoint(c);
    case kZoText: return Zasc_ReadText(z, c.layer, c.target);
    case kZoField: return Zasc_ReadField(z, c.layer, c.target);
    case kZoAttr: {
        const bool part = c.target->refdesTexts != nullptr;
        const ZascAttrTarget target {part ? "RefDes" : "", part ? "DevName" : "", c.target->refdesTexts,
                                     c.target->devnameTexts, 0.0, 0, false, c.layer};
        return part ? Zasc_ReadAttr(z, target) : 0;
    }
    case kZoPad:
    case kZoPattern:
    case kZoVia: Zasc_Warn(z, 130, Zasc_ObjectWord(n)); return 1;
    default: return passedOver(n) ? 0 : Zasc_FailNamed(z, 122, Zasc_ObjectWord(n));
    }
}

} // namespace

int Zasc_ReadLayerContents(ZascImport* z, ZascContentsTarget* target)
{
    int32_t number = 0;
    if (Zasc_ExpectObject(z->r, kZoLayernumref) || Zasc_ReadInteger(z->r, &number) || Zasc_FinishObject(z->r))
        return Zasc_Fail(z, 120);
    const ZascLayerEntry* entry = Zasc_MappedLayer(z, number);
    if (!entry)
        return Zasc_Fail(z, 121);
    const Context c {z, target, entry->layer};
    int n = 0, k = 0;
    while ((k = Zasc_NextObject(z->r, &n)) == kZrOk)
        if (readItem(c, n) || Zasc_FinishObject(z->r))
            return 1;
    return k == kZrNotExpected ? 0 : 1;
}
