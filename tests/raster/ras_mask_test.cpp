/*
 * Checks the run-length aperture masks that the raster code builds and stamps: the spans in their
 * rows, their owner and what a failed build leaves behind. Test shapes answer with fixed sizes and
 * corners, so expected rows can be worked out by hand in pixels of kP units. Masks come by two
 * routes: image() takes them from the fixture's list, which TearDown frees, while
 * Ras_ApertureImage and Ras_MaskForTempAperture hand over masks that the test must free itself.
 * TearDown then compares the allocation total with the one taken in SetUp.
 */
#include "raster/ras_mask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/list.h"
#include "model/vertex.h"

namespace {

// A shape of any type code with fixed sizes; rectangles also give their rotated corners.
class TestAperture : public Aperture {
public:
    TestAperture(int type, int32_t sx, int32_t sy, double rot = 0.0) : type_(type), sx_(sx), sy_(sy)
    {
        rotation = rot;
        // 270 degrees leaves 90 as well, so both quarter turns swap the half sizes: 5000 x 3000 at
        // 90 gets hx 1500 and hy 2500. At 45 degrees box and corners stay unturned, and just the
        // inherited rotation tells of the turn.
        bool turned = std::abs(std::fmod(rot, 180.0) - 90.0) < 0.001;
        int32_t hx = (turned ? sy : sx) / 2, hy = (turned ? sx : sy) / 2;
        corners_[0] = {-hx, -hy};
        corners_[1] = {-hx, hy};
        corners_[2] = {hx, hy};
        corners_[3] = {hx, -hy};
        // Repeats the first corner to close the outline; GetCornerCount still answers 4.
        corners_[4] = corners_[0];
        box_ = Box{-hx, hy, hx, -hy};
    }
    int GetType() const override { return type_; }
    int GetBaseShape() const override { return type_; }
    int32_t GetSizeX() const override { return sx_; }
    int32_t GetSizeY() const override { return sy_; }
    Box GetExtents() const override { return box_; }
    const GeomPoint* GetCornerPoints() const override { return corners_; }
    int GetCornerCount() const override { return 4; }
    bool IsEqualTo(const Aperture* other) const override { return other == this; }

private:
    int type_;
    int32_t sx_, sy_;
    GeomPoint corners_[5];
    Box box_;
};

constexpr int32_t kP = 1000; // pixel size of the mask tests

class RasMaskTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        before_ = Mem_DataTotal();
    }
    void TearDown() override
    {
        Ras_FreeApertureMaskList(&list_);
        Ras_FreeBitmap(&b_);
        Mem_FailAllocationAfter(0);
        EXPECT_EQ(Mem_DataTotal(), before_) << "mask memory left allocated or freed twice";
    }
    // Entry i of a mask as "x0-x1 x0-x1".
    static std::string entry(const ApertureMask* m, int32_t i)
    {
        // x0 and x1 both belong to the span, so 1-3 is three pixels. A row without spans gives an
        // empty string.
        std::string s;
        for (const RasSpan* p = m->rows[i]; p; p = p->next) {
            s += s.empty() ? "" : " ";
            s += std::to_string(p->x0) + "-" + std::to_string(p->x1);
        }
        return s;
    }
    // The mask stays in list_, so a test must not free it. gtest allows ASSERT_* only in functions
    // returning void, hence EXPECT_NE here.
    ApertureMask* image(const Aperture* ap)
    {
        ApertureMask* m = Ras_MaskFor(nullptr, &list_, ap, kP, RasSizeAdjust{});
        EXPECT_NE(m, nullptr);
        return m;
    }

    ApertureMask* list_ = nullptr;
    RasterBitmap* b_ = nullptr;
    int before_ = 0;
};

TEST_F(RasMaskTest, RoundOfFivePixelsHasFiveRowsOfACircle)
{
    TestAperture round(kApTypeRound, 5 * kP, 5 * kP);
    ApertureMask* m = image(&round);
    // rowValue is the index of the last row here: 4 for five rows.
    ASSERT_EQ(m->rowValue, 4);
    EXPECT_EQ(entry(m, 0), "1-3");
    EXPECT_EQ(entry(m, 2), "0-4");
    EXPECT_EQ(entry(m, 4), "1-3");
    EXPECT_EQ(m->rows[0], m->rows[4]) << "mirrored rows share their node";
}

