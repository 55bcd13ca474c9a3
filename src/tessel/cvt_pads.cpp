// The pads of pins, vias and test points: evaluated pad lists as padstacks or single apertures,
// and the apertures of the pad shapes.
#include "tessel/cvt_pads.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <strings.h>

#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/cap_build.h"
#include "model/capdef.h"
#include "model/comp.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "tessel/cvt_aptable.h"
#include "tessel/cvt_convert.h"
#include "tessel/cvt_figures.h"
#include "tessel/cvt_layers.h"
#include "tessel/rd_component.h"
#include "tessel/rd_comppin.h"
#include "tessel/rd_evalpad.h"
#include "tessel/rd_layer.h"
#include "tessel/rd_padcode.h"
#include "tessel/rd_padshape.h"
#include "tessel/rd_query.h"
#include "tessel/rd_via.h"
#include "tessel/rd_xfm.h"
#include "translators/cadcore/cadx_custom.h"
#include "translators/cadcore/cadx_padstack.h"

namespace {

// The kinds of object padsOf can read pads from. With any other kind hasList stays false, and
// Cvt_ConvertPinPads then reports the object as having no evaluated pads.
constexpr int32_t kPinKind = 1021, kTestPointKind = 1129, kViaKind = 1135;
// Only pads on layers of these two types can end as a single aperture. A pad on a layer of any
// other type makes addPadInstance set its multi flag, which forces a padstack.
constexpr int32_t kTypeTop = 0, kTypeBottom = 3;
constexpr int32_t kNoPadSquare = 635000;  // 50 mil
// Results such as that of Obj_AddRectAsLine are compared with these codes as they come, so 0 has
// to stay the value for done. customPad treats both other codes alike; Cvt_GrowPadByCopper tells a
// message only for kDrawNoMemory.
constexpr int kDrawDone = 0, kDrawNoShape = 1, kDrawNoMemory = 2;

CapDefList* workingLibrary(CvtState& c) { return Obj_DesignCapDefs(c.w, 0); }

int apertureFailure() {
    fputs("Failed to process aperture definition\n", stderr);
    return CVT_STAGE_FAILED;
}

// A finished definition as a custom aperture sized by its drawing; the definition goes again when
// it cannot be registered.
int32_t registerCustom(CvtState& c, CapDef* def, int32_t shape, double angle, int mirror) {
    CapDefList* list = workingLibrary(c);
    // The call below takes the address of def and may point it at another definition. made keeps
    // the one handed in, so the comparison after a failure shows whether def is still the new one
    // and has to be deleted.
    CapDef* made = def;
    const int32_t index = Cadx_AddCustomAperture(c.w, &c.padCaps, list, &def, shape, 0, 0, 0, 0, angle, mirror);
    // An equal definition of the list may have taken the new one's place: that one stays.
    if (index < 0 && def == made) Obj_DeleteCapDef(c.w, list, made, 1);
    return index;
}

// Turned with the mirror code when the angle is one; moved to the offset.
void placeItems(CapDef* def, double angle, int mirror, const GeomPoint* offset) {
    // The turn comes before the move, so the offset itself is not turned: with an angle of 90 and
    // an offset of (100, 0) the drawing still shifts by 100 along x. Without an angle the mirror
    // code has no effect here.
    if (!Cadx_IsNoAngle(angle)) Obj_TransformOwnerItems(def, angle, mirror, 1.0);
    if (offset) Item_TranslateList(def->items, offset->x, offset->y);
}

// A bullet of the length along x and the width: a straight -x end and a half circle of the width
// on its +x end, about its box's centre.
int addBullet(CvtState& c, CapDef* def, int32_t length, int32_t width) {
    // A size of zero or less draws nothing; customPad then deletes the empty definition and gives
    // -1.
    if (length <= 0 || width <= 0) return kDrawNoShape;
    // Length 100 and width 40 give r = 20, left = -50 and right = 50. An odd length puts its spare
    // unit on the right: 101 gives -50 and 51, so the length is kept. The 64-bit type keeps the
    // negation and the sums from overflowing.
    const int64_t r = width / 2, left = -int64_t{length} / 2, right = int64_t{length} - length / 2;
    // For length 100 and width 40 the half circle's centre is at x = 30 and its tip at 50. The
    // maximum keeps the centre from passing the straight end when the length is less than half the
    // width: length 10 and width 40 give a centre of -5, not -15, and the half circle stays whole
    // with its tip at 15.
    const int64_t centre = std::max(left, right - r);
    SList* outline = Node_NewList();
    Vtx_Append(outline, static_cast<int32_t>(left), static_cast<int32_t>(-r), 0);
    constexpr int kChords = 18;  // 10 degrees each
    // Both ends are included, so 18 chords take 19 points, from -90 degrees at (centre, -r)
    // through the tip to +90 degrees at (centre, r).
    for (int i = 0; i <= kChords; ++i) {
        const double a = -std::numbers::pi / 2 + std::numbers::pi * i / kChords;
        Vtx_Append(outline, static_cast<int32_t>(std::lround(centre + r * std::cos(a))),
                   static_cast<int32_t>(std::lround(r * std::sin(a))), 0);
    }
    // From the end of the arc back along the top edge to the straight end; the next point repeats
    // the first one and closes the outline.
    Vtx_Append(outline, static_cast<int32_t>(left), static_cast<int32_t>(r), 0);
    Vtx_Append(outline, static_cast<int32_t>(left), static_cast<int32_t>(-r), 0);
    return Obj_AddPolygonOnActive(c.w, def->items, 0, outline) ? kDrawDone : kDrawNoMemory;
}

// A custom aperture drawn by the drawer, turned and moved; -1 when it cannot be made.
template <class Draw>
int32_t customPad(CvtState& c, double angle, int mirror, const GeomPoint* offset, Draw draw) {
    // The drawer works unturned about the origin, and placing follows once the drawing is done, so
    // a drawer needs to know nothing of angle or offset. The definition enters the working library
    // here, which is why each failure below has to take it out again.
    CapDef* def = Cadx_NewCustomAperture(&c.padCaps, workingLibrary(c));
    if (!def) return -1;
    if (draw(def) != kDrawDone) {
        Obj_DeleteCapDef(c.w, workingLibrary(c), def, 1);
        return -1;
    }
    placeItems(def, angle, mirror, offset);
    return registerCustom(c, def, CVT_AP_CUSTOM, angle, mirror);
}

// A standard aperture of the table, turned when the angle is one.
int32_t standardPad(CvtState& c, int type, int32_t size1, int32_t size2, double angle, int mirror) {
    // The unturned aperture is found or made first and the turned one is derived from its index. A
    // negative index goes straight back as the failure, and without an angle the mirror code is
    // not used.
    const int32_t index = Ap_FindOrAdd(c.w, type, size1, size2, nullptr);
    if (index < 0 || Cadx_IsNoAngle(angle)) return index;
    return Cadx_RotateAperture(c.w, index, angle, mirror);
}

// What padsOf found. hasList false means that the object carries no evaluated pads; failed means
// that it claims a list which could not be read. Cvt_ConvertPinPads gives each case its own
// message, so the two must stay apart.
struct ObjectPads {
    int32_t kind = 0;
    bool hasList = false;
    ObjectRef padList, padCode;
    bool failed = false;
};

// The pad list and pad code of a pin, via or test point.
ObjectPads padsOf(CvtState& c, const ObjectRef& object) {
    PiReader& r = c.frame.reader;
    ObjectPads p;
    int32_t s = PI_OK;
    p.kind = Pi_GetObjectKind(r, &object, &s);
    // Only readStatus, set by fetching the pad list, counts towards failed. The pad code is read
    // under s, which is not tested: a null pad code costs no more than the drill, since
    // Cvt_PadCodeDrill gives 0 for it.
    int32_t listStatus = PI_OK, readStatus = PI_OK;
    switch (p.kind) {
    case kPinKind:
        p.hasList = RdPin_HasPadList(r, &object, &listStatus) != 0;
        if (p.hasList) p.padList = *RdPin_GetPadList(r, &object, &readStatus);
        if (p.hasList) p.padCode = *RdPin_GetPadCode(r, &object, &s);
        break;
    case kViaKind:
        p.hasList = RdVia_HasPadList(r, &object, &listStatus) != 0;
        if (p.hasList) p.padList = *RdVia_GetPadList(r, &object, &readStatus);
        if (p.hasList) p.padCode = *RdVia_GetPadCode(r, &object, &s);
        break;
    case kTestPointKind:
        p.hasList = RdTestpoint_HasPadList(r, &object, &listStatus) != 0;
        if (p.hasList) p.padList = *RdTestpoint_GetPadList(r, &object, &readStatus);
        if (p.hasList) p.padCode = *RdTestpoint_GetPadCode(r, &object, &s);
        break;
    default: break;
    }
    // A list that was read without an error but names no object is a failure too.
    p.failed = readStatus != PI_OK || (p.hasList && !p.padList.object);
    return p;
}

// The unit offset set to a point while the scope lasts: figures placed by an object are drawn
// about its position. What was set before comes back at the end.
class OffsetAbout {
public:
    // The initialisers save the three old values before the body overwrites them, so scopes can be
    // nested and each one restores what it found.
    OffsetAbout(CvtState& c, const RdPoint& origin) : c_(c), on_(c.unitOffsetOn), x_(c.unitOffsetX), y_(c.unitOffsetY) {
        c.unitOffsetOn = true, c.unitOffsetX = origin.x, c.unitOffsetY = origin.y;
    }
    ~OffsetAbout() { c_.unitOffsetOn = on_, c_.unitOffsetX = x_, c_.unitOffsetY = y_; }
    // A copy would restore the old offset a second time, at the end of its own life.
    OffsetAbout(const OffsetAbout&) = delete;
    OffsetAbout& operator=(const OffsetAbout&) = delete;

private:
    CvtState& c_;
    bool on_;
    int32_t x_, y_;
};

// Where the local origin of what the placing object places lies: the object's position.
RdPoint originOf(PiReader& r, FdsValue placing) {
    // This changes the reader's transform to that of the placing object and leaves it so. Local
    // (0, 0) sent through it gives the object's position in Corrin units, which is what
    // OffsetAbout takes.
    RdXfm_SetForObject(r, placing);
    return RdXfm_Point(r, 0, 0);
}

// One pad instance onto the padstack record, or as a failure of its aperture.
int addPadInstance(CvtState& c, int mirrored, const ObjectRef& inst, Padstack* p, CvtPads* out, bool* multi) {
    PiReader& r = c.frame.reader;
    int32_t s = PI_OK;
    const ObjectRef flash = *RdEvalPad_GetFlash(r, &inst, &s);
    const ObjectRef corrinLayer = *RdEvalPad_GetLayer(r, &inst, &s);
    if (s != PI_OK) return Cvt_GeneralFailure();
    Layer* layer = corrinLayer.object ? Cvt_LayerOfCorrinLayer(c, corrinLayer) : nullptr;
    // The swap to the paired layer comes before the pad is stored, so the top and bottom tests
    // below see the side on which the pad really ends.
    if (layer && mirrored) layer = Layer_GetPairedLayer(c.w, layer);
    if (!layer) return CVT_STAGE_OK;  // a layer the stack does not describe carries no pad
    GeomPoint offset{0, 0};
    bool offsetPad = false;
    if (EvalPad_HasOffsets(c)) {
        int32_t idStatus = PI_OK;
        // The offset is looked up by the id of the Corrin layer, not by the paired layer a
        // mirrored pad was moved to.
        const RdPoint o = EvalPad_LayerOffset(c, RdLayer_GetId(r, &corrinLayer, &idStatus));
        offset = {Cvt_ToTrazel(o.x), Cvt_ToTrazel(o.y)};
        // An offset of (0, 0) is passed on as null. Otherwise Cvt_MakePadAperture would draw a
        // custom aperture for an oblong or finger pad that a standard one describes.
        offsetPad = offset.x != 0 || offset.y != 0;
    }
    const int32_t shape = Cvt_PadShapeCode(RdFlash_GetShapeName(r, &flash, &s));
    // A shape name outside the table, or none, means that the pad is drawn from its own figures.
    // Those do not get the offset; only the standard shapes do.
    const int32_t aperture = shape == RD_STDPAD_NONE ? Cvt_CustomPadAperture(c, inst, layer)
                                                     : Cvt_StandardPadAperture(c, flash, shape, offsetPad ? &offset : nullptr);
    if (aperture < 0) return apertureFailure();
    // Outer pads go into the record as well as into out, because a later instance may still turn
    // the result into a padstack, which then needs them all.
    Pstk_SetPad(p, layer, aperture);
    if (layer->type == kTypeTop) out->top = aperture;
    else if (layer->type == kTypeBottom) out->bottom = aperture;
    else *multi = true;
    return CVT_STAGE_OK;
}

// The pin's own copper grows its pads on the layers the copper lies on.
void growByPinCopper(CvtState& c, int mirrored, const ObjectRef& pin, Pin* trazel, const CvtPads& pads) {
    PiReader& r = c.frame.reader;
    int32_t s = PI_OK;
    IterNode* copper = RdPin_GetCopper(r, &pin, &s);
    if (!copper) return;
    for (ObjectRef* k = Iter_NextCompCopper(r, copper, &s); s == PI_OK && k->object; k = Iter_NextCompCopper(r, copper, &s)) {
        const ObjectRef item = *k;
        int32_t t = PI_OK;
        const ObjectRef figure = *RdCompCopper_GetFigure(r, &item, &t);
        const ObjectRef corrinLayer = *RdCompCopper_GetLayer(r, &item, &t);
        Layer* layer = t == PI_OK && corrinLayer.object ? Cvt_LayerOfCorrinLayer(c, corrinLayer) : nullptr;
        if (layer && mirrored) layer = Layer_GetPairedLayer(c.w, layer);
        if (!layer || !figure.object) continue;
        // A padstack pin has pads.top and pads.bottom at -1, so only this branch can serve it. The
        // pad is read from the pin's present padstack in each round, so several pieces of copper
        // on one layer add up.
        if (trazel->kind == kPinPadstack && trazel->padstack) {
            const int32_t old = Pstk_PadAperture(trazel->padstack, layer);
            // Copper on a layer where the padstack has no pad makes none.
            if (old < 0) continue;
            const int32_t grown = Cvt_GrowPadByCopper(c, old, figure, layer);
            // The pin is moved to the padstack this call returns, and the index has to follow it;
            // a null result gives index 0.
            Padstack* p = Cadx_PadstackWithLayerPad(c.w, trazel->padstack, layer, grown);
            Pin_SetPadstack(trazel, p);
            trazel->padstackIndex = p ? p->index : 0;
        } else if (pads.top >= 0 && layer->type == kTypeTop) {
            Pin_SetSingleAperture(trazel, Cvt_GrowPadByCopper(c, trazel->aperture, figure, layer));
        } else if (pads.top < 0 && pads.bottom >= 0 && layer->type == kTypeBottom) {
            Pin_SetSingleAperture(trazel, Cvt_GrowPadByCopper(c, trazel->aperture, figure, layer));
            Pin_SetSide(trazel, 1);
        }
    }
    int32_t freeStatus = PI_OK;
    Iter_Free(r, copper, &freeStatus);
}

} // namespace

