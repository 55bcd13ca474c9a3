// The pad-stack registries and lookups: the newest entry of a name is found, a pin gets its own
// pad stack or the default one, the inner (-1) line stands only for layers that are neither top
// nor bottom, a mirrored part sees its sides swapped; the teardrop words and small geometry.
#include <cmath>
#include <numbers>

#include "model/comp.h"
#include "translators/voltrace/vtr_test_support.h"

namespace {

// Makes one pad line. Pin 0 is the default pad stack; layer code -2 is the top, -1 the inner
// layers, 0 the bottom, and a positive code a file layer counted from 1. In these tests size
// mostly serves as a tag that tells which entry was found.
VtrPadEntry entry(int32_t pin, int32_t layerCode, int32_t size, int32_t shape = 1)
{
    VtrPadEntry e;
    e.pin = pin;
    e.layerCode = layerCode;
    e.size = size;
    e.shape = shape;
    return e;
}

TEST_F(VtrTest, NewestEntryOfANameIsFound)
{
    VtrRegistries& regs = imp_.regs;
    Vtr_DecalRegAdd(&regs, "DIP8", {entry(0, -2, 10)});
    Vtr_DecalRegAdd(&regs, "DIP8", {entry(0, -2, 20)});
    ASSERT_NE(Vtr_DecalRegFind(&regs, "DIP8"), nullptr);
    EXPECT_EQ((*Vtr_DecalRegFind(&regs, "DIP8"))[0].size, 20);
    EXPECT_EQ(Vtr_DecalRegFind(&regs, "dip8"), nullptr) << "exact names";
    Vtr_ViaRegAdd(&regs, "V", 5, 1, 2, {});
    EXPECT_EQ(Vtr_ViaRegFind(&regs, "V")->drill, 5);
    VtrJumperEntry j;
    j.name = "J1";
    j.words[0] = 1;
    Vtr_JumperRegAdd(&regs, j);
    EXPECT_EQ(Vtr_JumperRegFind(&regs, "J1")->words[0], 1);
    Vtr_PartRegAdd(&regs, "U1", "DIP8", -90.0);
    EXPECT_STREQ(Vtr_PartRegDecal(&regs, "U1"), "DIP8");
    // -90 + 360 = 270, so callers need not handle negative rotations.
    EXPECT_EQ(Vtr_PartRegRotation(&regs, "U1"), 270.0) << "brought into 0 to 360";
    EXPECT_EQ(Vtr_PartRegDecal(&regs, "U2"), nullptr);
    // An unknown part has rotation 0.0, the same as an unturned one; only the null decal tells the
    // two apart.
    EXPECT_EQ(Vtr_PartRegRotation(&regs, "U2"), 0.0);
    Vtr_RegistriesFree(&regs);
    // After the free the registries are empty but can still be searched.
    EXPECT_EQ(Vtr_DecalRegFind(&regs, "DIP8"), nullptr);
}

TEST_F(VtrTest, PinGetsItsOwnPadStackOrTheDefault)
{
    // Two pad stacks in one chain, told apart by pin: the default at indexes 0 and 1, that of pin
    // 3 at 2 and 3. The lookups answer an index into the chain, or -1 when nothing fits.
    const VtrPadChain chain = {entry(0, -2, 10), entry(0, 0, 11), entry(3, -2, 30), entry(3, 0, 31)};
    EXPECT_EQ(Vtr_PadEntryForPin(chain, 3), 2);
    EXPECT_EQ(Vtr_PadEntryForPin(chain, 7), 0);
    const VtrPadChain noDefault = {entry(3, -2, 30)};
    EXPECT_EQ(Vtr_PadEntryForPin(noDefault, 7), -1);
    // The walk goes on into later pad stacks.
    EXPECT_EQ(Vtr_PadEntryWithLayerCode(chain, 1, -2, 0), 2);
    // The last argument 1 asks for a thermal shape, which no entry here has, so the walk runs
    // through the whole chain and finds nothing.
    EXPECT_EQ(Vtr_PadEntryWithLayerCode(chain, 0, -2, 1), -1) << "no thermal shape";
}

TEST_F(VtrTest, InnerLineStandsOnlyForLayersNeitherTopNorBottom)
{
    setUpLayers(kVtrV30, 4);
    const VtrPadChain inner = {entry(0, -1, 10)};
    EXPECT_EQ(Vtr_FindViaPadEntry(f_.w, inner, 0, 0, 0), -1) << "top layer";
    EXPECT_EQ(Vtr_FindViaPadEntry(f_.w, inner, 0, 3, 0), -1) << "bottom layer";
    EXPECT_EQ(Vtr_FindViaPadEntry(f_.w, inner, 0, 1, 0), 0);
    // Both entries fit design layer 2, the inner line and the line for file layer 3; the specific
    // one must win although it comes later in the chain.
    const VtrPadChain own = {entry(0, -1, 10), entry(0, 3, 20)};
    EXPECT_EQ(Vtr_FindViaPadEntry(f_.w, own, 0, 2, 0), 1) << "file layer 3 is design layer 2";
    const VtrPadChain sides = {entry(0, -2, 10), entry(0, 0, 20)};
    EXPECT_EQ(Vtr_FindPadEntryOnLayer(f_.w, sides, 0, 3, 0), 1);
}

TEST_F(VtrTest, MirroredPartSeesItsSidesSwapped)
{
    setUpLayers(kVtrV30, 2);
    PlacedComp* c = Comp_DesignList(f_.w)->head;
    ASSERT_NE(c, nullptr) << "the fixture design has a component";
    const char* refdes = Comp_GetRefdes(f_.w, c);
    // The default stack has 10 on top and 20 at the bottom, while pin 3 has a stack of its own
    // with 30 on top, so the size tells which stack and which side answered.
    Vtr_DecalRegAdd(&imp_.regs, "SO8", {entry(0, -2, 10), entry(0, 0, 20), entry(3, -2, 30)});
    // The part is registered as "PT@SO8" while the decal is "SO8", so the lookup has to go by what
    // follows the @.
    Vtr_PartRegAdd(&imp_.regs, refdes, "PT@SO8", 0.0);
    const int32_t mirror = c->mirror;
    c->mirror = 0;
    const VtrPadEntry* e = Vtr_FindPinPadEntry(f_.w, &imp_.regs, c, "3", 0, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->size, 30);
    e = Vtr_FindPinPadEntry(f_.w, &imp_.regs, c, "A1", 1, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->size, 20) << "a pin name beginning with a letter is pin 0";
    c->mirror = 1;
    e = Vtr_FindPinPadEntry(f_.w, &imp_.regs, c, "A1", 1, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->size, 10) << "asked on the bottom: its top-side pad";
    // The component belongs to the fixture's design, so its own mirror state is put back.
    c->mirror = mirror;
    EXPECT_EQ(Vtr_FindPinPadEntry(f_.w, &imp_.regs, nullptr, "1", 0, 0), nullptr);
}

TEST_F(VtrTest, ShapeAndTeardropWords)
{
    // The place in this list plus one is the code, R being 1 and ST 10, so the order is part of
    // the test; 0 means an unknown word.
    const char* shapes[] = {"R", "S", "A", "O", "OF", "RF", "RA", "SA", "RT", "ST"};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Vtr_ShapeKeywordCode(shapes[i]), i + 1) << shapes[i];
    EXPECT_EQ(Vtr_ShapeKeywordCode("r"), 0);
    EXPECT_EQ(Vtr_ShapeKeywordCode("RX"), 0);
    const struct {
        const char* word;
        int style, fit;
    } styles[] = {{"A", 1, 1}, {"L", 2, 0}, {"C", 3, 0}, {"LA", 2, 1}, {"CA", 3, 1}, {"X", 0, 0}};
    for (const auto& s : styles) {
        EXPECT_EQ(Vtr_TeardropStyleCode(s.word), s.style) << s.word;
        EXPECT_EQ(Vtr_TeardropFitFlag(s.word), s.fit) << s.word;
    }
    VtrTeardropParams p;
    p.second = VtrTeardropGroup {1, 50, 60, 2, 1};
    Vtr_TeardropUseSecondGroup(&p);
    EXPECT_EQ(p.first.width, 50);
    EXPECT_EQ(p.first.style, 2);
}

