// The Zarnoc ASCII import of pad and via styles: each shape becomes a standard aperture where one
// holds it, else a custom aperture drawn as polygons; a drilled style or one with pads on several
// layers is a padstack, an undrilled style with one pad a single pad.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "model/cap_build.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/lset.h"
#include "model/padstack.h"
#include "model/vertex.h"
#include "translators/cadcore/cadx_padstack.h"
#include "translators/zarnoc/zasc_import.h"
#include "translators/zarnoc/zasc_styles.h"

namespace {

// Reads a pad or via style, gives its shapes apertures as they are read and enters the result in
// the import's style registry. Each shape is stored with its D-code; once the style's list has
// closed, setPads spreads these over the mapped layers in a work padstack. That work padstack then
// decides whether the style is kept as a single aperture with its layer or as a padstack found or
// added in the design. Layer numbers, types and spans are looked up in the import's layer list, so
// the layers must be entered before a style is read.
constexpr int kRingSteps = 48;

// The type starts as the end marker, so a shape whose type word is missing is refused as no shape.
// Width and height also hold the outside and inside diameters of thermals.
struct ShapeRead {
    int type = kZvZzkeyend;
    int32_t layerNumber = 0; // LAYERNUMREF; 0 none
    int layerType = -1;      // LAYERTYPE word; -1 none
    int32_t width = 0;
    int32_t height = 0;
    int32_t spoke = 0;
    double rotation = 0;
    std::vector<std::pair<int32_t, int32_t>> outline;
};

// A style that leaves fields out is plated, undrilled, without a layer range and with the global
// swell.
struct StyleRead {
    int32_t hole = 0;
    int plated = 1;
    int32_t swell = -1;
    int useGlobal = 1;
    int32_t start = -1;
    int32_t end = -1;
    std::vector<std::pair<ShapeRead, int32_t>> shapes; // with their D-codes
};

// Coordinates are rounded here, after the trigonometry, and the first point is appended again to
// close the outline. An empty set of points gives an empty list.
SList* polygon(const std::vector<std::pair<double, double>>& points)
{
    SList* list = Node_NewList();
    for (const auto& [x, y] : points)
        Vtx_Append(list, static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y)), 0);
    if (!points.empty())
        Vtx_Append(list, static_cast<int32_t>(std::lround(points[0].first)),
                   static_cast<int32_t>(std::lround(points[0].second)), 0);
    return list;
}

// The custom aperture of the outlines (taken over), or -1.
int32_t customOf(ZascImport* z, std::vector<SList*> outlines)
{
    DesignData* d = Dsn_Of(z->w);
    CapDef* def = d ? Cadx_NewCustomAperture(&z->custom, d->capLibs[0]) : nullptr;
    if (!def) {
        // The outlines belong to this function from the call on, so it must release them when no
        // aperture can be started.
        for (SList* o : outlines)
            Vtx_FreeList(o, 1);
        return -1;
    }
    for (SList* o : outlines)
        Obj_AddPolygonOnActive(z->w, def->items, 0, o);
    return Cadx_CustomApertureDcode(z->w, &def);
}

// The mounting-hole symbol: a circle of half the width's radius crossed through its centre, drawn
// with lines a twelfth of the width wide.
int32_t mountingHole(ZascImport* z, int32_t w)
{
    DesignData* d = Dsn_Of(z->w);
    CapDef* def = d ? Cadx_NewCustomAperture(&z->custom, d->capLibs[0]) : nullptr;
    if (!def || Obj_AddCircleCross(z->w, def->items, w / 2, 0, 0, std::max(1, w / 12)))
        return -1;
    return Cadx_CustomApertureDcode(z->w, &def);
}

// A polygon of 48 points running counterclockwise from (w/2, 0); w and h are full diameters.
int32_t ellipse(ZascImport* z, double w, double h)
{
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < kRingSteps; ++i) {
        const double a = 2 * std::numbers::pi * i / kRingSteps;
        points.emplace_back(w / 2 * std::cos(a), h / 2 * std::sin(a));
    }
    return customOf(z, {polygon(points)});
}

