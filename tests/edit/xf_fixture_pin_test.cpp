// The transforms of a test fixture's probes and tool pins over a selection: a probe's head moves to
// the object it snaps to and its holes follow, tool pins only go, the probed test point is
// marked and reset, a drilled fixture is to be drilled again; undo and redo give it all back.
#include <gtest/gtest.h>

#include <string>

#include "edit/xform/xf_edit.h"
#include "edit/xform/xf_transform.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/fixture_pin.h"
#include "model/net_node.h"
#include "model/sel_item.h"
#include "model/test_point.h"
#include "support/design_fixture.h"
#include "support/undo_round_trip.h"

namespace {

constexpr int32_t kProbeKind = 39, kToolPinKind = 41;

class XfFixturePinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Fixture_Build(&f);
        Edit_RegisterUndoKinds();
        DesignData* d = Dsn_Of(f.w);
        savedConfig = d->fixtureConfig;
        savedTop = d->topFixture;
        d->fixtureConfig = &config;
        d->topFixture = &fixture;
        fixture.side = 1;
        fixture.drilled = 2;
        plates[0] = TfPlate{Box{}, &plates[1], 1, kTfPlateBoard, 1000, 0, 0};
        plates[1] = TfPlate{Box{}, nullptr, 2, kTfPlateGrid, 3000, 0, 0};
        fixture.plates = plates;
        // The probe of the gnd net's test point at (5000, -10000), standing upright; a stiffener.
        point = Tp_First(f.gnd->testPoints);
        ASSERT_NE(point, nullptr);
        Undo_SetTag(f.w, 0);
        probe = Tf_PinNew();
        *probe = TfPin{5000, -10000, 5000, -10000, Box{}, nullptr, &fixture, nullptr, 1, 1, 1, nullptr, {}, 0};
        std::snprintf(probe->netName, sizeof probe->netName, "%s", f.gnd->name);
        probe->testPointId = point->id;
        Tf_PinRebuild(f.w, probe);
        Tf_PinAppend(f.w, &fixture.probes, probe);
        tool = Tf_PinNew();
        *tool = TfPin{-3000, 4000, -3000, 4000, Box{}, nullptr, &fixture, nullptr, 1, 0, 2, nullptr, {}, 0};
        Tf_PinAppend(f.w, &fixture.toolPins, tool);
        Tf_PinRebuild(f.w, tool);
        Undo_ResetJournals(f.w);
        Undo_SetTag(f.w, 1);
        sel = SelList_NewList();
    }
    void TearDown() override
    {
        SelList_FreeList(sel);
        Undo_ResetJournals(f.w);
        Undo_SetTag(f.w, 0);
        for (TfPin** list : {&fixture.probes, &fixture.toolPins})
            while (*list)
                Tf_PinDelete(f.w, list, *list);
        DesignData* d = Dsn_Of(f.w);
        d->fixtureConfig = savedConfig;
        d->topFixture = savedTop;
        Fixture_Destroy(&f);
    }

    void edit(int code, XfTransform t) { Xf_EditList(f.w, sel, t, kXfDrawNone, code); }

    static std::string pinText(const TfPin* p)
    {
        std::string out = std::to_string(p->id) + ":" + std::to_string(p->x) + "," + std::to_string(p->y) + ">" +
                          std::to_string(p->targetX) + "," + std::to_string(p->targetY) + " box " +
                          std::to_string(p->rect.xmin) + "," + std::to_string(p->rect.ymax) + "," +
                          std::to_string(p->rect.xmax) + "," + std::to_string(p->rect.ymin) + " holes";
        for (const TfPinHole* h = p->holes; h; h = h->next)
            out += " " + std::to_string(h->plateId) + "@" + std::to_string(h->x) + "," + std::to_string(h->y) + "d" +
                   std::to_string(h->diameter);
        return out + ";";
    }
    std::string state() const
    {
        std::string out = "probes";
        for (const TfPin* p = fixture.probes; p; p = p->next)
            out += " " + pinText(p);
        out += " tools";
        for (const TfPin* p = fixture.toolPins; p; p = p->next)
            out += " " + pinText(p);
        return out + " test point " + std::to_string(point->probeId) + "/" + std::to_string(point->probedSide);
    }

    static TfPinDef pinDef(int32_t id, int32_t shaftDia)
    {
        TfPinDef d{};
        d.id = id, d.shaftDia = shaftDia;
        return d;
    }
    static FixtureConfig configOf(TfPinDef* probes, TfPinDef* tools)
    {
        FixtureConfig c{};
        c.probeDefs = probes, c.toolDefs = tools;
        return c;
    }

    FixtureDesign f;
    TfPinDef toolDef = pinDef(2, 500);
    TfPinDef probeDef = pinDef(1, 100);
    FixtureConfig config = configOf(&probeDef, &toolDef);
    TfPlate plates[2] = {};
    TestFixture fixture = {};
    FixtureConfig* savedConfig = nullptr;
    TestFixture* savedTop = nullptr;
    TestPoint* point = nullptr;
    TfPin* probe = nullptr;
    TfPin* tool = nullptr;
    SelList* sel = nullptr;
};

