// Copper shapes on their nets, copper hatches with their fill blocks, voids and lines, and the
// thermals that planes give the pins and vias of their nets, over small designs and Trazel data
// built here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "model/aperture_base.h"
#include "model/capdef.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/poly_params.h"
#include "model/vertex.h"
#include "model/via.h"
#include "pi_design.h"
#include "support/design_fixture.h"
#include "tessel/cvt_aptable.h"
#include "tessel/cvt_convert.h"
#include "tessel/cvt_copper.h"
#include "tessel/cvt_layers.h"
#include "tessel/cvt_nets.h"
#include "tessel/tessel_core_fixture.h"

namespace {
namespace copper {

// Runs the copper stages over one small design text and checks what they leave in a shared fixture
// workspace. Each opening feeds the text to the reader, builds a new conversion state and maps the
// layers; a test then calls a stage and inspects the items, nets or padstacks it touched. The
// fixtures build on one another: the basic one opens designs, the next makes padstacks with a pad
// on the plane layer, and the last places pins and vias on nets. The workspace outlives a
// reopening, so tests that open twice close the reader first and take their own pins off the net.
constexpr int32_t kMil = 12700;  // Trazel units

std::string copperText() { return Tessel_FixtureText("copper_planes.vlx"); }

class TesselCopper : public testing::Test {
protected:
    void SetUp() override { TesselCore_SetUp(&f_); }
    // The reader is closed only if a design was opened, and before the workspace is torn down. A
    // test that closes the reader itself must clear opened_, or set it again through open(), so
    // that the close here matches an open design.
    void TearDown() override {
        int32_t s = 0;
        if (opened_) Pi_Close(frame_.reader, &s);
        TesselCore_TearDown(&f_);
    }
    // The design opened from the text, its layers mapped into the fixture workspace.
    CvtState& open(const std::string& text) {
        // The text is kept in a member because fmemopen reads straight from this buffer and makes
        // no copy of it.
        text_ = text;
        int32_t s = 0;
        Pi_Init(frame_.reader, &s);
        FILE* in = fmemopen(text_.data(), text_.size(), "rb");
        Pi_SetInput(frame_.reader, in);
        Pi_OpenDesign(frame_.reader, 0, 0, &s);
        fclose(in);
        // A non-fatal check, since ASSERT macros work only in functions returning void and this
        // one returns the state. The status of the calls above is looked at just once, here.
        EXPECT_EQ(s, 0);
        opened_ = true;
        // One workspace holds the definitions of every opening: their names go on counting.
        const int named = state_ ? state_->padCaps.counter : 0;
        // The old state is destroyed by this assignment, which is why its counter had to be read
        // beforehand.
        state_ = std::make_unique<CvtState>(frame_);
        state_->w = f_.w;
        state_->padCaps.counter = named;
        EXPECT_EQ(Cvt_MapLayers(*state_), CVT_STAGE_OK);
        return *state_;
    }
    // Searches the layer map of the current opening for the design file's layer id. An id that was
    // not mapped gives null, which the thermal fixture checks for its plane layer before using it.
    Layer* trazelLayer(int32_t corrinId) {
        for (const CadxLayerMapEntry& e : state_->layerMap.entries)
            if (e.id == corrinId) return e.layer;
        return nullptr;
    }
    // Used with lastDesignItem(): remember the tail before a stage runs, and this gives the first
    // item the stage appended. A null argument stands for a list that was empty then, so the new
    // item is the list's first.
    Item* designItemAfter(Item* last) { return last ? last->next : Item_First(Dsn_Items(f_.w)); }
    Item* lastDesignItem() { return static_cast<Item*>(Dsn_Items(f_.w)->tail); }

    FixtureDesign f_;
    CvtFrame frame_;
    std::string text_;
    bool opened_ = false;
    // Declared after frame_, from which it is built, so it is destroyed before it.
    std::unique_ptr<CvtState> state_;
};

// Copies only the coordinates; vertex flags are lost, so tests that care about them walk the
// vertices themselves. A closed outline repeats its first point, so a four-cornered one gives five
// points.
std::vector<GeomPoint> points(const SList* list) {
    std::vector<GeomPoint> out;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v)) out.push_back({v->x, v->y});
    return out;
}

std::vector<const Item*> items(const SList* list) {
    std::vector<const Item*> out;
    for (const Item* i = Item_First(list); i; i = i->next) out.push_back(i);
    return out;
}

// --- copper shapes -----------------------------------------------------------------------------

