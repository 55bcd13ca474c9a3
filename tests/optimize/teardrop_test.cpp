// Teardrops at selected pads: tangent legs on round pads, a V on the edge of a rectangle pad,
// round flashes on the crossings, and the deletion of earlier teardrops, so that a run repeated
// leaves one set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_command.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/item_ref.h"
#include "model/node_ref.h"
#include "model/padstack.h"
#include "model/vertex.h"
#include "model/via.h"
#include "optimize/d2f.h"
#include "optimize/teardrop.h"
#include "picking/sel_current.h"
#include "support/design_fixture.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "apertures/ap_module.h"
#include "polyengine/poly_items.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"

#include <unistd.h>

namespace teardrop_test {

constexpr int32_t kMil = 12700;

class Teardrops : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        PolyEng_RegisterApertureServices();
        Ap_RegisterModule();
        Fixture_Build(&f);
        Dcode_RegisterUndoKinds();
        w = f.w;
        D2f_RegisterCommands();
        layer = Layer_AppendNew(w->layers);
        layer->type = 0;
        for (Layer* l = w->layers->head; l; l = l->next)
            Layer_SetState(l, l == layer ? kLayerShown : kLayerHidden);
        SelList*& current = w->view->selections[w->editorMode & 7];
        ownSelection = current == nullptr;
        if (ownSelection)
            current = SelList_NewList();
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        previous = here;
        ASSERT_EQ(chdir(dir.path().c_str()), 0); // the log goes to the current folder
    }
    void TearDown() override
    {
        ASSERT_EQ(chdir(previous.c_str()), 0);
        SelList*& current = w->view->selections[w->editorMode & 7];
        if (ownSelection) {
            SelList_FreeList(current);
            current = nullptr;
        }
        Fixture_Destroy(&f);
        Msg_CloseCatalog();
        UiResponder_Clear();
        Gdi_Shutdown(); // the fonts that the dialogs' texts loaded
    }

    NetNode* pad(int type, int32_t sx, int32_t sy, int32_t x, int32_t y)
    {
        const int32_t ap = Dcode_Define(Dcode_TableOf(w), type, sx, sy, 0, nullptr, nullptr);
        NetNode* n = Node_Create(w, Dsn_Of(w)->freeNodes, x, y, layer, ap, nullptr, 1);
        SelList_Append(Sel_CurrentList(w), SelList_NewItem(kSelNode, n, nullptr, nullptr, nullptr));
        return n;
    }
    Item* trace(int32_t width, std::initializer_list<GeomPoint> points)
    {
        SList* v = Node_NewList();
        for (const GeomPoint& p : points)
            Vtx_Append(v, p.x, p.y, 0);
        const DrawAttr attr{layer, Dcode_Define(Dcode_TableOf(w), kApTypeRound, width, 0, 0, nullptr, nullptr), 0, -1};
        return Item_CreateLine(w, Dsn_Of(w)->items, v, &attr, nullptr, 1);
    }
    std::vector<std::vector<GeomPoint>> teardropLines() const
    {
        std::vector<std::vector<GeomPoint>> out;
        for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next) {
            const Vertex* v = Vtx_First(r->item->line.vertices);
            if (!v || !(v->flag & kVtxTeardrop))
                continue;
            std::vector<GeomPoint> pts;
            for (int32_t i = 0; v && i < r->item->line.vertices->count; ++i, v = v->next)
                pts.push_back(GeomPoint{v->x, v->y});
            out.push_back(pts);
        }
        return out;
    }
    int teardropPads() const
    {
        int n = 0;
        for (NodeRef* r = layer->nodeRefs->head; r; r = r->next)
            n += r->node && !Node_IsDeleted(r->node) && (r->node->flags & kNodeTeardrop) ? 1 : 0;
        return n;
    }
    static double distance(GeomPoint a, GeomPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

    FixtureDesign f;
    Workspace* w = nullptr;
    Layer* layer = nullptr;
    bool ownSelection = false;
    TempDir dir;
    std::string previous;
};

