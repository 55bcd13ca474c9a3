// Step-and-repeat data of an opened design becoming panel images.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/ws_settings.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net_node.h"
#include "model/steprpt.h"
#include "ncdata/nc_data.h"
#include "panel/pnl_layout.h"
#include "panel/pnl_panelize.h"
#include "panel_ws_fixture.h"
#include "paneldata/pnl_settings.h"

namespace {

// Turns a step-and-repeat table into panel images with PnlOps_PanelizeStepRepeat. A test draws
// objects marked with a table index or with 0, adds offsets to the table and runs the conversion.
// It then checks that the marked objects stay in the design with their mark cleared, that the
// others move to the panel, and that the table is used up. Each image stands for one copy of the
// board: one for the original and one for each offset of the chosen index. The last test reaches
// the conversion through PnlOps_Prepare.
constexpr int32_t kMil = 25400;

class PnlPanelizeTest : public PanelWsTest {
protected:
    void SetUp() override
    {
        setUpWorkspace(false);
        // An all-zero film box gives no panel size, so the size has to come from the images unless
        // a test sets a film box.
        w_->settings->filmBox[0] = w_->settings->filmBox[1] = 0;
        w_->settings->filmBox[2] = w_->settings->filmBox[3] = 0;
    }
    // A level line on the top layer; tag is the step-and-repeat index it belongs to, with 0 for an
    // object that is not repeated.
    Item* line(int32_t x1, int32_t x2, int tag)
    {
        const DrawAttr attr{top_, -1, 0, 2 * kMil};
        Item* it = Item_CreateLineFromBox(w_, Dsn_Items(w_), x1, 0, x2, 0, &attr, nullptr, 1);
        it->tag = tag;
        return it;
    }
    NetNode* flash(int32_t x, int image)
    {
        NetNode* n = Node_CreateBare(w_, Node_DesignList(w_), x, 0, top_, -1);
        // The index is kept in a byte, so a test may pass 0 to 255.
        n->image = static_cast<uint8_t>(image);
        return n;
    }
    // Positions in list order, which lets a test check the order of the images as well as their
    // places.
    std::vector<std::pair<int32_t, int32_t>> locations() const
    {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (const PanelImage* i = panel_->images.first; i; i = i->next)
            out.emplace_back(i->x, i->y);
        return out;
    }
    // Here a null list counts as 0, so a list never made and an empty one pass alike.
    static int count(const SList* list) { return list ? static_cast<int>(list->count) : 0; }
};

TEST_F(PnlPanelizeTest, NothingWithoutStepAndRepeatData)
{
    line(0, 1000 * kMil, 0);
    // Without offsets the answer is 0, and the design, the panel and its set-up mark stay as they
    // were.
    EXPECT_EQ(PnlOps_PanelizeStepRepeat(w_), 0);
    EXPECT_EQ(Pnl_ImageCount(panel_), 0);
    EXPECT_EQ(count(Dsn_Items(w_)), 1);
    EXPECT_EQ(panel_->settings->setupDone, 0);
}

TEST_F(PnlPanelizeTest, RepeatedObjectsStayTheBoardAndTheOthersGoOntoThePanel)
{
    Item* board = line(0, 1000 * kMil, 1);
    Item* own = line(-500 * kMil, -100 * kMil, 0);
    NetNode* pad = flash(10 * kMil, 1);
    NetNode* mark = flash(-200 * kMil, 0);
    StepRpt_AddOffset(w_, 1, 2000 * kMil, 0);
    StepRpt_AddOffset(w_, 1, 4000 * kMil, 0);
    ASSERT_EQ(PnlOps_PanelizeStepRepeat(w_), 1);

    EXPECT_EQ(Item_First(Dsn_Items(w_)), board);
    EXPECT_EQ(count(Dsn_Items(w_)), 1);
    // The mark is cleared because the images now do the repeating.
    EXPECT_EQ(board->tag, 0);
    EXPECT_EQ(Item_First(panel_->items), own);
    EXPECT_EQ(own->refLink, nullptr) << "a panel item keeps no layer reference";
    EXPECT_EQ(Node_First(Node_DesignList(w_)), pad);
    EXPECT_EQ(pad->image, 0);
    // Pads are divided by their image index just as items are by their tag.
    EXPECT_EQ(Node_First(panel_->nodes), mark);
    EXPECT_EQ(count(Node_DesignList(w_)), 1);

    using L = std::vector<std::pair<int32_t, int32_t>>;
    // The original at (0, 0) comes first, then one image for each of the two offsets, in table
    // order.
    EXPECT_EQ(locations(), (L{{0, 0}, {2000 * kMil, 0}, {4000 * kMil, 0}}));
    EXPECT_EQ(StepRpt_CountUsed(w_), 0);
    const DesignData* d = Dsn_Of(w_);
    EXPECT_EQ(d->anchorPresent, 1);
    // With the anchor at (0, 0) the image positions equal the table's offsets.
    EXPECT_EQ(d->originX, 0);
    EXPECT_EQ(d->originY, 0);
}

TEST_F(PnlPanelizeTest, NcElementsWithoutIndexBecomePanelElements)
{
    Layer* nc = Layer_GetOrCreate(w_->layers, 1);
    Layer_SetType(nc, kLayerTypeNc);
    NcElement* repeated = Nc_AppendElement(nc, Nc_NewElement(0, 1, 0));
    // Only this element carries the index; the other keeps step 0 and is marked as the panel's
    // own.
    repeated->values.step = 1;
    NcElement* own = Nc_AppendElement(nc, Nc_NewElement(0, 1, 0));
    line(0, 100 * kMil, 1);
    StepRpt_AddOffset(w_, 1, 500 * kMil, 0);
    ASSERT_EQ(PnlOps_PanelizeStepRepeat(w_), 1);
    EXPECT_EQ(repeated->values.step, 0);
    EXPECT_EQ(repeated->panel, 0);
    // The element is told apart by its panel mark, where items and pads change lists.
    EXPECT_EQ(own->panel, 1);
}

struct BusiestRow {
    std::vector<int> offsets; // per index from 1
    int images;               // 1 + the offsets of the index chosen
    int chosen;
};

class PnlPanelizeBusiestTest : public PnlPanelizeTest, public testing::WithParamInterface<BusiestRow> {};

TEST_P(PnlPanelizeBusiestTest, TheIndexWithTheMostOffsetsBecomesTheImages)
{
    line(0, 100 * kMil, 0);
    const BusiestRow& r = GetParam();
    // k counts from 0 while table indexes start at 1. The offsets of one index share a y of k
    // units of kMil, which later shows the index an image came from.
    for (size_t k = 0; k < r.offsets.size(); ++k)
        for (int n = 0; n < r.offsets[k]; ++n)
            StepRpt_AddOffset(w_, static_cast<int>(k + 1), (n + 1) * 1000 * kMil, static_cast<int32_t>(k) * kMil);
    ASSERT_EQ(PnlOps_PanelizeStepRepeat(w_), 1);
    EXPECT_EQ(Pnl_ImageCount(panel_), r.images);
    // The offsets of index k lie k - 1 mils up.
    const PanelImage* second = Pnl_ImageAt(panel_, 1);
    // Stops the test before a null image is read.
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->y, (r.chosen - 1) * kMil);
}

