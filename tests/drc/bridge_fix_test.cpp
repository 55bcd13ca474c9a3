// The solder-bridge fix: a round opening of 100 mil over a 60 mil pad at the origin on the top
// copper, with tracks of 10 mil passing it. The cut keeps the pad open, drops the part of the
// opening beyond the track, and replaces the mask flash by one custom flash; the refusals leave
// the design as it was.
#include <gtest/gtest.h>

#include <string>

#include "analysis/ana_board.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "dialogs/dlg_msgbox.h"
#include "drc/bridge_fix.h"
#include "drc/err_panel.h"
#include "model/aperture_base.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/err_store.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/sel_item.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_element_ops.h"
#include "ncdata/nc_tool_table.h"
#include "platform/kyvexpe/poly_wrap.h"
#include "apertures/ap_fab.h"
#include "picking/pick.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_window.h"
#include "core/pref_settings.h"
#include "support/temp_dir.h"
#include <cstdlib>

namespace {

class BridgeFixTest : public AnaBoardTest {
protected:
    void SetUp() override
    {
        AnaBoardTest::SetUp();
        mask = Layer_GetOrCreate(w->layers, 11);
        Layer_SetType(mask, 11);
        opening = Dcode_Define(table, 1, 100 * M, 0, 0, nullptr, nullptr);
        square = Dcode_Define(table, 2, 30 * M, 0, 0, nullptr, nullptr);
    }
    void TearDown() override
    {
        UiResponder_Clear();
        Ui_Shutdown();
        Gdi_Shutdown();
        AnaBoardTest::TearDown();
    }
    // The opening over a pad at (x, y) and a vertical track `gap` units right of the pad's edge.
    void bridgeAt(int32_t x, int32_t gap)
    {
        flash("pad", top, x, 0, pad);
        flash("open", mask, x, 0, opening);
        const int32_t tx = x + 30 * M + gap + 5 * M;
        line("track", top, {{tx, -80 * M}, {tx, 80 * M}}, 10 * M);
    }
    int fix(Box box, int32_t distance = 10 * M)
    {
        id = 0, kind = -1, word = -2;
        return Bridge_Fix(w, mask, top, distance, box, &id, &kind, &word, 0);
    }
    Box around(int32_t x) { return Box{x + 25 * M, 5 * M, x + 40 * M, -5 * M}; }
    // The flashes on the mask layer.
    std::vector<NetNode*> maskFlashes()
    {
        std::vector<NetNode*> out;
        for (NetNode* n = Node_FirstOnLayer(Node_DesignList(w), mask); n; n = Node_NextOnLayer(n, mask))
            out.push_back(n);
        return out;
    }
    // Whether the mask flash covers the point.
    bool opens(const NetNode* n, int32_t x, int32_t y)
    {
        PEGeom g = ApFab_FlashShape(w, n->aperture, n->x, n->y, 0);
        const bool in = g && Poly_PtInPolys(g, x, y);
        Poly_DeleteGeom(g);
        return in;
    }

    Layer* mask = nullptr;
    int32_t opening = -1, square = -1;
    int32_t id = 0, kind = 0, word = 0;
};

TEST_F(BridgeFixTest, TheOpeningIsCutBackFromTheTrackAndBecomesOneCustomFlash)
{
    bridgeAt(0, 5 * M);
    ASSERT_EQ(fix(around(0)), kBridgeFixed);
    EXPECT_EQ(kind, kBridgeReplacedNode);
    EXPECT_EQ(word, opening) << "the replaced flash's aperture, for Delete Fix";
    const std::vector<NetNode*> flashes = maskFlashes();
    ASSERT_EQ(flashes.size(), 1u);
    const NetNode* n = flashes[0];
    EXPECT_EQ(n->id, id);
    EXPECT_EQ(n->x, 0);
    EXPECT_EQ(n->y, 0);
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), n->aperture);
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ap->GetType(), kApTypeCustom);
    EXPECT_TRUE(opens(n, 0, 0));
    EXPECT_TRUE(opens(n, -45 * M, 0)) << "the far side stays open";
    EXPECT_TRUE(opens(n, 31 * M, 0)) << "cut at half the gap: 32.5 mil";
    EXPECT_FALSE(opens(n, 34 * M, 0));
    EXPECT_FALSE(opens(n, 40 * M, 0)) << "the track is covered";
    EXPECT_FALSE(opens(n, 48 * M, 0)) << "the sliver beyond the track holds no pad and goes";
}

