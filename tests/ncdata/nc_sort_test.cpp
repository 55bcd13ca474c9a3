// The drill and mill sorts: the band cost, the walk's ties between groups and elements, slot
// reversal, the tool's elements standing together where its first stood, the first/last sort,
// the mill sort by entry and exit points, and no hit lost or duplicated.
#include "ncdata/nc_sort.h"

#include <algorithm>
#include <climits>
#include <sstream>
#include <random>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "model/list.h"
#include "ncdata/internal/nc_sort_hits.h"
#include "ncdata/nc_services.h"
#include "nc_design_fixture.h"

namespace {

// A text of the element order: per element its type and tool, and its hits' x in units of 1,000.
std::string order(const Layer* layer)
{
    std::string out;
    for (const NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next) {
        out += out.empty() ? "" : " ";
        out += std::to_string(e->type) + "/" + std::to_string(e->tool);
        if (e->type == kNcPlatedDrill || e->type == kNcUnplatedDrill) {
            out += ":";
            for (auto* p = static_cast<const NcPoint*>(e->points->head); p; p = p->next)
                out += std::to_string(p->x / 1000) + (p->next ? "," : "");
        }
    }
    return out;
}

class NcSortTest : public NcDesignTest {
protected:
    // The NC editor entered from the panel, whose two step images lie 1,000,000 apart in x.
    void enterPanelNcMode()
    {
        static const int32_t offsets[] = {0, 1000000};
        Nc_Services().panelImageCount = [](const Workspace*) { return int32_t {2}; };
        Nc_Services().panelImageAt = [](const Workspace*, int32_t i) -> const void* {
            return i >= 0 && i < 2 ? &offsets[i] : nullptr;
        };
        Nc_Services().mapImagePoint = [](const Workspace*, const void* image, GeomPoint* p) {
            p->x += *static_cast<const int32_t*>(image);
        };
        w_->editorMode = kEditorNc;
        Nc_State(w_)->enteredFromPanel = 1;
    }
    static void leavePanelNcMode()
    {
        Nc_Services().panelImageCount = [](const Workspace*) { return int32_t {0}; };
        Nc_Services().panelImageAt = [](const Workspace*, int32_t) -> const void* { return nullptr; };
        Nc_Services().mapImagePoint = [](const Workspace*, const void*, GeomPoint*) {};
    }
    NcElement* path(Layer* layer, int32_t type, int32_t tool, std::initializer_list<GeomPoint> hits)
    {
        NcElement* e = Nc_AppendElement(layer, Nc_NewElement(type, tool, 0));
        for (GeomPoint p : hits)
            Nc_AddPoint(e, kNcHit, p.x, p.y);
        return e;
    }
    NcElement* bodyElement(Layer* layer, int32_t type, int32_t tool, int32_t x, int32_t y, int32_t x2 = 0, int32_t y2 = 0)
    {
        NcElement* e = Nc_AppendElement(layer, Nc_NewElement(type, tool, 0));
        e->values.body[0] = x;
        e->values.body[1] = y;
        e->values.body[2] = x2;
        e->values.body[3] = y2;
        return e;
    }
};

TEST(NcSortCost, BandsFavourTheScanDirection)
{
    struct Row {
        int method;
        int32_t x, y;
        int64_t cost;
    } rows[] = {
        {kNcSortScanX, 0, -1000000, 317500},  {kNcSortScanX, 400000, 0, 400000}, {kNcSortScanX, 0, 1000000, 1682500},
        {kNcSortScanX, 0, -317500, 317500},   {kNcSortScanX, 0, 317500, 317500}, {kNcSortScanY, -1000000, 0, 317500},
        {kNcSortScanY, 1000000, 0, 1682500},  {kNcSortClosest, 0, -1000000, 1000000}, {kNcSortClosest, 3000, 4000, 5000},
    };
    for (const Row& r : rows)
        EXPECT_EQ(NcEd_SortCost(NcSortParams {r.method, 317500}, 0, 0, r.x, r.y), r.cost)
            << "method " << r.method << " to " << r.x << "," << r.y;
    EXPECT_EQ(NcEd_SortCost(NcSortParams {kNcSortScanX, 0}, 2147483647, 2147483647, -2147483647 - 1, -2147483647 - 1),
              int64_t {2147483647} - 4294967295LL)
        << "64-bit: the bonus exceeds the (narrowed) distance's 32 bits";
}

TEST_F(NcSortTest, ClosestWalkTakesTheNearestAndTheEarlierOnATie)
{
    Layer* layer = NcTest_AddNcLayer(w_, 0, {10000, 20000});
    path(layer, kNcPlatedDrill, 2, {{50000, 0}});
    path(layer, kNcPlatedDrill, 1, {{30000, 0}, {10000, 0}});
    path(layer, kNcMillPath, 1, {{0, 0}});
    path(layer, kNcPlatedDrill, 1, {{-10000, 0}, {20000, 0}});
    NcEd_SortDrillElements(w_, layer, 0, 0, kNcSortClosest, 0);
    // From 0: 10 and -10 tie, the earlier in the list (10) wins; then 20, 30, then -10 (40 away).
    // The tool's hits take the place of its first drill element; the mill path keeps its place
    // after them; tool 2's single hit stays first.
    EXPECT_EQ(order(layer), "2/2:50 2/1:10,20,30,-10 1/1");
}

TEST_F(NcSortTest, ScanXTakesTheBandBelowFirst)
{
    Layer* layer = NcTest_AddNcLayer(w_, 0, {10000});
    path(layer, kNcPlatedDrill, 1, {{0, 1000000}, {400000, 0}, {0, -1000000}});
    NcEd_SortDrillElements(w_, layer, 0, 0, kNcSortScanX, 635000);
    const NcPoint* p = static_cast<const NcPoint*>(Nc_FirstElement(layer->ncElements)->points->head);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->y, -1000000) << "the hit below costs 317,500, the one beside 400,000";
}

