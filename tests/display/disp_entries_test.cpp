// Single-object entries: an aperture at a point (simple shapes straight onto the window, others as
// vectors in a pass), an arc with an attribute and a vertex's neighbourhood.
#include "display/disp_entries.h"
#include "display/disp_scene.h"

namespace {

constexpr int kApTypeOther = 5; // any type but the four simple ones: drawn as vectors

class DispEntries : public DispScene {};

struct ApCase {
    int type;
    int mode;
    // Colour expected at the pixel under the given point. Colours carry red in the low byte, so
    // 0x0000FF is red.
    GdiColor centre;
    const char* what;
};

const ApCase kApertures[] = {
    {kApTypeRound, kModeHighlight, kSceneHighlight, "round, highlighted"},
    {kApTypeSquare, kModeDraw, 0x0000FF, "square in the layer's flash colour"},
    {kApTypeOblong, kModeHighlight, kSceneHighlight, "oblong"},
    {kApTypeOther, kModeHighlight, kSceneHighlight, "other shape as vectors"},
};

class DispApertureAt : public DispEntries, public ::testing::WithParamInterface<ApCase> {};

TEST_P(DispApertureAt, IsDrawnAtThePointInTheModesColour)
{
    const ApCase& c = GetParam();
    // The aperture is 12 by 8 pixels, so drawn about its centre it reaches 6 pixels left and right
    // and 4 up and down.
    int32_t index = addAperture(c.type, px(12), px(8));
    clear();
    Disp_DrawApertureAt(w, px(20), px(10), index, layer, c.mode);
    // The point (20, 10) is pixel (100 + 20, 75 - 10) = (120, 65). The right edge lies near 126,
    // so the probe at 129 below is 3 pixels clear of it.
    EXPECT_EQ(at(120, 65), c.centre) << c.what;
    EXPECT_EQ(at(120 + 9, 65), kSceneBackground) << c.what << ": 6 pixels to each side";
    // The drag is drawn over the finished aperture, not over an empty window, so the comparison
    // also covers XOR on coloured pixels.
    std::vector<uint32_t> before = pixels();
    Disp_DrawApertureAt(w, px(20), px(10), index, layer, kModeDrag);
    EXPECT_NE(pixels(), before) << c.what;
    Disp_DrawApertureAt(w, px(20), px(10), index, layer, kModeDrag);
    EXPECT_EQ(pixels(), before) << c.what << ": the drag drawn twice leaves no trace";
}

INSTANTIATE_TEST_SUITE_P(Shapes, DispApertureAt, ::testing::ValuesIn(kApertures));

TEST_F(DispEntries, UndefinedDcodeDrawsNothing)
{
    clear();
    // Two ways to have no aperture: a negative index, and 42, at which this test has added none.
    Disp_DrawApertureAt(w, 0, 0, -1, layer, kModeHighlight);
    Disp_DrawApertureAt(w, 0, 0, 42, layer, kModeHighlight);
    EXPECT_EQ(countColor(kSceneHighlight), 0);
}

TEST_F(DispEntries, VertexNeighbourhoodIsTheTwoSegmentsAtTheVertex)
{
    // On screen the vertices are (40, 75), (80, 75), (120, 55) and (160, 55), and each of the
    // three probes below is the middle of one segment.
    Item* wire = line({{px(-60), 0}, {px(-20), 0}, {px(20), px(20)}, {px(60), px(20)}}, 0, 0);
    // The second vertex is an inner one, so it has a segment on both sides.
    const Vertex* second = Vtx_Next(Vtx_First(wire->line.vertices));
    clear();
    EXPECT_NE(Disp_DrawVertexNeighbourhood(w, wire, second, kModeHighlight), -1);
    EXPECT_EQ(at(60, 75), kSceneHighlight) << "the segment into the vertex";
    EXPECT_EQ(at(100, 65), kSceneHighlight) << "the segment out of it";
    EXPECT_EQ(at(140, 55), kSceneBackground) << "the last segment is not a neighbour";
}

TEST_F(DispEntries, ArcWithAttributeIsDrawnCounterClockwise)
{
    DrawAttr attr {layer, -1, 0, 0};
    // The arc runs from (30, 0) to (-30, 0) about the origin. Counter-clockwise it passes pixel
    // (100, 45), clockwise it would pass (100, 105).
    ArcPoints arc {0, 0, px(30), px(30), 0, px(-30), 0}; // the upper half
    clear();
    Disp_DrawArcWithAttr(w, &arc, &attr, kModeHighlight);
    EXPECT_EQ(at(100, 45), kSceneHighlight) << "the top of the arc";
    EXPECT_EQ(at(100, 105), kSceneBackground) << "not the lower half";
}

} // namespace
