// Aperture blocks (AB) read into custom apertures: nested blocks, regions and clear objects in a
// block, flashes of a block with the aperture transform, in a step and repeat and under the image
// statements.
#include "gbr_test_env.h"
#include "apertures/ap_custom.h"
#include "apertures/ap_services.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_remap.h"
#include "model/geom_box.h"
#include "gerber/internal/gbr_param_scan.h"
#include "model/aperture_base.h"

namespace {

// The area service counting its calls.
int g_unions = 0;
Service<PEGeom(const SList*)>::Fn g_unite = nullptr;
PEGeom countedUnion(const SList* items)
{
    ++g_unions;
    return g_unite(items);
}

class GbrApBlockTest : public GbrDesignTest {
protected:
    // The flash nodes on the layer, in the order made.
    std::vector<NetNode*> flashes() const
    {
        std::vector<NetNode*> out;
        for (NetNode* n = Node_First(Node_DesignList(w)); n; n = Node_Next(n))
            if (n->layer == layer)
                out.push_back(n);
        return out;
    }
    // Whether the point (mm) is dark in the area the node flashes.
    bool darkAt(const NetNode* n, double xMm, double yMm) const
    {
        PEGeom g = Dcode_GetAperture(table, n->aperture)->GetGeometry();
        return g && KyvexPE_PtInPolys(g, static_cast<int32_t>(xMm * 500000) - n->x,
                                      static_cast<int32_t>(yMm * 500000) - n->y) != 0;
    }
    int layerCount() const
    {
        int n = 0;
        for (Layer* l = w->layers->head; l; l = l->next)
            ++n;
        return n;
    }
};

// Aperture blocks were skipped with a notice: nothing of them, nor their flashes, was imaged.
TEST_F(GbrApBlockTest, NestedBlocksWithRegionsAndClearFlashesBecomeOneCustomAperture)
{
    const int layers = layerCount();
    ASSERT_EQ(readFixture("ab_nested_blocks.gbr"), kGbrReadOk);
    EXPECT_EQ(layerCount(), layers) << "the blocks' own layers are gone";
    EXPECT_TRUE(Gbr_Notices(w).empty());
    std::vector<NetNode*> f = flashes();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(Dcode_GetAperture(table, f[0]->aperture)->GetType(), kApTypeCustom);
    EXPECT_TRUE(darkAt(f[0], 10.2, 0.2)) << "the first square";
    EXPECT_FALSE(darkAt(f[0], 10.5, 0.5)) << "its clear hole";
    EXPECT_FALSE(darkAt(f[0], 11.5, 0.5)) << "between the squares";
    EXPECT_TRUE(darkAt(f[0], 12.8, 0.8)) << "the second square";
    EXPECT_FALSE(darkAt(f[0], 12.5, 0.5)) << "its clear hole";
    // Turned by 90 degrees counter-clockwise about the block's origin.
    EXPECT_TRUE(darkAt(f[1], 19.8, 0.2));
    EXPECT_TRUE(darkAt(f[1], 19.2, 2.8));
    EXPECT_FALSE(darkAt(f[1], 19.5, 2.5));
    EXPECT_FALSE(darkAt(f[1], 20.2, 0.2));
}

// A block of one region at the top level, or of one flash, is a custom aperture of that one
// shape, flashed wherever the file flashes it.
TEST_F(GbrApBlockTest, BlockOfOneRegionOrOneFlashIsFlashedAsThatShape)
{
    ASSERT_EQ(readFixture("ab_one_region.gbr"), kGbrReadOk);
    std::vector<NetNode*> f = flashes();
    ASSERT_EQ(f.size(), 2u);
    for (const NetNode* n : f) {
        ASSERT_EQ(Dcode_GetAperture(table, n->aperture)->GetType(), kApTypeCustom);
        const double at = n->x / 500000.0;
        EXPECT_TRUE(darkAt(n, at + 0.5, 0.5)) << "the square at " << at << " mm";
        EXPECT_FALSE(darkAt(n, at + 1.5, 0.5));
    }
    EXPECT_EQ(f[1]->x - f[0]->x, 1500000);

    ASSERT_EQ(readText("%FSLAX26Y26*%%MOMM*%%ADD10R,1X0.5*%%ABD101*%D10*X0Y0D03*%AB*%D101*X5000000Y0D03*M02*"), kGbrReadOk);
    f = flashes();
    ASSERT_EQ(f.size(), 3u);
    EXPECT_TRUE(darkAt(f[2], 5.4, 0.2)) << "the rectangle's corner";
    EXPECT_FALSE(darkAt(f[2], 5.4, 0.3));
}

// A block's draws take their aperture's width, and the block's origin is the file's origin
// wherever the image statements move or turn it: its flashes are placed, not moved twice.
TEST_F(GbrApBlockTest, BlockOfADrawUnderImageOffsetAndRotation)
{
    ASSERT_EQ(readText("%FSLAX26Y26*%%MOMM*%%IOA1B0*%%RO90*%%ADD10C,0.2*%%ABD100*%D10*X0Y0D02*X1000000Y0D01*%AB*%"
                       "D100*X5000000Y0D03*M02*"),
              kGbrReadOk);
    std::vector<NetNode*> f = flashes();
    ASSERT_EQ(f.size(), 1u);
    // (5, 0) turned to (0, 5), then moved by the image offset to (1, 5); the draw from there
    // along the turned x axis, up to (1, 6).
    EXPECT_EQ(f[0]->x, 500000);
    EXPECT_EQ(f[0]->y, 2500000);
    EXPECT_TRUE(darkAt(f[0], 1.05, 5.9));
    EXPECT_FALSE(darkAt(f[0], 1.15, 5.5));
    EXPECT_FALSE(darkAt(f[0], 1.0, 6.2));
}

// A block flashed inside a step and repeat is repeated with it; a block opened without closing
// is closed at the end of the file and said so; a closing statement without a block is skipped.
TEST_F(GbrApBlockTest, BlocksInStepAndRepeatAndUnbalancedStatements)
{
    ASSERT_EQ(readText("%FSLAX26Y26*%%MOMM*%%ADD10C,1*%%ABD100*%D10*X0Y0D03*%AB*%%SRX2Y1I5J0*%D100*X0Y0D03*%SR*%"
                       "%AB*%M02*"),
              kGbrReadOk);
    EXPECT_TRUE(noticed(kGbrOwnModule, 42));
    std::vector<NetNode*> f = flashes();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_GT(Node_GetImage(f[0]), 0) << "repeated by its step-and-repeat index";
    EXPECT_TRUE(darkAt(f[0], 0.4, 0.0));

    const int layers = layerCount();
    ASSERT_EQ(readText("%FSLAX26Y26*%%MOMM*%%ADD10C,1*%%ABD200*%D10*X0Y0D03*M02*"), kGbrReadOk);
    EXPECT_TRUE(noticed(kGbrOwnModule, 41));
    EXPECT_EQ(layerCount(), layers);
    const Aperture* made = Dcode_GetAperture(table, Dcode_MapIndex(table, dcodeIndex(200)));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetType(), kApTypeCustom);
}

