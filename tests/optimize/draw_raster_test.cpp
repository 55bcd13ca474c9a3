// Draw To Raster Poly: a closed frame of draws becomes one polygon with a void covering the copper
// the draws covered; a draw with a free end leaves the group, but the draws its ends touch stay;
// a lone line gives an empty group and no polygon; draws of two nets ask before converting and
// then give polygons without a net; a macro's replay asks nothing and gives the same polygons.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/item_ops.h"
#include "model/item_ref.h"
#include "optimize/opt_services.h"
#include "edit/select/edit_select.h"
#include "model/net.h"
#include "conv_fixture.h"
#include "optimize/draw_raster.h"
#include "polyengine/poly_build.h"

namespace d2r_test {

using namespace conv_test;

class DrawToRaster : public ConvTest {
protected:
    void SetUp() override
    {
        ConvTest::SetUp();
        D2r_RegisterCommands();
        pen = Dcode_Define(table, kApTypeRound, 10 * kMil, 0, 0, nullptr, nullptr);
    }

    Item* line(std::initializer_list<GeomPoint> points, Net* net = nullptr)
    {
        SList* v = Node_NewList();
        for (const GeomPoint& p : points)
            Vtx_Append(v, p.x * kMil, p.y * kMil, 0);
        const DrawAttr attr{layer, pen, 0, -1};
        return Item_CreateLine(w, net ? net->objects : Dsn_Of(w)->items, v, &attr, net, 1);
    }
    // A 500 mil square frame of four draws (the fourth of the net given), and a stub with a free
    // end at the lower left corner.
    void frame(Net* net = nullptr, Net* fourth = nullptr)
    {
        line({{0, 0}, {500, 0}}, net);
        line({{500, 0}, {500, 500}}, net);
        line({{500, 500}, {0, 500}}, net);
        line({{0, 500}, {0, 0}}, fourth ? fourth : net);
        line({{0, 0}, {-200, -200}}, net);
    }

