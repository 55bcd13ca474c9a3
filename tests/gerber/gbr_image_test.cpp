// The image statements that act on the whole image once it is read: image justify (IJ) moves what
// the read made, a negative image (IPNEG) becomes a dark area over the image's extent under the
// read's objects, whose polarities turn about in the read's composite.
#include "gbr_test_env.h"
#include "gerber/internal/gbr_param_scan.h"
#include "model/cmpst.h"
#include "model/item_ref.h"

namespace {

constexpr int32_t kMm = 500000;

std::string flashAt(double x, double y)
{
    return std::to_string(static_cast<int32_t>(x * kMm)) + "," + std::to_string(static_cast<int32_t>(y * kMm));
}

class GbrImageTest : public GbrDesignTest {
protected:
    // The flash positions on the import layer, in read order of their apertures (D10, then D11).
    std::vector<std::string> flashes() const
    {
        std::vector<std::string> out;
        for (NetNode* n = Node_First(Node_DesignList(w)); n; n = Node_Next(n))
            if (n->layer == layer)
                out.push_back(std::to_string(n->x) + "," + std::to_string(n->y));
        return out;
    }
    const Composite* compositeOf(const Layer* l) const
    {
        CompositeList* list = Cmpst_DesignList(w);
        for (const Composite* c = list ? list->first : nullptr; c; c = c->next)
            if (Cmpst_IndexOfLayer(c, l) >= 0)
                return c;
        return nullptr;
    }
};

// The round pad (2 mm at 10, 10) and the rectangle (4 x 2 mm at 30, 20) span 9 to 32 mm by 9 to
// 21 mm as drawn.
std::string justifyFile(const char* statement)
{
    return std::string("%FSLAX26Y26*%%MOMM*%%ADD10C,2*%%ADD11R,4X2*%%IJ") + statement +
           "*%D10*X10000000Y10000000D03*D11*X30000000Y20000000D03*M02*";
}

struct JustifyCase {
    const char* statement;
    double pad[2];
    double rect[2];
};

class GbrImageJustify : public GbrImageTest, public testing::WithParamInterface<JustifyCase> {};

// The statement was read and kept, and the image stayed where the file drew it.
TEST_P(GbrImageJustify, MovesTheImageAsTheStatementSays)
{
    const JustifyCase& c = GetParam();
    ASSERT_EQ(readText(justifyFile(c.statement)), kGbrReadOk);
    EXPECT_EQ(flashes(), (std::vector<std::string>{flashAt(c.pad[0], c.pad[1]), flashAt(c.rect[0], c.rect[1])}));
}

INSTANTIATE_TEST_SUITE_P(Statements, GbrImageJustify,
                         testing::Values(JustifyCase{"A5.0BC", {6, -5}, {26, 5}},      // offset, centred
                                         JustifyCase{"AL", {1, 1}, {21, 11}},          // B left out: left
                                         JustifyCase{"ACBL", {-10.5, 1}, {9.5, 11}},   // centred, left
                                         JustifyCase{"B2.5", {1, 3.5}, {21, 13.5}},    // A left out: left
                                         JustifyCase{"A-1.5B0", {-0.5, 1}, {19.5, 11}} // offsets of either sign
                                         ));

// A file without the statement stays where it is drawn, and a file read onto a layer that held
// data is not moved (its objects cannot be told from the others), with a notice.
TEST_F(GbrImageTest, JustifyLeavesAnImageOnALayerThatHeldDataWithANotice)
{
    ASSERT_EQ(readText("%FSLAX26Y26*%%MOMM*%%ADD10C,2*%D10*X10000000Y10000000D03*M02*"), kGbrReadOk);
    EXPECT_EQ(flashes(), (std::vector<std::string>{flashAt(10, 10)}));
    EXPECT_FALSE(noticed(kGbrOwnModule, 43));
    ASSERT_EQ(readText("%FSLAX26Y26*%%MOMM*%%IJAL*%%ADD10C,2*%D10*X20000000Y10000000D03*M02*"), kGbrReadOk);
    EXPECT_EQ(flashes(), (std::vector<std::string>{flashAt(10, 10), flashAt(20, 10)}));
    EXPECT_TRUE(noticed(kGbrOwnModule, 43));
}

// A justify that would take part of the image past the range of the design (1,430 mm each way)
// is not applied, with a notice: the objects there were clamped onto the range's edge, out of
// shape, and the design saved so opened differently.
TEST_F(GbrImageTest, JustifyThatWouldMoveTheImagePastTheRangeLeavesItWithANotice)
{
    ASSERT_EQ(readText("%FSLAX26Y26*%%MOMM*%%IJA0B0*%%ADD10C,2*%D10*X-1400000000Y0D03*X1400000000Y0D03*M02*"),
              kGbrReadOk);
    EXPECT_EQ(flashes(), (std::vector<std::string>{flashAt(-1400, 0), flashAt(1400, 0)}));
    EXPECT_TRUE(noticed(kGbrOwnModule, 45));
}

// The negative image was a mark on the layer only: every picture showed the pads dark on a clear
// ground, the inverse of what the file images.
TEST_F(GbrImageTest, NegativeImageIsADarkAreaUnderTheObjectsWithTheirPolaritiesTurned)
{
    ASSERT_EQ(readFixture("image_negative.gbr"), kGbrReadOk);
    EXPECT_EQ(Layer_GetNegative(layer), 1) << "written alone, the layer is still a negative image";
    EXPECT_EQ(flashes(), (std::vector<std::string>{flashAt(2, 2), flashAt(10, 6)}));
    const Composite* c = compositeOf(layer);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->background, kCmpstClear);
    ASSERT_EQ(Cmpst_CountEntries(c), 3);
    const Layer* area = Cmpst_EntryAt(c, 0)->layer;
    EXPECT_EQ(Cmpst_EntryAt(c, 0)->polarity, kCmpstDark);
    EXPECT_EQ(Cmpst_EntryAt(c, 1)->layer, layer);
    EXPECT_EQ(Cmpst_EntryAt(c, 1)->polarity, kCmpstClear);
    EXPECT_EQ(Cmpst_EntryAt(c, 2)->polarity, kCmpstDark);
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(objectsOn(area), (std::vector<std::string>{"ap-1 tag0 POLY n5 voids0"}));
    const Item* polygon = Item_FirstRef(area->itemRefs)->item;
    EXPECT_EQ(polygon->box.xmin, 1 * kMm);
    EXPECT_EQ(polygon->box.ymin, 1 * kMm);
    EXPECT_EQ(polygon->box.xmax, 11 * kMm);
    EXPECT_EQ(polygon->box.ymax, 7 * kMm);
    EXPECT_EQ(w->settings->compositeView, 1);
    EXPECT_EQ(w->settings->compositeId, c->number);
}

// A negative image without polarity runs has no composite of its own: one is made for it.
TEST_F(GbrImageTest, NegativeImageOfOnePolarityGetsAComposite)
{
    ASSERT_EQ(readText("%FSLAX26Y26*%%MOMM*%%IPNEG*%%ADD10C,2*%D10*X10000000Y10000000D03*M02*"), kGbrReadOk);
    const Composite* c = compositeOf(layer);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(Cmpst_CountEntries(c), 2);
    EXPECT_EQ(Cmpst_EntryAt(c, 0)->polarity, kCmpstDark);
    EXPECT_EQ(Cmpst_EntryAt(c, 1)->layer, layer);
    EXPECT_EQ(Cmpst_EntryAt(c, 1)->polarity, kCmpstClear);
    const Item* polygon = Item_FirstRef(Cmpst_EntryAt(c, 0)->layer->itemRefs)->item;
    EXPECT_EQ(polygon->box.xmin, 9 * kMm);
    EXPECT_EQ(polygon->box.ymax, 11 * kMm);
}

} // namespace
