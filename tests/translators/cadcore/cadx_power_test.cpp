// The power-layer pass: which net a plane polygon belongs to.
#include <gtest/gtest.h>

#include "apertures/ap_module.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/vertex.h"
#include "support/design_fixture.h"
#include "translators/cadcore/cadx_power.h"

namespace {

class CadxPower : public testing::Test {
protected:
    // The workspace has its D-code table (as the program's does), with the fixture vias' pad
    // aperture defined, so that a pad there is a pad whatever ran before.
    void SetUp() override
    {
        Ap_RegisterModule();
        Fixture_Build(&f_);
        Dcode_RegisterUndoKinds(); // the fixture resets the journal's kinds
        Aperture* round = Ap_NewOfType(kApTypeRound);
        round->SetSizeX(20000);
        ASSERT_EQ(Dcode_PutAt(Dcode_TableOf(f_.w), kViaPadAperture, &round), 1); // the table owns it
    }
    void TearDown() override { Fixture_Destroy(&f_); }
    static constexpr int32_t kViaPadAperture = 10;
    Item* polygonAround(Layer* layer, int32_t x, int32_t y, int32_t half)
    {
        SList* outline = Node_NewList();
        for (GeomPoint p : {GeomPoint {x - half, y - half}, {x - half, y + half}, {x + half, y + half},
                            {x + half, y - half}, {x - half, y - half}})
            Vtx_Append(outline, p.x, p.y, 0);
        DrawAttr attr {layer, 0, 0, 0};
        return Item_CreatePolygon(f_.w, Dsn_Items(f_.w), outline, &attr, 0, kPolyPlain, nullptr, 1);
    }
    FixtureDesign f_;
};

TEST_F(CadxPower, PolygonTakesTheNetOfAViaWithoutAPadOnItsLayer)
{
    // The ground via at (10000, -10000) has pads on top, inner and bottom, none on the plane.
    Item* plane = polygonAround(f_.plane, 10000, -10000, 2000);
    EXPECT_EQ(Cadx_NetOfPadInPolygon(f_.w, f_.plane, plane), f_.gnd);
    Item* top = polygonAround(f_.top, 10000, -10000, 2000);
    EXPECT_EQ(Cadx_NetOfPadInPolygon(f_.w, f_.top, top), nullptr) << "the via has a pad of its own there";
    Item* away = polygonAround(f_.plane, 900000, 900000, 2000);
    EXPECT_EQ(Cadx_NetOfPadInPolygon(f_.w, f_.plane, away), nullptr);
}

TEST_F(CadxPower, PlaneLayerNetNeedsOneOwner)
{
    Net* net = nullptr;
    EXPECT_EQ(Cadx_PowerLayerNet(f_.plane, &net), 3) << "ground and the plane net both own plane polygons";
    EXPECT_EQ(Cadx_PowerLayerNet(f_.top, &net), 12);
    EXPECT_EQ(net, nullptr);
}

} // namespace
