// The pad routines over the pins of pads.vlx: evaluated pad lists as padstacks or single
// apertures, the apertures of the pad shapes, pads grown by a pin's copper.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "layers/lmap.h"
#include "model/capdef.h"
#include "model/item_ref.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "ncdata/nc_tool_table.h"
#include "model/layer.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "pi_design.h"
#include "support/design_fixture.h"
#include "tessel/cvt_aptable.h"
#include "tessel/cvt_convert.h"
#include "tessel/cvt_layers.h"
#include "tessel/cvt_pads.h"
#include "tessel/evalpad.h"
#include "tessel/rd_component.h"
#include "tessel/rd_comppin.h"
#include "tessel/rd_net.h"
#include "tessel/rd_query.h"
#include "tessel/tessel_core_fixture.h"
#include "tessel_stage_fixture.h"
#include "translators/cadcore/cadx_padstack.h"
#include "walk/ext_design.h"

namespace {

// pads.vlx opened into a converter state over the fixture workspace, its layers mapped and paired
// (by id: 1 top, 2 inner, 3 bottom, 4 and 5 silk).
class TesselPads : public TesselStageFixture {
protected:
    // The base set-up has to come first: openMapped() and the tests work on the members it
    // prepares, the workspace in f_.w and the reader in frame_.
    void SetUp() override {
        TesselStageFixture::SetUp();
        openMapped(Tessel_FixtureText("pads.vlx"));
    }
    // The pins go before the base tear-down because Pin_DeleteAll still needs the workspace. The
    // list is emptied first, and then its header is freed.
    void TearDown() override {
        Pin_DeleteAll(f_.w, pins_);
        Pin_FreeListHeader(pins_);
        TesselStageFixture::TearDown();
    }
    // The first member of a walk; the walk is freed.
    template <class Next>
    ObjectRef firstOf(IterNode* it, Next next) {
        // The reference is copied out by value before Iter_Free, so the caller holds no pointer
        // into a freed walk. The walk must have a first member, since the result of next is
        // dereferenced at once.
        int32_t s = 0;
        const ObjectRef first = *next(frame_.reader, it, &s);
        Iter_Free(frame_.reader, it, &s);
        return first;
    }
    // U1's pin of the id.
    ObjectRef pin(int32_t id) {
        // U1 is taken as the first component of the design, so a component placed before it in
        // pads.vlx would change what the ids in these tests mean. The walk ends on a status other
        // than 0 or on a reference whose object is 0.
        PiReader& r = frame_.reader;
        int32_t s = 0;
        const ObjectRef comp = firstOf(RdDesign_GetComponents(r, &s), Pi_NextComponent);
        IterNode* pins = RdComp_GetPins(r, &comp, &s);
        ObjectRef found;
        for (ObjectRef* p = Iter_NextCompPin(r, pins, &s); s == 0 && p->object; p = Iter_NextCompPin(r, pins, &s)) {
            // The id has a status of its own, so a pin whose id cannot be read does not end the
            // walk, which tests s.
            int32_t t = 0;
            if (RdPin_GetId(r, p, &t) == id) found = *p;
        }
        Iter_Free(r, pins, &s);
        // An ASSERT cannot be used in a function that returns a value, so a missing id is recorded
        // as a failure and the empty reference is still returned.
        EXPECT_NE(found.object, 0u) << "pin " << id;
        return found;
    }
    // The pin's pads onto a new Trazel pin; the result and what standard error got.
    Pin* convert(int32_t id, int mirrored, int* rc, std::string* err = nullptr) {
        // The pin starts as a single pad with aperture 10 on side 0. The refusal tests depend on
        // that 10 to show that a failed conversion left the pin alone.
        Pin* p = Pin_Create(f_.w, pins_, nullptr, 0, 0, kPinSinglePad, 10, 0, "X");
        // The pin is looked up before the capture starts, so the captured text holds just what the
        // conversion wrote.
        const ObjectRef corrin = pin(id);
        testing::internal::CaptureStderr();
        *rc = Cvt_ConvertPinPads(*c_, mirrored, corrin, p);
        // The capture is ended even when the caller wants no text, because googletest allows one
        // standard error capture at a time and the next convert() starts another.
        const std::string text = testing::internal::GetCapturedStderr();
        if (err) *err = text;
        return p;
    }
    CvtApEntry entry(int32_t index) { return Cvt_ApGetEntry(f_.w, index); }
    // The extents of a custom aperture's drawing.
    Box customBox(int32_t index) {
        // The box starts at zeros, and a wrong aperture type is recorded without stopping the
        // test, so extents that fail after such a message are a consequence of it.
        Box b{};
        EXPECT_EQ(Cvt_ApGetType(f_.w, index), CVT_AP_CUSTOM);
        Ext_OfCustomAperture(f_.w, Cvt_ApGetCustomDef(f_.w, index), &b);
        return b;
    }
    // Made with the fixture object, before SetUp runs. Googletest builds a new fixture for each
    // test, so no pins pass from one test to another.
    PinList* pins_ = Pin_NewList();
};

TEST_F(TesselPads, ShapeNamesGiveTheirCodesIgnoringCase) {
    // Code 34000 is the answer for a missing name and an empty one as well as for "thermal
    // relief", so the code alone does not tell these cases apart.
    const std::pair<const char*, int32_t> rows[] = {
        {"round", 34007},  {"ANNULAR", 34001}, {"Square", 34008}, {"diamond", 34003}, {"octagon", 34006},
        {"oblong", 34005}, {"finger", 34004},  {"bullet", 34002}, {"thermal relief", 34000}, {"", 34000},
        {nullptr, 34000}};
    for (const auto& [name, code] : rows) EXPECT_EQ(Cvt_PadShapeCode(name), code) << (name ? name : "null");
}

// Sizes are Corrin units, five Trazel units each; a rectangle of an oblong is size 2 across.
struct PadShapeRow {
    const char* what;
    // Sizes as Cvt_MakePadAperture takes them, in Corrin units; the wanted sizes below are those
    // of the aperture table, in Trazel units.
    int32_t shape, size, size2;
    int type;
    int32_t size1Want, size2Want;
};

TEST_F(TesselPads, StandardShapesComeFromTheApertureTable) {
    // Round 600 gives 600 * 5 = 3000. The octagon ignores its second size: 700 and 300 give 3500
    // twice. The oblong changes the order, so 400 and 800 give 4000 by 2000. The finger adds its
    // sizes for the length, (500 + 1200) * 5 = 8500, and keeps 500 * 5 = 2500 as its width.
    const PadShapeRow rows[] = {
        {"round", 34007, 600, 600, CVT_AP_ROUND, 3000, 3000},
        {"square", 34008, 550, 550, CVT_AP_SQUARE, 2750, 2750},
        {"octagon", 34006, 700, 300, CVT_AP_OCTAGON, 3500, 3500},
        {"annular", 34001, 800, 400, CVT_AP_DONUT, 4000, 2000},
        {"oblong as a rectangle", 34005, 400, 800, CVT_AP_RECT, 4000, 2000},
        {"finger: size + size 2 long", 34004, 500, 1200, CVT_AP_OBLONG, 8500, 2500},
    };
    for (const PadShapeRow& row : rows) {
        const int32_t index = Cvt_MakePadAperture(*c_, row.shape, row.size, row.size2, 0.0, 0, nullptr);
        // A negative index means that no aperture was made. The test stops here, as the entry
        // could not be looked up.
        ASSERT_GE(index, 0) << row.what;
        const CvtApEntry e = entry(index);
        EXPECT_EQ(e.type, row.type) << row.what;
        EXPECT_EQ(e.size1, row.size1Want) << row.what;
        EXPECT_EQ(e.size2, row.size2Want) << row.what;
        // Getting the same index back also shows that an equal aperture is found in the table and
        // not added a second time.
        EXPECT_EQ(Cvt_MakePadAperture(*c_, row.shape, row.size, row.size2, 360.0, 0, nullptr), index)
            << row.what << ": 360 degrees is no turn";
    }
}

TEST_F(TesselPads, ADiamondIsASquareTurnedByFortyFiveDegrees) {
    // 10 mil: 25,400 Corrin units, 127,000 Trazel units.
    const int32_t diamond = Cvt_MakePadAperture(*c_, 34003, 25400, 25400, 0.0, 0, nullptr);
    // The table is asked in Trazel units, while Cvt_MakePadAperture above took Corrin units:
    // 25,400 * 5 = 127,000.
    const int32_t square = Ap_FindOrAdd(f_.w, CVT_AP_SQUARE, 127000, 127000, nullptr);
    ASSERT_GE(diamond, 0);
    EXPECT_NE(diamond, square);
    // Apertures are shared by index, so a turn has to give an entry of its own and leave the
    // square as it is for its other users. Turning the square here must find the entry the diamond
    // made.
    EXPECT_EQ(diamond, Cadx_RotateAperture(f_.w, square, 45.0, 0));
    EXPECT_EQ(entry(diamond).type, CVT_AP_SQUARE);
    EXPECT_EQ(entry(diamond).size1, 127000);
    EXPECT_DOUBLE_EQ(Ap_GetRotation(Dcode_GetAperture(Dcode_TableOf(f_.w), diamond)), 45.0);
    EXPECT_DOUBLE_EQ(Ap_GetRotation(Dcode_GetAperture(Dcode_TableOf(f_.w), square)), 0.0) << "the square stays";
    // The angle passed in is kept as the rotation of the entry; a square has no turn of its own to
    // add, unlike the diamond.
    const int32_t turned = Cvt_MakePadAperture(*c_, 34008, 25400, 25400, 30.0, 0, nullptr);
    EXPECT_DOUBLE_EQ(Ap_GetRotation(Dcode_GetAperture(Dcode_TableOf(f_.w), turned)), 30.0);
}

// With an offset the off-centre shapes are custom apertures whose drawing is centred on the
// offset; a bullet is custom with or without one.
struct PadExtents {
    int32_t xmin, ymin, xmax, ymax;
};

struct PadOffsetRow {
    const char* what;
    int32_t shape, size, size2;
    bool offset;
    PadExtents want;  // the drawing's
};

TEST_F(TesselPads, OffsetPadsAreCustomAperturesDrawnAtTheOffset) {
    const GeomPoint at{1000, -500};
    // The second size of a bullet is its whole length, unlike the finger's: 900 * 5 = 4500 long
    // and 500 * 5 = 2500 wide, so -2250..2250 by -1250..1250. Moved by (1000, -500) this becomes
    // -1250..3250 by -1750..750.
    const PadOffsetRow rows[] = {
        // 800 x 400 Corrin units: 4000 x 2000 about (1000, -500).
        {"oblong", 34005, 400, 800, true, PadExtents{-1000, -1500, 3000, 500}},
        // 1300 x 500: 6500 long and 2500 wide.
        {"finger", 34004, 500, 800, true, PadExtents{-2250, -1750, 4250, 750}},
        {"bullet moved", 34002, 500, 900, true, PadExtents{-1250, -1750, 3250, 750}},
        {"bullet", 34002, 500, 900, false, PadExtents{-2250, -1250, 2250, 1250}},
    };
    // Either size being 0 is enough to refuse the shape, and -1 is the answer that callers must
    // test for before they use the index.
    EXPECT_EQ(Cvt_MakePadAperture(*c_, 34002, 0, 900, 0.0, 0, nullptr), -1) << "a bullet of no width";
    EXPECT_EQ(Cvt_MakePadAperture(*c_, 34002, 500, 0, 0.0, 0, nullptr), -1) << "a bullet of no length";
    for (const PadOffsetRow& row : rows) {
        // A null offset means a pad centred on the pin, which is not the same request as passing a
        // point.
        const int32_t index = Cvt_MakePadAperture(*c_, row.shape, row.size, row.size2, 0.0, 0, row.offset ? &at : nullptr);
        ASSERT_GE(index, 0) << row.what;
        const Box b = customBox(index);
        // The drawing's extents may differ from the exact figures by a unit of rounding.
        EXPECT_NEAR(b.xmin, row.want.xmin, 1) << row.what;
        EXPECT_NEAR(b.ymin, row.want.ymin, 1) << row.what;
        EXPECT_NEAR(b.xmax, row.want.xmax, 1) << row.what;
        EXPECT_NEAR(b.ymax, row.want.ymax, 1) << row.what;
    }
}

TEST_F(TesselPads, ACustomPadIsTurnedBeforeItIsMoved) {
    const GeomPoint at{1000, 0};
    // A rectangle 4000 along x turned by 90 stands along y, and then moves to (1000, 0).
    const int32_t index = Cvt_MakePadAperture(*c_, 34005, 400, 800, 90.0, 0, &at);
    const Box b = customBox(index);
    // Turned, the rectangle is 2000 wide and 4000 high, and the move then gives x 0..2000 and y
    // -2000..2000. In the other order the offset would be turned too: the centre would land on the
    // y axis and x would run from -1000 to 1000.
    EXPECT_NEAR(b.xmin, 0, 1);
    EXPECT_NEAR(b.xmax, 2000, 1);
    EXPECT_NEAR(b.ymin, -2000, 1);
    EXPECT_NEAR(b.ymax, 2000, 1);
}

TEST_F(TesselPads, ADrillOfThePadCodeInTrazelUnits) {
    PiReader& r = frame_.reader;
    int32_t s = 0;
    const ObjectRef thru = pin(1);
    // 1500 Trazel units are 300 Corrin units, at five to one. A result of 0 means no drill, and
    // the empty reference below gives the same answer as a pad code without one.
    EXPECT_EQ(Cvt_PadCodeDrill(*c_, *RdPin_GetPadCode(r, &thru, &s)), 1500);
    const ObjectRef smd = pin(2);
    EXPECT_EQ(Cvt_PadCodeDrill(*c_, *RdPin_GetPadCode(r, &smd, &s)), 0);
    EXPECT_EQ(Cvt_PadCodeDrill(*c_, ObjectRef{}), 0) << "no pad code";
}

TEST_F(TesselPads, PadsOnBothSidesOrInsideMakeAPadstackWithTheDrill) {
    int rc = -1;
    Pin* thru = convert(1, 0, &rc);
    ASSERT_EQ(rc, 0);
    // The kind is asserted before the padstack is read, since a single-pad pin has a null
    // padstack.
    ASSERT_EQ(thru->kind, kPinPadstack);
    Padstack* p = thru->padstack;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(thru->padstackIndex, p->index);
    for (int32_t id : {1, 2, 3}) {
        const CvtApEntry e = entry(Pstk_PadAperture(p, layer(id)));
        EXPECT_EQ(e.type, CVT_AP_ROUND) << id;
        EXPECT_EQ(e.size1, 3000) << id;
    }
    EXPECT_EQ(Cadx_PadstackDrillSize(f_.w, p), 1500);
    EXPECT_EQ(Pstk_GetLayerSpan(p), -1) << "a through drill";
    Pin* again = convert(1, 0, &rc);
    // Pins with equal pads share one padstack, so a change made to it through one pin shows on the
    // others.
    EXPECT_EQ(again->padstack, p) << "an equal padstack is found, not added";

    // Pads on two sides need a padstack even without a drill, because a single-pad pin holds one
    // aperture and one side.
    Pin* outer = convert(5, 0, &rc);
    ASSERT_EQ(outer->kind, kPinPadstack) << "top and bottom pads";
    EXPECT_EQ(entry(Pstk_PadAperture(outer->padstack, layer(3))).type, CVT_AP_SQUARE);
    EXPECT_EQ(Cadx_PadstackDrillSize(f_.w, outer->padstack), 0);

    // The side of a single pad can say top or bottom and nothing else, so a pad on silk has to be
    // kept by layer in a padstack.
    Pin* silk = convert(6, 0, &rc);
    EXPECT_EQ(silk->kind, kPinPadstack) << "a pad on a layer of no outer side";
}

// One outer side only: the single aperture, on the bottom with the bottom mark; mirrored the
// sides change places.
struct PadSideRow {
    const char* what;
    int32_t pin;
    // The rows use 0 for a pin as it stands and 2 for a mirrored one.
    int mirrored;
    int type;
    int32_t size;
    // 0 is the top and 1 the bottom.
    int side;
};

TEST_F(TesselPads, APadOnOneSideOnlyIsTheSingleAperture) {
    // Mirroring changes the side and leaves the aperture alone. The pad for a pin without one is
    // 50 mil at 12,700 Trazel units to the mil, 635,000, and it is mirrored like a real pad.
    const PadSideRow rows[] = {
        {"top only", 2, 0, CVT_AP_SQUARE, 2750, 0},
        {"bottom only", 3, 0, CVT_AP_ROUND, 3000, 1},
        {"top only, mirrored", 2, 2, CVT_AP_SQUARE, 2750, 1},
        {"bottom only, mirrored", 3, 2, CVT_AP_ROUND, 3000, 0},
        {"no pad: the 50-mil square on top", 4, 0, CVT_AP_SQUARE, 635000, 0},
        {"no pad, mirrored: on the bottom", 4, 2, CVT_AP_SQUARE, 635000, 1},
    };
    for (const PadSideRow& row : rows) {
        int rc = -1;
        Pin* p = convert(row.pin, row.mirrored, &rc);
        ASSERT_EQ(rc, 0) << row.what;
        EXPECT_EQ(p->kind, kPinSinglePad) << row.what;
        EXPECT_EQ(p->padstack, nullptr) << row.what;
        EXPECT_EQ(entry(p->aperture).type, row.type) << row.what;
        EXPECT_EQ(entry(p->aperture).size1, row.size) << row.what;
        EXPECT_EQ(p->side, row.side) << row.what;
    }
}

TEST_F(TesselPads, BuildingAPadstackReportsTheSidesItFound) {
    PiReader& r = frame_.reader;
    int32_t s = 0;
    const ObjectRef bottomOnly = pin(3);
    const ObjectRef list = *RdPin_GetPadList(r, &bottomOnly, &s);
    CvtPads out;
    // The arguments after the pad list are the drill, 0 for none, and the layer set, -1 for a
    // through drill. With one outer side and no drill the answer is an aperture index for that
    // side, and -1 marks the side without a pad.
    ASSERT_EQ(Cvt_BuildPadstack(*c_, 0, list, 0, -1, &out), 0);
    EXPECT_EQ(out.padstack, nullptr);
    EXPECT_EQ(out.top, -1);
    EXPECT_EQ(entry(out.bottom).size1, 3000);
    // A layer set of a blind drill goes with the padstack.
    const ObjectRef thru = pin(1);
    const ObjectRef thruList = *RdPin_GetPadList(r, &thru, &s);
    // The same result object is used again on purpose: its bottom still holds the index from the
    // first call, so the -1 expected below shows that a call resets the fields it does not fill.
    ASSERT_EQ(Cvt_BuildPadstack(*c_, 0, thruList, 1500, 3, &out), 0);
    ASSERT_NE(out.padstack, nullptr);
    EXPECT_EQ(Pstk_GetLayerSpan(out.padstack), 3);
    EXPECT_EQ(out.top, -1);
    EXPECT_EQ(out.bottom, -1);
}

TEST_F(TesselPads, ADiamondPadOfTenMilIsTheTurnedSquare) {
    int rc = -1;
    // The same diamond as in the direct test above, this time reached from the pin through its
    // evaluated pad list, so the shape name, the size and the turn must all survive that path.
    Pin* p = convert(7, 0, &rc);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(entry(p->aperture).type, CVT_AP_SQUARE);
    EXPECT_EQ(entry(p->aperture).size1, 127000);
    EXPECT_DOUBLE_EQ(Ap_GetRotation(Dcode_GetAperture(Dcode_TableOf(f_.w), p->aperture)), 45.0);
}

TEST_F(TesselPads, AnOffCentreFingerIsDrawnAtItsEvaluatedOffset) {
    int rc = -1;
    Pin* p = convert(9, 0, &rc);
    ASSERT_EQ(rc, 0);
    // The finger shape of extents 200 and 600 puts its centre (600 - 200) / 2 = 200 Corrin units,
    // 1000 Trazel units, along x; its 1300 x 500 oblong is 6500 x 2500 about that point.
    const Box b = customBox(p->aperture);
    // The length 1300 is the width 500 plus 800, the sum of the two extents. Half of 6500 is 3250,
    // on either side of the centre at 1000.
    EXPECT_NEAR(b.xmin, 1000 - 3250, 1);
    EXPECT_NEAR(b.xmax, 1000 + 3250, 1);
    EXPECT_NEAR(b.ymin, -1250, 1);
    EXPECT_NEAR(b.ymax, 1250, 1);
}

TEST_F(TesselPads, AUserShapeIsTheCustomApertureOfItsFiguresAboutThePin) {
    int rc = -1;
    Pin* p = convert(10, 0, &rc);
    ASSERT_EQ(rc, 0);
    // The cross about the pin: the rectangle 400 x 200 across, the path 400 long upright, drawn with
    // its round pen of 250 Trazel units, which reaches half its width past each end.
    const Box b = customBox(p->aperture);
    // The rectangle sets the x extents, 400 * 5 = 2000 or 1000 each way. The path sets the y
    // extents: 1000 each way plus 125, half of its pen.
    EXPECT_NEAR(b.xmin, -1000, 2);
    EXPECT_NEAR(b.xmax, 1000, 2);
    EXPECT_NEAR(b.ymin, -1125, 2);
    EXPECT_NEAR(b.ymax, 1125, 2);
    // The items keep the order of the figures, rectangle and then path, so the path is the second
    // one.
    const Item* path = Item_First(Obj_CapDefItems(Cvt_ApGetCustomDef(f_.w, p->aperture)))->next;
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->width, 250) << "the path carries its pen's width in the definition";
    EXPECT_EQ(Obj_CapDefItems(Cvt_ApGetCustomDef(f_.w, p->aperture))->count, 2) << "both figures";
}