// A 10 mil trace ending in a 60 mil round pad: one three-point teardrop whose tip lies on the
// trace 35 mil from the centre and whose legs end on the circle of 25 mil, tangent from the tip.
// A second run leaves one set.
TEST_F(Teardrops, ATraceIntoARoundPadGetsOneTangentTeardrop)
{
    pad(kApTypeRound, 60 * kMil, 0, 0, 0);
    trace(10 * kMil, {{0, 0}, {0, 300 * kMil}});
    for (int run = 0; run < 2; ++run) {
        const TdResult r = TD_Run(w, kTdLines, 100, 0);
        EXPECT_EQ(r.status, 0);
        const auto lines = teardropLines();
        ASSERT_EQ(lines.size(), 1u) << "run " << run;
        ASSERT_EQ(lines[0].size(), 3u);
        const GeomPoint tip = lines[0][1];
        EXPECT_NEAR(tip.x, 0, 1);
        EXPECT_NEAR(distance(tip, {0, 0}), 35 * kMil, 1);
        for (const GeomPoint& leg : {lines[0][0], lines[0][2]}) {
            EXPECT_NEAR(distance(leg, {0, 0}), 25 * kMil, 1.5);
            // Tangent: the radius to the leg's end stands square on the leg.
            const double dot = double(leg.x) * (tip.x - leg.x) + double(leg.y) * (tip.y - leg.y);
            EXPECT_NEAR(dot / (distance(leg, {0, 0}) * distance(leg, tip)), 0.0, 1e-4);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("teardrop.err"))) << "no log without lines";
}

// A vertical trace onto the top edge of a rectangle pad: one V with its feet h to each side of
// the crossing and its tip at height h (h = half the trace width).
TEST_F(Teardrops, ATraceOntoARectangleEdgeGetsAVee)
{
    pad(kApTypeRectangle, 80 * kMil, 40 * kMil, 0, 0);
    trace(10 * kMil, {{10 * kMil, 0}, {10 * kMil, 200 * kMil}});
    TD_Run(w, kTdLines, 100, 0);
    TD_Run(w, kTdLines, 100, 0); // the second run takes the first one's V away first
    const auto lines = teardropLines();
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 3u);
    const int32_t h = 5 * kMil, top = 20 * kMil;
    EXPECT_EQ(lines[0][0].x, 10 * kMil - h);
    EXPECT_EQ(lines[0][0].y, top);
    EXPECT_EQ(lines[0][1].x, 10 * kMil);
    EXPECT_EQ(lines[0][1].y, top + h);
    EXPECT_EQ(lines[0][2].x, 10 * kMil + h);
    EXPECT_EQ(lines[0][2].y, top);
}

// A trace leaving a rectangle edge at 60 degrees from its normal gets nothing and a log line; a
// pad no wider than the trace gets nothing at all.
TEST_F(Teardrops, SteepTracesAreLoggedAndNarrowPadsLeft)
{
    pad(kApTypeRectangle, 80 * kMil, 40 * kMil, 0, 0);
    trace(10 * kMil, {{0, 0}, {173 * kMil, 120 * kMil}});
    pad(kApTypeRound, 10 * kMil, 0, 1000 * kMil, 0);
    trace(10 * kMil, {{1000 * kMil, 0}, {1000 * kMil, 100 * kMil}});
    const TdResult r = TD_Run(w, kTdLines, 100, 0);
    EXPECT_TRUE(teardropLines().empty());
    EXPECT_EQ(r.logged, 1);
    // The run closed its log (the operation is not inside a command that would): the line is in
    // the file.
    std::ifstream log(dir.file("teardrop.err"));
    std::string line;
    ASSERT_TRUE(std::getline(log, line));
    EXPECT_NE(line.find("No teardrop could be made at"), std::string::npos) << line;
}