// Case does not matter. A null or unknown name gives RD_STDPAD_NONE, which addPadInstance takes as
// the sign to draw the pad from its figures.
int32_t Cvt_PadShapeCode(const char* name) {
    static const struct {
        const char* name;
        int32_t code;
    } kShapes[] = {{"round", RD_STDPAD_ROUND},   {"annular", RD_STDPAD_ANNULAR}, {"square", RD_STDPAD_SQUARE},
                   {"diamond", RD_STDPAD_DIAMOND}, {"octagon", RD_STDPAD_OCTAGON}, {"oblong", RD_STDPAD_OBLONG},
                   {"finger", RD_STDPAD_FINGER}, {"bullet", RD_STDPAD_BULLET}};
    for (const auto& s : kShapes)
        if (name && strcasecmp(name, s.name) == 0) return s.code;
    return RD_STDPAD_NONE;
}

// Sizes come in Corrin units and are converted here, the angle is in degrees, and the offset is
// already in Trazel units. Only oblong, finger and bullet pads use the offset. The result is an
// aperture index, or negative when none can be made.
int32_t Cvt_MakePadAperture(CvtState& c, int32_t shape, int32_t size, int32_t size2, double angle, int mirror,
                            const GeomPoint* offset) {
    const int32_t s1 = Cvt_ToTrazel(size), s2 = Cvt_ToTrazel(size2);
    switch (shape) {
    case RD_STDPAD_ROUND: return standardPad(c, CVT_AP_ROUND, s1, s1, angle, mirror);
    case RD_STDPAD_SQUARE: return standardPad(c, CVT_AP_SQUARE, s1, s1, angle, mirror);
    // A diamond is a square turned by a further 45 degrees: a pad at 0 becomes a square at 45, and
    // one at 45 a square at 90.
    case RD_STDPAD_DIAMOND: return standardPad(c, CVT_AP_SQUARE, s1, s1, angle + 45.0, mirror);
    case RD_STDPAD_OCTAGON: return standardPad(c, CVT_AP_OCTAGON, s1, s1, angle, mirror);
    case RD_STDPAD_ANNULAR: return standardPad(c, CVT_AP_DONUT, s1, s2, angle, mirror);
    case RD_STDPAD_OBLONG:
        // size2 lies along x and size along y, hence the swapped order. Without an offset the
        // table's rectangle will do; with one the shape has to be drawn off centre, which takes a
        // custom aperture.
        if (!offset) return standardPad(c, CVT_AP_RECT, s2, s1, angle, mirror);
        return customPad(c, angle, mirror, offset, [&](CapDef* def) {
            return s1 > 0 && s2 > 0 ? Obj_AddRectAsLine(c.w, def->items, s2, s1, 0, 0) : kDrawNoShape;
        });
    case RD_STDPAD_FINGER: {
        // The full length is the sum of both sizes: size 20 and size2 60 give a finger 80 long and
        // 20 wide. The sum is made in 64 bits and clamped, so that two large sizes cannot overflow
        // before the conversion.
        const int32_t length = Cvt_ToTrazel(static_cast<int32_t>(std::clamp<int64_t>(int64_t{size} + size2, INT32_MIN, INT32_MAX)));
        if (!offset) return standardPad(c, CVT_AP_OBLONG, length, s1, angle, mirror);
        return customPad(c, angle, mirror, offset, [&](CapDef* def) {
            return length > 0 && s1 > 0 ? Obj_AddOblongAsLine(c.w, def->items, length, s1, 0, 0) : kDrawNoShape;
        });
    }
    case RD_STDPAD_BULLET:
        // A bullet is drawn as a custom aperture with or without an offset; placeItems skips the
        // move when the offset is null.
        return customPad(c, angle, mirror, offset, [&](CapDef* def) { return addBullet(c, def, s2, s1); });
    default: return -1;
    }
}