// The largest count wins: 2 and 3 offsets give 3 + 1 = 4 images from index 2. In the last row
// index 2 is empty, so the five offsets of index 3 are passed over and index 1 gives 1 + 1 = 2
// images.
INSTANTIATE_TEST_SUITE_P(Indexes, PnlPanelizeBusiestTest,
                         testing::Values(BusiestRow{{2}, 3, 1}, BusiestRow{{2, 3}, 4, 2}, BusiestRow{{3, 2}, 4, 1},
                                         BusiestRow{{2, 2}, 3, 1},
                                         // Only the indexes below the first free one count.
                                         BusiestRow{{1, 0, 5}, 2, 1}));

TEST_F(PnlPanelizeTest, TiesGoToTheFirstIndex)
{
    line(0, 100 * kMil, 0);
    StepRpt_AddOffset(w_, 1, 1000 * kMil, 0);
    StepRpt_AddOffset(w_, 2, 3000 * kMil, 0);
    ASSERT_EQ(PnlOps_PanelizeStepRepeat(w_), 1);
    // Both indexes have one offset; 1000 comes from index 1, where index 2 would have given 3000.
    EXPECT_EQ(Pnl_ImageAt(panel_, 1)->x, 1000 * kMil);
}

TEST_F(PnlPanelizeTest, APanelNeverSetUpTakesTheFilmBoxSize)
{
    line(0, 1000 * kMil, 1);
    StepRpt_AddOffset(w_, 1, 2000 * kMil, 0);
    // The order is left, top, right, bottom: the width is [2] - [0] = 24000 and the height [1] -
    // [3] = 18000.
    w_->settings->filmBox[0] = 0;
    w_->settings->filmBox[1] = 18000 * kMil;
    w_->settings->filmBox[2] = 24000 * kMil;
    w_->settings->filmBox[3] = 0;
    // Borders left in a panel that was never set up must not survive; they are put back to 0 along
    // with the new size.
    panel_->settings->separateBorders = 1;
    panel_->settings->left = 5;
    ASSERT_EQ(PnlOps_PanelizeStepRepeat(w_), 1);
    const PanelSettings* s = panel_->settings;
    EXPECT_EQ(s->separateBorders, 0);
    EXPECT_EQ(s->left, 0);
    EXPECT_EQ(s->width, 24000 * kMil);
    EXPECT_EQ(s->height, 18000 * kMil);
    EXPECT_EQ(s->setupDone, 1);
    EXPECT_EQ(s->border, 0);
    EXPECT_EQ(s->minSpacingX, 0);
}

