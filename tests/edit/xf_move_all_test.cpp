// The design origin: "change_origin@" moves every object of the CAM and NC editors' data by
// (-dx, -dy) and lowers the origin offset; other editors keep everything where it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "edit/xform/xf_move_all.h"
#include "edit/xform/xf_transform.h"
#include "model/design_data.h"
#include "model/marker_point.h"
#include "model/test_point.h"
#include "model/vertex.h"
#include "walk/walk_obj.h"
#include "walk/walk_pad.h"
#include "ncdata/nc_data.h"
#include "support/design_dump.h"
#include "support/design_fixture.h"
#include "support/panel_fixture.h"
#include "support/test_paths.h"

namespace {

constexpr int32_t kOpChangeOrigin = 10081;
// The two offsets differ in size and sign, so swapped axes or a wrong sign cannot cancel out in
// the comparisons.
constexpr int32_t kDx = 1234567;
constexpr int32_t kDy = -765432;

// Every object and pad the walkers find on every layer, as text: kind, box, centre or position.
// The plain walks by default; the image walks (the panel's own data and the board in every image)
// when asked.
std::string walkAll(Workspace* w, bool images = false)
{
    std::string out;
    for (Layer* layer = Layer_CurrentList(w)->head; layer; layer = layer->next) {
        // Each layer starts with a null walk handle. The first call sets it up, the next calls
        // continue from it, and any result but kWalkFound ends the loop.
        ObjWalk* k = nullptr;
        ObjHit hit;
        // The box is written as xmin, ymax, xmax, ymin, so x and y values alternate after the
        // kind. moved() depends on this order to choose the offset for each number.
        for (int r = (images ? Walk_ObjFirstImages : Walk_ObjFirst)(w, layer, &k, &hit); r == kWalkFound;
             r = (images ? Walk_ObjNextImages : Walk_ObjNext)(w, k, &hit))
            out += "obj " + std::to_string(hit.kind) + " " + std::to_string(hit.box.xmin) + " " +
                   std::to_string(hit.box.ymax) + " " + std::to_string(hit.box.xmax) + " " +
                   std::to_string(hit.box.ymin) + "\n";
        PadWalk* p = nullptr;
        PadHit pad;
        for (int r = (images ? Walk_PadFirstImages : Walk_PadFirst)(w, layer, &p, &pad); r == kWalkFound;
             r = (images ? Walk_PadNextImages : Walk_PadNext)(w, p, &pad))
            out += "pad " + std::to_string(pad.x) + " " + std::to_string(pad.y) + "\n";
    }
    return out;
}

// The same text with every coordinate moved by (dx, dy).
std::string moved(const std::string& text, int32_t dx, int32_t dy)
{
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end - at);
        // Each line must end in a newline, as walkAll writes it. Otherwise the search would find
        // no end and this step would not advance past the text.
        at = end + 1;
        size_t space = line.find(' ');
        std::string head = line.substr(0, space);
        std::vector<long long> v;
        // Each space starts one number and stoll stops at the next space. The values are held as
        // long long, so adding an offset to an int32 coordinate cannot overflow here.
        for (size_t s = space; s != std::string::npos; s = line.find(' ', s + 1))
            v.push_back(std::stoll(line.substr(s + 1)));
        size_t first = head == "obj" ? 1 : 0; // an object's kind is not a coordinate
        // With offsets (5,-1), "obj 3 10 20 30 40" keeps its kind 3, adds 5 to 10 and 30 and -1 to
        // 20 and 40, and becomes "obj 3 15 19 35 39". A pad line has no kind, so its first number
        // is already an x.
        for (size_t i = first; i < v.size(); ++i)
            v[i] += ((i - first) % 2 == 0) ? dx : dy;
        out += head;
        for (long long n : v)
            out += " " + std::to_string(n);
        out += "\n";
    }
    return out;
}

class ChangeOriginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Fixture_Build(&f);
        design = Dsn_Of(f.w);
        ASSERT_NE(design, nullptr);
        // Cmd_RunOp can reach the origin change only once it is registered. TearDown resets the
        // handlers so that the next test starts without it.
        Org_RegisterChangeOriginOp();
        // What the fixture lacks: a marker, a board NC drill and a border outline.
        Mark_Add(&f.w->markers[kEditorCam], 1, 0, 0, 100000, 200000);
        // One marker list per editor lets the tests tell whether only the current editor's markers
        // move.
        Mark_Add(&f.w->markers[kEditorNc], 1, 0, 0, 300000, 400000);
        drill = Nc_NewElement(kNcArc, 1, 0);
        // An arc carries a centre, here (400000,0), besides its point (500000,0). Both must shift
        // together or the arc would change its shape.
        Nc_AddArcPoint(drill, 500000, 0, 400000, 0, 0);
        Nc_AddPoint(drill, 0, 300000, 0);
        Nc_AppendElement(f.nc, drill);
        design->border = Node_NewList();
        Vtx_Append(design->border, -1000000, -1000000, 0);
        Vtx_Append(design->border, 1000000, 1000000, 0);
        // The offsets start away from zero, which tells lowering the origin from simply setting
        // it.
        design->originX = 10;
        design->originY = 20;
    }
    void TearDown() override
    {
        Vtx_FreeList(design->border, 1);
        // The border list has just been freed, so the design must not keep its address when the
        // fixture is destroyed.
        design->border = nullptr;
        Mark_FreeList(&f.w->markers[kEditorCam]);
        Mark_FreeList(&f.w->markers[kEditorNc]);
        // Frees the board's whole element list, the drill added in SetUp included.
        Nc_FreeElementList(f.w, f.nc, &f.nc->ncElements);
        Cmd_ResetHandlers();
        Fixture_Destroy(&f);
    }

    FixtureDesign f;
    DesignData* design = nullptr;
    NcElement* drill = nullptr;
};

TEST_F(ChangeOriginTest, EveryObjectOfTheCamEditorMovesAgainstTheOffset)
{
    std::string walked = walkAll(f.w);
    std::string dump = Dump_Design(f.w);
    // Positions are copied as values, because the records they come from are changed in place by
    // the move.
    GeomPoint comp = {f.r1->x, f.r1->y};
    TestPoint* tp = static_cast<TestPoint*>(f.gnd->testPoints->head);
    ASSERT_NE(tp, nullptr);
    GeomPoint probe = {tp->x, tp->y};
    GeomPoint pad = {tp->objX, tp->objY};

    // Leaves an edit offset of (7,9) pending. The zero checks after the command therefore show
    // that it was cleared, not that it was never set.
    Edit_SetMove(f.w, 7, 9);
    // The command takes the new origin, so objects move by its negative: x by -1234567 and y by
    // +765432.
    ASSERT_EQ(Cmd_RunOp(f.w, kOpChangeOrigin, kDx, kDy, 0, 0, 0, nullptr), 1);

    EXPECT_EQ(walkAll(f.w), moved(walked, -kDx, -kDy)) << "every item, flash, via, pin and NC hit moves";
    EXPECT_EQ(Edit_CurrentTransform(f.w).offsetX, 0) << "the design shift leaves no edit offset behind";
    EXPECT_EQ(Edit_CurrentTransform(f.w).offsetY, 0);
    EXPECT_NE(Dump_Design(f.w), dump);
    EXPECT_EQ(f.r1->x, comp.x - kDx);
    EXPECT_EQ(f.r1->y, comp.y - kDy);
    EXPECT_EQ(tp->x, probe.x - kDx);
    EXPECT_EQ(tp->y, probe.y - kDy);
    // A test point stores its own place and that of its pad. Both have to move, or the point would
    // no longer lie on the pad.
    EXPECT_EQ(tp->objX, pad.x - kDx);
    EXPECT_EQ(tp->objY, pad.y - kDy);
    const MarkerPoint* m = Mark_First(f.w->markers[kEditorCam]);
    EXPECT_EQ(m->x, 100000 - kDx);
    EXPECT_EQ(m->y, 200000 - kDy);
    NcPoint* p = Nc_GetElementFirstPoint(drill);
    EXPECT_EQ(p->x, 500000 - kDx);
    EXPECT_EQ(p->cx, 400000 - kDx);
    // The centre's y was 0, so only the shift of +765432 is left.
    EXPECT_EQ(p->cy, -kDy);
    EXPECT_EQ(Vtx_First(design->border)->x, -1000000 - kDx);
    EXPECT_EQ(Vtx_First(design->border)->y, -1000000 - kDy);
    // The offset follows the objects: 10 - 1234567 = -1234557 in x and 20 + 765432 = 765452 in y.
    EXPECT_EQ(design->originX, 10 - kDx);
    EXPECT_EQ(design->originY, 20 - kDy);
    EXPECT_EQ(App_IsModified(f.w, kEditorCam), 1);

    // Back again: the design is as it was.
    ASSERT_EQ(Cmd_RunOp(f.w, kOpChangeOrigin, -kDx, -kDy, 0, 0, 0, nullptr), 1);
    // The opposite change restores the design exactly because no coordinate came near the int32
    // limits. A saturated coordinate would not return to its old value.
    EXPECT_EQ(Dump_Design(f.w), dump);
    EXPECT_EQ(walkAll(f.w), walked);
}