// Pad teardrops: a round flash of trace half width + pad half width on the crossing, marked;
// mode 3 deletes them and adds nothing.
TEST_F(Teardrops, PadTeardropsAreMadeAndDeleted)
{
    pad(kApTypeRound, 60 * kMil, 0, 0, 0);
    trace(10 * kMil, {{0, 0}, {0, 300 * kMil}});
    TD_Run(w, kTdPads, 100, 0);
    ASSERT_EQ(teardropPads(), 1);
    for (NodeRef* r = layer->nodeRefs->head; r; r = r->next)
        if (r->node && (r->node->flags & kNodeTeardrop)) {
            EXPECT_EQ(r->node->y, 30 * kMil);
            EXPECT_EQ(ApBase_GetSizeX(Dcode_GetAperture(Dcode_TableOf(w), r->node->aperture)), 35 * kMil);
        }
    Cmd_RunOp(w, 10157, kTdDelete, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(teardropPads(), 0);
    EXPECT_TRUE(teardropLines().empty());
}

// A square pad takes the tangent teardrop of its half width, as a round pad does; a trace that
// ends before the tip's circle gets none and a log line; an oblong pad gets nothing.
TEST_F(Teardrops, SquarePadsTakeTangentLegsAndShortTracesAreLogged)
{
    pad(kApTypeSquare, 60 * kMil, 0, 0, 0);
    trace(10 * kMil, {{0, 0}, {0, 300 * kMil}});
    pad(kApTypeRound, 60 * kMil, 0, 1000 * kMil, 0);
    trace(10 * kMil, {{1000 * kMil, 0}, {1000 * kMil, 33 * kMil}});
    pad(kApTypeOblong, 80 * kMil, 40 * kMil, 2000 * kMil, 0);
    trace(10 * kMil, {{2000 * kMil, 0}, {2000 * kMil, 300 * kMil}});
    const TdResult r = TD_Run(w, kTdLines, 100, 0);
    const auto lines = teardropLines();
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 3u);
    EXPECT_NEAR(distance(lines[0][1], {0, 0}), 35 * kMil, 1);
    EXPECT_EQ(r.logged, 1);
}

// A trace leaving a rectangle pad through any of its four edges takes the V of that edge: feet
// half a trace either side of the crossing, tip half a trace beyond it (the left and right
// edges' V was turned the wrong way and never made).
TEST_F(Teardrops, EveryEdgeOfARectanglePadTakesItsVee)
{
    struct Case {
        const char* what;
        GeomPoint end; // the trace from the pad's centre to here
        GeomPoint feet[2];
        GeomPoint tip;
    };
    const Case cases[] = {
        {"top", {0, 300 * kMil}, {{-5 * kMil, 25 * kMil}, {5 * kMil, 25 * kMil}}, {0, 30 * kMil}},
        {"bottom", {0, -300 * kMil}, {{-5 * kMil, -25 * kMil}, {5 * kMil, -25 * kMil}}, {0, -30 * kMil}},
        {"right", {300 * kMil, 0}, {{50 * kMil, -5 * kMil}, {50 * kMil, 5 * kMil}}, {55 * kMil, 0}},
        {"left", {-300 * kMil, 0}, {{-50 * kMil, -5 * kMil}, {-50 * kMil, 5 * kMil}}, {-55 * kMil, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TD_Run(w, kTdDelete, 100, 0);
        std::vector<Item*> old;
        for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next)
            old.push_back(r->item);
        for (Item* i : old)
            Item_Delete(w, Dsn_Of(w)->items, i, 1);
        SelList_Clear(Sel_CurrentList(w));
        pad(kApTypeRectangle, 100 * kMil, 50 * kMil, 0, 0);
        trace(10 * kMil, {{0, 0}, c.end});
        TD_Run(w, kTdLines, 100, 0);
        const auto lines = teardropLines();
        ASSERT_EQ(lines.size(), 1u);
        ASSERT_EQ(lines[0].size(), 3u);
        EXPECT_EQ(lines[0][1].x, c.tip.x);
        EXPECT_EQ(lines[0][1].y, c.tip.y);
        GeomPoint feet[2] = {lines[0][0], lines[0][2]};
        if (feet[0].x > feet[1].x || (feet[0].x == feet[1].x && feet[0].y > feet[1].y))
            std::swap(feet[0], feet[1]);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(feet[i].x, c.feet[i].x);
            EXPECT_EQ(feet[i].y, c.feet[i].y);
        }
    }
}