TEST_F(TesselPads, AShapeThatCannotBeMadeIsToldForEachPadAndFailsThePin) {
    int rc = -1;
    std::string err;
    convert(8, 0, &rc, &err);
    EXPECT_EQ(rc, CVT_STAGE_FAILED);
    // The first line comes twice, once for each pad: a pad that fails does not stop the next from
    // being tried. The general failure is told once, for the pin.
    EXPECT_EQ(err, "Failed to process aperture definition\nFailed to process aperture definition\n"
                   "Program processing general failure\n");
}

TEST_F(TesselPads, WithoutAPadListThePinIsRefused) {
    int rc = -1;
    std::string err;
    Pin* p = convert(12, 0, &rc, &err);
    EXPECT_EQ(rc, CVT_STAGE_FAILED);
    EXPECT_EQ(err, "Vorlax file does not have evaluated pads\n");
    // The 10 is the aperture that convert() gave the new pin, so the refusal came before the pin
    // was changed.
    EXPECT_EQ(p->aperture, 10) << "the pin keeps what it had";
}

TEST_F(TesselPads, AnObjectOfNoPadListKindIsRefused) {
    int32_t s = 0;
    // A component stands in for the pin. It is refused with the same message and result as a pin
    // without a pad list, so callers cannot tell the two cases apart.
    const ObjectRef comp = firstOf(RdDesign_GetComponents(frame_.reader, &s), Pi_NextComponent);
    Pin* p = Pin_Create(f_.w, pins_, nullptr, 0, 0, kPinSinglePad, 10, 0, "X");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Cvt_ConvertPinPads(*c_, 0, comp, p), CVT_STAGE_FAILED);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Vorlax file does not have evaluated pads\n");
}