TEST_F(TesselCopper, ACopperShapeGoesOntoItsNetWhenTheNetExistsAndNoNetIsMade) {
    CvtState& c = open(copperText());
    Net* ground = Net_FindByName(f_.w, "ground");  // made by the plane layer
    ASSERT_NE(ground, nullptr);
    // The count is compared with its value before the stage, so whatever the net already holds
    // does not matter.
    const int netItemsBefore = Net_GetObjects(ground)->count;
    // A net the nets stage made for the signal: its legal name is the first 15 characters.
    Net* longName = Cvt_FindOrMakeNet(c, "a signal name of more than fifteen characters");
    ASSERT_STREQ(longName->name, "a signal name o");
    // Taken after the nets exist and right before the stage, so that everything behind it in the
    // list is the stage's work.
    Item* last = lastDesignItem();
    ASSERT_EQ(Cvt_GetCopperShapes(c), CVT_STAGE_OK);
    // CU1 (ground): one polygon on the net, its layer entry naming the net.
    ASSERT_EQ(Net_GetObjects(ground)->count, netItemsBefore + 1);
    const Item* shape = static_cast<const Item*>(Net_GetObjects(ground)->tail);
    EXPECT_EQ(Item_GetKind(shape), kItemPolygon);
    EXPECT_EQ(shape->layer, trazelLayer(1));
    ASSERT_NE(shape->refLink, nullptr);
    // The owner is read from the entry after refLink, not from the one refLink points to. The same
    // reading gives null below for shapes without a net.
    EXPECT_EQ(shape->refLink->next->owner, ground);
    EXPECT_EQ(points(shape->poly.outline).front().x, 0);
    // CU2 (supply, no Trazel net) and CU3 (no signal): the design's list, owned by nobody; no net
    // "supply" appears.
    const Item* path = designItemAfter(last);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(Item_GetKind(path), kItemLine);
    EXPECT_EQ(path->layer, trazelLayer(3));
    EXPECT_EQ(points(path->line.vertices).back().x, 15000);
    EXPECT_EQ(path->refLink->next->owner, nullptr);
    const Item* circle = path->next;
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(Item_GetKind(circle), kItemPolygon);
    // Exactly two shapes reach the design's list. The ones on "ground" and on the long-named
    // signal went to their nets and must not show up here as well.
    EXPECT_EQ(circle->next, nullptr);
    EXPECT_EQ(Net_FindByName(f_.w, "supply"), nullptr);
    // The shape's signal has the long name while the net carries the cut one, so this passes only
    // if the stage looks nets up by the cut name too.
    ASSERT_EQ(Net_GetObjects(longName)->count, 1);
    EXPECT_EQ(static_cast<const Item*>(Net_GetObjects(longName)->head)->layer, trazelLayer(3));
}

// --- hatch fill blocks -------------------------------------------------------------------------

struct HatchParamsRow {
    const char* what;
    int32_t lineSize, pitch, second;
    int32_t pattern, method, angle2, rowStep;
    bool dcodes;
};

// The boundary is exact: lines of 253,999 on a pitch of 254,000 still hatch, while 254,000 on
// 254,000 fills solid. A solid block drops the angles, D-codes and steps even though the input has
// them, which is what the dcodes column set to false expects.
TEST(TesselHatchParams, LinesAsWideAsThePitchFillSolid) {
    const HatchParamsRow rows[] = {
        {"cross hatch", 50800, 254000, 135, kPolyPatternHatched, kPolyMethodVector, 135, 254000, true},
        {"one direction", 50800, 254000, 0, kPolyPatternHatched, kPolyMethodVector, 0, 254000, true},
        {"just below the pitch", 253999, 254000, 135, kPolyPatternHatched, kPolyMethodVector, 135, 254000, true},
        {"as wide as the pitch", 254000, 254000, 135, kPolyPatternSolid, kPolyMethodRaster, 0, 0, false},
        {"wider than the pitch", 300000, 254000, 135, kPolyPatternSolid, kPolyMethodRaster, 0, 0, false},
    };
    for (const HatchParamsRow& row : rows) {
        SCOPED_TRACE(row.what);
        CvtHatchFill fill;
        // The layer number and the two aperture indices are arbitrary but distinct, so a value
        // written to the wrong word is noticed.
        fill.layerNumber = 3;
        fill.outlineAperture = 20;
        fill.lineAperture = 21;
        fill.lineSize = row.lineSize;
        fill.pitch = row.pitch;
        fill.angle = 45;
        fill.secondAngle = row.second;
        PolyFillParams block;
        for (int32_t& w : block.word) w = 77;  // every word is set
        Cvt_SetHatchParams(&block, fill);
        EXPECT_EQ(block.word[kPwPattern], row.pattern);
        EXPECT_EQ(block.word[kPwLayer], 3);
        EXPECT_EQ(block.word[kPwMethod], row.method);
        EXPECT_EQ(block.word[kPwRowAngle], row.dcodes ? 45 : 0);
        // The second angle is passed through for a hatch, and 0 means there is no second
        // direction. For a solid fill it is 0 even when 135 was given.
        EXPECT_EQ(block.word[kPwRowAngle + 1], row.angle2);
        // The block stores D-code numbers while the input carries aperture indices, so the
        // expected value goes through the same conversion.
        EXPECT_EQ(block.word[kPwBorderDcode], row.dcodes ? ApBase_DcodeIndexToNumber(20) : 0);
        EXPECT_EQ(block.word[kPwRowDcode], row.dcodes ? ApBase_DcodeIndexToNumber(21) : 0);
        EXPECT_EQ(block.word[kPwRowStep], row.rowStep);
        EXPECT_EQ(block.word[kPwRowStep + 1], row.rowStep);
        // These words must be 0 for hatched and solid blocks alike. As the block was prefilled
        // with 77, a 0 shows that the word was really written. The second row D-code is among
        // them: a cross hatch leaves it at 0 although its second angle is set.
        for (int w : std::initializer_list<int>{kPwEffBorder, kPwFlags, kPwRowDcode + 1, kPwRowDcode + 2, kPwRowAngle + 2, kPwRowOffset,
                      kPwRowOffset + 1, kPwRowOffset + 2, kPwRowStep + 2, kPwReserved, kPwClearance, kPwOriginX,
                      kPwOriginY})
            EXPECT_EQ(block.word[w], 0) << "word " << w;
    }
}