TEST_F(RasMaskTest, TinyAperturesAreSinglePixelsAndStampOnePixel)
{
    TestAperture round(kApTypeRound, kP, kP);
    TestAperture nothing(kApTypeNull, 0, 0);
    ASSERT_EQ(Ras_NewBitmap(&b_, kP, 9 * kP, 9 * kP), kRasOk);
    Ras_CentreAt(b_, 0, 0);
    for (const Aperture* ap : {static_cast<const Aperture*>(&round), static_cast<const Aperture*>(&nothing)}) {
        ApertureMask* m = image(ap);
        EXPECT_EQ(m->singlePixel, 1u);
        // Both masks are stamped on the same spot; without the clearing, the second count would be
        // 1 even if nothing had been stamped.
        Ras_ClearBitmap(b_);
        Ras_StampAt(b_, m, 0, 0, 1);
        EXPECT_EQ(Ras_CountSet(b_), 1);
    }
}

struct ShapeRow {
    const char* name;
    int type;
    int32_t sx, sy;
    int32_t rowValue;
    std::vector<std::pair<int32_t, std::string>> entries;
};

TEST_F(RasMaskTest, ShapeBuildersGiveTheirRows)
{
    // Rows run up to index rowValue, but square and rectangle leave that last entry empty: square
    // 4 fills rows 0 to 3. Octagon, oblong and diamond use it. For the donut sy is the hole's
    // diameter, and in its middle row 0-2 and 6-8 leave the three hole pixels 3 to 5.
    const ShapeRow rows[] = {
        {"square 4", kApTypeSquare, 4 * kP, 4 * kP, 4, {{0, "0-3"}, {3, "0-3"}, {4, ""}}},
        {"octagon 10", 8, 10 * kP, 10 * kP, 10, {{0, "3-7"}, {3, "0-10"}, {7, "0-10"}, {10, "3-7"}}},
        {"rectangle 6x2", kApTypeRectangle, 6 * kP, 2 * kP, 2, {{0, "0-5"}, {1, "0-5"}, {2, ""}}},
        {"oblong 6x2", kApTypeOblong, 6 * kP, 2 * kP, 2, {{0, "0-6"}, {1, "0-5"}, {2, "0-6"}}},
        {"diamond 4x4", 16, 4 * kP, 4 * kP, 4, {{0, "2-2"}, {1, "1-3"}, {2, "0-4"}, {4, "2-2"}}},
        {"donut 8/4", 7, 8 * kP, 4 * kP, 8, {{0, "2-6"}, {4, "0-2 6-8"}}},
    };
    for (const ShapeRow& r : rows) {
        TestAperture ap(r.type, r.sx, r.sy);
        ApertureMask* m = Ras_ApertureImage(nullptr, &ap, kP, RasSizeAdjust{});
        ASSERT_NE(m, nullptr) << r.name;
        EXPECT_EQ(m->rowValue, r.rowValue) << r.name;
        for (const auto& e : r.entries)
            EXPECT_EQ(entry(m, e.first), e.second) << r.name << " entry " << e.first;
        Ras_FreeMask(&m);
    }
}

TEST_F(RasMaskTest, RotatedRectangleIsBuiltFromItsOutline)
{
    // The sizes still say 5 x 3 while the corners are turned to 3 x 5. A mask made from the sizes
    // would show 0-4 in three rows.
    TestAperture ap(kApTypeRectangle, 5 * kP, 3 * kP, 90.0);
    ApertureMask* m = image(&ap);
    EXPECT_EQ(m->columns, 3);
    EXPECT_EQ(m->rowValue, 5);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(entry(m, i), "0-2") << "row " << i;
    EXPECT_EQ(entry(m, 5), "");
}

