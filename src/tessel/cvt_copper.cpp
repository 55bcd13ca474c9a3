// Copper shapes, copper hatches and the thermal pads that planes give the pins and vias of their
// nets.
#include "tessel/cvt_copper.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

#include "model/aperture_base.h"
#include "model/cap_build.h"
#include "model/capdef.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/poly_params.h"
#include "model/vertex.h"
#include "model/via.h"
#include "polyengine/poly_build.h"
#include "tessel/cvt_aptable.h"
#include "tessel/cvt_convert.h"
#include "tessel/cvt_figures.h"
#include "tessel/cvt_layers.h"
#include "tessel/cvt_nets.h"
#include "tessel/cvt_walk.h"
#include "tessel/rd_copper.h"
#include "tessel/rd_design_info.h"
#include "tessel/rd_figure.h"
#include "tessel/rd_query.h"
#include "tessel/rd_techrules.h"
#include "tessel/rd_text.h"
#include "translators/cadcore/cadx_custom.h"
#include "translators/cadcore/cadx_padstack.h"

namespace {

// Turns copper shapes, copper hatches and planes into Trazel data. A shape is resolved to a layer
// and a net, then passed to Cvt_AddFigure; a hatch becomes one polygon that carries its voids and
// its drawn lines, and a plane adds no item but swaps the padstacks of pins and vias. Nets are
// looked up by signal name and not made here, so the nets have to exist before shapes or planes
// are converted. The plane step walks the pins and vias already on a net, so those have to be in
// place with their padstacks too.
constexpr int32_t kOutlineOption = 1, kVoidOption = -1;
// These match the sign that Item_OutlineOrientation returns, where 0 stands for no area. Hatch
// outlines are asked for clockwise and their islands counter-clockwise, so a void runs against the
// outline around it.
constexpr int32_t kClockwise = 1, kCounterClockwise = -1;
constexpr double kSpokeFactor = 0.707106781186595;

// The Trazel net the nets stage gave a Corrin signal's name; null when the design has none: no
// net is made here.
Net* netOfSignal(CvtState& c, const ObjectRef& signal) {
    // Copper without a signal is not an error: the null object, like a name that cannot be read,
    // gives null, and the caller treats the copper as belonging to no net.
    if (!signal.object) return nullptr;
    int32_t status = PI_OK;
    const char* name = RdNamed_GetName(c.frame.reader, &signal, &status);
    return status == PI_OK ? Cvt_FindNet(c, name) : nullptr;
}


void freeVertices(SList* list) {
    if (list) Vtx_FreeList(list, 1);
}

// The vertex list of a closed geometry (closed, as every geometry's list is) turned to run the way
// asked; null (nothing kept) for none or for an outline without area.
SList* orientedOutline(CvtState& c, const ObjectRef& geometry, int32_t orientation) {
    // The caller owns the list it gets back. The turn is made in place: a list that measures -1
    // when 1 was asked for is reversed, one that measures 1 is returned as it came.
    SList* list = Cvt_GeometryToVertices(c, geometry);
    if (!list) return nullptr;
    const int o = Item_OutlineOrientation(list);
    if (o == 0) {
        freeVertices(list);
        return nullptr;
    }
    if (o != orientation) Vtx_Reverse(list);
    return list;
}

// The hatch's islands: each a void of the polygon and its outline a fill line.
int addIslands(CvtState& c, const ObjectRef& hatch, Item* polygon, const DrawAttr& outline) {
    // The island's outline is needed twice, as the void's boundary and as a drawn line, and each
    // item gets its own list. The copy is taken before the first list is handed over; after that,
    // the error path frees the copy alone.
    PiReader& r = c.frame.reader;
    int32_t status = PI_OK;
    return Cvt_WalkSet(r, RdHatch_GetIslands(r, &hatch, &status), Iter_NextIsland, [&](const ObjectRef& island) {
        int32_t s = PI_OK;
        const ObjectRef geometry = *RdIsland_GetGeometry(r, &island, &s);
        SList* hole = s == PI_OK ? orientedOutline(c, geometry, kCounterClockwise) : nullptr;
        if (!hole) return CVT_STAGE_OK;  // an island without area cuts nothing
        SList* copy = Item_CopyVertices(hole);
        if (!copy) {
            freeVertices(hole);
            return Cvt_OutOfMemory("copy poly line");
        }
        // The outline style goes to the void and to its fill line, so island edges are drawn with
        // the same aperture as the hatch boundary.
        if (!Item_AddPolygonIfValid(c.w, polygon->poly.voids, hole, &outline, kVoidOption)) {
            freeVertices(copy);
            return Cvt_OutOfMemory("poly void");
        }
        if (!Item_CreateLine(c.w, polygon->poly.fills, copy, &outline, nullptr, 0)) return Cvt_OutOfMemory("poly fill");
        return CVT_STAGE_OK;
    });
}

// The stored lines of one direction as two-point fill lines; a line whose ends meet draws nothing
// and is left out.
int addHatchLines(CvtState& c, const ObjectRef& hatch, int16_t selector, Item* polygon, const DrawAttr& style) {
    // The selector picks the direction: Cvt_AddCopperHatch calls this with 1 for the first set of
    // lines and 0 for the second. The lines go into the polygon's fills after the outlines of the
    // hatch and its islands.
    PiReader& r = c.frame.reader;
    int32_t status = PI_OK;
    IterNode* lines = RdCopHatch_GetLines(r, &hatch, selector, &status);
    return Cvt_WalkSet(r, lines, Iter_NextHatchLine, [&](const ObjectRef& line) {
        int32_t s = PI_OK;
        const RdPoint from = RdHatchLine_GetStart(r, &line, &s), to = RdHatchLine_GetEnd(r, &line, &s);
        const GeomPoint a = Cvt_PointToTrazel(c, from.x, from.y), b = Cvt_PointToTrazel(c, to.x, to.y);
        // The ends are compared after conversion, so a very short line whose two ends land on the
        // same Trazel point is dropped as well.
        if (a.x == b.x && a.y == b.y) return CVT_STAGE_OK;
        SList* path = Node_NewList();
        if (!Vtx_Append(path, a.x, a.y, 0) || !Vtx_Append(path, b.x, b.y, 0)) {
            freeVertices(path);
            return Cvt_OutOfMemory("vertex add 2");
        }
        return Item_CreateLine(c.w, polygon->poly.fills, path, &style, nullptr, 0) ? CVT_STAGE_OK
                                                                                    : Cvt_OutOfMemory("add line");
    });
}

// 1 when the hatch stores lines of its second direction.
bool hasSecondLines(CvtState& c, const ObjectRef& hatch) {
    // Opens the set with selector 0 just to learn whether there is one, reads no line from it, and
    // frees the iterator again. The answer decides whether the fill block gets a second angle.
    int32_t status = PI_OK;
    IterNode* lines = RdCopHatch_GetLines(c.frame.reader, &hatch, 0, &status);
    if (!lines) return false;
    Iter_Free(c.frame.reader, lines, &status);
    return true;
}

// Expects a valid table index; Cvt_AddCopperHatch has turned back negative ones before it asks.
int32_t apertureSize(CvtState& c, int32_t index) { return Cvt_ApGetEntry(c.w, index).size1; }

// Raises small values to the limit: 100000 becomes 127000, 200000 stays. A rule of 0 therefore
// still gives a gap and a spoke of 127000.
int32_t atLeastMinGap(int32_t v) { return v < CVT_PLANE_MIN_GAP ? CVT_PLANE_MIN_GAP : v; }

// One plane's thermals: the padstacks already turned for this plane are kept, so that the pins of
// one padstack share the one answer.
struct PlaneWalk {
    CvtState& c;
    // Borrowed: planeThermals owns the list and frees it once the walk is over.
    const SList* outline;
    int32_t layerNumber, clearance, spoke;
    // Keyed by the padstack a pin or via had before the swap. An unchanged answer is stored too,
    // so a padstack that cannot take a thermal is tried once per plane. The map holds for one
    // plane because the answer depends on the layer number.
    std::map<const Padstack*, Padstack*> done;