// A multiple of 3.00 on a radial trace (steepness 200) first makes the teardrop of factor 2.00,
// then the one of 3.00: two sets of legs, the tips 40 and 45 mil from the centre.
TEST_F(Teardrops, ALargeMultipleMakesTheSteppedTeardropsFirst)
{
    pad(kApTypeRound, 60 * kMil, 0, 0, 0);
    trace(10 * kMil, {{0, 0}, {0, 300 * kMil}});
    // With the design-rule test too: the stepped teardrops overlap each other, the pad and the
    // trace, all one conductor, so none is refused.
    for (const int drc : {0, 1}) {
        SCOPED_TRACE(drc ? "with the design-rule test" : "without");
        const TdResult r = TD_Run(w, kTdLines, 300, drc);
        EXPECT_EQ(r.logged, 0);
        const auto lines = teardropLines();
        ASSERT_EQ(lines.size(), 2u);
        std::vector<double> tips;
        for (const auto& l : lines)
            tips.push_back(distance(l[1], {0, 0}));
        std::sort(tips.begin(), tips.end());
        EXPECT_NEAR(tips[0], 40 * kMil, 1);
        EXPECT_NEAR(tips[1], 45 * kMil, 1);
    }
}

} // namespace teardrop_test

namespace teardrop_test {

// With the design-rule test a teardrop that would come nearer than the rule set's clearances
// (5 mil by default) to a neighbour on the layer is not kept: a line teardrop is logged as not
// made, a pad teardrop is logged and removed at the end of the run. Without the test both stay.
TEST_F(Teardrops, TheDesignRuleTestDropsTeardropsTooNearANeighbour)
{
    pad(kApTypeRound, 60 * kMil, 0, 0, 0);
    trace(10 * kMil, {{0, 0}, {0, 300 * kMil}});
    // A short 2 mil line beside the trace and the pad, 6 mil from the trace's edge and 7 mil from
    // the pad's, but under 4 mil from the edge of the teardrop's leg.
    trace(2 * kMil, {{12 * kMil, 36 * kMil + kMil / 2}, {12 * kMil + kMil / 2, 36 * kMil + kMil / 2}});
    struct Case {
        int mode, drc;
        int lines, pads, logged;
    };
    for (const Case& c : {Case{kTdLines, 0, 1, 0, 0}, Case{kTdLines, 1, 0, 0, 1}, Case{kTdPads, 0, 0, 1, 0}, Case{kTdPads, 1, 0, 0, 1}}) {
        SCOPED_TRACE(std::string(c.mode == kTdLines ? "lines" : "pads") + (c.drc ? " with the test" : " without"));
        TD_Run(w, kTdDelete, 100, 0);
        const TdResult r = TD_Run(w, c.mode, 100, c.drc);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(static_cast<int>(teardropLines().size()), c.lines);
        EXPECT_EQ(teardropPads(), c.pads);
        EXPECT_EQ(r.logged, c.logged);
        int flashes = 0;
        for (NodeRef* n = layer->nodeRefs->head; n; n = n->next)
            flashes += n->node && !Node_IsDeleted(n->node) ? 1 : 0;
        EXPECT_EQ(flashes, 1 + c.pads) << "a rejected pad teardrop is removed";
    }
}

} // namespace teardrop_test