TEST_F(VtrTest, PointsAndAngles)
{
    EXPECT_EQ(Vtr_PointsDiffer(0, 0, 3, 3), 0);
    EXPECT_EQ(Vtr_PointsDiffer(0, 0, 4, 0), 1);
    EXPECT_EQ(Vtr_PointsDiffer(0, 0, 0, -4), 1);
    // INT32_MAX - INT32_MIN is 4,294,967,295, which does not fit in 32 bits; the difference has to
    // be taken in a wider type.
    EXPECT_EQ(Vtr_PointsDiffer(INT32_MIN, 0, INT32_MAX, 0), 1) << "no overflow";
    // Half a mil is 12,700 / 2 = 6,350 units, and a gap of just that already counts as different.
    EXPECT_EQ(Vtr_PointsDifferHalfMil(0, 0, 6349, 0), 0);
    EXPECT_EQ(Vtr_PointsDifferHalfMil(0, 0, 6350, 0), 1);
    const double pi = std::numbers::pi;
    // These angles run clockwise from the +y axis: (0, 5) is 0, (3, 3) is pi / 4 and (-5, 0) is 3
    // pi / 2.
    EXPECT_DOUBLE_EQ(Tdrop_VectorAngle(-5, 0), 3 * pi / 2);
    EXPECT_DOUBLE_EQ(Tdrop_VectorAngle(0, -5), pi);
    EXPECT_DOUBLE_EQ(Tdrop_VectorAngle(0, 5), 0);
    EXPECT_DOUBLE_EQ(Tdrop_VectorAngle(3, 3), pi / 4);
    EXPECT_DOUBLE_EQ(Tdrop_VectorAngle(-3, -3), 5 * pi / 4);
    EXPECT_NEAR(Tdrop_VectorAngle(2, -1), pi - std::atan2(2, 1), 1e-12);
    EXPECT_NEAR(Tdrop_VectorAngle(-1, 2), 2 * pi - std::atan2(1, 2), 1e-12);
    EXPECT_NEAR(Tdrop_NormalizeAngle(-pi / 2), 3 * pi / 2, 1e-12);
    EXPECT_NEAR(Tdrop_NormalizeAngle(5 * pi), pi, 1e-9);
    EXPECT_NEAR(Tdrop_NormalizeAngle(2 * pi), 0.0, 1e-9);
    int32_t x = 0, y = 0;
    // Angle 0 points along +x here, unlike in Tdrop_VectorAngle, so an angle from there cannot be
    // passed on as it is. 10 + 2.5 = 12.5 gives 13, and -2.5 below gives -3.
    Tdrop_PolarPoint(10, 20, 2.5, 0.0, 0.0, &x, &y);
    EXPECT_EQ(x, 13) << "halves away from zero";
    EXPECT_EQ(y, 20);
    Tdrop_PolarPoint(0, 0, 2.5, pi, 0.0, &x, &y);
    EXPECT_EQ(x, -3);
}

} // namespace