int32_t Cvt_StandardPadAperture(CvtState& c, const ObjectRef& flash, int32_t shape, const GeomPoint* offset) {
    PiReader& r = c.frame.reader;
    int32_t s = PI_OK;
    const int32_t size = RdFlash_GetSize(r, &flash, &s);
    // Without an auxiliary value the second size equals the first, so a finger of size 20 becomes
    // 40 long and 20 wide.
    const int32_t size2 = RdFlash_HasAuxValue(r, &flash, &s) ? RdFlash_GetAuxValue(r, &flash, &s) : size;
    const int32_t angle = RdFlash_GetAngle(r, &flash, &s);
    const int mirror = RdFlash_IsMirrored(r, &flash, &s) ? 2 : 0;
    if (s != PI_OK) return -1;
    return Cvt_MakePadAperture(c, shape, size, size2, static_cast<double>(angle), mirror, offset);
}

namespace {

// A custom aperture is drawn on its own, without the table: its paths carry their pen's width
// rather than a reference to the pen (sized and flashed by a reference, a stroked pad had no width).
void ownPenWidths(CvtState& c, SList* items) {
    for (Item* item = Item_First(items); item; item = item->next) {
        const int kind = item->kind & kItemKindMask;
        // Only lines and arcs that have no width of their own (negative) but do refer to an
        // aperture are changed. The kind is masked first, so that other bits in it do not hide a
        // line or an arc.
        if ((kind != kItemLine && kind != kItemArc) || item->width >= 0 || item->aperture < 0) continue;
        const CvtApEntry pen = Cvt_ApGetEntry(c.w, item->aperture);
        // Only a round pen has one width in every direction; items drawn with another type of pen
        // keep their reference.
        if (pen.type == CVT_AP_ROUND) item->width = pen.size1;
    }
}

} // namespace