namespace teardrop_test {

// Utilities > Teardrop: the dialog first (its OK stores kind, multiple and test), then pads
// picked by points and a back that runs; the macro path (the settings operation, the picks
// and back with no dialog shown) makes the same teardrop.
TEST_F(Teardrops, TheTeardropCommandAsksPicksAndRunsAsAMacroReplaysIt)
{
    NetNode* round = pad(kApTypeRound, 60 * kMil, 0, 0, 0);
    trace(10 * kMil, {{0, 0}, {0, 300 * kMil}});
    SelList_Clear(Sel_CurrentList(w));
    ASSERT_NE(round, nullptr);
    for (const bool dialog : {true, false}) {
        SCOPED_TRACE(dialog ? "through the dialog" : "as a macro replays it");
        TD_Run(w, kTdDelete, 100, 0);
        SelList_Clear(Sel_CurrentList(w));
        UiResponder_Clear();
        w->interactive = dialog ? 1 : 0;
        if (dialog) {
            const int a = UiResponder_AnswerDialog("TEARDROP_DLG");
            UiResponder_Press(a, 1001); // pad teardrops
            UiResponder_SetText(a, 1006, "1.00");
            UiResponder_SetCheck(a, 1008, 0);
            UiResponder_Press(a, 1);
        } else {
            Cmd_RunOp(w, 10331, kTdPads, 100, 0, 0, 0, nullptr);
        }
        Cmd_Start(w, 648);
        Cmd_SendEvent(w, 5 * kMil, 5 * kMil, kCmdEventPoint); // on the pad
        Cmd_SendEvent(w, 0, 0, kCmdEventBack);
        EXPECT_EQ(UiResponder_Pending(), 0);
        EXPECT_EQ(teardropPads(), 1);
        EXPECT_TRUE(teardropLines().empty());
        const D2fWsState* s = D2f_State(w);
        EXPECT_EQ(s->teardropMode, kTdPads);
        EXPECT_EQ(s->teardropMultiple, 100);
        EXPECT_EQ(s->teardropDrc, 0);
    }
    w->interactive = 1;
}

// The dialog refuses a multiple below 0.1 (the message, the old value back, the dialog open);
// Cancel then ends the command with nothing made.
TEST_F(Teardrops, TheDialogRefusesASmallMultipleAndCancelEndsTheCommand)
{
    pad(kApTypeRound, 60 * kMil, 0, 0, 0);
    trace(10 * kMil, {{0, 0}, {0, 300 * kMil}});
    UiResponder_Clear();
    w->interactive = 1;
    const int a = UiResponder_AnswerDialog("TEARDROP_DLG");
    UiResponder_SetText(a, 1006, "0.05");
    UiResponder_Press(a, 1);
    UiResponder_Press(a, 2);
    const int box = UiResponder_AnswerBox("*", kIdOk);
    ASSERT_GT(box, 0);
    Cmd_Start(w, 648);
    EXPECT_EQ(UiResponder_Pending(), 0) << "the refusal was shown";
    EXPECT_TRUE(w->command == nullptr || w->command->done);
    EXPECT_TRUE(teardropLines().empty());
    EXPECT_EQ(teardropPads(), 0);
}

} // namespace teardrop_test

namespace teardrop_test {

// A selected via is a pad of the run: its padstack's round pad on the layer gets the same
// tangent teardrop as a flash of that size would.
TEST_F(Teardrops, ASelectedViaGetsATeardropOnItsPadstackPad)
{
    Padstack* stack = Pstk_Append(Pstk_Table(w));
    ASSERT_NE(stack, nullptr);
    Pstk_SetPad(stack, layer, Dcode_Define(Dcode_TableOf(w), kApTypeRound, 60 * kMil, 0, 0, nullptr, nullptr));
    Via* via = Pstk_AddVia(w, Dsn_Of(w)->freeVias, 0, 0, stack, nullptr);
    ASSERT_NE(via, nullptr);
    trace(10 * kMil, {{0, 0}, {0, 300 * kMil}});
    // Picked by a point of the command, as a macro replays it.
    w->interactive = 0;
    Cmd_RunOp(w, 10331, kTdLines, 100, 0, 0, 0, nullptr);
    Cmd_Start(w, 648);
    Cmd_SendEvent(w, 10 * kMil, -10 * kMil, kCmdEventPoint);
    Cmd_SendEvent(w, 0, 0, kCmdEventBack);
    w->interactive = 1;
    const auto lines = teardropLines();
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 3u);
    EXPECT_NEAR(distance(lines[0][1], {0, 0}), 35 * kMil, 1);
    // A via selected without a layer counts on every layer; one naming another layer on none.
    TD_Run(w, kTdDelete, 100, 0);
    Layer* other = Layer_AppendNew(w->layers);
    for (Layer* named : {static_cast<Layer*>(nullptr), other}) {
        SelList_Clear(Sel_CurrentList(w));
        SelList_Append(Sel_CurrentList(w), SelList_NewItem(kSelVia, nullptr, via, named, nullptr));
        TD_Run(w, kTdLines, 100, 0);
        EXPECT_EQ(teardropLines().size(), named ? 0u : 1u);
        TD_Run(w, kTdDelete, 100, 0);
    }
}

} // namespace teardrop_test