TEST_F(PnlPanelizeTest, WithoutAFilmBoxThePanelIsTheImagesWithAMargin)
{
    line(0, 1000 * kMil, 1);
    StepRpt_AddOffset(w_, 1, 2000 * kMil, 0);
    ASSERT_EQ(PnlOps_PanelizeStepRepeat(w_), 1);
    const PanelSettings* s = panel_->settings;
    const Box& e = s->designBox;
    // The second image starts 2000 to the right, so the row is that offset plus one design width.
    // The sums are made in 64 bits so that they cannot overflow on the way.
    const int64_t imagesWidth = int64_t{2000 * kMil} + (int64_t{e.xmax} - e.xmin);
    EXPECT_EQ(s->width, imagesWidth + 50800000);
    // The images lie in one row, so the height is a single design height plus the same margin.
    EXPECT_EQ(s->height, int64_t{e.ymax} - e.ymin + 50800000);
    EXPECT_EQ(s->designWidth, int64_t{e.xmax} - e.xmin);
    EXPECT_EQ(s->imageBox.xmin, e.xmin);
}

TEST_F(PnlPanelizeTest, APanelSetUpKeepsItsSize)
{
    line(0, 1000 * kMil, 1);
    StepRpt_AddOffset(w_, 1, 2000 * kMil, 0);
    // This mark alone protects the size and border below, even a width of 123 that could not hold
    // the images.
    panel_->settings->setupDone = 1;
    panel_->settings->width = 123;
    panel_->settings->border = 7;
    ASSERT_EQ(PnlOps_PanelizeStepRepeat(w_), 1);
    EXPECT_EQ(panel_->settings->width, 123);
    EXPECT_EQ(panel_->settings->border, 7);
}

TEST_F(PnlPanelizeTest, EnteringTheEditorMakesTheImagesOnceFromTheData)
{
    line(0, 1000 * kMil, 1);
    StepRpt_AddOffset(w_, 1, 2000 * kMil, 0);
    PnlOps_Prepare(w_);
    EXPECT_EQ(Pnl_ImageCount(panel_), 2);
    EXPECT_EQ(StepRpt_CountUsed(w_), 0);
    // A later table (an import) does not turn into images while the panel has some.
    StepRpt_AddOffset(w_, 1, 5000 * kMil, 0);
    // The panel has images already, so the new offset stays in the table and counts as one used
    // index.
    PnlOps_Prepare(w_);
    EXPECT_EQ(Pnl_ImageCount(panel_), 2);
    EXPECT_EQ(StepRpt_CountUsed(w_), 1);
}

} // namespace
