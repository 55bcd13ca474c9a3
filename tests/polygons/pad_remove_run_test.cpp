// Remove Redundant Pads over pins, vias and flashes of the shown layers: pins go into a layer's
// index first, then vias, then flashes, so a via or flash on a pin's pad is the duplicate; pin
// duplicates are only reported, via duplicates lose their pad, flash duplicates go; the report
// "padremov.err" opens in the text editor when it has lines and is deleted otherwise. And the
// dialog PAD_REMOVE_DLG with its tolerance bounds and the operations that replay it.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/design_test_fixture.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/via.h"
#include "model/workspace.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_window.h"
#include "polygons/pad_index.h"
#include "polygons/pad_remove.h"
#include "support/temp_dir.h"
#include "support/text_file.h"

namespace {

constexpr int32_t kAp = 3;
constexpr int32_t kOtherAp = 4;

// Process-wide for the captureless service: the files the run asked the text editor to open.
std::vector<std::string> g_opened;

class RedundantPadsTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        ASSERT_NE(getcwd(savedCwd_, sizeof savedCwd_), nullptr);
        ASSERT_EQ(chdir(dir_.path().c_str()), 0);
        // The fixture's layers are hidden: the run sees the two layers of the test alone.
        for (Layer* l = Layer_CurrentList(w_)->head; l; l = l->next)
            Layer_SetState(l, kLayerHidden);
        layer_ = Layer_AppendNew(Layer_CurrentList(w_));
        other_ = Layer_AppendNew(Layer_CurrentList(w_));
        for (Layer* l : {layer_, other_})
            Layer_SetType(l, 1);
        Layer_SetName(layer_, "L1");
        Layer_SetName(other_, "L2");
        g_opened.clear();
        Model_Services().editTextFile = [](Workspace*, const char* path) { g_opened.push_back(path); };
        Undo_EndStep(w_);
    }
    void TearDown() override
    {
        EXPECT_EQ(chdir(savedCwd_), 0);
        UiResponder_Clear();
        Cmd_ResetHandlers();
        Ui_Shutdown();
        Gdi_Shutdown();
        DesignTest::TearDown();
    }
    Padstack* padstack(std::initializer_list<std::pair<Layer*, int32_t>> pads)
    {
        Padstack* p = Pstk_FindFreeSlot(w_->padstacksA);
        for (auto [layer, ap] : pads)
            Pstk_SetPad(p, layer, ap);
        Pstk_SetUsed(p, 1);
        return p;
    }
    Pin* pin(Padstack* p, int32_t x, int32_t y)
    {
        PlacedComp* c = Comp_Create(w_, Comp_DesignList(w_), nullptr, 0, 0, 0.0, 0, nullptr, nullptr);
        return Pin_Create(w_, c->pins, p, x, y, kPinPadstack, -1, 0, "1");
    }
    Via* via(Padstack* p, int32_t x, int32_t y) { return Pstk_AddVia(w_, Dsn_Of(w_)->freeVias, x, y, p, nullptr); }
    NetNode* flash(Layer* layer, int32_t x, int32_t y, int32_t ap)
    {
        return Node_Create(w_, Dsn_Of(w_)->freeNodes, x, y, layer, ap, nullptr, 1);
    }
    int flashesAt(int32_t x, int32_t y)
    {
        int n = 0;
        for (const NetNode* f = Node_First(Dsn_Of(w_)->freeNodes); f; f = Node_Next(f))
            n += f->x == x && f->y == y && (f->layer == layer_ || f->layer == other_);
        return n;
    }
    bool hasVia(const Via* v)
    {
        for (const Via* o = Via_First(Dsn_Of(w_)->freeVias); o; o = o->next)
            if (o == v)
                return true;
        return false;
    }
    std::string report() { return Test_ReadFile(dir_.file("padremov.err")); }

    TempDir dir_;
    char savedCwd_[4096] = "";
    Layer* layer_ = nullptr;
    Layer* other_ = nullptr;
};