int32_t Cvt_CustomPadAperture(CvtState& c, const ObjectRef& padInst, Layer* layer) {
    PiReader& r = c.frame.reader;
    int32_t s = PI_OK;
    IterNode* figures = RdEvalPad_GetFigureSet(r, &padInst, &s);
    if (!figures) return -1;
    // The figures lie where the object lies; the aperture is drawn about the object's position.
    const RdPoint origin = originOf(r, padInst.qualifier);
    CapDef* def = Cadx_NewCustomAperture(&c.padCaps, workingLibrary(c));
    int rc = def ? CVT_STAGE_OK : CVT_STAGE_NO_MEMORY;
    // Without a definition no figure is read, but control still reaches the release of the
    // iterator below. The first figure that fails ends the walk.
    for (ObjectRef* f = def ? Iter_NextFigure(r, figures, &s) : nullptr; rc == CVT_STAGE_OK && s == PI_OK && f->object;
         f = Iter_NextFigure(r, figures, &s)) {
        const ObjectRef figure = *f;
        // The offset holds for this figure only: it is restored at the end of the loop body,
        // before the next figure is fetched. With the origin at (5000, 3000), a figure point at
        // (5100, 3000) is drawn at (100, 0), before conversion.
        const OffsetAbout about(c, origin);
        rc = Cvt_AddFigure(c, figure, def->items, layer, 0);
    }
    // The release has its own status, so that it cannot overwrite s, which is tested below.
    int32_t freeStatus = PI_OK;
    Iter_Free(r, figures, &freeStatus);
    if (!def) return -1;
    // A definition without items counts as a failure, so an empty aperture is never registered for
    // a pad.
    if (rc != CVT_STAGE_OK || s != PI_OK || !def->items || def->items->count == 0) {
        Obj_DeleteCapDef(c.w, workingLibrary(c), def, 1);
        return -1;
    }
    ownPenWidths(c, def->items);
    return registerCustom(c, def, CVT_AP_CUSTOM, 0.0, 0);
}