TEST_F(NcSortTest, HitsBeatTextsBeatSlotsBeatCirclesOnEqualCost)
{
    Layer* layer = NcTest_AddNcLayer(w_, 0, {10000});
    bodyElement(layer, kNcDrillSlot, 1, 5000, 0, 9000, 0);
    bodyElement(layer, kNcDrilledText, 1, 5000, 0);
    path(layer, kNcPlatedDrill, 1, {{5000, 0}});
    NcEd_SortDrillElements(w_, layer, 0, 0, kNcSortClosest, 0);
    EXPECT_EQ(order(layer), "2/1:5 4/1 6/1");
}

TEST_F(NcSortTest, ASlotWhoseEndIsNearerIsReversed)
{
    Layer* layer = NcTest_AddNcLayer(w_, 0, {10000});
    NcElement* reversed = bodyElement(layer, kNcDrillSlot, 1, 90000, 0, 10000, 0);
    NcElement* level = bodyElement(layer, kNcDrillSlot, 1, 200000, 50000, 200000, -50000);
    NcEd_SortDrillElements(w_, layer, 0, 0, kNcSortClosest, 0);
    EXPECT_EQ(reversed->values.body[0], 10000) << "start and end exchanged";
    EXPECT_EQ(reversed->values.body[2], 90000);
    EXPECT_EQ(level->values.body[1], 50000) << "both ends cost the same from the first slot's exit: kept";
    EXPECT_EQ(Nc_FirstElement(layer->ncElements), reversed);
}

TEST_F(NcSortTest, FirstAndLastHitsEndTheToolsWalk)
{
    Layer* layer = NcTest_AddNcLayer(w_, 0, {10000});
    path(layer, kNcPlatedDrill, 1, {{10000, 0}, {20000, 0}, {30000, 0}, {40000, 0}});
    // First 30 (picked near 30.5), last 10: the walk between runs from the start 0.
    EXPECT_EQ(NcEd_SortDrillFirstLast(w_, layer, 1, 10000, 30500, 0, 10000, 0, 0, 0, kNcSortClosest, 0), 0);
    EXPECT_EQ(order(layer), "2/1:30,20,40,10");
    EXPECT_EQ(NcEd_SortDrillFirstLast(w_, layer, 1, 10000, 500000, 0, 10000, 0, 0, 0, kNcSortClosest, 0), 5);
    EXPECT_EQ(NcEd_SortDrillFirstLast(w_, layer, 1, 10000, 30000, 0, 500000, 0, 0, 0, kNcSortClosest, 0), 6);
    EXPECT_EQ(NcEd_SortDrillFirstLast(w_, layer, 1, 10000, 30000, 0, 30000, 0, 0, 0, kNcSortClosest, 0), 6)
        << "the same hit for both";
    EXPECT_EQ(order(layer), "2/1:30,20,40,10") << "unchanged after a failure";
}

