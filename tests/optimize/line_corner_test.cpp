// Chamfer and fillet of line corners: which corners qualify, the cut points, and the items a
// fillet leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "apertures/ap_module.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "dispatch/cmd_command.h"
#include "optimize/d2f.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/vertex.h"
#include "nc_mill_path.h"
#include "ncdata/nc_data.h"
#include "optimize/line_corner.h"
#include "picking/sel_current.h"
#include "picking/snap_obj.h"
#include "polyengine/poly_items.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "model/net_node.h"
#include "dialogs/dlg_msgbox.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/design_fixture.h"
#include "support/settings_base.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace line_corner_test {

constexpr int32_t kMil = 12700;

class LineCorners : public ::testing::Test {
protected:
    void SetUp() override
    {
        PolyEng_RegisterApertureServices();
        Ap_RegisterModule();
        Sel_RegisterSelectionsService();
        Fixture_Build(&f);
        Snap_RegisterServices();
        Dcode_RegisterUndoKinds();
        w = f.w;
        layer = Layer_AppendNew(w->layers);
        w->drawAttr->layer = layer; // the commands pick on the current drawing layer
        // A view of 2 mil a pixel and a snap range of 5 pixels: picks reach 10 mil.
        for (int e = 0; e < kWsEditors; ++e) {
            w->view->worldSize[e].x = 2000 * kMil;
            w->view->screenSize[e].x = 1000;
        }
        Snap_SetPixelRange(w, 5);
    }
    void TearDown() override
    {
        Fixture_Destroy(&f);
        SelList_ReleasePool();
    }

    Item* line(std::initializer_list<GeomPoint> points)
    {
        SList* v = Node_NewList();
        for (const GeomPoint& p : points)
            Vtx_Append(v, p.x, p.y, 0);
        const DrawAttr attr{layer, Dcode_Define(Dcode_TableOf(w), 1, 10 * kMil, 0, 0, nullptr, nullptr), 0, -1};
        Item* it = Item_CreateLine(w, Dsn_Of(w)->items, v, &attr, nullptr, 1);
        Item_SetTag(it, 7);
        return it;
    }
    std::vector<Item*> items() const
    {
        std::vector<Item*> out;
        for (ItemRef* r = Item_FirstRef(layer->itemRefs); r; r = r->next)
            out.push_back(r->item);
        return out;
    }
    static std::vector<GeomPoint> points(const Item* it)
    {
        std::vector<GeomPoint> out;
        const Vertex* v = Vtx_First(it->line.vertices);
        for (int32_t i = 0; v && i < it->line.vertices->count; ++i, v = v->next)
            out.push_back(GeomPoint{v->x, v->y});
        return out;
    }

    FixtureDesign f;
    Workspace* w = nullptr;
    Layer* layer = nullptr;
    LineCornerParams params;
};

// A fillet of radius 100 mil on a 90 degree corner: two lines and one arc of that radius from
// tangent point to tangent point, all with the line's tag.
TEST_F(LineCorners, AFilletOnARightAngleGivesTwoLinesAndOneArc)
{
    Item* l = line({{0, 0}, {500 * kMil, 0}, {500 * kMil, 500 * kMil}});
    EXPECT_EQ(LineCorner_Treat(w, l, nullptr, {1}, false, params), 1);
    int lines = 0, arcs = 0;
    for (const Item* it : items()) {
        EXPECT_EQ(it->tag, 7);
        if (Item_GetKind(it) == kItemLine) {
            ++lines;
            const std::vector<GeomPoint> p = points(it);
            ASSERT_EQ(p.size(), 2u);
            EXPECT_TRUE((p[1].x == 400 * kMil && p[1].y == 0) || (p[0].x == 500 * kMil && p[0].y == 100 * kMil));
        } else if (Item_GetKind(it) == kItemArc) {
            ++arcs;
            EXPECT_EQ(it->arc.radius, 100 * kMil);
            EXPECT_EQ(it->arc.cx, 400 * kMil);
            EXPECT_EQ(it->arc.cy, 100 * kMil);
        }
    }
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(arcs, 1);
}