// The corner radius is a quarter of the shorter side. For 100 by 60 it is 15, with the arc centres
// at 35 and 15 from the middle. The straight sides come from joining the end of one arc to the
// start of the next.
int32_t roundedRect(ZascImport* z, double w, double h)
{
    const double r = std::min(w, h) / 4;
    std::vector<std::pair<double, double>> points;
    // The centres run counterclockwise from the upper right, matching the arc of corner k, which
    // starts at k times 90 degrees. Another order would make the outline cross itself.
    const double cx[] = {w / 2 - r, -w / 2 + r, -w / 2 + r, w / 2 - r};
    const double cy[] = {h / 2 - r, h / 2 - r, -h / 2 + r, -h / 2 + r};
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= kRingSteps / 4; ++i) {
            const double a = std::numbers::pi / 2 * corner + std::numbers::pi / 2 * i / (kRingSteps / 4);
            points.emplace_back(cx[corner] + r * std::cos(a), cy[corner] + r * std::sin(a));
        }
    return customOf(z, {polygon(points)});
}

// A thermal of `count` ring segments between the spokes; the first spoke at `first` degrees.
int32_t ringThermal(ZascImport* z, double outer, double inner, double spoke, int count, double first)
{
    const double ro = outer / 2, ri = inner / 2;
    // Keeps both asin arguments below 1: half the spoke must be smaller than the inner radius, and
    // the outer radius must be larger still.
    if (ri <= spoke / 2 || ro <= ri)
        return -1;
    const double step = 360.0 / count;
    std::vector<SList*> segments;
    for (int k = 0; k < count; ++k) {
        // The angles of the middle lines of two neighbouring spokes, in radians; the segment fills
        // what lies between them.
        const double from = (first + step * k) * std::numbers::pi / 180, to = from + step * std::numbers::pi / 180;
        // Half the spoke's width as an angle at each radius. It is larger on the inner circle,
        // which keeps the spoke's edges parallel: for radii 100 and 50 and a spoke of 50, the gaps
        // are about 14.5 and 30 degrees, both 25 off the middle line.
        const double gapOuter = std::asin(spoke / 2 / ro), gapInner = std::asin(spoke / 2 / ri);
        std::vector<std::pair<double, double>> points;
        // The 48 steps divide evenly by the counts in use, 4 and 2, giving arcs of 12 or 24 steps.
        // A changed step count should stay divisible by both.
        for (int i = 0; i <= kRingSteps / count; ++i) {
            const double a = from + gapOuter + (to - from - 2 * gapOuter) * i / (kRingSteps / count);
            points.emplace_back(ro * std::cos(a), ro * std::sin(a));
        }
        // The inner arc runs backwards, so that the outline goes once around the segment without
        // crossing itself.
        for (int i = kRingSteps / count; i >= 0; --i) {
            const double a = from + gapInner + (to - from - 2 * gapInner) * i / (kRingSteps / count);
            points.emplace_back(ri * std::cos(a), ri * std::sin(a));
        }
        segments.push_back(polygon(points));
    }
    return customOf(z, segments);
}

int32_t outlineAperture(ZascImport* z, const ShapeRead& s)
{
    // Three points or fewer are refused with -1, which makes readShape warn and fail the style.
    if (s.outline.size() <= 3)
        return -1;
    // The rotation is in degrees. Below a thousandth of a degree the angle is exactly 0, and the
    // points keep their coordinates.
    const double a = std::fabs(s.rotation) > 0.001 ? s.rotation * std::numbers::pi / 180 : 0.0;
    std::vector<std::pair<double, double>> points;
    for (const auto& [x, y] : s.outline)
        points.emplace_back(x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a));
    return customOf(z, {polygon(points)});
}

int32_t standard(ZascImport* z, int type, int32_t a, int32_t b)
{
    return Dcode_Define(Dcode_TableOf(z->w), type, a, b, 0.0, nullptr, nullptr);
}

} // namespace

int32_t Zasc_ShapeAperture(ZascImport* z, int type, int32_t w, int32_t h, int32_t spoke)
{
    switch (type) {
    case kZvDirect:
    case kZvDrlsym:
    // These three take their size from the width alone.
    case kZvTarget: return standard(z, 4, w, w);
    case kZvMthole: return mountingHole(z, w);
    // Equal diameters get a standard aperture; others are drawn as a polygon.
    case kZvEllipse: return w == h ? standard(z, 1, w, w) : ellipse(z, w, h);
    case kZvRect: return standard(z, w == h ? 2 : 3, w, h);
    case kZvOval: return standard(z, 9, w, h);
    case kZvRndrect: return roundedRect(z, w, h);
    case kZvTherm45:
    case kZvThrm445:
        // The standard thermal is given two sizes and no spoke, so it serves only when the spoke
        // equals outer minus inner diameter: 100, 70 and 30 fit, while a spoke of 20 is drawn as
        // ring segments. The 64-bit difference cannot overflow.
        if (static_cast<int64_t>(w) - h == spoke)
            return standard(z, 5, w, h);
        return ringThermal(z, w, h, spoke, 4, 45);
    case kZvTherm90:
    // Spokes stand at 0, 90, 180 and 270 degrees here; the 45-degree kinds above start at 45.
    case kZvThrm4: return ringThermal(z, w, h, spoke, 4, 0);
    case kZvThrm2: return ringThermal(z, w, h, spoke, 2, 0);
    case kZvThrm290: return ringThermal(z, w, h, spoke, 2, 90);
    // Kept apart from -1 so that readShape can report an unknown shape with message 220 and one
    // that could not be made with 221.
    default: return -2;
    }
}

