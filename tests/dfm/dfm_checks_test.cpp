// The acid-trap, sliver, pin-hole and solder-bridge checks on planted fixtures, driven through
// their macro operations as a macro would; their parameter sets; the patch filter.
#include <cmath>
#include <string>
#include <vector>

#include "analysis/ana_board.h"
#include "apertures/dcode_ops.h"
#include "dfm/dfm_fixture.h"
#include "core/msg_catalog.h"
#include "dfm/dfm_bridge.h"
#include "dfm/dfm_fix.h"
#include "dfm/dfm_module.h"
#include "dfm/dfm_parms.h"
#include "dfm/dfm_run.h"
#include "dfm/dfm_state.h"
#include "dispatch/cmd_registry.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "drc/err_panel.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/err_store.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/vertex.h"
#include "platform/ui/headless/ui_responder.h"

namespace {

// Each check has one operation that stores its settings and another that runs it on the shown
// layers, so a test calls the setting operation first and the layer operation after it.
constexpr int32_t kOpSetTrap = 11007, kOpTrapLayer = 10702, kOpSetSliver = 11008, kOpSliverLayer = 10703;
constexpr int32_t kOpSetPinHole = 11064, kOpPinHoleLayer = 11065;
constexpr int32_t kOpSetBridge = 10625, kOpBridgeLayer = 10697, kOpBridgeWindow = 10696;
constexpr int32_t kOpStarvedLayer = 10960;

// Takes the corners by value, so the caller's list stays as it was, and repeats the first one at
// the end because the path has to come back to its start. The list must hold at least one point,
// since front() of an empty vector is undefined.
SList* closedPath(std::vector<GeomPoint> points)
{
    points.push_back(points.front());
    return Ana_TestPath(points);
}

// The tests plant copper with shape() or the base fixture's helpers, run a check through op(), and
// read its outcome back from the design's error store with live() and states().
class DfmChecksTest : public DfmBoardTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because it makes the design and the layers used here.
        // The mask member is still null at this point; DfmBridgeTest fills it in later and shows
        // that layer itself.
        DfmBoardTest::SetUp();
        showOnly({top, mask});
    }
    Item* shape(Layer* layer, const std::vector<GeomPoint>& corners)
    {
        DrawAttr attr{layer, -1, 1, 0};
        return Item_CreatePolygon(w, Dsn_Items(w), closedPath(corners), &attr, 0, kPolyPlain, nullptr, 1);
    }
    // A pad of 100 x 60 mils with a 30-degree V notch from its top edge down to 20 mils.
    void plantAcidTrap(int32_t dx = 0)
    {
        // Half the notch's mouth: it is 40 mils deep (from 60 down to 20) and each side leans 15
        // degrees, so 40 x tan 15 = 10.72 mils, or 136118 units, and the two sides meet at 30
        // degrees.
        const int32_t half = int32_t(std::lround(40.0 * std::tan(15.0 * 3.141592653589793 / 180.0) * M));
        // The corners run counter-clockwise from the lower left; the top edge is walked from right
        // to left and dips to (50, 20) on its way.
        shape(top, {{dx, 0}, {dx + 100 * M, 0}, {dx + 100 * M, 60 * M}, {dx + 50 * M + half, 60 * M},
                    {dx + 50 * M, 20 * M}, {dx + 50 * M - half, 60 * M}, {dx, 60 * M}});
    }
    int live(int kind) { return Err_CountResults(w, kind); }
    // The fix states of the records not marked deleted, in list order. Comparing the whole vector
    // checks the number of records and their states in one step.
    std::vector<int32_t> states(int kind)
    {
        std::vector<int32_t> out;
        for (const AnalysisResult& r : Err_List(w, kind)->records)
            if (!r.deleted)
                out.push_back(r.fixState);
        return out;
    }
    // Null in tests that use DfmChecksTest directly; set by DfmBridgeTest::SetUp.
    Layer* mask = nullptr;
};