// Pins first: a second pin on the same pad is reported and stays; a via and a flash on that pad
// are the duplicates: the via (its only pad there) is deleted, the flash is deleted.
TEST_F(RedundantPadsTest, PinsComeFirstThenViasThenFlashes)
{
    Padstack* p = padstack({{layer_, kAp}});
    pin(p, 1000, 2000);
    pin(p, 1000, 2000);
    Via* v = via(p, 1000, 2000);
    flash(layer_, 1000, 2000, kAp);
    const PadRemResult r = PadRem_RemoveRedundant(w_, 0, "", 1);
    EXPECT_EQ(r.removed, 2) << "the via's pad and the flash";
    EXPECT_EQ(r.reported, 2) << "the second pin and the via";
    EXPECT_FALSE(hasVia(v)) << "a via without pads is deleted";
    EXPECT_EQ(flashesAt(1000, 2000), 0);
    int pins = 0;
    for (PlacedComp* c = Comp_DesignList(w_)->head; c; c = c->next)
        for (Pin* q = c->pins ? c->pins->first : nullptr; q; q = q->next)
            pins += q->padstack == p;
    EXPECT_EQ(pins, 2) << "pin pads are never removed";
    const std::string text = report();
    EXPECT_NE(text.find("Pin pad at "), std::string::npos) << text;
    EXPECT_NE(text.find("Via pad at "), std::string::npos) << text;
    EXPECT_NE(text.find(" on layer L1"), std::string::npos) << text;
    ASSERT_EQ(g_opened.size(), 1u) << "a report with lines opens in the text editor";
    EXPECT_EQ(g_opened[0], "padremov.err");
}

// A via duplicated on one layer only takes the equal padstack without that pad and keeps its
// other pad; undo gives the old padstack back.
TEST_F(RedundantPadsTest, ViaLosesOnlyItsDuplicatePad)
{
    Padstack* first = padstack({{layer_, kAp}, {other_, kAp}});
    Padstack* second = padstack({{layer_, kAp}, {other_, kOtherAp}});
    via(first, 5000, 5000);
    Via* v = via(second, 5000, 5000);
    roundTrip([&] { EXPECT_EQ(PadRem_RemoveRedundant(w_, 0, "", 1).removed, 1); });
    ASSERT_TRUE(hasVia(v));
    EXPECT_EQ(Pstk_PadAperture(v->padstack, layer_), -1);
    EXPECT_EQ(Pstk_PadAperture(v->padstack, other_), kOtherAp);
    EXPECT_EQ(Pstk_GetByIndex(w_->padstacksA, v->padstack->index), v->padstack) << "a padstack of the table";
    EXPECT_EQ(Pstk_PadAperture(second, layer_), kAp) << "the old padstack is left as it was";
}

struct FilterCase {
    const char* name;
    bool filterOther; // the filter names the other aperture's D-code
    bool hideLayer;
    int32_t tolerance;
    int32_t offset;
    int removed;
};
class RedundantPadsCases : public RedundantPadsTest, public testing::WithParamInterface<FilterCase> {};

TEST_P(RedundantPadsCases, FlashDuplicates)
{
    const FilterCase& c = GetParam();
    if (c.hideLayer)
        Layer_SetState(layer_, kLayerHidden);
    flash(layer_, 0, 0, kAp);
    flash(layer_, c.offset, 0, kAp);
    const std::string filter = c.filterOther ? std::to_string(ApBase_DcodeIndexToNumber(kOtherAp)) : "";
    EXPECT_EQ(PadRem_RemoveRedundant(w_, c.tolerance, filter.c_str(), 1).removed, c.removed);
    EXPECT_EQ(access("padremov.err", F_OK), -1) << "a run without pin or via duplicates leaves no report";
    EXPECT_TRUE(g_opened.empty());
}

INSTANTIATE_TEST_SUITE_P(Runs, RedundantPadsCases,
    testing::Values(
        //         name                 other  hide   tol     offset  removed
        FilterCase{"EveryDcode",        false, false, 0,      0,      1},
        FilterCase{"FilterLeavesOthers", true, false, 0,      0,      0},
        FilterCase{"HiddenLayer",       false, true,  0,      0,      0},
        FilterCase{"WithinTolerance",   false, false, 127000, 127000, 1},
        FilterCase{"BeyondTolerance",   false, false, 127000, 127001, 0}),
    [](const testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

// The report cannot be written (a folder has its name): an ERROR report, and nothing changes.
TEST_F(RedundantPadsTest, UnwritableReportChangesNothing)
{
    flash(layer_, 0, 0, kAp);
    flash(layer_, 0, 0, kAp);
    ASSERT_EQ(mkdir("padremov.err", 0700), 0);
    const std::string before = dump();
    const PadRemResult r = PadRem_RemoveRedundant(w_, 0, "", 0);
    EXPECT_EQ(r.ran, 0);
    EXPECT_EQ(r.removed, 0);
    EXPECT_TRUE(dump() == before);
    const std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("[ERROR] The report file padremov.err", 0), 0u) << boxes[0];
}

TEST_F(RedundantPadsTest, UnlessQuietABoxTellsBothCounts)
{
    Padstack* p = padstack({{layer_, kAp}});
    pin(p, 0, 0);
    pin(p, 0, 0);
    flash(layer_, 0, 0, kAp);
    PadRem_RemoveRedundant(w_, 0, "", 0);
    const std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "[Remove Redundant Pads] 1 redundant pads were removed; 1 lines were written to padremov.err.");
}