// The qualification: the angle within 75 to 105 degrees by default, the set-back of a fillet
// radius / tan(angle / 2), segments longer than it.
TEST_F(LineCorners, CornersQualifyByAngleAndSegmentLength)
{
    const double r = 100 * kMil;
    EXPECT_EQ(LineCorner_SetBack(0, 0, 500 * kMil, 0, 500 * kMil, 500 * kMil, false, false, params), 100 * kMil);
    // 45 degrees: outside the default range until the minimum is lowered.
    const double c = 500 * kMil / std::sqrt(2.0);
    EXPECT_EQ(LineCorner_SetBack(0, 0, 500 * kMil, 0, 500 * kMil - c, c, false, false, params), -1);
    LineCornerParams wide = params;
    wide.minAngle = 45;
    EXPECT_EQ(LineCorner_SetBack(0, 0, 500 * kMil, 0, 500 * kMil - c, c, false, false, wide),
              static_cast<int64_t>(r / std::tan(22.5 * 3.14159265358979323846 / 180)));
    // Segments no longer than the set-back.
    EXPECT_EQ(LineCorner_SetBack(0, 0, 100 * kMil, 0, 100 * kMil, 500 * kMil, false, true, params), -1);
    EXPECT_EQ(LineCorner_SetBack(0, 0, 150 * kMil, 0, 150 * kMil, 500 * kMil, true, true, params), -1);
    EXPECT_EQ(LineCorner_SetBack(0, 0, 250 * kMil, 0, 250 * kMil, 500 * kMil, true, true, params), 100 * kMil);
}

// A chamfer of the first vertex of a closed line keeps it closed, starting and ending at the
// corner's second cut point; one undo step brings the square back.
TEST_F(LineCorners, AChamferOfAClosedLineKeepsItClosed)
{
    Item* l = line({{0, 0}, {500 * kMil, 0}, {500 * kMil, 500 * kMil}, {0, 500 * kMil}, {0, 0}});
    Undo_EndStep(w);
    EXPECT_EQ(LineCorner_Treat(w, l, nullptr, {0}, true, params), 1);
    const std::vector<Item*> now = items();
    ASSERT_EQ(now.size(), 1u);
    const std::vector<GeomPoint> p = points(now[0]);
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p.front().x, 100 * kMil);
    EXPECT_EQ(p.front().y, 0);
    EXPECT_EQ(p.back().x, p.front().x);
    EXPECT_EQ(p.back().y, p.front().y);
    EXPECT_EQ(p[4].x, 0);
    EXPECT_EQ(p[4].y, 100 * kMil);
    Undo_UndoStep(w);
    const std::vector<Item*> back = items();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(points(back[0]).size(), 5u);
}

// The Fillet command: a point near the corner treats it with the run's settings; End ends.
TEST_F(LineCorners, TheFilletCommandTreatsThePickedCorner)
{
    D2f_RegisterCommands();
    for (Layer* l = w->layers->head; l; l = l->next)
        Layer_SetState(l, l == layer ? kLayerShown : kLayerHidden);
    line({{0, 0}, {500 * kMil, 0}, {500 * kMil, 500 * kMil}});
    Cmd_Start(w, 1272);
    Cmd_SendEvent(w, 500 * kMil + 3 * kMil, 2 * kMil, kCmdEventPoint);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
    int arcs = 0;
    for (const Item* it : items())
        arcs += Item_GetKind(it) == kItemArc ? 1 : 0;
    EXPECT_EQ(arcs, 1);
    EXPECT_EQ(items().size(), 3u);
}

// Two selected corners on a segment shorter than twice the set-back: the second corner, whose
// previous vertex is treated too, does not qualify; the first is chamfered.
TEST_F(LineCorners, TheSecondOfTwoCornersOnAShortSegmentIsLeft)
{
    Item* l = line({{0, 0}, {500 * kMil, 0}, {500 * kMil, 150 * kMil}, {0, 150 * kMil}});
    EXPECT_EQ(LineCorner_Treat(w, l, nullptr, {1, 2}, true, params), 1);
    const std::vector<Item*> now = items();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(points(now[0]).size(), 5u);
}