    // If forty pins share a padstack, the first one inside the plane builds the thermal and the
    // other thirty-nine get the same pointer from the map.
    Padstack* thermal(Padstack* p) {
        auto found = done.find(p);
        if (found != done.end()) return found->second;
        Padstack* t = Cvt_ThermalPadstack(c, p, layerNumber, clearance, spoke);
        done.emplace(p, t);
        return t;
    }
    bool inside(GeomPoint p) const { return PolyEng_IsPointInside(p.x, p.y, outline) != 0; }
};

// Changes pins and vias in place. The list node's second pointer is the placed component, which is
// needed to work out where the pin lies, so a node lacking either pointer is passed over.
void thermalsOfNet(PlaneWalk& walk, Net* net) {
    for (ListNode* n = List_GetHead(Net_GetPinList(net)); n; n = List_GetNext(n)) {
        Pin* pin = static_cast<Pin*>(List_GetData(n));
        const auto* comp = static_cast<const PlacedComp*>(List_GetAux(n));
        if (!pin || !comp || Pin_GetKind(pin) != kPinPadstack || !pin->padstack) continue;
        if (walk.inside(Comp_PinLocation(comp, pin))) Pin_SetPadstack(pin, walk.thermal(pin->padstack));
    }
    for (Via* via = Via_First(Net_GetVias(net)); via; via = via->next) {
        // Pstk_SetVia takes position, padstack and net together, so the via's own position and net
        // are passed back and just the padstack differs.
        const GeomPoint at = Pstk_GetLocation(via);
        if (via->padstack && walk.inside(at)) Pstk_SetVia(via, at.x, at.y, walk.thermal(via->padstack), via->net);
    }
}

// A plane needs an outline, a known layer and an existing net; if one is missing, nothing is
// changed and the walk over the planes goes on. The outline is freed at the end whether or not the
// net was walked.
void planeThermals(CvtState& c, const ObjectRef& plane, int32_t clearance, int32_t spoke) {
    PiReader& r = c.frame.reader;
    int32_t s = PI_OK;
    const ObjectRef figure = *RdPlane_GetFigure(r, &plane, &s);
    // The geometry is read only if the figure was; otherwise an empty reference stands in and the
    // next line gives no outline.
    const ObjectRef geometry = s == PI_OK ? *RdFig_GetFilledGeometry(r, &figure, &s) : ObjectRef{};
    SList* outline = s == PI_OK && geometry.object ? Cvt_GeometryToVertices(c, geometry) : nullptr;
    if (!outline) return;
    int32_t ls = PI_OK;
    Layer* layer = Cvt_LayerOfCorrinLayer(c, *RdPlane_GetLayer(r, &plane, &ls));
    int32_t ss = PI_OK;
    const ObjectRef signal = *RdPlane_GetSignal(r, &plane, &ss);
    Net* net = ss == PI_OK ? netOfSignal(c, signal) : nullptr;
    if (layer && net) {
        PlaneWalk walk{c, outline, Layer_GetNumber(layer), clearance, spoke, {}};
        thermalsOfNet(walk, net);
    }
    freeVertices(outline);
}

} // namespace

