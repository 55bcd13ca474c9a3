// The NC data queries: hit counts with and without step images and placed parts, the n-th hit
// across elements, the first layers of a type, the highest tool of a kind, point owners.
#include "ncdata/nc_query.h"

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "model/comp.h"
#include "model/list.h"
#include "model/part_def.h"
#include "ncdata/nc_services.h"
#include "nc_design_fixture.h"

namespace {

// Step between neighbouring hits along x, so a test can tell which hit a search returned from its
// x alone: with x0 = 0, the tenth hit lies at 9 * kQMil.
constexpr int32_t kQMil = 12700;

// Adds hits to the workspace w_ of the base fixture either directly, through path(), or through
// placed parts, through placePart(). The image count and the editor mode are switched separately,
// so one test can query the same data under several settings.
class NcQueryTest : public NcDesignTest {
protected:
    void TearDown() override
    {
        // Nc_Services() takes no workspace, so a count installed by setImages() would outlive this
        // test and multiply the hits of later ones.
        Nc_Services().panelImageCount = [](const Workspace*) { return int32_t {0}; };
        NcDesignTest::TearDown();
    }
    // Appends one element with its hits in a row on y = 0. With hits = 0 the element stays empty,
    // for tests that need an element without points or add points of another kind themselves.
    NcElement* path(Layer* layer, int32_t type, int32_t tool, int hits, int32_t x0 = 0, int panel = 0)
    {
        NcElement* e = Nc_AppendElement(layer, Nc_NewElement(type, tool, panel));
        for (int i = 0; i < hits; ++i)
            Nc_AddPoint(e, kNcHit, x0 + i * kQMil, 0);
        return e;
    }
    void setImages(int32_t n)
    {
        // The lambda below captures nothing and can therefore read only a variable with static
        // storage. The count holds until the next call or TearDown().
        static int32_t count;
        count = n;
        Nc_Services().panelImageCount = [](const Workspace*) { return count; };
    }
    // The NC editor entered from the panel editor, or not.
    void setPanelMode(bool on)
    {
        w_->editorMode = kEditorNc;
        Nc_State(w_)->enteredFromPanel = on ? 1 : 0;
    }
    // A shared part placed `placed` times with `hits` hits of the tool on the layer.
    void placePart(Layer* layer, int32_t tool, int hits, int placed)
    {
        // An ASSERT in this helper leaves only the helper, not the test that called it.
        PartDef* part = Part_Add(Dsn_Of(w_)->partLibs[0], "P1");
        ASSERT_NE(part, nullptr);
        part->type = kPartShared;
        // The part's NC data is a chain of entries, each naming a layer and holding its own
        // element list. This single entry is both first and last, and assigning it whole leaves no
        // field of the raw allocation unset.
        auto* entry = static_cast<PartNcEntry*>(Mem_Alloc(sizeof(PartNcEntry)));
        *entry = PartNcEntry {layer, Node_NewList(), nullptr};
        part->ncFirst = part->ncLast = entry;
        NcElement* e = Nc_AppendToList(entry->elements, Nc_NewElement(kNcPlatedDrill, tool, 0));
        for (int i = 0; i < hits; ++i)
            Nc_AddPoint(e, kNcHit, i * kQMil, kQMil);
        for (int i = 0; i < placed; ++i)
            ASSERT_NE(Comp_Create(w_, Comp_DesignList(w_), part, i * kQMil, 0, 0.0, 0, nullptr, nullptr), nullptr);
    }
};

TEST_F(NcQueryTest, LayerCountsTakeTheImagesAndHitCountsDoNot)
{
    Layer* layer = NcTest_AddNcLayer(w_, 0, {10, 20, 30});
    path(layer, kNcPlatedDrill, 3, 10);
    w_->drawAttr->layer = layer;
    // The factor is the image count but at least one: 0 and 1 images both give 10, while 4 images
    // give 4 * 10 = 40.
    struct Row {
        int32_t images, layerCount, hitCount;
    } rows[] = {{0, 10, 10}, {1, 10, 10}, {2, 20, 10}, {4, 40, 10}};
    for (const Row& r : rows) {
        setImages(r.images);
        EXPECT_EQ(NcEd_CountActiveLayerHits(w_, 3, 0), r.layerCount) << r.images << " images";
        EXPECT_EQ(NcEd_CountToolHits(w_, layer, 3), r.hitCount) << r.images << " images";
    }
    EXPECT_EQ(NcEd_CountActiveLayerHits(w_, 3, 2), 0) << "plated hits do not pass the unplated filter";
    // The loop's last row left 4 images set, so the table count is multiplied as well: 10 * 4 =
    // 40.
    EXPECT_EQ(NcEd_CountTableHits(w_, 1, 3, 1), 40);
    EXPECT_EQ(NcEd_CountTableHits(w_, 2, 3, 0), 0) << "no table of that number";
}

// The points here are of kind kNcHit, yet the element's type decides: a mill path has no drill
// hits. Only the layer count with filter 0 takes in its three points.
TEST_F(NcQueryTest, MillElementsCountOnlyWithEveryType)
{
    Layer* layer = NcTest_AddNcLayer(w_, 0, {10});
    NcElement* mill = path(layer, kNcMillPath, 1, 3);
    EXPECT_EQ(NcEd_HitCount(mill), 0);
    EXPECT_EQ(NcEd_CountToolHits(w_, layer, 1), 0);
    EXPECT_EQ(NcEd_CountLayerHits(w_, layer, 1, 0), 3);
    EXPECT_EQ(NcEd_CountLayerHits(w_, layer, 1, 1), 0);
}

TEST_F(NcQueryTest, PlacedPartsCountPerComponentOutsidePanelMode)
{
    Layer* layer = NcTest_AddNcLayer(w_, 0, {10});
    path(layer, kNcPlatedDrill, 1, 3);
    placePart(layer, 1, 5, 2);
    setPanelMode(false);
    // The layer's own 3 hits plus 5 for each of the 2 components make 13; the part count below
    // leaves out the 3. Index 13 is thus the last one found, and 14 is one too many.
    EXPECT_EQ(NcEd_CountToolHits(w_, layer, 1), 13);
    EXPECT_EQ(NcEd_CountPartHits(w_, layer, 1, 0), 10);
    const NcElement* e = nullptr;
    const NcPoint* p = nullptr;
    EXPECT_TRUE(NcEd_FindToolHit(w_, layer, 1, 13, &e, &p)) << "the second component's last hit";
    EXPECT_FALSE(NcEd_FindToolHit(w_, layer, 1, 14, &e, &p));
    // The layer's own elements were made with panel 0 and drop out together with the parts, hence
    // 0 rather than 3. The part data tests below still look at the parts.
    setPanelMode(true);
    EXPECT_EQ(NcEd_CountToolHits(w_, layer, 1), 0) << "panel mode: the panel's elements only";
    EXPECT_TRUE(NcEd_PartsHaveDrillData(w_));
    EXPECT_FALSE(NcEd_PartsHaveMillData(w_));
}

TEST_F(NcQueryTest, TheNthHitRunsAcrossElementsFromOne)
{
    Layer* layer = NcTest_AddNcLayer(w_, 0, {10});
    NcElement* first = path(layer, kNcPlatedDrill, 1, 10);
    NcElement* second = path(layer, kNcUnplatedDrill, 1, 5, 100 * kQMil);
    // Index 0 is taken like 1. The first element covers 1 to 10, so 11 is the first hit of the
    // second element and 15 its last.
    struct Row {
        int32_t index;
        const NcElement* element;
        int32_t x;
    } rows[] = {{11, second, 100 * kQMil}, {0, first, 0}, {1, first, 0}, {10, first, 9 * kQMil},
                {15, second, 104 * kQMil}, {16, nullptr, 0}};
    for (const Row& r : rows) {
        // Starts out non-null, so the row for index 16 shows that a failed search sets the element
        // to null instead of leaving the old one.
        const NcElement* e = first;
        const NcPoint* p = nullptr;
        EXPECT_EQ(NcEd_FindToolHit(w_, layer, 1, r.index, &e, &p), r.element != nullptr) << r.index;
        EXPECT_EQ(e, r.element) << r.index;
        EXPECT_EQ(p ? p->x : 0, r.x) << r.index;
    }
    // 12 lies past the 10 hits of this element, so 2 is left to look for in the next one. A search
    // can thus pass one index from element to element.
    int32_t index = 12;
    EXPECT_FALSE(NcEd_TakeHitOfElement(first, &index, nullptr, nullptr));
    EXPECT_EQ(index, 2) << "lowered by the element's hits";
    const NcElement* e = nullptr;
    const NcPoint* p = nullptr;
    EXPECT_TRUE(NcEd_FindTableToolHit(w_, 1, 1, 12, &e, &p));
    EXPECT_EQ(e, second);
}

TEST_F(NcQueryTest, FirstLayersAndDataTests)
{
    Layer* two = NcTest_AddNcLayer(w_, 2, {10});
    Layer* six = NcTest_AddNcLayer(w_, 6, {10});
    Layer* nine = NcTest_AddNcLayer(w_, 9, {10});
    // Layer 6 gets its circle before layer 2 does, so the answer for circles drops from 6 to 2
    // later: the lowest layer number wins, not the element added first.
    path(six, kNcMillCircle, 1, 1);
    EXPECT_EQ(NcEd_FirstNcLayerWith(w_, kNcMillCircle), 6);
    path(nine, kNcMillSlot, 1, 1);
    path(two, kNcMillCircle, 1, 1);
    EXPECT_EQ(NcEd_FirstNcLayerWith(w_, kNcMillSlot), 9);
    EXPECT_EQ(NcEd_FirstNcLayerWith(w_, kNcMillCircle), 2);
    // 0 can be a layer number, so the number query reports none as -1, while the queries returning
    // a layer give null.
    EXPECT_EQ(NcEd_FirstNcLayerWith(w_, kNcPlatedDrill), -1);
    EXPECT_EQ(NcEd_FirstMillLayer(w_), two);
    EXPECT_EQ(NcEd_FirstDrillLayer(w_), nullptr);
    path(nine, kNcDrillSlot, 4, 2);
    EXPECT_TRUE(NcEd_LayerToolHasUnplatedHits(nine, 4)) << "a drill slot alone";
    EXPECT_FALSE(NcEd_LayerToolHasPlatedHits(nine, 4));
    EXPECT_FALSE(NcEd_LayerHasDrillPaths(nine));
    EXPECT_TRUE(NcEd_LayerHasDrillHits(nine));
    EXPECT_EQ(NcEd_FirstDrillLayer(w_), nine);
    // Made without plain hits, the element holds only a link point. That counts as a plated hit of
    // the tool but not as a plain one.
    NcElement* linked = path(six, kNcPlatedDrill, 1, 0);
    Nc_AddPoint(linked, kNcPairA, 0, 0);
    EXPECT_TRUE(NcEd_LayerToolHasPlatedHits(six, 1));
    EXPECT_FALSE(NcEd_LayerToolHasPlainHits(six, 1)) << "a pilot link is no HIT";
    EXPECT_FALSE(NcEd_LayerHasCompensatedPath(six));
}

TEST_F(NcQueryTest, HighestToolTakesTheFirstOfTheGreatestIdAboveZero)
{
    Layer* layer = NcTest_AddNcLayer(w_, 0, {});
    NcToolTable* t = layer->ncTable;
    // Tools 2 and 3 tie at id 9 and the first is kept. Tool 4 has a greater id but no element, so
    // it wins only among defined tools. The queries compare ids but return the tool number.
    struct Tool {
        int32_t number, id, type;
        bool used;
    } tools[] = {{1, 4, kNcTypeDrill, true}, {2, 9, kNcTypeDrill, true}, {3, 9, kNcTypeEither, true},
                 {4, 12, kNcTypeDrill, false}, {5, 20, kNcTypeMill, true}, {6, -3, kNcTypeDrill, true}};
    for (const Tool& d : tools) {
        NcTool* tool = Nc_AddTool(t, d.number, 10);
        tool->id = d.id;
        tool->type = d.type;
        if (d.used)
            path(layer, kNcPlatedDrill, d.number, 1);
    }
    EXPECT_EQ(NcEd_HighestUsedTool(w_, 1, kNcTypeDrill), 2);
    EXPECT_EQ(NcEd_HighestDefinedTool(w_, 1, kNcTypeDrill), 4);
    // Asking for Either admits tools of every type here, so the mill tool 5 with id 20 beats the
    // drills.
    EXPECT_EQ(NcEd_HighestUsedTool(w_, 1, kNcTypeEither), 5);
    EXPECT_EQ(NcEd_HighestUsedTool(w_, 1, kNcTypeMill), 5);
    EXPECT_EQ(NcEd_HighestUsedTool(w_, 7, kNcTypeDrill), 0) << "no such table";
    EXPECT_EQ(NcEd_FirstToolOfType(t, kNcTypeMill)->number, 3) << "Either fits mill";
    EXPECT_FALSE(NcTool_IsToolUsed(w_, t, 4));
}

TEST_F(NcQueryTest, PointOwners)
{
    Layer* layer = NcTest_AddNcLayer(w_, 0, {10});
    // An element with an empty point list stands before the drill, so the owner search has to pass
    // over it, and a null point must not match it.
    NcElement* stop = path(layer, kNcOptionalStop, 0, 0);
    NcElement* drill = path(layer, kNcPlatedDrill, 1, 3);
    const NcPoint* second = static_cast<const NcPoint*>(drill->points->head)->next;
    EXPECT_TRUE(NcEd_ListHoldsPoint(drill->points, second));
    EXPECT_FALSE(NcEd_ListHoldsPoint(nullptr, second));
    EXPECT_EQ(NcEd_FindPointListOwner(layer, second), drill);
    EXPECT_EQ(NcEd_FindPointListOwner(layer, nullptr), nullptr);
    EXPECT_EQ(NcEd_FindPointListElement(w_, drill->points), drill);
    EXPECT_NE(NcEd_FindPointListElement(w_, drill->points), stop);
}

} // namespace