// The tool bar's angle lists: a typed or stored angle becomes the entry of its list.
TEST(LineCornerSettings, AnglesBecomeTheEntriesOfTheirLists)
{
    const struct {
        int32_t angle, minimum, maximum;
    } rows[] = {{120, 90, 120}, {90, 90, 90}, {83, 90, 90}, {82, 75, 90}, {70, 75, 90}, {68, 75, 90}, {67, 60, 90},
                {53, 60, 90},   {52, 45, 90}, {0, 45, 90},  {97, 90, 90}, {98, 90, 105}, {100, 90, 105}, {112, 90, 105},
                {113, 90, 120}, {127, 90, 120}, {128, 90, 135}, {400, 90, 135}};
    for (const auto& r : rows) {
        EXPECT_EQ(LineCorner_MinAngleEntry(r.angle), r.minimum) << r.angle;
        EXPECT_EQ(LineCorner_MaxAngleEntry(r.angle), r.maximum) << r.angle;
    }
}

// The tool bar's operations, as a macro replays them: a 45 degree corner qualifies once the
// minimum angle is lowered to 45, and a chamfer then sets back the distance typed.
TEST_F(LineCorners, TheToolBarOperationsChangeWhatTheCommandTreats)
{
    D2f_RegisterCommands();
    for (Layer* l = w->layers->head; l; l = l->next)
        Layer_SetState(l, l == layer ? kLayerShown : kLayerHidden);
    D2fWsState* s = D2f_State(w);
    ASSERT_NE(s, nullptr);
    s->lineCorners = LineCornerParams{};
    line({{0, 0}, {500 * kMil, 0}, {0, 500 * kMil}}); // 45 degrees at (500, 0)
    auto chamferAtCorner = [&] {
        Cmd_Start(w, 1271);
        Cmd_SendEvent(w, 500 * kMil, 0, kCmdEventPoint);
        Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
    };
    chamferAtCorner();
    ASSERT_EQ(items().size(), 1u);
    EXPECT_EQ(points(items()[0]).size(), 3u) << "45 degrees lies below the minimum of 75";
    EXPECT_EQ(Cmd_RunOp(w, 10897, 45, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(Cmd_RunOp(w, 10895, 50 * kMil, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(Cmd_RunOp(w, 10895, 0, 0, 0, 0, 0, nullptr), 0) << "a set-back of 0 is refused";
    EXPECT_EQ(s->lineCorners.minAngle, 45);
    EXPECT_EQ(s->lineCorners.chamferDistance, 50 * kMil);
    chamferAtCorner();
    ASSERT_EQ(items().size(), 1u);
    const std::vector<GeomPoint> p = points(items()[0]);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[1].x, 450 * kMil);
    EXPECT_EQ(p[1].y, 0);
    // The radius and the maximum angle likewise; a maximum of 100 is stored as its entry 105.
    EXPECT_EQ(Cmd_RunOp(w, 10896, 30 * kMil, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(Cmd_RunOp(w, 10898, 100, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(s->lineCorners.filletRadius, 30 * kMil);
    EXPECT_EQ(s->lineCorners.maxAngle, 105);
}

// With group mode a window picks the vertices and Back treats them: a corner at a pad is left
// and listed in "chamfer.err", the others are chamfered.
TEST_F(LineCorners, AWindowTreatsItsCornersAndLogsThoseAtPads)
{
    ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
    TempDir dir;
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    D2f_RegisterCommands();
    for (Layer* l = w->layers->head; l; l = l->next)
        Layer_SetState(l, l == layer ? kLayerShown : kLayerHidden);
    D2f_State(w)->lineCorners = LineCornerParams{};
    D2f_State(w)->lineCorners.chamferDistance = 50 * kMil;
    line({{0, 0}, {500 * kMil, 0}, {500 * kMil, 500 * kMil}, {1000 * kMil, 500 * kMil}});
    Node_Create(w, Dsn_Of(w)->freeNodes, 500 * kMil, 500 * kMil, layer,
                Dcode_Define(Dcode_TableOf(w), 1, 60 * kMil, 0, 0, nullptr, nullptr), nullptr, 1);
    const uint8_t mode = w->view->cursorMode;
    w->view->cursorMode = static_cast<uint8_t>(mode | 0x80);
    Cmd_Start(w, 1271);
    Cmd_SendEvent(w, -10 * kMil, -10 * kMil, kCmdEventPoint);
    Cmd_SendEvent(w, 1010 * kMil, 510 * kMil, kCmdEventPoint);
    Cmd_SendEvent(w, 0, 0, kCmdEventBack);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
    w->view->cursorMode = mode;
    ASSERT_EQ(items().size(), 1u);
    const std::vector<GeomPoint> p = points(items()[0]);
    ASSERT_EQ(p.size(), 5u) << "one corner chamfered, the one at the pad left";
    EXPECT_EQ(p[1].x, 450 * kMil);
    EXPECT_EQ(p[3].x, 500 * kMil);
    EXPECT_EQ(p[3].y, 500 * kMil);
    std::ifstream log(dir.file("chamfer.err"));
    std::string header, place;
    ASSERT_TRUE(std::getline(log, header));
    ASSERT_TRUE(std::getline(log, place));
    EXPECT_NE(header.find("pads"), std::string::npos) << header;
    EXPECT_NE(place.find("500"), std::string::npos) << place;
    ASSERT_EQ(chdir(here), 0);
    Msg_CloseCatalog();
}

// In a window two lines of one pen whose picked ends meet are joined and the joint treated; a
// line of another pen meeting them there makes the point a junction, left and logged.
TEST_F(LineCorners, AWindowJoinsLinesOfOnePenAndLeavesJunctions)
{
    TempDir dir;
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    D2f_RegisterCommands();
    for (Layer* l = w->layers->head; l; l = l->next)
        Layer_SetState(l, l == layer ? kLayerShown : kLayerHidden);
    D2f_State(w)->lineCorners = LineCornerParams{};
    D2f_State(w)->lineCorners.chamferDistance = 50 * kMil;
    const uint8_t mode = w->view->cursorMode;
    w->view->cursorMode = static_cast<uint8_t>(mode | 0x80);
    auto window = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        w->view->cursorMode = static_cast<uint8_t>(mode | 0x80); // the end of a run turns group mode off
        Cmd_Start(w, 1271);
        Cmd_SendEvent(w, x0, y0, kCmdEventPoint);
        Cmd_SendEvent(w, x1, y1, kCmdEventPoint);
        Cmd_SendEvent(w, 0, 0, kCmdEventBack);
        Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
    };
    line({{0, 0}, {500 * kMil, 0}});
    line({{500 * kMil, 500 * kMil}, {500 * kMil, 0}}); // ends at the joint too
    window(-10 * kMil, -10 * kMil, 510 * kMil, 510 * kMil);
    ASSERT_EQ(items().size(), 1u);
    const std::vector<GeomPoint> joined = points(items()[0]);
    ASSERT_EQ(joined.size(), 4u) << "joined, and the joint chamfered";
    EXPECT_EQ(joined[0].x, 0);
    EXPECT_EQ(joined[1].x, 450 * kMil);
    EXPECT_EQ(joined[3].y, 500 * kMil);
    EXPECT_EQ(items()[0]->tag, 7);
    // A corner where a line of another pen meets: a junction.
    for (Item* it : items())
        Item_Delete(w, Dsn_Of(w)->items, it, 1);
    line({{0, 1000 * kMil}, {500 * kMil, 1000 * kMil}, {500 * kMil, 1500 * kMil}});
    SList* v = Node_NewList();
    Vtx_Append(v, 500 * kMil, 1000 * kMil, 0);
    Vtx_Append(v, 900 * kMil, 1000 * kMil, 0);
    const DrawAttr wide{layer, Dcode_Define(Dcode_TableOf(w), 1, 20 * kMil, 0, 0, nullptr, nullptr), 0, -1};
    Item_CreateLine(w, Dsn_Of(w)->items, v, &wide, nullptr, 1);
    window(-10 * kMil, 990 * kMil, 1000 * kMil, 1510 * kMil);
    w->view->cursorMode = mode;
    ASSERT_EQ(items().size(), 2u);
    for (const Item* it : items())
        EXPECT_LE(points(it).size(), 3u) << "nothing treated";
    EXPECT_TRUE(std::filesystem::exists(dir.file("chamfer.err")));
    ASSERT_EQ(chdir(here), 0);
}

// The NC editor's commands treat the corners of mill paths in their nominal lists: a point picks
// the nearest corner; a window every corner in it; the view is back to compensated lists and the
// paths are regenerated at the end.
class NcLineCorners : public LineCorners {
protected:
    void SetUp() override
    {
        LineCorners::SetUp();
        NcData_RegisterUndoKinds();
        if (!Nc_State(w))
            Core_SetRecord(w, kWsSlotNcState, &state, nullptr);
    }
    void TearDown() override
    {
        Undo_ResetJournals(w);
        if (ncLayer)
            Nc_FreeElementList(w, ncLayer, &ncLayer->ncElements);
        Nc_FreeToolTables(w);
        if (Nc_State(w) == &state)
            Core_TakeRecord(w, kWsSlotNcState);
        LineCorners::TearDown();
    }
    NcElement* millPath(std::initializer_list<GeomPoint> points)
    {
        if (!ncLayer) {
            ncLayer = Layer_AppendNew(w->layers);
            Layer_SetType(ncLayer, kLayerTypeNc);
            ncLayer->ncTable = Nc_NewToolTable(w, 1);
            Nc_AddTool(ncLayer->ncTable, 1, 10 * kMil);
            for (Layer* l = w->layers->head; l; l = l->next)
                Layer_SetState(l, l == ncLayer ? kLayerShown : kLayerHidden);
            w->drawAttr->layer = ncLayer;
        }
        return Test_AppendMillPath(ncLayer, points);
    }
    static std::string kinds(const NcElement* e)
    {
        std::string out;
        for (auto* p = static_cast<const NcPoint*>(e->points->head); p; p = p->next)
            out += std::to_string(p->kind);
        return out;
    }
    Layer* ncLayer = nullptr;
    NcState state;
};

TEST_F(NcLineCorners, TheMillPathChamferTreatsThePickedCorner)
{
    D2f_RegisterCommands();
    D2f_State(w)->lineCorners = LineCornerParams{};
    NcElement* e = millPath({{0, 0}, {1000 * kMil, 0}, {1000 * kMil, 1000 * kMil}});
    Cmd_Start(w, 1273);
    EXPECT_EQ(Nc_State(w)->viewNominal, 1);
    Cmd_SendEvent(w, 1000 * kMil + 3 * kMil, 2 * kMil, kCmdEventPoint);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
    EXPECT_EQ(Nc_State(w)->viewNominal, 0);
    EXPECT_EQ(kinds(e), "5004");
    const NcPoint* a = static_cast<NcPoint*>(e->points->head)->next;
    EXPECT_EQ(a->x, 900 * kMil);
    EXPECT_EQ(a->next->y, 100 * kMil);
    EXPECT_EQ(e->regenerate, 0) << "regenerated";
    Undo_UndoStep(w);
    EXPECT_EQ(kinds(e), "504");
}

TEST_F(NcLineCorners, TheMillPathFilletTreatsEveryCornerInTheWindowThatQualifies)
{
    ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
    TempDir dir;
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    D2f_RegisterCommands();
    D2f_State(w)->lineCorners = LineCornerParams{};
    D2f_State(w)->lineCorners.filletRadius = 50 * kMil;
    // Two right angles and a 45 degree corner outside the default limits.
    NcElement* e = millPath({{0, 0}, {500 * kMil, 0}, {500 * kMil, 500 * kMil}, {1000 * kMil, 500 * kMil}, {0, -500 * kMil}});
    const uint8_t mode = w->view->cursorMode;
    w->view->cursorMode = static_cast<uint8_t>(mode | 0x80);
    Cmd_Start(w, 1274);
    Cmd_SendEvent(w, -10 * kMil, -10 * kMil, kCmdEventPoint);
    Cmd_SendEvent(w, 1010 * kMil, 510 * kMil, kCmdEventPoint);
    Cmd_SendEvent(w, 0, 0, kCmdEventBack);
    EXPECT_EQ(Nc_State(w)->viewNominal, 1) << "the command goes on after acting";
    // With the window's picks treated, "back" ends the command.
    Cmd_SendEvent(w, 0, 0, kCmdEventBack);
    EXPECT_EQ(Nc_State(w)->viewNominal, 0);
    w->view->cursorMode = mode;
    EXPECT_EQ(kinds(e), "5202004");
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/fillet.err")) << "nothing of mill paths is logged";
    ASSERT_EQ(chdir(here), 0);
    Msg_CloseCatalog();
}

// The mill path commands edit the nominal paths: where a path has tool compensation the first
// start warns of it with the command's title, while View With Compensation is on and the "Show
// Messages" key is "YES"; unticking the note's "Show this message again" writes "NO" and the
// note stays away from then on. No note without a compensated path, without View With
// Compensation, or while a macro plays.
TEST_F(NcLineCorners, CompensatedPathsAreWarnedOfWhenTheCommandStarts)
{
    ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
    TempDir dir;
    ScopedSettingsBase base(dir.path());
    Pref_InitStartup(dir.file("trazel32").c_str());
    D2f_RegisterCommands();
    NcElement* e = millPath({{0, 0}, {1000 * kMil, 0}, {1000 * kMil, 1000 * kMil}});
    UiResponder_Clear();
    // Whether a note captioned with the title came when the command started.
    auto noted = [&](int32_t command, const char* title) {
        UiResponder_AnswerDialog(title);
        Cmd_Start(w, command);
        EXPECT_EQ(Nc_State(w)->viewNominal, 1);
        Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
        EXPECT_EQ(Nc_State(w)->viewNominal, 0);
        const bool came = UiResponder_Pending() == 0;
        UiResponder_Clear();
        return came;
    };
    state.viewWithComp = 1;
    EXPECT_FALSE(noted(1273, "Chamfer")) << "no compensated path";
    e->values.compSide = 1;
    EXPECT_TRUE(noted(1273, "Chamfer"));
    EXPECT_TRUE(noted(1274, "Fillet"));
    char value[16] = "";
    Pref_ReadString("Show Messages", "NC_Edit_Compensation_Warning", "", value, sizeof value);
    EXPECT_STREQ(value, "YES") << "the key is written so that it exists";
    state.viewWithComp = 0;
    EXPECT_FALSE(noted(1273, "Chamfer")) << "the view shows the nominal paths anyway";
    state.viewWithComp = 1;
    w->interactive = 0;
    w->command->busy = 1;
    EXPECT_FALSE(noted(1274, "Fillet")) << "a macro plays";
    w->interactive = 1;
    w->command->busy = 0;
    // Unticked: the key says "NO" and the note stays away.
    const int answer = UiResponder_AnswerDialog("Chamfer");
    UiResponder_SetCheck(answer, kOwnBoxShowAgain, 0);
    UiResponder_Press(answer, kIdOk);
    Cmd_Start(w, 1273);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
    EXPECT_EQ(UiResponder_Pending(), 0);
    Pref_ReadString("Show Messages", "NC_Edit_Compensation_Warning", "", value, sizeof value);
    EXPECT_STREQ(value, "NO");
    EXPECT_FALSE(noted(1273, "Chamfer"));
    Pref_ResetStartup();
    Msg_CloseCatalog();
    Gdi_Shutdown(); // the note loaded the fonts
}

} // namespace line_corner_test