// --- hatches -----------------------------------------------------------------------------------

TEST_F(TesselCopper, ACrossHatchBecomesAClockwisePolygonWithCounterClockwiseVoidsAndItsLines) {
    CvtState& c = open(copperText());
    Item* last = lastDesignItem();
    ASSERT_EQ(Cvt_GetCopperHatches(c), CVT_STAGE_OK);
    const Item* cross = designItemAfter(last);
    ASSERT_NE(cross, nullptr);
    ASSERT_EQ(Item_GetKind(cross), kItemPolygon);
    EXPECT_EQ(cross->layer, trazelLayer(1));
    EXPECT_EQ(cross->poly.polyType, kPolyFilled);
    EXPECT_EQ(cross->poly.option, 1);
    EXPECT_EQ(Cvt_ApGetEntry(f_.w, cross->aperture).size1, 2500);  // the boundary width
    ASSERT_NE(cross->refLink, nullptr);                               // linked, owned by nobody
    EXPECT_EQ(cross->refLink->next->owner, nullptr);
    // Given counter-clockwise, turned; closed.
    EXPECT_EQ(Item_OutlineOrientation(cross->poly.outline), 1);
    const std::vector<GeomPoint> outline = points(cross->poly.outline);
    ASSERT_EQ(outline.size(), 5u);
    EXPECT_EQ(outline.front().x, outline.back().x);
    EXPECT_EQ(outline.front().y, outline.back().y);
    // Both islands as voids running counter-clockwise, whichever way they were given.
    const std::vector<const Item*> voids = items(cross->poly.voids);
    ASSERT_EQ(voids.size(), 2u);
    for (const Item* v : voids) {
        EXPECT_EQ(Item_OutlineOrientation(v->poly.outline), -1);
        // The option has the same sign convention as the orientation: 1 on the filled outline, -1
        // on each void.
        EXPECT_EQ(v->poly.option, -1);
    }
    // The block: hatched at 45 and 135 degrees, pitch 10,000.
    const PolyFillParams* block = cross->poly.params;
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->word[kPwPattern], kPolyPatternHatched);
    // The block holds the workspace layer's number, which is looked up from the mapped layer and
    // not taken to equal the design file's id of 1.
    EXPECT_EQ(block->word[kPwLayer], Layer_GetNumber(trazelLayer(1)));
    EXPECT_EQ(block->word[kPwRowAngle], 45);
    EXPECT_EQ(block->word[kPwRowAngle + 1], 135);
    EXPECT_EQ(block->word[kPwRowStep], 10000);
    EXPECT_EQ(block->word[kPwBorderDcode], ApBase_DcodeIndexToNumber(cross->aperture));
    // Fill lines: the outline, the two island outlines (outline style), then the HATCH lines and
    // the XHATCH line, drawn with the line aperture of 2,000.
    const std::vector<const Item*> fills = items(cross->poly.fills);
    // One outline, two islands, two HATCH lines and one XHATCH line make six. The loops below
    // depend on this order: 0 to 2 use the boundary's aperture, 3 to 5 the line aperture.
    ASSERT_EQ(fills.size(), 6u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(fills[i]->aperture, cross->aperture) << i;
    EXPECT_EQ(points(fills[0]->line.vertices).size(), 5u);
    EXPECT_EQ(Item_OutlineOrientation(fills[1]->line.vertices), -1);
    for (int i = 3; i < 6; ++i) {
        EXPECT_EQ(Cvt_ApGetEntry(f_.w, fills[i]->aperture).size1, 2000) << i;
        EXPECT_EQ(points(fills[i]->line.vertices).size(), 2u) << i;
        for (const Vertex* v = Vtx_First(fills[i]->line.vertices); v; v = Vtx_Next(v))
            EXPECT_EQ(v->flag, 0) << "plain corners " << i;
        // Fill lines belong to the polygon and have no layer reference of their own, unlike the
        // polygon, whose refLink is set.
        EXPECT_EQ(fills[i]->refLink, nullptr) << i;
    }
    // The D-code in the block and the aperture of the stored lines must name the same line width,
    // or the parameters would disagree with the lines kept beside them.
    EXPECT_EQ(block->word[kPwRowDcode], ApBase_DcodeIndexToNumber(fills[3]->aperture));
    // The first two lines lie at 5,000 and 15,000, one pitch of 10,000 apart.
    EXPECT_EQ(points(fills[3]->line.vertices)[0].y, 5000);
    EXPECT_EQ(points(fills[4]->line.vertices)[0].y, 15000);
    // The XHATCH line stands at x = 1000 in the design text. One file unit is five Trazel units,
    // hence 5,000.
    EXPECT_EQ(points(fills[5]->line.vertices)[0].x, 5000);  // the cross line comes last
}