TEST_F(DfmChecksTest, APlantedAcidTrapIsFoundOnceAndARerunKeepsOneRecord)
{
    plantAcidTrap();
    // The values are the size, the largest angle, copper only, remove old records and fix. The
    // planted 30 degrees lies under the limit of 45, so the notch counts as a trap.
    ASSERT_EQ(op(kOpSetTrap, 5 * M, 45, 1, 1, 0), 1);
    ASSERT_EQ(op(kOpTrapLayer), 1);
    EXPECT_EQ(live(kErrKindAcidTraps), 1);
    EXPECT_EQ(states(kErrKindAcidTraps), (std::vector<int32_t>{kErrFixPossible}));
    ASSERT_EQ(op(kOpTrapLayer), 1);
    EXPECT_EQ(live(kErrKindAcidTraps), 1) << "remove-old replaces the layer's records";
    // Taken after the second run, so it refers to a record that run left behind.
    const AnalysisResult& r = Err_List(w, kErrKindAcidTraps)->records.back();
    EXPECT_EQ(r.place.number, top->number);
    EXPECT_LT(r.box.xmin, r.box.xmax);
    EXPECT_GT(r.box.ymax, r.box.ymin) << "the record keeps the result's box the right way up";
    // The record holds just the id of its parameter set; the size is looked up through that id.
    EXPECT_EQ(AcidTrapParm_SizeById(w, r.parameter), 5 * M);
}

TEST_F(DfmChecksTest, AFixedAcidTrapGetsStateTwoAndARerunFindsNone)
{
    plantAcidTrap();
    op(kOpSetTrap, 5 * M, 45, 1, 1, 1);
    op(kOpTrapLayer);
    ASSERT_EQ(states(kErrKindAcidTraps), (std::vector<int32_t>{kErrFixDone}));
    EXPECT_NE(Err_List(w, kErrKindAcidTraps)->records.back().fixObject, 0) << "the patch's item id";
    // Fixing is switched off for the second run, so that it merely looks: a count of 0 then means
    // the patch really filled the notch.
    op(kOpSetTrap, 5 * M, 45, 1, 1, 0);
    op(kOpTrapLayer);
    EXPECT_EQ(live(kErrKindAcidTraps), 0);
}

TEST_F(DfmChecksTest, ElectricalOnlySkipsOtherLayerTypes)
{
    Layer_SetType(top, 6); // a drawing layer
    plantAcidTrap();
    op(kOpSetTrap, 5 * M, 45, 1, 1, 0);
    op(kOpTrapLayer);
    EXPECT_EQ(live(kErrKindAcidTraps), 0);
    // The same notch on the same layer, with the copper-only choice now off: the layer's type
    // alone had kept the first run from finding it.
    op(kOpSetTrap, 5 * M, 45, 0, 1, 0);
    op(kOpTrapLayer);
    EXPECT_EQ(live(kErrKindAcidTraps), 1);
}

TEST_F(DfmChecksTest, ACopperSliverIsFoundOnceAndCannotBeFixedOnCopper)
{
    // A tongue 2 mils wide and 40 long sticks out of a block of 60 x 60 mils; its width is below
    // the limit of 5, while the block is far above it.
    const int32_t wd = 2 * M;
    shape(top, {{0, 0}, {60 * M, 0}, {60 * M, 30 * M}, {100 * M, 30 * M}, {100 * M, 30 * M + wd},
                {60 * M, 30 * M + wd}, {60 * M, 60 * M}, {0, 60 * M}});
    // The last value asks for a fix, so the state expected below shows that the check declined it
    // on copper, not that nobody asked.
    op(kOpSetSliver, 5 * M, 0, 1, 1);
    op(kOpSliverLayer);
    EXPECT_EQ(live(kErrKindSlivers), 1);
    EXPECT_EQ(states(kErrKindSlivers), (std::vector<int32_t>{kErrFixNone})) << "only mask slivers are closed";
}

