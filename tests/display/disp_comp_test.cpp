// Placed components in the layers pass: the pads of a part's mechanical pins, and a merged-data
// part while merged data is hidden (only on the shape layer, as its grey box when nothing of it
// lies there).
#include "display/disp_scene.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/part_def.h"
#include "model/pin.h"

namespace {

constexpr GdiColor kRed = 0x0000FF; // palette 0: the first layer's flashes
constexpr GdiColor kGrey = 0xC0C0C0; // the outline colour of component boxes

class DispComp : public DispScene {
protected:
    void SetUp() override
    {
        DispScene::SetUp();
        Layer_SetType(layer, kLayerTypeTop);
        bottom = Layer_GetOrCreate(w->layers, 1);
        Layer_SetType(bottom, kLayerTypeBottom);
        Layer_SetColor(bottom, 4);
        Layer_SetAltColor(bottom, 5);
        Layer_SetPairedLayer(layer, bottom);
        Layer_SetPairedLayer(bottom, layer);
        w->settings->viewPadstackMarker[kEditorCam] = 0;
        w->settings->viewMergedPcb[kEditorCam] = 0;
        part = Part_Add(Dsn_Of(w)->partLibs[0], "P");
    }

    // A filled 10-pixel square of the part's graphics centred on (x, 0).
    void square(const DrawAttr& attr, int32_t x)
    {
        DrawAttr a = attr;
        Item_AddPolygon(Part_Graphic(part), Vtx_ListFromBox(Box {x - px(5), px(5), x + px(5), px(-5)}), &a, 0, kPolyPlain);
    }

    PlacedComp* place(int32_t mirror) { return Comp_Create(w, Comp_DesignList(w), part, 0, 0, 0.0, mirror, nullptr, nullptr); }

    Layer* bottom = nullptr;
    PartDef* part = nullptr;
};

struct MechPinCase {
    const char* name;
    int32_t mirror;
    int32_t screenY; // the pad's row: 10 pixels above the centre, below it when mirrored
    int paletteOfPad; // the flash colour it is drawn in: the top layer's, the bottom's when mirrored
    int paletteAbsent;
};

class DispMechPin : public DispComp, public ::testing::WithParamInterface<MechPinCase> {};

// A part with only a mechanical pin (no ordinary pins) still shows its pad, on the side the pad
// walks plot it: the top layer for a top pad, the bottom layer once the component is mirrored.
TEST_P(DispMechPin, MechanicalPinPadIsDrawnOnItsOwnSide)
{
    const MechPinCase& c = GetParam();
    int32_t round = addAperture(kApTypeRound, px(6), px(6));
    ASSERT_NE(Pin_Create(w, Part_MechPins(part), nullptr, px(20), px(10), kPinSinglePad, round, 0, "M1"), nullptr);
    ASSERT_NE(place(c.mirror), nullptr);
    render();
    EXPECT_EQ(at(120, c.screenY), Disp_PaletteColor(w, c.paletteOfPad));
    EXPECT_EQ(countColor(Disp_PaletteColor(w, c.paletteAbsent)), 0) << "no pad on the other side";
}

INSTANTIATE_TEST_SUITE_P(Pins, DispMechPin,
                         ::testing::Values(MechPinCase {"top", 0, 65, 0, 4},
                                           MechPinCase {"mirrored_to_bottom", 1, 85, 4, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MergedCase {
    const char* name;
    int shown;         // the editor's merged-databases view
    int itemOnShape;   // the part has a filled square on the shape layer
    int greyBox;       // the grey extents box is drawn
    bool squareOnLayer; // its square on the top layer is drawn
};

class DispMerged : public DispComp, public ::testing::WithParamInterface<MergedCase> {};

// A merged-data part whose data is hidden draws nothing on its own layers; on the shape layer it
// draws what it has there, or else its extents box in grey so that its place stays visible.
TEST_P(DispMerged, HiddenMergedPartShowsOnTheShapeLayerOrAsItsGreyBox)
{
    const MergedCase& c = GetParam();
    Layer* shapes = Layer_GetOrCreate(w->layers, 2);
    Layer_SetType(shapes, kLayerTypeBorder);
    Layer_SetColor(shapes, 6);
    Layer_SetAltColor(shapes, 7);
    line({{px(-90), px(-60)}, {px(-80), px(-60)}}, px(1), kFillRoundEnds, shapes); // gives the layer data
    Part_SetType(part, kPartShared);
    Part_SetBox(part, Box {px(-30), px(20), px(30), px(-20)});
    DrawAttr onTop {layer, -1, kFillFilled, 0};
    square(onTop, px(-15));
    if (c.itemOnShape) {
        DrawAttr onShape {shapes, -1, kFillFilled, 0};
        square(onShape, px(15));
    }
    w->settings->viewMergedPcb[kEditorCam] = c.shown;
    // Only the merged-data rule draws grey here: no component outlines.
    w->settings->viewPartOutlineTop[kEditorCam] = w->settings->viewPartOutlineBottom[kEditorCam] = 0;
    ASSERT_NE(place(0), nullptr);
    render();
    int64_t grey = countColor(kGrey);
    EXPECT_EQ(grey > 150, c.greyBox != 0) << grey << " grey pixels; the box's outline has about 200";
    EXPECT_EQ(at(85, 75) == Disp_PaletteColor(w, 2), c.squareOnLayer) << "the square on the top layer";
    if (c.itemOnShape) {
        EXPECT_EQ(at(115, 75), Disp_PaletteColor(w, 7)) << "the square on the shape layer in its draw colour";
    }
}

INSTANTIATE_TEST_SUITE_P(Merged, DispMerged,
                         ::testing::Values(MergedCase {"hidden_nothing_on_shapes", 0, 0, 1, false},
                                           MergedCase {"hidden_item_on_shapes", 0, 1, 0, false},
                                           MergedCase {"shown", 1, 1, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Component outlines follow the side switches (top solid, bottom dashed; off draws none), and the
// centroid switch adds a marker in the highlight colour at an ordinary part's centre.
TEST_F(DispComp, OutlinesFollowTheSideSwitchesAndCentroidsTheirSwitch)
{
    Part_SetBox(part, Box {px(-30), px(20), px(30), px(-20)});
    DrawAttr onTop {layer, -1, kFillFilled, 0};
    square(onTop, px(-15));
    ASSERT_NE(place(0), nullptr);
    w->settings->viewCentroids[kEditorCam] = 0;
    const struct {
        int top, bottom;
        bool grey;
    } cases[] = {{0, 0, false}, {1, 0, true}, {2, 0, true}, {0, 2, false}};
    for (const auto& k : cases) {
        w->settings->viewPartOutlineTop[kEditorCam] = k.top;
        w->settings->viewPartOutlineBottom[kEditorCam] = k.bottom;
        render();
        EXPECT_EQ(countColor(kGrey) > 150, k.grey) << "top " << k.top << " bottom " << k.bottom;
    }
    w->settings->viewPartOutlineTop[kEditorCam] = 0;
    render();
    const int64_t before = countColor(w->window->foreground);
    w->settings->viewCentroids[kEditorCam] = 1;
    render();
    EXPECT_GT(countColor(w->window->foreground), before + 10) << "the centroid marker";
}

} // namespace