TEST_F(RasMaskTest, SizeAdjustErodesShapesAndWidensHoles)
{
    ASSERT_EQ(Ras_NewBitmap(&b_, kP, kP, kP), kRasOk);
    Ras_SizeAdjustOn(b_, 5000);
    // 15000 - 5000 would be 10000, so the floor of 12700 applies; 30000 stays above it and loses
    // the plain 5000.
    EXPECT_EQ(Ras_AdjustOuter(b_->adjust, 15000), 12700) << "never below one mil";
    EXPECT_EQ(Ras_AdjustOuter(b_->adjust, 30000), 25000);
    EXPECT_EQ(Ras_AdjustInner(b_->adjust, 20000), 25000);
    TestAperture round(kApTypeRound, 15000, 15000);
    ApertureMask* m = Ras_ApertureImage(nullptr, &round, kP, b_->adjust);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->sizeX, 12700);
    Ras_FreeMask(&m);
    RasterBitmap* other = nullptr;
    ASSERT_EQ(Ras_NewLike(&other, b_), kRasOk);
    EXPECT_EQ(Ras_SizeAdjustActive(other), 0) << "a new bitmap starts with the mode off";
    EXPECT_EQ(Ras_SizeAdjustActive(b_), 1) << "and leaves the others' alone";
    Ras_FreeBitmap(&other);
    Ras_SizeAdjustOff(b_);
    EXPECT_EQ(Ras_AdjustOuter(b_->adjust, 15000), 15000);
}

TEST_F(RasMaskTest, StampingLeftOfTheBitmapDrawsOnlyTheInside)
{
    TestAperture square(kApTypeSquare, 4 * kP, 4 * kP);
    ApertureMask* m = image(&square);
    ASSERT_EQ(Ras_NewBitmap(&b_, kP, 9 * kP, 9 * kP), kRasOk);
    Ras_StampAtPixel(b_, m, -1, 3, 1); // cell (0, 0) at column -2
    // The mask covers columns -2 to 1, so columns 0 and 1 remain, and 0xC0 shows that the leftmost
    // pixel is a byte's top bit. Rows 2 to 5 are the mask's four rows.
    EXPECT_EQ(b_->rows[2][0], 0xC0);
    EXPECT_EQ(b_->rows[5][0], 0xC0);
    EXPECT_EQ(b_->rows[6][0], 0x00);
    EXPECT_EQ(b_->rows[1][0], 0x00);
}

TEST_F(RasMaskTest, MaskListBuildsEachApertureOnce)
{
    TestAperture a(kApTypeRound, 9 * kP, 9 * kP);
    TestAperture b(kApTypeSquare, 3 * kP, 3 * kP);
    ApertureMask* first = image(&a);
    image(&b);
    // Asked for again after b joined the list, a must be found rather than built anew, which the
    // equal pointers show.
    EXPECT_EQ(image(&a), first);
    EXPECT_EQ(Ras_MaskFor(nullptr, &list_, nullptr, kP, RasSizeAdjust{}), nullptr);
}

TEST_F(RasMaskTest, OutOfMemoryWhileBuildingLeavesNothing)
{
    TestAperture donut(7, 40 * kP, 20 * kP);
    TestAperture target(4, 24 * kP, 24 * kP); // scratch bitmaps and pens of its own
    for (const Aperture* ap : {static_cast<const Aperture*>(&donut), static_cast<const Aperture*>(&target)}) {
        // Each n puts the failure at another allocation. The result is not tested, as a late n may
        // let the build finish; either way it goes to Ras_FreeMask, and TearDown's total tells
        // whether partial work was left.
        for (int n = 1; n <= 20; ++n) {
            Mem_FailAllocationAfter(n);
            ApertureMask* m = Ras_ApertureImage(nullptr, ap, kP, RasSizeAdjust{});
            Mem_FailAllocationAfter(0);
            Ras_FreeMask(&m);
        }
    }
}


// Whether cell (column, row) of the mask is set.
bool cell(const ApertureMask* m, int32_t column, int32_t row)
{
    for (const RasSpan* p = m->rows[row]; p; p = p->next)
        if (column >= p->x0 && column <= p->x1)
            return true;
    return false;
}

struct TargetCell {
    const char* what;
    double rotation;
    int32_t dx, dy; // from the centre cell
    bool set;
};