TEST_F(DfmChecksTest, APinHoleIsFoundOnceFixedWithStateTwoAndGoneOnARerun)
{
    // The boxes are given as left, top, right, bottom, and the second one is cut out of the first:
    // a hole of 4 x 4 mils in a square of 100, well under the limit of 10.
    polygon("plane", top, Box{0, 100 * M, 100 * M, 0}, Box{48 * M, 52 * M, 52 * M, 48 * M});
    op(kOpSetPinHole, 10 * M, 1, 1, 0);
    op(kOpPinHoleLayer);
    EXPECT_EQ(live(kErrKindPinHoles), 1);
    // The run with fixing replaces the record of the run before it, which is why a single state is
    // expected and not one for each run.
    op(kOpSetPinHole, 10 * M, 1, 1, 1);
    op(kOpPinHoleLayer);
    EXPECT_EQ(states(kErrKindPinHoles), (std::vector<int32_t>{kErrFixDone}));
    op(kOpSetPinHole, 10 * M, 1, 1, 0);
    op(kOpPinHoleLayer);
    EXPECT_EQ(live(kErrKindPinHoles), 0);
}

// Pin holes are sought on copper, and without the copper-only choice also on a layer of no type
// yet (every imported layer); drawing and mask layers are never tested.
TEST_F(DfmChecksTest, PinHolesAreSoughtOnAPlainLayerOnlyWithoutTheCopperChoice)
{
    polygon("plane", top, Box{0, 100 * M, 100 * M, 0}, Box{48 * M, 52 * M, 52 * M, 48 * M});
    struct Row {
        int32_t type, electrical, found;
    };
    // Type 0 is found even with the copper-only choice, the new type just without it, and types 6
    // and 11 not even then.
    for (const Row& row : {Row{0, 1, 1}, Row{kLayerTypeNew, 0, 1}, Row{kLayerTypeNew, 1, 0}, Row{6, 0, 0},
                           Row{11, 0, 0}}) {
        Layer_SetType(top, row.type);
        op(kOpSetPinHole, 10 * M, row.electrical, 1, 0);
        op(kOpPinHoleLayer);
        EXPECT_EQ(live(kErrKindPinHoles), row.found) << "type " << row.type << ", copper only " << row.electrical;
        // Clears this row's records before the next: the third row expects none on the layer where
        // the second has just found one.
        Err_DeleteLayerResults(w, kErrKindPinHoles, Err_OnLayer(top));
    }
}

TEST_F(DfmChecksTest, PinHolesOnAPlaneAreRecordedButNeverFixedByTheRun)
{
    // On a negative plane a small clearance is a hole in the copper; the other clearances far
    // away span the plane.
    Layer_SetState(plane, 0);
    // With the top layer hidden, the plane is the one the run looks at.
    Layer_SetState(top, 1);
    // An all-zero second box means no hole. This clearance is 4 mils wide, under the limit of 10,
    // and the two corner squares stretch the extents to 100 x 100 mils around it.
    polygon("hole", plane, Box{48 * M, 52 * M, 52 * M, 48 * M}, Box{0, 0, 0, 0});
    polygon("corner1", plane, Box{0, 10 * M, 10 * M, 0}, Box{0, 0, 0, 0});
    polygon("corner2", plane, Box{90 * M, 100 * M, 100 * M, 90 * M}, Box{0, 0, 0, 0});
    // Fixing is asked for here, yet the record must keep the state of one that has no fix.
    op(kOpSetPinHole, 10 * M, 1, 1, 1);
    op(kOpPinHoleLayer);
    EXPECT_EQ(states(kErrKindPinHoles), (std::vector<int32_t>{kErrFixNone}));
}