TEST_F(TesselCopper, AHatchOfLinesAsWideAsItsPitchIsSolidWithItsLinesKept) {
    CvtState& c = open(copperText());
    ASSERT_EQ(Cvt_GetCopperHatches(c), CVT_STAGE_OK);
    // The solid hatch is the last one the stage makes from this text, so it is found at the tail
    // of the design's list.
    const Item* solid = lastDesignItem();
    ASSERT_EQ(Item_GetKind(solid), kItemPolygon);
    EXPECT_EQ(solid->layer, trazelLayer(3));
    EXPECT_EQ(Item_OutlineOrientation(solid->poly.outline), 1);  // given clockwise, kept
    const PolyFillParams* block = solid->poly.params;
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->word[kPwPattern], kPolyPatternSolid);
    EXPECT_EQ(block->word[kPwMethod], kPolyMethodRaster);
    EXPECT_EQ(block->word[kPwBorderDcode], 0);
    EXPECT_EQ(block->word[kPwRowStep], 0);
    EXPECT_EQ(block->word[kPwRowAngle + 1], 0);
    // A boundary width of 0 takes the 1-mil aperture.
    EXPECT_EQ(Cvt_ApGetEntry(f_.w, solid->aperture).size1, kMil);
    // The outline and the one line that has length; the line whose ends meet draws nothing.
    const std::vector<const Item*> fills = items(solid->poly.fills);
    // Becoming solid changes the parameter block only: the outline and the drawn line are still
    // stored as fills. Index 1 is therefore the first real hatch line.
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(points(fills[1]->line.vertices)[0].y, 45000);
    EXPECT_EQ(Cvt_ApGetEntry(f_.w, fills[1]->aperture).size1, 10000);
}

// Taking out the XHATCH entry leaves five of the six fills and a second angle of 0. The second
// direction thus follows from the presence of cross lines, while the first angle stays 45.
TEST_F(TesselCopper, AHatchWhoseLinesRunOneWayHasNoSecondOrientation) {
    const std::string oneWay =
        Tessel_Replaced(copperText(), "(XHATCH (HLINE (PT 1000 0) (PT 1000 10000))) ", "");
    CvtState& c = open(oneWay);
    Item* last = lastDesignItem();
    ASSERT_EQ(Cvt_GetCopperHatches(c), CVT_STAGE_OK);
    const Item* cross = designItemAfter(last);
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->poly.params->word[kPwRowAngle], 45);
    EXPECT_EQ(cross->poly.params->word[kPwRowAngle + 1], 0);
    EXPECT_EQ(items(cross->poly.fills).size(), 5u);
}

// The replacement puts the corners on the line x = 0. The stage still succeeds and still makes the
// cross hatch, so a flat outline is skipped and is not an error.
TEST_F(TesselCopper, AHatchWithoutAreaIsLeftOut) {
    const std::string flat = Tessel_Replaced(copperText(), "(PT 0 0) (PT 0 10000) (PT 10000 10000)",
                                             "(PT 0 0) (PT 0 10000) (PT 0 20000)");
    CvtState& c = open(flat);
    Item* last = lastDesignItem();
    ASSERT_EQ(Cvt_GetCopperHatches(c), CVT_STAGE_OK);
    const Item* cross = designItemAfter(last);
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->next, nullptr);  // the solid hatch made nothing
}