// A target of 24 pixels: a ring of radii 4 and 6 pixels crossed by two arms 2 pixels wide reaching
// 12 pixels out. Filling its outline instead would set every cell.
TEST_F(RasMaskTest, TargetIsARingCrossedByTwoArms)
{
    // Distance from the centre decides: (3, 4) is 5 pixels out, between radii 4 and 6, while (2,
    // 2) is about 2.8 out and farther from both axes than the arm's half width of 1. Turned by 45
    // degrees, (7, 7) is 9.9 along an arm and (10, 0) is about 7 away from the nearest one.
    const TargetCell cells[] = {
        {"centre, where the arms cross", 0.0, 0, 0, true},
        {"inside the hole, off the arms", 0.0, 2, 2, false},
        {"on the ring at 45 degrees", 0.0, 3, 4, true},
        {"arm beyond the ring", 0.0, 10, 0, true},
        {"arm beyond the ring, upwards", 0.0, 0, -10, true},
        {"corner, outside everything", 0.0, 9, 9, false},
        {"beside the arm beyond the ring", 0.0, 10, 3, false},
        {"turned arm on the diagonal", 45.0, 7, 7, true},
        {"turned: the axis beyond the ring", 45.0, 10, 0, false},
    };
    for (const TargetCell& c : cells) {
        TestAperture target(4, 24 * kP, 24 * kP, c.rotation);
        ApertureMask* m = Ras_ApertureImage(nullptr, &target, kP, RasSizeAdjust{});
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->columns, 24);
        ASSERT_EQ(m->rowValue, 24);
        EXPECT_EQ(cell(m, 12 + c.dx, 12 + c.dy), c.set) << c.what;
        Ras_FreeMask(&m);
    }
}

// A shape drawn from its draw list: a filled square with a clear disc in its middle.
class HoledAperture : public TestAperture {
public:
    HoledAperture() : TestAperture(6, 20 * kP, 20 * kP) {}
    ~HoledAperture() override
    {
        Item_FreeList(drawList);
        // Cleared so that the base destructors, which run next, see no dangling pointer.
        drawList = nullptr;
    }
    SList* GetDrawList() const override
    {
        // Built on the first call and kept; building again would lose the earlier list.
        if (drawList)
            return drawList;
        drawList = Node_NewList();
        DrawAttr filled{nullptr, -1, kFillFilled, 0};
        Item_AddPolygon(drawList, Vtx_ListFromBox(Box{-10 * kP, 10 * kP, 10 * kP, -10 * kP}), &filled, 0, kPolyPlain);
        // Added after the square because the clear disc must erase what is already drawn; in the
        // other order the square would cover it.
        DrawAttr clear{nullptr, -1, kFillFilled | kFillClear, 0};
        Item_AddCircle(drawList, 0, 0, 5 * kP, &clear);
        return drawList;
    }
};

TEST_F(RasMaskTest, GeneralRuleKeepsTheClearItemsOfTheDrawList)
{
    HoledAperture ap;
    ApertureMask* m = Ras_ApertureImage(nullptr, &ap, kP, RasSizeAdjust{});
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->columns, 20);
    EXPECT_FALSE(cell(m, 10, 10)) << "the clear disc erases the middle";
    EXPECT_TRUE(cell(m, 1, 1));
    EXPECT_TRUE(cell(m, 18, 10));
    Ras_FreeMask(&m);
}


TEST_F(RasMaskTest, TemporaryApertureMaskBelongsToTheCaller)
{
    ASSERT_EQ(Ras_NewBitmap(&b_, kP, 9 * kP, 9 * kP), kRasOk);
    ApertureMask* round = Ras_MaskForTempAperture(nullptr, b_, 5 * kP, kRasTempRound);
    ASSERT_NE(round, nullptr);
    // Not linked to a list, so TearDown will not free it: the caller must.
    EXPECT_EQ(round->next, nullptr);
    EXPECT_EQ(entry(round, 0), "1-3");
    ApertureMask* square = Ras_MaskForTempAperture(nullptr, b_, 3 * kP, kRasTempSquare);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(entry(square, 2), "0-2");
    EXPECT_EQ(Ras_MaskForTempAperture(nullptr, b_, 3 * kP, 3), nullptr) << "only kinds 1 and 2";
    Ras_FreeMask(&round);
    Ras_FreeMask(&square);
}

} // namespace