// Adds the shape of a table aperture to def about the origin, as items that more copper can join.
// The result is one of the kDraw codes; on a failure def may hold part of the shape, and deleting
// it is left to the caller.
int Cvt_DrawApertureShape(CvtState& c, int32_t aperture, CapDef* def) {
    if (!def) return kDrawNoShape;
    const CvtApEntry e = Cvt_ApGetEntry(c.w, aperture);
    SList* items = def->items;
    int rc = kDrawNoShape;
    switch (e.type) {
    // The table holds diameters, while the circle call takes a radius.
    case CVT_AP_ROUND: rc = Obj_AddCircleOnActive(c.w, items, 0, e.size1 / 2, 0, 0) ? kDrawDone : kDrawNoMemory; break;
    case CVT_AP_SQUARE: rc = Obj_AddRectAsLine(c.w, items, e.size1, e.size1, 0, 0); break;
    case CVT_AP_RECT: rc = Obj_AddRectAsLine(c.w, items, e.size1, e.size2, 0, 0); break;
    case CVT_AP_DONUT:
        rc = Obj_AddCircleOnActive(c.w, items, 0, e.size1 / 2, 0, 0) && Obj_AddCircleOnActive(c.w, items, 1, e.size2 / 2, 0, 0)
                 ? kDrawDone
                 : kDrawNoMemory;
        break;
    case CVT_AP_OCTAGON: rc = Obj_AddOctagon(c.w, items, e.size1, 0, 0); break;
    case CVT_AP_OBLONG: rc = Obj_AddOblongAsLine(c.w, items, e.size1, e.size2, 0, 0); break;
    case CVT_AP_TARGET: rc = Obj_AddTargetSymbol(c.w, items, e.size1, 0, 0); break;
    case CVT_AP_THERMAL: rc = Obj_AddThermal4(c.w, items, e.size1, e.size2, 0, 0, 0); break;
    case CVT_AP_CUSTOM: {
        // A custom aperture's turn is in its items already.
        return Cadx_CopyDefinitionInto(c.w, Cvt_ApGetCustomDef(c.w, aperture), def) ? kDrawDone : kDrawNoShape;
    }
    default: return kDrawNoShape;
    }
    // Only a finished standard shape goes on to be turned. Custom apertures have returned above,
    // as a second turn would displace their items.
    if (rc != kDrawDone) return rc;
    // A turned standard aperture (a diamond's square) is drawn turned.
    const double turn = Ap_GetRotation(Dcode_GetAperture(Dcode_TableOf(c.w), aperture));
    if (!Cadx_IsNoAngle(turn)) Obj_TransformOwnerItems(def, turn, 0, 1.0);
    return kDrawDone;
}