// --- thermals ----------------------------------------------------------------------------------

// The extent of a thermal definition's polygons: the nearest and farthest vertex from the centre
// and half the narrowest spoke gap (the least distance of a vertex from both axes).
struct ThermalShape {
    // The minima start above any real value and the maximum at 0, so the first vertex replaces
    // them all. A definition without polygons keeps these starting values, with a polygon count of
    // 0.
    double inner = 1e18, outer = 0;
    int32_t halfGap = INT32_MAX;
    int polygons = 0;
};

ThermalShape shapeOf(const CapDef* def) {
    ThermalShape s;
    for (const Item* i = Item_First(def->items); i; i = i->next) {
        if (Item_GetKind(i) != kItemPolygon) continue;
        ++s.polygons;
        for (const GeomPoint& p : points(i->poly.outline)) {
            // The definition's coordinates are relative to the pad's centre, so the distance from
            // the origin is the radius.
            const double r = std::hypot(double(p.x), double(p.y));
            s.inner = std::min(s.inner, r);
            s.outer = std::max(s.outer, r);
            // A spoke runs along an axis and the polygons stop at its edges, so the vertex closest
            // to an axis lies half a spoke width away from it.
            s.halfGap = std::min(s.halfGap, std::min(std::abs(p.x), std::abs(p.y)));
        }
    }
    return s;
}

class TesselThermal : public TesselCopper {
protected:
    // Opens the design once for each test, so a test wanting another text must close the reader
    // before calling open(). planeLayer_ and planeNumber_ are set only here; tests that reopen go
    // on using them and rely on the plane being mapped to the same workspace layer again.
    void SetUp() override {
        TesselCopper::SetUp();
        open(copperText());
        planeLayer_ = trazelLayer(2);
        ASSERT_NE(planeLayer_, nullptr);
        planeNumber_ = Layer_GetNumber(planeLayer_);
    }
    // A padstack with the aperture on the plane layer and a round pad on the top layer.
    Padstack* padstack(int type, int32_t size1, int32_t size2 = 0) {
        Padstack* p = Pstk_GetByIndex(Pstk_Table(f_.w), 100 + made_++);
        const int32_t ap = Ap_FindOrAdd(f_.w, type, size1, size2, nullptr);
        EXPECT_GE(ap, 0);
        Pstk_SetPad(p, planeLayer_, ap);
        Pstk_SetPad(p, trazelLayer(1), Ap_FindOrAdd(f_.w, CVT_AP_ROUND, 100000, 0, nullptr));
        p->used = 1;
        return p;
    }
    // Gives the custom shape behind the padstack's plane-layer pad. It is meant for a padstack
    // that already got its thermal, whose aperture there is a custom one.
    const CapDef* thermalDef(const Padstack* p) {
        return Cvt_ApGetCustomDef(f_.w, Pstk_PadAperture(p, planeLayer_));
    }
    // Counts by walking the list. Tests compare the count before and after a call to see whether a
    // new definition was made.
    int capDefs() {
        int n = 0;
        for (const CapDef* d = Obj_DesignCapDefs(f_.w, 0)->first; d; d = d->next) ++n;
        return n;
    }
    Layer* planeLayer_ = nullptr;
    int32_t planeNumber_ = 0;
    int made_ = 0;
};

// The pad is a diameter and the expected inner value a radius: (762,000 - 127,000) / 2 = 317,500
// in the first row. The expected half gap is the smaller of half the spoke limit and g, the inner
// radius times the cosine of 45 degrees. With spokes 2g wide, neighbouring spokes meet on the
// inner circle, so wider ones would leave no inner arc.
struct ThermalRow {
    const char* what;
    int32_t pad, clearance, spokeLimit;
    double inner;  // radius
    int32_t halfGap;
};