struct BlockAreaCase {
    const char* name;
    const char* text;   // defines D100 as a block and flashes it
    bool known;         // the block's items are one dark area: the reader knows its box
    int readerUnions;   // the reader's own unions of the block's objects (one a polarity group)
    bool itemsSettle;   // the box can be read from the items alone
    bool itemsBoxIsArea = true; // the items' own box is that of their united, chorded area
};

const BlockAreaCase kBlockAreaCases[] = {
    // Two squares meeting at a corner: the merged outline touches itself there.
    {"OneDarkRegionTouchingItself",
     "%FSLAX26Y26*%%MOMM*%%ABD100*%G36*X0Y0D02*X1000000Y0D01*X1000000Y1000000D01*X2000000Y1000000D01*"
     "X2000000Y2000000D01*X1000000Y2000000D01*X1000000Y1000000D01*X0Y1000000D01*X0Y0D01*G37*%AB*%"
     "D100*X5000000Y0D03*M02*",
     true, 1, false},
    {"OneDarkGroupOfOverlappingRectangles",
     "%FSLAX26Y26*%%MOMM*%%ADD11R,1X0.5*%%ABD100*%D11*X0Y0D03*X600000Y300000D03*%AB*%D100*X5000000Y0D03*M02*",
     true, 1, true},
    // Straight and touching itself, reaching the coordinate range's end (1430 mm) on the right or
    // at the bottom, or a millimetre short of it.
    {"OneDarkRegionReachingTheRangeEndOnTheRight",
     "%FSLAX26Y26*%%MOMM*%%ABD100*%G36*X1428000000Y0D02*X1429000000Y0D01*X1429000000Y1000000D01*"
     "X1430000000Y1000000D01*X1430000000Y2000000D01*X1429000000Y2000000D01*X1429000000Y1000000D01*"
     "X1428000000Y1000000D01*X1428000000Y0D01*G37*%AB*%D100*X0Y0D03*M02*",
     false, 1, false},
    {"OneDarkRegionReachingTheRangeEndAtTheBottom",
     "%FSLAX26Y26*%%MOMM*%%ABD100*%G36*X0Y-1430000000D02*X1000000Y-1430000000D01*"
     "X1000000Y-1429000000D01*X2000000Y-1429000000D01*X2000000Y-1428000000D01*X1000000Y-1428000000D01*"
     "X1000000Y-1429000000D01*X0Y-1429000000D01*X0Y-1430000000D01*G37*%AB*%D100*X0Y0D03*M02*",
     false, 1, false},
    {"OneDarkRegionJustInsideTheRange",
     "%FSLAX26Y26*%%MOMM*%%ABD100*%G36*X1427000000Y-1429000000D02*X1428000000Y-1429000000D01*"
     "X1428000000Y-1428000000D01*X1429000000Y-1428000000D01*X1429000000Y-1427000000D01*"
     "X1428000000Y-1427000000D01*X1428000000Y-1428000000D01*X1427000000Y-1428000000D01*"
     "X1427000000Y-1429000000D01*G37*%AB*%D100*X0Y0D03*M02*",
     true, 1, false},
    // Arcs: their chords are the aperture's to unite.
    {"OneDarkGroupOfOverlappingDiscs",
     "%FSLAX26Y26*%%MOMM*%%ADD10C,1*%%ABD100*%D10*X0Y0D03*X600000Y300000D03*%AB*%D100*X5000000Y0D03*M02*", false,
     1, true},
    {"OneDarkGroupOfARoundDrawAndARectangle",
     "%FSLAX26Y26*%%MOMM*%%ADD10C,0.2*%%ADD11R,1X0.5*%%ABD100*%D10*X0Y0D02*X3000000Y1000000D01*D11*X0Y0D03*%AB*%"
     "D100*X5000000Y0D03*M02*",
     false, 1, true},
    // An arc drawn thinner than its chords' sagitta (the pen scaled down inside the block): the
    // chords of its two sides cross, and the area united again reaches less far left than the
    // items (a fuzzed file, made shorter).
    {"ThinArcWhoseChordsCross",
     "*%SFA1000B1000*LS5%*%ADD10C,.01%D1*%FSX26*ABD11*LS.001**G75X100*G2XY100I-105*%%AB*%D11*X5000000Y0D03*M02*",
     false, 1, false, false},
    // Dark, clear over the disc's middle, dark again beside it.
    {"DarkClearDark",
     "%FSLAX26Y26*%%MOMM*%%ADD10C,1*%%ADD11R,0.4X0.4*%%ABD100*%D10*X0Y0D03*%LPC*%D11*X0Y0D03*%LPD*%D11*"
     "X2000000Y0D03*%AB*%D100*X5000000Y0D03*M02*",
     false, 3, true},
    // A clear bar over both right corners of the square.
    {"ClearOverTheCorners",
     "%FSLAX26Y26*%%MOMM*%%ADD11R,1X1*%%ADD12R,0.4X2*%%ABD100*%D11*X0Y0D03*%LPC*%D12*X500000Y0D03*%AB*%"
     "D100*X5000000Y0D03*M02*",
     false, 2, false, false},
    // Clear objects alone: the aperture's area is empty.
    {"ClearGroupAlone",
     "%FSLAX26Y26*%%MOMM*%%ADD10C,1*%%ABD100*%%LPC*%D10*X0Y0D03*%AB*%D100*X5000000Y0D03*M02*", false, 2, false,
     false},
};