// Draws the old aperture and the copper into one new custom aperture and gives its index. The old
// entry is only read, so other pads that use it keep their shape. Every failure gives back the old
// index: the pad then stays as it was and the conversion goes on.
int32_t Cvt_GrowPadByCopper(CvtState& c, int32_t aperture, const ObjectRef& figure, Layer* layer) {
    CapDefList* list = workingLibrary(c);
    CapDef* def = Cadx_NewCustomAperture(&c.padCaps, list);
    if (!def) return aperture;
    const int drawn = Cvt_DrawApertureShape(c, aperture, def);
    if (drawn != kDrawDone) {
        // Only a lack of memory is told; an aperture type that cannot be drawn leaves the pad
        // ungrown without a message.
        if (drawn == kDrawNoMemory) Cvt_OutOfMemory("cap create");
        Obj_DeleteCapDef(c.w, list, def, 1);
        return aperture;
    }
    // The copper lies where its pin lies; the aperture is drawn about the pin.
    const RdPoint origin = originOf(c.frame.reader, figure.qualifier);
    int rc = CVT_STAGE_OK;
    {
        const OffsetAbout about(c, origin);
        rc = Cvt_AddFigure(c, figure, def->items, layer, 0);
    }
    if (rc != CVT_STAGE_OK) {
        Obj_DeleteCapDef(c.w, list, def, 1);
        return aperture;
    }
    ownPenWidths(c, def->items);
    // The angle is 0 because the old aperture's turn was already drawn into the items.
    const int32_t grown = registerCustom(c, def, CVT_AP_CUSTOM, 0.0, 0);
    return grown >= 0 ? grown : aperture;
}