TEST_F(TesselThermal, TheRingIsThePadLessTheClearanceAndTheSpokesFitTheRing) {
    const ThermalRow rows[] = {
        // 60 mil less 10 mil: an inner diameter of 50 mil; g = round(317,500 x 0.7071) = 224,506
        // is more than half the 10-mil spoke limit, so the spokes are 127,000 wide.
        {"60 mil pad, 10 mil clearance", 60 * kMil, 10 * kMil, 10 * kMil, 317500, 63500},
        // A limit whose half exceeds g: the spokes are 2g = 449,012 wide.
        {"spoke limit beyond the ring", 60 * kMil, 10 * kMil, 1000000, 317500, 224506},
        // Inner 162,000: g = round(57,275.6) = 57,276 below 63,500, so 2g = 114,552.
        {"narrow ring", 60 * kMil, 600000, 10 * kMil, 81000, 57276},
        // S / 2 equal to g is not beyond it: the limit stands.
        {"limit twice g", 60 * kMil, 10 * kMil, 449012, 317500, 224506},
    };
    for (const ThermalRow& row : rows) {
        SCOPED_TRACE(row.what);
        Padstack* given = padstack(CVT_AP_ROUND, row.pad);
        Padstack* result = Cvt_ThermalPadstack(*state_, given, planeNumber_, row.clearance, row.spokeLimit);
        ASSERT_NE(result, nullptr);
        ASSERT_NE(result, given);
        // Ap_FindOrAdd returns the existing aperture for an equal shape, so this shows that the
        // given padstack still has its round pad. The thermal goes into another padstack, and pins
        // that share the given one are not affected.
        EXPECT_EQ(Pstk_PadAperture(given, planeLayer_), Ap_FindOrAdd(f_.w, CVT_AP_ROUND, row.pad, 0, nullptr));
        const int32_t aperture = Pstk_PadAperture(result, planeLayer_);
        EXPECT_EQ(Cvt_ApGetType(f_.w, aperture), CVT_AP_CUSTOM);
        EXPECT_EQ(Pstk_PadAperture(result, trazelLayer(1)), Pstk_PadAperture(given, trazelLayer(1)));
        const CapDef* def = thermalDef(result);
        ASSERT_NE(def, nullptr);
        const ThermalShape s = shapeOf(def);
        EXPECT_EQ(s.polygons, 4);
        // Vertices are whole units, so the radii and the gap are compared with a small tolerance.
        EXPECT_NEAR(s.outer, row.pad / 2, 2.0);
        EXPECT_NEAR(s.inner, row.inner, 2.0);
        EXPECT_NEAR(s.halfGap, row.halfGap, 1);
    }
}

struct PadShapeRow {
    const char* what;
    int type;
    int32_t size1, size2;
    bool thermal;
};

// The limit is strict. A pad of 127,000 less a clearance of 127,000 leaves nothing and is kept,
// while 127,002 leaves an inner diameter of 2 and gets a thermal. Rectangle, octagon and oblong
// are kept whatever their size.
TEST_F(TesselThermal, OnlyRoundSquareAndDonutPadsLargerThanTheClearanceGetAThermal) {
    const PadShapeRow rows[] = {
        {"round", CVT_AP_ROUND, 60 * kMil, 0, true},
        {"square", CVT_AP_SQUARE, 60 * kMil, 0, true},
        {"donut", CVT_AP_DONUT, 60 * kMil, 30 * kMil, true},
        {"rectangle", CVT_AP_RECT, 60 * kMil, 40 * kMil, false},
        {"octagon", CVT_AP_OCTAGON, 60 * kMil, 0, false},
        {"oblong", CVT_AP_OBLONG, 60 * kMil, 40 * kMil, false},
        // The clearance would take the whole pad (its inner diameter 0 or less).
        {"pad as large as the clearance", CVT_AP_ROUND, 10 * kMil, 0, false},
        {"pad smaller than the clearance", CVT_AP_ROUND, 8 * kMil, 0, false},
        {"pad just larger", CVT_AP_ROUND, 10 * kMil + 2, 0, true},
    };
    for (const PadShapeRow& row : rows) {
        SCOPED_TRACE(row.what);
        Padstack* given = padstack(row.type, row.size1, row.size2);
        const int defsBefore = capDefs();
        Padstack* result = Cvt_ThermalPadstack(*state_, given, planeNumber_, 10 * kMil, 10 * kMil);
        // A refusal is signalled by returning the very padstack that was given, not null, so
        // callers can assign the result without checking.
        EXPECT_EQ(result != given, row.thermal);
        // A padstack kept is kept whole, and no stray definition is left behind.
        if (!row.thermal) {
            EXPECT_EQ(capDefs(), defsBefore);
        }
        if (row.thermal) {
            EXPECT_EQ(Cvt_ApGetType(f_.w, Pstk_PadAperture(result, planeLayer_)), CVT_AP_CUSTOM);
            // For the square, the side serves as the outer diameter: its corners would lie about
            // 1.41 times farther out than the value expected here. The donut is measured by its
            // outer size.
            EXPECT_NEAR(shapeOf(thermalDef(result)).outer, row.size1 / 2, 2.0);
        }
    }
}

