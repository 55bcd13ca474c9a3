// The plate stack: default layout and thicknesses, the grid plate, the snap to the probe grid
// (halves away from zero) and a plate centred on a box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "model/tf_fixture.h"
#include "model/tf_parts.h"
#include "model/tf_probe.h"
#include "model/tf_stack.h"

namespace {

// Exercises the plate list, the probe grid and the pin definition labels on small records built by
// hand, with no design behind them. Each test calls Mem_Init before it creates a record and gives
// its records back at the end. Plates form a linked list through next, which this helper flattens
// into a vector so that a whole layout compares in one expectation.
std::vector<int32_t> typesOf(const TfPlate* list)
{
    std::vector<int32_t> types;
    for (const TfPlate* p = list; p; p = p->next)
        types.push_back(p->type);
    return types;
}

} // namespace

TEST(TfStack, LayoutTypesPlatesByPositionTheLastOfThreeOrMoreAGrid)
{
    Mem_Init();
    const int32_t S = kTfPlateSpacing, B = kTfPlateBoard, G = kTfPlateGuide, R = kTfPlateGrid;
    // Row n - 1 is the layout of n plates. The total matters as well as the position: the fourth
    // plate is a grid in a stack of four but a guide in a stack of five.
    const std::vector<std::vector<int32_t>> expected = {
        {S}, {S, B}, {S, B, R}, {S, B, S, R}, {S, B, S, G, R}, {S, B, S, G, S, R}, {S, B, S, G, S, G, R}};
    for (size_t n = 1; n <= expected.size(); ++n) {
        TfPlate* list = nullptr;
        for (size_t i = 0; i < n; ++i)
            Tf_PlateAppend(&list, Tf_PlateNew());
        Tf_PlateStackLayout(list);
        EXPECT_EQ(typesOf(list), expected[n - 1]) << n << " plates";
        int32_t id = 0;
        for (const TfPlate* p = list; p; p = p->next) {
            // Ids run from 1 in list order, without gaps.
            EXPECT_EQ(p->id, ++id);
            if (p->type == kTfPlateSpacing) {
                EXPECT_EQ(p->material, kTfMaterialAir);
                EXPECT_EQ(p->breakout, 0);
            }
        }
        Tf_PlateListClear(&list);
    }
}

TEST(TfStack, AddAppendsPairsWithDefaultThicknesses)
{
    Mem_Init();
    TfPlate* list = nullptr;
    EXPECT_EQ(Tf_PlateStackAdd(nullptr, 3), 0);
    // The answer counts plates, not pairs, so 3 pairs give 6.
    EXPECT_EQ(Tf_PlateStackAdd(&list, 3), 6);
    const std::vector<int32_t> thick = {2540000, 1587500, 2540000, 1270000, 2540000, 2374900};
    std::vector<int32_t> got;
    for (const TfPlate* p = list; p; p = p->next)
        got.push_back(p->thick);
    EXPECT_EQ(got, thick);
    EXPECT_EQ(Tf_PlateStackHeight(list), 2540000 * 3 + 1587500 + 1270000 + 2374900);
    EXPECT_EQ(Tf_PlateStackHeight(nullptr), 0);
    Tf_PlateListClear(&list);
}

TEST(TfStack, GridPlateFallsBackOnALastBoardPlateOnly)
{
    Mem_Init();
    TestFixture f{};
    Tf_PlateStackAdd(&f.plates, 1); // Spacing, Board
    EXPECT_EQ(Tf_GridPlate(&f), f.plates->next) << "ends in a board plate";
    Tf_PlateListClear(&f.plates);
    Tf_PlateStackAdd(&f.plates, 2); // Spacing, Board, Spacing, Grid
    // Retyping the last plate leaves the stack without a grid. The board in second place must not
    // be picked, since only the last plate can stand in.
    Tf_PlateSetType(f.plates->next->next->next, kTfPlateGuide);
    EXPECT_EQ(Tf_GridPlate(&f), nullptr) << "ends in a guide plate";
    Tf_PlateListClear(&f.plates);
}