TEST_F(NcSortTest, TheNearerCircleIsTakenFirst)
{
    Layer* layer = NcTest_AddNcLayer(w_, 0, {10000});
    NcElement* near = path(layer, kNcDrillCircle, 1, {{100000, 0}, {200000, 0}});
    NcElement* far = path(layer, kNcDrillCircle, 1, {{800000, 0}, {900000, 0}});
    NcElement* nearer = path(layer, kNcDrillCircle, 1, {{50000, 0}, {60000, 0}});
    NcEd_SortDrillElements(w_, layer, 0, 0, kNcSortClosest, 0);
    EXPECT_EQ(Nc_FirstElement(layer->ncElements), nearer);
    EXPECT_EQ(nearer->next, near);
    EXPECT_EQ(near->next, far);
}

TEST_F(NcSortTest, AReversedSlotIsRegenerated)
{
    Layer* layer = NcTest_AddNcLayer(w_, 0, {10000});
    NcElement* slot = bodyElement(layer, kNcDrillSlot, 1, 90000, 0, 10000, 0);
    NcEd_SortDrillElements(w_, layer, 0, 0, kNcSortClosest, 0);
    EXPECT_EQ(slot->regenerate, 0) << "regenerated after the sort";
    ASSERT_NE(slot->points->head, nullptr);
    EXPECT_LT(static_cast<const NcPoint*>(slot->points->head)->x, 50000) << "its hits now start at the near end";
}

TEST_F(NcSortTest, ALastHitAloneInItsPathLeavesNoEmptyElement)
{
    Layer* layer = NcTest_AddNcLayer(w_, 0, {10000});
    path(layer, kNcPlatedDrill, 1, {{10000, 0}, {20000, 0}});
    path(layer, kNcUnplatedDrill, 1, {{30000, 0}});
    EXPECT_EQ(NcEd_SortDrillFirstLast(w_, layer, 1, 10000, 20000, 0, 30000, 0, 0, 0, kNcSortClosest, 0), 0);
    EXPECT_EQ(order(layer), "2/1:20,10 3/1:30");
    EXPECT_FALSE(NcEd_DeleteIfNoHits(w_, nullptr, Nc_FirstElement(layer->ncElements)));
    EXPECT_FALSE(NcEd_DeleteIfNoHits(w_, layer->ncElements, Nc_FirstElement(layer->ncElements))) << "it has hits";
    NcElement* empty = Nc_AppendElement(layer, Nc_NewElement(kNcPlatedDrill, 1, 0));
    EXPECT_TRUE(NcEd_DeleteIfNoHits(w_, layer->ncElements, empty));
    EXPECT_EQ(order(layer), "2/1:20,10 3/1:30");
}

TEST_F(NcSortTest, MillSortLeavesDrillElementsOfTheSameToolNumber)
{
    Layer* layer = NcTest_AddNcLayer(w_, 0, {10000});
    NcElement* drill = path(layer, kNcPlatedDrill, 1, {{5000, 0}});
    NcElement* path2 = path(layer, kNcMillPath, 1, {{700000, 0}, {800000, 0}});
    NcElement* circle = path(layer, kNcMillCircle, 1, {{100000, 0}, {100000, 0}});
    NcEd_SortMillElements(w_, layer, 0, 0);
    EXPECT_EQ(Nc_FirstElement(layer->ncElements), drill) << "not a mill element";
    EXPECT_EQ(drill->next, circle) << "the mill circle's entry is nearer";
    EXPECT_EQ(circle->next, path2);
}

// Panel NC mode with two images (the second 1,000,000 to the right): the board's drill path moves
// as one block, entered where the first image places its first hit.
TEST_F(NcSortTest, PanelModeMovesTheBoardElementsAsOneBlock)
{
    enterPanelNcMode();
    Layer* layer = NcTest_AddNcLayer(w_, 0, {10000});
    NcElement* panelFar = Nc_AppendElement(layer, Nc_NewElement(kNcPlatedDrill, 1, 1));
    Nc_AddPoint(panelFar, kNcHit, 3000000, 0);
    NcElement* board = path(layer, kNcPlatedDrill, 1, {{400000, 0}, {100000, 0}});
    NcElement* panelNear = Nc_AppendElement(layer, Nc_NewElement(kNcPlatedDrill, 1, 1));
    Nc_AddPoint(panelNear, kNcHit, 200000, 0);
    NcEd_SortDrillElements(w_, layer, 0, 0, kNcSortClosest, 0);
    // From 0: the block's entry (400,000 in the first image) is farther than the panel hit at
    // 200,000; after it the block, whose exit is 1,100,000 in the last image; then 3,000,000.
    EXPECT_EQ(order(layer), "2/1:200 2/1:400,100 2/1:3000");
    EXPECT_EQ(Nc_FirstElement(layer->ncElements)->next, board) << "the board's element itself, unchanged";
    leavePanelNcMode();
}