TEST_F(TesselThermal, APadstackWithoutAPadOnThePlaneLayerIsKept) {
    // Slot 150 is set up by hand because padstack() would add a pad on the plane layer, which is
    // just what has to be absent here.
    Padstack* p = Pstk_GetByIndex(Pstk_Table(f_.w), 150);
    Pstk_SetPad(p, trazelLayer(1), Ap_FindOrAdd(f_.w, CVT_AP_ROUND, 60 * kMil, 0, nullptr));
    EXPECT_EQ(Cvt_ThermalPadstack(*state_, p, planeNumber_, 10 * kMil, 10 * kMil), p);
    EXPECT_EQ(Cvt_ThermalPadstack(*state_, nullptr, planeNumber_, 10 * kMil, 10 * kMil), nullptr);
}

TEST_F(TesselThermal, EqualPadsShareOneThermalAperture) {
    Padstack* a = padstack(CVT_AP_ROUND, 60 * kMil);
    Padstack* b = padstack(CVT_AP_ROUND, 60 * kMil);
    // The extra pad on layer 3 makes the two padstacks differ away from the plane. Their results
    // must then be two padstacks, although the plane pad, and so the thermal aperture, is the
    // same.
    Pstk_SetPad(b, trazelLayer(3), Ap_FindOrAdd(f_.w, CVT_AP_ROUND, 70 * kMil, 0, nullptr));
    Padstack* ta = Cvt_ThermalPadstack(*state_, a, planeNumber_, 10 * kMil, 10 * kMil);
    const int defs = capDefs();
    Padstack* tb = Cvt_ThermalPadstack(*state_, b, planeNumber_, 10 * kMil, 10 * kMil);
    EXPECT_EQ(capDefs(), defs);
    EXPECT_EQ(Pstk_PadAperture(ta, planeLayer_), Pstk_PadAperture(tb, planeLayer_));
    EXPECT_NE(ta, tb);
}

// --- the plane walk ----------------------------------------------------------------------------

class TesselPlanes : public TesselThermal {
protected:
    // A component of one padstack pin at the point, the pin on the net.
    Pin* placedPin(Net* net, Padstack* p, int32_t x, int32_t y, int kind = kPinPadstack) {
        // This list is only a template: the component gets pins of its own, so the template is
        // deleted right after the creation and the pin is taken from the component. A pointer into
        // the template would dangle.
        PinList* pins = Pin_NewList();
        Pin_Create(f_.w, pins, kind == kPinPadstack ? p : nullptr, 0, 0, kind, kind == kPinPadstack ? -1 : 5, 0,
                   "1");
        PlacedComp* comp = Comp_Create(f_.w, Comp_DesignList(f_.w), f_.block, x, y, 0.0, 0, pins, nullptr);
        Pin_DeleteAll(f_.w, pins);
        Pin_FreeListHeader(pins);
        Pin* pin = comp->pins->first;
        // The connection is recorded on both sides, in the net's pin list together with the
        // component and on the pin itself. Tests that place pins in a loop remove the list entry
        // afterwards.
        List_Append(f_.w, net->pins, comp, pin);
        Pin_SetNet(pin, net);
        // The pin has to lie exactly at the given point, since the tests choose their points as
        // inside or outside the plane's outline.
        const GeomPoint at = Comp_PinLocation(comp, pin);
        EXPECT_EQ(at.x, x);
        EXPECT_EQ(at.y, y);
        return pin;
    }
    Via* via(Net* net, Padstack* p, int32_t x, int32_t y) { return Pstk_AddVia(f_.w, net->vias, x, y, p, net); }
};

TEST_F(TesselPlanes, PinsAndViasOfThePlanesNetInsideThePlaneGetTheThermal) {
    Net* ground = Net_FindByName(f_.w, "ground");
    ASSERT_NE(ground, nullptr);
    Padstack* p = padstack(CVT_AP_ROUND, 60 * kMil);
    // The plane covers 0..5,000,000 on both axes.
    Pin* in = placedPin(ground, p, 1000000, 2000000);
    // Each outside point leaves the plane on one axis only: this pin in x, the outside via in y.
    // Both coordinates must therefore be tested.
    Pin* out = placedPin(ground, p, 6000000, 2000000);
    Pin* single = placedPin(ground, p, 1500000, 1500000, kPinSinglePad);
    Via* viaIn = via(ground, p, 4000000, 4000000);
    Via* viaOut = via(ground, p, 4000000, 5500000);
    // A pin of another net inside the plane.
    Net* other = Net_FindOrCreate(f_.w, "other");
    Pin* foreign = placedPin(other, p, 1000000, 1000000);
    EXPECT_EQ(Cvt_GetPlanes(*state_), CVT_STAGE_OK);
    // The clearance of 5 mil is raised to 10 mil; the path width is 10 mil.
    Padstack* expected = Cvt_ThermalPadstack(*state_, p, planeNumber_, 127000, 127000);
    // Without this check the comparisons below would also pass if no thermal had been made at all.
    ASSERT_NE(expected, p);
    EXPECT_EQ(in->padstack, expected);
    EXPECT_EQ(viaIn->padstack, expected);
    EXPECT_EQ(out->padstack, p);
    EXPECT_EQ(viaOut->padstack, p);
    EXPECT_EQ(foreign->padstack, p);
    // The single-pad pin is on the net and inside the plane, but it has no padstack to exchange,
    // so the stage must leave it as it is.
    EXPECT_EQ(Pin_GetKind(single), kPinSinglePad);
    EXPECT_EQ(single->padstack, nullptr);
    const ThermalShape s = shapeOf(thermalDef(in->padstack));
    EXPECT_NEAR(s.inner, (60 - 10) * kMil / 2, 2.0);
    EXPECT_NEAR(s.halfGap, 63500, 1);
}