TEST(TfStack, SnapRoundsHalvesAwayFromZero)
{
    Mem_Init();
    TestFixture f{};
    TfGrid* g = Tf_GridNew();
    g->sx = g->sy = 5;
    Tf_GridAppend(&f.grids, g);
    // With a spacing of 5, -8 lies 1.6 steps below zero and goes to -10. Adding half a step and
    // truncating would give -5, so negative values need their own rows.
    const int32_t rows[][2] = {{-7, -5}, {-8, -10}, {12, 10}, {13, 15}, {-12, -10}, {-13, -15}, {0, 0}};
    for (const auto& r : rows) {
        GeomPoint p{r[0], r[0]};
        Tf_SnapToGrid(&f, &p);
        EXPECT_EQ(p.x, r[1]) << r[0];
        EXPECT_EQ(p.y, r[1]) << r[0];
    }
    // The fixture's list holds this same record, so the change takes effect at once. Each axis
    // snaps by its own spacing.
    g->sx = 0;
    GeomPoint p{7, 7};
    Tf_SnapToGrid(&f, &p);
    EXPECT_EQ(p.x, 7) << "a spacing of 0 leaves the point";
    EXPECT_EQ(p.y, 5);
    Tf_GridsClear(&f.grids);
}

TEST(TfStack, PlateCentreKeepsTheSizeAndSnapsTheCorner)
{
    Mem_Init();
    TestFixture f{};
    TfGrid* g = Tf_GridNew();
    g->sx = g->sy = 1000;
    Tf_GridAppend(&f.grids, g);
    TfPlate* p = Tf_PlateNew();
    // Box takes xmin, ymax, xmax, ymin, so this plate is 6000 wide and 4000 high.
    p->rect = Box{0, 4000, 6000, 0};
    // Box centre (10,300, 5,200): corner (7,300, 3,200) snaps to (7,000, 3,000).
    Tf_PlateCentre(&f, p, 0, 10400, 20600, 0);
    EXPECT_EQ(p->rect.xmin, 7000);
    EXPECT_EQ(p->rect.ymin, 3000);
    // The far corner is the snapped corner plus the old size: 7000 + 6000 and 3000 + 4000.
    EXPECT_EQ(p->rect.xmax, 13000);
    EXPECT_EQ(p->rect.ymax, 7000);
    int32_t w = 0, h = 0;
    Tf_PlateSize(p, &w, &h);
    EXPECT_EQ(w, 6000);
    EXPECT_EQ(h, 4000);
    // The plate never joined the fixture's list, so it is freed on its own.
    Tf_PlateFree(p);
    Tf_GridsClear(&f.grids);
}

TEST(TfStack, DefinitionLabelCarriesIdAndShaftAndReadsBack)
{
    Mem_Init();
    // The buffer starts non-empty to show that a null definition clears it.
    char label[80] = "x";
    EXPECT_STREQ(Tf_PinDefLabel(nullptr, nullptr, label, sizeof label), "");
    TfPinDef* def = Tf_PinDefNew();
    def->id = 7;
    def->shaftDia = 254000;
    Tf_PinDefLabel(nullptr, def, label, sizeof label);
    // Searching back from position 0 matches only at the very start of the label.
    EXPECT_EQ(std::string(label).rfind("7 - ", 0), 0u) << label;
    EXPECT_NE(std::string(label).find('('), std::string::npos) << label;
    EXPECT_EQ(Tf_PinDefIdOfLabel(label), 7);
    EXPECT_EQ(Tf_PinDefIdOfLabel("12 - 0.5(mm)"), 12);
    EXPECT_EQ(Tf_PinDefIdOfLabel(""), 0);
    EXPECT_EQ(Tf_PinDefIdOfLabel(nullptr), 0);
    Tf_PinDefFree(def);
}