namespace {

// A new shape word has to be entered both here and in the switch of Zasc_ShapeAperture. The
// polygon is the exception: readShape builds it from its outline before that switch is reached.
bool isShapeWord(int type)
{
    static constexpr int kWords[] = {kZvDirect, kZvDrlsym,  kZvTarget,  kZvMthole, kZvEllipse, kZvRect,
                                     kZvOval,   kZvRndrect, kZvTherm45, kZvThrm445, kZvTherm90, kZvThrm4,
                                     kZvThrm2,  kZvThrm290, kZvPolygon};
    for (int w : kWords)
        if (w == type)
            return true;
    return false;
}

int readOutline(ZascImport* z, ShapeRead* s)
{
    int n = 0, k = 0;
    while ((k = Zasc_NextObject(z->r, &n)) == kZrOk) {
        if (n == kZoPt) {
            int32_t x = 0, y = 0;
            if (Zasc_ReadPoint(z->r, &x, &y))
                return 1;
            s->outline.emplace_back(x, y);
        }
        // After a point the current token is already ")", and this returns at once; an object of
        // another kind is skipped whole.
        if (Zasc_FinishObject(z->r))
            return 1;
    }
    // kZrNotExpected is the ")" of the outline, the regular end. It stays the current token, so
    // the caller's Zasc_FinishObject consumes nothing more.
    return k == kZrNotExpected ? 0 : 1;
}

int readShapeField(ZascImport* z, ShapeRead* s, int n, bool via)
{
    ZascReader* r = z->r;
    // The type keyword depends on the kind of style: a pad's keyword inside a via falls through to
    // the warning below.
    if (n == (via ? kZoViashapetype : kZoPadshapetype))
        return Zasc_ReadValueKeyword(r, &s->type) || !isShapeWord(s->type) ? Zasc_FailNamed(z, 220, r->token) : 0;
    switch (n) {
    case kZoLayernumref: return Zasc_ReadInteger(r, &s->layerNumber) ? Zasc_Fail(z, 107) : 0;
    case kZoLayertype: return Zasc_ReadValueKeyword(r, &s->layerType) ? Zasc_Fail(z, 107) : 0;
    case kZoShapewidth:
    case kZoOutsidediam: return Zasc_ReadDimension(r, &s->width) ? Zasc_Fail(z, 107) : 0;
    case kZoShapeheight:
    case kZoInsidediam: return Zasc_ReadDimension(r, &s->height) ? Zasc_Fail(z, 107) : 0;
    case kZoSpokewidth: return Zasc_ReadDimension(r, &s->spoke) ? Zasc_Fail(z, 107) : 0;
    case kZoRotation: return Zasc_ReadReal(r, &s->rotation) ? Zasc_Fail(z, 107) : 0;
    case kZoShapeoutline: return readOutline(z, s);
    // Known fields without a use here; the caller skips their contents.
    case kZoNocopperpourconnect:
    case kZoSides: return 0;
    default: Zasc_Warn(z, 106, Zasc_ObjectWord(n)); return 0;
    }
}

int readShape(ZascImport* z, StyleRead* style, bool via)
{
    ShapeRead s;
    int n = 0, k = 0;
    while ((k = Zasc_NextObject(z->r, &n)) == kZrOk)
        if (readShapeField(z, &s, n, via) || Zasc_FinishObject(z->r))
            return 1;
    if (k != kZrNotExpected)
        return 1;
    int32_t dcode = -1;
    if (s.type == kZvPolygon) {
        // Unlike the other shapes, a polygon needs no width or height, so it is handled before the
        // size test.
        if ((dcode = outlineAperture(z, s)) < 0) {
            Zasc_Warn(z, 176, "");
            return 1;
        }
    } else {
        if (s.width <= 0 || s.height <= 0) {
            // A known shape without both sizes gets no pad, yet the style goes on; an unknown or
            // missing type fails it.
            return isShapeWord(s.type) ? 0 : Zasc_FailNamed(z, 220, Zasc_ValueWord(s.type));
        }
        dcode = Zasc_ShapeAperture(z, s.type, s.width, s.height, s.spoke);
        if (dcode == -2)
            return Zasc_FailNamed(z, 220, Zasc_ValueWord(s.type));
        if (dcode < 0)
            return Zasc_FailNamed(z, 221, Zasc_ValueWord(s.type));
    }
    // File order matters: where two shapes name the same layer type, setPads lets the earlier one
    // keep the layers.
    style->shapes.emplace_back(s, dcode);
    return 0;
}

int readStyleField(ZascImport* z, StyleRead* s, int n, bool via)
{
    ZascReader* r = z->r;
    switch (n) {
    case kZoHolediam: return Zasc_ReadDimension(r, &s->hole) ? Zasc_Fail(z, 107) : 0;
    case kZoIsholeplated: return Zasc_ReadBool(r, &s->plated) ? Zasc_Fail(z, 107) : 0;
    case kZoLocalswell: return Zasc_ReadDimension(r, &s->swell) ? Zasc_Fail(z, 107) : 0;
    case kZoUseglobalswell: return Zasc_ReadBool(r, &s->useGlobal) ? Zasc_Fail(z, 107) : 0;
    case kZoStartrange: return Zasc_ReadInteger(r, &s->start) ? Zasc_Fail(z, 107) : 0;
    case kZoEndrange: return Zasc_ReadInteger(r, &s->end) ? Zasc_Fail(z, 107) : 0;
    default: break;
    }
    if (n == (via ? kZoViashape : kZoPadshape))
        return readShape(z, s, via);
    // Fields not named above are accepted, and the caller skips their contents.
    return 0;
}

// A copper layer's place in the stack: the top layer first, the inner layers by their file
// number, the bottom layer last; -1 for a layer that is no copper.
int64_t stackPlace(const ZascLayerEntry& e)
{
    if (!e.layer || (e.typeWord != kZvSignal && e.typeWord != kZvPlane))
        return -1;
    // With a top layer, inner layers numbered 3 and 5 and a bottom layer, the places are 0, 3, 5
    // and INT64_MAX, whatever numbers the file gives the outer two.
    return e.layer->type == 0 ? 0 : e.layer->type == 3 ? INT64_MAX : e.number;
}

// The stack places a blind or buried style spans; false for a style through the board (no range,
// or one from the top to the bottom layer) or a range naming unmapped layers.
bool spanOf(const ZascImport* z, const StyleRead& s, int64_t* lo, int64_t* hi)
{
    // The range may be given in either order: a start on inner layer 5 and an end on 3 span the
    // places 3 to 5.
    const ZascLayerEntry* a = s.start >= 0 ? Zasc_MappedLayer(z, s.start) : nullptr;
    const ZascLayerEntry* b = s.end >= 0 ? Zasc_MappedLayer(z, s.end) : nullptr;
    if (!a || !b || stackPlace(*a) < 0 || stackPlace(*b) < 0)
        return false;
    *lo = std::min(stackPlace(*a), stackPlace(*b));
    *hi = std::max(stackPlace(*a), stackPlace(*b));
    return !(*lo == 0 && *hi == INT64_MAX);
}

// The layers a style's pads by layer type go to: every mapped layer, or a blind or buried
// style's span.
bool inRange(const ZascImport* z, const StyleRead& s, const ZascLayerEntry& e)
{
    int64_t lo = 0, hi = 0;
    if (!spanOf(z, s, &lo, &hi))
        return true;
    // A layer that is no copper has place -1, below the lowest possible start of a span, so a
    // blind or buried style gets no pads there by layer type.
    const int64_t place = stackPlace(e);
    return place >= lo && place <= hi;
}

// The blind-and-buried layer set of the style's span, found or added; its number, or -1 for a
// style through the board.
int32_t spanSet(ZascImport* z, const StyleRead& s)
{
    int64_t lo = 0, hi = 0;
    if (!spanOf(z, s, &lo, &hi))
        return -1;
    std::vector<const ZascLayerEntry*> members;
    for (const ZascLayerEntry& e : z->layers)
        if (stackPlace(e) >= lo && stackPlace(e) <= hi)
            members.push_back(&e);
    // Positions in the set are given from 1 in stacking order, so the members must be sorted from
    // top to bottom first; the import's list may have another order.
    std::stable_sort(members.begin(), members.end(),
                     [](const ZascLayerEntry* a, const ZascLayerEntry* b) { return stackPlace(*a) < stackPlace(*b); });
    LayerSet* work = LSet_New();
    // -2 reports a failure and must stay distinct from the -1 of a style through the board, since
    // Zasc_ReadStyle stores the result before testing it.
    if (!work)
        return -2;
    work->type = kLSetBlindBuried;
    int32_t position = 1;
    for (const ZascLayerEntry* e : members)
        LSet_SetMember(work, position++, e->layer);
    const LayerSet* set = Cadx_FindOrAddLayerSet(z->w, work);
    return set ? set->number : -2;
}

void setPads(ZascImport* z, const StyleRead& s, Padstack* work)
{
    for (const auto& [shape, dcode] : s.shapes) {
        // A shape that names its layer is set there whatever the style's span; if that number is
        // not mapped, the shape is dropped.
        if (shape.layerNumber > 0) {
            if (const ZascLayerEntry* e = Zasc_MappedLayer(z, shape.layerNumber))
                Pstk_SetPad(work, e->layer, dcode);
            continue;
        }
        // Layer type words other than SIGNAL and PLANE, and a missing one, count as NONSIGNAL.
        const int word = shape.layerType == kZvSignal || shape.layerType == kZvPlane ? shape.layerType : kZvNonsignal;
        // A pad by layer type goes where the work padstack has no aperture yet, so it does not
        // replace the pad of an earlier shape.
        for (const ZascLayerEntry& e : z->layers)
            if (e.typeWord == word && Pstk_PadAperture(work, e.layer) < 0 && inRange(z, s, e))
                Pstk_SetPad(work, e.layer, dcode);
    }
}

// Entries with a negative aperture hold no pad and are not counted.
int padCount(const Padstack* p)
{
    int n = 0;
    for (const PadstackPad* pad = p->firstPad; pad; pad = pad->next)
        n += pad->aperture >= 0;
    return n;
}

} // namespace

