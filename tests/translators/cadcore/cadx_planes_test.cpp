// The plane step: a plane layer's drawn and flashed data merged into polygons with voids.
#include <gtest/gtest.h>

#include "apertures/ap_module.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/vertex.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"
#include "translators/cadcore/cadx_planes.h"

namespace {

// Each test draws on one plane layer, converts it and reads the result back through that layer's
// own item references, so whatever else the fixture's design holds cannot change the counts.
class CadxPlanes : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Ap_RegisterModule();
        Fixture_Build(&f_);
        // The undo kinds are registered after the fixture is built, because building it resets the
        // journal's kinds.
        Dcode_RegisterUndoKinds();
        Aperture* round = Ap_NewOfType(kApTypeRound);
        // A pen of 20000 reaches 10000 units to either side of a line's centre, which is where the
        // edges expected below come from.
        round->SetSizeX(20000);
        ASSERT_EQ(Dcode_PutAt(Dcode_TableOf(f_.w), kPen, &round), 1);
        plane_ = Layer_AppendNew(Layer_CurrentList(f_.w)); // a plane layer of its own, empty
        ASSERT_NE(plane_, nullptr);
        plane_->type = kLayerTypePlane;
    }
    void TearDown() override
    {
        Fixture_Destroy(&f_);
        Msg_CloseCatalog();
    }
    // A width of -1 takes the width from the D-code kPen, while 0 gives a hairline.
    Item* line(std::initializer_list<GeomPoint> points, int32_t width = -1)
    {
        SList* vertices = Node_NewList();
        for (GeomPoint p : points)
            Vtx_Append(vertices, p.x, p.y, 0);
        DrawAttr attr {plane_, kPen, kFillFilled | kFillRoundEnds, width};
        return Item_CreateLine(f_.w, Dsn_Items(f_.w), vertices, &attr, nullptr, 1);
    }
    struct Shapes {
        int polygons = 0, voids = 0, others = 0;
        Box box {};
    };
    // The box is that of the last polygon visited, so it describes the result only when there is a
    // single polygon. A polygon with a null void list counts as having none.
    Shapes onPlane() const
    {
        Shapes s;
        for (ItemRef* r = Item_FirstRef(plane_->itemRefs); r; r = r->next) {
            if ((r->item->kind & kItemKindMask) != kItemPolygon) {
                ++s.others;
                continue;
            }
            ++s.polygons;
            s.voids += r->item->poly.voids ? r->item->poly.voids->count : 0;
            s.box = r->item->box;
        }
        return s;
    }
    static constexpr int32_t kPen = 10;
    FixtureDesign f_;
    Layer* plane_ = nullptr;
};

TEST_F(CadxPlanes, ARingOfLinesBecomesOnePolygonWithOneVoid)
{
    line({{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}, {0, 0}});
    // The ring covers 10000 units each side of its centre line, leaving a hole from 10000 to
    // 90000. This line covers x 30000 to 70000 and y 40000 to 60000, so it touches nothing and
    // stays a second polygon inside the void.
    line({{40000, 50000}, {60000, 50000}}); // inside the ring, apart from it
    ASSERT_EQ(Cadx_ConvertPlaneData(f_.w, plane_), 1);
    const Shapes s = onPlane();
    EXPECT_EQ(s.others, 0) << "the lines are gone";
    EXPECT_EQ(s.polygons, 2);
    EXPECT_EQ(s.voids, 1);
}

TEST_F(CadxPlanes, OverlappingDataMergesIntoOnePolygonOfItsOuterEdge)
{
    line({{0, 0}, {100000, 0}});
    line({{50000, 0}, {50000, 80000}});
    ASSERT_EQ(Cadx_ConvertPlaneData(f_.w, plane_), 1);
    const Shapes s = onPlane();
    EXPECT_EQ(s.polygons, 1);
    EXPECT_EQ(s.voids, 0);
    // The round ends come back as chords within the engine's arc deviation (a micrometre).
    constexpr int32_t kChords = 500;
    // The round ends add half the pen to each extreme: x runs from 0 - 10000 to 100000 + 10000,
    // and y up to 80000 + 10000.
    EXPECT_NEAR(s.box.xmin, -10000, kChords);
    EXPECT_NEAR(s.box.xmax, 110000, kChords);
    EXPECT_NEAR(s.box.ymin, -10000, kChords);
    EXPECT_NEAR(s.box.ymax, 90000, kChords);
}

TEST_F(CadxPlanes, ALayerWithoutAreaIsLeftAsItWas)
{
    EXPECT_EQ(Cadx_ConvertPlaneData(f_.w, plane_), 0) << "an empty layer";
    line({{0, 0}, {100000, 0}}, 0); // a hairline has no area
    EXPECT_EQ(Cadx_ConvertPlaneData(f_.w, plane_), 0);
    // The hairline must still be there as a line, since a return of 0 promises an unchanged layer.
    EXPECT_EQ(onPlane().others, 1);
    EXPECT_EQ(Cadx_ConvertPlaneData(f_.w, nullptr), 0);
}

} // namespace