// Touching copper is one conductor; a gap at or beyond the bridge distance is no bridge.
TEST_F(BridgeFixTest, NoBridgeNoCut)
{
    const struct {
        const char* what;
        int32_t x;
        int32_t gap;
    } rows[] = {
        {"a track touching the pad", 0, 0},
        {"a gap equal to the distance", 500 * M, 10 * M},
        {"a gap beyond the distance", 1000 * M, 11 * M},
    };
    for (const auto& r : rows)
        bridgeAt(r.x, r.gap);
    for (const auto& r : rows)
        EXPECT_EQ(fix(around(r.x)), kBridgeCannot) << r.what;
    for (const NetNode* n : maskFlashes())
        EXPECT_EQ(n->aperture, opening) << "the design is as it was";
    EXPECT_EQ(maskFlashes().size(), 3u);
}

TEST_F(BridgeFixTest, AGangOpeningOverTwoRectangularPadsCannotBeFixed)
{
    flash("a", top, -15 * M, 0, square);
    flash("b", top, 15 * M, 0, square);
    flash("open", mask, 0, 0, opening);
    line("track", top, {{40 * M, -80 * M}, {40 * M, 80 * M}}, 10 * M);
    EXPECT_EQ(fix(around(0)), kBridgeCannot);
    EXPECT_EQ(maskFlashes()[0]->aperture, opening);
}

// A hit within 1 mil of a pad makes its drill circle what must stay open.
TEST_F(BridgeFixTest, ACutIntoTheDrillCircleIsNotMade)
{
    NcData_AddModelServices();
    NcData_RegisterServices();
    bridgeAt(0, 5 * M);
    bridgeAt(500 * M, 5 * M);
    Layer* nc = Layer_GetOrCreate(w->layers, 20);
    Layer_SetType(nc, kLayerTypeNc);
    Layer_SetNcTableQuiet(nc, NcTool_AddTable(w, NcTool_GetTableList(w), 3));
    if (!nc->ncElements)
        nc->ncElements = Node_NewList();
    NcTool* tool = NcTool_AddToolNextNumber(nc->ncTable);
    ASSERT_NE(tool, nullptr);
    tool->size = 70 * M; // a radius of 35 mil reaches past the cut at 32.5
    NcElement* e = Nc_FindOrAddElementByTool(w, nc->ncElements, kNcPlatedDrill, tool->number, 0);
    Nc_AddPoint(e, kNcHit, kBridgeDrillNear, 0);           // 1 mil from the first pad: its drill
    Nc_AddPoint(e, kNcHit, 500 * M - kBridgeDrillNear - 1, 0); // just beyond from the second
    EXPECT_EQ(fix(around(0)), kBridgeCannot);
    EXPECT_EQ(fix(around(500 * M)), kBridgeFixed) << "a hit beyond 1 mil is another pad's";
    tool->size = 50 * M;
    EXPECT_EQ(fix(around(0)), kBridgeFixed) << "a smaller drill stays open";
}

TEST_F(BridgeFixTest, TwoTracksGiveOneFlashWithBothCuts)
{
    bridgeAt(0, 5 * M);
    line("left", top, {{-40 * M, -80 * M}, {-40 * M, 80 * M}}, 10 * M);
    ASSERT_EQ(fix(Box{-40 * M, 5 * M, 40 * M, -5 * M}), kBridgeFixed);
    const std::vector<NetNode*> flashes = maskFlashes();
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_FALSE(opens(flashes[0], 40 * M, 0));
    EXPECT_FALSE(opens(flashes[0], -40 * M, 0));
    EXPECT_TRUE(opens(flashes[0], 0, 31 * M)) << "up and down it stays as it was";
}

TEST_F(BridgeFixTest, TwoEqualBridgesShareOneDefinitionAndDcode)
{
    bridgeAt(0, 5 * M);
    bridgeAt(500 * M, 5 * M);
    const int32_t before = Dcode_TableOf(w)->highestDefined;
    int defs = 0;
    for (CapDef* d = Obj_DesignCapDefs(w, 0)->first; d; d = d->next)
        --defs; // the board's own custom aperture
    ASSERT_EQ(fix(around(0)), kBridgeFixed);
    ASSERT_EQ(fix(around(500 * M)), kBridgeFixed);
    const std::vector<NetNode*> flashes = maskFlashes();
    ASSERT_EQ(flashes.size(), 2u);
    EXPECT_EQ(flashes[0]->aperture, flashes[1]->aperture);
    EXPECT_EQ(Dcode_TableOf(w)->highestDefined, before + 1);
    for (CapDef* d = Obj_DesignCapDefs(w, 0)->first; d; d = d->next)
        ++defs;
    EXPECT_EQ(defs, 1);
}