// The mill sort in panel mode: the board's routs go as one block entered at its first rout's
// entry in the first image (400,000, 0), nearer the start than the panel's rout at 600,000, which
// follows the block's exit in the last image (1,100,000); the one at 3,000,000 comes last.
TEST_F(NcSortTest, PanelModeMillSortMovesTheBoardRoutsAsOneBlock)
{
    enterPanelNcMode();
    Layer* layer = NcTest_AddNcLayer(w_, 0, {10000});
    NcElement* panelFar = path(layer, kNcMillPath, 1, {{3000000, 0}, {3100000, 0}});
    panelFar->panel = 1;
    NcElement* board = path(layer, kNcMillPath, 1, {{400000, 0}, {100000, 0}});
    NcElement* panelNear = path(layer, kNcMillPath, 1, {{600000, 0}, {650000, 0}});
    panelNear->panel = 1;
    NcEd_SortMillElements(w_, layer, 0, 0);
    std::vector<const NcElement*> sorted;
    for (const NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next)
        sorted.push_back(e);
    EXPECT_EQ(sorted, (std::vector<const NcElement*> {board, panelNear, panelFar}));
    leavePanelNcMode();
}

TEST_F(NcSortTest, MillSortFollowsEntryAndExitPointsWithoutReversing)
{
    Layer* layer = NcTest_AddNcLayer(w_, 0, {10000});
    NcElement* far = path(layer, kNcMillPath, 1, {{500000, 0}, {600000, 0}});
    NcElement* near = path(layer, kNcMillPath, 1, {{200000, 0}, {900000, 0}});
    NcElement* second = path(layer, kNcMillPath, 1, {{950000, 0}, {0, 0}});
    NcEd_SortMillElements(w_, layer, 0, 0);
    std::vector<const NcElement*> got;
    for (const NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next)
        got.push_back(e);
    EXPECT_EQ(got, (std::vector<const NcElement*> {near, second, far}));
    EXPECT_EQ(static_cast<const NcPoint*>(near->points->head)->x, 200000);
}

TEST_F(NcSortTest, EverySchemeKeepsEveryHitOnce)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> coord(-5000000, 5000000);
    for (int method : {kNcSortClosest, kNcSortScanX, kNcSortScanY}) {
        Layer* layer = NcTest_AddNcLayer(w_, method + 1, {10000, 20000});
        std::vector<std::pair<int32_t, int32_t>> before, after;
        for (int i = 0; i < 300; ++i) {
            const int32_t x = coord(random), y = coord(random), tool = 1 + i % 2;
            NcElement* e = Nc_AppendElement(layer, Nc_NewElement(i % 3 ? kNcPlatedDrill : kNcUnplatedDrill, tool, 0));
            Nc_AddPoint(e, kNcHit, x, y);
            before.emplace_back(x * 3 + tool, y);
        }
        NcEd_SortDrillElements(w_, layer, 0, 0, method, 635000);
        for (const NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next)
            for (auto* p = static_cast<const NcPoint*>(e->points->head); p; p = p->next)
                after.emplace_back(p->x * 3 + e->tool, p->y);
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(before, after) << "method " << method;
        int runs = 0;
        int32_t tool = 0;
        for (const NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next)
            if (e->tool != tool) {
                tool = e->tool;
                ++runs;
            }
        EXPECT_EQ(runs, 2) << "each tool's elements stand together";
    }
}

// Every element in order with its type, tool, body ends and points: what two sorts must agree on.
std::string dump(const Layer* layer)
{
    std::ostringstream out;
    for (const NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next) {
        out << e->type << "/" << e->tool << " " << e->values.body[0] << "," << e->values.body[1] << ">"
            << e->values.body[2] << "," << e->values.body[3] << ":";
        for (auto* p = static_cast<const NcPoint*>(e->points->head); p; p = p->next)
            out << " " << p->x << "," << p->y;
        out << "\n";
    }
    return out.str();
}