int32_t Cvt_PadCodeDrill(CvtState& c, const ObjectRef& padCode) {
    PiReader& r = c.frame.reader;
    int32_t s = PI_OK;
    // A missing pad code, a pad code without a drill and a failed read all give 0, so a caller
    // cannot tell them apart.
    if (!padCode.object || !RdPadCode_HasDrill(r, &padCode, &s)) return 0;
    const int32_t size = RdPadCode_GetDrillSize(r, &padCode, &s);
    return s == PI_OK ? Cvt_ToTrazel(size) : 0;
}

int Cvt_BuildPadstack(CvtState& c, int mirrored, const ObjectRef& padList, int32_t drill, int32_t layerSet,
                      CvtPads* out) {
    PiReader& r = c.frame.reader;
    *out = CvtPads{};
    // A working record on the stack, filled pad by pad. Cadx_FindOrAddPadstack gives the padstack
    // that the caller receives, so this record is freed on every way out.
    Padstack p{};
    Pstk_Init(&p);
    p.layerSpan = layerSet;
    bool multi = false;
    int rc = CVT_STAGE_OK;
    int32_t s = PI_OK;
    IterNode* insts = RdPadList_GetInstSet(r, &padList, &s);
    for (ObjectRef* i = insts ? Iter_NextPadInst(r, insts, &s) : nullptr; s == PI_OK && i && i->object;
         i = Iter_NextPadInst(r, insts, &s)) {
        const ObjectRef inst = *i;
        // A pad that fails is told and the walk goes on, so that every failing pad is told.
        if (addPadInstance(c, mirrored, inst, &p, out, &multi) != CVT_STAGE_OK) rc = CVT_STAGE_FAILED;
    }
    int32_t freeStatus = PI_OK;
    if (insts) Iter_Free(r, insts, &freeStatus);
    if (s != PI_OK || !insts || rc != CVT_STAGE_OK) {
        Pstk_Free(&p);
        *out = CvtPads{};
        return Cvt_GeneralFailure();
    }
    // Pads on both outer layers, or one on any other layer, need a padstack, even if all use the
    // same aperture. A lone top or bottom pad stays a single aperture, and the drill is then not
    // used.
    if ((out->top >= 0 && out->bottom >= 0) || multi) {
        Cadx_SetPadstackDrillTool(c.w, drill, &p);
        out->padstack = Cadx_FindOrAddPadstack(c.w, &p, nullptr);
        Pstk_Free(&p);
        if (!out->padstack) return Cvt_GeneralFailure();  // the padstack table is full
        // The caller gets either a padstack or single apertures, never both; growByPinCopper
        // relies on these being -1 for a padstack.
        out->top = out->bottom = -1;
        return CVT_STAGE_OK;
    }
    Pstk_Free(&p);
    // No pad landed on a described layer. The square stands in for it on the top, or on the bottom
    // for a mirrored part, so that the object still has an aperture.
    if (out->top < 0 && out->bottom < 0) {
        const int32_t square = Ap_FindOrAdd(c.w, CVT_AP_SQUARE, kNoPadSquare, kNoPadSquare, nullptr);
        if (square < 0) return apertureFailure();
        (mirrored ? out->bottom : out->top) = square;
    }
    return CVT_STAGE_OK;
}