TEST_F(TesselPads, ViasAndTestPointsTakeTheirPadsAsPinsDo) {
    PiReader& r = frame_.reader;
    int32_t s = 0;
    const ObjectRef net = firstOf(RdDesign_GetNets(r, &s), Iter_NextNet);
    // Vias and test points are passed to Cvt_ConvertPinPads in the place of the pin reference, and
    // the pad rules of pins then apply: pads on several layers give a padstack, a bottom pad alone
    // gives side 1.
    const ObjectRef via = firstOf(RdNet_GetVias(r, &net, &s), Iter_NextVia);
    const ObjectRef point = firstOf(RdNet_GetTestPts(r, &net, &s), Iter_NextTestPt);
    Pin* v = Pin_Create(f_.w, pins_, nullptr, 0, 0, kPinSinglePad, 10, 0, "V");
    ASSERT_EQ(Cvt_ConvertPinPads(*c_, 0, via, v), 0);
    ASSERT_EQ(v->kind, kPinPadstack) << "the through pads";
    EXPECT_EQ(Cadx_PadstackDrillSize(f_.w, v->padstack), 1500);
    Pin* t = Pin_Create(f_.w, pins_, nullptr, 0, 0, kPinSinglePad, 10, 0, "T");
    ASSERT_EQ(Cvt_ConvertPinPads(*c_, 0, point, t), 0);
    EXPECT_EQ(t->kind, kPinSinglePad);
    EXPECT_EQ(t->side, 1) << "the bottom pad";
    EXPECT_EQ(entry(t->aperture).size1, 3000);
}

