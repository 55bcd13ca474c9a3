// Pads To Padstack: stacked flashes with their drill hit become vias; the flashes go and the hit
// moves to the via; without drill data, the outer layers' flashes within the tolerance pair.
#include <string>

#include "app_test_support.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/units.h"
#include "model/via.h"
#include "nc/data/nc_data.h"
#include "shell/app_pads_to_padstack.h"

namespace {

class PadsToPadstackTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        NcData_AddModelServices();
        top_ = Layer_GetOrCreateTyped(w_->layers, 0, 0);
        bottom_ = Layer_GetOrCreateTyped(w_->layers, 3, 0);
    }
    NetNode* flash(Layer* layer, int32_t x, int32_t y, int32_t aperture = 3)
    {
        return Node_AddBare(Dsn_Of(w_)->freeNodes, x, y, layer, aperture);
    }
    int count(const SList* list)
    {
        int n = 0;
        for (const NetNode* node = Node_First(list); node; node = Node_Next(node))
            ++n;
        return n;
    }
    int vias()
    {
        int n = 0;
        for (const Via* v = Via_First(Dsn_Of(w_)->freeVias); v; v = v->next)
            ++n;
        return n;
    }
    Layer* top_ = nullptr;
    Layer* bottom_ = nullptr;
};

TEST_F(PadsToPadstackTest, StackedFlashesWithADrillHitMakeAVia)
{
    Layer* nc = Layer_GetOrCreateTyped(w_->layers, kLayerTypeNc, 0);
    NcElement* drill = Nc_NewElement(kNcPlatedDrill, 7, 0);
    NcPoint* hit = Nc_AddPoint(drill, 0, 100000, 200000);
    NcPoint* lone = Nc_AddPoint(drill, 0, 900000, 900000);
    Nc_AppendElement(nc, drill);
    flash(top_, 100000, 200000);
    flash(bottom_, 100254, 200000, 4);
    flash(top_, 500000, 500000); // no hit: stays
    EXPECT_EQ(PadsToPstk_Run(w_), 1);
    ASSERT_EQ(vias(), 1);
    const Via* via = Via_First(Dsn_Of(w_)->freeVias);
    EXPECT_EQ(via->x, 100076) << "the average on the 0.01 mil grid";
    EXPECT_EQ(via->y, 200025);
    EXPECT_EQ(hit->x, via->x) << "the hit moves to the via";
    EXPECT_EQ(lone->x, 900000) << "a hit without pads stays";
    EXPECT_EQ(Pstk_PadAperture(via->padstack, top_), 3);
    EXPECT_EQ(Pstk_PadAperture(via->padstack, bottom_), 4);
    int32_t tool = 0;
    EXPECT_TRUE(Pstk_GetToolNumber(via->padstack, &tool));
    EXPECT_EQ(tool, 7);
    EXPECT_EQ(count(Dsn_Of(w_)->freeNodes), 1) << "the stacked flashes went into the via";
}

struct PairCase {
    int32_t offset;
    int vias;
};
class PadsOnlyTest : public PadsToPadstackTest, public testing::WithParamInterface<PairCase> {};

// The window includes its bounds: 25400 apart pair, 25401 apart do not.
TEST_P(PadsOnlyTest, OuterFlashesPairWithinTheTolerance)
{
    flash(top_, 0, 0);
    flash(bottom_, GetParam().offset, 0);
    EXPECT_EQ(PadsToPstk_Run(w_), GetParam().vias);
    EXPECT_EQ(vias(), GetParam().vias);
    EXPECT_EQ(count(Dsn_Of(w_)->freeNodes), GetParam().vias ? 0 : 2);
}

INSTANTIATE_TEST_SUITE_P(Offsets, PadsOnlyTest, testing::Values(PairCase{25400, 1}, PairCase{25401, 0}, PairCase{0, 1}));

TEST_F(PadsToPadstackTest, ATopFlashWithPartnersOnlyInnerMakesNoVia)
{
    Layer* inner = Layer_GetOrCreateTyped(w_->layers, 2, 0);
    flash(top_, 0, 0);
    flash(inner, 0, 0);
    EXPECT_EQ(PadsToPstk_Run(w_), 0);
    EXPECT_EQ(vias(), 0);
}

} // namespace