// Gives the pin its pads in three steps: evaluate the object, build a padstack or single aperture,
// then grow it by the pin's own copper. A failure in the first two returns before the pin is
// touched.
int Cvt_ConvertPinPads(CvtState& c, int mirrored, const ObjectRef& object, Pin* pin) {
    const ObjectPads pads = padsOf(c, object);
    if (!pads.hasList) {
        fputs("Vorlax file does not have evaluated pads\n", stderr);
        return CVT_STAGE_FAILED;
    }
    if (pads.failed) return Cvt_GeneralFailure();
    // This has to come before Cvt_BuildPadstack, because addPadInstance asks c for the layer
    // offsets of the evaluated pads.
    EvalPad_Evaluate(c, object);
    CvtPads made;
    // The layer set -1 stands for a drill through the whole board.
    const int rc = Cvt_BuildPadstack(c, mirrored, pads.padList, Cvt_PadCodeDrill(c, pads.padCode), -1, &made);
    if (rc != CVT_STAGE_OK) return rc;
    if (made.padstack) {
        Pin_SetPadstack(pin, made.padstack);
        pin->padstackIndex = made.padstack->index;
    } else if (made.top >= 0) {
        Pin_SetSingleAperture(pin, made.top);
        Pin_SetSide(pin, 0);
    } else if (made.bottom >= 0) {
        Pin_SetSingleAperture(pin, made.bottom);
        Pin_SetSide(pin, 1);
    } else {
        fputs("Found pin with no padstack, no top pad, and no bottom pad\n", stderr);
        return CVT_STAGE_FAILED;
    }
    // Growing comes last, since it starts from the aperture or padstack just set on the pin and
    // needs made to know the side. Vias and test points are left out, as the copper is read
    // through RdPin_GetCopper.
    if (pads.kind == kPinKind) growByPinCopper(c, mirrored, object, pin, made);
    return CVT_STAGE_OK;
}

// A null component gives null, so the result of a failed component lookup can be passed in
// directly.
Pin* Cvt_FindCompPin(PlacedComp* comp, int32_t id) { return comp ? Pin_FindInListById(Comp_GetPins(comp), id) : nullptr; }