// Adds a mask layer to the fixture, for the checks that compare mask openings with copper or look
// for slivers in the mask itself.
class DfmBridgeTest : public DfmChecksTest {
protected:
    void SetUp() override
    {
        DfmChecksTest::SetUp();
        // Has to follow the base set-up, whose showOnly() ran before this layer was assigned;
        // without the state set below, the mask would not be shown by this fixture.
        mask = Layer_GetOrCreate(w->layers, 4);
        Layer_SetType(mask, 11);
        Layer_SetState(mask, 0);
    }
    // Two mask openings of 40 by 60 mils with a web of 2 mils between them, from x = dx.
    void plantMaskWeb(int32_t dx)
    {
        polygon("left", mask, Box{dx, 60 * M, dx + 40 * M, 0}, Box{0, 0, 0, 0});
        polygon("right", mask, Box{dx + 42 * M, 60 * M, dx + 80 * M, 0}, Box{0, 0, 0, 0});
    }
};

TEST_F(DfmBridgeTest, AMaskWebBetweenTwoOpeningsIsOneBridgeOnTheMaskLayer)
{
    // Two copper squares, 2 mils apart (from x = 20 to 22), both lie inside one mask opening. That
    // gap is under the limit of 5, and no mask covers it.
    polygon("a", top, Box{0, 20 * M, 20 * M, 0}, Box{0, 0, 0, 0});
    polygon("b", top, Box{22 * M, 20 * M, 42 * M, 0}, Box{0, 0, 0, 0});
    polygon("opening", mask, Box{-5 * M, 25 * M, 60 * M, -5 * M}, Box{0, 0, 0, 0});
    // The values are the distance, fix and remove old records. The layer operation then takes the
    // mask layer's number first and the copper layer's second.
    op(kOpSetBridge, 5 * M, 0, 1);
    op(kOpBridgeLayer, mask->number, top->number);
    ASSERT_EQ(live(kErrKindBridges), 1);
    const AnalysisResult& r = Err_List(w, kErrKindBridges)->records.back();
    // The result is filed under the mask layer; the copper layer it was compared with is kept in
    // the parameter set.
    EXPECT_EQ(r.place.number, mask->number);
    EXPECT_EQ(BridgeParm_CopperLayerById(w, r.parameter), top->number);
    EXPECT_EQ(BridgeParm_DistanceById(w, r.parameter), 5 * M);
}

// A pair naming a layer that does not exist is skipped with a message; no layer is made.
TEST_F(DfmBridgeTest, AnUnknownLayerNumberIsSkippedWithAMessageAndNotCreated)
{
    const int before = Layer_Count(w->layers);
    op(kOpSetBridge, 5 * M, 0, 1);
    // The unknown number is tried once as the mask layer and once as the copper layer. Both
    // operations still return 1, so skipping a pair is not reported as a failure.
    EXPECT_EQ(op(kOpBridgeLayer, 40, top->number), 1);
    EXPECT_EQ(op(kOpBridgeWindow, mask->number, 41), 1);
    EXPECT_EQ(Layer_Count(w->layers), before);
    EXPECT_EQ(Layer_Find(w->layers, 40), nullptr);
    const std::vector<std::string> boxes = UiResponder_Boxes();
    // One message for each bad pair, in the order of the runs. The texts count layers from one, so
    // number 40 is shown as 41 and 41 as 42.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("41"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[1].find("42"), std::string::npos) << boxes[1];
}

// A mask sliver, the 2-mil web between two openings, is closed: state 2, and a rerun finds none.
TEST_F(DfmBridgeTest, AMaskSliverIsClosedWithStateTwoAndARerunFindsNone)
{
    plantMaskWeb(0);
    ASSERT_EQ(op(kOpSetSliver, 5 * M, 1, 1, 1), 1);
    ASSERT_EQ(op(kOpSliverLayer), 1);
    EXPECT_EQ(states(kErrKindSlivers), (std::vector<int32_t>{kErrFixDone}));
    EXPECT_NE(Err_List(w, kErrKindSlivers)->records.back().fixObject, 0);
    // Looks again without fixing, so that a web left open would be recorded and counted.
    op(kOpSetSliver, 5 * M, 1, 1, 0);
    op(kOpSliverLayer);
    EXPECT_EQ(live(kErrKindSlivers), 0);
}