// The k-d tree search must take the same hit as the scan of every hit at every step, ties (equal
// costs, even equal positions) settled by list order, beside texts, slots and circles. Positions
// on a coarse lattice make ties frequent; a second set spreads over the whole 32-bit range, where
// distances saturate.
TEST_F(NcSortTest, TheTreeSearchWalksAsTheScanOfEveryHit)
{
    struct Set {
        int32_t step, span; // lattice step and half extent
    } sets[] = {{100000, 10}, {7, 40}, {50000000, 42}};
    int compared = 0;
    for (const Set& set : sets)
        for (int seed = 1; seed <= 6; ++seed) {
            std::mt19937 random;
            std::uniform_int_distribution<int32_t> lattice(-set.span, set.span);
            auto at = [&] { return int32_t(std::clamp<int64_t>(int64_t {lattice(random)} * set.step, INT32_MIN, INT32_MAX)); };
            const int method = seed % 3;
            const int32_t width = seed % 2 ? 635000 : set.step * 3 + 1;
            const int32_t sx = set.step * (seed - 3), sy = -set.step * seed;
            std::string sorted[2];
            for (int kind = 0; kind < 2; ++kind) {
                random.seed(seed * 31 + set.step); // the same design for both searches
                Layer* layer = NcTest_AddNcLayer(w_, 10 + compared * 2 + kind, {10000, 20000});
                for (int i = 0; i < 400; ++i) {
                    const int32_t tool = 1 + i % 2, x = at(), y = at();
                    if (i % 37 == 5)
                        bodyElement(layer, kNcDrilledText, tool, x, y);
                    else if (i % 41 == 7)
                        bodyElement(layer, kNcDrillSlot, tool, x, y, at(), at());
                    else
                        path(layer, i % 3 ? kNcPlatedDrill : kNcUnplatedDrill, tool, {{x, y}, {at(), at()}});
                }
                NcEd_SortDrillElementsBy(w_, layer, sx, sy, method, width,
                                         kind ? NcHitSearchKind::Tree : NcHitSearchKind::Scan);
                sorted[kind] = dump(layer);
            }
            EXPECT_EQ(sorted[1], sorted[0]) << "step " << set.step << " seed " << seed << " method " << method;
            ++compared;
        }
    EXPECT_EQ(compared, 18);
}

// The mill sort searches the paths' entry points by the tree too: the same order as the scan of
// every remaining path, ties (paths starting at one place) settled by list order, beside mill
// slots and circles, on a coarse lattice and over the whole 32-bit range.
TEST_F(NcSortTest, TheMillSortByTreeWalksAsTheScanOfEveryPath)
{
    int compared = 0;
    for (const int32_t step : {100000, 50000000})
        for (int seed = 1; seed <= 4; ++seed) {
            std::mt19937 random;
            std::uniform_int_distribution<int32_t> lattice(-10, 10);
            auto at = [&] { return int32_t(std::clamp<int64_t>(int64_t {lattice(random)} * step, INT32_MIN, INT32_MAX)); };
            std::string sorted[2];
            for (int kind = 0; kind < 2; ++kind) {
                random.seed(seed * 17 + step);
                Layer* layer = NcTest_AddNcLayer(w_, 40 + compared * 2 + kind, {10000, 20000});
                for (int i = 0; i < 300; ++i) {
                    const int32_t tool = 1 + i % 2, x = at(), y = at();
                    if (i % 23 == 4)
                        bodyElement(layer, kNcMillSlot, tool, x, y, at(), at());
                    else
                        path(layer, kNcMillPath, tool, {{x, y}, {at(), at()}, {at(), at()}});
                }
                NcEd_SortMillElementsBy(w_, layer, step * seed, -step, kind ? NcHitSearchKind::Tree : NcHitSearchKind::Scan);
                sorted[kind] = dump(layer);
            }
            EXPECT_EQ(sorted[1], sorted[0]) << "step " << step << " seed " << seed;
            ++compared;
        }
    EXPECT_EQ(compared, 8);
}

TEST(NcHitSearch, TakesTheCheapestRemainingHitAndTheEarlierOnATie)
{
    const std::vector<GeomPoint> hits {{30, 0}, {-10, 0}, {10, 0}, {0, 10}, {10, 0}};
    for (NcHitSearchKind kind : {NcHitSearchKind::Scan, NcHitSearchKind::Tree}) {
        NcHitSearch search(hits, kind);
        std::vector<size_t> walk;
        int64_t cost = 0;
        for (size_t i; (i = search.cheapest(NcSortParams {}, {0, 0}, &cost)) != NcHitSearch::kNone;) {
            walk.push_back(i);
            search.take(i);
        }
        // All at 10 from the origin except the first: list order among them.
        EXPECT_EQ(walk, (std::vector<size_t> {1, 2, 3, 4, 0}));
        EXPECT_EQ(search.remaining(), 0u);
    }
    NcHitSearch far({{715000000, 0}, {0, 714999999}}, NcHitSearchKind::Tree);
    int64_t cost = 0;
    EXPECT_EQ(far.cheapest(NcSortParams {}, {0, 0}, &cost), 1u) << "only a cost below the bound is taken";
    far.take(1);
    EXPECT_EQ(far.cheapest(NcSortParams {}, {0, 0}, &cost), NcHitSearch::kNone);
}

} // namespace