struct ClearanceRow {
    const char* clearance;
    const char* pathWidth;
    int32_t k, s;  // Trazel units
};

// File values are multiplied by five and then raised to at least 127,000. A clearance of 12,700
// becomes 63,500 and is raised; 30,000 becomes 150,000 and stays, so the inner radius is (762,000
// - 150,000) / 2 = 306,000. The two values are raised independently of each other.
TEST_F(TesselPlanes, TheTechnologysClearanceAndPathWidthAreRaisedToTenMil) {
    const ClearanceRow rows[] = {
        {"12700", "25400", 127000, 127000},  // 5 mil raised
        {"30000", "40000", 150000, 200000},  // kept
        {"25400", "1", 127000, 127000},
    };
    for (const ClearanceRow& row : rows) {
        SCOPED_TRACE(row.clearance);
        std::string text = Tessel_Replaced(copperText(), "(PPCLEARANCE 12700)",
                                           std::string("(PPCLEARANCE ") + row.clearance + ")");
        text = Tessel_Replaced(text, "(PPPATHWIDTH 25400)", std::string("(PPPATHWIDTH ") + row.pathWidth + ")");
        int32_t st = 0;
        Pi_Close(frame_.reader, &st);
        // SetUp has already opened a design, so it is closed here and the flag cleared before the
        // reader is initialised again in open().
        opened_ = false;
        open(text);
        Net* ground = Net_FindByName(f_.w, "ground");
        Padstack* p = padstack(CVT_AP_ROUND, 60 * kMil);
        Pin* pin = placedPin(ground, p, 1000000, 1000000);
        Cvt_GetPlanes(*state_);
        const ThermalShape s = shapeOf(thermalDef(pin->padstack));
        EXPECT_NEAR(s.inner, (60 * kMil - row.k) / 2.0, 2.0);
        EXPECT_NEAR(s.halfGap, row.s / 2, 1);
        // The net outlives the reopening. Without the removal, the next row's stage would also
        // meet this row's pin, which already has a thermal padstack. The entry is the tail because
        // placedPin() appended it last.
        List_Remove(f_.w, ground->pins, List_GetTail(ground->pins));
    }
}

// The pin is on "ground" and inside the outline, so it would get a thermal from the unchanged
// text. Only the plane's missing or unmatched signal keeps it as it was.
TEST_F(TesselPlanes, APlaneOfNoNetOrOfASignalWithoutATrazelNetChangesNothing) {
    const std::pair<std::string, std::string> rows[] = {
        {"(LAYERREF INNER) (SIGNALREF GND))", "(LAYERREF INNER))"},
        {"(LAYERREF INNER) (SIGNALREF GND))", "(LAYERREF INNER) (SIGNALREF VCC))"},  // no Trazel net "supply"
    };
    for (const auto& [from, to] : rows) {
        SCOPED_TRACE(to);
        int32_t st = 0;
        Pi_Close(frame_.reader, &st);
        opened_ = false;
        open(Tessel_Replaced(copperText(), from, to));
        // The net is still there from the opening in SetUp, although the text opened in this row
        // no longer ties the plane to it.
        Net* ground = Net_FindByName(f_.w, "ground");
        Padstack* p = padstack(CVT_AP_ROUND, 60 * kMil);
        Pin* pin = placedPin(ground, p, 1000000, 1000000);
        const int defs = capDefs();
        EXPECT_EQ(Cvt_GetPlanes(*state_), CVT_STAGE_OK);
        EXPECT_EQ(pin->padstack, p);
        // An equal count shows that no thermal was built and then left unused.
        EXPECT_EQ(capDefs(), defs);
        List_Remove(f_.w, ground->pins, List_GetTail(ground->pins));
    }
}

}  // namespace copper
}  // namespace