TEST_F(TesselPads, AUserShapeWithAFigureThatFailsIsNoAperture) {
    int rc = -1;
    std::string err;
    convert(13, 0, &rc, &err);
    EXPECT_EQ(rc, CVT_STAGE_FAILED);
    // One line from each level, innermost first: the figure, the aperture built from it, then the
    // pin. A shape that lacks one of its figures is given up and not drawn in part.
    EXPECT_EQ(err, "Failed to process Border\nFailed to process aperture definition\nProgram processing general failure\n");
}

TEST_F(TesselPads, APinsCopperGrowsItsPad) {
    int rc = -1;
    Pin* p = convert(11, 0, &rc);
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(p->kind, kPinSinglePad);
    // The square of 2750 and the copper from the pin 0..5000 along x, 1000 high.
    const Box b = customBox(p->aperture);
    // The extents are those of both shapes together. The square reaches 2750 / 2 = 1375 to the
    // left, above and below; the copper, 500 to either side of the axis, stays inside that height
    // and sets just the right edge at 5000.
    EXPECT_NEAR(b.xmin, -1375, 2);
    EXPECT_NEAR(b.xmax, 5000, 2);
    EXPECT_NEAR(b.ymin, -1375, 2);
    EXPECT_NEAR(b.ymax, 1375, 2);
    EXPECT_EQ(p->side, 0);
    // The aperture's drawing is its own: no item of it is entered in its layer's references, where
    // the board's drawings are.
    for (const Item* i = Item_First(Obj_CapDefItems(Cvt_ApGetCustomDef(f_.w, p->aperture))); i; i = i->next)
        for (ItemRef* r = i->layer ? Item_FirstRef(i->layer->itemRefs) : nullptr; r; r = r->next)
            EXPECT_NE(r->item, i) << "an item of the grown pad is on the board's layer";
}