// What the new flash replaces: nothing, one flash, one via, or several objects (which keep the
// location given and, quietly, go on).
TEST_F(BridgeFixTest, TheReplacedObjectIsNamedForDeleteFix)
{
    NetNode* open = flash("open", mask, 3 * M, 4 * M, opening);
    NetNode* other = flash("other", mask, 9 * M, 4 * M, pad);
    Via* v = via("via", 5 * M, 6 * M, thermalVia);
    const struct {
        const char* what;
        std::vector<SelItem*> items;
        int answer;
        int32_t kind, word;
        GeomPoint at;
    } rows[] = {
        {"nothing", {}, 0, kBridgeReplacedNone, -1, {1, 2}},
        {"a flash", {SelList_NewItem(kSelNode, open, nullptr, nullptr, nullptr)}, 1, kBridgeReplacedNode, opening,
         {3 * M, 4 * M}},
        {"a via", {SelList_NewItem(kSelVia, nullptr, v, nullptr, nullptr)}, 1, kBridgeReplacedVia, thermalVia->index,
         {5 * M, 6 * M}},
        {"two flashes",
         {SelList_NewItem(kSelNode, open, nullptr, nullptr, nullptr), SelList_NewItem(kSelNode, other, nullptr, nullptr, nullptr)},
         1, kBridgeReplacedSeveral, -1, {1, 2}},
    };
    for (const auto& r : rows) {
        SelList* list = SelList_NewList();
        for (SelItem* i : r.items)
            SelList_Append(list, i);
        GeomPoint at{1, 2};
        int32_t k = -5, wd = -5;
        EXPECT_EQ(Bridge_FixedObject(w, mask, list, &at, &k, &wd, 1), r.answer) << r.what;
        EXPECT_EQ(k, r.kind) << r.what;
        EXPECT_EQ(wd, r.word) << r.what;
        EXPECT_EQ(at.x, r.at.x) << r.what;
        EXPECT_EQ(at.y, r.at.y) << r.what;
        SelList_FreeList(list);
    }
}

// A settings file of this test process's own, for the warning's key.
bool useOwnSettings()
{
    static const TempDir base;
    static const bool ready = [] {
        ::setenv("TRAZEL", base.path().c_str(), 1);
        Pref_InitStartup(base.file("trazel32").c_str());
        return !base.path().empty();
    }();
    return ready;
}

std::string warningKey()
{
    char value[16] = "";
    Pref_ReadString("Show Messages", "Solder_Bridge_Fix_Warning", "", value, int(sizeof value));
    return value;
}

// Several mask objects ask first: No leaves the design, and with the box's switch cleared the
// next fix goes on without asking.
TEST_F(BridgeFixTest, SeveralMaskObjectsAskBeforeTheyAreReplaced)
{
    ASSERT_TRUE(useOwnSettings());
    Pref_WriteString("Show Messages", "Solder_Bridge_Fix_Warning", nullptr);
    bridgeAt(0, 5 * M);
    flash("more", mask, -30 * M, 0, pad); // overlaps the opening: one opening of two flashes
    const int a = UiResponder_AnswerDialog("OwnMessageBox");
    UiResponder_SetCheck(a, kOwnBoxShowAgain, 0);
    UiResponder_Press(a, kBoxButton2);
    EXPECT_EQ(Bridge_Fix(w, mask, top, 10 * M, around(0), &id, &kind, &word, 1), kBridgeCannot);
    EXPECT_EQ(maskFlashes().size(), 2u);
    EXPECT_EQ(warningKey(), "No");
    EXPECT_EQ(Bridge_Fix(w, mask, top, 10 * M, around(0), &id, &kind, &word, 1), kBridgeFixed);
    EXPECT_EQ(kind, kBridgeReplacedSeveral);
    ASSERT_EQ(maskFlashes().size(), 1u);
    EXPECT_TRUE(opens(maskFlashes()[0], -55 * M, 0)) << "the second flash's part of the opening is kept";
    EXPECT_FALSE(opens(maskFlashes()[0], 40 * M, 0));
    Pref_WriteString("Show Messages", "Solder_Bridge_Fix_Warning", nullptr);
}

TEST_F(BridgeFixTest, TheRunListGivesTheLayerAndTheDistance)
{
    Err_Store(w)->runLists[kErrKindBridges] = "*BRIDGE_ERROR\nBRIDGE_ERROR 1 0 127000\nBRIDGE_ERROR 2 3 254000\n"
                                              "*BRIDGE_ERROR_END\n";
    EXPECT_EQ(Bridge_RunLayer(w, 2), 3);
    EXPECT_EQ(Bridge_RunValue(w, 2), 254000);
    EXPECT_EQ(Bridge_RunValue(w, 1), 127000);
    EXPECT_EQ(Bridge_RunLayer(w, 4), -1);
    EXPECT_EQ(Bridge_RunValue(w, 4), 0);
}

} // namespace