int Zasc_ReadStyle(ZascImport* z, bool via)
{
    char name[kZascNameSize];
    if (Zasc_ReadString(z->r, name, sizeof name))
        return Zasc_Fail(z, 105);
    StyleRead s;
    int n = 0, k = 0;
    while ((k = Zasc_NextObject(z->r, &n)) == kZrOk)
        if (readStyleField(z, &s, n, via) || Zasc_FinishObject(z->r))
            return 1;
    if (k != kZrNotExpected)
        return 1;
    ZascStyle style;
    style.name = name;
    // A local swell counts when the file turns the global one off; -1 stands for the global swell.
    style.swell = s.useGlobal ? -1 : s.swell;
    Padstack work;
    Pstk_Init(&work);
    setPads(z, s, &work);
    // The single pad keeps its own layer in the style. An undrilled style with no pad, or with
    // several, takes the padstack branch.
    if (s.hole <= 0 && padCount(&work) == 1) {
        for (const PadstackPad* pad = work.firstPad; pad; pad = pad->next)
            if (pad->aperture >= 0) {
                style.aperture = pad->aperture;
                style.layer = pad->layer;
            }
    } else {
        if (s.hole > 0)
            Cadx_SetPadstackDrillTool(z->w, s.hole, &work);
        if (s.plated)
            Pstk_SetPlated(&work);
        else
            Pstk_SetNonPlated(&work);
        if ((work.layerSpan = spanSet(z, s)) == -2) {
            Pstk_Free(&work);
            return Zasc_Fail(z, 150);
        }
        // Pad and via styles may share a name such as "(Default)". The prefix gives them the
        // padstack names "P(Default)" and "V(Default)", while the registry keeps the name the file
        // refers to.
        const std::string stackName = name[0] == '(' ? std::string(via ? "V" : "P") + name : std::string(name);
        style.padstack = Cadx_FindOrAddPadstack(z->w, &work, stackName.c_str());
        if (!style.padstack) {
            Pstk_Free(&work);
            return Zasc_Fail(z, 150);
        }
    }
    // From Pstk_Init on, each way out must free the work padstack, the two error returns above
    // included.
    Pstk_Free(&work);
    (via ? z->viaStyles : z->padStyles).push_back(style);
    return 0;
}

// Upper and lower case differ, and the first of several equal names wins. The pointer leads into
// the vector, so a style added later can invalidate it.
const ZascStyle* Zasc_FindStyle(const std::vector<ZascStyle>& list, const char* name)
{
    for (const ZascStyle& s : list)
        if (s.name == name)
            return &s;
    return nullptr;
}