// A pad and a track 5 mils apart under one opening: the fix shaves the opening back from the
// track (state 2) and a rerun finds no bridge.
TEST_F(DfmBridgeTest, AFixedBridgeGetsStateTwoAndARerunFindsNone)
{
    const int32_t opening = Dcode_Define(table, 1, 100 * M, 0, 0, nullptr, nullptr);
    flash("pad", top, 0, 0, pad);
    flash("open", mask, 0, 0, opening);
    // The track's near edge is at 40 - 5 = 35 mils and the 60 mil pad ends at 30, which leaves 5
    // mils, under the limit of 10. The opening reaches 50 mils from the centre and so bares the
    // track's edge.
    line("track", top, {{40 * M, -80 * M}, {40 * M, 80 * M}}, 10 * M);
    op(kOpSetBridge, 10 * M, 1, 1);
    op(kOpBridgeLayer, mask->number, top->number);
    ASSERT_EQ(states(kErrKindBridges), (std::vector<int32_t>{kErrFixDone}));
    // The opening that was shaved is a flash, and the record keeps that kind along with the fix.
    EXPECT_EQ(Err_List(w, kErrKindBridges)->records.back().fixKind, kErrFixObjFlash);
    op(kOpSetBridge, 10 * M, 0, 1);
    op(kOpBridgeLayer, mask->number, top->number);
    EXPECT_EQ(live(kErrKindBridges), 0);
}

TEST_F(DfmChecksTest, RunsWithTheSameValuesShareAParameterSetAndOthersGetTheNextId)
{
    EXPECT_EQ(DfmParm_IdFor(w, kErrKindAcidTraps, 100, 45), 1);
    EXPECT_EQ(DfmParm_IdFor(w, kErrKindAcidTraps, 100, 45), 1);
    EXPECT_EQ(DfmParm_IdFor(w, kErrKindAcidTraps, 100, 30), 2);
    // Ids are counted for each kind of check on its own, so bridges begin at 1 although acid traps
    // have already used 1 and 2.
    EXPECT_EQ(DfmParm_IdFor(w, kErrKindBridges, 3, 500), 1);
    EXPECT_EQ(DfmParm_IdFor(w, kErrKindBridges, 4, 500), 2) << "another copper layer";
    // The repeated request for 100 and 45 added no second line; the text holds one line per
    // distinct set, between the section's start and end marks.
    EXPECT_EQ(Err_Store(w)->runLists[kErrKindAcidTraps],
              "*ACID_TRAP_ERROR\nACID_TRAP_ERROR 1 100 45 0\nACID_TRAP_ERROR 2 100 30 0\n*ACID_TRAP_ERROR_END\n");
    // For bridges the first value of a set is the copper layer, so set 2 gives layer 4.
    EXPECT_EQ(Err_RunListLayer(w, kErrKindBridges, 2), 4) << "the bridge repair reads the same lines";
}

// The sets are read token by token with every value bounded: an overlong or malformed token is
// passed over and the lines around it still read.
TEST_F(DfmChecksTest, ParameterSetsAreReadWithBoundedTokens)
{
    struct Row {
        std::string text;
        size_t sets;
    };
    const std::string huge(5000, 'A');
    // In the second row the long token stands apart and the set after it still reads; in the third
    // it is glued to the keyword, which spoils that line but not the next. 99999999999 does not
    // fit in 32 bits, so that set is dropped. The last row breaks off before its third value and
    // yields nothing.
    const Row rows[] = {
        {"*SLIVER_ERROR\nSLIVER_ERROR 1 200 0\n*SLIVER_ERROR_END\n", 1},
        {"*SLIVER_ERROR\n" + huge + " SLIVER_ERROR 1 200 0\n*SLIVER_ERROR_END\n", 1},
        {"*SLIVER_ERROR\nSLIVER_ERROR" + huge + " 1 200 0\nSLIVER_ERROR 2 300 0\n*SLIVER_ERROR_END\n", 1},
        {"*SLIVER_ERROR\nSLIVER_ERROR 1 99999999999 0\nSLIVER_ERROR 2 300 0\n*SLIVER_ERROR_END\n", 1},
        {"*SLIVER_ERROR\nSLIVER_ERROR 1 " + std::string(40, '9') + " 0\n*SLIVER_ERROR_END\n", 0},
        {"*SLIVER_ERROR\nSLIVER_ERROR 1 2x0 0\n*SLIVER_ERROR_END\n", 0},
        {"*SLIVER_ERROR\nSLIVER_ERROR 1 200", 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(DfmParm_Parse(kErrKindSlivers, row.text).size(), row.sets) << row.text.substr(0, 60);
    // Lines without the section marks are read too, and the sets come back newest first: index 0
    // is set 2, and index 1 is set 1 with its value of 200.
    const std::vector<DfmParmSet> two =
        DfmParm_Parse(kErrKindSlivers, "SLIVER_ERROR 1 200 0\nSLIVER_ERROR 2 300 0\n");
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].id, 2) << "the last line is the head";
    EXPECT_EQ(two[1].a, 200);
}