// Chooses the target list and the owner, and leaves it to Cvt_AddFigure to make a polygon or
// tracks from the figure. Its result is passed on as the stage code.
int Cvt_AddCopperShape(CvtState& c, const ObjectRef& copper) {
    PiReader& r = c.frame.reader;
    int32_t status = PI_OK;
    const ObjectRef figure = *RdCopper_GetFigure(r, &copper, &status);
    int32_t ls = PI_OK;
    Layer* layer = Cvt_LayerOfCorrinLayer(c, *RdCopper_GetLayer(r, &copper, &ls));
    if (!figure.object || !layer) return CVT_STAGE_OK;  // a layer the stack does not describe carries nothing
    int32_t ss = PI_OK;
    const ObjectRef signal = *RdCopper_GetSignal(r, &copper, &ss);
    // The net goes in twice: its object list receives the items, and as owner it is named on the
    // layer's list. If the signal cannot be read or has no net, the shape goes to the design's
    // list without an owner.
    if (Net* net = ss == PI_OK ? netOfSignal(c, signal) : nullptr)
        return Cvt_AddFigure(c, figure, Net_GetObjects(net), layer, 1, net);
    return Cvt_AddFigure(c, figure, Dsn_Items(c.w), layer, 1);
}

int Cvt_GetCopperShapes(CvtState& c) {
    PiReader& r = c.frame.reader;
    int32_t status = PI_OK;
    return Cvt_WalkSet(r, RdDesign_GetCoppers(r, &status), Iter_NextCopper,
                       [&](const ObjectRef& copper) { return Cvt_AddCopperShape(c, copper); });
}