    std::vector<Item*> on(const SList* list, int kind) const
    {
        std::vector<Item*> out;
        for (Item* it = Item_First(list); it; it = it->next)
            if (Item_GetKind(it) == kind && Item_GetLayer(it) == layer)
                out.push_back(it);
        return out;
    }
    void pickAndConvert(int32_t x, int32_t y)
    {
        w->interactive = 1;
        Cmd_Start(w, 663);
        Cmd_SendEvent(w, x * kMil, y * kMil, kCmdEventPoint);
        UiResponder_AnswerBox(Msg_GetText(694, 2), kIdOk);
        Cmd_SendEvent(w, 0, 0, kCmdEventBack);
        Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
    }
    std::string dump() const
    {
        std::string s;
        for (const Item* p : on(Dsn_Of(w)->items, kItemPolygon))
            s += itemText(p) + pointsText(p->poly.outline) + "\n";
        return s;
    }
    int32_t pen = -1;
};

TEST_F(DrawToRaster, AClosedFrameBecomesAPolygonWithAVoidAndTheStubStays)
{
    frame();
    pickAndConvert(250, 0);
    const std::vector<Item*> polygons = on(Dsn_Of(w)->items, kItemPolygon);
    ASSERT_EQ(polygons.size(), 1u);
    const Item* p = polygons[0];
    ASSERT_EQ(Item_GetPolyVoids(p, 0) ? Item_GetPolyVoids(p, 0)->count : 0, 1);
    // The copper of the frame drawn with a 10 mil round pen: the outer square grown by 5 mil with
    // round corners, less the inner square shrunk by 5 mil.
    const double mil2 = double(kMil) * kMil / 1e6;
    const double outer = 510.0 * 510.0 - (4 - kPi) * 25.0;
    const double inner = 490.0 * 490.0;
    EXPECT_NEAR(PolyEng_NetArea(p), (outer - inner) * mil2, (outer - inner) * mil2 * 2e-3);
    const std::vector<Item*> left = on(Dsn_Of(w)->items, kItemLine);
    ASSERT_EQ(left.size(), 1u) << "only the stub with its free end stays";
    EXPECT_EQ(Vtx_GetPoint(Vtx_Last(left[0]->line.vertices)).x, -200 * kMil);
    EXPECT_EQ(D2r_GroupCount(w), 0);
}

TEST_F(DrawToRaster, ThreeDrawsInARowKeepTheMiddleOneAndALoneLineGivesNothing)
{
    line({{0, 0}, {100, 0}});
    line({{100, 0}, {200, 0}});
    line({{200, 0}, {300, 0}});
    line({{0, 1000}, {300, 1000}});
    w->interactive = 0;
    Cmd_Start(w, 663);
    Cmd_SendEvent(w, 150 * kMil, 0, kCmdEventPoint);
    ASSERT_EQ(D2r_GroupCount(w), 1);
    EXPECT_EQ(D2r_GroupSize(w, 0), 1) << "the middle draw";
    Cmd_SendEvent(w, 150 * kMil, 1000 * kMil, kCmdEventPoint);
    ASSERT_EQ(D2r_GroupCount(w), 2);
    EXPECT_EQ(D2r_GroupSize(w, 1), 0) << "a lone line with two free ends";
    Cmd_RunOp(w, 10633, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(D2r_GroupCount(w), 1) << "reject drops the last group";
    Cmd_RunOp(w, 10613, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(on(Dsn_Of(w)->items, kItemPolygon).size(), 1u);
    EXPECT_EQ(on(Dsn_Of(w)->items, kItemLine).size(), 3u);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
}

TEST_F(DrawToRaster, DrawsOfTwoNetsAskAndGivePolygonsWithoutANet)
{
    Net* a = Net_FindOrCreate(w, "A");
    Net* b = Net_FindOrCreate(w, "B");
    frame(a, b);
    w->interactive = 1;
    Cmd_Start(w, 663);
    UiResponder_AnswerBox(Msg_GetText(694, 5), kIdOk);
    Cmd_SendEvent(w, 250 * kMil, 0, kCmdEventPoint);
    ASSERT_EQ(D2r_GroupCount(w), 1);
    UiResponder_AnswerBox(Msg_GetText(694, 2), kIdOk);
    Cmd_SendEvent(w, 0, 0, kCmdEventBack);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
    const std::vector<Item*> polygons = on(Dsn_Of(w)->items, kItemPolygon);
    ASSERT_EQ(polygons.size(), 1u);
    const ItemRef* e = Item_GetRefEntry(polygons[0]);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->owner, nullptr);
    EXPECT_TRUE(on(a->objects, kItemPolygon).empty());
    EXPECT_TRUE(boxShown(694, 4));
}

TEST_F(DrawToRaster, CancellingTheMixedNetsQuestionDropsTheGroup)
{
    frame(Net_FindOrCreate(w, "A"), Net_FindOrCreate(w, "B"));
    w->interactive = 1;
    Cmd_Start(w, 663);
    UiResponder_AnswerBox(Msg_GetText(694, 5), kIdCancel);
    Cmd_SendEvent(w, 250 * kMil, 0, kCmdEventPoint);
    EXPECT_EQ(D2r_GroupCount(w), 0);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
}

TEST_F(DrawToRaster, TheMacroReplayAsksNothingAndGivesTheSamePolygons)
{
    frame(Net_FindOrCreate(w, "A"), Net_FindOrCreate(w, "B"));
    record();
    w->interactive = 1;
    Cmd_Start(w, 663);
    UiResponder_AnswerBox(Msg_GetText(694, 5), kIdOk);
    Cmd_SendEvent(w, 250 * kMil, 0, kCmdEventPoint);
    UiResponder_AnswerBox(Msg_GetText(694, 2), kIdOk);
    Cmd_SendEvent(w, 0, 0, kCmdEventBack);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
    const std::vector<Recorded> ops = stopRecording();
    const std::string wanted = dump();
    ASSERT_FALSE(wanted.empty());
    secondDesign();
    pen = Dcode_Define(table, kApTypeRound, 10 * kMil, 0, 0, nullptr, nullptr);
    frame(Net_FindOrCreate(w, "A"), Net_FindOrCreate(w, "B"));
    replay(663, ops);
    EXPECT_EQ(dump(), wanted);
    EXPECT_TRUE(UiResponder_Boxes().empty());
}

// An arc hanging off the frame with a free end leaves the group as a line would; the prompt
// follows the pending groups.
TEST_F(DrawToRaster, AnArcWithAFreeEndLeavesTheGroup)
{
    frame();
    const DrawAttr attr{layer, pen, 0, -1};
    Item* arc = Item_CreateArc(w, Dsn_Of(w)->items, 600 * kMil, 500 * kMil, 100 * kMil, 500 * kMil, 500 * kMil,
                               600 * kMil, 600 * kMil, &attr, nullptr, 1);
    ASSERT_NE(arc, nullptr);
    w->interactive = 0;
    Cmd_Start(w, 663);
    EXPECT_EQ(Conv_LastPrompt(), Msg_GetText(694, 3));
    Cmd_SendEvent(w, 250 * kMil, 0, kCmdEventPoint);
    ASSERT_EQ(D2r_GroupCount(w), 1);
    EXPECT_EQ(D2r_GroupSize(w, 0), 4) << "the frame without the stub and the arc";
    EXPECT_EQ(Conv_LastPrompt(), Msg_GetText(694, 12));
    w->view->cursorMode |= kEditModeGroup;
    Cmd_SendEvent(w, 0, 0, kCmdEventResume);
    EXPECT_EQ(Conv_LastPrompt(), Msg_GetText(694, 14));
    Cmd_SendEvent(w, -1000 * kMil, -1000 * kMil, kCmdEventPoint);
    EXPECT_EQ(Conv_LastPrompt(), Msg_GetText(694, 12)) << "the second corner";
    w->view->cursorMode &= static_cast<uint8_t>(~kEditModeGroup);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
    EXPECT_EQ(D2r_GroupCount(w), 0);
}

TEST_F(DrawToRaster, AFrameOfOneNetGivesPolygonsOfThatNet)
{
    Net* net = Net_FindOrCreate(w, "GND");
    frame(net);
    pickAndConvert(250, 0);
    EXPECT_TRUE(on(Dsn_Of(w)->items, kItemPolygon).empty());
    const std::vector<Item*> polygons = on(net->objects, kItemPolygon);
    ASSERT_EQ(polygons.size(), 1u);
    const ItemRef* e = Item_GetRefEntry(polygons[0]);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->owner, net);
}

// Building a group under the status window: its Cancel is read every 129 touch tests, and a Cancel
// (there or in the meter of the pruning pass) drops the group being built and leaves the design.
struct StatusWindow {
    int opened = 0, polls = 0, closed = 0;
    int cancelAt = 0; // the poll that answers Cancel; 0 never
    std::string text;
};
StatusWindow& statusWindow()
{
    static StatusWindow s;
    return s;
}

class DrawToRasterCancel : public DrawToRaster {
protected:
    void SetUp() override
    {
        DrawToRaster::SetUp();
        statusWindow() = StatusWindow{};
        OptServices& o = Opt_Services();
        o.openStatusCancel = [](Workspace*, const char* t) {
            ++statusWindow().opened;
            statusWindow().text = t ? t : "";
        };
        o.pollStatusCancel = [](Workspace*) {
            StatusWindow& s = statusWindow();
            return ++s.polls == s.cancelAt ? 1 : 0;
        };
        o.closeStatusCancel = [](Workspace*) { ++statusWindow().closed; };
    }
    void TearDown() override
    {
        Opt_Services().openStatusCancel.reset();
        Opt_Services().pollStatusCancel.reset();
        Opt_Services().closeStatusCancel.reset();
        DrawToRaster::TearDown();
    }
    // A closed ring of `sides` draws around (cx, cy), radius 1000 mil.
    void ring(int sides, int32_t cx = 0)
    {
        auto at = [&](int i) {
            const double a = 2 * kPi * i / sides;
            return GeomPoint{cx + int32_t(std::lround(1000 * std::cos(a))), int32_t(std::lround(1000 * std::sin(a)))};
        };
        for (int i = 0; i < sides; ++i)
            line({at(i), at(i + 1)});
    }
    std::string lines() const
    {
        std::string s;
        for (const Item* it = Item_First(Dsn_Of(w)->items); it; it = it->next)
            s += itemText(it) + pointsText(Item_GetVertices(it)) + (Item_IsMarked(it) ? " marked" : "") + "\n";
        return s;
    }
};

TEST_F(DrawToRasterCancel, TheStatusWindowIsReadEvery129TestsAndItsCancelDropsTheGroup)
{
    ring(40);
    const std::string before = lines();
    statusWindow().cancelAt = 1;
    w->interactive = 1;
    Cmd_Start(w, 663);
    EXPECT_EQ(D2r_LastResult(w), -1) << "no group built yet";
    Cmd_SendEvent(w, 1000 * kMil, 0, kCmdEventPoint);
    EXPECT_EQ(statusWindow().opened, 1);
    EXPECT_EQ(statusWindow().text, Msg_GetText(694, 8));
    EXPECT_EQ(statusWindow().polls, 1);
    EXPECT_EQ(D2r_GroupCount(w), 0) << "the cancelled group is dropped";
    EXPECT_EQ(D2r_LastResult(w), kD2rCancelled);
    EXPECT_EQ(lines(), before) << "nothing changed, nothing left highlighted";
    EXPECT_EQ(Conv_LastPrompt(), Msg_GetText(694, 3));
    Cmd_SendEvent(w, 0, 0, kCmdEventBack);
    EXPECT_TRUE(w->command->done) << "without groups Back ends the command";
    EXPECT_TRUE(UiResponder_Boxes().empty());
}

// Without a Cancel the same ring is one group; the window was read once per 129 tests and closed.
TEST_F(DrawToRasterCancel, WithoutCancelTheRingIsOneGroup)
{
    ring(40);
    w->interactive = 0;
    Cmd_Start(w, 663);
    Cmd_SendEvent(w, 1000 * kMil, 0, kCmdEventPoint);
    ASSERT_EQ(D2r_GroupCount(w), 1);
    EXPECT_EQ(D2r_GroupSize(w, 0), 40);
    EXPECT_EQ(D2r_LastResult(w), kD2rDraws);
    // Each draw of the group is tested against what is still indexed: 39 + 38 + ... + 1 at most.
    EXPECT_GE(statusWindow().polls, 1);
    EXPECT_LE(statusWindow().polls, 39 * 40 / 2 / 129);
    EXPECT_EQ(statusWindow().closed, 1);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
}

// A small group never reaches the 129th test: the window is never read.
TEST_F(DrawToRasterCancel, ASmallGroupIsNotRead)
{
    frame();
    statusWindow().cancelAt = 1;
    w->interactive = 0;
    Cmd_Start(w, 663);
    Cmd_SendEvent(w, 250 * kMil, 0, kCmdEventPoint);
    EXPECT_EQ(statusWindow().polls, 0);
    ASSERT_EQ(D2r_GroupCount(w), 1);
    EXPECT_EQ(D2r_GroupSize(w, 0), 4);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
}

// In a window pick the Cancel ends the walk: the ring beside is not grouped either.
TEST_F(DrawToRasterCancel, ACancelInAWindowPickEndsTheWalk)
{
    ring(40);
    ring(40, 3000);
    statusWindow().cancelAt = 1;
    w->interactive = 0;
    w->view->cursorMode |= kEditModeGroup;
    Cmd_Start(w, 663);
    Cmd_SendEvent(w, -1100 * kMil, -1100 * kMil, kCmdEventPoint);
    Cmd_SendEvent(w, 4100 * kMil, 1100 * kMil, kCmdEventPoint);
    EXPECT_EQ(D2r_GroupCount(w), 0);
    EXPECT_EQ(D2r_LastResult(w), kD2rCancelled);
    EXPECT_EQ(statusWindow().opened, 1) << "the second ring was not walked";
    statusWindow() = StatusWindow{};
    Cmd_SendEvent(w, -1100 * kMil, -1100 * kMil, kCmdEventPoint);
    Cmd_SendEvent(w, 4100 * kMil, 1100 * kMil, kCmdEventPoint);
    EXPECT_EQ(D2r_GroupCount(w), 2) << "without Cancel both rings are groups";
    w->view->cursorMode &= static_cast<uint8_t>(~kEditModeGroup);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
}

// More than 100 draws: the pruning pass runs on a meter, whose Cancel drops the group as well.
TEST_F(DrawToRasterCancel, TheMeterOfABigPruningPassCancels)
{
    MeterWindow meter;
    meter.attach(w);
    ring(101);
    const std::string before = lines();
    w->interactive = 0;
    Cmd_Start(w, 663);
    UiResponder_Press(UiResponder_AnswerDialog("MeterDlgBox"), kIdCancel);
    Cmd_SendEvent(w, 1000 * kMil, 0, kCmdEventPoint);
    EXPECT_EQ(UiResponder_Pending(), 0) << "the meter was shown";
    EXPECT_NE(std::string(Meter_TitleText()).find(Msg_GetText(694, 6)), std::string::npos) << Meter_TitleText();
    EXPECT_EQ(D2r_GroupCount(w), 0);
    EXPECT_EQ(D2r_LastResult(w), kD2rCancelled);
    EXPECT_EQ(lines(), before);
    EXPECT_FALSE(Meter_IsOpen());
    Cmd_SendEvent(w, 1000 * kMil, 0, kCmdEventPoint);
    ASSERT_EQ(D2r_GroupCount(w), 1) << "picked again without Cancel";
    EXPECT_EQ(D2r_GroupSize(w, 0), 101);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
    meter.detach();
}

// A ring of 100 draws prunes without a meter.
TEST_F(DrawToRasterCancel, AHundredDrawsPruneWithoutAMeter)
{
    MeterWindow meter;
    meter.attach(w);
    ring(100);
    w->interactive = 0;
    Cmd_Start(w, 663);
    const int answer = UiResponder_AnswerDialog("MeterDlgBox");
    UiResponder_Press(answer, kIdCancel);
    Cmd_SendEvent(w, 1000 * kMil, 0, kCmdEventPoint);
    EXPECT_EQ(UiResponder_Pending(), 1) << "no meter was shown";
    ASSERT_EQ(D2r_GroupCount(w), 1);
    EXPECT_EQ(D2r_GroupSize(w, 0), 100);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
    UiResponder_Clear();
    meter.detach();
}

} // namespace d2r_test