TEST_F(TesselPads, GrowingDrawsTheApertureShapeFirst) {
    CapDefList* list = Obj_DesignCapDefs(f_.w, 0);
    // Each extent is half of the aperture's size: the oblong of 4000 by 1000 reaches 2000 and 500.
    // For the donut the outer size counts, 3000 / 2 = 1500, and its hole does not show in the
    // extents.
    const std::pair<int32_t, PadExtents> rows[] = {
        {Ap_FindOrAdd(f_.w, CVT_AP_ROUND, 2000, 2000, nullptr), PadExtents{-1000, -1000, 1000, 1000}},
        {Ap_FindOrAdd(f_.w, CVT_AP_RECT, 4000, 2000, nullptr), PadExtents{-2000, -1000, 2000, 1000}},
        {Ap_FindOrAdd(f_.w, CVT_AP_DONUT, 3000, 1000, nullptr), PadExtents{-1500, -1500, 1500, 1500}},
        {Ap_FindOrAdd(f_.w, CVT_AP_OBLONG, 4000, 1000, nullptr), PadExtents{-2000, -500, 2000, 500}},
        {Ap_FindOrAdd(f_.w, CVT_AP_OCTAGON, 2000, 2000, nullptr), PadExtents{-1000, -1000, 1000, 1000}},
    };
    for (const auto& [aperture, want] : rows) {
        // Each aperture is drawn into a new definition, as items left from an earlier row would
        // widen the extents.
        CapDef* def = Cadx_NewCustomAperture(&c_->padCaps, list);
        ASSERT_EQ(Cvt_DrawApertureShape(*c_, aperture, def), 0) << aperture;
        Box b{};
        Ext_OfCustomAperture(f_.w, def, &b);
        EXPECT_NEAR(b.xmin, want.xmin, 2) << aperture;
        EXPECT_NEAR(b.xmax, want.xmax, 2) << aperture;
        EXPECT_NEAR(b.ymin, want.ymin, 2) << aperture;
        EXPECT_NEAR(b.ymax, want.ymax, 2) << aperture;
    }
    // A custom aperture's items are copied; the definition keeps its own name.
    CapDef* copy = Cadx_NewCustomAperture(&c_->padCaps, list);
    // The name is copied before the drawing, so that a name taken over from the source aperture
    // would show in the comparison.
    const std::string own = copy->name;
    const int32_t custom = Cvt_MakePadAperture(*c_, 34002, 500, 900, 0.0, 0, nullptr);
    ASSERT_EQ(Cvt_DrawApertureShape(*c_, custom, copy), 0);
    EXPECT_EQ(copy->name, own);
    EXPECT_EQ(copy->items->count, Obj_CapDefItems(Cvt_ApGetCustomDef(f_.w, custom))->count);
    // A donut is its outside and its hole, cleared.
    CapDef* ring = Cadx_NewCustomAperture(&c_->padCaps, list);
    ASSERT_EQ(Cvt_DrawApertureShape(*c_, Ap_FindOrAdd(f_.w, CVT_AP_DONUT, 3000, 1000, nullptr), ring), 0);
    ASSERT_EQ(ring->items->count, 2);
    // The hole has to come after the outside, since a cleared item removes what was drawn before
    // it. Its radius is half of the donut's second size, 1000 / 2 = 500.
    const Item* hole = Item_Last(ring->items);
    EXPECT_EQ(hole->circle.radius, 500);
    EXPECT_TRUE(hole->fill & kFillClear);
    EXPECT_FALSE(Item_First(ring->items)->fill & kFillClear);
    CapDef* def = Cadx_NewCustomAperture(&c_->padCaps, list);
    // -1 is also what Cvt_MakePadAperture gives for a shape it cannot make, so such a result
    // passed on here is answered with 1.
    EXPECT_EQ(Cvt_DrawApertureShape(*c_, -1, def), 1) << "no aperture, no shape";
}

} // namespace
