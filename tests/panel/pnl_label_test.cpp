// The step image's label: outline line always, id text only from one inch on, both placed by the
// image for the display.
#include <gtest/gtest.h>

#include <cstring>

#include "core/text_style_rec.h"
#include "model/design_data.h"
#include "model/font_rec.h"
#include "model/item.h"
#include "model/list.h"
#include "model/vertex.h"
#include "panel/pnl_label.h"
#include "panel_ws_fixture.h"

namespace {

// Builds the label of a panel image with PnlOps_ImageBuildLabel and checks the item list that
// comes back: the outline line first, then the id text when the image is large enough.
// PnlOps_ImageDisplayList gives the same two items moved and turned by the image's position and
// angle. The tests set an image's box through the fixture's helper before asking for a list, and
// free that list themselves with Item_FreeList.
constexpr int32_t kLabelInch = 12700000;

class PnlLabelTest : public PanelWsTest {
protected:
    void SetUp() override { setUpWorkspace(false); }
    // The font registry is the library's workspace slot, which this fixture does not register.
    void TearDown() override
    {
        // Font_FreeAll takes the workspace, so it has to run before the base class tears its own
        // set-up down.
        Font_FreeAll(w_);
        PanelWsTest::TearDown();
    }
    // Adds the image to the panel first, then gives it its box; the tests free only the label
    // lists, not this image. The box's fields run xmin, ymax, xmax, ymin.
    PanelImage* image(int32_t x, int32_t y, double angle, const Box& bbox)
    {
        PanelImage* i = Pnl_AddImage(panel_, x, y, angle);
        Pnl_ImageSetBBox(w_, i, bbox);
        return i;
    }
    // A null list counts as -1, so a failed check tells it apart from an empty one.
    static int count(const SList* list) { return list ? static_cast<int>(list->count) : -1; }
};

struct LabelRow {
    int32_t width, height;
    int items; // the line alone below one inch either way
};

class PnlLabelSizeTest : public PnlLabelTest, public testing::WithParamInterface<LabelRow> {};

TEST_P(PnlLabelSizeTest, IdTextOnlyFromOneInchEachWay)
{
    const LabelRow r = GetParam();
    PanelImage* i = image(0, 0, 0.0, Box{0, r.height, r.width, 0});
    SList* label = PnlOps_ImageBuildLabel(w_, i);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(count(label), r.items);
    // The line has to come first whether or not a text follows it.
    EXPECT_EQ(Item_GetKind(Item_First(label)), kItemLine);
    Item_FreeList(label);
}

// The limit is inclusive: exactly one inch both ways gives two items. One unit less in either
// direction drops the text, even when the other side is three inches.
INSTANTIATE_TEST_SUITE_P(Sizes, PnlLabelSizeTest,
                         testing::Values(LabelRow{kLabelInch, kLabelInch, 2}, LabelRow{kLabelInch - 1, 3 * kLabelInch, 1},
                                         LabelRow{3 * kLabelInch, kLabelInch - 1, 1}, LabelRow{kLabelInch / 2, kLabelInch / 2, 1}));

TEST_F(PnlLabelTest, TextIsTheIdCentredAtAThirdOfTheHeight)
{
    // In inches the box runs from 1 to 3 in x and 1 to 4 in y, so its centre is (2, 2.5) and its
    // height of 3 gives a text height of 1.
    PanelImage* i = image(0, 0, 0.0, Box{kLabelInch, 4 * kLabelInch, 3 * kLabelInch, kLabelInch});
    SList* label = PnlOps_ImageBuildLabel(w_, i);
    ASSERT_EQ(count(label), 2);
    const Item* line = Item_First(label);
    EXPECT_EQ(line->aperture, -1);
    EXPECT_EQ(line->width, 1);
    // A rectangle's outline is closed by repeating its first corner: 4 + 1 points.
    EXPECT_EQ(Vtx_ListCount(line->line.vertices), 5);
    const Item* text = line->next;
    ASSERT_EQ(Item_GetKind(text), kItemText);
    char id[8];
    std::snprintf(id, sizeof id, "%d", i->id);
    EXPECT_STREQ(text->text.string, id);
    EXPECT_EQ(text->text.sx, 2 * kLabelInch);
    EXPECT_EQ(text->text.sy, 5 * kLabelInch / 2);
    EXPECT_EQ(text->text.style->height, kLabelInch);
    EXPECT_EQ(text->text.style->justification, kTextJustCentreMarker);
    EXPECT_EQ(text->text.style->rotation, 0.0);
    Item_FreeList(label);
}

TEST_F(PnlLabelTest, DisplayListIsPlacedAndTurnedByTheImage)
{
    // Anchor unset (0, 0): a quarter turn to (10 in, 0) maps (x, y) to (10 in - y, x).
    PanelImage* i = image(10 * kLabelInch, 0, 90.0, Box{0, 3 * kLabelInch, 2 * kLabelInch, 0});
    SList* shown = PnlOps_ImageDisplayList(w_, i);
    ASSERT_EQ(count(shown), 2);
    Box placed{};
    Vtx_ListExtents(&placed, Item_First(shown)->line.vertices, nullptr);
    EXPECT_EQ(placed.xmin, 7 * kLabelInch);
    EXPECT_EQ(placed.xmax, 10 * kLabelInch);
    EXPECT_EQ(placed.ymin, 0);
    EXPECT_EQ(placed.ymax, 2 * kLabelInch);
    const Item* text = Item_First(shown)->next;
    // The text's untouched centre is (1, 1.5) in inches; the turn takes it to (10 - 1.5, 1) =
    // (8.5, 1).
    EXPECT_EQ(text->text.sx, 10 * kLabelInch - 3 * kLabelInch / 2);
    EXPECT_EQ(text->text.sy, kLabelInch);
    EXPECT_DOUBLE_EQ(text->text.style->rotation, 90.0);
    Item_FreeList(shown);
}

TEST_F(PnlLabelTest, OutlineFollowsTheDesignBorder)
{
    DesignData* d = Dsn_Of(w_);
    d->border = Node_NewList();
    // A triangle closed by its first point has four vertices, where the outline of the image's box
    // would have five, so the count tells which of them was drawn.
    for (auto [x, y] : {std::pair{0, 0}, {2 * kLabelInch, 0}, {kLabelInch, 2 * kLabelInch}, {0, 0}})
        Vtx_Append(d->border, x, y, 0);
    PanelImage* i = image(0, 0, 0.0, Box{-kLabelInch, 5 * kLabelInch, 5 * kLabelInch, -kLabelInch});
    SList* label = PnlOps_ImageBuildLabel(w_, i);
    ASSERT_GE(count(label), 1);
    EXPECT_EQ(Vtx_ListCount(Item_First(label)->line.vertices), 4);
    Item_FreeList(label);
}

TEST_F(PnlLabelTest, NothingForANullImage) { EXPECT_EQ(PnlOps_ImageDisplayList(w_, nullptr), nullptr); }

} // namespace
