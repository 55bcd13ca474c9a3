// The Zarnoc ASCII import of layer contents: lines, arcs, polygons, plane objects and copper
// pours of one layer, in a pattern or on the board. Items that name a net go to that net.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/poly_params.h"
#include "model/list.h"
#include "model/net.h"
#include "model/vertex.h"
#include "platform/kyvexpe/kyvexpe.h"
#include "platform/kyvexpe/poly_wrap.h"
#include "polyengine/poly_build.h"
#include "polyengine/poly_items.h"
#include "polyengine/poly_picked.h"
#include "model/sel_item.h"
#include "picking/pick.h"
#include "translators/zarnoc/zasc_import.h"
#include "translators/zarnoc/zasc_text.h"

namespace {

constexpr int32_t kFiveMil = 63500;
constexpr int kZascMsgPourEmpty = 402;   // nothing after the pour type
constexpr int kZascMsgPourWidth = 406;   // no line width
constexpr int kZascMsgPourOutline = 409; // no outline
constexpr int kZascMsgOtherNet = 450;    // a fill polygon of another net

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
    // Plain variables, not a structured binding: clang 14 (the fuzz build's) cannot capture one.
    const int32_t cx = s.points[0].first, cy = s.points[0].second;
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

// A polygon of the points on the layer, made aside in the work list; null when it encloses no area.
Item* makePolygon(const Context& c, const Shape& s, SList* work)
{
    const DrawAttr attr {c.layer, -1, kFillFilled, 0};
    SList* outline = vertices(s);
    if (!s.points.empty() && s.points.front() != s.points.back())
        Vtx_Append(outline, s.points.front().first, s.points.front().second, 0);
    return PolyEng_AddPolygonIfValid(c.z->w, work, outline, &attr, 1, 0);
}

// What was made aside moved to the list, with its references entered for the net that owns it.
void placeWork(const Context& c, SList* work, SList* list, Net* net)
{
    if (!c.target->design)
        Item_SpliceList(work, list);
    else if (net)
        Item_SpliceListWithRefsTo(c.z->w, work, net);
    else
        Item_SpliceListWithRefs(c.z->w, work, list);
}

Item* addPolygon(const Context& c, const Shape& s, SList* list, Net* net)
{
    SList work {};
    Item* item = makePolygon(c, s, &work);
    placeWork(c, &work, list, net);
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

// A copper pour's header values and what its fill gives.
struct Pour {
    int type = kZvSolidpour;
    Net* net = nullptr;
    int32_t width = -1;
    int32_t spacing = 0;
    int32_t backoff = -1;
    int32_t thermal = -1; // the thermal lines' aperture
    bool outlined = false; // its POUROUTLINE (or PCBPOLY) was read
    SList work {};        // the pour's polygons and thermals, made aside
};

struct HatchAngles {
    int word;
    int32_t first, second;
};
constexpr HatchAngles kHatches[] = {
    {kZvHatch45pour, 45, 135}, {kZvHatch90pour, 0, 90}, {kZvHorizpour, 0, 0}, {kZvVertpour, 90, 0}};

// The fill block of a hatched pour: its lines of the width's D-code at the pour's angles and
// spacing, on its layer; false for a solid pour.
bool hatchParams(const Context& c, const Pour& p, PolyFillParams* block)
{
    const HatchAngles* h = nullptr;
    for (const HatchAngles& a : kHatches)
        if (a.word == p.type)
            h = &a;
    const int32_t dcode = h && p.width > 0 && p.spacing > 0 ? roundAperture(c.z, p.width) : -1;
    if (dcode < 0 || !c.layer)
        return false;
    PolyParams_InitFillParams(block, kPolyMethodVector, 1);
    const int32_t number = ApBase_DcodeIndexToNumber(dcode);
    block->word[kPwPattern] = kPolyPatternHatched;
    block->word[kPwLayer] = c.layer->number;
    block->word[kPwBorderDcode] = number;
    for (int row = 0; row < 3; ++row) {
        const bool used = row == 0 || (row == 1 && h->second != 0);
        block->word[kPwRowDcode + row] = used ? number : 0;
        block->word[kPwRowAngle + row] = row == 0 ? h->first : row == 1 ? h->second : 0;
        block->word[kPwRowOffset + row] = 0;
        block->word[kPwRowStep + row] = used ? p.spacing : 0;
    }
    if (p.backoff >= 0)
        block->word[kPwClearance] = p.backoff;
    return true;
}

// A pour's filled areas: the first outline is the area, later ones its voids.
void addArea(const Context& c, Pour* p, const std::vector<Shape>& outlines)
{
    Item* area = outlines.empty() ? nullptr : makePolygon(c, outlines[0], &p->work);
    if (!area)
        return;
    for (size_t i = 1; i < outlines.size(); ++i) {
        const DrawAttr clear {c.layer, -1, kFillClear, 0};
        SList* outline = vertices(outlines[i]);
        if (!outlines[i].points.empty() && outlines[i].points.front() != outlines[i].points.back())
            Vtx_Append(outline, outlines[i].points.front().first, outlines[i].points.front().second, 0);
        Item_AddPolygonNoUndoIfValid(area->poly.voids, outline, &clear, 0);
    }
}

// A THERMAL (PT a) (PT b): a line of the pour's thermal width from a to b.
int readThermal(const Context& c, Pour* p)
{
    Shape s;
    if (readShape(c.z, &s, 131))
        return 1;
    if (s.points.size() < 2)
        return Zasc_FailNamed(c.z, 131, "THERMAL");
    if (p->thermal < 0)
        p->thermal = roundAperture(c.z, p->width > 0 ? p->width : kFiveMil);
    const DrawAttr attr {c.layer, p->thermal, kFillFilled, -1};
    if (!Item_CreateLine(c.z->w, &p->work, vertices(s), &attr, p->net, false))
        return Zasc_Fail(c.z, 150);
    return 0;
}

// A fill polygon naming another net than its pour's is poured on the pour's net all the same.
void warnOtherNet(const Context& c, const Pour* p, const Shape& s)
{
    if (s.net && p->net && s.net != p->net)
        Msg_ReportMessage(kSevWarning, kZascModule, kZascMsgOtherNet, c.z->path, Zasc_Line(c.z), s.net->name,
                          p->net->name);
}

int readFillPoly(const Context& c, Pour* p)
{
    std::vector<Shape> outlines;
    int n = 0, k = 0;
    while ((k = Zasc_NextObject(c.z->r, &n)) == kZrOk) {
        int e = 0;
        if (n == kZoPcbpoly || n == kZoPoly) {
            outlines.emplace_back();
            e = readOutlineObject(c, &outlines.back());
            if (!e)
                warnOtherNet(c, p, outlines.back());
        } else if (n == kZoThermal) {
            e = readThermal(c, p);
        }
        if (e || Zasc_FinishObject(c.z->r))
            return 1;
    }
    addArea(c, p, outlines);
    return k == kZrNotExpected ? 0 : 1;
}

// An ISLAND of a COPPERPOUR95: its outline, the outlines of its cutouts, its thermals.
int readIsland(const Context& c, Pour* p)
{
    ZascImport* z = c.z;
    std::vector<Shape> outlines;
    int n = 0, k = 0;
    while ((k = Zasc_NextObject(z->r, &n)) == kZrOk) {
        int e = 0;
        if (n == kZoIslandoutline) {
            outlines.insert(outlines.begin(), Shape {});
            e = readOutlineObject(c, &outlines.front());
        } else if (n == kZoCutout) {
            if (Zasc_NextObject(z->r, &n) || n != kZoCutoutoutline)
                return Zasc_Fail(z, 252);
            outlines.emplace_back();
            e = readOutlineObject(c, &outlines.back()) || Zasc_SkipObject(z->r);
        } else if (n == kZoThermal) {
            e = readThermal(c, p);
        }
        if (e || Zasc_FinishObject(z->r))
            return 1;
    }
    if (k != kZrNotExpected)
        return 1;
    if (outlines.empty() || outlines.front().points.empty())
        return Zasc_Fail(z, 253);
    addArea(c, p, outlines);
    return 0;
}

int readPourType(const Context& c, Pour* p)
{
    ZascImport* z = c.z;
    if (Zasc_ExpectObject(z->r, kZoPourtype) || Zasc_ReadValueKeyword(z->r, &p->type))
        return Zasc_Fail(z, 401);
    const std::string word = z->r->token;
    if (Zasc_FinishObject(z->r))
        return Zasc_Fail(z, 401);
    if (p->type != kZvSolidpour && std::none_of(std::begin(kHatches), std::end(kHatches),
                                                [&](const HatchAngles& h) { return h.word == p->type; })) {
        Zasc_Warn(z, 308, word.c_str());
        return 1;
    }
    return 0;
}

int readPourObject(const Context& c, Pour* p, int n, bool islands, bool* filled)
{
    ZascReader* r = c.z->r;
    switch (n) {
    case kZoPouroutline:
    case kZoPcbpoly: p->outlined = true; return 0;
    case kZoNetnameref: return readNetName(c.z, &p->net);
    case kZoWidth: return Zasc_ReadDimension(r, &p->width) ? Zasc_Fail(c.z, 406) : 0;
    case kZoPourspacing: return Zasc_ReadDimension(r, &p->spacing) ? Zasc_Fail(c.z, 404) : 0;
    case kZoPourbackoff: return Zasc_ReadDimension(r, &p->backoff) ? Zasc_Fail(c.z, 405) : 0;
    case kZoThermalwidth: {
        int32_t width = 0;
        if (Zasc_ReadDimension(r, &width) || width <= 0)
            return Zasc_Fail(c.z, 406);
        p->thermal = roundAperture(c.z, width);
        return 0;
    }
    default: break;
    }
    if (n == (islands ? kZoIsland : kZoFillpoly)) {
        *filled = true;
        return islands ? readIsland(c, p) : readFillPoly(c, p);
    }
    return 0;
}

// A solid pour is copper drawn along its outline with its line width: every area polygon grows by
// half the width. A polygon the engine cannot grow is kept as read.
void growSolidPour(const Context& c, Pour* p)
{
    if (p->type != kZvSolidpour || p->width <= 1 || !c.layer)
        return;
    SList grown {};
    Item* next = nullptr;
    for (Item* i = Item_First(&p->work); i; i = next) {
        next = i->next;
        if ((i->kind & kItemKindMask) != kItemPolygon)
            continue;
        SelItem sel {kSelObject, {i->layer, i, nullptr, nullptr}, nullptr, 0};
        int error = 0;
        PEGeom g = PolyEng_ObjectToGeom(c.z->w, &sel, &error);
        PEGeom wide = g ? Poly_OverUnder(g, p->width / 2, kPECornerRound, 1) : nullptr;
        Poly_DeleteGeom(g);
        const DrawAttr attr {c.layer, -1, kFillFilled, 0};
        if (wide && PolyEng_GeomToItemsFine(wide, &attr, 0, &grown) > 0)
            Item_RemoveNoUndo(&p->work, i);
        Poly_DeleteGeom(wide);
    }
    Item_SpliceList(&grown, &p->work);
}

int readCopperPour(const Context& c, bool islands)
{
    ZascImport* z = c.z;
    Pour p;
    if (readPourType(c, &p))
        return 1;
    bool filled = false, any = false;
    int n = 0, k = 0;
    while ((k = Zasc_NextObject(z->r, &n)) == kZrOk) {
        any = true;
        if (readPourObject(c, &p, n, islands, &filled) || Zasc_FinishObject(z->r)) {
            Item_FreeAll(&p.work);
            return 1;
        }
    }
    // The header's objects are taken in any order; each must be there.
    const int missing = k != kZrNotExpected ? 0 : !any ? kZascMsgPourEmpty : p.width < 0 ? kZascMsgPourWidth
                                                    : !p.outlined ? kZascMsgPourOutline : 0;
    if (missing) {
        Item_FreeAll(&p.work);
        return Zasc_Fail(z, missing);
    }
    if (!filled)
        z->unpoured = true;
    PolyFillParams block {};
    if (hatchParams(c, p, &block))
        Model_Services().fillPolygonList(z->w, &p.work, &block);
    else
        growSolidPour(c, &p);
    placeWork(c, &p.work, listFor(c, p.net), p.net);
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
    case kZoTable: return true;
    default: return false;
    }
}

int readItem(const Context& c, int n);

// A DIMGRAPHICS: each (DIMGRAPHIC item) is drawn as the item would be on its own.
int readDimGraphics(const Context& c)
{
    ZascReader* r = c.z->r;
    int n = 0, k = 0;
    while ((k = Zasc_NextObject(r, &n)) == kZrOk) {
        if (n == kZoDimgraphic) {
            int item = 0;
            if (Zasc_NextObject(r, &item) != kZrOk)
                return Zasc_Fail(c.z, 223);
            static constexpr int kItems[] = {kZoArc, kZoField, kZoLine, kZoPcbpoly, kZoPoly, kZoText};
            if (std::find(std::begin(kItems), std::end(kItems), item) == std::end(kItems))
                return Zasc_FailNamed(c.z, 222, Zasc_ObjectWord(item));
            // The item's close, then the graphic's own.
            if (readItem(c, item) || Zasc_FinishObject(r) || Zasc_SkipObject(r))
                return 1;
        } else if (Zasc_FinishObject(r)) {
            return 1;
        }
    }
    return k == kZrNotExpected ? 0 : Zasc_Fail(c.z, 223);
}

// A DIMENSION's graphics of its dimension line, extension lines and text; the rest is passed over.
int readDimension(const Context& c)
{
    ZascReader* r = c.z->r;
    int n = 0, k = 0;
    while ((k = Zasc_NextObject(r, &n)) == kZrOk) {
        if (n == kZoDimdimlinegraphics || n == kZoDimextlinegraphics || n == kZoDimtextgraphics) {
            int m = 0, g = 0;
            while ((g = Zasc_NextObject(r, &m)) == kZrOk)
                if ((m == kZoDimgraphics ? readDimGraphics(c) : 0) || Zasc_FinishObject(r))
                    return 1;
            if (g != kZrNotExpected)
                return Zasc_Fail(c.z, 223);
        } else if (Zasc_FinishObject(r)) {
            return 1;
        }
    }
    return k == kZrNotExpected ? 0 : 1;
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
    case kZoDimension: return readDimension(c);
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