// The block is cleared first, so the solid branch can return early and leave angles, D-codes and
// steps at 0.
void Cvt_SetHatchParams(PolyFillParams* block, const CvtHatchFill& fill) {
    *block = PolyFillParams{};
    int32_t* word = block->word;
    word[kPwPattern] = kPolyPatternHatched;
    word[kPwLayer] = fill.layerNumber;
    // With a pitch of 254000, a line of 127000 stays hatched and a line of 254000 turns solid. A
    // pitch of 0 ends up here as well for a line size of 0 or more, so the vector branch is not
    // given a zero step.
    if (fill.lineSize >= fill.pitch) {
        // Lines as wide as their pitch leave no gap: the area is filled whole.
        word[kPwPattern] = kPolyPatternSolid;
        word[kPwMethod] = kPolyMethodRaster;
        return;
    }
    word[kPwMethod] = kPolyMethodVector;
    word[kPwRowAngle] = fill.angle;
    word[kPwRowAngle + 1] = fill.secondAngle;
    // The block holds D-code numbers, while CvtHatchFill carries table indexes, hence the
    // conversion.
    word[kPwBorderDcode] = ApBase_DcodeIndexToNumber(fill.outlineAperture);
    word[kPwRowDcode] = ApBase_DcodeIndexToNumber(fill.lineAperture);
    // Both directions share one pitch; the second step is filled in even when the lines run one
    // way.
    word[kPwRowStep] = word[kPwRowStep + 1] = fill.pitch;
}

// Works in a fixed order: read the sizes, get the apertures, fill the parameter block, create the
// polygon, then add the outline, the islands and the hatch lines to it. The later steps write into
// the polygon's fills and voids, so they cannot come before its creation.
int Cvt_AddCopperHatch(CvtState& c, const ObjectRef& hatch) {
    PiReader& r = c.frame.reader;
    int32_t s = PI_OK;
    const int32_t boundaryWidth = Cvt_ToTrazel(RdCopHatch_GetBoundaryWidth(r, &hatch, &s));
    CvtHatchFill fill;
    fill.angle = RdHatch_GetOrientation(r, &hatch, &s);
    // The second direction is taken to be square to the first: 45 gives 135. Without stored second
    // lines it is 0.
    fill.secondAngle = hasSecondLines(c, hatch) ? fill.angle + 90 : 0;
    int32_t ls = PI_OK;
    Layer* layer = Cvt_LayerOfCorrinLayer(c, *RdHatch_GetLayer(r, &hatch, &ls));
    if (!layer) return CVT_STAGE_OK;  // a layer the stack does not describe carries nothing
    fill.layerNumber = Layer_GetNumber(layer);
    fill.pitch = Cvt_ToTrazel(RdHatch_GetPitch(r, &hatch, &s));
    const int32_t lineWidth = Cvt_ToTrazel(RdHatch_GetWidth(r, &hatch, &s));
    fill.outlineAperture = Cvt_RoundAperture(c, boundaryWidth);
    fill.lineAperture = Cvt_RoundAperture(c, lineWidth);
    if (fill.outlineAperture < 0 || fill.lineAperture < 0) return Cvt_GeneralFailure();
    // The size comes from the aperture table and not from lineWidth, so the choice between hatched
    // and solid rests on the aperture the lines are drawn with.
    fill.lineSize = apertureSize(c, fill.lineAperture);
    PolyFillParams params;
    Cvt_SetHatchParams(&params, fill);

    int32_t bs = PI_OK;
    const ObjectRef boundary = *RdHatch_GetBoundary(r, &hatch, &bs);
    SList* outline = bs == PI_OK && boundary.object ? orientedOutline(c, boundary, kClockwise) : nullptr;
    if (!outline) return CVT_STAGE_OK;  // no area to fill
    // One list becomes the polygon's boundary and the other its drawn outline. The copy has to be
    // made first, because the original is given away when the polygon is created; the exits after
    // that free just the copy.
    SList* copy = Item_CopyVertices(outline);
    if (!copy) {
        freeVertices(outline);
        return Cvt_OutOfMemory("copy poly line");
    }
    DrawAttr style{layer, fill.outlineAperture, kFillFilled, -1};
    Item* polygon = Item_CreatePolygon(c.w, Dsn_Items(c.w), outline, &style, kOutlineOption, kPolyFilled, nullptr, 1);
    // A refused polygon is not a failure: this hatch is left out and the stage goes on.
    if (!polygon) {
        freeVertices(copy);
        return CVT_STAGE_OK;
    }
    // The block is a local variable, so the polygon gets a clone that outlasts this call.
    if (!PolyParams_CloneFillParams(&polygon->poly.params, &params)) {
        freeVertices(copy);
        return Cvt_OutOfMemory("poly outline");
    }
    if (!Item_CreateLine(c.w, polygon->poly.fills, copy, &style, nullptr, 0)) return Cvt_OutOfMemory("poly outline");
    int rc = addIslands(c, hatch, polygon, style);
    if (rc != CVT_STAGE_OK) return rc;
    // The style is switched here, after the boundary and the islands were added with the outline
    // aperture; moving this up would draw those outlines with the hatch line's aperture.
    style.aperture = fill.lineAperture;
    rc = addHatchLines(c, hatch, 1, polygon, style);
    if (rc == CVT_STAGE_OK) rc = addHatchLines(c, hatch, 0, polygon, style);
    return rc;
}