// With a tolerance a duplicate is found whatever index column holds its twin: of three flashes
// 80, 40 and (then) 85 units along x, the middle one lies within 50 of the first one's x but is
// the twin of the second; the last one is the twin of the middle one.
TEST_F(RedundantPadsTest, ADuplicateWithinTheToleranceIsFoundAcrossColumns)
{
    flash(layer_, 1000, 1000, kAp);
    flash(layer_, 1080, 2000, kAp);
    flash(layer_, 1040, 2000, kAp);
    flash(layer_, 1040, 3000, kAp);
    flash(layer_, 1085, 3000, kAp);
    EXPECT_EQ(PadRem_RemoveRedundant(w_, 50, "", 1).removed, 2);
    EXPECT_EQ(flashesAt(1040, 2000), 0);
    EXPECT_EQ(flashesAt(1085, 3000), 0);
    EXPECT_EQ(flashesAt(1040, 3000), 1);
}

// A mirrored component's pin without a pin layer brings to a layer the pads of every layer paired
// with it: both the pad of the other side and that of a second layer paired with this one find
// their twin flashes.
TEST_F(RedundantPadsTest, AMirroredPinBringsThePadsOfEveryLayerPairedWithTheLayer)
{
    Layer* third = Layer_AppendNew(Layer_CurrentList(w_));
    Layer_SetType(third, 1);
    Layer_SetState(third, kLayerHidden);
    Layer_SetPairedLayer(layer_, other_);
    Layer_SetPairedLayer(other_, layer_);
    Layer_SetPairedLayer(third, layer_);
    Padstack* p = padstack({{other_, kAp}, {third, kOtherAp}});
    PlacedComp* c = Comp_Create(w_, Comp_DesignList(w_), nullptr, 0, 0, 0.0, 2, nullptr, nullptr);
    Pin* q = Pin_Create(w_, c->pins, p, 3000, 4000, kPinPadstack, -1, 0, "1");
    const std::vector<int32_t> onLayer = PadIndex_PinApertures(w_, c, q, layer_, nullptr);
    EXPECT_EQ(onLayer, (std::vector<int32_t>{kAp, kOtherAp}));
    EXPECT_TRUE(PadIndex_PinApertures(w_, c, q, other_, nullptr).empty()) << "the pin has no pad on L1";
    const GeomPoint at = [&] {
        GeomPoint g{q->x, q->y};
        XfPoint_ComponentPointToWorld(c, &g);
        return g;
    }();
    flash(layer_, at.x, at.y, kAp);
    flash(layer_, at.x, at.y, kOtherAp);
    flash(other_, at.x, at.y, kAp);
    const PadRemResult run = PadRem_RemoveRedundant(w_, 0, "", 1);
    EXPECT_EQ(run.removed, 2) << "both of L1's flashes; L2's stays";
    EXPECT_EQ(run.reported, 0) << "a pin entered first is no duplicate";
    // An unmirrored component's pin: its own pad on the layer; with a pin layer, only that layer.
    PlacedComp* plain = Comp_Create(w_, Comp_DesignList(w_), nullptr, 0, 0, 0.0, 0, nullptr, nullptr);
    Pin* r = Pin_Create(w_, plain->pins, p, 0, 0, kPinPadstack, -1, 0, "1");
    EXPECT_EQ(PadIndex_PinApertures(w_, plain, r, other_, nullptr), (std::vector<int32_t>{kAp}));
    EXPECT_TRUE(PadIndex_PinApertures(w_, plain, r, other_, layer_).empty());
    EXPECT_EQ(PadIndex_PinApertures(w_, c, q, layer_, third), (std::vector<int32_t>{kOtherAp}));
}