TEST_F(ChangeOriginTest, NcEditorMovesItsDataButNotTheOrigin)
{
    // The editor mode alone decides which data move and whether the origin offset follows.
    f.w->editorMode = kEditorNc;
    std::string walked = walkAll(f.w);
    ASSERT_EQ(Cmd_RunOp(f.w, kOpChangeOrigin, kDx, kDy, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(walkAll(f.w), moved(walked, -kDx, -kDy));
    EXPECT_EQ(design->originX, 10);
    EXPECT_EQ(Mark_First(f.w->markers[kEditorNc])->x, 300000 - kDx);
    // Markers are kept per editor, so a move made in one editor must not reach the list of
    // another.
    EXPECT_EQ(Mark_First(f.w->markers[kEditorCam])->x, 100000) << "the CAM editor's markers stay";
}

TEST_F(ChangeOriginTest, OtherEditorsMoveNothing)
{
    std::string dump = Dump_Design(f.w);
    for (int mode : {kEditorPart, kEditorCustomAperture, kEditorFlyingProbe, kEditorBedOfNails, kEditorPanel,
                     kEditorSymbol}) {
        // Both ways in are tried for each mode, the command and the direct call, and both must
        // answer 0 for "nothing moved".
        f.w->editorMode = mode;
        EXPECT_EQ(Cmd_RunOp(f.w, kOpChangeOrigin, kDx, kDy, 0, 0, 0, nullptr), 0) << mode;
        EXPECT_EQ(Xf_MoveAll(f.w, kDx, kDy), 0) << mode;
    }
    f.w->editorMode = kEditorCam;
    EXPECT_EQ(Dump_Design(f.w), dump);
    EXPECT_EQ(design->originX, 10);
    EXPECT_EQ(Mark_First(f.w->markers[kEditorCam])->x, 100000);
}

// Offsets that would carry a coordinate past the int32 range stop at its end instead of wrapping.
TEST_F(ChangeOriginTest, CoordinatesSaturateAtTheRange)
{
    // Xf_MoveAll adds its offsets, while the command subtracts them. The marker at 100000 would
    // pass the limit and stops at INT32_MAX; the border corner at -1000000 stays in range and gets
    // the plain sum.
    ASSERT_EQ(Xf_MoveAll(f.w, INT32_MAX, 0), 1);
    EXPECT_EQ(Mark_First(f.w->markers[kEditorCam])->x, INT32_MAX);
    EXPECT_EQ(Vtx_First(design->border)->x, INT32_MAX - 1000000);
}

} // namespace

namespace {

// The fault: in the NC editor on the panel nothing moved and the origin change was refused.
TEST(ChangeOriginOnThePanel, TheNcEditorOnThePanelMovesThePanelAndTheBoardStays)
{
    ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
    PanelFixture f;
    PanelFixture_Build(&f);
    Workspace* w = f.w;
    w->editorMode = kEditorNc;
    // The NC editor counts as being on the panel when it is the current mode and was entered from
    // the panel. The check that follows makes sure this state was reached.
    Nc_SetEnteredFromPanel(w, 1);
    ASSERT_EQ(Nc_IsPanelNcMode(w), 1);
    // Two views of the same data: the image walk gives world places, the dump gives the board's
    // own coordinates. The first must move while the second stays the same.
    const std::string walked = walkAll(w, true), board = Dump_Design(w);
    // Guards against a comparison of nearly empty texts, which would pass without proving
    // anything.
    ASSERT_GT(std::count(walked.begin(), walked.end(), '\n'), 10) << walked;
    // Whole points are copied, since the move rewrites the originals.
    const NcPoint before = *Nc_GetElementFirstPoint(f.panelDrill), boardHit = *Nc_GetElementFirstPoint(f.boardDrill);
    ASSERT_EQ(Xf_MoveAll(w, kDx, kDy), 1);
    // The expected offsets are positive here because Xf_MoveAll is called directly and not through
    // the origin command.
    EXPECT_EQ(walkAll(w, true), moved(walked, kDx, kDy)) << "the panel and the board in every image";
    EXPECT_EQ(Dump_Design(w), board) << "the board's own coordinates";
    EXPECT_EQ(Nc_GetElementFirstPoint(f.panelDrill)->x, before.x + kDx);
    EXPECT_EQ(Nc_GetElementFirstPoint(f.panelDrill)->y, before.y + kDy);
    EXPECT_EQ(Nc_GetElementFirstPoint(f.boardDrill)->x, boardHit.x) << "the board's drill stays with the board";
    // The entered-from-panel flag is still set at this point, so the refusal comes from the editor
    // mode.
    w->editorMode = kEditorPanel;
    EXPECT_EQ(Xf_MoveAll(w, kDx, kDy), 0) << "the Panel editor itself moves nothing";
    // The flag and the mode are put back before the fixture is destroyed, so neither carries over
    // into the teardown.
    Nc_SetEnteredFromPanel(w, 0);
    w->editorMode = kEditorCam;
    PanelFixture_Destroy(&f);
    Msg_CloseCatalog();
}

} // namespace