int Cvt_GetCopperHatches(CvtState& c) {
    PiReader& r = c.frame.reader;
    int32_t status = PI_OK;
    return Cvt_WalkSet(r, RdDesign_GetCopHatches(r, &status), Iter_NextCopHatch,
                       [&](const ObjectRef& hatch) { return Cvt_AddCopperHatch(c, hatch); });
}

// Where a thermal cannot be made, the given padstack comes back, so callers can assign the result
// without a check. A pad that is already a custom thermal on this layer is of none of the accepted
// types, so a second plane on the same layer leaves it as it is.
Padstack* Cvt_ThermalPadstack(CvtState& c, Padstack* padstack, int32_t layerNumber, int32_t clearance,
                              int32_t spokeLimit) {
    if (!padstack) return nullptr;
    Layer* layer = Layer_GetOrCreate(Layer_CurrentList(c.w), layerNumber);
    // A negative index means there is no pad to work from on this layer.
    const int32_t pad = layer ? Pstk_PadAperture(padstack, layer) : -1;
    if (pad < 0) return padstack;
    const CvtApEntry entry = Cvt_ApGetEntry(c.w, pad);
    if (entry.type != CVT_AP_ROUND && entry.type != CVT_AP_SQUARE && entry.type != CVT_AP_DONUT) return padstack;
    // The clearance is taken once from the full size: a pad of 1524000 less 254000 leaves an inner
    // size of 1270000.
    const int32_t outer = entry.size1, inner = outer - clearance;
    if (inner <= 0) return padstack;  // the clearance takes the whole pad: no ring to draw
    // Half the inner size times half the square root of two is half the side of the square that
    // fits in the inner circle. For 1270000 that is 635000 * 0.7071, rounded to 449013.
    const int32_t g = static_cast<int32_t>(std::lround(inner * 0.5 * kSpokeFactor));
    // The spokes may not be wider than the ring lets them be.
    const int32_t spoke = int64_t{spokeLimit} > 2 * int64_t{g} ? 2 * g : spokeLimit;
    CapDefList* library = Obj_DesignCapDefs(c.w, 0);
    CapDef* def = Cadx_NewCustomAperture(&c.padCaps, library);
    if (!def) return padstack;
    if (Obj_AddThermal4(c.w, def->items, outer, inner, spoke, 0, 0) != 0) {
        // The definition was made before its shapes, so it is removed again when they cannot be
        // added; otherwise an unfinished one would stay in the library.
        Obj_DeleteCapDef(c.w, library, def, 1);
        return padstack;
    }
    const int32_t aperture =
        Cadx_AddCustomAperture(c.w, &c.padCaps, library, &def, CVT_AP_CUSTOM, outer, outer, 0, 0, 0.0, 0);
    if (aperture < 0) return padstack;
    return Cadx_PadstackWithLayerPad(c.w, padstack, layer, aperture);
}

// Both widths are design-wide rules, so they are read once and used for each plane.
int Cvt_GetPlanes(CvtState& c) {
    PiReader& r = c.frame.reader;
    int32_t status = PI_OK;
    const ObjectRef tech = *RdDesign_GetTechnology(r, &status);
    int32_t ts = PI_OK;
    const int32_t clearance = atLeastMinGap(Cvt_ToTrazel(RdTech_GetPlaneClearance(r, &tech, &ts)));
    // The status is reset so that a failed clearance read does not carry over into the read of the
    // spoke width.
    ts = PI_OK;
    const int32_t spoke = atLeastMinGap(Cvt_ToTrazel(RdTech_GetPlanePathWidth(r, &tech, &ts)));
    status = PI_OK;
    Cvt_WalkSet(r, RdDesign_GetPlanes(r, &status), Iter_NextPlane, [&](const ObjectRef& plane) {
        planeThermals(c, plane, clearance, spoke);
        return CVT_STAGE_OK;
    });
    return CVT_STAGE_OK;
}