namespace teardrop_picture_test {

// The colour of every pixel of a picture drawn at (left, top) on a canvas of its size plus the
// offset: 'B' background, 'C' copper, 'T' teardrop, '?' anything else.
class Picture {
public:
    Picture(int kind, int32_t left = 0, int32_t top = 0) : left_(left), top_(top)
    {
        dc_ = Gdi_CreateMemoryDC(nullptr);
        bitmap_ = Gdi_CreateBitmap(kTdPictureWidth + left, kTdPictureHeight + top, 32);
        old_ = Gdi_SelectBitmap(dc_, bitmap_);
        TD_DrawPicture(dc_, kind, left, top);
    }
    ~Picture()
    {
        Gdi_SelectBitmap(dc_, old_);
        Gdi_DeleteBitmap(bitmap_);
        Gdi_DeleteDC(dc_);
    }
    char at(int32_t x, int32_t y) const
    {
        const GdiColor c = Gdi_GetPixel(dc_, x + left_, y + top_);
        return c == kTdPictureBackground ? 'B' : c == kTdPictureCopper ? 'C' : c == kTdPictureTeardrop ? 'T' : '?';
    }
    int count(char what) const
    {
        int n = 0;
        for (int32_t y = 0; y < kTdPictureHeight; ++y)
            for (int32_t x = 0; x < kTdPictureWidth; ++x)
                n += at(x, y) == what ? 1 : 0;
        return n;
    }

private:
    int32_t left_, top_;
    GdiDC* dc_;
    GdiBitmap* bitmap_;
    GdiBitmap* old_;
};

// The dialog's two pictures: a round pad with its trace, and in the teardrop colour the two
// tangent legs (line teardrops) or the round flash on the pad's edge (pad teardrops). Each
// picture is drawn where it is asked, at its own size, and is symmetric about the trace.
TEST(TeardropPictures, TheLineAndThePadTeardropShowWhereTheRunPutsThem)
{
    const struct {
        const char* what;
        int32_t x, y;
        char lines, pads;
    } rows[] = {
        {"a corner", 2, 2, 'B', 'B'},
        {"the pad's centre", 48, 40, 'C', 'C'},
        {"the pad's edge away from the trace", 23, 40, 'C', 'C'},
        {"the trace near the right edge", 130, 40, 'C', 'C'},
        {"beside the trace", 130, 30, 'B', 'B'},
        {"the tip, 31 from the centre", 79, 40, 'T', 'T'},
        {"a leg near its contact with the inner circle", 63, 26, 'T', 'C'},
        {"the flash below the trace, outside the pad", 76, 53, 'B', 'T'},
        {"the trace past the tip's pen", 86, 40, 'C', 'T'},
        {"the trace past the flash", 92, 40, 'C', 'C'},
        {"the flash's edge on the trace, 31 across", 89, 40, 'C', 'T'},
        {"just past it", 90, 40, 'C', 'C'},
        {"the pad beyond the legs", 40, 20, 'C', 'C'},
    };
    for (const int32_t offset : {0, 7}) {
        const Picture lines(kTdPictureLines, offset, 2 * offset), pads(kTdPicturePads, offset, 2 * offset);
        for (const auto& r : rows) {
            EXPECT_EQ(lines.at(r.x, r.y), r.lines) << r.what << " (line teardrops, offset " << offset << ")";
            EXPECT_EQ(pads.at(r.x, r.y), r.pads) << r.what << " (pad teardrops, offset " << offset << ")";
        }
        for (const Picture* p : {&lines, &pads}) {
            EXPECT_EQ(p->count('?'), 0);
            for (int32_t y = 1; y < 40; ++y)
                for (int32_t x = 0; x < kTdPictureWidth; ++x)
                    ASSERT_EQ(p->at(x, 40 - y), p->at(x, 40 + y)) << x << "," << 40 - y;
        }
        EXPECT_GT(lines.count('T'), 200);
        EXPECT_GT(pads.count('T'), 500);
    }
}

} // namespace teardrop_picture_test