TEST_F(XfFixturePinTest, TheProbedTestPointIsMarkedAndTheHolesBuilt)
{
    EXPECT_EQ(state(), "probes 1:5000,-10000>5000,-10000 box 4950,-9950,5050,-10050 holes 1@5000,-10000d100 "
                       "2@5000,-10000d100; tools 1:-3000,4000>-3000,4000 box -3250,4250,-2750,3750 holes "
                       "1@-3000,4000d500 2@-3000,4000d500; test point 1/1");
}

TEST_F(XfFixturePinTest, ProbeDeleteResetsItsTestPointAndUndoes)
{
    SelList_Append(sel, SelList_NewItem(kProbeKind, probe, &fixture, nullptr, nullptr));
    Undo_ExpectRoundTrip(f.w, [&] { return state(); }, [&] { edit(kXfDelete, {}); });
    EXPECT_EQ(fixture.drilled, 1) << "a drilled fixture is to be drilled again";
    Undo_EndStep(f.w);
    edit(kXfDelete, {});
    EXPECT_EQ(fixture.probes, nullptr);
    EXPECT_EQ(point->probeId, 0);
    EXPECT_EQ(point->probedSide, kTpSideNone);
    Undo_UndoStep(f.w);
    EXPECT_EQ(fixture.probes, probe);
    EXPECT_EQ(point->probeId, 1);
    EXPECT_EQ(point->probedSide, 1);
}

TEST_F(XfFixturePinTest, ToolPinsOnlyGo)
{
    SelList_Append(sel, SelList_NewItem(kToolPinKind, tool, &fixture, nullptr, nullptr));
    const std::string before = state();
    for (int code : {kXfMove, kXfRotate, kXfMirror1, kXfCopy}) {
        edit(code, {f.freeNode->x - tool->targetX, f.freeNode->y - tool->targetY, 0, 0, 90.0, 0});
        EXPECT_EQ(state(), before) << code;
    }
    EXPECT_EQ(fixture.drilled, 2) << "nothing changed";
    // A stiffener's selection item of the probe kind does not move it either.
    SelList_Clear(sel);
    SelList_Append(sel, SelList_NewItem(kProbeKind, tool, &fixture, nullptr, nullptr));
    edit(kXfMove, {f.freeNode->x - tool->targetX, f.freeNode->y - tool->targetY, 0, 0, 0.0, 0});
    EXPECT_EQ(state(), before);
    Undo_ExpectRoundTrip(f.w, [&] { return state(); }, [&] {
        edit(kXfDelete, {});
        EXPECT_EQ(fixture.toolPins, nullptr);
    });
    // The tool pin kind deletes too.
    SelList_Clear(sel);
    SelList_Append(sel, SelList_NewItem(kToolPinKind, tool, &fixture, nullptr, nullptr));
    Undo_ExpectRoundTrip(f.w, [&] { return state(); }, [&] {
        edit(kXfDelete, {});
        EXPECT_EQ(fixture.toolPins, nullptr);
    });
}

TEST_F(XfFixturePinTest, ProbeHeadMovesToTheObjectItSnapsToWithItsHoles)
{
    // The flash's layer shown, and a view where the snap range is 5 pixels of 100 units each.
    f.top->state = kLayerShown;
    f.top->flashesShown = 1;
    f.w->view->worldSize[kEditorCam].x = 100000;
    f.w->view->screenSize[kEditorCam].x = 1000;
    SelList_Append(sel, SelList_NewItem(kProbeKind, probe, &fixture, nullptr, nullptr));
    // Nothing to snap to: nothing moves.
    const std::string before = state();
    edit(kXfMove, {-1000000, 1000000, 0, 0, 0.0, 0});
    EXPECT_EQ(state(), before);
    EXPECT_EQ(fixture.drilled, 2);
    // The head dragged near the free flash snaps onto it: the axis tilts and the holes follow.
    const int32_t nx = f.freeNode->x, ny = f.freeNode->y;
    std::string after;
    Undo_ExpectRoundTrip(f.w, [&] { return state(); }, [&] {
        edit(kXfMove, {nx - probe->targetX + 3, ny - probe->targetY - 2, 0, 0, 0.0, 0});
        after = state();
    });
    ASSERT_EQ(nx, 60000);
    ASSERT_EQ(ny, 0);
    // Tip (5000, -10000), head (60000, 0) over a stack of 4000: the board plate is crossed at
    // heights 0 and 1000, at (18750, -7500) for the second; the grid plate from there to the head.
    EXPECT_EQ(after, "probes 1:5000,-10000>60000,0 box 4838,17263,60388,-24763 holes 1@11875,-8750d14075 "
                     "2@39375,-3750d42026; tools 1:-3000,4000>-3000,4000 box -3250,4250,-2750,3750 holes "
                     "1@-3000,4000d500 2@-3000,4000d500; test point 1/1");
    EXPECT_EQ(fixture.drilled, 1);
}

} // namespace