// Every item of a patch list is examined: a dropped polygon does not end the walk.
TEST_F(DfmChecksTest, ThePatchFilterExaminesEveryItem)
{
    w->settings->machineType[0] = 1; // RS-274-X
    DrawAttr attr{top, -1, 1, 0};
    SList* items = Node_NewList();
    // A bow tie closes a loop where its two sides cross.
    auto bowTie = [&](int32_t dx) {
        // The sides from (0, 0) to (100, 100) and from (100, 0) to (0, 100) cross at (50, 50), so
        // the filter must drop this outline.
        Item_AddPolygon(items, closedPath({{dx, 0}, {dx + 100, 100}, {dx + 100, 0}, {dx, 100}}), &attr, 0, kPolyPlain);
    };
    auto square = [&](int32_t dx) {
        Item_AddPolygon(items, closedPath({{dx, 0}, {dx + 100, 0}, {dx + 100, 100}, {dx, 100}}), &attr, 0, kPolyPlain);
    };
    // Dropped and kept shapes alternate, starting with a dropped one, so the walk has to carry on
    // after removing the head and again after removing an item in the middle.
    bowTie(0);
    square(1000);
    bowTie(2000);
    square(3000);
    AcidTrap_FilterPatchItems(w, items);
    ASSERT_EQ(items->count, 2);
    // Checking both ends as well as the count shows that the list's links were mended around the
    // removed items.
    EXPECT_EQ(static_cast<Item*>(items->head)->box.xmin, 1000);
    EXPECT_EQ(static_cast<Item*>(items->tail)->box.xmin, 3000);
    // The test owns this list. The items go first, because the header is the way to reach them.
    Item_FreeAll(items);
    Node_FreeListHeader(items);
}

} // namespace
#include "designfile/dsn_file.h"
#include "designfile/dsn_services.h"

