/*
 * Checks which pads and padstack uses the walkers give, in what order, and how components and
 * panel images place them. Most tests turn a whole walk into "x,y aperture" texts with
 * padPositions and compare them with kTop or a list of their own. Tests that stop on a position
 * step by hand and must free the walker. Some change the design before walking, which is possible
 * because the fixture rebuilds it per test.
 */
#include "walk_test_fixture.h"

#include <algorithm>

#include "model/comp.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/via.h"
#include "paneldata/pnl_data.h"

namespace {

using Strings = std::vector<std::string>;

// The top layer's flashes of the fixture: node references, the free via, the nets' vias, the
// pins (U1 is mirrored: its padstack pins show here through their bottom pads; R1 and R2 keep
// their side-0 pads on the bottom and show nothing) and then U2's (the part's) nodes.
const Strings kTop = {
    "60000,0 8",       "0,-10000 8",      "20000,-10000 8",  "40000,-20000 8", "70000,0 10",
    "10000,-10000 10", "35000,-20000 10", "45000,-40000 10", "137879,-2121 12", "142121,2121 12",
    "157000,0 12",     "163000,0 12",     "157000,0 12",     "163000,1000 12",
};

TEST_F(WalkTest, PlainWalkVisitsReferencesViasPinsAndComponentNodesInOrder)
{
    EXPECT_EQ(padPositions(w_, f_.d.top, Walk_PadFirst), kTop);
}

// R1 (mirror 1, 90 degrees) and R2 (mirror 2, 180 degrees) place their side-0 pins on the bottom;
// U1 (mirror 3, 45 degrees) shows its padstack pins and its own top nodes there; U2 its pins.
TEST_F(WalkTest, MirroredComponentsShowTheirPadsThroughTheOtherSideList)
{
    // The last entry is U1's node at part point (3000, 1000), the one U2 shows unturned as
    // 163000,1000. Turned by 45 degrees it is (1414, 2828), added to U1's place at (140000, 0).
    const Strings expected = {
        "63000,0 9",        "30000,-20000 9",    "70000,0 10",   "10000,-10000 10", "35000,-20000 10",
        "45000,-40000 10",  "100000,-1100 5",    "100000,900 5", "118900,0 5",      "120900,0 5",
        "137879,-2121 12",  "142121,2121 12",    "157000,0 12",  "163000,0 12",     "137879,-2121 12",
        "141414,2828 12",
    };
    EXPECT_EQ(padPositions(w_, f_.d.bottom, Walk_PadFirst), expected);
}

TEST_F(WalkTest, ImageWalkRepeatsEachBoardPadOverEveryImageBeforeTheNext)
{
    Strings all = padPositions(w_, f_.d.top, Walk_PadFirstImages);
    // Two positions belong to the panel itself and each of the 14 board pads comes once per image:
    // 2 + 3 * 14 = 44. The first pad (60000, 0) becomes (0, 60000) in the second image, turned by
    // 90 degrees, and (-60000, 0) in the third, turned by 180.
    ASSERT_EQ(all.size(), 2 + 3 * kTop.size());
    EXPECT_EQ(all[0], "10000,-100000 4") << "the panel's own flash comes first";
    EXPECT_EQ(all[1], "2500000,501000 3") << "then the symbol's pad placed by the instance";
    const Strings firstPad = {"1060000,0 8", "3000000,60000 8", "940000,2000000 8"};
    EXPECT_EQ(Strings(all.begin() + 2, all.begin() + 5), firstPad);
    EXPECT_EQ(all[5], "1000000,-10000 8") << "the second pad follows only after every image of the first";
}

TEST_F(WalkTest, FirstImageOnlyPlacesEveryBoardPadByTheFirstImage)
{
    Strings all = padPositions(w_, f_.d.top, Walk_PadFirstAtFirstImage);
    // The count equals the plain walk's, so the panel's own flash and the symbol's pad are left
    // out here.
    ASSERT_EQ(all.size(), kTop.size());
    EXPECT_EQ(all[0], "1060000,0 8");
    EXPECT_EQ(all.back(), "1163000,1000 12");
}

TEST_F(WalkTest, ImageListWithoutImagesGivesTheBoardUnplaced)
{
    Pnl_Clear(w_);
    Strings all = padPositions(w_, f_.d.top, Walk_PadFirstImages);
    EXPECT_EQ(all, kTop);
}

TEST_F(WalkTest, GettersNameTheRecordOfEveryState)
{
    PadWalk* k = nullptr;
    PadHit hit{};
    ASSERT_EQ(Walk_PadFirst(w_, f_.d.top, &k, &hit), kWalkFound);
    EXPECT_EQ(Walk_PadGetNode(k), f_.d.freeNode);
    EXPECT_EQ(hit.id, f_.d.freeNode->id);
    // The assertion inside the loop is needed: a walk that reaches its end frees the walker, and
    // the getter must not be asked again after that.
    while (Walk_PadGetVia(k) != f_.d.gndVia)
        ASSERT_EQ(Walk_PadNext(w_, k, &hit), kWalkFound);
    EXPECT_EQ(Walk_PadGetNet(k), f_.d.gnd);
    EXPECT_EQ(hit.id, f_.d.gndVia->id);
    // The first pin met is U1's, since R1 and R2 show nothing on the top layer.
    while (!Walk_PadGetPin(k))
        ASSERT_EQ(Walk_PadNext(w_, k, &hit), kWalkFound);
    EXPECT_EQ(Walk_PadGetComp(k), f_.d.u1);
    EXPECT_EQ(hit.id, Walk_PadGetPin(k)->id);
    EXPECT_EQ(Walk_PadGetNode(k), nullptr);
    Walk_PadFree(k);
}

TEST_F(WalkTest, WalkerStoppedEarlyOrRunToTheEndLeavesMemoryAsItWas)
{
    const int before = Mem_DataTotal();
    PadWalk* k = nullptr;
    PadHit hit{};
    ASSERT_EQ(Walk_PadFirstImages(w_, f_.d.top, &k, &hit), kWalkFound);
    ASSERT_EQ(Walk_PadNext(w_, k, &hit), kWalkFound);
    // Shows that an open walker does count in the total; without this the equal totals below would
    // prove little.
    EXPECT_GT(Mem_DataTotal(), before);
    Walk_PadFree(k);
    EXPECT_EQ(Mem_DataTotal(), before);
    padPositions(w_, f_.d.bottom, Walk_PadFirstImagesRot);
    EXPECT_EQ(Mem_DataTotal(), before) << "a walk run to its end frees itself";
}

TEST_F(WalkTest, NoLayerOrNoPadGivesTheEndAndNoWalker)
{
    const int before = Mem_DataTotal();
    // A non-null start value, which is not to be dereferenced, shows that the call itself clears
    // the pointer even when it gives no walker.
    PadWalk* k = reinterpret_cast<PadWalk*>(1);
    PadHit hit{};
    EXPECT_EQ(Walk_PadFirst(w_, nullptr, &k, &hit), kWalkEnd);
    EXPECT_EQ(k, nullptr);
    k = reinterpret_cast<PadWalk*>(1);
    EXPECT_EQ(Walk_PadFirst(w_, f_.d.plane, &k, &hit), kWalkEnd);
    EXPECT_EQ(k, nullptr);
    EXPECT_EQ(Mem_DataTotal(), before);
}

TEST_F(WalkTest, ShortMemoryForTheWalkerOrACellGivesNoWalker)
{
    const int before = Mem_DataTotal();
    // With 1 the walker itself cannot be allocated; with 2 it can, but the cell after it cannot,
    // so the walker must be given back before the call returns.
    for (int failing : {1, 2}) {
        PadWalk* k = reinterpret_cast<PadWalk*>(1);
        PadHit hit{};
        Mem_FailAllocationAfter(failing);
        EXPECT_EQ(Walk_PadFirst(w_, f_.d.top, &k, &hit), kWalkNoMemory) << "failing allocation " << failing;
        Mem_FailAllocationAfter(0);
        EXPECT_EQ(k, nullptr);
        EXPECT_EQ(Mem_DataTotal(), before);
    }
}

TEST_F(WalkTest, WindowKeepsPositionsOnItsEdges)
{
    Strings inside;
    PadWalk* k = nullptr;
    PadHit hit{};
    // The corners come with the larger y first. (60000, 0) is a corner itself and the points at y
    // -10000 lie on an edge; (70000, 0) is outside by x and (40000, -20000) by y.
    for (int r = Walk_PadFirstInWindow(w_, f_.d.top, &k, &hit, 0, 0, 60000, -10000); r == kWalkFound;
         r = Walk_PadNextInWindow(w_, k, &hit))
        inside.push_back(std::to_string(hit.x) + "," + std::to_string(hit.y));
    EXPECT_EQ(inside, (Strings{"60000,0", "0,-10000", "20000,-10000", "10000,-10000"}));
}

TEST_F(WalkTest, ViaPadWithoutApertureIsReturnedWhileSuchANodeIsSkipped)
{
    // An aperture of -1 stands for none. The free node, first in kTop, drops out, so the free via
    // moves from index 4 to 3 and keeps its -1.
    f_.d.viaPad->firstPad->aperture = -1;
    f_.d.freeNode->aperture = -1;
    Strings all = padPositions(w_, f_.d.top, Walk_PadFirst);
    EXPECT_EQ(all[0], "0,-10000 8");
    EXPECT_EQ(all[3], "70000,0 -1");
}

TEST_F(WalkTest, MirroredPinWithPadsOnTwoPairedLayersComesOncePerLayerInReverseListOrder)
{
    Layer_SetPairedLayer(f_.d.inner, f_.d.top);
    Pstk_SetPad(f_.d.pinPad, f_.d.inner, 7);
    Strings all = padPositions(w_, f_.d.top, Walk_PadFirst);
    const Strings u1 = {"137879,-2121 12", "137879,-2121 7", "142121,2121 12", "142121,2121 7"};
    // std::search wants the four entries next to each other, so both pads of one pin must come
    // before the next pin.
    auto at = std::search(all.begin(), all.end(), u1.begin(), u1.end());
    EXPECT_NE(at, all.end()) << "U1's pins on the bottom, then on the inner layer";
}

struct RotationRow {
    double angle;
    int32_t aperture; // of the rectangle flash in the second image
    bool asked;       // whether the D-code table was asked
};

class ImageRotation : public WalkTest, public testing::WithParamInterface<RotationRow> {};

TEST_P(ImageRotation, RotatingWalkTurnsAperturesByWholeDegreesOfTheImage)
{
    const RotationRow& row = GetParam();
    Node_Create(w_, Node_DesignList(w_), 0, 90000, f_.d.top, 13, nullptr, 1);
    // The second image gets the row's angle, while the third image and the symbol instance are set
    // to zero so that their rotations do not cause calls to the D-code table.
    f_.images[1]->angle = row.angle;
    f_.images[2]->angle = 0.0;
    f_.inst->rotation = 0.0;
    TestAp_ResetCalls();
    Strings all = padPositions(w_, f_.d.top, Walk_PadFirstImagesRot);
    EXPECT_EQ(TestAp_RotatedCalls() > 0, row.asked);
    int found = 0;
    for (const std::string& s : all)
        found += s.substr(s.find(' ') + 1) == std::to_string(row.aperture) ? 1 : 0;
    EXPECT_GE(found, 1);
}

INSTANTIATE_TEST_SUITE_P(Angles, ImageRotation,
                         testing::Values(RotationRow{90.0, 14, true},      // a quarter turn needs the turned copy
                                         RotationRow{359.9995, 13, false}, // about a full turn: unchanged
                                         RotationRow{45.7, 13, true}));    // asked with 45 whole degrees

TEST_F(WalkTest, PadstackWalkVisitsFreeViasNetViasAndPadstackPins)
{
    std::vector<std::string> all;
    PstkWalk* k = nullptr;
    PstkHit hit{};
    for (int r = Walk_PstkFirst(w_, &k, &hit); r == kWalkFound; r = Walk_PstkNext(w_, k, &hit))
        all.push_back(std::to_string(hit.x) + "," + std::to_string(hit.y) + (hit.padstack == f_.d.viaPad ? " via" : " pin"));
    // One free via, three net vias and four pins of U1 and U2. The pins of R1 and R2 do not
    // appear, as they have no padstack.
    const Strings expected = {"70000,0 via",     "10000,-10000 via", "35000,-20000 via", "45000,-40000 via",
                              "137879,-2121 pin", "142121,2121 pin",  "157000,0 pin",     "163000,0 pin"};
    EXPECT_EQ(all, expected);
}

TEST_F(WalkTest, PadstackImageWalkRepeatsEveryUseOverTheImages)
{
    int count = 0;
    PstkWalk* k = nullptr;
    PstkHit hit{};
    for (int r = Walk_PstkFirstImages(w_, &k, &hit); r == kWalkFound; r = Walk_PstkNextImages(w_, k, &hit))
        ++count;
    EXPECT_EQ(count, 8 * 3);
}

} // namespace
