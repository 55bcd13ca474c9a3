// Aperture blocks (AB) read into custom apertures: nested blocks, regions and clear objects in a
// block, flashes of a block with the aperture transform, in a step and repeat and under the image
// statements.
#include "gbr_test_env.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_remap.h"
#include "gerber/internal/gbr_param_scan.h"
#include "model/aperture_base.h"

namespace {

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

} // namespace