class GbrBlockAreaTable : public GbrApBlockTest, public ::testing::WithParamInterface<BlockAreaCase> {};

// The custom aperture a block becomes has the extents of its area as the aperture's own union
// finds them, and where the reader knows the area's box the aperture does not unite its items
// again for it.
TEST_P(GbrBlockAreaTable, ExtentsAreThoseOfTheAperturesOwnArea)
{
    const BlockAreaCase& c = GetParam();
    g_unite = Ap_Services().itemsToArea.function();
    Ap_Services().itemsToArea = countedUnion;
    g_unions = 0;
    const int result = readText(c.text);
    const int unions = g_unions;
    Ap_Services().itemsToArea = g_unite;
    ASSERT_EQ(result, kGbrReadOk);
    std::vector<NetNode*> f = flashes();
    ASSERT_EQ(f.size(), 1u);
    const Aperture* ap = Dcode_GetAperture(table, f[0]->aperture);
    ASSERT_EQ(ap->GetType(), kApTypeCustom);
    CapDef* def = ap->GetCustomDef();
    Box fromItems;
    EXPECT_EQ(Ap_CustomAreaBox(Obj_CapDefItems(def), &fromItems), c.itemsSettle);
    if (c.known) {
        EXPECT_EQ(unions, c.readerUnions) << "the aperture took the reader's box";
    } else if (!c.itemsSettle) {
        EXPECT_GT(unions, c.readerUnions) << "the aperture united its items for the box";
    }

    ApCustom own(def);
    const Box mine = own.GetExtents();
    Box itemsBox = kGeomEmptyBox;
    for (const Item* it = Item_First(Obj_CapDefItems(def)); it; it = it->next)
        Geom_BoxUnion(&itemsBox, &it->box);
    EXPECT_EQ(itemsBox.xmin == mine.xmin && itemsBox.xmax == mine.xmax && itemsBox.ymin == mine.ymin &&
                  itemsBox.ymax == mine.ymax,
              c.itemsBoxIsArea);
    cs_POINTREC least = {0, 0}, greatest = {0, 0}; // an area of nothing has the box of nothing
    if (PEGeom g = own.GetGeometry()) {
        ASSERT_TRUE(KyvexPE_GetBounds(g, &least, &greatest));
    }
    const Box e = ap->GetExtents();
    EXPECT_EQ(e.xmin, least.x);
    EXPECT_EQ(e.ymin, least.y);
    EXPECT_EQ(e.xmax, greatest.x);
    EXPECT_EQ(e.ymax, greatest.y);
    EXPECT_TRUE(e.xmin == mine.xmin && e.xmax == mine.xmax && e.ymin == mine.ymin && e.ymax == mine.ymax);
    EXPECT_EQ(ap->GetSizeX(), own.GetSizeX());
    EXPECT_EQ(ap->GetSizeY(), own.GetSizeY());
}

INSTANTIATE_TEST_SUITE_P(Blocks, GbrBlockAreaTable, ::testing::ValuesIn(kBlockAreaCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