// The dialog: 10 mil (127,000 units) is taken, a unit more is refused with 658/1 (the field goes
// back to 0 and the dialog stays); OK runs "padrem_redund2@" with the tolerance and the filter,
// which the dialog remembers.
struct ToleranceCase {
    const char* typed;
    bool refused;
    int32_t tolerance;
};
class PadRemoveDialogTest : public RedundantPadsTest, public testing::WithParamInterface<ToleranceCase> {};

struct OpCall {
    int calls = 0;
    int32_t tolerance = -1;
    std::string filter;
};
OpCall g_call;

TEST_P(PadRemoveDialogTest, ToleranceBounds)
{
    const ToleranceCase& c = GetParam();
    PadRem_RegisterCommands();
    g_call = OpCall{};
    Cmd_RegisterOp(10541, [](Workspace*, const CmdOpCall& call) -> uint8_t {
        g_call = OpCall{g_call.calls + 1, call.a[0], call.text ? call.text : ""};
        return 1;
    });
    w_->interactive = 1;
    const int a = UiResponder_AnswerDialog("PAD_REMOVE_DLG");
    UiResponder_SetText(a, 104, "10:20");
    UiResponder_SetText(a, 100, c.typed);
    UiResponder_Press(a, 102);
    UiResponder_Press(a, 103); // Cancel, should the dialog still be open
    Cmd_Start(w_, 644);
    const std::vector<std::string> boxes = UiResponder_Boxes();
    if (c.refused) {
        EXPECT_EQ(g_call.calls, 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("between 0 and 10 mil"), std::string::npos) << boxes[0];
        EXPECT_EQ(PadRem_RememberedTolerance(w_), 0);
    } else {
        EXPECT_EQ(g_call.calls, 1);
        EXPECT_EQ(g_call.tolerance, c.tolerance);
        EXPECT_EQ(g_call.filter, "10:20");
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(PadRem_RememberedTolerance(w_), c.tolerance);
    }
    EXPECT_STREQ(PadRem_RememberedFilter(w_), "10:20") << "OK keeps the filter";
}

INSTANTIATE_TEST_SUITE_P(Typed, PadRemoveDialogTest,
    testing::Values(ToleranceCase{"10", false, 127000}, ToleranceCase{"0", false, 0},
                    ToleranceCase{"10.0001", true, 0}, ToleranceCase{"-1", true, 0}));

// While a macro plays the command opens nothing: the recorded operation follows it.
// The remembered filter and tolerance are the workspace's: a second workspace in the same run
// keeps its own, and a new design keeps them.
TEST_F(RedundantPadsTest, EachWorkspaceRemembersItsOwnChoice)
{
    PadRem_RegisterCommands();
    Cmd_RegisterOp(10541, [](Workspace*, const CmdOpCall&) -> uint8_t { return 1; });
    Workspace* other = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    w_->interactive = 1;
    const int a = UiResponder_AnswerDialog("PAD_REMOVE_DLG");
    UiResponder_SetText(a, 104, "10:20");
    UiResponder_SetText(a, 100, "5");
    UiResponder_Press(a, 102);
    Cmd_Start(w_, 644);
    EXPECT_STREQ(PadRem_RememberedFilter(w_), "10:20");
    EXPECT_EQ(PadRem_RememberedTolerance(w_), 63500);
    EXPECT_STREQ(PadRem_RememberedFilter(other), "");
    EXPECT_EQ(PadRem_RememberedTolerance(other), 0);
    Ws_Destroy(other);
    ASSERT_EQ(Ws_NewDesign(w_), 1);
    EXPECT_STREQ(PadRem_RememberedFilter(w_), "10:20");
    EXPECT_EQ(PadRem_RememberedTolerance(w_), 63500);
}

TEST_F(RedundantPadsTest, PlayingMacroOpensNoDialog)
{
    PadRem_RegisterCommands();
    w_->interactive = 0;
    Cmd_Start(w_, 644);
    EXPECT_EQ(UiResponder_DefaultCount(), 0);
    flash(layer_, 0, 0, kAp);
    flash(layer_, 0, 0, kAp);
    EXPECT_EQ(Cmd_RunOp(w_, 10416, 0, 0, 0, 0, 0, ""), 1);
    EXPECT_EQ(flashesAt(0, 0), 1);
}

} // namespace