namespace {

// The records and parameter sets of the checks (acid traps, pin holes, bridges, slivers, starved
// thermals) are saved with the design and read back.
TEST_F(DfmBridgeTest, TheChecksResultsAndParameterSetsSurviveSaveAndReopen)
{
    // The five fixtures stand in separate places, so that each check finds exactly one fault and a
    // record lost in saving shows up in its own count.
    plantAcidTrap();
    op(kOpSetTrap, 5 * M, 45, 1, 1, 0);
    op(kOpTrapLayer);
    polygon("hole", top, Box{200 * M, 300 * M, 300 * M, 200 * M}, Box{248 * M, 252 * M, 252 * M, 248 * M});
    op(kOpSetPinHole, 10 * M, 1, 1, 0);
    op(kOpPinHoleLayer);
    polygon("a", top, Box{0, -80 * M, 20 * M, -100 * M}, Box{0, 0, 0, 0});
    polygon("b", top, Box{22 * M, -80 * M, 42 * M, -100 * M}, Box{0, 0, 0, 0});
    polygon("opening", mask, Box{-5 * M, -75 * M, 60 * M, -105 * M}, Box{0, 0, 0, 0});
    op(kOpSetBridge, 5 * M, 0, 1);
    op(kOpBridgeLayer, mask->number, top->number);
    plantMaskWeb(400 * M);
    op(kOpSetSliver, 5 * M, 1, 1, 0);
    op(kOpSliverLayer);
    // A thermal on the plane with a clearance over its tie at 45 degrees, checked with the plane
    // hidden (all planes).
    flash("T", plane, 600 * M, 600 * M, thermal);
    // 53 mils to the right of the thermal's centre and 53 above it, which puts the clearance on
    // the 45-degree line, about 75 mils away.
    flash("C", plane, 653 * M, 653 * M, clearance);
    op(kOpStarvedLayer, 50, 1, 0, 1);
    ASSERT_EQ(live(kErrKindAcidTraps), 1);
    ASSERT_EQ(live(kErrKindPinHoles), 1);
    ASSERT_EQ(live(kErrKindBridges), 1);
    ASSERT_EQ(live(kErrKindSlivers), 1);
    ASSERT_EQ(live(kErrKindStarvedThermals), 1);
    Dsn_RegisterServices();
    DsnOut out;
    ASSERT_EQ(Dsn_Write(w, &out, "checks.cam"), 0);
    // Lengths are written in design units: 5 mils are 63500 and 10 mils 127000. The bridge line
    // holds the id, the copper layer's number (0, the top layer) and the distance. The sliver line
    // is compared just up to its size.
    for (const char* section : {"*ACID_TRAP_ERROR\nACID_TRAP_ERROR 1 63500 45 0\n*ACID_TRAP_ERROR_END\n",
                                "*PIN_HOLE_ERROR\nPIN_HOLE_ERROR 1 127000\n*PIN_HOLE_ERROR_END\n",
                                "*BRIDGE_ERROR\nBRIDGE_ERROR 1 0 63500\n*BRIDGE_ERROR_END\n",
                                "*SLIVER_ERROR\nSLIVER_ERROR 1 63500 ",
                                "*STARVED_THERMAL_ERROR\nSTARVED_THERMAL_ERROR 1 50 0\n*STARVED_THERMAL_ERROR_END\n",
                                "*ACID_TRAPS2\n", "*PIN_HOLES\n", "*BRIDGES2\n", "*SLIVERS2\n", "*STARVED_THERMALS2\n"})
        EXPECT_NE(out.text.find(section), std::string::npos) << section;
    // Empties the store first, so the counts after reading can come from the file alone.
    Err_ResetAll(w);
    ASSERT_EQ(live(kErrKindAcidTraps), 0);
    const DsnReadResult r = Dsn_ReadBuffer(w, out.text.data(), out.text.size(), "checks.cam", 1);
    ASSERT_EQ(r.result, 1) << r.module << "/" << r.number << " line " << r.line;
    EXPECT_EQ(live(kErrKindAcidTraps), 1);
    EXPECT_EQ(live(kErrKindPinHoles), 1);
    EXPECT_EQ(live(kErrKindBridges), 1);
    EXPECT_EQ(live(kErrKindSlivers), 1);
    ASSERT_EQ(live(kErrKindStarvedThermals), 1);
    const AnalysisResult& starved = Err_List(w, kErrKindStarvedThermals)->records.back();
    EXPECT_EQ(starved.fixKind, kErrFixObjFlash) << "the object kind and the extra value travel with the record";
    EXPECT_EQ(starved.extra, thermal);
    // Id 1 must still lead to the values set before saving, or the reloaded records would point at
    // the wrong parameters.
    EXPECT_EQ(SliverParm_SizeById(w, 1), 5 * M);
    EXPECT_EQ(StarvedParm_ClearanceById(w, 1), 50);
    EXPECT_EQ(AcidTrapParm_SizeById(w, 1), 5 * M);
    EXPECT_EQ(PinHoleParm_SizeById(w, 1), 10 * M);
    EXPECT_EQ(BridgeParm_CopperLayerById(w, 1), 0);
}

} // namespace
